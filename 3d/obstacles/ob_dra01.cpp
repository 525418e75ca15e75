// Drawing of obstacles: one slot's polylines through a placement, an obstacle in the windows that
// show its plane, and the frames and symbols of opening and symbol blocks.
#include "zvob.h"

#include "ba_att.h"
#include "ba_fil.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"

namespace {

// Window 17 is drawn alone.
constexpr int FENETRE_SEULE = 17;

// The nbc polylines of one slot; a polyline of another colour than coul_ref (when not -1) is
// skipped, its points passed over.
void trace_tout_obstacle(int fen, int proj, double* cadre, int nbc, double* pts, const int32_t* nbp,
                         const int32_t* coul, const int16_t* trait, MTXCONV mtx, int coul_ref)
{
    double* p = pts;
    for (int i = 0; i < nbc; p += 3 * nbp[i], i++) {
        int couleur = bstate[BS_COULEURS_PROPRES] ? int(coul[i]) : istate[IS_COULEUR];
        if (coul_ref != -1 && coul_ref != couleur)
            continue;
        int epaisseur = bstate[BS_EPAISSEUR_STYLE] ? trait[i] / 100 : 0;
        int style = trait[i] % 100;
        equivalence_plotter(&couleur, &style, &epaisseur);
        sysattribut_tracer(lecattribut_tracer_mode(), couleur, style, epaisseur, 0);
        plpoly_mat(proj, cadre, p, nbp[i], mtx, fen);
    }
}

void trace_slot(int fen, int proj, double* cadre, OBSTACLE& obs, int s, MTXCONV mtx, int coul_ref)
{
    if (s < 0 || s >= NB_SLOTS_OBS || obs.nbc[s] <= 0)
        return;
    trace_tout_obstacle(fen, proj, cadre, obs.nbc[s], obs.pts[s], obs.nbp[s], obs.cou[s], obs.tra[s], mtx, coul_ref);
}

// The obstacle in window w drawn for window ref, when w shows plane npl.
void trace_dans(int ref, int w, int npl, OBSTACLE& obs, MTXCONV mtx)
{
    select_fenetre(w);
    double cadre[4];
    cadre_exact_fenetre(w, cadre);
    int proj = 0;
    if (!affecte_proj_valid(ref, w, npl, &proj))
        return;
    trace_slot(w, proj, cadre, obs, choix_indice_obstacle(ec[w], proj, &obs, mtx), mtx, -1);
}

int trace_huisserie_symbole(int type, int proj, int nch, int ind, int fen, int coul_ref)
{
    char nom[LONG_NOM_MAX + 1] = "";
    if (nch >= 0)
        l_snom_grp(nom, nch, ind);
    else
        l_snom(nom, ind);
    OBSTACLE obs;
    if (l_struct_nom_obs_env(&obs, nom) < 0)
        return 0;
    select_fenetre(fen);
    double cadre[4];
    cadre_exact_fenetre(fen, cadre);
    MTXCONV mtx;
    int cobs = 0;
    affecte_mtx_obstacle(proj, ec[fen], &obs, &mtx, &cobs, type, nch, ind);
    trace_slot(fen, proj, cadre, obs, cobs, mtx, coul_ref);
    return 0;
}

}  // namespace

int trace_obstacle(int fen, int npl, OBSTACLE obs, MTXCONV mtx)
{
    if (fen < 0)
        return 0;
    if (fen == FENETRE_SEULE) {
        trace_dans(FENETRE_SEULE, FENETRE_SEULE, npl, obs, mtx);
        return 0;
    }
    for (int k = istate[IS_NB_FENETRES]; k >= 1; k--) {
        const int w = ordfen[k];
        if (w < 0 || w >= NB_FENETRES_STATE)
            continue;
        if (w == fen || (indfen[w] == 0 && istate[IS_MODE_FENETRE_UNIQUE] != 1))
            trace_dans(fen, w, npl, obs, mtx);
    }
    select_fenetre(fen);
    return 0;
}

int trace_huisserie(int proj, int nch, int ind, int fen, int coul_ref)
{
    return trace_huisserie_symbole(201, proj, nch, ind, fen, coul_ref);
}

int trace_symbole(int proj, int nch, int ind, int fen, int coul_ref)
{
    return trace_huisserie_symbole(202, proj, nch, ind, fen, coul_ref);
}
