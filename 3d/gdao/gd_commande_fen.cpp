// The window command: the window-type state items and their handler, the panel state loaded from
// a window and written back, and the step machine that lays a new window on the base window by
// one or two points with rubber-band feedback.
#include "gd_commande_fen.h"

#include "gd_cadre.h"
#include "gd_entree.h"
#include "gd_fen29.h"
#include "gd_int.h"
#include "gr_ent.h"
#include "zvgda.h"

#include "agc_dia.h"
#include "ba_dmo.h"
#include "ba_etf.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "ge_tra.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "io_pan.h"

#include <cstdio>
#include <initializer_list>
#include <cstring>

namespace {

// Indexed by the panel choice, 1 to 15, and holding the type code stored with a window. The codes
// skip 6, 8 and 9, so the two numberings part from choice 6 on: choice 6 is code 7 and choice 7 is
// code 10. Entry 0 is never reached by the two conversions below.
constexpr int codes[16] = {0, 1, 2, 3, 4, 5, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18};

void reaffiche(int famille, int item) { reaffiche_un_item_panels(famille, item); }

// The three type choices are locked and unlocked as one group: locked when a window of a filled
// sheet is loaded into the panel, unlocked once the panel is written back.
void active_choix(int actif)
{
    for (int item : {198, 110, 200})
        change_activite_un_item_panels(3, item, actif);
}

// Walks the valid sheet window elements of the sheet database from element 4.
template <class F>
void pour_fenetres(F f)
{
    // The caller's database is put back after the walk; the callback itself runs with the sheet
    // database current.
    const int avant = indice_passerelle_bdd();
    passerelle_bdd(GD_BDD_FEUILLE);
    for (int e = 4; !fin_elt(e); e++) {
        if (!valid_elt(e) || l_type(e) != GD_TYPE_FEN_GDAO)
            continue;
        int z = 0, t = 0, r = 0, c = 0, w = -1;
        gd_recup_histo_fenetre_gdao(e, &z, &t, &r, &c, &w);
        f(z, t, r, c);
    }
    passerelle_bdd(avant);
}

// Typed values or a pick turned into a point of the base window; false when none results.
bool point_entree(const AGT_ENTREE& en, int fen, int nplan_in, int indelt, double* pt, int* nplan)
{
    // A pick outside the base window is refused before anything is computed, so the caller asks
    // again.
    if (fen != istate[IS_FENETRE_FEUILLE])
        return false;
    // The typed values are handed over as a copy, which leaves those of the entry untouched.
    double trnum[NB_TABVN];
    memcpy(trnum, en.tabvn, sizeof trnum);
    int i1 = 0, m0 = 0, i2 = 0, m1 = 0, td = 0, nb = 0;
    *nplan = nplan_in;
    // Only a result of 1 counts as a point. The plane starts from the caller's value and may be
    // changed by the call; the other outputs are dropped.
    return commun_point(bstate[BS_ATTACHE], fen, indelt, en.xut, en.yut, en.iclav, trnum, pt, nplan, &i1, &m0, &i2, &m1,
                        &td, &nb) == 1;
}

}  // namespace

// Asks for one entry with the given prompt. The rubber-band settings are saved around the call and
// put back, so those prepared by the step machine still hold when the same question is asked
// again.
int gd_demande_entree(int genre, int message, AGT_ENTREE* e)
{
    const PARAM_MIRE m = e->mire;
    bufi[0] = message;
    bufi[1] = 9;
    bufi[2] = 1;
    const int r = agt_entree(genre, e);
    e->mire = m;
    return r;
}

// Sorts an error by sign: positive codes are displayed as messages, negative ones go to the system
// error report, and zero shows nothing. The result is 0 in each case, so it cannot be used to test
// for failure.
int gd_affiche_erreur_fen(int err)
{
    if (err == GD_ERR_OCTET_FEN)
        dispe(err, 9, 0);
    else if (err > 0)
        dispe(err, 0, 0);
    else if (err < 0)
        xerreur(err);
    return 0;
}

