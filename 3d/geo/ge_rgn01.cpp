// Region toolkit: point equality, line crossings with their position codes, point and box
// against a closed contour, and the clipping of a polygon to a rectangle.
#include "ge_rgn.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "bd_loc.h"

namespace {

constexpr unsigned PT = 3 * sizeof(double);
constexpr int PAS_TABLEAU = 10;

// Strictly inside the segment a b by x when it is not vertical, failing that by y.
bool dans_segment(const double* a, const double* b, double x, double y)
{
    if (std::fabs(a[0] - b[0]) > tolmC && x > std::fmin(a[0], b[0]) && x < std::fmax(a[0], b[0]))
        return true;
    return std::fabs(a[1] - b[1]) > tolmC && y > std::fmin(a[1], b[1]) && y < std::fmax(a[1], b[1]);
}

double pente(double X, double Y, bool xs, bool ys)
{
    if (std::fabs(X) > tolC)
        return Y / X;
    return xs == ys ? DBL_MAX : -DBL_MAX;
}

}  // namespace

int equalpt(double* pa, double* pb)
{
    return std::fabs(pa[0] - pb[0]) <= tolC && std::fabs(pa[1] - pb[1]) <= tolC ? 1 : 0;
}

int intdroit(double* p1, double* p2, double* p3, double* p4, double* out, int* fl)
{
    *fl = 99;
    const double g1 = p1[0] - p2[0], g2 = p2[1] - p1[1], g3 = p2[1] * p1[0] - p1[1] * p2[0];
    const double g4 = p4[0] - p3[0], g5 = p3[1] - p4[1], g6 = p3[1] * p4[0] - p4[1] * p3[0];
    const double d = g1 * g5 - g2 * g4;
    if (d == 0) {
        bool meme;
        if (std::fabs(g1) > tolmC && std::fabs(g2) > tolmC)
            meme = std::fabs(p1[1] + (p3[0] - p1[0]) * (p2[1] - p1[1]) / (p2[0] - p1[0]) - p3[1]) < tolC;
        else if (std::fabs(g1) > tolmC)
            meme = std::fabs(p3[1] - p1[1]) < tolmC;
        else
            meme = std::fabs(p3[0] - p1[0]) < tolmC;
        if (meme)
            *fl = 98;
        return 0;
    }
    const double x = (g1 * g6 - g3 * g4) / d, y = (g3 * g5 - g2 * g6) / d;
    if (!(x > -infiniC && x < infiniC && y > -infiniC && y < infiniC))
        return 0;
    *fl = 0;
    out[0] = x;
    out[1] = y;
    if (dans_segment(p1, p2, x, y))
        *fl += 1;
    double q[3] = {x, y, 0};
    if (dans_segment(p3, p4, x, y) || equalpt(q, p3) || equalpt(q, p4))
        *fl += 10;
    return 0;
}

// Parities of the crossings of the four half-axes from pt; inside when all four are odd.
int PtInOnRgn(double* pt, double* las, int n, double* r)
{
    if (n < 2 || pt[0] < r[0] || pt[0] > r[3] || pt[1] < r[1] || pt[1] > r[4])
        return 0;
    double X0 = las[0] - pt[0], Y0 = las[1] - pt[1];
    if (std::fabs(X0) < tolC && std::fabs(Y0) < tolC)
        return 1;
    const double Xa = las[3 * (n - 2)] - pt[0], Ya = las[3 * (n - 2) + 1] - pt[1];
    bool xs = std::fabs(X0) < tolC ? Xa >= 0 : X0 > 0;
    bool ys = std::fabs(Y0) < tolC ? Ya > 0 : Y0 > 0;
    int vm = 0, vp = 0, hm = 0, hp = 0;
    for (int k = 1; k < n; k++) {
        const double X1 = las[3 * k] - pt[0], Y1 = las[3 * k + 1] - pt[1];
        if (std::fabs(X1) < tolC && std::fabs(Y1) < tolC)
            return 1;
        if (X1 * X0 < 0 && std::fabs(Y1) < tolC && std::fabs(Y0) < tolC)
            return 1;
        if (Y1 * Y0 < 0 && std::fabs(X1) < tolC && std::fabs(X0) < tolC)
            return 1;
        bool xn = X1 > 0, yn = Y1 > 0;
        if (std::fabs(X1) < tolC)
            xn = xs;
        if (std::fabs(Y1) < tolC)
            yn = ys;
        const bool cx = xn != xs, cy = yn != ys;
        if (cx && !cy) {
            (ys ? vp : vm) ^= 1;
        } else if (cy && !cx) {
            (xs ? hp : hm) ^= 1;
        } else if (cx && cy) {
            const double s0 = pente(X0, Y0, xs, ys), s1 = pente(X1, Y1, xn, yn);
            if (s0 == s1)
                return 1;
            // Which pair of half-axes the edge crosses, by the quadrant it leaves.
            const bool c = xs ? s1 <= s0 : s0 <= s1;
            const bool croise_hm = xs == ys;
            if (c) {
                vp ^= 1;
                (croise_hm ? hm : hp) ^= 1;
            } else {
                vm ^= 1;
                (croise_hm ? hp : hm) ^= 1;
            }
        }
        X0 = X1;
        Y0 = Y1;
        xs = xn;
        ys = yn;
    }
    return vm + vp + hm + hp == 4 ? 1 : 0;
}

