// The covered face on a real piece: areas and boxes against closed forms and the engine's own
// face, a profile that moves and is re-executed, the monitor by scripted answers, failures.
#include "ai_obj.h"
#include "ai_dessin_test.h"
#include "ai_prof_test.h"
#include "ai_script.h"

#include "agc_bdd.h"
#include "ai_cmd.h"
#include "ba_par.h"
#include "ba_svc.h"
#include "bd_eta.h"
#include "ge_poi.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>

namespace {

using aitest::P;
using aitest::aire;
using aitest::boite;


class FaceCouverte : public aitest::Profils {
  protected:
    void SetUp() override
    {
        Profils::SetUp();
        aitest::script() = {};
    }
    void TearDown() override
    {
        aitest::script() = {};
        Profils::TearDown();
    }
    static int couvre(int premier, int dernier, int* err)
    {
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        int e = MAXELT_gen;
        EXPECT_EQ(ecrit_acis_objet_couvre_face(1, 30109, premier, 0, dernier, 0, 0, 0, 0, 0, etat, 159, 0, 0, &e), 0);
        *err = exec_acis_objet_couvre_face(30209, e);
        return e;
    }
};

// A rectangle, the same outline as four segments, a circle: one face each, its area and box.
TEST_F(FaceCouverte, AreasAndBoxes)
{
    const int r = rectangle({0, 0, 0}, {100, 50, 0});
    const int s1 = segment({200, 0, 5}, {200, 50, 5}), s2 = segment({200, 50, 5}, {300, 50, 5});
    const int s3 = segment({300, 50, 5}, {300, 0, 5}), s4 = segment({300, 0, 5}, {200, 0, 5});
    chaine({s1, s2, s3, s4});
    const int c = cercle({0, 200, 0}, 10);
    // The engine's own face of the rectangle's outline.
    const TopoDS_Shape moteur =
        BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0), gp_Pnt(100, 50, 0),
                                                           gp_Pnt(0, 50, 0), Standard_True)
                                    .Wire())
            .Shape();
    struct Cas {
        const char* quoi;
        int premier, dernier;
        double aire;
        std::array<double, 6> boite;
    };
    const std::vector<Cas> cas = {
        {"rectangle", r, r, 5000, {0, 0, 0, 100, 50, 0}},
        {"four segments clockwise", s1, s4, 5000, {200, 0, 5, 300, 50, 5}},
        {"circle", c, c, M_PI * 100, {-10, 190, 0, 10, 210, 0}},
    };
    for (const Cas& k : cas) {
        int err = -1;
        const int e = couvre(k.premier, k.dernier, &err);
        ASSERT_EQ(err, 0) << k.quoi;
        ASSERT_NE(corps(e), nullptr);
        EXPECT_EQ(l_type(e), 159);
        EXPECT_NE(l_exis(e), 0);
        EXPECT_EQ(aitest::compte(corps(e), TopAbs_FACE), 1) << k.quoi;
        EXPECT_NEAR(aire(kit::shape_of(corps(e))), k.aire, 1e-6 * k.aire) << k.quoi;
        const auto b = boite(e);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], k.boite[i], 1e-3) << k.quoi << " " << i;
    }
    EXPECT_NEAR(aire(moteur), 5000, 1e-9);
}

// The profile moved and the piece re-executed from its first element: the chain is rebuilt from
// the record and the face follows.
TEST_F(FaceCouverte, AMovedProfileMovesTheFace)
{
    int r = rectangle({0, 0, 0}, {100, 50, 0});
    int err = -1;
    const int e = couvre(r, r, &err);
    ASSERT_EQ(err, 0);
    a_profil();
    // The rectangle moved by (10, 20, 30).
    P a{10, 20, 30}, b{110, 70, 30};
    ASSERT_EQ(ecrit_rectanglegeom(0, 3200, 9, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, 0, 0, 0, 0, a.data(),
                                  b.data(), 0, &r),
              0);
    BODY* ancien = corps(e);
    // Quietly: no key is asked for between elements.
    const int silence = bstate[BS_SANS_PAUSE];
    bstate[BS_SANS_PAUSE] = 0;
    ASSERT_EQ(reexec_elt_elt_exec(r, e, -1, -1, -1), 0);
    bstate[BS_SANS_PAUSE] = silence;
    EXPECT_NE(corps(e), ancien);
    const auto x = boite(e);
    const std::array<double, 6> attendu{10, 20, 30, 110, 70, 30};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(x[i], attendu[i], 1e-3) << i;
    EXPECT_NEAR(aire(kit::shape_of(corps(e))), 5000, 1e-6 * 5000);
}

