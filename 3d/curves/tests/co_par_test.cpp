// The offset curve command in process: the base curve clicked on the shared X server and found
// by the element search, on a real database; the offset element against the closed form, its
// record and type, re-execution, the panel transfers, the undo and the failures.
#include "co_crb_dlg.h"

#include <X11/keysym.h>

#include "bd_cou.h"
#include "bd_olg.h"
#include "co_crb_elt.h"
#include "zvco.h"

namespace {

using cotest::arc_elt;
using cotest::courbe_de;
using cotest::point_de;
using cotest::ecart_rayon;

// A point of the arc of radius 5 about (150, 100) from 0.2 to 2.5.
const double x_arc = 150 + 5 * std::cos(1.35), y_arc = 100 + 5 * std::sin(1.35);

class Offset : public cotest::CurveDialogue {
protected:
    void SetUp() override
    {
        CurveDialogue::SetUp();
        if (HasFatalFailure()) return;
        istate[IS_NB_COURBES] = 40;
        istate[IS_DECOMPOSITION] = 1;
        rstate[RS_COEFF_CONICITE] = 0.01;
        rstate[RS_TOLERANCE_COURBE] = 7;
        rstate[RS_FLECHE_LISSAGE] = 9;
    }
    // The command run while the user clicks at user point (x, y) of the window, then closes the
    // error window when one is expected.
    int pique(const std::function<int()>& commande, double x, double y, bool erreur = false)
    {
        return joue(commande, [&] {
            clique_user(x, y);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (erreur) {
                if (const int l = ferme_fenetre_erreur()) largeurs_.push_back(l);
            }
        });
    }
    static int derniere()
    {
        int n = 0;
        for (int e = 12; !fin_elt(e); e++)
            if (valid_elt(e) && l_type(e) >= 100 && l_type(e) <= 103) n = e;
        return n;
    }
    static int reexec(int e)
    {
        lit_elt(e) || litsup_elt(e);
        return exec_courbe_parallele(20301, e);
    }
    // The circle of radius 10 about (300, 200): its pixel (310, 200) lies on it.
    int cercle() { return arc_elt(300, 200, 10, 0, 2 * M_PI); }
    int offset_cercle(double d)
    {
        rstate[RS_DISTANCE_PARALLELE] = d;
        EXPECT_EQ(pique([] { return cree_courbe_parallele(20330, 0); }, 310, 200), 20330);
        return derniere();
    }
};

// The circle of radius 10 offset by +2 and -2: 8 and 12, their records, the stored side and
// positive distance, the undo of a creation; re-executed they stay.
TEST_F(Offset, CircleOfTenGivesEightAndTwelve)
{
    const int c = cercle();
    for (const auto& [d, r] : {std::pair{2.0, 8.0}, std::pair{-2.0, 12.0}}) {
        const std::vector<int> avant = valides();
        const int e = offset_cercle(d);
        ASSERT_GT(e, c) << d;
        EXPECT_LT(ecart_rayon(e, 300, 200, r), 1e-9) << d;
        EXPECT_EQ(l_type(e), 103) << "the circle's offset is rational";
        EXPECT_EQ(courbe_de(e).rat, 1);
        const getest::Record h = getest::record(e);
        ASSERT_GE(h.ent.size(), 4u);
        EXPECT_EQ(std::vector<int>(h.ent.begin(), h.ent.begin() + 4), (std::vector<int>{20301, 20301, 1, 0}));
        ASSERT_GE(h.tri.size(), 1u);
        EXPECT_EQ(h.tri[0].p0, c);
        EXPECT_EQ(h.tri[0].m0, d < 0 ? 1 : 0);
        EXPECT_EQ(h.tri[0].pt[0], 7);
        EXPECT_EQ(h.tri[0].pt[1], 2) << "the distance is kept positive";
        ASSERT_GE(h.dou.size(), 11u);
        EXPECT_EQ(h.dou[6], 0.01);
        EXPECT_EQ(h.dou[10], 9);
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, e);
        const std::string piece = state();
        EXPECT_EQ(reexec(e), 0);
        EXPECT_TRUE(state() == piece) << "re-executed it stays";
        traite_dmoins(36, 0);
        EXPECT_EQ(valides(), avant) << "the undo takes the offset away";
    }
}

