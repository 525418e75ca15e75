// The shared gateway table and its queues, each test in an IPC namespace of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "gwtest.h"
#include "ipcs.h"

namespace {

// With no IPC_CREAT these calls only look the keys up, so the check itself creates nothing. Both
// message queues must be gone along with the semaphore and the table.
bool objectsGone() {
    return semget(IPCS_KEY, 0, 0) < 0 && shmget(IPCS_KEY, 0, 0) < 0 && msgget(IPCS_KEY, 0) < 0 &&
           msgget(IPCS_KEY_OUT, 0) < 0;
}

class GwIpcs : public gwtest::Home {
protected:
    void TearDown() override {
        // The outer pass created no objects and must not remove those of a family that may be
        // running in its namespace. In the inner pass the cleanup also runs after a test that
        // already removed the objects by stopping the supervisor.
        if (getenv("GATEWAY_TEST_IN_IPCNS")) {
            ipcsRemove();
            ipcsHandleReset();
            EXPECT_TRUE(objectsGone());
        }
        Home::TearDown();
    }
    int startSupervisor(int max_gateway = 16, int max_timer = 1) {
        // The paths need not exist: these tests use them as text stored in the table and handed to
        // those who register.
        char h[84] = "/home/mdk", t[84] = "/var/tmp/mdk", c[84] = "/cgi-bin/mdkcgi22";
        int index = -1;
        if (ipcsGatewayRegister(IPCS_KIND_SUPERVISOR, getpid(), "mdkadmin", h, t, c, max_gateway, max_timer, 32, 0,
                                99, &index) != 0)
            return -1;
        ipcsGatewayModeSet(index, IPCS_STATE_WAIT);
        return index;
    }
    // A pid of 0 stands for the test's own process. The entry stays in the starting state, because
    // no mode is set here; tests that need another state set it themselves.
    int startGateway(const char* name, int pid = 0) {
        char h[84], t[84], c[84];
        int index = -1;
        if (ipcsGatewayRegister(IPCS_KIND_GATEWAY, pid ? pid : getpid(), name, h, t, c, 0, 0, 10, 60, 3, &index) != 0)
            return -1;
        return index;
    }
    GatewayTableEntry& entry(int i) { return gIpcsPtrShM->entries[i]; }
};

TEST_F(GwIpcs, SupervisorCreatesTheObjectsForTheGroupOnlyAndOnlyOnce) {
    if (!gwtest::inIpcNamespace()) return;
    char h[84] = "h", t[84] = "t", c[84] = "c";
    int index = -1;
    // Without a supervisor there is no table to register in, so a gateway is refused and must not
    // create the objects itself.
    EXPECT_EQ(ipcsGatewayRegister(IPCS_KIND_GATEWAY, getpid(), "app", h, t, c, 0, 0, 10, 60, 3, &index), -1);
    EXPECT_NE(log().find("Supervisor not running or System error."), std::string::npos);
    ASSERT_EQ(startSupervisor(), 0);
    struct semid_ds sem{};
    struct shmid_ds shm{};
    struct msqid_ds in{}, out{};
    // The caller has to define this union for semctl; IPC_STAT fills the structure that buf points
    // to.
    union { int val; struct semid_ds* buf; } arg;
    arg.buf = &sem;
    ASSERT_EQ(semctl(gIpcsSemId, 0, IPC_STAT, arg), 0);
    ASSERT_EQ(shmctl(gIpcsShMId, IPC_STAT, &shm), 0);
    ASSERT_EQ(msgctl(gIpcsMsgInId, IPC_STAT, &in), 0);
    ASSERT_EQ(msgctl(gIpcsMsgOutId, IPC_STAT, &out), 0);
    // The mask keeps the permission bits alone, as the mode field can carry other flags. 0660
    // gives the owner and the group read and write access and the rest of the system none.
    EXPECT_EQ(sem.sem_perm.mode & 0777, 0660u);
    EXPECT_EQ(shm.shm_perm.mode & 0777, 0660u);
    EXPECT_EQ(in.msg_perm.mode & 0777, 0660u);
    EXPECT_EQ(out.msg_perm.mode & 0777, 0660u);
    // The size is pinned because programs built separately map the same segment. Changing the
    // header or an entry in a way that alters the size will fail here.
    EXPECT_EQ(shm.shm_segsz, 66048u);
    // A value of 1 means that the lock is free; it is 0 while a process holds it.
    EXPECT_EQ(semctl(gIpcsSemId, 0, GETVAL), 1);
    const GatewayTableHeader& hd = gIpcsPtrShM->header;
    EXPECT_EQ(hd.cgi_seq, 65536);
    EXPECT_STREQ(hd.tmp_dir, "/var/tmp/mdk");
    EXPECT_STREQ(entry(0).name, "mdkadmin");
    EXPECT_EQ(ipcsSupervisorRun(), 0);
    // A second supervisor fails and leaves the first one's objects alone.
    int second = -1;
    EXPECT_EQ(ipcsGatewayRegister(IPCS_KIND_SUPERVISOR, getpid(), "mdkadmin", h, t, c, 16, 1, 32, 0, 99, &second), -1);
    EXPECT_NE(log().find("Supervisor already running"), std::string::npos);
    // The failed attempt must not clean up after itself by removing what the first supervisor is
    // using.
    EXPECT_FALSE(objectsGone());
}

TEST_F(GwIpcs, RegistrationTakesEntriesWithinTheLimits) {
    if (!gwtest::inIpcNamespace()) return;
    ASSERT_EQ(startSupervisor(2, 1), 0);
    // Registration depends on the supervisor's state as well as on its presence: while entry 0 is
    // not waiting for requests, a newcomer is turned away.
    ipcsGatewayModeSet(0, IPCS_STATE_STARTING);
    EXPECT_EQ(startGateway("app"), -1);
    EXPECT_NE(log().find("Ravelquery shutdown."), std::string::npos);
    ipcsGatewayModeSet(0, IPCS_STATE_WAIT);
    char h[84], t[84] = "mine", c[84];
    int index = -1;
    // The name has 32 characters and comes back in lower case and cut to 31, which leaves room for
    // the terminator. The text "mine" in t shows that the directories are outputs for a gateway:
    // the supervisor's values overwrite it.
    ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_GATEWAY, 4242, "AbcdefghijklmnopqrstuvwxyzABCDEF", h, t, c, 0, 0, 10, 60,
                                  3, &index),
              0);
    EXPECT_EQ(index, 1);
    EXPECT_STREQ(entry(1).name, "abcdefghijklmnopqrstuvwxyzabcde");
    EXPECT_STREQ(t, "/var/tmp/mdk");
    EXPECT_STREQ(h, "/home/mdk");
    EXPECT_EQ(entry(1).state, IPCS_STATE_STARTING);
    EXPECT_EQ(entry(1).cgi_timeout, 60);
    EXPECT_EQ(entry(1).db_type, 3);
    EXPECT_EQ(startGateway("other"), 2);
    // The limit of two gateways is reached, although the table still has free entries.
    EXPECT_EQ(startGateway("third"), -1);
    EXPECT_NE(log().find("The gateway's table is full."), std::string::npos);
    // Timers are counted apart from gateways, so this one still gets entry 3 with the gateways at
    // their limit. A null name is accepted for it. The next timer goes over the limit of one.
    ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_TIMER, 77, nullptr, h, t, c, 0, 0, 1024, 0, 99, &index), 0);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(entry(3).max_context, 1024);
    EXPECT_EQ(ipcsGatewayRegister(IPCS_KIND_TIMER, 78, nullptr, h, t, c, 0, 0, 1024, 0, 99, &index), -1);
    EXPECT_EQ(ipcsGatewayStateChange(2, IPCS_STATE_BUSY), IPCS_STATE_BUSY);
    EXPECT_EQ(entry(2).state, IPCS_STATE_BUSY);
}

