// Binomials, the Bernstein-to-power matrix, grid transposition and the dense and shooting
// solvers of the curve library.
#include <cmath>
#include <cstring>
#include <utility>

#include "ba_cal.h"
#include "co_int.h"
#include "zvco.h"

// Solves small dense systems and prepares the number tables of the curve code. Matrices are flat
// arrays of doubles stored row by row, and scratch blocks are taken and given back within the
// call. One solver eliminates with row exchanges and another improves a starting guess by sweeps.
// The two shooting solvers suit a system of triples: they guess one variable, derive the others by
// recurrence and correct the guess from the residual. They swap some rows of the caller's matrix
// while they work and swap them back before returning.
double combi(int k, int n) { return binome_co(n, k); }

int calcul_matrice_coeff(double* m, int n)
{
    // Rows are 21 apart whatever n is, so n is at most 21. Only the diagonal and what lies right
    // of it are written; the caller provides the zeros below. For n = 3 the rows are 1 -2 1, then
    // 2 -2 from the diagonal, then 1.
    for (int i = 0; i < n; i++)
        for (int j = i; j < n; j++)
            m[i * 21 + j] = ((j - i) % 2 ? -1.0 : 1.0) * binome_co(n - 1, i) * binome_co(n - 1 - i, j - i);
    return 0;
}

int croisement_tab_pole(int a, int b, int c, double* values)
{
    // The grid comes as b runs of a points of c reals and leaves as a runs of b points. With a = 3
    // and b = 2, points 0 1 2 3 4 5 become 0 3 1 4 2 5. A second call with a and b exchanged
    // restores it.
    const size_t total = (size_t)a * b * c;
    double* s = copie_reels_co(values, total);
    if (!s)
        return 73;
    for (int i = 0; i < b; i++)
        for (int j = 0; j < a; j++)
            std::memcpy(values + (size_t)(i + b * j) * c, s + (size_t)(j + a * i) * c, sizeof(double) * c);
    libere_reels_co(s, total);
    return 0;
}

// Each column pivots on its largest entry, so a small leading entry does not spoil the
// solution; a column whose largest entry is below tolmC is singular and nothing is written.
int gauss(int n, double* a, double* x, double* r)
{
    // Elimination works on a copy, so a keeps its values, while r is reordered in place along with
    // the rows.
    const size_t nn = (size_t)n * n;
    double* l = alloue_reels_co(nn);
    double* u = copie_reels_co(a, nn);
    double* y = alloue_reels_co(n);
    int res = (l && u && y) ? 0 : 1;
    if (res == 0) {
        for (size_t i = 0; i < nn; i++)
            l[i] = 0.0;
        for (int i = 0; i < n; i++)
            l[i * n + i] = 1.0;
        for (int i = 0; i < n && res == 0; i++) {
            int p = i;
            for (int j = i + 1; j < n; j++)
                if (std::fabs(u[j * n + i]) > std::fabs(u[p * n + i]))
                    p = j;
            // Written as a negated test so that a NaN pivot is also refused.
            if (!(std::fabs(u[p * n + i]) >= tolmC)) {
                res = 1;
                break;
            }
            if (p != i) {
                for (int k = 0; k < n; k++)
                    std::swap(u[i * n + k], u[p * n + k]);
                // Only the multipliers of the columns already done move with the row; the unit
                // diagonal of l stays in place.
                for (int k = 0; k < i; k++)
                    std::swap(l[i * n + k], l[p * n + k]);
                std::swap(r[i], r[p]);
            }
            for (int j = i + 1; j < n; j++) {
                l[j * n + i] = u[j * n + i] / u[i * n + i];
                for (int k = i + 1; k < n; k++)
                    u[j * n + k] -= l[j * n + i] * u[i * n + k];
                u[j * n + i] = 0.0;
            }
        }
    }
    // Forward substitution through l gives y, then backward substitution through u gives x. For
    // rows 0 1 and 2 3 with r = 1, 5, the exchange puts 2 3 first, then x[1] = 1 and x[0] = (5 -
    // 3) / 2 = 1.
    if (res == 0) {
        for (int i = 0; i < n; i++) {
            double s = r[i];
            for (int k = 0; k < i; k++)
                s -= l[i * n + k] * y[k];
            y[i] = s / l[i * n + i];
        }
        for (int i = n - 1; i >= 0; i--) {
            double s = y[i];
            for (int k = i + 1; k < n; k++)
                s -= u[i * n + k] * x[k];
            x[i] = s / u[i * n + i];
        }
    }
    libere_reels_co(l, nn);
    libere_reels_co(u, nn);
    libere_reels_co(y, n);
    return res;
}

int gauss_seidel(int n, double* a, double* x, double* r, int max_iter, double eps)
{
    // x must hold a starting guess on entry. The large first value lets the first sweep pass the
    // test for a falling change.
    double previous = 999999999.9;
    int iter = 0;
    for (;;) {
        double sx = 0.0, sd = 0.0;
        for (int j = 0; j < n; j++) {
            // The sum includes k = j, so s is the residual of row j and d the correction to x[j].
            // Rows further down already use the corrected value.
            double s = r[j];
            for (int k = 0; k < n; k++)
                s -= a[j * n + k] * x[k];
            const double d = s / a[j * n + j];
            x[j] += d;
            sx += std::fabs(x[j]);
            sd += std::fabs(d);
        }
        const double change = sx > 0 ? sd / sx : 0.0;
        // Sweeps stop when the relative change no longer falls, reaches eps or is NaN, or when
        // max_iter is reached. The result is 0 in each case.
        if (!(change < previous && change > eps && ++iter < max_iter))
            break;
        previous = change;
    }
    return 0;
}

