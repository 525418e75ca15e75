// Shared by the dimension benchmarks: elements written straight into the database, and the value
// of a diameter or angular dimension computed alone from its references.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_cotang.h"
#include "ge_cotdia.h"

namespace {

// An existing element of that type in plane 0 with those points.
int element(int type, const std::vector<double>& p)
{
    const int n = aj_bdd_elt();
    e_type(type, n);
    e_plan(0, n);
    e_tabfca(3, int32_t(p.size() / 3), p.data(), n);
    e_exis(n);
    return n;
}

bool proche(double v, long double w) { return std::fabs(v - (double)w) <= 1e-7 * (1 + std::fabs((double)w)); }

// Kind 21: the diameter of circle a; otherwise the angle in degrees of the arc between lines a
// and b through (px, py).
double valeur_seule(int kind, int a, int b, double px, double py)
{
    double v = 0;
    if (kind == 21) {
        double f[9] = {};
        int32_t nb = 3;
        l_tabfca(3, &nb, f, a);
        calcul_diam_rayon(0, f, &v);
        return v;
    }
    double l1[6] = {}, l2[6] = {}, arc[9];
    int32_t nb = 2;
    l_tabfca(3, &nb, l1, a);
    nb = 2;
    l_tabfca(3, &nb, l2, b);
    double r, ang, rm, am;
    int s1, s2;
    calcul_distmod_ang(px, py, 0, l1, l2, &r, &ang, &rm, &am, &s1, &s2);
    struct_cot_angle(0, 0, l1, l2, r, ang, s1, s2, arc);
    return (arc[7] - arc[6]) * 180 / piC;
}

}  // namespace
