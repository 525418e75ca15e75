// The server plug-in in this process, over a socket pair, against a supervisor, a gateway and a
// timer that the test plays itself by reading the queue.
#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

#include "fe_home.h"
#include "ns_client.h"

namespace {

namespace fs = std::filesystem;

using fe::Received;

// Runs the plug-in's service function on raw requests and checks both the HTTP response and what
// the request leaves in shared memory, the message queue and the exchange directory. The test
// thread plays the other processes: it takes the timer's and then the gateway's message, and
// answers under the request's sequence number while the plug-in waits on the thread that serve
// starts. A supervisor is set up before each test, and the tests add the gateway and timer
// themselves. The plug-in module stays loaded from one request to the next, so state it keeps
// carries over.
class NsPlugin : public fe::PlayedFamily {
protected:
    NsPlugin() : PlayedFamily("app") {}

    void SetUp() override {
        Installed::SetUp();
        // Outside the IPC namespace nothing further is set up; the tests return early in that
        // case, before they touch the family.
        if (!getenv("GATEWAY_TEST_IN_IPCNS")) return;
        setenv("MDK_CGI_LOG", pluginLog().c_str(), 1);
        hostname_ = "www.example.org";
        // The global points into hostname_'s own buffer, so it has to be set again after each
        // assignment to the string, and TearDown clears it before the string is destroyed.
        server_hostname = hostname_.data();
        port = 8123;
        ASSERT_TRUE(ns::service()) << dlerror();
        supervisor();
    }
    void TearDown() override {
        server_hostname = nullptr;
        Installed::TearDown();
    }
    // Plays the timer and the gateway of one request: the arguments it was sent, answered with page.
    std::function<void()> playGateway(std::string* args, const std::string& page, const char* mime = "text/html") {
        // The closure copies the page but only the pointers args and mime, so what those point to
        // must live until serve has returned. A failed ASSERT inside leaves only the closure, not
        // the test.
        return [=, this] {
            receive(timer_);
            Received req = receive(gate_);
            ASSERT_EQ(req.type, IPCS_MSG_NORMAL);
            // Kept for checks after serve returns. No lock is needed, since serve calls this
            // closure on the test's own thread.
            last_ = req;
            *args = zvtest::read_file(exchange(req.seq, "var"));
            // The answer comes after the argument file has been read, because that file no longer
            // exists once the request is finished.
            answerWith(req.seq, page, mime);
        };
    }
    std::string pluginLog() const { return home() + "/plugin.log"; }

