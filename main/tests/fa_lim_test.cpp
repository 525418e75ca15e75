// Limitation contours: segment boxes, contour reading, flags, zones and nesting, and the overlay
// of polygon lists.
#include <algorithm>
#include <random>
#include <set>

#include "fa_lim_test.h"
#include "po_wei.h"

namespace {

class Limitation : public PolyBase {};

// Each row gives a point count and the expected exclusive end index of each group. The rows fit n
// / 50 + 1 groups of equal size, with the remainder in the last one: 50 points give two groups of
// 25, and 151 give four, three of 37 and a last one of 40 from index 111 to 151. No points give no
// group at all.
TEST_F(Limitation, SegmentBoxesGroupThePointsAndCoverThem)
{
    const struct {
        int n;
        std::vector<int> fins;
    } cas[] = {{0, {}}, {3, {3}}, {49, {49}}, {50, {25, 50}}, {120, {40, 80, 120}}, {151, {37, 74, 111, 151}}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-2, 3);
    for (const auto& c : cas) {
        PG2 pg = PG2pg0;
        for (int i = 0; i < c.n; i++) PG2pgappend(P2{u(rng), u(rng)}, &pg);
        LI fins;
        PG2 cmin, cmax;
        P2 bmin, bmax;
        ASSERT_EQ(PG2pgsegsbox(&pg, &fins, &cmin, &cmax, &bmin, &bmax), 0);
        ASSERT_EQ(std::vector<int>(fins.l, fins.l + fins.n), c.fins) << c.n;
        ASSERT_EQ(cmin.n, (int)c.fins.size());
        P2 lo{1e300, 1e300}, hi{-1e300, -1e300};
        int deb = 0;
        for (int g = 0; g < fins.n; g++) {
            P2 glo{1e300, 1e300}, ghi{-1e300, -1e300};
            // An entry of fins is one past the last point of its group, so a group starts where
            // the previous one ended. The minima and maxima are copied from the points without
            // arithmetic, which is why the boxes are compared with exact equality and no margin is
            // accepted.
            for (int i = deb; i < fins.l[g]; i++) {
                glo = {std::min(glo.x, pg.p[i].x), std::min(glo.y, pg.p[i].y)};
                ghi = {std::max(ghi.x, pg.p[i].x), std::max(ghi.y, pg.p[i].y)};
            }
            EXPECT_EQ(cmin.p[g].x, glo.x);
            EXPECT_EQ(cmin.p[g].y, glo.y);
            EXPECT_EQ(cmax.p[g].x, ghi.x);
            EXPECT_EQ(cmax.p[g].y, ghi.y);
            lo = {std::min(lo.x, glo.x), std::min(lo.y, glo.y)};
            hi = {std::max(hi.x, ghi.x), std::max(hi.y, ghi.y)};
            deb = fins.l[g];
        }
        // Without points the overall box stays inverted, minimum at +infiniC and maximum at
        // -infiniC, so that a later min or max with a real point replaces it.
        if (c.n == 0) {
            EXPECT_EQ(bmin.x, infiniC);
            EXPECT_EQ(bmax.y, -infiniC);
        } else {
            EXPECT_EQ(bmin.x, lo.x);
            EXPECT_EQ(bmin.y, lo.y);
            EXPECT_EQ(bmax.x, hi.x);
            EXPECT_EQ(bmax.y, hi.y);
        }
        // The arrays filled by PG2pgsegsbox go back through TlifreeC and PG2pgfreeC, while pg,
        // grown here by PG2pgappend, goes back through PG2pgfree. Keep these pairs when adding
        // cases.
        TlifreeC(&fins);
        PG2pgfreeC(&cmin);
        PG2pgfreeC(&cmax);
        PG2pgfree(&pg);
    }
}

// The boxes drive the toolkit's point location: random points in a wavy 300-point polygon are
// located as a plain even-odd count says.
TEST_F(Limitation, SegmentBoxesServeThePointLocation)
{
    Pts e = etoile(0.5, 0.5, 0.3, 0.4, 7, 0.3, 300, true);
    PG2 pg = PG2pg0;
    for (P2 p : e) PG2pgappend(p, &pg);
    LI fins;
    PG2 cmin, cmax;
    P2 bmin, bmax;
    ASSERT_EQ(PG2pgsegsbox(&pg, &fins, &cmin, &cmax, &bmin, &bmax), 0);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < 2000; k++) {
        P2 q{u(rng), u(rng)};
        bool in = false;
        // The last point of e repeats the first, so i stops before it and j starts at size - 2,
        // the last distinct vertex. Comparing both ends with the same strict test counts a vertex
        // at the height of q once, and excludes horizontal edges, so the division never sees a
        // zero height.
        for (size_t i = 0, j = e.size() - 2; i + 1 < e.size(); j = i++)
            if ((e[i].y > q.y) != (e[j].y > q.y) && q.x < e[j].x + (q.y - e[j].y) * (e[i].x - e[j].x) / (e[i].y - e[j].y))
                in = !in;
        int code = -1;
        // The expected code is 2 inside and 0 outside. Starting from -1 makes a call that leaves
        // the code untouched fail in both cases.
        PG2isptinpg(&q, &pg, &cmin, &cmax, &fins, &bmin, &bmax, &code);
        ASSERT_EQ(code, in ? 2 : 0) << q.x << " " << q.y;
    }
    TlifreeC(&fins);
    PG2pgfreeC(&cmin);
    PG2pgfreeC(&cmax);
    PG2pgfree(&pg);
}

