// Common 3D construction pickers: the plain point, rubber bands from a first point (chained
// from the previous element too), cut marks, triangles, perpendiculars, boxes and the shortest
// connection to a segment, all in the work plane of the construction.
#include "zvmi.h"
#include "mi_int.h"

#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "fi_abs.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "io_dev.h"
#include "x11_ini.h"

namespace {

// Draws the figure that accompanies the cursor while points of a 3D construction are picked.
// mireco3d1 chooses the figure from mactuel.t, and mireco3d2 handles the shortest connection to a
// segment or a plain point. Usually the cursor is projected to a work height, adjusted and
// displayed through affiche, joined to the points stored in mactuel, and returned to the caller by
// retour_grille when the grid is on. Types 191 and 199 work in the window's view instead. Once a
// figure is done, fin_mire closes the pass.
char texte_mire[80];

void segment(int fen, int w, const double* a, const double* b)
{
    double s[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    plelement(2, fen, w, s, texte_mire);
}

// Hands over x and y by address, so figures drawn afterwards use whatever values the call leaves
// in c.P.
void affiche(MireCtx& c) { affiche_mire(c.k, 1, &c.P[0], &c.P[1]); }

void retour_grille(MireCtx& c, double* x, double* y)
{
    if (bstate[BS_GRILLE]) retour_mire(c, c.P, x, y);
}

// Numbers the picked points across the three arrays, three to an array: point(2) is e1 + 6,
// point(3) is e2 and point(4) is e2 + 3. The index must stay within 0 to 8.
double* point(int i) { return i < 3 ? mactuel.e1 + 3 * i : i < 6 ? mactuel.e2 + 3 * (i - 3) : mactuel.e3 + 3 * (i - 6); }

// 100: the block of the line mode at the free cursor point.
void bloc_point_libre(MireCtx& c)
{
    const int mode = istate[IS_MODE_SAISIE_BLOC];
    // Mode 1 can show a block from one point just when its angle is absolute; mode 2 needs no
    // angle and keeps the x axis as direction.
    if (!(mode == 2 || (mode == 1 && bstate[BS_ABSOLU_BLOC]))) return;
    double u[3] = {1, 0, 0};
    if (mode == 1 && bstate[BS_ABSOLU_BLOC]) {
        // The setting is in degrees: 90 gives the direction (0, 1).
        const double a = rstate[RS_ANGLE_BLOC_LIGNE] * piC / 180;
        u[0] = std::cos(a), u[1] = std::sin(a);
    }
    trace_bloc_fixe(c.fen, c.w, mode, c.P, u, 1);
}

// 101, 164: the segment from the first point Q to the cursor.
void segment_premier_point(MireCtx& c, double* x, double* y)
{
    double q[3];
    std::memcpy(q, point(0), sizeof q);
    angulaire_mire(c.fen, q, c.P);
    if (mactuel.t == 101) {
        // Type 101 displays the offset from the first point, not the position, and adds the result
        // back. With q = (10, 5) and a cursor at (13, 9) the offset is (3, 4); if the call leaves
        // (3, 5), the cursor becomes (13, 10).
        double d[2] = {c.P[0] - q[0], c.P[1] - q[1]};
        affiche_mire(c.k, 1, &d[0], &d[1]);
        c.P[0] = q[0] + d[0];
        c.P[1] = q[1] + d[1];
    } else {
        affiche(c);
    }
    segment(c.fen, c.w, c.P, q);
    retour_grille(c, x, y);
}

// 106: a short tick where the element of the record would be cut under the cursor.
void marque_coupe(MireCtx& c, double* x, double* y)
{
    const int kind = int(mactuel.e2[0]), number = int(mactuel.e2[1]);
    double C[18] = {}, aux[18] = {};
    if (coupe_elt(kind, 1, number, 0, c.P[0], c.P[1], mactuel.e1, C, aux) == 0) {
        // The tick is sized from the window's width, so it keeps the same share of the view at any
        // zoom.
        const double s = (get_xut_max(c.fen) - get_xut_min(c.fen)) * cte_croix;
        // For kind 3 the direction runs from the cut point to the third point of the result,
        // otherwise to the second.
        const double* vers = kind == 3 ? C + 6 : C + 3;
        double d[3] = {vers[0] - C[0], vers[1] - C[1], vers[2] - C[2]};
        const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // With no direction to follow there is no tick, and this return also skips the coordinates
        // and the grid.
        if (l < tolmC) return;
        const double u[2] = {d[0] / l, d[1] / l};
        double m[6];
        // Kind 3 puts the tick along that direction; other kinds turn it a quarter turn to cross
        // the element. For u = (1, 0) the tick runs from 2s above the cut point to 2s below it.
        if (kind == 3) {
            m[0] = C[0] + 2 * s * u[0], m[1] = C[1] + 2 * s * u[1];
            m[3] = C[0] - 2 * s * u[0], m[4] = C[1] - 2 * s * u[1];
        } else {
            m[0] = C[0] - 2 * s * u[1], m[1] = C[1] + 2 * s * u[0];
            m[3] = C[0] + 2 * s * u[1], m[4] = C[1] - 2 * s * u[0];
        }
        m[2] = m[5] = C[2];
        plelement(2, c.fen, c.w, m, texte_mire);
    }
    affiche(c);
    retour_grille(c, x, y);
}

// 231: the rubber band to P0 and the direction P0 -> P1 as a unit vector.
void direction_deux_points(MireCtx& c, double* x, double* y)
{
    affiche(c);
    double* p0 = point(0);
    double* p1 = point(1);
    // The colour is drawing state, so it is switched around each part: the band to the cursor in
    // 4, the picked pair in the picker's own colour, then the vector in 4 again.
    sysattribut_tracer_couleur(4);
    segment(c.fen, c.w, c.P, p0);
    sysattribut_tracer_couleur(recup_couleur_mire());
    segment(c.fen, c.w, p0, p1);
    double v[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Coincident points have no direction; the test also prevents a division by zero. A difference
    // of (3, 4, 0) becomes (0.6, 0.8, 0).
    if (l > tolC) {
        sysattribut_tracer_couleur(4);
        for (double& e : v) e /= l;
        double o[3] = {p0[0], p0[1], p0[2]};
        plvecteur_3d(c.fen, c.w, o, v);
    }
    retour_grille(c, x, y);
}

// 142: the perpendicular from the cursor to the line P0 P1, or the block along it.
void perpendiculaire(MireCtx& c, double* x, double* y)
{
    affiche(c);
    double seg[6];
    if (dro_pt_dr(c.P, mactuel.e1, 1, seg) != 0) return;
    // A fixed altitude flattens both ends to the cursor's height. Otherwise a height given in the
    // record changes the first end alone, and the second keeps the one dro_pt_dr computed.
    if (bstate[BS_ALTITUDE])
        seg[2] = seg[5] = c.P[2];
    else if (std::fabs(mactuel.e3[7]) < infiniC / 10)
        seg[2] = mactuel.e3[7];
    if (istate[IS_MODE_SAISIE_BLOC] == 0)
        plelement(2, c.fen, c.w, seg, texte_mire);
    else
        trace_bloc_segment(c.fen, c.w, seg);
    retour_grille(c, x, y);
}

// 130, 160: the first point of a segment or a slot, chained from the previous element.
void premier_point_chaine(MireCtx& c, double* x, double* y, double X, double Y)
{
    // Chaining needs both the option and a previous element; MAXELT_gen marks that there is none.
    const bool chaine = bstate[BS_SUITE] && istate[IS_ELEMENT_SUITE] != MAXELT_gen;
    if (!chaine) {
        if (!projette_mire_3d(c, X, Y, rstate[RS_ALTITUDE])) return;
        affiche(c);
        if (mactuel.t == 130) plelement(1, c.fen, c.w, c.P, texte_mire);
        retour_grille(c, x, y);
        // This function closes the pass itself, since mireco3d1 returns right after calling it.
        fin_mire(c);
        return;
    }
    int a = 0, b = 0;
    // Fills e1 with the free end to chain from, so q must be read after this call; a result of 0
    // abandons the figure.
    if (suite_digit(istate[IS_MODE_SAISIE_BLOC], &a, &b, mactuel.e1) == 0) return;
    if (!projette_mire_3d(c, X, Y, 0)) return;
    double q[3];
    std::memcpy(q, mactuel.e1, sizeof q);
    // Coordinates are shown relative to the chained end by lending it the grid origin. The origin
    // is shared, so it has to be restored before anything else can return.
    const double origine[2] = {rstate[RS_ORIGINE_GRILLE_X], rstate[RS_ORIGINE_GRILLE_Y]};
    rstate[RS_ORIGINE_GRILLE_X] = q[0], rstate[RS_ORIGINE_GRILLE_Y] = q[1];
    affiche(c);
    rstate[RS_ORIGINE_GRILLE_X] = origine[0], rstate[RS_ORIGINE_GRILLE_Y] = origine[1];
    if (mactuel.t == 130) {
        angulaire_mire(c.fen, q, c.P);
        if (istate[IS_MODE_SAISIE_BLOC] == 0) {
            segment(c.fen, c.w, c.P, q);
        } else {
            double seg[6] = {q[0], q[1], q[2], c.P[0], c.P[1], c.P[2]};
            trace_bloc_segment(c.fen, c.w, seg);
        }
    } else {
        // The slot travels as nine doubles with its half width in the last one.
        double rainure[9] = {q[0], q[1], q[2], c.P[0], c.P[1], c.P[2], 0, 0, rstate[RS_SURFACAGE] / 2};
        int change = 0;
        pr_traite_obstacle_srf(2, 1, rainure, &change);
        // When the obstacle treatment moves the far end, c.P follows, so the slot drawn and the
        // cursor returned agree.
        if (change) std::memcpy(c.P, rainure + 3, 3 * sizeof(double));
        double trace[9] = {c.P[0], c.P[1], c.P[2], q[0], q[1], q[2], 0, 0, rstate[RS_SURFACAGE] / 2};
        plelement(1012, c.fen, c.w, trace, texte_mire);
    }
    if (bstate[BS_GRILLE] || bstate[BS_GRILLE_RETICULAIRE]) retour_mire(c, c.P, x, y);
    fin_mire(c);
}

// 133, 191: the edges of the box between two points as the window sees it.
void boite(MireCtx& c, const double* a, const double* b)
{
    double box[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    double q[24];
    // The count tells how many distinct corners the view shows: 2 give one line, 4 a rectangle, 8
    // the full twelve edges. Fewer than 2 draw nothing.
    const int n = boite_englobante_fen_forcee(c.fen, c.w, box, q);
    auto ligne = [&q](int i, int j) { xline(q[3 * i], q[3 * i + 1], q[3 * j], q[3 * j + 1]); };
    if (n >= 2) ligne(0, 1);
    // Corners are numbered so that neighbours differ by one binary digit; the outline is therefore
    // 0, 1, 3, 2 and not 0, 1, 2, 3.
    if (n >= 4) ligne(1, 3), ligne(3, 2), ligne(2, 0);
    if (n == 8) {
        ligne(4, 5), ligne(5, 7), ligne(7, 6), ligne(6, 4);
        ligne(0, 4), ligne(1, 5), ligne(3, 7), ligne(2, 6);
    }
}

// 199: the rectangle in the window's view between the cursor and P0.
void rectangle_vue(MireCtx& c, double X, double Y)
{
    double q[3];
    // proj_3d replaces the point by its view coordinates, so it gets a copy and the record stays
    // in model coordinates. The view frame must be computed before that call.
    std::memcpy(q, point(0), sizeof q);
    calcule_repere_fen_forcee_3d(ma[c.fen], np[c.fen], c.w);
    proj_3d(1, q);
    xline(X, Y, q[0], Y);
    xline(q[0], Y, q[0], q[1]);
    xline(q[0], q[1], X, q[1]);
    xline(X, q[1], X, Y);
}

// Types for which mireco3d1 leaves without projecting or drawing.
bool sans_figure(int t)
{
    return (t >= 102 && t <= 105) || t == 107 || t == 162 || t == 163 || t == 165 || t == 166 ||
           (t >= 174 && t <= 179);
}

}  // namespace

// Returns 0 in every case and reports through *x and *y. The chained types and the two view types
// are dispatched first, because they do their own projection or need no point in the work plane.
int mireco3d1(double* x, double* y, int fen)
{
    MireCtx c;
    prepare_mire_3d(c, fen);
    const int t = mactuel.t;
    if (fen < 1 || fen >= NB_FENETRES_STATE || sans_figure(t)) return 0;
    if (t == 130 || t == 160) {
        premier_point_chaine(c, x, y, *x, *y);
        return 0;
    }
    if (t == 199 || t == 191) {
        c.courante = get_fenetre();
        select_fenetre(fen);
        double X = 0, Y = 0;
        systouser(*x, *y, &X, &Y);
        if (t == 199)
            rectangle_vue(c, X, Y);
        else
            boite(c, point(0), point(3));
        fin_mire(c);
        return 0;
    }
    // A cut is sought at the height of the picked element, not at the current work altitude.
    const double z = t == 106 ? mactuel.e1[2] : rstate[RS_ALTITUDE];
    if (!projette_mire_3d(c, *x, *y, z)) return 0;
    switch (t) {
    case 100:
        bloc_point_libre(c);
        affiche(c);
        retour_grille(c, x, y);
        break;
    case 101:
    case 164:
        segment_premier_point(c, x, y);
        break;
    case 106:
        marque_coupe(c, x, y);
        break;
    case 108:
        affiche(c);
        segment(fen, c.w, c.P, point(0));
        segment(fen, c.w, c.P, point(1));
        segment(fen, c.w, point(0), point(1));
        retour_grille(c, x, y);
        break;
    // The triangle joins three stored points, so it stays still while the cursor moves; 108 uses
    // the cursor as its third corner.
    case 109:
        segment(fen, c.w, point(0), point(1));
        segment(fen, c.w, point(1), point(2));
        segment(fen, c.w, point(0), point(2));
        affiche(c);
        retour_grille(c, x, y);
        break;
    case 231:
        direction_deux_points(c, x, y);
        break;
    case 142:
        perpendiculaire(c, x, y);
        break;
    case 133:
        boite(c, c.P, point(0));
        break;
    // The four sides run cursor, P0, P1, P2 and back to the cursor.
    case 223:
        affiche(c);
        segment(fen, c.w, c.P, point(0));
        segment(fen, c.w, c.P, point(2));
        segment(fen, c.w, point(1), point(2));
        segment(fen, c.w, point(1), point(0));
        retour_grille(c, x, y);
        break;
    default:
        break;
    }
    fin_mire(c);
    return 0;
}

// For type 137, joins the cursor to the nearest place on the picked segment: the foot of the
// perpendicular when it lies on the segment, otherwise the nearer end. Other types act as a plain
// point, and do nothing unless coordinates or the grid are displayed.
int mireco3d2(double* x, double* y, int fen)
{
    MireCtx c;
    prepare_mire_3d(c, fen, 101);
    if (fen < 1 || fen >= NB_FENETRES_STATE) return 0;
    if (mactuel.t != 137) {
        if (!bstate[BS_AFFICHAGE_COORDONNEES] && !bstate[BS_GRILLE]) return 0;
        if (!projette_mire_3d(c, *x, *y, rstate[RS_ALTITUDE])) return 0;
        affiche(c);
        retour_grille(c, x, y);
        fin_mire(c);
        return 0;
    }
    if (!projette_mire_3d(c, *x, *y, rstate[RS_ALTITUDE])) return 0;
    affiche_mire(c.k, 2, &c.P[0], &c.P[1]);
    char vide[1] = "";
    const double* p0 = mactuel.e1;
    const double* p1 = mactuel.e1 + 3;
    double seg[6];
    if (dro_pt_dr(c.P, mactuel.e1, 1, seg) == 0) {
        const double* F = seg + 3;
        if (pappad(F, mactuel.e1, 1)) {
            const double l = std::hypot(p1[0] - p0[0], p1[1] - p0[1]);
            const double f = std::hypot(F[0] - p0[0], F[1] - p0[1]);
            seg[2] = c.P[2];
            // The foot takes its height from its place along the segment: from (0,0,0) to
            // (10,0,4), a foot at x = 2.5 gets height 1. A segment with no length in plan uses the
            // first point's height.
            seg[5] = l > 0 ? p0[2] + (p1[2] - p0[2]) * f / l : p0[2];
            plelement(2, fen, c.w, seg, vide);
        } else {
            double copie[6];
            std::memcpy(copie, mactuel.e1, sizeof copie);
            // The end farther from the foot is replaced by the cursor, leaving the nearer end
            // joined to it. On a segment from x = 0 to 10 with the foot at 13, the distances are
            // 13 and 3, so the first end is replaced.
            const bool loin1 = std::hypot(F[0] - p1[0], F[1] - p1[1]) > std::hypot(F[0] - p0[0], F[1] - p0[1]);
            double* bout = loin1 ? copie + 3 : copie;
            bout[0] = c.P[0], bout[1] = c.P[1], bout[2] = 0;
            plelement(2, fen, c.w, copie, vide);
        }
    }
    retour_grille(c, x, y);
    fin_mire(c);
    return 0;
}
