// Points on elements on the real element database: option words, characteristic points, points
// at a fraction against arc length (also on arcs in space through three points), designated
// points and their refusals with the caller's data untouched, and point references.
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_test.h"

#include <random>

namespace {

using getest::L3;
using getest::lp;

// Adds nothing to getest::Base; it only gives these tests their own suite name.
class Points : public getest::Base {};

TEST_F(Points, OptionWords)
{
    // The call returns 1 in each row, even when the bit is 31 or -1, so the return value does not
    // tell whether the word changed. Clearing bit 3 of 15 gives 7; setting bit 31 of 5 leaves 5.
    struct Case {
        int bit, on, word, after;
    } cases[] = {{2, 1, 4, 4},   {2, 1, 0, 4},  {2, 0, 0, 0},   {2, 0, 4, 0},  {0, 1, 6, 7},
                 {30, 1, 0, 1 << 30}, {3, 0, 15, 7}, {31, 1, 5, 5}, {-1, 1, 5, 5}, {-1, 0, 5, 5}};
    for (const auto& c : cases) {
        int w = c.word;
        EXPECT_EQ(encode_modalt(c.bit, c.on, &w), 1);
        EXPECT_EQ(w, c.after) << c.bit << " " << c.on << " " << c.word;
    }
    // Every other bit is left as it was, whatever the word holds.
    std::mt19937 rng(11);
    for (int i = 0; i < 2000; i++) {
        // The mask keeps the word non-negative and the bit stays within 0 to 30, so the shifts
        // below are well defined on a 32-bit int.
        const int word = int(rng() & 0x7fffffff), bit = int(rng() % 31), on = int(rng() % 2);
        int w = word;
        encode_modalt(bit, on, &w);
        EXPECT_EQ(w & ~(1 << bit), word & ~(1 << bit));
        EXPECT_EQ(decode_modalt(bit, w), on);
        for (int b = 0; b < 31; b++) {
            if (b != bit) {
                EXPECT_EQ(decode_modalt(b, w), (word >> b) & 1);
            }
        }
    }
    // Every bit of -1 is set, so an answer of 0 can come only from the bit number being outside 0
    // to 30, not from the word.
    EXPECT_EQ(decode_modalt(31, -1), 0);
    EXPECT_EQ(decode_modalt(-3, -1), 0);
}

TEST_F(Points, CharacteristicPoints)
{
    const int point = element(1, {1, 2, 3});
    const int seg = element(2, {0, 0, 0, 2, 4, 6});
    const int arc = element(3, {5, 0, 1, 0, 5, 2, 0, 0, 1.5});
    // The 5 and the three 9s must not reappear in the result. With centre (0, 0) and start (1, 0),
    // a quarter turn clockwise gives (0, -1), and both points take the centre's height, 2.
    const int cercle = element(6, {1, 0, 5, 9, 9, 9, 0, 0, 2});
    // The count is the number returned, not the number of values written: a point element answers
    // 1 but its coordinates are expected twice, hence six values in its row.
    struct Case {
        int elt, count;
        std::vector<double> pts;
    } cases[] = {
        {point, 1, {1, 2, 3, 1, 2, 3}},
        {seg, 2, {0, 0, 0, 2, 4, 6}},
        {arc, 3, {5, 0, 1, 0, 5, 2, 0, 0, 1.5}},
        // The circle's second point: its start a quarter turn clockwise, at the centre's height.
        {cercle, 3, {1, 0, 2, 0, -1, 2, 0, 0, 2}},
    };
    for (const auto& c : cases) {
        double v[9];
        // A value no row expects, so a coordinate that carac_1elt fails to write shows up as a
        // mismatch.
        for (double& x : v)
            x = -77;
        ASSERT_EQ(carac_1elt(0, 0, c.elt, 0, v), c.count) << c.elt;
        for (size_t i = 0; i < c.pts.size(); i++)
            EXPECT_NEAR(v[i], c.pts[i], 1e-12) << c.elt << " " << i;
    }
}

// The centre of three random points in space by the closed form, against the circle in space
// through them: equidistant centre, end equal to start for the full circle (66).
TEST_F(Points, CircleInSpaceThroughThreePoints)
{
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> u(-50, 50);
    // Created without coordinates and refilled by coords on each pass, so one element serves all
    // 300 draws.
    const int c = element(66, {});
    for (int i = 0; i < 300; i++) {
        std::vector<double> p(9);
        for (double& x : p)
            x = u(rng);
        coords(c, p);
        const L3 A = lp(&p[0]), B = lp(&p[3]), T = lp(&p[6]);
        const L3 a = {B[0] - A[0], B[1] - A[1], B[2] - A[2]}, b = {T[0] - A[0], T[1] - A[1], T[2] - A[2]};
        // w = a x b is normal to the plane of the three points, and its squared length ww is the
        // divisor below; it vanishes when they are aligned. Example: A = (0,0,0), B = (2,0,0), T =
        // (0,2,0) give w = (0,0,4), ww = 16, b x w = (8,0,0), w x a = (0,8,0), and the centre
        // (32/32, 32/32, 0) = (1,1,0).
        const L3 w = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        const long double ww = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
        const long double aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2], bb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
        // centre = A + (|a|^2 (b x w) + |b|^2 (w x a)) / (2 |w|^2)
        const L3 bw = {b[1] * w[2] - b[2] * w[1], b[2] * w[0] - b[0] * w[2], b[0] * w[1] - b[1] * w[0]};
        const L3 wa = {w[1] * a[2] - w[2] * a[1], w[2] * a[0] - w[0] * a[2], w[0] * a[1] - w[1] * a[0]};
        L3 C;
        for (int k = 0; k < 3; k++)
            C[k] = A[k] + (aa * bw[k] + bb * wa[k]) / (2 * ww);
        double v[9];
        ASSERT_EQ(carac_1elt(-1, 0, c, 0, v), 3) << i;
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(v[k], p[k], 1e-9);
            EXPECT_NEAR(v[3 + k], p[k], 1e-9) << "a full circle ends at its start";
            // The tolerance grows with the coordinate because nearly aligned points send the
            // centre far away, where an absolute 1e-6 would be too strict.
            EXPECT_NEAR(v[6 + k], double(C[k]), 1e-6 * (1 + std::fabs(double(C[k])))) << i;
        }
    }
    // Aligned points: no circle, the caller's array untouched.
    coords(c, {0, 0, 0, 1, 1, 1, 2, 2, 2});
    double v[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(carac_1elt(-1, 0, c, 0, v), 0);
    for (double x : v)
        EXPECT_EQ(x, 7);
}

