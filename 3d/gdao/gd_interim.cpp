// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ba_interim.h"
#include "ba_svc.h"
#include "ap_svc.h"
#include "bd_glo.h"
#include "ba_dem.h"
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
#include "zvco.h"
#include "zvsu.h"
#include "zvacis.h"
#include "ge_man.h"
#include "ge_pla.h"
#include "ge_txt.h"
#include "ge_hac.h"

#include <cstdio>


// Interim vocabulary list until the drawing sheets are written; listed in doc/interim.md.
int gd_maj_liste_vocab(void) { return appel_interim_etat("gd_maj_liste_vocab", 0, 0, 0); }
int gd_maj_vocab(void) { return appel_interim_etat("gd_maj_vocab", 0, 0, 0); }


// Interim panel transfers of vocabulary fields: nothing changes.
int gd_affecte_state_vocab(int) { return 0; }
int gd_reinjecte_state_vocab(int) { return 0; }
