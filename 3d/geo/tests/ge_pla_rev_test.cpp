// The revolution and developed plane commands on the shared X server: the record and frame each
// writes, the duplicate revolution plane, typed radii and picked points with both development
// senses, a zero radius asked again, a failed cone leaving nothing, and the plane limit.
#include "ge_dialogue.h"
#include "ge_pla_etat.h"

#include <thread>

#include "ba_dmo.h"
#include "bd_pla.h"
#include "ge_pla.h"

namespace {

using getest::clic_;
using getest::Dialogue;
using getest::echap;
using getest::erreur;
using getest::frappe;
using getest::largeur_attendue;

class RevolutionCommand : public Dialogue {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|102|E102 plane refused|", "|0|240|E240 too many planes|", "|0|43|E43 radius too small|",
                "|0|511|E511 no cone|"};
    }
    void before_window() override
    {
        Dialogue::before_window();
        if (HasFatalFailure()) return;
        const char* invites[] = {"|0|1298|Radius or first point|", "|0|1299|Second point|",
                                 "|0|1300|Sense? -Plus -Minus|"};
        zvtest::ajoute_messages(rep_.path() / "MSG_MESS.DAT", invites, 3);
        f_me_close();
        f_er_close();
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
    }
    std::string limits() const override { return "MAXELT 1000\nMAXPLA 10\n"; }
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        maj_pla();
        bstate[BS_TRACE_PLAN] = 1;
        istate[IS_COUCHE] = 3;
        istate[IS_FENETRE_ACTIVE] = fen_;
        istate[IS_PLAN_ACTIF] = 1;
        tp[fen_] = 10;
    }
    static int dernier_plan()
    {
        for (int e = dernier_elt(); e >= 4; --e)
            if (l_type(e) >= 10 && l_type(e) <= 14) return e;
        return 0;
    }
    // The answer of the sense question by its initial.
    void sens(const char* lettre)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        vers(150, 100);
        tape(lettre);
    }
    // A free point at p (the pick gives it whole).
    static getest::Pick libre3(double x, double y, double z) { return {1, 0, 0, -1, 0, -1, 0, {x, y, z}}; }
};

// On the base plane: axes Z, X, Y at the base origin, the record of a revolution plane, current
// plane, undo mark; the same revolution plane again is refused with 102 and nothing changes.
TEST_F(RevolutionCommand, ARevolutionPlaneOnTheBasePlane)
{
    const int plans = lit_max_pla();
    ASSERT_EQ(joue([] { return planrev(305, 0); }, [] {}), 305);
    const int e = dernier_plan();
    ASSERT_GT(e, 0);
    EXPECT_EQ(lit_max_pla(), plans + 1);
    EXPECT_EQ(l_type(e), 11);
    const auto h = getest::record(e);
    EXPECT_EQ(h.ent, (std::vector<int>{12011, 301, 1}));
    EXPECT_EQ(h.pnt, (std::vector<int>{lire_pos_pla(1)}));
    EXPECT_EQ(h.mod, (std::vector<int>{0, -1}));
    EXPECT_EQ(h.dou, (std::vector<double>(6, 0.0)));
    ASSERT_EQ(h.tri.size(), 1u);
    EXPECT_EQ(h.tri[0].p0, MAXELT_gen);
    const auto f = getest::coords(e);
    const std::vector<double> attendu = {0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1};
    ASSERT_EQ(f.size(), 14u);
    for (int k = 0; k < 14; k++) EXPECT_NEAR(f[k], attendu[k], 1e-12) << k;
    EXPECT_EQ(istate[IS_PLAN_ACTIF], l_plan(e));
    EXPECT_EQ(l_couche(e), 3);
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, e);

    istate[IS_PLAN_ACTIF] = 1;
    const std::string avant = state();
    EXPECT_EQ(joue([] { return planrev(305, 0); }, [&] { largeurs_.push_back(ferme_fenetre_erreur()); }), 0);
    EXPECT_TRUE(state() == avant);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E102 plane refused")}));
}