TEST_F(Limitation, TwoDimensionalCopyKeepsPointsAndClose)
{
    // The first and last points agree in x and y but not in z (3 against 9). The copy must still
    // hold all three points and the close flag, so nothing is merged when z is dropped.
    PG3 pg = pg3_de({{1, 2, 3}, {4, 5, 6}, {1, 2, 9}}, 1);
    PG2 p2;
    ASSERT_EQ(PG3_pg2(pg, &p2), 0);
    EXPECT_EQ(p2.close, 1);
    EXPECT_EQ(xy(p2), (std::vector<double>{1, 2, 4, 5, 1, 2}));
    PG2pgfree(&p2);
    PG3pgfree(&pg);
}

// A polygon reduced to what the contour test compares: its close flag and its coordinates
// flattened as u, v, u, v.
struct Lu {
    int close;
    std::vector<double> uv;
};

// Flattens a polygon list for exact comparison, and checks on the way that each point has z = 0,
// since z is not kept in the result.
std::vector<Lu> lus(const LPG3& l)
{
    std::vector<Lu> r;
    for (int i = 0; i < l.n; i++) {
        Lu x{l.l[i].close, {}};
        for (int k = 0; k < l.l[i].n; k++) {
            x.uv.push_back(l.l[i].p[k].x);
            x.uv.push_back(l.l[i].p[k].y);
            EXPECT_EQ(l.l[i].p[k].z, 0);
        }
        r.push_back(x);
    }
    return r;
}

