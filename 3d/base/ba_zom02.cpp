// Zoom, pan, framing, default extent, steps through the zoom memory, named frames and the scale
// factor of the graphic windows.
#include "ba_zom.h"

#include "ba_cal.h"
#include "ba_feni.h"
#include "ba_mem.h"
#include "ba_svc.h"
#include "ba_trc.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "zvgda.h"

#include <cmath>
#include <utility>

namespace {

// An extent held as its four limits, in the argument order of setscale. The centre (cx, cy) and
// half sizes (hx, hy) let the commands below move or scale it as centre plus or minus half size,
// which keeps the result symmetric about the centre.
struct Etendue {
    double xmin, xmax, ymin, ymax;
    double cx() const { return (xmin + xmax) / 2; }
    double cy() const { return (ymin + ymax) / 2; }
    double hx() const { return (xmax - xmin) / 2; }
    double hy() const { return (ymax - ymin) / 2; }
};

// Reads the limits the window has now, so a caller that derives a new extent from them must call
// this before it sets the scale.
Etendue etendue(int w) { return {get_xut_min(w), get_xut_max(w), get_yut_min(w), get_yut_max(w)}; }

void pose(int w, double xmin, double xmax, double ymin, double ymax)
{
    // setscale takes no window number, so the window has to be selected first for the limits to go
    // to the right one.
    select_fenetre(w);
    setscale(xmin, xmax, ymin, ymax);
}

// The window that acts without a question: the current one, or the only open one when no
// window is current.
int fenetre_sans_question()
{
    // The shortcut needs exactly one open window. With several open and none current the result is
    // 0, which callers must be ready for.
    if (istate[IS_FENETRE_ACTIVE] == 0 && istate[IS_NB_FENETRES] == 1)
        return ordfen[1];
    return istate[IS_FENETRE_ACTIVE];
}

// Turns a typed value into a frame number from 1 to 6. The bounds allow tolC on either side, and
// adding 0.1 before truncation absorbs rounding: 2.9999 gives 3. On refusal a message is shown and
// *k is left untouched, so the caller can ask again.
bool numero_cadre(double v, int* k)
{
    if (v + tolC < 1 || v - tolC > 6) {
        dispe(ERR_CADRE_NOMME, 0, 0);
        return false;
    }
    *k = int(v + 0.1);
    return true;
}

// The window of zoomm, zoomp and zoompetit: *w the window, 0 for every open window.
int choix_fenetre_pas(int* w)
{
    // No question is needed when one window is open or one is current, so *w is then set without a
    // prompt and nothing is brought to the front.
    if (istate[IS_NB_FENETRES] == 1 || istate[IS_FENETRE_ACTIVE] != 0) {
        *w = fenetre_sans_question();
        return 0;
    }
    for (;;) {
        PARAM_MIRE_REDUIT m{0, 0, 0, 0};
        int f = 0, nb = 0;
        double x = 0, y = 0, v = 0;
        const int r = entidvn(223, 0, &m, &f, &x, &y, &v, &nb);
        // This is the first question of the command, so there is no earlier step to return to and
        // RETOUR just asks again. Other non-zero codes end the command.
        if (r == RETOUR)
            continue;
        if (r != 0)
            return r;
        // A typed number instead of a pick means every open window. Single-window mode does not
        // accept that answer and asks again.
        if (nb >= 1) {
            if (istate[IS_MODE_FENETRE_UNIQUE] == 1)
                continue;
            *w = 0;
            return 0;
        }
        if (!fenetre_ouverte_ordfen(f))
            continue;
        *w = f;
        // In single-window mode window 1 keeps its place in the order; any other picked window
        // comes to the front.
        if (istate[IS_MODE_FENETRE_UNIQUE] != 1 || f != 1)
            devant_ordfen(f);
        return 0;
    }
}

// One step on window w, or on every open window from the back one for w = 0; then the redraw
// outside single-window mode.
template <class Pas> int pas_fenetres(int nofo, int* fge, Pas pas)
{
    *fge = istate[IS_NB_FENETRES];
    // *fge starts as the number of open windows and keeps that value if the choice below ends
    // early. After a completed step it holds the window treated, or 0 for all of them.
    return commande_gardee(nofo, [&] {
        int w = 0;
        const int r = choix_fenetre_pas(&w);
        if (r != 0)
            return r;
        if (w != 0)
            pas(w);
        else
            for (int p = istate[IS_NB_FENETRES]; p >= 1; p--)
                pas(ordfen[p]);
        *fge = w;
        if (istate[IS_MODE_FENETRE_UNIQUE] != 1)
            trace_fenetre_commune(0, 0, 1, w);
        return 0;
    });
}

// A new extent for the picked window w of pan and zoom in, with the single-window rules.
void applique_pick(int w, const Etendue& e)
{
    // The order matters in both branches: memozoom records the limits the window has at that
    // moment, so it must follow pose. In single-window mode with only one window open, the extent
    // and the memory are left as they are.
    if (istate[IS_MODE_FENETRE_UNIQUE] == 0) {
        pose(w, e.xmin, e.xmax, e.ymin, e.ymax);
        memozoom(w);
        devant_ordfen(w);
    } else if (istate[IS_NB_FENETRES] != 1) {
        pose(w, e.xmin, e.xmax, e.ymin, e.ymax);
        memozoom(w);
        if (w != 1)
            devant_ordfen(w);
    }
}

// The pick of pan and zoom in: prompt 10 until a point in an open window.
int pick_fenetre(PARAM_MIRE_REDUIT* m, int* w, double* x, double* y)
{
    for (;;) {
        const int r = entid(10, 0, m, w, x, y);
        if (r == RETOUR)
            continue;
        if (r != 0)
            return r;
        // A pick outside the open windows is dropped without a message and the prompt comes back,
        // so on a return of 0 the caller can use *w as an open window.
        if (fenetre_ouverte_ordfen(*w))
            return 0;
    }
}

}  // namespace

