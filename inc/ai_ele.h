// The elevation command's writer and preview, for its callers and tests.
#pragma once

#include "bd_eta.h"
#include "bd_glo.h"

// Writes the elevation element (nouveau 1 adds one into *elt, 0 rewrites *elt's record) with its
// history record: command 30100 stores the vector, 30101 the two elements and modes that carry
// its ends. 0, or 6 with *elt the no-element value when no element can be added.
int ecrit_acis_objet_elevation(int nouveau, int commande, int n, TRIPLET* profils, int plan, int elt1, int mod1,
                               int elt2, int mod2, double* vecteur, double epaisseur, int trait, int couche,
                               int couleur, int plan_travail, ETAT etat, int type, int ngda, int groupe, int* elt);
// The stored vector drawn from the first profile's element in every open window, with its
// components as a label.
void a6_trace_elevation(int elt);
