// The timer process: arming, disarming and expiry of time-outs, late answers, and its stop.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "fe_home.h"

namespace {

using Clock = std::chrono::steady_clock;

// The test process plays the supervisor (and the front ends) around one real timer.
class FeTimer : public fe::Installed {
protected:
    void SetUp() override {
        Installed::SetUp();
        // The outer run does not register: it is still in the IPC namespace it was started in, and
        // registering there would create the family's objects outside the test's own namespace.
        if (!getenv("GATEWAY_TEST_IN_IPCNS")) return;
        char h[84], t[84], c[84];
        snprintf(h, sizeof h, "%s", home().c_str());
        snprintf(t, sizeof t, "%s", tmpDir().c_str());
        snprintf(c, sizeof c, "/cgi-bin/mdkcgi22");
        ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_SUPERVISOR, getpid(), "mdkadmin", h, t, c, 16, 2, 8, 0, 99, &sup_), 0);
        ipcsGatewayModeSet(sup_, IPCS_STATE_WAIT);
    }
    // The timer is killed and reaped first, so that it is no longer using the table or the home
    // when the base fixture takes them down.
    void TearDown() override {
        timer_.reset();
        Installed::TearDown();
    }

    // An entry in the starting state is not enough: the helper waits for IPCS_STATE_WAIT, because
    // a message sent earlier could find no usable timer. The assertion leaves only this helper
    // when it fails, and index_ then stays -1.
    void startTimer() {
        timer_ = std::make_unique<fe::Child>(std::vector<std::string>{home() + "/bin/mdktimer"}, env(),
                                             home() + "/timer.out");
        ASSERT_TRUE(fe::waitUntil([&] { return timerIndex() > 0; })) << timer_->out() << log();
        index_ = timerIndex();
    }
    // The search starts at 1 because entry 0 belongs to the supervisor. The -1 for "not there yet"
    // fails the caller's test for an index above 0.
    int timerIndex() {
        for (int i = 1; i < IPCS_TABLE_ENTRIES; ++i) {
            const GatewayTableEntry& e = gIpcsPtrShM->entries[i];
            if (e.kind == IPCS_KIND_TIMER && e.state == IPCS_STATE_WAIT) return i;
        }
        return -1;
    }
    GatewayTableEntry& timerEntry() { return gIpcsPtrShM->entries[index_]; }

    // Reserves a slot as a front end does, then arms it.
    void arm(int seq, int seconds) {
        int index = -1, reason = 0, s = 0;
        int16_t to = 0;
        // Choosing the timer is what raises its context_nb, and the message that follows only
        // fills the reserved slot. Sending IPCS_MSG_ARM_TIMEOUT without this call would leave the
        // count too low for the slots in use.
        ASSERT_EQ(ipcsCgiGatewayChoose(1, IPCS_KIND_TIMER, nullptr, &s, &index, nullptr, nullptr, nullptr, nullptr,
                                       &reason, &to),
                  0);
        ASSERT_EQ(index, index_);
        send(IPCS_MSG_ARM_TIMEOUT, seq, 0, seconds);
    }
    void send(int type, int seq, int reply = 0, int seconds = 0) {
        ASSERT_EQ(ipcsIncomingMessageSend(type, index_, seq, 0, 0, 0, 0, nullptr, nullptr, reply, 1, -1, seconds), 0);
    }
    // The next answer of seq, waiting at most `seconds`; its type, or -1.
    int answerOf(int seq, double seconds, int* sender = nullptr) {
        int type = -1, from = 0;
        char mime[32], ctx[24];
        // The queue is polled without waiting, because a blocking read would hang the test when
        // the answer is not coming. ctx has room for exactly the 24 bytes of the field, which need
        // not end in a zero, so it must not be read as a string.
        fe::waitUntil([&] { return ipcsOutgoingMessageGet(1, seq, &type, &from, mime, ctx) == 0; }, seconds);
        if (sender) *sender = from;
        return type;
    }
    std::string comFile(int seq) {
        char name[32];
        // This is the page name a gateway builds from the same number: 70020 is 0x11184, so the
        // file is /cgi00011184.com.
        snprintf(name, sizeof name, "/cgi%08x.com", unsigned(seq));
        return tmpDir() + name;
    }

    int sup_ = -1;
    int index_ = -1;
    std::unique_ptr<fe::Child> timer_;
};

TEST_F(FeTimer, TimeOutsExpireInSlotOrderAndGiveTheirSlotsBack) {
    if (!gwtest::inIpcNamespace()) return;
    startTimer();
    // Two expiries in the same second, and a past one that still waits for the alarm's second.
    arm(70001, 1);
    arm(70002, 1);
    auto t0 = Clock::now();
    // The clock is read before this time-out of 0 seconds is sent. Its answer must still take
    // about a second; the check for 900 ms leaves a tenth of a second of tolerance.
    arm(70003, 0);
    // This has to be read before the first expiry, while the three reservations are still counted.
    EXPECT_EQ(timerEntry().context_nb, 3);
    int sender = 0;
    EXPECT_EQ(answerOf(70003, 5, &sender), IPCS_ANSWER_TIMEOUT);
    EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(900));
    EXPECT_EQ(sender, timer_->pid());
    EXPECT_EQ(answerOf(70001, 3), IPCS_ANSWER_TIMEOUT);
    EXPECT_EQ(answerOf(70002, 3), IPCS_ANSWER_TIMEOUT);
    // The count is polled because it may drop a moment after the last answer can be read.
    EXPECT_TRUE(fe::waitUntil([&] { return timerEntry().context_nb == 0; }, 2));
}

