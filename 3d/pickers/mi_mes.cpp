// Measuring pickers: the shortest connection from the cursor to a circle of known radius or to
// an arc, and the half circle on the diameter from a first point to the cursor.
#include "zvmi.h"
#include "mi_int.h"

#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "ge_prj.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_uti.h"

namespace {

char texte_mire[80];

// Polar coordinates of these pickers are shown with this offset.
constexpr int OFF_POLAIRE = 101;

// 136: from the circle of centre P0 and radius e1[3] to the cursor, radially.
void depuis_cercle(const MireCtx& c, const double* Pp)
{
    const double* P0 = mactuel.e1;
    const double R = mactuel.e1[3];
    const double d[2] = {Pp[0] - P0[0], Pp[1] - P0[1]};
    const double L = std::hypot(d[0], d[1]);
    if (L <= tolC) return;
    const double q[3] = {P0[0] + R * d[0] / L, P0[1] + R * d[1] / L, P0[2]};
    trace_segment_mire(c, q, Pp);
}

// 138: from the arc (start P0, end P1, centre P2) to the cursor: the point of the arc towards
// the cursor, or the nearer end. A cursor on the centre gives no direction and no segment.
void depuis_arc(const MireCtx& c, const double* Pp)
{
    const double* P0 = mactuel.e1;
    const double* P1 = mactuel.e1 + 3;
    const double* P2 = mactuel.e1 + 6;
    const double R = std::hypot(P0[0] - P2[0], P0[1] - P2[1]);
    const double L = std::hypot(Pp[0] - P2[0], Pp[1] - P2[1]);
    if (L <= tolmC) return;
    double Q[3] = {P2[0] + R * (Pp[0] - P2[0]) / L, P2[1] + R * (Pp[1] - P2[1]) / L, P0[2]};
    if (pappac(Q, mactuel.e1, 1) == 0) {
        const double d0 = (Q[0] - P0[0]) * (Q[0] - P0[0]) + (Q[1] - P0[1]) * (Q[1] - P0[1]);
        const double d1 = (Q[0] - P1[0]) * (Q[0] - P1[0]) + (Q[1] - P1[1]) * (Q[1] - P1[1]);
        std::memcpy(Q, d0 < d1 ? P0 : P1, sizeof Q);
    }
    trace_segment_mire(c, Q, Pp);
}

// 139: the half circle from the first point to the cursor in the view's reference plane.
void demi_cercle(MireCtx& c, double* x, double* y)
{
    double P[3] = {c.X, c.Y, 0}, Pp[3] = {c.X, c.Y, 0};
    int V = -1;
    double A[3];
    if (point_planref(bstate[BS_OUI_3D], np[c.fen], P, Pp, &V) == 0 || validite_point(V, c.w, 1, mactuel.e1, A) == 0) return;
    const double M[2] = {(A[0] + Pp[0]) / 2, (A[1] + Pp[1]) / 2};
    double arc[9] = {A[0], A[1], A[2], Pp[0], Pp[1], A[2], M[0], M[1], A[2]};
    plelement(3, c.fen, V, arc, texte_mire);
    affiche_mire(c.k, 1, &P[0], &P[1]);
    if (bstate[BS_GRILLE]) retour_pixel(np[c.fen], V, P, x, y);
}

}  // namespace

int mirem3d(double* x, double* y, int fen)
{
    MireCtx c;
    prepare_mire_3d(c, fen, OFF_POLAIRE);
    if (fen < 1 || fen >= NB_FENETRES_STATE) return 0;
    const int t = mactuel.t;
    const bool figure = t == 136 || t == 138 || t == 139;
    if (!figure && !bstate[BS_AFFICHAGE_COORDONNEES] && !bstate[BS_GRILLE]) return 0;
    c.courante = get_fenetre();
    select_fenetre(fen);
    systouser(*x, *y, &c.X, &c.Y);
    if (t == 139) {
        demi_cercle(c, x, y);
    } else if (figure) {
        // The cursor point P stays as converted; only the figure uses its projection Pp.
        double P[3] = {c.X, c.Y, rstate[RS_ALTITUDE]}, Pp[3];
        if (point_projete_fen_forcee(fen, c.w, P, Pp) != 0) {
            if (t == 136)
                depuis_cercle(c, Pp);
            else
                depuis_arc(c, Pp);
            affiche_mire(c.k, t == 136 ? 2 : 1, &P[0], &P[1]);
            if (bstate[BS_GRILLE]) retour_mire(c, P, x, y);
        }
    } else {
        double P[3] = {c.X, c.Y, rstate[RS_ALTITUDE]}, inutile[3];
        int V = -1;
        point_planref(bstate[BS_OUI_3D], np[fen], P, inutile, &V);
        affiche_mire(c.k, 1, &P[0], &P[1]);
        if (bstate[BS_GRILLE]) retour_pixel(np[fen], V, P, x, y);
    }
    fin_mire(c);
    return 0;
}
