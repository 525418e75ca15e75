// Container steps shared by the 3D and 2D polygons (close, n, p).
#pragma once

#include "tk_blk.h"

// The steps are the toolkit's own: hidden from the names zvcam exports.
#pragma GCC visibility push(hidden)

namespace tk {

template <class G>
using Pt = std::remove_pointer_t<decltype(G::p)>;

template <class G>
int pg_free(G* pg, bool exact)
{
    if (!pg || pg->n == 0) return 0;
    if (exact) rend_exact(pg->p, pg->n);
    else rend_blocs(pg->p, pg->n);
    *pg = G{0, 0, nullptr};
    return 0;
}

template <class G>
int pg_alloc(int n, G* pg, bool exact)
{
    if (n == 0) {
        pg->n = 0;
        return 0;
    }
    pg->p = exact ? alloue_exact<Pt<G>>(n) : alloue_blocs<Pt<G>>(n);
    if (!pg->p) return TK_MEMOIRE;
    pg->close = 0;
    pg->n = n;
    return 0;
}

// vider: the destination is first set empty (the 3D form); the 2D form keeps close and n on
// failure and its own p after an empty source.
template <class G>
int pg_duplic(G src, G* dst, bool exact, bool vider)
{
    if (vider) *dst = G{0, 0, nullptr};
    if (src.n == 0) {
        dst->close = src.close;
        dst->n = 0;
        return 0;
    }
    Pt<G>* p = exact ? alloue_exact<Pt<G>>(src.n) : alloue_blocs<Pt<G>>(src.n);
    dst->p = p;
    if (!p) return TK_MEMOIRE;
    copie(p, src.p, src.n);
    dst->close = src.close;
    dst->n = src.n;
    return 0;
}

// Rotates a closed polygon so that point k comes first; nothing when not closed or shorter
// than `minimum` points.
template <class G>
int pg_shift(int k, G* pg, int minimum)
{
    if (pg->close != 1 || pg->n < minimum || pg->n == 0) return 0;
    int n = pg->n;
    Pt<G>* nl = alloue_blocs<Pt<G>>(n);
    if (!nl) return TK_MEMOIRE;
    copie(nl, pg->p + k, n - k);
    copie(nl + (n - k), pg->p, k);
    rend_blocs(pg->p, n);
    pg->p = nl;
    return 0;
}

// Points 0 to k into a and the rest into b, both block polygons set to `vide` first; nothing
// more when pg is empty or k is past its last point.
template <class G>
int pg_split(const G& pg, int k, G* a, G* b, const G& vide)
{
    *a = vide;
    *b = vide;
    if (pg.n == 0 || k >= pg.n) return 0;
    int r = pg_alloc(k + 1, a, false);
    if (r) return r;
    r = pg_alloc(pg.n - k - 1, b, false);
    if (r) return r;
    copie(a->p, pg.p, k + 1);
    copie(b->p, pg.p + k + 1, pg.n - k - 1);
    return 0;
}

template <class G>
int pg_extract(int i, G* pg)
{
    retire(i, pg->n, pg->p);
    return 0;
}

}  // namespace tk

#pragma GCC visibility pop
