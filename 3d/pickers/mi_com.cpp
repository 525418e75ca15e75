// Common 2D pickers: rubber bands, frames, zoom and plot rectangles, triangles, perpendiculars,
// tangents, slots, labels, arcs and vectors in the user coordinates of the cursor window, the
// cut mark of an element and the shortest connection from the cursor to a segment.
#include "zvmi.h"
#include "mi_int.h"

#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_sym.h"
#include "gr_uti.h"
#include "io_dev.h"

namespace {

// Each call redraws one temporary figure for the current cursor position, chosen by the number in
// mactuel.t. The cursor arrives as pixels in *x and *y; prepare sets up the call's context,
// selectionne makes the window current and converts the cursor to user coordinates, a helper
// draws, epilogue snaps, displays and writes the pixel back, and fin restores the earlier window.
// The picked points sit in the shared record mactuel and are reached through point(); some pickers
// store the cursor in one of its slots before drawing. mirecom1 handles most numbers, mirecom2
// number 6 and mirecom3 number 37.
char texte_mire[80];

// One call of a 2D picker: w the reference window, k the coordinate kind, X, Y the cursor in
// user coordinates of window fen.
struct Mire2d {
    // courante is the window to restore and means something only once selectionnee is true. off is
    // 100 in polar mode and k adds the window's tp value to it, so a tp of 3 gives 103 in polar
    // mode and 3 otherwise.
    int fen = 0, w = 0, off = 0, k = 0, courante = 0;
    double X = 0, Y = 0;
    bool selectionnee = false;
};

Mire2d prepare(int fen)
{
    Mire2d c;
    c.fen = fen;
    c.w = fen;
    // Without an active picker or a recorded window, w stays equal to fen, and the plane test then
    // holds for any valid window.
    if (mactuel.t != 0 && fen >= 1 && mactuel.fen >= 1) c.w = mactuel.fen;
    c.off = bstate[BS_POLAIRE] ? 100 : 0;
    // The range test guards the tp index, because prepare runs before the callers have checked
    // fen.
    c.k = c.off + (fen >= 1 && fen < NB_FENETRES_STATE ? tp[fen] : 0);
    attributs_mire();
    return c;
}

bool fenetre_ok(int f) { return f >= 1 && f < NB_FENETRES_STATE; }
// Both window numbers are checked before they index np, so an invalid window simply counts as a
// different plane.
bool meme_plan(const Mire2d& c) { return fenetre_ok(c.fen) && fenetre_ok(c.w) && np[c.fen] == np[c.w]; }

void selectionne(Mire2d& c, double x, double y)
{
    // The current window must be read before the switch, and the switch must come before
    // systouser, which converts for the selected window. A second call within one picker would
    // overwrite courante with fen and lose the window to restore.
    c.courante = get_fenetre();
    select_fenetre(c.fen);
    c.selectionnee = true;
    systouser(x, y, &c.X, &c.Y);
}

void fin(const Mire2d& c)
{
    // Does nothing when no window was selected, so branches that stop before selecting can still
    // end here.
    if (c.selectionnee) select_fenetre(c.courante);
}

// Snap, display in mode m and write-back with the grid on.
void epilogue(Mire2d& c, int m, double* x, double* y)
{
    gril(c.k, &c.X, &c.Y);
    affichage(c.k, m, c.X, c.Y);
    // Without the grid the caller's pixel stays untouched. This must run before fin, while the
    // window used for the conversion is still selected.
    if (bstate[BS_GRILLE]) usertosys(c.X, c.Y, x, y);
}

// Slots 0 to 2 lie in e1, 3 to 5 in e2 and the rest in e3, three doubles each; point(4) is e2 + 3.
// The pointer is into the live record, so writing through it changes what later calls read.
double* point(int i) { return i < 3 ? mactuel.e1 + 3 * i : i < 6 ? mactuel.e2 + 3 * (i - 3) : mactuel.e3 + 3 * (i - 6); }

void trace(int kind, const Mire2d& c, const double* a, const double* b, double demi_largeur = 0)
{
    // Layout passed on: first point, second point, two zeros, then the half width in the last
    // place. It stays 0 for plain segments; the kind 1012 calls pass half of RS_SURFACAGE.
    double s[9] = {a[0], a[1], a[2], b[0], b[1], b[2], 0, 0, demi_largeur};
    plelement(kind, c.fen, np[c.fen], s, texte_mire);
}

void rectangle_pixels(int x0, int y0, int x1, int y1)
{
    sysmove(x0, y0);
    sysdraw(x1, y0);
    sysdraw(x1, y1);
    sysdraw(x0, y1);
    sysdraw(x0, y0);
}

void rectangle_user(double x0, double y0, double x1, double y1)
{
    xline(x0, y0, x1, y0);
    xline(x1, y0, x1, y1);
    xline(x1, y1, x0, y1);
    xline(x0, y1, x0, y0);
}

// 4: the zoom rectangle in whole pixels keeping the window's width-to-height ratio.
void rectangle_zoom(const Mire2d& c, double x, double y)
{
    const int g = get_xfen_g(c.fen), d = get_xfen_d(c.fen), h = get_yfen_h(c.fen), b = get_yfen_b(c.fen);
    // Equal limits would divide by zero in the ratio, and a zero ratio would do so in the fit
    // below.
    if (h == b) return;
    const double r = double(d - g) / double(h - b);
    if (r == 0) return;
    double px = 0, py = 0;
    // The first corner is kept in user coordinates and converted at each call, whereas the cursor
    // is already in pixels.
    usertosys(mactuel.e1[0], mactuel.e1[1], &px, &py);
    int x0 = int(px), y0 = int(py), x1 = int(x), y1 = int(y);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // The side that is too short grows about its middle. In an 800 by 400 window r is 2; a drag
    // 200 wide from y 100 to 150 gives 2 * 50 < 200, so the height becomes 200 / 2 = 100 and y
    // runs from 75 to 175.
    if (r * (y1 - y0) < x1 - x0) {
        const int m = (y1 + y0) / 2;
        y1 = int(m + (x1 - x0) / r / 2);
        y0 = int(m - (x1 - x0) / r / 2);
    } else {
        const int m = (x1 + x0) / 2;
        x1 = int(m + (y1 - y0) * r / 2);
        x0 = int(m - (y1 - y0) * r / 2);
    }
    // Clamping comes after the fit, since growing a side can push it past the window limits.
    y1 = std::min(y1, h), y0 = std::max(y0, b), x1 = std::min(x1, d), x0 = std::max(x0, g);
    sysmove(x0, y0);
    // A side of one pixel or less would draw its two edges on top of or next to each other, so a
    // single line along the other side is drawn instead.
    if (std::abs(x0 - x1) > 1 && std::abs(y0 - y1) > 1) {
        sysdraw(x1, y0), sysdraw(x1, y1), sysdraw(x0, y1), sysdraw(x0, y0);
    } else if (std::abs(x0 - x1) > 1) {
        sysdraw(x1, y0);
    } else {
        sysdraw(x0, y1);
    }
}

// 5, 45: a frame of the window's size around the cursor (45, divided by the zoom factor) or
// around the window centre mirrored through it (5).
void cadre_fenetre(const Mire2d& c)
{
    double X0 = 0, Y0 = 0, Xh = 0, Yh = 0;
    systouser(0, 0, &X0, &Y0);
    systouser(0, hautcase, &Xh, &Yh);
    // The height of hautcase pixels in user units; subtracting two conversions removes the window
    // origin. It shifts the lower edge of the frame.
    const double hc = Yh - Y0;
    const double xmin = get_xut_min(c.fen), xmax = get_xut_max(c.fen);
    const double ymin = get_yut_min(c.fen), ymax = get_yut_max(c.fen);
    double C[2] = {c.X, c.Y};
    // The cursor becomes the midpoint between the window centre and the frame centre: with a
    // centre at 50 and the cursor at 60, the frame is centred at 70.
    if (mactuel.t == 5) C[0] = 2 * c.X - (xmin + xmax) / 2, C[1] = 2 * c.Y - (ymin + ymax) / 2;
    double hx = std::fabs(xmin - xmax) / 2, hy = std::fabs(ymin - ymax) / 2;
    if (mactuel.t == 45) {
        // e1[0] is the divisor here: 2 gives a frame half as wide and high as the window, and 0
        // draws nothing.
        if (mactuel.e1[0] == 0) return;
        hx /= mactuel.e1[0], hy /= mactuel.e1[0];
    }
    rectangle_user(C[0] - hx, C[1] - hy + hc, C[0] + hx, C[1] + hy);
}

// 7: the plot frame at scale with its two middle lines.
void cadre_trace(const Mire2d& c)
{
    const double l = double(istate[IS_ECHELLE_NUMERATEUR]) / double(istate[IS_ECHELLE_DENOMINATEUR]) / coef_bdd_uni_gen[indpiece_bdd];
    // A zero denominator or unit coefficient gives an infinity or NaN in floating point, and a
    // zero numerator gives 0; all are stopped before the divisions below and before the trace mode
    // is changed.
    if (!std::isfinite(l) || l == 0) return;
    const int garde = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = 2;
    // e1 holds half sizes: with a scale of 1/2 and a unit coefficient of 1, an e1[0] of 100
    // reaches 200 user units to each side of the cursor.
    const double dx = mactuel.e1[0] / l, dy = mactuel.e1[1] / l;
    rectangle_user(c.X - dx, c.Y - dy, c.X + dx, c.Y + dy);
    xline(c.X, c.Y - dy, c.X, c.Y + dy);
    xline(c.X - dx, c.Y, c.X + dx, c.Y);
    // The trace mode is shared state, so any return added between the change and this line would
    // leave it at 2.
    istate[IS_MODE_TRACE] = garde;
}

// The user vector of two pixels, added to figures drawn along an existing element.
void decalage_2pixels(double* d)
{
    double a[2], b[2];
    // Taken from the selected window, so the shift stays two pixels at any zoom; call it only
    // after selectionne.
    systouser(0, 0, &a[0], &a[1]);
    systouser(2, 2, &b[0], &b[1]);
    d[0] = b[0] - a[0], d[1] = b[1] - a[1];
}

// 40, 43: the arc of centre P5 from P0 to the cursor carried onto the circle through P3.
void arc_cercle_connu(const Mire2d& c)
{
    const double* S0 = point(0);
    const double* P3 = point(3);
    const double* P5 = point(5);
    const double L1 = std::hypot(P3[0] - P5[0], P3[1] - P5[1]);
    if (L1 <= tolC) return;
    const double v[2] = {c.X - P5[0], c.Y - P5[1]};
    const double L2 = std::hypot(v[0], v[1]);
    if (L2 <= tolC) return;
    double d[2];
    decalage_2pixels(d);
    // The cursor's direction from the centre is scaled to the radius L1. With centre (0,0), P3
    // (5,0) and cursor (0,10), the end is (0,5) before the pixel shift.
    const double E[3] = {P5[0] + v[0] * L1 / L2 + d[0], P5[1] + v[1] * L1 / L2 + d[1], 0};
    const double S[3] = {S0[0] + d[0], S0[1] + d[1], S0[2]};
    // The two ends change places unless BS_HORAIRE is set or the number is 43; this order is all
    // that separates 40 from 43.
    const bool direct = bstate[BS_HORAIRE] || mactuel.t == 43;
    const double* a = direct ? S : E;
    const double* b = direct ? E : S;
    double arc[9] = {a[0], a[1], a[2], b[0], b[1], b[2], P5[0], P5[1], P5[2]};
    plelement(3, c.fen, np[c.fen], arc, texte_mire);
}

// 41: the projection of the cursor on the line through P0 of direction P3 - P4.
void projection_direction(const Mire2d& c)
{
    const double* P0 = point(0);
    const double* P3 = point(3);
    const double* P4 = point(4);
    const double l = std::hypot(P3[0] - P4[0], P3[1] - P4[1]);
    if (l == 0) return;
    const double u[2] = {(P3[0] - P4[0]) / l, (P3[1] - P4[1]) / l};
    // Signed distance along the unit direction: from P0 (0,0) along (1,0), a cursor at (3,4) gives
    // t = 3 and the end (3,0). A negative t draws to the other side of P0.
    const double t = (c.X - P0[0]) * u[0] + (c.Y - P0[1]) * u[1];
    double d[2];
    decalage_2pixels(d);
    const double a[3] = {P0[0] + d[0], P0[1] + d[1], P0[2]};
    const double b[3] = {P0[0] + t * u[0] + d[0], P0[1] + t * u[1] + d[1], P0[2]};
    trace(2, c, a, b);
}

// 22, 42, 57: the perpendicular from the cursor (written into P3) to the line P0 P1.
void perpendiculaire(const Mire2d& c)
{
    double* P3 = point(3);
    // The cursor replaces the x and y of the fourth slot in the record; its z is left as it was.
    P3[0] = c.X, P3[1] = c.Y;
    double seg[6];
    if (dro_pt_dr(P3, mactuel.e1, 1, seg) != 0) return;
    if (mactuel.t == 57)
        trace(1012, c, seg, seg + 3, rstate[RS_SURFACAGE] / 2);
    else
        trace(mactuel.t == 22 && !bstate[BS_ILLIMITE] ? 5 : 2, c, seg, seg + 3);
}

// 44: the text of the record as a label placed around the anchor P0, its leader to the cursor.
void etiquette(const Mire2d& c)
{
    // A local copy, so that the projection leaves the recorded anchor unchanged for the next
    // cursor move.
    double A[3] = {mactuel.e1[0], mactuel.e1[1], mactuel.e1[2]};
    if (calcule_repere_fen_forcee_3d(ma[c.fen], np[c.fen], int(mactuel.e1[3])) == 0) proj_3d(1, A);
    char vide[1] = "";
    // The cursor is passed as an offset from the anchor, not as a position, and a null text
    // becomes an empty string.
    pllabel(c.fen, A[0], A[1], c.X - A[0], c.Y - A[1], mactuel.ptr ? mactuel.ptr : vide, -1);
}

// 62, 63: the triangle of three points with the normal of their plane and its end arrows.
void normale_plan()
{
    const double* P0 = point(0);
    const double* P1 = point(1);
    const double* P2 = point(2);
    xline(P0[0], P0[1], P1[0], P1[1]);
    xline(P2[0], P2[1], P1[0], P1[1]);
    xline(P0[0], P0[1], P2[0], P2[1]);
    const double a[3] = {P1[0] - P0[0], P1[1] - P0[1], P1[2] - P0[2]};
    const double b[3] = {P2[0] - P0[0], P2[1] - P0[1], P2[2] - P0[2]};
    double n[3];
    vect_3d(a, b, n);
    const double t2 = tolC * tolC;
    // Lengths are measured in x and y only, as the figure appears in the view. A normal pointing
    // along the view axis, or collinear points, gives Ln2 near 0 and no normal is drawn.
    const double La2 = a[0] * a[0] + a[1] * a[1], Lb2 = b[0] * b[0] + b[1] * b[1], Ln2 = n[0] * n[0] + n[1] * n[1];
    if (La2 <= t2 && Lb2 <= t2) return;
    const double La = std::sqrt(La2), Lb = std::sqrt(Lb2);
    if (Ln2 > t2) {
        // The normal is drawn as long as the first side, or the second when the first is too
        // short. The return above guarantees that L exceeds tolC, so nx / L and ny / L form a unit
        // direction.
        const double L = La > tolC ? La : Lb;
        const double f = L / std::sqrt(Ln2) * (mactuel.t == 63 ? -1 : 1);
        const double nx = n[0] * f, ny = n[1] * f;
        xline(P0[0], P0[1], P0[0] + nx, P0[1] + ny);
        xfleche1(P0[0] + nx, P0[1] + ny, nx / L, ny / L, 1.0, 0);
    }
    if (La > tolC) xfleche1(P1[0], P1[1], a[0] / La, a[1] / La, 1.0, 0);
    if (Lb > tolC) xfleche1(P2[0], P2[1], b[0] / Lb, b[1] / Lb, 1.0, 0);
}

// 65, 66: a vector from P0 to the cursor (66) or from the cursor to P0 (65), with its arrowhead.
void vecteur(Mire2d& c, double* x, double* y)
{
    const double* P0 = point(0);
    double S[6] = {P0[0], P0[1], 0, c.X, c.Y, 0};
    // The reticular grid acts on the segment only when the plain grid is off. The cursor end is
    // read back from S below so that the arrowhead and the values follow it.
    if (bstate[BS_GRILLE_RETICULAIRE] && !bstate[BS_GRILLE]) grille_angulaire_reticule(c.fen, 0, S, S);
    trace(2, c, S, S + 3);
    c.X = S[3], c.Y = S[4];
    const bool vers_p0 = mactuel.t == 65;
    double v[2] = {vers_p0 ? P0[0] - c.X : c.X - P0[0], vers_p0 ? P0[1] - c.Y : c.Y - P0[1]};
    double pt[3] = {S[3], S[4], 0};
    // A vector of no length has no direction, so the arrow and the values are skipped and pt keeps
    // the cursor end.
    if (v[0] * v[0] + v[1] * v[1] > tolC * tolC) {
        const double a = angle(v[0], v[1]);
        xfleche(vers_p0 ? P0[0] : c.X, vers_p0 ? P0[1] : c.Y, std::cos(a), std::sin(a), 1.0, 1, 0);
        // The components are snapped, not the cursor position, and only after the arrow is drawn.
        // The end is then rebuilt from P0: for 65 with P0 at x = 10 and the cursor at 4, v is 6
        // and pt returns to 10 - 6 = 4.
        gril(100, &v[0], &v[1]);
        affichage(0, 3, v[0], v[1]);
        pt[0] = vers_p0 ? P0[0] - v[0] : P0[0] + v[0];
        pt[1] = vers_p0 ? P0[1] - v[1] : P0[1] + v[1];
    }
    if (bstate[BS_GRILLE] || bstate[BS_GRILLE_RETICULAIRE]) retour_pixel_fen_forcee(c.fen, np[c.fen], pt, x, y);
}

// The fallback of the numbers without a figure: the cursor snapped, shown and written back.
void curseur_seul(Mire2d& c, double* x, double* y)
{
    // The window is tested here too, because mirecom2 and mirecom3 call this without checking fen
    // themselves.
    if (!(bstate[BS_AFFICHAGE_COORDONNEES] || bstate[BS_GRILLE]) || !fenetre_ok(c.fen)) return;
    selectionne(c, *x, *y);
    epilogue(c, 1, x, y);
}

}  // namespace

