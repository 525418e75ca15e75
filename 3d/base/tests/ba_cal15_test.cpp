// Circles tangent to three elements, their helpers, and points of arcs, on the examples and
// on random layouts: every solution touches every input within tolC with the asked kind and
// side.
#include "ba_cal_test.h"

#include <cmath>
#include <random>

using namespace caltest;

namespace {

using CalApollonius = Cal;
using CalArcPoints = Cal;

// Each helper is checked on numbers small enough to follow by hand, since the tangency solvers
// tested further down deal in the same sides, parallels and bisectors.
TEST_F(CalApollonius, Helpers)
{
    // The point (2, 1) becomes (1, 0) after the first move, (0, 1) after the quarter turn given as
    // cosine 0 and sine 1, and (5, 6) after the last move.
    double x = 2, y = 1;
    origin_change(&x, &y, -1, -1, 0, 1, 5, 5);  // moved by (-1, -1), turned a quarter, moved
    EXPECT_NEAR(x, 5, 1e-15);
    EXPECT_NEAR(y, 6, 1e-15);

    // With two roots the larger comes first; a zero leading coefficient leaves the linear root in
    // both outputs, as 2x - 4 gives 2 and 2. The fourth row has a discriminant of about -4e-9,
    // which counts as zero and gives the double root -1, while the -4 of the third row is refused
    // with 100.
    struct Case {
        double a, b, c;
        int err;
        double x1, x2;
    } cases[] = {
        {1, -3, 2, 0, 2, 1},
        {0, 2, -4, 0, 2, 2},
        {1, 0, 1, 100, 0, 0},
        {1, 2, 1 + 1e-9, 0, -1, -1},
        {0, 0, 5, 100, 0, 0},
    };
    for (auto& c : cases) {
        double x1 = 0, x2 = 0;
        int err = -1;
        // The return value is 1 in every row, even without a root, so a caller has to read err to
        // know whether x1 and x2 mean anything.
        EXPECT_EQ(equation2(c.a, c.b, c.c, &x1, &x2, &err), 1);
        EXPECT_EQ(err, c.err);
        if (c.err == 0) {
            EXPECT_NEAR(x1, c.x1, 1e-7);
            EXPECT_NEAR(x2, c.x2, 1e-7);
        }
    }

    // Side 1 is the left of a line's direction and -1 its right. Left of +x is y > 0 and left of
    // +y is x < 0, so sides (1, 1) send the bisector from the crossing towards (-2, 2).
    Rec b;
    EXPECT_EQ(bis_choix(seg(0, 0, 1, 0), seg(0, 0, 0, 1), 1, 1, b), 0);
    EXPECT_PT2(b.v + 3, -2, 2, 1e-15);
    EXPECT_EQ(bis_choix(seg(0, 0, 1, 0), seg(0, 0, 0, 1), -1, -1, b), 0);
    EXPECT_PT2(b.v + 3, 2, -2, 1e-15);
    EXPECT_EQ(bis_choix(seg(0, 0, 1, 0), seg(0, 0, 0, 1), 1, -1, b), 0);
    EXPECT_PT2(b.v + 3, 2, 2, 1e-15);
    // Parallel lines have no crossing: code 51 comes with the mid-line instead, at y = 1 between 0
    // and 2. Its ends follow the direction of the second line, as the next call shows by reversing
    // that line. The caller must therefore treat 51 as a usable result here.
    EXPECT_EQ(bis_choix(seg(0, 0, 10, 0), seg(0, 2, 10, 2), 1, 1, b), 51);
    EXPECT_PT2(b.v, 0, 1, 0);
    EXPECT_PT2(b.v + 3, 10, 1, 0);
    EXPECT_EQ(bis_choix(seg(0, 0, 10, 0), seg(10, 2, 0, 2), 1, 1, b), 51);
    EXPECT_PT2(b.v, 10, 1, 0);
    EXPECT_PT2(b.v + 3, 0, 1, 0);

    // The parallel is returned with its second point one unit from the first, whatever the length
    // given: a segment of length 5 at distance 2 gives (0, 2) to (1, 2).
    Rec d = seg(0, 0, 5, 0);
    Rec p;
    dparr(d, 2, 1, p);
    EXPECT_PT2(p.v, 0, 2, 1e-15);
    EXPECT_PT2(p.v + 3, 1, 2, 1e-15);
    dparr(d, 2, -1, d);  // onto itself
    EXPECT_PT2(d.v, 0, -2, 1e-15);
    EXPECT_PT2(d.v + 3, 1, -2, 1e-15);
}

TEST_F(CalApollonius, ThreeLinesOfTheExamples)
{
    // A 3-4-5 triangle drawn counter-clockwise, so the inside is left of each side and (1, 1, 1)
    // asks for the incircle, of radius (3 + 4 - 5) / 2 = 1. The record holds the centre from index
    // 6 and a start point right above it, here (1, 2).
    Rec a = seg(0, 0, 4, 0), b = seg(4, 0, 0, 3), c = seg(0, 3, 0, 0), e;
    EXPECT_EQ(cracc_dr_dr_dr(a, b, c, e, 1, 1, 1), 0);
    EXPECT_PT2(e.v + 6, 1, 1, 1e-12);
    EXPECT_PT2(e.v, 1, 2, 1e-12);
    // Turning only the first side to -1 puts the centre below the side of length 4: this is the
    // excircle there, with radius area / (s - 4) = 6 / 2 = 3.
    EXPECT_EQ(cracc_dr_dr_dr(a, b, c, e, -1, 1, 1), 0);
    EXPECT_PT2(e.v + 6, 3, -3, 1e-12);
    EXPECT_NEAR(radius(e), 3, 1e-12);
    // Two parallels still give a circle when the third line crosses them: the gap of 2 fixes the
    // radius at 1, and left of x = 5 puts the centre at x = 4. Three parallels give 51.
    EXPECT_EQ(cracc_dr_dr_dr(seg(0, 0, 1, 0), seg(0, 2, 1, 2), seg(5, 0, 5, 1), e, 1, -1, 1),
              0);
    EXPECT_PT2(e.v + 6, 4, 1, 1e-12);
    EXPECT_NEAR(radius(e), 1, 1e-12);
    EXPECT_EQ(cracc_dr_dr_dr(seg(0, 0, 1, 0), seg(0, 2, 1, 2), seg(0, 5, 1, 5), e, 1, 1, 1), 51);
    // The sides (-1, -1, -1) of a counter-clockwise triangle name no circle: the bisectors'
    // far halves meet at the incircle, whose sides are the opposite ones.
    EXPECT_EQ(cracc_dr_dr_dr(a, b, c, e, -1, -1, -1), 100);
}

TEST_F(CalApollonius, TwoLinesAndACircleOfTheExamples)
{
    // Left of +x and right of +y is the first quadrant, so the centre is (t, t) with radius t. For
    // the outside kind, -1, sqrt(2) * |t - 5| = t + 1 gives t = 19.48528 and 2.51472. The larger
    // solution is expected first, and each output holds x, y and radius.
    Rec x = seg(0, 0, 1, 0), y = seg(0, 0, 0, 1);
    double p1[3], p2[3];
    struct Case {
        Rec c;
        int kind;
        double a, b;
    } cases[] = {
        {circle(5, 5, 1), -1, 19.48528, 2.51472},
        {circle(5, 5, 1), 1, 14.65685, 3.34315},
        {circle(5, 5, 0), 1, 17.07107, 2.92893},
    };
    for (auto& c : cases) {
        EXPECT_EQ(cracc_dr_dr_cr(x, y, c.c, p1, p2, 1, -1, c.kind), 0);
        EXPECT_PT3(p1, c.a, c.a, c.a, 1e-5);
        EXPECT_PT3(p2, c.b, c.b, c.b, 1e-5);
    }
    // Parallel lines drawn either way: the same two centres, in the other order.
    Rec l1 = seg(0, 0, 10, 0);
    // The strip fixes the radius and the centre's height at 2. Touching the circle from outside
    // needs a distance of 2 + 0.5 = 2.5, of which 1.5 is vertical, so the centres lie 2 to either
    // side of x = 5.
    EXPECT_EQ(cracc_dr_dr_cr(l1, seg(10, 4, 0, 4), circle(5, 3.5, 0.5), p1, p2, 1, 1, -1), 0);
    EXPECT_PT3(p1, 3, 2, 2, 1e-9);
    EXPECT_PT3(p2, 7, 2, 2, 1e-9);
    EXPECT_EQ(cracc_dr_dr_cr(l1, seg(0, 4, 10, 4), circle(5, 3.5, 0.5), p1, p2, 1, 1, -1), 0);
    EXPECT_PT3(p1, 7, 2, 2, 1e-9);
    EXPECT_PT3(p2, 3, 2, 2, 1e-9);
    // The given records are left as they were.
    Rec xc = x, yc = y;
    // The solver gets the records themselves, so turning or moving them in place during the
    // calculation would spoil the caller's geometry.
    cracc_dr_dr_cr(x, y, circle(5, 5, 1), p1, p2, 1, -1, -1);
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(x[i], xc[i]);
        EXPECT_EQ(y[i], yc[i]);
    }
}