// From panel choice to stored code; a choice outside 1 to 15 gives 0.
int gd_init_state_typfen(int choix) { return choix >= 1 && choix <= 15 ? codes[choix] : 0; }

// The inverse search, from stored code to panel choice. Code 10 gives 7, while a code absent from
// the table, such as 6, falls back to choice 1, so the panel always gets a valid choice.
int gd_transfert_state_typfen(int code)
{
    for (int c = 1; c <= 15; c++)
        if (codes[c] == code)
            return c;
    return 1;
}

// The two flags add 1 and 2 to 3600: neither gives 3600, the first alone 3601, the second alone
// 3602, both 3603. gd_affecte_state_fen_gdao splits the number back into the same flags.
int gd_evalue_typdef(void)
{
    if (bstate[BS_COMMANDE_FENETRE_BIT1] && bstate[BS_COMMANDE_FENETRE_BIT2])
        return 3603;
    if (bstate[BS_COMMANDE_FENETRE_BIT1])
        return 3601;
    if (bstate[BS_COMMANDE_FENETRE_BIT2])
        return 3602;
    return 3600;
}

// Tested after the first point: with both flags set that point is enough and the dialogue ends.
// Otherwise 0 lets it go on to the second point.
int gd_evalue_sortie(void) { return gd_evalue_typdef() == 3603 ? 3603 : 0; }

// Codes 1 to 18 take messages 212 to 229; other codes take message 217, the one of code 6. The
// name is cut to 80 characters, so the caller's buffer must hold 81.
int gd_get_nom_fenetre(int code, char* nom)
{
    char t[256] = "";
    litmess(code >= 1 && code <= 18 ? 211 + code : 217, 9, t);
    snprintf(nom, 81, "%.80s", t);
    return 0;
}

// Gives the highest creation number among the windows of the same zone, type and reference, or -1
// when there is none, so that adding 1 starts at 0. With numbers 0 and 2 present it gives 2: gaps
// are not filled.
int gd_cherche_fenetre_identique(int no_zone, int typ_fen, int ind_ref, int* ind_cre_maxi)
{
    int maxi = -1;
    pour_fenetres([&](int z, int t, int r, int c) {
        if (z == no_zone && t == typ_fen && r == ind_ref && c > maxi)
            maxi = c;
    });
    *ind_cre_maxi = maxi;
    // On return the sheet database is current, whatever the caller had. A caller that needs its
    // own must save it, as gd_ind_creation_fen does.
    passerelle_bdd(GD_BDD_FEUILLE);
    return 0;
}

int gd_cherche_ind_fenetre_identique(int no_zone, int typ_fen, int* ind_ref_maxi)
{
    int maxi = -1;
    pour_fenetres([&](int z, int t, int r, int) {
        if (z == no_zone && t == typ_fen && r > maxi)
            maxi = r;
    });
    *ind_ref_maxi = maxi;
    passerelle_bdd(GD_BDD_FEUILLE);
    return 0;
}

// The next free reference number for the type chosen in the panel: 0 for the first window of that
// type, otherwise one above the highest.
int gd_ind_creation_fen(void)
{
    int maxi = -1;
    const int avant = indice_passerelle_bdd();
    gd_cherche_ind_fenetre_identique(0, gd_init_state_typfen(istate[IS_TYPE_FENETRE_GDAO]), &maxi);
    passerelle_bdd(avant);
    return maxi + 1;
}

