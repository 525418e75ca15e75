// Restriction of a curve to a parameter interval, parametrised again on [0, 1].
#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "co_int.h"
#include "zvco.h"
#include "zvsu.h"

// The restricted Bezier poles are the blossom values Q_i = B(t0, ..., t0, t1, ..., t1) with
// n - i arguments t0 and i arguments t1: de Casteljau steps at t0 then at t1. This is the
// polynomial C(t0 + (t1 - t0) s) exactly, for any t0, t1 (extrapolation, t1 < t0 reversed,
// t0 = t1 a point), and stays accurate at any pole count, where the power basis does not.
int reparam_courbe(double* poles, int npoles, double t0, double t1, int type, double** out, int* out_npoles)
{
    // Poles hold 3 doubles for type 1 and 4 for type 2. Any failure returns 1 before the outputs
    // are touched.
    if (type != 1 && type != 2)
        return 1;
    const int d = type + 2;
    const size_t len = (size_t)npoles * d;
    double* q = alloue_reels_co(len);
    if (!q)
        return 1;
    // The full interval needs no blossoming, so the poles are copied unchanged.
    if (std::fabs(t0) < tolmC && std::fabs(t1 - 1) < tolmC) {
        std::memcpy(q, poles, len * sizeof(double));
    } else {
        double* w = alloue_reels_co(len);
        if (!w) {
            libere_reels_co(q, len);
            return 1;
        }
        const int n = npoles - 1;
        for (int i = 0; i <= n; i++) {
            // The steps below overwrite w, so each new pole must start again from the original
            // poles.
            std::memcpy(w, poles, len * sizeof(double));
            for (int step = 0; step < n; step++) {
                // With n = 3 and i = 1, steps 0 and 1 use t0 and step 2 uses t1, giving B(t0, t0,
                // t1).
                const double t = step < n - i ? t0 : t1;
                // Each step leaves one pole fewer. Going upwards in place works because entry j
                // reads j + 1 before that entry is replaced. After n steps the value sits in w[0].
                for (int j = 0; j < n - step; j++)
                    for (int c = 0; c < d; c++)
                        w[j * d + c] = (1 - t) * w[j * d + c] + t * w[(j + 1) * d + c];
            }
            std::memcpy(q + (size_t)i * d, w, d * sizeof(double));
        }
        libere_reels_co(w, len);
    }
    *out = q;
    *out_npoles = npoles;
    return 0;
}

namespace {

// Restricts a spline by two cuts, then stretches its knots back to [0, 1]. Unlike the Bezier case
// it cannot extrapolate, so bounds outside [0, 1] by more than tolmC are refused.
int reparam_spline(double* poles, int npoles, int degree, double* knots, int nknots, double t0, double t1, int kind,
                   double** out_poles, int* out_npoles, int* out_degree, double** out_knots, int* out_nknots)
{
    if (t0 < -tolmC || t1 > 1 + tolmC)
        return 1;
    const int d = kind == 3 ? 3 : 4;
    if (std::fabs(t0) < tolmC && std::fabs(1 - t1) < tolmC) {
        double* p = copie_reels_co(poles, (size_t)npoles * d);
        double* k = copie_reels_co(knots, (size_t)nknots);
        if (!p || !k) {
            libere_reels_co(p, (size_t)npoles * d);
            libere_reels_co(k, (size_t)nknots);
            return 1;
        }
        *out_poles = p;
        *out_knots = k;
        *out_npoles = npoles;
        *out_degree = degree;
        *out_nknots = nknots;
        return 0;
    }
    double *p1 = nullptr, *k1 = nullptr, *p2 = nullptr, *k2 = nullptr;
    int n1 = 0, g1 = 0, m1 = 0, n2 = 0, g2 = 0, m2 = 0;
    // The first cut keeps the part after t0 and the second the part of that before t1. t1 is
    // passed unchanged, as the first piece is still taken to carry the original parameter values.
    if (separe_courbe(poles, npoles, degree, nknots, knots, kind, t0, 2, &p1, &n1, &g1, &m1, &k1) != 0)
        return 1;
    const int r = separe_courbe(p1, n1, g1, m1, k1, kind, t1, 1, &p2, &n2, &g2, &m2, &k2);
    // The intermediate piece is freed before r is tested, so both outcomes release it.
    libere_reels_co(p1, (size_t)n1 * d);
    libere_reels_co(k1, (size_t)m1);
    if (r != 0)
        return 1;
    const double a = k2[0], b = k2[m2 - 1];
    // A null k stands for two cases, an interval too short to divide by and a failed allocation;
    // both drop the second piece and return 1.
    double* k = std::fabs(b - a) < tolmC ? nullptr : alloue_reels_co((size_t)m2);
    if (!k) {
        libere_reels_co(p2, (size_t)n2 * d);
        libere_reels_co(k2, (size_t)m2);
        return 1;
    }
    // Affine map of the knots: with a = 0.25 and b = 0.75, a knot at 0.5 stays at 0.5 and one at
    // 0.375 becomes 0.25. The poles need no change.
    for (int i = 0; i < m2; i++)
        k[i] = (k2[i] - a) / (b - a);
    libere_reels_co(k2, (size_t)m2);
    *out_poles = p2;
    *out_npoles = n2;
    *out_degree = degree;
    *out_knots = k;
    *out_nknots = m2;
    return 0;
}

}  // namespace

