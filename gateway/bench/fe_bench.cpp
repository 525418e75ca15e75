// Requests per second and latency through lighttpd: a static page, a minimal CGI program, and
// mdkcgi22 in front of a running mdkgate; with a database, a 20-row SELECT page of mdkgate_o
// against the minimal CGI program at concurrency 16. A bounded load on the loopback interface.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The server side (bench_env.sh) runs while its standard input is open.
class Server {
public:
    Server() {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::string hello = std::string(FE_BIN_DIR) + "/fe_hello_cgi";
            std::string script = std::string(FE_E2E_DIR) + "/bench_env.sh";
            execlp("sh", "sh", script.c_str(), FE_BIN_DIR, FE_DATA_DIR, FE_E2E_DIR, hello.c_str(), FE_PG_CLUSTER,
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        feed_ = in[1];
        FILE* f = fdopen(out[0], "r");
        char line[64] = "";
        if (!f || !fgets(line, sizeof line, f) || sscanf(line, "PORT=%d", &port_) != 1)
            throw std::runtime_error("the benchmark's server did not start");
        fclose(f);
    }
    ~Server() {
        close(feed_);
        waitpid(pid_, nullptr, 0);
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int feed_ = -1;
    int port_ = 0;
};

Server& server() {
    static Server s;
    return s;
}

// One HTTP/1.0 GET; the size of the whole response, or -1; the response itself when asked.
long get(int port, const std::string& path, std::string* response = nullptr) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    long total = -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        std::string req = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (send(fd, req.data(), req.size(), 0) == ssize_t(req.size())) {
            char buf[8192];
            total = 0;
            ssize_t n;
            while ((n = recv(fd, buf, sizeof buf, 0)) > 0) {
                total += n;
                if (response) response->append(buf, size_t(n));
            }
        }
    }
    close(fd);
    return total;
}

void load(benchmark::State& state, const std::string& path, const char* expected) {
    int port = server().port();
    std::string first;
    if (get(port, path, &first) <= 0 || first.find(expected) == std::string::npos) {
        state.SkipWithError(("unexpected page: " + first).c_str());
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        long n = get(port, path);
        auto t1 = std::chrono::steady_clock::now();
        if (n <= 0) {
            state.SkipWithError("request failed");
            break;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["req/s"] = benchmark::Counter(double(ms.size()), benchmark::Counter::kIsRate);
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// Requests per second of `total` requests in `streams` parallel streams; -1 when an answer
// was not the page expected (an HTTP 200 holding `expected`).
double parallelRate(int port, const std::string& path, const char* expected, int streams, int total) {
    std::atomic<int> bad{0};
    auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < streams; ++t)
        threads.emplace_back([&, t] {
            for (int i = t; i < total; i += streams) {
                std::string r;
                if (get(port, path, &r) <= 0 || r.compare(0, 12, "HTTP/1.0 200") != 0 ||
                    r.find(expected) == std::string::npos)
                    ++bad;
            }
        });
    for (auto& th : threads) th.join();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return bad == 0 ? total / secs : -1;
}

// A 20-row SELECT page of the shipped demo_o application against the minimal CGI program, both
// at the same concurrency (the argument) through the same lighttpd in the same run; each answer
// is checked. Every iteration times both back to back, in alternating order, so that a change of
// the machine's load weighs on both alike; the ratio is the median of the iterations' ratios.
void BM_SelectPageVsMinimalCgi(benchmark::State& state) {
    int port = server().port();
    const std::string page = "/cgi-bin/mdkcgi22?p_application=demo_o&p_tmpl=bench/rows.html";
    const char* lastRow = "<TR><TD>20</TD><TD>row 20</TD><TD>25.00</TD></TR>";
    std::string first;
    if (get(port, page, &first) <= 0 || first.find(lastRow) == std::string::npos) {
        state.SkipWithError(("unexpected page: " + first.substr(0, 600)).c_str());
        return;
    }
    const int kStreams = int(state.range(0)), kRequests = kStreams == 1 ? 400 : 1600;
    // Every gateway has parsed the template and opened its cursor once before the timing.
    if (parallelRate(port, page, lastRow, kStreams, kRequests / 4) < 0) {
        state.SkipWithError("an answer was not the expected page");
        return;
    }
    std::vector<double> cgis, gates, ratios;
    for (auto _ : state) {
        bool cgiFirst = ratios.size() % 2 == 0;
        double cgi = 0, gate = 0;
        if (cgiFirst) cgi = parallelRate(port, "/cgi-bin/hello", "<P>hello</P>", kStreams, kRequests);
        gate = parallelRate(port, page, lastRow, kStreams, kRequests);
        if (!cgiFirst) cgi = parallelRate(port, "/cgi-bin/hello", "<P>hello</P>", kStreams, kRequests);
        if (cgi < 0 || gate < 0) {
            state.SkipWithError("an answer was not the expected page");
            return;
        }
        cgis.push_back(cgi);
        gates.push_back(gate);
        ratios.push_back(gate / cgi);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    state.counters["cgi_req/s"] = median(cgis);
    state.counters["page_req/s"] = median(gates);
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
}

void BM_StaticFile(benchmark::State& s) { load(s, "/static.html", "static page"); }
void BM_MinimalCgi(benchmark::State& s) { load(s, "/cgi-bin/hello", "<P>hello</P>"); }
void BM_GatewayPage(benchmark::State& s) {
    load(s, "/cgi-bin/mdkcgi22?p_application=sample&p_tmpl=bench/ping.html", "<P>pong</P>");
}

BENCHMARK(BM_StaticFile)->Iterations(500)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimalCgi)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GatewayPage)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);
#if FE_HAVE_DATABASE
BENCHMARK(BM_SelectPageVsMinimalCgi)->Arg(1)->Arg(16)->Iterations(7)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
