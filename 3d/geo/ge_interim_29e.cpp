// Interim history and architecture services until the geometric calculation and the blocks are
// written; listed in doc/interim.md.
#include "ba_interim_etat.h"

// No history is built.
// No block history to follow: the block is its own root.
int trouve_trisaieul_bloc(int element) { return appel_interim_etat("trouve_trisaieul_bloc", element, 0, element); }
int escalier_maj_lst(void) { return appel_interim_etat("escalier_maj_lst", 0, 0, 0); }
