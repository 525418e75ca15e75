// Walks of a large table cut in shares, taken by several threads of the library at once.
#pragma once

#include <cstdint>
#include <type_traits>

#include "bd_unx.h"

// The shares for a walk of n items: one below twice the items a thread takes at least, else one
// for each such run of items, up to the threads allowed.
BDD_INTERNE int nb_parts_bdd(int64_t n);
// The threads allowed (this one among them) and the items each takes at least, set from *fils
// and *par_fil, which get the former values.
BDD_INTERNE void regle_parts_bdd(int* fils, int32_t* par_fil);

// Share k of nb over items [0, n): its first item and the one past its last.
inline int64_t debut_part_bdd(int64_t n, int k, int nb) { return n * k / nb; }

// f(c, k) once for each share k below nb (f must not throw): share 0 here, the others taken one
// after the other by this thread and by threads kept waiting for shares (signals blocked); back
// once every share is done. While those serve another walk, the shares from 1 on go to threads of
// their own, then here those whose thread could not be had.
void fait_parts_fils_bdd(int nb, void (*f)(void*, int), void* c);

// The same for any callable f(k).
template <class F>
void fait_parts_bdd(int nb, F&& f)
{
    using G = std::remove_reference_t<F>;
    fait_parts_fils_bdd(nb, [](void* c, int k) { (*static_cast<G*>(c))(k); }, const_cast<void*>(static_cast<const void*>(&f)));
}
