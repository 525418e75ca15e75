// Interim display polylines and pole nets of surfaces until the patch library has them: nothing
// to draw.
#include "ba_dra.h"
#include "su_interim_33.h"

int decompose_surface_bdd_dra(int, int, int*, int**, double**, GRX_POINT_POLY**) { return 0; }
int redessinepoles_c(int) { return 0; }
