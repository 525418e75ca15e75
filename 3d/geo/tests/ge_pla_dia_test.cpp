// The plane commands on the shared X server: typed and picked origins, angles in and out of
// range, going back, cancelling, the plane limit and the refusal of a view already made; the
// panel handler of the plane items and the window layouts when they are switched off.
#include "ge_dialogue.h"

#include <thread>

#include "ba_maj_svc.h"
#include "bd_pla.h"
#include "ge_pla.h"

namespace {

using getest::clic_;
using getest::Dialogue;
using getest::echap;
using getest::erreur;
using getest::frappe;
using getest::largeur_attendue;
using getest::libre;
using getest::point_elt;
using getest::retour;
using M3 = std::array<double, 9>;

M3 rz(double a) { return {cos(a), sin(a), 0, -sin(a), cos(a), 0, 0, 0, 1}; }
M3 rx(double a) { return {1, 0, 0, 0, cos(a), sin(a), 0, -sin(a), cos(a)}; }
M3 mul(const M3& a, const M3& b)
{
    M3 c{};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++) c[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return c;
}
M3 zxz(double a1, double a2, double a3)
{
    const double k = M_PI / 180;
    return mul(mul(rz(a3 * k), rx(a2 * k)), rz(a1 * k));
}

class PlaneCommand : public Dialogue {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|102|E102 plane refused|", "|0|240|E240 too many planes|", "|0|99|E99 type three values|"};
    }
    // The prompts of the steps, and the view question with answers of known initials.
    void before_window() override
    {
        Dialogue::before_window();
        if (HasFatalFailure()) return;
        const char* invites[] = {"|0|379|Which view? -Aview -Bview -Cview -Dview|", "|0|243|Origin: pick or type|",
                                 "|0|245|Three angles|"};
        zvtest::ajoute_messages(rep_.path() / "MSG_MESS.DAT", invites, 3);
        f_me_close();
        f_er_close();
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
        // Reading the calculator words again gave back the value separator the gestures use.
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
    }
    // The plane element written last, 0 when the last element is no plane.
    static int dernier_plan()
    {
        for (int e = dernier_elt(); e >= 4; --e)
            if (l_type(e) >= 10 && l_type(e) <= 14) return e;
        return 0;
    }
    static void expect_frame(int e, const M3& m, std::array<double, 3> o, const std::string& quoi)
    {
        const auto f = getest::coords(e);
        ASSERT_EQ(f.size(), 14u) << quoi;
        for (int k = 0; k < 9; k++) EXPECT_NEAR(f[k], m[k], 1e-9) << quoi << " " << k;
        for (int k = 0; k < 3; k++) EXPECT_NEAR(f[9 + k], o[k], 1e-9) << quoi << " origin " << k;
    }
};

// By three angles: typed angles and origin, an angle beyond a turn asked again, a picked origin,
// a step back; each time the plane becomes the current one and one undo mark is left.
TEST_F(PlaneCommand, ThreeAnglesTypedOrPicked)
{
    const int q = element(1, {4, 5, 6});
    struct Cas {
        const char* quoi;
        std::vector<getest::Pick> picks;
        std::vector<getest::Geste> gestes;
        int typdef;
        std::array<double, 3> ang, ori;
    };
    const Cas cas[] = {
        {"typed", {}, {frappe("10;20;30"), frappe("1;2;3")}, 12110, {10, 20, 30}, {1, 2, 3}},
        {"a full turn and beyond", {}, {frappe("360.5;0;0"), frappe("360;0;-360"), frappe("0;0;0")}, 12110,
         {360, 0, -360}, {0, 0, 0}},
        {"picked origin", {point_elt(q, 4, 5)}, {frappe("0;90;0"), clic_()}, 11110, {0, 90, 0}, {4, 5, 6}},
        {"back from the origin", {}, {frappe("1;1;1"), retour(), frappe("5;0;0"), frappe("7;0;0")}, 12110,
         {5, 0, 0}, {7, 0, 0}},
    };
    for (const Cas& c : cas) {
        script_picks(c.picks);
        const int plans = lit_max_pla();
        nofo_dmoins = nofo_dapp = 0;
        ASSERT_EQ(dialogue([] { return plan3axes(303, 0); }, c.gestes), 303) << c.quoi;
        const int e = dernier_plan();
        ASSERT_GT(e, 0) << c.quoi;
        EXPECT_EQ(lit_max_pla(), plans + 1) << c.quoi;
        EXPECT_EQ(getest::record(e).ent[0], c.typdef) << c.quoi;
        expect_frame(e, zxz(c.ang[0], c.ang[1], c.ang[2]), c.ori, c.quoi);
        EXPECT_EQ(istate[IS_PLAN_ACTIF], l_plan(e)) << c.quoi;
        EXPECT_EQ(l_couche(e), 3) << c.quoi;
        EXPECT_EQ(nofo_dapp, 303) << c.quoi;
        EXPECT_EQ(nofo_dmoins, 150) << c.quoi;
        EXPECT_EQ(noel_dmoins, e) << c.quoi;
        istate[IS_PLAN_ACTIF] = 0;
    }
}

