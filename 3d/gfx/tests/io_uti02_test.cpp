// Debug windows on a private X server: where they open, their text read back from the widget,
// the place they keep after the user moved and closed them; the editor button's filter.
#include "gx_test.h"

#include "io_uti.h"
#include "zvx11.h"

#include <Xm/Text.h>

#include <string>

#include <unistd.h>

namespace {

// Drives the debug windows on a live display, and the event filters with events built by hand. The
// window tests refer to a window by its debug index and use numero to find its layer number, which
// the geometry calls, the text reading and the events need. The filters are called directly, so
// their return value shows whether an event was taken (1) or left (0).
class DebugWindows : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested here before a window is opened.
        if (HasFatalFailure())
            return;
        principale_ = open_main_window();
        ASSERT_NE(principale_, FEN_NON_OUVERTE);
        ASSERT_EQ(alloue_toutes_fenetre_debug(), 1);
    }
    void TearDown() override
    {
        // Closes all four indices whether open or not, before the windows' storage is released and
        // the base class tears down.
        for (int i = 0; i < 4; ++i)
            ferme_fenetre_debug(i);
        desalloue_toutes_fenetre_debug();
        grx_affecte_nofen_principale(-1);
        Graphics::TearDown();
    }
    // The window-layer number of debug window i: the one the filter takes a move of.
    int numero(int i)
    {
        // Searches backwards over layer numbers 0 to 399; -1 means none belongs to index i, which
        // the tests read as closed.
        for (int n = 0; n < 400; ++n)
            if (get_indice_fenetre_debug(n) == i)
                return n;
        return -1;
    }
    std::string texte(int n)
    {
        // Motif returns an allocated copy, so it is put in a string and then released with XtFree.
        char* t = XmTextGetString(grx_recup_objet_fen(n));
        std::string r = t ? t : "";
        XtFree(t);
        return r;
    }
    int principale_ = FEN_NON_OUVERTE;
};

TEST_F(DebugWindows, FirstTextOpensTheWindowInTheMiddleAndLaterTextsFollow)
{
    EXPECT_EQ(numero(1), -1);
    char a[] = "first line\n", b[] = "second line\n";
    ASSERT_EQ(affiche_message_fenetre_debug(1, a), 1);
    settle();
    const int n = numero(1);
    ASSERT_GE(n, 0);
    EXPECT_EQ(is_fenetre_debug(n), 1);
    int x, y, l, h;
    grx_recup_position_fenetre(n, &x, &y);
    grx_recup_taille_fenetre(n, &l, &h);
    EXPECT_EQ(l, 640);
    EXPECT_EQ(h, 200);
    // Centred within 2 pixels: on a screen 1280 wide, x should be 320.
    EXPECT_NEAR(x, (grx_recup_lar_ecran() - 640) / 2, 2);
    EXPECT_NEAR(y, (grx_recup_hau_ecran() - 200) / 2, 2);
    affiche_message_fenetre_debug(1, b);
    EXPECT_EQ(texte(n), "first line\nsecond line\n");
    settle();
    screenshot("debug_window");
    EXPECT_EQ(efface_fenetre_debug(1), 1);
    EXPECT_EQ(texte(n), "");
    // Opening it again while it is open changes nothing.
    EXPECT_EQ(cree_fenetre_debug(1, 0, 0, 100, 100, "Other"), 0);
    // The refused creation left the first window and its number in place.
    EXPECT_EQ(numero(1), n);
}

