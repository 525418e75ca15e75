// The wire elevation on a real piece: sheets against closed forms and the engine's prism of the
// same wire, a vector picked on two elements that follows them, the dialog state, the monitor by
// scripted answers, and failures that leave the piece as it was.
#include "ai_dessin_test.h"
#include "ai_prof_test.h"
#include "ai_script.h"
#include "ai_swp.h"

#include "agc_bdd.h"
#include "ai_cmd.h"
#include "ba_par.h"
#include "ba_svc.h"
#include "bd_eta.h"
#include "ge_poi.h"

#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>

namespace {

using aitest::P;

class ElevationFilaire : public aitest::CommandesProfil {
  protected:
    void SetUp() override
    {
        CommandesProfil::SetUp();
        bstate[BS_VECTEUR_ELEVATION_PANEL] = 0;
        rstate[RS_NORMALE_X] = rstate[RS_NORMALE_Y] = rstate[RS_NORMALE_Z] = 0;
    }
    static int eleve(int profil, P v, int* err)
    {
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        int e = MAXELT_gen;
        EXPECT_EQ(ecrit_acis_objet_elevation_filaire(1, 30108, profil, 0, profil, 0, MAXELT_gen, 0, MAXELT_gen, 0,
                                                     v.data(), 0, 0, 0, 0, etat, 158, 0, 0, &e),
                  0);
        *err = exec_acis_objet_elevation_filaire(30208, e);
        return e;
    }
};

// Side faces only: the rectangle by (0, 0, 30) and slanted, a circle, an open polyline; the
// engine's prism of the same outline.
TEST_F(ElevationFilaire, SheetsAgainstClosedForms)
{
    const int r = rectangle({0, 0, 0}, {100, 50, 0});
    const int c = cercle({0, 200, 0}, 10);
    const int s1 = segment({0, 300, 0}, {40, 300, 0}), s2 = segment({40, 300, 0}, {40, 330, 0});
    chaine({s1, s2});
    struct Cas {
        const char* quoi;
        int profil;
        P v;
        int faces;
        double aire;
    };
    const std::vector<Cas> cas = {
        {"rectangle up 30", r, {0, 0, 30}, 4, 9000},
        {"rectangle slanted", r, {0, 40, 30}, 4, 2 * 100 * 50 + 2 * 50 * 30},
        {"circle", c, {0, 0, 5}, 1, 2 * M_PI * 10 * 5},
        {"open polyline", s1, {0, 0, 10}, 2, 700},
    };
    for (const Cas& k : cas) {
        int err = -1;
        const int e = eleve(k.profil, k.v, &err);
        ASSERT_EQ(err, 0) << k.quoi;
        EXPECT_EQ(l_type(e), 158);
        EXPECT_EQ(aitest::compte(corps(e), TopAbs_SOLID), 0) << k.quoi;
        EXPECT_EQ(aitest::compte(corps(e), TopAbs_FACE), k.faces) << k.quoi;
        EXPECT_NEAR(aitest::aire(kit::shape_of(corps(e))), k.aire, 1e-6 * k.aire) << k.quoi;
        EXPECT_EQ(tes_dou_his(e), 3);
        EXPECT_EQ(tes_pnt_his(e), 0);
    }
    const TopoDS_Shape moteur =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(100, 0, 0), gp_Pnt(100, 50, 0),
                                                         gp_Pnt(0, 50, 0), Standard_True)
                                  .Wire(),
                              gp_Vec(0, 0, 30))
            .Shape();
    EXPECT_NEAR(aitest::aire(moteur), 9000, 1e-9);
}

