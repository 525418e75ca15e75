// Interim composite commands until composites are written; listed in doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_edit_composites(int, int) { return interim_commande("lwk_edit_composites"); }
int lwk_lib_hachures(int, int) { return interim_commande("lwk_lib_hachures"); }
