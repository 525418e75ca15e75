// Request processing of a gateway-family process: the request's arguments into its context, the
// applicative login, the template into the answer file, the gateway's error page; and the
// process-wide state that the statement executors share with the message loop.
#include "gateway.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "confmime.h"
#include "gatetpl.h"
#include "ipcs.h"
#include "parsearg.h"
#include "systlog.h"

GateConfig gGateConfig{};
char gGateMdkHome[256] = "";
char* gGateExecFile = nullptr;
char* gGateConfFile = nullptr;
int gGateGatewayIndex = -1;
int16_t gGateGatewayState = GATE_STATE_STARTING;
int32_t gGateCgiSeq = 0;
int16_t gGateCurrentCnxId = -1;
int16_t gGateBanalCnxId = -1;
DbcaParLst* gGateParLst = nullptr;
char gGateTmplSuffixStr[16] = "";
time_t gGateCurrentTime = 0;
sigjmp_buf gGateEnviron;
const GateDatabase* gGateDatabase = nullptr;
RvqmExecutor gGateRequestExecutor = gateTemplateInst;
volatile sig_atomic_t gGateAlarmFlag = 0;

namespace {

const char* const kSrc = "gateway";
constexpr long kArgsMax = 20000;
const char* const kHeading = "Gateway application '%s' error";

char gServerUrl[257] = "";
// The answer file while a request writes it; an abandoned request leaves it to the loop.
FILE* gAnswer = nullptr;

void closeAnswer(FILE* f) {
    if (f == gAnswer) gAnswer = nullptr;
    fclose(f);
}

void logErr(const char* fn, long line, const char* msg) { printErr(stderr, kSrc, fn, line, msg); }

std::string tmpPath(int32_t cgi_seq, const char* ext) {
    char buf[600];
    snprintf(buf, sizeof buf, "%s/cgi%08lx.%s", gGateConfig.tmp_dir, static_cast<unsigned long>(uint32_t(cgi_seq)),
             ext);
    return buf;
}

// A stale answer file of an earlier family under the same sequence number is replaced.
FILE* createAnswer(const std::string& path) {
    FILE* f = ipcsCreatComFile(path.c_str());
    if (!f && errno == EEXIST && unlink(path.c_str()) == 0) f = ipcsCreatComFile(path.c_str());
    return f;
}

// The server variables a front end appends after the browser's arguments for a new context.
const char* const kServerVars[] = {
    "p_auth_type", "p_gateway_interface", "p_https", "p_http_host", "p_http_user_agent", "p_remote_host",
    "p_request_method", "p_script_name", "p_server_name", "p_server_port", "p_server_protocol",
    "p_server_software", "p_server_url"};
constexpr int kServerVarNb = int(sizeof kServerVars / sizeof kServerVars[0]);

int serverVarRank(const std::string& name) {
    for (int i = 0; i < kServerVarNb; ++i)
        if (name == kServerVars[i]) return i;
    return -1;
}

struct Pair {
    std::string name;
    std::string value;
};

// Index of the first pair of the trailing run written by the front end: server variables in
// their fixed order. Only a new context's file has such a run.
size_t serverRunStart(const std::vector<Pair>& pairs, int new_context) {
    size_t start = pairs.size();
    if (new_context != 1) return start;
    int next_rank = kServerVarNb;
    while (start > 0) {
        int rank = serverVarRank(pairs[start - 1].name);
        if (rank < 0 || rank >= next_rank) break;
        next_rank = rank;
        --start;
    }
    return start;
}

void lower(std::string& s) {
    for (char& c : s) c = char(tolower(static_cast<unsigned char>(c)));
}

// The value of a set, non-empty variable, or "" when absent.
std::string nonEmptyVar(UserContext* ctx, const char* name, bool& present) {
    ContextVariable* v = nullptr;
    present = ctxtVarGet(ctx, name, &v) == 0 && v->value && v->value[0];
    return present ? std::string(v->value) : std::string();
}

// The argument string for a trace, without the value of a "usr_passwd" pair.
std::string traceArgs(const char* args) {
    std::string out;
    const char* p = args;
    while (*p) {
        const char* end = strchr(p, '&');
        size_t len = end ? size_t(end - p) : strlen(p);
        std::string pair(p, len);
        if (pair.compare(0, 11, "usr_passwd=") == 0) pair = "usr_passwd=";
        out += pair;
        if (!end) break;
        out += '&';
        p = end + 1;
    }
    return out;
}

// The login entry that fits the presented user and password; -1 when none.
int loginLevel(const std::string& user, bool has_user, const std::string& pass, bool has_pass) {
    for (int i = 0; i < gGateConfig.login_nb; ++i) {
        const LoginItem& l = gGateConfig.logins[i];
        bool fits;
        if (has_user && has_pass) fits = l.user && l.password && user == l.user && pass == l.password;
        else if (has_user) fits = l.user && user == l.user && !l.password;
        else fits = !l.user;
        if (fits) return l.level;
    }
    return -1;
}

}  // namespace

