// Conversion of a patch, its tool offset or its field of normals into a uniform bicubic
// B-spline surface through a regular grid of samples.
#pragma once

#include "bd_cou.h"
#include "fa_bs3.h"
#include "tk_typ.h"

// Sample intervals (nu, nv) of a patch by its kind. 0.
int def_nbu_nbv(CARREAU c, int* nu, int* nv);
// The surface through (nu + 1) x (nv + 1) samples of mode (1 the patch, 2 its offset, 3 its
// normals, 4 the offset on approx) and side (1, -1, or 0 to choose one); out gets nu + 3 by
// nv + 3 poles in exact storage that the caller frees with PG3pgfreeC. 0; 1 when no side can
// be chosen (out untouched) or when check is 1 and the deviation reaches tol (out filled); else
// the first failing code of a sample or an allocation (out untouched).
int generer_surf_bspline(CARREAU c, BS3* approx, int mode, int side, int check, double r1, double r2, double r3,
                         double tol, BS3* out);
// The first distance above tol of fitted from the chords of the samples (sample (i, j) at
// i (nv + 1) + j) at the middles of every interval, or 0. 0.
int ctl_err_inter(CARREAU c, BS3* approx, BS3* fitted, int mode, int side, double r1, double r2, double r3,
                  double* axis, PG3 samples, int nu, int nv, LD us, LD vs, double tol, double* deviation);
// Halves every interval of the sample grid: samples, us and vs are replaced (the old ones
// freed), out gets the interval counts 2 nu, 2 nv and a copy of the new samples in exact
// storage. 0, or the failing code with samples, us, vs as they were and out untouched.
int inserer_pts_inter(CARREAU c, BS3* approx, int mode, int nu, int nv, int side, double r1, double r2, double r3,
                      PG3* samples, LD* us, LD* vs, BS3* out);
