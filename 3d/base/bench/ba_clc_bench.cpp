// Expressions evaluated per second, against strtod on plain numbers.
#include "ba_clc.h"
#include "bd_loc.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Prepares what compilst needs and is called at the start of both compilst benchmarks, outside the
// timed loop. The static initialiser allocates once per process, however often the benchmarks are
// entered, while the path, the unit coefficient and the configuration are set again on each call.
void load_names()
{
    static const bool blocs = alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) == 0 && alloue_init(nullptr) == 0;
    (void)blocs;
    // The shipped names, found from this source file in the tree.
    std::filesystem::path dir = std::filesystem::path(__FILE__).parent_path() / "../../../data/msg";
    snprintf(sstate[6], LONG_SSTATE, "%s", dir.c_str());
    rstate[RS_COEF_UNITE] = 1.0;
    config_calculatrice();
}

void BM_compilst_plain(benchmark::State& state)
{
    load_names();
    for (auto _ : state) {
        // A fresh writable copy for each pass, since compilst takes a non-const buffer; this small
        // copy is part of the measured time.
        char t[] = "1234.5678";
        double v = 0;
        int e = 0;
        compilst(t, &v, &e);
        benchmark::DoNotOptimize(v);
        if (e != 0 || v != 1234.5678) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("wrong value");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_compilst_plain);

void BM_compilst_expression(benchmark::State& state)
{
    load_names();
    for (auto _ : state) {
        // The power binds before the product: 2*(4^2) gives 32, where (2*4)^2 would give 64, so
        // the check also catches wrong precedence.
        char t[] = "2*(3.5+SIN(30))^2-M1/4";
        double v = 0;
        int e = 0;
        compilst(t, &v, &e);
        benchmark::DoNotOptimize(v);
        // Angles in degrees, the memory M1 empty: 2 (3.5 + 0.5)^2.
        if (e != 0 || std::fabs(v - 32) > 1e-12) {
            state.SkipWithError("wrong value");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_compilst_expression);

void BM_strtod_plain(benchmark::State& state)
{
    for (auto _ : state) {
        const char* t = "1234.5678";
        double v = strtod(t, nullptr);
        benchmark::DoNotOptimize(v);
        if (v != 1234.5678) {
            state.SkipWithError("wrong value");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_strtod_plain);

}  // namespace
