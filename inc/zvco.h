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

// Homogeneous point (x w, y w, z w, w), first and second derivatives of a curve at t; 0 done.
int pt_courbehmg(double* pts, int nbp, int deg, double* noeuds, int nbn, int cas, double t, double* pt);
int d1_courbe(double* pts, int nbp, int deg, double* noeuds, int nbn, int cas, double t, double* d);
int d2_courbe(double* pts, int nbp, int deg, double* noeuds, int nbn, int cas, double t, double* d);
// The counterclockwise arc start, end, centre (data, 9 doubles) as a rational curve of type
// 101 or 103 in new mallocC arrays; 0 done, 1 centre on the end point.
int cercle2nurbs(double* data, double** poles, int* nbp, int* deg, double** noeuds, int* nbn, int* type);
// A B-spline approximation of the same arc within precision; 0 done.
int cercle_bspline_3d(double* data, double precision, double** poles, int* nbp, int* deg, double** noeuds,
                      int* nbn, int* type);
// The part [t1, t2] of a Bezier curve (kind 1 or 2) in a new array; 0 done, 1 other kind.
int reparam_courbe(double* poles, int nbp, double t1, double t2, int cas, double** sortie, int* nbp_sortie);
// The part [t1, t2] of a curve of any kind in new arrays; 0 done, 1 refused or failed.
int repar_cb(double* poles, int nbp, int deg, double* noeuds, int nbn, double t1, double t2, int cas,
             double** poles_sortie, int* nbp_sortie, int* deg_sortie, double** noeuds_sortie, int* nbn_sortie);
// A curve cut into Bezier pieces of rat + 3 doubles a pole in new arrays; 1 done, 0 failed.
int decomp_courbe(double* poles, int nbp, int deg, double* noeuds, int nbn, int cas, int rat, int subdivise,
                  double*** morceaux, int* nb, int* nbp_morceau);
// A Bezier curve raised to nbp_new poles in a new array (a copy when not more); 0.
int insere_poles_bezier(int rat, double* poles, double** sortie, int nbp, int nbp_new);
// Cubic interpolation of n points into one curve record; 0 done.
int interpol_spl(int n, double* pts, double* tgt_debut, int debut_libre, double* tgt_fin, int fin_libre,
                 COURBE* sortie, double coefficient);
// Draws a curve given by its arrays in the current window at the parameter step; the break key
// pressed, or 0.
int plcourbe_simple(int proj, double* cadre, int cas, double* poles, int nbp, double* noeuds, int nbn, int deg,
                    double pas);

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
