// Iso-curves, degree elevation, Bezier decomposition and recomposition, and point inversion of
// patches, against evaluation of the source patch and Open CASCADE's projection.
#include "su_test.h"

#include <GeomAPI_ProjectPointOnSurf.hxx>

#include <cstring>
#include <tuple>
#include <utility>

#include "../../../bdd/tests/bd_test.h"
#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

using sutest::near3;
using sutest::Patch;

class Grilles : public sutest::Fixture {};

double point_iso(double* p, int nbp, int deg, double* k, int nbn, int cas, double t, double* r)
{
    return pt_courbe(p, nbp, deg, k, nbn, cas, t, r);
}

TEST_F(Grilles, IsoCurvesOfPoleNetsLieOnTheirPatch)
{
    for (int cas = 1; cas <= 4; cas++)
        for (int n = 0; n < 15; n++) {
            const Patch p = sutest::random_patch(rng_, cas);
            const auto etat = bdtest::allocator_state();
            for (int direction : {0, 1}) {
                const double t = r(0, 1), t1 = n % 3 == 0 ? 0.0 : r(0, 0.5), t2 = n % 3 == 0 ? 1.0 : r(0.5, 1);
                double *poles = nullptr, *noeuds = nullptr;
                int nbp = 0, deg = 0, nbn = 0, kind = 0;
                ASSERT_EQ(isoparam(p.c(), direction, t, t1, t2, tolC, &poles, &nbp, &deg, &noeuds, &nbn, &kind), 0);
                EXPECT_EQ(kind, cas);
                for (int k = 0; k < 20; k++) {
                    const double s = r(0, 1), run = t1 + s * (t2 - t1);
                    double a[3], b[3];
                    ASSERT_EQ(point_iso(poles, nbp, deg, noeuds, nbn, kind, s, a), 0);
                    ASSERT_EQ(point_carreau(p.c(), direction == 0 ? run : t, direction == 0 ? t : run, b), 1);
                    EXPECT_TRUE(near3(a, b, 1e-9)) << "kind " << cas << " direction " << direction;
                }
                sutest::free_arrays(poles, noeuds, nbp, nbn, p.width());
            }
            bdtest::expect_allocator_back_to(etat);
        }
}

TEST_F(Grilles, IsoCurveShapesAndRefusals)
{
    // A Bezier net of 4 x 3 poles: 4 poles along u, 3 along v, no knots.
    Patch p = sutest::random_patch(rng_, 1);
    p.nbpu = 4;
    p.nbpv = 3;
    p.poles.resize(36);
    double *poles = nullptr, *noeuds = nullptr;
    int nbp = 0, deg = 0, nbn = 0, kind = 0;
    ASSERT_EQ(isoparam(p.c(), 0, 0.3, 0, 1, tolC, &poles, &nbp, &deg, &noeuds, &nbn, &kind), 0);
    EXPECT_EQ(nbp, 4);
    EXPECT_EQ(deg, 0);
    EXPECT_EQ(nbn, 0);
    EXPECT_EQ(kind, 1);
    sutest::free_arrays(poles, noeuds, nbp, nbn, 3);
    ASSERT_EQ(isoparam(p.c(), 1, 0.3, 0, 1, tolC, &poles, &nbp, &deg, &noeuds, &nbn, &kind), 0);
    EXPECT_EQ(nbp, 3);
    sutest::free_arrays(poles, noeuds, nbp, nbn, 3);
    // The border u = 0 of a B-spline net is its first column of poles.
    const Patch s = sutest::random_patch(rng_, 3);
    ASSERT_EQ(isoparam(s.c(), 1, 0.0, 0, 1, tolC, &poles, &nbp, &deg, &noeuds, &nbn, &kind), 0);
    ASSERT_EQ(nbp, s.nbpv);
    for (int j = 0; j < nbp; j++)
        EXPECT_TRUE(near3(poles + 3 * j, &s.poles[(size_t)j * s.nbpu * 3], 1e-12));
    sutest::free_arrays(poles, noeuds, nbp, nbn, 3);
    // Kinds not handled: -1 with the outputs untouched from isoparam, 1 with counts 0 from the
    // pole routine.
    CARREAU c = p.c();
    c.cas = 6;
    nbp = deg = nbn = kind = 77;
    EXPECT_EQ(isoparam(c, 0, 0.3, 0, 1, tolC, &poles, &nbp, &deg, &noeuds, &nbn, &kind), -1);
    EXPECT_EQ(nbp + deg + nbn + kind, 4 * 77);
    EXPECT_EQ(isopara_poles(c.adrpts, 4, 3, 0, 0, nullptr, nullptr, 0, 0, 6, 0, 0.3, 0, 1, &poles, &nbp, &deg,
                            &noeuds, &nbn),
              1);
    EXPECT_EQ(nbp + deg + nbn, 0);
}

