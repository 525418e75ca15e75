// Interim panel transfers of lamps: nothing changes.
#include "ba_interim_45d.h"

int affecte_state_lampe(int) { return 0; }
int reinjecte_state_lampe(int) { return 0; }
