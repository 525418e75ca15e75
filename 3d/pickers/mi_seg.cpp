// Segment and line pickers: the segment, unbounded line, block or slot from the first pick to
// the cursor, perpendiculars, parallels and tangents to a picked element, the bisector of two
// lines, two rays, and the dynamic stretch that follows the cursor.
#include "zvmi.h"
#include "mi_int.h"

#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "fi_abs.h"
#include "ge_int.h"
#include "ge_man11.h"
#include "gr_ent.h"
#include "gr_uti.h"

namespace {

// Draws pick feedback in a window for the command record mactuel. mire_seg3d prepares a MireCtx,
// projects the cursor into c.P at the working altitude and picks one helper by the record type t.
// The helper computes its geometry from e1, e2 or e3, hands it to the drawing calls, and may write
// an adjusted c.P back to the caller's x and y. Block mode, the bounded-segment flag, lengths and
// offsets come from the global state arrays, so the same type can give a line, a segment, a slot
// or a block.
char texte_mire[80];

bool dans(int t, std::initializer_list<int> l)
{
    for (int v : l)
        if (v == t) return true;
    return false;
}

// Packs both ends into the nine-value array that plelement takes, with the last three values left
// at zero. The callers here use kind 5 for an unbounded line and kind 2 for a segment.
void trace(int kind, const MireCtx& c, const double* a, const double* b)
{
    double s[9] = {a[0], a[1], a[2], b[0], b[1], b[2], 0, 0, 0};
    plelement(kind, c.fen, c.w, s, texte_mire);
}

void rainure(const MireCtx& c, const double* a, const double* b)
{
    // The last value carries half of the surfacing width; offre_obstacle fills its array the same
    // way, so the hook is offered the slot that would be drawn.
    double s[9] = {a[0], a[1], a[2], b[0], b[1], b[2], 0, 0, rstate[RS_SURFACAGE] / 2};
    plelement(1012, c.fen, c.w, s, texte_mire);
}

// The slot (q, p) offered to the obstacle hook; p takes its second end when the hook changed it.
void offre_obstacle(const double* q, double* p, bool suivre)
{
    double s[9] = {q[0], q[1], q[2], p[0], p[1], p[2], 0, 0, rstate[RS_SURFACAGE] / 2};
    int change = 0;
    pr_traite_obstacle_srf(2, 1, s, &change);
    // With suivre false the hook is still called, but its answer is dropped and p keeps the
    // caller's value.
    if (change && suivre) std::memcpy(p, s + 3, 3 * sizeof(double));
}

// The line figure from S along u of line mode 0 or 3 (length ell) with its parallels, whose base
// pair is (a, b); or in mode 1 and 2 the fixed-length block (sens -1 lays it backwards).
void figure_ligne(const MireCtx& c, const double* S, const double* u, double ell, const double* a,
                  const double* b, bool paralleles_infinies, double sens)
{
    const int mode = istate[IS_MODE_SAISIE_BLOC];
    // The fixed-length block needs only S, u and sens; ell, a and b play no part in these two
    // modes.
    if (mode == 1 || mode == 2) {
        trace_bloc_fixe(c.fen, c.w, mode, S, u, sens);
        return;
    }
    if (mode != 0 && mode != 3) return;
    const int kind = mode == 0 ? 5 : 2;
    // ell may be negative, which puts the end behind S; tangente relies on this.
    const double fin[3] = {S[0] + ell * u[0], S[1] + ell * u[1], S[2] + ell * u[2]};
    trace(kind, c, S, fin);
    if (!bstate[BS_DROITES_MULTIPLES]) return;
    // n is u turned a quarter turn counter-clockwise, so a positive offset lies to the left of u.
    // With u = (1, 0) and an offset of 10, the pair (a, b) moves up by 10 in y.
    const double n[2] = {-u[1], u[0]};
    // The offsets sit in consecutive state entries, and at most four are read however large the
    // configured count is.
    for (int j = 0; j < istate[IS_NB_DECALAGES_SEGMENT] && j < 4; j++) {
        const double o = rstate[RS_DECALAGE_SEGMENT_1 + j];
        const double pa[3] = {a[0] + o * n[0], a[1] + o * n[1], a[2]};
        const double pb[3] = {b[0] + o * n[0], b[1] + o * n[1], b[2]};
        trace(paralleles_infinies ? 5 : kind, c, pa, pb);
    }
}

// The angle of the reference direction of e2 (two points), 0 when they coincide.
double angle_reference()
{
    const double* r = mactuel.e2;
    // Either axis exceeding the tolerance is enough to give a direction. The callers subtract this
    // angle to express a displacement relative to the reference direction.
    if (std::fabs(r[3] - r[0]) > tolmC || std::fabs(r[4] - r[1]) > tolmC) return angle(r[3] - r[0], r[4] - r[1]);
    return 0;
}

void retour(const MireCtx& c, double* x, double* y, bool condition)
{
    if (condition) retour_mire(c, c.P, x, y);
}

// 121, 124, 127, 159, 192, 216, 217, 233, 234: from the first point Q.
void premier_point(MireCtx& c, double* x, double* y)
{
    const int t = mactuel.t;
    const int mode = istate[IS_MODE_SAISIE_BLOC];
    double q[3];
    std::memcpy(q, mactuel.e1, sizeof q);
    if (dans(t, {121, 124, 217, 234})) q[2] = c.P[2] = rstate[RS_ALTITUDE];
    // An unbounded line exists only without the bounded flag and in mode 0 or 3; the fixed blocks
    // of modes 1 and 2 make this false.
    const bool libre = bstate[BS_SEGMENT_BORNE] == 0 && (mode == 0 || mode == 3);
    // 121, 124 and 217 take the line figure whatever the flag or mode, the next four only when
    // libre holds; 192 and 233 never take it.
    const bool route1 = dans(t, {121, 124, 217}) || (dans(t, {127, 159, 216, 234}) && libre);
    if (route1) {
        // This leaves 124, 159 and 234, whose line is aimed from q at the plane's origin instead
        // of the cursor. The replaced c.P also feeds the displayed values and the write-back
        // below.
        if (!dans(t, {121, 127, 216, 217})) c.P[0] = c.P[1] = 0;
        angulaire_mire(c.fen, q, c.P);
        double u[3];
        vect_norme_3d(q, c.P, u);
        figure_ligne(c, q, u, rstate[RS_LONGUEUR_SEGMENT], c.P, q, false, 1);
    } else if (t == 233) {
        // Applied once per move: the erasing call at the last position finds no displacement.
        angulaire_mire(c.fen, q, c.P);
        // The last applied position is kept in the record itself, after the first point, so it
        // survives between calls. From (100, 100, 0) to (110, 100, 0) the stretch is (10, 0, 0); a
        // second call at the same place then finds a zero length.
        double* derniere = mactuel.e1 + 3;
        double v[3] = {c.P[0] - derniere[0], c.P[1] - derniere[1], c.P[2] - derniere[2]};
        if (std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) > tolC) {
            effectue_stretchinggeom(c.w, v);
            std::memcpy(derniere, c.P, 3 * sizeof(double));
        }
    } else if (t == 159) {
        // The hook comes before the drawing because it may move c.P, and both the slot and the
        // written-back position must use the moved end.
        offre_obstacle(q, c.P, true);
        rainure(c, c.P, q);
    } else {
        angulaire_mire(c.fen, q, c.P);
        if (mode == 0) {
            trace(2, c, c.P, q);
        } else {
            double seg[6] = {q[0], q[1], q[2], c.P[0], c.P[1], c.P[2]};
            trace_bloc_segment(c.fen, c.w, seg);
        }
    }
    // A cursor on q has no direction, so nothing is shown then. The vector runs from the cursor to
    // q, hence the minus signs in the display: q = (100, 100) and cursor (130, 140) with no
    // reference give (-30, -40) before gril, shown as 30 and 40.
    if (dans(t, {121, 124, 217}) && (std::fabs(q[0] - c.P[0]) > tolmC || std::fabs(q[1] - c.P[1]) > tolmC)) {
        const double a = angle(q[0] - c.P[0], q[1] - c.P[1]) - angle_reference();
        const double r = std::hypot(q[0] - c.P[0], q[1] - c.P[1]);
        double v[2] = {r * std::cos(a), r * std::sin(a)};
        gril(100, &v[0], &v[1]);
        affichage(0, 3, -v[0], -v[1]);
    }
    if (t == 234) affichage(0, 3, c.P[0] - q[0], c.P[1] - q[1]);
    retour(c, x, y, bstate[BS_GRILLE] || bstate[BS_GRILLE_RETICULAIRE]);
}

