// Construction aids of the graphic windows: the corner trihedron and house, the axes of the other
// planes, the grid of the working plane, and the transient marks in every window that shows them.
#include "ba_trc.h"

#include "ba_cal.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "ge_blo.h"
#include "ba_mon.h"
#include "zvsu.h"
#include "zvacis.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bdd.h"
#include "ge_boi.h"
#include "ge_rbc.h"
#include "ge_tex.h"
#include "x11_ini.h"
#include "zvgfx.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

// Offset added to the axis colours of trace_axe_uni_c and trace_oriaxe_c, so index 2 there becomes
// 18. trace_triedre_3d passes its indices 2, 4 and 6 without it.
const int base_couleur_dra = 16;

namespace {

// Points and directions of a projection code: 20 developed, other non-zero through the view.
void projette(int proj, int n, double* p)
{
    // Works in place on n triples. Code 0 leaves them as they are, so callers need no separate
    // case for a window without projection.
    if (proj == 20)
        devproj_3d(n, p);
    else if (proj)
        proj_3d(n, p);
}
// Counterpart of projette for directions, also in place. A direction can come out shorter in the
// drawing plane, so callers divide by its plane length before they pass it to xfleche.
void tourne(int proj, int n, double* v)
{
    if (proj == 20)
        rotdevproj_3d(n, v);
    else if (proj)
        rotproj_3d(n, v);
}

// A ratio of zero counts as 1, because callers divide by the result.
double rapport_texte() { return rstate[RS_RAPPORT_ETIQUETTE] != 0 ? rstate[RS_RAPPORT_ETIQUETTE] : 1; }


// The letter of an axis at its end E, off the segment by (d + n) / 5.
void lettre(const double* s, const char* texte, double taille)
{
    // For a segment from (0,0) to (5,0), dx = 5 and dy = 0, which puts the letter at (6,1): one
    // unit past the end and one to its left. The offset grows with the segment's length, not with
    // the text size.
    const double dx = s[3] - s[0], dy = s[4] - s[1];
    char t[4];
    // Room for three characters and the terminator; longer text is cut.
    snprintf(t, sizeof t, "%s", texte);
    plch(s[3] + (dx - dy) / 5, s[4] + (dy + dx) / 5, taille / rapport_texte(), taille, t);
}

void segment(const double* a, const double* b) { xline(a[0], a[1], b[0], b[1]); }

// The shaft uses v as projected, so a tilted axis is drawn shorter: with L = 10 and v = (0.6, 0)
// it ends 6 units away. The head needs a unit direction, hence the division, and is left out when
// v points along the line of sight.
void fleche_vers(const double* o, const double* v, double L, int genre)
{
    const double e[2] = {o[0] + L * v[0], o[1] + L * v[1]};
    xline(o[0], o[1], e[0], e[1]);
    const double l = std::hypot(v[0], v[1]);
    if (l > tolC)
        xfleche(e[0], e[1], v[0] / l, v[1] / l, 1.0, genre, 0);
}

}  // namespace

// Common loop of the transient marks. For each window that passes the tests it selects the window,
// then calls trace with the window number, its projection code and its frame. The result is 0 in
// every case, so it does not tell whether something was drawn.
int parcours_fenetres(int fenetre, int plan, bool developpe, const std::function<void(int, int, double*)>& trace)
{
    if (fenetre < 0)
        return 0;
    for (int p = istate[IS_NB_FENETRES]; p >= 1; p--) {
        const int w = ordfen[p];
        if (w < 0 || w >= NB_FENETRES_STATE)
            continue;
        // The requested window passes without this test. Another one needs indfen at 0 and is
        // dropped altogether in single-window mode.
        if (w != fenetre && (indfen[w] != 0 || istate[IS_MODE_FENETRE_UNIQUE] == 1))
            continue;
        int proj = 0;
        const int ok = developpe ? affecte_proj_plus_dev_valid(fenetre, w, plan, &proj)
                                 : affecte_proj_valid(fenetre, w, plan, &proj);
        if (!ok)
            continue;
        double cadre[4];
        // Must precede trace: drawing calls such as xline take no window argument and depend on
        // the current selection.
        select_fenetre(w);
        cadre_exact_fenetre(w, cadre);
        trace(w, proj, cadre);
    }
    // Leaves the requested window selected, whichever window the loop visited last and even if
    // none was drawn.
    select_fenetre(fenetre);
    return 0;
}

