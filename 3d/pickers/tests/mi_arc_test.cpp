// The arc and circle pickers on the screen: circles on a centre, of fixed radius, on a line,
// through two points and the cursor, the arc by centre; the globals they touch given back.
#include "mi_test.h"

#include <cmath>

#include "ba_cal.h"
#include "ba_sta.h"
#include "io_dev.h"

namespace {

using mitest::Cas;

class Arcs : public mitest::Pickers {};

// The circle through three points, as its bounding box (xmin, ymin, xmax, ymax).
std::vector<double> cercle_trois(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ox = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d;
    const double oy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d;
    const double r = std::hypot(ax - ox, ay - oy);
    return {ox - r, oy - r, ox + r, oy + r};
}

TEST_F(Arcs, FiguresOfTheRecords)
{
    const std::vector<Cas> cas = {
        {"110 circle on the centre through the cursor", {110, {300, 200, 0}, {}, {}}, nullptr, 350, 200, {250, 150, 350, 250}},
        {"110 cursor on the centre: nothing", {110, {300, 200, 0}, {}, {}}, nullptr, 300, 200, {}},
        {"128 concentric to the picked circle", {128, {300, 260, 0, 300, 260, 0, 300, 200, 0}, {}, {}}, nullptr, 300, 300,
         {200, 100, 400, 300}},
        {"197 radius 40 under the cursor with its cross", {197, {40}, {}, {}}, nullptr, 300, 200, {256, 156, 344, 244}},
        {"213 radius of the fillet", {213, {}, {}, {}}, [] { rstate[RS_RAYON_CONGE] = 30; }, 300, 200, {267, 167, 333, 233}},
        {"129 on the cursor tangent to the line", {129, {100, 100, 0, 500, 100, 0}, {}, {}}, nullptr, 300, 160,
         {240, 100, 360, 220}},
        {"129 on the line: nothing", {129, {100, 100, 0, 500, 100, 0}, {}, {}}, nullptr, 300, 100, {}},
        {"111 full circle of the given radius through two points, on the cursor's side",
         {111, {200, 200, 0}, {300, 200, 0}, {0, 0, 0, 0, 0, 0, 80, 1e10, 1e10}}, nullptr, 250, 320,
         {170, 200 + std::sqrt(80.0 * 80 - 50 * 50) - 80, 330, 200 + std::sqrt(80.0 * 80 - 50 * 50) + 80}},
        {"112 circle of three points", {112, {200, 150, 0}, {330, 180, 0}, {200, 150, 0, 330, 180, 0, 0, 1e10, 1e10}}, nullptr,
         260, 300, cercle_trois(200, 150, 330, 180, 260, 300)},
        {"113 degenerate line: nothing", {113, {200, 300, 0}, {100, 100, 0, 100, 100, 0}, {0, 0, 0, 0, 0, 0, 0, 1e10, 1e10}},
         nullptr, 250, 250, {}},
        {"215 arc by centre, counter-clockwise from the start",
         {215, {300, 200, 0, 380, 200, 0, 80}, {}, {0, 0, 0, 0, 0, 0, 0, 1e10}},
         [] { bstate[BS_HORAIRE] = 1; }, 300, 350, {300, 200, 380, 280}, 5},
        {"215 clockwise option clear: from the cursor's direction to the start",
         {215, {300, 200, 0, 380, 200, 0, 80}, {}, {0, 0, 0, 0, 0, 0, 0, 1e10}},
         nullptr, 300, 350, {220, 120, 380, 280}, 5},
    };
    for (const Cas& c : cas) verifie(c);
}

// The pickers change the curve precision and the grid origin only for the time of a call.
TEST_F(Arcs, GlobalsGivenBack)
{
    const double rap = rap_dist_larg;
    rstate[RS_ORIGINE_GRILLE_X] = 7, rstate[RS_ORIGINE_GRILLE_Y] = 9;
    for (const mitest::Mire& m : {mitest::Mire{110, {300, 200, 0}, {}, {}}, mitest::Mire{232, {0, 0, 0}, {25}, {}},
                                   mitest::Mire{111, {200, 200, 0}, {300, 200, 0}, {0, 0, 0, 0, 0, 0, 0, 1e10, 1e10}}}) {
        charge(m);
        joue(340, 230);
        EXPECT_EQ(rap_dist_larg, rap);
        EXPECT_EQ(rstate[RS_ORIGINE_GRILLE_X], 7);
        EXPECT_EQ(rstate[RS_ORIGINE_GRILLE_Y], 9);
    }
}

// With the angular grid on, the radius of 110 is shown and the snapped point written back on
// the grid's direction.
TEST_F(Arcs, AngularGridTurnsTheCursorAboutTheCentre)
{
    bstate[BS_GRILLE_RETICULAIRE] = 1;
    rstate[RS_PAS_GRILLE_RETICULAIRE] = 45;
    rstate[RS_ANGLE_GRILLE_RETICULAIRE] = 0;
    charge({110, {300, 200, 0}, {}, {}});
    auto [x, y] = appel(370, 215);
    double X, Y;
    systouser(x, y, &X, &Y);
    EXPECT_NEAR(std::atan2(Y - 200, X - 300), 0, 1e-6) << X << " " << Y;
}

}  // namespace
