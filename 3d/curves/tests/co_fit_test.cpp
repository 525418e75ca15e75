// Curves through points (spans joined into one spline), least squares and the single-cubic fit.
#include "co_test.h"

#include <cstring>

#include "zvco.h"

using namespace cotest;

namespace {

class Fitting : public CurveTest {
protected:
    static Pt3 at(const COURBE& c, double t)
    {
        Pt3 p;
        pt_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, t, p.data());
        return p;
    }
    // The parameter of each span start of a joined curve of nseg spans.
    static double start_of(int i, int nseg) { return (double)i / nseg; }
};

TEST_F(Fitting, SplinesPassThroughTheirPointsAndEndTangents)
{
    for (int n = 0; n < 20; n++) {
        const int count = ui(2, 12);
        std::vector<double> pts;
        for (int i = 0; i < count; i++)
            pts.insert(pts.end(), {u(-10, 10), u(-10, 10), u(-10, 10)});
        double s[3] = {u(-1, 1), u(-1, 1), 1}, e[3] = {1, u(-1, 1), u(-1, 1)};
        for (double ratio : {1 + 1e-4, 1e-4}) {
            COURBE c;
            init_courbe(&c);
            ASSERT_EQ(interpol_spl(count, pts.data(), s, 0, e, 0, &c, ratio), 0);
            EXPECT_EQ(c.nbp, 3 * (count - 1) + 1);
            EXPECT_EQ(c.deg, 3);
            for (int i = 0; i < count; i++) {
                const Pt3 p = at(c, start_of(i, count - 1));
                EXPECT_TRUE(near(p.data(), &pts[3 * i], 1e-9)) << i;
            }
            double d0[3], d1[3];
            d1_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, 0, d0);
            d1_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, 1, d1);
            double x[3];
            EXPECT_LT(vect_3d(d0, s, x) / (norm(d0) * norm(s)), 1e-9);
            EXPECT_GT(scal_3d(d0, s), 0);
            EXPECT_LT(vect_3d(d1, e, x) / (norm(d1) * norm(e)), 1e-9);
            EXPECT_GT(scal_3d(d1, e), 0);
            libere_courbe(c);
        }
    }
}

TEST_F(Fitting, PointsOnACircleGiveSpansOnTheCircle)
{
    // Steps of 60 degrees on a circle of radius 2, ends imposed along it.
    const double pi = 4 * std::atan(1.0);
    std::vector<double> pts;
    for (int i = 0; i < 5; i++)
        pts.insert(pts.end(), {1 + 2 * std::cos(i * pi / 3), 2 * std::sin(i * pi / 3), 0});
    double s[3] = {0, 1, 0}, e[3] = {-std::sin(4 * pi / 3), std::cos(4 * pi / 3), 0};
    COURBE c;
    init_courbe(&c);
    ASSERT_EQ(interpol_spl(5, pts.data(), s, 0, e, 0, &c, 1e-4), 0);
    EXPECT_EQ(c.rat, 1);
    EXPECT_EQ(c.cas, 4);
    for (int k = 0; k <= 1000; k++) {
        const Pt3 p = at(c, k / 1000.0);
        EXPECT_NEAR(std::hypot(p[0] - 1, p[1]), 2, 1e-9) << k;
    }
    libere_courbe(c);
    // Without conics: plain cubics, not rational, still through the points.
    init_courbe(&c);
    ASSERT_EQ(interpol_spl(5, pts.data(), s, 0, e, 0, &c, 1 + 1e-4), 0);
    EXPECT_EQ(c.rat, 0);
    EXPECT_EQ(c.cas, 3);
    libere_courbe(c);
}

TEST_F(Fitting, TurnsAboveARightAngleStayOnTheCircle)
{
    // Two points 100 and 120 degrees apart with their circle tangents: one rational span.
    const double pi = 4 * std::atan(1.0);
    for (double deg : {100.0, 119.0}) {
        const double a = deg * pi / 180;
        double pts[6] = {1, 0, 0, std::cos(a), std::sin(a), 0};
        double s[3] = {0, 1, 0}, e[3] = {-std::sin(a), std::cos(a), 0};
        COURBE c;
        init_courbe(&c);
        ASSERT_EQ(interpol_spl(2, pts, s, 0, e, 0, &c, 1e-4), 0);
        EXPECT_EQ(c.rat, 1) << deg;
        for (int k = 0; k <= 200; k++) {
            const Pt3 p = at(c, k / 200.0);
            EXPECT_NEAR(std::hypot(p[0], p[1]), 1, 1e-9) << deg << " " << k;
        }
        libere_courbe(c);
    }
    // Beyond 120 degrees never a conic.
    const double a = 130 * pi / 180;
    double pts[6] = {1, 0, 0, std::cos(a), std::sin(a), 0};
    double s[3] = {0, 1, 0}, e[3] = {-std::sin(a), std::cos(a), 0};
    COURBE c;
    init_courbe(&c);
    ASSERT_EQ(interpol_spl(2, pts, s, 0, e, 0, &c, 1e-4), 0);
    EXPECT_EQ(c.rat, 0);
    libere_courbe(c);
}

