// Infinite line and segment records: what the writers store, re-execution against closed-form
// constructions while the referenced elements move, failures that leave the element and its
// record, the construction modifiers, and the segment dialogue driven by the user.
#include "ge_screen.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_dem.h"
#include "bd_cpy.h"
#include "ba_msg.h"
#include "ap_cmd.h"
#include "ba_svc.h"
#include "bd_pla.h"
#include "ge_ecr.h"
#include "gr_fen.h"
#include "gr_ent.h"
#include "io_dev.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"


namespace {

using getest::coords;
using getest::record;
using V = std::array<double, 3>;

V sub(V a, V b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V add(V a, V b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V mul(V a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
double norm(V a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
V unit(V a) { return mul(a, 1 / norm(a)); }
double dot2(V a, V b) { return a[0] * b[0] + a[1] * b[1]; }
// The left normal in the plane of a direction, unit.
V left(V d)
{
    const double n = std::hypot(d[0], d[1]);
    return {-d[1] / n, d[0] / n, 0};
}

class LineSeg : public getest::Screen {
protected:
    static void place(int n, std::vector<double> p) { e_tabfca(3, int32_t(p.size() / 3), p.data(), n); }
    // An arc of centre c and radius r from angle a0 to a1 (counter-clockwise), flat at z.
    static int arc(V c, double r, double a0, double a1)
    {
        return element(3, {c[0] + r * std::cos(a0), c[1] + r * std::sin(a0), c[2], c[0] + r * std::cos(a1),
                           c[1] + r * std::sin(a1), c[2], c[0], c[1], c[2]});
    }
    static void arc_coords(int n, V c, double r, double a0, double a1)
    {
        place(n, {c[0] + r * std::cos(a0), c[1] + r * std::sin(a0), c[2], c[0] + r * std::cos(a1),
                                 c[1] + r * std::sin(a1), c[2], c[0], c[1], c[2]});
    }
    static int ligne(int typdef, int balt, int p0, int m0, int p1, int m1, int p2, int m2, int p3, int m3,
                     V pt0, V pt1, double rval, double lons, V tr = {0, 0, 0})
    {
        int n = MAXELT_gen;
        EXPECT_EQ(ecrit_droitegeom(1, typdef, 5, 1, 2, 0, 0, 3, 0, balt, p0, p1, p2, p3, m0, m1, m2, m3,
                                   pt0.data(), pt1.data(), tr.data(), rval, lons, &n),
                  0);
        return n;
    }
    static int seg(int typdef, int balt, int p0, int m0, int p1, int m1, int p2, int m2, int p3, int m3,
                   V pt0, V pt1, V tr0 = {0, 0, 0}, V tr1 = {0, 0, 0}, double t0 = 0, double t1 = 0,
                   int type = 2)
    {
        int n = MAXELT_gen;
        EXPECT_EQ(ecrit_segmentgeom(1, typdef, type, 1, 2, 0, 0, 3, 0, balt, 0.25, 0, 0, 0, 0, p0, p1, p2, p3,
                                    m0, m1, m2, m3, pt0.data(), pt1.data(), tr0.data(), tr1.data(), t0, t1, &n),
                  0);
        return n;
    }
    static V at(int n, int k)
    {
        const auto c = coords(n);
        return {c[3 * k], c[3 * k + 1], c[3 * k + 2]};
    }
};

template <class A>
void expect_v(const A& a, V b, double tol, const std::string& what)
{
    for (int k = 0; k < 3; k++) EXPECT_NEAR(a[k], b[k], tol) << what << " coordinate " << k;
}

// The line writer: head, two references (elements only when given), the typed values for the
// polar kinds, the option word, construction value and length; the bisectors' function code.
TEST_F(LineSeg, LineWriterStoresItsRecord)
{
    const int s = segment(0, 0, 0, 1, 0, 0), p = point(1, 1, 1);
    struct Case {
        int typdef, code, p0, p1, p2;
        bool typed;
    } cases[] = {{1200, 210, -1, -1, -1, false}, {1210, 210, -1, -1, -1, true}, {1213, 210, -1, -1, s, true},
                 {1223, 210, p, -1, s, false},   {1250, 210, s, p, -1, false},   {1283, 214, s, -1, s, false},
                 {1284, 214, s, -1, -1, false},  {1290, 214, s, -1, p, false}};
    for (const auto& c : cases) {
        const int n = ligne(c.typdef, 2, c.p0, 3, c.p1, -1, c.p2, 4, -1, 0, {1, 2, 3}, {4, 5, 6}, 30, 7,
                            {10, 20, 30});
        const auto h = record(n);
        EXPECT_EQ(h.ent, (std::vector<int>{c.typdef, c.code, 2})) << c.typdef;
        ASSERT_EQ(h.tri.size(), 2u);
        EXPECT_EQ(h.tri[0].p0, c.p0 >= 0 ? c.p0 : MAXELT_gen);
        EXPECT_EQ(h.tri[0].m0, c.p0 >= 0 ? 3 : 0);
        EXPECT_EQ(h.tri[0].p1, c.p1 >= 0 ? c.p1 : MAXELT_gen);
        EXPECT_EQ(h.tri[1].p0, c.p2 >= 0 ? c.p2 : MAXELT_gen);
        EXPECT_EQ(h.tri[1].m0, c.p2 >= 0 ? 4 : 0);
        EXPECT_EQ(h.tri[1].p1, MAXELT_gen);
        const V want = c.typed ? V{10, 20, 30} : V{1, 2, 3};
        expect_v(h.tri[0].pt, want, 0, std::to_string(c.typdef));
        expect_v(h.tri[1].pt, (V{4, 5, 6}), 0, std::to_string(c.typdef));
        EXPECT_EQ(h.mod, (std::vector<int>{0, 2}));
        EXPECT_EQ(h.dou, (std::vector<double>{30, 7}));
        EXPECT_EQ(l_type(n), 5);
        EXPECT_EQ(l_trait(n), 1);
        EXPECT_EQ(l_couche(n), 2);
        EXPECT_EQ(l_color(n), 3);
        EXPECT_EQ(l_plan(n), 0);
        // The no-element value is the table's capacity, never the element's own number.
        for (const auto& t : h.tri) {
            EXPECT_NE(t.p0, n);
            EXPECT_NE(t.p1, n);
        }
    }
    EXPECT_NE(MAXELT_gen, dernier_elt() + 1);
}

// The segment writer: typed values stand for polar ends (start 1, end 1 or 9), obstacle segments
// carry a third reference written first and style 2 for type 1011; mode 0 is never written.
TEST_F(LineSeg, SegmentWriterStoresItsRecord)
{
    const int s = segment(0, 0, 0, 1, 0, 0), p = point(1, 1, 1);
    struct Case {
        int typdef, type, p0, p2;
        bool typed0, typed1;
        int nb, trait;
    } cases[] = {{1400, 2, -1, -1, false, false, 2, 1}, {1410, 2, -1, -1, true, false, 2, 1},
                 {1401, 5, -1, -1, false, true, 2, 1},  {1409, 2, -1, -1, false, true, 2, 1},
                 {1427, 2, p, -1, false, false, 2, 1},  {1434, 2, s, s, false, false, 2, 1},
                 {1400, 1011, -1, -1, false, false, 3, 2}, {1422, 1012, p, p, false, false, 3, 1}};
    for (const auto& c : cases) {
        const int n = seg(c.typdef, 3, c.p0, 2, -1, 0, c.p2, -1, -1, 0, {1, 2, 3}, {4, 5, 6}, {7, 8, 9},
                          {10, 11, 12}, 0.5, 1.5, c.type);
        const auto h = record(n);
        const std::string what = std::to_string(c.typdef) + "/" + std::to_string(c.type);
        EXPECT_EQ(h.ent, (std::vector<int>{c.typdef, 212, c.nb})) << what;
        ASSERT_EQ((int)h.tri.size(), c.nb) << what;
        EXPECT_EQ(h.tri[0].p0, c.p0 >= 0 ? c.p0 : MAXELT_gen) << what;
        EXPECT_EQ(h.tri[0].m0, c.p0 >= 0 ? 2 : 0) << what;
        EXPECT_EQ(h.tri[1].p0, c.p2 >= 0 ? c.p2 : MAXELT_gen) << what;
        EXPECT_EQ(h.tri[1].m0, c.p2 >= 0 ? -1 : 0) << what;
        expect_v(h.tri[0].pt, c.typed0 ? V{7, 8, 9} : V{1, 2, 3}, 0, what);
        expect_v(h.tri[1].pt, c.typed1 ? V{10, 11, 12} : V{4, 5, 6}, 0, what);
        if (c.nb == 3) {
            EXPECT_EQ(h.tri[2].p0, MAXELT_gen);
            expect_v(h.tri[2].pt, (V{0.25, 0, 0}), 0, what);
        }
        EXPECT_EQ(h.mod, (std::vector<int>{0, 3})) << what;
        EXPECT_EQ(h.dou, (std::vector<double>{0.5, 1.5})) << what;
        EXPECT_EQ(l_type(n), c.type) << what;
        EXPECT_EQ(l_trait(n), c.trait) << what;
        EXPECT_EQ(l_couche(n), 2);
        EXPECT_EQ(l_color(n), 3);
    }
    // The reduced writer: a type 2 segment with no end references and no typed values.
    int n = MAXELT_gen;
    const double a[3] = {1, 1, 0}, b[3] = {3, 1, 0};
    ASSERT_EQ(ecrit_segmentgeom_s(1, 1400, 4, 5, 0, 0, 6, 0, 0, -1, -1, 0, 0, a, b, &n), 0);
    const auto h = record(n);
    EXPECT_EQ(h.ent, (std::vector<int>{1400, 212, 2}));
    EXPECT_EQ(h.tri[1].p0, MAXELT_gen);
    EXPECT_EQ(l_type(n), 2);
    ASSERT_EQ(exec_segmentgeom(212, n), 0);
    EXPECT_EQ(coords(n), (std::vector<double>{1, 1, 0, 3, 1, 0}));
}

// Rewriting replaces the record of the same element, appends nothing and lets the old
// references go.
TEST_F(LineSeg, RewritingKeepsTheElement)
{
    const int p = point(1, 1, 1);
    const int n = seg(1422, 0, p, 1, -1, 0, p, 1, -1, 0, {0, 0, 0}, {1, 0, 0});
    const int l = ligne(1220, 0, p, 1, -1, 0, -1, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, 0, 1);
    const int last = dernier_elt();
    int m = n;
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    ASSERT_EQ(ecrit_segmentgeom(0, 1400, 2, 1, 2, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0, a, b,
                                a, b, 0, 0, &m),
              0);
    EXPECT_EQ(m, n);
    m = l;
    ASSERT_EQ(ecrit_droitegeom(0, 1200, 5, 1, 2, 0, 0, 3, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0, a, b, a, 0, 1, &m), 0);
    EXPECT_EQ(m, l);
    EXPECT_EQ(dernier_elt(), last);
    EXPECT_EQ(record(n).ent[0], 1400);
    EXPECT_EQ(record(l).tri[0].p0, MAXELT_gen);
    EXPECT_EQ(l_compt(p), 0) << "the old references to the point are released";
}

class FullTable : public getest::Screen {
protected:
    std::string limits() const override { return "MAXELT 14\n"; }
};

// No room: 6, the no-element value in the element argument, the database unchanged.
TEST_F(FullTable, WritersGiveSixAndChangeNothing)
{
    while (aj_bdd_elt() > 0) {
    }
    const std::string before = state();
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    int n = 3;
    EXPECT_EQ(ecrit_segmentgeom(1, 1400, 2, 1, 2, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0, a, b,
                                a, b, 0, 0, &n),
              6);
    EXPECT_EQ(n, MAXELT_gen);
    n = 3;
    EXPECT_EQ(ecrit_droitegeom(1, 1200, 5, 1, 2, 0, 0, 3, 0, 0, -1, -1, -1, -1, 0, 0, 0, 0, a, b, a, 0, 1, &n), 6);
    EXPECT_EQ(n, MAXELT_gen);
    EXPECT_TRUE(state() == before);
}

// The geometry of one random case: a point element, two segments, an arc and a point on it.
struct Geo {
    V A, E0, E1, F0, F1, C, Q;
    double r, a0, a1, aq;
};
Geo tirage(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-50, 50), z(-5, 5), ang(0, 2 * M_PI), ray(2, 20);
    Geo g;
    for (;;) {
        g.A = {u(rng), u(rng), z(rng)};
        g.E0 = {u(rng), u(rng), z(rng)}, g.E1 = {u(rng), u(rng), z(rng)};
        g.F0 = {u(rng), u(rng), z(rng)}, g.F1 = {u(rng), u(rng), z(rng)};
        g.C = {u(rng), u(rng), z(rng)};
        g.r = ray(rng), g.a0 = ang(rng), g.a1 = g.a0 + 0.5 + ang(rng) / 2, g.aq = g.a0 + 0.2;
        g.Q = {g.C[0] + g.r * std::cos(g.aq), g.C[1] + g.r * std::sin(g.aq), g.C[2]};
        const V e = sub(g.E1, g.E0), f = sub(g.F1, g.F0);
        const double det = e[0] * f[1] - e[1] * f[0];
        // Well-conditioned cases: long segments that cross at a clear angle, the point away from them.
        if (std::hypot(e[0], e[1]) > 10 && std::hypot(f[0], f[1]) > 10 &&
            std::fabs(det) > 0.3 * std::hypot(e[0], e[1]) * std::hypot(f[0], f[1]) &&
            norm(sub(g.A, g.C)) > g.r + 5)
            return g;
    }
}
// The crossing of lines E and F in the plane.
V croisement(const Geo& g)
{
    const V e = sub(g.E1, g.E0), f = sub(g.F1, g.F0);
    const double det = e[0] * f[1] - e[1] * f[0];
    const double k = ((g.F0[0] - g.E0[0]) * f[1] - (g.F0[1] - g.E0[1]) * f[0]) / det;
    // The crossing's height is the intersection service's own: not compared.
    return {g.E0[0] + k * e[0], g.E0[1] + k * e[1], NAN};
}
// The foot of P on line E in the plane, at the line's height there.
V pied(const Geo& g, V P)
{
    const V e = sub(g.E1, g.E0);
    const double t = dot2(sub(P, g.E0), e) / dot2(e, e);
    return {g.E0[0] + t * e[0], g.E0[1] + t * e[1], g.E0[2] + t * e[2]};
}
double rad(double deg) { return deg * M_PI / 180; }
V dir_angle(double a) { return {std::cos(a), std::sin(a), 0}; }

// Every construction of a line, written once on its references, re-executed after each move of
// them against the test's own construction: start and unit direction, the end at lons.
TEST_F(LineSeg, LineReexecutionFollowsItsReferences)
{
    std::mt19937 rng(39001);
    Geo g = tirage(rng);
    const int pe = point(g.A[0], g.A[1], g.A[2]);
    const int se = segment(g.E0[0], g.E0[1], g.E0[2], g.E1[0], g.E1[1], g.E1[2]);
    const int sf = segment(g.F0[0], g.F0[1], g.F0[2], g.F1[0], g.F1[1], g.F1[2]);
    const int ac = arc(g.C, g.r, g.a0, g.a1);
    const int pq = point(g.Q[0], g.Q[1], g.Q[2]);
    const double rv = 25, d = 3.5, L = 2.5;
    struct Case {
        const char* what;
        int n;
        std::function<std::pair<V, V>(const Geo&)> want;  // start, unit direction
    };
    const V far = {1e6, 1e6, 0};
    std::vector<Case> cases = {
        {"free point at an angle", ligne(1200, 0, -1, 0, -1, 0, -1, 0, -1, 0, {1, 2, 3}, {0, 0, 0}, rv, L),
         [&](const Geo&) { return std::pair{V{1, 2, 3}, dir_angle(rad(rv))}; }},
        {"polar point", ligne(1210, 0, -1, 0, -1, 0, -1, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, rv, L, {10, 30, 2}),
         [&](const Geo&) { return std::pair{V{10 * std::cos(rad(30)), 10 * std::sin(rad(30)), 2}, dir_angle(rad(rv))}; }},
        {"free point at an angle to a line", ligne(1203, 0, pe, 0, -1, 0, se, 0, -1, 0, {1, 2, 0}, {0, 0, 0}, rv, L),
         [&](const Geo& g) {
             const V e = sub(g.E1, g.E0);
             return std::pair{add(g.A, V{1, 2, 0}), dir_angle(std::atan2(e[1], e[0]) + rad(rv))};
         }},
        {"point element at an angle", ligne(1220, 0, pe, 1, -1, 0, -1, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, rv, L),
         [&](const Geo& g) { return std::pair{g.A, dir_angle(rad(rv))}; }},
        {"point element at an angle to a line", ligne(1223, 0, pe, 1, -1, 0, se, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, rv, L),
         [&](const Geo& g) {
             const V e = sub(g.E1, g.E0);
             return std::pair{g.A, dir_angle(std::atan2(e[1], e[0]) + rad(rv))};
         }},
        {"intersection at an angle", ligne(1250, 0, se, 0, sf, 0, -1, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, rv, L),
         [&](const Geo& g) { return std::pair{croisement(g), dir_angle(rad(rv))}; }},
        {"parallel on the left", ligne(1230, 0, se, 1, -1, 0, -1, 0, -1, 0, {0, 0, 0}, far, d, L),
         [&](const Geo& g) {
             const V e = sub(g.E1, g.E0);
             return std::pair{add(g.E0, mul(left(e), d)), unit(e)};
         }},
        {"parallel on the right", ligne(1230, 0, se, -1, -1, 0, -1, 0, -1, 0, {0, 0, 0}, far, d, L),
         [&](const Geo& g) {
             const V e = sub(g.E1, g.E0);
             return std::pair{add(g.E0, mul(left(e), -d)), unit(e)};
         }},
        {"parallel at half the value", ligne(1238, 0, se, 1, -1, 0, -1, 0, -1, 0, {0, 0, 0}, far, d, L),
         [&](const Geo& g) {
             const V e = sub(g.E1, g.E0);
             return std::pair{add(g.E0, mul(left(e), d / 2)), unit(e)};
         }},
        {"parallel through a point element", ligne(1232, 0, se, 0, -1, 0, pe, 1, -1, 0, {0, 0, 0}, {0, 0, 0}, 0, L),
         [&](const Geo& g) { return std::pair{g.A, unit(sub(g.E1, g.E0))}; }},
        {"parallel through an intersection", ligne(1235, 0, se, 0, -1, 0, se, 0, sf, 0, {0, 0, 0}, {0, 0, 0}, 0, L),
         [&](const Geo& g) {
             V e = sub(g.E1, g.E0);
             e[2] = 0;
             V s = croisement(g);
             // The crossing's height is the intersection service's; only the plane is compared.
             s[2] = NAN;
             return std::pair{s, unit(e)};
         }},
        {"parallel through a point of an element", ligne(1236, 0, se, 0, -1, 0, pe, 1, -1, 0, {0, 0, 0}, {0, 0, 0}, 0, L),
         [&](const Geo& g) {
             V e = sub(g.E1, g.E0);
             e[2] = 0;
             return std::pair{g.A, unit(e)};
         }},
        {"tangent to an arc parallel to a line", ligne(1234, 0, se, 1, -1, 0, ac, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, 0, L),
         [&](const Geo& g) {
             V e = sub(g.E1, g.E0);
             e[2] = 0;
             return std::pair{add(g.C, mul(left(e), g.r)), unit(e)};
         }},
        {"tangent to an arc at an angle", ligne(1240, 0, ac, -1, -1, 0, -1, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, rv, L),
         [&](const Geo& g) {
             const V u = dir_angle(rad(rv));
             return std::pair{add(g.C, mul(left(u), -g.r)), u};
         }},
        {"tangent at a point of an arc", ligne(1242, 0, ac, 0, -1, 0, pq, 1, -1, 0, {0, 0, 0}, {0, 0, 0}, 0, L),
         [&](const Geo& g) { return std::pair{g.Q, V{-std::sin(g.aq), std::cos(g.aq), 0}}; }},
        {"tangent to an arc at an angle to a line", ligne(1243, 0, ac, 1, -1, 0, se, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, rv, L),
         [&](const Geo& g) {
             const V e = sub(g.E1, g.E0);
             const V u = dir_angle(std::atan2(e[1], e[0]) + rad(rv));
             return std::pair{add(g.C, mul(left(u), g.r)), u};
         }},
        {"tangent at the end of a segment", ligne(1264, 0, se, 2, -1, 0, se, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, 0, L),
         [&](const Geo& g) { return std::pair{g.E1, unit(sub(g.E1, g.E0))}; }},
    };
    for (int tour = 0; tour < 40; tour++) {
        if (tour) {
            // The references move, turn and resize; the records stay as written.
            g = tirage(rng);
            place(pe, {g.A[0], g.A[1], g.A[2]});
            place(se, {g.E0[0], g.E0[1], g.E0[2], g.E1[0], g.E1[1], g.E1[2]});
            place(sf, {g.F0[0], g.F0[1], g.F0[2], g.F1[0], g.F1[1], g.F1[2]});
            arc_coords(ac, g.C, g.r, g.a0, g.a1);
            place(pq, {g.Q[0], g.Q[1], g.Q[2]});
        }
        for (const auto& c : cases) {
            ASSERT_EQ(exec_droitegeom(210, c.n), 0) << c.what << " turn " << tour;
            EXPECT_NE(l_exis(c.n), 0);
            auto [s, u] = c.want(g);
            const V S = at(c.n, 0), E = at(c.n, 1);
            for (int k = 0; k < 3; k++) {
                if (std::isnan(s[k])) s[k] = S[k];
                EXPECT_NEAR(S[k], s[k], 1e-9) << c.what << " start " << k << " turn " << tour;
            }
            const V got = sub(E, S);
            EXPECT_NEAR(norm(got), L, 1e-9) << c.what << ": the end lies at lons from the start";
            if (u[2] == 0 && std::fabs(got[2]) > 1e-9) {
                // A flat construction on elements at a height: the direction compared in the plane.
                EXPECT_NEAR(got[2], 0, 1e-9) << c.what;
            }
            const V ug = unit(got);
            for (int k = 0; k < 3; k++) EXPECT_NEAR(ug[k], u[k], 1e-9) << c.what << " direction " << k;
        }
    }
}

// The length: 0 in the record stands for 1; every construction ends at lons from its start,
// the tangent at a point of a circle and the tangent at an extremity too.
TEST_F(LineSeg, EveryLineEndsAtItsLength)
{
    const int c = arc({0, 0, 0}, 4, 0, 3), p = point(0, 4, 0), s = segment(1, 1, 0, 7, 9, 0);
    struct Case {
        int typdef, p0, m0, p2, m2;
        double lons, want;
    } cases[] = {{1200, -1, 0, -1, 0, 0, 1},  {1200, -1, 0, -1, 0, 6, 6}, {1242, c, 0, p, 1, 0, 1},
                 {1242, c, 0, p, 1, 3, 3},    {1264, s, 1, s, 0, 0, 1},   {1264, s, 1, s, 0, 2.5, 2.5},
                 {1240, c, 1, -1, 0, 1e-9, 1}};
    for (const auto& k : cases) {
        const int n = ligne(k.typdef, 0, k.p0, k.m0, -1, 0, k.p2, k.m2, -1, 0, {0, 0, 0}, {0, 0, 0}, 0, k.lons);
        ASSERT_EQ(exec_droitegeom(210, n), 0) << k.typdef;
        EXPECT_NEAR(norm(sub(at(n, 1), at(n, 0))), k.want, 1e-12) << k.typdef << " lons " << k.lons;
    }
    // The tangent at (0, 4) of the circle about the origin runs towards -x.
    const int n = ligne(1242, 0, c, 0, -1, 0, p, 1, -1, 0, {0, 0, 0}, {0, 0, 0}, 0, 1);
    ASSERT_EQ(exec_droitegeom(210, n), 0);
    expect_v(at(n, 1), (V{-1, 4, 0}), 1e-12, "tangent end");
}

// The imposed altitudes: variants ending in 0 take the first point's z (bit 0), the others the
// second point's (bit 1), raised by the line's rise for 31 to 39.
TEST_F(LineSeg, ImposedAltitudes)
{
    const int s = segment(0, 0, 1, 10, 0, 3), p = point(2, 2, 0);
    struct Case {
        int typdef, balt, p0, m0, p2, m2;
        double z0, z1;
    } cases[] = {{1200, 1, -1, 0, -1, 0, 7, 7}, {1220, 1, p, 1, -1, 0, 7, 7}, {1220, 0, p, 1, -1, 0, 0, 0},
                 {1223, 2, p, 1, s, 0, 9, 9},   {1232, 2, s, 0, p, 1, 11, 11}};
    for (const auto& k : cases) {
        const int n = ligne(k.typdef, k.balt, k.p0, k.m0, -1, 0, k.p2, k.m2, -1, 0, {0, 0, 7}, {0, 0, 9}, 0, 1);
        ASSERT_EQ(exec_droitegeom(210, n), 0) << k.typdef;
        EXPECT_NEAR(at(n, 0)[2], k.z0, 1e-12) << k.typdef << " balt " << k.balt;
        EXPECT_NEAR(at(n, 1)[2], k.z1, 1e-12) << k.typdef << " balt " << k.balt;
    }
}

// A failed re-execution keeps the element, its record and its last geometry and only clears the
// existence flag; the element comes back when its reference does.
TEST_F(LineSeg, FailureKeepsTheElementAndItsRecord)
{
    const int p = point(3, 4, 0), s = segment(0, 0, 0, 10, 0, 0), t = segment(0, 5, 0, 10, 5, 0);
    const int q = point(3, 4, 0), u = segment(0, 9, 0, 10, 9, 0);
    struct Case {
        const char* what;
        bool line;
        int n, want;
        int gone;  // the reference that is no longer there, or -1
    };
    std::vector<Case> cases = {
        {"line on a deleted point", true, ligne(1220, 0, p, 1, -1, 0, -1, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, 0, 1), 158, p},
        {"parallel of a deleted line", true, ligne(1230, 0, s, 1, -1, 0, -1, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, 2, 1), 158, s},
        {"kind that is not a construction", true, ligne(1233, 0, s, 1, -1, 0, t, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, 0, 1), -30003, -1},
        {"point not on the circle", true, ligne(1242, 0, t, 0, -1, 0, q, 1, -1, 0, {0, 0, 0}, {0, 0, 0}, 0, 1), 0, -1},
        {"segment on a deleted point", false, seg(1422, 0, q, 1, -1, 0, s, 2, -1, 0, {0, 0, 0}, {0, 0, 0}), 158, q},
        {"segment between two lines", false, seg(1433, 0, u, 1, -1, 0, t, 1, -1, 0, {0, 0, 0}, {0, 0, 0}), 100, -1},
        {"segment of an unknown start kind", false, seg(1480, 0, -1, 0, -1, 0, -1, 0, -1, 0, {0, 0, 0}, {1, 0, 0}), -30003, -1},
        {"intersection of parallels", false, seg(1450, 0, s, 0, t, 0, -1, 0, -1, 0, {0, 0, 0}, {1, 9, 0}), 0, -1},
    };
    for (auto& c : cases) {
        const double sentinel[6] = {7, 8, 9, 10, 11, 12};
        e_tabfca(3, 2, sentinel, c.n);
        e_exis(c.n);
    }
    for (auto& c : cases) {
        // The reference can no longer be used: it lost its existence.
        if (c.gone >= 0) a_exis(c.gone);
    }
    for (auto& c : cases) {
        a_exis(c.n);
        const std::string want = state();
        e_exis(c.n);
        const int r = c.line ? exec_droitegeom(210, c.n) : exec_segmentgeom(212, c.n);
        if (c.want)
            EXPECT_EQ(r, c.want) << c.what;
        else
            EXPECT_NE(r, 0) << c.what;
        EXPECT_EQ(l_exis(c.n), 0) << c.what;
        EXPECT_TRUE(state() == want) << c.what << ": only the existence flag changed";
    }
    // The references come back: so do the elements, from the same records.
    for (int e : {p, s, q}) e_exis(e);
    ASSERT_EQ(exec_droitegeom(210, cases[0].n), 0);
    expect_v(at(cases[0].n, 0), (V{3, 4, 0}), 1e-12, "line back");
    ASSERT_EQ(exec_droitegeom(210, cases[1].n), 0);
    expect_v(at(cases[1].n, 0), (V{0, 2, 0}), 1e-12, "parallel back");
    ASSERT_EQ(exec_segmentgeom(212, cases[4].n), 0);
    EXPECT_EQ(coords(cases[4].n), (std::vector<double>{3, 4, 0, 10, 0, 0}));
    EXPECT_NE(l_exis(cases[4].n), 0);
    // No record: 119 and nothing touched.
    const int bare = segment(0, 0, 0, 1, 1, 1);
    const std::string before = state();
    EXPECT_EQ(exec_segmentgeom(212, bare), 119);
    EXPECT_EQ(exec_droitegeom(210, bare), 119);
    EXPECT_TRUE(state() == before);
}

// The segment constructions on random references, re-executed after every move against the
// test's own: points with offsets, perpendicular feet, tangent points, intersections, ends of
// elements, relative ends.
TEST_F(LineSeg, SegmentReexecutionFollowsItsReferences)
{
    std::mt19937 rng(39002);
    Geo g = tirage(rng);
    const int pe = point(g.A[0], g.A[1], g.A[2]);
    const int se = segment(g.E0[0], g.E0[1], g.E0[2], g.E1[0], g.E1[1], g.E1[2]);
    const int sf = segment(g.F0[0], g.F0[1], g.F0[2], g.F1[0], g.F1[1], g.F1[2]);
    const int ac = arc(g.C, g.r, g.a0, g.a1);
    const V B = {3, -4, 2}, off = {0.5, -0.25, 0};
    struct Case {
        const char* what;
        int n;
        std::function<std::pair<V, V>(const Geo&)> want;  // start, end (NAN: not compared)
        bool tangent_end = false, tangent_start = false;
    };
    std::vector<Case> cases = {
        {"point to point", seg(1422, 0, pe, 1, -1, 0, se, 2, -1, 0, off, {0, 0, 0}),
         [&](const Geo& g) { return std::pair{V{g.A[0] + off[0], g.A[1] + off[1], g.A[2]}, g.E1}; }},
        {"free point, foot on a line", seg(1403, 1, -1, 0, -1, 0, se, 0, -1, 0, B, {0, 0, 0}),
         [&](const Geo& g) { return std::pair{B, pied(g, B)}; }},
        {"foot on a line, free point", seg(1430, 2, se, 0, -1, 0, -1, 0, -1, 0, {0, 0, 0}, B),
         [&](const Geo& g) { return std::pair{pied(g, B), B}; }},
        {"intersection to an end", seg(1456, 0, se, 0, sf, 0, sf, 1, -1, 0, {0, 0, 0}, {0, 0, 0}),
         [&](const Geo& g) {
             V x = croisement(g);
             x[2] = NAN;
             return std::pair{x, g.F0};
         }},
        {"continuation from an end, relative end", seg(1477, 2, se, 2, -1, 0, -1, 0, -1, 0, {0, 0, 0}, {4, 3, 1}),
         [&](const Geo& g) { return std::pair{g.E1, V{g.E1[0] + 4, g.E1[1] + 3, 1}}; }},
        {"continuation, polar relative end", seg(1479, 0, se, 2, -1, 0, -1, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {5, 90, 1}),
         [&](const Geo& g) { return std::pair{g.E1, V{g.E1[0], g.E1[1] + 5, g.E1[2] + 1}}; }},
        {"point to a tangent point", seg(1424, 0, pe, 1, -1, 0, ac, 1, -1, 0, {0, 0, 0}, {0, 0, 0}),
         [&](const Geo& g) { return std::pair{g.A, V{NAN, NAN, NAN}}; }, true},
        {"point to the other tangent point", seg(1424, 0, pe, 1, -1, 0, ac, -1, -1, 0, {0, 0, 0}, {0, 0, 0}),
         [&](const Geo& g) { return std::pair{g.A, V{NAN, NAN, NAN}}; }, true},
        {"tangent point to a point", seg(1442, 0, ac, 1, -1, 0, pe, 1, -1, 0, {0, 0, 0}, {0, 0, 0}),
         [&](const Geo& g) { return std::pair{V{NAN, NAN, NAN}, g.A}; }, false, true},
    };
    for (int tour = 0; tour < 40; tour++) {
        if (tour) {
            g = tirage(rng);
            place(pe, {g.A[0], g.A[1], g.A[2]});
            place(se, {g.E0[0], g.E0[1], g.E0[2], g.E1[0], g.E1[1], g.E1[2]});
            place(sf, {g.F0[0], g.F0[1], g.F0[2], g.F1[0], g.F1[1], g.F1[2]});
            arc_coords(ac, g.C, g.r, g.a0, g.a1);
        }
        std::vector<V> tangents;
        for (const auto& c : cases) {
            ASSERT_EQ(exec_segmentgeom(212, c.n), 0) << c.what << " turn " << tour;
            const auto [s, e] = c.want(g);
            const V S = at(c.n, 0), E = at(c.n, 1);
            for (int k = 0; k < 3; k++) {
                if (!std::isnan(s[k])) {
                    EXPECT_NEAR(S[k], s[k], 1e-9) << c.what << " start " << k << " turn " << tour;
                }
                if (!std::isnan(e[k])) {
                    EXPECT_NEAR(E[k], e[k], 1e-9) << c.what << " end " << k << " turn " << tour;
                }
            }
            if (c.tangent_end || c.tangent_start) {
                // On the circle, and the radius there is square to the segment.
                const V T = c.tangent_end ? E : S, O = c.tangent_end ? S : E;
                EXPECT_NEAR(std::hypot(T[0] - g.C[0], T[1] - g.C[1]), g.r, 1e-9) << c.what;
                EXPECT_NEAR(dot2(sub(T, g.C), sub(T, O)), 0, 1e-7) << c.what;
                tangents.push_back(T);
            }
        }
        EXPECT_GT(norm(sub(tangents[0], tangents[1])), 1e-3) << "the two modifiers give the two tangents";
    }
}

// The fixed cases: trims, a vertical segment, relative ends with and without the end altitude,
// the end of an arc by its direction flag, the obstacle's third point.
TEST_F(LineSeg, SegmentEdgeCases)
{
    const int p = point(4, 4, 0);
    const int arc_ccw = arc({0, 0, 0}, 2, 0, M_PI / 2);
    struct Case {
        const char* what;
        int typdef, balt, p0, m0, p2, m2;
        V pt0, pt1;
        double t0, t1;
        int type, want;
        std::vector<double> fca;
    } cases[] = {
        {"trims", 1400, 0, -1, 0, -1, 0, {0, 0, 0}, {10, 0, 0}, 2, 3, 2, 0, {2, 0, 0, 7, 0, 0}},
        {"trims that reverse", 1400, 0, -1, 0, -1, 0, {0, 0, 0}, {10, 0, 0}, 6, 5, 2, 100, {}},
        {"negative trims lengthen", 1400, 0, -1, 0, -1, 0, {0, 0, 0}, {10, 0, 0}, -1, -2, 2, 0, {-1, 0, 0, 12, 0, 0}},
        {"vertical", 1422, 3, p, 1, p, 1, {0, 0, 0}, {0, 0, 5}, 0, 0, 2, 0, {4, 4, 0, 4, 4, 5}},
        {"on one point", 1422, 3, p, 1, p, 1, {0, 0, 0}, {0, 0, 0}, 0, 0, 2, 100, {}},
        {"relative end", 1407, 0, -1, 0, -1, 0, {5, 5, 1}, {10, 0, 3}, 0, 0, 2, 0, {5, 5, 1, 15, 5, 3}},
        {"polar relative end", 1409, 0, -1, 0, -1, 0, {5, 5, 1}, {10, 0, 3}, 0, 0, 2, 0, {5, 5, 1, 15, 5, 4}},
        {"polar relative end, end altitude", 1409, 2, -1, 0, -1, 0, {5, 5, 1}, {10, 0, 3}, 0, 0, 2, 0, {5, 5, 1, 15, 5, 3}},
        {"obstacle", 1400, 0, -1, 0, -1, 0, {0, 0, 0}, {3, 0, 0}, 0, 0, 1011, 0, {0, 0, 0, 3, 0, 0, 0, 0, 0.25}},
    };
    for (const auto& c : cases) {
        int n = MAXELT_gen;
        const V tr = c.pt1;
        ASSERT_EQ(ecrit_segmentgeom(1, c.typdef, c.type, 1, 2, 0, 0, 3, 0, c.balt, 0.25, 0, 0, 0, 0, c.p0, -1, c.p2, -1,
                                    c.m0, 0, c.m2, 0, c.pt0.data(), c.pt1.data(), c.pt0.data(), tr.data(), c.t0, c.t1, &n),
                  0);
        EXPECT_EQ(exec_segmentgeom(212, n), c.want) << c.what;
        if (c.want == 0) {
            const auto f = coords(n);
            ASSERT_EQ(f.size(), c.fca.size()) << c.what;
            for (size_t k = 0; k < f.size(); k++) EXPECT_NEAR(f[k], c.fca[k], 1e-12) << c.what << " " << k;
        } else {
            EXPECT_EQ(l_exis(n), 0) << c.what;
        }
    }
    // Continuation from an arc: its first point without the direction flag, its end with it.
    for (int sens : {0, 1}) {
        if (sens)
            e_sarc(arc_ccw);
        else
            a_sarc(arc_ccw);
        const int n = seg(1470, 0, arc_ccw, 2, -1, 0, -1, 0, -1, 0, {0, 0, 0}, {5, 5, 0});
        ASSERT_EQ(exec_segmentgeom(212, n), 0);
        expect_v(at(n, 0), sens ? V{0, 2, 0} : V{2, 0, 0}, 1e-12, "arc start flag " + std::to_string(sens));
    }
}

// The relative offset of a segment end: along the segment inwards and to its left, at either
// end; unchanged in the frame of any other element.
TEST_F(LineSeg, RelativeOffsetOfAnEnd)
{
    const int s = segment(0, 0, 0, 10, 0, 0), p = point(10, 0, 0);
    // The offset is read in the frame of an element a record refers to.
    seg(1466, 0, s, 1, -1, 0, p, 1, -1, 0, {0, 0, 0}, {0, 0, 0});
    struct Case {
        int elt, mode;
        V pt, pd, want;
        int r;
    } cases[] = {{s, 1, {0, 0, 0}, {2, 1, 5}, {2, 1, 0}, 1},    {s, 2, {10, 0, 0}, {2, 1, 0}, {8, 1, 0}, 1},
                 {p, 1, {10, 0, 0}, {2, 1, 0}, {12, 1, 0}, 1},  {s, 1, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0}};
    for (const auto& c : cases) {
        double out[3];
        EXPECT_EQ(offset_point_depart_arrivee(0, c.pt.data(), c.elt, c.mode, c.pd.data(), out), c.r);
        expect_v(out, c.want, 1e-12, "offset");
    }
}

// The side modifiers against where the pick lies, and the tangent each one selects.
TEST_F(LineSeg, ConstructionModifiers)
{
    const double dro[9] = {0, 0, 0, 10, 0, 0}, nul[9] = {1, 1, 0, 1, 1, 0};
    struct Case {
        const double* dro;
        V pt;
        int side, r;
        double dist;
    } cases[] = {{dro, {3, -2, 0}, -1, 0, 2}, {dro, {3, 0, 0}, 1, 0, 0}, {dro, {3, 5, 0}, 1, 0, 5}, {nul, {3, 5, 0}, 1, 100, 0}};
    for (const auto& c : cases) {
        int side = 7;
        double d = -1;
        EXPECT_EQ(calcul_modf(c.dro, c.pt.data(), 0, &side, &d), c.r);
        EXPECT_EQ(side, c.side);
        EXPECT_NEAR(d, c.dist, 1e-12);
    }
    // Two circles and picks on either side of their centre line.
    const double A[9] = {1, 0, 0, 1, 0, 0, 0, 0, 0}, B[9] = {11, 0, 0, 11, 0, 0, 10, 0, 0};
    const double P[3] = {0, 1, 0}, Q[3] = {10, -1, 0};
    int m1 = 0, m2 = 0;
    EXPECT_EQ(calcul_mod_dr(44, A, B, P, Q, &m1, &m2), 0);
    EXPECT_EQ(m1, 1);
    EXPECT_EQ(m2, -1);
    for (int cas : {33, 47, 0}) {
        m1 = m2 = 5;
        EXPECT_EQ(calcul_mod_dr(cas, A, B, P, Q, &m1, &m2), 100) << cas;
        EXPECT_EQ(m1, 5);
        EXPECT_EQ(m2, 5);
    }
    int side = 0;
    EXPECT_EQ(calcul_mod_ca(B, Q, 0, &side), 0);
    EXPECT_EQ(side, -1);
    // A pick near one tangent point of a point and a circle: the modifier computed from it makes
    // the tangent construction give that point.
    std::mt19937 rng(39003);
    std::uniform_real_distribution<double> u(-30, 30), ray(1, 10);
    for (int i = 0; i < 200; i++) {
        const V S = {u(rng), u(rng), 0}, C = {u(rng), u(rng), 0};
        const double r = ray(rng);
        const double d = norm(sub(S, C));
        if (d < r + 1) continue;
        const double base = std::atan2(S[1] - C[1], S[0] - C[0]), da = std::acos(r / d);
        for (int k : {-1, 1}) {
            const V T = {C[0] + r * std::cos(base + k * da), C[1] + r * std::sin(base + k * da), 0};
            const double cer[9] = {C[0] + r, C[1], 0, C[0] + r, C[1], 0, C[0], C[1], 0};
            const double ptS[9] = {S[0], S[1], 0};
            const double pick[3] = {T[0] + 0.01 * (T[0] - C[0]), T[1] + 0.01 * (T[1] - C[1]), 0};
            const double dr[6] = {S[0], S[1], 0, pick[0], pick[1], 0};
            int a = 0, b = 0;
            ASSERT_EQ(calcul_mod_dr(4, ptS, cer, dr, dr + 3, &a, &b), 0);
            double L[6] = {0};
            ASSERT_EQ(dro_pt_cr(S.data(), cer, 1, b, L), 0);
            EXPECT_NEAR(L[3], T[0], 1e-9) << i;
            EXPECT_NEAR(L[4], T[1], 1e-9) << i;
        }
    }
    int plan = -5;
    const int e = segment(0, 0, 0, 1, 0, 0);
    e_plan(2, e);
    EXPECT_EQ(trouve_plan_elt(e, &plan), 0);
    EXPECT_EQ(plan, 2);
}

}  // namespace

// ---- The segment dialogue, played by the user on the shared X server.

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Pick {
    int ok, count, type, p0, m0, p1, m1;
    double pt[3];
};
std::vector<Pick> picks;
size_t pick_no = 0;
int scripted(int, int, int, int, double, double, double pt[3], int* plane, int* p0, int* m0, int* p1, int* m1,
             int* type, int* kind)
{
    if (pick_no >= picks.size()) {
        *kind = 0;
        return 0;
    }
    const Pick& p = picks[pick_no++];
    memcpy(pt, p.pt, sizeof p.pt);
    if (*plane <= 0) *plane = 0;
    *p0 = p.p0, *m0 = p.m0, *p1 = p.p1, *m1 = p.m1;
    *type = p.type;
    *kind = p.count;
    return p.ok;
}

class SegmentDialogue : public LineSeg {
protected:
    void before_window() override
    {
        for (const auto& f : fs::directory_iterator(zvtest::source_dir() / "data" / "msg"))
            fs::copy_file(f.path(), rep_.path() / f.path().filename());
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
        memcpy(separateur_, ckeys[67].ps, sizeof separateur_);
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
    }
    void SetUp() override
    {
        LineSeg::SetUp();
        if (HasFatalFailure()) return;
        annule_double_clic();
        affecte_inter_clic(0);
        bstate[BS_SUITE] = bstate[BS_POLAIRE] = bstate[BS_ATTACHE] = bstate[BS_OUI_3D] = bstate[BS_ALTITUDE] = bstate[BS_DECALAGE_ORIGINE_GRILLE] = 0;
        bstate[BS_SEGMENT_BORNE] = 1;
        rstate[RS_ALTITUDE] = 0;
        rstate[RS_DECALAGE_BLOC_DEPART] = rstate[RS_DECALAGE_BLOC_ARRIVEE] = 0;
        for (int i = 101; i <= 106; i++) rstate[i] = 0;
        istate[IS_COULEUR_FONCTION] = 2;
        istate[IS_COULEUR] = 3;
        istate[IS_ELEMENT_SUITE] = MAXELT_gen;
        picks.clear();
        pick_no = 0;
        nofo_dapp = nofo_dmoins = f_dmoins = noel_dmoins = 0;
        delai_script_ = 400ms;
        settle();
    }
    void TearDown() override
    {
        script_digit = {nullptr, nullptr};
        if (fen_ > 0) {
            ferme_fenetre_message();
            memcpy(ckeys[67].ps, separateur_, sizeof separateur_);
            annule_double_clic();
            efface_question(0);
            f_me_close();
            f_er_close();
        }
        LineSeg::TearDown();
    }
    void script_picks(std::vector<Pick> v)
    {
        picks = std::move(v);
        pick_no = 0;
        script_digit = {scripted, scripted};
    }
    void pause() { std::this_thread::sleep_for(300ms); }
    // The user coordinates of pixel (x, y counted down) of the graphic window.
    std::pair<double, double> user(int x, int y)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        return {double(x), double(a.height - 1 - y)};
    }

    zvtest::TempDir rep_;
    char separateur_[CLC_LONG_NOM];
};

// Each script of typed values and back steps against the record it writes: kinds, altitude
// bits, references, the undo of a creation; the same with a back step before every input.
TEST_F(SegmentDialogue, TypedInputsMakeTheirRecords)
{
    const int retour = bouton_fonction(35);
    struct Case {
        const char* what;
        int relative, polar, nofo;
        std::vector<const char*> script;
        int typdef, balt, type;
        std::vector<double> tri0, tri1, fca;
    } cases[] = {
        {"two points", 0, 0, 213, {"1;2", "11;7;3"}, 1400, 3, 2, {1, 2, 0.5}, {11, 7, 3}, {1, 2, 0.5, 11, 7, 3}},
        {"relative end", 1, 0, 213, {"5;5", "10;0"}, 1407, 3, 2, {5, 5, 0.5}, {10, 0, 0.5}, {5, 5, 0.5, 15, 5, 0.5}},
        {"polar relative end", 1, 1, 213, {"10;90", "10;0"}, 1419, 3, 2, {10, 90, 0.5}, {10, 0, 0.5},
         {0, 10, 0.5, 10, 10, 0.5}},
        {"unlimited line", 0, 0, 30505, {"0;0", "4;3"}, 1400, 3, 5, {0, 0, 0.5}, {4, 3, 0.5}, {0, 0, 0.5, 4, 3, 0.5}},
        {"segment forced", 0, 0, 30502, {"0;0", "4;3"}, 1400, 3, 2, {0, 0, 0.5}, {4, 3, 0.5}, {0, 0, 0.5, 4, 3, 0.5}},
    };
    for (bool back : {false, true}) {
        for (const auto& c : cases) {
            bstate[BS_DECALAGE_ORIGINE_GRILLE] = c.relative;
            bstate[BS_POLAIRE] = c.polar;
            bstate[BS_SEGMENT_BORNE] = c.nofo == 30502 ? 0 : 1;
            rstate[RS_ALTITUDE] = 0.5;
            const int last = dernier_elt();
            const std::string what = std::string(c.what) + (back ? " with back steps" : "");
            int r = joue([&] { return segmentgeom(c.nofo, 0); }, [&] {
                // With back steps: back at the first input, then back again at the second, which
                // starts the dialogue over.
                if (back) {
                    vers_bouton(retour), clic();
                    pause();
                    saisit(c.script[0]);
                    pause();
                    vers_bouton(retour), clic();
                    pause();
                }
                for (const char* t : c.script) {
                    saisit(t);
                    pause();
                }
            });
            EXPECT_EQ(r, c.nofo) << what;
            ASSERT_EQ(dernier_elt(), last + 1) << what;
            const int n = last + 1;
            const auto h = record(n);
            EXPECT_EQ(h.ent, (std::vector<int>{c.typdef, 212, 2})) << what;
            ASSERT_EQ(h.tri.size(), 2u);
            for (int k = 0; k < 3; k++) {
                EXPECT_NEAR(h.tri[0].pt[k], c.tri0[k], 1e-12) << what << " " << k;
                EXPECT_NEAR(h.tri[1].pt[k], c.tri1[k], 1e-12) << what << " " << k;
            }
            EXPECT_EQ(h.mod, (std::vector<int>{0, c.balt})) << what;
            EXPECT_EQ(l_type(n), c.type) << what;
            const auto f = coords(n);
            ASSERT_EQ(f.size(), c.fca.size()) << what;
            for (size_t k = 0; k < f.size(); k++) EXPECT_NEAR(f[k], c.fca[k], 1e-9) << what << " " << k;
            EXPECT_EQ(nofo_dmoins, 150) << what;
            EXPECT_EQ(noel_dmoins, n) << what;
            EXPECT_EQ(bstate[BS_SEGMENT_BORNE], c.nofo == 30502 ? 0 : 1) << what << ": the limited flag is given back";
            if (c.nofo == 30505) {
                EXPECT_EQ(bstate[BS_SUITE], 0);
            }
            EXPECT_EQ(istate[IS_ELEMENT_SUITE], n) << what << ": the next segment continues this one";
        }
    }
}

// Escape after the first input cancels: nothing written, 0 returned. Another function ends the
// dialogue with its code, nothing written either.
TEST_F(SegmentDialogue, CancelAndAnotherFunctionWriteNothing)
{
    const std::string before = state();
    int r = joue([&] { return segmentgeom(213, 0); }, [&] {
        saisit("1;1");
        pause();
        vers(300, 200), touche(XK_Escape);
    });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(nofo_dmoins, 0);
    const int autre = bouton_fonction(777);
    r = joue([&] { return segmentgeom(213, 0); }, [&] {
        saisit("1;1");
        pause();
        vers_bouton(autre), clic();
    });
    EXPECT_EQ(r, 777);
    EXPECT_TRUE(state() == before);
}

// Picked point elements with relative offsets: kind 2 at both ends, the offsets stored as the
// points of the references and cleared after the creation.
TEST_F(SegmentDialogue, PickedPointsWithOffsets)
{
    // Raw picks on two point elements under the clicks.
    put_rap_search(3 * get_xutsys(fen_));
    const auto [x1, y1] = user(100, 100);
    const auto [x2, y2] = user(200, 100);
    const int p = point(x1, y1, 0), q = point(x2, y2, 0);
    rstate[RS_DECALAGE_DEPART_X] = 1, rstate[RS_DECALAGE_DEPART_Y] = 2, rstate[RS_DECALAGE_ARRIVEE_X] = -1, rstate[RS_DECALAGE_ARRIVEE_Y] = -2;
    int r = joue([&] { return segmentgeom(213, 0); }, [&] {
        clique(100, 100);
        pause();
        clique(200, 100);
    });
    EXPECT_EQ(r, 213);
    const int n = dernier_elt();
    const auto h = record(n);
    EXPECT_EQ(h.ent[0], 1422);
    EXPECT_EQ(h.tri[0].p0, p);
    EXPECT_EQ(h.tri[1].p0, q);
    EXPECT_EQ(h.tri[0].pt[0], 1);
    EXPECT_EQ(h.tri[1].pt[1], -2);
    EXPECT_EQ(coords(n), (std::vector<double>{x1 + 1, y1 + 2, 0, x2 - 1, y2 - 2, 0}));
    for (int i = 101; i <= 106; i++) EXPECT_EQ(rstate[i], 0) << i;
}

// Control held on a segment: the segment starts at its middle, through a hidden point element
// written for it (kind 1080 on the segment) and referenced with modifier 1; re-executed, the new
// segment keeps its start when the picked segment moves.
TEST_F(SegmentDialogue, ControlPicksTheMiddleThroughAHiddenPoint)
{
    const auto [ax, ay] = user(200, 200);
    const auto [bx, by] = user(500, 100);
    const int a = segment(ax - 80, ay, 0, ax + 80, ay, 0);
    put_rap_search(3 * get_xutsys(fen_));
    const KeyCode control = XKeysymToKeycode(peer_, XK_Control_L);
    int r = joue([&] { return segmentgeom(213, 0); }, [&] {
        vers(230, 200);
        XTestFakeKeyEvent(peer_, control, True, CurrentTime);
        XSync(peer_, False);
        clic();
        XTestFakeKeyEvent(peer_, control, False, CurrentTime);
        XSync(peer_, False);
        pause();
        clique(500, 100);
    });
    EXPECT_EQ(r, 213);
    const int n = dernier_elt();
    ASSERT_EQ(n, a + 2) << "the hidden point, then the segment";
    const int cache = a + 1;
    EXPECT_EQ(valid_elt(cache), 0);
    EXPECT_EQ(l_type(cache), 1);
    const auto hp = record(cache);
    ASSERT_FALSE(hp.ent.empty());
    EXPECT_EQ(hp.ent[0], 1080);
    ASSERT_FALSE(hp.tri.empty());
    EXPECT_EQ(std::abs(hp.tri[0].p0), a);
    const auto h = record(n);
    ASSERT_EQ(h.tri.size(), 2u);
    EXPECT_EQ(h.tri[0].p0, -cache) << "a hidden element is named by its negative number";
    EXPECT_EQ(h.tri[0].m0, 1);
    auto f = coords(n);
    ASSERT_EQ(f.size(), 6u);
    EXPECT_NEAR(f[0], ax, 1e-9);
    EXPECT_NEAR(f[1], ay, 1e-9);
    EXPECT_NEAR(f[3], bx, 1.5);
    EXPECT_NEAR(f[4], by, 1.5);
    // The picked segment moved: the hidden point and then the segment recomputed follow it.
    place(a, {ax - 80, ay + 10, 0, ax + 120, ay + 10, 0});
    ASSERT_EQ(exec_pointgeom(0, cache), 0);
    ASSERT_EQ(exec_fonction(h.ent[1], n), 0);
    f = coords(n);
    EXPECT_NEAR(f[0], ax + 20, 1e-9);
    EXPECT_NEAR(f[1], ay + 10, 1e-9);
}

// Raw picks through the interpretation: from the end of a segment (attach flag on) to the
// crossing of two others; the record names the picked elements with their modifiers.
TEST_F(SegmentDialogue, RawPicksOfAnEndAndACrossing)
{
    const auto [ax, ay] = user(100, 300);
    const auto [cx, cy] = user(400, 100);
    const int a = segment(ax - 60, ay, 0, ax, ay, 0);
    const int b = segment(cx - 50, cy - 50, 0, cx + 50, cy + 50, 0);
    const int c = segment(cx - 50, cy + 50, 0, cx + 50, cy - 50, 0);
    put_rap_search(3 * get_xutsys(fen_));
    bstate[BS_ATTACHE] = 1;
    int r = joue([&] { return segmentgeom(213, 0); }, [&] {
        clique(99, 301);
        pause();
        clique(401, 101);
    });
    bstate[BS_ATTACHE] = 0;
    EXPECT_EQ(r, 213);
    const int n = dernier_elt();
    ASSERT_GT(n, c);
    const auto h = record(n);
    ASSERT_EQ(h.tri.size(), 2u);
    EXPECT_EQ(h.tri[0].p0, a);
    EXPECT_EQ(h.tri[0].m0, 2) << "the end of a";
    EXPECT_TRUE((h.tri[1].p0 == b && h.tri[1].p1 == c) || (h.tri[1].p0 == c && h.tri[1].p1 == b));
    const auto f = coords(n);
    ASSERT_EQ(f.size(), 6u);
    const std::vector<double> want = {ax, ay, 0, cx, cy, 0};
    for (int k = 0; k < 6; k++) EXPECT_NEAR(f[k], want[k], 1e-9) << k;
}

// Continued drawing: the first answer of the next run is taken as the end of a segment that
// starts at the end of the element drawn last.
TEST_F(SegmentDialogue, ContinuationStartsAtTheLastEnd)
{
    const int s = segment(0, 0, 0, 10, 0, 0);
    bstate[BS_SUITE] = 1;
    istate[IS_ELEMENT_SUITE] = s;
    istate[IS_MODIF_SUITE] = 2;
    int r = joue([&] { return segmentgeom(213, 0); }, [&] { saisit("10;5"); });
    EXPECT_EQ(r, 213);
    const int n = dernier_elt();
    ASSERT_NE(n, s);
    const auto h = record(n);
    EXPECT_EQ(h.ent[0], 1470);
    EXPECT_EQ(h.tri[0].p0, s);
    EXPECT_EQ(h.tri[0].m0, 2);
    EXPECT_EQ(coords(n), (std::vector<double>{10, 0, 0, 10, 5, 0}));
}

// The message line, waited for up to 5 s to start with the text; what it then holds.
std::string invite_attendue(const char* texte)
{
    for (int i = 0; i < 500 && std::strncmp(memo_mess, texte, std::strlen(texte)) != 0; i++)
        std::this_thread::sleep_for(10ms);
    return memo_mess;
}

// Continuation is said by the prompt, and a click of the middle button in the window switches
// it off and on again: off, the segment starts at the point typed; on, at the last end. Where
// there is no last end the prompt says nothing of it.
TEST_F(SegmentDialogue, TheMiddleButtonSwitchesContinuationAndThePromptSaysIt)
{
    const char* suite = "From last end; middle: new start";
    const char* coupee = "Point; middle: from the last end";
    const int s = segment(0, 0, 0, 10, 0, 0);
    bstate[BS_SUITE] = 1;
    istate[IS_ELEMENT_SUITE] = s;
    istate[IS_MODIF_SUITE] = 2;
    std::vector<std::string> vus;
    std::vector<int> etats;
    int r = joue([&] { return segmentgeom(213, 0); }, [&] {
        vus.push_back(invite_attendue(suite));
        vers(150, 100), clic(2);
        vus.push_back(invite_attendue(coupee));
        etats.push_back(bstate[BS_SUITE]);
        vers(160, 100), clic(2);
        vus.push_back(invite_attendue(suite));
        etats.push_back(bstate[BS_SUITE]);
        vers(170, 100), clic(2);
        vus.push_back(invite_attendue(coupee));
        etats.push_back(bstate[BS_SUITE]);
        saisit("1;1");
        pause();
        saisit("4;5");
    });
    EXPECT_EQ(r, 213);
    EXPECT_EQ(vus, (std::vector<std::string>{std::string(suite) + " ", std::string(coupee) + " ",
                                             std::string(suite) + " ", std::string(coupee) + " "}));
    EXPECT_EQ(etats, (std::vector<int>{0, 1, 0}));
    const int n = dernier_elt();
    ASSERT_NE(n, s);
    EXPECT_EQ(coords(n), (std::vector<double>{1, 1, 0, 4, 5, 0})) << "a new start at the point typed";
    // Switched on again, the next segment starts at the end of that one.
    bstate[BS_SUITE] = 1;
    vus.clear();
    r = joue([&] { return segmentgeom(213, 0); }, [&] {
        vus.push_back(invite_attendue(suite));
        saisit("4;9");
    });
    EXPECT_EQ(r, 213);
    EXPECT_EQ(vus, (std::vector<std::string>{std::string(suite) + " "}));
    const int n2 = dernier_elt();
    ASSERT_NE(n2, n);
    EXPECT_EQ(coords(n2), (std::vector<double>{4, 5, 0, 4, 9, 0}));
    // Nothing drawn last: the plain prompt.
    istate[IS_ELEMENT_SUITE] = MAXELT_gen;
    vus.clear();
    r = joue([&] { return segmentgeom(213, 0); }, [&] {
        vus.push_back(invite_attendue("Point: pick, or type x,y"));
        touche(XK_Escape);
    });
    EXPECT_EQ(vus, (std::vector<std::string>{"Point: pick, or type x,y "}));
}

// Modifying a segment keeps its number and type, rewrites its record and records no undo.
TEST_F(SegmentDialogue, ModificationKeepsTheElement)
{
    const int n = seg(1400, 3, -1, 0, -1, 0, -1, 0, -1, 0, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 5);
    ASSERT_EQ(exec_segmentgeom(212, n), 0);
    const int last = dernier_elt();
    int r = joue([&] { return segmentmodif(9065, n); }, [&] {
        saisit("2;2;0");
        pause();
        saisit("6;5;0");
    });
    EXPECT_EQ(r, 9065);
    EXPECT_EQ(dernier_elt(), last);
    EXPECT_EQ(l_type(n), 5);
    EXPECT_EQ(coords(n), (std::vector<double>{2, 2, 0, 6, 5, 0}));
    EXPECT_EQ(nofo_dmoins, 0);
}

// A point file of four points: three segments sharing their ends, one undo from the first, no
// continuation afterwards; a file that cannot be read cancels with nothing written.
TEST_F(SegmentDialogue, PointFileMakesAChain)
{
    zvtest::TempDir d;
    d.write("pts.txt", "# a chain\n0 0 0\n10 0 1\n10 10 2 # corner\n0 10\n");
    snprintf(sstate[36], LONG_SSTATE, "%s", d.file("pts.txt").c_str());
    istate[IS_ENTREE_SPLINE] = 2;
    const int first = dernier_elt() + 1;
    EXPECT_EQ(segmentfichier(238, 0), 0);
    istate[IS_ENTREE_SPLINE] = 1;
    ASSERT_EQ(dernier_elt(), first + 2);
    const std::vector<std::vector<double>> want = {{0, 0, 0, 10, 0, 1}, {10, 0, 1, 10, 10, 2}, {10, 10, 2, 0, 10, 0}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(record(first + i).ent[0], 1400);
        EXPECT_EQ(l_type(first + i), 2);
        EXPECT_EQ(coords(first + i), want[i]) << i;
    }
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, first);
    EXPECT_EQ(istate[IS_ELEMENT_SUITE], MAXELT_gen);

    snprintf(sstate[36], LONG_SSTATE, "%s", d.file("absent.txt").c_str());
    istate[IS_ENTREE_SPLINE] = 2;
    const std::string before = state();
    EXPECT_EQ(segmentfichier(238, 0), 0);
    istate[IS_ENTREE_SPLINE] = 1;
    EXPECT_TRUE(state() == before);
}

// Typed "!213" in the entry field and two clicks: a segment between the clicks, its pixels lit
// along it and nowhere else.
TEST_F(SegmentDialogue, TypedCodeAndTwoClicksDrawASegment)
{
    const auto fond = grab(fen_);
    const int last = dernier_elt();
    // The command prompt takes the typed code and runs the segment command, which asks for its
    // two points; Escape then ends the next run.
    joue([&] { return appel_fonction(20, 0); }, [&] {
        saisit("!213");
        pause();
        clique(100, 300);
        pause();
        clique(500, 150);
        pause();
        vers(600, 500), touche(XK_Escape);
    });
    ASSERT_EQ(dernier_elt(), last + 1);
    settle();
    const auto apres = grab(fen_);
    XWindowAttributes a;
    XGetWindowAttributes(peer_, xwindow(fen_), &a);
    auto lit = [&](int x, int y) {
        int n = 0;
        for (int j = y - 2; j <= y + 2; j++)
            for (int i = x - 2; i <= x + 2; i++) {
                const size_t k = (size_t)j * a.width + i;
                if (k < fond.size() && fond[k] != apres[k]) n++;
            }
        return n;
    };
    for (int t = 1; t < 10; t++) {
        const int x = 100 + 400 * t / 10, y = 300 - 150 * t / 10;
        EXPECT_GT(lit(x, y), 0) << "lit at " << x << "," << y;
    }
    EXPECT_EQ(lit(100, 100), 0);
    EXPECT_EQ(lit(500, 300), 0);
    screenshot("segment_two_clicks");
}

}  // namespace

