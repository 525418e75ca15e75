// Display record of a surface element: the borders and iso-curves of a single unlimited patch;
// other surfaces go to the limited-surface faceting.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "bd_cou.h"
#include "bd_loc.h"
#include "fa_sli.h"
#include "zvsu.h"

#include <cstring>
#include <vector>

namespace {

// Parameters 0, pas, 2 pas, ... while at most 1 + pas / 2 (the last may be just above 1).
std::vector<double> pas_courbe(double pas)
{
    // Each parameter is k * pas rather than a running sum, so rounding does not build up, and the
    // half step of margin keeps the end value 1. A step of 0.25 gives five values. The step must
    // be positive or the loop would not end.
    std::vector<double> t;
    for (int k = 0; k * pas <= 1 + pas / 2; k++)
        t.push_back(k * pas);
    return t;
}

// Polylines laid end to end: nbp has one count per curve and pts three doubles per point, so the
// counts must add up to pts.size() / 3.
struct GRILLE {
    std::vector<int> nbp;
    std::vector<double> pts;
    void courbe(const CARREAU& c, bool le_long_de_v, double fixe, const std::vector<double>& ts)
    {
        for (double t : ts) {
            double p[3] = {0, 0, 0};
            if (le_long_de_v)
                point_carreau(c, fixe, t, p);
            else
                point_carreau(c, t, fixe, p);
            pts.insert(pts.end(), p, p + 3);
        }
        nbp.push_back((int)ts.size());
    }
};

}  // namespace

// Counts of 0 stand for 1, and every count comes from the loop that fills the points.
int grille_carreaux_bdd_dra(const CARREAU* carreaux, int nb_carreaux, int* nbc, int** nbp, double** pts,
                            GRX_POINT_POLY** pol)
{
    GRILLE g;
    for (int k = 0; k < nb_carreaux; k++) {
        const CARREAU& c = carreaux[k];
        const int nb = c.nb > 0 ? c.nb : 1, nbu = c.nbu > 0 ? c.nbu : 1, nbv = c.nbv > 0 ? c.nbv : 1;
        // Two poles in a direction give a step of 1, hence just the end points 0 and 1; otherwise
        // nb = 10 gives 11 points.
        const double su = c.nbpu == 2 ? 1.0 : 1.0 / nb, sv = c.nbpv == 2 ? 1.0 : 1.0 / nb;
        const std::vector<double> le_long_u = pas_courbe(su), le_long_v = pas_courbe(sv);
        g.courbe(c, true, 0.0, le_long_v);
        g.courbe(c, true, 1.0, le_long_v);
        g.courbe(c, false, 0.0, le_long_u);
        g.courbe(c, false, 1.0, le_long_u);
        // Inner curves only: nbu = 4 gives 0.25, 0.5 and 0.75, and nbu = 1 none. The tolmC margin
        // stops rounding from drawing the border at 1 a second time.
        for (int i = 1; (double)i / nbu < 1 - tolmC; i++)
            g.courbe(c, true, (double)i / nbu, le_long_v);
        for (int i = 1; (double)i / nbv < 1 - tolmC; i++)
            g.courbe(c, false, (double)i / nbv, le_long_u);
    }
    const size_t n = g.pts.size() / 3, m = g.nbp.size();
    if (!n || !m)
        return 0;
    auto* a = static_cast<int*>(mallocC((unsigned)(m * sizeof(int))));
    auto* b = static_cast<double*>(mallocC((unsigned)(n * 3 * sizeof(double))));
    auto* q = static_cast<GRX_POINT_POLY*>(mallocC((unsigned)(n * sizeof(GRX_POINT_POLY))));
    // If one block is missing, the others are freed with the same sizes they were requested with.
    // The outputs are assigned only after all three exist, and since the return is 0 on every
    // path, the caller can tell a result only from them.
    if (!a || !b || !q) {
        if (a)
            freeC(a, (unsigned)(m * sizeof(int)));
        if (b)
            freeC(b, (unsigned)(n * 3 * sizeof(double)));
        if (q)
            freeC(q, (unsigned)(n * sizeof(GRX_POINT_POLY)));
        return 0;
    }
    std::memcpy(a, g.nbp.data(), m * sizeof(int));
    std::memcpy(b, g.pts.data(), n * 3 * sizeof(double));
    std::memset(static_cast<void*>(q), 0, n * sizeof(GRX_POINT_POLY));
    *nbc = (int)m;
    *nbp = a;
    *pts = b;
    *pol = q;
    return 0;
}

// A negative groupe reads the element directly, other values read it through that group. An
// element that can't be read returns 0 with the outputs untouched.
int decompose_surface_bdd_dra(int groupe, int elt, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    SURF s;
    CARREAU c;
    init_carreau(&c);
    const bool ok = groupe < 0 ? l_struct_surface(&s, elt) && l_carreau_surface(&c, 0, 0, elt)
                               : l_struct_surface_grp(&s, elt, groupe) && l_carreau_surface_grp(&c, 0, 0, elt, groupe);
    if (!ok)
        return 0;
    // The direct grid needs exactly one patch with nbcl at 0; several patches, or a nonzero nbcl,
    // go to the faceting.
    if (s.nbcu * s.nbcv != 1 || c.nbcl != 0)
        return decompose_surflim_bdd_dra(groupe, elt, nbc, nbp, pts, pol);
    return grille_carreaux_bdd_dra(&c, 1, nbc, nbp, pts, pol);
}
