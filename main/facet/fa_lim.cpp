// Limitation contours of patches: polygons of the parameter plane, orientation and zones.
#include <cmath>
#include <vector>

#include "ba_cal.h"
#include "fa_lim.h"
#include "fa_limin.h"
#include "po_wei.h"
#include "tk_lis.h"
#include "tk_lpg.h"
#include "tk_pg2.h"
#include "tk_pg3.h"

namespace {

// Closing distance of a stored contour, in parameter units.
constexpr double ecart_fermeture = 0.001;

// The comparison is exact: a corner at 0.9999999 makes an ordinary contour. Neither the order of
// the corners nor the fifth point is looked at.
bool est_carre_unite(const PG3& pg)
{
    if (pg.n != 5) return false;
    for (int i = 0; i < 4; i++) {
        const double u = pg.p[i].x, v = pg.p[i].y;
        if ((u != 0.0 && u != 1.0) || (v != 0.0 && v != 1.0)) return false;
    }
    return true;
}

// One stored contour as a polygon; *garde 0 when it gives no point.
int contour_pg(int nbp, const double* lim, PG3* pg)
{
    *pg = PG3pg0;
    if (nbp < 2) return 0;
    int n = 0;
    for (int i = 0; i < nbp; i++)
        if (i == 0 || lim[2 * i] != lim[2 * i - 2] || lim[2 * i + 1] != lim[2 * i - 1]) n++;
    if (PG3pgalloc(n, pg)) return TK_MEMOIRE;
    n = 0;
    // The test has to stay the same as in the counting loop above, since n from that loop is the
    // size allocated.
    for (int i = 0; i < nbp; i++)
        if (i == 0 || lim[2 * i] != lim[2 * i - 2] || lim[2 * i + 1] != lim[2 * i - 1])
            pg->p[n++] = P3{lim[2 * i], lim[2 * i + 1], 0};
    // i does not advance after a removal, so the next point is compared with the same kept point;
    // a run of tiny steps cannot slip through one by one.
    for (int i = 1; i < pg->n;) {
        const P3 a = pg->p[i - 1], b = pg->p[i];
        if (std::fabs(b.x - a.x) < tolmC && std::fabs(b.y - a.y) < tolmC) PG3pgextract(i, pg);
        else i++;
    }
    return 0;
}

// Sense of a polygon by its 2D copy: 1 counter-clockwise, -1 clockwise, 0 undecided.
int sens(const PG3& pg, int* s)
{
    *s = 0;
    PG2 p2;
    if (PG3_pg2(pg, &p2)) return TK_MEMOIRE;
    PG2ispgtrigo(p2, s);
    PG2pgfree(&p2);
    return 0;
}

// First polygon of every zone clockwise, the others counter-clockwise.
int oriente_zones(LLPG3* zones)
{
    // zones_par_niveau puts the outer contour first in its zone and the holes after it, which is
    // what makes index 0 the outer one.
    for (int z = 0; z < zones->n; z++)
        for (int i = 0; i < zones->l[z].n; i++)
            if (oriente(&zones->l[z].l[i], i == 0 ? -1 : 1)) return TK_MEMOIRE;
    return 0;
}

// Working data of a polygon for the containment tests.
struct Index {
    // The lists start empty so that matrice_inclusion can free every entry, including those not
    // reached after a failure.
    PG2 pg = PG2pg0;
    PG3 boite = PG3pg0;
    PG2 cmin = PG2pg0, cmax = PG2pg0;
    LI fins = Tli0;
    P2 bmin{0, 0}, bmax{0, 0};
};

int indexe(const PG3& src, Index* x)
{
    if (PG2pgallocC(src.n, &x->pg)) return TK_MEMOIRE;
    x->pg.close = src.close;
    P3 lo{infiniC, infiniC, 0}, hi{-infiniC, -infiniC, 0};
    for (int i = 0; i < src.n; i++) {
        x->pg.p[i] = P2{src.p[i].x, src.p[i].y};
        lo.x = std::fmin(lo.x, src.p[i].x), lo.y = std::fmin(lo.y, src.p[i].y);
        hi.x = std::fmax(hi.x, src.p[i].x), hi.y = std::fmax(hi.y, src.p[i].y);
    }
    if (PG3pgalloc(2, &x->boite)) return TK_MEMOIRE;
    x->boite.p[0] = lo;
    x->boite.p[1] = hi;
    return PG2pgsegsbox(&x->pg, &x->fins, &x->cmin, &x->cmax, &x->bmin, &x->bmax);
}

void libere_index(Index* x)
{
    PG2pgfreeC(&x->pg);
    PG3pgfree(&x->boite);
    PG2pgfreeC(&x->cmin);
    PG2pgfreeC(&x->cmax);
    TlifreeC(&x->fins);
}

// 1 when a lies inside b.
int dans(Index& a, Index& b, int mode)
{
    int d = 0;
    pginpg(&a.pg, &a.boite, &a.cmin, &a.cmax, &a.fins, &a.bmin, &a.bmax, &b.pg, &b.boite, &b.cmin, &b.cmax,
           &b.fins, &b.bmin, &b.bmax, mode, &d);
    return d;
}

// incl[i][j] is 1 when polygon i lies inside j, and the diagonal holds minus the number of
// polygons around i. For B inside A and C inside B, the diagonal reads 0, -1, -2. Polygons that
// are not closed keep a row of zeros and so count as outermost.
int matrice_inclusion(LPG3* lpg, int mode, LLI* incl)
{
    const int n = lpg->n;
    std::vector<Index> idx(n);
    int r = 0;
    for (int i = 0; i < n && !r; i++) r = indexe(lpg->l[i], &idx[i]);
    if (!r) r = Tllialloc(n, incl) ? TK_MEMOIRE : 0;
    for (int i = 0; i < n && !r; i++) {
        r = Tlialloc(n, &incl->l[i]) ? TK_MEMOIRE : 0;
        for (int j = 0; j < n && !r; j++) incl->l[i].l[j] = 0;
    }
    for (int i = 0; i < n && !r; i++) {
        if (lpg->l[i].close != 1) continue;
        for (int j = i + 1; j < n; j++) {
            if (lpg->l[j].close != 1) continue;
            // The else matters for coinciding contours: if the test holds both ways, only the
            // lower index counts as inside, and the two do not contain each other.
            if (dans(idx[i], idx[j], mode)) {
                incl->l[i].l[j] = 1;
                incl->l[i].l[i]--;
            } else if (dans(idx[j], idx[i], mode)) {
                incl->l[j].l[i] = 1;
                incl->l[j].l[j]--;
            }
        }
    }
    for (auto& x : idx) libere_index(&x);
    return r;
}

int zones_par_niveau(LPG3* lpg, LLI* incl, LLPG3* zones)
{
    const int n = lpg->n;
    // Even depths are outer contours, odd depths are holes. The diagonal cannot go below -(n - 1),
    // so every level is visited.
    for (int niveau = 0; niveau > -n; niveau -= 2)
        for (int i = 0; i < n; i++) {
            if (incl->l[i].l[i] != niveau) continue;
            LPG3 zone = PG3lpg0;
            int r = PG3lpgappend(&lpg->l[i], &zone);
            // Only contours exactly one level deeper are holes of i. With A around B around C, A
            // takes B, while C, at level -2, opens a zone of its own.
            for (int k = 0; k < n && !r; k++)
                if (k != i && incl->l[k].l[i] == 1 && incl->l[k].l[k] == niveau - 1) r = PG3lpgappend(&lpg->l[k], &zone);
            if (!r) r = PG3llpgappend(&zone, zones);
            PG3lpgfree(&zone);
            if (r) return TK_MEMOIRE;
        }
    return 0;
}

}  // namespace