// Chooses the method by kind. For kinds 1 and 2 the knot count is set to 0 and out_knots is not
// written, so go by the count before reading it.
int repar_cb(double* poles, int npoles, int degree, double* knots, int nknots, double t0, double t1, int kind,
             double** out_poles, int* out_npoles, int* out_degree, double** out_knots, int* out_nknots)
{
    if (kind == 1 || kind == 2) {
        const int r = reparam_courbe(poles, npoles, t0, t1, kind, out_poles, out_npoles);
        if (r != 0)
            return r;
        *out_degree = npoles - 1;
        *out_nknots = 0;
        return 0;
    }
    return reparam_spline(poles, npoles, degree, knots, nknots, t0, t1, kind, out_poles, out_npoles, out_degree,
                          out_knots, out_nknots);
}

// Counts the non-empty knot spans that end before t, which is the zero-based index of the span
// holding t. For knots 0,0,0,0.5,1,1,1, t = 0.7 gives 1, while t = 0.5 gives 0: a value on a knot
// belongs to the span on its left. Repeated knots add nothing.
int cherche_intervalle(double* knots, int, int, double t, int* count)
{
    *count = 0;
    for (int i = 1; knots[i] < t; i++)
        if (std::fabs(knots[i] - knots[i - 1]) > tolmC)
            (*count)++;
    return 0;
}

// Joins Bezier segments first to last, both included and all of the same degree, into one spline
// with equal spans on [0, 1]. The segments are only read.
int recompose_spline(double** segments, int degree, int first, int last, double** out_poles, int* out_npoles, int*,
                     double** out_knots, int* out_nknots, int kind)
{
    const int d = kind == 4 ? 4 : 3;
    const int nseg = last - first + 1;
    // Neighbours share their joint pole, so two cubics give 7 poles and 11 knots: four 0, three
    // 0.5, four 1.
    const int np = nseg * degree + 1;
    const int nk = degree * (nseg + 1) + 2;
    double* p = alloue_reels_co((size_t)np * d);
    double* k = alloue_reels_co((size_t)nk);
    if (!p || !k) {
        libere_reels_co(p, (size_t)np * d);
        libere_reels_co(k, (size_t)nk);
        return 1;
    }
    // Each segment gives all its poles but the last, which must equal the next one's first, weight
    // included; the final pole is added after the loop.
    for (int s = 0; s < nseg; s++)
        std::memcpy(p + (size_t)s * degree * d, segments[first + s], sizeof(double) * degree * d);
    std::memcpy(p + (size_t)(np - 1) * d, segments[last] + (size_t)degree * d, sizeof(double) * d);
    int i = 0;
    for (int j = 0; j <= degree; j++)
        k[i++] = 0.0;
    for (int s = 1; s < nseg; s++)
        for (int j = 0; j < degree; j++)
            k[i++] = (double)s / nseg;
    for (int j = 0; j <= degree; j++)
        k[i++] = 1.0;
    *out_poles = p;
    *out_npoles = np;
    *out_knots = k;
    *out_nknots = nk;
    return 0;
}

// Finds the nearest parameter by plain sampling, so the answer is only as fine as step. On equal
// distances the first sample wins.
int cherche_param(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t0, double t1,
                  double step, double* point, double* t)
{
    // Also a distance limit: if no sample is nearer than this, t is not written and the result is
    // still 0.
    double best = 100000.0;
    for (double s = t0; s <= t1 + step; s += step) {
        double p[3];
        const int r = pt_courbe(poles, npoles, degree, knots, nknots, kind, s, p);
        if (r != 0)
            return r;
        const double dd = std::sqrt((p[0] - point[0]) * (p[0] - point[0]) + (p[1] - point[1]) * (p[1] - point[1]) +
                                    (p[2] - point[2]) * (p[2] - point[2]));
        if (dd < best) {
            best = dd;
            *t = s;
        }
        // A step of zero or less would never reach the end, so only t0 is tried.
        if (step <= 0)
            break;
    }
    return 0;
}
