// Extreme coordinates of curves: the point with its first and second derivative vectors in one
// pass of the evaluation triangle, and the smallest and largest x, y and z found by sampling the
// sign of the derivative and bisecting where it changes.
#include <algorithm>
#include <cmath>
#include <vector>
#include <cstring>

#include "ba_cal.h"
#include "co_int.h"
#include "tk_lis.h"
#include "zvco.h"

namespace {

constexpr int BISSECTIONS = 100;
constexpr size_t PILE = 64 * 4;

// Scratch room for the triangle: on the stack when small, else from the tracked allocator.
struct Travail {
    double pile[PILE];
    double* q = pile;
    size_t n = 0;
    bool prend(const double* src, size_t count)
    {
        if (count > PILE) {
            q = copie_reels_co(src, count);
            if (!q) return false;
            n = count;
        } else {
            std::memcpy(pile, src, count * sizeof(double));
        }
        return true;
    }
    ~Travail()
    {
        if (n) libere_reels_co(q, n);
    }
};

void zero3(double* v) { v[0] = v[1] = v[2] = 0; }

// The Cartesian form of a weighted pole; false for a weight below tolmC.
bool cartesien(const double* h, double* p)
{
    if (std::fabs(h[3]) < tolmC) return false;
    for (int c = 0; c < 3; c++) p[c] = h[c] / h[3];
    return true;
}

// The first pole, made Cartesian for a rational curve, derivatives zero.
int premier_pole(const double* poles, int d, double* point, double* d1, double* d2)
{
    double p[3];
    if (d == 4) {
        if (!cartesien(poles, p)) return 1;
    } else {
        std::memcpy(p, poles, sizeof p);
    }
    std::memcpy(point, p, sizeof p);
    zero3(d1);
    zero3(d2);
    return 0;
}

// De Casteljau on n poles of d values; before the last two levels the homogeneous (or plain)
// derivatives h1 and h2 are taken from the points that remain.
void casteljau_derivees(double* q, int n, int d, double t, double* h1, double* h2)
{
    const int deg = n - 1;
    for (int i = 1; i < n; i++) {
        if (i == deg - 1)
            for (int c = 0; c < d; c++) h2[c] = deg * (deg - 1) * (q[2 * d + c] - 2 * q[d + c] + q[c]);
        if (i == deg)
            for (int c = 0; c < d; c++) h1[c] = deg * (q[d + c] - q[c]);
        for (int j = 0; j < n - i; j++)
            for (int c = 0; c < d; c++) q[j * d + c] = (1 - t) * q[j * d + c] + t * q[(j + 1) * d + c];
    }
}

int bezier(const double* poles, int npoles, int kind, double t, double* point, double* d1, double* d2)
{
    const int d = dim_pole_co(kind);
    if (npoles < 1) return 1;
    if (npoles < 2) return premier_pole(poles, d, point, d1, d2);
    Travail w;
    if (!w.prend(poles, size_t(npoles) * d)) return 1;
    double h1[4] = {0, 0, 0, 0}, h2[4] = {0, 0, 0, 0};
    casteljau_derivees(w.q, npoles, d, t, h1, h2);
    const double* h = w.q;
    if (d == 3) {
        std::memcpy(point, h, 3 * sizeof(double));
        std::memcpy(d1, h1, 3 * sizeof(double));
        std::memcpy(d2, h2, 3 * sizeof(double));
        return 0;
    }
    // The quotient rule on C = A / w: C' = (A' - w' C) / w, C'' = (A'' - 2 w' C' - w'' C) / w.
    const double wt = h[3];
    if (std::fabs(wt) < tolmC) return 1;
    double p[3], v1[3], v2[3];
    for (int c = 0; c < 3; c++) p[c] = h[c] / wt;
    for (int c = 0; c < 3; c++) v1[c] = (h1[c] - h1[3] * p[c]) / wt;
    for (int c = 0; c < 3; c++) v2[c] = (h2[c] - 2 * h1[3] * v1[c] - h2[3] * p[c]) / wt;
    std::memcpy(point, p, sizeof p);
    std::memcpy(d1, v1, sizeof v1);
    std::memcpy(d2, v2, sizeof v2);
    return 0;
}

// De Boor on span r; before levels degree and degree - 1 the differences of the remaining
// points (made Cartesian for kind 4) give d1 and d2, which the knot gaps do not enter.
int spline(const double* poles, int npoles, int degree, const double* u, int nknots, int kind, double t,
           double* point, double* d1, double* d2)
{
    const int d = dim_pole_co(kind);
    if (npoles < 1) return 1;
    if (degree < 1) return premier_pole(poles, d, point, d1, d2);
    if (!u || !noeuds_lisibles_co(npoles, degree, nknots)) return 1;
    const int k = degree + 1;
    const int r = cherche_span_co(u, nknots, k, t);
    Travail w;
    if (!w.prend(poles + size_t(r - k) * d, size_t(k) * d)) return 1;
    double* q = w.q;
    double v1[3] = {0, 0, 0}, v2[3] = {0, 0, 0};
    // The Cartesian point j of the triangle.
    auto pt = [&](int j, double* p) {
        if (d == 4) return cartesien(q + j * d, p);
        std::memcpy(p, q + j * d, 3 * sizeof(double));
        return true;
    };
    for (int i = 1; i <= degree; i++) {
        if (i == degree - 1) {
            double a[3], b[3], c[3];
            if (!pt(degree - 2, a) || !pt(degree - 1, b) || !pt(degree, c)) return 1;
            for (int m = 0; m < 3; m++) v2[m] = degree * (degree - 1) * (c[m] - 2 * b[m] + a[m]);
        }
        if (i == degree) {
            double a[3], b[3];
            if (!pt(degree - 1, a) || !pt(degree, b)) return 1;
            for (int m = 0; m < 3; m++) v1[m] = degree * (b[m] - a[m]);
        }
        for (int j = degree; j >= i; j--) {
            const double a = u[r + j - k], b = u[r + j - i];
            if (b - a < tolmC) return 1;
            const double al = (t - a) / (b - a);
            for (int c = 0; c < d; c++) q[j * d + c] = al * q[j * d + c] + (1 - al) * q[(j - 1) * d + c];
        }
    }
    double p[3];
    if (!pt(degree, p)) return 1;
    std::memcpy(point, p, sizeof p);
    std::memcpy(d1, v1, sizeof v1);
    std::memcpy(d2, v2, sizeof v2);
    return 0;
}

struct Evaluation {
    double p[3], d1[3], d2[3];
};

// The ends of the sampling intervals: three a pole, evenly spaced; a spline's knot spans also get
// degree + 1 each, so that a coordinate that turns and turns back within knots crowded together
// still shows its sign changes. Ends closer than tolmC are one.
std::vector<double> echantillons(int npoles, int degree, const double* knots, int nknots, int kind)
{
    const int n = 3 * npoles;
    std::vector<double> ts;
    for (int b = 0; b <= n; b++) ts.push_back(double(b) / n);
    if (n > 0 && kind >= 3 && knots && degree >= 1) {
        const int m = degree + 1;
        for (int i = 0; i + 1 < nknots; i++) {
            const double a = std::max(0.0, knots[i]), b = std::min(1.0, knots[i + 1]);
            if (b - a < tolmC) continue;
            for (int j = 0; j <= m; j++) ts.push_back(a + (b - a) * j / m);
        }
        std::sort(ts.begin(), ts.end());
        std::vector<double> u;
        for (double t : ts)
            if (u.empty() || t - u.back() >= tolmC) u.push_back(t);
        if (u.back() < 1.0) u.back() = 1.0;
        ts.swap(u);
    }
    if (n == 0) ts.clear();
    return ts;
}

}  // namespace

