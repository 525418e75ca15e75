// Curve records and elements: NURBS copies, end tangents of curve elements, and (with the
// derivatives) end frames, splitting into segment records and joining them.
#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_loc.h"
#include "co_int.h"
#include "ge_tgt.h"
#include "zvco.h"

int alloc_transforme_courbe_nurb(int kind, double* poles, int npoles, int degree, double* knots, int nknots,
                                 double** out_poles, int* out_npoles, int* out_degree, double** out_knots,
                                 int* out_nknots)
{
    const bool bezier = kind == 1 || kind == 2;
    const int deg = bezier ? npoles - 1 : degree;
    const int nk = bezier ? 2 * npoles : nknots;
    double* p = alloue_reels_co((size_t)npoles * 4);
    double* k = alloue_reels_co((size_t)nk);
    if (p) {
        if (kind == 2 || kind == 4)
            std::memcpy(p, poles, sizeof(double) * 4 * npoles);
        else
            for (int i = 0; i < npoles; i++) {
                std::memcpy(p + 4 * i, poles + 3 * i, 3 * sizeof(double));
                p[4 * i + 3] = 1.0;
            }
    }
    if (k) {
        if (bezier)
            for (int i = 0; i < nk; i++)
                k[i] = i <= deg ? 0.0 : 1.0;
        else
            std::memcpy(k, knots, sizeof(double) * nk);
    }
    *out_poles = p;
    *out_knots = k;
    *out_npoles = npoles;
    *out_degree = deg;
    *out_nknots = nk;
    return 0;
}

int courbe_tgt(int fin, int type, double* vect, double* pt, int elt)
{
    if (!((type >= 100 && type <= 103) || type == 63))
        return 233;
    COURBE c;
    init_courbe(&c);
    l_struct_courbe(&c, elt);
    return vecteur_tgt(fin, 0, type == 63 ? 103 : type, c.nbp, c.rat, c.adrpts, vect, pt);
}