    std::string hostname_;
    Received last_;
};

TEST_F(NsPlugin, RequestReachesTheGatewayAndTheAnswerGoesOutWhole) {
    if (!gwtest::inIpcNamespace()) return;
    family();
    // Two whole blocks and an empty third read, with zero bytes inside.
    std::string page(8196, 'a');
    // The blocks are 4098 bytes each, so index 4097 is the last byte of the first and 8195 the
    // last of the second. A page handled as a C string would stop at index 10.
    page[10] = '\0';
    page[4097] = '\0';
    page[8195] = 'z';
    std::string args;
    int result = -1;
    std::string raw = ns::serve("GET /ns/mdk?p_application=APP&p_tmpl=b.bin HTTP/1.1\r\nHost: shop.example:81\r\n"
                                "User-Agent: test agent\r\n\r\n",
                                playGateway(&args, page, "application/octet-stream"), false, "10.9.8.7", &result);
    EXPECT_EQ(result, 0);
    ns::Response r = ns::split(raw);
    EXPECT_EQ(r.status, "HTTP/1.1 200 OK");
    EXPECT_NE(r.head.find("content-type: application/octet-stream\r\n"), std::string::npos) << r.head;
    EXPECT_EQ(r.body, page);
    EXPECT_STREQ(last_.addr, "10.9.8.7");
    EXPECT_STREQ(last_.user, "");
    EXPECT_EQ(last_.ctx, -1);
    EXPECT_EQ(last_.timer, timer_);
    // The played gateway has not given the context back here, so the one taken for this request
    // still counts.
    EXPECT_EQ(entry(gate_).context_nb, 1);
    // rfind with position 0 tests for a prefix. The request finds the gateway registered as "app"
    // although it asks for "APP", and the arguments keep the letters as sent.
    EXPECT_EQ(args.rfind("p_application=APP&p_tmpl=b.bin&", 0), 0u) << args;
    for (const char* v : {"&p_http_host=shop.example:81", "&p_http_user_agent=test%20agent", "&p_remote_host=10.9.8.7",
                          "&p_request_method=GET", "&p_script_name=/ns/mdk", "&p_server_name=www.example.org",
                          "&p_server_port=8123", "&p_server_protocol=HTTP/1.1",
                          "&p_server_software=Netscape-Communications/1.12", "&p_server_url=http://www.example.org"})
        EXPECT_NE(args.find(v), std::string::npos) << v << " in " << args;
    // These names must be missing altogether, not present with an empty value.
    for (const char* v : {"p_auth_type", "p_gateway_interface", "p_https"})
        EXPECT_EQ(args.find(v), std::string::npos) << v;
    EXPECT_FALSE(fs::exists(exchange(last_.seq, "var")));
    EXPECT_FALSE(fs::exists(exchange(last_.seq, "com")));
}

TEST_F(NsPlugin, PostBodyEndsAtItsLengthTheEndOfInputOrAZeroByte) {
    if (!gwtest::inIpcNamespace()) return;
    family();
    struct Case {
        std::string query, body;
        // Sent as Content-Length and free to differ from the body's size: with 7 for "b=2&c=3XYZ"
        // only "b=2&c=3" counts and "XYZ" is dropped.
        long length;
        // Needed where the length promises more than is sent: "b=22" has 4 bytes of a promised
        // 100, and only the end of input tells the reader that the rest will not come.
        bool half_close;
        std::string args;
    } cases[] = {
        {"", "p_application=app&a=1", 21, false, "p_application=app&a=1"},
        {"p_application=app", "b=2", 3, false, "p_application=app&b=2"},
        {"p_application=app", "b=2&c=3XYZ", 7, false, "p_application=app&b=2&c=3"},
        {"p_application=app", "b=22", 100, true, "p_application=app&b=22"},
        {"p_application=app", std::string("b=1\0c=2", 7), 7, false, "p_application=app&b=1"},
    };
    for (const Case& c : cases) {
        std::string args;
        // Without a query the target has no question mark, so the arguments come from the body
        // alone and must not begin with a joining "&".
        std::string target = c.query.empty() ? "/ns" : "/ns?" + c.query;
        std::string raw = ns::serve("POST " + target + " HTTP/1.0\r\nContent-Length: " + std::to_string(c.length) +
                                        "\r\n\r\n" + c.body,
                                    playGateway(&args, "ok"), c.half_close);
        EXPECT_EQ(ns::split(raw).body, "ok") << c.body;
        // The server variables of the new context follow the arguments.
        EXPECT_EQ(args.substr(0, args.find("&p_remote_host=")), c.args) << args;
        // Gives back the context this case took, as the gateway would, so that the count does not
        // grow from case to case.
        ipcsGatewayContextNbDec(gate_);
    }
}

TEST_F(NsPlugin, ServerThatWantsNoBodyGetsNoRequestSent) {
    if (!gwtest::inIpcNamespace()) return;
    family();
    int result = -1;
    // Nobody plays the gateway here: the service function has to return without waiting for an
    // answer.
    std::string raw = ns::serve("HEAD /ns?p_application=app HTTP/1.1\r\n\r\n", {}, false, "1.2.3.4", &result);
    EXPECT_EQ(result, 0);
    ns::Response r = ns::split(raw);
    EXPECT_EQ(r.status, "HTTP/1.1 200 OK");
    EXPECT_EQ(r.body, "");
    // A type of -1 means that no message came within the given number of seconds.
    EXPECT_EQ(receive(gate_, 0.3).type, -1);
    EXPECT_EQ(receive(timer_, 0.1).type, -1);
    EXPECT_EQ(entry(gate_).context_nb, 0);
    EXPECT_TRUE(fs::is_empty(tmpDir()));
}

TEST_F(NsPlugin, ErrorPagesAreEscapedAndCarryTheServerHome) {
    if (!gwtest::inIpcNamespace()) return;
    // The quote would end the HREF attribute early if the page printed it raw; it is expected as
    // &quot;.
    hostname_ = "h\"x";
    server_hostname = hostname_.data();
    struct Case {
        // In the fourth case %3CB%3ENope decodes to "<B>Nope", is lower-cased to "<b>nope" and is
        // shown as "&lt;b&gt;nope", so decoding comes first and escaping last.
        std::string query;
        std::string page;
        std::string status;
    } cases[] = {
        {"x=1", "Ravelquery application must be specified", "HTTP/1.1 400 Bad Request"},
        {"p_ctx=0123456789abcdef0123456", "User context corrupted", "HTTP/1.1 400 Bad Request"},
        {"p_application=a&%zz=1", "HTTP bad argument string", "HTTP/1.1 400 Bad Request"},
        {"p_application=%3CB%3ENope", "Ravelquery application '&lt;b&gt;nope' not launched",
         "HTTP/1.1 500 Internal Server Error"},
        {"p_application=app&v=" + std::string(20000, 'x'), "HTTP bad argument string", "HTTP/1.1 400 Bad Request"},
    };
    family();
    for (const Case& c : cases) {
        int result = -1;
        ns::Response r = ns::split(ns::serve("GET /ns?" + c.query + " HTTP/1.0\r\n\r\n", {}, false, "1.2.3.4", &result));
        // The service function reports 0 for an error page too; the failure shows in the HTTP
        // status and the text.
        EXPECT_EQ(result, 0);
        EXPECT_EQ(r.status, c.status) << c.query.substr(0, 40);
        EXPECT_NE(r.head.find("content-type: text/html\r\n"), std::string::npos) << r.head;
        EXPECT_EQ(r.body.rfind("<HTML>\n<HEAD>\n<TITLE>Ravelquery - Error</TITLE>\n", 0), 0u) << r.body;
        EXPECT_NE(r.body.find("<H2>NS-API error</H2>"), std::string::npos);
        EXPECT_NE(r.body.find("<HR>\n" + c.page + ".\n"), std::string::npos) << c.query.substr(0, 40) << "\n" << r.body;
        EXPECT_NE(r.body.find("<HR><A HREF=\"http://h&quot;x\" TARGET=\"_top\">Go to Server Home</A>\n"),
                  std::string::npos)
            << r.body;
        // The type belongs in the response's headers; the header line that the page printer can
        // write itself must not end up in the body.
        EXPECT_EQ(r.body.find("Content-type"), std::string::npos);
    }
    // No host name: no link.
    server_hostname = nullptr;
    ns::Response r = ns::split(ns::serve("GET /ns?x=1 HTTP/1.0\r\n\r\n"));
    EXPECT_NE(r.body.find("<HR>Use \"Back\" on your browser.\n"), std::string::npos) << r.body;
    // The log names the missing arguments, a detail that the page for "x=1" leaves out.
    std::string log = zvtest::read_file(pluginLog());
    EXPECT_NE(log.find("'p_application' or 'p_ctx' not found in the HTML args"), std::string::npos) << log;
}

TEST_F(NsPlugin, MissingAnswerFileGivesExactlyOneErrorPage) {
    if (!gwtest::inIpcNamespace()) return;
    family();
    std::string raw = ns::serve("GET /ns?p_application=app HTTP/1.0\r\n\r\n", [&] {
        receive(timer_);
        Received req = receive(gate_);
        last_ = req;
        // Announces a text/plain answer without creating its file. The error page must therefore
        // go out as text/html, which works only if the announced type has not been sent before the
        // file is opened.
        ASSERT_EQ(ipcsOutgoingMessageSend(IPCS_ANSWER, req.seq, getpid(), "text/plain", nullptr), 0);
    });
    ns::Response r = ns::split(raw);
    EXPECT_NE(r.head.find("content-type: text/html\r\n"), std::string::npos) << r.head;
    EXPECT_EQ(r.head.find("text/plain"), std::string::npos) << r.head;
    size_t first = r.body.find("<HTML>");
    EXPECT_EQ(first, 0u) << r.body;
    // The search starts one past the first match, so any hit would be a second page appended to
    // the first.
    EXPECT_EQ(r.body.find("<HTML>", first + 1), std::string::npos) << r.body;
    EXPECT_NE(r.body.find("<HR>\nProblem on the host system .\n"), std::string::npos) << r.body;
    EXPECT_FALSE(fs::exists(exchange(last_.seq, "var")));
    EXPECT_NE(zvtest::read_file(pluginLog()).find("GatewayAnswer. Error opening " + exchange(last_.seq, "com") + "."),
              std::string::npos);
}

TEST_F(NsPlugin, RestartedSupervisorIsFoundAgainWithFreshIdentifiers) {
    if (!gwtest::inIpcNamespace()) return;
    family();
    std::string args;
    ASSERT_EQ(ns::split(ns::serve("GET /ns?p_application=app HTTP/1.0\r\n\r\n", playGateway(&args, "one"))).body, "one");
    // The supervisor goes away: the plug-in's identifiers now name nothing.
    ipcsHandleReset();
    ipcsRemove();
    // No gateway is left to answer, so the plug-in has to notice the loss and write the page
    // itself.
    ns::Response r = ns::split(ns::serve("GET /ns?p_application=app HTTP/1.0\r\n\r\n"));
    EXPECT_NE(r.body.find("Ravelquery not launched"), std::string::npos) << r.body;
    // It comes back with new objects: the next request reaches the new gateway.
    supervisor();
    family();
    r = ns::split(ns::serve("GET /ns?p_application=app HTTP/1.0\r\n\r\n", playGateway(&args, "two")));
    EXPECT_EQ(r.body, "two");
    // A restart between two requests of the same plug-in, this time while it still holds the old ones.
    ipcsHandleReset();
    ipcsRemove();
    supervisor();
    family();
    // No failed request came between the restart and this one, unlike the first time, so this
    // request must itself find the old identifiers stale and still be answered.
    r = ns::split(ns::serve("GET /ns?p_application=app HTTP/1.0\r\n\r\n", playGateway(&args, "three")));
    EXPECT_EQ(r.body, "three");
}

TEST_F(NsPlugin, FailuresGiveBackTheContextAndDisarmTheTimer) {
    if (!gwtest::inIpcNamespace()) return;
    // Only a gateway is added, so the request gets as far as taking a context there before the
    // lack of a timer stops it.
    addGateway("app", 1);
    // No timer: the context taken for the request is given back.
    ns::Response r = ns::split(ns::serve("GET /ns?p_application=app HTTP/1.0\r\n\r\n"));
    EXPECT_NE(r.body.find("At least one timer should be launched"), std::string::npos) << r.body;
    EXPECT_EQ(entry(gate_).context_nb, 0);
    addTimer();
    // An argument file that cannot be written (its name is taken): both counts come back.
    int next = gIpcsPtrShM->header.cgi_seq + 1;
    dir_.write("tmp/" + fs::path(exchange(next, "var")).filename().string(), "taken");
    r = ns::split(ns::serve("GET /ns?p_application=app HTTP/1.0\r\n\r\n"));
    EXPECT_NE(r.body.find("<HR>\nProblem on the host system .\n"), std::string::npos) << r.body;
    EXPECT_EQ(entry(gate_).context_nb, 0);
    EXPECT_EQ(entry(timer_).context_nb, 0);
    // The file that was in the way is neither overwritten nor removed when the request cleans up
    // after its failure.
    EXPECT_EQ(zvtest::read_file(exchange(next, "var")), "taken");
    // The serving process ends while the request waits: the armed time-out is disarmed.
    r = ns::split(ns::serve("GET /ns?p_application=app HTTP/1.0\r\n\r\n", [&] {
        Received arm = receive(timer_);
        Received req = receive(gate_);
        // Keeps the timer's message, not the gateway's: the disarming message must carry the same
        // sequence number as the arming one.
        last_ = arm;
        ASSERT_EQ(ipcsOutgoingMessageSend(IPCS_ANSWER_SHUTDOWN, req.seq, 1, nullptr, nullptr), 0);
    }));
    EXPECT_NE(r.body.find("Ravelquery application shutdown while processing request"), std::string::npos) << r.body;
    Received unset = receive(timer_);
    EXPECT_EQ(unset.type, IPCS_MSG_UNSET_TIMEOUT);
    EXPECT_EQ(unset.seq, last_.seq);
    // The time-out page, as the CGI's: the timer gives its slot back itself.
    ipcsGatewayContextNbDec(gate_);
    r = ns::split(ns::serve("GET /ns?p_application=app HTTP/1.0\r\n\r\n", [&] {
        receive(timer_);
        Received req = receive(gate_);
        ASSERT_EQ(ipcsOutgoingMessageSend(IPCS_ANSWER_TIMEOUT, req.seq, 1, nullptr, nullptr), 0);
    }));
    EXPECT_NE(r.body.find("Timeout : No gateway answer within 5 seconds."), std::string::npos) << r.body;
    // After a time-out the timer must get no disarming message, in contrast to the shutdown above.
    EXPECT_EQ(receive(timer_, 0.3).type, -1);
    EXPECT_TRUE(fs::is_empty(tmpDir()) || fs::exists(exchange(next, "var")));
}

}  // namespace
