// Zone repetition (25150): the selected elements of the sheet copied a number of times along a
// vector, each copied window and field given a new zone number above every zone in use.
#include "gd_repet.h"

#include "gd_att_voc.h"
#include "gd_entree.h"
#include "gd_fen29.h"
#include "gd_int.h"
#include "zvgda.h"

#include "agc_dia.h"
#include "agc_svc.h"
#include "ba_boi.h"
#include "ba_dmo.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "ge_man.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"

#include <cstring>

namespace {

// Makes shifted copies of the selected elements in three stages. gd_repet_zone checks that the
// sheet is not filled and that a selection exists, demande_vecteur obtains the shift and the count
// from two points or from the panel, and repete creates the copies and renumbers their zones. The
// selection marks on the elements link the stages, so they must stay in place until the copies are
// made. A run either succeeds whole or is taken back.
constexpr int PANEL_REPET = 34, SELECTION = 500;
constexpr int PREMIER_COPIE = 12, ZONE_MAX = 255;
// Panel kinds of the items: integer, real.
constexpr int PANEL_ISTATE = 3, PANEL_RSTATE = 4;

// Fields and windows are the two kinds whose zone number is read and rewritten here; other
// elements are copied without one.
bool zone_elt(int e)
{
    const int t = l_type(e);
    return t == GD_TYPE_VOCAB || t == GD_TYPE_FEN_GDAO;
}

void active_items(int actif)
{
    change_activite_un_item_panels(PANEL_ISTATE, 95, actif);
    change_activite_un_item_panels(PANEL_RSTATE, 198, actif);
    change_activite_un_item_panels(PANEL_RSTATE, 199, actif);
}

// A pick of the base window turned into a point of the current work plane.
bool point_base(int fen, double x, double y, double pt[3], int* nplan)
{
    // A pick outside the sheet window is refused and leaves pt and nplan as they were.
    if (fen != istate[IS_FENETRE_FEUILLE])
        return false;
    double trnum[NB_TABVN] = {};
    int i1 = 0, m0 = 0, i2 = 0, m1 = 0, td = 0, nb = 0;
    *nplan = istate[IS_PLAN_ACTIF];
    return commun_point(bstate[BS_ATTACHE], fen, MAXELT_gen, x, y, 0, trnum, pt, nplan, &i1, &m0, &i2, &m1, &td, &nb) == 1;
}

// The vector and count asked at the two steps; the input's answer (0 with *fini set once given).
int demande_vecteur(double vect[3], int* nb, bool* fini)
{
    // Step 1 takes the first point or the validated panel, step 2 the second point.
    int etape = 1, r = 0, nplan = istate[IS_PLAN_ACTIF];
    double p1[3] = {}, p2[3] = {};
    *fini = false;
    while (r == 0 && !*fini) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        int fen = 0, nval = 0;
        double x = 0, y = 0, val[NB_VAL_ENTREE] = {};
        if (etape == 1) {
            r = entreedvn(320, 0, &mire, &fen, &x, &y, val, &nval);
            if (r != 0)
                break;
            const int panel = recup_panel_validation();
            // A typed value or another panel's validation is ignored and the question is asked
            // again; this panel gives vector and count at once.
            if (nval != 0 || panel != -1) {
                if (panel == PANEL_REPET) {
                    vect[0] = rstate[RS_VECTEUR_REPETITION_X], vect[1] = rstate[RS_VECTEUR_REPETITION_Y], vect[2] = 0;
                    *nb = istate[IS_NB_REPETITIONS];
                    *fini = true;
                }
                continue;
            }
            if (point_base(fen, x, y, p1, &nplan))
                etape = 2;
        } else {
            // Ties the cursor to the first point while the second is awaited, so it must be set
            // before the input.
            mire.t = 101;
            mire.fen = nplan;
            memcpy(mire.e1, p1, sizeof p1);
            r = entreed(13, 0, &mire, &fen, &x, &y);
            if (r == RETOUR) {
                // RETOUR goes back one step here, and r is cleared because the loop stops on any
                // other value. At step 1 RETOUR leaves the loop instead.
                r = 0;
                etape = 1;
                continue;
            }
            if (r != 0)
                break;
            if (point_base(fen, x, y, p2, &nplan)) {
                // Points (10, 20) and (60, 20) give (50, 0, 0); the shift stays in the plane.
                vect[0] = p2[0] - p1[0], vect[1] = p2[1] - p1[1], vect[2] = 0;
                *nb = istate[IS_NB_REPETITIONS];
                *fini = true;
            }
        }
    }
    return r;
}

void montre(int ier)
{
    // Tested first because it is shown with a 9 as second argument, unlike the other positive
    // codes. Zero shows nothing.
    if (ier == GD_ERR_OCTET_FEN)
        dispe(ier, 9, 0);
    else if (ier > 0)
        dispe(ier, 0, 0);
    else if (ier < 0)
        xerreur(ier);
}

