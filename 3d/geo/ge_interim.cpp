// Interim architecture services until the stairs are written; listed in doc/interim.md.
#include "ba_svc.h"

int desalloue_escaliers(void) { return 0; }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int lecture_plan_positionnement(int, int) { return interim_commande("lecture_plan_positionnement"); }
