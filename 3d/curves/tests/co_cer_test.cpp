// Circles and arcs as rational curves and as polynomial approximations: every point on the
// circle, the exact poles of a quarter, the span counts, circles through three points in space.
#include "co_test.h"

#include <cstring>

#include "zvco.h"

using namespace cotest;

namespace {

// Builds circles and arcs through the library's conversion calls, evaluates them with pt_courbe
// and compares the points with the circle's radius, plane and ends. Nine doubles describe an arc:
// cercle2nurbs reads start, end and centre, chge_cercle_3d_nurbs reads start, end and a third
// point of the circle. A reported type is 99 plus the kind pt_courbe expects; kinds 2 and 4 store
// four doubles per pole, already multiplied by the weight. Arrays handed out go back through freeC
// with their byte size.
class Circles : public CurveTest {
protected:
    // Largest |distance to the centre - r| over 1000 parameters, in x-y.
    static double ecart_rayon(double* p, int np, int deg, double* k, int nk, int kind, const double* c, double r)
    {
        // Only x and y enter the distance, so the height of the curve has no effect; s runs to
        // 1000 inclusive, so both ends are sampled.
        double worst = 0;
        for (int s = 0; s <= 1000; s++) {
            double q[3];
            pt_courbe(p, np, deg, k, nk, kind, s / 1000.0, q);
            worst = std::max(worst, std::fabs(std::hypot(q[0] - c[0], q[1] - c[1]) - r));
        }
        return worst;
    }
};

TEST_F(Circles, ExactArcsOfOneToFourSpans)
{
    const double pi = 4 * std::atan(1.0);
    // The span count is the sweep in quarter turns, rounded up: 1.7 pi is 3.4 quarters and gives
    // 4. Exact multiples such as pi / 2 and 1.5 pi must not spill into one more span through
    // rounding.
    struct Case {
        double sweep;
        int spans;
    } cases[] = {{pi / 3, 1}, {pi / 2, 1}, {100 * pi / 180, 2}, {pi, 2}, {1.2 * pi, 3}, {1.5 * pi, 3}, {1.7 * pi, 4}, {2 * pi, 4}};
    for (const Case& c : cases) {
        const double cx = u(-5, 5), cy = u(-5, 5), a0 = u(0, 2 * pi), r = 1.0;
        double arc[9] = {cx + r * std::cos(a0), cy + r * std::sin(a0), 2, cx + r * std::cos(a0 + c.sweep),
                         cy + r * std::sin(a0 + c.sweep), 2, cx, cy, 2};
        // Coinciding start and end ask for the whole circle. The start is copied because cos(a0 +
        // 2 pi) may differ from cos(a0) in the last bits.
        if (c.sweep == 2 * pi)
            std::memcpy(arc + 3, arc, 3 * sizeof(double));
        double *p = nullptr, *k = nullptr;
        int np, deg, nk, type;
        ASSERT_EQ(cercle2nurbs(arc, &p, &np, &deg, &k, &nk, &type), 0);
        EXPECT_EQ(np, 2 * c.spans + 1);
        EXPECT_EQ(type, c.spans == 1 ? 101 : 103);
        const int kind = type - 99;
        EXPECT_LE(ecart_rayon(p, np, deg, k, nk, kind, arc + 6, r), 1e-12) << c.sweep;
        // Each span is the circle's: middle weight squared over the end weights is cos^2(phi / 2).
        const double phi = c.sweep / c.spans;
        // Span s uses poles 2s to 2s + 2, with the weight as fourth double. Rescaling the weights
        // leaves the ratio unchanged, so no normalisation is assumed here; a quarter gives 0.5.
        for (int s = 0; s < c.spans; s++) {
            const double w0 = p[4 * (2 * s) + 3], w1 = p[4 * (2 * s + 1) + 3], w2 = p[4 * (2 * s + 2) + 3];
            EXPECT_NEAR(w1 * w1 / (w0 * w2), std::pow(std::cos(phi / 2), 2), 1e-12);
        }
        // Ends where asked.
        double e0[3], e1[3];
        pt_courbe(p, np, deg, k, nk, kind, 0, e0);
        pt_courbe(p, np, deg, k, nk, kind, 1, e1);
        EXPECT_TRUE(near(e0, arc, 1e-12));
        EXPECT_TRUE(near(e1, arc + 3, 1e-12));
        if (c.sweep == 2 * pi) {
            EXPECT_NEAR(p[4 * 1 + 3], 1 / std::sqrt(2.0), 1e-15);
        }
        freeC(p, np * 4 * sizeof(double));
        if (k)
            freeC(k, nk * sizeof(double));
    }
}

TEST_F(Circles, QuarterAndFullCircleExactly)
{
    double q[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    double *p = nullptr, *k = nullptr;
    int np, deg, nk, type;
    ASSERT_EQ(cercle2nurbs(q, &p, &np, &deg, &k, &nk, &type), 0);
    const double h = 1 / std::sqrt(2.0);
    // Poles are stored as (xw, yw, zw, w): the apex (1, 1, 0) with weight h becomes h, h, 0, h.
    const double want[12] = {1, 0, 0, 1, h, h, 0, h, 0, 1, 0, 1};
    for (int i = 0; i < 12; i++)
        EXPECT_NEAR(p[i], want[i], 1e-15);
    EXPECT_EQ(type, 101);
    // A single span comes without knots, and its degree is reported as 0 although it has three
    // poles.
    EXPECT_EQ(k, nullptr);
    EXPECT_EQ(deg, 0);
    freeC(p, 12 * sizeof(double));
    double f[9] = {1, 0, 0, 1, 0, 0, 0, 0, 0};
    ASSERT_EQ(cercle2nurbs(f, &p, &np, &deg, &k, &nk, &type), 0);
    EXPECT_EQ(np, 9);
    // Nine poles of degree 2 need 9 + 2 + 1 = 12 knots; the inner knots are double because
    // neighbouring spans share just a pole.
    EXPECT_EQ(std::vector<double>(k, k + nk), (std::vector<double>{0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}));
    freeC(p, 36 * sizeof(double));
    freeC(k, 12 * sizeof(double));
    // The three points of a quarter in space give the knots 0 0 0 1 1 1.
    double t[9] = {1, 0, 0, 0, 1, 0, h, h, 0};
    // The third point lies between the ends, so the arc is the quarter and not the other 270
    // degrees. Knots are handed out even for one span, where cercle2nurbs gives none.
    ASSERT_EQ(chge_cercle_3d_nurbs(t, 0, &p, &np, &deg, &k, &nk), 0);
    EXPECT_EQ(deg, 2);
    EXPECT_EQ(std::vector<double>(k, k + nk), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    freeC(p, np * 4 * sizeof(double));
    freeC(k, nk * sizeof(double));
    // A centre on the end point is degenerate.
    double d[9] = {1, 0, 0, 2, 0, 0, 2, 0, 0};
    // p still holds the address freed above; cleared, it shows that the failing call hands out
    // nothing.
    p = nullptr;
    EXPECT_EQ(cercle2nurbs(d, &p, &np, &deg, &k, &nk, &type), 1);
    EXPECT_EQ(p, nullptr);
}

// The span points rise with the arc and each apex at the middle height of its span.
TEST_F(Circles, HelicalArcsRiseLinearly)
{
    double arc[9] = {2, 0, 0, -2, 0, 4, 0, 0, 0};
    double *p = nullptr, *k = nullptr;
    int np, deg, nk, type;
    ASSERT_EQ(cercle2nurbs(arc, &p, &np, &deg, &k, &nk, &type), 0);
    ASSERT_EQ(np, 5);
    // A rise of 4 over 2 spans puts the span points at 0, 2, 4 and the apexes at 1, 3. The stored
    // z is weighted, hence the division below.
    const double want[5] = {0, 1, 2, 3, 4};
    for (int i = 0; i < 5; i++)
        EXPECT_NEAR(p[4 * i + 2] / p[4 * i + 3], want[i], 1e-12);
    for (int s = 0; s <= 100; s++) {
        double q[3];
        pt_courbe(p, np, deg, k, nk, 4, s / 100.0, q);
        EXPECT_NEAR(std::hypot(q[0], q[1]), 2, 1e-12);
    }
    freeC(p, np * 4 * sizeof(double));
    freeC(k, nk * sizeof(double));
}

TEST_F(Circles, CirclesThroughThreePointsInSpace)
{
    for (int n = 0; n < 20; n++) {
        double pts[9];
        for (double& v : pts)
            v = u(-10, 10);
        for (int closed : {0, 1}) {
            double *p = nullptr, *k = nullptr;
            int np, deg, nk;
            ASSERT_EQ(chge_cercle_3d_nurbs(pts, closed, &p, &np, &deg, &k, &nk), 0);
            // The centre: equidistant from the three points, in their plane.
            double e[9], m[9];
            // The call replaces the third point of e by the centre, so it gets a copy; m + 6 then
            // serves as the normal of the plane.
            std::memcpy(e, pts, sizeof e);
            ASSERT_EQ(affecte_centre_cercle_3d(e, m), 1);
            const double r = dist(pts, e + 6);
            double first[3] = {0, 0, 0}, last[3] = {0, 0, 0};
            for (int s = 0; s <= 200; s++) {
                double q[3];
                pt_courbe(p, np, deg, k, nk, 4, s / 200.0, q);
                // Three points almost in line give a very large radius, so the tolerance grows
                // with r once r exceeds 1.
                EXPECT_NEAR(dist(q, e + 6), r, 1e-9 * std::max(1.0, r));
                const double v[3] = {q[0] - e[6], q[1] - e[7], q[2] - e[8]};
                EXPECT_NEAR(v[0] * m[6] + v[1] * m[7] + v[2] * m[8], 0, 1e-9);
                if (s == 0)
                    std::memcpy(first, q, sizeof q);
                if (s == 200)
                    std::memcpy(last, q, sizeof q);
            }
            EXPECT_TRUE(near(first, pts, 1e-10));
            // The open arc ends at the second point; the closed one comes back to the first.
            EXPECT_TRUE(near(last, closed ? pts : pts + 3, 1e-10));
            freeC(p, np * 4 * sizeof(double));
            freeC(k, nk * sizeof(double));
        }
    }
    double line[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    double *p = nullptr, *k = nullptr;
    int np = -1, deg, nk;
    EXPECT_EQ(chge_cercle_3d_nurbs(line, 0, &p, &np, &deg, &k, &nk), 41);
    EXPECT_EQ(p, nullptr);
}

TEST_F(Circles, PolynomialApproximationWithinTheTolerance)
{
    const double pi = 4 * std::atan(1.0);
    struct Case {
        double sweep, tol;
        int pieces;
    } cases[] = {{pi, 0.01, 4}, {pi / 6, 0.01, 2}, {pi / 2, 0.001, 2}, {1.5 * pi, 0.0001, 6}};
    for (const Case& c : cases) {
        double arc[9] = {3, 0, 0, 3 * std::cos(c.sweep), 3 * std::sin(c.sweep), 0, 0, 0, 0};
        double *p = nullptr, *k = nullptr;
        int np, deg, nk, type;
        ASSERT_EQ(cercle_bspline_3d(arc, c.tol, &p, &np, &deg, &k, &nk, &type), 0);
        EXPECT_EQ(type, 102);
        // Pieces share their end poles, so 4 pieces have 4 * deg + 1 poles.
        EXPECT_EQ((np - 1) / deg, c.pieces);
        const double o[3] = {0, 0, 0};
        // Type 102 is kind 3, with three doubles per pole and no weight: a polynomial can only
        // approach the circle, so the bound is the requested tolerance.
        EXPECT_LE(ecart_rayon(p, np, deg, k, nk, 3, o, 3), c.tol) << c.sweep;
        freeC(p, np * 3 * sizeof(double));
        freeC(k, nk * sizeof(double));
    }
    double tiny[9] = {1e-5, 0, 0, 0, 1e-5, 0, 0, 0, 0};
    double *p = nullptr, *k = nullptr;
    int np, deg, nk, type;
    EXPECT_EQ(cercle_bspline_3d(tiny, 0.01, &p, &np, &deg, &k, &nk, &type), 44);
}

TEST_F(Circles, ArcElementsStayArcsUnlessAsked)
{
    double e[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    const std::vector<double> before(e, e + 9);
    double *p = nullptr, *k = nullptr;
    // np and nk start at 7 so that zeros afterwards prove the call wrote them.
    int np = 7, deg = 0, nk = 7, code = -1, sens = 1;
    EXPECT_EQ(courbe_cercle_3d(3, 0, 0, e, &sens, &p, &np, &deg, &k, &nk, &code), 1);
    EXPECT_EQ(np, 0);
    EXPECT_EQ(nk, 0);
    EXPECT_EQ(std::vector<double>(e, e + 9), before);
    // Forced: the NURBS of the arc.
    EXPECT_EQ(courbe_cercle_3d(3, 0, 1, e, &sens, &p, &np, &deg, &k, &nk, &code), 1);
    EXPECT_EQ(code, 101);
    EXPECT_EQ(np, 3);
    freeC(p, np * 4 * sizeof(double));
    // A curve type is copied into new arrays.
    Curve c = random_curve(3);
    // cp and ck go in pointing to the curve's arrays and come out pointing to copies, so freeing
    // them leaves the curve alone.
    double* cp = c.p();
    double* ck = c.k();
    np = c.npoles();
    nk = c.nknots();
    EXPECT_EQ(courbe_cercle_3d(102, 0, 0, e, &sens, &cp, &np, &deg, &ck, &nk, &code), 1);
    EXPECT_EQ(code, 102);
    EXPECT_NE(cp, c.p());
    EXPECT_EQ(std::vector<double>(cp, cp + 3 * np), c.poles);
    freeC(cp, 3 * np * sizeof(double));
    freeC(ck, nk * sizeof(double));
    EXPECT_EQ(courbe_cercle_3d(2, 0, 0, e, &sens, &p, &np, &deg, &k, &nk, &code), 0);
}

}  // namespace

namespace {

// The power form of a Bezier curve evaluates as the curve itself, at every degree the
// coefficient matrix holds, within the rounding of the power sum (its coefficients grow with the
// degree).
TEST_F(Circles, PowerCoefficientsOfABezierCurve)
{
    for (int n : {1, 2, 4, 9, 16, 21}) {
        SCOPED_TRACE(n);
        std::vector<double> p(3 * n), a(3 * n);
        for (double& v : p)
            v = u(-10, 10);
        ASSERT_EQ(po2co_courbe(n, p.data(), a.data()), 0);
        for (int s = 0; s <= 20; s++) {
            const double t = s / 20.0;
            double q[3], h[3] = {0, 0, 0}, grandeur[3] = {0, 0, 0};
            pt_courbe(p.data(), n, n - 1, nullptr, 0, 1, t, q);
            // Horner's scheme from the highest power down, a[3 * j + c] being the coefficient of
            // t^j: for n = 2, h = a1 * t + a0. grandeur sums the absolute coefficients, which
            // bounds the terms for t from 0 to 1, and scales the tolerance where large terms
            // cancel.
            for (int j = n - 1; j >= 0; j--)
                for (int c = 0; c < 3; c++) {
                    h[c] = h[c] * t + a[3 * j + c];
                    grandeur[c] += std::fabs(a[3 * j + c]);
                }
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(h[c], q[c], 1e-14 * grandeur[c] + 1e-12) << t;
        }
    }
}

}  // namespace
