// The elevation on a real piece: re-executions against closed forms, the piece saved, read back
// and re-executed, the monitor driven by scripted answers, and its failure paths.
#include "ai_ele.h"
#include "ai_prof_test.h"
#include "ai_script.h"

#include "agc_bdd.h"
#include "ai_cmd.h"
#include "ba_sta.h"
#include "bd_eta.h"
#include "ba_dem.h"
#include "ba_pce.h"
#include "ge_poi.h"
#include "po_con.h"
#include "ba_svc.h"
#include "ba_dmo.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopAbs_ShapeEnum.hxx>

#include <array>
#include <cstdio>
#include <fstream>
#include <numeric>

namespace {

using aitest::P;

class Elevation : public aitest::CommandesProfil {
  protected:
    void SetUp() override
    {
        CommandesProfil::SetUp();
        bstate[BS_VECTEUR_ELEVATION_PANEL] = 0;
        rstate[RS_EPAISSEUR_OBJET] = 0;
    }
    // The profile of a chain of elements, first to last, as the profile input gives it.
    static TRIPLET profil(int premier, int dernier)
    {
        TRIPLET t;
        init_triplet(&t);
        t.p0 = premier, t.p1 = dernier;
        return t;
    }
    // An elevation written by values and re-executed; its element, *err the re-execution's.
    static int eleve(std::vector<TRIPLET> p, P v, double epaisseur, int* err)
    {
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        int e = MAXELT_gen;
        EXPECT_EQ(ecrit_acis_objet_elevation(1, 30100, int(p.size()), p.data(), 0, -1, 0, -1, 0, v.data(), epaisseur,
                                             0, 0, 0, 0, etat, 153, 0, 0, &e),
                  0);
        *err = exec_acis_objet_elevation(30200, e);
        return e;
    }
    // The piece saved and read back, its old body kept for the caller to compare: the read
    // elevation's element, -1 when none.
    int relue(BODY* ancien)
    {
        if (ecrit_bdd_elt(dir_.c_str(), "E.ZOR", "E.SAT", "") != 1) return -1;
        suppression_bdd();
        garde(ancien);
        char lu[256] = "";
        if (lire_bdd_elt(dir_.c_str(), "E.ZOR", "E.SAT", lu) != 1) return -1;
        int lue = -1;
        for (int n = 0; !fin_elt(n); ++n)
            if (valid_elt(n) && l_type(n) == 153) lue = n;
        return lue;
    }
    static int lumps(BODY* b)
    {
        int n = 0;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_SOLID); x.More(); x.Next()) ++n;
        return n;
    }
};

// Closed forms: boxes either way round, holes, two lumps, thin walls, a wall of an open
// profile, and the refusals: a full solid of an arc of another plane is not plane.
TEST_F(Elevation, SolidsAgainstClosedForms)
{
    struct Cas {
        const char* quoi;
        std::vector<TRIPLET> profils;
        P v;
        double epaisseur;
        int err;
        double volume;
        int lumps;
    };
    // A rectangle drawn as one element, and the same outline as four segments the other way.
    const int r = rectangle({0, 0, 0}, {10, 20, 0});
    const int s1 = segment({0, 0, 0}, {0, 20, 0}), s2 = segment({0, 20, 0}, {10, 20, 0});
    const int s3 = segment({10, 20, 0}, {10, 0, 0}), s4 = segment({10, 0, 0}, {0, 0, 0});
    chaine({s1, s2, s3, s4});
    const int c = rectangle({100, 0, 0}, {140, 40, 0});
    const int t1 = rectangle({105, 5, 0}, {115, 15, 0}), t2 = rectangle({120, 20, 0}, {135, 30, 0});
    const int d1 = rectangle({200, 0, 0}, {205, 5, 0}), d2 = rectangle({210, 0, 0}, {214, 5, 0});
    const int q = rectangle({300, 0, 0}, {320, 20, 0});
    const int o = segment({400, 0, 0}, {430, 0, 0});
    // A quarter arc of radius 5 on a plane tilted about x, closed by its chord on plane 0: the
    // full solid would be swept from a wire that is not plane.
    const double ct = std::cos(0.7), st = std::sin(0.7);
    const int incline = plan({500, 0, 0}, {1, 0, 0}, {0, ct, st}, {0, -st, ct});
    const int qa = arc({5, 0, 0}, {5 * M_SQRT1_2, 5 * M_SQRT1_2, 0}, {0, 5, 0}, incline);
    const int qc = segment({500, 5 * ct, 0}, {505, 0, 0});
    e_prof(qc, qa, qa);
    e_prof(qa, qc, qc);
    const double h = 10;
    const std::vector<Cas> cas = {
        {"rectangle", {profil(r, r)}, {0, 0, 10}, 0, 0, 2000, 1},
        {"clockwise segments", {profil(s1, s4)}, {0, 0, 10}, 0, 0, 2000, 1},
        {"downwards", {profil(r, r)}, {0, 0, -10}, 0, 0, 2000, 1},
        {"square with two holes", {profil(c, c), profil(t1, t1), profil(t2, t2)}, {0, 0, h}, 0, 0,
         (1600 - 100 - 150) * h, 1},
        {"two apart", {profil(d1, d1), profil(d2, d2)}, {0, 0, h}, 0, 0, (25 + 20) * h, 2},
        {"thin square", {profil(q, q)}, {0, 0, h}, 2, 0, (400 - 16 * 16) * h, 1},
        {"wall of a segment", {profil(o, o)}, {0, 0, h}, 1.5, 0, 30 * 1.5 * h, 1},
        {"thin with two profiles", {profil(d1, d1), profil(d2, d2)}, {0, 0, h}, 1, 438, 0, 0},
        {"zero vector", {profil(r, r)}, {0, 0, 0}, 0, 388, 0, 0},
        {"full solid of a tilted arc and its chord", {profil(qc, qa)}, {0, 0, h}, 0, 437, 0, 0},
    };
    for (const Cas& k : cas) {
        int err = -1;
        const int e = eleve(k.profils, k.v, k.epaisseur, &err);
        EXPECT_EQ(err, k.err) << k.quoi;
        BODY* b = corps(e);
        if (k.err != 0) {
            EXPECT_EQ(b, nullptr) << k.quoi;
            EXPECT_EQ(l_exis(e), 0) << k.quoi;
            continue;
        }
        ASSERT_NE(b, nullptr) << k.quoi;
        EXPECT_NE(l_exis(e), 0);
        EXPECT_EQ(l_type(e), 153);
        EXPECT_NEAR(aitest::volume(b), k.volume, 1e-6 * k.volume) << k.quoi;
        EXPECT_EQ(lumps(b), k.lumps) << k.quoi;
        // Numbered from 1, edges then faces; the box as the element's points.
        const std::vector<int> nums = aitest::numeros(b);
        std::vector<int> attendus(nums.size());
        std::iota(attendus.begin(), attendus.end(), 1);
        EXPECT_EQ(nums, attendus) << k.quoi;
        double boite[6];
        int32_t nb = 2;
        ASSERT_NE(l_tabfca(3, &nb, boite, e), 0);
        EXPECT_NEAR(boite[5] - boite[2], std::fabs(k.v[2]), 1e-6) << k.quoi;
    }
}

