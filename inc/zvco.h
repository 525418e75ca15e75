// Curve library (zvco) for its callers: curves held as arrays (poles, npoles, degree, knots,
// nknots, kind), every function taking them in this order. Kind 1 Bezier, 2 rational Bezier,
// 3 B-spline, 4 NURBS; poles are 3 doubles for kinds 1 and 3 and 4 weighted doubles
// (w x, w y, w z, w) for kinds 2 and 4; kinds 3 and 4 carry npoles + degree + 1 knots; every
// curve runs on [0, 1]. Arrays handed out come from mallocC and the caller frees them with
// freeC and the size they hold. Status: 0 done unless said, 1 a numerical failure, 2 a kind
// outside 1 to 4.
#pragma once

#include "bd_cou.h"
#include "tk_typ.h"
#include "x11_rec.h"

// --- Evaluation, knots, lengths, elevation and reversal ---
// The point at t; 1 on a knot gap or weight below tolmC (a rational curve then gives its first
// pole when that pole's weight is not null), 2 another kind (point untouched).
int pt_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t, double* point);
// The homogeneous point (4 doubles, not divided) of a kind 2 or 4 curve; 1 failure or another kind.
int pt_courbehmg(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t,
                 double* point);
int determine_nombre_noeuds(int npoles, int degree);  // npoles + degree + 1
// The clamped uniform knot vector on [0, 1]; 0, or 1 (nothing written) when npoles < degree + 1.
int determine_vecteur_nodal(int npoles, int degree, double* knots);
// Chord length from 0 to t_end over t_end / 1000 steps, in x-y when planar; 0.
int calcul_longueur_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind, int planar,
                           double t_end, double* length);
// The parameter after a length (*length given) or a percentage (*length below tolC: the
// curve's length is written there); 1 done (t at most 1), 0 value out of range (t = 0).
int calcul_param_long_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind,
                             int planar, double value, double* length, double* t);
// A new array of to_count Bezier poles (4 doubles each when rational) raised from from_count; 0.
int insere_poles_bezier(int rational, double* poles, double** result, int from_count, int to_count);
// Reverse a curve in place: 0; the second 1 done, 0 invalid knot count or no memory.
int change_sens_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind);
int inverse_courbe_mem(int npoles, int degree, int nknots, int kind, double* poles, double* knots);
int inversion_vecteur_nodal(int kind, int nknots, int degree, double* knots);
// Reverses the profile buffer entries first .. last (order and direction); 0.
int inverse_courbe(int first, int last);

// --- Linear systems (matrices row-major, n x n) ---
double combi(int k, int n);  // C(n, k)
// Upper triangle of the Bernstein-to-power matrix of degree n - 1 (n <= 21), rows of 21; 0.
int calcul_matrice_coeff(double* m, int n);
// Power coefficients a (n x 3) of the Bezier curve of n <= 21 poles p (n x 3); 0.
int po2co_courbe(int n, double* p, double* a);
// Grid of b rows of a records of c doubles, transposed in place; 0, or 73 without memory.
int croisement_tab_pole(int a, int b, int c, double* values);
// A x = r by LU with partial pivoting (rows of r exchanged with the pivots); 0, 1 singular.
int gauss(int n, double* a, double* x, double* r);
int gauss_seidel(int n, double* a, double* x, double* r, int max_iter, double eps);  // 0
// Shooting solutions of the banded three-variable system (n a multiple of 3); 0, or 1 when
// the shooting does not converge.
int resolution_mat_20pts(int n, double* a, double* x, double* r);
int resolution_mat(int n, double* a, double* x, double* r);

// --- Arc sweep ---
// Sweep (counter-clockwise, x-y) and rational span count of an arc; 1, 0 radius below tolmC.
int determine_angle(double* start, double* end, double* centre, double* sweep, int* nspans);

