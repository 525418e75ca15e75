// Extents against dense sampling of the element, and the box and frame tests on their edge cases
// and against a brute-force walk along random segments.
#include <gtest/gtest.h>

#include "ba_cal.h"
#include "bd_pla.h"
#include "ge_boi.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double INF = 999999999.9;

class Boxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        affecte_tolc(0.0001, 1e-8, M_PI, INF);
        identite();
    }
    void TearDown() override { identite(); }
    static void identite()
    {
        const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, o[3] = {0, 0, 0};
        affecte_repere_3d(m, o, m, o);
    }
    // A frame of rotation about a random axis, with a shift.
    static void tourne(std::mt19937& rng)
    {
        std::uniform_real_distribution<double> u(-1, 1);
        double a[3] = {u(rng), u(rng), u(rng)};
        const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) + 1e-9;
        for (double& v : a)
            v /= l;
        const double t = u(rng) * M_PI, c = std::cos(t), s = std::sin(t), k = 1 - c;
        const double m[9] = {c + a[0] * a[0] * k,        a[0] * a[1] * k - a[2] * s, a[0] * a[2] * k + a[1] * s,
                             a[1] * a[0] * k + a[2] * s, c + a[1] * a[1] * k,        a[1] * a[2] * k - a[0] * s,
                             a[2] * a[0] * k - a[1] * s, a[2] * a[1] * k + a[0] * s, c + a[2] * a[2] * k};
        const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const double o1[3] = {u(rng) * 50, u(rng) * 50, u(rng) * 50}, o2[3] = {0, 0, 0};
        affecte_repere_3d(id, o2, m, o1);
    }
};

struct Arc {
    double cx, cy, z, r, a0, a1;  // counter-clockwise from a0 to a1; a full circle when equal
    std::vector<double> fca() const
    {
        return {cx + r * std::cos(a0), cy + r * std::sin(a0), z, cx + r * std::cos(a1), cy + r * std::sin(a1), z,
                cx, cy, z};
    }
    std::vector<std::array<double, 3>> echantillons(int n) const
    {
        double balayage = a1 - a0;
        while (balayage <= 0)
            balayage += 2 * M_PI;
        std::vector<std::array<double, 3>> v;
        for (int i = 0; i <= n; i++) {
            const double a = a0 + balayage * i / n;
            v.push_back({cx + r * std::cos(a), cy + r * std::sin(a), z});
        }
        return v;
    }
};

Arc arc_hasard(std::mt19937& rng, bool plein)
{
    std::uniform_real_distribution<double> c(-100, 100), r(0.5, 60), a(0, 2 * M_PI);
    Arc x{c(rng), c(rng), c(rng) / 10, r(rng), a(rng), 0};
    x.a1 = plein ? x.a0 : a(rng);
    return x;
}

// The plane extent of arcs and circles is the extent of the curve itself: dense sampling comes
// within a hair of every side from inside, and nothing sampled lies outside.
TEST_F(Boxes, PlaneExtentOfArcsAndCirclesMatchesSampling)
{
    std::mt19937 rng(3601);
    for (int i = 0; i < 400; i++) {
        const bool plein = i % 4 == 0;
        const Arc a = arc_hasard(rng, plein);
        std::vector<double> e = a.fca();
        double b[4] = {INF, INF, -INF, -INF};
        ASSERT_EQ(cal_max_min(plein ? 6 : 3, e.data(), &b[0], &b[1], &b[2], &b[3]), 1);
        double s[4] = {INF, INF, -INF, -INF};
        for (const auto& p : a.echantillons(20000)) {
            s[0] = std::min(s[0], p[0]);
            s[1] = std::min(s[1], p[1]);
            s[2] = std::max(s[2], p[0]);
            s[3] = std::max(s[3], p[1]);
        }
        const double jeu = a.r * 1e-6 + 1e-9;
        for (int k = 0; k < 4; k++)
            EXPECT_NEAR(b[k], s[k], jeu) << i << " side " << k;
    }
}

