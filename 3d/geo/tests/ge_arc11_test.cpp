// Circle and arc records: what the writers store, what re-execution computes from the record
// against the test's own constructions on moved references, how a failed re-execution leaves
// the element, the dispatcher's way in, and a piece saved, read back and recomputed.
#include "ge_screen.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "ap_app.h"
#include "ba_svc.h"
#include "bd_pla.h"
#include "ge_ecr_arc.h"
#include "ge_poi.h"
#include "ge_tra.h"

namespace {

using getest::coords;
using getest::record;
using LD = long double;

class CircleRecord : public getest::Screen {
protected:
    static int circle(double cx, double cy, double z, double r)
    {
        return element(6, {cx, cy + r, z, cx, cy + r, z, cx, cy, z});
    }
    static void move_circle(int n, double cx, double cy, double z, double r)
    {
        const double f[9] = {cx, cy + r, z, cx, cy + r, z, cx, cy, z};
        e_tabfca(3, 3, f, n);
    }
    static void move(int n, std::vector<double> p) { e_tabfca(3, int32_t(p.size() / 3), p.data(), n); }
};

// A circle record in plane 0; its number.
int cercle(int typdef, int balt, int p0, int p1, int m0, int m1, std::vector<double> pt1, int p2,
           int p3, int m2, int m3, std::vector<double> pt2, double rayon)
{
    int n = MAXELT_gen;
    pt1.resize(3);
    pt2.resize(3);
    EXPECT_EQ(ecrit_cerclegeom(1, typdef, 3, 7, 2, 5, 4, 0, balt, p0, p1, p2, p3, m0, m1, m2, m3,
                               pt1.data(), pt2.data(), rayon, &n),
              0);
    return n;
}

int arc(int typdef, int type, int sens, int balt, int p0, int m0, std::vector<double> pt0, int p2,
        int m2, std::vector<double> pt1, int p4, int m4, int m5, int m6, double rayon)
{
    int n = MAXELT_gen;
    pt0.resize(3);
    pt1.resize(3);
    EXPECT_EQ(ecrit_arcgeom(1, typdef, type, 3, 7, 2, 5, 4, 0, balt, sens, p0, -1, p2, -1, p4, m0,
                            0, m2, 0, m4, m5, m6, pt0.data(), pt1.data(), rayon, &n),
              0);
    return n;
}

void expect_no_self_reference(int n)
{
    for (const TRIPLET& t : record(n).tri) {
        EXPECT_NE(std::abs(t.p0), n);
        EXPECT_NE(std::abs(t.p1), n);
    }
}

// The writers store the head, the reference records (elements and modes only when given),
// the modifiers, the radius and the attributes; an absent reference is no element, which is
// never the element written.
TEST_F(CircleRecord, WritersStoreTheRecordsAsGiven)
{
    const int s = segment(0, 0, 0, 10, 0, 0), t = segment(5, -5, 0, 5, 5, 0);
    const int k = circle(1, 2, 0, 3);
    struct Case {
        int typdef, p0, p1, m0, m1, p2, p3, m2, m3;
    } cases[] = {
        {1600, -1, -1, 4, 4, -1, -1, 4, 4},      {1650, s, t, 1, -1, -1, -1, 0, 0},
        {1644, k, -1, 2, 0, k, -1, -1, 0},       {1635, s, -1, 0, 0, s, t, -1, 1},
        {1600, MAXELT_gen, -1, 3, 0, -1, MAXELT_gen, 0, 3},
    };
    for (const auto& c : cases) {
        const int n = cercle(c.typdef, 3, c.p0, c.p1, c.m0, c.m1, {1.5, 2.5, 3.5}, c.p2, c.p3,
                             c.m2, c.m3, {4.5, 5.5, 6.5}, 7.25);
        ASSERT_LT(n, MAXELT_gen);
        const auto h = record(n);
        EXPECT_EQ(h.ent, (std::vector<int>{c.typdef, 230, 2}));
        ASSERT_EQ(h.tri.size(), 2u);
        const TRIPLET &a = h.tri[0], &b = h.tri[1];
        EXPECT_EQ(a.p0, c.p0 >= 0 ? c.p0 : MAXELT_gen) << c.typdef;
        EXPECT_EQ(a.m0, c.p0 >= 0 ? c.m0 : 0) << c.typdef;
        EXPECT_EQ(a.p1, c.p1 >= 0 ? c.p1 : MAXELT_gen) << c.typdef;
        EXPECT_EQ(a.m1, c.p1 >= 0 ? c.m1 : 0) << c.typdef;
        EXPECT_EQ(b.p0, c.p2 >= 0 ? c.p2 : MAXELT_gen) << c.typdef;
        EXPECT_EQ(b.m0, c.p2 >= 0 ? c.m2 : 0) << c.typdef;
        EXPECT_EQ(b.p1, c.p3 >= 0 ? c.p3 : MAXELT_gen) << c.typdef;
        EXPECT_EQ(b.m1, c.p3 >= 0 ? c.m3 : 0) << c.typdef;
        EXPECT_EQ(std::vector<double>(a.pt, a.pt + 3), (std::vector<double>{1.5, 2.5, 3.5}));
        EXPECT_EQ(std::vector<double>(b.pt, b.pt + 3), (std::vector<double>{4.5, 5.5, 6.5}));
        EXPECT_EQ(h.mod, (std::vector<int>{0, 3}));
        EXPECT_EQ(h.dou, (std::vector<double>{7.25}));
        EXPECT_TRUE(h.pnt.empty());
        EXPECT_EQ(l_type(n), 6);
        EXPECT_EQ(l_trait(n), 3);
        EXPECT_EQ(l_couche(n), 7);
        EXPECT_EQ(l_ngda(n), 2);
        EXPECT_EQ(l_groupe(n), 5);
        EXPECT_EQ(l_color(n), 4);
        EXPECT_EQ(l_plan(n), 0);
        EXPECT_EQ(coords(n), std::vector<double>{}) << "the writer computes no geometry";
        expect_no_self_reference(n);
    }
    struct ArcCase {
        int typdef, type, sens, p0, m0, p2, m2, p4, m4, m5, m6;
    } arcs[] = {
        {1800, 3, 1, -1, 5, -1, 5, -1, 1, -1, 1},
        {1834, 6, 0, s, 2, k, 1, -1, -1, 1, -1},
        {1944, 3, 1, k, 0, k, 0, k, 1, 1, 1},
        {1833, 3, 0, s, 0, t, 0, MAXELT_gen, -1, -1, -1},
    };
    for (const auto& c : arcs) {
        const int n = arc(c.typdef, c.type, c.sens, 2, c.p0, c.m0, {1, 2, 3}, c.p2, c.m2, {4, 5, 6},
                          c.p4, c.m4, c.m5, c.m6, 9.5);
        const auto h = record(n);
        EXPECT_EQ(h.ent, (std::vector<int>{c.typdef, 232, 3}));
        ASSERT_EQ(h.tri.size(), 3u);
        EXPECT_EQ(h.tri[0].p0, c.p0 >= 0 ? c.p0 : MAXELT_gen);
        EXPECT_EQ(h.tri[0].m0, c.p0 >= 0 ? c.m0 : 0);
        EXPECT_EQ(h.tri[1].p0, c.p2 >= 0 ? c.p2 : MAXELT_gen);
        EXPECT_EQ(h.tri[1].m0, c.p2 >= 0 ? c.m2 : 0);
        EXPECT_EQ(h.tri[2].p0, c.p4 >= 0 ? c.p4 : MAXELT_gen);
        EXPECT_EQ(h.tri[2].m0, c.m4) << "the solution modifiers are always written";
        EXPECT_EQ(h.tri[2].m1, c.m5);
        EXPECT_EQ(h.tri[2].p1, MAXELT_gen);
        EXPECT_EQ(std::vector<double>(h.tri[2].pt, h.tri[2].pt + 3), (std::vector<double>{0, 0, 0}));
        EXPECT_EQ(h.mod, (std::vector<int>{c.m6, 2}));
        EXPECT_EQ(h.dou, (std::vector<double>{9.5}));
        EXPECT_EQ(l_type(n), c.type);
        EXPECT_EQ(l_sarc(n) != 0, c.sens != 0);
        expect_no_self_reference(n);
    }
}

// Rewriting keeps the element number, appends nothing and releases the old references.
TEST_F(CircleRecord, RewritingKeepsTheElement)
{
    const int s = segment(0, 0, 0, 10, 0, 0);
    const int n = cercle(1630, 0, s, -1, 0, 0, {}, -1, -1, 0, 0, {1, 1, 0}, 0);
    EXPECT_EQ(l_compt(s), 1);
    const int last = dernier_elt();
    int m = n;
    double p[3] = {3, 4, 0}, q[3] = {0, 0, 0};
    ASSERT_EQ(ecrit_cerclegeom(0, 1600, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0, p, q, 2, &m), 0);
    EXPECT_EQ(m, n);
    EXPECT_EQ(dernier_elt(), last);
    EXPECT_EQ(record(n).ent[0], 1600);
    EXPECT_EQ(l_compt(s), 0);
    ASSERT_EQ(exec_cerclegeom(230, n), 0);
    EXPECT_EQ(coords(n), (std::vector<double>{3, 6, 0, 3, 6, 0, 3, 4, 0}));
    // The arc writer likewise, its direction flag following isens.
    m = arc(1800, 3, 1, 0, -1, 0, {0, 0, 0}, -1, 0, {2, 0, 0}, -1, 1, 1, 1, 5);
    const int a = m;
    ASSERT_EQ(ecrit_arcgeom(0, 1800, 3, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1,
                            1, p, q, 5, &m),
              0);
    EXPECT_EQ(m, a);
    EXPECT_EQ(l_sarc(a), 0);
}

class FullCircleDatabase : public CircleRecord {
protected:
    std::string limits() const override { return "MAXELT 14\n"; }
};

// No room: 6, *noelt the element limit, nothing changed.
TEST_F(FullCircleDatabase, WritersGiveSixAndChangeNothing)
{
    while (aj_bdd_elt() > 0) {
    }
    const std::string before = state();
    double p[3] = {1, 2, 3};
    int n = 3;
    EXPECT_EQ(ecrit_cerclegeom(1, 1600, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0, p, p, 1, &n), 6);
    EXPECT_EQ(n, MAXELT_gen);
    n = 3;
    EXPECT_EQ(ecrit_arcgeom(1, 1800, 3, 0, 0, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1,
                            p, p, 1, &n),
              6);
    EXPECT_EQ(n, MAXELT_gen);
    EXPECT_TRUE(state() == before);
}

struct P2 {
    LD x, y;
};
LD len(LD x, LD y) { return std::sqrt(x * x + y * y); }
// Distance from (px, py) to the unlimited line through a and b.
LD dist_line(const double* a, const double* b, LD px, LD py)
{
    const LD dx = LD(b[0]) - a[0], dy = LD(b[1]) - a[1];
    return std::fabs(dx * (py - a[1]) - dy * (px - a[0])) / len(dx, dy);
}

void expect_circle(int n, LD cx, LD cy, LD z, LD r, const std::string& what)
{
    const auto f = coords(n);
    ASSERT_EQ(f.size(), 9u) << what;
    const LD want[9] = {cx, cy + r, z, cx, cy + r, z, cx, cy, z};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(f[i], double(want[i]), 1e-9 * (1 + std::fabs(double(want[i])))) << what << " value " << i;
}

// Every variant of the circle record, written once on references that are then moved at
// random; each re-execution is compared with the construction computed here: the centre (a
// typed point, a point element, a crossing, an extremity, a circle's centre), the radius
// (typed, through a point, tangent to a line, equal to or tangent to a circle, concentric
// offset) and the altitude.
TEST_F(CircleRecord, ReexecutionFollowsMovedReferences)
{
    std::mt19937 rng(1610);
    std::uniform_real_distribution<double> u(-100, 100), ur(2, 40), uz(-20, 20);
    const int p = point(0, 0, 0), s = segment(0, 0, 0, 1, 0, 0), t = segment(0, 0, 0, 0, 1, 0);
    const int k = circle(0, 0, 0, 1), k2 = circle(5, 5, 0, 1);
    const double c0[3] = {11, -7, 3};
    const double typed = 6.5, offset = 1.75, polar[3] = {30, 40, -2};
    struct Case {
        const char* what;
        int typdef, p0, p1, m0, m1, p2, p3, m2, m3, balt;
    };
    const Case cases[] = {
        {"typed centre and radius", 1600, -1, -1, 0, 0, -1, -1, 0, 0, 0},
        {"polar centre", 1610, -1, -1, 0, 0, -1, -1, 0, 0, 0},
        {"point element centre", 1620, p, -1, 0, 0, -1, -1, 0, 0, 0},
        {"crossing centre", 1650, s, t, 1, 1, -1, -1, 0, 0, 0},
        {"extremity centre", 1660, s, -1, 2, 0, -1, -1, 0, 0, 0},
        {"through a point element", 1602, -1, -1, 0, 0, p, -1, 1, 0, 0},
        {"through a crossing", 1605, -1, -1, 0, 0, s, t, 1, 1, 0},
        {"through an extremity", 1606, -1, -1, 0, 0, s, -1, 1, 0, 0},
        {"tangent to a line", 1603, -1, -1, 0, 0, t, -1, 0, 0, 0},
        {"radius of a circle", 1604, -1, -1, 0, 0, k, -1, 0, 0, 0},
        {"point element centre, radius of a circle", 1624, p, -1, 0, 0, k, -1, 0, 0, 0},
        {"line then typed centre", 1630, s, -1, 0, 0, -1, -1, 0, 0, 0},
        {"line then point element centre", 1632, s, -1, 0, 0, p, -1, 0, 0, 0},
        {"line then crossing centre", 1635, s, -1, 0, 0, s, t, 1, 1, 0},
        {"line then extremity centre", 1636, s, -1, 0, 0, t, -1, 2, 0, 0},
        {"concentric offset", 1640, k, -1, 0, 0, -1, -1, 0, 0, 0},
        {"concentric through a point", 1642, k, -1, 0, 0, p, -1, 1, 0, 0},
        {"concentric tangent to a line", 1643, k, -1, 0, 0, s, -1, 0, 0, 0},
        {"concentric near tangent", 1644, k, -1, 0, 0, k2, -1, 1, 0, 0},
        {"concentric far tangent", 1644, k, -1, 0, 0, k2, -1, -1, 0, 0},
        {"concentric through an extremity", 1646, k, -1, 0, 0, t, -1, 1, 0, 0},
        {"first altitude", 1602, -1, -1, 0, 0, p, -1, 1, 0, 1},
        {"second altitude", 1660, s, -1, 2, 0, -1, -1, 0, 0, 3},
        {"second altitude ignored for a circle", 1644, k, -1, 0, 0, k2, -1, 1, 0, 2},
    };
    std::vector<int> rec;
    for (const auto& c : cases) {
        std::vector<double> pt1(c0, c0 + 3), pt2 = {-4, 9, -6};
        if (c.typdef == 1610) pt1.assign(polar, polar + 3);
        const double rayon = c.typdef == 1640 ? offset : typed;
        const int n = cercle(c.typdef, c.balt, c.p0, c.p1, c.m0, c.m1,
                             c.typdef == 1630 ? std::vector<double>{} : pt1, c.p2, c.p3, c.m2, c.m3,
                             c.typdef == 1630 ? pt1 : pt2, rayon);
        rec.push_back(n);
        expect_no_self_reference(n);
    }
    for (int iter = 0; iter < 30; iter++) {
        // The references moved: each flat at a height of its own.
        const double P[3] = {u(rng), u(rng), uz(rng)};
        const double S0[3] = {u(rng), u(rng), uz(rng)}, S1[3] = {u(rng), u(rng), S0[2]};
        const double T0[3] = {u(rng), u(rng), S0[2]}, T1[3] = {u(rng), u(rng), S0[2]};
        const double K[4] = {u(rng), u(rng), uz(rng), ur(rng)}, K2[4] = {u(rng), u(rng), uz(rng), ur(rng)};
        const LD ux = LD(S1[0]) - S0[0], uy = LD(S1[1]) - S0[1], vx = LD(T1[0]) - T0[0],
                 vy = LD(T1[1]) - T0[1];
        const LD det = ux * vy - uy * vx;
        if (std::fabs(double(det)) < 50) continue;
        move(p, {P[0], P[1], P[2]});
        move(s, {S0[0], S0[1], S0[2], S1[0], S1[1], S1[2]});
        move(t, {T0[0], T0[1], T0[2], T1[0], T1[1], T1[2]});
        move_circle(k, K[0], K[1], K[2], K[3]);
        move_circle(k2, K2[0], K2[1], K2[2], K2[3]);
        const LD a = ((LD(T0[0]) - S0[0]) * vy - (LD(T0[1]) - S0[1]) * vx) / det;
        const P2 X = {S0[0] + a * ux, S0[1] + a * uy};
        const LD pr = polar[0], pa = LD(polar[1]) * M_PI / 180;
        const LD dk = len(LD(K2[0]) - K[0], LD(K2[1]) - K[1]);
        struct Want {
            LD cx, cy, z, r;
        };
        const Want want[] = {
            {c0[0], c0[1], c0[2], typed},
            {pr * std::cos(pa), pr * std::sin(pa), polar[2], typed},
            {P[0], P[1], P[2], typed},
            {X.x, X.y, S0[2], typed},
            {S1[0], S1[1], S1[2], typed},
            {c0[0], c0[1], P[2], len(P[0] - LD(c0[0]), P[1] - LD(c0[1]))},
            {c0[0], c0[1], S0[2], len(X.x - c0[0], X.y - c0[1])},
            {c0[0], c0[1], S0[2], len(S0[0] - LD(c0[0]), S0[1] - LD(c0[1]))},
            {c0[0], c0[1], T0[2], dist_line(T0, T1, c0[0], c0[1])},
            {c0[0], c0[1], c0[2], K[3]},
            {P[0], P[1], P[2], K[3]},
            {c0[0], c0[1], c0[2], dist_line(S0, S1, c0[0], c0[1])},
            {P[0], P[1], P[2], dist_line(S0, S1, P[0], P[1])},
            {X.x, X.y, S0[2], dist_line(S0, S1, X.x, X.y)},
            {T1[0], T1[1], T1[2], dist_line(S0, S1, T1[0], T1[1])},
            {K[0], K[1], K[2], K[3] + offset},
            {K[0], K[1], P[2], len(P[0] - LD(K[0]), P[1] - LD(K[1]))},
            {K[0], K[1], S0[2], dist_line(S0, S1, K[0], K[1])},
            {K[0], K[1], K[2], std::fabs(dk - K2[3])},
            {K[0], K[1], K[2], dk + K2[3]},
            {K[0], K[1], T0[2], len(T0[0] - LD(K[0]), T0[1] - LD(K[1]))},
            {c0[0], c0[1], c0[2], len(P[0] - LD(c0[0]), P[1] - LD(c0[1]))},
            {S1[0], S1[1], -6, typed},
            {K[0], K[1], K[2], std::fabs(dk - K2[3])},
        };
        static_assert(std::size(want) == std::size(cases));
        for (size_t i = 0; i < std::size(cases); i++) {
            const std::string what = std::string(cases[i].what) + " case " + std::to_string(iter);
            if (want[i].r < 0.01) continue;
            ASSERT_EQ(exec_cerclegeom(230, rec[i]), 0) << what;
            EXPECT_NE(l_exis(rec[i]), 0) << what;
            expect_circle(rec[i], want[i].cx, want[i].cy, want[i].z, want[i].r, what);
        }
    }
}

// The cases the record's rules single out.
TEST_F(CircleRecord, SingledOutCases)
{
    // A typed centre with its altitude; a polar centre.
    int n = cercle(1600, 1, -1, -1, 0, 0, {1, 2, 5}, -1, -1, 0, 0, {}, 10);
    ASSERT_EQ(exec_cerclegeom(230, n), 0);
    EXPECT_EQ(coords(n), (std::vector<double>{1, 12, 5, 1, 12, 5, 1, 2, 5}));
    n = cercle(1610, 0, -1, -1, 0, 0, {10, 90, 0}, -1, -1, 0, 0, {}, 1);
    ASSERT_EQ(exec_cerclegeom(230, n), 0);
    expect_circle(n, 0, 10, 0, 1, "polar");
    // Concentric offsets: -2 on a radius of 5 gives 3; -5 leaves no circle, silently.
    const int k = circle(0, 0, 0, 5);
    n = cercle(1640, 0, k, -1, 0, 0, {}, -1, -1, 0, 0, {}, -2);
    ASSERT_EQ(exec_cerclegeom(230, n), 0);
    expect_circle(n, 0, 0, 0, 3, "offset -2");
    const double mark[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    ecrit_cerclegeom(0, 1640, 3, 7, 2, 5, 4, 0, 0, k, -1, -1, -1, 0, 0, 0, 0, const_cast<double*>(mark),
                     const_cast<double*>(mark), -5, &n);
    e_tabfca(3, 3, mark, n);
    a_exis(n);
    std::string want = state();
    e_exis(n);
    EXPECT_EQ(exec_cerclegeom(230, n), 0) << "a radius below tolC is no failure of the replay";
    EXPECT_EQ(l_exis(n), 0);
    EXPECT_TRUE(state() == want) << "only the existence flag changed";
    // A radius of exactly tolC is kept, just below it is not.
    for (double r : {tolC, tolC * 0.999}) {
        n = cercle(1600, 0, -1, -1, 0, 0, {0, 0, 0}, -1, -1, 0, 0, {}, r);
        EXPECT_EQ(exec_cerclegeom(230, n), 0);
        EXPECT_EQ(l_exis(n) != 0, r >= tolC) << r;
    }
    // Outside the second circle: m0 -1 encloses it, 1 touches it on the near side.
    const int k2 = circle(20, 0, 0, 4);
    n = cercle(1644, 0, k, -1, 0, 0, {}, k2, -1, -1, 0, {}, 0);
    ASSERT_EQ(exec_cerclegeom(230, n), 0);
    expect_circle(n, 0, 0, 0, 24, "far side");
    n = cercle(1644, 0, k, -1, 0, 0, {}, k2, -1, 1, 0, {}, 0);
    ASSERT_EQ(exec_cerclegeom(230, n), 0);
    expect_circle(n, 0, 0, 0, 16, "near side");
    // A pair of kinds no dialogue makes: no circle, and a code rather than a circle at the origin.
    n = cercle(1633, 0, k, -1, 0, 0, {}, k, -1, 0, 0, {}, 4);
    EXPECT_EQ(exec_cerclegeom(230, n), -30003);
    EXPECT_EQ(l_exis(n), 0);
}

// No record: 119 and nothing changes. A deleted reference: 158, the element keeps its form and
// record and only stops existing (an arc of type 3, whose form is then left empty, reports 100
// by its own rule); the reference taken back, the element comes back; and the same for a line
// moved away and back, through the dispatcher.
TEST_F(CircleRecord, DeletedReferenceAndRecovery)
{
    {
        const int n = circle(1, 1, 0, 1);
        const std::string before = state();
        EXPECT_EQ(exec_cerclegeom(230, n), 119);
        EXPECT_EQ(exec_arcgeom(232, n), 119);
        EXPECT_TRUE(state() == before);
    }
    const int s = segment(0, 0, 0, 10, 0, 0), k = circle(0, 0, 0, 5);
    const int c = cercle(1630, 0, s, -1, 0, 0, {}, -1, -1, 0, 0, {3, 4, 0}, 0);
    const int a = arc(1800, 3, 1, 0, -1, 0, {0, 0, 0}, -1, 0, {4, 0, 0}, -1, 1, 1, 1, 0);
    const int b = arc(1900, 3, 1, 0, -1, 0, {0, 0, 0}, -1, 0, {4, 0, 0}, k, 1, 1, 1, 0);
    const int d = arc(1830, 3, 1, 0, s, 0, {}, -1, 0, {2, 3, 0}, -1, 1, 1, 1, 5);
    const int e = arc(1830, 6, 1, 0, s, 0, {}, -1, 0, {2, 3, 0}, -1, 1, 1, 1, 5);
    ASSERT_EQ(exec_arcgeom(232, e), 0);
    ASSERT_EQ(exec_cerclegeom(230, c), 0);
    ASSERT_EQ(exec_arcgeom(232, b), 0);
    ASSERT_EQ(exec_arcgeom(232, d), 0);
    expect_circle(c, 3, 4, 0, 4, "tangent to the line");
    EXPECT_EQ(exec_arcgeom(232, a), 100) << "radius 0";
    const auto fc = coords(c), fb = coords(b), fd = coords(d), fe = coords(e);
    ASSERT_EQ(sup_bdd_elt(s), 1);
    ASSERT_EQ(sup_bdd_elt(k), 1);
    EXPECT_LT(record(c).tri[0].p0, 0) << "a deleted reference reads back negated";
    for (int n : {c, b, d, e}) a_exis(n);
    const std::string want = state();
    for (int n : {c, b, d, e}) e_exis(n);
    EXPECT_EQ(exec_cerclegeom(230, c), 158);
    EXPECT_EQ(exec_arcgeom(232, b), 100) << "the radius circle is gone";
    EXPECT_EQ(exec_arcgeom(232, d), 100);
    EXPECT_EQ(exec_arcgeom(232, e), 158);
    EXPECT_TRUE(state() == want);
    ASSERT_EQ(recup_bdd_elt(s), 1);
    ASSERT_EQ(recup_bdd_elt(k), 1);
    EXPECT_EQ(appel_geo(230, c), 0);
    EXPECT_EQ(appel_geo(232, b), 0);
    EXPECT_EQ(appel_geo(232, d), 0);
    EXPECT_EQ(appel_geo(232, e), 0);
    for (int n : {c, b, d, e}) EXPECT_NE(l_exis(n), 0);
    EXPECT_EQ(coords(e), fe);
    EXPECT_EQ(coords(c), fc);
    EXPECT_EQ(coords(b), fb);
    EXPECT_EQ(coords(d), fd);
    // Moved away, the line leaves the arc without a solution; moved back it returns.
    move(s, {0, 20, 0, 10, 20, 0});
    EXPECT_EQ(appel_geo(232, d), 100);
    EXPECT_EQ(l_exis(d), 0);
    EXPECT_EQ(coords(d), fd);
    move(s, {0, 0, 0, 10, 0, 0});
    EXPECT_EQ(appel_geo(232, d), 0);
    EXPECT_EQ(coords(d), fd);
}

// The pair kinds of the arc kinds, tested in the rule's order.
TEST(ArcPairKind, Table)
{
    const struct {
        int t, kind;
    } cases[] = {{33, 117}, {34, 118}, {43, 119}, {44, 120}, {3, 113}, {23, 113}, {63, 113},
                 {30, 114}, {32, 114}, {36, 114}, {4, 115}, {54, 115}, {40, 116}, {42, 116},
                 {0, 111}, {22, 111}, {70, 111}, {56, 111}, {83, 113}};
    for (const auto& c : cases) {
        int k = -1;
        EXPECT_EQ(trouve_typemire_arc(c.t, &k), 0);
        EXPECT_EQ(k, c.kind) << c.t;
    }
}

}  // namespace

namespace {

using getest::coords;
using getest::record;
using LD = long double;

// One input of an arc as the test sees it: a point, a line through a and b, or a circle.
struct In {
    int cls;  // 1 point, 2 line, 3 circle
    LD ax = 0, ay = 0, bx = 0, by = 0, r = 0, z = 0;
};

struct C2 {
    LD x, y;
};

// The locus of the centres of the circles of radius R touching an input: a circle (centre,
// radius) or a line (point, direction).
struct Locus {
    bool line;
    LD x, y, dx, dy, rr;
};

Locus locus(const In& in, LD R, int tangency, int side)
{
    if (in.cls == 1) return {false, in.ax, in.ay, 0, 0, R};
    if (in.cls == 3) return {false, in.ax, in.ay, 0, 0, tangency == 1 ? std::fabs(R - in.r) : R + in.r};
    const LD dx = in.bx - in.ax, dy = in.by - in.ay, l = std::sqrt(dx * dx + dy * dy);
    return {true, in.ax - side * R * dy / l, in.ay + side * R * dx / l, dx, dy, 0};
}

std::vector<C2> meet(const Locus& a, const Locus& b)
{
    if (a.line && b.line) {
        const LD det = a.dx * b.dy - a.dy * b.dx;
        const LD t = ((b.x - a.x) * b.dy - (b.y - a.y) * b.dx) / det;
        return {{a.x + t * a.dx, a.y + t * a.dy}};
    }
    if (b.line) return meet(b, a);
    if (a.line) {
        const LD l = std::sqrt(a.dx * a.dx + a.dy * a.dy), ux = a.dx / l, uy = a.dy / l;
        const LD t0 = (b.x - a.x) * ux + (b.y - a.y) * uy;
        const LD fx = a.x + t0 * ux, fy = a.y + t0 * uy;
        const LD h2 = (b.x - fx) * (b.x - fx) + (b.y - fy) * (b.y - fy);
        const LD q = std::sqrt(std::max<LD>(0, b.rr * b.rr - h2));
        return {{fx + q * ux, fy + q * uy}, {fx - q * ux, fy - q * uy}};
    }
    const LD dx = b.x - a.x, dy = b.y - a.y, d = std::sqrt(dx * dx + dy * dy);
    const LD f = (a.rr * a.rr - b.rr * b.rr + d * d) / (2 * d);
    const LD h = std::sqrt(std::max<LD>(0, a.rr * a.rr - f * f));
    const LD mx = a.x + f * dx / d, my = a.y + f * dy / d;
    return {{mx - h * dy / d, my + h * dx / d}, {mx + h * dy / d, my - h * dx / d}};
}

bool on_input(const In& in, const double* p, LD tol)
{
    if (in.cls == 1) return std::hypot(double(in.ax - p[0]), double(in.ay - p[1])) < tol;
    if (in.cls == 3) return std::fabs(std::hypot(double(in.ax - p[0]), double(in.ay - p[1])) - in.r) < tol;
    const LD dx = in.bx - in.ax, dy = in.by - in.ay;
    return std::fabs(dx * (p[1] - in.ay) - dy * (p[0] - in.ax)) / std::sqrt(dx * dx + dy * dy) < tol;
}

class ArcRecord : public CircleRecord {};

// The kind digit of an input of a scenario and how its element is moved.
struct Role {
    int kind;  // the record's input kind: 0 free, 2 point element, 3 line, 4 circle, 7 extremity
    int elt = -1;
    int mode = 0;
};

// Every pair of inputs with every modifier, written once on references that are then moved at
// random, each input flat at a height of its own. Each re-execution must give a centre among
// the centres this test constructs for the modifiers that are not a choice, reach every such
// centre over the choice, put its ends on the inputs in the recorded direction, and take the
// heights of the inputs at its ends.
TEST_F(ArcRecord, ReexecutionFollowsMovedReferences)
{
    std::mt19937 rng(1832);
    std::uniform_real_distribution<double> u(-100, 100), uz(-20, 20), u01(0, 1);
    const double R = 10;
    const int pa = point(0, 0, 0), pb = point(1, 0, 0), seg = segment(0, 0, 0, 1, 0, 0);
    const int la = segment(0, 0, 0, 1, 0, 0), lb = segment(0, 0, 0, 0, 1, 0);
    const int ka = circle(0, 0, 0, 1), kb = circle(3, 0, 0, 1), kr = circle(0, 0, 0, R);
    struct Scenario {
        int typdef;
        Role first, second;
    };
    const Scenario scenarios[] = {
        {1800, {0}, {0}},          {1822, {2, pa}, {2, pb, 1}}, {1870, {7, seg, 2}, {0}},
        {1803, {0}, {3, lb}},      {1830, {3, la}, {0}},        {1823, {2, pa}, {3, lb}},
        {1804, {0}, {4, kb}},      {1840, {4, ka}, {0}},        {1833, {3, la}, {3, lb}},
        {1834, {3, la}, {4, kb}},  {1843, {4, ka}, {3, lb}},    {1844, {4, ka}, {4, kb}},
        {1903, {0}, {3, lb}},      {1944, {4, ka}, {4, kb}},
    };
    struct Rec {
        int n, sc, s, m0, m1, mod0;
    };
    std::vector<Rec> recs;
    for (int i = 0; i < int(std::size(scenarios)); i++) {
        const auto& sc = scenarios[i];
        for (int s : {1, -1})
            for (int m0 : {1, -1})
                for (int m1 : {1, -1})
                    for (int mod0 : {1, -1}) {
                        const int n = arc(sc.typdef, 3, s == 1, 0, sc.first.elt, sc.first.mode, {},
                                          sc.second.elt, sc.second.mode, {}, sc.typdef >= 1900 ? kr : -1,
                                          m0, m1, mod0, sc.typdef >= 1900 ? 0 : R);
                        recs.push_back({n, i, s, m0, m1, mod0});
                    }
    }
    auto free_point = [&](int n, int which, LD x, LD y, LD z) {
        TRIPLET t;
        l_tri_his(which, &t, n);
        t.pt[0] = double(x), t.pt[1] = double(y), t.pt[2] = double(z);
        e_tri_his(which, t, n);
    };
    for (int iter = 0; iter < 12; iter++) {
        // One geometry per pair of classes, made so that every modifier has its solutions.
        const double ox = u(rng), oy = u(rng), th = u01(rng) * 2 * M_PI;
        const LD cx = std::cos(th), cy = std::sin(th);
        const double zA = uz(rng), zB = uz(rng);
        move_circle(kr, u(rng), u(rng), uz(rng), R);
        std::vector<In> inA(std::size(scenarios)), inB(std::size(scenarios));
        for (size_t i = 0; i < std::size(scenarios); i++) {
            const auto& sc = scenarios[i];
            const int c1 = sc.first.kind == 3 ? 2 : sc.first.kind == 4 ? 3 : 1;
            const int c2 = sc.second.kind == 3 ? 2 : sc.second.kind == 4 ? 3 : 1;
            const int lo = std::min(c1, c2), hi = std::max(c1, c2);
            In a{lo}, b{hi};
            // In a frame turned by th about (ox, oy): the first class at the origin.
            auto put = [&](LD x, LD y, LD& X, LD& Y) {
                X = ox + x * cx - y * cy;
                Y = oy + x * cy + y * cx;
            };
            if (lo == 1 && hi == 1) {
                put(0, 0, a.ax, a.ay);
                put(4 + 14 * u01(rng), 0, b.ax, b.ay);
            } else if (lo == 1 && hi == 2) {
                put(-50, 0, b.ax, b.ay);
                put(50, 0, b.bx, b.by);
                put(u(rng) / 4, (u01(rng) < 0.5 ? 1 : -1) * (3 + 15 * u01(rng)), a.ax, a.ay);
            } else if (lo == 1 && hi == 3) {
                b.r = 2 + 6 * u01(rng);
                const LD d = b.r + 1 + (19 - 2 * b.r - 1) * u01(rng);
                put(0, 0, b.ax, b.ay);
                put(d, 0, a.ax, a.ay);
            } else if (lo == 2 && hi == 2) {
                put(-30, 0, a.ax, a.ay);
                put(30, 0, a.bx, a.by);
                const LD phi = 0.3 + 2.5 * u01(rng);
                put(0, 0, b.ax, b.ay);
                put(40 * std::cos(phi), 40 * std::sin(phi), b.bx, b.by);
            } else if (lo == 2 && hi == 3) {
                b.r = 34 + 26 * u01(rng);
                put(-80, 0, a.ax, a.ay);
                put(80, 0, a.bx, a.by);
                put(u(rng) / 5, (u01(rng) - 0.5) * b.r / 2, b.ax, b.ay);
            } else {
                a.r = 100 + 100 * u01(rng);
                b.r = 100 + 100 * u01(rng);
                const LD lo_d = std::fabs(a.r - b.r), hi_d = a.r + b.r;
                const LD d = lo_d + (hi_d - lo_d) * (0.2 + 0.6 * u01(rng));
                put(0, 0, a.ax, a.ay);
                put(d, 0, b.ax, b.ay);
            }
            // The record's first input is the lower class unless the pair is exchanged.
            const bool swapped = c2 < c1;
            inA[i] = swapped ? b : a;
            inB[i] = swapped ? a : b;
            inA[i].z = zA;
            inB[i].z = zB;
        }
        auto place = [&](const Role& role, const In& in) {
            switch (role.kind) {
            case 2: move(role.elt, {double(in.ax), double(in.ay), double(in.z)}); break;
            case 7: move(role.elt, {double(in.ax) - 7, double(in.ay) + 3, 55, double(in.ax), double(in.ay), double(in.z)}); break;
            case 3: move(role.elt, {double(in.ax), double(in.ay), double(in.z), double(in.bx), double(in.by), double(in.z)}); break;
            case 4: move_circle(role.elt, double(in.ax), double(in.ay), double(in.z), double(in.r)); break;
            default: break;
            }
        };
        std::map<std::vector<int>, std::set<std::pair<long, long>>> reached;
        std::map<std::vector<int>, std::vector<C2>> wanted;
        for (const auto& rc : recs) {
            const auto& sc = scenarios[rc.sc];
            const In &A = inA[rc.sc], &B = inB[rc.sc];
            place(sc.first, A);
            place(sc.second, B);
            if (sc.first.kind == 0) free_point(rc.n, 0, A.ax, A.ay, A.z);
            if (sc.second.kind == 0) free_point(rc.n, 1, B.ax, B.ay, B.z);
            const std::string what = std::to_string(sc.typdef) + " s " + std::to_string(rc.s) + " m " +
                                     std::to_string(rc.m0) + std::to_string(rc.m1) + std::to_string(rc.mod0) +
                                     " case " + std::to_string(iter);
            ASSERT_EQ(exec_arcgeom(232, rc.n), 0) << what;
            const auto F = coords(rc.n);
            ASSERT_EQ(F.size(), 9u);
            // The inputs in the order of the construction: points, then lines, then circles.
            const bool swapped = B.cls < A.cls;
            const In &X = swapped ? B : A, &Y = swapped ? A : B;
            std::vector<C2> want;
            std::vector<int> key = {rc.sc, rc.s};
            if (X.cls == 1 && Y.cls == 1) {
                for (const C2& c : meet(locus(X, R, 0, 0), locus(Y, R, 0, 0))) {
                    const LD side = (Y.ax - X.ax) * (c.y - X.ay) - (Y.ay - X.ay) * (c.x - X.ax);
                    if ((side > 0) == (rc.m0 > 0)) want = {c};
                }
                key.push_back(rc.m0);
            } else if (X.cls == 1 && Y.cls == 2) {
                const LD side = (Y.bx - Y.ax) * (X.ay - Y.ay) - (Y.by - Y.ay) * (X.ax - Y.ax);
                want = meet(locus(X, R, 0, 0), locus(Y, R, 0, side > 0 ? 1 : -1));
            } else if (X.cls == 1 && Y.cls == 3) {
                want = meet(locus(X, R, 0, 0), locus(Y, R, rc.m0, 0));
                key.push_back(rc.m0);
            } else if (X.cls == 2 && Y.cls == 2) {
                want = meet(locus(X, R, 0, rc.m0), locus(Y, R, 0, rc.m1));
                key.insert(key.end(), {rc.m0, rc.m1});
            } else if (X.cls == 2 && Y.cls == 3) {
                want = meet(locus(X, R, 0, rc.mod0), locus(Y, R, rc.m0, 0));
                key.insert(key.end(), {rc.m0, rc.mod0});
            } else {
                want = meet(locus(X, R, rc.m0, 0), locus(Y, R, rc.m1, 0));
                key.insert(key.end(), {rc.m0, rc.m1});
            }
            ASSERT_FALSE(want.empty()) << what;
            const C2* hit = nullptr;
            for (const C2& c : want)
                if (std::hypot(double(c.x - F[6]), double(c.y - F[7])) < 1e-7) hit = &c;
            ASSERT_NE(hit, nullptr) << what << " centre " << F[6] << " " << F[7];
            reached[key].insert({std::lround(double(hit->x) * 1e5), std::lround(double(hit->y) * 1e5)});
            wanted[key] = want;
            for (int e : {0, 3})
                EXPECT_NEAR(std::hypot(F[e] - F[6], F[e + 1] - F[7]), R, 1e-7) << what;
            const double* on_first = rc.s == 1 ? F.data() : F.data() + 3;
            const double* on_second = rc.s == 1 ? F.data() + 3 : F.data();
            EXPECT_TRUE(on_input(A, on_first, 1e-7)) << what;
            EXPECT_TRUE(on_input(B, on_second, 1e-7)) << what;
            EXPECT_NEAR(on_first[2], double(A.z), 1e-9) << what;
            EXPECT_NEAR(on_second[2], double(B.z), 1e-9) << what;
            EXPECT_NEAR(F[8], (double(A.z) + double(B.z)) / 2, 1e-9) << what;
        }
        // Over the choice every constructed centre is reached.
        for (const auto& [key, want] : wanted) {
            std::set<std::pair<long, long>> all;
            for (const C2& c : want) all.insert({std::lround(double(c.x) * 1e5), std::lround(double(c.y) * 1e5)});
            EXPECT_EQ(reached[key].size(), all.size()) << "scenario " << scenarios[key[0]].typdef;
        }
    }
}

}  // namespace

namespace {

using getest::coords;

class ArcCases : public CircleRecord {};

// Failures leave the element's form and record and clear only its existence flag.
TEST_F(ArcCases, FailuresClearOnlyTheExistence)
{
    const int s = segment(0, 0, 0, 10, 0, 0);
    struct Case {
        const char* what;
        int typdef, type, p0, want;
        std::vector<double> a, b;
        double rayon;
    } cases[] = {
        {"chord longer than the diameter", 1800, 3, -1, 100, {0, 0, 0}, {30, 0, 0}, 10},
        {"radius below tolC", 1800, 3, -1, 100, {0, 0, 0}, {1, 0, 0}, 0.00005},
        {"first kind 8 on a full circle", 1880, 6, -1, -30003, {0, 0, 0}, {1, 0, 0}, 10},
        {"first kind 8 on an arc", 1880, 3, -1, 100, {0, 0, 0}, {1, 0, 0}, 10},
        {"second kind 7", 1807, 6, -1, -30003, {0, 0, 0}, {1, 0, 0}, 10},
        {"point too far from the line", 1830, 3, s, 100, {}, {0, 30, 0}, 5},
        {"a typdef below the arcs", 1700, 6, -1, -30003, {0, 0, 0}, {1, 0, 0}, 10},
    };
    const double mark[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const auto& c : cases) {
        const int n = arc(c.typdef, c.type, 1, 0, c.p0, 0, c.a, -1, 0, c.b, -1, 1, 1, 1, c.rayon);
        e_tabfca(3, 3, mark, n);
        a_exis(n);
        const std::string want = state();
        e_exis(n);
        EXPECT_EQ(exec_arcgeom(232, n), c.want) << c.what;
        EXPECT_EQ(l_exis(n), 0) << c.what;
        EXPECT_TRUE(state() == want) << c.what;
    }
}

// With the direction flag set an arc runs from its first input to its second: a line then a
// point starts on the line; cleared, it starts at the point.
TEST_F(ArcCases, DirectionChoosesTheStart)
{
    const int s = segment(-20, 0, 0, 20, 0, 0);
    for (int sens : {1, 0}) {
        const int n = arc(1830, 3, sens, 0, s, 0, {}, -1, 0, {2, 6, 0}, -1, 1, 1, 1, 5);
        ASSERT_EQ(exec_arcgeom(232, n), 0);
        const auto f = coords(n);
        const double* on_line = sens ? f.data() : f.data() + 3;
        const double* at_point = sens ? f.data() + 3 : f.data();
        EXPECT_NEAR(on_line[1], 0, 1e-9) << sens;
        EXPECT_NEAR(at_point[0], 2, 1e-9) << sens;
        EXPECT_NEAR(at_point[1], 6, 1e-9) << sens;
    }
}

// The heights of the ends: along a sloped line, along an arc by angle, on two sloped lines; a
// full circle takes the height of its end; the altitude bits name the ends at the record's
// first and second inputs whatever order the construction takes them in.
TEST_F(ArcCases, Altitudes)
{
    {
        const int l = segment(-10, 0, 0, 10, 0, 20);
        const int n = arc(1803, 3, 1, 0, -1, 0, {0, 5, 1}, l, 0, {}, -1, 1, 1, 1, 5);
        ASSERT_EQ(exec_arcgeom(232, n), 0);
        const auto f = coords(n);
        EXPECT_NEAR(f[2], 1, 1e-12);
        EXPECT_NEAR(f[4], 0, 1e-9);
        EXPECT_NEAR(f[5], f[3] + 10, 1e-9) << "the line's height at the contact";
        EXPECT_NEAR(f[8], (f[2] + f[5]) / 2, 1e-12);
    }
    {
        // An arc from angle 0 (height 0) to pi (height 10) about the origin.
        const int k = element(3, {10, 0, 0, -10, 0, 10, 0, 0, 5});
        const int n = arc(1804, 3, 1, 0, -1, 0, {3, 18, 4}, k, 0, {}, -1, -1, 1, 1, 5);
        ASSERT_EQ(exec_arcgeom(232, n), 0);
        const auto f = coords(n);
        EXPECT_NEAR(std::hypot(f[3], f[4]), 10, 1e-9);
        const double a = std::atan2(f[4], f[3]);
        ASSERT_GT(a, 0);
        EXPECT_NEAR(f[5], a / M_PI * 10, 1e-9);
        EXPECT_NEAR(f[2], 4, 1e-12);
    }
    {
        const int l1 = segment(0, 0, 0, 100, 0, 50), l2 = segment(0, 0, 10, 0, 100, 30);
        const int n = arc(1833, 3, 1, 0, l1, 0, {}, l2, 0, {}, -1, 1, -1, 1, 10);
        ASSERT_EQ(exec_arcgeom(232, n), 0);
        const auto f = coords(n);
        EXPECT_NEAR(f[0], 10, 1e-9);
        EXPECT_NEAR(f[2], 5, 1e-9);
        EXPECT_NEAR(f[4], 10, 1e-9);
        EXPECT_NEAR(f[5], 12, 1e-9);
        // The same as a full circle: one height, its end's.
        const int c = arc(1833, 6, 1, 0, l1, 0, {}, l2, 0, {}, -1, 1, -1, 1, 10);
        ASSERT_EQ(exec_arcgeom(232, c), 0);
        const auto g = coords(c);
        EXPECT_NEAR(g[2], 12, 1e-9);
        EXPECT_NEAR(g[5], 12, 1e-9);
        EXPECT_NEAR(g[8], 12, 1e-9);
    }
    // The bits, on a pair taken in its order and on one the construction exchanges; the inputs
    // are elements at height 0, the heights stored with them 7 and 9.
    const int s = segment(-20, 0, 0, 20, 0, 0), p = point(-3, 0, 0), q = point(2, 6, 0);
    struct Case {
        int typdef, sens, balt;
        double z_first, z_second;  // heights wanted at the ends on the first and second input
    } cases[] = {
        {1822, 1, 0, 0, 0}, {1822, 1, 1, 7, 0}, {1822, 1, 2, 0, 9}, {1822, 0, 1, 7, 0},
        {1822, 0, 3, 7, 9}, {1832, 1, 0, 0, 0}, {1832, 1, 1, 7, 0}, {1832, 1, 2, 0, 9},
        {1832, 0, 1, 7, 0}, {1832, 0, 2, 0, 9}, {1832, 0, 3, 7, 9},
    };
    for (const auto& c : cases) {
        const bool line = c.typdef == 1832;
        const int n = arc(c.typdef, 3, c.sens, c.balt, line ? s : p, 0, {0, 0, 7}, q, 1, {0, 0, 9},
                          -1, 1, 1, 1, 5);
        ASSERT_EQ(exec_arcgeom(232, n), 0) << c.typdef;
        const auto f = coords(n);
        const double* first = c.sens ? f.data() : f.data() + 3;
        const double* second = c.sens ? f.data() + 3 : f.data();
        EXPECT_NEAR(second[0], 2, 1e-9);
        EXPECT_EQ(first[2], c.z_first) << c.typdef << " sens " << c.sens << " bits " << c.balt;
        EXPECT_EQ(second[2], c.z_second) << c.typdef << " sens " << c.sens << " bits " << c.balt;
        EXPECT_EQ(f[8], (c.z_first + c.z_second) / 2);
    }
}

}  // namespace

namespace {

using getest::coords;
using getest::record;

class CirclePiece : public CircleRecord {
protected:
    // The database written as a piece body with its header, as the piece file keeps it.
    void save(const char* name)
    {
        GLOBALE h{};
        alloue_stucture_globale(1, &h);
        h.typ[0] = GLO_GLOBALE;
        alloue_champs_globale(1, GLO_GLOBALE, &h.chp[0]);
        h.nbe[0] = 1;
        GLOBALE* v = reinterpret_cast<GLOBALE*>(h.chp[0]);
        alloue_stucture_globale(3, v);
        v->typ[0] = GLO_INT2;
        alloue_champs_globale(1, GLO_INT2, &v->chp[0]);
        v->nbe[0] = 1;
        *reinterpret_cast<int16_t*>(v->chp[0]) = FIC_VERSION_COURANTE;
        ASSERT_EQ(ecrit_bdd_bin(dir_.path().c_str(), name, &h), 0);
        desalloue_stucture_globale(&h);
    }
    void reload(const char* name)
    {
        ferme_bdd();
        ASSERT_EQ(ouvre_bdd(), 0);
        GLOBALE h{};
        int version = 0;
        ASSERT_EQ(lire_bdd_bin(0, dir_.path().c_str(), name, 0, &version, &h), 0);
        desalloue_stucture_globale(&h);
    }
};

// Circles and arcs on every kind of reference, saved, read back into a fresh database and
// recomputed: the same records, references and canonical forms, and a moved reference still
// drives them after the reading.
TEST_F(CirclePiece, SavedReadBackAndRecomputed)
{
    const int p = point(3, 4, 1), s = segment(-20, 0, 0, 20, 0, 0), t = segment(0, -20, 0, 0, 20, 0);
    const int k = circle(30, 30, 2, 5), k2 = circle(14, 30, 2, 4), kr = circle(50, 50, 0, 6);
    std::vector<int> made = {
        cercle(1600, 1, -1, -1, 0, 0, {1, 2, 5}, -1, -1, 0, 0, {}, 10),
        cercle(1652, 0, s, t, 1, 1, {}, p, -1, 1, 0, {}, 0),
        cercle(1640, 0, k, -1, 0, 0, {}, -1, -1, 0, 0, {}, -1.5),
        cercle(1644, 0, k, -1, 0, 0, {}, k2, -1, -1, 0, {}, 0),
        cercle(1632, 0, s, -1, 0, 0, {}, p, -1, 0, 0, {}, 0),
        arc(1830, 3, 1, 0, s, 0, {}, -1, 0, {2, 6, 0}, -1, 1, 1, 1, 5),
        arc(1833, 3, 0, 0, s, 0, {}, t, 0, {}, -1, 1, -1, 1, 4),
        arc(1944, 3, 1, 0, k, 0, {}, k2, 0, {}, kr, -1, -1, 1, 0),
        arc(1802, 3, 1, 0, -1, 0, {9, 4, 0}, p, 1, {}, -1, 1, 1, 1, 5),
    };
    std::vector<std::vector<double>> forms;
    for (int n : made) {
        const int r = l_type(n) == 6 && record(n).ent[1] == 230 ? exec_cerclegeom(230, n) : exec_arcgeom(232, n);
        ASSERT_EQ(r, 0) << record(n).ent[0];
        ASSERT_NE(l_exis(n), 0) << record(n).ent[0];
        forms.push_back(coords(n));
        expect_no_self_reference(n);
    }
    std::vector<getest::Record> recs;
    for (int n : made) recs.push_back(record(n));
    save("circles.bin");
    reload("circles.bin");
    for (size_t i = 0; i < made.size(); i++) {
        const int n = made[i];
        ASSERT_TRUE(valid_elt(n));
        const auto h = record(n);
        EXPECT_EQ(h.ent, recs[i].ent);
        EXPECT_EQ(h.mod, recs[i].mod);
        EXPECT_EQ(h.dou, recs[i].dou);
        ASSERT_EQ(h.tri.size(), recs[i].tri.size());
        for (size_t j = 0; j < h.tri.size(); j++) {
            EXPECT_EQ(h.tri[j].p0, recs[i].tri[j].p0);
            EXPECT_EQ(h.tri[j].p1, recs[i].tri[j].p1);
            EXPECT_EQ(h.tri[j].m0, recs[i].tri[j].m0);
            EXPECT_EQ(h.tri[j].m1, recs[i].tri[j].m1);
            EXPECT_EQ(std::vector<double>(h.tri[j].pt, h.tri[j].pt + 3),
                      std::vector<double>(recs[i].tri[j].pt, recs[i].tri[j].pt + 3));
        }
        EXPECT_EQ(coords(n), forms[i]) << "as read";
        const int r = h.ent[1] == 230 ? appel_geo(230, n) : appel_geo(232, n);
        EXPECT_EQ(r, 0) << h.ent[0];
        EXPECT_EQ(coords(n), forms[i]) << "recomputed " << h.ent[0];
        EXPECT_NE(l_exis(n), 0) << h.ent[0];
        expect_no_self_reference(n);
    }
    // The references still drive the elements.
    move(s, {-20, 1, 0, 20, 1, 0});
    ASSERT_EQ(appel_geo(230, made[4]), 0);
    expect_circle(made[4], 3, 4, 1, 3, "tangent to the moved line");
}

}  // namespace

namespace {

class CircleOnScreen : public CircleRecord {
protected:
    // The pixels a drawing of element n lights, as (x, y up) in the window.
    std::vector<std::pair<int, int>> drawn(int n)
    {
        settle();
        const auto avant = grab(fen_);
        pleltgeo_c(fen_, n, 0, 0);
        settle();
        const auto apres = grab(fen_);
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        std::vector<std::pair<int, int>> lit;
        for (size_t k = 0; k < apres.size(); k++)
            if (apres[k] != avant[k])
                lit.push_back({int(k % size_t(a.width)), a.height - 1 - int(k / size_t(a.width))});
        if (const char* f = getenv("ZV_ARC_PPM")) {
            FILE* o = fopen(f, "wb");
            if (o) {
                fprintf(o, "P6 %d %d 255\n", a.width, a.height);
                for (unsigned long p : apres) {
                    const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
                    fwrite(rgb, 1, 3, o);
                }
                fclose(o);
            }
        }
        return lit;
    }
};

// A circle and an arc recomputed from their records are drawn on the real X server where the
// record puts them: every lit pixel on the circle, or on the arc's side of its chord; a circle
// whose recomputation failed is not drawn.
TEST_F(CircleOnScreen, RecomputedCirclesAreDrawnWhereTheRecordPutsThem)
{
    const int p = point(200, 150, 0);
    const int c = cercle(1620, 0, p, -1, 0, 0, {}, -1, -1, 0, 0, {}, 60);
    ASSERT_EQ(exec_cerclegeom(230, c), 0);
    auto lit = drawn(c);
    EXPECT_GT(lit.size(), 150u);
    int off = 0;
    for (auto [x, y] : lit) off += std::fabs(std::hypot(x - 200.0, y - 150.0) - 60) > 3;
    EXPECT_EQ(off, 0);
    // The arc through (320, 100) and (420, 100) of radius 50, run backwards: counter-clockwise
    // from (420, 100) round to (320, 100), the half above the centre. The elements are drawn
    // dashed (line style 3).
    const int a = arc(1800, 3, 0, 0, -1, 0, {320, 100, 0}, -1, 0, {420, 100, 0}, -1, 1, 1, 1, 50);
    ASSERT_EQ(exec_arcgeom(232, a), 0);
    const auto f = coords(a);
    ASSERT_NEAR(f[6], 370, 1e-9);
    ASSERT_NEAR(f[7], 100, 1e-9);
    lit = drawn(a);
    EXPECT_GT(lit.size(), 60u);
    off = 0;
    for (auto [x, y] : lit) off += std::fabs(std::hypot(x - 370.0, y - 100.0) - 50) > 3 || y < 97;
    EXPECT_EQ(off, 0);
    // Moved so that the circle cannot be: nothing drawn.
    const int l = segment(0, 0, 0, 10, 0, 0);
    const int t = cercle(1632, 0, l, -1, 0, 0, {}, p, -1, 0, 0, {}, 0);
    move(p, {5, 0, 0});
    EXPECT_EQ(exec_cerclegeom(230, t), 0);
    EXPECT_EQ(l_exis(t), 0);
    EXPECT_TRUE(drawn(t).empty());
}

}  // namespace
