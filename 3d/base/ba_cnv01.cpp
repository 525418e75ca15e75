// Writing the element and trajectory buffers back to the database.
#include "ba_cnv.h"
#include "ba_interim_29a.h"
#include "bd_olg.h"
#include "bd_olt.h"

int ecrit_elt(int n)
{
    int res = ecritelt(n);
    if (res == 1) traitebdddra(n);
    return res;
}

int ecrit_tra(int n) { return ecrittra(n); }
