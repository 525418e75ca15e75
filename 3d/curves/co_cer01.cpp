// Circles and arcs as curves: exact rational quadratics (rational Bezier or NURBS of up to four
// spans) and polynomial B-spline approximations within a tolerance.
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "co_int.h"
#include "zvco.h"

namespace {

// Stores a homogeneous pole: the point (2, 0, 0) of weight 0.5 becomes (1, 0, 0, 0.5), so a reader
// divides by the fourth real to get the point back.
int affecte(double* pole, const double* p, double w)
{
    for (int c = 0; c < 3; c++)
        pole[c] = w * p[c];
    pole[3] = w;
    return 0;
}

// Completes rotation2d, which leaves z unwritten.
int miseajourz(const double* s, const double* e, double f, double* p)
{
    p[2] = s[2] + f * (e[2] - s[2]);
    return 0;
}

int rotation2d(const double* p, double a, const double* c, double* r)
{
    // Both offsets are read before r is written, so p and r may be the same array, as in
    // cercle_bezier_co.
    const double x = p[0] - c[0], y = p[1] - c[1];
    r[0] = c[0] + x * std::cos(a) - y * std::sin(a);
    r[1] = c[1] + x * std::sin(a) + y * std::cos(a);
    return 0;
}

// The meeting point of the tangents at A and B of the circle of centre C (x-y; z the mean).
int inter(const double* a, const double* b, const double* c, double* x)
{
    // A tangent is the line of points X with (C - A).X = (C - A).A. For A = (1, 0), B = (0, 1) and
    // C = (0, 0) the two lines meet at (1, 1).
    const double g = c[0] - a[0], h = c[1] - a[1];
    const double g2 = c[0] - b[0], h2 = c[1] - b[1];
    const double d1 = g * a[0] + h * a[1], d2 = g2 * b[0] + h2 * b[1];
    if (std::fabs(g) > tolmC) {
        const double det = g * h2 - h * g2;
        // Parallel radii, as at the two ends of a half turn, give tangents that do not meet.
        if (std::fabs(det) < tolmC)
            return 1;
        x[1] = (g * d2 - g2 * d1) / det;
        x[0] = (d1 - h * x[1]) / g;
    } else {
        if (std::fabs(h) < tolmC || std::fabs(g2) < tolmC)
            return 1;
        x[1] = d1 / h;
        x[0] = (d2 - h2 * x[1]) / g2;
    }
    x[2] = (a[2] + b[2]) / 2;
    return 0;
}

double fact(int n)
{
    double f = 1;
    for (int i = 2; i <= n; i++)
        f *= i;
    return f;
}

// Raises i until the series terms of degree 2i and 2i + 1 are both within tol squared, then keeps
// i + 1 between 4 and 21, the room of the pole buffers. With r = 1, a sweep of pi/4 and tol =
// 0.001, the first term is still 3.6e-6 at i = 4, i = 5 passes, and n is 6.
int cherche_nb_pole_mini(double r, double a0, double a1, double tol, int* n)
{
    const double th = a1 - a0, t2 = tol * tol;
    int i = 0;
    while (i < 20 && !(r * std::pow(th, 2 * i) / fact(2 * i) <= t2 && r * std::pow(th, 2 * i + 1) / fact(2 * i + 1) <= t2))
        i++;
    *n = std::min(21, std::max(4, i + 1));
    return 0;
}

// Bernstein poles of the polynomial with power coefficients a (n vectors).
int co2po_courbe(int n, const double* a, double* p)
{
    std::vector<double> m(21 * 21, 0.0);
    calcul_matrice_coeff(m.data(), n);
    for (int j = 0; j < n; j++)
        for (int c = 0; c < 3; c++) {
            // Forward substitution, undoing po2co_courbe: coefficient j depends on poles 0 to j
            // alone. With two poles a1 = p1 - p0, hence p1 = a1 + p0.
            double s = a[3 * j + c];
            for (int k = 0; k < j; k++)
                s -= p[3 * k + c] * m[k * 21 + j];
            p[3 * j + c] = s / m[j * 21 + j];
        }
    return 0;
}

// One piece S, E, C of at most a quarter turn as a polynomial Bezier from the truncated power
// series of cosine and sine; symmetric about the bisector of the piece when asked.
int cercle_bezier_co(const double* arc, double tol, int symmetric, int* n, double* poles)
{
    const double *s = arc, *e = arc + 3, *c = arc + 6;
    const double r = std::hypot(s[0] - c[0], s[1] - c[1]);
    const double a0 = angle(s[0] - c[0], s[1] - c[1]);
    double a1 = angle(e[0] - c[0], e[1] - c[1]);
    // The arc runs counter-clockwise, so an end angle below the start is taken one turn further:
    // 350 and 20 degrees give a sweep of 30.
    if (a1 < a0)
        a1 += 2 * piC;
    const double th = a1 - a0;
    std::memset(poles, 0, 21 * 3 * sizeof(double));
    if (r < tolC || th < tolC) {
        *n = 2;
        std::memcpy(poles, s, 3 * sizeof(double));
        return 0;
    }
    cherche_nb_pole_mini(r, a0, a1, tol, n);
    const int m = *n;
    // With t from 0 to 1, r cos(th t) takes the even powers and r sin(th t) the odd ones: r, r th
    // t, -r th^2 t^2 / 2, -r th^3 t^3 / 6. The arc starts on the x axis here; its poles are turned
    // to a0 afterwards.
    std::vector<double> a((size_t)m * 3, 0.0);
    for (int k = 0; k < m; k++) {
        const double v = r * std::pow(th, k) / fact(k);
        if (k % 2 == 0)
            a[3 * k] = ((k / 2) % 2 ? -1 : 1) * v;
        else
            a[3 * k + 1] = (((k - 1) / 2) % 2 ? -1 : 1) * v;
    }
    a[0] += c[0];
    a[1] += c[1];
    co2po_courbe(m, a.data(), poles);
    for (int i = 0; i < m; i++)
        rotation2d(poles + 3 * i, a0, c, poles + 3 * i);
    // The truncated series ends slightly off E; setting the last pole brings the end onto it, so
    // that neighbouring pieces meet.
    std::memcpy(poles + 3 * (m - 1), e, 3 * sizeof(double));
    if (symmetric) {
        // Mirror across the line from C through the middle of S and E.
        double d[2] = {(s[0] + e[0]) / 2 - c[0], (s[1] + e[1]) / 2 - c[1]};
        const double l = std::hypot(d[0], d[1]);
        if (l > tolmC) {
            d[0] /= l;
            d[1] /= l;
            // The first half overwrites the second through v -> 2 (v.d) d - v; an odd count leaves
            // its middle pole alone.
            for (int i = 0; i < m / 2; i++) {
                const double* p = poles + 3 * i;
                const double x = p[0] - c[0], y = p[1] - c[1];
                const double pr = x * d[0] + y * d[1];
                poles[3 * (m - 1 - i)] = c[0] + 2 * pr * d[0] - x;
                poles[3 * (m - 1 - i) + 1] = c[1] + 2 * pr * d[1] - y;
            }
        }
    }
    // Equal steps of z from pole to pole make z linear in the parameter, whatever the degree.
    for (int i = 0; i < m; i++)
        poles[3 * i + 2] = s[2] + i * (e[2] - s[2]) / (m - 1);
    return 0;
}

// The frame of the circle through three points and their frame coordinates (start, end,
// centre); false when they make no circle.
bool repere_cercle_co(const double* pts, int closed, double* mat, double* local)
{
    double e[9];
    std::memcpy(e, pts, sizeof e);
    if (!affecte_centre_cercle_3d(e, mat))
        return false;
    double inv[9];
    int ierr = 0;
    mat_moins1(mat, inv, &ierr);
    if (ierr != 0)
        return false;
    for (int i = 0; i < 3; i++)
        mat_coo(inv, e + 3 * i, local + 3 * i);
    // determine_angle reads an end equal to the start as a full turn, not as an empty arc.
    if (closed)
        std::memcpy(local + 3, local, 3 * sizeof(double));
    return true;
}

}  // namespace