namespace {

// Enough tenths of the shooting step for any double; a system on which the shooting does not
// settle by then, or whose recurrence leaves the finite numbers, does not converge.
constexpr int MAX_TIRS_CO = 64;

// Rows i and i + 1 for i = 2, 5, 8, ... exchanged; the same call undoes it.
void echange_lignes_co(int n, double* a)
{
    // r is not exchanged, so the recurrences read a in the new row order and r in the old one.
    for (int i = 2; i < n - 2; i += 3)
        for (int k = 0; k < n; k++)
            std::swap(a[i * n + k], a[(i + 1) * n + k]);
}

// Backward recurrence from the guess d for the last variable; the residual v[0] - r[0].
double tir_arriere_co(int n, const double* a, const double* r, double d, double* v)
{
    // The last two equations are taken as sums with coefficients 1 1 1 and 1 2 3, without reading
    // a. With n = 3, r = 1, 3, 6 and d = -1000, this gives f = 2003, g = -1000 and a residual of
    // -1001.
    v[n - 1] = d;
    const double f = r[n - 1] - r[n - 2] - 2 * d;
    v[n - 2] = f;
    double g = r[n - 1] - 2 * f - 3 * d;
    for (int i = n - 3;; i -= 3) {
        v[i] = g;
        if (i <= 0)
            break;
        const double h = v[i + 1];
        const double q = a[i * n + i + 1];
        // Each step back fills one triple whose sum is r[i - 2]. The index reaches exactly 0 only
        // when n is a multiple of 3.
        const double l = a[(i - 1) * n + i] * g - q * h + r[i - 2];
        v[i - 1] = l;
        v[i - 2] = -q * h - 3 * l;
        g = r[i - 2] + q * h + 2 * l;
    }
    return v[0] - r[0];
}

// Forward recurrence from the guess s for the second variable; the last variable.
double tir_avant_co(int n, const double* a, const double* r, double s, double* w)
{
    w[0] = r[0];
    w[1] = s;
    w[2] = r[1] - r[0] - s;
    for (int i = 3; i < n; i += 3) {
        w[i] = -(a[(i - 1) * n + i - 3] * w[i - 3] + a[(i - 1) * n + i - 2] * w[i - 2] +
                 a[(i - 1) * n + i - 1] * w[i - 1]) /
               a[(i - 1) * n + i];
        w[i + 1] = -(a[i * n + i - 2] * w[i - 2] + a[i * n + i - 1] * w[i - 1]) / a[i * n + i + 1];
        w[i + 2] = r[i + 1] - (w[i] + w[i + 1]);
    }
    return w[n - 1];
}

// Backward shooting until the residual is within tol; 0, or 1 when it never is.
int tire_arriere_co(int n, const double* a, const double* r, double tol, double* v)
{
    double c = 100, d = -1000;
    for (int it = 0; it < MAX_TIRS_CO; it++) {
        const double e1 = tir_arriere_co(n, a, r, d, v);
        const double e2 = tir_arriere_co(n, a, r, d + c, v);
        if (!std::isfinite(e1) || !std::isfinite(e2))
            return 1;
        const double u = e1 - e2;
        double err = 0.0;
        if (std::fabs(u) > 0) {
            err = std::fabs(e1);
            // The residual is linear in d, so two runs locate its zero; d lands one step c short
            // of it, and the gap shrinks tenfold a pass. For a zero at 1, d goes -1000, -99, -9,
            // 0, 0.9.
            d += c * e2 / u;
            c /= 10;
        }
        // Equal residuals leave err at 0 and count as settled. v then holds the run from the
        // second guess of the pass.
        if (err <= tol)
            return 0;
    }
    return 1;
}

}  // namespace

int resolution_mat_20pts(int n, double* a, double* x, double* r)
{
    if (n < 3 || n % 3)
        return 1;
    echange_lignes_co(n, a);
    const int res = tire_arriere_co(n, a, r, tolC, x);
    echange_lignes_co(n, a);
    return res;
}

int resolution_mat(int n, double* a, double* x, double* r)
{
    if (n < 3 || n % 3)
        return 1;
    double* v = alloue_reels_co(n);
    double* w = alloue_reels_co(n);
    int res = (v && w) ? 0 : 1;
    echange_lignes_co(n, a);
    if (res == 0)
        res = tire_arriere_co(n, a, r, tolmC, v);
    if (res == 0) {
        // The backward run supplies the last variable, which the forward run must reach by
        // adjusting its second one.
        const double f = v[n - 1];
        double g = 100, h = -1000;
        res = 1;
        for (int it = 0; it < MAX_TIRS_CO; it++) {
            const double e1 = tir_avant_co(n, a, r, h, w);
            const double e2 = tir_avant_co(n, a, r, h + g, w);
            if (!std::isfinite(e1) || !std::isfinite(e2))
                break;
            const double dd = e2 - f;
            const double u = (e1 - f) - dd;
            double err = 0.0;
            if (std::fabs(u) > 0) {
                err = std::fabs(e1 - f);
                h += g * dd / u;
                g /= 10;
            }
            if (err <= tolmC) {
                res = 0;
                break;
            }
        }
        if (res == 0)
            for (int i = 0; i < n; i++)
                x[i] = i < n / 2 + 3 ? w[i] : v[i];
    }
    echange_lignes_co(n, a);
    libere_reels_co(v, n);
    libere_reels_co(w, n);
    return res;
}
