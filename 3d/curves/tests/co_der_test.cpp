// Derivatives and Frenet frames of random curves against Open CASCADE, the exact cases of a
// parabola, a line and a circle, and the curve records: split, join, NURBS copy.
#include "co_test.h"

#include <cstring>

#include "zvco.h"

using namespace cotest;

namespace {

class Derivatives : public CurveTest {
protected:
    // The length of the knot span holding t (t not on a knot), 1 for Bezier kinds.
    static double span(const Curve& c, double t)
    {
        if (c.kind <= 2)
            return 1.0;
        for (int i = 1; i < c.nknots(); i++)
            if (c.knots[i - 1] <= t && t < c.knots[i])
                return c.knots[i] - c.knots[i - 1];
        return 0.0;
    }
};

// The oracle's Bezier derivatives lose digits past degree 20 or so (ours agree with central
// differences there, see below): its cases stay at 16 poles.
TEST_F(Derivatives, RandomCurvesMatchTheOraclePerSegment)
{
    for (int kind = 1; kind <= 4; kind++)
        for (int n = 0; n < 40; n++) {
            Curve c = random_curve(kind, 16);
            Handle(Geom_BSplineCurve) o = oracle(c);
            for (int s = 0; s < 20; s++) {
                const double t = u(0.001, 0.999);
                const double h = span(c, t);
                double d1[3], d2[3];
                ASSERT_EQ(d1_courbe(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), kind, t, d1), 0);
                ASSERT_EQ(d2_courbe(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), kind, t, d2), 0);
                gp_Pnt p;
                gp_Vec v1, v2;
                o->D2(t, p, v1, v2);
                const double e1[3] = {v1.X() * h, v1.Y() * h, v1.Z() * h};
                const double e2[3] = {v2.X() * h * h, v2.Y() * h * h, v2.Z() * h * h};
                EXPECT_TRUE(near(d1, e1, 1e-8)) << "kind " << kind << " t " << t;
                EXPECT_TRUE(near(d2, e2, 1e-7)) << "kind " << kind << " t " << t;
            }
        }
}

TEST_F(Derivatives, HighDegreeBezierMatchesCentralDifferences)
{
    for (int kind : {1, 2})
        for (int n = 0; n < 20; n++) {
            Curve c = random_curve(kind);
            const double t = u(0.05, 0.95), h = 1e-5;
            double d1[3];
            ASSERT_EQ(d1_courbe(c.p(), c.npoles(), 0, nullptr, 0, kind, t, d1), 0);
            const Pt3 a = reference_point(c, t + h), b = reference_point(c, t - h);
            const double fd[3] = {(a[0] - b[0]) / (2 * h), (a[1] - b[1]) / (2 * h), (a[2] - b[2]) / (2 * h)};
            EXPECT_TRUE(near(d1, fd, 1e-6)) << kind << " " << c.npoles();
        }
}

TEST_F(Derivatives, FramesAreOrthonormalAndRightHanded)
{
    for (int kind = 1; kind <= 4; kind++)
        for (int n = 0; n < 30; n++) {
            Curve c = random_curve(kind);
            Handle(Geom_BSplineCurve) o = oracle(c);
            const double t = u(0.01, 0.99);
            double pt[3], d1[3], d2[3], f[9];
            int deg = -1;
            ASSERT_EQ(triedre_frenet(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), kind, t, pt, d1, d2, f, &deg), 1);
            const double* N = f;
            const double* B = f + 3;
            const double* T = f + 6;
            for (const double* v : {N, B, T})
                EXPECT_NEAR(norm(v), 1, 1e-12);
            EXPECT_NEAR(N[0] * T[0] + N[1] * T[1] + N[2] * T[2], 0, 1e-12);
            EXPECT_NEAR(N[0] * B[0] + N[1] * B[1] + N[2] * B[2], 0, 1e-12);
            // B = T x N.
            const double x[3] = {T[1] * N[2] - T[2] * N[1], T[2] * N[0] - T[0] * N[2], T[0] * N[1] - T[1] * N[0]};
            EXPECT_TRUE(near(x, B, 1e-12));
            // T along the oracle's first derivative, N on the side of its second.
            gp_Pnt p;
            gp_Vec v1, v2;
            o->D2(t, p, v1, v2);
            const gp_Vec tt = v1.Normalized();
            EXPECT_NEAR(tt.X() * T[0] + tt.Y() * T[1] + tt.Z() * T[2], 1, 1e-9);
            if (deg == 0) {
                EXPECT_GT(v2.X() * N[0] + v2.Y() * N[1] + v2.Z() * N[2], 0);
            }
        }
}

