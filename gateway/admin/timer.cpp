// The timer process mdktimer: arms, disarms and expires the CGI time-outs of the front ends.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <sys/time.h>
#include <unistd.h>

#include "ipcs.h"
#include "systlog.h"

namespace {

const char* const kSrc = "gateway";
constexpr int kSlots = 1024;
// Sequences whose time-out fired and whose late answer has not come yet.
constexpr int kExpiredRing = 1024;
constexpr int kDbNone = 99;
constexpr int kMaxReadFailures = 5;

// A free slot holds sequence 0.
struct TimeoutSlot {
    int32_t cgi_seq;
    int32_t expiry;  // seconds since the epoch
};

TimeoutSlot gTimeoutTable[kSlots];
int32_t gExpired[kExpiredRing];
int gExpiredNext = 0;

int16_t gGateGatewayState = IPCS_STATE_STARTING;
int gGateGatewayIndex = -1;
int gGatePid = 0;
char gGateMdkHome[257];
char gGateTmpDir[257];
time_t gCurrentTime = 0;
int gExitStatus = 0;
bool gAckWanted = false;
bool gAlarmArmed = false;

// The handlers touch the table only while the loop sits in its receive (gInWait), where it
// holds no lock, no allocation and no stream; otherwise they leave a flag for the loop.
volatile sig_atomic_t gInWait = 0;
volatile sig_atomic_t gAlarmHappened = 0;
volatile sig_atomic_t gAlarmPending = 0;
volatile sig_atomic_t gStopSignal = 0;

void logErr(const char* fn, const char* msg) { printErr(stderr, kSrc, fn, __LINE__, msg); }

[[noreturn]] void gateInterrupt(int sig);

void rememberExpired(int32_t seq) {
    gExpired[gExpiredNext] = seq;
    gExpiredNext = (gExpiredNext + 1) % kExpiredRing;
}

// Forgets seq when it timed out; true when it did.
bool forgetExpired(int32_t seq) {
    for (int32_t& s : gExpired)
        if (s == seq) {
            s = 0;
            return true;
        }
    return false;
}

void expireDue() {
    time_t now = time(nullptr);
    for (TimeoutSlot& s : gTimeoutTable) {
        if (s.cgi_seq == 0 || s.expiry > now) continue;
        ipcsOutgoingMessageSend(IPCS_ANSWER_TIMEOUT, s.cgi_seq, gGatePid, nullptr, nullptr);
        ipcsGatewayContextNbDec(gGateGatewayIndex);
        rememberExpired(s.cgi_seq);
        s.cgi_seq = 0;
    }
}

void on_signal(int) {
    gAlarmHappened = 1;
    if (gInWait) {
        // The receive returns now; what runs after it in the window is no place for a second run.
        gInWait = 0;
        expireDue();
    } else {
        gAlarmPending = 1;
    }
}

void onStop(int sig) {
    if (gInWait) gateInterrupt(sig);
    gStopSignal = sig;
}

[[maybe_unused]] void onFault(int sig) { gateInterrupt(sig); }

void armAlarm() {
    gAlarmArmed = false;
    int32_t earliest = 0;
    for (const TimeoutSlot& s : gTimeoutTable)
        if (s.cgi_seq != 0 && (earliest == 0 || s.expiry < earliest)) earliest = s.expiry;
    if (earliest == 0) return;
    long delay = long(earliest) - long(gCurrentTime);
    if (delay <= 0) delay = 1;
    // The repeat covers an expiry that lands just before the loop enters its receive.
    struct itimerval it{};
    it.it_value.tv_sec = delay;
    it.it_interval.tv_sec = 1;
    setitimer(ITIMER_REAL, &it, nullptr);
    gAlarmArmed = true;
}

void cancelAlarm() {
    struct itimerval it{};
    setitimer(ITIMER_REAL, &it, nullptr);
}

void armTimeout(int32_t seq, int seconds) {
    for (TimeoutSlot& s : gTimeoutTable)
        if (s.cgi_seq == 0) {
            s.cgi_seq = seq;
            s.expiry = int32_t(gCurrentTime + seconds);
            return;
        }
    // No slot: the request goes without time-out; the slot the front end reserved is given back.
    ipcsGatewayContextNbDec(gGateGatewayIndex);
}

void unsetTimeout(int32_t seq) {
    for (TimeoutSlot& s : gTimeoutTable)
        if (s.cgi_seq == seq) {
            s.cgi_seq = 0;
            ipcsGatewayContextNbDec(gGateGatewayIndex);
            return;
        }
    // Only the answer of a request that timed out is late; any other still has its reader.
    if (!forgetExpired(seq)) return;
    int type = 0, sender = 0;
    char mime[32];
    char ctx[24];
    ipcsOutgoingMessageGet(1, seq, &type, &sender, mime, ctx);
    char path[600];
    snprintf(path, sizeof path, "%s/cgi%08lx.com", gGateTmpDir, static_cast<unsigned long>(uint32_t(seq)));
    unlink(path);
}

void setState(int16_t state) {
    gGateGatewayState = state;
    ipcsGatewayStateChange(gGateGatewayIndex, state);
}

void installSignals() {
    struct sigaction sa{};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onStop;
    for (int s : {SIGINT, SIGPIPE, SIGTERM}) sigaction(s, &sa, nullptr);
    sa.sa_handler = SIG_IGN;
    for (int s : {SIGHUP, SIGUSR1, SIGUSR2, SIGCHLD}) sigaction(s, &sa, nullptr);
    sa.sa_handler = on_signal;
    sigaction(SIGALRM, &sa, nullptr);
#ifndef __SANITIZE_ADDRESS__
    // The sanitizer reports these itself.
    sa.sa_handler = onFault;
    for (int s : {SIGILL, SIGTRAP, SIGFPE, SIGBUS, SIGSEGV, SIGSYS}) sigaction(s, &sa, nullptr);
#endif
}

void gateInterrupt(int) {
    cancelAlarm();
    int tries = 0;
    while (ipcsGatewayUnregister(gGateGatewayIndex) != 0 && ++tries < 4) {
    }
    if (tries == 4) {
        logErr("gateInterrupt", "Unable to Unregister the gateway");
        gExitStatus = 1;
    }
    _exit(gExitStatus);
}

void serve(int type, int32_t seq, int reply, int timeout) {
    switch (type) {
    case IPCS_MSG_ARM_TIMEOUT: armTimeout(seq, timeout); break;
    case IPCS_MSG_UNSET_TIMEOUT: unsetTimeout(seq); break;
    case IPCS_MSG_SHUTDOWN:
        ipcsGatewayStateChange(gGateGatewayIndex, IPCS_STATE_DOWN);
        gAckWanted = reply == 1;
        gGateGatewayState = IPCS_STATE_DOWN;
        break;
    default: logErr("main", "TIMER : Unexpected message type"); break;
    }
}

[[noreturn]] void messageLoop() {
    int failures = 0;
    for (;;) {
        gAlarmHappened = 0;
        bool down = gGateGatewayState == IPCS_STATE_DOWN || gGateGatewayState == IPCS_STATE_DISC;
        if (gGateGatewayState == IPCS_STATE_BUSY) setState(IPCS_STATE_WAIT);
        int type = 0, seq = 0, ctx = 0, k1 = 0, k2 = 0, reply = 0, nopage = 0, timer = 0, timeout = 0;
        uint32_t start = 0;
        gInWait = 1;
        if (gStopSignal) gateInterrupt(gStopSignal);
        if (gAlarmPending) {
            gAlarmPending = 0;
            expireDue();
        }
        int r = ipcsIncomingMessageGet(down ? 1 : 0, gGateGatewayIndex, &type, &seq, &start, &ctx, &k1, &k2,
                                       nullptr, nullptr, &reply, &nopage, &timer, &timeout);
        int err = errno;
        gInWait = 0;
        if (gGateGatewayState == IPCS_STATE_WAIT) setState(IPCS_STATE_BUSY);
        // An interrupted wait is the alarm's ordinary way back, not a failure of the queue.
        if (r != 0 && err == EINTR) {
            gCurrentTime = time(nullptr);
            armAlarm();
            continue;
        }
        gCurrentTime = time(nullptr);
        if (gAlarmArmed) {
            cancelAlarm();
            gAlarmArmed = false;
        }
        if (gStopSignal) gateInterrupt(gStopSignal);
        if (r != 0) {
            if (gGateGatewayState == IPCS_STATE_DOWN || gGateGatewayState == IPCS_STATE_DISC) {
                if (gAckWanted)
                    ipcsIncomingMessageSend(IPCS_MSG_SHUTDOWN_ACK, 0, 0, 0, -1, -1, -1, nullptr, nullptr, 0, 1,
                                            -1, 0);
                gateInterrupt(0);
            }
            char msg[96];
            snprintf(msg, sizeof msg, "TIMER (%ld) : Unable to read the message queue", long(gGatePid));
            printSysErr(stderr, kSrc, "main", __LINE__, msg);
            if (++failures >= kMaxReadFailures) {
                snprintf(msg, sizeof msg, "Failure reading message queue after %d tries", kMaxReadFailures);
                logErr("main", msg);
                gateInterrupt(0);
            }
            sleep(2);
            continue;
        }
        failures = 0;
        serve(type, seq, reply, timeout);
        // An alarm that rang while the loop was busy is served now, never from the handler.
        if (gAlarmPending) {
            gAlarmPending = 0;
            expireDue();
        }
        armAlarm();
    }
}

}  // namespace

