// The extrusion on a real piece: drafted bodies against closed forms and against the volume that
// the draft computation's own mid-height contour gives (Simpson's rule is exact for them), the
// uniform draft against the tapered prism, the solid following its profile, the monitor driven
// by scripted answers, and its failures compared with the whole piece before.
#include "ai_dep.h"
#include "ai_dessin_test.h"
#include "ai_ext.h"
#include "ai_prof_test.h"
#include "ai_script.h"
#include "ai_script_obj.h"

#include "agc_bdd.h"
#include "ai_cmd.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_svc.h"
#include "ba_sta.h"
#include "ba_tam.h"
#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "po_con.h"
#include "po_dep.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <cstring>
#include <tuple>

namespace {

using aitest::P;
constexpr double pi = M_PI;

double rad(double deg) { return deg * pi / 180; }

// Draft orders of one element: a constant angle (tydep 1), or tydep 2 at a smooth joint; rac the
// connection flag at both ends.
void ordre(int e, double deg, int tydep = 1, int rac = 1)
{
    EDM d;
    std::memset(&d, 0, sizeof d);
    d.tydep = tydep, d.rac1 = d.rac2 = rac, d.sgn1 = d.sgn2 = 1;
    d.depdeb = d.depfin = deg;
    if (!tes_edm_elt(e)) {
        ASSERT_TRUE(cre_edm_elt(e));
    }
    ASSERT_TRUE(e_struct_edm_elt(&d, e));
}

// The signed area of a buffer contour: lines and arcs as they travel, an arc of two radii with
// its radius going from one to the other along the angle.
double aire_tam(int premier, int dernier)
{
    double a = 0;
    for (int n = premier; n <= dernier; ++n) {
        int type = 0, sens = 0;
        double v[9];
        EXPECT_EQ(lit_caractam(n, &type, &sens, v), 0);
        const bool inv = type == 3 && !sens;
        const double* s = inv ? v + 3 : v;
        const double* e = inv ? v : v + 3;
        if (type != 3) {
            a += (s[0] * e[1] - e[0] * s[1]) / 2;
            continue;
        }
        // About the centre c: c x (e - s) / 2 and the integral of r^2 / 2 over the angle.
        const double* c = v + 6;
        a += (c[0] * (e[1] - s[1]) - c[1] * (e[0] - s[0])) / 2;
        const double r0 = std::hypot(v[0] - c[0], v[1] - c[1]), r1 = std::hypot(v[3] - c[0], v[4] - c[1]);
        double t0 = std::atan2(v[1] - c[1], v[0] - c[0]), t1 = std::atan2(v[4] - c[1], v[3] - c[0]);
        while (t1 <= t0 + 1e-12) t1 += 2 * pi;
        const double secteur = (t1 - t0) / 6 * (r0 * r0 + r0 * r1 + r1 * r1);
        a += inv ? -secteur : secteur;
    }
    return a;
}

// The volume of the profile's drafted extrusion by Simpson's rule on the areas of the bottom,
// the middle and the top contours that the draft computation gives.
double volume_simpson(int premier_elt, double h)
{
    EXPECT_EQ(allocation_tampon(""), 0);
    ajoute_tam();
    const int it1 = dernier_tam() + 1;
    int ouvert = 0, suivant = it1;
    EXPECT_EQ(projete_profil_ds_tam(0, 8000, rstate[RS_TOLERANCE_COURBE], 0, 1, premier_elt, MAXELT_gen, 0, 0, 1, 1, &ouvert,
                                    &suivant),
              0);
    const int it2 = suivant - 1;
    double aires[3];
    aires[0] = aire_tam(it1, it2);
    for (int k = 1; k <= 2; ++k) {
        const int debut = dernier_tam() + 1;
        int next = debut, err = 0;
        calc_elt_tam(1.0, it1, it2, 0, 1, 1, infiniC, h * k / 2, &next, &err);
        EXPECT_EQ(err, 0);
        aires[k] = aire_tam(debut, next - 1);
    }
    desallocation_tampon("");
    return std::fabs(h / 6 * (aires[0] + 4 * aires[1] + aires[2]));
}

// Faces of a body by the kind of their surface.
struct Faces {
    int plans = 0, cylindres = 0, cones = 0, autres = 0;
    double aire_cones = 0;
};
Faces faces(BODY* b)
{
    Faces f;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
        BRepAdaptor_Surface s(TopoDS::Face(x.Current()));
        switch (s.GetType()) {
        case GeomAbs_Plane: ++f.plans; break;
        case GeomAbs_Cylinder: ++f.cylindres; break;
        case GeomAbs_Cone:
            ++f.cones;
            f.aire_cones += aitest::aire(x.Current());
            break;
        default: ++f.autres;
        }
    }
    return f;
}

