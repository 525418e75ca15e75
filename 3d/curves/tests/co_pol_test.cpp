// Pole count increase and circle to B-spline in process on the shared X server and a real
// database: the new curves keep the shape of their sources over 1000 samples, their records,
// rebuilds and undo; the circle conversion over a selection, and its failure taken back whole.
#include "co_crb_dlg.h"

#include <X11/keysym.h>

#include "ba_ord.h"
#include "bd_cou.h"
#include "bd_olg.h"
#include "co_crb_elt.h"
#include "zvco.h"

namespace {

using cotest::courbe_de;
using cotest::courbe_elt;
using cotest::point_de;
using cotest::ecart_rayon;
using getest::erreur;
using getest::frappe;

class PoleCount : public cotest::CurveDialogue {
protected:
    void SetUp() override
    {
        CurveDialogue::SetUp();
        if (HasFatalFailure()) return;
        rstate[RS_TOLERANCE_COURBE] = 0.01;
    }
    static int derniere() { return dernier_elt(); }
    // Largest distance between samples of a curve before, at parameters t of a source whose
    // Bezier pieces start at the knots k, and element b at the parameters of the same points
    // once its pieces are spread evenly over [0, 1].
    static double ecart(const std::vector<std::array<double, 3>>& avant, int b, std::vector<double> k = {0, 1})
    {
        double worst = 0;
        const int m = int(k.size()) - 1;
        for (size_t i = 0; i < avant.size(); i++) {
            const double t = double(i) / (avant.size() - 1);
            int j = 0;
            while (j + 1 < m && t >= k[j + 1]) j++;
            const auto q = point_de(b, (j + (t - k[j]) / (k[j + 1] - k[j])) / m);
            worst = std::max(worst, std::hypot(q[0] - avant[i][0], q[1] - avant[i][1], q[2] - avant[i][2]));
        }
        return worst;
    }
    static std::vector<std::array<double, 3>> echantillons(int e)
    {
        std::vector<std::array<double, 3>> v;
        for (int i = 0; i <= 1000; i++) v.push_back(point_de(e, i / 1000.0));
        return v;
    }
};

// A cubic Bezier curve picked and asked for 4 poles (refused, message 283), then 6: a Bezier
// curve of 6 poles with the same shape replaces it; its record, the undo of the replacement.
TEST_F(PoleCount, CubicBezierRaisedToSixPoles)
{
    const int s = courbe_elt(1, 3, {100, 100, 0, 200, 300, 0, 300, 300, 0, 400, 100, 0}, {});
    const auto forme = echantillons(s);
    const std::vector<int> avant = valides();
    const int r = joue([] { return moni_incre_nb_pole(20028, 0); }, [&] {
        clique_user(250, 250);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        saisit("4");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        if (const int l = ferme_fenetre_erreur()) largeurs_.push_back(l);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        saisit("6");
    });
    EXPECT_EQ(r, 0);
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("The new pole count must be larger than the present one"));
    const int e = derniere();
    ASSERT_GT(e, s);
    EXPECT_EQ(l_type(e), 100);
    const COURBE k = courbe_de(e);
    EXPECT_EQ(k.nbp, 6);
    EXPECT_EQ(k.nb, 100);
    EXPECT_LT(ecart(forme, e), 1e-9);
    EXPECT_FALSE(valid_elt(s)) << "the source is deleted";
    const getest::Record h = getest::record(e);
    ASSERT_GE(h.ent.size(), 3u);
    EXPECT_EQ(std::vector<int>(h.ent.begin(), h.ent.begin() + 3), (std::vector<int>{20028, 20029, 1}));
    EXPECT_EQ(h.tri[0].p0, -s) << "a deleted source reads back negative";
    ASSERT_GE(h.mod.size(), 1u);
    EXPECT_EQ(h.mod[0], 6);
    EXPECT_EQ(nofo_dmoins, 157);
    EXPECT_EQ(noel_dmoins, e);
    traite_dmoins(36, 0);
    EXPECT_EQ(valides(), avant) << "the undo gives the source back and takes the new curve away";
}

// A cubic B-spline of two pieces typed by its number and asked for 6 poles: degree 5, two
// pieces of 6 poles, the same shape. Rebuilt after the source gained poles, it takes the larger
// count and records it.
TEST_F(PoleCount, BSplinePiecesRaisedAndRebuilt)
{
    const int s = courbe_elt(3, 3, {100, 100, 0, 150, 300, 0, 250, 50, 0, 350, 300, 0, 400, 150, 0},
                             {0, 0, 0, 0, 0.4, 1, 1, 1, 1});
    const auto forme = echantillons(s);
    const std::string numero = std::to_string(s);
    const int r = joue([] { return moni_incre_nb_pole(20028, 0); }, [&] {
        saisit(numero.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        saisit("6");
    });
    EXPECT_EQ(r, 0);
    const int e = derniere();
    ASSERT_GT(e, s);
    EXPECT_EQ(l_type(e), 102);
    const COURBE k = courbe_de(e);
    EXPECT_EQ(k.deg, 5);
    EXPECT_EQ(k.nbp, 11);
    EXPECT_LT(ecart(forme, e, {0, 0.4, 1}), 1e-9);
    // The source raised to 8 poles a piece (deleted, it is still read).
    lit_elt(e);
    COURBE c = courbe_de(s);
    COURBE plus;
    init_courbe(&plus);
    int n8 = 8;
    {
        double** seg = nullptr;
        int nseg = 0, nbps = 0;
        ASSERT_EQ(decomp_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, 3, 0, 0, &seg, &nseg, &nbps), 1);
        std::vector<double*> h(nseg);
        std::vector<int> nb(nseg, n8), ki(nseg, 1);
        for (int i = 0; i < nseg; i++) insere_poles_bezier(0, seg[i], &h[i], nbps, n8);
        int genre = 0;
        ASSERT_EQ(recomp_courbe(h.data(), nseg, nb.data(), ki.data(), 0, &plus.adrpts, &plus.nbp, &plus.deg,
                                &plus.adrnod, &plus.nbn, &genre),
                  0);
        plus.cas = genre;
    }
    plus.nb = c.nb;
    ASSERT_EQ(e_struct_courbe(&plus, s), 1);
    lit_elt(e);
    EXPECT_EQ(exec_incre_nb_pole(20029, e), 0);
    EXPECT_EQ(courbe_de(e).deg, 7);
    EXPECT_EQ(getest::record(e).mod[0], 8) << "the count used is recorded";
    EXPECT_LT(ecart(forme, e, {0, 0.4, 1}), 1e-9);
}