int main(int, char**) {
    gGateGatewayState = IPCS_STATE_STARTING;
    const char* home = getenv("MDK_HOME");
    if (!home) {
        fputs("The 'MDK_HOME' env. variable must be set\n", stderr);
        return 1;
    }
    snprintf(gGateMdkHome, sizeof gGateMdkHome, "%.256s", home);
    systErrFileOpen(gGateMdkHome);
    snprintf(gSystApplication, sizeof gSystApplication, "-timer-");
    signal(SIGINT, onStop);
    gGatePid = int(getpid());
    char h[84] = "", t[84] = "", c[84] = "";
    if (ipcsGatewayRegister(IPCS_KIND_TIMER, gGatePid, "", h, t, c, 0, 0, kSlots, 0, kDbNone,
                            &gGateGatewayIndex) != 0) {
        const char* msg = ipcsSupervisorRun() == 0 ? "Unable to Register timer" : "Supervisor not launched !";
        logErr("main", msg);
        fprintf(stderr, "%s\n", msg);
        return 1;
    }
    snprintf(gGateMdkHome, sizeof gGateMdkHome, "%s", h);
    snprintf(gGateTmpDir, sizeof gGateTmpDir, "%s", t);
    memset(gTimeoutTable, 0, sizeof gTimeoutTable);
    memset(gExpired, 0, sizeof gExpired);
    installSignals();
    setState(IPCS_STATE_WAIT);
    messageLoop();
}
