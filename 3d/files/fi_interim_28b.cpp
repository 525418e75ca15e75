// Interim state handler of the import/export panel: takes no change. Listed in doc/interim.md.
#include "ba_maj_svc.h"

int maj_state_ginters(int, int, int, double, char*, int, int*) { return 0; }
