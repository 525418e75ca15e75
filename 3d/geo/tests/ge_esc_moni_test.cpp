// The staircase command on the shared X server, with the panels of the building application:
// its questions answered by clicks, typed values, back and Escape played by XTest, the picks
// interpreted by a script; the records written, the stair rewritten in place by a modification
// and given back by the undo, and the dialog's reactions driven through the state update.
#include "ge_dialogue.h"
#include "ge_panels.h"

#include "ba_dmo.h"
#include "ba_etf.h"
#include "ba_maj_svc.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "ge_blo.h"
#include "ge_esc.h"
#include "io_pan.h"

#include <functional>

using namespace getest;

namespace {

class StaircaseCommand : public Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        for (const char* f : {"PAN_ARCH.DAT"})
            std::filesystem::copy_file(zvtest::data_file(f), rep_.path() / f,
                                       std::filesystem::copy_options::overwrite_existing);
        snprintf(sstate[15], LONG_SSTATE, "%s", rep_.path().c_str());
        istate[IS_MODE_METIER] = 2;
        testing::internal::CaptureStdout();
        ASSERT_EQ(init_panels(), 0);
        testing::internal::GetCapturedStdout();
        defauts();
    }
    // A composite stair of 16 steps 175 high, 1200 wide, going 260; 12 steps in one turn for the
    // helical panel; the list one straight flight.
    static void defauts()
    {
        rstate[RS_COEF_UNITE] = 1;
        istate[IS_PLAN_ACTIF] = 0, istate[IS_COUCHE] = 3, istate[IS_COULEUR] = 5, istate[IS_TRAIT] = 1, istate[IS_GROUPE] = 0;
        esc_change_panel(93);
        rstate[RS_ESC_LONGM] = 1200, rstate[RS_ESC_DIAMETREEXT] = 3400, rstate[RS_ESC_DIAMETREINT] = 1000, rstate[RS_ESC_EPAISSEURM] = 40, rstate[RS_ESC_NEZM] = 0;
        rstate[RS_ESC_EPAISSEURCM] = 0, rstate[RS_ESC_EPAISSEURLIMON] = 40, rstate[RS_ESC_HAUTEURLIMON] = 300, rstate[RS_ESC_HAUTEURMAINC] = 900, rstate[RS_ESC_HAUTSOLSOL] = 2800;
        rstate[RS_ESC_HAUTM] = 175, rstate[RS_ESC_LARGM] = 260, rstate[RS_ESC_NBTOURS] = 1, rstate[RS_ESC_FOULEE] = 610;
        istate[IS_ESC_NBMARCHES_COMPO] = 16, istate[IS_ESC_NBMARCHES_SPIRHELIC] = 12, istate[IS_COMPOSANT_ESCALIER] = 1, istate[IS_MATERIAU] = 0;
        for (int b : {281, 297, 294, 295, 296, 290, 291, 292, 293, 303, 287, 279}) bstate[b] = 1;
        for (int b : {286, 289, 302, 499, 500, 185}) bstate[b] = 0;
        compositem = 11, compositecm = 12, compositel = 13;
        nofo_preced = 0, escalier_edition = 0;
        desalloue_escaliers();
        esc_remplit_tab_elem(0, 0);
    }
    void TearDown() override
    {
        desalloue_escaliers();
        supprime_panels();
        if (fen_ > 0) fin_panels();
        Dialogue::TearDown();
    }
    static Pick en(double x, double y, double z = 0) { return {1, 0, 0, -1, 0, -1, 0, {x, y, z}}; }
    static std::vector<int> liste() { return std::vector<int>(elem, elem + nbelem); }
    // The staircases of the piece.
    static std::vector<int> escaliers()
    {
        std::vector<int> v;
        for (int e = 0; !fin_elt(e); e++)
            if (valid_elt(e) && l_type(e) == 50) v.push_back(e);
        return v;
    }
};

