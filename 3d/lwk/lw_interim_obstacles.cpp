// Interim converter of frames and symbols until it is written: no primitive made (1); listed in
// doc/interim.md.
#include "lw_rnd.h"

int lwk_prim_obs(int, int, void*, int, int8_t, int8_t, int8_t, double*, int8_t) { return 1; }
