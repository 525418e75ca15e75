// Patches and surface elements as bodies on a real piece: the faces of limited patches against
// the analytic areas of their zones, their loops and lumps, the grid's order, the analytic kinds'
// radii and axes, failures that leave nothing, and Booleans with patch operands.
#include "ai_dessin_test.h"
#include "ai_scripte_test.h"
#include "ai_script.h"
#include "ai_script_obj.h"

#include "ai_cmd.h"
#include "bd_cou.h"
#include "su_cal_f.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopAbs_ShapeEnum.hxx>

namespace {

using Pt2 = std::array<double, 2>;
using Contour = std::vector<Pt2>;

Contour rectangle(double u0, double u1, double v0, double v1)
{
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, {u0, v0}};
}
Contour cercle(double cu, double cv, double r, int n = 64)
{
    Contour c;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * (i % n) / n;
        c.push_back({cu + r * std::cos(a), cv + r * std::sin(a)});
    }
    return c;
}
// The area of a closed contour in (u, v).
double aire_contour(const Contour& c)
{
    double a = 0;
    for (size_t i = 0; i + 1 < c.size(); ++i) a += c[i][0] * c[i + 1][1] - c[i + 1][0] * c[i][1];
    return std::fabs(a) / 2;
}

// A patch to write: its kind, its points (3 doubles each) and its limitation contours.
struct Carreau {
    int cas = 1;
    int nbpu = 2, nbpv = 2;
    std::vector<double> pts;
    std::vector<Contour> limites;
};

// A flat bilinear patch over [x0, x0 + dx] x [y0, y0 + dy] at z.
Carreau plan(double x0, double y0, double dx, double dy, std::vector<Contour> lim = {}, double z = 0)
{
    Carreau c;
    c.pts = {x0, y0, z, x0 + dx, y0, z, x0, y0 + dy, z, x0 + dx, y0 + dy, z};
    c.limites = std::move(lim);
    return c;
}
Carreau analytique(int cas, std::array<double, 9> p, std::vector<Contour> lim = {})
{
    Carreau c;
    c.cas = cas, c.nbpu = 3, c.nbpv = 1;
    c.pts.assign(p.begin(), p.end());
    c.limites = std::move(lim);
    return c;
}

// A surface element of nbcu x nbcv patches (patch (i, j) at grille[i][j]); absent patches stay
// unwritten.
int surface_elt(const std::vector<std::vector<Carreau>>& grille, int nbcv = -1)
{
    const int n = aj_bdd_elt();
    e_type(112, n);
    e_exis(n);
    EXPECT_TRUE(cre_sur(n));
    SURF s;
    init_surface(&s);
    s.nbcu = int(grille.size()), s.nbcv = nbcv >= 0 ? nbcv : int(grille[0].size()), s.rat = 0;
    s.cas = grille[0][0].cas;
    EXPECT_EQ(e_struct_surface(&s, n), 1);
    for (size_t i = 0; i < grille.size(); ++i)
        for (size_t j = 0; j < grille[i].size(); ++j) {
            const Carreau& k = grille[i][j];
            CARREAU c;
            init_carreau(&c);
            c.cas = k.cas, c.rat = 0, c.nbpu = k.nbpu, c.nbpv = k.nbpv;
            EXPECT_EQ(alloue_adpts_car(k.nbpu, k.nbpv, 0, &c.adrpts), 1);
            std::copy(k.pts.begin(), k.pts.end(), c.adrpts);
            c.nbcl = int(k.limites.size());
            if (c.nbcl) {
                c.adrnbp = static_cast<int32_t*>(mallocC(unsigned(c.nbcl) * 4));
                c.adrlim = static_cast<double**>(mallocC(unsigned(c.nbcl) * sizeof(double*)));
                for (int l = 0; l < c.nbcl; ++l) {
                    const Contour& ct = k.limites[size_t(l)];
                    c.adrnbp[l] = int32_t(ct.size());
                    c.adrlim[l] = static_cast<double*>(mallocC(unsigned(ct.size() * 16)));
                    for (size_t q = 0; q < ct.size(); ++q) {
                        c.adrlim[l][2 * q] = ct[q][0];
                        c.adrlim[l][2 * q + 1] = ct[q][1];
                    }
                }
            }
            for (int d = 0; d < 3; ++d) c.mincar[d] = -100, c.maxcar[d] = 100;
            EXPECT_EQ(e_carreau_surface(&c, int(j), int(i), n), 1);
        }
    return n;
}

