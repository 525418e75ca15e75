// Interim light commands until lights are written; listed in doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_lampes(int, int) { return interim_commande("lwk_lampes"); }
int lwk_lampe_edit(int, int) { return interim_commande("lwk_lampe_edit"); }
int exec_lwk_lampe(int, int) { return interim_commande("exec_lwk_lampe"); }

// Interim lights of a rendering: no lamp, so the kit's eye light serves.
#include "lw_rnd.h"

int definit_lwk_lampes(int) { return 0; }
int libere_lwk_lampes(void) { return 0; }
