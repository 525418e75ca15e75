// Tangent and projection services that the programming interface calls before the geometry
// library has them; interim bodies, declared here until the geometry's own headers exist.
#pragma once

#include "ge_tgt.h"

#include "ge_boi.h"
// Expresses nb points of 3 + rat doubles, given in plane `plan`, in frame `repere`; 0.
int projete_liste_points(int repere, int plan, int rat, int nb, double* points);
