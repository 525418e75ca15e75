// The front ends' request road: one request handed to a gateway-family process through the
// shared table, the exchange files and the two queues.
#include "cgiproc.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "parsearg.h"
#include "systlog.h"

namespace {

const char* const kSrc = "cgiproc";
constexpr int kAdminIndex = 0;

enum { ARG_APPLICATION = 0, ARG_CTX = 1 };
const ParsWord kArgWords[] = {{"p_application", ARG_APPLICATION}, {"p_ctx", ARG_CTX}};

// What one request holds in the shared table; every failure gives it back before its page.
struct Road {
    const CgipFrontEnd* fe = nullptr;
    char application[32] = "";
    int ctx_pid = -1;
    int ctx_index = -1;
    int ctx_key1 = -1;
    int ctx_key2 = -1;
    int cgi_seq = 0;
    int gate_index = -1;
    int timer_index = -1;
    int16_t cgi_timeout = 0;
    bool context_held = false;  // a new context reserved in the serving process
    bool timer_held = false;    // a time-out slot reserved, not yet armed
    bool timer_armed = false;
    char tmp_dir[84] = "";
    char var_path[600] = "";
    char com_path[600] = "";
    int status = 0;
};

void logErr(const Road& r, const char* msg) { printErr(nullptr, kSrc, r.fe->fn, __LINE__, msg); }

// Gives back what the request still holds in the table.
void releaseHeld(Road& r) {
    if (r.context_held) ipcsGatewayContextNbDec(r.gate_index);
    if (r.timer_held) ipcsGatewayContextNbDec(r.timer_index);
    if (r.timer_armed)
        ipcsIncomingMessageSend(IPCS_MSG_UNSET_TIMEOUT, r.timer_index, r.cgi_seq, r.fe->start, 0, 0, 0, nullptr,
                                nullptr, 0, 1, -1, 0);
    r.context_held = r.timer_held = r.timer_armed = false;
}

void removeFiles(const Road& r, bool answer_too) {
    if (r.var_path[0]) unlink(r.var_path);
    if (answer_too && r.com_path[0]) unlink(r.com_path);
}

// The HTTP status of each error page: a request that cannot be read is a bad request, a
// resource that may come back is unavailable, anything else is the server's failure.
int httpStatusOf(const char* text) {
    static const struct {
        const char* text;
        int status;
    } kStatus[] = {{"HTTP bad argument string", 400},
                   {"User context corrupted", 400},
                   {"Ravelquery application must be specified", 400},
                   {"No Context Available : Try again later", 503},
                   {"Timer table is full : Try again later", 503},
                   {"Timeout : No gateway answer within %s seconds", 503},
                   {"Ravelquery application '%s' cannot reach its database : Try again later", 503}};
    for (const auto& s : kStatus)
        if (strcmp(text, s.text) == 0) return s.status;
    return 500;
}

// Ends the request with an error page; always false, so that a step can return it.
bool fail(Road& r, int status, const char* text, const char* arg = nullptr) {
    releaseHeld(r);
    r.fe->error_page(r.fe->self, httpStatusOf(text), text, arg);
    r.status = status;
    return false;
}

bool hexField(const char* text, int width, int* out) {
    char buf[9];
    memcpy(buf, text, size_t(width));
    buf[width] = '\0';
    for (int i = 0; i < width; ++i)
        if (!isxdigit(static_cast<unsigned char>(buf[i]))) return false;
    unsigned long v = strtoul(buf, nullptr, 16);
    *out = width == 4 && v == 0xFFFF ? -1 : int(uint32_t(v));
    return true;
}

bool readContext(Road& r, const char* value) {
    if (strlen(value) != 24) {
        logErr(r, "User context corrupted");
        return fail(r, 255, "User context corrupted");
    }
    int v;
    if (hexField(value, 4, &v)) r.ctx_pid = v;
    if (hexField(value + 4, 4, &v)) r.ctx_index = v;
    if (hexField(value + 8, 8, &v)) r.ctx_key1 = v;
    if (hexField(value + 16, 8, &v)) r.ctx_key2 = v;
    return true;
}

bool readArguments(Road& r, const char* args) {
    static char name[PARS_NAME_MAX + 1];
    static char value[PARS_VALUE_MAX + 1];
    const char* next = args;
    while (next) {
        const char* rest = nullptr;
        if (parsHtmlArgParse(next, name, value, &rest) != 0) return fail(r, 255, "HTTP bad argument string");
        next = rest;
        if (!rest && !name[0]) break;
        int16_t code = -1;
        if (parsValueSearch(kArgWords, 2, name, &code) != 0) continue;
        if (code == ARG_APPLICATION) snprintf(r.application, sizeof r.application, "%.31s", value);
        else if (!readContext(r, value)) return false;
    }
    return true;
}

// One try of the choice; the header texts are cleared first, so that a failed try after a
// fresh attachment does not report what a stale table said.
int chooseOnce(Road& r, char* home, int* reason) {
    char cgi[84] = "";
    home[0] = r.tmp_dir[0] = '\0';
    *reason = -1;
    if (r.ctx_pid != -1)
        return ipcsCgiGatewayCheck(0, r.ctx_pid, r.ctx_index, &r.cgi_seq, &r.gate_index, home, r.tmp_dir, cgi, reason,
                                   &r.cgi_timeout);
    int pid = 0;
    return ipcsCgiGatewayChoose(0, IPCS_KIND_GATEWAY, r.application, &r.cgi_seq, &r.gate_index, &pid, home,
                                r.tmp_dir, cgi, reason, &r.cgi_timeout);
}

bool chooseServer(Road& r) {
    if (r.ctx_pid == -1 && !r.application[0]) {
        logErr(r, "'p_application' or 'p_ctx' not found in the HTML args");
        return fail(r, 255, "Ravelquery application must be specified");
    }
    char home[84];
    int reason = -1;
    int rc = chooseOnce(r, home, &reason);
    // A long-lived front end may hold the identifiers of a supervisor that has since restarted.
    if (rc != 0 && reason != 1 && r.fe->reattach == 1) {
        ipcsHandleReset();
        rc = chooseOnce(r, home, &reason);
    }
    if (r.ctx_pid != -1) {
        if (rc != 0) {
            char msg[80];
            snprintf(msg, sizeof msg, "gateway (pid: %ld) not correctly running", long(r.ctx_pid));
            logErr(r, msg);
            return fail(r, 255, reason == 1 ? "No Context Available : Try again later"
                                            : "Ravelquery application has been interrupted");
        }
        r.context_held = r.ctx_index == -1;
        return true;
    }
    if (rc != 0) {
        logErr(r, "GatewayChoose error.");
        if (reason == IPCS_REASON_FULL) return fail(r, 255, "No Context Available : Try again later");
        if (reason == IPCS_REASON_DISCONNECTED)
            return fail(r, 255, "Ravelquery application '%s' cannot reach its database : Try again later",
                        r.application);
        if (home[0]) return fail(r, 255, "Ravelquery application '%s' not launched", r.application);
        return fail(r, 255, "Ravelquery not launched");
    }
    r.context_held = true;
    return true;
}

bool chooseTimer(Road& r) {
    if (r.gate_index == kAdminIndex) return true;
    int reason = -1, seq = 0;
    int16_t unused = 0;
    if (ipcsCgiGatewayChoose(1, IPCS_KIND_TIMER, nullptr, &seq, &r.timer_index, nullptr, nullptr, nullptr, nullptr,
                             &reason, &unused) != 0) {
        r.timer_index = -1;
        logErr(r, "GatewayChoose error (TIMER).");
        return fail(r, 255,
                    reason == 1 ? "Timer table is full : Try again later" : "At least one timer should be launched");
    }
    r.timer_held = true;
    return true;
}

bool writeArguments(Road& r, const char* args) {
    snprintf(r.var_path, sizeof r.var_path, "%s/cgi%08lx.var", r.tmp_dir,
             static_cast<unsigned long>(uint32_t(r.cgi_seq)));
    snprintf(r.com_path, sizeof r.com_path, "%s/cgi%08lx.com", r.tmp_dir,
             static_cast<unsigned long>(uint32_t(r.cgi_seq)));
    IpcsServerVars server{};
    IpcsServerVars* sv = nullptr;
    if (r.ctx_index == -1) {
        r.fe->server_vars(r.fe->self, &server);
        sv = &server;
    }
    // A name already taken belongs to someone else: only our own half-written file is removed.
    struct stat st;
    bool taken = lstat(r.var_path, &st) == 0;
    if (taken || ipcsCreatVarFile(r.var_path, args, sv) != 0) {
        if (!taken) removeFiles(r, false);
        r.var_path[0] = '\0';
        return fail(r, 255, r.fe->host_problem);
    }
    return true;
}

bool sendRequest(Road& r) {
    if (r.timer_index >= 0) {
        if (ipcsIncomingMessageSend(IPCS_MSG_ARM_TIMEOUT, r.timer_index, r.cgi_seq, r.fe->start, 0, 0, 0, nullptr,
                                    nullptr, 0, 1, -1, r.cgi_timeout + 2) != 0) {
            removeFiles(r, false);
            return fail(r, 255, r.fe->comm_problem);
        }
        r.timer_held = false;
        r.timer_armed = true;
    }
    if (ipcsIncomingMessageSend(IPCS_MSG_NORMAL, r.gate_index, r.cgi_seq, r.fe->start, r.ctx_index, r.ctx_key1,
                                r.ctx_key2, r.fe->remote_addr, r.fe->remote_user, 1, 0, r.timer_index, 0) != 0) {
        removeFiles(r, false);
        return fail(r, 255, r.fe->comm_problem);
    }
    // From here the context belongs to the serving process and the time-out to the timer.
    r.context_held = false;
    return true;
}

void waitAnswer(Road& r) {
    int type = 0, sender = 0;
    char mime[32] = "";
    char ctx[24];
    if (ipcsOutgoingMessageGet(0, r.cgi_seq, &type, &sender, mime, ctx) != 0) {
        removeFiles(r, false);
        fail(r, 255, r.fe->comm_problem);
        return;
    }
    switch (type) {
    case IPCS_ANSWER:
        r.timer_armed = false;  // the serving process disarms it
        r.status = r.fe->gateway_answer(r.fe->self, r.var_path, r.com_path, mime[0] ? mime : "text/html", 0);
        return;
    case IPCS_ANSWER_ERROR: {
        r.timer_armed = false;
        int status = atoi(mime);
        r.status = r.fe->gateway_answer(r.fe->self, r.var_path, r.com_path, "text/html",
                                        status >= 400 && status <= 599 ? status : 500);
        return;
    }
    case IPCS_ANSWER_TIMEOUT: {
        r.timer_armed = false;  // the timer gives its slot back itself
        removeFiles(r, true);
        logErr(r, "Timeout. No answer from the gateway.");
        char seconds[16];
        snprintf(seconds, sizeof seconds, "%d", int(r.cgi_timeout));
        fail(r, 0, "Timeout : No gateway answer within %s seconds", seconds);
        return;
    }
    case IPCS_ANSWER_SHUTDOWN:
        removeFiles(r, true);
        fail(r, 255, "Ravelquery application shutdown while processing request");
        return;
    default: fail(r, 255, "Unexpected message type");
    }
}

}  // namespace

const char* cgipStatusReason(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 503: return "Service Unavailable";
    default: return "Internal Server Error";
    }
}

int cgipRequestServe(const CgipFrontEnd* fe, const char* args, int too_long) {
    Road r;
    r.fe = fe;
    if (too_long) {
        logErr(r, "HTTP arguments too long");
        fail(r, 255, "HTTP bad argument string");
        return r.status;
    }
    if (readArguments(r, args) && chooseServer(r) && chooseTimer(r) && writeArguments(r, args) && sendRequest(r))
        waitAnswer(r);
    return r.status;
}
