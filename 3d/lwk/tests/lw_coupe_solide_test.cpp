// Sections of solids and blocks through their solid bodies, on a real database with bodies made
// by Open CASCADE: cut edges and hatched faces recorded into database 2 and read back against
// the solids' geometry; the element's body written out whole before and after every forced kit
// failure, which leaves nothing in database 2; a wall through its body against Open CASCADE's
// own cut, and against the direct cut of the same block.
#include "lw_mur.h"

#include "lw_rnd.h"
#include "lw_tab.h"

#include "ai_att.h"
#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_blo_mat.h"
#include "internal/kit_occt.h"
#include "zvacis.h"
#include "zvlwk.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <gp_Ax2.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace lwtest {
std::map<int, std::string>& hachures_materiaux();
}

namespace {

using namespace lwtest::geo;

constexpr int MATERIAU = 9;

struct Piece {
    int type;
    std::vector<V3> p; // coordinates, or the hatching's contour
};

class SolidSections : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        piece_neuve();
        ASSERT_EQ(ouvre_acis(), 0);
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        tolc_bdd_uni_gen[0] = tolC;
        coef_bdd_uni_gen[0] = 1;
        ASSERT_EQ(ouvre_bdd_annexe(2), 0);
        ASSERT_EQ(passerelle_bdd(2), 2);
        tolc_bdd_uni_gen[2] = tolC;
        passerelle_bdd(0);
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.01;
        fenetre_des_blocs();
        ftracer = ptracer = 1;
        bstate[BS_COUPE_VERS_DESSIN] = 1;
        lwtest::hachures_materiaux()[MATERIAU] = "BETON";
        composites_.resize(1);
        std::strcpy(composites_[0].nom, "BETON");
        composites_[0].typ = 1;
        tab_comp = composites_.data();
        nb_comp = 1;
        kit_test_fail_at(0);
    }
    void TearDown() override
    {
        kit_test_fail_at(0);
        tab_comp = nullptr;
        nb_comp = 0;
        ftracer = ptracer = 0;
        lwtest::hachures_materiaux().clear();
        passerelle_bdd(0);
        for (int n = 0; !fin_elt(n); ++n) {
            ACISBODY a;
            if (valid_elt(n) && tes_aci_elt(n) && l_struct_aci_elt(&a, n) && a.pnt) {
                api_delent(static_cast<BODY*>(a.pnt));
                init_acisbody(&a);
                e_struct_aci_elt(&a, n);
            }
        }
        desalloue_ouvertures();
        ferme_acis();
        WorkDir::TearDown();
    }
    // A solid element of plane 0 holding the body, of the hatched material.
    static int solide(BODY* b)
    {
        int n = aj_bdd_elt();
        while (n < 5)
            n = aj_bdd_elt();
        e_type(150, n);
        e_plan(0, n);
        e_exis(n);
        e_visu(n);
        e_ngda(MATERIAU, n);
        cre_aci_elt(n);
        ACISBODY a;
        init_acisbody(&a);
        a.pnt = b;
        e_struct_aci_elt(&a, n);
        return n;
    }
    static BODY* corps(int n)
    {
        ACISBODY a;
        init_acisbody(&a);
        l_struct_aci_elt(&a, n);
        return static_cast<BODY*>(a.pnt);
    }
    static int dernier_releve()
    {
        passerelle_bdd(2);
        const int d = dernier_elt();
        passerelle_bdd(0);
        return d;
    }
    // What database 2 holds after element `apres`.
    static std::vector<Piece> releve(int apres)
    {
        std::vector<Piece> r;
        passerelle_bdd(2);
        for (int n = apres + 1; n <= dernier_elt(); n++) {
            if (!valid_elt(n))
                continue;
            Piece q{l_type(n), {}};
            if (q.type == 41) {
                int32_t nb = 0;
                double* c = nullptr;
                l_adrelt(3, &nb, &c, n);
                for (int k = 0; k < nb; k++)
                    q.p.push_back(pt(c, k));
            } else {
                double p[9] = {};
                int32_t nb = 3;
                l_tabfca(3, &nb, p, n);
                for (int k = 0; k < nb; k++)
                    q.p.push_back(pt(p, k));
            }
            r.push_back(q);
        }
        passerelle_bdd(0);
        return r;
    }
    std::vector<lw_composite> composites_;
};

