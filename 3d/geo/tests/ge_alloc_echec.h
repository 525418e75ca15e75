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
// While set, every mallocC of the size echec_taille fails, not only the next one, and
// echecs_taille counts them: the pickers that follow the cursor build the same drawing before
// the command does.
extern std::atomic<bool> echec_taille_tenu;
extern std::atomic<int> echecs_taille;
// Holds the failure of every mallocC of size t until relache_taille, which gives how many failed.
inline void tient_taille(unsigned t)
{
    echecs_taille = 0;
    echec_taille = t;
    echec_taille_tenu = true;
}
inline int relache_taille()
{
    echec_taille_tenu = false;
    echec_taille = 0;
    return echecs_taille;
}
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
