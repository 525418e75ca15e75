// Interim window and display commands of the base library until their families are written;
// listed in doc/interim.md.


// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int acpossurf(int, int) { return interim_commande("acpossurf"); }
int actgtsurf(int, int) { return interim_commande("actgtsurf"); }