class Extrusion : public aitest::CommandesProfil {
  protected:
    void SetUp() override
    {
        CommandesProfil::SetUp();
        bstate[BS_EXTRUSION_LUE] = 0;
        bstate[BS_RACCORD_EXTRUSION] = 0;
        rstate[RS_ELEVATION_EXTRUSION] = rstate[RS_ANGLE_DEPOUILLE] = 0;
    }
    // An extrusion of the profile from premier to dernier written and re-executed; its element,
    // *err the re-execution's.
    static int extrude(int premier, int dernier, double h, double deg, int racc, int* err)
    {
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        int e = MAXELT_gen;
        EXPECT_EQ(ecrit_acis_objet_extrusion(1, 30106, premier, 0, dernier, 0, h, deg, racc, 0, 0, 0, 0, etat, 157,
                                             0, 0, &e),
                  0);
        *err = exec_acis_objet_extrusion(30206, e);
        return e;
    }
    // A closed polygon of segments chained into one profile; its elements.
    static std::vector<int> polygone(const std::vector<P>& p)
    {
        std::vector<int> e;
        for (std::size_t i = 0; i < p.size(); ++i) e.push_back(segment(p[i], p[(i + 1) % p.size()]));
        chaine(e);
        return e;
    }
    // A solid that is valid and closed: one solid, faces, the kernel's check.
    static void valide(BODY* b, const char* quoi)
    {
        ASSERT_NE(b, nullptr) << quoi;
        EXPECT_EQ(aitest::compte(b, TopAbs_SOLID), 1) << quoi;
        EXPECT_EQ(aitest::compte(b, TopAbs_SHELL), 1) << quoi;
        EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(b)).IsValid()) << quoi;
        EXPECT_GT(aitest::volume(b), 0) << quoi;
    }
};