// The closing tolerance applies to each coordinate, not to the distance: (0.2009, 0.2009) is
// 0.0009 from 0.2 on both axes and closes, although it lies about 0.00127 away. The closing point
// then becomes an exact copy of the first. In these rows the unit square is added exactly when no
// closed polygon results, even if an open one was kept. Directions are left as given.
TEST_F(Limitation, ContoursBecomePolygons)
{
    const std::vector<double> sq = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
    const struct {
        const char* quoi;
        int ferme_seul;
        std::vector<Pts> in;
        std::vector<Lu> out;
    } cas[] = {
        {"closing within 0.001", 1, {{{0.2, 0.2}, {0.6, 0.2}, {0.6, 0.6}, {0.2, 0.6}, {0.2009, 0.2009}}},
         {{1, {0.2, 0.2, 0.6, 0.2, 0.6, 0.6, 0.2, 0.6, 0.2, 0.2}}}},
        {"0.001 away is open, dropped, square instead", 1, {{{0.2, 0.2}, {0.6, 0.2}, {0.6, 0.6}, {0.2, 0.6}, {0.201, 0.201}}},
         {{1, sq}}},
        {"open kept, square appended", 0, {{{0.1, 0.1}, {0.5, 0.1}, {0.5, 0.5}}},
         {{0, {0.1, 0.1, 0.5, 0.1, 0.5, 0.5}}, {1, sq}}},
        {"repeated points collapse", 1, {{{0.2, 0.2}, {0.2, 0.2}, {0.6, 0.2}, {0.6, 0.2 + 1e-9}, {0.6, 0.6}, {0.2, 0.6}, {0.2, 0.2}}},
         {{1, {0.2, 0.2, 0.6, 0.2, 0.6, 0.6, 0.2, 0.6, 0.2, 0.2}}}},
        {"triangle stays closed", 1, {{{0.1, 0.1}, {0.5, 0.1}, {0.1, 0.5}, {0.1, 0.1}}},
         {{1, {0.1, 0.1, 0.5, 0.1, 0.1, 0.5, 0.1, 0.1}}}},
        {"cleaned to 3 points loses close", 0, {{{0.1, 0.1}, {0.3, 0.1}, {0.5, 0.1}, {0.1, 0.1}}, carre(0.6, 0.6, 0.9, 0.9)},
         {{0, {0.1, 0.1, 0.5, 0.1, 0.1, 0.1}}, {1, {0.6, 0.6, 0.6, 0.9, 0.9, 0.9, 0.9, 0.6, 0.6, 0.6}}}},
        {"one point gives nothing", 1, {{{0.5, 0.5}}}, {{1, sq}}},
        {"no contour", 1, {}, {{1, sq}}},
    };
    // A collinear point is removed too: in the case that loses its flag, (0.3, 0.1) goes, leaving
    // three points including the repeated first, too few to stay closed. The triangle has four
    // with its repeat and keeps close = 1.
    for (const auto& c : cas) {
        Contours k(c.in);
        LPG3 out;
        ASSERT_EQ(crblim_lpgcl(c.ferme_seul, k.nb(), k.pts(), k.tab(), &out), 0) << c.quoi;
        auto got = lus(out);
        ASSERT_EQ(got.size(), c.out.size()) << c.quoi;
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].close, c.out[i].close) << c.quoi << " " << i;
            EXPECT_EQ(got[i].uv, c.out[i].uv) << c.quoi << " " << i;
        }
        PG3lpgfree(&out);
    }
}

// In the analysis 0 is an outer contour, 2 a unit square acting as a marker, and 1 a hole after a
// marker. A leading unit square is itself an outer, and of two squares in a row only the second is
// the marker: A, U, U, h gives 0, 0, 2, 1. Preparation removes the markers, leaving 0, 0, 1, and a
// trailing marker disappears with nothing after it.
TEST_F(Limitation, FlagsOfUnitSquaresAndHoles)
{
    const Pts A = carre(0.1, 0.1, 0.9, 0.9), h = carre(0.3, 0.3, 0.4, 0.4, false), U = unite();
    const struct {
        std::vector<Pts> in;
        std::vector<int> analyse, prepare;
    } cas[] = {
        {{A, U, h, U, h}, {0, 2, 1, 2, 1}, {0, 1, 1}},
        {{U, h}, {0, 1}, {0, 1}},
        {{U, U, h}, {0, 2, 1}, {0, 1}},
        {{A, U, U, h}, {0, 0, 2, 1}, {0, 0, 1}},
        {{A, h}, {0, 0}, {0, 0}},
        {{h, U}, {0, 2}, {0}},
    };
    for (const auto& c : cas) {
        LPG3 l = lpg3_de(c.in);
        LI f;
        ASSERT_EQ(analyser_lpgcl(&l, &f), 0);
        EXPECT_EQ(std::vector<int>(f.l, f.l + f.n), c.analyse);
        Tlifree(&f);
        // This call shortens and reorients l itself, so the analysis has to be checked before it.
        // In the row A, h no marker precedes h, which therefore counts as an outer and must come
        // out clockwise although it was given counter-clockwise.
        ASSERT_EQ(preparer_lpgcl(&l, &f), 0);
        EXPECT_EQ(std::vector<int>(f.l, f.l + f.n), c.prepare);
        ASSERT_EQ(l.n, f.n);
        for (int i = 0; i < l.n; i++) EXPECT_EQ(aire(l.l[i]) < 0, f.l[i] == 0) << "outer clockwise, hole not";
        Tlifree(&f);
        PG3lpgfree(&l);
    }
}

