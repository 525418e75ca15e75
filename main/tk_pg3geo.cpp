// 3D polygon geometry: mean plane, lengths and parameters, nearest point, split, boxes, order.
#include <cmath>
#include <cstdlib>

#include "ba_cal.h"
#include "tk_blk.h"
#include "tk_pgb.h"
#include "tk_lis.h"
#include "tk_pg3.h"

using namespace tk;

namespace {

const double NUL2 = 1e-35;      // a squared length taken as zero
const double DEPART = 1000000;  // starting squared distance of the nearest-point search

P3 moins(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 plus(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 fois(P3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double scal(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The original index travels with the point through the sort, so the permutation can be rebuilt
// afterwards.
struct P3Int {
    P3 p;
    int i;
};

}  // namespace

double sqrdist_pt_pt(P3 a, P3 b)
{
    P3 d = moins(a, b);
    return scal(d, d);
}

// Squared distance from q to the segment, by projection on its line. A segment of no length is
// treated as the point a, which also avoids dividing by zero.
double sqrdist_pt_seg(P3 q, P3 a, P3 b)
{
    P3 ab = moins(b, a);
    double w = scal(ab, ab);
    if (w < NUL2) return sqrdist_pt_pt(q, a);
    P3 u = fois(ab, 1.0 / std::sqrt(w));
    P3 f = plus(a, fois(u, scal(u, moins(q, a))));
    // The foot lies between a and b when the vectors to them point opposite ways. For a (0,0,0), b
    // (4,0,0) and q (6,1,0) the foot is (6,0,0), the product is 12, and the nearer end b gives 5.
    if (scal(moins(f, b), moins(f, a)) <= 0) return sqrdist_pt_pt(f, q);
    double db = sqrdist_pt_pt(q, b), da = sqrdist_pt_pt(q, a);
    return db < da ? db : da;
}

double sqrdist_pt_seg2d(P2 q, P2 a, P2 b)
{
    return sqrdist_pt_seg(P3{q.x, q.y, 0}, P3{a.x, a.y, 0}, P3{b.x, b.y, 0});
}

// The centre is the plain mean of the points, so a repeated closing vertex weighs twice. The
// normal averages the unit normals of the triangles formed by the centre and each edge.
int PG3pgplane(PG3 pg, P3* centre, P3* normale)
{
    *centre = P3{0, 0, 0};
    *normale = P3{0, 0, 0};
    if (pg.n == 0) return 0;
    P3 c{0, 0, 0};
    for (int i = 0; i < pg.n; i++) c = plus(c, pg.p[i]);
    c = fois(c, 1.0 / pg.n);
    *centre = c;
    P3 nm{0, 0, 0};
    for (int i = 0; i + 1 < pg.n; i++) {
        P3 a = moins(pg.p[i + 1], c), b = moins(pg.p[i], c);
        double va[3] = {a.x, a.y, a.z}, vb[3] = {b.x, b.y, b.z}, w[3];
        double lg = vect_3d(va, vb, w);
        // Each normal is turned towards positive z before it is added, so that triangles wound in
        // opposite ways do not cancel out.
        if (w[2] < 0) {
            w[0] = -w[0];
            w[1] = -w[1];
            w[2] = -w[2];
        }
        // Triangles that are nearly flat give no reliable direction and are left out; if none
        // remains the normal stays zero.
        if (lg > 10000 * tolmC) nm = plus(nm, P3{w[0] / lg, w[1] / lg, w[2] / lg});
    }
    double lg = std::sqrt(scal(nm, nm));
    if (lg > tolmC) nm = fois(nm, 1.0 / lg);
    *normale = nm;
    return 0;
}

int PG3pglength(PG3 pg, double* longueur)
{
    double s = 0;
    for (int i = 1; i < pg.n; i++) s += std::sqrt(sqrdist_pt_pt(pg.p[i], pg.p[i - 1]));
    *longueur = s;
    return 0;
}

// Running lengths divided by the total: (0,0,0), (3,0,0), (3,1,0) give 0, 0.75 and 1. A polygon
// with almost no length gets 0 throughout.
int PG3pgarclenpar(PG3 pg, LD* par)
{
    int r = Tldalloc(pg.n, par);
    if (r || pg.n == 0) return r;
    par->l[0] = 0;
    for (int i = 1; i < pg.n; i++)
        par->l[i] = par->l[i - 1] + std::sqrt(sqrdist_pt_pt(pg.p[i], pg.p[i - 1]));
    double total = par->l[pg.n - 1];
    for (int i = 1; i < pg.n; i++) par->l[i] = total < tolmC ? 0 : par->l[i] / total;
    return 0;
}

int PG3pgarclenpos(PG3 pg, LD par, double s, P3* pt)
{
    int m = par.n;
    if (m == 0) return 0;
    // Outside the range from 0 to 1, s is held at the first or last point. An empty par returns
    // earlier and leaves pt unset.
    if (s <= 0 || par.l[m - 1] == 0) {
        *pt = pg.p[0];
        return 0;
    }
    if (s >= 1) {
        *pt = pg.p[pg.n - 1];
        return 0;
    }
    int e = 0;
    while (e < m && !(s <= par.l[e])) e++;
    int b;
    if (e == m) {
        // No parameter reaches s: a closed polygon wraps, an open one keeps its last pair.
        if (pg.close == 1) {
            b = pg.n - 1;
            e = 0;
        } else {
            e = m - 1;
            b = e > 0 ? e - 1 : 0;
        }
    } else {
        b = e > 0 ? e - 1 : 0;
    }
    double d = par.l[e] - par.l[b];
    // Two vertices at nearly the same parameter would make the division explode. Otherwise the
    // point is interpolated: with parameters 0, 0.75, 1 and s = 0.5 it lies two thirds along the
    // first edge.
    if (d < tolmC) *pt = pg.p[b];
    else *pt = plus(pg.p[b], fois(moins(pg.p[e], pg.p[b]), (s - par.l[b]) / d));
    return 0;
}

// Equal indices in i1 and i2 mean that the nearest point is a vertex; i - 1 and i mean that it
// lies within that edge.
int PG3pgprjpt(P3 q, PG3 pg, double* d2, int* i1, int* i2, P3* pt)
{
    if (pg.n == 1) {
        *pt = pg.p[0];
        *i1 = *i2 = 0;
        *d2 = sqrdist_pt_pt(q, pg.p[0]);
        return 0;
    }
    *i1 = *i2 = -1;
    if (pg.n == 0) return 0;
    // With two points or more, a polygon 1000 units away or farther is not found: i1 and i2 remain
    // -1 and d2 keeps the starting value.
    double d = DEPART;
    auto prend = [&](double v, int a, int b, P3 p) {
        d = v;
        *i1 = a;
        *i2 = b;
        *pt = p;
    };
    for (int i = 1; d > NUL2 && i < pg.n; i++) {
        P3 A = pg.p[i - 1], B = pg.p[i];
        P3 ab = moins(B, A);
        double L = scal(ab, ab);
        double qa = sqrdist_pt_pt(q, A);
        if (L < NUL2) {
            if (qa < d) prend(qa, i - 1, i - 1, A);
            continue;
        }
        if (qa < d) {
            prend(qa, i - 1, i - 1, A);
            if (d < NUL2) break;
        }
        double qb = sqrdist_pt_pt(q, B);
        if (qb < d) {
            prend(qb, i, i, B);
            if (d < NUL2) break;
        }
        double I = scal(ab, moins(q, A));
        // Pythagoras gives the squared distance to the line. For A (0,0,0), B (4,0,0) and q
        // (1,2,0): L = 16, qa = 5, I = 4, so F = 5 - 16 / 16 = 4 and the foot is a quarter along,
        // at (1,0,0).
        double F = qa - I * I / L;
        if (F < d && scal(ab, moins(q, B)) * I <= 0) prend(F, i - 1, i, plus(A, fois(ab, std::fabs(I) / L)));
    }
    *d2 = d;
    return 0;
}

int PG3pgsplit(PG3 pg, int k, PG3* a, PG3* b) { return pg_split(pg, k, a, b, PG3pg0); }

int PG3pgbox(PG3 pg, P3* bmin, P3* bmax)
{
    // The bounds start inverted so that the first point sets them; an empty polygon returns this
    // inverted box.
    P3 lo{infiniC, infiniC, infiniC}, hi{-infiniC, -infiniC, -infiniC};
    for (int i = 0; i < pg.n; i++) {
        P3 p = pg.p[i];
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    }
    *bmin = lo;
    *bmax = hi;
    return 0;
}

int PG3pgsegbox(PG3 pg, PG3* segmin, PG3* segmax, P3* bmin, P3* bmax)
{
    *segmin = PG3pg0;
    *segmax = PG3pg0;
    *bmin = P3{infiniC, infiniC, infiniC};
    *bmax = P3{-infiniC, -infiniC, -infiniC};
    if (pg.n < 1) return 0;
    if (PG3pgalloc(pg.n - 1, segmin)) return TK_MEMOIRE;
    if (PG3pgalloc(pg.n - 1, segmax)) {
        PG3pgfree(segmin);
        return TK_MEMOIRE;
    }
    for (int i = 0; i + 1 < pg.n; i++) {
        // A two-point view into pg's own array: it owns nothing and must not be freed.
        PG3 s{0, 2, pg.p + i};
        PG3pgbox(s, &segmin->p[i], &segmax->p[i]);
    }
    return PG3pgbox(pg, bmin, bmax);
}

// perm must already hold n entries. It maps an old index to its new rank: points stored as third,
// first, second in sort order give 2, 0, 1.
int PG3pgorderpt(PG3* pg, LI* perm)
{
    int n = pg->n;
    if (n == 0) return 0;
    P3Int* w = alloue_exact<P3Int>(n);
    if (!w) return TK_MEMOIRE;
    for (int i = 0; i < n; i++) w[i] = {pg->p[i], i};
    qsort(w, (size_t)n, sizeof(P3Int), cmp_elt_p3_int);
    for (int k = 0; k < n; k++) {
        perm->l[w[k].i] = k;
        pg->p[k] = w[k].p;
    }
    freeC(w, octets_exacts<P3Int>(n));
    return 0;
}

// Sorts, then merges neighbours in place. Afterwards the first nb points are the distinct ones,
// while pg->n keeps its old value.
int PG3pgcompress(double e, int* nb, PG3* pg, LI* map)
{
    int n = pg->n;
    *nb = n;
    if (n == 0) return 0;
    int r = PG3pgorderpt(pg, map);
    if (r) return r;
    LI w = Tli0;
    r = TliallocC(n, &w);
    if (r) return r;
    int s = 0;
    P3 ref = pg->p[0];
    w.l[0] = 0;
    for (int i = 1; i < n; i++) {
        P3 p = pg->p[i];
        // The comparison is with the first point of the group, so a group cannot drift: with e =
        // 1, x values 0, 0.6 and 1.2 give two groups, the last starting at 1.2.
        if (std::fabs(p.x - ref.x) > e || std::fabs(p.y - ref.y) > e || std::fabs(p.z - ref.z) > e) {
            s++;
            pg->p[s] = p;
            ref = p;
        }
        w.l[i] = s;
    }
    // Chains the two mappings, old index to rank and rank to merged point: ranks 2, 0, 1 with
    // groups 0, 0, 1 give 1, 0, 0.
    for (int i = 0; i < n; i++) map->l[i] = w.l[map->l[i]];
    *nb = s + 1;
    TlifreeC(&w);
    return 0;
}

P3 PG3pgnormal(PG3 pg, double* v)
{
    if (pg.n >= 1) *v = 0;
    return P3{0, 0, 0};
}