// The drafted body of the profile's own draft orders (zero angle) against closed forms.
TEST_F(Extrusion, DraftOrdersGiveTheirClosedForms)
{
    struct Cas {
        const char* quoi;
        int premier, dernier;
        double h, volume;
        int faces, cylindres, cones;
        double aire_cones;  // < 0: not checked
    };
    const double a = 40, h = 12, al = 8, k = std::tan(rad(al));
    const int r = rectangle({0, 0, 0}, {100, 50, 0});
    const double rr = 7, L = 30;
    const int o = rectangle({200, 0, 0}, {200 + L, 0, 0}, 19, rr);
    // A square with one side drafted, the others at zero.
    const std::vector<int> un = polygone({{0, 100, 0}, {a, 100, 0}, {a, 100 + a, 0}, {0, 100 + a, 0}});
    ordre(un[0], al);
    for (int i = 1; i < 4; ++i) ordre(un[i], 0);
    // Every side widening (a negative angle on this counter-clockwise square), the corners joined
    // by connection arcs about the bottom corners; the closing corner, where the first element
    // starts, is extended instead (the draft computation joins it without a connection).
    const std::vector<int> rond = polygone({{100, 100, 0}, {100 + a, 100, 0}, {100 + a, 100 + a, 0}, {100, 100 + a, 0}});
    for (int e : rond) ordre(e, -al);
    // A circle narrowing: a cone.
    const double R = 10;
    const int c = cercle({300, 100, 0}, R);
    ordre(c, al);
    const double rt = R - h * k;
    const std::vector<Cas> cas = {
        {"box up", r, r, 30, 100 * 50 * 30, 6, 0, 0, -1},
        {"box down", r, r, -30, 100 * 50 * 30, 6, 0, 0, -1},
        {"slot", o, o, 20, (2 * rr * L + pi * rr * rr) * 20, 6, 2, 0, -1},
        {"one side drafted", un[0], un[3], h, a * a * h - a * h * h * k / 2, 6, 0, 0, -1},
        {"rounded corners", rond[0], rond[3], h,
         a * a * h + 2 * a * k * h * h + (3 * pi / 4 + 1) * k * k * h * h * h / 3, 9, 0, 3, -1},
        {"cone", c, c, h, pi * h / 3 * (R * R + R * rt + rt * rt), -1, 0, -1,
         pi * (R + rt) * std::hypot(h, R - rt)},
    };
    for (const Cas& x : cas) {
        int err = -1;
        const int e = extrude(x.premier, x.dernier, x.h, 0, 0, &err);
        ASSERT_EQ(err, 0) << x.quoi;
        BODY* b = corps(e);
        valide(b, x.quoi);
        EXPECT_NEAR(aitest::volume(b), x.volume, 1e-6 * x.volume) << x.quoi;
        const Faces f = faces(b);
        if (x.faces >= 0) {
            EXPECT_EQ(aitest::compte(b, TopAbs_FACE), x.faces) << x.quoi;
        }
        EXPECT_EQ(f.cylindres, x.cylindres) << x.quoi;
        if (x.cones >= 0) {
            EXPECT_EQ(f.cones, x.cones) << x.quoi;
        }
        if (x.aire_cones >= 0) {
            EXPECT_NEAR(f.aire_cones, x.aire_cones, 1e-6 * x.aire_cones) << x.quoi;
        }
        const std::array<double, 6> bo = aitest::boite(e);
        EXPECT_NEAR(bo[5] - bo[2], std::fabs(x.h), 1e-6) << x.quoi;
        EXPECT_NEAR(x.h > 0 ? bo[2] : bo[5], 0, 1e-6) << x.quoi << ": on its side of the profile";
    }
}

// Connection lines at a step of the draft along a straight side, connection arcs at the
// corners, an arc drafted at two angles: against the volume of the draft computation's own
// contours.
TEST_F(Extrusion, ConnectionElementsAgainstTheDraftComputation)
{
    struct Cas {
        const char* quoi;
        std::vector<int> e;
        int cones_min, autres;
    };
    // The bottom side in two pieces, the second stepping from 5 to 10 degrees (a connection line
    // at the step), the corners rounded.
    const std::vector<int> pas =
        polygone({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}});
    ordre(pas[0], -5);
    ordre(pas[1], -10, 2);
    for (int i = 2; i < 5; ++i) ordre(pas[i], -10);
    // A half disc whose arc goes from 3 to 9 degrees: its top arc has two radii.
    const int s = segment({200, 0, 0}, {240, 0, 0});
    const int ar = arc({240, 0, 0}, {220, 20, 0}, {200, 0, 0});
    chaine({s, ar});
    ordre(s, 3, 1, 0);
    EDM d;
    std::memset(&d, 0, sizeof d);
    d.tydep = 3, d.sgn1 = d.sgn2 = 1, d.depdeb = 3, d.depfin = 9;
    ASSERT_TRUE(cre_edm_elt(ar));
    ASSERT_TRUE(e_struct_edm_elt(&d, ar));
    const std::vector<Cas> cas = {{"step and corners", pas, 3, 0}, {"arc of two angles", {s, ar}, 0, 1}};
    for (const Cas& c : cas)
        for (double h : {6.0, -6.0}) {
            int err = -1;
            const int e = extrude(c.e.front(), c.e.back(), h, 0, 0, &err);
            ASSERT_EQ(err, 0) << c.quoi << " " << h;
            BODY* b = corps(e);
            valide(b, c.quoi);
            const double v = volume_simpson(c.e.front(), h);
            EXPECT_NEAR(aitest::volume(b), v, 1e-4 * v) << c.quoi << " " << h;
            if (h > 0) {
                EXPECT_GE(faces(b).cones, c.cones_min) << c.quoi;
                EXPECT_GE(faces(b).autres, c.autres) << c.quoi;
            }
        }
}

