// Point and first and second partial derivatives of a patch (patch faceting).
#pragma once

#include "bd_cou.h"

// Results of the patch evaluator.
#define FA_POINT_NUL 1     // zero weight of a rational point, or a point that cannot be evaluated
#define FA_CAS_INCONNU -1  // a kind the evaluator does not handle
#define FA_TROP_GRAND 2    // more poles (or a higher degree) than the work arrays hold, or counts
                           // that do not agree with the knot vectors
#define FA_NOEUDS_NULS 3   // a knot span shorter than tolmC

// Level 0 the point, 1 also Pu and Pv, 2 also Puu, Pvv and Puv (3 doubles each); outputs above
// the level are not touched. Pole kinds 1 to 4 here, the others through the surface library.
int point_derivees_carreau(int niveau, CARREAU c, double u, double v, double* P, double* Pu, double* Pv,
                           double* Puu, double* Pvv, double* Puv);
// Pole kinds: 1 Bezier, 2 rational Bezier, 3 B-spline, 4 NURBS; pole (i, j) at j * nbpu + i of
// 3 doubles, 4 in homogeneous form for the rational kinds. Not reentrant: one set of work arrays.
int point_derivees_carreau_poles(int niveau, double* poles, int nbpu, int nbpv, int degu, int degv,
                                 double* noeuds_u, double* noeuds_v, int nbnu, int nbnv, int cas, double u, double v,
                                 double* P, double* Pu, double* Pv, double* Puu, double* Pvv, double* Puv);