// With two picked points the vector is read again at each re-execution: the solid follows.
TEST_F(Elevation, TheHeightFollowsItsPoints)
{
    double a[3] = {0, 0, 0}, b[3] = {0, 0, 5};
    int pa = MAXELT_gen, pb = MAXELT_gen;
    ASSERT_EQ(ecrit_pointgeom(1, 1000, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, a, a, &pa), 0);
    ASSERT_EQ(exec_pointgeom(202, pa), 0);
    ASSERT_EQ(ecrit_pointgeom(1, 1000, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, b, b, &pb), 0);
    ASSERT_EQ(exec_pointgeom(202, pb), 0);
    const int r = rectangle({0, 0, 0}, {4, 3, 0});
    TRIPLET t = profil(r, r);
    ETAT etat;
    std::memset(&etat, 0, sizeof etat);
    int e = MAXELT_gen;
    double v[3] = {0, 0, 0};
    ASSERT_EQ(ecrit_acis_objet_elevation(1, 30101, 1, &t, 0, pa, 1, pb, 1, v, 0, 0, 0, 0, 0, etat, 153, 0, 0, &e), 0);
    ASSERT_EQ(exec_acis_objet_elevation(30200, e), 0);
    EXPECT_NEAR(aitest::volume(corps(e)), 60, 1e-6);
    b[2] = 8;
    ASSERT_EQ(ecrit_pointgeom(0, 1000, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, b, b, &pb), 0);
    ASSERT_EQ(exec_pointgeom(202, pb), 0);
    ASSERT_EQ(exec_fonction(30200, e), 0);
    EXPECT_NEAR(aitest::volume(corps(e)), 96, 1e-6);
}

// A re-execution that fails leaves the element not existing with the body it had.
TEST_F(Elevation, AFailedReexecutionKeepsTheBody)
{
    const int r = rectangle({0, 0, 0}, {2, 3, 0});
    int err = -1;
    const int e = eleve({profil(r, r)}, {0, 0, 4}, 0, &err);
    ASSERT_EQ(err, 0);
    BODY* avant = corps(e);
    e_dou_his(3, 0, e);
    const kit_counts k = kit_live_counts();
    EXPECT_EQ(exec_acis_objet_elevation(30200, e), 388);
    EXPECT_EQ(corps(e), avant);
    EXPECT_EQ(l_exis(e), 0);
    EXPECT_TRUE(kit_live_counts() == k);
    // Each kit step failed in turn: the error or the whole solid; the old body stays when it fails.
    e_dou_his(3, 4, e);
    ASSERT_EQ(exec_acis_objet_elevation(30200, e), 0);
    bool fin = false;
    for (long n = 1; n < 4000 && !fin; ++n) {
        BODY* ancien = corps(e);
        const kit_counts c = kit_live_counts();
        kit_test_fail_at(n);
        const int r2 = exec_acis_objet_elevation(30200, e);
        fin = !kit_test_fault_fired();
        kit_test_fail_at(0);
        // A fault in the deletion of the replaced body itself leaves it alive: it goes here.
        if (r2 == 0 && !fin && corps(e) != ancien && kit_live_counts().bodies > c.bodies) api_delent(ancien);
        if (r2 != 0) {
            EXPECT_EQ(corps(e), ancien) << n;
            EXPECT_EQ(l_exis(e), 0) << n;
            EXPECT_TRUE(kit_live_counts() == c) << n;
        } else {
            EXPECT_NEAR(aitest::volume(corps(e)), 24, 1e-6) << n;
            EXPECT_NE(l_exis(e), 0);
        }
    }
    EXPECT_TRUE(fin);
}

