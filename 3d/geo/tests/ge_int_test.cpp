// Intersections on the real element database against closed forms in long double: random pairs
// of segments, lines, arcs and circles, the side selector written at creation and the same
// crossing found again after the elements moved; refusals with the whole state kept; circles in
// space; the offset variant.
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_test.h"

#include "bd_gen.h"

#include <filesystem>
#include <random>
#include <string>

namespace {

using getest::L3;

class Intersections : public getest::Base {
protected:
    // The two crossings of the unlimited line s + t d with the circle (C, r), first along the line
    // first; false when they do not cross.
    static bool droite_cercle(const L3& s, const L3& e, const L3& C, long double r, L3* p1, L3* p2)
    {
        const long double dx = e[0] - s[0], dy = e[1] - s[1], fx = s[0] - C[0], fy = s[1] - C[1];
        const long double a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy), c = fx * fx + fy * fy - r * r;
        const long double D = b * b - 4 * a * c;
        if (D < 0)
            return false;
        const long double t1 = (-b - std::sqrt(D)) / (2 * a), t2 = (-b + std::sqrt(D)) / (2 * a);
        *p1 = {s[0] + t1 * dx, s[1] + t1 * dy, 0};
        *p2 = {s[0] + t2 * dx, s[1] + t2 * dy, 0};
        return true;
    }
    static void expect_near(const double* p, const L3& q, double tol, const char* what, int i)
    {
        EXPECT_NEAR(p[0], double(q[0]), tol) << what << " " << i;
        EXPECT_NEAR(p[1], double(q[1]), tol) << what << " " << i;
    }
};

TEST_F(Intersections, RandomSegmentPairs)
{
    std::mt19937 rng(51);
    std::uniform_real_distribution<double> u(-100, 100);
    const int a = element(2, {}), b = element(1011, {});
    int n = 0;
    for (int i = 0; i < 1000; i++) {
        std::vector<double> s = {u(rng), u(rng), u(rng), u(rng), u(rng), u(rng)};
        std::vector<double> t = {u(rng), u(rng), u(rng), u(rng), u(rng), u(rng)};
        const long double d1x = s[3] - s[0], d1y = s[4] - s[1], d2x = t[3] - t[0], d2y = t[4] - t[1];
        const long double cr = d1x * d2y - d1y * d2x;
        if (std::fabs(double(cr)) < 1e-2 * std::hypot(double(d1x), double(d1y)) * std::hypot(double(d2x), double(d2y)))
            continue;
        n++;
        coords(a, s);
        coords(b, t);
        const long double k = ((t[0] - s[0]) * d2y - (t[1] - s[1]) * d2x) / cr;
        const L3 P = {s[0] + k * d1x, s[1] + k * d1y, 0};
        // The height of line 2 at the crossing.
        const long double f = ((P[0] - t[0]) * d2x + (P[1] - t[1]) * d2y) / (d2x * d2x + d2y * d2y);
        const long double z = t[2] + f * (t[5] - t[2]);
        int m1 = 0, m2 = 0;
        double p[3] = {0, 0, 0};
        ASSERT_EQ(point_inter2eltspoint(0, 0, a, &m1, b, &m2, p), 0) << i;
        expect_near(p, P, 1e-7, "creation", i);
        EXPECT_NEAR(p[2], double(z), 1e-6) << i;
        EXPECT_EQ(m1, 1);
        EXPECT_EQ(m2, 1);
        double q[3];
        ASSERT_EQ(point_inter2elts(0, 0, a, &m1, b, &m2, q), 0);
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(q[c], p[c]);
    }
    EXPECT_GT(n, 900);
}

