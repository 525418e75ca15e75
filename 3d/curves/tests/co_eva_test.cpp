// Points, knot vectors, lengths, degree elevation and reversal of curves, on random curves of
// every kind against a Cox-de Boor evaluator and Open CASCADE, and on exact cases.
#include "co_test.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "zvco.h"

using namespace cotest;

namespace {

class Evaluation : public CurveTest {};

TEST_F(Evaluation, RandomCurvesMatchCoxDeBoorAndTheOracle)
{
    for (int kind = 1; kind <= 4; kind++)
        for (int n = 0; n < 60; n++) {
            Curve c = random_curve(kind);
            Handle(Geom_BSplineCurve) o = oracle(c);
            for (int s = 0; s <= 40; s++) {
                const double t = s == 40 ? 1.0 : (s == 0 ? 0.0 : u(0, 1));
                double p[3];
                ASSERT_EQ(pt_courbe(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), kind, t, p), 0);
                const Pt3 r = reference_point(c, t);
                const gp_Pnt g = o->Value(t);
                const double q[3] = {g.X(), g.Y(), g.Z()};
                EXPECT_TRUE(near(p, r.data(), 1e-10)) << "kind " << kind << " t " << t;
                EXPECT_TRUE(near(p, q, 1e-10)) << "kind " << kind << " t " << t;
            }
        }
}

TEST_F(Evaluation, HomogeneousPointIsTheUndividedValue)
{
    for (int kind : {2, 4}) {
        Curve c = random_curve(kind);
        const double t = 0.37;
        double h[4], p[3];
        ASSERT_EQ(pt_courbehmg(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), kind, t, h), 0);
        ASSERT_EQ(pt_courbe(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), kind, t, p), 0);
        const double q[3] = {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
        EXPECT_TRUE(near(p, q, 1e-12));
    }
    Curve b = random_curve(1);
    double h[4] = {7, 7, 7, 7};
    EXPECT_EQ(pt_courbehmg(b.p(), b.npoles(), 0, nullptr, 0, 1, 0.5, h), 1);
    EXPECT_EQ(h[0], 7);
}

TEST_F(Evaluation, EndsKnotsAndDegenerateInputs)
{
    // Clamped ends give the end poles; a parameter on an interior knot the same point from
    // either side.
    Curve c;
    c.kind = 4;
    c.degree = 3;
    c.poles = {0, 0, 0, 1, 2, 2, 0, 2, 6, 0, 0, 3, 4, 4, 4, 2, 5, 5, 0, 1};
    c.knots = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    double p[3];
    ASSERT_EQ(pt_courbe(c.p(), 5, 3, c.k(), 9, 4, 0.0, p), 0);
    EXPECT_NEAR(dist(p, std::array<double, 3>{0, 0, 0}.data()), 0, 1e-15);
    ASSERT_EQ(pt_courbe(c.p(), 5, 3, c.k(), 9, 4, 1.0 - 1e-9, p), 0);
    EXPECT_NEAR(p[0], 5, 1e-7);
    EXPECT_NEAR(p[1], 5, 1e-7);
    double l[3], r[3];
    pt_courbe(c.p(), 5, 3, c.k(), 9, 4, 0.5 - 1e-13, l);
    pt_courbe(c.p(), 5, 3, c.k(), 9, 4, 0.5 + 1e-13, r);
    pt_courbe(c.p(), 5, 3, c.k(), 9, 4, 0.5, p);
    EXPECT_TRUE(near(p, l, 1e-11));
    EXPECT_TRUE(near(p, r, 1e-11));

    // Weights all 1 give the non-rational curve.
    Curve b = random_curve(3);
    Curve w = b;
    w.kind = 4;
    w.poles.clear();
    for (int i = 0; i < b.npoles(); i++) {
        w.poles.insert(w.poles.end(), b.poles.begin() + 3 * i, b.poles.begin() + 3 * i + 3);
        w.poles.push_back(1.0);
    }
    double pb[3], pw[3];
    pt_courbe(b.p(), b.npoles(), b.degree, b.k(), b.nknots(), 3, 0.61, pb);
    pt_courbe(w.p(), w.npoles(), w.degree, w.k(), w.nknots(), 4, 0.61, pw);
    EXPECT_TRUE(near(pb, pw, 1e-14));

    double one[3] = {1, 2, 3}, out[3] = {9, 9, 9};
    EXPECT_EQ(pt_courbe(one, 1, 0, nullptr, 0, 1, 0.7, out), 0);
    EXPECT_EQ(out[1], 2);
    double keep[3] = {9, 9, 9};
    EXPECT_EQ(pt_courbe(one, 1, 0, nullptr, 0, 5, 0.7, keep), 2);
    EXPECT_EQ(keep[0], 9);
}

