// Writers of the surface commands whose records carry a display state.
#pragma once

#include "bd_eta.h"

// The ruled-surface element and its history record (type 110 until built); 0, or 6 when the
// element table is full.
int ecrit_surf_gauches(int nouveau, int code, int trait, int couche, int niveau, int couleur, int nb, int nbu, int nbv,
                       int plan, int n, int option_chemin, ETAT etat, const int* deb, const int* invdeb,
                       const int* fin, const int* invfin, double coef, int cercles, double tol_cercle, int option50,
                       int option54, int option55, int ref1, int mode1, int ref2, int mode2, const double* v1,
                       const double* v2, int* elt);
// The standard-surface element and its history record (type 110 until built); 0 or 6.
int ecrit_surf_standards(int nouveau, int code, int trait, int couche, int niveau, int couleur, int nb, int nbu,
                         int nbv, int plan, ETAT etat, int a0, int am0, int a1, int am1, int b0, int bm0, int b1,
                         int bm1, int c0, int cm0, int c1, int cm1, double coef, int cercles, double tol_cercle,
                         int option50, const double* v1, const double* v2, int* elt);
