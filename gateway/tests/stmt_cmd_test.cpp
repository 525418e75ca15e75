// The COMMAND statement and its system-command procedure, with SIGCHLD ignored as in a gateway.
#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "gatesupp.h"
#include "gatetpl.h"
#include "gateway.h"
#include "gwtest.h"

namespace {

// The count includes the two dot entries and the descriptor of opendir() itself. They are the same
// in each call, so only the difference between two calls tells anything.
int openDescriptors() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

class StmtCmd : public gwtest::Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        std::filesystem::create_directories(dir_.path() / "tmp");
        // The gateway takes the family's directory from the shared table at registration.
        snprintf(cfg_.tmp_dir, sizeof cfg_.tmp_dir, "%s", tmpDir().c_str());
        gGateCgiSeq = 0x10abc;
        // The global points into this fixture, so TearDown() must clear it before cfg_ goes away.
        gRvqmConfPntr = &cfg_;
        // While SIGCHLD is ignored the system reaps children by itself and waitpid() finds no
        // status. The old setting is kept and put back, because later tests in the same process
        // may need that status.
        saved_ = signal(SIGCHLD, SIG_IGN);
        gateParamListFree(gGateParLst);  // a list an earlier test's statement made
        gGateParLst = nullptr;
        ASSERT_EQ(gateParamListInit(cfg_.max_param_nb, &gGateParLst), 0);
    }
    void TearDown() override {
        signal(SIGCHLD, saved_);
        gRvqmConfPntr = nullptr;
        gateParamListFree(gGateParLst);
        // The pointer is cleared after the list is freed, because the next SetUp() frees whatever
        // it finds there.
        gGateParLst = nullptr;
        Engine::TearDown();
    }
    std::string tmpDir() const { return (dir_.path() / "tmp").string(); }
    bool tmpEmpty() const { return std::filesystem::is_empty(dir_.path() / "tmp"); }
    std::string cmd(const std::string& params, const std::string& tags = "", const char* name = "proc_system_cmd") {
        return render(std::string("<QX-COMMAND><QX-PROC-CALL \"") + name + "\" (" + params + ")>" + tags +
                      "</QX-COMMAND>");
    }
    void (*saved_)(int) = SIG_DFL;
};

TEST_F(StmtCmd, OutputIsCopiedIntoThePage) {
    // With no OUT parameter the output is copied as it is: the < is not escaped and the row text
    // is not used. The %s in the result shows that the output is not taken as a format string. The
    // upper-case letters in the procedure name make no difference.
    EXPECT_EQ(cmd("\"printf 'a<b\\\\n%%s'\" CHAR", "<QX-DATA>row</QX-DATA>", "PROC_System_CMD"), "a<b\n%s");
    EXPECT_EQ(var("row_count"), "0");
    EXPECT_TRUE(tmpEmpty());
    // Two commands of one request reuse the one output file.
    EXPECT_EQ(render("<QX-COMMAND><QX-PROC-CALL \"proc_system_cmd\" (\"echo one\" CHAR)></QX-COMMAND>"
                     "<QX-COMMAND><QX-PROC-CALL \"proc_system_cmd\" (\"echo two\" CHAR)></QX-COMMAND>"),
              "one\ntwo\n");
    EXPECT_TRUE(tmpEmpty());
}

TEST_F(StmtCmd, RecordsAreBoundToOutVariables) {
    struct Case {
        const char* name;
        std::string params;
        const char* page;
    } cases[] = {
        {"two records", "\"printf 'x,y;z;'\" CHAR, \";\" CHAR, \",\" CHAR, $(a) OUT CHAR, $(b) OUT CHAR",
         "[x|y][z|]"},
        {"cut by the end", "\"printf 'x,y;z'\" CHAR, \";\" CHAR, \",\" CHAR, $(a) OUT CHAR, $(b) OUT CHAR",
         "[x|y][|]"},
        {"void separators keep the defaults", "\"printf 'p q\\\\nr s\\\\n'\" CHAR, \"\" CHAR, \"\" CHAR, $(a) OUT CHAR, $(b) OUT CHAR",
         "[p|q][r|s]"},
    };
    // The parameters are the command, the record separator, the field separator and then one
    // variable for each field. In the first case z has no second field, so b is void. In the
    // second the end of input cuts z off, which still makes a row, but one without values.
    for (const Case& c : cases) {
        EXPECT_EQ(cmd(c.params, "<QX-DATA>[$(a)|$(b)]</QX-DATA>"), c.page) << c.name;
        EXPECT_TRUE(tmpEmpty()) << c.name;
    }
    EXPECT_EQ(var("row_count"), "2");

    // A return parameter first: it receives no value and the positions shift by one.
    std::string page = render("<QX-COMMAND><QX-PROC-CALL $(r) CHAR \"proc_system_cmd\" (\"echo p q\" CHAR, \"\\n\" CHAR, "
                              "\" \" CHAR, $(a) OUT CHAR)><QX-DATA>[$(r)|$(a)]</QX-DATA></QX-COMMAND>");
    // The return parameter takes up position 0, so p falls to a position that stores nothing and
    // q, the second field, goes to a.
    EXPECT_EQ(page, "[|q]");
}

