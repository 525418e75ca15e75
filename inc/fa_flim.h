// Faceting of patches limited by contours of their parameter plane.
#pragma once

#include "bd_cou.h"
#include "fa_bs3.h"
#include "tk_ph.h"
#include "tk_typ.h"

// The limited part of the patch in polyhedra within the chord tolerance (arguments as
// facettiser_carreau, which faces a patch without limiting curve). Each zone's T triangles go in
// polyhedra of T / 20. 0 or the first failing step's code.
int facettiser_carreau_lim(int mode, BS3* bs, CARREAU car, double tol, int plan_sortie, int plan_carreau, int side,
                           int bords, double umin, double umax, double vmin, double vmax, double r1, double r2,
                           double r3, double xmin, double ymin, double xmax, double ymax, LPH* lph, LLPG3* lbords);
// The values merged into the ascending list, none within tolmC of a neighbour below it.
int ldcombine(LD* valeurs, LD* liste);
