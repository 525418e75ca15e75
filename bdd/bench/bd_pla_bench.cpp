// Benchmarks of the projections between work planes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_pla.h"

namespace {

constexpr int NB_POINTS = 1000000;

// Rows of a random rotation (by a unit quaternion), then a random origin.
void random_frame(std::mt19937& rng, double v[14])
{
    std::normal_distribution<double> n(0.0, 1.0);
    double q[4], l = 0;
    for (double& c : q) {
        c = n(rng);
        l += c * c;
    }
    l = std::sqrt(l);
    double w = q[0] / l, x = q[1] / l, y = q[2] / l, z = q[3] / l;
    const double m[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y),
                         2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x),
                         2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
    for (int i = 0; i < 9; i++) v[i] = m[i];
    std::uniform_real_distribution<double> u(-1000, 1000);
    for (int i = 9; i < 12; i++) v[i] = u(rng);
    v[12] = 1.0;
    v[13] = 2.0;
}

// A database with planes 2 (ordinary), 3 (ordinary) and 4 (developed).
struct Db {
    std::string dir;

    Db()
    {
        char tmpl[] = "/tmp/zvbdd-bench-XXXXXX";
        const char* d = mkdtemp(tmpl);
        dir = d ? d : "/tmp";
        if (ouvre_alloue_bdd(dir.c_str()) != 0) std::abort();
        std::mt19937 rng(2024);
        const int types[3] = {10, 11, 12};
        for (int p = 2; p <= 4; p++) {
            int e = aj_bdd_elt();
            double v[14];
            random_frame(rng, v);
            e_type(types[p - 2], e);
            e_plan(p, e);
            e_tabfca(1, 14, v, e);
            for (int k = 0; k < 4; k++) e_plan(p, aj_bdd_elt());
        }
        maj_pla();
    }
    ~Db()
    {
        ferme_desalloue_bdd();
        rmdir(dir.c_str());
    }
};


std::vector<double> points(bool developed)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1000, 1000), a(0, 360), t(0, 1);
    std::vector<double> p(3 * NB_POINTS);
    for (int i = 0; i < NB_POINTS; i++) {
        p[3 * i] = developed ? t(rng) : u(rng);
        p[3 * i + 1] = developed ? a(rng) : u(rng);
        p[3 * i + 2] = developed ? t(rng) : u(rng);
    }
    return p;
}

// A million points from plane 2 to plane 3 (frames computed once per batch).
void BM_ProjBetweenPlanes(benchmark::State& state)
{
    const Db d;  // open for this benchmark only
    std::vector<double> src = points(false), work(src.size());
    for (auto _ : state) {
        state.PauseTiming();
        work = src;
        state.ResumeTiming();
        int err = 0;
        if (validite_projection(3, 2, &err) != 1) {
            state.SkipWithError("no projection between the planes");
            break;
        }
        proj_3d(NB_POINTS, work.data());
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * NB_POINTS);
}
BENCHMARK(BM_ProjBetweenPlanes)->Unit(benchmark::kMillisecond);

// The same points there and back (proj_3d then invproj_3d).
void BM_ProjRoundTrip(benchmark::State& state)
{
    const Db d;  // open for this benchmark only
    const std::vector<double> src = points(false);
    std::vector<double> work = src;
    for (auto _ : state) {
        int err = 0;
        validite_projection(3, 2, &err);
        proj_3d(NB_POINTS, work.data());
        invproj_3d(NB_POINTS, work.data());
        benchmark::DoNotOptimize(work.data());
        state.PauseTiming();
        // There and back gives the points again.
        double ecart = 0;
        for (size_t k = 0; k < work.size(); ++k) ecart = std::max(ecart, std::fabs(work[k] - src[k]));
        if (ecart > 1e-6) {
            state.SkipWithError("the round trip moved the points");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * NB_POINTS);
}
BENCHMARK(BM_ProjRoundTrip)->Unit(benchmark::kMillisecond);

// A million points of the developed plane 4 onto plane 3.
void BM_DevProjBetweenPlanes(benchmark::State& state)
{
    const Db d;  // open for this benchmark only
    std::vector<double> src = points(true), work(src.size());
    for (auto _ : state) {
        state.PauseTiming();
        work = src;
        state.ResumeTiming();
        int err = 0;
        if (validite_projection(3, 4, &err) != 20) {
            state.SkipWithError("no developed projection between the planes");
            break;
        }
        devproj_3d(NB_POINTS, work.data());
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * NB_POINTS);
}
BENCHMARK(BM_DevProjBetweenPlanes)->Unit(benchmark::kMillisecond);

// Frame changes alone, as a drawing loop does once per element.
void BM_FrameChange(benchmark::State& state)
{
    const Db d;  // open for this benchmark only
    int err = 0, i = 0;
    for (auto _ : state) {
        int a = 2 + (i & 1), b = 3 - (i & 1);
        benchmark::DoNotOptimize(validite_projection(a, b, &err));
        i++;
    }
}
BENCHMARK(BM_FrameChange);

}  // namespace
