// Faceting of plain and limited patches, checked against the exact surface: on a patch whose
// point at (u, v) lies above (u, v) the parameters of every vertex are its x and y, so the
// chord errors, the zone areas and the orientation are measured at the triangles' own
// parameters; on random curved patches against the distance to the same surface in Open CASCADE.
#include "fa_test.h"

#include "ba_cal.h"
#include "fa_den.h"
#include "fa_fac.h"
#include "fa_flim.h"
#include "fa_mesh.h"
#include "fa_pde.h"
#include "tk.h"

namespace {

using fatest::graphe;
using fatest::Limites;
using fatest::Tri;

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

#include "fa_occ_fac.h"

namespace {

// A random patch of the kind (degrees, knots, weights) whose poles stand over a 10 x 10 square
// at their Greville abscissae with random heights: curved, not folded.
sutest::Patch courbe(std::mt19937& g, int cas)
{
    sutest::Patch p = sutest::random_patch(g, cas);
    std::uniform_real_distribution<double> z(-2, 2);
    const int w = p.width();
    for (int j = 0; j < p.nbpv; j++)
        for (int i = 0; i < p.nbpu; i++) {
            double* q = &p.poles[((size_t)j * p.nbpu + i) * w];
            const double ww = w == 4 ? q[3] : 1.0;
            auto greville = [](const std::vector<double>& k, int deg, int i, int n) {
                if (k.empty())
                    return double(i) / (n - 1);
                double s = 0;
                for (int m = 1; m <= deg; m++)
                    s += k[i + m];
                return s / deg;
            };
            q[0] = 10.0 * greville(p.ku, p.degu, i, p.nbpu) * ww;
            q[1] = 10.0 * greville(p.kv, p.degv, j, p.nbpv) * ww;
            q[2] = z(g) * ww;
        }
    return p;
}

bool ccw(const std::vector<std::array<double, 2>>& c)
{
    double s = 0;
    for (size_t i = 0; i < c.size(); i++)
        s += c[i][0] * c[(i + 1) % c.size()][1] - c[(i + 1) % c.size()][0] * c[i][1];
    return s > 0;
}

// Random curved patches (Bezier, rational Bezier, B-spline and NURBS of any degree, creases
// included): watertight by vertex positions; edge midpoints and centroids within the
// tolerance of the surface, the distance being that to Open CASCADE's surface or, on the
// polynomial kinds whose x and y are 10 u and 10 v, the vertical one when smaller (both bound
// the true distance); each facet's normal near the surface normals at its vertices, with one
// orientation; more triangles as the tolerance falls.
TEST_F(Facettes, CurvedPatchesAgainstTheOracleSurface)
{
    for (int k = 0; k < 12; k++) {
        const sutest::Patch p = courbe(rng_, 1 + k % 4);
        const bool graphe_xy = p.cas != 2 && p.cas != 4;
        const CARREAU c = p.c();
        const Handle(Geom_Surface) s = sutest::oracle(p);
        const occfac::Distance distance(s);
        size_t avant = 0;
        for (double tol : {0.1, 0.01}) {
            LPH lph;
            ASSERT_EQ(facette(c, tol, &lph), 0);
            const std::vector<Tri> t = fatest::triangles(lph);
            EXPECT_GT(t.size(), avant) << k;
            avant = t.size();
            for (const auto& [cle, a] : fatest::aretes(t))
                EXPECT_LE(a.n, 2) << k;
            double pire = 0;
            int mal_orientes = 0, positifs = 0, negatifs = 0;
            for (size_t i = 0; i < t.size(); i += std::max<size_t>(1, t.size() / 150)) {
                const Tri& q = t[i];
                const P3 g{(q[0].x + q[1].x + q[2].x) / 3, (q[0].y + q[1].y + q[2].y) / 3, (q[0].z + q[1].z + q[2].z) / 3};
                auto ecart = [&](const P3& m) {
                    double d = distance(m);
                    if (graphe_xy)
                        d = std::min(d, std::fabs(s->Value(m.x / 10, m.y / 10).Z() - m.z));
                    return d;
                };
                pire = std::max(pire, ecart(g));
                for (int e = 0; e < 3; e++) {
                    const P3 m{(q[e].x + q[(e + 1) % 3].x) / 2, (q[e].y + q[(e + 1) % 3].y) / 2,
                               (q[e].z + q[(e + 1) % 3].z) / 2};
                    pire = std::max(pire, ecart(m));
                }
                // The facet normal against the surface normals at its vertices (their
                // parameters: x / 10 and y / 10, or their feet on the surface, found to
                // rounding); the vertex whose normal agrees best gives the facet's side.
                const gp_Vec f = gp_Vec(q[1].x - q[0].x, q[1].y - q[0].y, q[1].z - q[0].z)
                                     .Crossed(gp_Vec(q[2].x - q[0].x, q[2].y - q[0].y, q[2].z - q[0].z));
                if (f.Magnitude() < 1e-12)
                    continue;
                double cosinus = 0;
                for (const P3& x : q) {
                    double u = x.x / 10, v = x.y / 10;
                    if (!graphe_xy)
                        distance.pied(x, &u, &v);
                    gp_Pnt P;
                    gp_Vec du, dv;
                    s->D1(u, v, P, du, dv);
                    const gp_Vec n = du.Crossed(dv);
                    if (n.Magnitude() < 1e-9)
                        continue;
                    const double c = n.Dot(f) / n.Magnitude() / f.Magnitude();
                    if (std::fabs(c) > std::fabs(cosinus))
                        cosinus = c;
                }
                if (cosinus == 0)
                    continue;
                (cosinus > 0 ? positifs : negatifs)++;
                mal_orientes += std::fabs(cosinus) < std::cos(0.5);
            }
            EXPECT_LE(pire, tol) << k << " " << tol;
            EXPECT_LE(std::min(positifs, negatifs), 1) << k << " " << tol;
            // A facet across a crease may lean more: a few in twenty.
            EXPECT_LE(mal_orientes, (positifs + negatifs) / 20 + 3) << k << " " << tol;
            PHlphfree(&lph);
        }
    }
}

// Limited graph patches: the 3D area of the triangles close to the oracle's area of the same
// trimmed face; the polyhedra hold a twentieth of the triangles each.
TEST_F(Facettes, LimitedAreaAgainstTheOracleFace)
{
    for (int k = 0; k < 6; k++) {
        const sutest::Patch p = graphe(rng_, 0.4);
        const auto z = fatest::zone_aleatoire(rng_, k % 3);
        Limites lim(z);
        CARREAU c = p.c();
        lim.pose(c);
        std::vector<occfac::Contour> trous(z.begin() + 1, z.end());
        const TopoDS_Face f = occfac::face(sutest::oracle(p), z[0], trous, ccw(z[0]));
        const double oracle = occfac::aire(f);
        LPH lph;
        ASSERT_EQ(facette(c, 0.001, &lph), 0);
        double aire = 0;
        int tri = 0;
        for (const Tri& q : fatest::triangles(lph))
            aire += fatest::aire3d(q), tri++;
        EXPECT_NEAR(aire, oracle, 0.01 * oracle) << k;
        if (tri >= 200) {
            for (int i = 0; i + 1 < lph.n; i++)
                EXPECT_EQ(lph.ph[i].nface, tri / 20) << k;
        }
        PHlphfree(&lph);
    }
}

}  // namespace


#include <BRepBuilderAPI_MakeFace.hxx>
#include <chrono>
#include <set>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

namespace {

// A Bezier patch of 3 to 6 poles a side over a 10 x 10 square, random heights, and random
// weights when rational.
sutest::Patch bosse(std::mt19937& g, bool rationnel)
{
    sutest::Patch p;
    p.cas = rationnel ? 2 : 1;
    std::uniform_int_distribution<int> n(3, 6);
    std::uniform_real_distribution<double> z(-2, 2), w(0.5, 2);
    p.nbpu = n(g);
    p.nbpv = n(g);
    const int wd = p.width();
    for (int j = 0; j < p.nbpv; j++)
        for (int i = 0; i < p.nbpu; i++) {
            const double ww = rationnel ? w(g) : 1.0;
            p.poles.insert(p.poles.end(), {10.0 * i / (p.nbpu - 1) * ww, 10.0 * j / (p.nbpv - 1) * ww, z(g) * ww});
            if (wd == 4)
                p.poles.push_back(ww);
        }
    return p;
}

// The largest distance to the surface, by projection, of the centroids and edge midpoints of
// the triangles (every one up to 600 of them, evenly spread beyond).
double pire_ecart(const occfac::Distance& d, const std::vector<Tri>& t)
{
    double pire = 0;
    for (size_t i = 0; i < t.size(); i += std::max<size_t>(1, t.size() / 600)) {
        const Tri& q = t[i];
        pire = std::max(pire, d({(q[0].x + q[1].x + q[2].x) / 3, (q[0].y + q[1].y + q[2].y) / 3,
                                 (q[0].z + q[1].z + q[2].z) / 3}));
        for (int e = 0; e < 3; e++)
            pire = std::max(pire, d({(q[e].x + q[(e + 1) % 3].x) / 2, (q[e].y + q[(e + 1) % 3].y) / 2,
                                     (q[e].z + q[(e + 1) % 3].z) / 2}));
    }
    return pire;
}

std::vector<Tri> occ_triangles(const TopoDS_Face& f, double deflection)
{
    BRepMesh_IncrementalMesh m(f, deflection);
    TopLoc_Location l;
    Handle(Poly_Triangulation) p = BRep_Tool::Triangulation(f, l);
    std::vector<Tri> t;
    for (int i = 1; !p.IsNull() && i <= p->NbTriangles(); i++) {
        int a[3];
        p->Triangle(i).Get(a[0], a[1], a[2]);
        Tri q;
        for (int k = 0; k < 3; k++) {
            const gp_Pnt n = p->Node(a[k]);
            q[k] = {n.X(), n.Y(), n.Z()};
        }
        t.push_back(q);
    }
    return t;
}

// Facets whose normal, against the surface normal at the foot of their centroid, points to each
// side, and those that lean from it by more than half a radian (every facet up to 600 of them,
// evenly spread beyond).
std::array<int, 3> sens_des_facettes(const Handle(Geom_Surface)& s, const occfac::Distance& d,
                                     const std::vector<Tri>& t)
{
    std::array<int, 3> n = {0, 0, 0};
    for (size_t i = 0; i < t.size(); i += std::max<size_t>(1, t.size() / 600)) {
        const Tri& q = t[i];
        const gp_Vec f = gp_Vec(q[1].x - q[0].x, q[1].y - q[0].y, q[1].z - q[0].z)
                             .Crossed(gp_Vec(q[2].x - q[0].x, q[2].y - q[0].y, q[2].z - q[0].z));
        double u, v;
        d.pied({(q[0].x + q[1].x + q[2].x) / 3, (q[0].y + q[1].y + q[2].y) / 3, (q[0].z + q[1].z + q[2].z) / 3}, &u,
               &v);
        gp_Pnt P;
        gp_Vec du, dv;
        s->D1(u, v, P, du, dv);
        const gp_Vec w = du.Crossed(dv);
        if (f.Magnitude() < 1e-15 || w.Magnitude() < 1e-12)
            continue;
        const double c = f.Dot(w) / f.Magnitude() / w.Magnitude();
        n[c > 0 ? 0 : 1]++;
        n[2] += std::fabs(c) < std::cos(0.5);
    }
    return n;
}

// A patch faceted at tol and the mesher's triangles of the same face: the counts and the worst
// deviations, ours within the tolerance, our facets on one side of the surface and no more of
// them leaning far from it than of the mesher's; with bords, our loops closed too.
struct Compte {
    size_t nous = 0, maille = 0;
    double ecart = 0, ecart_maille = 0;
};

void compte_contre_mailleur(const CARREAU& c, const TopoDS_Face& f, const Handle(Geom_Surface)& s,
                            const occfac::Distance& distance, double tol, bool bords, Compte& m)
{
    LPH lph;
    ASSERT_EQ(facette(c, tol, &lph), 0);
    const bool fermees = !bords || fatest::boucles_fermees(lph);
    const std::vector<Tri> t = fatest::triangles(lph);
    PHlphfree(&lph);
    ASSERT_TRUE(fermees);
    const std::vector<Tri> o = occ_triangles(f, tol);
    ASSERT_FALSE(o.empty());
    m = {t.size(), o.size(), pire_ecart(distance, t), pire_ecart(distance, o)};
    EXPECT_LE(m.ecart, tol) << tol;
    const std::array<int, 3> sens = sens_des_facettes(s, distance, t), sens_o = sens_des_facettes(s, distance, o);
    EXPECT_EQ(std::min(sens[0], sens[1]), 0) << tol;
    EXPECT_LE(sens[2], sens_o[2]) << tol << ": " << sens[2] << " of " << sens[0] + sens[1] << " facets lean";
}

// Random plain and rational patches, whole and limited by a square with a round hole, at
// deflections 0.1, 0.01 and 0.001: every measured centroid and edge midpoint within the
// tolerance of the surface, and about as many triangles as Open CASCADE's mesher makes on the
// same face at the same deflection (each patch, and all together, at most 1.3 times as many).
TEST_F(Facettes, RandomPatchesWithinTheirToleranceAgainstTheOracleMesher)
{
    std::vector<occfac::Contour> trou(1);
    for (int k = 0; k < 32; k++)
        trou[0].push_back({0.5 + 0.2 * std::cos(2 * M_PI * k / 32), 0.5 + 0.2 * std::sin(2 * M_PI * k / 32)});
    const occfac::Contour bord = {{0.02, 0.02}, {0.98, 0.02}, {0.98, 0.98}, {0.02, 0.98}};
    double pire_rapport = 0, rapport_max = 0;
    const double tols[3] = {0.1, 0.01, 0.001};
    size_t nous[3] = {}, maille[3] = {};
    for (int k = 0; k < 12; k++) {
        const bool rationnel = k % 3 == 2, limite = k % 2 == 1;
        const sutest::Patch p = bosse(rng_, rationnel);
        CARREAU c = p.c();
        std::vector<std::vector<std::array<double, 2>>> z = {bord, trou[0]};
        Limites lim(z);
        if (limite)
            lim.pose(c);
        const Handle(Geom_Surface) s = sutest::oracle(p);
        const occfac::Distance distance(s, 24);
        const TopoDS_Face f = limite ? occfac::face(s, bord, trou, true) : BRepBuilderAPI_MakeFace(s, 1e-7).Face();
        for (int it = 0; it < 3; it++) {
            const double tol = tols[it];
            Compte m;
            SCOPED_TRACE(k);
            ASSERT_NO_FATAL_FAILURE(compte_contre_mailleur(c, f, s, distance, tol, false, m));
            const double rapport = double(m.nous) / m.maille;
            nous[it] += m.nous;
            maille[it] += m.maille;
            pire_rapport = std::max(pire_rapport, m.ecart / tol);
            rapport_max = std::max(rapport_max, rapport);
            EXPECT_LE(rapport, 1.3) << tol << ": " << m.nous << " against " << m.maille;
            printf("patch %d %s%s tol %g: %zu triangles (mesher %zu, %.2f), deviation %.3g tol (mesher %.3g)\n", k,
                   rationnel ? "rational" : "plain", limite ? " limited" : "", tol, m.nous, m.maille, rapport,
                   m.ecart / tol, m.ecart_maille / tol);
        }
    }
    printf("worst deviation %.3g tol, largest triangle ratio %.2f\n", pire_rapport, rapport_max);
    for (int it = 0; it < 3; it++)
        EXPECT_LE(double(nous[it]), 1.3 * double(maille[it]))
            << tols[it] << ": " << nous[it] << " against " << maille[it];
}

// A random rectangle of the unit square with one elliptic hole (k even) or two (k odd), each of
// `cotes` sides and up to `plus` more.
struct Troue {
    occfac::Contour bord;
    std::vector<occfac::Contour> trous;
    Troue(std::mt19937& g, int k, int cotes, double plus)
    {
        auto r = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(g); };
        const double x0 = r(0.01, 0.1), y0 = r(0.01, 0.1), x1 = r(0.9, 0.99), y1 = r(0.9, 0.99);
        bord = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        trous.assign(1 + k % 2, {});
        for (size_t h = 0; h < trous.size(); h++) {
            const double cx = trous.size() == 1 ? r(0.4, 0.6) : 0.3 + 0.4 * h, cy = r(0.4, 0.6);
            const double ra = r(0.05, 0.14), rb = r(0.05, 0.14);
            const int n = cotes + (int)r(0, plus);
            for (int i = 0; i < n; i++)
                trous[h].push_back({cx + ra * std::cos(2 * M_PI * i / n), cy + rb * std::sin(2 * M_PI * i / n)});
        }
    }
    std::vector<std::vector<std::array<double, 2>>> zones() const
    {
        std::vector<std::vector<std::array<double, 2>>> z = {bord};
        z.insert(z.end(), trous.begin(), trous.end());
        return z;
    }
};

// A random bump limited so: the patch with its limits, the oracle's surface and face.
struct PatchTroue : Troue {
    sutest::Patch p;
    CARREAU c;
    Limites lim;
    Handle(Geom_Surface) s;
    TopoDS_Face f;
    PatchTroue(std::mt19937& g, int k, int cotes, double plus, bool rationnel)
        : Troue(g, k, cotes, plus), p(bosse(g, rationnel)), c(p.c()), lim(zones()), s(sutest::oracle(p)),
          f(occfac::face(s, bord, trous, true))
    {
        lim.pose(c);
    }
};

// Random patches limited by a random rectangle with one or two random round holes, at the three
// deflections: closed loops, every measured point within the tolerance, and each patch at most
// 1.3 times as many triangles as the mesher makes on the same face.
TEST_F(Facettes, RandomlyTrimmedPatchesWithinTheirToleranceAgainstTheOracleMesher)
{
    const double tols[3] = {0.1, 0.01, 0.001};
    size_t nous[3] = {}, maille[3] = {};
    for (int k = 0; k < 20; k++) {
        const PatchTroue t(rng_, k, 12, 24, k % 3 == 2);
        const CARREAU& c = t.c;
        const Handle(Geom_Surface)& s = t.s;
        const TopoDS_Face& f = t.f;
        const auto& trous = t.trous;
        const occfac::Distance distance(s, 24);
        for (int it = 0; it < 3; it++) {
            const double tol = tols[it];
            Compte m;
            SCOPED_TRACE(k);
            ASSERT_NO_FATAL_FAILURE(compte_contre_mailleur(c, f, s, distance, tol, true, m));
            nous[it] += m.nous;
            maille[it] += m.maille;
            printf("trimmed patch %d, %zu holes, tol %g: %zu triangles (mesher %zu, %.2f), deviation %.3g tol\n", k,
                   trous.size(), tol, m.nous, m.maille, double(m.nous) / m.maille, m.ecart / tol);
            EXPECT_LE(double(m.nous), 1.3 * double(m.maille)) << tol << ": " << m.nous << " against " << m.maille;
        }
    }
    for (int it = 0; it < 3; it++)
        EXPECT_LE(double(nous[it]), 1.3 * double(maille[it]))
            << tols[it] << ": " << nous[it] << " against " << maille[it];
}

// Patches of another random stream limited by a rectangle with one or two elliptic holes of 10
// to 40 sides, plain and rational, at deflections 0.1 and 0.01: no facet comes twice and the
// mesh's area is within half a percent of the exact limited face's (or, coarse, as near as Open
// CASCADE's mesher comes at the same deflection, a quarter again).
TEST_F(Facettes, TrimmedPatchesHaveEachFacetOnceAndTheFacesArea)
{
    std::mt19937 g(4242);
    int doubles = 0;
    double pire = 0;
    for (int k = 0; k < 50; k++) {
        const PatchTroue t(g, k, 10, 31, k % 2 == 1);
        const CARREAU& c = t.c;
        const TopoDS_Face& f = t.f;
        GProp_GProps gp;
        BRepGProp::SurfaceProperties(f, gp);
        const double exacte = gp.Mass();
        for (double tol : {0.1, 0.01}) {
            LPH lph;
            ASSERT_EQ(facette(c, tol, &lph), 0);
            const std::vector<Tri> t = fatest::triangles(lph);
            PHlphfree(&lph);
            std::set<std::array<std::array<double, 3>, 3>> vus;
            int deux = 0;
            double aire = 0;
            for (const Tri& q : t) {
                std::array<std::array<double, 3>, 3> key;
                for (int i = 0; i < 3; i++) key[i] = {q[i].x, q[i].y, q[i].z};
                std::sort(key.begin(), key.end());
                deux += !vus.insert(key).second;
                aire += 0.5 * gp_Vec(q[1].x - q[0].x, q[1].y - q[0].y, q[1].z - q[0].z)
                                  .Crossed(gp_Vec(q[2].x - q[0].x, q[2].y - q[0].y, q[2].z - q[0].z))
                                  .Magnitude();
            }
            double maille = 0;
            for (const Tri& q : occ_triangles(f, tol))
                maille += 0.5 * gp_Vec(q[1].x - q[0].x, q[1].y - q[0].y, q[1].z - q[0].z)
                                    .Crossed(gp_Vec(q[2].x - q[0].x, q[2].y - q[0].y, q[2].z - q[0].z))
                                    .Magnitude();
            doubles += deux;
            pire = std::max(pire, std::fabs(aire / exacte - 1));
            EXPECT_EQ(deux, 0) << k << " tol " << tol;
            // Facets a chord tolerance off the surface fall short of its area: at the coarse
            // deflection as the mesher's do, by no more than a quarter again.
            EXPECT_NEAR(aire, exacte, std::max(5e-3, 1.25 * std::fabs(maille / exacte - 1)) * exacte)
                << k << " tol " << tol << " mesher " << maille / exacte - 1;
        }
    }
    printf("trimmed patches: %d facets twice, worst area %.3g of the face's\n", doubles, pire);
}


// The distance from q to the triangle t (closest point by regions).
double distance_triangle(const P3& q, const Tri& t)
{
    const gp_Vec a(t[0].x, t[0].y, t[0].z), b(t[1].x, t[1].y, t[1].z), c(t[2].x, t[2].y, t[2].z),
        p(q.x, q.y, q.z);
    const gp_Vec ab = b - a, ac = c - a, ap = p - a;
    const double d1 = ab.Dot(ap), d2 = ac.Dot(ap);
    if (d1 <= 0 && d2 <= 0)
        return ap.Magnitude();
    const gp_Vec bp = p - b;
    const double d3 = ab.Dot(bp), d4 = ac.Dot(bp);
    if (d3 >= 0 && d4 <= d3)
        return bp.Magnitude();
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return (p - (a + ab * (d1 / (d1 - d3)))).Magnitude();
    const gp_Vec cp = p - c;
    const double d5 = ab.Dot(cp), d6 = ac.Dot(cp);
    if (d6 >= 0 && d5 <= d6)
        return cp.Magnitude();
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return (p - (a + ac * (d2 / (d2 - d6)))).Magnitude();
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return (p - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))))).Magnitude();
    const double den = 1 / (va + vb + vc);
    return (p - (a + ab * (vb * den) + ac * (vc * den))).Magnitude();
}

