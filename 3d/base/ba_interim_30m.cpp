// Interim views of the piece windows until the element display and the views are written:
// the extents and matrices of the open windows kept for a later return; no view type is derived
// from a matrix and nothing is recentred.
#include "ba_sta.h"
#include "ba_svc.h"
#include "gr_fen.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

struct VueFenetre {
    int fenetre;
    double xmin, xmax, ymin, ymax;
    std::array<double, 12> matrice;
};
std::vector<VueFenetre> vues_gardees;

void pose_etendue(int fenetre, double xmin, double xmax, double ymin, double ymax)
{
    select_fenetre(fenetre);
    setscale(xmin, xmax, ymin, ymax);
}

}  // namespace

int recentre_fenetrexyz_piece(int) { return 0; }

int init_fenetrexyz_piece(void)
{
    vues_gardees.clear();
    for (int k = 1; k <= istate[5]; ++k) {
        const int w = ordfen[k];
        VueFenetre v{w, get_xut_min(w), get_xut_max(w), get_yut_min(w), get_yut_max(w), {}};
        std::copy(ma[w], ma[w] + 12, v.matrice.begin());
        vues_gardees.push_back(v);
    }
    return 0;
}

int retour_fenetrexyz_piece(void)
{
    for (const VueFenetre& v : vues_gardees) {
        std::copy(v.matrice.begin(), v.matrice.end(), ma[v.fenetre]);
        pose_etendue(v.fenetre, v.xmin, v.xmax, v.ymin, v.ymax);
        redessine_c(v.fenetre, 0);
    }
    return 0;
}

int majvue_fenetrexyz_piece(void)
{
    for (int k = 1; k <= istate[5]; ++k)
        maj_typevue(ordfen[k], ma[ordfen[k]]);
    return 0;
}

