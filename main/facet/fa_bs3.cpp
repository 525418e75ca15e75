// The uniform bicubic B-spline surface: basis, evaluation, interpolation by natural cubic
// splines and conversion into a patch record.
#include "fa_bs3.h"

#include "bd_cou.h"
#include "bd_loc.h"
#include "tk.h"

#include <algorithm>

// Evaluates a uniform bicubic B-spline surface and its derivatives, builds one through a grid of
// points, and exports it as a patch record. Evaluation maps u and v from 0..1 to basis coordinates
// and sums weighted poles. Interpolation solves one curve at a time, first along v, then along u
// on the transposed result, which turns a point grid into a pole grid with two more entries each
// way. Poles are stored with v running fastest, while the patch record wants u fastest.
double DTbsobase0(double x)
{
    if (x > 0)
        return DTbsobase0(-x);
    if (x <= -2)
        return 0;
    // This branch is (x + 2)^3 / 6. It meets the inner branch at x = -1, where both give 1/6; the
    // peak at 0 is 2/3.
    if (x <= -1)
        return (((x + 6) * x + 12) * x + 8) / 6;
    return ((-3 * x - 6) * x * x + 4) / 6;
}

// First derivative of DTbsobase0. It is odd, hence the sign change on reflection; both branches
// give 1/2 at x = -1.
double DTbsobase1(double x)
{
    if (x > 0)
        return -DTbsobase1(-x);
    if (x <= -2)
        return 0;
    if (x <= -1)
        return ((3 * x + 12) * x + 12) / 6;
    return (-9 * x - 12) * x / 6;
}

// Second derivative of DTbsobase0. It is even and piecewise linear: 1 at x = -1 and -2 at x = 0.
double DTbsobase2(double x)
{
    if (x > 0)
        return DTbsobase2(-x);
    if (x <= -2)
        return 0;
    if (x <= -1)
        return x + 2;
    return -3 * x - 2;
}

// Kind 2 selects the first derivative and 3 the second; other kinds give the value itself.
double DTbsobase(int kind, double x)
{
    if (kind == 2)
        return DTbsobase1(x);
    if (kind == 3)
        return DTbsobase2(x);
    return DTbsobase0(x);
}

namespace {

// The tensor sum at basis coordinates (a, b); poles outside the grid are skipped.
void DTbsoeval(int nbpu, int nbpv, const P3* poles, double a, double b, int ku, int kv, double f, double* x,
               double* y, double* z)
{
    double sx = 0, sy = 0, sz = 0;
    const int ia = (int)a, ib = (int)b;
    // The window is wider than the basis support, and the extra terms weigh zero. At a = 4.25 it
    // runs from 1 to 6, but only poles 3 to 6 contribute. Clamping keeps the index inside the
    // grid.
    for (int i = std::max(ia - 3, 0); i <= std::min(ia + 2, nbpu - 1); i++) {
        const double wu = DTbsobase(ku, a - i);
        for (int j = std::max(ib - 3, 0); j <= std::min(ib + 2, nbpv - 1); j++) {
            const double w = wu * DTbsobase(kv, b - j);
            const P3& p = poles[i * nbpv + j];
            sx += w * p.x;
            sy += w * p.y;
            sz += w * p.z;
        }
    }
    *x = sx * f;
    *y = sy * f;
    *z = sz * f;
}

int evalue(const BS3& s, double u, double v, int ku, int kv, double* x, double* y, double* z)
{
    // There are nbpu - 3 segments across u in 0..1, so each derivative in u brings one factor fu
    // by the chain rule. With 6 poles, fu is 3 and a second derivative is scaled by 9.
    const double fu = s.nbpu - 3, fv = s.nbpv - 3;
    double f = 1;
    if (ku == 2)
        f *= fu;
    else if (ku == 3)
        f *= fu * fu;
    if (kv == 2)
        f *= fv;
    else if (kv == 3)
        f *= fv * fv;
    // The offset 1 centres pole 1 on u = 0, where poles 0, 1 and 2 weigh 1/6, 2/3 and 1/6. At u =
    // 1 the last three poles play the same part.
    DTbsoeval(s.nbpu, s.nbpv, s.pts.p, fu * u + 1, fv * v + 1, ku, kv, f, x, y, z);
    return 0;
}

P3 lin(double a, P3 p, double b, P3 q) { return {a * p.x + b * q.x, a * p.y + b * q.y, a * p.z + b * q.z}; }
P3 fois(double a, P3 p) { return {a * p.x, a * p.y, a * p.z}; }
P3 plus(P3 p, P3 q) { return {p.x + q.x, p.y + q.y, p.z + q.z}; }
P3 moins(P3 p, P3 q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }

}  // namespace

