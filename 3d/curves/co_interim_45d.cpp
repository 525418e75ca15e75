// Interim panel transfers of curves: nothing changes.
#include "ba_interim_45d.h"

int affecte_state_courbe(int) { return 0; }
int reinjecte_state_courbe(int) { return 0; }
int affecte_state_courbe_parallele(int) { return 0; }
int reinjecte_state_courbe_parallele(int) { return 0; }
int affecte_state_ellipse(int) { return 0; }
int reinjecte_state_ellipse(int) { return 0; }
