// Re-execution of elements: the walk that runs again the function code of each element's
// history record over a range, the profile commands, and the four re-execution commands.
#pragma once

// Filter of a walk: element type, layer, colour; -1 takes any value.

// Walks elements ideb to ifin in increasing order. elts_stan non-zero re-executes the elements
// whose command is no profile command; elts_3d is not used; *bcar = 1 when a profile command was
// met; beff non-zero erases each valid element before its recomputation; nofo the caller's code
// (9035 makes a message fatal too). *ierreur gets the last error the walk went past, *elt_err
// the last element processed. 0, the error that stopped the walk (negative always stops), or 9999
// when the user stopped it.
int reexecution_elts(int ideb, int ifin, int elts_stan, int elts_3d, int* bcar, int beff, int nofo,
                     int tab_cri[3], int* ierreur, int* elt_err);
// 1 when function code no_fo belongs to a command working on profiles, else 0.
int profil_elt(int no_fo);
// The number of profile references of element ind's record.
int nb_profil_elt(int ind);
// 0 for the codes whose result is not reported (30530, 30531), else 1.
int test_affichage_erreur_reexec(int no_fo);

// Commands (fen not used): from one element to another (9200), all elements of a type (9201), of
// a layer (9202), of a colour (9203). The next function code.
int reexec_elt_elt(int nofo, int fen);
int reexec_elt_type(int nofo, int fen);
int reexec_elt_couc(int nofo, int fen);
int reexec_elt_coul(int nofo, int fen);