int DTbsop(BS3 s, double u, double v, double* x, double* y, double* z) { return evalue(s, u, v, 1, 1, x, y, z); }
int DTbsodpdu(BS3 s, double u, double v, double* x, double* y, double* z) { return evalue(s, u, v, 2, 1, x, y, z); }
int DTbsodpdv(BS3 s, double u, double v, double* x, double* y, double* z) { return evalue(s, u, v, 1, 2, x, y, z); }
int DTbsod2pdu2(BS3 s, double u, double v, double* x, double* y, double* z)
{
    return evalue(s, u, v, 3, 1, x, y, z);
}
int DTbsod2pdv2(BS3 s, double u, double v, double* x, double* y, double* z)
{
    return evalue(s, u, v, 1, 3, x, y, z);
}
int DTbsod2pduv(BS3 s, double u, double v, double* x, double* y, double* z)
{
    return evalue(s, u, v, 2, 2, x, y, z);
}

// Tangents D of the natural spline (one parameter unit a segment), then each segment as
// P + D t + c t^2 + e t^3, then the poles of the same curve as a uniform cubic B-spline. A single
// point has no segment: refused.
int DTobsint(BS3* src, BS3* dst, int n, int src_first, int dst_first)
{
    if (n < 1)
        return TK_INDICE;
    PG3 w = PG3pg0, D = PG3pg0, c = PG3pg0, e = PG3pg0;
    LD d = Tld0;
    int r = PG3pgalloc(n + 1, &w);
    if (!r)
        r = PG3pgalloc(n + 1, &D);
    if (!r)
        r = PG3pgalloc(n + 1, &c);
    if (!r)
        r = PG3pgalloc(n + 1, &e);
    if (!r)
        r = Tldalloc(n + 1, &d);
    if (!r) {
        // Reads n + 1 points and writes n + 3 poles. The tangents solve D[i-1] + 4 D[i] + D[i+1] =
        // 3 (P[i+1] - P[i-1]), with 2 on the diagonal at both ends for zero end curvature. d holds
        // the inverse pivots and w the reduced right-hand side.
        const P3* P = src->pts.p + src_first;
        d.l[0] = 0.5;
        for (int i = 1; i < n; i++)
            d.l[i] = 1 / (4 - d.l[i - 1]);
        d.l[n] = 1 / (2 - d.l[n - 1]);
        w.p[0] = fois(3 * d.l[0], moins(P[1], P[0]));
        for (int i = 1; i < n; i++)
            w.p[i] = fois(d.l[i], moins(fois(3, moins(P[i + 1], P[i - 1])), w.p[i - 1]));
        w.p[n] = fois(d.l[n], moins(fois(3, moins(P[n], P[n - 1])), w.p[n - 1]));
        D.p[n] = w.p[n];
        // Back substitution must run downwards, as each tangent needs the one after it.
        for (int i = n - 1; i >= 0; i--)
            D.p[i] = lin(1, w.p[i], -d.l[i], D.p[i + 1]);
        for (int i = 0; i < n; i++) {
            c.p[i] = moins(lin(3, moins(P[i + 1], P[i]), -2, D.p[i]), D.p[i + 1]);
            e.p[i] = plus(lin(2, moins(P[i], P[i + 1]), 1, D.p[i]), D.p[i + 1]);
        }
        const double tiers = 0.3333333333333333;
        P3* Q = dst->pts.p + dst_first;
        // The first three poles come from segment 0, and each segment then adds one pole. For n =
        // 1 with points 0 and 1, both tangents are 1, c and e vanish, and the poles are -1, 0, 1,
        // 2.
        Q[0] = fois(tiers, plus(lin(3, P[0], -3, D.p[0]), fois(2, c.p[0])));
        Q[1] = fois(tiers, lin(3, P[0], -1, c.p[0]));
        Q[2] = fois(tiers, plus(lin(3, P[0], 3, D.p[0]), fois(2, c.p[0])));
        for (int k = 3; k <= n + 2; k++) {
            const int i = k - 3;
            Q[k] = fois(tiers, plus(lin(3, P[i], 6, D.p[i]), lin(11, c.p[i], 18, e.p[i])));
        }
    }
    // These run on failure too; the arrays start out empty, so a partial allocation is released
    // the same way.
    PG3pgfree(&w);
    PG3pgfree(&D);
    PG3pgfree(&c);
    PG3pgfree(&e);
    Tldfree(&d);
    return r;
}

// On entry nbpu and nbpv of grid are last indices, not counts; on return they are pole counts.
// Both buffers must already hold (r + 3) * (s + 3) points. For 4 by 5 points, r = 3 and s = 4: 4
// rows of 7 poles, then 7 rows of 6.
int DTbsoint(BS3* grid, BS3* work)
{
    const int r = grid->nbpu, s = grid->nbpv;
    for (int i = 0; i <= r; i++)
        if (int e = DTobsint(grid, work, s, i * (s + 1), i * (s + 3)))
            return e;
    // Transposing makes each column contiguous, which DTobsint requires of its input.
    for (int i = 0; i <= r; i++)
        for (int j = 0; j <= s + 2; j++)
            grid->pts.p[i + j * (r + 1)] = work->pts.p[j + i * (s + 3)];
    work->nbpu = r + 1;
    work->nbpv = s + 3;
    grid->nbpu = s + 1;
    grid->nbpv = r + 3;
    for (int j = 0; j <= s + 2; j++)
        if (int e = DTobsint(grid, work, r, j * (r + 1), j * (r + 3)))
            return e;
    // The second transposition restores the layout with v fastest that DTbsoeval indexes.
    for (int j = 0; j <= s + 2; j++)
        for (int i = 0; i <= r + 2; i++)
            grid->pts.p[j + (s + 3) * i] = work->pts.p[i + (r + 3) * j];
    grid->nbpu = work->nbpu = r + 3;
    grid->nbpv = work->nbpv = s + 3;
    return 0;
}