// --- Restriction to [t0, t1], parametrised again on [0, 1] ---
int repar_cb(double* poles, int npoles, int degree, double* knots, int nknots, double t0, double t1, int kind,
             double** out_poles, int* out_npoles, int* out_degree, double** out_knots, int* out_nknots);
// Bezier restriction, type 1 (3 doubles a pole) or 2 (4); 1 another type.
int reparam_courbe(double* poles, int npoles, double t0, double t1, int type, double** out, int* out_npoles);
int cherche_intervalle(double* knots, int, int, double t, int* count);
int recompose_spline(double** segments, int degree, int first, int last, double** out_poles, int* out_npoles,
                     int*, double** out_knots, int* out_nknots, int kind);
int cherche_param(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t0, double t1,
                  double step, double* point, double* t);

// --- Knot insertion, decomposition into Bezier segments, subdivision, recomposition ---
// One more copy of knots[r] (knots has room for it); new_poles has room for npoles + 1 poles.
// 0, 1 a knot span below tolmC.
int insert_noeud(double* poles, int npoles, int degree, int kind, double* knots, int* nknots, int r,
                 double* new_poles, int* new_npoles);
// A segment table of *nseg pole arrays of *nbps poles (4 doubles when homogeneous or rational);
// mode 0 plain, 1 adaptive halving, 2 halving then chord-length splitting. The caller frees each
// segment and the table. 1 done, 0 another kind or no memory (nothing handed out).
int decomp_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind, int homogeneous,
                  int mode, double*** segments, int* nseg, int* nbps);
// Joins Bezier segments (kinds 1 or 2, counts given) raised to a common degree into one clamped
// curve with uniform knots, kind 4 when a segment or `rational` asks, else 3; 0.
int recomp_courbe(double** segments, int nseg, int* counts, int* kinds, int rational, double** out_poles,
                  int* out_npoles, int* out_degree, double** out_knots, int* out_nknots, int* out_kind);
// de Casteljau halves of a Bezier (type 1 or 2; factor 1/2); takes over and frees poles. 0, 1 type.
int subdivise_poly(double* poles, int npoles, int type, double** left, double** right, double factor);
// Splits every segment at the chord-length parameters of its polygon: a new table of
// *nseg (nbps - 1) entries replaces *segments, whose segments and table it frees. 0, 1 no memory
// (table unchanged).
int nbpt_subdiv(double*** segments, int nbps, int rational, int* nseg);
int longueur_polygone(double* poles, int npoles, int rational, double* length);  // 0
int produit_vectoriel(double* a, double* b, double* out);                      // 0

// --- Derivatives and Frenet frames ---
// Kinds 3 and 4 are differentiated on their Bezier segment: dC/du and d2C/du2 of the segment,
// h and h^2 times the derivatives in t (h the span length).
int d1_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t, double* d1);
int d2_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t, double* d2);
// Point, derivatives and frame (N, B, T) at t; *degenere 1 when the curve is straight there (N
// then chosen across T). 1 done, 0 failure.
int triedre_frenet(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t,
                   double* point, double* d1, double* d2, double* frame, int* degenere);
int derive_spline(int order, double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t,
                  double* out);  // 0, 1 failure

// --- Curve records ---
// Bezier segment records of a curve (a new mallocC array of *nb records owning their poles);
// 1 done, 0 not done, -1 kind outside 1 to 4.
int decompose_courbe(COURBE c, int mode, COURBE** segments, int* nb);
// Joins segment records into one spline record owning new arrays; 0 done, -1 kind of the first
// segment outside 1 to 4, else the joining's code.
int recompose_courbe(COURBE* segments, int nb, COURBE* c);
// Any curve as new NURBS arrays (4 doubles a pole); 0.
int alloc_transforme_courbe_nurb(int kind, double* poles, int npoles, int degree, double* knots, int nknots,
                                 double** out_poles, int* out_npoles, int* out_degree, double** out_knots,
                                 int* out_nknots);
