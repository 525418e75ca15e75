// Patch mathematics of the surface library (zvsu): evaluation, derivatives, frames, iso-curves,
// degree elevation, decomposition, inversion, NURBS copies and restriction of patches.
#pragma once

#include "bd_cou.h"

// Patch kinds (`cas`): 1 Bezier, 2 rational Bezier, 3 B-spline, 4 NURBS (poles u fastest, 3 or
// 4 weighted doubles a pole), 5 Coons (four boundary curves), 11 sphere, 12 cylinder, 13 cone,
// 14 torus (three definition points).
//
// Result codes: the point routines give 1 done, 0 degenerate, -1 kind not handled; the
// derivative and frame routines give 0 done. Work memory comes from mallocC and goes back
// before each routine returns.

// The parameter tolerance of patches; 0.001 at load.
extern double epsuv;

// Point evaluation.
int point_carreau(CARREAU c, double u, double v, double* pt);
int pt_carreau_poles(double* poles, int nbpu, int nbpv, int degu, int degv, double* noeuds_u, double* noeuds_v,
                     int nbnu, int nbnv, int cas, double u, double v, double* pt);

// Coons patches: four boundary curves, each as poles, pole count, degree, knots, knot count,
// kind. The point gives 1 done, 0 when a boundary curve fails (pt zero); the derivatives 0 done,
// else the curve's code (d zero).
#define SU_COURBE_ARGS(n) double *p##n, int nbp##n, int deg##n, double *nd##n, int nbn##n, int cas##n
int pt_carreau_coons(SU_COURBE_ARGS(0), SU_COURBE_ARGS(1), SU_COURBE_ARGS(2), SU_COURBE_ARGS(3), double u,
                     double v, double* pt);
int d1_u_carreau_coons(SU_COURBE_ARGS(0), SU_COURBE_ARGS(1), SU_COURBE_ARGS(2), SU_COURBE_ARGS(3), double u,
                       double v, double* d);
int d1_v_carreau_coons(SU_COURBE_ARGS(0), SU_COURBE_ARGS(1), SU_COURBE_ARGS(2), SU_COURBE_ARGS(3), double u,
                       double v, double* d);
int d2_u_u_carreau_coons(SU_COURBE_ARGS(0), SU_COURBE_ARGS(1), SU_COURBE_ARGS(2), SU_COURBE_ARGS(3), double u,
                         double v, double* d);
int d2_v_v_carreau_coons(SU_COURBE_ARGS(0), SU_COURBE_ARGS(1), SU_COURBE_ARGS(2), SU_COURBE_ARGS(3), double u,
                         double v, double* d);
int d2_u_v_carreau_coons(SU_COURBE_ARGS(0), SU_COURBE_ARGS(1), SU_COURBE_ARGS(2), SU_COURBE_ARGS(3), double u,
                         double v, double* d);
#undef SU_COURBE_ARGS
double fonct0(double x);
double fonct1(double x);
double fonct0_d1(double x);
double fonct1_d1(double x);
double fonct0_d2(double x);
double fonct1_d2(double x);

// Analytic patches from three points p0, p1, p2. The point gives 1 done, 0 for a degenerate
// definition (pt zero), -1 for a kind not 11..14 or u outside (-tolmC, 1 + tolmC); the
// derivatives 0, 1 (d zero), -1.
int pt_carreau_simple(int cas, double* points, double u, double v, double* pt);
int d1_u_carreau_simple(int cas, double* points, double u, double v, double* d);
int d1_v_carreau_simple(int cas, double* points, double u, double v, double* d);
int d2_u_u_carreau_simple(int cas, double* points, double u, double v, double* d);
int d2_v_v_carreau_simple(int cas, double* points, double u, double v, double* d);
int d2_u_v_carreau_simple(int cas, double* points, double u, double v, double* d);
int isopara_simple(int cas, double* points, int direction, double t, double t1, double t2, double** poles,
                   int* nbp, int* deg, double** noeuds, int* nbn, int* kind);

