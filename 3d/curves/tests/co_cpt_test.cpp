// The curve through points command in process: its dialogue played by gestures on the shared X
// server with the pick interpretation scripted, on a real database; the element, its curve and
// its history read back; re-execution after the picked elements moved.
#include "ge_dialogue.h"

#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "bd_cou.h"
#include "io_fer.h"
#include "bd_olg.h"
#include "zvco.h"

namespace {

using getest::clic_;
using getest::echap;
using getest::erreur;
using getest::frappe;
using getest::libre;
using getest::retour;

class CurveThroughPoints : public getest::Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        istate[IS_DEGRE_LISSAGE] = 3;
        istate[IS_ENTREE_SPLINE] = 1;
        istate[IS_NB_COURBES] = 12;
        bstate[BS_SUITE] = 0;
        istate[IS_ELEMENT_SUITE] = MAXELT_gen;
    }
    // The element the command made: the last one of the piece.
    static int derniere()
    {
        int n = 0;
        for (int e = 12; e < MAXELT_gen; e++)
            if (l_type(e) >= 100 && l_type(e) <= 103) n = e;
        return n;
    }
    static COURBE courbe(int e)
    {
        COURBE c;
        init_courbe(&c);
        EXPECT_EQ(l_struct_courbe(&c, e), 1);
        return c;
    }
    static int reexec(int e)
    {
        lit_elt(e) || litsup_elt(e);
        return exec_courbe(20002, e);
    }
    static std::vector<double> poles(const COURBE& c)
    {
        return c.adrpts ? std::vector<double>(c.adrpts, c.adrpts + 3 * c.nbp) : std::vector<double>{};
    }
};