TEST_F(Derivatives, ExactCases)
{
    // A parabola.
    double p[9] = {0, 0, 0, 1, 2, 0, 2, 0, 0};
    double d1[3], d2[3], pt[3], f[9];
    int deg = -1;
    d1_courbe(p, 3, 2, nullptr, 0, 1, 0.5, d1);
    d2_courbe(p, 3, 2, nullptr, 0, 1, 0.5, d2);
    EXPECT_NEAR(d1[0], 2, 1e-15);
    EXPECT_NEAR(d1[1], 0, 1e-15);
    EXPECT_NEAR(d2[1], -8, 1e-15);
    ASSERT_EQ(triedre_frenet(p, 3, 2, nullptr, 0, 1, 0.5, pt, d1, d2, f, &deg), 1);
    const double want[9] = {0, -1, 0, 0, 0, -1, 1, 0, 0};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(f[i], want[i], 1e-15);
    EXPECT_EQ(deg, 0);
    // A vertical line: the substitute normal (d1.z, d1.x, 0).
    double l[6] = {0, 0, 0, 0, 0, 5};
    ASSERT_EQ(triedre_frenet(l, 2, 1, nullptr, 0, 1, 0.3, pt, d1, d2, f, &deg), 1);
    EXPECT_EQ(deg, 1);
    EXPECT_EQ(d2[0], 5);
    const double wl[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(f[i], wl[i], 1e-15);
    // Second derivative of a two-pole curve: zero at constant speed (plain, or equal weights);
    // along the line when the weights differ, as C = A / W says: C'' = 2 A dW^2 / W^3 - 2 dA dW / W^2.
    double r[8] = {0, 0, 0, 1, 2, 2, 2, 2};
    double e[8] = {0, 0, 0, 2, 3, 0, 0, 2};
    EXPECT_EQ(d2_courbe(l, 2, 1, nullptr, 0, 1, 0.5, d2), 0);
    EXPECT_EQ(norm(d2), 0);
    EXPECT_EQ(d2_courbe(e, 2, 1, nullptr, 0, 2, 0.5, d2), 0);
    EXPECT_EQ(norm(d2), 0);
    EXPECT_EQ(d2_courbe(r, 2, 1, nullptr, 0, 2, 0.5, d2), 0);
    // A = (2t, 2t, 2t), W = 1 + t: C = 2t / (1 + t), C'' = -4 / (1 + t)^3.
    EXPECT_NEAR(d2[0], -4 / std::pow(1.5, 3), 1e-14);
    EXPECT_NEAR(d2[2], -4 / std::pow(1.5, 3), 1e-14);
    // The clamped cubic with knots 0 0 0 0 .5 1 1 1 1 is differentiated on its first segment.
    Curve c;
    c.kind = 3;
    c.degree = 3;
    c.poles = {0, 0, 0, 1, 2, 0, 2, 2, 0, 3, 0, 0, 4, 1, 1};
    c.knots = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    Handle(Geom_BSplineCurve) o = oracle(c);
    for (double t : {0.25, 0.5}) {
        d1_courbe(c.p(), 5, 3, c.k(), 9, 3, t, d1);
        const gp_Vec v = o->DN(t, 1);
        EXPECT_NEAR(d1[0], v.X() / 2, 1e-12);
        EXPECT_NEAR(d1[1], v.Y() / 2, 1e-12);
    }
    // A circle as a NURBS: curvature 1 / R through the frame and derivatives.
    double* cp = nullptr;
    double* ck = nullptr;
    int np, dg, nk, type;
    double arc[9] = {3, 1, 0, 3, 1, 0, 1, 1, 0};
    ASSERT_EQ(cercle2nurbs(arc, &cp, &np, &dg, &ck, &nk, &type), 0);
    for (double t : {0.1, 0.3, 0.62, 0.9}) {
        ASSERT_EQ(triedre_frenet(cp, np, dg, ck, nk, 4, t, pt, d1, d2, f, &deg), 1);
        double x[3];
        x[0] = d1[1] * d2[2] - d1[2] * d2[1];
        x[1] = d1[2] * d2[0] - d1[0] * d2[2];
        x[2] = d1[0] * d2[1] - d1[1] * d2[0];
        EXPECT_NEAR(norm(x) / std::pow(norm(d1), 3), 0.5, 1e-10);
        // N points to the centre.
        EXPECT_NEAR(pt[0] + 2 * f[0], 1, 1e-10);
        EXPECT_NEAR(pt[1] + 2 * f[1], 1, 1e-10);
    }
    freeC(cp, np * 4 * sizeof(double));
    freeC(ck, nk * sizeof(double));
    // Kinds outside 1 to 4.
    EXPECT_EQ(d1_courbe(p, 3, 2, nullptr, 0, 7, 0.5, d1), 2);
    EXPECT_EQ(d2_courbe(p, 3, 2, nullptr, 0, 0, 0.5, d2), 2);
}

class Records : public CurveTest {};

TEST_F(Records, SplitAndJoinRecords)
{
    // Three cubic segments joined: 10 poles, kind 3; split again, the same segments.
    double a[12] = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0};
    double b[12] = {3, 0, 0, 4, -1, 0, 5, -1, 0, 6, 0, 0};
    double c[12] = {6, 0, 0, 7, 1, 0, 8, 1, 1, 9, 0, 1};
    COURBE s[3];
    double* ps[3] = {a, b, c};
    for (int i = 0; i < 3; i++) {
        init_courbe(&s[i]);
        s[i].cas = 1;
        s[i].nbp = 4;
        s[i].deg = 3;
        s[i].adrpts = ps[i];
    }
    COURBE j;
    ASSERT_EQ(recompose_courbe(s, 3, &j), 0);
    EXPECT_EQ(j.nbp, 10);
    EXPECT_EQ(j.cas, 3);
    EXPECT_EQ(j.deg, 3);
    EXPECT_EQ(j.nbn, 14);
    COURBE* back = nullptr;
    int nb = 0;
    ASSERT_EQ(decompose_courbe(j, 0, &back, &nb), 1);
    ASSERT_EQ(nb, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(back[i].cas, 1);
        EXPECT_EQ(back[i].nbp, 4);
        for (int k = 0; k < 12; k++)
            EXPECT_NEAR(back[i].adrpts[k], ps[i][k], 1e-14);
        libere_courbe(back[i]);
    }
    freeC(back, 3 * sizeof(COURBE));
    libere_courbe(j);
    // Kinds outside 1 to 4 are refused before anything is allocated.
    COURBE bad;
    init_courbe(&bad);
    bad.cas = 9;
    back = reinterpret_cast<COURBE*>(&bad);
    EXPECT_EQ(decompose_courbe(bad, 0, &back, &nb), -1);
    EXPECT_EQ(back, nullptr);
    EXPECT_EQ(recompose_courbe(&bad, 1, &j), -1);
}

TEST_F(Records, NurbsCopies)
{
    double cubic[12] = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0};
    double *p = nullptr, *k = nullptr;
    int np, deg, nk;
    ASSERT_EQ(alloc_transforme_courbe_nurb(1, cubic, 4, 0, nullptr, 0, &p, &np, &deg, &k, &nk), 0);
    EXPECT_EQ(np, 4);
    EXPECT_EQ(deg, 3);
    EXPECT_EQ(std::vector<double>(k, k + nk), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(p[4 * i + 3], 1.0);
        EXPECT_EQ(p[4 * i], cubic[3 * i]);
    }
    freeC(p, 16 * sizeof(double));
    freeC(k, 8 * sizeof(double));
    Curve n = random_curve(4);
    ASSERT_EQ(alloc_transforme_courbe_nurb(4, n.p(), n.npoles(), n.degree, n.k(), n.nknots(), &p, &np, &deg, &k, &nk), 0);
    EXPECT_EQ(std::vector<double>(p, p + 4 * np), n.poles);
    EXPECT_EQ(std::vector<double>(k, k + nk), n.knots);
    EXPECT_EQ(deg, n.degree);
    freeC(p, 4 * np * sizeof(double));
    freeC(k, nk * sizeof(double));
}

}  // namespace