// Refusals give 0 and leave the caller's array and the element as they were.
TEST_F(Points, CharacteristicPointsRefused)
{
    // The coordinates are those of a valid segment, so the refusal in mode 0 can come only from
    // the deletion. The last check of this test reads the same element in mode -1.
    const int efface = element(2, {0, 0, 0, 1, 1, 1});
    ASSERT_EQ(sup_bdd_elt(efface), 1);
    const int texte = element(26, {0, 0, 0});
    const int sans_plan = element(2, {0, 0, 0, 1, 0, 0}, -1);
    struct Case {
        int mode, plan, elt;
    } cases[] = {{0, 0, efface}, {1, 0, 1000}, {0, 0, texte}, {0, 0, 1000}, {0, 0, -5}, {0, 0, sans_plan},
                };
    for (const auto& c : cases) {
        // Also called for 1000 and -5, so the stored helper has to accept numbers for which this
        // test created no element.
        const auto avant = stored(c.elt);
        double v[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
        EXPECT_EQ(carac_1elt(c.mode, c.plan, c.elt, 0, v), 0) << c.mode << " " << c.plan << " " << c.elt;
        for (double x : v)
            EXPECT_EQ(x, 7);
        EXPECT_EQ(stored(c.elt), avant);
    }
    // Without the validity test a deleted element is read.
    double v[9];
    EXPECT_EQ(carac_1elt(-1, 0, efface, 0, v), 2);
}

TEST_F(Points, PointAtFractionOnSegmentsAndArcs)
{
    std::mt19937 rng(31);
    // The fractions stay away from 0 and 1, which are refused further down. The sweeps stay away
    // from zero and from a full turn, where an angle measured from the start could wrap to the
    // wrong side.
    std::uniform_real_distribution<double> u(-100, 100), f(0.001, 0.999), sw(0.05, 2 * M_PI - 0.05), ray(0.5, 80);
    const int seg = element(2, {});
    const int arc = element(3, {});
    for (int i = 0; i < 500; i++) {
        std::vector<double> s = {u(rng), u(rng), u(rng), u(rng), u(rng), u(rng)};
        coords(seg, s);
        const double c = f(rng);
        double q[3];
        ASSERT_EQ(point_coef_1elt(0, 0, seg, 0, c, q), 1);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(q[k], double((1 - (long double)c) * s[k] + (long double)c * s[3 + k]), 1e-9);
        // The arc: the point whose arc length from the start is the fraction of the whole.
        const long double cx = u(rng), cy = u(rng), r = ray(rng), a0 = sw(rng), w = sw(rng);
        const double z0 = u(rng), z1 = u(rng);
        coords(arc, {double(cx + r * std::cos(a0)), double(cy + r * std::sin(a0)), z0, double(cx + r * std::cos(a0 + w)),
                     double(cy + r * std::sin(a0 + w)), z1, double(cx), double(cy), 0});
        ASSERT_EQ(point_coef_1elt(0, 0, arc, 0, c, q), 1);
        EXPECT_NEAR(std::hypot(q[0] - double(cx), q[1] - double(cy)), double(r), 1e-8);
        // atan2 gives an angle between -pi and pi and a0 can be almost 2 pi, so the difference can
        // fall below -2 pi and need two added turns. Example: -3 - 5 = -8, then -1.72, then 4.57.
        // A single conditional addition would not be enough.
        long double t = std::atan2((long double)q[1] - cy, (long double)q[0] - cx) - a0;
        while (t < 0)
            t += 2 * M_PIl;
        // Comparing lengths rather than angles keeps the tolerance a distance whatever the radius.
        // With r = 10, w = 2 and c = 0.25 the point must lie 5 along the arc.
        EXPECT_NEAR(double(r * t), double(c * r * w), 1e-7) << i;
        // Height runs linearly from the start's to the end's along the arc; the centre's own
        // height, 0 here, plays no part.
        EXPECT_NEAR(q[2], z0 + c * (z1 - z0), 1e-9);
    }
    double m[3];
    const int s2 = element(2, {0, 0, 0, 2, 4, 6});
    ASSERT_EQ(milieu_1elt(0, 0, s2, 0, m), 1);
    EXPECT_NEAR(m[0], 1, 1e-12);
    EXPECT_NEAR(m[1], 2, 1e-12);
    EXPECT_NEAR(m[2], 3, 1e-12);
    // The extremities themselves are not served; other types neither.
    const int cercle = element(6, {5, 0, 0, 5, 0, 0, 0, 0, 0});
    const int ligne = element(5, {0, 0, 0, 1, 0, 0});
    // The rows at 1e-9 from either end show that the ends are excluded with a tolerance, not by
    // exact comparison. The circle and the type 5 element get 0.5, a fraction that a segment
    // accepts, so their type is what refuses them.
    struct Refus {
        int elt;
        double coef;
    } refus[] = {{s2, 0}, {s2, 1}, {s2, 1e-9}, {s2, 1 - 1e-9}, {s2, -0.5}, {cercle, 0.5}, {ligne, 0.5}, {1000, 0.5}};
    for (const auto& r : refus) {
        double q[3] = {7, 7, 7};
        EXPECT_EQ(point_coef_1elt(0, 0, r.elt, 0, r.coef, q), 0) << r.elt << " " << r.coef;
        EXPECT_EQ(q[0], 7);
        EXPECT_EQ(q[1], 7);
        EXPECT_EQ(q[2], 7);
    }
}

// An arc in space through three points gives the point of the arc from its start through its
// third point to its end at the fraction of its length, or fails (aligned points); never
// success with the caller's array untouched.
TEST_F(Points, PointAtFractionOnArcInSpace)
{
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> u(-50, 50), f(0.01, 0.99);
    const int a = element(63, {});
    int essais = 0;
    for (int i = 0; i < 400; i++) {
        std::vector<double> p(9);
        for (double& x : p)
            x = u(rng);
        coords(a, p);
        double v[9];
        // Nearly aligned draws may have no usable circle and are skipped; the count checked after
        // the loop keeps these skips from emptying the test.
        if (carac_1elt(-1, 0, a, 0, v) != 3)
            continue;
        essais++;
        // The stored order is start, end, then the point passed through, so T is the third triple
        // although it lies between the other two on the arc. The centre is taken from carac_1elt.
        const L3 S = lp(&p[0]), E = lp(&p[3]), T = lp(&p[6]), C = lp(&v[6]);
        const long double r = getest::dist(S, C);
        // Normal of the travel S -> T -> E.
        const L3 st = {T[0] - S[0], T[1] - S[1], T[2] - S[2]}, te = {E[0] - T[0], E[1] - T[1], E[2] - T[2]};
        // The order of this product fixes the direction of travel: seen from the tip of n, S to T
        // to E runs anticlockwise. With S = (1,0,0), T = (0,1,0), E = (-1,0,0) it gives (0,0,2),
        // so T is at pi/2 and E at pi. Reversing it would measure the complementary arc.
        L3 n = {st[1] * te[2] - st[2] * te[1], st[2] * te[0] - st[0] * te[2], st[0] * te[1] - st[1] * te[0]};
        const long double nn = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (auto& x : n)
            x /= nn;
        // Angle from S to X about n, brought into 0 to 2 pi. n must already have unit length: the
        // two arguments of atan2 are then the sine and cosine multiplied by the same factor, which
        // cancels.
        auto ang = [&](const L3& X) {
            const L3 a1 = {S[0] - C[0], S[1] - C[1], S[2] - C[2]}, b1 = {X[0] - C[0], X[1] - C[1], X[2] - C[2]};
            const L3 c1 = {a1[1] * b1[2] - a1[2] * b1[1], a1[2] * b1[0] - a1[0] * b1[2], a1[0] * b1[1] - a1[1] * b1[0]};
            long double t = std::atan2(c1[0] * n[0] + c1[1] * n[1] + c1[2] * n[2],
                                       a1[0] * b1[0] + a1[1] * b1[1] + a1[2] * b1[2]);
            return t < 0 ? t + 2 * M_PIl : t;
        };
        const double c = f(rng);
        double q[3] = {7, 7, 7};
        ASSERT_EQ(point_coef_1elt(0, 0, a, 0, c, q), 1) << i;
        const L3 Q = lp(q);
        // The distance to the centre and the zero offset along n put Q on the circle; the angle
        // that follows then settles which point of the circle it is.
        EXPECT_NEAR(double(getest::dist(Q, C)), double(r), 1e-7 * (1 + double(r))) << i;
        EXPECT_NEAR(double((Q[0] - C[0]) * n[0] + (Q[1] - C[1]) * n[1] + (Q[2] - C[2]) * n[2]), 0, 1e-7) << i;
        EXPECT_NEAR(double(ang(Q)), double(c * ang(E)), 1e-7) << i;
        // Does not depend on the answer q: it confirms that n was oriented so that T comes before
        // E, without which the angle check above would mean nothing.
        EXPECT_LT(ang(T), ang(E)) << "the arc passes its third point";
    }
    EXPECT_GT(essais, 350);
    coords(a, {0, 0, 0, 2, 2, 0, 1, 1, 0});
    double q[3] = {7, 7, 7};
    EXPECT_EQ(point_coef_1elt(0, 0, a, 0, 0.5, q), 0);
    EXPECT_EQ(q[0], 7);
    EXPECT_EQ(q[1], 7);
    EXPECT_EQ(q[2], 7);
}

TEST_F(Points, DesignatedPoints)
{
    const int point = element(1, {1, 2, 3});
    // Types 1011 and 1013 are expected to give the same points as types 2 and 3 do in
    // CharacteristicPoints.
    const int seg = element(1011, {0, 0, 0, 2, 4, 6});
    const int arc = element(1013, {5, 0, 1, 0, 5, 2, 0, 0, 1.5});
    const int cercle = element(6, {1, 0, 5, 9, 9, 9, 0, 0, 2});
    const int rect = element(9, {0, 0, 0, 4, 2, 0, 4, 0, 0});
    // Nine different values show where each coordinate comes from: modifier 2 gives the third
    // triple and modifier 3 the second. Modifier 4 gives (1, 5, 3), with x and z from the first
    // triple and y from the second.
    const int fen = element(29, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    struct Case {
        // A point element has its modifier rewritten to 1 whatever was passed, 3 or 77. The other
        // elements keep theirs, even the 9 that falls back to the first point of the type 29
        // element.
        int elt, mod, mod_after;
        double x, y, z;
    } cases[] = {
        {point, 3, 1, 1, 2, 3}, {point, 77, 1, 1, 2, 3}, {seg, 1, 1, 0, 0, 0},   {seg, 2, 2, 2, 4, 6},
        {arc, 3, 3, 0, 0, 1.5}, {arc, 2, 2, 0, 5, 2},    {cercle, 2, 2, 0, -1, 2}, {cercle, 3, 3, 0, 0, 2},
        {rect, 3, 3, 4, 0, 0},  {fen, 1, 1, 1, 2, 3},    {fen, 2, 2, 7, 8, 9},   {fen, 3, 3, 4, 5, 6},
        {fen, 4, 4, 1, 5, 3},   {fen, 9, 9, 1, 2, 3},
    };
    for (const auto& c : cases) {
        int m = c.mod;
        double p[3];
        // Here 0 means success and a refusal gives a non-zero number, the opposite of carac_1elt
        // and point_coef_1elt.
        ASSERT_EQ(point_extrem1elt(0, 0, c.elt, &m, p), 0) << c.elt << " " << c.mod;
        EXPECT_EQ(m, c.mod_after);
        EXPECT_NEAR(p[0], c.x, 1e-12) << c.elt << " " << c.mod;
        EXPECT_NEAR(p[1], c.y, 1e-12) << c.elt << " " << c.mod;
        EXPECT_NEAR(p[2], c.z, 1e-12) << c.elt << " " << c.mod;
    }
}

// Each refusal answers its number and changes neither the point, the modifier nor the element.
TEST_F(Points, DesignatedPointsRefused)
{
    const int seg = element(2, {0, 0, 0, 2, 4, 6});
    const int ligne = element(5, {0, 0, 0, 1, 0, 0});
    // These three points are not aligned and do define a circle, so the refusal is due to the type
    // and not to the geometry.
    const int c66 = element(66, {0, 0, 0, 1, 1, 0, 2, 0, 0});
    const int efface = element(2, {0, 0, 0, 1, 1, 1});
    ASSERT_EQ(sup_bdd_elt(efface), 1);
    const int sans_plan = element(2, {0, 0, 0, 1, 0, 0}, -1);
    const int courbe = element(100, {0, 0, 0, 1, 1, 0});
    // 71 answers both a modifier outside the segment's range and a type that is not served, 158 a
    // deleted element or number 1000, and 117 the segment created with -1. The rows about the
    // element use modifier 1, which a segment accepts, so the element itself is the cause.
    struct Case {
        int mode, elt, mod, code;
    } cases[] = {{0, seg, 0, 71},  {0, seg, 4, 71},    {0, seg, -1, 71},      {0, seg, 1000000, 71},
                 {0, ligne, 1, 71}, {0, c66, 1, 71},   {0, efface, 1, 158},   {1, 1000, 1, 158},
                 {0, sans_plan, 1, 117}, {0, courbe, 1, 71}};
    for (const auto& c : cases) {
        const auto avant = stored(c.elt);
        int m = c.mod;
        double p[3] = {7, 7, 7};
        EXPECT_EQ(point_extrem1elt(c.mode, 0, c.elt, &m, p), c.code) << c.elt << " " << c.mod;
        EXPECT_EQ(m, c.mod);
        EXPECT_EQ(p[0], 7);
        EXPECT_EQ(p[1], 7);
        EXPECT_EQ(p[2], 7);
        EXPECT_EQ(stored(c.elt), avant);
    }
}

TEST_F(Points, PointReferences)
{
    const int s1 = element(2, {0, 0, 0, 10, 0, 0});
    const int s2 = element(2, {3, -5, 2, 3, 5, 2});
    const int pt = element(1, {4, 5, 6});
    auto ref = [](int p0, int m0, int p1, int m1, double x, double y, double z) {
        TRIPLET t;
        // Comes before the assignments, which would otherwise be overwritten; it also covers the
        // fields this helper does not set.
        init_triplet(&t);
        t.p0 = p0;
        t.m0 = m0;
        t.p1 = p1;
        t.m1 = m1;
        t.pt[0] = x;
        t.pt[1] = y;
        t.pt[2] = z;
        return t;
    };
    // Coordinates such as 9, 9, 9 differ from the expected point, so copying them in place of
    // reading the element would fail. Polar 10, 90, 5 is radius, degrees and height, giving (0,
    // 10, 5). The segments cross in plan at (3, 0) and the height 2 is the second one's. After a
    // refused modifier the point is still written, unlike with point_extrem1elt.
    struct Case {
        const char* nom;
        TRIPLET t;
        int polar, code;
        double x, y, z;
    } cases[] = {
        {"cartesian", ref(MAXELT_gen, 0, MAXELT_gen, 0, 1, 2, 3), 0, 0, 1, 2, 3},
        {"polar", ref(-1, 0, MAXELT_gen, 0, 10, 90, 5), 1, 0, 0, 10, 5},
        {"first -1, second an element", ref(-1, 0, s1, 0, 1, 2, 3), 0, 0, 1, 2, 3},
        {"first beyond the limit", ref(MAXELT_gen + 5, 0, s1, 0, 1, 2, 3), 0, 0, 1, 2, 3},
        {"negative element", ref(-pt, 0, MAXELT_gen, 0, 9, 9, 9), 0, 0, 4, 5, 6},
        {"end of a segment", ref(s1, 2, MAXELT_gen, 0, 9, 9, 9), 0, 0, 10, 0, 0},
        {"crossing", ref(s1, 1, -s2, 1, 9, 9, 9), 0, 0, 3, 0, 2},
        {"refused modifier: the reference's point", ref(s1, 5, MAXELT_gen, 0, 9, 8, 7), 0, 71, 9, 8, 7},
    };
    for (const auto& c : cases) {
        double p[3] = {-1, -1, -1};
        EXPECT_EQ(point_triplet(0, c.polar, 0, c.t, p), c.code) << c.nom;
        EXPECT_NEAR(p[0], c.x, 1e-12) << c.nom;
        EXPECT_NEAR(p[1], c.y, 1e-12) << c.nom;
        EXPECT_NEAR(p[2], c.z, 1e-12) << c.nom;
    }
    // Passed by value: the rewritten modifier of a point element is not returned.
    TRIPLET t = ref(pt, 3, MAXELT_gen, 0, 0, 0, 0);
    double p[3];
    EXPECT_EQ(point_triplet(0, 0, 0, t, p), 0);
    // 3 is a modifier that DesignatedPoints shows being rewritten to 1 for a point element, so a
    // change leaking back to the caller would be visible here.
    EXPECT_EQ(t.m0, 3);
}

}  // namespace
