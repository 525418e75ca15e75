// The control command and the supervisor, over a family of real timers and stand-in gateways.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "fe_home.h"

namespace {

// Gone, or left as a zombie for init to reap.
bool processGone(int pid) {
    // A process that has been reaped has no entry in /proc, so a failed open means it is gone.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return true;
    std::string line;
    std::getline(stat, line);
    // The command name stands in parentheses and may contain spaces or a ')' itself, so the search
    // runs from the end. In "12 (sh) Z" the last ')' is at index 6 and the state letter at index
    // 8.
    size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// Drives the real mdkadmin program and watches the result from outside, through the shared process
// table, the log and /proc. Tests first wait for supervisorReady, then poll pids, because the
// processes register on their own time. They take the pids they need before a stop or abort, since
// the table goes away with the supervisor.
class FeAdmin : public fe::Installed {
protected:
    void SetUp() override {
        Installed::SetUp();
        // The base SetUp writes a configuration without an application line; this replaces the
        // file, so it has to come second. The added line makes the start command run two gateways.
        supervisorConf("max_application 4\napplication_item standin/standin.cnf/fe_standin/2\n");
    }
    void TearDown() override {
        // Ends a family that a failed test left running. It has to come before the base TearDown,
        // which removes the IPC objects and scans the output files, including the one this command
        // writes.
        if (getenv("GATEWAY_TEST_IN_IPCNS") && !objectsGone()) admin({"abort"});
        Installed::TearDown();
    }
    // Attaches afresh on each call and leaves the table attached, so that later lines can read
    // gIpcsPtrShM. The pids come in table order, not by age. An empty result means no entry of
    // that kind, or no table to attach to.
    std::vector<int> pids(int kind) {
        std::vector<int> out;
        if (!attach()) return out;
        for (const auto& e : gIpcsPtrShM->entries)
            if (e.state != IPCS_STATE_FREE && e.kind == kind) out.push_back(e.pid);
        return out;
    }
    // Takes both signs together: the supervisor, which holds entry 0, is in the waiting state, and
    // its log line has been written. The log alone keeps that line after the supervisor has gone.
    bool supervisorReady() {
        return attach() && gIpcsPtrShM->entries[0].state == IPCS_STATE_WAIT && log().find("Supervisor : Ready") !=
                                                                                  std::string::npos;
    }
};

TEST_F(FeAdmin, CommandWords) {
    std::string prog = home() + "/bin/mdkadmin";
    // The command words are accepted in any mix of case: HELP here, STOP and Stop in later tests.
    auto help = zvtest::run_program({prog, "HELP"}, "", env());
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 matches only at the start of the text, so this checks a prefix.
    EXPECT_EQ(help.out.rfind(prog + "          : Launch Ravelquery Supervisor alone\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find(prog + " start    : Launch Ravelquery using 'mdkadmin.cnf' Config file,\n"),
              std::string::npos);
    EXPECT_NE(help.out.find("Prefer " + prog + " stop command to stop Ravelquery\n"), std::string::npos);
    EXPECT_EQ(std::count(help.out.begin(), help.out.end(), '\n'), 7);
    std::string usage = "Command should be : " + prog + " [ start | restart | stop | abort | help ]";
    // An unknown word is refused, and so is a known word followed by one too many. The message is
    // compared whole, so it ends without a newline.
    for (std::vector<std::string> words : {std::vector<std::string>{"strat"}, {"start", "now"}}) {
        std::vector<std::string> argv = {prog};
        argv.insert(argv.end(), words.begin(), words.end());
        auto r = zvtest::run_program(argv, "", env());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, usage);
    }
}

TEST_F(FeAdmin, StopAndAbortWithoutSupervisor) {
    // The System V keys are fixed, so the rest of the test runs only where its objects cannot meet
    // those of another family.
    if (!gwtest::inIpcNamespace()) return;
    for (const char* word : {"STOP", "abort"}) {
        auto r = zvtest::run_program({home() + "/bin/mdkadmin", word}, "", env());
        EXPECT_EQ(r.status, 1) << word;
        EXPECT_EQ(r.err, "Ravelquery Supervisor not running\n");
    }
}

TEST_F(FeAdmin, BareCommandStartsOneTimerAndNoGateway) {
    if (!gwtest::inIpcNamespace()) return;
    // admin() collects standard output and standard error in r.out, so the texts checked below may
    // come from either stream.
    auto r = admin({});
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(fe::waitUntil([&] { return supervisorReady(); }, 60)) << log();
    // The supervisor does not wait for its timer to register.
    ASSERT_TRUE(fe::waitUntil([&] { return !pids(IPCS_KIND_TIMER).empty(); }, 30)) << log();
    EXPECT_EQ(pids(IPCS_KIND_TIMER).size(), 1u);
    EXPECT_EQ(pids(IPCS_KIND_GATEWAY).size(), 0u);
    ASSERT_TRUE(attach());
    // The supervisor publishes the tmp_dir of its configuration in the shared header.
    EXPECT_STREQ(gIpcsPtrShM->header.tmp_dir, tmpDir().c_str());
    // Read while the table still exists, because the check after the stop needs this pid.
    int timer = pids(IPCS_KIND_TIMER)[0];
    // Lets go of the test's own handle on the tables before the command removes them.
    ipcsHandleReset();
    auto stop = admin({"stop"});
    EXPECT_EQ(stop.status, 0) << stop.out;
    EXPECT_NE(stop.out.find("Ravelquery is processing remaining messages\n"), std::string::npos);
    EXPECT_NE(stop.out.find("\nRavelquery successfully stopped.\n"), std::string::npos) << stop.out;
    // Checked without waiting: when the stop command returns, the objects must already be removed.
    // The timer process may take a little longer to end, so the next check polls.
    EXPECT_TRUE(objectsGone());
    EXPECT_TRUE(fe::waitUntil([&] { return processGone(timer); }, 30));
}

TEST_F(FeAdmin, StartRunsTheFamilyAndStopShutsItDown) {
    if (!gwtest::inIpcNamespace()) return;
    ASSERT_EQ(admin({"start"}).status, 0);
    ASSERT_TRUE(fe::waitUntil([&] { return supervisorReady(); }, 60)) << log();
    // The supervisor does not wait for its processes to register.
    EXPECT_TRUE(fe::waitUntil(
        [&] { return pids(IPCS_KIND_TIMER).size() >= 2 && pids(IPCS_KIND_GATEWAY).size() >= 2; }, 30))
        << log();
    // The wait accepts two or more and these checks demand exactly two, so a surplus process would
    // show. Two is the max_timer of the test configuration; the command without a word starts a
    // single timer.
    EXPECT_EQ(pids(IPCS_KIND_TIMER).size(), 2u);
    std::vector<int> gates = pids(IPCS_KIND_GATEWAY);
    EXPECT_EQ(gates.size(), 2u);
    // A second supervisor is refused and leaves the first alone.
    auto again = admin({"start"});
    // The command itself reports success; the refusal appears only in the log, written later by
    // the second supervisor, hence the polling.
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(fe::waitUntil([&] { return log().find("Supervisor already running !") != std::string::npos; }, 30));
    EXPECT_TRUE(supervisorReady());
    ipcsHandleReset();
    auto stop = admin({"Stop"});
    EXPECT_EQ(stop.status, 0) << stop.out;
    EXPECT_TRUE(objectsGone());
    for (int pid : gates) EXPECT_TRUE(fe::waitUntil([&] { return processGone(pid); }, 30));
    EXPECT_NE(log().find("---- Gateway : INTERRUPTION (sig : 0). Stop running"), std::string::npos) << log();
}

TEST_F(FeAdmin, AbortSignalsOnlyProgramsOfTheFamily) {
    if (!gwtest::inIpcNamespace()) return;
    ASSERT_EQ(admin({}).status, 0);
    ASSERT_TRUE(fe::waitUntil([&] { return supervisorReady(); }, 60)) << log();
    // An entry left by a gateway that died, whose pid now runs something else.
    fe::Child stranger({"/bin/sleep", "60"}, {}, home() + "/sleep.out");
    char h[84], t[84], c[84];
    int index = -1;
    // Registers the pid of the sleep program as a gateway, so the table claims a process that does
    // not belong to the family.
    ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_GATEWAY, stranger.pid(), "gone", h, t, c, 0, 0, 4, 5, 99, &index), 0);
    ASSERT_TRUE(fe::waitUntil([&] { return !pids(IPCS_KIND_TIMER).empty(); }, 30)) << log();
    int timer = pids(IPCS_KIND_TIMER)[0];
    ipcsHandleReset();
    auto r = admin({"abort"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Ravelquery halted !\n");
    EXPECT_TRUE(fe::waitUntil([&] { return objectsGone(); }, 30));
    EXPECT_TRUE(fe::waitUntil([&] { return processGone(timer); }, 30));
    // wait(0) looks once and returns -1 while the child still runs. Had the abort sent it SIGTERM,
    // the result would be 143, that is 128 + 15.
    EXPECT_EQ(stranger.wait(0), -1) << "the stranger was signalled";
    // Freed by the supervisor's watch, or at the latest when it unregisters.
    EXPECT_TRUE(log().find("no longer runs a gateway program") != std::string::npos ||
                log().find("ended without unregistering") != std::string::npos)
        << log();
}

// A gateway that does not answer its SIGTERM (here stopped) is killed 2 seconds after it; the
// one that answers ends by itself, and the command's texts stay the same.
TEST_F(FeAdmin, AbortKillsAGatewayThatDoesNotAnswer) {
    if (!gwtest::inIpcNamespace()) return;
    ASSERT_EQ(admin({"start"}).status, 0);
    ASSERT_TRUE(fe::waitUntil([&] { return supervisorReady(); }, 60)) << log();
    ASSERT_TRUE(fe::waitUntil([&] { return pids(IPCS_KIND_GATEWAY).size() >= 2; }, 30)) << log();
    std::vector<int> gates = pids(IPCS_KIND_GATEWAY);
    ASSERT_EQ(gates.size(), 2u);
    int deaf = gates[0], other = gates[1];
    // A stopped process does not act on a SIGTERM until it is continued, but SIGKILL ends it all
    // the same.
    ASSERT_EQ(kill(deaf, SIGSTOP), 0);
    ipcsHandleReset();
    // The clock starts before the command does, so the measured time also covers starting the
    // command.
    auto t0 = std::chrono::steady_clock::now();
    auto r = admin({"abort"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Ravelquery halted !\n");
    EXPECT_TRUE(fe::waitUntil([&] { return processGone(deaf) && processGone(other); }, 30)) << log();
    auto took = std::chrono::steady_clock::now() - t0;
    // The lower bound shows that the gateway got its two seconds, with 100 ms of slack; the upper
    // bound is generous for slow machines.
    EXPECT_GE(took, std::chrono::milliseconds(1900));
    EXPECT_LE(took, std::chrono::seconds(8));
    EXPECT_TRUE(fe::waitUntil([&] { return objectsGone(); }, 30));
    std::string killed = "Process " + std::to_string(deaf) + " still registered 2 seconds after SIGTERM: killed (SIGKILL)";
    EXPECT_NE(log().find(killed), std::string::npos) << log();
    // The gateway that answered must not be named in such a line, which shows that the kill is
    // decided for each process.
    EXPECT_EQ(log().find("Process " + std::to_string(other) + " still registered"), std::string::npos) << log();
}

TEST_F(FeAdmin, RestartWithoutSupervisorRemovesLeftoversAndStarts) {
    if (!gwtest::inIpcNamespace()) return;
    // Objects left by a supervisor that was killed.
    char h[84] = "", t[84] = "", c[84] = "";
    int index = -1;
    // Registering a supervisor sets up the shared objects, and nothing unregisters it, so the
    // command finds them as after a kill.
    ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_SUPERVISOR, 999999, "mdkadmin", h, t, c, 16, 2, 8, 0, 99, &index), 0);
    ipcsHandleReset();
    auto r = admin({"restart"});
    EXPECT_EQ(r.status, 0);
    // The stopping half of restart reports that nothing runs, but this does not end the command:
    // the status is 0 and the start follows.
    EXPECT_NE(r.out.find("Ravelquery Supervisor not running\n"), std::string::npos) << r.out;
    ASSERT_TRUE(fe::waitUntil([&] { return supervisorReady(); }, 60)) << log();
    EXPECT_TRUE(fe::waitUntil([&] { return pids(IPCS_KIND_GATEWAY).size() >= 2; }, 30)) << log();
    EXPECT_EQ(pids(IPCS_KIND_GATEWAY).size(), 2u);
    ipcsHandleReset();
    EXPECT_EQ(admin({"stop"}).status, 0);
    EXPECT_TRUE(objectsGone());
}

// A gateway killed outright is started again from the line whose file names its application,
// whatever the line itself is named; a stop then completes.
TEST_F(FeAdmin, AKilledGatewayIsStartedAgainFromTheLineOfItsApplication) {
    if (!gwtest::inIpcNamespace()) return;
    // The line is called Other while its file names the application standin, so a match on the
    // line's name would find nothing to start again.
    supervisorConf("max_application 4\napplication_item Other/other.cnf/fe_standin/2\n");
    dir_.write("conf/other.cnf", "# the stand-in registers as this application\napplication\t\tstandin\n");
    ASSERT_EQ(admin({"start"}).status, 0);
    ASSERT_TRUE(fe::waitUntil([&] { return supervisorReady() && pids(IPCS_KIND_GATEWAY).size() >= 2; }, 60))
        << log();
    std::vector<int> before = pids(IPCS_KIND_GATEWAY);
    ASSERT_EQ(before.size(), 2u);
    // SIGKILL cannot be caught, so the gateway has no chance to unregister and its entry stays
    // behind.
    ASSERT_EQ(kill(before[0], SIGKILL), 0);
    ASSERT_TRUE(fe::waitUntil(
        [&] {
            // The count alone proves nothing: the dead gateway's entry still makes it two until
            // the supervisor notices. The old pid must be missing as well.
            std::vector<int> now = pids(IPCS_KIND_GATEWAY);
            return now.size() == 2 && std::find(now.begin(), now.end(), before[0]) == now.end();
        },
        60))
        << log();
    std::string text = log();
    EXPECT_NE(text.find("Gateway 'standin' (pid " + std::to_string(before[0]) + ") ended without unregistering"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Gateway of application 'standin' started again"), std::string::npos) << text;
    // This text is logged when no line fits the application, so it must not appear here.
    EXPECT_EQ(text.find("No application item starts"), std::string::npos) << text;
    std::vector<int> after = pids(IPCS_KIND_GATEWAY);
    // The surviving gateway keeps its pid, so one was started again and not the whole line.
    EXPECT_NE(std::find(after.begin(), after.end(), before[1]), after.end()) << "the other gateway was replaced";
    ipcsHandleReset();
    auto stop = admin({"stop"});
    EXPECT_EQ(stop.status, 0) << stop.out << log();
    EXPECT_TRUE(objectsGone());
}

// A timer killed outright is freed and started again; the other timer is left alone.
TEST_F(FeAdmin, AKilledTimerIsStartedAgain) {
    if (!gwtest::inIpcNamespace()) return;
    // Without an application line the start command runs timers only.
    supervisorConf("max_application 4\n");
    ASSERT_EQ(admin({"start"}).status, 0);
    ASSERT_TRUE(fe::waitUntil([&] { return supervisorReady() && pids(IPCS_KIND_TIMER).size() >= 2; }, 60)) << log();
    std::vector<int> before = pids(IPCS_KIND_TIMER);
    ASSERT_EQ(before.size(), 2u);
    // The second timer is the one killed, so the first can be checked by its place in the table
    // afterwards.
    ASSERT_EQ(kill(before[1], SIGKILL), 0);
    ASSERT_TRUE(fe::waitUntil(
        [&] {
            // As with the gateways, two entries without the old pid mean that the replacement has
            // registered.
            std::vector<int> now = pids(IPCS_KIND_TIMER);
            return now.size() == 2 && std::find(now.begin(), now.end(), before[1]) == now.end();
        },
        60))
        << log();
    EXPECT_NE(log().find("Timer (pid " + std::to_string(before[1]) + ") ended without unregistering"),
              std::string::npos)
        << log();
    EXPECT_NE(log().find("Timer started again"), std::string::npos) << log();
    EXPECT_EQ(pids(IPCS_KIND_TIMER)[0], before[0]);
    ipcsHandleReset();
    EXPECT_EQ(admin({"stop"}).status, 0) << log();
    EXPECT_TRUE(objectsGone());
}

// A gateway whose application no line starts is freed and logged, and not started again.
TEST_F(FeAdmin, AKilledGatewayOfNoLineIsOnlyFreed) {
    if (!gwtest::inIpcNamespace()) return;
    // There is no missing.cnf, so no application name can be read for this line. The gateway still
    // starts and registers as standin, which leaves it without a line to be started from.
    supervisorConf("max_application 4\napplication_item Other/missing.cnf/fe_standin/1\n");
    ASSERT_EQ(admin({"start"}).status, 0);
    ASSERT_TRUE(fe::waitUntil([&] { return supervisorReady() && pids(IPCS_KIND_GATEWAY).size() >= 1; }, 60))
        << log();
    int victim = pids(IPCS_KIND_GATEWAY)[0];
    ASSERT_EQ(kill(victim, SIGKILL), 0);
    // Waits for the log text rather than for an empty table, because the text shows that a new
    // start was considered and turned down.
    ASSERT_TRUE(fe::waitUntil([&] { return log().find("No application item starts") != std::string::npos; }, 60))
        << log();
    EXPECT_NE(log().find("No application item starts a gateway of 'standin' again"), std::string::npos) << log();
    // Checked without waiting, so the entry must already be free when the text is logged.
    EXPECT_TRUE(pids(IPCS_KIND_GATEWAY).empty());
    ipcsHandleReset();
    EXPECT_EQ(admin({"stop"}).status, 0) << log();
    EXPECT_TRUE(objectsGone());
}

TEST_F(FeAdmin, SupervisorServesAdministrationTemplates) {
    if (!gwtest::inIpcNamespace()) return;
    // The page hands out its context, which therefore outlives the request.
    tmpl("adm/hello.html", "<HTML><BODY>version $(p_version) for $(who) <A HREF=\"?p_ctx=$(p_ctx)\">on</A></BODY></HTML>\n");
    ASSERT_EQ(admin({}).status, 0);
    ASSERT_TRUE(fe::waitUntil([&] { return supervisorReady(); }, 60)) << log();
    // The front end is run for real here, with its own log file, and the supervisor answers it in
    // place of a gateway.
    auto e = env();
    e["QUERY_STRING"] = "p_application=mdkadmin&p_tmpl=adm/hello.html&who=%3Cme%3E";
    e["REQUEST_METHOD"] = "GET";
    e["MDK_CGI_LOG"] = home() + "/cgi.log";
    auto r = zvtest::run_program({home() + "/bin/mdkcgi22"}, "", e);
    EXPECT_EQ(r.status, 0) << r.out << log();
    EXPECT_EQ(r.out.rfind("Content-type: text/html\n\n<HTML><BODY>version 2.2 for <me>", 0), 0u) << r.out;
    // Reads the table that the last supervisorReady call attached. The one context belongs to the
    // page just served.
    EXPECT_EQ(gIpcsPtrShM->entries[0].context_nb, 1);
    // A template that sets "disconnect" leaves no context behind.
    tmpl("adm/bye.html", "<QX-EXPR ($(disconnect) = 1)>bye\n");
    e["QUERY_STRING"] = "p_application=mdkadmin&p_tmpl=adm/bye.html";
    r = zvtest::run_program({home() + "/bin/mdkcgi22"}, "", e);
    EXPECT_NE(r.out.find("bye"), std::string::npos) << r.out;
    // Still 1: the context of hello.html remains, and the one taken for bye.html has been given
    // back.
    EXPECT_EQ(gIpcsPtrShM->entries[0].context_nb, 1);
    ipcsHandleReset();
    EXPECT_EQ(admin({"stop"}).status, 0);
}

}  // namespace
