// Grid and angular-grid snapping against independent roundings; the highlighting of the element
// under the cursor with a scripted search (the delay, the abandoned search, second elements and
// intersections, snap points), and the long cross-hair, read back as pixels.
#include "gr_sym_test.h"

#include "ba_cal.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "ge_blo.h"
#include "ba_mon.h"
#include "zvsu.h"
#include "zvacis.h"
#include "ba_trc.h"
#include "bdd.h"
#include "gr_uti.h"
#include "x11_des.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <thread>

namespace {

using gxtest::Figures;

class Snapping : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        bstate[BS_GRILLE] = 1;
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
    }
    void TearDown() override
    {
        desalloue_init();
        affecte_tolc(0, 0, 0, 0);
    }
    std::pair<double, double> snap(int mode, double x, double y)
    {
        gril(mode, &x, &y);
        return {x, y};
    }
};

TEST_F(Snapping, CartesianAndPolarTable)
{
    struct Case {
        int mode;
        double h1, h3;
        int origine;  // grid origin moved to (3, 4)
        double x, y, sx, sy;
    } cases[] = {
        {0, 10, 0, 0, 14.9, 15, 10, 20},
        {0, 10, 0, 0, -15, -14.9, -20, -10},
        {0, 10, 0, 0, 0, 4.99, 0, 0},
        {12, 10, 4, 0, 14.9, 5.9, 10, 4},
        {11, 10, 4, 0, 14.9, 5.9, 10, 10},
        {0, 10, 0, 1, 17.9, 19.0, 13, 24},
        {0, 10, 0, 1, 3, 4, 3, 4},
        {0, 0.25, 0, 0, 1.125, -1.125, 1.25, -1.25},
        {100, 10, 15, 0, 0, 0, 0, 0},
        {100, 10, 15, 0, 13, 1, 10, 0},
        {100, 10, 15, 0, 0, 26, 0, 30},
        {112, 10, 45, 0, -7, 7.5, -7.0710678118654755, 7.0710678118654755},
        {100, 10, 15, 1, 16, 4, 13, 4},
    };
    for (const auto& c : cases) {
        rstate[RS_PAS_GRILLE_1] = c.h1;
        rstate[RS_PAS_GRILLE_2] = c.h3;
        bstate[BS_DECALAGE_ORIGINE_GRILLE] = c.origine;
        rstate[RS_ORIGINE_GRILLE_X] = 3;
        rstate[RS_ORIGINE_GRILLE_Y] = 4;
        auto [x, y] = snap(c.mode, c.x, c.y);
        EXPECT_NEAR(x, c.sx, 1e-9) << c.mode << " " << c.x << " " << c.y;
        EXPECT_NEAR(y, c.sy, 1e-9) << c.mode << " " << c.x << " " << c.y;
    }
}

// Without the grid, or with a step that cannot be divided by, the point stays as it is.
TEST_F(Snapping, RefusedSteps)
{
    struct Case {
        int grille, mode;
        double h1, h3;
    } cases[] = {{0, 0, 10, 10},  {1, 0, 0, 10},          {1, 12, 10, 0},   {1, 100, 10, 0},
                 {1, 100, 0, 15}, {1, 0, std::nan(""), 1}, {1, 0, 1e-12, 1}, {1, 112, 10, -0.0}};
    // Also before the start-up has set the tolerances.
    for (double tol : {1e-8, 0.0}) {
        affecte_tolc(0.0001, tol, M_PI, 1e10);
        for (const auto& c : cases) {
            if (tol == 0 && c.h1 == 1e-12)
                continue;
            bstate[BS_GRILLE] = c.grille;
            rstate[RS_PAS_GRILLE_1] = c.h1;
            rstate[RS_PAS_GRILLE_2] = c.h3;
            auto [x, y] = snap(c.mode, 14.9, -7.3);
            EXPECT_EQ(x, 14.9) << c.mode << " " << c.h1 << " " << c.h3 << " " << tol;
            EXPECT_EQ(y, -7.3) << c.mode << " " << c.h1 << " " << c.h3 << " " << tol;
        }
    }
    affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
    bstate[BS_GRILLE] = 1;
    // Far from the origin with a fine step: no int in the way.
    rstate[RS_PAS_GRILLE_1] = 1e-3;
    auto [x, y] = snap(0, 4.2e9 + 0.0004, -3.1e8 - 0.0006);
    EXPECT_NEAR(x, 4.2e9, 1e-3);
    EXPECT_NEAR(y, -3.1e8 - 0.001, 1e-3);
}

