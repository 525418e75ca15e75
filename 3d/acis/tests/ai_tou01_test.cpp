// The turning-simulation makers against the kernel's measures and independent formulas: Pappus
// for revolved rectangles, prisms, swept blocks, the areas of united and subtracted squares
// chained back from the result rows, kit failures reported, and the store's kinds kept apart.
#include "ai_test.h"

#include "ai_tou.h"

#include <algorithm>
#include <random>
#include <vector>

namespace {

// An element list of segments through the points in order, closed back to the first.
struct Liste {
    std::vector<int> typ;
    std::vector<double> fca;
    int n() const { return int(typ.size()); }
};

Liste polygone(const std::vector<std::array<double, 3>>& p)
{
    Liste l;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        l.typ.push_back(2);
        for (double v : {a[0], a[1], a[2], b[0], b[1], b[2], 0.0, 0.0, 0.0}) l.fca.push_back(v);
    }
    return l;
}

Liste carre(double x, double y, double c) { return polygone({{x, y, 0}, {x + c, y, 0}, {x + c, y + c, 0}, {x, y + c, 0}}); }

class Tournage : public aitest::Base {
  protected:
    void SetUp() override
    {
        Base::SetUp();
        tolerances_.emplace();
        a6_init_bdd_simu_tour();
    }
    void TearDown() override
    {
        kit_test_fail_call("", 0);
        a6_init_bdd_simu_tour();
        tolerances_.reset();
        Base::TearDown();
    }
    std::optional<aitest::Tolerances> tolerances_;
};

// The result rows of a region: the segments chained end to end into loops, the area enclosed
// (shoelace on each loop, absolute, outer loops less holes is not needed here).
double aire_rangs(int n, const int* typ, const double* fca)
{
    std::vector<bool> pris(size_t(n), false);
    double total = 0;
    for (int depart = 0; depart < n; ++depart) {
        if (pris[size_t(depart)]) continue;
        pris[size_t(depart)] = true;
        double x0 = fca[9 * depart], y0 = fca[9 * depart + 1];
        double x = fca[9 * depart + 3], y = fca[9 * depart + 4];
        double s = x0 * y - x * y0;
        for (bool suite = true; suite;) {
            suite = false;
            for (int i = 0; i < n; ++i) {
                if (pris[size_t(i)]) continue;
                const double* r = fca + 9 * i;
                const bool avant = std::hypot(r[0] - x, r[1] - y) < 1e-6, arriere = std::hypot(r[3] - x, r[4] - y) < 1e-6;
                if (!avant && !arriere) continue;
                const double nx = avant ? r[3] : r[0], ny = avant ? r[4] : r[1];
                s += x * ny - nx * y;
                x = nx, y = ny;
                pris[size_t(i)] = true;
                suite = true;
                break;
            }
        }
        EXPECT_LT(std::hypot(x - x0, y - y0), 1e-6) << "open loop";
        total += std::fabs(s) / 2;
    }
    for (int i = 0; i < n; ++i) EXPECT_EQ(typ[i], 2);
    return total;
}

// Rectangles of the xz half-plane turned about z: Pappus' volume 2 pi x_c A and the centroid on
// the axis at the rectangle's mid-height, for the kernel's measure of the body made.
TEST_F(Tournage, PappusForRevolvedRectangles)
{
    std::mt19937 g(11);
    std::uniform_real_distribution<double> u(0.5, 6);
    for (int k = 0; k < 6; ++k) {
        const double r0 = u(g), l = u(g), z0 = u(g) - 3, h = u(g);
        Liste p = polygone({{r0, 0, z0}, {r0 + l, 0, z0}, {r0 + l, 0, z0 + h}, {r0, 0, z0 + h}});
        const Liste avant = p;
        double pt[3] = {0, 0, 0}, dir[3] = {0, 0, 1};
        void* bo = nullptr;
        ASSERT_EQ(a6_cree_revolution(p.n(), p.typ.data(), p.fca.data(), pt, dir, &bo), 0) << k;
        ASSERT_NE(bo, nullptr);
        BODY* b = garde(static_cast<BODY*>(bo));
        EXPECT_NEAR(std::fabs(aitest::volume(b)), 2 * M_PI * (r0 + l / 2) * l * h, 1e-6 * l * h * r0) << k;
        const auto x = aitest::bornes(b);
        EXPECT_NEAR(x[2], z0, 1e-6);
        EXPECT_NEAR(x[5], z0 + h, 1e-6);
        EXPECT_NEAR(x[3], r0 + l, 1e-6);
        EXPECT_EQ(p.typ, avant.typ);
        EXPECT_EQ(p.fca, avant.fca);
    }
}

