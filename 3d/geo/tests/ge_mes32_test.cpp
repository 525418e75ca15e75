// The angle measurement: the angle of two legs against an independent polar computation on
// seeded random cases, collinear legs, the degrees-minutes-seconds text, and the dialogue on
// the shared X server with picks interpreted by a script.
#include "ge_dialogue.h"

#include "ba_tam.h"
#include "ba_txt.h"
#include "ge_mes32.h"
#include "ge_mes_pro.h"

#include <random>

namespace {

using namespace getest;

TEST(AngleCalcul, RandomLegsAgainstPolarAngles)
{
    affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
    std::mt19937 g(49151);
    std::uniform_real_distribution<double> u(-50, 50), a(0, 2 * M_PI), l(1, 30);
    for (int k = 0; k < 200; k++) {
        // Two rays from a vertex V at angles t1 and t2, each given as a leg of three points
        // (vertex first) or as a line through V in either stored direction.
        const double V[2] = {u(g), u(g)}, t1 = a(g), t2 = a(g);
        double d = std::fmod(t2 - t1 + 4 * M_PI, 2 * M_PI) * 180 / M_PI;
        if (std::fabs(d) < 1e-3 || std::fabs(d - 360) < 1e-3 || std::fabs(d - 180) < 1e-3)
            continue;
        const double r1 = l(g), r2 = l(g);
        const double P1[3] = {V[0] + r1 * std::cos(t1), V[1] + r1 * std::sin(t1), 5};
        const double P2[3] = {V[0] + r2 * std::cos(t2), V[1] + r2 * std::sin(t2), -3};
        double leg1[6], leg2[6], ang = -1, arc[9];
        const bool lignes = k % 2;
        for (int c = 0; c < 3; c++) {
            // Lines run past the vertex, stored one way or the other.
            const double s1 = lignes ? -0.7 : 0, s2 = lignes ? -0.4 : 0;
            const double a1 = (c < 2 ? V[c] : 0) + s1 * (P1[c] - (c < 2 ? V[c] : 0));
            const double a2 = (c < 2 ? V[c] : 0) + s2 * (P2[c] - (c < 2 ? V[c] : 0));
            leg1[c] = k % 4 == 3 ? P1[c] : a1, leg1[3 + c] = k % 4 == 3 ? a1 : P1[c];
            leg2[c] = a2, leg2[3 + c] = P2[c];
        }
        ASSERT_EQ(calcule_angle_mesure(lignes ? 2 : 1, leg1, leg2, P1, P2, &ang, arc), 0) << k;
        EXPECT_NEAR(ang, d, 1e-7) << k;
        // The arc shown: from the first leg's reference, radius |V P1|, about the vertex.
        EXPECT_NEAR(arc[6], V[0], 1e-7) << k;
        EXPECT_NEAR(arc[7], V[1], 1e-7) << k;
        EXPECT_NEAR(arc[0], P1[0], 1e-7) << k;
        EXPECT_NEAR(std::hypot(arc[3] - V[0], arc[4] - V[1]), r1, 1e-7) << k;
        EXPECT_NEAR(std::atan2(arc[4] - V[1], arc[3] - V[0]), std::atan2(std::sin(t2), std::cos(t2)), 1e-7) << k;
    }
}

TEST(AngleCalcul, CollinearParallelAndDegenerateLegs)
{
    affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
    struct Cas {
        const char* quoi;
        int cas;
        std::vector<double> l1, l2;
        int code;
        double ang;
    };
    const std::vector<Cas> cas = {
        // Three points: vertex, second, third.
        {"third point beyond the second", 1, {0, 0, 0, 10, 0, 0}, {0, 0, 0, 20, 0, 0}, 0, 0},
        {"third point on the second", 1, {0, 0, 0, 10, 0, 0}, {0, 0, 0, 10, 0, 0}, 0, 0},
        {"third point behind the vertex", 1, {0, 0, 0, 10, 0, 0}, {0, 0, 0, -5, 0, 0}, 0, 180},
        {"two lines stored the same way", 2, {0, 0, 0, 10, 10, 0}, {20, 20, 0, 30, 30, 0}, 0, 0},
        {"two lines stored opposite ways", 2, {0, 0, 0, 10, 10, 0}, {30, 30, 0, 20, 20, 0}, 0, 180},
        {"half-turn arc", 0, {0, 0, 0, 5, 0, 0}, {0, 0, 0, -5, 0, 0}, 0, 180},
        {"full-turn arc", 0, {0, 0, 0, 5, 0, 0}, {0, 0, 0, 5, 0, 0}, 0, 360},
        {"parallel lines apart", 2, {0, 0, 0, 10, 0, 0}, {0, 1, 0, 10, 1, 0}, 51, -1},
        {"second point on the vertex", 1, {3, 3, 0, 3, 3, 0}, {3, 3, 0, 8, 3, 0}, 98, -1},
    };
    for (const Cas& c : cas) {
        double ang = -1, arc[9];
        EXPECT_EQ(calcule_angle_mesure(c.cas, c.l1.data(), c.l2.data(), c.l1.data() + 3, c.l2.data() + 3, &ang, arc),
                  c.code)
            << c.quoi;
        EXPECT_EQ(ang, c.ang) << c.quoi;
    }
    // Perpendicular lines picked near their positive ends: 90 or 270 by the order of the picks.
    const double x[6] = {-10, 0, 0, 10, 0, 0}, y[6] = {0, -10, 0, 0, 10, 0};
    const double px[3] = {8, 0, 0}, py[3] = {0, 8, 0};
    double ang = 0, arc[9];
    ASSERT_EQ(calcule_angle_mesure(2, x, y, px, py, &ang, arc), 0);
    EXPECT_NEAR(ang, 90, 1e-12);
    ASSERT_EQ(calcule_angle_mesure(2, y, x, py, px, &ang, arc), 0);
    EXPECT_NEAR(ang, 270, 1e-12);
}

TEST(AngleTexte, DegreesMinutesSeconds)
{
    const std::vector<std::tuple<double, int, const char*>> cas = {
        {45, 1, "45'"},
        {45, 0, "45'00'00\""},
        {12.5, 0, "12'30'00\""},
        {12.5, 1, "12'30'"},
        {0, 0, "0'00'00\""},
        {90.0 + 1.0 / 3600 / 60, 0, "90'00'00\""},          // a sixtieth of a second rounds down
        {359.9999, 0, "360'00'00\""},
        {10.0 + 59.0 / 60 + 59.6 / 3600, 0, "11'00'00\""},  // carries into minutes and degrees
        {30.0 + 7.0 / 3600, 1, "30'00'07\""},
    };
    for (const auto& [v, f, t] : cas) {
        char s[32] = "";
        EXPECT_EQ(conv_dms(v, f, s), 0);
        EXPECT_STREQ(s, t) << v;
    }
}

class AngleDialogue : public Dialogue {
protected:
    std::vector<const char*> messages() const override
    {
        return {"|0|51|E51 parallel|", "|0|98|E98 not valid|"};
    }
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure())
            return;
        bstate[BS_ILLIMITE] = 1;
        bstate[BS_ATTACHE] = 0;
        rstate[RS_MESURE_ANGLE] = -1;
        std::snprintf(sstate[59], LONG_SSTATE, "old");
    }
    int mesure(const std::vector<Geste>& g) { return dialogue([] { return mesure_angle(405, 0); }, g); }
};

