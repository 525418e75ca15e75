// Base solids on a real piece: re-executions against closed forms and the engine's primitives
// called directly, points that move, the monitor by scripted answers, re-edits, the failure
// paths with the piece compared whole, and the dialog state.
#include "ai_obj.h"
#include "ai_dessin_test.h"
#include "ai_prof_test.h"
#include "ai_script.h"
#include "ai_script_obj.h"

#include "agc_bdd.h"
#include "ai_cmd.h"
#include "ba_pce.h"
#include "ba_svc.h"
#include "ba_sta.h"
#include "bd_eta.h"
#include "ge_poi.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Ax2.hxx>

#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <random>
#include <sstream>

namespace {

using aitest::P;
using aitest::boite;
using aitest::volume_occ;

int faces(BODY* b) { return aitest::compte(b, TopAbs_FACE); }
// The reference for a hollow solid is a boolean cut of a smaller primitive out of a larger one, so
// it depends on nothing the tested code does to make a wall.
TopoDS_Shape creuse(const TopoDS_Shape& plein, const TopoDS_Shape& vide) { return BRepAlgoAPI_Cut(plein, vide).Shape(); }
// Only the main direction, +z, is fixed. The library picks the x direction itself, which makes no
// difference to solids of revolution.
gp_Ax2 axe(P b) { return gp_Ax2(gp_Pnt(b[0], b[1], b[2]), gp_Dir(0, 0, 1)); }

// The command reads its settings from the global bstate, rstate and istate arrays and its answers
// from two scripts. Both outlive a test, so the fixture gives each test the same panel: radius 50,
// height 100, tube 20, no wall, vector (0, 0, 100).
class SolidesDeBase : public aitest::Profils {
  protected:
    void SetUp() override
    {
        Profils::SetUp();
        aitest::script() = {};
        aitest::script_obj() = {};
        // With these three flags at 1 the radius and the height come from the panel. Clearing the
        // first makes the monitor ask for the radius, clearing the third makes it ask for the
        // height, and clearing the second sizes the solid by the vector.
        bstate[BS_RAYON_OBJET_PANEL] = 1, bstate[BS_OBJET_PAR_RAYON] = 1, bstate[BS_HAUTEUR_OBJET_PANEL] = 1;
        // A torus reads the radius and tube fields as diameters: 50 and 20 give a main radius of
        // 25 and a tube radius of 10.
        rstate[RS_RAYON_OBJET] = 50, rstate[RS_EPAISSEUR_OBJET] = 0, rstate[RS_DIAMETRE_TUBE_TORE] = 20, rstate[RS_RAYHA_OBJET] = 100, rstate[RS_ALTITUDE] = 0;
        rstate[RS_NORMALE_X] = 0, rstate[RS_NORMALE_Y] = 0, rstate[RS_NORMALE_Z] = 100;
        istate[IS_CHOIX_AXE_OBJET] = 1;
    }
    void TearDown() override
    {
        // Answers left over by a test that stopped early are dropped here, before the base fixture
        // closes down.
        aitest::script() = {};
        aitest::script_obj() = {};
        Profils::TearDown();
    }
    // A base solid written with typed points and re-executed; its element, *err the
    // re-execution's.
    static int solide_base(int typdef, P base, double rayon, double rayha, double epaisseur, P vecteur = {0, 0, 0},
                           P haut = {0, 0, 0}, int col = 0, int* err = nullptr)
    {
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        // MAXELT_gen on entry means there is no element yet. The writer puts the new element's
        // number in e.
        int e = MAXELT_gen;
        // The same value in a reference slot means that no element is picked, so the typed
        // coordinates are used.
        const int M = MAXELT_gen;
        // The element type follows from the thousands of typdef: 31000 gives 160 (sphere), 32008
        // gives 161 (cylinder), 33008 gives 162 (cone) and 34000 gives 163 (torus).
        EXPECT_EQ(ecrit_acis_objet_base(1, typdef, M, 0, M, 0, base.data(), rayon, M, 0, M, 0, haut.data(), rayha, 0,
                                        epaisseur, col, vecteur.data(), 0, 0, 0, 0, etat, 160 + typdef / 1000 - 31, 0,
                                        0, &e),
                  0);
        // The result is handed back instead of checked, so the caller can decide what to expect. A
        // caller that passes no err never learns of a failure.
        const int r = exec_acis_objet_base(30230, e);
        if (err) *err = r;
        return e;
    }
    static int point(P p)
    {
        int n = MAXELT_gen;
        // The leading 1 creates an element. The point is then executed before its number is
        // returned, so a solid can refer to it at once.
        EXPECT_EQ(ecrit_pointgeom(1, 1000, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, p.data(), p.data(), &n), 0);
        EXPECT_EQ(exec_pointgeom(202, n), 0);
        return n;
    }
    // Rewrites an existing point in place, so solids that refer to its number see the new position
    // at their next re-execution. A failed ASSERT here leaves only this helper, and the calling
    // test goes on.
    static void deplace_point(int n, P p)
    {
        // A leading 0 rewrites element n, where point() passes 1 to create one.
        ASSERT_EQ(ecrit_pointgeom(0, 1000, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, p.data(), p.data(), &n), 0);
        ASSERT_EQ(exec_pointgeom(202, n), 0);
    }
    // Loads one run of the monitor. Both scripts are cleared first, so the prompts, messages and
    // errors read afterwards belong to this run alone. The script stays active until the caller
    // sets actif back to false, and the recorded lists can still be read after that.
    static void joue(std::vector<aitest::Entree> entrees)
    {
        aitest::script() = {};
        aitest::script_obj() = {};
        aitest::script().actif = true;
        for (auto& e : entrees) aitest::script_obj().entrees.push_back(e);
    }
};

// Closed forms and the engine's own primitives on the same values: volume, area, faces, box.
TEST_F(SolidesDeBase, AgainstClosedFormsAndTheEngine)
{
    const double pi = M_PI;
    struct Cas {
        const char* quoi;
        // The thousands give the shape, and a hundreds digit of 1 sizes it by a vector that spans
        // the diameter. For 32108 with (30, 40, 0) the length is 50, so the radius is 25 and the
        // axis passes through the midpoint (15, 20, 0).
        int typdef;
        P base;
        // For a torus, rayon is the main radius but rayha is the tube's diameter: 25 and 20 give a
        // tube radius of 10.
        double rayon, rayha, epaisseur;
        P vecteur;
        double volume;
        // A wall adds the inner surface. A cylinder goes from 3 faces to 4 and a sphere from 1 to
        // 2. A cone goes from 2 to 3, its base becoming a ring.
        int faces;
        std::array<double, 6> boite;
        // Kept as a function so that the engine's shape is built only when its case is reached.
        std::function<TopoDS_Shape()> moteur;
    };
    const P c{10, 20, 30}, o{0, 0, 0};
    // The hollow cone's inner cone keeps the outer slope: radius 40, height 100 and wall 10 leave
    // an inner radius of 30 and a height of 100 x 30 / 40 = 75. The wall of 1e-6 is expected to
    // give a full sphere with a single face, not a very thin shell.
    const std::vector<Cas> cas = {
        {"sphere", 31000, c, 50, 0, 0, {}, 4 * pi / 3 * 125000, 1, {-40, -30, -20, 60, 70, 80},
         [&] { return BRepPrimAPI_MakeSphere(gp_Pnt(10, 20, 30), 50).Shape(); }},
        {"hollow sphere", 31000, c, 50, 0, 5, {}, 4 * pi / 3 * (125000 - 91125), 2, {-40, -30, -20, 60, 70, 80},
         [&] { return creuse(BRepPrimAPI_MakeSphere(gp_Pnt(10, 20, 30), 50).Shape(),
                             BRepPrimAPI_MakeSphere(gp_Pnt(10, 20, 30), 45).Shape()); }},
        {"hollow sphere 10/5", 31000, o, 10, 0, 5, {}, 3665.191429, 2, {-10, -10, -10, 10, 10, 10},
         [&] { return creuse(BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 10).Shape(),
                             BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 5).Shape()); }},
        {"thickness below the tolerance", 31000, o, 10, 0, 1e-6, {}, 4 * pi / 3 * 1000, 1, {-10, -10, -10, 10, 10, 10},
         [&] { return BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 0), 10).Shape(); }},
        {"cylinder", 32008, c, 10, 100, 0, {}, pi * 100 * 100, 3, {0, 10, 30, 20, 30, 130},
         [&] { return BRepPrimAPI_MakeCylinder(axe(c), 10, 100).Shape(); }},
        {"hollow cylinder", 32008, o, 20, 50, 5, {}, pi * (400 - 225) * 50, 4, {-20, -20, 0, 20, 20, 50},
         [&] { return creuse(BRepPrimAPI_MakeCylinder(axe(o), 20, 50).Shape(),
                             BRepPrimAPI_MakeCylinder(axe(o), 15, 50).Shape()); }},
        {"cone", 33008, o, 40, 100, 0, {}, pi * 1600 * 100 / 3, 2, {-40, -40, 0, 40, 40, 100},
         [&] { return BRepPrimAPI_MakeCone(axe(o), 40, 0, 100).Shape(); }},
        {"hollow cone 40/10", 33008, o, 40, 100, 10, {}, pi / 3 * (1600 * 100 - 900 * 75), 3,
         {-40, -40, 0, 40, 40, 100},
         [&] { return creuse(BRepPrimAPI_MakeCone(axe(o), 40, 0, 100).Shape(),
                             BRepPrimAPI_MakeCone(axe(o), 30, 0, 75).Shape()); }},
        {"sphere by its vector", 31100, o, 0, 0, 0, {0, 0, 100}, 4 * pi / 3 * 125000, 1, {-50, -50, 0, 50, 50, 100},
         [&] { return BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 50), 50).Shape(); }},
        {"cylinder by its vector", 32108, o, 0, 10, 0, {30, 40, 0}, pi * 625 * 10, 3, {-10, -5, 0, 40, 45, 10},
         [&] { return BRepPrimAPI_MakeCylinder(axe({15, 20, 0}), 25, 10).Shape(); }},
        {"torus", 34000, o, 25, 20, 0, {}, 2 * pi * pi * 25 * 100, 1, {-35, -35, -10, 35, 35, 10},
         [&] { return BRepPrimAPI_MakeTorus(axe(o), 25, 10).Shape(); }},
    };
    for (const Cas& k : cas) {
        int err = -1;
        const int e = solide_base(k.typdef, k.base, k.rayon, k.rayha, k.epaisseur, k.vecteur, {0, 0, 0}, 0, &err);
        // The later checks read the body, so a failed execution ends the test here, at the first
        // bad case.
        ASSERT_EQ(err, 0) << k.quoi;
        BODY* b = corps(e);
        ASSERT_NE(b, nullptr) << k.quoi;
        EXPECT_NE(l_exis(e), 0);
        EXPECT_EQ(l_type(e), 160 + k.typdef / 1000 - 31);
        const TopoDS_Shape m = k.moteur();
        // The volume is checked twice, against the formula and against the engine, so an error in
        // the table shows up apart from an error in the solid. The area below has the engine as
        // its only reference.
        EXPECT_NEAR(aitest::volume(b), k.volume, 1e-6 * k.volume) << k.quoi;
        EXPECT_NEAR(aitest::volume(b), volume_occ(m), 1e-6 * k.volume) << k.quoi;
        EXPECT_NEAR(aitest::aire(kit::shape_of(b)), aitest::aire(m), 1e-6 * aitest::aire(m)) << k.quoi;
        EXPECT_EQ(faces(b), k.faces) << k.quoi;
        const auto x = boite(e);
        // The margin is absolute because several expected coordinates are 0, where a relative one
        // would allow nothing.
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(x[i], k.boite[i], 1e-3) << k.quoi << " " << i;
        const std::vector<int> nums = aitest::numeros(b);
        // The expected list takes its length from the numbers found, so this checks that they run
        // 1, 2, 3 without gap or repeat. It does not check how many there are.
        std::vector<int> attendus(nums.size());
        std::iota(attendus.begin(), attendus.end(), 1);
        EXPECT_EQ(nums, attendus) << k.quoi;
    }
}

