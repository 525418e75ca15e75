// Window definition (two corners, one full window, a layout of windows, or a given rectangle),
// and the move and resize of a window by its edges and corners.
#include "ba_feni.h"

#include "ba_mem.h"
#include "ba_svc.h"
#include "bd_pla.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"
#include "io_dev.h"
#include "x11_ini.h"
#include "x11_ope.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

const int MAX_FENETRES = 16;

// The pick (x, y) in user units of window w, in absolute screen pixels (y up).
void absolu(int w, double x, double y, int* ax, int* ay)
{
    select_fenetre(w);
    double px = 0, py = 0;
    usertosys(x, y, &px, &py);
    grx_coord_relative_to_absolues(get_nofen_systeme(w), int(px), int(py), ax, ay);
}

void ferme_toutes()
{
    const int n = std::clamp(istate[IS_NB_FENETRES], 0, NB_FENETRES_STATE - 1);
    for (int p = 1; p <= n; p++) {
        select_fenetre(ordfen[p]);
        sysclearall();
        close_fenetre_graphique(ordfen[p]);
    }
    istate[IS_NB_FENETRES] = 0;
}

// A window just opened: at the front, its own plane when its plane is past the piece's, the
// layer, the current memorised zoom.
void prepare_nouvelle(int w, bool avec_couche, int couche)
{
    ajoute_ordfen(w);
    select_fenetre(w);
    if (np[w] > lit_max_pla())
        gere_plan_fen(w);
    if (avec_couche)
        nc[w] = couche;
    etendue_memorisee(w);
}

// The window number of an opening, or 0 after error 95 (nothing is left open).
int ouvre(int xg, int xd, int yb, int yh)
{
    const int w = open_fenetre_graphique(xg, xd, yb, yh);
    if (w >= 1 && w <= MAX_FENETRES)
        return w;
    if (w > MAX_FENETRES && w < NB_FENETRES_STATE)
        close_fenetre_graphique(w);
    dispe(ERR_OUVERTURE_FENETRE, 0, 0);
    return 0;
}

// A typed count at the first prompt: that many full windows replace all windows.
void disposition(double v)
{
    ferme_toutes();
    const double a = std::fabs(v);
    int nombre = a < 17 ? int(a) : 1;
    int numeros[NB_FENETRES_STATE + 1] = {};
    cree_desfenetres_pleines(&nombre, numeros);
    nombre = std::clamp(nombre, 0, MAX_FENETRES);
    istate[IS_NB_FENETRES] = nombre;
    for (int k = 0; k < nombre; k++)
        ordfen[k + 1] = numeros[k];
    for (int k = 0; k < nombre; k++) {
        gere_plan_fen(numeros[k]);
        etendue_memorisee(numeros[k]);
    }
    trace_fenetre_commune(0, 0, 1, 0);
}

// A typed value at the second prompt: one full window with the settings of window w1.
void pleine_comme(int w1)
{
    const int np1 = np[w1], tp1 = tp[w1], gl1 = gl[w1], gi1 = gi[w1], di1 = di[w1], cl1 = cl[w1], bc1 = bc[w1],
              nc1 = nc[w1];
    const double cf01 = cf0[w1], cf11 = cf1[w1];
    const double x0 = get_xut_min(w1), x1 = get_xut_max(w1), y0 = get_yut_min(w1), y1 = get_yut_max(w1);
    ferme_toutes();
    const int w = fenetrepleine();
    if (w < 1 || w > MAX_FENETRES) {
        if (w > MAX_FENETRES && w < NB_FENETRES_STATE)
            close_fenetre_graphique(w);
        dispe(ERR_OUVERTURE_FENETRE, 0, 0);
        return;
    }
    ordfen[1] = w;
    np[w] = np1, tp[w] = tp1, gl[w] = gl1, gi[w] = gi1, di[w] = di1, cl[w] = cl1, bc[w] = bc1, nc[w] = nc1;
    cf0[w] = cf01, cf1[w] = cf11;
    istate[IS_NB_FENETRES] = 1;
    select_fenetre(w);
    setscale(x0, x1, y0, y1);
    trace_fenetre_commune(0, 0, 1, 0);
}