// Zones as sets of polygon areas (signed: outers clockwise, holes counter-clockwise).
std::vector<std::vector<double>> aires(const LLPG3& z)
{
    std::vector<std::vector<double>> r;
    for (int i = 0; i < z.n; i++) {
        std::vector<double> a;
        // Rounding to nine decimals lets areas be compared with == against literals: 0.8 * 0.8
        // computed in doubles need not equal 0.64, but its rounded value does. Polygon order is
        // kept, so the first area of a zone must be its outer.
        for (int j = 0; j < z.l[i].n; j++) a.push_back(std::round(aire(z.l[i].l[j]) * 1e9) / 1e9);
        r.push_back(a);
    }
    return r;
}

// Nesting depth decides the zones, whatever flag or direction a contour came with. With A, U, U,
// h1 the first square is an outer of area 1, A lies in it at depth 1 and becomes its hole (0.64),
// and h1 at depth 2 opens a zone of its own (-0.01). A is given counter-clockwise and h1
// clockwise, so the signs also show the reorientation.
TEST_F(Limitation, ZonesOfAPatch)
{
    const Pts A = carre(0.1, 0.1, 0.9, 0.9, false), h1 = carre(0.2, 0.2, 0.3, 0.3), h2 = carre(0.5, 0.5, 0.7, 0.6);
    const Pts B = carre(0.6, 0.2, 0.8, 0.4), U = unite();
    const Pts C1 = carre(0.05, 0.05, 0.95, 0.95), C2 = carre(0.1, 0.1, 0.9, 0.9), C3 = carre(0.4, 0.4, 0.5, 0.5);
    const struct {
        const char* quoi;
        std::vector<Pts> in;
        std::vector<std::vector<double>> zones;
    } cas[] = {
        {"outer, square, hole, square, hole", {A, U, h1, U, h2}, {{-0.64, 0.01, 0.02}}},
        {"square then hole", {U, h1}, {{-1, 0.01}}},
        {"second outer inside the first is nested", {A, U, h1, B}, {{-0.64, 0.01, 0.04}}},
        {"three nested contours", {C1, C2, C3}, {{-0.81, 0.64}, {-0.01}}},
        {"a leading square before a marker", {U, U, h1}, {{-1, 0.01}}},
        {"two squares in a row: a zone of the whole patch", {A, U, U, h1}, {{-1, 0.64}, {-0.01}}},
        {"no contour: the unit square", {}, {{-1}}},
    };
    for (const auto& c : cas) {
        Contours k(c.in);
        LLPG3 z;
        ASSERT_EQ(charger_crblim(k.nb(), k.pts(), k.tab(), &z), 0) << c.quoi;
        EXPECT_EQ(aires(z), c.zones) << c.quoi;
        PG3llpgfree(&z);
    }
    // Given an empty list directly, these two functions succeed with no zone. The unit square that
    // stands for a patch without contours appears only through charger_crblim, as in the last row
    // above.
    LLPG3 z = PG3llpg0;
    LLI incl;
    EXPECT_EQ(lpgcl_lzon_direct(PG3lpg0, &z), 0);
    EXPECT_EQ(z.n, 0);
    LPG3 vide = PG3lpg0;
    EXPECT_EQ(order_lpg(&vide, 0, &z, &incl), 0);
    EXPECT_EQ(z.n, 0);
    EXPECT_EQ(incl.n, 0);
}

