// Services of the geometry library that the programming interface calls, declared here until
// their families have headers of their own.
#pragma once

// Builds a history for element n from its geometry; 0, or an error code.
int cree_historique_fictif(int n);

// Rotary-axis solutions of a plane for the machine's two rotary axes: mode 0 none, 1 the first
// solution (a1, a2), 2 the second (b1, b2), 3 both (option 1 or 2, when given, picks one); angles
// in degrees; mat and trav the axes (9 doubles, rows) of the first and second solutions. 0 when
// done; 37 (axes not usable), 102 (no machine, no solution), 117 (a plane kind without
// solution), 500 (no solution within the machine's limits).
int calcul_planusinage(int elt, int option, int* mode, double* a1, double* a2, double* mat,
                       double* b1, double* b2, double* trav);
// The same for a plane given by its axes (9 doubles, rows).
int calcul_planusinage_matrice(double* axes, int option, int* mode, double* a1, double* a2,
                               double* mat, double* b1, double* b2, double* trav);
