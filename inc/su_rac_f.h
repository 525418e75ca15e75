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

// ---- Reference patch lists, engine result arrays and result traces ---------------------------

// Two positions in space coincide when closer than this; 0.1, never changed.
extern double epsxyz;

// One result trace: a branch of the engine with its parameters on the whole patches. Points
// of kind k hold 9k + 3 numbers, the trace's position the triple at number 9k.
struct t_intersur {
    int c;       // patch-pair code 1000 row1 + 100 column1 + 10 row2 + column2
    int inv;     // chaining: end tried (0 end, 1 start), or end of a candidate (2 start, 1 end)
    int bit;     // 1 when merged into another trace
    int ine;     // end of this trace at its best join
    int ref;     // best candidate, -1 none
    int inr;     // end of the candidate at the join (1 end, 2 start)
    double psc;  // tangent scalar product of the best join
    int nbp;
    double* pt;
    double* tg;
    double* u1;
    double* u2;
    double u1d[2], u1f[2], u2d[2], u2f[2];
    double deb[3], fin[3], tgd[3], tgf[3];
    int paire[4];  // row1, column1, row2, column2 of the pair (-1 for a single surface)
};

// The surface element's only patch cut into Bezier pieces moved into the result plane's frame,
// each boxed; 0, 158 (no element or surface), 280 (more than one patch), 117 (no frame).
int affecte_surface_reference(int plan, int elt, int* nu, int* nv, CARREAU* c, int* flag, CARREAU*** liste);
// Result arrays [row1][column1][row2][column2], every leaf 0; 0, or -1 with nothing allocated.
int alloue_surface_reference(int***** nbc, int****** nbp, double******* pts, double******* tgt, double******* uv1,
                             double******* uv2, int nu1, int nv1, int nu2, int nv2);
int desalloue_surface_reference(int cas, int**** nbc, int***** nbp, double****** pts, double****** tgt,
                                double****** uv1, double****** uv2, int nu1, int nv1, int nu2, int nv2,
                                CARREAU** liste1, CARREAU** liste2);
// One trace per branch (cas the point kind, espace 0 space, 1 or 2 parameters of that surface).
int affecte_structure(int plan, int cas, int espace, int nb_total, int* nb, int zero, CARREAU* c, int nv1, int nu1,
                      int nv2, int nu2, int**** nbc, int***** nbp, double****** pts, double****** tgt,
                      double****** uv1, double****** uv2, t_intersur*** traces);
// The traces thinned and chained into new ones; the input stays the caller's.
int reajuste_resultat(int cas, int espace, double tol, int nb, t_intersur** traces, int* nb_chaine,
                      t_intersur*** chaines);
int alloue_structure_origine(t_intersur*** tab, int n);
int desalloue_structure_complete(t_intersur** tab, int n, int cas);
int maj_extremites(int cas, t_intersur* t);
double dist_2pts_uv(double* a, double* b);
double dist_2pts_u(double* a, double* b);
double dist_2pts_v(double* a, double* b);
// The same for the joint-plane branches of one surface, arrays [row][column].
int alloue_surface_reference_joint(int*** nbc, int**** nbp, double***** pts, double***** tgt, double***** uv, int nu,
                                   int nv);
int desalloue_surface_reference_joint(int cas, int** nbc, int*** nbp, double**** pts, double**** tgt, double**** uv,
                                      int nu, int nv, CARREAU** liste);
int affecte_structure_joint(int plan, int cas, int espace, int nb_total, int* nb, int zero, CARREAU c, int nv, int nu,
                            int** nbc, int*** nbp, double**** pts, double**** tgt, double**** uv, t_intersur*** traces);

// ---- Limitation of the supports by the result traces --------------------------------------