// Random families of circles that never cross: order_lpg's matrix and zones against the
// circles' own nesting, and charger_crblim's zones against the parity of that nesting.
TEST_F(Limitation, NestingAgreesWithTheCircles)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    for (int essai = 0; essai < 60; essai++) {
        struct C {
            double x, y, r;
        };
        std::vector<C> cs;
        // Between 2 and 10 circles are wanted. The 400 draws bound the search, so a family may end
        // up smaller, and everything below uses the size actually reached.
        const int voulu = 2 + essai % 9;
        for (int tent = 0; tent < 400 && (int)cs.size() < voulu; tent++) {
            C c{0.05 + 0.9 * u(rng), 0.05 + 0.9 * u(rng), 0.02 + 0.4 * u(rng)};
            if (c.x - c.r < 0 || c.x + c.r > 1 || c.y - c.r < 0 || c.y + c.r > 1) continue;
            bool ok = true;
            for (const C& d : cs) {
                double dist = std::hypot(c.x - d.x, c.y - d.y);
                // Two circles are kept together only if they are apart or nested with a gap of
                // 0.02. The gap covers the change from circle to polygon: a 24-gon with its
                // vertices on a circle of radius 0.42 dips inside it by at most 0.42 * (1 - cos(pi
                // / 24)), about 0.0036, so the polygons nest as the circles do.
                ok = ok && (dist > c.r + d.r + 0.02 || dist + std::min(c.r, d.r) < std::max(c.r, d.r) - 0.02);
            }
            if (ok) cs.push_back(c);
        }
        const int n = (int)cs.size();
        auto dedans = [&](int i, int j) { return i != j && std::hypot(cs[i].x - cs[j].x, cs[i].y - cs[j].y) + cs[i].r < cs[j].r; };
        // Depth of a circle: the number of circles that contain it.
        std::vector<int> prof(n, 0);
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++) prof[i] += dedans(i, j);
        std::vector<Pts> pols;
        // The direction alternates with the index, so the nesting found must not depend on it. The
        // vertex counts vary (24, 31, 38, 45, 52) to help tell the polygons apart in the zones.
        for (int i = 0; i < n; i++) pols.push_back(cercle(cs[i].x, cs[i].y, cs[i].r, 24 + 7 * (i % 5), i % 2));
        LPG3 l = lpg3_de(pols);
        LLPG3 z;
        LLI incl;
        ASSERT_EQ(order_lpg(&l, 0, &z, &incl), 0);
        // Entry (i, j) is 1 when i lies inside j, and the diagonal holds minus the depth of i. For
        // three circles nested from 0 to 2, the row of the innermost is 1, 1, -2.
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                ASSERT_EQ(incl.l[i].l[j], i == j ? -prof[i] : (int)dedans(i, j)) << essai << " " << i << " " << j;
        // Expected zones: even depths by depth then index, holes one level down inside them.
        std::vector<std::vector<int>> attendu;
        // Depth is at most n - 1, so this bound reaches every circle. Four circles nested from 0
        // to 3 give the zones {0, 1} and {2, 3}: an odd depth is a hole in the circle just around
        // it, and the next even depth starts a new zone.
        for (int d = 0; d < n; d += 2)
            for (int i = 0; i < n; i++) {
                if (prof[i] != d) continue;
                std::vector<int> zone = {i};
                for (int k = 0; k < n; k++)
                    if (prof[k] == d + 1 && dedans(k, i)) zone.push_back(k);
                attendu.push_back(zone);
            }
        ASSERT_EQ(z.n, (int)attendu.size()) << essai;
        for (int i = 0; i < z.n; i++) {
            ASSERT_EQ(z.l[i].n, (int)attendu[i].size());
            // Point count and signed area together identify the polygon. The sign must be that of
            // the input, since order_lpg groups the polygons here without turning them; it is
            // charger_crblim below that orients them.
            for (int j = 0; j < z.l[i].n; j++) EXPECT_EQ(pts_de(z.l[i].l[j]).size(), pols[attendu[i][j]].size());
            for (int j = 0; j < z.l[i].n; j++) EXPECT_NEAR(aire(z.l[i].l[j]), aire(pols[attendu[i][j]]), 1e-15);
        }
        PG3llpgfree(&z);
        Tllifree(&incl);
        // The same circles as a patch's outer contours: nesting makes the zones, oriented.
        Contours k(pols);
        ASSERT_EQ(charger_crblim(k.nb(), k.pts(), k.tab(), &z), 0);
        double total = 0, attendu_total = 0;
        // The material is the area of even depths less that of odd depths. Contours of area 0.81,
        // 0.64 and 0.01 nested in that order would leave 0.81 - 0.64 + 0.01 = 0.18. Outers have
        // negative area in the result, hence the subtraction in the sum over the zones.
        for (int i = 0; i < n; i++) attendu_total += (prof[i] % 2 ? -1 : 1) * std::fabs(aire(pols[i]));
        for (int i = 0; i < z.n; i++)
            for (int j = 0; j < z.l[i].n; j++) {
                const double a = aire(z.l[i].l[j]);
                EXPECT_EQ(a < 0, j == 0) << "zone " << i << " polygon " << j;
                total -= a;
            }
        EXPECT_NEAR(total, attendu_total, 1e-12) << essai;
        PG3llpgfree(&z);
        PG3lpgfree(&l);
    }
}

