// Limited and unlimited elements: a picked segment or arc replaced by its unlimited line or
// circle, and the selected circles, rectangles and oblongs cut into their pieces.
#include "ge_lim.h"

#include <vector>

#include "ap_cmd.h"
#include "ba_cnv.h"
#include "ba_dmo.h"
#include "ba_boi.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "bdd.h"
#include "ge_man.h"
#include "ge_pts.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

void montre_erreur(int r)
{
    if (r > 0)
        dispe(r, 0, 0);
    else if (r < 0)
        xerreur(r);
}

// Deletes every element from premier to the last one.
void supprime_depuis(int premier)
{
    if (premier < 0 || premier >= MAXELT_gen) return;
    for (int n = premier; !fin_elt(n); n++) sup_bdd_elt(n);
}

// Step 1 of lim_2_illim: a pick on a segment or an arc. 0 with the element, its plane and the
// window, or the answer that ends the command.
int choisit_limite(int nofo, int* p0, int* plan, int* fen)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    for (;;) {
        mire.t = 100;
        mire.fen = -1;
        double x = 0, y = 0;
        int w = 0;
        init_mask_flying_enculator(nofo, 1, 1, 1, 0, 1);
        const int r = entreed(279, 0, &mire, &w, &x, &y);
        annule_mask_flying_enculator();
        if (r == RETOUR) continue;
        if (r) return r;
        if (w <= 0) continue;
        double pt[3] = {0, 0, 0};
        int pl = -1, e0 = -1, m0 = 0, e1 = -1, m1 = 0, type = 0, nb = 0;
        point_digit(1, 1, w, MAXELT_gen, x, y, pt, &pl, &e0, &m0, &e1, &m1, &type, &nb);
        if (nb <= 0 || e0 < 0 || e0 >= MAXELT_gen) continue;
        const int t = l_type(e0);
        if (t != 2 && t != 3) continue;
        *p0 = e0, *plan = pl, *fen = w;
        return 0;
    }
}

// Number of pieces and first piece code of a source type; 0 for a type that is not cut.
int pieces_de(int type, int* base)
{
    switch (type) {
    case 6: *base = 3278; return 2;
    case 9: *base = 3270; return 4;
    case 19: *base = 3274; return 4;
    default: return 0;
    }
}

}  // namespace

int lim_2_illim(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int p0 = MAXELT_gen, plan = 0, fen = 0;
    const int rep = choisit_limite(nofo, &p0, &plan, &fen);
    if (rep) return fin_commande(nofo, rep);
    const bool etait_valide = valid_elt(p0) != 0;
    int elt = MAXELT_gen;
    int r = ecrit_lim_illim(istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE], istate[IS_COULEUR], plan, p0, &elt);
    if (!r) r = exec_lim_illim(243, elt);
    if (!r) {
        // The executor deleted the source: it is erased from the window as it was drawn.
        recup_elt(p0);
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(fen, p0, 0, 0);
        sup_bdd_elt(p0);
        istate[IS_MODE_TRACE] = 0;
        prep_dmoins(0, 157, fen, elt);
        pleltgeo_c(fen, elt, 0, 0);
    } else {
        supprime_depuis(elt);
        // A failed recomputation may have deleted the source: it comes back.
        if (etait_valide && !valid_elt(p0)) recup_bdd_elt(p0);
        montre_erreur(r);
    }
    return fin_commande(nofo, nofo);
}

int illim_2_lim(int nofo, int)
{
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int a = 0, dernier = 3, plan_sel = 0;
    if (test_manip(&a, &dernier, &plan_sel) != 0) {
        nofo_select = nofo;
        return 500;
    }
    int balt = 0;
    encode_modalt(0, bstate[BS_ALTITUDE] != 0, &balt);
    const double ralt = rstate[RS_ALTITUDE];
    // Every element written in the run lies from here on, computed or not.
    const int premier_ecrit = dernier_elt() + 1;
    int premier = MAXELT_gen, r = 0;
    std::vector<int> sources_supprimees;
    for (int n = 12; !fin_elt(n) && !r; n++) {
        if (n >= premier_ecrit) break;
        int base = 0;
        const int nb = l_manip(n) && valid_elt(n) ? pieces_de(l_type(n), &base) : 0;
        for (int k = 0; k < nb && !r; k++) {
            int piece = MAXELT_gen;
            r = ecrit_illim_2_lim(base + k, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_GROUPE], istate[IS_COULEUR],
                                  istate[IS_PLAN_ACTIF], n, balt, ralt, &piece);
            if (!r) r = exec_illim_lim(246, piece);
            if (!r && premier >= MAXELT_gen) premier = piece;
        }
        if (nb > 0 && !r && bstate[BS_SUPPRIME_ELEMENT_LIMITE]) {
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(0, n, 0, 0);
            sup_bdd_elt(n);
            istate[IS_MODE_TRACE] = 0;
            sources_supprimees.push_back(n);
        }
    }
    if (!r) {
        if (premier < MAXELT_gen) {
            prep_dmoins(nofo, 157, 0, premier);
            for (int n = premier; !fin_elt(n); n++) pleltgeo_c(0, n, 0, 0);
        }
    } else {
        // Nothing of a failed run stays: its pieces go and the sources it deleted come back.
        supprime_depuis(premier_ecrit);
        for (int s : sources_supprimees) {
            recup_bdd_elt(s);
            pleltgeo_c(0, s, 0, 0);
        }
        montre_erreur(r);
    }
    sup_elts_manipes(0, 0);
    nofo_select = 0;
    return fin_commande(nofo, nofo);
}
