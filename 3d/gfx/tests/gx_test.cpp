// Shared fixture of the graphics tests.
#include "gx_test.h"
#include "gr_fen.h"
#include "io_fme.h"
#include "ba_clc.h"
#include "ba_msg.h"
#include "io_fic.h"
#include "io_pan.h"
#include "x11_itm.h"
#include "x11_xt.h"

#include "zvx11.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

// LeakSanitizer looks this hook up by its unmangled name, hence the C linkage. Each "leak:" line
// hides the leaks whose allocation stack passes through a module of that name, so leaks of the
// program's own code are still reported unless they come through one of these libraries.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libXm.so\nleak:libXt.so\nleak:libX11.so\nleak:libXft.so\nleak:libfontconfig.so\n"
           "leak:libxcb.so\nleak:libXrender.so\nleak:libXext.so\n"
           // Mesa, for the OpenGL tests that link this fixture.
           "leak:swrast_dri.so\nleak:libGLX_mesa.so\nleak:libglapi.so\n";
}

namespace gxtest {

// Depth-first search that tests w itself before its children. The title must match exactly:
// "Error" does not find "System error". A window with the right title that is not viewable does
// not end the search, and its children are still visited.
Window cherche(Display* d, Window w, const char* nom)
{
    char* n = nullptr;
    if (XFetchName(d, w, &n) && n) {
        bool egal = strcmp(n, nom) == 0;
        XFree(n);
        XWindowAttributes a;
        // IsViewable also requires every ancestor to be mapped, so a window created but not yet
        // shown does not count.
        if (egal && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
            return w;
    }
    Window racine, parent, *enfants = nullptr;
    unsigned nb = 0;
    Window trouve = 0;
    if (XQueryTree(d, w, &racine, &parent, &enfants, &nb)) {
        // The loop ends through its condition and not with a return, so the child list is freed
        // below on a hit too.
        for (unsigned i = 0; i < nb && !trouve; i++)
            trouve = cherche(d, enfants[i], nom);
        if (enfants)
            XFree(enfants);
    }
    return trouve;
}

void reglages_ecran()
{
    istate[IS_LARGEUR_ECRAN] = 1280;
    istate[IS_HAUTEUR_ECRAN] = 1024;
    istate[IS_DOUBLE_CLIC] = 200;
    istate[IS_ZONE_ICONES] = 10;
    bstate[BS_MENU_FIXE_BIT0] = bstate[BS_MENU_FIXE_BIT1] = 1;
    rstate[RS_RAPPORT_DISTANCE_LARGEUR] = 1.0;
    rstate[RS_CONSTANTE_CROIX] = 0.005;
    rstate[RS_RAPPORT_RECHERCHE] = 0.01;
}

// The ASSERT macros return from this function only, so a caller with more to do must test
// HasFatalFailure() afterwards. The allocator and the settings come first, then the window and
// button bases, then the X application.
void demarre_application(const std::function<void()>& avant_application)
{
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    bstate[BS_MODE_PARAMETRIQUE] = 1;  // the parametric mode's default: elements keep their histories
    std::string data = (zvtest::source_dir() / "data").string();
    snprintf(sstate[18], LONG_SSTATE, "%s", data.c_str());
    snprintf(sstate[15], LONG_SSTATE, "%s", data.c_str());
    reglages_ecran();
    // Graphic windows with their title, border and scroll bars but without the toggle-box column,
    // so that drawing starts at the left edge; the tests of the column switch it on.
    bstate[BS_BORD_MENU] = bstate[BS_TITRE_MENU] = bstate[BS_BARRES_DEFILEMENT] = 1;
    bstate[BS_COLONNE_BOITES] = 0;
    init_boutons_fenetres();
    ASSERT_EQ(grx_alloue_base_fenetres(), 0);
    ASSERT_EQ(grx_alloue_base_boutons(), 0);
    grx_determine_palette_trace();
    grx_determine_palette_icone();
    // The start-up's output is kept for the failure messages. Both statuses are held in r and o
    // and tested only once the capture has ended: an ASSERT in between would return with stdout
    // still captured, and gtest allows one capture at a time.
    testing::internal::CaptureStdout();
    int r = initperif(nullptr);
    avant_application();
    int o = opengfxkbd();
    std::string sortie = testing::internal::GetCapturedStdout();
    ASSERT_EQ(r, 0) << sortie;
    ASSERT_EQ(o, 0) << sortie;
    firstinitgrafix();
    init_grafix(PERIPH_ECRAN);
}

void Graphics::SetUp()
{
    server_ = std::make_unique<zvtest::Xvfb>(depth());
    ASSERT_TRUE(server_->ok()) << "Xvfb did not start";
    if (window_manager()) {
        ASSERT_TRUE(server_->start_wm()) << "mwm did not start";
    }
    // A connection separate from the layer's x11_disp, so the tests see what the server really
    // holds and can send input as another client.
    peer_ = XOpenDisplay(server_->name().c_str());
    ASSERT_NE(peer_, nullptr);
    demarre_application([this] { before_application(); });
}

// gtest calls this even when SetUp failed, which is why peer_ may still be null here. Windows are
// closed first, while the display and the bases they depend on still exist.
void Graphics::TearDown()
{
    for (int n = 1; n <= FEN_TRAVAIL; n++)
        if (get_fenflag(n))
            close_fenetre(n);
    for (int n = -1; n >= -DECALAGE_FEN; n--)
        if (get_fenflag(n))
            close_fenetre(n);
    if (peer_)
        XCloseDisplay(peer_);
    peer_ = nullptr;
    // The server ends with the test: what runs after it in the process has no screen, as a
    // program started without one (a message then goes to the error output).
    x11_disp = nullptr;
    // The next test rebuilds the allocator: the blocks must not outlive this one.
    grx_desalloue_base_boutons();
    grx_desalloue_base_fenetres();
    desalloue_init();
}

void Graphics::settle()
{
    // Handling an event can send requests that bring new events, so one pass is not enough. The
    // short sleep leaves other clients, such as the window manager, time to react.
    for (int i = 0; i < 3; i++) {
        // False keeps the queued events; True would discard them before the loop below handles
        // them.
        XSync(x11_disp, False);
        _GRX_EVENEMENT ev;
        // The event count is tested first, so the layer is called only when an event is already
        // waiting.
        while (XEventsQueued(x11_disp, QueuedAfterFlush) > 0)
            grx_digitaliseur(&ev, 0);
        XSync(peer_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

Window Graphics::xwindow(int n) const
{
    Widget w = grx_recup_objet_fen(get_nofen_systeme(n));
    // The result is also 0 for a widget that exists but is not realized yet.
    return w ? XtWindow(w) : 0;
}

std::array<int, 4> Graphics::geometrie(int n)
{
    settle();
    Widget s = grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(n)));
    XWindowAttributes a;
    XGetWindowAttributes(peer_, XtWindow(s), &a);
    int rx = 0, ry = 0;
    Window e;
    // The position in the attributes is relative to the parent, which can be a window manager's
    // frame, so the origin is translated to the root window.
    XTranslateCoordinates(peer_, XtWindow(s), DefaultRootWindow(peer_), 0, 0, &rx, &ry, &e);
    const int H = DisplayHeight(peer_, DefaultScreen(peer_));
    // X counts y downwards and the result counts it upwards. On a screen 1024 high, a 400 x 300
    // shell at (100, 200) gives {100, 500, 524, 824}.
    return {rx, rx + a.width, H - (ry + a.height), H - ry};
}

std::vector<unsigned long> Graphics::grab(int n)
{
    settle();
    Window w = xwindow(n);
    XWindowAttributes a;
    XGetWindowAttributes(peer_, w, &a);
    XImage* im = XGetImage(peer_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    std::vector<unsigned long> out;
    // An unreadable image gives an empty vector, so a test should check the size before it
    // indexes.
    if (!im)
        return out;
    out.reserve(size_t(a.width) * a.height);
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++)
            out.push_back(XGetPixel(im, x, y));
    // Pixel (x, y) is at index y * width + x. The values are raw: colour map indices on an 8-bit
    // server, packed colours on a 24-bit one.
    XDestroyImage(im);
    return out;
}

unsigned long Graphics::pixel(int n, int x, int y_down)
{
    settle();
    return zvtest::read_pixel(peer_, xwindow(n), x, y_down);
}

int Graphics::open_main_window()
{
    // On failure neither the layer's main window nor No_fen_mess is changed. Note that the layer
    // takes the system number, while No_fen_mess keeps n.
    int n = open_fenetre_negative(0, 1200, 40, 1000, 4, 0x2010, -1, -1, "Main", "", 3);
    if (n == FEN_NON_OUVERTE)
        return n;
    grx_attend_creation_fenetre(get_nofen_systeme(n));
    grx_affecte_nofen_principale(get_nofen_systeme(n));
    // The main window's queries answer for this one.
    No_fen_mess = n;
    settle();
    return n;
}

void Graphics::screenshot(const char* name)
{
    const char* dir = getenv("ZV_SHOT_DIR");
    // Without the variable nothing is run, so the import command is needed only when pictures are
    // asked for.
    if (!dir)
        return;
    settle();
    std::string cmd = std::string("import -window root ") + dir + "/" + name + ".png";
    EXPECT_EQ(system(cmd.c_str()), 0);
}

void Graphics::pixel_units(int n)
{
    put_xut_min(n, 0);
    // With left and right edges at 100 and 500 the user range is 0 to 400, which matches the scale
    // of 1 set below.
    put_xut_max(n, get_xfen_d(n) - get_xfen_g(n));
    put_yut_min(n, 0);
    put_yut_max(n, get_yfen_h(n) - get_yfen_b(n));
    put_xutsys(n, 1.0);
    put_yutsys(n, 1.0);
}

void Graphics::vers_bouton(int nobou)
{
    Widget w = grx_recup_objet_bout(nobou);
    // A missing button fails the test and leaves the pointer where it was, but the caller goes on.
    ASSERT_NE(w, nullptr);
    XWindowAttributes a;
    XGetWindowAttributes(peer_, XtWindow(w), &a);
    Window e;
    int rx, ry;
    XTranslateCoordinates(peer_, XtWindow(w), DefaultRootWindow(peer_), a.width / 2, a.height / 2, &rx, &ry, &e);
    zvtest::fake_motion(peer_, rx, ry);
}

std::array<int, 2> Graphics::racine_user(int n, double x, double y)
{
    const int avant = get_fenetre();
    // usertosys works on the selected window, so n is selected for the conversion and the previous
    // selection is put back after it.
    select_fenetre(n);
    double px = 0, py = 0;
    usertosys(x, y, &px, &py);
    select_fenetre(avant);
    // The window layer counts pixels up from the bottom of the shell.
    Widget s = grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(n)));
    XWindowAttributes a;
    XGetWindowAttributes(peer_, XtWindow(s), &a);
    Window e;
    int rx, ry;
    // Rounding goes to the nearest pixel where a plain cast would truncate. With a shell 300 high,
    // py = 99.6 becomes 100 and gives row 200 from the top.
    XTranslateCoordinates(peer_, xwindow(n), DefaultRootWindow(peer_), int(std::lround(px)),
                          a.height - int(std::lround(py)), &rx, &ry, &e);
    return {rx, ry};
}

// Uses only the second client, so a script's thread can call it with a point that racine_user
// computed beforehand on the test's thread.
void Graphics::vers_racine(std::array<int, 2> p) { zvtest::fake_motion(peer_, p[0], p[1]); }

// Acts wherever the pointer is, so it has to be moved first.
void Graphics::clic(unsigned bouton)
{
    zvtest::fake_button(peer_, bouton, true);
    zvtest::fake_button(peer_, bouton, false);
}

void Graphics::touche(unsigned long keysym, unsigned modificateurs)
{
    KeyCode c = XKeysymToKeycode(peer_, keysym);
    // For XK_A the key's first level is "a", which differs, so Shift is added; XK_a and XK_Return
    // match and are sent as they are.
    if (XkbKeycodeToKeysym(peer_, c, 0, 0) != keysym)
        modificateurs |= ShiftMask;
    zvtest::fake_key(peer_, keysym, modificateurs);
}

void Graphics::tape(const char* texte)
{
    for (const char* p = texte; *p; p++)
        touche(static_cast<unsigned char>(*p));
}

bool Graphics::ouvre_messages(const std::string& repertoire)
{
    char t[TAILLE_TEXTE_MSG];
    init_msg_std();
    // The second file is not tried when the first fails, so t holds the text of the one that
    // failed.
    if (f_er_open(repertoire.c_str(), t) != 0 || f_me_open(repertoire.c_str(), t) != 0) {
        ADD_FAILURE() << "message files of " << repertoire << ": " << t;
        return false;
    }
    // Set before the calculator is configured, since its words come from this directory.
    snprintf(sstate[6], LONG_SSTATE, "%s", repertoire.c_str());
    if (config_calculatrice() != 0) {
        ADD_FAILURE() << "calculator words";
        return false;
    }
    return true;
}

int Graphics::charge_panels(const zvtest::TempDir& dir, const char* panels, const char* messages)
{
    dir.write("PAN_COMM.DAT", panels);
    dir.write("PAN_FCAN.DAT", "#:ZONE_FCAN\nFIN_PANELS\n");
    dir.write("MSG_PANE.DAT", messages);
    dir.write("MSG_FCAN.DAT", "|0|1|Canonical|\n");
    // The panels are read from the test's directory, but the calculator's words come from the
    // shipped messages.
    snprintf(sstate[15], LONG_SSTATE, "%s", dir.path().c_str());
    snprintf(sstate[6], LONG_SSTATE, "%s", zvtest::data_file("msg").c_str());
    char t[256];
    init_msg_std();
    if (config_calculatrice() != 0 || f_mess_pane_open(dir.path().c_str(), t) != 0 ||
        f_mess_fcan_open(dir.path().c_str(), t) != 0) {
        ADD_FAILURE() << "message files of the panels";
        return FEN_NON_OUVERTE;
    }
    const int principale = open_main_window();
    if (principale == FEN_NON_OUVERTE) {
        ADD_FAILURE() << "no main window";
        return principale;
    }
    testing::internal::CaptureStdout();
    const int r = init_panels();
    // The capture ends before r is tested, so no path returns with stdout still captured.
    const std::string sortie = testing::internal::GetCapturedStdout();
    if (r != 0) {
        ADD_FAILURE() << "panels not loaded: " << sortie;
        return FEN_NON_OUVERTE;
    }
    return principale;
}

// Unlike charge_panels, this opens no main window and no panel message files itself, and leaves
// sstate[15] alone: it is the data directory set at start-up unless the test changed it.
bool Graphics::montre_panels(int reference)
{
    snprintf(sstate[6], LONG_SSTATE, "%s", zvtest::data_file("msg").c_str());
    if (config_calculatrice() != 0) {
        ADD_FAILURE() << "calculator words";
        return false;
    }
    init_msg_std();
    testing::internal::CaptureStdout();
    const int r = init_panels();
    const std::string sortie = testing::internal::GetCapturedStdout();
    // The panel is requested only if loading succeeded. The captured text covers the loading, not
    // the display.
    if (r != 0 || affiche_panel_ref(reference) != 0) {
        ADD_FAILURE() << "panel " << reference << " not shown: " << sortie;
        return false;
    }
    settle();
    return true;
}

Widget Graphics::widget_item(int item)
{
    int b[4], n = 4;
    // n goes in as the room in b and is read back as the number of buttons found.
    recup_boutons_item(0, item, &n, b);
    return n > 0 ? grx_recup_objet_bout(b[0]) : nullptr;
}

void Graphics::decharge_panels()
{
    // The test allows a call after a load that failed before the panel table existed; the message
    // files are closed either way.
    if (Tab_pan)
        fin_panels();
    f_mess_pane_close();
    f_mess_fcan_close();
}

int Graphics::bouton_fonction(int no_fo)
{
    int f = open_fenetre_negative(900, 1100, 700, 800, 4, 28, -1, 12, "Buttons", "", 3);
    // EXPECT and not ASSERT, because a function that returns a value cannot use the fatal macros.
    EXPECT_NE(f, FEN_NON_OUVERTE);
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.type = 1;
    b.attrib = 0x11;
    b.x = 10;
    b.y = 10;
    b.largeur = 120;
    b.hauteur = 30;
    b.no_fo = no_fo;
    snprintf(b.titre, sizeof b.titre, "F%d", no_fo);
    b.fen_mere = get_nofen_systeme(f);
    EXPECT_EQ(grx_cree_bouton(&b), 0);
    settle();
    return b.nobou;
}

void Graphics::saisit(const char* texte)
{
    // The click puts the input into the field, so it must come before the text. The band's entry
    // field must already exist.
    vers_bouton(Zone_info.Bou_saisie.nobou);
    clic();
    tape(texte);
    touche(XK_Return);
}

bool Graphics::attend_presence(const char* nom, bool presente)
{
    auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < fin) {
        // Handles the layer's events while waiting, so this belongs on the test's thread;
        // attend_fenetre only queries the second client and suits a script.
        settle();
        // One comparison serves both waits. A window that is unmapped but not destroyed counts as
        // gone.
        if ((cherche(peer_, DefaultRootWindow(peer_), nom) != 0) == presente)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

Window Graphics::attend_fenetre(const char* nom)
{
    auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limite) {
        if (Window w = cherche(peer_, DefaultRootWindow(peer_), nom))
            return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

Window cherche_erreur(Display* d)
{
    const Window w = cherche(d, DefaultRootWindow(d), "Error");
    return w ? w : cherche(d, DefaultRootWindow(d), "System error");
}

int Graphics::ferme_fenetre_erreur()
{
    Window w = 0;
    // The search comes before the time check, so a window that appears during the last sleep is
    // still found.
    for (auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !(w = cherche_erreur(peer_)) && std::chrono::steady_clock::now() < limite;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!w)
        return 0;
    XWindowAttributes a;
    XGetWindowAttributes(peer_, w, &a);
    int x, y;
    Window e;
    XTranslateCoordinates(peer_, w, DefaultRootWindow(peer_), a.width / 2, a.height / 2, &x, &y, &e);
    zvtest::fake_click(peer_, x, y);
    // The width was read before the click, as the window may be gone by now.
    return a.width;
}

// The routine stays on the calling thread, which runs the toolkit, and only the script moves to a
// second one. The script is always played to its end, even if the routine returns early.
void Graphics::joue_avec(const std::function<void()>& routine, const std::function<void()>& script)
{
    std::atomic<bool> fini{false};
    std::thread utilisateur([&] {
        std::this_thread::sleep_for(delai_script_);
        script();
        // 3000 waits of 10 ms make the 30 s, cut short within about 10 ms once the routine has
        // returned.
        for (int i = 0; i < 3000 && !fini; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (fini)
            return;
        Display* d = XOpenDisplay(DisplayString(peer_));
        // Up to 20 Escapes, half a second apart, since one key may close only one of several
        // nested prompts. If the connection failed, d is null and no key is sent.
        for (int i = 0; d && i < 20 && !fini; ++i) {
            zvtest::fake_key(d, XK_Escape);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        if (d)
            XCloseDisplay(d);
    });
    routine();
    // Set before the join, or the thread would sit out its full wait. The join is required because
    // the thread refers to fini and script, which end with this call.
    fini = true;
    utilisateur.join();
}

}  // namespace gxtest