// Two squares of side 2 overlapping by a unit square: the union's rows enclose 7, the
// difference's 3; another operation gives the first square alone; a second square covering the
// first leaves nothing. Only segments come back, each counted once.
TEST_F(Tournage, TwoSquaresUnitedAndSubtracted)
{
    struct Cas {
        int operation;
        Liste a, b;
        int rangs;
        double aire;
    };
    const Cas cas[] = {
        {1, carre(0, 0, 2), carre(1, 1, 2), 8, 7},
        {2, carre(0, 0, 2), carre(1, 1, 2), 6, 3},
        {7, carre(0, 0, 2), carre(1, 1, 2), 4, 4},
        {2, carre(1, 1, 1), carre(0, 0, 4), 0, 0},
        {1, carre(0, 0, 1), carre(5, 5, 1), 8, 2},
    };
    for (const Cas& c : cas) {
        Liste a = c.a, b = c.b;
        int n = -5;
        int* typ = reinterpret_cast<int*>(8);
        double* fca = reinterpret_cast<double*>(8);
        ASSERT_EQ(a6_operation_filaire(c.operation, a.n(), a.typ.data(), a.fca.data(), b.n(), b.typ.data(),
                                       b.fca.data(), &n, &typ, &fca),
                  0)
            << c.operation;
        ASSERT_EQ(n, c.rangs) << c.operation;
        if (n == 0) {
            EXPECT_EQ(typ, nullptr);
            EXPECT_EQ(fca, nullptr);
            continue;
        }
        EXPECT_NEAR(aire_rangs(n, typ, fca), c.aire, 1e-9) << c.operation;
        freeC(typ, unsigned(n) * sizeof(int));
        freeC(fca, unsigned(n) * 9 * sizeof(double));
    }
}

// A half disc above the x axis comes back as a segment and an arc row whose middle (as the
// program's arcs give it, counter-clockwise from start to end) lies on the upper half circle,
// both when given alone and when the lower half disc is taken from it.
TEST_F(Tournage, ArcRowsRunCounterClockwise)
{
    Liste haut;
    haut.typ = {2, 3};
    haut.fca = {-2, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 0, -2, 0, 0, 0, 0, 0};
    Liste bas;
    bas.typ = {2, 3};
    bas.fca = {2, 0, 0, -2, 0, 0, 0, 0, 0, -2, 0, 0, 2, 0, 0, 0, 0, 0};
    for (int operation : {7, 2}) {
        int n = 0, *typ = nullptr;
        double* fca = nullptr;
        ASSERT_EQ(a6_operation_filaire(operation, haut.n(), haut.typ.data(), haut.fca.data(), bas.n(), bas.typ.data(),
                                       bas.fca.data(), &n, &typ, &fca),
                  0);
        ASSERT_EQ(n, 2) << operation;
        int arcs = 0;
        for (int i = 0; i < n; ++i) {
            if (typ[i] != 3) continue;
            ++arcs;
            double d[3], f[3], m[3];
            inv_cerc_3pts(fca + 9 * i, d, f, m);
            EXPECT_NEAR(m[0], 0, 1e-9) << operation;
            EXPECT_NEAR(m[1], 2, 1e-9) << operation;
            EXPECT_NEAR(std::fabs(d[0]), 2, 1e-9);
            EXPECT_NEAR(f[0], -d[0], 1e-9);
        }
        EXPECT_EQ(arcs, 1);
        freeC(typ, unsigned(n) * sizeof(int));
        freeC(fca, unsigned(n) * 9 * sizeof(double));
    }
}

