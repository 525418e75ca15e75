// Shared fixture of the window layer's tests.
#include "x11_test.h"

#include <cstdio>
#include <fstream>
#include <sstream>

// Motif and Xt keep their own caches until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    // One pattern per line. A leak is hidden when a library named here appears in its allocation
    // stack, so memory the layer obtains through these libraries and forgets is not reported
    // either.
    return "leak:libXm.so\nleak:libXt.so\nleak:libX11.so\nleak:libXft.so\nleak:libfontconfig.so\n"
           "leak:libxcb.so\nleak:libXrender.so\nleak:libXext.so\n";
}

namespace x11test {

std::string describe(const _GRX_EVENEMENT& e)
{
    // Reads the fields of souris_bouge whatever the record's type. The bracketed numbers are field
    // positions, to be matched with the type printed first.
    const GRX_DIGIT& d = e.souris_bouge;
    std::ostringstream s;
    s << "type " << d.type_evenement << " nofen " << d.nofen << " [2] " << d.nobou << " [3] " << d.no_fo
      << " [4] " << d.x << " [5] " << d.y << " [6] " << d.bouton << " [7] " << d.carac << " [8] " << d.etat;
    return s.str();
}

void prepare_state(const std::string& config_dir)
{
    // The assertions return from this function only, so a caller that must stop has to test for a
    // fatal failure.
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    snprintf(sstate[18], LONG_SSTATE, "%s", config_dir.c_str());
    snprintf(sstate[15], LONG_SSTATE, "%s", config_dir.c_str());
    istate[IS_MODE_METIER] = 0;
}

void Layer::SetUp()
{
    server_ = std::make_unique<zvtest::Xvfb>(depth());
    ASSERT_TRUE(server_->ok()) << "Xvfb did not start";
    if (window_manager()) {
        // The window manager runs before the layer creates a window, so it handles them from the
        // first one on.
        ASSERT_TRUE(server_->start_wm()) << "mwm did not start";
    }
    peer_ = XOpenDisplay(server_->name().c_str());
    ASSERT_NE(peer_, nullptr);
    prepare_state(zvtest::source_dir() / "data");
    ASSERT_EQ(grx_alloue_base_fenetres(), 0);
    ASSERT_EQ(grx_alloue_base_boutons(), 0);
    grx_determine_palette_trace();
    grx_determine_palette_icone();
    ASSERT_EQ(grx_initialise_globales(), 0);
    before_start();
    // Captures the start-up output so that it can be shown when the start fails. Unlike the calls
    // above, which give 0 on success, grx_init_application gives 1.
    testing::internal::CaptureStdout();
    int r = grx_init_application();
    demarrage_ = testing::internal::GetCapturedStdout();
    ASSERT_EQ(r, 1) << demarrage_;
    grx_init_double_clic();
}

void Layer::TearDown()
{
    // SetUp may have stopped before the peer was opened, and XCloseDisplay must not be given null.
    if (peer_) XCloseDisplay(peer_);
    peer_ = nullptr;
}

void Layer::sync_all()
{
    // The order matters. Once the peer's requests are processed, the events they cause are on
    // their way to the layer, and the second sync brings them into its queue. False keeps the
    // queued events.
    XSync(peer_, False);
    XSync(x11_disp, False);
}

std::vector<_GRX_EVENEMENT> Layer::drain()
{
    sync_all();
    std::vector<_GRX_EVENEMENT> out;
    // Handling an event can issue requests that cause further events. The sync at the end of each
    // pass fetches those for the next one. Events that give no record are consumed silently.
    for (int tour = 0; tour < 3; ++tour) {
        _GRX_EVENEMENT ev;
        while (XEventsQueued(x11_disp, QueuedAfterFlush) > 0)
            if (grx_digitaliseur(&ev, 0)) out.push_back(ev);
        XSync(x11_disp, False);
    }
    return out;
}

_GRX_EVENEMENT Layer::wait_for(const std::function<bool(const _GRX_EVENEMENT&)>& pred, double seconds)
{
    auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    _GRX_EVENEMENT ev;
    while (std::chrono::steady_clock::now() < fin) {
        // Records that do not satisfy `pred` are dropped, so a test that needs them must collect
        // them with drain() first. The pause is taken only when no record came.
        if (grx_digitaliseur(&ev, 0)) {
            if (pred(ev)) return ev;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Only the type marks a timeout; the other fields are not cleared.
    ev.type_evenement = 0;
    return ev;
}

int Layer::window(int type, int attrib, int x, int y, int w, int h, const char* title)
{
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    f.type = type;
    f.attrib = attrib;
    f.x = x;
    f.y = y;
    f.droite = w;
    f.haut = h;
    snprintf(f.titre, sizeof f.titre, "%s", title);
    snprintf(f.message, sizeof f.message, "%s", "message");
    EXPECT_EQ(grx_cree_fenetre(&f), 0);
    // Only windows with bit 0x10 are waited for. The drain then removes what is left of the
    // creation, so a later wait does not match it.
    if (f.nofen > 0 && (attrib & 0x10)) {
        _GRX_EVENEMENT e = wait_for([&](const _GRX_EVENEMENT& ev) {
            return ev.type_evenement == GRX_EVT_EXPOSE && ev.affichage.nofen == f.nofen;
        });
        EXPECT_EQ(e.type_evenement, GRX_EVT_EXPOSE) << "window " << f.nofen << " never exposed";
        drain();
    }
    return f.nofen;
}

Window Layer::xwindow(int nofen) const
{
    Widget w = grx_recup_objet_fen(nofen);
    return w ? XtWindow(w) : None;
}

void Layer::root_of(int nofen, int x, int y, int* rx, int* ry) const
{
    Window enfant;
    XTranslateCoordinates(x11_disp, xwindow(nofen), DefaultRootWindow(x11_disp), x, y, rx, ry, &enfant);
}

void Layer::close_request(int nofen)
{
    // The protocol message concerns the top-level shell, not the window's inner widget.
    Window shell = XtWindow(grx_recherche_shell(grx_recup_objet_fen(nofen)));
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = shell;
    // Atoms belong to the server, so those interned through the peer have the same values for the
    // layer.
    e.xclient.message_type = XInternAtom(peer_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(peer_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, here the layer. The flush is needed because nothing else may push out the peer's
    // buffer.
    XSendEvent(peer_, shell, False, NoEventMask, &e);
    XFlush(peer_);
}

}  // namespace x11test

// The tests stand in for two services of other libraries: the auto-save leaves a mark where
// ZV_TEST_SAUV says, and the menu messages come from a small table.
int sauv_bdd_elt(int, int)
{
    if (const char* f = getenv("ZV_TEST_SAUV")) {
        // Each call rewrites the file, so the mark tells that a save took place, not how many.
        std::ofstream(f) << "saved\n";
    }
    return 0;
}

int f_mess_menu_lire(int groupe, int numero, char* texte, int* longueur)
{
    const char* m = nullptr;
    if (groupe == 0 && numero == 12) m = "  Fichier  ";
    if (groupe == 0 && numero == 57) m = "Ouvrir";
    if (!m) {
        texte[0] = 0;
        *longueur = 0;
        return 1;
    }
    // The spaces around a text are kept and counted: message 12 gives a length of 11, and `texte`
    // needs room for 12 bytes. An unknown message gives an empty text, length 0 and the result 1.
    strcpy(texte, m);
    *longueur = static_cast<int>(strlen(m));
    return 0;
}