// The vector from the end of one line to the end of another; the second line moved and the piece
// re-executed: the sheet follows the new vector.
TEST_F(ElevationFilaire, APickedVectorFollowsItsElements)
{
    const int r = rectangle({0, 0, 0}, {10, 20, 0});
    const int a = segment({50, 0, 0}, {50, 0, 10});
    int b = segment({60, 0, 0}, {60, 0, 25});
    ETAT etat;
    std::memset(&etat, 0, sizeof etat);
    int e = MAXELT_gen;
    // Modifier 2: the end of each line.
    ASSERT_EQ(ecrit_acis_objet_elevation_filaire(1, 30208, r, 0, r, 0, a, 2, b, 2, nullptr, 0, 0, 0, 0, etat, 158, 0,
                                                 0, &e),
              0);
    ASSERT_EQ(exec_acis_objet_elevation_filaire(30208, e), 0);
    EXPECT_EQ(tes_dou_his(e), 0);
    EXPECT_EQ(tes_pnt_his(e), 2);
    EXPECT_NEAR(aitest::boite(e)[5], 15, 1e-6);
    a_profil();
    P p{60, 0, 0}, q{60, 0, 40};
    ASSERT_EQ(ecrit_segmentgeom_s(0, 1400, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, p.data(), q.data(), &b), 0);
    const int silence = bstate[BS_SANS_PAUSE];
    bstate[BS_SANS_PAUSE] = 0;
    ASSERT_EQ(reexec_elt_elt_exec(r, e, -1, -1, -1), 0);
    bstate[BS_SANS_PAUSE] = silence;
    const auto x = aitest::boite(e);
    EXPECT_NEAR(x[5], 30, 1e-6);
    EXPECT_NEAR(x[3], 20, 1e-6);
    // The sides along x and along y swept by (10, 0, 30).
    const double aire = 2 * 10 * 30 + 2 * 20 * std::hypot(10.0, 30.0);
    EXPECT_NEAR(aitest::aire(kit::shape_of(corps(e))), aire, 1e-6 * aire);
}

// Failures keep the body: a null vector (388), a profile of a point, no record.
TEST_F(ElevationFilaire, FailedReexecutionsKeepTheBody)
{
    const int r = rectangle({0, 0, 0}, {10, 20, 0});
    int err = -1;
    const int e = eleve(r, {0, 0, 5}, &err);
    ASSERT_EQ(err, 0);
    BODY* b = corps(e);
    e_dou_his(2, 0, e);
    const kit_counts k = kit_live_counts();
    EXPECT_EQ(exec_acis_objet_elevation_filaire(30208, e), 388);
    EXPECT_EQ(corps(e), b);
    EXPECT_EQ(l_exis(e), 0);
    double pt[3] = {1, 2, 3};
    int point = MAXELT_gen;
    ASSERT_EQ(ecrit_pointgeom(1, 1000, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, pt, pt, &point), 0);
    ASSERT_EQ(exec_pointgeom(202, point), 0);
    e_dou_his(2, 5, e);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = t.p1 = point;
    e_tri_his(0, t, e);
    EXPECT_NE(exec_acis_objet_elevation_filaire(30208, e), 0);
    EXPECT_EQ(corps(e), b);
    EXPECT_TRUE(kit_live_counts() == k);
    sup_his(e);
    EXPECT_EQ(exec_acis_objet_elevation_filaire(30208, e), 119);
}