// In space, through an identity frame the extent is the sampled one; through a random rotation
// it holds every sampled point projected, and is no larger than the projected box of the arc's
// own box.
TEST_F(Boxes, SpaceExtentHoldsTheProjectedSamples)
{
    std::mt19937 rng(3602);
    for (int i = 0; i < 300; i++) {
        const bool plein = i % 3 == 0;
        const Arc a = arc_hasard(rng, plein);
        std::vector<double> e = a.fca();
        if (i % 2)
            tourne(rng);
        else
            identite();
        double b[6] = {INF, INF, INF, -INF, -INF, -INF};
        ASSERT_EQ(cal_max_min_3d(plein ? 6 : 3, e.data(), &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]), 1);
        double s[6] = {INF, INF, INF, -INF, -INF, -INF};
        for (auto p : a.echantillons(4000)) {
            proj_3d(1, p.data());
            for (int k = 0; k < 3; k++) {
                s[k] = std::min(s[k], p[k]);
                s[3 + k] = std::max(s[3 + k], p[k]);
            }
        }
        for (int k = 0; k < 3; k++) {
            EXPECT_LE(b[k], s[k] + 1e-9) << i;
            EXPECT_GE(b[3 + k], s[3 + k] - 1e-9) << i;
            // The box of a circle of radius r turned in space spans at most its diagonal.
            EXPECT_LE(b[3 + k] - b[k], 2 * a.r * std::sqrt(2.0) + 1e-6) << i;
            if (i % 2 == 0) {
                EXPECT_NEAR(b[k], s[k], a.r * 1e-5) << i;
                EXPECT_NEAR(b[3 + k], s[3 + k], a.r * 1e-5) << i;
            }
        }
    }
}

