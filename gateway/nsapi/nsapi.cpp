// Our own web server plug-in interface: parameter blocks, request headers, the input buffer
// and the response, written to a plain socket.
#include "nshost.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

// Turns the bytes on a connected socket into request records for a plug-in, and the plug-in's
// status, headers and writes into an HTTP response. nsapiRequestRead fills the parameter blocks
// from the head, leaves body bytes in the session's buffer, and enters the request in gOpen.
// net_write looks the request up there by its socket and sends the head before the first bytes of
// a started response; nsapiResponseFinish sends it when no write did. The sent flag keeps the head
// from going out twice.
char* server_hostname = nullptr;
int port = 0;

namespace {

constexpr int kHeadMax = 65536;  // above the longest arguments the gateway takes

// The requests whose response is open, by socket: net_write only knows the socket. The server
// serves one request at a time on one thread, so a short list without a lock does.
struct OpenResponse {
    SYS_NETFD sd;
    Request* rq;
    OpenResponse* next;
};
OpenResponse* gOpen = nullptr;

// The newest request comes first in the list. Null means that the socket carries no open request,
// and net_write then sends the bytes as they are.
Request* openRequest(SYS_NETFD sd) {
    for (OpenResponse* o = gOpen; o; o = o->next)
        if (o->sd == sd) return o->rq;
    return nullptr;
}

// o points at the link that leads to the entry, so the first entry and a later one are unlinked
// the same way. A request not yet entered, as after a malformed head, is simply not found.
void forget(Request* rq) {
    for (OpenResponse** o = &gOpen; *o; o = &(*o)->next)
        if ((*o)->rq == rq) {
            OpenResponse* dead = *o;
            *o = dead->next;
            free(dead);
            return;
        }
}

bool sendAll(SYS_NETFD sd, const char* data, size_t n) {
    while (n > 0) {
        // send may take fewer bytes than asked, so the loop goes on with the rest. MSG_NOSIGNAL
        // makes a closed connection an error here instead of raising SIGPIPE.
        ssize_t w = send(sd, data, n, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w;
        n -= size_t(w);
    }
    return true;
}

const char* usualReason(int code) {
    switch (code) {
    case 200: return "OK";
    case 204: return "No Content";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Unknown";
    }
}

// A header value with a line end would start a header of its own: such a header is left out.
bool safeHeaderText(const char* s) {
    for (; *s; ++s)
        if (*s == '\r' || *s == '\n') return false;
    return true;
}

bool sendHead(SYS_NETFD sd, Request* rq) {
    // Marked before the sending: after a failure part of the head may have left, and a second try
    // would send it again.
    rq->sent = 1;
    int code = rq->status > 0 ? rq->status : 500;
    std::string head = "HTTP/1.1 " + std::to_string(code) + " " + (rq->reason[0] ? rq->reason : usualReason(code)) +
                       "\r\n";
    for (pb_entry* e = rq->srvhdrs->head; e; e = e->next)
        if (safeHeaderText(e->param->name) && safeHeaderText(e->param->value))
            head += std::string(e->param->name) + ": " + e->param->value + "\r\n";
    head += "\r\n";
    return sendAll(sd, head.data(), head.size());
}

char* copyText(const char* s) { return strdup(s ? s : ""); }

void lowerCase(std::string& s) {
    for (char& c : s) c = char(tolower(static_cast<unsigned char>(c)));
}

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    // CR is in this set because a line cut at its LF still ends in it.
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Reads until the blank line that ends the head; its length (with the blank line), or -1.
int readHead(netbuf* nb, int timeout) {
    for (;;) {
        // The scan starts over after each read, so an end split over two reads is found. In "GET /
        // HTTP/1.0\n\n" the first LF is at index 14 and the length is 16.
        for (int i = 0; i + 1 < nb->cursize; ++i) {
            if (nb->inbuf[i] == '\n' && nb->inbuf[i + 1] == '\n') return i + 2;
            if (i + 3 < nb->cursize && memcmp(nb->inbuf + i, "\r\n\r\n", 4) == 0) return i + 4;
        }
        if (nb->cursize >= nb->maxsize) return -1;
        pollfd p{nb->sd, POLLIN, 0};
        if (poll(&p, 1, timeout * 1000) <= 0) return -1;
        ssize_t got = read(nb->sd, nb->inbuf + nb->cursize, size_t(nb->maxsize - nb->cursize));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return -1;
        nb->cursize += int(got);
    }
}

bool parseRequestLine(const std::string& line, Request* rq) {
    size_t a = line.find(' ');
    // For "GET /a?x=1 HTTP/1.1" a is 3 and b is 10; the target is split at its '?' into uri "/a"
    // and query "x=1". A line without a second space, or with an empty method or target, is
    // refused.
    size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
    if (b == std::string::npos || a == 0 || b == a + 1) return false;
    std::string method = line.substr(0, a), target = line.substr(a + 1, b - a - 1), protocol = trimmed(line.substr(b + 1));
    if (protocol.rfind("HTTP/", 0) != 0 || target[0] != '/') return false;
    size_t q = target.find('?');
    pblock_nvinsert("method", method.c_str(), rq->reqpb);
    pblock_nvinsert("uri", target.substr(0, q).c_str(), rq->reqpb);
    pblock_nvinsert("protocol", protocol.c_str(), rq->reqpb);
    // A target that ends in '?' stores an empty query and one without '?' stores none, so a lookup
    // can tell them apart.
    if (q != std::string::npos) pblock_nvinsert("query", target.substr(q + 1).c_str(), rq->reqpb);
    rq->no_body = method == "HEAD";
    return true;
}

}  // namespace

extern "C" {

// The size hint is not used: the block is a list, and the null head from calloc is the empty one.
pblock* pblock_create(int) { return static_cast<pblock*>(calloc(1, sizeof(pblock))); }

void pblock_free(pblock* pb) {
    if (!pb) return;
    for (pb_entry* e = pb->head; e;) {
        pb_entry* next = e->next;
        param_free(e->param);
        free(e);
        e = next;
    }
    free(pb);
}

char* pblock_findval(const char* name, pblock* pb) {
    pb_param* p = _pblock_fr(name, pb, 0);
    return p ? p->value : nullptr;
}

pb_param* pblock_nvinsert(const char* name, const char* value, pblock* pb) {
    if (!name || !pb) return nullptr;
    auto* p = static_cast<pb_param*>(malloc(sizeof(pb_param)));
    auto* e = static_cast<pb_entry*>(malloc(sizeof(pb_entry)));
    p->name = copyText(name);
    p->value = copyText(value);
    e->param = p;
    e->next = nullptr;
    // Appended at the end, because lookups return the first match and so the earliest value of a
    // repeated name.
    pb_entry** tail = &pb->head;
    while (*tail) tail = &(*tail)->next;
    *tail = e;
    return p;
}

pb_param* _pblock_fr(const char* name, pblock* pb, int remove) {
    if (!name || !pb) return nullptr;
    for (pb_entry** e = &pb->head; *e; e = &(*e)->next) {
        if (strcmp((*e)->param->name, name) != 0) continue;
        pb_param* p = (*e)->param;
        if (remove) {
            pb_entry* dead = *e;
            *e = dead->next;
            free(dead);
        }
        return p;
    }
    return nullptr;
}

void param_free(pb_param* pp) {
    if (!pp) return;
    free(pp->name);
    free(pp->value);
    free(pp);
}

int request_header(const char* name, char** value, Session*, Request* rq) {
    *value = rq ? pblock_findval(name, rq->headers) : nullptr;
    return *value ? REQ_PROCEED : REQ_ABORTED;
}

// Overwrites the buffer from its start, so it is for the moment when pos has reached cursize;
// bytes not yet taken would be lost. pos becomes 1 because byte 0 is the return value: after
// reading "abc" it returns 'a' and leaves pos 1 and cursize 3.
int netbuf_next(netbuf* buf, int timeout) {
    for (;;) {
        pollfd p{buf->sd, POLLIN, 0};
        int ready = poll(&p, 1, timeout * 1000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return IO_ERROR;
        ssize_t got = read(buf->sd, buf->inbuf, size_t(buf->maxsize));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return IO_ERROR;
        if (got == 0) {
            buf->pos = buf->cursize = 0;
            return IO_EOF;
        }
        buf->cursize = int(got);
        buf->pos = 1;
        return buf->inbuf[0];
    }
}

int http_status(Session*, Request* rq, int code, const char* reason) {
    if (!rq || rq->sent) return REQ_ABORTED;
    rq->status = code;
    // A reason with a line end would break the status line, so it is stored as empty and sendHead
    // uses the usual text. A longer reason is cut to 63 characters.
    snprintf(rq->reason, sizeof rq->reason, "%s", reason && safeHeaderText(reason) ? reason : "");
    return REQ_PROCEED;
}

int http_start_response(Session*, Request* rq) {
    if (!rq) return REQ_ABORTED;
    rq->started = 1;
    return rq->no_body ? REQ_NOACTION : REQ_PROCEED;
}

int net_write(SYS_NETFD sd, const char* buf, int sz) {
    if (sz < 0) return IO_ERROR;
    Request* rq = openRequest(sd);
    // The head goes out for a HEAD request too; its body bytes are then dropped but reported as
    // written, so the plug-in needs no case of its own.
    if (rq && rq->started && !rq->sent && !sendHead(sd, rq)) return IO_ERROR;
    if (rq && rq->no_body) return sz;
    return sendAll(sd, buf, size_t(sz)) ? sz : IO_ERROR;
}

Session* nsapiSessionCreate(SYS_NETFD sd, const char* ip) {
    auto* sn = static_cast<Session*>(calloc(1, sizeof(Session)));
    sn->client = pblock_create(4);
    pblock_nvinsert("ip", ip, sn->client);
    sn->csd = sd;
    sn->inbuf = static_cast<netbuf*>(calloc(1, sizeof(netbuf)));
    sn->inbuf->sd = sd;
    sn->inbuf->maxsize = kHeadMax;
    sn->inbuf->inbuf = static_cast<unsigned char*>(malloc(kHeadMax));
    return sn;
}

void nsapiSessionFree(Session* sn) {
    if (!sn) return;
    pblock_free(sn->client);
    free(sn->inbuf->inbuf);
    free(sn->inbuf);
    free(sn);
}

Request* nsapiRequestRead(Session* sn, int timeout) {
    netbuf* nb = sn->inbuf;
    int head_len = readHead(nb, timeout);
    if (head_len < 0) return nullptr;
    auto* rq = static_cast<Request*>(calloc(1, sizeof(Request)));
    rq->vars = pblock_create(4);
    rq->reqpb = pblock_create(4);
    rq->headers = pblock_create(16);
    rq->srvhdrs = pblock_create(4);
    std::string head(reinterpret_cast<char*>(nb->inbuf), size_t(head_len));
    // Body bytes that came along with the head start here: with a head of 200 bytes and 250 read,
    // pos is 200 and 50 bytes wait in the buffer.
    nb->pos = head_len;
    size_t end = head.find('\n');
    bool ok = parseRequestLine(trimmed(head.substr(0, end)), rq);
    for (size_t at = end + 1; ok && at < head.size();) {
        size_t eol = head.find('\n', at);
        std::string line = head.substr(at, eol - at);
        at = eol + 1;
        if (trimmed(line).empty()) break;
        size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) {
            ok = false;
            break;
        }
        std::string name = line.substr(0, colon);
        lowerCase(name);
        pblock_nvinsert(name.c_str(), trimmed(line.substr(colon + 1)).c_str(), rq->headers);
    }
    if (!ok) {
        nsapiRequestFree(rq);
        return nullptr;
    }
    pblock_nvinsert("connection", "close", rq->srvhdrs);
    auto* o = static_cast<OpenResponse*>(malloc(sizeof(OpenResponse)));
    *o = {sn->csd, rq, gOpen};
    gOpen = o;
    return rq;
}

int nsapiResponseFinish(Session* sn, Request* rq) {
    if (!rq || rq->sent) return 0;
    if (!rq->started) rq->status = rq->status > 0 ? rq->status : 500;
    return sendHead(sn->csd, rq) ? 0 : IO_ERROR;
}

void nsapiRequestFree(Request* rq) {
    if (!rq) return;
    // Taken off the list before the memory goes, or net_write could reach a freed request through
    // gOpen.
    forget(rq);
    pblock_free(rq->vars);
    pblock_free(rq->reqpb);
    pblock_free(rq->headers);
    pblock_free(rq->srvhdrs);
    free(rq);
}

}  // extern "C"
