// Interim rendering services until the rendering bridge is written; listed in doc/interim.md.
#include "ba_interim.h"
#include "ba_svc.h"

int ouvre_lightworks(char*) { return interim_echec("ouvre_lightworks"); }
int ferme_lightworks(void) { return 0; }
int detruit_primitives_lwk(void) { return 0; }
