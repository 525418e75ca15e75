// run-bench on a real benchmark program: a wrong result, a stopped process or an error of the
// modeller's start-up printed fails the run and is named on the last line, the other benchmarks
// still run, and a right run passes.
#include "zvtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string derniere_ligne(const std::string& s)
{
    std::string t = s;
    while (!t.empty() && t.back() == '\n')
        t.pop_back();
    const size_t n = t.rfind('\n');
    return n == std::string::npos ? t : t.substr(n + 1);
}

// The benchmark's own result line: its name at the start of a line, then its figures.
bool a_tourne(const std::string& out, const std::string& nom)
{
    for (size_t p = out.find(nom); p != std::string::npos; p = out.find(nom, p + 1))
        if ((p == 0 || out[p - 1] == '\n') && out.find(" ns", p) < out.find('\n', p))
            return true;
    return false;
}

TEST(RunBench, AWrongResultOrAStoppedBenchmarkFailsTheRunAndIsNamedLast)
{
    const struct {
        const char* faute;
        int status;
        const char* fin;
        bool second_tourne;
    } cas[] = {
        {"", 0, "== bench: every benchmark passed", true},
        {"wrong", 1, "== bench: FAILED: bench_probe:BM_SumOfSecond", false},
        {"crash", 1, "== bench: FAILED: bench_probe:BM_SumOfSecond", false},
        // A start-up error printed fails a run whose result is right; an ordinary line does not.
        {"config", 1, "== bench: FAILED: bench_probe:BM_SumOfSecond", true},
        {"directory", 1, "== bench: FAILED: bench_probe:BM_SumOfSecond", true},
        {"message", 0, "== bench: every benchmark passed", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.faute);
        const auto r = zvtest::run_program({RUN_BENCH, BENCH_PROBE, "--", "--benchmark_min_time=0.001"},
                                           "", {{"BENCH_PROBE_FAULT", c.faute}});
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_EQ(derniere_ligne(r.out), c.fin) << r.out;
        // Each benchmark runs in its own process: the first one's figures come whatever the
        // second does.
        EXPECT_TRUE(a_tourne(r.out, "BM_SumOfFirst")) << r.out;
        EXPECT_EQ(a_tourne(r.out, "BM_SumOfSecond"), c.second_tourne) << r.out;
        if (std::string(c.faute) == "wrong") {
            EXPECT_NE(r.out.find("the sum is wrong"), std::string::npos) << r.out;
        }
        // The run says which line failed it.
        if (c.status && (std::string(c.faute) == "config" || std::string(c.faute) == "directory")) {
            EXPECT_NE(r.out.find("BM_SumOfSecond printed an error of the start-up"), std::string::npos) << r.out;
        }
    }
}

TEST(RunBench, EveryProgramRunsAndEachFailureIsNamed)
{
    const auto r = zvtest::run_program({RUN_BENCH, "/bin/false", BENCH_PROBE, "--",
                                        "--benchmark_min_time=0.001"},
                                       "", {{"BENCH_PROBE_FAULT", "wrong"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(derniere_ligne(r.out), "== bench: FAILED: false bench_probe:BM_SumOfSecond") << r.out;
    EXPECT_TRUE(a_tourne(r.out, "BM_SumOfFirst")) << r.out;
}

TEST(RunBench, NoProgramIsNoFailure)
{
    const auto r = zvtest::run_program({RUN_BENCH});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(derniere_ligne(r.out), "== bench: no benchmarks yet");
}

}  // namespace
