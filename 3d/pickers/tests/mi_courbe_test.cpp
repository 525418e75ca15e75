// Curves drawn in the windows, as the curve pickers draw them: the samples joined, in the
// windows that show the curve's plane.
#include "mi_test.h"

#include "ba_sta.h"
#include "bd_cou.h"
#include "gr_gfx.h"
#include "zvco.h"

namespace {

class CurveDrawing : public mitest::Pickers {
protected:
    mitest::Boite trace(COURBE c, int plan)
    {
        const auto avant = grab(fen_);
        sysattribut_tracer(2048, 1, 0, 0, 0);
        plcourbe(fen_, plan, &c);
        const auto apres = grab(fen_);
        plcourbe(fen_, plan, &c);
        EXPECT_TRUE(grab(fen_) == avant);
        return changes(avant, apres);
    }
};

TEST_F(CurveDrawing, SamplesJoinedInTheWindowsOfThePlane)
{
    // A parabola of three poles: its point at 1/2 is (105, 80).
    double poles[9] = {10, 10, 0, 100, 150, 0, 200, 10, 0};
    // With nb 0 the polyline has three samples: its box is that of the two chords.
    dans_boite(trace({0, 0, 1, 3, 2, 0, poles, nullptr}, 0), attendue(10, 10, 200, 80), 1);
    // Finer sampling comes near the parabola's top (105, 80).
    dans_boite(trace({40, 0, 1, 3, 2, 0, poles, nullptr}, 0), attendue(10, 10, 200, 80), 2);
    // A plane the window cannot show draws nothing.
    EXPECT_TRUE(trace({0, 0, 1, 3, 2, 0, poles, nullptr}, -1).vide());
    // A 3D circle held as a rational curve: a quarter of radius 100 about (300, 100).
    const double w = std::sqrt(0.5);
    double quart[12] = {400, 100, 0, 1, 400 * w, 200 * w, 0, w, 300, 200, 0, 1};
    double noeuds[6] = {0, 0, 0, 1, 1, 1};
    COURBE cercle{30, 1, 4, 3, 2, 6, quart, noeuds};
    dans_boite(trace(cercle, 0), attendue(300, 100, 400, 200), 1);
}

}  // namespace