// Puts back the extent at the window's current index in its zoom memory. It only reads the memory:
// the callers move the index first, and nothing new is recorded.
void etendue_memorisee(int w)
{
    select_fenetre(w);
    if (w < 0 || w >= NB_FENETRES_STATE || !memozi || !memozr)
        return;
    // An index outside 0 to 5 falls back to entry 0. With index 2 the limits come from m[2], m[8],
    // m[14] and m[20], one from each group of six.
    int c = memozi[w][1];
    if (c < 0 || c > 5)
        c = 0;
    const double* m = memozr[w];
    setscale(m[c], m[6 + c], m[12 + c], m[18 + c]);
}

// Sets the extent from two opposite corners given in any order: corners (10, 8) and (2, 3) give x
// from 2 to 10 and y from 3 to 8. When both sides are within tolC, as with two picks on the same
// spot, the extent stays as it was.
int fenetre(int fen, double xfg, double xfd, double yfb, double yfh)
{
    select_fenetre(fen);
    if (std::fabs(xfd - xfg) > tolC || std::fabs(yfh - yfb) > tolC) {
        if (xfd < xfg)
            std::swap(xfg, xfd);
        if (yfh < yfb)
            std::swap(yfb, yfh);
        setscale(xfg, xfd, yfb, yfh);
    }
    return 0;
}

// Centres the window on (xc, yc) and divides its half sizes by the absolute value of fzoom. With x
// from 0 to 100, xc = 30 and a factor of 2, the half width goes from 50 to 25 and x runs from 5 to
// 55; a factor of 0.5 widens it instead.
int stretching(int fen, double xc, double yc, double fzoom)
{
    select_fenetre(fen);
    const Etendue e = etendue(fen);
    // This test keeps a zero factor out of the division, and the one on hx and hy refuses an
    // extent shrunk to nothing. In both cases the window keeps its limits.
    if (std::fabs(fzoom) > tolmC) {
        const double hx = (e.cx() - e.xmin) / std::fabs(fzoom), hy = (e.cy() - e.ymin) / std::fabs(fzoom);
        if (hx > tolC && hy > tolC)
            setscale(xc - hx, xc + hx, yc - hy, yc + hy);
    }
    return 0;
}

// Returns 1 when a new extent was set and recorded, 0 when no automatic framing was obtained, with
// the scale and zoom memory then untouched. The pointers go xmin, ymin, xmax, ymax, whereas
// setscale wants both x limits first.
int cadrage_fenetre(int f, double* xmin, double* ymin, double* xmax, double* ymax)
{
    select_fenetre(f);
    if (!cadrage_automatique(xmin, ymin, xmax, ymax, f, 0))
        return 0;
    setscale(*xmin, *xmax, *ymin, *ymax);
    memozoom(f);
    return 1;
}