// Random spheres, cylinders and cones, full or hollow, against the engine on the same values.
TEST_F(SolidesDeBase, RandomCasesAgainstTheEngine)
{
    // A fixed seed, so a failing index can be run again with the same values.
    std::mt19937 g(7);
    // The wall is at most 0.9 of the radius, which leaves an inner radius of at least a tenth of
    // the outer one and keeps every case valid.
    std::uniform_real_distribution<double> u(-100, 100), r(1, 40), h(1, 80), f(0.05, 0.9);
    // The shape follows i % 3 and the wall i % 2. Over 24 rounds each of the six combinations
    // comes up four times.
    for (int i = 0; i < 24; ++i) {
        const int forme = i % 3;
        const P b{u(g), u(g), u(g)};
        // The wall fraction is drawn for odd i only, so adding a draw or changing their order
        // changes all the values that follow.
        const double rayon = r(g), haut = h(g), ep = i % 2 ? rayon * f(g) : 0;
        int err = -1;
        // Cylinders and cones take the code ending in 8, whose height is given as a number: i = 1
        // gives 32008. A sphere ends in 0 and its height is passed as 0.
        const int e = solide_base(31000 + 1000 * forme + (forme ? 8 : 0), b, rayon, forme ? haut : 0, ep, {}, {}, 0,
                                  &err);
        ASSERT_EQ(err, 0) << i;
        TopoDS_Shape m;
        const gp_Pnt p(b[0], b[1], b[2]);
        if (forme == 0) {
            m = BRepPrimAPI_MakeSphere(p, rayon).Shape();
            if (ep > 0) m = creuse(m, BRepPrimAPI_MakeSphere(p, rayon - ep).Shape());
        } else if (forme == 1) {
            m = BRepPrimAPI_MakeCylinder(axe(b), rayon, haut).Shape();
            if (ep > 0) m = creuse(m, BRepPrimAPI_MakeCylinder(axe(b), rayon - ep, haut).Shape());
        } else {
            m = BRepPrimAPI_MakeCone(axe(b), rayon, 0, haut).Shape();
            // The cavity's height shrinks with its radius, so both cones have the same slope: haut
            // x (1 - ep / rayon).
            if (ep > 0) m = creuse(m, BRepPrimAPI_MakeCone(axe(b), rayon - ep, 0, haut * (1 - ep / rayon)).Shape());
        }
        const double v = volume_occ(m);
        EXPECT_NEAR(aitest::volume(corps(e)), v, 1e-6 * v) << i;
        EXPECT_NEAR(aitest::aire(kit::shape_of(corps(e))), aitest::aire(m), 1e-6 * aitest::aire(m)) << i;
    }
}