// The distance from q to the nearest of the triangles, every one of them tried (those whose box
// lies farther than the best found are passed by the box alone).
double distance_maille(const P3& q, const std::vector<Tri>& t, const std::vector<std::array<double, 6>>& boites)
{
    double d = INFINITY;
    for (size_t i = 0; i < t.size(); i++) {
        const auto& b = boites[i];
        const double ex = std::max({b[0] - q.x, 0.0, q.x - b[3]}), ey = std::max({b[1] - q.y, 0.0, q.y - b[4]}),
                     ez = std::max({b[2] - q.z, 0.0, q.z - b[5]});
        if (ex * ex + ey * ey + ez * ez < d * d)
            d = std::min(d, distance_triangle(q, t[i]));
    }
    return d;
}

// The surface read from its own side: 30 random patches (one in three rational) faceted at
// deflections 0.1, 0.01 and 0.001, the oracle's surface sampled on a 41 x 41 grid of the whole
// domain, borders included, and each sample's distance to the nearest facet found by brute
// force: none beyond the chord tolerance.
TEST_F(Facettes, TheSurfaceSampledOverItsDomainLiesWithinTheToleranceOfTheMesh)
{
    std::mt19937 g(2027);
    const int n = 41;
    int loin = 0, echantillons = 0;
    int bords[5] = {};  // v = 0, v = 1, u = 0, u = 1, inside
    double pire = 0;
    for (int k = 0; k < 30; k++) {
        const sutest::Patch p = bosse(g, k % 3 == 2);
        const CARREAU c = p.c();
        const Handle(Geom_Surface) s = sutest::oracle(p);
        for (double tol : {0.1, 0.01, 0.001}) {
            LPH lph;
            ASSERT_EQ(facette(c, tol, &lph), 0);
            const std::vector<Tri> t = fatest::triangles(lph);
            PHlphfree(&lph);
            std::vector<std::array<double, 6>> boites;
            for (const Tri& q : t)
                boites.push_back({std::min({q[0].x, q[1].x, q[2].x}), std::min({q[0].y, q[1].y, q[2].y}),
                                  std::min({q[0].z, q[1].z, q[2].z}), std::max({q[0].x, q[1].x, q[2].x}),
                                  std::max({q[0].y, q[1].y, q[2].y}), std::max({q[0].z, q[1].z, q[2].z})});
            for (int i = 0; i < n; i++)
                for (int j = 0; j < n; j++) {
                    const double u = double(i) / (n - 1), v = double(j) / (n - 1);
                    const gp_Pnt S = s->Value(u, v);
                    const double d = distance_maille({S.X(), S.Y(), S.Z()}, t, boites);
                    echantillons++;
                    pire = std::max(pire, d / tol);
                    if (d > tol) {
                        loin++;
                        bords[j == 0 ? 0 : j == n - 1 ? 1 : i == 0 ? 2 : i == n - 1 ? 3 : 4]++;
                        ADD_FAILURE() << "patch " << k << (k % 3 == 2 ? " rational" : "") << " tol " << tol << " at ("
                                      << u << ", " << v << "): " << d / tol << " tol";
                    }
                }
        }
    }
    printf("%d of %d samples beyond the tolerance (v = 0: %d, v = 1: %d, u = 0: %d, u = 1: %d, inside: %d), worst "
           "%.3g tol\n",
           loin, echantillons, bords[0], bords[1], bords[2], bords[3], bords[4], pire);
}