int mat_pts_surf_bspline(double* pts, int nu, int nv, BS3* out)
{
    // Two points each way are the least that give a segment in both directions.
    if (nu < 2 || nv < 2)
        return TK_INDICE;
    const int np = (nu + 2) * (nv + 2);
    PG3 a = PG3pg0, b = PG3pg0;
    BS3 grid = {nu - 1, nv - 1, PG3pg0};
    // Sized for the finished poles rather than the input points, because the solution grows in
    // place.
    int r = PG3pgalloc(np, &a);
    if (!r)
        r = PG3pgalloc(np, &b);
    if (!r) {
        for (int k = 0; k < nu * nv; k++)
            a.p[k] = {pts[3 * k], pts[3 * k + 1], pts[3 * k + 2]};
        r = PG3pgduplic(a, &grid.pts);
    }
    if (!r) {
        BS3 work = {0, 0, b};
        r = DTbsoint(&grid, &work);
    }
    // On success out takes over the pole array; on failure out is left untouched.
    if (!r)
        *out = grid;
    else
        PG3pgfree(&grid.pts);
    PG3pgfree(&a);
    PG3pgfree(&b);
    return r;
}

int bspline_uniform_carreau(BS3 s, CARREAU* patch)
{
    const int nbnu = s.nbpu + 4, nbnv = s.nbpv + 4;
    const unsigned tpts = (unsigned)(s.nbpu * s.nbpv * 3 * sizeof(double));
    auto* pts = static_cast<double*>(mallocC(tpts));
    auto* nu = static_cast<double*>(mallocC((unsigned)(nbnu * sizeof(double))));
    auto* nv = static_cast<double*>(mallocC((unsigned)(nbnv * sizeof(double))));
    auto* nbp = static_cast<int32_t*>(mallocC(sizeof(int32_t)));
    auto* lim = static_cast<double**>(mallocC(sizeof(double*)));
    auto* rect = static_cast<double*>(mallocC(10 * sizeof(double)));
    // All six blocks are obtained before patch is written, so a memory failure leaves the record
    // unchanged.
    if (!pts || !nu || !nv || !nbp || !lim || !rect) {
        if (pts)
            freeC(pts, tpts);
        if (nu)
            freeC(nu, (unsigned)(nbnu * sizeof(double)));
        if (nv)
            freeC(nv, (unsigned)(nbnv * sizeof(double)));
        if (nbp)
            freeC(nbp, sizeof(int32_t));
        if (lim)
            freeC(lim, sizeof(double*));
        if (rect)
            freeC(rect, 10 * sizeof(double));
        return TK_MEMOIRE;
    }
    for (int i = 0; i < s.nbpu; i++)
        for (int j = 0; j < s.nbpv; j++) {
            const P3& p = s.pts.p[i * s.nbpv + j];
            // Swaps the storage order: pole (i, j) moves from i * nbpv + j to j * nbpu + i.
            double* q = pts + 3 * (j * s.nbpu + i);
            q[0] = p.x;
            q[1] = p.y;
            q[2] = p.z;
        }
    for (int k = 0; k < nbnu; k++)
        nu[k] = (double)k / (nbnu - 1);
    for (int k = 0; k < nbnv; k++)
        nv[k] = (double)k / (nbnv - 1);
    // A cubic is fully supported only between the fourth knot and the fourth from the end. With 6
    // poles there are 10 knots k/9, so u runs from 3/9 to 6/9, unlike the 0..1 used by DTbsop.
    const double umin = nu[3], umax = nu[nbnu - 4], vmin = nv[3], vmax = nv[nbnv - 4];
    // The limit is a closed rectangle, so the first corner is repeated as the fifth point.
    const double coins[10] = {umin, vmin, umax, vmin, umax, vmax, umin, vmax, umin, vmin};
    std::copy(coins, coins + 10, rect);
    *nbp = 5;
    *lim = rect;
    patch->nplan = 0;
    patch->nb = 20;
    patch->nbu = 5;
    patch->nbv = 5;
    patch->rat = 0;
    patch->cas = 3;
    patch->nbpu = s.nbpu;
    patch->nbpv = s.nbpv;
    patch->degu = patch->degv = 3;
    patch->nbnu = nbnu;
    patch->nbnv = nbnv;
    patch->nbcl = 1;
    // The patch now owns these blocks.
    patch->adrpts = pts;
    patch->adrnou = nu;
    patch->adrnov = nv;
    patch->adrnbp = nbp;
    patch->adrlim = lim;
    return 0;
}
