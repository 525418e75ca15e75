// Memory of the element database under the shipped limits: what opening an empty database holds,
// and what pieces of 10,000, 100,000 and 1,000,000 segments add, against the bytes their records
// hold as plain arrays; each piece is read back and checked against those arrays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_max.h"

namespace {

double resident_mb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Segment i: its two points, as the plain arrays and the piece hold them.
void points(int i, double* p)
{
    const double x = (i % 1000) * 3.0, y = (i / 1000) * 3.0;
    const double q[6] = {x, y, 0, x + 2, y + 1, 0};
    std::copy(q, q + 6, p);
}

void BM_MemoryOfAPiece(benchmark::State& state)
{
    const int nb = int(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() / ("zv_mem_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    if (FILE* f = std::fopen((dir / "INI_MBDD.MAX").c_str(), "w")) {
        // The shipped limits, the element table room for the largest piece.
        std::fprintf(f, "MAXLOC 64000000\nMAXBOC 1000\nMAXELT 1000100\nMAXPRO 30000\nMAXTRA 100000\nMAXPLA 1000\n");
        std::fclose(f);
    }
    double avant = 0, ouverte = 0, pleine = 0, simple = 0;
    for (auto _ : state) {
        avant = resident_mb();
        if (ouvre_alloue_bdd(dir.c_str()) != 0) {
            state.SkipWithError("open");
            break;
        }
        ouverte = resident_mb();
        for (int i = 0; i < nb; i++) {
            const int n = aj_bdd_elt();
            double p[6];
            points(i, p);
            if (n <= 0 || !e_type(2, n) || !e_tabfca(3, 2, p, n)) {
                state.SkipWithError("no room for the piece");
                break;
            }
        }
        pleine = resident_mb();
        // The anchor: the same records as plain arrays, type and points.
        std::vector<double> pts(size_t(nb) * 6);
        std::vector<int16_t> types(size_t(nb), 2);
        for (int i = 0; i < nb; i++)
            points(i, &pts[size_t(i) * 6]);
        simple = double(pts.size() * sizeof(double) + types.size() * sizeof(int16_t)) / (1 << 20);
        for (int i = 0; i < nb; i++) {
            const int n = NB_ELT_RESERVES + i;
            double p[6] = {};
            int32_t k = 2;
            if (l_type(n) != types[size_t(i)] || !l_tabfca(3, &k, p, n) || k != 2 ||
                !std::equal(p, p + 6, &pts[size_t(i) * 6])) {
                state.SkipWithError("the piece does not hold its records");
                break;
            }
        }
        ferme_desalloue_bdd();
    }
    std::filesystem::remove_all(dir);
    state.counters["open_mb"] = ouverte - avant;
    state.counters["piece_mb"] = pleine - ouverte;
    state.counters["bytes_per_element"] = (pleine - ouverte) * (1 << 20) / nb;
    state.counters["plain_mb"] = simple;
    state.counters["ratio"] = simple > 0 ? (pleine - ouverte) / simple : 0;
}
BENCHMARK(BM_MemoryOfAPiece)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
