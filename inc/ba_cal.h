// Plane and space geometry of the base library: tolerances, intersections, moves, frames,
// constructions of lines and circles, points, areas, clipping, cutting and space tests.
#pragma once

// Element record: nine doubles, start x y z (0-2), end (3-5), centre (6-8). The element type
// travels beside it: 2 segment, 5 unbounded line, 3 arc run counter-clockwise from start to
// end (radius = plane distance start-centre), 6 full circle, 4 arc whose ends were offset by
// different distances. Plane functions read and write x and y only.
typedef double TR9[9];
typedef double TR3[3];

// Every function reads these at each call and keeps nothing between calls; none allocates.
// They are zero until affecte_tolc runs at start-up.
extern double tolC;     // distance tolerance of the current piece, 0.0001 by default
extern double tolmC;    // null vectors, determinants, cosines, parameters: 1e-8
extern double piC;      // 4 atan(1)
extern double infiniC;  // 999999999.9, the seed of minimum and maximum searches

// Result codes of the geometry.
enum {
    BA_INT_PARALLELES = 51,       // dintd: parallel lines apart
    BA_INT_CONFONDUES = 52,       // dintd: parallel lines on one another
    BA_INT_TANGENTE = 53,         // dintc: the line touches the circle (one point, twice)
    BA_INT_EXTERIEURE = 54,       // dintc: the line misses the circle
    BA_INT_TANG_EXT = 55,         // cintc: circles touch from outside
    BA_INT_TANG_INT = 56,         // cintc: circles touch from inside
    BA_INT_ELOIGNES = 57,         // cintc: circles too far apart
    BA_INT_INCLUS = 58,           // cintc: one circle inside the other
    BA_INT_IDENTIQUES = 59,       // cintc: concentric, same radius
    BA_INT_CONCENTRIQUES = 60,    // cintc: concentric, different radii
    BA_INT_NUL = 66,              // null segment or null radius (at or below tolC)
    BA_PAS_DE_SOLUTION = 100,     // no such line or circle
    BA_MAL_PLACES = 128,          // cercle_2dp: the parallels are not placed as needed
    BA_DROITE_NULLE = -30001,     // a given line is null
    BA_RAYON_NUL = -30002,        // a given circle has a null radius
    BA_TYPES_NON_TRAITES = -30003,  // intersec: pair of element types not handled
    BA_MAT_SINGULIERE = -20000,   // mat_moins1: determinant below tolmC
    BA_EULER_PAS_DE_PAIRE = 11011,  // no Euler pair passed the checks
    BA_EULER_ALIGNES = -11012,    // the three points are aligned
    BA_EULER_NORMALE = -11010     // sloping plane whose normal has no horizontal part
};

// --- Tolerances and scalar helpers (ba_cal01) ---
int affecte_tolc(double tolP, double tolmP, double piP, double infiniP);  // 0
double resolution_fonction_affine(double a, double b, double x);          // a x + b
double dist_2pts_2d(const double* pt1, const double* pt2);
double norme_2d(const double* vect);  // 0 when x^2 + y^2 < tolmC^2
// Unit vector deb -> fin into vect (x, y) and 1; 0 with vect untouched for a null vector.
int vect_norme_2d(const double* deb, const double* fin, double* vect);
double scal_2d(const double* vect1, const double* vect2);
// Parameter of the projection of ref on pt0 -> pt1 (0 at pt0, 1 at pt1); 0 for a null line.
double calcule_pourcentage_2d(const double* pt0, const double* pt1, const double* ref);
double longueur_2d(int type, const double* elt);  // plane length; 0 for other types
int signe(double x);                 // 1 when x >= -tolmC, else -1
double angle(double x, double y);    // polar angle in [-tolmC, 2 pi)
double tronque(double val, int nb_deci);  // cut towards zero to nb_deci decimals
double modulo(double x, double y);        // x - y trunc(x / y), sign of x
int difference(double x, double y, double tol);  // 1, -1 or 0
double minimum(double a, double b);  // a when equal
double maximum(double a, double b);  // b when equal
int miniint(int a, int b);
int maxiint(int a, int b);
// Splits a depth into passes; 0, or -1 (nb_pass = rais = 0) when the pass depth is null.
int prof_passe_pair(int flag_pair, double prof_tot, double* prof_init, double* prof_fin,
                    double* rais, int* nb_pass);
