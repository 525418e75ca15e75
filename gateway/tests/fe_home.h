// Fixtures of the front-end tests: an installed MDK_HOME with the family's programs in bin/,
// programs started in the background, and waiting for the shared table to change.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gwtest.h"
#include "ipcs.h"

namespace fe {

// The directory the family's programs are built in.
std::string binDir();

// A background program with its output in files; killed and reaped when still running at the end.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
          const std::string& out_path, const std::string& input = "");
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    int pid() const { return pid_; }
    // Waits for the end; the exit status, or 128 + signal; -1 after the time limit.
    int wait(int seconds = 20);
    std::string out() const;

private:
    int pid_ = -1;
    int status_ = -1;
    std::string out_;
};

// Polls until pred holds, at most `seconds`.
bool waitUntil(const std::function<bool()>& pred, double seconds = 10);

// A MDK_HOME laid out as installed: conf/ (mdkadmin.cnf from the given lines, mime.types),
// tmpl/, tmp/, and bin/ with links to the programs; the test's own stand-in gateway as well.
class Installed : public gwtest::Home {
protected:
    void SetUp() override;
    void TearDown() override;

    void supervisorConf(const std::string& lines);
    std::string tmpDir() const { return home() + "/tmp"; }
    std::map<std::string, std::string> env() const;
    // Runs a command of the supervisor to its end, its output in a file.
    zvtest::RunResult admin(const std::vector<std::string>& words, int seconds = 60);
    // Number of entries in use of a kind (-1: any), in the running family's table.
    int entries(int kind, int state = -1);
    bool attach();
    static bool objectsGone();
};

// A message of the queue, as the test reads it in the place of a program of the family.
struct Received {
    int type = -1, seq = 0, ctx = 0, key1 = 0, key2 = 0, reply = 0, no_page = 0, timer = 0, timeout = 0;
    uint32_t start = 0;
    char addr[32] = "", user[32] = "";
};

using gwtest::LivePid;

// The test plays the supervisor, a gateway (under a live pid of its own, apart from the
// supervisor's) and the timer around a front end, reading the queue and answering it.
class PlayedFamily : public Installed {
protected:
    explicit PlayedFamily(const char* gate_name) : gate_name_(gate_name) {}
    int gatePid() const { return gate_pid_.pid(); }

    void supervisor();
    // The gateway entry; name null: the fixture's own.
    void addGateway(const char* name = nullptr, int max_context = 4);
    void addTimer();
    void family() {
        addGateway();
        addTimer();
    }
    Received receive(int index, double seconds = 10);
    std::string exchange(int seq, const char* ext);
    void answerWith(int seq, const std::string& page, const char* mime = "text/html");
    GatewayTableEntry& entry(int i) { return gIpcsPtrShM->entries[i]; }

    int sup_ = -1, gate_ = -1, timer_ = -1;

private:
    LivePid gate_pid_;
    const char* gate_name_;
};

}  // namespace fe
