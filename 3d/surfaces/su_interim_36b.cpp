// Interim body of the surface drawing: the patch library is not written yet, nothing is drawn.
#include "ge_interim_36b.h"

int plsur_3d(int, double*, int, int, int) { return 0; }
