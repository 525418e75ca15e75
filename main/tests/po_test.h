// The contour geometry's stores for a test: the database's allocator, a sequence store of
// `trajectoires` entries and a work table of `elements` records, an operation begun at
// tolerance 1e-6; everything given back and the limits restored at the end.
#pragma once

#include <gtest/gtest.h>

#include "bd_loc.h"
#include "bd_max.h"
#include "po_con.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace potest {

// Free bytes of the tracked allocator: its tail and every hole.
inline uint64_t octets_libres()
{
    ETAT_ALLOC e{};
    lit_etat_allocC(&e);
    uint64_t n = e.reste;
    char* a = nullptr;
    uint32_t t = 0;
    for (int i = 0; lit_trou_allocC(i, &a, &t); ++i)
        n += t;
    return n;
}

// Fills the allocator, then gives blocks back until `place` bytes are free; the blocks still
// held, which the caller gives back with freeC or with the allocator.
inline std::vector<std::pair<void*, unsigned>> remplit_allocC(uint64_t place)
{
    std::vector<std::pair<void*, unsigned>> pleins;
    testing::internal::CaptureStdout();
    for (unsigned t = 16384; t >= 8; t /= 2)
        while (void* q = mallocC(t))
            pleins.push_back({q, t});
    testing::internal::GetCapturedStdout();
    while (!pleins.empty() && octets_libres() < place) {
        freeC(pleins.back().first, pleins.back().second);
        pleins.pop_back();
    }
    return pleins;
}

class Stores : public ::testing::Test {
  protected:
    Stores(int increment, int trajectoires, int elements)
        : increment_(increment), trajectoires_(trajectoires), elements_(elements)
    {
    }
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(increment_, 8), 0);
        maxtra_ = MAXTRA_gen_bdd[indpiece_bdd];
        maxpoc_ = MAXPOC;
        MAXTRA_gen_bdd[indpiece_bdd] = trajectoires_;
        MAXPOC = elements_;
        ASSERT_EQ(alloue_cree_poc_(), 0);
        ASSERT_EQ(alloue_trav_poc(), 0);
        int err = 1;
        init_poche(1e-6, &err);
        EXPECT_EQ(err, 0);
        alloue_trav(&err);
        m_ilot = 0;
        icnt_eb = 0;
    }
    void TearDown() override
    {
        desalloue_cree_poc_();
        desalloue_trav_poc();
        MAXTRA_gen_bdd[indpiece_bdd] = maxtra_;
        MAXPOC = maxpoc_;
        desalloue_allocC();
    }

  private:
    int increment_, trajectoires_, elements_;
    int32_t maxtra_ = 0, maxpoc_ = 0;
};

}  // namespace potest
