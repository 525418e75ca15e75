// 3D polygons: container operations, geometry, cleaning and cutting.
#pragma once

#include "tk_typ.h"

// Container operations. Results 0, TK_MEMOIRE or TK_INDICE. Sources by value, changed polygons
// by pointer. Every move to a new area keeps close.
int PG3pginit(PG3* pg);
int PG3pgfree(PG3* pg);                        // null or n = 0: nothing
int PG3pgfreeC(PG3* pg);
int PG3pgalloc(int n, PG3* pg);                // n = 0: only n set; else close = 0
int PG3pgallocC(int n, PG3* pg);
int PG3pgduplic(PG3 src, PG3* dst);            // earlier storage of dst is not released
int PG3pgduplicC(PG3 src, PG3* dst);
int PG3pgconcat(PG3 src, PG3* dst);
int PG3pginsert(int i, P3 pt, PG3* pg);
int PG3pgappend(P3 pt, PG3* pg);
int PG3pgappendC(P3 pt, PG3* pg);
int PG3pgchange(int i, P3 pt, PG3* pg);        // i must be below n
int PG3pgextract(int i, PG3* pg);              // i at or past n: nothing
int PG3pginvert(PG3* pg);
int PG3pgshift(int k, PG3* pg);                // closed, 3 points or more: point k first
int PG3pgswap(int mode, PG3* pg);              // 0: (y, z, x); else (x, z, y)
int PG3pgfindnpt(P3 pt, PG3 pg);               // reserved: 0
int PG3pgfindned(P3 pt, PG3 pg);               // reserved: 0
int PG3pgfindfpt(P3 pt, PG3 pg);               // reserved: 0
int PG3pgfindnptax(P3 pt, P3 ax, PG3 pg);      // reserved: 0
int PG3pgfindnedax(P3 pt, P3 ax, PG3 pg);      // reserved: 0
int PG3pgfindfax(P3 pt, P3 ax, PG3 pg);        // reserved: -1 without points, else 0
int PG3pgcentre(PG3 pg, P3* c);                // reserved: c = (0, 0, 0)

// Geometry. Segment i joins points i - 1 and i.
int PG3pgplane(PG3 pg, P3* centre, P3* normale);   // normal towards +z
int PG3pglength(PG3 pg, double* longueur);
int PG3pgarclenpar(PG3 pg, LD* par);               // block storage, 0 to 1
int PG3pgarclenpos(PG3 pg, LD par, double s, P3* pt);
int PG3pgprjpt(P3 q, PG3 pg, double* d2, int* i1, int* i2, P3* pt);
int PG3pgsplit(PG3 pg, int k, PG3* a, PG3* b);
int PG3pgsegbox(PG3 pg, PG3* segmin, PG3* segmax, P3* bmin, P3* bmax);
int PG3pgbox(PG3 pg, P3* bmin, P3* bmax);
int PG3pgorderpt(PG3* pg, LI* perm);               // perm must own n ints
int PG3pgcompress(double e, int* nb, PG3* pg, LI* map);
double sqrdist_pt_seg(P3 q, P3 a, P3 b);
double sqrdist_pt_seg2d(P2 q, P2 a, P2 b);
double sqrdist_pt_pt(P3 a, P3 b);
P3 PG3pgnormal(PG3 pg, double* v);                 // reserved: (0, 0, 0)

// Cleaning and cutting. Results of cleand / cleana are new block polygons.
int PG3pgcleand(PG3 pg, double tol, PG3* res);
int PG3pgcleana(PG3 pg, double tol, PG3* res);
int PG3pgclean(PG3* pg, double tol);
int PG3pgcleanC(PG3* pg, double tol);
int PG3pgextrimaxy(PG3 pg, LD* xs, LD* ys);
int marquer_ang_vif_polygone(PG3 pg, double alpha, LI* marques);
int decoupe_polygone(PG3 pg, double alpha, LPG3* morceaux);
