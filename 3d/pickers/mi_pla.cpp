// Work-plane pickers: the trihedron of the plane that three points would create, in the variant
// of the picker number, with the triangle of the three points.
#include "zvmi.h"
#include "mi_int.h"

#include "ba_cal.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"

namespace {

// Arrow colours of the X, Y and Z axes, drawn at a raised intensity.
constexpr int COULEUR_X = 18, COULEUR_Y = 20, COULEUR_Z = 23;
constexpr int INTENSITE_AXES = 8;

// Bits of the number minus 180.
constexpr int INVERSE = 1, PREMIER_Y = 2, NORMALE_INVERSE = 4;

void axe(const MireCtx& c, int couleur, const double* O, const double* v)
{
    double o[3] = {O[0], O[1], O[2]}, d[3] = {v[0], v[1], v[2]};
    sysattribut_tracer_couleur(couleur);
    plvecteur_3d(c.fen, c.w, o, d);
}

// The axes of the plane through O, P1 (first direction) and P2; false for a degenerate direction
// or three points on one line.
bool triedre(int bits, const double* O, const double* P1, const double* P2, double* X, double* Y, double* Z)
{
    double u[3] = {P1[0] - O[0], P1[1] - O[1], P1[2] - O[2]};
    double v[3] = {P2[0] - O[0], P2[1] - O[1], P2[2] - O[2]};
    const double lu = norme_3d(u), lv = norme_3d(v);
    if (lu < tolC || lv < tolC) return false;
    const double s = bits & INVERSE ? -1 : 1;
    for (int i = 0; i < 3; i++) u[i] *= s / lu, v[i] *= s / lv;
    double n[3];
    if (bits & PREMIER_Y) {
        for (int i = 0; i < 3; i++) Y[i] = u[i];
        const double mv[3] = {-v[0], -v[1], -v[2]};
        if (vect_3d(mv, Y, n) < tolC) return false;
    } else {
        for (int i = 0; i < 3; i++) X[i] = u[i];
        if (vect_3d(X, v, n) < tolC) return false;
    }
    const double ln = norme_3d(n) * (bits & NORMALE_INVERSE ? -1 : 1);
    for (int i = 0; i < 3; i++) Z[i] = n[i] / ln;
    if (bits & PREMIER_Y)
        vect_3d(Y, Z, X);
    else
        vect_3d(Z, X, Y);
    return true;
}

}  // namespace

int mirep3d(double* x, double* y, int fen)
{
    MireCtx c;
    prepare_mire_3d(c, fen);
    if (fen < 1 || fen >= NB_FENETRES_STATE) return 0;
    const int t = mactuel.t;
    const bool variante = t >= 180 && t <= 187;
    if (!variante && !bstate[BS_AFFICHAGE_COORDONNEES] && !bstate[BS_GRILLE]) return 0;
    if (!projette_mire_3d(c, *x, *y, rstate[RS_ALTITUDE])) return 0;
    affiche_mire(c.k, 1, &c.P[0], &c.P[1]);
    if (variante) {
        const double* O = mactuel.e1;
        const double* P1 = mactuel.e1 + 3;
        const double* P2 = mactuel.e1 + 6;
        double X[3], Y[3], Z[3];
        if (!triedre(t - 180, O, P1, P2, X, Y, Z)) {
            fin_mire(c);
            return 0;
        }
        sysattribut_tracer_intensite(INTENSITE_AXES);
        axe(c, COULEUR_X, O, X);
        axe(c, COULEUR_Y, O, Y);
        axe(c, COULEUR_Z, O, Z);
        sysattribut_tracer_intensite(0);
        trace_segment_mire(c, O, P1);
        trace_segment_mire(c, P1, P2);
        trace_segment_mire(c, O, P2);
    }
    if (bstate[BS_GRILLE]) retour_mire(c, c.P, x, y);
    fin_mire(c);
    return 0;
}
