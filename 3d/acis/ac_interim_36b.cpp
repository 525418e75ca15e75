// Interim body of the solid bridge's canonical form reader: no solid part can be read yet.
#include "ge_interim_36b.h"

int a6_lit_fca(int, int, int*, double*) { return 158; }
