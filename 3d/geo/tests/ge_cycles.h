// Profile chains and profile cycles as the tests build and read them.
#pragma once

#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"

#include <cstdlib>
#include <vector>

namespace getest {

// The chain as the profile input links it: first to last, closed or not.
inline void chaine_profil(const std::vector<int>& s)
{
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; i++)
        e_prof(s[i], i > 0 ? s[i - 1] : MAXELT_gen, i + 1 < n ? s[i + 1] : MAXELT_gen);
}

// The ring link of a cycle element, as stored.
inline int lien_cycle(int n)
{
    int v = MAXELT_gen;
    l_pnt_his(0, &v, n);
    return v;
}

// The elements of head h's cycle in the order they were stored: the head, then the ring from
// the second on (the links run backwards, from the last).
inline std::vector<int> cycle_en_ordre(int h)
{
    std::vector<int> r;
    for (int n = lien_cycle(h); n != MAXELT_gen && std::abs(n) != h && r.size() < 500; n = lien_cycle(std::abs(n)))
        r.push_back(n);
    r.push_back(h);
    return std::vector<int>(r.rbegin(), r.rend());
}

}  // namespace getest