namespace {

int gAnswerStatus = 0;

// The HTTP status of each error page: a request the gateway cannot read is a bad request,
// a resource that may come back is unavailable, anything else is the server's failure.
int statusOfPage(const char* text) {
    static const struct {
        const char* text;
        int status;
    } kStatus[] = {{"HTTP bad argument string", 400},
                   {"Template must be defined", 400},
                   {"No context available : Try again later", 503},
                   {"Gateway timeout (may be a lock or a network failure)", 503},
                   {"Connection to database Lost (Database down or Network failure)", 503},
                   {"Database unreachable : Try again later", 503}};
    for (const auto& s : kStatus)
        if (text && strcmp(text, s.text) == 0) return s.status;
    return 500;
}

}  // namespace

int gateAnswerStatus() { return gAnswerStatus; }
void gateAnswerStatusReset() { gAnswerStatus = 0; }

int gateAnswerSend(int32_t cgi_seq, int sender, const char* mime_type, const char* p_ctx) {
    if (gAnswerStatus == 0) return ipcsOutgoingMessageSend(IPCS_ANSWER, cgi_seq, sender, mime_type, p_ctx);
    char status[8];
    snprintf(status, sizeof status, "%d", gAnswerStatus);
    return ipcsOutgoingMessageSend(IPCS_ANSWER_ERROR, cgi_seq, sender, status, p_ctx);
}

void gateServerUrlReset() { gServerUrl[0] = '\0'; }

void gateAnswerAbandon() {
    if (gAnswer) closeAnswer(gAnswer);
}

void gateShowLowError(int32_t cgi_seq, FILE* file, int reply, int home_link, const char* heading_format,
                      const char* heading_arg, const char* text_format, const char* text_arg) {
    const char* fn = "gateShowLowError";
    gAnswerStatus = statusOfPage(text_format);
    std::string path = tmpPath(cgi_seq, "com");
    if (!file) {
        file = createAnswer(path);
        if (!file) {
            char msg[700];
            snprintf(msg, sizeof msg, "Unable to open the '%s' file", path.c_str());
            printSysErr(stderr, kSrc, fn, __LINE__, msg);
            return;
        }
    }
    const char* home = nullptr;
    if (home_link == 1) home = gGateConfig.application_home_url[0] ? gGateConfig.application_home_url : gServerUrl;
    parsShowLowError(file, 0, home, heading_format, heading_arg, text_format, text_arg);
    closeAnswer(file);
    if (reply != 1) unlink(path.c_str());
}

