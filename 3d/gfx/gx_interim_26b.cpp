// Interim services of families of zvgfx that are not written yet, called by the start-up, the
// main window and the function-code source; each is listed in doc/interim.md.
#include "gx_interim_26b.h"
#include "gx_int.h"
#include "io_fer.h"
#include "io_fme.h"

#include "zvx11.h"

#include <cstring>


int alloue_bdd_tableur(void) { return 0; }
int desalloue_bdd_tableur(void) { return 0; }
int alloue_toutes_fenetre_debug(void) { return 0; }
int desalloue_toutes_fenetre_debug(void) { return 0; }
