// Interim block tables of the block converter until it is written; listed in doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_init_pts_face(void) { return 0; }

// Interim block converter until it is written: no primitive made (1).
#include "lw_rnd.h"

int transf_blocs_lwk(int, int, void*, int, int, int8_t, int8_t, double*) { return 1; }
int lwk_test_ouverture_vue(int, int, double*) { return 0; }
