// mdknshost: a small web server that loads a plug-in and serves every HTTP request on a
// loopback port through the plug-in's service function, one request at a time.
// Usage: mdknshost MODULE [-f FUNCTION] [-p PORT] [-n HOSTNAME] [-o PORT_FILE] [-c COUNT]
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "nshost.h"

namespace {

typedef int (*ServiceFunction)(pblock*, Session*, Request*);

constexpr int kHeadTimeout = 30;  // seconds to wait for a request's head

volatile sig_atomic_t gStop = 0;

void onStop(int) { gStop = 1; }

struct Options {
    const char* module = nullptr;
    const char* function = "mdk_thr";
    int port = 0;
    const char* hostname = "localhost";
    const char* port_file = nullptr;
    long count = -1;  // requests to serve before ending; -1: until stopped
};

bool parseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool has_value = i + 1 < argc;
        if (a == "-f" && has_value) o->function = argv[++i];
        else if (a == "-p" && has_value) o->port = atoi(argv[++i]);
        else if (a == "-n" && has_value) o->hostname = argv[++i];
        else if (a == "-o" && has_value) o->port_file = argv[++i];
        else if (a == "-c" && has_value) o->count = atol(argv[++i]);
        else if (a[0] != '-' && !o->module) o->module = argv[i];
        else return false;
    }
    return o->module != nullptr;
}

int listenLoopback(int wanted, int* bound) {
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    int one = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(wanted));
    socklen_t len = sizeof a;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 64) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        close(s);
        return -1;
    }
    *bound = ntohs(a.sin_port);
    return s;
}

void badRequest(int sd) {
    static const char page[] = "HTTP/1.1 400 Bad Request\r\nconnection: close\r\ncontent-type: text/plain\r\n\r\n"
                               "bad request\n";
    send(sd, page, sizeof page - 1, MSG_NOSIGNAL);
}

// Closes after the response; what the client sent beyond what was read is taken first, or the
// connection would be reset under the client's last bytes.
void closeGently(int sd) {
    shutdown(sd, SHUT_WR);
    char sink[4096];
    for (int i = 0; i < 256; ++i) {
        pollfd p{sd, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) break;
        ssize_t got = read(sd, sink, sizeof sink);
        if (got <= 0) break;
    }
    close(sd);
}

void serveConnection(int sd, const char* ip, ServiceFunction service) {
    Session* sn = nsapiSessionCreate(sd, ip);
    Request* rq = nsapiRequestRead(sn, kHeadTimeout);
    if (!rq) {
        badRequest(sd);
    } else {
        pblock* pb = pblock_create(2);
        pblock_nvinsert("fn", "mdk_thr", pb);
        service(pb, sn, rq);
        nsapiResponseFinish(sn, rq);
        pblock_free(pb);
        nsapiRequestFree(rq);
    }
    nsapiSessionFree(sn);
    closeGently(sd);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, &o)) {
        fprintf(stderr, "usage: mdknshost MODULE [-f FUNCTION] [-p PORT] [-n HOSTNAME] [-o PORT_FILE] [-c COUNT]\n");
        return 2;
    }
    // The module stays loaded to the end: its process-wide state lives as long as the server.
    void* module = dlopen(o.module, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        fprintf(stderr, "mdknshost: %s\n", dlerror());
        return 1;
    }
    auto service = reinterpret_cast<ServiceFunction>(dlsym(module, o.function));
    if (!service) {
        fprintf(stderr, "mdknshost: no function %s in %s\n", o.function, o.module);
        return 1;
    }
    int s = listenLoopback(o.port, &port);
    if (s < 0) {
        perror("mdknshost: listen");
        return 1;
    }
    std::string hostname = o.hostname;
    server_hostname = hostname.empty() ? nullptr : hostname.data();

    struct sigaction sa{};
    sa.sa_handler = onStop;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);

    if (o.port_file) {
        std::string tmp = std::string(o.port_file) + ".tmp";
        FILE* f = fopen(tmp.c_str(), "w");
        if (!f || fprintf(f, "%d\n", port) < 0 || fclose(f) != 0 || rename(tmp.c_str(), o.port_file) != 0) {
            perror("mdknshost: port file");
            return 1;
        }
    }
    printf("mdknshost: serving %s on 127.0.0.1:%d\n", o.function, port);
    fflush(stdout);

    for (long served = 0; !gStop && (o.count < 0 || served < o.count);) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        int sd = accept4(s, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
        if (sd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            perror("mdknshost: accept");
            break;
        }
        char ip[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof ip);
        serveConnection(sd, ip, service);
        ++served;
    }
    close(s);
    return 0;
}