// The offset of a straight non-rational curve has every weight 1: a B-spline of three doubles
// a pole; it follows its base when that moves.
TEST_F(Offset, StraightBaseGivesABSplineAndFollowsIt)
{
    const int b = cotest::courbe_elt(1, 2, {100, 200, 0, 200, 200, 0, 300, 200, 0}, {});
    rstate[RS_DISTANCE_PARALLELE] = 5;
    EXPECT_EQ(pique([] { return cree_courbe_parallele(20330, 0); }, 200, 200), 20330);
    const int e = derniere();
    ASSERT_GT(e, b);
    EXPECT_EQ(l_type(e), 102);
    const COURBE k = courbe_de(e);
    EXPECT_EQ(k.rat, 0);
    EXPECT_EQ(k.cas, 3);
    for (int i = 0; i <= 100; i++) EXPECT_NEAR(point_de(e, i / 100.0)[1], 205, 1e-9);
    // The base turned to run along y: the offset follows to its left.
    COURBE c = courbe_de(b);
    const double y[9] = {300, 100, 0, 300, 200, 0, 300, 300, 0};
    std::copy(y, y + 9, c.adrpts);
    EXPECT_EQ(reexec(e), 0);
    for (int i = 0; i <= 100; i++) EXPECT_NEAR(point_de(e, i / 100.0)[0], 295, 1e-9);
    const getest::Record h = getest::record(e);
    EXPECT_EQ(h.tri[0].m0, 0);
}

// A distance within tolC of zero shows message 266 and asks the curve again; Escape then
// writes nothing.
TEST_F(Offset, ZeroDistanceAsksAgain)
{
    cercle();
    rstate[RS_DISTANCE_PARALLELE] = 0;
    const std::string avant = state();
    const int r = joue([] { return cree_courbe_parallele(20330, 0); }, [&] {
        clique_user(310, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (const int l = ferme_fenetre_erreur()) largeurs_.push_back(l);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        vers(300, 200), touche(XK_Escape);
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(largeurs_.size(), 1u) << "message 266 shown";
    EXPECT_TRUE(state() == avant);
}

// An arc of radius 5 offset by 6 past its centre fails (245): the failure is shown and only the
// element the run made goes.
TEST_F(Offset, FailedCreationRemovesOnlyItsElement)
{
    const int a = arc_elt(150, 100, 5, 0.2, 2.5);
    const int c = cercle();
    const std::vector<int> avant = valides();
    rstate[RS_DISTANCE_PARALLELE] = 6;
    EXPECT_EQ(pique([] { return cree_courbe_parallele(20330, 0); }, x_arc, y_arc, true), 20330);
    EXPECT_EQ(largeurs_.size(), 1u) << "the failure is shown";
    EXPECT_EQ(valides(), avant);
    EXPECT_TRUE(valid_elt(a) && valid_elt(c));
}

// The modification loads the signed distance: unchanged, the offset keeps its side. The panel
// transfers carry the side with the sign.
TEST_F(Offset, ModificationKeepsTheSide)
{
    cercle();
    const int e = offset_cercle(-2);
    ASSERT_GT(e, 0);
    rstate[RS_DISTANCE_PARALLELE] = 0;
    EXPECT_NE(affecte_state_courbe_parallele(e), 0);
    EXPECT_EQ(rstate[RS_DISTANCE_PARALLELE], -2);
    EXPECT_EQ(rstate[RS_TOLERANCE_COURBE], 7);
    EXPECT_EQ(rstate[RS_COEFF_CONICITE], 0.01);
    EXPECT_EQ(rstate[RS_FLECHE_LISSAGE], 9);
    rstate[RS_DISTANCE_PARALLELE] = 5;
    EXPECT_EQ(pique([e] { return courbe_parallele_modif(9095, e); }, 310, 200), 9095);
    EXPECT_EQ(derniere(), e) << "the same element";
    EXPECT_LT(ecart_rayon(e, 300, 200, 12), 1e-9) << "the loaded -2 keeps the outer side";
    rstate[RS_DISTANCE_PARALLELE] = 3;
    EXPECT_NE(reinjecte_state_courbe_parallele(e), 0);
    const getest::Record h = getest::record(e);
    EXPECT_EQ(h.tri[0].m0, 0);
    EXPECT_EQ(h.tri[0].pt[1], 3);
    EXPECT_EQ(reexec(e), 0);
    EXPECT_LT(ecart_rayon(e, 300, 200, 7), 1e-9);
}

// A modification whose offset fails (the arc swallowed) leaves the piece as it was; a base that
// no longer exists cannot be re-executed (158) and the element stays.
TEST_F(Offset, FailuresLeaveThePieceAsItWas)
{
    const int a = arc_elt(150, 100, 5, 0.2, 2.5);
    const int c = cercle();
    const int e = offset_cercle(6);
    ASSERT_GT(e, c);
    EXPECT_LT(ecart_rayon(e, 300, 200, 4), 1e-9);
    const std::string piece = state();
    EXPECT_EQ(pique([e] { return courbe_parallele_modif(9095, e); }, x_arc, y_arc, true), 9095);
    EXPECT_EQ(largeurs_.size(), 1u) << "the failure is shown";
    EXPECT_TRUE(state() == piece);
    a_exis(c);
    const std::string sans = state();
    EXPECT_EQ(reexec(e), 158);
    EXPECT_TRUE(state() == sans);
    (void)a;
}

}  // namespace
