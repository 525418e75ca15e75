// Interim texture library command and texture mapping until textures are written; listed in
// doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"
#include "zvlwk.h"

int lwk_lib_textures(int, int) { return interim_commande("lwk_lib_textures"); }

// Interim mapping of a material's texture until the rendering tables are read: no material has
// a texture; listed in doc/interim.md.
int lwk_recup_mapping(int, char*, char*, double*, int*, int*, int*) { return 1; }
