// Window table: openings refused and clamped, full tables, auxiliary windows that copy their
// texts, scales widened to the window's shape, conversions, and the device switch.
#include "gx_test.h"

#include "zvx11.h"

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

using gxtest::Graphics;

// Adds nothing to Graphics; the class only gives these tests a common name.
class WindowTable : public Graphics {};

// Everything the table holds for every number, to compare before and after a refusal.
struct Table {
    // Six values for each number from -DECALAGE_FEN up to FEN_TRAVAIL, auxiliary windows included.
    std::vector<int> entiers;
    // Six values for each number from 0 up, so index i belongs to window i / 6 and field i % 6:
    // index 8 is window 1's get_yut_min.
    std::vector<double> reels;
    // Exact comparison, doubles included: a refusal must not even recompute a scale.
    bool operator==(const Table&) const = default;
};

Table table()
{
    Table t;
    for (int n = -DECALAGE_FEN; n <= FEN_TRAVAIL; n++) {
        t.entiers.insert(t.entiers.end(), {get_fenflag(n), get_nofen_systeme(n), get_xfen_g(n), get_xfen_d(n),
                                           get_yfen_b(n), get_yfen_h(n)});
        // Negative numbers have no user scale to record, since their user coordinates are plain
        // pixels.
        if (n >= 0)
            t.reels.insert(t.reels.end(), {get_xut_min(n), get_xut_max(n), get_yut_min(n), get_yut_max(n),
                                           get_xutsys(n), get_yutsys(n)});
    }
    return t;
}

TEST_F(WindowTable, RefusedOpeningsChangeNothing)
{
    // One pixel wide, one pixel high, reversed in x, reversed in y. The last two are wide enough
    // as given and become too narrow only once clamped: -50..1 leaves 0..1, and 1279..5000 leaves
    // 1279..1280.
    struct Case {
        int x1, x2, y1, y2;
    } cases[] = {{100, 101, 100, 300}, {100, 300, 200, 201}, {300, 100, 100, 300}, {100, 300, 300, 100},
                 {-50, 1, 100, 300},   {1279, 5000, 100, 300}};
    for (const auto& c : cases) {
        // Taken anew for each case, so a change is reported against the opening that made it.
        Table avant = table();
        EXPECT_EQ(open_fenetre(c.x1, c.x2, c.y1, c.y2), -1) << c.x1 << " " << c.x2 << " " << c.y1 << " " << c.y2;
        EXPECT_EQ(open_fenetre_gdao(c.x1, c.x2, c.y1, c.y2), -1);
        // The refusal value here cannot be -1, which is the number of the first auxiliary window.
        EXPECT_EQ(open_fenetre_negative(c.x1, c.x2, c.y1, c.y2, 5, 0x10, 0, 1, "t", "m", 1), FEN_NON_OUVERTE);
        EXPECT_TRUE(table() == avant);
    }
}

TEST_F(WindowTable, OpeningClampsAndSetsBoundsAndExtent)
{
    int n = open_fenetre(-20, 5000, 100, 400);
    ASSERT_EQ(n, 1);
    int sys = get_nofen_systeme(n);
    ASSERT_GT(sys, 0);
    EXPECT_EQ(get_nofen_zor(sys), n);
    EXPECT_EQ(get_nofen_zor(9999), 0);
    EXPECT_EQ(grx_recup_largeur_fenetre(sys), 1280);
    EXPECT_EQ(grx_recup_hauteur_fenetre(sys), 300);
    // Both stay 0 when the window has no scrollbars, so the expectations below hold either way.
    int sh = 0, sw = 0;
    if (grx_is_fenetre_avec_scroll(sys))
        grx_recup_taille_scrollbars_fenetre(sys, &sh, &sw);
    EXPECT_EQ(get_xfen_g(n), 0);
    EXPECT_EQ(get_xfen_d(n), 1280 - sw);
    EXPECT_EQ(get_yfen_b(n), sh);
    EXPECT_EQ(get_yfen_h(n), 300);
    EXPECT_EQ(get_xut_min(n), 0);
    EXPECT_EQ(get_xut_max(n), 1280 - sw);
    // The user limits start out as screen positions while the pixel bounds are relative to the
    // window: y runs from 100 + sh to 400 here, against sh to 300 above.
    EXPECT_EQ(get_yut_min(n), 100 + sh);
    EXPECT_EQ(get_yut_max(n), 400);
    EXPECT_EQ(recup_type_fenetre(n), 0);
    close_fenetre(n);
    EXPECT_EQ(get_fenflag(n), 0);
    EXPECT_EQ(get_nofen_systeme(n), 0);
}

