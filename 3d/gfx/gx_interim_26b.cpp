// Interim services of families of zvgfx that are not written yet, called by the start-up, the
// main window and the function-code source; each is listed in doc/interim.md.
#include "gx_interim_26b.h"
#include "gx_int.h"
#include "io_fer.h"
#include "io_fme.h"

#include "zvx11.h"

#include <cstring>


int ferme_fenetre_choix_couleurs(void) { return 0; }
