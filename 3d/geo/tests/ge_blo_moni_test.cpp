// The opening command's monitor run on the X server with its picks answered by a script: a
// pick on an element that is no block asks again, a pick on a wall places the opening, back and
// Escape at the first step leave the piece as it was, and the re-edit rewrites the same opening.
#include "ge_dialogue.h"
#include "ge_panels.h"

#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "io_pan.h"

using namespace getest;

namespace {

class OpeningMonitor : public getest::Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        istate[IS_CHOIX_224_226] = 1, istate[IS_GENRE_OUVERTURE] = 2, istate[IS_MODF_OUVERTURE] = 1, istate[IS_JUSTIFICATION_OUVERTURE] = 2, istate[IS_CADRE_OUVERTURE] = 1;
        rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = 200, rstate[RS_HAUTEUR_BLOC_DEPART] = rstate[RS_HAUTEUR_BLOC_ARRIVEE] = 2500;
        for (int i : {45, 46, 49, 50, 51, 52, 53, 54, 101, 102, 103, 104, 105, 106}) rstate[i] = 0;
        rstate[RS_HAUTEUR_DESSUS_OUVERTURE] = 2100, rstate[RS_HAUTEUR_SOUS_OUVERTURE] = 0, rstate[RS_BLOC_CADRE_HAUTEUR] = 2100, rstate[RS_BLOC_CADRE_LONGUEUR] = 900, rstate[RS_POURCENT_OUVERTURE] = 30, rstate[RS_DISTANCE_OUVERTURE] = 0;
        sstate[63][0] = 0;
        bstate[BS_LARGEUR_BLOC_UNIQUE] = bstate[BS_JOINT_AUTO_BLOC] = bstate[BS_SUITE] = 0;
        double a[3] = {0, 0, 0}, b[3] = {4000, 0, 0}, z[9] = {0};
        const int L = MAXELT_gen;
        ASSERT_EQ(creation_bloc_unitaire(L, 701, 0, 0, 0, z, L, L, L, L, 0, 0, 0, 0, a, b, z, z, 0, 0, &mur_), 0);
    }
    void TearDown() override
    {
        if (panels_) {
            supprime_panels();
            fin_panels();
        }
        Dialogue::TearDown();
    }
    static getest::Pick sur_mur(int mur) { return {1, 1, 200, mur, 0, -1, 0, {1200, 0, 0}}; }
    int mur_ = -1;
    bool panels_ = false;
};

}  // namespace

TEST_F(OpeningMonitor, PickedOnTheWallAfterASegment)
{
    const int s = segment(0, 1000, 0, 4000, 1000, 0);
    script_picks({getest::sur_elt(s, 2, 100, 1000), sur_mur(mur_)});
    const int last = dernier_elt();
    EXPECT_EQ(dialogue([] { return ouverturegeom(706, 0); }, {clic_(), clic_()}), 706);
    ASSERT_EQ(dernier_elt(), last + 1);
    const int o = last + 1;
    EXPECT_EQ(l_type(o), 201);
    const getest::Record h = getest::record(o);
    EXPECT_EQ(h.ent[0], 706);
    EXPECT_EQ(h.mod[0], 212);
    EXPECT_EQ(h.tri[0].p0, mur_);
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, o);
    int nb = 0;
    double* p = nullptr;
    ASSERT_TRUE(lit_adr_liste_points_matiere_bloc(&nb, &p, o));
    EXPECT_NEAR(std::min(p[0], p[3]), 750, 1e-6);
    EXPECT_NEAR(std::max(p[0], p[3]), 1650, 1e-6);

    // The re-edit of 9088 with a new width rewrites the same element.
    rstate[RS_BLOC_CADRE_LONGUEUR] = 600;
    script_picks({sur_mur(mur_)});
    EXPECT_EQ(dialogue([o] { return ouverturemodif(9088, o); }, {clic_()}), 9088);
    EXPECT_EQ(dernier_elt(), o);
    ASSERT_TRUE(lit_adr_liste_points_matiere_bloc(&nb, &p, o));
    EXPECT_NEAR(std::fabs(p[3] - p[0]), 900, 1e-6) << "the dialog took the opening's own width back";
}

TEST_F(OpeningMonitor, BackAndEscapeChangeNothing)
{
    const std::string avant = state();
    EXPECT_EQ(dialogue([] { return ouverturegeom(706, 0); }, {retour(), echap()}), 0);
    EXPECT_EQ(state(), avant);
    istate[IS_GENRE_OUVERTURE] = 6;
    script_picks({sur_mur(mur_)});
    EXPECT_EQ(dialogue([] { return ouverturegeom(706, 0); }, {clic_(), retour(), echap()}), 0);
    EXPECT_EQ(state(), avant);
}

// The openings dialog, shown during the command as the right button shows it, goes when Escape
// ends the command and stays while the command starts again after an opening was placed; the
// server is asked whether its window is still shown.
TEST_F(OpeningMonitor, DialogGoesWithTheCommand)
{
    panels_ = true;
    ASSERT_EQ(charge_panels_livres(rep_.path()), 0);
    auto montre = [this] {
        settle();
        return gxtest::cherche(peer_, DefaultRootWindow(peer_), "Openings") != 0;
    };
    auto ouvre_dialogue = [] {
        affiche_panel_nofo(706);
        return ouverturegeom(706, 0);
    };

    script_picks({sur_mur(mur_)});
    EXPECT_EQ(dialogue(ouvre_dialogue, {clic_()}), 706);
    EXPECT_TRUE(panel_ouvert_ref(7060)) << "kept for the next opening";
    EXPECT_TRUE(montre());

    const std::string avant = state();
    EXPECT_EQ(dialogue([] { return ouverturegeom(706, 0); }, {echap()}), 0);
    EXPECT_EQ(state(), avant);
    EXPECT_FALSE(panel_ouvert_ref(7060));
    EXPECT_FALSE(montre()) << "the dialog still on the screen after Escape";

    // Escape at the second step of a two-point kind ends it too.
    istate[IS_GENRE_OUVERTURE] = 6;
    script_picks({sur_mur(mur_)});
    EXPECT_EQ(dialogue(ouvre_dialogue, {clic_(), echap()}), 0);
    EXPECT_EQ(state(), avant);
    EXPECT_FALSE(panel_ouvert_ref(7060));
    EXPECT_FALSE(montre());
}