TEST_F(WindowTable, FullTables)
{
    // Number 0 is never handed out. Each opening must succeed before the next, as the number
    // expected depends on it.
    for (int i = 1; i <= FEN_TRAVAIL; i++)
        ASSERT_EQ(open_fenetre(10 * i, 10 * i + 60, 10, 60), i);
    EXPECT_EQ(open_fenetre(500, 600, 500, 600), -1);
    EXPECT_EQ(open_fenetre_gdao(500, 600, 500, 600), -1);
    // Freeing one number in the middle shows that both kinds of opening draw on the same table and
    // that a freed number is used again.
    close_fenetre(5);
    EXPECT_EQ(open_fenetre_gdao(500, 600, 500, 600), 5);
    EXPECT_EQ(recup_type_fenetre(5), 1);
    EXPECT_EQ(is_fenetre_gdao(5), 1);
    EXPECT_EQ(is_fenetre_gdao(4), 0);
    // Window 4 was opened with open_fenetre, yet counts as gdao while this state entry names it.
    istate[IS_FENETRE_FEUILLE] = 4;
    EXPECT_EQ(is_fenetre_gdao(4), 1);
    istate[IS_FENETRE_FEUILLE] = 0;

    // Auxiliary windows count down from -1 in a range of their own, so they still open while the
    // ordinary numbers are all taken.
    for (int i = 1; i <= DECALAGE_FEN; i++)
        ASSERT_EQ(open_fenetre_negative(700, 800, 10 * i, 10 * i + 50, 5, 0x10, 0, 1, "t", "m", 1), -i);
    Table avant = table();
    EXPECT_EQ(open_fenetre_negative(700, 800, 500, 600, 5, 0x10, 0, 1, "t", "m", 1), FEN_NON_OUVERTE);
    EXPECT_TRUE(table() == avant);
}

// The title and the message are cut at 79 characters in the window, never in the caller's text.
TEST_F(WindowTable, AuxiliaryWindowCopiesItsTexts)
{
    char titre[120], message[120];
    memset(titre, 'T', sizeof titre - 1);
    titre[sizeof titre - 1] = 0;
    memset(message, 'M', sizeof message - 1);
    message[sizeof message - 1] = 0;
    // Copies made before the call, to show afterwards that the caller's buffers were not shortened
    // in place.
    std::string t0 = titre, m0 = message;
    int n = open_fenetre_negative(700, 900, 300, 400, 5, 0x10, 0, 1, titre, message, 1);
    ASSERT_EQ(n, -1);
    EXPECT_EQ(titre, t0);
    EXPECT_EQ(message, m0);
    char lu[256] = {};
    grx_recup_titre_fenetre(get_nofen_systeme(n), lu);
    EXPECT_EQ(std::string(lu), std::string(79, 'T'));
    EXPECT_EQ(get_xfen_d(n), 200);
    EXPECT_EQ(get_yfen_h(n), 100);
    // User coordinates are pixels in an auxiliary window.
    select_fenetre_gfx(n);
    double x = 0, y = 0;
    usertosys(12.5, 7.25, &x, &y);
    EXPECT_EQ(x, 12.5);
    EXPECT_EQ(y, 7.25);
}

TEST_F(WindowTable, ScaleFollowsTheWindowShape)
{
    int n = open_fenetre(100, 501, 100, 301);
    ASSERT_GT(n, 0);
    // A pixel rectangle of 401 x 201 pixels (bounds 0..400, 0..200), set by hand.
    put_xfen_g(n, 0);
    put_xfen_d(n, 400);
    put_yfen_b(n, 0);
    put_yfen_h(n, 200);
    select_fenetre_gfx(n);
    // Height over width counted in pixels, 201 and 401, not in differences between bounds, 200 and
    // 400.
    double r = 201.0 / 401.0;
    struct Case {
        double x1, x2, y1, y2;
        double ex1, ex2, ey1, ey2;
    } cases[] = {
        // Twice as wide as the shape: x kept, y widened around its centre.
        {0, 100, 10, 20, 0, 100, 15 - 50 * r, 15 + 50 * r},
        // Zero width: y kept, x built from the shape.
        {5, 5, 0, 10, 5 - 5 / r, 5 + 5 / r, 0, 10},
        // Taller than the shape: y kept, x widened.
        {0, 10, 0, 100, 5 - 50 / r, 5 + 50 / r, 0, 100},
    };
    // First case: a width of 100 calls for a height of 100 * r, about 50.12, so y becomes about
    // -10.06 to 40.06 around 15. Third case: a height of 100 calls for a width of about 199.5
    // around 5.
    for (const auto& c : cases) {
        setscale(c.x1, c.x2, c.y1, c.y2);
        EXPECT_NEAR(get_xut_min(n), c.ex1, 1e-9);
        EXPECT_NEAR(get_xut_max(n), c.ex2, 1e-9);
        EXPECT_NEAR(get_yut_min(n), c.ey1, 1e-9);
        EXPECT_NEAR(get_yut_max(n), c.ey2, 1e-9);
        // The factors divide the differences between bounds, so they are not quite equal: the
        // first case gives 4 across and about 3.99 up.
        EXPECT_NEAR(get_xutsys(n), 400 / (c.ex2 - c.ex1), 1e-9);
        EXPECT_NEAR(get_yutsys(n), 200 / (c.ey2 - c.ey1), 1e-9);
    }
    // A zero box changes nothing.
    Table avant = table();
    setscale(3, 3, 4, 4);
    EXPECT_TRUE(table() == avant);

    std::mt19937 rng(101);
    std::uniform_real_distribution<double> u(-1e4, 1e4);
    for (int i = 0; i < 1000; i++) {
        double a = u(rng), b = u(rng);
        // Each side is at least 1 long, which keeps the box away from the zero sizes tried above.
        setscale(a, a + 1 + std::fabs(u(rng)), b, b + 1 + std::fabs(u(rng)));
        double xu = u(rng), yu = u(rng), x, y, xr, yr;
        usertosys(xu, yu, &x, &y);
        systouser(x, y, &xr, &yr);
        // The tolerance grows with the value, since rounding errors do too.
        EXPECT_NEAR(xr, xu, 1e-7 * (1 + std::fabs(xu)));
        EXPECT_NEAR(yr, yu, 1e-7 * (1 + std::fabs(yu)));
        EXPECT_NEAR(x, (xu - get_xut_min(n)) * 400 / (get_xut_max(n) - get_xut_min(n)), 1e-6);
    }
}

