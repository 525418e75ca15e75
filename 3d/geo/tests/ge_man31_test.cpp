// The internal discontinuity treatment on the X server: seeded chains of segments with small
// gaps joined against the test's own chaining, short elements removed, other planes and types
// left alone, the tolerance clamp, the refusals and the undo.
#include "ge_repm.h"

#include "ap_cmd.h"
#include "ba_ord.h"
#include "ge_man.h"
#include "ge_man11.h"
#include "bd_cou.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using getest::coords;

class DiscontinuityTreatment : public getest::CommandScreen {
protected:
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        nofo_select = 0;
        affecte_fenetre_ref(0);
        rstate[RS_TOLERANCE_DISCONTINUITE] = 0.1;
    }
    void TearDown() override
    {
        nofo_select = 0;
        affecte_fenetre_ref(0);
        CommandScreen::TearDown();
    }
    static int visible(int e)
    {
        e_visu(e);
        e_manip(e);
        return e;
    }
    // The command while the user answers its question with the first letter of an answer.
    int lance(const char* lettre)
    {
        nofo_select = 556;
        return joue([] { return traitement_discontinuites_interne_logiciel(556, 0); }, [&] {
            EXPECT_TRUE(attend_invite(1404)) << "the question is asked";
            std::this_thread::sleep_for(200ms);
            vers(500, 300), tape(lettre);
        });
    }
    static double ecart(const std::vector<double>& a, int i, const std::vector<double>& b, int j)
    {
        return std::hypot(a[3 * i] - b[3 * j], a[3 * i + 1] - b[3 * j + 1]);
    }
};

// Seeded open chains whose consecutive ends miss by less than the tolerance: afterwards the ends
// meet, none moved farther than the tolerance, the records are gone and the changed elements
// stay selected. A segment shorter than the tolerance is removed.
TEST_F(DiscontinuityTreatment, ChainsAreJoined)
{
    std::mt19937 rng(47122);
    std::uniform_real_distribution<double> ang(0, 2 * M_PI), lon(20, 60), trou(0.01, 0.04);
    std::vector<std::vector<int>> chaines;
    std::vector<std::vector<std::vector<double>>> origines;
    for (int c = 0; c < 4; c++) {
        double x = 80 + 120 * c, y = 100, a = ang(rng);
        std::vector<int> ch;
        std::vector<std::vector<double>> o;
        for (int k = 0; k < 4; k++) {
            a += 0.6 + ang(rng) / 4;  // a turn of 34 to 124 degrees: never collinear
            const double l = lon(rng), x1 = x + l * std::cos(a), y1 = y + l * std::sin(a);
            const double b = ang(rng), g = trou(rng);
            ch.push_back(visible(segment(x, y, 0, x1, y1, 0)));
            o.push_back(coords(ch.back()));
            x = x1 + g * std::cos(b), y = y1 + g * std::sin(b);
        }
        chaines.push_back(ch);
        origines.push_back(o);
    }
    const int court = visible(segment(50, 400, 0, 50.05, 400, 0));
    EXPECT_EQ(lance("v"), 0);
    EXPECT_FALSE(valid_elt(court)) << "shorter than the tolerance";
    for (size_t c = 0; c < chaines.size(); c++)
        for (size_t k = 0; k < chaines[c].size(); k++) {
            const int e = chaines[c][k];
            ASSERT_TRUE(valid_elt(e));
            const auto f = coords(e), o = origines[c][k];
            EXPECT_LE(ecart(f, 0, o, 0), 0.1 + 1e-9) << c << " " << k;
            EXPECT_LE(ecart(f, 1, o, 1), 0.1 + 1e-9) << c << " " << k;
            EXPECT_FALSE(tes_his(e));
            if (k + 1 < chaines[c].size()) {
                const auto g = coords(chaines[c][k + 1]);
                EXPECT_LT(ecart(f, 1, g, 0), 1e-9) << "chain " << c << " joint " << k;
                EXPECT_TRUE(l_manip(e)) << "changed, still selected";
            }
        }
    EXPECT_EQ(nofo_select, 0);
    EXPECT_EQ(nofo_dmoins, 198);
}

