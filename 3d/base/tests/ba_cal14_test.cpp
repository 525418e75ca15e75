// Cutting elements, crossings of consecutive elements, half circles and altitudes.
#include "ba_cal_test.h"
#include "ba_calint.h"

#include <cmath>

using namespace caltest;

namespace {

using CalCut = Cal;

TEST_F(CalCut, SegmentAtAPoint)
{
    Rec s = line3(0, 0, 0, 10, 0, 5), e1, e2;
    EXPECT_EQ(coupe_elt(2, 1, 1, 0, 4, 3, s, e1, e2), 0);
    EXPECT_PT3(e1.v, 4, 0, 2, 1e-14);
    EXPECT_PT3(e1.v + 3, 10, 0, 5, 0);
    EXPECT_PT3(e2.v, 0, 0, 0, 0);
    EXPECT_PT3(e2.v + 3, 4, 0, 2, 1e-14);
    EXPECT_EQ(coupe_elt(2, 1, 1, 0, 0, 3, s, e1, e2), 100);
    EXPECT_EQ(coupe_elt(2, 1, -1, 0, 12, 0, s, e1, e2), 100);
    EXPECT_EQ(coupe_elt(2, 1, 1, 0, 4, 3, line3(1, 1, 1, 1, 1, 1), e1, e2), 100);
}

TEST_F(CalCut, ArcAtAPoint)
{
    Rec a = arc(0, 0, 1, 0, piC), e1, e2;
    EXPECT_EQ(coupe_elt(3, 1, 1, 0, 0, 5, a, e1, e2), 0);
    EXPECT_PT2(e1.v, 0, 1, 1e-14);
    EXPECT_PT2(e2.v + 3, 0, 1, 1e-14);
    EXPECT_PT2(e1.v + 6, 0, 0, 0);
    // The radial point (0, -1) is off the arc: the opposite one is used.
    EXPECT_EQ(coupe_elt(3, 1, 1, 0, 0, -5, a, e1, e2), 0);
    EXPECT_PT2(e1.v, 0, 1, 1e-14);
    // At an end there is nothing to cut; elt1 then holds the line from the centre.
    Rec f1, f2;
    EXPECT_EQ(coupe_elt(3, 1, 1, 0, 3, 0, a, f1, f2), 100);
    EXPECT_PT2(f1.v, 0, 0, 0);
    EXPECT_PT2(f1.v + 3, 3, 0, 0);
}

TEST_F(CalCut, ByAnotherElement)
{
    Rec s = seg(0, 0, 10, 0), e1, e2;
    // A circle crossing the segment twice: the first point that is not at an end.
    Rec c = circle(5, 0, 3);
    e1 = c;
    EXPECT_EQ(coupe_elt(2, 6, 1, 0, 0, 0, s, e1, e2), 0);
    EXPECT_PT2(e1.v, 8, 0, 1e-12);
    // The same circle, one crossing on the segment's end: the other one.
    e1 = circle(5, 0, 5);
    EXPECT_EQ(coupe_elt(2, 3, 1, 0, 0, 0, s, e1, e2), 100);  // both at the ends
    e1 = circle(7, 0, 3);
    EXPECT_EQ(coupe_elt(2, 6, 1, 0, 0, 0, s, e1, e2), 0);
    EXPECT_PT2(e1.v, 4, 0, 1e-12);
    // A segment meeting it only at an end; one crossing its line beyond the cutter's extent.
    e1 = seg(10, -1, 10, 1);
    EXPECT_EQ(coupe_elt(2, 2, 1, 0, 0, 0, s, e1, e2), 100);
    e1 = seg(3, 1, 3, 2);
    EXPECT_EQ(coupe_elt(2, 2, 1, 0, 0, 0, s, e1, e2), 0);
    EXPECT_PT2(e1.v, 3, 0, 1e-12);
}

TEST_F(CalCut, ArcCrossedTwiceCutsNearTheNamedEnd)
{
    Rec a = arc(0, 0, 2, deg(10), deg(170));
    for (int modf = 0; modf < 2; modf++) {
        SCOPED_TRACE(modf);
        Rec e1 = seg(-5, 1, 5, 1), e2;
        EXPECT_EQ(coupe_elt(3, 2, 1, modf, 0, 0, a, e1, e2), 0);
        EXPECT_NEAR(e1[0], modf == 0 ? std::sqrt(3.0) : -std::sqrt(3.0), 1e-12);
        EXPECT_NEAR(e1[1], 1, 1e-12);
    }
    // One crossing on an end of the arc: the other is the cut.
    Rec b = arc(0, 0, 2, deg(30), deg(170)), e1 = seg(-5, 1, 5, 1), e2;
    EXPECT_EQ(coupe_elt(3, 2, 1, 0, 0, 0, b, e1, e2), 0);
    EXPECT_NEAR(e1[0], -std::sqrt(3.0), 1e-12);
}

TEST_F(CalCut, AltitudeOfTheCutPointOfAHelixArc)
{
    Rec a = arc(0, 0, 1, 0, piC);
    a[5] = 10;
    Rec e1, e2;
    EXPECT_EQ(coupe_elt(3, 1, 1, 0, 0, 3, a, e1, e2), 0);
    EXPECT_NEAR(e1[2], 5, 1e-12);
    EXPECT_NEAR(e2[5], 5, 1e-12);
    EXPECT_EQ(e1[5], 10.0);
    EXPECT_EQ(e2[2], 0.0);
}

TEST_F(CalCut, ClosedHelixArcCutNearItsEnds)
{
    // Start and end share x and y, eight apart in height: a full turn, not a null sweep.
    Rec a = arc(0, 0, 1, 0, 0);
    a[5] = 8;
    double e = 0.8 * kTol, x = std::cos(e);  // two crossings, each within tolC of the ends
    struct Case {
        double y0, y1, z;  // the cutter's direction names the crossing taken first
    } cases[] = {{-1, 1, 8 * e / (2 * piC)}, {1, -1, 8 - 8 * e / (2 * piC)}};
    for (auto& c : cases) {
        Rec e1 = seg(x, c.y0, x, c.y1), e2;
        ASSERT_EQ(coupe_elt(3, 5, 1, 0, 0, 0, a, e1, e2), 0);
        EXPECT_FALSE(std::isnan(e1[2]));
        EXPECT_NEAR(e1[2], c.z, 1e-9);
        EXPECT_EQ(e2[5], e1[2]);
    }
}

TEST_F(CalCut, AltitudesOnElements)
{
    Rec a = arc(0, 0, 1, 0, piC);
    a[5] = 10;
    struct Case {
        double x, y, z;
    } cases[] = {{0, 1, 5}, {1, 0, 0}, {-1, 0, 10}};
    for (int bsens = 0; bsens < 2; bsens++)
        for (auto& c : cases) {
            double p[3] = {c.x, c.y, -1};
            calcul_altitude_point_cercle(bsens, a, p);
            EXPECT_NEAR(p[2], c.z, 1e-12) << bsens << " at " << c.x << ", " << c.y;
        }
    double p[3] = {3, 4, 0};
    calcul_altitude_point_segment(line3(0, 0, 0, 6, 8, 10), p);
    EXPECT_NEAR(p[2], 5, 1e-12);
    calcul_altitude_point_segment(line3(1, 1, 2, 1, 1, 7), p);
    EXPECT_EQ(p[2], 2.0);  // a null segment: the altitude of its start

    // A segment and an arc: the altitude comes from the segment whichever is first.
    Rec s = line3(0, 0, 0, 4, 0, 8);
    double q1[3] = {1, 0, 0}, q2[3] = {3, 0, 0};
    traite_alt_intersec(2, 3, 2, 0, a, s, q1, q2);
    EXPECT_NEAR(q1[2], 2, 1e-12);
    EXPECT_NEAR(q2[2], 6, 1e-12);
    double r1[3] = {0, 1, 0};
    traite_alt_intersec(1, 3, 3, 0, a, a, r1, r1);
    EXPECT_NEAR(r1[2], 5, 1e-12);
    double z0[3] = {0, 1, 7};
    traite_alt_intersec(0, 2, 2, 0, s, s, z0, z0);
    EXPECT_EQ(z0[2], 7.0);
}

TEST_F(CalCut, CrossingOfConsecutiveElements)
{
    double p[3];
    EXPECT_EQ(inter_elt(2, 3, seg(0, 0, 2, 0), arc(2.5, 0, 1, deg(100), deg(120)), p), 0);
    EXPECT_PT2(p, 1.5, 0, 1e-12);  // nearer the end of the segment
    EXPECT_EQ(inter_elt(3, 2, arc(2.5, 0, 1, deg(100), deg(120)), seg(2, 0, 4, 0), p), 0);
    EXPECT_PT2(p, 1.5, 0, 1e-12);  // nearer the start of the segment
    Rec s1 = line3(0, 0, 0, 4, 0, 4), s2 = line3(2, -1, 0, 2, 1, 0);
    EXPECT_EQ(inter_elt(2, 2, s1, s2, p), 0);
    EXPECT_PT3(p, 2, 0, 2, 1e-12);
    EXPECT_EQ(inter_elt(2, 2, seg(0, 0, 1, 0), seg(0, 1, 1, 1), p), 51);
    Rec a1 = arc(0, 0, 1, deg(-90), deg(90));
    a1[5] = 6;
    EXPECT_EQ(inter_elt(3, 3, a1, arc(1, 0, 1, deg(90), deg(270)), p), 0);
    EXPECT_PT2(p, 0.5, std::sqrt(0.75), 1e-12);  // nearer the end of the first
    EXPECT_NEAR(p[2], 6.0 * 150 / 180, 1e-12);
    // Each type on its own: a segment and an offset arc of type 4 are not two arcs.
    double q[3] = {9, 9, 9};
    EXPECT_EQ(inter_elt(2, 4, seg(0, 0, 2, 0), arc(2.5, 0, 1, 0, 1), q), 0);
    EXPECT_EQ(q[0], 9.0);
    EXPECT_EQ(inter_elt(1, 3, seg(0, 0, 2, 0), arc(2.5, 0, 1, 0, 1), q), 0);
    EXPECT_EQ(q[0], 9.0);
    Rec r = line3(1, 2, 3, 4, 5, 6);
    inv_sens(r);
    EXPECT_PT3(r.v, 4, 5, 6, 0);
    inv_sens(r);
    EXPECT_PT3(r.v, 1, 2, 3, 0);
}

TEST_F(CalCut, HalfCircleBetweenParallels)
{
    Rec a = seg(0, 0, 10, 0), b = seg(10, 2, 0, 2), e;
    EXPECT_EQ(cercle_2dp(1, -1, a, b, 1, 1, 0, 0, 0, e), 0);
    EXPECT_PT2(e.v + 6, 10, 1, 1e-14);
    EXPECT_PT2(e.v, 10, 2, 1e-14);
    EXPECT_PT2(e.v + 3, 10, 0, 1e-14);
    EXPECT_EQ(cercle_2dp(1, 1, a, b, 1, 1, 0, 0, 0, e), 0);
    EXPECT_PT2(e.v, 10, 0, 1e-14);
    EXPECT_PT2(e.v + 3, 10, 2, 1e-14);
    EXPECT_EQ(cercle_2dp(1, 1, a, b, 1, 1.5, 0, 0, 0, e), 128);
    EXPECT_EQ(cercle_2dp(2, 1, a, b, 1, 1, 0, 0.5, 0, e), 128);
    EXPECT_EQ(cercle_2dp(2, 1, a, b, 1, 1, 0, 0.5, -0.5, e), 0);
    EXPECT_EQ(cercle_2dp(1, 1, seg(3, 3, 3, 3), b, 1, 1, 0, 0, 0, e), 128);
}

}  // namespace
