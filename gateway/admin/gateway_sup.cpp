// The supervisor mdkadmin: the control command of the gateway family and the process that owns
// its shared objects, starts the timers and gateways, and serves the administration templates.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/time.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "confmime.h"
#include "gateapisup.h"
#include "gatesupp.h"
#include "gatetpl.h"
#include "gatetplsup.h"
#include "gateway.h"
#include "ipcs.h"
#include "parsearg.h"
#include "systlog.h"

namespace {

const char* const kSrc = "gateway";
const char* const kConfFile = "mdkadmin.cnf";
const char* const kHeading = "Gateway application '%s' error";
constexpr int kDbNone = 99;
constexpr int kStopRounds = 30;
constexpr int kMaxReadFailures = 5;

enum { CMD_START = 3, CMD_STOP = 4, CMD_ABORT = 5, CMD_RESTART = 21, CMD_HELP = 22 };
const ParsWord kCommandWords[] = {
    {"abort", CMD_ABORT}, {"help", CMD_HELP}, {"restart", CMD_RESTART}, {"start", CMD_START}, {"stop", CMD_STOP}};

int gExitStatus = 0;
int gPid = 0;
char gOsName[16] = "";
bool gShutdownPending = false;
bool gContextsReady = false;

// The terminating handlers act at once only while the loop waits for a message, where it holds
// no lock, allocation or stream; otherwise the loop acts on the signal when it is back.
volatile sig_atomic_t gInWait = 0;
volatile sig_atomic_t gStopSignal = 0;

void logErr(const char* fn, const char* msg) { printErr(stderr, kSrc, fn, __LINE__, msg); }

// Both the terminal and the log hear of a start-up failure.
void startFailure(const char* text, FILE* terminal = stderr) {
    fprintf(terminal, "%s\n", text);
    fflush(terminal);
    logErr("main", text);
}

void usage(const char* prog) {
    fprintf(stderr, "Command should be : %s [ start | restart | stop | abort | help ]", prog);
}

void help(const char* p) {
    printf("%s          : Launch Ravelquery Supervisor alone\n", p);
    printf("%s start    : Launch Ravelquery using '%s' Config file,\n", p, kConfFile);
    printf("%s stop     : Shutdown Ravelquery (process all remaining messages)\n", p);
    printf("%s restart  : Shutdown Ravelquery, then Launch using '%s' Config file,\n", p, kConfFile);
    printf("%s abort    : Shutdown Abort Ravelquery (send SIGTERM to all processes)\n", p);
    printf("%s help     : Displays this help\n", p);
    printf("Prefer %s stop command to stop Ravelquery\n", p);
}

std::string dateNow() {
    char buf[32];
    time_t now = time(nullptr);
    struct tm tmv;
    localtime_r(&now, &tmv);
    strftime(buf, sizeof buf, "%d/%m/%y %H:%M:%S", &tmv);
    return buf;
}

const char* osName(int code) {
    switch (code) {
    case 1: return "AIX";
    case 2: return "HP-UX";
    case 3: return "IRIX";
    case 4: return "NT";
    case 5:
    case 6: return "SOLARIS";
    default: return "";
    }
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when pid runs a program of the family: a pid left in the table by a process that died
// may since belong to anyone, who must not receive our signals.
bool familyProcess(int pid) {
    if (pid <= 0) return false;
    char link[64], target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/%d/exe", pid);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    std::string name = baseName(target);
    const std::string deleted = " (deleted)";
    if (name.size() > deleted.size() && name.compare(name.size() - deleted.size(), deleted.size(), deleted) == 0)
        name.resize(name.size() - deleted.size());
    for (const char* fixed : {"mdkadmin", "mdktimer", "mdkgate", "mdkgate_o", "mdkgate_i"})
        if (name == fixed) return true;
    for (int i = 0; i < gGateConfig.application_nb; ++i)
        if (gGateConfig.applications && gGateConfig.applications[i].binary &&
            name == baseName(gGateConfig.applications[i].binary))
            return true;
    return false;
}

// Frees the entries whose pid no longer runs a program of the family, so that unregistering
// the supervisor signals only its own processes.
void forgetStrangers() {
    if (!gIpcsPtrShM || ipcsTableLock() != 0) return;
    for (int i = 1; i < IPCS_TABLE_ENTRIES; ++i) {
        GatewayTableEntry& e = gIpcsPtrShM->entries[i];
        if (e.state == IPCS_STATE_FREE || familyProcess(e.pid)) continue;
        char msg[96];
        snprintf(msg, sizeof msg, "Entry %d (pid %d) no longer runs a gateway program: freed", i, int(e.pid));
        logErr("gateInterrupt", msg);
        e.state = IPCS_STATE_FREE;
    }
    ipcsTableUnlock();
}

// ---- processes that end without unregistering ----

// The wait for a message wakes this often to look for ended processes, whose front ends wait.
constexpr int kWatchSeconds = 1;
// A program is started again at most once in this many seconds for the same application.
constexpr int kRestartSeconds = 5;

time_t gLastWatch = 0;

struct Restart {
    std::string key;  // application name, or "" for a timer
    time_t last = 0;
    int pending = 0;
};
std::vector<Restart> gRestarts;

// Only there to make the wait return.
void onWake(int) {}

void armWake(bool on) {
    struct itimerval it{};
    if (on) it.it_value.tv_sec = kWatchSeconds;
    setitimer(ITIMER_REAL, &it, nullptr);
}

std::string lowered(const char* text) {
    std::string s = text;
    for (char& c : s) c = char(tolower(static_cast<unsigned char>(c)));
    return s.substr(0, 31);
}

// The application that an item's configuration file names: a gateway registers under that
// name, which need not be the item's own. Empty when the file cannot be read or names none.
std::string configuredApplication(const ApplicationItem& item) {
    if (!item.conf_file) return std::string();
    FILE* f = fopen(item.conf_file, "r");
    if (!f) f = fopen((std::string(gGateMdkHome) + "/conf/" + item.conf_file).c_str(), "r");
    if (!f) return std::string();
    std::string found;
    char line[512];
    while (fgets(line, sizeof line, f)) {
        char key[32], value[128];
        if (sscanf(line, " %31s %127s", key, value) == 2 && strcmp(key, "application") == 0) {
            std::string v = value;
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            found = lowered(v.c_str());
        }
    }
    fclose(f);
    return found;
}

// The item that starts the gateways registered under name: by the item's name, else by the
// application its configuration file names.
const ApplicationItem* applicationItem(const char* name) {
    for (int i = 0; i < gGateConfig.application_nb; ++i) {
        const ApplicationItem& item = gGateConfig.applications[i];
        if (item.appli_name && item.binary && lowered(item.appli_name) == name) return &item;
    }
    for (int i = 0; i < gGateConfig.application_nb; ++i) {
        const ApplicationItem& item = gGateConfig.applications[i];
        if (item.appli_name && item.binary && configuredApplication(item) == name) return &item;
    }
    return nullptr;
}

Restart& restartOf(const std::string& key) {
    for (Restart& r : gRestarts)
        if (r.key == key) return r;
    gRestarts.push_back(Restart{key});
    return gRestarts.back();
}

// Starts what ended, each application at most once per kRestartSeconds; the rest waits.
void startPending() {
    time_t now = time(nullptr);
    for (Restart& r : gRestarts) {
        if (r.pending == 0 || now - r.last < kRestartSeconds) continue;
        const ApplicationItem* item = r.key.empty() ? nullptr : applicationItem(r.key.c_str());
        if (!r.key.empty() && !item) {
            char msg[160];
            snprintf(msg, sizeof msg, "No application item starts a gateway of '%s' again", r.key.c_str());
            logErr("main", msg);
            r.pending = 0;
            continue;
        }
        int rc = item ? ipcsProcessStart(gGateMdkHome, "bin", item->binary, item->conf_file)
                      : ipcsProcessStart(gGateMdkHome, "bin", "mdktimer", nullptr);
        char msg[160];
        if (item) snprintf(msg, sizeof msg, "Gateway of application '%s' started again", r.key.c_str());
        else snprintf(msg, sizeof msg, "Timer started again");
        logErr("main", rc == 0 ? msg : "Unable to Launch gateway.");
        r.last = now;
        --r.pending;
    }
}

// Frees the entries of timers and gateways whose process ended without unregistering, with
// the requests queued for them, and starts them again unless the family is stopping.
void watchProcesses() {
    gLastWatch = time(nullptr);
    if (!gIpcsPtrShM) return;
    bool stopping = gShutdownPending || gGateGatewayState == IPCS_STATE_DOWN;
    for (int i = 1; i < IPCS_TABLE_ENTRIES; ++i) {
        GatewayTableEntry& e = gIpcsPtrShM->entries[i];
        if (e.state == IPCS_STATE_FREE || (e.kind != IPCS_KIND_GATEWAY && e.kind != IPCS_KIND_TIMER)) continue;
        int pid = e.pid;
        if (ipcsProcessAlive(pid) == 1 && familyProcess(pid)) continue;
        std::string name(e.name, strnlen(e.name, sizeof e.name));
        bool timer = e.kind == IPCS_KIND_TIMER;
        if (ipcsGatewayForget(i) != 0 && gIpcsPtrShM->entries[i].state != IPCS_STATE_FREE) continue;
        char msg[200];
        snprintf(msg, sizeof msg, "%s%s%s (pid %d) ended without unregistering: its entry %d is freed",
                 timer ? "Timer" : "Gateway '", timer ? "" : name.c_str(), timer ? "" : "'", pid, i);
        logErr("main", msg);
        if (!stopping) ++restartOf(timer ? std::string() : name).pending;
    }
    if (stopping) gRestarts.clear();
    else startPending();
}

int unregisterSelf() {
    forgetStrangers();
    int tries = 0;
    int r = -1;
    while (tries < 4 && (r = ipcsGatewayUnregister(gGateGatewayIndex)) != 0) ++tries;
    return r;
}

void onStop(int sig) {
    if (gInWait) gateInterrupt(sig);
    gStopSignal = sig;
}

[[maybe_unused]] void onFault(int sig) { gateInterrupt(sig); }

void installSignals() {
    struct sigaction sa{};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onStop;
    for (int s : {SIGINT, SIGPIPE, SIGTERM}) sigaction(s, &sa, nullptr);
    sa.sa_handler = SIG_IGN;
    for (int s : {SIGHUP, SIGUSR1, SIGUSR2, SIGCHLD}) sigaction(s, &sa, nullptr);
    // The watch alarm interrupts only the wait for a message; other calls go on.
    sa.sa_handler = onWake;
    sa.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &sa, nullptr);
    sa.sa_flags = 0;
#ifndef __SANITIZE_ADDRESS__
    // The sanitizer reports these itself.
    if (!gSystDebug) {
        sa.sa_handler = onFault;
        for (int s : {SIGILL, SIGTRAP, SIGFPE, SIGBUS, SIGSEGV, SIGSYS}) sigaction(s, &sa, nullptr);
    }
#endif
}

void setState(int16_t state) {
    gGateGatewayState = state;
    ipcsGatewayStateChange(gGateGatewayIndex, state);
}

void parseInitialTemplates() {
    if (gGateConfig.template_nb <= 0) return;
    printf("\nParsing Initial Templates");
    UserContext* ctx = nullptr;
    if (ctxtAdd(-1, &gGateConfig, gPid, gGateConfig.user_timeout_min, nullptr, "", "", nullptr, nullptr, 0,
                &ctx) != 0) {
        startFailure("Templates array cannot be allocated", stdout);
        gExitStatus = 1;
        gateInterrupt(0);
    }
    for (int i = 0; i < gGateConfig.template_nb; ++i) {
        const TemplateItem& t = gGateConfig.templates[i];
        printf(".");
        ContextVariable* slot = nullptr;
        if (ctxtVarSet(ctx, &slot, "p_cnf_dir", t.dir ? t.dir : "", CTXT_VAR_PERSISTENT) != 0) {
            startFailure("Templates array cannot be allocated", stdout);
            gExitStatus = 1;
            gateInterrupt(0);
        }
        fflush(stdout);
        int32_t rows = 0, fetches = 0;
        if (rvqmTmplInstance(t.name, stdout, nullptr, nullptr, 0, 0, 0, &rows, &fetches, 0, ctx, &gGateConfig,
                             nullptr, nullptr, 0) != 0) {
            char msg[600];
            snprintf(msg, sizeof msg, "Template '%s cannot be parsed", t.name);
            printf("%s\n", msg);
            logErr("main", msg);
        }
    }
    printf(".\n");
    fflush(stdout);
    ctxtDel(-1, ctx, nullptr, nullptr);
}

void startProcesses() {
    int timers = gGateStartAlone == 1 ? 1 : gGateConfig.max_timer;
    for (int i = 0; i < timers; ++i) {
        if (ipcsProcessStart(gGateMdkHome, "bin", "mdktimer", nullptr) != 0) {
            startFailure("Unable to Launch timer");
            gExitStatus = 1;
            gateInterrupt(0);
        }
        sleep(1);
    }
    if (gGateStartAlone == 1) return;
    for (int a = 0; a < gGateConfig.application_nb; ++a) {
        const ApplicationItem& item = gGateConfig.applications[a];
        for (int n = 0; n < item.init_inst; ++n) {
            if (ipcsProcessStart(gGateMdkHome, "bin", item.binary, item.conf_file) != 0) {
                startFailure("Unable to Launch gateway");
                gExitStatus = 1;
                gateInterrupt(0);
            }
            sleep(3);
        }
    }
}

// One start-up pass; every pass after the first is a restart.
void startPass(bool first) {
    if (!first) {
        sleep(2);
        unregisterSelf();
    }
    if (configParamLoad(gGateMdkHome, kConfFile, CONF_KIND_SUPERVISOR, kDbNone, 1, &gGateConfig) != 0) {
        startFailure("Configuration parameters could not be loaded");
        exit(1);
    }
    if (confMimeTypeLoad(gGateMdkHome, "mime.types", &gGateConfig) != 0) {
        startFailure("Mime types could not be loaded");
        exit(1);
    }
    if (gSystTrace & SYST_TRACE_CONF) {
        configParamDisp(stdout, "Configuration", 0, CONF_KIND_SUPERVISOR, kDbNone, &gGateConfig);
        printf("\n");
        confMimeTypeDisp(stdout, "Mime types", 0);
    }
    snprintf(gSystApplication, sizeof gSystApplication, "-superv-");
    signal(SIGINT, onStop);
    gPid = int(getpid());
    char home[84], tmp[84], cgi[84];
    snprintf(home, sizeof home, "%.83s", gGateMdkHome);
    snprintf(tmp, sizeof tmp, "%.83s", gGateConfig.tmp_dir);
    snprintf(cgi, sizeof cgi, "%.83s", gGateConfig.cgi_name);
    if (ipcsGatewayRegister(IPCS_KIND_SUPERVISOR, gPid, "mdkadmin", home, tmp, cgi, gGateConfig.max_gateway,
                            gGateConfig.max_timer, gGateConfig.max_context, 0, kDbNone, &gGateGatewayIndex) != 0) {
        startFailure(ipcsSupervisorRun() == 0 ? "Supervisor already running !" : "Unable to Launch the Supervisor");
        exit(1);
    }
    if (first) {
        if (ctxtInit(gGateConfig.max_context, gGateConfig.max_variable, gGateConfig.max_cur_in_context,
                     gGateConfig.max_file_in_context) != 0) {
            startFailure("Unable to Allocate context array");
            gExitStatus = 1;
            gateInterrupt(0);
        }
        gContextsReady = true;
        if (gateParamListInit(gGateConfig.max_param_nb, &gGateParLst) != 0) {
            fputs("columns list Allocation failed\n", stderr);
            logErr("main", "columns list Allocation failed.");
            gExitStatus = 1;
            gateInterrupt(0);
        }
        if (rvqmTemplateAlloc(gGateConfig.max_template) != 0) {
            startFailure("Templates array cannot be allocated", stdout);
            gExitStatus = 1;
            gateInterrupt(0);
        }
        parseInitialTemplates();
    }
    installSignals();
    setState(IPCS_STATE_WAIT);
    gGateGatewayState = IPCS_STATE_STARTING;
    startProcesses();
    printf("%s-Supervisor (%ld) : Ready (Log File : %s)\n", dateNow().c_str(), long(gPid), gErrFilename);
    fflush(stdout);
    char msg[700];
    snprintf(msg, sizeof msg, "---- Supervisor : Ready (Log File : %s)", gErrFilename);
    logErr("main", msg);
    if (gGateGatewayState == IPCS_STATE_STARTING) setState(IPCS_STATE_WAIT);
}

const char* typeName(int type) {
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

bool gatewaysRegistered() {
    for (int i = 1; i < IPCS_TABLE_ENTRIES; ++i) {
        const GatewayTableEntry& e = gIpcsPtrShM->entries[i];
        if (e.state != IPCS_STATE_FREE && e.kind == IPCS_KIND_GATEWAY) return true;
    }
    return false;
}

// The gateways told to shut down, by entry and pid.
std::vector<std::pair<int, int>> gShutdownTold;

// Tells every registered gateway not told yet, such as one whose start began before the shutdown.
void shutdownGateways() {
    for (int i = 1; i < IPCS_TABLE_ENTRIES; ++i) {
        const GatewayTableEntry& e = gIpcsPtrShM->entries[i];
        if (e.state == IPCS_STATE_FREE || e.kind != IPCS_KIND_GATEWAY) continue;
        std::pair<int, int> who{i, int(e.pid)};
        if (std::find(gShutdownTold.begin(), gShutdownTold.end(), who) != gShutdownTold.end()) continue;
        gShutdownTold.push_back(who);
        ipcsProcessStop(2, IPCS_KIND_GATEWAY, nullptr, who.second, 1);
    }
}

struct Message {
    int type = 0, seq = 0, ctx_index = -1, key1 = 0, key2 = 0, reply = 0, no_page = 0, timer = -1, timeout = 0;
    uint32_t start = 0;
    char addr[32] = "", user[32] = "";
};

// Sets the variables every new context of the supervisor starts with.
bool newContextVariables(UserContext* ctx) {
    ContextVariable* slot = nullptr;
    auto set = [&](const char* name, const char* value, int kind) {
        slot = nullptr;
        return ctxtVarSet(ctx, &slot, name, value, kind) == 0;
    };
    if (!set("p_version", "2.2", CTXT_VAR_PERSISTENT) || !set("p_os", gOsName, CTXT_VAR_PERSISTENT)) return false;
    const struct {
        const char* name;
        const char* value;
    } db[] = {{"p_db_user", gGateConfig.db_user},
              {"p_db_password", gGateConfig.db_password},
              {"p_db_name", gGateConfig.db_name},
              {"p_db_server", gGateConfig.db_server}};
    for (const auto& d : db)
        if (d.value[0] && !set(d.name, d.value, CTXT_VAR_PERSISTENT)) return false;
    for (int i = 0; i < gGateConfig.variable_nb; ++i)
        if (!set(gGateConfig.variables[i].name, gGateConfig.variables[i].value, CTXT_VAR_REQUEST)) return false;
    return true;
}

// Serves a Normal Request; returns the "p_ctx" text of the answer (empty without context).
std::string serveNormal(const Message& m, bool* processed, long* size, int32_t* idle) {
    bool trace = (gSystTrace & SYST_TRACE_GATE) != 0;
    const char* app = gGateConfig.application;
    UserContext* ctx = nullptr;
    int new_context = 0;
    *idle = 0;
    if (m.ctx_index == -1) {
        if (trace) printf("---- Gateway (%s, %ld) : Create new context\n", app, long(gPid));
        if (ctxtAdd(gGateGatewayIndex, &gGateConfig, gPid, gGateConfig.user_timeout_min, nullptr, m.addr, m.user,
                    nullptr, nullptr, 0, &ctx) != 0) {
            ipcsGatewayContextNbDec(gGateGatewayIndex);
            gateShowLowError(gGateCgiSeq, nullptr, m.reply, 1, kHeading, app, "No context available : Try again later",
                             nullptr);
            return "";
        }
        if (!newContextVariables(ctx)) {
            ctxtDel(gGateGatewayIndex, ctx, nullptr, nullptr);
            gateShowLowError(gGateCgiSeq, nullptr, m.reply, 1, kHeading, app, "No resource on the host", nullptr);
            return "";
        }
        new_context = 1;
    } else if (ctxtGet(m.ctx_index, &gGateConfig, gPid, m.key1, gGateConfig.check_ip_address ? m.addr : nullptr,
                       m.user, idle, &ctx) != 0) {
        gateShowLowError(gGateCgiSeq, nullptr, m.reply, 1, kHeading, app,
                         "Already disconnected or timeout : Reconnect to application", nullptr);
        return "";
    }
    ctx->presented_key2 = m.key2;
    *processed = true;
    int r = gateProcessRequest(gGateCgiSeq, new_context, m.reply, ctx, size);
    ContextVariable* v = nullptr;
    // As in a gateway: a new context outlives its request only when the request needs it.
    bool unneeded = new_context == 1 && (gateAnswerStatus() != 0 || (!ctxtNeeded(ctx) && gGateConfig.login_nb <= 0));
    if (r != 0 || unneeded || ctxtVarGet(ctx, "disconnect", &v) == 0) {
        ctxtDel(gGateGatewayIndex, ctx, nullptr, nullptr);
        return "";
    }
    std::string p_ctx;
    if (ctxtVarGet(ctx, "p_ctx", &v) == 0 && v->value) p_ctx = v->value;
    ctxtTempVarsDel(ctx);
    return p_ctx;
}

void answer(const Message& m, const std::string& p_ctx) {
    char path[600];
    if (m.reply == 1) {
        const char* mime = nullptr;
        if (m.no_page == 1) {
            snprintf(path, sizeof path, "%s/cgi%08lx.com", gGateConfig.tmp_dir,
                     static_cast<unsigned long>(uint32_t(m.seq)));
            unlink(path);
        } else {
            mime = gRvqmMimeType[0] ? gRvqmMimeType : confMimeTypeSearch(gGateTmplSuffixStr);
            if (!mime) mime = "text/html";
        }
        gateAnswerSend(m.seq, gPid, mime, p_ctx.empty() ? nullptr : p_ctx.c_str());
    } else {
        snprintf(path, sizeof path, "%s/cgi%08lx.var", gGateConfig.tmp_dir, static_cast<unsigned long>(uint32_t(m.seq)));
        unlink(path);
    }
}

// The message loop; returns when a request asked for a restart.
void messageLoop() {
    int failures = 0;
    const char* app = gGateConfig.application;
    for (;;) {
        gGateTmplSuffixStr[0] = '\0';
        gRvqmMimeType[0] = '\0';
        gateAnswerStatusReset();
        bool trace = (gSystTrace & SYST_TRACE_GATE) != 0;
        if (trace) printf("\n---- Gateway (%s, %ld) : Waiting for a message ----\n", app, long(gPid));
        fflush(stdout);
        if (gGateGatewayState == IPCS_STATE_BUSY) setState(IPCS_STATE_WAIT);
        Message m;
        gInWait = 1;
        if (gStopSignal) gateInterrupt(gStopSignal);
        armWake(true);
        int r = ipcsIncomingMessageGet(0, gGateGatewayIndex, &m.type, &m.seq, &m.start, &m.ctx_index, &m.key1,
                                       &m.key2, m.addr, m.user, &m.reply, &m.no_page, &m.timer, &m.timeout);
        int recvErrno = errno;
        armWake(false);
        gInWait = 0;
        if (gStopSignal) gateInterrupt(gStopSignal);
        if (r != 0 && recvErrno == EINTR) {
            watchProcesses();
            if (gShutdownPending && !gatewaysRegistered()) gateInterrupt(0);
            if (gShutdownPending) shutdownGateways();
            continue;
        }
        if (gGateGatewayState == IPCS_STATE_WAIT) setState(IPCS_STATE_BUSY);
        gGateCurrentTime = time(nullptr);
        if (r != 0) {
            if (gGateGatewayState == IPCS_STATE_DOWN) gateInterrupt(0);
            char msg[128];
            snprintf(msg, sizeof msg, "Gateway (%s, %ld) : Unable to read the message queue", app, long(gPid));
            printSysErr(stderr, kSrc, "main", __LINE__, msg);
            if (++failures >= kMaxReadFailures) {
                snprintf(msg, sizeof msg, "Failure reading message queue after %d tries", kMaxReadFailures);
                logErr("main", msg);
                gateInterrupt(0);
            }
            sleep(2);
            continue;
        }
        gGateCgiSeq = m.seq;
        if (trace) {
            printf("---- Gateway (%s, %ld) : Received message from cgi '%08lx'\n", app, long(gPid),
                   static_cast<unsigned long>(uint32_t(m.seq)));
            printf("Message is '%s'\n", typeName(m.type));
        }
        failures = 0;
        if (time(nullptr) - gLastWatch >= kWatchSeconds) watchProcesses();
        int purged = 0;
        ctxtPurge(gGateGatewayIndex, gGateConfig.user_timeout, nullptr, nullptr, 0, &purged);
        switch (m.type) {
        case IPCS_MSG_SHUTDOWN:
            watchProcesses();
            if (!gatewaysRegistered()) gateInterrupt(0);
            gShutdownPending = true;
            gShutdownTold.clear();
            shutdownGateways();
            gGateGatewayState = IPCS_STATE_DOWN;
            continue;
        case IPCS_MSG_SHUTDOWN_ACK:
            if (gShutdownPending && !gatewaysRegistered()) gateInterrupt(0);
            if (gShutdownPending) shutdownGateways();
            continue;
        case IPCS_MSG_PURGE:
            if (!purged) ctxtPurgeOldest(gGateGatewayIndex, gGateConfig.user_timeout_min, nullptr, nullptr);
            continue;
        case IPCS_MSG_NORMAL: {
            gShutdownPending = false;
            bool processed = false;
            long size = 0;
            int32_t idle = 0;
            std::string p_ctx = serveNormal(m, &processed, &size, &idle);
            answer(m, p_ctx);
            if (processed)
                ipcsStatsUpdate(gGateGatewayIndex, endTimer(m.start), size, m.ctx_index == -1 ? 1 : 0, idle);
            break;
        }
        default:
            gateShowLowError(gGateCgiSeq, nullptr, m.reply, 0, kHeading, app, "Unexpected message type", nullptr);
            answer(m, "");
            break;
        }
        if (gGateGatewayState == IPCS_STATE_STARTING) return;
    }
}

// Acts on a running supervisor; returns the exit status, or -1 when a start is to follow.
int controlRunning(int16_t code, const char* prog) {
    // A supervisor entry whose pid runs another program is no supervisor.
    bool stale = false;
    if (ipcsProcStarter("main", 0) == 0 && gIpcsPtrShM) {
        const GatewayTableEntry& e = gIpcsPtrShM->entries[0];
        stale = e.state != IPCS_STATE_FREE && !familyProcess(e.pid);
    }
    ipcsHandleReset();
    int r = stale ? -1 : ipcsSupervisorStop(code == CMD_ABORT ? 1 : 2);
    if (r != 0) {
        fputs("Ravelquery Supervisor not running\n", stderr);
        ipcsHandleReset();
        ipcsRemove();
        return code == CMD_RESTART ? -1 : 1;
    }
    if (code == CMD_ABORT) {
        fputs("Ravelquery halted !\n", stdout);
        return 0;
    }
    fputs("Ravelquery is processing remaining messages\n", stdout);
    fflush(stdout);
    for (int i = 0; i < kStopRounds && ipcsSupervisorRun() == 0; ++i) {
        fputs(".", stdout);
        fflush(stdout);
        sleep(1);
    }
    if (ipcsSupervisorRun() != 0) {
        fputs("\nRavelquery successfully stopped.\n", stdout);
        fflush(stdout);
        return code == CMD_RESTART ? -1 : 0;
    }
    fprintf(stderr, "\nRavelquery could not shutdown within %d seconds\n", kStopRounds);
    fprintf(stderr, "Wait or try \"%s abort\" command instead\n", prog);
    return 1;
}

[[noreturn]] void runSupervisor() {
    fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        perror("fork");
        exit(1);
    }
    if (child > 0) exit(0);
    // Out of the terminal's session, so that its hangup and job control leave the family alone.
    setsid();
    const char* home = getenv("MDK_HOME");
    if (!home) {
        fputs("The 'MDK_HOME' env. variable must be set\n", stderr);
        exit(1);
    }
    snprintf(gGateMdkHome, sizeof gGateMdkHome, "%.255s", home);
    systErrFileOpen(gGateMdkHome);
    snprintf(gOsName, sizeof gOsName, "%s", osName(systOsType()));
    // Administration templates run the supervisor's procedures and COMMAND statements.
    gGateRequestExecutor = gateSupvTemplateInst;
    bool first = true;
    for (;;) {
        startPass(first);
        first = false;
        messageLoop();
        printf("---- Gateway (%s, %ld) : RESTART.\n", gGateConfig.application, long(gPid));
        configParamFree(&gGateConfig);
        confMimeTypeFree();
    }
}

}  // namespace

