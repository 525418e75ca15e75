// Lasso services of the profile monitors used by the profile input of the programming interface;
// interim bodies in 3d/base/ba_interim_29c.cpp.
#pragma once

#include "ba_boi.h"
#include "bd_glo.h"

struct AGC_SAISIE_PROFIL;

// Builds one profile per chain of marked free elements, appended to lprof (up to maxpro); 0.
int lasso_traite_profil(int zero, int fenetre, AGC_SAISIE_PROFIL* saisie);
// One profile from the free element nearest the point, with autom set; 0.
int recherche_plus_proche_seg_arc(int zero, int plan, int fenetre, double* point,
                                  AGC_SAISIE_PROFIL* saisie);
