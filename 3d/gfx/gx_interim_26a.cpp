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
int gere_actions_palette_couleurs(_GRX_EVENEMENT) { return 0; }
int gere_actions_choix_couleurs(_GRX_EVENEMENT) { return 0; }

// ---- Interrupt keys: a waiting key press gives its break code (Escape 1, Return 2, ...).
int brkkbd(void)
{
    _GRX_EVENEMENT ev;
    if (grx_cherche_evenement(3, &ev, 0) != 1 || ev.type_evenement != GRX_EVT_TOUCHE)
        return 0;
    static const struct {
        int carac, code;
    } table[] = {{27, 1},      {13, 2},      {' ', 3},     {'-', 4},     {'+', 5},     {6, 6},
                 {0xFF52, 7},  {0xFF54, 8},  {0xFF53, 9},  {0xFF51, 10}, {0xFF50, 11}, {0xFF57, 12},
                 {0xFF56, 13}, {0xFF55, 14}, {0xFFFF, 15}, {0xFF63, 16}, {'*', 17},    {'/', 18},
                 {8, 19},      {'.', '.'}};
    int c = ev.carac_appui.carac;
    if (c >= '0' && c <= '9')
        return c;
    if (c >= 0xFFBE && c <= 0xFFC5)
        return 61 + (c - 0xFFBE);
    for (const auto& t : table)
        if (t.carac == c)
            return t.code;
    return 0;
}

// Picker coordinates: not shown.
int affichage(int, int, double, double) { return 0; }

// ---- Command calls: no picker draws; a function run at once runs nothing and asks for the menu.

