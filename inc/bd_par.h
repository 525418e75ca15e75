// Walks of a large table cut in shares, taken by several threads of the library at once.
#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include "bd_unx.h"

// The shares for a walk of n items: one below twice the items a thread takes at least, else one
// for each such run of items, up to the threads allowed.
BDD_INTERNE int nb_parts_bdd(int64_t n);
// The threads allowed (this one among them) and the items each takes at least, set from *fils
// and *par_fil, which get the former values.
BDD_INTERNE void regle_parts_bdd(int* fils, int32_t* par_fil);

// Share k of nb over items [0, n): its first item and the one past its last.
inline int64_t debut_part_bdd(int64_t n, int k, int nb) { return n * k / nb; }

// f(k) for each share k below nb (f must not throw): the shares from 1 on on threads of their
// own, share 0 here, then those whose thread could not be had; back once every share is done.
template <class F>
void fait_parts_bdd(int nb, F&& f)
{
    std::vector<std::thread> fils;
    int k = 1;
    try {
        fils.reserve(nb > 1 ? (size_t)nb - 1 : 0);
        for (; k < nb; ++k)
            fils.emplace_back([&f, k] {
                bloque_signaux_fil();
                f(k);
            });
    } catch (...) {
    }
    if (nb > 0) f(0);
    for (int j = k; j < nb; ++j) f(j);
    for (std::thread& t : fils) t.join();
}