// The base point and the top picked on elements: the solid follows them at each re-execution;
// with the column flag the axis stays vertical and the top only gives the height.
TEST_F(SolidesDeBase, PointsThatMove)
{
    // The top is off the base by (30, 40, 80). As a column the height is 80; along the free axis
    // it is the length of that offset, about 94.34.
    const int pb = point({5, 5, 0}), ph = point({35, 45, 80});
    ETAT etat;
    std::memset(&etat, 0, sizeof etat);
    const int M = MAXELT_gen;
    double zero[3] = {0, 0, 0};
    struct Cas {
        const char* quoi;
        int col;
        double volume;
        std::array<double, 6> boite;
    };
    const double r = 5;
    // The column must come first, as it is the only case that moves the base point. The free axis
    // leaves its box empty because that box is not compared.
    const std::vector<Cas> cas = {
        {"column", 1, M_PI * 25 * 80, {0, 0, 0, 10, 10, 80}},
        {"free axis", 0, M_PI * 25 * std::sqrt(900 + 1600 + 6400), {}},
    };
    for (const Cas& k : cas) {
        int e = MAXELT_gen;
        // The base and the top are given as elements pb and ph, so the zero coordinates passed
        // beside them must not show in the result.
        ASSERT_EQ(ecrit_acis_objet_base(1, 32006, pb, 1, M, 0, zero, r, ph, 1, M, 0, zero, 0, 0, 0, k.col, zero, 0, 0,
                                        0, 0, etat, 161, 0, 0, &e),
                  0);
        ASSERT_EQ(exec_fonction(30230, e), 0) << k.quoi;
        EXPECT_NEAR(aitest::volume(corps(e)), k.volume, 1e-6 * k.volume) << k.quoi;
        if (k.col) {
            const auto b = boite(e);
            for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], k.boite[i], 1e-3) << i;
            // The base point moved: the re-execution moves the solid with it.
            deplace_point(pb, {105, 5, 10});
            BODY* ancien = corps(e);
            // Counted while the first body is attached. Equal counts after the second execution
            // mean that one body was replaced, not added.
            const kit_counts avant = kit_live_counts();
            ASSERT_EQ(exec_fonction(30230, e), 0);
            EXPECT_NE(corps(e), ancien);
            EXPECT_TRUE(kit_live_counts() == avant) << "the old body goes once the new one is in";
            const auto m = boite(e);
            // The base is now at (105, 5, 10) and the top still at z = 80. The axis follows the
            // base alone and the height drops from 80 to 70.
            const std::array<double, 6> attendu{100, 0, 10, 110, 10, 80};
            for (int i = 0; i < 6; ++i) EXPECT_NEAR(m[i], attendu[i], 1e-3) << i;
            // Both cases share the point, and the next one's length counts on its first position.
            deplace_point(pb, {5, 5, 0});
        }
    }
}