// Returns 1 when the item belongs to this handler, which stops the chain in maj_state_gdao, and 0
// to let the next handler try. A nonzero lect holds back the panel refreshes and the recomputed
// reference.
int gd_maj_state_fenetre(int type, int ind, int ival, double rval, char*, int lect, int*)
{
    if (type == 1 && (ind == 310 || ind == 311)) {
        bstate[ind] = ival;
        return 1;
    }
    if (type == 2) {
        switch (ind) {
        case 110:
            istate[IS_SOUS_GENRE_FENETRE_GDAO] = ival;
            // Sub-kinds 1 to 4 stand for type choices 6 to 9: sub-kind 2 becomes choice 7, hence
            // code 10. The choice goes through the general state update instead of being stored
            // here directly.
            if (ival >= 1 && ival <= 4) {
                maj_state_general(2, 198, 0, ival + 5, 0.0, nullptr, lect);
                if (!lect)
                    reaffiche(3, 198);
            }
            return 1;
        case 198:
            istate[IS_TYPE_FENETRE_GDAO] = ival;
            // References are numbered by type, so a new type needs its number computed again,
            // after the type has been stored.
            if (!lect) {
                istate[IS_REFERENCE_FENETRE_GDAO] = gd_ind_creation_fen();
                reaffiche(3, 200);
            }
            return 1;
        case 199:
            istate[IS_ATTACHE_FENETRE_GDAO] = ival;
            return 1;
        case 200:
            if (!lect)
                istate[IS_REFERENCE_FENETRE_GDAO] = ival;
            return 1;
        }
        return 0;
    }
    if (type == 3 && (ind == 196 || ind == 197)) {
        // A size of zero or less is ignored. The item is shown again even then, so the panel
        // returns to the value kept.
        if (rval > 0)
            rstate[ind] = rval;
        if (!lect)
            reaffiche(4, ind);
        return 1;
    }
    return 0;
}

int gd_affecte_state_fen_gdao(int ind)
{
    const int typdef = affecte_state_generales(ind);
    affecte_state_generales_attributs(ind);
    int z = 0, t = 0, r = 0, c = 0, w = -1, attach = 0;
    double cadre[9] = {};
    gd_recup_histo_fenetre_gdao(ind, &z, &t, &r, &c, &w);
    gd_recup_cadre_fenetre(ind, &attach, cadre);
    // Each flag is also set by 3603, which stands for both.
    bstate[BS_COMMANDE_FENETRE_BIT1] = typdef == 3601 || typdef == 3603;
    bstate[BS_COMMANDE_FENETRE_BIT2] = typdef == 3602 || typdef == 3603;
    // The frame holds one corner at 0 and 1 and the opposite one at 3 and 4. Corners (10, 20) and
    // (110, 80) give a width of 100 and a height of 60.
    rstate[RS_HAUTEUR_CADRE_FEUILLE] = cadre[4] - cadre[1];
    rstate[RS_LARGEUR_CADRE_FEUILLE] = cadre[3] - cadre[0];
    istate[IS_TYPE_FENETRE_GDAO] = gd_transfert_state_typfen(t);
    istate[IS_ATTACHE_FENETRE_GDAO] = attach;
    istate[IS_REFERENCE_FENETRE_GDAO] = r;
    if (gd_is_fiche_remplie())
        active_choix(0);
    return typdef;
}