int prof_passe(double prof_tot, double* prof_init, double* prof_fin, double* rais,
               int* nb_pass);
// Box (xmin, ymin, zmin, xmax, ymax, zmax) to its eight corners (24 doubles) and back; 1.
int determine_boite_8points_englobante(const double* elt, double* pts);
int determine_extrema_boite8points(const double* pts, double* fca);

// --- Plane intersections, distances and offsets (ba_cal02, ba_cal03) ---
// Result points are x and y into arrays of at least two doubles; z is never written.
int dintd(const double* dro1, const double* dro2, double* pres);  // 0, 51, 52, 66
int dintc(const double* dro, const double* cer, double* pres1, double* pres2);  // 0, 53, 54, 66
int cintc(const double* cer1, const double* cer2, double* pres1, double* pres2);  // 0, 55-60
// Intersects elements of types 2, 3, 5, 6; *nbpt valid points stand first. Returns the code
// of the routine used, or -30003 (nothing written, *nbpt = 0) for any other type.
int intersec(int ityp1, int ityp2, const double* elt1, const double* elt2, double* pres1,
             double* pres2, int* nbpt);
// Offsets a segment (left normal) or an arc (iinv (centre - end) direction) in place; may set
// *it to 4. Returns 1, or 0 with the record untouched for a null segment or null radius.
int dec_elt(int iinv, double dep1, double dep2, int* it, double* elt);
double pdistd(const double* point, const double* dro, int limite);  // limite 1: the segment
double pdistc(const double* point, const double* cer, int limite);  // limite 1: the arc
int pappad(const double* point, const double* dro, int limite);  // pdistd <= tolC
int pappac(const double* point, const double* cer, int limite);  // pdistc <= tolC
int pappa_elt(const double* point, int itype, int limite, const double* e);

// --- Moves and matrices (ba_cal04, ba_cal05) ---
// A 3x3 matrix is nine doubles in row order; points are row vectors (the image of p is p M).
// The number of points a move touches depends on itype (1 point, 2 segment, 3 arc, 5 -> 2,
// 6 -> 3, the three-point records 9, 19, 26-29 -> 3, otherwise the type itself).
int rotat2d(const double* pce, double alpha, int itype, double* rrot);        // 1
int sym2d(const double* dro, int itype, double* rsym);                        // 0 or 66
int translation(const double* vtr, int itype, double* rtr);                   // 1
int homothetie(const double* pce, double facteur, int itype, double* rho);    // 1
int homothetie_dir_xyz(int dir, const double* pce, double facteur, int itype, double* rho);
int image(const double* mat, const double* vtrans, int itype, double* rim);   // p mat + vtrans
// Right-handed turn about the axis start -> end of dro; *ierr = 0, or -1 for a null axis.
int rotat3d(const double* dro, double ang, int itype, double* rrot, int* ierr);
// Mirror in the plane through vtrans spanned by the first two columns of matd.
int sym3d(const double* matd, const double* vtrans, int itype, double* rsym);
int mat_pro(const double* mat1, const double* mat2, double* mat);  // mat = mat2 mat1; may alias
int mat_coo(const double* mat, const double* pt, double* ps);      // ps = pt mat; may alias
double mat_det(const double* mat);
// mati = transpose / determinant (the inverse of an orthonormal frame); may alias. On a
// determinant below tolmC *ierr = -20000 and mati is untouched; *ierr is not written otherwise.
int mat_moins1(const double* mat, double* mati, int* ierr);
int resolution_mat_3pts(const double* a, double* x, const double* b);  // x a = b; 1, or 0
int mat_dir1(double a1, double a2, double a3, double* mat);  // Rz(a3) Rx(a2) Rz(a1)
int mat_dir2(double a1, double a2, double a3, double* mat);  // Rx(a3) Ry(a2) Rz(a1)
int mat_dir3(double a1, double a2, double a3, double* mat);  // Rz(a3) Ry(a2) Rz(a1)
int mat_inv1(double a1, double a2, double a3, double* mat);  // transposes of the above
int mat_inv2(double a1, double a2, double a3, double* mat);
int mat_inv3(double a1, double a2, double a3, double* mat);
// Up to two (psi, teta) whose rotation (typaxe 1: mat_dir1, else mat_dir3) has the normal of
// the plane of elt's three points as z axis (orientation modif 1 or -1); 4 pi when missing.
int determinepsiteta_euler(const double* elt, double* psi1, double* teta1, double* psi2,
                           double* teta2, int typaxe, int modif);