// A line through a random circle or arc: the crossing nearest to the pick at creation with its
// selector (+1 the one met first along the line), found again by the selector after the circle
// moved and changed its radius, whichever element comes first.
TEST_F(Intersections, RandomLineAndCircle)
{
    std::mt19937 rng(61);
    std::uniform_real_distribution<double> u(-100, 100), ray(1, 60), fr(-0.9, 0.9), an(0, 2 * M_PI), bruit(-0.2, 0.2);
    const int d = element(2, {}), c = element(6, {}), arc = element(3, {});
    for (int i = 0; i < 600; i++) {
        const long double cx = u(rng), cy = u(rng), r = ray(rng);
        const bool en_arc = i % 2;
        // A line through a point inside the circle.
        const long double px = cx + fr(rng) * r * 0.7, py = cy + fr(rng) * r * 0.7, th = an(rng), l = ray(rng);
        const L3 s = {px - l * std::cos(th), py - l * std::sin(th), 0}, e = {px + l * std::cos(th), py + l * std::sin(th), 0};
        coords(d, {double(s[0]), double(s[1]), 0, double(e[0]), double(e[1]), 0});
        const long double a0 = an(rng), z0 = u(rng), z1 = u(rng);
        const int cer = en_arc ? arc : c;
        // The arc sweeps a whole turn less a little: the crossings lie on it or beyond its ends.
        coords(cer, {double(cx + r * std::cos(a0)), double(cy + r * std::sin(a0)), en_arc ? double(z0) : 0,
                     double(cx + r * std::cos(a0 + 1.5)), double(cy + r * std::sin(a0 + 1.5)), en_arc ? double(z1) : 0,
                     double(cx), double(cy), 0});
        L3 P1, P2;
        ASSERT_TRUE(droite_cercle(s, e, {cx, cy, 0}, r, &P1, &P2));
        auto altitude = [&](const L3& P) {
            if (!en_arc)
                return 0.0L;
            long double v = std::atan2(P[1] - cy, P[0] - cx) - a0;
            while (v < 0)
                v += 2 * M_PIl;
            return z0 + v / 1.5L * (z1 - z0);
        };
        for (int cote : {0, 1}) {
            const L3& P = cote ? P2 : P1;
            int m1 = 0, m2 = 0;
            double p[3] = {double(P[0]) + bruit(rng), double(P[1]) + bruit(rng), 0};
            ASSERT_EQ(point_inter2eltspoint(0, 0, d, &m1, cer, &m2, p), 0) << i;
            expect_near(p, P, 1e-7, "creation", i);
            EXPECT_NEAR(p[2], double(altitude(P)), 1e-6 * (1 + std::fabs(double(altitude(P))))) << i;
            EXPECT_EQ(m1, cote ? -1 : 1) << i;
            EXPECT_EQ(m2, m1);
            // Re-executed from either element first.
            double q[3];
            int n1 = m1, n2 = m2;
            ASSERT_EQ(point_inter2elts(0, 0, d, &n1, cer, &n2, q), 0);
            expect_near(q, P, 1e-7, "again", i);
            ASSERT_EQ(point_inter2elts(0, 0, cer, &n2, d, &n1, q), 0);
            expect_near(q, P, 1e-7, "circle first", i);
        }
        // The circle moves and grows: +1 is still the crossing met first.
        const long double cx2 = cx + bruit(rng), cy2 = cy + bruit(rng), r2 = r * 1.1L;
        coords(cer, {double(cx2 + r2), double(cy2), 0, double(cx2 + r2), double(cy2), 0, double(cx2), double(cy2), 0});
        e_type(6, cer);
        ASSERT_TRUE(droite_cercle(s, e, {cx2, cy2, 0}, r2, &P1, &P2));
        for (int m : {1, -1}) {
            int n1 = m, n2 = m;
            double q[3];
            ASSERT_EQ(point_inter2elts(0, 0, d, &n1, cer, &n2, q), 0);
            expect_near(q, m == 1 ? P1 : P2, 1e-7, "after the move", i);
            EXPECT_EQ(n1, m) << "re-execution keeps the modifiers";
        }
        e_type(3, arc);
    }
}