// The uniform draft of the face sweep: the tapered square, sharp or rounded, either way; an
// angle below the tolerance goes the drafted-body way (the face sweep refused does not matter).
TEST_F(Extrusion, UniformDraftGivesTheTaperedPrism)
{
    const double a = 30, h = 10;
    const int r = rectangle({0, 0, 0}, {a, a, 0});
    struct Cas {
        double h, deg;
        int racc;
    };
    const std::vector<Cas> cas = {{h, 5, 0}, {h, 5, 1}, {h, -5, 0}, {h, -5, 1}, {-h, 12, 0}, {-h, 12, 1}, {h, 20, 1}};
    for (const Cas& c : cas) {
        int err = -1;
        const int e = extrude(r, r, c.h, c.deg, c.racc, &err);
        ASSERT_EQ(err, 0) << c.deg << " " << c.racc;
        BODY* b = corps(e);
        valide(b, "uniform");
        const double k = std::tan(rad(c.deg)), hh = std::fabs(c.h);
        const double coins = c.racc && k > 0 ? pi / 3 : 4.0 / 3;
        const double v = a * a * hh + 2 * a * k * hh * hh + coins * k * k * hh * hh * hh;
        EXPECT_NEAR(aitest::volume(b), v, 1e-6 * v) << c.deg << " " << c.racc;
        const std::array<double, 6> bo = aitest::boite(e);
        EXPECT_NEAR(c.h > 0 ? bo[2] : bo[5], 0, 1e-6) << c.h << " " << c.deg << " " << c.racc;
        EXPECT_NEAR(bo[5] - bo[2], hh, 1e-6);
        // Widening: the far end is larger than the profile.
        EXPECT_NEAR(bo[3] - bo[0], a + 2 * std::max(0.0, k) * hh, 1e-6) << c.deg;
    }
    kit_test_fail_call("api_sw_face_norm", 1);
    int err = -1;
    const int e = extrude(r, r, h, 1e-7, 0, &err);
    EXPECT_EQ(err, 0);
    EXPECT_FALSE(kit_test_fault_fired()) << "no face sweep";
    kit_test_fail_call("", 0);
    EXPECT_NEAR(aitest::volume(corps(e)), a * a * h, 1e-6);
}

// Created, then a profile element moved: the re-execution rebuilds the solid on the profile as
// it is now, by either route.
TEST_F(Extrusion, TheSolidFollowsItsProfile)
{
    for (double deg : {0.0, 4.0}) {
        const std::vector<int> p = polygone({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}});
        int err = -1;
        const int e = extrude(p[0], p[3], 5, deg, 0, &err);
        ASSERT_EQ(err, 0);
        const double v0 = aitest::volume(corps(e));
        // The right side moved out by 10: its neighbours follow through their ends.
        P a{30, 0, 0}, b{30, 10, 0}, q0{0, 0, 0}, q1{0, 10, 0};
        int n = p[0];
        ASSERT_EQ(ecrit_segmentgeom_s(0, 1400, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, q0.data(), a.data(), &n), 0);
        n = p[1];
        ASSERT_EQ(ecrit_segmentgeom_s(0, 1400, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, a.data(), b.data(), &n), 0);
        n = p[2];
        ASSERT_EQ(ecrit_segmentgeom_s(0, 1400, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, b.data(), q1.data(), &n), 0);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(exec_segmentgeom(212, p[i]), 0);
        ASSERT_EQ(exec_fonction(30206, e), 0);
        const double k = std::tan(rad(deg));
        const double v1 = 30 * 10 * 5 + (30 + 10) * k * 25 + 4 * k * k * 125 / 3;
        EXPECT_NEAR(aitest::volume(corps(e)), v1, 1e-6 * v1) << deg;
        EXPECT_GT(aitest::volume(corps(e)), v0 + 200);
        EXPECT_NEAR(aitest::boite(e)[3], 30 + k * 5, 1e-6);
    }
}

