// Weiler limitation of patches: the common part of two limitations of the parameter plane.
#include "bd_loc.h"
#include "fa_lim.h"
#include "fa_limin.h"
#include "po_wei.h"
#include "tk_lis.h"
#include "tk_lpg.h"
#include "tk_pg2.h"
#include "tk_pg3.h"

namespace {

// The polygons of the zones, zone after zone, each zone's first clockwise with flag 0 and the
// others counter-clockwise with flag 1, in place of lpg and flags.
int remplace_par_zones(LLPG3* z, LPG3* lpg, LI* flags)
{
    PG3lpgfree(lpg);
    Tlifree(flags);
    for (int i = 0; i < z->n; i++)
        for (int j = 0; j < z->l[i].n; j++) {
            PG3* pg = &z->l[i].l[j];
            if (oriente(pg, j == 0 ? -1 : 1) || PG3lpgappend(pg, lpg) || Tliappend(j == 0 ? 0 : 1, flags))
                return TK_MEMOIRE;
        }
    return 0;
}

int regroupe(LPG3* lpg, LI* flags)
{
    LLPG3 z = PG3llpg0;
    LLI incl = Tlli0;
    int r = order_lpg(lpg, 0, &z, &incl);
    if (!r) r = remplace_par_zones(&z, lpg, flags);
    PG3llpgfree(&z);
    Tllifree(&incl);
    return r;
}

// The outline of the union of the polygons in their place: its outer boundaries clockwise, then
// its holes counter-clockwise. The overlay's covered faces are not taken for the outer contours:
// they hold only what every overlapping contour covers, not the union the region is.
int fond(LPG3* lpg)
{
    if (lpg->n < 2) return 0;
    LI zeros = Tli0;
    if (Tlialloc(lpg->n, &zeros)) return TK_MEMOIRE;
    for (int i = 0; i < zeros.n; i++) zeros.l[i] = 0;
    LLPG3 res = PG3llpg0;
    int r = PG2W_inter3(lpg, zeros.n, zeros.l, &res);
    Tlifree(&zeros);
    if (!r) {
        PG3lpgfree(lpg);
        r = PG3lpgduplic(&res.l[0], lpg) ? TK_MEMOIRE : 0;
    }
    PG3llpgfree(&res);
    return r;
}

// New contours that no longer overlap: the union of the holes and the union of the outer
// contours, nested again into zones.
int normalise(LPG3* lpg, LI* flags)
{
    LPG3 trous = PG3lpg0, ext = PG3lpg0;
    int r = 0;
    for (int i = 0; i < lpg->n && !r; i++) {
        if (flags->l[i] == 1) {
            r = PG3lpgappend(&lpg->l[i], &trous) ? TK_MEMOIRE : 0;
            if (!r) PG3pginvert(&trous.l[trous.n - 1]);
        } else {
            r = PG3lpgappend(&lpg->l[i], &ext) ? TK_MEMOIRE : 0;
        }
    }
    if (!r) r = fond(&trous);
    if (!r) r = fond(&ext);
    if (!r) {
        PG3lpgfree(lpg);
        r = PG3lpgconcat(&trous, lpg) || PG3lpgconcat(&ext, lpg) ? TK_MEMOIRE : 0;
    }
    if (!r) r = regroupe(lpg, flags);
    PG3lpgfree(&trous);
    PG3lpgfree(&ext);
    return r;
}

int sort_ouverts(LPG3* lpg, LPG3* ouverts)
{
    for (int i = lpg->n - 1; i >= 0; i--) {
        if (lpg->l[i].close != 0) continue;
        if (PG3lpgappend(&lpg->l[i], ouverts)) return TK_MEMOIRE;
        PG3lpgextract(i, lpg);
    }
    return 0;
}

int regions(LPG3* w, LI* f, LLPG3* zones)
{
    if (w[0].n > 0) {
        if (int r = preparer_lpgcl(&w[0], &f[0])) return r;
        int exterieurs = 0;
        for (int i = 0; i < f[0].n; i++) exterieurs += f[0].l[i] == 0;
        if (exterieurs > 1)
            if (int r = regroupe(&w[0], &f[0])) return r;
    }
    LLI incl = Tlli0;
    if (w[1].n == 0) {
        int r = order_lpg(&w[0], 0, zones, &incl);
        Tllifree(&incl);
        return r;
    }
    if (int r = preparer_lpgcl(&w[1], &f[1])) return r;
    int fusion = 0;
    test_inter_pg(w[1], &fusion);
    if (fusion)
        if (int r = normalise(&w[1], &f[1])) return r;
    LLPG3 res = PG3llpg0;
    int r = PG2W_intersection(LLPG3{2, w}, LLI{2, f}, &res);
    if (!r) r = order_lpg(&res.l[1], 0, zones, &incl);
    PG3llpgfree(&res);
    Tllifree(&incl);
    return r;
}

void ecrit_uv(const PG3& pg, double* uv)
{
    for (int i = 0; i < pg.n; i++) {
        uv[2 * i] = pg.p[i].x;
        uv[2 * i + 1] = pg.p[i].y;
    }
}

void libere_limitation(int nb, int* nbp, double** lim)
{
    for (int i = 0; i < nb; i++)
        if (lim[i]) freeC(lim[i], (unsigned)(2 * nbp[i] * sizeof(double)));
    if (nbp) freeC(nbp, (unsigned)(nb * sizeof(int)));
    if (lim) freeC(lim, (unsigned)(nb * sizeof(double*)));
}

// The limitation arrays of the open polygons and zones; on failure nothing is left allocated.
int ecrit_limitation(const LPG3& ouverts, const LLPG3& zones, const PG3& carre, int* nb_out, int** nbp_out,
                     double*** lim_out)
{
    int nb = ouverts.n;
    for (int z = 0; z < zones.n; z++) nb += 2 * zones.l[z].n - 1;
    if (nb == 0) return 0;
    int* nbp = (int*)mallocC((unsigned)(nb * sizeof(int)));
    double** lim = (double**)mallocC((unsigned)(nb * sizeof(double*)));
    if (!nbp || !lim) {
        if (nbp) freeC(nbp, (unsigned)(nb * sizeof(int)));
        if (lim) freeC(lim, (unsigned)(nb * sizeof(double*)));
        return TK_MEMOIRE;
    }
    for (int i = 0; i < nb; i++) nbp[i] = 0, lim[i] = nullptr;
    int k = 0;
    auto pose = [&](const PG3& pg) {
        lim[k] = (double*)mallocC((unsigned)(2 * pg.n * sizeof(double)));
        if (!lim[k]) return false;
        nbp[k] = pg.n;
        ecrit_uv(pg, lim[k++]);
        return true;
    };
    bool ok = true;
    for (int i = 0; i < ouverts.n && ok; i++) ok = pose(ouverts.l[i]);
    for (int z = 0; z < zones.n && ok; z++)
        for (int i = 0; i < zones.l[z].n && ok; i++) ok = (i == 0 || pose(carre)) && pose(zones.l[z].l[i]);
    if (!ok) {
        libere_limitation(nb, nbp, lim);
        return TK_MEMOIRE;
    }
    *nb_out = nb;
    *nbp_out = nbp;
    *lim_out = lim;
    return 0;
}

}  // namespace

