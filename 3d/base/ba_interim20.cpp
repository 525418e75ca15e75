// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

// The piece's configuration: nothing to store yet.
int sauv_config_bdd_elt(void) { return 0; }