TEST_F(Grilles, RaisedNetsDescribeTheSamePatch)
{
    for (int cas : {1, 2})
        for (int n = 0; n < 20; n++) {
            const Patch p = sutest::random_patch(rng_, cas);
            const int nu = p.nbpu + n % 3, nv = p.nbpv + n % 4;
            double* q = nullptr;
            const auto etat = bdtest::allocator_state();
            ASSERT_EQ(augmente_degre_carreau_poles(cas - 1, const_cast<double*>(p.poles.data()), p.nbpu, p.nbpv, nu,
                                                   nv, &q),
                      0);
            ASSERT_NE(q, nullptr);
            if (nu == p.nbpu && nv == p.nbpv) {
                EXPECT_NE(q, p.poles.data());
                EXPECT_EQ(std::vector<double>(q, q + p.poles.size()), p.poles);
            }
            for (int k = 0; k < 50; k++) {
                const double u = r(0, 1), v = r(0, 1);
                double a[3], b[3];
                ASSERT_EQ(pt_carreau_poles(q, nu, nv, 0, 0, nullptr, nullptr, 0, 0, cas, u, v, a), 1);
                ASSERT_EQ(point_carreau(p.c(), u, v, b), 1);
                EXPECT_TRUE(near3(a, b, 1e-9));
            }
            sutest::free_arrays(q, nullptr, nu * nv, 0, p.width());
            bdtest::expect_allocator_back_to(etat);
        }
    // A bilinear net raised to 3 x 2: the midpoints of its rows inserted.
    std::vector<double> bl = {0, 0, 0, 4, 0, 2, 0, 2, 0, 2, 6, 8};
    double* q = nullptr;
    augmente_degre_carreau_poles(0, bl.data(), 2, 2, 3, 2, &q);
    EXPECT_EQ(std::vector<double>(q, q + 18), (std::vector<double>{0, 0, 0, 2, 0, 1, 4, 0, 2, 0, 2, 0, 1, 4, 4, 2, 6, 8}));
    sutest::free_arrays(q, nullptr, 6, 0, 3);
}

