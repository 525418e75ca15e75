// The region toolkit: point equality, line crossings and their codes, point and box against a
// contour, and polygon clipping, against tables of touching cases and an even-odd test and point
// sampling of our own on seeded random polygons; allocation failures leave nothing behind.
#include "ge_test.h"

#include <random>

#include "bd_loc.h"
#include "ge_rgn.h"

namespace {

using Poly = std::vector<double>;

Poly ferme(std::vector<std::array<double, 2>> v)
{
    Poly p;
    v.push_back(v.front());
    for (auto& q : v) p.insert(p.end(), {q[0], q[1], 0});
    return p;
}

std::array<double, 6> boite(const Poly& p)
{
    std::array<double, 6> b = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
    for (size_t i = 0; i < p.size(); i += 3)
        for (int c = 0; c < 3; c++) b[c] = std::min(b[c], p[i + c]), b[3 + c] = std::max(b[3 + c], p[i + c]);
    return b;
}

// Even-odd ray cast towards +x, and the distance to the contour.
bool pair_impair(const Poly& p, double x, double y)
{
    bool in = false;
    for (size_t i = 3; i < p.size(); i += 3) {
        const double x1 = p[i - 3], y1 = p[i - 2], x2 = p[i], y2 = p[i + 1];
        if ((y1 > y) != (y2 > y) && x < x1 + (y - y1) * (x2 - x1) / (y2 - y1)) in = !in;
    }
    return in;
}
double distance_bord(const Poly& p, double x, double y)
{
    double d = 1e300;
    for (size_t i = 3; i < p.size(); i += 3) {
        const double ax = p[i - 3], ay = p[i - 2], bx = p[i] - ax, by = p[i + 1] - ay;
        const double l = bx * bx + by * by;
        double t = l > 0 ? ((x - ax) * bx + (y - ay) * by) / l : 0;
        t = std::clamp(t, 0.0, 1.0);
        d = std::min(d, std::hypot(x - ax - t * bx, y - ay - t * by));
    }
    return d;
}

// A star-shaped concave polygon of n vertices around (cx, cy).
Poly etoile(std::mt19937& g, int n, double cx, double cy, double r0, double r1)
{
    std::uniform_real_distribution<double> r(r0, r1);
    std::vector<std::array<double, 2>> v;
    for (int k = 0; k < n; k++) {
        const double a = 2 * M_PI * k / n, q = r(g);
        v.push_back({cx + q * std::cos(a), cy + q * std::sin(a)});
    }
    return ferme(v);
}

int in_on(Poly& p, double x, double y)
{
    auto b = boite(p);
    double q[3] = {x, y, 0};
    return PtInOnRgn(q, p.data(), int(p.size() / 3), b.data());
}

class Region : public getest::Base {};

TEST_F(Region, PointEquality)
{
    double a[3] = {1, 2, 3};
    struct { double x, y; int r; } cases[] = {
        {1, 2, 1}, {1 + 0.00009, 2 - 0.00009, 1}, {1.0002, 2, 0}, {1, 1.9998, 0}, {1, 2, 1},
    };
    for (auto c : cases) {
        double b[3] = {c.x, c.y, 99};
        EXPECT_EQ(equalpt(a, b), c.r) << c.x << " " << c.y;
    }
}

TEST_F(Region, LineCrossingCodes)
{
    struct Cas {
        const char* quoi;
        double p1[3], p2[3], p3[3], p4[3];
        int fl;
        double x, y;
    } cases[] = {
        {"inside both", {0, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 0}, 11, 5, 5},
        {"at an end of the second, inside the first", {0, 5, 0}, {10, 5, 0}, {4, 5, 0}, {4, 9, 0}, 11, 4, 5},
        {"at an end of both", {0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 6, 0}, 10, 4, 0},
        {"on the second only", {0, 0, 0}, {1, 0, 0}, {5, -1, 0}, {5, 1, 0}, 10, 5, 0},
        {"inside the first only", {0, 0, 0}, {10, 0, 0}, {5, 1, 0}, {5, 2, 0}, 1, 5, 0},
        {"on neither", {0, 0, 0}, {1, 1, 0}, {5, 0, 0}, {6, -1, 0}, 0, 2.5, 2.5},
        {"vertical first line, by y", {3, 0, 0}, {3, 10, 0}, {0, 4, 0}, {9, 4, 0}, 11, 3, 4},
        {"one line, oblique", {0, 0, 0}, {2, 2, 0}, {5, 5, 0}, {7, 7, 0}, 98, 0, 0},
        {"one line, horizontal", {0, 1, 0}, {2, 1, 0}, {5, 1, 0}, {7, 1, 0}, 98, 0, 0},
        {"one line, vertical", {1, 0, 0}, {1, 2, 0}, {1, 5, 0}, {1, 7, 0}, 98, 0, 0},
        {"parallel", {0, 0, 0}, {2, 2, 0}, {0, 1, 0}, {2, 3, 0}, 99, 0, 0},
        {"parallel horizontal", {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, 99, 0, 0},
    };
    for (auto& c : cases) {
        double out[3] = {-7, -7, -7};
        int fl = -1;
        EXPECT_EQ(intdroit(c.p1, c.p2, c.p3, c.p4, out, &fl), 0) << c.quoi;
        EXPECT_EQ(fl, c.fl) << c.quoi;
        if (fl < 98) {
            EXPECT_NEAR(out[0], c.x, 1e-12) << c.quoi;
            EXPECT_NEAR(out[1], c.y, 1e-12) << c.quoi;
        } else {
            EXPECT_EQ(out[0], -7) << c.quoi << ": untouched";
        }
        EXPECT_EQ(out[2], -7) << c.quoi << ": z untouched";
    }
}

TEST_F(Region, PointInRegionTouchingCases)
{
    Poly carre = ferme({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    Poly tri = ferme({{0, 0}, {10, 0}, {0, 10}});
    // An L whose notch gives an axis-parallel edge with points beyond its ends on its line.
    Poly l = ferme({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}});
    struct { const char* quoi; Poly* p; double x, y; int r; } cases[] = {
        {"inside", &carre, 5, 5, 1},
        {"outside the box", &carre, 11, 5, 0},
        {"on a vertex", &carre, 10, 10, 1},
        {"within tolC of a vertex", &carre, 9.99995, 9.99993, 1},
        {"within tolC of a vertex but outside the box", &carre, 10.00005, 9.99995, 0},
        {"on a horizontal edge", &carre, 5, 0, 1},
        {"on a vertical edge", &carre, 0, 7, 1},
        {"on the oblique edge", &tri, 5, 5, 1},
        {"below the oblique edge", &tri, 4, 4, 1},
        {"above the oblique edge", &tri, 6, 6, 0},
        {"in the notch, on the line of an edge beyond its end", &l, 7, 4.5, 0},
        {"in the notch, level with the notch's corner", &l, 7, 7, 0},
        {"on the line of the notch's edge, inside", &l, 2, 4, 1},
        {"on the notch edge", &l, 7, 4, 1},
        {"at the inner corner", &l, 4, 4, 1},
    };
    for (auto& c : cases) EXPECT_EQ(in_on(*c.p, c.x, c.y), c.r) << c.quoi;
}

// Seeded concave polygons: away from the contour the answer is the even-odd one.
TEST_F(Region, PointInRegionAgainstEvenOdd)
{
    std::mt19937 g(1234);
    std::uniform_real_distribution<double> u(-12, 12);
    int n_in = 0, n_out = 0;
    for (int k = 0; k < 40; k++) {
        Poly p = etoile(g, 5 + k, 0, 0, 3, 10);
        for (int s = 0; s < 200; s++) {
            const double x = u(g), y = u(g);
            if (distance_bord(p, x, y) < 1e-6) continue;
            const bool want = pair_impair(p, x, y);
            EXPECT_EQ(in_on(p, x, y), want ? 1 : 0) << k << " " << x << " " << y;
            (want ? n_in : n_out)++;
        }
    }
    EXPECT_GT(n_in, 1000);
    EXPECT_GT(n_out, 1000);
}

TEST_F(Region, CellAgainstRegion)
{
    Poly carre = ferme({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // A thin diagonal band crossing a cell without any cell corner inside it.
    Poly bande = ferme({{-5, -4}, {-4, -5}, {15, 14}, {14, 15}});
    struct { const char* quoi; Poly* p; std::array<double, 6> cell; int r; } cases[] = {
        {"inside", &carre, {2, 2, 0, 4, 4, 0}, 1},
        {"outside the box", &carre, {12, 2, 0, 14, 4, 0}, 0},
        {"straddling an edge", &carre, {8, 2, 0, 12, 4, 0}, -1},
        {"a corner on the edge", &carre, {10, 2, 0, 12, 4, 0}, -1},
        {"the contour across, no corner inside", &bande, {4, 2, 0, 8, 6, 0}, -1},
        {"inside the band's box, outside the band", &bande, {10, -4, 0, 12, -2, 0}, 0},
        // No side meets the contour, yet the cell is not inside: the contour lies in it.
        {"covering the contour", &carre, {-1, -1, 0, 11, 11, 0}, -1},
    };
    for (auto& c : cases) {
        auto b = boite(*c.p);
        EXPECT_EQ(RectInRgn(c.cell.data(), c.p->data(), int(c.p->size() / 3), b.data()), c.r) << c.quoi;
    }
}

// The clipped polygon of each seeded concave contour: closed, within the rectangle, and inside
// exactly where the contour and the rectangle both are, by point sampling.
TEST_F(Region, ClippedPolygonsAgainstSampling)
{
    std::mt19937 g(77);
    std::uniform_real_distribution<double> u(-12, 12), w(2, 8);
    int remplis = 0, vides = 0;
    for (int k = 0; k < 60; k++) {
        Poly p = etoile(g, 6 + k % 30, u(g) / 3, u(g) / 3, 2, 10);
        const double x0 = u(g), y0 = u(g);
        double rect[4] = {x0, y0, x0 + w(g), y0 + w(g)};
        double* c = nullptr;
        int cap = -1;
        const int n = clip_contour(p.data(), int(p.size() / 3), rect, &c, &cap);
        ASSERT_NE(n, -2);
        if (n == -1) {
            vides++;
            // Nothing of the contour lies in the rectangle (by sampling).
            for (int s = 0; s < 300; s++) {
                const double x = rect[0] + (rect[2] - rect[0]) * (s % 17) / 17.0 + 0.01;
                const double y = rect[1] + (rect[3] - rect[1]) * (s / 17) / 18.0 + 0.01;
                if (distance_bord(p, x, y) > 1e-6) {
                    EXPECT_FALSE(pair_impair(p, x, y)) << k;
                }
            }
        } else {
            remplis++;
            ASSERT_GT(n, 3);
            ASSERT_LE(n, cap);
            Poly q(c, c + 3 * n);
            EXPECT_TRUE(std::fabs(q[0] - q[3 * n - 3]) <= 1e-4 && std::fabs(q[1] - q[3 * n - 2]) <= 1e-4) << k;
            for (int i = 0; i < n; i++) {
                EXPECT_GE(q[3 * i], rect[0] - 1e-9) << k;
                EXPECT_LE(q[3 * i], rect[2] + 1e-9) << k;
                EXPECT_GE(q[3 * i + 1], rect[1] - 1e-9) << k;
                EXPECT_LE(q[3 * i + 1], rect[3] + 1e-9) << k;
            }
            std::uniform_real_distribution<double> sx(rect[0] - 1, rect[2] + 1), sy(rect[1] - 1, rect[3] + 1);
            for (int s = 0; s < 400; s++) {
                const double x = sx(g), y = sy(g);
                if (distance_bord(p, x, y) < 1e-6 || distance_bord(q, x, y) < 1e-6) continue;
                const bool want = pair_impair(p, x, y) && x > rect[0] && x < rect[2] && y > rect[1] && y < rect[3];
                EXPECT_EQ(pair_impair(q, x, y), want) << k << " " << x << " " << y;
            }
        }
        if (c) freeC(c, unsigned(cap) * 24);
    }
    EXPECT_GT(remplis, 15);
    EXPECT_GT(vides, 3);
}

TEST_F(Region, ClippingTouchingCases)
{
    double rect[4] = {0, 0, 10, 10};
    struct { const char* quoi; Poly p; int n; } cases[] = {
        // Vertex (10, 5) exactly on the right side: emitted once.
        {"a vertex on a side", ferme({{5, 2}, {10, 5}, {5, 8}}), 4},
        {"wholly inside", ferme({{1, 1}, {9, 1}, {9, 9}, {1, 9}}), 5},
        {"touching along a side from outside", ferme({{10, 2}, {14, 2}, {14, 8}, {10, 8}}), -1},
        {"touching at a corner", ferme({{10, 10}, {14, 10}, {14, 14}}), -1},
        {"far outside", ferme({{20, 20}, {24, 20}, {24, 24}}), -1},
        {"covering the rectangle", ferme({{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}), 5},
    };
    for (auto& c : cases) {
        double* out = nullptr;
        int cap = 0;
        EXPECT_EQ(clip_contour(c.p.data(), int(c.p.size() / 3), rect, &out, &cap), c.n) << c.quoi;
        if (c.n == 4) {
            int on_side = 0;
            for (int i = 0; i < 3; i++) on_side += out[3 * i] == 10 && out[3 * i + 1] == 5;
            EXPECT_EQ(on_side, 1) << c.quoi;
        }
        if (out) freeC(out, unsigned(cap) * 24);
    }
}

// A contour whose clipped polygon needs more than twice its point count: the output grows, and
// reading the previous pass while writing the next never mixes them.
TEST_F(Region, ClippingGrowsItsOutput)
{
    // A comb of teeth crossing the bottom and top sides many times.
    std::vector<std::array<double, 2>> v;
    for (int k = 0; k < 20; k++) v.push_back({0.5 + k, -2}), v.push_back({0.5 + k + 0.5, 12});
    v.push_back({21, -3}), v.push_back({0, -3});
    Poly p = ferme(v);
    double rect[4] = {0, 0, 21, 10};
    double* out = nullptr;
    int cap = 0;
    const int n = clip_contour(p.data(), int(p.size() / 3), rect, &out, &cap);
    ASSERT_GT(n, 3);
    Poly q(out, out + 3 * n);
    std::mt19937 g(5);
    std::uniform_real_distribution<double> sx(-1, 22), sy(-1, 11);
    for (int s = 0; s < 2000; s++) {
        const double x = sx(g), y = sy(g);
        if (distance_bord(p, x, y) < 1e-6 || distance_bord(q, x, y) < 1e-6) continue;
        EXPECT_EQ(pair_impair(q, x, y), pair_impair(p, x, y) && x > 0 && x < 21 && y > 0 && y < 10) << x << " " << y;
    }
    freeC(out, unsigned(cap) * 24);
}

// Fills the allocator with blocks of 4 KB, then of 8 bytes; returns them with their sizes.
using Blocs = std::vector<std::pair<void*, unsigned>>;
Blocs remplit_allocateur()
{
    testing::internal::CaptureStdout();
    Blocs b;
    for (unsigned t : {4096u, 8u})
        for (void* p; (p = mallocC(t)) != nullptr;) b.push_back({p, t});
    testing::internal::GetCapturedStdout();
    return b;
}
void rend(Blocs& b)
{
    for (auto [p, t] : b) freeC(p, t);
    b.clear();
}

TEST_F(Region, FailedGrowKeepsTheOldBlock)
{
    auto* a = static_cast<double*>(mallocC(10 * 24));
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < 30; i++) a[i] = i;
    int cap = 10;
    ASSERT_EQ(agrandir_tableau(&a, &cap), 0);
    EXPECT_EQ(cap, 20);
    for (int i = 0; i < 30; i++) EXPECT_EQ(a[i], i);
    // Full allocator: the block and its capacity stay.
    auto b = remplit_allocateur();
    double* avant = a;
    testing::internal::CaptureStdout();
    EXPECT_EQ(agrandir_tableau(&a, &cap), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(a, avant);
    EXPECT_EQ(cap, 20);
    for (int i = 0; i < 30; i++) EXPECT_EQ(a[i], i);
    EXPECT_EQ(freeC(a, unsigned(cap) * 24), 0);
    rend(b);
}

// Short memory at the start or while growing: -2, nothing handed out, the allocator as it was.
TEST_F(Region, ClippingWithoutMemoryLeavesNothing)
{
    std::vector<std::array<double, 2>> v;
    for (int k = 0; k < 20; k++) v.push_back({0.5 + k, -2}), v.push_back({0.5 + k + 0.5, 12});
    v.push_back({21, -3}), v.push_back({0, -3});
    Poly p = ferme(v);
    double rect[4] = {0, 0, 21, 10};
    auto blocs = remplit_allocateur();
    ETAT_ALLOC avant{};
    lit_etat_allocC(&avant);
    double* out = reinterpret_cast<double*>(1);
    int cap = -1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(clip_contour(p.data(), int(p.size() / 3), rect, &out, &cap), -2);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(cap, 0);
    ETAT_ALLOC apres{};
    lit_etat_allocC(&apres);
    EXPECT_EQ(apres.nb_trous, avant.nb_trous);
    EXPECT_EQ(apres.plus_grand_trou, avant.plus_grand_trou);
    EXPECT_EQ(apres.reste, avant.reste);
    // Memory given back block by block: every failure, at the start or while growing, leaves
    // the allocator as it was, until the clip goes through.
    int echecs = 0, n = -2;
    while (n == -2 && !blocs.empty()) {
        freeC(blocs.back().first, blocs.back().second);
        blocs.pop_back();
        lit_etat_allocC(&avant);
        testing::internal::CaptureStdout();
        n = clip_contour(p.data(), int(p.size() / 3), rect, &out, &cap);
        testing::internal::GetCapturedStdout();
        if (n != -2) break;
        echecs++;
        EXPECT_EQ(out, nullptr);
        lit_etat_allocC(&apres);
        EXPECT_EQ(apres.nb_trous, avant.nb_trous);
        EXPECT_EQ(apres.plus_grand_trou, avant.plus_grand_trou);
        EXPECT_EQ(apres.reste, avant.reste);
    }
    EXPECT_GT(n, 3);
    EXPECT_GT(echecs, 0);
    if (n > 0) freeC(out, unsigned(cap) * 24);
    rend(blocs);
}

}  // namespace