// Draws one axis from s[0..2] to s[3..5]. The units digit of code picks the axis, 1 to 3; the tens
// choose the variant: 11 to 13 add a mark when the axis is seen end-on, and 21 to 23 do the same
// in colour 0. Code 12 gives c = 2; codes such as 9 or 20 leave c out of range and draw nothing.
int trace_axe_uni_c(int window, int code, double* s, double size)
{
    if (window < 0 || window >= NB_FENETRES_STATE || tp[window] == 15)
        return 0;
    const bool t12 = tp[window] == 12;
    const int c = code > 20 ? code - 20 : code > 10 ? code - 10 : code;
    if (c < 1 || c > 3)
        return 0;
    // The row is indexed by t12, the column by c - 1; windows of type 12 take the second row.
    static const char* const lettres[2][3] = {{"X", "Y", "Z"}, {"Z", "C", "Z"}};
    int couleur;
    if (code > 20)
        couleur = 0;
    else if (c == 1)
        couleur = base_couleur_dra + (t12 ? 6 : 2);
    else if (c == 2)
        couleur = base_couleur_dra + (t12 ? 5 : 4);
    else
        couleur = base_couleur_dra + 6;
    sysattribut_tracer(istate[IS_MODE_TRACE] < 0 ? -1 : 0, couleur, 0, 0, 0);
    if (std::hypot(s[3] - s[0], s[4] - s[1]) > tolC) {
        xline(s[0], s[1], s[3], s[4]);
        lettre(s, lettres[t12][c - 1], size);
        return 0;
    }
    // The axis has no visible length from here on. Plain codes stop, so the corner trihedron shows
    // nothing for an end-on axis.
    if (code <= 9)
        return 0;
    xcircle(s[0], s[1], s[0] + size, s[1]);
    // The third coordinate tells which way the axis points. If it rises towards the end, a small
    // square of side 0.2 * size marks the centre; otherwise a cross does.
    if (s[5] - s[2] > tolmC) {
        const double h = 0.1 * size;
        xline(s[0] - h, s[1] - h, s[0] + h, s[1] - h);
        xline(s[0] + h, s[1] - h, s[0] + h, s[1] + h);
        xline(s[0] + h, s[1] + h, s[0] - h, s[1] + h);
        xline(s[0] - h, s[1] + h, s[0] - h, s[1] - h);
    } else {
        // 0.707 is close to the cosine of 45 degrees, so the arms of the cross end about size away
        // from the centre.
        const double k = 0.707 * size;
        xline(s[0] - k, s[1] - k, s[0] + k, s[1] + k);
        xline(s[0] - k, s[1] + k, s[0] + k, s[1] - k);
    }
    return 0;
}

// p holds four points of three coordinates: the origin, then the ends of the three axes. The house
// is built on the differences, so it follows whatever projection the caller applied to those
// points. The first argument is unused.
int trace_maison(int, double* p)
{
    sysattribut_tracer(istate[IS_MODE_TRACE] < 0 ? -1 : 0, recup_couleur_neutre(), 0, 0, 0);
    const double* O = p;
    double X[3], Y[3], Z[3];
    for (int k = 0; k < 3; k++) {
        X[k] = p[3 + k] - O[k];
        Y[k] = p[6 + k] - O[k];
        Z[k] = p[9 + k] - O[k];
    }
    // A point O + a X + b Y + c Z.
    auto pt = [&](double a, double b, double c, double* q) {
        for (int k = 0; k < 3; k++)
            q[k] = O[k] + a * X[k] + b * Y[k] + c * Z[k];
    };
    // Each row holds the (a, b, c) factors of the two ends of a cube edge. The three edges that
    // start at O are left out: trace_axe_c has already drawn them as axes.
    static const double aretes[9][6] = {{1, 0, 0, 1, 0, 1}, {1, 1, 1, 1, 0, 1}, {0, 0, 1, 1, 0, 1},
                                        {0, 0, 1, 0, 1, 1}, {1, 1, 1, 0, 1, 1}, {0, 1, 0, 0, 1, 1},
                                        {0, 1, 0, 1, 1, 0}, {1, 0, 0, 1, 1, 0}, {1, 1, 1, 1, 1, 0}};
    double a[3], b[3];
    for (const auto& e : aretes) {
        pt(e[0], e[1], e[2], a);
        pt(e[3], e[4], e[5], b);
        segment(a, b);
    }
    // The ridge lies at half of Y and 1.5 times Z. H sits a third of the way from A2 to A1, at a =
    // 1/3, so the roof is an upright gable at the X end and slopes back at the origin end.
    double A1[3], A2[3], H[3];
    pt(1, 0.5, 1.5, A1);
    pt(0, 0.5, 1.5, A2);
    for (int k = 0; k < 3; k++)
        H[k] = A2[k] + (A1[k] - A2[k]) / 3;
    pt(1, 0, 1, a);
    segment(a, A1);
    pt(1, 1, 1, a);
    segment(a, A1);
    segment(H, A1);
    pt(0, 0, 1, a);
    segment(H, a);
    pt(0, 1, 1, a);
    segment(H, a);
    return 0;
}

