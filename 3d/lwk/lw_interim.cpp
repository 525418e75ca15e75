// Interim rendering services until the rendering bridge is written; listed in doc/interim.md.
#include "ba_interim.h"
#include "ba_svc.h"

int ouvre_lightworks(char*) { return interim_echec("ouvre_lightworks"); }
int ferme_lightworks(void) { return 0; }
int detruit_primitives_lwk(void) { return 0; }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"

int appel_lwk_geo(int, int) { return interim_commande("appel_lwk_geo"); }

// Texture, composite and camera files: nothing written or read.
int lit_tout_lwk_nom(int, const char*, const char*, const char*, const char*) { return 0; }
int sauvegarde_textures(const char*, const char*) { return 0; }
int sauvegarde_composites(const char*, const char*) { return 0; }
int sauvegarde_cameras(const char*, const char*) { return 0; }
int alloue_tout_lwk(int) { return 0; }
int ecrit_tout_lwk_nom(const char*, const char*, const char*, const char*) { return 0; }

// Colour depth of the rendering output.
int nb_bit = 24;