TEST_F(GwIpcs, AnEndedProcessIsForgottenWithItsQueueAndItsWaitingRequestsAnswered) {
    if (!gwtest::inIpcNamespace()) return;
    ASSERT_EQ(startSupervisor(), 0);
    // The entry gets a pid that is alive and is not the test's own, as the test plays the
    // supervisor in entry 0.
    gwtest::LivePid live;
    ASSERT_EQ(startGateway("app", live.pid()), 1);
    ipcsGatewayModeSet(1, IPCS_STATE_BUSY);
    // The count is set by hand so that its return to 0 shows that forgetting cleared it.
    entry(1).context_nb = 3;
    // The two requests differ in the flag after the user name: 70100 has a front end waiting for a
    // reply and 70101 has none. The Shutdown that follows asks for a reply too, yet it is no
    // request of a front end.
    ASSERT_EQ(ipcsIncomingMessageSend(IPCS_MSG_NORMAL, 1, 70100, 5, -1, -1, -1, "", "", 1, 0, -1, 0), 0);
    ASSERT_EQ(ipcsIncomingMessageSend(IPCS_MSG_NORMAL, 1, 70101, 5, -1, -1, -1, "", "", 0, 0, -1, 0), 0);
    ASSERT_EQ(ipcsIncomingMessageSend(IPCS_MSG_SHUTDOWN, 1, 0, 0, -1, -1, -1, nullptr, nullptr, 1, 1, -1, 0), 0);
    EXPECT_EQ(ipcsProcessAlive(live.pid()), 1);
    EXPECT_EQ(ipcsProcessAlive(0), 0);
    EXPECT_EQ(ipcsGatewayForget(0), -1) << "never the supervisor";
    EXPECT_EQ(ipcsGatewayForget(1), 0);
    EXPECT_EQ(entry(1).state, IPCS_STATE_FREE);
    EXPECT_EQ(entry(1).queued_nb, 0);
    EXPECT_EQ(entry(1).context_nb, 0);
    int type = 0, sender = 0;
    char mime[32], ctx[24];
    // The waiting front end is told of the shutdown at once and is not left to run into its
    // time-out.
    ASSERT_EQ(ipcsOutgoingMessageGet(1, 70100, &type, &sender, mime, ctx), 0);
    EXPECT_EQ(type, IPCS_ANSWER_SHUTDOWN);
    EXPECT_EQ(ipcsOutgoingMessageGet(1, 70101, &type, &sender, mime, ctx), -1) << "nobody waits for it";
    int t, seq, ci, k1, k2, reply, no_page, timer, timeout;
    uint32_t start;
    // The queue of the forgotten entry must be empty, or the next program to take entry 1 would
    // receive messages meant for the old one.
    EXPECT_EQ(ipcsIncomingMessageGet(1, 1, &t, &seq, &start, &ci, &k1, &k2, nullptr, nullptr, &reply, &no_page, &timer,
                                     &timeout),
              -1);
    // Nothing was sent to the supervisor: it is the one that forgets.
    EXPECT_EQ(ipcsIncomingMessageGet(1, 0, &t, &seq, &start, &ci, &k1, &k2, nullptr, nullptr, &reply, &no_page, &timer,
                                     &timeout),
              -1);
    // An empty queue read without waiting, and a wait cut by a signal, are no errors in the log.
    EXPECT_EQ(log().find("msgrcv"), std::string::npos) << log();
}

