// Clipping of segments, lines, arcs and circles by a frame; rectangles and oblongs.
#include "ba_cal_test.h"
#include "ba_calint.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace caltest;

namespace {

using CalClip = Cal;

const double kFrame[4] = {0, 0, 2, 2};

TEST_F(CalClip, RegionCodes)
{
    double f[4] = {0, 0, 10, 10};
    EXPECT_EQ(code_point2(f, 0, 5), 0);  // an edge counts as inside
    // Each side has its own bit and a corner region adds two of them: 8 + 1 for left and above, 4
    // + 2 for right and below.
    EXPECT_EQ(code_point2(f, -1, 11), 9);
    EXPECT_EQ(code_point2(f, 11, -1), 6);
}

TEST_F(CalClip, SegmentsAndLines)
{
    struct Case {
        const char* what;
        int type;
        Rec in;
        int visible;
        double x0, y0, x1, y1;
    } cases[] = {
        {"across, in its own direction", 2, seg(-1, 1, 3, 1), 1, 0, 1, 2, 1},
        {"reversed", 2, seg(3, 1, -1, 1), 1, 2, 1, 0, 1},
        {"wholly left", 2, seg(-3, 0, -1, 2), 0, 0, 0, 0, 0},
        {"inside", 2, seg(0.5, 0.5, 1, 1.5), 1, 0.5, 0.5, 1, 1.5},
        {"oblique through a corner region", 2, seg(-1, 0, 1, 3), 1, 0, 1.5, 1.0 / 3, 2},
        {"missing past a corner", 2, seg(-1, 1, 1, 3.5), 0, 0, 0, 0, 0},
        {"diagonal line", 5, seg(0, 0, 1, 1), 1, 0, 0, 2, 2},
        {"horizontal line", 5, seg(0, 1, 1, 1), 1, 0, 1, 2, 1},
        {"segment on the diagonal is not extended", 2, seg(0.5, 0.5, 1, 1), 1, 0.5, 0.5, 1, 1},
        {"null line", 5, seg(1, 1, 1, 1), 0, 0, 0, 0, 0},
    };
    // Type 2 keeps to its two ends, while type 5 is extended through them to the frame. In the
    // case missing past a corner, one end is left and the other above, so they share no outer
    // side; the segment reaches x = 0 at y = 2.25, over the top.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rec d = c.in;
        // Clipping works in x and y only, so these marks in the z places must survive, visible or
        // not.
        d[2] = 7, d[5] = 8;
        EXPECT_EQ(dintcadre(kFrame, c.type, d), c.visible);
        if (c.visible) {
            EXPECT_PT2(d.v, c.x0, c.y0, 1e-12);
            EXPECT_PT2(d.v + 3, c.x1, c.y1, 1e-12);
        }
        EXPECT_EQ(d[2], 7.0);
        EXPECT_EQ(d[5], 8.0);
    }
}

TEST_F(CalClip, FullCircleVisibility)
{
    double f[4] = {0, 0, 10, 10};
    EXPECT_EQ(cintcadre(f, circle(5, 5, 1)), 1);
    EXPECT_EQ(cintcadre(f, circle(20, 5, 1)), 0);
    // It is the outline that counts, not the disc: the farthest corner is about 7.07 from the
    // centre, well short of 100.
    EXPECT_EQ(cintcadre(f, circle(5, 5, 100)), 0);  // the frame inside the circle
    EXPECT_EQ(cintcadre(f, circle(0, 0, 1)), 1);
}