int nombre(BODY* b, outcome (*f)(ENTITY*, ENTITY_LIST&))
{
    ENTITY_LIST l;
    f(b, l);
    return l.count();
}
int lumps(BODY* b)
{
    int n = 0;
    for (LUMP* l = b->lump(); l; l = l->next()) ++n;
    return n;
}

class Carreaux : public aitest::BaseScriptee {
  protected:
    // The body of a surface element, checked valid; the test owns it.
    BODY* corps_surface(int e, int attendu = 0)
    {
        BODY* b = nullptr;
        EXPECT_EQ(transforme_surface_body_acis(e, &b), attendu);
        if (b) garde(b);
        return b;
    }
};

// Flat patches: their faces' areas are the zones' areas times the patch's, exactly.
TEST_F(Carreaux, FlatPatchesLimitedByTheirContours)
{
    const Contour trou1 = rectangle(0.2, 0.4, 0.2, 0.5), trou2 = rectangle(0.6, 0.8, 0.3, 0.7);
    const Contour carre = rectangle(0, 1, 0, 1);
    struct Cas {
        const char* quoi;
        std::vector<Contour> limites;
        int lumps, faces, boucles, aretes;
        double zone;  // area in the parameter square
    };
    const std::vector<Cas> cas = {
        {"unlimited: its four sides", {}, 1, 1, 1, 4, 1},
        {"an inner rectangle", {rectangle(0.1, 0.9, 0.2, 0.7)}, 1, 1, 1, 4, 0.8 * 0.5},
        {"an outer contour and two holes",
         {rectangle(0.1, 0.9, 0.1, 0.9), carre, trou1, carre, trou2},
         1,
         1,
         3,
         12,
         0.64 - 0.06 - 0.08},
        {"two outer contours", {rectangle(0.1, 0.4, 0.1, 0.4), rectangle(0.6, 0.9, 0.5, 0.9)}, 2, 2, 2, 8,
         0.09 + 0.12},
        {"an open contour only: the whole patch", {{{0.1, 0.1}, {0.5, 0.5}}}, 1, 1, 1, 4, 1},
    };
    for (const Cas& k : cas) {
        const int e = surface_elt({{plan(5, 7, 10, 20, k.limites)}});
        BODY* b = corps_surface(e);
        ASSERT_NE(b, nullptr) << k.quoi;
        EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(b)).IsValid()) << k.quoi;
        EXPECT_EQ(lumps(b), k.lumps) << k.quoi;
        EXPECT_EQ(nombre(b, api_get_faces), k.faces) << k.quoi;
        EXPECT_EQ(nombre(b, api_get_loops), k.boucles) << k.quoi;
        EXPECT_EQ(nombre(b, api_get_edges), k.aretes) << k.quoi;
        EXPECT_NEAR(aitest::aire(kit::shape_of(b)), 200 * k.zone, 1e-6 * 200 * k.zone) << k.quoi;
    }
    // A smooth circular hole: two edges, the area of its polygon within the fit.
    const Contour c = cercle(0.5, 0.5, 0.2);
    const int e = surface_elt({{plan(0, 0, 10, 20, {carre, carre, c})}});
    BODY* b = corps_surface(e);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(nombre(b, api_get_edges), 6);
    EXPECT_NEAR(aitest::aire(kit::shape_of(b)), 200 * (1 - aire_contour(c)), 1e-3 * 200);
}

