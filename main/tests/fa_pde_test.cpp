// Point and derivatives of patches: random pole patches against the test's own basis sums and
// Open CASCADE's D2, Coons and analytic patches against central differences, the edge cases and
// the refusals.
#include "fa_test.h"

#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include "ba_cal.h"
#include "../facet/fa_facin.h"
#include "fa_pde.h"
#include "su_cal_f.h"

namespace {

using fatest::near;
using fatest::V3;

class PatchJet : public sutest::Fixture {
protected:
    // All six outputs at level 2; the code of the call.
    int jet(CARREAU c, double u, double v, double out[6][3], int niveau = 2)
    {
        return point_derivees_carreau(niveau, c, u, v, out[0], out[1], out[2], out[3], out[4], out[5]);
    }
};

TEST_F(PatchJet, RandomPolePatchesAgreeWithOwnSumsAndOracle)
{
    const char* names[6] = {"P", "Pu", "Pv", "Puu", "Pvv", "Puv"};
    for (int cas : {1, 2, 3, 4})
        for (int k = 0; k < 40; k++) {
            const sutest::Patch p = sutest::random_patch(rng_, cas);
            Handle(Geom_Surface) o = sutest::oracle(p);
            for (int s = 0; s < 12; s++) {
                const double u = s == 0 ? 0 : s == 1 ? 1 : r(0, 1), v = s == 0 ? 0 : s == 1 ? 1 : r(0, 1);
                double out[6][3];
                ASSERT_EQ(jet(p.c(), u, v, out), 0) << cas;
                const fatest::Jet own = fatest::own_jet(p, u, v);
                gp_Pnt P;
                gp_Vec Du, Dv, Duu, Dvv, Duv;
                o->D2(u, v, P, Du, Dv, Duu, Dvv, Duv);
                const V3 occ[6] = {{P.X(), P.Y(), P.Z()},       {Du.X(), Du.Y(), Du.Z()},   {Dv.X(), Dv.Y(), Dv.Z()},
                                   {Duu.X(), Duu.Y(), Duu.Z()}, {Dvv.X(), Dvv.Y(), Dvv.Z()}, {Duv.X(), Duv.Y(), Duv.Z()}};
                for (int d = 0; d < 6; d++) {
                    EXPECT_TRUE(near(out[d], own.d[d], 1e-8)) << names[d] << " kind " << cas << " at " << u << ", " << v;
                    EXPECT_TRUE(near(out[d], occ[d], 1e-8)) << names[d] << " kind " << cas << " at " << u << ", " << v;
                }
            }
        }
}

// Central differences of the surface library's point for the kinds handed to it.
TEST_F(PatchJet, CoonsAndAnalyticPatchesAgreeWithCentralDifferences)
{
    std::vector<fatest::Special> cases;
    cases.push_back(fatest::coons_patch(2.0));
    for (int cas : {11, 12, 13, 14})
        cases.push_back(fatest::analytic_patch(cas));
    const double h = 1e-4;
    for (auto& s : cases)
        for (int k = 0; k < 10; k++) {
            const double u = r(0.1, 0.9), v = r(0.1, 0.9);
            double out[6][3];
            ASSERT_EQ(jet(s.c, u, v, out), 0) << s.c.cas;
            auto S = [&](double a, double b) {
                V3 x;
                EXPECT_EQ(point_carreau(s.c, a, b, x.data()), 1);
                return x;
            };
            const V3 p = S(u, v), pu = S(u + h, v), mu = S(u - h, v), pv = S(u, v + h), mv = S(u, v - h);
            const V3 pp = S(u + h, v + h), pm = S(u + h, v - h), mp = S(u - h, v + h), mm = S(u - h, v - h);
            V3 d[6];
            for (int c = 0; c < 3; c++) {
                d[0][c] = p[c];
                d[1][c] = (pu[c] - mu[c]) / (2 * h);
                d[2][c] = (pv[c] - mv[c]) / (2 * h);
                d[3][c] = (pu[c] - 2 * p[c] + mu[c]) / (h * h);
                d[4][c] = (pv[c] - 2 * p[c] + mv[c]) / (h * h);
                d[5][c] = (pp[c] - pm[c] - mp[c] + mm[c]) / (4 * h * h);
            }
            for (int e = 0; e < 6; e++)
                EXPECT_TRUE(near(out[e], d[e], e == 0 ? 1e-12 : e < 3 ? 1e-6 : 1e-4)) << e << " kind " << s.c.cas;
        }
}

TEST_F(PatchJet, EdgeCases)
{
    // Bilinear Bezier: differences of the bilinear interpolation, no curvature, Puv the twist.
    sutest::Patch b;
    b.cas = 1;
    b.nbpu = b.nbpv = 2;
    b.poles = {0, 0, 0, 4, 1, 2, 1, 3, -1, 6, 5, 7};
    double out[6][3];
    ASSERT_EQ(jet(b.c(), 0.3, 0.6, out), 0);
    for (int c = 0; c < 3; c++) {
        auto P = [&](int i, int j) { return b.poles[(size_t)(j * 2 + i) * 3 + c]; };
        EXPECT_NEAR(out[1][c], 0.4 * (P(1, 0) - P(0, 0)) + 0.6 * (P(1, 1) - P(0, 1)), 1e-12);
        EXPECT_NEAR(out[2][c], 0.7 * (P(0, 1) - P(0, 0)) + 0.3 * (P(1, 1) - P(1, 0)), 1e-12);
        EXPECT_EQ(out[3][c], 0.0);
        EXPECT_EQ(out[4][c], 0.0);
        EXPECT_NEAR(out[5][c], P(1, 1) - P(1, 0) - P(0, 1) + P(0, 0), 1e-12);
    }
    // Corners of a Bezier patch and the last knots of a clamped B-spline are their corner poles.
    for (int cas : {1, 3}) {
        const sutest::Patch p = sutest::random_patch(rng_, cas);
        ASSERT_EQ(jet(p.c(), 0, 0, out, 0), 0);
        EXPECT_TRUE(near(out[0], {p.poles[0], p.poles[1], p.poles[2]}, 1e-12));
        ASSERT_EQ(jet(p.c(), 1 - 1e-9, 1 - 1e-9, out, 0), 0);
        const double* last = &p.poles[p.poles.size() - 3];
        EXPECT_TRUE(near(out[0], {last[0], last[1], last[2]}, 1e-7)) << cas;
    }
    // Weights of 1 give what the plain kind gives.
    for (int cas : {1, 3}) {
        sutest::Patch p = sutest::random_patch(rng_, cas), q = p;
        q.cas = cas + 1;
        q.poles.clear();
        for (size_t i = 0; i < p.poles.size(); i += 3)
            q.poles.insert(q.poles.end(), {p.poles[i], p.poles[i + 1], p.poles[i + 2], 1.0});
        double a[6][3], e[6][3];
        ASSERT_EQ(jet(p.c(), 0.37, 0.71, a), 0);
        ASSERT_EQ(jet(q.c(), 0.37, 0.71, e), 0);
        for (int d = 0; d < 6; d++)
            EXPECT_TRUE(near(a[d], {e[d][0], e[d][1], e[d][2]}, 1e-12)) << d;
    }
    // A rational patch of degree 1 in u still bends: Puu by the quotient rule, as the oracle.
    sutest::Patch rb;
    rb.cas = 2;
    rb.nbpu = 2;
    rb.nbpv = 3;
    rb.poles = {0, 0, 0, 1, 8, 0, 0, 4, 0, 3, 1, 1, 0, 6, 2, 2, 10, 6, 2, 2, 0, 10, 0, 1};
    ASSERT_EQ(jet(rb.c(), 0.4, 0.5, out), 0);
    const fatest::Jet own = fatest::own_jet(rb, 0.4, 0.5);
    EXPECT_GT(std::fabs(own.d[3][0]), 1.0);
    for (int d = 0; d < 6; d++)
        EXPECT_TRUE(near(out[d], own.d[d], 1e-10)) << d;
}

// Outputs above the level stay untouched; refusals write no point.
TEST_F(PatchJet, LevelsAndRefusals)
{
    const sutest::Patch p = sutest::random_patch(rng_, 4);
    double out[6][3];
    for (auto& o : out)
        o[0] = o[1] = o[2] = 42;
    ASSERT_EQ(jet(p.c(), 0.5, 0.5, out, 0), 0);
    for (int d = 1; d < 6; d++)
        EXPECT_EQ(out[d][0], 42);
    ASSERT_EQ(jet(p.c(), 0.5, 0.5, out, 1), 0);
    for (int d = 3; d < 6; d++)
        EXPECT_EQ(out[d][0], 42);

    struct Refusal {
        const char* what;
        int cas, nbpu, nbpv, degu, degv, nbnu, nbnv, code;
    };
    const Refusal table[] = {
        {"Bezier row over 1200 poles", 1, 1201, 2, 0, 0, 0, 0, FA_TROP_GRAND},
        {"Bezier column over 1200 poles", 1, 2, 1201, 0, 0, 0, 0, FA_TROP_GRAND},
        {"rational row over 900 poles", 2, 901, 2, 0, 0, 0, 0, FA_TROP_GRAND},
        {"B-spline of degree 1200", 3, 1201, 2, 1200, 1, 2402, 4, FA_TROP_GRAND},
        {"NURBS of degree 900", 4, 2, 901, 1, 900, 4, 1802, FA_TROP_GRAND},
        {"knot count not poles + order", 3, 4, 4, 3, 3, 7, 8, FA_TROP_GRAND},
        {"no pole", 1, 0, 3, 0, 0, 0, 0, FA_TROP_GRAND},
        {"kind 6", 6, 2, 2, 1, 1, 4, 4, FA_CAS_INCONNU},
        {"kind 0", 0, 2, 2, 1, 1, 4, 4, FA_CAS_INCONNU},
    };
    for (const Refusal& e : table) {
        std::vector<double> poles((size_t)std::max(e.nbpu, 1) * std::max(e.nbpv, 1) * 4, 1.0);
        std::vector<double> ku(std::max(e.nbnu, 1), 0.0), kv(std::max(e.nbnv, 1), 0.0);
        double P[3] = {7, 8, 9}, d[5][3];
        EXPECT_EQ(point_derivees_carreau_poles(2, poles.data(), e.nbpu, e.nbpv, e.degu, e.degv, ku.data(), kv.data(),
                                               e.nbnu, e.nbnv, e.cas, 0.5, 0.5, P, d[0], d[1], d[2], d[3], d[4]),
                  e.code)
            << e.what;
        EXPECT_EQ(P[0], 7) << e.what;
        EXPECT_EQ(P[2], 9) << e.what;
    }
    // A zero weight and a knot vector without a span give their codes and no point.
    sutest::Patch z = p;
    for (size_t i = 0; i < z.poles.size(); i++)
        z.poles[i] = 0;
    double P0[3] = {7, 8, 9}, d[5][3];
    CARREAU c = z.c();
    EXPECT_EQ(point_derivees_carreau(2, c, 0.5, 0.5, P0, d[0], d[1], d[2], d[3], d[4]), FA_POINT_NUL);
    EXPECT_EQ(P0[0], 7);
    sutest::Patch k = sutest::random_patch(rng_, 3);
    std::fill(k.ku.begin(), k.ku.end(), 0.5);
    EXPECT_EQ(point_derivees_carreau(2, k.c(), 0.5, 0.5, P0, d[0], d[1], d[2], d[3], d[4]),
              k.degu >= 1 ? FA_NOEUDS_NULS : 0);
}

// The measuring evaluator against the exact one: random pole patches of every kind, the same u
// values met again in an order that reuses and evicts its summed rows, at the borders and beyond;
// the patches it does not take, a zero weight and a knot vector without a span.
TEST_F(PatchJet, BasisSumsAgreeWithTheEvaluator)
{
    for (int cas : {1, 2, 3, 4})
        for (int k = 0; k < 30; k++) {
            const sutest::Patch p = sutest::random_patch(rng_, cas);
            const CARREAU c = p.c();
            EvaluateurPoles e(c);
            ASSERT_TRUE(e.pret()) << cas;
            std::vector<double> us{0, 1, -0.1, 1.1};
            for (int s = 0; s < 4; s++)
                us.push_back(r(0, 1));
            for (int s = 0; s < 40; s++) {
                const double u = us[(size_t)(s * 7 + s / 5) % us.size()], v = s % 9 == 0 ? 1.0 : r(0, 1);
                double out[6][3], P[3], Pu[3], Pv[3];
                ASSERT_EQ(jet(c, u, v, out, 1), 0);
                ASSERT_EQ(e.point(u, v, P), 0);
                EXPECT_TRUE(sutest::near3(P, out[0], 1e-9)) << "kind " << cas << " at " << u << ", " << v;
                ASSERT_EQ(e.derivees(u, v, P, Pu, Pv), 0);
                EXPECT_TRUE(sutest::near3(P, out[0], 1e-9)) << "kind " << cas << " at " << u << ", " << v;
                EXPECT_TRUE(sutest::near3(Pu, out[1], 1e-8)) << "kind " << cas << " at " << u << ", " << v;
                EXPECT_TRUE(sutest::near3(Pv, out[2], 1e-8)) << "kind " << cas << " at " << u << ", " << v;
            }
        }
    CARREAU autre = sutest::random_patch(rng_, 1).c();
    autre.cas = 11;
    EXPECT_FALSE(EvaluateurPoles(autre).pret());
    sutest::Patch z = sutest::random_patch(rng_, 2);
    std::fill(z.poles.begin(), z.poles.end(), 0.0);
    const CARREAU cz = z.c();
    EvaluateurPoles ez(cz);
    double P[3], Pu[3], Pv[3];
    EXPECT_EQ(ez.point(0.5, 0.5, P), FA_POINT_NUL);
    EXPECT_EQ(ez.derivees(0.5, 0.5, P, Pu, Pv), FA_POINT_NUL);
    sutest::Patch n = sutest::random_patch(rng_, 3);
    std::fill(n.ku.begin(), n.ku.end(), 0.5);
    const CARREAU cn = n.c();
    EvaluateurPoles en(cn);
    double d[5][3];
    const int attendu = point_derivees_carreau(1, cn, 0.5, 0.5, P, d[0], d[1], d[2], d[3], d[4]);
    EXPECT_EQ(en.point(0.5, 0.5, P), attendu);
    EXPECT_EQ(en.derivees(0.5, 0.5, P, Pu, Pv), attendu);
}

// The kinds of the surface library: a point it cannot give is a code, at every level.
TEST_F(PatchJet, LibraryKindsReportTheirPointCode)
{
    fatest::Special s = fatest::coons_patch(1.0);
    double out[6][3];
    for (int niveau : {0, 1, 2})
        EXPECT_EQ(jet(s.c, 0.3, 0.4, out, niveau), 0) << niveau;
    s.c.casi[2] = 9;
    EXPECT_EQ(jet(s.c, 0.3, 0.4, out, 0), FA_POINT_NUL);
    fatest::Special t = fatest::analytic_patch(14);
    EXPECT_EQ(jet(t.c, 1.5, 0.2, out, 0), FA_CAS_INCONNU);
    EXPECT_NE(jet(t.c, 1.5, 0.2, out, 2), 0);
    t.c.cas = 20;
    EXPECT_EQ(jet(t.c, 0.5, 0.2, out, 0), FA_CAS_INCONNU);
}

}  // namespace
