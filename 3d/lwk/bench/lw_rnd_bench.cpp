// The renderer's clean-up of superposed segments on 20,000 and 100,000 segments of annex database
// 2, against the plain sweep of each line that the tests use, on the same segments; both must
// delete the same ones.
#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "lw_rnd.h"
#include "lw_sweep.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using lwtest::Seg;

// Segments on many horizontal, vertical and diagonal lines, some shorter than the tolerance.
std::vector<Seg> dessin(int n)
{
    // Seeding with n gives both benchmarks the same segments for the same count.
    std::mt19937 g{static_cast<uint32_t>(n)};
    // 20,000 segments give 1000 positions in each of three directions, so about seven segments
    // share a line and many overlap. n must be at least 20, or the range of line would be empty.
    const int lignes = n / 20;
    std::uniform_int_distribution<int> coord(0, 12), kind(0, 2), line(0, lignes - 1), pick(0, 3);
    const int traits[] = {1, 2, 101, 201};
    std::vector<Seg> s;
    for (int k = 0; k < n; k++) {
        const int kk = kind(g), l = line(g), t = traits[pick(g)];
        double a = coord(g), b = coord(g);
        // Segments 0, 17, 34 and so on shrink to a point. Both ends are drawn beforehand, so this
        // does not shift the random sequence.
        if (k % 17 == 0) b = a;
        // Kind 0 is horizontal, kind 1 vertical, and the last one lies on y = x + l: a = 2, b = 5,
        // l = 7 gives (2, 9) to (5, 12).
        if (kk == 0) s.push_back({a, double(l), b, double(l), t});
        else if (kk == 1) s.push_back({double(l), a, double(l), b, t});
        else s.push_back({a, a + l, b, b + l, t});
    }
    return s;
}

// Sets the database up once per process and remembers the outcome, so later calls return the first
// result, failure included.
bool prepare()
{
    static bool fait = false, ok = false;
    if (fait) return ok;
    fait = true;
    // The process number in the name keeps benchmarks running at the same time out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("zvlwb" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("ZZCUR", dir.c_str(), 1);
    // Blocks large enough for the element table of 100,000 segments.
    if (FILE* f = fopen((dir / "INI_MBDD.MAX").c_str(), "w")) {
        fputs("MAXLOC 64000000\nMAXBOC 1000\n", f);
        fclose(f);
    }
    // The chain stops at the first step that returns non-zero, and the order counts: alloue_init
    // runs once before the database is opened and again after it.
    ok = alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) == 0 && alloue_init(nullptr) == 0 &&
         ouvre_alloue_bdd(dir.c_str()) == 0 && alloue_init(nullptr) == 0;
    return ok;
}

// Database 2 made afresh with the segments; the number of the first one.
int remplit(const std::vector<Seg>& s)
{
    if (test_passerelle_bdd(2)) ferme_bdd_annexe(2);
    // The capacity is set before opening: the segments plus 64 spare places, which also cover the
    // base elements. 100,000 segments give 100,064.
    MAXELT_gen_bdd[2] = int32_t(s.size()) + 64;
    if (const int r = ouvre_bdd_annexe(2); r != 0) {
        fprintf(stderr, "annex database 2: %d\n", r);
        return -1;
    }
    // Database 2 stays selected on return; the caller's dernier_elt, valid_elt and clean-up calls
    // all rely on that.
    if (passerelle_bdd(2) != 2) return -1;
    // Sets the global tolC as well, which the caller then passes to both the sweep and the
    // clean-up.
    tolc_bdd_uni_gen[2] = tolC = 0.0001;
    while (dernier_elt() < 4) aj_bdd_elt();
    // With the four base elements in place the first segment is number 5, the number the sweep
    // benchmark assumes.
    const int first = dernier_elt() + 1;
    for (const Seg& q : s) {
        const int n = aj_bdd_elt();
        if (n <= 0) {
            fprintf(stderr, "element %zu refused\n", size_t(&q - s.data()));
            return -1;
        }
        e_type(2, n);
        const double p[6] = {q.x0, q.y0, 0, q.x1, q.y1, 0};
        e_tabfca(3, 2, p, n);
        e_trait(q.trait, n);
        e_exis(n);
    }
    return first;
}

// A segment counts as deleted when its number is no longer valid. This works because remplit
// numbers the segments consecutively from first.
std::set<int> supprimes(int first, int count)
{
    std::set<int> d;
    for (int n = first; n < first + count; n++)
        if (!valid_elt(n)) d.insert(n);
    return d;
}

void BM_SuperposedSegments(benchmark::State& state)
{
    if (!prepare()) return state.SkipWithError("no database");
    const int count = int(state.range(0));
    const std::vector<Seg> s = dessin(count);
    std::set<int> attendu;
    size_t vus = 0;
    for (auto _ : state) {
        // The clean-up deletes elements, so the database is refilled for each iteration with the
        // clock stopped; only lwk_suppress_confondus is timed.
        state.PauseTiming();
        const int first = remplit(s);
        if (first < 0) return state.SkipWithError("database 2 refused the segments");
        const int ind_ep = dernier_elt();
        // The sweep's answer is computed on the first iteration and reused, since each refill
        // stores the same segments.
        if (attendu.empty()) attendu = lwtest::sweep(s, first, ind_ep, tolC);
        state.ResumeTiming();
        lwk_suppress_confondus(tolC, ind_ep);
        state.PauseTiming();
        const std::set<int> d = supprimes(first, count);
        if (d != attendu) state.SkipWithError("the deletions differ from the sweep's");
        vus = d.size();
        state.ResumeTiming();
    }
    state.counters["deleted"] = double(vus);
}

// Needs no database: the sweep works on the segments and their numbers alone.
void BM_SuperposedSegmentsSweep(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::vector<Seg> s = dessin(count);
    // The same numbering as in the database: four base elements first.
    const int first = 5, ind_ep = first + count - 1;
    size_t vus = 0;
    for (auto _ : state) {
        const std::set<int> d = lwtest::sweep(s, first, ind_ep, 0.0001);
        vus = d.size();
        // Keeps the optimiser from dropping the sweep, whose result is otherwise hardly used.
        benchmark::DoNotOptimize(vus);
    }
    state.counters["deleted"] = double(vus);
}

} // namespace

// Both benchmarks take the same two sizes, so their times and "deleted" counters can be compared
// pair by pair.
BENCHMARK(BM_SuperposedSegments)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuperposedSegmentsSweep)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
