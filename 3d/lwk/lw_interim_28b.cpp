// Interim state handler of the rendering panels: takes no change. Listed in doc/interim.md.
#include "ba_maj_svc.h"

int lwk_maj_state(int, int, int, double, char*, int) { return 0; }
