// Conversion of patches to uniform B-spline surfaces: the fit against Open CASCADE's surface at
// dense samples, the sample counts by kind, the deviation test over every interval, the
// refinement of a grid, and failures that leave the caller's data as they were.
#include "fa_test.h"

#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cstring>

#include "ba_alloc_test.h"
#include "fa_gen.h"
#include "fa_nor.h"
#include "fa_pde.h"
#include "tk.h"

namespace {

class Conversion : public sutest::Fixture {};

// The largest distance from the exact surface (or its Pu x Pv) over an nu x nv grid.
double far_from(const BS3& s, const Handle(Geom_Surface) & o, int nu, int nv, bool normals = false)
{
    double worst = 0;
    for (int i = 0; i <= nu; i++)
        for (int j = 0; j <= nv; j++) {
            const double u = (double)i / nu, v = (double)j / nv;
            double x, y, z;
            DTbsop(s, u, v, &x, &y, &z);
            gp_Pnt p;
            gp_Vec du, dv;
            o->D1(u, v, p, du, dv);
            const gp_Vec w = normals ? du.Crossed(dv) : gp_Vec(p.XYZ());
            worst = std::max(worst, std::hypot(x - w.X(), y - w.Y(), z - w.Z()));
        }
    return worst;
}

sutest::Patch bezier(std::mt19937& g, int nbpu, int nbpv, double bump)
{
    sutest::Patch p;
    p.cas = 1, p.nbpu = nbpu, p.nbpv = nbpv;
    std::uniform_real_distribution<double> z(-bump, bump);
    for (int j = 0; j < nbpv; j++)
        for (int i = 0; i < nbpu; i++) p.poles.insert(p.poles.end(), {10.0 * i / (nbpu - 1), 8.0 * j / (nbpv - 1), z(g)});
    return p;
}

TEST_F(Conversion, SampleCountsByKind)
{
    const struct {
        int cas, nbpu, nbpv, nbpi[4], nu, nv;
    } cas[] = {
        {11, 0, 0, {}, 40, 40},          {14, 0, 0, {}, 40, 40},         {12, 0, 0, {}, 4, 80},
        {13, 0, 0, {}, 10, 80},          {1, 4, 3, {}, 16, 12},          {3, 7, 2, {}, 28, 8},
        {5, 0, 0, {5, 7, 7, 3}, 28, 12}, {5, 0, 0, {3, 5, 5, 3}, 20, 12}, {5, 0, 0, {7, 5, 5, 5}, 28, 20},
        // No count below the running largest one: both ways take the largest.
        {5, 0, 0, {4, 4, 4, 4}, 16, 16}, {5, 0, 0, {3, 4, 5, 6}, 24, 24},
    };
    for (const auto& c : cas) {
        CARREAU k;
        init_carreau(&k);
        k.cas = c.cas, k.nbpu = c.nbpu, k.nbpv = c.nbpv;
        std::memcpy(k.nbpi, c.nbpi, sizeof k.nbpi);
        int nu = -1, nv = -1;
        EXPECT_EQ(def_nbu_nbv(k, &nu, &nv), 0);
        EXPECT_EQ(nu, c.nu) << c.cas;
        EXPECT_EQ(nv, c.nv) << c.cas;
    }
}

// The fit goes through every sample, and an accepted fit stays within tol of the patch at
// samples four times denser than the ones it was made from.
TEST_F(Conversion, FitsAgainstTheOracle)
{
    {
        sutest::Patch flat;
        flat.cas = 1, flat.nbpu = flat.nbpv = 2;
        flat.poles = {0, 0, 1, 10, 2, 1, 3, 7, 2, 13, 9, 2};
        BS3 out{};
        ASSERT_EQ(generer_surf_bspline(flat.c(), nullptr, 1, 0, 1, 0, 0, 0, 1e-9, &out), 0);
        EXPECT_EQ(out.nbpu, 11);
        EXPECT_EQ(out.nbpv, 11);
        EXPECT_EQ(out.pts.n, 121);
        EXPECT_LT(far_from(out, sutest::oracle(flat), 80, 80), 1e-11);
        PG3pgfreeC(&out.pts);
    }
    int accepted = 0, refused = 0;
    for (int k = 0; k < 40; k++) {
        const sutest::Patch p = k % 2 ? bezier(rng_, 3 + k % 3, 2 + k % 4, 3) : sutest::random_patch(rng_, 1 + 2 * (k % 4 == 0));
        SCOPED_TRACE(::testing::Message() << "patch " << k << " kind " << p.cas << " " << p.nbpu << " x " << p.nbpv);
        Handle(Geom_Surface) o = sutest::oracle(p);
        const double tol = k % 3 == 0 ? 0.02 : 0.005;
        const auto avant = batest::etat_allocateur();
        BS3 out{};
        const int r = generer_surf_bspline(p.c(), nullptr, 1, 0, 1, 0, 0, 0, tol, &out);
        ASSERT_TRUE(r == 0 || r == 1);
        ASSERT_EQ(out.nbpu, 4 * p.nbpu + 3);
        ASSERT_EQ(out.nbpv, 4 * p.nbpv + 3);
        const int nu = out.nbpu - 3, nv = out.nbpv - 3;
        double at_samples = 0;
        for (int i = 0; i <= nu; i++)
            for (int j = 0; j <= nv; j++) {
                double x, y, z;
                DTbsop(out, (double)i / nu, (double)j / nv, &x, &y, &z);
                const gp_Pnt q = o->Value((double)i / nu, (double)j / nv);
                at_samples = std::max(at_samples, std::hypot(x - q.X(), y - q.Y(), z - q.Z()));
            }
        EXPECT_LT(at_samples, 1e-9);
        // The dense grid holds every middle that the deviation looks at: a refused fit is
        // really that far somewhere.
        const double far = far_from(out, o, 4 * nu, 4 * nv);
        if (r == 0) {
            accepted++;
            EXPECT_LT(far, tol);
        } else {
            refused++;
            EXPECT_GE(far, tol);
        }
        PG3pgfreeC(&out.pts);
        EXPECT_TRUE(batest::etat_allocateur() == avant);
    }
    EXPECT_GT(accepted, 8);
    EXPECT_GT(refused, 8);

    // The field of normals, against the oracle's Pu x Pv.
    for (double tol : {0.5, 3.0}) {
        const sutest::Patch p = bezier(rng_, 3, 3, 0.5);
        BS3 out{};
        const int r = generer_surf_bspline(p.c(), nullptr, 3, 0, 1, 0, 0, 0, tol, &out);
        const double far = far_from(out, sutest::oracle(p), 48, 48, true);
        EXPECT_EQ(r, far < tol ? 0 : 1) << far;
        PG3pgfreeC(&out.pts);
    }
}

TEST_F(Conversion, SidesAndChecks)
{
    BS3 out;
    std::memset(&out, 0x33, sizeof out);
    const BS3 garde = out;
    fatest::Special cyl = fatest::analytic_patch(12);
    const auto avant = batest::etat_allocateur();
    // A vertical cylinder: every normal is horizontal, no side.
    EXPECT_EQ(generer_surf_bspline(cyl.c, nullptr, 2, 0, 1, 0.5, 0.1, 0, 0.01, &out), 1);
    fatest::Special sph = fatest::analytic_patch(11);
    EXPECT_EQ(generer_surf_bspline(sph.c, nullptr, 2, 0, 1, 0.5, 0.5, 0, 0.01, &out), 1);
    EXPECT_EQ(std::memcmp(&out, &garde, sizeof out), 0);
    EXPECT_TRUE(batest::etat_allocateur() == avant);

    // Side 1 on the sphere: 41 x 41 offset samples.
    ASSERT_EQ(generer_surf_bspline(sph.c, nullptr, 2, 1, 0, 0.5, 0.5, 0, 0.01, &out), 0);
    EXPECT_EQ(out.nbpu, 43);
    EXPECT_EQ(out.nbpv, 43);
    PG3pgfreeC(&out.pts);

    // Too strict a tolerance: check 1 refuses and still fills out, check 0 accepts.
    const sutest::Patch p = bezier(rng_, 4, 4, 4);
    ASSERT_EQ(generer_surf_bspline(p.c(), nullptr, 1, 0, 1, 0, 0, 0, 1e-14, &out), 1);
    EXPECT_EQ(out.nbpu, 19);
    PG3pgfreeC(&out.pts);
    ASSERT_EQ(generer_surf_bspline(p.c(), nullptr, 1, 0, 0, 0, 0, 0, 1e-14, &out), 0);
    PG3pgfreeC(&out.pts);

    // Samples that cannot be evaluated: their code, nothing kept.
    sutest::Patch nul;
    nul.cas = 2, nul.nbpu = nul.nbpv = 2;
    nul.poles.assign(16, 0.0);
    std::memset(&out, 0x33, sizeof out);
    EXPECT_EQ(generer_surf_bspline(nul.c(), nullptr, 1, 0, 1, 0, 0, 0, 0.1, &out), FA_POINT_NUL);
    EXPECT_EQ(std::memcmp(&out, &garde, sizeof out), 0);
    EXPECT_TRUE(batest::etat_allocateur() == avant);
}

// A fit spoiled only over its last interval in u, or only over its last one in v, is found.
TEST_F(Conversion, DeviationSeesTheLastIntervals)
{
    const sutest::Patch p = bezier(rng_, 3, 3, 0.2);
    const CARREAU c = p.c();
    BS3 fit{};
    ASSERT_EQ(generer_surf_bspline(c, nullptr, 1, 0, 1, 0, 0, 0, 0.05, &fit), 0);
    const int nu = fit.nbpu - 3, nv = fit.nbpv - 3;
    PG3 s = PG3pg0;
    LD us = Tld0, vs = Tld0;
    ASSERT_EQ(PG3pgalloc((nu + 1) * (nv + 1), &s), 0);
    ASSERT_EQ(Tldalloc(nu + 1, &us), 0);
    ASSERT_EQ(Tldalloc(nv + 1, &vs), 0);
    for (int i = 0; i <= nu; i++) us.l[i] = (double)i / nu;
    for (int j = 0; j <= nv; j++) vs.l[j] = (double)j / nv;
    for (int i = 0; i <= nu; i++)
        for (int j = 0; j <= nv; j++) {
            double q[3];
            ASSERT_EQ(calculer_un_pt(c, nullptr, 1, 0, 0, 0, 0, nullptr, us.l[i], vs.l[j], q), 0);
            s.p[i * (nv + 1) + j] = P3{q[0], q[1], q[2]};
        }
    double axis[3] = {0, 0, 0.1}, d = -1;
    ASSERT_EQ(ctl_err_inter(c, nullptr, &fit, 1, 0, 0, 0, 0, axis, s, nu, nv, us, vs, 0.05, &d), 0);
    EXPECT_EQ(d, 0);
    for (int way = 0; way < 2; way++) {
        SCOPED_TRACE(way ? "last v interval" : "last u interval");
        PG3 keep = PG3pg0;
        ASSERT_EQ(PG3pgduplicC(fit.pts, &keep), 0);
        // The last pole of a row (or column) moves the surface over the last interval only.
        for (int k = 0; k < (way ? fit.nbpu : fit.nbpv); k++) {
            P3& q = way ? fit.pts.p[k * fit.nbpv + fit.nbpv - 1] : fit.pts.p[(fit.nbpu - 1) * fit.nbpv + k];
            q.z += 0.5;
        }
        ASSERT_EQ(ctl_err_inter(c, nullptr, &fit, 1, 0, 0, 0, 0, axis, s, nu, nv, us, vs, 0.05, &d), 0);
        EXPECT_GT(d, 0.05);
        std::memcpy(fit.pts.p, keep.p, keep.n * sizeof(P3));
        PG3pgfreeC(&keep);
    }
    PG3pgfree(&s);
    Tldfree(&us);
    Tldfree(&vs);
    PG3pgfreeC(&fit.pts);
}

TEST_F(Conversion, RefinementKeepsTheOldSamples)
{
    const sutest::Patch p = bezier(rng_, 3, 3, 2);
    const CARREAU c = p.c();
    Handle(Geom_Surface) o = sutest::oracle(p);
    PG3 s = PG3pg0;
    LD us = Tld0, vs = Tld0;
    ASSERT_EQ(PG3pgalloc(7 * 7, &s), 0);
    ASSERT_EQ(Tldalloc(5, &us), 0);
    ASSERT_EQ(Tldalloc(5, &vs), 0);
    for (int i = 0; i <= 2; i++) us.l[i] = vs.l[i] = i / 2.0;
    for (int i = 0; i <= 2; i++)
        for (int j = 0; j <= 2; j++) s.p[i * 3 + j] = P3{100.0 + i, 200.0 + j, 7};  // marks, not the patch
    BS3 out{};
    ASSERT_EQ(inserer_pts_inter(c, nullptr, 1, 2, 2, 0, 0, 0, 0, &s, &us, &vs, &out), 0);
    EXPECT_EQ(out.nbpu, 4);
    EXPECT_EQ(out.nbpv, 4);
    ASSERT_GE(s.n, 25);
    EXPECT_EQ(out.pts.n, s.n);
    for (int k = 0; k <= 4; k++) {
        EXPECT_DOUBLE_EQ(us.l[k], k / 4.0);
        EXPECT_DOUBLE_EQ(vs.l[k], k / 4.0);
    }
    int kept = 0, computed = 0;
    for (int iu = 0; iu <= 4; iu++)
        for (int iv = 0; iv <= 4; iv++) {
            const P3 q = s.p[iu * 5 + iv];
            EXPECT_EQ(std::memcmp(&q, &out.pts.p[iu * 5 + iv], sizeof q), 0);
            if (iu % 2 == 0 && iv % 2 == 0) {
                EXPECT_EQ(q.x, 100.0 + iu / 2);
                EXPECT_EQ(q.y, 200.0 + iv / 2);
                kept++;
            } else {
                const gp_Pnt w = o->Value(iu / 4.0, iv / 4.0);
                EXPECT_NEAR(std::hypot(q.x - w.X(), q.y - w.Y(), q.z - w.Z()), 0, 1e-12);
                computed++;
            }
        }
    EXPECT_EQ(kept, 9);
    EXPECT_EQ(computed, 16);
    PG3pgfreeC(&out.pts);

    // Samples that cannot be computed: the caller's grid stays, whole.
    sutest::Patch nul;
    nul.cas = 2, nul.nbpu = nul.nbpv = 2;
    nul.poles.assign(16, 0.0);
    const PG3 s0 = s;
    const LD u0 = us, v0 = vs;
    std::vector<P3> pts(s.p, s.p + s.n);
    const auto avant = batest::etat_allocateur();
    BS3 out2;
    std::memset(&out2, 0x44, sizeof out2);
    const BS3 garde = out2;
    EXPECT_EQ(inserer_pts_inter(nul.c(), nullptr, 1, 4, 4, 0, 0, 0, 0, &s, &us, &vs, &out2), FA_POINT_NUL);
    EXPECT_EQ(std::memcmp(&s, &s0, sizeof s), 0);
    EXPECT_EQ(std::memcmp(&us, &u0, sizeof us), 0);
    EXPECT_EQ(std::memcmp(&vs, &v0, sizeof vs), 0);
    EXPECT_EQ(std::memcmp(s.p, pts.data(), pts.size() * sizeof(P3)), 0);
    EXPECT_EQ(std::memcmp(&out2, &garde, sizeof out2), 0);
    EXPECT_TRUE(batest::etat_allocateur() == avant);
    PG3pgfree(&s);
    Tldfree(&us);
    Tldfree(&vs);
}

}  // namespace
