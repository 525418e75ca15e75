// Picker targets kept off obstacles: the selected lines and circles of the piece, each a band of
// half-width rstate[RS_SURFACAGE] / 2 + rstate[RS_VISUDEP] around it, rstate[RS_VISUDEP] high.
#pragma once

// *pt_sur_obs 1 when the target (3 doubles) lies on an obstacle's band and not above it; 0.
int test_mire_obstacle(double* ptmire, int* pt_sur_obs);
// Shortens the element being drawn (type 2 or 3, start, end, centre) so that its moving end
// (isenselm 0 the start, 1 the end) stops at the first obstacle side it meets, or follows the
// side of the line on which its fixed end lies. *pobs / *mobs: the obstacle met and its side
// (1, -1), *psuiv / *msuiv the obstacle followed and its side; -1 and 0 for none. A blocked end
// is put back on the fixed end, all outputs none. 0.
int limite_mire_obstacle(int itypelm, int isenselm, double* elm, int* pobs, int* psuiv, int* mobs, int* msuiv);
