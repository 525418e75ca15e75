// Manipulation pickers: the rectangle or oblong completed by its last point or its height, the
// partial retrace of an arc or a line from a start point, and the placement of an obstacle.
#include "zvmi.h"
#include "mi_int.h"

#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_obs.h"
#include "ge_prj.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_uti.h"
#include "zvob.h"

namespace {

char texte_mire[80];

// The user vector between pixels (0, 0) and (2, 2) of the current window.
void decalage_2pixels(double* d)
{
    // Subtracting two converted points cancels the window origin and leaves only its scale. The
    // result belongs to the window selected at the time, so call this between select_fenetre and
    // fin_mire. Either component can be negative.
    double a[2], b[2];
    systouser(0, 0, &a[0], &a[1]);
    systouser(2, 2, &b[0], &b[1]);
    d[0] = b[0] - a[0], d[1] = b[1] - a[1];
}

// Indexes 2, 5 and 8 are the z of the three points in a nine-double figure.
void hauteurs(double* f, double z) { f[2] = f[5] = f[8] = z; }

// 132: the rectangle (angle of the cursor from the first point) or the oblong (signed distance
// of the cursor from its axis) of the two points of e1, completed by rect_oblo.
void rectangle_dernier_point(MireCtx& c, double* x, double* y)
{
    // Both values go by address, so trouve_plan_fenetre can replace the active plane; a wp of -1
    // afterwards means that the reference plane found below is used.
    int f = c.fen, wp = istate[IS_PLAN_ACTIF];
    trouve_plan_fenetre(&f, &wp);
    double Pr[3] = {c.X, c.Y, rstate[RS_ALTITUDE]}, P[3] = {c.X, c.Y, rstate[RS_ALTITUDE]};
    int refplane = -1;
    point_planref(bstate[BS_OUI_3D], np[c.fen], P, Pr, &refplane);
    if (wp == -1)
        wp = refplane;
    else
        point_projete(wp, refplane, Pr, Pr);
    // The points of e1 are read as lying in wp when mactuel.fen is -1, otherwise in c.w. If they
    // cannot be carried over to wp, nothing is drawn and the cursor pixels stay as they were.
    const int earlier = mactuel.fen == -1 ? wp : c.w;
    double pts[6];
    if (validite_point(wp, earlier, 2, mactuel.e1, pts) == 0) return;
    const int genre = int(mactuel.e2[0]);
    const double* A = pts;
    const double* B = pts + 3;
    double v[2] = {Pr[0] - A[0], Pr[1] - A[1]};
    double point[3] = {Pr[0], Pr[1], Pr[2]};
    bool valeur = false;
    double val = 0, u[2] = {0, 0};
    if (genre == 19) {
        const double L = std::hypot(B[0] - A[0], B[1] - A[1]);
        if (L > tolC) {
            u[0] = (B[0] - A[0]) / L, u[1] = (B[1] - A[1]) / L;
            // The cross product of the unit axis and the cursor vector is positive to the left of
            // A towards B. With A (0,0), B (10,0) and the cursor at (3,4), u is (1,0) and val is
            // 1*4 - 0*3 = 4.
            val = u[0] * v[1] - u[1] * v[0];
            valeur = true;
        }
    } else if (std::hypot(v[0], v[1]) > tolC) {
        val = angle(v[0], v[1]);
        valeur = true;
    }
    // With coincident points there is no axis or angle: no figure is drawn, and point remains the
    // unsnapped cursor.
    if (valeur) {
        double fig[9] = {A[0], A[1], A[2], B[0], B[1], B[2], 0, 0, 0};
        // rect_oblo completes fig in place and gives 0 on success. It gets the value from before
        // the grid step below.
        if (rect_oblo(genre, val, fig) == 0) {
            hauteurs(fig, bstate[BS_ALTITUDE] ? rstate[RS_ALTITUDE] : B[2]);
            plelement(genre, c.fen, wp, fig, texte_mire);
        }
        if (genre == 19) {
            // Only the distance from the axis is snapped, so the point slides along the left
            // normal (-u[1], u[0]) and keeps its position along the axis. If val 4 snaps to 5, d
            // is 1 and (3,4) becomes (3,5).
            double s = val, inutile = 0;
            gril(10, &s, &inutile);
            const double d = s - val;
            point[0] -= d * u[1];
            point[1] += d * u[0];
            affichage(0, 4, std::fabs(s), 0);
        } else {
            // The offset from the first point is snapped, not the absolute position, so the grid
            // is counted from A.
            gril(100, &v[0], &v[1]);
            affichage(0, 3, v[0], v[1]);
            point[0] = A[0] + v[0], point[1] = A[1] + v[1];
        }
    }
    if (bstate[BS_GRILLE]) retour_pixel(np[c.fen], wp, point, x, y);
}

// 221: the rectangle on the base of e1 whose height is the cursor's distance from it.
void rectangle_hauteur(MireCtx& c, double* x, double* y)
{
    if (!projette_mire_3d(c, *x, *y, rstate[RS_ALTITUDE])) return;
    affiche_mire(c.k, 1, &c.P[0], &c.P[1]);
    const double* e = mactuel.e1;
    const double a = angle(e[3] - e[0], e[4] - e[1]);
    const double L = bstate[BS_LONGUEUR1_RECT_IMPOSEE] ? rstate[RS_LONGUEUR1_RECTANGLE] : e[6];
    double h = pdistd(c.P, e, 0);
    // The sign of the cross product tells the side of the base: for a base (0,0) to (10,0) and a
    // cursor at (3,-4) it is -40, so h becomes negative.
    if ((e[3] - e[0]) * (c.P[1] - e[1]) - (e[4] - e[1]) * (c.P[0] - e[0]) < 0) h = -h;
    double C0[2] = {e[0], e[1]};
    // A negative height is turned positive by moving the origin corner across the base instead.
    // With a horizontal base and h = -4, C0 drops by 4 and the rectangle then rises 4, back to the
    // base.
    if (h < tolC) {
        h = -h;
        C0[0] += h * std::sin(a), C0[1] -= h * std::cos(a);
    }
    const double C2[2] = {C0[0] + L * std::cos(a), C0[1] + L * std::sin(a)};
    // C2 is the end of the side of length L, and C1, the corner opposite C0, lies h further along
    // the left normal. The figure takes them in the order C0, C1, C2.
    const double C1[2] = {C2[0] - h * std::sin(a), C2[1] + h * std::cos(a)};
    // A magnitude of a tenth of infiniC or more in e3[7] counts as no height given, and the
    // current altitude is used.
    const double z = std::fabs(mactuel.e3[7]) < infiniC / 10 ? mactuel.e3[7] : rstate[RS_ALTITUDE];
    double fig[9] = {C0[0], C0[1], z, C1[0], C1[1], z, C2[0], C2[1], z};
    plelement(int(mactuel.e2[0]), c.fen, c.w, fig, texte_mire);
    if (bstate[BS_GRILLE] || bstate[BS_GRILLE_RETICULAIRE]) retour_mire(c, c.P, x, y);
}

// The cursor at height z carried onto plane w; left as converted when it cannot be.
void curseur_sans_grille(MireCtx& c, double x, double y, double z)
{
    c.courante = get_fenetre();
    select_fenetre(c.fen);
    systouser(x, y, &c.X, &c.Y);
    c.P[0] = c.X, c.P[1] = c.Y, c.P[2] = z;
    // Projecting a copy keeps c.P intact when the projection is refused. The window stays selected
    // for the drawing that follows, until fin_mire.
    double q[3] = {c.P[0], c.P[1], c.P[2]};
    if (point_projete_fen_forcee(c.fen, c.w, q, q) != 0) std::memcpy(c.P, q, sizeof q);
    affichage(c.k, 1, c.P[0], c.P[1]);
}

// 140, 143: the arc of the circle in e2 from the start point e1 to the cursor's angle.
void retrace_arc(const MireCtx& c)
{
    const double* e = mactuel.e2;
    const double* S = mactuel.e1;
    const double deux_pi = 2 * piC;
    const double cx = e[6], cy = e[7];
    const double r = std::hypot(e[0] - cx, e[1] - cy);
    const double a1 = angle(e[0] - cx, e[1] - cy);
    const double ac = angle(c.P[0] - cx, c.P[1] - cy);
    // Counterclockwise sweep from the start of the circle's arc to the cursor. From 270 to 90
    // degrees it is 360 - 180 = 180; equal angles give a full turn, not zero.
    const double delta = a1 < ac ? ac - a1 : deux_pi - (a1 - ac);
    const double Q[2] = {cx + r * std::cos(a1 + delta), cy + r * std::sin(a1 + delta)};
    double a2 = angle(e[3] - cx, e[4] - cy);
    double a3 = angle(Q[0] - cx, Q[1] - cy);
    // Decides which end S takes: the drawn arc starts at S when true and ends there when false.
    const bool depuis_s = mactuel.t == 143 || bstate[BS_HORAIRE];
    double zq = 0;
    if (bstate[BS_ALTITUDE]) {
        zq = rstate[RS_ALTITUDE];
    } else {
        const double tour = depuis_s ? deux_pi : -deux_pi;
        if (a2 < a1) a2 += tour;
        if (a3 < a1) a3 += tour;
        // Height follows the angle linearly between the arc's two ends: halfway round an arc
        // climbing from 0 to 10 gives 5. The tolerance test also keeps the division away from a
        // zero sweep.
        zq = a2 - a1 <= tolC ? S[2] : e[2] + (a3 - a1) / (a2 - a1) * (e[5] - e[2]);
    }
    const double q[3] = {Q[0], Q[1], zq};
    const double* debut = depuis_s ? S : q;
    const double* fin = depuis_s ? q : S;
    double arc[9] = {debut[0], debut[1], debut[2], fin[0], fin[1], fin[2], cx, cy, (debut[2] + fin[2]) / 2};
    double d[2];
    decalage_2pixels(d);
    int genre = 3;
    // The offset is measured in pixels and converted to user units, so it follows the zoom of the
    // window.
    dec_elt(-1, std::fabs(d[0]), std::fabs(d[0]), &genre, arc);
    plelement(3, c.fen, c.w, arc, texte_mire);
}

// 141: the segment along the line in e2 from the start point e1 to the cursor's foot.
void retrace_ligne(const MireCtx& c)
{
    const double* e = mactuel.e2;
    const double* S = mactuel.e1;
    double u[2] = {e[3] - e[0], e[4] - e[1]};
    const double L = std::hypot(u[0], u[1]);
    if (L < tolC) return;
    u[0] /= L, u[1] /= L;
    // Signed distance from S to the foot of the cursor on the line's direction; negative when the
    // cursor is behind S.
    const double t = (c.P[0] - S[0]) * u[0] + (c.P[1] - S[1]) * u[1];
    if (std::fabs(t) < tolC) return;
    double o[2];
    decalage_2pixels(o);
    const double z = bstate[BS_ALTITUDE] ? rstate[RS_ALTITUDE] : S[2] + t / L * (e[5] - e[2]);
    // Both ends take the same two-pixel shift, so the segment stays parallel to the line.
    double s[9] = {S[0] + o[0], S[1] + o[1], S[2], S[0] + o[0] + t * u[0], S[1] + o[1] + t * u[1], z, 0, 0, 0};
    plelement(2, c.fen, c.w, s, texte_mire);
}

// 190: the obstacle at ptr placed so that its point R lands on the target T.
void place_obstacle(MireCtx& c, double* x, double* y)
{
    if (!projette_mire_3d(c, *x, *y, rstate[RS_ALTITUDE])) return;
    const bool fixe = mactuel.e2[2] > 0.5;
    double paire[6];
    std::memcpy(paire, mactuel.e1, 3 * sizeof(double));
    std::memcpy(paire + 3, fixe ? mactuel.e1 + 3 : c.P, 3 * sizeof(double));
    // The angular grid acts only while the ordinary grid is off. The turned target is copied to
    // c.P too, so display and write-back agree with the drawing.
    if (bstate[BS_GRILLE_RETICULAIRE] && !bstate[BS_GRILLE]) {
        grille_angulaire_reticule(c.fen, 0, paire, paire);
        std::memcpy(c.P, paire + 3, 3 * sizeof(double));
    }
    const double* R = mactuel.e1;
    const double* T = paire + 3;
    if (mactuel.e2[0] > 0.5) {
        double s[9] = {T[0], T[1], T[2], R[0], R[1], R[2], 0, 0, 0};
        plelement(2, c.fen, c.w, s, texte_mire);
    }
    auto* o = reinterpret_cast<OBSTACLE*>(mactuel.ptr);
    if (o && o->mtx) {
        double MR[3];
        mat_coo(o->mtx->mat, R, MR);
        // The origin is set so that the matrix applied to R, plus the origin, gives T. With an
        // identity matrix, R (1,2,0) and T (5,5,0) give (4,3,0). This writes into the obstacle's
        // own placement, so the move outlasts the call.
        for (int i = 0; i < 3; i++) o->mtx->ori.pt[i] = T[i] - MR[i];
        trace_obstacle(c.fen, c.w, *o, *o->mtx);
    }
    affiche_mire(c.k, 1, &c.P[0], &c.P[1]);
    if (bstate[BS_GRILLE] || bstate[BS_GRILLE_RETICULAIRE]) retour_mire(c, c.P, x, y);
}

}  // namespace

// Dispatches on the kind in mactuel.t. A branch that reaches fin_mire has first stored the
// previously selected window in c.courante; a new case must do the same, or the wrong window is
// selected at the end.
int mire_man3d(double* x, double* y, int fen)
{
    MireCtx c;
    prepare_mire_3d(c, fen);
    if (fen < 1 || fen >= NB_FENETRES_STATE) return 0;
    switch (mactuel.t) {
    case 132:
        c.courante = get_fenetre();
        select_fenetre(fen);
        systouser(*x, *y, &c.X, &c.Y);
        rectangle_dernier_point(c, x, y);
        break;
    case 221:
        rectangle_hauteur(c, x, y);
        break;
    case 140:
    case 143:
        curseur_sans_grille(c, *x, *y, mactuel.e1[2]);
        retrace_arc(c);
        break;
    case 141:
        curseur_sans_grille(c, *x, *y, mactuel.e1[2]);
        retrace_ligne(c);
        break;
    case 190:
        place_obstacle(c, x, y);
        break;
    default:
        // No window has been selected yet, so there is none to restore.
        return 0;
    }
    fin_mire(c);
    return 0;
}
