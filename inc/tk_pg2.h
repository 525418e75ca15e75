// 2D polygons: container operations, sweep, containment, orientation and plane primitives.
#pragma once

#include "tk_typ.h"

// Container operations: as the 3D polygons, except that duplic does not empty the destination
// first and shift turns every closed polygon.
int PG2pginit(PG2* pg);
int PG2pgfree(PG2* pg);
int PG2pgfreeC(PG2* pg);
int PG2pgalloc(int n, PG2* pg);
int PG2pgallocC(int n, PG2* pg);
int PG2pgduplic(PG2 src, PG2* dst);
int PG2pgduplicC(PG2 src, PG2* dst);
int PG2pgconcat(PG2 src, PG2* dst);
int PG2pginsert(int i, P2 pt, PG2* pg);
int PG2pgappend(P2 pt, PG2* pg);
int PG2pgappendC(P2 pt, PG2* pg);
int PG2pgchange(int i, P2 pt, PG2* pg);
int PG2pgshift(int k, PG2* pg);
int PG2pgextract(int i, PG2* pg);
int PG2pginvert(PG2* pg);
int PG2pgsplit(PG2 pg, int k, PG2* a, PG2* b);
// Outline of a closed convex polygon swept along d: 0, 1 when it cannot be built, TK_MEMOIRE.
int PG2pgsweep(PG2 pg, P2 d, PG2* res);
int PG2pgangle(PG2 pg);                 // reserved: 0
int PG2pgfindnpt(P2 pt, PG2 pg);        // reserved: 0
int PG2pgfindned(P2 pt, PG2 pg);        // reserved: 0
int PG2pgcentre(PG2 pg, P2* c);         // reserved: nothing written

// Containment codes: 0 outside, 1 on the boundary (undecided for polygons), 2 inside.
// Chain data: ends (one past each chain's last point), per-chain box corners, whole box.
int PG2isptinpg(P2* q, PG2* pg, PG2* cmin, PG2* cmax, LI* fins, P2* bmin, P2* bmax, int* code);
int PG2isptinlpg(P2* q, LPG2* lpg, LPG2* cmin, LPG2* cmax, LLI* fins, PG2* bmin, PG2* bmax,
                 int* code);
// The same through the buffer table, which it opens and releases: 0 or the buffer's failure
// (the code then unchanged).
int PG2isptinpg_tam(P2 q, PG2 pg, int* code);
int PG2ispginpg(PG2* a, PG2* amin, PG2* amax, LI* afins, P2* abmin, P2* abmax,
                PG2* b, PG2* bcmin, PG2* bcmax, LI* bfins, P2* bbmin, P2* bbmax, int tous,
                int* code);
// -1 below 3 points; 0 counter-clockwise (orientation 1); 1 otherwise.
int PG2ispgtrigo(PG2 pg, int* orientation);
int PG2ispgtrigo1(PG2 pg, int* orientation);
double G2angvc(P2 v);                   // [0, 2 pi)
double G2ang2vc360(P2 u, P2 v);         // from u to v counter-clockwise, [0, 2 pi)
int PG2ispginuzn(void);                 // reserved: 0

// Plane primitives.
struct Edge;
int G2vect2pt(P2 a, P2 b, P2* v);       // -1 when |v|^2 < tolmC
int G2dr_cart(P2 q, P2 u, double* a, double* b, double* c);
int G2dr_cart2pt(P2 p1, P2 p2, double* a, double* b, double* c);
int G2det2(P2 u, P2 v, double* det);
P2 G2prod2vect(P2 u, P2 v);
double G2prodscal(P2 u, P2 v);
double G2sqrdist_pt_seg(P2 q, S2 s);    // to the infinite line of s
int G2appart_seg(P2 q, S2 s, int* code); // 0 off, 1 between, 2 start, 3 end
int G2test2pt(P2 a, P2 b);
int G2pdvct3pt(P2 a, P2 b, P2 c);
// Kind: 0 none, 1 one common point, 2 to 7 overlaps named by the two positions.
int G2Weiler_pntint2seg(Edge* e1, Edge* e2, P2* pt, int* pos1, int* pos2, int* type);
int G2inter_segseg(S2 s1, S2 s2, P2* pt, int* pos1, int* pos2, int* type);
