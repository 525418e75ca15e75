// Plane polygon Booleans against Clipper on random star-shaped polygons lying in random planes
// (their x, y), the worked cases of intersection and difference, and the convexity test on
// convex, reflex and degenerate polygons.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "ba_cal.h"
#include "su_test.h"
#include "bd_loc.h"
#include "po_bpl.h"
#include "tk.h"

namespace {

// The random generator rng_ used by the tests below comes from the base fixture.
class PlaneBooleans : public sutest::Fixture {};

// A closed polygon through (x, y) points, z on the plane z = 0.3 x - 0.2 y + 5.
PG3 poly(const std::vector<std::array<double, 2>>& xy, bool fermer = true)
{
    // With fermer the first point is repeated at the end, so four corners give n = 5; aire needs
    // that repeated point. The close flag is set in both cases.
    PG3 p = PG3pg0;
    for (const auto& q : xy)
        PG3pgappend({q[0], q[1], 0.3 * q[0] - 0.2 * q[1] + 5}, &p);
    if (fermer)
        PG3pgappend(p.p[0], &p);
    p.close = 1;
    return p;
}

// Shoelace sum over x and y only, positive counter-clockwise. It does not wrap round, so the last
// point must equal the first. The square from 0 to 40 sums to 3200 and gives 1600.
double aire(const PG3& p)
{
    double s = 0;
    for (int i = 0; i + 1 < p.n; i++)
        s += p.p[i].x * p.p[i + 1].y - p.p[i + 1].x * p.p[i].y;
    return s / 2;
}

std::vector<double> aires(const LPG3& l)
{
    std::vector<double> v;
    // Rounding to 1e-9 allows the exact comparison with the expected list, and sorting makes the
    // order of the resulting polygons irrelevant.
    for (int i = 0; i < l.n; i++)
        v.push_back(std::round(aire(l.l[i]) * 1e9) / 1e9);
    std::sort(v.begin(), v.end());
    return v;
}

// Takes two opposite corners, not a corner and a size.
std::vector<std::array<double, 2>> carre(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};  // counter-clockwise
}

TEST_F(PlaneBooleans, WorkedCases)
{
    // op 1 is the intersection and 2 the difference a minus b. Expected areas are in ascending
    // order to match aires, with outer contours negative and holes positive: "B inside A" gives
    // -1600 and 100. In "B splits A" the strip from x = 10 to 20 leaves pieces of 10 by 40 and 20
    // by 40, hence -800 and -400.
    const struct {
        const char* quoi;
        int op;
        std::vector<std::array<double, 2>> a, b;
        std::vector<double> aires;
    } cas[] = {
        {"overlap", 1, carre(0, 0, 40, 40), carre(20, 20, 60, 60), {-400}},
        {"L-shaped rest", 2, carre(0, 0, 40, 40), carre(20, 20, 60, 60), {-1200}},
        {"B splits A", 2, carre(0, 0, 40, 40), carre(10, -10, 20, 50), {-800, -400}},
        {"disjoint difference", 2, carre(0, 0, 10, 10), carre(20, 20, 30, 30), {-100}},
        {"disjoint intersection", 1, carre(0, 0, 10, 10), carre(20, 20, 30, 30), {}},
        {"B inside A", 2, carre(0, 0, 40, 40), carre(10, 10, 20, 20), {-1600, 100}},
        {"A clockwise", 1, {{0, 0}, {0, 40}, {40, 40}, {40, 0}}, carre(20, 20, 60, 60), {-400}},
        {"A of two points", 1, {{0, 0}, {10, 10}}, carre(0, 0, 10, 10), {}},
        {"B of two points", 1, carre(0, 0, 10, 10), {{0, 0}, {10, 10}}, {}},
        {"within the tolerance", 1, carre(0, 0, 1e-5, 1e-5), carre(0, 0, 2e-5, 2e-5), {}},
    };
    for (const auto& c : cas) {
        // Operands of two points are left unclosed, so they reach the call with n = 2.
        PG3 a = poly(c.a, c.a.size() > 2), b = poly(c.b, c.b.size() > 2);
        LPG3 r = PG3lpg0;
        ASSERT_EQ(bool_2poly(c.op, a, b, &r), 0) << c.quoi;
        EXPECT_EQ(aires(r), c.aires) << c.quoi;
        // The operands lie on a tilted plane, but the result is expected flat at z = 0.
        for (int i = 0; i < r.n; i++)
            for (int k = 0; k < r.l[i].n; k++)
                EXPECT_EQ(r.l[i].p[k].z, 0) << c.quoi;
        PG3lpgfree(&r);
        PG3pgfree(&a), PG3pgfree(&b);
    }
}

