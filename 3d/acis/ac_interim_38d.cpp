// Interim fictitious history of solid-modeller objects until the bridge is written; listed in
// doc/interim.md.
#include "ge_interim_38d.h"

int a6_cree_historique_fictif(int) { return 0; }
