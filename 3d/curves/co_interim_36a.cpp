// Interim bodies of the curve extremity readers: no curve is read (71, points untouched).
#include "ge_interim_36a.h"

int lit_extrema_courbe(double*, int) { return 71; }
int lit_extrema_courbe_grp(double*, int, int) { return 71; }
