// Interim block history until its family is written;
// listed in doc/interim.md.
#include "ge_interim_38d.h"


int cree_historique_fictif_bloc(int) { return 0; }
