// Curve drawing: curves sampled at equal parameter steps and drawn as polylines in the windows
// that show their plane, and the display decomposition of curve elements for the display cache.
#include "zvco.h"

#include <cmath>

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_fil.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "co_int.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "gr_gfx.h"

namespace {

// Samples of step s: t = 0, s, 2s ... while t <= 1 + s/2.
int nb_echantillons(double s) { return int(std::trunc((1 + s / 2) / s)) + 1; }

// The points of the samples into pts (3 doubles each); evaluation failures leave what
// pt_courbe wrote.
void echantillonne(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double s, int n,
                   double* pts)
{
    // The count lets t run half a step past 1 so that rounding cannot lose the end point: a step
    // of 0.1 gives 1.05 / 0.1, cut to 10, plus 1, so 11 samples. The clamp keeps the last one from
    // passing the end of the curve.
    double t = 0;
    for (int i = 0; i < n; i++, t += s) pt_courbe(poles, npoles, degree, knots, nknots, kind, std::min(t, 1.0), pts + 3 * i);
}

// Window 17 is handled alone. For another window the list ordfen is run from its last entry down
// to 1.
void dessine_fenetres(int fenetre, int plan, int type, double* poles, int npoles, double* knots, int nknots,
                      int degree, double pas)
{
    if (fenetre < 0) return;
    double cadre[4];
    int proj = 0;
    if (fenetre == 17) {
        select_fenetre(17);
        cadre_exact_fenetre(17, cadre);
        if (affecte_proj_valid(17, 17, plan, &proj))
            plcourbe_simple(proj, cadre, type, poles, npoles, knots, nknots, degree, pas);
    } else {
        for (int i = istate[IS_NB_FENETRES]; i >= 1; i--) {
            const int v = ordfen[i];
            if (v < 0 || v >= NB_FENETRES_STATE) continue;
            // The requested window passes this test in every case; the others need a zero indfen
            // and no single-window mode.
            if (v != fenetre && (indfen[v] != 0 || istate[IS_MODE_FENETRE_UNIQUE] == 1)) continue;
            cadre_exact_fenetre(v, cadre);
            if (affecte_proj_valid(fenetre, v, plan, &proj))
                plcourbe_simple(proj, cadre, type, poles, npoles, knots, nknots, degree, pas);
        }
    }
    // Leaves the requested window selected, whichever ones were visited.
    select_fenetre(fenetre);
}

}  // namespace

int plcourbe_simple(int project, double*, int type, double* poles, int npoles, double* knots, int nknots,
                    int degree, double pas)
{
    // A step near zero would make the sample count explode; a step of 1 gives two samples, a
    // single chord.
    if (pas < tolmC) pas = 1;
    // Types 63 and 66 are evaluated as 103, so that type - 99 gives pt_courbe a kind from 1 to 4
    // (103 is kind 4).
    if (type == 63 || type == 66) type = 103;
    const int n = nb_echantillons(pas);
    double* pts = alloue_reels_co(size_t(n) * 3);
    if (!pts) return 0;
    echantillonne(poles, npoles, degree, knots, nknots, type - 99, pas, n, pts);
    // Projects in place, on the sampled copy, so the poles of the curve stay as they are.
    if (project) proj_3d(n, pts);
    xpolyline(pts, n);
    libere_reels_co(pts, size_t(n) * 3);
    return 0;
}

int plcourbe(int fenetre, int plan, COURBE* courbe)
{
    if (!courbe) return 0;
    // A curve without a segment count is drawn with two chords.
    const double pas = courbe->nb > 0 ? 1.0 / courbe->nb : 0.5;
    // The 99 added to cas is taken off again in plcourbe_simple.
    dessine_fenetres(fenetre, plan, courbe->cas + 99, courbe->adrpts, courbe->nbp, courbe->adrnod, courbe->nbn,
                     courbe->deg, pas);
    return 0;
}

int plcourbe_decomp(int fenetre, int plan, int type, double* poles, int npoles, double* knots, int nknots,
                    int degree, int nb)
{
    dessine_fenetres(fenetre, plan, type, poles, npoles, knots, nknots, degree, nb > 0 ? 1.0 / nb : 0.5);
    return 0;
}

// Returns 0 on success and on failure alike, so the caller must preset the outputs to recognise a
// failure. On success the three blocks pass to the caller; the pixel block is allocated here but
// not filled.
int decompose_courbe_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    COURBE c{};
    const int lu = nch < 0 ? l_struct_courbe(&c, ind) : l_struct_courbe_grp(&c, ind, nch);
    if (!lu || !c.adrpts) return 0;
    double s = 1.0 / (c.nb > 0 ? c.nb : 20);
    // Two poles need a single chord, whatever the segment count: the step 1 gives two points.
    if (c.nbp == 2) s = 1;
    const int n = nb_echantillons(s);
    auto* compte = static_cast<int*>(mallocC(sizeof(int)));
    auto* points = static_cast<double*>(mallocC(unsigned(n) * 3u * sizeof(double)));
    auto* pixels = static_cast<GRX_POINT_POLY*>(mallocC(unsigned(n) * unsigned(sizeof(GRX_POINT_POLY))));
    // Any block obtained is given back with the size it was asked for, and the outputs are not
    // touched.
    if (!compte || !points || !pixels) {
        if (compte) freeC(compte, sizeof(int));
        if (points) freeC(points, unsigned(n) * 3u * sizeof(double));
        if (pixels) freeC(pixels, unsigned(n) * unsigned(sizeof(GRX_POINT_POLY)));
        return 0;
    }
    *compte = n;
    echantillonne(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, s, n, points);
    *nbc = 1;
    *nbp = compte;
    *pts = points;
    *pol = pixels;
    return 0;
}