// Draws the trihedron and the house for a plane. It reads only directions from the projection and
// places the result by the frame, so the size on screen follows the window and not the model.
int trace_axe_c(int window, int plane, int, double* frame)
{
    if (window < 0 || window >= NB_FENETRES_STATE)
        return 0;
    const int pos = lire_pos_pla(plane);
    // A plane held by an element of type 11 is replaced by the plane of the element its history
    // refers to, or by plane 1 when that element cannot be read or is not valid.
    if (pos > 0 && l_type(pos) == 11) {
        int e = MAXELT_gen;
        plane = l_pnt_his(0, &e, pos) && valid_elt(e) ? l_plan(e) : 1;
    }
    int refus = 0;
    const int proj = validite_projection_fen_forcee(ma[window], np[window], plane, &refus);
    // Clears both origins and keeps the two matrices, so the plane's position does not enter the
    // orientation drawn here.
    if (proj) {
        double m1[9], p1[3], m2[9], p2[3];
        lecture_repere_3d(m1, p1, m2, p2);
        p1[0] = p1[1] = p1[2] = p2[0] = p2[1] = p2[2] = 0;
        affecte_repere_3d(m1, p1, m2, p2);
    }
    // Nine tenths across and one tenth up. A frame of 0, 0, 200, 100 gives O = (180, 10) and s =
    // 1, hence axes 5 units long before projection. The tolC / 5 floor keeps s above zero for a
    // very narrow frame.
    const double O[3] = {0.1 * frame[0] + 0.9 * frame[2], 0.9 * frame[1] + 0.1 * frame[3], 0};
    const double s = std::max((frame[2] - frame[0]) / 200, tolC / 5);
    double pts[12] = {O[0], O[1], O[2]};
    for (int k = 1; k <= 3; k++) {
        double v[3] = {0, 0, 0};
        v[k - 1] = 5 * s;
        tourne(proj, 1, v);
        double seg[6] = {O[0], O[1], O[2], O[0] + v[0], O[1] + v[1], O[2] + v[2]};
        // Keeps the projected end of axis k as point k of pts, the layout trace_maison expects.
        memcpy(pts + 3 * k, seg + 3, 3 * sizeof(double));
        trace_axe_uni_c(window, k, seg, s);
    }
    trace_maison(window, pts);
    return 0;
}

