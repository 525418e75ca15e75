// The surface marching engine (zvmtl): its records and every operation it exports.
#pragma once

#include <cstdint>

#include "bd_cou.h"
#include "su_vek_t.h"

// Every block of the engine comes from the tracked allocator through ads_alloc and goes back
// through ads_dispose with the size it was asked with; the engine never keeps a block it could
// not get: an operation whose allocation fails gives back what it took and says so.

// ---- Algebra --------------------------------------------------------------------------------
// Operands are copies; a result pointer, given last, may be one of the operands.

boolean_mtl petit(real r);  // |r| < eps
real rmax(real x, real y);
real rmin(real x, real y);
real signe_loc(real x);          // -1 below zero, else +1
real angle_mtel(real u, real v); // polar angle in (0, 2 pi]
boolean_mtl zero_un(real r, real marge);
boolean_mtl borne_zero_un(real* r, real marge);
int tf(int i);

void caddition(t_c c1, t_c c2, t_c* c3);
void cscalaire(real r, t_c c, t_c* c1);

void vadd(t_v a, t_v b, t_v* out);
void vsub(t_v a, t_v b, t_v* out);
real vps(t_v a, t_v b);
void vectoriel(t_v a, t_v b, t_v* out);
void vmilieu(t_v a, t_v b, t_v* out);
void vcomblin(t_v a, t_v b, real alpha, real beta, t_v* out);
void vscalaire(real k, t_v a, t_v* out);
real vmixte(t_v a, t_v b, t_v c);
void vopp(t_v* a);
real v_norme(t_v a);
real vdistance(t_v a, t_v b);
boolean_mtl vnul(t_v a);         // each component small
boolean_mtl vegal(t_v a, t_v b); // each componentwise difference small
int vnormalise(t_v* a);          // 1, or -1 with the vector set to vzero

void lineaire(t_l a, t_v p1, t_v* p2);
void affine(t_l a, t_v p1, t_v* p2);
real ldet(t_l a);
int linv(t_l a, t_l* b);      // 1, or -1 (undivided adjugate left) for a small determinant
int ainverse(t_l a, t_l* b);  // the result of linv

// x = a y + b t; raises the abort flag and leaves *a, *b when y and t are parallel.
void bv_decompose(t_v x, t_v y, t_v t, real* a, real* b);
// Line of two planes (point, normal each): 1 with a point and a unit direction; 0 for
// coincident planes, -1 for parallel distinct ones (*od not written).
int siplpl(t_v op1, t_v vp1, t_v op2, t_v vp2, t_v* od, t_v* vd);

// ---- Run statistics, abort and messages -----------------------------------------------------

extern boolean_mtl stop_on_abort;  // the process-wide abort flag
extern int nb_branches;

void int_su_su_init(void);
void abort_declenche(void);
boolean_mtl abort_consulte(void);
void reset_abort_consulte(void);
// Hooks: a module number, an error or message number, a further message number.
void gen_erreur(long no_module, long no_erreur, long no_mess);  // raises the flag
void gen_abort(long no_module, long no_mess);                   // raises the flag
void gen_message(long no_module, long no_erreur, long no_mess); // silent

void* inter_stat_cree(void);  // null; nb_branches = 0
void inter_stat_re_init(void* obj);
void inter_stat_detruit(void** obj);
int inter_stat_is_a(void* obj);
void inter_stat_point(void* obj, real courb_min);
void inter_stat_point_part(void* obj, char singulier, char divergence, char abandon);
void inter_stat_boucle(void* obj, char patho);
int inter_stat_nb_branche(void* obj);

// 1 at load: the plot services and the branch trace draw; 0: they draw and print nothing.
extern int mtl_traces;

// ---- Patch view -----------------------------------------------------------------------------

// One patch seen by the engine: S(u, v) + rp N(u, v), N the unit normal, reversed when inv is
// non-zero. The patch arrays belong to the record c was copied from, which must outlive it.
struct t_surface {
    real rp;
    CARREAU c;
    int32_t inv;
};

// The tracked allocator; the caller frees with ads_dispose and the size it asked for.
void* ads_alloc(unsigned taille);
void ads_dispose(char* adr, unsigned taille);

