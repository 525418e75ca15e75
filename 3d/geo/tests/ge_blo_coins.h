// The eight corners of a block or opening as its material record holds them, an axis-aligned
// box in the same corner numbering, and both as sets of rounded points to compare whatever the
// corners' order.
#pragma once

#include "ge_blo_mat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace getest {

using Coins = std::array<double, 24>;

inline Coins coins(int n)
{
    Coins c{};
    int nb = 0;
    double* p = nullptr;
    if (lit_adr_liste_points_matiere_bloc(&nb, &p, n) && p && nb >= 8) std::copy(p, p + 24, c.begin());
    return c;
}
inline std::set<std::array<long, 3>> ensemble(const Coins& c)
{
    std::set<std::array<long, 3>> s;
    for (int k = 0; k < 8; k++)
        s.insert({std::lround(c[size_t(3 * k)] * 1000), std::lround(c[size_t(3 * k + 1)] * 1000),
                  std::lround(c[size_t(3 * k + 2)] * 1000)});
    return s;
}
// Named apart from the other test headers' box helpers, which return other types: inline
// functions of one name in one test program must be the same function.
inline Coins boite_axes(double x0, double x1, double y0, double y1, double z0, double z1)
{
    Coins c{};
    for (int k = 0; k < 8; k++) {
        c[size_t(3 * k)] = k & 1 ? x1 : x0;
        c[size_t(3 * k + 1)] = k & 2 ? y1 : y0;
        c[size_t(3 * k + 2)] = k & 4 ? z1 : z0;
    }
    return c;
}

}  // namespace getest
