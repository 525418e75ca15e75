// Interim block tables of the block converter until it is written; listed in doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_init_pts_face(void) { return 0; }
