// Interim services of zvgfx whose own families are not written yet; each is listed in
// doc/interim.md and goes when its family arrives.
#include "gx_int.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// Information band: not built, every field absent.
GRX_ZONE_INFO Zone_info = [] {
    GRX_ZONE_INFO z;
    for (GRX_BOUTON* b : {&z.Bou_fleche_haut, &z.Bou_fonction, &z.Bou_mess, &z.Bou_saisie, &z.Bou_aff_x,
                          &z.Bou_aff_y, &z.Bou_fleche_bas, &z.Bou_plan, &z.Bou_saisie_plan, &z.Bou_fen,
                          &z.Bou_saisie_fen, &z.Bou_couche, &z.Bou_saisie_couche, &z.Bou_alt, &z.Bou_saisie_alt,
                          &z.Bou_force, &z.Bou_saisie_force, &z.Bou_grille, &z.Bou_polaire}) {
        memset(b, 0, sizeof *b);
        b->nobou = -1;
    }
    return z;
}();

// Input engine: no input characteristics to reset yet.
void init_caracs_entree(void) {}

// Drawing buffer: the window layer draws at once, nothing is held back.
int gfx_buffer_flush(void) { return 0; }

// Panels and band: no panel item and no band button carries a function yet.
int change_etat_un_item_fonction(int, int) { return 0; }
int supprime_panels_sauf_un(int) { return 0; }
int allumefctm_liste(int, int) { return 0; }

// Current function of the function-code source: stored as it is given, -9999 for none.
namespace {
int nofo_courant = -9999;
}
int get_nofo_courant(void) { return nofo_courant; }
int set_nofo_courant(int nofo)
{
    nofo_courant = nofo;
    return 0;
}

// Interim spreadsheet table until the interaction layer allocates it: ten empty spreadsheets.
#include "x11_svc.h"

namespace {
TBL_TABLEUR_AFF tableurs[10] = {};
}
int Itbl = 0;
TBL_TABLEUR_AFF* Taffiche = tableurs;
