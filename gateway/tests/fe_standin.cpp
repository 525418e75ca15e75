// A stand-in gateway for the front-end tests: registers as a gateway of application "standin",
// answers each request with a page naming its arguments (after "sleep=N" seconds when asked),
// disarms the request's time-out, and leaves on Shutdown or SIGTERM as a gateway does.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "ipcs.h"
#include "systlog.h"

namespace {

int gIndex = -1;
// The handler does nothing but set this flag, which is of the type C guarantees can be written
// from a signal handler. The main loop looks at it each time the receive call returns, so the
// table is changed from the loop and not from inside the handler.
volatile sig_atomic_t gStop = 0;

void onTerm(int) { gStop = 1; }

// Unregistering is repeated until it reports 0, since an entry left behind would still show a
// gateway. _exit then ends the process without running exit handlers or flushing stdio, which is
// why the page file is closed before this can be reached.
[[noreturn]] void leave(int status) {
    while (ipcsGatewayUnregister(gIndex) != 0) {
    }
    _exit(status);
}

}  // namespace

int main(int, char**) {
    const char* home = getenv("MDK_HOME");
    if (!home) return 1;
    systErrFileOpen(home);
    snprintf(gSystApplication, sizeof gSystApplication, "standin");
    // The handler is installed before the entry is taken, so that a SIGTERM arriving once the
    // entry exists sets the flag instead of ending the process with its entry still in use.
    struct sigaction sa{};
    sa.sa_handler = onTerm;
    sigaction(SIGTERM, &sa, nullptr);
    char h[84], tmp[84], cgi[84];
    // Registration fills tmp with the exchange directory kept in the table, and the request and
    // page paths below are built on it.
    if (ipcsGatewayRegister(IPCS_KIND_GATEWAY, getpid(), "standin", h, tmp, cgi, 0, 0, 4, 5, 99, &gIndex) != 0)
        return 1;
    // A freshly registered entry is in the starting state; it shows as waiting for requests from
    // here on.
    ipcsGatewayModeSet(gIndex, IPCS_STATE_WAIT);
    bool down = false;
    bool ack = false;
    for (;;) {
        int type = 0, seq = 0, ctx = 0, k1 = 0, k2 = 0, reply = 0, nopage = 0, timer = -1, timeout = 0;
        uint32_t start = 0;
        char addr[32], user[32];
        // The first argument selects a read without waiting. It is 0 in normal service and 1 after
        // a Shutdown, so that the requests already queued are still answered before the process
        // leaves.
        int r = ipcsIncomingMessageGet(down ? 1 : 0, gIndex, &type, &seq, &start, &ctx, &k1, &k2, addr, user, &reply,
                                       &nopage, &timer, &timeout);
        if (gStop) leave(0);
        // Before a Shutdown a failed read just starts the loop again. After one it means the queue
        // is drained, and the acknowledgement, when asked for, goes to entry 0, the supervisor.
        if (r != 0) {
            if (!down) continue;
            if (ack) ipcsIncomingMessageSend(IPCS_MSG_SHUTDOWN_ACK, 0, 0, 0, -1, -1, -1, nullptr, nullptr, 0, 1, -1, 0);
            leave(0);
        }
        if (type == IPCS_MSG_SHUTDOWN) {
            down = true;
            ack = reply == 1;
            continue;
        }
        if (type != IPCS_MSG_NORMAL) continue;
        char path[300];
        // The name carries the sequence number as eight hex digits: 70000 is 0x11170, which gives
        // cgi00011170.var. The cast through uint32_t keeps a negative number at eight digits too.
        snprintf(path, sizeof path, "%s/cgi%08lx.var", tmp, static_cast<unsigned long>(uint32_t(seq)));
        std::string args;
        if (FILE* f = fopen(path, "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, f)) > 0) args.append(buf, n);
            fclose(f);
        }
        size_t s = args.find("sleep=");
        if (s != std::string::npos) sleep(unsigned(atoi(args.c_str() + s + 6)));
        snprintf(path, sizeof path, "%s/cgi%08lx.com", tmp, static_cast<unsigned long>(uint32_t(seq)));
        if (FILE* f = ipcsCreatComFile(path)) {
            fprintf(f, "<P>standin %d ctx %d: %s</P>\n", int(getpid()), ctx, args.c_str());
            fclose(f);
        }
        if (ctx == -1) ipcsGatewayContextNbDec(gIndex);
        // The answer goes out after the page file is closed, so a reader woken by it finds the
        // page complete.
        ipcsOutgoingMessageSend(IPCS_ANSWER, seq, getpid(), "text/html", nullptr);
        if (timer >= 0)
            ipcsIncomingMessageSend(IPCS_MSG_UNSET_TIMEOUT, timer, seq, 0, 0, 0, 0, nullptr, nullptr, 0, 1, -1, 0);
    }
}
