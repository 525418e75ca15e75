// Form post object: posts a sealed form to a plain-HTTP address and reads the whole answer.
#include "formsocket.h"
#include "sealclient.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <string>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Seals a form text, posts it over a plain socket and hands back either the server's answer or an
// error text. send_form drives the work: it seals the input, cuts the URL with parseURL and passes
// host, port and path to post. There, connecting, sending and reading each give null on success or
// an error text, and the first error skips the later steps and replaces the answer. The time-out
// kept here is shared by all these waits and read afresh at each one.
int form_timeout = 30;

const char* const kErrUrl = "error: invalid url\n";
const char* const kErrHttps = "error: https is not supported\n";
// This text is a format that post fills with the host name; the others are returned as they stand.
const char* const kErrHost = "error: can't find host %s.\n";
const char* const kErrSocket = "error: can't get socket\n";
const char* const kErrConnect = "error: can't connect\n";
const char* const kErrTimeout = "error: timed out\n";
const char* const kErrIo = "error: connection failed\n";

// The terminating zero is in the set, so a scan with this test cannot run past the end of the
// text.
bool ends_host(char c) {
    return c == '\0' || c == ':' || c == '/' || c == '"' || c == '>' || c == ' ' || c == '\t' ||
           c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool ends_path(char c) { return c != '/' && c != ':' && ends_host(c); }

char* copy_span(const char* from, size_t n) {
    char* s = static_cast<char*>(std::malloc(n + 1));
    if (!s) return nullptr;
    std::memcpy(s, from, n);
    s[n] = '\0';
    return s;
}

// The plain-HTTP post cannot protect an https address: such a URL is refused.
bool is_https(const char* url) {
    const char* colon = std::strchr(url, ':');
    return colon && colon - url == 5 && strncasecmp(url, "https", 5) == 0;
}

// At least one second, because poll takes 0 as no wait and a negative value as a wait without end.
int timeout_ms() { return (form_timeout < 1 ? 1 : form_timeout) * 1000; }

// Waits until fd is ready for `events`: 1 ready, 0 timed out, -1 failed.
int wait_for(int fd, short events) {
    pollfd p{fd, events, 0};
    for (;;) {
        int n = poll(&p, 1, timeout_ms());
        // A signal restarts the wait with the full time-out.
        if (n < 0 && errno == EINTR) continue;
        // A result of 1 also covers an error or hang-up on the socket, so callers learn the real
        // state from their next call on it.
        return n < 0 ? -1 : n;
    }
}

// Non-blocking connect bounded by the time-out: 0, or the error text.
const char* connect_bounded(int fd, const sockaddr* addr, socklen_t len) {
    // The descriptor stays non-blocking after the connection is made; send_all and read_all count
    // on this to bound their own waits.
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return kErrConnect;
    if (connect(fd, addr, len) < 0) {
        if (errno != EINPROGRESS) return kErrConnect;
        int ready = wait_for(fd, POLLOUT);
        if (ready == 0) return kErrTimeout;
        int err = 0;
        socklen_t errLen = sizeof err;
        // A failed connection makes the socket writable too, so only SO_ERROR tells success from
        // refusal.
        if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen) < 0 || err != 0)
            return kErrConnect;
    }
    return nullptr;
}

const char* send_all(int fd, const std::string& data) {
    size_t at = 0;
    while (at < data.size()) {
        // MSG_NOSIGNAL turns a connection closed by the server into an error return instead of a
        // SIGPIPE that would end the process. A call may take only part of the data, hence the
        // running offset.
        ssize_t n = send(fd, data.data() + at, data.size() - at, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return kErrIo;
            int ready = wait_for(fd, POLLOUT);
            if (ready == 0) return kErrTimeout;
            if (ready < 0) return kErrIo;
            continue;
        }
        at += static_cast<size_t>(n);
    }
    return nullptr;
}

// The answer is the header lines and the body exactly as received, so the stream is read
// whole until the server closes it.
const char* read_all(int fd, std::string& answer) {
    char block[1024];
    for (;;) {
        ssize_t n = recv(fd, block, sizeof block, 0);
        if (n > 0) {
            answer.append(block, static_cast<size_t>(n));
        } else if (n == 0) {
            return nullptr;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // The time-out bounds each silence, not the whole answer: a server that keeps sending
            // can take longer in total.
            int ready = wait_for(fd, POLLIN);
            if (ready == 0) return kErrTimeout;
            if (ready < 0) return kErrIo;
        } else {
            return kErrIo;
        }
    }
}

