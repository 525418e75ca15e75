// Patch and surface library (zvsu) for its callers: the patch mathematics (su_cal_f.h), the
// display records and drawing of patches and surfaces, and the panel transfers of surfaces.
#pragma once

#include "ba_dra.h"
#include "bd_cou.h"
#include "su_cal_f.h"

#include "bd_glo.h"

// Iso-parametric curve of a patch: direction 0 runs in u at v = t, any other in v at u = t,
// over [t1, t2]; tol is the chord tolerance of Coons patches. The poles (and knots) are new
// mallocC arrays owned by the caller. 0 done, -1 kind not handled (outputs untouched).
int isoparam(CARREAU c, int direction, double t, double t1, double t2, double tol, double** poles, int* nbp,
             int* deg, double** noeuds, int* nbn, int* cas);
// The part of a pole net over [ui, uf] x [vi, vf], reparametrised to the unit square, in new
// mallocC arrays. 0 done, 1 refused or failed, -1 kind not handled.
int repar_surf(double* poles, int nu, int nv, int dgu, int dgv, double* ndu, double* ndv, int nbndu,
               int nbndv, int type, double ui, double uf, double vi, double vf, double** poles_sort,
               int* nu_sort, int* nv_sort, int* dgu_sort, int* dgv_sort, double** ndu_sort,
               double** ndv_sort, int* nbndu_sort, int* nbndv_sort);
// Grid of nv rows of nu patches: a mallocC array of nv row pointers, each row of nu patches.
int libere_liste_carreau(CARREAU** liste, int nu, int nv);
// Cuts a spline patch into its Bezier patches (0 done); any other kind gives a 1 x 1 copy.
int decompose_surface(CARREAU c, CARREAU*** liste, int* nu, int* nv);
// Joins a grid of Bezier patches into one spline patch: 0 done, -1 a patch not Bezier.
int recompose_surface(CARREAU** liste, int nu, int nv, CARREAU* c);

// Display record of a surface element (decompose_surflim_bdd_dra for several or limited
// patches); the unlimited grids of patches one after the other. Both 0; the caller frees the
// three arrays.
int decompose_surface_bdd_dra(int groupe, int elt, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);
int grille_carreaux_bdd_dra(const CARREAU* carreaux, int nb_carreaux, int* nbc, int** nbp, double** pts,
                            GRX_POINT_POLY** pol);

// Redraws the pole nets of the curves and surfaces shown in window; 0.
int redessinepoles_c(int window);
// Draws the pole structure of one element in the windows that show it; 0.
int trace_eltpol(int window, int element);

// Draws a patch in a window and those that share its view; 0.
int plcarreau(int fenetre, CARREAU* carreau, int avec_poles);

// Redraws the four border polylines of a surface element's display record; 0.
int pl4iso_carreau(int window, int element);

// Draws one element in one window by mode (borders 64 to 68, pole structures 70 to 75).
int plsur_3d(int proj, double* cadre, int elt, int mode, int fen);

// Fills the body of the canonical-form panel for surface element elt.
int formes_canonique_surface(int elt);
// State handler of the surface panels: 1 when the change was theirs (*resultat the function
// code to run next, or 0), else 0.
int maj_state_surfaces(int genre, int item, int valeur, double reel, char* texte, int silencieux, int* resultat);

// Panel transfers of surfaces.
// zvsu: surfaces.
int affecte_state_surfaces(int ind);
int reinjecte_state_surfaces(int ind);

// Work plane in which the current surface intersection or blend command creates its result
// curves and the marching engine draws its traces; 1 at load, set by those commands.
extern int rc_plan_cre;

// Surface construction commands: (function code, element) -> the next function code.
int affiche_pref_surf(int nofo, int elt);
int creation_plan_topologique(int nofo, int elt);
// The points (x, y) of element elt of the current database in the direction it runs in its
// profile, at the chord tolerance epsuv, snapped onto 0 to 100 beyond epsuv outside; *pts a
// mallocC block of 16 *n bytes (null when *n is 0). 1, or 0 for an invalid element.
int polygonise_elt(int elt, int* n, double** pts);
int cree_courbe_topologique(int nofo, int elt);
// Base surfaces (20225 to 20228; 20229 builds nothing): creation, modification of element elt,
// and the executor of history code 20205.
int cree_surf_base(int nofo, int elt);
int surf_base_modif(int nofo, int elt);
// Writes a base-surface element and its history record (*elt filled on creation); 0 or 6.
int ecrit_surf_base(int nouveau, int code, int trait, int couche, int niveau, int couleur, int nb, int nbu, int nbv,
                    int plan, TRIPLET centre, double v1, double v2, int* elt);