// A new copy of *s_ref sharing its patch arrays; null when the allocator refuses.
t_surface* su_copie(t_surface* s_ref);
void su_dispose(t_surface** s);
void su_set_offset(t_surface* s, real offs);  // an offset below eps is ignored
short su_nb_poles(t_surface* pt_s, short uv);
boolean_mtl su_rat(t_surface* s);
void su_pole(t_surface* s, int i, int j, t_v* result);
void su_poid(t_surface* s, int i, int j, real* result);
boolean_mtl presence_bspline(t_surface* s1, t_surface* s2);
void gere_vect_normal(t_surface* s, t_v* vn);
void su_sous(t_surface* s1, real u0, real u1, real v0, real v1, t_surface** s2);
void exec_surf_limite(void);

// Evaluation at (u, v) in [0, 1]^2. Each returns 0, or the code of the evaluation that failed
// (1 Su, 2 Sv, 3 Suu, 4 Svv, 5 Suv, 6 the point); on failure the derivative forms leave every
// output null and print the code, and su_evl, su_evl_ray leave *p as it was.
// Point, first derivatives and unit normal of the patch itself (no offset).
int su_derivee_interne(t_surface* s, real u, real v, t_v* x, t_v* du, t_v* dv, t_v* vn);
int su_derivee_2_interne(t_surface* s, real u, real v, t_v* x, t_v* du, t_v* dv, t_v* vn, t_v* ddu,
                         t_v* duv, t_v* ddv);
int su_evl(t_surface* s, real u, real v, t_v* p);                // the offset surface's point
int su_evl_ray(t_surface* s, real ray, real u, real v, t_v* p);  // offset by ray, not rp
// The offset surface: its point, first derivatives scaled by the iso-curves' curvature, and the
// patch normal.
int su_derivee(t_surface* s, real u, real v, t_v* x, t_v* du, t_v* dv, t_v* vn);
// The patch's own second-order evaluation: no offset on any output.
int su_derivee_2(t_surface* s, real u, real v, t_v* x, t_v* du, t_v* dv, t_v* vn, t_v* ddu, t_v* duv,
                 t_v* ddv);

// ---- Boxes and facet grids ------------------------------------------------------------------

// One facet. While plan_connu is false p holds the corners S(ui, vj), S(ui+1, vj), S(ui, vj+1),
// S(ui+1, vj+1); once true it holds e1, e2, the unit normal and corner 0, and c4 the (a, b) of
// corner 3 in that frame.
struct t_su_face {
    i16 di;
    i16 dgn;
    t_l p;
    t_c c4;
    boolean_mtl plan_connu;
    i16 vu;  // 0 free, else the key of the search that marked it
    t_cube cube;
    t_cube cube_ombre;
};

struct t_segm {
    t_cube cube;
    t_cube cube_ombre;
    t_v normal;
    boolean_mtl vu;
    boolean_mtl droite_connu;
    t_cube ex;
    t_v od;
    t_v vd;
};

struct t_segs {
    i16 n;
    i16 pas;
    t_segm t[24];
    t_cube grand_cube;
};

// The facet grid of one patch: t[i][j] covers u in [i pasx / 48, (i + 1) pasx / 48] and v
// likewise with pasy; only i < nx, j < ny are used.
struct t_faces {
    i16 nx;
    i16 ny;
    i16 pasx;
    i16 pasy;
    t_su_face t[24][24];
    t_segs bord[4];
    t_cube grand_cube;
    real taille;
};

void cube_surface(t_surface* pt_s, t_cube* cube);
void cube_ini(t_cube* cube);
void cube_contient(t_v x, t_cube* cube);
boolean_mtl i_cubes(t_cube c, t_cube q);
boolean_mtl i_cubes_tol(t_cube c, t_cube q, real valtol);
boolean_mtl i_cube_dr(t_cube c, t_v od, t_v vd, t_c* lambda);

long bz_rapport(long nb_pole, long rep_dessin);
void bz_nfacet_borne(long deg, short min_seg, short max_seg, short* n, short* pas);
void su_nfacet_borne(t_surface* s, short min_seg, short max_seg, short* nu, short* pasu, short* nv,
                     short* pasv);

// min_seg 24 at most; a larger one, or a point that cannot be evaluated, raises the abort flag
// and leaves *faces as it was.
void su_facet(t_surface* s, short min_seg, short max_seg, t_faces* faces);
void face_evl_pl(t_su_face* f);
boolean_mtl face_marque(t_su_face* f, short indic);
// A (u, v) outside [-eps, 1 + eps] raises the abort flag and marks nothing (false); u or v in
// [1, 1 + eps) marks the last facet.
boolean_mtl faces_marque(t_faces* faces, short indic, real u, real v, real marge);
void faces_demarque(t_faces* f, short indice);
// The shortest edge that is not small, aleph when none; a shortest edge not above eps raises the
// abort flag (its length is returned).
real faces_l_min(t_faces* f);
void faces_dump(t_faces* f);
void faces_dsi(t_faces* f);

