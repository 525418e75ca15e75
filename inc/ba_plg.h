// Tables of number ranges: rows that hold `premier` and `dernier` (both included) and what the
// range leads to; the first row a number falls in, and whether it falls in any.
#pragma once

#include <cstddef>

// A range alone, for the tables that only ask whether a number is in one of theirs.
struct PLAGE {
    int premier, dernier;
};

template <class Ligne, std::size_t N>
const Ligne* ligne_plage(const Ligne (&table)[N], int n)
{
    for (const Ligne& l : table)
        if (n >= l.premier && n <= l.dernier)
            return &l;
    return nullptr;
}

template <class Plages>
bool dans_plages(const Plages& plages, int n)
{
    for (const auto& p : plages)
        if (n >= p.premier && n <= p.dernier)
            return true;
    return false;
}
