// Geometric calculation services that the programming interface calls before the geometry
// library has them; interim bodies, declared here until the geometry's own headers exist.
#pragma once

#include "ge_tgt.h"

// Widens the box by the element of the given type and construction reals; 0.
int cal_max_min_3d(int type, double* coords, double* xmin, double* ymin, double* zmin, double* xmax,
                   double* ymax, double* zmax);
// Expresses nb points of 3 + rat doubles, given in plane `plan`, in frame `repere`; 0.
int projete_liste_points(int repere, int plan, int rat, int nb, double* points);