// The monitor by scripted answers: profiles and a typed vector make one solid; 35 goes back to
// the profiles; 17 at the first step cancels with nothing written; the panel's vector is taken
// when flag 130 is set.
TEST_F(Elevation, TheMonitorFollowsItsAnswers)
{
    using namespace aitest;
    const int r = rectangle({0, 0, 0}, {10, 20, 0});
    const AGC_REF_PROFIL p{r, 0, r, 0};
    // One round per call: a solid made (or its error shown) gives the command's own code, so
    // that it starts again; a cancel gives 0.
    struct Cas {
        const char* quoi;
        std::vector<Reponse> reponses;
        bool panneau;
        int retour, profils, vecteurs;  // the answer, the calls of each input
        double volume;                  // 0: nothing made
    };
    const std::vector<Cas> cas = {
        {"typed", {profils({p}), tape(0, 0, 3)}, false, 30100, 1, 1, 600},
        {"back then typed", {profils({p}), code(35), profils({p}), tape(0, 0, 2)}, false, 30100, 2, 2, 400},
        {"back at the first step", {code(35), profils({p}), tape(0, 0, 1)}, false, 30100, 2, 1, 200},
        {"nothing picked", {profils({}), profils({p}), tape(0, 0, 1)}, false, 30100, 2, 1, 200},
        {"cancelled", {code(17)}, false, 0, 1, 0, 0},
        {"cancelled at the vector", {profils({p}), code(17)}, false, 0, 1, 1, 0},
        {"another code at the vector", {profils({p}), code(213)}, false, 213, 1, 1, 0},
        {"from the panel", {profils({p})}, true, 30100, 1, 0, 1000},
    };
    for (const Cas& c : cas) {
        script() = {};
        script().actif = true;
        for (const Reponse& x : c.reponses) script().reponses.push_back(x);
        bstate[BS_VECTEUR_ELEVATION_PANEL] = c.panneau;
        rstate[RS_NORMALE_X] = 0, rstate[RS_NORMALE_Y] = 0, rstate[RS_NORMALE_Z] = 5;
        const int avant = dernier_elt();
        EXPECT_EQ(acis_objet_elevation(30100, 0), c.retour) << c.quoi;
        EXPECT_EQ(script().appels_profil, c.profils) << c.quoi;
        EXPECT_EQ(script().appels_vecteur, c.vecteurs) << c.quoi;
        EXPECT_EQ(script().profils_alloues, 0) << c.quoi;
        EXPECT_TRUE(script().reponses.empty()) << c.quoi;
        if (c.volume == 0) {
            EXPECT_EQ(dernier_elt(), avant) << c.quoi;
            continue;
        }
        const int e = dernier_elt();
        ASSERT_EQ(e, avant + 1) << c.quoi;
        EXPECT_EQ(l_type(e), 153);
        ASSERT_NE(corps(e), nullptr);
        EXPECT_NEAR(aitest::volume(corps(e)), c.volume, 1e-6) << c.quoi;
    }
    script().actif = false;
}

// A creation that fails leaves nothing of its element; a re-edit that fails keeps the element's
// body with its existence cleared.
TEST_F(Elevation, FailedCreationsAndReedits)
{
    using namespace aitest;
    const int r = rectangle({0, 0, 0}, {10, 20, 0});
    const AGC_REF_PROFIL p{r, 0, r, 0};
    // A zero vector typed: written, then refused by its re-execution (388); nothing stays.
    script() = {};
    script().actif = true;
    script().reponses = {profils({p}), tape(0, 0, 0)};
    const kit_counts k = kit_live_counts();
    const int avant = dernier_elt();
    testing::internal::CaptureStdout();
    EXPECT_EQ(acis_objet_elevation(30100, 0), 30100);
    testing::internal::GetCapturedStdout();
    for (int e = avant + 1; !fin_elt(e); ++e) EXPECT_EQ(valid_elt(e), 0) << e;
    EXPECT_TRUE(kit_live_counts() == k);
    EXPECT_EQ(script().erreurs, (std::vector<int>{388}));
    script().erreurs.clear();
    // A good one, then re-edited with an open profile, whose sweep is refused (437): the
    // element keeps its body, not existing. A re-edit takes the vector its element loaded into
    // the panel.
    script().reponses = {profils({p}), tape(0, 0, 2)};
    EXPECT_EQ(acis_objet_elevation(30100, 0), 30100);
    const int e = dernier_elt();
    BODY* b = corps(e);
    ASSERT_NE(b, nullptr);
    const int s = segment({0, 0, 0}, {5, 0, 0});
    script().reponses = {profils({{s, 0, s, 0}})};
    testing::internal::CaptureStdout();
    EXPECT_EQ(acis_objet_elevation_modif(30150, e), 30150);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(script().reponses.empty());
    EXPECT_EQ(script().erreurs, (std::vector<int>{437})) << "the user sees why";
    EXPECT_EQ(corps(e), b);
    EXPECT_EQ(l_exis(e), 0);
    EXPECT_NE(valid_elt(e), 0) << "a re-edited element is not deleted";
    // Re-edited again with the rectangle: the new body replaces the old one.
    script().reponses = {profils({p})};
    EXPECT_EQ(acis_objet_elevation_modif(30150, e), 30150);
    rstate[RS_EPAISSEUR_OBJET] = 0;
    EXPECT_NE(l_exis(e), 0);
    EXPECT_NE(corps(e), b);
    EXPECT_NEAR(aitest::volume(corps(e)), 400, 1e-6);
    script().actif = false;
}

