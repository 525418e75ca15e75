// Extreme coordinates of curves: the small cases worked by hand, the point with its derivative
// vectors against Open CASCADE's D2, and on random curves of every kind the extremes and their
// parameters against 100,000 samples of the curve and the oracle's optimal bounding box.
#include "co_test.h"

#include <BndLib_Add3dCurve.hxx>
#include <Bnd_Box.hxx>
#include <GeomAdaptor_Curve.hxx>

#include <algorithm>

#include "tk_lis.h"
#include "zvco.h"

namespace {

using cotest::Curve;

struct Extremes {
    double pmin[3], pmax[3], tmin[3], tmax[3];
    std::vector<double> liste[3];
    int r = 0;
};

Extremes extremes(Curve& c)
{
    Extremes e;
    for (int k = 0; k < 3; k++) e.pmin[k] = e.pmax[k] = e.tmin[k] = e.tmax[k] = -7;
    LD ld[3] = {{0, nullptr}, {0, nullptr}, {0, nullptr}};
    e.r = extrima_courbe(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), c.kind, ld, e.pmin, e.pmax, e.tmin, e.tmax);
    for (int k = 0; k < 3; k++) {
        e.liste[k].assign(ld[k].l, ld[k].l + ld[k].n);
        Tldfree(&ld[k]);
    }
    return e;
}

Curve bezier(std::vector<double> poles)
{
    Curve c;
    c.kind = 1;
    c.poles = std::move(poles);
    c.degree = c.npoles() - 1;
    return c;
}

class CurveExtremes : public cotest::CurveTest {};

// The parabola (0, 0, 0), (1, 2, 0), (2, 0, 0): nine intervals; y turns at 0.5 in the fifth,
// x has no turn and reaches its maximum at the end of the last interval, and the constant z is
// listed at the midpoint of every interval with its extremes left at t = 0.
TEST_F(CurveExtremes, ParabolaWorkedByHand)
{
    Curve c = bezier({0, 0, 0, 1, 2, 0, 2, 0, 0});
    const Extremes e = extremes(c);
    ASSERT_EQ(e.r, 0);
    EXPECT_EQ(e.liste[1], (std::vector<double>{0.5}));
    EXPECT_DOUBLE_EQ(e.pmax[1], 1);
    EXPECT_DOUBLE_EQ(e.tmax[1], 0.5);
    EXPECT_EQ(e.pmin[1], 0);
    EXPECT_EQ(e.tmin[1], 0) << "the end at t = 1 does not undercut y = 0";
    EXPECT_TRUE(e.liste[0].empty());
    EXPECT_EQ(e.pmin[0], 0);
    EXPECT_EQ(e.tmin[0], 0);
    EXPECT_DOUBLE_EQ(e.pmax[0], 2);
    EXPECT_DOUBLE_EQ(e.tmax[0], 1);
    ASSERT_EQ(e.liste[2].size(), 9u);
    for (int b = 0; b < 9; b++) EXPECT_NEAR(e.liste[2][b], (b + 0.5) / 9, 1e-15) << b;
    EXPECT_EQ(e.tmin[2], 0);
    EXPECT_EQ(e.tmax[2], 0);
}

// An extreme on a sampling point is found in both intervals that share it; a curve without
// poles gives empty lists and leaves the extremes as they were; a kind outside 1 to 4 gives 2.
TEST_F(CurveExtremes, SharedSamplingPointNoPolesAndBadKind)
{
    // Six poles, eighteen intervals: the turn of y at 0.5 is the ninth sampling point, where the
    // two intervals on either side meet; each bisection stops within tolC of the turn.
    Curve c = bezier({0, 0, 0, 1, 1, 0, 2, 2, 0, 3, 2, 0, 4, 1, 0, 5, 0, 0});
    Extremes e = extremes(c);
    ASSERT_EQ(e.r, 0);
    ASSERT_EQ(e.liste[1].size(), 2u);
    EXPECT_LT(e.liste[1][0], 0.5);
    EXPECT_GT(e.liste[1][1], 0.5);
    EXPECT_NEAR(e.liste[1][0], 0.5, 1e-4);
    EXPECT_NEAR(e.liste[1][1], 0.5, 1e-4);
    EXPECT_NEAR(e.pmax[1], 1.5625, 1e-9);

    Curve vide = bezier({});
    e = extremes(vide);
    EXPECT_EQ(e.r, 0);
    for (int k = 0; k < 3; k++) {
        EXPECT_TRUE(e.liste[k].empty());
        EXPECT_EQ(e.pmin[k], -7);
        EXPECT_EQ(e.tmax[k], -7);
    }
    c.kind = 5;
    EXPECT_EQ(extremes(c).r, 2);
    double p[3] = {9, 9, 9}, d1[3], d2[3];
    EXPECT_EQ(pt_d1_d2_courbe(c.p(), c.npoles(), 3, nullptr, 0, 0, 0.5, p, d1, d2), 2);
    EXPECT_EQ(p[0], 9);
}

