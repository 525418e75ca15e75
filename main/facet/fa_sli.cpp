// Display record of limited surfaces and of surfaces of several patches: each patch's boundary
// and iso-polylines clipped to its zones, in the flat arrays of the display cache.
#include "fa_sli.h"

#include "bd_cou.h"
#include "bd_loc.h"
#include "fa_iso.h"
#include "tk.h"

#include <cstring>

namespace {

// Writes the point count of each polyline at counts[*k] on.
void nb_points_lpg(int n, PG3* polylines, int* counts, int* k)
{
    for (int i = 0; i < n; i++)
        counts[(*k)++] = polylines[i].n;
}

// Copies the points of each polyline at *cursor on, three doubles a point.
void copie_points_lpg(int n, PG3* polylines, double** cursor)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < polylines[i].n; j++) {
            const P3& p = polylines[i].p[j];
            *(*cursor)++ = p.x;
            *(*cursor)++ = p.y;
            *(*cursor)++ = p.z;
        }
}

struct LISTES {
    LPG3 v = PG3lpg0, u = PG3lpg0, bord = PG3lpg0;
    ~LISTES()
    {
        PG3lpgfree(&v);
        PG3lpgfree(&u);
        PG3lpgfree(&bord);
    }
};

int nb_points(const LPG3& l)
{
    int n = 0;
    for (int i = 0; i < l.n; i++)
        n += l.l[i].n;
    return n;
}

}  // namespace

// Patch (j, i) is row j, column i. A failure leaves the outputs as they were and nothing
// allocated: the element then has no polyline.
int decompose_surflim_bdd_dra(int groupe, int elt, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    SURF s;
    if (!(groupe < 0 ? l_struct_surface(&s, elt) : l_struct_surface_grp(&s, elt, groupe)))
        return 0;
    LISTES l;
    for (int i = 0; i < s.nbcu; i++)
        for (int j = 0; j < s.nbcv; j++) {
            CARREAU c;
            init_carreau(&c);
            if (!(groupe < 0 ? l_carreau_surface(&c, j, i, elt) : l_carreau_surface_grp(&c, j, i, elt, groupe)))
                continue;
            const double pas = c.nb > 0 ? 1.0 / c.nb : 0;
            if (carreau_lim_pg(c, c.nbu > 0 ? 1.0 / c.nbu : 0, c.nbpu == 2 ? 1.0 : pas, c.nbv > 0 ? 1.0 / c.nbv : 0,
                               c.nbpv == 2 ? 1.0 : pas, &l.v, &l.u, &l.bord))
                return 0;
        }
    const int n = l.bord.n + l.v.n + l.u.n;
    const int np = nb_points(l.bord) + nb_points(l.v) + nb_points(l.u);
    if (n == 0 || np == 0)
        return 0;
    const unsigned tc = (unsigned)(n * sizeof(int)), tp = (unsigned)(3 * np * sizeof(double)),
                   ts = (unsigned)(np * sizeof(GRX_POINT_POLY));
    auto* counts = static_cast<int*>(mallocC(tc));
    auto* points = static_cast<double*>(mallocC(tp));
    auto* ecran = static_cast<GRX_POINT_POLY*>(mallocC(ts));
    if (!counts || !points || !ecran) {
        if (counts)
            freeC(counts, tc);
        if (points)
            freeC(points, tp);
        if (ecran)
            freeC(ecran, ts);
        return 0;
    }
    int k = 0;
    nb_points_lpg(l.bord.n, l.bord.l, counts, &k);
    nb_points_lpg(l.v.n, l.v.l, counts, &k);
    nb_points_lpg(l.u.n, l.u.l, counts, &k);
    double* cur = points;
    copie_points_lpg(l.bord.n, l.bord.l, &cur);
    copie_points_lpg(l.v.n, l.v.l, &cur);
    copie_points_lpg(l.u.n, l.u.l, &cur);
    std::memset(static_cast<void*>(ecran), 0, ts);
    *nbc = n;
    *nbp = counts;
    *pts = points;
    *pol = ecran;
    return 0;
}