// Writes the panel state into window ind: general attributes first, then definition, sizes, name
// and window attributes. Returns the definition code.
int gd_reinjecte_state_fen_gdao(int ind)
{
    // When this test gives zero, the window is first rewritten in place from its own frame and
    // attributes, as a plain two-point definition (3600). The history writes further down then
    // have a record to go into.
    if (!tes_his(ind)) {
        int attach = 0;
        double cadre[9] = {};
        gd_recup_cadre_fenetre(ind, &attach, cadre);
        double p1[3] = {cadre[0], cadre[1], 0}, p2[3] = {cadre[3], cadre[4], 0};
        // When the attachment found does not yield the two points, one is worked out from the
        // frame corners.
        if (!gd_det_point_fenetre(attach, p1, p2))
            gd_det_mode_attache_defaut(p1, p2, &attach);
        int z = 0, t = 0, r = 0, c = 0, w = -1;
        gd_recup_histo_fenetre_gdao(ind, &z, &t, &r, &c, &w);
        char nom[256] = "";
        l_snom(nom, ind);
        int n = ind;
        gd_ecrit_fen_gdao(0, 3600, GD_NOFO_FEN_GDAO, nullptr, z, l_trait(ind), l_couche(ind), l_color(ind),
                          l_ngda(ind), l_groupe(ind), l_plan(ind), t, r, c, p1, p2, attach, p2[1] - p1[1],
                          p2[0] - p1[0], w, nom, &n);
    }
    reinjecte_state_generales_elt(ind);
    const int typdef = gd_evalue_typdef();
    // Definition code, then width in slot 0 and height in slot 1: this order must stay the same
    // for whatever reads the record.
    e_ent_his(0, typdef, ind);
    e_dou_his(0, rstate[RS_LARGEUR_CADRE_FEUILLE], ind);
    e_dou_his(1, rstate[RS_HAUTEUR_CADRE_FEUILLE], ind);
    const int code = gd_init_state_typfen(istate[IS_TYPE_FENETRE_GDAO]);
    char nom[81];
    // The name follows the type, so changing the type renames the window.
    gd_get_nom_fenetre(code, nom);
    e_snom(nom, ind);
    gd_ecrit_att_fen_gdao(ind, code, istate[IS_ATTACHE_FENETRE_GDAO], istate[IS_REFERENCE_FENETRE_GDAO]);
    active_choix(1);
    return typdef;
}

int gd_fen_gdao(int nofo, int) { return gd_fen_gdao_moni(nofo, MAXELT_gen); }

// The window's own values must be in the panel state before the dialogue starts, because the
// dialogue reads its type, sizes and attachment from there.
int gd_fen_gdao_modif(int nofo, int ind)
{
    gd_affecte_state_fen_gdao(ind);
    reaffiche_panels_complets_occupations();
    return gd_fen_gdao_moni(nofo, ind);
}

