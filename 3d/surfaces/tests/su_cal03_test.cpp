// Coons and analytic patches: borders and corners of Coons patches, derivatives of every kind
// against central differences, iso-curves of the analytic kinds on the oracle's surfaces and
// Coons iso-curves through their end points.
#include "su_test.h"

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <gp_Ax3.hxx>

#include <cstring>

#include "../../../bdd/tests/bd_test.h"
#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

using sutest::near3;

class Coons : public sutest::Fixture {
protected:
    // Four boundary curves around (0, 0)-(10, 10), each from the corner where the previous one
    // ends: C0 a cubic Bezier, C1 a B-spline, C2 a quadratic Bezier, C3 a line; rat 0. With
    // rationnel the same loop with kinds 2, 4, 2, 2 and weights.
    CARREAU patch(bool rationnel = false)
    {
        const std::vector<std::vector<double>> c = {{0, 0, 0, 3, -1, 2, 7, 1, -1, 10, 0, 0},
                                                    {10, 0, 0, 11, 3, 1, 12, 5, -2, 11, 8, 1, 10, 10, 0},
                                                    {10, 10, 0, 5, 12, 3, 0, 10, 0},
                                                    {0, 10, 0, 0, 0, 0}};
        const int kinds[4] = {rationnel ? 2 : 1, rationnel ? 4 : 3, rationnel ? 2 : 1, rationnel ? 2 : 1};
        poles_.clear();
        knots_ = {0, 0, 0, 0.4, 0.7, 1, 1, 1};
        CARREAU r;
        init_carreau(&r);
        r.cas = 5;
        r.rat = rationnel;
        for (int k = 0; k < 4; k++) {
            const int n = (int)c[k].size() / 3;
            for (int i = 0; i < n; i++) {
                // Inner poles weighted, end poles at 1: the corners stay where they are.
                const double w = rationnel && i > 0 && i < n - 1 ? 0.5 + i : 1.0;
                for (int d = 0; d < 3; d++)
                    poles_.push_back(c[k][(size_t)i * 3 + d] * w);
                if (rationnel)
                    poles_.push_back(w);
            }
            r.casi[k] = kinds[k];
            r.nbpi[k] = n;
            r.degi[k] = k == 1 ? 2 : 0;
            r.nbni[k] = k == 1 ? 8 : 0;
        }
        r.nbpu = r.nbpi[0] + r.nbpi[1] + r.nbpi[2] + r.nbpi[3];
        r.nbpv = 1;
        r.nbnu = 8;
        r.adrpts = poles_.data();
        r.adrnou = knots_.data();
        return r;
    }
    std::vector<double> poles_, knots_;
};

// The point of boundary curve k of the patch at t.
void bord(const CARREAU& c, int k, double t, double* p)
{
    double* q = c.adrpts;
    double* n = c.adrnou;
    for (int i = 0; i < k; i++) {
        q += (size_t)c.nbpi[i] * (3 + c.rat);
        n += c.nbni[i];
    }
    ASSERT_EQ(pt_courbe(q, c.nbpi[k], c.degi[k], c.nbni[k] ? n : nullptr, c.nbni[k], c.casi[k], t, p), 0);
}

TEST_F(Coons, BordersAndCornersAreTheCurves)
{
    for (bool rat : {false, true}) {
        const CARREAU c = patch(rat);
        for (int k = 0; k < 20; k++) {
            const double t = r(0, 1);
            double a[3], b[3];
            const struct {
                double u, v;
                int curve;
                double s;
            } cas[] = {{t, 0, 0, t}, {1, t, 1, t}, {t, 1, 2, 1 - t}, {0, t, 3, 1 - t}};
            for (const auto& e : cas) {
                ASSERT_EQ(point_carreau(c, e.u, e.v, a), 1);
                bord(c, e.curve, e.s, b);
                EXPECT_TRUE(near3(a, b, 1e-12)) << "curve " << e.curve << " rational " << rat;
            }
        }
        const double coins[4][5] = {{0, 0, 0, 0, 0}, {1, 0, 10, 0, 0}, {1, 1, 10, 10, 0}, {0, 1, 0, 10, 0}};
        for (const auto& k : coins) {
            double p[3];
            ASSERT_EQ(point_carreau(c, k[0], k[1], p), 1);
            EXPECT_TRUE(near3(p, k + 2, 1e-12));
        }
    }
}