// The undo step of a creation: code 150 from the new element; the undo removes it and, with the
// compaction, its body, leaving the piece and the kit as they were.
TEST_F(Elevation, UndoRemovesTheNewSolid)
{
    using namespace aitest;
    const int r = rectangle({0, 0, 0}, {10, 20, 0});
    const AGC_REF_PROFIL p{r, 0, r, 0};
    script() = {};
    script().actif = true;
    script().reponses = {profils({p}), tape(0, 0, 3)};
    const kit_counts k = kit_live_counts();
    const int avant = dernier_elt();
    std::vector<int> valides;
    for (int e = 0; !fin_elt(e); ++e) valides.push_back(valid_elt(e));
    ASSERT_EQ(acis_objet_elevation(30100, 0), 30100);
    script().actif = false;
    const int e = dernier_elt();
    ASSERT_EQ(e, avant + 1);
    ASSERT_NE(corps(e), nullptr);
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, e);
    testing::internal::CaptureStdout();
    traite_dmoins(36, 0);
    testing::internal::GetCapturedStdout();
    std::vector<int> apres;
    for (int n = 0; !fin_elt(n); ++n) apres.push_back(valid_elt(n));
    EXPECT_EQ(apres, valides);
    EXPECT_TRUE(kit_live_counts() == k) << "the body goes with its element";
}

// The dialog state of an elevation: the thickness and the typed vector in and out.
TEST_F(Elevation, DialogState)
{
    const int r = rectangle({0, 0, 0}, {1, 1, 0});
    int err = 0;
    const int e = eleve({profil(r, r)}, {1, 2, 3}, 0.5, &err);
    rstate[RS_NORMALE_X] = rstate[RS_NORMALE_Y] = rstate[RS_NORMALE_Z] = 0;
    EXPECT_EQ(affecte_state_acis_elevation(e), 30100);
    EXPECT_EQ(rstate[RS_EPAISSEUR_OBJET], 0.5);
    EXPECT_EQ((std::vector<double>{rstate[RS_NORMALE_X], rstate[RS_NORMALE_Y], rstate[RS_NORMALE_Z]}), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(bstate[BS_VECTEUR_ELEVATION_PANEL], 1);
    rstate[RS_EPAISSEUR_OBJET] = 0.25, rstate[RS_NORMALE_Z] = 7;
    EXPECT_EQ(reinjecte_state_acis_elevation(e), 30100);
    double d0 = 0, d3 = 0;
    l_dou_his(0, &d0, e);
    l_dou_his(3, &d3, e);
    EXPECT_EQ(d0, 0.25);
    EXPECT_EQ(d3, 7);
}

// A box with a round hole saved with its piece, read back and re-executed: the same solid again.
TEST_F(Elevation, SavedReadBackAndReexecuted)
{
    const int r = rectangle({0, 0, 0}, {20, 10, 0});
    const int c = cercle({10, 5, 0}, 3);
    int err = -1;
    const int e = eleve({profil(r, r), profil(c, c)}, {0, 0, 4}, 0, &err);
    ASSERT_EQ(err, 0);
    const double attendu = (200 - M_PI * 9) * 4;
    EXPECT_NEAR(aitest::volume(corps(e)), attendu, 1e-6);
    BODY* ancien = corps(e);
    const int lue = relue(ancien);
    ASSERT_GE(lue, 0);
    ASSERT_NE(corps(lue), nullptr);
    EXPECT_NEAR(aitest::volume(corps(lue)), attendu, 1e-6);
    BODY* lu_corps = corps(lue);
    EXPECT_EQ(exec_fonction(30200, lue), 0);
    EXPECT_NE(corps(lue), lu_corps);
    EXPECT_NEAR(aitest::volume(corps(lue)), attendu, 1e-6);
    EXPECT_EQ(aitest::numeros(corps(lue)).front(), 1);
}

// A full element table: the writer answers 6 and adds nothing.
TEST_F(Elevation, AFullTableAddsNothing)
{
    while (aj_bdd_elt() > 0) {
    }
    const int avant = dernier_elt();
    TRIPLET t = profil(4, 4);
    ETAT etat;
    std::memset(&etat, 0, sizeof etat);
    int e = 5;
    double v[3] = {0, 0, 1};
    EXPECT_EQ(ecrit_acis_objet_elevation(1, 30100, 1, &t, 0, -1, 0, -1, 0, v, 0, 0, 0, 0, 0, etat, 153, 0, 0, &e), 6);
    EXPECT_EQ(e, MAXELT_gen);
    EXPECT_EQ(dernier_elt(), avant);
}

}  // namespace

namespace {

// The cubic Bezier of poles q (x, y pairs) at t, by de Casteljau.
std::array<double, 2> bezier_ele(const std::array<double, 8>& q, double t)
{
    double x[4] = {q[0], q[2], q[4], q[6]}, y[4] = {q[1], q[3], q[5], q[7]};
    for (int r = 1; r < 4; r++)
        for (int i = 0; i < 4 - r; i++)
            x[i] = (1 - t) * x[i] + t * x[i + 1], y[i] = (1 - t) * y[i] + t * y[i + 1];
    return {x[0], y[0]};
}

// Area enclosed by the segment from the curve's end back to its start and the curve, by
// Green's theorem: half the integral of x dy - y dx, by Simpson's rule on the curve.
double aire_green(const std::array<double, 8>& q)
{
    const int n = 4000;
    const double h = 1.0 / n, d = 1e-6;
    double s = 0;
    for (int i = 0; i <= n; i++) {
        const double t = i * h;
        const auto p = bezier_ele(q, t);
        const auto a = bezier_ele(q, std::max(0.0, t - d)), b = bezier_ele(q, std::min(1.0, t + d));
        const double dt = std::min(1.0, t + d) - std::max(0.0, t - d);
        const double f = (p[0] * (b[1] - a[1]) - p[1] * (b[0] - a[0])) / dt;
        s += f * (i == 0 || i == n ? 1 : i % 2 ? 4 : 2);
    }
    s *= h / 3;
    // The closing segment from the end (q[6], q[7]) to the start (q[0], q[1]).
    s += q[6] * q[1] - q[0] * q[7];
    return std::fabs(s) / 2;
}

}  // namespace