// Both supports limited in their copies limites[2 s], limites[2 s + 1] (the second for both
// sides, cotes[s] 1) on the side their other support's normal keeps; epsuv is that support's
// smaller tolerance (tol[2 s], tol[2 s + 1]) for the call. 0 or the first error.
int limite_surface(int plan, int cas, int nb_total, double* tol, CARREAU* supports, int nv1, int nu1, int nv2, int nu2,
                   int**** nbc, int***** nbp, double****** pts, double****** tgt, double****** uv1, double****** uv2,
                   int* indicateurs, int* cotes, int* limites);
// Support s limited by the traces; the support's poles written when indicateur is negative.
// 0, 100 when no trace could be used, or the error met.
int raj_surface(int cas, int s, int autre, int nb, t_intersur** traces, CARREAU* supports, double* poles,
                int indicateur, int* cotes, int deux, int* limites);
// The present limitation (list 1) combined with new contours (list 2): open contours of both,
// then the common region of their closed ones. The outputs from mallocC. 0 or the grouping's error.
int affecte_limites(int nb1, int* nbp1, double** lim1, int nb2, int* nbp2, double** lim2, int* nb, int** nbp,
                    double*** lim);

// ---- Intersection command pieces ---------------------------------------------------------

// A limited copy of a support (history 30000, 30001, 1 naming it; its header, no patch yet):
// 0 with *copie, 0 with no copy for a support of several patches, 158 or 6.
int ajoute_surface_limitee(int surf, int* copie);
// The n result elements of command element premier (curve records, or surface headers when
// surfaces is 1): its chain reused, shortened or lengthened and linked again. 0, -9995 or 6;
// the array from mallocC, freed by desalloue_tableaux_elts.
int alloue_tableaux_elts(int surfaces, int plan, int premier, int** elements, int n);
int desalloue_tableaux_elts(int* elements, int n);
// The intersection element (type 102) and its history record, after the limited copies for
// 20257; 0 with *elt, 6, or the copies' error.
int ecrit_surf_intersection(int code, int trait, int couche, int niveau, int couleur, int nb, int plan, double x,
                            int surf1, int cote1, int surf2, int cote2, int etat29, double tol, int* elt);
// The blend element (type 103, one empty patch announced) and its history record, after one
// limited copy of each support for 20259; valeurs are history values 6 to 10. 0 with *elt, 6,
// or the copies' error.
int ecrit_surf_raccord(int code, int trait, int couche, int niveau, int couleur, int nb, int nbu, int nbv, int plan,
                       int surf1, int cote1, int surf2, int cote2, double r1, double r2, int loi,
                       const double* valeurs, int* elt);
// The blend-curve element (type 102) and its record; code is stored as integer 0.
int ecrit_surf_raccord_courbe(int code, int trait, int couche, int niveau, int couleur, int nb, int plan, int etat29,
                              int surf1, int cote1, int surf2, int cote2, double r1, double r2, int loi,
                              const double* valeurs, int* elt);
// The side arrows of a support (its reversed normals at 16 points), drawn or (trace 0) erased.
int trace_direction_limitation(int trace, int surf, int couleur);

// ---- Joint-plane marching ------------------------------------------------------------------

// The patch at pt (moved towards the middle by steps of h where the normal is undefined, within
// a bounded walk): point, unit normal, first and second derivatives; 0, or the failing result.
int evalue_carreau_joint(CARREAU c, RC_PT pt, double h, double* p, double* n, double* du, double* dv, double* duu,
                         double* dvv);
// The direction code of the move de -> a (0 to 3, 10 to 13); unchanged for a null move. 0.
int test_direction_ptp_ptc(RC_PT de, RC_PT a, int* code);
// The joint-plane curves of one patch for d: count, point counts, positions, unit tangents and
// parameters, each array from mallocC for the caller (m x 4, n x 24, n x 24, n x 16 bytes);
// nothing allocated for no curve. 0, or -1 with nothing handed out.
int planjoint(double* d, CARREAU c, int* nb, int** nbp, double*** pts, double*** tgt, double*** uv);
// The curves of the patch that cross its border, into ll; 0, or -1 without memory.
int cherche_llpt(CARREAU c, double* d, RC_LLPT* ll);
// 158 when elt does not load, 1 for a tabulated cylinder, a cylinder or a cone (*special 2 or 3
// when d runs along its generators or axis, else 0), 0 for any other surface.
int gestion_cas_particulier_planjoint(int plan, int elt, double* d, int* special);

