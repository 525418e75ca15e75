// Interim catalogue list until the catalogue file panel is written; listed in doc/interim.md.
#include "ba_interim_etat.h"

int formate_catalog(void) { return appel_interim_etat("formate_catalog", 0, 0, 0); }
int select_liste_catalog(void) { return appel_interim_etat("select_liste_catalog", 0, 0, 0); }