TEST_F(Coons, StraightParallelogram)
{
    // Four lines around P0 (1, 2, 3), P1 = P0 + a, P2 = P0 + a + b, P3 = P0 + b.
    std::vector<double> p = {1, 2, 3, 5, 3, 3, 5, 3, 3, 7, 9, 4, 7, 9, 4, 3, 8, 4, 3, 8, 4, 1, 2, 3};
    CARREAU c;
    init_carreau(&c);
    c.cas = 5;
    for (int k = 0; k < 4; k++)
        c.casi[k] = 1, c.nbpi[k] = 2;
    c.adrpts = p.data();
    for (int k = 0; k < 10; k++) {
        const double u = r(0, 1), v = r(0, 1);
        double d[3];
        const double su[3] = {4, 1, 0}, sv[3] = {2, 6, 1}, nul[3] = {0, 0, 0};
        ASSERT_EQ(point_derivee_u(c, u, v, d), 0);
        EXPECT_TRUE(near3(d, su, 1e-12));
        ASSERT_EQ(point_derivee_v(c, u, v, d), 0);
        EXPECT_TRUE(near3(d, sv, 1e-12));
        for (auto f : {point_derivee_seconde_u, point_derivee_seconde_v, point_derivee_croisee}) {
            ASSERT_EQ(f(c, u, v, d), 0);
            EXPECT_TRUE(near3(d, nul, 1e-12));
        }
    }
}

// A boundary curve of a kind the curve library does not know: every routine gives 2, and the
// point 0 (not the 1 of success) with a zero point; the frames stop.
TEST_F(Coons, ABoundaryCurveOfUnknownKind)
{
    CARREAU c = patch();
    c.casi[2] = 6;
    double p[3] = {7, 7, 7}, tu[3], tv[3], n[3];
    EXPECT_EQ(point_carreau(c, 0.3, 0.4, p), 0);
    EXPECT_EQ(std::vector<double>(p, p + 3), std::vector<double>(3, 0.0));
    for (auto f : {point_derivee_u, point_derivee_v, point_derivee_seconde_u, point_derivee_seconde_v,
                   point_derivee_croisee})
        EXPECT_EQ(f(c, 0.3, 0.4, p), 2);
    EXPECT_EQ(point_triedre_carreau(c, 0.3, 0.4, p, tu, tv, n), -1);
}

// Every kind's derivatives against central differences of its points, h = 1e-5.
TEST_F(Coons, DerivativesOfEveryKindAgainstCentralDifferences)
{
    std::vector<CARREAU> cas;
    std::vector<sutest::Patch> nets;
    for (int k = 1; k <= 4; k++)
        nets.push_back(sutest::random_patch(rng_, k));
    for (const auto& p : nets)
        cas.push_back(p.c());
    cas.push_back(patch(false));
    std::vector<double> trois = {1, 2, 3, 1.5, 4, 3.5, 4, 2, 2};
    for (int k = 11; k <= 14; k++) {
        CARREAU a;
        init_carreau(&a);
        a.cas = k;
        a.adrpts = trois.data();
        cas.push_back(a);
    }
    const double h = 1e-5;
    for (const CARREAU& c : cas) {
        SCOPED_TRACE(c.cas);
        for (int k = 0; k < 20; k++) {
            const double u = r(0.05, 0.95), v = r(0.05, 0.95);
            auto S = [&](double a, double b) {
                std::vector<double> p(3);
                EXPECT_EQ(point_carreau(c, a, b, p.data()), 1);
                return p;
            };
            const auto s0 = S(u, v), up = S(u + h, v), um = S(u - h, v), vp = S(u, v + h), vm = S(u, v - h);
            const auto pp = S(u + h, v + h), pm = S(u + h, v - h), mp = S(u - h, v + h), mm = S(u - h, v - h);
            double e[5][3];
            for (int d = 0; d < 3; d++) {
                e[0][d] = (up[d] - um[d]) / (2 * h);
                e[1][d] = (vp[d] - vm[d]) / (2 * h);
                e[2][d] = (up[d] - 2 * s0[d] + um[d]) / (h * h);
                e[3][d] = (vp[d] - 2 * s0[d] + vm[d]) / (h * h);
                e[4][d] = (pp[d] - pm[d] - mp[d] + mm[d]) / (4 * h * h);
            }
            const struct {
                int (*f)(CARREAU, double, double, double*);
                double tol;
            } fs[5] = {{point_derivee_u, 1e-6},
                       {point_derivee_v, 1e-6},
                       {point_derivee_seconde_u, 1e-3},
                       {point_derivee_seconde_v, 1e-3},
                       {point_derivee_croisee, 1e-3}};
            for (int i = 0; i < 5; i++) {
                double d[3];
                ASSERT_EQ(fs[i].f(c, u, v, d), 0) << i;
                // Differences of points of size |S| lose |S| eps / h^2 to rounding.
                const double echelle = std::max({1.0, std::sqrt(s0[0] * s0[0] + s0[1] * s0[1] + s0[2] * s0[2])});
                for (int q = 0; q < 3; q++)
                    EXPECT_NEAR(d[q], e[i][q], fs[i].tol * std::max(echelle, std::fabs(e[i][q]))) << "derivative " << i;
            }
        }
    }
}

