// Interim window order start until the interrupt-key family is written; listed in
// doc/interim.md.
#include "gx_int.h"

// The identity order.
int initialise_ordfen(void)
{
    for (int k = 0; k <= NB_FEN_UTIL; ++k)
        ordfen[k] = k;
    return 0;
}
