// The pick test of one element against brute-force distances on random elements, through the
// pixel pre-selection of the search boxes; its end and position answers; the framing against
// the extremes of sampled geometry; the zoom memory; the marks and labels in the window walk.
#include "ba_dra_test.h"
#include "ba_drai.h"
#include "ge_boi.h"
#include "ge_rbc.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "io_dev.h"
#include "x11_ini.h"

#include <algorithm>
#include <random>

namespace {

using batest::Display;

double dist_seg(double x, double y, const double* a, const double* b)
{
    const double dx = b[0] - a[0], dy = b[1] - a[1], l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((x - a[0]) * dx + (y - a[1]) * dy) / l2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(x - a[0] - t * dx, y - a[1] - t * dy);
}

// The chords of an arc as the pick test cuts it, for an independent distance.
std::vector<double> cordes(const double* p, double t)
{
    const double cx = p[6], cy = p[7], r = std::hypot(p[0] - cx, p[1] - cy);
    const double a0 = std::atan2(p[1] - cy, p[0] - cx);
    double a1 = std::atan2(p[4] - cy, p[3] - cx), sweep = a1 - a0;
    while (sweep <= 1e-9)
        sweep += 2 * M_PI;
    const double c = 1 - t / r, pas = 2 * std::atan(std::sqrt((1 - c) / (1 + c)));
    int n = int(sweep / pas);
    if (n == 0)
        n = 1;
    std::vector<double> q;
    for (int i = 0; i <= n; i++) {
        q.push_back(cx + r * std::cos(a0 + sweep * i / n));
        q.push_back(cy + r * std::sin(a0 + sweep * i / n));
    }
    return q;
}

// Pre-selection and exact test never miss what a brute-force distance to the element's
// polylines finds, and never take what lies clearly beyond the pick distance.
TEST_F(Display, PickNeverMissesWhatTheDistanceFinds)
{
    std::mt19937 g(17);
    std::uniform_real_distribution<double> x(20, 380), y(20, 280), r(10, 100), a(0, 2 * M_PI);
    put_rap_dist_larg(1);
    put_rap_search(4);
    std::vector<int> elts;
    std::vector<std::vector<double>> geo;
    for (int k = 0; k < 40; k++) {
        std::vector<double> p;
        int t;
        if (k % 2 == 0) {
            t = 2;
            p = {x(g), y(g), 0, x(g), y(g), 0, 0, 0, 0};
        } else {
            t = 3;
            const double cx = x(g), cy = y(g), rr = r(g), a0 = a(g), a1 = a(g);
            p = {cx + rr * std::cos(a0), cy + rr * std::sin(a0), 0, cx + rr * std::cos(a1), cy + rr * std::sin(a1), 0,
                 cx, cy, 0};
        }
        elts.push_back(element(t, p));
        geo.push_back(p);
    }
    cree_bdd_dra();
    traite_bdd_dra(0, dernier_elt());
    for (int e : elts)
        ASSERT_EQ(calc_boite_bdd_dra(n_, e, 0), 1);
    const double dmini = get_rap_search() / get_xutsys(n_);
    int trouves = 0, verifies = 0;
    for (int essai = 0; essai < 400; essai++) {
        const double cx = x(g), cy = y(g);
        for (size_t k = 0; k < elts.size(); k++) {
            const double* p = geo[k].data();
            double d;
            if (k % 2 == 0) {
                d = dist_seg(cx, cy, p, p + 3);
            } else {
                const auto q = cordes(p, get_rap_dist_larg());
                d = 1e9;
                for (size_t i = 0; i + 3 < q.size(); i += 2) {
                    const double A[2] = {q[i], q[i + 1]}, B[2] = {q[i + 2], q[i + 3]};
                    d = std::min(d, dist_seg(cx, cy, A, B));
                }
            }
            double px = 0, py = 0;
            usertosys(cx, cy, &px, &py);
            const int pre = validite_elt_bdd_dra(n_, 0, elts[k], int(px), int(py));
            int extre = 0, sortie = 0;
            const int hit = pre && recherche_3d(n_, 0, 0, 0, 0, elts[k], k % 2 ? 3 : 2, 0, 0, cx, cy, dmini, &extre,
                                                &sortie);
            if (d < dmini - 0.05) {
                EXPECT_EQ(pre, 1) << "pre-selection of " << k << " at " << cx << " " << cy;
                EXPECT_EQ(hit, 1) << "element " << k << " at " << cx << " " << cy << " d " << d;
                trouves++;
            } else if (d > dmini + 0.05) {
                EXPECT_EQ(hit, 0) << "element " << k << " d " << d;
            }
            verifies++;
        }
    }
    EXPECT_GT(trouves, 20);
    // Never drawn in window 2: not pickable there; window 0 never.
    const int e = elts[0];
    double px = 0, py = 0;
    usertosys(geo[0][0], geo[0][1], &px, &py);
    batest::fenetre_ouverte(2);
    batest::fenetre_ouverte(n_);
    bd[2] = bd[n_];
    EXPECT_EQ(validite_elt_bdd_dra(2, 0, e, int(px), int(py)), 0);
    EXPECT_EQ(validite_elt_bdd_dra(0, 0, e, int(px), int(py)), 0);
    EXPECT_EQ(validite_elt_bdd_dra(n_, 0, e, int(px), int(py)), 1);
    EXPECT_EQ(validite_elt_bdd_dra(n_, 8, e, int(px), int(py)), 0) << "refused by the mask";
    // With the boxes off, the filters alone decide.
    supp_bdd_dra();
    EXPECT_EQ(validite_elt_bdd_dra(n_, 0, e, 1, 1), 1);
    EXPECT_EQ(validite_elt_bdd_dra(2, 0, e, 1, 1), 1);
    EXPECT_EQ(slot_dra(e)->rec, nullptr);
}

// An infinite line picked far from its stored points is found: its boxes cross the window.
TEST_F(Display, InfiniteLineFoundAcrossTheWindow)
{
    const int l = element(5, {100, 100, 0, 110, 105, 0});
    cree_bdd_dra();
    ASSERT_EQ(calc_boite_bdd_dra(n_, l, 0), 1);
    const double X = 360, Y = 100 + 0.5 * (X - 100);
    double px = 0, py = 0;
    usertosys(X, Y, &px, &py);
    EXPECT_EQ(validite_elt_bdd_dra(n_, 0, l, int(px), int(py)), 1);
    int extre = 9, sortie = 0;
    EXPECT_EQ(recherche_3d(n_, 0, 0, 0, 0, l, 5, 0, 0, X, Y, 3, &extre, &sortie), 1);
    EXPECT_EQ(extre, 0);
    usertosys(X, Y + 40, &px, &py);
    EXPECT_EQ(validite_elt_bdd_dra(n_, 0, l, int(px), int(py)), 0);
}

TEST_F(Display, PickAnswersEndsAndPositions)
{
    const int s = element(2, {0, 0, 0, 100, 0, 0});
    const int z = element(2, {50, 50, 0, 50, 50, 0});
    const int p = element(1, {10, 10, 0});
    const int t = element(8, {20, 0, 0, 0, 0, 0, 10, 10, 0});
    const int q = element(3, {120, 100, 0, 100, 120, 0, 100, 100, 0});
    struct {
        int elt, type, triext;
        double x, y, dmini;
        int hit, extre;
    } cas[] = {
        {s, 2, 0, 50, 1, 2, 1, 5000},  {s, 2, 0, 25, 1, 2, 1, 2500},  {s, 2, 1, 99, 1, 2, 1, 2},
        {s, 2, 1, 2, 1, 2, 1, 1},      {s, 2, 1, 50, 1, 2, 1, 5000},  {s, 2, 2, 70, 1, 2, 1, 2},
        {s, 2, 2, 30, 1, 2, 1, 1},     {s, 2, 0, 50, 2, 2, 0, 0},     {s, 2, 0, 50, 3, 2, 0, 0},
        {z, 2, 0, 50, 50, 2, 1, 0},    {z, 2, 0, 50, 50.5, 2, 1, 5000},  {p, 1, 0, 12, 10, 2, 0, 0},    {p, 1, 0, 11.9, 10, 2, 1, 1},
        {t, 8, 0, 10, 10.5, 1, 1, 1},  {t, 8, 0, 20, 0, 1, 0, 0},     {q, 3, 0, 100 + 20 * M_SQRT1_2, 100 + 20 * M_SQRT1_2, 1, 1, 5000},
        {q, 3, 1, 120, 100.5, 1, 1, 1}, {q, 3, 2, 100.5, 119.5, 1, 1, 2}, {q, 3, 0, 80, 100, 1, 0, 0},
    };
    put_rap_dist_larg(0.5);
    for (const auto& c : cas) {
        int extre = -1, sortie = 0;
        EXPECT_EQ(recherche_3d(n_, 0, 0, 0, 0, c.elt, c.type, 0, c.triext, c.x, c.y, c.dmini, &extre, &sortie), c.hit)
            << c.elt << " at " << c.x << " " << c.y;
        EXPECT_EQ(extre, c.extre) << c.elt << " at " << c.x << " " << c.y << " triext " << c.triext;
    }
    // An arc 3 pixels in radius with a chord setting of 3: never picked.
    put_rap_dist_larg(3);
    const int petit = element(3, {103, 100, 0, 100, 103, 0, 100, 100, 0});
    int extre = 0, sortie = 0;
    EXPECT_EQ(recherche_3d(n_, 0, 0, 0, 0, petit, 3, 0, 0, 102.1, 102.1, 2, &extre, &sortie), 0);
    put_rap_dist_larg(1);
}

TEST_F(Display, FramingAgainstSampledGeometry)
{
    // Only the database's own elements: nothing to frame.
    double b[6];
    EXPECT_EQ(cadrage_complet_3d(b, n_, 0), 0);
    const int p = element(1, {5, 5, 0});
    (void)p;
    ASSERT_EQ(cadrage_complet_3d(b, n_, 0), 1);
    EXPECT_DOUBLE_EQ(b[0], -5);
    EXPECT_DOUBLE_EQ(b[3], 15);
    EXPECT_DOUBLE_EQ(b[1], -5);
    EXPECT_DOUBLE_EQ(b[4], 15);
    EXPECT_DOUBLE_EQ(b[2], 0 - 10);
    EXPECT_DOUBLE_EQ(b[5], 0 + 10);
    double x0, y0, x1, y1;
    ASSERT_EQ(cadrage_automatique(&x0, &y0, &x1, &y1, n_, 0), 1);
    EXPECT_DOUBLE_EQ(x0, -7);
    EXPECT_DOUBLE_EQ(x1, 17);
    EXPECT_DOUBLE_EQ(y0, -7);
    EXPECT_DOUBLE_EQ(y1, 17);
    // Random points, segments, circles and arcs: the box is the extremes of their samples.
    std::mt19937 g(4);
    std::uniform_real_distribution<double> u(-300, 300), r(1, 80), a(0, 2 * M_PI);
    double lo[2] = {5, 5}, hi[2] = {5, 5};
    auto prend = [&](double x, double y) {
        lo[0] = std::min(lo[0], x);
        lo[1] = std::min(lo[1], y);
        hi[0] = std::max(hi[0], x);
        hi[1] = std::max(hi[1], y);
    };
    for (int k = 0; k < 30; k++) {
        switch (k % 4) {
        case 0: {
            const double x = u(g), y = u(g);
            element(1, {x, y, 0});
            prend(x, y);
            break;
        }
        case 1: {
            const double p0[2] = {u(g), u(g)}, p1[2] = {u(g), u(g)};
            element(2, {p0[0], p0[1], 0, p1[0], p1[1], 0});
            prend(p0[0], p0[1]);
            prend(p1[0], p1[1]);
            break;
        }
        default: {
            const double cx = u(g), cy = u(g), rr = r(g), a0 = a(g), a1 = a(g);
            const bool arc = k % 4 == 3;
            element(arc ? 3 : 6, {cx + rr * std::cos(a0), cy + rr * std::sin(a0), 0, cx + rr * std::cos(arc ? a1 : a0),
                                  cy + rr * std::sin(arc ? a1 : a0), 0, cx, cy, 0});
            double sweep = arc ? a1 - a0 : 2 * M_PI;
            while (sweep <= 0)
                sweep += 2 * M_PI;
            for (int i = 0; i <= 20000; i++)
                prend(cx + rr * std::cos(a0 + sweep * i / 20000), cy + rr * std::sin(a0 + sweep * i / 20000));
        }
        }
    }
    ASSERT_EQ(cadrage_complet_3d(b, n_, 0), 1);
    EXPECT_NEAR(b[0], lo[0], 1e-3);
    EXPECT_NEAR(b[1], lo[1], 1e-3);
    EXPECT_NEAR(b[3], hi[0], 1e-3);
    EXPECT_NEAR(b[4], hi[1], 1e-3);
    // Elements of a plane the window does not show are left out; with the window's plane
    // switch set the element filter shows no plane at all.
    pv[n_][3] = '0';
    const int autre = element(1, {1000, 1000, 0}, 3);
    (void)autre;
    ASSERT_EQ(cadrage_complet_3d(b, n_, 0), 1);
    EXPECT_LT(b[3], 1000);
    pv[n_][3] = '1';
    bp[n_] = 1;
    EXPECT_EQ(cadrage_complet_3d(b, n_, 0), 0);
    bp[n_] = 0;
    bf[n_] = 0;
    EXPECT_EQ(cadrage_c(&x0, &y0, &x1, &y1, n_), 0);
    bf[n_] = 1;
}

TEST(Windows, AgreementOfTheOpenWindows)
{
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    istate[IS_NB_FENETRES] = 0;
    EXPECT_EQ(traite_fen(), 0);
    istate[IS_NB_FENETRES] = 3;
    ordfen[1] = 4;
    ordfen[2] = 2;
    ordfen[3] = 7;
    for (int w : {4, 2, 7}) {
        nc[w] = 3;
        np[w] = 1;
    }
    EXPECT_EQ(traite_fen(), 4);
    nc[7] = 5;
    EXPECT_EQ(traite_fen(), 0);
    desalloue_init();
    desalloue_allocC();
}

TEST(ZoomMemory, EntriesKeptInOrder)
{
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    const int w = 3;
    // Entry k holds x min k, x max 10 + k, y min 20 + k, y max 30 + k.
    auto remplit = [&](int n, int c) {
        memozi[w][0] = n;
        memozi[w][1] = c;
        for (int k = 0; k < 6; k++) {
            memozr[w][k] = k;
            memozr[w][6 + k] = 10 + k;
            memozr[w][12 + k] = 20 + k;
            memozr[w][18 + k] = 30 + k;
        }
    };
    put_xut_min(w, 100);
    put_xut_max(w, 110);
    put_yut_min(w, 120);
    put_yut_max(w, 130);
    auto xmins = [&](int n) { return std::vector<double>(memozr[w], memozr[w] + n); };
    struct {
        int n, c;
        int n2, c2;
        std::vector<double> xmin;
    } cas[] = {
        {1, 0, 2, 1, {0, 100}},
        {6, 5, 6, 5, {1, 2, 3, 4, 5, 100}},
        {4, 1, 5, 4, {0, 3, 2, 1, 100}},
        {3, 0, 4, 3, {2, 1, 0, 100}},
    };
    for (const auto& c : cas) {
        remplit(c.n, c.c);
        EXPECT_EQ(memozoom(w), 0);
        EXPECT_EQ(memozi[w][0], c.n2);
        EXPECT_EQ(memozi[w][1], c.c2);
        EXPECT_EQ(xmins(c.n2), c.xmin);
        const int p = memozi[w][1];
        EXPECT_EQ(memozr[w][6 + p], 110);
        EXPECT_EQ(memozr[w][12 + p], 120);
        EXPECT_EQ(memozr[w][18 + p], 130);
        if (c.n2 > 1) {
            EXPECT_EQ(memozr[w][6 + 0], 10 + c.xmin[0]) << "groups moved together";
        }
    }
    desalloue_init();
    desalloue_allocC();
}

TEST(Labels, QuadrantsAndBoxPolylines)
{
    affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
    struct {
        double dx, dy;
        int q;
    } cas[] = {{0, 1, 2}, {-1, 0, 3}, {0, -1, 4}, {1, -0.001, 1}, {1, 0, 1}, {1, 1, 2}, {-1, -1, 4}};
    for (const auto& c : cas)
        EXPECT_EQ(calcul_cadran_label(0, 0, c.dx, c.dy), c.q) << c.dx << " " << c.dy;
    double pts[54];
    int n[6], nb = 0;
    double plat[6] = {0, 0, 1, 4, 3, 1};
    EXPECT_EQ(determine_segment_boite(plat, pts, n, &nb), 5);
    EXPECT_EQ(nb, 1);
    EXPECT_EQ(n[0], 5);
    EXPECT_EQ(pts[0], pts[12]);
    EXPECT_EQ(pts[1], pts[13]);
    double boite[6] = {0, 0, 0, 4, 3, 2};
    EXPECT_EQ(determine_segment_boite(boite, pts, n, &nb), 18);
    EXPECT_EQ(nb, 6);
    EXPECT_EQ(std::vector<int>(n, n + 6), (std::vector<int>{5, 5, 2, 2, 2, 2}));
}

// Marks go to every window that shows them, back to front, skipping the dependent ones; the
// window given is selected again; a mark of symbol 13 goes to its window only.
TEST_F(Display, MarksInTheWindowsThatShowThem)
{
    const int m = open_fenetre(520, 800, 100, 300);
    ASSERT_GT(m, 0);
    settle();
    batest::fenetre_ouverte(m);
    Graphics::pixel_units(m);
    istate[IS_NB_FENETRES] = 2;
    ordfen[1] = n_;
    ordfen[2] = m;
    select_fenetre(n_);
    pixel_units();
    auto marque = [&](int w) {
        const int g = get_xfen_g(w), b = get_yfen_b(w), h = grx_recup_hauteur_fenetre(get_nofen_systeme(w));
        const auto im = grab(w);
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(w), &a);
        int vus = 0;
        for (int dx = -8; dx <= 8; dx++)
            for (int dy = -8; dy <= 8; dy++) {
                const int c = g + 60 + dx, r = h - (b + 50 + dy);
                vus += im[size_t(r) * a.width + c] != im[0];
            }
        return vus;
    };
    auto efface = [&] {
        for (int w : {n_, m}) {
            select_fenetre(w);
            sysattribut_tracer(0, 5, 0, 0, 0);
            sysclearall();
        }
        settle();
    };
    double p[3] = {60, 50, 0};
    efface();
    select_fenetre(m);
    sysattribut_tracer(0, 3, 0, 0, 0);
    xcarre(60, 50);
    ASSERT_GT(marque(m), 0) << "a marker drawn straight in the second window";
    efface();
    sysattribut_tracer(0, 3, 0, 0, 0);
    EXPECT_EQ(plinter_3d(3, 0, 0, p), 0);
    EXPECT_GT(marque(n_), 0);
    EXPECT_GT(marque(m), 0);
    efface();
    indfen[m] = 1;
    sysattribut_tracer(0, 3, 0, 0, 0);
    plinter_3d(3, n_, 0, p);
    EXPECT_GT(marque(n_), 0);
    EXPECT_EQ(marque(m), 0) << "a dependent window takes only marks aimed at it";
    EXPECT_EQ(get_fenetre(), n_);
    efface();
    sysattribut_tracer(0, 3, 0, 0, 0);
    plinter_3d(13, m, 0, p);
    EXPECT_GT(marque(m), 0);
    EXPECT_EQ(marque(n_), 0);
    indfen[m] = 0;
    // A flat box: its outline in both windows, drawn once even in exclusive-or.
    efface();
    double boite[6] = {52, 42, 0, 68, 58, 0};
    sysattribut_tracer(2048, recup_couleur_mire(), 0, 0, 0);
    EXPECT_EQ(plcadre_englobant(0, 0, boite), 0);
    EXPECT_GT(marque(n_), 0);
    EXPECT_GT(marque(m), 0);
    // plelement aimed at window 0 draws in both; in single-window mode nowhere but the target.
    efface();
    char vide[1] = "";
    double s[9] = {40, 50, 0, 80, 50, 0, 0, 0, 0};
    sysattribut_tracer(0, 3, 0, 0, 0);
    plelement(2, 0, 0, s, vide);
    EXPECT_GT(marque(n_), 0);
    EXPECT_GT(marque(m), 0);
    efface();
    istate[IS_MODE_FENETRE_UNIQUE] = 1;
    sysattribut_tracer(0, 3, 0, 0, 0);
    plelement(2, 0, 0, s, vide);
    EXPECT_EQ(marque(n_), 0);
    EXPECT_EQ(marque(m), 0);
    sysattribut_tracer(0, 3, 0, 0, 0);
    plelement(2, m, 0, s, vide);
    EXPECT_GT(marque(m), 0);
    EXPECT_EQ(marque(n_), 0);
    EXPECT_EQ(get_fenetre(), m);
    istate[IS_MODE_FENETRE_UNIQUE] = 0;
    // A window of another database gets nothing.
    efface();
    bd[m] = 7;
    sysattribut_tracer(0, 3, 0, 0, 0);
    plelement(2, 0, 0, s, vide);
    EXPECT_GT(marque(n_), 0);
    EXPECT_EQ(marque(m), 0);
    close_fenetre(m);
}

