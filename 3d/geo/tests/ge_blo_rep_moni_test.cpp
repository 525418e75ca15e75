// The commands that make openings in numbers and the block command from segments, run on the X
// server with their picks answered by a script: the repetition with its direction question, the
// distribution by a typed block number, and a wall typed point by point. Back steps, Escape, a
// refused element and a failed creation leave the whole piece as it was.
#include "ge_dialogue.h"
#include "ge_blo_coins.h"

#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_cmd.h"

#include <X11/extensions/XTest.h>

#include <array>
#include <cmath>
#include <set>

using namespace getest;

namespace {

class OpeningsInNumbers : public getest::Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        // Copies of elements are made in the piece as the program has it open.
        ouverte_ = test_bdd_ouverte[indpiece_bdd];
        test_bdd_ouverte[indpiece_bdd] = 1;
        istate[IS_CHOIX_224_226] = 1, istate[IS_GENRE_OUVERTURE] = 2, istate[IS_MODF_OUVERTURE] = 1, istate[IS_JUSTIFICATION_OUVERTURE] = 2, istate[IS_CADRE_OUVERTURE] = 1;
        istate[IS_TRAIT] = 1, istate[IS_COUCHE] = 3, istate[IS_GROUPE] = 0, istate[IS_MATERIAU] = 0;
        rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = 200, rstate[RS_HAUTEUR_BLOC_DEPART] = rstate[RS_HAUTEUR_BLOC_ARRIVEE] = 2500;
        for (int i : {45, 46, 49, 50, 51, 52, 53, 54, 101, 102, 103, 104, 105, 106}) rstate[i] = 0;
        rstate[RS_HAUTEUR_DESSUS_OUVERTURE] = 2100, rstate[RS_HAUTEUR_SOUS_OUVERTURE] = 0, rstate[RS_BLOC_CADRE_HAUTEUR] = 2100, rstate[RS_BLOC_CADRE_LONGUEUR] = 900, rstate[RS_POURCENT_OUVERTURE] = 30, rstate[RS_DISTANCE_OUVERTURE] = 0;
        rstate[RS_ECART_REPETITION_BLOC] = 100, rstate[RS_PAS_RANGS_REPETITION] = 0, rstate[RS_ECART_BLOCS_FACE] = 0;
        istate[IS_NB_REPETITIONS_BLOC] = 1, istate[IS_NB_RANGS_REPETITION] = 0;
        sstate[63][0] = 0;
        bstate[BS_LARGEUR_BLOC_UNIQUE] = bstate[BS_JOINT_AUTO_BLOC] = bstate[BS_SUITE] = bstate[BS_RHUIS_BLOC] = 0;
    }
    void TearDown() override
    {
        test_bdd_ouverte[indpiece_bdd] = ouverte_;
        Dialogue::TearDown();
    }
    // A wall of segment kind 0 from (x0, 0) to (x1, 0), 200 thick and 2500 high.
    static int mur(double x0, double x1)
    {
        double a[3] = {x0, 0, 0}, b[3] = {x1, 0, 0}, z[9] = {0};
        const int L = MAXELT_gen;
        int n = -1;
        EXPECT_EQ(creation_bloc_unitaire(L, 701, 0, 0, 0, z, L, L, L, L, 0, 0, 0, 0, a, b, z, z, 0, 0, &n), 0);
        return n;
    }
    // The dialog's opening on face 0 of wall b at pour percent, on its axis.
    static int porte(int b, double pour)
    {
        TRIPLET t0, t1;
        init_triplet(&t0);
        init_triplet(&t1);
        t0.p0 = b, t0.m0 = 0;
        t1.p0 = t1.p1 = MAXELT_gen;
        double z[9] = {0};
        int n = MAXELT_gen;
        EXPECT_EQ(ecrit_blocgeom(1, 706, 201, 0, 3, 0, 0, 2, 0, 0, 0, t0, t1, z, z, 0, rstate[RS_HAUTEUR_DESSUS_OUVERTURE], rstate[RS_HAUTEUR_SOUS_OUVERTURE], 212,
                                 pour, 0, rstate[RS_BLOC_CADRE_HAUTEUR], rstate[RS_BLOC_CADRE_HAUTEUR], rstate[RS_BLOC_CADRE_LONGUEUR], z, &n),
                  0);
        EXPECT_EQ(exec_blocgeom(702, n), 0);
        return n;
    }
    static Pick sur(int e, int type) { return {1, 1, type, e, 0, -1, 0, {1200, 0, 0}}; }
    // The direction question answered by its initial: "a" as the arrow, "r" reversed; back or
    // Escape in its place.
    void repond(char c)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        vers(300, 200);
        if (c == 'b') vers_bouton(retour_), clic();
        else if (c == 'e') touche(XK_Escape);
        else tape(std::string(1, c).c_str());
    }
    // The repetition run with its gestures: clicks and typed answers to the question.
    int repetition(const std::vector<char>& gestes)
    {
        return joue([] { return ouverturemanip(730, 0); }, [&] {
            for (char g : gestes) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                if (g == 'c') fait(clic_());
                else if (g == 'B') fait(retour());
                else if (g == 'E') fait(echap());
                else if (g == 'X') fait(erreur());
                else repond(g);
            }
        });
    }
    // Every live element of the piece (a deleted one stays in the table, flagged): its type,
    // flags, coordinates and whole history record.
    static std::string vivants()
    {
        std::string s;
        for (int e = 0; !fin_elt(e); e++) {
            if (!valid_elt(e)) continue;
            s += std::to_string(e) + ":" + std::to_string(l_type(e)) + "/" + std::to_string(l_exis(e)) +
                 std::to_string(l_util(e)) + " ";
            for (double v : coords(e)) s += std::to_string(v) + ",";
            for (double v : coins(e)) s += std::to_string(v) + ",";
            const Record h = record(e);
            for (int v : h.ent) s += "i" + std::to_string(v);
            for (int v : h.mod) s += "m" + std::to_string(v);
            for (const TRIPLET& t : h.tri)
                s += "t" + std::to_string(t.p0) + "," + std::to_string(t.m0) + "," + std::to_string(t.p1) + "," +
                     std::to_string(t.m1);
            for (double v : h.dou) s += "d" + std::to_string(v);
            s += "\n";
        }
        return s;
    }
    int32_t ouverte_ = 0;
};

}  // namespace

