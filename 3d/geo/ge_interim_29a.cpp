// Interim tangents and point projection until the geometric calculation is written:
// points (1), straight elements (2, 5) and circles (3, 6, 63, 66) read from their first
// construction reals (a point; the two ends; the centre and a point on the circle), and curves
// (63, 100 to 103) from their control points.
#include <algorithm>
#include <cmath>

#include "ba_cal.h"
#include "bd_pla.h"
#include "ge_interim_29a.h"

namespace {

bool droite(int type) { return type == 2 || type == 5; }
bool courbe(int type) { return type == 63 || (type >= 100 && type <= 103); }

// Point k of a list of 3 + rat doubles, divided by its weight.
void point(const double* pts, int rat, int k, double* p)
{
    const double* q = pts + (size_t)k * (3 + rat);
    const double w = rat && std::fabs(q[3]) > tolmC ? q[3] : 1.0;
    for (int i = 0; i < 3; i++)
        p[i] = q[i] / w;
}

bool unitaire(const double* a, const double* b, double* t)
{
    double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (l <= tolmC)
        return false;
    for (int i = 0; i < 3; i++)
        t[i] = d[i] / l;
    return true;
}

}  // namespace

int vecteur_tgt(int end, int, int type, int nb, int rat, double* pts, double* t, double*)
{
    double a[3], b[3];
    if (courbe(type) && pts && nb >= 2) {
        point(pts, rat, end ? nb - 2 : 0, a);
        point(pts, rat, end ? nb - 1 : 1, b);
    } else if (droite(type) && pts) {
        point(pts, 0, 0, a);
        point(pts, 0, 1, b);
    } else if (type == 3 && pts) {
        // An arc (start, end, centre) runs counter-clockwise: the radius turned a quarter.
        const double* p = pts + (end ? 3 : 0);
        a[0] = a[1] = a[2] = 0.0;
        b[0] = pts[7] - p[1];
        b[1] = p[0] - pts[6];
        b[2] = 0.0;
    } else
        return 1;
    return unitaire(a, b, t) ? 0 : 1;
}

int projete_liste_points(int repere, int plan, int rat, int nb, double* pts)
{
    int err = 0;
    if (validite_projection(repere, plan, &err) == 0 || !pts)
        return 0;
    for (int k = 0; k < nb; k++) {
        double* q = pts + (size_t)k * (3 + rat);
        const double w = rat && std::fabs(q[3]) > tolmC ? q[3] : 1.0;
        for (int i = 0; i < 3; i++)
            q[i] /= w;
        proj_3d(1, q);
        for (int i = 0; i < 3; i++)
            q[i] *= w;
    }
    return 0;
}
