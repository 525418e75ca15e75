// Interim texture library command until textures are written; listed in doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_lib_textures(int, int) { return interim_commande("lwk_lib_textures"); }