// Cancelled at any step, nothing is written and the command goes back to the menu.
TEST_F(PlaneCommand, CancelWritesNothing)
{
    for (int etapes = 0; etapes < 2; etapes++) {
        std::vector<getest::Geste> g;
        if (etapes) g.push_back(frappe("1;2;3"));
        g.push_back(echap());
        const std::string avant = state();
        EXPECT_EQ(dialogue([] { return plan3axes(304, 0); }, g), 0) << etapes;
        EXPECT_EQ(state(), avant) << etapes;
    }
}

// A new origin (320): named after the number of planes, axis 2, no angle, origin first.
TEST_F(PlaneCommand, NewOriginStartsAtTheOrigin)
{
    const int plans = lit_max_pla();
    ASSERT_EQ(dialogue([] { return plan1axe(320, 0); }, {frappe("8;9;10")}), 320);
    const int e = dernier_plan();
    char nom[256];
    l_snom(nom, e);
    char num[32];
    str_ftoa(num, plans, 3, 0);
    EXPECT_EQ(std::string(nom), std::string("Origin #") + num);
    EXPECT_EQ(getest::record(e).ent[0], 12110);
    expect_frame(e, zxz(0, 0, 0), {8, 9, 10}, "new origin");
}

// With the limit of planes reached (MAXPLA 10, 9 planes) the commands refuse with 240.
TEST_F(PlaneCommand, TheLimitOfPlanesRefuses)
{
    while (lit_max_pla() < 8)
        ASSERT_EQ(dialogue([] { return plan1axe(320, 0); }, {frappe("0;0;0")}), 320);
    ASSERT_EQ(dialogue([] { return plan1axe(320, 0); }, {frappe("0;0;0")}), 320);
    ASSERT_EQ(lit_max_pla(), 9);
    const std::string avant = state();
    EXPECT_EQ(dialogue([] { return plan3axes(303, 0); }, {erreur()}), 0);
    EXPECT_EQ(state(), avant);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E240 too many planes")}));
}

// A current developed plane is refused as reference: 102, and without an origin to ask the
// step ends with 17; any current plane is taken when the kind is not checked.
TEST_F(PlaneCommand, TheReferencePlaneStepChecksTheKind)
{
    int p = 0;
    ASSERT_EQ(dialogue([] { return plan1axe(320, 0); }, {frappe("0;0;0")}), 320);
    p = l_plan(dernier_plan());
    const int pos = lire_pos_pla(p);
    e_type(12, pos);
    maj_pla();
    istate[IS_PLAN_ACTIF] = p;
    double o[3];
    int p0, p1, pplan, m0, m1, f1 = fen_, typlan, nplan;
    PARAM_MIRE mire{};
    EXPECT_EQ(dialogue([&] { return moni_ref_plan(0, 0, &mire, o, &p0, &p1, &pplan, &m0, &m1, &f1, &typlan, &nplan); },
                       {erreur()}),
              17);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E102 plane refused")}));
    EXPECT_EQ(moni_ref_plan(0, -1, &mire, o, &p0, &p1, &pplan, &m0, &m1, &f1, &typlan, &nplan), 0);
    EXPECT_EQ(pplan, pos);
    EXPECT_EQ(typlan, PLA_ORIGINE_TAPEE);
    EXPECT_EQ(moni_ref_plan(0, 2, &mire, o, &p0, &p1, &pplan, &m0, &m1, &f1, &typlan, &nplan), 0);
    // No plane element as current plane: plane 1 is taken.
    istate[IS_PLAN_ACTIF] = 0;
    EXPECT_EQ(moni_ref_plan(0, 0, &mire, o, &p0, &p1, &pplan, &m0, &m1, &f1, &typlan, &nplan), 0);
    EXPECT_EQ(pplan, lire_pos_pla(1));
}