// 122, 157: the perpendicular from the cursor to the picked line.
void perpendiculaire(MireCtx& c, double* x, double* y)
{
    double seg[6];
    // When no perpendicular can be computed, there is no figure and x and y stay as they were;
    // mire_seg3d still reaches fin_mire.
    if (dro_pt_dr(c.P, mactuel.e1, 1, seg) != 0) return;
    seg[2] = seg[5] = c.P[2];
    const double* pied = seg + 3;
    if (bstate[BS_SEGMENT_BORNE] == 0 && istate[IS_MODE_SAISIE_BLOC] == 0) {
        trace(5, c, c.P, pied);
    } else if (mactuel.t == 157) {
        // Tested before the block mode, so a 157 that is not an unbounded line gives a slot in
        // every mode.
        offre_obstacle(pied, c.P, true);
        rainure(c, c.P, pied);
    } else if (istate[IS_MODE_SAISIE_BLOC] == 0) {
        trace(2, c, c.P, pied);
    } else {
        double s[6] = {pied[0], pied[1], pied[2], c.P[0], c.P[1], c.P[2]};
        trace_bloc_segment(c.fen, c.w, s);
    }
    retour(c, x, y, bstate[BS_GRILLE]);
}

// 123: the parallel to the picked line through the cursor, its distance snapped and shown.
void parallele(MireCtx& c, double* x, double* y)
{
    const double* l = mactuel.e1;
    const double d[3] = {l[3] - l[0], l[4] - l[1], 0};
    c.P[2] = rstate[RS_ALTITUDE];
    const double b[3] = {c.P[0] + d[0], c.P[1] + d[1], rstate[RS_ALTITUDE]};
    double u[3];
    vect_norme_3d(c.P, b, u);
    figure_ligne(c, c.P, u, rstate[RS_LONGUEUR_SEGMENT], c.P, b, false, 1);
    const double n = std::hypot(d[0], d[1]);
    if (n > tolmC) {
        const double ux = d[0] / n, uy = d[1] / n;
        // Signed distance from the line, positive on the left of its direction. Along the x axis
        // at y = 100 with the cursor at y = 163, s is 63; if gril gives 60, corr is -3 and c.P
        // moves to y = 160. The figure above was already drawn through the unsnapped cursor.
        double s = ux * (c.P[1] - l[1]) - uy * (c.P[0] - l[0]);
        const double avant = s;
        double rien = 0;
        gril(10, &s, &rien);
        const double corr = s - avant;
        c.P[0] -= corr * uy;
        c.P[1] += corr * ux;
        affichage(0, 6, std::fabs(s), 0);
    }
    retour(c, x, y, bstate[BS_GRILLE]);
}