TEST_F(CalApollonius, ParallelLinesWhoseStripHoldsTheCircleExactly)
{
    // A radius of half the strip asked inside: the centre itself, when on the mid-parallel.
    Rec l1 = seg(0, 0, 10, 0), l2 = seg(0, 4, 10, 4);
    // The result's radius is 2, as is the circle's, so the inside kind asks for a centre distance
    // of |2 - 2| = 0. At (5, 2) this is one double solution written to both outputs; at (5, 2.5)
    // the centre is 0.5 off the mid-parallel and no solution exists.
    double p1[3], p2[3];
    EXPECT_EQ(cracc_dr_dr_cr(l1, l2, circle(5, 2, 2), p1, p2, 1, -1, 1), 0);
    EXPECT_PT3(p1, 5, 2, 2, 1e-12);
    EXPECT_PT3(p2, 5, 2, 2, 1e-12);
    EXPECT_EQ(cracc_dr_dr_cr(l1, l2, circle(5, 2.5, 2), p1, p2, 1, -1, 1), 100);
}

TEST_F(CalApollonius, ALineAndTwoCirclesOfTheExamples)
{
    double p1[3], p2[3];
    Rec c2 = circle(3, 4, 1), c2copy = c2;
    // The line is the x axis taken on its left, so each centre's y equals its radius. The second
    // circle has a radius near 965, hence the looser tolerance on it.
    EXPECT_EQ(cracc_dr_cr_cr(seg(0, 0, 10, 0), c2, circle(8, 3, 1.5), p1, p2, 1, -1, -1), 0);
    EXPECT_PT3(p1, 4.85958, 1.84580, 1.84580, 1e-5);
    EXPECT_PT3(p2, 101.14042, 964.65420, 964.65420, 1e-4);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(c2[i], c2copy[i]);
    // A line whose ends coincide has no direction and is refused with 100.
    EXPECT_EQ(cracc_dr_cr_cr(seg(1, 1, 1, 1), c2, circle(8, 3, 1.5), p1, p2, 1, -1, -1), 100);
}

