// Intersections of work elements against an independent computation (segment parameters and
// the quadratic of the line on the circle), and the cases of shared ends and overlaps.
#include <gtest/gtest.h>

#include "po_con.h"

#include <cmath>
#include <array>
#include <random>
#include <vector>

namespace {

constexpr double pi = 3.141592653589793;

struct Elt {
    // 1 is a point, 2 a segment, 3 an arc. The kind decides how g is read.
    int kind;
    // A segment holds x1, y1, its direction angle, x2, y2; an arc holds its centre, radius, start
    // angle and end angle. An end angle below the start angle means clockwise.
    double g[5];
};

Elt seg(double x1, double y1, double x2, double y2) { return {2, {x1, y1, angle_p(x2 - x1, y2 - y1), x2, y2}}; }
Elt arc(double cx, double cy, double r, double a1, double a2) { return {3, {cx, cy, r, a1, a2}}; }

// On the arc's sweep, by its angle measured from the start in the arc's sense.
bool dans_arc(const Elt& a, double x, double y, double tol)
{
    const double sweep = a.g[4] - a.g[3];
    double t = std::atan2(y - a.g[1], x - a.g[0]) - a.g[3];
    // Measures the angle along the travel, so both senses can share the test against the positive
    // length below.
    if (sweep < 0)
        t = -t;
    // fmod keeps the sign of its argument, so one turn is added and the remainder taken again to
    // land between 0 and 2pi. An angle of -pi/2 becomes 3pi/2.
    t = std::fmod(std::fmod(t, 2 * pi) + 2 * pi, 2 * pi);
    const double lim = std::fabs(sweep);
    // tol is a length, and dividing by the radius makes it an angle. The second condition accepts
    // a point just before the start, whose angle has wrapped to almost 2pi.
    return t <= lim + tol / a.g[2] || t >= 2 * pi - tol / a.g[2];
}

// The crossings by another road: a segment as P + s(Q - P), s in [0, 1].
std::vector<std::array<double, 2>> reference(const Elt& a, const Elt& b)
{
    std::vector<std::array<double, 2>> out;
    if (a.kind == 2 && b.kind == 2) {
        const double rx = a.g[3] - a.g[0], ry = a.g[4] - a.g[1], sx = b.g[3] - b.g[0], sy = b.g[4] - b.g[1];
        const double den = rx * sy - ry * sx;
        // Parallel segments give no crossing here, even when they overlap. Those cases have
        // expected values of their own in SharedEndsOverlapsAndTangents.
        if (std::fabs(den) < 1e-12)
            return out;
        // t is the place on a and u the place on b. Both must lie in 0 to 1, otherwise just the
        // carrying lines cross.
        const double t = ((b.g[0] - a.g[0]) * sy - (b.g[1] - a.g[1]) * sx) / den;
        const double u = ((b.g[0] - a.g[0]) * ry - (b.g[1] - a.g[1]) * rx) / den;
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1)
            out.push_back({a.g[0] + t * rx, a.g[1] + t * ry});
        return out;
    }
    // Puts the segment in s and the arc in c whichever came first. With two arcs s is an arc as
    // well, and the code goes on to the circles below.
    const Elt& s = a.kind == 2 ? a : b;
    const Elt& c = a.kind == 2 ? b : a;
    if (s.kind == 2) {
        const double dx = s.g[3] - s.g[0], dy = s.g[4] - s.g[1];
        const double fx = s.g[0] - c.g[0], fy = s.g[1] - c.g[1];
        // Putting P + t(Q - P) into the circle's equation gives At² + Bt + C = 0. A negative
        // discriminant means that the line misses the circle.
        const double A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - c.g[2] * c.g[2];
        const double disc = B * B - 4 * A * C;
        if (disc < 0)
            return out;
        for (double sg : {1.0, -1.0}) {
            const double t = (-B + sg * std::sqrt(disc)) / (2 * A);
            const double x = s.g[0] + t * dx, y = s.g[1] + t * dy;
            if (t >= 0 && t <= 1 && dans_arc(c, x, y, 1e-9))
                out.push_back({x, y});
        }
        return out;
    }
    // Two circles: the radical line.
    const double dx = b.g[0] - a.g[0], dy = b.g[1] - a.g[1], d = std::hypot(dx, dy);
    const double ra = a.g[2], rb = b.g[2];
    // Circles too far apart, one inside the other, or with a common centre. The last test also
    // keeps d out of the divisions below.
    if (d > ra + rb || d < std::fabs(ra - rb) || d == 0)
        return out;
    // l is the distance from the first centre to the common chord, h half the chord. Radii 5 and 5
    // with d = 6 give l = 3 and h = 4. fmax keeps rounding from putting a negative number under
    // the root when the circles just touch.
    const double l = (ra * ra - rb * rb + d * d) / (2 * d), h = std::sqrt(std::fmax(0.0, ra * ra - l * l));
    for (double sg : {1.0, -1.0}) {
        const double x = a.g[0] + (l * dx - sg * h * dy) / d, y = a.g[1] + (l * dy + sg * h * dx) / d;
        if (dans_arc(a, x, y, 1e-9) && dans_arc(b, x, y, 1e-9))
            out.push_back({x, y});
    }
    return out;
}

