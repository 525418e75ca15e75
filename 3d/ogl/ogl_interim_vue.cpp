// Interim bodies of the rendering window until it is written; listed in doc/interim.md. Nothing
// is opened or changed.
#include "ogl_rendu.h"

int ogl_rendu(void) { return 0; }
int ogl_passe_vers_lwk(int) { return 0; }
int ogl_valide_params(int) { return -1; }
