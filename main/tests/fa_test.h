// Shared pieces of the patch evaluation tests: the tracked allocator, the patch kinds evaluated
// by the test's own Bernstein and Cox-de Boor sums, and the analytic and Coons patches.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "su_test.h"

namespace fatest {

using V3 = std::array<double, 3>;

// Point and derivatives P, Pu, Pv, Puu, Pvv, Puv.
struct Jet {
    V3 d[6];
};

// The d-th derivative of the Bernstein polynomial B(i, p) at t.
inline double bernstein(int i, int p, double t, int d)
{
    if (i < 0 || i > p)
        return 0;
    if (d > 0)
        return p * (bernstein(i - 1, p - 1, t, d - 1) - bernstein(i, p - 1, t, d - 1));
    double b = 1;
    for (int k = 1; k <= i; k++)
        b = b * (p - i + k) / k;
    return b * std::pow(t, i) * std::pow(1 - t, p - i);
}

// The d-th derivative of the B-spline basis N(i, p) on knots k at t; the last non-empty span is
// closed on the right so that the end of the domain belongs to it.
inline double cox_de_boor(const std::vector<double>& k, int i, int p, double t, int d)
{
    if (p == 0) {
        if (d > 0)
            return 0;
        if (k[i] <= t && t < k[i + 1])
            return 1;
        if (t >= k.back() && k[i] < k[i + 1] && k[i + 1] >= k.back())
            return 1;
        return 0;
    }
    const double a = k[i + p] - k[i], b = k[i + p + 1] - k[i + 1];
    if (d > 0)
        return p * ((a > 0 ? cox_de_boor(k, i, p - 1, t, d - 1) / a : 0) -
                    (b > 0 ? cox_de_boor(k, i + 1, p - 1, t, d - 1) / b : 0));
    return (a > 0 ? (t - k[i]) / a * cox_de_boor(k, i, p - 1, t, 0) : 0) +
           (b > 0 ? (k[i + p + 1] - t) / b * cox_de_boor(k, i + 1, p - 1, t, 0) : 0);
}

// The patch's jet by its own basis sums on homogeneous poles, then the quotient rule.
inline Jet own_jet(const sutest::Patch& p, double u, double v)
{
    const int w = p.width();
    std::array<double, 4> H[3][3] = {};
    for (int a = 0; a <= 2; a++)
        for (int b = 0; a + b <= 2; b++) {
            std::array<double, 4> s = {0, 0, 0, 0};
            for (int j = 0; j < p.nbpv; j++)
                for (int i = 0; i < p.nbpu; i++) {
                    const double bu = p.cas <= 2 ? bernstein(i, p.nbpu - 1, u, a) : cox_de_boor(p.ku, i, p.degu, u, a);
                    const double bv = p.cas <= 2 ? bernstein(j, p.nbpv - 1, v, b) : cox_de_boor(p.kv, j, p.degv, v, b);
                    const double* q = &p.poles[((size_t)j * p.nbpu + i) * w];
                    for (int c = 0; c < 4; c++)
                        s[c] += bu * bv * (c < 3 ? q[c] : w == 4 ? q[3] : 1.0);
                }
            H[a][b] = s;
        }
    Jet r;
    const double W = H[0][0][3];
    for (int c = 0; c < 3; c++) {
        const double P = H[0][0][c] / W;
        const double Pu = (H[1][0][c] - P * H[1][0][3]) / W, Pv = (H[0][1][c] - P * H[0][1][3]) / W;
        r.d[0][c] = P;
        r.d[1][c] = Pu;
        r.d[2][c] = Pv;
        r.d[3][c] = (H[2][0][c] - 2 * Pu * H[1][0][3] - P * H[2][0][3]) / W;
        r.d[4][c] = (H[0][2][c] - 2 * Pv * H[0][1][3] - P * H[0][2][3]) / W;
        r.d[5][c] = (H[1][1][c] - Pu * H[0][1][3] - Pv * H[1][0][3] - P * H[1][1][3]) / W;
    }
    return r;
}

// A Coons patch of four cubic Bezier boundaries around (0, 0)-(10, 10), each starting where the
// one before ends, and the analytic patches from the definition points (0,0,0), (0,1,0), (1,0,0)
// (unit sphere, cylinder, cone with its apex at u = 1) or the torus (0,0,0), (0,0.5,0), (2,0,0).
struct Special {
    std::vector<double> poles;
    CARREAU c;
};
inline Special coons_patch(double bulge)
{
    const double corner[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    Special s;
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 4; i++) {
            const double t = i / 3.0;
            const double x = corner[k][0] + t * (corner[k + 1][0] - corner[k][0]);
            const double y = corner[k][1] + t * (corner[k + 1][1] - corner[k][1]);
            const double z = (i == 1 || i == 2) ? bulge * (k + 1) * (i == 1 ? 1 : -0.5) : 0;
            s.poles.insert(s.poles.end(), {x, y, z});
        }
    init_carreau(&s.c);
    s.c.cas = 5;
    for (int k = 0; k < 4; k++)
        s.c.casi[k] = 1, s.c.nbpi[k] = 4;
    s.c.nbpu = 16;
    s.c.nbpv = 1;
    s.c.adrpts = s.poles.data();
    return s;
}

inline Special analytic_patch(int cas)
{
    Special s;
    s.poles = cas == 14 ? std::vector<double>{0, 0, 0, 0, 0.5, 0, 2, 0, 0} : std::vector<double>{0, 0, 0, 0, 1, 0, 1, 0, 0};
    init_carreau(&s.c);
    s.c.cas = cas;
    s.c.adrpts = s.poles.data();
    return s;
}

// A star around (0.5, 0.5) and up to two small turned squares inside it as holes (points of
// open contours: the last one joins the first).
inline std::vector<std::vector<std::array<double, 2>>> zone_aleatoire(std::mt19937& g, int trous)
{
    auto r = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(g); };
    std::vector<std::vector<std::array<double, 2>>> z(1);
    const int n = 5 + (int)r(0, 8);
    for (int i = 0; i < n; i++) {
        const double a = 2 * M_PI * (i + r(0.2, 0.8)) / n, rr = r(0.3, 0.48);
        z[0].push_back({0.5 + rr * std::cos(a), 0.5 + rr * std::sin(a)});
    }
    for (int k = 0; k < trous; k++) {
        const double cx = 0.5 + (k ? 0.12 : -0.12), cy = 0.5 + r(-0.05, 0.05), t = r(0, 1.5), s = r(0.03, 0.07);
        std::vector<std::array<double, 2>> q;
        for (int i = 0; i < 4; i++)
            q.push_back({cx + s * std::cos(t + i * M_PI / 2), cy + s * std::sin(t + i * M_PI / 2)});
        z.push_back(q);
    }
    return z;
}

