// Interim conversion of a block through its solid body until it is written: no primitive made
// (1); listed in doc/interim.md.
#include "lw_rnd.h"

int passe_bloc_acis(int, int, void*, int, int) { return 1; }