int test_inter_pg(LPG3 lpg, int* fusion)
{
    *fusion = lpg.n > 1;
    return 0;
}

int groupe_pg_weiler(LPG3 l1, LPG3 l2, LPG3* ouverts, LLPG3* zones)
{
    LPG3 w[2] = {PG3lpg0, PG3lpg0};
    LI f[2] = {Tli0, Tli0};
    *zones = PG3llpg0;
    int r = PG3lpgduplic(&l1, &w[0]) || PG3lpgduplic(&l2, &w[1]) ? TK_MEMOIRE : 0;
    if (!r) r = sort_ouverts(&w[0], ouverts);
    if (!r) r = sort_ouverts(&w[1], ouverts);
    if (!r) r = regions(w, f, zones);
    for (int i = 0; i < 2; i++) {
        PG3lpgfree(&w[i]);
        Tlifree(&f[i]);
    }
    return r;
}

int traite_limitation_weiler(int nb1, int* nbp1, double** lim1, int nb2, int* nbp2, double** lim2,
                             int* nb_out, int** nbp_out, double*** lim_out)
{
    PG3 carre = PG3pg0;
    LPG3 l1 = PG3lpg0, l2 = PG3lpg0, ouverts = PG3lpg0;
    LLPG3 zones = PG3llpg0;
    *nb_out = 0;
    *nbp_out = nullptr;
    *lim_out = nullptr;
    int r = carre_unite(&carre);
    if (!r) r = crblim_lpgcl(0, nb1, nbp1, lim1, &l1);
    if (!r && nb2 > 0) r = crblim_lpgcl(0, nb2, nbp2, lim2, &l2);
    if (!r) r = groupe_pg_weiler(l1, l2, &ouverts, &zones);
    if (!r) r = ecrit_limitation(ouverts, zones, carre, nb_out, nbp_out, lim_out);
    PG3pgfree(&carre);
    PG3lpgfree(&l1);
    PG3lpgfree(&l2);
    PG3lpgfree(&ouverts);
    PG3llpgfree(&zones);
    return r;
}
