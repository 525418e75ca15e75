// Plane polygon Booleans and the plane convexity test of the contour geometry.
#pragma once

#include "tk_typ.h"

// The unit square, counter-clockwise and closed (five points). 0 or -12350.
int cree_carre_unite(PG3* pg);
// Faces of A and B (1) or of A less B (2), by their x and y, into res (emptied first): closed
// polygons at z 0 in the input coordinates, outer boundaries clockwise, holes counter-clockwise.
// Either polygon below three points, or both within tolC, gives an empty list. 0 or -12350.
int bool_2poly(int op, PG3 a, PG3 b, LPG3* res);
// plane 1 when the n points (x, y, z each, not closed) lie in one plane, convex 1 when they
// also turn the same way at every vertex; both 0 below three points or with no turn. 0.
int test_pg_convexe_plane(int n, double* pts, int* convexe, int* plane);
// The intersection of two polygons given as flat arrays of n1 and n2 points (dim 3: x, y, z;
// otherwise x, y), not closed: npoly faces, their point counts (nbp, closing point not counted,
// ntot in all) and their points in the same layout, z 0 (arrays from mallocC, the caller's).
// Below three points in either: no face. 0 or -12350.
int int_2poly(int dim, int n1, int n2, double* p1, double* p2, int* npoly, int* ntot, int** nbp, double** pts);
