// Plane deletion on the shared X server: by number and by the command, refused for planes in
// use (an element, another plane made on it, machining trajectories) with the piece and the
// undo left as they were, done with an undo that gives the whole piece back; and the Frenet
// plane, refused while the curve library gives no frame.
#include "ge_dialogue.h"
#include "ge_pla_etat.h"

#include "ap_cmd.h"
#include "ba_dmo.h"
#include "bd_cyc.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "ge_pla.h"

namespace {

using getest::Dialogue;
using getest::echap;
using getest::erreur;
using getest::largeur_attendue;

class PlaneDeletion : public Dialogue {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|202|E202 plane in use|", "|0|240|E240 too many planes|", "|0|101|E101 no Frenet frame|"};
    }
    void before_window() override
    {
        Dialogue::before_window();
        if (HasFatalFailure()) return;
        const char* invites[] = {"|0|2|Point on a line, arc or curve|"};
        zvtest::ajoute_messages(rep_.path() / "MSG_MESS.DAT", invites, 1);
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
        bstate[BS_TRACE_PLAN] = 0;
        istate[IS_GENRE_TRAVAIL] = 0;
        istate[IS_COUCHE] = 3;
        istate[IS_FENETRE_ACTIVE] = fen_;
        istate[IS_PLAN_ACTIF] = 1;
        tp[fen_] = 10;
    }
    // A plane by angles on reference element ref (0: none); its number, its element in *elt.
    static int plan(int ref, int* elt = nullptr, const char* nom = "P")
    {
        int p = lit_max_pla(), e = 0;
        const double a[3] = {10, 20, 30}, z[3] = {0, 0, 0};
        EXPECT_EQ(ecrit_plan(12110, &p, 0, 3, -1, -1, -1, -1, -1, -1, -1, -1, ref, 0, 0, 0, 0, 0, 0, 0, 0, 0, a, z, z,
                             z, z, nom, &e),
                  0);
        EXPECT_EQ(exec_plan(301, e), 0);
        maj_pla();
        if (elt) *elt = e;
        return p;
    }
    // A profile whose cycles each have a trajectory sub-record in plane p.
    static void trajectoires(int p, int cycles)
    {
        const int pr = aj_bdd_pro();
        ASSERT_GT(pr, 0);
        ASSERT_EQ(cre_cyc_pro(cycles, pr), 1);
        for (int i = 0; i < cycles; i++) {
            CYCLE c;
            init_cycle(&c);
            c.nbsscyc = 1;
            ASSERT_EQ(e_struct_cyc_pro(&c, i, pr), 1);
            CYCTRAJET t;
            init_cyctrajet(&t);
            t.npla = NOPLAN(p);
            ASSERT_EQ(e_struct_cyc_tra_pro(&t, 0, i, pr), 1);
        }
    }
    // The undo record as it stands.
    static std::array<int, 4> annulation() { return {nofo_dapp, nofo_dmoins, f_dmoins, noel_dmoins}; }
    // Runs f, closing each error window it opens; the widths of the windows closed.
    std::vector<int> ferme(const std::function<int()>& f, int fenetres, int* r)
    {
        std::vector<int> l;
        *r = joue(f, [&] {
            for (int k = 0; k < fenetres; k++) l.push_back(ferme_fenetre_erreur());
        });
        return l;
    }
    void SetUpPieces()
    {
        a_ = plan(0, &ea_, "A");
        b_ = plan(ea_, nullptr, "B");
        c_ = plan(0, &ec_, "C");
        d_ = plan(0, nullptr, "D");
        t_ = plan(0, nullptr, "T");
        e_plan(d_, element(1, {1, 1, 1}));
    }
    // The names of the planes, in element order (deletions compact the piece and renumber).
    static std::string plans()
    {
        std::string n;
        for (int e = 4; !fin_elt(e); ++e)
            if (valid_elt(e) && l_type(e) >= 10 && l_type(e) <= 14) {
                char nom[400] = "";
                l_snom(nom, e);
                n += std::string(nom) + " ";
            }
        return n;
    }
    int a_ = 0, b_ = 0, c_ = 0, d_ = 0, t_ = 0, ea_ = 0, ec_ = 0;
};

// By number: plane 0, plane 1, a number no plane holds, a plane another plane is made on, a
// plane holding an element and a plane of a trajectory are refused with 202, leaving the piece
// and the pending undo as they were.
TEST_F(PlaneDeletion, ByNumberRefusesPlanesInUse)
{
    SetUpPieces();
    trajectoires(t_, 1);
    prep_dmoins(777, 150, fen_, 5);
    const std::string avant = getest::etat_plans();
    const auto undo = annulation();
    const int m202 = largeur_attendue("E202 plane in use");
    for (int p : {0, 1, 9, a_, d_, t_}) {
        int r = -1;
        EXPECT_EQ(ferme([p] { return supprime_physiquement_plan(p); }, 1, &r), std::vector<int>{m202}) << p;
        EXPECT_EQ(r, 0) << p;
        EXPECT_TRUE(getest::etat_plans() == avant) << p;
        EXPECT_EQ(annulation(), undo) << p;
    }
}

