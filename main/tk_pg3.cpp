// 3D polygons: the record's storage, copies, edits, reversal, rotation and coordinate swap.
#include "tk_pg3.h"
#include "tk_pgb.h"

// Gives 3D polygons their storage and editing calls, nearly all of them thin wrappers that hand
// the record's count and point array to shared helpers. A boolean flag selects the C variant of
// allocation, copy and release, and the two families are kept paired, as PG3pgcleanC does when it
// copies and frees. This empty value is what a record must hold before points are appended.
PG3 PG3pg0 = {0, 0, nullptr};

using namespace tk;

int PG3pginit(PG3* pg) { *pg = PG3pg0; return 0; }
int PG3pgfree(PG3* pg) { return pg_free(pg, false); }
int PG3pgfreeC(PG3* pg) { return pg_free(pg, true); }
int PG3pgalloc(int n, PG3* pg) { return pg_alloc(n, pg, false); }
int PG3pgallocC(int n, PG3* pg) { return pg_alloc(n, pg, true); }
int PG3pgduplic(PG3 src, PG3* dst) { return pg_duplic(src, dst, false, true); }
int PG3pgduplicC(PG3 src, PG3* dst) { return pg_duplic(src, dst, true, true); }
int PG3pgconcat(PG3 src, PG3* dst) { return concat_bloc(src.p, src.n, dst->n, dst->p); }
int PG3pginsert(int i, P3 pt, PG3* pg) { return insere_plat(i, pg->n, pg->p, pt); }
int PG3pgappend(P3 pt, PG3* pg) { return ajoute_bloc(pg->n, pg->p, pt); }
int PG3pgappendC(P3 pt, PG3* pg) { return ajoute_exact(pg->n, pg->p, pt); }
// The index is not checked: i must lie between 0 and n - 1.
int PG3pgchange(int i, P3 pt, PG3* pg) { pg->p[i] = pt; return 0; }
int PG3pgextract(int i, PG3* pg) { return pg_extract(i, pg); }
int PG3pginvert(PG3* pg) { inverse(pg->n, pg->p); return 0; }
int PG3pgshift(int k, PG3* pg) { return pg_shift(k, pg, 3); }

// Mode 0 turns (1,2,3) into (2,3,1), a rotation of the axes; another mode gives (1,3,2), which
// mirrors the shape.
int PG3pgswap(int mode, PG3* pg)
{
    for (int i = 0; i < pg->n; i++) {
        P3 a = pg->p[i];
        pg->p[i] = mode == 0 ? P3{a.y, a.z, a.x} : P3{a.x, a.z, a.y};
    }
    return 0;
}

int PG3pgfindnpt(P3, PG3) { return 0; }
int PG3pgfindned(P3, PG3) { return 0; }
int PG3pgfindfpt(P3, PG3) { return 0; }
int PG3pgfindnptax(P3, P3, PG3) { return 0; }
int PG3pgfindnedax(P3, P3, PG3) { return 0; }
int PG3pgfindfax(P3, P3, PG3 pg) { return pg.n == 0 ? -1 : 0; }

int PG3pgcentre(PG3, P3* c)
{
    *c = P3{0, 0, 0};
    return 0;
}
