// Target limits at obstacles: selected lines and circles as bands of half-width 1.5 and height
// tolerance 0.5, a target tested against them and an element's moving end stopped or guided.
#include "../../geo/tests/ge_test.h"

#include "ba_mon02.h"
#include "bd_geo.h"

#include <array>
#include <cmath>
#include <string>

namespace {

using E9 = std::array<double, 9>;

class ObstacleTargets : public getest::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        while (dernier_elt() < 11) element(0, {});
        rstate[RS_SURFACAGE] = 2.0, rstate[RS_VISUDEP] = 0.5;  // d = 1.5, h = 0.5
    }
    static int obstacle(int type, std::vector<double> p, bool choisi = true)
    {
        const int n = element(type, std::move(p));
        e_exis(n);
        if (choisi) e_manip(n);
        return n;
    }
    struct Sortie {
        E9 elm;
        int pobs, psuiv, mobs, msuiv;
    };
    static Sortie limite(int type, int sens, E9 elm)
    {
        Sortie s{elm, 7, 7, 7, 7};
        EXPECT_EQ(limite_mire_obstacle(type, sens, s.elm.data(), &s.pobs, &s.psuiv, &s.mobs, &s.msuiv), 0);
        return s;
    }
    static void expect_near(const E9& a, const E9& b)
    {
        for (size_t k = 0; k < 9; ++k) EXPECT_NEAR(a[k], b[k], 1e-9) << k;
    }
};

// Without a selected line or circle nothing moves and every output is none.
TEST_F(ObstacleTargets, NoSelectedObstacleChangesNothing)
{
    obstacle(2, {0, 0, 0, 100, 0, 0}, false);
    const E9 elems[] = {{10, 1.5, 0, 30, -5, 0, 0, 0, 0}, {30, -5, 0, 10, 1.5, 0, 0, 0, 0},
                        {10, 1.5, 0, 20, -8.5, 0, 20, 1.5, 0}};
    for (int sens : {0, 1})
        for (const E9& e : elems) {
            const Sortie s = limite(e[6] == 0 ? 2 : 3, sens, e);
            expect_near(s.elm, e);
            EXPECT_EQ(s.pobs, -1); EXPECT_EQ(s.psuiv, -1); EXPECT_EQ(s.mobs, 0); EXPECT_EQ(s.msuiv, 0);
        }
    double p[3] = {50, 0, 0};
    int sur = 7;
    test_mire_obstacle(p, &sur);
    EXPECT_EQ(sur, 0);
}

// A target is on an obstacle within d + tolC of it in plan and not above its altitude + h.
TEST_F(ObstacleTargets, TargetOnABand)
{
    obstacle(2, {0, 0, 0, 100, 0, 0});
    obstacle(3, {210, 0, 0, 190, 0, 0, 200, 0, 0});  // the upper half of the circle of radius 10
    struct Case {
        double p[3];
        int sur;
    } cases[] = {
        {{50, 1.4, 0}, 1},    {{50, -1.4, 0.5}, 1}, {{50, 1.4, 0.6}, 0}, {{50, 1.6, 0}, 0},
        {{101, 0, 0}, 1},     {{102, 0, 0}, 0},     {{200, 11, 0}, 1},   {{200, 8.6, 0}, 1},
        {{200, 11, 0.7}, 0},  {{200, -11, 0}, 0},   {{200, 12, 0}, 0},
    };
    for (const auto& c : cases) {
        double p[3] = {c.p[0], c.p[1], c.p[2]};
        int sur = 7;
        EXPECT_EQ(test_mire_obstacle(p, &sur), 0);
        EXPECT_EQ(sur, c.sur) << c.p[0] << " " << c.p[1] << " " << c.p[2];
    }
}

// A segment whose fixed end lies on side 1 of the only line and whose moving end lies beyond it
// follows side 1: the moving end goes to the foot of its perpendicular on that side, at its own
// height; whichever end moves.
TEST_F(ObstacleTargets, SegmentFollowsTheSideOfItsFixedEnd)
{
    const int l = obstacle(2, {0, 0, 0, 100, 0, 0});
    const double y1 = 1.5;  // side 1: the line moved by d along its left normal
    {
        const Sortie s = limite(2, 1, {10, y1, 0, 30, -5, 2, 0, 0, 0});
        expect_near(s.elm, {10, y1, 0, 30, y1, 2, 0, 0, 0});
        EXPECT_EQ(s.psuiv, l); EXPECT_EQ(s.msuiv, 1); EXPECT_EQ(s.pobs, -1); EXPECT_EQ(s.mobs, 0);
    }
    {
        const Sortie s = limite(2, 0, {45, -7, 0, 70, y1, 0, 0, 0, 0});
        expect_near(s.elm, {45, y1, 0, 70, y1, 0, 0, 0, 0});
        EXPECT_EQ(s.psuiv, l); EXPECT_EQ(s.msuiv, 1); EXPECT_EQ(s.pobs, -1);
    }
    // Fixed end on side 2 (below), moving end across the line: side 2 followed.
    {
        const Sortie s = limite(2, 1, {10, -y1, 0, 40, 6, 0, 0, 0, 0});
        expect_near(s.elm, {10, -y1, 0, 40, -y1, 0, 0, 0, 0});
        EXPECT_EQ(s.psuiv, l); EXPECT_EQ(s.msuiv, -1); EXPECT_EQ(s.pobs, -1);
    }
}