// The point, unit tangent, normal and frame (N, B, T) at end `mode` (1 start, 2 end) of a line,
// arc or curve element `elt` of type `type`, in plane `plan`; 1 done, 0 when no frame is given.
int frenet_extremite(int plan, int type, int mode, double* pt, double* tangente, double* normale, double* mat,
                     int elt);
// Unit direction of the first (fin 0) or last leg of the pole polygon of a curve element, and
// the point there; 0, 233 not a curve, else the tangent routine's code.
int courbe_tgt(int fin, int type, double* vect, double* pt, int elt);

// --- Circles and arcs as curves ---
// Arc (start, end, centre; counter-clockwise in x-y, z linear) as a rational quadratic: type 101
// (3 poles, no knots) or 103 (2 to 4 spans). 0, 1 degenerate.
int cercle2nurbs(double* arc, double** poles, int* npoles, int* degree, double** knots, int* nknots, int* type);
// Polynomial B-spline approximation of an arc within tol; type 102. 0, 44 too small.
int cercle_bspline_3d(double* arc, double tol, double** poles, int* npoles, int* degree, double** knots,
                      int* nknots, int* type);
// The circle through three points in space (closed: the whole circle) as a degree-2 NURBS, or
// as a B-spline within tol; 0, 41 no circle, 44 too small.
int chge_cercle_3d_nurbs(const double* pts, int closed, double** poles, int* npoles, int* degree, double** knots,
                         int* nknots);
int chge_cercle_3d_bspline(double* pts, int closed, double tol, double** poles, int* npoles, int* degree,
                           double** knots, int* nknots);
// An arc, circle or curve of type `type` with its extreme points c3d (9 doubles) as a curve: new
// pole and knot arrays with their counts, degree and curve type code; no poles (counts 0) when it
// stays an arc, with c3d and *bsens as it is then. 1, 0 for a type it does not convert.
int courbe_cercle_3d(int type, int proj, int force, double* c3d, int* bsens, double** liste, int* nbr_point,
                     int* degre, double** noeud, int* nbr_noeud, int* nurbs);

// --- Fitting through points ---
int interpol_spl(int n, double* points, double* start, int start_free, double* end, int end_free, COURBE* out,
                 double ratio);
int calcul_vecteurs_tgts(int n, double* points, int* keep, double* tangents, double* start, int start_free,
                         double* end, int end_free);
int calcul_poles_beziers(int n, double* points, int* keep, double* tangents, int* kind, double* spans, double ratio);
// Least-squares Bezier of a degree through n points (new array of *npoles poles); 0, 1 refused.
int lissage(int n, double* points, int degree, double** poles, int* npoles);
int mat_coeff(int m, int n, double* params, double* matrix);
int exec_lissag_deg4(int n, double* points, double* dirs, double* coefs);

// --- Polylines and arc chains ---
int segmente_courb(int npoles, int degree, int nknots, double* poles, double* knots, int kind, int reverse, double,
                   double tol, int* npts, double** points, double* maxdev);
// Mode 1: within tol (as segmente_courb); other modes: *npts points at equal parameter steps.
int segmente_courbe(int mode, COURBE c, int reverse, double tol, int* npts, double** points);
int decoupe_courbe(int mode, int npoles, int degree, int nknots, double* poles, double* knots, int kind, double tol,
                   int* count, double** data, int** directions, double* maxdev);
int courbe2arc(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double tol, double step,
               double minstep, int* narcs, double** arcs, int** directions);
// Start, end and middle of a curve element (third points of a 3D circle); 0, or 71 (points
// untouched) when its curve record cannot be read.
int lit_extrema_courbe(double* pts, int elt);
int lit_extrema_courbe_grp(double* pts, int member, int group);

// --- Extreme coordinates ---
// The point and the first and second derivative vectors at t in one evaluation pass; kinds 3
// and 4 scaled by the span length, kind 2 the true derivatives. 0, 1 a knot gap or weight below
// tolmC (point untouched), 2 another kind.
int pt_d1_d2_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t,
                    double* point, double* d1, double* d2);
