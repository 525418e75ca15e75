// Interim services of the start-up and piece-file families that the input engine calls; listed
// in doc/interim.md.
#include "gr_ent.h"

// Colour functions 11 to 16.
int fonc_coul_c(int code) { return code >= 11 && code <= 16 ? 1 : 0; }
// Drawing-sheet state functions 25161 to 25167.
int fonc_etat_gdao_c(int code) { return code >= 25161 && code <= 25167 ? 1 : 0; }
// No code is a window function.
int fonc_fen_c(int) { return 0; }
// No canonical-form panel to refresh.
int forme_canonique(void) { return 0; }
