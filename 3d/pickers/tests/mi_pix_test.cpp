// The projection helpers of the pickers: boxes and frames reduced to what a window shows, and
// points projected in place into the window's pixels.
#include "mi_test.h"

#include <cmath>

#include "ba_sta.h"
#include "bd_pla.h"

namespace {

class Projections : public mitest::Pickers {
protected:
    // A view along -y: x stays, the view's y is the plane's z.
    void vue_de_face()
    {
        const double face[12] = {1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0};
        memcpy(ma[fen_], face, sizeof face);
    }
    void vue_de_dessus()
    {
        const double dessus[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        memcpy(ma[fen_], dessus, sizeof dessus);
    }
    void TearDown() override
    {
        vue_de_dessus();
        Pickers::TearDown();
    }
};

// The corners as (x, y) of the view, each rounded to a tenth.
std::vector<std::pair<double, double>> coins(const double* q, int n)
{
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i < n; i++) v.push_back({std::round(q[3 * i] * 10) / 10, std::round(std::fabs(q[3 * i + 1]) * 10) / 10});
    return v;
}

TEST_F(Projections, BoxReducedToWhatTheWindowShows)
{
    using C = std::vector<std::pair<double, double>>;
    struct Cas {
        const char* nom;
        bool face;
        double box[6];
        int n;
        C attendu;
    } cas[] = {
        {"from above: the face at zmin", false, {100, 100, 10, 300, 250, 60}, 4, {{100, 100}, {300, 100}, {100, 250}, {300, 250}}},
        {"from the front: the face at ymin", true, {100, 100, 10, 300, 250, 60}, 4, {{100, 10}, {100, 60}, {300, 10}, {300, 60}}},
        {"flat in z and y from above: a segment", false, {100, 100, 0, 300, 100, 0}, 2, {{100, 100}, {300, 100}}},
        {"seen end-on: a segment", true, {100, 100, 10, 100, 250, 60}, 2, {{100, 10}, {100, 60}}},
        {"a point", false, {100, 100, 0, 100, 100, 40}, 0, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.face ? vue_de_face() : vue_de_dessus();
        double box[6];
        memcpy(box, c.box, sizeof box);
        double q[24] = {};
        const int n = boite_englobante_fen_forcee(fen_, 0, box, q);
        ASSERT_EQ(n, c.n);
        EXPECT_EQ(coins(q, n), c.attendu);
    }
    // The box at a slant shows all eight corners.
    const double oblique[12] = {std::sqrt(0.5), std::sqrt(0.5), 0, -0.5, 0.5, std::sqrt(0.5), 0.5, -0.5, std::sqrt(0.5), 0, 0, 0};
    memcpy(ma[fen_], oblique, sizeof oblique);
    double box[6] = {100, 100, 10, 300, 250, 60}, q[24];
    EXPECT_EQ(boite_englobante_fen_forcee(fen_, 0, box, q), 8);
}

TEST_F(Projections, FrameAtTheBottomOfTheBox)
{
    double box[6] = {100, 100, 10, 300, 250, 60}, q[12] = {};
    EXPECT_EQ(cadre_englobant_fen_forcee(fen_, 0, box, q), 4);
    EXPECT_EQ(coins(q, 4), (std::vector<std::pair<double, double>>{{100, 100}, {100, 250}, {300, 100}, {300, 250}}));
    vue_de_face();
    EXPECT_EQ(cadre_englobant_fen_forcee(fen_, 0, box, q), 2);
    EXPECT_EQ(coins(q, 2), (std::vector<std::pair<double, double>>{{100, 10}, {300, 10}}));
    double point[6] = {100, 100, 0, 100, 100, 0};
    EXPECT_EQ(cadre_englobant_fen_forcee(fen_, 0, point, q), 0);
}

// The point is projected in place: after the call it holds the view's coordinates, whose
// pixels are given.
TEST_F(Projections, PointProjectedInPlace)
{
    vue_de_face();
    double p[3] = {120, 75, 40};
    double x = 0, y = 0;
    EXPECT_EQ(retour_pixel_fen_forcee(fen_, 0, p, &x, &y), 0);
    EXPECT_NEAR(p[0], 120, 1e-9);
    EXPECT_NEAR(std::fabs(p[1]), 40, 1e-9);
    double px, py;
    usertosys(p[0], p[1], &px, &py);
    EXPECT_EQ(x, px);
    EXPECT_EQ(y, py);
}

// A picker of a box seen from the front draws the face the window shows.
TEST_F(Projections, BoxPickerSeenFromTheFront)
{
    vue_de_face();
    charge({191, {100, 100, 30}, {300, 250, 90}, {}});
    const auto vu = joue(10, 10);
    dans_boite(vu, attendue(100, 30, 300, 90), 2);
}

}  // namespace