int mirecom1(double* x, double* y, int fen)
{
    Mire2d c = prepare(fen);
    const int t = mactuel.t;
    // Window 0 is accepted only for 74 to 76, which draw straight in pixels and need no window
    // selection or conversion.
    if (!fenetre_ok(fen) && !(fen == 0 && t >= 74 && t <= 76)) return 0;
    switch (t) {
    case 1:
    case 64:
        // 64 selects the window before the plane test because it still shows the cursor in another
        // plane; 1 does nothing there.
        if (t == 64) selectionne(c, *x, *y);
        if (!meme_plan(c)) {
            if (t == 64) epilogue(c, 1, x, y);
            break;
        }
        if (t == 1) selectionne(c, *x, *y);
        point(1)[0] = c.X, point(1)[1] = c.Y;
        trace(2, c, point(0), point(1));
        if (t == 64) {
            epilogue(c, 1, x, y);
        } else {
            // For 1 the snap and the display apply to the offset from P0, so the written-back
            // pixel is P0 plus the snapped offset.
            double d[2] = {c.X - point(0)[0], c.Y - point(0)[1]};
            gril(c.k, &d[0], &d[1]);
            affichage(c.k, 2, d[0], d[1]);
            if (bstate[BS_GRILLE]) usertosys(point(0)[0] + d[0], point(0)[1] + d[1], x, y);
        }
        break;
    case 2:
    case 33: {
        const int w = t == 2 ? c.w : fen;
        if (t == 33 && !meme_plan(c)) break;
        // Selected by hand, because for 2 the corner is converted in the reference window, which
        // may differ from fen.
        c.courante = get_fenetre();
        c.selectionnee = true;
        select_fenetre(w);
        double px = 0, py = 0;
        usertosys(mactuel.e1[0], mactuel.e1[1], &px, &py);
        rectangle_pixels(int(px), int(py), int(*x), int(*y));
        if (t == 2 && bstate[BS_GRILLE]) {
            // The snap uses the coordinate kind of fen, so that window is selected first; fin
            // still returns to the window saved above.
            select_fenetre(fen);
            systouser(*x, *y, &c.X, &c.Y);
            gril(c.k, &c.X, &c.Y);
            usertosys(c.X, c.Y, x, y);
        }
        break;
    }
    case 3:
        selectionne(c, *x, *y);
        sysmove(get_xfen_g(fen), int(*y));
        sysdraw(get_xfen_d(fen), int(*y));
        sysmove(int(*x), get_yfen_h(fen));
        sysdraw(int(*x), get_yfen_b(fen));
        if (bstate[BS_AFFICHAGE_COORDONNEES] || bstate[BS_GRILLE]) epilogue(c, 1, x, y);
        break;
    case 4:
        // The rectangle is drawn only in the window recorded in mactuel.
        if (fen != mactuel.fen) break;
        c.courante = get_fenetre();
        c.selectionnee = true;
        select_fenetre(fen);
        rectangle_zoom(c, *x, *y);
        break;
    case 5:
    case 45:
        selectionne(c, *x, *y);
        cadre_fenetre(c);
        break;
    case 7:
        selectionne(c, *x, *y);
        cadre_trace(c);
        epilogue(c, 1, x, y);
        break;
    case 8:
    case 9:
        selectionne(c, *x, *y);
        if (meme_plan(c)) {
            const double* a = point(0);
            const double* b = point(1);
            // For 8 the cursor is the third corner; for 9 all three corners are recorded, and the
            // cursor is only displayed and snapped.
            const double s[2] = {t == 8 ? c.X : point(2)[0], t == 8 ? c.Y : point(2)[1]};
            xline(a[0], a[1], b[0], b[1]);
            xline(b[0], b[1], s[0], s[1]);
            xline(s[0], s[1], a[0], a[1]);
        }
        epilogue(c, 1, x, y);
        break;
    case 40:
    case 41:
    case 43:
        if (!meme_plan(c)) break;
        selectionne(c, *x, *y);
        if (t == 41)
            projection_direction(c);
        else
            arc_cercle_connu(c);
        epilogue(c, 2, x, y);
        break;
    case 22:
    case 42:
    case 57:
    case 44:
        if (!meme_plan(c)) break;
        selectionne(c, *x, *y);
        if (t == 44)
            etiquette(c);
        else
            perpendiculaire(c);
        epilogue(c, 1, x, y);
        break;
    case 58: {
        if (!meme_plan(c)) break;
        selectionne(c, *x, *y);
        double* P3 = point(3);
        P3[0] = c.X, P3[1] = c.Y;
        const double* P1 = point(1);
        const double* P2 = point(2);
        // The sign of a cross product tells on which side of the line P1 P2 the cursor lies. With
        // P1 (0,0), P2 (10,0) and the cursor at (5,3) it is 3 * 10 - (-5) * 0 = 30, positive; at
        // (5,-3) it is negative.
        const int s = signe((c.Y - P2[1]) * (P2[0] - P1[0]) - (c.X - P2[0]) * (P2[1] - P1[1]));
        double seg[6];
        if (dro_pt_cr(P3, mactuel.e1, 0, s, seg) == 0) {
            trace(1012, c, seg, seg + 3, rstate[RS_SURFACAGE] / 2);
            epilogue(c, 1, x, y);
        }
        break;
    }
    case 59: {
        if (!meme_plan(c)) break;
        selectionne(c, *x, *y);
        const double a[3] = {point(0)[0], point(0)[1], 0}, b[3] = {c.X, c.Y, 0};
        trace(1012, c, a, b, rstate[RS_SURFACAGE] / 2);
        epilogue(c, 1, x, y);
        break;
    }
    case 60: {
        if (!bstate[BS_SUITE] || istate[IS_ELEMENT_SUITE] == MAXELT_gen) {
            curseur_seul(c, x, y);
            break;
        }
        double bout[9] = {};
        int a = 0, b = 0;
        // On a zero result nothing is drawn or displayed and the window is left unselected.
        if (suite_digit(istate[IS_MODE_SAISIE_BLOC], &a, &b, bout) == 0) break;
        selectionne(c, *x, *y);
        const double fin_[3] = {c.X, c.Y, 0};
        trace(1012, c, bout, fin_, rstate[RS_SURFACAGE] / 2);
        epilogue(c, 1, x, y);
        break;
    }
    case 62:
    case 63:
        selectionne(c, *x, *y);
        if (meme_plan(c)) normale_plan();
        epilogue(c, 1, x, y);
        break;
    case 65:
    case 66:
        if (!meme_plan(c)) break;
        selectionne(c, *x, *y);
        vecteur(c, x, y);
        break;
    case 74:
    case 75:
    case 76: {
        // 74 keeps x at e1[3] while y follows the cursor, 76 keeps y at e1[4] while x follows, and
        // 75 follows both.
        const int x1 = t == 74 ? int(mactuel.e1[3]) : int(*x);
        const int y1 = t == 76 ? int(mactuel.e1[4]) : int(*y);
        rectangle_pixels(int(mactuel.e1[0]), int(mactuel.e1[1]), x1, y1);
        break;
    }
    case 77: {
        selectionne(c, *x, *y);
        double X0 = 0, Y0 = 0, Xp = 0, Yp = 0;
        systouser(0, 0, &X0, &Y0);
        // e1 holds a half size in pixels: (20,10) gives a rectangle of 40 by 20 pixels centred on
        // the cursor.
        systouser(mactuel.e1[0], mactuel.e1[1], &Xp, &Yp);
        const double D = Xp - X0, F = Yp - Y0;
        rectangle_user(c.X - D, c.Y - F, c.X + D, c.Y + F);
        break;
    }
    default:
        curseur_seul(c, x, y);
        break;
    }
    fin(c);
    return 0;
}

