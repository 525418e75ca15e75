// Interim point services of the point references until their family is written: a point from
// values, the bit test of an option word, a point at a fraction of a segment and the crossing of
// two elements through the interim crossing of straight elements.
#include "ge_interim_36c.h"

#include "ba_cal.h"
#include "ba_interim_mire.h"
#include "bdd.h"

#include <cmath>

int decode_modalt(int bit, int word)
{
    if (bit < 0 || bit > 30) return 0;
    return (word >> bit) & 1;
}

int point_sanselt(int, int polar, double, double, const double val[3], double pt[3])
{
    if (!polar) {
        pt[0] = val[0];
        pt[1] = val[1];
        pt[2] = val[2];
        return 1;
    }
    const double a = val[1] * piC / 180;
    const double r = val[0], z = val[2];
    pt[0] = r * std::cos(a);
    pt[1] = r * std::sin(a);
    pt[2] = z;
    return 1;
}

int point_coef_1elt(int mode, int plan, int elt, int, double coef, double pt[3])
{
    if (coef < tolmC || coef > 1 - tolmC) return 0;
    if (mode == 0 && !valid_elt(elt)) return 0;
    if (mode > 0 && !refer_elt(elt)) return 0;
    const int t = l_type(elt);
    if (t != 2 && t != 1011 && t != 1012) return 0;
    double p[6];
    int32_t n = 2;
    if (!l_tabfca(3, &n, p, elt) || n < 2) return 0;
    double r[3];
    for (int i = 0; i < 3; i++) r[i] = (1 - coef) * p[i] + coef * p[3 + i];
    int err = 0;
    if (validite_projection(plan, l_plan(elt), &err)) proj_3d(1, r);
    if (err) return 0;
    pt[0] = r[0];
    pt[1] = r[1];
    pt[2] = r[2];
    return 1;
}

int point_inter2elts(int mode, int plan, int e1, int* m1, int e2, int* m2, double pt[3])
{
    if ((mode == 0 && (!valid_elt(e1) || !valid_elt(e2))) ||
        (mode > 0 && (!refer_elt(e1) || !refer_elt(e2))))
        return 158;
    return point_inter2eltspoint(plan, plan, e1, m1, e2, m2, pt);
}
