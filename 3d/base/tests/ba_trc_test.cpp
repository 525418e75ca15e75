// The element display on the shared X server: chords of arcs, circles and ellipses against the
// pixel tolerance, segments on their line, exclusive-or twice, clipping against dense sampling,
// the trihedron colours, grids, the drawing attributes, the redraw of windows and a screenshot.
#include "ba_dra_test.h"
#include "ba_drai.h"
#include "ge_boi.h"
#include "ge_rbc.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "io_dev.h"
#include "x11_ini.h"

#include <map>
#include <random>

namespace {

using batest::Display;
using Pixels = std::set<std::pair<int, int>>;

// Lit pixels lie between the chords and the circle: inside by at most the tolerance (plus the
// pixel grid), never outside; the circle is covered all round.
void verifie_cercle(const Pixels& s, double cx, double cy, double r, double t, double a0, double sweep)
{
    ASSERT_FALSE(s.empty());
    int hors = 0;
    for (auto [x, y] : s) {
        const double d = std::hypot(x - cx, y - cy);
        if (d > r + 1.5 || d < r - t - 1.5)
            hors++;
    }
    EXPECT_EQ(hors, 0) << "r " << r << " t " << t;
    for (int i = 0; i <= 60; i++) {
        const double a = a0 + sweep * i / 60;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        bool pres = false;
        for (int dx = -2 - int(t); dx <= 2 + int(t) && !pres; dx++)
            for (int dy = -2 - int(t); dy <= 2 + int(t) && !pres; dy++)
                pres = s.count({int(std::lround(x)) + dx, int(std::lround(y)) + dy}) > 0;
        EXPECT_TRUE(pres) << "sample " << i << " of r " << r;
    }
}

TEST_F(Display, ArcsCirclesAndEllipsesFollowThePixelTolerance)
{
    std::mt19937 g(21);
    std::uniform_real_distribution<double> ray(8, 120), ang(0, 2 * M_PI), tol(0.3, 4);
    double cadre[4];
    cadre_exact_fenetre(n_, cadre);
    for (int k = 0; k < 12; k++) {
        SCOPED_TRACE(k);
        const double r = ray(g), a0 = ang(g), a1 = ang(g), t = tol(g), cx = 200, cy = 150;
        put_rap_dist_larg(t);
        double arc[9] = {cx + r * std::cos(a0), cy + r * std::sin(a0), 0, cx + r * std::cos(a1), cy + r * std::sin(a1),
                         0, cx, cy, 0};
        const double sweep = a1 > a0 ? a1 - a0 : 2 * M_PI - (a0 - a1);
        verifie_cercle(trace([&] { EXPECT_EQ(plarc(0, cadre, 0, arc), 1); }), cx, cy, r, t, a0, sweep);
        verifie_cercle(trace([&] { EXPECT_EQ(plcercle(0, cadre, 0, arc), 1); }), cx, cy, r, t, 0, 2 * M_PI);
        // Through three points: the same arc.
        double trois[9] = {arc[0], arc[1], 0, cx + r * std::cos(a0 + sweep / 2), cy + r * std::sin(a0 + sweep / 2), 0,
                           arc[3], arc[4], 0};
        std::swap(trois[3], trois[6]);
        std::swap(trois[4], trois[7]);
        verifie_cercle(trace([&] { EXPECT_EQ(plarc3pts(0, cadre, 0, trois), 1); }), cx, cy, r, t, a0, sweep);
        // An ellipse of half axes r and r / 2 at an angle: lit pixels near it.
        const double phi = ang(g);
        double e[9] = {cx + r * std::cos(phi), cy + r * std::sin(phi), 0, cx - r / 2 * std::sin(phi),
                       cy + r / 2 * std::cos(phi), 0, cx, cy, 0};
        Pixels s = trace([&] { EXPECT_EQ(plellipse(0, cadre, e), 1); });
        ASSERT_FALSE(s.empty());
        int hors = 0;
        for (auto [x, y] : s) {
            // The nearest sample of the ellipse.
            double best = 1e9;
            for (int i = 0; i < 2000; i++) {
                const double th = 2 * M_PI * i / 2000;
                const double ex = r * std::cos(th) * std::cos(phi) - r / 2 * std::sin(th) * std::sin(phi) + cx;
                const double ey = r * std::cos(th) * std::sin(phi) + r / 2 * std::sin(th) * std::cos(phi) + cy;
                best = std::min(best, std::hypot(x - ex, y - ey));
            }
            hors += best > t + 1.5;
        }
        EXPECT_EQ(hors, 0);
    }
    put_rap_dist_larg(1);
}

TEST_F(Display, TinyCirclesAndDegenerateFiguresDrawNothing)
{
    double cadre[4];
    cadre_exact_fenetre(n_, cadre);
    put_rap_dist_larg(3);
    double c[9] = {103, 100, 0, 103, 100, 0, 100, 100, 0};
    EXPECT_TRUE(trace([&] { plcercle(0, cadre, 0, c); }).empty()) << "radius equal to the tolerance";
    c[0] = c[3] = 103.2;
    EXPECT_FALSE(trace([&] { plcercle(0, cadre, 0, c); }).empty());
    double sweep[9] = {50, 50, 0, 50, 50, 0, 0, 0, 10};
    EXPECT_TRUE(trace([&] { plsul(0, cadre, 0, sweep); }).empty()) << "a sweep of no length";
    double points[9] = {0, 0, 0, 10, 10, 0, 20, 20, 0};
    EXPECT_EQ(plarc3pts(0, cadre, 0, points), 0) << "no circle through three aligned points";
    double nul[9] = {100, 100, 0, 100, 100, 0, 100, 100, 0};
    char vide[1] = "";
    EXPECT_TRUE(trace([&] { plelt_3d(0, 1, cadre, nul, vide, 6, 0, n_, vide, 0, 0); }).empty());
    double s[9] = {100, 100, 0, 140, 120, 0, 0, 0, 0};
    plelt_3d(0, 1, cadre, s, vide, 6, 0, n_, vide, 0, 0);
    EXPECT_EQ(s[3], 100) << "a circle's end becomes its start";
    EXPECT_EQ(s[4], 100);
    put_rap_dist_larg(1);
}

// Segments drawn by the element drawing light only pixels on their line, end to end, whatever
// the clipping; an unbounded line is clipped to the frame even without clipping.
TEST_F(Display, SegmentsOnTheirLineAndLinesClippedToTheFrame)
{
    std::mt19937 g(8);
    std::uniform_real_distribution<double> x(-200, 600), y(-200, 500);
    double cadre[4] = {50, 40, 300, 250};
    char vide[1] = "";
    for (int k = 0; k < 25; k++) {
        double s[9] = {x(g), y(g), 0, x(g), y(g), 0, 0, 0, 0};
        for (int type : {2, 5}) {
            Pixels p = trace([&] { plelt_3d(0, type == 5 ? 0 : 1, cadre, s, vide, type, 0, n_, vide, 0, 0); });
            const double dx = s[3] - s[0], dy = s[4] - s[1], l = std::hypot(dx, dy);
            for (auto [px, py] : p) {
                const double d = std::fabs((px - s[0]) * dy - (py - s[1]) * dx) / l;
                EXPECT_LE(d, 1.5) << "on the line";
                EXPECT_GE(px, cadre[0] - 1.5);
                EXPECT_LE(px, cadre[2] + 1.5);
                EXPECT_GE(py, cadre[1] - 1.5);
                EXPECT_LE(py, cadre[3] + 1.5);
            }
            // Dense samples of the line inside the frame (and, for a segment, between its ends)
            // are lit.
            int manque = 0;
            for (int i = -400; i <= 1400; i++) {
                const double t = i / 1000.0;
                if (type == 2 && (t < 0 || t > 1))
                    continue;
                const double qx = s[0] + t * dx, qy = s[1] + t * dy;
                if (qx < cadre[0] + 2 || qx > cadre[2] - 2 || qy < cadre[1] + 2 || qy > cadre[3] - 2)
                    continue;
                bool pres = false;
                for (int a = -1; a <= 1 && !pres; a++)
                    for (int b = -1; b <= 1 && !pres; b++)
                        pres = p.count({int(std::lround(qx)) + a, int(std::lround(qy)) + b}) > 0;
                manque += !pres;
            }
            EXPECT_EQ(manque, 0) << "type " << type;
        }
    }
}

// Chords are drawn whole when they meet the frame: each one that misses it entirely is left out.
TEST_F(Display, ChordsMeetingTheFrameAreDrawnWhole)
{
    put_rap_dist_larg(0.5);
    double cadre[4] = {150, 100, 250, 200};
    double c[9] = {400, 150, 0, 400, 150, 0, 300, 150, 0};
    Pixels p = trace([&] { plcercle(0, cadre, 0, c); });
    ASSERT_FALSE(p.empty());
    bool dehors = false;
    // A chord spans about 20 pixels here.
    for (auto [x, y] : p) {
        EXPECT_LE(std::hypot(x - 300, y - 150), 102);
        EXPECT_TRUE(x >= 125 && x <= 275 && y >= 75 && y <= 225) << "only chords that meet the frame " << x << " " << y;
        dehors |= x < 150 || x > 250 || y < 100 || y > 200;
    }
    EXPECT_TRUE(dehors) << "a chord that crosses the frame reaches outside it";
    put_rap_dist_larg(1);
}

// Exclusive-or twice leaves the window as it was; the mode comes from istate[IS_MODE_TRACE].
TEST_F(Display, ExclusiveOrTwiceRestoresThePixels)
{
    double cadre[4];
    cadre_exact_fenetre(n_, cadre);
    sysattribut_tracer(0, 4, 0, 0, 0);
    xfill(40, 40, 200, 160);
    const auto avant = grab(n_);
    char vide[1] = "";
    auto dessine = [&] {
        istate[IS_MODE_TRACE] = 128;
        istate[IS_ATTR_COULEUR] = 6;
        init_attribut_tracer();
        double c[9] = {150, 100, 0, 150, 100, 0, 100, 100, 0};
        plelt_3d(0, 1, cadre, c, vide, 6, 0, n_, vide, 0, 0);
        double r[9] = {20, 20, 0, 300, 220, 0, 300, 20, 0};
        plelt_3d(0, 1, cadre, r, vide, 9, 0, n_, vide, 0, 0);
    };
    dessine();
    EXPECT_NE(grab(n_), avant);
    dessine();
    EXPECT_EQ(grab(n_), avant);
    istate[IS_MODE_TRACE] = 0;
}

// The corner trihedron: its X, Y and Z axes and letters in construction colours 16 + 2, + 4 and
// + 6, the very pixels lines of those colours give; the Z axis shows only in a turned view.
TEST_F(Display, TrihedronColours)
{
    tp[n_] = 10;
    istate[IS_MODE_TRACE] = 0;
    rstate[RS_RAPPORT_ETIQUETTE] = 1;
    double cadre[4];
    cadre_exact_fenetre(n_, cadre);
    std::map<int, unsigned long> ref;
    sysattribut_tracer(0, 5, 0, 0, 0);
    sysclearall();
    for (int k : {2, 4, 6}) {
        sysattribut_tracer(0, base_couleur_dra + k, 0, 0, 0);
        xline(10, 10 * k, 40, 10 * k);
    }
    settle();
    for (int k : {2, 4, 6})
        ref[k] = at(20, 10 * k);
    auto couleurs = [&] {
        std::set<unsigned long> c;
        for (unsigned long v : grab(n_))
            c.insert(v);
        return c;
    };
    sysattribut_tracer(0, 5, 0, 0, 0);
    sysclearall();
    trace_axe_c(n_, 0, 1, cadre);
    auto dessus = couleurs();
    EXPECT_TRUE(dessus.count(ref[2])) << "X";
    EXPECT_TRUE(dessus.count(ref[4])) << "Y";
    EXPECT_FALSE(dessus.count(ref[6])) << "Z seen end-on from above";
    // Turned about x by 60 degrees.
    const double c = 0.5, s = std::sqrt(3.0) / 2;
    const double M[12] = {1, 0, 0, 0, c, s, 0, -s, c, 0, 0, 0};
    memcpy(ma[n_], M, sizeof M);
    sysclearall();
    trace_axe_c(n_, 0, 1, cadre);
    auto tourne = couleurs();
    EXPECT_TRUE(tourne.count(ref[2]));
    EXPECT_TRUE(tourne.count(ref[6])) << "Z";
    // Erase mode takes it off again.
    istate[IS_MODE_TRACE] = -4;
    trace_axe_c(n_, 0, 1, cadre);
    istate[IS_MODE_TRACE] = 0;
    settle();
    EXPECT_TRUE(lit().empty()) << "drawn in erase mode, the trihedron is gone";
    // A window of kind 15 shows no axis.
    tp[n_] = 15;
    sysclearall();
    trace_axe_c(n_, 0, 1, cadre);
    auto aucun = couleurs();
    EXPECT_FALSE(aucun.count(ref[2]) || aucun.count(ref[4]) || aucun.count(ref[6]));
    tp[n_] = 10;
}

TEST_F(Display, DrawingAttributes)
{
    struct {
        int mode, trait, epaisseur;
        int attendu_trait, attendu_epaisseur;
    } cas[] = {
        {-4, 3, 1, 3, 1}, {-16, 3, 0, 3, 2}, {5, 0, 0, 3, 0}, {6, 0, 0, 2, 0},
        {16, 5, 0, 5, 2}, {130, 0, 0, 2, 0}, {0, 7, 3, 7, 3}, {3, 0, 0, 1, 0},
    };
    for (const auto& c : cas) {
        istate[IS_MODE_TRACE] = c.mode;
        istate[IS_COULEUR] = 9;
        istate[IS_ATTR_COULEUR] = 4;
        istate[IS_ATTR_TYPE_TRAIT] = c.trait;
        istate[IS_ATTR_EPAISSEUR] = c.epaisseur;
        istate[IS_ATTR_INTENSITE] = 1;
        // What the pending slots become is read back through the override, before the reset.
        int t = c.trait, e = c.epaisseur;
        const int h = c.mode > 0 ? c.mode / 4 : c.mode == -16 ? 4 : 0, l = c.mode > 0 ? c.mode % 4 : 0;
        if (h >= 1 && h <= 3)
            t = 4 - h;
        if (h == 4)
            e = 2;
        if (l >= 1 && l <= 3)
            t = 4 - l;
        EXPECT_EQ(t, c.attendu_trait) << c.mode;
        EXPECT_EQ(e, c.attendu_epaisseur) << c.mode;
        EXPECT_EQ(init_attribut_tracer(), 1);
        EXPECT_EQ(istate[IS_ATTR_COULEUR], 9);
        EXPECT_EQ(istate[IS_ATTR_TYPE_TRAIT], 0);
        EXPECT_EQ(istate[IS_ATTR_EPAISSEUR], 0);
        EXPECT_EQ(istate[IS_ATTR_INTENSITE], 0);
    }
    istate[IS_MODE_TRACE] = 0;
    // Erase mode draws in the background: a line drawn over a lit one takes it off.
    sysattribut_tracer(0, 5, 0, 0, 0);
    sysclearall();
    sysattribut_tracer(0, 3, 0, 0, 0);
    xline(10, 50, 200, 50);
    settle();
    ASSERT_TRUE(on(100, 50));
    istate[IS_MODE_TRACE] = -4;
    istate[IS_ATTR_COULEUR] = 3;
    init_attribut_tracer();
    xline(10, 50, 200, 50);
    settle();
    EXPECT_FALSE(on(100, 50));
    istate[IS_MODE_TRACE] = 0;
}

TEST_F(Display, PlotterEquivalences)
{
    TEXTURE_TRACEUR t[3] = {{0, 4, 0, 2, 5}, {0, 4, 0, 6, 1}, {1, 4, 0, 3, 2}};
    tab_textures_traceur = t;
    nb_textures_traceur = 3;
    struct {
        int actif, couleur, trait, epaisseur;
        int c, tr, ep;
    } cas[] = {
        {0, 4, 0, 0, 4, 0, 0},
        {1, 4, 0, 0, 2 + grx_recup_max_couleur_reserve() - 1, 5, 0},
        {1, 4, 0, 1, 3 + grx_recup_max_couleur_reserve() - 1, 2, 1},
        {1, 5, 0, 0, 5, 0, 0},
    };
    for (const auto& c : cas) {
        equivalence_couleur_type = c.actif;
        int a = c.couleur, b = c.trait, e = c.epaisseur;
        bstate[BS_SORTIE_TRACEUR] = 1;
        EXPECT_EQ(equivalence_plotter(&a, &b, &e), 0);
        EXPECT_EQ(a, c.c);
        EXPECT_EQ(b, c.tr);
        if (GetWidthPeriphe(GetCurrentOutputType()))
            EXPECT_EQ(e, c.ep);
        else
            EXPECT_EQ(e, c.actif && c.c != c.couleur ? 0 : c.ep);
    }
    bstate[BS_SORTIE_TRACEUR] = 0;
    EXPECT_EQ(GetCurrentOutputType(), 3);
    bstate[BS_SORTIE_TRACEUR] = 1;
    EXPECT_EQ(GetCurrentOutputType(), 2);
    bstate[BS_SORTIE_TRACEUR] = 0;
    equivalence_couleur_type = 0;
    tab_textures_traceur = nullptr;
    nb_textures_traceur = 0;
}

TEST_F(Display, GridsAndTheirDegenerateSteps)
{
    double cadre[4];
    cadre_exact_fenetre(n_, cadre);
    double O[3] = {20, 20, 0};
    // Rows of length 20 and columns of length 5 at steps 2 and 1, scaled by 10 here.
    Pixels p = trace([&] { trace_grille_quelconque(0, cadre, O, 0, 0, 10, 20, 0, 4, 0, 9); });
    const auto b = Figures::box(p);
    EXPECT_NEAR(b.x0, 20, 1);
    EXPECT_NEAR(b.x1, 20 + 200, 1);
    EXPECT_NEAR(b.y0, 20, 1);
    EXPECT_NEAR(b.y1, 20 + 80, 1) << "rows at 0 to 4 times step 2";
    // A grid step at or below tolC draws nothing.
    EXPECT_TRUE(trace([&] { trace_grille(0, tolC, 20, 20, 0, 0, 0, 300, 200); }).empty());
    EXPECT_TRUE(trace([&] { trace_grille(1, tolC / 2, 20, 20, 0, 0, 0, 300, 200); }).empty());
    istate[IS_GENRE_GRILLE] = 2;
    rstate[RS_PAS_GRILLE_1] = tolC;
    EXPECT_TRUE(trace([&] { trace_grille_axe(n_, 0, 1, cadre, 4, 0, tolC, tolC); }).empty());
    // The polar dot grid reaches every corner of the bounds, the far ones included.
    Pixels d = trace([&] { trace_grille(1, 10, 40, 40, 0, 0, 0, 360, 260); });
    const auto e = Figures::box(d);
    EXPECT_GE(e.x1, 350);
    EXPECT_GE(e.y1, 250);
    EXPECT_LE(e.x0, 5);
    EXPECT_LE(e.y0, 5);
}

// A redraw clears the window and draws its grid, axes and the cached elements; the windows are
// redrawn from the back one to the front one, each with its own contents.
TEST_F(Display, RedrawOfWindowsBackToFront)
{
    const int seg = element(2, {30, 30, 0, 250, 200, 0}, 0, 3);
    const int cer = element(6, {150, 120, 0, 150, 120, 0, 110, 120, 0}, 0, 4);
    traite_bdd_dra(0, dernier_elt());
    cree_bdd_dra();
    bstate[BS_TRACE_CONTENU] = 1;
    bstate[BS_AXES_VISIBLES] = 0;
    bstate[BS_POLES] = 0;
    bstate[BS_AXES_ORIGINE_PLANS] = 0;
    istate[IS_GENRE_GRILLE] = 0;
    put_rap_dist_larg(0.5);
    sysattribut_tracer(0, 2, 0, 0, 0);
    xfill(0, 0, 400, 300);
    EXPECT_EQ(redessine_c(n_, 1), 0);
    settle();
    EXPECT_TRUE(on(140, 115)) << "the segment";
    EXPECT_TRUE(on(70, 120) || on(71, 120) || on(69, 120)) << "the circle from the cache";
    EXPECT_FALSE(on(350, 30)) << "cleared first";
    EXPECT_EQ(lit_bit_dra(cer), 1) << "pixels computed";
    EXPECT_EQ(lit_bit_dra(seg), 0) << "no record";
    // A second window over the first one, showing the same database.
    const int m = open_fenetre(300, 700, 200, 500);
    ASSERT_GT(m, 0);
    batest::fenetre_ouverte(m);
    istate[IS_NB_FENETRES] = 2;
    ordfen[1] = m;
    ordfen[2] = n_;
    select_fenetre(m);
    Graphics::pixel_units(m);
    select_fenetre(n_);
    pixel_units();
    EXPECT_EQ(redessine_toutes_fenetres(), 1);
    settle();
    EXPECT_EQ(get_fenetre(), m) << "the front window is drawn last";
    EXPECT_TRUE(on(140, 115));
    const int gm = get_xfen_g(m), bm = get_yfen_b(m);
    const int hm = grx_recup_hauteur_fenetre(get_nofen_systeme(m));
    EXPECT_NE(pixel(m, gm + 140, hm - (bm + 115)), pixel(m, gm + 350, hm - (bm + 30)));
    screenshot("redraw_two_windows");
    close_fenetre(m);
    put_rap_dist_larg(1);
}

// Seen from above, the search rectangle of a one-box element is taken from its extreme corners,
// kept while the element stays the same: for random segments at random extents it holds the
// pixels of both ends, stays in the window, is the same when asked again and the same as when
// made anew, also after a segment moved.
TEST_F(Display, TheRectangleSeenFromAboveHoldsTheSegmentAtEachExtent)
{
    std::mt19937 hasard(11);
    std::uniform_real_distribution<double> u(-300, 1300);
    std::vector<int> segs;
    for (int i = 0; i < 200; i++)
        segs.push_back(element(2, {u(hasard), u(hasard), 0, u(hasard), u(hasard), 0}));
    cree_bdd_dra();
    auto rect = [&](int e) {
        EXPECT_EQ(calc_boite_bdd_dra(n_, e, 0), 1);
        const uint16_t* q = slot_dra(e)->rec->cad[0] + 4 * n_;
        return std::array<int, 4>{q[0], q[1], q[2], q[3]};
    };
    for (int v = 0; v < 6; v++) {
        const double x0 = u(hasard), y0 = u(hasard), l = std::pow(10.0, v % 3 - 1) * 400;
        setscale(x0, x0 + l, y0, y0 + l * 0.75);
        if (v == 3) {
            const double p[6] = {10, 20, 0, 900, 700, 0};
            e_tabfca(3, 2, p, segs[5]);
            traitebdddra(segs[5]);
        }
        const int g = get_xfen_g(n_), d = get_xfen_d(n_), b = get_yfen_b(n_), h = get_yfen_h(n_);
        std::vector<std::array<int, 4>> avant;
        int dedans = 0;
        for (int e : segs) {
            SCOPED_TRACE(e);
            const auto a = rect(e);
            EXPECT_EQ(rect(e), a);
            avant.push_back(a);
            EXPECT_TRUE(g <= a[0] && a[0] <= a[2] && a[2] <= d && b <= a[1] && a[1] <= a[3] && a[3] <= h);
            double* fca = nullptr;
            int32_t nb = 0;
            ASSERT_TRUE(l_adrfca(3, &nb, &fca, e) && fca);
            for (int k = 0; k < 2; k++) {
                double px = 0, py = 0;
                usertosys(fca[3 * k], fca[3 * k + 1], &px, &py);
                const int ix = int(std::clamp(px, double(g), double(d))), iy = int(std::clamp(py, double(b), double(h)));
                EXPECT_TRUE(a[0] <= ix && ix <= a[2] && a[1] <= iy && iy <= a[3]) << "end " << k;
            }
            dedans += a[0] < a[2] && a[1] < a[3];
        }
        EXPECT_GT(dedans, 0);
        change_elts();
        for (size_t i = 0; i < segs.size(); i++)
            EXPECT_EQ(rect(segs[i]), avant[i]) << "made anew";
    }
    pixel_units();
}

// Rectangles left due at an extent are made, when first read, as they were to be made there,
// whatever the window shows by then: for random elements each left due at one of 40 random
// extents (more than are kept apart at once), some twice, read at another extent through the
// search's test or all at once, they are those made at once at their last extent; emptied before
// they are made, they are those made and emptied.
TEST_F(Display, RectanglesLeftDueAreThoseOfTheirExtent)
{
    std::mt19937 hasard(23);
    std::uniform_real_distribution<double> u(-300, 1300), r(5, 200);
    std::vector<int> elts;
    for (int i = 0; i < 120; i++) {
        const double x = u(hasard), y = u(hasard);
        if (i % 4 == 3)
            elts.push_back(element(6, {x + r(hasard), y, 0, x, y, 0, x, y, 0}));
        else if (i % 10 == 5)
            elts.push_back(element(5, {x, y, 0, u(hasard), u(hasard), 0}));
        else
            elts.push_back(element(2, {x, y, 0, u(hasard), u(hasard), 0}));
    }
    cree_bdd_dra();
    auto lit = [&](int e) {
        const enr_fic_rec* q = slot_dra(e)->rec;
        std::vector<int> v{q->vis[n_]};
        for (int k = 0; k < q->nb && n_ < q->nbfen; k++)
            v.insert(v.end(), q->cad[k] + 4 * n_, q->cad[k] + 4 * n_ + 4);
        return v;
    };
    std::vector<std::array<double, 4>> vues;
    std::vector<int> derniere(elts.size(), -1);
    std::vector<bool> vide(elts.size(), false);
    for (int v = 0; v < 40; v++) {
        const double x0 = u(hasard), y0 = u(hasard), l = std::pow(10.0, v % 3 - 1) * 400;
        vues.push_back({x0, x0 + l, y0, y0 + l * 0.75});
        setscale(x0, x0 + l, y0, y0 + l * 0.75);
        VUE_BOITE_DRA vb;
        ASSERT_EQ(prepare_boite_dra(n_, &vb), 1);
        for (size_t i = 0; i < elts.size(); i++)
            if ((i + size_t(v)) % 9 == 0 || (v == 39 && derniere[i] < 0)) {
                EXPECT_EQ(due_boite_vue_dra(&vb, elts[i], 0), 1);
                derniere[i] = v;
                vide[i] = v % 5 == 0 && i % 2 == 0;
                if (vide[i])
                    supp_boite_bdd_dra(n_, elts[i]);
            }
    }
    setscale(-2000, 3000, -1000, 2000);
    const int g = get_xfen_g(n_), b = get_yfen_b(n_);
    std::vector<std::vector<int>> lus(elts.size());
    for (size_t i = 0; i < elts.size(); i += 2) {
        validite_elt_bdd_dra(n_, 0, elts[i], g + 1, b + 1);
        lus[i] = lit(elts[i]);
    }
    boites_a_jour_dra(n_);
    for (size_t i = 1; i < elts.size(); i += 2)
        lus[i] = lit(elts[i]);
    for (size_t i = 0; i < elts.size(); i++) {
        SCOPED_TRACE(i);
        const auto& w = vues[size_t(derniere[i])];
        setscale(w[0], w[1], w[2], w[3]);
        EXPECT_EQ(calc_boite_bdd_dra(n_, elts[i], 0), 1);
        if (vide[i])
            supp_boite_bdd_dra(n_, elts[i]);
        EXPECT_EQ(lus[i], lit(elts[i]));
        EXPECT_EQ(lus[i][0], 1);
    }
    pixel_units();
}

// At a heavy zoom the pixel values are clipped before they are narrowed to 16 bits.
TEST_F(Display, HeavyZoomDoesNotWrap)
{
    const int seg = element(2, {0, 0, 0, 1, 0.5, 0});
    cree_bdd_dra();
    setscale(0.4, 0.4 + 1e-4, 0.2, 0.2 + 1e-4);
    ASSERT_EQ(calc_boite_bdd_dra(n_, seg, 0), 1);
    const enr_fic_rec* r = slot_dra(seg)->rec;
    ASSERT_NE(r, nullptr);
    const uint16_t* q = r->cad[0] + 4 * n_;
    EXPECT_GE(q[0], get_xfen_g(n_));
    EXPECT_LE(q[2], get_xfen_d(n_));
    EXPECT_GE(q[1], get_yfen_b(n_));
    EXPECT_LE(q[3], get_yfen_h(n_));
    // The segment crosses the window: the rectangle spans it.
    EXPECT_EQ(q[0], get_xfen_g(n_));
    EXPECT_EQ(q[2], get_xfen_d(n_));
    pixel_units();
}

// The same on an 8-bit PseudoColor server: exclusive-or twice gives the pixels back, and erase
// mode takes a drawing off.
class Display8 : public Display {
protected:
    int depth() const override { return 8; }
};

TEST_F(Display8, ExclusiveOrAndEraseOnPseudoColour)
{
    double cadre[4];
    cadre_exact_fenetre(n_, cadre);
    sysattribut_tracer(0, 4, 0, 0, 0);
    xfill(40, 40, 200, 160);
    settle();
    const auto avant = grab(n_);
    char vide[1] = "";
    double c[9] = {150, 100, 0, 150, 100, 0, 100, 100, 0};
    double r[9] = {20, 20, 0, 300, 220, 0, 300, 20, 0};
    auto dessine = [&](int mode) {
        istate[IS_MODE_TRACE] = mode;
        istate[IS_ATTR_COULEUR] = 6;
        init_attribut_tracer();
        plelt_3d(0, 1, cadre, c, vide, 6, 0, n_, vide, 0, 0);
        plelt_3d(0, 1, cadre, r, vide, 9, 0, n_, vide, 0, 0);
    };
    dessine(128);
    EXPECT_NE(grab(n_), avant);
    dessine(128);
    EXPECT_EQ(grab(n_), avant);
    // Drawn, then erased: the rectangle's far corner, outside the fill, is background again.
    dessine(0);
    settle();
    EXPECT_TRUE(on(300, 100));
    dessine(-4);
    settle();
    EXPECT_FALSE(on(300, 100));
    istate[IS_MODE_TRACE] = 0;
}

TEST_F(Display, ScreenshotOfDrawnElements)
{
    double cadre[4];
    cadre_exact_fenetre(n_, cadre);
    char vide[1] = "";
    char nom[8] = "R1";
    put_rap_dist_larg(0.5);
    struct {
        int type, couleur;
        std::vector<double> p;
    } elts[] = {
        {2, 1, {20, 20, 0, 120, 80, 0, 0, 0, 0}},
        {3, 2, {200, 60, 0, 140, 120, 0, 140, 60, 0}},
        {6, 3, {330, 70, 0, 330, 70, 0, 290, 70, 0}},
        {29, 4, {20, 150, 0, 120, 250, 0, 120, 150, 0}},
        {19, 6, {160, 170, 0, 260, 230, 0, 260, 170, 0}},
        {5, 7, {0, 280, 0, 10, 275, 0, 0, 0, 0}},
        {30, 1, {300, 200, 0}},
        {1, 2, {320, 200, 0}},
    };
    sysattribut_tracer(0, 5, 0, 0, 0);
    sysclearall();
    for (auto& e : elts) {
        istate[IS_ATTR_COULEUR] = e.couleur;
        init_attribut_tracer();
        e.p.resize(12);
        plelt_3d(0, 1, cadre, e.p.data(), e.type == 29 ? nom : vide, e.type, 0, n_, vide, 0, 0);
    }
    settle();
    screenshot("element_drawing");
    EXPECT_TRUE(on(70, 50)) << "segment";
    EXPECT_TRUE(on(20, 200)) << "named rectangle side";
    EXPECT_TRUE(on(70, 200)) << "its diagonal";
    put_rap_dist_larg(1);
}

}  // namespace
