// A piece holding every curve kind and every patch kind, and the mutation of its file's bytes,
// for the tests that feed damaged pieces to the readers and to the commands that use them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bd_cou.h"
#include "bd_eta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pro.h"
#include "bd_tra.h"
#include "zvsu.h"

namespace bdtest {

// Where the database's tables end and what its allocator has left: a refused read leaves them
// as they were.
struct Snapshot {
    int32_t elt_h, elt_l, pro_h, pro_l, tra_h, tra_l, eta;
    uint32_t reste;
    int32_t trous;
    bool operator==(const Snapshot&) const = default;
};

inline Snapshot snapshot()
{
    ETAT_ALLOC a{};
    lit_etat_allocC(&a);
    return {pos_glo_elt_gen, pos_fin_elt_gen, pos_glo_pro_gen, pos_fin_pro_gen, pos_glo_tra_gen,
            pos_fin_tra_gen, pos_glo_eta_gen[indpiece_bdd], a.reste, a.nb_trous};
}

inline double* doubles(const std::vector<double>& v)
{
    double* p = (double*)mallocC((unsigned)(v.size() * sizeof(double)));
    std::memcpy(p, v.data(), v.size() * sizeof(double));
    return p;
}

inline void curve(int kind, int nbp, int deg, const std::vector<double>& poles, const std::vector<double>& knots)
{
    const int n = aj_bdd_elt();
    e_type(99 + kind, n);
    ASSERT_EQ(cre_cou(n), 1);
    COURBE c;
    init_courbe(&c);
    c.nb = 23;
    c.cas = kind;
    c.rat = kind == 2 || kind == 4;
    c.nbp = nbp;
    c.deg = deg;
    c.nbn = (int)knots.size();
    c.adrpts = doubles(poles);
    c.adrnod = knots.empty() ? nullptr : doubles(knots);
    ASSERT_EQ(e_struct_courbe(&c, n), 1);
}

// A net of nu x nv poles (weighted for the rational kinds), lifted in z.
inline std::vector<double> net(int nu, int nv, bool rational)
{
    std::vector<double> p;
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++) {
            const double w = rational ? 1.0 + 0.25 * ((i + j) % 2) : 1.0;
            p.insert(p.end(), {i * w, j * w, 0.3 * ((i * j) % 3) * w});
            if (rational) p.push_back(w);
        }
    return p;
}

inline std::vector<double> clamped(int nbp, int deg)
{
    std::vector<double> k;
    const int n = nbp + deg + 1;
    for (int i = 0; i < n; i++) k.push_back(i <= deg ? 0.0 : i >= n - deg - 1 ? double(n - 2 * deg - 1) : double(i - deg));
    return k;
}

// A surface of nbcu x nbcv patches of one kind, built by `make`.
template <typename Make>
void surface(int type, int kind, int rat, int nbcu, int nbcv, Make make)
{
    const int n = aj_bdd_elt();
    e_type(type, n);
    ASSERT_EQ(cre_sur(n), 1);
    SURF s;
    init_surface(&s);
    s.nbcu = nbcu, s.nbcv = nbcv, s.rat = rat, s.cas = kind, s.nb = 9, s.nbu = 3, s.nbv = 2;
    ASSERT_EQ(e_struct_surface(&s, n), 1);
    for (int i = 0; i < nbcv; i++)
        for (int j = 0; j < nbcu; j++) {
            CARREAU c;
            init_carreau(&c);
            make(c);
            ASSERT_EQ(e_carreau_surface(&c, i, j, n), 1);
        }
}

inline void pole_net(CARREAU& c, int nu, int nv, int deg, bool rational, bool knots)
{
    c.nbpu = nu, c.nbpv = nv;
    c.adrpts = doubles(net(nu, nv, rational));
    for (int k = 0; k < 3; k++) c.mincar[k] = 0, c.maxcar[k] = 4;
    if (!knots) return;
    c.degu = c.degv = deg;
    const std::vector<double> ku = clamped(nu, deg), kv = clamped(nv, deg);
    c.nbnu = (int)ku.size(), c.nbnv = (int)kv.size();
    c.adrnou = doubles(ku);
    c.adrnov = doubles(kv);
}