// Random points against the nearest grid node found by search.
TEST_F(Snapping, NearestNodeOnRandomPoints)
{
    std::mt19937 rng(7133);
    std::uniform_real_distribution<double> u(-500, 500), pas(0.5, 40), pas_a(5, 90);
    for (int i = 0; i < 2000; i++) {
        double h = pas(rng), x = u(rng), y = u(rng);
        rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = h;
        auto [sx, sy] = snap(0, x, y);
        for (auto [c, s] : {std::pair{x, sx}, {y, sy}}) {
            double k = std::round(s / h);
            EXPECT_NEAR(s, k * h, 1e-9 * std::fabs(s) + 1e-12);
            EXPECT_LE(std::fabs(c - s), h / 2 + 1e-9) << i;
        }
        // Polar: a node at a whole number of steps of radius and angle, nearest in each.
        double ha = pas_a(rng);
        rstate[RS_PAS_GRILLE_2] = ha;
        auto [px, py] = snap(100, x, y);
        // The nearest radius step, and the nearest angle step counted from +x in [0, 360).
        double r = std::hypot(x, y), t = std::atan2(y, x) * 180 / M_PI;
        if (t < 0)
            t += 360;
        double rn = std::floor(r / h + 0.5) * h, tn = std::floor(t / ha + 0.5) * ha;
        EXPECT_LE(std::fabs(r - rn), h / 2 + 1e-9);
        EXPECT_LE(std::fabs(t - tn), ha / 2 + 1e-9);
        EXPECT_NEAR(px, rn * std::cos(tn * M_PI / 180), 1e-6) << i;
        EXPECT_NEAR(py, rn * std::sin(tn * M_PI / 180), 1e-6) << i;
    }
}

TEST_F(Snapping, AngularGrid)
{
    rstate[RS_PAS_GRILLE_RETICULAIRE] = 15;
    rstate[RS_ANGLE_GRILLE_RETICULAIRE] = 0;
    double in[6] = {0, 0, 2, 10, 1, 7}, out[6];
    ASSERT_EQ(grille_angulaire_reticule(1, 0, in, out), 1);
    EXPECT_NEAR(out[3], std::hypot(10, 1), 1e-9);
    EXPECT_NEAR(out[4], 0, 1e-9);
    EXPECT_EQ(out[5], 7);
    EXPECT_EQ(out[2], 2);
    // Vertical within tolC: only x1 changes, to x0.
    double v[6] = {1, 1, 0, 1 + tolC / 2, 9, 0}, w[6];
    ASSERT_EQ(grille_angulaire_reticule(1, 0, v, w), 1);
    for (int i : {0, 1, 2, 4, 5})
        EXPECT_EQ(w[i], v[i]) << i;
    EXPECT_EQ(w[3], 1);
    // A step too small: 0 and out untouched.
    rstate[RS_PAS_GRILLE_RETICULAIRE] = 0;
    double garde[6] = {9, 9, 9, 9, 9, 9};
    ASSERT_EQ(grille_angulaire_reticule(1, 0, in, garde), 0);
    for (double g : garde)
        EXPECT_EQ(g, 9);
    // Just below the grid origin the nearer step lies below it too.
    rstate[RS_PAS_GRILLE_RETICULAIRE] = 15;
    rstate[RS_ANGLE_GRILLE_RETICULAIRE] = 10 * M_PI / 180;
    double b[6] = {0, 0, 0, 10, 0, 0}, c[6];
    ASSERT_EQ(grille_angulaire_reticule(1, 0, b, c), 1);
    EXPECT_NEAR(std::atan2(c[4], c[3]) * 180 / M_PI, -5, 1e-9);
}

