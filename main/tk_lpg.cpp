// Lists of polygons and lists of them, over the nested-list steps.
#include "tk_lpg.h"
#include "tk_nid.h"
#include "tk_pg2.h"
#include "tk_pg3.h"

// Manages lists of 3D and 2D polygons, and lists of those lists, by binding the nested-list
// templates to each member type. Ordinary insertions copy the polygon deeply, so the caller keeps
// its own, while the _sans_duplic forms take over the caller's storage. Names ending in C use
// exact areas and the others blocks, and a list must be freed under the scheme that built it. The
// 3D side reads and sets the global INITLISTE; the 2D side neither reads nor changes it.
LPG3 PG3lpg0 = {0, nullptr};
LLPG3 PG3llpg0 = {0, nullptr};
LPG2 PG2lpg0 = {0, nullptr};
LLPG2 PG2llpg0 = {0, nullptr};

using namespace tk;

namespace {

int dupPG3(PG3* s, PG3* d) { return PG3pgduplic(*s, d); }
int dupPG3C(PG3* s, PG3* d) { return PG3pgduplicC(*s, d); }
int dupPG2(PG2* s, PG2* d) { return PG2pgduplic(*s, d); }
int dupPG2C(PG2* s, PG2* d) { return PG2pgduplicC(*s, d); }

// With the last field true, a duplicate allocates its records unfilled and sets each one to the
// empty value just before copying into it. The empty value matters on failure too: a member whose
// copy failed is still passed to the free function.
const Ops<PG3> opsPG3 = {dupPG3, dupPG3C, PG3pgfree, PG3pgfreeC, {0, 0, nullptr}, true};
const Ops<LPG3> opsLPG3 = {PG3lpgduplic, PG3lpgduplicC, PG3lpgfree, PG3lpgfreeC, {0, nullptr}, true};
// The block duplicate of a list of 3D lists leaves the switch alone.
const Ops<LPG3> opsLPG3_fixe = {PG3lpgduplic, PG3lpgduplicC, PG3lpgfree, PG3lpgfreeC, {0, nullptr}, false};
// With false here, the records are all set to empty at allocation and INITLISTE is left alone.
const Ops<PG2> opsPG2 = {dupPG2, dupPG2C, PG2pgfree, PG2pgfreeC, {0, 0, nullptr}, false};
const Ops<LPG2> opsLPG2 = {PG2lpgduplic, PG2lpgduplicC, PG2lpgfree, PG2lpgfreeC, {0, nullptr}, false};

template <class L, class M>
int libere(L* l, int (*fr)(M*), bool exact)
{
    // nid_free reads the list at once, so a null list is stopped here and counts as success.
    return l ? nid_free(l, fr, exact) : 0;
}

// Stores the caller's own record at place i.
template <class L, class M>
int prend(int i, M* m, L* l, bool bascule)
{
    // The record is copied bit for bit and its storage now belongs to the list: the caller must
    // not free *m after a 0. On TK_MEMOIRE or TK_INDICE nothing was stored and the caller still
    // owns it. INITLISTE goes to 1 in both cases when bascule is set.
    int r = insere_enreg(i, l->n, l->l, *m);
    if (bascule) INITLISTE = 1;
    return r;
}

}  // namespace

int PG3lpginit(LPG3* l) { *l = PG3lpg0; return 0; }
int PG3lpgfree(LPG3* l) { return libere(l, PG3pgfree, false); }
int PG3lpgfreeC(LPG3* l) { return libere(l, PG3pgfreeC, true); }
int PG3lpgalloc(int n, LPG3* l) { return nid_alloc(n, l, PG3pg0, false, INITLISTE == 1); }
int PG3lpgallocC(int n, LPG3* l) { return nid_alloc(n, l, PG3pg0, true, INITLISTE == 1); }
int PG3lpgduplic(LPG3* s, LPG3* d) { return nid_duplic(s, d, opsPG3, false); }
int PG3lpgduplicC(LPG3* s, LPG3* d) { return nid_duplic(s, d, opsPG3, true); }
int PG3lpginsert(int i, PG3* m, LPG3* l) { return nid_insert(i, m, l, opsPG3); }
int PG3lpgappend(PG3* m, LPG3* l) { return nid_append(m, l, opsPG3); }
int PG3lpgappendC(PG3* m, LPG3* l) { return nid_appendC(m, l, opsPG3); }
// The new copy is made before the old polygon is freed, so a failed copy leaves the list as it
// was. The caller guarantees that i is in range.
int PG3lpgchange(int i, PG3* m, LPG3* l) { return nid_change(i, m, l, opsPG3); }
// Frees the polygon with the block free, so the member must be in block storage. A null list or an
// index out of range is ignored.
int PG3lpgextract(int i, LPG3* l) { return nid_extract(i, l, PG3pgfree); }
int PG3lpginvert(LPG3* l) { inverse(l->n, l->l); return 0; }
int PG3lpgconcat(LPG3* s, LPG3* d) { return nid_concat(s, d, opsPG3); }
int PG3lpginsert_sans_duplic(int i, PG3* m, LPG3* l) { return prend(i, m, l, true); }
// l->n as the index makes this an append, growing the area first when its blocks are full.
int PG3lpgappend_sans_duplic(PG3* m, LPG3* l) { return prend(l->n, m, l, true); }