namespace {

// Lines and segments on references saved into a piece file and read back into a new piece: the
// same elements, records and canonical forms; re-executed there, every element keeps its form.
TEST_F(LineSeg, SavedReadBackAndReexecuted)
{
    const int p = point(1, 2, 0), q = point(9, 5, 1), s = segment(0, -3, 0, 10, 1, 2), c = arc({20, 0, 0}, 4, 0, 2);
    std::vector<int> faits = {
        seg(1422, 0, p, 1, -1, 0, q, 1, -1, 0, {0.5, 0, 0}, {0, -0.5, 0}),
        seg(1403, 1, -1, 0, -1, 0, s, 0, -1, 0, {3, 7, 1}, {0, 0, 0}),
        seg(1424, 0, p, 1, -1, 0, c, -1, -1, 0, {0, 0, 0}, {0, 0, 0}),
        seg(1400, 0, -1, 0, -1, 0, -1, 0, -1, 0, {1, 1, 1}, {2, 3, 4}, {0, 0, 0}, {0, 0, 0}, 0.25, 0.5),
        ligne(1230, 0, s, -1, -1, 0, -1, 0, -1, 0, {0, 0, 0}, {1e6, 0, 0}, 2, 3),
        ligne(1240, 0, c, 1, -1, 0, -1, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, 30, 0),
        ligne(1223, 0, q, 1, -1, 0, s, 0, -1, 0, {0, 0, 0}, {0, 0, 0}, 15, 2),
    };
    for (int n : faits) {
        ASSERT_EQ(exec_fonction(record(n).ent[1], n), 0) << n;
    }
    struct Elt {
        int type;
        std::vector<double> fca;
        getest::Record h;
    };
    auto releve = [&] {
        std::vector<Elt> v;
        for (int n = 0; !fin_elt(n); n++)
            if (valid_elt(n)) v.push_back({l_type(n), coords(n), record(n)});
        return v;
    };
    const auto avant = releve();
    // The database's own piece file, read back into the database emptied of this test's
    // elements: they come after the piece's own, their references moved with them.
    state();
    const int propres = p;
    for (int n = dernier_elt(); n >= propres; n--) sup_bdd_elt(n);
    compact_elt();
    ASSERT_EQ(dernier_elt(), propres - 1);
    GLOBALE e{};
    int version = 0;
    ASSERT_EQ(lire_bdd_bin(1, snap_.path().c_str(), "state.bin", 0, &version, &e), 0);
    desalloue_stucture_globale(&e);
    const int decalage = dernier_elt() + 1 - int(avant.size()) - 0;
    auto releve_lu = [&] {
        std::vector<Elt> v;
        for (int n = 0; n < propres; n++)
            if (valid_elt(n)) v.push_back({l_type(n), coords(n), record(n)});
        for (int n = propres + decalage; !fin_elt(n); n++) {
            if (!valid_elt(n)) continue;
            Elt x{l_type(n), coords(n), record(n)};
            for (auto& t : x.h.tri) {
                if (t.p0 != MAXELT_gen) t.p0 -= decalage;
                if (t.p1 != MAXELT_gen) t.p1 -= decalage;
            }
            v.push_back(x);
        }
        return v;
    };
    auto same = [](const std::vector<Elt>& a, const std::vector<Elt>& b, const char* when) {
        ASSERT_EQ(a.size(), b.size()) << when;
        for (size_t i = 0; i < a.size(); i++) {
            EXPECT_EQ(a[i].type, b[i].type) << when << " " << i;
            ASSERT_EQ(a[i].fca.size(), b[i].fca.size()) << when << " " << i;
            for (size_t k = 0; k < a[i].fca.size(); k++) EXPECT_NEAR(a[i].fca[k], b[i].fca[k], 1e-12) << when << " " << i;
            EXPECT_EQ(a[i].h.ent, b[i].h.ent) << when << " " << i;
            EXPECT_EQ(a[i].h.mod, b[i].h.mod) << when << " " << i;
            EXPECT_EQ(a[i].h.dou, b[i].h.dou) << when << " " << i;
            ASSERT_EQ(a[i].h.tri.size(), b[i].h.tri.size()) << when << " " << i;
            for (size_t t = 0; t < a[i].h.tri.size(); t++) {
                EXPECT_EQ(a[i].h.tri[t].p0, b[i].h.tri[t].p0) << when << " " << i;
                EXPECT_EQ(a[i].h.tri[t].m0, b[i].h.tri[t].m0) << when << " " << i;
                EXPECT_EQ(a[i].h.tri[t].p1, b[i].h.tri[t].p1) << when << " " << i;
                for (int k = 0; k < 3; k++) EXPECT_EQ(a[i].h.tri[t].pt[k], b[i].h.tri[t].pt[k]) << when << " " << i;
            }
        }
    };
    same(avant, releve_lu(), "read back");
    for (int n = 0; !fin_elt(n); n++) {
        if (!valid_elt(n) || !tes_his(n)) continue;
        const int code = record(n).ent[1];
        if (code == 210 || code == 212) {
            EXPECT_EQ(exec_fonction(code, n), 0) << n;
        }
    }
    same(avant, releve_lu(), "re-executed");
}

}  // namespace