// Points, segments, dimensions, annotations and parallelograms widen the caller's box by their
// points; a type without a rule leaves the box unchanged, and the extents accumulate.
TEST_F(Boxes, ExtentsByKind)
{
    struct Case {
        const char* nom;
        int type;
        std::vector<double> e;
        double plan[4];  // xmin, ymin, xmax, ymax from the plane extent
    } cases[] = {
        {"point", 1, {3, 4, 5}, {3, 4, 3, 4}},
        {"segment", 2, {3, 4, 0, -1, 9, 2}, {-1, 4, 3, 9}},
        {"segment variant", 1011, {3, 4, 0, -1, 9, 2}, {-1, 4, 3, 9}},
        {"dimension", 21, {0, 0, 0, 5, -2, 0}, {0, -2, 5, 0}},
        // P1 and P2 opposite, P4 = P1 + P2 - P3.
        {"rectangle", 9, {0, 0, 0, 4, 2, 0, 4, 0, 0}, {0, 0, 4, 2}},
        {"text", 26, {0, 0, 0, 4, 2, 0, 6, -1, 0}, {-2, -1, 6, 3}},
        {"three points", 63, {0, 0, 0, 4, 2, 0, 6, -1, 0}, {0, -1, 6, 2}},
        {"box kind", 100, {-1, -2, -3, 4, 5, 6}, {-1, -2, 4, 5}},
        {"block", 200, {-1, -2, -3, 4, 5, 6}, {-1, -2, 4, 5}},
        // Counter-clockwise from 2 o'clock to 10 o'clock through 12: its bottom is its ends' height.
        {"arc over the top", 3,
         {10 * std::cos(M_PI / 6), 10 * std::sin(M_PI / 6), 0, 10 * std::cos(5 * M_PI / 6),
          10 * std::sin(5 * M_PI / 6), 0, 0, 0, 0},
         {-10 * std::cos(M_PI / 6), 5, 10 * std::cos(M_PI / 6), 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        std::vector<double> e = c.e;
        e.resize(9, 0);
        // A box from an earlier element is widened, not replaced.
        double b[4] = {0, 0, 0.5, 0.5};
        cal_max_min(c.type, e.data(), &b[0], &b[1], &b[2], &b[3]);
        EXPECT_NEAR(b[0], std::min(0.0, c.plan[0]), 1e-12);
        EXPECT_NEAR(b[1], std::min(0.0, c.plan[1]), 1e-12);
        EXPECT_NEAR(b[2], std::max(0.5, c.plan[2]), 1e-12);
        EXPECT_NEAR(b[3], std::max(0.5, c.plan[3]), 1e-12);
    }
    // No rule: unchanged; 210 has an extent in space but none in the plane.
    double e[9] = {-1, -2, -3, 4, 5, 6, 0, 0, 0};
    for (int t : {0, 7, 10, 210, 5000}) {
        double b[4] = {1, 2, 3, 4};
        cal_max_min(t, e, &b[0], &b[1], &b[2], &b[3]);
        EXPECT_EQ(b[0], 1) << t;
        EXPECT_EQ(b[1], 2) << t;
        EXPECT_EQ(b[2], 3) << t;
        EXPECT_EQ(b[3], 4) << t;
    }
    double b3[6] = {INF, INF, INF, -INF, -INF, -INF};
    cal_max_min_3d(210, e, &b3[0], &b3[1], &b3[2], &b3[3], &b3[4], &b3[5]);
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(b3[k], e[k], 1e-12) << k;
    double b4[6] = {1, 1, 1, 2, 2, 2};
    cal_max_min_3d(7, e, &b4[0], &b4[1], &b4[2], &b4[3], &b4[4], &b4[5]);
    EXPECT_EQ(std::vector<double>(b4, b4 + 6), (std::vector<double>{1, 1, 1, 2, 2, 2}));
    double x0 = 1, y0 = 1, z0 = 1, x1 = 1, y1 = 1, z1 = 1;
    EXPECT_EQ(max_min_3d(-2, 5, 0, &x0, &y0, &z0, &x1, &y1, &z1), 1);
    EXPECT_EQ(std::vector<double>({x0, y0, z0, x1, y1, z1}), (std::vector<double>{-2, 1, 0, 1, 5, 1}));
}

// The edge cases of the box and frame tests.
TEST_F(Boxes, BoxAndFrameEdgeCases)
{
    double pmin[3] = {0, 0, 0}, pmax[3] = {10, 10, 10};
    double cadre[4] = {0, 0, 10, 10};
    struct Case {
        const char* nom;
        int type, balt;
        std::vector<double> e;
        int boite, cadre;
    } cases[] = {
        {"segment across", 2, 0, {-5, 5, 0, 15, 5, 0}, 1, 1},
        {"segment beside", 2, 0, {-5, 15, 0, 15, 15, 0}, 0, 0},
        // Ends on one point: only strictly inside by tolmC.
        {"null segment inside", 2, 0, {5, 5, 0, 5, 5, 0}, 1, 1},
        {"null segment on the border", 2, 0, {10, 5, 0, 10, 5, 0}, 0, 1},
        {"vertical segment through the z range", 2, 1, {5, 5, -5, 5.001, 5, 15}, 1, 1},
        {"vertical segment above", 2, 1, {5, 5, 11, 5.001, 5, 15}, 0, 1},
        {"point inside", 1, 0, {5, 5, 0}, 1, 1},
        {"point outside", 1, 0, {15, 5, 0}, 0, 0},
        {"point above, altitude asked", 1, 1, {5, 5, 20}, 0, 1},
        {"box around the frame", 100, 0, {-10, -10, -10, 20, 20, 20}, 1, 1},
        {"box inside", 100, 0, {2, 2, 2, 3, 3, 3}, 1, 1},
        {"box apart", 100, 0, {12, 12, 0, 13, 13, 1}, 0, 0},
        {"box spanning z, altitude asked", 100, 1, {2, 2, -20, 3, 3, 20}, 1, 1},
        {"box above, altitude asked", 100, 1, {2, 2, 20, 3, 3, 30}, 0, 1},
        // Only the sides of a parallelogram count.
        {"rectangle around the frame", 9, 0, {-5, -5, 0, 15, 15, 0, 15, -5, 0}, 0, 0},
        {"rectangle across", 9, 0, {5, 5, 0, 15, 15, 0, 15, 5, 0}, 1, 1},
        {"circle inside", 6, 0, {6, 5, 0, 6, 5, 0, 5, 5, 0}, 1, 1},
        {"circle apart", 6, 0, {32, 5, 0, 32, 5, 0, 30, 5, 0}, 0, 0},
        {"unknown type", 7, 0, {5, 5, 0, 6, 6, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        std::vector<double> e = c.e;
        e.resize(30, 0);
        EXPECT_EQ(elt_int_boite(pmin, pmax, c.balt, c.type, e.data()), c.boite);
        EXPECT_EQ(elt_int_cadre(cadre, c.type, e.data()), c.cadre);
        EXPECT_EQ(e, [&] { auto v = c.e; v.resize(30, 0); return v; }()) << "the element is not changed";
    }
}

// Segments against a frame: the answer is whether a point of the segment lies in the frame, by
// a walk along it (cases within a hair of the border are left out).
TEST_F(Boxes, SegmentsAgainstTheFrameByWalking)
{
    std::mt19937 rng(3603);
    std::uniform_real_distribution<double> u(-30, 30);
    int oui = 0, non = 0;
    for (int i = 0; i < 3000; i++) {
        double x0 = u(rng), x1 = u(rng), y0 = u(rng), y1 = u(rng);
        double cadre[4] = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
        if (cadre[2] - cadre[0] < 1 || cadre[3] - cadre[1] < 1)
            continue;
        double s[6] = {u(rng), u(rng), 0, u(rng), u(rng), 0};
        bool dedans = false;
        double proche = INF;
        for (int k = 0; k <= 20000; k++) {
            const double t = k / 20000.0, x = s[0] + t * (s[3] - s[0]), y = s[1] + t * (s[4] - s[1]);
            const double d = std::max({cadre[0] - x, x - cadre[2], cadre[1] - y, y - cadre[3]});
            proche = std::min(proche, std::fabs(d));
            dedans = dedans || d <= 0;
        }
        if (proche < 0.01)
            continue;
        const double avant[6] = {s[0], s[1], s[2], s[3], s[4], s[5]};
        EXPECT_EQ(elt_int_cadre(cadre, 2, s), dedans ? 1 : 0) << i;
        double pmin[3] = {cadre[0], cadre[1], 0}, pmax[3] = {cadre[2], cadre[3], 0};
        EXPECT_EQ(elt_int_boite(pmin, pmax, 0, 2, s), dedans ? 1 : 0) << i;
        double out[9] = {};
        EXPECT_EQ(elt_int_cadrev(cadre, 2, s, out), dedans ? 1 : 0) << i;
        if (dedans) {
            // The visible piece lies in the frame.
            for (int k : {0, 3}) {
                EXPECT_GE(out[k], cadre[0] - 1e-9);
                EXPECT_LE(out[k], cadre[2] + 1e-9);
                EXPECT_GE(out[k + 1], cadre[1] - 1e-9);
                EXPECT_LE(out[k + 1], cadre[3] + 1e-9);
            }
        }
        for (int k = 0; k < 6; k++)
            ASSERT_EQ(s[k], avant[k]);
        (dedans ? oui : non)++;
    }
    EXPECT_GT(oui, 50);
    EXPECT_GT(non, 100);
}

// Circles in view coordinates: -1 wholly inside, 0 apart, else the visible arcs, the first given.
TEST_F(Boxes, CirclesInViewCoordinates)
{
    double cadre[4] = {0, 0, 10, 10};
    double dedans[9] = {6, 5, 0, 6, 5, 0, 5, 5, 0}, loin[9] = {32, 5, 0, 32, 5, 0, 30, 5, 0},
           coupe[9] = {13, 5, 0, 13, 5, 0, 10, 5, 0};
    double out[9] = {};
    EXPECT_EQ(elt_int_cadrev(cadre, 6, dedans, out), -1);
    EXPECT_NEAR(out[6], 5, 1e-12);
    EXPECT_NEAR(out[7], 5, 1e-12);
    EXPECT_EQ(elt_int_cadrev(cadre, 6, loin, out), 0);
    EXPECT_GE(elt_int_cadrev(cadre, 6, coupe, out), 1);
    // The visible arc's ends lie on the circle, within the frame.
    for (int k : {0, 3}) {
        EXPECT_NEAR(std::hypot(out[k] - 10, out[k + 1] - 5), 3, 1e-6);
        EXPECT_LE(out[k], 10 + 1e-6);
    }
    double p[3] = {5, 5, 0}, q[9] = {};
    EXPECT_EQ(elt_int_cadrev(cadre, 30, p, q), 1);
    EXPECT_EQ(q[0], 5);
    EXPECT_EQ(elt_int_cadrev(cadre, 9, p, q), 0);
}

}  // namespace