// Sub-patch (iu, iv) at local (s, t) is the source patch at the parameters raj_uv gives.
TEST_F(Grilles, DecomposedPatchesAreTheirSourceOverEachSpan)
{
    for (int cas = 1; cas <= 4; cas++)
        for (int n = 0; n < 12; n++) {
            const Patch p = sutest::random_patch(rng_, cas);
            const auto etat = bdtest::allocator_state();
            CARREAU** l = nullptr;
            int nu = 0, nv = 0;
            ASSERT_EQ(decompose_surface(p.c(), &l, &nu, &nv), 0);
            for (int j = 0; j < nv; j++)
                for (int i = 0; i < nu; i++) {
                    const CARREAU& b = l[j][i];
                    EXPECT_EQ(b.cas, cas == 2 || cas == 4 ? 2 : 1);
                    EXPECT_EQ(b.degu, 0);
                    EXPECT_EQ(b.nbnu, 0);
                    if (cas == 4) {
                        EXPECT_DOUBLE_EQ(b.adrpts[3], 1.0) << "first weight normalised";
                    }
                    for (int k = 0; k < 10; k++) {
                        double uv[2] = {r(0, 1), r(0, 1)};
                        double a[3], c[3];
                        ASSERT_EQ(point_carreau(b, uv[0], uv[1], a), 1);
                        raj_uv(i, j, uv, 1, p.c());
                        ASSERT_EQ(point_carreau(p.c(), uv[0], uv[1], c), 1);
                        EXPECT_TRUE(near3(a, c, 1e-9)) << "kind " << cas;
                    }
                }
            // Joined back, the grid is the source surface.
            CARREAU rc;
            ASSERT_EQ(recompose_surface(l, nu, nv, &rc), 0);
            EXPECT_EQ(rc.cas, cas == 2 || cas == 4 ? 4 : 3);
            EXPECT_EQ(rc.rat, rc.cas == 4 ? 1 : 0);
            for (int k = 0; k < 100; k++) {
                const double u = r(0, 1), v = r(0, 1);
                // The joined knots are uniform: map through the spans of the source.
                double uv[2] = {u * nu - std::floor(std::min(u * nu, nu - 1.0)), v * nv - std::floor(std::min(v * nv, nv - 1.0))};
                const int iu = (int)std::min(std::floor(u * nu), nu - 1.0), iv = (int)std::min(std::floor(v * nv), nv - 1.0);
                double a[3], c[3];
                ASSERT_EQ(point_carreau(rc, u, v, a), 1);
                raj_uv(iu, iv, uv, 1, p.c());
                ASSERT_EQ(point_carreau(p.c(), uv[0], uv[1], c), 1);
                EXPECT_TRUE(near3(a, c, 1e-9)) << "kind " << cas;
            }
            libere_carreau(rc);
            EXPECT_EQ(libere_liste_carreau(l, nu, nv), 1);
            bdtest::expect_allocator_back_to(etat);
        }
}

// Decomposed and joined back, random spline patches of every kind are their source as point sets:
// even knots, uneven ones and interior knots repeated up to the degree.
TEST_F(Grilles, DecompositionRoundTripKeepsTheSurface)
{
    std::uniform_int_distribution<int> forme(0, 2);
    for (int cas : {3, 4})
        for (int n = 0; n < 40; n++) {
            Patch p = sutest::random_patch(rng_, cas);
            const int f = forme(rng_);
            for (auto [k, nbp, deg] : {std::tuple<std::vector<double>*, int, int>{&p.ku, p.nbpu, p.degu},
                                       std::tuple<std::vector<double>*, int, int>{&p.kv, p.nbpv, p.degv}}) {
                const int inner = nbp - deg - 1;
                for (int i = 0; i < inner; i++) {
                    double& x = (*k)[(size_t)(deg + 1 + i)];
                    if (f == 0)
                        x = double(i + 1) / (inner + 1);
                    else if (f == 2 && i > 0 && i % 2 == 1 && deg > 1)
                        x = (*k)[(size_t)(deg + i)];
                }
            }
            CARREAU** l = nullptr;
            int nu = 0, nv = 0;
            ASSERT_EQ(decompose_surface(p.c(), &l, &nu, &nv), 0);
            CARREAU rc;
            ASSERT_EQ(recompose_surface(l, nu, nv, &rc), 0);
            // The spans of the source, in order, against the joined spans of equal width.
            std::vector<double> bu, bv;
            for (auto [k, b] : {std::pair<std::vector<double>*, std::vector<double>*>{&p.ku, &bu},
                                std::pair<std::vector<double>*, std::vector<double>*>{&p.kv, &bv}})
                for (size_t i = 0; i < k->size(); i++)
                    if (b->empty() || (*k)[i] - b->back() > tolmC)
                        b->push_back((*k)[i]);
            ASSERT_EQ(int(bu.size()) - 1, nu);
            ASSERT_EQ(int(bv.size()) - 1, nv);
            for (int s = 0; s < 200; s++) {
                const int iu = s % nu, iv = (s / nu) % nv;
                const double a = r(0, 1), b = r(0, 1);
                double x[3], y[3];
                ASSERT_EQ(point_carreau(rc, (iu + a) / nu, (iv + b) / nv, x), 1);
                ASSERT_EQ(point_carreau(p.c(), bu[iu] + a * (bu[iu + 1] - bu[iu]), bv[iv] + b * (bv[iv + 1] - bv[iv]), y), 1);
                EXPECT_TRUE(near3(x, y, 1e-9)) << "kind " << cas << " knots " << f;
            }
            libere_carreau(rc);
            libere_liste_carreau(l, nu, nv);
        }
}