// The smallest (pmin) and largest (pmax) x, y and z of a curve of kind type (1 to 4), one value
// a coordinate, and the parameters reaching them (tmin, tmax); the three lists ld are set anew
// to the parameters of the interior extremes found for x, y and z, and the caller frees them.
// 0, else the status of the evaluation that failed.
int extrima_courbe(double* liste, int nbr_point, int degre, double* noeud, int nbr_noeud, int type, LD* ld,
                   double* pmin, double* pmax, double* tmin, double* tmax);

// --- Blends between two plane curves (x and y) ---
// Mode 1 meeting point, 2 tangent segment, 3 fillet arc of radius r: the blend parameters
// (*u1_out, *u2_out) from the picked ones and the blend points (9 doubles: the two ends, then
// the centre of an arc). 0; 1 no crossing or another mode; 100 no blend (a radius below tolC
// included); 101 a crossing search abandoned (too many crossings); else the code of the
// evaluation or the offset that failed.
int phase1_raccord_courbe(int mode, double* p1, int np1, int deg1, double* k1, int nk1, int kind1, double* p2, int np2,
                          int deg2, double* k2, int nk2, int kind2, double u1, double u2, double r, double* u1_out,
                          double* u2_out, double* points);
// The part [0, u] (side code tens 0) or [u, 1] (tens 1) as new arrays; after a segment blend
// (mode 2) its cut end is moved onto the segment's end and its end leg along the segment. 0; the
// cut's code (nothing handed out); 1 a segment shorter than tolC or the tangent's code (the new
// arrays handed out all the same).
int phase2_raccord_courbe(int mode, int cote, double* poles, int npoles, int degree, double* knots, int nknots,
                          int kind, double u, double** new_poles, int* new_npoles, int* new_degree, double** new_knots,
                          int* new_nknots, double* points);
// Crossings (s, t) of two curves into table (room for 150 pairs); 0, or the crossing service's
// code when its search overflowed (the pairs found kept).
int inter_courbe(double* p1, int np1, int deg1, double* k1, int nk1, int kind1, double* p2, int np2, int deg2,
                 double* k2, int nk2, int kind2, double* table, int* count);
// A parameter of Bezier piece `piece` of a spline to the spline's parameter; 0.
int raj_uv_cb(int piece, int degree, int nknots, double* knots, double* param);
// Point and unit tangent at t; the derivative's code.
int carac_courbe_a_u(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t,
                     double* point, double* tangent);
// Parameters of a segment tangent to both curves from (u1, u2); 0 found, 1 not.
int calcul_segment_raccord_courbe(double* p1, int np1, int deg1, double* k1, int nk1, int kind1, double* p2, int np2,
                                  int deg2, double* k2, int nk2, int kind2, double u1, double u2, double* u1_out,
                                  double* u2_out);
// The next step of the tangent search at u (s the present alignment |D.T|); 0, 1 when the
// probe is as aligned as u (no step can be had).
int calcul_nouveau_pas(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double u, double s,
                       double* direction, double* step);

// --- Offsets ---
// The curve at distance (> 0 to the left of travel seen from +z) beside a curve in the x-y
// plane, its loops cut away: a new cubic NURBS (4 doubles a pole). project: points and
// tangents taken into the current projection first. 0, 233 a tangent shorter than tolC, 245
// fewer than 2 offset points left, 83 no memory, else the span construction's code.
int offset_courbe_mem(double* poles, int npoles, int degree, double* knots, int nknots, int kind, int project,
                      int homogeneous, int mode, double distance, double tol, double** out_poles, int* out_npoles,
                      int* out_degree, double** out_knots, int* out_nknots, int* out_kind);

// --- Drawing ---
// The curve sampled at 1/nb steps (0.5 when nb is 0) in window fenetre and the windows drawn
// with it that show plane plan, with the caller's attributes. 0.
int plcourbe(int fenetre, int plan, COURBE* courbe);
// The same from the arrays of a curve of element type 100 to 103, 63 or 66.
int plcourbe_decomp(int fenetre, int plan, int type, double* poles, int npoles, double* knots, int nknots,
                    int degree, int nb);
