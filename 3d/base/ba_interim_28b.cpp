// Interim state handlers of the curves and the surfaces, as the panel
// state update calls them: they take no change (0). Listed in doc/interim.md.
#include "ba_maj_svc.h"



// State handlers without a panel yet.
int maj_state_courbe(int, int, int, double, char*, int, int*) { return 0; }
int maj_state_surfaces(int, int, int, double, char*, int, int*) { return 0; }

// The curve command and the parameter tolerance of patches.
double epsuv = 0.001;
