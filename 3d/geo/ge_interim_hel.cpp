// Interim helical staircase layout until it is written; listed in doc/interim.md. It lays out
// nothing and fails with 405, so that the helical staircase is left not existing.
#include "ge_esc.h"

int decompo_escalier_helic_spir(ESC_PARAMS*, int, const ESC_COTE&, ESC_DECOMPO* d)
{
    *d = ESC_DECOMPO{};
    return 405;
}