// Works in steps: 1 takes the first corner or a named frame, 2 the opposite corner or a factor, 3
// finds the target and applies the result. Nothing changes on a window before step 3, so going
// back or leaving earlier has no extent to undo.
int zoom_general(int nofo, int, int* fge)
{
    *fge = istate[IS_NB_FENETRES];
    return commande_gardee(nofo, [&] {
        EtapesFen s;
        int w = 0, plan = 0, cible = 0;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, f = 1;
        bool facteur = false;
        // The answers are kept as a factor or a rectangle and applied here, so the same zoom can
        // go to one window or be repeated on each open one.
        auto applique = [&](int c) {
            if (facteur)
                stretching(c, x1, y1, f);
            else
                fenetre(c, x1, x2, y1, y2);
        };
        for (bool fini = false; !fini;) {
            PARAM_MIRE_REDUIT m{0, 0, 0, 0};
            int pf = 0, nb = 0;
            double x = 0, y = 0, v = 0;
            if (s.etape == 1) {
                m.t = 3;
                const int r = entidvn(4, 0, &m, &pf, &x, &y, &v, &nb);
                if (r == RETOUR) {
                    s.recule();
                    continue;
                }
                if (r != 0)
                    return r;
                int k = 0;
                if (nb == 1) {
                    if (istate[IS_MODE_FENETRE_UNIQUE] == 1 || !numero_cadre(v, &k))
                        continue;
                    // Each named frame takes four consecutive values, x min, x max, y min, y max,
                    // so frame 3 starts at zstate + 8. zoommemo writes them in this same order.
                    const double* z = zstate + 4 * (k - 1);
                    x1 = z[0], x2 = z[1], y1 = z[2], y2 = z[3];
                    // Must be reset, because a factor typed before stepping back would otherwise
                    // still be in force.
                    facteur = false;
                    cible = fenetre_sans_question();
                    s.avance(3);
                } else if (nb == 0 && fenetre_ouverte_ordfen(pf)) {
                    w = pf;
                    plan = np[w];
                    x1 = x, y1 = y;
                    s.avance(2);
                }
            } else if (s.etape == 2) {
                // The first corner and its window go along with the second prompt.
                m = {4, w, x1, y1};
                const int r = entidvn(5, 0, &m, &pf, &x, &y, &v, &nb);
                if (r == RETOUR) {
                    s.recule();
                    continue;
                }
                if (r != 0)
                    return r;
                if (nb == 1) {
                    // With a typed factor, the point picked in step 1 becomes the new centre
                    // rather than a corner.
                    facteur = true;
                    f = v;
                    cible = w;
                    s.avance(3);
                } else if (nb == 0 && pf >= 1 && pf < NB_FENETRES_STATE) {
                    // A corner in an auxiliary window (no per-window entry) is asked again.
                    if (np[pf] != plan) {
                        // The second corner may be in another window, but its np value must equal
                        // that of the first corner's window. The step does not change, so only
                        // this corner is asked for again.
                        dispe(ERR_PLAN_ZOOM, 0, 0);
                        continue;
                    }
                    x2 = x, y2 = y;
                    facteur = false;
                    cible = w;
                    s.avance(3);
                }
            } else if (istate[IS_NB_FENETRES] == 1 || nofo != 30027) {
                // The extent is applied before it is recorded, since memozoom reads it back from
                // the window.
                applique(cible);
                memozoom(cible);
                fini = true;
            } else if (istate[IS_MODE_FENETRE_UNIQUE] == 1) {
                applique(cible);
                if (cible != 1)
                    devant_ordfen(cible);
                fini = true;
            } else {
                const int r = entidvn(223, 0, &m, &pf, &x, &y, &v, &nb);
                if (r == RETOUR) {
                    s.recule();
                    continue;
                }
                if (r != 0)
                    return r;
                if (nb >= 1) {
                    for (int p = istate[IS_NB_FENETRES]; p >= 1; p--) {
                        applique(ordfen[p]);
                        memozoom(ordfen[p]);
                    }
                    // 0 reports that all the open windows were treated, and is also what the
                    // redraw below receives.
                    cible = 0;
                    fini = true;
                } else if (fenetre_ouverte_ordfen(pf)) {
                    cible = pf;
                    applique(cible);
                    devant_ordfen(cible);
                    memozoom(cible);
                    fini = true;
                }
            }
        }
        *fge = cible;
        if (istate[IS_MODE_FENETRE_UNIQUE] != 1) {
            fenetre_courante(cible, false);
            trace_fenetre_commune(0, 0, 1, cible);
        }
        return 0;
    });
}

