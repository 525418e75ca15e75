// Interim geometry services as the panel state update calls them: the state handlers of the
// drawing, manipulation and architecture panels take no change (0). Listed in doc/interim.md.
#include "ba_maj_svc.h"

int maj_state_escalier(int, int, int, double, char*, int, int*) { return 0; }
int maj_state_ouv_hui_sym(int, int, int, double, char*, int, int*) { return 0; }