namespace {

// A line picked then another line: the segment square to the first that ends on the second,
// through the second pick's foot; the same line picked twice is refused (49) and asked again.
TEST_F(SegmentDialogue, SquareToOneLineEndingOnAnother)
{
    const int s = segment(0, 0, 0, 10, 0, 0), t = segment(0, 2, 0, 10, 12, 0);
    // The second pick at (6, 3): its perpendicular onto s is x = 6, which meets t at (6, 8).
    script_picks({{0, 1, 2, s, 0, -1, 0, {3, 0.5, 0}},
                  {0, 1, 2, s, 0, -1, 0, {4, 0.5, 0}},
                  {0, 1, 2, t, 0, -1, 0, {6, 3, 0}}});
    int largeur = 0;
    int r = joue([&] { return segmentgeom(213, 0); }, [&] {
        clique(100, 100);
        pause();
        clique(120, 100);
        largeur = ferme_fenetre_erreur();
        pause();
        clique(140, 100);
    });
    EXPECT_EQ(r, 213);
    EXPECT_GT(largeur, 0) << "message 49 was shown";
    EXPECT_EQ(pick_no, 3u) << "the same line was asked again after message 49";
    const int n = dernier_elt();
    const auto h = record(n);
    EXPECT_EQ(h.ent[0], 1430);
    EXPECT_EQ(h.tri[0].p0, s);
    const auto f = coords(n);
    ASSERT_EQ(f.size(), 6u);
    const std::vector<double> want = {6, 0, 0, 6, 8, 0};
    for (int k = 0; k < 6; k++) EXPECT_NEAR(f[k], want[k], 1e-9) << k;
}

}  // namespace