// The monitor: typed vector (30108), picked ends (30208), the panel's vector; 35 at the vector
// back to the profile, 17 cancelling; a zero vector from the panel refused and nothing left; a
// re-edit of kind 30208 asks the vector again even with flag 130 set.
TEST_F(ElevationFilaire, TheMonitorFollowsItsAnswers)
{
    using namespace aitest;
    const int r = rectangle({0, 0, 0}, {10, 20, 0});
    const int a = segment({50, 0, 0}, {50, 0, 10});
    const int b = segment({60, 0, 0}, {60, 0, 25});
    const AGC_REF_PROFIL p{r, 0, r, 0};
    struct Cas {
        const char* quoi;
        std::vector<Reponse> reponses;
        bool panneau;
        int retour, profils, vecteurs, typdef;
        double haut;  // 0: nothing made
    };
    const std::vector<Cas> cas = {
        {"typed", {profils({p}), tape(0, 0, 7)}, false, 30108, 1, 1, 30108, 7},
        {"picked", {profils({p}), points(a, 2, b, 2, 10, 0, 15)}, false, 30108, 1, 1, 30208, 15},
        {"back at the vector", {profils({p}), code(35), profils({p}), tape(0, 0, 2)}, false, 30108, 2, 2, 30108, 2},
        {"back at the profile", {code(35), profils({p}), tape(0, 0, 3)}, false, 30108, 2, 1, 30108, 3},
        {"from the panel", {profils({p})}, true, 30108, 1, 0, 30108, 4},
        {"cancelled", {code(17)}, false, 0, 1, 0, 0, 0},
        {"cancelled at the vector", {profils({p}), code(17)}, false, 0, 1, 1, 0, 0},
    };
    int du_panneau = MAXELT_gen;
    for (const Cas& k : cas) {
        script() = {};
        script().actif = true;
        for (const Reponse& x : k.reponses) script().reponses.push_back(x);
        bstate[BS_VECTEUR_ELEVATION_PANEL] = k.panneau;
        rstate[RS_NORMALE_X] = 0, rstate[RS_NORMALE_Y] = 0, rstate[RS_NORMALE_Z] = 4;
        const std::string avant = piece();
        const int dernier = dernier_elt();
        EXPECT_EQ(acis_objet_elevation_filaire(30108, 0), k.retour) << k.quoi;
        EXPECT_EQ(script().appels_profil, k.profils) << k.quoi;
        EXPECT_EQ(script().appels_vecteur, k.vecteurs) << k.quoi;
        EXPECT_EQ(script().profils_alloues, 0) << k.quoi;
        if (k.haut == 0) {
            EXPECT_EQ(piece(), avant) << k.quoi;
            continue;
        }
        const int e = dernier_elt();
        ASSERT_EQ(e, dernier + 1) << k.quoi;
        int typdef = 0;
        l_ent_his(0, &typdef, e);
        EXPECT_EQ(typdef, k.typdef) << k.quoi;
        EXPECT_NEAR(aitest::boite(e)[5], k.haut, 1e-6) << k.quoi;
        if (k.panneau) du_panneau = e;
    }
    // A zero vector from the panel: written, refused with 388, and nothing left.
    script() = {};
    script().actif = true;
    script().reponses = {profils({p})};
    bstate[BS_VECTEUR_ELEVATION_PANEL] = 1;
    rstate[RS_NORMALE_X] = rstate[RS_NORMALE_Y] = rstate[RS_NORMALE_Z] = 0;
    const std::string avant = piece();
    const kit_counts kc = kit_live_counts();
    EXPECT_EQ(acis_objet_elevation_filaire(30108, 0), 30108);
    EXPECT_EQ(script().erreurs, std::vector<int>{388});
    EXPECT_EQ(piece(), avant);
    EXPECT_TRUE(kit_live_counts() == kc);
    // Re-editing the picked one: flag 130 cleared, the vector asked again, the kind kept.
    int picked = MAXELT_gen;
    for (int e = 0; !fin_elt(e); ++e) {
        int t = 0;
        if (valid_elt(e) && l_type(e) == 158 && (l_ent_his(0, &t, e), t == 30208)) picked = e;
    }
    ASSERT_NE(picked, MAXELT_gen);
    script().reponses = {profils({p}), points(a, 2, b, 2, 10, 0, 15)};
    EXPECT_EQ(acis_objet_elevation_filaire_modif(30158, picked), 30158);
    EXPECT_EQ(script().appels_vecteur, 1);
    EXPECT_EQ(bstate[BS_VECTEUR_ELEVATION_PANEL], 0);
    int t = 0;
    l_ent_his(0, &t, picked);
    EXPECT_EQ(t, 30208);
    // Re-editing a typed one loads the vector and takes it from the panel.
    const int e = du_panneau;
    rstate[RS_NORMALE_Z] = 0;
    script().reponses = {profils({p})};
    script().appels_vecteur = 0;
    EXPECT_EQ(acis_objet_elevation_filaire_modif(30158, e), 30158);
    EXPECT_EQ(script().appels_vecteur, 0);
    EXPECT_EQ(bstate[BS_VECTEUR_ELEVATION_PANEL], 1);
    EXPECT_EQ(rstate[RS_NORMALE_Z], 4);
    script().actif = false;
}

}  // namespace