TEST(ContourIntersections, RandomPairsAgreeWithTheReference)
{
    // The tolerance is a global of the contour code, so each test that depends on it sets its own
    // value first.
    toler_po = 1e-7;
    std::mt19937 g(3);
    std::uniform_real_distribution<double> u(-10, 10), r(1, 6), a(0, 2 * pi), w(-1.9 * pi, 1.9 * pi);
    int compared = 0, crossings = 0;
    for (int k = 0; k < 3000; k++) {
        auto alea = [&](int kind) {
            if (kind == 2)
                return seg(u(g), u(g), u(g), u(g));
            const double a1 = a(g);
            return arc(u(g), u(g), r(g), a1, a1 + w(g));
        };
        // Four successive k run through segment-segment, arc-segment, segment-arc and arc-arc, so
        // both argument orders are tried.
        const Elt e1 = alea(2 + k % 2), e2 = alea(2 + (k / 2) % 2);
        std::vector<std::array<double, 2>> ref = reference(e1, e2);
        Elt c1 = e1, c2 = e2;
        double p1[3], p2[3];
        int n = -1;
        intersecp(c1.kind, c1.g, c2.kind, c2.g, p1, p2, &n);
        // The inputs are never changed.
        for (int i = 0; i < 5; i++)
            ASSERT_EQ(c1.g[i], e1.g[i]);
        // Skip near-grazing cases, where one tolerance decides.
        bool grazing = false;
        for (const auto& q : ref)
            for (const Elt* e : {&e1, &e2}) {
                double pq[2] = {q[0], q[1]}, ends[2][2];
                double h[5] = {e->g[0], e->g[1], e->g[2], e->g[3], e->g[4]};
                rech_ext_p(1, e->kind, h, ends[0]);
                rech_ext_p(2, e->kind, h, ends[1]);
                for (auto& en : ends)
                    grazing |= std::hypot(en[0] - pq[0], en[1] - pq[1]) < 1e-5;
            }
        if (ref.size() == 2 && std::hypot(ref[0][0] - ref[1][0], ref[0][1] - ref[1][1]) < 1e-4)
            grazing = true;
        if (grazing)
            continue;
        ++compared;
        crossings += int(ref.size());
        ASSERT_EQ(n, int(ref.size())) << k;
        for (const auto& q : ref) {
            // The order of the reference points is not that of intersecp, so the nearer of the two
            // is taken. 1e300 keeps p2 out when one point was found.
            const double dist = std::fmin(std::hypot(p1[0] - q[0], p1[1] - q[1]),
                                          n == 2 ? std::hypot(p2[0] - q[0], p2[1] - q[1]) : 1e300);
            EXPECT_LT(dist, 1e-8) << k;
        }
        // Two points come in the order of element 2.
        if (n == 2 && e2.kind == 2) {
            const double s1 = std::hypot(p1[0] - e2.g[0], p1[1] - e2.g[1]);
            const double s2 = std::hypot(p2[0] - e2.g[0], p2[1] - e2.g[1]);
            EXPECT_LE(s1, s2) << k;
        }
    }
    // Guards against the skipping above growing until little is compared, or the random pairs
    // hardly meeting.
    EXPECT_GT(compared, 2500);
    EXPECT_GT(crossings, 400);
}

