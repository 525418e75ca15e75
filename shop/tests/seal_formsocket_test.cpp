// Form post object: URL cutting, and posts to a loopback HTTP server run by the test.
#include "formsocket.h"
#include "seal_test_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace sealtest;

namespace {

// True also when the peer has closed, as poll reports that as an event too; a following recv then
// returns 0. On a listening socket it means that a connection waits to be accepted.
bool wait_readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}

// A listening socket on a free loopback port.
struct Listener {
    Listener() {
        // The port in the zeroed address is 0, so the system picks a free one at bind, and
        // getsockname reads it back for url().
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 4);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~Listener() { close(fd); }
    // Looks without accepting, so a test can check that no client has tried to connect, even one
    // that sent no data.
    bool pending(int ms) const { return wait_readable(fd, ms); }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
    }
    int fd = -1;
    int port = 0;
};

// Reads one request: the header up to its blank line and then the announced length of body
// and the three bytes that follow it.
std::string read_request(int fd) {
    std::string req;
    char buf[4096];
    // Until the header is complete the wanted size is unlimited, and the loop ends on a close, an
    // error or five seconds of silence.
    size_t want = std::string::npos;
    while (req.size() < want && wait_readable(fd, 5000)) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, static_cast<size_t>(n));
        // The request under test ends its header with two bare line feeds, although its first line
        // ends in CR LF. The length is taken only when it stands before that blank line, so text
        // in the body cannot be mistaken for it.
        size_t end = req.find("\n\n");
        size_t cl = req.find("Content-Length: ");
        if (end != std::string::npos && cl != std::string::npos && cl < end)
            want = end + 2 + std::stoul(req.substr(cl + 16)) + 3;
    }
    return req;
}

// Serves one connection in a thread: answers the request with `answer`, or, when silent,
// says nothing until the client goes away.
class LoopbackServer {
public:
    LoopbackServer(std::string answer, bool silent = false) {
        // The thread uses the members through this. It is started in the constructor body, when
        // listener_ and request_ already exist, and the destructor joins it before they go away.
        thread_ = std::thread([this, answer, silent] {
            // Bounded, so that a test whose client never connects still ends when the destructor
            // joins.
            if (!listener_.pending(10000)) return;
            int c = accept(listener_.fd, nullptr, nullptr);
            if (c < 0) return;
            request_ = read_request(c);
            if (!silent) {
                size_t at = 0;
                while (at < answer.size()) {
                    // MSG_NOSIGNAL turns a client that has gone away into an error return;
                    // otherwise SIGPIPE would end the test program.
                    ssize_t n = send(c, answer.data() + at, answer.size() - at, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    at += static_cast<size_t>(n);
                }
                // The answers used here carry no Content-Length, so closing the sending side is
                // what marks their end.
                shutdown(c, SHUT_WR);
            }
            char buf[256];
            // Reads on until the client closes. Closing with unread input could reset the
            // connection and lose the answer, and for a silent server this wait is what keeps the
            // connection open.
            while (wait_readable(c, 10000) && recv(c, buf, sizeof buf, 0) > 0) {
            }
            close(c);
        });
    }
    ~LoopbackServer() { join(); }
    // May be called more than once: request() joins first, and the destructor then finds nothing
    // left to join.
    void join() {
        if (thread_.joinable()) thread_.join();
    }
    std::string url(const std::string& path) const { return listener_.url(path); }
    // Joining first means the server thread has finished writing request_. It also means the call
    // blocks until the client is done, so tests call send_form before it.
    const std::string& request() {
        join();
        return request_;
    }

private:
    Listener listener_;
    std::string request_;
    std::thread thread_;
};

class SealFormSocket : public InTempDir {
protected:
    // The base class is set up first, so that the key file is written where the sealing looks for
    // it, the current directory. The time-out is put back to 30 because some tests lower it to 1.
    void SetUp() override {
        InTempDir::SetUp();
        write_key_of(1024);
        set_form_timeout(30);
    }
};

const std::string kHeader = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nServer: loop\r\n\r\n";

}  // namespace

