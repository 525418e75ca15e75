// Interim services of zvagc whose own families are not written yet; each is listed in
// doc/interim.md and goes when its family arrives.
#include "agc.h"

// No cycle is read yet: the piece uses no machining kind.
int agc_type_usinages(void) { return 0; }

// No undo record is kept yet: nothing to cancel.
int agc_annule_dmoins(void) { return 0; }
