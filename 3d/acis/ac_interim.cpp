// Interim solid modeller services until the modeller bridge is written; listed in
// doc/interim.md.
#include "ba_interim.h"
#include "ba_svc.h"

int ouvre_acis(void) { return interim_echec("ouvre_acis"); }
int ferme_acis(void) { return 0; }
int init_tol_acis(double) { return 0; }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int appel_aci_geo(int, int) { return interim_commande("appel_aci_geo"); }

// The piece has no solid bodies yet: nothing to write, read or compact.
int ecrit_bdd_objets_acis(const char*, const char*) { return interim_echec("ecrit_bdd_objets_acis"); }
int lire_bdd_objets_acis(const char*, const char*, int) { return 0; }
int compact_acis(void) { return 0; }
