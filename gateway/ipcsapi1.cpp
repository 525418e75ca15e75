// The gateway table and its two queues: creation by the supervisor, attachment, registration,
// unregistration, context counting, messages and statistics.
#include "ipcs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include "systlog.h"

// Handles of this process, -1 or null while nothing is attached. The semaphore id doubles as the
// mark of attachment: ipcsProcStarter returns at once when it is set.
int gIpcsSemId = -1;
int gIpcsShMId = -1;
GatewayTable* gIpcsPtrShM = nullptr;
int gIpcsMsgInId = -1;
int gIpcsMsgOutId = -1;

namespace {

const char* const kSrc = "ipcsapi1";
// Group members of the family may use the objects; nobody else.
constexpr int kMode = 0660;
// The supervisor's wait for the processes it stops: up to 10 s, in steps of 20 ms; one still
// registered after 2 s is killed.
constexpr int kStopWaitTicks = 500;
constexpr int kStopKillTicks = 100;
constexpr useconds_t kStopTickUs = 20000;

// System V messages begin with a positive long type, and the sizes given to msgsnd and msgrcv
// leave that long out. The type here is the entry index plus one, since 0 is not allowed: the
// supervisor in entry 0 reads type 1, entry 5 reads type 6.
struct InMsg {
    long mtype;
    IncomingMessage body;
};
// Here the type is the request's sequence number, so a front end receives only the answers to its
// own request from the one shared queue.
struct OutMsg {
    long mtype;
    OutgoingMessage body;
};

void sysErr(const char* fn, const char* msg) { printSysErr(stderr, kSrc, fn, __LINE__, msg); }
void err(const char* fn, const char* msg) { printErr(stderr, kSrc, fn, __LINE__, msg); }

// The lock is taken with SEM_UNDO: a process that dies holding it gives it back.
int lockOp(int delta, const char* fn) {
    // The semaphore holds 1 when the table is free. Adding -1 takes it to 0 and blocks while it is
    // already 0; adding 1 frees it again.
    struct sembuf op{0, short(delta), SEM_UNDO};
    for (;;) {
        if (semop(gIpcsSemId, &op, 1) == 0) return 0;
        // A signal that interrupts the wait is not a failure, so the operation is simply repeated.
        if (errno != EINTR) break;
    }
    sysErr(fn, delta < 0 ? "semop (lock)" : "semop (unlock)");
    return -1;
}
int lock(const char* fn) { return lockOp(-1, fn); }
int unlock(const char* fn) { return lockOp(1, fn); }

// Gives null both for an index outside 0 to 127 and for a table that is not attached, so one null
// test covers both.
GatewayTableEntry* entry(int index) {
    if (!gIpcsPtrShM || index < 0 || index >= IPCS_TABLE_ENTRIES) return nullptr;
    return &gIpcsPtrShM->entries[index];
}

// Entries that are starting, down, stopping or disconnected do not count. A newly registered
// process is therefore not chosen until its state is set, and no other process can register before
// the supervisor's own entry is waiting or busy.
bool running(const GatewayTableEntry* e) {
    return e && (e->state == IPCS_STATE_WAIT || e->state == IPCS_STATE_BUSY);
}

// Running and its process still there: a process killed outright leaves its entry behind.
bool serving(const GatewayTableEntry* e) { return running(e) && ipcsProcessAlive(e->pid) == 1; }

// Copies into an 84-byte table field, cutting at 83 characters.
void copyField(char* dst, size_t size, const char* src) { snprintf(dst, size, "%s", src ? src : ""); }

void copyHeaderOut(char* mdk_home, char* tmp_dir, char* cgi_name) {
    const GatewayTableHeader& h = gIpcsPtrShM->header;
    if (mdk_home) copyField(mdk_home, 84, h.mdk_home);
    if (tmp_dir) copyField(tmp_dir, 84, h.tmp_dir);
    if (cgi_name) copyField(cgi_name, 84, h.cgi_name);
}

// IPC_EXCL on the semaphore is what keeps a second supervisor out. The other objects are opened
// without it, so a segment or queue that outlived its family is taken over instead of blocking the
// start.
int createObjects(const char* fn) {
    gIpcsSemId = semget(IPCS_KEY, 1, IPC_CREAT | IPC_EXCL | kMode);
    if (gIpcsSemId < 0) {
        if (errno == EEXIST) err(fn, "Supervisor already running");
        else sysErr(fn, "semget");
        return -1;
    }
    // The value 1 makes the lock free; it has to be set before the first lock call, which would
    // otherwise find no defined value to take.
    if (semctl(gIpcsSemId, 0, SETVAL, 1) < 0) {
        sysErr(fn, "semctl (SETVAL)");
        return -1;
    }
    // Held until the table and queues exist, so a process that attaches with wait_lock 1 waits for
    // them here.
    if (lock(fn) != 0) return -1;
    const char* failed = nullptr;
    gIpcsShMId = shmget(IPCS_KEY, sizeof(GatewayTable), IPC_CREAT | kMode);
    if (gIpcsShMId < 0) failed = "shmget";
    if (!failed) {
        void* p = shmat(gIpcsShMId, nullptr, 0);
        // shmat reports failure with the address -1, not with null.
        if (p == reinterpret_cast<void*>(-1)) failed = "shmat";
        else {
            gIpcsPtrShM = static_cast<GatewayTable*>(p);
            // Zero is IPCS_STATE_FREE, so clearing the segment also frees every entry, including
            // those of an earlier family.
            memset(gIpcsPtrShM, 0, sizeof(GatewayTable));
        }
    }
    if (!failed && (gIpcsMsgInId = msgget(IPCS_KEY, IPC_CREAT | kMode)) < 0) failed = "msgget (incoming)";
    if (!failed && (gIpcsMsgOutId = msgget(IPCS_KEY_OUT, IPC_CREAT | kMode)) < 0) failed = "msgget (outgoing)";
    if (failed) sysErr(fn, failed);
    unlock(fn);
    return failed ? -1 : 0;
}

// A full queue is waited on for at most this long before a send fails.
constexpr long kSendWaitMs = 5000;

// msgsnd without blocking for good: a full queue is tried again with growing pauses, so that
// a burst never drops a message and a queue nobody reads still fails in bounded time.
int sendBounded(int queue, const void* msg, size_t size) {
    // The pauses run 1, 2, 4, 8, 16, 32 and then 50 ms. The first six add up to 63 ms, so a queue
    // that stays full is given up after 99 more, at a counted 5013 ms. The time counted is that of
    // the pauses asked for, not of the clock.
    long waited = 0, pause = 1;
    for (;;) {
        if (msgsnd(queue, msg, size, IPC_NOWAIT) == 0) return 0;
        // Any other error, such as a queue that has been removed, will not go away by waiting and
        // fails at once.
        if (errno != EAGAIN && errno != EINTR) return -1;
        if (errno == EAGAIN && waited >= kSendWaitMs) return -1;
        struct timespec ts{pause / 1000, (pause % 1000) * 1000000L};
        nanosleep(&ts, nullptr);
        waited += pause;
        pause = std::min(pause * 2, 50L);
    }
}

// A receive that a signal interrupted, or an empty queue read without waiting, is an ordinary
// outcome for the caller to act on; anything else is logged.
void receiveFailed(const char* fn, int nowait) {
    // Kept because logging may change errno, and the caller reads it to tell an interruption or an
    // empty queue from a real failure.
    int e = errno;
    if (e == EINTR || (nowait == 1 && e == ENOMSG)) return;
    sysErr(fn, "msgrcv");
    errno = e;
}

// Control messages carry sequence 0, as no front end waits for them, and -1 for the context and
// timer fields. The draining loops rely on this to drop them without an answer.
int sendControl(int type, int index, int reply) {
    return ipcsIncomingMessageSend(type, index, 0, 0, -1, -1, -1, nullptr, nullptr, reply, 1, -1, 0);
}

void removeIds() {
    // Removing a queue also wakes the processes blocked on it; their calls fail instead of waiting
    // for ever.
    if (gIpcsMsgInId >= 0) msgctl(gIpcsMsgInId, IPC_RMID, nullptr);
    if (gIpcsMsgOutId >= 0) msgctl(gIpcsMsgOutId, IPC_RMID, nullptr);
    if (gIpcsPtrShM) shmdt(gIpcsPtrShM);
    gIpcsPtrShM = nullptr;
    // IPC_RMID only marks the segment: it lasts until the last attached process detaches, so the
    // memory of the others stays valid meanwhile.
    if (gIpcsShMId >= 0) shmctl(gIpcsShMId, IPC_RMID, nullptr);
    // Last: the semaphore tells a running family, so nothing is left once it is gone.
    if (gIpcsSemId >= 0) semctl(gIpcsSemId, 0, IPC_RMID);
    gIpcsSemId = gIpcsShMId = gIpcsMsgInId = gIpcsMsgOutId = -1;
}

}  // namespace

