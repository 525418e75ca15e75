// Plane intersections and their codes, the type dispatcher, distances, membership, offsets.
#include "ba_cal_test.h"

#include <cmath>

using namespace caltest;

namespace {

using CalIntersections = Cal;
using CalDistances = Cal;

TEST_F(CalIntersections, TwoLines)
{
    // dintd works on the endless lines through both records, so segment ends play no part:
    // collinear segments that do not overlap still give 52. 51 is parallel and apart, 52 the same
    // line within tolC, 66 an element without direction.
    struct Case {
        const char* what;
        Rec a, b;
        int code;
        double x, y;
    } cases[] = {
        {"axes meet at the origin", seg(-1, 0, 1, 0), seg(0, -2, 0, 3), 0, 0, 0},
        {"oblique", seg(0, 0, 1, 1), seg(0, 2, 2, 0), 0, 1, 1},
        {"parallel apart", seg(0, 0, 1, 0), seg(0, 1, 1, 1), 51, 0, 0},
        {"collinear without overlap", seg(0, 0, 1, 0), seg(5, 0, 9, 0), 52, 0, 0},
        {"parallel within tolC", seg(0, 0, 1, 0), seg(0, 0.5 * kTol, 1, 0.5 * kTol), 52, 0, 0},
        {"null segment", seg(0, 0, 0, 0), seg(0, 1, 1, 1), 66, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double p[3] = {7, 7, 7};
        EXPECT_EQ(dintd(c.a, c.b, p), c.code);
        if (c.code == 0)
            EXPECT_PT2(p, c.x, c.y, 1e-12);
        else
            EXPECT_EQ(p[0], 7.0);
        EXPECT_EQ(p[2], 7.0);  // z is never written
    }
}

TEST_F(CalIntersections, LineAndCircle)
{
    Rec c = circle(0, 0, 2);
    double p1[2], p2[2];
    EXPECT_EQ(dintc(seg(-5, 1, 5, 1), c, p1, p2), 0);
    EXPECT_PT2(p1, std::sqrt(3.0), 1, 1e-12);  // further along the line's direction
    EXPECT_PT2(p2, -std::sqrt(3.0), 1, 1e-12);
    // Half a tolC past the radius the line still counts as tangent, so the point returned can lie
    // slightly off the circle. At 2 tolC past it there is no point and the output keeps its value.
    EXPECT_EQ(dintc(seg(-5, 2 + 0.5 * kTol, 5, 2 + 0.5 * kTol), c, p1, p2), 53);
    EXPECT_PT2(p1, 0, 2 + 0.5 * kTol, 1e-12);  // the foot of the perpendicular
    EXPECT_PT2(p2, 0, 2 + 0.5 * kTol, 1e-12);
    double q1[2] = {9, 9};
    EXPECT_EQ(dintc(seg(-5, 2 + 2 * kTol, 5, 2 + 2 * kTol), c, q1, p2), 54);
    EXPECT_EQ(q1[0], 9.0);
    EXPECT_EQ(dintc(seg(1, 1, 1, 1), c, p1, p2), 66);
    EXPECT_EQ(dintc(seg(-5, 0, 5, 0), circle(0, 0, 0.5 * kTol), p1, p2), 66);
}

TEST_F(CalIntersections, TwoCircles)
{
    struct Case {
        const char* what;
        Rec a, b;
        int code;
        double x1, y1, x2, y2;
    } cases[] = {
        {"crossing: the first point on the right of c1 -> c2", circle(0, 0, 1), circle(1, 0, 1),
         0, 0.5, -std::sqrt(0.75), 0.5, std::sqrt(0.75)},
        {"touch from outside", circle(0, 0, 1), circle(2, 0, 1), 55, 1, 0, 1, 0},
        {"touch from inside", circle(0, 0, 2), circle(1, 0, 1), 56, 2, 0, 2, 0},
        {"touch from inside, second larger", circle(0, 0, 1), circle(-1, 0, 2), 56, 1, 0, 1, 0},
        {"too far apart", circle(0, 0, 1), circle(3, 0, 1), 57, 0, 0, 0, 0},
        {"nested", circle(0, 0, 3), circle(0.5, 0, 1), 58, 0, 0, 0, 0},
        {"same circle", circle(0, 0, 1), circle(0, 0, 1), 59, 0, 0, 0, 0},
        {"concentric", circle(0, 0, 1), circle(0, 0, 2), 60, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double p1[2] = {9, 9}, p2[2] = {9, 9};
        EXPECT_EQ(cintc(c.a, c.b, p1, p2), c.code);
        // Codes 0, 55 and 56 fill both points, with the same one twice for a touch; the higher
        // codes must leave the output alone. Radii 2 and 1 with centres 1 apart touch from inside,
        // since 2 - 1 = 1.
        if (c.code <= 56) {
            EXPECT_PT2(p1, c.x1, c.y1, 1e-12);
            EXPECT_PT2(p2, c.x2, c.y2, 1e-12);
        } else {
            EXPECT_EQ(p1[0], 9.0);
        }
    }
}

TEST_F(CalIntersections, DispatcherKeepsPointsWithinTheLimits)
{
    // The code describes the unlimited carriers, while nb counts the points within the limits of
    // both elements, so code 0 can come with nb 0. In the half segment case the circle is met at x
    // = 0.5 and -0.5, and only 0.5 lies between 0 and 1. Types 2 and 3 are limited by their ends,
    // 5 and 6 are not.
    struct Case {
        const char* what;
        int t1, t2;
        Rec a, b;
        int code, nb;
        double x1, y1, x2, y2;
    } cases[] = {
        {"segment across a circle", 2, 6, seg(-1, 0, 1, 0), circle(0, 0, 0.5), 0, 2,
         0.5, 0, -0.5, 0},
        {"half segment: the valid point stands first", 2, 6, seg(0, 0, 1, 0),
         circle(0, 0, 0.5), 0, 1, 0.5, 0, 0, 0},
        {"quarter arc and a segment", 3, 2, arc(0, 0, 0.5, 0, deg(90)), seg(-1, 0, 1, 0), 0,
         1, 0.5, 0, 0, 0},
        {"segments meeting outside their limits", 2, 2, seg(0, 0, 1, 0), seg(2, -1, 2, 1), 0,
         0, 2, 0, 2, 0},
        {"a segment and a line", 2, 5, seg(0, 0, 1, 0), seg(2, -1, 2, 1), 0, 0, 2, 0, 2, 0},
        {"two lines", 5, 5, seg(0, 0, 1, 0), seg(2, -1, 2, 1), 0, 1, 2, 0, 2, 0},
        {"tangent line and circle", 5, 6, seg(-1, 1, 1, 1), circle(0, 0, 1), 53, 1, 0, 1, 0, 0},
        {"two arcs crossing once", 3, 3, arc(0, 0, 1, deg(-90), deg(90)),
         arc(1, 0, 1, deg(90), deg(180)), 0, 1, 0.5, std::sqrt(0.75), 0, 0},
        {"touching circles", 6, 6, circle(0, 0, 1), circle(2, 0, 1), 55, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double p1[3] = {0, 0, 5}, p2[3] = {0, 0, 5};
        int nb = -1;
        EXPECT_EQ(intersec(c.t1, c.t2, c.a, c.b, p1, p2, &nb), c.code);
        EXPECT_EQ(nb, c.nb);
        if (nb >= 1)
            EXPECT_PT2(p1, c.x1, c.y1, 1e-12);
        if (nb == 2)
            EXPECT_PT2(p2, c.x2, c.y2, 1e-12);
        if (c.t1 != 3 && c.t1 != 6 && c.t2 != 3 && c.t2 != 6)
            EXPECT_PT2(p2, p1[0], p1[1], 0);  // two straight elements: a copy
        EXPECT_EQ(p1[2], 5.0);
    }
}

TEST_F(CalIntersections, DispatcherRejectsEachUnhandledType)
{
    // Types are checked one by one: 2 + 4 must not pass for two circles, nor 1 + 3 for two
    // lines, nor 1 + 4 for a line and a circle.
    struct Case {
        int t1, t2;
    } cases[] = {{2, 4}, {4, 2}, {1, 3}, {3, 1}, {1, 4}, {4, 1}, {2, 7}, {0, 6}, {4, 4}};
    // The same crossing circle and line serve for each pair, so a rejection can come only from the
    // type numbers.
    Rec a = circle(0, 0, 1), b = seg(-2, 0, 2, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.t1 << " and " << c.t2);
        double p1[2] = {9, 9}, p2[2] = {9, 9};
        int nb = -1;
        EXPECT_EQ(intersec(c.t1, c.t2, a, b, p1, p2, &nb), -30003);
        // nb goes from -1 to 0 on rejection, so a caller that reads only nb finds no points.
        EXPECT_EQ(nb, 0);
        EXPECT_EQ(p1[0], 9.0);
        EXPECT_EQ(p2[0], 9.0);
    }
}

TEST_F(CalDistances, PointToLineAndSegment)
{
    double p[2] = {2, 1};
    Rec s = seg(0, 0, 1, 0);
    // The last argument chooses the carrier (0) or the element with its limits (1): (2, 1) is 1
    // away from the x axis but sqrt(2) from the end (1, 0).
    EXPECT_DOUBLE_EQ(pdistd(p, s, 0), 1.0);
    EXPECT_DOUBLE_EQ(pdistd(p, s, 1), std::sqrt(2.0));
    double q[2] = {-3, 4};
    EXPECT_DOUBLE_EQ(pdistd(q, s, 1), 5.0);  // before the start
    EXPECT_DOUBLE_EQ(pdistd(q, seg(1, 1, 1, 1), 0), 5.0);  // null line: to its start
    double on[2] = {0.5, 0.5 * kTol};
    EXPECT_EQ(pappad(on, s, 1), 1);
    double beyond[2] = {1 + 2 * kTol, 0};
    EXPECT_EQ(pappad(beyond, s, 1), 0);
    EXPECT_EQ(pappad(beyond, s, 0), 1);
}

TEST_F(CalDistances, PointToCircleAndArc)
{
    Rec a = arc(0, 0, 1, 0, deg(90));
    double p[2] = {1, -1};
    // (1, -1) lies at 315 degrees, outside the quarter arc, so its distance to the full circle
    // differs from the one to the limited arc, which is taken to the nearer end.
    EXPECT_NEAR(pdistc(p, a, 0), std::sqrt(2.0) - 1, 1e-15);
    EXPECT_NEAR(pdistc(p, a, 1), 1.0, 1e-15);  // to the start (1, 0)
    double mid[2] = {std::cos(deg(45)), std::sin(deg(45))};
    EXPECT_EQ(pappac(mid, a, 1), 1);
    double other[2] = {-1, 0};
    EXPECT_EQ(pappac(other, a, 1), 0);
    EXPECT_EQ(pappac(other, a, 0), 1);
    // An arc across angle zero.
    Rec wrap = arc(0, 0, 1, deg(300), deg(60));
    // This arc starts at a greater angle than it ends, so a plain start <= angle <= end test would
    // refuse angle 0.
    double at0[2] = {1, 0}, at180[2] = {-1, 0};
    EXPECT_EQ(pappac(at0, wrap, 1), 1);
    EXPECT_EQ(pappac(at180, wrap, 1), 0);
    EXPECT_EQ(pappa_elt(at0, 2, 1, seg(0, 0, 2, 0)), 1);
    EXPECT_EQ(pappa_elt(at180, 6, 0, wrap), 1);
}

TEST_F(CalDistances, Offsets)
{
    Rec s = seg(0, 0, 1, 0);
    int t = 2;
    // The first argument is the side, 1 being left of the direction of travel; the next two are
    // the offsets at the start and at the end. Here the start rises by 1 and the end by 2, so the
    // segment tilts.
    EXPECT_EQ(dec_elt(1, 1, 2, &t, s), 1);
    EXPECT_PT2(s.v, 0, 1, 1e-15);
    EXPECT_PT2(s.v + 3, 1, 2, 1e-15);
    EXPECT_EQ(t, 2);

    Rec a = arc(0, 0, 5, deg(10), deg(80));
    t = 3;
    EXPECT_EQ(dec_elt(1, 1, 1, &t, a), 1);
    EXPECT_NEAR(radius(a), 4.0, 1e-12);
    EXPECT_NEAR(std::hypot(a[3], a[4]), 4.0, 1e-12);
    EXPECT_EQ(t, 3);
    t = 3;
    Rec b = arc(0, 0, 5, deg(10), deg(80));
    // Unequal offsets leave the start at radius 5 - 1 = 4 and the end at 5 - 2 = 3. That is no
    // circular arc any more, so the type changes from 3 to 4, which is why t is passed by address
    // and set again before the next call.
    EXPECT_EQ(dec_elt(1, 1, 2, &t, b), 1);
    EXPECT_EQ(t, 4);
    EXPECT_NEAR(std::hypot(b[3], b[4]), 3.0, 1e-12);
    t = 3;
    Rec c = arc(0, 0, 5, deg(10), deg(80));
    // Left of a counter-clockwise arc is towards its centre, so side 1 shrank the radius to 4 and
    // side -1 widens it to 5 + 1.
    EXPECT_EQ(dec_elt(-1, 1, 1, &t, c), 1);
    EXPECT_NEAR(radius(c), 6.0, 1e-12);
}

TEST_F(CalDistances, OffsetOfANullElementWritesNoNaN)
{
    Rec s = seg(3, 4, 3, 4, 1, 1);
    int t = 2;
    // A null segment has no direction to shift across, and dividing by its length would give NaN,
    // so 0 is returned and the record must stay as it was.
    EXPECT_EQ(dec_elt(1, 1, 1, &t, s), 0);
    EXPECT_PT3(s.v, 3, 4, 1, 0);
    EXPECT_PT3(s.v + 3, 3, 4, 1, 0);
    Rec a = arc(2, 2, 0, 0, 1);  // both ends on the centre
    t = 3;
    EXPECT_EQ(dec_elt(1, 1, 1, &t, a), 0);
    for (double v : a.v)
        EXPECT_FALSE(std::isnan(v));
    EXPECT_EQ(t, 3);
}

}  // namespace