// A 3 x 2 grid: one lump per patch, in the order (0,0), (0,1), (1,0) ...; an unreadable patch
// is skipped.
TEST_F(Carreaux, AGridOfPatchesInOrder)
{
    std::vector<std::vector<Carreau>> g(3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) g[size_t(i)].push_back(plan(10 * i, 20 * j, 10, 20));
    BODY* b = corps_surface(surface_elt(g));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(lumps(b), 6);
    int k = 0;
    for (LUMP* l = b->lump(); l; l = l->next(), ++k) {
        ENTITY_LIST v;
        api_get_vertices(l, v);
        double x = 0, y = 0;
        for (int q = 0; q < v.count(); ++q) {
            x += static_cast<VERTEX*>(v[q])->geometry()->coords().x() / v.count();
            y += static_cast<VERTEX*>(v[q])->geometry()->coords().y() / v.count();
        }
        EXPECT_NEAR(x, 10 * (k / 2) + 5, 1e-9) << k;
        EXPECT_NEAR(y, 20 * (k % 2) + 10, 1e-9) << k;
    }
    EXPECT_NEAR(aitest::aire(kit::shape_of(b)), 1200, 1e-6);
    // Two patches announced in v, one written: the other is skipped.
    BODY* c = corps_surface(surface_elt({{plan(0, 0, 10, 20)}}, 2));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(lumps(c), 1);
    // No surface record at all.
    const int rien = aj_bdd_elt();
    e_type(112, rien);
    BODY* d = reinterpret_cast<BODY*>(8);
    EXPECT_EQ(transforme_surface_body_acis(rien, &d), 155);
    EXPECT_EQ(d, reinterpret_cast<BODY*>(8));
}

// Analytic patches on three points: the face's surface, its vertices on the patch's own points
// at the zone's corners, and the zone's analytic area.
TEST_F(Carreaux, AnalyticPatchesOnTheirSurfaces)
{
    // P0 the centre, P1 along the axis (|P1 - P0| = h), P2 the radius (|P2 - P0| = r).
    const std::array<double, 9> p = {1, 2, 3, 1, 2, 3 + 4, 1 + 3, 2, 3};
    const double r = 3, h = 4, pi = M_PI;
    // The torus: major radius 8 (P2), minor 4 (P1).
    const std::array<double, 9> q = {1, 2, 3, 1, 2, 3 + 4, 1 + 8, 2, 3};
    const double R = 8;
    const double u0 = 0.2, u1 = 0.7, v0 = 0.1, v1 = 0.45, dv = v1 - v0;
    struct Cas {
        const char* quoi;
        int cas;
        double aire;
    };
    const double s = std::sqrt(h * h + r * r);
    const Cas cas[] = {
        {"sphere", 11, r * r * 2 * pi * dv * (std::cos(pi * u0) - std::cos(pi * u1))},
        {"cylinder", 12, 2 * pi * r * dv * h * (u1 - u0)},
        {"cone", 13, 2 * pi * dv * s * r * ((u1 - u0) - (u1 * u1 - u0 * u0) / 2)},
        {"torus", 14, 4 * pi * pi * h * dv * (R * (u1 - u0) - h / (2 * pi) * (std::cos(2 * pi * u1) - std::cos(2 * pi * u0)))},
    };
    for (const Cas& k : cas) {
        const Carreau c = analytique(k.cas, k.cas == 14 ? q : p, {rectangle(u0, u1, v0, v1)});
        const int e = surface_elt({{c}});
        BODY* b = corps_surface(e);
        ASSERT_NE(b, nullptr) << k.quoi;
        EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(b)).IsValid()) << k.quoi;
        EXPECT_NEAR(aitest::aire(kit::shape_of(b)), k.aire, 1e-6 * k.aire) << k.quoi;
        // The four corners of the zone, where the patch puts them.
        CARREAU lu;
        ASSERT_TRUE(l_carreau_surface(&lu, 0, 0, e));
        ENTITY_LIST v;
        api_get_vertices(b, v);
        ASSERT_EQ(v.count(), 4) << k.quoi;
        for (auto [u, w] : {Pt2{u0, v0}, Pt2{u1, v0}, Pt2{u1, v1}, Pt2{u0, v1}}) {
            double q[3];
            ASSERT_EQ(point_carreau(lu, u, w, q), 1);
            double best = 1e9;
            for (int i = 0; i < v.count(); ++i) {
                const position x = static_cast<VERTEX*>(v[i])->geometry()->coords();
                best = std::min(best, std::hypot(x.x() - q[0], x.y() - q[1], x.z() - q[2]));
            }
            EXPECT_LT(best, 1e-6) << k.quoi << " at " << u << " " << w;
        }
        // The surface: its centre, radii and axis.
        ENTITY_LIST f;
        api_get_faces(b, f);
        const surface& sf = static_cast<FACE*>(f[0])->geometry()->equation();
        if (k.cas == 11) {
            EXPECT_NEAR(sf.radius(), r, 1e-9);
            EXPECT_NEAR((sf.centre() - position(1, 2, 3)).len(), 0, 1e-9);
        } else if (k.cas == 14) {
            EXPECT_NEAR(sf.major_radius(), R, 1e-9);
            EXPECT_NEAR(sf.minor_radius(), h, 1e-9);
            EXPECT_NEAR(std::fabs(sf.normal().z()), 0, 1e-9);
            EXPECT_NEAR(std::fabs(sf.normal().y()), 1, 1e-9);
        } else {
            EXPECT_NEAR(std::fabs(sf.normal().y()), 1, 1e-9) << k.quoi;
            EXPECT_NEAR(sf.radius(), r, 1e-9) << k.quoi;
        }
    }
}