void gateInterrupt(int sig) {
    struct itimerval none{};
    setitimer(ITIMER_REAL, &none, nullptr);
    const char* app = gGateConfig.application;
    printf("\n%s ---- Gateway (%s, %ld) : INTERRUPTION (sig : %d). Stop running\n", dateNow().c_str(), app,
           long(gPid), sig);
    char msg[96];
    snprintf(msg, sizeof msg, "---- Gateway : INTERRUPTION (sig : %d). Stop running", sig);
    printErr(stderr, kSrc, "gateInterrupt", __LINE__, msg);
    if (gSystTrace & SYST_TRACE_GATE)
        printf("%s ---- Gateway (%s, %ld) : Unregister operation\n", dateNow().c_str(), app, long(gPid));
    if (unregisterSelf() != 0) {
        printErr(stderr, kSrc, "gateInterrupt", __LINE__, "Unable to Unregister the gateway");
        gExitStatus = 1;
    }
    gateSupvStateFree();
    configParamFree(&gGateConfig);
    confMimeTypeFree();
    rvqmTemplateFree();
    if (gContextsReady) ctxtShutdown(-1, nullptr, nullptr);
    if (gGateParLst) gateParamListFree(gGateParLst);
    gGateParLst = nullptr;
    printf("%s-Supervisor (%ld) : Shutdown done\n", dateNow().c_str(), long(gPid));
    fflush(stdout);
    exit(gExitStatus);
}

int main(int argc, char** argv) {
    gGateGatewayState = CMD_START;
    gGateExecFile = argv[0];
    gGateConfFile = const_cast<char*>(kConfFile);
    gGateStartAlone = 1;
    if (argc > 2) {
        usage(argv[0]);
        return 1;
    }
    if (argc == 2) {
        gGateStartAlone = 0;
        for (char* p = argv[1]; *p; ++p) *p = char(tolower(static_cast<unsigned char>(*p)));
        int16_t code = 0;
        if (parsValueSearch(kCommandWords, 5, argv[1], &code) != 0) {
            usage(argv[0]);
            return 1;
        }
        gGateGatewayState = code;
        if (code == CMD_HELP) {
            help(argv[0]);
            return 0;
        }
        if (code != CMD_START) {
            int r = controlRunning(code, argv[0]);
            if (r >= 0) return r;
            gGateGatewayState = CMD_START;
        }
    }
    runSupervisor();
}
