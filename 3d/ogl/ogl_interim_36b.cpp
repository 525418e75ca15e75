// Interim bodies of the OpenGL display that the element drawing asks: no window is an OpenGL
// window and no element has a display list.
#include "ge_interim_36b.h"

int ogl_flush_trace(void) { return 0; }
int ogl_get_type_fen(int fen) { return fen >= 0 && fen <= 17 ? 0 : -1; }
int ogl_get_validite_bdd(int) { return -1; }
int ogl_prepare_vue_opengl(int) { return -3; }
int ogl_trace_elt(int, int, int) { return -3; }