// A mixed selection: only the lines of the first taken element's plane are treated; the line of
// another plane and the point are unselected and untouched. The tolerance of 2.0 works as 0.5.
// A curve starting 0.1 from the end of c takes c's end onto its start and keeps its poles. The
// undo gives the piece back.
TEST_F(DiscontinuityTreatment, OnePlaneOneToleranceAndUndo)
{
    rstate[RS_TOLERANCE_DISCONTINUITE] = 2.0;
    const int a = visible(segment(100, 100, 0, 200, 100, 0));
    const int b = visible(segment(200.3, 100, 0, 200.3, 200, 0));  // 0.3 away: joined
    const int c = visible(segment(201.1, 200, 0, 300, 200, 0));    // 0.8 away: not within 0.5
    const int autre = visible(segment(100.2, 100, 0, 100.2, 50, 0));
    e_plan(1, autre);
    const int p = visible(point(50, 50, 0));
    const int cu = visible(element(100, {300.1, 200, 0, 400, 250, 0}));
    ASSERT_TRUE(cre_cou(cu));
    COURBE k;
    init_courbe(&k);
    k.rat = 0, k.cas = 1, k.nbp = 3, k.deg = 2;
    ASSERT_TRUE(alloue_adpts_cou(3, 0, &k.adrpts));
    const double poles[9] = {300.1, 200, 0, 350, 260, 0, 400, 250, 0};
    std::copy(poles, poles + 9, k.adrpts);
    ASSERT_TRUE(e_struct_courbe(&k, cu));
    for (int e : {a, b, c, autre, p}) pleltgeo_c(fen_, e, 0, 0);
    const std::string avant = state();
    const auto fa = coords(autre), fp = coords(p), fc = coords(c);
    EXPECT_EQ(lance("v"), 0);
    EXPECT_LT(ecart(coords(a), 1, coords(b), 0), 1e-9) << "0.3 joined";
    EXPECT_GT(ecart(coords(b), 1, coords(c), 0), 0.5) << "0.8 is beyond the clamped tolerance";
    EXPECT_EQ(coords(autre), fa);
    EXPECT_EQ(coords(p), fp);
    EXPECT_EQ(coords(c), (std::vector<double>{fc[0], fc[1], fc[2], 300.1, 200, 0}));
    EXPECT_FALSE(l_manip(autre));
    EXPECT_FALSE(l_manip(p));
    EXPECT_TRUE(valid_elt(cu));
    COURBE lu;
    init_courbe(&lu);
    ASSERT_TRUE(l_struct_courbe(&lu, cu));
    EXPECT_EQ(std::vector<double>(lu.adrpts, lu.adrpts + 9), std::vector<double>(poles, poles + 9));
    traite_dmoins(180, 0);
    EXPECT_TRUE(state() == avant) << "the undo restores the piece";
}

// A selection made for another command is dropped for a new one; the answer No clears the marks
// and changes nothing else.
TEST_F(DiscontinuityTreatment, ForeignSelectionAndNo)
{
    const int a = visible(segment(100, 100, 0, 200, 100, 0));
    const int b = visible(segment(200.05, 100, 0, 200, 200, 0));
    pleltgeo_c(fen_, a, 0, 0);
    pleltgeo_c(fen_, b, 0, 0);
    a_manip(a), a_manip(b);
    const std::string sans_marques = state();
    e_manip(a), e_manip(b);
    nofo_select = 505;
    EXPECT_EQ(traitement_discontinuites_interne_logiciel(556, 0), 500);
    EXPECT_EQ(nofo_select, 556);
    EXPECT_TRUE(state() == sans_marques);
    e_manip(a), e_manip(b);
    EXPECT_EQ(lance("c"), 0);
    EXPECT_EQ(nofo_select, 0);
    EXPECT_TRUE(state() == sans_marques);
}

}  // namespace