int definition_interactive(int cas, int couche)
{
    EtapesFen s;
    int w1 = 0, ax1 = 0, ay1 = 0;
    double xu1 = 0, yu1 = 0;
    for (;;) {
        int f = 0, nb = 0;
        double x = 0, y = 0, v = 0;
        if (s.etape == 1) {
            PARAM_MIRE_REDUIT m{0, 0, 0, 0};
            const int r = entidvn(266, 0, &m, &f, &x, &y, &v, &nb);
            if (r == RETOUR) {
                s.recule();
                continue;
            }
            if (r != 0)
                return r;
            if (nb == 1) {
                if (istate[IS_MODE_FENETRE_UNIQUE] == 1)
                    continue;
                disposition(v);
                return 0;
            }
            if (nb == 0 && f >= 0 && f < NB_FENETRES_STATE) {
                w1 = f, xu1 = x, yu1 = y;
                absolu(w1, x, y, &ax1, &ay1);
                s.avance(2);
            }
            continue;
        }
        PARAM_MIRE_REDUIT m{2, w1, xu1, yu1};
        const int r = entidvn(13, 0, &m, &f, &x, &y, &v, &nb);
        if (r == RETOUR) {
            s.recule();
            continue;
        }
        if (r != 0)
            return r;
        if (istate[IS_NB_FENETRES] >= MAX_FENETRES) {
            dispe(ERR_SEIZE_FENETRES, 0, 0);
            return 0;
        }
        if (nb == 1) {
            pleine_comme(w1);
            return 0;
        }
        if (nb != 0 || f < 0 || f >= NB_FENETRES_STATE)
            continue;
        int ax2 = 0, ay2 = 0;
        absolu(f, x, y, &ax2, &ay2);
        const int w = ouvre(std::min(ax1, ax2), std::max(ax1, ax2), std::min(ay1, ay2), std::max(ay1, ay2));
        if (w == 0)
            return 0;
        prepare_nouvelle(w, cas != 0, couche);
        trace_fenetre_commune(0, 0, 1, 0);
        return 0;
    }
}

// The screen rectangle of a window, absolute pixels with y up.
struct Rect {
    int xg, xd, yb, yh;
};

Rect rect_fenetre(int w)
{
    int x = 0, y = 0, l = 0, h = 0;
    recup_position_fenetre_graphique(w, &x, &y);
    recup_taille_fenetre_graphique(w, &l, &h);
    return {x, x + l, y, y + h};
}

void pose_rect(int w, const Rect& r)
{
    // The window layer places a window by the top left corner of its frame, as it opens it.
    const int b = grx_get_tabord(), t = grx_get_tatitre();
    deplace_fenetre_graphique(w, r.xg - b, r.yh + t + b);
    change_taille_fenetre_graphique(w, r.xd - r.xg, r.yh - r.yb);
    remet_a_jour_taille_fenetre(w);
}

// The picker of a handle: kind and the fixed side or corner in e1.
void mire_poignee(int nofo, const Rect& r, PARAM_MIRE* m)
{
    init_param_mire(m);
    m->fen = 0;
    struct Ligne {
        int t, e0, e1, e3, e4;
    };
    Ligne l;
    switch (nofo) {
    case 111: l = {74, r.xg, r.yh, r.xd, 0}; break;
    case 112: l = {75, r.xd, r.yh, 0, 0}; break;
    case 113: l = {76, r.xd, r.yb, 0, r.yh}; break;
    case 114: l = {75, r.xd, r.yb, 0, 0}; break;
    case 115: l = {74, r.xg, r.yb, r.xd, 0}; break;
    case 116: l = {75, r.xg, r.yb, 0, 0}; break;
    case 117: l = {76, r.xg, r.yb, 0, r.yh}; break;
    case 118: l = {75, r.xg, r.yh, 0, 0}; break;
    default: l = {77, r.xg, r.yb, r.xd, r.yh}; break;
    }
    m->t = l.t;
    m->e1[0] = l.e0, m->e1[1] = l.e1, m->e1[3] = l.e3, m->e1[4] = l.e4;
}

// The new bounds of handle nofo picked at (px, py): the picked side takes the pick.
Rect poignee(int nofo, Rect r, int px, int py)
{
    switch (nofo) {
    case 111: r.yb = py; break;
    case 112: r.xg = px, r.yb = py; break;
    case 113: r.xg = px; break;
    case 114: r.xg = px, r.yh = py; break;
    case 115: r.yh = py; break;
    case 116: r.xd = px, r.yh = py; break;
    case 117: r.xd = px; break;
    case 118: r.xd = px, r.yb = py; break;
    }
    if (int(r.xd + 0.1) < int(r.xg + 0.1))
        std::swap(r.xg, r.xd);
    if (int(r.yh + 0.1) < int(r.yb + 0.1))
        std::swap(r.yb, r.yh);
    return r;
}

