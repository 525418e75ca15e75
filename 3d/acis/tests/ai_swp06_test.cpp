// The sweep command on a real piece: typed and picked vectors, a line that moves and the sweep
// that follows it, re-executions from the solid's own body, failed replays, and the monitor by
// scripted answers with the piece compared whole after every refusal.
#include "ai_dessin_test.h"
#include "ai_prof_test.h"
#include "ai_script.h"
#include "ai_script_obj.h"
#include "ai_swp.h"

#include "agc_bdd.h"
#include "ai_cmd.h"
#include "ba_dmo.h"
#include "bd_eta.h"

#include <BRepCheck_Analyzer.hxx>

namespace {

using aitest::P;

class Sweep : public aitest::CommandesProfil {
  protected:
    // A box solid element of its own body, numbered as the piece's bodies are.
    int pave(double a, double b, double c)
    {
        BODY* corps = aitest::boite(a, b, c);
        cree_attrib_body(corps);
        const int e = solide(160, corps);
        double boite[6] = {0, 0, 0, a, b, c};
        e_tabfca(3, 2, boite, e);
        return e;
    }
    static int balaye(int debut, int ivec, int invvec, P v, int* err)
    {
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        int e = MAXELT_gen;
        EXPECT_EQ(ecrit_acis_objet_sweep(1, 30135, debut, ivec, invvec, v.data(), 0, 0, 0, 0, etat, 150, 0, 0, &e), 0);
        *err = exec_acis_objet_sweep(30235, e);
        return e;
    }
};

// A typed vector stored as three doubles, point 0 reading back as no element; the solid keeps
// its own body; the result is the closed form's; re-executing gives the same solid again.
TEST_F(Sweep, ATypedVector)
{
    const int s = pave(10, 20, 30);
    BODY* source = corps(s);
    const double v0 = aitest::volume(source);
    int err = -1;
    const int e = balaye(s, -1, 0, {0, 0, 7}, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(l_type(e), 150);
    EXPECT_EQ(l_exis(e), 1);
    EXPECT_EQ(tes_dou_his(e), 3);
    EXPECT_EQ(tes_mod_his(e), 0);
    int p0 = 0, p1 = 0, i0 = 0, i1 = 0, i2 = -1;
    l_pnt_his(0, &p0, e);
    l_pnt_his(1, &p1, e);
    l_ent_his(0, &i0, e);
    l_ent_his(1, &i1, e);
    l_ent_his(2, &i2, e);
    EXPECT_EQ(p0, MAXELT_gen);
    EXPECT_EQ(p1, s);
    EXPECT_EQ(std::vector<int>({i0, i1, i2}), std::vector<int>({30135, 30235, 0}));
    EXPECT_NE(corps(e), source);
    EXPECT_EQ(corps(s), source);
    EXPECT_DOUBLE_EQ(aitest::volume(source), v0);
    EXPECT_NEAR(aitest::volume(corps(e)), 10 * 20 * 37, 1e-6);
    EXPECT_NEAR(aitest::boite(e)[5], 37, 1e-6);
    // Every face and edge numbered once after the replay.
    std::vector<int> n = aitest::numeros(corps(e));
    std::sort(n.begin(), n.end());
    for (std::size_t i = 0; i < n.size(); ++i) EXPECT_EQ(n[i], int(i) + 1);
    // Again: from the solid's body, not from the swept one.
    ASSERT_EQ(exec_acis_objet_sweep(30235, e), 0);
    EXPECT_NEAR(aitest::volume(corps(e)), 10 * 20 * 37, 1e-6);
    EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(corps(e))).IsValid());
}

