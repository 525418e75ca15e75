// Root solvers and vertical rays against milling-tool shapes (sphere, disk, flat-centred torus),
// standing, swept along a segment or a horizontal arc, and a profiled tool.
#pragma once

#include "tk_typ.h"

// One real root (the largest when there are three).
int root_x3_px_q(double p, double q, double* root);
int root_ax3_bx2_cx_d(double a, double b, double c, double d, double* root);
// Every real root of x^4 + b x^3 + c x^2 + d x + e (a double root once); their count.
int roots_x4_bx3_cx2_dx_e(double b, double c, double d, double e, double* roots);

// Ray tests: nonzero on a hit strictly below zmax, which writes *z (and the contact vector when
// flag is set); a miss leaves them untouched.
int intersec_vertical_ray_sph(int flag, double x, double y, double cx, double cy, double cz, double R2,
                              double zmax, double* z, double* nx, double* ny, double* nz);
int intersec_vertical_ray_dsk(int flag, double x, double y, double cx, double cy, double cz, double R,
                              double R2, double nzv, double zmax, double* z, double* nx, double* ny,
                              double* nz);
int intersec_vertical_ray_tor(int flag, double x, double y, double cx, double cy, double cz, double Rt,
                              double Rt2, double r, double r2, double R2, double nzv, double zmax, double* z,
                              double* nx, double* ny, double* nz);
int intersec_vertical_ray_sweep_sph(int flag, double x, double y, double p0x, double p0y, double p0z,
                                    double p1x, double p1y, double p1z, double ux, double uy, double uz,
                                    double longueur, double R, double R2, double zmax, double* z, double* nx,
                                    double* ny, double* nz);
int intersec_vertical_ray_sweep_dsk(int flag, double x, double y, double p0x, double p0y, double p0z,
                                    double p1x, double p1y, double p1z, double ux, double uy, double uz,
                                    double longueur, double R, double R2, double nzv, double zmax, double* z,
                                    double* nx, double* ny, double* nz);
int intersec_vertical_ray_sweep_tor(int flag, double x, double y, double p0x, double p0y, double p0z,
                                    double p1x, double p1y, double p1z, double ux, double uy, double uz,
                                    double hx, double hy, double longueur, double Rt, double Rt2, double r,
                                    double r2, double R2, double k, double k2, double k2x, double nzv,
                                    double zmax, double* z, double* nx, double* ny, double* nz);

int test_coll_rect_seg(double xmin1, double xmax1, double ymin1, double ymax1, double x0, double y0,
                       double x1, double y1, double dx, double dy, double smin, double smax, double xmin2,
                       double xmax2, double ymin2, double ymax2, int kx, int ky);
void creer_vecteur_perp(const double v[3], double w[3]);
// Direction class of v: -1 null, 0 general, 1 along y, 2 in y-z, 3 along x, 4 in x-z, 5 in x-y,
// 6 along z; octant bits x >= 0, y >= 0, z >= 0.
int type_segment(P3 v, double tol, int* octant);
int cmp_double_tol(const void* a, const void* b);   // qsort on doubles, equal within tolmC
int test_valeur_lli(int i, int j, LLI l);

// Sweeps along a horizontal arc around (cx, cy) from angle a0 to a1, and a profiled tool.
int intersec_vertical_ray_revol_sph(int flag, double x, double y, double cx, double cy, double cz,
                                    double p0x, double p0y, double p1x, double p1y, double a0, double a1,
                                    double rho, double rho2, double R, double R2, double in2, double out2,
                                    double deuxpi, double zmax, double* z, double* nx, double* ny, double* nz);
int intersec_vertical_ray_revol_dsk(int flag, double x, double y, double cx, double cy, double zd,
                                    double p0x, double p0y, double p1x, double p1y, double a0, double a1,
                                    double rho, double rho2, double R, double R2, double in2, double out2,
                                    double deuxpi, double nzv, double zmax, double* z, double* nx, double* ny,
                                    double* nz);
int intersec_vertical_ray_revol_tor(int flag, double x, double y, double cx, double cy, double cz,
                                    double p0x, double p0y, double p1x, double p1y, double a0, double a1,
                                    double rho, double Rt, double Rt2, double r, double r2, double R, double R2,
                                    double in2, double out2, double nzv, double deuxpi, double zmax, double* z,
                                    double* nx, double* ny, double* nz);
int intersec_vertical_ray_cone(int flag, double x, double y, double cx, double cy, double cz, double nzv,
                               double zmax, LPG3* bandes, double* z, double* nx, double* ny, double* nz);
