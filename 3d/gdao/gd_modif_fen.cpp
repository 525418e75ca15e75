// Moving and resizing a sheet window on the base window by its handles: the window is grabbed,
// dragged with a rubber band, rewritten as a free two-corner window, re-executed and drawn.
#include "gd_entree.h"

#include "gd_cadre.h"
#include "gd_fen29.h"
#include "gd_int.h"
#include "gd_vues.h"
#include "gr_ent.h"
#include "zvgda.h"

#include "agc_dia.h"
#include "ba_dmo.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_fen.h"
#include "io_fer.h"
#include "io_fmn.h"

#include <cstring>
#include <initializer_list>

namespace {

// Draws the element once with trace mode -4. The mode is shared state, so it is put back at once;
// otherwise the later pleltgeo_c calls would draw in that mode too.
void efface(int ind)
{
    const int memo = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(istate[IS_FENETRE_FEUILLE], ind, 0, 0);
    istate[IS_MODE_TRACE] = memo;
}

}  // namespace

// Both arrays are cleared first, so a refused element (result 1) leaves zeros, with attach
// untouched. Only entries 0, 1, 3 and 4, the two corners, get pixel values. The conversion depends
// on the selected window, and the base window stays selected on return.
int gd_lit_cadre_fenetre_gdao(int ind, double* elt_mm, double* elt_pix, int* attach)
{
    for (int i = 0; i < 9; i++)
        elt_mm[i] = elt_pix[i] = 0;
    if (!valid_elt(ind) || l_type(ind) != GD_TYPE_FEN_GDAO)
        return 1;
    gd_recup_cadre_fenetre(ind, attach, elt_mm);
    select_fenetre(istate[IS_FENETRE_FEUILLE]);
    usertosys(elt_mm[0], elt_mm[1], &elt_pix[0], &elt_pix[1]);
    usertosys(elt_mm[3], elt_mm[4], &elt_pix[3], &elt_pix[4]);
    return 0;
}

int gd_modif_fen_gdao(int nofo, int fen) { return gd_modif_fen_gdao_moni(nofo, fen); }

