// Plane 2 of a test piece: its axes as rows (x, then z, then -y of the base) and its origin
// (100, 50, 0), a quarter turn about x and a move from plane 1; its plane element and the four
// elements of its outline, then the plane table brought up to date.
#pragma once

#include "bd_geo.h"
#include "bd_pla.h"

#include <cstdint>
#include <vector>

namespace aitest {

inline void plan_2_tourne()
{
    const double axes[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0}, origine[3] = {100, 50, 0};
    const int pl = aj_bdd_elt();
    e_type(10, pl);
    e_snom(const_cast<char*>("A"), pl);
    e_plan(2, pl);
    std::vector<double> v(axes, axes + 9);
    v.insert(v.end(), origine, origine + 3);
    v.insert(v.end(), {1, 1});
    e_tabfca(1, int32_t(v.size()), v.data(), pl);
    for (int k = 0; k < 4; k++) {
        const int a = aj_bdd_elt();
        e_type(k == 0 ? 1 : 5, a);
        e_plan(2, a);
    }
    maj_pla();
}

}  // namespace aitest
