// Programming interface, database side: piece handle, window records, element records, the
// exchange buffers, and the point, curve, patch and string helpers under interface names.
#pragma once

#include <cstdint>
#include <cstdio>

#include "bd_cou.h"

struct AGC_HISTOGEO;

// Exchange buffers: a caller fills slots just before an interface call that takes optional
// parameters; the call clears all three (agc_raz_buf) when it is done.
#define AGC_TAILLE_BUFS 256
extern int bufi[10];
extern double bufr[10];
extern char bufs[AGC_TAILLE_BUFS];

// Text sizes of the records: 255 characters and the terminating zero, or 79 and the zero.
#define AGC_TEXTE 256
#define AGC_TEXTE_COURT 80

// Number of construction reals an element record carries.
#define AGC_NB_FCA 12

// Header of the integer parameter table: tabl[10] counts the window records, tabl[11..13] give
// how many integers, reals and texts one window record adds.
#define AGC_PTP_NB_FEN 10
#define AGC_PTP_NBL_FEN 11
#define AGC_PTP_NBR_FEN 12
#define AGC_PTP_NBS_FEN 13

// Handle of the piece database, owned by the caller. The three parameter tables are owned by the
// handle: mallocC blocks of exactly nbl * 4, nbr * 8 and nbs * 80 bytes, none while the count is 0.
struct AGC_BDD {
    char adr[AGC_TEXTE];
    char nom[AGC_TEXTE];
    char adrsyst[AGC_TEXTE_COURT];
    char adrptp[AGC_TEXTE_COURT];
    char nomptp[AGC_TEXTE_COURT];
    int32_t nbptp;
    int32_t nbl;
    int32_t nbr;
    int32_t nbs;
    int32_t* tabl;
    double* tabr;
    char (*tabs)[AGC_TEXTE_COURT];
    char version_gc[AGC_TEXTE_COURT];
};

// A window record: ten settings stored unchanged, then the window's place and its user extent.
struct AGC_FEN {
    int32_t gl, gi, di, cl;
    int32_t bc, pr;
    int32_t bf;
    int32_t nc, np;
    int32_t tp;
    double xbg, ybg;
    double lar, hau;
    double xmi, ymi;
    double xma, yma;
    double coe;
};

// An element record, owned by the caller. The arrays a read puts in it (adrhac, adrext, adrsom,
// adrare, adrfac and those of cou and sur) belong to the database; the record never frees them.
struct AGC_ELT {
    int32_t type;
    int32_t trait;
    int32_t manip;
    int32_t compt;
    int32_t couche;
    int32_t couleur;
    int32_t groupe;
    int32_t niveau;
    char nom[AGC_TEXTE];
    char font[AGC_TEXTE];
    int32_t plan;
    int32_t sens;
    int32_t pos_bdd;
    int32_t noenr;
    double fca[AGC_NB_FCA];
    int32_t valide;
    int32_t reference;
    int32_t supprime;
    int32_t thac;
    int32_t nbhachures;
    double* adrhac;
    int32_t tpog;
    int32_t nbextrems;
    double* adrext;
    int32_t tpol;
    int32_t nbsommets;
    int32_t nbaretes;
    int32_t nbfaces;
    double* adrsom;
    int32_t* adrare;
    int32_t* adrfac;
    int32_t tcou;
    COURBE cou;
    int32_t tsur;
    SURF sur;
    int32_t tlib;
    int32_t nblibres;
    int32_t* adrnbe;
    int32_t* adrtai;
    int32_t* adrtyp;
    char** adrtab;
    int32_t prof;
    int32_t prec;
    int32_t suiv;
    int32_t sinv;
    int32_t plrep;
    int32_t chgrep;
    int32_t nbpts;
    double elt[9];
    double tgt[6];
    double boi[6];
    double mil[3];
    AGC_HISTOGEO* histo;
};

// Result codes of the database side.
#define AGC_ERR_OUVERTURE (-1010)
#define AGC_ERR_ALLOCATION (-16011)
#define AGC_ERR_FICHIER (-16101)
#define AGC_ERR_ELEMENT (-16200)
#define AGC_ERR_REPERE 117
#define AGC_ERR_TYPE (-9003)
#define AGC_ERR_COUCHE (-9005)
#define AGC_ERR_TRAIT (-9007)

// Exchange buffers and database handle. The name arguments are not consulted.
int agc_raz_buf(void);
int agc_init_bdd(AGC_BDD* bdd);
int agc_allocation_bdd(const char* nom, AGC_BDD* bdd);
int agc_desallocation_bdd(const char* nom, AGC_BDD* bdd);
int agc_sup_ptp(AGC_BDD* bdd);
int agc_lit_bdd(AGC_BDD* bdd);
int agc_ecrit_bdd(AGC_BDD* bdd);
int agc_ouvre_bdd(const char* nom);
int agc_ferme_bdd(const char* nom);
int agc_sup_bdd(const char* nom);
int agc_init_fen(AGC_FEN* fen);
int agc_cree_1fen(AGC_BDD* bdd, AGC_FEN fen);