TEST_F(FeTimer, DisarmedTimeOutNeverFires) {
    if (!gwtest::inIpcNamespace()) return;
    startTimer();
    arm(70010, 1);
    arm(70011, 2);
    send(IPCS_MSG_UNSET_TIMEOUT, 70010);
    // 70011 was armed for one second longer than 70010. Once it has expired, the time of 70010 has
    // passed as well, so half a second more is enough to show that the disarmed one stays silent.
    EXPECT_EQ(answerOf(70011, 5), IPCS_ANSWER_TIMEOUT);
    EXPECT_EQ(answerOf(70010, 0.5), -1);
    EXPECT_EQ(timerEntry().context_nb, 0);
}

TEST_F(FeTimer, LateAnswerOfAnExpiredRequestIsThrownAway) {
    if (!gwtest::inIpcNamespace()) return;
    startTimer();
    arm(70020, 0);
    // The time-out answer is taken off the queue first. Whatever is found under 70020 later can
    // then only be the late answer sent below.
    ASSERT_EQ(answerOf(70020, 5), IPCS_ANSWER_TIMEOUT);
    // The gateway answers after the front end has gone, then disarms.
    dir_.write("tmp/" + std::filesystem::path(comFile(70020)).filename().string(), "late page");
    ASSERT_EQ(ipcsOutgoingMessageSend(IPCS_ANSWER, 70020, 1, "text/html", nullptr), 0);
    // The gateway's disarm comes after the expiry, and it is the message that makes the timer drop
    // both the page file and the queued answer. The file is polled for first; the answer must be
    // gone as well.
    send(IPCS_MSG_UNSET_TIMEOUT, 70020);
    EXPECT_TRUE(fe::waitUntil([&] { return !std::filesystem::exists(comFile(70020)); }, 3));
    EXPECT_EQ(answerOf(70020, 0.3), -1);
    EXPECT_EQ(timerEntry().context_nb, 0);
}

TEST_F(FeTimer, DisarmWithoutSlotLeavesAWaitingFrontEndItsAnswer) {
    if (!gwtest::inIpcNamespace()) return;
    startTimer();
    // No time-out was armed for 70030 (its Arm was lost): its answer is still awaited.
    dir_.write("tmp/" + std::filesystem::path(comFile(70030)).filename().string(), "page");
    ASSERT_EQ(ipcsOutgoingMessageSend(IPCS_ANSWER, 70030, 1, "text/html", nullptr), 0);
    send(IPCS_MSG_UNSET_TIMEOUT, 70030);
    // A later message proves the Unset was served.
    arm(70031, 0);
    ASSERT_EQ(answerOf(70031, 5), IPCS_ANSWER_TIMEOUT);
    // The type matters here: IPCS_ANSWER shows that the gateway's own answer survived, and was not
    // replaced by a time-out. Its page must survive with it, since the front end has yet to read
    // it.
    EXPECT_EQ(answerOf(70030, 0.1), IPCS_ANSWER);
    EXPECT_TRUE(std::filesystem::exists(comFile(70030)));
}

TEST_F(FeTimer, ShutdownDrainsTheQueueThenAcknowledges) {
    if (!gwtest::inIpcNamespace()) return;
    startTimer();
    send(IPCS_MSG_SHUTDOWN, 0, 1);
    ASSERT_EQ(timer_->wait(10), 0) << timer_->out() << log();
    // One acknowledgement for the Shutdown's reply flag, one from unregistering.
    int acks = 0;
    int type = 0, seq = 0, ctx = 0, k1 = 0, k2 = 0, reply = 0, nopage = 0, timer = 0, to = 0;
    uint32_t start = 0;
    // The timer has already ended, so its messages are in the supervisor's queue and can be read
    // without waiting until the queue is empty. Messages of other types are passed over.
    while (ipcsIncomingMessageGet(1, sup_, &type, &seq, &start, &ctx, &k1, &k2, nullptr, nullptr, &reply, &nopage,
                                  &timer, &to) == 0)
        if (type == IPCS_MSG_SHUTDOWN_ACK) ++acks;
    EXPECT_EQ(acks, 2);
    EXPECT_EQ(gIpcsPtrShM->entries[index_].state, IPCS_STATE_FREE);
}

TEST_F(FeTimer, TerminatingSignalUnregisters) {
    if (!gwtest::inIpcNamespace()) return;
    startTimer();
    // The 30 seconds are longer than the 10 allowed for the end, so a timer that first waited for
    // its armed slot would fail the test. Status 0 also tells a normal exit from death by the
    // signal, which Child::wait would report as 128 + 15 = 143.
    arm(70040, 30);
    ASSERT_EQ(kill(timer_->pid(), SIGTERM), 0);
    EXPECT_EQ(timer_->wait(10), 0);
    EXPECT_EQ(gIpcsPtrShM->entries[index_].state, IPCS_STATE_FREE);
}

TEST_F(FeTimer, RefusesToStartWithoutSupervisorOrHome) {
    if (!gwtest::inIpcNamespace()) return;
    ipcsGatewayUnregister(sup_);  // removes the family's objects
    auto r = zvtest::run_program({home() + "/bin/mdktimer"}, "", env());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Supervisor not launched !"), std::string::npos) << r.err;
    EXPECT_NE(log().find("Supervisor not launched !"), std::string::npos);
    // Home::SetUp has put MDK_HOME into this process's environment, so env -u has to take it out
    // again before the timer starts.
    auto n = zvtest::run_program({"/usr/bin/env", "-u", "MDK_HOME", home() + "/bin/mdktimer"});
    EXPECT_EQ(n.status, 1);
    EXPECT_NE(n.err.find("The 'MDK_HOME' env. variable must be set"), std::string::npos) << n.err;
}

}  // namespace
