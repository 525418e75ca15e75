// Writing the element, trajectory and profile buffers back to the database, and restoring.
#include "ba_cnv.h"
#include "ba_dra.h"
#include "bd_olg.h"
#include "bd_geo.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "bd_tra.h"

// Passes writes to the database layer, with a successful element write also running traitebdddra.
// A restore fetches the record, reloads it and writes it again, but returns the result of its
// first step alone.
int ecrit_elt(int n)
{
    int res = ecritelt(n);
    if (res == 1) traitebdddra(n);
    return res;
}

int ecrit_tra(int n) { return ecrittra(n); }

int recup_elt(int n)
{
    const int r = recup_bdd_elt(n);
    lit_elt(n);
    ecrit_elt(n);
    return r;
}

int recup_tra(int n)
{
    const int r = recup_bdd_tra(n);
    lit_tra(n);
    ecrit_tra(n);
    return r;
}

int ecrit_tam(int n) { return ecrittam(n); }

int recup_tam(int n)
{
    const int r = recup_bdd_tam(n);
    lit_tam(n);
    ecrit_tam(n);
    return r;
}
