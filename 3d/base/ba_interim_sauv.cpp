// Interim auto-save entry until the piece files and re-execution services give it: saves nothing.
#include "ba_sta.h"

int sauv_bdd_elt(int, int) { return 0; }
