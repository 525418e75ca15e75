// Point lists of parameter-space curves and the closing of (u, v) polylines, for the surface
// intersection, blend and joint-plane commands (zvsu).
#pragma once

#include "bd_cou.h"

// One point of a curve: patch parameters and the point of the patch there.
struct RC_PT {
    double u, v;
    double x, y, z;
};

// A list of exactly n points; the array belongs to the list, not read when n is 0.
struct RC_LPT {
    int n;
    RC_PT* pt;
};

// A list of exactly n point lists; it owns the member records and their arrays.
struct RC_LLPT {
    int n;
    RC_LPT* lpt;
};

// The lists grow by one element a call, through mallocC; every release passes the exact size.
// The appends give 0, or -1 when the allocation fails (the list then unchanged).
void lpt_init(RC_LPT* l);
void lpt_libere(RC_LPT* l);
int lpt_ajout(RC_PT p, RC_LPT* l);
void llpt_init(RC_LLPT* ll);
void llpt_libere(RC_LLPT* ll);
int llpt_ajout(RC_LPT l, RC_LLPT* ll);  // ll takes over the point array

// 1 when no member of ll has the candidate's end points (in either order, within epsuv).
int lpt_nouvelle(RC_LPT l, RC_LLPT* ll);
int test_meme_courbe(double* a1, double* a2, double* b1, double* b2);
double dist_2pts_uv_2d(double* a, double* b);

// The point and unit normal of a patch drawn; a new curve reported on standard output and drawn.
int debug_point_joint(CARREAU c, RC_PT p);
int debug_courbe_joint(CARREAU c, RC_LPT l);

// n pairs (u, v) simplified (simplifier 1: iso-parameter runs reduced to their ends) and closed
// along the border of the unit square (sens 1 counter-clockwise, -1 clockwise, other values do not
// close). The new array of *nb pairs (nb x 16 bytes, mallocC) goes to the caller; 0, or -1.
int iso_ferme_uv(int n, double* uv, int simplifier, int sens, int* nb, double** resultat);
int iso_lpt(RC_LPT* l);
int ferme_lpt(RC_LPT* l, int sens);
int bghd(int coin, RC_LPT* l);
int meme(RC_LPT* l, int bord);
