// Pieces shared by the multi-surface commands and their executors inside the library.
#pragma once

#include "agc_his.h"
#include "su_cmd_int.h"

struct type_resultat;

// Surfaces a group holds at most.
#define SU_MAX_GROUPE 100
// A group of more surfaces than that, refused.
#define SU_ERR_GROUPE 318

// The groups of a multi-surface record: surfaces, side codes and the two copies of each
// (MAXELT_gen where none), and the chord tolerance of the curves.
struct SU_CMD_INTERNE SuGroupes {
    int n[2] = {0, 0};
    int surf[2][SU_MAX_GROUPE];
    int cote[2][SU_MAX_GROUPE];
    int copie[2][SU_MAX_GROUPE][2];
    double tol = 0;
};

// The groups of record h (ngroupes 1 or 2, copies in every second reference when limitee);
// 0, SU_ERR_GROUPE for a group too large, or 158 for a record short of references.
SU_CMD_INTERNE int su_lit_groupes(AGC_HISTOGEO& h, int ngroupes, bool limitee, SuGroupes& g);
// Every limited copy reset to its untrimmed support.
SU_CMD_INTERNE void su_reinitialise_copies(const SuGroupes& g);
// The chaining tolerance recorded at creation, or the present one for a record without it, or
// epsxyz when neither is positive.
SU_CMD_INTERNE double su_tolerance_chainage(double enregistree);
// One curve piece per chained trace (the points the chord test with tol keeps) appended; 0 or 6.
SU_CMD_INTERNE int su_pieces_courbes(int nc, t_intersur** chaines, double tol, int* nb, type_resultat*** pieces);
// The n pieces (taken over) chained within tol_chaine and fitted into the result elements of elt;
// 0, 100 for no piece, or the first error.
SU_CMD_INTERNE int su_ecrit_courbes_multi(int plan, int elt, int nb, double tol_chaine, int n, type_resultat** pieces);
