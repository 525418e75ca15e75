// Services the line and segment records call whose owners are not written yet: the curve
// tangent, the block creation of a segment dialogue and the point file reader.
#pragma once

// The tangent vector of a curve element at pt; refuses every curve with 71 for now.
int courbe_tgt(int fin, int type, double* vect, const double* pt, int elt);
// A wall between the segment dialogue's inputs; answers "no block" (265) for now.
int creation_bloc(int ind, int nofo, int fen, int nbpts, int typdef, int balt, const double* dr,
                  int p0, int p1, int p2, int p3, int m0, int m1, int m2, int m3, double* elt0,
                  double* elt1, double* trnum0, double* trnum1, double alt0, double alt1,
                  int* noelt);
// Reads the points of a text file into the temporary store (mode 1 file order, else sorted by
// x, then y, then z); 0, 13 cannot open, 148 no point. *nb the number of points.
int traite_fic_points(const char* nom, int mode, int* nb);
