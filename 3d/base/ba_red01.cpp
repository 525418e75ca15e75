// Element and window redraw: a transient element in every window that shows it, one window or
// all windows rebuilt in their off-screen image, and the contents of one window.
#include "ba_trc.h"

#include "ba_mem.h"
#include "ba_sta.h"
#include "bdd.h"
#include "fi_abs.h"
#include "ge_boi.h"
#include "ge_rbc.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fme.h"
#include "zvsu.h"
#include "x11_des.h"
#include "x11_fen.h"
#include "zvgfx.h"

namespace {

// Drawn once, onto the screen. The window layer sends drawing made with its off-screen copy on
// to the last image it prepared, or to the screen when it has none: a second drawing there would
// take an exclusive-or element off again, so the copy is left to the next redraw.
void dessine(int w, int proj, double* cadre, int type, double* data, char* text)
{
    plelt_3d(proj, 1, cadre, data, text, type, 0, w, sstate[86], bstate[BS_COTE_COULEUR_NEUTRE], bstate[BS_COTE_TEXTE_FORCE]);
}

bool base_de(int w)
{
    passerelle_bdd(bd[w]);
    return indice_passerelle_bdd() == bd[w];
}

}  // namespace

int plelement(int type, int window, int plane, double* data, char* text)
{
    if (window < 0 || window >= NB_FENETRES_STATE)
        return 0;
    double cadre[4];
    int proj = 0;
    if (window == 17) {
        select_fenetre(17);
        cadre_exact_fenetre(17, cadre);
        if (affecte_proj_valid(17, 17, plane, &proj))
            dessine(17, proj, cadre, type, data, text);
    } else {
        for (int p = istate[IS_NB_FENETRES]; p >= 1; p--) {
            const int w = ordfen[p];
            if (w < 0 || w >= NB_FENETRES_STATE)
                continue;
            if (w != window && (indfen[w] != 0 || istate[IS_MODE_FENETRE_UNIQUE] == 1))
                continue;
            cadre_exact_fenetre(w, cadre);
            if (affecte_proj_valid(window, w, plane, &proj))
                dessine(w, proj, cadre, type, data, text);
        }
    }
    select_fenetre(window);
    return 0;
}

int redessine_c(int window, int mode)
{
    const int curseur = grx_recup_curseur_graphique();
    // A window the graphics kernel has not opened has no extent to draw in.
    if (window <= 0 || window >= NB_FENETRES_STATE || bf[window] == 0 || !get_fenflag(window))
        return 0;
    if (!base_de(window))
        return 0;
    change_curseur_graphique(2);
    select_fenetre(window);
    double cadre[4];
    cadre_exact_fenetre(window, cadre);
    affecte_nom_fenetre(window);
    const int sys = get_nofen_systeme(window);
    grx_alloue_image(sys);
    grx_enable_backingstore(sys, 1);
    if (istate[IS_GENRE_GRILLE] >= 2 && !(istate[IS_MODE_FENETRE_UNIQUE] == 1 && window != 1))
        trace_grille_axe(window, istate[IS_PLAN_ACTIF], 1, cadre, istate[IS_GENRE_GRILLE], bstate[BS_POLAIRE], rstate[RS_PAS_GRILLE_1], rstate[RS_PAS_GRILLE_2]);
    if (bp[window] == 0 && bstate[BS_AXES_VISIBLES])
        trace_axe_c(window, istate[IS_PLAN_ACTIF], 1, cadre);
    if (bstate[BS_TRACE_CONTENU])
        plall_c(window, mode);
    if (bstate[BS_POLES])
        redessinepoles_c(window);
    select_fenetre(window);
    grx_trace_image(1);
    grx_enable_backingstore(sys, 0);
    change_curseur_graphique(curseur);
    return 0;
}

namespace {

// The profile input drew a profile lit, with its marks, since the windows were last drawn.
bool profil_trace = false;

}  // namespace

int redessine_toutes_fenetres(void)
{
    profil_trace = false;
    for (int p = istate[IS_NB_FENETRES]; p >= 1; p--)
        redessine_c(ordfen[p], 1);
    return 1;
}

int note_profil_trace(void)
{
    profil_trace = true;
    return 0;
}

int redessine_si_profil_trace(void)
{
    return profil_trace ? redessine_toutes_fenetres() : 0;
}

int plall_c(int window, int mode)
{
    if (window < 0 || window >= NB_FENETRES_STATE || bf[window] == 0 || !base_de(window))
        return 0;
    double cadre[4];
    cadre_exact_fenetre(window, cadre);
    if (gl[window] || gi[window] || di[window])
        plgeo_matcalculee_c(0, window, mode, 1, cadre, -1);
    if (cl[window])
        plclf_matcalculee_c(window, mode, 1, cadre, -1);
    if (bstate[BS_AXES_ORIGINE_PLANS])
        trace_oriaxe_c(window, 1, cadre);
    return 0;
}
