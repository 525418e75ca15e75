// Interim drawing-sheet services until the drawing sheets are written; listed in doc/interim.md.
#include "ba_interim.h"
#include "ba_svc.h"

int gd_alloue_vocab(void) { return interim_echec("gd_alloue_vocab"); }
int gd_desalloue_vocab(void) { return 0; }
int gd_undef_fenetre_base_gdao(int) { return 0; }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int appel_gdao(int, int) { return interim_commande("appel_gdao"); }
int init_appel_gdao(int, int) { return interim_commande("init_appel_gdao"); }
int appel_mire_gdao3d(double*, double*, int) { return interim_commande("appel_mire_gdao3d"); }