// A failure of the kit is a code: the outputs zeroed, no body handed out, nothing left behind
// (the fixture counts the kit's live bodies).
TEST_F(Tournage, KitFailuresAreReported)
{
    Liste a = carre(0, 0, 2), b = carre(1, 1, 2);
    int n = 3;
    int* typ = reinterpret_cast<int*>(8);
    double* fca = reinterpret_cast<double*>(8);
    kit_test_fail_call("api_boolean", 1);
    EXPECT_EQ(a6_operation_filaire(1, a.n(), a.typ.data(), a.fca.data(), b.n(), b.typ.data(), b.fca.data(), &n, &typ,
                                   &fca),
              440);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(typ, nullptr);
    EXPECT_EQ(fca, nullptr);
    kit_test_fail_call("api_cover_wires", 1);
    EXPECT_EQ(a6_operation_filaire(2, a.n(), a.typ.data(), a.fca.data(), b.n(), b.typ.data(), b.fca.data(), &n, &typ,
                                   &fca),
              437);
    EXPECT_EQ(n, 0);
    kit_test_fail_call("api_sw_wire_axis_sol", 1);
    Liste p = polygone({{1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}});
    double pt[3] = {0, 0, 0}, dir[3] = {0, 0, 1};
    void* bo = reinterpret_cast<void*>(8);
    EXPECT_EQ(a6_cree_revolution(p.n(), p.typ.data(), p.fca.data(), pt, dir, &bo), 438);
    EXPECT_EQ(bo, nullptr);
    kit_test_fail_call("", 0);
    // A list with no segment or arc makes no wire.
    Liste rien;
    rien.typ = {5};
    rien.fca.assign(9, 0);
    bo = reinterpret_cast<void*>(8);
    EXPECT_EQ(a6_cree_revolution(1, rien.typ.data(), rien.fca.data(), pt, dir, &bo), 437);
    EXPECT_EQ(bo, nullptr);
}

// A square swept up into a prism of its area times the height; a null vector is refused. A
// block of unit corners swept along x covers the volume it passes through.
TEST_F(Tournage, ExtrusionsAndSweptBlocks)
{
    Liste c = carre(1, 1, 2);
    double dir[3] = {0, 0, 3};
    void* bo = nullptr;
    ASSERT_EQ(a6_cree_elevation(c.n(), c.typ.data(), c.fca.data(), dir, &bo), 0);
    EXPECT_NEAR(std::fabs(aitest::volume(garde(static_cast<BODY*>(bo)))), 12, 1e-9);
    double nul[3] = {0, 0, 0};
    bo = reinterpret_cast<void*>(8);
    EXPECT_EQ(a6_cree_elevation(c.n(), c.typ.data(), c.fca.data(), nul, &bo), 3);
    EXPECT_EQ(bo, nullptr);
    double coins[24];
    const double b[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int k = 0; k < 8; ++k) coins[3 * k] = b[k % 4][0], coins[3 * k + 1] = b[k % 4][1], coins[3 * k + 2] = k < 4 ? 0 : 1;
    double v[3] = {2, 0, 0};
    ASSERT_EQ(a6_cree_balayage(coins, v, &bo), 0);
    BODY* s = garde(static_cast<BODY*>(bo));
    EXPECT_NEAR(std::fabs(aitest::volume(s)), 3, 1e-9);
    EXPECT_NEAR(aitest::bornes(s)[3], 3, 1e-6);
    double plat[24] = {};
    bo = reinterpret_cast<void*>(8);
    EXPECT_EQ(a6_cree_balayage(plat, v, &bo), 1);
    EXPECT_EQ(bo, nullptr);
}

// The store: each kind released alone keeps the others; an unknown kind changes nothing; the
// reset empties everything (the fixture checks every body went).
TEST_F(Tournage, TheStoreReleasesOneKindOrAll)
{
    for (int cas = 1; cas <= 3; ++cas)
        for (int i = 0; i < cas; ++i) ASSERT_EQ(a6_ajoute_bdd_simu_tour(cas, aitest::boite(1, 1, 1)), 0);
    BODY* autre = aitest::boite(1, 1, 1);
    EXPECT_EQ(a6_ajoute_bdd_simu_tour(4, autre), 1);
    api_delent(autre);
    EXPECT_EQ(a6_ajoute_bdd_simu_tour(1, nullptr), 1);
    const long avant = kit_live_counts().bodies;
    EXPECT_EQ(a6_libere_bdd_simu_tour(5), 0);
    EXPECT_EQ(kit_live_counts().bodies, avant);
    EXPECT_EQ(a6_libere_bdd_simu_tour(2), 0);
    EXPECT_EQ(a6_nombre_bdd_simu_tour(1), 1);
    EXPECT_EQ(a6_nombre_bdd_simu_tour(2), 0);
    EXPECT_EQ(a6_nombre_bdd_simu_tour(3), 3);
    EXPECT_EQ(kit_live_counts().bodies, avant - 2);
    EXPECT_EQ(a6_init_bdd_simu_tour(), 0);
    for (int cas = 1; cas <= 3; ++cas) EXPECT_EQ(a6_nombre_bdd_simu_tour(cas), 0);
    EXPECT_EQ(kit_live_counts().bodies, avant - 6);
    EXPECT_EQ(a6_init_bdd_simu_tour(), 0);
}

}  // namespace