// Several profiles, one of them bounded by a B-spline: the nesting sees the curve's polygon and
// the hole is taken off its outline, whichever of the two holds the curve.
TEST_F(Elevation, ProfilesWithABSplineNest)
{
    struct Cas {
        const char* quoi;
        std::array<double, 8> q;  // the curve's poles; a segment closes it from its end to its start
        P coin0, coin1;           // the rectangle
        bool trou_courbe;         // the curve bounds the hole, else the outline
        P dedans, trou;           // a point of the material, a point of the hole
    } cas[] = {
        {"rectangle with a B-spline hole", {40, 10, 45, 25, 15, 25, 20, 10}, {0, 0, 0}, {60, 40, 0}, true,
         {5, 5, 5}, {30, 15, 5}},
        {"B-spline outline with a rectangular hole", {160, 0, 170, 50, 90, 50, 100, 0}, {115, 5, 0}, {135, 15, 0},
         false, {110, 3, 5}, {125, 10, 5}},
    };
    const double h = 10;
    for (const Cas& k : cas) {
        const std::array<double, 8>& q = k.q;
        const int s = segment({q[6], q[7], 0}, {q[0], q[1], 0});
        const int c = courbe(102, 3, 3, {q[0], q[1], 0, q[2], q[3], 0, q[4], q[5], 0, q[6], q[7], 0},
                             {0, 0, 0, 0, 1, 1, 1, 1});
        e_prof(s, c, c);
        e_prof(c, s, s);
        const int r = rectangle(k.coin0, k.coin1);
        const double a_courbe = aire_green(q);
        const double a_rect = std::fabs((k.coin1[0] - k.coin0[0]) * (k.coin1[1] - k.coin0[1]));
        const double attendu = h * (k.trou_courbe ? a_rect - a_courbe : a_courbe - a_rect);
        int err = -1;
        const int e = k.trou_courbe ? eleve({profil(r, r), profil(s, c)}, {0, 0, h}, 0, &err)
                                    : eleve({profil(s, c), profil(r, r)}, {0, 0, h}, 0, &err);
        ASSERT_EQ(err, 0) << k.quoi;
        BODY* b = corps(e);
        ASSERT_NE(b, nullptr) << k.quoi;
        const TopoDS_Shape& forme = kit::shape_of(b);
        EXPECT_TRUE(BRepCheck_Analyzer(forme).IsValid()) << k.quoi;
        const double v = aitest::volume(b);
        EXPECT_NEAR(v, attendu, 1e-5 * attendu) << k.quoi << ": " << v << " against " << attendu;
        std::printf("%s: volume %.6f against %.6f\n", k.quoi, v, attendu);
        EXPECT_EQ(lumps(b), 1) << k.quoi;
        int faces = 0;
        for (TopExp_Explorer x(forme, TopAbs_FACE); x.More(); x.Next()) ++faces;
        EXPECT_EQ(faces, 8) << k.quoi;  // top, bottom, four sides and the curve's two
        BRepClass3d_SolidClassifier dans(forme, gp_Pnt(k.dedans[0], k.dedans[1], k.dedans[2]), 1e-7);
        EXPECT_EQ(dans.State(), TopAbs_IN) << k.quoi;
        BRepClass3d_SolidClassifier hors(forme, gp_Pnt(k.trou[0], k.trou[1], k.trou[2]), 1e-7);
        EXPECT_EQ(hors.State(), TopAbs_OUT) << k.quoi;
    }
}

namespace {

using Pt = std::array<double, 2>;

// Green's integral of a closed polygon, x dy - y dx over two: its area, counter-clockwise positive.
double aire_polygone(const std::vector<Pt>& p)
{
    double s = 0;
    for (size_t i = 0; i < p.size(); i++) {
        const Pt &a = p[i], &b = p[(i + 1) % p.size()];
        s += a[0] * b[1] - b[0] * a[1];
    }
    return s / 2;
}

Pt gauche(const Pt& p, const Pt& t, double w) { return {p[0] - w * t[1], p[1] + w * t[0]}; }
double croix(const Pt& a, const Pt& b) { return a[0] * b[1] - a[1] * b[0]; }
Pt moins(const Pt& a, const Pt& b) { return {a[0] - b[0], a[1] - b[1]}; }

// Where the line through p along d meets the one through q along e.
Pt rencontre(const Pt& p, const Pt& d, const Pt& q, const Pt& e)
{
    const double l = croix(moins(q, p), e) / croix(d, e);
    return {p[0] + l * d[0], p[1] + l * d[1]};
}

}  // namespace