int RectInRgn(double* rc, double* pts, int nbpts, double* rContour)
{
    if (rc[3] < rContour[0] || rc[0] > rContour[3] || rc[4] < rContour[1] || rc[1] > rContour[4])
        return 0;
    double coin[4][3] = {{rc[0], rc[1], 0}, {rc[0], rc[4], 0}, {rc[3], rc[4], 0}, {rc[3], rc[1], 0}};
    for (int e = 1; e < nbpts; e++) {
        double* a = pts + 3 * (e - 1);
        double* b = pts + 3 * e;
        for (int k = 0; k < 4; k++) {
            double* s0 = coin[k];
            double* s1 = coin[(k + 1) % 4];
            double q[3] = {0, 0, 0};
            int fl = 99;
            intdroit(s0, s1, a, b, q, &fl);
            if (fl == 11 || (fl == 10 && (equalpt(q, s0) || equalpt(q, s1))))
                return -1;
        }
    }
    // No side meets the contour: it lies wholly in the cell or wholly out of it.
    if (nbpts > 0 && pts[0] > rc[0] && pts[0] < rc[3] && pts[1] > rc[1] && pts[1] < rc[4])
        return -1;
    double centre[3] = {(rc[0] + rc[3]) / 2, (rc[1] + rc[4]) / 2, 0};
    return PtInOnRgn(centre, pts, nbpts, rContour);
}

int agrandir_tableau(double** ptclip, int* nballoue)
{
    void* p = reallocC(*ptclip, unsigned(*nballoue) * PT, unsigned(*nballoue + PAS_TABLEAU) * PT);
    if (!p)
        return 1;
    *ptclip = static_cast<double*>(p);
    *nballoue += PAS_TABLEAU;
    return 0;
}

namespace {

// A growable array of points of the tracked allocator.
struct Tampon {
    double* pts = nullptr;
    int cap = 0, n = 0;
    bool ajoute(const double* p)
    {
        if (n == cap && agrandir_tableau(&pts, &cap))
            return false;
        std::memcpy(pts + 3 * n++, p, PT);
        return true;
    }
    void libere()
    {
        if (pts)
            freeC(pts, unsigned(cap) * PT);
        pts = nullptr;
        cap = n = 0;
    }
};

// One side of the rectangle: the coordinate c it limits, the limit, which side is kept and two
// corners on its line.
struct Cote {
    int c;
    double L;
    bool garde_dessus;
    double a[3], b[3];
    bool dedans(const double* p) const { return garde_dessus ? p[c] > L : p[c] < L; }
};

// Where edge p q crosses the side's line, that coordinate exactly on the limit.
void croisement(const Cote& s, double* p, double* q, double* out)
{
    double a[3], b[3];
    std::memcpy(a, s.a, PT);
    std::memcpy(b, s.b, PT);
    int fl = 99;
    double x[3] = {0, 0, 0};
    intdroit(p, q, a, b, x, &fl);
    const double t = (s.L - p[s.c]) / (q[s.c] - p[s.c]);
    if (fl >= 98) {
        x[0] = p[0] + t * (q[0] - p[0]);
        x[1] = p[1] + t * (q[1] - p[1]);
    }
    x[2] = p[2] + t * (q[2] - p[2]);
    x[s.c] = s.L;
    std::memcpy(out, x, PT);
}

// One pass over the closed polygon P of m points into out; false when memory is short.
bool passe(const Cote& s, double* P, int m, Tampon& out)
{
    out.n = 0;
    if (m < 2)
        return true;
    if (s.dedans(P) && !out.ajoute(P))
        return false;
    for (int i = 0; i + 1 < m; i++) {
        double* p = P + 3 * i;
        double* q = p + 3;
        const double* avant = i == 0 ? P + 3 * (m - 2) : p - 3;
        const bool pin = s.dedans(p), qin = s.dedans(q);
        const bool psur = p[s.c] == s.L, qsur = q[s.c] == s.L;
        if (!psur && !qsur && pin != qin) {
            double x[3];
            croisement(s, p, q, x);
            if (!out.ajoute(x))
                return false;
        } else if (pin && qsur) {
            if (!out.ajoute(q))
                return false;
        } else if (psur && qin && (!s.dedans(avant) || avant[s.c] == s.L)) {
            if (!out.ajoute(p))
                return false;
        }
        if (qin && !out.ajoute(q))
            return false;
    }
    if (out.n > 0 && !equalpt(out.pts + 3 * (out.n - 1), out.pts)) {
        double premier[3];
        std::memcpy(premier, out.pts, PT);
        return out.ajoute(premier);
    }
    return true;
}

}  // namespace

// Each pass reads one buffer and writes the other, so no pass overwrites what it still reads.
int clip_contour(double* ptsContour, int nbpts, double* rect, double** ptclip, int* nballoue)
{
    *ptclip = nullptr;
    *nballoue = 0;
    const double x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
    const Cote cotes[4] = {
        {1, y0, true, {x0, y0, 0}, {x1, y0, 0}},
        {0, x1, false, {x1, y0, 0}, {x1, y1, 0}},
        {1, y1, false, {x1, y1, 0}, {x0, y1, 0}},
        {0, x0, true, {x0, y1, 0}, {x0, y0, 0}},
    };
    Tampon t[2];
    for (Tampon& b : t) {
        b.cap = 2 * (nbpts > 0 ? nbpts : 1);
        b.pts = static_cast<double*>(mallocC(unsigned(b.cap) * PT));
        if (!b.pts) {
            b.cap = 0;
            t[0].libere();
            t[1].libere();
            return -2;
        }
    }
    double* entree = ptsContour;
    int m = nbpts;
    int courant = 0;
    for (int k = 0; k < 4; k++) {
        Tampon& out = t[courant];
        if (!passe(cotes[k], entree, m, out)) {
            t[0].libere();
            t[1].libere();
            return -2;
        }
        entree = out.pts;
        m = out.n;
        if (m <= 3)
            break;
        if (k < 3)
            courant ^= 1;
    }
    t[courant ^ 1].libere();
    *ptclip = t[courant].pts;
    *nballoue = t[courant].cap;
    return m <= 3 ? -1 : m;
}