TEST_F(Fitting, DroppedPointsLeaveNoBreak)
{
    // The second point repeats the first, the fourth the third: both are dropped, and the curve
    // runs on without a jump through the points kept.
    double pts[18] = {0, 0, 0, 0, 0, 0.00001, 3, 1, 0, 3, 1.00001, 0, 6, 0, 0, 9, 2, 0};
    double s[3] = {1, 0, 0}, e[3] = {1, 0, 0};
    COURBE c;
    init_courbe(&c);
    ASSERT_EQ(interpol_spl(6, pts, s, 1, e, 1, &c, 1 + 1e-4), 0);
    EXPECT_EQ(c.nbp, 3 * 3 + 1);
    Pt3 prev = at(c, 0);
    double longest = 0;
    for (int k = 1; k <= 2000; k++) {
        const Pt3 p = at(c, k / 2000.0);
        longest = std::max(longest, dist(p.data(), prev.data()));
        prev = p;
    }
    EXPECT_LT(longest, 0.05);
    for (int i : {0, 2, 4, 5}) {
        double best = 1e9;
        for (int k = 0; k <= 3; k++) {
            const Pt3 p = at(c, k / 3.0);
            best = std::min(best, dist(p.data(), pts + 3 * i));
        }
        EXPECT_LT(best, 1e-9) << i;
    }
    libere_courbe(c);
}

TEST_F(Fitting, TangentsAndSpanEdges)
{
    // Two points, free ends: the inner poles on the chord.
    double two[6] = {0, 0, 0, 3, 0, 0};
    double v[3] = {0, 0, 0};
    COURBE c;
    init_courbe(&c);
    ASSERT_EQ(interpol_spl(2, two, v, 1, v, 1, &c, 1), 0);
    ASSERT_EQ(c.nbp, 4);
    EXPECT_NEAR(c.adrpts[3], 1, 1e-15);
    EXPECT_NEAR(c.adrpts[6], 2, 1e-15);
    EXPECT_EQ(c.adrpts[4], 0);
    libere_courbe(c);
    // A straight row: every tangent along it, every span straight, kind 2.
    double row[12] = {0, 0, 0, 1, 1, 1, 3, 3, 3, 4, 4, 4};
    int keep[4] = {1, 1, 1, 1}, kind = 0;
    double t[12], spans[48];
    ASSERT_EQ(calcul_vecteurs_tgts(4, row, keep, t, v, 1, v, 1), 0);
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(t[3 * i], 1 / std::sqrt(3.0), 1e-15);
    ASSERT_EQ(calcul_poles_beziers(4, row, keep, t, &kind, spans, 1), 0);
    EXPECT_EQ(kind, 2);
    // An imposed end vector of no length.
    double small[3] = {1e-9, 0, 0};
    init_courbe(&c);
    EXPECT_EQ(interpol_spl(2, two, small, 0, v, 1, &c, 1), 233);
    EXPECT_EQ(c.adrpts, nullptr);
    // A dropped point takes the tangent before it.
    double pts[9] = {0, 0, 0, 1, 1, 0, 2, 0, 0};
    int k2[3] = {1, 0, 1};
    double t2[9];
    ASSERT_EQ(calcul_vecteurs_tgts(3, pts, k2, t2, v, 1, v, 1), 0);
    EXPECT_EQ(std::memcmp(t2 + 3, t2, 3 * sizeof(double)), 0);
}

class Smoothing : public CurveTest {};

TEST_F(Smoothing, LeastSquaresNormalEquationsHold)
{
    for (int n : {5, 12, 40})
        for (int degree : {0, 1, 3, 6, 15}) {
            if (degree + 1 > n)
                continue;
            std::vector<double> pts;
            for (int i = 0; i < n; i++)
                pts.insert(pts.end(), {u(-5, 5), u(-5, 5), u(-5, 5)});
            double* p = nullptr;
            int m = 0;
            ASSERT_EQ(lissage(n, pts.data(), degree, &p, &m), 0) << n << " " << degree;
            ASSERT_EQ(m, degree + 1);
            // B^T (B P - p) = 0, coordinate by coordinate, with B the Bernstein matrix.
            std::vector<double> t(n), b((size_t)m * n);
            for (int j = 0; j < n; j++)
                t[j] = (double)j / (n - 1);
            mat_coeff(m, n, t.data(), b.data());
            double scale = 0;
            for (double x : pts)
                scale = std::max(scale, std::fabs(x));
            for (int c = 0; c < 3; c++)
                for (int i = 0; i < m; i++) {
                    double g = 0;
                    for (int j = 0; j < n; j++) {
                        double bp = 0;
                        for (int k = 0; k < m; k++)
                            bp += b[(size_t)k * n + j] * p[3 * k + c];
                        g += b[(size_t)i * n + j] * (bp - pts[3 * j + c]);
                    }
                    EXPECT_NEAR(g, 0, 1e-7 * scale * n) << n << " " << degree;
                }
            if (degree == 0)
                for (int c = 0; c < 3; c++) {
                    double mean = 0;
                    for (int j = 0; j < n; j++)
                        mean += pts[3 * j + c] / n;
                    EXPECT_NEAR(p[c], mean, 1e-12);
                }
            freeC(p, m * 3 * sizeof(double));
        }
}

