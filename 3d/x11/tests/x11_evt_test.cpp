// Event record: XTest input on a real server turned into records, field by field.
#include "x11_test.h"

#include <X11/keysym.h>

namespace {

using x11test::Layer;

class Events : public Layer {
protected:
    void SetUp() override
    {
        Layer::SetUp();
        if (HasFatalFailure()) return;
        // A graphic window 400 x 300 whose content fills its shell, the pointer in it.
        n_ = window(2, 0x10, 100, 200, 400, 300);
        root_of(n_, 0, 0, &ox_, &oy_);
        zvtest::fake_motion(peer_, ox_ + 50, oy_ + 50);
        drain();
    }
    // Records of one input script, crossing and motion records left out unless asked for.
    std::vector<_GRX_EVENEMENT> records(const std::function<void()>& script, bool motion = false)
    {
        script();
        std::vector<_GRX_EVENEMENT> out;
        for (const _GRX_EVENEMENT& e : drain()) {
            int t = e.type_evenement;
            if (t == GRX_EVT_ENTREE || t == GRX_EVT_SORTIE) continue;
            if (t == GRX_EVT_MOUVEMENT && !motion) continue;
            out.push_back(e);
        }
        return out;
    }
    int n_ = 0;
    int ox_ = 0, oy_ = 0;
};

// Keys: the code in `carac`, the toolkit's downward y, no button, no function.
TEST_F(Events, KeysGiveTheirCodes)
{
    struct Cas { const char* nom; unsigned long keysym; unsigned mods; int carac; };
    const Cas cas[] = {
        {"a", XK_a, 0, 'a'},
        {"Shift+a", XK_a, ShiftMask, 'A'},
        {"Shift+a with Num Lock on", XK_a, ShiftMask | Mod2Mask, 'A'},
        {"Num Lock on, a", XK_a, Mod2Mask, 'a'},
        {"Return", XK_Return, 0, 13},
        {"Escape", XK_Escape, 0, 27},
        {"BackSpace", XK_BackSpace, 0, 8},
        {"Tab", XK_Tab, 0, 9},
        {"Shift+Tab", XK_Tab, ShiftMask, 65396},
        {"F1", XK_F1, 0, 65470},
        {"Left", XK_Left, 0, 0xFF51},
        {"Delete", XK_Delete, 0, 0xFFFF},
        {"Insert", XK_Insert, 0, 0xFF63},
        {"1", XK_1, 0, '1'},
    };
    for (const Cas& c : cas) {
        auto r = records([&] { zvtest::fake_key(peer_, c.keysym, c.mods); });
        ASSERT_EQ(r.size(), 1u) << c.nom;
        const GRX_DIGIT& d = r[0].carac_appui;
        EXPECT_EQ(d.type_evenement, GRX_EVT_TOUCHE) << c.nom;
        EXPECT_EQ(d.nofen, n_) << c.nom;
        EXPECT_EQ(d.carac, c.carac) << c.nom;
        EXPECT_EQ(d.nobou, -1);
        EXPECT_EQ(d.no_fo, -1);
        EXPECT_EQ(d.bouton, 0);
        EXPECT_EQ(d.x, 50) << c.nom;
        EXPECT_EQ(d.y, 50) << c.nom;
        EXPECT_EQ(d.etat, 0);
    }
}

// Control and Alt keys make no record: they go to the menu accelerators.
TEST_F(Events, ModifiedKeysGoToTheMenu)
{
    for (unsigned mods : {unsigned(ControlMask), unsigned(Mod1Mask)}) {
        auto r = records([&] { zvtest::fake_key(peer_, XK_a, mods); });
        EXPECT_TRUE(r.empty()) << mods << ": " << (r.empty() ? "" : x11test::describe(r[0]));
    }
    XKeyEvent k{};
    k.type = KeyPress;
    k.display = x11_disp;
    k.keycode = XKeysymToKeycode(x11_disp, XK_a);
    k.state = ControlMask | Mod2Mask | Button1Mask;
    int code = -1;
    EXPECT_EQ(grx_translate_touche(&k, &code), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(k.state, unsigned(ControlMask));
    k.state = 0;
    k.keycode = XKeysymToKeycode(x11_disp, XK_Shift_L);
    EXPECT_EQ(grx_translate_touche(&k, &code), 0);
}

// Mouse: y counted up from the bottom of the shell, the modifier bits in `etat`.
TEST_F(Events, ClicksAndMotion)
{
    struct Cas { int x, y; unsigned bouton, mods; int etat; };
    const Cas cas[] = {{10, 20, 1, 0, 0}, {0, 0, 1, 0, 0}, {399, 299, 3, 0, 0}, {30, 40, 2, ShiftMask, 2},
                       {30, 40, 1, ControlMask, 4}, {30, 40, 1, ShiftMask | ControlMask, 6}};
    for (const Cas& c : cas) {
        auto r = records([&] { zvtest::fake_click(peer_, ox_ + c.x, oy_ + c.y, c.bouton, c.mods); });
        ASSERT_EQ(r.size(), 2u) << c.x << "," << c.y;
        for (int i = 0; i < 2; ++i) {
            const GRX_DIGIT& d = r[size_t(i)].bouton_appui;
            EXPECT_EQ(d.type_evenement, i == 0 ? GRX_EVT_APPUI : GRX_EVT_RELACHE);
            EXPECT_EQ(d.nofen, n_);
            EXPECT_EQ(d.x, c.x);
            EXPECT_EQ(d.y, 300 - c.y);
            EXPECT_EQ(d.bouton, int(c.bouton));
            EXPECT_EQ(d.nobou, -1);
            EXPECT_EQ(d.no_fo, -1);
            EXPECT_EQ(d.carac, -1);
            EXPECT_EQ(d.etat, c.etat) << c.mods;
        }
    }
    // Motion while button 1 is held reports it; after the release, 0.
    auto r = records([&] {
        zvtest::fake_button(peer_, 1, true);
        zvtest::fake_motion(peer_, ox_ + 60, oy_ + 70);
    }, true);
    ASSERT_FALSE(r.empty());
    const GRX_DIGIT& m = r.back().souris_bouge;
    EXPECT_EQ(m.type_evenement, GRX_EVT_MOUVEMENT);
    EXPECT_EQ(m.x, 60);
    EXPECT_EQ(m.y, 230);
    EXPECT_EQ(m.bouton, 1);
    EXPECT_EQ(m.carac, -1);
    r = records([&] {
        zvtest::fake_button(peer_, 1, false);
        zvtest::fake_motion(peer_, ox_ + 61, oy_ + 70);
    }, true);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].souris_bouge.bouton, 0);
}