// Repetition of a 900 wide door at 30 % of a 4000 wall, gap 100: the copy made where the arrow
// points or reversed, with back steps at the pick and at the question on the way; the copy is
// placed by percentage on its axis and is the undo's element.
TEST_F(OpeningsInNumbers, RepetitionFollowsTheAnsweredDirection)
{
    struct Cas {
        const char* quoi;
        double pour;
        std::vector<char> gestes;
        double x0;
    } const table[] = {
        {"as the arrow", 30, {'c', 'a'}, 1750},
        {"reversed", 60, {'c', 'r'}, 950},
        {"back at the pick and at the question", 30, {'B', 'c', 'b', 'a'}, 1750},
    };
    for (const Cas& c : table) {
        const int b = mur(0, 4000);
        const int o = porte(b, c.pour);
        nofo_dmoins = noel_dmoins = 0;
        script_picks({sur(o, 201)});
        EXPECT_EQ(repetition(c.gestes), 730) << c.quoi;
        ASSERT_EQ(dernier_elt(), o + 1) << c.quoi;
        const int k = o + 1;
        EXPECT_EQ(l_type(k), 201);
        EXPECT_EQ(ensemble(coins(k)), ensemble(boite_axes(c.x0, c.x0 + 900, 0, 200, 0, 2100))) << c.quoi;
        const Record h = record(k);
        EXPECT_EQ(h.ent[0], 706);
        EXPECT_EQ(h.mod[0], 212);
        EXPECT_EQ(h.tri[0].p0, b);
        EXPECT_EQ(nofo_dmoins, 150) << c.quoi;
        EXPECT_EQ(noel_dmoins, k) << c.quoi;
    }
}

// No copy asked: the rows are made at once, no question; a row above the door limited by the
// wall's height.
TEST_F(OpeningsInNumbers, RowsWithoutCopiesAskNoDirection)
{
    const int b = mur(0, 4000);
    rstate[RS_HAUTEUR_DESSUS_OUVERTURE] = 1500, rstate[RS_HAUTEUR_SOUS_OUVERTURE] = 900, rstate[RS_BLOC_CADRE_HAUTEUR] = 600;
    const int o = porte(b, 30);
    istate[IS_NB_REPETITIONS_BLOC] = 0, istate[IS_NB_RANGS_REPETITION] = 5, rstate[RS_PAS_RANGS_REPETITION] = 600;
    script_picks({sur(o, 201)});
    EXPECT_EQ(repetition({'c'}), 730);
    ASSERT_EQ(dernier_elt(), o + 1);
    EXPECT_EQ(ensemble(coins(o + 1)), ensemble(boite_axes(750, 1650, 0, 200, 1500, 2100)));
}

// Escape at the pick or at the question, a pick on the wall (no opening: asked again) then
// Escape: the piece file as it was, byte for byte. A copy that cannot be replayed (the slanted
// end of a wall leaning 45 degrees) is shown and deleted: every live element as it was.
TEST_F(OpeningsInNumbers, RefusedOrCancelledRepetitionChangesNothing)
{
    rstate[RS_ANGLE_BLOC_4] = 45;
    const int b = mur(0, 4000);
    rstate[RS_ANGLE_BLOC_4] = 0;
    const int o = porte(b, 30);
    const std::string avant = state(), vifs = vivants();
    struct Cas {
        const char* quoi;
        std::vector<Pick> picks;
        std::vector<char> gestes;
        int r;
        double gap;
    } const table[] = {
        {"escape at the pick", {}, {'E'}, 0, 100},
        {"escape at the question", {sur(o, 201)}, {'c', 'e'}, 0, 100},
        {"the wall picked, then escape", {sur(b, 200)}, {'c', 'E'}, 0, 100},
        {"a copy beyond the slanted end", {sur(o, 201)}, {'c', 'a', 'X'}, 730, 600},
    };
    for (const Cas& c : table) {
        rstate[RS_ECART_REPETITION_BLOC] = c.gap;
        istate[IS_NB_REPETITIONS_BLOC] = 3;
        largeurs_.clear();
        script_picks(c.picks);
        EXPECT_EQ(repetition(c.gestes), c.r) << c.quoi;
        EXPECT_EQ(vivants(), vifs) << c.quoi;
        if (!c.r) {
            EXPECT_EQ(state(), avant) << c.quoi;
        } else {
            EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("The opening cannot be placed in this face")}))
                << c.quoi;
        }
    }
}

