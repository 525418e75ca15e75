// Graphic window commands: the interruption guard, the window order, the common redraw, the
// uncovered windows, and the choice, closing and redraw of windows.
#include "ba_feni.h"

#include "ba_mem.h"
#include "ba_maj_svc.h"
#include "ba_svc.h"
#include "ba_vue.h"
#include "ba_trc.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"
#include "zvsu.h"
#include "zvgda.h"
#include "zvlwk.h"

int nombinter = 0;
int noetat_com = 0;

int init_zoom(void)
{
    nombinter = 0;
    noetat_com = 0;
    return 0;
}

namespace {

// Position of w in ordfen[1 .. istate[IS_NB_FENETRES]], 0 when it is not there.
int position_ordfen(int w)
{
    const int n = istate[IS_NB_FENETRES];
    for (int p = 1; p <= n && p < NB_FENETRES_STATE; p++)
        if (ordfen[p] == w)
            return p;
    return 0;
}

int nombre_ouvertes() { return istate[IS_NB_FENETRES] < 0 ? 0 : (istate[IS_NB_FENETRES] < NB_FENETRES_STATE ? istate[IS_NB_FENETRES] : NB_FENETRES_STATE - 1); }

}  // namespace

bool fenetre_ouverte_ordfen(int w) { return w > 0 && position_ordfen(w) > 0; }

void fenetre_courante(int w, bool occupations)
{
    if (w == istate[IS_FENETRE_ACTIVE])
        return;
    istate[IS_FENETRE_ACTIVE] = w;
    if (occupations)
        reaffiche_panels_complets_occupations();
    else
        reaffiche_panels_complets();
}

int devant_ordfen(int w)
{
    const int p = position_ordfen(w);
    if (p == 0)
        return 0;
    for (int k = p - 1; k >= 1; k--)
        ordfen[k + 1] = ordfen[k];
    ordfen[1] = w;
    return 0;
}

int retire_ordfen(int w)
{
    const int p = position_ordfen(w);
    if (p == 0)
        return 0;
    const int n = nombre_ouvertes();
    for (int k = p + 1; k <= n; k++)
        ordfen[k - 1] = ordfen[k];
    istate[IS_NB_FENETRES]--;
    return 0;
}

int ajoute_ordfen(int w)
{
    const int n = nombre_ouvertes();
    if (n >= NB_FENETRES_STATE - 2)
        return 0;
    for (int k = n; k >= 1; k--)
        ordfen[k + 1] = ordfen[k];
    istate[IS_NB_FENETRES] = n + 1;
    ordfen[1] = w;
    return 0;
}

int trace_fenetre_commune(int force, int pole, int tri, int fen)
{
    dependance_fenetre();
    if (fen == FEN_TRAVAIL)
        return 0;
    const int n = nombre_ouvertes();
    affecte_nom_fenetre(fen);
    if (fen > 0)
        traite_scroll_fenetre(fen);
    else
        for (int p = n; p >= 1; p--)
            traite_scroll_fenetre(ordfen[p]);
    const int mode = force || bstate[BS_REDESSIN_AUTO] ? tri : 1;
    if (pole == 0) {
        if (fen != 0) {
            // A window still showing its named view or its plane's keeps it, and its title.
            if (!vue_fenetre_intacte(fen))
                maj_typevue(fen, ma[fen]);
            redessine_c(fen, mode);
        } else {
            for (int p = n; p >= 1; p--)
                redessine_c(ordfen[p], mode);
        }
    } else if (fen != 0) {
        redessinepoles_c(fen);
    } else {
        for (int p = n; p >= 1; p--)
            redessinepoles_c(ordfen[p]);
    }
    return 0;
}

int trace_plan(int force, int f1, int npl, int, double, double)
{
    if (f1 <= 0)
        return 0;
    if (bstate[BS_REDESSIN_AUTO] || force) {
        initialise_vue_fenetre(f1, npl);
        redessine_c(f1, 0);
    }
    if (bstate[BS_AXES_ORIGINE_PLANS])
        trace_axes_plans(f1, npl);
    return 0;
}

