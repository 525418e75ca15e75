// Services the line and segment records call whose owners are not written yet: the curve
// tangent and the block creation of a segment dialogue.
#pragma once

// The tangent vector of a curve element at pt; refuses every curve with 71 for now.
int courbe_tgt(int fin, int type, double* vect, const double* pt, int elt);
// A wall between the segment dialogue's inputs; answers "no block" (265) for now.
int creation_bloc(int ind, int nofo, int fen, int nbpts, int typdef, int balt, const double* dr,
                  int p0, int p1, int p2, int p3, int m0, int m1, int m2, int m3, double* elt0,
                  double* elt1, double* trnum0, double* trnum1, double alt0, double alt1,
                  int* noelt);
