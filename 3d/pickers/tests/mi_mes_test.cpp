// The measuring pickers on the screen: the radial connection from a circle to the cursor, the
// shortest connection from an arc, the half circle on a diameter, and a cursor on the arc's
// centre that gives no direction.
#include "mi_travail.h"

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "ba_sta.h"

namespace {

class Mesures : public mitest::Travail {
protected:
    static PARAM_MIRE mesure(int t, std::vector<double> e1)
    {
        PARAM_MIRE m;
        init_param_mire(&m);
        m.t = t;
        m.fen = 0;
        std::copy(e1.begin(), e1.end(), m.e1);
        return m;
    }
    mitest::Boite figure(const PARAM_MIRE& m, double X, double Y)
    {
        attend(m);
        return joue(X, Y);
    }
    void dans(const mitest::Boite& vu, double X0, double Y0, double X1, double Y1)
    {
        dans_boite(vu, attendue(X0, Y0, X1, Y1), 2);
    }
};

// 136 and 138 on random cursors: the segment from the point of the circle or arc the test
// computes to the cursor.
TEST_F(Mesures, ConnectionsFromACircleAndAnArc)
{
    const double C[2] = {300, 200}, R = 80;
    // The arc from angle 0 to angle 90 degrees about C.
    const PARAM_MIRE arc = mesure(138, {C[0] + R, C[1], 0, C[0], C[1] + R, 0, C[0], C[1], 0});
    const PARAM_MIRE cercle = mesure(136, {C[0], C[1], 0, R});
    std::mt19937 g(138);
    std::uniform_real_distribution<double> ux(40, 560), uy(40, 360);
    for (int k = 0; k < 16; k++) {
        const double X = ux(g), Y = uy(g);
        SCOPED_TRACE(std::to_string(X) + " " + std::to_string(Y));
        const double a = std::atan2(Y - C[1], X - C[0]);
        if (std::hypot(X - C[0], Y - C[1]) < 5) continue;
        const double Q[2] = {C[0] + R * std::cos(a), C[1] + R * std::sin(a)};
        dans(figure(cercle, X, Y), std::min(Q[0], X), std::min(Q[1], Y), std::max(Q[0], X), std::max(Q[1], Y));
        // On the arc when the direction lies within its quarter, else its nearer end.
        double P[2] = {Q[0], Q[1]};
        if (a < 0 || a > M_PI / 2) {
            const bool debut = std::hypot(Q[0] - C[0] - R, Q[1] - C[1]) < std::hypot(Q[0] - C[0], Q[1] - C[1] - R);
            P[0] = debut ? C[0] + R : C[0], P[1] = debut ? C[1] : C[1] + R;
        }
        dans(figure(arc, X, Y), std::min(P[0], X), std::min(P[1], Y), std::max(P[0], X), std::max(P[1], Y));
    }
}

// A cursor on the centre gives no direction: neither picker draws, and the display and the
// write-back still run.
TEST_F(Mesures, ACursorOnTheCentreDrawsNothing)
{
    bstate[BS_GRILLE] = 1;
    rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = 10;
    for (const PARAM_MIRE& m : {mesure(138, {380, 200, 0, 300, 280, 0, 300, 200, 0}), mesure(136, {300, 200, 0, 80})}) {
        SCOPED_TRACE(m.t);
        attend(m);
        const auto avant = grab(fen_);
        const auto [X, Y] = user(appel(300, 200));
        EXPECT_TRUE(grab(fen_) == avant);
        EXPECT_NEAR(X, 300, 1e-6);
        EXPECT_NEAR(Y, 200, 1e-6);
    }
}

// 139: the half circle on the diameter from the first point to the cursor turns with it.
TEST_F(Mesures, HalfCircleOnTheDiameter)
{
    const PARAM_MIRE m = mesure(139, {200, 200, 0});
    // Counter-clockwise from the first point: to the right of the diameter's direction.
    dans(figure(m, 400, 200), 200, 100, 400, 200);
    dans(figure(m, 200, 380), 200, 200, 290, 380);
    dans(figure(m, 0, 200), 0, 200, 200, 300);
}

// 134 and 135 only show the cursor; with the grid they write it back snapped.
TEST_F(Mesures, NumbersWithoutAFigure)
{
    for (int t : {134, 135}) sans_figure(mesure(t, {}));
}

}  // namespace