// A Coons patch of four straight sides round a flat 10 x 20 rectangle, whole and limited: the
// areas of its zones, as the flat bilinear patch has them.
TEST_F(Carreaux, ACoonsPatchOfFourSides)
{
    auto coons = [](std::vector<Contour> lim) {
        Carreau c;
        c.cas = 5, c.nbpu = 8, c.nbpv = 1;
        // Sides: v = 0 along u, u = 1 along v, v = 1 along u, u = 0 along v.
        c.pts = {0, 0, 0, 10, 0, 0, 10, 0, 0, 10, 20, 0, 0, 20, 0, 10, 20, 0, 0, 0, 0, 0, 20, 0};
        c.limites = std::move(lim);
        return c;
    };
    struct Cas {
        const char* quoi;
        std::vector<Contour> lim;
        double zone;
    };
    const Cas cas[] = {{"whole", {}, 1}, {"a zone", {rectangle(0.2, 0.7, 0.1, 0.5)}, 0.5 * 0.4}};
    for (const Cas& k : cas) {
        const int n = aj_bdd_elt();
        e_type(112, n);
        e_exis(n);
        ASSERT_TRUE(cre_sur(n));
        SURF s;
        init_surface(&s);
        s.nbcu = s.nbcv = 1, s.cas = 5;
        ASSERT_EQ(e_struct_surface(&s, n), 1);
        const Carreau q = coons(k.lim);
        CARREAU c;
        init_carreau(&c);
        c.cas = 5;
        for (int i = 0; i < 4; ++i) c.casi[i] = 1, c.nbpi[i] = 2, c.nbni[i] = 0, c.degi[i] = 1;
        ASSERT_EQ(alloue_adpts_car(8, 1, 0, &c.adrpts), 1);
        std::copy(q.pts.begin(), q.pts.end(), c.adrpts);
        c.nbcl = int(q.limites.size());
        if (c.nbcl) {
            c.adrnbp = static_cast<int32_t*>(mallocC(4));
            c.adrlim = static_cast<double**>(mallocC(sizeof(double*)));
            c.adrnbp[0] = int32_t(q.limites[0].size());
            c.adrlim[0] = static_cast<double*>(mallocC(unsigned(q.limites[0].size() * 16)));
            for (size_t i = 0; i < q.limites[0].size(); ++i)
                c.adrlim[0][2 * i] = q.limites[0][i][0], c.adrlim[0][2 * i + 1] = q.limites[0][i][1];
        }
        for (int d = 0; d < 3; ++d) c.mincar[d] = -100, c.maxcar[d] = 100;
        ASSERT_EQ(e_carreau_surface(&c, 0, 0, n), 1);
        BODY* b = corps_surface(n);
        ASSERT_NE(b, nullptr) << k.quoi;
        EXPECT_NEAR(aitest::aire(kit::shape_of(b)), 200 * k.zone, 1e-6 * 200 * k.zone) << k.quoi;
    }
}