int ipcsProcessAlive(int pid) {
    // kill reads 0 and negative numbers as process groups, so these must not reach it.
    if (pid <= 0) return 0;
    // EPERM means that the process exists but belongs to another user, so it counts as alive.
    if (kill(pid, 0) != 0 && errno != EPERM) return 0;
    // A process that has ended but is not reaped yet still answers kill.
    char path[64], stat[256];
    snprintf(path, sizeof path, "/proc/%d/stat", pid);
    FILE* f = fopen(path, "r");
    // Without a readable /proc entry the answer of kill stands.
    if (!f) return 1;
    size_t n = fread(stat, 1, sizeof stat - 1, f);
    fclose(f);
    stat[n] = '\0';
    // The program name is in parentheses and may itself hold spaces or a closing parenthesis, so
    // the last one is looked for. In "12 (a) b) Z 1" the state after it is Z, a process that has
    // ended and waits to be reaped.
    const char* close = strrchr(stat, ')');
    return close && close[1] == ' ' && close[2] == 'Z' ? 0 : 1;
}

int ipcsGatewayForget(int index) {
    const char* fn = "ipcsGatewayForget";
    GatewayTableEntry* e = entry(index);
    if (!e || index == 0 || gIpcsMsgInId < 0 || lock(fn) != 0) return -1;
    // Out of the choice first, so that no new request is sent to it while it is drained.
    e->state = IPCS_STATE_DOWN;
    // The lock is given up for the drain, because an answer into a full queue can wait for seconds
    // and would hold up every user of the table.
    unlock(fn);
    int result = 0;
    auto tell = [&](int32_t seq) {
        if (ipcsOutgoingMessageSend(IPCS_ANSWER_SHUTDOWN, seq, index, nullptr, nullptr) == 0) return;
        char msg[64];
        snprintf(msg, sizeof msg, "Can't send message to %ld", long(seq));
        err(fn, msg);
        result = -1;
    };
    // The request the process had taken is known only from its entry.
    int32_t serving = e->serving_seq;
    // Cleared before the answer goes out, so that a second call for the same entry does not answer
    // the request again.
    e->serving_seq = 0;
    if (serving > 0) tell(serving);
    InMsg m;
    while (msgrcv(gIpcsMsgInId, &m, sizeof m.body, index + 1, IPC_NOWAIT) >= 0) {
        // Only a normal request whose sender wants a reply is answered. Purges, shutdowns and the
        // like are taken off the queue and dropped.
        if (m.body.type != IPCS_MSG_NORMAL || m.body.reply != 1 || m.body.cgi_seq <= 0) continue;
        tell(m.body.cgi_seq);
    }
    // The entry becomes free only after the drain. Freed earlier, it could go to a new process,
    // whose own messages this loop would then take.
    if (lock(fn) != 0) return -1;
    // The loop above does not count down as it receives, so the counter is set to zero here in one
    // go.
    e->queued_nb = 0;
    e->context_nb = 0;
    e->state = IPCS_STATE_FREE;
    unlock(fn);
    return result;
}