// Tells whether an edge of a crosses an edge of b: the ends of each must lie on opposite sides of
// the other, read from the signs of four cross products. Both lists must repeat their first point
// at the end, or the closing edge is not tested. False covers nested polygons as well as separate
// ones.
bool croisent(const Pts& a, const Pts& b)
{
    auto cr = [](P2 o, P2 p, P2 q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
    for (size_t i = 0; i + 1 < a.size(); i++)
        for (size_t j = 0; j + 1 < b.size(); j++) {
            const double d1 = cr(a[i], a[i + 1], b[j]), d2 = cr(a[i], a[i + 1], b[j + 1]);
            const double d3 = cr(b[j], b[j + 1], a[i]), d4 = cr(b[j], b[j + 1], a[i + 1]);
            if ((d1 > 0) != (d2 > 0) && (d3 > 0) != (d4 > 0)) return true;
        }
    return false;
}

// Even-odd count of the edges to the right of q, for a polygon whose last point repeats the first.
// In the unit square, (0.5, 0.5) has two edges spanning its height, x = 0 and x = 1; only the
// second is to its right, so one toggle gives inside.
bool dans_pip(P2 q, const Pts& p)
{
    bool in = false;
    for (size_t i = 0, j = p.size() - 2; i + 1 < p.size(); j = i++)
        if ((p[i].y > q.y) != (p[j].y > q.y) && q.x < p[j].x + (q.y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y))
            in = !in;
    return in;
}

// Random wavy polygons that never cross: the inclusion matrix against an even-odd location of
// every vertex of one polygon in the other.
TEST_F(Limitation, NestingAgreesWithPointLocation)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> u(0, 1);
    for (int essai = 0; essai < 40; essai++) {
        std::vector<Pts> pols;
        for (int tent = 0; tent < 200 && (int)pols.size() < 3 + essai % 6; tent++) {
            const double r = 0.03 + 0.3 * u(rng);
            Pts p = etoile(0.5 + 0.4 * (u(rng) - 0.5), 0.5 + 0.4 * (u(rng) - 0.5), r, 0.3 * u(rng), 2 + (int)(6 * u(rng)),
                           6.28 * u(rng), 10 + (int)(60 * u(rng)), u(rng) < 0.5);
            bool ok = true;
            for (P2 q : p) ok = ok && q.x > 0 && q.x < 1 && q.y > 0 && q.y < 1;
            // With no edges crossing, two accepted polygons are either separate or one inside the
            // other. The check in dedans that all or none of the vertices are inside relies on
            // this.
            for (const auto& o : pols) ok = ok && !croisent(p, o);
            if (ok) pols.push_back(p);
        }
        const int n = (int)pols.size();
        auto dedans = [&](int i, int j) {
            int in = 0;
            for (size_t k = 0; k + 1 < pols[i].size(); k++) in += dans_pip(pols[i][k], pols[j]);
            EXPECT_TRUE(in == 0 || in == (int)pols[i].size() - 1);
            return i != j && in > 0;
        };
        LPG3 l = lpg3_de(pols);
        LLPG3 z;
        LLI incl;
        ASSERT_EQ(order_lpg(&l, 0, &z, &incl), 0);
        for (int i = 0; i < n; i++) {
            int prof = 0;
            for (int j = 0; j < n; j++) {
                // The diagonal has to be skipped before dedans is called: it would locate the
                // vertices of a polygon on its own boundary, where the count need be neither zero
                // nor complete.
                if (i == j) continue;
                prof += dedans(i, j);
                ASSERT_EQ(incl.l[i].l[j], (int)dedans(i, j)) << essai << " " << i << " " << j;
            }
            EXPECT_EQ(incl.l[i].l[i], -prof);
        }
        PG3llpgfree(&z);
        Tllifree(&incl);
        PG3lpgfree(&l);
    }
}