// Draws small numbered axes at the origin of the planes other than the window's own, for window
// types 10, 11, 13 and 14. A zero flag draws nothing.
int trace_oriaxe_c(int window, int flag, double* frame)
{
    if (!flag || window < 0 || window >= NB_FENETRES_STATE)
        return 0;
    if (tp[window] != 10 && tp[window] != 11 && tp[window] != 13 && tp[window] != 14)
        return 0;
    const double d = std::max((frame[2] - frame[0]) / 100, tolC / 5);
    // The first plane considered takes base + 7, then the colours run from base + 1 to base + 6
    // and start again. The window's own plane uses up no colour, while a plane rejected further
    // down does, so colours stay put when such a plane becomes visible.
    int couleur = base_couleur_dra + 7;
    const int n = lit_max_pla();
    for (int j = 1; j <= n; j++) {
        if (j == np[window])
            continue;
        int pos = 0, genre = 0;
        double mat[9], ori[3], c0 = 0, c1 = 0;
        // The matrix and origin read here become the current element frame. This has to happen
        // before proj_3d, because the origin and the axis ends below are given in the plane's own
        // coordinates.
        caracs_plan_ref(-1, j, &pos, &genre, mat, ori, &c0, &c1);
        affecte_repere_elt_3d(mat, ori);
        int q = 0;
        reference_vue(bstate[BS_OUI_3D], j, &q);
        // A plane that reference_vue maps to another number is skipped, as are four kinds of plane
        // and those that cannot be projected in this window.
        if (genre != 11 && genre != 12 && genre != 13 && genre != 15 && q == j && projecfen_valid(window, j)) {
            sysattribut_tracer(0, couleur, 0, 0, 0);
            double o[3] = {0, 0, 0};
            proj_3d(1, o);
            char num[32];
            str_ftoa(num, j, 2, 0);
            plch(o[0] + d / 3, o[1] + d / 2, d / 2 / rapport_texte(), d / 2, num);
            static const char* const noms[3] = {"x", "y", "z"};
            for (int k = 0; k < 3; k++) {
                double e[3] = {0, 0, 0};
                e[k] = 3 * d;
                proj_3d(1, e);
                double s[6] = {o[0], o[1], o[2], e[0], e[1], e[2]};
                // An axis seen end-on gets neither line nor letter.
                if (std::hypot(e[0] - o[0], e[1] - o[1]) > tolC) {
                    xline(o[0], o[1], e[0], e[1]);
                    lettre(s, noms[k], d);
                }
            }
        }
        couleur = couleur < base_couleur_dra + 6 ? couleur + 1 : base_couleur_dra + 1;
    }
    return 0;
}

// The projection code is passed as the flag, so windows with code 0 show no axes of other planes.
int trace_axes_plans(int window, int plane)
{
    return parcours_fenetres(window, plane, false, [](int w, int proj, double* cadre) { trace_oriaxe_c(w, proj, cadre); });
}

namespace {

// In single-window mode the grid belongs to window 1 alone.
bool grille_dans(int w) { return istate[IS_GENRE_GRILLE] >= 2 && !(istate[IS_MODE_FENETRE_UNIQUE] == 1 && w != 1); }

}  // namespace

// Replaces the marks of old_plane by those of new_plane in one window. Returns 0 when the window
// or its database cannot be used, and 1 otherwise, even if the axes are hidden and nothing was
// drawn.
int raj_tracer_axe(int window, int old_plane, int new_plane)
{
    if (window <= 0 || window >= NB_FENETRES_STATE || bf[window] == 0)
        return 0;
    // The drawing below reads plane data from the current database, so the switch is checked
    // before going on.
    passerelle_bdd(bd[window]);
    if (indice_passerelle_bdd() != bd[window])
        return 0;
    if (bp[window] || !bstate[BS_AXES_VISIBLES])
        return 1;
    double cadre[4];
    cadre_exact_fenetre(window, cadre);
    // A negative mode makes the axis and grid functions draw with mode -1. This pass must come
    // first, with the same frame and grid settings as the second, so that both cover the same
    // places.
    istate[IS_MODE_TRACE] = -4;
    trace_axe_c(window, old_plane, 1, cadre);
    if (grille_dans(window))
        trace_grille_axe(window, old_plane, 1, cadre, istate[IS_GENRE_GRILLE], bstate[BS_POLAIRE], rstate[RS_PAS_GRILLE_1], rstate[RS_PAS_GRILLE_2]);
    // Back to normal drawing for the new plane. The mode ends at 0, not at the value it had on
    // entry.
    istate[IS_MODE_TRACE] = 0;
    trace_axe_c(window, new_plane, 1, cadre);
    if (grille_dans(window))
        trace_grille_axe(window, new_plane, 1, cadre, istate[IS_GENRE_GRILLE], bstate[BS_POLAIRE], rstate[RS_PAS_GRILLE_1], rstate[RS_PAS_GRILLE_2]);
    return 1;
}

