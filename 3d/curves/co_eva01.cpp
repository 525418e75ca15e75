// Points of Bezier, B-spline and NURBS curves, knot vectors, lengths, degree elevation and
// reversal of curves and of profile chains.
#include <cmath>
#include <cstring>
#include <utility>

#include "ba_cal.h"
#include "bd_loc.h"
#include "bd_olt.h"
#include "ba_cnv.h"
#include "co_int.h"
#include "ge_tgt.h"
#include "zvco.h"

// The index r of the span [U[r - 1], U[r]] that evaluates t, with k the order.
int cherche_span_co(const double* u, int nknots, int k, double t)
{
    const int n = nknots - k;
    int r = std::fabs(t - u[0]) < tolmC ? k : 0;
    if (u[0] < t && t < u[nknots - 1])
        while (t > u[r])
            r++;
    if (std::fabs(t - u[nknots - 1]) < tolmC)
        r = n;
    if (r < k)
        r = k;
    if (r > n)
        r = n;
    return r;
}

// Knots that the spline evaluators can read: n = nknots - order poles take part, never more
// than the array holds.
bool noeuds_lisibles_co(int npoles, int degree, int nknots)
{
    return degree >= 1 && nknots >= 2 * (degree + 1) && nknots - (degree + 1) <= npoles;
}

namespace {

// De Casteljau on n poles of d values, in place in q; the result is q[0 .. d - 1].
void casteljau_co(double* q, int n, int d, double t)
{
    for (int i = 1; i < n; i++)
        for (int j = 0; j < n - i; j++)
            for (int c = 0; c < d; c++)
                q[j * d + c] = (1 - t) * q[j * d + c] + t * q[(j + 1) * d + c];
}

// De Boor on the degree + 1 poles of d values in q for span r; false on a knot gap.
bool deboor_co(double* q, int degree, const double* u, int r, int d, double t)
{
    const int k = degree + 1;
    for (int i = 1; i <= degree; i++)
        for (int j = degree; j >= i; j--) {
            const double a = u[r + j - k];
            const double b = u[r + j - i];
            if (b - a < tolmC)
                return false;
            const double al = (t - a) / (b - a);
            for (int c = 0; c < d; c++)
                q[j * d + c] = al * q[j * d + c] + (1 - al) * q[(j - 1) * d + c];
        }
    return true;
}

// Writes the Cartesian form of the homogeneous value h; false for a weight below tolmC.
bool divise_co(const double* h, double* point)
{
    if (std::fabs(h[3]) < tolmC)
        return false;
    for (int c = 0; c < 3; c++)
        point[c] = h[c] / h[3];
    return true;
}

// The first pole of a rational curve made Cartesian, unless its weight is null.
void premier_pole_co(const double* poles, double* point) { divise_co(poles, point); }

// Homogeneous (or plain) value of the curve at t into h (d values); 0, 1 on a knot gap or
// scratch failure.
int evalue_co(const double* poles, int npoles, int degree, const double* knots, int nknots, int kind,
              double t, double* h)
{
    const int d = dim_pole_co(kind);
    if (kind <= 2) {
        double* q = copie_reels_co(poles, (size_t)npoles * d);
        if (!q)
            return 1;
        casteljau_co(q, npoles, d, t);
        std::memcpy(h, q, sizeof(double) * d);
        libere_reels_co(q, (size_t)npoles * d);
        return 0;
    }
    if (!knots || !noeuds_lisibles_co(npoles, degree, nknots))
        return 1;
    const int k = degree + 1;
    const int r = cherche_span_co(knots, nknots, k, t);
    double* q = copie_reels_co(poles + (size_t)(r - k) * d, (size_t)k * d);
    if (!q)
        return 1;
    const bool ok = deboor_co(q, degree, knots, r, d, t);
    if (ok)
        std::memcpy(h, q + (size_t)degree * d, sizeof(double) * d);
    libere_reels_co(q, (size_t)k * d);
    return ok ? 0 : 1;
}

}  // namespace

