// The sheet picker: the rubber-band frame of a window being laid (225, 226) or moved (227) on the
// base window, and for the other numbers the snapped cursor point and its coordinates.
#include "gd_entree.h"

#include "gd_cadre.h"
#include "gd_commande_fen.h"
#include "gd_int.h"

#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_uti.h"
#include "x11_ini.h"
#include "zvmi.h"

namespace {

// The cursor of window fen converted and projected onto plane npl: false when it cannot be.
bool point_curseur(int fen, int npl, double xpel, double ypel, double* s)
{
    // The altitude comes from the state because systouser fills only x and y. The conversion goes
    // through the selected window, so fen has to be selected before the call.
    double p[3] = {0, 0, rstate[RS_ALTITUDE]};
    systouser(xpel, ypel, &p[0], &p[1]);
    return point_projete_fen_forcee(fen, npl, p, s) == 1;
}

// Snapped, shown, and the cursor moved onto it with grid snapping.
void queue(int decal, int fen, int npl, double* s, double* xpel, double* ypel, int mode)
{
    // gril changes s in place, so the coordinates shown and the pixel sent back are those of the
    // snapped point. The index is the window's tp entry, shifted by 100 when BS_POLAIRE is on.
    gril(decal + tp[fen], &s[0], &s[1]);
    affichage(decal + tp[fen], mode, s[0], s[1]);
    if (bstate[BS_GRILLE])
        retour_pixel_fen_forcee(fen, npl, s, xpel, ypel);
}

}  // namespace

// The result is 0 on every path; what the caller gets back is the cursor position, moved through
// xpel and ypel when the grid is on.
int miregdao(double* xpel, double* ypel, int numfen)
{
    // The active plane is the default; mactuel.fen replaces it when both it and numfen are
    // positive.
    int npl = istate[IS_PLAN_ACTIF];
    if (numfen > 0 && mactuel.fen > 0)
        npl = mactuel.fen;
    const int decal = bstate[BS_POLAIRE] ? 100 : 0;
    sysattribut_tracer(2048, recup_couleur_mire(), 0, 0, 0);
    const int t = mactuel.t;
    if (numfen <= 0)
        return 0;
    // Each path that selects numfen below must select this window again before it returns.
    const int avant = get_fenetre();
    double s[3] = {};
    if (t == 225 || t == 226) {
        // A window is laid only on the sheet: both the window current on entry and the one under
        // the cursor must be the base window.
        if (avant != istate[IS_FENETRE_FEUILLE] || numfen != istate[IS_FENETRE_FEUILLE])
            return 0;
        select_fenetre(numfen);
        if (!point_curseur(numfen, npl, *xpel, *ypel, s)) {
            select_fenetre(avant);
            return 0;
        }
        // A definition number of 3603 gives k = 4, where the cursor alone places a frame of the
        // size held in the state. Any other k needs a first point, which only 226 carries in e1,
        // so 225 then shows the snapped point without a frame.
        const int k = gd_evalue_typdef() - 3599;
        double cadre[9] = {};
        bool trace = false;
        if (k == 4) {
            gd_calcul_cadre_fen_gdao(4, s, s, istate[IS_ATTACHE_FENETRE_GDAO], rstate[RS_LARGEUR_CADRE_FEUILLE], rstate[RS_HAUTEUR_CADRE_FEUILLE], cadre);
            trace = true;
        } else if (t == 226) {
            double p1[3] = {mactuel.e1[0], mactuel.e1[1], mactuel.e1[2]};
            gd_calcul_cadre_fen_gdao(k, p1, s, istate[IS_ATTACHE_FENETRE_GDAO], rstate[RS_LARGEUR_CADRE_FEUILLE], rstate[RS_HAUTEUR_CADRE_FEUILLE], cadre);
            trace = true;
        }
        if (trace)
            plelement(29, numfen, np[numfen], cadre, nullptr);
        queue(decal, numfen, npl, s, xpel, ypel, 2);
        select_fenetre(avant);
        return 0;
    }
    if (t == 227) {
        select_fenetre(numfen);
        if (point_curseur(numfen, npl, *xpel, *ypel, s)) {
            double cadre[9] = {};
            // The frame keeps the size of the grabbed window: e1[0] and e1[1] hold its width and
            // height and e2[0] its attachment, as gd_modif_fen_gdao_moni stores them for 227.
            gd_calcul_cadre_fen_gdao(4, s, s, int(mactuel.e2[0]), mactuel.e1[0], mactuel.e1[1], cadre);
            plelement(9, numfen, np[numfen], cadre, nullptr);
            queue(decal, numfen, npl, s, xpel, ypel, 2);
        }
        select_fenetre(avant);
        return 0;
    }
    if (!(bstate[BS_AFFICHAGE_COORDONNEES] || bstate[BS_GRILLE]))
        return 0;
    select_fenetre(numfen);
    if (point_curseur(numfen, npl, *xpel, *ypel, s))
        queue(decal, numfen, npl, s, xpel, ypel, 1);
    select_fenetre(avant);
    return 0;
}
