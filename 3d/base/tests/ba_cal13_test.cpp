// Distances and intersections of segments in space, segments in space and point tests.
#include "ba_cal_test.h"
#include "ba_calint.h"

#include <cmath>

using namespace caltest;

namespace {

using CalSpaceLines = Cal;

TEST_F(CalSpaceLines, SegmentsInSpaceIntersect)
{
    double p[3];
    // ierr is read as well as written, so it is set to 0 before a call that must do its work.
    int ierr = 0;
    EXPECT_EQ(dintd_3d(line3(0, 0, 0, 2, 0, 0), line3(1, -1, 0, 1, 1, 0), p, &ierr), 1);
    EXPECT_PT3(p, 1, 0, 0, 1e-14);
    ierr = 0;
    EXPECT_EQ(dintd_3d(line3(0, 0, 0, 2, 2, 2), line3(2, 0, 0, 0, 2, 2), p, &ierr), 1);
    EXPECT_PT3(p, 1, 1, 1, 1e-14);
    ierr = 0;
    // At x = 1, y = 0 the second segment is at height 1.25 while the first is at 0. Skew segments
    // are a plain miss and set no code.
    EXPECT_EQ(dintd_3d(line3(0, 0, 0, 2, 0, 0), line3(1, -1, 1, 1, 1, 1.5), p, &ierr), 0);
    EXPECT_EQ(ierr, 0);  // skew
    EXPECT_EQ(dintd_3d(line3(0, 0, 0, 2, 2, 0), line3(1, 0, 0, 3, 2, 0), p, &ierr), 0);
    // Parallel segments set 51, which tells them from a skew miss although both return 0.
    EXPECT_EQ(ierr, 51);
    EXPECT_EQ(dintd_3d(line3(0, 0, 0, 2, 0, 0), line3(1, -1, 0, 1, 1, 0), p, &ierr), 0);
    EXPECT_EQ(ierr, 51);  // a code left there stops the next call at once
    ierr = 0;
    EXPECT_EQ(dintd_3d(line3(0, 0, 0, 2, 0, 0), line3(3, -1, 0, 3, 1, 0), p, &ierr), 0);
    // The crossing (3, 0, 0) is beyond the first segment's end. A miss leaves the origin in p,
    // which could also be a true crossing, so only the return value tells them apart.
    EXPECT_PT3(p, 0, 0, 0, 0);
}

TEST_F(CalSpaceLines, ASegmentStartingOnTheOtherMeetsIt)
{
    // The start of the second lies on the first: the plane is taken through its end.
    double p[3];
    int ierr = 0;
    EXPECT_EQ(dintd_3d(line3(0, 0, 0, 4, 0, 0), line3(1, 0, 0, 1, 2, 3), p, &ierr), 1);
    EXPECT_PT3(p, 1, 0, 0, 1e-14);
    ierr = 0;
    // The same segment reversed: now its end lies on the first, and the result must not change.
    EXPECT_EQ(dintd_3d(line3(0, 0, 0, 4, 0, 0), line3(1, 2, 3, 1, 0, 0), p, &ierr), 1);
    EXPECT_PT3(p, 1, 0, 0, 1e-14);
}

TEST_F(CalSpaceLines, Distances)
{
    double p[3];
    // The two lines are only 0.707 apart; the expected 1 is the gap between the ends (0, 0) and
    // (1, 0).
    EXPECT_NEAR(dist_2dts(line3(0, 0, 0, 2, 2, 0), line3(1, 0, 0, 3, 2, 0), p), 1, 1e-12);
    EXPECT_NEAR(dist_2dts(line3(0, 0, 0, 1, 0, 0), line3(0, 0, 1, 1, 0, 1), p), 1, 1e-4);
    EXPECT_NEAR(dist_2dts(line3(0, 0, 0, 2, 0, 0), line3(1, -1, 0, 1, 1, 0), p), 0, 0);
    EXPECT_PT3(p, 1, 0, 0, 1e-14);
    // The line of the first against a skew segment: the common perpendicular is 3 long.
    EXPECT_NEAR(dist_mini_dts_3d(line3(0, 0, 0, 1, 0, 0), line3(5, -2, 3, 5, 4, 3)), 3,
                2 * kTol);
    // A second segment of no length: the distance of its point.
    EXPECT_NEAR(dist_mini_dts_3d(line3(0, 0, 0, 1, 0, 0), line3(5, 0, 4, 5, 0, 4)), 4, 1e-12);
    // The point is beyond the end at x = 1, but the line is unbounded: the distance is sqrt(9 +
    // 16) = 5. A line3 record serves here just to hold a point in its first three numbers.
    EXPECT_NEAR(dist_dt_pt(line3(0, 0, 0, 1, 0, 0), line3(7, 3, 4, 0, 0, 0).v), 5, 1e-12);
    EXPECT_NEAR(dist_dt_pt(line3(1, 1, 1, 1, 1, 1), line3(1, 1, 3, 0, 0, 0).v), 2, 1e-12);
    // The gap runs from the end (1, 0, 0) of the first to the start (4, 0, 0) of the second.
    EXPECT_NEAR(dist_ext_seg(line3(0, 0, 0, 1, 0, 0), line3(4, 0, 0, 9, 9, 9)), 3, 1e-12);
    // Boxes that share just a corner count as meeting; in the next call a gap of 0.5 in z alone
    // separates them.
    EXPECT_EQ(rec_int_rec(line3(0, 0, 0, 1, 1, 1), line3(1, 1, 1, 2, 2, 2)), 1);
    EXPECT_EQ(rec_int_rec(line3(0, 0, 0, 1, 1, 1), line3(1, 1, 1.5, 2, 2, 2)), 0);
}

TEST_F(CalSpaceLines, SegmentsFromPoints)
{
    double a[3] = {1, 2, 3}, b[3] = {1, 2, 3 + 0.5 * kTol}, c[3] = {4, 6, 3};
    Rec d;
    d[0] = 9;
    // The points differ in z only, by less than the tolerance. The refusal leaves the record as it
    // was, which the 9 shows.
    EXPECT_EQ(dro_pt_pt_3d(a, b, d), 100);
    EXPECT_EQ(d[0], 9.0);
    EXPECT_EQ(dro_pt_pt_3d(a, c, d), 0);
    EXPECT_PT3(d.v + 3, 4, 6, 3, 0);
    EXPECT_EQ(dro_pt_ang_3d(a, piC / 2, d), 0);
    EXPECT_PT3(d.v + 3, 1, 3, 3, 1e-15);
    double p[3] = {2, 3, 7};
    EXPECT_EQ(dro_pt_dr_3d(p, line3(0, 0, 0, 4, 0, 0), 1, d), 0);
    EXPECT_PT3(d.v, 2, 3, 7, 0);
    // The perpendicular stays level: the foot takes the height 7 of the point, not the 0 of the
    // line.
    EXPECT_PT3(d.v + 3, 2, 0, 7, 1e-15);
    EXPECT_EQ(dro_pt_dr_3d(p, line3(0, 0, 0, 4, 0, 0), 0, d), 0);
    EXPECT_PT3(d.v, 2, 0, 7, 1e-15);
    // A null line gives 100 here, where the planar dro_pt_dr gives -30001.
    EXPECT_EQ(dro_pt_dr_3d(p, line3(1, 1, 1, 1, 1, 1), 0, d), 100);
}

TEST_F(CalSpaceLines, DistanceToALineOrSegmentInSpace)
{
    struct Case {
        const char* what;
        double x, y, z;
        // 0 measures to the unbounded line and 1 to the segment between its ends. For (0, 0, 5)
        // that is 5 against sqrt(1 + 25), the distance to the start.
        int limite;
        double d;
    } cases[] = {
        {"above the line", 0, 0, 5, 0, 5},
        {"above, bounded: to the start", 0, 0, 5, 1, std::sqrt(26.0)},
        {"on the line between the ends", 1.5, 0, 0, 1, 0},
        {"on the line beyond the end, unbounded", 4, 0, 0, 0, 0},
        {"on the line beyond the end, bounded", 4, 0, 0, 1, 2},
        {"on the line before the start, bounded", -1, 0, 0, 1, 2},
        {"at an end", 2, 0, 0, 1, 0},
    };
    Rec l = line3(1, 0, 0, 2, 0, 0);
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        double p[3] = {c.x, c.y, c.z};
        EXPECT_NEAR(pdistd_3d(p, l, c.limite), c.d, 1e-12);
        // The point test must agree with the distance: a point is on the element when it is within
        // the tolerance.
        EXPECT_EQ(pappad_3d(p, l, c.limite), c.d <= kTol ? 1 : 0);
    }
    double p[3] = {5, 0, 4};
    EXPECT_NEAR(pdistd_3d(p, line3(5, 0, 1, 5, 0, 1), 1), 3, 1e-12);  // a null segment
}