std::string texte(BODY* b)
{
    FILE* f = std::tmpfile();
    ENTITY_LIST l;
    l.add(b);
    EXPECT_TRUE(api_save_entity_list(f, 1, l).ok());
    std::string s;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;)
        s.push_back(char(c));
    std::fclose(f);
    return s;
}

TopoDS_Shape boite(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, z0), gp_Pnt(x1, y1, z1)).Shape();
}

TopoDS_Shape cylindre(double x, double y, double z0, double r, double h)
{
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, z0), gp_Dir(0, 0, 1)), r, h).Shape();
}

size_t compte(const std::vector<Piece>& r, int type)
{
    return size_t(std::count_if(r.begin(), r.end(), [type](const Piece& p) { return p.type == type; }));
}

double aire_2d(const std::vector<V3>& c)
{
    double a = 0;
    for (size_t k = 0; k + 1 < c.size(); k++)
        a += c[k][0] * c[k + 1][1] - c[k + 1][0] * c[k][1];
    return std::fabs(a) / 2;
}

} // namespace

// A horizontal cut of a box, a cylinder across and along its axis, and a plate with one and
// two holes: the recorded segments and circles, and the hatched outline of each face.
TEST_F(SolidSections, SolidsOfTheTable)
{
    struct Cas {
        const char* quoi;
        TopoDS_Shape forme;
        V3 o, n;
        size_t segments, cercles;
        double aire;
        size_t arcs = 0;
    };
    const TopoDS_Shape plaque = boite(0, 0, 0, 100, 60, 10);
    const Cas table[] = {
        {"box", boite(0, 0, 0, 40, 20, 30), {0, 0, 15}, {0, 0, 1}, 4, 0, 800},
        {"cylinder across its axis", cylindre(5, 5, 0, 10, 30), {0, 0, 12}, {0, 0, 1}, 0, 1, M_PI * 100},
        {"plate with a hole", BRepAlgoAPI_Cut(plaque, cylindre(30, 30, -1, 10, 12)).Shape(), {0, 0, 5}, {0, 0, 1}, 4, 1,
         6000 - M_PI * 100},
        {"plate with two holes",
         BRepAlgoAPI_Cut(BRepAlgoAPI_Cut(plaque, cylindre(25, 30, -1, 10, 12)).Shape(), cylindre(70, 30, -1, 15, 12))
             .Shape(),
         {0, 0, 5}, {0, 0, 1}, 4, 2, 6000 - M_PI * 325},
        // The notch's half circle crosses the cylinder's seam: two quarter arcs.
        {"plate notched at its edge", BRepAlgoAPI_Cut(plaque, cylindre(0, 30, -1, 10, 12)).Shape(), {0, 0, 5},
         {0, 0, 1}, 5, 0, 6000 - M_PI * 50, 2},
    };
    for (const Cas& c : table) {
        SCOPED_TRACE(c.quoi);
        const int e = solide(kit::make_registered_body(c.forme));
        const std::string avant = texte(corps(e));
        const int marque = dernier_releve();
        V3 o = c.o, n = c.n;
        ASSERT_EQ(lwk_coupe_objet_acis(e, 1, o.data(), n.data(), 0), 0);
        EXPECT_EQ(texte(corps(e)), avant);
        const std::vector<Piece> r = releve(marque);
        EXPECT_EQ(compte(r, 2), c.segments);
        EXPECT_EQ(compte(r, 6), c.cercles);
        EXPECT_EQ(compte(r, 3), c.arcs);
        ASSERT_EQ(compte(r, 41), 1u);
        for (const Piece& p : r)
            if (p.type == 3) {
                // An arc: start, end, centre, counter-clockwise from start to end.
                ASSERT_EQ(p.p.size(), 3u);
                EXPECT_NEAR(len(sub(p.p[0], p.p[2])), 10, 1e-6);
                EXPECT_NEAR(len(sub(p.p[1], p.p[2])), 10, 1e-6);
                EXPECT_GT(cross(sub(p.p[0], p.p[2]), sub(p.p[1], p.p[2]))[2], 0);
            } else if (p.type == 6) {
                // A circle: one of its points twice, then its centre.
                ASSERT_EQ(p.p.size(), 3u);
                EXPECT_LT(len(sub(p.p[0], p.p[1])), 1e-9);
            } else if (p.type == 41) {
                // External ring, each hole, then back through the start of every earlier ring:
                // the holes' areas come off the outline's.
                EXPECT_NEAR(aire_2d(p.p), c.aire, 0.02 * c.aire);
                EXPECT_LT(len(sub(p.p.front(), p.p.back())), 1e-6);
            }
    }
}

