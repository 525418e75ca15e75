// Benchmark of the compaction of an element table whose elements are half deleted.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bd_cpy.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"

namespace {

// A database of `nb` elements after the reserved ones, each referring to the one two before it
// in its history, every other one deleted: the deleted ones go, the others stay and are packed.
void prepare(int nb)
{
    for (int k = 0; k < nb; ++k) {
        int n = aj_bdd_elt();
        cre_his(n);
        all_pnt_his(1, n);
        e_pnt_his(0, n - 2, n);
    }
    for (int n = NB_ELT_RESERVES; n <= dernier_elt(); n += 2) sup_bdd_elt(n);
}

void BM_CompactHalfDeleted(benchmark::State& state)
{
    const int nb = (int)state.range(0);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zv_cpy_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "INI_MBDD.MAX") << "MAXLOC 8000000\nMAXBOC 1000\nMAXELT " << nb + 100 << "\n";
    if (ouvre_alloue_bdd(dir.c_str()) != 0) {
        state.SkipWithError("database not opened");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        prepare(nb);
        state.ResumeTiming();
        compact_elt();
        state.PauseTiming();
        // The odd half stays: every other element after the reserved ones.
        if (dernier_elt() != NB_ELT_RESERVES - 1 + nb / 2 || !valid_elt(dernier_elt())) {
            state.SkipWithError("compaction kept another table");
            break;
        }
        // Empty the table again for the next round.
        for (int n = NB_ELT_RESERVES; n <= dernier_elt(); ++n) sup_bdd_elt(n);
        compact_elt();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * nb);
    ferme_desalloue_bdd();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CompactHalfDeleted)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