namespace {

// Obstacle segments: 229 makes type 1012, 239 type 1011 in line style 2; both carry half the
// tool diameter in a third reference and in the third point of their form.
TEST_F(SegmentDialogue, ObstacleSegments)
{
    rstate[RS_SURFACAGE] = 3;
    istate[IS_TRAIT] = 1;
    struct Case {
        int nofo, type, trait;
    } cases[] = {{229, 1012, 1}, {239, 1011, 2}};
    for (const auto& c : cases) {
        int r = joue([&] { return segmentgeom(c.nofo, 0); }, [&] {
            saisit("0;0;0");
            pause();
            saisit("4;0;0");
        });
        EXPECT_EQ(r, c.nofo);
        const int n = dernier_elt();
        const auto h = record(n);
        EXPECT_EQ(h.ent, (std::vector<int>{1400, 212, 3})) << c.nofo;
        ASSERT_EQ(h.tri.size(), 3u);
        EXPECT_EQ(h.tri[2].pt[0], 1.5);
        EXPECT_EQ(l_type(n), c.type);
        EXPECT_EQ(l_trait(n), c.trait);
        EXPECT_EQ(coords(n), (std::vector<double>{0, 0, 0, 4, 0, 0, 0, 0, 1.5})) << c.nofo;
    }
}

}  // namespace

namespace {

// Two equal points without relative input: message 66 and the second point is asked again.
TEST_F(SegmentDialogue, ZeroLengthAsksTheSecondPointAgain)
{
    const int last = dernier_elt();
    int r = joue([&] { return segmentgeom(213, 0); }, [&] {
        saisit("1;1;0");
        pause();
        saisit("1;1;0");
        pause();
        saisit("5;1;0");
    });
    EXPECT_EQ(r, 213);
    ASSERT_EQ(dernier_elt(), last + 1) << "one segment, after the second point was asked again";
    EXPECT_EQ(coords(last + 1), (std::vector<double>{1, 1, 0, 5, 1, 0}));
}

}  // namespace