TEST_F(WindowTable, DeviceSwitchAndSpacing)
{
    // The plotter is not ready: the screen stays the device, its settings untouched.
    init_grafix(PERIPH_ECRAN);
    Table avant = table();
    // These globals are not part of Table, so they are kept separately.
    double ratio = ratio_crt, croix = cte_croix;
    int d = xcrt_droite, h = ycrt_haut;
    init_grafix(PERIPH_TRACEUR);
    EXPECT_EQ(type_periph, PERIPH_ECRAN);
    EXPECT_TRUE(table() == avant);
    EXPECT_EQ(ratio_crt, ratio);
    EXPECT_EQ(cte_croix, croix);
    EXPECT_EQ(xcrt_droite, d);
    EXPECT_EQ(ycrt_haut, h);
    EXPECT_EQ(d, grx_get_nbr_xpel_crt() - 1);
    EXPECT_EQ(get_xfen_d(0), d);
    EXPECT_EQ(get_yut_max(0), h);

    // Distinct starting values, so that the sum below shows whether the refused queries wrote to
    // their outputs.
    double sx = 5, sy = 6, a = 1, b = 2, c = 3, e = 4;
    EXPECT_EQ(GetNbStepMMPeriphe(PERIPH_ECRAN, &sx, &sy), 1);
    EXPECT_EQ(GetDimensionPeriphe(PERIPH_ECRAN, &a, &b, &c, &e), 1);
    EXPECT_EQ(sx + sy + a + b + c + e, 5 + 6 + 1 + 2 + 3 + 4);
    EXPECT_EQ(GetNbColorPeriphe(PERIPH_ECRAN), 0);

    // Height 12 is the case where the two spacings differ, 4 and 5; the others give equal values.
    struct Case {
        int hauteur, bas, haut;
    } cases[] = {{13, 5, 5}, {12, 4, 5}, {36, 14, 14}};
    for (const auto& k : cases) {
        // Must be set first: firstinitgrafix derives both spacings from it.
        hauteurcar = k.hauteur;
        firstinitgrafix();
        EXPECT_EQ(BAS_WIN, k.bas) << k.hauteur;
        EXPECT_EQ(HAUT_WIN, k.haut) << k.hauteur;
    }
}

TEST_F(WindowTable, DeviceScaleAndSavedParameters)
{
    int n = open_fenetre(100, 500, 100, 400);
    ASSERT_GT(n, 0);
    select_fenetre_gfx(n);
    setscale(0, 100, 0, 50);
    int xg, yb, xd, yh;
    double x1, x2, y1, y2;
    // Takes no window number: it saves the current window, which is why n was selected above.
    sauve_param_nof(&xg, &yb, &xd, &yh, &x1, &x2, &y1, &y2);
    Table avant = table();
    // Mode 1 takes the window's own extent, whatever is passed.
    echelle_periphe(1, n, -7, 7, -7, 7);
    EXPECT_EQ(get_fenetre(), n);
    EXPECT_EQ(get_xfen_d(n), get_xfen_d(0));
    EXPECT_EQ(get_yfen_h(n), get_yfen_h(0));
    // Limits may widen to fit the new shape, so only the centres are checked: 50 for 0..100 and 25
    // for 0..50.
    EXPECT_NEAR((get_xut_min(n) + get_xut_max(n)) / 2, 50, 1e-9);
    EXPECT_NEAR((get_yut_min(n) + get_yut_max(n)) / 2, 25, 1e-9);
    restitue_param_nof(xg, yb, xd, yh, x1, x2, y1, y2);
    Table apres = table();
    // Scales may return with a rounding error; the integers below must match exactly.
    for (size_t i = 0; i < avant.reels.size(); i++)
        EXPECT_NEAR(apres.reels[i], avant.reels[i], 1e-9) << i;
    EXPECT_EQ(apres.entiers, avant.entiers);
}

}  // namespace
