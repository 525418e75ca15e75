// The border continuity check measured headless on pairs of flat patches built with a known gap
// and angle between their borders.
#include "su_fit.h"
#include "su_test.h"

#include <cmath>
#include <vector>

#include "ba_cal.h"
#include "ba_sta.h"
#include "su_pla.h"

namespace {

class BorderContinuity : public sufit::Base {
protected:
    std::mt19937 rng_{2026};
    double r(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    // A flat bilinear patch of four corners.
    static sutest::Patch plat(std::vector<double> coins)
    {
        sutest::Patch p;
        p.cas = 1, p.nbpu = p.nbpv = 2, p.degu = p.degv = 1;
        p.poles = std::move(coins);
        return p;
    }
};

// Border v = 1 of a square of side 10 against border v = 0 of a square raised by g and turned by
// a about the common edge: distance g all along, normal and v-derivative angles a, u-derivative
// angle 0; against the reversed border the distance grows to the hypotenuse at the ends.
TEST_F(BorderContinuity, KnownGapAndAngle)
{
    rstate[RS_TOLERANCE_COURBE] = 0.01;
    const sutest::Patch bas = plat({0, 0, 0, 10, 0, 0, 0, 10, 0, 10, 10, 0});
    for (int essai = 0; essai < 8; essai++) {
        const double g = r(0, 2), a = r(0.05, 3.0), c = std::cos(a), s = std::sin(a);
        SCOPED_TRACE(std::to_string(g) + " " + std::to_string(a));
        const sutest::Patch haut = plat({0, 10, g, 10, 10, g, 0, 10 + 10 * c, g + 10 * s, 10, 10 + 10 * c, g + 10 * s});
        const CARREAU k[2] = {bas.c(), haut.c()};
        const double degres = a * 180 / std::acos(-1.0);
        CONTINUITE m;
        const int meme[2] = {2, 1};
        ASSERT_EQ(mesure_continuite_bord_surf(k, meme, &m), 0);
        // The curve library's length sums 999 of its 1000 chords.
        EXPECT_NEAR(m.longueur[0], 10, 0.011);
        EXPECT_NEAR(m.longueur[1], 10, 0.011);
        EXPECT_NEAR(m.dmin, g, 1e-9);
        EXPECT_NEAR(m.dmax, g, 1e-9);
        EXPECT_NEAR(m.amin[0], degres, 1e-6);
        EXPECT_NEAR(m.amax[0], degres, 1e-6);
        EXPECT_NEAR(m.amax[1], 0, 1e-9) << "u derivatives parallel";
        EXPECT_NEAR(m.amin[2], degres, 1e-6);
        EXPECT_NEAR(m.amax[2], degres, 1e-6);
        const int oppose[2] = {2, -1};
        ASSERT_EQ(mesure_continuite_bord_surf(k, oppose, &m), 0);
        EXPECT_NEAR(m.dmax, std::hypot(10, g), 1e-3);
        EXPECT_LT(m.dmin, g + 0.25) << "they cross in the middle";
        EXPECT_NEAR(m.amax[1], 0, 1e-9) << "the derivatives do not follow the walk";
    }
}

// A patch against itself along the same border: distance and angles 0. Borders of 10 and 20
// walk with steps of 0.2 until the shorter in parameter ends.
TEST_F(BorderContinuity, SameBorderAndUnequalLengths)
{
    rstate[RS_TOLERANCE_COURBE] = 0.01;
    const sutest::Patch a = plat({0, 0, 0, 10, 0, 0, 0, 10, 0, 10, 10, 0});
    const sutest::Patch b = plat({0, 0, 1, 20, 0, 1.2, 0, 10, 1, 20, 10, 1.2});
    CONTINUITE m;
    const CARREAU k[2] = {a.c(), a.c()};
    const int bords[2] = {3, 3};
    ASSERT_EQ(mesure_continuite_bord_surf(k, bords, &m), 0);
    EXPECT_NEAR(m.dmax, 0, 1e-12);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(m.amax[i], 0, 1e-9);
    const CARREAU l[2] = {a.c(), b.c()};
    const int long_[2] = {1, 1};
    ASSERT_EQ(mesure_continuite_bord_surf(l, long_, &m), 0);
    EXPECT_NEAR(m.longueur[0], 10, 0.011);
    EXPECT_NEAR(m.longueur[1], 20, 0.021);
    // The second rises by 0.01 a unit of x: the gap is largest where the first border ends, 10
    // along both.
    EXPECT_NEAR(m.param_dmax[0], 1, 1e-9);
    EXPECT_NEAR(m.param_dmax[2], 0.5, 2e-3);
    EXPECT_NEAR(m.dmax, 1.1, 1e-3);
    EXPECT_NEAR(m.dmin, 1, 1e-9);
}

}  // namespace
