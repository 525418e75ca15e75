// Lines through points, perpendiculars, tangents to circles and common tangents.
#include "ba_cal_test.h"

#include <cmath>
#include <random>

using namespace caltest;

namespace {

using CalLines = Cal;

TEST_F(CalLines, ThroughPointsAndAtAnAngle)
{
    double a[3] = {0, 0, 0}, b[3] = {0.00005, 0, 0}, c[3] = {3, 4, 0};
    Rec d;
    // The 5 marks the z slot: finding it unchanged after the calls shows that dro_pt_pt writes x
    // and y only.
    d[2] = 5;
    // Points 0.00005 apart count as one point, which gives no direction, hence 100.
    EXPECT_EQ(dro_pt_pt(a, b, d), 100);
    EXPECT_EQ(dro_pt_pt(a, c, d), 0);
    EXPECT_PT2(d.v + 3, 3, 4, 0);
    EXPECT_EQ(d[2], 5.0);
    double p[2] = {1, 1};
    EXPECT_EQ(dro_pt_ang(p, piC / 2, d), 0);
    EXPECT_PT2(d.v, 1, 1, 0);
    // No length is passed: the segment is one unit long, so a quarter turn from (1, 1) ends at (1,
    // 2).
    EXPECT_PT2(d.v + 3, 1, 2, 1e-15);
}

TEST_F(CalLines, Perpendiculars)
{
    Rec l = seg(0, 0, 4, 0), d;
    double p[2] = {2, 3};
    EXPECT_EQ(dro_pt_dr(p, l, 1, d), 0);
    EXPECT_PT2(d.v, 2, 3, 0);
    EXPECT_PT2(d.v + 3, 2, 0, 1e-15);
    // The flag only sets the direction: 1 starts at the point, 0 at its foot on the line.
    EXPECT_EQ(dro_pt_dr(p, l, 0, d), 0);
    EXPECT_PT2(d.v, 2, 0, 1e-15);
    EXPECT_PT2(d.v + 3, 2, 3, 0);
    double on[2] = {2, 0.00001};
    EXPECT_EQ(dro_pt_dr(on, l, 1, d), 100);
    EXPECT_EQ(dro_pt_dr(p, seg(1, 1, 1, 1), 1, d), -30001);
    double q[3] = {3, 4, 7}, pr[3];
    EXPECT_EQ(proj_pt_drt(q, seg(0, 0, 10, 0), pr), 0);
    // The projection is planar: the 7 in q is dropped and z comes back as 0. On a null line,
    // below, x and y are those of the point and the return value is 1.
    EXPECT_PT3(pr, 3, 0, 0, 1e-15);
    EXPECT_EQ(proj_pt_drt(q, seg(1, 1, 1, 1), pr), 1);
    EXPECT_PT3(pr, 3, 4, 0, 0);
}

TEST_F(CalLines, TangentsFromAPoint)
{
    Rec c = circle(0, 0, 3), d;
    double p[2] = {5, 0};
    EXPECT_EQ(dro_pt_cr(p, c, 1, 1, d), 0);
    // The tangent is sqrt(25 - 9) = 4 long, so it touches at x = 9 / 5 = 1.8 and y = 3 * 4 / 5 =
    // 2.4. The sign argument picks the upper or lower contact.
    EXPECT_PT2(d.v + 3, 1.8, 2.4, 1e-12);
    EXPECT_EQ(dro_pt_cr(p, c, 0, -1, d), 0);
    EXPECT_PT2(d.v, 1.8, -2.4, 1e-12);
    EXPECT_PT2(d.v + 3, 5, 0, 0);
    double in[2] = {2, 0}, on[2] = {3, 0};
    EXPECT_EQ(dro_pt_cr(in, c, 1, 1, d), 100);
    EXPECT_EQ(dro_pt_cr(on, c, 1, 1, d), 100);
    EXPECT_EQ(dro_pt_cr(p, circle(0, 0, 0.5 * kTol), 1, 1, d), -30002);
}

TEST_F(CalLines, TangentPerpendicularToALine)
{
    Rec l = seg(0, 0, 1, 0), d;
    EXPECT_EQ(dro_dr_cr(l, circle(5, 5, 2), 1, 1, d), 0);
    EXPECT_PT2(d.v, 7, 5, 1e-12);
    EXPECT_PT2(d.v + 3, 7, 0, 1e-12);
    EXPECT_EQ(dro_dr_cr(l, circle(5, 5, 2), 0, -1, d), 0);
    EXPECT_PT2(d.v, 3, 0, 1e-12);
    EXPECT_PT2(d.v + 3, 3, 5, 1e-12);
    // With the centre on the line, the contact (7, 0) is its own foot and the segment would have
    // no length.
    EXPECT_EQ(dro_dr_cr(l, circle(5, 0, 2), 1, 1, d), 100);
    EXPECT_EQ(dro_dr_cr(seg(0, 0, 0, 0), circle(5, 5, 2), 1, 1, d), -30001);
    EXPECT_EQ(dro_dr_cr(l, circle(5, 5, 0), 1, 1, d), -30002);
}

TEST_F(CalLines, CommonTangentsOfTheExamples)
{
    struct Case {
        const char* what;
        Rec c1, c2;
        // m1 and m2 give the side of each contact, 1 for left of the line from c1 to c2; unequal
        // signs ask for a crossing tangent. For radii 1 and 1 at distance 10 it touches at x = (1
        // + 1) / 10 = 0.2, y = sqrt(1 - 0.04) = 0.9798.
        int m1, m2, code;
        double x0, y0, x1, y1;
    } cases[] = {
        {"outer, left", circle(0, 0, 1), circle(10, 0, 1), 1, 1, 0, 0, 1, 10, 1},
        {"outer, right", circle(0, 0, 1), circle(10, 0, 1), -1, -1, 0, 0, -1, 10, -1},
        {"crossing", circle(0, 0, 1), circle(10, 0, 1), 1, -1, 0, 0.2, 0.9798, 9.8, -0.9798},
        {"outer, first larger", circle(0, 0, 2), circle(10, 0, 1), 1, 1, 0, 0.2, 1.98997, 10.1,
         0.99499},
        {"outer, second larger", circle(0, 0, 1), circle(10, 0, 2), 1, 1, 0, -0.1, 0.99499, 9.8,
         1.98997},
        {"touching circles, outer", circle(0, 0, 1), circle(2, 0, 1), 1, 1, 0, 0, 1, 2, 1},
        {"touching circles, crossing", circle(0, 0, 1), circle(2, 0, 1), 1, -1, 100, 0, 0, 0, 0},
        {"touching from inside", circle(0, 0, 2), circle(1, 0, 1), 1, 1, 56, 0, 0, 0, 0},
        {"same centre", circle(0, 0, 2), circle(0, 0, 1), 1, 1, 60, 0, 0, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rec d;
        EXPECT_EQ(dro_cr_cr(c.c1, c.c2, c.m1, c.m2, d), c.code);
        // Rows with another code hold zeros as fillers, not expected coordinates.
        if (c.code == 0) {
            EXPECT_PT2(d.v, c.x0, c.y0, 1e-4);
            EXPECT_PT2(d.v + 3, c.x1, c.y1, 1e-4);
        }
    }
}

// Every common tangent found touches both circles at its ends, on the asked sides of the
// directed line between the centres.
TEST_F(CalLines, RandomCommonTangentsTouchBothCirclesOnTheirSides)
{
    std::mt19937 g(11);
    std::uniform_real_distribution<double> pos(-10, 10), rad(0.3, 5);
    int built = 0;
    for (int trial = 0; trial < 2000; trial++) {
        Rec c1 = circle(pos(g), pos(g), rad(g)), c2 = circle(pos(g), pos(g), rad(g));
        // Four successive trials run through the four sign pairs, so outer and crossing tangents
        // get equal shares.
        int m1 = trial % 2 ? 1 : -1, m2 = trial % 4 < 2 ? 1 : -1;
        Rec d;
        if (dro_cr_cr(c1, c2, m1, m2, d) != 0)
            continue;
        built++;
        SCOPED_TRACE(::testing::Message() << "trial " << trial);
        const double* T1 = d.v;
        const double* T2 = d.v + 3;
        EXPECT_NEAR(std::hypot(T1[0] - c1[6], T1[1] - c1[7]), radius(c1), kTol);
        EXPECT_NEAR(std::hypot(T2[0] - c2[6], T2[1] - c2[7]), radius(c2), kTol);
        // Tangent: the line is at the radius from each centre.
        EXPECT_NEAR(std::fabs(side_dist(d, c1[6], c1[7])), radius(c1), kTol);
        // Ends on the circles alone would also fit a secant; only a tangent keeps the full radius
        // from both centres.
        EXPECT_NEAR(std::fabs(side_dist(d, c2[6], c2[7])), radius(c2), kTol);
        Rec centres = seg(c1[6], c1[7], c2[6], c2[7]);
        EXPECT_GT(m1 * side_dist(centres, T1[0], T1[1]), 0);
        EXPECT_GT(m2 * side_dist(centres, T2[0], T2[1]), 0);
    }
    // Layouts without a solution are skipped, so this floor keeps the test from passing with few
    // or no tangents checked.
    EXPECT_GT(built, 1000);
}

}  // namespace
