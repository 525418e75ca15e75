// The selection, deletion, depth and visibility commands driven by the user's clicks, typed
// values and function buttons on the shared X server, the whole piece checked after each, and
// the undo of a deletion.
#include "ge_dialogue.h"

#include "agc_bdd.h"
#include "ba_ord.h"
#include "ge_man.h"
#include "bd_pla.h"
#include "ge_sel.h"
#include "gr_fen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>

namespace {

using namespace std::chrono_literals;

class SelectionCommands : public getest::Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        // The order table also holds the box's marks of the elements already caught.
        ASSERT_EQ(alloue_ordre(), 0);
        init_ordre();
        nofo_select = 0;
        affecte_fenetre_ref(0);
        bstate[BS_NOUVELLE_SELECTION_SUPPRESSION] = 0;
        bstate[BS_COULEUR_FIN_FONCTION] = 0;
        bufi[0] = bufi[1] = bufi[2] = 0;
        // Two segments that the box of boite() takes, a point above it and one segment far
        // from it.
        in1_ = segment(10, 10, 0, 60, 20, 0);
        in2_ = segment(20, 30, 0, 50, 40, 0);
        pt_ = point(30, 80, 0);
        out_ = segment(400, 50, 0, 450, 60, 0);
        for (int e : {in1_, in2_, pt_, out_}) e_visu(e);
    }
    void TearDown() override
    {
        nofo_select = 0;
        affecte_fenetre_ref(0);
        desalloue_ordre();
        Dialogue::TearDown();
    }

    // The valid elements marked (a deleted element keeps its mark for the undo).
    static std::set<int> marques()
    {
        std::set<int> s;
        for (int n = 4; !fin_elt(n); n++)
            if (l_manip(n) && valid_elt(n)) s.insert(n);
        return s;
    }
    static std::set<int> caches()
    {
        std::set<int> s;
        for (int n = 12; !fin_elt(n); n++)
            if (valid_elt(n) && !l_visu(n)) s.insert(n);
        return s;
    }
    // The pixel (counted down) of user point (x, y) in the graphic window.
    void pixel_de(double x, double y, int* px, int* py)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        select_fenetre(fen_);
        double ux0 = 0, uy0 = 0;
        systouser(0, 0, &ux0, &uy0);
        *px = (int)std::lround(x - ux0);
        *py = a.height - (int)std::lround(y - uy0);
    }
    // The user draws the box of the two corners (first corner away from every element).
    void boite()
    {
        int px, py;
        pixel_de(70, 45, &px, &py);
        clique(px, py);
        std::this_thread::sleep_for(400ms);
        pixel_de(5, 5, &px, &py);
        clique(px, py);
    }
    // The selection command while the user draws the box.
    int selection_par_boite(int nofo)
    {
        return joue([nofo] { return select_elt(nofo, 0); }, [&] { boite(); });
    }
    // The selection command while the user presses the button of function code `code`.
    int selection_finie_par(int nofo, int code)
    {
        const int b = bouton_fonction(code);
        settle();
        return joue([nofo] { return select_elt(nofo, 0); }, [&] { vers_bouton(b), clic(); });
    }

    int in1_ = 0, in2_ = 0, pt_ = 0, out_ = 0;
};

// 201 without a selection hands over to the selection, which the user ends with 201; the
// elements are deleted, and the undo brings the piece back as it was.
TEST_F(SelectionCommands, DeletionThroughTheHandshakeIsUndone)
{
    const std::string avant = state();
    EXPECT_EQ(supgeom(201, 0), 500);
    EXPECT_EQ(nofo_select, 201);
    EXPECT_EQ(state(), avant) << "asking for a selection changes nothing";

    EXPECT_EQ(selection_par_boite(500), 500) << "the selection goes on";
    EXPECT_EQ(marques(), (std::set<int>{in1_, in2_}));
    EXPECT_EQ(selection_finie_par(500, 201), 201);
    EXPECT_EQ(nofo_select, 201);

    EXPECT_EQ(supgeom(201, 0), 201);
    EXPECT_FALSE(valid_elt(in1_));
    EXPECT_FALSE(valid_elt(in2_));
    EXPECT_TRUE(valid_elt(out_));
    EXPECT_TRUE(valid_elt(pt_));
    EXPECT_EQ(nofo_select, 0);
    EXPECT_EQ(nofo_dmoins, 160);
    EXPECT_EQ(nofo_dapp, 201);

    traite_dmoins(180, 0);
    EXPECT_EQ(state(), avant) << "the undo restores the piece";
}

