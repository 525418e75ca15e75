// Interim drawing-sheet services until the drawing sheets are written; listed in doc/interim.md.
#include "ba_interim.h"
#include "ba_svc.h"

int gd_alloue_vocab(void) { return interim_echec("gd_alloue_vocab"); }
int gd_desalloue_vocab(void) { return 0; }
int gd_undef_fenetre_base_gdao(int) { return 0; }