// The one patch of kind 11 to 14 about centre with radii r1, r2 into a new 1 x 1 list, and its
// box; 0, 243 dimensions refused (nothing built), 83 no memory.
int exec_surf_simple(int cas, int plan, const double* centre, double r1, double r2, CARREAU*** patches,
                     double* mini, double* maxi);
// The 1 x 1 list of the patch of three poles (taken over); 0, 83 no memory.
int ecrit_carreau_simple(int cas, int plan, double* poles, CARREAU*** patches, double* mini, double* maxi);
// Ruled surfaces, pipes and Coons surfaces from profiles (20230 to 20249), the modification of
// element elt and the executor of history 20210 (the writer is in su_cmd.h).
int cree_surf_gauches(int nofo, int elt);
int surf_gauches_modif(int nofo, int elt);
// Builders of swept and section surfaces from curve elements (chains by their first element):
// nv rows of nu patches (a new list), the box widened, the element type (110 to 114); 0 or an
// error code. The pipe: the first nb / 2 curves are the path, the others the sections.
int exec_surf_tuyau(int rat, int sous_cas, int bout, int option_chemin, int cercles, double tol_cercle, double coef,
                    int option_reperes, int option9, int option10, long plan, int nb, int* courbes, int* nu, int* nv,
                    CARREAU*** patches, double* mini, double* maxi, int* type);
// Through nb sections; mode 10 imposes tangents from nb_vecteurs vectors of 3 doubles (free
// ends when too few are given), mode 1 leaves the ends free.
int exec_surf_multi(int rat, int mode, int cercles, double tol_cercle, double coef, int option_tangentes,
                    double* vecteurs, int nb_vecteurs, long plan, int nb, int* sections, int tiso1, int tiso2, int* nu,
                    int* nv, CARREAU*** patches, double* mini, double* maxi, int* type);
// The Coons patch of four curves (variante 1) or three (2, the fourth side collapsed to the
// start of the first); 293 a corner that does not meet, 294 a loop left open.
int exec_surf_coons(int rat, int variante, int cercles, double tol_cercle, long plan, int* courbes, int* nu, int* nv,
                    CARREAU*** patches, double* mini, double* maxi, int* type);
int cree_surf_isoparam(int nofo, int elt);
// The iso-curve of patch c at t in direction (0 constant v, 1 constant u) with tolerance tol into
// k (new arrays); beyond 0 to 1 a spline or Bezier patch extends its first or last Bezier piece
// (grid of nr rows of nc patches). 1 made, 0 not.
int calcul_isoparam(CARREAU c, CARREAU** grille, int nc, int nr, int direction, double t, double tol, COURBE* k);
int cree_surf_lien(int nofo, int elt);
int cree_surf_parallele(int nofo, int elt);
// Writes a parallel-surface element (type 113) and its history record: the source with its
// side and distance, the panel values kept with it; 0 or 6 (table full).
int ecrit_surf_parallele(int trait, int couche, int niveau, int couleur, int nb, int nbu, int nbv, int plan,
                         int entier3, int source, int cote, double distance, double d6, int d7, double d8, int d9,
                         double d10, int* elt);
// Patch s turned into *r (new pole and knot arrays) so that the signed border lies on the column
// u = 1 (cote 0) or u = 0 (other) and runs along v, reversed for a negative border; 0 or 83.
int reoriente_surface(int cote, CARREAU s, int bord, CARREAU* r);
// The same, then cut into its Bezier grid (nr rows of nc patches, freed by the caller); 0 or a code.
int reoriente_decompose_surface(int cote, CARREAU s, int bord, CARREAU*** grille, int* nc, int* nr);
// Samples of a Bezier grid (su x sv per patch, shared edges), moved by distance along the unit
// normal, carried from the patch plane into plan: nv rows of nu points and u tangents, nu columns
// of nv points and v tangents, with their flags. 0, 117 (planes), 100 (no normal near a sample).
int affecte_caracs_offset_surface(int plan, int plan_carreau, int su, int sv, CARREAU** grille, int nc, int nr,
                                  double distance, int* nu, int* nv, int*** drl, int*** drc, double*** tgl,
                                  double*** tgc, double*** ptl, double*** ptc);
