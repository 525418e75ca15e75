// Interim item windows until their family is written: the ten spare records at the end of the
// panel table are numbered, but no item window is ever built.
#include "io_pan.h"

int indice_panel_items(int k) { return Nb_pan - NB_FENETRES_ITEMS + k; }

int panel_items(int ipan)
{
    int k = ipan - (Nb_pan - NB_FENETRES_ITEMS);
    return k >= 0 && k < NB_FENETRES_ITEMS ? k : -1;
}

int test_fenetre_item(int) { return 0; }
int supprime_fenetre_items(int) { return 0; }
