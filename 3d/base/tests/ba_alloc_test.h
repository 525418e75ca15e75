// Shared fixture of the tests whose records come from the tracked allocator.
#pragma once

#include "bd_loc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace batest {

// The tracked allocator's whole state: its counters and every hole.
struct EtatAllocateur {
    ETAT_ALLOC etat{};
    std::vector<std::pair<char*, uint32_t>> trous;
    bool operator==(const EtatAllocateur& o) const
    {
        return etat.reste == o.etat.reste && etat.nb_trous == o.etat.nb_trous &&
               etat.frontiere == o.etat.frontiere && etat.nb_incr == o.etat.nb_incr && trous == o.trous;
    }
};

inline EtatAllocateur etat_allocateur()
{
    EtatAllocateur s;
    lit_etat_allocC(&s.etat);
    char* a;
    uint32_t t;
    for (int i = 0; lit_trou_allocC(i, &a, &t); ++i)
        s.trous.emplace_back(a, t);
    return s;
}

// A fresh allocator with the default limits; every test checks that all its blocks come back.
class TrackedAlloc : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        lit_etat_allocC(&debut_);
    }
    void TearDown() override
    {
        ETAT_ALLOC fin{};
        lit_etat_allocC(&fin);
        EXPECT_EQ(fin.reste, debut_.reste) << "blocks not returned";
        EXPECT_EQ(fin.nb_trous, debut_.nb_trous);
        desalloue_allocC();
    }
    ETAT_ALLOC debut_{};
};

}  // namespace batest