int PG3llpginit(LLPG3* l) { *l = PG3llpg0; return 0; }
int PG3llpgfree(LLPG3* l) { return libere(l, PG3lpgfree, false); }
int PG3llpgfreeC(LLPG3* l) { return libere(l, PG3lpgfreeC, true); }
int PG3llpgalloc(int n, LLPG3* l) { return nid_alloc(n, l, PG3lpg0, false, INITLISTE == 1); }
int PG3llpgallocC(int n, LLPG3* l) { return nid_alloc(n, l, PG3lpg0, true, INITLISTE == 1); }
// Only the outer allocation leaves INITLISTE alone. Each member goes through PG3lpgduplic, which
// sets it to 1, so after copying a non-empty list the switch reads 1.
int PG3llpgduplic(LLPG3* s, LLPG3* d) { return nid_duplic(s, d, opsLPG3_fixe, false); }
int PG3llpgduplicC(LLPG3* s, LLPG3* d) { return nid_duplic(s, d, opsLPG3, true); }
int PG3llpginsert(int i, LPG3* m, LLPG3* l) { return nid_insert(i, m, l, opsLPG3); }
int PG3llpgappend(LPG3* m, LLPG3* l) { return nid_append(m, l, opsLPG3); }
int PG3llpgappendC(LPG3* m, LLPG3* l) { return nid_appendC(m, l, opsLPG3); }
int PG3llpgchange(int i, LPG3* m, LLPG3* l) { return nid_change(i, m, l, opsLPG3); }
int PG3llpgextract(int i, LLPG3* l) { return nid_extract(i, l, PG3lpgfree); }
int PG3llpginvert(LLPG3* l) { inverse(l->n, l->l); return 0; }

int PG2lpginit(LPG2* l) { *l = PG2lpg0; return 0; }
int PG2lpgfree(LPG2* l) { return libere(l, PG2pgfree, false); }
int PG2lpgfreeC(LPG2* l) { return libere(l, PG2pgfreeC, true); }
// The members are set to empty whatever INITLISTE says, so the list can be freed at once even if
// it was never filled.
int PG2lpgalloc(int n, LPG2* l) { return nid_alloc(n, l, PG2pg0, false, true); }
int PG2lpgallocC(int n, LPG2* l) { return nid_alloc(n, l, PG2pg0, true, true); }
int PG2lpgduplic(LPG2* s, LPG2* d) { return nid_duplic(s, d, opsPG2, false); }
int PG2lpgduplicC(LPG2* s, LPG2* d) { return nid_duplic(s, d, opsPG2, true); }
int PG2lpginsert(int i, PG2* m, LPG2* l) { return nid_insert(i, m, l, opsPG2); }
int PG2lpgappend(PG2* m, LPG2* l) { return nid_append(m, l, opsPG2); }
int PG2lpgappendC(PG2* m, LPG2* l) { return nid_appendC(m, l, opsPG2); }
int PG2lpgchange(int i, PG2* m, LPG2* l) { return nid_change(i, m, l, opsPG2); }
int PG2lpgextract(int i, LPG2* l) { return nid_extract(i, l, PG2pgfree); }
int PG2lpginvert(LPG2* l) { inverse(l->n, l->l); return 0; }
// The deep copy of s is built apart, then its records move behind those of d; only the working
// array is freed, as the polygons now belong to d.
int PG2lpgconcat(LPG2* s, LPG2* d) { return nid_concat(s, d, opsPG2); }
int PG2lpginsert_sans_duplic(int i, PG2* m, LPG2* l) { return prend(i, m, l, false); }
int PG2lpgappend_sans_duplic(PG2* m, LPG2* l) { return prend(l->n, m, l, false); }

int PG2llpginit(LLPG2* l) { *l = PG2llpg0; return 0; }
int PG2llpgfree(LLPG2* l) { return libere(l, PG2lpgfree, false); }
int PG2llpgfreeC(LLPG2* l) { return libere(l, PG2lpgfreeC, true); }
int PG2llpgalloc(int n, LLPG2* l) { return nid_alloc(n, l, PG2lpg0, false, true); }
int PG2llpgallocC(int n, LLPG2* l) { return nid_alloc(n, l, PG2lpg0, true, true); }
int PG2llpgduplic(LLPG2* s, LLPG2* d) { return nid_duplic(s, d, opsLPG2, false); }
int PG2llpgduplicC(LLPG2* s, LLPG2* d) { return nid_duplic(s, d, opsLPG2, true); }
int PG2llpginsert(int i, LPG2* m, LLPG2* l) { return nid_insert(i, m, l, opsLPG2); }
int PG2llpgappend(LPG2* m, LLPG2* l) { return nid_append(m, l, opsLPG2); }
int PG2llpgappendC(LPG2* m, LLPG2* l) { return nid_appendC(m, l, opsLPG2); }
int PG2llpgchange(int i, LPG2* m, LLPG2* l) { return nid_change(i, m, l, opsLPG2); }
int PG2llpgextract(int i, LLPG2* l) { return nid_extract(i, l, PG2lpgfree); }
int PG2llpginvert(LLPG2* l) { inverse(l->n, l->l); return 0; }

int PG3lpgorder2(LPG3*, LLPG3*, LLI*) { return 0; }
int PG3lpgorderpl(LPG3*, LLPG3*, LLI*) { return 0; }
int PG3lpgcentre(LPG3, P2*, P3*) { return 0; }
int PG2lpgorder2(LPG2*, LLPG2*, LLI*) { return 0; }
int PG2lpgswap(int, int, LPG2*) { return 0; }
int PG2lpgorder(LPG2*) { return 0; }
P3 PG3lpgnormal(LPG3*) { return P3{0, 0, 0}; }
P3 PG3lpgfindfpt(P3, LPG3) { return P3{0, 0, 0}; }
P3 PG3lpgfindfax(P3, P3, LPG3*) { return P3{0, 0, 0}; }
P3 PG3llpgnormal(LLPG3*) { return P3{0, 0, 0}; }
P2 PG2llpgnormal(LLPG2*) { return P2{0, 0}; }