// Every curve kind and every patch kind, a grid of two patches and a trimmed patch among them.
inline void fill_piece()
{
    curve(1, 4, 3, {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 0}, {});
    curve(2, 3, 2, {0, 0, 0, 1, 0.7071, 0, 0.7071, 0.7071, 1, 1, 0, 1}, {});
    curve(3, 5, 3, {0, 0, 0, 1, 1, 0, 2, 0, 1, 3, 1, 0, 4, 0, 0}, clamped(5, 3));
    curve(4, 9, 2,
          {1, 0, 0, 1, 0.7071, 0.7071, 0, 0.7071, 0, 1, 0, 1, -0.7071, 0.7071, 0, 0.7071, -1, 0, 0, 1,
           -0.7071, -0.7071, 0, 0.7071, 0, -1, 0, 1, 0.7071, -0.7071, 0, 0.7071, 1, 0, 0, 1},
          {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1});
    surface(110, 1, 0, 2, 1, [](CARREAU& c) { pole_net(c, 3, 3, 0, false, false); });
    surface(111, 2, 1, 1, 1, [](CARREAU& c) { pole_net(c, 3, 2, 0, true, false); });
    surface(112, 3, 0, 1, 1, [](CARREAU& c) {
        pole_net(c, 4, 5, 3, false, true);
        c.nbcl = 1;
        c.adrnbp = (int32_t*)mallocC(sizeof(int32_t));
        c.adrlim = (double**)mallocC(sizeof(double*));
        c.adrnbp[0] = 4;
        c.adrlim[0] = doubles({0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.1});
    });
    surface(113, 4, 1, 1, 1, [](CARREAU& c) { pole_net(c, 4, 4, 2, true, true); });
    // Coons: four straight borders of two poles each, one after the other.
    surface(114, 5, 0, 1, 1, [](CARREAU& c) {
        for (int k = 0; k < 4; k++) c.casi[k] = 1, c.nbpi[k] = 2, c.degi[k] = 1;
        c.adrpts = doubles({0, 0, 0, 2, 0, 0, 2, 0, 0, 2, 2, 1, 2, 2, 1, 0, 2, 0, 0, 2, 0, 0, 0, 0});
    });
    for (int kind = 11; kind <= 14; kind++)
        surface(109 + kind, kind, 0, 1, 1, [](CARREAU& c) {
            c.nbpu = 3, c.nbpv = 1;
            c.adrpts = doubles({0, 0, 0, 0, 0, 3, 5, 0, 0});
        });
}

// One mutation: bytes flipped or set, or an int or double put at any offset.
inline void mutate(std::string& b, std::mt19937& rng)
{
    static const int32_t ints[] = {0, -1, 1, 2, 3, 4, 5, 6, 11, 15, 64, 100, 8388611, INT32_MAX, INT32_MIN};
    static const double reals[] = {std::numeric_limits<double>::quiet_NaN(), INFINITY, -INFINITY, 1e308, -1e300, 0.0};
    const size_t at = rng() % b.size();
    switch (rng() % 5) {
    case 0: b[at] = (char)(rng() & 0xFF); break;
    case 1: b[at] ^= (char)(1 << (rng() % 8)); break;
    case 2: {
        const int32_t v = ints[rng() % (sizeof ints / sizeof ints[0])];
        std::memcpy(&b[std::min(at, b.size() - 4)], &v, 4);
        break;
    }
    case 3: {
        const double v = reals[rng() % (sizeof reals / sizeof reals[0])];
        std::memcpy(&b[std::min(at, b.size() - 8)], &v, 8);
        break;
    }
    default: b[at] = (char)(int8_t)ints[rng() % 12]; break;
    }
}

}  // namespace bdtest
