// Interim panel transfers of surfaces: nothing changes.
#include "ba_interim_45d.h"

int affecte_state_surfaces(int) { return 0; }
int reinjecte_state_surfaces(int) { return 0; }
