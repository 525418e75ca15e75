// Interim batch panel command until batch rendering is written; listed in doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_batch(int, int) { return interim_commande("lwk_batch"); }
