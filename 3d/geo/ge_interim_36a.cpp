// Interim bodies of the block readers that the point and display-cache services call: blocks
// give nothing.
#include "ge_interim_36a.h"

#include "ba_cal.h"

#include <cmath>

int lit_arete_modif(int, int, double*) { return 0; }
int lit_points_arete(int, int, double*, double*) { return 0; }
int lit_points_arete_grp(int, int, int, double*, double*) { return 0; }
int trouve_aieul_bloc(int elt) { return elt; }