// A base point on two elements, or on a second one without a first, or an element no longer
// there: the point service's answer or -1651; the element keeps its body and stops existing.
TEST_F(SolidesDeBase, ReferencesThatCannotBeResolved)
{
    int err = -1;
    const int e = solide_base(31000, {0, 0, 0}, 10, 0, 0, {}, {}, 0, &err);
    ASSERT_EQ(err, 0);
    BODY* b = corps(e);
    const int p = point({1, 2, 3});
    struct Cas {
        const char* quoi;
        int p0, p1;
        int attendu;
    };
    const std::vector<Cas> cas = {
        {"second without a first", MAXELT_gen, p, -1651},
    };
    for (const Cas& k : cas) {
        TRIPLET t;
        init_triplet(&t);
        t.p0 = k.p0, t.p1 = k.p1;
        // Entry 0 of the record's references is the base point. Overwriting it breaks the
        // reference without touching the body already made.
        e_tri_his(0, t, e);
        const kit_counts avant = kit_live_counts();
        EXPECT_EQ(exec_acis_objet_base(30230, e), k.attendu) << k.quoi;
        EXPECT_EQ(corps(e), b);
        // The old body stays attached, but the element is marked as not existing until an
        // execution succeeds.
        EXPECT_EQ(l_exis(e), 0);
        EXPECT_TRUE(kit_live_counts() == avant);
    }
    // On the point element itself: the sphere is centred there.
    TRIPLET t;
    // A fresh triplet, so nothing of the broken reference remains.
    init_triplet(&t);
    t.p0 = p, t.m0 = 1;
    e_tri_his(0, t, e);
    ASSERT_EQ(exec_acis_objet_base(30230, e), 0);
    // The point is at (1, 2, 3) and the radius is 10: the lowest x is 1 - 10 = -9 and the highest
    // z is 3 + 10 = 13.
    const auto x = boite(e);
    EXPECT_NEAR(x[0], -9, 1e-3);
    EXPECT_NEAR(x[5], 13, 1e-3);
    // Without a history record: 119, the element as it was.
    BODY* garde_corps = corps(e);
    sup_his(e);
    EXPECT_EQ(exec_acis_objet_base(30230, e), 119);
    EXPECT_EQ(corps(e), garde_corps);
    // The success just before had made the element exist again. A missing record returns early and
    // leaves that mark alone, unlike the unresolved reference above, which clears it.
    EXPECT_NE(l_exis(e), 0);
}

