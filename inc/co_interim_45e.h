// Curve services that the overall-size dimensioning calls before the curve library has them;
// interim bodies (see doc/interim.md).
#pragma once

#include "tk_typ.h"

// Points (pmin, pmax: 3 points of 3 doubles, for x, y and z) and parameters (tmin, tmax) of the
// smallest and largest x, y and z of a curve of kind type (1 to 4); fills the three lists ld,
// which the caller frees. 0 or an error.
int extrima_courbe(double* liste, int nbr_point, int degre, double* noeud, int nbr_noeud, int type, LD* ld,
                   double* pmin, double* pmax, double* tmin, double* tmax);
