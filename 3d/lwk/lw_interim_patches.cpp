// Interim converters of surfaces, patches and polyhedra until they are written: no primitive
// made (1); listed in doc/interim.md.
#include "lw_rnd.h"

int surface_zor_lwk_prim(int, int, void*, int) { return 1; }
int lwk_transf_polyhedres(int, int, void*, int) { return 1; }
