// The planar slice on a real piece: sections against closed forms and the engine's own section,
// the sliced solid keeping an equal body, a line's plane, the monitor by scripted answers, the
// dialog state of typed and line normals, and failures with the piece compared whole.
#include "ai_obj.h"
#include "ai_dessin_test.h"
#include "ai_prof_test.h"
#include "ai_script.h"
#include "ai_script_obj.h"

#include "agc_bdd.h"
#include "ai_cmd.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_eta.h"

#include <BRepAlgoAPI_Section.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Pln.hxx>

namespace {

using aitest::P;
using aitest::aire;
using aitest::boite;
using aitest::longueur;


class Coupe : public aitest::Profils {
  protected:
    void SetUp() override
    {
        Profils::SetUp();
        aitest::script() = {};
        aitest::script_obj() = {};
    }
    void TearDown() override
    {
        aitest::script() = {};
        aitest::script_obj() = {};
        Profils::TearDown();
    }
    // A cylinder element of radius r from z0 to z1 on the z axis, made by the base solid.
    static int cylindre_elt(double r, double z0, double z1)
    {
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        int e = MAXELT_gen;
        const int M = MAXELT_gen;
        double b[3] = {0, 0, z0}, zero[3] = {0, 0, 0};
        EXPECT_EQ(ecrit_acis_objet_base(1, 32008, M, 0, M, 0, b, r, M, 0, M, 0, zero, z1 - z0, 0, 0, 0, zero, 0, 0, 0,
                                        0, etat, 161, 0, 0, &e),
                  0);
        EXPECT_EQ(exec_acis_objet_base(30230, e), 0);
        return e;
    }
    static int coupe(int solide, int ligne, int mod, P n, int* err)
    {
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        int e = MAXELT_gen;
        EXPECT_EQ(ecrit_acis_objet_slice(1, 30104, solide, ligne, mod, n.data(), 0, 0, 0, 0, etat, 156, 0, 0, &e), 0);
        *err = exec_acis_objet_slice(30204, e);
        return e;
    }
};

// Across the axis: one disc of area 100 pi, its edge as long as the engine's own section; the
// cylinder keeps a body of the same volume, a copy of its own; unscaled normals cut the same.
TEST_F(Coupe, ADiscAcrossTheAxis)
{
    const int c = cylindre_elt(10, -50, 50);
    const double v = aitest::volume(corps(c));
    const TopoDS_Shape moteur =
        BRepAlgoAPI_Section(kit::shape_of(corps(c)), gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), Standard_True).Shape();
    struct Cas {
        const char* quoi;
        P normale;
    };
    const std::vector<Cas> cas = {{"unit normal", {0, 0, 1}}, {"long normal", {0, 0, 7}}, {"downwards", {0, 0, -2}}};
    for (const Cas& k : cas) {
        BODY* avant = corps(c);
        int err = -1;
        const int e = coupe(c, -1, 0, k.normale, &err);
        ASSERT_EQ(err, 0) << k.quoi;
        EXPECT_EQ(l_type(e), 156);
        ASSERT_NE(corps(e), nullptr);
        EXPECT_EQ(aitest::compte(corps(e), TopAbs_FACE), 1) << k.quoi;
        EXPECT_NEAR(aire(kit::shape_of(corps(e))), M_PI * 100, 1e-6 * M_PI * 100) << k.quoi;
        EXPECT_NEAR(longueur(kit::shape_of(corps(e))), longueur(moteur), 1e-6 * longueur(moteur)) << k.quoi;
        const auto b = boite(e);
        const std::array<double, 6> attendu{-10, -10, 0, 10, 10, 0};
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], attendu[i], 1e-3) << k.quoi << " " << i;
        EXPECT_NE(corps(c), avant) << "the solid holds a copy of its own";
        EXPECT_NEAR(aitest::volume(corps(c)), v, 1e-9 * v);
        EXPECT_NE(l_exis(c), 0);
    }
    EXPECT_NEAR(longueur(moteur), 2 * M_PI * 10, 1e-6);
}

// A picked line: the plane is perpendicular to it through the point its modifier chooses.
TEST_F(Coupe, ThePlaneOfALine)
{
    const int c = cylindre_elt(10, -50, 50);
    const int s = segment({3, 4, 20}, {3, 4, 30});
    struct Cas {
        int mod;
        double z;
    };
    for (const Cas& k : std::vector<Cas>{{1, 20}, {2, 30}, {11, 20}}) {
        int err = -1;
        const int e = coupe(c, s, k.mod, {0, 0, 0}, &err);
        ASSERT_EQ(err, 0) << k.mod;
        EXPECT_NEAR(aire(kit::shape_of(corps(e))), M_PI * 100, 1e-6 * M_PI * 100) << k.mod;
        const auto b = boite(e);
        EXPECT_NEAR(b[2], k.z, 1e-3) << k.mod;
        EXPECT_NEAR(b[5], k.z, 1e-3) << k.mod;
    }
}