// Failures leave the piece as it was: height 0 (438), an open profile with a draft angle (437),
// a deleted profile element (its code), a full table (6); the message is shown, a re-edit keeps
// the element's record and body.
TEST_F(Extrusion, FailuresLeaveThePieceAsItWas)
{
    using namespace aitest;
    const int r = rectangle({0, 0, 0}, {10, 20, 0});
    const int o1 = segment({50, 0, 0}, {60, 0, 0}), o2 = segment({60, 0, 0}, {60, 10, 0});
    chaine({o1, o2});
    const AGC_REF_PROFIL p{r, 0, r, 0}, ouvert{o1, 0, o2, 0};
    script().actif = true;
    struct Cas {
        const char* quoi;
        AGC_REF_PROFIL profil;
        double h, deg;
        int erreur;
    };
    const std::vector<Cas> cas = {
        {"height 0", p, 0, 0, 438}, {"height 0 drafted", p, 0, 5, 438}, {"open, drafted", ouvert, 10, 5, 437}};
    for (const Cas& c : cas) {
        script().reponses = {profils({c.profil})};
        script_obj().entrees = {tapees({c.h}), tapees({c.deg})};
        script().questions = {{0, 3}};
        script().erreurs.clear();
        const std::string avant = piece();
        const kit_counts k = kit_live_counts();
        testing::internal::CaptureStdout();
        EXPECT_EQ(acis_objet_extrusion(30106, 0), 30106) << c.quoi;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(script().erreurs, std::vector<int>{c.erreur}) << c.quoi;
        EXPECT_EQ(piece(), avant) << c.quoi;
        EXPECT_TRUE(kit_live_counts() == k) << c.quoi;
    }
    // A good one, then re-edited on the open profile with the angle it loads: the record and the
    // body stay.
    script().reponses = {profils({p})};
    script_obj().entrees = {tapees({4}), tapees({5})};
    script().questions = {{0, 3}};
    ASSERT_EQ(acis_objet_extrusion(30106, 0), 30106);
    const int e = dernier_elt();
    ASSERT_NE(corps(e), nullptr);
    const double k5 = std::tan(rad(5));
    EXPECT_NEAR(volume(corps(e)), 800 + 60 * k5 * 16 / 2 + 4 * k5 * k5 * 64 / 3, 1e-6);
    script().reponses = {profils({ouvert})};
    script().erreurs.clear();
    const std::string avant = piece();
    testing::internal::CaptureStdout();
    EXPECT_EQ(acis_objet_extrusion_modif(30156, e), 30156);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(script().erreurs, std::vector<int>{437});
    EXPECT_EQ(piece(), avant);
    EXPECT_EQ(bstate[BS_EXTRUSION_LUE], 1) << "loaded from the element";
    bstate[BS_EXTRUSION_LUE] = 0;
    // A profile element that no longer exists: the profile projection's code; the old body
    // kept, the element not existing.
    e_dou_his(1, 0.0, e);
    ASSERT_EQ(exec_acis_objet_extrusion(30206, e), 0);
    BODY* b = corps(e);
    a_exis(r);
    EXPECT_EQ(exec_acis_objet_extrusion(30206, e), -9997);
    EXPECT_EQ(corps(e), b);
    EXPECT_EQ(l_exis(e), 0);
    script().actif = false;
    // A full table: 6, nothing added.
    while (aj_bdd_elt() > 0) {
    }
    const std::string plein = piece();
    ETAT etat;
    std::memset(&etat, 0, sizeof etat);
    int n = 5;
    EXPECT_EQ(ecrit_acis_objet_extrusion(1, 30106, r, 0, r, 0, 5, 0, 0, 0, 0, 0, 0, etat, 157, 0, 0, &n), 6);
    EXPECT_EQ(n, MAXELT_gen);
    EXPECT_EQ(piece(), plein);
}

