// Interim OpenGL companions of graphic windows until the OpenGL display is written: none is made.
int ogl_open_fenetre_opengl(int) { return 0; }
int ogl_close_fenetre_opengl(int) { return 0; }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int appel_opengl(int, int) { return interim_commande("appel_opengl"); }
