// Storage steps shared by every list and polygon of the toolkit: blocks of 50 or exact areas.
#pragma once

#include <cstring>
#include <type_traits>

#include "bd_loc.h"
#include "tk_typ.h"

// The steps are the toolkit's own: hidden from the names zvcam exports.
#pragma GCC visibility push(hidden)

namespace tk {

// Bytes of the block storage of n members.
template <class T>
unsigned octets_blocs(int n)
{
    return (unsigned)nb_unites_alloc(n, TK_BLOC) * TK_BLOC * (unsigned)sizeof(T);
}

template <class T>
unsigned octets_exacts(int n)
{
    return (unsigned)n * (unsigned)sizeof(T);
}

template <class T>
T* prend(unsigned octets)
{
    return static_cast<T*>(mallocC(octets));
}

template <class T>
void copie(T* dst, const T* src, int n)
{
    if (n > 0) memcpyC(dst, src, n * (int)sizeof(T));
}

template <class T>
void rend_blocs(T* l, int n)
{
    if (n > 0) freeC(l, octets_blocs<T>(n));
}

template <class T>
void rend_exact(T* l, int n)
{
    if (n > 0) freeC(l, octets_exacts<T>(n));
}

// A block list is full when n is a multiple of 50, 0 included.
inline bool plein(int n) { return n % TK_BLOC == 0; }

// Block allocation for n members (n > 0); null on failure.
template <class T>
T* alloue_blocs(int n) { return prend<T>(octets_blocs<T>(n)); }

template <class T>
T* alloue_exact(int n) { return prend<T>(octets_exacts<T>(n)); }

// Room for member n + 1 of a block list: when it is full, the whole list moves to an area one
// block larger. 0 or TK_MEMOIRE with the list unchanged.
template <class T>
int fait_place(int n, T*& l)
{
    if (plein(n)) {
        T* nl = alloue_blocs<T>(n + 1);
        if (!nl) return TK_MEMOIRE;
        copie(nl, l, n);
        rend_blocs(l, n);
        l = nl;
    }
    return 0;
}

// Stores v after the last member of a block list, growing it when full. 0 or TK_MEMOIRE with the
// list unchanged.
template <class T>
int ajoute_bloc(int& n, T*& l, const T& v)
{
    if (fait_place(n, l)) return TK_MEMOIRE;
    l[n] = v;
    n++;
    return 0;
}

// Exact storage: always a new area of n + 1 members.
template <class T>
int ajoute_exact(int& n, T*& l, const T& v)
{
    T* nl = alloue_exact<T>(n + 1);
    if (!nl) return TK_MEMOIRE;
    copie(nl, l, n);
    rend_exact(l, n);
    l = nl;
    l[n] = v;
    n++;
    return 0;
}

// Insert of a flat member: with room, the tail passes through a temporary block area; when full,
// a new area is built from head, value and tail. i == n is an append.
template <class T>
int insere_plat(int i, int& n, T*& l, const T& v)
{
    if (i > n) return TK_INDICE;
    if (i == n) return ajoute_bloc(n, l, v);
    int reste = n - i;
    if (!plein(n)) {
        T* tmp = alloue_blocs<T>(reste);
        if (!tmp) return TK_MEMOIRE;
        copie(tmp, l + i, reste);
        l[i] = v;
        copie(l + i + 1, tmp, reste);
        rend_blocs(tmp, reste);
    } else {
        T* nl = alloue_blocs<T>(n + 1);
        if (!nl) return TK_MEMOIRE;
        copie(nl, l, i);
        nl[i] = v;
        copie(nl + i + 1, l + i, reste);
        rend_blocs(l, n);
        l = nl;
    }
    n++;
    return 0;
}

// Insert of a record that owns storage: the records move up in place (growing first when full).
template <class T>
int insere_enreg(int i, int& n, T*& l, const T& v)
{
    if (i > n) return TK_INDICE;
    if (fait_place(n, l)) return TK_MEMOIRE;
    if (n > i) memmove(static_cast<void*>(l + i + 1), l + i, (size_t)(n - i) * sizeof(T));
    l[i] = v;
    n++;
    return 0;
}

// Removes member i of a block list (the caller freed what it owned); the tail block goes back on
// its own when it empties, the rest of the area stays in place.
template <class T>
void retire(int i, int& n, T* l)
{
    if (i < 0 || i >= n) return;
    if (n - i - 1 > 0) memmove(static_cast<void*>(l + i), l + i + 1, (size_t)(n - i - 1) * sizeof(T));
    if (plein(n - 1)) freeC(l + (n - 1), TK_BLOC * (unsigned)sizeof(T));
    n--;
}

// Appends s members after d's: in place when d's blocks hold the total, else in a new area.
template <class T>
int concat_bloc(const T* src, int ns, int& n, T*& l)
{
    if (ns <= 0) return 0;
    int total = n + ns;
    if (nb_unites_alloc(n, TK_BLOC) * TK_BLOC >= total) {
        copie(l + n, src, ns);
    } else {
        T* nl = alloue_blocs<T>(total);
        if (!nl) return TK_MEMOIRE;
        copie(nl, l, n);
        copie(nl + n, src, ns);
        rend_blocs(l, n);
        l = nl;
    }
    n = total;
    return 0;
}

template <class T>
void inverse(int n, T* l)
{
    for (int i = 0; i < n / 2; i++) {
        T t = l[i];
        l[i] = l[n - 1 - i];
        l[n - 1 - i] = t;
    }
}

}  // namespace tk

#pragma GCC visibility pop
