// Shared fixtures of the gateway tests: a private MDK_HOME, template rendering, and running a
// test again inside its own IPC namespace.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "config.h"
#include "ctxtarr.h"
#include "zvtest.h"

namespace gwtest {

// Runs the current test again in a new IPC namespace with its own MDK_HOME and expects it to
// pass there; returns true in the child, where the test body must go on.
bool inIpcNamespace();

// An idle child process: a live pid for an entry the test plays, since the choice of a
// gateway skips entries whose process has ended. Killed and reaped when it goes.
class LivePid {
public:
    LivePid();
    ~LivePid();
    LivePid(const LivePid&) = delete;
    LivePid& operator=(const LivePid&) = delete;
    int pid() const { return pid_; }

private:
    int pid_ = -1;
};

// Polls pred every 20 ms for at most `seconds`; its last value.
bool waitFor(const std::function<bool()>& pred, double seconds = 20);

// A scratch MDK_HOME with conf/ and tmpl/, the log opened in it, and a loaded application
// configuration; everything is released at the end.
class Home : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads an application configuration made of the defaults and the given lines.
    void configure(const std::string& lines = "");
    std::string log() const;
    std::string tmpl(const std::string& name, const std::string& text) const;
    std::string home() const { return dir_.path().string(); }
    // Registers the test as the supervisor of this MDK_HOME (its exchange files in tmp/),
    // waiting for requests.
    void playSupervisor();

    zvtest::TempDir dir_;
    GateConfig cfg_{};
};

// Renders templates in a fresh context of a private context table.
class Engine : public Home {
protected:
    void SetUp() override;
    void TearDown() override;

    // Parses and instantiates the template text; returns the page.
    std::string render(const std::string& text, const std::string& name = "t.html");
    std::string renderFile(const std::string& name);
    std::string var(const char* name);
    void setVar(const char* name, const char* value);

    UserContext* ctx_ = nullptr;
    int stamp_ = 0;
};

}  // namespace gwtest