// A picked line by reference: 40 long, modifier above 9, the sweep goes 40 backwards; the line
// made 25 long and the piece re-executed, the sweep follows it.
TEST_F(Sweep, APickedLineFollowsIt)
{
    const int s = pave(10, 10, 10);
    int ligne = segment({50, 0, 0}, {50, 0, 40});
    int err = -1;
    const int e = balaye(s, ligne, 12, {0, 0, 0}, &err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(tes_dou_his(e), 0);
    EXPECT_EQ(tes_mod_his(e), 1);
    auto b = aitest::boite(e);
    EXPECT_NEAR(b[2], -40, 1e-6);
    EXPECT_NEAR(b[5], 10, 1e-6);
    EXPECT_NEAR(aitest::volume(corps(e)), 10 * 10 * 50, 1e-6);
    // Forwards with modifier 2.
    int err2 = -1;
    const int e2 = balaye(s, ligne, 2, {0, 0, 0}, &err2);
    ASSERT_EQ(err2, 0);
    EXPECT_NEAR(aitest::boite(e2)[5], 50, 1e-6);
    P p{50, 0, 0}, q{50, 0, 25};
    ASSERT_EQ(ecrit_segmentgeom_s(0, 1400, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, p.data(), q.data(), &ligne), 0);
    ASSERT_EQ(exec_segmentgeom(212, ligne), 0);
    ASSERT_EQ(exec_acis_objet_sweep(30235, e), 0);
    b = aitest::boite(e);
    EXPECT_NEAR(b[2], -25, 1e-6);
    EXPECT_NEAR(aitest::volume(corps(e)), 10 * 10 * 35, 1e-6);
}

// Replays that fail clear the existence flag and leave the solid's body as it was: no record
// (119), a non-solid reference (151), a solid without body (153), a null vector (388).
TEST_F(Sweep, FailedReplays)
{
    const int s = pave(10, 20, 30);
    const int ligne = segment({0, 0, 0}, {0, 0, 10});
    BODY* source = corps(s);
    const int sans_corps = solide(161, nullptr);
    struct Cas {
        const char* quoi;
        int debut;
        P v;
        int attendu;
    };
    const std::vector<Cas> cas = {
        {"not a solid", ligne, {0, 0, 5}, 151},
        {"no body", sans_corps, {0, 0, 5}, 153},
        {"null vector", s, {0, 0, 0}, 388},
    };
    for (const Cas& k : cas) {
        const kit_counts kc = kit_live_counts();
        int err = -1;
        const int e = balaye(k.debut, -1, 0, k.v, &err);
        EXPECT_EQ(err, k.attendu) << k.quoi;
        EXPECT_EQ(l_exis(e), 0) << k.quoi;
        EXPECT_TRUE(kit_live_counts() == kc) << k.quoi;
        EXPECT_EQ(corps(s), source);
        EXPECT_NEAR(aitest::volume(source), 6000, 1e-9);
    }
    int err = -1;
    const int e = balaye(s, -1, 0, {0, 0, 5}, &err);
    ASSERT_EQ(err, 0);
    sup_his(e);
    EXPECT_EQ(exec_acis_objet_sweep(30235, e), 119);
}

// The monitor: a solid picked, the vector typed or a line picked; a pick that is no solid, a
// circle, an angle and a null vector asked again; 35 back, 17 cancelling. After a sweep the
// solid is gone and the new element holds the swept body; every refusal leaves the piece whole.
TEST_F(Sweep, TheMonitorFollowsItsAnswers)
{
    using namespace aitest;
    const int ligne = segment({50, 0, 0}, {50, 0, 40});
    const int rond = cercle({0, 200, 0}, 10);
    auto direction = [](int code, int genre, int elt, int mod, P v) {
        Direction d;
        d.code = code, d.genre = genre, d.elt = elt, d.mod = mod;
        for (int i = 0; i < 3; ++i) d.v[i] = v[i];
        return d;
    };
    auto pique = [](int code, int elt) {
        Pique p;
        p.code = code, p.elt = elt;
        return p;
    };
    struct Cas {
        const char* quoi;
        std::vector<int> piques;  // -2: answer 35, -3: the solid, -4: 17
        std::vector<Direction> directions;
        int retour;
        std::size_t nb_piques, nb_vecteurs;
        double haut;  // 0: nothing made
    };
    const std::vector<Cas> cas = {
        {"typed", {-3}, {direction(0, 2, -1, 0, {0, 0, 5})}, 30135, 1, 1, 15},
        {"a line", {-3}, {direction(0, 5, ligne, 2, {0, 0, 1})}, 30135, 1, 1, 50},
        {"no solid, then one", {ligne, -3}, {direction(0, 2, -1, 0, {0, 0, 3})}, 30135, 2, 1, 13},
        {"a circle, an angle, a null vector, then typed",
         {-3},
         {direction(0, 5, rond, 0, {0, 0, 1}), direction(0, 1, -1, 0, {45, 0, 0}), direction(0, 2, -1, 0, {0, 0, 0}),
          direction(0, 2, -1, 0, {0, 0, 2})},
         30135, 1, 4, 12},
        {"back from the vector", {-3, -3}, {direction(35, 2, -1, 0, {0, 0, 0}), direction(0, 2, -1, 0, {0, 0, 1})}, 30135, 2, 2, 11},
        {"cancelled", {-4}, {}, 0, 1, 0, 0},
        {"cancelled at the vector", {-3}, {direction(17, 2, -1, 0, {0, 0, 0})}, 0, 1, 1, 0},
    };
    for (const Cas& k : cas) {
        const int s = pave(10, 10, 10);
        script() = {};
        script_obj() = {};
        script().actif = true;
        for (int p : k.piques) script_obj().piques.push_back(p == -2 ? pique(35, -1) : p == -3 ? pique(0, s) : p == -4 ? pique(17, -1) : pique(0, p));
        for (const Direction& d : k.directions) script_obj().directions.push_back(d);
        const std::string avant = piece();
        const int dernier = dernier_elt();
        EXPECT_EQ(acis_objet_sweep(30135, 0), k.retour) << k.quoi;
        EXPECT_EQ(script_obj().masques.size(), k.nb_piques) << k.quoi;
        for (int m : script_obj().masques) EXPECT_EQ(m, 98) << k.quoi;
        EXPECT_EQ(script_obj().invites.size(), k.nb_vecteurs) << k.quoi;
        for (int i : script_obj().invites) EXPECT_EQ(i, 8904) << k.quoi;
        script().actif = false;
        if (k.haut == 0) {
            EXPECT_EQ(piece(), avant) << k.quoi;
            continue;
        }
        const int e = dernier_elt();
        ASSERT_EQ(e, dernier + 1) << k.quoi;
        EXPECT_FALSE(valid_elt(s)) << k.quoi;
        EXPECT_EQ(l_type(e), 150) << k.quoi;
        EXPECT_NEAR(aitest::boite(e)[5], k.haut, 1e-6) << k.quoi;
        EXPECT_NEAR(aitest::volume(corps(e)), 100 * k.haut, 1e-6) << k.quoi;
    }
}

// A solid without body: the replay's 153 shown, and nothing left of the run.
TEST_F(Sweep, ASolidWithoutBodyLeavesNothing)
{
    using namespace aitest;
    const int s = solide(161, nullptr);
    script() = {};
    script_obj() = {};
    script().actif = true;
    Pique p;
    p.elt = s;
    script_obj().piques.push_back(p);
    Direction d;
    d.genre = 2;
    d.v[2] = 5;
    script_obj().directions.push_back(d);
    const std::string avant = piece();
    const kit_counts kc = kit_live_counts();
    EXPECT_EQ(acis_objet_sweep(30135, 0), 30135);
    EXPECT_EQ(script().erreurs, std::vector<int>{153});
    script().actif = false;
    EXPECT_EQ(piece(), avant);
    EXPECT_TRUE(valid_elt(s));
    EXPECT_TRUE(kit_live_counts() == kc);
}

// The command replaces the solid by the swept one in one undo step: the undo takes the swept
// solid away and gives the source back, holding its own body, the piece as it was before.
TEST_F(Sweep, UndoGivesTheSourceBackWithItsOwnBody)
{
    using namespace aitest;
    const int s = pave(10, 10, 10);
    BODY* source = corps(s);
    script() = {};
    script_obj() = {};
    script().actif = true;
    Pique p;
    p.elt = s;
    script_obj().piques.push_back(p);
    Direction d;
    d.genre = 2;
    d.v[2] = 5;
    script_obj().directions.push_back(d);
    const std::string avant = piece();
    ASSERT_EQ(acis_objet_sweep(30135, 0), 30135);
    script().actif = false;
    const int e = dernier_elt();
    ASSERT_FALSE(valid_elt(s));
    ASSERT_NE(corps(e), source);
    EXPECT_NEAR(aitest::volume(corps(e)), 1500, 1e-6);
    testing::internal::CaptureStdout();
    traite_dmoins(36, 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(valid_elt(s));
    EXPECT_FALSE(valid_elt(e));
    ASSERT_EQ(corps(s), source);
    EXPECT_NEAR(aitest::volume(corps(s)), 1000, 1e-6);
    EXPECT_EQ(piece(), avant);
}

}  // namespace