TEST_F(CalApollonius, ThreeCirclesOfTheExamples)
{
    double p1[3], p2[3];
    Rec a = circle(0, 0, 1), b = circle(10, 0, 2), c = circle(5, 8, 1.5);
    // Only one circle touches all three from outside, and both outputs receive it, so a caller may
    // read either one without testing for a single solution.
    EXPECT_EQ(cracc_cr_cr_cr(a, b, c, p1, p2, -1, -1, -1), 0);
    EXPECT_PT3(p1, 4.44252, 2.45313, 4.07482, 1e-5);
    EXPECT_PT3(p2, 4.44252, 2.45313, 4.07482, 1e-5);
    EXPECT_EQ(cracc_cr_cr_cr(a, b, c, p1, p2, 1, 1, 1), 0);
    EXPECT_PT3(p1, 5.55748, 2.45313, 7.07482, 1e-5);
    // With equal radii the centre is that of the circle through the three centres: 25 + y * y = (8
    // - y) * (8 - y) gives y = 2.4375 and a distance of 5.5625. The radius is that distance less 1
    // from outside, 4.5625, or plus 1 when enclosing, 6.5625.
    Rec d = circle(10, 0, 1), f = circle(5, 8, 1);
    EXPECT_EQ(cracc_cr_cr_cr(a, d, f, p1, p2, -1, -1, -1), 0);
    EXPECT_PT3(p1, 5, 2.4375, 4.5625, 1e-9);
    EXPECT_EQ(cracc_cr_cr_cr(a, d, f, p1, p2, 1, 1, 1), 0);
    EXPECT_NEAR(p1[2], 6.5625, 1e-9);
}