// Parameters that are not finite or lie far outside every domain give no iso-curve.
TEST_F(Coons, IsoCurvesRefuseParametersFarOutOfTheDomain)
{
    const CARREAU c = patch(true);
    const double nan = std::nan("");
    const struct {
        double t, t1, t2;
    } cases[] = {{nan, 0, 1}, {1e300, 0, 1}, {-INFINITY, 0, 1}, {0.5, nan, 1}, {0.5, 0, 1e300}};
    for (const auto& k : cases)
        for (int direction : {0, 1}) {
            double *p = nullptr, *n = nullptr;
            int nbp = -1, deg = -1, nbn = -1, kind = -1;
            EXPECT_EQ(isoparam(c, direction, k.t, k.t1, k.t2, 0.001, &p, &nbp, &deg, &n, &nbn, &kind), -2)
                << k.t << " " << k.t1 << " " << k.t2;
            EXPECT_EQ(p, nullptr);
            EXPECT_EQ(n, nullptr);
            EXPECT_EQ(nbp, -1);
        }
}

TEST_F(Coons, IsoCurvesRunToTheirLastParameter)
{
    const CARREAU c = patch(true);
    for (int direction : {0, 1}) {
        const double t = r(0.1, 0.9), t1 = r(0, 0.3), t2 = r(0.7, 1);
        double *p = nullptr, *k = nullptr;
        int nbp = 0, deg = 0, nbn = 0, kind = 0;
        ASSERT_EQ(isoparam(c, direction, t, t1, t2, 0.001, &p, &nbp, &deg, &k, &nbn, &kind), 0);
        double a[3], b[3];
        // Both ends are patch points, the last one at t2 itself.
        ASSERT_EQ(pt_courbe(p, nbp, deg, k, nbn, kind, 1.0, a), 0);
        ASSERT_EQ(point_carreau(c, direction ? t : t2, direction ? t2 : t, b), 1);
        EXPECT_TRUE(near3(a, b, 1e-9)) << "direction " << direction;
        ASSERT_EQ(pt_courbe(p, nbp, deg, k, nbn, kind, 0.0, a), 0);
        ASSERT_EQ(point_carreau(c, direction ? t : t1, direction ? t1 : t, b), 1);
        EXPECT_TRUE(near3(a, b, 1e-9));
        sutest::free_arrays(p, k, nbp, nbn, kind == 2 || kind == 4 ? 4 : 3);
    }
    // A range too short to sample.
    double* p = nullptr;
    double* k = nullptr;
    int nbp = 0, deg = 0, nbn = 0, kind = 0;
    EXPECT_EQ(isoparam(c, 0, 0.5, 0.2, 0.2 + 1e-12, 0.001, &p, &nbp, &deg, &k, &nbn, &kind), 1);
    // A border collapsed to a point: a line of two equal poles.
    std::vector<double> tri = {0, 0, 0, 10, 0, 0, 10, 0, 0, 5, 8, 0, 5, 8, 0, 5, 8, 0, 5, 8, 0, 0, 0, 0};
    CARREAU d;
    init_carreau(&d);
    d.cas = 5;
    for (int q = 0; q < 4; q++)
        d.casi[q] = 1;
    d.nbpi[0] = 2, d.nbpi[1] = 2, d.nbpi[2] = 2, d.nbpi[3] = 2;
    d.adrpts = tri.data();
    ASSERT_EQ(isoparam(d, 0, 1.0, 0, 1, 0.001, &p, &nbp, &deg, &k, &nbn, &kind), 0);
    EXPECT_EQ(kind, 1);
    ASSERT_EQ(nbp, 2);
    EXPECT_EQ(std::vector<double>(p, p + 6), (std::vector<double>{5, 8, 0, 5, 8, 0}));
    sutest::free_arrays(p, k, nbp, nbn, 3);
}