// A typed radius of 40: 40 and 40 with the positive sense, -40 and -40 with the negative one;
// a zero radius is refused with 43 and asked again.
TEST_F(RevolutionCommand, TypedRadiusAndBothSenses)
{
    struct Cas {
        const char* lettre;
        double c;
    } cas[] = {{"p", 40}, {"m", -40}};
    for (const Cas& k : cas) {
        istate[IS_PLAN_ACTIF] = 1;
        ASSERT_EQ(joue([] { return plandev(306, 0); },
                       [&] {
                           saisit("40");
                           sens(k.lettre);
                       }),
                  306)
            << k.lettre;
        const int e = dernier_plan();
        ASSERT_GT(e, 0);
        const auto h = getest::record(e);
        EXPECT_EQ(h.ent, (std::vector<int>{12012, 301, 2})) << k.lettre;
        EXPECT_EQ(h.mod[1], k.c > 0 ? 0 : 1) << k.lettre;
        EXPECT_EQ(std::vector<double>(h.tri[0].pt, h.tri[0].pt + 3), (std::vector<double>{0, 40, 0}));
        const auto f = getest::coords(e);
        EXPECT_NEAR(f[12], k.c, 1e-12) << k.lettre;
        EXPECT_NEAR(f[13], k.c, 1e-12) << k.lettre;
        for (int i = 0; i < 9; i++) EXPECT_NEAR(f[i], (i == 2 || i == 3 || i == 7) ? 1 : 0, 1e-12) << i;
        EXPECT_EQ(noel_dmoins, e);
    }
    const std::string avant = state();
    EXPECT_EQ(dialogue([] { return plandev(306, 0); }, {frappe("0"), erreur(), echap()}), 0);
    EXPECT_TRUE(state() == avant);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E43 radius too small")}));
}

// Two picked points at radii 10 and 20, 5 apart along the axis: 10 and 12; two points of one
// radius at different heights fail with 511 and leave nothing of the plane.
TEST_F(RevolutionCommand, TwoPickedPoints)
{
    script_picks({libre3(10, 0, 0), libre3(0, 20, 5)});
    ASSERT_EQ(joue([] { return plandev(306, 0); },
                   [&] {
                       std::this_thread::sleep_for(std::chrono::milliseconds(400));
                       vers(150, 100), clic();
                       std::this_thread::sleep_for(std::chrono::milliseconds(400));
                       vers(150, 100), clic();
                       sens("p");
                   }),
              306);
    const int e = dernier_plan();
    ASSERT_GT(e, 0);
    const auto h = getest::record(e);
    EXPECT_EQ(h.ent[0], 11012);
    EXPECT_EQ(h.pnt[0], lire_pos_pla(1));
    // The clicked points are kept whole: the origin's polar angle (0 here) turns the axes.
    EXPECT_EQ(std::vector<double>(h.tri[0].pt, h.tri[0].pt + 3), (std::vector<double>{10, 0, 0}));
    EXPECT_EQ(std::vector<double>(h.tri[1].pt, h.tri[1].pt + 3), (std::vector<double>{0, 20, 5}));
    const auto f = getest::coords(e);
    EXPECT_NEAR(f[12], 10, 1e-12);
    EXPECT_NEAR(f[13], 12, 1e-12);
    const std::vector<double> axes = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    for (int k = 0; k < 9; k++) EXPECT_NEAR(f[k], axes[k], 1e-12) << k;

    istate[IS_PLAN_ACTIF] = 1;
    script_picks({libre3(10, 0, 0), libre3(0, 10, 5)});
    const std::string avant = getest::etat_plans();
    EXPECT_EQ(joue([] { return plandev(306, 0); },
                   [&] {
                       std::this_thread::sleep_for(std::chrono::milliseconds(400));
                       vers(150, 100), clic();
                       std::this_thread::sleep_for(std::chrono::milliseconds(400));
                       vers(150, 100), clic();
                       sens("p");
                       largeurs_.push_back(ferme_fenetre_erreur());
                   }),
              306);
    EXPECT_TRUE(getest::etat_plans() == avant);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E511 no cone")}));
}

// With the limit of planes reached both commands refuse with 240 and change nothing.
TEST_F(RevolutionCommand, TheLimitOfPlanesRefuses)
{
    while (lit_max_pla() < 9) {
        istate[IS_PLAN_ACTIF] = 1;
        ASSERT_EQ(joue([] { return plandev(306, 0); },
                       [&] {
                           saisit("5");
                           sens("p");
                       }),
                  306);
    }
    const std::string avant = state();
    EXPECT_EQ(dialogue([] { return planrev(305, 0); }, {erreur()}), 0);
    EXPECT_EQ(dialogue([] { return plandev(306, 0); }, {erreur()}), 0);
    EXPECT_TRUE(state() == avant);
    EXPECT_EQ(largeurs_,
              (std::vector<int>{largeur_attendue("E240 too many planes"), largeur_attendue("E240 too many planes")}));
}

}  // namespace
