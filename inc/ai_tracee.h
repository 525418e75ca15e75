// Arrays handed over to the display: a vector copied into a block of the program's allocator,
// and the block given back.
#pragma once

#include "bd_loc.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// Empty vector: no block, true. False when the block cannot be had.
template <class T>
bool copie_tracee(const std::vector<T>& v, T*& p)
{
    p = nullptr;
    if (v.empty()) return true;
    p = static_cast<T*>(mallocC(static_cast<unsigned>(v.size() * sizeof(T))));
    if (!p) return false;
    std::copy(v.begin(), v.end(), p);
    return true;
}

template <class T>
void libere_tracee(T*& p, size_t n)
{
    if (p) freeC(p, static_cast<unsigned>(n * sizeof(T)));
    p = nullptr;
}