// Within a run of refreshes the pick boxes are taken at its end, from the geometry then, in the
// order the elements were refreshed: the answers are those of the same elements noted one by one
// outside a run (an element refreshed twice, one forgotten in the run, a pick in the middle of it
// that finds what the run refreshed so far), and an element moved after its refresh is found
// where it lies at the run's end, not where it lay.
TEST_F(Display, ARunOfRefreshesTakesTheBoxesOfTheGeometryAtItsEnd)
{
    put_rap_search(4);
    const double dmini = get_rap_search() / get_xutsys(n_);
    std::vector<int> e;
    for (int k = 0; k < 30; k++)
        e.push_back(element(k % 3 ? 2 : 1, {10.0 + 12 * k, 20, 0, 14.0 + 12 * k, 30, 0}));
    e.push_back(element(3, {150, 150, 0, 150, 150, 0, 130, 150, 0}));
    auto candidats = [&](double x, double y) {
        const int* c = nullptr;
        int nc = 0;
        EXPECT_EQ(candidats_pick_dra(n_, 1, x, y, dmini, &c, &nc), 1);
        return std::vector<int>(c, c + nc);
    };
    std::vector<std::pair<double, double>> curseurs;
    std::mt19937 g(23);
    std::uniform_real_distribution<double> x(0, 400), y(0, 300);
    for (int k = 0; k < 40; k++)
        curseurs.emplace_back(x(g), y(g));
    for (int k = 0; k < 30; k++)
        curseurs.emplace_back(10.0 + 12 * k, 20);
    // The run, then the same notes one by one outside a run into an index made again.
    auto refreshes = [&](bool lot, std::vector<int>* milieu) {
        libere_pick_dra();
        if (lot)
            debut_lot_pick_dra(dernier_elt());
        for (size_t k = 0; k < 12; k++)
            note_pick_dra(e[k]);
        *milieu = candidats(22, 25);
        for (size_t k = 12; k < e.size(); k++)
            note_pick_dra(e[k]);
        note_pick_dra(e[5]);
        oublie_pick_dra(e[8]);
        note_pick_dra(e[4]);
        if (lot)
            fin_lot_pick_dra();
        std::vector<std::vector<int>> r;
        for (const auto& [px, py] : curseurs)
            r.push_back(candidats(px, py));
        return r;
    };
    std::vector<int> milieu_lot, milieu_seul;
    const auto lot = refreshes(true, &milieu_lot), seul = refreshes(false, &milieu_seul);
    EXPECT_EQ(milieu_lot, milieu_seul);
    EXPECT_TRUE(std::binary_search(milieu_lot.begin(), milieu_lot.end(), e[1]));
    size_t non_vides = 0;
    for (size_t k = 0; k < curseurs.size(); k++) {
        EXPECT_EQ(lot[k], seul[k]) << "pick " << k << " at " << curseurs[k].first << ", " << curseurs[k].second;
        non_vides += !lot[k].empty();
    }
    EXPECT_GT(non_vides, 25u);
    // Moved after its refresh, before the run ends.
    libere_pick_dra();
    debut_lot_pick_dra(dernier_elt());
    for (int n : e)
        note_pick_dra(n);
    const double ailleurs[6] = {300, 250, 0, 304, 260, 0};
    ASSERT_EQ(e_tabfca(3, 2, ailleurs, e[10]), 1);
    fin_lot_pick_dra();
    const auto la = candidats(302, 255), avant = candidats(10.0 + 12 * 10, 20);
    EXPECT_TRUE(std::binary_search(la.begin(), la.end(), e[10]));
    EXPECT_FALSE(std::binary_search(avant.begin(), avant.end(), e[10]));
}

}  // namespace