// One table of answer sequences per family: what is asked, what is answered, what comes of it.
TEST_F(StaircaseCommand, AnswerSequences)
{
    struct Cas {
        const char* quoi;
        int nofo;
        std::function<void()> prepare;
        std::vector<Pick> picks;
        std::vector<Geste> gestes;
        int attendu;            // the command's answer
        int cree;               // staircases added
        std::vector<double> t0;  // the start point (composite) or the centre (helical) written
    };
    const Pick A = en(0, 0), B = en(0, 1000), C = en(1700, 0);
    const std::vector<Cas> cas = {
        {"composite, heights all imposed: two questions", 751, [] {}, {A, B}, {clic_(), clic_()}, 0, 1, {0, 0, 0}},
        // The same command again with its panel open: the panel goes (and leaves the band's back
        // button free).
        {"composite, again with its panel open: back at the second question", 751,
         [] {
             affiche_panel_ref(93);
             nofo_preced = 751;
         },
         {en(50, 0), en(10, 10), B},
         {clic_(), retour(), clic_(), clic_()}, 0, 1, {10, 10, 0}},
        {"composite, the same point twice", 751, [] {}, {A, A, B}, {clic_(), clic_(), erreur(), clic_()}, 0, 1,
         {0, 0, 0}},
        {"composite, steps only: the third question gives the height", 751,
         [] {
             bstate[BS_ESC_HAUTEURSOL] = 0, bstate[BS_ESC_HAUTEURM] = 0;
             for (int b : {290, 291, 292, 293}) bstate[b] = 0;
         },
         {A, B}, {clic_(), clic_(), frappe("0;5000;3000")}, 0, 1, {0, 0, 0}},
        {"composite, Escape at the first question", 751, [] {}, {}, {echap()}, 17, 0, {}},
        {"composite, Escape at the last question", 751, [] {}, {A}, {clic_(), echap()}, 17, 0, {}},
        {"circular helical", 753, [] {}, {A, C}, {clic_(), clic_()}, 0, 1, {0, 0, 0}},
        {"circular helical, Escape at the first question", 753, [] {}, {}, {echap()}, 17, 0, {}},
        {"helical in an outline of 5 points", 753, [] { bstate[BS_ESC_DIAMETRES_LIES] = 0; },
         {A, en(1000, 0), en(1500, 0), en(0, -1500), en(-1500, 0), en(0, 1500), en(1500, -300)},
         {clic_(), clic_(), clic_(), clic_(), clic_(), clic_(), clic_(), frappe("0")}, 0, 1, {0, 0, 0}},
        {"outline of less than a turn: 0 refused after 3 points, taken after 4", 753,
         [] { bstate[BS_ESC_DIAMETRES_LIES] = 0, rstate[RS_ESC_NBTOURS] = 0.5; },
         {A, en(1000, 0), en(1500, 0), en(1500, -1500), en(-1500, -1500), en(-1500, 1500)},
         {clic_(), clic_(), clic_(), clic_(), clic_(), frappe("0"), erreur(), clic_(), frappe("0")}, 0, 1,
         {0, 0, 0}},
        {"outline of a turn: 0 after 4 points refused, Escape", 753, [] { bstate[BS_ESC_DIAMETRES_LIES] = 0; },
         {A, en(1000, 0), en(1500, 0), en(1500, -1500), en(-1500, -1500), en(-1500, 1500)},
         {clic_(), clic_(), clic_(), clic_(), clic_(), clic_(), frappe("0"), erreur(), echap()}, 17, 0, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        defauts();
        c.prepare();
        const std::string avant = state();
        const size_t n0 = escaliers().size();
        script_picks(c.picks);
        const int r = dialogue([&c] { return escalier_geom_new(c.nofo, 0); }, c.gestes);
        EXPECT_EQ(r, c.attendu);
        const std::vector<int> e = escaliers();
        ASSERT_EQ(e.size(), n0 + size_t(c.cree));
        EXPECT_EQ(nbctg, 0) << "the outline table freed";
        EXPECT_EQ(nofo_preced, 0);
        if (!c.cree) {
            EXPECT_EQ(state(), avant) << "nothing written";
            continue;
        }
        const int s = e.back();
        EXPECT_TRUE(l_exis(s));
        EXPECT_GT(tes_grp(s), 0);
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, s);
        const Record h = record(s);
        EXPECT_EQ(h.ent[0], c.nofo == 751 ? 752 : 753);
        for (int j = 0; j < 3; j++) EXPECT_NEAR(h.tri[0].pt[j], c.t0[size_t(j)], 1e-9) << j;
        if (bstate[BS_ESC_DIAMETRES_LIES] == 0 && c.nofo == 753) {
            EXPECT_GE(h.ent[13], 4) << "the outline points";
        }
        if (!bstate[BS_ESC_HAUTEURSOL] && c.nofo == 751) {
            const std::vector<double> b = coords(s);
            ASSERT_EQ(b.size(), 6u);
            EXPECT_NEAR(b[5], 3000, 1e-6) << "the top tread at the height of the third answer";
        }
    }
}

// Refused parameters: the message shown, the panel of the command kept open, nothing written.
TEST_F(StaircaseCommand, RefusedParametersKeepTheDialog)
{
    rstate[RS_ESC_LONGM] = -1;
    const std::string avant = state();
    EXPECT_EQ(dialogue([] { return escalier_geom_new(751, 0); }, {erreur()}), 0);
    EXPECT_EQ(state(), avant);
    EXPECT_TRUE(panel_ouvert_ref(93));
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], largeur_attendue("The flight width cannot be negative"));
}

