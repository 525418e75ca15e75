// Surfaces of the intersection result tests and benchmarks: bicubic sheets, and surface
// elements of a real database holding them.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>
#include <random>

#include "ba_dra_test.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "su_cal_f.h"
#include "su_mtl_f.h"
#include "su_test.h"

namespace sutest {

using V3 = std::array<double, 3>;

inline double dot3(V3 a, V3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The distance of p from the segment a b.
inline double dist_segment(V3 p, V3 a, V3 b)
{
    const V3 ab{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, ap{p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    const double l = dot3(ab, ab);
    const double t = l > 0 ? std::clamp(dot3(ap, ab) / l, 0.0, 1.0) : 0.0;
    const V3 q{a[0] + t * ab[0] - p[0], a[1] + t * ab[1] - p[1], a[2] + t * ab[2] - p[2]};
    return std::sqrt(dot3(q, q));
}

// The largest distance from a point of one set of polylines to the nearest polyline of the other.
inline double directed(const std::vector<std::vector<V3>>& a, const std::vector<std::vector<V3>>& b)
{
    double worst = 0;
    for (const auto& l : a)
        for (const V3& p : l) {
            double best = 1e300;
            for (const auto& m : b) {
                if (m.size() == 1) best = std::min(best, dist_segment(p, m[0], m[0]));
                for (size_t k = 0; k + 1 < m.size(); k++) best = std::min(best, dist_segment(p, m[k], m[k + 1]));
            }
            worst = std::max(worst, best);
        }
    return worst;
}

// A flat bilinear B-spline patch o + s du + t dv.
inline Patch plane(V3 o, V3 du, V3 dv)
{
    Patch p;
    p.cas = 3, p.nbpu = p.nbpv = 2, p.degu = p.degv = 1;
    p.ku = p.kv = {0, 0, 1, 1};
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++)
            for (int k = 0; k < 3; k++) p.poles.push_back(o[k] + i * du[k] + j * dv[k]);
    return p;
}

// A piece for the marching tests: the engine's constants set, its debug traces off.
class MarchPiece : public batest::Piece {
protected:
    void SetUp() override
    {
        batest::Piece::SetUp();
        int_su_su_init();
        traces_ = mtl_traces;
        mtl_traces = 0;
    }
    void TearDown() override
    {
        mtl_traces = traces_;
        batest::Piece::TearDown();
    }
    int traces_ = 1;
};

// The result elements of command element e, following its chain.
inline std::vector<int> chain(int e)
{
    std::vector<int> r;
    for (int k = e; k > 0 && k < MAXELT_gen && r.size() < 40;) {
        r.push_back(k);
        int n = MAXELT_gen;
        if (!tes_his(k) || !l_pnt_his(0, &n, k) || std::abs(n) <= k) break;
        k = std::abs(n);
    }
    return r;
}

// The points of every patch of every element of the chain of e on an n x n grid.
inline std::vector<V3> samples(int e, int n = 12)
{
    std::vector<V3> r;
    for (int k : chain(e)) {
        SURF s;
        init_surface(&s);
        if (l_struct_surface(&s, k) != 1) continue;
        for (int i = 0; i < s.nbcv; i++)
            for (int j = 0; j < s.nbcu; j++) {
                CARREAU c;
                init_carreau(&c);
                if (l_carreau_surface(&c, i, j, k) != 1) continue;
                c.cas = s.cas, c.rat = s.rat;
                for (int a = 0; a <= n; a++)
                    for (int b = 0; b <= n; b++) {
                        double p[3];
                        if (point_carreau(c, double(a) / n, double(b) / n, p) == 1) r.push_back({p[0], p[1], p[2]});
                    }
            }
    }
    return r;
}

// A bicubic B-spline sheet of 6 x 6 poles (3 x 3 spans) over the unit square: a dome, or a
// tilted sheet, with small random heights.
inline Patch sheet(bool dome, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> d(-0.02, 0.02);
    Patch p;
    p.cas = 3, p.nbpu = p.nbpv = 6, p.degu = p.degv = 3;
    p.ku = p.kv = {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1};
    for (int j = 0; j < 6; j++)
        for (int i = 0; i < 6; i++) {
            const double x = i / 5.0, y = j / 5.0;
            const double z = dome ? std::sin(M_PI * x) * std::sin(M_PI * y) + d(rng) : -0.1 + 0.6 * x + d(rng);
            p.poles.insert(p.poles.end(), {x, y, z});
        }
    return p;
}

// A surface element of nbcu x nbcv copies of a B-spline patch, in plane 0.
inline int surface_element(const Patch& p, int nbcu = 1, int nbcv = 1)
{
    const int n = batest::Base::element(109 + p.cas, {0, 0, 0});
    EXPECT_TRUE(cre_sur(n));
    SURF s;
    init_surface(&s);
    s.nbcu = nbcu, s.nbcv = nbcv, s.rat = 0, s.cas = p.cas;
    s.nb = 1, s.nbu = s.nbv = 4;
    EXPECT_EQ(e_struct_surface(&s, n), 1);
    for (int j = 0; j < nbcv; j++)
        for (int i = 0; i < nbcu; i++) {
            CARREAU c = p.c();
            EXPECT_EQ(alloue_adpts_car(p.nbpu, p.nbpv, 0, &c.adrpts), 1);
            std::memcpy(c.adrpts, p.poles.data(), p.poles.size() * sizeof(double));
            EXPECT_EQ(alloue_adnod_car(c.nbnu, &c.adrnou), 1);
            EXPECT_EQ(alloue_adnod_car(c.nbnv, &c.adrnov), 1);
            std::memcpy(c.adrnou, p.ku.data(), p.ku.size() * sizeof(double));
            std::memcpy(c.adrnov, p.kv.data(), p.kv.size() * sizeof(double));
            EXPECT_EQ(e_carreau_surface(&c, j, i, n), 1);
        }
    return n;
}

}  // namespace sutest
