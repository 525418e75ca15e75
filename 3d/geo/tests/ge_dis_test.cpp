// Geometric discontinuities: short and flat elements, merged segments and arcs, tangent ends,
// joined ends, the working tolerance and a memory shortage.
#include "ge_dis.h"

#include "ge_test.h"

#include <random>

namespace {

using E9 = std::array<double, 9>;

struct Jeu {
    std::vector<E9> el;
    std::vector<int> type, modf;
    int ajoute(int t, E9 e)
    {
        el.push_back(e);
        type.push_back(t);
        modf.push_back(-1);
        return int(el.size()) - 1;
    }
    int lance(double tol)
    {
        return discontinuites_geometriques(tol, reinterpret_cast<double(*)[9]>(el.data()), type.data(),
                                           modf.data(), int(el.size()));
    }
};

E9 seg(double x0, double y0, double x1, double y1) { return {x0, y0, 0, x1, y1, 0, 0, 0, 0}; }
// Arc of centre (cx, cy) and radius r from angle a0 to a1 in degrees, counter-clockwise.
E9 arc(double cx, double cy, double r, double a0, double a1)
{
    a0 *= M_PI / 180, a1 *= M_PI / 180;
    return {cx + r * cos(a0), cy + r * sin(a0), 0, cx + r * cos(a1), cy + r * sin(a1), 0, cx, cy, 0};
}
double ang(const E9& e, int bout)
{
    double a = atan2(e[3 * bout + 1] - e[7], e[3 * bout] - e[6]) * 180 / M_PI;
    return a < -1e-9 ? a + 360 : a;
}
void pres(const E9& a, const E9& b, int nb = 6, double tol = 1e-9)
{
    for (int k = 0; k < nb; k++) EXPECT_NEAR(a[k], b[k], tol) << k;
}

class Discontinuites : public getest::Base {};

// The working tolerance: above 0.5 (beyond 1e-7) it is 0.5; tolC comes back after the call.
TEST_F(Discontinuites, WorkingTolerance)
{
    struct Cas {
        double tol, ecart;
        bool joint;
    } cas[] = {{1.0, 0.6, false}, {1.0, 0.49, true}, {0.7, 0.6, false}, {0.7, 0.45, true}, {0.5000001, 0.50000005, true},
               {0.5, 0.50000005, false}, {0.001, 0.0009, true}, {0.001, 0.0011, false}};
    for (const Cas& c : cas) {
        Jeu j;
        j.ajoute(2, seg(0, 0, 10, 0));
        j.ajoute(2, seg(10, c.ecart, 10, 20));
        ASSERT_EQ(j.lance(c.tol), 1);
        EXPECT_EQ(tolC, 0.0001);
        EXPECT_EQ(j.type, (std::vector<int>{2, 2}));
        const bool joint = j.el[0][3] == j.el[1][0] && j.el[0][4] == j.el[1][1];
        EXPECT_EQ(joint, c.joint) << c.tol << " " << c.ecart;
        EXPECT_EQ(j.modf[0] + j.modf[1], c.joint ? 1 : 0);
    }
}

// Elements shorter than the tolerance go, whatever their kind; flat arcs become segments.
TEST_F(Discontinuites, ShortAndFlat)
{
    Jeu j;
    const int court = j.ajoute(2, seg(0, 0, 0.00005, 0));
    const int courbe = j.ajoute(100, seg(5, 5, 5.00001, 5));
    const int autre = j.ajoute(0, seg(20, 0, 30, 0));
    const int plat = j.ajoute(3, arc(0, 100, 1000, -90.01, -89.99));
    const int bombe = j.ajoute(3, arc(0, -500, 1000, 89.98, 90.02));
    const int zero = j.ajoute(3, E9{50, 0, 0, 50, 0, 0, 50, 0, 0});
    ASSERT_EQ(j.lance(0.0001), 1);
    EXPECT_EQ(j.type[court], 0);
    EXPECT_EQ(j.type[courbe], 0);
    EXPECT_EQ(j.type[autre], 0);
    EXPECT_EQ(j.type[plat], 2);
    EXPECT_EQ(j.modf[plat], 1);
    EXPECT_EQ(j.type[bombe], 3);
    EXPECT_EQ(j.modf[bombe], 0);
    EXPECT_EQ(j.type[zero], 0);
    for (int m : j.modf) EXPECT_GE(m, 0);
}

// Segments on one line: the inner one goes and the outer one keeps its ends; a partial overlap
// gives one segment from end to end; a gap keeps both.
TEST_F(Discontinuites, CollinearSegments)
{
    struct Cas {
        E9 a, b;
        int reste;  // index kept, -1 both
        E9 attendu;
    } cas[] = {
        {seg(2, 2, 4, 4), seg(0, 0, 10, 10), 1, seg(0, 0, 10, 10)},
        {seg(0, 0, 10, 10), seg(2, 2, 4, 4), 1, seg(0, 0, 10, 10)},
        {seg(0, 0, 10, 0), seg(5, 0, 15, 0), 1, seg(0, 0, 15, 0)},
        {seg(5, 0, 15, 0), seg(0, 0, 10, 0), 1, seg(15, 0, 0, 0)},
        {seg(0, 0, 10, 0), seg(15, 0, 8, 0), 1, seg(0, 0, 15, 0)},
        {seg(0, 0, 10, 0), seg(10, 0, 20, 0), 1, seg(0, 0, 20, 0)},
        {seg(0, 0, 10, 0), seg(10.5, 0, 20, 0), -1, {}},
    };
    for (const Cas& c : cas) {
        Jeu j;
        j.ajoute(2, c.a);
        j.ajoute(2, c.b);
        ASSERT_EQ(j.lance(0.0001), 1);
        if (c.reste < 0) {
            EXPECT_EQ(j.type, (std::vector<int>{2, 2}));
            pres(j.el[0], c.a), pres(j.el[1], c.b);
            continue;
        }
        EXPECT_EQ(j.type[1 - c.reste], 0);
        EXPECT_EQ(j.type[c.reste], 2);
        EXPECT_EQ(j.modf[c.reste], 1);
        const E9& r = j.el[c.reste];
        // Either direction of the same extent.
        const bool sens = fabs(r[0] - c.attendu[0]) + fabs(r[1] - c.attendu[1]) < 1e-9;
        if (sens)
            pres(r, c.attendu);
        else
            pres(E9{r[3], r[4], r[5], r[0], r[1], r[2]}, c.attendu);
    }
}

// Arcs of one circle: end to start they join unless together they make a full turn; an almost
// full arc is never merged; an overlap seen only across angle 0 of one arc leaves both.
TEST_F(Discontinuites, ArcsOfOneCircle)
{
    struct Cas {
        double a0, a1, b0, b1;
        bool fusion;
        double d, f;  // the kept arc's angles
    } cas[] = {
        {0, 90, 90, 180, true, 0, 180},
        {90, 180, 0, 90, true, 0, 180},
        {0, 120, 60, 200, true, 0, 200},
        {10, 20, 0, 90, true, 0, 90},
        {0, 200, 200, 359.99999, false, 0, 0},
        {0, 359.99999, 100, 120, false, 0, 0},
        {300, 30, 340, 350, false, 0, 0},
        {0, 40, 100, 140, false, 0, 0},
    };
    for (const Cas& c : cas) {
        Jeu j;
        const E9 A = arc(3, 4, 10, c.a0, c.a1), B = arc(3, 4, 10, c.b0, c.b1);
        j.ajoute(3, A);
        j.ajoute(3, B);
        ASSERT_EQ(j.lance(0.0001), 1);
        if (!c.fusion) {
            EXPECT_EQ(j.type, (std::vector<int>{3, 3})) << c.a0 << " " << c.b0;
            pres(j.el[0], A, 9, 2e-4), pres(j.el[1], B, 9, 2e-4);
            continue;
        }
        EXPECT_EQ(j.type[0], 0) << c.a0 << " " << c.b0;
        EXPECT_EQ(j.type[1], 3);
        EXPECT_NEAR(ang(j.el[1], 0), c.d, 1e-6);
        EXPECT_NEAR(ang(j.el[1], 1), c.f, 1e-6);
        EXPECT_EQ(j.el[1][6], 3);
        EXPECT_EQ(j.el[1][7], 4);
    }
}

// A segment whose line touches an arc at the arc's end: both ends move onto the contact; the
// snapped segment keeps that point against a later neighbour, which moves instead; an arc keeps
// its ends against a segment.
TEST_F(Discontinuites, TangentEndsAndJoins)
{
    Jeu j;
    const int s = j.ajoute(2, E9{10, -5, 0, 10, 0.00005, 0, 0, 0, 0});
    const int a = j.ajoute(3, E9{10, 0, 2e-5, 0, 10, 2e-5, 0, 0, 2e-5});
    const int v = j.ajoute(2, seg(10.00003, 0.00003, 20, 0.00003));
    const int w = j.ajoute(2, seg(0.00004, 10.00003, -10, 20));
    ASSERT_EQ(j.lance(0.0001), 1);
    EXPECT_EQ(j.type, (std::vector<int>{2, 3, 2, 2}));
    EXPECT_EQ(j.modf[s], 2);
    EXPECT_EQ(j.modf[a], 1);
    // The contact takes the z of the arc's end.
    pres(E9{j.el[s][3], j.el[s][4], j.el[s][5]}, E9{10, 0, 2e-5}, 3);
    pres(E9{j.el[a][0], j.el[a][1], j.el[a][2]}, E9{10, 0, 2e-5}, 3);
    // The neighbour of the snapped end moved onto it.
    EXPECT_EQ(j.modf[v], 1);
    pres(E9{j.el[v][0], j.el[v][1], j.el[v][2]}, E9{10, 0, 2e-5}, 3);
    // The arc's end stayed, the segment took it.
    EXPECT_EQ(j.modf[w], 1);
    pres(E9{j.el[w][0], j.el[w][1], j.el[w][2]}, E9{0, 10, 2e-5}, 3);
    pres(E9{j.el[a][3], j.el[a][4], j.el[a][5]}, E9{0, 10, 2e-5}, 3);
}

// A segment whose two ends join points closer than the tolerance goes after the joining.
TEST_F(Discontinuites, ShortAfterJoining)
{
    Jeu j;
    j.ajoute(2, seg(0.00005, -10, 0.00005, 0.00005));
    const int s = j.ajoute(2, seg(0, 0, 0.00015, 0));
    j.ajoute(2, seg(0.00008, 0.00005, 10, 10));
    ASSERT_EQ(j.lance(0.0001), 1);
    EXPECT_EQ(j.type[s], 0);
    EXPECT_EQ(j.type[0], 2);
    EXPECT_EQ(j.type[2], 2);
}

// Random closed polygons whose vertices were given to each side with an error below a third of
// the tolerance: every side ends exactly where the next starts, within the tolerance of the
// vertex, and sides with matching ends are left as they were.
TEST_F(Discontinuites, RandomPolygonsJoined)
{
    std::mt19937 g(38);
    std::uniform_real_distribution<double> u(0, 1);
    const double tol = 0.001;
    for (int essai = 0; essai < 50; essai++) {
        const int n = 3 + int(u(g) * 30);
        std::vector<std::array<double, 3>> v(n);
        for (int k = 0; k < n; k++) {
            const double a = 2 * M_PI * (k + 0.2 + 0.6 * u(g)) / n, r = 50 + 50 * u(g);
            v[k] = {r * cos(a), r * sin(a), u(g)};
        }
        Jeu j;
        std::vector<bool> exact(n);
        for (int k = 0; k < n; k++) {
            const auto& p = v[k];
            const auto& q = v[(k + 1) % n];
            exact[k] = u(g) < 0.3;
            const double e = exact[k] ? 0 : tol / 3 / sqrt(3.0);
            E9 s{p[0], p[1], p[2], q[0], q[1], q[2], 0, 0, 0};
            for (int c = 0; c < 3; c++) s[3 + c] += e * (2 * u(g) - 1);
            j.ajoute(2, s);
        }
        const std::vector<E9> avant = j.el;
        ASSERT_EQ(j.lance(tol), 1);
        for (int k = 0; k < n; k++) {
            ASSERT_EQ(j.type[k], 2);
            const E9& s = j.el[k];
            const E9& t = j.el[(k + 1) % n];
            for (int c = 0; c < 3; c++) {
                EXPECT_EQ(s[3 + c], t[c]) << essai << " " << k;
                EXPECT_NEAR(s[3 + c], v[(k + 1) % n][c], tol);
            }
            if (exact[k] && j.modf[k] == 0) pres(s, avant[k], 6, 0);
            if (j.modf[k] == 0) pres(s, avant[k], 6, 0);
        }
    }
}

// Memory running short, at the start or while the neighbour lists grow: 0 and tolC restored.
TEST_F(Discontinuites, MemoryShortage)
{
    {
        Jeu j;
        for (int k = 0; k < 200000; k++) j.ajoute(2, seg(k, 0, k, 1));
        EXPECT_EQ(j.lance(0.01), 0);
        EXPECT_EQ(tolC, 0.0001);
    }
    {
        // Every box meets every other: the lists outgrow the allocator.
        Jeu j;
        for (int k = 0; k < 7000; k++) j.ajoute(2, seg(0, k * 1e-6, 1, 1 + k * 1e-6));
        EXPECT_EQ(j.lance(0.01), 0);
        EXPECT_EQ(tolC, 0.0001);
    }
    // The allocator still serves a call afterwards.
    Jeu j;
    j.ajoute(2, seg(0, 0, 1, 0));
    j.ajoute(2, seg(1.001, 0, 1, 1));
    EXPECT_EQ(j.lance(0.01), 1);
    EXPECT_EQ(j.el[0][3], j.el[1][0]);
}

}  // namespace