// A selection made for another command: deleted at once when flag item 544 is clear, dropped
// for a new selection when it is set. Elements 4 to 11 are never deleted.
TEST_F(SelectionCommands, ForeignSelectionFollowsFlag544)
{
    for (int drapeau : {0, 1}) {
        SCOPED_TRACE(drapeau);
        bstate[BS_NOUVELLE_SELECTION_SUPPRESSION] = drapeau;
        nofo_select = 0;
        int bas = -1;
        for (int n = 4; n < 12; n++)
            if (valid_elt(n)) {
                bas = n;
                break;
            }
        const int s = segment(70, 70, 0, 80, 80, 0);
        e_visu(s);
        e_manip(s);
        if (bas > 0) e_manip(bas);
        const std::string avant = state();
        const int r = supgeom(201, 0);
        if (drapeau == 0) {
            EXPECT_EQ(r, 201);
            EXPECT_FALSE(valid_elt(s));
            if (bas > 0) {
                EXPECT_TRUE(valid_elt(bas));
                EXPECT_FALSE(l_manip(bas));
            }
        } else {
            EXPECT_EQ(r, 500);
            EXPECT_EQ(nofo_select, 201);
            EXPECT_TRUE(valid_elt(s));
            EXPECT_TRUE(marques().empty());
            e_manip(s);
            if (bas > 0) e_manip(bas);
            EXPECT_EQ(state(), avant) << "only the marks were cleared";
            sup_bdd_elt(s);
        }
    }
}

TEST_F(SelectionCommands, SelectionModesAndTheirEnds)
{
    struct Cas {
        int code;
        std::set<int> avant, apres;
        int resultat;
    };
    const Cas cas[] = {
        {500, {}, {in1_, in2_}, 500},
        {500, {in1_, out_}, {in1_, in2_}, 500},  // a drawn box replaces the selection
        {536, {in1_, out_}, {in1_, in2_, out_}, 536},
        {519, {in1_, out_, pt_}, {in2_, out_, pt_}, 519},
        {501, {in1_, out_}, {out_}, 501},
        {501, {in1_, in2_}, {}, 0},  // nothing left selected
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        for (int n = 4; !fin_elt(n); n++) a_manip(n);
        for (int e : c.avant) e_manip(e);
        EXPECT_EQ(selection_par_boite(c.code), c.resultat);
        EXPECT_EQ(marques(), c.apres);
    }
    // Deselecting without a selection: message 118 and nothing changes.
    for (int n = 4; !fin_elt(n); n++) a_manip(n);
    const std::string avant = state();
    int largeur = 0;
    EXPECT_EQ(joue([] { return select_elt(501, 0); }, [&] { largeur = ferme_fenetre_erreur(); }), 0);
    EXPECT_GT(largeur, 0) << "message 118 is shown";
    EXPECT_EQ(state(), avant);
}

// How a selection ends: Escape drops what was marked, whoever asked; leaving the command that
// asked for it drops it too; a selection made on its own stays for the function chosen after
// it. Dropped marks leave the piece as it was before the selection.
TEST_F(SelectionCommands, EscapeOrAnAbandonedCommandLeavesNothingSelected)
{
    struct Cas {
        int demandeur;  // the command waiting for the selection, 0 for none
        int fin;        // the function chosen to end it, 17 for Escape
        int resultat;
        bool garde;
    };
    const Cas cas[] = {
        {0, 17, 0, false},
        {9050, 17, 0, false},
        {201, 213, 213, false},
        {0, 201, 201, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.demandeur << " ended by " << c.fin);
        for (int n = 4; !fin_elt(n); n++) a_manip(n);
        affecte_fenetre_ref(0);
        const std::string avant = state();
        nofo_select = c.demandeur;
        EXPECT_EQ(selection_par_boite(500), 500);
        ASSERT_EQ(marques(), (std::set<int>{in1_, in2_}));
        const int r = c.fin == 17 ? dialogue([] { return select_elt(500, 0); }, {getest::echap()})
                                  : selection_finie_par(500, c.fin);
        EXPECT_EQ(r, c.resultat);
        EXPECT_EQ(nofo_select, 0);
        if (c.garde) {
            EXPECT_EQ(marques(), (std::set<int>{in1_, in2_}));
        } else {
            EXPECT_TRUE(marques().empty());
            EXPECT_TRUE(state() == avant) << "nothing of the selection is left";
            EXPECT_EQ(recup_fenetre_ref(), 0);
        }
    }
}