// Cuts value towards zero to a multiple of step: with step 5, 12 gives 10 and -7 gives -5.
// Widening by tolC first lets a value just short of a multiple, through rounding, count as that
// multiple. step must not be zero.
double traite_pas(double value, double step)
{
    const double v = value < -tolC ? value - tolC : value + tolC;
    return step * std::trunc(v / step);
}

// A step at or below tolC draws nothing.
int trace_grille_axe(int window, int plane, int, double* frame, int kind, int polar, double step1, double step2)
{
    // Kinds 2 and 3 cover the whole frame, other kinds a fixed number of steps; kinds 3 and 5 go
    // through the planes one by one instead of drawing just the given one.
    if (window < 0 || window >= NB_FENETRES_STATE)
        return 0;
    const int mode = istate[IS_MODE_TRACE] < 0 ? -1 : 0;
    const bool entiere = kind == 2 || kind == 3;
    if (!polar)
        step2 = step1;
    // Written as negations so that a step that is not a number is refused too.
    if (!(step1 > tolC) || !(step2 > tolC))
        return 0;
    const bool tous = kind == 3 || kind == 5;
    const int premier = tous ? 1 : plane, dernier = tous ? lit_max_pla() : plane;
    for (int j = premier; j <= dernier; j++) {
        int q = 0;
        reference_vue(bstate[BS_OUI_3D], j, &q);
        if (q != j || (j != np[window] && !projecfen_valid(window, j)))
            continue;
        int refus = 0;
        int proj = validite_projection_fen_forcee(ma[window], np[window], j, &refus);
        if (refus)
            continue;
        if (proj) {
            // Turns the plane's normal into the view. A third component under 0.2 means the plane
            // is seen at more than about 78 degrees from face-on, where the lines would run
            // together.
            double n[3] = {0, 0, 1};
            tourne(proj, 1, n);
            if (std::fabs(n[2]) < 0.2 + tolC)
                continue;
        }
        // The shifted origin and the altitude apply to the given plane; the others keep their own
        // origin and are drawn in line type 2.
        double O[3] = {0, 0, 0};
        if (j == plane) {
            if (bstate[BS_DECALAGE_ORIGINE_GRILLE]) {
                O[0] = rstate[RS_ORIGINE_GRILLE_X];
                O[1] = rstate[RS_ORIGINE_GRILLE_Y];
            }
            O[2] = rstate[RS_ALTITUDE];
        }
        sysattribut_tracer(mode, recup_couleur_neutre(), j == plane ? 0 : 2, 0, 0);
        // Default extent: ten steps. Polar grids start at 1, since a circle of index 0 would have
        // no radius.
        int i1 = polar ? 1 : 0, i2 = 10, j1 = 0, j2 = 10;
        if (entiere) {
            // The corners are carried into plane coordinates one by one, because under a tilted
            // view the frame is no longer a rectangle along the grid's axes. The extremes of all
            // four bound the cartesian grid, and the farthest from O bounds the circles.
            const double coins[4][2] = {{frame[0], frame[1]}, {frame[2], frame[1]}, {frame[2], frame[3]},
                                        {frame[0], frame[3]}};
            double xmin = infiniC, xmax = -infiniC, ymin = infiniC, ymax = -infiniC, dmax = 0;
            for (const auto& c : coins) {
                double p[3] = {c[0], c[1], 0}, r[3] = {c[0], c[1], 0};
                point_projete_fen_forcee(window, j, p, r);
                xmin = std::min(xmin, r[0]);
                xmax = std::max(xmax, r[0]);
                ymin = std::min(ymin, r[1]);
                ymax = std::max(ymax, r[1]);
                dmax = std::max(dmax, std::hypot(r[0] - O[0], r[1] - O[1]));
            }
            if (polar) {
                i1 = 1;
                i2 = int(dmax / step1);
            } else {
                // Index i counts along y and j along x. With step 5, ymin = -12 and ymax = 27 give
                // i from -2 to 5: truncation towards zero keeps the lines inside the extent.
                i1 = int(ymin / step1);
                i2 = int(ymax / step1);
                j1 = int(xmin / step2);
                j2 = int(xmax / step2);
            }
            proj = validite_projection_fen_forcee(ma[window], np[window], j, &refus);
        }
        trace_grille_quelconque(proj, frame, O, polar, entiere ? 1 : 0, step1, step2, i1, i2, j1, j2);
    }
    return 0;
}