// The monitor: two profiles at once are asked again and nothing is written; one profile makes
// one face and the command starts again; an open profile shows its error and leaves the piece
// as it was; a re-edit rewrites the kind with its own code.
TEST_F(FaceCouverte, TheMonitor)
{
    using namespace aitest;
    const int r = rectangle({0, 0, 0}, {100, 50, 0});
    const int q = rectangle({200, 0, 0}, {210, 10, 0});
    const int o = segment({0, 100, 0}, {50, 100, 0});
    const AGC_REF_PROFIL pr{r, 0, r, 0}, pq{q, 0, q, 0}, po{o, 0, o, 0};
    script().actif = true;
    // Two at once, then nothing more: asked again, cancelled, nothing written.
    const std::string avant = piece();
    script().reponses = {profils({pr, pq}), code(17)};
    EXPECT_EQ(acis_objet_couvre_face(30109, 0), 0);
    EXPECT_EQ(script().appels_profil, 2);
    EXPECT_EQ(script().profils_alloues, 0);
    EXPECT_EQ(piece(), avant);
    // Back at the only step, then one profile.
    script().reponses = {code(35), profils({pr})};
    EXPECT_EQ(acis_objet_couvre_face(30109, 0), 30109);
    const int e = dernier_elt();
    ASSERT_NE(corps(e), nullptr);
    EXPECT_NEAR(aire(kit::shape_of(corps(e))), 5000, 1e-6 * 5000);
    int typdef = 0;
    l_ent_his(0, &typdef, e);
    EXPECT_EQ(typdef, 30109);
    // An open profile: its error shown, the piece as it was, and the command starts again.
    const std::string avant2 = piece();
    const kit_counts k = kit_live_counts();
    script().erreurs.clear();
    script().reponses = {profils({po})};
    EXPECT_EQ(acis_objet_couvre_face(30109, 0), 30109);
    ASSERT_EQ(script().erreurs.size(), 1u);
    EXPECT_TRUE(script().erreurs[0] == 437 || script().erreurs[0] == 438) << script().erreurs[0];
    EXPECT_EQ(piece(), avant2);
    EXPECT_TRUE(kit_live_counts() == k);
    // Re-edited onto the small square: the same element, its kind the re-edit's code.
    script().reponses = {profils({pq})};
    EXPECT_EQ(acis_objet_couvre_face_modif(30159, e), 30159);
    l_ent_his(0, &typdef, e);
    EXPECT_EQ(typdef, 30159);
    EXPECT_EQ(determine_nofo_acis(e), 30159);
    EXPECT_NEAR(aire(kit::shape_of(corps(e))), 100, 1e-6 * 100);
    EXPECT_EQ(affecte_state_acis_couvre_face(e), 30159);
    EXPECT_EQ(reinjecte_state_acis_couvre_face(e), 30109);
    // Re-edited onto the open profile: its error shown and the face as it was.
    const std::string avant3 = piece();
    script().erreurs.clear();
    script().reponses = {profils({po})};
    EXPECT_EQ(acis_objet_couvre_face_modif(30159, e), 30159);
    EXPECT_EQ(script().erreurs.size(), 1u);
    EXPECT_EQ(piece(), avant3);
    EXPECT_NE(l_exis(e), 0);
    script().actif = false;
}

// Failures of the re-execution: no record, edges that cannot be made; the element keeps its face.
TEST_F(FaceCouverte, FailedReexecutions)
{
    const int r = rectangle({0, 0, 0}, {10, 10, 0});
    int err = -1;
    const int e = couvre(r, r, &err);
    ASSERT_EQ(err, 0);
    BODY* b = corps(e);
    const kit_counts k = kit_live_counts();
    // A profile of a point: no edge can be made of it.
    double p[3] = {1, 2, 3};
    int pt = MAXELT_gen;
    ASSERT_EQ(ecrit_pointgeom(1, 1000, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, p, p, &pt), 0);
    ASSERT_EQ(exec_pointgeom(202, pt), 0);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = t.p1 = pt;
    e_tri_his(0, t, e);
    EXPECT_NE(exec_acis_objet_couvre_face(30209, e), 0);
    EXPECT_EQ(corps(e), b);
    EXPECT_EQ(l_exis(e), 0);
    EXPECT_TRUE(kit_live_counts() == k);
    sup_his(e);
    EXPECT_EQ(exec_acis_objet_couvre_face(30209, e), 119);
    EXPECT_EQ(corps(e), b);
}

}  // namespace
