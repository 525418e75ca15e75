// Interim rendering lists until the rendering bridge is written; listed in doc/interim.md.
#include "ba_interim_etat.h"

int lwk_maj_lst(int liste) { return appel_interim_etat("lwk_maj_lst", liste, 0, 0); }
int lwk_maj_sst(int liste, int entree) { return appel_interim_etat("lwk_maj_sst", liste, entree, 0); }
