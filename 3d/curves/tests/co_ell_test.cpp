// The ellipse command in process: the centre clicked on the shared X server with the pick
// interpretation scripted, on a real database; the curve against the ellipse's equation in its
// frame, its history, re-execution after the centre's element moved, the panel transfers, the
// undo and the failures.
#include "co_crb_dlg.h"
#include "co_crb_elt.h"

#include "bd_cou.h"
#include "bd_olg.h"
#include "zvco.h"

namespace {

using getest::clic_;
using getest::echap;
using getest::erreur;
using getest::libre;
using getest::retour;

class Ellipse : public cotest::CurveDialogue {
protected:
    void SetUp() override
    {
        CurveDialogue::SetUp();
        if (HasFatalFailure()) return;
        istate[IS_NB_COURBES] = 40;
        axes(40, 20, 30);
    }
    static void axes(double a, double b, double deg) { rstate[RS_ELLIPSE_A] = a, rstate[RS_ELLIPSE_B] = b, rstate[RS_ELLIPSE_ANGLE] = deg; }
    static int derniere()
    {
        int n = 0;
        for (int e = 12; e < MAXELT_gen; e++)
            if (l_type(e) == 103) n = e;
        return n;
    }
    static int reexec(int e)
    {
        lit_elt(e) || litsup_elt(e);
        return exec_ellipse(20008, e);
    }
    // Largest |x^2 / a^2 + y^2 / b^2 - 1| over 1000 samples, x and y in the frame of centre c
    // turned by deg.
    static double ecart(int e, const double* c, double a, double b, double deg)
    {
        const COURBE k = cotest::courbe_de(e);
        const double th = deg * M_PI / 180;
        double worst = 0;
        for (int i = 0; i <= 1000; i++) {
            double p[3];
            pt_courbe(k.adrpts, k.nbp, k.deg, k.adrnod, k.nbn, k.cas, i / 1000.0, p);
            const double dx = p[0] - c[0], dy = p[1] - c[1];
            const double x = dx * std::cos(th) + dy * std::sin(th), y = -dx * std::sin(th) + dy * std::cos(th);
            worst = std::max(worst, std::fabs(x * x / (a * a) + y * y / (b * b) - 1));
            EXPECT_NEAR(p[2], c[2], 1e-12);
        }
        return worst;
    }
};

// A click and the panel's axes: the exact ellipse in its frame, its record and extents, the
// undo of a creation; the command repeats.
TEST_F(Ellipse, ClickedCentreGivesTheEllipseOfThePanel)
{
    const std::vector<int> avant = valides();
    script_picks({libre(300, 250)});
    EXPECT_EQ(dialogue([] { return cree_ellipse(20009, 0); }, {clic_()}), 20009);
    const int e = derniere();
    ASSERT_GT(e, 0);
    const double c[3] = {300, 250, 0};
    EXPECT_LT(ecart(e, c, 40, 20, 30), 1e-12);
    const COURBE k = cotest::courbe_de(e);
    EXPECT_EQ(k.cas, 4);
    EXPECT_EQ(k.rat, 1);
    EXPECT_EQ(k.nbp, 9);
    EXPECT_EQ(k.deg, 2);
    EXPECT_EQ(k.nb, 40);
    ASSERT_EQ(k.nbn, 12);
    EXPECT_EQ(std::vector<double>(k.adrnod, k.adrnod + 12),
              (std::vector<double>{0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}));
    for (int i = 0; i < 9; i++) EXPECT_NEAR(k.adrpts[4 * i + 3], i % 2 ? std::sqrt(0.5) : 1, 1e-15);
    const getest::Record h = getest::record(e);
    ASSERT_GE(h.ent.size(), 3u);
    EXPECT_EQ(h.ent[0], 20008);
    EXPECT_EQ(h.ent[1], 20008);
    EXPECT_EQ(h.ent[2], 3);
    ASSERT_GE(h.tri.size(), 3u);
    EXPECT_NEAR(h.tri[1].pt[0], std::cos(M_PI / 6), 1e-15);
    EXPECT_NEAR(h.tri[1].pt[1], 0.5, 1e-15);
    EXPECT_EQ(h.tri[2].pt[0], 40);
    EXPECT_EQ(h.tri[2].pt[1], 20);
    // Reals 0 to 5: the square centre -+ max(a, b) whatever the angle.
    double r[6];
    lit_elt(e);
    int err = 0;
    for (int i = 0; i < 6; i++) l_reel(i, &r[i], &err);
    EXPECT_EQ(std::vector<double>(r, r + 6), (std::vector<double>{260, 210, 0, 340, 290, 0}));
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, e);
    traite_dmoins(36, 0);
    EXPECT_EQ(valides(), avant) << "the undo takes the ellipse away";
}

// Angle 90 with a = 2, b = 1: the first axis lies along y, the poles start at (0, 2) from the
// centre. A step back at the centre asks it again.
TEST_F(Ellipse, RightAngleTurnsTheFirstAxisOntoY)
{
    axes(2, 1, 90);
    script_picks({libre(100, 100)});
    dialogue([] { return cree_ellipse(20009, 0); }, {retour(), clic_()});
    const int e = derniere();
    ASSERT_GT(e, 0);
    const COURBE k = cotest::courbe_de(e);
    EXPECT_NEAR(k.adrpts[0], 100, 1e-12);
    EXPECT_NEAR(k.adrpts[1], 102, 1e-12);
    EXPECT_NEAR(k.adrpts[4 * 4], 100, 1e-12);
    EXPECT_NEAR(k.adrpts[4 * 4 + 1], 98, 1e-12);
    const double c[3] = {100, 100, 0};
    EXPECT_LT(ecart(e, c, 2, 1, 90), 1e-12);
}