// The two rotary angles of machine convention cas (1 to 6) that reproduce the z axis of matrot.
int generalisepsiteta_euler(int cas, const double* matrot, int* nb, double* psi1, double* teta1,
                            double* mat1, double* psi2, double* teta2, double* mat2);

// --- Space vectors, planes and distances (ba_cal06, ba_cal07) ---
double longueur_3d(int type, const double* elt);
double dist_2pts_3d(const double* pt1, const double* pt2);
double longueur_poly(int nbp, const double* elt);
double norme_3d(const double* vect);  // 0 when the squared length < tolmC^2
// vect = fin - deb, made unit and 1; 0 with the difference left for a null vector.
int vect_norme_3d(const double* deb, const double* fin, double* vect);
double scal_3d(const double* vect1, const double* vect2);
double vect_3d(const double* vect1, const double* vect2, double* vect);  // may alias; norme
int calcule_normale_normee(const double* pt0, const double* pt1, const double* pt2, double* vn);
double calcule_pourcentage_3d(const double* pt0, const double* pt1, const double* ref);
int test_colinearite_3d(const double* pts, double tolerance);
int test_perpendicularite_3d(const double* pts);
int test_pts_confondu(const double* pt1, const double* pt2);
int test_elts_tangent(const double* tg1, const double* tg2);
int min_max_liste_pts(int dim, int nbp, const double* tabpts, double* min, double* max);
// Frame of the plane through three points: x axis to p3, y axis on the side of p2; 1, or 0.
int matrice_plan_3pts_3d(const double* p1, const double* p2, const double* p3, double* mat);
int matrice_plan_3pts_homothetie_3d(const double* p1, const double* p2, const double* p3,
                                    double coefx, double coefy, double coefz, double* mat);
int affecte_centre_triangle_3d(const double* pd, const double* pi, const double* pa,
                               double* cen);
int calcul_coplanearite_4_points(const double* pt0, const double* pt1, const double* pt2,
                                 const double* pt3, double* pts);
int test_coplanearite_8_points(const double* pt0, const double* pt1, const double* pt2,
                               const double* pt3, const double* pt4, const double* pt5,
                               const double* pt6, const double* pt7);
int dintp(const double* p1, const double* p2, const double* p3, const double* dro, double* pt);
int pintp_3d(const double* mat1, const double* mat2, const double* o1, const double* o2,
             double* dro);
int calcul_x1_y1_z2_3d(double x2, double y2, double z1, double* x1, double* y1, double* z2,
                       const double* mat1, const double* pt1, const double* mat2,
                       const double* pt2);
int calcul_ang_grand_foyer(const double* mat, double* vt);
int trie_liste_pts_fleche(const double* pts, int nbp, double valfle, int* bit, int* nbelt);
double dist_3pts_courbe(const double* pt1, const double* pt2, const double* pt3);

// --- Points on elements, areas and centroids (ba_cal08) ---
// Codes: 0 done, 1 idebut not 0 or 1, 2 negative fraction, 3 type not handled, 4 null
// radius, 5 null segment (tangent only).
double tangente(double x);
double acosin(double x);
int rayon_angles_cercle(const double* elt, double* rayon, double* angdeb, double* angfin,
                        double* dangle);
