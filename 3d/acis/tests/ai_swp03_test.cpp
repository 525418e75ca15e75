// The pipe on a real piece: re-executions against closed forms (cylinders, tori, frustums,
// slanted prisms) and the engine's pipe shell called directly, the dialog state, the monitor by
// scripted answers, and failures that leave the piece as it was.
#include "ai_dessin_test.h"
#include "ai_prof_test.h"
#include "ai_script.h"
#include "ai_swp.h"

#include "agc_bdd.h"
#include "ai_cmd.h"
#include "ba_svc.h"
#include "bd_eta.h"
#include "ge_poi.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <gp_Circ.hxx>

#include <functional>
#include <random>

namespace {

using aitest::P;

class Tuyau : public aitest::CommandesProfil {
  protected:
    void SetUp() override
    {
        CommandesProfil::SetUp();
        bstate[BS_BALAYAGE_RIGIDE] = 0;
        istate[IS_GENRE_REVOLUTION] = 1;
        rstate[RS_ANGLE_DEPOUILLE] = 0;
    }
    static int tuyau(int section, int chemin, int typdef, double depouille, int genre, int* err)
    {
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        int e = MAXELT_gen;
        EXPECT_EQ(ecrit_acis_objet_tuyau1(1, typdef, section, 0, section, 0, chemin, 0, chemin, 0, depouille, genre, 0, 0,
                                          0, 0, etat, 155, 0, 0, &e),
                  0);
        *err = exec_acis_objet_tuyau1(30202, e);
        return e;
    }
};

// Circles along a line and a quarter arc, drafted along a line, a rectangle carried rigidly
// along slanted lines; draft types 3 and -1 replay as 0.
TEST_F(Tuyau, VolumesAgainstClosedForms)
{
    const double r = 2, L = 40, R = 15;
    const int c = cercle({0, 0, 0}, r);
    const int droite = segment({0, 0, 0}, {0, 0, L});
    // A circle in the x-z plane (its own (x, y) is (x, z) of the piece), and the quarter arc that
    // leaves it along -y in the x-y plane, counter-clockwise.
    const int xz = plan({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    const int debout = cercle({0, 0, 0}, r, xz);
    const double s = R * (1 - std::cos(M_PI / 4)), h = R * std::sin(M_PI / 4);
    const int quart = arc({0, 0, 0}, {s, -h, 0}, {R, -R, 0});
    const auto frustum = [&](double d) {
        const double R2 = r + L * std::tan(d * M_PI / 180);
        return M_PI * L / 3 * (r * r + r * R2 + R2 * R2);
    };
    struct Cas {
        const char* quoi;
        int section, chemin, typdef;
        double depouille;
        int genre;
        double volume, tol;
    };
    const std::vector<Cas> cas = {
        {"along a line", c, droite, 30102, 0, 0, M_PI * r * r * L, 1e-6},
        {"along a quarter arc", debout, quart, 30102, 0, 0, M_PI * r * r * R * M_PI / 2, 1e-4},
        {"drafted 2 degrees", c, droite, 30102, 2, 0, frustum(2), 1e-4},
        {"drafted -1 degree", c, droite, 30102, -1, 0, frustum(-1), 1e-4},
        {"draft type 3 as 0", c, droite, 30102, 2, 3, frustum(2), 1e-4},
        {"draft type -1 as 0", c, droite, 30102, 2, -1, frustum(2), 1e-4},
        {"rigid along the line", c, droite, 30103, 0, 0, M_PI * r * r * L, 1e-6},
    };
    for (const Cas& k : cas) {
        int err = -1;
        const int e = tuyau(k.section, k.chemin, k.typdef, k.depouille, k.genre, &err);
        ASSERT_EQ(err, 0) << k.quoi;
        EXPECT_EQ(l_type(e), 155);
        EXPECT_NE(l_exis(e), 0);
        EXPECT_EQ(aitest::compte(corps(e), TopAbs_SOLID), 1) << k.quoi;
        EXPECT_NEAR(aitest::volume(corps(e)), k.volume, k.tol * k.volume) << k.quoi;
    }
    // Rigid along random slanted lines: the area times the path's height.
    const int rect = rectangle({0, 0, 0}, {4, 3, 0});
    std::mt19937 g(208);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < 6; ++i) {
        const P fin{20 * u(g), 20 * u(g), 5 + 10 * (u(g) + 1)};
        const int oblique = segment({1, 1, 0}, fin);
        int err = -1;
        const int e = tuyau(rect, oblique, 30103, 0, 0, &err);
        ASSERT_EQ(err, 0) << i;
        EXPECT_NEAR(aitest::volume(corps(e)), 12 * fin[2], 1e-6 * 12 * fin[2]) << i;
    }
    // The engine's pipe shell on the same circle and arc, called directly.
    gp_Circ cercle_occ(gp_Ax2(gp::Origin(), gp::DY()), r);
    const TopoDS_Wire profil = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(cercle_occ).Edge()).Wire();
    gp_Circ arc_occ(gp_Ax2(gp_Pnt(R, 0, 0), gp::DZ()), R);
    BRepOffsetAPI_MakePipeShell ps(
        BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(arc_occ, gp_Pnt(0, 0, 0), gp_Pnt(R, -R, 0)).Edge()).Wire());
    ps.Add(profil);
    ps.Build();
    ASSERT_TRUE(ps.MakeSolid());
    int err = -1;
    const int e = tuyau(debout, quart, 30102, 0, 0, &err);
    ASSERT_EQ(err, 0);
    EXPECT_NEAR(aitest::volume(corps(e)), std::fabs(aitest::volume_occ(ps.Shape())), 1e-6 * M_PI * r * r * R);
}