// ---- Facet intersection ---------------------------------------------------------------------

// Both facets' frames must be known (face_evl_pl). Codes, any positive one a meeting:
//   1 the planes cut along a line that crosses both facets;
//   2 coplanar facets: a corner of one lies in the other within marge; the point is
//     O + aU + bV of the facet it was measured in, uq holds (a, b) on f1 then on f2;
//  -1 the line misses f2's square, -2 f1's square, -3 f2's box, -4 f1's box;
//  -5 coplanar facets that do not meet, -6 parallel distinct planes;
//  -7 coplanar facets whose frames cannot be inverted, -8 cutting planes, a frame not invertible.
// i_faces gives the middle of the common chord; i_faces_donne_2_pts its two ends (both the same
// point for coplanar facets) and the facet coordinates of its middle.
int i_faces(t_su_face f1, t_su_face f2, real marge, t_v* xi, t_q* uq);
int i_faces_donne_2_pts(t_su_face f1, t_su_face f2, real marge, t_v* xi1, t_v* xi2, t_q* uq);
boolean_mtl i2d_carre_seg(t_c od, t_c vd, t_c* inter1, t_c* inter2, t_c* lambda);

// ---- Smoothing tables -----------------------------------------------------------------------

enum t_mod_liss : int32_t {
    lis_indet = 0,
    lis_bz = 1,
    lis_g = 2,
    lis_seg = 3,
    lis_cerc = 4,
    lis_bspl = 5,
    lis_nu = 6,
    lis_arc = 7
};
enum t_mod_param : int32_t { lis_pa_indet = 0, lis_pa_calc = 1, lis_pa_uni = 2, lis_pa_absc = 3 };
enum t_mod_extr : int32_t { lis_extr_indet = 0, lis_libre = 1, lis_fixe = 2, lis_tgt = 3 };

struct t_liss_extr {
    t_mod_extr ext_info;
    t_v ext_fixe;
    t_v ext_tgt;
};

// One transported support: entry i of point holds (., u, v, 0) of point i on supp (borrowed).
struct t_liss_tps {
    t_surface* supp;
    t_q* point;
};

#define LISS_CAPACITE 5000

// The points of one branch: every per-point array has LISS_CAPACITE entries from creation on.
struct t_liss_table {
    int32_t lis_is_a;  // 1230
    t_mod_liss lis_mod_lis;
    int16_t lis_mod_param;  // 0 computed, 1 abscissa, 2 uniform
    boolean_mtl lis_avec_tps;
    void* lis_ent_out;
    double lis_err_max;
    double lis_err_moy;
    int32_t lis_deg_min;
    int32_t lis_deg_max;
    t_liss_extr lis_extr[2];
    int32_t lis_niv;  // points held
    t_q* lis_pts;     // pt.a the parameter, pt.v the point
    t_v* lis_tgt;
    int32_t nb_tps;
    t_liss_tps lis_tps[2];
};
typedef t_liss_table* ptr_lissage;

boolean_mtl liss_is_a(t_liss_table* les_pts);
// Null when the allocator cannot give every array (nothing kept).
t_liss_table* liss_table_cree(long nb_transpo);
void liss_table_detruit(t_liss_table** les_pts);
void liss_dump(t_liss_table* les_pts);
boolean_mtl liss_invariant(t_liss_table* les_pts);
void liss_set_err(t_liss_table* les_pts, double err_max, double err_moy);
void liss_set_degre(t_liss_table* les_pts, long deg_min, long deg_max);
void liss_set_mod_liss(t_liss_table* les_pts, t_mod_liss mode);
void liss_set_mod_param(t_liss_table* les_pts, t_mod_param mode);
void liss_set_mod_tps(t_liss_table* les_pts, char avec_ou_sans);
boolean_mtl liss_giv_mod_tps(t_liss_table* les_pts);
void liss_set_surf(t_liss_table* les_pts, long i, t_surface* surf);
int liss_table_nb_pts(t_liss_table* les_pts);
void liss_annule_pts(t_liss_table* les_pts, long num);
void liss_table_add_3d(t_liss_table* les_pts, t_q le_point);
void liss_table_add_tps(t_liss_table* les_pts, t_q le_point, t_q les_points_tps);
void liss_table_set_tgt(t_liss_table* les_pts, long num, t_v v_tgt);
void liss_table_giv_pt_3d(t_liss_table* les_pts, long num, t_q* result);
void liss_table_giv_pt_tps(t_liss_table* les_pts, long num, t_q* le_point, t_q* les_points_tps);
void liss_table_retourne(t_liss_table* les_pts);
// A last parameter below eps raises the abort flag and changes nothing.
void liss_table_unif_param(t_liss_table* les_pts);
int get_deb_fin_branche(t_liss_table* les_pts, double* deb, double* fin);
int reclasse_point_branche(t_liss_table* les_pts);
boolean_mtl ote_dernier_point_branche(t_liss_table* les_pts);
boolean_mtl gere_point_inversion_branche(t_liss_table* les_pts);
void debug_branche(t_liss_table* les_pts, int couleur);