// Three clicks and 0: the B-spline whose poles are the points, of degree 2 (below the point
// count), with its history; re-executed it stays.
TEST_F(CurveThroughPoints, ThreeClicksAndZeroGiveTheBSpline)
{
    script_picks({libre(100, 100), libre(200, 250), libre(300, 120)});
    const int r = dialogue([] { return cree_courbe(20004, 0); }, {clic_(), clic_(), clic_(), frappe("0")});
    EXPECT_EQ(r, 20004) << "the command repeats";
    const int e = derniere();
    ASSERT_GT(e, 0);
    EXPECT_EQ(l_type(e), 102);
    const COURBE c = courbe(e);
    EXPECT_EQ(c.cas, 3);
    EXPECT_EQ(c.nbp, 3);
    EXPECT_EQ(c.deg, 2);
    EXPECT_EQ(c.nb, 12);
    EXPECT_EQ(poles(c), (std::vector<double>{100, 100, 0, 200, 250, 0, 300, 120, 0}));
    ASSERT_EQ(c.nbn, 6);
    EXPECT_EQ(std::vector<double>(c.adrnod, c.adrnod + 6), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    const getest::Record h = getest::record(e);
    ASSERT_GE(h.ent.size(), 4u);
    EXPECT_EQ(h.ent[0], 20002);
    EXPECT_EQ(h.ent[1], 20002);
    EXPECT_EQ(h.ent[2], 3);
    EXPECT_EQ(h.ent[3], 2);
    EXPECT_EQ(istate[IS_ELEMENT_SUITE], e);
    EXPECT_EQ(nofo_dmoins, 150);
    const std::string avant = state();
    EXPECT_EQ(reexec(e), 0);
    EXPECT_TRUE(state() == avant) << "re-execution rebuilds the same curve";
    // Saved, read back and re-executed, the curve stays.
    ferme_bdd();
    ASSERT_EQ(initialise_globales_bdd(dir_.path().c_str()), 0);
    ASSERT_EQ(ouvre_bdd(), 0);
    GLOBALE entete{};
    int version = 0;
    ASSERT_EQ(lire_bdd_bin(0, snap_.path().c_str(), "state.bin", 0, &version, &entete), 0);
    desalloue_stucture_globale(&entete);
    EXPECT_EQ(poles(courbe(e)), (std::vector<double>{100, 100, 0, 200, 250, 0, 300, 120, 0}));
    EXPECT_EQ(reexec(e), 0);
    EXPECT_TRUE(state() == avant) << "the curve read back is rebuilt the same";
}

// The message line, waited for up to 5 s to start with the text; what it then holds.
std::string invite_attendue(const char* texte)
{
    for (int i = 0; i < 500 && std::strncmp(memo_mess, texte, std::strlen(texte)) != 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return memo_mess;
}

// With continuation on, the first point of a curve says that the curve starts at the last end;
// the middle button switches it off, and the prompt says how to switch it on again: three
// typed points then give a curve of three poles, not four.
TEST_F(CurveThroughPoints, TheFirstPromptSaysContinuationAndTheMiddleButtonSwitchesIt)
{
    const char* suite = "From last end; middle: new start";
    const char* coupee = "Curve point; middle: from last end";
    script_picks({libre(100, 100), libre(200, 250), libre(300, 120)});
    ASSERT_EQ(dialogue([] { return cree_courbe(20004, 0); }, {clic_(), clic_(), clic_(), frappe("0")}), 20004);
    const int premiere = derniere();
    ASSERT_GT(premiere, 0);
    bstate[BS_SUITE] = 1;
    std::vector<std::string> vus;
    int etat = -1;
    const int r = joue([] { return cree_courbe(20004, 0); }, [&] {
        vus.push_back(invite_attendue(suite));
        vers(150, 100), clic(2);
        vus.push_back(invite_attendue(coupee));
        etat = bstate[BS_SUITE];
        for (const char* t : {"10;10", "20;30", "40;10", "0"}) {
            saisit(t);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    EXPECT_EQ(r, 20004);
    EXPECT_EQ(vus, (std::vector<std::string>{std::string(suite) + " ", std::string(coupee) + " "}));
    EXPECT_EQ(etat, 0);
    const int e = derniere();
    ASSERT_NE(e, premiere);
    EXPECT_EQ(poles(courbe(e)), (std::vector<double>{10, 10, 0, 20, 30, 0, 40, 10, 0})) << "no pole at the last end";
}

// A step back takes the last point away; Escape writes nothing.
TEST_F(CurveThroughPoints, BackRemovesThePointEscapeWritesNothing)
{
    script_picks({libre(100, 100), libre(150, 300), libre(200, 250), libre(300, 120)});
    dialogue([] { return cree_courbe(20004, 0); }, {clic_(), clic_(), retour(), clic_(), clic_(), frappe("0")});
    const int e = derniere();
    ASSERT_GT(e, 0);
    EXPECT_EQ(poles(courbe(e)), (std::vector<double>{100, 100, 0, 200, 250, 0, 300, 120, 0}));
    const std::string avant = state();
    script_picks({libre(10, 10), libre(20, 20)});
    EXPECT_EQ(dialogue([] { return cree_courbe(20004, 0); }, {clic_(), clic_(), echap()}), 0);
    EXPECT_TRUE(state() == avant) << "a cancelled curve leaves the piece as it was";
}

// Two points and the end: message 148, and the input goes on.
TEST_F(CurveThroughPoints, FewerThanThreePointsAskForMore)
{
    script_picks({libre(100, 100), libre(200, 250), libre(300, 120)});
    dialogue([] { return cree_courbe(20004, 0); }, {clic_(), clic_(), frappe("0"), erreur(), clic_(), frappe("0")});
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("A curve needs at least three points"));
    EXPECT_EQ(courbe(derniere()).nbp, 3);
}

// An element that leads to no curve through points: message 224, whose text also serves the
// refused part of the isoparametric curve.
TEST_F(CurveThroughPoints, NoCurveUnderTheElementIsShown)
{
    const int p = point(10, 10, 0);
    int r = -1;
    dialogue([&] {
        int c = -1, s = -1;
        r = courbe_reference(p, &c, &s);
        return 0;
    }, {erreur()});
    EXPECT_EQ(r, 0);
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("This element gives no usable curve here"));
}

// The 22nd point of a Bezier curve ends the input by itself: 22 poles.
TEST_F(CurveThroughPoints, TheTwentySecondBezierPointEndsTheInput)
{
    std::vector<getest::Pick> p;
    std::vector<getest::Geste> g;
    for (int i = 0; i < 22; i++) p.push_back(libre(20 + 10 * i, 100 + (i % 2) * 50)), g.push_back(clic_());
    script_picks(p);
    dialogue([] { return cree_courbe(20003, 0); }, g);
    const int e = derniere();
    ASSERT_GT(e, 0);
    EXPECT_EQ(l_type(e), 100);
    const COURBE c = courbe(e);
    EXPECT_EQ(c.nbp, 22);
    EXPECT_EQ(c.deg, 21);
}

// A points file with comments and lines of 2 to 4 numbers gives its curve at once.
TEST_F(CurveThroughPoints, PointsFileGivesItsCurve)
{
    const std::string f = (rep_.path() / "POINTS.DAT").string();
    std::ofstream(f) << "# three points\n10 20\n30 40 5\n50 60 7 1\n";
    snprintf(sstate[36], LONG_SSTATE, "%s", f.c_str());
    istate[IS_ENTREE_SPLINE] = 2;
    EXPECT_EQ(cree_courbe(20004, 0), 0);
    const int e = derniere();
    ASSERT_GT(e, 0);
    EXPECT_EQ(poles(courbe(e)), (std::vector<double>{10, 20, 0, 30, 40, 5, 50, 60, 7}));
}

// A point taken on an element follows it at re-execution; a deleted curve is rebuilt and stays
// deleted.
TEST_F(CurveThroughPoints, ReexecutionFollowsThePickedElement)
{
    const int p = point(200, 250, 0);
    script_picks({libre(100, 100), getest::point_elt(p, 200, 250), libre(300, 120)});
    dialogue([] { return cree_courbe(20004, 0); }, {clic_(), clic_(), clic_(), frappe("0")});
    const int e = derniere();
    ASSERT_GT(e, 0);
    double ailleurs[3] = {220, 280, 0};
    e_tabfca(1, 3, ailleurs, p);
    EXPECT_EQ(reexec(e), 0);
    EXPECT_EQ(poles(courbe(e)), (std::vector<double>{100, 100, 0, 220, 280, 0, 300, 120, 0}));
    supprime_elt(e);
    double encore[3] = {240, 300, 0};
    e_tabfca(1, 3, encore, p);
    EXPECT_EQ(reexec(e), 0);
    EXPECT_EQ(poles(courbe(e)), (std::vector<double>{100, 100, 0, 240, 300, 0, 300, 120, 0}));
    EXPECT_FALSE(valid_elt(e)) << "the rebuilt curve stays deleted";
}

// A modification whose rebuild fails loses nothing: the piece is as it was.
TEST_F(CurveThroughPoints, FailedModificationLosesNothing)
{
    script_picks({libre(100, 100), libre(200, 250), libre(300, 120)});
    dialogue([] { return cree_courbe(20004, 0); }, {clic_(), clic_(), clic_(), frappe("0")});
    const int e = derniere();
    ASSERT_GT(e, 0);
    // A point naming a second element without a first cannot be rebuilt (-1651).
    const int q = point(20, 40, 0);
    const std::string avant = state();
    script_picks({libre(10, 10), {1, 2, 0, -1, 0, q, 0, {20, 40, 0}}, libre(60, 30)});
    istate[IS_ENTREE_SPLINE] = 0;
    const int r = dialogue([e] { return courbemodif(20004, e); }, {clic_(), clic_(), clic_(), frappe("0"), erreur()});
    EXPECT_EQ(r, 0);
    EXPECT_EQ(largeurs_.size(), 1u) << "the failure is shown";
    EXPECT_TRUE(state() == avant) << "the element and its history are those from before";
}

}  // namespace

namespace {

// A 3D circle without history is not rebuilt: 119, the piece as it was.
TEST_F(CurveThroughPoints, CircleWithoutHistoryIsNotRebuilt)
{
    const int c = element(66, {0, 0, 0, 0, 0, 0, 10, 0, 0});
    const std::string avant = state();
    EXPECT_EQ(exec_cercle_3d(20001, c), 119);
    EXPECT_TRUE(state() == avant);
}

}  // namespace

namespace {

// The spline through the points with both end tangents typed passes through every point; its
// type comes from the computed curve.
TEST_F(CurveThroughPoints, SplineThroughThePointsWithItsTangents)
{
    const std::vector<std::array<double, 3>> pts = {{100, 100, 0}, {180, 240, 0}, {260, 150, 0}, {340, 260, 0}};
    std::vector<getest::Pick> p;
    std::vector<getest::Geste> g;
    for (const auto& q : pts) p.push_back(libre(q[0], q[1])), g.push_back(clic_());
    script_picks(p);
    g.insert(g.end(), {frappe("0"), frappe("1;1;0"), frappe("1;0;0")});
    dialogue([] { return cree_courbe(20005, 0); }, g);
    const int e = derniere();
    ASSERT_GT(e, 0);
    const COURBE c = courbe(e);
    EXPECT_EQ(l_type(e), 99 + c.cas);
    for (const auto& q : pts) {
        double best = 1e30;
        for (int i = 0; i <= 4000; i++) {
            double r[3];
            pt_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, i / 4000.0, r);
            best = std::min(best, std::hypot(r[0] - q[0], r[1] - q[1]));
        }
        EXPECT_LT(best, 0.2) << q[0] << ", " << q[1];
    }
}

}  // namespace
