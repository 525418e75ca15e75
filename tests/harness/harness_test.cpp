// Tests of the shared test support itself.
#include "zvtest.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fs = std::filesystem;

// Checks the zvtest helpers against the real file system and real child processes. Cleanup of a
// temporary directory is observed from outside the block that held it. The two child runners are
// driven from tables whose rows pair a child with the result the parent must get back.
TEST(TempDir, CreatesAFreshDirectoryAndRemovesItWithItsContents) {
    fs::path kept;
    {
        zvtest::TempDir a, b;
        ASSERT_TRUE(fs::is_directory(a.path()));
        EXPECT_NE(a.path(), b.path());
        auto f = a.write("sub/one.txt", "hello");
        EXPECT_EQ(zvtest::read_file(f), "hello");
        EXPECT_EQ(f, a.file("sub/one.txt"));
        kept = a.path();
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(ReadFile, MissingFileReadsEmpty) {
    zvtest::TempDir d;
    EXPECT_EQ(zvtest::read_file(d.file("none")), "");
}

TEST(RunProgram, CapturesOutputStatusAndInput) {
    struct Case { std::vector<std::string> argv; std::string input; int status; std::string out, err; };
    // A death by signal is reported as 128 plus its number, so SIGTERM (15) gives 143. The 127 of
    // the last row is the child's own exit code after a failed exec.
    const Case cases[] = {
        {{"/bin/sh", "-c", "echo out; echo err >&2; exit 3"}, "", 3, "out\n", "err\n"},
        {{"cat"}, "fed in\n", 0, "fed in\n", ""},
        {{"/bin/sh", "-c", "kill -TERM $$"}, "", 128 + 15, "", ""},
        {{"/nonexistent/program"}, "", 127, "", ""},
    };
    for (const auto& c : cases) {
        auto r = zvtest::run_program(c.argv, c.input);
        EXPECT_EQ(r.status, c.status) << c.argv[0];
        EXPECT_EQ(r.out, c.out) << c.argv[0];
        EXPECT_EQ(r.err, c.err) << c.argv[0];
    }
}

TEST(RunProgram, EnvironmentAndWorkingDirectory) {
    zvtest::TempDir d;
    auto r = zvtest::run_program({"/bin/sh", "-c", "echo $ZV_PROBE; pwd"}, "", {{"ZV_PROBE", "set"}}, d.path());
    EXPECT_EQ(r.out, "set\n" + fs::canonical(d.path()).string() + "\n");
}

TEST(RunProgram, LargeOutputDoesNotDeadlock) {
    // 200000 bytes exceed the usual Linux pipe capacity of 65536, so cat blocks unless its output
    // is read while its input is still being written.
    std::string big(200000, 'x');
    auto r = zvtest::run_program({"cat"}, big);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.size(), big.size());
}

TEST(SourceDir, HoldsTheProject) {
    EXPECT_TRUE(fs::exists(zvtest::source_dir() / "CMakeLists.txt"));
}

TEST(RunUnprivileged, TheChildHasNoRootRightsAndItsResultComesBack) {
    zvtest::TempDir d;
    // mkdtemp creates the directory with mode 0700. Without search permission for others, the
    // child would be refused here and never reach the mode of ro.
    fs::permissions(d.path(), fs::perms::others_exec, fs::perm_options::add);
    const fs::path ro = d.path() / "ro";
    fs::create_directory(ro);
    chmod(ro.c_str(), 0555);
    const std::string f = (ro / "f").string();
    const struct { const char* what; std::function<int()> child; int result; } cases[] = {
        {"not root", [] { return geteuid() == 0 ? 1 : 0; }, 0},
        {"its result", [] { return 42; }, 42},
        {"a directory's mode refuses it",
         [&] { return open(f.c_str(), O_CREAT | O_WRONLY, 0600) < 0 && errno == EACCES ? 0 : 1; }, 0},
        {"killed", [] { raise(SIGKILL); return 0; }, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(zvtest::run_unprivileged(c.child), c.result) << c.what;
    EXPECT_FALSE(fs::exists(ro / "f"));
    // Gives write permission back before d is destroyed, so that a file wrongly created in ro
    // could still be removed.
    chmod(ro.c_str(), 0700);
}
