// Interim history reset of one element until the re-execution is written: histories are kept.
#include "ba_dra.h"

int reinit_historique_un_elt(int) { return 0; }
