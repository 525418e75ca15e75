// Shared inside the patch faceting.
#pragma once

#include "bd_cou.h"
#include "fa_bs3.h"

// point_uv_3d that never leaves out stale: where the point cannot be computed it is taken a
// millionth towards the middle of the square; FA_POINT_NUL (out untouched) when that fails too.
int point_uv_3d_repli(int mode, int side, double r1, double r2, double r3, BS3* bs, const CARREAU& car, double u,
                      double v, double* out);