// One polyline of the samples of step pas (below tolmC: 1) in the current window, projected
// with proj_3d when project is set; cadre is not read. 0.
int plcourbe_simple(int project, double* cadre, int type, double* poles, int npoles, double* knots, int nknots,
                    int degree, double pas);

// --- Curve through points ---
// The dialogue of the curve through points (element MAXELT_gen: a new curve); the next code.
int courbemoni(int code, int element);
// Writes the element of the points of the point store with its history record (nouveau 1: a new
// element into *element). 0, 6 (no element number) or a negative code.
int ecrit_courbe(int nouveau, int variante, int type, int trait, int couche, int couleur, int segments, int plan, int n,
                 int degre, int e_deb, int m_deb, int e_fin, int m_fin, double* v_deb, double* v_fin, int* element);
// The continuation point of the last element as point 0 of the store: 1 (*suite 1), or 0.
int stocke_pole_suite(int plan, int* suite);
// The curve through points that element comes from (itself, or the source of the source ...):
// 1 with *courbe and its deleted flag; 0 with message 224 shown.
int courbe_reference(int element, int* courbe, int* supprime);
// The point count, the room for more points, the first window and the plane of a curve through
// points for an editing code; 0, or message 2 (no record), 3 (too few to delete), 4 (no room).
int analyse_courbe(int* nombre, int* place, int* fenetre, int* plan, int code, int element);
// Shows (mode 1) or hides (0) the points of a curve element, or erases it (-1); a temporary
// (deleted) element is restored while shown. 0.
int trace_points_courbe(int mode, int fenetre, int element, int type, int temporaire);
// -1, -1, 0, 0: the references of a point that refers to nothing. 0.
int init_parametres_courbe(int* p0, int* p1, int* m0, int* m1);

// --- Isoparametric curve ---
// A new element (*element) of the part of curve element courbe kept for t and the position
// code of its pick, with its history; its curve is computed by exec_courbe_isoparam. 0, 6 (no
// element number) or a negative code.
int ecrit_courbe_isoparam(int code, int type, int trait, int couche, int couleur, int segments, int plan, int courbe,
                          double t, int position, int* element);

// --- Ellipse ---
// The dialogue of the ellipse (element MAXELT_gen: a new one); the next code.
int ellipsemoni(int code, int element);
// Writes the ellipse element and its history (nouveau 1: a new element into *element); 0, 6 or
// a negative code.
int ecrit_ellipse(int nouveau, int trait, int couche, int couleur, int segments, int plan, int modalt, double* centre,
                  double* direction, int e1, int e2, int e_dir, int m1, int m2, int m_dir, double a, double b,
                  int* element);

// --- Offset curve command ---
// The dialogue of the offset curve (element MAXELT_gen: a new one); the next code.
int courbe_parallele_moni(int code, int element);
// Writes the offset element of a base curve and its history (nouveau 1: a new element into
// *element); distance positive, cote 1 for the right side. 0, 6 or a negative code.
int ecrit_courbe_parallele(int nouveau, int trait, int couche, int couleur, int segments, int plan, int mode,
                           double r16, int courbe, int cote, double tolerance, double distance, double r23,
                           int* element);

// --- Pole count increase, circle to B-spline ---
// Each writes a new element (*nouveau) of the source's type, layer, colour and line style with
// the history that rebuilds it from the source. 0, -9900 no history buffer, the error of a
// history write, -9003 / -9005 / -9007 an attribute not written, 6 no element, or a negative
// element number.
int ecrit_incre_nb_pole(int code, int n, int source, int* nouveau);
int ecrit_chge_cercle_bspline(int code, int source, int plan, double tolerance, int* nouveau);

