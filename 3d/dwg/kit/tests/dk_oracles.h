// The test readers of tests/oracles: where one is not installed, a test fails in CI, where every
// oracle is installed, and skips on a developer's machine, saying so.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace dktest {

// CI sets CI=true.
inline bool in_ci()
{
    const char* c = std::getenv("CI");
    return c && *c && std::strcmp(c, "false") != 0 && std::strcmp(c, "0") != 0;
}

// The oracles' directory the tests were built with, or the one ZV_ORACLES names.
inline std::filesystem::path oracles_dir(const char* built)
{
    const char* o = std::getenv("ZV_ORACLES");
    return o && *o ? std::filesystem::path(o) : std::filesystem::path(built);
}

// LibreCAD's DXF library under node, in the oracles' directory.
inline bool librecad_installed(const std::filesystem::path& oracles)
{
    return std::filesystem::exists(oracles / "node_modules" / "@mlightcad" / "libdxfrw-web");
}

}  // namespace dktest

#define DK_NEEDS_ORACLE(present, what)                                                               \
    if (!(present)) {                                                                                \
        if (dktest::in_ci())                                                                         \
            FAIL() << what << " is not installed, and CI installs every oracle (tools/install-deps)"; \
        GTEST_SKIP() << what << " is not installed: skipped on this developer's machine only, "      \
                     << "a failure in CI (tools/install-deps installs it)";                          \
    }
