// Topological curves computed headless: a contour in the parameter square of random patches
// becomes a curve that Open CASCADE finds on the same surface, over the same (u, v) contour.
#include "su_test.h"

#include <GeomAPI_ProjectPointOnSurf.hxx>

#include <array>
#include <cmath>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "su_pla.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

class TopologicalCurve : public sutest::Fixture {
protected:
    void SetUp() override
    {
        sutest::Fixture::SetUp();
        epsuv = 0.001;
    }
    // Contour i of patch p holding the given (u, v) points; the arrays stay the test's.
    static CARREAU avec_contour(const sutest::Patch& p, std::vector<double>& uv, int32_t* n, double** lim)
    {
        CARREAU c = p.c();
        *n = int32_t(uv.size() / 2);
        *lim = uv.data();
        c.nbcl = 1, c.adrnbp = n, c.adrlim = lim;
        return c;
    }
};

// The curve's points lie on the surface (the oracle's projection distance) and project back
// near the uv circle they were drawn from; a closed contour gives equal end tangents.
TEST_F(TopologicalCurve, LiesOnTheSurfaceAlongItsContour)
{
    for (int cas : {1, 3}) {
        for (int essai = 0; essai < 3; essai++) {
            SCOPED_TRACE(cas * 10 + essai);
            const sutest::Patch p = sutest::random_patch(rng_, cas);
            Handle(Geom_Surface) o = sutest::oracle(p);
            std::vector<double> uv;
            const double cu = r(0.35, 0.65), cv = r(0.35, 0.65), rayon = r(0.1, 0.3);
            for (int k = 0; k <= 48; k++) {
                const double a = 2 * M_PI * (k % 48) / 48;
                uv.push_back(cu + rayon * std::cos(a)), uv.push_back(cv + rayon * std::sin(a));
            }
            int32_t n = 0;
            double* lim = nullptr;
            CARREAU c = avec_contour(p, uv, &n, &lim);
            double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
            COURBE k;
            init_courbe(&k);
            // The sag is a small part of the patch's size.
            double taille = 0;
            for (size_t i = 0; i + 3 < p.poles.size(); i += size_t(p.width()))
                taille = std::max(taille, std::hypot(p.poles[i], p.poles[i + 1], p.poles[i + 2]));
            const double fleche = 1e-4 * std::max(taille, 1.0);
            ASSERT_EQ(calcul_effectif_courbe_topologique(&c, 0, fleche, 0, boite, &k), 0);
            ASSERT_NE(k.adrpts, nullptr);
            // The oracle's surface along the uv circle, densely; each curve point is projected on
            // the oracle within a small window about its nearest circle point, so that a wavy
            // patch cannot send the projection to another sheet.
            std::vector<std::array<double, 5>> dense;
            for (int i = 0; i < 2000; i++) {
                const double a = 2 * M_PI * i / 2000, u = cu + rayon * std::cos(a), v = cv + rayon * std::sin(a);
                const gp_Pnt g = o->Value(u, v);
                dense.push_back({g.X(), g.Y(), g.Z(), u, v});
            }
            double pire = 0, pire_uv = 0;
            for (int i = 0; i <= 200; i++) {
                double q[3];
                ASSERT_EQ(pt_courbe(k.adrpts, k.nbp, k.deg, k.adrnod, k.nbn, k.cas, i / 200.0, q), 0) << i;
                for (int d = 0; d < 3; d++) {
                    EXPECT_GE(q[d], boite[d] - 1e-9);
                    EXPECT_LE(q[d], boite[3 + d] + 1e-9);
                }
                size_t best = 0;
                double db = 1e300;
                for (size_t m = 0; m < dense.size(); m++) {
                    const double d = std::hypot(q[0] - dense[m][0], q[1] - dense[m][1], q[2] - dense[m][2]);
                    if (d < db) db = d, best = m;
                }
                const double u0 = dense[best][3], v0 = dense[best][4];
                GeomAPI_ProjectPointOnSurf proj;
                proj.Init(gp_Pnt(q[0], q[1], q[2]), o, std::max(0.0, u0 - 0.05), std::min(1.0, u0 + 0.05),
                          std::max(0.0, v0 - 0.05), std::min(1.0, v0 + 0.05));
                ASSERT_GT(proj.NbPoints(), 0);
                pire = std::max(pire, proj.LowerDistance());
                double u = 0, v = 0;
                proj.LowerDistanceParameters(u, v);
                pire_uv = std::max(pire_uv, std::fabs(std::hypot(u - cu, v - cv) - rayon));
            }
            // Between the kept samples the cubic pieces leave the surface by a few sags.
            EXPECT_LT(pire, 30 * fleche) << "on the surface";
            EXPECT_LT(pire_uv, 0.03) << "along the contour";
            std::printf("sag %.4g: off the surface %.4g, off the contour %.4g in (u, v)\n", fleche, pire, pire_uv);
            double t0[3], t1[3], q[3];
            derive_spline(1, k.adrpts, k.nbp, k.deg, k.adrnod, k.nbn, k.cas, 0, t0);
            derive_spline(1, k.adrpts, k.nbp, k.deg, k.adrnod, k.nbn, k.cas, 1, t1);
            (void)q;
            const double l0 = std::hypot(t0[0], t0[1], t0[2]), l1 = std::hypot(t1[0], t1[1], t1[2]);
            for (int d = 0; d < 3; d++) EXPECT_NEAR(t0[d] / l0, t1[d] / l1, 1e-6) << "closed: one tangent";
            libere_courbe(k);
        }
    }
}

// A contour whose points all lie within 2 epsuv of each other keeps one sample: refused. However
// small epsuv is, the sampling stays bounded and the curve is made.
TEST_F(TopologicalCurve, TooFewSamplesAndTinyTolerance)
{
    const sutest::Patch p = sutest::random_patch(rng_, 1);
    struct Cas {
        const char* nom;
        double epsuv;
        std::vector<double> uv;
        int attendu;
    } cas[] = {
        {"points closer than 2 epsuv", 0.001, {0.5, 0.5, 0.5005, 0.5, 0.5, 0.5015}, 100},
        {"one point", 0.001, {0.5, 0.5}, 100},
        {"tiny epsuv", 1e-12, {0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.9, 0.1, 0.1}, 0},
    };
    for (Cas& c : cas) {
        epsuv = c.epsuv;
        int32_t n = 0;
        double* lim = nullptr;
        CARREAU k = avec_contour(p, c.uv, &n, &lim);
        double boite[6];
        COURBE courbe;
        init_courbe(&courbe);
        EXPECT_EQ(calcul_effectif_courbe_topologique(&k, 0, 1e-3, 0, boite, &courbe), c.attendu) << c.nom;
        libere_courbe(courbe);
    }
    epsuv = 0.001;
}

}  // namespace
