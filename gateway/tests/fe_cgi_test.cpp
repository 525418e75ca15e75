// The CGI front end against a gateway and a timer that the test plays itself, reading the queue.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "fe_home.h"

namespace {

namespace fs = std::filesystem;

using fe::Received;

// Runs the real mdkcgi22 program while the test process plays the supervisor, the gateway and the
// timer. The front end registers its request with the timer, writes the arguments to a .var file
// and sends a message; the test receives both messages, writes a .com file and sends the answer.
// The sequence number in the messages ties these steps together and names both files. A request
// that needs an answer goes through startCgi, which returns at once so the test can act; one that
// ends by itself goes through runCgi. The context counts in the shared table show whether a failed
// request gave back what it had taken.
class FeCgi : public fe::PlayedFamily {
protected:
    // Requests below ask for APP and for app and reach this gateway, so application names match
    // without regard to case.
    FeCgi() : PlayedFamily("App") {}

    void SetUp() override {
        Installed::SetUp();
        if (!getenv("GATEWAY_TEST_IN_IPCNS")) return;
        // A failed assertion inside supervisor() only leaves that function; this macro makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(supervisor());
    }
    void TearDown() override {
        // Destroying the child kills and reaps a front end that still waits, before the base class
        // scans its output and cleans up.
        cgi_.reset();
        Installed::TearDown();
    }

    std::map<std::string, std::string> cgiEnv(const std::string& query, const std::string& method = "GET",
                                              size_t length = 0) {
        auto e = env();
        e["QUERY_STRING"] = query;
        e["REQUEST_METHOD"] = method;
        e["CONTENT_LENGTH"] = std::to_string(length);
        e["REMOTE_ADDR"] = "10.1.2.3";
        e["REMOTE_USER"] = "ann";
        e["SERVER_NAME"] = "www.example.org";
        e["HTTP_USER_AGENT"] = "test agent";
        e["MDK_CGI_LOG"] = cgiLog();
        return e;
    }
    void startCgi(const std::string& query, const std::string& body = "", const std::string& method = "GET",
                  std::map<std::string, std::string> extra = {}) {
        auto e = cgiEnv(query, method, body.size());
        // Applied last, so a test can replace one of the standard variables as well as add new
        // ones.
        for (auto& [k, v] : extra) e[k] = v;
        cgi_ = std::make_unique<fe::Child>(std::vector<std::string>{home() + "/bin/mdkcgi22"}, e, home() + "/cgi.out",
                                           body);
    }
    // Runs the front end to its end when it needs no answer.
    zvtest::RunResult runCgi(const std::string& query, std::map<std::string, std::string> extra = {}) {
        auto e = cgiEnv(query);
        for (auto& [k, v] : extra) e[k] = v;
        // Blocks until the program ends, and nobody plays the gateway meanwhile; a request that
        // waits for an answer would hang here.
        return zvtest::run_program({home() + "/bin/mdkcgi22"}, "", e);
    }
    std::string cgiLog() const { return home() + "/cgi.log"; }

