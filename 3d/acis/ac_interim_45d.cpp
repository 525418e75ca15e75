// Interim panel transfers of solids: nothing changes, and no element is a solid (code 0).
#include "ba_interim_45d.h"

int affecte_state_acis(int) { return 0; }
int reinjecte_state_acis(int) { return 0; }
int determine_nofo_acis(int) { return 0; }
