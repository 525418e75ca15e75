// The common 2D pickers on the screen: rubber bands, frames, zoom and plot rectangles,
// perpendiculars, slots, arcs, vectors, cut marks and the shortest connection to a segment.
#include "mi_test.h"

#include <cmath>

#include "ba_ini.h"
#include "ba_sta.h"
#include "bd_max.h"

namespace {

using mitest::Cas;

class Common2d : public mitest::Pickers {};

TEST_F(Common2d, FiguresOfTheRecords)
{
    const std::vector<Cas> cas = {
        {"1 rubber band from P0", {1, {100, 100, 0}, {}, {}}, nullptr, 300, 250, {100, 100, 300, 250}},
        {"64 rubber band", {64, {150, 300, 0}, {}, {}}, nullptr, 350, 120, {150, 120, 350, 300}},
        {"8 triangle on the cursor", {8, {100, 100, 0, 300, 120, 0}, {}, {}}, nullptr, 200, 250, {100, 100, 300, 250}},
        {"9 fixed triangle", {9, {100, 100, 0, 300, 120, 0, 220, 330, 0}, {}, {}}, nullptr, 20, 20, {100, 100, 300, 330}},
        {"33 pixel rectangle", {33, {120, 80, 0}, {}, {}}, nullptr, 320, 260, {120, 80, 320, 260}},
        {"22 perpendicular segment", {22, {100, 100, 0, 400, 100, 0}, {}, {}}, [] { bstate[BS_ILLIMITE] = 1; }, 250, 250,
         {250, 100, 250, 250}},
        {"42 perpendicular segment", {42, {100, 100, 0, 400, 100, 0}, {}, {}}, nullptr, 250, 250, {250, 100, 250, 250}},
        {"42 on the line: nothing", {42, {100, 100, 0, 400, 100, 0}, {}, {}}, nullptr, 250, 100, {}},
        {"57 perpendicular slot", {57, {100, 100, 0, 400, 100, 0}, {}, {}}, [] { rstate[RS_SURFACAGE] = 20; }, 250, 250,
         {240, 90, 260, 260}},
        {"59 slot from P0", {59, {100, 200, 0}, {}, {}}, [] { rstate[RS_SURFACAGE] = 20; }, 300, 200, {90, 190, 310, 210}},
        {"41 projection on the direction", {41, {100, 100, 0}, {0, 0, 0, 10, 0, 0}, {}}, nullptr, 300, 250, {102, 102, 302, 102}},
        {"41 without a direction: nothing", {41, {100, 100, 0}, {7, 7, 0, 7, 7, 0}, {}}, nullptr, 300, 250, {}},
        {"40 arc of the circle of P5 through P3",
         {40, {150, 200, 0}, {350, 200, 0, 0, 0, 0, 250, 200, 0}, {}},
         nullptr, 250, 380, {150, 202, 252, 302}, 3},
        {"40 centre on P3: nothing", {40, {150, 200, 0}, {250, 200, 0, 0, 0, 0, 250, 200, 0}, {}}, nullptr, 250, 380, {}},
        {"62 plane of the view: the triangle and its end arrows, no normal",
         {62, {100, 100, 0, 300, 100, 0, 100, 300, 0}, {}, {}}, nullptr, 10, 10, {100, 100, 300, 300}, 12},
        {"62 tilted plane: the normal seen in plan", {62, {100, 150, 0, 300, 150, 0, 100, 300, 100}, {}, {}}, nullptr, 10, 10,
         {100, -50, 300, 300}, 12},
        {"66 vector to the cursor", {66, {100, 100, 0}, {}, {}}, nullptr, 300, 100, {100, 100, 300, 100}, 12},
        {"37 connection to the segment", {37, {100, 100, 0, 400, 100, 0}, {}, {}}, nullptr, 250, 200, {250, 100, 250, 200}},
        {"37 foot beyond the end", {37, {100, 100, 0, 400, 100, 0}, {}, {}}, nullptr, 500, 200, {400, 100, 500, 200}},
        {"30 draws nothing", {30, {100, 100, 0}, {}, {}}, [] { bstate[BS_AFFICHAGE_COORDONNEES] = 1; }, 300, 200, {}},
    };
    for (const Cas& c : cas) verifie(c);
}

// The zoom rectangle keeps the window's ratio, centred on the middle of the drag, and a window
// without height draws nothing.
TEST_F(Common2d, ZoomRectangleKeepsTheWindowRatio)
{
    const double r = double(get_xfen_d(fen_) - get_xfen_g(fen_)) / (get_yfen_h(fen_) - get_yfen_b(fen_));
    // A drag 200 wide and 50 high: the height grows to 200 / r about the middle line.
    const double h = 200 / r;
    Cas large{"wide drag", {4, {100, 100, 0}, {}, {}}, nullptr, 300, 150, {100, 125 - h / 2, 300, 125 + h / 2}};
    large.mire.e1.resize(3);
    defaut();
    charge(large.mire);
    mactuel.fen = fen_;
    auto vu = joue(300, 150);
    dans_boite(vu, attendue(100, 125 - h / 2, 300, 125 + h / 2), 2);
    // A drag taller than the window's ratio: the width grows about the middle column.
    charge({4, {290, 100, 0}, {}, {}});
    mactuel.fen = fen_;
    vu = joue(310, 300);
    dans_boite(vu, attendue(300 - 200 * r / 2, 100, 300 + 200 * r / 2, 300), 2);
    // Not the window of the first corner: nothing.
    charge(large.mire);
    mactuel.fen = fen_ + 1;
    EXPECT_TRUE(joue(300, 150).vide());
    const int haut = get_yfen_h(fen_);
    put_yfen_h(fen_, get_yfen_b(fen_));
    charge(large.mire);
    mactuel.fen = fen_;
    const auto avant = grab(fen_);
    appel(300, 150);
    put_yfen_h(fen_, haut);
    EXPECT_TRUE(grab(fen_) == avant) << "a flat window has no ratio";
}

// Frames of the window: 45 half the window at zoom factor 2 around the cursor, 5 around the
// window centre mirrored through the cursor; the plot frame at its scale.
TEST_F(Common2d, FramesOfTheWindowAndThePlot)
{
    const double W = get_xut_max(fen_) - get_xut_min(fen_), H = get_yut_max(fen_) - get_yut_min(fen_);
    verifie({"45", {45, {2}, {}, {}}, nullptr, 300, 200, {300 - W / 4, 200 - H / 4, 300 + W / 4, 200 + H / 4}});
    const double cx = 2 * 320 - W / 2, cy = 2 * 210 - H / 2;
    verifie({"5", {5, {}, {}, {}}, nullptr, 320, 210, {cx - W / 2, cy - H / 2, cx + W / 2, cy + H / 2}});
    const int i203 = istate[IS_ECHELLE_NUMERATEUR], i204 = istate[IS_ECHELLE_DENOMINATEUR];
    const double coef = coef_bdd_uni_gen[indpiece_bdd];
    coef_bdd_uni_gen[indpiece_bdd] = 1;
    istate[IS_ECHELLE_NUMERATEUR] = 1, istate[IS_ECHELLE_DENOMINATEUR] = 2;
    const double l = 0.5 / coef_bdd_uni_gen[indpiece_bdd];
    verifie({"7", {7, {50, 30}, {}, {}}, nullptr, 300, 200, {300 - 50 / l, 200 - 30 / l, 300 + 50 / l, 200 + 30 / l}});
    istate[IS_ECHELLE_DENOMINATEUR] = 0;
    verifie({"7 without a scale", {7, {50, 30}, {}, {}}, nullptr, 300, 200, {}});
    istate[IS_ECHELLE_NUMERATEUR] = i203, istate[IS_ECHELLE_DENOMINATEUR] = i204;
    coef_bdd_uni_gen[indpiece_bdd] = coef;
    EXPECT_EQ(istate[IS_MODE_TRACE], 0) << "the plot frame gives istate item 1 back";
}

// The cut mark of a circle is radial, of half-length 2 x window width x cte_croix.
TEST_F(Common2d, CutMarkOfACircleIsRadial)
{
    const double s = (get_xut_max(fen_) - get_xut_min(fen_)) * cte_croix;
    verifie({"arc", {6, {350, 200, 0, 250, 200, 0, 300, 200, 0}, {3, 0}, {}}, nullptr, 300, 330,
             {300, 250 - 2 * s, 300, 250 + 2 * s}});
    verifie({"line", {6, {100, 100, 0, 400, 100, 0}, {2, 0}, {}}, nullptr, 250, 130, {250, 100 - 2 * s, 250, 100 + 2 * s}});
}

// Number 1 writes the cursor into P1 and, with the grid on, P0 plus the snapped displacement
// back; the cursor window showing another plane draws nothing.
TEST_F(Common2d, RubberBandSnapsItsDisplacement)
{
    bstate[BS_GRILLE] = 1;
    rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = 25;
    charge({1, {103, 104, 0}, {}, {}});
    auto [x, y] = appel(212.4, 137.9);
    EXPECT_NEAR(mactuel.e1[3], 212.4, 1e-6);
    EXPECT_NEAR(mactuel.e1[4], 137.9, 1e-6);
    double X, Y;
    systouser(x, y, &X, &Y);
    EXPECT_NEAR(X, 203, 1e-9);
    EXPECT_NEAR(Y, 129, 1e-9);
    bstate[BS_GRILLE] = 0;
    const int plan = np[fen_];
    np[fen_] = 3;
    np[2] = 0;
    charge({1, {103, 104, 0}, {}, {}});
    mactuel.fen = 2;
    const auto avant = grab(fen_);
    appel(300, 200);
    EXPECT_TRUE(grab(fen_) == avant);
    np[fen_] = plan;
}

}  // namespace
