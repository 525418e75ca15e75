// Axial dimensions (kind 23): the distance of a point from an axis, shown as a radius or a
// diameter on a dimension line perpendicular to the axis.
#pragma once

#include "ba_cot.h"

// Builds the dimension line, extension lines, arrows and text into cot (tab_bit, tab_reel,
// tab_ch80 and tab_ch20 prepared by the caller; tab_pnt and tab_seg allocated here) from the
// axis (fcaproj: two points) and the point (fcaproj: one point). 0, or 6 when memory runs out
// (what was allocated stays in cot for the caller to free).
int construit_cote_axe(COTATION* cot, ELT_COTATION axis, ELT_COTATION point);