// Lists of the overlay as sorted signed areas.
std::vector<double> aires(const LPG3& l)
{
    std::vector<double> a;
    for (int i = 0; i < l.n; i++) {
        EXPECT_EQ(l.l[i].close, 1);
        a.push_back(std::round(aire(l.l[i]) * 1e9) / 1e9);
    }
    // Sorting frees the expected lists from the order in which the overlay delivers its polygons;
    // negative areas, the clockwise outers, come first.
    std::sort(a.begin(), a.end());
    return a;
}

TEST_F(Limitation, OverlayOfOnePolygonList)
{
    const struct {
        const char* quoi;
        std::vector<Pts> in;
        std::vector<int> flags;
        std::vector<double> contour, faces;
    } cas[] = {
        // The parts covered by one square alone touch the other from outside: only the overlap.
        {"two overlapping squares", {carre(0.1, 0.1, 0.5, 0.5), carre(0.3, 0.3, 0.7, 0.7)}, {0, 0}, {-0.28}, {-0.04}},
        {"two disjoint squares", {carre(0.1, 0.1, 0.2, 0.2), carre(0.5, 0.5, 0.7, 0.7)}, {0, 0}, {-0.04, -0.01}, {-0.04, -0.01}},
        {"without closing point", {{{0.1, 0.1}, {0.1, 0.5}, {0.5, 0.5}, {0.5, 0.1}}}, {0}, {-0.16}, {-0.16}},
        // A counter-clockwise square labels its outside: inside it is exterior, after the outline.
        {"hole of the same list", {carre(0.1, 0.1, 0.9, 0.9), carre(0.4, 0.4, 0.6, 0.6, false)}, {0, 0}, {-0.64, 0.04},
         {-0.64, 0.04}},
        // Flag 1 only reverses the polygon inside the overlay: the clockwise square still labels its
        // inside. Each boundary cycle is sorted on its own: the ring around it, bounded by the large
        // square alone, is covered; its inner cycle, seen from the small square's outside, exterior.
        {"flag 1", {carre(0.1, 0.1, 0.9, 0.9), carre(0.4, 0.4, 0.6, 0.6)}, {0, 1}, {-0.64, -0.04}, {-0.64, -0.04}},
        {"frame of four bars", {carre(0.1, 0.1, 0.9, 0.3), carre(0.1, 0.7, 0.9, 0.9), carre(0.1, 0.1, 0.3, 0.9), carre(0.7, 0.1, 0.9, 0.9)},
         {0, 0, 0, 0}, {-0.64, 0.16}, {-0.04, -0.04, -0.04, -0.04}},
    };
    for (const auto& c : cas) {
        LPG3 l = lpg3_de(c.in);
        // Clears the flag so that the overlay receives an open polygon. The check on l after the
        // call shows that PG2W_inter3 closes its input in place.
        if (std::string(c.quoi) == "without closing point") l.l[0].close = 0;
        LLPG3 r;
        ASSERT_EQ(PG2W_inter3(&l, (int)c.flags.size(), const_cast<int*>(c.flags.data()), &r), 0);
        ASSERT_EQ(r.n, 3);
        EXPECT_EQ(aires(r.l[0]), c.contour) << c.quoi;
        EXPECT_EQ(aires(r.l[1]), c.faces) << c.quoi;
        EXPECT_EQ(r.l[2].n, 0);
        for (int i = 0; i < l.n; i++) EXPECT_EQ(l.l[i].close, 1);
        // Outer boundaries of the outline come first.
        for (int i = 1; i < r.l[0].n; i++) EXPECT_FALSE(aire(r.l[0].l[i - 1]) > 0 && aire(r.l[0].l[i]) < 0);
        PG3llpgfree(&r);
        PG3lpgfree(&l);
    }
}

