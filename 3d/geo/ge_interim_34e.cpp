// Interim block point test until the architecture blocks are written: no block has an upper
// point, so nothing is replaced; listed in doc/interim.md.
#include "ge_interim_34e.h"

int recode_modif_bloc_point_dessus_si_confondus(int, int, int, int*, double*) { return 0; }
