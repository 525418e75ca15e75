// Boundaries and iso-polylines of limited patches in 3D, and the converters of parameter-plane
// segments and polygons into 3D polylines (patch faceting).
#pragma once

#include "bd_cou.h"
#include "tk_typ.h"

// Boundary pieces and the lines of constant v and of constant u of the patch clipped to its
// zones, appended to the caller's lists (pitches and steps below tolmC count as 1). 0 or the
// first failure; what was appended before it stays.
int carreau_lim_pg(CARREAU c, double pitch_v, double step_u, double pitch_u, double step_v, LPG3* lines_v,
                   LPG3* lines_u, LPG3* boundary);
// The patch along the parameter segment (us, vs) -> (ue, ve), clamped to the unit square, as one
// polyline appended to out (projected into the current reference frame with project). 0, the
// evaluation's code or the append's.
int tiso_pg3d(CARREAU c, double us, double vs, double ue, double ve, int project, double step, LPG3* out);
// One polyline per parameter segment (the first two points of each polygon) of every list. 0.
int llpgiso_lpg3d(CARREAU c, LLPG3 segments, int project, double step, LPG3* out);
// As llpgiso_lpg3d on one list; a segment whose first z is 0 holds (v, u) and takes step_a. 0.
int lpgcliso_lpg3d(CARREAU c, LPG3 segments, int project, double step_a, double step_b, LPG3* out);
// Each polygon (its points clamped to the unit square in place) as a 3D polyline. 0 or the
// first failure.
int lpgclim_lpg3d(CARREAU c, LPG3 polygons, int project, LPG3* out);
