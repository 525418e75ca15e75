// Interim command of the patch faceting until it is written; listed in doc/interim.md.
#include "ap_cmd.h"
#include "ba_interim.h"

// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.
int cree_surf_2polyedre(int, int) { return interim_commande("cree_surf_2polyedre"); }
