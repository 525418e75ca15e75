// The uniform bicubic B-spline patch of the faceting code and its list.
#pragma once

#include "tk_typ.h"

// Pole (i, j) is pts.p[i * nbpv + j]; the record owns pts.p.
struct BS3 {
    int nbpu;
    int nbpv;
    PG3 pts;
};

// Holds its poles in exact storage (PG3pgduplicC / PG3pgfreeC); its own array in blocks of 50.
struct LBS3 { int n; BS3* l; };

extern LBS3 BS3lbs0;

struct CARREAU;

// Uniform cubic B-spline basis centred on 0 (support (-2, 2)): value, first and second
// derivative; DTbsobase takes kind 2 for the first derivative, 3 for the second, else the value.
double DTbsobase0(double x);
double DTbsobase1(double x);
double DTbsobase2(double x);
double DTbsobase(int kind, double x);

// Point and partial derivatives in u, v on [0, 1] (u -> a = (nbpu - 3) u + 1, likewise v);
// parameters are not clamped. Always 0; nothing is allocated.
int DTbsop(BS3 s, double u, double v, double* x, double* y, double* z);
int DTbsodpdu(BS3 s, double u, double v, double* x, double* y, double* z);
int DTbsodpdv(BS3 s, double u, double v, double* x, double* y, double* z);
int DTbsod2pdu2(BS3 s, double u, double v, double* x, double* y, double* z);
int DTbsod2pdv2(BS3 s, double u, double v, double* x, double* y, double* z);
int DTbsod2pduv(BS3 s, double u, double v, double* x, double* y, double* z);

// The natural cubic spline through src points first .. first + n (n >= 1) as the n + 3 poles
// of the uniform cubic B-spline written at dst points dst_first ...; 0, TK_MEMOIRE, or TK_INDICE
// for n below 1 (nothing written).
int DTobsint(BS3* src, BS3* dst, int n, int src_first, int dst_first);
// Interpolates the (nbpu + 1) x (nbpv + 1) data points of grid (counts are interval counts);
// grid then holds the (nbpu + 3) x (nbpv + 3) poles. Both arrays must hold that many points.
int DTbsoint(BS3* grid, BS3* work);
// Interpolates nu x nv points (point (i, j) at 3 (i nv + j)); nu, nv >= 2, else TK_INDICE. out
// receives (nu + 2) x (nv + 2) poles in block storage that the caller frees with PG3pgfree.
int mat_pts_surf_bspline(double* pts, int nu, int nv, BS3* out);
// The equivalent patch record (kind 3, uniform knots on [0, 1], its valid domain as the one
// limiting rectangle).
// The patch takes over arrays from mallocC: libere_carreau frees poles and knots, the caller
// adrnbp (1 int) and adrlim (1 pointer to 10 doubles). 0, or TK_MEMOIRE with none of them kept.
int bspline_uniform_carreau(BS3 s, CARREAU* patch);
