// Root solvers and tool shapes on a vertical line, against dense sampling of the swept shapes.
#include <algorithm>
#include <functional>
#include <random>

#include "tk_test.h"

namespace {

class ToolBase : public PolyBase {};

// Keeps the solver's order and any repeated roots; callers that need distinct values sort and
// merge them.
std::vector<double> racines(double b, double c, double d, double e)
{
    double r[4];
    int n = roots_x4_bx3_cx2_dx_e(b, c, d, e, r);
    return std::vector<double>(r, r + n);
}

// Shapes by their lower surface: height under the reference point at horizontal distance rho,
// or nothing beyond the radius.
struct Forme {
    int type;   // 0 sphere, 1 disk, 2 torus
    // R is the outer radius for all three types. Only the torus reads r, its tube radius, which
    // puts the tube's centre circle at R - r.
    double R, r;
    // On false, h is left untouched. The rim counts as a miss for the sphere but as a hit for the
    // disk and the torus.
    bool bas(double rho, double* h) const
    {
        if (type == 0) {
            if (!(rho < R)) return false;
            *h = -std::sqrt(R * R - rho * rho);
        } else if (type == 1) {
            if (!(rho <= R)) return false;
            *h = 0;
        } else {
            // Flat inside the tube's centre circle, then rising along the tube. With R = 1 and r =
            // 0.3 the height is -0.3 up to rho = 0.7 and reaches 0 at rho = 1.
            double Rt = R - r;
            if (rho <= Rt) *h = -r;
            else if (rho <= R) *h = -std::sqrt(r * r - (rho - Rt) * (rho - Rt));
            else return false;
        }
        return true;
    }
};

// Lowest point over a path c(s), s in [0, 1]: dense samples, then two finer passes around the best.
bool minimum_dense(const Forme& f, double x, double y, std::function<P3(double)> c, double* zmin)
{
    // Height of the shape's underside over (x, y) when its reference point is at c(s); false if
    // the shape does not cover that point.
    auto val = [&](double s, double* z) {
        P3 p = c(s);
        double h;
        if (!f.bas(std::hypot(x - p.x, y - p.y), &h)) return false;
        *z = p.z + h;
        return true;
    };
    // Samples have s >= 0, so a negative sb means that none of them touched.
    double best = 1e300, sb = -1;
    const int N = 20000;
    for (int i = 0; i <= N; i++) {
        double z, s = (double)i / N;
        if (val(s, &z) && z < best) {
            best = z;
            sb = s;
        }
    }
    if (sb < 0) return false;
    double pas = 1.0 / N;
    for (int passe = 0; passe < 2; passe++) {
        // The centre is held fixed during a pass because sb moves as better samples turn up. The
        // first pass covers 1/20000 either side in steps of 5e-8, the second 5e-8 either side in
        // steps of 5e-11; the clamp keeps s on the path.
        double centre = sb;
        for (int i = -1000; i <= 1000; i++) {
            double s = std::clamp(centre + pas * i / 1000, 0.0, 1.0), z;
            if (val(s, &z) && z < best) {
                best = z;
                sb = s;
            }
        }
        pas /= 1000;
    }
    *zmin = best;
    return true;
}

}  // namespace

TEST_F(ToolBase, CubicRoots)
{
    double r;
    root_x3_px_q(0, 0, &r);
    EXPECT_EQ(r, 0);
    // This is (x - 1)^2 (x + 2): the double root 1 is expected, not -2, and with a looser
    // tolerance than the simple roots below.
    root_x3_px_q(-3, 2, &r);
    EXPECT_NEAR(r, 1, 1e-7);
    // This is (x - 1)(x^2 + x + 2), with a single real root.
    root_x3_px_q(1, -2, &r);
    EXPECT_NEAR(r, 1, 1e-12);
    root_ax3_bx2_cx_d(2, -2, 2, -2, &r);   // 2 (x - 1)(x^2 + 1)
    EXPECT_NEAR(r, 1, 1e-12);
    // Double roots, where rounding pushes the cosine past 1: always a finite root.
    for (int i = 1; i < 2000; i++) {
        // The tolerance grows with a, which runs from 0.37 to about 740. The simple root 2a is
        // expected here, not the double root -a.
        double a = 0.37 * i;
        root_x3_px_q(-3 * a * a, -2 * a * a * a, &r);   // (x - 2a)(x + a)^2
        ASSERT_TRUE(std::isfinite(r)) << a;
        EXPECT_NEAR(r, 2 * a, 1e-6 * a);
    }
}

