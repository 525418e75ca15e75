// Walls less their openings faceted for the display: the facets' areas against the kernel's
// own cut of the same boxes, every facet outside the openings, openings on other work planes and
// stored negated, and failures that leave the caller's arrays alone.
#include "ai_plan.h"
#include "ai_test.h"
#include "dw_vol.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>

#include <array>
#include <vector>

namespace {

struct Boite3 {
    double x0, y0, z0, x1, y1, z1;
};

DFace3d face(std::array<std::array<double, 3>, 4> p)
{
    DFace3d f{};
    for (int k = 0; k < 4; ++k) f.pf[k] = DPoint3d{p[k][0], p[k][1], p[k][2]};
    return f;
}

DArchi3d bloc(const Boite3& b, int elt)
{
    DArchi3d d{};
    d.bloc.inf = face({{{b.x0, b.y0, b.z0}, {b.x0, b.y1, b.z0}, {b.x1, b.y1, b.z0}, {b.x1, b.y0, b.z0}}});
    d.bloc.sup = face({{{b.x0, b.y0, b.z1}, {b.x0, b.y1, b.z1}, {b.x1, b.y1, b.z1}, {b.x1, b.y0, b.z1}}});
    d.bloc.indBDD = elt;
    return d;
}

// Corners as blocks store them: the lower face clockwise seen from above, the upper face above it.
// An opening's material points: the front face (y0) then the back one, as the table stores them.
DArchi3d ouverture(const Boite3& b, int elt)
{
    DArchi3d d{};
    d.ouverture.av = face({{{b.x0, b.y0, b.z0}, {b.x1, b.y0, b.z0}, {b.x1, b.y0, b.z1}, {b.x0, b.y0, b.z1}}});
    d.ouverture.ar = face({{{b.x0, b.y1, b.z0}, {b.x1, b.y1, b.z0}, {b.x1, b.y1, b.z1}, {b.x0, b.y1, b.z1}}});
    d.ouverture.indBDD = elt;
    return d;
}

struct Resultat {
    int r = 99;
    double* pts = nullptr;
    int nbp = -1, nbi = -1, nbf = -1;
    int *ind = nullptr, *tailles = nullptr;
    void libere()
    {
        if (pts) freeC(pts, unsigned(nbp) * 3 * sizeof(double));
        if (ind) freeC(ind, unsigned(nbi) * sizeof(int));
        if (tailles) freeC(tailles, unsigned(nbf) * sizeof(int));
        pts = nullptr;
        ind = tailles = nullptr;
    }
};

// The volumes in the caller's fixed storage, as a volume table reads them.
TabDyn table_fixe(std::vector<DArchi3d>& items)
{
    const int32_t n = int32_t(items.size());
    return TabDyn{-1, int32_t(sizeof(DArchi3d)), 0, 0, n, n, n, 0, 0, items.data()};
}

Resultat facettes(std::vector<DArchi3d> items)
{
    TabDyn td = table_fixe(items);
    Resultat r;
    r.r = ai_facetise_bloc_ouvertures(&td, &r.pts, &r.nbp, &r.ind, &r.nbi, &r.tailles, &r.nbf);
    return r;
}

gp_Pnt pt(const Boite3& b, bool haut) { return haut ? gp_Pnt(b.x1, b.y1, b.z1) : gp_Pnt(b.x0, b.y0, b.z0); }

// The surface area of the wall less the openings, cut by the kernel itself.
double aire_kernel(const Boite3& mur, const std::vector<Boite3>& trous)
{
    TopoDS_Shape s = BRepPrimAPI_MakeBox(pt(mur, false), pt(mur, true)).Shape();
    for (const Boite3& t : trous) s = BRepAlgoAPI_Cut(s, BRepPrimAPI_MakeBox(pt(t, false), pt(t, true)).Shape()).Shape();
    GProp_GProps p;
    BRepGProp::SurfaceProperties(s, p);
    return p.Mass();
}

class Ouvertures : public aitest::Base {
  protected:
    int element(int plan)
    {
        const int n = aj_bdd_elt();
        e_type(4000, n);
        e_plan(plan, n);
        e_exis(n);
        return n;
    }
};

const Boite3 MUR{0, 0, 0, 4000, 200, 2500};
const Boite3 PORTE{500, -1, 0, 1400, 201, 2100};
const Boite3 FENETRE{2500, -1, 900, 3500, 201, 2100};

// Every facet a triangle handed out as a, b, c, c, inside the wall, outside every opening; the
// facets' areas add up to the kernel's.
void verifie(const Resultat& r, const std::vector<Boite3>& trous)
{
    ASSERT_EQ(r.r, 1);
    ASSERT_EQ(r.nbi, 4 * r.nbf);
    double aire = 0;
    for (int f = 0; f < r.nbf; ++f) {
        ASSERT_EQ(r.tailles[f], 4);
        const int* q = r.ind + 4 * f;
        EXPECT_EQ(q[2], q[3]);
        double c[3] = {0, 0, 0}, p[3][3];
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j) p[k][j] = r.pts[3 * q[k] + j], c[j] += p[k][j] / 3;
        const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        aire += std::sqrt(std::pow(u[1] * v[2] - u[2] * v[1], 2) + std::pow(u[2] * v[0] - u[0] * v[2], 2) +
                          std::pow(u[0] * v[1] - u[1] * v[0], 2)) / 2;
        EXPECT_TRUE(c[0] > MUR.x0 - 1e-6 && c[0] < MUR.x1 + 1e-6 && c[1] > MUR.y0 - 1e-6 && c[1] < MUR.y1 + 1e-6 &&
                    c[2] > MUR.z0 - 1e-6 && c[2] < MUR.z1 + 1e-6);
        for (const Boite3& t : trous)
            EXPECT_FALSE(c[0] > t.x0 + 1e-6 && c[0] < t.x1 - 1e-6 && c[1] > t.y0 + 1e-6 && c[1] < t.y1 - 1e-6 &&
                         c[2] > t.z0 + 1e-6 && c[2] < t.z1 - 1e-6)
                << "a facet fills an opening at " << c[0] << " " << c[1] << " " << c[2];
    }
    EXPECT_NEAR(aire, aire_kernel(MUR, trous), 1e-6 * aire);
}