// The monitor by scripted answers; one round per call, the command's own code back after a
// solid is made, 0 after a cancel.
TEST_F(SolidesDeBase, TheMonitorFollowsItsAnswers)
{
    using aitest::reponse_entree;
    using aitest::tapees;
    const double pi = M_PI;
    struct Cas {
        const char* quoi;
        // The command codes are 30130 for a sphere, 30131 for a cylinder, 30132 for a cone and
        // 30133 for a torus.
        int code;
        std::vector<aitest::Entree> entrees;
        // Runs after the panel is reset and before the command, so a case states only what differs
        // from the defaults.
        std::function<void()> panneau;
        int retour;
        // Message 3 of group 8 is written 308, and message 110 of group 8 is 11008. A number that
        // comes twice is a prompt asked again.
        std::vector<int> invites;  // message x 100 + group
        int typdef, nbtri;
        double volume;  // 0: nothing made
        std::vector<int> messages;
    };
    auto rien = [] {};
    // Answer 35 goes back one step, or asks again at the first; 17 cancels and returns 0; another
    // code such as 213 is handed back to the caller. A typed 0 for a size is refused and asked
    // again. A typed torus radius is the main radius itself, 25, where the panel holds 50. A panel
    // tube of 60 against that 50 is refused with message 4200, and no further question is asked.
    const std::vector<Cas> cas = {
        {"sphere from the panel", 30130, {tapees({1, 2, 3})}, rien, 30130, {308}, 31000, 2, 4 * pi / 3 * 125000, {}},
        {"two coordinates take the altitude", 30130, {tapees({1, 2})}, [] { rstate[RS_ALTITUDE] = 7; }, 30130, {308}, 31000, 2,
         4 * pi / 3 * 125000, {}},
        {"radius typed", 30130, {tapees({0, 0, 0}), tapees({30})}, [] { bstate[BS_RAYON_OBJET_PANEL] = 0; }, 30130, {308, 11008}, 31000,
         1, 4 * pi / 3 * 27000, {}},
        {"radius refused then typed", 30130, {tapees({0, 0, 0}), tapees({0}), tapees({30})}, [] { bstate[BS_RAYON_OBJET_PANEL] = 0; },
         30130, {308, 11008, 11008}, 31000, 1, 4 * pi / 3 * 27000, {}},
        {"back from the radius", 30130, {tapees({0, 0, 0}), reponse_entree(35), tapees({5, 0, 0}), tapees({30})},
         [] { bstate[BS_RAYON_OBJET_PANEL] = 0; }, 30130, {308, 11008, 308, 11008}, 31000, 1, 4 * pi / 3 * 27000, {}},
        {"back at the first step", 30130, {reponse_entree(35), tapees({0, 0, 0})}, rien, 30130, {308, 308}, 31000, 2,
         4 * pi / 3 * 125000, {}},
        {"cancelled", 30130, {reponse_entree(17)}, rien, 0, {308}, 0, 0, 0, {}},
        {"cancelled at the radius", 30130, {tapees({0, 0, 0}), reponse_entree(17)}, [] { bstate[BS_RAYON_OBJET_PANEL] = 0; }, 0,
         {308, 11008}, 0, 0, 0, {}},
        {"cancelled at the height", 30131, {tapees({0, 0, 0}), reponse_entree(17)}, [] { bstate[BS_HAUTEUR_OBJET_PANEL] = 0; }, 0,
         {308, 408}, 0, 0, 0, {}},
        {"back from the height", 30131, {tapees({0, 0, 0}), reponse_entree(35), tapees({0, 0, 0}), tapees({70})},
         [] { rstate[RS_RAYON_OBJET] = 10, bstate[BS_HAUTEUR_OBJET_PANEL] = 0; }, 30131, {308, 408, 308, 408}, 32008, 1, pi * 100 * 70, {}},
        {"back from the tube to the radius", 30133,
         {tapees({0, 0, 0}), tapees({25}), reponse_entree(35), tapees({25}), tapees({20})}, [] { bstate[BS_RAYON_OBJET_PANEL] = 0; },
         30133, {308, 11308, 8804, 11308, 8804}, 34000, 1, 2 * pi * pi * 25 * 100, {}},
        {"cancelled at the tube", 30133, {tapees({0, 0, 0}), tapees({25}), reponse_entree(17)},
         [] { bstate[BS_RAYON_OBJET_PANEL] = 0; }, 0, {308, 11308, 8804}, 0, 0, 0, {}},
        {"another code", 30131, {tapees({0, 0, 0}), reponse_entree(213)}, [] { bstate[BS_HAUTEUR_OBJET_PANEL] = 0; }, 213, {308, 408}, 0,
         0, 0, {}},
        {"cylinder from the panel", 30131, {tapees({0, 0, 0})}, [] { rstate[RS_RAYON_OBJET] = 10; }, 30131, {308}, 32008, 1,
         pi * 100 * 100, {}},
        {"cylinder of a typed height", 30131, {tapees({0, 0, 0}), tapees({70})},
         [] { rstate[RS_RAYON_OBJET] = 10, bstate[BS_HAUTEUR_OBJET_PANEL] = 0; }, 30131, {308, 408}, 32008, 1, pi * 100 * 70, {}},
        {"cylinder to a typed top", 30131, {tapees({0, 0, 0}), tapees({0, 0, 60})},
         [] { rstate[RS_RAYON_OBJET] = 10, bstate[BS_HAUTEUR_OBJET_PANEL] = 0; }, 30131, {308, 408}, 32000, 2, pi * 100 * 60, {}},
        {"height 0 of the panel is asked, 0 typed refused", 30131, {tapees({5, 5, 5}), tapees({0}), tapees({40})},
         [] { rstate[RS_RAYON_OBJET] = 10, rstate[RS_RAYHA_OBJET] = 0; }, 30131, {308, 408, 408}, 32008, 1, pi * 100 * 40, {}},
        {"hollow cylinder", 30131, {tapees({0, 0, 0})}, [] { rstate[RS_RAYON_OBJET] = 20, rstate[RS_EPAISSEUR_OBJET] = 5; }, 30131, {308},
         32008, 1, pi * 175 * 100, {}},
        {"cone radius typed", 30132, {tapees({0, 0, 0}), tapees({30})}, [] { bstate[BS_RAYON_OBJET_PANEL] = 0; }, 30132,
         {308, 11208}, 33008, 1, pi * 900 * 100 / 3, {}},
        {"torus from the panel", 30133, {tapees({0, 0, 0})}, rien, 30133, {308}, 34000, 1, 2 * pi * pi * 25 * 100, {}},
        {"torus too thick", 30133, {tapees({0, 0, 0})}, [] { rstate[RS_DIAMETRE_TUBE_TORE] = 60; }, 0, {308}, 0, 0, 0, {4200}},
        {"torus tube of the panel too thin is asked", 30133, {tapees({0, 0, 0}), tapees({20})},
         [] { rstate[RS_DIAMETRE_TUBE_TORE] = 0; }, 30133, {308, 8804}, 34000, 1, 2 * pi * pi * 25 * 100, {}},
        {"torus typed", 30133, {tapees({0, 0, 0}), tapees({25}), tapees({0}), tapees({20})},
         [] { bstate[BS_RAYON_OBJET_PANEL] = 0; }, 30133, {308, 11308, 8804, 8804}, 34000, 1, 2 * pi * pi * 25 * 100, {}},
        {"sphere by the panel's vector", 30130, {tapees({0, 0, 0})}, [] { bstate[BS_OBJET_PAR_RAYON] = 0; }, 30130, {308}, 31100, 2,
         4 * pi / 3 * 125000, {}},
    };
    for (const Cas& k : cas) {
        // Each case changes these globals, so they are all put back before the next one.
        bstate[BS_RAYON_OBJET_PANEL] = 1, bstate[BS_OBJET_PAR_RAYON] = 1, bstate[BS_HAUTEUR_OBJET_PANEL] = 1;
        rstate[RS_RAYON_OBJET] = 50, rstate[RS_EPAISSEUR_OBJET] = 0, rstate[RS_DIAMETRE_TUBE_TORE] = 20, rstate[RS_RAYHA_OBJET] = 100, rstate[RS_ALTITUDE] = 0;
        rstate[RS_NORMALE_X] = 0, rstate[RS_NORMALE_Y] = 0, rstate[RS_NORMALE_Z] = 100;
        k.panneau();
        joue(k.entrees);
        const int avant = dernier_elt();
        EXPECT_EQ(acis_objet_base(k.code, 0), k.retour) << k.quoi;
        EXPECT_EQ(aitest::script_obj().invites, k.invites) << k.quoi;
        // An answer left in the queue means that the monitor asked fewer questions than expected.
        EXPECT_TRUE(aitest::script_obj().entrees.empty()) << k.quoi;
        EXPECT_EQ(aitest::script_obj().messages, k.messages) << k.quoi;
        EXPECT_TRUE(aitest::script().erreurs.empty()) << k.quoi;
        if (k.volume == 0) {
            EXPECT_EQ(dernier_elt(), avant) << k.quoi;
        } else {
            const int e = dernier_elt();
            // Exactly one element is added, at the end, even when steps were repeated on the way.
            ASSERT_EQ(e, avant + 1) << k.quoi;
            ASSERT_NE(corps(e), nullptr) << k.quoi;
            EXPECT_NEAR(aitest::volume(corps(e)), k.volume, 1e-6 * k.volume) << k.quoi;
            int typdef = 0, nbtri = 0;
            l_ent_his(0, &typdef, e);
            l_ent_his(2, &nbtri, e);
            // Typed coordinates are kind 0 or 1 (the tens digit).
            EXPECT_EQ(typdef / 100 * 100 + typdef % 10, k.typdef) << k.quoi;
            EXPECT_LE(typdef / 10 % 10, 1) << k.quoi;
            EXPECT_EQ(nbtri, k.nbtri) << k.quoi;
        }
        aitest::script().actif = false;
    }
}

