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
// The two halves at the middle (t is not read: every caller halves there) in two new arrays of
// nbp poles; 0, 1 for another kind, 2 no memory.
int divise_courbe(double* poles, int nbp, int kind, double** first_half, double** second_half, double t);
// The poles' box in slot (6 doubles: minima, maxima); 1 when below tol on every axis.
int det_boite_englo_courbe(int slot, int nbp, double* poles, int kind, double tol, double* boxes);
// 1 when boxes i and j meet within tolmC.
int det_inter_boite(int i, int j, double* boxes);

// Surface fitting through section and guide curves. Entries: per direction d (0 sections, 1
// guides of a sweep) and curve c, nbe_ent[d][c] entries; entry e holds nbc_ent[d][c][e] Bezier
// pieces of nbp_ent[d][c][e] poles (rat + 3 doubles a pole) at tab_ent[d][c][e][p], with a
// length or fraction each at tab_lon[d][c][e][p]. Result work arrays: per cell column i and
// row j, sub-patch (a, b) nets tab_sor[i][a][j][b] (nbpu[i] x nbpv[j] poles, u fastest) and
// their boxes min/max[i][a][j][b]. Every array is zeroed when made: desalloue_entrees_surface
// and desalloue_travail_surface take whatever a failed step left. Codes: 0 done, or those below,
// or the curve library's.
#define SU_FIT_LONGUEUR 66      // a curve or marker segment of no length
#define SU_FIT_PLAN 117         // change of work plane impossible
#define SU_FIT_REFERENCE 158    // not a valid reference element
#define SU_FIT_SEGMENT 205      // not a segment
#define SU_FIT_ELEMENT 231      // an element that gives no pieces
#define SU_FIT_RANGEE 243       // an interpolated frame row of no length
#define SU_FIT_CERCLE 259       // arc conversion failed
#define SU_FIT_MEMOIRE (-12254) // not enough memory
#define SU_FIT_TRAVERS (-12255) // a pole count across other than 2 or 4
#define SU_FIT_INVALIDE (-9997) // an element or surface not valid
#define SU_FIT_CARREAU (-12250) // the surface's patch cannot be read
#define SU_FIT_ISO_CAS (-12251) // a patch kind other than Bezier
#define SU_FIT_ISO (-12252)     // iso-curve extraction failed
#define SU_FIT_FRENET (-12253)  // no frame at a guide piece

int alloue_adresse_surface(int*** t_nbe_ent, int**** t_nbc_ent, int**** t_nbp_ent, double****** t_tab_ent,
                           double***** t_tab_lon);
int desalloue_adresse_surface(int** nbe_ent, int*** nbc_ent, int*** nbp_ent, double***** tab_ent,
                              double**** tab_lon);
int desalloue_entrees_surface(int rat, int* cpt, int** deb, int** nbe_ent, int*** nbc_ent, int*** nbp_ent,
                              double***** tab_ent, double**** tab_lon);
int alloue_travail_surface(int rat, int nbeu, int nbev, int** t_nbcu, int** t_nbcv, int** t_nbpu, int** t_nbpv);
int desalloue_travail_surface(int rat, int nbeu, int nbev, int* nbcu, int* nbcv, int* nbpu, int* nbpv,
                              double***** pos_tabres, double***** min, double***** max);

// Reading: modes 0 (as they are), 1 (multi-section, markers), 2 to 4 (pipe sections on the
// guide frames), 8 and 9 (first, or first and last, section a border tiso1, tiso2 of a surface
// element), 20 and 21 (pipe guides; 21 lengths in x-y). The sections of a direction come out
// with the same one-piece entries, split at the same length fractions, of equal pole counts.
int alloue_entrees_surface(int rat, int cas, int unisec, int bitsub, int bspline, double tolcourbe, int possrf,
                           int tgtsrf, int* cpt, int** deb, int tiso1, int tiso2, long npsur, double** tab_mat,
                           double** tab_tgt, int nbiso, int** nbe_ent, int*** nbc_ent, int*** nbp_ent,
                           double***** tab_ent, double**** tab_lon);
// Iso-curves of the first fit of a pipe (deb[0]: the patch list, cpt: its counts on entry, then
// the isos and guides) at every guide iso, carried by the frames.
int alloue_entrees_isopara(int rat, int cas, int* cpt, int** deb, int npsur, double** tab_mat, int nbiso,
                           int** nbe_ent, int*** nbc_ent, int*** nbp_ent, double***** tab_ent, double**** tab_lon);

