// Display records of limited surfaces and of surfaces of several patches (patch faceting).
#pragma once

#include "ba_dra.h"

// The display record of a surface element of several patches or of limited patches, in the form
// of decompose_surface_bdd_dra; 0. The caller frees the three arrays.
int decompose_surflim_bdd_dra(int groupe, int elt, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);