// Zero and negative numbers are both stored as 0, which ipcsGatewayForget reads as nobody waiting.
int ipcsGatewayServing(int index, int cgi_seq) {
    GatewayTableEntry* e = entry(index);
    if (!e || index == 0) return -1;
    e->serving_seq = cgi_seq > 0 ? cgi_seq : 0;
    return 0;
}

int ipcsTableLock() { return gIpcsSemId < 0 ? -1 : lock("ipcsTableLock"); }
int ipcsTableUnlock() { return gIpcsSemId < 0 ? -1 : unlock("ipcsTableUnlock"); }

// Lets go of this process's attachment only. The objects themselves stay for the rest of the
// family; removeIds and ipcsRemove are what destroy them.
int ipcsHandleReset() {
    if (gIpcsPtrShM) shmdt(gIpcsPtrShM);
    gIpcsPtrShM = nullptr;
    gIpcsSemId = gIpcsShMId = gIpcsMsgInId = gIpcsMsgOutId = -1;
    return 0;
}

int ipcsSupervisorRun() {
    // Without IPC_CREAT this finds only an existing semaphore, and its existence is the sign of a
    // running family.
    int id = semget(IPCS_KEY, 0, 0);
    if (id < 0) return -1;
    gIpcsSemId = id;
    return 0;
}

int ipcsProcStarter(const char* caller, int wait_lock) {
    const char* fn = caller ? caller : "ipcsProcStarter";
    if (gIpcsSemId >= 0) return 0;
    int id = semget(IPCS_KEY, 0, 0);
    if (id < 0) {
        err(fn, "Supervisor not running or System error.");
        return -1;
    }
    gIpcsSemId = id;
    // Taking and releasing the lock waits for a supervisor that is still creating the table and
    // queues.
    if (wait_lock == 1 && (lock(fn) != 0 || unlock(fn) != 0)) {
        ipcsHandleReset();
        return -1;
    }
    const char* failed = nullptr;
    if ((gIpcsShMId = shmget(IPCS_KEY, sizeof(GatewayTable), 0)) < 0) failed = "shmget";
    if (!failed) {
        void* p = shmat(gIpcsShMId, nullptr, 0);
        if (p == reinterpret_cast<void*>(-1)) failed = "shmat";
        else gIpcsPtrShM = static_cast<GatewayTable*>(p);
    }
    if (!failed && (gIpcsMsgInId = msgget(IPCS_KEY, 0)) < 0) failed = "msgget (incoming)";
    if (!failed && (gIpcsMsgOutId = msgget(IPCS_KEY_OUT, 0)) < 0) failed = "msgget (outgoing)";
    if (failed) {
        sysErr(fn, failed);
        // All handles are cleared again. A semaphore id left behind would make the next call
        // return 0 with no table attached.
        ipcsHandleReset();
        return -1;
    }
    return 0;
}

// Looks the objects up by key and not through the handles, so it works in a process that never
// attached, for instance after the supervisor was killed. The semaphore goes last, and without one
// the result is -1 even if other objects were removed.
int ipcsRemove() {
    int sem = semget(IPCS_KEY, 0, 0);
    int shm = shmget(IPCS_KEY, 0, 0);
    int in = msgget(IPCS_KEY, 0);
    int out = msgget(IPCS_KEY_OUT, 0);
    if (in >= 0) msgctl(in, IPC_RMID, nullptr);
    if (out >= 0) msgctl(out, IPC_RMID, nullptr);
    if (shm >= 0) shmctl(shm, IPC_RMID, nullptr);
    if (sem < 0) return -1;
    return semctl(sem, 0, IPC_RMID);
}