// 125, 126, 158: the tangent from the cursor to the picked circle.
void tangente(MireCtx& c, double* x, double* y)
{
    const int t = mactuel.t;
    const double* e = mactuel.e1;
    int cote = 1;
    // For 126 the cursor's side of the line through the record's second and third points chooses
    // between the two tangents; the other types keep side 1.
    if (t == 126) cote = signe((c.P[1] - e[7]) * (e[6] - e[3]) - (c.P[0] - e[6]) * (e[7] - e[4]));
    double paire[6];
    if (dro_pt_cr(c.P, e, 0, cote, paire) != 0) return;
    paire[2] = paire[5] = rstate[RS_ALTITUDE];
    const double* T = paire;
    double u[3];
    vect_norme_3d(T, paire + 3, u);
    const int mode = istate[IS_MODE_SAISIE_BLOC];
    const double L = rstate[RS_LONGUEUR_SEGMENT];
    if (t == 125 || (bstate[BS_SEGMENT_BORNE] == 0 && (mode == 0 || mode == 3))) {
        // The same point that figure_ligne reaches from T with length -L, so the parallels are
        // based on the drawn line.
        const double W[3] = {T[0] - L * u[0], T[1] - L * u[1], T[2] - L * u[2]};
        figure_ligne(c, T, u, -L, T, W, true, -1);
    } else if (t == 158) {
        double p[3] = {paire[3], paire[4], paire[5]};
        // The false keeps the drawn slot on the computed tangent whatever the hook answers.
        offre_obstacle(T, p, false);
        rainure(c, T, paire + 3);
    } else if (mode == 0) {
        trace(2, c, T, paire + 3);
    } else {
        trace_bloc_segment(c.fen, c.w, paire);
    }
    if (t == 125) {
        const bool ligne = mode == 0 || mode == 3;
        const double W[2] = {ligne ? T[0] - L * u[0] : c.P[0], ligne ? T[1] - L * u[1] : c.P[1]};
        // Measured outwards from T, so unlike in premier_point the displayed values need no change
        // of sign.
        const double a = angle(W[0] - T[0], W[1] - T[1]) - angle_reference();
        const double r = std::hypot(W[0] - T[0], W[1] - T[1]);
        double v[2] = {r * std::cos(a), r * std::sin(a)};
        gril(100, &v[0], &v[1]);
        affichage(0, 3, v[0], v[1]);
        c.P[0] = T[0] + v[0];
        c.P[1] = T[1] + v[1];
    }
    retour(c, x, y, bstate[BS_GRILLE]);
}