// Distribution by a typed block number over face 0 of a 4000 wall: four 900 wide doors, centred
// with a margin of 200. A typed segment is refused and asked again; back repeats the pick.
TEST_F(OpeningsInNumbers, DistributionOverATypedWall)
{
    const int s = segment(0, 1000, 0, 4000, 1000, 0);
    const int b = mur(0, 4000);
    const int premier = dernier_elt() + 1;
    const std::string ns = std::to_string(s), nb = std::to_string(b);
    EXPECT_EQ(dialogue([] { return repartition_ouvertures(731, 0); }, {frappe(ns.c_str()), retour(), frappe(nb.c_str())}),
              731);
    ASSERT_EQ(dernier_elt(), premier + 3);
    for (int i = 0; i < 4; i++) {
        const double x0 = 200 + 900 * i;
        EXPECT_EQ(ensemble(coins(premier + i)), ensemble(boite_axes(x0, x0 + 900, 0, 200, 0, 2100))) << i;
        const Record h = record(premier + i);
        EXPECT_EQ(h.ent[0], 706);
        EXPECT_EQ(h.mod[0], 212);
        EXPECT_EQ(h.tri[0].p0, b);
    }
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, premier);
}

// Escape, and openings wider than the face (389, shown): the piece as it was, compared whole.
TEST_F(OpeningsInNumbers, RefusedDistributionChangesNothing)
{
    const int b = mur(0, 4000);
    const std::string avant = state(), nb = std::to_string(b);
    EXPECT_EQ(dialogue([] { return repartition_ouvertures(731, 0); }, {echap()}), 0);
    EXPECT_EQ(state(), avant);
    rstate[RS_BLOC_CADRE_LONGUEUR] = 2500;
    EXPECT_EQ(dialogue([] { return repartition_ouvertures(731, 0); }, {frappe(nb.c_str()), erreur()}), 0);
    EXPECT_EQ(state(), avant);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("The openings do not fit in this face")}));
}

// The block command from two typed points: one wall with its record, its corners by hand and
// its undo; a back step before the second point starts over.
TEST_F(OpeningsInNumbers, WallFromTypedPoints)
{
    for (bool back : {false, true}) {
        const int last = dernier_elt();
        std::vector<Geste> g = {frappe("0;0"), frappe("4000;0")};
        if (back) g = {frappe("500;500"), retour(), frappe("0;0"), frappe("4000;0")};
        EXPECT_EQ(dialogue([] { return blocgeom(701, 0); }, g), 701) << back;
        ASSERT_EQ(dernier_elt(), last + 1) << back;
        const int n = last + 1;
        EXPECT_EQ(l_type(n), 200);
        EXPECT_EQ(ensemble(coins(n)), ensemble(boite_axes(0, 4000, 0, 200, 0, 2500))) << back;
        const Record h = record(n);
        EXPECT_EQ(h.ent[0], 1400);
        EXPECT_EQ(h.ent[1], 702);
        EXPECT_EQ(h.mod[0], 1);
        ASSERT_EQ(h.dou.size(), 11u);
        EXPECT_EQ(h.dou[2], 200);
        EXPECT_EQ(h.dou[4], 2500);
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, n);
        EXPECT_EQ(istate[IS_MODE_SAISIE_BLOC], 0) << "the block mode is reset";
    }
}

// Escape after the first point, and a wall in a full table (6 shown, the command ready again):
// nothing written, the piece as it was, compared whole; the block mode reset.
TEST_F(OpeningsInNumbers, CancelledOrFailedWallChangesNothing)
{
    mur(0, 4000);
    const std::string avant = state();
    EXPECT_EQ(dialogue([] { return blocgeom(701, 0); }, {frappe("0;1000"), echap()}), 0);
    EXPECT_EQ(state(), avant);
    EXPECT_EQ(istate[IS_MODE_SAISIE_BLOC], 0);
    const int garde = MAXELT_gen;
    MAXELT_gen = dernier_elt() + 1;
    // The error shown, the command starts again.
    const int r = dialogue([] { return blocgeom(701, 0); }, {frappe("0;1000"), frappe("4000;1000"), erreur()});
    MAXELT_gen = garde;
    EXPECT_EQ(r, 701);
    EXPECT_EQ(state(), avant);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("No room is left for another element")}));
    EXPECT_EQ(istate[IS_MODE_SAISIE_BLOC], 0);
}
