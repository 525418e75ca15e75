// Interim body of the reader of the point arrays of a dimension: the segment, arc and point
// arrays of the element's special sub-record (2 doubles a point) as points of 3 doubles.
#include "ba_interim_48a.h"

#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"

namespace {

// Field k of the special sub-record of n as new points (Z 0), or none.
void points_champ(int k, int n, double** t, int* nb)
{
    *t = nullptr;
    *nb = 0;
    int type = 0;
    int32_t nbv = 0;
    void* v = nullptr;
    if (!tes_spe(n) || max_spe(n) <= k || !l_tout_adrspe(1, k, &type, &nbv, &v, n) || type != GLO_REEL8 || !v ||
        nbv < 2)
        return;
    const int nbp = nbv / 2;
    double* p = static_cast<double*>(mallocC(unsigned(nbp) * 3u * sizeof(double)));
    if (!p)
        return;
    const double* s = static_cast<const double*>(v);
    for (int i = 0; i < nbp; i++) {
        p[3 * i] = s[2 * i];
        p[3 * i + 1] = s[2 * i + 1];
        p[3 * i + 2] = 0.0;
    }
    *t = p;
    *nb = nbp;
}

}  // namespace

int lit_pnt_cote(int ind, double** t1, int* nb1, double** t2, int* nb2, double** t3, int* nb3)
{
    points_champ(1, ind, t1, nb1);
    points_champ(2, ind, t2, nb2);
    points_champ(3, ind, t3, nb3);
    return 1;
}