    std::unique_ptr<fe::Child> cgi_;
};

TEST_F(FeCgi, RequestTravelsThroughTheExchangeFilesAndTheTimer) {
    if (!gwtest::inIpcNamespace()) return;
    family();
    startCgi("p_application=APP&p_tmpl=a.html&x=1");
    Received arm = receive(timer_);
    ASSERT_EQ(arm.type, IPCS_MSG_ARM_TIMEOUT) << cgi_->out();
    // Two seconds more than the limit of 5 with which addGateway registers the gateway.
    EXPECT_EQ(arm.timeout, 7);
    EXPECT_EQ(arm.reply, 0);
    EXPECT_EQ(arm.no_page, 1);
    // For a timer, context_nb counts the time-outs it holds, and the front end has raised it for
    // this request.
    EXPECT_EQ(entry(timer_).context_nb, 1);
    Received req = receive(gate_);
    ASSERT_EQ(req.type, IPCS_MSG_NORMAL);
    // Both messages carry one sequence number, which is also the number in the exchange file
    // names.
    EXPECT_EQ(req.seq, arm.seq);
    // -1 stands for a request without a context; an existing one is sent by its index.
    EXPECT_EQ(req.ctx, -1);
    EXPECT_EQ(req.reply, 1);
    EXPECT_EQ(req.timer, timer_);
    EXPECT_STREQ(req.addr, "10.1.2.3");
    EXPECT_STREQ(req.user, "ann");
    // The front end itself counts the new context: the test, as the gateway, has only received the
    // message.
    EXPECT_EQ(entry(gate_).context_nb, 1);
    std::string args = zvtest::read_file(exchange(req.seq, "var"));
    // The caller's arguments come first and unchanged; the server variables are appended after
    // them.
    EXPECT_EQ(args.rfind("p_application=APP&p_tmpl=a.html&x=1&", 0), 0u) << args;
    EXPECT_NE(args.find("&p_http_user_agent=test%20agent"), std::string::npos) << args;
    EXPECT_NE(args.find("&p_server_name=www.example.org"), std::string::npos) << args;
    EXPECT_NE(args.find("&p_request_method=GET"), std::string::npos) << args;
    answerWith(req.seq, "<P>done</P>\n", "text/plain");
    ASSERT_EQ(cgi_->wait(), 0);
    EXPECT_EQ(cgi_->out(), "Content-type: text/plain\n\n<P>done</P>\n");
    // The front end removes both files before it ends, so no waiting is needed here.
    EXPECT_FALSE(fs::exists(exchange(req.seq, "var")));
    EXPECT_FALSE(fs::exists(exchange(req.seq, "com")));
}

TEST_F(FeCgi, AnswersAreCopiedByteForByte) {
    if (!gwtest::inIpcNamespace()) return;
    family();
    // Two whole blocks and an empty third read, with zero bytes inside.
    std::string page(8196, 'a');
    // The page is 2 x 4098 bytes. The zeros sit inside the first block and at its last byte
    // (4097), where a copy based on string length would stop early; the 'z' marks the last byte of
    // the second block.
    page[10] = '\0';
    page[4097] = '\0';
    page[8195] = 'z';
    startCgi("p_application=app&p_tmpl=b.bin");
    receive(timer_);
    Received req = receive(gate_);
    answerWith(req.seq, page, "application/octet-stream");
    ASSERT_EQ(cgi_->wait(), 0);
    EXPECT_EQ(cgi_->out(), "Content-type: application/octet-stream\n\n" + page);
}

TEST_F(FeCgi, PostBodyFollowsTheQueryAndAnExistingContextSendsNoServerVariables) {
    if (!gwtest::inIpcNamespace()) return;
    family();
    char ctx[32];
    // The field has 24 hex digits: 4 for the pid, 4 for the context index, 8 for each key. Index 3
    // with the keys 1234abcd and 7 comes back in the message as ctx, key1 and key2.
    snprintf(ctx, sizeof ctx, "%04x%04x%08x%08x", unsigned(gatePid()), 3u, 0x1234abcdu, 7u);
    std::string body = std::string("p_ctx=") + ctx + "&name=b%26c";
    startCgi("", body, "POST");
    Received req = receive(gate_);
    ASSERT_EQ(req.type, IPCS_MSG_NORMAL) << cgi_->out();
    EXPECT_EQ(req.ctx, 3);
    EXPECT_EQ(req.key1, 0x1234abcd);
    EXPECT_EQ(req.key2, 7);
    // An existing context holds its count already.
    EXPECT_EQ(entry(gate_).context_nb, 0);
    // Equality with the body shows three things: no separator for the empty query, no server
    // variables, and b%26c still encoded.
    EXPECT_EQ(zvtest::read_file(exchange(req.seq, "var")), body);
    Received arm = receive(timer_);
    EXPECT_EQ(arm.type, IPCS_MSG_ARM_TIMEOUT);
    answerWith(req.seq, "ok");
    EXPECT_EQ(cgi_->wait(), 0);
}

TEST_F(FeCgi, NewContextFieldAsksTheNamedProcessForOne) {
    if (!gwtest::inIpcNamespace()) return;
    family();
    char ctx[32];
    // ffff in place of the index asks this process for a new context. The message then carries -1,
    // and the count goes up as it does for a request by application name.
    snprintf(ctx, sizeof ctx, "%04xffff%08x%08x", unsigned(gatePid()), 0u, 0u);
    startCgi(std::string("p_ctx=") + ctx);
    Received req = receive(gate_);
    ASSERT_EQ(req.type, IPCS_MSG_NORMAL) << cgi_->out();
    EXPECT_EQ(req.ctx, -1);
    EXPECT_EQ(entry(gate_).context_nb, 1);
    EXPECT_NE(zvtest::read_file(exchange(req.seq, "var")).find("&p_server_name="), std::string::npos);
    answerWith(req.seq, "ok");
    EXPECT_EQ(cgi_->wait(), 0);
}

TEST_F(FeCgi, AdministrationRequestGoesToTheSupervisorWithoutTimeOut) {
    if (!gwtest::inIpcNamespace()) return;
    // family() is not called, so the supervisor is the only entry in the table. That the request
    // works shows that it needs neither gateway nor timer.
    startCgi("p_application=MdkAdmin&p_tmpl=admin.html");
    Received req = receive(sup_);
    ASSERT_EQ(req.type, IPCS_MSG_NORMAL) << cgi_->out();
    EXPECT_EQ(req.timer, -1);
    answerWith(req.seq, "admin page");
    ASSERT_EQ(cgi_->wait(), 0);
    EXPECT_EQ(cgi_->out(), "Content-type: text/html\n\nadmin page");
}

TEST_F(FeCgi, TimeOutPageEndsTheRunWithStatusZero) {
    if (!gwtest::inIpcNamespace()) return;
    family();
    startCgi("p_application=app");
    receive(timer_);
    Received req = receive(gate_);
    // The test speaks as the timer here. No .com file exists, since a time-out answer carries no
    // page.
    ASSERT_EQ(ipcsOutgoingMessageSend(IPCS_ANSWER_TIMEOUT, req.seq, 1, nullptr, nullptr), 0);
    ASSERT_EQ(cgi_->wait(), 0);
    // The page names the gateway's own limit of 5 seconds, not the 7 that the timer was given.
    EXPECT_NE(cgi_->out().find("Timeout : No gateway answer within 5 seconds."), std::string::npos) << cgi_->out();
    EXPECT_FALSE(fs::exists(exchange(req.seq, "var")));
    EXPECT_NE(zvtest::read_file(cgiLog()).find("Timeout. No answer from the gateway."), std::string::npos);
    // The timer gives its slot back itself: the front end sends no disarm.
    EXPECT_EQ(receive(timer_, 0.3).type, -1);
}

TEST_F(FeCgi, ShutdownWhileWaitingDisarmsTheTimer) {
    if (!gwtest::inIpcNamespace()) return;
    family();
    startCgi("p_application=app");
    Received arm = receive(timer_);
    Received req = receive(gate_);
    ASSERT_EQ(ipcsOutgoingMessageSend(IPCS_ANSWER_SHUTDOWN, req.seq, 1, nullptr, nullptr), 0);
    EXPECT_EQ(cgi_->wait(), 255);
    EXPECT_NE(cgi_->out().find("Ravelquery application shutdown while processing request"), std::string::npos);
    // Unlike after a time-out, the timer still holds the request, so the front end must cancel it
    // under the same sequence number.
    Received unset = receive(timer_);
    EXPECT_EQ(unset.type, IPCS_MSG_UNSET_TIMEOUT);
    EXPECT_EQ(unset.seq, arm.seq);
}

TEST_F(FeCgi, ErrorPagesBeforeAnyRequest) {
    if (!gwtest::inIpcNamespace()) return;
    // The two context fields have 23 and 25 digits, one below and one above the proper 24. %zz is
    // not a hex escape. The unknown application name comes back in lower case with its angle
    // brackets escaped.
    struct Case {
        std::string query;
        std::string page;
        std::string status;
    } cases[] = {
        {"x=1", "Ravelquery application must be specified", "Status: 400 Bad Request\n"},
        {"p_ctx=0123456789abcdef0123456", "User context corrupted", "Status: 400 Bad Request\n"},
        {"p_ctx=0123456789abcdef012345678", "User context corrupted", "Status: 400 Bad Request\n"},
        {"p_application=a&%zz=1", "HTTP bad argument string", "Status: 400 Bad Request\n"},
        {"p_application=<B>Nope", "Ravelquery application '&lt;b&gt;nope' not launched",
         "Status: 500 Internal Server Error\n"},
    };
    for (const Case& c : cases) {
        // The quotes in this address must appear as &quot; in the page, or they would end the HREF
        // attribute early.
        auto r = runCgi(c.query, {{"SERVER_URL", "http://h/?a=\"b\""}});
        EXPECT_EQ(r.status, 255) << c.query;
        EXPECT_EQ(r.out.rfind(c.status + "Content-type: text/html\n\n<HTML>", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("<H2>CGI error</H2>"), std::string::npos);
        EXPECT_NE(r.out.find(c.page), std::string::npos) << c.query << "\n" << r.out;
        EXPECT_NE(r.out.find("<A HREF=\"http://h/?a=&quot;b&quot;\" TARGET=\"_top\">Go to Server Home</A>"),
                  std::string::npos)
            << r.out;
    }
    // An unknown context process; a running gateway whose contexts are all taken.
    char ctx[32];
    // Well formed, but no entry in the table has pid 1, so this fails on the lookup and not on the
    // format.
    snprintf(ctx, sizeof ctx, "%04x%04x%08x%08x", 1u, 2u, 3u, 4u);
    auto r = runCgi(std::string("p_ctx=") + ctx);
    EXPECT_NE(r.out.find("Ravelquery application has been interrupted"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Use \"Back\" on your browser."), std::string::npos);
    EXPECT_NE(zvtest::read_file(cgiLog()).find("gateway (pid: 1) not correctly running"), std::string::npos);
    // The supervisor was the only entry; without it the page says that nothing is launched, rather
    // than naming the application.
    ipcsGatewayUnregister(sup_);
    EXPECT_NE(runCgi("p_application=app").out.find("Ravelquery not launched"), std::string::npos);
    EXPECT_NE(zvtest::read_file(cgiLog()).find("GatewayChoose error."), std::string::npos);
}

TEST_F(FeCgi, FailuresGiveBackTheContextAndTheTimeOutSlot) {
    if (!gwtest::inIpcNamespace()) return;
    // A single context, so one count that is not given back would block the requests that follow.
    addGateway("app", 1);
    // No timer: the context taken for the request is given back.
    auto r = runCgi("p_application=app");
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.out.find("At least one timer should be launched"), std::string::npos) << r.out;
    EXPECT_EQ(entry(gate_).context_nb, 0);
    addTimer();
    // An argument file that cannot be written (its name is taken): both counts come back.
    int next = gIpcsPtrShM->header.cgi_seq + 1;
    // The name is worked out from the next sequence number. The file is planted there because
    // argument files are never created over an existing name.
    dir_.write("tmp/" + fs::path(exchange(next, "var")).filename().string(), "taken");
    r = runCgi("p_application=app");
    EXPECT_NE(r.out.find("Problem on the host system"), std::string::npos) << r.out;
    EXPECT_EQ(entry(gate_).context_nb, 0);
    EXPECT_EQ(entry(timer_).context_nb, 0);
    // The front end's cleanup must not touch a file that it did not create.
    EXPECT_EQ(zvtest::read_file(exchange(next, "var")), "taken");
    // Every context taken: the purge is asked for, then the page.
    entry(gate_).context_nb = 1;
    r = runCgi("p_application=app");
    EXPECT_NE(r.out.find("No Context Available : Try again later"), std::string::npos) << r.out;
    // The purge request reaches the gateway although the front end does not wait for its effect
    // before showing the page.
    EXPECT_EQ(receive(gate_, 0.5).type, IPCS_MSG_PURGE);
    EXPECT_EQ(entry(timer_).context_nb, 0);
}

TEST_F(FeCgi, OverlongArgumentsAreRefusedWhole) {
    if (!gwtest::inIpcNamespace()) return;
    family();
    // 20 characters in front of the value make 20020 in all. The request is refused rather than
    // passed on with a shortened value, and no context stays counted.
    auto r = runCgi("p_application=app&v=" + std::string(20000, 'x'));
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.out.find("HTTP bad argument string"), std::string::npos);
    EXPECT_EQ(entry(gate_).context_nb, 0);
}

}  // namespace