// Power coefficients a (n vectors) of the Bezier curve of n poles p (n <= 21).
int po2co_courbe(int n, double* p, double* a)
{
    std::vector<double> m(21 * 21, 0.0);
    calcul_matrice_coeff(m.data(), n);
    for (int j = 0; j < n; j++)
        for (int c = 0; c < 3; c++) {
            double s = 0;
            for (int k = 0; k <= j; k++)
                s += m[k * 21 + j] * p[3 * k + c];
            a[3 * j + c] = s;
        }
    return 0;
}

// Cuts the arc into equal spans of at most a quarter turn. One span comes back as a rational
// Bezier (type 101, no knots, degree 0), more as a quadratic NURBS (type 103). The caller owns the
// arrays and releases them with their real counts; a nonzero return hands over nothing.
int cercle2nurbs(double* arc, double** poles, int* npoles, int* degree, double** knots, int* nknots, int* type)
{
    *npoles = 0;
    *nknots = 0;
    double sweep = 0;
    int n = 0;
    double *s = arc, *e = arc + 3, *c = arc + 6;
    if (!determine_angle(s, e, c, &sweep, &n))
        return 1;
    // The weights 1, m, we of a span keep m^2 / we = cos(phi / 2)^2, the condition for the conic
    // to be a circle. A quarter turn gives k = 1, m = 0.7071, we = 1; a sixth of a turn gives m =
    // 0.807, we = 0.868 and the ratio 0.75.
    const double phi = sweep / n, r2 = std::sqrt(2.0);
    const double co = std::fabs(std::cos(phi)), si = std::fabs(std::sin(phi));
    const double k = ((1 - co) * (r2 - 1) - si) / ((r2 - 2) * (1 + r2 * co));
    const double m = 1 + k * (1 - r2) / r2;
    const double we = 1 + k * r2 * (1 - r2) * (1 - k);
    std::vector<double> q((size_t)(n + 1) * 3);
    std::memcpy(q.data(), s, 3 * sizeof(double));
    for (int j = 1; j < n; j++) {
        rotation2d(&q[3 * (j - 1)], phi, c, &q[3 * j]);
        miseajourz(s, e, (double)j / n, &q[3 * j]);
    }
    // The end is copied rather than rotated, so accumulated rounding cannot open a closed circle.
    std::memcpy(&q[3 * n], e, 3 * sizeof(double));
    std::vector<double> apex((size_t)n * 3);
    for (int j = 1; j <= n; j++)
        if (inter(&q[3 * (j - 1)], &q[3 * j], c, &apex[3 * (j - 1)]) != 0)
            return 1;
    const int np = 2 * n + 1;
    double* p = alloue_reels_co((size_t)np * 4);
    if (!p)
        return 1;
    // Junctions are the even poles, 8 reals apart, weighted 1 and we in turn, so that neighbouring
    // spans share a weight. Three spans read 1, m, we, m, 1, m, we.
    for (int j = 0; j <= n; j++)
        affecte(p + 8 * j, &q[3 * j], j % 2 ? we : 1.0);
    for (int j = 1; j <= n; j++)
        affecte(p + 4 * (2 * j - 1), &apex[3 * (j - 1)], m);
    if (n == 1) {
        *poles = p;
        *npoles = 3;
        *degree = 0;
        *knots = nullptr;
        *nknots = 0;
        *type = 101;
        return 0;
    }
    // Poles plus degree plus one: (2n + 1) + 3. Interior junctions are double knots, so two spans
    // give 0 0 0 0.5 0.5 1 1 1.
    const int nk = 2 * n + 4;
    double* kn = alloue_reels_co((size_t)nk);
    if (!kn) {
        libere_reels_co(p, (size_t)np * 4);
        return 1;
    }
    int i = 0;
    for (int z = 0; z < 3; z++)
        kn[i++] = 0.0;
    for (int j = 1; j < n; j++) {
        kn[i++] = (double)j / n;
        kn[i++] = (double)j / n;
    }
    for (int z = 0; z < 3; z++)
        kn[i++] = 1.0;
    *poles = p;
    *npoles = np;
    *degree = 2;
    *knots = kn;
    *nknots = nk;
    *type = 103;
    return 0;
}