TEST_F(Evaluation, FailedRationalPointsNeverDivideByAZeroWeight)
{
    // Weights (1, -1, 1): W(1/2) = 0; the point falls back to the first pole.
    double a[12] = {2, 4, 6, 1, -1, -1, -1, -1, 5, 5, 5, 1};
    double p[3] = {9, 9, 9};
    EXPECT_EQ(pt_courbe(a, 3, 2, nullptr, 0, 2, 0.5, p), 1);
    EXPECT_EQ(p[0], 2);
    EXPECT_EQ(p[2], 6);
    // Weights (0, 1, -1): W(2/3) = 0 and the first weight is null too: the point stays.
    double b[12] = {0, 0, 0, 0, 1, 1, 1, 1, -2, -2, -2, -1};
    double q[3] = {9, 8, 7};
    EXPECT_EQ(pt_courbe(b, 3, 2, nullptr, 0, 2, 2.0 / 3, q), 1);
    EXPECT_TRUE(std::isfinite(q[0]));
    EXPECT_EQ(q[0], 9);
    EXPECT_EQ(q[1], 8);
    // A degenerate rational curve with a null weight fails the same way.
    double z[4] = {1, 1, 1, 0};
    double r[3] = {5, 5, 5};
    EXPECT_EQ(pt_courbe(z, 1, 0, nullptr, 0, 2, 0.3, r), 1);
    EXPECT_EQ(r[0], 5);
}

