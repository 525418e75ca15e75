// Window selection and scrolling: sliders placed from the view, panning by a moved slider,
// selection that clears nothing, the closing of the working windows.
#include "gx_test.h"

#include "zvx11.h"

namespace {

using gxtest::Graphics;

class Scrolling : public Graphics {};

struct Barre {
    int taille, mini, maxi, valeur;
};

Barre barre(int n, int b)
{
    Barre r{};
    grx_recup_carac_scroll_fenetre(get_nofen_systeme(n), b, &r.taille, &r.mini, &r.maxi, &r.valeur);
    return r;
}

_GRX_EVENEMENT defilement(int n, int b, int valeur)
{
    _GRX_EVENEMENT ev{};
    ev.exec_fonction.type_evenement = GRX_EVT_SCROLL;
    ev.exec_fonction.nofen = get_nofen_systeme(n);
    ev.exec_fonction.nobou = b;
    ev.exec_fonction.valeur = valeur;
    return ev;
}

TEST_F(Scrolling, SlidersFollowTheViewAndPanIt)
{
    int n = open_fenetre(100, 500, 100, 400);
    ASSERT_GT(n, 0);
    ASSERT_TRUE(grx_is_fenetre_avec_scroll(get_nofen_systeme(n)));
    select_fenetre(n);
    setscale(0, 100, 0, 100);
    trace_environnement();
    traite_scroll_fenetre(n);
    // The view holds the whole (empty) model: both sliders in the middle.
    Barre h = barre(n, 0), v = barre(n, 1);
    ASSERT_GT(h.maxi - h.mini, 0);
    EXPECT_EQ(h.valeur, (int)(0.5 * (h.maxi - h.mini)));
    EXPECT_EQ(v.valeur, v.maxi - (int)(0.5 * (v.maxi - v.mini)));

    double x0 = get_xut_min(n), x1 = get_xut_max(n), y0 = get_yut_min(n), y1 = get_yut_max(n);
    // The whole slider range pans by the width of the remembered range.
    _GRX_EVENEMENT ev = defilement(n, 0, h.valeur + (h.maxi - h.mini));
    evt_global = ev;
    EXPECT_EQ(gere_actions_scroll_fenetres(ev), 1);
    EXPECT_NEAR(get_xut_min(n), x0 + (x1 - x0), 1e-9);
    EXPECT_NEAR(get_xut_max(n), x1 + (x1 - x0), 1e-9);
    EXPECT_NEAR(get_yut_min(n), y0, 1e-9);
    // A vertical value that decreases pans upward.
    ev = defilement(n, 1, v.valeur - (v.maxi - v.mini) / 4);
    evt_global = ev;
    EXPECT_EQ(gere_actions_scroll_fenetres(ev), 1);
    EXPECT_GT(get_yut_min(n), y0);
    EXPECT_NEAR(get_yut_max(n) - get_yut_min(n), y1 - y0, 1e-9);

    // Other events and unknown windows are declined.
    _GRX_EVENEMENT autre{};
    autre.type_evenement = GRX_EVT_APPUI;
    EXPECT_EQ(gere_actions_scroll_fenetres(autre), 0);
    EXPECT_EQ(gere_actions_scroll_fenetres(defilement(n, 0, 3)), 1);
    _GRX_EVENEMENT inconnu = defilement(n, 0, 3);
    inconnu.exec_fonction.nofen = 9999;
    EXPECT_EQ(gere_actions_scroll_fenetres(inconnu), 0);
}

TEST_F(Scrolling, SelectionClearsNothingAndClosingStopsAtAGap)
{
    int a = open_fenetre(100, 400, 100, 400), b = open_fenetre(500, 800, 100, 400);
    ASSERT_EQ(a, 1);
    ASSERT_EQ(b, 2);
    select_fenetre(a);
    setscale(0, 100, 0, 100);
    sysattribut_tracer(0, 5, 0, 0, 0);
    xfill(10, 10, 60, 60);
    std::vector<unsigned long> avant = grab(a);
    select_fenetre(b);
    select_fenetre(a);
    EXPECT_EQ(grab(a), avant);
    EXPECT_EQ(get_fenetre(), a);

    // A drawing-sheet window is not redrawn.
    int g = open_fenetre_gdao(100, 400, 500, 800);
    ASSERT_EQ(g, 3);
    EXPECT_EQ(redess_fen_graph(g), 1);

    int c = open_fenetre(500, 800, 500, 800);
    ASSERT_EQ(c, 4);
    close_fenetre(g);
    close_menu_fenetres();
    EXPECT_EQ(get_fenflag(1), 0);
    EXPECT_EQ(get_fenflag(2), 0);
    EXPECT_EQ(get_fenflag(4), 1);
}

}  // namespace
