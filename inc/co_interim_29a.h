// Curve library services that the programming interface calls before the curve library is
// written; interim bodies, declared here until its own headers exist.
#pragma once

#include "bd_cou.h"

// Point, first and second derivatives and frame (N, B, T) of a curve at t; *degenere is 1 when
// the curvature vanishes (N and B are then zero). 1 done, 0 failure.
int triedre_frenet(double* poles, int npoles, int degre, double* noeuds, int nnoeuds, int cas, double t,
                   double* point, double* d1, double* d2, double* repere, int* degenere);
// Splits a curve into Bezier segment records: a new mallocC array of *nb records, each owning its
// poles. 1 done, 0 not done, -1 kind outside 1 to 4.
int decompose_courbe(COURBE c, int mode, COURBE** segments, int* nb);
// Joins segment records into one spline record owning new arrays. 0 done, 1 not done, -1 kind
// of the first segment outside 1 to 4.
int recompose_courbe(COURBE* segments, int nb, COURBE* c);