TEST_F(Evaluation, StandardKnotVectors)
{
    struct Case {
        int npoles, degree;
        std::vector<double> knots;
    } cases[] = {
        {4, 3, {0, 0, 0, 0, 1, 1, 1, 1}},
        {5, 3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}},
        {5, 1, {0, 0, 0.25, 0.5, 0.75, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<double> k(determine_nombre_noeuds(c.npoles, c.degree), -1);
        ASSERT_EQ(k.size(), c.knots.size());
        EXPECT_EQ(determine_vecteur_nodal(c.npoles, c.degree, k.data()), 0);
        for (size_t i = 0; i < k.size(); i++)
            EXPECT_DOUBLE_EQ(k[i], c.knots[i]);
    }
    // Fewer poles than the order: refused, nothing written.
    std::vector<double> k(8, -1);
    EXPECT_EQ(determine_vecteur_nodal(2, 3, k.data()), 1);
    for (double x : k)
        EXPECT_EQ(x, -1);
}

TEST_F(Evaluation, LengthsSumEveryChordAndMatchClosedForms)
{
    const double pi = 3.141592653589793;
    // A segment of length 5, and with a height of 12 dropped when planar.
    double p[6] = {0, 0, 0, 3, 4, 0};
    double l = -1;
    for (int planar : {0, 1}) {
        calcul_longueur_courbe(p, 2, 1, nullptr, 0, 1, planar, 1.0, &l);
        EXPECT_NEAR(l, 5, 1e-12);
    }
    calcul_longueur_courbe(p, 2, 1, nullptr, 0, 1, 0, 1e-9, &l);
    EXPECT_EQ(l, 0);
    double q[6] = {0, 0, 0, 3, 4, 12};
    double l3, l2;
    calcul_longueur_courbe(q, 2, 1, nullptr, 0, 1, 0, 1.0, &l3);
    calcul_longueur_courbe(q, 2, 1, nullptr, 0, 1, 1, 1.0, &l2);
    EXPECT_NEAR(l3, 13, 1e-12);
    EXPECT_NEAR(l2, 5, 1e-12);
    // Half of it up to t = 0.5.
    calcul_longueur_courbe(q, 2, 1, nullptr, 0, 1, 0, 0.5, &l);
    EXPECT_NEAR(l, 6.5, 1e-12);
    // A straight cubic B-spline with uneven knots and poles unevenly along the line.
    {
        double b[15] = {1, 1, 1, 2, 3, 3, 2.5, 4, 4, 5, 9, 9, 6, 11, 11};
        double k[9] = {0, 0, 0, 0, 0.3, 1, 1, 1, 1};
        calcul_longueur_courbe(b, 5, 3, k, 9, 3, 0, 1.0, &l);
        EXPECT_NEAR(l, 15, 1e-12);
    }
    // A quarter circle of radius 7 as a rational Bezier: 7 pi / 2, within the chords' sagitta.
    {
        const double w = std::sqrt(0.5), r = 7;
        double a[12] = {r, 0, 0, 1, r * w, r * w, 0, w, 0, r, 0, 1};
        calcul_longueur_courbe(a, 3, 2, nullptr, 0, 2, 0, 1.0, &l);
        EXPECT_NEAR(l, r * pi / 2, 3e-6);
    }
    // A helix of radius 4 rising 3 a turn, two turns, as the polyline of 1000 sides on it
    // (degree 1, even knots): every chord is one side.
    {
        const int m = 1000;
        std::vector<double> h, k;
        for (int i = 0; i <= m; i++) {
            const double a = 4 * pi * i / m;
            h.insert(h.end(), {4 * std::cos(a), 4 * std::sin(a), 6.0 * i / m});
        }
        k.push_back(0);
        for (int i = 0; i <= m; i++)
            k.push_back(double(i) / m);
        k.push_back(1);
        calcul_longueur_courbe(h.data(), m + 1, 1, k.data(), int(k.size()), 3, 0, 1.0, &l);
        const double cote = std::hypot(2 * 4 * std::sin(2 * pi / m), 6.0 / m);
        EXPECT_NEAR(l, m * cote, 1e-10);
        // The helix itself: 2 turns of sqrt((2 pi 4)^2 + 3^2), within the polyline's shortfall.
        EXPECT_NEAR(l, 2 * std::hypot(8 * pi, 3.0), 5e-4);
    }
}

TEST_F(Evaluation, ParameterAfterALength)
{
    double p[6] = {0, 0, 0, 3, 4, 0};
    double len = 5, t = -1;
    EXPECT_EQ(calcul_param_long_courbe(p, 2, 1, nullptr, 0, 1, 0, 2.5, &len, &t), 1);
    EXPECT_NEAR(t, 0.501, 1e-9);
    // A percentage: the curve's length is written back.
    len = 0;
    EXPECT_EQ(calcul_param_long_courbe(p, 2, 1, nullptr, 0, 1, 0, 50, &len, &t), 1);
    EXPECT_NEAR(len, 5, 1e-12);
    EXPECT_NEAR(t, 0.501, 2e-3);
    // Out of range: 0 and t = 0.
    for (double v : {-1.0, 100.5}) {
        len = 0;
        t = 7;
        EXPECT_EQ(calcul_param_long_courbe(p, 2, 1, nullptr, 0, 1, 0, v, &len, &t), 0);
        EXPECT_EQ(t, 0);
    }
    len = 5;
    EXPECT_EQ(calcul_param_long_courbe(p, 2, 1, nullptr, 0, 1, 0, 6, &len, &t), 0);
    EXPECT_EQ(t, 0);
}

TEST_F(Evaluation, ParameterAfterALengthStopsAtTheEnd)
{
    // A curve of no length, asked for half of it; a curve shorter than the length said.
    double dot[6] = {1, 1, 1, 1, 1, 1};
    double len = 0, t = -1;
    EXPECT_EQ(calcul_param_long_courbe(dot, 2, 1, nullptr, 0, 1, 0, 50, &len, &t), 1);
    EXPECT_EQ(t, 1.0);
    double p[6] = {0, 0, 0, 3, 4, 0};
    len = 20;
    EXPECT_EQ(calcul_param_long_courbe(p, 2, 1, nullptr, 0, 1, 0, 10, &len, &t), 1);
    EXPECT_EQ(t, 1.0);
    // The whole curve as a percentage ends at 1 as well.
    len = 0;
    EXPECT_EQ(calcul_param_long_courbe(p, 2, 1, nullptr, 0, 1, 0, 100, &len, &t), 1);
    EXPECT_EQ(t, 1.0);
}

TEST_F(Evaluation, DegreeElevationKeepsTheCurve)
{
    double two[6] = {0, 0, 0, 2, 4, 6};
    double* r = nullptr;
    ASSERT_EQ(insere_poles_bezier(0, two, &r, 2, 3), 0);
    EXPECT_EQ(r[3], 1);
    EXPECT_EQ(r[4], 2);
    EXPECT_EQ(r[5], 3);
    EXPECT_EQ(r[6], 2);
    freeC(r, 9 * sizeof(double));
    for (int kind : {1, 2})
        for (int n = 0; n < 10; n++) {
            Curve c = random_curve(kind);
            const std::vector<double> before = c.poles;
            const int to = c.npoles() + ui(0, 6);
            double* e = nullptr;
            ASSERT_EQ(insere_poles_bezier(kind - 1, c.p(), &e, c.npoles(), to), 0);
            EXPECT_EQ(c.poles, before);
            for (int s = 0; s <= 1000; s++) {
                double a[3], b[3];
                pt_courbe(c.p(), c.npoles(), 0, nullptr, 0, kind, s / 1000.0, a);
                pt_courbe(e, to, 0, nullptr, 0, kind, s / 1000.0, b);
                ASSERT_TRUE(near(a, b, 1e-10));
            }
            freeC(e, (unsigned)(sizeof(double) * to * c.dim()));
        }
}

TEST_F(Evaluation, ReversalRunsTheCurveBackwards)
{
    for (int kind = 1; kind <= 4; kind++)
        for (int n = 0; n < 8; n++) {
            Curve c = random_curve(kind);
            Curve r = c;
            ASSERT_EQ(change_sens_courbe(r.p(), r.npoles(), r.degree, r.k(), r.nknots(), kind), 0);
            Curve m = c;
            ASSERT_EQ(inverse_courbe_mem(m.npoles(), m.degree, m.nknots(), kind, m.p(), m.k()), 1);
            for (int s = 0; s <= 1000; s++) {
                const double t = s / 1000.0;
                double a[3], b[3], d[3];
                pt_courbe(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), kind, t, a);
                pt_courbe(r.p(), r.npoles(), r.degree, r.k(), r.nknots(), kind, 1 - t, b);
                pt_courbe(m.p(), m.npoles(), m.degree, m.k(), m.nknots(), kind, 1 - t, d);
                ASSERT_TRUE(near(a, b, 1e-10)) << kind;
                ASSERT_TRUE(near(a, d, 1e-10)) << kind;
            }
            change_sens_courbe(r.p(), r.npoles(), r.degree, r.k(), r.nknots(), kind);
            EXPECT_EQ(r.poles, c.poles);
            for (int i = 0; i < c.nknots(); i++)
                EXPECT_NEAR(r.knots[i], c.knots[i], 1e-15);
        }
    // Knot vectors: the range stays; too short a vector is refused.
    std::vector<double> k = {2, 2, 2, 2.5, 3, 3, 3};
    EXPECT_EQ(inversion_vecteur_nodal(3, 7, 2, k.data()), 1);
    const std::vector<double> want = {2, 2, 2, 2.5, 3, 3, 3};
    for (size_t i = 0; i < k.size(); i++)
        EXPECT_NEAR(k[i], want[i], 1e-15);
    std::vector<double> u = {0, 0, 0, 0.2, 1, 1, 1};
    inversion_vecteur_nodal(3, 7, 2, u.data());
    EXPECT_NEAR(u[3], 0.8, 1e-15);
    EXPECT_EQ(inversion_vecteur_nodal(3, 5, 2, u.data()), 0);
    EXPECT_EQ(inversion_vecteur_nodal(1, 0, 2, nullptr), 1);
    std::vector<double> none = {0, 0, 1, 1};
    EXPECT_EQ(inversion_vecteur_nodal(3, 4, 1, none.data()), 1);
}

}  // namespace
