// Points and tangents on elements, signed areas under elements and centroids.
#include "ba_cal_test.h"

#include <cmath>

using namespace caltest;

namespace {

using CalPoints = Cal;
using CalAreas = Cal;

TEST_F(CalPoints, RadiusAndAnglesOfAnArc)
{
    double r, a0, a1, da;
    EXPECT_EQ(rayon_angles_cercle(arc(1, 1, 2, deg(30), deg(120)), &r, &a0, &a1, &da), 1);
    EXPECT_NEAR(r, 2, 1e-14);
    EXPECT_NEAR(a0, deg(30), 1e-14);
    EXPECT_NEAR(da, deg(90), 1e-14);
    // The arc passes through angle 0: 30 - 300 = -270, and one turn added gives 90.
    EXPECT_EQ(rayon_angles_cercle(arc(0, 0, 1, deg(300), deg(30)), &r, &a0, &a1, &da), 1);
    EXPECT_NEAR(da, deg(90), 1e-14);
    EXPECT_EQ(rayon_angles_cercle(arc(0, 0, 1, deg(45), deg(45)), &r, &a0, &a1, &da), 1);
    EXPECT_NEAR(da, 2 * piC, 1e-14);  // a closed arc is a full turn
    EXPECT_EQ(rayon_angles_cercle(arc(0, 0, 0.5 * kTol, 0, 1), &r, &a0, &a1, &da), 0);
    EXPECT_EQ(da, 0.0);
}

TEST_F(CalPoints, PointAtAFraction)
{
    Rec s = line3(0, 0, 0, 4, 2, 6);
    double p[3];
    EXPECT_EQ(pt_sur_elt(0, 2, 2, s, p), 0);
    EXPECT_PT3(p, 2, 1, 3, 1e-15);
    // The second argument is a divisor: the point lies 1/4 of the length from the end, at x = 4 -
    // 4/4 = 3. A divisor of 0 is accepted and selects the end point.
    EXPECT_EQ(pt_sur_elt(1, 4, 2, s, p), 0);
    EXPECT_PT3(p, 3, 1.5, 4.5, 1e-15);
    EXPECT_EQ(pt_sur_elt(1, 0, 2, s, p), 0);  // the end itself
    EXPECT_PT3(p, 4, 2, 6, 0);

    Rec a = arc(0, 0, 1, 0, deg(90));
    a[5] = 2;  // a helix arc
    EXPECT_EQ(pt_sur_elt_pourc(0, 0.5, 3, a, p), 0);
    EXPECT_PT3(p, std::cos(deg(45)), std::sin(deg(45)), 1, 1e-15);
    // Beyond the end from the start; the middle again from the end.
    EXPECT_EQ(pt_sur_elt_pourc(0, 1.5, 2, s, p), 0);
    EXPECT_PT3(p, 6, 3, 9, 1e-15);
    // Counted back from the end, 1 - 1.5 = -0.5 would put x at -2. The expected x = 2 corresponds
    // to 0.5, the same fraction without its sign.
    EXPECT_EQ(pt_sur_elt_pourc(1, 1.5, 2, s, p), 0);
    EXPECT_PT3(p, 2, 1, 3, 1e-15);
    // Equal end angles give a sweep of 0 in this function, so the fraction has no effect, whereas
    // rayon_angles_cercle turns them into 2 pi.
    Rec closed = arc(0, 0, 1, deg(30), deg(30));
    EXPECT_EQ(pt_sur_elt_pourc(0, 0.7, 3, closed, p), 0);
    EXPECT_PT2(p, closed[0], closed[1], 1e-14);  // a null sweep here
}

TEST_F(CalPoints, EndPointsOfCurves)
{
    double rational[8] = {2, 4, 6, 2, 1, 1, 1, 0};
    double p[3];
    // The type decides how the record is read. Types 101 and 103 use four values per point, the
    // last a weight, so their end starts at index 4; type 100 uses three and its end starts at
    // index 3.
    EXPECT_EQ(pt_sur_elt_pourc(0, 0, 101, rational, p), 0);
    EXPECT_PT3(p, 1, 2, 3, 0);
    EXPECT_EQ(pt_sur_elt_pourc(1, 0, 103, rational, p), 0);
    EXPECT_PT3(p, 1, 1, 1, 0);  // weight 0: undivided
    double bez[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(pt_sur_elt_pourc(1, 0, 100, bez, p), 0);
    EXPECT_PT3(p, 4, 5, 6, 0);
    EXPECT_EQ(pt_sur_elt_pourc(0, 0.5, 100, bez, p), 3);  // curves: end points only
}

TEST_F(CalPoints, CodesAndTheirOrder)
{
    struct Case {
        const char* what;
        int idebut;
        double pourc;
        int type;
        Rec e;
        int code;
    } cases[] = {
        {"negative fraction before the type", 0, -0.1, 77, seg(0, 0, 1, 0), 2},
        {"full circle", 0, 0.5, 6, circle(0, 0, 1), 3},
        {"idebut 2", 2, 0.5, 2, seg(0, 0, 1, 0), 1},
        {"idebut 2 at an end would read past the record", 2, 0, 2, seg(0, 0, 1, 0), 1},
        {"null radius", 0, 0.5, 3, arc(0, 0, 0.5 * kTol, 0, 1), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double p[3] = {9, 9, 9};
        EXPECT_EQ(pt_sur_elt_pourc(c.idebut, c.pourc, c.type, c.e, p), c.code);
        // A refused call leaves the output as it was, so the point is meaningful only after a
        // return of 0.
        EXPECT_EQ(p[0], 9.0);
    }
    double p[3];
    EXPECT_EQ(pt_sur_elt(0, -1, 2, seg(0, 0, 1, 0), p), 2);
}

TEST_F(CalPoints, Tangents)
{
    Rec a = arc(0, 0, 1, 0, deg(90));
    double v[3];
    EXPECT_EQ(vt_sur_elt_pourc(0, 0, 3, a, v), 0);
    EXPECT_PT3(v, 0, 1, 0, 1e-15);
    EXPECT_EQ(vt_sur_elt_pourc(1, 0, 3, a, v), 0);
    // At (0, 1) the forward tangent is (-1, 0); starting from the end reverses it.
    EXPECT_PT3(v, 1, 0, 0, 1e-15);  // from the end back towards the start
    Rec s = line3(0, 0, 0, 3, 0, 4);
    EXPECT_EQ(vt_sur_elt_pourc(0, 0.3, 2, s, v), 0);
    EXPECT_PT3(v, 0.6, 0, 0.8, 1e-15);
    EXPECT_EQ(vt_sur_elt_pourc(0, 0.3, 2, line3(1, 1, 1, 1, 1, 1), v), 5);
    EXPECT_EQ(vt_sur_elt_pourc(0, 0.3, 6, circle(0, 0, 1), v), 3);
    EXPECT_EQ(vt_sur_elt_pourc(0, -1, 2, s, v), 2);
    // The end point of an arc of null radius: no tangent, and no NaN written.
    double w[3] = {9, 9, 9};
    EXPECT_EQ(vt_sur_elt_pourc(0, 0, 3, arc(1, 1, 0, 0, 1), w), 4);
    EXPECT_EQ(w[0], 9.0);
}

TEST_F(CalAreas, SignedAreasUnderElements)
{
    double s;
    surf_seg(seg(0, 1, 2, 3), 1, &s);
    // The area between the segment and the x axis is 2 * (1 + 3) / 2 = 4. It is positive when x
    // increases, and a sens of -1 changes the sign.
    EXPECT_DOUBLE_EQ(s, 4);
    surf_seg(seg(0, 1, 2, 3), -1, &s);
    EXPECT_DOUBLE_EQ(s, -4);
    double sum = 0;
    const double sq[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int i = 0; i < 4; i++) {
        // Only the top side contributes: the bottom has height 0 and the two vertical sides have
        // no width. The top runs from x = 1 to x = 0 at height 1 and gives -1.
        surf_seg(seg(sq[i][0], sq[i][1], sq[i + 1][0], sq[i + 1][1]), 1, &s);
        sum += s;
    }
    EXPECT_DOUBLE_EQ(sum, -1);  // counter-clockwise: minus the area
    Rec half = arc(0, 0, 1, 0, piC);
    surf_arc(half, 1, &s);
    EXPECT_NEAR(s, -piC / 2, 1e-14);
    surf_arc(half, -1, &s);
    EXPECT_NEAR(s, piC / 2, 1e-14);
    // The centre (3, 4) drops out because x comes back to where it started, leaving minus pi *
    // 2^2.
    surf_arc(arc(3, 4, 2, deg(20), deg(20)), 1, &s);
    EXPECT_NEAR(s, -4 * piC, 1e-12);  // a closed arc counts the whole circle
}

TEST_F(CalAreas, AProfileOfSegmentsAndAnArcSumsToItsArea)
{
    // The region above y = 1 bounded by the upper half circle of radius 1 at (0, 1), run
    // counter-clockwise: the arc from (1, 1) to (-1, 1), then back along y = 1.
    double sa, sd;
    surf_arc(arc(0, 1, 1, 0, piC), 1, &sa);
    surf_seg(seg(-1, 1, 1, 1), 1, &sd);
    // The arc alone gives -(2 + pi/2), as it also counts the 2 by 1 rectangle down to the axis.
    // The segment travelled back gives +2 and cancels that rectangle.
    EXPECT_NEAR(sa + sd, -piC / 2, 1e-14);
}

TEST_F(CalAreas, Centroids)
{
    double xg, yg, a;
    grav_seg(seg(0, 1, 2, 3), 1, &xg, &yg, &a);
    EXPECT_DOUBLE_EQ(a, 4);
    EXPECT_NEAR(xg, 7.0 / 6, 1e-15);
    EXPECT_NEAR(yg, 13.0 / 12, 1e-15);
    // The same trapezoid in every direction of travel and slope.
    struct Case {
        Rec e;
        int sens;
    } cases[] = {{seg(2, 3, 0, 1), 1}, {seg(0, 1, 2, 3), -1}, {seg(2, 3, 0, 1), -1},
                 {seg(0, 3, 2, 1), 1}};
    for (auto& c : cases) {
        grav_seg(c.e, c.sens, &xg, &yg, &a);
        EXPECT_NEAR(std::fabs(a), 4, 1e-14);
        // Only seg(0, 3, 2, 1) slopes the other way. It is the mirror image about x = 1, so its
        // centroid moves to 2 - 7/6 = 5/6 while y stays the same.
        double x = c.e[0] == 0 && c.e[1] == 3 ? 2 - 7.0 / 6 : 7.0 / 6;
        EXPECT_NEAR(xg, x, 1e-14);
        EXPECT_NEAR(yg, 13.0 / 12, 1e-14);
    }
    grav_arc(arc(0, 0, 1, 0, piC), 1, &xg, &yg, &a);
    EXPECT_NEAR(a, -piC / 2, 1e-14);
    EXPECT_NEAR(xg, 0, 1e-14);
    EXPECT_NEAR(yg, 4 / (3 * piC), 1e-14);
    grav_arc(arc(0, 0, 1, 0, piC), -1, &xg, &yg, &a);
    EXPECT_NEAR(a, piC / 2, 1e-14);
    // Reversing the travel changes the sign of both the area and the moments, so their quotient,
    // the centroid, does not move.
    EXPECT_NEAR(yg, 4 / (3 * piC), 1e-14);
    // A quarter sector: its centroid at 4 r / (3 pi) on each axis.
    grav_arc(arc(0, 0, 3, 0, piC / 2), 1, &xg, &yg, &a);
    EXPECT_NEAR(xg, 4.0 / piC, 1e-13);
    EXPECT_NEAR(yg, 4.0 / piC, 1e-13);
}

TEST_F(CalAreas, DegenerateCentroidsAreZerosNotNaN)
{
    struct Case {
        const char* what;
        Rec e;
    } cases[] = {
        {"vertical segment", seg(1, 0, 1, 5)},
        {"segment on the x axis", seg(0, 0, 4, 0)},
        {"segment whose parts cancel across the axis", seg(0, -1, 2, 1)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        double xg = 9, yg = 9, a = 9;
        // Dividing by a null area must be avoided in all three cases. The last has parts of -0.5
        // and +0.5 that cancel while its moment about the y axis is 2/3, so the quotient would be
        // infinite.
        EXPECT_EQ(grav_seg(c.e, 1, &xg, &yg, &a), 0);
        EXPECT_EQ(xg, 0.0);
        EXPECT_EQ(yg, 0.0);
        EXPECT_NEAR(a, 0.0, 1e-15);
    }
    double xg = 9, yg = 9, a = 9;
    // A closed arc has a null area here, unlike in surf_arc, which counts the whole circle.
    EXPECT_EQ(grav_arc(arc(0, 0, 1, deg(10), deg(10)), 1, &xg, &yg, &a), 0);
    EXPECT_EQ(xg, 0.0);
    EXPECT_EQ(a, 0.0);
}

TEST_F(CalAreas, BoxUpdateAndDraft)
{
    double x0 = infiniC, y0 = infiniC, x1 = -infiniC, y1 = -infiniC;
    // The inverted starting box needs one point to move a minimum and a maximum in the same call.
    // After (1, 2) all four bounds are finite, and the third point falls on a corner and changes
    // nothing.
    max_min(1, 2, &x0, &y0, &x1, &y1);
    max_min(-1, 5, &x0, &y0, &x1, &y1);
    max_min(-1, 2, &x0, &y0, &x1, &y1);
    EXPECT_EQ(x0, -1);
    EXPECT_EQ(y0, 2);
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(y1, 5);
    // calcul_vdep takes degrees, since 10 * tan(45 deg) = 10, whereas tangente below takes
    // radians.
    EXPECT_NEAR(calcul_vdep(45, 10), 10, 1e-13);
    EXPECT_EQ(calcul_vdep(0, 10), 0);
    EXPECT_DOUBLE_EQ(tangente(0.3), std::tan(0.3));
    EXPECT_DOUBLE_EQ(acosin(0.3), std::acos(0.3));
}

}  // namespace
