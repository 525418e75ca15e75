// Interim faceting of solids and clipping of the solid kit's view until they are written;
// listed in doc/interim.md.
#include "lw_rnd.h"

int facettise_objet_acis(int, int, void*, int, int8_t, int8_t, double*) { return 1; }
int lwk_set_clipping_acis(double, double) { return 0; }