TEST_F(StmtCmd, RowMaximumAndBreakGroups) {
    EXPECT_EQ(cmd("\"printf '1\\\\n2\\\\n3\\\\n4\\\\n5\\\\n'\" CHAR, \"\\n\" CHAR, \" \" CHAR, $(a) OUT CHAR",
                  "<QX-ROW-MAX (2)><QX-DATA>$(a)</QX-DATA><QX-OVERFLOW>+</QX-OVERFLOW>"),
              "12+");
    EXPECT_TRUE(tmpEmpty());
    // The break column changes between the second and the third row: head, 1, 2 and foot for A,
    // then head, 3 and foot for B, all inside the table text.
    EXPECT_EQ(cmd("\"printf 'A 1\\\\nA 2\\\\nB 3\\\\n'\" CHAR, \"\\n\" CHAR, \" \" CHAR, $(g) OUT CHAR, $(n) OUT CHAR",
                  "<QX-BRK-COND $(g)><QX-BRK-HEAD-STMT>h</QX-BRK-HEAD-STMT><QX-BRK-FOOT-STMT>f</QX-BRK-FOOT-STMT>"
                  "<QX-DATA>$(n)</QX-DATA><QX-TBL-START>(</QX-TBL-START><QX-TBL-END>)</QX-TBL-END>"),
              "(h12fh3f)");
}

TEST_F(StmtCmd, FailuresReportThePageAndLeaveNoFile) {
    struct Case {
        std::string params;
        const char* name;
        const char* message;
    } cases[] = {
        {"\"true\" CHAR", "proc_system", "procedure &#39;proc_system&#39; unknown"},
        {"\"exit 3\" CHAR", "proc_system_cmd", "Cannot exec. &#39;proc_system_cmd&#39; COMMAND"},
        {"\"true\" CHAR", "proc_system_cmd", "Cannot exec. &#39;proc_system_cmd&#39; COMMAND"},
        {"", "proc_system_cmd", "Cannot exec. &#39;proc_system_cmd&#39; COMMAND"},
        {"\"true\" CHAR", "", "procedure name is mandatory"},
    };
    for (const Case& c : cases) {
        std::string page = cmd(c.params, "", c.name);
        EXPECT_NE(page.find(c.message), std::string::npos) << c.params << ": " << page;
        EXPECT_TRUE(tmpEmpty()) << c.params;
    }
    EXPECT_NE(log().find("Cannot exec 'exit 3' system command"), std::string::npos);
    // Database statements given to the COMMAND executor do nothing.
    RvqmStmt s{};
    s.kind = RVQM_ST_SELECT;
    int32_t r = 0, f = 0;
    // The return value is 0 although most arguments are null, so the statement's kind must be
    // looked at before they are used.
    EXPECT_EQ(gateTemplateCmdInst(stdout, nullptr, nullptr, 0, 0, 1, &r, &f, 0, ctx_, &s), 0);
}

TEST_F(StmtCmd, SeparatorsAreCutToSixteen) {
    DbcaParLst p[3] = {};
    std::string cmdText = "true", longSep(20, ';');
    p[0] = {nullptr, nullptr, 0, 6, nullptr, 0, 0, cmdText.data(), &p[1]};
    // 20 characters, of which 16 are kept. The third parameter has no value, so the field
    // separator stays at its default, one blank.
    p[1] = {nullptr, nullptr, 0, 6, nullptr, 0, 1, longSep.data(), &p[2]};
    p[2] = {nullptr, nullptr, 0, 6, nullptr, 0, 2, nullptr, nullptr};
    EXPECT_EQ(gateProc(0, p, 3, nullptr), -1);  // prints nothing
    EXPECT_EQ(std::string(gGateProcRecordSep), std::string(16, ';'));
    EXPECT_STREQ(gGateProcFieldSep, " ");
    EXPECT_EQ(gGateProcRecordMode, 1);
    EXPECT_EQ(gateProc(0, nullptr, 0, nullptr), -1);
    EXPECT_EQ(gateProc(5, p, 3, nullptr), 0);
    EXPECT_EQ(gateTmpFileUnlink(), -1);
    EXPECT_TRUE(tmpEmpty());
}

// The handler does nothing but set the flag, which the waiting code has to look at.
void expire(int) { gGateAlarmFlag = 1; }

TEST_F(StmtCmd, TimeOutKillsAndReapsTheCommand) {
    int before = openDescriptors();
    for (int round = 0; round < 3; ++round) {
        // The zeroed structure leaves SA_RESTART off, so the alarm breaks a blocking system call
        // off with EINTR instead of letting it start again. With the flag set the wait could go on
        // for the full 30 seconds.
        struct sigaction sa{}, old{};
        sa.sa_handler = expire;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGALRM, &sa, &old);
        alarm(1);
        auto t0 = std::chrono::steady_clock::now();
        std::string page = cmd("\"sleep 30\" CHAR");
        auto secs = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - t0).count();
        // A pending alarm is cancelled before the old handler returns, as the default action of
        // SIGALRM would end the test program.
        alarm(0);
        sigaction(SIGALRM, &old, nullptr);
        // A flag left at 1 would make the next round, or the echo at the end, look timed out from
        // the start.
        gGateAlarmFlag = 0;
        EXPECT_LT(secs, 10);
        EXPECT_NE(page.find("Cannot exec. &#39;proc_system_cmd&#39; COMMAND"), std::string::npos) << page;
        EXPECT_TRUE(tmpEmpty());
        errno = 0;
        // ECHILD means that there is no child at all. A command still running would give 0 here
        // instead.
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // nothing left to reap
        EXPECT_EQ(errno, ECHILD);
    }
    // Three rounds must leave the number of descriptors as it was; a pipe end left open in each
    // would add up.
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(cmd("\"echo fine\" CHAR"), "fine\n");
}

}  // namespace