// A wall of a profile holding an arc drawn on a tilted plane, elevated from plane 0: the arc is
// an arc of an ellipse there and the wall is taken on that plane, at the height of the
// profile's start, between the ellipse and its offset to the left. The volume against the band
// between the true ellipse and its offset curve, integrated here by Green's theorem (a closed
// profile's band bounded at its corners where the offset curve meets the chord's offset line),
// within what the cut's end chords move it; the solid valid, plane at both ends, holding the
// wall's middle and not the points beside it at stations; the arc's record unchanged; the same
// wall through the command; each kit step failed in turn, or an offset that cannot be made,
// leaves the old body.
TEST_F(Elevation, AWallOfAnArcOfATiltedPlane)
{
    const double c = std::cos(0.7), s = std::sin(0.7);
    const P o{10, -20, 5};
    const int plan_incline = plan(o, {1, 0, 0}, {0, c, s}, {0, -s, c});
    const double r = 5, cx = 2, cy = 1, h = 10;
    enum Forme { ARC, SEGMENT_PUIS_ARC, FERME };
    struct Cas {
        const char* quoi;
        double a0, a1;  // the arc's angles on its plane, counter-clockwise
        bool inv;       // run clockwise
        Forme forme;
        double w, tol;  // wall thickness, curve tolerance
    } cas[] = {
        {"quarter", 0, M_PI / 2, false, ARC, 1, 0.01},
        {"quarter, fine cut", 0, M_PI / 2, false, ARC, 1, 0.0005},
        {"three quarters, reversed", -M_PI / 4, 5 * M_PI / 4, true, ARC, 0.8, 0.01},
        {"a segment of plane 0 then the arc", 0.3, 2.2, false, SEGMENT_PUIS_ARC, 1, 0.005},
        {"a segment of plane 0 then the reversed arc", 0.3, 2.2, true, SEGMENT_PUIS_ARC, 0.6, 0.005},
        {"closed by a chord of plane 0, clockwise", 0, M_PI / 2, true, FERME, 0.5, 0.005},
        {"closed by a chord of plane 0", 0.2, 2.4, false, FERME, 0.4, 0.005},
    };
    // The arc's point on the plane at t, and that point in base coordinates.
    auto sur_plan = [&](double t) { return P{cx + r * std::cos(t), cy + r * std::sin(t), 0}; };
    auto dans_la_base = [&](double t) {
        const P q = sur_plan(t);
        return P{o[0] + q[0], o[1] + c * q[1], o[2] + s * q[1]};
    };
    int premier_mur = MAXELT_gen, premier_arc = MAXELT_gen;
    for (const Cas& k : cas) {
        rstate[RS_TOLERANCE_COURBE] = k.tol;
        const double ts = k.inv ? k.a1 : k.a0, te = k.inv ? k.a0 : k.a1;
        const int a = arc(sur_plan(k.a0), sur_plan((k.a0 + k.a1) / 2), sur_plan(k.a1), plan_incline);
        if (k.inv) e_sinv(a);
        // The ellipse on plane 0 as the profile runs, with its unit tangents.
        auto ellipse = [&](double t) { const P p = dans_la_base(t); return Pt{p[0], p[1]}; };
        auto tangente = [&](double t) {
            const double sg = k.inv ? -1 : 1;
            const Pt d{-sg * r * std::sin(t), sg * r * c * std::cos(t)};
            const double l = std::hypot(d[0], d[1]);
            return Pt{d[0] / l, d[1] / l};
        };
        std::vector<Pt> pts, tgs;
        const int n = 20000;
        const Pt depart = ellipse(ts), t0 = tangente(ts);
        int premier = a, dernier = a;
        double z0 = dans_la_base(ts)[2];
        if (k.forme == SEGMENT_PUIS_ARC) {
            // Along the ellipse's tangent at the arc's start: the profile turns smoothly there.
            const Pt q{depart[0] - 4 * t0[0], depart[1] - 4 * t0[1]};
            premier = segment({q[0], q[1], 0}, {depart[0], depart[1], 0});
            chaine({premier, a});
            for (int i = 0; i < 100; i++)
                pts.push_back({q[0] + 4 * t0[0] * i / 100, q[1] + 4 * t0[1] * i / 100}), tgs.push_back(t0);
            z0 = 0;
        } else if (k.forme == FERME) {
            const Pt f = ellipse(te);
            premier = segment({f[0], f[1], 0}, {depart[0], depart[1], 0});
            e_prof(premier, a, a);
            e_prof(a, premier, premier);
            z0 = 0;
        }
        for (int i = 0; i <= n; i++) {
            const double t = ts + (te - ts) * i / n;
            pts.push_back(ellipse(t)), tgs.push_back(tangente(t));
        }
        // The band's area: the profile and its offset curve joined at the ends; a closed profile's
        // offset curve and the chord's offset line meet at its corners, beyond both (clockwise,
        // outside) or short of both (counter-clockwise, inside).
        double attendu = 0;
        std::vector<double> coins;  // the profile's turn at the arc's ends
        if (k.forme == FERME) {
            const Pt corde = moins(depart, pts.back());
            const Pt dc{corde[0] / std::hypot(corde[0], corde[1]), corde[1] / std::hypot(corde[0], corde[1])};
            const Pt q0 = gauche(pts.back(), dc, k.w);
            auto tour = [](const Pt& x, const Pt& y) {
                return std::fabs(std::atan2(croix(x, y), x[0] * y[0] + x[1] * y[1]));
            };
            coins = {tour(dc, tgs.front()), tour(tgs.back(), dc)};
            std::vector<Pt> bord;
            if (k.inv) {
                bord.push_back(rencontre(q0, dc, gauche(pts.front(), tgs.front(), k.w), tgs.front()));
                for (size_t i = 0; i < pts.size(); i++) bord.push_back(gauche(pts[i], tgs[i], k.w));
                bord.push_back(rencontre(q0, dc, gauche(pts.back(), tgs.back(), k.w), tgs.back()));
            } else {
                Pt prec{};
                double fp = 0;
                for (size_t i = 0; i < pts.size(); i++) {
                    const Pt x = gauche(pts[i], tgs[i], k.w);
                    const double f = croix(dc, moins(x, q0));
                    if (i > 0 && (f >= 0) != (fp >= 0)) {
                        const double u = fp / (fp - f);
                        bord.push_back({prec[0] + u * (x[0] - prec[0]), prec[1] + u * (x[1] - prec[1])});
                    }
                    if (f >= 0) bord.push_back(x);
                    prec = x, fp = f;
                }
            }
            attendu = h * std::fabs(std::fabs(aire_polygone(bord)) - std::fabs(aire_polygone(pts)));
        } else {
            std::vector<Pt> bande = pts;
            for (size_t i = pts.size(); i-- > 0;) bande.push_back(gauche(pts[i], tgs[i], k.w));
            attendu = h * std::fabs(aire_polygone(bande));
            coins = {k.forme == SEGMENT_PUIS_ARC ? -1.0 : 0.0, 0.0};
        }
        // The cut's end chords turn from the ellipse's tangents by their half angles: a corner's
        // offset moves by the thickness times that turn, the more for a sharp corner.
        auto rayon = [&](double t) {
            return r * std::pow(std::sin(t) * std::sin(t) + c * c * std::cos(t) * std::cos(t), 1.5) / c;
        };
        double marge = 0;
        const double bouts[2] = {ts, te};
        for (int i = 0; i < 2; i++) {
            if (coins[size_t(i)] < 0) continue;  // a smooth turn into the arc
            const double d = std::acos(1 - k.tol / rayon(bouts[i])), tn = std::tan(coins[size_t(i)] / 2);
            marge += h * k.w * k.w * d * (1 + tn * tn);
        }
        int32_t nb = 3;
        double record[9] = {0};
        ASSERT_NE(l_tabfca(3, &nb, record, a), 0);
        const std::vector<double> avant(record, record + 9);
        int err = -1;
        const int e = eleve({profil(premier, dernier)}, {0, 0, h}, k.w, &err);
        ASSERT_EQ(err, 0) << k.quoi;
        BODY* b = corps(e);
        ASSERT_NE(b, nullptr) << k.quoi;
        const TopoDS_Shape& forme = kit::shape_of(b);
        EXPECT_TRUE(BRepCheck_Analyzer(forme).IsValid()) << k.quoi;
        EXPECT_EQ(lumps(b), 1) << k.quoi;
        const double v = aitest::volume(b);
        EXPECT_NEAR(v, attendu, marge) << k.quoi;
        double longueur = 0;
        for (size_t i = 0; i + 1 < pts.size(); i++)
            longueur += std::hypot(pts[i + 1][0] - pts[i][0], pts[i + 1][1] - pts[i][1]);
        if (k.forme == FERME)
            longueur += std::hypot(pts.back()[0] - depart[0], pts.back()[1] - depart[1]);
        std::printf("%s: volume %.6f against %.6f (%.2e, allowed %.2e; first order %.6f)\n", k.quoi, v, attendu,
                    (v - attendu) / attendu, marge / attendu, k.w * h * longueur);
        // At stations along the ellipse, half way up: the wall's middle inside, the points a
        // half thickness to the right and past the offset outside.
        for (int j = 1; j < 8; j++) {
            const size_t i = pts.size() - 1 - size_t(n) + size_t(n) * size_t(j) / 8;
            const Pt dedans = gauche(pts[i], tgs[i], k.w / 2), droite = gauche(pts[i], tgs[i], -k.w / 2),
                     loin = gauche(pts[i], tgs[i], 1.5 * k.w);
            const double z = z0 + h / 2;
            BRepClass3d_SolidClassifier x(forme, gp_Pnt(dedans[0], dedans[1], z), 1e-7);
            EXPECT_EQ(x.State(), TopAbs_IN) << k.quoi << " station " << j;
            BRepClass3d_SolidClassifier y(forme, gp_Pnt(droite[0], droite[1], z), 1e-7);
            EXPECT_EQ(y.State(), TopAbs_OUT) << k.quoi << " station " << j;
            // Near a closed profile's corner that point is in the chord's wall.
            const Pt corde = moins(depart, pts.back());
            if (k.forme == FERME && std::fabs(croix(corde, moins(loin, depart))) < k.w * std::hypot(corde[0], corde[1]))
                continue;
            BRepClass3d_SolidClassifier f(forme, gp_Pnt(loin[0], loin[1], z), 1e-7);
            EXPECT_EQ(f.State(), TopAbs_OUT) << k.quoi << " station " << j;
        }
        // Plane ends at the start's height and h above it.
        double bas = 1e30, haut = -1e30;
        for (TopExp_Explorer x(forme, TopAbs_VERTEX); x.More(); x.Next()) {
            const double z = BRep_Tool::Pnt(TopoDS::Vertex(x.Current())).Z();
            EXPECT_TRUE(std::fabs(z - z0) < 1e-7 || std::fabs(z - z0 - h) < 1e-7) << k.quoi << ": " << z;
            bas = std::min(bas, z), haut = std::max(haut, z);
        }
        EXPECT_NEAR(bas, z0, 1e-7) << k.quoi;
        EXPECT_NEAR(haut, z0 + h, 1e-7) << k.quoi;
        nb = 3;
        ASSERT_NE(l_tabfca(3, &nb, record, a), 0);
        EXPECT_EQ(std::vector<double>(record, record + 9), avant) << k.quoi;
        EXPECT_EQ(l_plan(a), plan_incline);
        if (k.forme == SEGMENT_PUIS_ARC) {
            // Picked in the command, the profile is ordered on its first element's plane, 0: the
            // same wall.
            aitest::script() = {};
            aitest::script().actif = true;
            aitest::script().reponses = {aitest::profils({{premier, 0, dernier, 0}}), aitest::tape(0, 0, h)};
            rstate[RS_EPAISSEUR_OBJET] = k.w;
            EXPECT_EQ(acis_objet_elevation(30100, 0), 30100) << k.quoi;
            aitest::script().actif = false;
            rstate[RS_EPAISSEUR_OBJET] = 0;
            const int m = dernier_elt();
            ASSERT_NE(m, e) << k.quoi;
            int plan_ordre = -1;
            l_ent_his(3, &plan_ordre, m);
            EXPECT_EQ(plan_ordre, 0) << k.quoi;
            ASSERT_NE(corps(m), nullptr) << k.quoi;
            EXPECT_NEAR(aitest::volume(corps(m)), v, 1e-9 * v) << k.quoi;
        }
        if (premier_mur == MAXELT_gen) premier_mur = e, premier_arc = a;
    }
    // The first wall re-executed with each kit step failed in turn: the error and the old body,
    // or the same solid.
    ASSERT_NE(premier_mur, MAXELT_gen);
    rstate[RS_TOLERANCE_COURBE] = cas[0].tol;
    const double v0 = aitest::volume(corps(premier_mur));
    bool fin = false;
    for (long n = 1; n < 4000 && !fin; ++n) {
        BODY* ancien = corps(premier_mur);
        const kit_counts compte = kit_live_counts();
        kit_test_fail_at(n);
        const int r2 = exec_acis_objet_elevation(30200, premier_mur);
        fin = !kit_test_fault_fired();
        kit_test_fail_at(0);
        // A fault in the deletion of the replaced body itself leaves it alive: it goes here.
        if (r2 == 0 && !fin && corps(premier_mur) != ancien && kit_live_counts().bodies > compte.bodies)
            api_delent(ancien);
        if (r2 != 0) {
            EXPECT_EQ(corps(premier_mur), ancien) << n;
            EXPECT_EQ(l_exis(premier_mur), 0) << n;
            EXPECT_TRUE(kit_live_counts() == compte) << n;
        } else {
            EXPECT_NEAR(aitest::volume(corps(premier_mur)), v0, 1e-9 * v0) << n;
            EXPECT_NE(l_exis(premier_mur), 0) << n;
        }
    }
    EXPECT_TRUE(fin);
    // Wider than the ellipse allows inside: the offset fails with its error (19) and the wall
    // keeps its body, not existing; the arc's record is as it was.
    int32_t nb = 3;
    double record[9] = {0};
    ASSERT_NE(l_tabfca(3, &nb, record, premier_arc), 0);
    const std::vector<double> arc_avant(record, record + 9);
    BODY* ancien = corps(premier_mur);
    const kit_counts compte = kit_live_counts();
    e_dou_his(0, 6, premier_mur);
    EXPECT_EQ(exec_acis_objet_elevation(30200, premier_mur), 19);
    EXPECT_EQ(corps(premier_mur), ancien);
    EXPECT_EQ(l_exis(premier_mur), 0);
    EXPECT_TRUE(kit_live_counts() == compte);
    nb = 3;
    ASSERT_NE(l_tabfca(3, &nb, record, premier_arc), 0);
    EXPECT_EQ(std::vector<double>(record, record + 9), arc_avant);
}