// The plate with two holes hatched as one outline: the external rectangle, the first hole, the
// second, then the start of the first hole and the start of the rectangle.
TEST_F(SolidSections, TheOutlineOrderIsExternalRingHolesBridges)
{
    const TopoDS_Shape forme =
        BRepAlgoAPI_Cut(BRepAlgoAPI_Cut(boite(0, 0, 0, 100, 60, 10), cylindre(25, 30, -1, 10, 12)).Shape(),
                        cylindre(70, 30, -1, 15, 12))
            .Shape();
    const int e = solide(kit::make_registered_body(forme));
    const int marque = dernier_releve();
    V3 o{0, 0, 5}, n{0, 0, 1};
    ASSERT_EQ(lwk_coupe_objet_acis(e, 1, o.data(), n.data(), 0), 0);
    std::vector<V3> c;
    for (const Piece& p : releve(marque))
        if (p.type == 41)
            c = p.p;
    ASSERT_GE(c.size(), 10u);
    // Where each point lies: 0 on the rectangle, 1 on the hole of radius 10, 2 on the other.
    auto ou = [](const V3& p) {
        if (std::fabs(std::hypot(p[0] - 25, p[1] - 30) - 10) < 0.05)
            return 1;
        if (std::fabs(std::hypot(p[0] - 70, p[1] - 30) - 15) < 0.05)
            return 2;
        return 0;
    };
    std::vector<int> suite;
    for (const V3& p : c)
        if (suite.empty() || suite.back() != ou(p))
            suite.push_back(ou(p));
    // The two holes come in either order of the kit's loops.
    EXPECT_TRUE((suite == std::vector<int>{0, 1, 2, 1, 0}) || (suite == std::vector<int>{0, 2, 1, 2, 0}))
        << testing::PrintToString(suite);
    EXPECT_LT(len(sub(c.front(), c.back())), 1e-9);
}

// Every kit call failing in turn: a failed section gives 1 and leaves database 2 as it was, a
// done one the whole section; the element's body never changes.
TEST_F(SolidSections, AFailedSectionLeavesNothingRecorded)
{
    const TopoDS_Shape forme = BRepAlgoAPI_Cut(boite(0, 0, 0, 100, 60, 10), cylindre(30, 30, -1, 10, 12)).Shape();
    const int e = solide(kit::make_registered_body(forme));
    const std::string avant = texte(corps(e));
    V3 o{0, 0, 5}, n{0, 0, 1};
    const int marque = dernier_releve();
    ASSERT_EQ(lwk_coupe_objet_acis(e, 1, o.data(), n.data(), 0), 0);
    const size_t entier = releve(marque).size();
    int echecs = 0, faits = 0;
    for (long k = 1; k < 400; k++) {
        // Deleted elements keep their numbers: a fresh database 2 before it fills up.
        if (dernier_releve() > 300) {
            ferme_bdd_annexe(2);
            ASSERT_EQ(ouvre_bdd_annexe(2), 0);
            tolc_bdd_uni_gen[2] = tolC;
        }
        const int m = dernier_releve();
        kit_test_fail_at(k);
        const int r = lwk_coupe_objet_acis(e, 1, o.data(), n.data(), 0);
        const bool tire = kit_test_fault_fired();
        kit_test_fail_at(0);
        EXPECT_EQ(texte(corps(e)), avant) << "step " << k;
        const std::vector<Piece> q = releve(m);
        if (r == 0) {
            // A fault in the hatching's covering leaves the edges without their hatching.
            EXPECT_GE(q.size(), entier - 1) << "step " << k << " " << [&] {
                std::string t;
                for (const Piece& p : q)
                    t += std::to_string(p.type) + " ";
                return t;
            }() << " fired " << tire << " marque " << m << " last " << dernier_releve();
            faits++;
        } else {
            EXPECT_EQ(r, 1) << "step " << k;
            EXPECT_TRUE(q.empty()) << "step " << k << ": " << q.size() << " left";
            echecs++;
        }
        if (!tire)
            break;
    }
    EXPECT_GT(echecs, 3);
    EXPECT_GE(faits, 1);
}