// 131: the bisector of the angle of the two picked lines in which the cursor lies.
void bissectrice(MireCtx& c, double* x, double* y)
{
    int m1 = int(mactuel.e3[1]), m2 = int(mactuel.e3[3]);
    double I[9] = {};
    if (point_inter2elts(0, c.w, int(mactuel.e3[0]), &m1, int(mactuel.e3[2]), &m2, I) == 0) {
        I[2] = rstate[RS_ALTITUDE];
        plelement(1, c.fen, c.w, I, texte_mire);
        const double* a = mactuel.e1;
        const double* b = mactuel.e2;
        const double d1[2] = {a[3] - a[0], a[4] - a[1]}, d2[2] = {b[3] - b[0], b[4] - b[1]};
        const double l1 = std::hypot(d1[0], d1[1]), l2 = std::hypot(d2[0], d2[1]);
        if (l1 > 0 && l2 > 0) {
            const int k = signe(d1[0] * d2[1] - d1[1] * d2[0]);
            // s1 tells on which side along d2 the cursor lies and s2 on which side along d1; k
            // makes both independent of the lines' relative orientation. With d1 = (1, 0), d2 =
            // (0, 1) and the cursor at (-3, 1) from I, s1 = 1 and s2 = -1, so f is I + 2(-1, 1),
            // in the cursor's quadrant.
            const int s1 = signe(d1[0] * (c.P[1] - I[1]) - d1[1] * (c.P[0] - I[0])) * k;
            const int s2 = signe(d2[0] * (c.P[1] - I[1]) - d2[1] * (c.P[0] - I[0])) * -k;
            const double f[3] = {I[0] + 2 * (s2 * d1[0] / l1 + s1 * d2[0] / l2),
                                 I[1] + 2 * (s2 * d1[1] / l1 + s1 * d2[1] / l2), rstate[RS_ALTITUDE]};
            trace(5, c, I, f);
        }
    }
    retour(c, x, y, bstate[BS_GRILLE]);
}

// 198: rays from the cursor to A and B; the figure follows the unsnapped cursor.
void deux_rayons(MireCtx& c, double* x, double* y)
{
    const double* A = mactuel.e1;
    const double* B = mactuel.e2;
    trace(2, c, c.P, A);
    if (!test_pts_confondu(A, B)) trace(2, c, c.P, B);
    affiche_mire(c.k, 1, &c.P[0], &c.P[1]);
    retour(c, x, y, bstate[BS_GRILLE]);
}

}  // namespace

int mire_seg3d(double* x, double* y, int fen)
{
    MireCtx c;
    prepare_mire_3d(c, fen);
    if (fen < 1 || fen >= NB_FENETRES_STATE) return 0;
    if (!projette_mire_3d(c, *x, *y, rstate[RS_ALTITUDE])) return 0;
    const int t = mactuel.t;
    // The types left out show their own values: a displacement or distance through affichage, or
    // for 198 the coordinates after its rays are drawn.
    if (dans(t, {122, 126, 127, 131, 157, 158, 159, 192, 216, 233})) affiche_mire(c.k, 1, &c.P[0], &c.P[1]);
    if (dans(t, {121, 124, 127, 159, 192, 216, 217, 233, 234}))
        premier_point(c, x, y);
    else if (t == 122 || t == 157)
        perpendiculaire(c, x, y);
    else if (t == 123)
        parallele(c, x, y);
    else if (t == 125 || t == 126 || t == 158)
        tangente(c, x, y);
    else if (t == 131)
        bissectrice(c, x, y);
    else if (t == 198)
        deux_rayons(c, x, y);
    // A type with no branch above draws nothing but still ends the context here.
    fin_mire(c);
    return 0;
}
