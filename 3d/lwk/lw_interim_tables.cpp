// Interim rendering tables and batch table until they are written; listed in doc/interim.md.
// Nothing is read or freed.
#include "ba_interim.h"
#include "lw_cmd.h"

int lit_tableau_shaders(const char*) { return 0; }
int lit_tableau_textures(const char*, const char*) { return 0; }
int lit_tableau_composites(const char*, const char*) { return 0; }
int lit_tableau_cameras(const char*, const char*) { return 0; }
int libere_tableau_cameras(void) { return 0; }
int libere_tableau_composite(void) { return 0; }
int libere_tableau_textures(void) { return 0; }
int libere_tableau_shaders(void) { return 0; }
int lwk_init_batch(void) { return 0; }
int libere_tableau_batch(void) { return 0; }
