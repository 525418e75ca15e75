// Tolerances, scalar helpers, element lengths, machining passes and box corners.
#include "ba_cal_test.h"

#include <cmath>

using namespace caltest;

namespace {

using CalScalars = Cal;

TEST(CalTolerances, AffecteTolcStoresTheFourValues)
{
    EXPECT_EQ(affecte_tolc(0.001, 1e-9, 3.0, 42.0), 0);
    EXPECT_EQ(tolC, 0.001);
    EXPECT_EQ(tolmC, 1e-9);
    EXPECT_EQ(piC, 3.0);
    EXPECT_EQ(infiniC, 42.0);
    // The four values are globals, so the usual ones must be put back: a pi of 3 and an infinity
    // of 42 would otherwise leak into later tests of the same process.
    start_up_tolerances();
    EXPECT_EQ(piC, 4.0 * std::atan(1.0));
}

TEST_F(CalScalars, SigneCountsZeroAndTinyNegativesAsPositive)
{
    EXPECT_EQ(signe(0.0), 1);
    EXPECT_EQ(signe(-1e-9), 1);
    EXPECT_EQ(signe(-2e-8), -1);
    EXPECT_EQ(signe(5.0), 1);
}

TEST_F(CalScalars, AngleLiesInMinusTolmToTwoPi)
{
    EXPECT_EQ(angle(1, 0), 0.0);
    EXPECT_NEAR(angle(0, -1), 3 * piC / 2, 1e-15);
    // atan2 gives about -pi + 1e-12 here, which lies beyond the tolerance, so a full turn is added
    // and the result is just above pi.
    EXPECT_GT(angle(-1, -1e-12), piC);
    EXPECT_LT(angle(-1, -1e-12), piC + 1e-11);
    // atan2 just below zero, within tolmC, stays as it is.
    double a = angle(1, -5e-9);
    EXPECT_LT(a, 0.0);
    EXPECT_GT(a, -tolmC);
}

TEST_F(CalScalars, TruncationAndRemainder)
{
    EXPECT_DOUBLE_EQ(tronque(1.239, 2), 1.23);
    EXPECT_DOUBLE_EQ(tronque(-1.239, 2), -1.23);
    EXPECT_DOUBLE_EQ(tronque(7.9, 0), 7.0);
    // The remainder keeps the sign of the dividend: -7 is -2 * 3 - 1, hence -1 and not 2.
    EXPECT_DOUBLE_EQ(modulo(-7, 3), -1);
    EXPECT_DOUBLE_EQ(modulo(7, 3), 1);
    EXPECT_DOUBLE_EQ(modulo(7.5, 2), 1.5);
    EXPECT_DOUBLE_EQ(modulo(5, 0), 5);  // no quotient, nothing taken away
    EXPECT_EQ(difference(1.0, 0.5, 0.1), 1);
    EXPECT_EQ(difference(0.5, 1.0, 0.1), -1);
    EXPECT_EQ(difference(1.0, 1.05, 0.1), 0);
}

TEST_F(CalScalars, MinimumTakesTheFirstAndMaximumTheSecondOnATie)
{
    // The two zeros compare equal, so only the sign bit shows which argument came back.
    EXPECT_TRUE(std::signbit(minimum(-0.0, 0.0)));
    EXPECT_FALSE(std::signbit(minimum(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(maximum(-0.0, 0.0)));
    EXPECT_TRUE(std::signbit(maximum(0.0, -0.0)));
    EXPECT_EQ(minimum(2, 1), 1);
    EXPECT_EQ(maximum(2, 1), 2);
    EXPECT_EQ(miniint(3, -1), -1);
    EXPECT_EQ(maxiint(3, -1), 3);
}

TEST_F(CalScalars, PlaneVectors)
{
    double a[2] = {1, 1}, b[2] = {4, 5}, v[2] = {9, 9};
    EXPECT_DOUBLE_EQ(dist_2pts_2d(a, b), 5.0);
    EXPECT_EQ(vect_norme_2d(a, b, v), 1);
    EXPECT_PT2(v, 0.6, 0.8, 1e-15);
    double w[2] = {7, 7};
    EXPECT_EQ(vect_norme_2d(a, a, w), 0);
    EXPECT_EQ(w[0], 7.0);  // untouched
    double tiny[2] = {1e-9, 0};
    EXPECT_EQ(norme_2d(tiny), 0.0);
    EXPECT_DOUBLE_EQ(scal_2d(a, b), 9.0);
    double p0[2] = {0, 0}, p1[2] = {2, 0}, r[2] = {3, 5};
    // The result is a fraction and is not held to 1: (3, 5) projects to x = 3 on a segment of
    // length 2, so 3 / 2. Equal ends give 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(calcule_pourcentage_2d(p0, p1, r), 1.5);
    EXPECT_EQ(calcule_pourcentage_2d(p0, p0, r), 0.0);
    EXPECT_EQ(resolution_fonction_affine(2, 3, 4), 11);
}

TEST_F(CalScalars, LengthsOfElements)
{
    // Arcs run counter-clockwise from start to end, so 270 to 90 degrees passes zero and spans
    // half a turn. Equal ends give 0, not a full circle, and type 7 gives 0 as well.
    struct Case {
        const char* what;
        int type;
        Rec e;
        double length;
    } cases[] = {
        {"segment", 2, seg(0, 0, 3, 4), 5},
        {"line", 5, seg(0, 0, 3, 4), 5},
        {"quarter arc", 3, arc(0, 0, 2, 0, deg(90)), piC},
        {"arc over zero", 3, arc(0, 0, 1, deg(270), deg(90)), piC},
        {"closed arc", 3, arc(0, 0, 1, deg(30), deg(30)), 0},
        {"circle of radius 2", 6, circle(0, 0, 2), 4 * piC},
        {"arc of null radius", 3, arc(0, 0, 0.5 * kTol, 0, 1), 0},
        {"type 7", 7, seg(0, 0, 3, 4), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(longueur_2d(c.type, c.e), c.length, 1e-12);
        EXPECT_NEAR(longueur_elt(c.type, c.e), c.length, 1e-12);
    }
}

TEST_F(CalScalars, MachiningPasses)
{
    // For a depth of 10 with passes from 4 to 2, the mean pass of 3 gives 3 passes; fin stays 2,
    // init becomes 2 * 10 / 3 - 2 = 14/3 and rais (14/3 - 2) / 2 = 4/3.
    struct Case {
        const char* what;
        int pair;
        double tot, init, fin;
        int ret, nb;
        double init_out, fin_out, rais;
    } cases[] = {
        {"exact passes", 0, 10, 2.5, 2.5, 0, 4, 2.5, 2.5, 0},
        {"inexact passes grow by one", 0, 10, 3, 3, 0, 4, 2.5, 2.5, 0},
        {"even count before the exactness test", 1, 10, 3, 3, 0, 6, 10.0 / 6, 10.0 / 6, 0},
        {"one pass holds the depth", 0, 2, 3, 3, 0, 1, 2, 0, 0},
        {"one pass holds the depth, even", 1, 2, 3, 3, 0, 2, 1, 0, 0},
        {"decreasing passes", 0, 10, 4, 2, 0, 3, 14.0 / 3, 2, 4.0 / 3},
        {"decreasing, count made even", 1, 10, 4, 2, 0, 4, 3, 2, 1.0 / 3},
        {"decreasing with a single pass", 0, 1.1, 1, 0.6, 0, 2, 0.55, 0.55, 0},
        {"null pass depth", 0, 10, 0, 0, -1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The 99s show that rais and nb are written even on failure: a null pass depth must set
        // both to 0.
        double init = c.init, fin = c.fin, rais = 99;
        int nb = 99;
        int k = c.pair ? prof_passe_pair(1, c.tot, &init, &fin, &rais, &nb)
                       : prof_passe(c.tot, &init, &fin, &rais, &nb);
        EXPECT_EQ(k, c.ret);
        EXPECT_EQ(nb, c.nb);
        EXPECT_NEAR(init, c.init_out, 1e-12);
        EXPECT_NEAR(fin, c.fin_out, 1e-12);
        EXPECT_NEAR(rais, c.rais, 1e-12);
        // The sum needs init and rais but not fin, so it also holds for the even one-pass case:
        // two passes of 1 make the depth of 2 although fin is 0.
        if (k == 0 && c.nb > 1) {
            // The passes from init down to fin by rais sum to the whole depth.
            double sum = 0;
            for (int i = 0; i < nb; i++)
                sum += init - i * rais;
            EXPECT_NEAR(sum, c.tot, 1e-9);
        }
    }
}

TEST_F(CalScalars, BoxCornersRoundTrip)
{
    // The box holds the three minima, then the three maxima, so y runs from 2 to 5. Corner k
    // starts at pts + 3 * k.
    double box[6] = {-1, 2, 3, 4, 5, 6}, pts[24], back[6];
    EXPECT_EQ(determine_boite_8points_englobante(box, pts), 1);
    EXPECT_PT3(pts, -1, 5, 3, 0);        // corner 0: xmin ymax zmin
    EXPECT_PT3(pts + 6, 4, 2, 3, 0);     // corner 2: xmax ymin zmin
    EXPECT_PT3(pts + 21, -1, 2, 6, 0);   // corner 7: xmin ymin zmax
    EXPECT_EQ(determine_extrema_boite8points(pts, back), 1);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(back[i], box[i]);
}

}  // namespace
