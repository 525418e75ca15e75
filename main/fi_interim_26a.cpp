// Interim services of the scheduling window and the machining-path search that the input engine
// calls; listed in doc/interim.md.
#include "gr_ent.h"

// No scheduling window takes an event.
int gere_action_ordo(_GRX_EVENEMENT, ENTREE*) { return 0; }
// No machining path is found.
int seatra(int, int, double, double, int, int, int, int*, int*, int*, int*, int*, int*) { return 0; }