// Failed re-executions keep the body: a kind that is neither sweep, a path without a tangent
// (a point), an open section, no record; the replay of 30203 changes nothing.
TEST_F(Tuyau, FailedReexecutionsKeepTheBody)
{
    const int c = cercle({0, 0, 0}, 1);
    const int droite = segment({0, 0, 0}, {0, 0, 10});
    const int ouvert = segment({5, 5, 0}, {6, 6, 0});
    double pt[3] = {1, 2, 3};
    int point = MAXELT_gen;
    ASSERT_EQ(ecrit_pointgeom(1, 1000, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, pt, pt, &point), 0);
    ASSERT_EQ(exec_pointgeom(202, point), 0);
    int err = -1;
    const int e = tuyau(c, droite, 30102, 0, 0, &err);
    ASSERT_EQ(err, 0);
    const auto reference = [&](int i, int elt) {
        TRIPLET t;
        init_triplet(&t);
        t.p0 = t.p1 = elt;
        e_tri_his(i, t, e);
    };
    struct Cas {
        const char* quoi;
        std::function<void()> change;
        int err;  // 0: any error
    };
    const std::vector<Cas> cas = {
        {"kind 30104", [&] { e_ent_his(0, 30104, e); }, 438},
        {"a point as path", [&] { reference(1, point); }, 0},
        {"an open section", [&] { reference(0, ouvert); }, 437},
        {"a draft of 90 degrees", [&] { e_dou_his(0, 90, e); }, 438},
    };
    for (const Cas& k : cas) {
        e_ent_his(0, 30102, e);
        e_dou_his(0, 0, e);
        reference(0, c);
        reference(1, droite);
        ASSERT_EQ(exec_acis_objet_tuyau1(30202, e), 0) << k.quoi;
        BODY* b = corps(e);
        k.change();
        const kit_counts avant = kit_live_counts();
        const int res = exec_acis_objet_tuyau1(30202, e);
        if (k.err)
            EXPECT_EQ(res, k.err) << k.quoi;
        else
            EXPECT_NE(res, 0) << k.quoi;
        EXPECT_EQ(corps(e), b) << k.quoi;
        EXPECT_EQ(l_exis(e), 0) << k.quoi;
        EXPECT_TRUE(kit_live_counts() == avant) << k.quoi;
    }
    const std::string avant = aitest::piece();
    EXPECT_EQ(exec_acis_objet_tuyau2(30203, e), 0);
    EXPECT_EQ(aitest::piece(), avant);
    sup_his(e);
    EXPECT_EQ(exec_acis_objet_tuyau1(30202, e), 119);
}