// Failures leave nothing: a failed curve fit is an error, not an edge left without its curves;
// a kind without a supporting face is refused before its limitation.
TEST_F(Carreaux, FailuresLeaveNoBody)
{
    const int e = surface_elt({{plan(0, 0, 10, 20, {rectangle(0.1, 0.9, 0.1, 0.9)})}});
    int tirees = 0;
    for (const char* panne : {"bs3_curve_interp", "bs2_curve_make_line", "EDGE", "COEDGE::set_geometry", "BODY",
                              "api_mk_fa_spl_ctrlpts"}) {
        const kit_counts avant = kit_live_counts();
        kit_test_fail_call(panne, 2);
        BODY* b = nullptr;
        const int r = transforme_surface_body_acis(e, &b);
        const bool tire = kit_test_fault_fired();
        kit_test_fail_at(0);
        if (!tire) {
            if (b) api_delent(b);
            continue;
        }
        ++tirees;
        EXPECT_EQ(r, 1) << panne;
        EXPECT_EQ(b, nullptr) << panne;
        EXPECT_TRUE(kit_live_counts() == avant) << panne;
    }
    EXPECT_GE(tirees, 4);
    CARREAU c;
    ASSERT_TRUE(l_carreau_surface(&c, 0, 0, e));
    c.cas = 7;
    BODY* b = reinterpret_cast<BODY*>(8);
    const kit_counts avant = kit_live_counts();
    EXPECT_EQ(transforme_carreau_body_acis(&c, &b), 1);
    EXPECT_EQ(b, reinterpret_cast<BODY*>(8));
    EXPECT_TRUE(kit_live_counts() == avant);
}

// A zone that fails ends the chain of lumps: the zones before it still make the body, handed
// back with the zone's result; a failure in the first zone leaves no body.
TEST_F(Carreaux, AFailingZoneKeepsTheLumpsBeforeIt)
{
    const Contour a = rectangle(0.1, 0.4, 0.1, 0.9), z2 = rectangle(0.6, 0.9, 0.1, 0.5);
    const int e = surface_elt({{plan(0, 0, 10, 20, {a, z2})}});
    CARREAU c;
    ASSERT_TRUE(l_carreau_surface(&c, 0, 0, e));
    // Every edge of the two zones is made in turn, four a zone: the fifth is the second zone's first.
    for (long k : {5L, 2L}) {
        const kit_counts avant = kit_live_counts();
        kit_test_fail_call("EDGE", k);
        BODY* b = nullptr;
        const int r = transforme_carreau_body_acis(&c, &b);
        ASSERT_TRUE(kit_test_fault_fired()) << k;
        kit_test_fail_at(0);
        EXPECT_EQ(r, 1) << k;
        if (k == 2) {
            EXPECT_EQ(b, nullptr);
            EXPECT_TRUE(kit_live_counts() == avant);
            continue;
        }
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(b)).IsValid());
        EXPECT_EQ(lumps(b), 1);
        EXPECT_EQ(nombre(b, api_get_faces), 1);
        EXPECT_EQ(nombre(b, api_get_edges), 4);
        EXPECT_NEAR(aitest::aire(kit::shape_of(b)), 200 * 0.3 * 0.8, 1e-6);
        api_delent(b);
        EXPECT_TRUE(kit_live_counts() == avant) << "nothing else left behind";
    }
    // Without a fault, both zones.
    BODY* b = nullptr;
    ASSERT_EQ(transforme_carreau_body_acis(&c, &b), 0);
    EXPECT_EQ(lumps(b), 2);
    EXPECT_NEAR(aitest::aire(kit::shape_of(b)), 200 * (0.3 * 0.8 + 0.3 * 0.4), 1e-6);
    api_delent(b);
}

