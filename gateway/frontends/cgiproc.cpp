// The CGI front end mdkcgi22: hands one HTTP request to a gateway-family process and copies its
// answer page back to the web server.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ipcs.h"
#include "parsearg.h"
#include "systlog.h"

namespace {

const char* const kSrc = "cgiproc";
constexpr size_t kArgBuffer = 20008;
constexpr long kBlock = 4098;
constexpr int kAdminIndex = 0;

enum { ARG_APPLICATION = 0, ARG_CTX = 1 };
const ParsWord kArgWords[] = {{"p_application", ARG_APPLICATION}, {"p_ctx", ARG_CTX}};

// What this run holds in the shared table; every failure gives it back before the page.
struct Request {
    const char* home_link = nullptr;
    char application[32] = "";
    int ctx_pid = -1;
    int ctx_index = -1;
    int ctx_key1 = -1;
    int ctx_key2 = -1;
    int cgi_seq = 0;
    int gate_index = -1;
    int timer_index = -1;
    int16_t cgi_timeout = 0;
    uint32_t start = 0;
    bool context_held = false;  // a new context reserved in the serving process
    bool timer_held = false;    // a time-out slot reserved, not yet armed
    bool timer_armed = false;
    char var_path[600] = "";
    char com_path[600] = "";
};

Request gReq;

void logErr(const char* fn, const char* msg) { printErr(nullptr, kSrc, fn, __LINE__, msg); }

// Gives back what the request still holds in the table.
void releaseHeld() {
    if (gReq.context_held) ipcsGatewayContextNbDec(gReq.gate_index);
    if (gReq.timer_held) ipcsGatewayContextNbDec(gReq.timer_index);
    if (gReq.timer_armed)
        ipcsIncomingMessageSend(IPCS_MSG_UNSET_TIMEOUT, gReq.timer_index, gReq.cgi_seq, gReq.start, 0, 0, 0,
                                nullptr, nullptr, 0, 1, -1, 0);
    gReq.context_held = gReq.timer_held = gReq.timer_armed = false;
}

void removeFiles(bool answer_too) {
    if (gReq.var_path[0]) unlink(gReq.var_path);
    if (answer_too && gReq.com_path[0]) unlink(gReq.com_path);
}

[[noreturn]] void errorPage(int status, const char* text, const char* arg = nullptr) {
    releaseHeld();
    parsShowLowError(stdout, 1, gReq.home_link, "CGI error", nullptr, text, arg);
    fflush(stdout);
    exit(status);
}

// The console, unless MDK_CGI_LOG names another file (a test's, or a host without console).
void openLog() {
    const char* log = getenv("MDK_CGI_LOG");
    gErrDesc = fopen(log && *log ? log : "/dev/console", log && *log ? "a" : "w");
    // The web server would show our standard error to the user: it goes nowhere.
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 2);
        if (null != 2) close(null);
    }
}

