// Automatic framing: the box that encloses what a window shows, seen through its view, and the
// extent derived from it; the box of the whole piece and the window agreement test.
#include "ba_trc.h"

#include "ba_cal.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bdd.h"
#include "ge_tgt.h"
#include "ge_boi.h"
#include "ge_prj.h"
#include "ge_hel.h"
#include "ge_rbc.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "io_fer.h"
#include "zvgfx.h"

#include <cmath>

namespace {

// Widens the box by one element seen in window fen; false when its plane cannot be shown.
bool elargit(double* b, int fen, int e)
{
    const int p = l_plan(e);
    const int axe = test_axe_plan(e, p);
    if (!(axe < 0 || axe == 1))
        return false;
    int mode = test_existence_projection_reelle(ma[fen], np[fen], p);
    const int r = calcule_repere_fen_forcee_3d(ma[fen], np[fen], p);
    if (r == 10 || r == 20)
        mode = r;
    else if (r != 0)
        return false;
    double pts[9] = {};
    int32_t n = 3;
    if (!l_tabfca(3, &n, pts, e) || n < 1)
        return false;
    for (int k = 3 * n; k < 9; k++)
        pts[k] = 0;
    const int t = l_type(e);
    // The box functions take window coordinates: the points are projected first.
    if (mode == 20) {
        double c0 = 1, c1 = 1;
        lire_coe_pla(p, &c0, &c1);
        cal_max_min_elt_helice(t, pts, c0, c1, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    } else if (mode) {
        proj_3d(3, pts);
        cal_max_min_3d(t, pts, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    } else {
        cal_max_min(t, pts, &b[0], &b[1], &b[3], &b[4]);
    }
    return true;
}

}  // namespace

int cadrage_complet_3d(double* b, int fen, int inddep)
{
    if (fen < 0 || fen >= NB_FENETRES_STATE)
        return 0;
    b[0] = b[1] = b[2] = infiniC;
    b[3] = b[4] = b[5] = -infiniC;
    const bool tous = bp[fen] == 0 && bstate[BS_OUI_3D] && calcule_repere_3d(np[fen], 0) == 0;
    if (inddep == 0) {
        const int fin = dernier_elt();
        for (int e = 4, k = 0; e <= fin; e++, k++) {
            if (k % 250 == 249 && brkkbd() == 1)
                return 0;
            if (!elt_filtre(fen, e, 0) || (!tous && l_plan(e) != np[fen]))
                continue;
            elargit(b, fen, e);
        }
    }
    // Machining trajectories: the machining module's filter takes none in this system.
    if (b[0] > infiniC / 10)
        return 0;
    for (int k = 0; k < 2; k++)
        if (b[3 + k] - b[k] < tolC) {
            b[k] -= 10;
            b[3 + k] += 10;
        }
    if (b[2] > infiniC / 10)
        b[2] = b[5] = 0;
    if (b[5] - b[2] < tolC) {
        b[2] -= 10;
        b[5] += 10;
    }
    return 1;
}

int cadrage_automatique(double* xmin, double* ymin, double* xmax, double* ymax, int fen, int inddep)
{
    if (fen < 0 || fen >= NB_FENETRES_STATE)
        return 0;
    passerelle_bdd(bd[fen]);
    if (indice_passerelle_bdd() != bd[fen])
        return 0;
    double* b = &rstate[RS_BOITE_ENGLOBANTE];
    if (!cadrage_complet_3d(b, fen, inddep))
        return 0;
    const double W = b[3] - b[0], H = b[4] - b[1];
    *xmin = b[0] - W * 10 / 100;
    *ymin = b[1] - H * 10 / 100;
    *xmax = b[3] + W * 10 / 100;
    *ymax = b[4] + H * 10 / 100;
    return 1;
}

int cadrage_c(double* xmin, double* ymin, double* xmax, double* ymax, int fen)
{
    if (fen < 0 || fen >= NB_FENETRES_STATE || bf[fen] == 0)
        return 0;
    dispm(444, 0);
    return cadrage_automatique(xmin, ymin, xmax, ymax, fen, 0);
}

int cadrage1usi_c(double* xmin, double* ymin, double* xmax, double* ymax, int fen, int inddep)
{
    dispm(444, 0);
    return cadrage_automatique(xmin, ymin, xmax, ymax, fen, inddep);
}

// The drawing limits rstate[RS_ZONE_XMIN] to [8] are x min, x max, y min, y max, as the state keeps them.
int boite_englobante_globale(void)
{
    double* b = &rstate[RS_BOITE_ENGLOBANTE];
    if (!cadrage_complet_3d(b, 0, 0)) {
        b[0] = rstate[RS_ZONE_XMIN];
        b[3] = rstate[RS_ZONE_XMAX];
        b[1] = rstate[RS_ZONE_YMIN];
        b[4] = rstate[RS_ZONE_YMAX];
    }
    return 1;
}

int boite_englobante_extrema(int fen, double* xmini, double* ymini, double* xmaxi, double* ymaxi)
{
    double c[24];
    determine_boite_8points_englobante(&rstate[RS_BOITE_ENGLOBANTE], c);
    if (fen >= 0 && fen < NB_FENETRES_STATE)
        calcule_repere_fen_forcee_3d(ma[fen], np[fen], 1);
    proj_3d(8, c);
    *xmini = *ymini = infiniC;
    *xmaxi = *ymaxi = -infiniC;
    for (int k = 0; k < 8; k++) {
        *xmini = std::fmin(*xmini, c[3 * k]);
        *ymini = std::fmin(*ymini, c[3 * k + 1]);
        *xmaxi = std::fmax(*xmaxi, c[3 * k]);
        *ymaxi = std::fmax(*ymaxi, c[3 * k + 1]);
    }
    return 1;
}

int traite_fen(void)
{
    if (istate[IS_NB_FENETRES] <= 0)
        return 0;
    for (int k = 1; k < istate[IS_NB_FENETRES]; k++) {
        const int a = ordfen[k], b = ordfen[k + 1];
        if (nc[a] != nc[b] || np[a] != np[b])
            return 0;
    }
    return ordfen[1];
}