int pt_sur_elt_pourc(int idebut, double pourc, int itype, const double* elt, double* pt);
int pt_sur_elt(int idebut, int ifrac, int itype, const double* elt, double* pt);
int vt_sur_elt_pourc(int idebut, double pourc, int itype, const double* elt, double* vt);
int max_min(double x, double y, double* xmin, double* ymin, double* xmax, double* ymax);
// Integral of y dx along the element in the direction of travel (isens, trigo 1 or -1).
int surf_seg(const double* elt, int isens, double* s_d);
int surf_arc(const double* elt, int trigo, double* s_a);
int grav_seg(const double* elt, int isens, double* xg, double* yg, double* sd);
int grav_arc(const double* elt, int isens, double* xg_s, double* yg_s, double* s_se);
double calcul_vdep(double depouille, double prof);  // prof tan(depouille degrees)

// --- Clipping by a frame (xmin, ymin, xmax, ymax) (ba_cal09) ---
int dintcadre(const double* cadre, int itype, double* dro);  // 1 visible piece, 0 none
int cintcadre(const double* cadre, const double* cer);       // 1 may show, 0 does not
// Pieces as counter-clockwise arcs into tcer (room for five); their count, -1 when the whole
// circle lies inside the frame (tcer[0] then holds the input), 0 when nothing shows.
int cintcadrev(const double* cadre, int itype, const double* cer, TR9* tcer);
int rect_oblo(int itype, double rval, double* elt);  // 0, or 100 for a flat shape

// --- Element lengths, limits and splitting (ba_cal10) ---
double longueur_elt(int type, const double* elt);
int limite_elt(int type, int sens, double* elt, const double* pt, int fin);
int limite_elt_3d(int type, int sens, double* elt, const double* pt, int fin);
int tangence_point(int type, int sens, const double* elt, const double* pt, double* vt);
int choix_point(int type, int sens, const double* elt, double* pres1, double* pres2);
// Piece no_cad of the arc split at the quarter points; 1, or 0 when no_cad names no piece.
int cadran_cercle(int no_cad, const double* cer, double* cero, int* nb_cad);
int decoupe_cercle(const double* cer, int is, TR9* tcer, int* nb);  // up to five pieces
int decoupe_arc_en_n_arc(const double* elt, double rayon, double angdeb, double angfin,
                         double dangle, int nbdecoupe, TR9* eltdec);
int gestion_collision_2d(int nbc, const double* tabnor, int* bit);
int cal_max_min_liste_points(int nbp, const double* adrpts, int rat, double* fca);

// --- Line constructions (ba_cal11) ---
// Only x and y of the result's start and end are written; inputs are never changed.
int dro_pt_pt(const double* p1, const double* p2, double* dro);
int dro_pt_ang(const double* p1, double ang, double* dro);
int dro_pt_dr(const double* p1, const double* dro1, int bp_d, double* dro);
int dro_pt_cr(const double* p1, const double* cer, int bp_c, int modif, double* dro);
int dro_dr_cr(const double* dr, const double* cer, int bd_c, int modif, double* dro);
int dro_cr_cr(const double* cer1, const double* cer2, int modif1, int modif2, double* dro);
int proj_pt_drt(const double* pt, const double* drt, double* ptproj);  // 0, or 1 null line

// --- Circle constructions and tangent circles of given radius (ba_cal12) ---
// *typcerc: 3 arc (counter-clockwise from start to end), 6 full circle.
int cerc_pc_pt(const double* p1, const double* p2, double* cer);
int cerc_pc_dr(const double* p1, const double* dro, double* cer);
int cerc_2pts(const double* p1, const double* p2, double ray, int trig, int modif, double* cer);
int cracc_pt_dr(const double* pt, const double* dro, int lim, int trig, int modif, double ray,
                double* cer, int* typcerc);
int cracc_pt_cr(const double* pt, const double* cer, int lim, int trig, int modif1, int modif2,
                double ray, double* cer_s, int* typcerc);
int cracc_dr_dr(const double* dro1, const double* dro2, int lim, int trig, int modif1,
                int modif2, double ray, double* cer, int* typcerc);
