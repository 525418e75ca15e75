// Curve subdivision and length of the curve library: interim bodies in 3d/curves/co_interim_37a.cpp.
#pragma once

#include "bd_cou.h"

// The points of the curve with no chord farther than tol from it (a new list, the caller frees
// 24 *count bytes with freeC); 0, or non-zero on failure.
int segmente_courbe(int by_deviation, COURBE c, int reverse, double tol, int* count, double** pts);
// *len the chord length of the curve from parameter 0 to upto, in x-y when flag is set; 0.
int calcul_longueur_courbe(double* poles, int pole_count, int degree, double* knots, int knot_count, int kind,
                           int flag, double upto, double* len);