// A press on a button widget dragged into the graphic window: the window's motion records report
// the button held, though the window saw no press; after the release, none.
TEST_F(Events, MotionAfterAPressOnAButtonReportsTheButtonHeld)
{
    const int m = window(1, 0x10, 600, 200, 200, 100);
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.fen_mere = m;
    b.x = 20;
    b.y = 20;
    b.largeur = 80;
    b.hauteur = 30;
    snprintf(b.titre, sizeof b.titre, "%s", "b");
    ASSERT_EQ(grx_cree_bouton(&b), 0);
    drain();
    int bx = 0, by = 0;
    Window e;
    XTranslateCoordinates(x11_disp, XtWindow(grx_recup_objet_bout(b.nobou)), DefaultRootWindow(x11_disp), 40, 15, &bx,
                          &by, &e);
    zvtest::fake_motion(peer_, bx, by);
    drain();
    auto dernier = [this](const std::vector<_GRX_EVENEMENT>& r) {
        const GRX_DIGIT* d = nullptr;
        for (const _GRX_EVENEMENT& v : r)
            if (v.type_evenement == GRX_EVT_MOUVEMENT && v.souris_bouge.nofen == n_) d = &v.souris_bouge;
        return d ? *d : GRX_DIGIT{};
    };
    auto r = records([&] {
        zvtest::fake_button(peer_, 1, true);
        zvtest::fake_motion(peer_, ox_ + 60, oy_ + 70);
        zvtest::fake_motion(peer_, ox_ + 62, oy_ + 70);
    }, true);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0].bouton_appui.type_evenement, GRX_EVT_APPUI) << x11test::describe(r[0]);
    EXPECT_EQ(r[0].bouton_appui.nobou, b.nobou) << "the press is the button's";
    GRX_DIGIT d = dernier(r);
    EXPECT_EQ(d.type_evenement, GRX_EVT_MOUVEMENT) << "no motion record of the graphic window";
    EXPECT_EQ(d.nobou, -1);
    EXPECT_EQ(d.bouton, 1) << "button 1 is held";
    r = records([&] {
        zvtest::fake_button(peer_, 1, false);
        zvtest::fake_motion(peer_, ox_ + 64, oy_ + 70);
        zvtest::fake_motion(peer_, ox_ + 66, oy_ + 70);
    }, true);
    d = dernier(r);
    EXPECT_EQ(d.type_evenement, GRX_EVT_MOUVEMENT) << "no motion record of the graphic window";
    EXPECT_EQ(d.bouton, 0) << "no button is held";
}