// Failures: a plane that misses the solid, a zero normal, no record, a solid without a body, an
// element that cannot be made a body. The slice stops existing; the sliced solid keeps its shape.
TEST_F(Coupe, FailedReexecutions)
{
    const int c = cylindre_elt(10, 10, 50);
    const double v = aitest::volume(corps(c));
    const int vide = solide(161, nullptr);
    const int s = segment({0, 0, 0}, {1, 0, 0});
    struct Cas {
        const char* quoi;
        int solide;
        P normale;
        int err;
    };
    const std::vector<Cas> cas = {
        {"above the plane", c, {0, 0, 1}, 438},
        {"zero normal", c, {0, 0, 0}, 438},
        {"solid without a body", vide, {0, 0, 1}, 153},
        {"a segment: no surface to read", s, {0, 0, 1}, 155},
    };
    for (const Cas& k : cas) {
        const kit_counts avant = kit_live_counts();
        int err = -1;
        const int e = coupe(k.solide, -1, 0, k.normale, &err);
        EXPECT_EQ(err, k.err) << k.quoi;
        EXPECT_EQ(l_exis(e), 0) << k.quoi;
        EXPECT_EQ(corps(e), nullptr) << k.quoi;
        // The solid's body was copied: its entities are made as the copy needs them.
        const kit_counts apres = kit_live_counts();
        EXPECT_EQ(apres.bodies, avant.bodies) << k.quoi;
        EXPECT_EQ(apres.attribs, avant.attribs) << k.quoi;
        EXPECT_EQ(apres.loose, avant.loose) << k.quoi;
        EXPECT_NEAR(aitest::volume(corps(c)), v, 1e-9 * v);
    }
    int err = -1;
    const int e = coupe(c, -1, 0, {0, 0, 1}, &err);
    sup_his(e);
    EXPECT_EQ(exec_acis_objet_slice(30204, e), 119);
}

// The monitor: a solid picked and a typed normal make the section; 35 at the normal goes back
// to the solid; an arc or an angle is asked again; a miss shows 438, leaves the piece as it was
// and ends the command.
TEST_F(Coupe, TheMonitor)
{
    using namespace aitest;
    const int c = cylindre_elt(10, -50, 50);
    const int haut = cylindre_elt(5, 10, 20);
    const int s = segment({0, 0, 5}, {0, 0, 9});
    const int a = arc({10, 0, 0}, {0, 10, 0}, {-10, 0, 0});
    auto tape = [](double x, double y, double z) {
        Direction d;
        d.v[0] = x, d.v[1] = y, d.v[2] = z;
        return d;
    };
    auto ligne = [](int e, int mod) {
        Direction d;
        d.genre = 5, d.elt = e, d.mod = mod;
        return d;
    };
    auto angle = [] {
        Direction d;
        d.genre = 1;
        return d;
    };
    auto retour = [] {
        Direction d;
        d.code = 35;
        return d;
    };
    auto retour17 = [] {
        Direction d;
        d.code = 17;
        return d;
    };
    struct Cas {
        const char* quoi;
        std::vector<Pique> piques;
        std::vector<Direction> directions;
        int retour;
        double z;  // the section's height; nan: nothing made
        std::vector<int> erreurs;
    };
    const double rien = std::nan("");
    const std::vector<Cas> cas = {
        {"typed", {{0, c, 0}}, {tape(0, 0, 1)}, 30104, 0, {}},
        {"a line", {{0, c, 0}}, {ligne(s, 1)}, 30104, 5, {}},
        {"an arc, then an angle, then typed", {{0, c, 0}}, {ligne(a, 1), angle(), tape(0, 0, 1)}, 30104, 0, {}},
        {"back to the solid", {{0, haut, 0}, {0, c, 0}}, {retour(), tape(0, 0, 1)}, 30104, 0, {}},
        {"nothing picked then the solid", {{0, MAXELT_gen, 0}, {0, c, 0}}, {tape(0, 0, 1)}, 30104, 0, {}},
        {"back at the first step", {{35, -1, 0}, {0, c, 0}}, {tape(0, 0, 1)}, 30104, 0, {}},
        {"cancelled", {{17, -1, 0}}, {}, 0, rien, {}},
        {"cancelled at the normal", {{0, c, 0}}, {retour17()}, 0, rien, {}},
        {"missed", {{0, haut, 0}}, {tape(0, 0, 1)}, 0, rien, {438}},
    };
    for (const Cas& k : cas) {
        script() = {};
        script_obj() = {};
        script().actif = true;
        for (auto& p : k.piques) script_obj().piques.push_back(p);
        for (auto& d : k.directions) script_obj().directions.push_back(d);
        const std::string avant = piece();
        const int dernier = dernier_elt();
        EXPECT_EQ(acis_objet_slice(30104, 0), k.retour) << k.quoi;
        script().actif = false;
        EXPECT_TRUE(script_obj().piques.empty()) << k.quoi;
        EXPECT_TRUE(script_obj().directions.empty()) << k.quoi;
        // Every pick asks for an element to work on; without the mask the screen's picks find nothing.
        EXPECT_EQ(script_obj().masques, std::vector<int>(k.piques.size(), 97)) << k.quoi;
        EXPECT_EQ(script().erreurs, k.erreurs) << k.quoi;
        if (std::isnan(k.z)) {
            // The sliced solid's body is a copy after a run that reached the slice: compare the
            // rest of the piece.
            if (k.erreurs.empty()) {
                EXPECT_EQ(piece(), avant) << k.quoi;
            }
            for (int n = dernier + 1; !fin_elt(n); ++n) EXPECT_EQ(valid_elt(n), 0) << k.quoi;
            continue;
        }
        const int e = dernier_elt();
        ASSERT_EQ(e, dernier + 1) << k.quoi;
        EXPECT_NEAR(aire(kit::shape_of(corps(e))), M_PI * 100, 1e-6 * M_PI * 100) << k.quoi;
        EXPECT_NEAR(boite(e)[2], k.z, 1e-3) << k.quoi;
        int typdef = 0;
        l_ent_his(0, &typdef, e);
        EXPECT_EQ(typdef, 30104);
    }
}

