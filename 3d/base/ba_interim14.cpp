// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int in_acpossurf(int, int) { return interim_commande("in_acpossurf"); }
int in_actgtsurf(int, int) { return interim_commande("in_actgtsurf"); }