// A failed run leaves the piece as it was, the message shown; the creation's element gone and
// no older one touched.
TEST_F(SolidesDeBase, FailuresLeaveThePieceAsItWas)
{
    using aitest::tapees;
    // An older solid and a point stand in the piece, so a failure that deleted or changed the
    // wrong element would show in the comparison.
    int err = -1;
    solide_base(32008, {0, 0, 0}, 5, 10, 0, {}, {}, 0, &err);
    ASSERT_EQ(err, 0);
    point({1, 1, 1});
    struct Cas {
        const char* quoi;
        int code;
        std::function<void()> panneau;
        std::vector<aitest::Entree> entrees;
        std::vector<int> erreurs;
    };
    // A wall must be thinner than the radius: 50 against 50 fails, and so does 5 against a typed
    // 4. The zero vector clears z alone, as x and y are already 0 from SetUp.
    const std::vector<Cas> cas = {
        {"thickness at the radius", 30130, [] { rstate[RS_EPAISSEUR_OBJET] = 50; }, {tapees({0, 0, 0})}, {438}},
        {"thickness above a typed radius", 30130, [] { rstate[RS_EPAISSEUR_OBJET] = 5, bstate[BS_RAYON_OBJET_PANEL] = 0; },
         {tapees({0, 0, 0}), tapees({4})}, {438}},
        {"zero vector", 30130, [] { bstate[BS_OBJET_PAR_RAYON] = 0, rstate[RS_NORMALE_Z] = 0; }, {tapees({0, 0, 0})}, {438}},
    };
    for (const Cas& k : cas) {
        rstate[RS_RAYON_OBJET] = 50, rstate[RS_EPAISSEUR_OBJET] = 0, bstate[BS_RAYON_OBJET_PANEL] = 1, bstate[BS_OBJET_PAR_RAYON] = 1, rstate[RS_NORMALE_Z] = 100, rstate[RS_RAYHA_OBJET] = 100;
        k.panneau();
        // The snapshot and the body count are taken before the run and compared after it, so both
        // the half-made element and its body must be gone.
        const std::string avant = aitest::piece();
        const kit_counts corps_avant = kit_live_counts();
        joue(k.entrees);
        EXPECT_EQ(acis_objet_base(k.code, 0), 0) << k.quoi;
        EXPECT_EQ(aitest::script().erreurs, k.erreurs) << k.quoi;
        aitest::script().actif = false;
        EXPECT_TRUE(kit_live_counts() == corps_avant) << k.quoi;
        EXPECT_EQ(aitest::piece(), avant) << k.quoi;
    }
    // A full table: the writer answers 6, message 6 is shown and nothing is deleted.
    while (aj_bdd_elt() > 0) {
    }
    // Taken once the table is full. This part comes last because no further element can be added
    // after it.
    const std::string plein = aitest::piece();
    joue({tapees({0, 0, 0})});
    EXPECT_EQ(acis_objet_base(30130, 0), 0);
    EXPECT_EQ(aitest::script().erreurs, (std::vector<int>{6}));
    aitest::script().actif = false;
    EXPECT_EQ(aitest::piece(), plein);
}

