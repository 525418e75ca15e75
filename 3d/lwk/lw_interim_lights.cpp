// Interim light commands until lights are written; listed in doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_lampes(int, int) { return interim_commande("lwk_lampes"); }
int lwk_lampe_edit(int, int) { return interim_commande("lwk_lampe_edit"); }
int exec_lwk_lampe(int, int) { return interim_commande("exec_lwk_lampe"); }