// The supervisor creates the objects and finds the table just cleared, so it gets entry 0, which
// the rest of this code takes to be its place. Other kinds attach to what exists and take the
// first free entry. The entry is left in the starting state; the caller has to set it to waiting
// before requests can reach it.
int ipcsGatewayRegister(int kind, int pid, const char* name, char* mdk_home, char* tmp_dir, char* cgi_name,
                        int max_gateway, int max_timer, int max_context, int cgi_timeout, int db_type,
                        int* index) {
    const char* fn = "ipcsGatewayRegister";
    if (kind == IPCS_KIND_SUPERVISOR) {
        ipcsHandleReset();
        if (createObjects(fn) != 0) {
            // A half-made family would block the next start: take down what was created.
            bool owned = gIpcsSemId >= 0;
            // The id is set only if this process created the semaphore. If it is still -1, the
            // objects belong to a supervisor already running and must be left alone.
            if (owned) removeIds();
            else ipcsHandleReset();
            return -1;
        }
        GatewayTableHeader& h = gIpcsPtrShM->header;
        // nextSeq adds one before it hands a number out, so the first request gets 65537.
        h.cgi_seq = IPCS_SEQ_START;
        h.max_gateway = int16_t(max_gateway);
        h.max_timer = int16_t(max_timer);
        copyField(h.mdk_home, sizeof h.mdk_home, mdk_home);
        copyField(h.tmp_dir, sizeof h.tmp_dir, tmp_dir);
        copyField(h.cgi_name, sizeof h.cgi_name, cgi_name);
        h.out_nb = 0;
        h.reserved1 = 0;
    } else {
        if (ipcsProcStarter(fn, 1) != 0) return -1;
        if (!running(entry(0))) {
            err(fn, "Ravelquery shutdown.");
            return -1;
        }
    }
    if (lock(fn) != 0) return -1;
    // Again under the lock: a stopping supervisor releases it while its family ends.
    if (kind != IPCS_KIND_SUPERVISOR && !running(entry(0))) {
        unlock(fn);
        err(fn, "Ravelquery shutdown.");
        return -1;
    }
    GatewayTable& t = *gIpcsPtrShM;
    bool full = false;
    if (kind == IPCS_KIND_TIMER || kind == IPCS_KIND_GATEWAY) {
        int same = 0;
        for (const auto& e : t.entries)
            if (e.state != IPCS_STATE_FREE && e.kind == kind) ++same;
        int limit = kind == IPCS_KIND_TIMER ? t.header.max_timer : t.header.max_gateway;
        // One process of a kind is accepted whatever the limit: with a limit of 0 the first
        // registers and the second is refused, with a limit of 3 the fourth is.
        full = same >= 1 && same >= limit;
    }
    int found = -1;
    for (int i = 0; !full && i < IPCS_TABLE_ENTRIES && found < 0; ++i)
        if (t.entries[i].state == IPCS_STATE_FREE) found = i;
    if (found < 0) {
        unlock(fn);
        err(fn, "The gateway's table is full.");
        return -1;
    }
    GatewayTableEntry& e = t.entries[found];
    // Wipes the counters, the name and the pid of the previous holder, which stay in a freed entry
    // until it is reused.
    memset(&e, 0, sizeof e);
    e.kind = kind;
    e.state = IPCS_STATE_STARTING;
    e.pid = pid;
    e.start_time = int32_t(time(nullptr));
    e.max_context = int16_t(max_context);
    e.cgi_timeout = kind == IPCS_KIND_GATEWAY ? cgi_timeout : 0;
    e.db_type = db_type;
    if (kind == IPCS_KIND_GATEWAY || kind == IPCS_KIND_SUPERVISOR) {
        snprintf(e.name, sizeof e.name, "%.31s", name ? name : "");
        // ipcsCgiGatewayChoose lower-cases the wanted application and compares exactly, so gateway
        // names have to be stored in lower case.
        if (kind == IPCS_KIND_GATEWAY)
            for (char* p = e.name; *p; ++p) *p = char(tolower((unsigned char)*p));
    }
    if (kind != IPCS_KIND_SUPERVISOR) copyHeaderOut(mdk_home, tmp_dir, cgi_name);
    unlock(fn);
    *index = found;
    return 0;
}

// Ends one process's membership, or the whole family for index 0. Requests still queued for the
// entry are answered first, so that their front ends do not wait for a process that is going away.
int ipcsGatewayUnregister(int index) {
    const char* fn = "ipcsGatewayUnregister";
    GatewayTableEntry* e = entry(index);
    if (!e || gIpcsMsgInId < 0) return -1;
    int result = 0;
    // Only a waiting front end is answered; a control message has no sequence to answer to.
    InMsg m;
    while (msgrcv(gIpcsMsgInId, &m, sizeof m.body, index + 1, IPC_NOWAIT) >= 0) {
        // Each message received lowers the count, whether or not it gets an answer.
        --e->queued_nb;
        if (m.body.type != IPCS_MSG_NORMAL || m.body.reply != 1 || m.body.cgi_seq <= 0) continue;
        if (ipcsOutgoingMessageSend(IPCS_ANSWER_SHUTDOWN, m.body.cgi_seq, index, nullptr, nullptr) != 0) {
            char msg[64];
            snprintf(msg, sizeof msg, "Can't send message to %ld", long(m.body.cgi_seq));
            err(fn, msg);
            result = -1;
        }
    }
    if (lock(fn) != 0) return -1;
    e->state = IPCS_STATE_FREE;
    if (index != 0) {
        unlock(fn);
        // Sent after the lock is released, since a full queue can make the send wait. It tells the
        // supervisor that a member has left, and is skipped while the supervisor itself is
        // stopping.
        if (running(entry(0))) sendControl(IPCS_MSG_SHUTDOWN_ACK, 0, 0);
        return result;
    }
    // Stopping is not a running state, so from here on registration refuses newcomers and leaving
    // members send no acknowledgement to the supervisor.
    e->state = IPCS_STATE_STOPPING;
    int signalled[IPCS_TABLE_ENTRIES];
    int signalledIndex[IPCS_TABLE_ENTRIES];
    int nb = 0;
    for (int i = 1; i < IPCS_TABLE_ENTRIES; ++i) {
        GatewayTableEntry& o = gIpcsPtrShM->entries[i];
        if (o.state == IPCS_STATE_FREE) continue;
        if (kill(o.pid, SIGTERM) == 0) {
            // Index and pid are remembered as pairs, because an entry may be freed while its
            // process is still ending.
            signalledIndex[nb] = i;
            signalled[nb++] = o.pid;
        } else {
            char msg[64];
            snprintf(msg, sizeof msg, "Can't send SIGTERM to %d process", int(o.pid));
            sysErr(fn, msg);
            o.state = IPCS_STATE_FREE;
        }
    }
    // The signalled processes unregister under the lock; the objects go once they have ended.
    unlock(fn);
    for (int tick = 0; tick < kStopWaitTicks; ++tick) {
        bool left = false;
        for (int i = 0; i < nb && !left; ++i) left = ipcsProcessAlive(signalled[i]) == 1;
        if (!left) break;
        // Equality makes this happen once, after 100 pauses of 20 ms. The rest of the ten seconds
        // is for the killed processes to disappear.
        if (tick == kStopKillTicks) {
            // Still registered: the process does not answer its signal (stopped, or caught in a
            // call that never returns) and is ended outright.
            for (int i = 0; i < nb; ++i) {
                const GatewayTableEntry& o = gIpcsPtrShM->entries[signalledIndex[i]];
                // Only a process that is alive and still named by its entry is killed. One that
                // has unregistered is left to finish its exit.
                if (o.state == IPCS_STATE_FREE || o.pid != signalled[i] || ipcsProcessAlive(signalled[i]) != 1)
                    continue;
                char msg[96];
                if (kill(signalled[i], SIGKILL) == 0) {
                    snprintf(msg, sizeof msg, "Process %d still registered 2 seconds after SIGTERM: killed (SIGKILL)",
                             signalled[i]);
                    err(fn, msg);
                } else {
                    snprintf(msg, sizeof msg, "Can't send SIGKILL to %d process", signalled[i]);
                    sysErr(fn, msg);
                }
            }
        }
        usleep(kStopTickUs);
    }
    // Reached when the processes have ended or the wait has run out. The objects go in both cases,
    // so the next supervisor can start.
    removeIds();
    return result;
}

