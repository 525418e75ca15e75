// Corner records: what the corner and limited-element writers store, fillets and chamfers
// recomputed from their records against the test's own closed forms on seeded random pairs,
// the trimming of the elements, what a failure leaves, re-execution after a source moved, and
// a piece saved and read back.
#include "ge_screen.h"

#include <random>

#include "ap_app.h"
#include "ap_cmd.h"
#include "ba_svc.h"
#include "bd_cpy.h"
#include "ba_dmo.h"
#include "bd_olg.h"
#include "ge_cmd.h"
#include "ge_coin.h"
#include "ge_int.h"

namespace {

using getest::coords;
using getest::record;
using V = std::vector<double>;

// The live elements of the piece: number, type, existence, coordinates and record; what a
// failed or undone command must leave as it found it.
struct Vivant {
    int n, type, exis;
    std::vector<double> fca;
    std::vector<int> ent, mod, pnt;
    std::vector<double> dou;
    std::vector<int> refs;
    bool operator==(const Vivant&) const = default;
};
std::vector<Vivant> vivants()
{
    std::vector<Vivant> v;
    for (int n = 0; !fin_elt(n); n++) {
        if (!valid_elt(n)) continue;
        const auto h = getest::record(n);
        std::vector<int> refs;
        for (const TRIPLET& t : h.tri) refs.insert(refs.end(), {t.p0, t.m0, t.p1, t.m1});
        v.push_back({n, l_type(n), l_exis(n) ? 1 : 0, getest::coords(n), h.ent, h.mod, h.pnt, h.dou, refs});
    }
    return v;
}

class Corner : public getest::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        for (int i : {0, 2, 56, 67, 74}) istate[i] = 0;
        istate[IS_COULEUR] = 3;
        istate[IS_COUCHE] = 4;
    }
    static int arc(double cx, double cy, double r, double a0, double a1, double z = 0)
    {
        return element(3, {cx + r * std::cos(a0), cy + r * std::sin(a0), z, cx + r * std::cos(a1),
                           cy + r * std::sin(a1), z, cx, cy, z});
    }
    static int circle(double cx, double cy, double r)
    {
        return element(6, {cx, cy + r, 0, cx, cy + r, 0, cx, cy, 0});
    }
    // A corner record written as the commands write it; its number.
    static int corner(int typdef, int e1, int e2, double v1, double v2, int s1, int s2, int f1,
                      int f2, int ref = 0, int m0 = 0, int m1 = 0)
    {
        int n = MAXELT_gen;
        EXPECT_EQ(ecrit_ch_co_geom(typdef, 1, 4, 0, 0, 3, 0, e1, e2, ref, m0, m1, v1, v2, s1, s2,
                                   f1, f2, &n),
                  0);
        return n;
    }
};

