// Interim batch table until it is written; listed in doc/interim.md. Nothing is read or freed.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_init_batch(void) { return 0; }
int libere_tableau_batch(void) { return 0; }
