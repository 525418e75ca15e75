// Interim point projection until the geometric calculation is written.
#include <algorithm>
#include <cmath>

#include "ba_cal.h"
#include "bd_pla.h"
#include "ge_interim_29a.h"

// Projects nb points in place, each taking 3 + rat doubles; with rat = 1, point 2 starts at pts +
// 8. A refused plane or null pts leaves the list untouched.
int projete_liste_points(int repere, int plan, int rat, int nb, double* pts)
{
    int err = 0;
    if (validite_projection(repere, plan, &err) == 0 || !pts)
        return 0;
    for (int k = 0; k < nb; k++) {
        double* q = pts + (size_t)k * (3 + rat);
        // Weighted coordinates are divided before projecting and multiplied back after: (2, 4, 6)
        // with weight 2 projects as (1, 2, 3). A near-zero weight counts as 1, which avoids
        // dividing by zero.
        const double w = rat && std::fabs(q[3]) > tolmC ? q[3] : 1.0;
        for (int i = 0; i < 3; i++)
            q[i] /= w;
        proj_3d(1, q);
        for (int i = 0; i < 3; i++)
            q[i] *= w;
    }
    return 0;
}
