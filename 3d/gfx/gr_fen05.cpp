// Notifications of graphic windows, passed on to the drawing sheets; the rebuild of the working
// windows' layout; the hooks of a states window, which this system does not have.
#include "gr_fen.h"
#include "gx_int.h"

#include "ba_sta.h"
#include "ba_svc.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"
#include "io_fmn.h"
#include "zvx11.h"
#include "zvgda.h"

#include <algorithm>

int fenetre_graphique_est_deplacee(int n) { return gd_traite_deplace_fen_gdao(n), 0; }
int fenetre_graphique_change_taille(int n) { return gd_traite_resize_fen_gdao(n), 0; }
int fenetre_graphique_est_cachee(int) { return 0; }
int fenetre_graphique_est_non_cachee(int n) { return gd_traite_devant_fen_gdao(n), 0; }
int fenetre_graphique_est_detruite(int n) { return gd_traite_destruction_fen_gdao(n), 0; }

int redefinition_fenetres_graphiques(int garde_plans)
{
    // Drawing-sheet windows stay, in their order, at the front of the list; the others close.
    int gardees[NB_FEN_UTIL + 1] = {}, nb_gardees = 0, fermees = 0;
    // Only working windows of the table are taken; any other entry of the order is left out.
    const int n = std::clamp(istate[IS_NB_FENETRES], 0, NB_FEN_UTIL - 1);
    for (int k = 1; k <= n; ++k) {
        const int w = ordfen[k];
        if (w < 1 || w >= NB_FEN_UTIL)
            continue;
        if (is_fenetre_gdao(w)) {
            if (nb_gardees < NB_FEN_UTIL)
                gardees[nb_gardees++] = w;
            continue;
        }
        select_fenetre(w);
        sysclearall();
        close_fenetre_graphique(w);
        ++fermees;
    }
    for (int k = 0; k < nb_gardees; ++k)
        ordfen[k + 1] = gardees[k];
    int c = fermees;
    if (c) {
        int nouvelles[NB_FEN_UTIL] = {};
        cree_desfenetres_pleines(&c, nouvelles);
        c = std::clamp(c, 0, NB_FEN_UTIL - nb_gardees);
        for (int i = 0; i < c; ++i) {
            const int w = nouvelles[i];
            ordfen[nb_gardees + i + 1] = w;
            if (!garde_plans)
                gere_plan_fen(w);
            select_fenetre(w);
            const int e = memozi[w][1];
            setscale(memozr[w][e], memozr[w][6 + e], memozr[w][12 + e], memozr[w][18 + e]);
            trace_fenetre_commune(0, 0, 1, w);
        }
    }
    istate[IS_NB_FENETRES] = c + nb_gardees;
    for (int k = 0; k < nb_gardees; ++k)
        grx_reaffiche_fenetre(get_nofen_systeme(gardees[k]));
    return 0;
}

int test_fenetre_etat(int) { return 0; }
int init_messages_etats(void) { return 0; }
int ferme_messages_etats(void) { return 0; }
int recup_bouton_etats(int, int*, int*) { return 0; }
int allumefctm_etats(int, int) { return 0; }
int affichefctm_etats(int, int, const char*) { return 0; }
int gere_action_etats(_GRX_EVENEMENT) { return 0; }
