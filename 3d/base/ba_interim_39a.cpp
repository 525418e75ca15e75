// Interim continued drawing and relative offsets of the input monitors.
#include "ba_interim_39a.h"

#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bdd.h"
#include "ge_pts.h"

namespace {

bool accepte(int kind, int type)
{
    switch (kind) {
    case 0:
        return type == 2 || type == 3 || type == 63 || (type >= 100 && type <= 103) ||
               type == 1011 || type == 1012 || type == 1013;
    case 1:
        return type == 200;
    case 2:
        return type >= 20 && type <= 25;
    default:
        return false;
    }
}

}  // namespace

// Returns 1 only when the element in istate[11] exists, suits kind and yields an extremity; on 0
// the outputs keep their old values.
int suite_digit(int kind, int* elt, int* mode, double* pt)
{
    if (!bstate[11]) return 0;
    const int e = istate[11];
    if (e < 0 || e >= MAXELT_gen || !valid_elt(e) || !l_exis(e)) return 0;
    if (!accepte(kind, l_type(e))) return 0;
    // The call receives a copy by address, so istate[79] itself cannot be changed through it.
    int m = istate[79];
    double p[3] = {0, 0, 0};
    if (point_extrem1elt(0, l_plan(e), e, &m, p)) return 0;
    *elt = e;
    *mode = istate[79];
    for (int c = 0; c < 3; c++) pt[c] = p[c];
    return 1;
}

// Each value is redisplayed right after it is zeroed, so the panels do not keep showing an old
// offset.
int raz_globales_geometriques_relatives(void)
{
    constexpr int ITEM_REEL = 4;
    for (int i = 101; i <= 106; i++) {
        rstate[i] = 0;
        reaffiche_un_item_panels(ITEM_REEL, i);
    }
    return 0;
}