// Iso-curves (0 done); the result arrays come from mallocC and belong to the caller.
int isopara_poles(double* poles, int nbpu, int nbpv, int degu, int degv, double* noeuds_u, double* noeuds_v,
                  int nbnu, int nbnv, int kind, int direction, double t, double t1, double t2, double** out_poles,
                  int* out_nbp, int* out_deg, double** out_knots, int* out_nbn);
int iso_bz(double* poles, int nbpu, int nbpv, int direction, double t, double t1, double t2, double** out_poles,
           int* out_nbp);
int iso_bz_rat(double* poles, int nbpu, int nbpv, int direction, double t, double t1, double t2,
               double** out_poles, int* out_nbp);
int iso_bsp(double* poles, int nbpu, int nbpv, int degu, int degv, double* noeuds_u, double* noeuds_v, int nbnu,
            int nbnv, int direction, double t, double t1, double t2, double** out_poles, int* out_nbp,
            int* out_deg, double** out_knots, int* out_nbn);
int iso_nurbs(double* poles, int nbpu, int nbpv, int degu, int degv, double* noeuds_u, double* noeuds_v,
              int nbnu, int nbnv, int direction, double t, double t1, double t2, double** out_poles,
              int* out_nbp, int* out_deg, double** out_knots, int* out_nbn);
int isopar_general(CARREAU c, int direction, double t, double t1, double t2, double tol, double** poles,
                   int* nbp, int* deg, double** noeuds, int* nbn, int* cas);

// Derivatives and frames (0 done).
int point_derivee_u(CARREAU c, double u, double v, double* d);
int point_derivee_v(CARREAU c, double u, double v, double* d);
int point_derivee_seconde_u(CARREAU c, double u, double v, double* d);
int point_derivee_seconde_v(CARREAU c, double u, double v, double* d);
int point_derivee_croisee(CARREAU c, double u, double v, double* d);
int derivee_croisee_poles(double* poles, int nbpu, int nbpv, int degu, int degv, double* noeuds_u,
                          double* noeuds_v, int nbnu, int nbnv, int cas, double u, double v, double* d);
int deriv_crois_bz(double* poles, int nbpu, int nbpv, double** sortie, int* nbpu_s, int* nbpv_s);
int deriv_crois_bsp(double* poles, int nbpu, int nbpv, int degu, int degv, double* noeuds_u, double* noeuds_v,
                    int nbnu, int nbnv, double** sortie, int* nbpu_s, int* nbpv_s, int* degu_s, int* degv_s,
                    double** noeuds_u_s, double** noeuds_v_s, int* nbnu_s, int* nbnv_s);
int pt_deriv_crois_bz(double* poles, int nbpu, int nbpv, double u, double v, double* d);
int pt_deriv_crois_bz_rat(double* poles, int nbpu, int nbpv, double u, double v, double* d);
int pt_deriv_crois_bsp(double* poles, int nbpu, int nbpv, int degu, int degv, double* noeuds_u, double* noeuds_v,
                       int nbnu, int nbnv, double u, double v, double* d);
// Frame codes: 0 done, -1 no point, 1 u derivative failed, 2 |Su| < tolC, 3 v derivative failed,
// 4 |Sv| < tolC, 5 |tu x tv| < tolC.
int point_tangent_carreau(CARREAU c, double u, double v, double* pt, double* tu, double* tv);
int point_normale_carreau(CARREAU c, double u, double v, double* pt, double* n);
int point_triedre_carreau(CARREAU c, double u, double v, double* pt, double* tu, double* tv, double* n);
// Point and tangent directions (no degree or span factor): 0 done, 1 degenerate, -1 kind.
int pt_du_dv_carreau_poles(double* poles, int nbpu, int nbpv, int degu, int degv, double* noeuds_u,
                           double* noeuds_v, int nbnu, int nbnv, int cas, double u, double v, double* pt,
                           double* du, double* dv);

// Degree elevation of a Bezier net into a new array (the caller owns it); weight normalisation
// of a net list in place. Both 0.
int augmente_degre_carreau_poles(int rat, double* poles, int nbpu, int nbpv, int new_nbpu, int new_nbpv,
                                 double** sortie);
