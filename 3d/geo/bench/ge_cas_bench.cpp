// Cutting 10,000 selected segments at their crossings (5,000 rows each crossed by one column
// segment) through the command's cut, against a plain pair loop over the same segments that
// counts the pieces the crossings make. Both check the count: 10,000 plus two per crossing.
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bdd.h"
#include "ge_cas.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int NB = 10000, CROISEMENTS = NB / 2, MORCEAUX = NB + 2 * CROISEMENTS;

// Row k runs along x at height y; column k crosses it at its middle.
std::vector<std::array<double, 6>> segments()
{
    std::vector<std::array<double, 6>> v;
    for (int k = 0; k < NB / 2; k++) {
        const double x = (k % 100) * 4.0, y = (k / 100) * 4.0;
        v.push_back({x, y, 0, x + 2, y + 0.1, 0});
        v.push_back({x + 1, y - 1, 0, x + 1.05, y + 1, 0});
    }
    return v;
}

bool table_neuve()
{
    if (!gxbench::fenetre().ok) return false;
    desalloue_bdd_dra();
    desalloue_glo_elt();
    MAXELT_gen = MORCEAUX + NB + 64;
    if (!alloue_glo_elt()) return false;
    for (int n = 0; n < 4; n++) aj_bdd_elt();
    affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
    for (const auto& s : segments()) {
        const int n = aj_bdd_elt();
        e_type(2, n);
        e_plan(0, n);
        e_tabfca(3, 2, s.data(), n);
        e_color(1, n);
        e_exis(n);
        e_stock(n);
        e_manip(n);
    }
    return true;
}

int pieces()
{
    int nb = 0;
    for (int n = 4; !fin_elt(n); n++) nb += valid_elt(n) && l_type(n) == 2;
    return nb;
}

void BM_CutAtIntersections(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const bool ok = table_neuve();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("no piece");
            return;
        }
        if (casse_seg_arc() != 0) {
            state.SkipWithError("the cut failed");
            return;
        }
    }
    if (pieces() != MORCEAUX) {
        fprintf(stderr, "%d pieces, %d expected\n", pieces(), MORCEAUX);
        state.SkipWithError("wrong number of pieces");
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// The same segments in a plain array: every pair tested for a crossing inside both.
void BM_PlainPairLoop(benchmark::State& state)
{
    const auto s = segments();
    int morceaux = 0;
    for (auto _ : state) {
        int croisements = 0;
        for (size_t i = 0; i < s.size(); i++)
            for (size_t j = i + 1; j < s.size(); j++) {
                const double* a = s[i].data();
                const double* b = s[j].data();
                const double dx = a[3] - a[0], dy = a[4] - a[1], ex = b[3] - b[0], ey = b[4] - b[1];
                const double d = dx * ey - dy * ex;
                if (std::fabs(d) < 1e-12) continue;
                const double t = ((b[0] - a[0]) * ey - (b[1] - a[1]) * ex) / d;
                const double u = ((b[0] - a[0]) * dy - (b[1] - a[1]) * dx) / d;
                croisements += t > 0 && t < 1 && u > 0 && u < 1;
            }
        morceaux = int(s.size()) + 2 * croisements;
        benchmark::DoNotOptimize(morceaux);
    }
    if (morceaux != MORCEAUX) state.SkipWithError("wrong number of pieces");
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_CutAtIntersections)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainPairLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