// A modification replays the stair in place under one undo step, as the free modification
// records it, and the undo gives the previous stair back whole.
TEST_F(StaircaseCommand, ModificationInPlaceAndUndo)
{
    script_picks({en(0, 0), en(0, 1000)});
    ASSERT_EQ(dialogue([] { return escalier_geom_new(751, 0); }, {clic_(), clic_()}), 0);
    const int s = escaliers().back();
    const Record avant = record(s);
    const std::vector<double> boite = coords(s);
    const int nm = tes_grp(s);
    ASSERT_EQ(sauv_bdd_dmoins(0, 0), 1);
    script_picks({en(500, 500), en(1500, 500)});
    EXPECT_EQ(dialogue([s] { return escalier_modif(9091, s); }, {clic_(), clic_()}), 9091);
    prep_dmoins(9050, 198, 0, 0);
    ASSERT_EQ(escaliers(), std::vector<int>{s}) << "rewritten in place";
    EXPECT_EQ(escalier_edition, 0);
    const Record apres = record(s);
    EXPECT_NEAR(apres.tri[0].pt[0], 500, 1e-9);
    EXPECT_EQ(tes_grp(s), nm);
    const std::vector<double> b2 = coords(s);
    ASSERT_EQ(b2.size(), 6u);
    EXPECT_NE(b2, boite) << "the members follow the new points";
    EXPECT_NEAR(b2[3] - b2[0], boite[4] - boite[1], 1e-6) << "turned a quarter: its length now along x";
    EXPECT_EQ(traite_dmoins(36, 0), 9050);
    ASSERT_EQ(escaliers().size(), 1u);
    const int u = escaliers().back();
    const Record rendu = record(u);
    EXPECT_EQ(rendu.ent, avant.ent);
    EXPECT_EQ(rendu.dou, avant.dou);
    EXPECT_NEAR(rendu.tri[0].pt[0], 0, 1e-9);
    EXPECT_EQ(coords(u), boite);
    EXPECT_EQ(tes_grp(u), nm);
}

