// Interim correction of an element's references until the history analysis is written; listed
// in doc/interim.md.
#include "ba_interim_43b.h"

// No correction is offered yet: the analysis ends.
int moni_modif_reference_elt(int, int, int) { return 17; }
