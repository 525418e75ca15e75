// Circles from a centre, arcs through two points and the circles of a given radius through a
// point or tangent to lines and circles, checked on the examples and on random layouts.
#include "ba_cal_test.h"

#include <cmath>
#include <random>

using namespace caltest;

namespace {

using CalCircles = Cal;
using CalFillets = Cal;

// Planar distance: only the first two numbers are read, so a pointer to slot 6 of a record
// measures from its centre.
double dist(const double* a, const double* b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

TEST_F(CalCircles, FromACentre)
{
    double c[2] = {1, 1}, p[2] = {4, 5};
    Rec e;
    e[2] = 9;
    EXPECT_EQ(cerc_pc_pt(c, p, e), 0);
    EXPECT_PT2(e.v + 6, 1, 1, 0);
    // The radius is 5, from the 3-4-5 triangle. A full circle has equal start and end, placed
    // straight above the centre: (1, 1 + 5).
    EXPECT_PT2(e.v, 1, 6, 0);
    EXPECT_PT2(e.v + 3, 1, 6, 0);
    EXPECT_EQ(e[2], 9.0);
    EXPECT_EQ(cerc_pc_pt(c, c, e), 100);
    EXPECT_EQ(cerc_pc_dr(c, seg(0, -2, 5, -2), e), 0);
    EXPECT_PT2(e.v, 1, 4, 1e-15);
    // A centre on the line leaves a radius of zero, refused like the coincident points above.
    double on[2] = {2, -2};
    EXPECT_EQ(cerc_pc_dr(on, seg(0, -2, 5, -2), e), 100);
}

TEST_F(CalCircles, ThroughTwoPoints)
{
    double a[2] = {0, 0}, b[2] = {2, 0};
    Rec e;
    // Unlike in cerc_pc_pt, this mark does not survive: z reads 0 after the call.
    e[2] = 9;
    EXPECT_EQ(cerc_2pts(a, b, 1, 1, 1, e), 0);
    // A radius of 1 is half the chord, so the centre is the midpoint and the side argument makes
    // no difference.
    EXPECT_PT2(e.v + 6, 1, 0, 1e-15);
    EXPECT_EQ(e[2], 0.0);  // the record is cleared first
    EXPECT_EQ(cerc_2pts(a, b, 1, 1, -1, e), 0);
    EXPECT_PT2(e.v + 6, 1, 0, 1e-15);
    EXPECT_EQ(cerc_2pts(a, b, 1.4142136, 1, 1, e), 0);
    // The centre lies sqrt(2 - 1) = 1 off the chord, to the left of a to b for 1 and to the right
    // for -1. The radius is a rounded root of 2, hence the wider tolerance.
    EXPECT_PT2(e.v + 6, 1, 1, 1e-6);
    EXPECT_EQ(cerc_2pts(a, b, 1.4142136, 1, -1, e), 0);
    EXPECT_PT2(e.v + 6, 1, -1, 1e-6);
    // With 0 in place of 1 the arc runs from b to a; the centre is not affected.
    EXPECT_EQ(cerc_2pts(a, b, 1, 0, 1, e), 0);
    EXPECT_PT2(e.v, 2, 0, 0);
    EXPECT_PT2(e.v + 3, 0, 0, 0);
    // A radius below half the chord cannot reach both points.
    EXPECT_EQ(cerc_2pts(a, b, 0.5, 1, 1, e), 100);
    EXPECT_EQ(cerc_2pts(a, a, 1, 1, 1, e), 100);
}

TEST_F(CalFillets, ThroughAPointTangentToALine)
{
    double p[2] = {0, 1};
    Rec l = seg(0, 0, 10, 0), e;
    int typ = 0;
    EXPECT_EQ(cracc_pt_dr(p, l, 1, 1, 1, 1, e, &typ), 0);
    EXPECT_EQ(typ, 3);
    // The centre must be 1 above the line and 1 from the point, which leaves (-1, 1) and (1, 1);
    // the argument before the radius picks one.
    EXPECT_PT2(e.v + 6, -1, 1, 1e-12);
    EXPECT_PT2(e.v, 0, 1, 1e-12);  // trig 1: from the point to the tangency point
    // The segment starts at x = 0, so this contact lies before it: the line counts as unbounded.
    EXPECT_PT2(e.v + 3, -1, 0, 1e-12);
    EXPECT_EQ(cracc_pt_dr(p, l, 1, 1, -1, 1, e, &typ), 0);
    EXPECT_PT2(e.v + 6, 1, 1, 1e-12);
    EXPECT_PT2(e.v + 3, 1, 0, 1e-12);
    // The circle has to span the distance 1 from point to line, and a diameter of 0.8 is too
    // short.
    EXPECT_EQ(cracc_pt_dr(p, l, 1, 1, 1, 0.4, e, &typ), 100);
    double on[2] = {3, 0};
    EXPECT_EQ(cracc_pt_dr(on, l, 1, 1, 1, 2, e, &typ), 0);
    // A point on the line is itself the contact, so no arc is left between two points: typ is 6, a
    // full circle with equal start and end, where 3 is an arc.
    EXPECT_EQ(typ, 6);
    EXPECT_PT2(e.v + 6, 3, 2, 1e-12);
    EXPECT_PT2(e.v, 3, 0, 0);
    EXPECT_PT2(e.v + 3, 3, 0, 0);
    EXPECT_EQ(cracc_pt_dr(p, seg(1, 1, 1, 1), 1, 1, 1, 1, e, &typ), -30001);
}

TEST_F(CalFillets, ThroughAPointTangentToACircle)
{
    double p[2] = {0, 5};
    Rec c = circle(0, 0, 1), e;
    int typ = 0;
    EXPECT_EQ(cracc_pt_cr(p, c, 1, 1, -1, 1, 3, e, &typ), 0);
    EXPECT_EQ(typ, 3);
    // Touching from outside puts the centre 1 + 3 = 4 from the origin and 3 from the point, a
    // 3-4-5 triangle: y = (16 - 9 + 25) / 10 = 3.2 and x = -2.4 or 2.4. The contact is a quarter
    // of the way to that centre.
    EXPECT_PT2(e.v + 6, -2.4, 3.2, 1e-12);
    EXPECT_PT2(e.v + 3, -0.6, 0.8, 1e-12);
    EXPECT_EQ(cracc_pt_cr(p, c, 1, 1, -1, -1, 3, e, &typ), 0);
    EXPECT_PT2(e.v + 6, 2.4, 3.2, 1e-12);
    EXPECT_PT2(e.v + 3, 0.6, 0.8, 1e-12);
    EXPECT_EQ(cracc_pt_cr(p, c, 1, 1, 1, 1, 3, e, &typ), 0);
    // Touching from inside puts the centre 3 - 1 = 2 from the origin and 3 from the point. As 2 +
    // 3 = 5 there is one solution, and the contact is on the far side of the circle.
    EXPECT_PT2(e.v + 6, 0, 2, 1e-12);
    EXPECT_PT2(e.v + 3, 0, -1, 1e-12);
    EXPECT_EQ(cracc_pt_cr(p, circle(0, 0, 0), 1, 1, 1, 1, 3, e, &typ), -30002);
    EXPECT_EQ(cracc_pt_cr(p, c, 1, 1, -1, 1, 1, e, &typ), 100);  // too far for the radius
}

TEST_F(CalFillets, TangentToTwoLines)
{
    Rec a = seg(0, 0, 1, 0), b = seg(0, 0, 0, 1), e;
    int typ = 0;
    EXPECT_EQ(cracc_dr_dr(a, b, 1, 1, 1, -1, 1, e, &typ), 0);
    EXPECT_EQ(typ, 3);
    // The signs choose a quadrant: left of a is y > 0 and right of b is x > 0, so a radius of 1
    // puts the centre at (1, 1).
    EXPECT_PT2(e.v + 6, 1, 1, 1e-12);
    EXPECT_PT2(e.v, 1, 0, 1e-12);  // three quarters, from T1 to T2
    EXPECT_PT2(e.v + 3, 0, 1, 1e-12);
    // Arcs run counter-clockwise, so exchanging the ends does not reverse the same arc but selects
    // the rest of the circle.
    EXPECT_EQ(cracc_dr_dr(a, b, 1, -1, 1, -1, 1, e, &typ), 0);
    EXPECT_PT2(e.v, 0, 1, 1e-12);  // the quarter arc
    EXPECT_PT2(e.v + 3, 1, 0, 1e-12);
    // A 0 in the third argument asks for the whole circle instead of the arc between the contacts.
    EXPECT_EQ(cracc_dr_dr(a, b, 0, 1, 1, -1, 1, e, &typ), 0);
    EXPECT_EQ(typ, 6);
    EXPECT_EQ(cracc_dr_dr(a, seg(0, 1, 5, 1), 1, 1, 1, 1, 1, e, &typ), 100);  // parallel
}

TEST_F(CalFillets, TangentToALineAndACircle)
{
    Rec l = seg(0, 0, 10, 0), e;
    int typ = 0;
    EXPECT_EQ(cracc_dr_cr(l, circle(5, 2.5, 1), 1, 1, -1, 1, 1, 1, e, &typ), 0);
    // The centre is 1 above the line and 1 + 1 = 2 from (5, 2.5), so it is sqrt(4 - 2.25) =
    // 1.32288 to either side of x = 5. The fifth of the sign arguments' group, modif2, takes the
    // first along the line for 1 and the second for -1.
    EXPECT_PT2(e.v + 6, 3.67712, 1, 1e-5);
    EXPECT_PT2(e.v, 3.67712, 0, 1e-5);
    EXPECT_PT2(e.v + 3, 4.33856, 1.75, 1e-5);
    EXPECT_EQ(typ, 3);
    EXPECT_EQ(cracc_dr_cr(l, circle(5, 2.5, 1), 1, 1, -1, -1, 1, 1, e, &typ), 0);
    EXPECT_PT2(e.v + 6, 6.32288, 1, 1e-5);
    // A single candidate: an arc although both contact points share their x.
    EXPECT_EQ(cracc_dr_cr(l, circle(5, 3, 1), 1, 1, -1, 1, 1, 1, e, &typ), 0);
    // The gap between y = 3 and y = 1 equals the reach of 2, so both candidates fall together at
    // (5, 1).
    EXPECT_PT2(e.v + 6, 5, 1, 1e-6);
    EXPECT_PT2(e.v, 5, 0, 1e-6);
    EXPECT_PT2(e.v + 3, 5, 2, 1e-6);
    EXPECT_EQ(typ, 3);
    EXPECT_EQ(cracc_dr_cr(l, circle(5, 9, 1), 1, 1, -1, 1, 1, 1, e, &typ), 100);
}

TEST_F(CalFillets, TangentToTwoCircles)
{
    Rec a = circle(0, 0, 1), b = circle(10, 0, 1), e;
    int typ = 0;
    EXPECT_EQ(cracc_cr_cr(a, b, 1, 1, -1, -1, 1, 6, e, &typ), 0);
    EXPECT_EQ(typ, 3);
    // The centre is 1 + 6 = 7 from both centres, so y = sqrt(49 - 25) = 4.89898 up or down; 1
    // takes the right of the line from a to b. Each contact is 1/7 of the way to it, as 5 / 7 =
    // 0.71429.
    EXPECT_PT2(e.v + 6, 5, -4.89898, 1e-5);
    EXPECT_PT2(e.v, 0.71429, -0.69985, 1e-5);
    EXPECT_PT2(e.v + 3, 9.28571, -0.69985, 1e-5);
    EXPECT_EQ(cracc_cr_cr(a, b, 1, 1, -1, -1, -1, 6, e, &typ), 0);
    EXPECT_PT2(e.v + 6, 5, 4.89898, 1e-5);
    EXPECT_EQ(cracc_cr_cr(a, b, 1, 1, 1, 1, 1, 6, e, &typ), 0);
    // Enclosing both circles needs 6 - 1 = 5 to each centre, which only the midpoint offers.
    EXPECT_PT2(e.v + 6, 5, 0, 1e-9);
    EXPECT_PT2(e.v, -1, 0, 1e-9);
    EXPECT_PT2(e.v + 3, 11, 0, 1e-9);
    // A reach of 1 + 3 = 4 from each side cannot bridge the distance of 10.
    EXPECT_EQ(cracc_cr_cr(a, b, 1, 1, -1, -1, 1, 3, e, &typ), 100);
}

// --- random layouts ---

struct Layout {
    std::mt19937 g;
    // The radii in big go past those in rad, so a result circle may enclose a given one as well as
    // lie inside it.
    std::uniform_real_distribution<double> pos{-8, 8}, rad{0.3, 4}, big{0.3, 9};
    explicit Layout(unsigned seed) : g(seed) {}
    Rec line()
    {
        // Short segments are drawn again, which keeps the direction well defined and the null line
        // code out of the random tests.
        for (;;) {
            Rec l = seg(pos(g), pos(g), pos(g), pos(g));
            if (std::hypot(l[3] - l[0], l[4] - l[1]) > 1)
                return l;
        }
    }
    Rec circ() { return circle(pos(g), pos(g), rad(g)); }
    int side() { return g() % 2 ? 1 : -1; }
};

// The result circle of radius ray and centre O touches the circle c: inside means a centre
// distance of |ray - rc|, outside ray + rc.
void expect_touches_circle(const double* O, double ray, const Rec& c, bool inside)
{
    double d = dist(O, c.v + 6), rc = radius(c);
    // The absolute value covers both ways of nesting: ray 3 around radius 1 and ray 1 within
    // radius 3 both put the centres 2 apart.
    EXPECT_NEAR(d, inside ? std::fabs(ray - rc) : ray + rc, kTol);
}

void expect_touches_line(const double* O, double ray, const Rec& l, int side)
{
    // Multiplying by side makes the distance positive on the expected side; a centre on the wrong
    // side gives -ray and fails.
    EXPECT_NEAR(side * side_dist(l, O[0], O[1]), ray, kTol);
}

// The arc's ends lie on the result circle; a is the contact on the first element, b on the
// second; trig 1 starts the arc at a.
void expect_ends(const Rec& e, const double* a, const double* b, int trig, double ray)
{
    const double* s = trig == 1 ? a : b;
    const double* f = trig == 1 ? b : a;
    EXPECT_PT2(e.v, s[0], s[1], 1e-9);
    EXPECT_PT2(e.v + 3, f[0], f[1], 1e-9);
    EXPECT_NEAR(dist(e.v, e.v + 6), ray, kTol);
    EXPECT_NEAR(dist(e.v + 3, e.v + 6), ray, kTol);
}

TEST_F(CalFillets, RandomPointAndLine)
{
    Layout L(1);
    int built = 0;
    // The loop stops after the first failing trial, so one broken rule does not flood the output.
    for (int t = 0; t < 3000 && !HasFailure(); t++) {
        Rec l = L.line();
        double p[2] = {L.pos(L.g), L.pos(L.g)};
        double ray = L.big(L.g);
        int modif = L.side(), trig = L.side();
        Rec e;
        int typ;
        if (cracc_pt_dr(p, l, 1, trig, modif, ray, e, &typ) != 0)
            continue;
        SCOPED_TRACE(::testing::Message() << "trial " << t);
        built++;
        const double* O = e.v + 6;
        EXPECT_NEAR(dist(O, p), ray, kTol);
        // The call takes no side of the line: a circle through the point can only touch the line
        // from the side the point is on.
        int cote = side_dist(l, p[0], p[1]) > 0 ? 1 : -1;
        expect_touches_line(O, ray, l, cote);  // on the side of the point
        // The ends are read as point and contact below, which holds only for an arc, so the test
        // stops here otherwise.
        ASSERT_EQ(typ, 3);
        const double* T = trig == 1 ? e.v + 3 : e.v;
        EXPECT_LE(pdistd(T, l, 0), kTol);
        expect_ends(e, p, T, trig, ray);
        // modif 1: the tangency point before the foot of the point along the line.
        double u[2] = {l[3] - l[0], l[4] - l[1]};
        // Both products carry the same factor, the length of u, so their order along the line is
        // right without normalising. In the fixed example T = (-1, 0) gives -10 and the foot gives
        // 0.
        double F = (p[0] - l[0]) * u[0] + (p[1] - l[1]) * u[1];
        double Tt = (T[0] - l[0]) * u[0] + (T[1] - l[1]) * u[1];
        EXPECT_LT(modif * (Tt - F), 0);
    }
    EXPECT_GT(built, 1000);
}

TEST_F(CalFillets, RandomPointAndCircle)
{
    Layout L(2);
    int built = 0;
    for (int t = 0; t < 3000 && !HasFailure(); t++) {
        Rec c = L.circ();
        double p[2] = {L.pos(L.g), L.pos(L.g)};
        double ray = L.big(L.g);
        int m1 = L.side(), m2 = L.side(), trig = L.side();
        Rec e;
        int typ;
        if (cracc_pt_cr(p, c, 1, trig, m1, m2, ray, e, &typ) != 0)
            continue;
        SCOPED_TRACE(::testing::Message() << "trial " << t);
        built++;
        const double* O = e.v + 6;
        EXPECT_NEAR(dist(O, p), ray, kTol);
        expect_touches_circle(O, ray, c, m1 == 1);
        double v[2] = {p[0] - c[6], p[1] - c[7]};
        // The cross product is positive when the centre is counter-clockwise from the point. For
        // the point (0, 5) and centre (-2.4, 3.2) it is 12. A centre in line with both gives about
        // 0, hence the small allowance.
        double cross = v[0] * (O[1] - c[7]) - v[1] * (O[0] - c[6]);
        EXPECT_GT(m2 * cross, -kTol);  // counter-clockwise from the point for 1
        if (typ == 3) {
            const double* T = trig == 1 ? e.v + 3 : e.v;
            EXPECT_NEAR(dist(T, c.v + 6), radius(c), kTol);
            expect_ends(e, p, T, trig, ray);
        }
    }
    EXPECT_GT(built, 1000);
}

TEST_F(CalFillets, RandomTwoLines)
{
    Layout L(3);
    int built = 0;
    for (int t = 0; t < 3000 && !HasFailure(); t++) {
        Rec a = L.line(), b = L.line();
        double ray = L.big(L.g);
        int m1 = L.side(), m2 = L.side(), trig = L.side();
        Rec e;
        int typ;
        if (cracc_dr_dr(a, b, 1, trig, m1, m2, ray, e, &typ) != 0)
            continue;
        SCOPED_TRACE(::testing::Message() << "trial " << t);
        built++;
        const double* O = e.v + 6;
        expect_touches_line(O, ray, a, m1);
        expect_touches_line(O, ray, b, m2);
        const double* T1 = trig == 1 ? e.v : e.v + 3;
        const double* T2 = trig == 1 ? e.v + 3 : e.v;
        EXPECT_LE(pdistd(T1, a, 0), kTol);
        EXPECT_LE(pdistd(T2, b, 0), kTol);
        expect_ends(e, T1, T2, trig, ray);
        EXPECT_EQ(typ, 3);
    }
    // Lines that cross admit a circle of any radius on any pair of sides, so this floor can be
    // much higher than in the other random tests.
    EXPECT_GT(built, 2500);
}

TEST_F(CalFillets, RandomLineAndCircle)
{
    Layout L(4);
    int built = 0, pairs = 0;
    for (int t = 0; t < 4000 && !HasFailure(); t++) {
        Rec l = L.line(), c = L.circ();
        double ray = L.big(L.g);
        int m1 = L.side(), m3 = L.side(), trig = L.side();
        Rec e[2];
        int typ[2], k[2];
        // Both values of modif2 are run on the same layout. It only chooses between solutions, so
        // the two return codes must agree.
        for (int i = 0; i < 2; i++)
            k[i] = cracc_dr_cr(l, c, 1, trig, m1, i == 0 ? 1 : -1, m3, ray, e[i], &typ[i]);
        EXPECT_EQ(k[0], k[1]);
        if (k[0] != 0)
            continue;
        SCOPED_TRACE(::testing::Message() << "trial " << t);
        built++;
        for (int i = 0; i < 2; i++) {
            const double* O = e[i].v + 6;
            expect_touches_line(O, ray, l, m3);
            expect_touches_circle(O, ray, c, m1 == 1);
            if (typ[i] == 3) {
                const double* T1 = trig == -1 ? e[i].v + 3 : e[i].v;
                const double* T2 = trig == -1 ? e[i].v : e[i].v + 3;
                EXPECT_LE(pdistd(T1, l, 0), kTol);
                EXPECT_NEAR(dist(T2, c.v + 6), radius(c), kTol);
                expect_ends(e[i], T1, T2, trig == -1 ? -1 : 1, ray);
            }
        }
        if (dist(e[0].v + 6, e[1].v + 6) > kTol)
            pairs++;  // modif2 chooses between the two centres
    }
    EXPECT_GT(built, 1000);
    // If modif2 were ignored, both centres would coincide and the checks above would still pass;
    // this count would not.
    EXPECT_GT(pairs, built / 2);
}

TEST_F(CalFillets, RandomTwoCircles)
{
    Layout L(5);
    int built = 0;
    for (int t = 0; t < 4000 && !HasFailure(); t++) {
        Rec a = L.circ(), b = L.circ();
        double ray = L.big(L.g);
        int m1 = L.side(), m2 = L.side(), m3 = L.side(), trig = L.side();
        Rec e;
        int typ;
        if (cracc_cr_cr(a, b, 1, trig, m1, m2, m3, ray, e, &typ) != 0)
            continue;
        SCOPED_TRACE(::testing::Message() << "trial " << t);
        built++;
        const double* O = e.v + 6;
        expect_touches_circle(O, ray, a, m1 == 1);
        expect_touches_circle(O, ray, b, m2 == 1);
        Rec centres = seg(a[6], a[7], b[6], b[7]);
        // side_dist is negative on the right, so m3 times it must not be positive; the tolerance
        // admits a centre on the line between the two centres.
        EXPECT_LT(m3 * side_dist(centres, O[0], O[1]), kTol);  // 1: on the right
        if (typ == 3) {
            const double* T1 = trig == 1 ? e.v : e.v + 3;
            const double* T2 = trig == 1 ? e.v + 3 : e.v;
            EXPECT_NEAR(dist(T1, a.v + 6), radius(a), kTol);
            EXPECT_NEAR(dist(T2, b.v + 6), radius(b), kTol);
            expect_ends(e, T1, T2, trig, ray);
        }
    }
    EXPECT_GT(built, 1000);
}

}  // namespace