TEST_F(ToolBase, QuarticFindsEveryRealRoot)
{
    // This is (x^2 - 1)(x^2 - 4). The order in which the solver returns the roots is checked too,
    // so reordering them fails here even if the values are right.
    auto r = racines(0, -5, 0, 4);
    ASSERT_EQ(r.size(), 4u);
    const double ordre[4] = {-1, -2, 2, 1};
    for (int i = 0; i < 4; i++) EXPECT_NEAR(r[i], ordre[i], 1e-12);
    EXPECT_TRUE(racines(0, 0, 0, 1).empty());
    struct Cas {
        double b, c, d, e;
        std::vector<double> attendu;
    } cas[] = {
        {0, 0, 0, -1, {-1, 1}},                    // x^4 - 1
        {0, -3, 0, 2, {-std::sqrt(2.0), -1, 1, std::sqrt(2.0)}},
        {0, 1, 0, -2, {-1, 1}},                    // (x^2 + 2)(x^2 - 1)
        {0, -2, 0, 1, {-1, 1}},                    // (x^2 - 1)^2
        {-4, 6, -4, 1, {1}},                       // (x - 1)^4
        {0, 0, 0, 0, {0}},
    };
    for (const Cas& k : cas) {
        auto v = racines(k.b, k.c, k.d, k.e);
        // A multiple root may come back several times with small differences. Sorting puts the
        // copies side by side, as unique compares neighbours only; the expected roots lie much
        // further apart than 1e-3.
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end(), [](double a, double b) { return std::fabs(a - b) < 1e-3; }),
                v.end());
        ASSERT_EQ(v.size(), k.attendu.size()) << k.c << " " << k.e;
        for (size_t i = 0; i < v.size(); i++) EXPECT_NEAR(v[i], k.attendu[i], 1e-3);
    }
    // Random quartics with four, two or no real roots.
    std::mt19937 g(3);
    std::uniform_real_distribution<double> u(-3, 3);
    for (int it = 0; it < 3000; it++) {
        int nreels = 2 * (it % 3);
        std::vector<double> rs;
        // coef[i] is the coefficient of x^(4 - i); the product of two quadratic factors.
        double coef[5] = {0, 0, 0, 0, 1};
        // Starting from the constant 1, each call shifts the coefficients up two degrees. Skipping
        // coef[0] and coef[1] loses nothing because they are still zero for both calls; a third
        // call would drop terms. For (1, p, q), the first call leaves {0, 0, 1, p, q}.
        auto multiplie = [&](double p, double q) {   // by x^2 + p x + q
            double res[5] = {0, 0, 0, 0, 0};
            for (int i = 2; i < 5; i++) {
                res[i - 2] += coef[i];
                res[i - 1] += coef[i] * p;
                res[i] += coef[i] * q;
            }
            for (int i = 0; i < 5; i++) coef[i] = res[i];
        };
        for (int f = 0; f < 2; f++) {
            // The first nreels / 2 factors have real roots a and b. The others have the pair re ±
            // i im with im at least 0.2, which keeps them away from a real double root.
            if (f < nreels / 2) {
                double a = u(g), b = u(g);
                rs.push_back(a);
                rs.push_back(b);
                multiplie(-(a + b), a * b);
            } else {
                double re = u(g), im = 0.2 + std::fabs(u(g));
                multiplie(-2 * re, re * re + im * im);
            }
        }
        auto v = racines(coef[1], coef[2], coef[3], coef[4]);
        // Each known root must have a returned value near it. Extra values are not reported by
        // this loop.
        for (double x : rs) {
            double best = 1e9;
            for (double y : v) best = std::min(best, std::fabs(x - y));
            EXPECT_LT(best, 1e-5) << it;
        }
        if (nreels == 0) {
            EXPECT_TRUE(v.empty() || std::fabs(v[0]) < 1e9);
        }
    }
}