int optimise_nurbs(double*** nets, int nu, int nv, int nbpu, int nbpv);

// Patch lists: nv row pointers, each a row of nu patches by value.
int alloue_liste_carreau_surface(int nu, int nv, CARREAU*** liste);
int desalloue_liste_carreau_surface(int nu, int nv, CARREAU** liste);
int reaffecte_caracs_carreau(CARREAU* c);
int decomp_surf_poles(double* poles, int nbpu, int nbpv, int degu, int degv, double* noeuds_u, double* noeuds_v,
                      int nbnu, int nbnv, int kind, double**** nets, int* nu, int* nv, int* np_u, int* np_v);
int recomp_surf_poles(int source, int nu, int nv, CARREAU** liste, int rat, double** poles, int* nbpu,
                      int* nbpv, int* degu, int* degv, double** noeuds_u, double** noeuds_v, int* nbnu,
                      int* nbnv, int* largeur);

// Point inversion: 1 located (parameters and distance set), 0 not.
int cherche_pt_uv_carreau(CARREAU c, double* point, double us, double vs, double cote, double tol, double* dist,
                          double* u, double* v);
int raj_uv(int iu, int iv, double* uv, int n, CARREAU c);
int desalloue_structure_lisscar(CARREAU** liste, int nu, int nv);

// NURBS copy owning all its arrays; 0. Kinds 5 and 11 to 14 are refused with 1, the copy empty.
int su_alloc_transforme_carreau_nurbs(CARREAU* source, CARREAU* copie);
int su_desalloc_transforme_carreau_nurbs(CARREAU* copie);

// Splitting of a spline curve at t keeping side 1 (start to t) or 2 (t to end): 0 done, 1 not.
int separe_courbe(double* liste, int nbr_point, int degre, int nbr_noeud, double* noeud, int type, double t,
                  int cote, double** liste_sort, int* nbr_point_sort, int* degre_sort, int* nbr_noeud_sort,
                  double** noeud_sort);

// Crossings of two Bezier curves (kind 1, 3 doubles a pole, or 2, 4 weighted doubles), each on
// [0, 1]: pairs (t1, t2) appended to a table of SU_INT_MAX_PAIRES pairs after the *count there,
// each the start parameters of the pieces where a half piece became smaller than tol on every
// axis while boxes met; a pair within tolmC of the last one in either parameter is dropped.
// 0 done; SU_INT_ABANDON for a search abandoned (a further pair with the table full, no memory,
// a kind other than 1 or 2, a weight below tolmC, tol <= 0, *count outside 0..100), the table
// and *count then as they were.
#define SU_INT_MAX_PAIRES 100
#define SU_INT_ABANDON 1
int courbe_int_courbe(int nbp1, double* poles1, int kind1, int nbp2, double* poles2, int kind2, double tol,
                      int* count, double* pairs);
// One step on the pieces starting at (t1, t2), depth 1 for the whole curves: 1 done, 0 abandoned.
int c_int_c(int nbp1, double* poles1, int kind1, int nbp2, double* poles2, int kind2, double tol, int* count,
            double* pairs, double t1, double t2, int depth);
// The two halves at t in two new arrays of nbp poles; 0, 1 for another kind, 2 no memory.
int divise_courbe(double* poles, int nbp, int kind, double** first_half, double** second_half, double t);
// The poles' box in slot (6 doubles: minima, maxima); 1 when below tol on every axis.
int det_boite_englo_courbe(int slot, int nbp, double* poles, int kind, double tol, double* boxes);
// 1 when boxes i and j meet within tolmC.
int det_inter_boite(int i, int j, double* boxes);

// Drawing.
int plcarreau_simple(int proj, double* cadre, CARREAU c, double u_espace, double u_pas, double v_espace,
                     double v_pas, int avec_poles);
int plisosurface(int fenetre, int elt, int coul_v0, int coul_u0, int coul_v1, int coul_u1);
int plfrontieres(int mode, CARREAU c, int coul_v0, int coul_v1, int coul_u0, int coul_u1);