// Pieces of one element: count, poles per piece, a new table of new pole arrays and a new array
// of lengths (the caller owns them; nothing is left on failure).
int nombre_courbes_unitaires(int ind, int bitsub, int bspline, double tolcourbe);
int det_poles_courbes(int rat, int cas, int unisec, int bitsub, int bspline, double tolcourbe, int possurf,
                      int tgtsurf, int ind, int bsens, int npsur, double** tab_mat, double** tab_tgt, int prem,
                      int nbri, int nbrip, double* loncol, double lonc, int* nbc, int* nbp, double*** pos_tabpol,
                      double** lon);
int det_poles_isoextr_ssproj(int rat, int cas, int bitsub, int ind, int npsur, int uv, double t, int* nbc, int* nbp,
                             double*** pos_tabpol, double** lon);
int det_poles_courbes_isopar(int rat, int cas, int bitsub, int ind, int npsur, int uv, double t, int* nbc, int* nbp,
                             double*** pos_tabpol, double** lon);
// Direction and axis point of segment element deb in plane nplanref (mod 2 or 12: the second
// point; mod 10 and above: first minus second).
int calcul_direction(int nplanref, int deb, int mod, int fin, int mof, double* vt, double* axe);

// Sweep frames: 12 doubles an iso (rows normal, binormal, tangent, then the origin).
int alloue_matrices_frenet(int rat, int cas, int npsur, int tgtefor, double*** t_tab_mat, double*** t_tab_tgt,
                           int** t_bit_tgt, int* nbiso, int* cpt, int** nbe_ent, int*** nbc_ent, int*** nbp_ent,
                           double***** tab_ent, double**** tab_lon);
int desalloue_matrices_frenet(double** tab_mat, double** tab_tgt, int* bit_tgt, int nbiso);
int det_matrices_frenet(int rat, int cas, int npsur, int nbis, int* segetcourbe, int* seg, double* tab_mat,
                        int nbpcol, double* polcol);
int det_poles_isopara(int rat, CARREAU** liscar, int npsur, int nb_cu, int nb_cv, int nbpr, int nbis,
                      double** tab_mat, double loncol, double lontot, int* nbc, int* nbp, double*** pol,
                      double** lon);
int det_projec_isopara(int rat, int dernier, int npsur, int nb_cu, int nbde, int nbfi, double** tab_mat, int** nbp,
                       double**** pol);

// Cross curves at every iso line (tangent modes 0 to 8), patch nets between them, the patch
// list (type 110 + rat; merged: 112 or 113) and its merging.
int calcule_tangentes_carreau(int rat, int cas, double coef, int compt, int total, double** tab_tgt, int* bit_tgt,
                              int** nbe_ent, int*** nbc_ent, int*** nbp_ent, double***** tab_ent, int* degre,
                              double** tab_pol);
int interpolation_courbes(int rat, double coef, int nbeu, int nbev, int* nbcu, int* nbcv, int* nbpu, int* nbpv,
                          double***** tab_sor, double***** min, double***** max, double***** tab_ent,
                          double** tab_pol);
int min_max_poles(int rat, int nbpu, int nbpv, double* pole, double* min, double* max);
int ecrit_poles_carreaux(int npl, int cas, int rat, int nbeu, int nbev, int* nbcu, int* nbcv, int* nbpu, int* nbpv,
                         double***** pos_tabres, double***** min, double***** max, int* nb_u, int* nb_v,
                         CARREAU*** t_liscar, double* minsur, double* maxsur, int* type);
int recompose_surface_unique(int npl, int rat, int* nb_u, int* nb_v, CARREAU*** t_liscar, double* minsur,
                             double* maxsur, int* type);
int cree_coefhomogene_unitaire(int rat, int nbpu, int nbpv, double* pole);
int calcul_vecteur_minimum_surface(int rat, int compt, int total, int* nbpu, double***** tab_sor);

// Drawing.
int plcarreau_simple(int proj, double* cadre, CARREAU c, double u_espace, double u_pas, double v_espace,
                     double v_pas, int avec_poles);
int plisosurface(int fenetre, int elt, int coul_v0, int coul_u0, int coul_v1, int coul_u1);
int plfrontieres(int mode, CARREAU c, int coul_v0, int coul_v1, int coul_u0, int coul_u1);