TEST_F(GwIpcs, AFullQueueIsWaitedOnForABoundedTime) {
    if (!gwtest::inIpcNamespace()) return;
    ASSERT_EQ(startSupervisor(), 0);
    ASSERT_EQ(startGateway("app"), 1);
    int sent = 0;
    // The loop ends at the first send that fails. The bound of 100000 stops it on a system whose
    // queues are too large to fill, and the log check below would then fail.
    while (ipcsIncomingMessageSend(IPCS_MSG_PURGE, 1, 0, 0, -1, -1, -1, nullptr, nullptr, 0, 1, -1, 0) == 0 &&
           gIpcsPtrShM->entries[1].queued_nb < 100000)
        ++sent;
    // The queue is full: the last send failed after its wait, and said so.
    ASSERT_GT(sent, 10);
    EXPECT_NE(log().find("Resource temporarily unavailable (msgsnd)"), std::string::npos) << log();
    // A reader frees room while the next send waits: that one is not dropped.
    std::thread reader([&] {
        // The reader sleeps 300 ms, so that the send below meets a full queue and has to wait. The
        // thread is started before the clock is read, hence the slightly lower limit of 250 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        int t, seq, ci, k1, k2, reply, no_page, timer, timeout;
        uint32_t start;
        ipcsIncomingMessageGet(1, 1, &t, &seq, &start, &ci, &k1, &k2, nullptr, nullptr, &reply, &no_page, &timer,
                               &timeout);
    });
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(ipcsIncomingMessageSend(IPCS_MSG_NORMAL, 1, 70200, 0, -1, -1, -1, nullptr, nullptr, 1, 0, -1, 0), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(250));
    reader.join();
    // One message was read and one added, so the count is back at its former value. That also
    // shows that the failed send did not leave itself counted.
    EXPECT_EQ(gIpcsPtrShM->entries[1].queued_nb, sent);
}

