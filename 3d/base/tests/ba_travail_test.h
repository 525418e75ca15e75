// Shared fixture of the tests that work on files: a private work directory named by ZZCUR (its
// name short and in lower case, as the work directory is read), and the state blocks.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_loc.h"

namespace batest {

class WorkDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int n = 0;
        dir_ = std::filesystem::path("/tmp") /
               ("zvw" + std::to_string(getpid()) + "_" + std::to_string(++n));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("ZZCUR", dir_.c_str(), 1);
        if (!bstate) {
            ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
            ASSERT_EQ(alloue_init(nullptr), 0);
        }
    }
    // A fresh piece database in the work directory, with fresh state blocks.
    void piece_neuve()
    {
        desalloue_init();
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
    }
    void TearDown() override
    {
        unsetenv("ZZCUR");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

}  // namespace batest
