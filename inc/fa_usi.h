// Machining trace over polyhedra: drawing a machining element, and heights of vertical lines
// dropped onto the faces of polyhedra.
#pragma once

#include "tk_ph.h"
#include "tk_typ.h"

// values: nine doubles of a line element record; pt, ps: three doubles each. mode 1 draws the
// vector ps at pt, mode 2 the segment of values, in the colour and plane plan; any mode sets
// bufi[0] = 1 and bufi[2] = plan first. Always 0.
int tracer_usinage3d(double* values, double* pt, double* ps, int mode, int plan, int colour);
// The vertical line through (x, y) against face m of polyhedron l of LPH k (a triangle whose
// PH_MORE normal is up to date): when (x, y) lies in the face (on an edge counts, on a vertex
// does not) and the face is not vertical, *z1 and *z2 are raised to the face's height there.
// tol and tol2 are not read. Always 0.
int droite_face(LLPH* llph, int k, int l, int m, double tol, double tol2, double x, double y, double* z1,
                double* z2);
// Every point j of path i dropped onto every face of llph whose boxes hold it: each hit appends
// k, l, m to faces[i][j] and (x, y, z) to hits[i][j], in the order LPH, polyhedron, face. The
// caller shapes both outputs after the paths (one LI and one PG3 per point). 0, or the first
// failing append's code, what was appended before staying.
int projeter_lpg_sur_llph(LLPH llph, LPG3 paths, LLLI* faces, LLPG3* hits);
