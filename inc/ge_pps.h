// Profile-on-profile move: copies of a point, an open profile or a block placed along a guide
// profile, as one profile cycle whose head holds the command's record (function codes 293
// creation, 1225 re-execution).
#pragma once

#include "agc_pro.h"

int deplace_prof_sur_prof(int nofo, int fen);
// The dialogue: the object, then the guide; the next function code. indelt is none for a new move.
int profil_sur_profil_moni(int nofo, int indelt);
// Writes the head: ajoutbdd 1 adds an element (*noelt out), 0 rewrites *noelt. 0, or 6.
int ecrit_deplace_prof_sur_prof(int ajoutbdd, int typdef, int nofo, int couleur, int trait, double pas,
                                int casori, AGC_SAISIE_PROFIL* prof1, AGC_SAISIE_PROFIL* prof2, int numplan,
                                int couche, int* noelt);
// Rebuilds the cycle of head indref; 0 or an error number.
int exec_deplace_prof_sur_prof(int nofo, int indref);
// The panel items of the move (541, 328, 135); 1 when the item is the move's.
int maj_state_prof_s_prof(int type, int ind, int ival, double rval, char* sval, int lect, int* inter);
int affecte_state_profil_sur_profil(int ind);
int reinjecte_state_profil_sur_profil(int ind);
// Walks long1 along element ind (sinv its reversal in the chain, der 1 on an open guide): 1 with
// *res 1 and the point and tangent there, or *res 0 and *long2 the length left beyond it; 0 when
// the element cannot be walked.
int parcours_long_sur_elt(int ind, int sinv, int debfin, int der, double long1, int* res, double* pt, double* vt,
                          double* long2);
// The next point of element ind at straight distance long1 from pts[3..5] other than pts[0..2]:
// 1 with *res 1 and the points moved on, or *res 0; 0 when the element cannot be used.
int cherche_ptdist_sur_elt(int ind, int sinv, int debfin, double long1, double* u, int* res, double* pts,
                           double* long2);