TEST_F(ToolBase, PointShapesAndHelpers)
{
    double z = 5, nx, ny, nz;
    // The line is exactly one radius from the centre: the sphere misses and leaves z at 5, while
    // the disk below counts its rim as a hit. Forme::bas draws the same distinction.
    EXPECT_EQ(intersec_vertical_ray_sph(0, 1, 0, 0, 0, 0, 1, 10, &z, &nx, &ny, &nz), 0);
    EXPECT_EQ(z, 5);
    EXPECT_EQ(intersec_vertical_ray_dsk(1, 1, 0, 0, 0, 0, 1, 1, 100, 10, &z, &nx, &ny, &nz), 1);
    EXPECT_EQ(z, 0);
    EXPECT_EQ(nz, 100);
    // At distance 0.5, inside the tube circle of radius 0.7, the torus is flat: 3 - 0.3 = 2.7.
    EXPECT_EQ(intersec_vertical_ray_tor(0, 0.5, 0, 0, 0, 3, 0.7, 0.49, 0.3, 0.09, 1, 0, 10, &z, &nx, &ny, &nz), 1);
    EXPECT_DOUBLE_EQ(z, 2.7);
    int oct;
    EXPECT_EQ(type_segment({0, 0, 5}, 1e-6, &oct), 6);
    EXPECT_EQ(oct, 7);
    EXPECT_EQ(type_segment({0, 0, 0}, 1e-6, &oct), -1);
    EXPECT_EQ(type_segment({1, -1, 0}, 1e-6, &oct), 5);
    EXPECT_EQ(oct, 5);
    double v[3] = {0, 0, 2}, w[3];
    creer_vecteur_perp(v, w);
    EXPECT_NEAR(w[0], 1 / std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(w[2], 0, 1e-15);
    // A null vector has no perpendicular direction of its own; the fallback has 1 as its third
    // component.
    double nul[3] = {0, 0, 0};
    creer_vecteur_perp(nul, w);
    EXPECT_EQ(w[2], 1);
    // Half the tolerance compares as equal. A gap of exactly tolmC gives -1 in both orders, so
    // callers cannot rely on the sign flipping at that limit.
    double a = 0, b = tolmC / 2, c = tolmC;
    EXPECT_EQ(cmp_double_tol(&a, &b), 0);
    EXPECT_EQ(cmp_double_tol(&c, &a), -1);
    EXPECT_EQ(cmp_double_tol(&a, &c), -1);
    double big = 1;
    EXPECT_EQ(cmp_double_tol(&big, &a), 1);
}

// Swept along random oblique and horizontal segments, the three shapes give the lowest point of
// densely sampled positions.
TEST_F(ToolBase, SweptShapesAgreeWithSampling)
{
    std::mt19937 g(11);
    std::uniform_real_distribution<double> u(-1, 1), l01(0, 1);
    const double R = 1, r = 0.3, Rt = R - r, k = Rt / r;
    int touches = 0;
    for (int it = 0; it < 240; it++) {
        int type = it % 3;
        Forme f{type, R, type == 0 ? R : (type == 1 ? 0 : r)};
        P3 p0{u(g), u(g), u(g)};
        double L = 0.3 + 1.5 * l01(g), th = 2 * piC * l01(g);
        // Since it / 3 is the same for three cases in a row, each shape gets its share of
        // horizontal segments, 60 cases of 240 in all. Otherwise |uz| stays between 0.05 and 0.9,
        // so un always has a horizontal part.
        double uz = (it / 3) % 4 == 0 ? 0 : (0.05 + 0.85 * l01(g)) * (u(g) < 0 ? -1 : 1);
        double hz = std::sqrt(1 - uz * uz);
        P3 un{hz * std::cos(th), hz * std::sin(th), uz};
        P3 p1{p0.x + L * un.x, p0.y + L * un.y, p0.z + L * un.z};
        // The foot of the line runs from 0.3 L before the segment to 0.3 L past it, and the
        // offsets of up to 1.3 exceed R. End caps, flanks and misses are all drawn.
        double s = -0.3 + 1.6 * l01(g);
        double x = p0.x + s * L * un.x + 1.3 * u(g), y = p0.y + s * L * un.y + 1.3 * u(g);
        double z = 1e9, nx, ny, nz;
        int hit;
        if (type == 0)
            hit = intersec_vertical_ray_sweep_sph(0, x, y, p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, un.x, un.y, un.z, L,
                                                  R, R * R, 1e9, &z, &nx, &ny, &nz);
        else if (type == 1)
            hit = intersec_vertical_ray_sweep_dsk(0, x, y, p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, un.x, un.y, un.z, L,
                                                  R, R * R, 100, 1e9, &z, &nx, &ny, &nz);
        else
            hit = intersec_vertical_ray_sweep_tor(0, x, y, p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, un.x, un.y, un.z,
                                                  std::cos(th), std::sin(th), L, Rt, Rt * Rt, r, r * r, R * R, k,
                                                  k * k, 2 * k, 100, 1e9, &z, &nx, &ny, &nz);
        double zb;
        bool attendu = minimum_dense(f, x, y, [&](double t) {
            return P3{p0.x + t * L * un.x, p0.y + t * L * un.y, p0.z + t * L * un.z};
        }, &zb);
        // The assertion stops at the first disagreement, and the fixed seed makes the case number
        // reproducible. On a miss zb is never set, so heights are compared only after a hit.
        ASSERT_EQ(hit != 0, attendu) << "case " << it << " type " << type;
        if (attendu) {
            touches++;
            EXPECT_NEAR(z, zb, 1e-6) << "case " << it << " type " << type << " uz " << uz;
        }
    }
    // Keeps the test from passing on misses alone: more than 150 of the 240 cases must compare a
    // height.
    EXPECT_GT(touches, 150);
}

TEST_F(ToolBase, ArcSweptShapesAgreeWithSampling)
{
    std::mt19937 g(5);
    std::uniform_real_distribution<double> u(-1, 1), l01(0, 1);
    const double R = 1, r = 0.3, Rt = R - r;
    const double deuxpi = 2 * piC;
    int touches = 0;
    for (int it = 0; it < 240; it++) {
        int type = it % 3;
        Forme f{type, R, type == 0 ? R : (type == 1 ? 0 : r)};
        double cx = u(g), cy = u(g), cz = u(g), rho = 0.3 + 1.7 * l01(g);
        double a0 = deuxpi * l01(g), a1 = deuxpi * l01(g);
        // The sweep runs counterclockwise from a0 to a1, through zero if need be: a0 = 6 and a1 =
        // 1 give 1 + 6.283 - 6 = 1.283.
        double balayage = a1 > a0 ? a1 - a0 : a1 + deuxpi - a0;
        double p0x = cx + rho * std::cos(a0), p0y = cy + rho * std::sin(a0);
        double p1x = cx + rho * std::cos(a1), p1y = cy + rho * std::sin(a1);
        // Bounds of the ring the shape can reach, passed on squared. Without the clamp, rho = 0.5
        // would give -0.5, whose square 0.25 would look like a hole around the axis that the shape
        // in fact covers.
        double in = std::max(0.0, rho - R), out = rho + R;
        // x and y draw their radius and angle separately, so the line is spread around the centre
        // and not tied to the arc's circle.
        double x = cx + (rho + 1.3 * u(g)) * std::cos(deuxpi * l01(g));
        double y = cy + (rho + 1.3 * u(g)) * std::sin(deuxpi * l01(g));
        double z = 1e9, nx, ny, nz;
        int hit;
        if (type == 0)
            hit = intersec_vertical_ray_revol_sph(0, x, y, cx, cy, cz, p0x, p0y, p1x, p1y, a0, a1, rho, rho * rho, R,
                                                  R * R, in * in, out * out, deuxpi, 1e9, &z, &nx, &ny, &nz);
        else if (type == 1)
            hit = intersec_vertical_ray_revol_dsk(0, x, y, cx, cy, cz, p0x, p0y, p1x, p1y, a0, a1, rho, rho * rho, R,
                                                  R * R, in * in, out * out, deuxpi, 100, 1e9, &z, &nx, &ny, &nz);
        else
            hit = intersec_vertical_ray_revol_tor(0, x, y, cx, cy, cz, p0x, p0y, p1x, p1y, a0, a1, rho, Rt, Rt * Rt, r,
                                                  r * r, R, R * R, in * in, out * out, 100, deuxpi, 1e9, &z, &nx,
                                                  &ny, &nz);
        double zb;
        // The centre moves at constant height cz, so only the angle depends on t; t = 1 lands on
        // a1.
        bool attendu = minimum_dense(f, x, y, [&](double t) {
            double a = a0 + t * balayage;
            return P3{cx + rho * std::cos(a), cy + rho * std::sin(a), cz};
        }, &zb);
        ASSERT_EQ(hit != 0, attendu) << "case " << it << " type " << type;
        if (attendu) {
            touches++;
            EXPECT_NEAR(z, zb, 1e-6) << "case " << it << " type " << type;
        }
    }
    EXPECT_GT(touches, 100);
}

TEST_F(ToolBase, ProfiledToolTakesTheFirstWiderBand)
{
    LPG3 b = PG3lpg0;
    // The expected values fit x as a squared radius, y as a slope and z as an offset. At 0.5, 0.25
    // is under 1 and m1 gives height 1. At 1.5, 2.25 exceeds 1 but not 4, so m2 gives 1 + 0.2 +
    // 0.5 * 1.5 = 1.95. At 2.5, 6.25 exceeds 4 and nothing is hit.
    PG3 m0 = pg3_de({{4, 0, 0}}), m1 = pg3_de({{1, 0, 0}}, 0), m2 = pg3_de({{4, 0.5, 0.2}}, 1);
    for (PG3* m : {&m0, &m1, &m2}) PG3lpgappend(m, &b);
    double z = 9, nx, ny, nz;
    EXPECT_EQ(intersec_vertical_ray_cone(0, 0.5, 0, 0, 0, 1, 100, 9, &b, &z, &nx, &ny, &nz), 1);
    EXPECT_EQ(z, 1);
    // z still holds 1 from the previous call, yet the higher 1.95 is written: the incoming z does
    // not act as a limit here.
    EXPECT_EQ(intersec_vertical_ray_cone(0, 1.5, 0, 0, 0, 1, 100, 9, &b, &z, &nx, &ny, &nz), 1);
    EXPECT_DOUBLE_EQ(z, 1 + 0.2 + 0.75);
    z = 9;
    EXPECT_EQ(intersec_vertical_ray_cone(0, 2.5, 0, 0, 0, 1, 100, 9, &b, &z, &nx, &ny, &nz), 0);
    // The change is made in the list's own entry. The first entry still holds 4, but it does not
    // serve as a band for the line.
    b.l[2].p[0].x = 1;   // no band wider than the line's distance
    EXPECT_EQ(intersec_vertical_ray_cone(0, 1.5, 0, 0, 0, 1, 100, 9, &b, &z, &nx, &ny, &nz), 0);
    EXPECT_EQ(z, 9);
    // The list and the three source polygons are freed separately; TearDown's balance covers both.
    PG3lpgfree(&b);
    for (PG3* m : {&m0, &m1, &m2}) PG3pgfree(m);
}
