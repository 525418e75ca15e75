// Interim services of zvagc whose own families are not written yet; each is listed in
// doc/interim.md and goes when its family arrives.
#include "agc.h"

// No cycle is read yet: the piece uses no machining kind.
int agc_type_usinages(void) { return 0; }

// No undo record is kept yet: nothing to cancel.
int agc_annule_dmoins(void) { return 0; }

// Dialogue of the programming interface: keys lit through the interaction layer; no answer can
// be asked yet, so every question is cancelled.
#include "ba_svc.h"
#include "io_fmn.h"

int bufi[10];
int agt_allumefctm(int nofo, int couleur) { return allumefctm(nofo, couleur); }
int agt_entree(int, int*)
{
    for (int& b : bufi)
        b = 0;
    return 17;
}