TEST_F(Ouvertures, AWallLessItsOpeningsIsFacetedWithoutFillingThem)
{
    const int m = element(1), p = element(1), f = element(1);
    struct {
        const char* nom;
        std::vector<DArchi3d> items;
        std::vector<Boite3> trous;
    } const cas[] = {
        {"block alone", {bloc(MUR, m)}, {}},
        {"door and window", {bloc(MUR, m), ouverture(PORTE, p), ouverture(FENETRE, f)}, {PORTE, FENETRE}},
        {"window stored negated", {bloc(MUR, m), ouverture(FENETRE, -f)}, {FENETRE}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Resultat r = facettes(c.items);
        verifie(r, c.trous);
        r.libere();
    }
}

// Plane 2 holds the opening in its own coordinates; its element stored negated or not, the
// facets are the same and lie where the piece's frame change puts the opening.
TEST_F(Ouvertures, AnOpeningOnAnotherPlaneIsPlacedOnItsElementsPlane)
{
    aitest::plan_2_tourne();
    const int m = element(1), p2 = element(2);
    std::vector<double> premiers;
    for (int signe : {1, -1}) {
        SCOPED_TRACE(signe);
        // The window's corners in plane 2's coordinates, by the piece's own frame change.
        DArchi3d o = ouverture(FENETRE, signe * p2);
        for (int k = 0; k < 8; ++k) {
            double q[3] = {o.points[k].x, o.points[k].y, o.points[k].z};
            calcule_repere_3d(2, 1);
            proj_3d(1, q);
            o.points[k] = DPoint3d{q[0], q[1], q[2]};
        }
        Resultat r = facettes({bloc(MUR, m), o});
        verifie(r, {FENETRE});
        if (premiers.empty())
            premiers.assign(r.pts, r.pts + 3 * r.nbp);
        else
            EXPECT_TRUE(std::equal(premiers.begin(), premiers.end(), r.pts));
        r.libere();
    }
}

TEST_F(Ouvertures, FailuresLeaveTheCallersPointersAlone)
{
    const int m = element(1), p = element(1);
    double garde_p[1];
    int garde_i[1], garde_t[1];
    const struct {
        const char* nom;
        std::vector<DArchi3d> items;
        const char* appel;
        int code;
    } cas[] = {
        {"flat block", {bloc(Boite3{0, 0, 0, 0, 0, 0}, m)}, "", -1},
        {"flat opening", {bloc(MUR, m), ouverture(Boite3{1, 1, 1, 1, 1, 1}, p)}, "", -1},
        {"the subtraction fails", {bloc(MUR, m), ouverture(PORTE, p)}, "api_boolean", -2},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<DArchi3d> items = c.items;
        TabDyn td = table_fixe(items);
        double* pts = garde_p;
        int *ind = garde_i, *t = garde_t;
        int nbp = 5, nbi = 5, nbf = 5;
        if (c.appel[0]) kit_test_fail_call(c.appel, 1);
        EXPECT_EQ(ai_facetise_bloc_ouvertures(&td, &pts, &nbp, &ind, &nbi, &t, &nbf), c.code);
        kit_test_fail_call("", 0);
        EXPECT_EQ(pts, garde_p);
        EXPECT_EQ(ind, garde_i);
        EXPECT_EQ(t, garde_t);
        EXPECT_EQ(nbp + nbi + nbf, 0);
    }
    // A first faceting that fails: the second one hands out the facets.
    kit_test_fail_call("api_facet_entity", 1);
    Resultat r = facettes({bloc(MUR, m), ouverture(PORTE, p)});
    kit_test_fail_call("", 0);
    verifie(r, {PORTE});
    r.libere();
}

}  // namespace