TEST_F(Snapping, AngularGridOnRandomSegments)
{
    std::mt19937 rng(1333);
    std::uniform_real_distribution<double> u(-100, 100), pas(1, 60), o(-1, 1);
    for (int i = 0; i < 2000; i++) {
        double s = pas(rng), org = o(rng);
        rstate[RS_PAS_GRILLE_RETICULAIRE] = s;
        rstate[RS_ANGLE_GRILLE_RETICULAIRE] = org;
        double in[6] = {u(rng), u(rng), u(rng), u(rng), u(rng), u(rng)}, out[6];
        if (std::fabs(in[3] - in[0]) < 1e-3)
            continue;
        ASSERT_EQ(grille_angulaire_reticule(1, 0, in, out), 1);
        double a = std::atan2(in[4] - in[1], in[3] - in[0]), b = std::atan2(out[4] - out[1], out[3] - out[0]);
        EXPECT_NEAR(std::hypot(out[3] - out[0], out[4] - out[1]), std::hypot(in[3] - in[0], in[4] - in[1]), 1e-9);
        // A whole number of steps from the origin, one turn either way.
        double pasr = s * M_PI / 180, ecart = 1;
        for (int tour : {-1, 0, 1}) {
            double k = (b + 2 * M_PI * tour - org) / pasr;
            ecart = std::min(ecart, std::fabs(k - std::round(k)));
        }
        EXPECT_LT(ecart, 1e-6) << i;
        double d = std::remainder(a - b, 2 * M_PI);
        EXPECT_LE(std::fabs(d), pasr / 2 + 1e-9) << i;
        EXPECT_EQ(out[5], in[5]);
    }
}

// The element test of the search answered by the Highlight fixture while one runs; otherwise the
// geometry library's own.
int (*recherche_essai)(int mask, int element, int type, int ends, double xu, double yu, double radius,
                       int* modifier) = nullptr;

}  // namespace

int elt_search(int mask, int window, int mode, int element, int type, int ends, double xu, double yu,
               double radius, int* modifier, int* spare)
{
    if (recherche_essai)
        return recherche_essai(mask, element, type, ends, xu, yu, radius, modifier);
    using Reel = int (*)(int, int, int, int, int, int, double, double, double, int*, int*);
    static const Reel reel = reinterpret_cast<Reel>(dlsym(RTLD_NEXT, "elt_search"));
    return reel ? reel(mask, window, mode, element, type, ends, xu, yu, radius, modifier, spare) : 0;
}

