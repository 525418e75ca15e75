// The gateway process: start-up, registration, the message loop with the request time-out and
// database reconnection, and the stop.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

#include "confmime.h"
#include "gatetpl.h"
#include "gateway.h"
#include "ipcs.h"
#include "parsearg.h"
#include "systlog.h"

#if __has_include("gatesupp.h")
#include "gatesupp.h"
#define GATE_HAVE_PARAM_LIST 1
#endif

volatile sig_atomic_t gGateJumpSafe = 0;

namespace {

const char* const kSrc = "gateway";
const char* const kHeading = "Gateway application '%s' error";

int gExitStatus = 0;
int gRestart = 0;
int gAckWanted = 0;
int gReconnectSum = 0;
int gReceiveFailures = 0;
volatile sig_atomic_t gStopSignal = 0;
volatile sig_atomic_t gPipeSeen = 0;
int32_t gNoDbError = 0;
// A Normal Request has been taken and not answered yet.
bool gInFlight = false;
const char* gOsName = "";
const char* gDbTypeName = nullptr;
int16_t gDbType = 99;
// The alarm handler's trace line, made before the handler may run.
char gAlarmLine[128];
int gAlarmLineLen = 0;

void logErr(const char* fn, long line, const char* msg) { printErr(stderr, kSrc, fn, line, msg); }
void logErrF(const char* fn, long line, const char* fmt, const char* arg) {
    char msg[1200];
    snprintf(msg, sizeof msg, fmt, arg);
    logErr(fn, line, msg);
}

int32_t& dbError() {
    return gGateDatabase && gGateDatabase->error ? *gGateDatabase->error : gNoDbError;
}
CtxtCursorCallback cursorCb() { return gGateDatabase ? gGateDatabase->cursor_purge : nullptr; }
CtxtContextCallback releaseCb() { return gGateDatabase ? gateContextRelease : nullptr; }

bool trace() { return (gSystTrace & SYST_TRACE_GATE) != 0; }
long pid() { return long(getpid()); }

std::string date() {
    char buf[32];
    time_t now = time(nullptr);
    struct tm tm;
    localtime_r(&now, &tm);
    strftime(buf, sizeof buf, "%d/%m/%y %H:%M:%S", &tm);
    return buf;
}

std::string tmpPath(int32_t cgi_seq, const char* ext) {
    char buf[600];
    snprintf(buf, sizeof buf, "%s/cgi%08lx.%s", gGateConfig.tmp_dir, static_cast<unsigned long>(uint32_t(cgi_seq)),
             ext);
    return buf;
}

void setState(int internal, int table) {
    gGateGatewayState = int16_t(internal);
    ipcsGatewayStateChange(gGateGatewayIndex, table);
}

// ---- signals ----

void onStopSignal(int sig) { gStopSignal = sig; }

void onPipe(int) {
    gPipeSeen = 1;
    dbError() = 1;
    gGateAlarmFlag = 1;
    if (gGateJumpSafe) {
        gGateJumpSafe = 0;
        siglongjmp(gGateEnviron, 1);
    }
}

void onSevere(int sig) { gateInterrupt(sig); }

void install(int sig, void (*handler)(int), int flags = 0) {
    struct sigaction sa{};
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

void installSignals() {
    install(SIGINT, onStopSignal);
    install(SIGTERM, onStopSignal);
    install(SIGPIPE, onPipe);
    install(SIGALRM, gateAlarmHandler);
    for (int s : {SIGHUP, SIGUSR1, SIGUSR2, SIGCHLD}) install(s, SIG_IGN);
    for (int s : {SIGQUIT, SIGABRT}) install(s, SIG_DFL);
    if (!gSystDebug)
        for (int s : {SIGILL, SIGTRAP, SIGFPE, SIGBUS, SIGSEGV, SIGSYS}) install(s, onSevere, SA_RESETHAND);
}

void checkStop() {
    if (gStopSignal) gateInterrupt(gStopSignal);
}

// ---- database ----

void reconnectAttempt() {
    const GateDatabase* db = gGateDatabase;
    if (!db || !db->base_connection) return;
    // The flag may be up from the reconnection period's alarm: the new session's own statements
    // must not be taken for a request given up. It is put back for the caller.
    const sig_atomic_t alarmed = gGateAlarmFlag;
    gGateAlarmFlag = 0;
    const int r = db->base_connection(&gGateConfig, &gGateBanalCnxId);
    if (alarmed) gGateAlarmFlag = 1;
    if (r == 0) {
        if (trace()) printf("\n---- Gateway (%s, %ld) : Reconnected to database ----\n", gGateConfig.application, pid());
        if (ctxtInit(gGateConfig.max_context, gGateConfig.max_variable, gGateConfig.max_cur_in_context,
                     gGateConfig.max_file_in_context) != 0) {
            fputs("Unable to Allocate context array\n", stderr);
            logErr("reconnectAttempt", __LINE__, "Unable to Allocate context array");
            gExitStatus = 1;
            gateInterrupt(0);
        }
        setState(GATE_STATE_WAIT, IPCS_STATE_WAIT);
        gReconnectSum = 0;
        return;
    }
    if (gReconnectSum >= gGateConfig.db_reconnect_delay) gateInterrupt(0);
    gReconnectSum += gGateConfig.db_reconnect_period;
    alarm(unsigned(gGateConfig.db_reconnect_period > 0 ? gGateConfig.db_reconnect_period : 1));
}

// ---- the loop ----

const char* typeWord(int type) {
    switch (type) {
    case IPCS_MSG_SHUTDOWN: return "Shutdown";
    case IPCS_MSG_UNSET_TIMEOUT: return "Unset CGI Timeout";
    case IPCS_MSG_SHUTDOWN_ACK: return "Shutdown Acknowledgement";
    case IPCS_MSG_NORMAL: return "Normal Request";
    case IPCS_MSG_PURGE: return "Purge Request";
    case IPCS_MSG_ARM_TIMEOUT: return "Arm CGI Timeout";
    default: return "";
    }
}

// What the resume point needs of the message being served; kept outside the loop's frame so
// that a jump back finds it intact.
struct Request {
    int type, cgi_seq, ctx_index, ctx_key1, ctx_key2, reply, no_page, timer_index, timeout;
    uint32_t cgi_start;
    char remote_addr[32];
    char remote_user[32];
    UserContext* ctx;
    int new_context;
    long page_size;
    int32_t ctx_ticks;
    int processed;  // gateProcessRequest was called
    int returned;   // and returned
    int result;
    char p_ctx[25];
};
Request gReq;

// Finds or creates the request's context; 0 when the request may go on, -1 after an error page.
int findContext() {
    const char* app = gGateConfig.application;
    Request& q = gReq;
    if (q.ctx_index == -1) {
        if (trace()) printf("---- Gateway (%s, %ld) : Create new context\n", app, pid());
        if (ctxtAdd(gGateGatewayIndex, &gGateConfig, pid(), gGateConfig.user_timeout_min, gDbTypeName, q.remote_addr,
                    q.remote_user, cursorCb(), releaseCb(), gGateBanalCnxId, &q.ctx) != 0) {
            ipcsGatewayContextNbDec(gGateGatewayIndex);
            q.ctx = nullptr;
            gateShowLowError(q.cgi_seq, nullptr, q.reply, 1, kHeading, app, "No context available : Try again later",
                             nullptr);
            return -1;
        }
        q.new_context = 1;
        bool ok = true;
        auto set = [&](const char* name, const char* value, int kind) {
            ContextVariable* slot = nullptr;
            ok = ok && ctxtVarSet(q.ctx, &slot, name, value, kind) == 0;
        };
        set("p_version", "2.2", CTXT_VAR_PERSISTENT);
        set("p_os", gOsName, CTXT_VAR_PERSISTENT);
        if (gGateConfig.db_user[0]) set("p_db_user", gGateConfig.db_user, CTXT_VAR_PERSISTENT);
        if (gGateConfig.db_name[0]) set("p_db_name", gGateConfig.db_name, CTXT_VAR_PERSISTENT);
        if (gGateConfig.db_server[0]) set("p_db_server", gGateConfig.db_server, CTXT_VAR_PERSISTENT);
        for (int i = 0; ok && i < gGateConfig.variable_nb; ++i)
            set(gGateConfig.variables[i].name, gGateConfig.variables[i].value, CTXT_VAR_REQUEST);
        if (!ok) {
            ctxtDel(gGateGatewayIndex, q.ctx, cursorCb(), releaseCb());
            q.ctx = nullptr;
            q.new_context = 0;
            gateShowLowError(q.cgi_seq, nullptr, q.reply, 1, kHeading, app, "No resource on the host", nullptr);
            return -1;
        }
        return 0;
    }
    const char* addr = gGateConfig.check_ip_address ? q.remote_addr : nullptr;
    if (ctxtGet(q.ctx_index, &gGateConfig, pid(), q.ctx_key1, addr, q.remote_user, &q.ctx_ticks, &q.ctx) != 0) {
        q.ctx = nullptr;
        gateShowLowError(q.cgi_seq, nullptr, q.reply, 1, kHeading, app,
                         "Already disconnected or timeout : Reconnect to application", nullptr);
        return -1;
    }
    return 0;
}

// The resume point's work once the request has ended, by return or by time-out.
void requestEnd() {
    const char* fn = "main";
    const char* app = gGateConfig.application;
    Request& q = gReq;
    gGateJumpSafe = 0;
    if (gPipeSeen) {
        gPipeSeen = 0;
        printf("\n%s ---- Gateway (%s, %ld) : (sig : %d received)\n", date().c_str(), app, pid(), SIGPIPE);
        char msg[128];
        snprintf(msg, sizeof msg, "---- Gateway : INTERRUPTION (sig : %d). Severe error", SIGPIPE);
        logErr(fn, __LINE__, msg);
    }
    if (gGateGatewayState == GATE_STATE_LOST || gGateGatewayState == GATE_STATE_RECONNECT) reconnectAttempt();
    if (gGateAlarmFlag) {
        alarm(0);
        gateAnswerAbandon();
        unlink(tmpPath(q.cgi_seq, "com").c_str());
        const GateDatabase* db = gGateDatabase;
        int32_t& err = dbError();
        if (db && gGateCurrentCnxId != -1 && err != 1) {
            if (db->cancel_request) db->cancel_request(gGateCurrentCnxId);
            gGateCurrentCnxId = -1;
            logErr(fn, __LINE__, "Gateway timeout (may be a lock or a network failure)");
            gateShowLowError(q.cgi_seq, nullptr, q.reply, 0, kHeading, app,
                             "Gateway timeout (may be a lock or a network failure)", nullptr);
        } else if (err == 1) {
            logErr(fn, __LINE__, "Connection to database Lost");
            gateShowLowError(q.cgi_seq, nullptr, q.reply, 1, kHeading, app,
                             "Connection to database Lost (Database down or Network failure)", nullptr);
        } else {
            logErr(fn, __LINE__, "Gateway timeout (may be a lock or a network failure)");
            gateShowLowError(q.cgi_seq, nullptr, q.reply, 0, kHeading, app,
                             "Gateway timeout (may be a lock or a network failure)", nullptr);
        }
        ctxtWatch(q.ctx, 0);
        if (q.ctx && q.new_context == 1) {
            // The time-out page keeps no context that its own request made.
            ctxtDel(gGateGatewayIndex, q.ctx, err == 1 ? nullptr : cursorCb(), err == 1 ? nullptr : releaseCb());
            q.ctx = nullptr;
        } else if (q.ctx) {
            ctxtTempVarsDel(q.ctx);
        }
        q.processed = 0;  // no statistics
        return;
    }
    alarm(0);
    if (q.result != 0) {
        ctxtDel(gGateGatewayIndex, q.ctx, cursorCb(), releaseCb());
        q.ctx = nullptr;
        return;
    }
    ContextVariable* v = nullptr;
    // A new context lives on only when the request needs it: an error page keeps none, and a
    // page that neither set a variable, nor handed out the context, nor logged in does not either.
    bool unneeded = q.new_context == 1 && (gateAnswerStatus() != 0 || (!ctxtNeeded(q.ctx) && gGateConfig.login_nb <= 0));
    if (!unneeded && ctxtVarGet(q.ctx, "disconnect", &v) != 0) {
        ContextVariable* c = nullptr;
        if (ctxtVarGet(q.ctx, "p_ctx", &c) == 0 && c->value) snprintf(q.p_ctx, sizeof q.p_ctx, "%s", c->value);
        ctxtTempVarsDel(q.ctx);
    } else {
        ctxtDel(gGateGatewayIndex, q.ctx, cursorCb(), releaseCb());
        q.ctx = nullptr;
        q.ctx_ticks = 0;
    }
}

void answer() {
    Request& q = gReq;
    if (q.reply == 1) {
        const char* mime = "";
        if (q.no_page == 1) {
            unlink(tmpPath(q.cgi_seq, "com").c_str());
        } else if (gRvqmMimeType[0]) {
            mime = gRvqmMimeType;
        } else {
            const char* bySuffix = gGateTmplSuffixStr[0] ? confMimeTypeSearch(gGateTmplSuffixStr) : nullptr;
            mime = bySuffix && bySuffix[0] ? bySuffix : "text/html";
        }
        // Out of the entry first: a death after this leaves no second answer to the request.
        ipcsGatewayServing(gGateGatewayIndex, 0);
        gateAnswerSend(q.cgi_seq, int(pid()), mime, q.p_ctx[0] ? q.p_ctx : nullptr);
        if (q.timer_index != -1)
            ipcsIncomingMessageSend(IPCS_MSG_UNSET_TIMEOUT, q.timer_index, q.cgi_seq, q.cgi_start, -1, -1, -1, "", "", 0,
                                    1, -1, 0);
    } else {
        unlink(tmpPath(q.cgi_seq, "var").c_str());
    }
    gInFlight = false;
    if (q.processed)
        ipcsStatsUpdate(gGateGatewayIndex, endTimer(q.cgi_start), q.page_size, q.new_context, q.ctx_ticks);
    // What a template set in a session stays with its own request: a session that cannot be
    // put back is not served again, as if its connection were lost.
    if (gGateDatabase && gGateDatabase->session_reset && dbError() != 1) gGateDatabase->session_reset();
    int32_t& err = dbError();
    if (err == 1) {
        if (!gGateDatabase) {
            err = 0;
            return;
        }
        if (trace()) printf("GATEWAY (%s, %ld) : DATABASE DISCONNECTION\n", gGateConfig.application, pid());
        if (gGateAlarmFlag) {
            if (gGateConfig.db_reconnect_delay >= 1) gRestart = 1;
            gateInterrupt(0);
        }
        err = 0;
        setState(GATE_STATE_LOST, IPCS_STATE_DISC);
        ctxtShutdown(gGateGatewayIndex, nullptr, nullptr);
        if (gGateDatabase->base_disconnection) gGateDatabase->base_disconnection();
    }
}

[[noreturn]] void loop() {
    const char* fn = "main";
    const char* app = gGateConfig.application;
    for (;;) {
        gGateAlarmFlag = 0;
        gGateTmplSuffixStr[0] = '\0';
        gRvqmMimeType[0] = '\0';
        gateAnswerStatusReset();
        checkStop();
        if (trace()) printf("\n---- Gateway (%s, %ld) : Waiting for a message ----\n", app, pid());
        fflush(stdout);
        if (gGateGatewayState == GATE_STATE_BUSY) setState(GATE_STATE_WAIT, IPCS_STATE_WAIT);
        Request& q = gReq;
        memset(&q, 0, sizeof q);
        int nowait = gGateGatewayState == GATE_STATE_DOWN || gGateGatewayState == GATE_STATE_LOST ? 1 : 0;
        int rc = ipcsIncomingMessageGet(nowait, gGateGatewayIndex, &q.type, &q.cgi_seq, &q.cgi_start, &q.ctx_index,
                                        &q.ctx_key1, &q.ctx_key2, q.remote_addr, q.remote_user, &q.reply, &q.no_page,
                                        &q.timer_index, &q.timeout);
        int recvErrno = errno;
        if (rc == 0 && gGateGatewayState == GATE_STATE_WAIT) setState(GATE_STATE_BUSY, IPCS_STATE_BUSY);
        gGateCurrentTime = time(nullptr);
        if (rc != 0) {
            checkStop();
            if (gGateGatewayState == GATE_STATE_DOWN) {
                if (gAckWanted)
                    ipcsIncomingMessageSend(IPCS_MSG_SHUTDOWN_ACK, 0, 0, 0, -1, -1, -1, "", "", 0, 1, -1, 0);
                gateInterrupt(0);
            }
            if (gGateGatewayState == GATE_STATE_LOST) {
                gGateGatewayState = GATE_STATE_RECONNECT;
                reconnectAttempt();
                continue;
            }
            if (recvErrno == EINTR) {
                // A signal, not a failing queue: the reconnection period or a stray one.
                if (gGateAlarmFlag && gGateGatewayState == GATE_STATE_RECONNECT) reconnectAttempt();
                continue;
            }
            char msg[200];
            snprintf(msg, sizeof msg, "Gateway (%s, %ld) : Unable to read the message queue", app, pid());
            errno = recvErrno;
            printSysErr(stderr, kSrc, fn, __LINE__, msg);
            if (++gReceiveFailures < 5) {
                sleep(2);
                continue;
            }
            snprintf(msg, sizeof msg, "Failure reading message queue after %d tries", gReceiveFailures);
            logErr(fn, __LINE__, msg);
            gateInterrupt(0);
        }
        if (trace()) {
            printf("---- Gateway (%s, %ld) : Received message from cgi '%08lx'\n", app, pid(),
                   static_cast<unsigned long>(uint32_t(q.cgi_seq)));
            printf("Message is '%s'\n", typeWord(q.type));
        }
        gReceiveFailures = 0;
        int purged = 0;
        ctxtPurge(gGateGatewayIndex, gGateConfig.user_timeout, cursorCb(), releaseCb(), gGateConfig.cursor_timeout,
                  &purged);
        if (q.type == IPCS_MSG_SHUTDOWN) {
            gAckWanted = q.reply;
            setState(GATE_STATE_DOWN, IPCS_STATE_DOWN);
            continue;
        }
        if (q.type == IPCS_MSG_PURGE) {
            if (purged == 0)
                ctxtPurgeOldest(gGateGatewayIndex, gGateConfig.user_timeout_min, cursorCb(), releaseCb());
            continue;
        }
        if (q.type != IPCS_MSG_NORMAL) {
            gateShowLowError(q.cgi_seq, nullptr, q.reply, 1, kHeading, app, "Unexpected message type", nullptr);
            answer();
            continue;
        }
        gInFlight = true;
        if (q.reply == 1 && q.cgi_seq > 0) ipcsGatewayServing(gGateGatewayIndex, q.cgi_seq);
        if (gGateGatewayState == GATE_STATE_LOST || gGateGatewayState == GATE_STATE_RECONNECT) {
            // Requests queued before the loss: without a database no page can be made.
            if (q.ctx_index == -1) ipcsGatewayContextNbDec(gGateGatewayIndex);
            gateShowLowError(q.cgi_seq, nullptr, q.reply, 1, kHeading, app, "Database unreachable : Try again later",
                             nullptr);
            answer();
            continue;
        }
        if (findContext() != 0) {
            answer();
            continue;
        }
        q.ctx->presented_key2 = q.ctx_key2;
        gGateCgiSeq = q.cgi_seq;
        gGateCurrentCnxId = -1;
        gGateAlarmFlag = 0;
        q.processed = 1;
        if (sigsetjmp(gGateEnviron, 1) == 0) {
            alarm(unsigned(gGateConfig.cgi_timeout > 0 ? gGateConfig.cgi_timeout : 1));
            q.result = gateProcessRequest(q.cgi_seq, q.new_context, q.reply, q.ctx, &q.page_size);
            q.returned = 1;
        }
        requestEnd();
        answer();
    }
}

}  // namespace

void gateAlarmHandler(int) {
    if (gGateGatewayState != GATE_STATE_RECONNECT && trace() && gAlarmLineLen > 0) {
        ssize_t w = write(STDOUT_FILENO, gAlarmLine, size_t(gAlarmLineLen));
        (void)w;
    }
    gGateAlarmFlag = 1;
    if (gGateJumpSafe) {
        gGateJumpSafe = 0;
        siglongjmp(gGateEnviron, 1);
    }
}

void gateInterrupt(int sig) {
    const char* fn = "gateInterrupt";
    const char* app = gGateConfig.application;
    alarm(0);
    std::string when = date();
    char msg[200];
    bool severe = sig == SIGILL || sig == SIGTRAP || sig == SIGFPE || sig == SIGBUS || sig == SIGSEGV || sig == SIGSYS;
    if (severe) {
        printf("\n%s ---- Gateway (%s, %ld) : (sig : %d received)\n", when.c_str(), app, pid(), sig);
        snprintf(msg, sizeof msg, "---- Gateway : INTERRUPTION (sig : %d). Severe error", sig);
        logErr(fn, __LINE__, msg);
        dbError() = 1;
        gGateAlarmFlag = 1;
        gRestart = 1;
    }
    printf("\n%s ---- Gateway (%s, %ld) : INTERRUPTION (sig : %d). Stop running\n", when.c_str(), app, pid(), sig);
    snprintf(msg, sizeof msg, "---- Gateway : INTERRUPTION (sig : %d). Stop running", sig);
    logErr(fn, __LINE__, msg);
    if (trace()) printf("%s ---- Gateway (%s, %ld) : Unregister operation\n", when.c_str(), app, pid());
    // The front end of a request that will never be answered hears of it now, not at its time-out.
    if (gInFlight && gReq.reply == 1 && gReq.cgi_seq > 0) {
        gInFlight = false;
        ipcsGatewayServing(gGateGatewayIndex, 0);
        ipcsOutgoingMessageSend(IPCS_ANSWER_SHUTDOWN, gReq.cgi_seq, gGateGatewayIndex, nullptr, nullptr);
    }
    if (gGateGatewayIndex >= 0) {
        int tries = 0;
        while (tries < 4 && ipcsGatewayUnregister(gGateGatewayIndex) != 0) ++tries;
        if (tries == 4) {
            logErr(fn, __LINE__, "Unable to Unregister the gateway");
            gExitStatus = 1;
        }
    }
    // The entry is free now: contexts are dropped without touching its counters.
    ctxtShutdown(-1, cursorCb(), releaseCb());
    rvqmTemplateFree();
    confMimeTypeFree();
#ifdef GATE_HAVE_PARAM_LIST
    if (gGateParLst) gateParamListFree(gGateParLst);
    gGateParLst = nullptr;
#endif
    if (gGateDatabase && gGateDatabase->base_disconnection && !gGateAlarmFlag) gGateDatabase->base_disconnection();
    printf("%s-Gateway (%s, %ld) : Shutdown done\n", date().c_str(), app, pid());
    fflush(stdout);
    std::string conf = gGateConfFile ? gGateConfFile : "";
    std::string exec = gGateExecFile ? gGateExecFile : "";
    configParamFree(&gGateConfig);
    if (gRestart && !exec.empty()) {
        logErr(fn, __LINE__, "Restarting...");
        // A program started by the supervisor has its bare name as argv[0]: it lives in bin/.
        if (exec.find('/') != std::string::npos) ipcsProcessStart(nullptr, nullptr, exec.c_str(), conf.c_str());
        else ipcsProcessStart(gGateMdkHome, "bin", exec.c_str(), conf.c_str());
    }
    systErrFileClose();
    exit(gExitStatus);
}

int gateMain(int argc, char** argv, const GateDatabase* db) {
    const char* fn = "main";
    gGateDatabase = db;
    gGateRequestExecutor = db && db->request_executor ? db->request_executor : gateTemplateCmdInst;
    gGateGatewayState = GATE_STATE_STARTING;
    gGateGatewayIndex = -1;
    const char* home = getenv("MDK_HOME");
    if (home && home[0]) {
        snprintf(gGateMdkHome, sizeof gGateMdkHome, "%s", home);
        systErrFileOpen(gGateMdkHome);
    }
    gGateExecFile = argc > 0 ? argv[0] : nullptr;
    if (argc != 2 && argc != 3) {
        logErrF(fn, __LINE__, "Command should be : %s <config-file>", argc > 0 ? argv[0] : "mdkgate");
        if (!gErrDesc) fprintf(stderr, "Command should be : %s <config-file>\n", argc > 0 ? argv[0] : "mdkgate");
        return 1;
    }
    gGateConfFile = argv[1];
    if (!home || !home[0]) {
        fputs("The 'MDK_HOME' env. variable must be set\n", stderr);
        return 1;
    }

    gDbType = db ? db->db_type : 99;
    static const char* const dbNames[] = {"", "DB2", "INFORMIX", "ORACLE", "SQL-SERVER", "SYBASE", "ODBC"};
    gDbTypeName = gDbType >= 1 && gDbType <= 6 ? dbNames[gDbType] : nullptr;
    switch (systOsType()) {
    case 1: gOsName = "AIX"; break;
    case 2: gOsName = "HP-UX"; break;
    case 3: gOsName = "IRIX"; break;
    case 4: gOsName = "NT"; break;
    case 5:
    case 6: gOsName = "SOLARIS"; break;
    default: gOsName = ""; break;
    }

    if (configParamLoad(gGateMdkHome, gGateConfFile, CONF_KIND_APPLICATION, gDbType, 1, &gGateConfig) != 0) {
        fputs("Configuration parameters could not be loaded\n", stderr);
        logErr(fn, __LINE__, "Configuration parameters could not be loaded");
        return 1;
    }
    if (confMimeTypeLoad(gGateMdkHome, "mime.types", &gGateConfig) != 0) {
        fputs("Mime types could not be loaded\n", stderr);
        logErr(fn, __LINE__, "Mime types could not be loaded");
        configParamFree(&gGateConfig);
        return 1;
    }
    if (gSystTrace & SYST_TRACE_CONF) {
        configParamDisp(stdout, "Configuration", 0, CONF_KIND_APPLICATION, gDbType, &gGateConfig);
        confMimeTypeDisp(stdout, "Mime types", 0);
    }
    snprintf(gSystApplication, sizeof gSystApplication, "%s", gGateConfig.application);
    install(SIGINT, onStopSignal);

    int index = -1;
    if (ipcsGatewayRegister(IPCS_KIND_GATEWAY, int(pid()), gGateConfig.application, gGateMdkHome, gGateConfig.tmp_dir,
                            gGateConfig.cgi_name, gGateConfig.max_gateway, gGateConfig.max_timer,
                            gGateConfig.max_context, gGateConfig.cgi_timeout, gDbType, &index) != 0) {
        const char* why = ipcsSupervisorRun() != 0 ? "Supervisor not launched !" : "Unable to Register gateway";
        fprintf(stderr, "%s\n", why);
        logErr(fn, __LINE__, why);
        confMimeTypeFree();
        configParamFree(&gGateConfig);
        return 1;
    }
    gGateGatewayIndex = index;

    if (ctxtInit(gGateConfig.max_context, gGateConfig.max_variable, gGateConfig.max_cur_in_context,
                 gGateConfig.max_file_in_context) != 0) {
        fputs("Unable to Allocate context array\n", stderr);
        logErr(fn, __LINE__, "Unable to Allocate context array");
        gExitStatus = 1;
        gateInterrupt(0);
    }
    if (db && db->base_connection && db->base_connection(&gGateConfig, &gGateBanalCnxId) != 0) {
        if (gGateConfig.db_reconnect_delay < 1) {
            logErrF(fn, __LINE__, "Cannot connect to database using '%s'.", gGateConfig.db_user);
            gExitStatus = 1;
            gGateAlarmFlag = 1;  // nothing to close
            gateInterrupt(0);
        }
        setState(GATE_STATE_RECONNECT, IPCS_STATE_DISC);
    }
    gateServerUrlReset();
#ifdef GATE_HAVE_PARAM_LIST
    if (gateParamListInit(gGateConfig.max_param_nb, &gGateParLst) != 0) {
        fputs("columns list Allocation failed\n", stderr);
        logErr(fn, __LINE__, "columns list Allocation failed.");
        gExitStatus = 1;
        gateInterrupt(0);
    }
#endif
    if (rvqmTemplateAlloc(gGateConfig.max_template) != 0) {
        puts("Templates array cannot be allocated");
        logErr(fn, __LINE__, "Templates array cannot be allocated");
        gExitStatus = 1;
        gateInterrupt(0);
    }
    if (gGateConfig.template_nb > 0) {
        printf("\nParsing Initial Templates");
        UserContext* scratch = nullptr;
        if (ctxtAdd(-1, &gGateConfig, pid(), gGateConfig.user_timeout_min, gDbTypeName, "", "", nullptr, nullptr,
                    gGateBanalCnxId, &scratch) != 0) {
            puts("Templates array cannot be allocated");
            logErr(fn, __LINE__, "Templates array cannot be allocated");
            gExitStatus = 1;
            gateInterrupt(0);
        }
        for (int i = 0; i < gGateConfig.template_nb; ++i) {
            const TemplateItem& t = gGateConfig.templates[i];
            printf(".");
            ContextVariable* slot = nullptr;
            if (ctxtVarSet(scratch, &slot, "p_cnf_dir", t.dir, CTXT_VAR_PERSISTENT) != 0) {
                puts("Templates array cannot be allocated");
                logErr(fn, __LINE__, "Templates array cannot be allocated");
                gExitStatus = 1;
                ctxtDel(-1, scratch, nullptr, nullptr);
                gateInterrupt(0);
            }
            fflush(stdout);
            int32_t rows = 0, fetches = 0;
            if (rvqmTmplInstance(t.name, stdout, nullptr, nullptr, 0, 0, 0, &rows, &fetches, 0, scratch, &gGateConfig,
                                 nullptr, nullptr, 0) != 0)
                logErrF(fn, __LINE__, "Template '%s cannot be parsed", t.name);
        }
        printf(".\n");
        fflush(stdout);
        ctxtDel(-1, scratch, nullptr, nullptr);
    }
    gAlarmLineLen = snprintf(gAlarmLine, sizeof gAlarmLine, "GATEWAY (%.32s, %ld) : ALARM INTERRUPTION SIGNAL\n",
                             gGateConfig.application, pid());
    installSignals();
    bool disconnected = gGateGatewayState == GATE_STATE_RECONNECT;
    printf("%s-Gateway (%s, %ld) : Ready %s(Log File : %s)\n", date().c_str(), gGateConfig.application, pid(),
           disconnected ? "-disconnected- " : "", gErrFilename);
    fflush(stdout);
    logErrF(fn, __LINE__, "---- Gateway : Ready (Log File : %s)", gErrFilename);
    if (!disconnected) {
        setState(GATE_STATE_WAIT, IPCS_STATE_WAIT);
    } else {
        gReconnectSum = gGateConfig.db_reconnect_period;
        alarm(unsigned(gGateConfig.db_reconnect_period > 0 ? gGateConfig.db_reconnect_period : 1));
        reconnectAttempt();
    }
    loop();
}
