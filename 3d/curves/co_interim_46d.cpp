// Interim Frenet frame of a curve end: no frame is given, so a Frenet plane is refused.
#include "co_interim_46d.h"

int frenet_extremite(int, int, int, double*, double*, double*, double*, int) { return 0; }
