// Interim bodies of the solid readers that the point and intersection services call: no part of
// a solid object is read, and an object is its own parent and root.
#include "ge_interim_36a.h"

// No solid part can be read yet.
int a6_lit_fca(int, int, int*, double*) { return 158; }
int a6_lit_modf(int, int, double*, double*) { return 71; }
int a6_point_coef(int, int, double, double*) { return 71; }
int trouve_aieul_acis(int elt, int) { return elt; }
int trouve_trisaieul_acis(int elt, int) { return elt; }
