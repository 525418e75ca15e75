// A test whose oracle is not installed: it fails where CI is set and skips, saying why, elsewhere.
// The test program runs one such test of its own with the oracles' directory pointing nowhere.
#include "dk_oracles.h"
#include "zvtest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KitOracles, AMissingOracleFailsInCiAndSkipsOnADevelopersMachine)
{
    zvtest::TempDir t;
    const struct {
        const char* ci;
        int status;
        const char* says;
    } cases[] = {
        {"true", 1, "is not installed, and CI installs every oracle (tools/install-deps)"},
        {"false", 0, "skipped on this developer's machine only, a failure in CI"},
    };
    for (const auto& c : cases) {
        const auto r = zvtest::run_program({"/proc/self/exe", "--gtest_filter=KitRead.FilesOfLibreCadsLibraryRead"}, "",
                                           {{"CI", c.ci}, {"ZV_ORACLES", (t.path() / "none").string()}});
        EXPECT_EQ(r.status, c.status) << c.ci << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.ci << "\n" << r.out;
        EXPECT_NE(r.out.find((t.path() / "none").string()), std::string::npos) << r.out;
    }
}

}  // namespace
