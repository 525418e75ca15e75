// Conversion of an arc or circle into a NURBS curve; interim body in
// 3d/curves/co_interim_48a.cpp until the curve library gives it.
#pragma once

// An arc, circle or curve of type `type` with its extreme points c3d (9 doubles) as a NURBS
// curve: new pole and knot arrays (mallocC) with their counts, degree and curve kind; no
// poles (counts 0) when it stays an arc, with c3d and *bsens as it is then. 1, 0 for a type it
// does not convert.
int courbe_cercle_3d(int type, int proj, int force, double* c3d, int* bsens, double** liste, int* nbr_point,
                     int* degre, double** noeud, int* nbr_noeud, int* nurbs);
