// Two benchmarks that check what they time. BENCH_PROBE_FAULT makes the second one go wrong:
// "wrong" gives it a wrong sum, which it reports as an error; "crash" stops its process; "config"
// and "directory" print what the modeller prints when its start-up misses its configuration or a
// directory, and "message" an ordinary line about a configuration file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

const char* faute()
{
    const char* f = std::getenv("BENCH_PROBE_FAULT");
    return f ? f : "";
}

void somme_verifiee(benchmark::State& state, bool peut_fauter)
{
    std::vector<std::int64_t> v(1000);
    std::iota(v.begin(), v.end(), 1);
    if (peut_fauter && std::strcmp(faute(), "wrong") == 0)
        v[10] = 0;
    if (peut_fauter && std::strcmp(faute(), "crash") == 0)
        std::abort();
    if (peut_fauter && std::strcmp(faute(), "config") == 0)
        std::printf("GFX ERROR\nCode 8: Reading problem on config file\n->Default values setting\n");
    if (peut_fauter && std::strcmp(faute(), "directory") == 0)
        std::printf("Directory 'mac' not found\n");
    if (peut_fauter && std::strcmp(faute(), "message") == 0)
        std::printf("the config file INI_SYST.DAT was read; no directory was missing\n");
    std::int64_t s = 0;
    for (auto _ : state) {
        s = std::accumulate(v.begin(), v.end(), std::int64_t{0});
        benchmark::DoNotOptimize(s);
    }
    if (s != 1000 * 1001 / 2)
        state.SkipWithError("the sum is wrong");
}

void BM_SumOfFirst(benchmark::State& state) { somme_verifiee(state, false); }
void BM_SumOfSecond(benchmark::State& state) { somme_verifiee(state, true); }

}  // namespace

BENCHMARK(BM_SumOfFirst);
BENCHMARK(BM_SumOfSecond);
