// Iso-curves of patches and (u, v) polylines carried onto a patch as 3D runs inside an x-y
// window (box against box).
#pragma once

#include "bd_cou.h"
#include "fa_bs3.h"
#include "tk_typ.h"

// The runs of the (u, v) polyline inside the window, cleaned at 0.1 tol, appended to list idx of
// out; u above 1 lowered and v below 0 raised in place. 0 or the first polygon operation's code.
int pglim_pg3d(CARREAU car, int proj, int idx, double tol, PG3 uv, double xmin, double ymin, double xmax, double ymax,
               LLPG3* out);
// As pglim_pg3d with u and v clamped to [0, 1] in place.
int pguv_pg3d(CARREAU car, PG3 uv, int proj, int idx, double tol, double xmin, double ymin, double xmax, double ymax,
              LLPG3* out);
// The iso-curve at t from start to end in (u, v), refined until every chord's midpoint lies
// within tol2 (squared) of the patch; empty when its box misses the window (xmin, xmax, ymin,
// ymax). 0 or a polygon operation's code.
int bezisopar2(CARREAU car, int dir, int proj, double tol2, double xmin, double xmax, double ymin, double ymax, double t,
               double start, double end, PG3* out);
// One iso-curve as windowed 3D runs in list idx of out. 0 or the first failure.
int discret_iso(CARREAU car, double t, double start, double end, int proj, int idx, int, int, int, int, char*, int dir,
                double tol, double, double, double, double xmin, double ymin, double xmax, double ymax, LLPG3* out);
// Per patch of a rows x columns grid with flag 1, the iso values (x of its points, 0 to 1, at
// most 0.2 apart) of one family within the sag tolerance and the distance bound dtol.
int bezisolpg(int mode, int side, double r1, double r2, double r3, BS3* bs, LI flags, int* grid, CARREAU* patches,
              int dir, double tol, double dtol, LPG3* out);