// A small state machine on numques: 1 asks for the window, 102 or 103 loads the cursor settings
// for a move or a handle drag, 2 or 3 asks for the target point, and 101 resets before asking
// again. Nothing is written to the element's geometry until the loop ends with sortie set. The
// result is nofo after a change, 0 after ANNULE, and otherwise the code that ended the input.
int gd_modif_fen_gdao_moni(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    if (gd_is_fiche_remplie())
        gd_cache_petite_fenetre(nofo, 0);
    AGT_ENTREE entree;
    init_entrees(&entree);
    init_param_mire(&entree.mire);
    int numques = 1, pile[10] = {}, npile = 0, inter = 0, sortie = 0, ierr = 0;
    int elt = -1, attach = 0, mire_type = 227, mire_choix = 1, cas = 0, color = 2;
    double elt_mm[9] = {}, elt_pix[9] = {}, dist_x = 0, dist_y = 0;
    // Undoes the grab: the element gets back the colour saved in color and is drawn again. It
    // needs elt to be a grabbed window.
    auto rend = [&]() {
        e_color(color, elt);
        pleltgeo_c(istate[IS_FENETRE_FEUILLE], elt, 0, 0);
    };
    while (inter == 0 && sortie == 0 && ierr == 0) {
        switch (numques) {
        case 101:
            entree.fen = -1;
            init_param_mire(&entree.mire);
            numques = 1;
            break;
        case 1: {
            inter = gd_demande_entree(2, 58, &entree);
            // Going back from the first question does not leave the function; it resets the input
            // and asks again.
            if (inter == RETOUR) {
                inter = 0, numques = 101;
                break;
            }
            if (inter != 0 || entree.fen != istate[IS_FENETRE_FEUILLE])
                break;
            // The search returns an index in the current database, so the sheet's must be current
            // before it and before the tests on itab.
            passerelle_bdd(GD_BDD_FEUILLE);
            int itype = 0, itab = -1, iext = 0;
            search_3d_c(0, entree.xut, entree.yut, 42, 4, entree.fen, &itype, &itab, &iext);
            if (itab < 0 || !valid_elt(itab) || l_type(itab) != GD_TYPE_FEN_GDAO)
                break;
            if (gd_lit_cadre_fenetre_gdao(itab, elt_mm, elt_pix, &attach) != 0)
                break;
            elt = itab;
            // Remembers the question to return to. A RETOUR during the drag pops 1 and adds 100,
            // which leads to the reset state 101.
            if (npile < 10)
                pile[npile++] = 1;
            // 25169 moves the whole window. For the other numbers the place of the click relative
            // to the frame decides the cursor type and the handle, kept in mire_choix for the
            // distance calculation.
            if (nofo == 25169) {
                numques = 102;
            } else {
                numques = 103;
                gd_calcul_mire_fen_gdao(elt_mm, entree.xut, entree.yut, elt_pix, &mire_type, &mire_choix);
            }
            efface(elt);
            // The true colour must be read before 0 replaces it, since rend and the final write
            // both restore it from here.
            color = l_color(elt);
            e_color(0, elt);
            break;
        }
        case 102:
            entree.mire.t = mire_type;
            // Width and height as corner differences: corners (10, 20) and (110, 70) give 100 and
            // 50. miregdao reads them back from e1 to draw the moving frame.
            entree.mire.e1[0] = elt_mm[3] - elt_mm[0];
            entree.mire.e1[1] = elt_mm[4] - elt_mm[1];
            entree.mire.e2[0] = attach;
            numques = 2;
            break;
        case 103:
            entree.mire.t = mire_type;
            for (int k : {0, 1, 3, 4})
                entree.mire.e1[k] = elt_pix[k];
            numques = 3;
            break;
        case 2:
        case 3: {
            // Copied before the question because entree is passed by address; the move below needs
            // the size and attachment that were set for this drag.
            const PARAM_MIRE m = entree.mire;
            inter = gd_demande_entree(4, 47, &entree);
            if (inter == RETOUR) {
                inter = 0;
                rend();
                elt = -1;
                numques = (npile > 0 ? pile[--npile] : 1) + 100;
                break;
            }
            if (inter != 0)
                break;
            double x = entree.xut, y = entree.yut;
            // One typed value is not enough for a point, so a message is shown and the question is
            // put again. Two or more give x and y directly, without the window test that applies
            // to a click.
            if (entree.iclav == 1) {
                dispe(99, 0, 0);
                break;
            }
            if (entree.iclav >= 2) {
                x = entree.tabvn[0], y = entree.tabvn[1];
            } else if (entree.fen != istate[IS_FENETRE_FEUILLE]) {
                break;
            }
            if (numques == 2) {
                // The frame is rebuilt around the target point, and the shift is measured between
                // first corners: from (10, 20) to (25, 30) gives 15 and 10.
                double p[3] = {x, y, 0}, cadre[9] = {};
                gd_calcul_cadre_fen_gdao(4, p, p, int(m.e2[0]), m.e1[0], m.e1[1], cadre);
                dist_x = cadre[0] - elt_mm[0];
                dist_y = cadre[1] - elt_mm[1];
                cas = 1;
            } else {
                gd_calcul_dist_modif_fenetre(mire_choix, elt_mm, x, y, &dist_x, &dist_y, &cas);
            }
            sortie = 1;
            break;
        }
        }
    }
    int r = inter;
    if (sortie) {
        // The colour goes back before sauv_bdd_dmoins, so the element is no longer in the
        // temporary colour 0 when it is handed over.
        e_color(color, elt);
        sauv_bdd_dmoins(nofo, elt);
        int a = 0;
        gd_recup_cadre_fenetre(elt, &a, elt_mm);
        gd_calcul_fca_fenetre(cas, dist_x, dist_y, elt_mm);
        double p1[3] = {elt_mm[0], elt_mm[1], 0}, p2[3] = {elt_mm[3], elt_mm[4], 0};
        ierr = gd_ecrit_modif_fen_gdao(elt, p1, p2);
        // The first error stops the chain: a failed write is not executed, and a failed execution
        // is not drawn. The error display and prep_dmoins run in both cases.
        if (ierr == 0)
            ierr = gd_exec_fen_gdao(nofo, elt);
        if (ierr == 0)
            pleltgeo_c(istate[IS_FENETRE_FEUILLE], elt, 0, 0);
        gd_affiche_erreur_fen(ierr);
        r = nofo;
        prep_dmoins(nofo, 198, 0, 0);
    } else if (elt >= 0 && (numques == 2 || numques == 3)) {
        rend();
    }
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}
