// Interim continued drawing: the last element drawn and its extremity, as the input monitors
// describe them.
#include "ba_interim_39c.h"

#include "ba_sta.h"
#include "bdd.h"
#include "ge_pts.h"

namespace {

bool accepte(int kind, int type)
{
    switch (kind) {
    case 0:
        return type == 2 || type == 3 || type == 63 || (type >= 100 && type <= 103) ||
               (type >= 1011 && type <= 1013);
    case 1:
        return type == 200;
    case 2:
        return type >= 20 && type <= 25;
    default:
        return false;
    }
}

}  // namespace

int suite_digit(int kind, int* elt, int* mode, double pt[3])
{
    if (!bstate[11]) return 0;
    const int e = istate[11];
    if (e < 0 || e >= MAXELT_gen || !valid_elt(e) || !accepte(kind, l_type(e))) return 0;
    int m = istate[79];
    if (point_extrem1elt(0, istate[35], e, &m, pt)) return 0;
    *elt = e;
    *mode = istate[79];
    return 1;
}