// With groups, a face must belong to both: disjoint squares have two outlines but no face, whereas
// in a single list each was its own face. Squares that share just an edge merge into one 0.4 by
// 0.2 outline (0.08), again without a face, because the common edge encloses nothing.
TEST_F(Limitation, OverlayOfGroups)
{
    const struct {
        const char* quoi;
        std::vector<std::vector<Pts>> groupes;
        std::vector<std::vector<int>> flags;
        std::vector<double> contour, faces;
    } cas[] = {
        {"two overlapping squares", {{carre(0.1, 0.1, 0.5, 0.5)}, {carre(0.3, 0.3, 0.7, 0.7)}}, {{0}, {0}}, {-0.28}, {-0.04}},
        {"small square inside a large one of the other group", {{carre(0.1, 0.1, 0.9, 0.9)}, {carre(0.4, 0.4, 0.5, 0.5)}},
         {{0}, {0}}, {-0.64, -0.01}, {-0.01}},
        // Inside the hole only the hole's own edges bound the face: it is exterior, though in the unit
        // square. The unit square runs counter-clockwise and labels its outside: seen from inside
        // it is exterior too; the faces in the other group's material come by nesting.
        {"hole of one group inside the other", {{carre(0.1, 0.1, 0.9, 0.9), carre(0.4, 0.4, 0.6, 0.6, false)}, {unite()}},
         {{0, 1}, {0}}, {-0.64, 0.04, 1}, {-0.64, 0.04}},
        {"disjoint groups", {{carre(0.1, 0.1, 0.2, 0.2)}, {carre(0.5, 0.5, 0.6, 0.6)}}, {{0}, {0}}, {-0.01, -0.01}, {}},
        {"shared edge only", {{carre(0.1, 0.1, 0.3, 0.3)}, {carre(0.3, 0.1, 0.5, 0.3)}}, {{0}, {0}}, {-0.08}, {}},
        {"same square twice", {{carre(0.2, 0.2, 0.6, 0.6)}, {carre(0.2, 0.2, 0.6, 0.6)}}, {{0}, {0}}, {-0.16}, {-0.16}},
        // Counter-clockwise, the second group's material is outside the square: nothing in common.
        {"same square the other way round", {{carre(0.2, 0.2, 0.6, 0.6)}, {carre(0.2, 0.2, 0.6, 0.6, false)}}, {{0}, {0}}, {}, {}},
    };
    for (const auto& c : cas) {
        std::vector<LPG3> g;
        std::vector<LI> f;
        for (size_t i = 0; i < c.groupes.size(); i++) {
            g.push_back(lpg3_de(c.groupes[i]));
            LI li = Tli0;
            for (int v : c.flags[i]) Tliappend(v, &li);
            f.push_back(li);
        }
        LLPG3 r;
        // The two structures only borrow the storage of g and f, so data() is taken after the last
        // push_back, which could move it. The polygons and flags remain owned by the vectors'
        // elements and are freed one by one below, separately from the result r.
        ASSERT_EQ(PG2W_intersection(LLPG3{(int)g.size(), g.data()}, LLI{(int)f.size(), f.data()}, &r), 0);
        ASSERT_EQ(r.n, 2);
        EXPECT_EQ(aires(r.l[0]), c.contour) << c.quoi;
        EXPECT_EQ(aires(r.l[1]), c.faces) << c.quoi;
        PG3llpgfree(&r);
        for (auto& x : g) PG3lpgfree(&x);
        for (auto& x : f) Tlifree(&x);
    }
}

}  // namespace
