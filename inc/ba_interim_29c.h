// Selection box and lasso services of the profile monitors used by the profile input of the
// programming interface; interim bodies in 3d/base/ba_interim_29c.cpp.
#pragma once

#include "bd_glo.h"

struct AGC_SAISIE_PROFIL;

// A selection box: corners pmi and pma (x and y of pt), in window f1 and plane npl.
struct BOITE_MANIP {
    TRIPLET pmi;
    TRIPLET pma;
};
struct CREATION_BOITE {
    int flag_pt;  // the box takes points too
    int f1;
    int npl;
    BOITE_MANIP box;
};

// The current work plane (istate item 35); a window of 0 or less becomes the first window in
// display order; 0.
int init_moni_manip(CREATION_BOITE* boite);
// Asks the second corner of the box; 0 when a box was made, 35 for back, or the answer.
int moni_manip(CREATION_BOITE* boite);
// Mode 1 marks the elements in the box that the element-kind switches allow; 0.
int ecr_eff_bit_mani(int mode, CREATION_BOITE* boite);
int sup_elts_manipes(int fenetre, int zero);
// Builds one profile per chain of marked free elements, appended to lprof (up to maxpro); 0.
int lasso_traite_profil(int zero, int fenetre, AGC_SAISIE_PROFIL* saisie);
// One profile from the free element nearest the point, with autom set; 0.
int recherche_plus_proche_seg_arc(int zero, int plan, int fenetre, double* point,
                                  AGC_SAISIE_PROFIL* saisie);
