// Interim bodies of the block readers and the profile-cycle head that the point and
// display-cache services call: blocks give nothing and no cycle is found.
#include "ge_interim_36a.h"

#include "ba_cal.h"

#include <cmath>

int lit_arete_modif(int, int, double*) { return 0; }
int lit_point_modif(int, int, double*) { return 0; }
int lit_points_arete(int, int, double*, double*) { return 0; }
int lit_points_arete_grp(int, int, int, double*, double*) { return 0; }
int trouve_aieul_bloc(int elt) { return elt; }
int ge_cherche_pere_cycle_geo(int, int*) { return 1; }
