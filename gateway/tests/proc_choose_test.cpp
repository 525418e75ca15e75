// Choosing the gateway or timer of a request, checking the gateway of a context, and starting
// and stopping processes of the family; each test in an IPC namespace of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "gwtest.h"
#include "ipcs.h"

namespace {

class ProcChoose : public gwtest::Home {
protected:
    void SetUp() override {
        Home::SetUp();
        if (!getenv("GATEWAY_TEST_IN_IPCNS")) return;
        char h[84] = "/home/mdk", t[84] = "/var/tmp/mdk", c[84] = "/cgi-bin/mdkcgi22";
        int index = -1;
        ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_SUPERVISOR, getpid(), "mdkadmin", h, t, c, 16, 2, 32, 0, 99, &index), 0);
        ipcsGatewayModeSet(0, IPCS_STATE_WAIT);
    }
    void TearDown() override {
        if (getenv("GATEWAY_TEST_IN_IPCNS")) {
            ipcsRemove();
            ipcsHandleReset();
        }
        Home::TearDown();
    }
    // Registers an entry in state WAIT with used contexts out of max.
    int add(int kind, const char* name, int pid, int used, int max = 10, int state = IPCS_STATE_WAIT) {
        char h[84], t[84], c[84];
        int index = -1;
        EXPECT_EQ(ipcsGatewayRegister(kind, pid, name, h, t, c, 0, 0, max, 30, 99, &index), 0);
        entry(index).context_nb = int16_t(used);
        ipcsGatewayModeSet(index, state);
        return index;
    }
    GatewayTableEntry& entry(int i) { return gIpcsPtrShM->entries[i]; }
    // The live process standing for the played process tag: the choice skips ended ones.
    int pidOf(int tag) {
        auto& p = live_[tag];
        if (!p) p = std::make_unique<gwtest::LivePid>();
        return p->pid();
    }
    int choose(const char* app, int* reason, int* seq = nullptr, int kind = IPCS_KIND_GATEWAY) {
        char buf[64];
        snprintf(buf, sizeof buf, "%s", app);
        int s = -7, index = -1, pid = 0;
        int16_t timeout = 0;
        char h[84] = "", t[84] = "", c[84] = "";
        int r = ipcsCgiGatewayChoose(1, kind, buf, &s, &index, &pid, h, t, c, reason, &timeout);
        if (seq) *seq = s;
        if (r != 0) return -1;
        EXPECT_EQ(pid, entry(index).pid);
        EXPECT_STREQ(t, "/var/tmp/mdk");
        return index;
    }
    // The queued message types of an entry.
    std::vector<int> queued(int index) {
        std::vector<int> types;
        int t, seq, ci, k1, k2, reply, no_page, timer, timeout;
        uint32_t start;
        while (ipcsIncomingMessageGet(1, index, &t, &seq, &start, &ci, &k1, &k2, nullptr, nullptr, &reply, &no_page,
                                      &timer, &timeout) == 0)
            types.push_back(t);
        return types;
    }

    std::map<int, std::unique_ptr<gwtest::LivePid>> live_;
};

TEST_F(ProcChoose, FewestContextsThenLowestIndexAndMixedCase) {
    if (!gwtest::inIpcNamespace()) return;
    int a = add(IPCS_KIND_GATEWAY, "shop", pidOf(101), 3);
    int b = add(IPCS_KIND_GATEWAY, "shop", pidOf(102), 1);
    int reason = 0, seq = 0;
    EXPECT_EQ(choose("Shop", &reason, &seq), b);
    EXPECT_EQ(reason, -1);
    EXPECT_EQ(seq, IPCS_SEQ_START + 1);
    EXPECT_EQ(entry(b).context_nb, 2);
    EXPECT_EQ(entry(b).context_max, 2);
    // 3 and 2: b again, then 3 and 3: the lower index.
    EXPECT_EQ(choose("SHOP", &reason, &seq), b);
    EXPECT_EQ(seq, IPCS_SEQ_START + 2);
    EXPECT_EQ(choose("shop", &reason), a);
}