TEST_F(Smoothing, EdgesOfTheFit)
{
    // As many points as poles: the curve interpolates, its ends are the end points.
    double pts[12] = {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 0};
    double* p = nullptr;
    int m = 0;
    ASSERT_EQ(lissage(4, pts, 3, &p, &m), 0);
    EXPECT_NEAR(p[0], 0, 1e-12);
    EXPECT_NEAR(p[9], 4, 1e-12);
    for (int j = 0; j < 4; j++) {
        double q[3];
        pt_courbe(p, 4, 3, nullptr, 0, 1, j / 3.0, q);
        EXPECT_TRUE(near(q, pts + 3 * j, 1e-10));
    }
    freeC(p, 12 * sizeof(double));
    // Fewer points than poles lowers the degree.
    ASSERT_EQ(lissage(3, pts, 5, &p, &m), 0);
    EXPECT_EQ(m, 3);
    freeC(p, 9 * sizeof(double));
    // A single point has no parameter steps: refused, nothing handed out.
    p = nullptr;
    EXPECT_EQ(lissage(1, pts, 3, &p, &m), 1);
    EXPECT_EQ(p, nullptr);
    // Any pole count: the basis of 40 poles sums to 1 and is symmetric.
    std::vector<double> ts = {0.0, 0.1, 0.37, 0.5, 0.93}, big(40 * ts.size());
    mat_coeff(40, (int)ts.size(), ts.data(), big.data());
    for (size_t j = 0; j < ts.size(); j++) {
        double sum = 0;
        for (int i = 0; i < 40; i++)
            sum += big[i * ts.size() + j];
        EXPECT_NEAR(sum, 1, 1e-12);
    }
    EXPECT_NEAR(big[3 * ts.size() + 3], big[36 * ts.size() + 3], 1e-15);
    // The basis at the ends.
    double t[2] = {0, 1}, b[8];
    mat_coeff(4, 2, t, b);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[7], 1);
    EXPECT_EQ(b[6], 0);
}

TEST_F(Smoothing, SingleCubicFit)
{
    // Five points: no search, the Hermite cubic of the first and last points with V0 and V4.
    double pts[15] = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 1, 0, 4, 0, 0};
    double dirs[15] = {1, 2, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 2, -1, 0};
    double co[12];
    ASSERT_EQ(exec_lissag_deg4(5, pts, dirs, co), 0);
    const double want[12] = {0, 0, 0, 1, 2, 0, -3 * 0 + 12 - 2 - 2, -4 + 1, 0, -8 + 1 + 2, 2 - 1, 0};
    for (int i = 0; i < 12; i++)
        EXPECT_NEAR(co[i], want[i], 1e-12) << i;
    EXPECT_EQ(dirs[12], 2);
    // Four points on a cubic with its own directions: the fit finds it.
    auto cub = [](double t, double* p) {
        p[0] = t;
        p[1] = t * t;
        p[2] = t * t * t;
    };
    auto der = [](double t, double* p) {
        p[0] = 1;
        p[1] = 2 * t;
        p[2] = 3 * t * t;
    };
    double q[12], d[12];
    const double ts[4] = {0, 0.3, 0.7, 1};
    for (int i = 0; i < 4; i++) {
        cub(ts[i], q + 3 * i);
        der(ts[i], d + 3 * i);
    }
    ASSERT_EQ(exec_lissag_deg4(4, q, d, co), 0);
    for (int s = 0; s <= 10; s++) {
        const double t = s / 10.0;
        double p[3], r[3];
        cub(t, r);
        for (int c = 0; c < 3; c++)
            p[c] = co[c] + t * (co[3 + c] + t * (co[6 + c] + t * co[9 + c]));
        EXPECT_TRUE(near(p, r, 1e-2));
    }
    double bad[12] = {0, 0, 0, 1e-9, 0, 0, 1, 0, 0, 1, 0, 0};
    const std::vector<double> c0(co, co + 12);
    EXPECT_EQ(exec_lissag_deg4(4, q, bad, co), 249);
    EXPECT_EQ(std::vector<double>(co, co + 12), c0);
}

}  // namespace
