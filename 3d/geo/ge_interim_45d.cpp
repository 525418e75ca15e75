// Interim panel transfers of the geometric kinds whose families are not written yet: nothing changes.
#include "ba_interim_45d.h"

int affecte_state_escalier(int) { return 0; }
int reinjecte_state_escalier(int) { return 0; }
int affecte_state_bloc(int) { return 0; }
int reinjecte_state_bloc(int) { return 0; }
int affecte_state_bloc_4_points(int) { return 0; }
int reinjecte_state_bloc_4_points(int) { return 0; }
int affecte_state_ouverture(int) { return 0; }
int reinjecte_state_ouverture(int) { return 0; }
int affecte_state_symbole(int) { return 0; }
int reinjecte_state_symbole(int) { return 0; }
