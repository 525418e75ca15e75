// Interim interaction-layer service until the colour and line items are written; listed in
// doc/interim.md.
#include "ba_interim_etat.h"

int reaffiche_couleur_trait(void) { return appel_interim_etat("reaffiche_couleur_trait", 0, 0, 0); }