// Private steps of the march, shared with their tests.
#define SU_RAC_INTERNE __attribute__((visibility("hidden")))
SU_RAC_INTERNE int cherche_u(CARREAU c, double* d, int fixe, double a, double b, RC_PT* pt);
SU_RAC_INTERNE int cherche_v(CARREAU c, double* d, int fixe, double a, double b, RC_PT* pt);
SU_RAC_INTERNE int maj_pt_bord(int code, RC_PT* pt, double h, int* arret);
SU_RAC_INTERNE int normalise(double* v, double* l);
SU_RAC_INTERNE double calcul_rayon_courbure(double* d1, double* d2);
SU_RAC_INTERNE double calcul_pas_progression(int code, CARREAU c, RC_PT pt, double lmax, double s, double k,
                                             double w);
SU_RAC_INTERNE double correction_position_1(int selecteur, double f, double g, RC_LPT l, double k);
SU_RAC_INTERNE double correction_position_2(double f, double f0, double c);
SU_RAC_INTERNE int calcul_point_arret(CARREAU c, double* d, int code, double h, double seuil, int limite, RC_PT* pt);
SU_RAC_INTERNE int cherche_deuxieme_point(CARREAU c, double* d, RC_LPT l, int code, RC_PT p, int premier,
                                          double lmax, RC_PT* suivant, int* arret);

// The joint-plane element (type 102) and its history record (code 20218); d the direction, ref
// the element it came from or -1. 0 with *elt, 6, or the database's error.
int ecrit_surf_planjoint(int code, int surf, int mode, double etat16, int nb, int etat29, int couche, int niveau,
                         int couleur, int trait, const double* d, int ref, int mref, int plan, double tol, int* elt);

// ---- Multi-surface results ---------------------------------------------------------------

// One piece or chain of results: its points (with full, the blend's three section points and
// the tangent along it), box and end tangents. A table of pointers owns its records, each record
// its lists; every block from mallocC. A chain keeps the orientation of its first piece.
struct type_resultat {
    int nbp;
    double min[3], max[3];
    double tgtdeb[3], tgtfin[3];
    double* tabptc;
    double* tabpt1;
    double* tabpt2;
    double* tgttot;
};

// A record of nbp points appended (contents left to the caller); 0, or -1 without memory.
int ajoute_une_struct_res(int full, int nbp, int* nb, type_resultat*** tab);
int desalloue_struct_res(int full, int nb, type_resultat** tab);
// Copies source into a target whose lists hold source->nbp points. 0.
int recopie_structure_res(int full, type_resultat* source, type_resultat* cible);
// 1 with *mode 1 to 4 when piece continues chain, ends closer than tol (see the joins), else 0.
int test_continuite_struct_res(int full, type_resultat* piece, type_resultat* chaine, int* mode, double tol);
// Joins piece to chain in mode; 0, or -1 without memory (the chain then unchanged).
int traite_struct_resultat(int full, int mode, type_resultat* piece, type_resultat* chaine);
int suit_une_branche_simple(int full, int nb, type_resultat** tab, int* pris, type_resultat* chaine, double tol);
// The pieces replaced by their chains (ends joined within tol); 1, or -1 without memory (the
// pieces then kept).
int traite_tableau_resultat(int full, int* nb, type_resultat*** tab, double tol);
// 1 when the boxes (min x, y, z, max x, y, z) overlap within tol, else 0.
int surf_int_surf_boite(const double* boite1, const double* boite2, double tol);
// A limited copy reset to its support's first patch with the support's limitation; 0 for no
// copy, 158, 280, or -9997.
int dupplique_surface_reference_multi(int support, int copie);