int desalloue_caracs_offset_surface(int nu, int nv, int** drl, int** drc, double** tgl, double** tgc, double** ptl,
                                    double** ptc);
// Cubic chains through every row and column of samples and one rational patch per cell between
// them, merged into one patch (a new list of *nbcu x *nbcv); the box widened; 0 or a code.
int creation_courbes_interpolation(int nb, int nbu, int nbv, int plan, double coef, int nu, int nv, int** drl,
                                   int** drc, double** tgl, double** tgc, double** ptl, double** ptc, int* nbcu,
                                   int* nbcv, CARREAU*** grille, double* mini, double* maxi, int* type);
// Standard surfaces (20220 to 20224: tabulated, revolution, between two profiles, translated
// pipe), the modification of element elt and the executor of history 20200.
int cree_surf_standards(int nofo, int elt);
int surf_standards_modif(int nofo, int elt);
// Builders without interpolation (results as exec_surf_tuyau): the profile elements[0] between
// two offsets (a reference's pt, or the direction of its segment p0), about an axis (pt, or the
// vector of p0 by mode m0, with its point) from angles[0] over angles[1], or carried along the
// path elements[1] without turning. 158 or 205 a reference that is not a segment, 205 null
// offsets or axis, 306 offsets not parallel.
int exec_surf_tabcy(int rat, int cercles, double tol_cercle, long plan, int* elements, int p0a, int m0a, int p1a,
                    int m1a, double* pta, int p0b, int m0b, int p1b, int m1b, double* ptb, int* nu, int* nv,
                    CARREAU*** patches, double* mini, double* maxi, int* type);
int exec_surf_revol(int rat, int cercles, double tol_cercle, long plan, int* elements, int p0, int m0, int p1, int m1,
                    double* pt, double* angles, int* nu, int* nv, CARREAU*** patches, double* mini, double* maxi,
                    int* type);
int exec_surf_tuytr(int rat, int cercles, double tol_cercle, long plan, int* elements, int* nu, int* nv,
                    CARREAU*** patches, double* mini, double* maxi, int* type);
int cree_surf_unique(int nofo, int elt);
int exec_surf_base(int nofo, int elt);
int exec_surf_gauches(int nofo, int elt);
int exec_surf_isoparam(int nofo, int elt);
int exec_surf_lien(int nofo, int elt);
int exec_surf_parallele(int nofo, int elt);
int exec_surf_standards(int nofo, int elt);
int exec_surf_unique(int nofo, int elt);
int geometrie_plan_topologique(int nofo, int elt);
int moni_modif_limitation(int nofo, int elt);
int recree_surface_limitee(int nofo, int elt);
int surfaces_modif(int nofo, int elt);
int verifie_continuite_bord_surf(int nofo, int elt);

// Surface intersection, blend and joint-plane commands.
int cree_surf_intersection(int nofo, int elt);
int cree_surf_intersection_multi(int nofo, int elt);
int cree_surf_planjoint(int nofo, int elt);
int cree_surf_planjoint_multi(int nofo, int elt);
int cree_surf_raccord(int nofo, int elt);
int cree_surf_raccord_courbe(int nofo, int elt);
int cree_surf_raccord_courbe_multi(int nofo, int elt);
int cree_surf_raccord_multi(int nofo, int elt);
int exec_surf_intersection(int nofo, int elt);
int exec_surf_intersection_multi(int nofo, int elt);
int exec_surf_planjoint(int nofo, int elt);
int exec_surf_planjoint_multi(int nofo, int elt);
int exec_surf_raccord(int nofo, int elt);
int exec_surf_raccord_courbe(int nofo, int elt);
int exec_surf_raccord_courbe_multi(int nofo, int elt);
int exec_surf_raccord_multi(int nofo, int elt);
