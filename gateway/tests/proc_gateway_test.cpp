// The gateway program mdkgate, started detached in a namespace of its own, with the test as its
// supervisor and front end.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/msg.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

#include "gwtest.h"
#include "ipcs.h"
#include "systlog.h"

namespace {

using gwtest::waitFor;

bool alive(int pid) { return pid > 0 && kill(pid, 0) == 0; }

struct Answer {
    int type = -1;
    int sender = 0;
    std::string mime;
    std::string p_ctx;
    std::string page;
};

class ProcGate : public gwtest::Home {
protected:
    void SetUp() override {
        Home::SetUp();
        if (!getenv("GATEWAY_TEST_IN_IPCNS")) return;
        std::filesystem::create_directories(dir_.path() / "bin");
        std::filesystem::create_directories(dir_.path() / "tmp");
        std::filesystem::create_symlink(MDKGATE_PROGRAM, dir_.path() / "bin" / "mdkgate");
        dir_.write("conf/mime.types", "type=text/html exts=htm,html\ntype=text/plain exts=txt\n");
        ASSERT_NO_FATAL_FAILURE(playSupervisor());
    }
    void TearDown() override {
        if (getenv("GATEWAY_TEST_IN_IPCNS")) {
            if (alive(pid_)) kill(pid_, SIGKILL);
            ipcsRemove();
            ipcsHandleReset();
        }
        Home::TearDown();
    }

    // Starts mdkgate with an application file of these lines; waits until it serves.
    void start(const std::string& lines = "") {
        dir_.write("conf/app.cnf", "application App\ncgi_timeout 5\n" + lines);
        ASSERT_EQ(ipcsProcessStart(home().c_str(), "bin", "mdkgate", "app.cnf"), 0);
        ASSERT_TRUE(waitFor([&] { return (index_ = gatewayIndex()) > 0; })) << log();
        pid_ = gIpcsPtrShM->entries[index_].pid;
    }
    int gatewayIndex(int state = IPCS_STATE_WAIT) {
        for (int i = 1; i < IPCS_TABLE_ENTRIES; ++i) {
            const GatewayTableEntry& e = gIpcsPtrShM->entries[i];
            if (e.kind == IPCS_KIND_GATEWAY && e.state == state) return i;
        }
        return -1;
    }
    std::string file(int seq, const char* ext) {
        char buf[64];
        snprintf(buf, sizeof buf, "/tmp/cgi%08lx.%s", static_cast<unsigned long>(seq), ext);
        return home() + buf;
    }
    // The front end's part of one request; p_ctx empty asks for a new context.
    Answer request(const std::string& args, const std::string& p_ctx = "", int reply = 1, double wait = 20) {
        Answer a;
        int seq = 0, index = -1, reason = 0, pid = 0;
        int16_t timeout = 0;
        int ctx_index = -1, key1 = 0, key2 = 0;
        if (p_ctx.empty()) {
            char app[] = "APP";
            EXPECT_EQ(ipcsCgiGatewayChoose(1, IPCS_KIND_GATEWAY, app, &seq, &index, &pid, nullptr, nullptr, nullptr,
                                           &reason, &timeout),
                      0);
            EXPECT_STREQ(app, "app");
        } else {
            unsigned gp = 0, ci = 0, k1 = 0, k2 = 0;
            EXPECT_EQ(sscanf(p_ctx.c_str(), "%4x%4x%8x%8x", &gp, &ci, &k1, &k2), 4) << p_ctx;
            ctx_index = int(ci);
            key1 = int(k1);
            key2 = int(k2);
            EXPECT_EQ(ipcsCgiGatewayCheck(1, pid_, ctx_index, &seq, &index, nullptr, nullptr, nullptr, &reason, &timeout),
                      0);
        }
        if (index < 0) return a;
        EXPECT_EQ(timeout, 5);
        IpcsServerVars server{};
        server.http_host = "front.example";
        EXPECT_EQ(ipcsCreatVarFile(file(seq, "var").c_str(), args.c_str(), p_ctx.empty() ? &server : nullptr), 0);
        EXPECT_EQ(ipcsIncomingMessageSend(IPCS_MSG_NORMAL, index, seq, startTimer(), ctx_index, key1, key2, "127.0.0.1",
                                          "", reply, 0, -1, 0),
                  0);
        if (reply != 1) return a;
        char mime[32] = "", ctx[25] = "";
        bool got = waitFor(
            [&] { return ipcsOutgoingMessageGet(1, seq, &a.type, &a.sender, mime, ctx) == 0; }, wait);
        EXPECT_TRUE(got) << log();
        a.mime = mime;
        a.p_ctx = std::string(ctx, strnlen(ctx, 24));
        if (std::filesystem::exists(file(seq, "com"))) a.page = zvtest::read_file(file(seq, "com"));
        unlink(file(seq, "com").c_str());
        unlink(file(seq, "var").c_str());
        return a;
    }
    int contexts() { return gIpcsPtrShM->entries[index_].context_nb; }
    // A control message for the supervisor on the incoming queue.
    bool supervisorGot(int type) {
        int t, seq, ci, k1, k2, reply, no_page, timer, timeout;
        uint32_t start;
        while (ipcsIncomingMessageGet(1, 0, &t, &seq, &start, &ci, &k1, &k2, nullptr, nullptr, &reply, &no_page, &timer,
                                      &timeout) == 0)
            if (t == type) return true;
        return false;
    }