TEST_F(CalClip, ArcPiecesOfTheExamples)
{
    double f[4] = {0, 0, 10, 10};
    TR9 t[5];
    // A return of -1 means wholly inside with nothing to clip, 0 means hidden, and a positive
    // value is the number of pieces written.
    EXPECT_EQ(cintcadrev(f, 6, circle(5, 5, 1), t), -1);
    EXPECT_EQ(cintcadrev(f, 6, circle(0, 0, 1), t), 1);
    EXPECT_PT2(t[0], 1, 0, 1e-12);
    EXPECT_PT2(t[0] + 3, 0, 1, 1e-12);
    EXPECT_PT2(t[0] + 6, 0, 0, 0);

    // From 45 to 30 degrees, wrapping round, against x = 0.99.
    double g[4] = {-2, -2, 0.99, 2};
    Rec a = arc(0, 0, 1, deg(45), deg(30));
    // Pieces are cut at the quarter points as well as at the frame. The side x = 0.99 hides the
    // part from about -8.1 to 8.1 degrees, so the fourth piece stops before it and the fifth runs
    // from 8.1 to 30.
    ASSERT_EQ(cintcadrev(g, 3, a, t), 5);
    auto ang = [](const double* p) { return angle(p[0], p[1]) * 180 / (4 * std::atan(1.0)); };
    EXPECT_NEAR(ang(t[0]), 45, 1e-9);
    EXPECT_NEAR(ang(t[0] + 3), 90, 1e-9);
    EXPECT_NEAR(ang(t[1]), 90, 1e-9);
    EXPECT_NEAR(ang(t[1] + 3), 180, 1e-9);
    EXPECT_NEAR(ang(t[2]), 180, 1e-9);
    EXPECT_NEAR(ang(t[2] + 3), 270, 1e-9);
    EXPECT_NEAR(ang(t[3]), 270, 1e-9);
    EXPECT_NEAR(t[3][3], 0.99, 1e-12);
    EXPECT_LT(t[3][4], 0);
    EXPECT_NEAR(t[4][0], 0.99, 1e-12);
    EXPECT_GT(t[4][1], 0);
    EXPECT_NEAR(ang(t[4] + 3), 30, 1e-9);
}

TEST_F(CalClip, QuarterArcWithEndsOnTheSidesStaysWhole)
{
    double f[4] = {0, 0, 1, 1};
    // One end lies 0.5e-8 outside its side and the other 0.5e-8 inside. Both count as on the side,
    // and the exact comparisons below show that neither is moved onto it.
    double q[9] = {1 + 0.5e-8, 0, 0, 0, 1 - 0.5e-8, 0, 0, 0, 0};
    EXPECT_EQ(test_seg(1, 1.0, f, q), 1);
    EXPECT_EQ(q[0], 1 + 0.5e-8);
    EXPECT_EQ(q[4], 1 - 0.5e-8);
}

// Clipped pieces checked by sampling: every piece lies on the circle and in the frame, and
// together they cover exactly the part of the arc inside the frame.
void check_pieces(const double* f, const Rec& a, bool full, int n, TR9* t)
{
    const double pi = 4 * std::atan(1.0);
    double xc = a[6], yc = a[7], r = radius(a);
    double a0 = full ? 0 : angle(a[0] - xc, a[1] - yc);
    double sweep = full ? 2 * pi : angle(a[3] - xc, a[4] - yc) - a0;
    // An arc from 45 to 30 degrees gives -15, hence 345 after one turn; equal angles give a full
    // turn.
    if (sweep <= 0)
        sweep += 2 * pi;
    std::vector<std::pair<double, double>> spans;  // pieces as angle ranges from a0
    for (int k = 0; k < n; k++) {
        const double* p = t[k];
        EXPECT_PT2(p + 6, xc, yc, 1e-12);
        EXPECT_NEAR(std::hypot(p[0] - xc, p[1] - yc), r, 1e-9);
        EXPECT_NEAR(std::hypot(p[3] - xc, p[4] - yc), r, 1e-9);
        double s = angle(p[0] - xc, p[1] - yc) - a0, e = angle(p[3] - xc, p[4] - yc) - a0;
        // The margin keeps a piece that begins at the arc's own start, with s about -1e-12 by
        // rounding, from being pushed a whole turn on and reported as leaving the arc. The end is
        // then raised past s, so 270 to 0 degrees on a circle becomes 270 to 360.
        while (s < -1e-9)
            s += 2 * pi;
        while (e < s - 1e-9)
            e += 2 * pi;
        EXPECT_LE(e, sweep + 1e-9) << "piece " << k << " leaves the arc";
        for (int i = 0; i <= 20; i++) {
            double u = a0 + s + (e - s) * i / 20;
            double x = xc + r * std::cos(u), y = yc + r * std::sin(u);
            EXPECT_TRUE(x >= f[0] - 1e-7 && x <= f[2] + 1e-7 && y >= f[1] - 1e-7 &&
                        y <= f[3] + 1e-7)
                << "piece " << k << " leaves the frame at " << x << ", " << y;
        }
        spans.push_back({s, e});
    }
    // Every sample of the arc inside the frame (with a margin) is covered by a piece, and no
    // sample outside is.
    const int M = 720;
    for (int i = 0; i <= M; i++) {
        double u = sweep * i / M;
        double x = xc + r * std::cos(a0 + u), y = yc + r * std::sin(a0 + u);
        // This is the signed distance to the nearest side, positive inside the frame. Samples
        // within 1e-6 of a side are not judged, because rounding alone decides there.
        double m = std::min({x - f[0], f[2] - x, y - f[1], f[3] - y});
        bool covered = false;
        for (auto& sp : spans)
            if (u >= sp.first - 1e-9 && u <= sp.second + 1e-9)
                covered = true;
        if (m > 1e-6) {
            EXPECT_TRUE(covered) << "sample " << u << " inside but not covered";
        }
        if (m < -1e-6) {
            EXPECT_FALSE(covered) << "sample " << u << " outside but covered";
        }
    }
}

