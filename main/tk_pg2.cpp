// 2D polygons: the record's storage, copies, edits, split and the sweep of a convex polygon.
#include <cmath>

#include "ba_cal.h"
#include "tk_pg2.h"
#include "tk_pgb.h"

PG2 PG2pg0 = {0, 0, nullptr};

using namespace tk;

int PG2pginit(PG2* pg) { *pg = PG2pg0; return 0; }
int PG2pgfree(PG2* pg) { return pg_free(pg, false); }
int PG2pgfreeC(PG2* pg) { return pg_free(pg, true); }
int PG2pgalloc(int n, PG2* pg) { return pg_alloc(n, pg, false); }
int PG2pgallocC(int n, PG2* pg) { return pg_alloc(n, pg, true); }
int PG2pgduplic(PG2 src, PG2* dst) { return pg_duplic(src, dst, false, false); }
int PG2pgduplicC(PG2 src, PG2* dst) { return pg_duplic(src, dst, true, false); }
int PG2pgconcat(PG2 src, PG2* dst) { return concat_bloc(src.p, src.n, dst->n, dst->p); }
int PG2pginsert(int i, P2 pt, PG2* pg) { return insere_plat(i, pg->n, pg->p, pt); }
int PG2pgappend(P2 pt, PG2* pg) { return ajoute_bloc(pg->n, pg->p, pt); }
int PG2pgappendC(P2 pt, PG2* pg) { return ajoute_exact(pg->n, pg->p, pt); }
int PG2pgchange(int i, P2 pt, PG2* pg) { pg->p[i] = pt; return 0; }
int PG2pgshift(int k, PG2* pg) { return pg_shift(k, pg, 1); }
int PG2pgextract(int i, PG2* pg) { return pg_extract(i, pg); }
int PG2pginvert(PG2* pg) { inverse(pg->n, pg->p); return 0; }

int PG2pgsplit(PG2 pg, int k, PG2* a, PG2* b) { return pg_split(pg, k, a, b, PG2pg0); }

int PG2pgangle(PG2) { return 0; }
int PG2pgfindnpt(P2, PG2) { return 0; }
int PG2pgfindned(P2, PG2) { return 0; }
int PG2pgcentre(PG2, P2*) { return 0; }

namespace {

double dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
P2 sub(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }

// Next distinct vertex of a closed polygon: after n - 1 comes 1.
int suivant(int i, int n) { return i + 1 > n - 1 ? 1 : i + 1; }

// First vertex strictly between `de` and `a` on the walk whose signed distance to the chord
// leaves tolmC; 0 when none does.
double premier_ecart(const PG2& pg, int de, int a, P2 m, P2 A)
{
    for (int i = suivant(de, pg.n); i != a; i = suivant(i, pg.n)) {
        double u = dot(m, sub(pg.p[i], A));
        if (std::fabs(u) > tolmC) return u;
    }
    return 0;
}

// Appends the vertices from `de` to `a` on the walk, moved by d.
int ajoute_marche(const PG2& pg, int de, int a, P2 d, PG2* res)
{
    for (int i = de;; i = suivant(i, pg.n)) {
        if (PG2pgappend(P2{pg.p[i].x + d.x, pg.p[i].y + d.y}, res)) return TK_MEMOIRE;
        if (i == a) return 0;
    }
}

}  // namespace

int PG2pgsweep(PG2 pg, P2 d, PG2* res)
{
    *res = PG2pg0;
    if (pg.n < 4) return 1;
    P2 v{-d.y, d.x};
    int A = 1, B = 1;
    double vmin = dot(v, pg.p[1]), vmax = vmin;
    for (int i = 2; i < pg.n; i++) {
        double t = dot(v, pg.p[i]);
        if (t < vmin) { vmin = t; A = i; }
        if (t > vmax) { vmax = t; B = i; }
    }
    if (A == B) return 1;
    P2 m{-(pg.p[B].y - pg.p[A].y), pg.p[B].x - pg.p[A].x};
    double lg = std::sqrt(dot(m, m));
    if (lg < 1e-35) return 1;
    m = {m.x / lg, m.y / lg};
    if (dot(m, d) < 0) m = {-m.x, -m.y};
    double u = premier_ecart(pg, A, B, m, pg.p[A]);
    if (u != 0) {
        if (u < 0) std::swap(A, B);
    } else {
        u = premier_ecart(pg, B, A, m, pg.p[A]);
        if (u == 0) return 1;
        if (u > 0) std::swap(A, B);
    }
    int r = ajoute_marche(pg, B, A, P2{0, 0}, res);
    if (!r) r = ajoute_marche(pg, A, B, d, res);
    if (!r) r = PG2pgappend(res->p[0], res);
    if (r) {
        // A truncated outline is never handed back.
        PG2pgfree(res);
        return TK_MEMOIRE;
    }
    return 0;
}