// The dialog state: a typed normal loads and writes back, also once re-edited (30154); a line's
// record takes no normal back, so that its slice still follows the line.
TEST_F(Coupe, DialogStateOfTypedAndLineNormals)
{
    using namespace aitest;
    const int c = cylindre_elt(10, -50, 50);
    const int s = segment({0, 0, 5}, {0, 0, 9});
    int err = -1;
    const int tapee = coupe(c, -1, 0, {0, 0, 2}, &err);
    ASSERT_EQ(err, 0);
    const int par_ligne = coupe(c, s, 1, {0, 0, 0}, &err);
    ASSERT_EQ(err, 0);
    // Re-edited with a typed normal: the kind becomes 30154.
    script().actif = true;
    script_obj().piques = {{0, c, 0}};
    Direction d;
    d.v[2] = 3;
    script_obj().directions = {d};
    EXPECT_EQ(acis_objet_slice_modif(30154, tapee), 30154);
    script().actif = false;
    int typdef = 0;
    l_ent_his(0, &typdef, tapee);
    EXPECT_EQ(typdef, 30154);
    EXPECT_EQ(determine_nofo_acis(tapee), 30154);
    // Its normal loads as a new slice's does, and goes back unchanged.
    rstate[RS_NORMALE_X] = rstate[RS_NORMALE_Y] = rstate[RS_NORMALE_Z] = 9;
    bstate[BS_NORMALE_TRANCHE_PANEL] = 0;
    affecte_state_acis(tapee);
    EXPECT_EQ((std::vector<double>{rstate[RS_NORMALE_X], rstate[RS_NORMALE_Y], rstate[RS_NORMALE_Z]}), (std::vector<double>{0, 0, 3}));
    EXPECT_EQ(bstate[BS_NORMALE_TRANCHE_PANEL], 1);
    reinjecte_state_acis(tapee);
    double n[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) l_dou_his(i, &n[i], tapee);
    EXPECT_EQ((std::vector<double>{n[0], n[1], n[2]}), (std::vector<double>{0, 0, 3}));
    ASSERT_EQ(exec_fonction(30204, tapee), 0);
    EXPECT_NEAR(aire(kit::shape_of(corps(tapee))), M_PI * 100, 1e-6 * M_PI * 100);
    // The line's record: the panel's normal is 0 and stays out of it.
    EXPECT_EQ(affecte_state_acis_slice(par_ligne), 30104);
    EXPECT_EQ((std::vector<double>{rstate[RS_NORMALE_X], rstate[RS_NORMALE_Y], rstate[RS_NORMALE_Z]}), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(bstate[BS_NORMALE_TRANCHE_PANEL], 1);
    const std::string avant = piece();
    rstate[RS_NORMALE_Z] = 1;
    EXPECT_EQ(reinjecte_state_acis_slice(par_ligne), 30104);
    EXPECT_EQ(piece(), avant);
    ASSERT_EQ(exec_fonction(30204, par_ligne), 0);
    EXPECT_NEAR(boite(par_ligne)[2], 5, 1e-3);
}

}  // namespace