// The inside intervals, by the even-odd rule, of the line at height c across the closed
// contours z (along x when !vertical, else along y).
inline std::vector<std::array<double, 2>> intervalles(const std::vector<std::vector<std::array<double, 2>>>& z,
                                                      double c, bool vertical)
{
    std::vector<double> x;
    const int a = vertical ? 1 : 0, b = vertical ? 0 : 1;
    for (const auto& p : z)
        for (size_t i = 0; i < p.size(); i++) {
            const auto &P = p[i], &Q = p[(i + 1) % p.size()];
            if ((P[b] <= c) != (Q[b] <= c))
                x.push_back(P[a] + (c - P[b]) / (Q[b] - P[b]) * (Q[a] - P[a]));
        }
    std::sort(x.begin(), x.end());
    std::vector<std::array<double, 2>> r;
    for (size_t i = 0; i + 1 < x.size(); i += 2)
        r.push_back({x[i], x[i + 1]});
    return r;
}

// |a - b| within rel times the larger of 1 and |b|.
inline ::testing::AssertionResult near(const double* a, const V3& b, double rel)
{
    return sutest::near3(a, b.data(), rel);
}

// A bicubic Bezier patch with poles (i/3, j/3, z), z random within amp (the two inner poles of
// the edge v = 0 at bord when given): its point at (u, v) is (u, v, z(u, v)).
inline sutest::Patch graphe(std::mt19937& g, double amp = 1, double bord = NAN)
{
    sutest::Patch p;
    p.cas = 1;
    p.nbpu = p.nbpv = 4;
    std::uniform_real_distribution<double> z(-amp, amp);
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) {
            const double h = z(g);
            p.poles.insert(p.poles.end(), {i / 3.0, j / 3.0, j == 0 && (i == 1 || i == 2) && !std::isnan(bord) ? bord : h});
        }
    return p;
}

// The patch's own limitation arrays from closed contours (open lists: the last point joins the
// first).
struct Limites {
    std::vector<int32_t> nbp;
    std::vector<std::vector<double>> uv;
    std::vector<double*> lim;
    explicit Limites(const std::vector<std::vector<std::array<double, 2>>>& z)
    {
        for (const auto& c : z) {
            std::vector<double> v;
            for (const auto& p : c)
                v.insert(v.end(), {p[0], p[1]});
            v.insert(v.end(), {c[0][0], c[0][1]});
            nbp.push_back((int32_t)c.size() + 1);
            uv.push_back(v);
        }
        for (auto& v : uv)
            lim.push_back(v.data());
    }
    void pose(CARREAU& c)
    {
        c.nbcl = (int)nbp.size();
        c.adrnbp = nbp.data();
        c.adrlim = lim.data();
    }
};

}  // namespace fatest
