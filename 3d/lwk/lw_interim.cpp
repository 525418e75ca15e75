// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ba_interim.h"
#include "ba_svc.h"
#include "ap_svc.h"
#include "ba_maj_svc.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_fen.h"
#include "zvco.h"
#include "zvsu.h"
#include "zvacis.h"
#include "ge_man.h"
#include "ge_pla.h"
#include "ge_txt.h"
#include "ge_hac.h"

// Texture, composite and camera files: nothing written or read.
int lit_tout_lwk_nom(int, const char*, const char*, const char*, const char*) { return 0; }
int sauvegarde_textures(const char*, const char*) { return 0; }
int sauvegarde_composites(const char*, const char*) { return 0; }
int sauvegarde_cameras(const char*, const char*) { return 0; }
int alloue_tout_lwk(int) { return 0; }
int ecrit_tout_lwk_nom(const char*, const char*, const char*, const char*) { return 0; }

// Interim state handler of the rendering panels: takes no change. Listed in doc/interim.md.
int lwk_maj_state(int, int, int, double, char*, int) { return 0; }

// Interim rendering lists until the rendering bridge is written; listed in doc/interim.md.
int lwk_maj_lst(int liste) { return appel_interim_etat("lwk_maj_lst", liste, 0, 0); }
int lwk_maj_sst(int liste, int entree) { return appel_interim_etat("lwk_maj_sst", liste, entree, 0); }

// Interim renderer-file services of the project commands until the rendering bridge is written;
// listed in doc/interim.md. Each notes its call in the start-up journal and does nothing.
int remp_fics(char*, char*, char*, char*) { return interim_commande("remp_fics"); }
int lwk_trans_image_mappee(char*, char*, char*) { return interim_commande("lwk_trans_image_mappee"); }
int lwk_recup_image_mappee(char*, char*) { return interim_commande("lwk_recup_image_mappee"); }

// Interim panel transfers of lamps: nothing changes; the textures are not written.
int affecte_state_lampe(int) { return 0; }
int reinjecte_state_lampe(int) { return 0; }
int ecrit_textures(void) { return 0; }
