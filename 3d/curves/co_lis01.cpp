// Least-squares Bezier fitting of points and the single-cubic fit of three or four points with
// prescribed directions.
#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "co_int.h"
#include "zvco.h"

// Fits Bezier curves and single cubics to points in space. lissage puts the points at equal
// parameters, has mat_coeff tabulate the Bernstein polynomials there and solves the normal
// equations once for each coordinate. exec_lissag_deg4 instead tries inner parameters on a coarse
// then a fine grid, solves the cubic through the points with the small resol_ helpers, and keeps
// the end tangent lengths whose directions agree best with the given ones. It gives power
// coefficients, not poles.
int mat_coeff(int m, int n, double* params, double* matrix)
{
    // Row i is a polynomial and column j a parameter: entry i * n + j holds C(m-1, i) t^i
    // (1-t)^(m-1-i). For m = 3 and t = 0.5 the column is 0.25, 0.5, 0.25; each column sums to 1.
    for (int i = 0; i < m; i++) {
        const double b = binome_co(m - 1, i);
        for (int j = 0; j < n; j++) {
            const double t = params[j];
            double v = b;
            for (int k = 0; k < i; k++)
                v *= t;
            for (int k = 0; k < m - 1 - i; k++)
                v *= 1 - t;
            matrix[(size_t)i * n + j] = v;
        }
    }
    return 0;
}

// The points sit at equal parameter steps; fewer than two points have no steps and are refused.
int lissage(int n, double* points, int degree, double** poles, int* npoles)
{
    int m = degree + 1;
    if (n < 2 || m < 1 || !points)
        return 1;
    for (int j = 0; j < 3 * n; j++)
        if (!std::isfinite(points[j]))
            return 1;
    // With fewer points than poles the system would be singular, so the degree drops to n - 1: 3
    // points asked at degree 5 give 3 poles. Above 30 points the request is refused instead of
    // lowered.
    if (n < m) {
        if (n > 30)
            return 1;
        m = n;
    }
    std::vector<double> t(n), b((size_t)m * n), nm((size_t)m * m), r(m), x(m);
    for (int j = 0; j < n; j++)
        t[j] = (double)j / (n - 1);
    mat_coeff(m, n, t.data(), b.data());
    for (int i = 0; i < m; i++)
        for (int k = 0; k < m; k++) {
            // The product of the table with its own transpose, an m by m symmetric matrix that
            // depends on the parameters only and so serves x, y and z alike.
            double s = 0;
            for (int j = 0; j < n; j++)
                s += b[(size_t)i * n + j] * b[(size_t)k * n + j];
            nm[(size_t)i * m + k] = s;
        }
    // On success the block passes to the caller, who needs npoles * 3 as its size to release it.
    // On a failure it is freed here and poles and npoles stay untouched.
    double* p = alloue_reels_co((size_t)m * 3);
    if (!p)
        return 1;
    for (int c = 0; c < 3; c++) {
        for (int i = 0; i < m; i++) {
            double s = 0;
            for (int j = 0; j < n; j++)
                s += b[(size_t)i * n + j] * points[3 * j + c];
            r[i] = s;
        }
        // The same nm goes into three calls, so this relies on gauss leaving the matrix as it was.
        const int g = gauss(m, nm.data(), x.data(), r.data());
        if (g != 0) {
            libere_reels_co(p, (size_t)m * 3);
            return g;
        }
        for (int i = 0; i < m; i++)
            p[3 * i + c] = x[i];
    }
    *poles = p;
    *npoles = m;
    return 0;
}

