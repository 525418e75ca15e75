// Request processing in process: arguments into the context, the applicative login, the
// template into the answer file; and commands run under the request time-out.
#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "gateway.h"
#include "gwtest.h"
#include "ipcs.h"
#include "rvqm.h"
#include "systlog.h"

namespace {

class ProcRequest : public gwtest::Home {
protected:
    void SetUp() override {
        Home::SetUp();
        std::filesystem::create_directories(dir_.path() / "tmp");
        load("");
        ASSERT_EQ(rvqmTemplateAlloc(64), 0);
        gateServerUrlReset();
    }
    void TearDown() override {
        if (ctx_) ctxtDel(-1, ctx_, nullptr, nullptr);
        ctxtShutdown(-1, nullptr, nullptr);
        rvqmTemplateFree();
        configParamFree(&gGateConfig);
        Home::TearDown();
    }
    void load(const std::string& lines) {
        if (ctx_) ctxtDel(-1, ctx_, nullptr, nullptr);
        ctx_ = nullptr;
        ctxtShutdown(-1, nullptr, nullptr);
        configParamFree(&gGateConfig);
        dir_.write("conf/app.cnf", "application app\n" + lines);
        ASSERT_EQ(configParamLoad(home().c_str(), "app.cnf", CONF_KIND_APPLICATION, CONF_DB_NONE, 1, &gGateConfig), 0)
            << log();
        snprintf(gGateConfig.tmp_dir, sizeof gGateConfig.tmp_dir, "%s/tmp", home().c_str());
        ASSERT_EQ(ctxtInit(4, 64, 2, 4), 0);
        newContext();
    }
    void newContext() {
        if (ctx_) ctxtDel(-1, ctx_, nullptr, nullptr);
        ASSERT_EQ(ctxtAdd(-1, &gGateConfig, 4321, 300, nullptr, "127.0.0.1", "", nullptr, nullptr, 0, &ctx_), 0);
    }
    std::string path(const char* ext) const {
        char buf[64];
        snprintf(buf, sizeof buf, "/tmp/cgi%08lx.%s", static_cast<unsigned long>(seq_), ext);
        return home() + buf;
    }
    // Serves one request whose argument file holds args (and the server variables when given).
    int serve(const std::string& args, int new_context = 1, int reply = 1, const IpcsServerVars* server = nullptr) {
        ++seq_;
        EXPECT_EQ(ipcsCreatVarFile(path("var").c_str(), args.c_str(), server), 0);
        long size = -1;
        int r = gateProcessRequest(int32_t(seq_), new_context, reply, ctx_, &size);
        size_ = size;
        page_ = std::filesystem::exists(path("com")) ? zvtest::read_file(path("com")) : "<none>";
        return r;
    }
    std::string var(const char* name) {
        ContextVariable* v = nullptr;
        if (ctxtVarGet(ctx_, name, &v) != 0) return "<unset>";
        return v->value ? v->value : "<none>";
    }

