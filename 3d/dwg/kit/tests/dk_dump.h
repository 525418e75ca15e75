// A drawing of the kit written as the lines the test oracle (dk_oracle.py) writes from ezdxf's
// reading of a file, and the comparison of two such dumps.
#pragma once

#include "dw_kit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dktest {

std::vector<std::string> dump(AD_DB_HANDLE h);
// The dump of the drawing a file holds, loaded and closed again; empty, with a failure, when it
// does not load.
std::vector<std::string> dump_of(const std::filesystem::path& p);

// The drawing's objects in order, each read by the kit's reader of its kind.
struct ObjectRead {
    int kind;
    bool read;  // the reader gave it
    std::string name, handle;
};
std::vector<ObjectRead> objects(AD_DB_HANDLE h);

// A dump cut into its parts: table lines (as a set), blocks by name, model and paper space.
struct Parts {
    std::multiset<std::string> tables;
    std::map<std::string, std::vector<std::string>> blocks;
    std::vector<std::string> model, paper;
};
Parts parts(const std::vector<std::string>& lines);
// The same lines with every entity handle replaced by "*".
std::vector<std::string> without_handles(const std::vector<std::string>& lines);

// A file's bytes, "" when it cannot be read; a file written with the given bytes.
std::string bytes_of(const std::filesystem::path& p);
void put(const std::filesystem::path& p, const std::string& s);
// Runs a command and gives its standard output; the exit status in *status.
std::string run(const std::string& command, int* status = nullptr);
std::vector<std::string> split_lines(const std::string& text);
// Debian's own python3, which has ezdxf; the oracle script.
std::string oracle();
// A new directory holding the oracle's fixtures with their dumps; empty, with the oracle's
// output in *why, when they could not be made.
std::filesystem::path fixtures(const char* prefix, std::string* why);

// A suite whose tests read the oracle's fixtures, made once in a folder of its own
// (Suite::kPrefix) and removed after the suite.
template <class Suite>
class FixtureSuite : public testing::Test {
protected:
    static inline std::filesystem::path dir_;
    static void SetUpTestSuite()
    {
        std::string why;
        dir_ = fixtures(Suite::kPrefix, &why);
        ASSERT_FALSE(dir_.empty()) << why;
    }
    static void TearDownTestSuite()
    {
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }
};

}  // namespace dktest