namespace {

double aire_maillage(LiReference chain)
{
    double a = 0;
    if (!chain)
        return a;
    LiReference r = chain;
    do {
        const LiPrimitive p = LiPrimitiveReferenceGetPrimitive(r);
        std::vector<double> v(3 * size_t(rkit_primitive_vertices(p, nullptr, 0)));
        rkit_primitive_vertices(p, v.data(), int32_t(v.size() / 3));
        std::vector<uint32_t> t(3 * size_t(rkit_primitive_triangles(p, nullptr, 0)));
        rkit_primitive_triangles(p, t.data(), int32_t(t.size() / 3));
        for (size_t k = 0; k < t.size(); k += 3) {
            const V3 A = pt(v.data(), int(t[k])), B = pt(v.data(), int(t[k + 1])), C = pt(v.data(), int(t[k + 2]));
            a += 0.5 * len(cross(sub(B, A), sub(C, A)));
        }
        r = LiPrimitiveReferenceGetNext(r);
    } while (r && r != chain);
    return a;
}

} // namespace

// A wall with two openings of its own and one of another block, through its body: its meshes
// cover the surface of Open CASCADE's own cut of the same boxes, the third opening ignored; a
// last opening that can't be built is left out and the wall still rendered.
TEST_F(SolidSections, AWallThroughItsBodyHasTheHolesOfItsOwnOpenings)
{
    const Mur m{4000, 200, 200, 2500, 2500, 0, {0, 0, 0}};
    const Mur autre{3000, 200, 200, 2500, 2500, 0, {0, 1000, 0}};
    auto ouverture = [](int bloc, const Coins& t) {
        const int o = element(201, t);
        EXPECT_TRUE(cre_his(o) && all_tri_his(1, o));
        TRIPLET tr;
        init_triplet(&tr);
        tr.p0 = bloc;
        e_tri_his(0, tr, o);
        return o;
    };
    const int n = element(200, m.coins());
    const int n2 = element(200, autre.coins());
    ouverture(n, m.ouverture(500, 1400, 0, 2100));
    ouverture(n, m.ouverture(2200, 3400, 900, 2000));
    ouverture(n2, m.ouverture(1600, 2000, 900, 2000));
    creation_liste_ouvertures();
    // The renderer keeps tables of its own between its start and its end.
    tab_comp = nullptr, nb_comp = 0;
    ASSERT_EQ(ouvre_lightworks(nullptr), 0);
    LiReference h = 0;
    ASSERT_EQ(passe_bloc_acis(n, -1, &h, 1, 0), 0);
    const double a = aire_maillage(h);
    LiPrimitiveReferenceDestroy(h, 1);
    GProp_GProps g;
    const TopoDS_Shape mur = BRepAlgoAPI_Cut(
        BRepAlgoAPI_Cut(boite(0, 0, 0, 4000, 200, 2500), boite(500, 0, 0, 1400, 200, 2100)).Shape(),
        boite(2200, 0, 900, 3400, 200, 2000))
                                 .Shape();
    BRepGProp::SurfaceProperties(mur, g);
    EXPECT_NEAR(a, g.Mass(), 1e-6 * g.Mass());

    // A last opening of no volume: skipped, the wall rendered with the two others.
    Coins plat = m.ouverture(3500, 3500, 900, 900);
    ouverture(n, plat);
    creation_liste_ouvertures();
    h = 0;
    ASSERT_EQ(passe_bloc_acis(n, -1, &h, 1, 0), 0);
    EXPECT_NEAR(aire_maillage(h), g.Mass(), 1e-6 * g.Mass());
    LiPrimitiveReferenceDestroy(h, 1);
    // A subtraction the kit refuses: 1 and nothing faceted.
    h = 0;
    kit_test_fail_call("api_subtract", 1);
    EXPECT_EQ(passe_bloc_acis(n, -1, &h, 1, 0), 1);
    EXPECT_TRUE(kit_test_fault_fired());
    kit_test_fail_at(0);
    EXPECT_EQ(h, 0u);
    ferme_lightworks();
    tab_comp = composites_.data(), nb_comp = 1;
}