// A shift cut so that the window stays between the limits.
int borne_decalage(double d, int bas, int haut, int lim_bas, int lim_haut)
{
    if (d > 0)
        d = std::min(d, double(lim_haut - haut));
    else if (d < 0)
        d = std::max(d, double(lim_bas - bas));
    return int(d);
}

}  // namespace

int def_fenetre(int nofo, int fen)
{
    if (bstate[BS_MODE_FEUILLE] == 1)
        return 0;
    return def_fenetre_general(nofo, fen, 0, 0, 0, 0, 0, 0);
}

int def_fenetre_general(int nofo, int, int cas, int couche, int xgauche, int xdroite, int ybas, int yhaut)
{
    if (cas == 2) {
        select_fenetre(0);
        const int w = ouvre(xgauche, xdroite, ybas, yhaut);
        if (w != 0)
            prepare_nouvelle(w, true, couche);
        return 0;
    }
    return commande_gardee(nofo, [&] {
        // A definition cancelled with Escape leaves the current window alone.
        const int r = definition_interactive(cas, couche);
        if (r == 0) {
            istate[IS_FENETRE_ACTIVE] = istate[IS_NB_FENETRES] > 0 ? ordfen[1] : 0;
            reaffiche_panels_complets_occupations();
        }
        return r;
    });
}

int dep_fenetre(int nofo, int fen)
{
    if (istate[IS_MODE_FENETRE_UNIQUE] == 1)
        return 0;
    return commande_gardee(
        nofo,
        [&] {
            const bool ouverte = fenetre_ouverte_ordfen(fen);
            const Rect r0 = ouverte ? rect_fenetre(fen) : Rect{0, 0, 0, 0};
            const bool deplace = nofo < 111 || nofo > 118;
            int g = 0, d = 0, b = 0, h = 0;
            caracs_fenetrepleine(&g, &d, &b, &h);
            Rect r1 = r0;
            for (;;) {
                PARAM_MIRE m;
                mire_poignee(nofo, r0, &m);
                int f = 0;
                double x = 0, y = 0;
                const int rep = entfend(13, 0, &m, &f, &x, &y);
                if (rep == RETOUR)
                    continue;
                if (!ouverte)
                    return ANNULE;
                if (rep != 0)
                    return rep;
                if (f < 0 || f >= NB_FENETRES_STATE)
                    continue;
                int px = 0, py = 0;
                absolu(f, x, y, &px, &py);
                if (px == g || px == d || py == b || py == h)
                    continue;
                if (deplace) {
                    const int gx = (r0.xg + r0.xd) / 2;
                    const int gy = r0.yb + int((get_hauteurcar() * get_interlig() + 4) / 2);
                    const int dx = borne_decalage(px - gx, r0.xg, r0.xd, g + 1, d - 1);
                    const int dy = borne_decalage(py - gy, r0.yb, r0.yh, b + 1, h - 1);
                    r1 = {r0.xg + dx, r0.xd + dx, r0.yb + dy, r0.yh + dy};
                } else {
                    r1 = poignee(nofo, r0, px, py);
                }
                // A window of no width or height is not made: the position is asked again.
                if (r1.xd - r1.xg < 1 || r1.yh - r1.yb < 1)
                    continue;
                break;
            }
            select_fenetre(fen);
            sysclearall();
            int couvertes[NB_FENETRES_STATE];
            superposition_fenetre(fen, couvertes);
            pose_rect(fen, r1);
            if (r1.xg > r0.xg || r1.yb > r0.yb || r1.xd < r0.xd || r1.yh < r0.yh)
                for (int p = istate[IS_NB_FENETRES]; p >= 1; p--) {
                    const int w = ordfen[p];
                    if (w != fen && w >= 0 && w < NB_FENETRES_STATE && couvertes[w])
                        redessine_c(w, 0);
                }
            devant_ordfen(fen);
            etendue_memorisee(fen);
            trace_fenetre_commune(0, 0, 1, fen);
            return 0;
        },
        false);
}