// Booleans with patches: a patch and a solid, its side asked with sixteen normals; two patches,
// double-sided, without a question.
TEST_F(Carreaux, BooleansWithPatches)
{
    using namespace aitest;
    auto boite_e = [&] {
        return solide(150, kit::make_registered_body(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 10, 10).Shape()));
    };
    // A sheet through the box at z = 4, wider than it.
    const int a = boite_e();
    const int p = surface_elt({{plan(-5, -5, 20, 20, {}, 4)}});
    script().actif = true;
    script_obj().piques = {{0, a, 0}, {0, p, 0}};
    script_obj().questions = {{0, 2}};  // Yes, the first button
    EXPECT_EQ(acis_objet_boolean(30112, 0), 30112);
    script().actif = false;
    EXPECT_EQ(script_obj().questions_posees, std::vector<int>{1008});
    EXPECT_EQ(script_obj().traits_normales, 16);
    EXPECT_EQ(script_obj().traits_effaces, 16);
    const int e = dernier_elt();
    int s2 = -1;
    l_mod_his(1, &s2, e);
    EXPECT_EQ(s2, 1);
    // The box split by the sheet: two lumps, the whole volume.
    ASSERT_NE(corps(e), nullptr);
    EXPECT_EQ(compte(corps(e), TopAbs_SOLID), 2);
    EXPECT_NEAR(volume(corps(e)), 1000, 1e-6);
    EXPECT_EQ(valid_elt(p), 0);
    // Re-executed from the patch's own record.
    ASSERT_EQ(exec_acis_objet_boolean(30210, e), 0);
    EXPECT_NEAR(volume(corps(e)), 1000, 1e-6);
    EXPECT_EQ(compte(corps(e), TopAbs_SOLID), 2);
    // The sheet's part inside the box.
    const int b2 = boite_e();
    const int p2 = surface_elt({{plan(-5, -5, 20, 20, {}, 4)}});
    int em = MAXELT_gen;
    ASSERT_EQ(ecrit_acis_objet_boolean(1, 30111, b2, p2, 0, 0, 0, 0, 0, 0, 150, 0, 0, &em), 0);
    ASSERT_EQ(exec_acis_objet_boolean(30210, em), 0);
    EXPECT_NEAR(aire(kit::shape_of(corps(em))), 100, 1e-6);
    // Two crossing patches: no question; united, each split along the crossing.
    const int q1 = surface_elt({{plan(0, 0, 10, 10)}});
    Carreau v = plan(0, 0, 10, 10);
    v.pts = {5, 0, -5, 5, 10, -5, 5, 0, 5, 5, 10, 5};
    const int q2 = surface_elt({{v}});
    script() = {};
    script_obj() = {};
    script().actif = true;
    script_obj().piques = {{0, q1, 0}, {0, q2, 0}};
    EXPECT_EQ(acis_objet_boolean(30110, 0), 30110);
    script().actif = false;
    EXPECT_TRUE(script_obj().questions_posees.empty());
    const int u = dernier_elt();
    ASSERT_NE(corps(u), nullptr);
    EXPECT_EQ(compte(corps(u), TopAbs_FACE), 4);
    EXPECT_NEAR(aire(kit::shape_of(corps(u))), 200, 1e-6);
}

}  // namespace

namespace {

// A sphere patch without limitation: the sides at its poles collapse and are dropped, which
// leaves two meridians on the seam that the kit does not close into a face: the conversion
// fails with 1 and leaves nothing behind.
TEST_F(Carreaux, AnUnlimitedSpherePatchFailsCleanly)
{
    const std::array<double, 9> p = {0, 0, 0, 0, 0, 4, 3, 0, 0};
    const int e = surface_elt({{analytique(11, p)}});
    const kit_counts avant = kit_live_counts();
    BODY* b = nullptr;
    EXPECT_EQ(transforme_surface_body_acis(e, &b), 1);
    EXPECT_EQ(b, nullptr);
    EXPECT_TRUE(kit_live_counts() == avant);
}

}  // namespace
