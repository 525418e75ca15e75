// Interim fictitious text history until the text services are written; listed in doc/interim.md.
#include "ge_interim_38d.h"

int cree_historique_fictif_texte(int) { return 0; }