// Random star-shaped polygons: the areas of the intersection and of the difference equal
// Clipper's on the same x, y (scaled to integers).
TEST_F(PlaneBooleans, RandomPairsAgainstClipper)
{
    // Clipper works on integers, so coordinates are scaled by a million; areas then have to be
    // divided by E twice.
    constexpr double E = 1e6;
    std::uniform_real_distribution<double> rayon(2, 10), centre(-5, 5);
    for (int k = 0; k < 40; k++) {
        std::vector<std::array<double, 2>> p[2];
        ClipperLib::Path c[2];
        for (int j = 0; j < 2; j++) {
            const double cx = centre(rng_), cy = centre(rng_);
            // The number of vertices cycles from 3 to 11 with k.
            const int n = 3 + k % 9;
            for (int i = 0; i < n; i++) {
                // Each vertex is shifted by less than half an angular step, so the angles keep
                // growing and the polygon runs counter-clockwise round its centre without crossing
                // itself.
                const double a = 2 * M_PI * (i + 0.5 * std::uniform_real_distribution<double>(0, 1)(rng_)) / n, r = rayon(rng_);
                // Coordinates rounded to the integer grid, so that both sides see the same polygon.
                const double x = std::round((cx + r * std::cos(a)) * E) / E, y = std::round((cy + r * std::sin(a)) * E) / E;
                p[j].push_back({x, y});
                c[j].push_back({(ClipperLib::cInt)std::llround(x * E), (ClipperLib::cInt)std::llround(y * E)});
            }
        }
        for (int op : {1, 2}) {
            ClipperLib::Clipper cl;
            cl.AddPath(c[0], ClipperLib::ptSubject, true);
            cl.AddPath(c[1], ClipperLib::ptClip, true);
            ClipperLib::Paths sol;
            cl.Execute(op == 1 ? ClipperLib::ctIntersection : ClipperLib::ctDifference, sol);
            // Clipper gives holes a negative area, so the plain sum is the net area.
            double attendue = 0;
            for (const auto& s : sol)
                attendue += ClipperLib::Area(s) / E / E;
            PG3 a = poly(p[0]), b = poly(p[1]);
            LPG3 r = PG3lpg0;
            ASSERT_EQ(bool_2poly(op, a, b, &r), 0);
            double somme = 0;
            for (int i = 0; i < r.n; i++)
                somme += aire(r.l[i]);
            // Result contours have the opposite sign to Clipper's, hence the minus. The tolerance
            // is relative, but not below 1e-6, so empty results can be compared.
            EXPECT_NEAR(-somme, attendue, 1e-6 * std::max(1.0, attendue)) << k << " op " << op;
            PG3lpgfree(&r);
            PG3pgfree(&a), PG3pgfree(&b);
        }
    }
}