// Returns the state asked for even when the index has no entry, so the result does not tell
// whether anything was stored.
int ipcsGatewayModeSet(int index, int state) {
    if (GatewayTableEntry* e = entry(index)) e->state = state;
    return state;
}

int ipcsGatewayStateChange(int index, int state) { return ipcsGatewayModeSet(index, state); }

int ipcsGatewayContextNbDec(int index) {
    const char* fn = "ipcsGatewayContextNbDec";
    GatewayTableEntry* e = entry(index);
    if (!e || lock(fn) != 0) return -1;
    int result = 0;
    // The count is kept from falling below zero: one release too many is logged and refused. A
    // negative count would let ipcsCgiGatewayChoose put more contexts into the gateway than its
    // maximum.
    if (e->context_nb <= 0) {
        err(fn, "Incorrect context number (< 0).");
        result = -1;
    } else {
        --e->context_nb;
    }
    unlock(fn);
    return result;
}

int ipcsIncomingMessageSend(int type, int index, int cgi_seq, uint32_t cgi_start, int ctx_index, int ctx_key1,
                            int ctx_key2, const char* remote_addr, const char* remote_user, int reply,
                            int no_page, int timer_index, int timeout) {
    const char* fn = "ipcsIncomingMessageSend";
    GatewayTableEntry* e = entry(index);
    if (!e || gIpcsMsgInId < 0) {
        err(fn, "IPC objects not attached");
        return -1;
    }
    InMsg m;
    // Cleared whole, so that unused bytes behind short strings do not carry old stack contents
    // into the queue.
    memset(&m, 0, sizeof m);
    m.mtype = index + 1;
    m.body.cgi_seq = cgi_seq;
    m.body.type = type;
    m.body.cgi_start = cgi_start;
    m.body.ctx_index = ctx_index;
    m.body.ctx_key1 = ctx_key1;
    m.body.ctx_key2 = ctx_key2;
    snprintf(m.body.remote_addr, sizeof m.body.remote_addr, "%s", remote_addr ? remote_addr : "");
    snprintf(m.body.remote_user, sizeof m.body.remote_user, "%s", remote_user ? remote_user : "");
    m.body.reply = reply;
    m.body.timer_index = timer_index;
    m.body.timeout = timeout;
    m.body.no_page = no_page;
    if (sendBounded(gIpcsMsgInId, &m, sizeof m.body) != 0) {
        sysErr(fn, "msgsnd");
        return -1;
    }
    // Counted only after the message is in the queue, so a failed send changes neither number.
    // With 2 queued and a peak of 2, both become 3.
    e->queued_max = std::max(e->queued_max, ++e->queued_nb);
    return 0;
}

// Blocks until a message for this entry arrives unless nowait is 1. On failure the output
// arguments are untouched and errno tells why. Only the address and user buffers may be null; they
// need 32 bytes each.
int ipcsIncomingMessageGet(int nowait, int index, int* type, int* cgi_seq, uint32_t* cgi_start, int* ctx_index,
                           int* ctx_key1, int* ctx_key2, char* remote_addr, char* remote_user, int* reply,
                           int* no_page, int* timer_index, int* timeout) {
    const char* fn = "ipcsIncomingMessageGet";
    GatewayTableEntry* e = entry(index);
    if (!e || gIpcsMsgInId < 0) {
        err(fn, "IPC objects not attached");
        return -1;
    }
    InMsg m;
    if (msgrcv(gIpcsMsgInId, &m, sizeof m.body, index + 1, nowait == 1 ? IPC_NOWAIT : 0) < 0) {
        receiveFailed(fn, nowait);
        return -1;
    }
    --e->queued_nb;
    *type = m.body.type;
    *cgi_seq = m.body.cgi_seq;
    *cgi_start = m.body.cgi_start;
    *ctx_index = m.body.ctx_index;
    *ctx_key1 = m.body.ctx_key1;
    *ctx_key2 = m.body.ctx_key2;
    if (remote_addr) {
        memcpy(remote_addr, m.body.remote_addr, 32);
        remote_addr[31] = '\0';
    }
    if (remote_user) {
        memcpy(remote_user, m.body.remote_user, 32);
        remote_user[31] = '\0';
    }
    *reply = m.body.reply;
    *no_page = m.body.no_page;
    *timer_index = m.body.timer_index;
    *timeout = m.body.timeout;
    return 0;
}

int ipcsOutgoingMessageSend(int type, int cgi_seq, int sender, const char* mime_type, const char* p_ctx) {
    const char* fn = "ipcsOutgoingMessageSend";
    if (gIpcsMsgOutId < 0 || !gIpcsPtrShM) {
        err(fn, "IPC objects not attached");
        return -1;
    }
    // The sequence number becomes the message type, which must be positive. This also stops an
    // answer to a control message, whose sequence is 0.
    if (cgi_seq <= 0) {
        err(fn, "invalid message type");
        return -1;
    }
    OutMsg m;
    memset(&m, 0, sizeof m);
    m.mtype = cgi_seq;
    m.body.sender = sender;
    m.body.type = type;
    snprintf(m.body.mime_type, sizeof m.body.mime_type, "%s", mime_type ? mime_type : "");
    // Up to 24 characters are copied and no terminator is added when all are used. A shorter text
    // is followed by the zeros set above.
    if (p_ctx) memcpy(m.body.p_ctx, p_ctx, strnlen(p_ctx, sizeof m.body.p_ctx));
    if (sendBounded(gIpcsMsgOutId, &m, sizeof m.body) != 0) {
        sysErr(fn, "msgsnd");
        return -1;
    }
    GatewayTableHeader& h = gIpcsPtrShM->header;
    // A single count covers the answers to all requests, as they share one queue; each receive in
    // ipcsOutgoingMessageGet lowers it.
    h.out_max = std::max(h.out_max, ++h.out_nb);
    return 0;
}

