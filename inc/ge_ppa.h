// Parallel profile: each chosen profile offset to one side by a distance, as one profile cycle
// whose head holds the command's record (function codes 291 creation, 1141 re-execution).
#pragma once

#include "agc_pro.h"

int cree_cnt_geo(int nofo, int fen);
// The dialogue; the next function code. indelt is none for a new cycle.
int profil_parallele_moni(int nofo, int indelt);
// Writes the head of profile indprof of the input: ajoutbdd 1 adds an element (*noelt out),
// 0 rewrites *noelt. 0, or 6 (*noelt none when no element could be added).
int ecrit_cnt_geo(int ajoutbdd, int typdef, int nofo, int couleur, int trait, int raccord, int cote,
                  int decoupe, double decal, double toler, int indprof, AGC_SAISIE_PROFIL* profil,
                  int numplan, int couche, int* noelt);
// Rebuilds the cycle of head ind; 0 or an error number.
int exec_cnt_geo(int nofo, int ind);
int affecte_state_profil_parallele(int ind);
int reinjecte_state_profil_parallele(int ind);
