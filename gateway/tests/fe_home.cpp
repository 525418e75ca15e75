// Fixtures of the front-end tests.
#include "fe_home.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/ipc.h>
#include <sys/msg.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "systlog.h"

namespace fs = std::filesystem;

namespace fe {

// Starts the programs under test, prepares and clears the directory they run in, and plays their
// counterparts on the message queues. Child runs one program with its input and output in files,
// and waitUntil is the polling loop for whatever happens in another process. Installed lays out a
// home directory with configuration and links to the programs, and on the way out checks their
// output before removing the IPC objects. PlayedFamily registers the test as supervisor, gateway
// or timer in the shared table, after which receive and answerWith exchange messages with a
// running front end. The supervisor has to be registered before the others.
std::string binDir() { return FE_BIN_DIR; }

Child::Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             const std::string& out_path, const std::string& input)
    : out_(out_path) {
    // The input goes through a file and not a pipe, so the parent never blocks on a child that
    // does not read it.
    std::string in_path = out_path + ".in";
    {
        FILE* f = fopen(in_path.c_str(), "w");
        if (f) {
            fwrite(input.data(), 1, input.size(), f);
            fclose(f);
        }
    }
    fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        int in = open(in_path.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        // These are added to the inherited environment or replace what is there; other variables
        // of the test program stay visible to the child.
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH, so argv[0] has to be a path. It returns only on failure, and
        // 127 then tells that the program never ran.
        execv(args[0], args.data());
        _exit(127);
    }
}

Child::~Child() {
    // A negative status_ means not yet reaped; once reaped, the pid could belong to another
    // process. The test of pid_ matters after a failed fork, because kill(-1, ...) would signal
    // every process it may.
    if (pid_ > 0 && status_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

// Returns the exit status, or -1 if the time runs out. In that case the child runs on and wait may
// be called again; a status once obtained is kept, as a child can be reaped only once.
int Child::wait(int seconds) {
    if (status_ >= 0) return status_;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int st = 0;
        pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            // A death by signal becomes 128 plus its number: SIGKILL gives 137.
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return status_;
        }
        // Tested after waitpid, so even wait(0) looks at the child once.
        if (std::chrono::steady_clock::now() > end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string Child::out() const { return zvtest::read_file(out_); }

// The condition is tested before the clock, so it runs at least once even with a limit of 0. Its
// own running time is not cut short and may exceed the limit.
bool waitUntil(const std::function<bool()>& pred, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void Installed::SetUp() {
    Home::SetUp();
    fs::create_directories(dir_.path() / "bin");
    fs::create_directories(dir_.path() / "tmp");
    fs::copy_file(fs::path(FE_DATA_DIR) / "conf/mime.types", dir_.path() / "conf/mime.types",
                  fs::copy_options::overwrite_existing);
    // Programs that were not built are skipped, so a test that needs one fails only when it tries
    // to run it.
    for (const char* p : {"mdkadmin", "mdktimer", "mdkcgi22", "mdkgate", "fe_standin"})
        if (fs::exists(fs::path(binDir()) / p)) fs::create_symlink(fs::path(binDir()) / p, dir_.path() / "bin" / p);
    supervisorConf("");
}

void Installed::TearDown() {
    // The family's programs report sanitizer findings on the standard error the tests gave them.
    for (const auto& f : fs::directory_iterator(dir_.path())) {
        // Output files given to Child in the home directory end in .out, which is how they are
        // found here.
        if (f.path().extension() != ".out") continue;
        std::string text = zvtest::read_file(f.path());
        for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
            EXPECT_EQ(text.find(mark), std::string::npos) << f.path() << ":\n" << text;
    }
    // Outside the test namespace the fixed keys could belong to someone else's objects, so nothing
    // is removed there.
    if (getenv("GATEWAY_TEST_IN_IPCNS")) {
        ipcsHandleReset();
        ipcsRemove();
    }
    Home::TearDown();
}

// Writes the whole file anew each time: the common settings first, then the given lines. A second
// call drops the lines of the first.
void Installed::supervisorConf(const std::string& lines) {
    dir_.write("conf/mdkadmin.cnf", "cgi_name /cgi-bin/mdkcgi22\ntmp_dir " + tmpDir() +
                                        "\nmax_gateway 16\nmax_timer 2\nmax_context 8\n" + lines);
}

std::map<std::string, std::string> Installed::env() const { return {{"MDK_HOME", home()}}; }

// The counter gives each run its own output file, so a later run does not overwrite what TearDown
// has to scan. If the time runs out, status is -1 and the Child destructor kills the command.
zvtest::RunResult Installed::admin(const std::vector<std::string>& words, int seconds) {
    std::vector<std::string> argv = {home() + "/bin/mdkadmin"};
    argv.insert(argv.end(), words.begin(), words.end());
    static int n = 0;
    Child c(argv, env(), home() + "/admin" + std::to_string(++n) + ".out");
    zvtest::RunResult r;
    r.status = c.wait(seconds);
    r.out = c.out();
    return r;
}

bool Installed::attach() {
    // An earlier handle may refer to objects that have since been removed and created again, so it
    // is dropped first.
    ipcsHandleReset();
    return ipcsProcStarter("test", 0) == 0;
}

// A negative kind or state matches any value. Without tables the result is -1, which differs from
// 0 for tables with no matching entry.
int Installed::entries(int kind, int state) {
    if (!attach()) return -1;
    int n = 0;
    for (int i = 0; i < IPCS_TABLE_ENTRIES; ++i) {
        const GatewayTableEntry& e = gIpcsPtrShM->entries[i];
        if (e.state == IPCS_STATE_FREE) continue;
        if ((kind < 0 || e.kind == kind) && (state < 0 || e.state == state)) ++n;
    }
    return n;
}

bool Installed::objectsGone() {
    // With no create flag these calls only look the objects up, so checking does not bring them
    // back.
    return semget(IPCS_KEY, 0, 0) < 0 && shmget(IPCS_KEY, 0, 0) < 0 && msgget(IPCS_KEY, 0) < 0 &&
           msgget(IPCS_KEY_OUT, 0) < 0;
}

void PlayedFamily::supervisor() {
    char h[84], t[84], c[84];
    snprintf(h, sizeof h, "%s", home().c_str());
    snprintf(t, sizeof t, "%s", tmpDir().c_str());
    snprintf(c, sizeof c, "/cgi-bin/mdkcgi22");
    // The limits 16, 2 and 8 are those that supervisorConf writes, so a played supervisor matches
    // a configured one.
    ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_SUPERVISOR, getpid(), "mdkadmin", h, t, c, 16, 2, 8, 0, 99, &sup_), 0);
    ipcsGatewayModeSet(sup_, IPCS_STATE_WAIT);
}

void PlayedFamily::addGateway(const char* name, int max_context) {
    char h[84], t[84], c[84];
    // A null name means the one given to the fixture. The 5 is the answer limit in seconds that
    // the front end shows on its time-out page.
    ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_GATEWAY, gatePid(), name ? name : gate_name_, h, t, c, 0, 0, max_context, 5,
                                  99, &gate_),
              0);
    ipcsGatewayModeSet(gate_, IPCS_STATE_WAIT);
}