namespace {

// The highlighting over a real element table whose search answers come from the test.
class Highlight : public Figures {
protected:
    static constexpr int NB = 100;
    void SetUp() override
    {
        Figures::SetUp();
        if (HasFatalFailure())
            return;
        ancien_ = MAXELT_gen;
        MAXELT_gen = 256;
        ASSERT_NE(alloue_glo_elt(), 0);
        for (int n = 0; n < NB; n++)
            ASSERT_EQ(aj_bdd_elt(), n);
        courant_ = this;
        recherche_essai = &Highlight::cherche;
        init_element_mire();
        rstate[RS_ALTITUDE] = 0;
        istate[IS_MODE_TRACE] = 0;
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        affecte_cte_croix_crt(4.0 / width());
        warp(600, 500);
        // The window alone on the screen, showing this database along plane 0: the marks reach it.
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = n_;
        indfen[n_] = 0;
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        istate[IS_PLAN_ACTIF] = 0;
        bd[n_] = indice_passerelle_bdd();
        np[n_] = 0;
        const double vue[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        memcpy(ma[n_], vue, sizeof vue);
        // Open, every class, layer, level and plane shown, elements in their own colours, and an
        // off-screen copy that the element drawing fills besides the window.
        bf[n_] = gl[n_] = gi[n_] = di[n_] = cl[n_] = ax[n_] = 1;
        bp[n_] = bc[n_] = bn[n_] = 0;
        for (auto* m : {cv, fc, qk, fn})
            memset(m[n_], '1', LONG_MASQUE_STATE);
        for (auto* m : {pv, fp})
            memset(m[n_], '1', LONG_MASQUE_PLAN_STATE);
        bstate[BS_COULEURS_PROPRES] = 1;
        const int sys = get_nofen_systeme(n_);
        select_fenetre(n_);
        grx_cree_bitmap_backingstore(sys);
        grx_alloue_image(sys);
        grx_enable_backingstore(sys, 0);
    }
    // Pixels within 10 of the user point (x, y) that differ from an earlier grab.
    int ecarts(const std::vector<unsigned long>& avant, double x, double y)
    {
        const auto im = grab(n_);
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(n_), &a);
        int n = 0;
        for (int dx = -10; dx <= 10; dx++)
            for (int dy = -10; dy <= 10; dy++) {
                const size_t k = size_t(H_ - (b_ + int(y) + dy)) * a.width + size_t(g_ + int(x) + dx);
                n += im[k] != avant[k];
            }
        return n;
    }
    // The snap mark of a symbol as the kernel draws it, in exclusive-or in the picker colour.
    void marque(int symbole, double x, double y)
    {
        static void (*const formes[6])(double, double) = {xtriangle, xtrianinv, xcarre, xlosan, xhexa, xpole};
        select_fenetre(n_);
        sysattribut_tracer(2048, recup_couleur_mire(), 0, 0, 0);
        formes[symbole - 1](x, y);
    }
    void TearDown() override
    {
        recherche_essai = nullptr;
        courant_ = nullptr;
        desalloue_glo_elt();
        MAXELT_gen = ancien_;
        Figures::TearDown();
    }
    void element(int n, int type, std::vector<double> pts, int couleur = 3)
    {
        ASSERT_EQ(e_type(type, n), 1);
        ASSERT_EQ(e_tabfca(3, (int32_t)(pts.size() / 3), pts.data(), n), 1);
        ASSERT_EQ(e_color(couleur, n), 1);
        e_trait(2, n);
        e_plan(0, n);
    }
    // Shows the element as the display would, in its colour.
    void show(int n)
    {
        istate[IS_MODE_TRACE] = 0;
        pleltgeo_c(n_, n, 0, 1);
    }
    void warp(int x, int y)
    {
        XWarpPointer(peer_, 0, DefaultRootWindow(peer_), 0, 0, 0, 0, x, y);
        XSync(peer_, False);
    }
    // One cursor move as the feedback dispatcher makes it: off at the old place, on at the new.
    void move(double x, double y)
    {
        double ox = px_, oy = py_;
        flying_enculator(&ox, &oy, n_, 0);
        px_ = g_ + x;
        py_ = b_ + y;
        flying_enculator(&px_, &py_, n_, 1);
    }
    // Moves far away and comes to rest at (x, y): the second motion there searches.
    void rest(double x, double y)
    {
        move(x + 40, y + 40);
        move(x, y);
        move(x, y);
    }
    int found()
    {
        int m = 0;
        return get_element0_mire(&m);
    }
    unsigned long picker() { return (unsigned long)grx_recup_couleur(recup_couleur_mire()); }

