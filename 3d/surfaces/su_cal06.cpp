// Degree elevation of Bezier pole nets and weight normalisation of rational net lists.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"

#include <cmath>
#include <cstring>

// Raises a net in two passes, first each row in u, then each column in v of the widened net. Going
// from 2 x 2 to 3 x 4 poles passes through 3 x 2. The return value is 0 in all cases: the caller
// must test *out, which is null on failure and otherwise a block it has to free.
int augmente_degre_carreau_poles(int rat, double* poles, int nbpu, int nbpv, int new_nbpu, int new_nbpv,
                                 double** out)
{
    const int w = 3 + rat;
    SU_BLOC inter((size_t)new_nbpu * nbpv * w), ligne((size_t)nbpu * w), colonne((size_t)nbpv * w),
        res((size_t)new_nbpu * new_nbpv * w);
    *out = nullptr;
    if (!inter.p || !ligne.p || !colonne.p || !res.p)
        return 0;
    for (int j = 0; j < nbpv; j++) {
        // The row is copied to a scratch block, so the source net is not handed to the insertion
        // routine.
        std::memcpy(ligne.p, poles + (size_t)j * nbpu * w, sizeof(double) * nbpu * w);
        double* r = nullptr;
        insere_poles_bezier(rat, ligne.p, &r, nbpu, new_nbpu);
        if (!r)
            return 0;
        std::memcpy(inter.p + (size_t)j * new_nbpu * w, r, sizeof(double) * new_nbpu * w);
        su_libere(r, (size_t)(new_nbpu > nbpu ? new_nbpu : nbpu) * w);
    }
    // This pass covers new_nbpu columns, since the rows are already raised.
    for (int i = 0; i < new_nbpu; i++) {
        for (int j = 0; j < nbpv; j++)
            std::memcpy(colonne.p + (size_t)j * w, inter.p + ((size_t)j * new_nbpu + i) * w, sizeof(double) * w);
        double* r = nullptr;
        insere_poles_bezier(rat, colonne.p, &r, nbpv, new_nbpv);
        if (!r)
            return 0;
        for (int j = 0; j < new_nbpv; j++)
            std::memcpy(res.p + ((size_t)j * new_nbpu + i) * w, r + (size_t)j * w, sizeof(double) * w);
        su_libere(r, (size_t)(new_nbpv > nbpv ? new_nbpv : nbpv) * w);
    }
    *out = res.cede();
    return 0;
}

// Divides each net by its first weight. All four coordinates are divided, so the homogeneous poles
// still describe the same surface: a first pole (4, 2, 0, 2) becomes (2, 1, 0, 1).
int optimise_nurbs(double*** nets, int nu, int nv, int nbpu, int nbpv)
{
    const size_t n = (size_t)4 * nbpu * nbpv;
    for (int iv = 0; iv < nv; iv++)
        for (int iu = 0; iu < nu; iu++) {
            double* p = nets[iv][iu];
            // Taken before the loop, because p[3] itself becomes 1 on the way. A net whose first
            // weight is nearly zero is left unscaled.
            const double w = p[3];
            if (std::fabs(w) > tolmC)
                for (size_t k = 0; k < n; k++)
                    p[k] /= w;
        }
    return 0;
}
