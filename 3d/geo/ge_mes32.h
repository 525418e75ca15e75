// Inside the geometry library: the angle computation of the angle measurement.
#pragma once

#include "ge_cmd.h"

// The angle from the first leg to the second, counter-clockwise, in degrees in [0, 360), of
// two legs (start, end; z ignored) with a reference position on each; cas 0 an arc's two
// radii, 1 three points, 2 two lines. arc (9 doubles) the arc to show: start, end, centre.
// 0; 98 a degenerate leg; 51 parallel legs apart.
GE_INTERNE int calcule_angle_mesure(int cas, const double* leg1, const double* leg2, const double* ref1,
                                    const double* ref2, double* ang, double* arc);
