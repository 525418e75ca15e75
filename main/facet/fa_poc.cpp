// Closed profiles grouped into pockets by nesting: each profile flattened into a polygon
// through the element buffer, the polygons nested, and each outer one given its islands.
#include "fa_poc.h"

#include "ba_cal.h"
#include "ba_tam.h"
#include "bd_gen.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "fa_lim.h"
#include "tk_lis.h"
#include "tk_lpg.h"
#include "tk_pg3.h"

namespace {

// The polygon of entries first .. last: the start of the first, then every end.
int polygone_tam(int first, int last, PG3* pg)
{
    for (int k = first; k <= last; k++) {
        double v[9];
        if (!lit_tam(k)) continue;
        l_fcatam(v);
        if (k == first)
            if (int r = PG3pgappend(P3{v[0], v[1], v[2]}, pg)) return r;
        if (int r = PG3pgappend(P3{v[3], v[4], v[5]}, pg)) return r;
    }
    return 0;
}

int profil_lpg(int profile, double chord, int plane, int layer, int colour, LPG3* polygons)
{
    if (int r = allocation_tampon(nullptr)) return r;
    raz_tam();
    const int d = ajoute_tam();
    if (d < 0 || d >= MAXTAM) {
        desallocation_tampon(nullptr);
        return 6;
    }
    int ouvert = 0, compteur = d, d2 = 0, f2 = 0;
    int r = projete_profil_ds_tam(0, 0, chord, 0, 0, profile, MAXELT_gen, plane, plane, layer, colour, &ouvert,
                                  &compteur);
    // A profile that writes no entry gives no polygon.
    if (!r && compteur > d) r = decoupe_arcs_tam(d, compteur - 1, chord, &d2, &f2);
    if (!r && compteur > d) {
        PG3 pg = PG3pg0;
        r = polygone_tam(d2, f2, &pg);
        if (!r && pg.n > 0) r = PG3lpgappend(&pg, polygons);
        PG3pgfree(&pg);
    }
    desallocation_tampon(nullptr);
    return r;
}

}  // namespace

int pfls_lpg(int n, int* profiles, int*, int*, int*, double chord, int plane, int layer, int colour, LPG3* polygons)
{
    *polygons = PG3lpg0;
    // Whatever fails, nothing built so far is left to the caller.
    for (int i = 0; i < n; i++)
        if (int r = profil_lpg(profiles[i], chord, plane, layer, colour, polygons)) {
            PG3lpgfree(polygons);
            return r;
        }
    return 0;
}

int liste_poches_niveaux(LLI* matrix, LLI* pockets)
{
    const int n = matrix->n;
    for (int niveau = 0; niveau > -n; niveau -= 2)
        for (int i = 0; i < n; i++) {
            if (matrix->l[i].l[i] != niveau) continue;
            LI poche = Tli0;
            int r = Tliappend(i, &poche);
            for (int k = 0; k < n && !r; k++)
                if (k != i && matrix->l[k].l[i] == 1 && matrix->l[k].l[k] == niveau - 1) r = Tliappend(k, &poche);
            if (!r) r = Tlliappend(&poche, pockets);
            Tlifree(&poche);
            if (r) {
                Tllifree(pockets);
                return 1;
            }
        }
    return 0;
}

int ordonne_liste_poche(int n, int** tables, int plane, LLI* pockets)
{
    *pockets = Tlli0;
    if (n <= 0) return 1;
    const double chord = minimum(0.5, 500 * tolC);
    LPG3 polys;
    if (pfls_lpg(n, tables[0], tables[1], tables[2], tables[3], chord, plane, 0, 3, &polys)) return 1;
    if (polys.n == 0) return 1;
    // The linear tolerance itself bounds the squared closing distance.
    for (int i = 0; i < polys.n; i++) {
        PG3& p = polys.l[i];
        p.close = sqrdist_pt_pt(p.p[0], p.p[p.n - 1]) <= tolC ? 1 : 0;
    }
    LLPG3 zones = PG3llpg0;
    LLI matrix = Tlli0;
    int r = order_lpg(&polys, 0, &zones, &matrix) ? 1 : liste_poches_niveaux(&matrix, pockets);
    PG3llpgfree(&zones);
    Tllifree(&matrix);
    PG3lpgfree(&polys);
    return r;
}
