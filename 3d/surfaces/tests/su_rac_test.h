// Surfaces of the intersection result tests and benchmarks: bicubic sheets, and surface
// elements of a real database holding them.
#pragma once

#include <cstring>
#include <random>

#include "ba_dra_test.h"
#include "bd_cou.h"
#include "su_test.h"

namespace sutest {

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