// A rebuild whose source is no curve fails (3003) and the element is not rebuilt.
TEST_F(PoleCount, RebuildOfANonCurveFails)
{
    const int l = segment(0, 0, 0, 10, 0, 0);
    int e = 0;
    ASSERT_EQ(ecrit_incre_nb_pole(20028, 6, l, &e), 0);
    lit_elt(e);
    EXPECT_EQ(exec_incre_nb_pole(20029, e), 3003);
    EXPECT_EQ(l_type(e), 2) << "the source's type, no curve made";
}

class CircleToBSpline : public PoleCount {
protected:
    static int cercle(double cx, double cy, double r)
    {
        return element(6, {cx + r, cy, 0, cx + r, cy, 0, cx, cy, 0});
    }
};

// Two circles and a line selected: the circles become B-splines within the tolerance and go,
// the line leaves the selection unchanged; one undo record covers the run.
TEST_F(CircleToBSpline, SelectionOfTwoCirclesAndALine)
{
    const int a = cercle(100, 100, 40), b = cercle(300, 200, 25);
    const int arc = element(3, {350, 50, 0, 300, 100, 0, 300, 50, 0});
    const int l = segment(0, 0, 0, 50, 50, 0);
    for (int e : {a, b, arc, l}) e_manip(e);
    const auto ligne = getest::coords(l);
    const int avant = dernier_elt();
    EXPECT_EQ(moni_chge_cercle_bspline(20034, 0), 0);
    ASSERT_EQ(dernier_elt(), avant + 3);
    const struct {
        int source;
        double cx, cy, r;
    } cas[] = {{a, 100, 100, 40}, {b, 300, 200, 25}, {arc, 300, 50, 50}};
    for (int i = 0; i < 3; i++) {
        const int e = avant + 1 + i;
        EXPECT_EQ(l_type(e), 102);
        EXPECT_EQ(courbe_de(e).rat, 0);
        EXPECT_LE(ecart_rayon(e, cas[i].cx, cas[i].cy, cas[i].r), 0.01 + 1e-9) << i;
        EXPECT_FALSE(valid_elt(cas[i].source));
        const getest::Record h = getest::record(e);
        EXPECT_EQ(h.ent[0], 20035);
        EXPECT_EQ(h.ent[1], 20035);
        EXPECT_EQ(h.dou[0], 0.01);
        // Extents of the poles, then three zeros.
        const auto f = getest::coords(e);
        ASSERT_GE(f.size(), 9u);
        EXPECT_EQ(std::vector<double>(f.begin() + 6, f.begin() + 9), (std::vector<double>{0, 0, 0}));
        if (i < 2) {
            EXPECT_LE(f[0], cas[i].cx - cas[i].r + 1e-9);
            EXPECT_GE(f[3], cas[i].cx + cas[i].r - 1e-9);
        }
    }
    // The arc's rebuild follows its source as the source now is.
    lit_elt(avant + 1);
    EXPECT_EQ(exec_chge_cercle_bspline(20035, avant + 1), 0);
    EXPECT_LE(ecart_rayon(avant + 1, 100, 100, 40), 0.01 + 1e-9);
    EXPECT_TRUE(valid_elt(l));
    EXPECT_EQ(getest::coords(l), ligne);
    EXPECT_FALSE(l_manip(l)) << "out of the selection";
    EXPECT_EQ(nofo_dmoins, 157);
    EXPECT_EQ(noel_dmoins, avant + 1);
    EXPECT_EQ(nofo_select, 0);
}

// Without a selection the command asks for one: 500, and the selection returns to it.
TEST_F(CircleToBSpline, WithoutSelectionAsksForOne)
{
    cercle(100, 100, 40);
    const std::string avant = state();
    EXPECT_EQ(moni_chge_cercle_bspline(20034, 0), 500);
    EXPECT_EQ(nofo_select, 20034);
    nofo_select = 0;
    EXPECT_TRUE(state() == avant);
}

// A circle too small to approximate (44) after one that converts: the run is taken back, the
// converted circle is back and no new curve is left.
TEST_F(CircleToBSpline, FailureBringsBackTheSources)
{
    const int a = cercle(100, 100, 40), b = cercle(300, 200, 1e-7);
    e_manip(a), e_manip(b);
    const std::vector<int> avant = valides();
    const auto fa = getest::coords(a);
    const int r = joue([] { return moni_chge_cercle_bspline(20034, 0); }, [&] {
        if (const int l = ferme_fenetre_erreur()) largeurs_.push_back(l);
    });
    EXPECT_EQ(r, 0);
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("The radius or size is too small"));
    EXPECT_EQ(valides(), avant) << "both circles valid, no new curve";
    EXPECT_EQ(getest::coords(a), fa);
}

}  // namespace