int pt_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t, double* point)
{
    if (kind < 1 || kind > 4)
        return 2;
    const bool rationnel = kind == 2 || kind == 4;
    const bool degenere = (kind <= 2 && npoles < 2) || (kind >= 3 && degree < 1);
    if (degenere) {
        if (npoles < 1)
            return 1;
        if (!rationnel) {
            std::memcpy(point, poles, 3 * sizeof(double));
            return 0;
        }
        return divise_co(poles, point) ? 0 : 1;
    }
    double h[4];
    if (evalue_co(poles, npoles, degree, knots, nknots, kind, t, h) != 0) {
        if (rationnel)
            premier_pole_co(poles, point);
        return 1;
    }
    if (!rationnel) {
        std::memcpy(point, h, 3 * sizeof(double));
        return 0;
    }
    if (divise_co(h, point))
        return 0;
    premier_pole_co(poles, point);
    return 1;
}

int pt_courbehmg(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t,
                 double* point)
{
    if (kind != 2 && kind != 4)
        return 1;
    if (kind == 2 && npoles < 1)
        return 1;
    if (kind == 4 && degree < 1)
        return 1;
    double h[4];
    if (evalue_co(poles, npoles, degree, knots, nknots, kind, t, h) != 0)
        return 1;
    if (kind == 4 && std::fabs(h[3]) < tolmC)
        return 1;
    std::memcpy(point, h, sizeof h);
    return 0;
}

int determine_nombre_noeuds(int npoles, int degree) { return npoles + degree + 1; }

int determine_vecteur_nodal(int npoles, int degree, double* knots)
{
    if (degree < 0 || npoles < degree + 1)
        return 1;
    const int spans = npoles - degree;
    int i = 0;
    for (int j = 0; j <= degree; j++)
        knots[i++] = 0.0;
    for (int j = 1; j < spans; j++)
        knots[i++] = (double)j / spans;
    for (int j = 0; j <= degree; j++)
        knots[i++] = 1.0;
    return 0;
}

int calcul_longueur_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind, int planar,
                           double t_end, double* length)
{
    *length = 0.0;
    if (t_end < tolmC)
        return 0;
    // Every one of the 1000 chords, the last ending at t_end.
    double prev[3] = {0, 0, 0};
    pt_courbe(poles, npoles, degree, knots, nknots, kind, 0.0, prev);
    for (int k = 1; k <= 1000; k++) {
        const double u = k == 1000 ? t_end : t_end * k / 1000;
        double p[3] = {prev[0], prev[1], prev[2]};
        pt_courbe(poles, npoles, degree, knots, nknots, kind, u, p);
        const double dx = p[0] - prev[0], dy = p[1] - prev[1], dz = planar ? 0.0 : p[2] - prev[2];
        *length += std::sqrt(dx * dx + dy * dy + dz * dz);
        std::memcpy(prev, p, sizeof p);
    }
    return 0;
}

// The march stops at the end of the curve as well as at the target, so that a curve shorter
// than the length it is asked for (or of no length at all) still ends, at t = 1.
int calcul_param_long_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind,
                             int planar, double value, double* length, double* t)
{
    *t = 0.0;
    double target, s;
    if (*length < tolC) {
        if (value < tolmC || value > 100 + tolmC)
            return 0;
        calcul_longueur_courbe(poles, npoles, degree, knots, nknots, kind, planar, 1.0, length);
        target = *length * value / 100;
        s = value / 100 / 1000;
    } else {
        if (value > *length)
            return 0;
        target = value;
        s = value / *length / 1000;
    }
    if (s == 0)
        return 1;
    double prev[3] = {0, 0, 0};
    pt_courbe(poles, npoles, degree, knots, nknots, kind, 0.0, prev);
    double acc = 0.0;
    *t = s;
    while (acc <= target && *t <= 1 + tolmC) {
        double p[3] = {prev[0], prev[1], prev[2]};
        pt_courbe(poles, npoles, degree, knots, nknots, kind, *t, p);
        acc += std::sqrt((p[0] - prev[0]) * (p[0] - prev[0]) + (p[1] - prev[1]) * (p[1] - prev[1]) +
                         (p[2] - prev[2]) * (p[2] - prev[2]));
        std::memcpy(prev, p, sizeof p);
        *t += s;
    }
    if (*t > 1 - tolmC)
        *t = 1.0;
    return 1;
}

