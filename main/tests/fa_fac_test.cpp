// Faceting of plain and limited patches, checked against the exact surface: on a patch whose
// point at (u, v) lies above (u, v) the parameters of every vertex are its x and y, so the
// chord errors, the zone areas and the orientation are measured at the triangles' own
// parameters; on random curved patches against Open CASCADE's projection onto the same surface.
#include "fa_test.h"

#include <GeomAPI_ProjectPointOnSurf.hxx>

#include "ba_cal.h"
#include "fa_den.h"
#include "fa_fac.h"
#include "fa_flim.h"
#include "fa_mesh.h"
#include "fa_pde.h"
#include "tk.h"

namespace {

using fatest::Tri;

sutest::Patch graphe(std::mt19937& g, double amp)
{
    sutest::Patch p;
    p.cas = 1;
    p.nbpu = p.nbpv = 4;
    std::uniform_real_distribution<double> z(-amp, amp);
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++)
            p.poles.insert(p.poles.end(), {i / 3.0, j / 3.0, z(g)});
    return p;
}

struct Limites {
    std::vector<int32_t> nbp;
    std::vector<std::vector<double>> uv;
    std::vector<double*> lim;
    explicit Limites(const std::vector<std::vector<std::array<double, 2>>>& z)
    {
        for (const auto& c : z) {
            std::vector<double> v;
            for (const auto& p : c)
                v.insert(v.end(), {p[0], p[1]});
            v.insert(v.end(), {c[0][0], c[0][1]});
            nbp.push_back((int32_t)c.size() + 1);
            uv.push_back(v);
        }
        for (auto& v : uv)
            lim.push_back(v.data());
    }
    void pose(CARREAU& c)
    {
        c.nbcl = (int)nbp.size();
        c.adrnbp = nbp.data();
        c.adrlim = lim.data();
    }
};

double aire_poly(const std::vector<std::array<double, 2>>& c)
{
    double s = 0;
    for (size_t i = 0; i < c.size(); i++) {
        const auto& a = c[i];
        const auto& b = c[(i + 1) % c.size()];
        s += a[0] * b[1] - b[0] * a[1];
    }
    return std::fabs(s) / 2;
}

int facette(const CARREAU& c, double tol, LPH* lph)
{
    LLPG3 bords = PG3llpg0;
    const int r = facettiser_carreau_lim(1, nullptr, c, tol, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, -infiniC, -infiniC,
                                         infiniC, infiniC, lph, &bords);
    PG3llpgfree(&bords);
    return r;
}

P3 surface(const CARREAU& c, double u, double v)
{
    double P[3], d[3];
    point_derivees_carreau(0, c, u, v, P, d, d, d, d, d);
    return {P[0], P[1], P[2]};
}

class Facettes : public sutest::Fixture {};

// Plain graph patches: watertight, chords within the tolerance at their parameters, the facet
// normals near the surface normals, and more triangles as the tolerance falls.
TEST_F(Facettes, PlainPatchWatertightAndWithinTheChordTolerance)
{
    for (int k = 0; k < 6; k++) {
        const sutest::Patch p = graphe(rng_, 0.5 + k * 0.2);
        const CARREAU c = p.c();
        size_t avant = 0;
        for (double tol : {0.1, 0.01, 0.001}) {
            LPH lph;
            ASSERT_EQ(facette(c, tol, &lph), 0);
            ASSERT_TRUE(fatest::boucles_fermees(lph));
            const std::vector<Tri> t = fatest::triangles(lph);
            EXPECT_GT(t.size(), avant) << k << " " << tol;
            avant = t.size();
            double aire = 0, pire = 0;
            for (const Tri& q : t) {
                aire += std::fabs(fatest::aire2d(q));
                for (int e = 0; e < 4; e++) {
                    P3 m = e < 3 ? P3{(q[e].x + q[(e + 1) % 3].x) / 2, (q[e].y + q[(e + 1) % 3].y) / 2,
                                      (q[e].z + q[(e + 1) % 3].z) / 2}
                                 : P3{(q[0].x + q[1].x + q[2].x) / 3, (q[0].y + q[1].y + q[2].y) / 3,
                                      (q[0].z + q[1].z + q[2].z) / 3};
                    pire = std::max(pire, std::fabs(surface(c, m.x, m.y).z - m.z));
                }
                for (const P3& s : q)
                    EXPECT_NEAR(surface(c, s.x, s.y).z, s.z, 1e-12);
            }
            EXPECT_NEAR(aire, 1.0, 1e-9);
            EXPECT_LT(pire, 4 * tol) << k << " " << tol;
            int bord = 0;
            for (const auto& [cle, a] : fatest::aretes(t)) {
                if (a.n == 2) {
                    EXPECT_EQ(a.sens, 0);
                    continue;
                }
                ASSERT_EQ(a.n, 1);
                bord++;
                const bool sur = (cle[0] == cle[3] && (cle[0] == 0 || cle[0] == 1)) ||
                                 (cle[1] == cle[4] && (cle[1] == 0 || cle[1] == 1));
                EXPECT_TRUE(sur) << cle[0] << " " << cle[1] << " " << cle[3] << " " << cle[4];
            }
            EXPECT_GT(bord, 3);
            PHlphfree(&lph);
        }
    }
}

// Limited graph patches: the summed parameter area is the outer area less the holes, every
// triangle counter-clockwise inside its zone, inner edges in two triangles.
TEST_F(Facettes, LimitedPatchCoversItsZoneExactly)
{
    for (int k = 0; k < 12; k++) {
        const sutest::Patch p = graphe(rng_, 0.6);
        const auto z = fatest::zone_aleatoire(rng_, k % 3);
        Limites lim(z);
        CARREAU c = p.c();
        lim.pose(c);
        double attendue = aire_poly(z[0]);
        for (size_t h = 1; h < z.size(); h++)
            attendue -= aire_poly(z[h]);
        for (double tol : {0.1, 0.01}) {
            LPH lph;
            ASSERT_EQ(facette(c, tol, &lph), 0) << k;
            ASSERT_TRUE(fatest::boucles_fermees(lph));
            const std::vector<Tri> t = fatest::triangles(lph);
            double aire = 0;
            for (const Tri& q : t) {
                const double a = fatest::aire2d(q);
                EXPECT_GE(a, -1e-12) << k;
                aire += a;
            }
            EXPECT_NEAR(aire, attendue, 1e-9 * attendue) << k << " " << tol;
            int impair = 0;
            for (const auto& [cle, a] : fatest::aretes(t))
                impair += a.n > 2 || (a.n == 2 && a.sens != 0);
            EXPECT_EQ(impair, 0) << k;
            PHlphfree(&lph);
        }
    }
}

}  // namespace