int pt_d1_d2_courbe(double* poles, int npoles, int degree, double* knots, int nknots, int kind, double t,
                    double* point, double* d1, double* d2)
{
    if (kind < 1 || kind > 4) return 2;
    if (kind <= 2) return bezier(poles, npoles, kind, t, point, d1, d2);
    return spline(poles, npoles, degree, knots, nknots, kind, t, point, d1, d2);
}

// Sample points between the ends are never compared with the extremes: an interior extreme is
// taken only where a derivative component changes sign or vanishes. A spline is also sampled
// along each knot span, so that turns on knots crowded together are not missed.
int extrima_courbe(double* liste, int nbr_point, int degre, double* noeud, int nbr_noeud, int type, LD* ld,
                   double* pmin, double* pmax, double* tmin, double* tmax)
{
    for (int c = 0; c < 3; c++) ld[c] = Tld0;
    const std::vector<double> ts = echantillons(nbr_point, degre, noeud, nbr_noeud, type);
    const int n = int(ts.size()) - 1;
    auto evalue = [&](double t, Evaluation& e) {
        return pt_d1_d2_courbe(liste, nbr_point, degre, noeud, nbr_noeud, type, t, e.p, e.d1, e.d2);
    };
    auto prend = [&](int c, double v, double t) {
        if (v < pmin[c]) pmin[c] = v, tmin[c] = t;
        if (v > pmax[c]) pmax[c] = v, tmax[c] = t;
    };
    for (int b = 0; b < n; b++) {
        const double t0 = ts[b], t1 = ts[b + 1];
        Evaluation e0, e1;
        if (int r = evalue(t0, e0)) return r;
        if (int r = evalue(t1, e1)) return r;
        if (b == 0)
            for (int c = 0; c < 3; c++) pmin[c] = pmax[c] = e0.p[c], tmin[c] = tmax[c] = t0;
        if (b == n - 1)
            for (int c = 0; c < 3; c++) prend(c, e1.p[c], t1);
        for (int c = 0; c < 3; c++) {
            if (e0.d1[c] * e1.d1[c] > 0) continue;
            double lo = t0, hi = t1, dlo = e0.d1[c], dhi = e1.d1[c];
            for (int k = 0; k < BISSECTIONS; k++) {
                const double tm = (lo + hi) / 2;
                Evaluation m;
                if (int r = evalue(tm, m)) return r;
                const double dm = m.d1[c];
                bool trouve = false;
                double t = tm, v = 0;
                if (std::fabs(dm) < tolC) {
                    trouve = true, v = m.p[c];
                } else if (dm * dlo <= 0) {
                    hi = tm, dhi = dm;
                } else if (dm * dhi <= 0) {
                    lo = tm, dlo = dm;
                }
                if (!trouve && hi - lo < tolmC) {
                    trouve = true, t = (lo + hi) / 2;
                    double p[3];
                    if (int r = pt_courbe(liste, nbr_point, degre, noeud, nbr_noeud, type, t, p)) return r;
                    v = p[c];
                }
                if (trouve) {
                    Tldappend(t, &ld[c]);
                    prend(c, v, t);
                    break;
                }
            }
        }
    }
    return 0;
}
