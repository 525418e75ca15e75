// The plug-in host over TCP: many requests, answers and error pages mixed, through one
// long-lived server process that must hold no more memory or descriptors at the end than it
// needed for one request.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <thread>
#include <chrono>
#include <unistd.h>

#include "fe_home.h"
#include "ns_client.h"

namespace {

namespace fs = std::filesystem;

class NsHost : public fe::Installed {
protected:
    fe::LivePid gate_pid_;
    void SetUp() override {
        Installed::SetUp();
        if (!getenv("GATEWAY_TEST_IN_IPCNS")) return;
        char h[84], t[84], c[84];
        snprintf(h, sizeof h, "%s", home().c_str());
        snprintf(t, sizeof t, "%s", tmpDir().c_str());
        snprintf(c, sizeof c, "/ns");
        ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_SUPERVISOR, getpid(), "mdkadmin", h, t, c, 16, 2, 8, 0, 99, &sup_), 0);
        ipcsGatewayModeSet(sup_, IPCS_STATE_WAIT);
        ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_GATEWAY, gate_pid_.pid(), "app", h, t, c, 0, 0, 2, 5, 99, &gate_), 0);
        ipcsGatewayModeSet(gate_, IPCS_STATE_WAIT);
        ASSERT_EQ(ipcsGatewayRegister(IPCS_KIND_TIMER, getpid(), "", h, t, c, 0, 0, 1024, 0, 99, &timer_), 0);
        ipcsGatewayModeSet(timer_, IPCS_STATE_WAIT);
    }
    // Starts the host for count requests; its port once it listens.
    int startHost(long count) {
        auto e = env();
        e["MDK_CGI_LOG"] = home() + "/plugin.log";
        const char* asan = getenv("ASAN_OPTIONS");
        // The plug-in sends the server's standard error to /dev/null: findings go to files.
        e["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":log_path=" + home() + "/host-asan";
        std::string port_file = home() + "/host.port";
        host_ = std::make_unique<fe::Child>(std::vector<std::string>{NS_HOST, NS_PLUGIN, "-o", port_file, "-c",
                                                                     std::to_string(count), "-n", "gw.example"},
                                            e, home() + "/host.out");
        if (!fe::waitUntil([&] { return fs::exists(port_file); })) return -1;
        return std::stoi(zvtest::read_file(port_file));
    }
    int openDescriptors() {
        int n = 0;
        for (auto& d : fs::directory_iterator("/proc/" + std::to_string(host_->pid()) + "/fd")) (void)d, ++n;
        return n;
    }
    // Plays the timer and the gateway of one request, deleting its context afterwards as the
    // gateway would.
    void answerNext(const std::string& page) {
        int type = 0, seq = 0, ctx = 0, k1 = 0, k2 = 0, reply = 0, no_page = 0, timer = 0, timeout = 0;
        uint32_t start = 0;
        char addr[32], user[32];
        auto get = [&](int index) {
            return fe::waitUntil([&] {
                return ipcsIncomingMessageGet(1, index, &type, &seq, &start, &ctx, &k1, &k2, addr, user, &reply,
                                              &no_page, &timer, &timeout) == 0;
            });
        };
        ASSERT_TRUE(get(timer_));
        ipcsGatewayContextNbDec(timer_);
        ASSERT_TRUE(get(gate_));
        char name[32];
        snprintf(name, sizeof name, "/cgi%08x.com", unsigned(seq));
        FILE* f = ipcsCreatComFile((tmpDir() + name).c_str());
        ASSERT_TRUE(f);
        fwrite(page.data(), 1, page.size(), f);
        fclose(f);
        ASSERT_EQ(ipcsOutgoingMessageSend(IPCS_ANSWER, seq, getpid(), "text/plain", nullptr), 0);
        ipcsGatewayContextNbDec(gate_);
    }

    int sup_ = -1, gate_ = -1, timer_ = -1;
    std::unique_ptr<fe::Child> host_;
};

TEST_F(NsHost, ManyRequestsThroughOneServerProcessLeaveNothingBehind) {
    if (!gwtest::inIpcNamespace()) return;
    constexpr int kRequests = 150;
    int port = startHost(kRequests + 1);
    ASSERT_GT(port, 0) << host_->out();
    int descriptors = -1;
    for (int i = 0; i < kRequests; ++i) {
        if (i == 10) descriptors = openDescriptors();
        std::string page = "page " + std::to_string(i) + "\n";
        if (i % 5 == 4) {
            // An error page between the answers: an application that does not run.
            ns::Response r = ns::split(ns::http(port, "GET /ns?p_application=none HTTP/1.0\r\n\r\n"));
            ASSERT_NE(r.body.find("Ravelquery application 'none' not launched"), std::string::npos) << r.body;
            ASSERT_NE(r.body.find("<A HREF=\"http://gw.example\""), std::string::npos) << r.body;
            continue;
        }
        std::string body = "p_application=app&n=" + std::to_string(i);
        auto client = std::async(std::launch::async, [&] {
            return ns::http(port, i % 2 ? "GET /ns?" + body + " HTTP/1.1\r\nHost: x\r\n\r\n"
                                        : "POST /ns HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) +
                                              "\r\n\r\n" + body);
        });
        answerNext(page);
        ns::Response r = ns::split(client.get());
        ASSERT_EQ(r.status, "HTTP/1.1 200 OK") << i;
        // The headers left at the first write, after the plug-in had set the answer's type.
        ASSERT_NE(r.head.find("content-type: text/plain\r\n"), std::string::npos) << r.head;
        ASSERT_EQ(r.body, page);
    }
    // A descriptor the host holds only for a moment (a connection on its way in or out) may
    // show at either count: no more at the end than at the start, once the count settles.
    int at_end = openDescriptors();
    for (int i = 0; i < 100 && at_end > descriptors; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        at_end = openDescriptors();
    }
    EXPECT_LE(at_end, descriptors);
    EXPECT_EQ(gIpcsPtrShM->entries[gate_].context_nb, 0);
    EXPECT_EQ(gIpcsPtrShM->entries[timer_].context_nb, 0);
    // A request the server cannot read is refused without the plug-in; the host then ends.
    EXPECT_EQ(ns::split(ns::http(port, "NONSENSE\r\n\r\n")).status, "HTTP/1.1 400 Bad Request");
    EXPECT_EQ(host_->wait(), 0) << host_->out();
    for (auto& f : fs::directory_iterator(home()))
        EXPECT_EQ(f.path().filename().string().rfind("host-asan", 0), std::string::npos)
            << zvtest::read_file(f.path());
    EXPECT_TRUE(fs::is_empty(tmpDir()));
}

}  // namespace