// A view plane on the current reference, then the same view again: it is found on the same
// reference plane, refused with 102, and the view is asked again instead of the refusal being
// repeated; Escape ends the command with nothing more written.
TEST_F(PlaneCommand, AViewAlreadyMadeOnTheSameReferenceIsRefused)
{
    const int plans = lit_max_pla();
    auto reponse = [this](const char* lettre) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        vers(150, 100);
        tape(lettre);
    };
    ASSERT_EQ(joue([] { return planort(308, 0); }, [&] { reponse("a"); }), 308);
    ASSERT_EQ(lit_max_pla(), plans + 1);
    const int e = dernier_plan();
    EXPECT_EQ(getest::record(e).ent[0], 12613);
    EXPECT_EQ(getest::record(e).pnt[0], lire_pos_pla(1));
    EXPECT_EQ(l_type(e), 13);
    const std::string avant = state();
    int largeur = 0;
    EXPECT_EQ(joue([] { return planort(308, 0); },
                   [&] {
                       reponse("a");
                       largeur = ferme_fenetre_erreur();
                       std::this_thread::sleep_for(std::chrono::milliseconds(500));
                       vers(300, 200);
                       touche(XK_Escape);
                   }),
              0);
    EXPECT_EQ(largeur, largeur_attendue("E102 plane refused"));
    EXPECT_EQ(state(), avant);
    // Another view on the same reference is made.
    ASSERT_EQ(joue([] { return planort(308, 0); }, [&] { reponse("c"); }), 308);
    EXPECT_EQ(getest::record(dernier_plan()).ent[0], 12813);
}

// The panel handler of the plane items.
TEST_F(PlaneCommand, PanelHandlerOfThePlaneItems)
{
    int res = 0;
    char t[80] = "";
    istate[IS_CHOIX_CONSTRUCTION_PLAN] = 2;
    EXPECT_EQ(maj_state_plan(2, 296, 4, 0, t, 0, &res), 1);
    EXPECT_EQ(istate[IS_CHOIX_CONSTRUCTION_PLAN], 2);
    EXPECT_EQ(maj_state_plan(2, 296, 3, 0, t, 0, &res), 1);
    EXPECT_EQ(istate[IS_CHOIX_CONSTRUCTION_PLAN], 3);
    EXPECT_EQ(maj_state_plan(2, 296, 2, 0, t, 0, &res), 1);
    EXPECT_EQ(istate[IS_CHOIX_CONSTRUCTION_PLAN], 2);
    EXPECT_EQ(maj_state_plan(2, 295, 3, 0, t, 0, &res), 1);
    EXPECT_EQ(istate[IS_CONVENTION_PLAN], 3);
    rstate[RS_ANGC_PLAN] = 1;
    EXPECT_EQ(maj_state_plan(3, 295, 0, 360.00001, t, 0, &res), 1);
    EXPECT_EQ(rstate[RS_ANGC_PLAN], 360.00001);
    EXPECT_EQ(maj_state_plan(3, 295, 0, 361, t, 0, &res), 1);
    EXPECT_EQ(rstate[RS_ANGC_PLAN], 360.00001);
    EXPECT_EQ(maj_state_plan(3, 300, 0, -1234.5, t, 0, &res), 1);
    EXPECT_EQ(rstate[RS_POINTS_PLAN_Z1], -1234.5);
    bstate[BS_SENS_DEVELOPPEMENT] = 0;
    EXPECT_EQ(maj_state_plan(1, 523, 0, 0, t, 0, &res), 1);
    EXPECT_EQ(bstate[BS_SENS_DEVELOPPEMENT], 1);
    // Values being loaded change nothing; items of other families are left to their handlers.
    EXPECT_EQ(maj_state_plan(1, 523, 0, 0, t, 1, &res), 1);
    EXPECT_EQ(bstate[BS_SENS_DEVELOPPEMENT], 1);
    for (auto [g, i] : {std::pair{2, 294}, {2, 305}, {3, 290}, {3, 310}, {1, 524}})
        EXPECT_EQ(maj_state_plan(g, i, 0, 0, t, 0, &res), 0) << g << " " << i;
}

// Switched off (boolean item 546), the window layouts change nothing.
TEST_F(PlaneCommand, LayoutsSwitchedOffLeaveTheWindows)
{
    bstate[BS_MODE_FEUILLE] = 1;
    const int n = istate[IS_NB_FENETRES], w = ordfen[1];
    EXPECT_EQ(une_vue(321, 0), 0);
    EXPECT_EQ(quatre_vues(309, 0), 0);
    EXPECT_EQ(istate[IS_NB_FENETRES], n);
    EXPECT_EQ(ordfen[1], w);
}

}  // namespace
