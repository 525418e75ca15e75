// Interim display polylines of curves and of arcs and circles in space until the curve library
// has them: nothing to draw.
#include "ba_dra.h"

int decompose_courbe_bdd_dra(int, int, int*, int**, double**, GRX_POINT_POLY**) { return 0; }
