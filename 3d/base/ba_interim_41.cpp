// Interim profile projection: the profile decomposed into segments and arcs in the frame of its
// plane, in the order and direction of travel (curves always as segments), into the buffer.
#include "ba_interim_41.h"

#include "ba_cal.h"
#include "ba_tam.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "bd_loc.h"
#include "ge_pro.h"

#include <cmath>
#include <cstring>

namespace {

// Writes the record into buffer element n, or appends it when n is the next free one.
int ecrit_tam(int n, int type, int couche, int couleur, const double* v, bool trigo)
{
    e_fcatam(v);
    if (trigo)
        e_sensttam();
    else
        e_senshtam();
    if (valid_tam(n)) {
        if (!ecrittam(n) || !e_typetam(type, n))
            return -9083;
        if (!e_couchetam(couche, n))
            return -9085;
        if (!e_colortam(couleur, n))
            return -9087;
        return 0;
    }
    int k = -1;
    const int r = ajoute_elt_tam(type, couche, couleur, &k);
    if (r != 0)
        return r;
    return k == n ? 0 : -9083;
}

}  // namespace

int projete_profil_ds_tam(int, int, double tol, int, int, int first, int, int plan_t, int, int couche,
                          int couleur, int* open, int* next)
{
    *open = 1;
    if (first < 0 || first >= MAXELT_gen || !valid_elt(first))
        return -9997;
    int n = 0;
    int* kinds = nullptr;
    double* recs = nullptr;
    if (!decompositionprofil_segments_arcs(first, plan_t, tol, &n, &kinds, &recs))
        return 229;
    int err = n > 0 ? 0 : -9997;
    for (int i = 0; i < n && err == 0; i++) {
        double v[9];
        std::memcpy(v, recs + 9 * i, sizeof v);
        const bool arc = kinds[i] == 3 || kinds[i] == -3;
        err = ecrit_tam(*next, arc ? 3 : 2, couche, couleur, v, kinds[i] != -3);
        if (err == 0)
            ++*next;
    }
    if (err == 0) {
        const double* a = recs;
        const double* b = recs + 9 * (n - 1);
        const double* debut = kinds[0] == -3 ? a + 3 : a;
        const double* fin = kinds[n - 1] == -3 ? b : b + 3;
        *open = std::hypot(debut[0] - fin[0], debut[1] - fin[1]) > tolC || std::fabs(debut[2] - fin[2]) > tolC ? 1 : 0;
    }
    if (n > 0) {
        freeC(kinds, unsigned(n) * sizeof(int));
        freeC(recs, unsigned(n) * 72u);
    }
    return err;
}
