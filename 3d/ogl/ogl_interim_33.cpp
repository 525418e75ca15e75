// Interim display lists of the elements until the OpenGL display has them: OpenGL display is
// off, no list is kept.
#include "ba_dra.h"

int ogl_alloue_bdd(void) { return 0; }
int ogl_desalloue_bdd(void) { return 0; }
int ogl_traitebdddra(int) { return -2; }
int ogl_memorise_bdd(void) { return 0; }
int ogl_reaffecte_bdd(void) { return 0; }