int gateProcessRequest(int32_t cgi_seq, int new_context, int reply, UserContext* ctx, long* page_size) {
    const char* fn = "gateProcessRequest";
    *page_size = 0;
    gParsHtmlErrorMsg[0] = '\0';
    const char* app = gGateConfig.application;

    static char args[kArgsMax + 1];
    long size = 0;
    std::string varPath = tmpPath(cgi_seq, "var");
    std::string comPath = tmpPath(cgi_seq, "com");
    FILE* out = nullptr;
    if (ipcsReadVarComFile(varPath.c_str(), args, &size, kArgsMax) != 0 || !(out = createAnswer(comPath))) {
        gateShowLowError(cgi_seq, nullptr, reply, 1, kHeading, app, "Problem on the host system", nullptr);
        return -1;
    }
    gAnswer = out;
    bool trace = (gSystTrace & SYST_TRACE_GATE) != 0;
    if (trace) printf("Arguments buffer :'%s'\n", traceArgs(args).c_str());

    // Decode every pair first: the front end's server variables are told from the browser's by
    // their place at the end of a new context's file.
    std::vector<Pair> pairs;
    {
        static char name[PARS_NAME_MAX + 1];
        static char value[PARS_VALUE_MAX + 1];
        const char* next = args;
        while (next) {
            if (parsHtmlArgParse(next, name, value, &next) != 0) {
                logErr(fn, __LINE__, "Error parsing arguments from var file");
                gateShowLowError(cgi_seq, out, reply, 1, kHeading, app, "HTTP bad argument string", nullptr);
                return -1;
            }
            if (next) pairs.push_back({name, value});
        }
    }
    size_t serverFrom = serverRunStart(pairs, new_context);
    for (size_t i = 0; i < pairs.size(); ++i) {
        const Pair& p = pairs[i];
        if (p.name == "p_ctx") continue;
        if (i < serverFrom && ctxtArgNameReserved(p.name.c_str())) {
            if (trace) printf("Reserved argument '%s' ignored\n", p.name.c_str());
            continue;
        }
        // Only the front end's value may become the home link of other users' error pages.
        if (p.name == "p_server_url" && i >= serverFrom && !gServerUrl[0])
            snprintf(gServerUrl, sizeof gServerUrl, "%.256s", p.value.c_str());
        ContextVariable* slot = nullptr;
        if (ctxtVarSet(ctx, &slot, p.name.c_str(), p.value.c_str(), CTXT_VAR_REQUEST) != 0) {
            logErr(fn, __LINE__, "Cannot set variable in context");
            gateShowLowError(cgi_seq, out, reply, 1, kHeading, app, "No ressource on the host", nullptr);
            return -1;
        }
    }
    if (gSystTrace & SYST_TRACE_CTXT) ctxtVarsDisp(stdout, "Context variables", 0, ctx);

    if (new_context == 1 && gGateConfig.login_nb > 0) {
        // Logins are stored in lower case; the presented ones are compared the same way.
        bool hasUser = false, hasPass = false;
        std::string user = nonEmptyVar(ctx, "usr_name", hasUser);
        std::string pass = nonEmptyVar(ctx, "usr_passwd", hasPass);
        lower(user);
        lower(pass);
        int level = loginLevel(user, hasUser, pass, hasPass);
        if (level < 0) {
            logErr(fn, __LINE__, "Bad applicative login : MODRIKA ACCESS DENIED");
            gateShowLowError(cgi_seq, out, reply, 1, kHeading, app, "ACCESS DENIED TO APPLICATION : Go back and retry",
                             nullptr);
            return -1;
        }
        ctxtAuthLevelSet(ctx, level);
    } else if (new_context == 1) {
        ctxtAuthLevelSet(ctx, 0);
    }

    bool hasTmpl = false;
    std::string tmpl = nonEmptyVar(ctx, "p_tmpl", hasTmpl);
    if (!hasTmpl) {
        logErr(fn, __LINE__, "None template 'p_tmpl' is defined");
        gateShowLowError(cgi_seq, out, reply, 0, kHeading, app, "Template must be defined", nullptr);
        return 0;
    }
    gGateTmplSuffixStr[0] = '\0';
    parsTmplSuffixGet(tmpl.c_str(), gGateTmplSuffixStr);

    if (trace) printf("instanciate template file :'%s'\n", tmpl.c_str());
    int32_t rows = 0, fetches = 0;
    ctxtWatch(ctx, 1);
    int16_t r = rvqmTmplInstance(tmpl.c_str(), out, nullptr, nullptr, 0, 0, 0, &rows, &fetches, 0, ctx, &gGateConfig,
                                 gGateRequestExecutor, gateExternCall, 1);
    ctxtWatch(ctx, 0);
    if (r != 0) {
        gateShowLowError(cgi_seq, out, reply, 0, kHeading, app, "Template '%s' cannot be read", tmpl.c_str());
        return 0;
    }
    fflush(out);
    long end = ftell(out);
    *page_size = end > 0 ? end : 0;
    closeAnswer(out);
    if (reply != 1) unlink(comPath.c_str());
    return 0;
}

int gateContextRelease(UserContext* ctx) {
    const GateDatabase* db = gGateDatabase;
    if (!ctx || !db || ctx->trans_open != 1) return 0;
    if (db->rollback) db->rollback(ctx->cnx_id);
    if (db->free_connection) db->free_connection(ctx->cnx_id);
    ctx->trans_open = 0;
    ctx->cnx_id = -1;
    return 0;
}

int gateRequestExpired() { return gGateAlarmFlag ? 1 : 0; }

namespace {
struct sigaction gSavedChld;
int gChildDepth = 0;
}  // namespace

void gateChildBegin() {
    if (gChildDepth++ > 0) return;
    struct sigaction sa{};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGCHLD, &sa, &gSavedChld);
}

void gateChildEnd() {
    if (gChildDepth == 0 || --gChildDepth > 0) return;
    sigaction(SIGCHLD, &gSavedChld, nullptr);
}

int gateChildWait(pid_t pid, int* status) {
    // Polled, so that an alarm between a check and a blocking wait is never missed.
    for (;;) {
        pid_t r = waitpid(pid, status, WNOHANG);
        if (r == pid) return 0;
        if (r < 0 && errno != EINTR) return -1;
        if (gGateAlarmFlag) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            while (waitpid(pid, status, 0) < 0 && errno == EINTR) {
            }
            return -1;
        }
        struct timespec ts{0, 5 * 1000 * 1000};
        nanosleep(&ts, nullptr);
    }
}

int gateSystem(const char* command) {
    if (!command) return -1;
    if (gGateAlarmFlag) return -1;
    fflush(nullptr);
    gateChildBegin();
    pid_t pid = fork();
    if (pid < 0) {
        gateChildEnd();
        return -1;
    }
    if (pid == 0) {
        setpgid(0, 0);
        struct sigaction sa{};
        sa.sa_handler = SIG_DFL;
        sigemptyset(&sa.sa_mask);
        for (int s : {SIGALRM, SIGINT, SIGTERM, SIGPIPE, SIGHUP, SIGUSR1, SIGUSR2}) sigaction(s, &sa, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(pid, pid);
    int status = 0;
    int r = gateChildWait(pid, &status);
    gateChildEnd();
    return r == 0 ? status : -1;
}