double d2(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// The corner record as stored: head, references, values, reference element and attributes;
// each limited-element writer writes only for the variants that trim its element.
TEST_F(Corner, WritersStoreTheRecords)
{
    const int a = segment(0, 0, 0, 10, 0, 0), b = segment(0, 0, 0, 0, 10, 0);
    e_trait(6, a);
    e_trait(7, b);
    struct Case {
        int typdef, type, nofo;
    } cases[] = {{3183, 3, 220}, {3190, 3, 220}, {1481, 2, 217}, {1513, 2, 217}};
    for (const Case& c : cases) {
        int n = MAXELT_gen;
        ASSERT_EQ(ecrit_ch_co_geom(c.typdef, 2, 5, 1, 8, 9, 0, a, b, 0, 1, -1, 4.5, 30, -1, 1, 1,
                                   0, &n),
                  0);
        const auto h = record(n);
        EXPECT_EQ(h.ent, (std::vector<int>{c.typdef, c.nofo, 2}));
        ASSERT_EQ(h.tri.size(), 1u);
        EXPECT_EQ(h.tri[0].p0, a);
        EXPECT_EQ(h.tri[0].m0, 1);
        EXPECT_EQ(h.tri[0].p1, b);
        EXPECT_EQ(h.tri[0].m1, -1);
        EXPECT_EQ(h.dou, (V{4.5, 30, -1, 1, 1, 0}));
        EXPECT_EQ(h.pnt, (std::vector<int>{0}));
        EXPECT_EQ(l_type(n), c.type);
        EXPECT_EQ(l_trait(n), 2);
        EXPECT_EQ(l_couche(n), 5);
        EXPECT_EQ(l_ngda(n), 1);
        EXPECT_EQ(l_groupe(n), 8);
        EXPECT_EQ(l_color(n), 9);
    }
    const int F = dernier_elt();
    struct Lim {
        int typdef;
        int by1, by2;  // the element written by ref1 and ref2 (-1: nothing)
    } lims[] = {{3180, -1, -1}, {3181, a, -1}, {3182, b, b}, {3183, a, b}, {1491, a, -1},
                {1492, b, b},   {1503, a, b},  {1510, -1, -1}, {2000, -1, -1}};
    for (const Lim& l : lims) {
        for (int w = 1; w <= 2; w++) {
            const int last = dernier_elt();
            int n = F;
            const int r = w == 1 ? ecrit_ch_co_geom_ref1(l.typdef, 5, 1, 8, 9, 0, a, b, 0, 0, 0, 0,
                                                         0, -1, 1, 1, 0, &n)
                                 : ecrit_ch_co_geom_ref2(l.typdef, 11, 5, 1, 8, 9, 0, a, b, 0, 0,
                                                         0, 0, 0, -1, 1, 1, 0, &n);
            EXPECT_EQ(r, 0);
            EXPECT_EQ(n, F) << l.typdef;
            const int by = w == 1 ? l.by1 : l.by2;
            if (by < 0) {
                EXPECT_EQ(dernier_elt(), last) << l.typdef << " writer " << w;
                continue;
            }
            ASSERT_EQ(dernier_elt(), last + 1) << l.typdef << " writer " << w;
            const auto h = record(last + 1);
            EXPECT_EQ(h.ent, (std::vector<int>{3390, 244, 1}));
            EXPECT_EQ(h.tri[0].p0, by);
            EXPECT_EQ(h.tri[0].m0, -1);
            EXPECT_EQ(h.tri[0].p1, F);
            EXPECT_EQ(h.tri[0].m1, 1);
            EXPECT_EQ(h.mod, (std::vector<int>{by == a ? 1 : 0}));
            EXPECT_EQ(l_type(last + 1), 2);
            EXPECT_EQ(l_trait(last + 1), w == 2 ? 11 : l_trait(by));
            EXPECT_EQ(l_couche(last + 1), 5);
        }
    }
}

// A full table: each writer gives 6, the corner writer the no-element value, and nothing of
// the database changes.
TEST_F(Corner, FullTableLeavesNothing)
{
    const int a = segment(0, 0, 0, 10, 0, 0), b = segment(0, 0, 0, 0, 10, 0);
    const int F = corner(3183, a, b, 1, 0, 1, 1, 0, 0);
    while (aj_bdd_elt() > 0) {
    }
    const std::string avant = state();
    int n = 0;
    EXPECT_EQ(ecrit_ch_co_geom(3183, 0, 0, 0, 0, 0, 0, a, b, 0, 0, 0, 1, 0, 1, 1, 0, 0, &n), 6);
    EXPECT_EQ(n, MAXELT_gen);
    n = F;
    EXPECT_EQ(ecrit_ch_co_geom_ref1(3183, 0, 0, 0, 0, 0, a, b, 0, 0, 0, 0, 0, 0, 0, 0, 0, &n), 6);
    EXPECT_EQ(n, F);
    EXPECT_EQ(ecrit_ch_co_geom_ref2(3183, 0, 0, 0, 0, 0, 0, a, b, 0, 0, 0, 0, 0, 0, 0, 0, 0, &n), 6);
    EXPECT_EQ(n, F);
    EXPECT_EQ(state(), avant);
}

// ---- The test's own fillet of two crossing lines: the centre is at distance r from both lines
// on the chosen sides, the contacts are its feet.
struct Fillet {
    double O[2], T1[2], T2[2];
};

bool line_fillet(const double* A, const double* B, int s1, int s2, double r, Fillet* f)
{
    const double u1[2] = {(A[3] - A[0]) / d2(A, A + 3), (A[4] - A[1]) / d2(A, A + 3)};
    const double u2[2] = {(B[3] - B[0]) / d2(B, B + 3), (B[4] - B[1]) / d2(B, B + 3)};
    const double n1[2] = {-u1[1], u1[0]}, n2[2] = {-u2[1], u2[0]};
    // n1.(O - A0) = s1 r and n2.(O - B0) = s2 r.
    const double c1 = s1 * r + n1[0] * A[0] + n1[1] * A[1];
    const double c2 = s2 * r + n2[0] * B[0] + n2[1] * B[1];
    const double det = n1[0] * n2[1] - n1[1] * n2[0];
    if (std::fabs(det) < 1e-9) return false;
    f->O[0] = (c1 * n2[1] - c2 * n1[1]) / det;
    f->O[1] = (n1[0] * c2 - n2[0] * c1) / det;
    for (int k = 0; k < 2; k++) {
        f->T1[k] = f->O[k] - s1 * r * n1[k];
        f->T2[k] = f->O[k] - s2 * r * n2[k];
    }
    return true;
}

// The side of point Q relative to the directed line L (+1 left).
int side(const double* L, const double* Q)
{
    return (L[3] - L[0]) * (Q[1] - L[1]) - (L[4] - L[1]) * (Q[0] - L[0]) >= 0 ? 1 : -1;
}

double sweep(const std::vector<double>& c)
{
    double a = std::atan2(c[4] - c[7], c[3] - c[6]) - std::atan2(c[1] - c[7], c[0] - c[6]);
    while (a < 0) a += 2 * M_PI;
    return a;
}

// Seeded random pairs of segments meeting inside or beyond their ends: the fillet record of a
// corner picked in its quadrant gives the closed-form arc (contacts, centre, counter-clockwise
// and less than half a turn), the trimmed segments run from their far ends to the contacts,
// and after a source moves, re-executing F, F + 1, F + 2 follows it.
TEST_F(Corner, RandomLineFilletsAndTheirTrimming)
{
    std::mt19937 gen(4021);
    std::uniform_real_distribution<double> u(-50, 50), ang(0.3, 2.8), len(30, 80), rr(0.5, 6);
    int faits = 0;
    for (int i = 0; i < 60; i++) {
        const double P[2] = {u(gen), u(gen)};
        const double a1 = ang(gen) * (i % 2 ? 1 : -1) + u(gen), a2 = a1 + ang(gen);
        const double L1 = len(gen), L2 = len(gen), r = rr(gen);
        // Far ends at L from the corner; the near ends a little before or beyond it.
        const double n1 = (i % 3 == 0) ? -3 : 4, n2 = (i % 4 == 0) ? -2 : 3;
        const V A = {P[0] + L1 * std::cos(a1), P[1] + L1 * std::sin(a1), 0,
                     P[0] + n1 * std::cos(a1), P[1] + n1 * std::sin(a1), 0};
        const V B = {P[0] + n2 * std::cos(a2), P[1] + n2 * std::sin(a2), 0,
                     P[0] + L2 * std::cos(a2), P[1] + L2 * std::sin(a2), 0};
        const int e1 = segment(A[0], A[1], 0, A[3], A[4], 0);
        const int e2 = segment(B[0], B[1], 0, B[3], B[4], 0);
        // The corner's sides from the far end of the other element.
        const int s1 = side(A.data(), B.data() + 3), s2 = side(B.data(), A.data());
        Fillet f;
        ASSERT_TRUE(line_fillet(A.data(), B.data(), s1, s2, r, &f));
        // Too short a segment for the fillet: skip the case, another test covers it.
        if (std::hypot(f.T1[0] - A[0], f.T1[1] - A[1]) > L1 - 0.5 ||
            std::hypot(f.T2[0] - B[3], f.T2[1] - B[4]) > L2 - 0.5)
            continue;
        const int F = corner(3183, e1, e2, r, 0, s1, s2, 1, 0);
        ASSERT_EQ(exec_conge_geom(220, F), 0) << i;
        auto c = coords(F);
        ASSERT_EQ(c.size(), 9u);
        const bool g = std::hypot(c[0] - f.T1[0], c[1] - f.T1[1]) < 1e-6;
        const double* S = g ? f.T1 : f.T2;
        const double* E = g ? f.T2 : f.T1;
        EXPECT_NEAR(c[0], S[0], 1e-7) << i;
        EXPECT_NEAR(c[1], S[1], 1e-7) << i;
        EXPECT_NEAR(c[3], E[0], 1e-7) << i;
        EXPECT_NEAR(c[4], E[1], 1e-7) << i;
        EXPECT_NEAR(c[6], f.O[0], 1e-7) << i;
        EXPECT_NEAR(c[7], f.O[1], 1e-7) << i;
        EXPECT_LT(sweep(c), M_PI) << i;
        EXPECT_EQ(l_type(F), 3);
        ASSERT_EQ(limite_coin(220, fen_, F, 0, e1, e2, 1, 0), 0) << i;
        ASSERT_EQ(dernier_elt(), F + 2);
        const auto t1 = coords(F + 1), t2 = coords(F + 2);
        EXPECT_NEAR(t1[0], A[0], 1e-9);
        EXPECT_NEAR(t1[1], A[1], 1e-9);
        EXPECT_NEAR(t1[3], f.T1[0], 1e-7) << i;
        EXPECT_NEAR(t1[4], f.T1[1], 1e-7) << i;
        EXPECT_NEAR(t2[0], f.T2[0], 1e-7) << i;
        EXPECT_NEAR(t2[1], f.T2[1], 1e-7) << i;
        EXPECT_NEAR(t2[3], B[3], 1e-9);
        EXPECT_EQ(valid_elt(e1), 0);
        EXPECT_EQ(valid_elt(e2), 0);
        EXPECT_NE(l_exis(F + 1), 0);
        // The source moves (its far end turns about the corner): everything follows.
        const double b1 = a1 + 0.1;
        const V A2 = {P[0] + L1 * std::cos(b1), P[1] + L1 * std::sin(b1), 0,
                      P[0] + n1 * std::cos(b1), P[1] + n1 * std::sin(b1), 0};
        e_tabfca(3, 2, A2.data(), e1);
        Fillet f2;
        ASSERT_TRUE(line_fillet(A2.data(), B.data(), s1, s2, r, &f2));
        ASSERT_EQ(exec_conge_geom(220, F), 0);
        ASSERT_EQ(exec_lim_elt(244, F + 1), 0);
        ASSERT_EQ(exec_lim_elt(244, F + 2), 0);
        c = coords(F);
        EXPECT_NEAR(c[6], f2.O[0], 1e-7) << i;
        EXPECT_NEAR(c[7], f2.O[1], 1e-7) << i;
        EXPECT_NEAR(coords(F + 1)[3], f2.T1[0], 1e-7) << i;
        EXPECT_NEAR(coords(F + 1)[4], f2.T1[1], 1e-7) << i;
        EXPECT_NEAR(coords(F + 2)[0], f2.T2[0], 1e-7) << i;
        faits++;
    }
    EXPECT_GT(faits, 30);
}

// The test's own fillet of a line and a circle, or of two circles: the centre lies on the
// offset line or circle of each support (inside a circle: |R - r|, outside: R + r); of the
// candidates, the one nearest the corner.
struct Cand {
    double x, y;
};
std::vector<Cand> cut_circles(double ax, double ay, double ra, double bx, double by, double rb)
{
    const double d = std::hypot(bx - ax, by - ay);
    if (d < 1e-12 || d > ra + rb || d < std::fabs(ra - rb)) return {};
    const double a = (ra * ra - rb * rb + d * d) / (2 * d), h = std::sqrt(std::max(0.0, ra * ra - a * a));
    const double mx = ax + a * (bx - ax) / d, my = ay + a * (by - ay) / d;
    return {{mx + h * (by - ay) / d, my - h * (bx - ax) / d}, {mx - h * (by - ay) / d, my + h * (bx - ax) / d}};
}
std::vector<Cand> cut_line_circle(const double* L, double off, double cx, double cy, double R)
{
    const double l = d2(L, L + 3), ux = (L[3] - L[0]) / l, uy = (L[4] - L[1]) / l;
    const double px = L[0] - uy * off - cx, py = L[1] + ux * off - cy;
    const double b = px * ux + py * uy, c = px * px + py * py - R * R, disc = b * b - c;
    if (disc < 0) return {};
    const double t1 = -b - std::sqrt(disc), t2 = -b + std::sqrt(disc);
    return {{cx + px + t1 * ux, cy + py + t1 * uy}, {cx + px + t2 * ux, cy + py + t2 * uy}};
}
Cand nearest(const std::vector<Cand>& v, const double* P)
{
    Cand best = v[0];
    for (const Cand& c : v)
        if (std::hypot(c.x - P[0], c.y - P[1]) < std::hypot(best.x - P[0], best.y - P[1])) best = c;
    return best;
}

// Seeded random segment-arc, arc-segment and arc-arc corners: the fillet touches both supports
// on the chosen sides at the radius, its centre is the closed-form candidate nearest the
// corner, and the trimmed arcs end at the contacts with their centres kept; after element 1
// moves, re-executing F, F + 1, F + 2 follows it.
TEST_F(Corner, RandomArcFillets)
{
    std::mt19937 gen(7713);
    std::uniform_real_distribution<double> u(-30, 30), a(0, 2 * M_PI), rr(0.4, 3), RR(15, 40);
    int faits = 0;
    for (int i = 0; i < 60; i++) {
        const int kind = i % 3;  // 0 line-arc, 1 arc-line, 2 arc-arc
        const double r = rr(gen);
        // The corner P on a circle through it; the line through P at a random angle.
        const double P[3] = {u(gen), u(gen), 0};
        const double R1 = RR(gen), t1 = a(gen), R2 = RR(gen), t2 = a(gen), la = a(gen);
        const double C1[2] = {P[0] - R1 * std::cos(t1), P[1] - R1 * std::sin(t1)};
        const double C2[2] = {P[0] - R2 * std::cos(t2), P[1] - R2 * std::sin(t2)};
        // Arcs of a quarter turn centred on P's angle.
        auto make_arc = [&](const double* C, double R, double t) { return arc(C[0], C[1], R, t - 0.8, t + 0.8); };
        const V L = {P[0] - 25 * std::cos(la), P[1] - 25 * std::sin(la), 0, P[0] + 25 * std::cos(la),
                     P[1] + 25 * std::sin(la), 0};
        int e1, e2;
        if (kind == 0) {
            e1 = segment(L[0], L[1], 0, L[3], L[4], 0);
            e2 = make_arc(C1, R1, t1);
        } else if (kind == 1) {
            e1 = make_arc(C1, R1, t1);
            e2 = segment(L[0], L[1], 0, L[3], L[4], 0);
        } else {
            e1 = make_arc(C1, R1, t1);
            e2 = make_arc(C2, R2, t2);
            if (std::fabs(std::sin(t1 - t2)) < 0.3) continue;  // nearly tangent circles
        }
        if (kind < 2 && std::fabs(std::cos(la - t1)) < 0.3) continue;  // nearly tangent line
        const auto A = coords(e1), B = coords(e2);
        double m0 = 0;
        int pm0 = 0, pm1 = 0;
        double pt[3] = {P[0], P[1], 0};
        ASSERT_EQ(point_inter2eltspoint(0, 0, e1, &pm0, e2, &pm1, pt), 0) << i;
        ASSERT_NEAR(pt[0], P[0], 1e-6) << i;
        (void)m0;
        std::uniform_int_distribution<int> pm(0, 1);
        const int s1 = pm(gen) ? 1 : -1, s2 = pm(gen) ? 1 : -1;
        std::vector<Cand> cands;
        auto off = [&](double R, int s) { return s == 1 ? std::fabs(R - r) : R + r; };
        if (kind == 0)
            cands = cut_line_circle(A.data(), s1 * r, C1[0], C1[1], off(R1, s2));
        else if (kind == 1)
            cands = cut_line_circle(B.data(), s2 * r, C1[0], C1[1], off(R1, s1));
        else
            cands = cut_circles(C1[0], C1[1], off(R1, s1), C2[0], C2[1], off(R2, s2));
        if (cands.empty()) continue;
        const Cand want = nearest(cands, P);
        if (std::hypot(want.x - P[0], want.y - P[1]) > 4 * r) continue;
        const int F = corner(3183, e1, e2, r, 0, s1, s2, 0, 0, 0, pm0, pm1);
        ASSERT_EQ(exec_conge_geom(220, F), 0) << i << " kind " << kind;
        const auto c = coords(F);
        EXPECT_NEAR(c[6], want.x, 1e-6) << i << " kind " << kind << " s " << s1 << s2;
        EXPECT_NEAR(c[7], want.y, 1e-6) << i << " kind " << kind << " s " << s1 << s2;
        EXPECT_NEAR(d2(c.data(), c.data() + 6), r, 1e-7);
        EXPECT_NEAR(d2(c.data() + 3, c.data() + 6), r, 1e-7);
        EXPECT_LT(sweep(c), M_PI + 1e-9) << i;
        ASSERT_EQ(limite_coin(220, fen_, F, 0, e1, e2, 1, 0), 0) << i << " kind " << kind;
        for (int k = 1; k <= 2; k++) {
            const auto t = coords(F + k);
            const int src = k == 1 ? e1 : e2;
            const auto o = coords(src);
            if (l_type(src) == 3) {
                EXPECT_NEAR(t[6], o[6], 1e-12);
                EXPECT_NEAR(t[7], o[7], 1e-12);
            }
            // The moved extremity is a contact of the fillet.
            const double* moved = t.data() + (k == 1 ? 3 : 0);
            EXPECT_NEAR(d2(moved, c.data() + 6), r, 1e-6) << i << " element " << k;
        }
        // Element 1 moves a little: the fillet and both limited elements follow it.
        const double dx = 0.2, dy = -0.15;
        auto A2 = A;
        for (size_t k = 0; k < A2.size(); k += 3) A2[k] += dx, A2[k + 1] += dy;
        e_tabfca(3, int32_t(A2.size() / 3), A2.data(), e1);
        const double M1[2] = {C1[0] + dx, C1[1] + dy};
        if (kind == 0)
            cands = cut_line_circle(A2.data(), s1 * r, C1[0], C1[1], off(R1, s2));
        else if (kind == 1)
            cands = cut_line_circle(B.data(), s2 * r, M1[0], M1[1], off(R1, s1));
        else
            cands = cut_circles(M1[0], M1[1], off(R1, s1), C2[0], C2[1], off(R2, s2));
        ASSERT_FALSE(cands.empty()) << i;
        const Cand want2 = nearest(cands, P);
        ASSERT_EQ(exec_conge_geom(220, F), 0) << i;
        ASSERT_EQ(exec_lim_elt(244, F + 1), 0) << i;
        ASSERT_EQ(exec_lim_elt(244, F + 2), 0) << i;
        const auto c2 = coords(F);
        EXPECT_NEAR(c2[6], want2.x, 1e-6) << i << " moved, kind " << kind;
        EXPECT_NEAR(c2[7], want2.y, 1e-6) << i << " moved, kind " << kind;
        EXPECT_NEAR(d2(coords(F + 1).data() + 3, c2.data() + 6), r, 1e-6) << i;
        EXPECT_NEAR(d2(coords(F + 2).data(), c2.data() + 6), r, 1e-6) << i;
        faits++;
    }
    EXPECT_GT(faits, 20);
}

// A zero radius makes a point at the corner (at the altitude of the corner ends); the trimmed
// segments are extended or cut exactly to it.
TEST_F(Corner, ZeroRadiusIsAPointCorner)
{
    const int e1 = element(2, {-10, 0, 5, -2, 0, 5});
    const int e2 = element(2, {0, 3, 5, 0, 20, 5});
    const int F = corner(3183, e1, e2, 0, 0, 0, 0, 1, 0);
    ASSERT_EQ(exec_conge_geom(220, F), 0);
    EXPECT_EQ(l_type(F), 1);
    const auto p = coords(F);
    ASSERT_GE(p.size(), 3u);
    EXPECT_NEAR(p[0], 0, 1e-12);
    EXPECT_NEAR(p[1], 0, 1e-12);
    EXPECT_NEAR(p[2], 5, 1e-12);
    ASSERT_EQ(limite_coin(220, fen_, F, 0, e1, e2, 1, 0), 0);
    EXPECT_EQ(coords(F + 1), (V{-10, 0, 5, 0, 0, 5}));
    EXPECT_EQ(coords(F + 2), (V{0, 0, 5, 0, 20, 5}));
}

// The failures of the recomputations: a record missing, a reference gone, parallel lines, a
// trimming that would reverse its segment (100; the replaced element is taken back and nothing
// of the run stays), a trimming that uses up its segment (kept without existence, no error).
TEST_F(Corner, FailuresLeaveTheDrawingAsItWas)
{
    const int p = segment(0, 0, 0, 10, 0, 0), q = segment(0, 5, 0, 10, 5, 0);
    const int F = corner(3183, p, q, 1, 0, 1, -1, 1, 1);
    EXPECT_NE(exec_conge_geom(220, F), 0);
    EXPECT_EQ(l_exis(F), 0);
    EXPECT_EQ(exec_conge_geom(220, p), 119);
    EXPECT_EQ(exec_lim_elt(244, p), 119);

    // A short segment whose kept extremity lies beyond the contact: the piece is as before.
    const int a = segment(1, 0, 0, 3, 0, 0), b = segment(0, 0, 0, 0, 30, 0);
    const auto avant = vivants();
    const int G = corner(3183, a, b, 5, 0, 1, -1, 0, 0);
    ASSERT_EQ(exec_conge_geom(220, G), 0);
    EXPECT_EQ(limite_coin(220, fen_, G, 0, a, b, 0, 0), 100);
    EXPECT_NE(valid_elt(a), 0);
    EXPECT_NE(valid_elt(b), 0);
    for (int e = G; !fin_elt(e); e++) EXPECT_EQ(valid_elt(e), 0) << e;
    EXPECT_TRUE(vivants() == avant);

    // Using up the segment: the corner point is its far end.
    const int c = segment(0, 0, 0, 4, 0, 0), d = segment(4, 0, 0, 4, 9, 0);
    const int H = corner(3183, c, d, 0, 0, 0, 0, 1, 0);
    ASSERT_EQ(exec_conge_geom(220, H), 0);
    ASSERT_EQ(limite_coin(220, fen_, H, 0, c, d, 0, 0), 0);
    EXPECT_EQ(l_exis(H + 1), 0);
    EXPECT_NE(l_exis(H + 2), 0);

    // A reference to a slot that holds no element.
    const int K = corner(3183, c, MAXELT_gen - 1, 1, 0, 1, 1, 0, 0);
    EXPECT_EQ(exec_conge_geom(220, K), 158);
    EXPECT_EQ(l_exis(K), 0);
}

// Seeded random corners of two segments chamfered in each mode from their records: the chamfer
// ends against the test's own construction (distances along the elements, the turned line of
// mode 1 and the offset line of mode 3 cut with the elements' lines), the segments trimmed to
// them; after a source moves, the chamfer and both limited elements follow.
TEST_F(Corner, RandomChamfers)
{
    std::mt19937 gen(9051);
    std::uniform_real_distribution<double> u(-40, 40), ang(0.5, 2.6), d(1, 5), b(10, 80);
    int faits = 0;
    for (int i = 0; i < 45; i++) {
        const int mode = 1 + i % 3;
        const double P[2] = {u(gen), u(gen)}, a1 = u(gen), a2 = a1 + ang(gen);
        auto make = [&](double a) {
            return V{P[0] + 60 * std::cos(a), P[1] + 60 * std::sin(a), 0, P[0], P[1], 0};
        };
        V A = make(a1), B = make(a2);
        std::swap_ranges(B.begin(), B.begin() + 3, B.begin() + 3);  // b leaves the corner
        const int e1 = element(2, A), e2 = element(2, B);
        const double d1 = d(gen), v2 = mode == 2 ? d(gen) : b(gen);
        // The expected ends: along a back from the corner, then as the mode says.
        const double u1[2] = {std::cos(a1), std::sin(a1)}, u2[2] = {std::cos(a2), std::sin(a2)};
        double S[2], E[2];
        int s1 = -1, s2 = 1, typdef = 0;
        auto cut = [&](const double* O, double c, double sn, const double* dir, double* out) {
            // O + t (c, sn) = P + k dir
            const double det = c * (-dir[1]) - sn * (-dir[0]);
            const double t = ((P[0] - O[0]) * (-dir[1]) - (P[1] - O[1]) * (-dir[0])) / det;
            out[0] = O[0] + t * c, out[1] = O[1] + t * sn;
        };
        if (mode == 1) {
            typdef = 1483;
            // From S the chamfer heads for the corner turned by the angle toward b's side.
            s1 = -1;
            S[0] = P[0] + d1 * u1[0], S[1] = P[1] + d1 * u1[1];
            s2 = -u1[0] * (B[4] - P[1]) + u1[1] * (B[3] - P[0]) >= 0 ? 1 : -1;
            const double tt = std::atan2(-u1[1], -u1[0]) + s2 * v2 * M_PI / 180;
            cut(S, std::cos(tt), std::sin(tt), u2, E);
        } else if (mode == 2) {
            typdef = 1493;
            s1 = -1, s2 = 1;
            S[0] = P[0] + d1 * u1[0], S[1] = P[1] + d1 * u1[1];
            E[0] = P[0] + v2 * u2[0], E[1] = P[1] + v2 * u2[1];
        } else {
            typdef = 1503;
            const double a = v2 * M_PI / 180, c = std::cos(a), sn = std::sin(a);
            s1 = i % 2 ? 1 : -1;
            const double O[2] = {P[0] - s1 * d1 * sn, P[1] + s1 * d1 * c};
            cut(O, c, sn, u1, S);
            cut(O, c, sn, u2, E);
        }
        // Ends that fall outside the segments would lengthen them: kept to plain cases.
        auto on = [&](const double* X, const double* dir) {
            const double k = (X[0] - P[0]) * dir[0] + (X[1] - P[1]) * dir[1];
            return k > 0.5 && k < 55;
        };
        if (!on(S, u1) || !on(E, u2)) continue;
        const int F = corner(typdef, e1, e2, d1, v2, s1, s2, 1, 0);
        ASSERT_EQ(exec_chanfr_geom(217, F), 0) << i;
        const auto c = coords(F);
        ASSERT_GE(c.size(), 6u);
        EXPECT_NEAR(c[0], S[0], 1e-7) << i << " mode " << mode;
        EXPECT_NEAR(c[1], S[1], 1e-7) << i << " mode " << mode;
        EXPECT_NEAR(c[3], E[0], 1e-7) << i << " mode " << mode;
        EXPECT_NEAR(c[4], E[1], 1e-7) << i << " mode " << mode;
        ASSERT_EQ(limite_coin(217, fen_, F, 0, e1, e2, 1, 0), 0) << i;
        EXPECT_NEAR(coords(F + 1)[3], S[0], 1e-7);
        EXPECT_NEAR(coords(F + 2)[1], E[1], 1e-7);
        // Element 2 turns about the corner; mode 2 puts the end at the same distance on it.
        if (mode == 2) {
            const double b2 = a2 + 0.2, w2[2] = {std::cos(b2), std::sin(b2)};
            const V B2 = {P[0], P[1], 0, P[0] + 60 * w2[0], P[1] + 60 * w2[1], 0};
            e_tabfca(3, 2, B2.data(), e2);
            ASSERT_EQ(exec_chanfr_geom(217, F), 0);
            ASSERT_EQ(exec_lim_elt(244, F + 1), 0);
            ASSERT_EQ(exec_lim_elt(244, F + 2), 0);
            EXPECT_NEAR(coords(F)[3], P[0] + v2 * w2[0], 1e-7);
            EXPECT_NEAR(coords(F)[4], P[1] + v2 * w2[1], 1e-7);
            EXPECT_NEAR(coords(F + 2)[0], P[0] + v2 * w2[0], 1e-7);
        }
        faits++;
    }
    EXPECT_GT(faits, 20);
}

// A fillet and a chamfer with their limited elements saved in the piece file and read back
// into an emptied piece: the same records; recomputed there, the same geometry.
TEST_F(Corner, SavedReadBackAndReexecuted)
{
    const int a = segment(50, 0, 0, 0, 0, 0), b = segment(0, 0, 0, 0, 40, 0);
    const int F = corner(3183, a, b, 4, 0, -1, -1, 1, 0);
    ASSERT_EQ(exec_conge_geom(220, F), 0);
    ASSERT_EQ(limite_coin(220, fen_, F, 0, a, b, 1, 0), 0);
    const int c = segment(100, 0, 0, 60, 0, 0), d = segment(60, 0, 0, 60, 40, 0);
    const int G = corner(1493, c, d, 3, 5, -1, 1, 1, 0);
    ASSERT_EQ(exec_chanfr_geom(217, G), 0);
    ASSERT_EQ(limite_coin(217, fen_, G, 0, c, d, 1, 0), 0);
    struct Elt {
        int n, type, exis;
        std::vector<double> fca;
        std::vector<int> ent, mod;
        std::vector<double> dou;
    };
    auto releve = [&] {
        std::vector<Elt> v;
        for (int n = a; !fin_elt(n); n++) {
            const auto h = record(n);
            v.push_back({n, l_type(n), l_exis(n) ? 1 : 0, coords(n), h.ent, h.mod, h.dou});
        }
        return v;
    };
    const auto avant = releve();
    state();
    for (int n = dernier_elt(); n >= a; n--) sup_bdd_elt(n);
    compact_elt();
    ASSERT_EQ(dernier_elt(), a - 1);
    GLOBALE e{};
    int version = 0;
    ASSERT_EQ(lire_bdd_bin(1, snap_.path().c_str(), "state.bin", 0, &version, &e), 0);
    desalloue_stucture_globale(&e);
    ASSERT_EQ(dernier_elt(), avant.back().n);
    for (int n : {F, F + 1, F + 2, G, G + 1, G + 2})
        ASSERT_EQ(exec_fonction(record(n).ent[1], n), 0) << n;
    const auto apres = releve();
    ASSERT_EQ(apres.size(), avant.size());
    for (size_t i = 0; i < avant.size(); i++) {
        EXPECT_EQ(apres[i].type, avant[i].type) << avant[i].n;
        EXPECT_EQ(apres[i].ent, avant[i].ent) << avant[i].n;
        EXPECT_EQ(apres[i].mod, avant[i].mod) << avant[i].n;
        EXPECT_EQ(apres[i].dou, avant[i].dou) << avant[i].n;
        ASSERT_EQ(apres[i].fca.size(), avant[i].fca.size()) << avant[i].n;
        for (size_t k = 0; k < avant[i].fca.size(); k++) EXPECT_NEAR(apres[i].fca[k], avant[i].fca[k], 1e-12);
    }
}

}  // namespace