TEST_F(GwIpcs, UnregisteringAnswersOnlyTheWaitingRequests) {
    if (!gwtest::inIpcNamespace()) return;
    ASSERT_EQ(startSupervisor(), 0);
    ASSERT_EQ(startGateway("app"), 1);
    // Five messages of different kinds are queued: requests 70000 and 70002 want a reply, 70001
    // does not, and the Shutdown and the Purge are not requests. Only the first two may get an
    // answer when the gateway leaves.
    ASSERT_EQ(ipcsIncomingMessageSend(IPCS_MSG_NORMAL, 1, 70000, 5, -1, -1, -1, "1.2.3.4", "", 1, 0, -1, 0), 0);
    ASSERT_EQ(ipcsIncomingMessageSend(IPCS_MSG_NORMAL, 1, 70001, 5, -1, -1, -1, nullptr, nullptr, 0, 0, -1, 0), 0);
    ASSERT_EQ(ipcsIncomingMessageSend(IPCS_MSG_SHUTDOWN, 1, 0, 0, -1, -1, -1, nullptr, nullptr, 1, 1, -1, 0), 0);
    ASSERT_EQ(ipcsIncomingMessageSend(IPCS_MSG_PURGE, 1, 0, 0, -1, -1, -1, nullptr, nullptr, 0, 1, -1, 0), 0);
    ASSERT_EQ(ipcsIncomingMessageSend(IPCS_MSG_NORMAL, 1, 70002, 5, 3, 9, 2, nullptr, nullptr, 1, 0, -1, 0), 0);
    EXPECT_EQ(entry(1).queued_nb, 5);
    EXPECT_EQ(entry(1).queued_max, 5);
    EXPECT_EQ(ipcsGatewayUnregister(1), 0);
    EXPECT_EQ(entry(1).state, IPCS_STATE_FREE);
    EXPECT_EQ(entry(1).queued_nb, 0);
    int type = 0, sender = 0;
    char mime[32], ctx[24];
    for (int seq : {70000, 70002}) {
        ASSERT_EQ(ipcsOutgoingMessageGet(1, seq, &type, &sender, mime, ctx), 0) << seq;
        EXPECT_EQ(type, IPCS_ANSWER_SHUTDOWN);
        EXPECT_EQ(sender, 1);
        EXPECT_STREQ(mime, "");
    }
    EXPECT_EQ(ipcsOutgoingMessageGet(1, 70001, &type, &sender, mime, ctx), -1);
    struct msqid_ds out{};
    ASSERT_EQ(msgctl(gIpcsMsgOutId, IPC_STAT, &out), 0);
    // With the two answers read, the queue must be empty. Anything left would be an answer for the
    // Shutdown or the Purge, which no front end would ever collect.
    EXPECT_EQ(out.msg_qnum, 0u);
    int seq, ci, k1, k2, reply, no_page, timer, timeout;
    uint32_t start;
    // A gateway that unregisters by itself reports to the supervisor's queue, entry 0. Compare the
    // forgotten gateway above, for which no such message is sent.
    ASSERT_EQ(ipcsIncomingMessageGet(1, 0, &type, &seq, &start, &ci, &k1, &k2, nullptr, nullptr, &reply, &no_page,
                                     &timer, &timeout),
              0);
    EXPECT_EQ(type, IPCS_MSG_SHUTDOWN_ACK);
    EXPECT_EQ(no_page, 1);
    EXPECT_EQ(ci, -1);
}

