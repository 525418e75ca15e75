// Interim bodies of the rendering window and the lit view until they are written; listed in
// doc/interim.md. Nothing is opened or changed.
#include "ogl_fen.h"
#include "ogl_rendu.h"

int ogl_rendu(void) { return 0; }
int ogl_passe_vers_lwk(int) { return 0; }
int ogl_valide_params(int) { return -1; }
int ogl_autorise_fenetre_opengl(void) { return 0; }
int ogl_switch_vue_eclaire(int) { return 0; }
