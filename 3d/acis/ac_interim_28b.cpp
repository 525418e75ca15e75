// Interim state handler of the solid-modelling panels: takes no change. Listed in doc/interim.md.
#include "ba_maj_svc.h"

int acis_maj_state(int, int, int, double, char*, int) { return 0; }