// The monitor by scripted answers: 35 and 17 at every step, two profiles asked again, the
// option question asked again on its first answer, the panel's values with flag 132.
TEST_F(Extrusion, TheMonitorFollowsItsAnswers)
{
    using namespace aitest;
    const int r = rectangle({0, 0, 0}, {10, 20, 0});
    const int r2 = rectangle({100, 0, 0}, {110, 10, 0});
    const AGC_REF_PROFIL p{r, 0, r, 0}, p2{r2, 0, r2, 0};
    struct Cas {
        const char* quoi;
        std::vector<Reponse> profils;
        std::vector<Entree> valeurs;
        std::vector<std::pair<int, int>> questions;
        bool panneau;
        int retour, appels_profil, questions_posees;
        double h, deg;  // written; h 0: nothing made
        int racc;
    };
    const std::vector<Cas> cas = {
        {"typed, no draft", {profils({p})}, {tapees({3}), tapees({0})}, {}, false, 30106, 1, 0, 3, 0, 0},
        {"typed, drafted, rounded", {profils({p})}, {tapees({3}), tapees({5})}, {{0, 2}}, false, 30106, 1, 1, 3, 5, 1},
        {"asked again, sharp", {profils({p})}, {tapees({3}), tapees({5})}, {{0, 1}, {0, 3}}, false, 30106, 1, 2, 3, 5,
         0},
        {"back at the profile", {code(35), profils({p})}, {tapees({2}), tapees({0})}, {}, false, 30106, 2, 0, 2, 0, 0},
        {"back at the height", {profils({p}), profils({p})}, {reponse_entree(35), tapees({2}), tapees({0})}, {},
         false, 30106, 2, 0, 2, 0, 0},
        {"back at the angle", {profils({p})}, {tapees({2}), reponse_entree(35), tapees({4}), tapees({0})}, {}, false,
         30106, 1, 0, 4, 0, 0},
        {"back at the option", {profils({p})}, {tapees({2}), tapees({5}), tapees({6})}, {{35, 0}, {0, 2}}, false,
         30106, 1, 2, 2, 6, 1},
        {"two profiles", {profils({p, p2}), profils({p})}, {tapees({1}), tapees({0})}, {}, false, 30106, 2, 0, 1, 0,
         0},
        {"cancel at the profile", {code(17)}, {}, {}, false, 0, 1, 0, 0, 0, 0},
        {"cancel at the height", {profils({p})}, {reponse_entree(17)}, {}, false, 0, 1, 0, 0, 0, 0},
        {"cancel at the angle", {profils({p})}, {tapees({2}), reponse_entree(17)}, {}, false, 0, 1, 0, 0, 0, 0},
        {"cancel at the option", {profils({p})}, {tapees({2}), tapees({5})}, {{17, 0}}, false, 0, 1, 1, 0, 0, 0},
        {"another code", {profils({p})}, {reponse_entree(213)}, {}, false, 213, 1, 0, 0, 0, 0},
        {"from the panel", {profils({p})}, {}, {}, true, 30106, 1, 0, 7, 2, 1},
    };
    for (const Cas& c : cas) {
        script() = {};
        script_obj() = {};
        script().actif = true;
        for (const Reponse& x : c.profils) script().reponses.push_back(x);
        for (const Entree& x : c.valeurs) script_obj().entrees.push_back(x);
        script().questions = {c.questions.begin(), c.questions.end()};
        bstate[BS_EXTRUSION_LUE] = c.panneau, rstate[RS_ELEVATION_EXTRUSION] = 7, rstate[RS_ANGLE_DEPOUILLE] = 2, bstate[BS_RACCORD_EXTRUSION] = 1;
        const int avant = dernier_elt();
        const std::string piece_avant = piece();
        EXPECT_EQ(acis_objet_extrusion(30106, 0), c.retour) << c.quoi;
        EXPECT_EQ(script().appels_profil, c.appels_profil) << c.quoi;
        EXPECT_EQ(int(script().questions_posees.size()), c.questions_posees) << c.quoi;
        for (int q : script().questions_posees) EXPECT_EQ(q, 19400) << c.quoi;
        EXPECT_EQ(script().profils_alloues, 0) << c.quoi;
        EXPECT_TRUE(script().reponses.empty()) << c.quoi;
        EXPECT_TRUE(script_obj().entrees.empty()) << c.quoi;
        EXPECT_TRUE(script().questions.empty()) << c.quoi;
        if (c.h == 0) {
            EXPECT_EQ(piece(), piece_avant) << c.quoi;
            continue;
        }
        const int e = dernier_elt();
        ASSERT_EQ(e, avant + 1) << c.quoi;
        EXPECT_EQ(l_type(e), 157);
        int typdef = 0, rejeu = 0, nb = 0, racc = -1;
        double h = 0, deg = 0;
        l_ent_his(0, &typdef, e);
        l_ent_his(1, &rejeu, e);
        l_ent_his(2, &nb, e);
        l_dou_his(0, &h, e);
        l_dou_his(1, &deg, e);
        l_mod_his(0, &racc, e);
        TRIPLET t;
        l_tri_his(0, &t, e);
        EXPECT_EQ((std::vector<int>{typdef, rejeu, nb, t.p0, t.p1}), (std::vector<int>{30106, 30206, 1, r, r}));
        EXPECT_EQ(h, c.h) << c.quoi;
        EXPECT_EQ(deg, c.deg) << c.quoi;
        EXPECT_EQ(racc, c.racc) << c.quoi << ": 0 when not asked";
        ASSERT_NE(corps(e), nullptr) << c.quoi;
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, e);
    }
    script().actif = false;
}

