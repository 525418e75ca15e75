// Interim vocabulary list until the drawing sheets are written; listed in doc/interim.md.
#include "ba_interim_etat.h"

int gd_maj_liste_vocab(void) { return appel_interim_etat("gd_maj_liste_vocab", 0, 0, 0); }
int gd_maj_vocab(void) { return appel_interim_etat("gd_maj_vocab", 0, 0, 0); }