int zoomm_general(int nofo, int, int* fge)
{
    return pas_fenetres(nofo, fge, [](int w) {
        // The index stops at 0, the oldest entry, whose extent is then simply set again. Stepping
        // leaves the entries in place; the next memozoom reorders them. With four entries and the
        // index at 1, it reverses entries 1 to 3, so the extent on view sits just before the new
        // one, stored at 4.
        if (memozi && w >= 0 && w < NB_FENETRES_STATE && memozi[w][1] > 0)
            memozi[w][1]--;
        etendue_memorisee(w);
    });
}

int zoomp_general(int nofo, int, int* fge)
{
    return pas_fenetres(nofo, fge, [](int w) {
        // The last valid index is the count minus one: with four entries the index stops at 3.
        if (memozi && w >= 0 && w < NB_FENETRES_STATE && memozi[w][1] < memozi[w][0] - 1)
            memozi[w][1]++;
        etendue_memorisee(w);
    });
}

int zoompetit_general(int nofo, int, int* fge)
{
    return pas_fenetres(nofo, fge, [](int w) {
        const Etendue e = etendue(w);
        // Dividing by 0.5 doubles the half sizes about an unchanged centre: x from 0 to 100
        // becomes -50 to 150.
        const double hx = e.hx() / 0.5, hy = e.hy() / 0.5;
        pose(w, e.cx() - hx, e.cx() + hx, e.cy() - hy, e.cy() + hy);
    });
}

int panoramique_general(int nofo, int, int* fge)
{
    *fge = istate[IS_NB_FENETRES];
    return commande_gardee(nofo, [&] {
        PARAM_MIRE_REDUIT m{5, 0, 0, 0};
        int w = 0;
        double x = 0, y = 0;
        if (const int r = pick_fenetre(&m, &w, &x, &y))
            return r;
        const Etendue e = etendue(w);
        // The centre moves by twice its distance to the pick, the size staying the same. With x
        // from 0 to 100 and a pick at 70, the centre goes from 50 to 90 and x runs from 40 to 140,
        // so the picked point passes from 70% to 30% of the width.
        const double cx = 2 * x - e.cx(), cy = 2 * y - e.cy();
        applique_pick(w, {cx - e.hx(), cx + e.hx(), cy - e.hy(), cy + e.hy()});
        *fge = w;
        if (istate[IS_MODE_FENETRE_UNIQUE] == 0) {
            fenetre_courante(w, false);
            trace_fenetre_commune(0, 0, 1, w);
        }
        return 0;
    });
}

int zoomgrand_general(int nofo, int, int* fge)
{
    *fge = istate[IS_NB_FENETRES];
    return commande_gardee(nofo, [&] {
        PARAM_MIRE_REDUIT m{45, 0, 2.0, 0};
        int w = 0;
        double x = 0, y = 0;
        if (const int r = pick_fenetre(&m, &w, &x, &y))
            return r;
        const Etendue e = etendue(w);
        // Half the size, centred on the pick: x from 0 to 100 picked at 30 gives 5 to 55.
        const double hx = e.hx() / 2.0, hy = e.hy() / 2.0;
        applique_pick(w, {x - hx, x + hx, y - hy, y + hy});
        *fge = w;
        if (istate[IS_MODE_FENETRE_UNIQUE] == 0)
            trace_fenetre_commune(0, 0, 1, w);
        return 0;
    });
}

int cadrage_general(int nofo, int, int* fge)
{
    *fge = istate[IS_NB_FENETRES];
    return commande_gardee(nofo, [&] {
        // Command 30029 treats all the open windows even when one is current. Other numbers take
        // the current window, and also fall through to all of them when there is none.
        const int w = nofo == 30029 ? 0 : istate[IS_FENETRE_ACTIVE];
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        *fge = w;
        if (w != 0) {
            cadrage_fenetre(w, &x0, &y0, &x1, &y1);
            if (istate[IS_MODE_FENETRE_UNIQUE] != 1)
                trace_fenetre_commune(0, 0, 1, w);
            return 0;
        }
        for (int p = istate[IS_NB_FENETRES]; p >= 1; p--) {
            const int v = ordfen[p];
            // The sheet window is not reframed while gd_is_fiche_remplie() holds, but it is still
            // redrawn with the others.
            if (!(v == istate[IS_FENETRE_FEUILLE] && gd_is_fiche_remplie()))
                cadrage_fenetre(v, &x0, &y0, &x1, &y1);
            if (istate[IS_MODE_FENETRE_UNIQUE] != 1)
                trace_fenetre_commune(0, 0, 1, v);
        }
        return 0;
    });
}

