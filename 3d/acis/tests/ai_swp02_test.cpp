// The revolution on a real piece: re-executions against Pappus and the engine's own revolution,
// a picked axis that moves, the dialog state, the monitor by scripted answers, and failures that
// leave the piece as it was.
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

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <gp_Ax1.hxx>

#include <functional>

namespace {

using aitest::P;

class Revolution : public aitest::CommandesProfil {
  protected:
    void SetUp() override
    {
        CommandesProfil::SetUp();
        bstate[BS_REVOLUTION_LUE] = 0;
        rstate[RS_ANGLE_REVOLUTION] = 0, rstate[RS_ANGLE_DEPOUILLE] = 0;
        istate[IS_GENRE_REVOLUTION] = 1, istate[IS_ETAPES_REVOLUTION] = 0;
    }
    // A revolution written and re-executed: about the element axe (modifier 0) or, when axe is
    // -1, about the typed direction; *err the re-execution's.
    static int tourne(int profil, int axe, P dir, double angle, int pas, double depouille, int genre, int* err)
    {
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        int e = MAXELT_gen;
        EXPECT_EQ(ecrit_acis_objet_revolution(1, 30105, profil, 0, profil, 0, axe, 0, dir.data(), depouille, pas, genre,
                                              angle, 0, 0, 0, 0, etat, 154, 0, 0, &e),
                  0);
        *err = exec_acis_objet_revolution(30201, e);
        return e;
    }
    static double ring(double r1, double r2, double h) { return (r2 * r2 - r1 * r1) * h; }
};

// A rectangle from radius r1 to r2 and height h about the y axis: full and partial turns, steps,
// a typed axis that is not unit, drafts whose types out of range replay as type 0.
TEST_F(Revolution, VolumesAgainstPappus)
{
    const double r1 = 20, r2 = 50, h = 30;
    const int r = rectangle({r1, 0, 0}, {r2, h, 0});
    const auto pas = [&](int n, double tour) { return n / 2.0 * std::sin(tour / n) * ring(r1, r2, h); };
    struct Cas {
        const char* quoi;
        P dir;
        double angle;
        int pas, genre;
        double depouille, volume;
    };
    const std::vector<Cas> cas = {
        {"full turn", {0, 1, 0}, 0, 0, 0, 0, M_PI * ring(r1, r2, h)},
        {"90 degrees", {0, 1, 0}, 90, 0, 0, 0, M_PI / 4 * ring(r1, r2, h)},
        {"-90 degrees", {0, 1, 0}, -90, 0, 0, 0, M_PI / 4 * ring(r1, r2, h)},
        {"axis typed (0, 2, 0)", {0, 2, 0}, 0, 0, 0, 0, M_PI * ring(r1, r2, h)},
        {"360 in 8 steps", {0, 1, 0}, 0, 8, 0, 0, pas(8, 2 * M_PI)},
        {"180 in 5 steps", {0, 1, 0}, 180, 5, 0, 0, 5 / 2.0 * std::sin(M_PI / 5) * ring(r1, r2, h)},
    };
    for (const Cas& c : cas) {
        int err = -1;
        const int e = tourne(r, -1, c.dir, c.angle, c.pas, c.depouille, c.genre, &err);
        ASSERT_EQ(err, 0) << c.quoi;
        EXPECT_EQ(l_type(e), 154);
        EXPECT_NE(l_exis(e), 0);
        EXPECT_NEAR(aitest::volume(corps(e)), c.volume, 1e-6 * c.volume) << c.quoi;
    }
    // The engine's own revolution of the same rectangle's face by 90 degrees about y.
    BRepBuilderAPI_MakePolygon poly(gp_Pnt(r1, 0, 0), gp_Pnt(r2, 0, 0), gp_Pnt(r2, h, 0), gp_Pnt(r1, h, 0),
                                    Standard_True);
    const TopoDS_Shape moteur =
        BRepPrimAPI_MakeRevol(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face(), gp_Ax1(gp::Origin(), gp::DY()),
                              M_PI / 2)
            .Shape();
    int err = -1;
    const int q = tourne(r, -1, {0, 1, 0}, 90, 0, 0, 0, &err);
    ASSERT_EQ(err, 0);
    EXPECT_NEAR(aitest::volume(corps(q)), std::fabs(aitest::volume_occ(moteur)), 1e-9 * M_PI * ring(r1, r2, h));
    // Draft types 2 and -1 replay as type 0: the same solid.
    double avec0 = 0;
    for (int genre : {0, 2, -1}) {
        const int e = tourne(r, -1, {0, 1, 0}, 90, 0, 2, genre, &err);
        ASSERT_EQ(err, 0) << genre;
        if (genre == 0) avec0 = aitest::volume(corps(e));
        EXPECT_NEAR(aitest::volume(corps(e)), avec0, 1e-9 * avec0) << genre;
    }
    EXPECT_GT(avec0, M_PI / 4 * ring(r1, r2, h));
}

// A picked axis: the line x = -10 along y; moved to x = -20 and the piece re-executed, the solid
// follows it.
TEST_F(Revolution, APickedAxisThatMoves)
{
    const int r = rectangle({0, 0, 0}, {10, 5, 0});
    int axe = segment({-10, 0, 0}, {-10, 100, 0});
    int err = -1;
    const int e = tourne(r, axe, {0, 0, 0}, 0, 0, 0, 0, &err);
    ASSERT_EQ(err, 0);
    EXPECT_NEAR(aitest::volume(corps(e)), M_PI * ring(10, 20, 5), 1e-6 * M_PI * ring(10, 20, 5));
    // No direction stored for a picked axis.
    EXPECT_EQ(tes_mod_his(e), 1);
    auto b = aitest::boite(e);
    EXPECT_NEAR(b[0], -30, 1e-3);
    EXPECT_NEAR(b[3], 10, 1e-3);
    a_profil();
    P a{-20, 0, 0}, c{-20, 100, 0};
    ASSERT_EQ(ecrit_segmentgeom_s(0, 1400, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, a.data(), c.data(), &axe), 0);
    const int silence = bstate[BS_SANS_PAUSE];
    bstate[BS_SANS_PAUSE] = 0;
    ASSERT_EQ(reexec_elt_elt_exec(std::min(r, axe), e, -1, -1, -1), 0);
    bstate[BS_SANS_PAUSE] = silence;
    EXPECT_NEAR(aitest::volume(corps(e)), M_PI * ring(20, 30, 5), 1e-6 * M_PI * ring(20, 30, 5));
    b = aitest::boite(e);
    EXPECT_NEAR(b[0], -50, 1e-3);
    EXPECT_NEAR(b[3], 10, 1e-3);
}

// Failed re-executions keep the element's body and clear its existence: an axis typed shorter
// than the tolerance (never divided by its length), a turn the kit refuses, a profile of a point,
// no record.
TEST_F(Revolution, FailedReexecutionsKeepTheBody)
{
    const int r = rectangle({10, 0, 0}, {20, 5, 0});
    int err = -1;
    const int e = tourne(r, -1, {0, 1, 0}, 0, 0, 0, 0, &err);
    ASSERT_EQ(err, 0);
    BODY* b = corps(e);
    double pt[3] = {1, 2, 3};
    int point = MAXELT_gen;
    ASSERT_EQ(ecrit_pointgeom(1, 1000, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, pt, pt, &point), 0);
    ASSERT_EQ(exec_pointgeom(202, point), 0);
    struct Cas {
        const char* quoi;
        std::function<void()> change;
        int err;  // 0: any error
    };
    const std::vector<Cas> cas = {
        {"axis shorter than the tolerance", [&] { e_dou_his(2, 0.5 * tolC, e); }, 388},
        {"null axis", [&] { e_dou_his(2, 0, e); }, 388},
        {"past a turn", [&] { e_dou_his(0, 400, e); }, 438},
        {"draft of 90 degrees", [&] { e_dou_his(4, 90, e); }, 438},
        {"a point as profile",
         [&] {
             TRIPLET t;
             init_triplet(&t);
             t.p0 = t.p1 = point;
             e_tri_his(0, t, e);
         },
         0},
    };
    for (const Cas& c : cas) {
        // The record as it was.
        TRIPLET t;
        init_triplet(&t);
        t.p0 = t.p1 = r;
        e_tri_his(0, t, e);
        e_dou_his(0, 0, e), e_dou_his(2, 1, e), e_dou_his(4, 0, e);
        ASSERT_EQ(exec_acis_objet_revolution(30201, e), 0) << c.quoi;
        b = corps(e);
        c.change();
        const kit_counts k = kit_live_counts();
        const int res = exec_acis_objet_revolution(30201, e);
        if (c.err)
            EXPECT_EQ(res, c.err) << c.quoi;
        else
            EXPECT_NE(res, 0) << c.quoi;
        EXPECT_EQ(corps(e), b) << c.quoi;
        EXPECT_EQ(l_exis(e), 0) << c.quoi;
        EXPECT_TRUE(kit_live_counts() == k) << c.quoi;
    }
    sup_his(e);
    EXPECT_EQ(exec_acis_objet_revolution(30201, e), 119);
    EXPECT_EQ(corps(e), b);
}

// The dialog state: loaded from a record (flag 133 set every time, types shown one-based),
// written back only while the flag is set.
TEST_F(Revolution, DialogState)
{
    const int r = rectangle({10, 0, 0}, {20, 5, 0});
    int err = -1;
    const int e = tourne(r, -1, {0, 1, 0}, 45, 3, 1.5, 1, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(affecte_state_acis_revolution(e), 30105);
    EXPECT_EQ(bstate[BS_REVOLUTION_LUE], 1);
    EXPECT_EQ(rstate[RS_ANGLE_REVOLUTION], 45);
    EXPECT_EQ(rstate[RS_ANGLE_DEPOUILLE], 1.5);
    EXPECT_EQ(istate[IS_ETAPES_REVOLUTION], 3);
    EXPECT_EQ(istate[IS_GENRE_REVOLUTION], 2);
    rstate[RS_ANGLE_REVOLUTION] = 60, rstate[RS_ANGLE_DEPOUILLE] = 0, istate[IS_ETAPES_REVOLUTION] = 0, istate[IS_GENRE_REVOLUTION] = 1;
    EXPECT_EQ(reinjecte_state_acis_revolution(e), 30105);
    double d = 0;
    int n = -1;
    l_dou_his(0, &d, e);
    EXPECT_EQ(d, 60);
    l_ent_his(3, &n, e);
    EXPECT_EQ(n, 0);
    l_ent_his(4, &n, e);
    EXPECT_EQ(n, 0);
    // Flag cleared: nothing written.
    bstate[BS_REVOLUTION_LUE] = 0;
    rstate[RS_ANGLE_REVOLUTION] = 10;
    reinjecte_state_acis_revolution(e);
    l_dou_his(0, &d, e);
    EXPECT_EQ(d, 60);
    // Another kind: the panel's defaults.
    e_ent_his(0, 30109, e);
    rstate[RS_ANGLE_REVOLUTION] = 5, istate[IS_ETAPES_REVOLUTION] = 4;
    EXPECT_EQ(affecte_state_acis_revolution(e), 30109);
    EXPECT_EQ(rstate[RS_ANGLE_REVOLUTION], 0);
    EXPECT_EQ(istate[IS_ETAPES_REVOLUTION], 0);
    EXPECT_EQ(istate[IS_GENRE_REVOLUTION], 1);
    EXPECT_EQ(bstate[BS_REVOLUTION_LUE], 1);
}

// The monitor by scripted answers: profile, axis and angle at each step, 35 going back one step
// and 17 cancelling; an axis that is not straight asked again; the panel's angle while flag 133
// is set; a failed creation leaves the piece as it was; a re-edit that fails keeps its body.
TEST_F(Revolution, TheMonitorFollowsItsAnswers)
{
    using namespace aitest;
    const int r = rectangle({10, 0, 0}, {20, 5, 0});
    const int axe = segment({0, 0, 0}, {0, 10, 0});
    const int courbe = cercle({100, 100, 0}, 5);
    const int o = segment({10, 50, 0}, {20, 60, 0});
    const AGC_REF_PROFIL p{r, 0, r, 0}, po{o, 0, o, 0};
    const double tour = M_PI * ring(10, 20, 5);
    Direction y, pique, rond;
    y.genre = 2, y.v[1] = 1;
    pique.genre = 5, pique.elt = axe;
    rond.genre = 5, rond.elt = courbe;
    const Direction retour = [] {
        Direction d;
        d.code = 35;
        return d;
    }();
    const Direction annule = [] {
        Direction d;
        d.code = 17;
        return d;
    }();
    struct Cas {
        const char* quoi;
        std::vector<Reponse> profils;
        std::vector<Direction> axes;
        std::vector<Entree> angles;
        bool panneau;
        int retour, appels_profil;
        double volume;  // 0: nothing made
    };
    const std::vector<Cas> cas = {
        {"typed axis, 90", {profils({p})}, {y}, {tapees({90})}, false, 30101, 1, tour / 4},
        {"picked axis, 180", {profils({p})}, {pique}, {tapees({180})}, false, 30101, 1, tour / 2},
        {"a circle is no axis", {profils({p})}, {rond, y}, {tapees({90})}, false, 30101, 1, tour / 4},
        {"back at the axis", {profils({p}), profils({p})}, {retour, y}, {tapees({90})}, false, 30101, 2, tour / 4},
        {"back at the angle", {profils({p})}, {y, y}, {reponse_entree(35), tapees({0})}, false, 30101, 1, tour},
        {"back at the profile", {code(35), profils({p})}, {y}, {tapees({90})}, false, 30101, 2, tour / 4},
        {"two profiles", {profils({p, p}), profils({p})}, {y}, {tapees({90})}, false, 30101, 2, tour / 4},
        {"cancelled at the profile", {code(17)}, {}, {}, false, 0, 1, 0},
        {"cancelled at the axis", {profils({p})}, {annule}, {}, false, 0, 1, 0},
        {"cancelled at the angle", {profils({p})}, {y}, {reponse_entree(17)}, false, 0, 1, 0},
        {"the panel's angle", {profils({p})}, {y}, {}, true, 30101, 1, tour / 2},
    };
    for (const Cas& c : cas) {
        script() = {};
        script_obj() = {};
        script().actif = true;
        for (const Reponse& x : c.profils) script().reponses.push_back(x);
        for (const Direction& x : c.axes) script_obj().directions.push_back(x);
        for (const Entree& x : c.angles) script_obj().entrees.push_back(x);
        bstate[BS_REVOLUTION_LUE] = c.panneau;
        rstate[RS_ANGLE_REVOLUTION] = 180;
        const std::string avant = piece();
        const int dernier = dernier_elt();
        EXPECT_EQ(acis_objet_revolution(30101, 0), c.retour) << c.quoi;
        EXPECT_EQ(script().appels_profil, c.appels_profil) << c.quoi;
        EXPECT_EQ(script().profils_alloues, 0) << c.quoi;
        EXPECT_TRUE(script().reponses.empty() && script_obj().directions.empty() && script_obj().entrees.empty())
            << c.quoi;
        if (c.volume == 0) {
            EXPECT_EQ(piece(), avant) << c.quoi;
            continue;
        }
        const int e = dernier_elt();
        ASSERT_EQ(e, dernier + 1) << c.quoi;
        ASSERT_NE(corps(e), nullptr) << c.quoi;
        EXPECT_NEAR(aitest::volume(corps(e)), c.volume, 1e-6 * c.volume) << c.quoi;
    }
    // An open profile off the axis turns into a sheet, not refused; one that cannot be a wire
    // (a point) shows its error and leaves nothing.
    double pt[3] = {1, 2, 3};
    int point = MAXELT_gen;
    ASSERT_EQ(ecrit_pointgeom(1, 1000, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, pt, pt, &point), 0);
    ASSERT_EQ(exec_pointgeom(202, point), 0);
    script() = {};
    script_obj() = {};
    script().actif = true;
    bstate[BS_REVOLUTION_LUE] = 0;
    const std::string avant = piece();
    const kit_counts k = kit_live_counts();
    script().reponses = {profils({AGC_REF_PROFIL{point, 0, point, 0}})};
    script_obj().directions = {y};
    script_obj().entrees = {tapees({90})};
    EXPECT_EQ(acis_objet_revolution(30101, 0), 30101);
    ASSERT_EQ(script().erreurs.size(), 1u);
    EXPECT_EQ(piece(), avant);
    EXPECT_TRUE(kit_live_counts() == k);
    // A re-edit: the panel's values loaded, flag 133 set, the angle not asked.
    script().reponses = {profils({p})};
    script_obj().directions = {y};
    script_obj().entrees = {tapees({90})};
    EXPECT_EQ(acis_objet_revolution(30101, 0), 30101);
    const int e = dernier_elt();
    script().reponses = {profils({p})};
    script_obj().directions = {y};
    script_obj().entrees = {tapees({45})};
    rstate[RS_ANGLE_REVOLUTION] = 0;
    EXPECT_EQ(acis_objet_revolution_modif(30151, e), 30151);
    EXPECT_EQ(bstate[BS_REVOLUTION_LUE], 1);
    EXPECT_NEAR(aitest::volume(corps(e)), tour / 4, 1e-6 * tour);
    EXPECT_TRUE(script_obj().entrees.size() == 1u);
    script_obj().entrees.clear();
    // A re-edit onto a point: its error shown, the element as it was.
    const std::string avant2 = piece();
    script().erreurs.clear();
    script().reponses = {profils({AGC_REF_PROFIL{point, 0, point, 0}})};
    script_obj().directions = {y};
    EXPECT_EQ(acis_objet_revolution_modif(30151, e), 30151);
    EXPECT_EQ(script().erreurs.size(), 1u);
    EXPECT_EQ(piece(), avant2);
    EXPECT_NE(l_exis(e), 0);
    // The open segment: a sheet of revolution without volume.
    script().reponses = {profils({po})};
    script_obj().directions = {y};
    script_obj().entrees = {tapees({0})};
    bstate[BS_REVOLUTION_LUE] = 0;
    EXPECT_EQ(acis_objet_revolution(30101, 0), 30101);
    const int s = dernier_elt();
    ASSERT_NE(corps(s), nullptr);
    EXPECT_EQ(aitest::compte(corps(s), TopAbs_SOLID), 0);
    script().actif = false;
}

}  // namespace
