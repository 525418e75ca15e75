// Tangent and projection services that the programming interface calls before the geometry
// library has them; interim bodies, declared here until the geometry's own headers exist.
#pragma once

#include "ge_boi.h"

// The unit tangent of an element at its start (end 0) or its end (end 1), from its construction
// reals or from nb curve points of 3 + rat doubles; 0 written, 1 none (tangent left as it is).
int vecteur_tgt(int end, int zero, int type, int nb, int rat, double* points, double* tangent,
                double* work);
// Expresses nb points of 3 + rat doubles, given in plane `plan`, in frame `repere`; 0.
int projete_liste_points(int repere, int plan, int rat, int nb, double* points);
