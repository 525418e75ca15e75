// The database shown in the windows: the piece, the obstacle database or another annex one.
#include "zvob.h"

#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "gr_fen.h"

namespace {

// The windows of bd and ax; window 17 is not among them.
constexpr int NB_FENETRES_BDD = 17;

}  // namespace

int traite_fenetre_bdd_quelconque_ssredess(int ind_bdd)
{
    // Index 0 is made current by the callers that come back to the piece.
    if (ind_bdd != 0) {
        passerelle_bdd(ind_bdd);
        if (indice_passerelle_bdd() != ind_bdd)
            return 0;
    }
    if (lit_max_pla() < istate[IS_PLAN_ACTIF])
        istate[IS_PLAN_ACTIF] = 1;
    istate[IS_BDD_FENETRE] = ind_bdd + 1;
    for (int w = 0; w < NB_FENETRES_BDD; w++) {
        bd[w] = ind_bdd;
        ax[w] = ind_bdd == 1 ? 0 : bstate[BS_FENETRE_AX];
    }
    reaffiche_panels_complets_occupations();
    return 1;
}

int traite_fenetre_bdd_quelconque(int ind_bdd)
{
    if (!traite_fenetre_bdd_quelconque_ssredess(ind_bdd))
        return 0;
    if (bstate[BS_RECADRE_FENETRES]) {
        for (int k = istate[IS_NB_FENETRES]; k >= 1; k--) {
            const int w = ordfen[k];
            select_fenetre(w);
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            if (cadrage_automatique(&x0, &y0, &x1, &y1, w, 0))
                setscale(x0, x1, y0, y1);
            else
                setscale(rstate[RS_ZONE_XMIN], rstate[RS_ZONE_XMAX], rstate[RS_ZONE_YMIN], rstate[RS_ZONE_YMAX]);
            memozoom(w);
        }
    }
    redessine_toutes_fenetres();
    return 1;
}

int traite_fenetre_bddobs(void) { return traite_fenetre_bdd_quelconque(1); }
int retour_fenetre_bddbase(void) { return traite_fenetre_bdd_quelconque(0); }