// The derivative vectors on random curves against Open CASCADE's D2: Bezier curves and
// rational Bezier curves exactly (the quotient rule), splines scaled by the length of the span
// that holds t (a uniform cubic of two spans: half the derivative), NURBS along the true
// derivative with a positive factor.
TEST_F(CurveExtremes, DerivativesAgainstTheOracle)
{
    for (int kind = 1; kind <= 4; kind++)
        for (int n = 0; n < 40; n++) {
            Curve c = random_curve(kind, 12);
            if (n == 0 && kind == 3) {
                c = Curve{3, 3, {}, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}};
                for (int i = 0; i < 5; i++) c.poles.insert(c.poles.end(), {u(-5, 5), u(-5, 5), u(-5, 5)});
            }
            const auto occ = cotest::oracle(c);
            for (int s = 0; s < 20; s++) {
                const double t = u(0, 1);
                double p[3], d1[3], d2[3];
                ASSERT_EQ(pt_d1_d2_courbe(c.p(), c.npoles(), c.degree, c.k(), c.nknots(), kind, t, p, d1, d2), 0);
                gp_Pnt P;
                gp_Vec V1, V2;
                occ->D2(t, P, V1, V2);
                const double q[3] = {P.X(), P.Y(), P.Z()}, v1[3] = {V1.X(), V1.Y(), V1.Z()},
                             v2[3] = {V2.X(), V2.Y(), V2.Z()};
                ASSERT_TRUE(cotest::near(p, q, 1e-9)) << kind << " t " << t;
                double h = 1;
                if (kind >= 3) {
                    int r = c.degree + 1;
                    while (r < c.npoles() && c.knots[r] <= t) r++;
                    h = c.knots[r] - c.knots[r - 1];
                }
                if (kind <= 3) {
                    const double w1[3] = {h * v1[0], h * v1[1], h * v1[2]};
                    EXPECT_TRUE(cotest::near(d1, w1, 1e-7)) << kind << " t " << t;
                    if (n == 0 && kind == 3) {
                        EXPECT_DOUBLE_EQ(h, 0.5);
                    }
                }
                if (kind <= 2) {
                    EXPECT_TRUE(cotest::near(d2, v2, 1e-6)) << kind << " t " << t;
                }
                if (kind == 4) {
                    // The same direction and sense.
                    const double a = cotest::norm(d1), b = cotest::norm(v1);
                    const double u1[3] = {d1[0] / a, d1[1] / a, d1[2] / a}, u2[3] = {v1[0] / b, v1[1] / b, v1[2] / b};
                    EXPECT_TRUE(cotest::near(u1, u2, 1e-7)) << "t " << t;
                }
            }
        }
}

// The test's own extremes of a curve: 100,000 + 1 samples of the oracle.
struct Echantillons {
    double mn[3] = {1e300, 1e300, 1e300}, mx[3] = {-1e300, -1e300, -1e300};
    explicit Echantillons(const Handle(Geom_BSplineCurve) & occ) { ajoute(occ, 0, 1); }
    // 100,000 + 1 more samples, on [a, b].
    void ajoute(const Handle(Geom_BSplineCurve) & occ, double a, double b)
    {
        for (int i = 0; i <= 100000; i++) {
            const gp_Pnt p = occ->Value(a + (b - a) * i / 100000.0);
            for (int k = 0; k < 3; k++) mn[k] = std::min(mn[k], p.Coord(k + 1)), mx[k] = std::max(mx[k], p.Coord(k + 1));
        }
    }
};

// Each extreme at least as far out as the samples (never short of them by more than the stop at
// |d1| < tolC costs), reached by the curve at its parameter, and with `boite` Open CASCADE's
// optimal box.
void compare(const Handle(Geom_BSplineCurve) & occ, const Extremes& e, const Echantillons& s, bool boite,
             const testing::Message& quoi)
{
    Bnd_Box box;
    BndLib_Add3dCurve::AddOptimal(GeomAdaptor_Curve(occ), 0, 1, 0, box);
    double b[6];
    box.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(testing::Message(quoi) << " coordinate " << k);
        EXPECT_LE(e.pmin[k] - s.mn[k], 1e-6);
        EXPECT_GE(e.pmax[k] - s.mx[k], -1e-6);
        if (boite) {
            EXPECT_NEAR(e.pmin[k], b[k], 1e-5);
            EXPECT_NEAR(e.pmax[k], b[3 + k], 1e-5);
        }
        EXPECT_NEAR(occ->Value(e.tmin[k]).Coord(k + 1), e.pmin[k], 1e-9);
        EXPECT_NEAR(occ->Value(e.tmax[k]).Coord(k + 1), e.pmax[k], 1e-9);
    }
}

