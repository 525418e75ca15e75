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

// Interim drawing-sheet services until the drawing sheets are written; listed in doc/interim.md.
int gd_alloue_vocab(void) { return interim_echec("gd_alloue_vocab"); }
int gd_desalloue_vocab(void) { return 0; }
int gd_undef_fenetre_base_gdao(int) { return 0; }

// No drawing sheet: an empty sheet record, none being filled.

int gd_ecrit_gdao_globale(GLOBALE* g) { return alloue_stucture_globale(0, g); }
int gd_lit_gdao_globale(GLOBALE*) { return 1; }
int gd_is_fiche_remplie(void) { return 0; }
int gd_gere_fiche(int, char*, char*, char*, int*, int* resultat)
{
    *resultat = 17;
    return 0;
}
int gd_nouvelle_fenetre_base_gdao(int, int) { return 0; }

// Interim drawing-sheet state handler as the panel state update calls it: it takes no change.
// Listed in doc/interim.md.
int maj_state_gdao(int, int, int, double, char*, int, int*) { return 0; }

// Interim vocabulary list until the drawing sheets are written; listed in doc/interim.md.
int gd_maj_liste_vocab(void) { return appel_interim_etat("gd_maj_liste_vocab", 0, 0, 0); }
int gd_maj_vocab(void) { return appel_interim_etat("gd_maj_vocab", 0, 0, 0); }

// Interim drawing-sheet notifications until the drawing sheets are written: no window holds a
// sheet, so nothing is redrawn or rebuilt here; listed in doc/interim.md.
int gd_traite_deplace_fen_gdao(int) { return 0; }
int gd_traite_resize_fen_gdao(int) { return 0; }
int gd_traite_devant_fen_gdao(int) { return 0; }
int gd_traite_destruction_fen_gdao(int) { return 0; }

// No drawing sheet is ever filled: its preview and printing note their call and do nothing.
int gd_apercu_fenetre_gdao(int, int) { return interim_commande("gd_apercu_fenetre_gdao"); }
int gd_imprim_document(int, int) { return interim_commande("gd_imprim_document"); }

// Interim drawing-sheet window resizing for image captures until the drawing sheets are written;
// listed in doc/interim.md. Notes its call and leaves the window as it is.
int gd_image_fenetre_fiche(int, int, int, int*) { return interim_commande("gd_image_fenetre_fiche"); }

// Interim panel transfers of vocabulary fields and sheet windows: nothing changes; no field has a modification code (0).
int gd_affecte_state_vocab(int) { return 0; }
int gd_reinjecte_state_vocab(int) { return 0; }
int gd_affecte_state_fen_gdao(int) { return 0; }
int gd_reinjecte_state_fen_gdao(int) { return 0; }
int gd_get_nofo_edit_vocab(int) { return 0; }
