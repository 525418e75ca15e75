// Binomials, the Bernstein-to-power matrix, grid transposition and the solvers, on exact cases
// and random systems checked by their residual.
#include "co_test.h"

#include <cstring>

#include "zvco.h"

using namespace cotest;

namespace {

class Systems : public CurveTest {};

TEST_F(Systems, Binomials)
{
    struct Case {
        int k, n;
        double c;
    } cases[] = {{0, 5, 1}, {2, 4, 6}, {3, 3, 1}, {15, 30, 155117520}, {20, 60, 4191844505805495.0}, {7, 3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(combi(c.k, c.n), c.c) << c.k << " " << c.n;
}

TEST_F(Systems, BernsteinToPowerMatrix)
{
    double m[21 * 21] = {};
    calcul_matrice_coeff(m, 3);
    const double want[3][3] = {{1, -2, 1}, {0, 2, -2}, {0, 0, 1}};
    for (int i = 0; i < 3; i++)
        for (int j = i; j < 3; j++)
            EXPECT_EQ(m[i * 21 + j], want[i][j]);
    // Row i holds the power coefficients of the Bernstein polynomial i of degree 20.
    calcul_matrice_coeff(m, 21);
    const double t = 0.3;
    for (int i = 0; i < 21; i++) {
        double v = 0, tp = 1;
        for (int j = 0; j < 21; j++, tp *= t)
            v += (j >= i ? m[i * 21 + j] : 0) * tp;
        EXPECT_NEAR(v, combi(i, 20) * std::pow(t, i) * std::pow(1 - t, 20 - i), 1e-9);
    }
}

TEST_F(Systems, GridTransposition)
{
    double v[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(croisement_tab_pole(2, 3, 1, v), 0);
    const double want[6] = {1, 3, 5, 2, 4, 6};
    EXPECT_EQ(std::memcmp(v, want, sizeof v), 0);
    double w[12] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    croisement_tab_pole(3, 2, 2, w);
    const double want2[12] = {1, 1, 4, 4, 2, 2, 5, 5, 3, 3, 6, 6};
    EXPECT_EQ(std::memcmp(w, want2, sizeof w), 0);
}

TEST_F(Systems, GaussPivotsOnTheLargestEntry)
{
    double a[4] = {0, 1, 1, 0};
    double r[2] = {2, 3}, x[2];
    EXPECT_EQ(gauss(2, a, x, r), 0);
    EXPECT_EQ(x[0], 3);
    EXPECT_EQ(x[1], 2);
    EXPECT_EQ(r[0], 3);
    EXPECT_EQ(r[1], 2);
    // A small first pivot that the plain exchange rule would keep.
    double b[4] = {1e-7, 1, 1, 1};
    double rb[2] = {1, 2}, xb[2];
    EXPECT_EQ(gauss(2, b, xb, rb), 0);
    EXPECT_NEAR(xb[0], 1 / (1 - 1e-7), 1e-14);
    EXPECT_NEAR(xb[1], 1 - xb[0] * 1e-7, 1e-14);
    // Random systems: small residuals, the matrix untouched.
    for (int n : {1, 3, 8, 25}) {
        std::vector<double> m(n * n), rhs(n), sol(n);
        for (double& e : m)
            e = u(-1, 1);
        for (double& e : rhs)
            e = u(-5, 5);
        const std::vector<double> m0 = m, r0 = rhs;
        ASSERT_EQ(gauss(n, m.data(), sol.data(), rhs.data()), 0);
        EXPECT_EQ(m, m0);
        for (int i = 0; i < n; i++) {
            double s = 0;
            for (int j = 0; j < n; j++)
                s += m0[i * n + j] * sol[j];
            // rhs may have been permuted: compare with the original equation i.
            EXPECT_NEAR(s, r0[i], 1e-9);
        }
    }
}

TEST_F(Systems, GaussRefusesASingularMatrix)
{
    double a[9] = {1, 2, 3, 2, 4, 6, 0, 1, 1};
    double r[3] = {1, 2, 3}, x[3] = {7, 7, 7};
    const std::vector<double> a0(a, a + 9);
    EXPECT_EQ(gauss(3, a, x, r), 1);
    EXPECT_EQ(std::vector<double>(a, a + 9), a0);
    for (double e : x)
        EXPECT_EQ(e, 7);
}

TEST_F(Systems, GaussSeidel)
{
    double a[9] = {10, 1, 2, 1, 12, 3, 2, 3, 15};
    double r[3] = {13, 16, 20}, x[3] = {0, 0, 0};
    EXPECT_EQ(gauss_seidel(3, a, x, r, 100, 1e-12), 0);
    for (double e : x)
        EXPECT_NEAR(e, 1, 1e-10);
    // A diverging system stops after the first sweep that does not improve.
    double d[4] = {1, 3, 3, 1};
    double rd[2] = {1, 1}, xd[2] = {0, 0};
    EXPECT_EQ(gauss_seidel(2, d, xd, rd, 1000, 1e-12), 0);
    EXPECT_TRUE(std::isfinite(xd[0]));
    EXPECT_LT(std::fabs(xd[0]), 1e3);
}

TEST_F(Systems, ShootingSolversEndAndRestoreTheMatrix)
{
    // A system on which the shooting has nothing to hold on to (a row of zeros divides by 0):
    // bounded loops answer 1, and the matrix comes back as it was.
    for (auto solve : {resolution_mat, resolution_mat_20pts}) {
        std::vector<double> a(36, 0.0), x(6, 0.0), r = {1, 2, 3, 4, 5, 6};
        for (int i = 0; i < 6; i++)
            a[i * 6 + i] = 1;
        r[5] = std::nan("");
        const std::vector<double> a0 = a;
        const int res = solve(6, a.data(), x.data(), r.data());
        EXPECT_EQ(res, 1);
        for (size_t i = 0; i < a.size(); i++)
            EXPECT_TRUE(a[i] == a0[i] || (std::isnan(a[i]) && std::isnan(a0[i])));
    }
    // n not a multiple of 3 is refused.
    std::vector<double> a(16, 1.0), x(4), r(4, 1.0);
    EXPECT_EQ(resolution_mat(4, a.data(), x.data(), r.data()), 1);
}

}  // namespace
