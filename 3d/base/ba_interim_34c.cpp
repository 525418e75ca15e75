// Interim view of a plane in a window until the view types are written: the window takes the
// plane and its matrix; listed in doc/interim.md.
#include "ba_fen.h"

#include "ba_sta.h"
#include "ba_vue.h"

int initialise_vue_fenetre(int fen, int p)
{
    if (fen < 0 || fen >= NB_FENETRES_STATE)
        return 0;
    np[fen] = p;
    maj_matrice_fen(fen);
    return 0;
}