// Convexity and planarity: the worked cases, then regular polygons in random planes and the same
// with one vertex pulled inwards.
TEST_F(PlaneBooleans, ConvexityInAPlane)
{
    // Points are listed as x, y, z triples. A corner lifted by 1e-3 breaks planarity and one
    // lifted by 1e-5 does not. A polygon that is not plane is expected to be reported as not
    // convex either, and so are collinear points and fewer than three points.
    const struct {
        const char* quoi;
        std::vector<double> pts;
        int convexe, plane;
    } cas[] = {
        {"square", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 1, 1},
        {"L hexagon", {0, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2, 0}, 0, 1},
        {"lifted corner", {0, 0, 0, 1, 0, 0, 1, 1, 1e-3, 0, 1, 0}, 0, 0},
        {"corner lifted within the tolerance", {0, 0, 0, 1, 0, 0, 1, 1, 1e-5, 0, 1, 0}, 1, 1},
        {"three collinear points", {0, 0, 0, 1, 1, 1, 2, 2, 2}, 0, 0},
        {"two points", {0, 0, 0, 1, 0, 0}, 0, 0},
        {"square with a point on a side", {0, 0, 0, 0.5, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 1, 1},
    };
    for (const auto& c : cas) {
        // Both start at -1, which matches no expected answer, so a value left unset fails the
        // test.
        int convexe = -1, plane = -1;
        std::vector<double> v = c.pts;
        EXPECT_EQ(test_pg_convexe_plane(int(v.size() / 3), v.data(), &convexe, &plane), 0);
        EXPECT_EQ(convexe, c.convexe) << c.quoi;
        EXPECT_EQ(plane, c.plane) << c.quoi;
    }
    std::normal_distribution<double> g;
    for (int k = 0; k < 50; k++) {
        double u[3] = {g(rng_), g(rng_), g(rng_)}, w[3] = {g(rng_), g(rng_), g(rng_)}, n[3];
        vect_3d(u, w, n);
        // The order matters: n is taken from the random u and w first, then w is replaced by a
        // vector perpendicular to u in the same plane. Divided by their lengths, u and w are the
        // axes of the circle.
        vect_3d(n, u, w);
        const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]), lw = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        const int m = 3 + k % 10;
        for (int creux = 0; creux < 2; creux++) {
            std::vector<double> v;
            for (int i = 0; i < m; i++) {
                // Vertex 1 is pulled in only when m > 4, because that is when 0.2 makes it reflex.
                // The chord between its neighbours lies at cos(2 pi / m) from the centre: 0.31 for
                // m = 5, beyond 0.2, but 0 for m = 4, where the polygon stays convex.
                const double a = 2 * M_PI * i / m, r = (creux && i == 1 && m > 4) ? 0.2 : 1.0;
                // The shift of 7 on each coordinate moves the polygon's centre away from the
                // origin.
                for (int d = 0; d < 3; d++)
                    v.push_back(7 + r * (std::cos(a) * u[d] / lu + std::sin(a) * w[d] / lw));
            }
            int convexe = -1, plane = -1;
            test_pg_convexe_plane(m, v.data(), &convexe, &plane);
            EXPECT_EQ(plane, 1) << k;
            EXPECT_EQ(convexe, creux && m > 4 ? 0 : 1) << k << " " << creux;
        }
    }
}

}  // namespace

namespace {

// The intersection in flat arrays: two doubles a point in 2D, three with z 0 in 3D, the closing
// point not written; the areas as bool_2poly's.
TEST_F(PlaneBooleans, FlatArrays)
{
    for (int dim : {2, 3}) {
        std::vector<double> a, b;
        for (const auto& q : carre(0, 0, 40, 40)) {
            a.insert(a.end(), {q[0], q[1]});
            // The operands get different heights, 1 here and 2 below, and must still intersect, so
            // the operation goes by x and y alone.
            if (dim == 3) a.push_back(1);
        }
        for (const auto& q : carre(20, 20, 60, 60)) {
            b.insert(b.end(), {q[0], q[1]});
            if (dim == 3) b.push_back(2);
        }
        int np = -1, nt = -1;
        int* nbp = nullptr;
        double* pts = nullptr;
        ASSERT_EQ(int_2poly(dim, 4, 4, a.data(), b.data(), &np, &nt, &nbp, &pts), 0);
        ASSERT_EQ(np, 1);
        // The common square has four points, not five, because the closing point is left out; the
        // area loop therefore wraps with % 4.
        ASSERT_EQ(nbp[0], 4);
        ASSERT_EQ(nt, 4);
        double s = 0;
        for (int i = 0; i < 4; i++) {
            const double* p = pts + dim * i;
            const double* q = pts + dim * ((i + 1) % 4);
            s += p[0] * q[1] - q[0] * p[1];
            EXPECT_GE(p[0], 20 - 1e-9);
            EXPECT_LE(p[0], 40 + 1e-9);
            if (dim == 3) {
                EXPECT_EQ(p[2], 0);
            }
        }
        EXPECT_NEAR(s / 2, -400, 1e-9);
        // freeC is given the size in bytes: one count here, then four points of dim doubles, 64
        // bytes in 2D and 96 in 3D.
        freeC(nbp, sizeof(int));
        freeC(pts, unsigned(4 * dim * sizeof(double)));
        // Too few points: no face, nothing allocated.
        ASSERT_EQ(int_2poly(dim, 2, 4, a.data(), b.data(), &np, &nt, &nbp, &pts), 0);
        EXPECT_EQ(np, 0);
        // nbp still holds the freed address before the last call, so this also checks that the
        // call resets it when there is no face.
        EXPECT_EQ(nbp, nullptr);
    }
}

}  // namespace
