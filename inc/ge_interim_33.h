// Services of the geometric calculation and of the drawing of geometric elements that the element
// display calls; interim bodies, declared here until the geometry library has its own headers.
#pragma once

#include "ge_boi.h"
#include "ge_rbc.h"
#include "ge_rch.h"
#include "ge_tra.h"

int cal_max_min_elt_helice(int type, double* pts, double coef0, double coef1, double* xmin, double* ymin,
                           double* zmin, double* xmax, double* ymax, double* zmax);
// 1 when pt lies inside or on the closed contour of n points (last = first) with box frame
// (x min, y min, z min, x max, y max, z max).
int PtInOnRgn(double* pt, double* pts, int n, double* frame);
