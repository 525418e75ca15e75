// Inside the toolkit: the swept tool against one edge record of the three-axis grid.
#pragma once

#include "tk_int.h"
#include "tk_p3a.h"

// The swept tool against one edge record (negated heights, relative to the grid's origin); 1
// when it lowered best.
TK_INTERNE int intersec_vertical_ray_edge(double x, double y, double* best, DATA_PROJ_3AXE* d,
                                          EDGE_PROJ_3AXE* e);