// The path ends at a quote, a space or a closing angle bracket, as when a URL is cut out of HTML.
// A missing path becomes "/", and a colon after the first slash belongs to the path. An https URL
// is cut like the others, also with port 80; it is send_form that refuses it.
TEST(SealParseUrl, CutsHostPortAndPath) {
    struct Case {
        const char* url;
        int port;
        const char* host;
        const char* path;
    } cases[] = {
        {"http://shop.example/cgi-bin/x", 80, "shop.example", "/cgi-bin/x"},
        {"http://shop.example:8080/cgi-bin/x", 8080, "shop.example", "/cgi-bin/x"},
        {"http://shop.example", 80, "shop.example", "/"},
        {"http://shop.example/a/b\">link", 80, "shop.example", "/a/b"},
        {"http://shop.example/a b", 80, "shop.example", "/a"},
        {"http://shop.example>", 80, "shop.example", "/"},
        {"http://h:65535/p:q", 65535, "h", "/p:q"},
        {"https://secure.example/x", 80, "secure.example", "/x"},
        {"http:///x", 80, "", "/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        char* host = nullptr;
        char* path = nullptr;
        EXPECT_EQ(c.port, parseURL(c.url, &host, &path));
        Text h(host), p(path);
        EXPECT_EQ(c.host, h.str());
        EXPECT_EQ(c.path, p.str());
    }
}

// Covers a port without a path, missing slashes or scheme, and ports that are empty, 0, above
// 65535, too large for an int or followed by a letter.
TEST(SealParseUrl, RefusesInvalidUrls) {
    for (const char* url : {"http://shop.example:8080", "http:shop.example/x", "shop.example/x",
                            "http://h:/x", "http://h:0/x", "http://h:65536/x", "http://h:99999999999999/x",
                            "http://h:80x/y"}) {
        SCOPED_TRACE(url);
        // Starts from a non-null value, so the checks below fail if parseURL returns 0 without
        // setting both pointers to null.
        char* host = reinterpret_cast<char*>(1);
        char* path = reinterpret_cast<char*>(1);
        EXPECT_EQ(0, parseURL(url, &host, &path));
        EXPECT_EQ(nullptr, host);
        EXPECT_EQ(nullptr, path);
    }
}

TEST(SealStrd, Copies) {
    const char* s = "abc";
    Text c(strd(s));
    // Compares the addresses, not the characters: the copy must be a separate string.
    EXPECT_NE(s, c.p_);
    EXPECT_EQ("abc", c.str());
}

TEST_F(SealFormSocket, PostsTheSealedFormAndReturnsTheWholeAnswer) {
    std::string body(5000, 'b');  // well past the old 2047-character answer buffer
    // A running alphabet shows lost, repeated or shifted parts of the answer, which a body of one
    // letter would hide as long as its length was right.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
    LoopbackServer server(kHeader + body);
    Text answer(send_form(server.url("/cgi-bin/order").c_str(), "12345678", "shop1"));
    EXPECT_EQ(kHeader + body, answer.str());

    const std::string& req = server.request();
    // The length is made up of 337 characters from rsa_encrypt (8 characters of text sealed to 16
    // bytes, 32 digits) and 19 for "&rsa_key_name=shop1", together 356.
    const std::string head = "POST /cgi-bin/order HTTP/1.0\r\nContent-Length: 356\n"
                             "Content-type: application/x-www-form-urlencoded\n\n";
    ASSERT_EQ(head, req.substr(0, head.size()));
    std::string sent = req.substr(head.size());
    ASSERT_EQ(356u + 3u, sent.size());
    // These three bytes follow the body and are not counted in Content-Length.
    EXPECT_EQ("\n\r\n", sent.substr(356));
    std::string form = sent.substr(0, 356);
    auto f = form_fields(form);
    EXPECT_EQ("shop1", f["rsa_key_name"]);
    EXPECT_EQ("128", f["enKeyLen"]);
    // The key name is appended after sealing, so it is cut off to leave the text as rsa_encrypt
    // returned it.
    Opened o = open_with_openssl(form.substr(0, form.find("&rsa_key_name=")), key_pem(1024));
    EXPECT_EQ("12345678", o.plaintext) << o.error;
}

TEST_F(SealFormSocket, LongFormIsPostedWhole) {
    // Sealing pads 3000 bytes to 3008, which makes 6016 digits for rsa_data alone.
    std::string form(3000, 'q');  // sealed, the body passes 2047 characters
    LoopbackServer server(kHeader + "ok");
    Text answer(send_form(server.url("/x").c_str(), form.c_str(), "k"));
    EXPECT_EQ(kHeader + "ok", answer.str());
    const std::string& req = server.request();
    size_t start = req.find("\n\n") + 2;
    std::string sent = req.substr(start, req.size() - start - 3);
    // Cuts the number out of the Content-Length line and compares it with the bytes that really
    // arrived, less the three trailing ones.
    EXPECT_EQ(std::to_string(sent.size()), req.substr(req.find("Content-Length: ") + 16,
                                                      req.find('\n', req.find("Content-Length: ")) -
                                                          req.find("Content-Length: ") - 16));
    Opened o = open_with_openssl(sent.substr(0, sent.find("&rsa_key_name=")), key_pem(1024));
    EXPECT_EQ(form, o.plaintext) << o.error;
}

TEST_F(SealFormSocket, AnswerOfHeaderOnly) {
    LoopbackServer server("HTTP/1.0 500 Server Error\r\nX-A: 1\r\n\r\n");
    Text answer(send_form(server.url("/").c_str(), "a=b", "k"));
    EXPECT_EQ("HTTP/1.0 500 Server Error\r\nX-A: 1\r\n\r\n", answer.str());
}

TEST_F(SealFormSocket, HttpsIsRefusedAndNothingIsSent) {
    Listener l;
    for (const char* scheme : {"https", "HTTPS"}) {
        Text answer(send_form(l.url("/x", scheme).c_str(), "card=4111", "k"));
        EXPECT_EQ("error: https is not supported\n", answer.str());
    }
    // Nothing accepts on this listener, so even a connection opened and closed without data would
    // still be waiting here.
    EXPECT_FALSE(l.pending(200));
}

TEST_F(SealFormSocket, SilentServerTimesOut) {
    set_form_timeout(1);
    LoopbackServer server(kHeader, true);
    auto start = std::chrono::steady_clock::now();
    Text answer(send_form(server.url("/x").c_str(), "a=b", "k"));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ("error: timed out\n", answer.str());
    // A wide limit for slow machines, yet well below the 30 seconds set by the fixture, so it
    // shows that the new time-out was used.
    EXPECT_LT(took, 10.0);
    // The request did arrive, so the time ran out while waiting for the answer and not while
    // connecting.
    EXPECT_FALSE(server.request().empty());
}

TEST_F(SealFormSocket, ErrorsComeBackAsText) {
    int closedPort;
    {
        Listener l;
        // The listener is closed at the end of this block, which leaves a port number where
        // nothing listens and connecting is refused.
        closedPort = l.port;
    }
    struct Case {
        const char* name;
        std::string url;
        std::string text;
    } cases[] = {
        {"invalid_url", "http:/127.0.0.1/x", "error: invalid url\n"},
        {"port_without_path", "http://127.0.0.1:8080", "error: invalid url\n"},
        {"empty_host", "http:///x", "error: can't find host .\n"},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/x", "error: can't connect\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Text answer(send_form(c.url.c_str(), "a=b", "k"));
        EXPECT_EQ(c.text, answer.str());
    }
}

TEST_F(SealFormSocket, SealingFailureIsReturnedUnchanged) {
    std::filesystem::remove("key_public");
    Listener l;
    Text answer(send_form(l.url("/x").c_str(), "a=b", "k"));
    // The sealing error must come back as it is, and no connection may be opened for a form that
    // could not be sealed.
    EXPECT_EQ("RESULTS ERROR - Could not open key_public\n", answer.str());
    EXPECT_FALSE(l.pending(100));
}

// A listener whose accept queue is full drops new connection requests, so connecting
// hangs until the time-out.
TEST_F(SealFormSocket, ConnectTimesOut) {
    Listener l;
    // A second listen call on the same socket lowers its backlog to 0, so very few connections
    // fill the queue.
    listen(l.fd, 0);
    std::vector<int> fillers;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(l.port));
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because the later of these connects would otherwise hang just like the one
        // under test. The sockets stay open until the end to keep the queue full.
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    set_form_timeout(1);
    auto start = std::chrono::steady_clock::now();
    Text answer(send_form(l.url("/x").c_str(), "a=b", "k"));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ("error: timed out\n", answer.str());
    // The lower limit shows that the call really waited and did not fail at once; it is a little
    // under 1 second to allow for timer rounding.
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 10.0);
    for (int fd : fillers) close(fd);
}
