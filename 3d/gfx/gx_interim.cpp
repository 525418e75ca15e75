// Interim services of zvgfx whose own families are not written yet; each is listed in
// doc/interim.md and goes when its family arrives.
#include "gx_int.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>


// Pull-down menus: no label is known for any function.
int recup_info_bouton_menu_derou(int, char* texte)
{
    texte[0] = 0;
    return 0;
}

// Window decorations: every decoration shown, no toggle-box column.
signed char Bgi = 1, Bscroll = 1, Btitre = 1, Bbord = 1;
void cree_boutons_fenetre(int, int) {}
void supprime_boutons_fenetre(int) {}
void cache_boutons_fenetre(int) {}

int test_presence_scroll(void) { return Bscroll; }
void init_boutons_fenetres(void) {}

// Working-window layout: no window is tiled or special.
int cree_desfenetres_pleines(int* nombre, int*)
{
    *nombre = 0;
    return 0;
}
int close_fenetre_graphique(int n)
{
    close_fenetre(n);
    return 0;
}
int test_fenetre_speciale(int) { return 0; }

// Drawing buffer: the window layer draws at once, nothing is held back.
int gfx_buffer_flush(void) { return 0; }

// Menu windows and band: no menu button and no band button carries a function yet.
int recup_bouton_menu_derou(int, int* nombre, int*, char (*)[256])
{
    *nombre = 0;
    return 0;
}

// Interim spreadsheet table until the interaction layer allocates it: ten empty spreadsheets.
#include "x11_svc.h"

namespace {
TBL_TABLEUR_AFF tableurs[10] = {};
}
int Itbl = 0;
TBL_TABLEUR_AFF* Taffiche = tableurs;
