// The check of two benchmarks that do the same work: once both have run, their results must be
// equal, else the run fails with why.
#pragma once

#include <benchmark/benchmark.h>

namespace lwbench {

template <class T>
void compare(benchmark::State& state, const T& a, const T& b, const char* difference)
{
    if (a.empty() || b.empty())
        return;
    if (a != b)
        state.SkipWithError(difference);
}

}  // namespace lwbench