TEST_F(SelectionCommands, SelectAllTogglesAndCancelClearsDeletedMarks)
{
    const std::string avant = state();
    EXPECT_EQ(select_tout(507, 0), 0);
    for (int e : {in1_, in2_, pt_, out_}) EXPECT_TRUE(l_manip(e)) << e;
    // The work plane of the piece and its axes are never taken.
    for (int n = 4; n < 12; n++) {
        if (test_axe_plan(n, l_plan(n)) >= 0) {
            EXPECT_FALSE(l_manip(n)) << "axis " << n;
        }
    }
    EXPECT_EQ(select_tout(507, 0), 0);
    EXPECT_EQ(state(), avant) << "twice: nothing selected";

    e_manip(in1_);
    e_manip(out_);
    sup_bdd_elt(in1_);
    affecte_fenetre_ref(fen_);
    EXPECT_EQ(annule_select(502, 0), 0);
    EXPECT_TRUE(marques().empty());
    EXPECT_FALSE(l_manip(in1_)) << "the deleted element's mark too";
    EXPECT_EQ(recup_fenetre_ref(), 0);
}

// 207 hides a selection made for another command without asking; 208 shows the chosen hidden
// elements and leaves the others as they were; leaving its selection restores everything; 209
// twice gives back the piece.
TEST_F(SelectionCommands, VisibilityCommands)
{
    e_manip(in1_);
    EXPECT_EQ(visible_invisible(207, 0), 0);
    EXPECT_EQ(caches(), (std::set<int>{in1_}));
    EXPECT_TRUE(marques().empty());

    a_visu(out_);  // hidden too, but not chosen
    const std::string cache_deux = state();
    EXPECT_EQ(visible_invisible(208, 0), 500);
    EXPECT_EQ(nofo_select, 208);
    EXPECT_EQ(caches(), (std::set<int>{in2_, pt_})) << "inverted so that hidden ones can be picked";
    // The user leaves the selection for another function: every visibility comes back.
    EXPECT_EQ(selection_finie_par(500, 213), 213);
    EXPECT_EQ(nofo_select, 0);
    EXPECT_EQ(state(), cache_deux);

    EXPECT_EQ(visible_invisible(208, 0), 500);
    e_manip(in1_);
    EXPECT_EQ(selection_finie_par(500, 208), 208);
    EXPECT_EQ(visible_invisible(208, 0), 0);
    EXPECT_EQ(caches(), (std::set<int>{out_}));
    EXPECT_TRUE(marques().empty());
    EXPECT_EQ(nofo_select, 0);

    const std::string avant = state();
    EXPECT_EQ(visible_invisible(209, 0), 0);
    EXPECT_EQ(caches(), (std::set<int>{in1_, in2_, pt_}));
    EXPECT_EQ(visible_invisible(209, 0), 0);
    EXPECT_EQ(state(), avant);
}

// The depth goes only on points and type 6 elements, after a refused negative value.
TEST_F(SelectionCommands, DepthOnSelectedPoints)
{
    e_manip(pt_);
    e_manip(in1_);
    const std::vector<double> segment_avant = getest::coords(in1_);
    const int r = dialogue([] { return profondeurgeom(200, 0); },
                           {getest::frappe("-1"), getest::frappe("2.5")});
    EXPECT_EQ(r, 200);
    const std::vector<double> p = getest::coords(pt_);
    ASSERT_EQ(p.size(), 13u);
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[1], 80);
    EXPECT_EQ(p[12], 2.5);
    for (int i = 3; i < 12; i++) EXPECT_EQ(p[size_t(i)], 0) << i;
    EXPECT_EQ(getest::coords(in1_), segment_avant);
    EXPECT_TRUE(marques().empty());
    EXPECT_EQ(nofo_select, 0);
}

// Escape at the depth prompt changes nothing and leaves nothing selected.
TEST_F(SelectionCommands, EscapeAtTheDepthDropsTheSelection)
{
    const std::string avant = state();
    e_manip(pt_);
    e_manip(in1_);
    EXPECT_EQ(dialogue([] { return profondeurgeom(200, 0); }, {getest::echap()}), 0);
    EXPECT_TRUE(marques().empty());
    EXPECT_EQ(nofo_select, 0);
    EXPECT_TRUE(state() == avant);
}

// The deletion by a box of its own, undone.
TEST_F(SelectionCommands, BoxDeletionIsUndone)
{
    e_manip(out_);
    const std::string avant = state();
    a_manip(out_);
    EXPECT_EQ(joue([] { return suptout(30509, 0); }, [&] { boite(); }), 30509);
    EXPECT_FALSE(valid_elt(in1_));
    EXPECT_FALSE(valid_elt(in2_));
    EXPECT_TRUE(valid_elt(out_));
    EXPECT_EQ(nofo_dmoins, 160);
    traite_dmoins(180, 0);
    e_manip(out_);
    EXPECT_EQ(state(), avant);
}

}  // namespace