TEST_F(CalClip, RandomArcsAndCirclesBySampling)
{
    // The fixed seed repeats the same trials from run to run. Another compiler or standard library
    // may draw different ones, as neither the distribution's algorithm nor the order in which the
    // arguments call g is fixed by the language.
    std::mt19937 g(77);
    std::uniform_real_distribution<double> pos(-6, 6), rad(0.2, 6), ang(0, 2 * piC);
    double f[4] = {-2, -1.5, 3, 2.5};
    int pieces = 0, inside = 0, hidden = 0;
    for (int trial = 0; trial < 1500; trial++) {
        bool full = trial % 4 == 0;
        Rec a = full ? circle(pos(g), pos(g), rad(g))
                     : arc(pos(g), pos(g), rad(g), ang(g), ang(g));
        TR9 t[5];
        int n = cintcadrev(f, full ? 6 : 3, a, t);
        SCOPED_TRACE(::testing::Message() << "trial " << trial);
        ASSERT_GE(n, -1);
        ASSERT_LE(n, full ? 4 : 5);
        // No pieces are read from t in this case; an arc is instead checked as a single piece made
        // of its own record.
        if (n == -1) {
            inside++;
            TR9 whole;
            for (int i = 0; i < 9; i++)
                whole[i] = a[i];
            if (full)
                continue;  // the circle lies inside: nothing to clip
            check_pieces(f, a, false, 1, &whole);
            continue;
        }
        if (n == 0)
            hidden++;
        pieces += n;
        check_pieces(f, a, full, n, t);
        if (HasFailure())
            return;
    }
    // These counts show that the draws reached each outcome; without them the test could pass
    // while hardly clipping anything.
    EXPECT_GT(pieces, 500);
    EXPECT_GT(inside, 10);
    EXPECT_GT(hidden, 100);
}

TEST_F(CalClip, RectanglesAndOblongs)
{
    struct Case {
        const char* what;
        int type;
        double val;
        Rec in;
        int code;
        double sx, sy, ex, ey, cx, cy;
    } cases[] = {
        {"rectangle", 9, 0, seg(0, 0, 2, 1), 0, 0, 0, 2, 1, 2, 0},
        {"corners given the other way", 9, 0, seg(2, 1, 0, 0), 0, 2, 1, 0, 0, 0, 1},
        {"other diagonal", 9, 0, seg(0, 1, 2, 0), 0, 0, 1, 2, 0, 0, 0},
        {"turned rectangle", 9, deg(90), seg(0, 0, -1, 2), 0, 0, 0, -1, 2, 0, 2},
        {"oblong", 19, 1, seg(0, 0, 4, 0), 0, 0, -1, 4, 1, 4, -1},
        {"flat rectangle", 9, 0, seg(0, 0, 2, 0.5 * kTol), 100, 0, 0, 2, 0.5 * kTol, 0, 0},
        {"oblong without an axis", 19, 1, seg(1, 1, 1, 1), 100, 1, 1, 1, 1, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rec e = c.in;
        // val is the angle of the sides for type 9 and the half width for type 19: an axis from
        // (0, 0) to (4, 0) with 1 gives the corners (0, -1), (4, -1) and (4, 1). Code 100 refuses
        // a flat shape and leaves both given points as they were.
        EXPECT_EQ(rect_oblo(c.type, c.val, e), c.code);
        EXPECT_PT2(e.v, c.sx, c.sy, 1e-12);
        EXPECT_PT2(e.v + 3, c.ex, c.ey, 1e-12);
        if (c.code == 0) {
            EXPECT_PT2(e.v + 6, c.cx, c.cy, 1e-12);
            // S, the third corner and E turn counter-clockwise.
            double cross = (e[6] - e[0]) * (e[4] - e[7]) - (e[7] - e[1]) * (e[3] - e[6]);
            EXPECT_GT(cross, 0);
        }
    }
}

}  // namespace