// An arc cannot follow a side: an arc from side 1 across it is blocked, its moving end put back
// on its fixed end and every output none.
TEST_F(ObstacleTargets, ArcAcrossTheSideIsBlocked)
{
    obstacle(2, {0, 0, 0, 100, 0, 0});
    const double a = M_PI + 0.3;
    const E9 arc = {10, 1.5, 0, 20 + 10 * std::cos(a), 1.5 + 10 * std::sin(a), 0, 20, 1.5, 0};
    const Sortie s = limite(3, 1, arc);
    E9 attendu = arc;
    attendu[3] = 10, attendu[4] = 1.5, attendu[5] = 0;
    expect_near(s.elm, attendu);
    EXPECT_EQ(s.pobs, -1); EXPECT_EQ(s.psuiv, -1); EXPECT_EQ(s.mobs, 0); EXPECT_EQ(s.msuiv, 0);
}

// A segment starting on no side, across the bands of two lines, stops at the nearest side it
// meets, whatever the lines' order in the piece and their directions; an element higher than
// the lines by more than h passes over them.
TEST_F(ObstacleTargets, SegmentStopsAtTheNearestSide)
{
    struct Case {
        bool inverse, loin_d_abord;
        double z;
        int mobs;
    } cases[] = {
        {false, false, 0, 1}, {true, false, 0, -1}, {false, true, 0, 1}, {true, true, 0.4, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.inverse) + " " + std::to_string(c.loin_d_abord));
        TearDown();
        SetUp();
        auto ligne = [&](double x) {
            return obstacle(2, c.inverse ? std::vector<double>{x, 50, 0, x, -50, 0} : std::vector<double>{x, -50, 0, x, 50, 0});
        };
        int proche = 0;
        if (c.loin_d_abord) ligne(20), proche = ligne(10);
        else proche = ligne(10), ligne(20);
        const Sortie s = limite(2, 1, {0, 3, c.z, 30, 3, c.z, 0, 0, 0});
        // Side 1 of an upward line is on its left (x - d); either side met here is x = 8.5.
        expect_near(s.elm, {0, 3, c.z, 10 - 1.5, 3, c.z, 0, 0, 0});
        EXPECT_EQ(s.pobs, proche); EXPECT_EQ(s.mobs, c.mobs); EXPECT_EQ(s.psuiv, -1); EXPECT_EQ(s.msuiv, 0);
    }
    TearDown();
    SetUp();
    obstacle(2, {10, -50, 0, 10, 50, 0});
    const Sortie s = limite(2, 1, {0, 3, 0.6, 30, 3, 0.6, 0, 0, 0});
    expect_near(s.elm, {0, 3, 0.6, 30, 3, 0.6, 0, 0, 0});
    EXPECT_EQ(s.pobs, -1); EXPECT_EQ(s.mobs, 0);
}

}  // namespace

namespace {

// A segment from side 1 of a circle (the outer band) across the circle stops where it meets
// side 1 again, worked out here from the line and the circle of radius r + d.
TEST_F(ObstacleTargets, SegmentFromTheOuterSideOfACircleStopsAtItAgain)
{
    const int c = obstacle(3, {10, 0, 0, -10, 0, 0, 0, 0, 0});
    const double r = 11.5, x1 = -20, y1 = 0;
    // Points (t x1, r + t (y1 - r)) on the circle of radius r: t = -2 r (y1 - r) / (x1² + (y1 - r)²).
    const double t = -2 * r * (y1 - r) / (x1 * x1 + (y1 - r) * (y1 - r));
    const Sortie s = limite(2, 1, {0, r, 0, x1, y1, 0, 0, 0, 0});
    expect_near(s.elm, {0, r, 0, t * x1, r + t * (y1 - r), 0, 0, 0, 0});
    EXPECT_EQ(s.pobs, c); EXPECT_EQ(s.mobs, 1); EXPECT_EQ(s.psuiv, -1); EXPECT_EQ(s.msuiv, 0);
}

}  // namespace
