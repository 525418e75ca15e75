// Placement of a frame or symbol in its block and the choice of the slot drawn for a view.
#include "zvob.h"

#include "ba_cal.h"
#include "bd_pla.h"
#include "ge_blo_mat.h"

#include <cmath>
#include <cstring>

// The rows of the matrix are the block's axes. Brought to unit length and turned into the
// projection, their third components tell which axis points at the viewer. With axes[8] at 1 or -1
// the base is 1; at scale 0.1 slot 5 is drawn if it holds polylines, else slot 1, else slot 0, and
// slot 1 again as the last resort.
int choix_indice_obstacle(double echelle, int proj, OBSTACLE* obs, MTXCONV mtx)
{
    double axes[9];
    std::memcpy(axes, mtx.mat, sizeof axes);
    for (int r = 0; r < 3; r++) {
        double* a = axes + 3 * r;
        // Placement scales stretch the rows, and the end-on tests against 1 hold only for unit
        // vectors. A row of nearly zero length is left alone, so nothing is divided by zero.
        const double l = norme_3d(a);
        if (l > tolC && std::fabs(l - 1) > tolC)
            for (int k = 0; k < 3; k++)
                a[k] /= l;
    }
    if (proj != 0)
        rotproj_3d(3, axes);
    // The axis seen end-on: Z (plan), then Y, then X; any other view is the 3D picture.
    int base = 0;
    if (1 - std::fabs(axes[8]) < tolC)
        base = 1;
    else if (1 - std::fabs(axes[5]) < tolC)
        base = 2;
    else if (1 - std::fabs(axes[2]) < tolC)
        base = 3;
    if (echelle > 0.05 && obs->nbc[base + 4] > 0)
        return base + 4;
    if (obs->nbc[base] > 0)
        return base;
    return obs->nbc[0] > 0 ? 0 : 1;
}

int affecte_mtx_obstacle(int proj, double echelle, OBSTACLE* obs, MTXCONV* mtx, int* cobs, int type, int nch, int ind)
{
    int nb = 0;
    double* p = nullptr;
    const int lu = nch < 0 ? lit_adr_liste_points_matiere_bloc(&nb, &p, ind)
                           : lit_adr_liste_points_matiere_bloc_grp(&nb, &p, nch, ind);
    double s[3] = {1, 1, 1};
    init_mtxconv(mtx);
    if (lu && p && nb >= 8) {
        // A ninth point holds the three scales, not a position; without it they stay at 1.
        if (nb > 8)
            std::memcpy(s, p + 24, sizeof s);
        auto coin = [&](int k) { return p + 3 * k; };
        if (type == 201) {
            matrice_plan_3pts_homothetie_3d(coin(0), coin(4), coin(1), s[0], s[1], s[2], mtx->mat);
            // A third scale under tolmC moves the origin from corner 0 to corner 3.
            std::memcpy(mtx->ori.pt, coin(s[2] < tolmC ? 3 : 0), sizeof mtx->ori.pt);
        } else {
            matrice_plan_3pts_homothetie_3d(coin(3), coin(0), coin(2), s[0], s[1], s[2], mtx->mat);
            std::memcpy(mtx->ori.pt, coin(s[1] < tolmC ? 0 : 3), sizeof mtx->ori.pt);
        }
    }
    if (cobs)
        *cobs = obs ? choix_indice_obstacle(echelle, proj, obs, *mtx) : 0;
    // The answer is 1 even without eight corners; mtx then stays as init_mtxconv left it.
    return 1;
}
