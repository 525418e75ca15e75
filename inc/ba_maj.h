// The panel state update: every change of a panel item, an option command or a loaded state file
// reaches the state blocks through maj_state_general (declared in ba_etf.h), and the helpers that
// make groups of flags act as one choice.
#pragma once

#include "ba_etf.h"

// Highest item of each kind that maj_state_general accepts (the blocks with their extensions).
#define NB_MAJ_BSTATE 569
#define NB_MAJ_ISTATE 426
#define NB_MAJ_RSTATE 422
#define NB_MAJ_SSTATE 157

// Flags first .. first + count - 1 act as one choice kept as 1..count in istate[entier]: 1 when
// the item's flag is already set (nothing changes), else 0.
int traite_booleen_like_entier(int item, int premier, int nombre, int entier);
// Toggles the item's flag and bit item - first of istate[entier]; 0.
int combine_booleen_like_entier(int item, int premier, int entier);
// Factor of a one-shot scale choice (1 -> 10 ... 9 -> 0.1, other -> 1); writes 5 back into *choix.
double traite_coefficient_multiplicateur_entier(int choix, int* pchoix);
