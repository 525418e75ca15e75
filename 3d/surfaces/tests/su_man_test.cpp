// Isoparametric sub-surfaces and curves of random patches of every kind, created through the
// programming interface as the command creates them, rebuilt by their executor from the source
// surface and compared with the source at the mapped parameters.
#include "ge_dialogue.h"
#include "su_cmd_test.h"
#include "su_test.h"

#include "agc_his.h"
#include "zvco.h"

namespace {

class IsoSurfaces : public getest::Dialogue {
protected:
    std::mt19937 rng_{777};
    double r(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    // The random patch as a one-patch surface element.
    static int surface(const sutest::Patch& p) { return sucmd::surface_element(p); }
    // The element the command creates: its record as the command writes it; the creation's code.
    static int cree(int code, int source, const double* lim, int* e)
    {
        AGC_ELT x;
        agc_init_elt(&x);
        AGC_HISTOGEO h;
        agc_alloue_init_histo_geo(1, &h);
        h.typdef = code, h.nofo = 20215, h.libre = 0;
        init_triplet(&h.tri[0]);
        h.tri[0].p0 = source, h.tri[0].p1 = MAXELT_gen;
        h.poi0 = h.poi1 = MAXELT_gen;
        for (int i = 0; i < 4; i++) h.vec[i] = lim[i];
        x.type = code == 20253 ? 110 : 100;
        x.plan = 0;
        x.couleur = 3;
        if (code == 20253) {
            x.tsur = 1;
            init_surface(&x.sur);
            x.sur.nb = 8;
        } else {
            x.tcou = 1;
            init_courbe(&x.cou);
            x.cou.nb = 8;
        }
        x.histo = &h;
        const int r = agc_cree_element(&x);
        *e = x.pos_bdd;
        return r;
    }
};

// A sub-surface between random limits (given in either order) is its source at the mapped
// parameters; re-executed after the source changed it follows it.
TEST_F(IsoSurfaces, SubSurfaceEqualsItsSourceAtMappedParameters)
{
    for (int cas = 1; cas <= 4; cas++)
        for (int n = 0; n < 5; n++) {
            SCOPED_TRACE(testing::Message() << cas << " " << n);
            const sutest::Patch p = sutest::random_patch(rng_, cas);
            const int src = surface(p);
            const double a = r(0, 0.45), b = r(0.55, 1), c = r(0, 0.45), d = r(0.55, 1);
            const double lim[4] = {d, c, a, b};  // v end first: swapped by the executor
            int e = 0;
            ASSERT_EQ(cree(20253, src, lim, &e), 0);
            EXPECT_EQ(l_type(e), 109 + cas);
            const CARREAU q = p.c();
            for (int m = 0; m < 30; m++) {
                const double s = r(0, 1), t = r(0, 1);
                const sucmd::P3 x = sucmd::point_element(e, s, t);
                double y[3];
                ASSERT_EQ(point_carreau(q, a + s * (b - a), c + t * (d - c), y), 1);
                EXPECT_TRUE(sutest::near3(x.data(), y, 1e-9));
            }
            // The source moved 5 along x in place: re-executed, the sub-surface follows.
            CARREAU propre;
            init_carreau(&propre);
            ASSERT_EQ(l_carreau_surface(&propre, 0, 0, src), 1);
            const int w = p.width();
            for (int k = 0; k < p.nbpu * p.nbpv; k++) propre.adrpts[w * k] += 5 * (w == 4 ? propre.adrpts[w * k + 3] : 1);
            const sucmd::P3 avant = sucmd::point_element(e, 0.3, 0.6);
            ASSERT_EQ(exec_surf_isoparam(20215, e), 0);
            const sucmd::P3 apres = sucmd::point_element(e, 0.3, 0.6);
            EXPECT_NEAR(apres[0] - avant[0], 5, 1e-9);
            EXPECT_NEAR(apres[1], avant[1], 1e-9);
        }
}

// An iso-curve of each direction is the source's iso line; beyond the patch on a spline surface
// it continues its last Bezier piece; on a Coons or analytic surface a sub-surface fails (248)
// and equal limits fail, the element then marked not existing.
TEST_F(IsoSurfaces, IsoCurvesAndRefusedLimits)
{
    const sutest::Patch p = sutest::random_patch(rng_, 3);
    const int src = surface(p);
    const CARREAU q = p.c();
    for (int direction : {0, 1}) {
        const double t = r(0.1, 0.9);
        const double lim[4] = {t, direction + 0.1, 0, 1};
        int e = 0;
        ASSERT_EQ(cree(20252, src, lim, &e), 0);
        COURBE k;
        init_courbe(&k);
        ASSERT_EQ(l_struct_courbe(&k, e), 1);
        for (int m = 0; m <= 20; m++) {
            const double s = m / 20.0;
            double x[3], y[3];
            pt_courbe(k.adrpts, k.nbp, k.deg, k.adrnod, k.nbn, k.cas, s, x);
            ASSERT_EQ(point_carreau(q, direction ? t : s, direction ? s : t, y), 1);
            EXPECT_TRUE(sutest::near3(x, y, 1e-7)) << direction << " " << s;
        }
    }
    const double dehors[4] = {1.2, 0.1, 0, 1};
    int e = 0;
    EXPECT_EQ(cree(20252, src, dehors, &e), 0) << "a spline patch extends beyond its edge";
    const double egales[4] = {0.3, 0.3 + 1e-5, 0, 1};
    EXPECT_EQ(cree(20253, src, egales, &e), 248);
    EXPECT_FALSE(l_exis(e));
    // A sphere has no sub-surface.
    const int sphere = sucmd::sphere(20);
    const double tout[4] = {0, 1, 0, 1};
    EXPECT_EQ(cree(20253, sphere, tout, &e), 248);
    EXPECT_FALSE(l_exis(e));
}

}  // namespace
