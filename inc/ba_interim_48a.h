// Point arrays of a dimension element; interim body in 3d/base/ba_interim_48a.cpp until the
// dimension services are written.
#pragma once

// New arrays (mallocC) of the three point arrays of dimension ind as points of 3 doubles (X and
// Y from the element, Z 0) with their counts; an empty array gives a count 0 and no array. 1.
int lit_pnt_cote(int ind, double** t1, int* nb1, double** t2, int* nb2, double** t3, int* nb3);
