// Helpers of the geometry that only the base library itself calls: hidden, so that libzvba.so
// does not export them; the tests reach them by linking the library's objects.
#pragma once

#include "ba_cal.h"

#ifndef BA_INTERNE
#define BA_INTERNE __attribute__((visibility("hidden")))
#endif

// Radius of a circle record: from its start point to its centre (values 6 and 7).
BA_INTERNE inline double rayon(const double* cer)
{
    return dist_2pts_2d(cer, cer + 6);
}

// x and y of a point record.
BA_INTERNE inline void pose(double* p, double x, double y)
{
    p[0] = x;
    p[1] = y;
}

// Clipping by a frame (xmin, ymin, xmax, ymax); region codes 1 left, 2 right, 4 below, 8 above.
BA_INTERNE int code_point2(const double* cadre, double x, double y);
BA_INTERNE int test_seg(int qi, double r2, const double* cadre, double* cer1);

// Space distances.
BA_INTERNE double dist_dt_pt(const double* dro, const double* pt);
BA_INTERNE int rec_int_rec(const double* elt1, const double* elt2);
BA_INTERNE double dist_ext_seg(const double* sg1, const double* sg2);

// Altitudes of points lying on a segment or an arc.
BA_INTERNE int calcul_altitude_point_segment(const double* e, double* pt);
BA_INTERNE int calcul_altitude_point_cercle(int bsens, const double* cer, double* pt);
