// Whether an opening is seen edge-on in a view direction.
#include "lw_rnd.h"

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_pla.h"
#include "ge_blo_mat.h"

#include <algorithm>
#include <cmath>

// Tests whether a view direction lies in the plane of an opening's face, from the normal at the
// first of the block's points; points that cannot be read also give 1.
int lwk_test_ouverture_vue(int nplan, int ind, double* dir_vue)
{
    int nb = 0;
    double* pts = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&nb, &pts, ind) || !pts || nb < 8)
        return 1;
    // The projection works on this copy, so the array handed back by the read stays unchanged.
    double c[24];
    std::copy(pts, pts + 24, c);
    int err = 0;
    if (validite_projection(nplan, l_plan(ind), &err))
        proj_3d(8, c);
    const double u[3] = {c[3] - c[0], c[4] - c[1], c[5] - c[2]};
    const double v[3] = {c[9] - c[0], c[10] - c[1], c[11] - c[2]};
    double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (l > tolC)
        for (double& x : n)
            x /= l;
    // With normal (0, 0, 1), direction (1, 0, 0) gives 0 and the answer 1; direction (0, 0, -1)
    // gives 1 and the answer 0.
    return std::fabs(n[0] * dir_vue[0] + n[1] * dir_vue[1] + n[2] * dir_vue[2]) < tolC ? 1 : 0;
}