// The dialog state: loaded from an element made by creation (flag 132 set), written back while
// the flag is set; a re-edited element (30156) loads nothing.
TEST_F(Extrusion, DialogState)
{
    const int r = rectangle({0, 0, 0}, {10, 10, 0});
    int err = -1;
    const int e = extrude(r, r, 50, 5, 1, &err);
    ASSERT_EQ(err, 0);
    bstate[BS_EXTRUSION_LUE] = 0, bstate[BS_RACCORD_EXTRUSION] = 0, rstate[RS_ELEVATION_EXTRUSION] = rstate[RS_ANGLE_DEPOUILLE] = 0;
    EXPECT_EQ(affecte_state_acis_extrusion(e), 30106);
    EXPECT_EQ((std::vector<double>{rstate[RS_ELEVATION_EXTRUSION], rstate[RS_ANGLE_DEPOUILLE], double(bstate[BS_RACCORD_EXTRUSION]), double(bstate[BS_EXTRUSION_LUE])}),
              (std::vector<double>{50, 5, 1, 1}));
    rstate[RS_ELEVATION_EXTRUSION] = 8, rstate[RS_ANGLE_DEPOUILLE] = -3, bstate[BS_RACCORD_EXTRUSION] = 0;
    EXPECT_EQ(reinjecte_state_acis_extrusion(e), 30106);
    double h = 0, deg = 0;
    int racc = -1;
    l_dou_his(0, &h, e);
    l_dou_his(1, &deg, e);
    l_mod_his(0, &racc, e);
    EXPECT_EQ((std::vector<double>{h, deg, double(racc)}), (std::vector<double>{8, -3, 0}));
    bstate[BS_EXTRUSION_LUE] = 0, rstate[RS_ELEVATION_EXTRUSION] = 99;
    EXPECT_EQ(reinjecte_state_acis_extrusion(e), 30106);
    l_dou_his(0, &h, e);
    EXPECT_EQ(h, 8) << "flag 132 clear: nothing written";
    e_ent_his(0, 30156, e);
    rstate[RS_ELEVATION_EXTRUSION] = 1;
    EXPECT_EQ(affecte_state_acis_extrusion(e), 30156);
    EXPECT_EQ(rstate[RS_ELEVATION_EXTRUSION], 1);
}