// Two random crossing circles: +1 is the crossing left of the line between the centres.
TEST_F(Intersections, RandomCirclePairs)
{
    std::mt19937 rng(71);
    std::uniform_real_distribution<double> u(-100, 100), ray(2, 50), fr(0.2, 0.95), an(0, 2 * M_PI), bruit(-0.1, 0.1);
    const int c1 = element(6, {}), c2 = element(3, {});
    for (int i = 0; i < 600; i++) {
        const long double x1 = u(rng), y1 = u(rng), r1 = ray(rng), r2 = ray(rng);
        // Centres apart by less than the sum and more than the difference of the radii.
        const long double lo = std::fabs(r1 - r2), hi = r1 + r2, dd = lo + (hi - lo) * fr(rng), th = an(rng);
        const long double x2 = x1 + dd * std::cos(th), y2 = y1 + dd * std::sin(th);
        coords(c1, {double(x1 + r1), double(y1), 0, double(x1 + r1), double(y1), 0, double(x1), double(y1), 0});
        const long double b0 = an(rng);
        coords(c2, {double(x2 + r2 * std::cos(b0)), double(y2 + r2 * std::sin(b0)), 0, double(x2 + r2 * std::cos(b0 + 3)),
                    double(y2 + r2 * std::sin(b0 + 3)), 0, double(x2), double(y2), 0});
        const long double a = (r1 * r1 - r2 * r2 + dd * dd) / (2 * dd), h = std::sqrt(r1 * r1 - a * a);
        const long double ex = std::cos(th), ey = std::sin(th);
        const L3 gauche = {x1 + a * ex - h * ey, y1 + a * ey + h * ex, 0}, droite = {x1 + a * ex + h * ey, y1 + a * ey - h * ex, 0};
        if (h < 1e-3)
            continue;
        for (int cote : {0, 1}) {
            const L3& P = cote ? droite : gauche;
            int m1 = 0, m2 = 0;
            double p[3] = {double(P[0]) + bruit(rng), double(P[1]) + bruit(rng), 0};
            ASSERT_EQ(point_inter2eltspoint(0, 0, c1, &m1, c2, &m2, p), 0) << i;
            expect_near(p, P, 1e-6, "creation", i);
            EXPECT_EQ(m1, cote ? -1 : 1) << i;
            EXPECT_EQ(m2, m1);
            double q[3];
            ASSERT_EQ(point_inter2elts(0, 0, c1, &m1, c2, &m2, q), 0);
            expect_near(q, P, 1e-6, "again", i);
        }
    }
}

TEST_F(Intersections, EdgeCases)
{
    const int horiz = element(2, {-10, 0, 0, 10, 0, 0});
    const int cercle = element(6, {5, 0, 0, 5, 0, 0, 0, 0, 0});
    const int tangente = element(2, {-10, 5, 0, 10, 5, 0});
    const int loin1 = element(2, {0, 0, 0, 1, 1, 0}), loin2 = element(2, {10, 0, 0, 11, -1, 0});
    const int debout = element(2, {1, 1, 0, 1, 1, 5}), oblique = element(2, {1, 1, 0, 4, 5, 2});
    const int vertical = element(2, {3, 4, 0, 3, 4, 7});
    // Half an arc rising from 0 to 10; the line through its centre a quarter turn from its start.
    const int monte = element(3, {5, 0, 0, -5, 0, 10, 0, 0, 0});
    const int axe = element(2, {0, -10, 0, 0, 10, 0});
    // Seen end-on in the plane, crossing in space: worked in the plane through both lines.
    const int pieu = element(2, {0, 0, 0, 0, 0, 10}), poutre = element(2, {-5, 0, 5, 5, 0, 5});
    struct Case {
        const char* nom;
        int e1, m1, e2, m2;
        double x, y, z;
    } cases[] = {
        {"left crossing +1", horiz, 1, cercle, 1, -5, 0, 0},
        {"right crossing -1", horiz, -1, cercle, -1, 5, 0, 0},
        {"tangent, +1", tangente, 1, cercle, 1, 0, 5, 0},
        {"tangent, -1", tangente, -1, cercle, -1, 0, 5, 0},
        {"segments that do not reach each other", loin1, 1, loin2, 1, 5, 5, 0},
        {"end-on segment sharing a start", debout, 1, oblique, 1, 1, 1, 0},
        {"end-on segment on the circle", vertical, 1, cercle, 1, 3, 4, 0},
        {"rising arc", axe, -1, monte, -1, 0, 5, 5},
        {"end-on line crossing in space", pieu, 1, poutre, 1, 0, 0, 5},
        {"crossing an end-on line in space", poutre, 1, pieu, 1, 0, 0, 5},
    };
    for (const auto& c : cases) {
        int m1 = c.m1, m2 = c.m2;
        double p[3];
        ASSERT_EQ(point_inter2elts(0, 0, c.e1, &m1, c.e2, &m2, p), 0) << c.nom;
        EXPECT_NEAR(p[0], c.x, 1e-9) << c.nom;
        EXPECT_NEAR(p[1], c.y, 1e-9) << c.nom;
        EXPECT_NEAR(p[2], c.z, 1e-9) << c.nom;
    }
    // A pick halfway between the crossings takes the intersection service's first one.
    double e1[6] = {-10, 0, 0, 10, 0, 0}, e2[9] = {5, 0, 0, 5, 0, 0, 0, 0, 0}, a[2], b[2];
    int n = 0;
    intersec(5, 6, e1, e2, a, b, &n);
    int m1 = 0, m2 = 0;
    double p[3] = {0, 0, 0};
    ASSERT_EQ(point_inter2eltspoint(0, 0, horiz, &m1, cercle, &m2, p), 0);
    EXPECT_NEAR(p[0], a[0], 1e-12);
    EXPECT_NEAR(p[1], a[1], 1e-12);
    // A modifier of 0 keeps that first crossing at re-execution.
    m1 = m2 = 0;
    ASSERT_EQ(point_inter2elts(0, 0, horiz, &m1, cercle, &m2, p), 0);
    EXPECT_NEAR(p[0], a[0], 1e-12);
    EXPECT_NEAR(p[1], a[1], 1e-12);
}

