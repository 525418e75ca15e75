// The section plane command on the shared X server: angles at and beyond a full turn, typed and
// picked origins, going back to the angle, cancelling, a refused reference and the plane limit.
#include "ge_dialogue.h"
#include "ge_pla_etat.h"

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
using getest::point_elt;
using getest::retour;

class SectionCommand : public Dialogue {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|102|E102 plane refused|", "|0|240|E240 too many planes|"};
    }
    void before_window() override
    {
        Dialogue::before_window();
        if (HasFatalFailure()) return;
        const char* invites[] = {"|0|510|Angle of the section|", "|0|243|Origin: pick or type|"};
        zvtest::ajoute_messages(rep_.path() / "MSG_MESS.DAT", invites, 2);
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
};

// On the base plane: the axes for angles 0, 90, a full turn either way (360.5 asked again), a
// picked origin and a step back to the angle; the record, current plane and undo mark each time.
TEST_F(SectionCommand, AnglesAndOrigins)
{
    const int q = element(1, {4, 5, 6});
    struct Cas {
        const char* quoi;
        std::vector<getest::Pick> picks;
        std::vector<getest::Geste> gestes;
        int typdef;
        double angc;
        std::array<double, 9> m;
        std::array<double, 3> ori;
    } cas[] = {
        {"angle 0", {}, {frappe("0"), frappe("1;2;3")}, 12014, 0, {1, 0, 0, 0, 0, 1, 0, -1, 0}, {1, 2, 3}},
        {"angle 90", {}, {frappe("90"), frappe("0;0;0")}, 12014, 90, {0, 1, 0, 0, 0, 1, 1, 0, 0}, {0, 0, 0}},
        {"beyond a turn, then a turn", {}, {frappe("360.5"), frappe("360"), frappe("0;0;0")}, 12014, 360,
         {1, 0, 0, 0, 0, 1, 0, -1, 0}, {0, 0, 0}},
        {"minus a turn", {}, {frappe("-360"), frappe("0;0;0")}, 12014, -360, {1, 0, 0, 0, 0, 1, 0, -1, 0}, {0, 0, 0}},
        {"picked origin", {point_elt(q, 4, 5)}, {frappe("90"), clic_()}, 11014, 90, {0, 1, 0, 0, 0, 1, 1, 0, 0},
         {4, 5, 6}},
        {"back to the angle", {}, {frappe("10"), retour(), frappe("0"), frappe("7;8;9")}, 12014, 0,
         {1, 0, 0, 0, 0, 1, 0, -1, 0}, {7, 8, 9}},
    };
    for (const Cas& c : cas) {
        script_picks(c.picks);
        istate[IS_PLAN_ACTIF] = 1;
        const int plans = lit_max_pla();
        nofo_dmoins = 0;
        ASSERT_EQ(dialogue([] { return plancou(311, 0); }, c.gestes), 311) << c.quoi;
        const int e = dernier_plan();
        ASSERT_GT(e, 0) << c.quoi;
        EXPECT_EQ(lit_max_pla(), plans + 1) << c.quoi;
        EXPECT_EQ(l_type(e), 14) << c.quoi;
        const auto h = getest::record(e);
        EXPECT_EQ(h.ent, (std::vector<int>{c.typdef, 301, 1})) << c.quoi;
        EXPECT_EQ(h.dou, (std::vector<double>{c.angc, 90, 0, c.angc, 90, 0})) << c.quoi;
        EXPECT_EQ(h.pnt, (std::vector<int>{lire_pos_pla(1)})) << c.quoi;
        EXPECT_EQ(h.mod, (std::vector<int>{0, -1})) << c.quoi;
        EXPECT_EQ(h.tri[0].p0, c.typdef == 11014 ? q : MAXELT_gen) << c.quoi;
        const auto f = getest::coords(e);
        ASSERT_EQ(f.size(), 14u);
        for (int k = 0; k < 9; k++) EXPECT_NEAR(f[k], c.m[k], 1e-12) << c.quoi << " " << k;
        for (int k = 0; k < 3; k++) EXPECT_NEAR(f[9 + k], c.ori[k], 1e-12) << c.quoi << " origin " << k;
        EXPECT_EQ(istate[IS_PLAN_ACTIF], l_plan(e)) << c.quoi;
        EXPECT_EQ(nofo_dmoins, 150) << c.quoi;
        EXPECT_EQ(noel_dmoins, e) << c.quoi;
    }
}

// Cancelled at the angle or at the origin: nothing written, back to the menu.
TEST_F(SectionCommand, CancelWritesNothing)
{
    for (int etapes = 0; etapes < 2; etapes++) {
        std::vector<getest::Geste> g;
        if (etapes) g.push_back(frappe("45"));
        g.push_back(echap());
        const std::string avant = state();
        EXPECT_EQ(dialogue([] { return plancou(311, 0); }, g), 0) << etapes;
        EXPECT_TRUE(state() == avant) << etapes;
    }
}

// A current developed plane is refused as reference (102) and the origin is asked again; with
// the limit of planes reached the command refuses with 240. Nothing changes either way.
TEST_F(SectionCommand, RefusedReferenceAndTheLimit)
{
    ASSERT_EQ(dialogue([] { return plancou(311, 0); }, {frappe("0"), frappe("0;0;0")}), 311);
    const int e = dernier_plan();
    e_type(12, e);
    maj_pla();
    istate[IS_PLAN_ACTIF] = l_plan(e);
    const std::string avant = getest::etat_plans();
    EXPECT_EQ(dialogue([] { return plancou(311, 0); }, {frappe("0"), frappe("0;0;0"), erreur(), echap()}), 0);
    EXPECT_TRUE(getest::etat_plans() == avant);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E102 plane refused")}));
    e_type(14, e);
    maj_pla();
    largeurs_.clear();
    while (lit_max_pla() < 9) {
        istate[IS_PLAN_ACTIF] = 1;
        ASSERT_EQ(dialogue([] { return plancou(311, 0); }, {frappe("0"), frappe("0;0;0")}), 311);
    }
    const std::string plein = state();
    EXPECT_EQ(dialogue([] { return plancou(311, 0); }, {erreur()}), 0);
    EXPECT_TRUE(state() == plein);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E240 too many planes")}));
}

}  // namespace
