// Writers of the base solids, the covered face and the planar slice: each creates (ajoutbdd 1)
// or rewrites (0, *noelt) its element's history record and attributes, attaching no body; 0, or
// 6 when no element can be added (*noelt then the no-element value).
#pragma once

#include "bd_eta.h"

int ecrit_acis_objet_base(int ajoutbdd, int typdef, int p0, int m0, int p1, int m1, double* pt1, double rayon,
                          int p2, int m2, int p3, int m3, double* pt2, double rayha, double altitude,
                          double epaisseur, int col, double* vecteur, int trait, int couche, int couleur, int plan,
                          ETAT etat, int type, int niveau, int groupe, int* noelt);
int ecrit_acis_objet_couvre_face(int ajoutbdd, int typdef, int debut, int invdeb, int fin, int invfin, int trait,
                                 int couche, int couleur, int plan, ETAT etat, int type, int niveau, int groupe,
                                 int* noelt);
int ecrit_acis_objet_slice(int ajoutbdd, int typdef, int debut, int ivec, int invvec, double* vec, int trait,
                           int couche, int couleur, int plan, ETAT etat, int type, int niveau, int groupe,
                           int* noelt);