// Runs as numbered steps: 101 and 102 prepare the rubber band, 1 and 2 ask for the first and
// second point. The loop ends on an interruption (inter) or on a complete definition (sortie), and
// only the latter writes. Returns nofo after a successful write, 0 on cancel or error, and
// otherwise the interrupting function's code.
int gd_fen_gdao_moni(int nofo, int indelt)
{
    if (gd_is_fiche_remplie())
        return 0;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    const bool nouveau = indelt == MAXELT_gen;
    int numques = 101, pile[10] = {}, npile = 0, sortie = 0, inter = 0, nplan = -1;
    double pt1[3] = {}, pt2[3] = {};
    AGT_ENTREE entree;
    init_entrees(&entree);
    init_param_mire(&entree.mire);
    while (inter == 0 && sortie == 0) {
        switch (numques) {
        case 101:
            entree.fen = -1;
            init_param_mire(&entree.mire);
            entree.mire.t = 225;
            numques = 1;
            break;
        case 1: {
            inter = gd_demande_entree(4, 46, &entree);
            // Going back from the first point has nowhere to go, so the step is prepared again.
            if (inter == RETOUR) {
                inter = 0, numques = 101;
                break;
            }
            if (inter != 0)
                break;
            int fen = entree.fen, np_in = nplan;
            // Typed coordinates belong to no picked window: they are taken in the base window, on
            // plane 1.
            if (entree.iclav > 0)
                fen = istate[IS_FENETRE_FEUILLE], np_in = 1;
            // Without a valid point the step number does not change, so the same question comes
            // again.
            if (point_entree(entree, fen, np_in, indelt, pt1, &nplan)) {
                if (npile < 10)
                    pile[npile++] = 1;
                numques = 102;
                sortie = gd_evalue_sortie();
            }
            break;
        }
        case 102:
            entree.mire.t = 226;
            // The first point becomes the anchor of the rubber band shown while the second is
            // asked for.
            entree.mire.e1[0] = pt1[0], entree.mire.e1[1] = pt1[1], entree.mire.e1[2] = pt1[2];
            numques = 2;
            break;
        case 2: {
            inter = gd_demande_entree(4, 47, &entree);
            if (inter == RETOUR) {
                inter = 0;
                // The stack holds the question answered before; adding 100 returns to its
                // preparation step, so 1 leads to 101 and the first point is asked again.
                numques = (npile > 0 ? pile[--npile] : 1) + 100;
                break;
            }
            if (inter != 0)
                break;
            // The second point works on its own copy of the plane: the window is written on the
            // plane of the first.
            int np2 = nplan;
            if (point_entree(entree, entree.fen, nplan, indelt, pt2, &np2))
                sortie = gd_evalue_typdef();
            break;
        }
        }
    }
    int r = inter;
    if (sortie != 0) {
        int noelt = 0, ajoutbdd = 1;
        passerelle_bdd(GD_BDD_FEUILLE);
        if (!nouveau) {
            ajoutbdd = 0;
            noelt = indelt;
            // The old outline is traced in mode -4 while the element still holds its former
            // geometry, which the rewrite below replaces. The user's trace mode is then put back.
            const int memo = istate[IS_MODE_TRACE];
            istate[IS_MODE_TRACE] = -4;
            pleltgeo_c(istate[IS_FENETRE_FEUILLE], indelt, 0, 0);
            istate[IS_MODE_TRACE] = memo;
        }
        const int code = gd_init_state_typfen(istate[IS_TYPE_FENETRE_GDAO]);
        // Only codes 6, 7 and 9 to 12 keep the reference from the panel; the others are filed
        // under reference 0.
        const int ind_ref = (code == 6 || code == 7 || (code >= 9 && code <= 12)) ? istate[IS_REFERENCE_FENETRE_GDAO] : 0;
        int cre_maxi = -1;
        gd_cherche_fenetre_identique(0, code, ind_ref, &cre_maxi);
        const int ind_cre = cre_maxi + 1;
        int attach = istate[IS_ATTACHE_FENETRE_GDAO];
        // With two free points the attachment is deduced from them; with a fixed size the panel's
        // choice is kept.
        if (sortie == 3600)
            gd_det_mode_attache_defaut(pt1, pt2, &attach);
        char nom[81];
        gd_get_nom_fenetre(code, nom);
        // Marks where a creation starts, so that a failure can remove everything it added.
        const int premier = nouveau ? dernier_elt() + 1 : indelt;
        int err = gd_ecrit_fen_gdao(ajoutbdd, sortie, GD_NOFO_FEN_GDAO, nullptr, 0, istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_COULEUR],
                                    0, istate[IS_GROUPE], nplan, code, ind_ref, ind_cre, pt1, pt2, attach, rstate[RS_HAUTEUR_CADRE_FEUILLE],
                                    rstate[RS_LARGEUR_CADRE_FEUILLE], -1, nom, &noelt);
        if (err == 0)
            err = gd_exec_fen_gdao(nofo, noelt);
        if (err == 0) {
            if (nouveau)
                prep_dmoins(nofo, 150, istate[IS_FENETRE_FEUILLE], noelt);
            pleltgeo_c(istate[IS_FENETRE_FEUILLE], noelt, 0, 0);
            // The panel is moved on to the number the next window of this type would take.
            istate[IS_REFERENCE_FENETRE_GDAO] = gd_ind_creation_fen();
            reaffiche(3, 200);
            r = nofo;
        } else {
            // A failed creation is undone from the last element down to its first. A window being
            // edited is never deleted here.
            if (nouveau)
                for (int e = dernier_elt(); e >= premier; e--)
                    sup_bdd_elt(e);
            gd_affiche_erreur_fen(err);
            r = 0;
        }
    }
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}