int cracc_dr_cr(const double* dro, const double* cer, int lim, int trig, int modif1, int modif2,
                int modif3, double ray, double* cer_s, int* typcerc);
int cracc_cr_cr(const double* cer1, const double* cer2, int lim, int trig, int modif1,
                int modif2, int modif3, double ray, double* cer_s, int* typcerc);

// --- Distances, lines and point tests in space (ba_cal13) ---
// Intersection of two segments in space; 1 with pt, else 0. Returns 0 at once when *ierr is
// not 0; a failing dintd or mat_moins1 leaves its code in *ierr.
int dintd_3d(const double* elt1, const double* elt2, double* pt, int* ierr);
double dist_mini_dts_3d(const double* elt1, const double* elt2);
double dist_2dts(const double* elt1, const double* elt2, double* pt);
int dro_pt_pt_3d(const double* p1, const double* p2, double* dro);   // 0, or 100
int dro_pt_ang_3d(const double* p1, double ang, double* dro);        // 0
int dro_pt_dr_3d(const double* p1, const double* dro1, int bp_d, double* dro);  // 0, or 100
double pdistd_3d(const double* point, const double* dro, int limite);
double pdistc_3d(const double* point, const double* cer, int limite);
int pappad_3d(const double* point, const double* dro, int limite);
int pappac_3d(const double* point, const double* cer, int limite);
int pappae(const double* ptfca, const double* elt, int itype, int limite);

// --- Cutting and intersection of elements with altitudes (ba_cal14) ---
// Cuts elt (2 or 3) at (x, y) (itype2 1) or by the element in elt1 (2 its line, 3 its
// circle, else that type); on 0 elt1 = cut point -> end, elt2 = start -> cut point.
int coupe_elt(int itype1, int itype2, int trig, int modf, double x, double y, const double* elt,
              double* elt1, double* elt2);
int inv_sens(double* e);  // exchanges start and end; 0
int inter_elt(int itype1, int itype2, const double* e1, const double* e2, double* p1);
int cercle_2dp(int typeray, int isens, const double* e1, const double* e2, double rayc,
               double ray, double dc, double dp, double ds, double* e);  // 0 or 128
int traite_alt_intersec(int nbpt, int ity1, int ity2, int bs1, const double* e1,
                        const double* e2, double* pt1, double* pt2);

// --- Circles tangent to three elements and points of an arc (ba_cal15, ba_cal16) ---
// The solvers of two lines and a circle, a line and two circles and three circles write two
// candidates (x, y of the centre, radius) into p1 and p2 (both the same when one qualifies)
// and leave their input records as they were given.
int origin_change(double* xo, double* yo, double x1, double y1, double c, double s, double x2,
                  double y2);
int equation2(double a, double b, double c, double* x1, double* x2, int* ierr);  // 1
int bis_choix(const double* elt1, const double* elt2, int modif0, int modif1, double* elt);
void dparr(const double* dro1, double dist, int modif, double* dro2);  // dro2 may be dro1
int cracc_dr_dr_dr(const double* dro1, const double* dro2, const double* dro3, double* cer,
                   int modif1, int modif2, int modif3);
int cracc_dr_dr_cr(const double* dro1, const double* dro2, const double* cer1, double* p1,
                   double* p2, int modif1, int modif2, int modif3);
int cracc_dr_cr_cr(const double* dro1, const double* cer2, const double* cer3, double* p1,
                   double* p2, int modif1, int modif2, int modif3);
int cracc_cr_cr_cr(const double* cer1, const double* cer2, const double* cer3, double* p1,
                   double* p2, int modif1, int modif2, int modif3);
int cerc_3pts(const double* p1, const double* p2, const double* p3, double* elt);
int inv_cerc_3pts(const double* elt, double* p1, double* p2, double* p3);  // p1 may be elt
int point_coef_cercle(const double* cer, double* mil, int limite, double coef);  // 0 or 66
int cerc_milieu(const double* cer, double* mil, int limite);
int affecte_centre_cercle_3d(double* elt, double* mat);  // 1, or 0
