// Interim services of the start-up and piece-file families that the input engine calls; listed
// in doc/interim.md.
#include "gr_ent.h"

// No canonical-form panel to refresh.
int forme_canonique(void) { return 0; }