// --- random layouts ---

struct Layout {
    // The seed fixes the engine's sequence, but the language leaves open the order in which the
    // draws within one call are taken, so layouts may differ between toolchains.
    std::mt19937 g;
    std::uniform_real_distribution<double> pos{-8, 8}, rad{0.3, 4};
    explicit Layout(unsigned seed) : g(seed) {}
    // Segments of length 1 or less are drawn again, because a direction taken from close ends
    // magnifies rounding errors in the distances checked later.
    Rec line()
    {
        for (;;) {
            Rec l = seg(pos(g), pos(g), pos(g), pos(g));
            if (std::hypot(l[3] - l[0], l[4] - l[1]) > 1)
                return l;
        }
    }
    Rec circ(bool point = false) { return circle(pos(g), pos(g), point ? 0 : rad(g)); }
    int side() { return g() % 2 ? 1 : -1; }
};

// Takes a solution as x, y, radius. The distance to the line must equal the radius, and the signed
// distance must agree with the side asked; side 0 checks the distance alone.
void expect_on_line(const double* p, const Rec& l, int side)
{
    double d = side_dist(l, p[0], p[1]);
    EXPECT_NEAR(std::fabs(d), p[2], kTol);
    if (side != 0) {
        EXPECT_GT(side * d, 0) << "centre on the wrong side";
    }
}

// Centre distances: |r - rc| for abs_inside, r - rc for inside (the given circle within the
// result), r + rc for outside.
enum Kind { abs_inside, inside, outside };

// For r = 2 and rc = 5, abs_inside wants a distance of 3 and so accepts a result lying within the
// given circle, while inside wants -3, which no distance can meet.
void expect_on_circle(const double* p, const Rec& c, Kind k)
{
    double d = std::hypot(p[0] - c[6], p[1] - c[7]), rc = radius(c);
    double want = k == outside ? p[2] + rc : k == inside ? p[2] - rc : std::fabs(p[2] - rc);
    EXPECT_NEAR(d, want, kTol) << "kind " << k;
}

TEST_F(CalApollonius, RandomThreeLines)
{
    Layout L(31);
    int solved = 0;
    // The loop stops after the first failing trial, so the trace names one layout. Refused layouts
    // are skipped, and the count at the end keeps a solver that refuses nearly everything from
    // passing.
    for (int t = 0; t < 3000 && !HasFailure(); t++) {
        Rec a = L.line(), b = L.line(), c = L.line(), e;
        int m1 = L.side(), m2 = L.side(), m3 = L.side();
        if (cracc_dr_dr_dr(a, b, c, e, m1, m2, m3) != 0)
            continue;
        SCOPED_TRACE(::testing::Message() << "trial " << t);
        solved++;
        double p[3] = {e[6], e[7], radius(e)};
        EXPECT_PT2(e.v, e[3], e[4], 0);
        EXPECT_NEAR(e[1] - e[7], p[2], 1e-12);  // start above the centre
        expect_on_line(p, a, m1);
        expect_on_line(p, b, m2);
        expect_on_line(p, c, m3);
    }
    EXPECT_GT(solved, 1000);
}