int chge_cercle_3d_nurbs(const double* pts, int closed, double** poles, int* npoles, int* degree, double** knots,
                         int* nknots)
{
    double mat[9], local[9];
    if (!repere_cercle_co(pts, closed, mat, local))
        return 41;
    double* p = nullptr;
    double* k = nullptr;
    int np = 0, deg = 0, nk = 0, type = 0;
    const int r = cercle2nurbs(local, &p, &np, &deg, &k, &nk, &type);
    if (r != 0)
        return r;
    // A single span arrives without knots or degree; it gets 0 0 0 1 1 1 and 2, so callers see the
    // same form whatever the sweep.
    if (type == 101) {
        deg = 2;
        nk = 6;
        k = alloue_reels_co(6);
        if (!k) {
            libere_reels_co(p, (size_t)np * 4);
            return 1;
        }
        for (int i = 0; i < 6; i++)
            k[i] = i < 3 ? 0.0 : 1.0;
    }
    for (int i = 0; i < np; i++) {
        double* q = p + 4 * i;
        const double w = q[3];
        if (std::fabs(w) <= tolmC)
            continue;
        double c[3] = {q[0] / w, q[1] / w, q[2] / w}, s[3];
        mat_coo(mat, c, s);
        affecte(q, s, w);
    }
    *poles = p;
    *npoles = np;
    *degree = deg;
    *knots = k;
    *nknots = nk;
    return 0;
}