    int index_ = -1;
    int pid_ = -1;
};

TEST_F(ProcGate, RegistersServesAPageAndKeepsTheContext) {
    if (!gwtest::inIpcNamespace()) return;
    tmpl("count.html", "<P>$(greeting) $(p_http_host) $(p_remote_addr)</P>\n"
                       "<QX-EXPR ($(p_visits) += 1)>visit $(p_visits) of $(p_version)\n");
    start("variable greeting=hello\n");
    const GatewayTableEntry& e = gIpcsPtrShM->entries[index_];
    EXPECT_STREQ(e.name, "app");
    EXPECT_EQ(e.max_context, 32);
    EXPECT_EQ(e.cgi_timeout, 5);
    EXPECT_EQ(e.db_type, 99);
    EXPECT_NE(log().find("---- Gateway : Ready (Log File : "), std::string::npos);

    Answer a = request("p_tmpl=count.html&p_remote_addr=6.6.6.6");
    EXPECT_EQ(a.type, IPCS_ANSWER);
    EXPECT_EQ(a.sender, pid_);
    EXPECT_EQ(a.mime, "text/html");
    ASSERT_EQ(a.p_ctx.size(), 24u) << a.page;
    EXPECT_NE(a.page.find("<P>hello front.example 127.0.0.1</P>"), std::string::npos) << a.page;
    EXPECT_NE(a.page.find("visit 1 of 2.2"), std::string::npos) << a.page;
    EXPECT_EQ(contexts(), 1);

    Answer b = request("p_tmpl=count.html", a.p_ctx);
    EXPECT_EQ(b.type, IPCS_ANSWER);
    EXPECT_NE(b.page.find("visit 2 of"), std::string::npos) << b.page;
    EXPECT_EQ(contexts(), 1);
    EXPECT_EQ(gIpcsPtrShM->entries[index_].request_nb, 2);

    // A template of another suffix answers with its MIME type; "disconnect" ends the context.
    tmpl("bye.txt", "<QX-EXPR ($(disconnect) = 1)>bye");
    Answer c = request("p_tmpl=bye.txt", b.p_ctx);
    EXPECT_EQ(c.mime, "text/plain");
    EXPECT_EQ(c.p_ctx, "");
    EXPECT_EQ(c.page, "bye");
    EXPECT_EQ(contexts(), 0);
    Answer d = request("p_tmpl=count.html", b.p_ctx);
    EXPECT_NE(d.page.find("Already disconnected or timeout : Reconnect to application"), std::string::npos) << d.page;
}

TEST_F(ProcGate, ANewContextOutlivesOnlyARequestThatNeedsIt) {
    if (!gwtest::inIpcNamespace()) return;
    tmpl("plain.html", "hello");
    tmpl("link.html", "<A HREF=\"?p_ctx=$(p_ctx)\">on</A>");
    tmpl("sets.html", "<QX-EXPR ($(p_n) += 1)>n=$(p_n)");
    // A directory where a template is expected.
    std::filesystem::create_directories(dir_.path() / "tmpl" / "dir.html");
    start();
    struct Case {
        const char* args;
        int type;
        const char* status;  // the error answer's HTTP status
        bool kept;
        const char* page;
    } cases[] = {
        {"p_tmpl=plain.html", IPCS_ANSWER, "text/html", false, "hello"},
        {"p_tmpl=link.html", IPCS_ANSWER, "text/html", true, "p_ctx="},
        {"p_tmpl=sets.html", IPCS_ANSWER, "text/html", true, "n=1"},
        {"p_tmpl=dir.html", IPCS_ANSWER_ERROR, "500", false, "Template 'dir.html' cannot be read"},
        {"p_tmpl=../x.html", IPCS_ANSWER_ERROR, "500", false, "Template '../x.html' cannot be read"},
        {"x=1", IPCS_ANSWER_ERROR, "400", false, "Template must be defined"},
        {"p_tmpl=plain.html&%zz=1", IPCS_ANSWER_ERROR, "400", false, "HTTP bad argument string"},
    };
    for (const Case& c : cases) {
        Answer a = request(c.args);
        EXPECT_EQ(a.type, c.type) << c.args;
        EXPECT_EQ(a.mime, c.status) << c.args;
        EXPECT_EQ(a.p_ctx.size(), c.kept ? 24u : 0u) << c.args;
        EXPECT_EQ(contexts(), c.kept ? 1 : 0) << c.args;
        EXPECT_NE(a.page.find(c.page), std::string::npos) << c.args << "\n" << a.page;
        // The gateway serves on after every one of them: it is waiting again once its answer is out.
        EXPECT_TRUE(waitFor([&] { return gatewayIndex() == index_; })) << log();
        if (c.kept) request("p_tmpl=plain.html&disconnect=1", a.p_ctx);
        EXPECT_EQ(contexts(), 0);
    }
    // More new visitors than contexts: none is locked out.
    for (int i = 0; i < 40; ++i) EXPECT_NE(request("p_tmpl=plain.html").page.find("hello"), std::string::npos) << i;
    EXPECT_EQ(contexts(), 0);
}

TEST_F(ProcGate, RefusesABadLoginAndGivesTheContextBack) {
    if (!gwtest::inIpcNamespace()) return;
    tmpl("in.html", "welcome");
    start("login 2/Alice/Wonder\n");
    Answer bad = request("p_tmpl=in.html&usr_name=alice&usr_passwd=nope");
    EXPECT_EQ(bad.type, IPCS_ANSWER_ERROR);
    EXPECT_EQ(bad.mime, "500");
    EXPECT_NE(bad.page.find("ACCESS DENIED TO APPLICATION : Go back and retry"), std::string::npos) << bad.page;
    EXPECT_EQ(bad.page.find("welcome"), std::string::npos);
    EXPECT_EQ(bad.p_ctx, "");
    EXPECT_EQ(contexts(), 0);
    Answer good = request("p_tmpl=in.html&usr_name=ALICE&usr_passwd=wonder");
    EXPECT_NE(good.page.find("welcome"), std::string::npos) << good.page;
    EXPECT_EQ(contexts(), 1);
}

TEST_F(ProcGate, RequestTimeOutAnswersTheTimeOutPageAndKeepsTheContext) {
    if (!gwtest::inIpcNamespace()) return;
    tmpl("quick.html", "<QX-EXPR ($(p_n) += 1)>n=$(p_n)");
    // A template whose command outlasts the time-out.
    tmpl("slow.html", "<QX-COMMAND><QX-PROC-CALL \"proc_system_cmd\" (\"sleep 30\" CHAR)></QX-COMMAND>late");
    start();
    Answer a = request("p_tmpl=quick.html");
    ASSERT_EQ(a.p_ctx.size(), 24u);
    auto t0 = std::chrono::steady_clock::now();
    Answer slow = request("p_tmpl=slow.html", a.p_ctx, 1, 30);
    auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(took, std::chrono::seconds(4));
    EXPECT_EQ(slow.type, IPCS_ANSWER_ERROR);
    EXPECT_EQ(slow.mime, "503");
    EXPECT_NE(slow.page.find("Gateway timeout (may be a lock or a network failure)"), std::string::npos) << slow.page;
    EXPECT_NE(slow.page.find("Back"), std::string::npos) << slow.page;
    EXPECT_NE(log().find("Gateway timeout (may be a lock or a network failure)"), std::string::npos);
    // Statistics leave the abandoned request out; the context serves the next one.
    EXPECT_EQ(gIpcsPtrShM->entries[index_].request_nb, 1);
    Answer next = request("p_tmpl=quick.html", a.p_ctx);
    EXPECT_NE(next.page.find("n=2"), std::string::npos) << next.page;
}

// The request being served is kept in the gateway's entry from its receipt to its answer, so
// that a gateway killed outright while serving it leaves it to the supervisor to answer.
TEST_F(ProcGate, TheRequestInServiceIsInTheEntryAndAnsweredWhenTheGatewayDied) {
    if (!gwtest::inIpcNamespace()) return;
    tmpl("quick.html", "quick");
    tmpl("slow.html", "<QX-COMMAND><QX-PROC-CALL \"proc_system_cmd\" (\"sleep 30\" CHAR)></QX-COMMAND>late");
    start();
    Answer a = request("p_tmpl=quick.html");
    EXPECT_EQ(a.type, IPCS_ANSWER);
    EXPECT_EQ(gIpcsPtrShM->entries[index_].serving_seq, 0);
    // A front end that sends a request for a new context and does not wait yet; its sequence.
    auto post = [&](const char* args) {
        int seq = 0, index = -1, reason = 0, pid = 0;
        int16_t timeout = 0;
        char app[] = "app";
        EXPECT_EQ(ipcsCgiGatewayChoose(1, IPCS_KIND_GATEWAY, app, &seq, &index, &pid, nullptr, nullptr, nullptr,
                                       &reason, &timeout),
                  0);
        EXPECT_EQ(index, index_);
        EXPECT_EQ(ipcsCreatVarFile(file(seq, "var").c_str(), args, nullptr), 0);
        EXPECT_EQ(ipcsIncomingMessageSend(IPCS_MSG_NORMAL, index, seq, startTimer(), -1, 0, 0, "127.0.0.1", "", 1, 0, -1,
                                          0),
                  0);
        return seq;
    };
    int seq = post("p_tmpl=slow.html");
    ASSERT_TRUE(waitFor([&] { return gIpcsPtrShM->entries[index_].serving_seq == seq; })) << log();
    // One more, queued behind it.
    int seq2 = post("p_tmpl=quick.html");
    // The command runs in a process group of its own, which outlives the gateway: ended here.
    std::string children;
    ASSERT_TRUE(waitFor([&] {
        children = zvtest::read_file("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children");
        return !children.empty();
    }));
    ASSERT_EQ(kill(pid_, SIGKILL), 0);
    kill(-atoi(children.c_str()), SIGKILL);
    ASSERT_TRUE(waitFor([&] { return !alive(pid_) || ipcsProcessAlive(pid_) == 0; }));
    ASSERT_EQ(ipcsGatewayForget(index_), 0);
    for (int s : {seq, seq2}) {
        int type = 0, sender = 0;
        char mime[32], ctx[24];
        EXPECT_EQ(ipcsOutgoingMessageGet(1, s, &type, &sender, mime, ctx), 0) << s;
        EXPECT_EQ(type, IPCS_ANSWER_SHUTDOWN) << s;
    }
    EXPECT_EQ(gIpcsPtrShM->entries[index_].state, IPCS_STATE_FREE);
    EXPECT_EQ(gIpcsPtrShM->entries[index_].serving_seq, 0);
    // Nothing else is left for the front ends.
    struct msqid_ds out {};
    ASSERT_EQ(msgctl(gIpcsMsgOutId, IPC_STAT, &out), 0);
    EXPECT_EQ(out.msg_qnum, 0u);
}

TEST_F(ProcGate, ServesTheQueueThenUnregistersOnShutdown) {
    if (!gwtest::inIpcNamespace()) return;
    tmpl("t.html", "done");
    start();
    // Two requests without reply queued before the shutdown are still served.
    request("p_tmpl=t.html", "", 0);
    request("p_tmpl=t.html", "", 0);
    ipcsProcessStop(2, IPCS_KIND_GATEWAY, nullptr, -1, 1);
    EXPECT_TRUE(waitFor([&] { return gIpcsPtrShM->entries[index_].state == IPCS_STATE_FREE; })) << log();
    EXPECT_TRUE(waitFor([&] { return !alive(pid_); }));
    EXPECT_EQ(gIpcsPtrShM->entries[index_].request_nb, 2);
    EXPECT_TRUE(supervisorGot(IPCS_MSG_SHUTDOWN_ACK));
    EXPECT_NE(log().find("INTERRUPTION (sig : 0). Stop running"), std::string::npos);
    // Both exchange files are gone without a waiting front end.
    int left = 0;
    for (auto& f : std::filesystem::directory_iterator(dir_.path() / "tmp")) left += f.is_regular_file();
    EXPECT_EQ(left, 0);
}

TEST_F(ProcGate, SigtermUnregisters) {
    if (!gwtest::inIpcNamespace()) return;
    start();
    ipcsProcessStop(1, -1, "app", pid_, 0);
    EXPECT_TRUE(waitFor([&] { return gIpcsPtrShM->entries[index_].state == IPCS_STATE_FREE; })) << log();
    EXPECT_TRUE(waitFor([&] { return !alive(pid_); }));
    EXPECT_NE(log().find("INTERRUPTION (sig : 15). Stop running"), std::string::npos);
}

TEST_F(ProcGate, UnexpectedMessageTypeIsAnsweredWithAnErrorPage) {
    if (!gwtest::inIpcNamespace()) return;
    start();
    ASSERT_EQ(ipcsIncomingMessageSend(99, index_, 70000, startTimer(), -1, 0, 0, "", "", 1, 0, -1, 0), 0);
    int type = 0, sender = 0;
    char mime[32], ctx[24];
    ASSERT_TRUE(waitFor([&] { return ipcsOutgoingMessageGet(1, 70000, &type, &sender, mime, ctx) == 0; }));
    EXPECT_EQ(type, IPCS_ANSWER_ERROR);
    EXPECT_STREQ(mime, "500");
    EXPECT_NE(zvtest::read_file(file(70000, "com")).find("Unexpected message type"), std::string::npos);
}

// Start-up failures: exit status 1 and the reason.
TEST(ProcGateStart, FailuresExitWithStatusOne) {
    zvtest::TempDir home;
    std::filesystem::create_directories(home.path() / "conf");
    home.write("conf/app.cnf", "application app\n");
    home.write("conf/mime.types", "type=text/html exts=html\n");
    std::string h = home.path().string();
    auto r = zvtest::run_program({MDKGATE_PROGRAM}, "", {{"MDK_HOME", h}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(zvtest::read_file(home.path() / "ravelqy.log").find(std::string("Command should be : ") + MDKGATE_PROGRAM +
                                                                   " <config-file>"),
              std::string::npos);
    r = zvtest::run_program({"unshare", geteuid() ? "--user" : "--ipc", "--ipc", MDKGATE_PROGRAM, "app.cnf"}, "",
                            {{"MDK_HOME", h}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Supervisor not launched !"), std::string::npos) << r.err;
    r = zvtest::run_program({MDKGATE_PROGRAM, "missing.cnf"}, "", {{"MDK_HOME", h}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Configuration parameters could not be loaded"), std::string::npos) << r.err;
    r = zvtest::run_program({"env", "-u", "MDK_HOME", MDKGATE_PROGRAM, "app.cnf"}, "", {});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("The 'MDK_HOME' env. variable must be set"), std::string::npos) << r.err;
}

}  // namespace
