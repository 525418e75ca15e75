// Cutting of triangulated polyhedra along a grid of rectangles of the xy plane, the new
// vertices' z interpolated along the triangle edges they split.
#pragma once

#include "tk_ph.h"
#include "tk_typ.h"

// dst (empty on entry) gets nx lists of ny polyhedra: polyhedron j of list i is every piece of
// src over cell [i][j] = [origin.x + i dx, + dx] x [origin.y + j dy, + dy], empty when none.
// The PH_MORE records of src must be up to date; faces are triangles. second is not read.
// 0 or -12350; the caller frees dst with PHllphfree.
int decouper_llph_par_grille(LLPH src, P3 origin, P3 second, double dx, double dy, int nx, int ny, LLPH* dst);
// The triangle p0 p1 p2 (unit side directions d0 p0->p1, d1 p1->p2, d2 p2->p0) clipped to the
// rectangle A.x <= x <= B.x, A.y <= y <= C.y (D not read): *n points of a convex polygon, not
// closed, in out (room for 30); 0 when less than a triangle is left. Always 0.
int triangle_rectangle(P3 p0, P3 p1, P3 p2, P3 d0, P3 d1, P3 d2, P3 A, P3 B, P3 C, P3 D, int* n, P3* out);
// Where the segment a-b (unit direction dir) meets the line y = q.y (type 1), x = q.x (type 2)
// or the line through q with the 2D normal (type 0): code 0 no contact, 1 a crossing in out,
// 2 a on the line (out = a), 3 b on it (out = b), 4 both. Always 0.
int segplan(int type, P3 a, P3 b, P3 dir, P3 q, P3 normal, P3* out, int* code);
// The polyline in without its steps of at most tolmC: *m points in out, dirs[k] the unit
// direction of the step that ends at out[k + 1]. Always 0.
int calculer_vec_seg(int n, P3* in, int* m, P3* dirs, P3* out);