int cercle_bspline_3d(double* arc, double tol, double** poles, int* npoles, int* degree, double** knots,
                      int* nknots, int* type)
{
    double r, a0, a1, sweep;
    if (!rayon_angles_cercle(arc, &r, &a0, &a1, &sweep) || r < tolC || sweep < tolC)
        return 44;
    // Pieces of about 45 degrees, rounded to the nearest count and at least two: a full circle
    // gives 8, and 100 degrees give int(2.22 + 0.5) = 2 pieces of 50.
    const int p = std::max(2, (int)(sweep / (piC / 4) + 0.5));
    std::vector<TR9> pieces(p);
    decoupe_arc_en_n_arc(arc, r, a0, a1, sweep, p, pieces.data());
    std::vector<double> bez((size_t)p * 21 * 3);
    std::vector<double*> tab(p);
    std::vector<int> counts(p), kinds(p, 1);
    for (int i = 0; i < p; i++) {
        tab[i] = &bez[(size_t)i * 63];
        cercle_bezier_co(pieces[i], tol, 1, &counts[i], tab[i]);
    }
    int kind = 0;
    const int res = recomp_courbe(tab.data(), p, counts.data(), kinds.data(), 0, poles, npoles, degree, knots, nknots,
                                  &kind);
    if (res != 0)
        return res;
    *type = kind + 99;
    return 0;
}

int chge_cercle_3d_bspline(double* pts, int closed, double tol, double** poles, int* npoles, int* degree,
                           double** knots, int* nknots)
{
    double mat[9], local[9];
    if (!repere_cercle_co(pts, closed, mat, local))
        return 41;
    int type = 0;
    const int r = cercle_bspline_3d(local, tol, poles, npoles, degree, knots, nknots, &type);
    if (r != 0)
        return r;
    // These poles are polynomial: three reals each and no weight to divide out, unlike those of
    // chge_cercle_3d_nurbs.
    for (int i = 0; i < *npoles; i++)
        mat_coo(mat, *poles + 3 * i, *poles + 3 * i);
    return 0;
}