namespace {

// One step of degree elevation of a Bezier pole array (kinds 1 and 2): a new array of
// npoles + 1 poles in *out. 1 done; 0 for another kind or without memory.
int ajout_point(double* poles, int npoles, int degree, double*, int, int kind, double** out, int* nout,
                int* ndegree, double**, int*)
{
    if (kind != 1 && kind != 2)
        return 0;
    const int d = dim_pole_co(kind);
    const int n = npoles;
    double* q = alloue_reels_co((size_t)(n + 1) * d);
    if (!q)
        return 0;
    for (int c = 0; c < d; c++) {
        q[c] = poles[c];
        q[n * d + c] = poles[(n - 1) * d + c];
    }
    for (int i = 1; i < n; i++)
        for (int c = 0; c < d; c++)
            q[i * d + c] = (i * poles[(i - 1) * d + c] + (n - i) * poles[i * d + c]) / n;
    *out = q;
    *nout = n + 1;
    *ndegree = degree + 1;
    return 1;
}

}  // namespace

int insere_poles_bezier(int rational, double* poles, double** result, int from_count, int to_count)
{
    const int kind = rational ? 2 : 1;
    const int d = dim_pole_co(kind);
    double* cur = copie_reels_co(poles, (size_t)from_count * d);
    *result = nullptr;
    if (!cur)
        return 1;
    int n = from_count;
    int degree = n - 1;
    while (n < to_count) {
        double* next = nullptr;
        int nn = 0, nd = 0;
        if (!ajout_point(cur, n, degree, nullptr, 0, kind, &next, &nn, &nd, nullptr, nullptr)) {
            libere_reels_co(cur, (size_t)n * d);
            return 1;
        }
        libere_reels_co(cur, (size_t)n * d);
        cur = next;
        n = nn;
        degree = nd;
    }
    *result = cur;
    return 0;
}

int change_sens_courbe(double* poles, int npoles, int, double* knots, int nknots, int kind)
{
    inversion_tab_pole(npoles, dim_pole_co(kind), poles);
    if ((kind == 3 || kind == 4) && knots) {
        for (int i = 0, j = nknots - 1; i < j; i++, j--)
            std::swap(knots[i], knots[j]);
        for (int i = 0; i < nknots; i++)
            knots[i] = 1 - knots[i];
    }
    return 0;
}

int inversion_vecteur_nodal(int kind, int nknots, int degree, double* knots)
{
    if (kind == 1 || kind == 2)
        return 1;
    if (nknots < 2 * degree + 2)
        return 0;
    if (nknots == 2 * degree + 2)
        return 1;
    double* u = copie_reels_co(knots, (size_t)nknots);
    if (!u)
        return 0;
    const int n = nknots;
    for (int i = 1; i < n; i++)
        knots[i] = knots[i - 1] + (u[n - i] - u[n - 1 - i]);
    libere_reels_co(u, (size_t)nknots);
    return 1;
}

int inverse_courbe_mem(int npoles, int degree, int nknots, int kind, double* poles, double* knots)
{
    inversion_tab_pole(npoles, dim_pole_co(kind), poles);
    return inversion_vecteur_nodal(kind, nknots, degree, knots) != 0 ? 1 : 0;
}

namespace {

void echange_points_co(double* v)
{
    for (int c = 0; c < 3; c++)
        std::swap(v[c], v[3 + c]);
}

}  // namespace

// Each entry keeps its whole record; only its place in the chain and its direction change.
int inverse_courbe(int first, int last)
{
    int a = first, b = last;
    int ok = 1;
    while (a <= b && ok == 1) {
        double va[9];
        lit_tam(a);
        l_fcatam(va);
        echange_points_co(va);
        const BUF_TAM entree_a = *buf_tam;
        if (a < b) {
            double vb[9];
            lit_tam(b);
            l_fcatam(vb);
            echange_points_co(vb);
            e_fcatam(vb);
            ok = ecrit_tam(a);
            if (ok != 1)
                break;
        }
        *buf_tam = entree_a;
        e_fcatam(va);
        ok = ecrit_tam(b);
        a++;
        b--;
    }
    return 0;
}