TEST_F(DebugWindows, AMovedAndClosedWindowOpensWhereItWas)
{
    char a[] = "x\n";
    ASSERT_EQ(affiche_message_fenetre_debug(2, a), 1);
    settle();
    int n = numero(2);
    ASSERT_GE(n, 0);
    // The user moves it: the window manager places the frame where it is asked.
    XMoveWindow(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(n))), 200, 250);
    // XSync waits for the server only; the window manager is a separate client, hence the pause
    // before its events are handled.
    XSync(peer_, False);
    usleep(200000);
    settle();
    _GRX_EVENEMENT ev{};
    ev.type_evenement = GRX_EVT_DEPLACEMENT;
    ev.deplacement.nofen = n;
    EXPECT_EQ(gere_actions_fenetre_debug(ev), 1);
    int x0, y0;
    grx_recup_position_fenetre(n, &x0, &y0);
    // The layer counts y up from the bottom of the screen.
    EXPECT_NEAR(x0, 200, 30);
    // With a screen 1024 high, 1024 - 250 - 200 gives 574 for the bottom edge; the wide margin
    // leaves room for the frame.
    EXPECT_NEAR(y0, grx_recup_hau_ecran() - 250 - 200, 60);
    // Closed by the window manager: the filter frees its slot.
    ev = {};
    ev.type_evenement = GRX_EVT_DESTRUCTION;
    ev.destruction.nofen = n;
    grx_detruit_fenetre(n);
    EXPECT_EQ(gere_actions_fenetre_debug(ev), 1);
    EXPECT_EQ(numero(2), -1);
    ASSERT_EQ(affiche_message_fenetre_debug(2, a), 1);
    settle();
    // Looked up again, because the reopened window need not get the same number.
    n = numero(2);
    ASSERT_GE(n, 0);
    int x, y, l, h;
    grx_recup_position_fenetre(n, &x, &y);
    grx_recup_taille_fenetre(n, &l, &h);
    // Compared with the position read back earlier, not with 200 and 250, so the frame's offset
    // does not count.
    EXPECT_NEAR(x, x0, 2);
    EXPECT_NEAR(y, y0, 2);
    EXPECT_EQ(l, 640);
    EXPECT_EQ(h, 200);
}

TEST_F(DebugWindows, IndicesOutsideTheFourAndOtherEventsAreRefused)
{
    char a[] = "x\n";
    for (int i : {4, 5, -1}) {
        EXPECT_EQ(cree_fenetre_debug(i, -1, -1, -1, -1, "t"), 0) << i;
        EXPECT_EQ(ferme_fenetre_debug(i), 0) << i;
        EXPECT_EQ(libere_fenetre_debug(i), 0) << i;
        EXPECT_EQ(affiche_message_fenetre_debug(i, a), 0) << i;
    }
    EXPECT_EQ(efface_fenetre_debug(0), 0);  // closed
    // With -1 for place and size the defaults apply: 640 by 400 here, against 200 high when a
    // first text opens the window.
    ASSERT_EQ(cree_fenetre_debug(0, -1, -1, -1, -1, "Trace"), 1);
    settle();
    const int n = numero(0);
    ASSERT_GE(n, 0);
    int l, h;
    grx_recup_taille_fenetre(n, &l, &h);
    EXPECT_EQ(l, 640);
    EXPECT_EQ(h, 400);
    // Two handled types on the main window, then two other types on a debug window.
    struct Cas {
        int type, nofen;
    } cas[] = {{GRX_EVT_DESTRUCTION, principale_}, {GRX_EVT_DEPLACEMENT, principale_}, {GRX_EVT_APPUI, n},
               {GRX_EVT_TOUCHE, n}};
    for (const Cas& c : cas) {
        _GRX_EVENEMENT ev{};
        ev.type_evenement = c.type;
        ev.destruction.nofen = c.nofen;
        EXPECT_EQ(gere_actions_fenetre_debug(ev), 0) << c.type;
    }
    EXPECT_EQ(numero(0), n);
}

TEST(EditorButton, OnlyALeftPressOnTheEditorButtonRunsIt)
{
    // Each row differs in one field from a press with bouton 1 and no_fo -102.
    struct Cas {
        int type, bouton, no_fo;
    } cas[] = {{GRX_EVT_APPUI, 3, -102}, {GRX_EVT_APPUI, 1, 5}, {GRX_EVT_RELACHE, 1, -102}, {GRX_EVT_TOUCHE, 1, -102}};
    for (const Cas& c : cas) {
        _GRX_EVENEMENT ev{};
        ev.type_evenement = c.type;
        ev.bouton_appui.bouton = c.bouton;
        ev.bouton_appui.no_fo = c.no_fo;
        EXPECT_EQ(gere_action_editeur(ev), 0) << c.type << " " << c.bouton << " " << c.no_fo;
    }
}

}  // namespace