// The copies of the selection, nb times along vect; the first error, after which every copy
// of the run is deleted.
int repete(int nofo, int ifin, const double vect[3], int nb)
{
    passerelle_bdd(GD_BDD_FEUILLE);
    // The copies are numbered from here on, which is how they are found again if the run fails.
    const int premier = dernier_elt() + 1;
    int no_zone_init = -1, zone_min = 9999, zone_max = -1;
    gd_recup_zone_manip(&no_zone_init, &zone_min, &zone_max);
    // Width of the selected zone range, used as the step between copies. With zones up to 5 in use
    // and 2 to 3 selected, pas is 2: the first copies get 8 and 9, the next 10 and 11.
    const int pas = zone_max - zone_min + 1;
    // Zone numbers are bytes: a run that would pass 255 is refused before any copy.
    int ier = 0;
    // Tests the highest number the run would give. In that example 124 copies end at 255 and pass,
    // while 125 would reach 257. The test is skipped if no selected element has a zone.
    if (zone_max >= 0 && nb > 0 && no_zone_init + 1 + zone_max + (nb - 1) * pas > ZONE_MAX)
        ier = GD_ERR_OCTET_FEN;
    const int memo_b315 = bstate[BS_ATTRIBUTS_COURANTS_MANIP];
    bstate[BS_ATTRIBUTS_COURANTS_MANIP] = 0;
    MANIPULATION man;
    init_structure_manip(&man);
    man.typdef = 4020;
    man.bmat = 1;
    bool bprem = true;
    for (int i = 0; i < nb && ier == 0; i++) {
        for (int k = 0; k < 3; k++)
            man.mat[9 + k] += vect[k];
        // ifin was fixed before the run, so new copies are not copied in their turn.
        for (int ind = PREMIER_COPIE; ind <= ifin && ier == 0; ind++) {
            if (!valid_elt(ind) || !l_manip(ind))
                continue;
            man.ind = ind;
            ier = cree_manipulation(&man);
            if (ier != 0)
                break;
            const int copie = man.noelt;
            // Done once for the run, with the first copy.
            if (bprem) {
                prep_dmoins(nofo, 150, 0, copie);
                bprem = false;
            }
            const int t = l_type(copie);
            if (t == GD_TYPE_VOCAB)
                cree_historique_fictif(copie);
            if (zone_elt(copie)) {
                int z = 0;
                // The zone is read from the source element, so each copy is numbered from the
                // original and not from the copy before it.
                gd_lit_no_zone_gdao(ind, &z);
                gd_ecrit_no_zone_gdao(copie, no_zone_init + z + i * pas + 1);
            }
            pleltgeo_c(istate[IS_FENETRE_FEUILLE], copie, 0, 0);
        }
    }
    montre(ier);
    sup_elts_manipes(0, 0);
    if (ier != 0)
        for (int e = dernier_elt(); e >= premier; e--)
            sup_bdd_elt(e);
    bstate[BS_ATTRIBUTS_COURANTS_MANIP] = memo_b315;
    supprime_panel_ref(PANEL_REPET);
    return ier;
}

}  // namespace

// Finds the highest zone over all windows and fields, and the range of the selected ones only.
// Without any, the results stay at -1, 9999 and -1.
int gd_recup_zone_manip(int* dern_zone, int* zone_min, int* zone_max)
{
    *dern_zone = -1;
    *zone_min = 9999;
    *zone_max = -1;
    for (int e = 0; !fin_elt(e); e++) {
        if (!valid_elt(e) || !zone_elt(e))
            continue;
        int z = 0;
        gd_lit_no_zone_gdao(e, &z);
        if (z > *dern_zone)
            *dern_zone = z;
        if (l_manip(e)) {
            if (z < *zone_min)
                *zone_min = z;
            if (z > *zone_max)
                *zone_max = z;
        }
    }
    return 0;
}

int gd_repet_zone(int nofo, int)
{
    // Refused once the sheet has its blank database in the list.
    if (gd_is_fiche_remplie())
        return 0;
    active_items(0);
    CREATION_BOITE box;
    init_moni_manip(&box);
    int fen = 0, ifin = 0, plan = 0;
    // Without a valid selection the command's number is kept in nofo_select and the selection
    // function's code is returned in place of a result.
    if (test_manip_valid(&fen, &ifin, &plan) != 0) {
        nofo_select = nofo;
        return SELECTION;
    }
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    active_items(1);
    double vect[3] = {};
    int nb = 0;
    bool fini = false;
    int r = demande_vecteur(vect, &nb, &fini);
    if (fini) {
        repete(nofo, ifin, vect, nb);
        // An error in the copies has already been shown by repete, so it is not passed on.
        r = 0;
    }
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}
