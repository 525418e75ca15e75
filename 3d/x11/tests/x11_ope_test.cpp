// Window operations: positions counted up from the screen's bottom, sizes, titles, scroll bars,
// flags, stored values, and what an operation on a missing window leaves.
#include "x11_test.h"

#include <Xm/ScrollBar.h>
#include <Xm/Text.h>

#include <unistd.h>

namespace {

using x11test::Layer;

using Operations = Layer;

TEST_F(Operations, PositionSizeAndMoves)
{
    int n = window(2, 0x13, 100, 300, 200, 150);  // no title, no border: the frame is the window
    int x = -1, y = -1;
    grx_recup_position_fenetre(n, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 300);
    // The getter gives the bottom edge and the mover takes the top edge: the window goes down
    // by its height.
    grx_deplace_fenetre(n, x, y);
    drain();
    grx_recup_position_fenetre(n, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 150);
    int rx, ry;
    root_of(n, 0, 0, &rx, &ry);
    EXPECT_EQ(ry, 1024 - 300);
    int ax = 0, ay = 0;
    grx_coord_relative_to_absolues(n, 10, 20, &ax, &ay);
    EXPECT_EQ(ax, 110);
    EXPECT_EQ(ay, 150 + 20);
    grx_change_taille_fenetre(n, 250, 120);
    drain();
    int w = 0, h = 0;
    grx_recup_taille_fenetre(n, &w, &h);
    EXPECT_EQ(w, 250);
    EXPECT_EQ(h, 120);
    // The off-screen copy follows the new size.
    STRUCTURE_FENETRE* s = nullptr;
    grx_recup_structure_fenetre(n, &s);
    ASSERT_NE(s->image, nullptr);
    Window r;
    int gx, gy;
    unsigned gw = 0, gh = 0, gb, gd;
    XGetGeometry(x11_disp, *s->image, &r, &gx, &gy, &gw, &gh, &gb, &gd);
    EXPECT_EQ(gw, 250u);
    EXPECT_EQ(gh, 120u);
}

TEST_F(Operations, MissingWindowsLeaveOutputs)
{
    int x = 5, y = 6;
    grx_recup_position_fenetre(42, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    int w = 7, h = 8;
    grx_recup_taille_fenetre(42, &w, &h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 8);
    int ax = 0, ay = 0;
    grx_coord_relative_to_absolues(42, 11, 12, &ax, &ay);
    EXPECT_EQ(ax, 11);
    EXPECT_EQ(ay, 12);
    char titre[80] = "ancien";
    grx_recup_titre_fenetre(42, titre);
    EXPECT_STREQ(titre, "");
    int t = 1, mi = 1, ma = 1, v = 1;
    grx_recup_carac_scroll_fenetre(42, 1, &t, &mi, &ma, &v);
    EXPECT_EQ(t + mi + ma + v, 0);
    int n = window(1, 0x10, 100, 300, 100, 100);
    EXPECT_EQ(grx_restack_fenetre(n, 42), 0);
    EXPECT_EQ(grx_is_fenetre_avec_bgi(42), 0);
    grx_recup_carac_scroll_fenetre(n, 1, &t, &mi, &ma, &v);  // no scrolled parent
    EXPECT_EQ(t + mi + ma + v, 0);
}

TEST_F(Operations, TitlesFlagsAndStoredValues)
{
    int n = window(1, 0x10, 100, 300, 100, 100, "premier");
    char titre[80];
    grx_recup_titre_fenetre(n, titre);
    EXPECT_STREQ(titre, "premier");
    std::string long_titre(120, 't');
    grx_change_titre_fenetre(n, long_titre.data());
    grx_recup_titre_fenetre(n, titre);
    EXPECT_EQ(strlen(titre), 79u);
    EXPECT_EQ(grx_is_fenetre_avec_scroll(n), 0);
    grx_affecte_fenetre_avec_bgi(n, 1);
    grx_affecte_fenetre_avec_scroll(n, 1);
    EXPECT_EQ(grx_is_fenetre_avec_bgi(n), 1);
    EXPECT_EQ(grx_is_fenetre_avec_scroll(n), 1);
    grx_affecte_fenetre_avec_scroll(n, 0);
    EXPECT_EQ(grx_is_fenetre_avec_scroll(n), 0);
    EXPECT_EQ(grx_is_fenetre_avec_bgi(n), 1);
    grx_affecte_largeur_fenetre(17, 640);
    grx_affecte_hauteur_fenetre(17, 480);
    EXPECT_EQ(grx_recup_largeur_fenetre(17), 640);
    EXPECT_EQ(grx_recup_hauteur_fenetre(17), 480);
    EXPECT_EQ(test_client_fenetre_graphique(n, 1, 2), 1);
}

// A scrolled graphic window: its scroll bars are read and set, the slider size is left alone,
// and hiding and showing them follows the window's flag.
TEST_F(Operations, ScrollBarsOfAScrolledGraphicWindow)
{
    int n = window(2, 0x1010, 100, 300, 300, 200);
    int t, mi, ma, v;
    grx_recup_carac_scroll_fenetre(n, 1, &t, &mi, &ma, &v);
    EXPECT_EQ(mi, 0);
    EXPECT_EQ(ma, 1000);
    EXPECT_EQ(t, grx_recup_hau_carac_alpha());
    grx_affecte_carac_scroll_fenetre(n, 1, 300, 10, 500, 40);
    int t2;
    grx_recup_carac_scroll_fenetre(n, 1, &t2, &mi, &ma, &v);
    EXPECT_EQ(t2, t);
    EXPECT_EQ(mi, 10);
    EXPECT_EQ(ma, 500);
    EXPECT_EQ(v, 40);
    int h = 0, w = 0;
    grx_recup_taille_scrollbars_fenetre(n, &h, &w);
    EXPECT_GT(h, 0);
    EXPECT_EQ(w, grx_recup_largeur_scrollbar());
    Widget vb = nullptr;
    XtVaGetValues(XtParent(grx_recup_objet_fen(n)), XmNverticalScrollBar, &vb, nullptr);
    grx_cache_scrollbars_fenetre_graphique(n);  // flag clear: nothing
    EXPECT_TRUE(XtIsManaged(vb));
    grx_affecte_fenetre_avec_scroll(n, 1);
    grx_cache_scrollbars_fenetre_graphique(n);
    EXPECT_FALSE(XtIsManaged(vb));
    EXPECT_EQ(grx_is_fenetre_avec_scroll(n), 0);
    grx_reaffiche_scrollbars_fenetre_graphique(n);
    EXPECT_TRUE(XtIsManaged(vb));
    EXPECT_EQ(grx_is_fenetre_avec_scroll(n), 1);
    grx_affecte_increment_scrollbar(n, 7);
    int inc = 0, page = 0;
    XtVaGetValues(vb, XmNincrement, &inc, XmNpageIncrement, &page, nullptr);
    EXPECT_EQ(inc, 7);
    EXPECT_EQ(page, 7);
    // Moving the scroll bar gives record 64, vertical.
    XmScrollBarSetValues(vb, 120, t, 0, 0, True);
    _GRX_EVENEMENT e = evt_global;
    EXPECT_EQ(e.exec_fonction.type_evenement, GRX_EVT_SCROLL);
    EXPECT_EQ(e.exec_fonction.nofen, n);
    EXPECT_EQ(e.exec_fonction.nobou, 1);
    EXPECT_EQ(e.exec_fonction.valeur, 120);
}

TEST_F(Operations, TextWindow)
{
    int n = window(3, 0x10, 100, 300, 300, 200);
    grx_affiche_texte_dans_fenetre(n, const_cast<char*>("abc"));
    grx_ajoute_texte_dans_fenetre(n, const_cast<char*>("XY"));
    char* t = XmTextGetString(grx_recup_objet_fen(n));
    EXPECT_STREQ(t, "XYabc");
    XtFree(t);
    EXPECT_EQ(XmTextGetInsertionPosition(grx_recup_objet_fen(n)), 2);
}

class OperationsUnderMwm : public Layer {
protected:
    bool window_manager() const override { return true; }
};

// Removing the title keeps the frame where it was: the client area grows into the title's room.
// (mwm keeps a title bar while it carries a window menu or buttons, so the window has none.)
TEST_F(OperationsUnderMwm, TitleRemovedAndShownKeepsTheFrame)
{
    int n = window(2, 0x14, 200, 300, 300, 200);
    int rx0 = 0, ry0 = 0;
    for (int i = 0; i < 1000; ++i) {
        drain();
        root_of(n, 0, 0, &rx0, &ry0);
        if (ry0 == 1024 - 500) break;
        usleep(10000);
    }
    ASSERT_EQ(ry0, 1024 - 500);
    grx_supprime_titre_fenetre(n);
    int rx = 0, ry = 0, w = 0, h = 0;
    for (int i = 0; i < 1000; ++i) {
        drain();
        root_of(n, 0, 0, &rx, &ry);
        grx_recup_taille_fenetre(n, &w, &h);
        if (h == 200 + grx_get_tatitre()) break;
        usleep(10000);
    }
    EXPECT_EQ(h, 200 + grx_get_tatitre());
    EXPECT_EQ(ry, 1024 - 500 - grx_get_tatitre());
    EXPECT_EQ(rx, rx0);
    // Showing flips the bits back: the title returns and the client area shrinks again.
    grx_affiche_titre_fenetre(n);
    for (int i = 0; i < 1000; ++i) {
        drain();
        root_of(n, 0, 0, &rx, &ry);
        grx_recup_taille_fenetre(n, &w, &h);
        if (h == 200 && ry == ry0) break;
        usleep(10000);
    }
    EXPECT_EQ(h, 200);
    EXPECT_EQ(ry, ry0);
    EXPECT_EQ(rx, rx0);
}

}  // namespace
