// Temporary bodies of services other families of the geometry library are writing: the segment
// re-execution and the profile re-creation, enough for the re-execution walk; listed in
// doc/interim.md.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "bdd.h"
#include "ge_int.h"
#include "ge_interim_37b.h"
#include "ge_pts.h"

namespace {

bool est_elt(int e) { return e >= 0 && e < MAXELT_gen; }

// A segment end by its input kind: 0 the stored point, 2 a point element (start) or a point of
// one element (end) plus the offset, 5 an intersection plus the offset, 6 a point of one element.
int extremite_segment(int kind, bool start, int plan, const TRIPLET& t, double* p)
{
    int p0 = std::abs(t.p0), p1 = std::abs(t.p1), m0 = t.m0, m1 = t.m1;
    double car[10] = {0};
    int r = 0;
    switch (kind) {
    case 0:
        std::memcpy(p, t.pt, 3 * sizeof(double));
        return 0;
    case 2:
        if (start) {
            if (!carac_1elt(1, plan, p0, m0, car)) return refer_elt(p0) ? 71 : 158;
            std::memcpy(p, car, 3 * sizeof(double));
        } else if ((r = point_extrem1elt(1, plan, p0, &m0, p))) {
            return r;
        }
        break;
    case 5:
        if ((r = point_inter2elts(1, plan, p0, &m0, p1, &m1, p))) return r;
        break;
    case 6:
        return point_extrem1elt(1, plan, p0, &m0, p);
    default:
        return -30003;
    }
    p[0] += t.pt[0];
    p[1] += t.pt[1];
    return 0;
}

}  // namespace

int exec_segmentgeom(int, int e)
{
    if (!tes_his(e)) return 119;
    int typdef = 0, alt = 0;
    l_ent_his(0, &typdef, e);
    l_mod_his(1, &alt, e);
    TRIPLET t0, t1;
    l_tri_his(0, &t0, e);
    l_tri_his(1, &t1, e);
    const int plan = l_plan(e);
    double L[6] = {0};
    int r = extremite_segment((typdef - 1400) / 10, true, plan, t0, L);
    if (!r) r = extremite_segment((typdef - 1400) % 10, false, plan, t1, L + 3);
    if (alt & 1) L[2] = t0.pt[2];
    if (alt & 2) L[5] = t1.pt[2];
    if (!r && std::hypot(L[3] - L[0], L[4] - L[1], L[5] - L[2]) < tolC) r = 100;
    if (r) {
        a_exis(e);
        return r;
    }
    e_tabfca(3, 2, L, e);
    e_exis(e);
    traitebdddra(e);
    return 0;
}

int recree_profil1(int, int, int, int* last_deb, int* last_fin, char*, REFPROFIL* ref, int* rebuilt)
{
    const int deb = std::abs(ref->deb), fin = std::abs(ref->fin);
    *rebuilt = 0;
    if (!est_elt(deb) || !est_elt(fin) || !valid_elt(deb) || !valid_elt(fin)) return 203;
    ref->deb = deb;
    ref->fin = fin;
    *last_deb = deb;
    *last_fin = fin;
    return 0;
}

int annulation_profil(int elt)
{
    for (int e = elt; est_elt(e) && !fin_elt(e) && l_prof(e);) {
        const int suivant = l_prosu(e);
        a_prof(e);
        e = suivant;
    }
    return 0;
}
