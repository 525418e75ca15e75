// Materials, material families and composites: their tables, the materials file, their
// occupation by elements, the questions other libraries ask, and the materials panel.
#pragma once

#include <cstdint>

#define NB_CAR_NOM_MATERIAU 40
#define NB_CAR_TEXTURE_MATERIAU 20
#define PREMIER_COMPOSITE 20000

struct CARACS_MATERIAU {
    int32_t index;  // material number, (family) * 32 + 1 .. (family) * 32 + 32
    char aff;       // '1' listed
    char occ;       // '1' used by an element
    int32_t couleur;
    int32_t trait;
    char nom[NB_CAR_NOM_MATERIAU];
    double hauteur;  // database units
    double longueur;
    double epaisseur;
    double altmini;
    double altmaxi;
    char hachure[NB_CAR_TEXTURE_MATERIAU];
    char texture[NB_CAR_TEXTURE_MATERIAU];
};

// The family owns `tab`: `nbm` records from mallocC (none when nbm is 0).
struct FAMILLE_MATERIAU {
    char aff, vis, rec, occ;
    int32_t nbm;
    char nom[NB_CAR_NOM_MATERIAU];
    CARACS_MATERIAU* tab;
};

// The five member lists each have `nbm` entries from mallocC (none when nbm is 0).
struct COMPOSI_MATERIAU {
    int32_t index;  // from 20000
    int32_t nbm;
    char occ;
    char (*nma)[NB_CAR_NOM_MATERIAU];
    int32_t* ima;
    double* lma;
    int32_t* cma;
    int32_t* tma;
    char nom[NB_CAR_NOM_MATERIAU];
    double largeur;  // sum of lma
};

extern int nb_familles_materiau;
extern int nb_materiaux_famille;
extern int nbf_materiau;
extern int nbc_materiau;
extern FAMILLE_MATERIAU* tab_fameriau;
extern COMPOSI_MATERIAU* tab_compsiau;
extern char* tab_matemem;
extern int fenetre_materiau;

// Lifetime and files.
int alloue_materiau(void);
int ecrit_materiau(void);
int alloue_materiau_nom(const char* adr, const char* nom);
int ecrit_materiau_nom(const char* adr, const char* nom);
int desalloue_materiau(void);
int init_materiau(CARACS_MATERIAU* mat);
int init_fameriau(FAMILLE_MATERIAU* fam);
int init_composite(COMPOSI_MATERIAU* cps);
int decode_materiau(const char* str, CARACS_MATERIAU* mat);
int decode_fameriau(const char* str, FAMILLE_MATERIAU* fam);
int decode_compsiau(const char* str, COMPOSI_MATERIAU* cps);
// `str` receives one file line; it holds at least 256 + 45 * nbm bytes for a composite, 256 else.
int chaine_materiau(char* str, const CARACS_MATERIAU* mat);
int chaine_fameriau(char* str, const FAMILLE_MATERIAU* fam);
int chaine_compsiau(char* str, const COMPOSI_MATERIAU* cps);
int decode_nb_famille_materiaux_nb_composites_tri(const char* str, int* nbfc);
int init_visrec_tousmateriaux(void);

// Numbering and order.
int determine_double_indice_materiau(int no_m, int* inf, int* inm);
int determine_indice_composite(int no_m, int* inc);
int compare_alpha(const char* nom1, const char* nom2);
int tri_alpha_index_composite(void);
int tri_dernier_elt_composite(void);
int raj_index_composite(COMPOSI_MATERIAU* cps);

// Occupation.
int init_occupation_materiaux(void);
int determine_occupation_materiaux_unitaire(int pos);
int determine_occupation_materiaux(void);
int traite_difference_occupation_materiaux(void);

// Questions of other libraries: 1 when the material or composite exists.
int indique_couleur_materiau(int no_m, int* coul);
int indique_trait_materiau(int no_m, int* trait);
int indique_texture_materiau(int no_m, char* nom);
int indique_hachure_materiau(int no_m, char* nom);
int indique_nom_materiau(int no_m, char* nom);
int indique_caracs_composite(int no_m, int* no_c, int* nbm, double* largeur);
int indique_caracs_composite_unitaire(int no_c, int ind, int* force, int* couleur, int* trait, double* largeur);
int lit_altitude_materiau(double* min, double* max, int ind);

// Materials panel.
int materiau_maj_lst(int ind);
int materiau_fct_maj_liste_state(int ind);
int no_famille_materiau_state(int* no_f);
int no_materiau_state(int* no_f, int* no_m, int* actif);
int no_composite_state(int* no_c, int* actif);
int no_composite_unitaire_state(int* no_u, int* actif);
int init_chaine_vis_rec_famille_materiau(const FAMILLE_MATERIAU* fam, char* str);
int init_chaine_vis_rec_materiau(const CARACS_MATERIAU* mat, char* str);
int init_chaine_vis_rec_composite(const COMPOSI_MATERIAU* cps, char* str);
int init_chaine_vis_rec_composite_unitaire(const COMPOSI_MATERIAU* cps, int ind, char* str);
int init_chaine_no_materiau(const CARACS_MATERIAU* mat, char* str);
int init_chaine_no_composite(const COMPOSI_MATERIAU* cps, char* str);
int init_chaine_no_composite_unitaire(const COMPOSI_MATERIAU* cps, int ind, char* str);
int inverse_vis_rec_materiau(int cas);
int ajoute_supprime_materiau(int ind, int cas);
int change_nom_materiau(int ind, char* nom);
int valide_materiau(void);
int affecte_caracs_base_materiau(int no_m);
int affiche_caracs_base_materiau(int no_m);
int affecte_caracs_materiau(int no_m);
int affiche_caracs_materiau(int no_m);
int affecte_caracs_base_composite(int no_c);
int affiche_caracs_base_composite(int no_c);
int affecte_caracs_composite(int no_c);
int affiche_caracs_composite(int no_c);
int init_nom_materiau_actif(int no_m);
int maj_nom_materiau_actif(int no_m);
int affiche_texture_materiau(char* nom);
int affiche_hachure_materiau(char* nom);