// ---- Branch tables --------------------------------------------------------------------------

// One branch of an evolving blend; the chain position of the point at the fraction x of the
// branch from deb is pour_deb + pour_tot x.
struct type_branche {
    int32_t surf1;
    int32_t surf2;
    int32_t car1[2];
    int32_t car2[2];
    double long_unit;
    double long_tota;
    double pour_tot;  // negative when the chain runs from fin to deb
    double pour_deb;
    double deb[3];
    double fin[3];
    int32_t nocourbe;
    int32_t prec;
    int32_t suiv;
    int32_t typprec;  // 2: deb meets the deb of prec, 1: its fin
    int32_t typsuiv;  // 1: fin meets the deb of suiv, 2: its fin
};

// The table is an array of exactly *nb_branche pointers, each record and the array from mallocC.
// 0; -1 when the allocator refuses, the table left as it was.
int ajoute_une_branche(int surf1, int surf2, int i, int j, int k, int l, double longueur_totale,
                       double* deb, double* fin, type_branche*** t_tab_bra, int* nb_branche);
// 0; -1 when the allocator refuses its work arrays, the table left as it was.
int traite_tableau_branche(int nb_branche, type_branche** tab_bra);
int desalloue_tableau_branche(int nb_branche, type_branche** tab_bra);

// ---- Marching context -----------------------------------------------------------------------

typedef t_surface* t_pc;
typedef t_faces* t_pt_faces;
typedef t_surface* pt_c_surface;
typedef void* univ_ptr;

struct t_2s {
    pt_c_surface s[2];
};

// One marching point: ui = (u1, v1, u2, v2) on sides 1 and 2.
struct t_point_isu {
    t_q ui;
    t_q dlie;
    t_v pos;
    t_v direct;
    real pas;
    real abscisse;
    t_pc cycle[2];
};
typedef t_point_isu* pt_point_isu;

struct t_singularite {
    t_v pt;
    t_q u;
    real mes;
    real longu;
    i16 niv;
    i16 bra;
};

struct t_extremite {
    t_v pt;
    t_q u;
};

#define SUI_MAX_SINGULIERS 100
#define SUI_MAX_EXTREMITES 40

// Everything one marching run needs. It owns s.s, courant, amorce and the statistics handle,
// and a grid only when it built it; never pt_su, cyc_cur or branche.
struct t_contexte_isu {
    i32 is_a;  // 1256
    boolean_mtl avec_marquage;
    boolean_mtl avec_transpo;
    boolean_mtl r_evolutif;
    boolean_mtl r_conge;
    boolean_mtl r_ellipt;
    i32 deg_max;
    real coef_recon;
    real marge_progres;
    real marge_itere;
    real marge_confirme;
    real err_out;
    real err_newt;
    real pas_max_gen_ref;
    real pas_max_gen;
    real inter_fleche_max;
    real marge;
    real seuil_singularite;
    real eps_singulier;
    real seuil_ralentit;
    real abscisse_debut;
    t_pc cyc_cur[2];
    t_pc pt_su[2];
    t_pt_faces faces[2];
    t_2s s;
    real rayon[2][2];  // per side, at the start and at the end
    real offset[2];
    real old_rp[2];
    real pas_max[2];
    i32 niv_singulier;
    t_singularite singuliers[SUI_MAX_SINGULIERS];
    i32 n_extremite;
    t_extremite departs[SUI_MAX_EXTREMITES];
    t_extremite arrivees[SUI_MAX_EXTREMITES];
    ptr_lissage branche;
    i32 sui_num_branche;
    real param_total;
    real long_branche_connue;
    boolean_mtl fin_branche;
    boolean_mtl bord;
    pt_point_isu amorce;
    real pouroriginal;
    real pourlgtotale;
    pt_point_isu courant;
    real courbure;
    real mes_singularite;
    univ_ptr statistiques;
};