// Refuses arguments that would not fit whole: a cut argument would carry a wrong value.
bool argumentsFit() {
    size_t total = 0;
    if (const char* q = getenv("QUERY_STRING")) total = strlen(q);
    const char* method = getenv("REQUEST_METHOD");
    const char* cl = getenv("CONTENT_LENGTH");
    if (method && strcmp(method, "POST") == 0 && cl && atol(cl) > 0) total += size_t(atol(cl)) + 1;
    return total < kArgBuffer;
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

void readContext(const char* value) {
    if (strlen(value) != 24) {
        logErr("main", "User context corrupted");
        errorPage(255, "User context corrupted");
    }
    int v;
    if (hexField(value, 4, &v)) gReq.ctx_pid = v;
    if (hexField(value + 4, 4, &v)) gReq.ctx_index = v;
    if (hexField(value + 8, 8, &v)) gReq.ctx_key1 = v;
    if (hexField(value + 16, 8, &v)) gReq.ctx_key2 = v;
}

void readArguments(const char* args) {
    static char name[PARS_NAME_MAX + 1];
    static char value[PARS_VALUE_MAX + 1];
    const char* next = args;
    while (next) {
        const char* rest = nullptr;
        if (parsHtmlArgParse(next, name, value, &rest) != 0) errorPage(255, "HTTP bad argument string");
        next = rest;
        if (!rest && !name[0]) break;
        int16_t code = -1;
        if (parsValueSearch(kArgWords, 2, name, &code) != 0) continue;
        if (code == ARG_APPLICATION) snprintf(gReq.application, sizeof gReq.application, "%.31s", value);
        else readContext(value);
    }
}

void chooseServer(char* tmp_dir) {
    int reason = -1;
    char home[84] = "", cgi[84] = "";
    if (gReq.ctx_pid != -1) {
        if (ipcsCgiGatewayCheck(0, gReq.ctx_pid, gReq.ctx_index, &gReq.cgi_seq, &gReq.gate_index, home, tmp_dir,
                                cgi, &reason, &gReq.cgi_timeout) != 0) {
            char msg[80];
            snprintf(msg, sizeof msg, "gateway (pid: %ld) not correctly running", long(gReq.ctx_pid));
            logErr("main", msg);
            errorPage(255, reason == 1 ? "No Context Available : Try again later"
                                       : "Ravelquery application has been interrupted");
        }
        gReq.context_held = gReq.ctx_index == -1;
        return;
    }
    if (!gReq.application[0]) {
        logErr("main", "'p_application' or 'p_ctx' not found in the HTML args");
        errorPage(255, "Ravelquery application must be specified");
    }
    int pid = 0;
    if (ipcsCgiGatewayChoose(0, IPCS_KIND_GATEWAY, gReq.application, &gReq.cgi_seq, &gReq.gate_index, &pid, home,
                             tmp_dir, cgi, &reason, &gReq.cgi_timeout) != 0) {
        logErr("main", "GatewayChoose error.");
        if (reason == 1) errorPage(255, "No Context Available : Try again later");
        if (home[0]) errorPage(255, "Ravelquery application '%s' not launched", gReq.application);
        errorPage(255, "Ravelquery not launched");
    }
    gReq.context_held = true;
}

void chooseTimer() {
    if (gReq.gate_index == kAdminIndex) return;
    int reason = -1, seq = 0;
    int16_t unused = 0;
    if (ipcsCgiGatewayChoose(1, IPCS_KIND_TIMER, nullptr, &seq, &gReq.timer_index, nullptr, nullptr, nullptr,
                             nullptr, &reason, &unused) != 0) {
        gReq.timer_index = -1;
        logErr("main", "GatewayChoose error (TIMER).");
        errorPage(255, reason == 1 ? "Timer table is full : Try again later" : "At least one timer should be launched");
    }
    gReq.timer_held = true;
}

void writeArguments(const char* args) {
    IpcsServerVars server{};
    IpcsServerVars* sv = nullptr;
    if (gReq.ctx_index == -1) {
        server = {getenv("AUTH_TYPE"),      getenv("GATEWAY_INTERFACE"), getenv("HTTPS"),
                  getenv("HTTP_HOST"),      getenv("HTTP_USER_AGENT"),   getenv("REMOTE_HOST"),
                  getenv("REQUEST_METHOD"), getenv("SCRIPT_NAME"),       getenv("SERVER_NAME"),
                  getenv("SERVER_PORT"),    getenv("SERVER_PROTOCOL"),   getenv("SERVER_SOFTWARE"),
                  getenv("SERVER_URL")};
        sv = &server;
    }
    // A name already taken belongs to someone else: only our own half-written file is removed.
    struct stat st;
    bool taken = lstat(gReq.var_path, &st) == 0;
    if (taken || ipcsCreatVarFile(gReq.var_path, args, sv) != 0) {
        if (!taken) removeFiles(false);
        gReq.var_path[0] = '\0';
        errorPage(255, "Problem on the host system");
    }
}

void sendRequest() {
    if (gReq.timer_index >= 0) {
        if (ipcsIncomingMessageSend(IPCS_MSG_ARM_TIMEOUT, gReq.timer_index, gReq.cgi_seq, gReq.start, 0, 0, 0,
                                    nullptr, nullptr, 0, 1, -1, gReq.cgi_timeout + 2) != 0) {
            removeFiles(false);
            errorPage(255, "Communication problem on the host system");
        }
        gReq.timer_held = false;
        gReq.timer_armed = true;
    }
    const char* addr = getenv("REMOTE_ADDR");
    const char* user = getenv("REMOTE_USER");
    if (ipcsIncomingMessageSend(IPCS_MSG_NORMAL, gReq.gate_index, gReq.cgi_seq, gReq.start, gReq.ctx_index,
                                gReq.ctx_key1, gReq.ctx_key2, addr, user, 1, 0, gReq.timer_index, 0) != 0) {
        removeFiles(false);
        errorPage(255, "Communication problem on the host system");
    }
    // From here the context belongs to the serving process and the time-out to the timer.
    gReq.context_held = false;
}

// Copies the answer page byte for byte and removes both exchange files.
[[noreturn]] void cgipGatewayAnswer(const char* var_path, const char* com_path, const char* home_link,
                                    const char* mime_type) {
    int fd = -1;
    if (ipcsReadOpenFile(com_path, &fd) != 0) {
        unlink(var_path);
        unlink(com_path);
        char msg[700];
        snprintf(msg, sizeof msg, "GatewayAnswer. Error opening %s.", com_path);
        printErr(nullptr, kSrc, "cgipGatewayAnswer", __LINE__, msg);
        parsShowLowError(stdout, 1, home_link, "CGI error", nullptr, "Problem on the host system", nullptr);
        fflush(stdout);
        exit(255);
    }
    printf("Content-type: %s\n\n", mime_type);
    static char block[kBlock + 1];
    int done = 0;
    while (!done) {
        long count = 0;
        if (ipcsReadFetchFile(fd, &done, block, &count, kBlock) != 0) {
            unlink(var_path);
            unlink(com_path);
            char msg[700];
            snprintf(msg, sizeof msg, "GatewayAnswer. Error fetching %s.", com_path);
            printErr(nullptr, kSrc, "cgipGatewayAnswer", __LINE__, msg);
            parsShowLowError(stdout, 1, home_link, "CGI error", nullptr, "Problem on the host system", nullptr);
            fflush(stdout);
            exit(255);
        }
        fwrite(block, 1, size_t(count), stdout);
    }
    unlink(var_path);
    unlink(com_path);
    fflush(stdout);
    exit(0);
}

[[noreturn]] void waitAnswer() {
    int type = 0, sender = 0;
    char mime[32] = "";
    char ctx[24];
    if (ipcsOutgoingMessageGet(0, gReq.cgi_seq, &type, &sender, mime, ctx) != 0) {
        removeFiles(false);
        errorPage(255, "Communication problem on the host system");
    }
    switch (type) {
    case IPCS_ANSWER:
        gReq.timer_armed = false;  // the serving process disarms it
        cgipGatewayAnswer(gReq.var_path, gReq.com_path, gReq.home_link, mime[0] ? mime : "text/html");
    case IPCS_ANSWER_TIMEOUT: {
        gReq.timer_armed = false;
        removeFiles(true);
        logErr("main", "Timeout. No answer from the gateway.");
        char seconds[16];
        snprintf(seconds, sizeof seconds, "%d", int(gReq.cgi_timeout));
        errorPage(0, "Timeout : No gateway answer within %s seconds", seconds);
    }
    case IPCS_ANSWER_SHUTDOWN:
        removeFiles(true);
        errorPage(255, "Ravelquery application shutdown while processing request");
    default: errorPage(255, "Unexpected message type");
    }
}

}  // namespace

int main() {
    openLog();
    gReq.start = startTimer();
    static char args[kArgBuffer];
    gReq.home_link = getenv("SERVER_URL");
    if (!argumentsFit()) {
        logErr("main", "HTTP arguments too long");
        errorPage(255, "HTTP bad argument string");
    }
    ipcsGetVarBuf('&', args, sizeof args);
    readArguments(args);
    char tmp_dir[84] = "";
    chooseServer(tmp_dir);
    chooseTimer();
    snprintf(gReq.var_path, sizeof gReq.var_path, "%s/cgi%08lx.var", tmp_dir,
             static_cast<unsigned long>(uint32_t(gReq.cgi_seq)));
    snprintf(gReq.com_path, sizeof gReq.com_path, "%s/cgi%08lx.com", tmp_dir,
             static_cast<unsigned long>(uint32_t(gReq.cgi_seq)));
    writeArguments(args);
    sendRequest();
    waitAnswer();
}
