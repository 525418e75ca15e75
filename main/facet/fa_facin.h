// Shared inside the patch faceting.
#pragma once

#include "bd_cou.h"
#include "fa_bs3.h"

#include <vector>

// point_uv_3d that never leaves out stale: where the point cannot be computed it is taken a
// millionth towards the middle of the square; FA_POINT_NUL (out untouched) when that fails too.
int point_uv_3d_repli(int mode, int side, double r1, double r2, double r3, BS3* bs, const CARREAU& car, double u,
                      double v, double* out);

// The interior knots of a spline patch (kinds 3 and 4) in direction 0 (u) or 1 (v) where it is
// only continuous (multiplicity at least the degree): its creases, which a cut must follow.
std::vector<double> noeuds_anguleux(const CARREAU& car, int dir, double min, double max);
