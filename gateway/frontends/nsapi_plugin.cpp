// The server plug-in front end mdkns22: the request road of the CGI front end run inside the
// web server process, through the server's plug-in interface.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "cgiproc.h"
#include "nsapi.h"
#include "parsearg.h"
#include "systlog.h"

namespace {

const char* const kSrc = "cgiproc";
const char* const kHeading = "NS-API error";
constexpr int kReadTimeout = 30;  // seconds for each refill of the request body

// What one request of the server hands the road; the texts belong to the server's blocks.
struct Plugin {
    Session* sn = nullptr;
    Request* rq = nullptr;
    const char* home_link = nullptr;
    char port_text[16] = "";
};

// The answer block buffer lives as long as the server process, as the log stream does.
char gBlock[CGIP_BLOCK + 1];
char gArgs[CGIP_ARG_BUFFER];
bool gLogOpen = false;

// The console, unless MDK_CGI_LOG names another file. The server's standard error would reach
// whatever takes its descriptor next if it were closed: it goes to /dev/null instead.
void openLog() {
    if (gLogOpen) return;
    gLogOpen = true;
    const char* log = getenv("MDK_CGI_LOG");
    gErrDesc = fopen(log && *log ? log : "/dev/console", log && *log ? "a" : "w");
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, 2);
        if (null != 2) close(null);
    }
}

std::string escaped(const char* text) {
    char* buf = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    if (!f) return "";
    parsHtmlEscape(f, text);
    fclose(f);
    std::string s(buf, len);
    free(buf);
    return s;
}

// A program text whose "%s" takes the escaped argument.
std::string formatted(const char* format, const char* arg) {
    std::string s = format;
    size_t at = s.find("%s");
    if (at != std::string::npos) s.replace(at, 2, arg ? escaped(arg) : "");
    return s;
}

void netText(Session* sn, const std::string& s) { net_write(sn->csd, s.data(), int(s.size())); }

void setContentType(Request* rq, const char* type) {
    while (pb_param* old = _pblock_fr("content-type", rq->srvhdrs, 1)) param_free(old);
    pblock_nvinsert("content-type", type, rq->srvhdrs);
}

}  // namespace

// The plug-in's error page; the server's headers carry its type.
void nsapiShowLowError(Session* sn, Request* rq, const char* home_link, const char* heading,
                       const char* heading_arg, const char* message, const char* message_arg) {
    setContentType(rq, "text/html");
    netText(sn, "<HTML>\n<HEAD>\n<TITLE>Ravelquery - Error</TITLE>\n");
    netText(sn, "</HEAD>\n<BODY BGCOLOR=\"FF8080\">\n");
    if (heading) netText(sn, "<H2>" + formatted(heading, heading_arg) + "</H2>\n");
    if (message) netText(sn, "<HR>\n" + formatted(message, message_arg) + ".\n");
    if (!home_link) netText(sn, "<HR>Use \"Back\" on your browser.\n");
    else if (*home_link) netText(sn, "<HR><A HREF=\"" + escaped(home_link) + "\" TARGET=\"_top\">Go to Server Home</A>\n");
    netText(sn, "<HR>Please contact your Ravelquery administrator.<HR>\n</BODY>\n</HTML>\n");
}

