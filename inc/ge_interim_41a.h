// The block join of the point-to-point construction, declared here until the block family's
// header exists.
#pragma once

// Joins the new block to block p0 with join kind genre; 0 or an error.
int calcul_raccord_automatique(int genre, int p0, int m0, double* pt0, int p1, int m1,
                               double* pt1, int element);
