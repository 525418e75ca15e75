// Normals, offset side and tool offset points of a patch or of its B-spline approximation
// (patch faceting).
#pragma once

#include "bd_cou.h"
#include "fa_bs3.h"

// A normal shorter than tolmC where no evaluation failed: no offset point is computed.
#define FA_NORMALE_NULLE 5

// Point P, tangents Pu, Pv and N = Pu x Pv; returns |N| (0 on failure, see status). type 1 the
// patch (sphere poles and cone apex get the axis direction), 2 surf1 with the patch where its
// normal degenerates, 3 the points of surf1 (P) and surf2 (N). *status: 0, the failing
// evaluation's code, or FA_CAS_INCONNU for another type.
double normale_ca(int type, BS3* surf1, BS3* surf2, CARREAU c, double u, double v, double* P, double* N, double* Pu,
                  double* Pv, int* status);
// Q by mode: 1 the point, 2 the offset point on the patch, 3 the normal Pu x Pv, 4 the offset
// point on surf. 0, the failing evaluation's code, FA_NORMALE_NULLE, or FA_CAS_INCONNU for
// another mode; Q is written only on 0.
int calculer_un_pt(CARREAU c, BS3* surf, int mode, int side, double r1, double r2, double r3, double* axis,
                   double u, double v, double* Q);
// Side 1 or -1 that turns the offset of the patch towards +z over 5 x 5 samples, 0 when the
// normals disagree. 0, or FA_CAS_INCONNU (side 0) for a mode other than 2 or 4.
int choisir_cote(CARREAU c, BS3* surf, int mode, int* side);
// Reference point Q of a torus tool (outer radius r1, corner r2, allowance r3) touching at P with
// unit normal N (reversed in place for sign < 0); axis mode 0 the z axis, else the unit axis
// (copied into scratch). 0.
int D3ZBOPESpntoffset(int mode_axe, int, double, double*, double* P, int sign, int, double r1, double r2, double r3,
                      double* N, double* axis, double* Q, double* scratch);
// Point, unit normal oriented by side (0: upwards, 1 as computed, -1 reversed) and offset point;
// type 3 takes surf1's point as P and surf2's as Q and N. Codes as calculer_un_pt; FA_CAS_INCONNU
// for another type or side.
int D3DOPESpntsrfoffset(int type, BS3* surf1, BS3* surf2, CARREAU c, int, int mode_axe, int, double, int side, int,
                        double u, double v, double r1, double r2, double r3, double* axis, double* P, double* Q,
                        double* scratch, double* N, double* Pu, double* Pv);
