// Steps of the nested lists, whose members own storage: each kind gives its member's copies and
// frees. Members given to them are copied deeply; moving members moves records only.
#pragma once

#include "tk_blk.h"

// The steps are the toolkit's own: hidden from the names zvcam exports.
#pragma GCC visibility push(hidden)

namespace tk {

// Nested lists: members are lists that own storage. Each kind gives its member's block and
// exact duplicate and free.

template <class M>
struct Ops {
    int (*dup)(M* src, M* dst);
    int (*dupC)(M* src, M* dst);
    int (*fr)(M* m);
    int (*frC)(M* m);
    M vide;
    bool bascule;  // the operation sets INITLISTE to 0 around its allocation, 1 after
};

// INITLISTE at 0 for one allocation and at 1 afterwards, whatever it was before (when on).
struct Bascule {
    bool on;
    explicit Bascule(bool b) : on(b) { if (on) INITLISTE = 0; }
    ~Bascule() { if (on) INITLISTE = 1; }
};

template <class L, class M>
int nid_free(L* li, int (*fr)(M*), bool exact)
{
    for (int i = 0; i < li->n; i++) fr(&li->l[i]);
    if (exact) rend_exact(li->l, li->n);
    else rend_blocs(li->l, li->n);
    li->n = 0;
    li->l = nullptr;
    return 0;
}

template <class L, class M>
int nid_alloc(int n, L* li, const M& vide, bool exact, bool remplit)
{
    if (n == 0) {
        li->n = 0;
        li->l = nullptr;
        return 0;
    }
    M* l = exact ? alloue_exact<M>(n) : alloue_blocs<M>(n);
    li->l = l;
    if (!l) return TK_MEMOIRE;
    if (remplit)
        for (int i = 0; i < n; i++) l[i] = vide;
    li->n = n;
    return 0;
}

template <class L, class M>
int nid_duplic(L* src, L* dst, const Ops<M>& o, bool exact)
{
    int r;
    {
        Bascule s(o.bascule);
        r = nid_alloc(src->n, dst, o.vide, exact, !o.bascule);
    }
    if (r) return r;
    for (int i = 0; i < src->n; i++) {
        dst->l[i] = o.vide;
        r = (exact ? o.dupC : o.dup)(&src->l[i], &dst->l[i]);
        if (r) {
            // Nothing half-copied is left behind: the destination goes back to empty.
            for (int k = 0; k <= i; k++) (exact ? o.frC : o.fr)(&dst->l[k]);
            if (exact) rend_exact(dst->l, dst->n);
            else rend_blocs(dst->l, dst->n);
            *dst = L{0, nullptr};
            return r;
        }
    }
    return 0;
}

// Deep copy of the member first; the copy is released when it cannot be stored.
template <class L, class M>
int nid_insert(int i, M* v, L* li, const Ops<M>& o)
{
    if (i > li->n) {
        if (o.bascule) INITLISTE = 1;
        return TK_INDICE;
    }
    M c = o.vide;
    int r;
    {
        Bascule s(o.bascule);
        r = o.dup(v, &c);
    }
    if (r) {
        o.fr(&c);
        return r;
    }
    r = insere_enreg(i, li->n, li->l, c);
    if (r) o.fr(&c);
    return r;
}

template <class L, class M>
int nid_append(M* v, L* li, const Ops<M>& o)
{
    return nid_insert(li->n, v, li, o);
}

// Exact: the new area first, then the exact copy of the member into its last place.
template <class L, class M>
int nid_appendC(M* v, L* li, const Ops<M>& o)
{
    M* nl;
    {
        Bascule s(o.bascule);
        nl = alloue_exact<M>(li->n + 1);
    }
    if (!nl) return TK_MEMOIRE;
    nl[li->n] = o.vide;
    int r = o.dupC(v, &nl[li->n]);
    if (r) {
        o.frC(&nl[li->n]);
        freeC(nl, octets_exacts<M>(li->n + 1));
        return r;
    }
    copie(nl, li->l, li->n);
    rend_exact(li->l, li->n);
    li->l = nl;
    li->n++;
    return 0;
}

// The source is copied deeply into a working list whose records then move after d's.
template <class L, class M>
int nid_concat(L* src, L* dst, const Ops<M>& o)
{
    L w = {0, nullptr};
    int r = nid_duplic(src, &w, o, false);
    if (r) {
        nid_free(&w, o.fr, false);
        return r;
    }
    r = concat_bloc(w.l, w.n, dst->n, dst->l);
    if (r) {
        nid_free(&w, o.fr, false);
        return r;
    }
    rend_blocs(w.l, w.n);
    return 0;
}

// Frees member i and puts a deep block copy of v in its place; unchanged when the copy fails.
template <class L, class M>
int nid_change(int i, M* v, L* li, const Ops<M>& o)
{
    M c = o.vide;
    int r = o.dup(v, &c);
    if (r) {
        o.fr(&c);
        return r;
    }
    o.fr(&li->l[i]);
    li->l[i] = c;
    return 0;
}

template <class L, class M>
int nid_extract(int i, L* li, int (*fr)(M*))
{
    if (!li || i < 0 || i >= li->n) return 0;
    fr(&li->l[i]);
    retire(i, li->n, li->l);
    return 0;
}

}  // namespace tk

#pragma GCC visibility pop
