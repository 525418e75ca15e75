// Shared fixture of the call tests: a start-up journal of the test's own, in which the commands
// not written yet note their names, read back and emptied by lu().
#pragma once

#include "ba_dem.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace aptest {

class Journal : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal_ = "/tmp/zvap" + std::to_string(getpid()) + ".txt";
        unlink(journal_.c_str());
        setenv("ZV_JOURNAL", journal_.c_str(), 1);
        journal_relu();
    }
    void TearDown() override
    {
        unsetenv("ZV_JOURNAL");
        journal_relu();
        unlink(journal_.c_str());
    }
    std::vector<std::string> lu()
    {
        std::vector<std::string> l;
        std::ifstream in(journal_);
        for (std::string s; std::getline(in, s);)
            l.push_back(s);
        unlink(journal_.c_str());
        return l;
    }
    std::string journal_;
};

}  // namespace aptest