TEST_F(Events, DoubleClickDetector)
{
    // A release within the delay.
    zvtest::fake_button(peer_, 1, true);
    drain();
    zvtest::fake_button(peer_, 1, false);
    sync_all();
    EXPECT_EQ(grx_double_clic(0, 50, 250, 1), 0);
    // Moving 11 pixels sideways first.
    zvtest::fake_button(peer_, 1, true);
    drain();
    zvtest::fake_motion(peer_, ox_ + 61, oy_ + 50);
    zvtest::fake_button(peer_, 1, false);
    sync_all();
    EXPECT_EQ(grx_double_clic(0, 50, 250, 1), 1);
    drain();  // the release the detector left
    // Another button.
    zvtest::fake_click(peer_, ox_ + 50, oy_ + 50, 2);
    sync_all();
    EXPECT_EQ(grx_double_clic(0, 50, 250, 1), 5);
    // Nothing within the delay.
    drain();
    EXPECT_EQ(grx_double_clic(0, 50, 250, 1), 2);
}

// A burst of exposes of a panel window gives one record; a graphic window with its off-screen
// copy is repainted from it and gives none.
TEST_F(Events, ExposeBurstGivesOneRecord)
{
    int p = window(1, 0x10, 600, 200, 200, 150);
    Window w = xwindow(p);
    auto r = records([&] {
        for (int i = 0; i < 8; ++i) XClearArea(peer_, w, i * 10, i * 5, 20, 20, True);
    });
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].affichage.type_evenement, GRX_EVT_EXPOSE);
    EXPECT_EQ(r[0].affichage.nofen, p);
    EXPECT_EQ(r[0].affichage.largeur, 200);
    EXPECT_EQ(r[0].affichage.hauteur, 150);
    // The shell's place: the frame allowances were taken off, and no window manager added them.
    EXPECT_EQ(r[0].affichage.x, 600 - grx_get_tabord());
    EXPECT_EQ(r[0].affichage.y, 200 + grx_get_tatitre() + grx_get_tabord());
    r = records([&] {
        for (int i = 0; i < 4; ++i) XClearArea(peer_, xwindow(n_), i * 10, 0, 20, 20, True);
    });
    EXPECT_TRUE(r.empty());
    // Without the copy, the graphic window asks to be redrawn.
    grx_interdit_backingstore(n_, 1);
    r = records([&] { XClearArea(peer_, xwindow(n_), 0, 0, 20, 20, True); });
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].affichage.type_evenement, GRX_EVT_EXPOSE);
}

TEST_F(Events, ResizeMoveMapAndUnmap)
{
    auto r = records([&] { grx_change_taille_fenetre(n_, 400, 301); });
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0].chgt_taille.type_evenement, GRX_EVT_TAILLE);
    EXPECT_EQ(r[0].chgt_taille.hauteur, 301);
    // The content widget's own unmap, seen by its handler and by the shell's (substructure).
    r = records([&] { grx_cache_fenetre_fille(n_); });
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].iconification.type_evenement, GRX_EVT_ICONIFICATION);
    EXPECT_EQ(r[0].iconification.nofen, n_);
    r = records([&] { grx_affiche_fenetre_fille(n_); });
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r[0].desiconification.type_evenement, GRX_EVT_DESICONIFICATION);
}