// Every way in: the result items, and the answer that makes the command repeat. The last
// click acknowledges the drawing.
TEST_F(AngleDialogue, LinesPointsAndArc)
{
    const int h = segment(-10, 0, 0, 10, 0, 0), v = segment(0, -10, 0, 0, 10, 0);
    const int d = segment(0, 0, 0, 10, 10, 0);
    const int a = element(3, {5, 0, 0, 0, 5, 0, 0, 0, 0});
    struct Cas {
        const char* quoi;
        std::vector<Pick> picks;
        std::vector<Geste> gestes;
        double angle;
        const char* dms;
    };
    const std::vector<Cas> cas = {
        {"two lines", {sur_elt(h, 2, 8, 0), sur_elt(v, 2, 0, 8)}, {clic_(), clic_(), clic_()}, 90, "90'00'00\""},
        {"two lines the other way", {sur_elt(v, 2, 0, 8), sur_elt(h, 2, 8, 0)}, {clic_(), clic_(), clic_()}, 270,
         "270'00'00\""},
        {"three points", {libre(1, 1), libre(11, 1), sur_elt(d, 2, 3, 3), libre(1, 11)},
         {clic_(), clic_(), clic_(), clic_(), clic_()}, 90, "90'00'00\""},
        {"three points in a row", {libre(0, 0), libre(10, 0), libre(20, 0)}, {clic_(), clic_(), clic_(), clic_()}, 0,
         "0'00'00\""},
        {"three points, the third behind", {libre(0, 0), libre(10, 0), libre(-3, 0)},
         {clic_(), clic_(), clic_(), clic_()}, 180, "180'00'00\""},
        {"an arc", {sur_elt(a, 3, 3.5, 3.5)}, {clic_(), clic_()}, 90, "90'00'00\""},
        {"a line at the second point is not taken", {libre(0, 0), libre(10, 0), sur_elt(d, 2, 3, 3), libre(0, 7)},
         {clic_(), clic_(), clic_(), clic_(), clic_()}, 90, "90'00'00\""},
    };
    for (const Cas& c : cas) {
        script_picks(c.picks);
        EXPECT_EQ(mesure(c.gestes), 405) << c.quoi;
        EXPECT_NEAR(rstate[RS_MESURE_ANGLE], c.angle, 1e-9) << c.quoi;
        EXPECT_STREQ(sstate[59], c.dms) << c.quoi;
        EXPECT_EQ(pick_no(), c.picks.size()) << c.quoi;
    }
}