int carre_unite(PG3* pg)
{
    // Counter-clockwise with the first corner repeated; these exact values are what
    // est_carre_unite recognises.
    static const P3 coins[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    *pg = PG3pg0;
    if (PG3pgalloc(5, pg)) return TK_MEMOIRE;
    for (int i = 0; i < 5; i++) pg->p[i] = coins[i];
    pg->close = 1;
    return 0;
}

int oriente(PG3* pg, int voulu)
{
    int s;
    if (sens(*pg, &s)) return TK_MEMOIRE;
    // An undecided sense, 0, matches neither request and leaves the polygon as it is.
    if (s == -voulu) PG3pginvert(pg);
    return 0;
}

int crblim_lpgcl(int ferme_seul, int nb, int* nbp, double** lim, LPG3* out)
{
    *out = PG3lpg0;
    for (int i = 0; i < nb; i++) {
        PG3 pg;
        if (contour_pg(nbp[i], lim[i], &pg)) return TK_MEMOIRE;
        bool garde = false;
        if (pg.n >= 1 && std::fabs(pg.p[0].x - pg.p[pg.n - 1].x) < ecart_fermeture &&
            std::fabs(pg.p[0].y - pg.p[pg.n - 1].y) < ecart_fermeture) {
            // The last point is moved onto the first, so a closed contour repeats its first point
            // exactly: an end at (0.0004, 0) for a start at (0, 0) becomes (0, 0).
            pg.p[pg.n - 1] = pg.p[0];
            pg.close = 1;
            garde = true;
        } else if (pg.n >= 1 && !ferme_seul) {
            garde = true;
        }
        int r = garde ? PG3lpgappend(&pg, out) : 0;
        PG3pgfree(&pg);
        if (r) return TK_MEMOIRE;
    }
    bool un_ferme = false;
    for (int i = 0; i < out->n; i++) {
        if (PG3pgclean(&out->l[i], tolmC * 100)) return TK_MEMOIRE;
        // With the first point repeated, a triangle has 4 points, so anything shorter after
        // cleaning encloses nothing. It stays in the list as open, even with ferme_seul set, and
        // lpgcl_lzon_direct passes over it.
        if (out->l[i].n < 4) out->l[i].close = 0;
        un_ferme = un_ferme || out->l[i].close != 0;
    }
    if (un_ferme) return 0;
    // With no closed contour left, the whole parameter square becomes the limit.
    PG3 carre;
    if (carre_unite(&carre)) return TK_MEMOIRE;
    int r = PG3lpgappend(&carre, out);
    PG3pgfree(&carre);
    return r ? TK_MEMOIRE : 0;
}

// Final flags: 0 outer contour, 1 hole, 2 unit square to remove. A unit square marks the contour
// right after it as a hole: with S the square, A, S, B gives 0, 2, 1 and S, B gives 0, 1.
int analyser_lpgcl(LPG3* lpg, LI* flags)
{
    const int n = lpg->n;
    *flags = Tli0;
    if (Tlialloc(n, flags)) return TK_MEMOIRE;
    int* f = flags->l;
    for (int i = 0; i < n; i++) f[i] = est_carre_unite(lpg->l[i]) ? 3 : 1;
    for (int i = 0; i < n; i++)
        if (f[i] == 1 && !(i > 0 && f[i - 1] == 3)) f[i] = 0;
    if (n > 0) f[0] = 0;
    // Of two squares in a row, the first is a real outer contour and the second only the marker:
    // A, S, S, B ends as 0, 0, 2, 1.
    for (int i = 0; i + 1 < n; i++)
        if (f[i] == 3 && f[i + 1] == 3) f[i] = 0;
    for (int i = 1; i < n; i++)
        if (f[i] == 3) f[i] = 2;
    return 0;
}

int preparer_lpgcl(LPG3* lpg, LI* flags)
{
    if (int r = analyser_lpgcl(lpg, flags)) return r;
    // Going downwards keeps the indices still to visit valid when an entry is extracted, and flags
    // loses the same entry so that both lists stay parallel.
    for (int i = lpg->n - 1; i >= 0; i--) {
        if (flags->l[i] == 2) {
            PG3lpgextract(i, lpg);
            Tliextract(i, flags);
        } else if (oriente(&lpg->l[i], flags->l[i] == 0 ? -1 : 1)) {
            return TK_MEMOIRE;
        }
    }
    return 0;
}

int lpgcl_lzon_direct(LPG3 lpg, LLPG3* zones)
{
    LPG3 w = PG3lpg0;
    LI flags = Tli0;
    int r = 0;
    for (int i = 0; i < lpg.n && !r; i++)
        if (lpg.l[i].close) r = PG3lpgappend(&lpg.l[i], &w) ? TK_MEMOIRE : 0;
    if (!r && w.n > 0) r = preparer_lpgcl(&w, &flags);
    int exterieurs = 0;
    for (int i = 0; i < flags.n; i++) exterieurs += flags.l[i] == 0;
    // The first flag is 0, so fewer than two outer contours means one zone, taken in list order.
    // With two or more, the order of the list is not relied on and order_lpg finds the holes by
    // containment.
    if (!r && w.n > 0 && exterieurs < 2) {
        LPG3 zone = PG3lpg0;
        for (int i = 0; i < w.n && !r; i++) {
            if (flags.l[i] == 0 && zone.n > 0) {
                r = PG3llpgappend(&zone, zones) ? TK_MEMOIRE : 0;
                PG3lpgfree(&zone);
            }
            if (!r) r = PG3lpgappend(&w.l[i], &zone) ? TK_MEMOIRE : 0;
        }
        if (!r && zone.n > 0) r = PG3llpgappend(&zone, zones) ? TK_MEMOIRE : 0;
        PG3lpgfree(&zone);
    } else if (!r && w.n > 0) {
        LLPG3 z = PG3llpg0;
        LLI incl = Tlli0;
        r = order_lpg(&w, 0, &z, &incl);
        Tllifree(&incl);
        // Needed again because preparer_lpgcl turned the contours by their flags, and the nesting
        // may have made a hole of one flagged as outer.
        if (!r) r = oriente_zones(&z);
        for (int i = 0; i < z.n && !r; i++) r = PG3llpgappend(&z.l[i], zones) ? TK_MEMOIRE : 0;
        PG3llpgfree(&z);
    }
    PG3lpgfree(&w);
    Tlifree(&flags);
    return r;
}

// zones is reset without being freed, so it must not own anything on entry.
int charger_crblim(int nb, int* nbp, double** lim, LLPG3* zones)
{
    *zones = PG3llpg0;
    LPG3 w;
    int r = crblim_lpgcl(1, nb, nbp, lim, &w);
    if (!r) r = lpgcl_lzon_direct(w, zones);
    PG3lpgfree(&w);
    return r;
}

int lpgcl_lzon(LPG3* limites, LPG3* fenetre, LLPG3* zones)
{
    *zones = PG3llpg0;
    LPG3 ouverts = PG3lpg0;
    int r = groupe_pg_weiler(*limites, *fenetre, &ouverts, zones);
    // The open pieces are not handed on; only the zones are.
    PG3lpgfree(&ouverts);
    return r;
}

int order_lpg(LPG3* lpg, int mode, LLPG3* zones, LLI* incl)
{
    *zones = PG3llpg0;
    *incl = Tlli0;
    if (lpg->n == 0) return 0;
    // incl may be partly filled when this fails, so the caller frees it whatever the result, as
    // lpgcl_lzon_direct does.
    int r = matrice_inclusion(lpg, mode, incl);
    if (!r) r = zones_par_niveau(lpg, incl, zones);
    return r;
}

int pginpg(PG2* a, PG3* boite_a, PG2* cmin_a, PG2* cmax_a, LI* fins_a, P2* bmin_a, P2* bmax_a,
           PG2* b, PG3* boite_b, PG2* cmin_b, PG2* cmax_b, LI* fins_b, P2* bmin_b, P2* bmax_b,
           int mode, int* dedans)
{
    *dedans = 0;
    const P3 alo = boite_a->p[0], ahi = boite_a->p[1], blo = boite_b->p[0], bhi = boite_b->p[1];
    // Disjoint boxes settle the question cheaply. The comparisons are strict, so boxes that merely
    // touch still go through the full test.
    if (bhi.x < alo.x || bhi.y < alo.y || ahi.x < blo.x || ahi.y < blo.y) return 0;
    int code = 0;
    PG2ispginpg(a, cmin_a, cmax_a, fins_a, bmin_a, bmax_a, b, cmin_b, cmax_b, fins_b, bmin_b, bmax_b, mode, &code);
    *dedans = code == 2;
    return 0;
}
