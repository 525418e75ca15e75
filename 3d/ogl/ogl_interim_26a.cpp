// Interim services of the OpenGL display that the input engine calls; listed in doc/interim.md.
#include "gr_ent.h"

// No window is an OpenGL window and no event is theirs.
int gere_action_opengl(_GRX_EVENEMENT) { return 0; }
int test_fenetre_opengl(int) { return 0; }