int mirecom2(double* x, double* y, int fen)
{
    Mire2d c = prepare(fen);
    if (mactuel.t != 6) {
        curseur_seul(c, x, y);
        fin(c);
        return 0;
    }
    if (!meme_plan(c)) return 0;
    selectionne(c, *x, *y);
    // The snap comes before the cut here, so the mark is computed from the snapped cursor; the
    // last step then only writes the pixel back.
    gril(c.k, &c.X, &c.Y);
    affichage(c.k, 1, c.X, c.Y);
    const int kind = int(mactuel.e2[0]), number = int(mactuel.e2[1]);
    double C[18] = {}, aux[18] = {};
    if (coupe_elt(kind, 1, number, 0, c.X, c.Y, mactuel.e1, C, aux) == 0) {
        // Proportional to the width of the window in user units, so the mark keeps its size on
        // screen when zooming.
        const double s = (get_xut_max(get_fenetre()) - get_xut_min(get_fenetre())) * cte_croix;
        const double* P0 = point(0);
        const double* P1 = point(1);
        const double* P2 = point(2);
        const double d[2] = {kind == 2 ? P1[0] - P0[0] : C[0] - P2[0], kind == 2 ? P1[1] - P0[1] : C[1] - P2[1]};
        const double l = std::hypot(d[0], d[1]);
        if (l > 0) {
            // For kind 2 the direction P0 P1 is turned by a quarter: d = (10,0) gives tk = (0,2s),
            // a mark 4s long. For other kinds the direction from P2 to the cut point is used as it
            // is.
            const double tk[2] = {kind == 2 ? -2 * s * d[1] / l : 2 * s * d[0] / l,
                                  kind == 2 ? 2 * s * d[0] / l : 2 * s * d[1] / l};
            const double a[3] = {C[0] + tk[0], C[1] + tk[1], 0}, b[3] = {C[0] - tk[0], C[1] - tk[1], 0};
            trace(2, c, a, b);
        }
    }
    if (bstate[BS_GRILLE]) usertosys(c.X, c.Y, x, y);
    fin(c);
    return 0;
}