// Each refusal answers its number and leaves the point, both modifiers and both elements as
// they were.
TEST_F(Intersections, Refusals)
{
    const int s1 = element(2, {0, 0, 0, 10, 0, 0});
    const int para = element(2, {0, 1, 0, 10, 1, 0});
    const int court = element(2, {1, 1, 0, 1, 1, 0.00001});
    const int cercle = element(6, {5, 0, 0, 5, 0, 0, 0, 0, 0});
    const int loin = element(2, {0, 20, 0, 10, 20, 0});
    const int poly = element(4, {0, 0, 0, 1, 1, 0});
    const int efface = element(2, {0, -5, 0, 0, 5, 0});
    ASSERT_EQ(sup_bdd_elt(efface), 1);
    const int vertical = element(2, {3, 3, 0, 3, 3, 7});
    const int bloc = element(200, {0, 0, 0, 1, 1, 1});
    const int sans_plan = element(2, {0, -5, 0, 0, 5, 0}, -1);
    const int rayon_nul = element(6, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    const int concentrique = element(6, {2, 0, 0, 2, 0, 0, 0, 0, 0});
    const int pieu1 = element(2, {0, 0, 0, 0, 0, 10}), pieu2 = element(2, {4, 0, 0, 4, 0, 10});
    struct Case {
        const char* nom;
        int e1, e2, code;
    } cases[] = {
        {"parallel", s1, para, 66},   {"short", s1, court, 66},        {"no crossing", loin, cercle, 101},
        {"polygon", s1, poly, 71},    {"missing", s1, 1000, 71},       {"deleted", s1, efface, 158},
        {"deleted first", efface, s1, 158}, {"end-on off the circle", vertical, cercle, 101},
        {"block part not read", s1, bloc, 71}, {"no plane", sans_plan, s1, 117},
        {"null radius", s1, rayon_nul, 66}, {"concentric circles", cercle, concentrique, 101},
        {"parallel in space", pieu1, pieu2, 66},
    };
    for (const auto& c : cases) {
        const auto a = stored(c.e1), b = stored(c.e2);
        for (int creation : {0, 1}) {
            int m1 = 7, m2 = -7;
            double p[3] = {1, 2, 3};
            const int k = creation ? point_inter2eltspoint(0, 0, c.e1, &m1, c.e2, &m2, p)
                                   : point_inter2elts(0, 0, c.e1, &m1, c.e2, &m2, p);
            EXPECT_EQ(k, c.code) << c.nom << " " << creation;
            EXPECT_EQ(m1, 7) << c.nom;
            EXPECT_EQ(m2, -7) << c.nom;
            EXPECT_EQ(p[0], 1);
            EXPECT_EQ(p[1], 2);
            EXPECT_EQ(p[2], 3);
            EXPECT_EQ(stored(c.e1), a) << c.nom;
            EXPECT_EQ(stored(c.e2), b) << c.nom;
        }
    }
    // Without the validity test a deleted element still serves at re-execution.
    int m1 = 1, m2 = 1;
    double p[3];
    EXPECT_EQ(point_inter2elts(-1, 0, s1, &m1, efface, &m2, p), 0);
}

// Arcs and circles in space through three points against a line in their plane and against a
// circle of the base plane whose plane crosses theirs.
TEST_F(Intersections, CirclesInSpace)
{
    std::mt19937 rng(81);
    std::uniform_real_distribution<double> u(-20, 20), an(0, 2 * M_PI);
    // A circle of radius 5 about the origin in the plane x = 0, and a circle about (4, 0, 0) in
    // the base plane through (0, 5, 0) and (0, -5, 0): their planes cross along the y axis.
    const int vertical = element(66, {0, 5, 0, 0, 0, 5, 0, -5, 0});
    const double R = std::sqrt(41.0);
    const int base = element(6, {4 + R, 0, 0, 4 + R, 0, 0, 4, 0, 0});
    for (int m : {1, -1}) {
        int m1 = m, m2 = m;
        double p[3];
        ASSERT_EQ(point_inter2elts(0, 0, base, &m1, vertical, &m2, p), 0) << m;
        EXPECT_NEAR(p[0], 0, 1e-9);
        EXPECT_NEAR(std::fabs(p[1]), 5, 1e-9);
        EXPECT_NEAR(p[2], 0, 1e-9);
        for (double y : {5.2, -4.8}) {
            int n1 = 0, n2 = 0;
            double q[3] = {0, y, 0};
            ASSERT_EQ(point_inter2eltspoint(0, 0, base, &n1, vertical, &n2, q), 0);
            EXPECT_NEAR(q[1], y > 0 ? 5 : -5, 1e-9);
            EXPECT_EQ(n2, n1);
            double r[3];
            ASSERT_EQ(point_inter2elts(0, 0, base, &n1, vertical, &n2, r), 0);
            EXPECT_NEAR(r[1], q[1], 1e-9) << "the selector names the same crossing";
        }
    }
    // Random tilted circles and lines lying in their plane: the crossings lie on both.
    const int c = element(66, {}), d = element(2, {});
    for (int i = 0; i < 200; i++) {
        std::vector<double> p(9);
        for (double& x : p)
            x = u(rng);
        coords(c, p);
        double v[9];
        ASSERT_EQ(carac_1elt(-1, 0, c, 0, v), 3);
        const L3 C = getest::lp(v + 6), S = getest::lp(p.data());
        const long double r = getest::dist(C, S);
        // A line through the centre and a point between the centre and the third point.
        std::vector<double> l = {v[6], v[7], v[8], (v[6] + p[6]) / 2, (v[7] + p[7]) / 2, (v[8] + p[8]) / 2};
        coords(d, l);
        for (int m : {1, -1}) {
            int m1 = m, m2 = m;
            double q[3];
            ASSERT_EQ(point_inter2elts(0, 0, d, &m1, c, &m2, q), 0) << i;
            EXPECT_NEAR(double(getest::dist(getest::lp(q), C)), double(r), 1e-7 * (1 + double(r))) << i;
            // On the line: along the direction from the centre towards the third point.
            const L3 dir = {l[3] - l[0], l[4] - l[1], l[5] - l[2]};
            const long double k = ((q[0] - C[0]) * dir[0] + (q[1] - C[1]) * dir[1] + (q[2] - C[2]) * dir[2]) /
                                  (dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
            const L3 proj = {C[0] + k * dir[0], C[1] + k * dir[1], C[2] + k * dir[2]};
            EXPECT_NEAR(double(getest::dist(getest::lp(q), proj)), 0, 1e-6) << i;
        }
    }
}

// The offset variant: two segments offset to their left, and an arc replaced by its tangent.
TEST_F(Intersections, OffsetVariant)
{
    std::mt19937 rng(91);
    std::uniform_real_distribution<double> u(-50, 50), dec(-5, 5);
    const int a = element(2, {}), b = element(2, {});
    const double nul[3] = {0, 0, 0};
    for (int i = 0; i < 300; i++) {
        std::vector<double> s = {u(rng), u(rng), 0, u(rng), u(rng), 0}, t = {u(rng), u(rng), 0, u(rng), u(rng), 0};
        coords(a, s);
        coords(b, t);
        const double d1 = dec(rng), d2 = dec(rng);
        auto decale = [](std::vector<double> e, long double d) {
            const long double dx = e[3] - e[0], dy = e[4] - e[1], l = std::sqrt(dx * dx + dy * dy);
            std::array<long double, 4> r = {e[0] - d * dy / l, e[1] + d * dx / l, e[3] - d * dy / l, e[4] + d * dx / l};
            return r;
        };
        const auto A = decale(s, d1), B = decale(t, d2);
        const long double ax = A[2] - A[0], ay = A[3] - A[1], bx = B[2] - B[0], by = B[3] - B[1];
        const long double cr = ax * by - ay * bx;
        if (std::fabs(double(cr)) < 1e-2 * std::hypot(double(ax), double(ay)) * std::hypot(double(bx), double(by)))
            continue;
        const long double k = ((B[0] - A[0]) * by - (B[1] - A[1]) * bx) / cr;
        int m1 = 1, m2 = 1;
        double p[3];
        ASSERT_EQ(point_inter2eltsdec(0, 0, 0, nul, 0, nul, d1, d2, a, &m1, b, &m2, p), 0) << i;
        EXPECT_NEAR(p[0], double(A[0] + k * ax), 1e-6) << i;
        EXPECT_NEAR(p[1], double(A[1] + k * ay), 1e-6) << i;
        EXPECT_EQ(stored(a), s) << "the elements are not changed";
    }
    // The tangent at (5, 0) of an arc about the origin is the line x = 5; the radius line at
    // (0, 5) of the second arc the line x = 0.
    const int arc = element(3, {5, 0, 0, 0, 5, 0, 0, 0, 0});
    const int h = element(2, {-10, 2, 0, 10, 2, 0});
    const double t1[3] = {5, 0, 0}, t2[3] = {0, 5, 0};
    int m1 = 1, m2 = 1;
    double p[3];
    ASSERT_EQ(point_inter2eltsdec(0, 0, 1, t1, 0, nul, 0, 0, arc, &m1, h, &m2, p), 0);
    EXPECT_NEAR(p[0], 5, 1e-9);
    EXPECT_NEAR(p[1], 2, 1e-9);
    ASSERT_EQ(point_inter2eltsdec(0, 0, 0, nul, 1, t2, 0, 0, h, &m1, arc, &m2, p), 0);
    EXPECT_NEAR(p[0], 0, 1e-9);
    EXPECT_NEAR(p[1], 2, 1e-9);
    EXPECT_EQ(point_inter2eltsdec(0, 0, 0, nul, 0, nul, 0, 0, 1000, &m1, h, &m2, p), 158);
}

TEST_F(Intersections, SelectorsByPair)
{
    const double d[6] = {-10, 0, 0, 10, 0, 0}, c[9] = {5, 0, 0, 5, 0, 0, 0, 0, 0}, c2[9] = {8, 0, 0, 8, 0, 0, 3, 0, 0};
    const double gauche[3] = {-5, 0, 0}, droite[3] = {5, 0, 0}, haut[3] = {1.5, 4, 0}, bas[3] = {1.5, -4, 0};
    struct Case {
        int t1, t2;
        const double *p1, *p2, *P;
        int sel;
    } cases[] = {
        {2, 2, d, d, gauche, 1},  {5, 6, d, c, gauche, 1},   {2, 3, d, c, droite, -1}, {6, 5, c, d, gauche, 1},
        {3, 6, c, c2, haut, 1},   {6, 3, c, c2, bas, -1},    {2, 4, d, c, gauche, 0},  {1, 3, d, c, gauche, 0},
    };
    for (const auto& k : cases)
        EXPECT_EQ(modif_inter2elts(k.t1, k.t2, k.p1, k.p2, k.P), k.sel) << k.t1 << " " << k.t2;
}

}  // namespace

namespace {

// A piece opened on disk with one ordinary work plane (number 2) of a random frame, its element
// followed by its origin and three axes as the plane commands make them.
class AcrossPlanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        char modele[] = "/tmp/zvgeo_plansXXXXXX";
        ASSERT_NE(mkdtemp(modele), nullptr);
        dir_ = modele;
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        std::mt19937 rng(141);
        std::uniform_real_distribution<double> u(-1, 1), loin(-300, 300);
        // Orthonormal rows by Gram-Schmidt.
        for (;;) {
            for (double& x : mat_)
                x = u(rng);
            bool ok = true;
            for (int i = 0; i < 3 && ok; i++) {
                double* a = mat_ + 3 * i;
                for (int k = 0; k < i; k++) {
                    const double* b = mat_ + 3 * k;
                    const double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
                    for (int j = 0; j < 3; j++)
                        a[j] -= d * b[j];
                }
                const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
                ok = l > 1e-2;
                for (int j = 0; j < 3 && ok; j++)
                    a[j] /= l;
            }
            if (ok)
                break;
        }
        for (double& o : ori_)
            o = loin(rng);
        const int e = aj_bdd_elt();
        e_type(10, e);
        e_snom(const_cast<char*>("A"), e);
        e_plan(2, e);
        std::vector<double> v(mat_, mat_ + 9);
        v.insert(v.end(), ori_, ori_ + 3);
        v.push_back(1);
        v.push_back(1);
        e_tabfca(1, int32_t(v.size()), v.data(), e);
        for (int k = 0; k < 4; k++) {
            const int a = aj_bdd_elt();
            e_type(k == 0 ? 1 : 5, a);
            e_plan(2, a);
        }
        maj_pla();
    }
    void TearDown() override
    {
        ferme_desalloue_bdd();
        std::filesystem::remove_all(dir_);
    }
    // Plane 2's coordinates of a base point, for its orthonormal frame.
    void depuis_base(const double* q, double* p) const
    {
        const double d[3] = {q[0] - ori_[0], q[1] - ori_[1], q[2] - ori_[2]};
        for (int i = 0; i < 3; i++)
            p[i] = d[0] * mat_[3 * i] + d[1] * mat_[3 * i + 1] + d[2] * mat_[3 * i + 2];
    }
    static int element(int type, const std::vector<double>& p, int plan)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_tabfca(3, int32_t(p.size() / 3), p.data(), n);
        e_plan(plan, n);
        return n;
    }
    std::string dir_;
    double mat_[9], ori_[3];
};