// HTTP/1.0 without keep-alive lets the server mark the end of its answer by closing, which
// read_all waits for. Content-Length counts the body alone, so a body of a=1 gives 3, without the
// line ends added after it.
std::string request(const char* path, const std::string& body) {
    std::string r = "POST ";
    r += path;
    r += " HTTP/1.0\r\n";
    r += "Content-Length: " + std::to_string(body.size()) + "\n";
    r += "Content-type: application/x-www-form-urlencoded\n\n";
    r += body;
    r += "\n\r\n";
    return r;
}

// Connects to the first address of the host and exchanges the request for the answer.
std::string post(const char* host, int port, const char* path, const std::string& body) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (!*host || getaddrinfo(host, service.c_str(), &hints, &found) != 0 || !found) {
        // The first snprintf only measures; the second writes the text, its final zero falling on
        // the string's own terminator.
        int n = std::snprintf(nullptr, 0, kErrHost, host);
        std::string text(static_cast<size_t>(n), '\0');
        std::snprintf(text.data(), text.size() + 1, kErrHost, host);
        return text;
    }
    int fd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        freeaddrinfo(found);
        return kErrSocket;
    }
    const char* err = connect_bounded(fd, found->ai_addr, found->ai_addrlen);
    // The address passed to connect lives in this list, so it is freed only after the attempt.
    freeaddrinfo(found);
    std::string answer;
    if (!err) err = send_all(fd, request(path, body));
    if (!err) err = read_all(fd, answer);
    close(fd);
    return err ? std::string(err) : answer;
}

}  // namespace

extern "C" {

void set_form_timeout(int seconds) { form_timeout = seconds < 1 ? 1 : seconds; }

char* strd(const char* text) { return copy_span(text, std::strlen(text)); }

int parseURL(const char* url, char** host, char** path) {
    *host = nullptr;
    *path = nullptr;
    const char* colon = std::strchr(url, ':');
    if (!colon || colon[1] != '/' || colon[2] != '/') return 0;
    const char* h = colon + 3;
    const char* end = h;
    while (!ends_host(*end)) ++end;

    long port = 80;
    const char* rest = end;
    if (*rest == ':') {
        port = 0;
        ++rest;
        // More than five digits is never a port; stop before the number could overflow.
        int digits = 0;
        // Up to six digits are taken, so 123456 is read in full and then refused by the range
        // test.
        while (*rest >= '0' && *rest <= '9' && digits <= 5) {
            port = port * 10 + (*rest++ - '0');
            ++digits;
        }
        if (*rest != '/' || port < 1 || port > 65535) return 0;
    }
    *host = copy_span(h, static_cast<size_t>(end - h));
    if (*rest == '/') {
        const char* pend = rest + 1;
        while (!ends_path(*pend)) ++pend;
        *path = copy_span(rest, static_cast<size_t>(pend - rest));
    } else {
        *path = strd("/");
    }
    // If either copy fails, both are released, and the caller sees the same result as for a bad
    // URL.
    if (!*host || !*path) {
        std::free(*host);
        std::free(*path);
        *host = *path = nullptr;
        return 0;
    }
    return static_cast<int>(port);
}

char* send_form(const char* url, const char* in, const char* rsa_key_name) {
    char* encrypted_info = rsa_encrypt(in);
    if (!encrypted_info) return nullptr;
    // A text with this word is a message from the sealing step, not sealed data; it goes to the
    // caller unposted, and ownership goes with it.
    if (std::strstr(encrypted_info, "RESULTS")) return encrypted_info;

    std::string form_input = encrypted_info;
    form_input += "&rsa_key_name=";
    form_input += rsa_key_name;
    std::free(encrypted_info);

    std::string form_output;
    char* host = nullptr;
    char* path = nullptr;
    int port = parseURL(url, &host, &path);
    if (port == 0)
        form_output = kErrUrl;
    else if (is_https(url))
        form_output = kErrHttps;
    else
        form_output = post(host, port, path, form_input);
    // Both are null when the URL was refused, which free accepts.
    std::free(host);
    std::free(path);
    return strd(form_output.c_str());
}

}  // extern "C"
