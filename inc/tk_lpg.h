// Lists of 3D and 2D polygons and lists of them: LPG3, LLPG3, LPG2, LLPG2.
#pragma once

#include "tk_typ.h"

// They own their polygons and the points, in one storage mode at every level. Sources of duplic
// and concat and the members given come by pointer and are copied deeply, except by the
// take-over operations (_sans_duplic), which store the caller's block polygon itself. Results 0,
// TK_MEMOIRE or TK_INDICE. The 2D lists always fill their allocations with empty members and never
// touch INITLISTE; the 3D ones fill while it is 1.

int PG3lpginit(LPG3* l);
int PG3lpgfree(LPG3* l);                 // null accepted
int PG3lpgfreeC(LPG3* l);
int PG3lpgalloc(int n, LPG3* l);
int PG3lpgallocC(int n, LPG3* l);
int PG3lpgduplic(LPG3* src, LPG3* dst);
int PG3lpgduplicC(LPG3* src, LPG3* dst);
int PG3lpginsert(int i, PG3* m, LPG3* l);
int PG3lpgappend(PG3* m, LPG3* l);
int PG3lpgappendC(PG3* m, LPG3* l);
int PG3lpgchange(int i, PG3* m, LPG3* l);     // frees the member replaced
int PG3lpgextract(int i, LPG3* l);             // frees the member removed
int PG3lpginvert(LPG3* l);
int PG3lpgconcat(LPG3* src, LPG3* dst);
int PG3lpginsert_sans_duplic(int i, PG3* m, LPG3* l);
int PG3lpgappend_sans_duplic(PG3* m, LPG3* l);

int PG3llpginit(LLPG3* l);
int PG3llpgfree(LLPG3* l);                 // null accepted
int PG3llpgfreeC(LLPG3* l);
int PG3llpgalloc(int n, LLPG3* l);
int PG3llpgallocC(int n, LLPG3* l);
int PG3llpgduplic(LLPG3* src, LLPG3* dst);
int PG3llpgduplicC(LLPG3* src, LLPG3* dst);
int PG3llpginsert(int i, LPG3* m, LLPG3* l);
int PG3llpgappend(LPG3* m, LLPG3* l);
int PG3llpgappendC(LPG3* m, LLPG3* l);
int PG3llpgchange(int i, LPG3* m, LLPG3* l);     // frees the member replaced
int PG3llpgextract(int i, LLPG3* l);             // frees the member removed
int PG3llpginvert(LLPG3* l);

int PG2lpginit(LPG2* l);
int PG2lpgfree(LPG2* l);                 // null accepted
int PG2lpgfreeC(LPG2* l);
int PG2lpgalloc(int n, LPG2* l);
int PG2lpgallocC(int n, LPG2* l);
int PG2lpgduplic(LPG2* src, LPG2* dst);
int PG2lpgduplicC(LPG2* src, LPG2* dst);
int PG2lpginsert(int i, PG2* m, LPG2* l);
int PG2lpgappend(PG2* m, LPG2* l);
int PG2lpgappendC(PG2* m, LPG2* l);
int PG2lpgchange(int i, PG2* m, LPG2* l);     // frees the member replaced
int PG2lpgextract(int i, LPG2* l);             // frees the member removed
int PG2lpginvert(LPG2* l);
int PG2lpgconcat(LPG2* src, LPG2* dst);
int PG2lpginsert_sans_duplic(int i, PG2* m, LPG2* l);
int PG2lpgappend_sans_duplic(PG2* m, LPG2* l);

int PG2llpginit(LLPG2* l);
int PG2llpgfree(LLPG2* l);                 // null accepted
int PG2llpgfreeC(LLPG2* l);
int PG2llpgalloc(int n, LLPG2* l);
int PG2llpgallocC(int n, LLPG2* l);
int PG2llpgduplic(LLPG2* src, LLPG2* dst);
int PG2llpgduplicC(LLPG2* src, LLPG2* dst);
int PG2llpginsert(int i, LPG2* m, LLPG2* l);
int PG2llpgappend(LPG2* m, LLPG2* l);
int PG2llpgappendC(LPG2* m, LLPG2* l);
int PG2llpgchange(int i, LPG2* m, LLPG2* l);     // frees the member replaced
int PG2llpgextract(int i, LLPG2* l);             // frees the member removed
int PG2llpginvert(LLPG2* l);

// Reserved entries: no effect, fixed results.
int PG3lpgorder2(LPG3* l, LLPG3* ll, LLI* o);
int PG3lpgorderpl(LPG3* l, LLPG3* ll, LLI* o);
int PG3lpgcentre(LPG3 l, P2* c2, P3* c3);
int PG2lpgorder2(LPG2* l, LLPG2* ll, LLI* o);
int PG2lpgswap(int i, int j, LPG2* l);
int PG2lpgorder(LPG2* l);
P3 PG3lpgnormal(LPG3* l);
P3 PG3lpgfindfpt(P3 p, LPG3 l);
P3 PG3lpgfindfax(P3 p, P3 ax, LPG3* l);
P3 PG3llpgnormal(LLPG3* l);
P2 PG2llpgnormal(LLPG2* l);
