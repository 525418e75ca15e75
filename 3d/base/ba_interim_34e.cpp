// Temporary bodies of services that the window commands, the views, the layers and the materials
// give at the same time as the display switches and choices; they go when those arrive.
#include "ba_opt.h"

#include "ba_interim_etat.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_vue.h"
#include "gr_fen.h"
#include "su_interim_33.h"

// The interruption guard of the window commands.
int nombinter = 0;
int noetat_com = 0;

int init_zoom(void)
{
    nombinter = 0;
    noetat_com = 0;
    return 0;
}

// The common redraw at the end of a window command: one window, or every open window back to
// front, or their pole nets only.
int trace_fenetre_commune(int force, int pole, int tri, int fen)
{
    dependance_fenetre();
    if (fen == 17 || fen < 0 || fen >= NB_FENETRES_STATE)
        return 0;
    affecte_nom_fenetre(fen);
    if (fen > 0)
        traite_scroll_fenetre(fen);
    const int mode = force || bstate[24] ? tri : 1;
    if (pole == 0) {
        if (fen != 0) {
            maj_typevue(fen, ma[fen]);
            redessine_c(fen, mode);
        } else {
            for (int p = istate[5]; p >= 1; p--)
                redessine_c(ordfen[p], mode);
        }
        return 0;
    }
    if (fen != 0)
        redessinepoles_c(fen);
    else
        for (int p = istate[5]; p >= 1; p--)
            redessinepoles_c(ordfen[p]);
    return 0;
}