// Null when the allocator refuses (nothing kept).
t_contexte_isu* sui_create(char transpo, char marquage, short dg_max, double precis_out,
                           double precis_newt, double pas_max, double fl_max, double seuil_sing,
                           double seuil_frein, double marg, double eps_sing);
boolean_mtl sui_is_a(t_contexte_isu* self);
boolean_mtl sui_invariant(t_contexte_isu* self);
void sui_detruit(t_contexte_isu** self, char faces_aussi);
void sui_set_rayon(t_contexte_isu* self, double r1, double r2, double r3, double r4,
                   double longu_connue, char evolutif, char elliptique);
void sui_set_branche(t_contexte_isu* self, t_liss_table* les_points);
int sui_set_branche_evo(t_contexte_isu* self, type_branche* bran);
void sui_amorce(t_contexte_isu* self, long i, long j, long k, long l, t_v p, t_q ulocal);
void sui_ajout_point(t_contexte_isu* self, t_v p, t_q u, t_v v_tgt, double l);
void sui_met_abscisse(t_contexte_isu* self, double a);
void sui_extremites(t_contexte_isu* self);
void sui_reset_branche(t_contexte_isu* self);
// 0; -1 when the allocator refuses, the old points kept.
int sui_annule_point_isu(t_contexte_isu** self);
t_surface* sui_giv_cycle(t_contexte_isu* self, short n_su);
t_faces* sui_giv_faces(t_contexte_isu* self, short n_su);
t_surface* sui_giv_surface(t_contexte_isu* self, short n_su);
t_cube sui_giv_face_cube(t_contexte_isu* self, int side);
void* sui_giv_stat(t_contexte_isu* self);
double sui_giv_fleche_max(t_contexte_isu* self);
double sui_giv_longueur_branche(t_contexte_isu* self);
boolean_mtl sui_cubes(t_contexte_isu* self);

// Whether the corners of the grid are the corners of the patch.
boolean_mtl faces_verifie(t_surface* s, t_faces* faces);

t_point_isu* sui_point_cree(void);  // null when the allocator refuses
t_point_isu* sui_point_copie(t_point_isu* pt);
void sui_point_detruit(t_point_isu** self);
double sui_point_abscisse(t_point_isu* self);
void sui_point_dump(t_point_isu* self);

// ---- Radius laws ----------------------------------------------------------------------------

// A radius law: the radius of side i (0 or 1) at x, the abscissa over the known branch length.
typedef double (*t_fonction_rayon)(t_contexte_isu* c, long i, double x);

double rayon_nul(t_contexte_isu* c, long i, double x);
double rayon_constant(t_contexte_isu* c, long i, double x);
double rayon_moyen(t_contexte_isu* c, long i, double x);
double rayon_lineaire(t_contexte_isu* c, long i, double x);
double rayon_sinus(t_contexte_isu* c, long i, double x);
double rayon_tangeant(t_contexte_isu* c, long i, double x);
double rayon_formule(t_contexte_isu* c, long i, double x);
int defini_fonction_rayon(int typ_ray, t_fonction_rayon* fonc_rayon);

// ---- Branch length estimate, loading, step, branch following, start search -----------------

// A box in index space: h[0..3] the lowest i1, j1, i2, j2, h[4..7] the highest.
typedef i32 t_hycube[4][2];

void hycube_ini(t_hycube* hycube);
void hycube_contient(t_4i x, t_hycube* hycube);
boolean_mtl a_p_hycube(t_4i x, t_hycube hycube);
// 1 with the length of the shortest chain of facet chords, 0 when none could be made.
int evalue_longueur_branche_possible(t_contexte_isu* self, double* longueur_evaluee);
void sui_facetise_optim(t_contexte_isu* self);

double cube_taille(t_cube cube);
long bz_nfacet1(long deg, long min_seg);
void sui_charge_surfaces(t_contexte_isu* self, t_surface* cy1, t_surface* cy2, t_surface* pt_su1,
                         t_surface* pt_su2, char calc_faces, t_faces* f1, t_faces* f2);
void sui_recharge(t_contexte_isu* self, short n_su, t_surface* cy, t_surface* pc_su, char faces_detruit,
                  char calc_faces, t_faces* f);

// One step of the current point; a failed step leaves courant->pas at aleph.
boolean_mtl su_inter_step(t_contexte_isu* self, t_fonction_rayon rayon_longu, double* pas_reel, t_q* maxui,
                          t_q* minui);
