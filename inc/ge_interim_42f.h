// Plane geometry of the linear dimension and the alignment of two dimensions that the linear
// dimension command calls, until the linear construction and the merge family are written;
// interim bodies in 3d/geo/ge_interim_42f.cpp.
#pragma once

// Automatic case of a linear dimension (0 aligned, 1 horizontal, 2 vertical) from its two points
// and the position; elt (9 values) the matching reference direction. 0.
int determine_cas_cote_lin(double* pt1, double* pt2, double* pclic, int* cas, double* elt);
// Offset of the dimension line and shift of the text along it for the position (xref, yref);
// 1 when the measuring direction is undefined, else 0.
int calcul_distmod_cot(int itype, double xref, double yref, double dy, double* e1, double* e2, double* e3,
                       double* dist, double* dx, int* sens);
// Text shifts for a kept offset dist; 1 when the measuring direction is undefined, else 0.
int calcul_dymod_cot(int itype, double xref, double yref, double dist, double* e1, double* e2, double* e3,
                     double* dx, double* dy);
// Minimum extension line length for the position; 0.
int calcul_distmin(int itype, double xref, double yref, double dy, double* e1, double* e2, double* e3,
                   double* distmin);
// Puts the dimension line of linear dimension d on the line of r, or one spacing beyond it
// (empile 1); 0 or an error.
int aligne_superpose_deux_cotes(int r, int d, int empile);
