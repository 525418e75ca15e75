// Interim section and facade commands until they are written; listed in doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_coupe(int, int) { return interim_commande("lwk_coupe"); }
int lwk_facade(int, int) { return interim_commande("lwk_facade"); }
int lwk_saisie_facade(int, int) { return interim_commande("lwk_saisie_facade"); }
int lwk_coupe_surfaces(int, int) { return interim_commande("lwk_coupe_surfaces"); }
