// Interim auto-save entry until the piece files and re-execution services give it: saves
// nothing, and notes the call in the start-up journal.
#include "ba_dem.h"
#include "ba_sta.h"

int sauv_bdd_elt(int, int)
{
    journal_demarrage("sauv_bdd_elt");
    return 0;
}
