// Point evaluation of patches of every kind: pole nets by de Casteljau and de Boor, Coons and
// analytic patches by their own families.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "ba_cal.h"
#include "bd_loc.h"

#include <cmath>
#include <cstring>

// Owns a block of nb doubles. A failed or empty allocation leaves p null and n at 0, so users test
// p before writing.
SU_BLOC::SU_BLOC(size_t nb) : n(nb)
{
    p = nb ? static_cast<double*>(mallocC((unsigned)(nb * sizeof(double)))) : nullptr;
    if (!p)
        n = 0;
}

SU_BLOC::~SU_BLOC() { su_libere(p, n); }

// The old block is freed first and its contents are not carried over.
void SU_BLOC::alloue(size_t nb)
{
    su_libere(p, n);
    n = nb;
    p = nb ? static_cast<double*>(mallocC((unsigned)(nb * sizeof(double)))) : nullptr;
    if (!p)
        n = 0;
}

// Ownership passes to the caller, who must note n beforehand, since it is reset here and su_libere
// needs it.
double* SU_BLOC::cede()
{
    double* r = p;
    p = nullptr;
    n = 0;
    return r;
}

double* su_copie(const double* p, size_t n)
{
    if (!n || !p)
        return nullptr;
    auto* r = static_cast<double*>(mallocC((unsigned)(n * sizeof(double))));
    if (r)
        std::memcpy(r, p, n * sizeof(double));
    return r;
}

// The count must be the one used at allocation, because freeC is given the size; a null pointer or
// a zero count does nothing.
void su_libere(double* p, size_t n)
{
    if (p && n)
        freeC(p, (unsigned)(n * sizeof(double)));
}

int su_travee(double t, const double* k, int nb, int ordre)
{
    int idx = std::fabs(t - k[0]) < tolmC ? ordre : 0;
    if (t > k[0] && t < k[nb - 1])
        while (idx < nb - 1 && t > k[idx])
            idx++;
    // At or beyond the last knot: the last span, not an extrapolation of the first.
    if (t >= k[nb - 1] - tolmC)
        idx = nb - ordre;
    if (idx < ordre)
        idx = ordre;
    if (idx > nb - ordre)
        idx = nb - ordre;
    return idx;
}

// Works in place and leaves the point in the first w doubles, so callers pass a copy of the poles.
// Values 0, 2, 4 at t = 0.5 become 1, 3 and then 2.
void su_casteljau(double* q, int n, int w, double t)
{
    for (int r = 1; r < n; r++)
        for (int k = 0; k < n - r; k++)
            for (int d = 0; d < w; d++)
                q[k * w + d] = (1 - t) * q[k * w + d] + t * q[(k + 1) * w + d];
}

// On entry d holds the p + 1 poles of the span chosen by su_travee; the point ends up in the last
// one. j runs downwards so that d[j - 1] is still from the previous level. A knot interval below
// tolmC returns false with d possibly half changed.
bool su_de_boor(double* d, int p, int w, const double* k, int idx, double t)
{
    const int n = p + 1;
    for (int r = 1; r <= p; r++)
        for (int j = p; j >= r; j--) {
            const double a = k[idx - n + j], b = k[idx + j - r];
            if (b - a < tolmC)
                return false;
            const double al = (t - a) / (b - a);
            for (int c = 0; c < w; c++)
                d[j * w + c] = al * d[j * w + c] + (1 - al) * d[(j - 1) * w + c];
        }
    return true;
}