// Points of an element of plane 2 given in the base plane and back; two segments of the base
// plane, one stored in plane 2's frame, crossing where the closed form says, in either frame.
TEST_F(AcrossPlanes, PointsAndCrossingsConverted)
{
    std::mt19937 rng(151);
    std::uniform_real_distribution<double> u(-100, 100);
    int err = 0;
    ASSERT_NE(validite_projection(0, 2, &err), 0) << "plane 2 differs from the base";
    ASSERT_EQ(err, 0);
    for (int i = 0; i < 200; i++) {
        // Two segments of the base plane z = h.
        const double h = u(rng);
        double s[6] = {u(rng), u(rng), h, u(rng), u(rng), h}, t[6] = {u(rng), u(rng), h, u(rng), u(rng), h};
        const long double d1x = s[3] - s[0], d1y = s[4] - s[1], d2x = t[3] - t[0], d2y = t[4] - t[1];
        const long double cr = d1x * d2y - d1y * d2x;
        if (std::fabs(double(cr)) < 0.05 * std::hypot(double(d1x), double(d1y)) * std::hypot(double(d2x), double(d2y)))
            continue;
        const long double k = ((t[0] - s[0]) * d2y - (t[1] - s[1]) * d2x) / cr;
        const double P[3] = {double(s[0] + k * d1x), double(s[1] + k * d1y), h};
        double l[6];
        depuis_base(s, l);
        depuis_base(s + 3, l + 3);
        const int a = element(2, {l[0], l[1], l[2], l[3], l[4], l[5]}, 2);
        const int b = element(2, {t[0], t[1], t[2], t[3], t[4], t[5]}, 0);
        double v[9];
        ASSERT_EQ(carac_1elt(0, 0, a, 0, v), 2);
        for (int c = 0; c < 3; c++) {
            EXPECT_NEAR(v[c], s[c], 1e-8) << i;
            EXPECT_NEAR(v[3 + c], s[3 + c], 1e-8) << i;
        }
        int m1 = 1, m2 = 1;
        double p[3];
        ASSERT_EQ(point_inter2elts(0, 0, a, &m1, b, &m2, p), 0) << i;
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(p[c], P[c], 1e-6) << i;
        double q[3], Q[3];
        ASSERT_EQ(point_inter2elts(0, 2, b, &m2, a, &m1, q), 0) << i;
        depuis_base(P, Q);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(q[c], Q[c], 1e-6) << i;
        // The end of the segment of plane 2 given in plane 2 and in the base plane.
        int m = 2;
        ASSERT_EQ(point_extrem1elt(0, 2, a, &m, q), 0);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(q[c], l[3 + c], 1e-9);
        ASSERT_EQ(point_extrem1elt(0, 0, a, &m, q), 0);
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(q[c], s[3 + c], 1e-8);
    }
}

}  // namespace
