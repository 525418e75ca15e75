// Helpers of the plug-in tests.
#include "ns_client.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ns {

namespace {

// Moves raw HTTP text between a test and a server, over loopback TCP or over a socket pair served
// by the plug-in on a second thread of this process. Both routes write the request first,
// optionally end the sending side, then read until the other end stops sending, so a server that
// keeps its side open blocks the caller. The response comes back as raw text, which split cuts
// into parts.
std::string readAll(int fd) {
    std::string out;
    char buf[8192];
    for (;;) {
        ssize_t got = read(fd, buf, sizeof buf);
        if (got <= 0) break;
        out.append(buf, size_t(got));
    }
    return out;
}

// send may take only part of the text, so the loop continues from the offset reached. MSG_NOSIGNAL
// turns a closed peer into an error return instead of a SIGPIPE that would end the test process.
void writeAll(int fd, const std::string& s) {
    size_t at = 0;
    while (at < s.size()) {
        ssize_t w = send(fd, s.data() + at, s.size() - at, MSG_NOSIGNAL);
        if (w <= 0) return;
        at += size_t(w);
    }
}

}  // namespace

std::string http(int port, const std::string& request, bool half_close) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return "";
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return "";
    }
    writeAll(s, request);
    if (half_close) shutdown(s, SHUT_WR);
    std::string out = readAll(s);
    close(s);
    return out;
}

Response split(const std::string& raw) {
    Response r;
    size_t eol = raw.find("\r\n");
    size_t end = raw.find("\r\n\r\n");
    if (eol == std::string::npos || end == std::string::npos) {
        r.body = raw;
        return r;
    }
    r.status = raw.substr(0, eol);
    // For "S\r\nA: b\r\n\r\nok", eol is 1 and end is 7: the head is the 6 bytes from 3, "A:
    // b\r\n", and the body starts at 11.
    r.head = raw.substr(eol + 2, end + 2 - (eol + 2));
    r.body = raw.substr(end + 4);
    return r;
}

Service service() {
    static void* module = dlopen(NS_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    if (!module) return nullptr;
    return reinterpret_cast<Service>(dlsym(module, "mdk_thr"));
}

std::string serve(const std::string& request, const std::function<void()>& meanwhile, bool half_close,
                  const char* ip, int* service_result) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) return "";
    writeAll(sv[1], request);
    if (half_close) shutdown(sv[1], SHUT_WR);
    Session* sn = nsapiSessionCreate(sv[0], ip);
    Request* rq = nsapiRequestRead(sn, 5);
    if (!rq) {
        nsapiSessionFree(sn);
        close(sv[0]);
        close(sv[1]);
        return "";
    }
    int result = -99;
    std::thread t([&] {
        pblock* pb = pblock_create(2);
        result = service()(pb, sn, rq);
        nsapiResponseFinish(sn, rq);
        pblock_free(pb);
        // Ends the stream for readAll on sv[1]; sv[0] is closed only after the join, so without
        // this the read would never return.
        shutdown(sv[0], SHUT_WR);
    });
    if (meanwhile) meanwhile();
    // The response is read while the service writes: a long page must not fill the pair.
    std::string out = readAll(sv[1]);
    t.join();
    if (service_result) *service_result = result;
    nsapiRequestFree(rq);
    nsapiSessionFree(sn);
    close(sv[0]);
    close(sv[1]);
    return out;
}

}  // namespace ns
