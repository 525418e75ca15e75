// install-oracles, the npm step of install-deps: a reader that cannot be installed stops it with a
// message and leaves no node_modules behind; a directory that lacks one reader is named; the
// project's own directory, installed, passes.
#include "zvtest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path script = zvtest::source_dir() / "tools" / "install-oracles";
const fs::path oracles = zvtest::source_dir() / "tests" / "oracles";

// The oracles' package files in a directory of their own, npm with a cache of its own.
struct Copie {
    zvtest::TempDir t;
    fs::path dir = t.path() / "oracles";
    std::map<std::string, std::string> env;
    Copie()
    {
        fs::create_directories(dir);
        for (const char* f : {"package.json", "package-lock.json"})
            fs::copy_file(oracles / f, dir / f);
        env = {{"HOME", t.path().string()}, {"npm_config_cache", (t.path() / "cache").string()},
               {"npm_config_fetch_retries", "0"}, {"npm_config_fetch_timeout", "5000"},
               {"npm_config_update_notifier", "false"}};
    }
};

TEST(InstallOracles, ARegistryThatCannotBeReachedFailsLoudlyAndLeavesNothingHalfInstalled)
{
    Copie c;
    c.env["npm_config_registry"] = "http://127.0.0.1:9/";  // nothing listens there
    const auto r = zvtest::run_program({script.string(), c.dir.string()}, "", c.env);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("install-oracles: npm ci failed in " + c.dir.string()), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(c.dir / "node_modules"));
}

TEST(InstallOracles, AReaderMissingFromAnInstalledDirectoryIsNamed)
{
    Copie c;
    fs::create_directories(c.dir / "node_modules" / "@mlightcad" / "libdxfrw-web");
    std::FILE* f = std::fopen((c.dir / "node_modules" / "@mlightcad" / "libdxfrw-web" / "package.json").c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("{}\n", f);
    std::fclose(f);
    const auto r = zvtest::run_program({script.string(), c.dir.string()}, "", c.env);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the test reader @mlightcad/libredwg-web is missing"), std::string::npos) << r.err;
}

TEST(InstallOracles, TheProjectsInstalledReadersPass)
{
    if (!fs::exists(oracles / "node_modules"))
        GTEST_SKIP() << "tests/oracles is not installed yet (tools/install-deps installs it)";
    const auto r = zvtest::run_program({script.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

}  // namespace