// A re-edit keeps the element's number, loads its values into the panel and replaces the body
// once the new one is attached; a re-edit whose re-execution fails keeps the previous body.
TEST_F(SolidesDeBase, ReeditsKeepTheElement)
{
    using aitest::tapees;
    int err = -1;
    const int e = solide_base(32008, {0, 0, 0}, 10, 100, 0, {}, {}, 0, &err);
    ASSERT_EQ(err, 0);
    BODY* b = corps(e);
    const int dernier = dernier_elt();
    // The panel takes the element's values: radius 10, height 100, full.
    rstate[RS_RAYON_OBJET] = 1, rstate[RS_RAYHA_OBJET] = 1, rstate[RS_EPAISSEUR_OBJET] = 3;
    // One answer is enough, since the radius and the height are read from the panel once the
    // re-edit has loaded them there.
    joue({tapees({0, 0, 0})});
    const kit_counts avant = kit_live_counts();
    EXPECT_EQ(acis_objet_base_modif(30181, e), 30181);
    aitest::script().actif = false;
    EXPECT_EQ(rstate[RS_RAYON_OBJET], 10);
    EXPECT_EQ(rstate[RS_RAYHA_OBJET], 100);
    EXPECT_EQ(rstate[RS_EPAISSEUR_OBJET], 0);
    // The last element number has not moved: the record was rewritten in place.
    EXPECT_EQ(dernier_elt(), dernier);
    EXPECT_NE(corps(e), b);
    // The body count is unchanged although the pointer differs, so the old body was released.
    EXPECT_TRUE(kit_live_counts() == avant);
    EXPECT_NEAR(aitest::volume(corps(e)), M_PI * 100 * 100, 1e-6 * M_PI * 1e4);
    EXPECT_EQ(determine_nofo_acis(e), 30181);
    // The wall set to the radius in the panel while the base point is asked: 438 shown, and the
    // element as it was, record, body and existence.
    const std::string avant_piece = aitest::piece();
    aitest::Entree base = tapees({0, 0, 0});
    // The wall has to be set while the prompt is open. The re-edit loads the element's own values
    // into the panel first, so a wall set before the call would be overwritten with 0. Here 10
    // against a radius of 10 is refused.
    base.panneau = [] { rstate[RS_EPAISSEUR_OBJET] = 10; };
    joue({base});
    const kit_counts avant2 = kit_live_counts();
    EXPECT_EQ(acis_objet_base_modif(30181, e), 0);
    aitest::script().actif = false;
    rstate[RS_EPAISSEUR_OBJET] = 0;
    EXPECT_EQ(aitest::script().erreurs, (std::vector<int>{438}));
    EXPECT_EQ(aitest::piece(), avant_piece);
    EXPECT_NE(l_exis(e), 0);
    EXPECT_TRUE(kit_live_counts() == avant2);
    // Comparing the piece shows the record is back; this shows it can still be executed.
    EXPECT_EQ(exec_acis_objet_base(30230, e), 0) << "the record put back still makes the solid";
}

