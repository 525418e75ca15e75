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
    int nomes1, nomes2;  // prompts
    int mask, mask_usi;  // mask_usi 1: machining elements may be picked
    int fclic;           // 1: mode 1 toggles instead of replacing the selection
    int flag_box;
    int icas;   // 0 the box, -1 every element passing the filters, > 0 that element
    int nopro;  // a picked profile
    int ppl;    // 1: elements of every plane
    int sortie; // how the dialogue ended: 3 a box
};

// Every field cleared, then prompts 748 and 934, fclic 1, npl -1 and nopro MAXPRO_gen; 0.
int init_moni_manip(CREATION_BOITE* boite);
// Asks the second corner of the box; 0 when a box was made (icas 0, sortie 3), 35 for back, or
// the answer.
int moni_manip(CREATION_BOITE* boite);
// The elements of the case icas: 0 the free segments and arcs in the box that the element-kind
// switches allow, -1 every valid, existing, visible element from 4 that is no axis, > 0 that
// element. Mode 1 replaces the selection (toggles with fclic), 4 adds, 0 unmarks, 3 toggles, 2
// deletes (each keeping its mark). 0.
int ecr_eff_bit_mani(int mode, CREATION_BOITE* boite);
// Unmarks the marked elements from 4 (zero 1: valid ones only). 1.
int sup_elts_manipes(int fenetre, int zero);
// Builds one profile per chain of marked free elements, appended to lprof (up to maxpro); 0.
int lasso_traite_profil(int zero, int fenetre, AGC_SAISIE_PROFIL* saisie);
// One profile from the free element nearest the point, with autom set; 0.
int recherche_plus_proche_seg_arc(int zero, int plan, int fenetre, double* point,
                                  AGC_SAISIE_PROFIL* saisie);