TEST(ContourIntersections, SharedEndsOverlapsAndTangents)
{
    toler_po = 1e-6;
    // Points beyond count are fillers and are not compared. The overlap covers x from 2 to 4, and
    // the second segment runs from 5 down to 2, so 4 comes first. A tangent counts as two equal
    // points.
    struct Cas {
        const char* what;
        Elt a, b;
        int count;
        double p1[2], p2[2];
    } cas[] = {
        {"parallel, one shared end", seg(0, 0, 1, 0), seg(1, 0, 3, 0), 1, {1, 0}, {0, 0}},
        {"collinear overlap, ordered along the second", seg(0, 0, 4, 0), seg(5, 0, 2, 0), 2, {4, 0}, {2, 0}},
        {"tangent segment", seg(-2, 1, 2, 1), arc(0, 0, 1, 0, pi), 2, {0, 1}, {0, 1}},
        {"same circle, touching ends", arc(0, 0, 2, 0, pi / 2), arc(0, 0, 2, pi / 2, pi), 1, {0, 2}, {0, 0}},
        {"boxes apart", seg(0, 0, 1, 0), seg(0, 5, 1, 5), 0, {0, 0}, {0, 0}},
        {"point element", Elt{1, {0, 0, 0, 0, 0}}, seg(-1, 0, 1, 0), 0, {0, 0}, {0, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.what);
        Elt a = c.a, b = c.b;
        double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
        int n = -1;
        intersecp(a.kind, a.g, b.kind, b.g, p1, p2, &n);
        ASSERT_EQ(n, c.count);
        if (n >= 1) {
            EXPECT_NEAR(p1[0], c.p1[0], 1e-9);
            EXPECT_NEAR(p1[1], c.p1[1], 1e-9);
        }
        if (n == 2) {
            EXPECT_NEAR(p2[0], c.p2[0], 1e-9);
            EXPECT_NEAR(p2[1], c.p2[1], 1e-9);
        }
    }
}

TEST(ContourIntersections, TrimmingKeepsThePartAskedFor)
{
    toler_po = 1e-6;
    Elt s = seg(0, 0, 4, 0);
    double pt[3] = {1, 0, 0};
    // The last argument picks the part kept: 1 from the start to the point, 2 from the point to
    // the end. The cut at x = 1 therefore moves the end of this segment.
    limelt_p(&s.kind, s.g, pt, 1);
    EXPECT_EQ(s.kind, 2);
    EXPECT_EQ(s.g[3], 1.0);
    Elt c = arc(0, 0, 1, 0, pi);
    double haut[3] = {0, 1, 0};
    limelt_p(&c.kind, c.g, haut, 2);
    EXPECT_NEAR(c.g[3], pi / 2, 1e-15);
    EXPECT_NEAR(c.g[4], pi, 1e-15);
    Elt cw = arc(0, 0, 1, pi, 0);  // clockwise over the top
    limelt_p(&cw.kind, cw.g, haut, 1);
    EXPECT_NEAR(cw.g[3], pi, 1e-15);
    EXPECT_NEAR(cw.g[4], pi / 2, 1e-15);
    // Cut at its kept end: a point there.
    Elt z = seg(0, 0, 4, 0);
    double debut[3] = {0, 0, 0};
    // Nothing is left between the start and itself, so the kind changes from 2 to 1. That is why
    // the kind is passed by address.
    limelt_p(&z.kind, z.g, debut, 1);
    EXPECT_EQ(z.kind, 1);
    EXPECT_EQ(z.g[0], 0.0);
    double m[2];
    Elt q = arc(1, 1, 2, 0, pi);
    // Half of the sweep 0 to pi is pi/2, and from centre (1, 1) with radius 2 that is the point
    // (1, 3).
    milieu_elt(q.kind, q.g, m);
    EXPECT_NEAR(m[0], 1, 1e-15);
    EXPECT_NEAR(m[1], 3, 1e-15);
}

TEST(ContourIntersections, CornersJoinedByAnArcOnlyWhenTurningToTheOffsetSide)
{
    toler_po = 1e-6;
    struct Cas {
        // 1 is the left of the travel and -1 the right; t1 and t2 are the directions before and
        // after the corner. Deviations of 1e-9 lie within the tolerance of 1e-6 and count as
        // straight on or as turning back.
        int side;
        double t1[2], t2[2];
        int arc;
    } cas[] = {
        {1, {1, 0}, {0, 1}, 1},    // left turn, offset to the left
        {-1, {1, 0}, {0, 1}, 0},   // left turn, offset to the right
        {1, {1, 0}, {0, -1}, 0},   // right turn, offset to the left
        {-1, {1, 0}, {0, -1}, 1},  // right turn, offset to the right
        {1, {1, 0}, {1, 1e-9}, 0},   // straight on, either side
        {-1, {1, 0}, {1, -1e-9}, 0},
        {1, {1, 0}, {-1, 1e-9}, 1},  // turning back, either side
        {-1, {1, 0}, {-1, 0}, 1},
    };
    for (const Cas& c : cas) {
        double a[2] = {c.t1[0], c.t1[1]}, b[2] = {c.t2[0], c.t2[1]};
        EXPECT_EQ(raccordement_p(c.side, a, b), c.arc) << c.side << " " << c.t2[0] << " " << c.t2[1];
    }
}

}  // namespace