// A window that its application closes itself is only reported by a close request, and stays.
TEST_F(Events, CloseRequestOfAWindowClosedByItsApplication)
{
    STRUCTURE_FENETRE* s = nullptr;
    grx_recup_structure_fenetre(n_, &s);
    ASSERT_NE(s, nullptr);
    s->ferme_par_application = 1;
    auto r = records([&] { close_request(n_); });
    ASSERT_EQ(r.size(), 1u) << (r.empty() ? "" : x11test::describe(r[0]));
    EXPECT_EQ(r[0].destruction.type_evenement, GRX_EVT_DESTRUCTION);
    EXPECT_EQ(r[0].destruction.nofen, n_);
    EXPECT_NE(grx_recup_objet_fen(n_), nullptr);
}

// A close request from the window manager destroys an ordinary window (type 7) and only
// reports it for an OpenGL window, which stays.
TEST_F(Events, CloseByTheWindowManager)
{
    auto ferme = [&](int n) { close_request(n); };
    int g = window(2, 0x10, 600, 100, 100, 100);
    STRUCTURE_FENETRE* s = nullptr;
    grx_recup_structure_fenetre(g, &s);
    s->fen_opengl = 1;
    auto r = records([&] { ferme(g); });
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].destruction.type_evenement, GRX_EVT_DESTRUCTION);
    EXPECT_EQ(r[0].destruction.nofen, g);
    EXPECT_NE(grx_recup_objet_fen(g), nullptr);

    r = records([&] { ferme(n_); });
    ASSERT_EQ(r.size(), 1u) << (r.empty() ? "" : x11test::describe(r[0]));
    EXPECT_EQ(r[0].destruction.type_evenement, GRX_EVT_DESTRUCTION);
    EXPECT_EQ(r[0].destruction.nofen, n_);
    EXPECT_EQ(grx_recup_objet_fen(n_), nullptr);
    // While another window is digitised, the request is refused with a beep.
    grx_affecte_fenetre_a_digitaliser(g);
    int p = window(1, 0x10, 700, 600, 100, 100);
    ferme(p);
    sync_all();
    _GRX_EVENEMENT ev{};
    ev.type_evenement = 99;
    int recu = 0;
    while (XEventsQueued(x11_disp, QueuedAfterFlush) > 0) recu += grx_digitaliseur_fenetre(&ev, 0);
    EXPECT_EQ(recu, 0);
    EXPECT_NE(grx_recup_objet_fen(p), nullptr);
}

TEST_F(Events, NoEventWithoutWaiting)
{
    drain();
    _GRX_EVENEMENT ev;
    ev.type_evenement = 5;
    EXPECT_EQ(grx_digitaliseur(&ev, 0), 0);
    EXPECT_EQ(ev.type_evenement, 0);
    EXPECT_EQ(sizeof(XEvent), sizeof Memo_event);
    // A key press waiting in the queue is found ahead of the rest.
    zvtest::fake_motion(peer_, ox_ + 70, oy_ + 70);
    zvtest::fake_key(peer_, XK_b);
    sync_all();
    EXPECT_EQ(grx_cherche_evenement(3, &ev, 0), 1);
    EXPECT_EQ(ev.carac_appui.type_evenement, GRX_EVT_TOUCHE);
    EXPECT_EQ(ev.carac_appui.carac, 'b');
    EXPECT_EQ(Memo_event.type, 0);  // the search does not go through the pump's memory
}

// Without a display (a batch export) the poll finds nothing, waiting or not.
TEST_F(Events, NoDisplayNoEvent)
{
    Display* garde = x11_disp;
    x11_disp = nullptr;
    _GRX_EVENEMENT ev;
    for (int genre : {2, 3})
        for (int attendre : {0, 1}) {
            ev.type_evenement = 5;
            EXPECT_EQ(grx_cherche_evenement(genre, &ev, attendre), 0) << genre << attendre;
            EXPECT_EQ(ev.type_evenement, 0);
        }
    x11_disp = garde;
}

}  // namespace

namespace {

using Waiting = x11test::Layer;

// Waiting for a window that never shows ends after one second.
TEST_F(Waiting, CreationWaitEndsAfterASecond)
{
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    f.type = 1;
    f.attrib = 0;
    f.droite = f.haut = 50;
    ASSERT_EQ(grx_cree_fenetre(&f), 0);
    double top;
    chrono_top(&top);
    grx_attend_creation_fenetre(f.nofen);
    EXPECT_EQ(chrono_delai(top, 1.0), 1);
    EXPECT_EQ(chrono_delai(top, 30.0), 0);
}

}  // namespace
