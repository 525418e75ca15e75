// Interim system commands, ASCII dump and conversions of older histories until their families
// are written; listed in doc/interim.md.
#include <string>

#include "ba_dem.h"
#include "ba_svc.h"

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int mac_stocke_image(int, int) { return interim_commande("mac_stocke_image"); }
int ecriture_fichier_ascii(int, int) { return interim_commande("ecriture_fichier_ascii"); }

// Older histories: nothing to convert yet.
int historiquev2_v3(void) { return 0; }
int historiquev3_v3(int) { return 0; }
int historiquev3_v4(void) { return 0; }
int historiquev41_v42(void) { return 0; }