// Piece queries and undo.
int agc_dernier_elt(void);
int agc_dernier_cyc(void);
int agc_dernier_tra(void);
// The machining kinds used by the cycles of the piece: 1 turning, 2 EDM, 4 milling.
int agc_type_usinages(void);
int agc_prep_dmoins(int nofo, int nofo_annule, int argument, int elt);
int agc_annule_dmoins(void);

// Elements. Modes of agc_lecture_effective: 0 existing elements only, 1 full read (deleted
// elements too), 2 no test and no attributes.
int agc_supprime_elt(int elt);
int agc_fin_bdd_elt(int elt);
int agc_init_elt(AGC_ELT* e);
int agc_lit_attributs_elt(int elt, AGC_ELT* e);
int agc_lecture_effective(int mode, int elt, AGC_ELT* e);
int agc_lit_elt(int elt, AGC_ELT* e);
int agc_lit_tout_elt(int elt, AGC_ELT* e);
int agc_charge_elt(AGC_ELT* e);
// The element written is e.pos_bdd; the first argument is not consulted.
int agc_ecrit_attributs_elt(int elt, AGC_ELT e);
int agc_ecrit_elt(int elt, AGC_ELT e);
// The text is trimmed and turned to capitals in place.
int agc_lit_elt_nom(char* nom, AGC_ELT* e);
int agc_lit_elt_mot(char* mot, AGC_ELT* e);
int agc_lit_carreau(CARREAU* c, int i, int j, int elt);
int agc_ecrit_carreau(CARREAU* c, int i, int j, int elt);
int agc_lit_elt_repere(int repere, int elt, AGC_ELT* e);
int agc_lit_tout_elt_repere(int repere, int elt, AGC_ELT* e);

// Points, curves and patches.
int agm_test_pts_confondu(double* p, double* q);
int agm_test_elts_tangent(double* u, double* v);
int agm_min_max_liste_pts(int dim, int nbp, double* pts, double* min, double* max);
int agm_projete_liste_points(int repere, int plan, int rat, int nbp, double* pts);
int agm_recompose_courbe(COURBE* c, int nb, COURBE* morceaux);
int agm_libere_liste_carreau(CARREAU** grille, int nu, int nv);
int agm_recompose_surface(CARREAU** grille, int nu, int nv, CARREAU* c);
void agm_decompose_surface(CARREAU c, CARREAU*** grille, int* nu, int* nv);
void agm_caracs_point_courbe(COURBE courbe, double t, double* a, double* b, double* c, double* d,
                             int* erreur);
// The copies own new mallocC arrays, freed by the caller; 1, or 0 when an allocation failed.
int agm_copie_alloue_courbe(COURBE c, COURBE* copie);
int agm_copie_alloue_carreau(CARREAU c, CARREAU* copie);
// The piece parameter comes from bufi[0]; the exchange buffers are cleared.
int agc_decompose_courbe(COURBE c, COURBE** morceaux, int* nb);
int agm_isoparametrique(CARREAU c, int direction, double r1, double r2, double r3, double r4,
                        COURBE* courbe);
void agm_isoparacarreau(CARREAU c, double umin, double umax, double vmin, double vmax,
                        CARREAU* sortie);

// Strings, expressions and text files.
int ags_str_ftoa(char* dst, double x, int largeur, int decimales);
int ags_str_atof(char* texte, double* valeur);
int ags_str_blanc(char* texte, int n);
int ags_str_trim(char* dst, const char* src);
int ags_int_in(int n, const char* liste);
int ags_str_upr(char* texte);
int ags_str_pos(const char* motif, const char* texte, int debut);
int ags_extract_argv(int argc, char** argv, const char* option, char* valeur);
int ags_exp_num_chaine(char* expression, double* valeur);
int ags_ftext_open(FILE** fic, const char* repertoire, const char* nom, int mode);
int ags_ftext_close(FILE* fic);
int ags_ftext_ecr(FILE* fic, const char* ligne);
int ags_ftext_imp(FILE* fic, const char* ligne);
int ags_ftext_lec(FILE* fic, char* ligne);
int ags_text_open(const char* repertoire, const char* nom, int mode);
int ags_text_close(void);
int ags_text_ecr(const char* ligne);
int ags_text_imp(const char* ligne);
int ags_text_lec(char* ligne);