// The same wall cut directly and through a solid of its body: the same cut lines.
TEST_F(SolidSections, TheDirectCutAndTheCutThroughTheBodyAgree)
{
    const Mur m{4000, 200, 260, 2500, 3100, 0.4, {120, -80, 0}};
    const int n = element(200, m.coins());
    e_ngda(MATERIAU, n);
    const std::array<double, 4> trous[] = {{500, 1400, 0, 2100}, {2200, 3400, 900, 2000}};
    BODY* corps_mur = nullptr;
    Coins c = m.coins();
    ASSERT_EQ(cree_bloc_acis(c.data(), &corps_mur), 0);
    for (const auto& t : trous) {
        Coins q = m.ouverture(t[0], t[1], t[2], t[3]);
        const int o = element(201, q);
        EXPECT_TRUE(cre_his(o) && all_tri_his(1, o) && all_mod_his(1, o));
        int cote = 0, m0 = -1;
        for (int s = 1; s <= 3 && m0 < 0; s++)
            for (int k = 0; k < 15 && m0 < 0; k++) {
                int a = 0, p = 0, f = -1;
                if (decode_modf_ouverture(s - 1, n, k, &a, &p, &f) && f == 0)
                    cote = s, m0 = k;
            }
        e_mod_his(0, 10 * cote, o);
        TRIPLET tr;
        init_triplet(&tr);
        tr.p0 = n, tr.m0 = m0;
        e_tri_his(0, tr, o);
        BODY* b = nullptr;
        ASSERT_EQ(cree_bloc_acis(q.data(), &b), 0);
        ASSERT_TRUE(api_subtract(b, corps_mur).ok());
    }
    creation_liste_ouvertures();
    const int s = solide(corps_mur);
    for (double z : {500.0, 1500.0, 2300.0}) {
        SCOPED_TRACE(z);
        V3 o{0, 0, z}, nn{0, 0, 1};
        int marque = dernier_releve();
        ASSERT_EQ(lwk_coupe_bloc(n, -1, 1, o.data(), nn.data(), 0), 0);
        std::vector<Piece> direct = releve(marque);
        marque = dernier_releve();
        ASSERT_EQ(lwk_coupe_objet_acis(s, 1, o.data(), nn.data(), 0), 0);
        std::vector<Piece> solide_r = releve(marque);
        auto segments = [](const std::vector<Piece>& r) {
            std::vector<std::array<V3, 2>> v;
            for (const Piece& p : r)
                if (p.type == 2 && len(sub(p.p[0], p.p[1])) > 10 * tolC)
                    v.push_back({p.p[0], p.p[1]});
            return v;
        };
        const auto a = segments(direct), b = segments(solide_r);
        auto dans = [](const std::array<V3, 2>& x, const std::vector<std::array<V3, 2>>& l) {
            return std::any_of(l.begin(), l.end(), [&](const std::array<V3, 2>& y) {
                return (len(sub(x[0], y[0])) < tolC && len(sub(x[1], y[1])) < tolC) ||
                       (len(sub(x[0], y[1])) < tolC && len(sub(x[1], y[0])) < tolC);
            });
        };
        for (const auto& x : a)
            EXPECT_TRUE(dans(x, b));
        for (const auto& x : b)
            EXPECT_TRUE(dans(x, a));
        double aa = 0, ab = 0;
        for (const Piece& p : direct)
            if (p.type == 41)
                aa += aire_2d(p.p);
        for (const Piece& p : solide_r)
            if (p.type == 41)
                ab += aire_2d(p.p);
        EXPECT_NEAR(aa, ab, 1e-6 * aa);
    }
}
