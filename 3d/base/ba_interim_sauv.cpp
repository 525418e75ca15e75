// The piece save of the command and of the automatic save: the automatic save pair, noted in the
// start-up journal. The rest of its family is not written yet.
#include "ba_dem.h"
#include "ba_pce.h"

int sauv_bdd_elt(int nofo, int elt)
{
    journal_demarrage("sauv_bdd_elt");
    return save_bdd_elt(nofo, elt);
}