TEST_F(CalApollonius, RandomTwoLinesAndACircle)
{
    Layout L(32);
    int solved = 0;
    for (int t = 0; t < 4000 && !HasFailure(); t++) {
        // Every fifth circle has radius 0, a point to pass through; both kinds then ask for the
        // same centre distance, the result's radius.
        Rec a = L.line(), b = L.line(), c = L.circ(t % 5 == 0);
        int m1 = L.side(), m2 = L.side(), m3 = L.side();
        double p[2][3];
        if (cracc_dr_dr_cr(a, b, c, p[0], p[1], m1, m2, m3) != 0)
            continue;
        SCOPED_TRACE(::testing::Message() << "trial " << t);
        solved++;
        // Both outputs are checked whenever the call returns 0, so a lone solution must be present
        // in each.
        for (auto& q : p) {
            expect_on_line(q, a, m1);
            expect_on_line(q, b, m2);
            expect_on_circle(q, c, m3 == 1 ? abs_inside : outside);
        }
    }
    EXPECT_GT(solved, 1000);
}

TEST_F(CalApollonius, RandomLineAndTwoCircles)
{
    Layout L(33);
    int solved = 0;
    for (int t = 0; t < 4000 && !HasFailure(); t++) {
        Rec a = L.line(), c2 = L.circ(t % 7 == 0), c3 = L.circ(t % 11 == 0);
        int m1 = L.side(), m2 = L.side(), m3 = L.side();
        double p[2][3];
        if (cracc_dr_cr_cr(a, c2, c3, p[0], p[1], m1, m2, m3) != 0)
            continue;
        SCOPED_TRACE(::testing::Message() << "trial " << t);
        solved++;
        for (auto& q : p) {
            expect_on_line(q, a, m1);
            expect_on_circle(q, c2, m2 == 1 ? abs_inside : outside);
            expect_on_circle(q, c3, m3 == 1 ? abs_inside : outside);
        }
    }
    EXPECT_GT(solved, 1000);
}

TEST_F(CalApollonius, RandomThreeCircles)
{
    Layout L(34);
    int solved = 0;
    for (int t = 0; t < 4000 && !HasFailure(); t++) {
        Rec c[3] = {L.circ(t % 9 == 0), L.circ(), L.circ()};
        // Equal radii with equal kinds are very unlikely to come up at random, so every thirteenth
        // trial forces them, replacing even a point circle drawn for the first place.
        if (t % 13 == 0)
            for (auto& k : c)
                k = circle(k[6], k[7], 1.5);  // equal radii
        int m[3] = {L.side(), L.side(), L.side()};
        if (t % 13 == 0)
            m[1] = m[2] = m[0];
        double p[2][3];
        if (cracc_cr_cr_cr(c[0], c[1], c[2], p[0], p[1], m[0], m[1], m[2]) != 0)
            continue;
        SCOPED_TRACE(::testing::Message() << "trial " << t);
        solved++;
        // Kind 1 is stricter here than with lines: the given circle must lie within the result, so
        // the signed distance is used.
        for (auto& q : p)
            for (int i = 0; i < 3; i++)
                expect_on_circle(q, c[i], m[i] == 1 ? inside : outside);
    }
    EXPECT_GT(solved, 1000);
}

TEST_F(CalArcPoints, ThroughThreePoints)
{
    double a[2] = {0, 0}, b[2] = {1, 1}, c[2] = {2, 0};
    Rec e;
    // The z slot of the start point is filled beforehand to show that the call writes only x and y
    // there. The arc runs from the first point to the third.
    e[2] = 4;
    EXPECT_EQ(cerc_3pts(a, b, c, e), 0);
    EXPECT_PT2(e.v + 6, 1, 0, 1e-15);
    EXPECT_PT2(e.v, 0, 0, 0);
    EXPECT_PT2(e.v + 3, 2, 0, 0);
    EXPECT_EQ(e[2], 4.0);
    double d[2] = {4, 0};
    // Points on one line, or two equal points, determine no circle and give 100.
    EXPECT_EQ(cerc_3pts(a, c, d, e), 100);
    EXPECT_EQ(cerc_3pts(a, a, d, e), 100);
}

