// The point service that the dimension record calls, until its family is written; interim bodies in 3d/base/ba_interim_42b.cpp.
#pragma once

// The point interpreter for pick kind mask: 1 when a point was obtained.
int commun_point_mask(int bext, int mask, int f1, int irech, double xref, double yref, int iclavier, double* trnum,
                      double* pt, int* trouve, int* nplan, int* itab1, int* m0, int* itab2, int* m1, int* typdef,
                      int* nbelt);
