// Interim services that the input engine reaches before their families exist; each is listed in
// doc/interim.md and goes when its family arrives.
#include "gr_ent.h"
#include "gx_int.h"

#include "zvx11.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>


// ---- Menu windows and pull-downs: none.

// ---- Spreadsheet windows: none.
int tbl_gere_actions_tableur(ENTREE*, _GRX_EVENEMENT) { return 0; }
int tbl_cache_retrace_tout_tableurs(int) { return 0; }
int tbl_is_bouton_saisie_tableur(int, int) { return 0; }
int tbl_inter_tableur(void) { return 0; }

// ---- Editor, debug windows, palettes, print abort, rotation, window notifications, cursor
// highlighting, window decorations and the window-position file: they take no event.
int gere_action_editeur(_GRX_EVENEMENT) { return 0; }
int gere_actions_fenetre_debug(_GRX_EVENEMENT) { return 0; }
int gere_actions_fen_abandon_impression(_GRX_EVENEMENT) { return 0; }
int rotation_dynamique(_GRX_EVENEMENT, ENTREE*) { return 0; }
int redefinition_fenetres_graphiques(int) { return 0; }
int fenetre_graphique_est_deplacee(int) { return 0; }
int fenetre_graphique_est_detruite(int) { return 0; }
int sauve_configuration(const char*, const char*) { return 0; }

// ---- Command calls: no picker draws; a function run at once runs nothing and asks for the menu.

