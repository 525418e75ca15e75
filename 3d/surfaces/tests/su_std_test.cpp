// Tabulated cylinders, surfaces of revolution and translated pipes from curve elements of a real
// database, sampled against closed forms on random cases.
#include "su_fit.h"
#include "su_cmd_test.h"

#include <array>

#include "ba_cal.h"

namespace {

using sucmd::P3;
using sucmd::dist;

class Standards : public sufit::Base {
protected:
    std::mt19937 rng_{4242};
    double r(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    using Surface = sucmd::Surface;
};

// A random segment turned about the z axis through a random point: every sample lies at the
// radius its height gives (a cylinder for a segment parallel to the axis, else a cone), within
// the swept angle; a quarter turn is one arc, a whole turn four.
TEST_F(Standards, RevolvedSegmentIsTheExactCylinderOrCone)
{
    const double pi = std::acos(-1.0);
    struct Cas {
        double balayage;
        int arcs;
    };
    for (const Cas& k : {Cas{pi / 2, 1}, Cas{pi / 2 + 1e-6, 2}, Cas{pi, 2}, Cas{1.4 * pi, 3}, Cas{2 * pi, 4}}) {
        for (int n = 0; n < 6; n++) {
            const double cx = r(-20, 20), cy = r(-20, 20);
            const bool cylindre = n % 2 == 0;
            const double r0 = r(2, 10), r1 = cylindre ? r0 : r(2, 10), z0 = r(-10, 0), z1 = r(1, 10);
            const double a0 = r(0, 2 * pi);
            const double a[3] = {cx + r0 * std::cos(a0), cy + r0 * std::sin(a0), z0},
                         b[3] = {cx + r1 * std::cos(a0), cy + r1 * std::sin(a0), z1};
            int profil = chaine({seg(a, b)});
            const int axe = seg(std::array<double, 3>{cx, cy, 0}.data(), std::array<double, 3>{cx, cy, 5}.data());
            double dir[3] = {0, 0, 0};
            double angles[3] = {0, k.balayage, 0};
            Surface s;
            ASSERT_EQ(exec_surf_revol(1, 0, 0.01, 0, &profil, axe, 1, MAXELT_gen, 0, dir, angles, &s.nu, &s.nv, &s.lis,
                                      s.mini, s.maxi, &s.type),
                      0);
            ASSERT_EQ(s.nu * s.nv, 1);
            EXPECT_EQ(s.type, k.arcs == 1 ? 111 : 113) << k.arcs;
            if (k.arcs > 1) {
                // The merged patch keeps one knot span an arc across the turn.
                const CARREAU& c = s.lis[0][0];
                std::vector<double> kv(c.adrnov, c.adrnov + c.nbnv);
                std::sort(kv.begin(), kv.end());
                kv.erase(std::unique(kv.begin(), kv.end()), kv.end());
                EXPECT_EQ(int(kv.size()) - 1, k.arcs);
            }
            for (int m = 0; m < 60; m++) {
                const P3 p = s.at(r(0, 1), r(0, 1));
                const double t = (p[2] - z0) / (z1 - z0);
                EXPECT_NEAR(std::hypot(p[0] - cx, p[1] - cy), r0 + t * (r1 - r0), 1e-9);
                double ang = std::atan2(p[1] - cy, p[0] - cx) - a0;
                while (ang < -1e-9) ang += 2 * pi;
                EXPECT_LE(ang, k.balayage + 1e-9);
            }
        }
    }
}

// A profile pole on the axis stays there in every arc; a null axis gives 205 and no list.
TEST_F(Standards, PoleOnTheAxisAndNullAxis)
{
    const double a[3] = {0, 0, 0}, b[3] = {5, 0, 8};
    int profil = chaine({seg(a, b)});
    double dir[3] = {0, 0, 1}, angles[3] = {0, 2 * std::acos(-1.0), 0};
    Surface s;
    ASSERT_EQ(exec_surf_revol(1, 0, 0.01, 0, &profil, MAXELT_gen, 0, MAXELT_gen, 0, dir, angles, &s.nu, &s.nv, &s.lis,
                              s.mini, s.maxi, &s.type),
              0);
    for (double v : {0.0, 0.3, 0.77, 1.0}) {
        bool apex = false;
        for (double u : {0.0, 1.0}) {
            const P3 p = s.at(u, v);
            apex |= std::hypot(p[0], p[1], p[2]) < 1e-9;
        }
        EXPECT_TRUE(apex) << v;
    }
    double nul[3] = {0, 0, 0};
    Surface f;
    EXPECT_EQ(exec_surf_revol(1, 0, 0.01, 0, &profil, MAXELT_gen, 0, MAXELT_gen, 0, nul, angles, &f.nu, &f.nv, &f.lis,
                              f.mini, f.maxi, &f.type),
              205);
    EXPECT_EQ(f.lis, nullptr);
}

// An arc translated between two offsets: one null (from the profile to its translate), two
// parallel, two opposite (centred); offsets not parallel 306, both null 205, a reference that
// is not a segment 205.
TEST_F(Standards, TabulatedCylinderBetweenItsOffsets)
{
    int profil = chaine({arc(0, 0, 0, 10, 0, 2.0)});
    struct Cas {
        P3 a, b;
        int code;
    };
    const Cas cas[] = {
        {{0, 0, 0}, {0, 0, 12}, 0},  {{0, 0, 3}, {0, 0, 12}, 0}, {{0, 0, -5}, {0, 0, 5}, 0},
        {{0, 0, 3}, {1, 0, 12}, 306}, {{0, 0, 0}, {0, 0, 0}, 205},
    };
    for (const Cas& k : cas) {
        P3 a = k.a, b = k.b;
        Surface s;
        ASSERT_EQ(exec_surf_tabcy(1, 0, 0.01, 0, &profil, MAXELT_gen, 0, MAXELT_gen, 0, a.data(), MAXELT_gen, 0,
                                  MAXELT_gen, 0, b.data(), &s.nu, &s.nv, &s.lis, s.mini, s.maxi, &s.type),
                  k.code);
        if (k.code) {
            EXPECT_EQ(s.lis, nullptr);
            continue;
        }
        for (int m = 0; m < 100; m++) {
            const P3 p = s.at(r(0, 1), r(0, 1));
            EXPECT_NEAR(std::hypot(p[0], p[1]), 10, 1e-9);
            EXPECT_GE(p[2], std::min(k.a[2], k.b[2]) - 1e-9);
            EXPECT_LE(p[2], std::max(k.a[2], k.b[2]) + 1e-9);
        }
        EXPECT_NEAR(s.mini[2], std::min(k.a[2], k.b[2]), 1e-12);
        EXPECT_NEAR(s.maxi[2], std::max(k.a[2], k.b[2]), 1e-12);
    }
    // The offset taken from a segment element's direction; an arc is refused.
    const double o[3] = {0, 0, 0}, h[3] = {0, 0, 7};
    const int segment = seg(o, h), autre = arc(0, 0, 0, 3, 0, 1);
    P3 a{0, 0, 0}, b{0, 0, 0};
    Surface s;
    ASSERT_EQ(exec_surf_tabcy(1, 0, 0.01, 0, &profil, MAXELT_gen, 0, MAXELT_gen, 0, a.data(), segment, 0, MAXELT_gen, 0,
                              b.data(), &s.nu, &s.nv, &s.lis, s.mini, s.maxi, &s.type),
              0);
    EXPECT_NEAR(s.maxi[2], 7, 1e-12);
    Surface f;
    EXPECT_EQ(exec_surf_tabcy(1, 0, 0.01, 0, &profil, MAXELT_gen, 0, MAXELT_gen, 0, a.data(), autre, 0, MAXELT_gen, 0,
                              b.data(), &f.nu, &f.nv, &f.lis, f.mini, f.maxi, &f.type),
              205);
}

// A segment profile carried along a line and an arc (rational): each sample is a path point plus the
// profile's offset from the path's start.
TEST_F(Standards, TranslatedPipeKeepsTheProfileOffset)
{
    for (int n = 0; n < 5; n++) {
        const double d[3] = {r(-5, 5), r(-5, 5), r(-5, 5)};
        const double a[3] = {d[0], d[1], d[2]}, b[3] = {d[0] + r(1, 9), d[1] + r(-3, 3), d[2] + r(1, 9)};
        const double g0[3] = {0, -10, 0}, g1[3] = {0, 0, 0};
        int e[2] = {chaine({seg(a, b)}), chaine({seg(g0, g1), -arc(5, 0, 0, 5, 0.0, std::acos(-1.0))})};
        Surface s;
        ASSERT_EQ(exec_surf_tuytr(1, 0, 0.01, 0, e, &s.nu, &s.nv, &s.lis, s.mini, s.maxi, &s.type), 0);
        ASSERT_EQ(s.nu * s.nv, 1);
        for (int m = 0; m < 100; m++) {
            const P3 p = s.at(r(0, 1), r(0, 1));
            // Off the path by some point of the profile's offset segment from g0.
            double best = 1e30;
            for (int i = 0; i <= 400; i++) {
                const double t = i / 400.0;
                P3 o;
                for (int c = 0; c < 3; c++) o[c] = p[c] - (a[c] + t * (b[c] - a[c]) - g0[c]);
                const double dline = std::hypot(o[0], o[2], o[1] <= 0 && o[1] >= -10 ? 0 : 1e30);
                const double darc = o[1] >= -1e-9 ? std::hypot(std::hypot(o[0] - 5, o[1]) - 5, o[2]) : 1e30;
                best = std::min(best, std::min(dline, darc));
            }
            EXPECT_LT(best, 0.05);
        }
    }
}

}  // namespace
