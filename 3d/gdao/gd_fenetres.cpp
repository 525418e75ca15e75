// View windows of the sheet: opened over the base window at the place of their frames, closed,
// reset for a sheet or a piece, and their zoom read and written.
#include "gd_fenetres.h"

#include "gd_fen29.h"
#include "gd_int.h"
#include "gd_listes.h"

#include "ba_fen.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_zom.h"
#include "bd_geo.h"
#include "ge_boi.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "io_fer.h"
#include "x11_ope.h"

#include <cstring>

namespace {

// Compared with IS_NB_FENETRES before a view window is opened; gd_def_fenetre_gdao itself does not
// test it.
constexpr int MAX_FENETRES = 16;

bool base_ouverte() { return istate[IS_FENETRE_FEUILLE] > 0; }

}  // namespace

// Opens a window, puts it at the head of the window order and leaves it selected. On refusal it
// returns 0 and the order and count are unchanged.
int gd_def_fenetre_gdao(int mode, int xgauche, int xdroite, int ybas, int yhaut)
{
    select_fenetre(0);
    const int n = mode == 1 ? open_fenetre_gdao(xgauche, xdroite, ybas, yhaut)
                            : open_fenetre_graphique(xgauche, xdroite, ybas, yhaut);
    // The kernel refuses with 0 or a negative number.
    if (n <= 0) {
        dispe(95, 0, 0);
        return 0;
    }
    // ordfen is used from index 1. The shift runs from the last entry down so that none is
    // overwritten before it is copied: with three windows, 3 goes to 4, 2 to 3, 1 to 2, and entry
    // 1 is free.
    for (int k = istate[IS_NB_FENETRES]; k >= 1; k--)
        ordfen[k + 1] = ordfen[k];
    ordfen[1] = n;
    istate[IS_NB_FENETRES]++;
    select_fenetre(n);
    return n;
}

// Takes coordinates relative to the base window and adds that window's position: 50 with the base
// at 200 opens at 250. Returns 0 when there is no base window.
int gd_def_fenetre_std_gdao(int xgauche, int xdroite, int ybas, int yhaut)
{
    if (!base_ouverte())
        return 0;
    int x = 0, y = 0;
    grx_recup_position_fenetre(get_nofen_systeme(istate[IS_FENETRE_FEUILLE]), &x, &y);
    return gd_def_fenetre_gdao(1, xgauche + x, xdroite + x, ybas + y, yhaut + y);
}

// Converts two corners of the frame, at indexes 0-1 and 3-4, to system coordinates. Returns 2 at
// the window limit, 1 when the frame can take a window, and 0 otherwise, with elt_fen then set to
// an 8 by 8 square near the base window's lower left corner.
int gd_test_ouverture_fenetre(int visu_fen, double* elt, double* elt_fen)
{
    for (int i = 0; i < 9; i++)
        elt_fen[i] = 0;
    if (istate[IS_NB_FENETRES] >= MAX_FENETRES)
        return 2;
    select_fenetre(istate[IS_FENETRE_FEUILLE]);
    usertosys(elt[0], elt[1], &elt_fen[0], &elt_fen[1]);
    usertosys(elt[3], elt[4], &elt_fen[3], &elt_fen[4]);
    const int xg = get_xfen_g(istate[IS_FENETRE_FEUILLE]), yb = get_yfen_b(istate[IS_FENETRE_FEUILLE]);
    double rect[4] = {double(xg), double(yb), double(get_xfen_d(istate[IS_FENETRE_FEUILLE])), double(get_yfen_h(istate[IS_FENETRE_FEUILLE]))};
    double c1[3] = {elt_fen[0], elt_fen[1], 0}, c2[3] = {elt_fen[3], elt_fen[4], 0};
    const double dx = elt_fen[3] - elt_fen[0], dy = elt_fen[4] - elt_fen[1];
    // Both corners must pass elt_int_cadre and each side must exceed 4. The sign is free, so the
    // corners may come in either order. A frame from 100 to 104 in x gives dx = 4 and is refused.
    if (visu_fen != 0 && elt_int_cadre(rect, 1, c1) && elt_int_cadre(rect, 1, c2) && (dx > 4 || dx < -4) &&
        (dy > 4 || dy < -4))
        return 1;
    elt_fen[0] = xg + 1, elt_fen[1] = yb + 1;
    elt_fen[3] = xg + 9, elt_fen[4] = yb + 9;
    return 0;
}

int gd_ouvre_fenetre_gdao(int, double* elt, double, double, double, double, int* active, int* no_fen)
{
    *no_fen = 0;
    *active = 0;
    // With the limit tested here first, the test below answers 0 or 1, and any nonzero answer can
    // be taken as permission to open.
    if (istate[IS_NB_FENETRES] >= MAX_FENETRES) {
        dispe(9, 9, 0);
        return 0;
    }
    double r[9];
    *active = gd_test_ouverture_fenetre(bstate[BS_GD_OUVERTURE_FENETRE], elt, r);
    if (*active != 0) {
        select_fenetre(istate[IS_FENETRE_FEUILLE]);
        *no_fen = gd_def_fenetre_std_gdao(int(r[0]), int(r[3]), int(r[1]), int(r[4]));
    }
    return 0;
}