TEST_F(Grilles, DecompositionShapes)
{
    // A bicubic B-spline of 5 x 4 poles, two spans in u and one in v.
    Patch p;
    p.cas = 3;
    p.nbpu = 5;
    p.nbpv = 4;
    p.degu = p.degv = 3;
    p.ku = {0, 0, 0, 0, 0.4, 1, 1, 1, 1};
    p.kv = {0, 0, 0, 0, 1, 1, 1, 1};
    p.poles.resize(60);
    for (size_t i = 0; i < p.poles.size(); i++)
        p.poles[i] = std::sin(1.7 * (double)i);
    CARREAU** l = nullptr;
    int nu = 0, nv = 0;
    ASSERT_EQ(decompose_surface(p.c(), &l, &nu, &nv), 0);
    EXPECT_EQ(nu, 2);
    EXPECT_EQ(nv, 1);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(l[0][i].cas, 1);
        EXPECT_EQ(l[0][i].nbpu, 4);
        EXPECT_EQ(l[0][i].nbpv, 4);
        EXPECT_EQ(l[0][i].adrnou, nullptr);
    }
    // raj_uv: local u = 0.5 of the second span is the middle of [0.4, 1].
    double uv[2] = {0.5, 0.25};
    raj_uv(1, 0, uv, 1, p.c());
    EXPECT_DOUBLE_EQ(uv[0], 0.7);
    EXPECT_DOUBLE_EQ(uv[1], 0.25);
    libere_liste_carreau(l, nu, nv);
    // A Bezier patch's pairs are left as they are.
    uv[0] = 0.5;
    CARREAU b;
    init_carreau(&b);
    b.cas = 1;
    raj_uv(0, 0, uv, 1, b);
    EXPECT_EQ(uv[0], 0.5);
    // A sphere is its own 1 x 1 list, a copy.
    std::vector<double> pts = {0, 0, 0, 0, 1, 0, 1, 0, 0};
    CARREAU s;
    init_carreau(&s);
    s.cas = 11;
    s.nbpu = 3;
    s.nbpv = 1;
    s.adrpts = pts.data();
    ASSERT_EQ(decompose_surface(s, &l, &nu, &nv), 0);
    EXPECT_EQ(nu * nv, 1);
    EXPECT_EQ(l[0][0].cas, 11);
    EXPECT_NE(l[0][0].adrpts, pts.data());
    EXPECT_EQ(std::vector<double>(l[0][0].adrpts, l[0][0].adrpts + 9), pts);
    libere_liste_carreau(l, nu, nv);
    EXPECT_EQ(libere_liste_carreau(nullptr, 0, 1), 0);
}