// The same read on patches limited by a rectangle with one or two elliptic holes of 10 to 40
// sides (plain and rational, another random stream): the samples of the 41 x 41 grid inside
// the limited face and 40 samples along every side of its outline, each within the chord
// tolerance of the nearest facet.
TEST_F(Facettes, TheLimitedSurfaceSampledOverItsFaceLiesWithinTheToleranceOfTheMesh)
{
    std::mt19937 g(2028);
    const int n = 41;
    int loin = 0, echantillons = 0, loin_bord = 0;
    double pire = 0;
    auto dedans = [](const occfac::Contour& c, double u, double v) {
        bool in = false;
        for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
            if ((c[i][1] > v) != (c[j][1] > v) &&
                u < (c[j][0] - c[i][0]) * (v - c[i][1]) / (c[j][1] - c[i][1]) + c[i][0])
                in = !in;
        return in;
    };
    for (int k = 0; k < 20; k++) {
        const PatchTroue t(g, k, 10, 31, k % 3 == 2);
        for (double tol : {0.1, 0.01, 0.001}) {
            LPH lph;
            ASSERT_EQ(facette(t.c, tol, &lph), 0);
            const std::vector<Tri> tr = fatest::triangles(lph);
            PHlphfree(&lph);
            std::vector<std::array<double, 6>> boites;
            for (const Tri& q : tr)
                boites.push_back({std::min({q[0].x, q[1].x, q[2].x}), std::min({q[0].y, q[1].y, q[2].y}),
                                  std::min({q[0].z, q[1].z, q[2].z}), std::max({q[0].x, q[1].x, q[2].x}),
                                  std::max({q[0].y, q[1].y, q[2].y}), std::max({q[0].z, q[1].z, q[2].z})});
            std::vector<std::array<double, 3>> uv;  // u, v, on the outline
            for (int i = 0; i < n; i++)
                for (int j = 0; j < n; j++) {
                    const double u = double(i) / (n - 1), v = double(j) / (n - 1);
                    bool in = dedans(t.bord, u, v);
                    for (const auto& h : t.trous)
                        in = in && !dedans(h, u, v);
                    if (in)
                        uv.push_back({u, v, 0});
                }
            std::vector<occfac::Contour> tours = {t.bord};
            tours.insert(tours.end(), t.trous.begin(), t.trous.end());
            for (const auto& c : tours)
                for (size_t i = 0; i < c.size(); i++) {
                    const auto &a = c[i], &b = c[(i + 1) % c.size()];
                    for (int s = 0; s < 40; s++)
                        uv.push_back({a[0] + (b[0] - a[0]) * s / 40, a[1] + (b[1] - a[1]) * s / 40, 1});
                }
            for (const auto& w : uv) {
                const gp_Pnt S = t.s->Value(w[0], w[1]);
                const double d = distance_maille({S.X(), S.Y(), S.Z()}, tr, boites);
                echantillons++;
                pire = std::max(pire, d / tol);
                if (d > tol) {
                    loin++;
                    loin_bord += w[2] > 0;
                    ADD_FAILURE() << "patch " << k << " tol " << tol << " at (" << w[0] << ", " << w[1] << ")"
                                  << (w[2] > 0 ? " on the outline" : "") << ": " << d / tol << " tol";
                }
            }
        }
    }
    printf("%d of %d samples beyond the tolerance (%d on the outline), worst %.3g tol\n", loin, echantillons,
           loin_bord, pire);
}

}  // namespace