boolean_mtl su_inter_step_bord(t_contexte_isu* self, t_v direct, double* erreur, t_mq* jx_out);

boolean_mtl suit_une_branche(t_contexte_isu* self, t_fonction_rayon rayon_longu, int typbra);
boolean_mtl suit_jusquau_bord(t_contexte_isu* self, t_fonction_rayon rayon_longu, int aller_retour, int typbra);
void sui_nouv_branche(t_contexte_isu* self);

boolean_mtl sui_trouve_une_branche(t_contexte_isu* self, char avec_marquage, int typbra, int typ_ray,
                                   char flag_affine);
boolean_mtl suit_trouve_branche(t_contexte_isu* self, long prem, long second, long i, long j, long k, long l,
                                int typbra, int typ_ray, long* cas_amo);
boolean_mtl affine_recherche_branche(t_contexte_isu* self, long prem, long second, long i, long j, long k,
                                     long l, int typbra, int typ_ray, t_c* uv_ori1, t_c* uv_ori2, long* niveau);
void refacettise_boite(t_contexte_isu* self, long no_srf, long v, long w, t_c* uv_ori, t_c uv[4][2],
                       t_su_face facet[4]);
void estimation_nouveau_pas(t_su_face facet1[4], t_su_face facet2[4], t_contexte_isu* self);

// ---- Result curves, facet set-up and tolerances ---------------------------------------------

// The sizes with which a caller frees the results of one patch pair of nbc branches (the count
// array, and each of the four arrays of branch arrays) and of one branch of n points (cas 0 an
// intersection or a curve of centres, cas 1 circular sections).
inline unsigned mtl_taille_nbp(int nbc) { return (unsigned)nbc * (unsigned)sizeof(int); }
inline unsigned mtl_taille_branches(int nbc) { return (unsigned)nbc * (unsigned)sizeof(double*); }
inline unsigned mtl_taille_points(int n, int cas) { return (unsigned)n * (cas ? 12u : 3u) * (unsigned)sizeof(double); }
inline unsigned mtl_taille_tangentes(int n) { return (unsigned)n * 3u * (unsigned)sizeof(double); }
inline unsigned mtl_taille_uv(int n) { return (unsigned)n * 2u * (unsigned)sizeof(double); }

// Scratch arrays of MAXELT_gen entries: the most curves one run collects.
int alloue_brouil_inter(int** t_tabnbp, double*** t_tabpts, double*** t_tabtgt, double*** t_tabuv1,
                        double*** t_tabuv2);
// 0; -1 when the allocator refuses, entry indice then 0 points and null arrays.
int affecte_brouil_inter(int cas, int indice, int nbp, int* tabnbp, double** tabpts, double** tabtgt,
                         double** tabuv1, double** tabuv2);
int alloue_courbe_inter(int nbc, int** t_tabnbp, double*** t_tabpts, double*** t_tabtgt, double*** t_tabuv1,
                        double*** t_tabuv2);
int affecte_courbe_inter(int nbc, int* tabnbp, double** tabpts, double** tabtgt, double** tabuv1,
                         double** tabuv2, int** t_tabnbp, double*** t_tabpts, double*** t_tabtgt,
                         double*** t_tabuv1, double*** t_tabuv2);
int desalloue_brouil_inter(int* tabnbp, double** tabpts, double** tabtgt, double** tabuv1, double** tabuv2);

int allocation_facettisation(int nbcu1, int nbcv1, int nbcu2, int nbcv2, int*** facet_car1, int*** facet_car2,
                             t_faces**** face1, t_faces**** face2);
void init_facettisation(int nbcu1, int nbcv1, int nbcu2, int nbcv2, int** facet_car1, int** facet_car2);
int calcul_facettisation(int nbcu1, int nbcv1, int nbcu2, int nbcv2, real rayon1, real rayon2, CARREAU** liscar1,
                         int inv1, CARREAU** liscar2, int inv2, int** facet_car1, int** facet_car2,
                         t_faces*** face1, t_faces*** face2, type_branche** tab_bran, int nb_bran, int typ_ray);
int desallocation_facettisation(int nbcu1, int nbcv1, int nbcu2, int nbcv2, int** facet_car1, int** facet_car2,
                                t_faces*** face1, t_faces*** face2);