// Goes through the sheet's window elements and brings the window slot in each record up to date:
// ope 1 closes the windows, any other value opens them.
int gd_maj_fen_graphique(int ope)
{
    passerelle_bdd(GD_BDD_FEUILLE);
    for (int e = 0; !fin_elt(e); e++) {
        if (!valid_elt(e) || l_type(e) != GD_TYPE_FEN_GDAO)
            continue;
        int slot = -1, no_fen = 0, typ = 0;
        gd_lit_indfen_fgx_gdao(e, &slot);
        gd_trouve_nofen_fgx_gdao(slot, &no_fen);
        gd_lit_typ_fen_gdao(e, &typ);
        if (ope == 1) {
            // A window of another type is left open, but the element's slot is cleared in either
            // case.
            if (no_fen > 0 && recup_type_fenetre(no_fen) == 1)
                gd_kill_fenetre(no_fen);
            slot = -1;
        } else {
            int attach = 0, active = 0, ouverte = 0;
            double cadre[9] = {};
            gd_recup_cadre_fenetre(e, &attach, cadre);
            gd_ouvre_fenetre_gdao(typ, cadre, 0, 0, 0, 0, &active, &ouverte);
            // The slot stays -1 when no window was opened, so the record does not keep a number
            // from an earlier session.
            slot = -1;
            if (ouverte > 0)
                gd_trouve_indfen_libre(ouverte, &slot);
        }
        // Selects the sheet's database again, because e is an element number in that database and
        // the calls above may have left another one current.
        passerelle_bdd(GD_BDD_FEUILLE);
        gd_ecrit_indfen_fgx_gdao(e, slot);
    }
    return 0;
}

int gd_cree_fen_graphique(void) { return gd_maj_fen_graphique(0); }
int gd_detruit_fen_graphique(void) { return gd_maj_fen_graphique(1); }

int gd_init_fenetre_gdao(int w)
{
    if (w < 0 || w >= NB_FENETRES_STATE)
        return 0;
    gl[w] = di[w] = cl[w] = 1;
    gi[w] = 0;
    memset(cv[w], '1', LONG_MASQUE_STATE);
    cv[w][31] = '0';
    // The sheet's base window stops here and keeps its nc, np, qk, plane mask and bc, bp, bn
    // values.
    if (w == istate[IS_FENETRE_FEUILLE])
        return 0;
    nc[w] = 0;
    np[w] = 1;
    qk[w][255] = '1';
    // The fill starts at index 1 and is one shorter to match, so entry 0 of the mask keeps its
    // value.
    memset(pv[w] + 1, '1', LONG_MASQUE_PLAN_STATE - 1);
    bc[w] = bp[w] = bn[w] = 0;
    return 0;
}

int gd_kill_fenetre(int w)
{
    // The bounds guard the state arrays, which are reset before the window itself is closed.
    if (w >= 0 && w < NB_FENETRES_STATE) {
        bd[w] = 0;
        gl[w] = gi[w] = di[w] = cl[w] = ax[w] = 1;
        bc[w] = bp[w] = bn[w] = 0;
        memset(pv[w] + 1, '1', LONG_MASQUE_PLAN_STATE - 1);
    }
    kill_fenetre(0, w);
    return 0;
}

int gd_is_fenetre_presente(int no_fen)
{
    if (no_fen == 0)
        return 0;
    return grx_is_objet_valide(grx_recup_objet_fen(get_nofen_systeme(no_fen))) ? 1 : 0;
}

int gd_lit_zoom_fenetre_gdao(int no_fen, double* xmin, double* xmax, double* ymin, double* ymax, double* echelle)
{
    // A window number gives that window's limits; 0 or less gives the sheet's zone from rstate
    // with a scale of 1.0.
    if (no_fen > 0) {
        *xmin = get_xut_min(no_fen);
        *xmax = get_xut_max(no_fen);
        *ymin = get_yut_min(no_fen);
        *ymax = get_yut_max(no_fen);
        return 0;
    }
    *xmin = rstate[RS_ZONE_XMIN];
    *xmax = rstate[RS_ZONE_XMAX];
    *ymin = rstate[RS_ZONE_YMIN];
    *ymax = rstate[RS_ZONE_YMAX];
    *echelle = 1.0;
    return 0;
}

int gd_ecrit_zoom_fenetre_gdao(int no_fen, double xmin, double xmax, double ymin, double ymax)
{
    if (no_fen <= 0)
        return 0;
    // The scale applies to the selected window, so the target is selected, scaled and its zoom
    // recorded, in that order, and the caller's window is then selected again.
    const int avant = get_fenetre();
    select_fenetre(no_fen);
    setscale(xmin, xmax, ymin, ymax);
    memozoom(no_fen);
    select_fenetre(avant);
    return 0;
}