namespace {

// New copies of a curve's poles, each made Cartesian, projected when asked and weighted again.
double* copie_projetee_co(const double* poles, int npoles, bool rational, int project)
{
    const int d = rational ? 4 : 3;
    double* p = copie_reels_co(poles, (size_t)npoles * d);
    if (!p)
        return nullptr;
    for (int i = 0; i < npoles; i++) {
        double* q = p + (size_t)i * d;
        const double w = rational ? q[3] : 1.0;
        double c[3] = {0, 0, 0};
        if (std::fabs(w) > tolmC)
            for (int k = 0; k < 3; k++)
                c[k] = q[k] / w;
        if (project)
            proj_3d(1, c);
        for (int k = 0; k < 3; k++)
            q[k] = rational ? c[k] * w : c[k];
    }
    return p;
}

}  // namespace

// Returns 0 for a type that is not handled here. With a return of 1, nurbs at 0 means that no
// curve is handed over and c3d keeps describing the circle; otherwise it is the type of the curve
// in liste and noeud, new arrays for the caller to release.
int courbe_cercle_3d(int type, int proj, int force, double* c3d, int* bsens, double** liste, int* nbr_point,
                     int* degre, double** noeud, int* nbr_noeud, int* nurbs)
{
    *nurbs = 0;
    if (type == 3 || type == 6 || type == 1013) {
        *nbr_point = 0;
        *nbr_noeud = 0;
        if (!proj && !force)
            return 1;
        double e[9];
        std::memcpy(e, c3d, sizeof e);
        if (type == 6)
            std::memcpy(e + 3, e, 3 * sizeof(double));
        double n[3] = {0, 0, 1};
        if (proj)
            rotproj_3d(1, n);
        // A circle whose normal lies along the z axis of the projection stays a circle, so
        // projecting its three points is enough; a tilted one becomes an ellipse and needs the
        // rational curve below.
        if (std::fabs(n[2]) > 1 - tolC && !force) {
            if (proj)
                proj_3d(3, e);
            // Seen from behind, the arc would run clockwise. Swapping its ends restores the
            // direction and bsens records the reversal.
            if (n[2] < 0) {
                for (int c = 0; c < 3; c++)
                    std::swap(e[c], e[3 + c]);
                *bsens = !*bsens;
            }
            std::memcpy(c3d, e, sizeof e);
            return 1;
        }
        double* p = nullptr;
        double* k = nullptr;
        int np = 0, deg = 0, nk = 0, t = 0;
        if (cercle2nurbs(e, &p, &np, &deg, &k, &nk, &t) != 0)
            return 1;
        if (proj) {
            double* q = copie_projetee_co(p, np, true, 1);
            libere_reels_co(p, (size_t)np * 4);
            p = q;
            if (!p) {
                libere_reels_co(k, (size_t)nk);
                return 1;
            }
        }
        *liste = p;
        *nbr_point = np;
        *degre = deg;
        *noeud = k;
        *nbr_noeud = nk;
        *nurbs = t;
        return 1;
    }
    if (type == 63 || type == 66) {
        double e[9], mat[9];
        std::memcpy(e, c3d, sizeof e);
        if (proj)
            proj_3d(3, e);
        if (affecte_centre_cercle_3d(e, mat) && std::fabs(mat[8]) > 1 - tolC) {
            if (mat[8] < 0) {
                for (int c = 0; c < 3; c++)
                    std::swap(e[c], e[3 + c]);
                *bsens = !*bsens;
            }
            *nbr_point = 0;
            *nbr_noeud = 0;
            std::memcpy(c3d, e, sizeof e);
            return 1;
        }
        *nurbs = *nbr_noeud != 0 ? 103 : 101;
    } else if (type_courbe(type))
        *nurbs = type;
    else
        return 0;
    const bool rational = type != 100 && type != 102;
    // The incoming pointers are replaced by copies, so the projection does not alter the stored
    // curve; a caller that owns the originals must keep its own pointer to them.
    double* p = *liste ? copie_projetee_co(*liste, *nbr_point, rational, proj) : nullptr;
    double* k = (*noeud && *nbr_noeud > 0) ? copie_reels_co(*noeud, (size_t)*nbr_noeud) : nullptr;
    *liste = p;
    *noeud = k;
    return 1;
}