namespace {

// Solves c1 + c2 + c3 = r3 with c1 t + c2 t^2 + c3 t^3 = r1 at t1 and = r2 at t2, by eliminating
// c1 through the first equation. Mind the argument order: r3 comes before r1 and r2. Neither t1
// nor t2 may be 0 or 1, which would make a divisor zero.
int resol_coef_3eq_3incs(double t1, double t12, double t13, double t2, double t22, double t23, double r3, double r1,
                         double r2, double* c1, double* c2, double* c3)
{
    // For true powers each quotient is t + 1, so o is t1 - t2: 0.2 and 0.8 give 1.2 - 1.8 = -0.6.
    // Equal parameters leave no unique cubic and are refused.
    const double o = (t13 - t1) / (t12 - t1) - (t23 - t2) / (t22 - t2);
    if (std::fabs(o) < tolC)
        return 0;
    *c3 = ((r1 - t1 * r3) / (t12 - t1) - (r2 - t2 * r3) / (t22 - t2)) / o;
    *c2 = ((r1 - t1 * r3) - *c3 * (t13 - t1)) / (t12 - t1);
    *c1 = r3 - *c2 - *c3;
    return 1;
}

// Solves c2 + c3 = r2 and c2 t^2 + c3 t^3 = r1, the linear coefficient being known already. r2
// precedes r1 in the arguments, and t must not be 0 or 1.
int resol_coef_2eq_2incs(double t12, double t13, double r2, double r1, double* c2, double* c3)
{
    *c3 = (r1 - t12 * r2) / (t13 - t12);
    *c2 = r2 - *c3;
    return 1;
}

double long_co(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Only the value returned by vect_3d counts as the deviation; x merely receives its output.
double ecart_dir_co(const double* d, const double* u)
{
    double x[3];
    return vect_3d(d, u, x);
}

// The search state of the single-cubic fit.
struct Recherche {
    // Lowest deviation so far, the inner parameters that gave it, and the lengths of the start and
    // end tangents found there.
    double best = 0, t1 = 0, t2 = 1, g0 = 0, ge = 0;
};

}  // namespace

// Needs n points and n directions; 249 means fewer than two points or a direction too short to
// use. Besides filling the four coefficients, it overwrites the last direction.
int exec_lissag_deg4(int n, double* points, double* dirs, double* coefs)
{
    if (n < 2)
        return 249;
    const double* p = points;
    double u0[3], u1[3], um[3], ue[3];
    std::memcpy(u0, dirs, sizeof u0);
    std::memcpy(u1, dirs + 3, sizeof u1);
    std::memcpy(um, dirs + 3 * (n - 2), sizeof um);
    std::memcpy(ue, dirs + 3 * (n - 1), sizeof ue);
    for (double* v : {u0, u1, um, ue})
        if (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] < tolC * tolC)
            return 249;
    Recherche s;
    s.best = infiniC;
    // Taken before the vectors are normalised: when no search runs, as with two points, these
    // given lengths are used as they are.
    s.g0 = long_co(u0);
    s.ge = long_co(ue);
    for (double* v : {u0, u1, um, ue}) {
        const double l = long_co(v);
        for (int c = 0; c < 3; c++)
            v[c] /= l;
    }
    double len = 0;
    for (int i = 1; i < n; i++)
        len += dist_2pts_3d(p + 3 * i, p + 3 * (i - 1));
    auto record = [&](double e, double t1, double t2, const double* d0, const double* de) {
        s.best = e < tolC ? 0 : e;
        s.t1 = t1;
        s.t2 = t2;
        s.g0 = long_co(d0);
        s.ge = long_co(de);
    };
    if (n == 4 && len > 0) {
        // The cubic through the four points with the first at parameter 0 and the last at 1.
        auto essai = [&](double t1, double t2, bool coarse) {
            double d[4][3];
            for (int c = 0; c < 3; c++) {
                double c1, c2, c3;
                if (!resol_coef_3eq_3incs(t1, t1 * t1, t1 * t1 * t1, t2, t2 * t2, t2 * t2 * t2, p[9 + c] - p[c],
                                          p[3 + c] - p[c], p[6 + c] - p[c], &c1, &c2, &c3))
                    return;
                d[0][c] = c1;
                d[1][c] = c1 + 2 * c2 * t1 + 3 * c3 * t1 * t1;
                d[2][c] = c1 + 2 * c2 * t2 + 3 * c3 * t2 * t2;
                d[3][c] = c1 + 2 * c2 + 3 * c3;
            }
            for (auto& v : d)
                if (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] <= tolC * tolC)
                    return;
            const double e = (ecart_dir_co(d[0], u0) + ecart_dir_co(d[1], u1) + ecart_dir_co(d[2], um) +
                              ecart_dir_co(d[3], ue)) /
                             len;
            if (coarse ? e < s.best + tolC : e < s.best - tolC)
                record(e, t1, t2, d[0], d[3]);
        };
        // The coarse pass accepts near ties, so a later equal pair replaces an earlier one; the
        // fine pass must improve by more than tolC. Both stop once the deviation is negligible.
        for (double t1 = 0.2; t1 < 0.71 && s.best > tolC; t1 += 0.1)
            if (t1 + 0.09 < 0.8)
                for (double t2 = 0.8; t2 > t1 + 0.09 && s.best > tolC; t2 -= 0.1)
                    essai(t1, t2, true);
        // Copied because record changes s.t1 and s.t2 while the fine loops still run around the
        // coarse optimum.
        const double b1 = s.t1, b2 = s.t2;
        for (double t1 = b1 - 0.09; t1 < b1 + 0.091 && s.best > tolC; t1 += 0.01)
            for (double t2 = b2 + 0.09; t2 > b2 - 0.091 && s.best > tolC; t2 -= 0.01)
                essai(t1, t2, false);
    } else if (n == 3 && len > 0) {
        // The raw first direction, not its unit vector: with three points its length fixes the
        // start derivative, leaving t1 as the only unknown parameter.
        const double* v0 = dirs;
        auto essai = [&](double t1) {
            double d[3][3];
            for (int c = 0; c < 3; c++) {
                double c2, c3;
                resol_coef_2eq_2incs(t1 * t1, t1 * t1 * t1, p[6 + c] - p[c] - v0[c], p[3 + c] - p[c] - v0[c] * t1, &c2,
                                     &c3);
                d[0][c] = v0[c];
                d[1][c] = v0[c] + 2 * c2 * t1 + 3 * c3 * t1 * t1;
                d[2][c] = v0[c] + 2 * c2 + 3 * c3;
            }
            for (auto& v : d)
                if (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] <= tolC * tolC)
                    return;
            const double e = (ecart_dir_co(d[0], u0) + ecart_dir_co(d[1], u1) + ecart_dir_co(d[2], ue)) / len;
            if (e < s.best - tolC)
                record(e, t1, 1, d[0], d[2]);
        };
        for (double t1 = 0.1; t1 < 0.81; t1 += 0.1)
            essai(t1);
        const double b1 = s.t1;
        for (double t1 = b1 - 0.09; t1 < b1 + 0.091; t1 += 0.01)
            essai(t1);
    }
    if (s.g0 < tolC || s.ge < tolC)
        return 249;
    const double* pe = p + 3 * (n - 1);
    // Cubic from end points and end tangents: t = 0 gives the first point, t = 1 the last. With 0,
    // 1 and both tangents 1 on one axis the coefficients are 0, 1, 0, 0. Since the given
    // directions replace the found ones, inner points may be met only approximately.
    for (int c = 0; c < 3; c++) {
        const double s0 = s.g0 * u0[c], se = s.ge * ue[c];
        coefs[c] = p[c];
        coefs[3 + c] = s0;
        coefs[6 + c] = -3 * p[c] + 3 * pe[c] - 2 * s0 - se;
        coefs[9 + c] = 2 * p[c] - 2 * pe[c] + s0 + se;
        dirs[3 * (n - 1) + c] = se;
    }
    return 0;
}