int ipcsOutgoingMessageGet(int nowait, int cgi_seq, int* type, int* sender, char* mime_type, char* p_ctx) {
    const char* fn = "ipcsOutgoingMessageGet";
    if (gIpcsMsgOutId < 0 || !gIpcsPtrShM || cgi_seq <= 0) {
        err(fn, "IPC objects not attached");
        return -1;
    }
    OutMsg m;
    if (msgrcv(gIpcsMsgOutId, &m, sizeof m.body, cgi_seq, nowait == 1 ? IPC_NOWAIT : 0) < 0) {
        receiveFailed(fn, nowait);
        return -1;
    }
    --gIpcsPtrShM->header.out_nb;
    *type = m.body.type;
    *sender = m.body.sender;
    if (mime_type) {
        memcpy(mime_type, m.body.mime_type, 32);
        mime_type[31] = '\0';
    }
    // All 24 bytes are copied as they are, so the caller must allow for a text that fills the
    // field without a terminator.
    if (p_ctx) memcpy(p_ctx, m.body.p_ctx, 24);
    return 0;
}

int ipcsStatsUpdate(int index, int32_t elapsed, long size, int new_context, int32_t context_ticks) {
    const char* fn = "ipcsStatsUpdate";
    GatewayTableEntry* e = entry(index);
    if (!e || lock(fn) != 0) return -1;
    e->request_nb += 1;
    e->elapsed_total += elapsed;
    // Bytes are kept as whole units of 1048576 and a rest, so the 32-bit fields do not overflow
    // early. A rest of 1000000 and a size of 100000 give 1100000: one unit more and a new rest of
    // 51424.
    long t = long(e->bytes_rest) + size;
    e->bytes_mb += int32_t(t / 1048576);
    e->bytes_rest = int32_t(t % 1048576);
    if (new_context == 1) {
        e->context_created += 1;
        e->context_time += 1;
    } else {
        // Integer division drops the remainder: 250 ticks add 2, and fewer than 100 add nothing.
        e->context_time += context_ticks / 100;
    }
    return unlock(fn);
}

int ipcsStatsReinit() {
    const char* fn = "ipcsStatsReinit";
    if (!gIpcsPtrShM || lock(fn) != 0) return -1;
    for (auto& e : gIpcsPtrShM->entries) {
        if (e.state == IPCS_STATE_FREE) continue;
        e.start_time = int32_t(time(nullptr));
        e.request_nb = e.elapsed_total = e.bytes_mb = e.bytes_rest = e.context_time = 0;
        // Contexts open now count as created in the new period, so the number created does not
        // start below the number open. The peaks of contexts and queue are kept.
        e.context_created = e.context_nb;
    }
    return unlock(fn);
}

// ---- process control and choice of a gateway ----

int ipcsProcessStart(const char* directory, const char* subdirectory, const char* program, const char* argument) {
    // Forks twice: the first child ends at once and is reaped here, so the caller is not the
    // parent of the program and has no ended process to collect. A return of 0 means only that the
    // first fork worked; a later failure shows in the log alone.
    const char* fn = "ipcsProcessStart";
    if (!program) return -1;
    std::string path = directory && subdirectory ? std::string(directory) + "/" + subdirectory + "/" + program
                                                 : std::string(program);
    char msg[1200];
    // Tested before forking, while a missing or unreadable program can still be reported to the
    // caller as -1.
    if (access(path.c_str(), R_OK | X_OK) != 0) {
        snprintf(msg, sizeof msg, "Cannot Execute '%s' file", path.c_str());
        sysErr(fn, msg);
        return -1;
    }
    // Unwritten stdio output would be copied into the children with the rest of memory, so it is
    // written out before the fork.
    fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        sysErr(fn, "Cannot Fork Process");
        return -1;
    }
    if (child > 0) {
        // The intermediate process ends at once; reap it unless SIGCHLD is ignored.
        int status;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return 0;
    }
    // The program outlives the caller, and an inherited standard output would keep the caller's
    // pipe or connection open.
    close(STDOUT_FILENO);
    pid_t grandchild = fork();
    if (grandchild < 0) {
        sysErr(fn, "Cannot Fork Process");
        _exit(1);
    }
    if (grandchild > 0) _exit(0);
    // A new session detaches the program from the terminal and from signals sent to the caller's
    // group. It succeeds because the second child leads no process group.
    setsid();
    // The program starts with the dispositions and mask of a fresh process.
    struct sigaction sa{};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    // exec resets caught signals by itself but leaves ignored ones ignored, so each is set back
    // here. The calls for SIGKILL and SIGSTOP fail, which does no harm.
    for (int s = 1; s < NSIG; ++s) sigaction(s, &sa, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    alarm(0);
    if (argument) execl(path.c_str(), program, argument, static_cast<char*>(nullptr));
    else execl(path.c_str(), program, static_cast<char*>(nullptr));
    snprintf(msg, sizeof msg, "Cannot Execute '%s' file", path.c_str());
    sysErr(fn, msg);
    // _exit skips the exit handlers and stdio buffers inherited from the caller, which must not
    // run a second time here.
    _exit(1);
}