// Symbols 1 to 6 are projected and drawn in the windows that show the plane. Symbols 11 to 16 are
// the same shapes, taken as window coordinates and drawn in one window without projection: 3 and
// 13 both give formes[2].
int plinter_3d(int symbol, int window, int plane, double* point)
{
    static void (*const formes[6])(double, double) = {xtriangle, xtrianinv, xcarre, xlosan, xhexa, xpole};
    if (symbol >= 11 && symbol <= 16) {
        if (window < 0)
            return 0;
        select_fenetre(window);
        formes[symbol - 11](point[0], point[1]);
        return 0;
    }
    if (symbol < 1 || symbol > 6)
        return 0;
    return parcours_fenetres(window, plane, true, [&](int, int proj, double*) {
        // A fresh copy for each window: projette overwrites its argument, and the next window must
        // start from the caller's point again. The other marks below do the same.
        double p[3] = {point[0], point[1], point[2]};
        projette(proj, 1, p);
        formes[symbol - 1](p[0], p[1]);
    });
}

// Draws the head alone, without a shaft. Nothing appears in a window where the direction is seen
// end-on.
int plfl_3d(int window, int plane, double* point, double* direction, int kind)
{
    return parcours_fenetres(window, plane, true, [&](int, int proj, double*) {
        double p[3] = {point[0], point[1], point[2]}, d[3] = {direction[0], direction[1], direction[2]};
        projette(proj, 1, p);
        tourne(proj, 1, d);
        const double l = std::hypot(d[0], d[1]);
        if (l > tolC)
            xfleche(p[0], p[1], d[0] / l, d[1] / l, 1.0, kind, 0);
    });
}

// The length follows the window, not the model: a frame 200 wide gives L = 20, so a unit vector
// tilted 60 degrees out of the view measures 10 on screen.
int plvecteur_3d(int window, int plane, double* point, double* vector)
{
    return parcours_fenetres(window, plane, true, [&](int, int proj, double* cadre) {
        const double L = (cadre[2] - cadre[0]) / 10;
        if (!(L > tolC))
            return;
        double p[3] = {point[0], point[1], point[2]}, v[3] = {vector[0], vector[1], vector[2]};
        projette(proj, 1, p);
        tourne(proj, 1, v);
        fleche_vers(p, v, L, 1);
    });
}

int pltexte_repere(int flag, double x, double y, char* text, int window)
{
    // Text size is a fiftieth of the window's width, with a floor above zero. Flag 0 also moves
    // the text to the right, clear of a mark drawn at the point.
    const double e = std::max((get_xut_max(window) - get_xut_min(window)) / 50, tolC / 5);
    if (flag == 0)
        x += e / 3;
    y += e / rapport_texte() / 3;
    // Sets font, slant, mirroring, fill and size explicitly, so that the text does not depend on
    // what was drawn before.
    charge_font(sstate[33], sstate[86]);
    inclinaison(0);
    inclinitalic(0);
    text_mirror(0);
    text_fill(1);
    tailletot(e / rapport_texte(), e);
    texte_mire(x, y, text);
    charge_font(sstate[33], "");
    return 0;
}

// Draws three axes along the plane's directions with shafts in cx, cy and cz and heads in mark.
// The number written at the origin is that of the active plane, whatever plane was passed.
int plrepere_3d(int window, int plane, double* origin, int cx, int cy, int cz, int mark)
{
    return parcours_fenetres(window, plane, true, [&](int w, int proj, double* cadre) {
        const double L = (cadre[2] - cadre[0]) / 15;
        if (!(L > tolC))
            return;
        double o[3] = {origin[0], origin[1], origin[2]};
        projette(proj, 1, o);
        const int couleurs[3] = {cx, cy, cz};
        for (int k = 0; k < 3; k++) {
            double v[3] = {0, 0, 0};
            v[k] = 1;
            tourne(proj, 1, v);
            sysattribut_tracer_couleur(couleurs[k]);
            const double e[2] = {o[0] + L * v[0], o[1] + L * v[1]};
            xline(o[0], o[1], e[0], e[1]);
            // Set even if the head is then skipped, so the plane number after the loop comes out
            // in this colour.
            sysattribut_tracer_couleur(mark);
            const double l = std::hypot(v[0], v[1]);
            if (l > tolC)
                xfleche(e[0], e[1], v[0] / l, v[1] / l, 1.0, 1, 0);
        }
        char num[32];
        str_ftoa(num, istate[IS_PLAN_ACTIF], 2, 0);
        pltexte_repere(0, o[0], o[1], num, w);
    });
}