// The dialog's reactions through the panels' state update: the composite panel opened sets the
// going to 26 and the stride check; the helical panel computes the going from the turns; flags
// forced on, refused values kept out, the list built by the push buttons.
TEST_F(StaircaseCommand, DialogItems)
{
    ASSERT_GE(affiche_panel_ref(93), 0);
    EXPECT_EQ(esc_panel_courant(), 93);
    EXPECT_EQ(rstate[RS_ESC_LARGM], 26.0);
    EXPECT_EQ(rstate[RS_ESC_FOULEE], 2 * rstate[RS_ESC_HAUTM] + 26);
    supprime_panels();
    ASSERT_GE(affiche_panel_ref(94), 0);
    EXPECT_EQ(esc_panel_courant(), 94);
    EXPECT_NEAR(rstate[RS_ESC_LARGM], 2 * M_PI * 1 * (500 + 500) / 12, 1e-9);
    supprime_panels();
    ASSERT_GE(affiche_panel_ref(93), 0);
    struct Cas {
        const char* quoi;
        std::function<void()> avant;
        int genre, item, valeur;
        double reel;
        std::function<bool()> vrai;
    };
    const std::vector<Cas> cas = {
        {"296 off with 295 off stays on", [] { bstate[BS_ESC_NBM_COMPO] = 0, bstate[BS_ESC_HAUTEURM] = 1; }, 1, 296, 0, 0,
         [] { return bstate[BS_ESC_HAUTEURM] == 1; }},
        {"295 off with 296 on", [] { bstate[BS_ESC_NBM_COMPO] = 1, bstate[BS_ESC_HAUTEURM] = 1; }, 1, 295, 0, 0,
         [] { return bstate[BS_ESC_NBM_COMPO] == 0; }},
        {"295 off with 296 off stays on", [] { bstate[BS_ESC_NBM_COMPO] = 1, bstate[BS_ESC_HAUTEURM] = 0; }, 1, 295, 0, 0,
         [] { return bstate[BS_ESC_NBM_COMPO] == 1; }},
        {"a quarter turn right appended, the button released", [] {}, 1, 274, 1, 0,
         [] { return bstate[BS_BOUTON_QUART_TOURNANT_DROIT] == 0 && liste() == std::vector<int>{0, 1}; }},
        {"circular: one code 15, the outer diameter from the width", [] { bstate[BS_ESC_DIAMETRES_LIES] = 0; }, 1, 279, 1, 0,
         [] { return liste() == std::vector<int>{15} && rstate[RS_ESC_DIAMETREEXT] == 1000 + 2 * 1200; }},
        {"in an outline: one code 31", [] {}, 1, 279, 0, 0, [] { return liste() == std::vector<int>{31}; }},
        {"switching the kind off refused while a stair is edited", [] { escalier_edition = 1, bstate[BS_ESC_DIAMETRES_LIES] = 1; },
         1, 279, 0, 0, [] { return bstate[BS_ESC_DIAMETRES_LIES] == 1 && liste() == std::vector<int>{31}; }},
        {"the steps typed: both counts", [] {}, 2, 194, 20, 0,
         [] { return istate[IS_ESC_NBMARCHES_COMPO] == 20 && istate[IS_ESC_NBMARCHES_SPIRHELIC] == 20 && std::fabs(rstate[RS_ESC_HAUTM] - 140) < 1e-9; }},
        {"a going above the composite limit refused", [] {}, 3, 187, 0, 500, [] { return rstate[RS_ESC_LARGM] == 26; }},
        {"a going taken, the stride follows", [] {}, 3, 187, 0, 300,
         [] { return rstate[RS_ESC_LARGM] == 300 && rstate[RS_ESC_FOULEE] == 2 * 140 + 300; }},
        {"the stride sets the going", [] {}, 3, 216, 0, 650, [] { return rstate[RS_ESC_LARGM] == 370 && rstate[RS_ESC_FOULEE] == 650; }},
        {"a flight narrower than 500 mm refused", [] {}, 3, 176, 0, 400, [] { return rstate[RS_ESC_LONGM] == 1200; }},
        {"no nosing", [] { rstate[RS_ESC_NEZM] = 20; }, 3, 180, 0, 0, [] { return rstate[RS_ESC_NEZM] == 0; }},
        {"a nosing under 5 mm refused", [] {}, 3, 180, 0, 3, [] { return rstate[RS_ESC_NEZM] == 0; }},
        {"the floor height through the solving", [] {}, 3, 185, 0, 3500,
         [] { return rstate[RS_ESC_HAUTSOLSOL] == 3500 && std::fabs(rstate[RS_ESC_HAUTM] - 175) < 1e-9; }},
        {"not a staircase item", [] {}, 1, 15, 1, 0, [] { return bstate[BS_ATTACHE] == 1; }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        c.avant();
        maj_state_general(c.genre, c.item, 0, c.valeur, c.reel, nullptr, 0);
        EXPECT_TRUE(c.vrai());
        escalier_edition = 0;
    }
    // A refused value leaves the whole state as it was.
    const std::string avant = state();
    std::vector<double> r(rstate + 170, rstate + 220);
    maj_state_general(3, 178, 0, 0, 100.0, nullptr, 0);
    EXPECT_EQ(std::vector<double>(rstate + 170, rstate + 220), r);
    EXPECT_EQ(state(), avant);
    EXPECT_EQ(maj_state_escalier(1, 15, 1, 0, nullptr, 1, nullptr), 0);
    EXPECT_EQ(maj_state_escalier(6, 0, 0, 0, nullptr, 1, nullptr), 0) << "another panel";
}

// The outline acquisition: points until back (0, the points kept), a repeated point refused
// with message 49; a single point then Escape leaves an empty table and gives 17.
TEST_F(StaircaseCommand, OutlineAcquisition)
{
    TRIPLET* t = nullptr;
    int n = 0;
    bstate[BS_LMIRE] = 0;
    script_picks({en(0, 0), en(0, 0), en(10, 0), en(10, 10)});
    EXPECT_EQ(dialogue([&] { return esc_contours_acquisition(&t, &n); },
                       {clic_(), clic_(), erreur(), clic_(), clic_(), retour()}),
              0);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(t[1].pt[0], 10);
    EXPECT_EQ(t[2].pt[1], 10);
    EXPECT_EQ(bstate[BS_LMIRE], 0) << "the long cross-hair back as it was";
    script_picks({en(5, 5)});
    EXPECT_EQ(dialogue([&] { return esc_contours_acquisition(&t, &n); }, {clic_(), echap()}), 17);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(t, nullptr);
}

// The height question: a staircase code typed recomputes the free height quantity (here the
// floor height from the steps and the riser) and answers that code.
TEST_F(StaircaseCommand, HeightQuestion)
{
    bstate[BS_ESC_HAUTEURSOL] = 0;
    int inter = 0;
    EXPECT_EQ(dialogue([&] { return ger_entreed_esc(&inter, 751); }, {frappe("!751")}), 751);
    EXPECT_EQ(inter, 751);
    EXPECT_EQ(rstate[RS_ESC_HAUTSOLSOL], 16 * 175.0);
}

}  // namespace
