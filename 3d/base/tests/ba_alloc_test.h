// Shared fixture of the tests whose records come from the tracked allocator.
#pragma once

#include "bd_loc.h"

#include <gtest/gtest.h>

namespace batest {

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