    static int cherche(int mask, int element, int type, int, double, double, double, int* modifier)
    {
        Highlight* t = courant_;
        t->visites_.push_back(element);
        t->masques_.push_back(mask);
        EXPECT_EQ(type, l_type(element));
        if (element == t->deplace_a_) {
            t->warp(t->deplace_x_, t->deplace_y_);
        }
        auto it = t->touches_.find(element);
        if (it == t->touches_.end())
            return 0;
        *modifier = it->second;
        return 1;
    }
    static inline Highlight* courant_ = nullptr;
    std::map<int, int> touches_;  // elements under the cursor, with their modifiers
    std::vector<int> visites_, masques_;
    int deplace_a_ = -1, deplace_x_ = 0, deplace_y_ = 0;
    int ancien_ = 0;
    double px_ = 0, py_ = 0;
};

TEST_F(Highlight, SwitchingOnAndOff)
{
    init_mask_flying_enculator(0, 2, -1, 0, 20, 0);
    EXPECT_EQ(get_mask_flying_enculator(), -1);
    init_mask_flying_enculator(0, 2, 5, 0, 20, 0);
    EXPECT_EQ(get_mask_flying_enculator(), 71);
    init_mask_flying_enculator(0, 1, 8, 0, 20, 0);
    EXPECT_EQ(get_mask_flying_enculator(), 66);
    annule_mask_flying_enculator();
    EXPECT_EQ(get_mask_flying_enculator(), -1);
    // A window number without a slot in the per-window state: nothing happens.
    init_mask_flying_enculator(0, 2, 5, 0, 0, 0);
    auto avant = grab(n_);
    int fenetre = get_fenetre(), b193 = bstate[BS_ROTATION_INSTANTANEE];
    double x = 10, y = 10;
    for (int w : {-1, NB_FENETRES_STATE, 1000}) {
        EXPECT_EQ(flying_enculator(&x, &y, w, 1), 0);
        EXPECT_EQ(flying_enculator(&x, &y, w, 0), 0);
    }
    EXPECT_EQ(get_fenetre(), fenetre);
    EXPECT_EQ(bstate[BS_ROTATION_INSTANTANEE], b193);
    EXPECT_EQ(found(), MAXELT_gen);
    EXPECT_EQ(grab(n_), avant);
}

// The scan runs from the element after the start, round the table, back to the start; a start
// below 8 starts after 7. Each of two different masks makes its own round.
TEST_F(Highlight, CircularSearchOrder)
{
    struct Case {
        int debut;
        int premier;
    } cases[] = {{3, 8}, {50, 51}, {7, 8}};
    for (const auto& c : cases) {
        init_mask_flying_enculator(0, 2, 3, 0, c.debut, 0);
        visites_.clear();
        rest(100, 100);
        std::vector<int> attendu;
        int d = c.debut < 8 ? 7 : c.debut;
        for (int i = d + 1; i < NB; i++)
            attendu.push_back(i);
        for (int i = 7; i < d; i++)
            attendu.push_back(i);
        EXPECT_EQ(visites_, attendu) << c.debut;
    }
    init_mask_flying_enculator(0, 2, 5, 0, 0, 0);
    masques_.clear();
    rest(100, 100);
    ASSERT_EQ(masques_.size(), 2u * (NB - 8));
    EXPECT_EQ(masques_.front(), 71);
    EXPECT_EQ(masques_.back(), 74);
    EXPECT_EQ(found(), MAXELT_gen);
}

// Found at rest, drawn in the picker colour once it has stayed 0.3 s under the cursor, taken
// off by the next step; a fast motion finds nothing; coming back highlights at once.
TEST_F(Highlight, DelayAndExclusiveOr)
{
    element(12, 2, {100, 100, 0, 300, 100, 0});
    element(13, 2, {100, 200, 0, 300, 200, 0}, 4);
    show(12);
    show(13);
    auto avant = grab(n_);
    unsigned long propre = at(150, 100);
    touches_ = {{12, 0}};
    init_mask_flying_enculator(0, 2, 5, 0, 0, 0);
    int fenetre = get_fenetre();
    int i1 = istate[IS_MODE_TRACE], b193 = bstate[BS_ROTATION_INSTANTANEE];

    move(150, 100);  // from far away: too fast to search
    EXPECT_EQ(found(), MAXELT_gen);
    move(150, 100);
    EXPECT_EQ(found(), 12);
    EXPECT_EQ(grab(n_), avant);  // not yet: the delay runs
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    move(150, 100);
    EXPECT_EQ(found(), 12);
    EXPECT_EQ(at(150, 100), picker());
    EXPECT_EQ(at(250, 100), picker());
    EXPECT_EQ(at(150, 200), at(150, 200));
    EXPECT_NE(at(150, 200), picker());
    // The element keeps its colour and line type, the state its switches, the window stays.
    EXPECT_EQ(l_color(12), 3);
    EXPECT_EQ(l_trait(12), 2);
    EXPECT_EQ(istate[IS_MODE_TRACE], i1);
    EXPECT_EQ(bstate[BS_ROTATION_INSTANTANEE], b193);
    EXPECT_EQ(get_fenetre(), fenetre);

    // Moving on fast: the highlight goes, nothing is found.
    move(155, 100);
    EXPECT_EQ(found(), MAXELT_gen);
    EXPECT_EQ(grab(n_), avant);
    EXPECT_EQ(at(150, 100), propre);
    // Back at rest on the same element: at once.
    move(155, 100);
    EXPECT_EQ(found(), 12);
    EXPECT_EQ(at(150, 100), picker());
    // Another element under the cursor: its own delay.
    touches_ = {{13, 0}};
    move(155, 100);
    EXPECT_EQ(found(), 13);
    EXPECT_EQ(grab(n_), avant);
    annule_mask_flying_enculator();
}

// The pointer checked every 20 elements: a move of more than 20 pixels gives the search up.
TEST_F(Highlight, SearchAbandonedPastTheMotionLimit)
{
    touches_ = {{90, 0}};
    init_mask_flying_enculator(0, 2, 5, 0, 0, 0);
    struct Case {
        int ecart;  // pixels the pointer moves while element 30 is visited
        int dernier;
        int trouve;
    } cases[] = {{50, 40, MAXELT_gen}, {15, 90, 90}, {0, 90, 90}, {-21, 40, MAXELT_gen}};
    for (const auto& c : cases) {
        warp(600, 500);
        move(100, 100);
        move(100, 100);
        visites_.clear();
        masques_.clear();
        deplace_a_ = 30;
        deplace_x_ = 600 + c.ecart;
        deplace_y_ = 500;
        move(100, 100);
        deplace_a_ = -1;
        ASSERT_FALSE(visites_.empty());
        EXPECT_EQ(visites_.back(), c.dernier) << c.ecart;
        EXPECT_EQ(found(), c.trouve) << c.ecart;
        // Given up at once: the second mask is not tried.
        for (int m : masques_)
            EXPECT_EQ(m, 71) << c.ecart;
    }
    // Retried at the next slow motion.
    visites_.clear();
    move(100, 100);
    EXPECT_EQ(found(), 90);
}

// Second elements: an intersection of two lines, a point that replaces a line, a point found
// after two lines by a mask that takes points, and the snap points of ends, middles and centres.
TEST_F(Highlight, SnapPoints)
{
    element(12, 2, {100, 100, 0, 300, 100, 0});
    element(13, 2, {150, 50, 0, 250, 250, 0}, 4);
    element(14, 1, {150, 100, 0});
    element(15, 3, {240, 150, 0, 160, 150, 0, 200, 150, 0});  // start, end, centre
    element(16, 1, {60, 60, 5.25});
    struct Case {
        const char* nom;
        int code, kind, mask, ends, second;
        std::map<int, int> touches;
        int milieu_centre;
        int trouve, symbole;
        double x, y;
    } cases[] = {
        {"intersection", 0, 2, 5, 0, 1, {{12, 0}, {13, 0}}, 0, 12, 4, 175, 100},
        {"no second", 0, 2, 5, 0, 0, {{12, 0}, {13, 0}}, 0, 12, 0, 0, 0},
        {"point as second", 0, 2, 5, 0, 1, {{12, 0}, {14, 0}}, 0, 14, 1, 150, 100},
        {"point after two lines", 0, 2, 1, 1, 1, {{12, 0}, {13, 0}, {14, 0}}, 0, 14, 1, 150, 100},
        // Every mask of the second pick takes the point-like types: the point after the two lines.
        {"lines, then a point the masks take", 0, 2, 5, 1, 1, {{12, 0}, {13, 0}, {14, 0}}, 0, 14, 1, 150, 100},
        {"second end", 0, 2, 5, 1, 0, {{12, 2}}, 0, 12, 2, 300, 100},
        {"middle", 0, 2, 5, 1, 0, {{12, 3}}, 0, 12, 3, 200, 100},
        {"middle key", 0, 1, 8, 0, 1, {{12, 0}, {13, 0}}, 1080, 12, 3, 200, 100},
        {"centre key", 0, 1, 8, 0, 0, {{15, 0}}, 1040, 15, 4, 200, 150},
        {"centre of the function", 203, 2, 5, 0, 0, {{15, 0}}, 0, 15, 4, 200, 150},
        {"function without centre", 203, 2, 5, 0, 0, {{12, 0}}, 0, MAXELT_gen, 0, 0, 0},
        {"line refused", 232, 2, 5, 0, 0, {{12, 0}}, 0, MAXELT_gen, 0, 0, 0},
        {"cursor only", 210, 2, 5, 0, 0, {{12, 0}}, 0, 12, 0, 0, 0},
    };
    for (const auto& c : cases) {
        touches_ = c.touches;
        // Control held asks for the middle, Shift for the centre.
        const KeySym tenue = c.milieu_centre == 1080 ? XK_Control_L : c.milieu_centre == 1040 ? XK_Shift_L : 0;
        if (tenue) {
            XTestFakeKeyEvent(peer_, XKeysymToKeycode(peer_, tenue), True, CurrentTime);
            XSync(peer_, False);
        }
        init_element_mire();
        init_mask_flying_enculator(c.code, c.kind, c.mask, c.ends, 0, c.second);
        const auto avant = grab(n_);
        rest(130, 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(320));
        move(130, 100);
        EXPECT_EQ(found(), c.trouve) << c.nom;
        // The expected mark drawn once more in exclusive-or takes the mark off: fewer pixels
        // around the point differ from the window before; once the highlight is taken off, what
        // is left is that mark alone, and drawing it again gives the window back.
        if (c.symbole) {
            const int avec = ecarts(avant, c.x, c.y);
            marque(c.symbole, c.x, c.y);
            EXPECT_LT(ecarts(avant, c.x, c.y), avec) << c.nom << ": the mark of symbol " << c.symbole;
        }
        move(500, 500);
        if (c.symbole) {
            EXPECT_NE(grab(n_), avant) << c.nom;
            marque(c.symbole, c.x, c.y);
        }
        EXPECT_EQ(grab(n_), avant) << c.nom << ": the mark of symbol " << c.symbole << " at " << c.x << " " << c.y;
        if (tenue) {
            XTestFakeKeyEvent(peer_, XKeysymToKeycode(peer_, tenue), False, CurrentTime);
            XSync(peer_, False);
        }
        annule_mask_flying_enculator();
    }
}

// Both elements of an intersection are drawn in the picker colour with the mark, and all of it
// goes again; a snap point off the working altitude is labelled with its height instead.
TEST_F(Highlight, IntersectionDrawnAndTakenOff)
{
    element(12, 2, {100, 100, 0, 300, 100, 0});
    element(13, 2, {150, 50, 0, 250, 250, 0}, 4);
    element(16, 1, {60, 60, 5.25});
    show(12);
    show(13);
    auto avant = grab(n_);
    touches_ = {{12, 0}, {13, 0}};
    init_mask_flying_enculator(0, 2, 5, 0, 0, 1);
    rest(176, 101);
    std::this_thread::sleep_for(std::chrono::milliseconds(320));
    move(176, 101);
    EXPECT_EQ(at(120, 100), picker());
    EXPECT_EQ(at(225, 200), picker());
    EXPECT_NE(grab(n_), avant);
    move(500, 500);
    EXPECT_EQ(grab(n_), avant);
    EXPECT_EQ(l_color(13), 4);

    touches_ = {{16, 0}};
    rstate[RS_HAUTEUR_ETIQUETTE] = 12;  // the label size
    rstate[RS_RAPPORT_ETIQUETTE] = 1;
    init_mask_flying_enculator(0, 2, 5, 1, 0, 0);
    rest(60, 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(320));
    move(60, 60);
    // The label "5.25" at the point, and no mark: the text drawn once more in exclusive-or is
    // what is left once the highlight is taken off.
    char texte[8] = "5.25";
    select_fenetre(n_);
    sysattribut_tracer(2048, recup_couleur_mire(), 0, 0, 0);
    plch(60, 60, rstate[RS_HAUTEUR_ETIQUETTE], rstate[RS_HAUTEUR_ETIQUETTE] * rstate[RS_RAPPORT_ETIQUETTE], texte);
    move(500, 500);
    EXPECT_NE(grab(n_), avant);
    sysattribut_tracer(2048, recup_couleur_mire(), 0, 0, 0);
    plch(60, 60, rstate[RS_HAUTEUR_ETIQUETTE], rstate[RS_HAUTEUR_ETIQUETTE] * rstate[RS_RAPPORT_ETIQUETTE], texte);
    EXPECT_EQ(grab(n_), avant);
}

// A solid is shown by the frame of its box in the picker colour, drawn in exclusive-or and taken
// off again; the element itself is left as it was.
TEST_F(Highlight, SolidShownByItsBox)
{
    // A flat box: seen from above, the top and bottom faces of a box with a height would be drawn
    // on each other in exclusive-or.
    element(20, 152, {120, 80, 0, 260, 200, 0});
    auto avant = grab(n_);
    touches_ = {{20, 0}};
    init_mask_flying_enculator(0, 2, 5, 0, 0, 0);
    rest(150, 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(320));
    move(150, 100);
    EXPECT_EQ(found(), 20);
    for (auto [x, y] : {std::pair{120, 150}, {260, 150}, {200, 80}, {200, 200}})
        EXPECT_TRUE(on(x, y)) << x << " " << y;
    EXPECT_FALSE(on(200, 150));
    EXPECT_EQ(istate[IS_MODE_TRACE], 0);
    move(500, 500);
    EXPECT_EQ(grab(n_), avant);
    EXPECT_EQ(l_color(20), 3);
    EXPECT_EQ(l_trait(20), 2);
}

TEST_F(Highlight, CrossHair)
{
    auto avant = grab(n_);
    double x = g_ + 150, y = b_ + 120;
    bstate[BS_GRILLE_RETICULAIRE] = 0;
    EXPECT_EQ(mire_longue(&x, &y, n_), 1);
    for (auto [a, b] : {std::pair{2, 120}, {width() - 2, 120}, {150, 20}, {150, 250}})
        EXPECT_EQ(at(a, b), picker()) << a << " " << b;
    EXPECT_FALSE(on(20, 20));
    EXPECT_EQ(mire_longue(&x, &y, n_), 1);
    EXPECT_EQ(grab(n_), avant);
    // Along the angular grid's directions while the grid is off.
    bstate[BS_GRILLE_RETICULAIRE] = 1;
    bstate[BS_GRILLE] = 0;
    rstate[RS_ANGLE_GRILLE_RETICULAIRE] = M_PI / 6;
    mire_longue(&x, &y, n_);
    auto s = lit();
    int xa = 150 + (int)std::lround(100 * std::cos(M_PI / 6)), ya = 120 + (int)std::lround(100 * std::sin(M_PI / 6));
    EXPECT_TRUE(s.count({xa, ya}) || s.count({xa, ya + 1}) || s.count({xa, ya - 1}));
    EXPECT_FALSE(s.count({250, 120}));
    mire_longue(&x, &y, n_);
    EXPECT_EQ(grab(n_), avant);
    // No projection: nothing drawn, the window selected before stays selected.
    int autre = open_fenetre(600, 800, 100, 300);
    ASSERT_GT(autre, 0);
    select_fenetre_gfx(autre);
    const int plan = istate[IS_PLAN_ACTIF];
    istate[IS_PLAN_ACTIF] = -1;  // no plane to project into
    EXPECT_EQ(mire_longue(&x, &y, n_), 0);
    EXPECT_EQ(get_fenetre(), autre);
    EXPECT_EQ(mire_longue(&x, &y, 0), 0);
    istate[IS_PLAN_ACTIF] = plan;
    // Without a machining module the tool outline draws nothing.
    EXPECT_EQ(mire_outil(&x, &y, n_), 1);
    EXPECT_EQ(get_fenetre(), autre);
    EXPECT_EQ(grab(n_), avant);
}

}  // namespace