int original_general(int nofo, int, int* fge)
{
    *fge = istate[IS_NB_FENETRES];
    return commande_gardee(nofo, [&] {
        const int w = fenetre_sans_question();
        // With several windows open and none current there is no window to reset, so no extent or
        // memory changes.
        if (w != 0) {
            pose(w, rstate[RS_ZONE_XMIN], rstate[RS_ZONE_XMAX], rstate[RS_ZONE_YMIN], rstate[RS_ZONE_YMAX]);
            memozoom(w);
        }
        *fge = w;
        if (istate[IS_MODE_FENETRE_UNIQUE] != 1)
            trace_fenetre_commune(0, 0, 1, w);
        return 0;
    });
}

// Stores a window's present extent as one of the six named frames that zoom can recall. Step 1
// asks for the frame number and step 2 for the window, so RETOUR in step 2 allows another number
// to be given.
int zoommemo(int nofo, int)
{
    return commande_gardee(nofo, [] {
        EtapesFen s;
        int k = 0, w = 0;
        for (;;) {
            PARAM_MIRE_REDUIT m{0, 0, 0, 0};
            int f = 0;
            if (s.etape == 1) {
                double v = 0;
                const int r = entivn(637, 0, &m, &f, &v);
                if (r == RETOUR)
                    continue;
                if (r != 0)
                    return r;
                if (numero_cadre(v, &k))
                    s.avance(2);
                continue;
            }
            // With one window open the second question is skipped.
            if (istate[IS_NB_FENETRES] == 1) {
                w = ordfen[1];
                break;
            }
            double x = 0, y = 0;
            const int r = entid(223, 0, &m, &f, &x, &y);
            if (r == RETOUR) {
                s.recule();
                continue;
            }
            if (r != 0)
                return r;
            if (fenetre_ouverte_ordfen(f)) {
                w = f;
                break;
            }
        }
        select_fenetre(w);
        double* z = zstate + 4 * (k - 1);
        z[0] = get_xut_min(w), z[1] = get_xut_max(w), z[2] = get_yut_min(w), z[3] = get_yut_max(w);
        return 0;
    });
}

int echellefen(int nofo, int)
{
    return commande_gardee(nofo, [] {
        for (;;) {
            PARAM_MIRE_REDUIT m{0, 0, 0, 0};
            int f = 0;
            double v = 0;
            const int r = entivn(169, 0, &m, &f, &v);
            if (r == RETOUR)
                continue;
            if (r != 0)
                return r;
            // Zero is accepted; only negative values bring the message and the question again.
            if (v < 0) {
                dispe(ERR_ECHELLE_NEGATIVE, 0, 0);
                continue;
            }
            const int w = istate[IS_FENETRE_ACTIVE];
            // The bounds test protects the write to ec. Window 0, meaning no current window, still
            // has its entry set, but only a real window is redrawn.
            if (w >= 0 && w < NB_FENETRES_STATE)
                ec[w] = v;
            if (w > 0)
                redessine_c(w, 0);
            return 0;
        }
    });
}

// This and the wrappers after it serve callers that do not need the treated window: the value left
// in fge is dropped. fen is passed on, but the general functions leave that parameter unnamed and
// choose the window themselves.
int zoom(int nofo, int fen)
{
    int fge = 0;
    return zoom_general(nofo, fen, &fge);
}
int zoomm(int nofo, int fen)
{
    int fge = 0;
    return zoomm_general(nofo, fen, &fge);
}
int zoomp(int nofo, int fen)
{
    int fge = 0;
    return zoomp_general(nofo, fen, &fge);
}
int cadrage(int nofo, int fen)
{
    int fge = 0;
    return cadrage_general(nofo, fen, &fge);
}
int panoramique(int nofo, int fen)
{
    int fge = 0;
    return panoramique_general(nofo, fen, &fge);
}
int original(int nofo, int fen)
{
    int fge = 0;
    return original_general(nofo, fen, &fge);
}
int zoompetit(int nofo, int fen)
{
    int fge = 0;
    return zoompetit_general(nofo, fen, &fge);
}
int zoomgrand(int nofo, int fen)
{
    int fge = 0;
    return zoomgrand_general(nofo, fen, &fge);
}