void PlayedFamily::addTimer() {
    char h[84], t[84], c[84];
    ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_TIMER, getpid(), "", h, t, c, 0, 0, 1024, 0, 99, &timer_), 0);
    ipcsGatewayModeSet(timer_, IPCS_STATE_WAIT);
}

// Polls, because the message comes from another process. If none arrives in time, the fields keep
// their initial values and the caller sees type -1.
Received PlayedFamily::receive(int index, double seconds) {
    Received m;
    waitUntil(
        [&] {
            return ipcsIncomingMessageGet(1, index, &m.type, &m.seq, &m.start, &m.ctx, &m.key1, &m.key2, m.addr, m.user,
                                          &m.reply, &m.no_page, &m.timer, &m.timeout) == 0;
        },
        seconds);
    return m;
}

std::string PlayedFamily::exchange(int seq, const char* ext) {
    char name[32];
    // The number is written as eight hex digits: sequence 65537 with "var" gives cgi00010001.var.
    snprintf(name, sizeof name, "cgi%08x.%s", unsigned(seq), ext);
    return tmpDir() + "/" + name;
}

void PlayedFamily::answerWith(int seq, const std::string& page, const char* mime) {
    FILE* f = ipcsCreatComFile(exchange(seq, "com").c_str());
    ASSERT_TRUE(f);
    fwrite(page.data(), 1, page.size(), f);
    // The page must be complete on disk before the message goes out, since the front end may open
    // the file as soon as it arrives.
    fclose(f);
    ASSERT_EQ(ipcsOutgoingMessageSend(IPCS_ANSWER, seq, getpid(), mime, nullptr), 0);
}

}  // namespace fe