void ipcsProcessStop(int mode, int kind, const char* name, int pid, int acknowledge) {
    const char* fn = "ipcsProcessStop";
    if (!gIpcsPtrShM) return;
    for (int i = 1; i < IPCS_TABLE_ENTRIES; ++i) {
        GatewayTableEntry& e = gIpcsPtrShM->entries[i];
        if (e.state == IPCS_STATE_FREE) continue;
        if (kind != -1 && e.kind != kind) continue;
        if (pid >= 0 && e.pid != pid) continue;
        // An exact comparison that respects case. Gateway names are stored in lower case, so a
        // name given in capitals matches no gateway.
        if (name && strncmp(e.name, name, sizeof e.name) != 0) continue;
        if (mode == 1) {
            if (kill(e.pid, SIGTERM) != 0) {
                char msg[64];
                snprintf(msg, sizeof msg, "Can't send SIGTERM to %d process", int(e.pid));
                sysErr(fn, msg);
                e.state = IPCS_STATE_FREE;
            }
        } else {
            sendControl(IPCS_MSG_SHUTDOWN, i, acknowledge);
        }
    }
}

// Uses the keys and a short attachment of its own, so it works in a process without handles and
// leaves existing ones alone. The supervisor's entry is copied before detaching, as the memory is
// gone afterwards.
int ipcsSupervisorStop(int mode) {
    const char* fn = "ipcsSupervisorStop";
    int shm = shmget(IPCS_KEY, sizeof(GatewayTable), 0);
    if (shm < 0) return -1;
    void* p = shmat(shm, nullptr, 0);
    if (p == reinterpret_cast<void*>(-1)) return -1;
    GatewayTable* t = static_cast<GatewayTable*>(p);
    GatewayTableEntry sup = t->entries[0];
    shmdt(p);
    if (sup.state == IPCS_STATE_FREE) {
        err(fn, "Supervisor in bad state, halt it manually");
        return -1;
    }
    if (mode == 1) {
        if (kill(sup.pid, SIGTERM) == 0) return 0;
        int e = errno;
        char msg[96];
        snprintf(msg, sizeof msg, "Can't send SIGTERM to Supervisor (%d process)", int(sup.pid));
        sysErr(fn, msg);
        // The supervisor no longer exists but its objects do. They are removed because the
        // remaining semaphore would make the next start report a supervisor already running. The
        // result is still -1, as nothing was stopped.
        if (e == ESRCH) ipcsRemove();
        return -1;
    }
    int in = msgget(IPCS_KEY, 0);
    if (in < 0) {
        err(fn, "Cannot Shutdown Immediate, try abort");
        return -1;
    }
    InMsg m;
    memset(&m, 0, sizeof m);
    // Type 1 is entry 0 plus one, the supervisor's own messages.
    m.mtype = 1;
    m.body.type = mode;
    m.body.ctx_index = m.body.ctx_key1 = m.body.ctx_key2 = -1;
    m.body.no_page = 1;
    m.body.timer_index = -1;
    if (msgsnd(in, &m, sizeof m.body, IPC_NOWAIT) != 0) {
        sysErr(fn, "Cannot Shutdown Immediate, try abort");
        return -1;
    }
    return 0;
}

namespace {

// Call with the table locked. The numbers stay positive, as message types must be: 65537 follows
// 65536, and after 2147483647, or from a negative value, counting starts again at 65536.
int32_t nextSeq(GatewayTableHeader& h) {
    int32_t seq = h.cgi_seq < INT32_MAX && h.cgi_seq + 1 > 0 ? h.cgi_seq + 1 : IPCS_SEQ_START;
    h.cgi_seq = seq;
    return seq;
}

// Call with the table locked, so that the test for room and the reservation form one step.
// ipcsGatewayContextNbDec gives the context back.
void reserve(GatewayTableEntry& e) {
    ++e.context_nb;
    if (e.context_max < e.context_nb) e.context_max = e.context_nb;
}

}  // namespace

