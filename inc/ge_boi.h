// Extents of elements and the box and frame tests of the geometric calculation.
#pragma once

// Element arrays: points of 3 doubles laid out by kind (one point; two ends; start, end and
// centre; three corners of a parallelogram, P1 and P2 opposite; a box, minimum corner then
// maximum corner). A box is two points in the current reference frame; a frame is xmin, ymin,
// xmax, ymax in plane coordinates. The tests answer 1 (meets) or 0.

int max_min_3d(double x, double y, double z, double* xmin, double* ymin, double* zmin, double* xmax,
               double* ymax, double* zmax);
// Widens the caller's box by the element seen through the current reference frame; 1.
int cal_max_min_3d(int itype, double* el, double* xmin, double* ymin, double* zmin, double* xmax,
                   double* ymax, double* zmax);
// Widens the caller's plane box by the element's own x and y; 1.
int cal_max_min(int itype, double* elt, double* xmin, double* ymin, double* xmax, double* ymax);
int pintboite(double* pmin, double* pmax, int balt, double* elt);
int elt_int_boite(double* pmin, double* pmax, int balt, int itype, double* elt);
int elt_int_cadre(double* cadre, int itype, double* elt);
// An element in view coordinates against the frame; the first visible piece goes into telt
// (9 doubles: start, end, centre). Circles and arcs: -1 wholly inside, 0 outside, else the
// number of visible arcs.
int elt_int_cadrev(double* cadre, int itype, double* elt, double* telt);

__attribute__((visibility("hidden"))) int dintboite(double* pmin, double* pmax, int balt, double* elt);
__attribute__((visibility("hidden"))) int boiteintboite(double* pmin, double* pmax, int balt, double* elt);