// Iso-curves of the analytic kinds lie on the oracle's quadric or torus and end at the patch
// points of their range.
TEST_F(Coons, AnalyticIsoCurvesLieOnTheirSurface)
{
    std::vector<double> trois = {1, 2, 3, 1.5, 4, 3.5, 4, 2, 2};
    const gp_Pnt P0(1, 2, 3), P1(1.5, 4, 3.5), P2(4, 2, 2);
    const gp_Vec X(P0, P2), Y1(P0, P1);
    const gp_Ax3 ax(P0, gp_Dir(X.Crossed(Y1)), gp_Dir(X));
    const double R = X.Magnitude(), L = Y1.Magnitude();
    Handle(Geom_Surface) o[4] = {new Geom_SphericalSurface(ax, R), new Geom_CylindricalSurface(ax, R),
                                 new Geom_ConicalSurface(ax, -std::atan(R / L), R), new Geom_ToroidalSurface(ax, R, L)};
    for (int cas = 11; cas <= 14; cas++)
        for (int direction : {0, 1})
            for (int n = 0; n < 8; n++) {
                const double t = r(0.05, 0.95), t1 = r(0, 0.4), t2 = n == 0 ? t1 + 1 - 1e-3 : r(0.5, 1);
                double *p = nullptr, *k = nullptr;
                int nbp = 0, deg = 0, nbn = 0, kind = 0;
                ASSERT_EQ(isopara_simple(cas, trois.data(), direction, t, t1, std::min(t2, 1.0), &p, &nbp, &deg, &k,
                                         &nbn, &kind),
                          0);
                for (int q = 0; q <= 10; q++) {
                    double a[3];
                    ASSERT_EQ(pt_courbe(p, nbp, deg, k, nbn, kind, q / 10.0, a), 0);
                    GeomAPI_ProjectPointOnSurf pr(gp_Pnt(a[0], a[1], a[2]), o[cas - 11]);
                    ASSERT_GT(pr.NbPoints(), 0);
                    EXPECT_LT(pr.LowerDistance(), 1e-9) << "kind " << cas << " direction " << direction;
                }
                double a[3], b[3];
                ASSERT_EQ(pt_courbe(p, nbp, deg, k, nbn, kind, 0.0, a), 0);
                CARREAU c;
                init_carreau(&c);
                c.cas = cas;
                c.adrpts = trois.data();
                ASSERT_EQ(point_carreau(c, direction ? t : t1, direction ? t1 : t, b), 1);
                EXPECT_TRUE(near3(a, b, 1e-9));
                ASSERT_EQ(pt_courbe(p, nbp, deg, k, nbn, kind, 1.0, a), 0);
                ASSERT_EQ(point_carreau(c, direction ? t : std::min(t2, 1.0), direction ? std::min(t2, 1.0) : t, b), 1);
                EXPECT_TRUE(near3(a, b, 1e-9));
                sutest::free_arrays(p, k, nbp, nbn, kind == 1 ? 3 : 4);
            }
}

TEST_F(Coons, AnalyticIsoCurveShapes)
{
    std::vector<double> pts = {0, 0, 0, 0, 1, 0, 1, 0, 0};
    double *p = nullptr, *k = nullptr;
    int nbp = 0, deg = 0, nbn = 0, kind = 0;
    // The sphere's pole: a line of two equal poles.
    ASSERT_EQ(isopara_simple(11, pts.data(), 1, 0, 0, 1, &p, &nbp, &deg, &k, &nbn, &kind), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(std::vector<double>(p, p + 6), (std::vector<double>{0, 0, -1, 0, 0, -1}));
    sutest::free_arrays(p, k, nbp, nbn, 3);
    // A whole circle of the cylinder at mid height: a NURBS of 9 poles.
    ASSERT_EQ(isopara_simple(12, pts.data(), 1, 0.5, 0, 1, &p, &nbp, &deg, &k, &nbn, &kind), 0);
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(nbp, 9);
    for (int i = 0; i < nbp; i++)
        EXPECT_NEAR(p[i * 4 + 2] / p[i * 4 + 3], 0.5, 1e-12);
    sutest::free_arrays(p, k, nbp, nbn, 4);
    // A quarter meridian of the sphere from its pole to the equator.
    ASSERT_EQ(isopara_simple(11, pts.data(), 0, 0, 0, 0.5, &p, &nbp, &deg, &k, &nbn, &kind), 0);
    EXPECT_EQ(kind, 2);
    ASSERT_EQ(nbp, 3);
    const double bas[3] = {0, 0, -1}, eq[3] = {1, 0, 0};
    double q[3] = {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
    EXPECT_TRUE(near3(q, bas, 1e-12));
    for (int d = 0; d < 3; d++)
        q[d] = p[8 + d] / p[11];
    EXPECT_TRUE(near3(q, eq, 1e-12));
    sutest::free_arrays(p, k, nbp, nbn, 4);
    // Parameters out of range.
    EXPECT_EQ(isopara_simple(12, pts.data(), 1, 1.5, 0, 1, &p, &nbp, &deg, &k, &nbn, &kind), -1);
    EXPECT_EQ(isopara_simple(15, pts.data(), 1, 0.5, 0, 1, &p, &nbp, &deg, &k, &nbn, &kind), -1);
}

}  // namespace