// Curves of fewer than two points have no parameter step and are left out.
int evalue_tolerance_inter_raccord(int nbcu1, int nbcv1, int nbcu2, int nbcv2, int**** tabnbc, int***** tabnbp,
                                   double****** tabuv1, double****** tabuv2, real* tol);

// ---- Branch export --------------------------------------------------------------------------
// Curve *nbc is written and *nbc grows by one; at the scratch capacity (MAXELT_gen curves)
// nothing is written and the abort flag is raised.

void liss_table_add_curve(t_liss_table* les_pts, int* nbc, int* tabnbp, double** tabpts, double** tabtgt,
                          double** tabuv1, double** tabuv2);
void liss_table_add_cercle3(t_liss_table* les_pts, int* nbc, int* tabnbp, double** tabpts, double** tabtgt,
                            double** tabuv1, double** tabuv2);

// ---- Marching runs --------------------------------------------------------------------------
// Each run leaves the abort flag clear.

void run_inter(t_surface* pt_s1, t_surface* pt_s2, t_faces* face1, t_faces* face2, int* nbc, int** t_tabnbp,
               double*** t_tabpts, double*** t_tabtgt, double*** t_tabuv1, double*** t_tabuv2);
void run_arrondi(t_surface* pt_s1, t_surface* pt_s2, t_faces* face1, t_faces* face2, double rayon, int* nbc,
                 int** t_tabnbp, double*** t_tabpts, double*** t_tabtgt, double*** t_tabuv1, double*** t_tabuv2);
void run_arrondi_courbe(t_surface* pt_s1, t_surface* pt_s2, t_faces* face1, t_faces* face2, double rayon,
                        int* nbc, int** t_tabnbp, double*** t_tabpts, double*** t_tabtgt, double*** t_tabuv1,
                        double*** t_tabuv2);
void run_arrondi_evolutif(t_surface* pt_s1, t_surface* pt_s2, t_faces* face1, t_faces* face2, double rayon1,
                          double rayon2, int typ_ray, int* nbc, int** t_tabnbp, double*** t_tabpts,
                          double*** t_tabtgt, double*** t_tabuv1, double*** t_tabuv2, type_branche** tab_bran,
                          int nb_bra);
void run_arrondi_evolutif_courbe(t_surface* pt_s1, t_surface* pt_s2, t_faces* face1, t_faces* face2,
                                 double rayon1, double rayon2, int typ_ray, int* nbc, int** t_tabnbp,
                                 double*** t_tabpts, double*** t_tabtgt, double*** t_tabuv1, double*** t_tabuv2,
                                 type_branche** tab_bran, int nb_bra);
void run_evalue_arrondi_evolutif(int surf1, int surf2, t_surface* pt_s1, t_surface* pt_s2, t_faces* f1,
                                 t_faces* f2, double rayon1, double rayon2, int i, int j, int k, int l,
                                 type_branche*** tab_bra, int* nb_branche);

// ---- Intersection and blend entry points ----------------------------------------------------
// Outputs indexed [i][j][k][l] (patch liscar1[i][j] against liscar2[k][l]), allocated by the
// caller down to the pair, counts 0 and pointers null; the engine's arrays belong to the caller,
// who frees them with the sizes above. Every one returns 0, or MTL_ERR_MEMOIRE when a table or
// the facet grid of a patch could not be allocated: the pairs of that patch then hold no branch.
#define MTL_ERR_MEMOIRE 8

int calcul_intersection_surface(CARREAU** liscar1, int inv1, CARREAU** liscar2, int inv2, int nbcu1, int nbcv1,
                                int nbcu2, int nbcv2, int**** tabnbc, int***** tabnbp, double****** tabpts,
                                double****** tabtgt, double****** tabuv1, double****** tabuv2, int* nbr,
                                double* toleruv);
int calcul_raccord_surface(double rayon1, double rayon2, int typ_ray, CARREAU** liscar1, int inv1,
                           CARREAU** liscar2, int inv2, int nbcu1, int nbcv1, int nbcu2, int nbcv2,
                           int**** tabnbc, int***** tabnbp, double****** tabpts, double****** tabtgt,
                           double****** tabuv1, double****** tabuv2, int* nbr, double* toleruv);
int calcul_raccord_surface_courbe(double rayon1, double rayon2, int typ_ray, CARREAU** liscar1, int inv1,
                                  CARREAU** liscar2, int inv2, int nbcu1, int nbcv1, int nbcu2, int nbcv2,
                                  int**** tabnbc, int***** tabnbp, double****** tabpts, double****** tabtgt,
                                  double****** tabuv1, double****** tabuv2, int* nbr, double* toleruv);
