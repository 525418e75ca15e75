// Rectangle and oblong records: what the two writers store, the recomputations against the
// worked cases and against properties checked independently on random cases, elements that
// follow the points they were built on, failures that leave everything but the existence flag,
// the pieces of a finished outline, and a piece saved and read back.
#include "ge_screen.h"

#include <random>

#include "ap_app.h"
#include "bd_pla.h"
#include "ge_ecr.h"
#include "ge_lim.h"
#include "ge_pts.h"
#include "ge_rec.h"

namespace {

using getest::coords;
using getest::record;

constexpr double EPS = 1e-9;

class RectRecord : public getest::Screen {
protected:
    // A two-point record in plane 0, recomputed; its number.
    static int deux(int typdef, int type, TRIPLET t1, TRIPLET t2, double valeur, int elt_val = -1,
                    int balt = 0, double altitude = 0)
    {
        int n = MAXELT_gen;
        EXPECT_EQ(ecrit_rectanglegeom(1, typdef, type, 1, 2, 3, 4, 5, 0, balt, altitude, t1.p0,
                                      t1.p1, t2.p0, t2.p1, elt_val, t1.m0, t1.m1, t2.m0, t2.m1,
                                      t1.pt, t2.pt, valeur, &n),
                  0);
        return n;
    }
    static int trois(int typdef, int type, TRIPLET t0, TRIPLET t1, TRIPLET t2, double L, int option = 0)
    {
        int n = MAXELT_gen;
        EXPECT_EQ(ecrit_rectanglegeom_new(1, typdef, type, 1, 2, 3, 4, 5, 0, option, t0, t1, t2, L, &n), 0);
        return n;
    }
    static TRIPLET libre(double x, double y, double z = 0)
    {
        TRIPLET t;
        init_triplet(&t);
        t.pt[0] = x, t.pt[1] = y, t.pt[2] = z;
        return t;
    }
    static TRIPLET sur(int p0, int m0, int p1 = -1, int m1 = 0)
    {
        TRIPLET t;
        init_triplet(&t);
        t.p0 = p0, t.m0 = m0;
        if (p1 >= 0) t.p1 = p1, t.m1 = m1;
        return t;
    }
    static int circle(double cx, double cy, double r)
    {
        return element(6, {cx + r, cy, 0, cx + r, cy, 0, cx, cy, 0});
    }
};

void expect_abc(int n, std::vector<double> want, const char* what)
{
    const auto got = coords(n);
    ASSERT_EQ(got.size(), 9u) << what;
    for (int k = 0; k < 9; k++) EXPECT_NEAR(got[k], want[k], 1e-9) << what << " value " << k;
}

// Both writers: the head, the references kept only when they name an element, the value
// element, the doubles, the option words and the attributes; the three-point form has no element
// reference array and keeps its references as given.
TEST_F(RectRecord, WritersStoreBothForms)
{
    const int s = segment(0, 0, 0, 10, 0, 0);
    struct Case {
        int p0, p1, val;
        int want_p0, want_p1, want_val;
    } cases[] = {
        {-1, -1, -1, MAXELT_gen, MAXELT_gen, MAXELT_gen},
        {MAXELT_gen, MAXELT_gen, MAXELT_gen, MAXELT_gen, MAXELT_gen, MAXELT_gen},
        {s, s, s, s, s, s},
        {0, -5, 0, 0, MAXELT_gen, 0},
    };
    for (const auto& c : cases) {
        double p1[3] = {1, 2, 3}, p2[3] = {4, 5, 6};
        int n = MAXELT_gen;
        ASSERT_EQ(ecrit_rectanglegeom(1, 3256, 19, 7, 8, 9, 10, 11, 0, 1, 2.5, c.p0, c.p1, c.p0, c.p1,
                                      c.val, 2, 3, 1, 2, p1, p2, 33, &n),
                  0);
        const auto h = record(n);
        EXPECT_EQ(h.ent, (std::vector<int>{3256, 223, 2}));
        ASSERT_EQ(h.tri.size(), 2u);
        for (const TRIPLET& t : h.tri) {
            EXPECT_EQ(t.p0, c.want_p0);
            EXPECT_EQ(t.p1, c.want_p1);
            EXPECT_EQ(t.m0, c.want_p0 == MAXELT_gen ? 0 : (&t == &h.tri[0] ? 2 : 1));
            EXPECT_EQ(t.m1, c.want_p1 == MAXELT_gen ? 0 : (&t == &h.tri[0] ? 3 : 2));
        }
        EXPECT_EQ(h.tri[0].pt[2], 3);
        EXPECT_EQ(h.tri[1].pt[0], 4);
        EXPECT_EQ(h.pnt, (std::vector<int>{c.want_val}));
        ASSERT_EQ(h.dou.size(), 6u);
        EXPECT_EQ(h.dou[0], 33);
        EXPECT_EQ(h.dou[5], 2.5);
        ASSERT_EQ(h.mod.size(), 2u);
        EXPECT_EQ(h.mod[1], 1);
        EXPECT_EQ(l_type(n), 19);
        EXPECT_EQ(l_trait(n), 7);
        EXPECT_EQ(l_couche(n), 8);
        EXPECT_EQ(l_ngda(n), 9);
        EXPECT_EQ(l_groupe(n), 10);
        EXPECT_EQ(l_color(n), 11);
    }
    TRIPLET a = sur(s, 1), b = libre(4, 0), c = sur(s, 7);
    const int n = trois(3404, 9, a, b, c, 12.5, 1);
    const auto h = record(n);
    EXPECT_EQ(h.ent, (std::vector<int>{3404, 289, 3}));
    ASSERT_EQ(h.tri.size(), 3u);
    EXPECT_EQ(h.tri[2].p0, s) << "the three-point form keeps its references as given";
    EXPECT_EQ(h.tri[2].m0, 7);
    EXPECT_EQ(h.tri[1].p0, MAXELT_gen);
    EXPECT_EQ(h.tri[0].p0, s);
    EXPECT_EQ(h.dou, (std::vector<double>{12.5}));
    EXPECT_EQ(h.mod[1], 1);
    EXPECT_TRUE(h.pnt.empty());
    // Rewriting keeps the number and appends nothing.
    const int last = dernier_elt();
    int m = n;
    ASSERT_EQ(ecrit_rectanglegeom_new(0, 3400, 19, 1, 2, 3, 4, 5, 0, 0, a, b, c, 1, &m), 0);
    EXPECT_EQ(m, n);
    EXPECT_EQ(dernier_elt(), last);
    EXPECT_EQ(record(n).ent[0], 3400);
    EXPECT_EQ(l_type(n), 19);
}

// The worked cases of both recomputations.
TEST_F(RectRecord, WorkedCases)
{
    struct Case {
        const char* what;
        int n;
        int want;
        std::vector<double> abc;
    };
    std::vector<Case> cases;
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    {
        // Direction 30 degrees, corners (0, 0) and (10, 10): m = 10 (c30 + s30), f = 10 (c30 - s30).
        const double m = 10 * (c30 + s30);
        const int n = deux(3200, 9, libre(0, 0), libre(10, 10), 30);
        EXPECT_EQ(record(n).dou[0], 30);
        cases.push_back({"typed 30 degrees", n, 0, {0, 0, 0, 10, 10, 0, m * c30, m * s30, 0}});
    }
    cases.push_back({"oblong axis 10, radius 2", deux(3200, 19, libre(0, 0), libre(10, 0), 2), 0,
                     {0, -2, 0, 10, 2, 0, 10, -2, 0}});
    cases.push_back({"centred", deux(3700, 9, libre(0, 0), libre(2, 1), 0), 0,
                     {-2, -1, 0, 2, 1, 0, 2, -1, 0}});
    {
        // Direction 45 degrees along the diagonal (0, 0) - (5, 5): no rectangle.
        const int n = deux(3200, 9, libre(0, 0), libre(5, 5), 45);
        cases.push_back({"direction along the diagonal", n, 100, {}});
    }
    cases.push_back({"three points, height on the right",
                     trois(3400, 9, libre(0, 0), libre(4, 0), libre(1, -3), 0), 0,
                     {0, -3, 0, 4, 0, 0, 4, -3, 0}});
    cases.push_back({"three points, height on the left",
                     trois(3400, 9, libre(0, 0), libre(4, 0), libre(1, 3), 0), 0,
                     {0, 0, 0, 4, 3, 0, 4, 0, 0}});
    {
        // 3444: length and height from the record, only the direction from the points.
        TRIPLET h = libre(2.5, 99, 99);
        cases.push_back({"3444", trois(3444, 9, libre(1, 1), libre(1, 9), h, 6), 0,
                         {1, 1, 0, -1.5, 7, 0, 1, 7, 0}});
    }
    cases.push_back({"three points, side too short", trois(3400, 9, libre(1, 1), libre(1, 1), libre(2, 5), 0),
                     358, {}});
    cases.push_back({"three points, no height", trois(3400, 9, libre(0, 0), libre(4, 0), libre(9, 0), 0), 359, {}});
    cases.push_back({"mode digit 3", deux(3230, 9, libre(0, 0), libre(3, 4), 0), -30003, {}});
    for (const auto& c : cases) {
        int nofo = 0;
        l_ent_his(1, &nofo, c.n);
        const int r = appel_geo_exec(nofo, c.n);
        EXPECT_EQ(r, c.want) << c.what;
        EXPECT_EQ(l_exis(c.n) != 0, c.want == 0) << c.what;
        if (!c.want) expect_abc(c.n, c.abc, c.what);
    }
}

// The altitude: recorded on with both points free (3200) the outline keeps B's z; with a point
// element the recorded altitude replaces it; the three-point form takes point 0's stored z when
// its option is set.
TEST_F(RectRecord, Altitude)
{
    const int p = point(0, 0, 4);
    int n = deux(3200, 9, libre(0, 0, 1), libre(6, 3, 2), 0, -1, 1, 9);
    ASSERT_EQ(exec_rectanglegeom(223, n), 0);
    auto abc = coords(n);
    EXPECT_EQ(abc[2], 2);
    EXPECT_EQ(abc[5], 2);
    EXPECT_EQ(abc[8], 2);
    n = deux(3220, 9, sur(p, 1), libre(6, 3, 2), 0, -1, 1, 9);
    ASSERT_EQ(exec_rectanglegeom(223, n), 0);
    abc = coords(n);
    EXPECT_EQ(abc[2], 9);
    EXPECT_EQ(abc[8], 9);
    int option = 0;
    encode_modalt(0, 1, &option);
    n = trois(3400, 9, libre(0, 0, 7), libre(4, 0, 1), libre(1, 2, 1), 0, option);
    ASSERT_EQ(exec_rectanglegeom_new(289, n), 0);
    EXPECT_EQ(coords(n)[5], 7);
    n = trois(3400, 9, libre(0, 0, 7), libre(4, 0, 1), libre(1, 2, 1), 0, 0);
    ASSERT_EQ(exec_rectanglegeom_new(289, n), 0);
    EXPECT_EQ(coords(n)[5], 7) << "without the option, the z of point 0 as refreshed";
}

// What every outline must be, checked from its three points alone: A -> C -> B -> D turns left
// with right angles, D = A + B - C.
void expect_outline(const std::vector<double>& p, const char* what, int it)
{
    const long double ax = p[0], ay = p[1], bx = p[3], by = p[4], cx = p[6], cy = p[7];
    const long double ux = cx - ax, uy = cy - ay, vx = bx - cx, vy = by - cy;
    const long double lu = std::sqrt(ux * ux + uy * uy), lv = std::sqrt(vx * vx + vy * vy);
    EXPECT_GT(ux * vy - uy * vx, 0) << what << " " << it << ": counter-clockwise";
    EXPECT_NEAR((double)((ux * vx + uy * vy) / (lu * lv)), 0, 1e-9) << what << " " << it << ": right angle";
    EXPECT_EQ(p[2], p[5]);
    EXPECT_EQ(p[2], p[8]);
}

// Random cases: two corners and a direction give a rectangle with A and B opposite and its first
// side along the direction or its normal; two axis ends and a radius give an oblong whose
// half-circle centres are the axis ends; three points give a rectangle with a side on the first
// two points, its height on point 2's side and area L |H| by the shoelace formula.
TEST_F(RectRecord, RandomCasesAgainstIndependentProperties)
{
    std::mt19937 rng(1708);
    std::uniform_real_distribution<double> u(-50, 50), a(0, 360);
    int checked = 0;
    for (int it = 0; it < 60; it++) {
        const double x0 = u(rng), y0 = u(rng), x1 = u(rng), y1 = u(rng), z = u(rng), dir = a(rng);
        // Rectangle from two corners.
        const int r = deux(3200, 9, libre(x0, y0, z), libre(x1, y1, z), dir);
        if (exec_rectanglegeom(223, r) == 0) {
            const auto p = coords(r);
            expect_outline(p, "rectangle", it);
            EXPECT_NEAR(p[0], x0, EPS);
            EXPECT_NEAR(p[4], y1, EPS);
            const double t = dir * M_PI / 180, ux = p[6] - p[0], uy = p[7] - p[1];
            const double cross = std::fabs(ux * std::sin(t) - uy * std::cos(t));
            const double dot = std::fabs(ux * std::cos(t) + uy * std::sin(t));
            EXPECT_TRUE(cross < 1e-9 * (1 + dot) || dot < 1e-9 * (1 + cross)) << it;
            checked++;
        }
        // Oblong from two axis ends.
        const double rad = 0.5 + std::fabs(u(rng)) / 10;
        const int o = deux(3200, 19, libre(x0, y0, z), libre(x1, y1, z), rad);
        if (std::hypot(x1 - x0, y1 - y0) > 1e-3) {
            ASSERT_EQ(exec_rectanglegeom(223, o), 0) << it;
            const auto p = coords(o);
            expect_outline(p, "oblong", it);
            const double mcb[2] = {(p[6] + p[3]) / 2, (p[7] + p[4]) / 2};
            const double mda[2] = {(2 * p[0] + p[3] - p[6]) / 2, (2 * p[1] + p[4] - p[7]) / 2};
            EXPECT_NEAR(mcb[0], x1, 1e-9);
            EXPECT_NEAR(mcb[1], y1, 1e-9);
            EXPECT_NEAR(mda[0], x0, 1e-9);
            EXPECT_NEAR(mda[1], y0, 1e-9);
            EXPECT_NEAR(std::hypot(p[3] - p[6], p[4] - p[7]), 2 * rad, 1e-9);
        }
        // Rectangle from three points.
        const double x2 = u(rng), y2 = u(rng);
        const int q = trois(3400, 9, libre(x0, y0, z), libre(x1, y1, z), libre(x2, y2, z), 0);
        const long double L = std::hypot((long double)x1 - x0, (long double)y1 - y0);
        const long double H = ((x1 - (long double)x0) * (y2 - y0) - (y1 - (long double)y0) * (x2 - x0)) / L;
        if (L < 1e-3 || std::fabs((double)H) < 1e-3) continue;
        ASSERT_EQ(exec_rectanglegeom_new(289, q), 0) << it;
        const auto p = coords(q);
        expect_outline(p, "three points", it);
        const double D[2] = {p[0] + p[3] - p[6], p[1] + p[4] - p[7]};
        const double xs[5] = {p[0], p[6], p[3], D[0], p[0]}, ys[5] = {p[1], p[7], p[4], D[1], p[1]};
        long double area = 0;
        for (int k = 0; k < 4; k++) area += (long double)xs[k] * ys[k + 1] - (long double)xs[k + 1] * ys[k];
        EXPECT_NEAR((double)(area / 2), (double)(L * std::fabs(H)), 1e-7 * (double)(1 + L * std::fabs(H)));
        // Point 0 and the end of the first side are corners on the side of the first two points.
        const double ex = x0 + (double)L * std::cos(std::atan2(y1 - y0, x1 - x0));
        const double ey = y0 + (double)L * std::sin(std::atan2(y1 - y0, x1 - x0));
        auto corner = [&](double x, double y) {
            for (int k = 0; k < 4; k++)
                if (std::hypot(xs[k] - x, ys[k] - y) < 1e-7) return true;
            return false;
        };
        EXPECT_TRUE(corner(x0, y0)) << it;
        EXPECT_TRUE(corner(ex, ey)) << it;
        const double cx = (p[0] + p[3]) / 2, cy = (p[1] + p[4]) / 2;
        const double side = (x1 - x0) * (cy - y0) - (y1 - y0) * (cx - x0);
        EXPECT_EQ(side > 0, H > 0) << it << ": on point 2's side";
    }
    EXPECT_GT(checked, 40);
}

// Elements built on others follow them: corners on point elements, an intersection and a
// segment's end, the value element's direction or radius; moved and re-executed through the
// dispatcher, the outline takes the new places.
TEST_F(RectRecord, FollowsTheElementsItWasBuiltOn)
{
    const int p1 = point(0, 0, 0), p2 = point(10, 5, 0);
    const int s = segment(0, 0, 0, 10, 0, 0), t = segment(4, -5, 0, 4, 5, 0);
    const int dirseg = segment(0, 0, 0, 1, 0, 0);
    const int r = deux(3222, 9, sur(p1, 1), sur(p2, 1), 99, dirseg);
    const int m = deux(3252, 9, sur(s, 1, t, 1), sur(p2, 1), 0);
    const int c = circle(0, 0, 1.5);
    const int o = deux(3222, 19, sur(p1, 1), sur(p2, 1), 7, c);
    const int q = trois(3400, 9, sur(p1, 1), sur(p2, 1), sur(s, 2), 0);
    for (int n : {r, m, o, q}) {
        int nofo = 0;
        l_ent_his(1, &nofo, n);
        ASSERT_EQ(appel_geo_exec(nofo, n), 0) << n;
    }
    expect_abc(r, {0, 0, 0, 10, 5, 0, 10, 0, 0}, "rectangle on two points");
    expect_abc(m, {4, 0, 0, 10, 5, 0, 10, 0, 0}, "rectangle on an intersection and a point");
    EXPECT_NEAR(std::hypot(coords(o)[3] - coords(o)[6], coords(o)[4] - coords(o)[7]), 3, EPS);
    // Move them all.
    const double np1[3] = {1, 1, 0}, np2[3] = {7, 9, 0}, ns[6] = {0, 2, 0, 12, 2, 0};
    e_tabfca(3, 1, np1, p1);
    e_tabfca(3, 1, np2, p2);
    e_tabfca(3, 2, ns, s);
    const double nd[6] = {0, 0, 0, 0, 1, 0}, nc[9] = {2.5, 0, 0, 2.5, 0, 0, 0, 0, 0};
    e_tabfca(3, 2, nd, dirseg);
    e_tabfca(3, 3, nc, c);
    for (int n : {r, m, o, q}) {
        int nofo = 0;
        l_ent_his(1, &nofo, n);
        ASSERT_EQ(appel_geo_exec(nofo, n), 0) << n;
    }
    // The direction segment now points along y: the first side runs along x from A (the f branch).
    expect_abc(r, {1, 1, 0, 7, 9, 0, 7, 1, 0}, "rectangle moved with its points and direction");
    EXPECT_NEAR(std::hypot(coords(o)[3] - coords(o)[6], coords(o)[4] - coords(o)[7]), 5, EPS)
        << "the oblong takes the circle's new radius";
    expect_abc(q, {7.56, -3.92, 0, 7, 9, 0, 13.56, 4.08, 0}, "three points on moved elements");
    expect_abc(m, {4, 2, 0, 7, 9, 0, 7, 2, 0}, "rectangle on a moved intersection and point");
    // The intersection and the point on one horizontal line: no rectangle of direction 0; the
    // element stays, not existing.
    const double flat[3] = {20, 2, 0};
    e_tabfca(3, 1, flat, p2);
    EXPECT_EQ(appel_geo_exec(223, m), 100);
    EXPECT_EQ(l_exis(m), 0);
    EXPECT_FALSE(fin_elt(m));
}

// A failed recomputation changes nothing but the existence flag: no record, a mode not served, a
// degenerate outline, a first side or height too short, and a point element that was deleted
// (158: the stale point is not used). An element without record is left as it is.
TEST_F(RectRecord, FailureChangesOnlyTheExistence)
{
    const int p = point(3, 3, 0);
    const int gone = point(9, 9, 0);
    struct Case {
        const char* what;
        int n;
        bool three;
        int want;
    } cases[] = {
        {"no record", element(9, {0, 0, 0, 1, 1, 0, 1, 0, 0}), false, 119},
        {"mode 7", deux(3270, 9, libre(0, 0), libre(1, 1), 0), false, -30003},
        {"flat rectangle", deux(3200, 9, libre(0, 0), libre(5, 0), 0), false, 100},
        {"oblong axis too short", deux(3200, 19, libre(1, 1), libre(1, 1), 2), false, 100},
        {"first side too short", trois(3400, 9, libre(1, 1), libre(1, 1), libre(4, 4), 0), true, 358},
        {"no height", trois(3440, 9, libre(0, 0), libre(4, 0), libre(0, 0), 0), true, 359},
        {"deleted point element", deux(3220, 9, sur(gone, 1), sur(p, 1), 0), false, 158},
        {"deleted point element, second", deux(3222, 9, sur(p, 1), sur(gone, 1), 0), false, 158},
    };
    ASSERT_EQ(sup_bdd_elt(gone), 1);
    for (const auto& c : cases) {
        const double sentinel[9] = {7, 7, 7, 8, 8, 8, 9, 9, 9};
        e_tabfca(3, 3, sentinel, c.n);
        const bool has = tes_his(c.n) != 0;
        if (has)
            a_exis(c.n);
        else
            e_exis(c.n);
        const std::string want = state();
        e_exis(c.n);
        if (!has) a_exis(c.n), e_exis(c.n);
        const int r = c.three ? exec_rectanglegeom_new(289, c.n) : exec_rectanglegeom(223, c.n);
        EXPECT_EQ(r, c.want) << c.what;
        EXPECT_TRUE(state() == want) << c.what;
        EXPECT_EQ(coords(c.n), (std::vector<double>(sentinel, sentinel + 9))) << c.what;
    }
}

class FullRect : public RectRecord {
protected:
    std::string limits() const override { return "MAXELT 14\n"; }
};

// No room: both writers answer 6 with the element limit and change nothing.
TEST_F(FullRect, WritersGiveSixAndChangeNothing)
{
    while (aj_bdd_elt() > 0) {
    }
    const std::string before = state();
    int n = 3;
    double p[3] = {0, 0, 0};
    EXPECT_EQ(ecrit_rectanglegeom(1, 3200, 9, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, 0, 0, 0, 0, p,
                                  p, 0, &n),
              6);
    EXPECT_EQ(n, MAXELT_gen);
    n = 3;
    TRIPLET t = libre(0, 0);
    EXPECT_EQ(ecrit_rectanglegeom_new(1, 3400, 9, 0, 0, 0, 0, 0, 0, 0, t, t, t, 0, &n), 6);
    EXPECT_EQ(n, MAXELT_gen);
    EXPECT_TRUE(state() == before);
}

// The lengths of the pieces of an outline, one by one.
double longueur_piece(int n)
{
    const auto p = coords(n);
    if (l_type(n) == 2) return std::hypot(p[3] - p[0], p[4] - p[1]);
    const double r = std::hypot(p[0] - p[6], p[1] - p[7]);
    return M_PI * r;
}

// The four pieces of a rectangle and of an oblong follow the outline A -> C -> B -> D -> A: each
// starts where the last ended, the arcs are half circles of the oblong's radius, the total is the
// perimeter 2 (L + H), or 2 L + pi H; moved and re-executed they follow their source, still read
// once it is deleted. The symmetric half circles about C and the altitude option.
TEST_F(RectRecord, PiecesFollowTheOutline)
{
    std::mt19937 rng(3270);
    std::uniform_real_distribution<double> u(-40, 40), a(0, 360), l(1, 20);
    for (int it = 0; it < 20; it++) {
        for (int type : {9, 19}) {
            const double x = u(rng), y = u(rng), L = l(rng), H = l(rng), dir = a(rng);
            const double t = dir * M_PI / 180;
            const int src = trois(3444, type, libre(x, y), libre(x + std::cos(t), y + std::sin(t)), libre(H, 0), L);
            ASSERT_EQ(exec_rectanglegeom_new(289, src), 0);
            const int base = type == 9 ? 3270 : 3274;
            std::vector<int> pieces;
            for (int i = 0; i < 4; i++) {
                int piece = MAXELT_gen;
                ASSERT_EQ(ecrit_illim_2_lim(base + i, 1, 2, 3, 4, 5, 0, src, 0, 0, &piece), 0);
                ASSERT_EQ(exec_illim_lim(246, piece), 0);
                const auto h = record(piece);
                EXPECT_EQ(h.ent, (std::vector<int>{base + i, 246, 1}));
                EXPECT_EQ(h.tri[0].p0, src);
                EXPECT_EQ(l_type(piece), type == 19 && i % 2 ? 3 : 2);
                EXPECT_NE(l_exis(piece), 0);
                pieces.push_back(piece);
            }
            double total = 0;
            for (int i = 0; i < 4; i++) {
                const auto p = coords(pieces[i]), q = coords(pieces[(i + 1) % 4]);
                EXPECT_NEAR(p[3], q[0], 1e-9) << it;
                EXPECT_NEAR(p[4], q[1], 1e-9) << it;
                total += longueur_piece(pieces[i]);
                if (l_type(pieces[i]) == 3) {
                    const double r = std::hypot(p[0] - p[6], p[1] - p[7]);
                    EXPECT_NEAR(r, H / 2, 1e-9);
                    // Counter-clockwise from start to end about the centre: the half circle
                    // bulges out of the straight part.
                    const double mid[2] = {p[6] - (p[1] - p[7]), p[7] + (p[0] - p[6])};
                    const double cx = (coords(src)[0] + coords(src)[3]) / 2, cy = (coords(src)[1] + coords(src)[4]) / 2;
                    EXPECT_NEAR(std::hypot(mid[0] - cx, mid[1] - cy), L / 2 + H / 2, 1e-9) << it;
                }
            }
            EXPECT_NEAR(total, type == 9 ? 2 * (L + H) : 2 * L + M_PI * H, 1e-7) << it;
            // The source deleted, moved and re-executed: the pieces follow.
            sup_bdd_elt(src);
            auto moved = coords(src);
            for (int k = 0; k < 9; k += 3) moved[k] += 5;
            e_tabfca(3, 3, moved.data(), src);
            for (int n : pieces) ASSERT_EQ(exec_illim_lim(246, n), 0);
            EXPECT_NEAR(coords(pieces[0])[0], moved[0], 1e-12);
            EXPECT_NEAR(coords(pieces[0])[3], moved[6], 1e-12);
        }
    }
    // Half circles about C, and the altitude option putting every z at the recorded altitude.
    const int src = trois(3444, 19, libre(0, 0, 1), libre(1, 0, 1), libre(2, 0), 4);
    ASSERT_EQ(exec_rectanglegeom_new(289, src), 0);
    int option = 0;
    encode_modalt(0, 1, &option);
    int a1 = MAXELT_gen, a2 = MAXELT_gen;
    ASSERT_EQ(ecrit_illim_2_lim(3278, 0, 0, 0, 0, 0, 0, src, option, 6.5, &a1), 0);
    ASSERT_EQ(ecrit_illim_2_lim(3279, 0, 0, 0, 0, 0, 0, src, 0, 6.5, &a2), 0);
    ASSERT_EQ(exec_illim_lim(246, a1), 0);
    ASSERT_EQ(exec_illim_lim(246, a2), 0);
    // A = (0, 0), C = (4, 0): 2C - A = (8, 0).
    EXPECT_EQ(coords(a1), (std::vector<double>{8, 0, 6.5, 0, 0, 6.5, 4, 0, 6.5}));
    EXPECT_EQ(coords(a2), (std::vector<double>{0, 0, 1, 8, 0, 1, 4, 0, 1}));
    EXPECT_EQ(l_type(a1), 3);
    // Failures: no record, a kind not served, a source slot gone; only the existence changes.
    const int bare = element(2, {0, 0, 0, 1, 0, 0});
    EXPECT_EQ(exec_illim_lim(246, bare), 119);
    TRIPLET t;
    l_tri_his(0, &t, a1);
    e_ent_his(0, 3280, a1);
    e_exis(a1);
    EXPECT_EQ(exec_illim_lim(246, a1), -30003);
    EXPECT_EQ(l_exis(a1), 0);
    e_ent_his(0, 3275, a2);
    t.p0 = MAXELT_gen;
    e_tri_his(0, t, a2);
    EXPECT_EQ(exec_illim_lim(246, a2), 158);
    // A degenerate piece stays, without existence.
    const int flat = trois(3444, 9, libre(0, 0), libre(1, 0), libre(2, 0), 4);
    ASSERT_EQ(exec_rectanglegeom_new(289, flat), 0);
    auto p = coords(flat);
    p[6] = p[0], p[7] = p[1];
    e_tabfca(3, 3, p.data(), flat);
    int f = MAXELT_gen;
    ASSERT_EQ(ecrit_illim_2_lim(3270, 0, 0, 0, 0, 0, 0, flat, 0, 0, &f), 0);
    EXPECT_EQ(exec_illim_lim(246, f), 0);
    EXPECT_EQ(l_exis(f), 0);
}

// A segment's unlimited line and an arc's circle: the source deleted, the line or circle where
// the source was; a re-passed segment between two point elements on its support, and 101 for a
// point off it; the plane of an element.
TEST_F(RectRecord, UnlimitedAndRepassedElements)
{
    const int s = segment(0, 0, 0, 10, 0, 2);
    const int arc = element(3, {5, 0, 0, 0, 5, 3, 0, 0, 0});
    int d = MAXELT_gen, c = MAXELT_gen;
    ASSERT_EQ(ecrit_lim_illim(2, 3, 4, 5, 0, s, &d), 0);
    ASSERT_EQ(ecrit_lim_illim(2, 3, 4, 5, 0, arc, &c), 0);
    EXPECT_EQ(record(d).ent, (std::vector<int>{3370, 243, 1}));
    EXPECT_EQ(l_type(d), 5);
    EXPECT_EQ(l_type(c), 6);
    ASSERT_EQ(exec_lim_illim(243, d), 0);
    ASSERT_EQ(exec_lim_illim(243, c), 0);
    EXPECT_FALSE(valid_elt(s));
    EXPECT_FALSE(valid_elt(arc));
    EXPECT_EQ(coords(d), (std::vector<double>{0, 0, 0, 10, 0, 2}));
    EXPECT_EQ(coords(c), (std::vector<double>{5, 0, 3, 0, 5, 3, 0, 0, 3}));
    EXPECT_EQ(l_type(d), 5);
    EXPECT_EQ(l_couche(d), 2);
    EXPECT_NE(l_exis(d), 0);
    ASSERT_EQ(exec_lim_illim(243, d), 0) << "a deleted source is read again";

    const int base = segment(0, 0, 0, 20, 0, 0);
    const int a = point(5, 0, 0), b = point(12, 0, 0), off = point(12, 3, 0);
    int r = MAXELT_gen;
    ASSERT_EQ(ecrit_repassage(3322, 1, 2, 3, 4, 5, 1, 0, 0, base, a, -1, b, -1, 1, 0, 1, 0, 0, 0, &r), 0);
    const auto h = record(r);
    EXPECT_EQ(h.ent, (std::vector<int>{3322, 242, 3}));
    EXPECT_EQ(h.tri[1].p0, a);
    EXPECT_EQ(h.tri[1].p1, MAXELT_gen);
    EXPECT_EQ(l_type(r), 2);
    EXPECT_NE(l_sarc(r), 0);
    ASSERT_EQ(exec_repassage(242, r), 0);
    const auto p = coords(r);
    EXPECT_EQ(std::vector<double>(p.begin(), p.begin() + 6), (std::vector<double>{5, 0, 0, 12, 0, 0}));
    TRIPLET t;
    l_tri_his(2, &t, r);
    t.p0 = off;
    e_tri_his(2, t, r);
    a_exis(r);
    const std::string before = state();
    e_exis(r);
    EXPECT_EQ(exec_repassage(242, r), 101);
    EXPECT_TRUE(state() == before) << "only the existence flag changes";
    EXPECT_EQ(coords(r), p);
    e_ent_his(0, 3392, r);
    EXPECT_EQ(exec_repassage(242, r), -30003);
    EXPECT_EQ(l_exis(r), 0);

    int plane = -1;
    e_plan(3, base);
    EXPECT_EQ(trouve_plan_elt(base, &plane), 0);
    EXPECT_EQ(plane, 3);
}

// A piece of rectangles saved to its file and read back into a fresh database holds the same
// records, and re-executed gives the same outlines.
TEST_F(RectRecord, SavedAndReadBack)
{
    const int p1 = point(1, 2, 0), p2 = point(8, 6, 0);
    const int r = deux(3222, 9, sur(p1, 1), sur(p2, 1), 20);
    const int o = trois(3400, 19, sur(p1, 1), sur(p2, 1), libre(3, 9), 0);
    ASSERT_EQ(exec_rectanglegeom(223, r), 0);
    ASSERT_EQ(exec_rectanglegeom_new(289, o), 0);
    const auto hr = record(r), ho = record(o);
    const auto cr = coords(r), co = coords(o);
    const std::string bytes = state();
    zvtest::TempDir piece;
    piece.write("piece.bin", bytes);
    ferme_bdd();
    ASSERT_EQ(ouvre_bdd(), 0);
    GLOBALE h{};
    int version = 0;
    ASSERT_EQ(lire_bdd_bin(0, piece.path().c_str(), "piece.bin", 0, &version, &h), 0);
    desalloue_stucture_globale(&h);
    ASSERT_EQ(l_type(r), 9);
    ASSERT_EQ(l_type(o), 19);
    const auto hr2 = record(r), ho2 = record(o);
    EXPECT_EQ(hr2.ent, hr.ent);
    EXPECT_EQ(hr2.dou, hr.dou);
    EXPECT_EQ(hr2.pnt, hr.pnt);
    EXPECT_EQ(ho2.ent, ho.ent);
    ASSERT_EQ(hr2.tri.size(), 2u);
    EXPECT_EQ(hr2.tri[0].p0, p1);
    EXPECT_EQ(coords(r), cr);
    const double moved[3] = {0, 0, 0};
    e_tabfca(3, 1, moved, p1);
    ASSERT_EQ(exec_rectanglegeom(223, r), 0);
    ASSERT_EQ(exec_rectanglegeom_new(289, o), 0);
    EXPECT_NE(coords(r), cr);
    const double back[3] = {1, 2, 0};
    e_tabfca(3, 1, back, p1);
    ASSERT_EQ(exec_rectanglegeom(223, r), 0);
    ASSERT_EQ(exec_rectanglegeom_new(289, o), 0);
    EXPECT_EQ(coords(r), cr);
    EXPECT_EQ(coords(o), co);
}

}  // namespace