TEST_F(GwIpcs, MessagesKeepTheirLayoutOnTheQueues) {
    if (!gwtest::inIpcNamespace()) return;
    ASSERT_EQ(startSupervisor(), 0);
    ASSERT_EQ(startGateway("app"), 1);
    // The values are picked to show damage on the way: a start time above the signed 32-bit range,
    // a key with four different bytes, and an address of 40 characters that must be cut to 31 plus
    // the terminator.
    ASSERT_EQ(ipcsIncomingMessageSend(IPCS_MSG_NORMAL, 1, 70010, 0xFFFFFFF0u, 7, 0x12345678, 3,
                                      std::string(40, 'a').c_str(), "bob", 1, 0, 4, 30),
              0);
    int type, seq, ci, k1, k2, reply, no_page, timer, timeout;
    uint32_t start;
    char addr[32], user[32];
    ASSERT_EQ(ipcsIncomingMessageGet(1, 1, &type, &seq, &start, &ci, &k1, &k2, addr, user, &reply, &no_page, &timer,
                                     &timeout),
              0);
    EXPECT_EQ(type, IPCS_MSG_NORMAL);
    EXPECT_EQ(seq, 70010);
    EXPECT_EQ(start, 0xFFFFFFF0u);
    EXPECT_EQ(ci, 7);
    EXPECT_EQ(k1, 0x12345678);
    EXPECT_EQ(k2, 3);
    EXPECT_EQ(std::string(addr), std::string(31, 'a'));
    EXPECT_STREQ(user, "bob");
    EXPECT_EQ(reply, 1);
    EXPECT_EQ(no_page, 0);
    EXPECT_EQ(timer, 4);
    EXPECT_EQ(timeout, 30);
    EXPECT_EQ(ipcsIncomingMessageGet(1, 1, &type, &seq, &start, &ci, &k1, &k2, addr, user, &reply, &no_page, &timer,
                                     &timeout),
              -1);

    // These 24 characters fill the context field completely, so no terminator travels with them.
    const char* pctx = "0001000212345678abcdef01";
    ASSERT_EQ(ipcsOutgoingMessageSend(IPCS_ANSWER, 70011, 99, "text/html", pctx), 0);
    ASSERT_EQ(ipcsOutgoingMessageSend(IPCS_ANSWER, 70012, 99, nullptr, nullptr), 0);
    EXPECT_EQ(gIpcsPtrShM->header.out_nb, 2);
    // The sequence number is the message type on the answer queue, and System V queues accept only
    // types above 0.
    EXPECT_EQ(ipcsOutgoingMessageSend(IPCS_ANSWER, 0, 99, nullptr, nullptr), -1);
    // On the queue a message is a long type followed by the 64-byte body.
    struct {
        long mtype;
        unsigned char body[80];
    } raw;
    // The message is read straight from the queue to see its real layout. msgrcv returns the size
    // without the leading long, and the 80-byte buffer lets a body that has grown show up as a
    // larger number instead of an error.
    ASSERT_EQ(msgrcv(gIpcsMsgOutId, &raw, sizeof raw.body, 70011, IPC_NOWAIT), 64);
    EXPECT_EQ(raw.mtype, 70011);
    // The MIME type starts at byte 8 and has 32 bytes, which puts the context at 8 + 32 = 40.
    // Comparing 10 bytes includes the terminator of "text/html".
    EXPECT_EQ(memcmp(raw.body + 8, "text/html", 10), 0);
    EXPECT_EQ(memcmp(raw.body + 40, pctx, 24), 0);
    // ctx is one byte longer than the field and filled with '#'. A null context must come back as
    // 24 zero bytes, and the untouched last '#' proves that nothing was written past them.
    char mime[32] = "x", ctx[25];
    memset(ctx, '#', sizeof ctx);
    int sender;
    ASSERT_EQ(ipcsOutgoingMessageGet(1, 70012, &type, &sender, mime, ctx), 0);
    EXPECT_STREQ(mime, "");
    EXPECT_EQ(std::string(ctx, 24), std::string(24, '\0'));
    EXPECT_EQ(ctx[24], '#');
}