// Buffer elements as edges: any other type gives 438 and no edge; an arc of two radii meets both
// of its ends whatever its span, the radius going from one to the other along the angle.
TEST_F(Extrusion, BufferElementsAsEdges)
{
    const kit_counts k = kit_live_counts();
    const double l[9] = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    for (int type : {0, 1, 4, 7, -2}) {
        EDGE* e = reinterpret_cast<EDGE*>(0x1);
        EXPECT_EQ(cree_edge_tam(type, l, 0, &e), 438) << type;
        EXPECT_EQ(e, nullptr) << type;
    }
    for (double span : {30.0, 90.0, 179.0, 181.0, 270.0, 350.0})
        for (int sens : {0, 1}) {
            const double d0 = 5, d1 = 8, a0 = rad(20), a1 = a0 + rad(span);
            const double f[9] = {1 + d0 * std::cos(a0), 2 + d0 * std::sin(a0), 3, 1 + d1 * std::cos(a1),
                                 2 + d1 * std::sin(a1), 3, 1, 2, 3};
            EDGE* e = nullptr;
            ASSERT_EQ(cree_edge_tam(-1, f, sens, &e), 0);
            const position s = e->start_pos(), fin = e->end_pos();
            const position P0(f[0], f[1], f[2]), P1(f[3], f[4], f[5]);
            EXPECT_LT(distance(s, sens ? P1 : P0), 1e-9) << span;
            EXPECT_LT(distance(fin, sens ? P0 : P1), 1e-9) << span;
            // Along it the radius goes from one end's to the other's in proportion to the angle.
            const curve& c = e->geometry()->equation();
            double t0 = e->start_param(), t1 = e->end_param();
            if (e->sense() == REVERSED) std::tie(t0, t1) = std::make_pair(-t1, -t0);
            double ecart = 0;
            for (int k = 0; k <= 100; ++k) {
                const position m = c.eval_position(t0 + (t1 - t0) * k / 100);
                double t = std::atan2(m.y() - 2, m.x() - 1);
                while (t < a0 - 1e-9) t += 2 * pi;
                while (t > a0 + 2 * pi - 1e-9) t -= 2 * pi;
                const double r = d0 + (d1 - d0) * (t - a0) / (a1 - a0);
                ecart = std::max(ecart, std::fabs(std::hypot(m.x() - 1, m.y() - 2) - r));
                EXPECT_NEAR(m.z(), 3, 1e-9);
            }
            EXPECT_LT(ecart, 2e-3) << span;
            api_del_entity(e);
        }
    // Lines and arcs either way.
    EDGE* e = nullptr;
    ASSERT_EQ(cree_edge_tam(2, l, 1, &e), 0);
    EXPECT_LT(distance(e->start_pos(), position(1, 0, 0)), 1e-12);
    api_del_entity(e);
    const double arc[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    for (int sens : {0, 1}) {
        ASSERT_EQ(cree_edge_tam(3, arc, sens, &e), 0);
        EXPECT_LT(distance(e->start_pos(), sens ? position(0, 1, 0) : position(1, 0, 0)), 1e-9);
        const curve& c = e->geometry()->equation();
        double t0 = e->start_param(), t1 = e->end_param();
        if (e->sense() == REVERSED) std::tie(t0, t1) = std::make_pair(-t1, -t0);
        const position m = c.eval_position((t0 + t1) / 2);
        EXPECT_NEAR(m.x(), std::sqrt(0.5), 1e-9) << "the quarter, not the rest of the circle";
        api_del_entity(e);
    }
    EXPECT_TRUE(kit_live_counts() == k);
}

// The builder's own failures: a full buffer gives 6 and builds nothing; every kit step failed
// in turn gives 438 or the whole solid, and the kit and the buffer are left clean.
TEST_F(Extrusion, BuilderFailuresLeaveNothingBehind)
{
    const std::vector<int> p = polygone({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}});
    for (int e : p) ordre(e, -6);
    const kit_counts k = kit_live_counts();
    const int32_t max = MAXTAM;
    MAXTAM = 1;
    BODY* b = nullptr;
    EXPECT_EQ(a6_cree_body_depouille(infiniC, 5, p[0], 0, 0, b), 6);
    MAXTAM = max;
    EXPECT_EQ(b, nullptr);
    EXPECT_TRUE(kit_live_counts() == k);
    bool fin = false;
    for (long n = 1; n < 3000 && !fin; ++n) {
        kit_test_fail_at(n);
        testing::internal::CaptureStdout();
        b = nullptr;
        const int r = a6_cree_body_depouille(infiniC, 5, p[0], 0, 0, b);
        testing::internal::GetCapturedStdout();
        fin = !kit_test_fault_fired();
        kit_test_fail_at(0);
        if (r == 0) {
            ASSERT_NE(b, nullptr);
            EXPECT_GT(aitest::volume(b), 1000);
            api_delent(b);
        } else {
            EXPECT_EQ(r, 438) << n;
            EXPECT_EQ(b, nullptr);
        }
        const kit_counts c = kit_live_counts();
        EXPECT_TRUE(c == k) << n << " bodies " << c.bodies << "/" << k.bodies << " entities " << c.entities << "/"
                            << k.entities << " loose " << c.loose << "/" << k.loose << " surfaces " << c.surfaces
                            << "/" << k.surfaces << " curves " << c.curves << "/" << k.curves;
    }
    EXPECT_TRUE(fin);
}

}  // namespace
