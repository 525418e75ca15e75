// Interim pocketing work areas until pocketing is written; listed in doc/interim.md.
#include "ba_interim.h"
#include "ba_svc.h"

int alloue_trav_poc(void) { return interim_echec("alloue_trav_poc"); }
int desalloue_trav_poc(void) { return 0; }
int alloue_cree_poc_(void) { return interim_echec("alloue_cree_poc_"); }
int desalloue_cree_poc_(void) { return 0; }
