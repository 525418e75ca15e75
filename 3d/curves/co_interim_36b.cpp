// Interim body of the curve point: the curve library is not written yet, no point (1).
#include "ge_interim_36b.h"

int pt_courbe(double*, int, int, double*, int, int, double, double*) { return 1; }