// --- Pole dragging ---
// The pole service of a curve (types 100 to 103) or patch (110 to 125) element and its pole
// code from the element search. Mode 0: the pole index and the preview copy (50 display
// segments) into *courbe or *carreau; 1 done, 0 no copy. Mode 1: frees the copy. Mode 2: point
// (3 doubles; a weighted pole keeps its weight) into the stored pole, the element's extents
// updated, the copy freed. 0 for an element that is not valid; 1 and nothing done for another type.
int charge_pole(int mode, int element, int code, int* indice, CARREAU* carreau, COURBE* courbe, double* point);

// State handler of the curve panels: 1 when the change was theirs (*resultat the function code
// to run next, or 0), else 0.
int maj_state_courbe(int genre, int item, int valeur, double reel, char* texte, int silencieux, int* resultat);

// Panel transfers of curves, parallel curves and ellipses.
// zvco: curves.
int affecte_state_courbe(int ind);
int reinjecte_state_courbe(int ind);
int affecte_state_courbe_parallele(int ind);
int reinjecte_state_courbe_parallele(int ind);
int affecte_state_ellipse(int ind);
int reinjecte_state_ellipse(int ind);

// Curve commands the call tables reach: (function code, element) -> the next function code.
int casse_courbe(int nofo, int elt);
int change_type_courbe(int nofo, int elt);
int courbe_parallele_modif(int nofo, int elt);
int courbemodif(int nofo, int elt);
int cree_courbe(int nofo, int elt);
int cree_courbe_isoparam(int nofo, int elt);
int cree_courbe_parallele(int nofo, int elt);
int cree_ellipse(int nofo, int elt);
int cree_raccord_bezier(int nofo, int elt);
int cree_raccord_courbe(int nofo, int elt);
int dep_pole_courbe_carreau(int nofo, int elt);
int ellipsemodif(int nofo, int elt);
int exec_calc_rac_bezier(int nofo, int elt);
int exec_calc_rac_courbe(int nofo, int elt);
int exec_cercle_3d(int nofo, int elt);
int exec_chge_cercle_bspline(int nofo, int elt);
int exec_courbe(int nofo, int elt);
int exec_courbe_isoparam(int nofo, int elt);
int exec_courbe_parallele(int nofo, int elt);
int exec_ellipse(int nofo, int elt);
int exec_incre_nb_pole(int nofo, int elt);
int exec_limi_rac_courbe(int nofo, int elt);
int man_point_courbe(int nofo, int elt);
int modif_prec_tracer_bezier(int nofo, int elt);
int moni_chge_cercle_bspline(int nofo, int elt);
int moni_incre_nb_pole(int nofo, int elt);
int visu_decoupe_courbe(int nofo, int elt);
// Blend elements, trimmed copies and Bezier blends with their history records, each written
// into a new element (*out); 0, -9900 no history buffer, 6 no element, else a negative code.
int ecrit_calc_rac_courbe(int variante, int mode, int trait, int couche, int couleur, int e1, int e2, int plan,
                          int k1, int k2, double u1, double u2, double rayon, int* blend);
int ecrit_limi_rac_courbe(int cote, int source, int blend, int segments, int* copie);
int ecrit_calc_rac_bezier(int code, int code_calcul, int trait, int couche, int couleur, int segments, int plan,
                          int e1, int e2, int m1, int m2, int* element);
// Elements e1 and e2 as curves in work plane plan and the blend between them (mode of the
// blend computation); 0, 158 an element not loaded, 259, 324, 307 no blend, or a plane error.
int calc_2pts_courbe(int plan, int mode, int e1, int e2, double* u1, double* u2, double rayon, double* points);
// The trimmed copy of `source` at the blend into `element` (made current, *supprime its deleted
// flag); 0, 66 a segment or arc of no length, or an error code.
int cree_limite_courbe(int cote, int element, int* supprime, int source, int blend);
// Display record of a curve element (nch -1 the whole element ind, else member nch of group ind).
int decompose_courbe_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);
// Fills the body of the canonical-form panel for curve element elt.
int formes_canonique_courbe(int elt);
