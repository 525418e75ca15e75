// Patch and surface library (zvsu) for its callers: iso-curves, splitting and joining of patches,
// their drawing and panel transfers. Until the library is written, its bodies are interim
// (3d/surfaces/su_interim.cpp, and those that zvba holds); doc/interim.md lists them.
#pragma once

#include "bd_cou.h"

// Iso-parametric curve of a patch: direction 0 runs in u at v = t, direction 1 in v at u = t,
// over [t1, t2]; the poles (and knots) are new mallocC arrays. 0 done, -1 kind not handled
// (outputs untouched).
int isoparam(CARREAU c, int direction, double t, double t1, double t2, double tol, double** poles, int* nbp,
             int* deg, double** noeuds, int* nbn, int* cas);
// The part of a pole net over [ui, uf] x [vi, vf], reparameterised to the unit square, in new
// mallocC arrays. 0 done, -1 kind not handled.
int repar_surf(double* poles, int nu, int nv, int dgu, int dgv, double* ndu, double* ndv, int nbndu,
               int nbndv, int type, double ui, double uf, double vi, double vf, double** poles_sort,
               int* nu_sort, int* nv_sort, int* dgu_sort, int* dgv_sort, double** ndu_sort,
               double** ndv_sort, int* nbndu_sort, int* nbndv_sort);
// Grid of nv rows of nu patches: a mallocC array of nv row pointers, each row of nu patches.
int libere_liste_carreau(CARREAU** liste, int nu, int nv);
int decompose_surface(CARREAU c, CARREAU*** liste, int* nu, int* nv);
int recompose_surface(CARREAU** liste, int nu, int nv, CARREAU* c);

// Splits a B-spline (kind 3) or NURBS (kind 4) curve at t by knot insertion: new arrays of the
// part before t (side 1) or after it (side 2), knots not rescaled; copies of the whole curve when
// t is the first knot (side 2) or the last (side 1) within tolmC. 0 done; 1 t already a knot of
// multiplicity above the degree, an empty part, or no memory.
int separe_courbe(double* poles, int npoles, int degree, int nknots, double* knots, int kind, double t, int side,
                  double** out_poles, int* out_npoles, int* out_degree, int* out_nknots, double** out_knots);

// Redraws the pole nets of the curves and surfaces shown in window; 0.
int redessinepoles_c(int window);

// Draws a patch in a window (the element display).
int plcarreau(int fenetre, CARREAU* carreau, int zero);

// Draws a patch element by its four iso-curves.
int pl4iso_carreau(int window, int element);

int plsur_3d(int mode, double* cadre, int elt, int type, int fen);

// Panel transfers of surfaces.
// zvsu: surfaces.
int affecte_state_surfaces(int ind);
int reinjecte_state_surfaces(int ind);