// The dialog state: the variant, the one-based draft type and the draft angle, both ways.
TEST_F(Tuyau, DialogState)
{
    const int c = cercle({0, 0, 0}, 1);
    const int droite = segment({0, 0, 0}, {0, 0, 10});
    int err = -1;
    const int e = tuyau(c, droite, 30103, 3.5, 2, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(affecte_state_acis_tuyau(e), 30103);
    EXPECT_EQ(bstate[BS_BALAYAGE_RIGIDE], 1);
    EXPECT_EQ(istate[IS_GENRE_REVOLUTION], 3);
    EXPECT_EQ(rstate[RS_ANGLE_DEPOUILLE], 3.5);
    bstate[BS_BALAYAGE_RIGIDE] = 0, istate[IS_GENRE_REVOLUTION] = 2, rstate[RS_ANGLE_DEPOUILLE] = 1;
    EXPECT_EQ(reinjecte_state_acis_tuyau(e), 30102);
    int n = 0;
    double d = 0;
    l_ent_his(0, &n, e);
    EXPECT_EQ(n, 30102);
    l_ent_his(3, &n, e);
    EXPECT_EQ(n, 1);
    l_dou_his(0, &d, e);
    EXPECT_EQ(d, 1);
    e_ent_his(0, 30109, e);
    EXPECT_EQ(affecte_state_acis_tuyau(e), 30109);
    EXPECT_EQ(bstate[BS_BALAYAGE_RIGIDE], 0);
    EXPECT_EQ(istate[IS_GENRE_REVOLUTION], 1);
    EXPECT_EQ(rstate[RS_ANGLE_DEPOUILLE], 0);
}

// The monitor: the section, then the path; 35 at the section asks it again, at the path goes back
// to the section; anything but one profile is asked again; 17 cancels with nothing written. A
// failed creation leaves the piece as it was; a re-edit takes the variant from the panel.
TEST_F(Tuyau, TheMonitorFollowsItsAnswers)
{
    using namespace aitest;
    const double r = 1, L = 10;
    const int c = cercle({0, 0, 0}, r);
    const int droite = segment({0, 0, 0}, {0, 0, L});
    const int ouvert = segment({5, 5, 0}, {6, 6, 0});
    const AGC_REF_PROFIL pc{c, 0, c, 0}, pd{droite, 0, droite, 0}, po{ouvert, 0, ouvert, 0};
    const double v = M_PI * r * r * L;
    struct Cas {
        const char* quoi;
        std::vector<Reponse> reponses;
        int retour, appels;
        double volume;
    };
    const std::vector<Cas> cas = {
        {"section and path", {profils({pc}), profils({pd})}, 30102, 2, v},
        {"back at the section", {code(35), profils({pc}), profils({pd})}, 30102, 3, v},
        {"back at the path", {profils({pc}), code(35), profils({pc}), profils({pd})}, 30102, 4, v},
        {"two paths", {profils({pc}), profils({pd, pd}), profils({pd})}, 30102, 3, v},
        {"no section", {profils({}), profils({pc}), profils({pd})}, 30102, 3, v},
        {"cancelled at the path", {profils({pc}), code(17)}, 0, 2, 0},
        {"cancelled at the section", {code(17)}, 0, 1, 0},
        {"an open section", {profils({po}), profils({pd})}, 0, 2, 0},
    };
    for (const Cas& k : cas) {
        script() = {};
        script().actif = true;
        for (const Reponse& x : k.reponses) script().reponses.push_back(x);
        const std::string avant = piece();
        const kit_counts kc = kit_live_counts();
        const int dernier = dernier_elt();
        EXPECT_EQ(acis_objet_tuyau1(30102, 0), k.retour) << k.quoi;
        EXPECT_EQ(script().appels_profil, k.appels) << k.quoi;
        EXPECT_EQ(script().profils_alloues, 0) << k.quoi;
        EXPECT_TRUE(script().reponses.empty()) << k.quoi;
        if (k.volume == 0) {
            EXPECT_EQ(piece(), avant) << k.quoi;
            EXPECT_TRUE(kit_live_counts() == kc) << k.quoi;
            continue;
        }
        const int e = dernier_elt();
        ASSERT_EQ(e, dernier + 1) << k.quoi;
        EXPECT_NEAR(aitest::volume(corps(e)), k.volume, 1e-6 * k.volume) << k.quoi;
    }
    EXPECT_EQ(script().erreurs, std::vector<int>{437});
    // Re-edited with the rigid variant on the panel: the record says 30103, not the re-edit code.
    const int e = dernier_elt();
    script() = {};
    script().actif = true;
    script().reponses = {profils({pc}), profils({pd})};
    e_ent_his(0, 30103, e);
    affecte_state_acis_tuyau(e);
    EXPECT_EQ(bstate[BS_BALAYAGE_RIGIDE], 1);
    script().reponses = {profils({pc}), profils({pd})};
    EXPECT_EQ(acis_objet_tuyau_modif(30153, e), 30153);
    int typdef = 0;
    l_ent_his(0, &typdef, e);
    EXPECT_EQ(typdef, 30103);
    EXPECT_EQ(dernier_elt(), e);
    // A re-edit onto the open section: the error shown, the element as it was.
    const std::string avant = piece();
    script().reponses = {profils({po}), profils({pd})};
    EXPECT_EQ(acis_objet_tuyau_modif(30152, e), 0);
    EXPECT_EQ(piece(), avant);
    EXPECT_NE(l_exis(e), 0);
    script().actif = false;
}

}  // namespace