// Escape at the centre writes nothing.
TEST_F(Ellipse, EscapeWritesNothing)
{
    const std::string avant = state();
    EXPECT_EQ(dialogue([] { return cree_ellipse(20009, 0); }, {echap()}), 0);
    EXPECT_TRUE(state() == avant);
}

// A centre on a point element follows it; the altitude option keeps the stored height; a
// direction modifier of 11 turns the ellipse a further quarter.
TEST_F(Ellipse, ReexecutionFollowsTheCentreAndItsOptions)
{
    const int p = point(200, 150, 0);
    bstate[BS_ALTITUDE] = 1;
    script_picks({getest::point_elt(p, 200, 150)});
    dialogue([] { return cree_ellipse(20009, 0); }, {clic_()});
    const int e = derniere();
    ASSERT_GT(e, 0);
    double ailleurs[3] = {220, 160, 30};
    e_tabfca(1, 3, ailleurs, p);
    EXPECT_EQ(reexec(e), 0);
    const double c1[3] = {220, 160, 0};
    EXPECT_LT(ecart(e, c1, 40, 20, 30), 1e-12) << "moved with the point, its height kept";
    TRIPLET t;
    ASSERT_TRUE(l_tri_his(1, &t, e));
    t.m0 = 11;
    ASSERT_TRUE(e_tri_his(1, t, e));
    EXPECT_EQ(reexec(e), 0);
    EXPECT_LT(ecart(e, c1, 40, 20, 120), 1e-12) << "a quarter turn more";

    bstate[BS_ALTITUDE] = 0;
    script_picks({getest::point_elt(p, 220, 160)});
    dialogue([] { return cree_ellipse(20009, 0); }, {clic_()});
    const int f = derniere();
    ASSERT_GT(f, e);
    double haut[3] = {220, 160, 45};
    e_tabfca(1, 3, haut, p);
    EXPECT_EQ(reexec(f), 0);
    const double c2[3] = {220, 160, 45};
    EXPECT_LT(ecart(f, c2, 40, 20, 30), 1e-12) << "without the option the centre takes the point's height";
}

// The panel transfers: the element's axes and angle into the panel and back into its history;
// the modification asks the centre again and rebuilds with the element's values.
TEST_F(Ellipse, PanelTransfersAndModification)
{
    script_picks({libre(300, 250)});
    dialogue([] { return cree_ellipse(20009, 0); }, {clic_()});
    const int e = derniere();
    ASSERT_GT(e, 0);
    axes(0, 0, 0);
    EXPECT_NE(affecte_state_ellipse(e), 0);
    EXPECT_EQ(rstate[RS_ELLIPSE_A], 40);
    EXPECT_EQ(rstate[RS_ELLIPSE_B], 20);
    EXPECT_NEAR(rstate[RS_ELLIPSE_ANGLE], 30, 1e-12);
    axes(10, 5, 60);
    EXPECT_NE(reinjecte_state_ellipse(e), 0);
    EXPECT_EQ(reexec(e), 0);
    const double c[3] = {300, 250, 0};
    EXPECT_LT(ecart(e, c, 10, 5, 60), 1e-12);
    axes(99, 99, 0);
    script_picks({libre(350, 200)});
    EXPECT_EQ(dialogue([e] { return ellipsemodif(9090, e); }, {clic_()}), 9090);
    EXPECT_EQ(derniere(), e) << "the same element";
    const double m[3] = {350, 200, 0};
    EXPECT_LT(ecart(e, m, 10, 5, 60), 1e-12) << "with the element's axes, not the panel's";
}

// A centre that names a second element without a first cannot be rebuilt (-1651).
const getest::Pick mauvais(int q) { return {1, 2, 0, -1, 0, q, 0, {20, 40, 0}}; }

// A failed creation leaves no ellipse.
TEST_F(Ellipse, FailedCreationLeavesNoEllipse)
{
    const int q = point(20, 40, 0);
    const std::vector<int> avant = valides();
    script_picks({mauvais(q)});
    EXPECT_EQ(dialogue([] { return cree_ellipse(20009, 0); }, {clic_(), erreur()}), 0);
    EXPECT_EQ(largeurs_.size(), 1u) << "the failure is shown";
    EXPECT_EQ(valides(), avant);
}

// A failed modification leaves the piece as it was.
TEST_F(Ellipse, FailedModificationLeavesThePieceAsItWas)
{
    const int q = point(20, 40, 0);
    script_picks({libre(300, 250)});
    dialogue([] { return cree_ellipse(20009, 0); }, {clic_()});
    const int e = derniere();
    ASSERT_GT(e, 0);
    const std::string piece = state();
    script_picks({mauvais(q)});
    EXPECT_EQ(dialogue([e] { return ellipsemodif(9090, e); }, {clic_(), erreur()}), 0);
    EXPECT_EQ(largeurs_.size(), 1u) << "the failure is shown";
    EXPECT_TRUE(state() == piece) << "the ellipse and its history are those from before";
}

}  // namespace