int calcul_evalue_raccord_surface_multi(int surf1, int surf2, double rayon1, double rayon2, int typ_ray,
                                        CARREAU** liscar1, int inv1, CARREAU** liscar2, int inv2, int nbcu1,
                                        int nbcv1, int nbcu2, int nbcv2, int**** tabnbc, int***** tabnbp,
                                        double****** tabpts, double****** tabtgt, double****** tabuv1,
                                        double****** tabuv2, int* nb_branche, type_branche*** tab_bra);
int calcul_raccord_surface_multi(double rayon1, double rayon2, int typ_ray, CARREAU** liscar1, int inv1,
                                 CARREAU** liscar2, int inv2, int nbcu1, int nbcv1, int nbcu2, int nbcv2,
                                 int**** tabnbc, int***** tabnbp, double****** tabpts, double****** tabtgt,
                                 double****** tabuv1, double****** tabuv2, int* nbr, double* toleruv,
                                 type_branche** tab_bran, int nb_bra);
int intersectionsurfaces(CARREAU car1, int inv1, CARREAU car2, int inv2, t_faces* face1, t_faces* face2, int* nbc,
                         int** tabnbp, double*** tabpts, double*** tabtgt, double*** tabuv1, double*** tabuv2);
int raccordsurfaces(double rayon1, double rayon2, int typ_ray, CARREAU car1, int inv1, CARREAU car2, int inv2,
                    t_faces* face1, t_faces* face2, int* nbc, int** tabnbc, double*** tabcer, double*** tabtgt,
                    double*** tabuv1, double*** tabuv2, type_branche** tab_bran, int nb_bra);
int raccordsurfaces_courbe(double rayon1, double rayon2, int typ_ray, CARREAU car1, int inv1, CARREAU car2,
                           int inv2, t_faces* face1, t_faces* face2, int* nbc, int** tabnbc, double*** tabcer,
                           double*** tabtgt, double*** tabuv1, double*** tabuv2, type_branche** tab_bran,
                           int nb_bra);
int evalue_arrondi_evolutif(int surf1, int surf2, double rayon1, double rayon2, CARREAU car1, int inv1,
                            CARREAU car2, int inv2, t_faces* face1, t_faces* face2, int i, int j, int k, int l,
                            type_branche*** tab_bra, int* nb_branche);

// ---- Newton solvers and Jacobians -----------------------------------------------------------

real det4(t_mq* j4);
boolean_mtl lpivot(t_l a, t_v* sol);
boolean_mtl newton3(t_v* ui, t_l jx, long* cpt, double* s_erreur, double epsilon, char* divergence);
boolean_mtl newton4(t_q* ui, t_q fx, t_mq jx, long* cpt, double* s_erreur, double epsilon,
                    char* divergence, int* choix_point, t_q* maxui, t_q* minui);

// ---- Trace plots ----------------------------------------------------------------------------
// In the result plane rc_plan_cre, window 0; each gives 0 and draws nothing while mtl_traces is 0.

int plot_vect(t_v p, t_v vn, int couleur);  // also prints the point and the vector
int plot_point(t_v p, int couleur);
int plot_point_a_point(t_v p1, t_v p2, int couleur);
// The first derivatives of neighbouring patches of a grid of nbcv rows of nbcu patches, at 21
// stations along the borders they share; 0.
int analyse_surface(int nbcu, int nbcv, CARREAU** liscar);
int traite_analyse_surface(int diruv, double val1, double val2, CARREAU car1, CARREAU car2);

// The 4 x 4 step system at ui: fx the residual (plane row in a, the point gap in v), jx its
// Jacobian by columns; the plane row is halved for every choix_point. 0, or the code of a failed
// evaluation of either patch.
int su_su_jacobien(t_surface* s1, t_surface* s2, int choix_point, t_v p0, t_v direct, double pas_reel, t_q ui,
                   t_v* p, t_q* fx, t_mq* jx);
// The 3 x 3 border system (num_bord 0 to 7): j->l[0..2] the columns, j->l[3] the residual.
// 0, -1 for another border code, or the code of a failed evaluation.
int su_su_jacobien_bord(t_surface* s1, t_surface* s2, short num_bord, t_v ui, t_l* j);
// First derivatives and the second fundamental form (L, M; M, N) against vn; 0 or the code of a
// failed evaluation.
int su_local_precis(t_surface* s, double u, double v, t_v vn, t_v* du, t_v* dv, t_carre* deuz_form);
