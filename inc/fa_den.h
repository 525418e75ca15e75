// Sample density of the patch faceting: sample counts, cut values within a chord tolerance,
// radius of curvature and the faceting's point evaluator.
#pragma once

#include "bd_cou.h"
#include "fa_bs3.h"
#include "tk_typ.h"

// Sample counts of a patch by its kind, each at least 2. Always 0.
int def_nu_nv(CARREAU car, int* nu, int* nv);
// Cut values in u and v (strictly increasing, 0.001 apart, from umin and vmin) within the chord
// tolerance, and the box of the sampled points. lu and lv are overwritten (pass empty lists).
// 0, or the first failing list operation's code.
int def_du_dv(CARREAU car, double tol, double umin, double umax, double vmin, double vmax, LD* lu, LD* lv,
              P3* pmin, P3* pmax);
// k = d2 x d1, length = |d1|, radius = length^3 / |k| (infiniC when straight, 0 when d1 is null).
int rayon_courbure(double d1[3], double d2[3], double* radius, double* length, double k[3]);
// Mode 1 the patch point, mode 2 the reference point of a tool (outer radius r1, corner r2,
// allowance r3) touching the patch on side; other modes leave out unchanged and give 0. The
// evaluator's code; out is written only when the point was computed.
int point_uv_3d(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, double u, double v,
                double* out);