TEST_F(ProcChoose, EntriesThatDoNotServeAreNeverChosen) {
    if (!gwtest::inIpcNamespace()) return;
    for (int state : {IPCS_STATE_DOWN, IPCS_STATE_STARTING}) add(IPCS_KIND_GATEWAY, "app", pidOf(200 + state), 0, 10, state);
    // A waiting entry whose process has ended, and one whose process ended but is not reaped.
    pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    pid_t zombie = fork();
    if (zombie == 0) _exit(0);
    ASSERT_TRUE(gwtest::waitFor([&] { return ipcsProcessAlive(zombie) == 0; }, 10));
    int dead = add(IPCS_KIND_GATEWAY, "app", ended, 0);
    add(IPCS_KIND_GATEWAY, "app", zombie, 0);
    int reason = 0;
    EXPECT_EQ(choose("app", &reason), -1);
    EXPECT_EQ(reason, -1);
    EXPECT_NE(log().find("There's no gateway in the table of the desired application (app)."), std::string::npos);
    EXPECT_EQ(entry(dead).context_nb, 0);
    waitpid(zombie, nullptr, 0);
    // Only disconnected gateways: the reason says so.
    add(IPCS_KIND_GATEWAY, "app", pidOf(210), 0, 10, IPCS_STATE_DISC);
    EXPECT_EQ(choose("app", &reason), -1);
    EXPECT_EQ(reason, IPCS_REASON_DISCONNECTED);
    EXPECT_NE(log().find("The gateways of the application (app) are disconnected from their database."),
              std::string::npos);
    // A timer has no name; it never serves an application request, even one without a name.
    add(IPCS_KIND_TIMER, "", pidOf(300), 0, 1024);
    EXPECT_EQ(choose("", &reason), -1);
    // The supervisor serves the administration application by name.
    EXPECT_EQ(choose("MdkAdmin", &reason), 0);
}

TEST_F(ProcChoose, FullGatewaysArePurgedAndTriedOnceMore) {
    if (!gwtest::inIpcNamespace()) return;
    int a = add(IPCS_KIND_GATEWAY, "app", pidOf(101), 2, 2);
    int b = add(IPCS_KIND_GATEWAY, "app", pidOf(102), 2, 2);
    int other = add(IPCS_KIND_GATEWAY, "other", pidOf(103), 2, 2);
    int reason = 0;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(choose("app", &reason), -1);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(900));
    EXPECT_EQ(reason, 1);
    EXPECT_EQ(queued(a), std::vector<int>{IPCS_MSG_PURGE});
    EXPECT_EQ(queued(b), std::vector<int>{IPCS_MSG_PURGE});
    EXPECT_TRUE(queued(other).empty());
    EXPECT_EQ(entry(a).context_nb, 2);
    // A context freed during the wait is taken by the second attempt.
    std::thread freer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ipcsGatewayContextNbDec(b);
    });
    EXPECT_EQ(choose("app", &reason), b);
    freer.join();
}

TEST_F(ProcChoose, TimerSlotsAndSequenceWrap) {
    if (!gwtest::inIpcNamespace()) return;
    int timer = add(IPCS_KIND_TIMER, "", pidOf(300), 0, 1);
    add(IPCS_KIND_GATEWAY, "app", pidOf(101), 0);
    gIpcsPtrShM->header.cgi_seq = 2147483647;
    int reason = 0, seq = 0;
    EXPECT_EQ(choose("", &reason, &seq, IPCS_KIND_TIMER), timer);
    EXPECT_EQ(seq, -7) << "a timer hands out no sequence number";
    EXPECT_EQ(gIpcsPtrShM->header.cgi_seq, 2147483647);
    EXPECT_EQ(entry(timer).context_nb, 1);
    EXPECT_EQ(choose("", &reason, &seq, IPCS_KIND_TIMER), -1);
    EXPECT_EQ(reason, 1);
    EXPECT_NE(log().find("(TIMER)"), std::string::npos);
    EXPECT_GE(choose("app", &reason, &seq), 0);
    EXPECT_EQ(seq, IPCS_SEQ_START);
}

