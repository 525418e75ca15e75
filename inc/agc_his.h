// Programming interface: construction histories, element creation and tool trajectories.
#pragma once

#include <cstdint>

#include "agc_bdd.h"
#include "bd_eta.h"
#include "bd_glo.h"

// Number of construction reals of a history and of a trajectory.
#define AGC_NB_VEC 12
// Size in bytes of one triplet, as the history frees it.
#define AGC_TAILLE_TRIPLET 40

// A construction history, owned by the caller. `tri` is a mallocC block of nbtri triplets owned
// by the record until agc_libere_histo_geo (or agc_cree_element, which frees it once the element
// is written). References are element numbers; the element limit stands for none.
struct AGC_HISTOGEO {
    int32_t typdef;   // kind and variant of the construction; 0: a fictitious history is made
    int32_t nofo;     // function code that rebuilds the element
    int32_t nbtri;
    TRIPLET* tri;
    int32_t ajoutbdd; // 1: a new element is added; 0: the history of pos_bdd is rewritten
    int32_t libre;
    int32_t poi0;
    int32_t mod0;
    int32_t poi1;
    int32_t mod1;
    double vec[AGC_NB_VEC];
    char str[AGC_TEXTE_COURT];
    int32_t teta;     // 1: eta is stored, or was read
    ETAT eta;
};

// Movement details of a trajectory; the operations here only carry pointers to them.
struct AGC_TRA_DEP {
    int32_t type_dep;
    int32_t type_ray;
    double dep_deb;
    double dep_fin;
    double val_pro;
    double Qd, Qf, Rd, Rf;
};

// A tool trajectory, owned by the caller. adrext is the database's array after a read; a
// creation or a rewrite of a type 4 trajectory hands it to the database.
struct AGC_TRA {
    int32_t pos_bdd;
    int32_t type;
    int32_t typp;     // real type, e.g. 5008 drilling
    int32_t plan;
    int32_t couche;
    int32_t couleur;
    int32_t sens;     // non-zero counter-clockwise
    double elt[AGC_NB_VEC];
    double tempo;
    double pene1, pene2;
    char commentaire[AGC_TEXTE_COURT];
    int32_t tdep;
    AGC_TRA_DEP* elt_dep;
    int32_t type_pre;
    AGC_TRA_DEP* elt_dep_pre;
    int32_t type_sui;
    AGC_TRA_DEP* elt_dep_sui;
    int32_t tpog;
    int32_t nbextrems;
    double* adrext;
};

// Result codes of the history and trajectory operations.
#define AGC_ERR_AJOUT_ELT 6
#define AGC_ERR_HISTO 8
#define AGC_ERR_SANS_HISTO 119
#define AGC_ERR_TRA (-6401)
#define AGC_ERR_TYPE_TRA (-9063)
#define AGC_ERR_COUCHE_TRA (-9065)
#define AGC_ERR_COULEUR_TRA (-9067)

int agc_alloue_init_histo_geo(int nbtri, AGC_HISTOGEO* h);
int agc_lit_histo_geo(AGC_HISTOGEO* h, int elt);
int agc_libere_histo_geo(AGC_HISTOGEO* h);
// The second record is not consulted; the third becomes the element's history.
int agc_remplace_histo_geo(int elt, AGC_HISTOGEO* ancien, AGC_HISTOGEO* nouveau);
int agc_cree_element(AGC_ELT* e);

int agc_init_tra(AGC_TRA* t);
int agc_lit_tra(int n, AGC_TRA* t);
int agc_ecrit_tra(int n, AGC_TRA t);
int agc_cree_tra(AGC_TRA* t);
