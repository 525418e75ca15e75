// The selection commands, and the deletion, depth and visibility commands that act on the
// selection obtained through them.
#include "ge_sel.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_boi.h"
#include "ba_mem.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_cyc.h"
#include "bd_geo.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "fi_abs.h"
#include "ge_man.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"

#include <algorithm>
#include <cstring>

namespace {

// Deletion and hiding never touch the elements below this one.
constexpr int PREMIER_SUPPRIMABLE = 12;

int fenetre_selection() { return recup_fenetre_ref() > 0 ? recup_fenetre_ref() : ordfen[1]; }

// Step 2 and 3 of the handshake: 0 with a selection to act on, or 500 after storing nofo in
// nofo_select so that the selection command runs first.
int demande_selection(int nofo, bool accepte)
{
    int fen = 0, dernier = 0, plan = 0;
    if (test_manip_valid(&fen, &dernier, &plan) == 0) {
        if (accepte) {
            if (recup_fenetre_ref() == 0)
                affecte_fenetre_ref(fen);
            return 0;
        }
        sup_elts_manipes(fen, 1);
    }
    nofo_select = nofo;
    return 500;
}

void efface_elt_sel(int fen, int n)
{
    const int mode = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(fen, n, 0, 0);
    istate[IS_MODE_TRACE] = mode;
}

void affiche_erreur_sel(int err)
{
    if (err > 0)
        dispe(err, 0, 0);
    else if (err < 0)
        xerreur(err);
}

// Every element the selection may be made of, from premier on.
template <class F>
void pour_chaque_marque(int premier, F f)
{
    for (int n = premier; !fin_elt(n); ++n)
        if (l_manip(n))
            f(n);
}

// The marks of an abandoned selection cleared, their elements drawn plain again.
void abandonne_selection()
{
    sup_elts_manipes(recup_fenetre_ref(), 1);
    affecte_fenetre_ref(0);
}

void cache_selection(int fen, bool efface)
{
    pour_chaque_marque(PREMIER_SUPPRIMABLE, [&](int n) {
        if (!valid_elt(n))
            return;
        if (efface)
            efface_elt_sel(fen, n);
        a_visu(n);
        a_manip(n);
    });
}

}  // namespace

int inverse_visible_invisible(void)
{
    for (int n = 4; !fin_elt(n); ++n) {
        if (!valid_elt(n) || !l_exis(n) || test_axe_plan(n, l_plan(n)) >= 0)
            continue;
        if (l_visu(n))
            a_visu(n);
        else
            e_visu(n);
    }
    maj_occupations_listes(2);
    for (int k = istate[IS_NB_FENETRES]; k >= 1; --k)
        redessine_c(ordfen[k], 1);
    return 0;
}

int select_elt(int nofo, int)
{
    int fen = 0, dernier = 0, plan = 0;
    if (nofo == 501 && test_manip(&fen, &dernier, &plan) != 0) {
        dispe(118, 0, 0);
        return 0;
    }
    const int lit = nofo_select ? nofo_select : nofo;
    allumefctm(lit, istate[IS_COULEUR_FONCTION]);
    if (lit != nofo)
        allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    int r = 0;
    do
        r = moni_manip(&boite);
    while (r == RETOUR);
    if (r == 0) {
        dispm(172, 0);
        const int mode = nofo == 501 ? 0 : nofo == 519 ? 3 : nofo == 536 ? 4 : 1;
        affiche_erreur_sel(ecr_eff_bit_mani(mode, &boite));
        dispm(11, 0);
        r = nofo;
    } else if (r != nofo_select) {
        // Leaving the selection for another function: the visibility inverted for 208 comes back.
        if (nofo_select == 208)
            inverse_visible_invisible();
        // Escape, or leaving the command that asked for the selection, drops what was marked:
        // no later command takes it over. A selection made on its own stays for the function
        // chosen after it.
        if (r == ANNULE || nofo_select != 0)
            abandonne_selection();
        nofo_select = 0;
    }
    allumefctm(nofo, 15);
    if (lit != nofo)
        allumefctm(lit, 15);
    if (r == ANNULE)
        r = 0;
    if (nofo == 501 && r == 501 && test_manip(&fen, &dernier, &plan) != 0)
        r = 0;
    return r;
}

int select_tout(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    boite.icas = -1;
    boite.ppl = 1;
    affiche_erreur_sel(ecr_eff_bit_mani(1, &boite));
    allumefctm(nofo, bstate[BS_COULEUR_FIN_FONCTION] ? 11 : 15);
    affecte_fenetre_ref(0);
    return 0;
}

int annule_select(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    sup_elts_manipes(recup_fenetre_ref(), 0);
    allumefctm(nofo, bstate[BS_COULEUR_FIN_FONCTION] ? 11 : 15);
    affecte_fenetre_ref(0);
    return 0;
}