// Three points: the third is asked with the vertex as anchor (101), the fourth with the circle
// about the vertex through the second point and that point as start (143), in the plane of the
// measure, where the pickers read them.
TEST_F(AngleDialogue, ThreePointRubberBands)
{
    const double V[3] = {1, 2, 0}, A[3] = {11, 2, 0};
    bandes().clear();
    script_picks({libre(V[0], V[1]), libre(A[0], A[1]), libre(1, 12)});
    script_digit = {espion_bande, espion_bande};
    EXPECT_EQ(mesure({clic_(), clic_(), clic_(), clic_()}), 405);
    EXPECT_NEAR(rstate[RS_MESURE_ANGLE], 90, 1e-9);
    ASSERT_EQ(bandes().size(), 3u);
    const PARAM_MIRE& a = bandes()[1];
    EXPECT_EQ(a.t, 101);
    EXPECT_EQ(a.fen, istate[IS_PLAN_ACTIF]);
    for (int i = 0; i < 3; i++) EXPECT_EQ(a.e1[i], V[i]) << i;
    const PARAM_MIRE& b = bandes()[2];
    EXPECT_EQ(b.t, 143);
    EXPECT_EQ(b.fen, istate[IS_PLAN_ACTIF]);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(b.e1[i], A[i]) << i;
        EXPECT_EQ(b.e2[i], A[i]) << "start " << i;
        EXPECT_EQ(b.e2[3 + i], A[i]) << "end " << i;
        EXPECT_EQ(b.e2[6 + i], V[i]) << "centre " << i;
    }
}

TEST_F(AngleDialogue, BackStepsAndCancel)
{
    // Back from the fourth step asks the third again; from the third, the first.
    script_picks({libre(0, 0), libre(10, 0), libre(5, 5), libre(0, 0), libre(0, 10), libre(-10, 0)});
    EXPECT_EQ(mesure({clic_(), clic_(), retour(), clic_(), retour(), retour(), clic_(), clic_(), clic_(), clic_()}),
              405);
    // Vertex (0, 0), legs to (0, 10) and (-10, 0): a quarter turn counter-clockwise.
    EXPECT_NEAR(rstate[RS_MESURE_ANGLE], 90, 1e-9);
    EXPECT_EQ(pick_no(), 6u);
    // Cancel: nothing measured, the items cleared, the element table untouched.
    const int n = dernier_elt();
    script_picks({libre(0, 0)});
    EXPECT_EQ(mesure({clic_(), echap()}), 0);
    EXPECT_EQ(rstate[RS_MESURE_ANGLE], 0);
    EXPECT_STREQ(sstate[59], "");
    EXPECT_EQ(dernier_elt(), n);
}

TEST_F(AngleDialogue, ParallelLinesAndForcedAltitudeKept)
{
    const int h = segment(-10, 0, 0, 10, 0, 0), k = segment(-10, 5, 0, 10, 5, 0);
    bstate[BS_ALTITUDE] = 1;
    script_picks({sur_elt(h, 2, 8, 0), sur_elt(k, 2, 8, 5)});
    EXPECT_EQ(mesure({clic_(), clic_(), erreur()}), 405);
    EXPECT_EQ(largeurs_, (std::vector<int>{largeur_attendue("E51 parallel")}));
    EXPECT_EQ(rstate[RS_MESURE_ANGLE], 0);
    EXPECT_EQ(bstate[BS_ALTITUDE], 1);
}

}  // namespace