// Random curves of every kind: each extreme is at least as far out as the best of 100,000
// samples and near it (the samples miss the tips of sharp turns), matches Open CASCADE's optimal
// box, and the curve at its parameter reaches it.
TEST_F(CurveExtremes, RandomCurvesAgainstSamplesAndTheOptimalBox)
{
    int cas = 0;
    for (int kind = 1; kind <= 4; kind++)
        for (int n = 0; n < 12; n++, cas++) {
            Curve c = random_curve(kind, 10);
            // Splines on their uniform knots: the three sampling intervals a pole then see at
            // most one turn of a coordinate each.
            if (kind >= 3) determine_vecteur_nodal(c.npoles(), c.degree, c.k());
            const auto occ = cotest::oracle(c);
            const Extremes e = extremes(c);
            ASSERT_EQ(e.r, 0);
            compare(occ, e, Echantillons(occ), true, testing::Message() << "kind " << kind << " case " << n);
            for (int k = 0; k < 3; k++) {
                for (double t : e.liste[k]) {
                    EXPECT_GE(t, 0);
                    EXPECT_LE(t, 1);
                }
            }
        }
    EXPECT_EQ(cas, 48);
}

// Splines and NURBS on their random knots, and with their interior knots crowded into a
// hundredth of the range, where a coordinate turns and turns back within one of the three
// sampling intervals a pole: every turn is still found. Each extreme is reached by the curve at
// its parameter and at least as far out as 100,000 samples of the whole range and 100,000 more
// of the crowded hundredth; the oracle's optimal box agrees on random knots (on crowded knots it
// misses turns itself, so it is not asked there).
TEST_F(CurveExtremes, TurnsOnClusteredKnots)
{
    int cas = 0;
    for (int kind = 3; kind <= 4; kind++)
        for (int n = 0; n < 16; n++) {
            Curve c = random_curve(kind, 10);
            while (c.npoles() > 30 || c.npoles() < c.degree + 3) c = random_curve(kind, 10);
            const bool serres = n % 2 == 0;
            if (serres) {
                const int a = c.degree + 1, b = c.nknots() - c.degree - 1;
                for (int i = a; i < b; i++) c.knots[i] = 0.5 + 0.01 * (i - a + 1) / (b - a + 1);
            }
            const auto occ = cotest::oracle(c);
            const Extremes e = extremes(c);
            ASSERT_EQ(e.r, 0);
            Echantillons s(occ);
            s.ajoute(occ, 0.5, 0.51);
            compare(occ, e, s, !serres, testing::Message() << "kind " << kind << " case " << n);
            cas++;
        }
    EXPECT_EQ(cas, 32);
}

// An arc converted to a rational Bezier (and to a NURBS of several spans): the quadrant points
// that it passes are its extremes, found at their true parameters, not at sampled midpoints.
TEST_F(CurveExtremes, ConvertedArcsReachTheirQuadrantPoints)
{
    struct Cas {
        const char* quoi;
        double a0, a1;
    } cas[] = {{"a quarter over the top", M_PI / 3, 5 * M_PI / 6},
               {"a third over the right", -0.4 * M_PI, 0.25 * M_PI},
               {"over the left", 0.6 * M_PI, 1.3 * M_PI},
               {"three quarters", -0.2, 1.5 * M_PI - 0.2}};
    const double cx = 30, cy = -10, r = 25;
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        double arc[9] = {cx + r * std::cos(k.a0), cy + r * std::sin(k.a0), 4, cx + r * std::cos(k.a1),
                         cy + r * std::sin(k.a1), 4, cx, cy, 4};
        double *poles = nullptr, *knots = nullptr;
        int np = 0, deg = 0, nk = 0, type = 0;
        ASSERT_EQ(cercle2nurbs(arc, &poles, &np, &deg, &knots, &nk, &type), 0);
        Curve c;
        c.kind = type - 99;
        c.degree = deg;
        c.poles.assign(poles, poles + 4 * np);
        if (knots) c.knots.assign(knots, knots + nk);
        freeC(poles, unsigned(4 * np * sizeof(double)));
        if (knots) freeC(knots, unsigned(nk * sizeof(double)));
        const Extremes e = extremes(c);
        ASSERT_EQ(e.r, 0);
        // The box of the arc: its ends and the quadrant points within its sweep.
        double mn[2] = {std::min(arc[0], arc[3]), std::min(arc[1], arc[4])};
        double mx[2] = {std::max(arc[0], arc[3]), std::max(arc[1], arc[4])};
        for (int q = 0; q < 8; q++) {
            const double a = q * M_PI / 2;
            if (std::fmod(a - k.a0 + 8 * M_PI, 2 * M_PI) > std::fmod(k.a1 - k.a0 + 8 * M_PI, 2 * M_PI)) continue;
            const double p[2] = {cx + r * std::cos(a), cy + r * std::sin(a)};
            for (int j = 0; j < 2; j++) mn[j] = std::min(mn[j], p[j]), mx[j] = std::max(mx[j], p[j]);
        }
        for (int j = 0; j < 2; j++) {
            EXPECT_NEAR(e.pmin[j], mn[j], 1e-9) << j;
            EXPECT_NEAR(e.pmax[j], mx[j], 1e-9) << j;
        }
        EXPECT_NEAR(e.pmin[2], 4, 1e-12);
        EXPECT_NEAR(e.pmax[2], 4, 1e-12);
    }
}

}  // namespace