// Unlike the other marks, this one appears in the given window alone. Flag 1 keeps the number's x
// at the point itself.
int plnoplan_3d(int window, int plane, double* point)
{
    int proj = 0;
    if (window < 0 || !affecte_proj_plus_dev_valid(window, window, plane, &proj))
        return 0;
    select_fenetre(window);
    double p[3] = {point[0], point[1], point[2]};
    projette(proj, 1, p);
    char num[32];
    str_ftoa(num, istate[IS_PLAN_ACTIF], 2, 0);
    pltexte_repere(1, p[0], p[1], num, window);
    return 0;
}

int trace_triedre_3d(int window, int plane, double* origin, double* axes)
{
    // Sends the pending attributes to the kernel and resets them; after that the loop changes just
    // the colour. axes holds three vectors in a row, the second starting at index 3.
    init_attribut_tracer();
    return parcours_fenetres(window, plane, true, [&](int, int proj, double* cadre) {
        const double L = (cadre[2] - cadre[0]) / 10;
        double o[3] = {origin[0], origin[1], origin[2]};
        projette(proj, 1, o);
        static const int couleurs[3] = {2, 4, 6};
        for (int k = 0; k < 3; k++) {
            double v[3] = {axes[3 * k], axes[3 * k + 1], axes[3 * k + 2]};
            tourne(proj, 1, v);
            sysattribut_tracer_couleur(couleurs[k]);
            fleche_vers(o, v, L, 1);
        }
    });
}

int plcoincidence_3d(int window, int plane_a, int plane_b, double* point_a, double* point_b)
{
    return parcours_fenetres(window, plane_a, true, [&](int w, int proj, double*) {
        double a[3] = {point_a[0], point_a[1], point_a[2]}, b[3] = {point_b[0], point_b[1], point_b[2]};
        // Must be done before the projection of plane_b is requested: projette is given no matrix
        // and works with the projection set last, so the two points cannot be projected together.
        projette(proj, 1, a);
        int projb = 0;
        if (!affecte_proj_plus_dev_valid(window, w, plane_b, &projb))
            return;
        projette(projb, 1, b);
        xline(a[0], a[1], b[0], b[1]);
    });
}

// Height and pitch are not projected, so the text keeps its size and lies flat in the window under
// a tilted view.
int plchaine(int window, int plane, double* point, double height, double pitch, char* text)
{
    return parcours_fenetres(window, plane, true, [&](int, int proj, double*) {
        double p[3] = {point[0], point[1], point[2]};
        projette(proj, 1, p);
        plch(p[0], p[1], height, pitch, text);
    });
}

// Turns a box into polylines laid end to end in points. The caller provides room for 18 points and
// 6 counts. Returns the number of points written.
int determine_segment_boite(double* box, double* points, int* counts, int* polylines)
{
    double c[24];
    determine_boite_8points_englobante(box, c);
    auto met = [&](int& k, int coin) {
        memcpy(points + 3 * k, c + 3 * coin, 3 * sizeof(double));
        k++;
    };
    int k = 0;
    for (int coin : {0, 1, 2, 3, 0})
        met(k, coin);
    // Both corners at the same height: the box is flat, so its outline suffices and counts beyond
    // the first stay unset.
    if (std::fabs(box[2] - box[5]) < tolC) {
        counts[0] = 5;
        *polylines = 1;
        return 5;
    }
    for (int coin : {4, 5, 6, 7, 4})
        met(k, coin);
    // The four uprights, each joining a corner to the one above or below it, numbered four higher.
    for (int v = 0; v < 4; v++) {
        met(k, v);
        met(k, v + 4);
    }
    const int n[6] = {5, 5, 2, 2, 2, 2};
    memcpy(counts, n, sizeof n);
    *polylines = 6;
    return 18;
}