TEST_F(ProcChoose, CheckTheGatewayOfAContext) {
    if (!gwtest::inIpcNamespace()) return;
    int g = add(IPCS_KIND_GATEWAY, "app", pidOf(101), 1, 2);
    int seq = 0, index = -1, reason = 0;
    int16_t timeout = 0;
    char t[84] = "";
    EXPECT_EQ(ipcsCgiGatewayCheck(1, pidOf(101), 0, &seq, &index, nullptr, t, nullptr, &reason, &timeout), 0);
    EXPECT_EQ(index, g);
    EXPECT_EQ(seq, IPCS_SEQ_START + 1);
    EXPECT_EQ(timeout, 30);
    EXPECT_STREQ(t, "/var/tmp/mdk");
    EXPECT_EQ(entry(g).context_nb, 1);
    // A new context there takes the last one, then there is none left.
    EXPECT_EQ(ipcsCgiGatewayCheck(1, pidOf(101), -1, &seq, &index, nullptr, nullptr, nullptr, &reason, &timeout), 0);
    EXPECT_EQ(entry(g).context_nb, 2);
    EXPECT_EQ(ipcsCgiGatewayCheck(1, pidOf(101), -1, &seq, &index, nullptr, nullptr, nullptr, &reason, &timeout), -1);
    EXPECT_EQ(reason, 1);
    EXPECT_NE(log().find("The gateway Pid " + std::to_string(pidOf(101)) + " has no more available context."), std::string::npos);
    struct Case {
        int pid;
        const char* text;
    } cases[] = {{999, "The gateway Pid 999 is not in the gateway table."},
                 {pidOf(102), "is in the gateway table but it is not running."}};
    add(IPCS_KIND_GATEWAY, "app", pidOf(102), 0, 2, IPCS_STATE_DOWN);
    for (const Case& c : cases) {
        EXPECT_EQ(ipcsCgiGatewayCheck(1, c.pid, 0, &seq, &index, nullptr, nullptr, nullptr, &reason, &timeout), -1);
        EXPECT_EQ(reason, -1);
        EXPECT_NE(log().find(c.text), std::string::npos) << c.text;
    }
    // A stopped gateway whose entry was taken by another process.
    ipcsGatewayUnregister(g);
    add(IPCS_KIND_GATEWAY, "app", pidOf(103), 0);
    EXPECT_EQ(ipcsCgiGatewayCheck(1, pidOf(101), 0, &seq, &index, nullptr, nullptr, nullptr, &reason, &timeout), -1);
    EXPECT_NE(log().find("The gateway Pid " + std::to_string(pidOf(101)) + " is not in the gateway table."), std::string::npos);
}

TEST_F(ProcChoose, ProcessStopByMessageOrSignal) {
    if (!gwtest::inIpcNamespace()) return;
    int a = add(IPCS_KIND_GATEWAY, "app", pidOf(101), 0);
    int b = add(IPCS_KIND_GATEWAY, "other", pidOf(102), 0);
    int timer = add(IPCS_KIND_TIMER, "", pidOf(103), 0);
    ipcsProcessStop(2, IPCS_KIND_GATEWAY, "app", -1, 1);
    EXPECT_EQ(queued(a), std::vector<int>{IPCS_MSG_SHUTDOWN});
    EXPECT_TRUE(queued(b).empty());
    EXPECT_TRUE(queued(timer).empty());
    EXPECT_TRUE(queued(0).empty()) << "never the supervisor";
    // SIGTERM to a child of ours; an entry whose process is gone is freed.
    pid_t child = fork();
    if (child == 0) {
        pause();
        _exit(0);
    }
    entry(b).pid = child;
    entry(timer).pid = 999999;
    ipcsProcessStop(1, -1, nullptr, -1, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(entry(timer).state, IPCS_STATE_FREE);
    EXPECT_NE(log().find("Can't send SIGTERM to 999999 process"), std::string::npos);
    EXPECT_EQ(entry(0).state, IPCS_STATE_WAIT);
}

TEST_F(ProcChoose, SupervisorStopByMessage) {
    if (!gwtest::inIpcNamespace()) return;
    EXPECT_EQ(ipcsSupervisorStop(2), 0);
    EXPECT_EQ(queued(0), std::vector<int>{2});
    ipcsGatewayModeSet(0, IPCS_STATE_FREE);
    EXPECT_EQ(ipcsSupervisorStop(2), -1);
    EXPECT_NE(log().find("Supervisor in bad state, halt it manually"), std::string::npos);
}

TEST(ProcStart, StartsDetachedWithItsArgument) {
    zvtest::TempDir dir;
    std::string out = (dir.path() / "out").string();
    dir.write("bin/prog", "#!/bin/sh\necho \"$0 $1 $PPID\" > " + out + "\n");
    std::filesystem::permissions(dir.path() / "bin/prog", std::filesystem::perms::owner_all);
    ASSERT_EQ(ipcsProcessStart(dir.path().c_str(), "bin", "prog", "app.cnf"), 0);
    for (int i = 0; i < 200 && zvtest::read_file(out).empty(); ++i) usleep(20000);
    std::string text = zvtest::read_file(out);
    // A script sees its path as $0, the argument as $1.
    EXPECT_NE(text.find("bin/prog app.cnf "), std::string::npos) << text;
    EXPECT_EQ(text.find(" " + std::to_string(getpid()) + "\n"), std::string::npos) << "not our child";
    // No path given: the program name must be usable as it is.
    EXPECT_EQ(ipcsProcessStart(nullptr, nullptr, "prog", nullptr), -1);
    EXPECT_EQ(ipcsProcessStart(dir.path().c_str(), "bin", "missing", nullptr), -1);
}

}  // namespace