// A wall of a segment of plane 0 and an arc of a tilted plane saved with its piece, read back and
// re-executed: the plane and the profile come back, and with them the same wall on plane 0.
TEST_F(Elevation, AWallOfATiltedArcSavedAndReadBack)
{
    const double c = std::cos(0.7), s = std::sin(0.7);
    const int incline = plan({10, -20, 5}, {1, 0, 0}, {0, c, s}, {0, -s, c});
    // The quarter arc of radius 5 about the plane's origin starts at (15, -20, 5), running up
    // plane 0's y axis there: the segment comes in along it.
    const int a = arc({5, 0, 0}, {5 * M_SQRT1_2, 5 * M_SQRT1_2, 0}, {0, 5, 0}, incline);
    const int d = segment({15, -24, 0}, {15, -20, 0});
    chaine({d, a});
    const double w = 0.5, h = 6;
    int err = -1;
    const int e = eleve({profil(d, a)}, {0, 0, h}, w, &err);
    ASSERT_EQ(err, 0);
    BODY* ancien = corps(e);
    const double v = aitest::volume(ancien);
    // The band left of a smooth curve: the thickness by its length, a segment of 4 and a quarter
    // of the ellipse of half axes 5 and 5 cos 0.7, less half its square by the quarter turn; the
    // end chord of the cut, within 0.01 of the ellipse whose radius of curvature is 5 / cos 0.7
    // there, turns the end by at most acos(1 - 0.01 cos 0.7 / 5).
    const double attendu = h * (w * (4 + 6.9613152282) - w * w * M_PI / 4);
    const double marge = h * w * w * std::acos(1 - 0.01 * c / 5);
    std::printf("volume %.6f against %.6f, first order %.6f\n", v, attendu, h * w * (4 + 6.9613152282));
    EXPECT_NEAR(v, attendu, marge);
    const int lue = relue(ancien);
    ASSERT_GE(lue, 0);
    ASSERT_NE(corps(lue), nullptr);
    EXPECT_NEAR(aitest::volume(corps(lue)), v, 1e-9 * v);
    BODY* lu_corps = corps(lue);
    ASSERT_EQ(exec_fonction(30200, lue), 0);
    EXPECT_NE(corps(lue), lu_corps);
    EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(corps(lue))).IsValid());
    EXPECT_NEAR(aitest::volume(corps(lue)), v, 1e-9 * v);
    double boite[6];
    int32_t nb = 2;
    ASSERT_NE(l_tabfca(3, &nb, boite, lue), 0);
    EXPECT_NEAR(boite[2], 0, 1e-7);
    EXPECT_NEAR(boite[5], h, 1e-7);
}