namespace {

// The Cartesian point of a pole of w doubles (a weighted pole divided by its weight).
void cartesien(const double* q, int w, double* pt)
{
    const double s = w == 4 && std::fabs(q[3]) > tolmC ? q[3] : 1.0;
    for (int c = 0; c < 3; c++)
        pt[c] = q[c] / s;
}

// Each row is reduced along u to one entry of a column, which is then reduced along v. Weighted
// poles stay undivided until the end, as dividing earlier would give another point.
int pt_bezier(const double* poles, int nbpu, int nbpv, int w, double u, double v, double* pt)
{
    SU_BLOC ligne((size_t)nbpu * w), colonne((size_t)nbpv * w);
    if (!ligne.p || !colonne.p)
        return 0;
    for (int j = 0; j < nbpv; j++) {
        std::memcpy(ligne.p, poles + (size_t)j * nbpu * w, sizeof(double) * nbpu * w);
        su_casteljau(ligne.p, nbpu, w, u);
        std::memcpy(colonne.p + (size_t)j * w, ligne.p, sizeof(double) * w);
    }
    su_casteljau(colonne.p, nbpv, w, v);
    if (w == 4 && std::fabs(colonne[3]) < tolmC)
        return 0;
    cartesien(colonne.p, w, pt);
    return 1;
}

int pt_spline(const double* poles, int nbpu, int nbpv, int degu, int degv, const double* ku, const double* kv,
              int nbnu, int nbnv, int w, double u, double v, double* pt)
{
    const int n = degu + 1, m = degv + 1;
    // The knot count must be poles plus order, for example 8 knots for 4 poles of degree 3. This
    // also bounds the span index by the pole count, so the poles read stop at the last one.
    if (degu < 0 || degv < 0 || nbnu != nbpu + n || nbnv != nbpv + m)
        return 0;
    const int idx = su_travee(u, ku, nbnu, n), idy = su_travee(v, kv, nbnv, m);
    SU_BLOC ligne((size_t)n * w), colonne((size_t)m * w);
    if (!ligne.p || !colonne.p)
        return 0;
    // Fallback for a failed evaluation: a weighted net puts a nearby pole into pt, yet the status
    // is still 0, so pt may have changed even on failure.
    auto secours = [&](int rangee) {
        if (w == 4)
            cartesien(poles + ((size_t)rangee * nbpu + idx - n) * w, w, pt);
        return 0;
    };
    for (int r = 0; r < m; r++) {
        const int j = idy - m + r;
        std::memcpy(ligne.p, poles + ((size_t)j * nbpu + idx - n) * w, sizeof(double) * n * w);
        if (!su_de_boor(ligne.p, degu, w, ku, idx, u))
            return secours(j);
        std::memcpy(colonne.p + (size_t)r * w, ligne.p + (size_t)degu * w, sizeof(double) * w);
    }
    if (!su_de_boor(colonne.p, degv, w, kv, idy, v))
        return secours(idy - 1);
    const double* r = colonne.p + (size_t)degv * w;
    if (w == 4 && std::fabs(r[3]) < tolmC)
        return secours(idy - 1);
    cartesien(r, w, pt);
    return 1;
}

}  // namespace

// Returns 1 for a point, 0 for a failed evaluation and -1 for a kind that has no pole net.
int pt_carreau_poles(double* poles, int nbpu, int nbpv, int degu, int degv, double* noeuds_u, double* noeuds_v,
                     int nbnu, int nbnv, int cas, double u, double v, double* pt)
{
    if (cas < 1 || cas > 4)
        return -1;
    if (!poles || nbpu < 1 || nbpv < 1)
        return 0;
    const int w = su_largeur(cas);
    if (cas <= 2)
        return pt_bezier(poles, nbpu, nbpv, w, u, v, pt);
    return pt_spline(poles, nbpu, nbpv, degu, degv, noeuds_u, noeuds_v, nbnu, nbnv, w, u, v, pt);
}

// The patch is passed by value, but its pole and knot arrays are still the caller's. Callers
// should test for 1, because an unknown kind returns -1, which is also nonzero.
int point_carreau(CARREAU c, double u, double v, double* pt)
{
    if (c.cas >= 1 && c.cas <= 4)
        return pt_carreau_poles(c.adrpts, c.nbpu, c.nbpv, c.degu, c.degv, c.adrnou, c.adrnov, c.nbnu, c.nbnv,
                                c.cas, u, v, pt);
    if (c.cas == 5) {
        SU_BORDS b(c);
        return pt_carreau_coons(SU_BORD(b, 0), SU_BORD(b, 1), SU_BORD(b, 2), SU_BORD(b, 3), u, v, pt);
    }
    if (c.cas >= 11 && c.cas <= 14)
        return pt_carreau_simple(c.cas, c.adrpts, u, v, pt);
    return -1;
}