int plcadre_englobant(int window, int plane, double* box)
{
    double pts[54];
    int counts[6], nb = 0;
    const int total = determine_segment_boite(box, pts, counts, &nb);
    // The outline is computed once, and each window projects its own copy of it.
    return parcours_fenetres(window, plane, false, [&](int, int proj, double*) {
        double q[54];
        memcpy(q, pts, sizeof(double) * 3 * unsigned(total));
        projette(proj, total, q);
        int debut = 0;
        for (int i = 0; i < nb; i++) {
            xpolyline(q + 3 * debut, counts[i]);
            // Moves to the start of the next polyline: for a full box they begin at points 0, 5,
            // 10, 12, 14 and 16.
            debut += counts[i];
        }
    });
}

// Direction from the first point to the second: 1 right, 2 up, 3 left, 4 down. From (0,0) to
// (1,-3) the angle is about -71.6 degrees, becomes 288.4 and gives 4. Coincident points give 1.
int calcul_cadran_label(double x0, double y0, double x1, double y1)
{
    double a = std::atan2(y1 - y0, x1 - x0);
    if (a < -tolmC)
        a += 2 * piC;
    const int d = int(a * 180 / piC);
    if (d >= 45 && d < 135)
        return 2;
    if (d >= 135 && d < 225)
        return 3;
    if (d >= 225 && d < 315)
        return 4;
    return 1;
}

// Centres the text on (x + dx, y + dy) with a leader line from (x, y), or on the point itself when
// the offset is negligible. A frame_colour of -1 draws no frame and leaves the current colour
// alone.
int pllabel(int window, double x, double y, double dx, double dy, char* text, int frame_colour)
{
    if (window <= 0 || !text || !text[0])
        return 0;
    double cadre[4];
    cadre_exact_fenetre(window, cadre);
    // demi is half the text's width: with h = 4, a ratio of 0.5 and six characters, w = 2 and demi
    // = 6. It counts bytes, one cell each.
    const double h = rstate[RS_HAUTEUR_ETIQUETTE], w = h * rstate[RS_RAPPORT_ETIQUETTE], demi = double(strlen(text)) / 2 * w;
    if (frame_colour != -1)
        sysattribut_tracer_couleur(7);
    double cx = x, cy = y;
    char vide[1] = "";
    if (std::fabs(dx) > tolmC || std::fabs(dy) > tolmC) {
        const double tx = x + dx, ty = y + dy;
        double s[9] = {x, y, 0, tx, ty, 0, 0, 0, 0};
        // Stops the leader at the side of the box facing the point. With the numbers above and tx
        // = 20, case 1 ends at 20 - 6 - 0.5 = 13.5. These margins must match those of the frame
        // below, or the line would cross it or fall short.
        switch (calcul_cadran_label(x, y, tx, ty)) {
        case 1: s[3] = tx - demi - w / 4; break;
        case 2: s[4] = ty - 3 * h / 4; break;
        case 3: s[3] = tx + demi + w / 4; break;
        default: s[4] = ty + 3 * h / 4; break;
        }
        plelt_3d(0, 1, cadre, s, vide, 2, 0, window, vide, 0, 0);
        cx = tx;
        cy = ty;
    }
    // The text fills its box: base line along the bottom, cells h high and w wide.
    const double x0 = cx - demi, y0 = cy - h / 2;
    double fca[9] = {x0, y0, 0, cx + demi, cy + h / 2, 0, cx + demi, y0, 0};
    // The third point lies one cell right and one cell up from the first, which gives the
    // character size.
    double pnt[9] = {x0, y0, 0, cx + demi, y0, 0, x0 + w, y0 + h, 0};
    unsigned char bits[3] = {1, 0, 0};
    double reels[2] = {0, 0};
    trace_texte_glb(0, cadre, 0, fca, vide, text, 3, bits, 2, reels, 3, pnt, window);
    if (frame_colour != -1) {
        // Changed after the text is drawn, so that the colour applies to the frame alone.
        sysattribut_tracer_couleur(frame_colour);
        double r[9] = {cx - demi - w / 4, cy - 3 * h / 4, 0, cx + demi + w / 4, cy + 3 * h / 4, 0,
                       cx + demi + w / 4, cy - 3 * h / 4, 0};
        plelt_3d(0, 1, cadre, r, vide, 9, 0, window, vide, 0, 0);
    }
    return 0;
}
