// Drawing of patches in the graphic windows: the grid of iso-curves, the pole net and the
// border polylines of a surface's display record.
#include "su_cal_f.h"
#include "su_cal_int.h"
#include "su_dra_int.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_fil.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bd_pla.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"
#include "gr_sym.h"
#include "ge_tra.h"
#include "zvsu.h"

#include <cmath>
#include <vector>

namespace {

// The window drawn alone, with its own projection.
constexpr int FENETRE_SEULE = 17;

// Parameters 0, pas, 2 pas, ... while at most 1 + pas / 2.
int nombre_pas(double pas) { return (int)std::trunc((1 + pas / 2) / pas) + 1; }

// One iso-curve: the fixed parameter in u (le_long_de_v) or in v, points at the step.
void iso(int proj, const CARREAU& c, bool le_long_de_v, double fixe, double pas)
{
    // With pas 0.25 the count is trunc(1.125 / 0.25) + 1 = 5, for the parameters 0 to 1. The half
    // step keeps the last point when rounding moves it just past 1.
    const int n = nombre_pas(pas);
    std::vector<double> p((size_t)n * 3, 0.0);
    for (int k = 0; k < n; k++) {
        const double t = k * pas;
        if (le_long_de_v)
            point_carreau(c, fixe, t, &p[(size_t)k * 3]);
        else
            point_carreau(c, t, fixe, &p[(size_t)k * 3]);
    }
    if (proj)
        proj_3d(n, p.data());
    xpolyline(p.data(), n);
}

int interrompu(int k) { return k == 1 || k == 5; }

}  // namespace

// The projection overwrites pts, so a caller that has already projected its points passes proj 0,
// as trace_poles_carreau does.
int su_polygone_poles(int proj, double* pts, int n, int pas, int couleur)
{
    if (proj)
        proj_3d(n, pts);
    for (int i = 0; i < n; i++) {
        const double* q = pts + (size_t)i * 3;
        if (i == 0 || i == n - 1) {
            sysattribut_tracer_couleur(7);
            sysattribut_tracer_intensite(8);
            xpole(q[0], q[1]);
            sysattribut_tracer_intensite(0);
        } else {
            // Set again for each inner pole, because the turn before leaves colour 7 or 8 current.
            sysattribut_tracer_couleur(couleur);
            xpole(q[0], q[1]);
        }
        if (i > 0) {
            sysattribut_tracer_couleur(8);
            // With pas 1, q[-3] and q[-2] are x and y of point i - 1; the first point has no leg.
            xline(q[-3 * pas], q[-3 * pas + 1], q[0], q[1]);
        }
    }
    return 0;
}

void su_cartesiens(const double* poles, int n, int w, double* pts)
{
    for (int i = 0; i < n; i++) {
        const double* q = poles + (size_t)i * w;
        // The pole (2, 4, 6) with weight 2 gives (1, 2, 3). A weight of magnitude tolmC or less
        // counts as 1, which avoids dividing by almost zero.
        const double s = w == 4 && std::fabs(q[3]) > tolmC ? q[3] : 1.0;
        for (int c = 0; c < 3; c++)
            pts[(size_t)i * 3 + c] = q[c] / s;
    }
}

