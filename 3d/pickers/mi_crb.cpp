// Curve and patch pickers: the control polygon of the points picked so far extended to the
// cursor with the curve those poles give, and a pole of a curve or patch dragged to the cursor.
#include "zvmi.h"
#include "mi_int.h"

#include <algorithm>
#include <cmath>

#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_cou.h"
#include "gr_ent.h"
#include "gr_gfx.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

char texte_mire[80];

// The polygon of the points picked so far ending at the cursor, and the curve of those poles.
void points_courbe(const MireCtx& c)
{
    auto* r = reinterpret_cast<MIRE_POINTS_COURBE*>(mactuel.ptr);
    if (!r || !r->poles || r->n <= 0) return;
    int genre = mactuel.t;
    if (genre == 218) genre = istate[IS_VARIANTE_COURBE] == 1 ? 193 : istate[IS_VARIANTE_COURBE] == 2 ? 195 : 194;
    const int n = r->n;
    double* p = r->poles;
    std::copy(c.P, c.P + 3, p + 3 * n);
    for (int i = 0; i < n; i++) {
        double s[6] = {p[3 * i], p[3 * i + 1], p[3 * i + 2], p[3 * i + 3], p[3 * i + 4], p[3 * i + 5]};
        plelement(2, c.fen, c.w, s, texte_mire);
    }
    if (genre == 194 || n <= 1) return;
    sysattribut_tracer(2048, 6, 0, 0, 0);
    plcourbe_decomp(c.fen, c.w, genre - 93, p, n + 1, r->noeuds, r->nbnoeuds, r->degre, 20);
}

// Pole i (clamped to the net) of the previewed curve or patch at the cursor; a weighted pole
// keeps its weight and takes w times the point.
void place_pole(double* poles, int nb, int rat, int i, const double* P)
{
    if (!poles || nb <= 0) return;
    i = std::clamp(i, 0, nb - 1);
    double* q = poles + size_t(i) * size_t(3 + rat);
    const double w = rat ? q[3] : 1;
    for (int k = 0; k < 3; k++) q[k] = w * P[k];
}

void deplace_pole(const MireCtx& c)
{
    const int i = int(mactuel.e1[1]);
    if (mactuel.t == 219) {
        auto* k = reinterpret_cast<COURBE*>(mactuel.ptr);
        if (!k) return;
        place_pole(k->adrpts, k->nbp, k->rat ? 1 : 0, i, c.P);
        plcourbe(c.fen, c.w, k);
    } else {
        auto* k = reinterpret_cast<CARREAU*>(mactuel.ptr);
        if (!k) return;
        place_pole(k->adrpts, k->nbpu * k->nbpv, k->rat ? 1 : 0, i, c.P);
        plcarreau(c.fen, k, 0);
    }
}

}  // namespace

int mireb3d(double* x, double* y, int fen)
{
    MireCtx c;
    prepare_mire_3d(c, fen);
    if (fen < 1 || fen >= NB_FENETRES_STATE) return 0;
    const int t = mactuel.t;
    const bool connu = (t >= 193 && t <= 195) || (t >= 218 && t <= 220);
    if (!connu && !bstate[BS_AFFICHAGE_COORDONNEES] && !bstate[BS_GRILLE]) return 0;
    if (!projette_mire_3d(c, *x, *y, rstate[RS_ALTITUDE])) return 0;
    affiche_mire(c.k, 1, &c.P[0], &c.P[1]);
    if (t == 219 || t == 220)
        deplace_pole(c);
    else if (connu)
        points_courbe(c);
    if (bstate[BS_GRILLE]) retour_mire(c, c.P, x, y);
    fin_mire(c);
    return 0;
}