namespace {

int answerFailed(Session* sn, Request* rq, const char* var_path, const char* com_path, const char* home_link,
                 const char* what) {
    unlink(var_path);
    unlink(com_path);
    char msg[700];
    snprintf(msg, sizeof msg, what, com_path);
    printErr(nullptr, kSrc, "cgipGatewayAnswer", __LINE__, msg);
    http_status(sn, rq, 500, nullptr);
    nsapiShowLowError(sn, rq, home_link, kHeading, nullptr, "Problem on the host system ", nullptr);
    return 255;
}

// Copies the answer page byte for byte, zero bytes included, and removes both exchange files.
int cgipGatewayAnswer(Session* sn, Request* rq, const char* var_path, const char* com_path, const char* home_link,
                      const char* mime_type, int status) {
    int fd = -1;
    if (ipcsReadOpenFile(com_path, &fd) != 0)
        return answerFailed(sn, rq, var_path, com_path, home_link, "GatewayAnswer. Error opening %s.");
    // The head leaves with the first block: the status can still change here.
    if (status != 0) http_status(sn, rq, status, nullptr);
    setContentType(rq, mime_type);
    int done = 0;
    while (!done) {
        long count = 0;
        if (ipcsReadFetchFile(fd, &done, gBlock, &count, CGIP_BLOCK) != 0)
            return answerFailed(sn, rq, var_path, com_path, home_link, "GatewayAnswer. Error fetching %s.");
        if (count > 0 && net_write(sn->csd, gBlock, int(count)) == IO_ERROR) {
            // The client has gone: the rest of the page has nowhere to go.
            if (!done) close(fd);
            break;
        }
    }
    unlink(var_path);
    unlink(com_path);
    return 0;
}

void errorPage(void* self, int status, const char* text, const char* arg) {
    auto* p = static_cast<Plugin*>(self);
    http_status(p->sn, p->rq, status, nullptr);
    nsapiShowLowError(p->sn, p->rq, p->home_link, kHeading, nullptr, text, arg);
}

int gatewayAnswer(void* self, const char* var_path, const char* com_path, const char* mime_type, int status) {
    auto* p = static_cast<Plugin*>(self);
    return cgipGatewayAnswer(p->sn, p->rq, var_path, com_path, p->home_link, mime_type, status);
}

void serverVars(void* self, IpcsServerVars* v) {
    auto* p = static_cast<Plugin*>(self);
    snprintf(p->port_text, sizeof p->port_text, "%d", port);
    *v = {};
    v->http_host = pblock_findval("host", p->rq->headers);
    v->http_user_agent = pblock_findval("user-agent", p->rq->headers);
    v->request_method = pblock_findval("method", p->rq->reqpb);
    v->script_name = pblock_findval("uri", p->rq->reqpb);
    v->server_protocol = pblock_findval("protocol", p->rq->reqpb);
    v->remote_host = pblock_findval("ip", p->sn->client);
    v->server_name = server_hostname;
    v->server_port = p->port_text;
    v->server_software = "Netscape-Communications/1.12";
    v->server_url = p->home_link;
}

// The next byte of the request body from the connection's input buffer.
int bodyByte(netbuf* nb) {
    if (nb->pos < nb->cursize) return nb->inbuf[nb->pos++];
    return netbuf_next(nb, kReadTimeout);
}

// The query, then for a POST "&" (after a query) and the body up to "content-length" bytes, the
// end of the input, an input error or a zero byte. Arguments that would not fit whole are
// refused, the body left unread: 1 when they are.
int readArguments(Session* sn, Request* rq) {
    const char* query = pblock_findval("query", rq->reqpb);
    const char* method = pblock_findval("method", rq->reqpb);
    size_t len = query ? strlen(query) : 0;
    long body = 0;
    char* cl = nullptr;
    if (method && strcmp(method, "POST") == 0 && request_header("content-length", &cl, sn, rq) == REQ_PROCEED && cl)
        body = atol(cl);
    gArgs[0] = '\0';
    if (len + (body > 0 ? size_t(body) + 1 : 0) >= CGIP_ARG_BUFFER) return 1;
    memcpy(gArgs, query ? query : "", len);
    if (body > 0) {
        if (len > 0) gArgs[len++] = '&';
        for (long i = 0; i < body; ++i) {
            int c = bodyByte(sn->inbuf);
            if (c < 0 || c == 0) break;
            gArgs[len++] = char(c);
        }
    }
    gArgs[len] = '\0';
    return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int mdk_thr(pblock* pb, Session* sn, Request* rq) {
    (void)pb;
    openLog();
    uint32_t start = startTimer();
    int too_long = readArguments(sn, rq);
    while (pb_param* old = _pblock_fr("content-type", rq->srvhdrs, 1)) param_free(old);
    http_status(sn, rq, 200, nullptr);
    if (http_start_response(sn, rq) == REQ_NOACTION) return 0;

    Plugin p;
    p.sn = sn;
    p.rq = rq;
    std::string home;
    if (server_hostname && *server_hostname) {
        home = std::string("http://") + server_hostname;
        p.home_link = home.c_str();
    }
    CgipFrontEnd fe{};
    fe.fn = "mdk_thr";
    fe.host_problem = "Problem on the host system ";
    fe.comm_problem = "Communication problem on the host system ";
    fe.remote_addr = pblock_findval("ip", sn->client);
    fe.remote_user = nullptr;
    fe.start = start;
    fe.reattach = 1;
    fe.self = &p;
    fe.server_vars = serverVars;
    fe.error_page = errorPage;
    fe.gateway_answer = gatewayAnswer;
    cgipRequestServe(&fe, gArgs, too_long);
    return 0;
}