// The pole net of a pole patch: each row as a polygon with its end poles marked, then the legs
// of each column.
int trace_poles_carreau(int proj, CARREAU c)
{
    // A patch of cas 5, the Coons form built by ecrit_carreau_coons, holds boundary curves and no
    // pole grid, so nothing is drawn for it.
    if (c.cas < 1 || c.cas > 4 || !c.adrpts || c.nbpu < 1 || c.nbpv < 1)
        return 0;
    // Read before any drawing, since su_polygone_poles changes the current colour.
    const int couleur = lecattribut_tracer_couleur(), n = c.nbpu * c.nbpv;
    std::vector<double> p((size_t)n * 3);
    su_cartesiens(c.adrpts, n, su_largeur(c.cas), p.data());
    if (proj)
        proj_3d(n, p.data());
    for (int j = 0; j < c.nbpv; j++) {
        su_polygone_poles(0, &p[(size_t)j * c.nbpu * 3], c.nbpu, 1, couleur);
        const int k = brkkbd();
        if (interrompu(k))
            return k;
    }
    sysattribut_tracer_couleur(8);
    for (int i = 0; i < c.nbpu; i++) {
        for (int j = 1; j < c.nbpv; j++) {
            // Poles lie row by row, nbpu to a row: with nbpu 4, the pole of column 1 in row 2 has
            // index 2 * 4 + 1 = 9.
            const double* a = &p[((size_t)(j - 1) * c.nbpu + i) * 3];
            const double* b = &p[((size_t)j * c.nbpu + i) * 3];
            xline(a[0], a[1], b[0], b[1]);
        }
        const int k = brkkbd();
        if (interrompu(k))
            return k;
    }
    return 0;
}

int plcarreau_simple(int proj, double*, CARREAU c, double u_espace, double u_pas, double v_espace, double v_pas,
                     int avec_poles)
{
    // A step below tolC, such as the 0 that plcarreau passes for a zero count, becomes 1. That
    // leaves the two values 0 and 1: just the border curves for a spacing, a single chord for a
    // sampling step.
    for (double* s : {&u_espace, &u_pas, &v_espace, &v_pas})
        if (*s < tolC)
            *s = 1.0;
    for (int k = 0; k < nombre_pas(u_espace); k++) {
        iso(proj, c, true, k * u_espace, v_pas);
        const int b = brkkbd();
        if (interrompu(b))
            return b;
    }
    for (int k = 0; k < nombre_pas(v_espace); k++) {
        iso(proj, c, false, k * v_espace, u_pas);
        const int b = brkkbd();
        if (interrompu(b))
            return b;
    }
    return avec_poles ? trace_poles_carreau(proj, c) : 0;
}

int plcarreau(int fenetre, CARREAU* c, int avec_poles)
{
    if (fenetre < 0 || !c)
        return 0;
    // nbu 4 gives a spacing of 0.25, hence five curves. nb sets the sampling step in both
    // directions.
    const double ue = c->nbu ? 1.0 / c->nbu : 0.0, up = c->nb ? 1.0 / c->nb : 0.0;
    const double ve = c->nbv ? 1.0 / c->nbv : 0.0, vp = up;
    auto dessine = [&](int w) {
        double cadre[4];
        int proj = 0;
        select_fenetre(w);
        cadre_exact_fenetre(w, cadre);
        // A window that is refused returns 0, so the walk goes on with the next one.
        if (affecte_proj_valid(fenetre, w, c->nplan, &proj))
            return plcarreau_simple(proj, cadre, *c, ue, up, ve, vp, avec_poles);
        return 0;
    };
    if (fenetre == FENETRE_SEULE) {
        dessine(fenetre);
    } else {
        for (int i = istate[IS_NB_FENETRES]; i >= 1; i--) {
            const int w = ordfen[i];
            if (w <= 0 || (w != fenetre && (indfen[w] != 0 || istate[IS_MODE_FENETRE_UNIQUE] == 1)))
                continue;
            if (interrompu(dessine(w)))
                break;
        }
    }
    select_fenetre(fenetre);
    return 0;
}

int pl4iso_carreau(int fenetre, int elt)
{
    for (int i = istate[IS_NB_FENETRES]; i >= 1; i--) {
        const int w = ordfen[i];
        if (w <= 0 || (w != fenetre && indfen[w] != 0))
            continue;
        // The bit is cleared for each window and tested after the load, so trace_direct_geo runs
        // just where it has been set again since.
        annule_bit_dra(elt);
        double cadre[4];
        cadre_exact_fenetre(w, cadre);
        int proj = 0;
        if (affecte_proj_valid(fenetre, w, l_plan(elt), &proj))
            charge_direct(0, proj, 4, cadre, elt, w);
        if (lit_bit_dra(elt))
            trace_direct_geo(4, elt, w);
    }
    return 0;
}