TEST_F(CalSpaceLines, PointsOnAnArcInSpace)
{
    // A half circle of radius 2 around (1, 1, 3), counter-clockwise from 0 to 180 degrees.
    Rec a = arc(1, 1, 2, 0, piC);
    // These are the heights of start, end and centre; all three are set so that the arc lies level
    // at 3.
    a[2] = a[5] = a[8] = 3;
    struct Case {
        const char* what;
        double angle_deg, z;
        int limite, on;
    } cases[] = {
        {"on the arc, within the first quarter", 45, 3, 1, 1},
        {"on the arc, past the first quarter", 135, 3, 1, 1},
        {"on the circle, off the arc", 270, 3, 1, 0},
        {"on the circle, unbounded", 270, 3, 0, 1},
        {"above the arc: its projection counts", 135, 8, 1, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        double p[3] = {1 + 2 * std::cos(deg(c.angle_deg)), 1 + 2 * std::sin(deg(c.angle_deg)),
                       c.z};
        EXPECT_EQ(pappac_3d(p, a, c.limite), c.on);
        // pappae takes the element type as an argument; with 3 it must agree with pappac_3d in
        // every row, including the point above the arc.
        EXPECT_EQ(pappae(p, a, 3, c.limite), c.on);
    }
    double off[3] = {1, 4, 3};
    // The point is 3 from the centre in a direction the arc covers, so it is 3 - 2 = 1 from the
    // arc.
    EXPECT_NEAR(pdistc_3d(off, a, 1), 1, 1e-12);
    double q[3] = {1, 1, 0};
    // The centre of the arc is not on it, while the same point lies on the diagonal tested next as
    // type 5.
    EXPECT_EQ(pappae(q, a, 4, 0), 0);
    EXPECT_EQ(pappae(q, line3(0, 0, 0, 2, 2, 0), 5, 0), 1);
}

}  // namespace