TEST_F(Grilles, RecompositionOfMixedGrids)
{
    // 2 x 1 Bezier patches of 3 x 3 and 4 x 2 poles: both raised to 4 x 3.
    Patch a = sutest::random_patch(rng_, 1), b = sutest::random_patch(rng_, 1);
    a.nbpu = a.nbpv = 3;
    a.poles.resize(27);
    b.nbpu = 4;
    b.nbpv = 2;
    b.poles.resize(24);
    // The shared border: a's last column is b's first column raised in v.
    CARREAU** l = nullptr;
    ASSERT_EQ(alloue_liste_carreau_surface(2, 1, &l), 1);
    l[0][0] = a.c();
    l[0][1] = b.c();
    CARREAU rc;
    ASSERT_EQ(recompose_surface(l, 2, 1, &rc), 0);
    EXPECT_EQ(rc.nbpu, 7);
    EXPECT_EQ(rc.nbpv, 3);
    EXPECT_EQ(rc.degu, 3);
    EXPECT_EQ(rc.degv, 2);
    EXPECT_EQ(std::vector<double>(rc.adrnou, rc.adrnou + rc.nbnu),
              (std::vector<double>{0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}));
    EXPECT_EQ(std::vector<double>(rc.adrnov, rc.adrnov + rc.nbnv), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    for (int k = 0; k < 50; k++) {
        const double u = r(0, 1), v = r(0, 1);
        double x[3], y[3];
        ASSERT_EQ(point_carreau(rc, u / 2, v, x), 1);
        ASSERT_EQ(point_carreau(l[0][0], u, v, y), 1);
        EXPECT_TRUE(near3(x, y, 1e-9));
    }
    libere_carreau(rc);
    // A rational patch anywhere makes the result rational: the polynomial patch takes weight 1,
    // the rational one is scaled to it along their shared border (weights 2 there).
    Patch w = sutest::random_patch(rng_, 2);
    w.nbpu = w.nbpv = 3;
    w.poles.resize(36);
    for (int j = 0; j < 3; j++) {
        double* q = &w.poles[(size_t)j * 3 * 4];
        const double* e = &a.poles[((size_t)j * 3 + 2) * 3];
        for (int k = 0; k < 3; k++)
            q[k] = 2 * e[k];
        q[3] = 2;
        for (int i = 1; i < 3; i++)
            w.poles[((size_t)j * 3 + i) * 4 + 3] = r(0.2, 5);
    }
    l[0][0] = a.c();
    l[0][1] = w.c();
    ASSERT_EQ(recompose_surface(l, 2, 1, &rc), 0);
    EXPECT_EQ(rc.cas, 4);
    EXPECT_EQ(rc.rat, 1);
    for (int k = 0; k < 50; k++) {
        const double u = r(0, 1), v = r(0, 1);
        double x[3], y[3];
        ASSERT_EQ(point_carreau(rc, 0.5 + u / 2, v, x), 1);
        ASSERT_EQ(point_carreau(l[0][1], u, v, y), 1);
        EXPECT_TRUE(near3(x, y, 1e-9));
        ASSERT_EQ(point_carreau(rc, u / 2, v, x), 1);
        ASSERT_EQ(point_carreau(l[0][0], u, v, y), 1);
        EXPECT_TRUE(near3(x, y, 1e-9));
    }
    libere_carreau(rc);
    // A spline patch first is refused, the output left empty.
    const Patch s = sutest::random_patch(rng_, 3);
    l[0][0] = s.c();
    EXPECT_EQ(recompose_surface(l, 2, 1, &rc), -1);
    EXPECT_EQ(rc.adrpts, nullptr);
    desalloue_liste_carreau_surface(2, 1, l);
}

TEST_F(Grilles, RestrictedBezierPatchesEvaluateAsTheirSubRange)
{
    for (int cas : {1, 2})
        for (int n = 0; n < 20; n++) {
            const Patch p = sutest::random_patch(rng_, cas);
            // Bezier nets may reach outside the unit square.
            const double ui = r(-0.1, 0.5), uf = r(0.5, 1), vi = r(0, 0.5), vf = r(0.5, 1.1);
            CARREAU o = p.c();
            const auto etat = bdtest::allocator_state();
            ASSERT_EQ(repar_surf(o.adrpts, p.nbpu, p.nbpv, 0, 0, nullptr, nullptr, 0, 0, cas, ui, uf, vi, vf, &o.adrpts,
                                 &o.nbpu, &o.nbpv, &o.degu, &o.degv, &o.adrnou, &o.adrnov, &o.nbnu, &o.nbnv),
                      0);
            EXPECT_EQ(o.adrnou, nullptr);
            EXPECT_EQ(o.nbnu, 0);
            for (int k = 0; k < 50; k++) {
                const double s = r(0, 1), t = r(0, 1);
                double a[3], b[3];
                ASSERT_EQ(point_carreau(o, s, t, a), 1);
                ASSERT_EQ(point_carreau(p.c(), ui + s * (uf - ui), vi + t * (vf - vi), b), 1);
                EXPECT_TRUE(near3(a, b, 1e-9));
            }
            sutest::free_arrays(o.adrpts, nullptr, o.nbpu * o.nbpv, 0, p.width());
            bdtest::expect_allocator_back_to(etat);
        }
}

// Points of the patch are found within the tolerance of the oracle's foot point.
TEST_F(Grilles, InversionFindsPointsOfThePatch)
{
    for (int cas = 1; cas <= 4; cas++)
        for (int n = 0; n < 6; n++) {
            Patch p = sutest::random_patch(rng_, cas);
            Handle(Geom_Surface) o = sutest::oracle(p);
            const auto etat = bdtest::allocator_state();
            for (int k = 0; k < 5; k++) {
                const double u0 = r(0.05, 0.95), v0 = r(0.05, 0.95), tol = 0.01;
                double pt[3];
                ASSERT_EQ(point_carreau(p.c(), u0, v0, pt), 1);
                double d = -1, u = -1, v = -1;
                ASSERT_EQ(cherche_pt_uv_carreau(p.c(), pt, 0, 0, 1, tol, &d, &u, &v), 1) << "kind " << cas;
                EXPECT_GE(u, 0.0);
                EXPECT_LE(u, 1.0);
                EXPECT_GE(v, 0.0);
                EXPECT_LE(v, 1.0);
                // The patch point at the parameters found is near the point, as near as the
                // quarter that held it allows, and the oracle projects it back near the point.
                double q[3];
                ASSERT_EQ(point_carreau(p.c(), u, v, q), 1);
                GeomAPI_ProjectPointOnSurf proj(gp_Pnt(q[0], q[1], q[2]), o);
                ASSERT_GT(proj.NbPoints(), 0);
                EXPECT_LT(proj.LowerDistance(), 1e-6);
                EXPECT_LT(d, 2 * tol * std::sqrt(3.0)) << "distance to the last box's corner";
            }
            bdtest::expect_allocator_back_to(etat);
        }
}

TEST_F(Grilles, InversionEdgeCases)
{
    // A flat bilinear patch x = u, y = v.
    std::vector<double> bl = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    CARREAU c;
    init_carreau(&c);
    c.cas = 1;
    c.nbpu = c.nbpv = 2;
    c.adrpts = bl.data();
    double pt[3] = {0.37, 0.81, 0}, d = -5, u = -5, v = -5;
    ASSERT_EQ(cherche_pt_uv_carreau(c, pt, 0, 0, 1, 0.01, &d, &u, &v), 1);
    EXPECT_LE(u, pt[0]);
    EXPECT_LE(v, pt[1]);
    EXPECT_GT(u + 0.02, pt[0]);
    EXPECT_GT(v + 0.02, pt[1]);
    // A point 1.0 above it lies in no box: not found, the distance as it was.
    const struct {
        double z, tol;
    } refus[] = {{1.0, 0.01}, {0.0, 0.0}, {0.0, -1.0}, {0.0, 5.0}};
    for (const auto& e : refus) {
        double q[3] = {0.37, 0.81, e.z};
        d = u = v = -5;
        EXPECT_EQ(cherche_pt_uv_carreau(c, q, 0, 0, 1, e.tol, &d, &u, &v), 0) << e.z << " " << e.tol;
        EXPECT_EQ(d, -5);
        EXPECT_EQ(u, -5);
    }
    // A tolerance no quarter box ever gets below: the search ends at its depth cap, near the
    // point to the resolution of the boxes (tolmC).
    double q[3] = {0.37, 0.81, 0};
    ASSERT_EQ(cherche_pt_uv_carreau(c, q, 0, 0, 1, 1e-300, &d, &u, &v), 1);
    EXPECT_NEAR(u, 0.37, 1e-7);
    EXPECT_NEAR(v, 0.81, 1e-7);
    // Kinds other than the pole kinds are not searched.
    c.cas = 11;
    EXPECT_EQ(cherche_pt_uv_carreau(c, pt, 0, 0, 1, 0.01, &d, &u, &v), 0);
}

}  // namespace