// The dialog state in and out, each kind: a load then a write-back leaves the record as it was.
TEST_F(SolidesDeBase, DialogState)
{
    struct Cas {
        const char* quoi;
        int typdef;
        double rayon, rayha, ep;
        P v;
        // Checks the panel between the load and the write-back.
        std::function<void()> verifie;
    };
    // The torus doubles its radius on the way in, 25 in the record and 50 in the panel, so the
    // write-back has to halve it again for the record to stay the same.
    const std::vector<Cas> cas = {
        {"sphere", 31000, 12, 0, 2, {}, [] { EXPECT_EQ(rstate[RS_RAYON_OBJET], 12); EXPECT_EQ(rstate[RS_EPAISSEUR_OBJET], 2); EXPECT_EQ(bstate[BS_OBJET_PAR_RAYON], 1); }},
        {"sphere by vector", 31100, 0, 0, 1, {0, 0, 40},
         [] { EXPECT_EQ(rstate[RS_NORMALE_Z], 40); EXPECT_EQ(bstate[BS_OBJET_PAR_RAYON], 0); EXPECT_EQ(rstate[RS_RAYON_OBJET], 0); }},
        {"cylinder", 32008, 7, 30, 1, {}, [] { EXPECT_EQ(rstate[RS_RAYHA_OBJET], 30); EXPECT_EQ(bstate[BS_HAUTEUR_OBJET_PANEL], 1); }},
        {"cone by vector", 33108, 0, 30, 1, {0, 20, 0}, [] { EXPECT_EQ(rstate[RS_NORMALE_Y], 20); EXPECT_EQ(rstate[RS_RAYHA_OBJET], 30); }},
        {"torus", 34000, 25, 20, 0, {}, [] { EXPECT_EQ(rstate[RS_RAYON_OBJET], 50); EXPECT_EQ(rstate[RS_DIAMETRE_TUBE_TORE], 20); }},
    };
    for (const Cas& k : cas) {
        int err = -1;
        const int e = solide_base(k.typdef, {0, 0, 0}, k.rayon, k.rayha, k.ep, k.v, {}, 0, &err);
        ASSERT_EQ(err, 0) << k.quoi;
        // Both lists start at -1, so an entry that is never filled compares as equal and does not
        // fail the test.
        std::vector<double> avant(7, -1), apres(7, -1);
        for (int i = 0; i < 7; ++i) l_dou_his(i, &avant[i], e);
        EXPECT_EQ(affecte_state_acis_objet_base(e), k.typdef);
        k.verifie();
        EXPECT_EQ(reinjecte_state_acis_objet_base(e), k.typdef);
        for (int i = 0; i < 7; ++i) l_dou_his(i, &apres[i], e);
        EXPECT_EQ(apres, avant) << k.quoi;
        // Through the bridge's dispatch of the element edit as well.
        rstate[RS_EPAISSEUR_OBJET] = 99;
        // The wall was set to 99 just before. If this load did not refresh it, the write-back
        // would carry 99 into the record and the comparison would fail.
        affecte_state_acis(e);
        reinjecte_state_acis(e);
        for (int i = 0; i < 7; ++i) l_dou_his(i, &apres[i], e);
        EXPECT_EQ(apres, avant) << k.quoi;
    }
}

// Saved with its piece, read back and re-executed: the same solid again.
TEST_F(SolidesDeBase, SavedReadBackAndReexecuted)
{
    int err = -1;
    const int e = solide_base(33008, {0, 0, 0}, 40, 100, 10, {}, {}, 0, &err);
    ASSERT_EQ(err, 0);
    const double v = aitest::volume(corps(e));
    BODY* ancien = corps(e);
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "B.ZOR", "B.SAT", ""), 1);
    // The piece is emptied first, so the cone found below can only come from the files.
    suppression_bdd();
    garde(ancien);
    char lu[256] = "";
    ASSERT_EQ(lire_bdd_elt(dir_.c_str(), "B.ZOR", "B.SAT", lu), 1);
    int lue = -1;
    // Looks for the cone by its type, 162, because its number may differ after reading. If none is
    // found, lue stays at -1 and the next check stops the test.
    for (int n = 0; !fin_elt(n); ++n)
        if (valid_elt(n) && l_type(n) == 162) lue = n;
    ASSERT_GE(lue, 0);
    // The body must be there straight after reading, before anything is re-executed. The execution
    // further down then shows that the record came back as well.
    ASSERT_NE(corps(lue), nullptr);
    EXPECT_NEAR(aitest::volume(corps(lue)), v, 1e-6 * v);
    EXPECT_EQ(exec_fonction(30230, lue), 0);
    EXPECT_NEAR(aitest::volume(corps(lue)), v, 1e-6 * v);
    // The edit code follows the kind of solid: 30182 for this cone, where the cylinder of the
    // re-edit test gives 30181.
    EXPECT_EQ(determine_nofo_acis(lue), 30182);
}

}  // namespace