// By number: a free plane goes with its axes group, the plane table forgets it, a current plane
// at or above it falls back to plane 1, and the undo gives the whole piece back.
TEST_F(PlaneDeletion, ByNumberDeletesAndUndoes)
{
    SetUpPieces();
    istate[IS_PLAN_ACTIF] = t_;
    const std::string avant = getest::etat_plans();
    const int plans0 = lit_max_pla();
    ASSERT_EQ(plans(), "REFERENCE A B C D T ");
    EXPECT_EQ(supprime_physiquement_plan(c_), 1);
    EXPECT_EQ(plans(), "REFERENCE A B D T ");
    EXPECT_EQ(lit_max_pla(), plans0 - 1);
    // Nothing of the plane stays: every valid element lies in a plane that exists.
    for (int e = 4; !fin_elt(e); ++e) {
        if (valid_elt(e) && l_plan(e) > 0) {
            EXPECT_GT(lire_pos_pla(l_plan(e)), 0) << e;
        }
    }
    EXPECT_EQ(istate[IS_PLAN_ACTIF], 1);
    EXPECT_EQ(nofo_dmoins, 198);
    traite_dmoins(36, 0);
    maj_pla();
    EXPECT_TRUE(getest::etat_plans() == avant);
    EXPECT_EQ(lire_pos_pla(c_), ec_);
    // A current plane below the deleted one stays.
    istate[IS_PLAN_ACTIF] = b_;
    EXPECT_EQ(supprime_physiquement_plan(t_), 1);
    EXPECT_EQ(istate[IS_PLAN_ACTIF], b_);
    EXPECT_EQ(plans(), "REFERENCE A B C D ");
}

// The command on the current plane: a free plane is deleted and can be undone; a plane another
// plane is made on, or holding an element, is kept with 202; a plane with trajectories in two
// cycles shows 202 twice. The current plane falls back to 1 in every case.
TEST_F(PlaneDeletion, TheCommandOnTheCurrentPlane)
{
    SetUpPieces();
    trajectoires(t_, 2);
    const std::string avant = getest::etat_plans();
    istate[IS_PLAN_ACTIF] = c_;
    int r = 0;
    EXPECT_EQ(ferme([] { return supprime_plan(310, 0); }, 0, &r), std::vector<int>{});
    EXPECT_EQ(r, 310);
    EXPECT_EQ(plans(), "REFERENCE A B D T ");
    EXPECT_EQ(istate[IS_PLAN_ACTIF], 1);
    EXPECT_EQ(nofo_dmoins, 198);
    EXPECT_EQ(nofo_dapp, 310);
    traite_dmoins(36, 0);
    maj_pla();
    EXPECT_TRUE(getest::etat_plans() == avant);

    const int m202 = largeur_attendue("E202 plane in use");
    struct Cas {
        int plan, messages;
    } cas[] = {{a_, 1}, {d_, 1}, {t_, 2}};
    for (const Cas& c : cas) {
        istate[IS_PLAN_ACTIF] = c.plan;
        EXPECT_EQ(ferme([] { return supprime_plan(310, 0); }, c.messages, &r),
                  std::vector<int>(size_t(c.messages), m202))
            << c.plan;
        EXPECT_EQ(r, 310);
        EXPECT_TRUE(getest::etat_plans() == avant) << c.plan;
        EXPECT_EQ(istate[IS_PLAN_ACTIF], 1) << c.plan;
    }
    // Plane 1 is never deleted.
    istate[IS_PLAN_ACTIF] = 1;
    EXPECT_EQ(ferme([] { return supprime_plan(310, 0); }, 0, &r), std::vector<int>{});
    EXPECT_TRUE(getest::etat_plans() == avant);
    // Once the plane made on the first one is gone, the first one goes too.
    istate[IS_PLAN_ACTIF] = b_;
    EXPECT_EQ(ferme([] { return supprime_plan(310, 0); }, 0, &r), std::vector<int>{});
    EXPECT_EQ(plans(), "REFERENCE A C D T ");
    istate[IS_PLAN_ACTIF] = l_plan(ea_);
    EXPECT_EQ(ferme([] { return supprime_plan(310, 0); }, 0, &r), std::vector<int>{});
    EXPECT_EQ(plans(), "REFERENCE C D T ");
}

// The Frenet plane: a pick outside a plane window is asked again; a pick on a segment of no
// length has no frame, so 101 is shown and nothing of the plane stays.
TEST_F(PlaneDeletion, AFrenetPlaneWithoutAFrameLeavesNothing)
{
    const int s = element(2, {1, 1, 1, 1, 1, 1});
    script_picks({getest::sur_elt(s, 2, 5, 0), getest::sur_elt(s, 2, 5, 0)});
    for (auto& p : getest::picks()) p.ok = 1, p.m0 = 1;
    const std::string avant = getest::etat_plans();
    tp[fen_] = 12;
    EXPECT_EQ(dialogue([] { return planfrenet(319, 0); }, {getest::clic_(), echap()}), 0);
    EXPECT_EQ(getest::pick_no(), 0u);
    tp[fen_] = 10;
    EXPECT_EQ(dialogue([] { return planfrenet(319, 0); }, {getest::clic_(), erreur()}), 319);
    EXPECT_EQ(largeurs_, std::vector<int>{largeur_attendue("E101 no Frenet frame")});
    EXPECT_TRUE(getest::etat_plans() == avant);
}

// On a segment the curve library gives the frame: the plane is made, no message.
TEST_F(PlaneDeletion, AFrenetPlaneOnASegmentIsMade)
{
    const int s = element(2, {0, 0, 0, 10, 0, 0});
    script_picks({getest::sur_elt(s, 2, 5, 0)});
    for (auto& p : getest::picks()) p.ok = 1, p.m0 = 1;
    const std::string avant = getest::etat_plans();
    tp[fen_] = 10;
    EXPECT_EQ(dialogue([] { return planfrenet(319, 0); }, {getest::clic_()}), 319);
    EXPECT_TRUE(largeurs_.empty());
    EXPECT_FALSE(getest::etat_plans() == avant);
}

}  // namespace