// Takes the running entry with the fewest contexts and, among equals, the lowest index: with
// counts 3, 1 and 1 the second entry wins. Scan, reservation and sequence number share one lock,
// so two front ends cannot both take the last context.
int ipcsCgiGatewayChoose(int attached, int kind, char* application, int* cgi_seq, int* index, int* pid,
                         char* mdk_home, char* tmp_dir, char* cgi_name, int* reason, int16_t* cgi_timeout) {
    const char* fn = "ipcsCgiGatewayChoose";
    *index = -1;
    if (reason) *reason = -1;
    if (attached != 1 && ipcsProcStarter(fn, 0) != 0) return -1;
    if (!gIpcsPtrShM) return -1;
    if (kind == IPCS_KIND_GATEWAY && application)
        for (char* p = application; *p; ++p) *p = char(tolower((unsigned char)*p));
    const char* app = application ? application : "";
    GatewayTable& t = *gIpcsPtrShM;
    int why = -1;
    // A second round is made only when all fitting gateways were full, after they have been asked
    // to purge.
    for (int attempt = 0; attempt < 2; ++attempt) {
        why = -1;
        if (reason) *reason = -1;
        copyHeaderOut(mdk_home, tmp_dir, cgi_name);
        if (ipcsTableLock() != 0) {
            sysErr(fn, "ipcsCgiGatewayChoose");
            return -1;
        }
        int best = -1;
        bool disconnected = false;
        // Entries whose process turned out to have ended; only a candidate is looked at.
        bool ended[IPCS_TABLE_ENTRIES] = {};
        // Only the entry about to be chosen is checked for a living process, which saves a look
        // into /proc for the others. If it has ended it is ruled out and the scan starts again;
        // each repeat excludes one more entry, so the loop ends.
        for (bool again = true; again;) {
            again = false;
            best = -1;
            why = -1;
            for (int i = 0; i < IPCS_TABLE_ENTRIES; ++i) {
                const GatewayTableEntry& e = t.entries[i];
                // Timers serve no request; any other entry serves the application it is named after.
                bool fits = kind == IPCS_KIND_TIMER
                                ? e.kind == IPCS_KIND_TIMER
                                : e.kind != IPCS_KIND_TIMER && strncmp(e.name, app, sizeof e.name) == 0;
                if (!fits || ended[i]) continue;
                if (e.state == IPCS_STATE_DISC) disconnected = true;
                if (!running(&e)) continue;
                if (e.context_nb >= e.max_context) {
                    // A full entry gives the reason only while nothing better is known. If a later
                    // entry has room, the value left here is not used.
                    if (best < 0) why = 1;
                    continue;
                }
                if (best < 0 || e.context_nb < t.entries[best].context_nb) best = i;
            }
            if (best >= 0 && ipcsProcessAlive(t.entries[best].pid) != 1) {
                ended[best] = true;
                again = true;
            }
        }
        if (best >= 0) {
            GatewayTableEntry& e = t.entries[best];
            reserve(e);
            int32_t seq = 0;
            if (kind != IPCS_KIND_TIMER) seq = nextSeq(t.header);
            // Copied while the lock is held, because the entry can change or be freed as soon as
            // it is released.
            int16_t timeout = int16_t(e.cgi_timeout);
            int epid = e.pid;
            ipcsTableUnlock();
            if (kind != IPCS_KIND_TIMER && cgi_seq) *cgi_seq = seq;
            *index = best;
            if (pid) *pid = epid;
            if (cgi_timeout) *cgi_timeout = timeout;
            if (reason) *reason = -1;
            return 0;
        }
        // A full gateway outweighs a disconnected one as the reason, since contexts may become
        // free after a purge.
        if (why == -1 && disconnected) why = IPCS_REASON_DISCONNECTED;
        if (reason) *reason = why;
        ipcsTableUnlock();
        if (kind == IPCS_KIND_GATEWAY && why == 1) {
            if (attempt == 0) {
                for (int i = 0; i < IPCS_TABLE_ENTRIES; ++i) {
                    const GatewayTableEntry& e = t.entries[i];
                    // A gateway without contexts has nothing to purge, and one whose process has
                    // ended would not read the message.
                    if (serving(&e) && e.kind != IPCS_KIND_TIMER && e.context_nb > 0 &&
                        strncmp(e.name, app, sizeof e.name) == 0)
                        sendControl(IPCS_MSG_PURGE, i, 0);
                }
                // Gives the gateways a second to drop contexts before the next scan. The lock is
                // not held, so they can lower their counts meanwhile.
                sleep(1);
                continue;
            }
            char msg[128];
            snprintf(msg, sizeof msg, "The maximum number of contexts of the application (%s) is reached.", app);
            err(fn, msg);
            return -1;
        }
        break;
    }
    char msg[128];
    if (why == IPCS_REASON_DISCONNECTED)
        snprintf(msg, sizeof msg, "The gateways of the application (%s) are disconnected from their database.", app);
    else
        snprintf(msg, sizeof msg, "There's no gateway in the table of the desired application (%s).",
                 kind == IPCS_KIND_TIMER ? "TIMER" : app);
    err(fn, msg);
    return -1;
}

// Unlike the choice by name, this asks for one given process, because an existing context lives in
// that process only. Such a request keeps its context count; only ctx_index -1 adds to it.
int ipcsCgiGatewayCheck(int attached, int pid, int ctx_index, int* cgi_seq, int* index, char* mdk_home,
                        char* tmp_dir, char* cgi_name, int* reason, int16_t* cgi_timeout) {
    const char* fn = "ipcsCgiGatewayCheck";
    if (reason) *reason = -1;
    int why = -1;
    if (attached != 1 && ipcsProcStarter(fn, 0) != 0) return -1;
    if (!gIpcsPtrShM) return -1;
    if (ipcsTableLock() != 0) {
        sysErr(fn, "ipcsCgiGatewayCheck");
        return -1;
    }
    GatewayTable& t = *gIpcsPtrShM;
    // A live entry of that pid first; a freed one still naming it tells that it stopped.
    int found = -1;
    for (int i = 0; i < IPCS_TABLE_ENTRIES && found < 0; ++i)
        if (t.entries[i].pid == pid && t.entries[i].state != IPCS_STATE_FREE) found = i;
    for (int i = 0; i < IPCS_TABLE_ENTRIES && found < 0; ++i)
        if (t.entries[i].pid == pid) found = i;
    bool runs = found >= 0 && serving(&t.entries[found]);
    char msg[128];
    if (runs && ctx_index == -1) {
        GatewayTableEntry& e = t.entries[found];
        if (e.context_nb < e.max_context) {
            ++e.context_nb;
        } else {
            why = 1;
            snprintf(msg, sizeof msg, "The gateway Pid %ld has no more available context.", long(pid));
            err(fn, msg);
        }
    }
    int32_t seq = 0;
    int16_t timeout = 0;
    // A sequence number is used up only for a request that is accepted. The peak is raised here
    // for the context counted above.
    if (runs && why == -1) {
        GatewayTableEntry& e = t.entries[found];
        seq = nextSeq(t.header);
        if (e.context_max < e.context_nb) e.context_max = e.context_nb;
        timeout = int16_t(e.cgi_timeout);
    }
    // Released before the outcome is reported, so that no message is written to the log while
    // others wait for the table.
    ipcsTableUnlock();
    if (reason) *reason = why;
    if (why == 1) return -1;
    if (found < 0) {
        snprintf(msg, sizeof msg, "The gateway Pid %ld is not in the gateway table.", long(pid));
        err(fn, msg);
        return -1;
    }
    if (!runs) {
        snprintf(msg, sizeof msg, "The gateway Pid %ld is in the gateway table but it is not running.", long(pid));
        err(fn, msg);
        return -1;
    }
    copyHeaderOut(mdk_home, tmp_dir, cgi_name);
    if (cgi_seq) *cgi_seq = seq;
    *index = found;
    if (cgi_timeout) *cgi_timeout = timeout;
    return 0;
}
