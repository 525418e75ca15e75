// Interim solid modeller services until the modeller bridge is written; listed in
// doc/interim.md.
#include "ba_interim.h"
#include "ba_svc.h"

int ouvre_acis(void) { return interim_echec("ouvre_acis"); }
int ferme_acis(void) { return 0; }
int init_tol_acis(double) { return 0; }