    UserContext* ctx_ = nullptr;
    uint32_t seq_ = 0x10000;
    long size_ = 0;
    std::string page_;
};

TEST_F(ProcRequest, InstantiatesTheTemplateIntoTheAnswerFile) {
    tmpl("Report.HTML", "<P>hello $(who)</P>");
    EXPECT_EQ(serve("p_tmpl=Report.HTML&who=w%26x&p_ctx=0001000200000003"), 0);
    EXPECT_NE(page_.find("<P>hello w&x</P>"), std::string::npos) << page_;
    EXPECT_EQ(size_, long(page_.size()));
    EXPECT_STREQ(gGateTmplSuffixStr, "html");
    // The context string is never a variable: the context's own stays.
    EXPECT_NE(var("p_ctx"), "0001000200000003");
    EXPECT_EQ(ctxtAuthLevelGet(ctx_), 0);
}

TEST_F(ProcRequest, LaterPairsWinAndATemplateWithoutDotHasNoSuffix) {
    tmpl("plain", "$(a)");
    EXPECT_EQ(serve("a=1&p_tmpl=plain&a=2"), 0);
    EXPECT_NE(page_.find("2"), std::string::npos);
    EXPECT_EQ(page_.find("1"), std::string::npos) << page_;
    EXPECT_STREQ(gGateTmplSuffixStr, "");
}

TEST_F(ProcRequest, PagesOfTheFailures) {
    gateServerUrlReset();
    struct Case {
        const char* args;
        int result;
        const char* text;
        bool home_link;
    } cases[] = {
        {"x=1", 0, "Template must be defined", false},
        {"p_tmpl=", 0, "Template must be defined", false},
        {"p_tmpl=missing.html", 0, "Template 'missing.html' cannot be read", false},
        {"p_tmpl=t.html&%zz=1", -1, "HTTP bad argument string", true},
    };
    load("application_home_url http://home/\n");
    for (const Case& c : cases) {
        newContext();
        EXPECT_EQ(serve(c.args), c.result) << c.args;
        EXPECT_NE(page_.find(c.text), std::string::npos) << c.args << "\n" << page_;
        EXPECT_NE(page_.find("Gateway application 'app' error"), std::string::npos) << page_;
        EXPECT_EQ(page_.find("http://home/") != std::string::npos, c.home_link) << c.args << "\n" << page_;
        EXPECT_EQ(page_.find("Back") != std::string::npos, !c.home_link) << c.args;
    }
    // An unreadable argument file.
    ++seq_;
    long size = 0;
    EXPECT_EQ(gateProcessRequest(int32_t(seq_), 1, 1, ctx_, &size), -1);
    EXPECT_NE(zvtest::read_file(path("com")).find("Problem on the host system"), std::string::npos);
}

TEST_F(ProcRequest, WithoutReplyTheAnswerFileIsRemoved) {
    tmpl("t.html", "page");
    EXPECT_EQ(serve("p_tmpl=t.html", 1, 0), 0);
    EXPECT_EQ(page_, "<none>");
    EXPECT_EQ(serve("x=1", 1, 0), 0);
    EXPECT_EQ(page_, "<none>");
}

TEST_F(ProcRequest, AStaleAnswerFileIsReplaced) {
    tmpl("t.html", "fresh");
    dir_.write("tmp/cgi00010001.com", "stale page of somebody else");
    EXPECT_EQ(serve("p_tmpl=t.html"), 0);
    EXPECT_NE(page_.find("fresh"), std::string::npos);
    EXPECT_EQ(page_.find("stale"), std::string::npos);
}

TEST_F(ProcRequest, LoginEntriesInConfigurationOrder) {
    tmpl("t.html", "in");
    load("login 5/Bob/Secret\nlogin 1\n");
    struct Case {
        const char* args;
        int level;  // -1 refused
    } cases[] = {
        {"usr_name=bob&usr_passwd=secret", 5},
        // Logins are stored in lower case; what the user types is compared the same way.
        {"usr_name=BOB&usr_passwd=SeCrEt", 5},
        {"x=1", 1},
        {"usr_name=&usr_passwd=", 1},
        {"usr_name=eve&usr_passwd=secret", -1},
        {"usr_name=bob&usr_passwd=wrong", -1},
        {"usr_name=bob", -1},
    };
    for (const Case& c : cases) {
        newContext();
        int r = serve(std::string("p_tmpl=t.html&") + c.args);
        if (c.level < 0) {
            EXPECT_EQ(r, -1) << c.args;
            EXPECT_NE(page_.find("ACCESS DENIED TO APPLICATION : Go back and retry"), std::string::npos) << c.args;
        } else {
            EXPECT_EQ(r, 0) << c.args;
            EXPECT_EQ(ctxtAuthLevelGet(ctx_), c.level) << c.args;
            EXPECT_NE(page_.find("in"), std::string::npos);
        }
    }
    EXPECT_NE(log().find("Bad applicative login : MODRIKA ACCESS DENIED"), std::string::npos);
    // Later requests of a context keep the level of its first one.
    newContext();
    ASSERT_EQ(serve("p_tmpl=t.html&usr_name=bob&usr_passwd=secret"), 0);
    EXPECT_EQ(serve("p_tmpl=t.html&usr_name=eve", 0), 0);
    EXPECT_EQ(ctxtAuthLevelGet(ctx_), 5);
}

TEST_F(ProcRequest, ArgumentsNeverReplaceReservedVariables) {
    tmpl("t.html", "ok");
    IpcsServerVars server{};
    server.http_host = "real.example";
    server.server_url = "http://real.example/";
    std::string pid = var("p_gate_pid");
    std::string cgi = var("p_cgi");
    std::string user = var("p_remote_user");
    // A browser's own copies of reserved names, before and among the front end's pairs.
    EXPECT_EQ(serve("p_tmpl=t.html&p_gate_pid=1&p_remote_addr=6.6.6.6&p_remote_user=root&p_db_user=sys"
                    "&p_cgi=http://evil/&p_auth_type=Basic&p_http_host=evil&p_version=9",
                    1, 1, &server),
              0);
    EXPECT_EQ(var("p_gate_pid"), pid);
    EXPECT_EQ(var("p_remote_addr"), "127.0.0.1");
    EXPECT_EQ(var("p_remote_user"), user);
    EXPECT_EQ(var("p_db_user"), "<unset>");
    EXPECT_EQ(var("p_cgi"), cgi);
    EXPECT_EQ(var("p_version"), "<unset>");
    // The front end's server variables are taken.
    EXPECT_EQ(var("p_http_host"), "real.example");
    EXPECT_EQ(var("p_server_url"), "http://real.example/");
    // Not set by the server: the browser's value is dropped with the other reserved names.
    EXPECT_EQ(var("p_auth_type"), "<unset>");
    // Later requests of a context carry no server variables: the browser's are refused.
    EXPECT_EQ(serve("p_tmpl=t.html&p_http_host=evil&p_server_url=http://evil/", 0), 0);
    EXPECT_EQ(var("p_http_host"), "real.example");
    EXPECT_EQ(var("p_server_url"), "http://evil/");
}

TEST_F(ProcRequest, HomeLinkComesFromTheFrontEndsServerUrlOnly) {
    load("");
    newContext();
    EXPECT_EQ(serve("p_server_url=http://evil/&%zz=1"), -1);
    EXPECT_EQ(page_.find("http://evil/"), std::string::npos) << page_;
    newContext();
    IpcsServerVars server{};
    server.server_url = "http://front/";
    EXPECT_EQ(serve("p_tmpl=t.html", 1, 1, &server), 0);
    newContext();
    EXPECT_EQ(serve("%zz=1"), -1);
    EXPECT_NE(page_.find("http://front/"), std::string::npos) << page_;
}

// ---- commands under the request time-out ----

int openDescriptors() {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
    return n;
}

void raiseFlag(int) { gGateAlarmFlag = 1; }

class ProcCommand : public ::testing::Test {
protected:
    void SetUp() override {
        struct sigaction sa{};
        sa.sa_handler = SIG_IGN;
        sigaction(SIGCHLD, &sa, &saved_);
        gGateAlarmFlag = 0;
    }
    void TearDown() override {
        alarm(0);
        sigaction(SIGCHLD, &saved_, nullptr);
        signal(SIGALRM, SIG_DFL);
        gGateAlarmFlag = 0;
    }
    struct sigaction saved_{};
};

TEST_F(ProcCommand, StatusSurvivesAnIgnoredSigchld) {
    int st = gateSystem("exit 3");
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 3);
    EXPECT_EQ(gateSystem("true"), 0);
    struct sigaction now{};
    sigaction(SIGCHLD, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
}

TEST_F(ProcCommand, TimeOutKillsAndReapsTheCommandWithoutLeaks) {
    signal(SIGALRM, raiseFlag);
    int before = openDescriptors();
    for (int i = 0; i < 3; ++i) {
        gGateAlarmFlag = 0;
        ualarm(200000, 0);
        auto t0 = std::chrono::steady_clock::now();
        // The shell's own child is in the same process group and goes with it.
        EXPECT_EQ(gateSystem("sleep 30; sleep 30"), -1);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
        EXPECT_EQ(gateRequestExpired(), 1);
    }
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    // Once expired, no further command of the request starts.
    EXPECT_EQ(gateSystem("true"), -1);
}

}  // namespace