int mirecom3(double* x, double* y, int fen)
{
    Mire2d c = prepare(fen);
    if (mactuel.t != 37) {
        curseur_seul(c, x, y);
        fin(c);
        return 0;
    }
    if (!meme_plan(c)) return 0;
    selectionne(c, *x, *y);
    double* P3 = point(3);
    P3[0] = c.X, P3[1] = c.Y;
    double seg[6];
    if (dro_pt_dr(P3, mactuel.e1, 1, seg) == 0) {
        // The end of seg that coincides with the cursor within tolC is identified, so that F takes
        // the other one, the foot on the line.
        const bool premier_curseur = std::fabs(seg[0] - c.X) <= tolC && std::fabs(seg[1] - c.Y) <= tolC;
        double F[3] = {premier_curseur ? seg[3] : seg[0], premier_curseur ? seg[4] : seg[1], 0};
        if (pappad(F, mactuel.e1, 1)) {
            trace(2, c, seg, seg + 3);
        } else {
            double copie[9];
            // The end far from the foot is replaced by the cursor in a copy, since e1 is the
            // segment itself. For (0,0) to (10,0) and the cursor at (-3,4), the foot (-3,0) is
            // nearer P0, so the line runs from (0,0) to the cursor.
            std::memcpy(copie, mactuel.e1, sizeof copie);
            const double* P0 = point(0);
            const double* P1 = point(1);
            const bool vers_p0 = std::hypot(F[0] - P0[0], F[1] - P0[1]) < std::hypot(F[0] - P1[0], F[1] - P1[1]);
            double* bout = vers_p0 ? copie + 3 : copie;
            bout[0] = c.X, bout[1] = c.Y;
            trace(2, c, copie, copie + 3);
        }
    }
    epilogue(c, 1, x, y);
    fin(c);
    return 0;
}
