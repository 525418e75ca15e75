// Curve library (zvco) for its callers: evaluation, splitting, lengths, frames and conversions of
// curves. Until the library is written, its bodies are interim (3d/curves/co_interim.cpp, and those
// that zvba and zvgeo hold); doc/interim.md lists them.
#pragma once

#include "bd_cou.h"
#include "tk_typ.h"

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

// The points of the curve with no chord farther than tol from it (a new list, the caller frees
// 24 *count bytes with freeC); 0, or non-zero on failure.
int segmente_courbe(int by_deviation, COURBE c, int reverse, double tol, int* count, double** pts);
// *len the chord length of the curve from parameter 0 to upto, in x-y when flag is set; 0.
int calcul_longueur_courbe(double* poles, int pole_count, int degree, double* knots, int knot_count, int kind,
                           int flag, double upto, double* len);

// Points (pmin, pmax: 3 points of 3 doubles, for x, y and z) and parameters (tmin, tmax) of the
// smallest and largest x, y and z of a curve of kind type (1 to 4); fills the three lists ld,
// which the caller frees. 0 or an error.
int extrima_courbe(double* liste, int nbr_point, int degre, double* noeud, int nbr_noeud, int type, LD* ld,
                   double* pmin, double* pmax, double* tmin, double* tmax);

// The point, unit tangent, normal and frame (tangent as third row) at end `mode` of element
// `elt` of type `type`, in plane `plan`; 1 done, 0 when no frame can be given.
int frenet_extremite(int plan, int type, int mode, double* pt, double* tangente, double* normale, double* mat,
                     int elt);

// An arc, circle or curve of type `type` with its extreme points c3d (9 doubles) as a NURBS
// curve: new pole and knot arrays (mallocC) with their counts, degree and curve kind; no
// poles (counts 0) when it stays an arc, with c3d and *bsens as it is then. 1, 0 for a type it
// does not convert.
int courbe_cercle_3d(int type, int proj, int force, double* c3d, int* bsens, double** liste, int* nbr_point,
                     int* degre, double** noeud, int* nbr_noeud, int* nurbs);

// The start, end and middle of a curve element (of a group member); 0.

int lit_extrema_courbe(double* pts, int elt);
int lit_extrema_courbe_grp(double* pts, int member, int group);

// The curve point at parameter t.
int pt_courbe(double* pts, int nbp, int deg, double* noeuds, int nbn, int cas, double t, double* pt);

// The tangent vector of a curve element at pt; refuses every curve with 71 for now.
int courbe_tgt(int fin, int type, double* vect, const double* pt, int elt);

// Draws a curve in a window (the element display).
// Curve and patch libraries.
int plcourbe(int fenetre, int plan, COURBE* courbe);

// Panel transfers of curves, parallel curves and ellipses.
// zvco: curves.
int affecte_state_courbe(int ind);
int reinjecte_state_courbe(int ind);
int affecte_state_courbe_parallele(int ind);
int reinjecte_state_courbe_parallele(int ind);
int affecte_state_ellipse(int ind);
int reinjecte_state_ellipse(int ind);
