// The copy record of a block: the replay against corners turned and moved by the test's own
// arithmetic, the record's slots, the failures that leave the copy without its existence flag,
// and the composite layers of an L pair read without change.
#include "ge_test.h"
#include "ge_blo_coins.h"
#include "ge_blo_fixture.h"

#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_blo.h"
#include "ge_blo_mat.h"

#include <array>
#include <cmath>

namespace {

using getest::Coins;
using getest::coins;

class BlockCopy : public getest::BlocBase {
protected:
    static int bloc(double x0, double y0, double x1, double y1)
    {
        double a[3] = {x0, y0, 0}, b[3] = {x1, y1, 0}, z[9] = {0};
        const int L = MAXELT_gen;
        int n = -1;
        EXPECT_EQ(creation_bloc_unitaire(L, 701, 0, 0, 0, z, L, L, L, L, 0, 0, 0, 0, a, b, z, z, 0, 0, &n), 0);
        return n;
    }
    static std::array<double, 6> boite(int n)
    {
        std::array<double, 6> b{};
        int32_t nb = 2;
        l_tabfca(3, &nb, b.data(), n);
        return b;
    }
};

// A point turned about z by psi degrees as the replay's inverted matrix turns it (clockwise
// seen from +z: x' = x cos + y sin, y' = y cos - x sin) about ori, then moved by vt.
std::array<double, 3> tourne(const double* p, const double* ori, double psi, const double* vt)
{
    const double a = psi * M_PI / 180, c = std::cos(a), s = std::sin(a);
    const double x = p[0] - ori[0], y = p[1] - ori[1], z = p[2] - ori[2];
    return {x * c + y * s + ori[0] + vt[0], y * c - x * s + ori[1] + vt[1], z + ori[2] + vt[2]};
}

TEST_F(BlockCopy, TheReplayTurnsAboutTheLowCornerThenMoves)
{
    const int p0 = bloc(1000, 500, 5000, 500);
    const int p1 = bloc(0, 3000, 2000, 3000);
    struct Cas {
        int source, matiere;
        double psi;
        double vt[3];
    };
    const Cas cas[] = {
        {p0, p1, 0, {0, 0, 0}},
        {p0, p0, 0, {100, -250, 30}},
        {p0, p0, 90, {0, 0, 0}},
        {p0, p0, 90, {7, 8, 9}},
        {p1, p1, -30, {1, 2, 3}},
    };
    for (const Cas& c : cas) {
        double vt[3] = {c.vt[0], c.vt[1], c.vt[2]};
        int e = -1;
        ASSERT_EQ(ecrit_copiebloc(40, c.source, c.matiere, c.psi, 0, 0, vt, &e), 0);
        ASSERT_NE(e, MAXELT_gen);
        int v = -1;
        l_ent_his(0, &v, e);
        EXPECT_EQ(v, 40);
        // No command's replay code: the re-execution of the piece leaves the copy as it is.
        l_ent_his(1, &v, e);
        EXPECT_EQ(v, 0);
        ASSERT_EQ(exec_copiebloc(0, e), 0) << c.psi;
        EXPECT_TRUE(l_exis(e));
        const auto b0 = boite(c.source);
        const Coins avant = coins(c.matiere), apres = coins(e);
        for (int k = 0; k < 8; ++k) {
            const auto q = tourne(avant.data() + 3 * k, b0.data(), c.psi, vt);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(apres[size_t(3 * k + i)], q[size_t(i)], 1e-6) << c.psi << " " << k;
        }
        const auto b = boite(e);
        for (int j = 0; j < 2; ++j) {
            const auto q = tourne(b0.data() + 3 * j, b0.data(), c.psi, vt);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[size_t(3 * j + i)], q[size_t(i)], 1e-6) << c.psi;
        }
    }
    // A quarter turn of the 4000 x 200 wall along x lays it along y.
    double zero[3] = {0, 0, 0};
    int e = -1;
    ASSERT_EQ(ecrit_copiebloc(40, p0, p0, 90, 0, 0, zero, &e), 0);
    ASSERT_EQ(exec_copiebloc(0, e), 0);
    const Coins c = coins(e);
    double ymin = 1e9, ymax = -1e9, xmin = 1e9, xmax = -1e9;
    for (int k = 0; k < 8; ++k) {
        xmin = std::min(xmin, c[size_t(3 * k)]), xmax = std::max(xmax, c[size_t(3 * k)]);
        ymin = std::min(ymin, c[size_t(3 * k + 1)]), ymax = std::max(ymax, c[size_t(3 * k + 1)]);
    }
    EXPECT_NEAR(xmax - xmin, 200, 1e-6);
    EXPECT_NEAR(ymax - ymin, 4000, 1e-6);
}

// A copy of a block gone is 158; a full piece is 6 with no element written.
TEST_F(BlockCopy, FailuresLeaveTheCopyWithoutItsFlag)
{
    const int p0 = bloc(0, 0, 3000, 0);
    double vt[3] = {10, 0, 0};
    int e = -1;
    ASSERT_EQ(ecrit_copiebloc(40, p0, p0, 0, 0, 0, vt, &e), 0);
    a_exis(p0);
    EXPECT_EQ(exec_copiebloc(0, e), 158);
    EXPECT_FALSE(l_exis(e));
    EXPECT_EQ(coins(e), coins(p0));
    e_exis(p0);
    // A record whose copied element is none: 158, the copy as it was.
    e_exis(e);
    e_pnt_his(0, MAXELT_gen, e);
    EXPECT_EQ(exec_copiebloc(0, e), 158);
    EXPECT_FALSE(l_exis(e));
    EXPECT_EQ(coins(e), coins(p0));
    const int garde = MAXELT_gen;
    const int dernier = dernier_elt();
    MAXELT_gen = dernier + 1;
    int f = -1;
    EXPECT_EQ(ecrit_copiebloc(40, p0, p0, 0, 0, 0, vt, &f), 6);
    EXPECT_EQ(f, MAXELT_gen);
    MAXELT_gen = garde;
    EXPECT_EQ(dernier_elt(), dernier);
}

// Two blocks without layers: 0 and both as they were.
TEST_F(BlockCopy, CompositeLayersOfAnLPairChangeNothing)
{
    const int p0 = bloc(0, 0, 3000, 0);
    const int p1 = bloc(3000, 0, 3000, 2000);
    const Coins a = coins(p0), b = coins(p1);
    EXPECT_EQ(calcule_L_composite(0, p0, p1, 0, 0, 0), 0);
    EXPECT_EQ(coins(p0), a);
    EXPECT_EQ(coins(p1), b);
}

}  // namespace
