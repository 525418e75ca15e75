// Profiles of the programming interface: the input record, profile references and element
// lists, chain operations, the profile input dialogue, profile drawing and end vectors.
#pragma once

#include <cstdint>

#include "bd_eta.h"
#include "bd_glo.h"

// One profile of an input: first and last element, each with its reversed flag (1 when the
// element is run from its end to its start). A special element has debut == fin. 16 bytes.
struct AGC_REF_PROFIL {
    int32_t debut;
    int32_t invdeb;
    int32_t fin;
    int32_t invfin;
};

// The elements of one profile in chain order; tab_elts comes from mallocC, nb_elts x 4 bytes,
// and the caller frees it with freeC and that size.
struct AGC_PROFIL {
    int32_t nb_elts;
    int32_t* tab_elts;
};

// The profile input record, owned by the caller: options in, answers out. "No element" is the
// element limit of the current database. lprof (nbprof x 16 bytes from mallocC) belongs to the
// record until agc_desalloue_saisie_profil.
struct AGC_SAISIE_PROFIL {
    int32_t masq;      // element mask 0 to 9
    int32_t nomess;    // prompt of the first element; nomess + 1 that of the last
    int32_t nover;     // message group of the prompts
    int32_t altitude;  // 0 none; 1 or 2 ask an altitude
    int32_t profon;    // ask a depth after the altitude
    int32_t points;    // ask a start and an end point
    int32_t vecteur;   // ask an approach and a retreat vector
    int32_t choix;     // a point may be skipped at the keyboard
    int32_t plan;      // take the machining plane of the work plane
    int32_t tyref;     // kind of plane the plane step accepts (0 any)
    int32_t lasso;     // an empty first pick opens a selection box
    int32_t ouvert;    // 0: a new chain must be closed
    int32_t maxpro;    // most profiles the lasso may return
    int32_t autom;     // automatic chaining flag
    int32_t retour;    // typing at the first prompt ends the input at once
    double pref[3];    // reference point of the chain builder
    int32_t fen;       // window of the first pick
    int32_t typdef;    // 1 chains and points, else the special element's type
    int32_t itabpa;    // start point element
    int32_t itabpr;    // end point element
    int32_t itaba;     // altitude element
    int32_t iextra;    // 1: altitude from the end of itaba, typed or from the state
    int32_t itabp;     // depth element
    int32_t iextrp;    // same as iextra for the depth
    double alta;       // altitude
    double altp;       // depth
    int32_t iprof;     // element of a picked profile, else debut of the first profile
    int32_t nplanusi;  // plane of the profile
    ETAT eta;          // display and filter state of the window fen
    TRIPLET vectapp;   // approach vector: pt[0] its angle (radians), m0 1 along the tangent
    TRIPLET vectret;   // retreat vector, same layout
    int32_t nbprof;
    AGC_REF_PROFIL* lprof;
};

// Chains of the element database.
int agc_ecrit_un_elt_profil(int elt, int precedent, int suivant);
int agc_debut_fin_profil(int elt, int* premier, int* dernier);
int agc_lit_profil(int elt, AGC_PROFIL* profil);
int agc_annule_profil(int elt);
// Mode from bufi[0]: 0 build the chain of lprof[indice]; 1 also list it; 2 answers 209;
// 3 relinks the elements of `profil`.
int agc_cree_profil_unitaire(int indice, AGC_SAISIE_PROFIL* saisie, AGC_PROFIL* profil);
int agc_suivant_precedent(int sens, AGC_SAISIE_PROFIL saisie, int* elt, double* point,
                          double* point_loin, int* orientation);

// Profile input.
int agc_init_cree_profil(AGC_SAISIE_PROFIL* saisie);
int agc_alloue_saisie_profil(AGC_SAISIE_PROFIL* saisie);
int agc_desalloue_saisie_profil(AGC_SAISIE_PROFIL* saisie);
int agc_affecte_etat_profil(int inutile, AGC_SAISIE_PROFIL* saisie);
int agc_litmess(int numero, char* texte);
int agc_caracteristiques_plan(int* plan);

// Profile drawing and end vectors.
int agc_trace_analyse_profil(int elt);
int agc_annule_efface_profil(int premier, int fenetre);
int agc_calcul_vecteur_profil(int plan, int elt, int extremite, double* angle, double* point);
int agc_trace_vecteur_profil(double x1, double y1, double x2, double y2, double angle,
                             int fenetre, int couleur);
