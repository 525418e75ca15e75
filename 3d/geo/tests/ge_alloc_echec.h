// Failed allocations on request in the library's own code, and the tracked allocator's whole
// state to compare around a failure.
#pragma once

#include "bd_loc.h"

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

namespace getest {

// The n-th mallocC from now made by the library's objects or the tests fails; 0 for none.
extern std::atomic<int> echec_malloc;
// The next mallocC of that size made by them fails; 0 for none. Set from a script thread.
extern std::atomic<unsigned> echec_taille;
// The size of the point array of a linear dimension's drawing.
constexpr unsigned TAILLE_POINTS_COTE_LIN = 11 * 2 * sizeof(double);

struct EtatAlloc {
    ETAT_ALLOC etat{};
    std::vector<std::pair<char*, uint32_t>> trous;
    bool operator==(const EtatAlloc& o) const
    {
        return etat.reste == o.etat.reste && etat.nb_trous == o.etat.nb_trous && etat.frontiere == o.etat.frontiere &&
               etat.nb_incr == o.etat.nb_incr && trous == o.trous;
    }
};

inline EtatAlloc etat_alloc()
{
    EtatAlloc s;
    lit_etat_allocC(&s.etat);
    char* a;
    uint32_t t;
    for (int i = 0; lit_trou_allocC(i, &a, &t); ++i)
        s.trous.emplace_back(a, t);
    return s;
}

}  // namespace getest