TEST_F(GwIpcs, ContextCountsAndStatistics) {
    if (!gwtest::inIpcNamespace()) return;
    ASSERT_EQ(startSupervisor(), 0);
    ASSERT_EQ(startGateway("app"), 1);
    entry(1).context_nb = 1;
    EXPECT_EQ(ipcsGatewayContextNbDec(1), 0);
    EXPECT_EQ(entry(1).context_nb, 0);
    // Lowering a count of 0 is reported and refused, so the count cannot go negative.
    EXPECT_EQ(ipcsGatewayContextNbDec(1), -1);
    EXPECT_NE(log().find("Incorrect context number (< 0)."), std::string::npos);
    EXPECT_EQ(entry(1).context_nb, 0);
    // Three updates of 150 give 450. Their 1,800,000 bytes are split into whole megabytes and a
    // rest: 1 x 1,048,576 + 751,424. Just the first update counts as a new context; it adds 1 to
    // context_time and the other two add 5 each, 11 in all.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(ipcsStatsUpdate(1, 150, 600000, i == 0, 500), 0);
    EXPECT_EQ(entry(1).request_nb, 3);
    EXPECT_EQ(entry(1).elapsed_total, 450);
    EXPECT_EQ(entry(1).bytes_mb, 1);
    EXPECT_EQ(entry(1).bytes_rest, 751424);
    EXPECT_EQ(entry(1).context_created, 1);
    EXPECT_EQ(entry(1).context_time, 1 + 5 + 5);
    // Two contexts are open when the statistics restart. They are counted as created in the new
    // period, so context_created becomes 2 while the other figures checked go to 0.
    entry(1).context_nb = 2;
    ASSERT_EQ(ipcsStatsReinit(), 0);
    EXPECT_EQ(entry(1).request_nb, 0);
    EXPECT_EQ(entry(1).bytes_mb, 0);
    EXPECT_EQ(entry(1).context_time, 0);
    EXPECT_EQ(entry(1).context_created, 2);
}

TEST_F(GwIpcs, LockIsGivenBackWhenItsHolderDies) {
    if (!gwtest::inIpcNamespace()) return;
    ASSERT_EQ(startSupervisor(), 0);
    // The pipe orders the two processes: the parent's read returns once the child has tried to
    // take the lock, so the semaphore is not looked at too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        char c = ipcsTableLock() == 0 ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(1);
        // The child keeps the lock and waits to be killed. SIGKILL cannot be handled, so it gets
        // no chance to release the lock itself; the kernel has to undo its semaphore operation.
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_EQ(semctl(gIpcsSemId, 0, GETVAL), 0);
    kill(pid, SIGKILL);
    // The wait makes sure that the process has really ended before the value is read again.
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(semctl(gIpcsSemId, 0, GETVAL), 1);
    EXPECT_EQ(ipcsStatsReinit(), 0);
}

TEST_F(GwIpcs, SupervisorStopEndsTheFamilyAndRemovesTheObjects) {
    if (!gwtest::inIpcNamespace()) return;
    pid_t kids[2];
    // The children are forked before the supervisor creates its objects, so they have no
    // attachment to the shared table. _exit keeps them from going on with the test body.
    for (auto& k : kids) {
        k = fork();
        if (k == 0) {
            pause();
            _exit(0);
        }
    }
    ASSERT_EQ(startSupervisor(), 0);
    ASSERT_EQ(startGateway("app", kids[0]), 1);
    ASSERT_EQ(startGateway("app", kids[1]), 2);
    EXPECT_EQ(ipcsGatewayUnregister(0), 0);
    for (pid_t k : kids) {
        int status = 0;
        ASSERT_EQ(waitpid(k, &status, 0), k);
        // The children have no handler for SIGTERM, so being ended by exactly this signal shows
        // that the supervisor's unregistering sent it to the pids in the table.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    }
    EXPECT_TRUE(objectsGone());
    // With the table gone, the question whether a supervisor runs gets a plain no.
    EXPECT_EQ(ipcsSupervisorRun(), -1);
}

}  // namespace
