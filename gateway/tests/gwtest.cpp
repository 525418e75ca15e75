// Shared fixtures of the gateway tests.
#include "gwtest.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <sys/wait.h>
#include <csignal>

#include "gatetpl.h"
#include "ipcs.h"
#include "rvqm.h"
#include "systlog.h"

namespace gwtest {

LivePid::LivePid() {
    // Flushing before the fork leaves the child no copy of pending stdio output that it could
    // write a second time.
    fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // pause returns after a handled signal, so it is called in a loop. The child must not
        // leave the constructor, or it would run the rest of the test as a second process.
        for (;;) pause();
    }
}

LivePid::~LivePid() {
    // A failed fork leaves pid_ at -1, and kill(-1, ...) would signal every process the user may
    // signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}


// The test runs twice. The outer pass starts this same program under unshare, filtered to the
// current test, and gets false so that its body is skipped. The inner pass finds the variable set
// and goes on.
bool inIpcNamespace() {
    if (getenv("GATEWAY_TEST_IN_IPCNS")) return true;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    zvtest::TempDir home;
    std::vector<std::string> argv = {"unshare"};
    // Creating an IPC namespace needs privileges, which an ordinary user gets by creating a user
    // namespace along with it.
    if (geteuid() != 0) argv.push_back("--user");
    argv.insert(argv.end(), {"--ipc", exe, filter});
    auto r = zvtest::run_program(argv, "", {{"GATEWAY_TEST_IN_IPCNS", "1"}, {"MDK_HOME", home.path().string()}});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The status alone is not enough, since a filter that matches no test can also end with 0.
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out << r.err;
    return false;
}

void Home::SetUp() {
    std::filesystem::create_directories(dir_.path() / "conf");
    std::filesystem::create_directories(dir_.path() / "tmpl");
    setenv("MDK_HOME", home().c_str(), 1);
    // The log is opened before configure(), whose assertion prints it when loading fails.
    systErrFileOpen(home().c_str());
    snprintf(gSystApplication, sizeof gSystApplication, "test");
    configure();
}

void Home::TearDown() {
    configParamFree(&cfg_);
    systErrFileClose();
    gSystTrace = 0;
    gSystDebug = 0;
}

void Home::configure(const std::string& lines) {
    // A test may call this again with other lines, so the previous configuration is released
    // first. On the first call cfg_ is still the zeroed member.
    configParamFree(&cfg_);
    dir_.write("conf/app.cnf", "application test\n" + lines);
    ASSERT_EQ(configParamLoad(home().c_str(), "app.cnf", CONF_KIND_APPLICATION, CONF_DB_NONE, 1, &cfg_), 0) << log();
}

bool waitFor(const std::function<bool()>& pred, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The last look catches a condition that came true during the final sleep, and makes a limit
    // of 0 seconds still test once.
    return pred();
}

void Home::playSupervisor() {
    char h[84], t[84], c[84] = "/cgi-bin/mdkcgi22";
    snprintf(h, sizeof h, "%s", home().c_str());
    snprintf(t, sizeof t, "%s/tmp", home().c_str());
    int index = -1;
    ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_SUPERVISOR, getpid(), "mdkadmin", h, t, c, 8, 1, 32, 0, 99, &index), 0);
    ipcsGatewayModeSet(0, IPCS_STATE_WAIT);
}

std::string Home::log() const { return zvtest::read_file(dir_.path() / "ravelqy.log"); }

std::string Home::tmpl(const std::string& name, const std::string& text) const {
    return dir_.write("tmpl/" + name, text).string();
}

void Engine::SetUp() {
    Home::SetUp();
    ASSERT_EQ(ctxtInit(4, 64, 2, 4), 0);
    ASSERT_EQ(rvqmTemplateAlloc(64), 0);
    ASSERT_EQ(ctxtAdd(-1, &cfg_, 1234, 300, "NONE", "127.0.0.1", "", nullptr, nullptr, 0, &ctx_), 0);
}

void Engine::TearDown() {
    rvqmTemplateFree();
    ctxtShutdown(-1, nullptr, nullptr);
    Home::TearDown();
}

std::string Engine::renderFile(const std::string& name) {
    char* page = nullptr;
    size_t len = 0;
    FILE* out = open_memstream(&page, &len);
    int32_t rows = 0, fetches = 0;
    int16_t r = rvqmTmplInstance(name.c_str(), out, nullptr, nullptr, 0, 0, 0, &rows, &fetches, 0, ctx_, &cfg_,
                                 gateTemplateInst, gateExternCall, 1);
    // The stream's buffer and length are only settled by closing it, so page is read after this.
    // The buffer then belongs to the caller and is freed below.
    fclose(out);
    std::string s(page, len);
    free(page);
    if (r != 0) s = "<not found>" + s;
    return s;
}

std::string Engine::render(const std::string& text, const std::string& name) {
    tmpl(name, text);
    // A template rewritten within the same second must still be parsed again.
    auto p = dir_.path() / "tmpl" / name;
    // The shift grows with each call: two renders written at second 100 get the times 101 and 102,
    // so the second differs from the first.
    std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(++stamp_));
    return renderFile(name);
}

std::string Engine::var(const char* name) {
    ContextVariable* v = nullptr;
    if (ctxtVarGet(ctx_, name, &v) != 0) return "<unset>";
    return v->value ? v->value : "<none>";
}

void Engine::setVar(const char* name, const char* value) {
    ContextVariable* slot = nullptr;
    ASSERT_EQ(ctxtVarSet(ctx_, &slot, name, value, CTXT_VAR_REQUEST), 0);
}

}  // namespace gwtest