int supgeom(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    if (demande_selection(nofo, nofo_select == nofo || !bstate[BS_NOUVELLE_SELECTION_SUPPRESSION]) == 500)
        return fin_commande(nofo, 500);
    const int fen = fenetre_selection();
    istate[IS_MODE_TRACE] = -4;
    // A deleted element keeps its mark: the undo of 160 brings back the marked deleted ones.
    bool supprime = false;
    pour_chaque_marque(PREMIER_SUPPRIMABLE, [&](int n) {
        if (valid_elt(n)) {
            pleltgeo_c(fen, n, 0, 0);
            sup_bdd_elt(n);
            supprime = true;
        } else
            a_manip(n);
    });
    istate[IS_MODE_TRACE] = 0;
    sup_elts_manipes(fen, 1);
    // Erasing took away the pixels the deleted elements shared with others (an axis under a
    // line): the windows are drawn again.
    if (supprime)
        redessine_toutes_fenetres();
    prep_dmoins(nofo, 160, 0, 0);
    nofo_select = 0;
    return fin_commande(nofo, 201);
}

int profondeurgeom(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    if (demande_selection(nofo, true) == 500)
        return fin_commande(nofo, 500);
    const int fen = fenetre_selection();
    double profondeur = 0;
    for (;;) {
        PARAM_MIRE mire{};
        int f = 0;
        const int r = entreevn(622, 0, &mire, &f, &profondeur);
        if (r == RETOUR)
            continue;
        // Leaving without a depth drops the selection: no later command takes it over.
        if (r != 0) {
            sup_elts_manipes(fen, 1);
            nofo_select = 0;
            return fin_commande(nofo, r);
        }
        if (profondeur >= -tolmC)
            break;
        dispe(225, 0, 1);
    }
    pour_chaque_marque(4, [&](int n) {
        const int type = l_type(n);
        if (!valid_elt(n) || (type != 1 && type != 6) || test_axe_plan(n, l_plan(n)) >= 0)
            return;
        double v[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        double* fca = nullptr;
        int32_t nb = 0;
        if (l_adrfca(1, &nb, &fca, n) && fca)
            std::copy(fca, fca + std::min<int32_t>(nb, 13), v);
        v[12] = profondeur;
        e_tabfca(13, 1, v, n);
    });
    sup_elts_manipes(fen, 1);
    nofo_select = 0;
    return fin_commande(nofo, 200);
}

int visible_invisible(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    if (nofo == 209) {
        inverse_visible_invisible();
        return fin_commande(nofo, 0);
    }
    if (nofo == 208) {
        if (nofo_select != 208) {
            inverse_visible_invisible();
            nofo_select = 208;
            return fin_commande(nofo, 500);
        }
        int fen = 0, dernier = 0, plan = 0;
        if (test_manip_valid(&fen, &dernier, &plan) != 0)
            return fin_commande(nofo, 500);
        cache_selection(fenetre_selection(), false);
        inverse_visible_invisible();
    } else {
        if (demande_selection(nofo, true) == 500)
            return fin_commande(nofo, 500);
        istate[IS_MODE_TRACE] = -4;
        cache_selection(fenetre_selection(), true);
        istate[IS_MODE_TRACE] = 0;
        maj_occupations_listes(2);
    }
    annule_dmoins();
    nofo_select = 0;
    return fin_commande(nofo, 0);
}

int suptout(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    boite.mask_usi = 1;
    int choix = 1, etape = 1, r = 0;
    while (etape != 0) {
        if (etape == 1) {
            r = moni_manip(&boite);
            if (r == RETOUR)
                continue;
            if (r != 0)
                return fin_commande(nofo, r);
            if (boite.sortie == 2 && total_pro() > 0) {
                boite.sortie = 0;
                etape = 2;
                continue;
            }
            choix = boite.sortie == 4 ? 4 : 1;
            etape = 0;
        } else {
            AGT_ENTREE e{};
            init_entrees(&e);
            bufi[0] = 1028;
            r = agt_entree(10, &e);
            if (r == RETOUR) {
                etape = 1;
                continue;
            }
            if (r != 0)
                return fin_commande(nofo, r);
            // An answer that names no deletion deletes nothing.
            if (e.ires < 2 || e.ires > 4)
                return fin_commande(nofo, nofo);
            choix = e.ires - 1;
            etape = 0;
        }
    }
    int err = 0;
    if (choix == 1 || choix == 3) {
        sup_elts_manipes(boite.f1, 0);
        err = ecr_eff_bit_mani(2, &boite);
        if (err == 0)
            prep_dmoins(nofo, 160, boite.f1, 0);
    }
    if (err == 0 && (choix == 2 || choix == 3)) {
        err = pr_supprime_bdd_processus(-1);
        if (choix == 2)
            annule_dmoins();
    }
    if (choix == 4) {
        if (tes_cyc_pro(boite.nopro) > 1)
            agt_warning(328);
        err = pr_supprime_bdd_processus(boite.nopro);
        if (err == 0)
            prep_dmoins(nofo, 2902, 0, boite.nopro);
    }
    affiche_erreur_sel(err);
    return fin_commande(nofo, nofo);
}
