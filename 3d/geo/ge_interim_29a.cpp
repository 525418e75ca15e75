// Interim boxes and point projection until the geometric calculation is written:
// points (1), straight elements (2, 5) and circles (3, 6, 63, 66) read from their first
// construction reals (a point; the two ends; the centre and a point on the circle).
#include <algorithm>
#include <cmath>

#include "ba_cal.h"
#include "bd_pla.h"
#include "ge_interim_29a.h"

namespace {

bool droite(int type) { return type == 2 || type == 5; }
bool cercle(int type) { return type == 3 || type == 6 || type == 63 || type == 66; }

void elargit(const double* p, double r, double** b)
{
    for (int i = 0; i < 3; i++) {
        *b[i] = std::min(*b[i], p[i] - r);
        *b[3 + i] = std::max(*b[3 + i], p[i] + r);
    }
}

}  // namespace

int cal_max_min_3d(int type, double* c, double* xmin, double* ymin, double* zmin, double* xmax,
                   double* ymax, double* zmax)
{
    double* b[6] = {xmin, ymin, zmin, xmax, ymax, zmax};
    if (type == 1)
        elargit(c, 0.0, b);
    else if (droite(type)) {
        elargit(c, 0.0, b);
        elargit(c + 3, 0.0, b);
    } else if (cercle(type)) {
        const double r = std::sqrt((c[3] - c[0]) * (c[3] - c[0]) + (c[4] - c[1]) * (c[4] - c[1]) +
                                   (c[5] - c[2]) * (c[5] - c[2]));
        elargit(c, r, b);
    }
    return 0;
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