int superposition_fenetre(int fen, int* fen_tam)
{
    for (int w = 0; w < NB_FENETRES_STATE; w++)
        fen_tam[w] = 0;
    const int n = nombre_ouvertes();
    const bool valide = fen >= 0 && fen < NB_FENETRES_STATE;
    for (int p = 1; p <= n; p++) {
        const int w = ordfen[p];
        if (w < 0 || w >= NB_FENETRES_STATE)
            continue;
        if (test_depfen(indfen[w], fen))
            fen_tam[w] = 1;
        if (valide && test_depfen(indfen[fen], w))
            fen_tam[w] = 1;
    }
    for (int k = n; k >= 1; k--) {
        const int v = ordfen[k];
        if (v == fen || v < 0 || v >= NB_FENETRES_STATE || !fen_tam[v])
            continue;
        for (int l = 1; l < k; l++) {
            const int u = ordfen[l];
            if (u >= 0 && u < NB_FENETRES_STATE && !fen_tam[u] && test_depfen(indfen[v], u))
                fen_tam[u] = 1;
        }
    }
    return 0;
}

int kill_fenetre(int, int fen)
{
    if (fen == FEN_TRAVAIL) {
        if (fenetre_speciale_existe())
            close_fenetre_speciale();
        if (test_fenetre_visu(FEN_TRAVAIL))
            detruit_primitives_lwk();
        return 0;
    }
    // The base window closes the sheet, which asks first whether to save its changes.
    if (fen == istate[IS_FENETRE_FEUILLE]) {
        gd_detruit_fenetre_base_gdao(25051, 0);
        return 0;
    }
    // Only an open working window is closed here; any other number changes nothing.
    if (!fenetre_ouverte_ordfen(fen))
        return 0;
    int couvertes[NB_FENETRES_STATE];
    superposition_fenetre(fen, couvertes);
    select_fenetre(fen);
    const bool dessine = istate[IS_MODE_FENETRE_UNIQUE] != 1;
    if (dessine)
        sysclearall();
    close_fenetre_graphique(fen);
    if (dessine)
        for (int p = nombre_ouvertes(); p >= 1; p--) {
            const int w = ordfen[p];
            if (w != fen && w >= 0 && w < NB_FENETRES_STATE && couvertes[w])
                redessine_c(w, 0);
        }
    retire_ordfen(fen);
    dependance_fenetre();
    // The closed window can no longer be the current one: the front window takes its place.
    if (istate[IS_FENETRE_ACTIVE] == fen)
        istate[IS_FENETRE_ACTIVE] = istate[IS_NB_FENETRES] > 0 ? ordfen[1] : 0;
    reaffiche_panels_complets();
    return ANNULE;
}

int choix_fenetre(int nofo, int)
{
    return commande_gardee(nofo, [] {
        int choisie = 0;
        if (istate[IS_NB_FENETRES] == 1) {
            choisie = ordfen[1];
        } else if (istate[IS_NB_FENETRES] > 1) {
            for (;;) {
                PARAM_MIRE_REDUIT m{0, 0, 0, 0};
                int w = 0;
                double x = 0, y = 0;
                const int r = entid(223, 0, &m, &w, &x, &y);
                if (r == RETOUR)
                    continue;
                if (r != 0)
                    return r;
                if (fenetre_ouverte_ordfen(w)) {
                    choisie = w;
                    break;
                }
            }
            devant_ordfen(choisie);
        }
        fenetre_courante(choisie, true);
        raj_mosaique_couches();
        return 0;
    });
}

int redess_general(int nofo, int, int* fge)
{
    *fge = istate[IS_NB_FENETRES];
    return commande_gardee(nofo, [nofo] {
        const int w = nofo == 30028 ? 0 : istate[IS_FENETRE_ACTIVE];
        if (istate[IS_MODE_FENETRE_UNIQUE] != 1)
            trace_fenetre_commune(0, 0, 0, w);
        return 0;
    });
}

int redess(int nofo, int fen)
{
    int fge = 0;
    return redess_general(nofo, fen, &fge);
}

int redpoles(int nofo, int)
{
    return commande_gardee(nofo, [] {
        for (;;) {
            PARAM_MIRE_REDUIT m{0, 0, 0, 0};
            int w = 0, nb = 0;
            double x = 0, y = 0, v = 0;
            const int r = entidvn(727, 0, &m, &w, &x, &y, &v, &nb);
            if (r == RETOUR)
                continue;
            if (r != 0)
                return r;
            if (nb == 1)
                return 0;
            if (nb != 0 || !fenetre_ouverte_ordfen(w))
                continue;
            int type = 0, elt = 0, ext = 0;
            if (search_3d_c(0, x, y, 77, 0, w, &type, &elt, &ext) >= 1) {
                trace_eltpol(w, elt);
                continue;
            }
            devant_ordfen(w);
            fenetre_courante(w, false);
            trace_fenetre_commune(0, 1, 0, w);
            return 0;
        }
    });
}
