// Sample density, iso steps and iso-curves of the faceting: the worked cases of the sample
// counts, radii and list merging; the chords of iso-curves against the patch sampled densely;
// the sag measured on the edge w = 0; the side bisection and the point evaluator's failures.
#include "fa_test.h"

#include "ba_cal.h"
#include "fa_den.h"
#include "fa_fac.h"
#include "fa_flim.h"
#include "fa_isc.h"
#include "fa_pas.h"
#include "fa_pde.h"
#include "tk.h"

namespace {

using fatest::graphe;

class Densite : public sutest::Fixture {};

// The patch point, NaN where it cannot be evaluated.
P3 point(const CARREAU& c, double u, double v)
{
    double P[3], d[3];
    if (point_derivees_carreau(0, c, u, v, P, d, d, d, d, d))
        return {NAN, NAN, NAN};
    return {P[0], P[1], P[2]};
}

std::vector<double> liste(LD l) { return std::vector<double>(l.l, l.l + l.n); }

TEST_F(Densite, SampleCountsByKind)
{
    const struct {
        int cas, nbpu, nbpv;
        std::array<int, 4> nbpi;
        int nu, nv;
    } cas[] = {{11, 0, 0, {}, 15, 15}, {14, 0, 0, {}, 15, 15}, {12, 0, 0, {}, 15, 3}, {13, 0, 0, {}, 15, 3},
               {5, 0, 0, {4, 9, 6, 2}, 9, 9}, {1, 2, 2, {}, 2, 2}, {3, 1, 7, {}, 2, 7}};
    for (const auto& c : cas) {
        CARREAU k;
        init_carreau(&k);
        k.cas = c.cas, k.nbpu = c.nbpu, k.nbpv = c.nbpv;
        for (int i = 0; i < 4; i++)
            k.nbpi[i] = c.nbpi[i];
        int nu = 0, nv = 0;
        EXPECT_EQ(def_nu_nv(k, &nu, &nv), 0);
        EXPECT_EQ(nu, c.nu) << c.cas;
        EXPECT_EQ(nv, c.nv) << c.cas;
    }
}

TEST_F(Densite, RadiusOfCurvature)
{
    double r, l, k[3];
    double zero[3] = {0, 0, 0}, d1[3] = {1, 2, 0}, d2[3] = {2, 4, 0};
    rayon_courbure(zero, d1, &r, &l, k);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(l, 0);
    rayon_courbure(d1, d2, &r, &l, k);
    EXPECT_EQ(r, infiniC);
    // A circle of radius 3 at any angle.
    for (double t : {0.0, 0.7, 2.5}) {
        double c1[3] = {-3 * std::sin(t), 3 * std::cos(t), 0}, c2[3] = {-3 * std::cos(t), -3 * std::sin(t), 0};
        rayon_courbure(c1, c2, &r, &l, k);
        EXPECT_NEAR(r, 3, 1e-12);
        EXPECT_NEAR(l, 3, 1e-12);
    }
}

TEST_F(Densite, CutValuesOfFlatAndCurvedPatches)
{
    // A plane of evenly spaced poles: the ends only; an empty range: one value.
    sutest::Patch plan = graphe(rng_, 0);
    LD lu = Tld0, lv = Tld0;
    P3 a, b;
    ASSERT_EQ(def_du_dv(plan.c(), 0.01, 0, 1, 0, 1, &lu, &lv, &a, &b), 0);
    EXPECT_EQ(liste(lu), (std::vector<double>{0, 1}));
    EXPECT_EQ(liste(lv), (std::vector<double>{0, 1}));
    Tldfree(&lu), Tldfree(&lv);
    ASSERT_EQ(def_du_dv(plan.c(), 0.01, 0.3, 0.3, 0, 1, &lu, &lv, &a, &b), 0);
    EXPECT_EQ(liste(lu), (std::vector<double>{0.3}));
    Tldfree(&lu), Tldfree(&lv);
    // Curved patches: increasing, 0.001 apart, from the start, and denser for a smaller tolerance.
    for (int k = 0; k < 10; k++) {
        const sutest::Patch p = sutest::random_patch(rng_, 1 + k % 4);
        size_t avant = 0;
        for (double tol : {0.1, 0.01, 0.001}) {
            ASSERT_EQ(def_du_dv(p.c(), tol, 0, 1, 0, 1, &lu, &lv, &a, &b), 0);
            for (LD* l : {&lu, &lv}) {
                ASSERT_GE(l->n, 1);
                EXPECT_EQ(l->l[0], 0);
                for (int i = 1; i < l->n; i++)
                    EXPECT_GT(l->l[i], l->l[i - 1] + 0.001);
                EXPECT_LE(l->l[l->n - 1], 1);
            }
            EXPECT_GE(size_t(lu.n + lv.n), avant);
            avant = lu.n + lv.n;
            EXPECT_LE(a.x, b.x);
            Tldfree(&lu), Tldfree(&lv);
        }
    }
}

TEST_F(Densite, MergedValuesStaySorted)
{
    const struct {
        std::vector<double> valeurs, attendu;
    } cas[] = {{{0.6, 0.4}, {0, 0.25, 0.4, 0.5, 0.6, 0.75, 1}},
               {{0.5 + 5e-9}, {0, 0.25, 0.5, 0.75, 1}},
               {{-0.1}, {-0.1, 0, 0.25, 0.5, 0.75, 1}},
               {{1 + 1e-9}, {0, 0.25, 0.5, 0.75, 1}}};
    for (const auto& c : cas) {
        LD l = Tld0, v = Tld0;
        for (double x : {0.0, 0.25, 0.5, 0.75, 1.0})
            Tldappend(x, &l);
        for (double x : c.valeurs)
            Tldappend(x, &v);
        ASSERT_EQ(ldcombine(&v, &l), 0);
        EXPECT_EQ(liste(l), c.attendu);
        Tldfree(&l), Tldfree(&v);
    }
    LD vide = Tld0, v = Tld0;
    for (double x : {0.7, 0.2})
        Tldappend(x, &v);
    ASSERT_EQ(ldcombine(&v, &vide), 0);
    EXPECT_EQ(liste(vide), (std::vector<double>{0.7, 0.2}));
    Tldfree(&vide), Tldfree(&v);
}

// The sag between two u-curves is also measured on the edge v = 0, where this patch bends most.
TEST_F(Densite, SagIsMeasuredOnTheEdge)
{
    const sutest::Patch p = graphe(rng_, 0.0, 3.0);
    const CARREAU c = p.c();
    double sag = 0;
    calcule_fleche(1, 0, 0, 0, 0, nullptr, c, 0, 0, 1, &sag);
    const double bord = sqrdist_pt_seg(point(c, 0.5, 0), point(c, 0, 0), point(c, 1, 0));
    EXPECT_GT(bord, 1);
    EXPECT_GE(sag, bord);
    // A flat patch keeps its values, less those within 0.001 of the one before.
    const sutest::Patch plan = graphe(rng_, 0);
    CARREAU pc = plan.c();
    LD in = Tld0, out = Tld0;
    for (double x : {0.0, 0.3, 0.3005, 0.7, 1.0})
        Tldappend(x, &in);
    ASSERT_EQ(rafine_param_iso(1, 0, 0, 0, 0, nullptr, &pc, 0, in, 0.01, &out), 0);
    EXPECT_EQ(liste(out), (std::vector<double>{0, 0.3, 0.7, 1}));
    Tldfree(&in), Tldfree(&out);
}

// Iso-curves of random patches of the four pole kinds: every chord of the refined polyline lies
// within the tolerance of the curve between its ends, sampled densely (S-shaped spans and
// creases at knots included).
TEST_F(Densite, IsoCurveChordsWithinTheTolerance)
{
    for (int k = 0; k < 48; k++) {
        const sutest::Patch p = sutest::random_patch(rng_, 1 + k % 4);
        const CARREAU c = p.c();
        for (double tol : {0.1, 0.01, 0.001}) {
            const int dir = k % 2;
            const double t = 0.1 + 0.1 * (k % 9);
            PG3 uv = PG3pg0;
            ASSERT_EQ(bezisopar2(c, dir, 0, tol * tol, -infiniC, infiniC, -infiniC, infiniC, t, 0, 1, &uv), 0);
            ASSERT_GE(uv.n, 2);
            double pire = 0;
            int manques = 0;
            for (int i = 1; i < uv.n; i++) {
                const P3 a = point(c, uv.p[i - 1].x, uv.p[i - 1].y), b = point(c, uv.p[i].x, uv.p[i].y);
                for (int s = 1; s < 16; s++) {
                    const double f = s / 16.0;
                    const P3 q = point(c, uv.p[i - 1].x + f * (uv.p[i].x - uv.p[i - 1].x),
                                       uv.p[i - 1].y + f * (uv.p[i].y - uv.p[i - 1].y));
                    const double d = std::sqrt(sqrdist_pt_seg(q, a, b));
                    if (std::isfinite(d))
                        pire = std::max(pire, d);
                    else
                        manques++;
                }
            }
            EXPECT_LT(pire, 2 * tol) << k << " " << tol;
            EXPECT_EQ(manques, 0);
            PG3pgfree(&uv);
            // Its 3D image with an unbounded window: one run; with a window far away: none.
            LLPG3 out = PG3llpg0;
            ASSERT_EQ(PG3llpgallocC(1, &out), 0);
            out.l[0] = PG3lpg0;
            PG3 ligne = PG3pg0;
            for (int i = 0; i <= 10; i++)
                PG3pgappend({i / 10.0, t, 0}, &ligne);
            ASSERT_EQ(pglim_pg3d(c, 0, 0, tol, ligne, -infiniC, -infiniC, infiniC, infiniC, &out), 0);
            EXPECT_EQ(out.l[0].n, 1);
            ASSERT_EQ(pglim_pg3d(c, 0, 0, tol, ligne, 1e6, 1e6, 2e6, 2e6, &out), 0);
            EXPECT_EQ(out.l[0].n, 1);
            PG3pgfree(&ligne);
            PG3llpgfreeC(&out);
        }
    }
}

// A zero tolerance no longer halves a side for ever: it stops at the smallest parameter gap.
TEST_F(Densite, SideBisectionStops)
{
    const sutest::Patch p = graphe(rng_, 1.0);
    const CARREAU c = p.c();
    PG3 cp = PG3pg0, c3 = PG3pg0;
    for (double u : {0.0, 1.0}) {
        PG3pgappend({u, 0.5, 0}, &cp);
        PG3pgappend(point(c, u, 0.5), &c3);
    }
    ASSERT_EQ(interpoler_2pts_carreau(1, 0, 0, 0, 0, nullptr, c, 0.0, &cp, &c3), 0);
    EXPECT_GT(cp.n, 100);
    EXPECT_LE(cp.n, 4097);
    for (int i = 1; i < cp.n; i++)
        EXPECT_GT(cp.p[i].x, cp.p[i - 1].x);
    PG3pgfree(&cp);
    PG3pgfree(&c3);
}

// A point that cannot be computed (here an evaluation mode that writes nothing) fails the
// faceting cleanly: an error and no polyhedron, plain or limited.
TEST_F(Densite, UncomputablePointsFailTheFaceting)
{
    const sutest::Patch p = graphe(rng_, 1.0);
    CARREAU c = p.c();
    for (int limite = 0; limite < 2; limite++) {
        std::vector<int32_t> nbp = {5};
        std::vector<double> t = {0.2, 0.2, 0.8, 0.2, 0.8, 0.8, 0.2, 0.8, 0.2, 0.2};
        double* lim[1] = {t.data()};
        if (limite)
            c.nbcl = 1, c.adrnbp = nbp.data(), c.adrlim = lim;
        LPH lph;
        LLPG3 bords = PG3llpg0;
        EXPECT_EQ(facettiser_carreau_lim(3, nullptr, c, 0.01, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, -infiniC, -infiniC,
                                         infiniC, infiniC, &lph, &bords),
                  FA_POINT_NUL)
            << limite;
        EXPECT_EQ(lph.n, 0);
        PHlphfree(&lph);
        PG3llpgfree(&bords);
    }
}

}  // namespace
