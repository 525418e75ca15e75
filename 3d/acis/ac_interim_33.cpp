// Interim display polylines of solids, blends and corners until the solid bridge has them:
// nothing to draw.
#include "ba_dra.h"

int decompose_objetacis_bdd_dra(int, int, int*, int**, double**, GRX_POINT_POLY**) { return 0; }
int decompose_objetacis_blend_bdd_dra(int, int, int*, int**, double**, GRX_POINT_POLY**) { return 0; }
int decompose_objetacis_coins_bdd_dra(int, int, int*, int**, double**, GRX_POINT_POLY**) { return 0; }
