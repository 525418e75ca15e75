// Interim bodies of the block readers, the profile-cycle head and the helix count that the point
// and display-cache services call: blocks give nothing, no cycle is found, and an arc of a
// developed plane is counted by its own radius only.
#include "ge_interim_36a.h"

#include "ba_cal.h"

#include <cmath>

int lit_arete_modif(int, int, double*) { return 0; }
int lit_points_arete(int, int, double*, double*) { return 0; }
int lit_points_arete_grp(int, int, int, double*, double*) { return 0; }
int trouve_aieul_bloc(int elt) { return elt; }
int ge_cherche_pere_cycle_geo(int, int*) { return 1; }

int calcul_nbpoints_helice_arc_2d(int full, const double* arc, double t, double, double, int* n)
{
    double r = 0, a0 = 0, a1 = 0, w = 0;
    rayon_angles_cercle(arc, &r, &a0, &a1, &w);
    if (full)
        w = 2 * piC;
    *n = 2;
    if (t > tolmC && t < r) {
        const double k = w / (2 * std::acos((r - t) / r));
        if (k < 1e6)
            *n = int(k) + 2;
    }
    return 0;
}
