// The CGI front end mdkcgi22: hands one HTTP request to a gateway-family process and copies its
// answer page back to the web server.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "cgiproc.h"
#include "parsearg.h"
#include "systlog.h"

namespace {

const char* const kSrc = "cgiproc";

struct Cgi {
    const char* home_link = nullptr;
};

// The status line of a CGI response: the web server makes it the HTTP status.
void statusLine(int status) { printf("Status: %d %s\n", status, cgipStatusReason(status)); }

void errorPage(void* self, int status, const char* text, const char* arg) {
    statusLine(status);
    parsShowLowError(stdout, 1, static_cast<Cgi*>(self)->home_link, "CGI error", nullptr, text, arg);
    fflush(stdout);
}

void serverVars(void*, IpcsServerVars* v) {
    *v = {getenv("AUTH_TYPE"),      getenv("GATEWAY_INTERFACE"), getenv("HTTPS"),
          getenv("HTTP_HOST"),      getenv("HTTP_USER_AGENT"),   getenv("REMOTE_HOST"),
          getenv("REQUEST_METHOD"), getenv("SCRIPT_NAME"),       getenv("SERVER_NAME"),
          getenv("SERVER_PORT"),    getenv("SERVER_PROTOCOL"),   getenv("SERVER_SOFTWARE"),
          getenv("SERVER_URL")};
}

// head: nothing of the answer has been written yet, so the page may still set the status.
int answerFailed(const char* var_path, const char* com_path, const char* home_link, const char* what, bool head) {
    unlink(var_path);
    unlink(com_path);
    char msg[700];
    snprintf(msg, sizeof msg, what, com_path);
    printErr(nullptr, kSrc, "cgipGatewayAnswer", __LINE__, msg);
    if (head) statusLine(500);
    parsShowLowError(stdout, 1, home_link, "CGI error", nullptr, "Problem on the host system", nullptr);
    fflush(stdout);
    return 255;
}

// Copies the answer page byte for byte and removes both exchange files.
int cgipGatewayAnswer(const char* var_path, const char* com_path, const char* home_link, const char* mime_type,
                      int status) {
    int fd = -1;
    if (ipcsReadOpenFile(com_path, &fd) != 0)
        return answerFailed(var_path, com_path, home_link, "GatewayAnswer. Error opening %s.", true);
    if (status != 0) statusLine(status);
    printf("Content-type: %s\n\n", mime_type);
    static char block[CGIP_BLOCK + 1];
    int done = 0;
    while (!done) {
        long count = 0;
        if (ipcsReadFetchFile(fd, &done, block, &count, CGIP_BLOCK) != 0)
            return answerFailed(var_path, com_path, home_link, "GatewayAnswer. Error fetching %s.", false);
        fwrite(block, 1, size_t(count), stdout);
    }
    unlink(var_path);
    unlink(com_path);
    fflush(stdout);
    return 0;
}

int gatewayAnswer(void* self, const char* var_path, const char* com_path, const char* mime_type, int status) {
    return cgipGatewayAnswer(var_path, com_path, static_cast<Cgi*>(self)->home_link, mime_type, status);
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
    return total < CGIP_ARG_BUFFER;
}

}  // namespace

int main() {
    openLog();
    Cgi cgi;
    cgi.home_link = getenv("SERVER_URL");
    CgipFrontEnd fe{};
    fe.fn = "main";
    fe.host_problem = "Problem on the host system";
    fe.comm_problem = "Communication problem on the host system";
    fe.remote_addr = getenv("REMOTE_ADDR");
    fe.remote_user = getenv("REMOTE_USER");
    fe.start = startTimer();
    fe.self = &cgi;
    fe.server_vars = serverVars;
    fe.error_page = errorPage;
    fe.gateway_answer = gatewayAnswer;
    static char args[CGIP_ARG_BUFFER];
    bool fits = argumentsFit();
    if (fits) ipcsGetVarBuf('&', args, sizeof args);
    return cgipRequestServe(&fe, args, fits ? 0 : 1);
}
