// Nesting order of polygon lists: the segment boxes of a polygon.
#include "ba_cal.h"
#include "po_wei.h"
#include "tk_lis.h"
#include "tk_pg2.h"

namespace {

void elargit(P2 p, P2* lo, P2* hi)
{
    if (p.x < lo->x) lo->x = p.x;
    if (p.y < lo->y) lo->y = p.y;
    if (p.x > hi->x) hi->x = p.x;
    if (p.y > hi->y) hi->y = p.y;
}

}  // namespace

int PG2pgsegsbox(PG2* pg, LI* fins, PG2* cmin, PG2* cmax, P2* bmin, P2* bmax)
{
    *fins = Tli0;
    *cmin = PG2pg0;
    *cmax = PG2pg0;
    *bmin = P2{infiniC, infiniC};
    *bmax = P2{-infiniC, -infiniC};
    const int n = pg->n;
    if (n == 0) return 0;
    const int groupes = n < 50 ? 1 : n / 50 + 1;
    const int taille = n / groupes;
    if (TliallocC(groupes, fins) || PG2pgallocC(groupes, cmin) || PG2pgallocC(groupes, cmax)) {
        TlifreeC(fins);
        PG2pgfreeC(cmin);
        PG2pgfreeC(cmax);
        return TK_MEMOIRE;
    }
    for (int g = 0; g < groupes; g++) {
        const int deb = g * taille;
        const int fin = g + 1 == groupes ? n : deb + taille;
        P2 lo = pg->p[deb], hi = pg->p[deb];
        for (int i = deb + 1; i < fin; i++) elargit(pg->p[i], &lo, &hi);
        cmin->p[g] = lo;
        cmax->p[g] = hi;
        fins->l[g] = fin;
        elargit(lo, bmin, bmax);
        elargit(hi, bmin, bmax);
    }
    return 0;
}
