// Reading a PostgreSQL answer to its end whatever state the server leaves the session in, and
// naming a lost connection, for the client layers of both database bindings: a COPY that nobody
// feeds or reads would otherwise hand out the same result for ever.
#pragma once

#include <cctype>
#include <cstring>
#include <algorithm>
#include <libpq-fe.h>
#include <string>
#include <strings.h>

namespace pgresults {

// Why a COPY is refused, in the bindings' messages and as the reason sent to the server.
inline constexpr char kCopyRefused[] = "COPY is not supported: its data cannot pass through the gateway";

// Ends the COPY that r started, so that the rest of the answer can be read: data the server
// waits for is refused with kCopyRefused, data it sends is read to its end and dropped. True
// when r was such a result.
inline bool endCopy(PGconn* pg, const PGresult* r) {
    ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COPY_IN && st != PGRES_COPY_OUT && st != PGRES_COPY_BOTH) return false;
    if (st != PGRES_COPY_OUT) PQputCopyEnd(pg, kCopyRefused);
    if (st != PGRES_COPY_IN) {
        char* data = nullptr;
        // -1 at the end of the data, -2 when the session broke; 0 only without waiting.
        while (PQgetCopyData(pg, &data, 0) > 0) {
            PQfreemem(data);
            data = nullptr;
        }
    }
    return true;
}

// Reads and clears every result left of the request on the wire, ending any COPY on the way.
// True when one was a COPY.
inline bool drain(PGconn* pg) {
    bool copy = false;
    while (PGresult* r = PQgetResult(pg)) {
        bool ended = endCopy(pg, r);
        copy = copy || ended;
        PQclear(r);
        if (ended && PQstatus(pg) != CONNECTION_OK) break;
    }
    return copy;
}

// The text of a failure on a session whose connection was lost, named as such, with the first
// line of what was said of it: said (the server's message on leaving), else the session's own.
inline std::string lostText(PGconn* pg, const char* said = nullptr) {
    std::string msg = said ? said : pg ? PQerrorMessage(pg) : "";
    if (msg.compare(0, 8, "FATAL:  ") == 0) msg.erase(0, 8);
    msg.resize(std::min(msg.size(), msg.find('\n')));
    while (!msg.empty() && msg.back() == ' ') msg.pop_back();
    return "connection to the server lost" + (msg.empty() ? std::string() : ": " + msg);
}

// True when text is a COPY statement: its first word, after blanks, comments and opening
// parentheses, is COPY in any case.
inline bool isCopy(const char* text) {
    const char* p = text ? text : "";
    for (;;) {
        while (*p && (isspace(static_cast<unsigned char>(*p)) || *p == '(')) ++p;
        if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n') ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            int depth = 0;
            do {
                if (p[0] == '/' && p[1] == '*') ++depth, p += 2;
                else if (p[0] == '*' && p[1] == '/') --depth, p += 2;
                else ++p;
            } while (*p && depth > 0);
        } else {
            break;
        }
    }
    return strncasecmp(p, "copy", 4) == 0 && !isalnum(static_cast<unsigned char>(p[4])) && p[4] != '_' &&
           p[4] != '$';
}

}  // namespace pgresults