TEST_F(CalArcPoints, EndsAndMiddle)
{
    Rec a = arc(0, 0, 1, 0, deg(90));
    double p1[3], p2[3], p3[3];
    EXPECT_EQ(inv_cerc_3pts(a, p1, p2, p3), 0);
    EXPECT_PT2(p3, std::sqrt(0.5), std::sqrt(0.5), 1e-15);
    Rec c = circle(0, 0, 1);
    // A full circle has equal ends, so it is cut in thirds instead: from the top at 90 degrees,
    // the third output is at 210 and the second at 330. The third output thus lies between the
    // other two counter-clockwise, as the middle does on an open arc.
    EXPECT_EQ(inv_cerc_3pts(c, c, p2, p3), 0);  // the first output is the input itself
    EXPECT_PT2(c.v, 0, 1, 0);
    EXPECT_PT2(p3, -std::sqrt(0.75), -0.5, 1e-12);
    EXPECT_PT2(p2, std::sqrt(0.75), -0.5, 1e-12);

    Rec h = arc(0, 0, 1, 0, deg(90));
    // The ends are now at heights 0 and 10, and height varies evenly along the arc, so the middle
    // is at 5. The fraction must lie strictly between 0 and 1: both ends give 66, as does an arc
    // of radius 0.
    h[5] = 10;
    double m[3];
    EXPECT_EQ(point_coef_cercle(h, m, 0, 0.5), 0);
    EXPECT_PT3(m, std::sqrt(0.5), std::sqrt(0.5), 5, 1e-15);
    EXPECT_EQ(cerc_milieu(h, m, 1), 0);
    EXPECT_PT3(m, std::sqrt(0.5), std::sqrt(0.5), 5, 1e-15);
    EXPECT_EQ(point_coef_cercle(h, m, 0, 0), 66);
    EXPECT_EQ(point_coef_cercle(h, m, 0, 1), 66);
    EXPECT_EQ(point_coef_cercle(arc(0, 0, 0, 0, 1), m, 0, 0.5), 66);
}

TEST_F(CalArcPoints, ArcThroughThreePointsInSpace)
{
    Rec e = line3(1, 0, 5, -1, 0, 5);
    // The third point goes in where the centre is stored and is overwritten by it. Success is 1
    // here, not 0 as in the plane version.
    e[6] = 0, e[7] = 1, e[8] = 5;
    double mat[9];
    EXPECT_EQ(affecte_centre_cercle_3d(e, mat), 1);
    EXPECT_PT3(e.v + 6, 0, 0, 5, 1e-14);
    EXPECT_PT3(e.v, 1, 0, 5, 0);
    EXPECT_PT3(e.v + 3, -1, 0, 5, 0);

    // A tilted plane: the centre is at one distance from the three points, and the arc's
    // frame has the plane's normal as its third row.
    double P[3][3] = {{1, 2, 3}, {4, 0, 5}, {2, -1, 7}};
    Rec f = line3(P[0][0], P[0][1], P[0][2], P[1][0], P[1][1], P[1][2]);
    for (int k = 0; k < 3; k++)
        f[6 + k] = P[2][k];
    EXPECT_EQ(affecte_centre_cercle_3d(f, mat), 1);
    double r0 = dist_2pts_3d(f.v + 6, P[0]);
    EXPECT_NEAR(dist_2pts_3d(f.v + 6, P[1]), r0, 1e-12);
    EXPECT_NEAR(dist_2pts_3d(f.v + 6, P[2]), r0, 1e-12);
    double n[3];
    calcule_normale_normee(P[0], P[1], P[2], n);
    // Equal distances hold all along the axis through the centre, so this check that the centre
    // lies in the points' plane is what singles it out.
    double w[3] = {f[6] - P[0][0], f[7] - P[0][1], f[8] - P[0][2]};
    EXPECT_NEAR(scal_3d(w, n), 0, 1e-12);

    // The point (1, 1, 1) is on the segment, so no circle exists: the call returns 0 and the third
    // point must still be in its slots.
    Rec g = line3(0, 0, 0, 2, 2, 2), gcopy;
    g[6] = g[7] = g[8] = 1;
    gcopy = g;
    EXPECT_EQ(affecte_centre_cercle_3d(g, mat), 0);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(g[i], gcopy[i]);
}

}  // namespace
