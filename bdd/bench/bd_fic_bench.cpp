// Benchmarks of the piece file: writing and reading a piece of 100,000 elements, against writing
// and reading the same bytes with plain fwrite and fread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_max.h"

namespace {

constexpr int NB_ELEMENTS = 100000;

// A database of NB_ELEMENTS elements with coordinates and a name each, and the folder of its file.
struct Piece {
    std::filesystem::path dir;
    GLOBALE entete{};
    Piece()
    {
        dir = std::filesystem::temp_directory_path() / ("zv_fic_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        FILE* f = std::fopen((dir / "INI_MBDD.MAX").c_str(), "w");
        std::fprintf(f, "MAXLOC 64000000\nMAXBOC 200\nMAXELT %d\n", 2 * NB_ELEMENTS + 100);
        std::fclose(f);
        ouvre_alloue_bdd(dir.c_str());
        for (int i = 0; i < NB_ELEMENTS; ++i) remplit(aj_bdd_elt(), i);
        alloue_stucture_globale(1, &entete);
        entete.typ[0] = GLO_GLOBALE;
        alloue_champs_globale(1, GLO_GLOBALE, &entete.chp[0]);
        entete.nbe[0] = 1;
        GLOBALE* v = reinterpret_cast<GLOBALE*>(entete.chp[0]);
        alloue_stucture_globale(3, v);
        v->typ[0] = GLO_INT2;
        alloue_champs_globale(1, GLO_INT2, &v->chp[0]);
        v->nbe[0] = 1;
        *reinterpret_cast<int16_t*>(v->chp[0]) = FIC_VERSION_COURANTE;
    }
    ~Piece()
    {
        desalloue_stucture_globale(&entete);
        ferme_desalloue_bdd();
        std::filesystem::remove_all(dir);
    }
    static void remplit(int n, int i)
    {
        e_type(2, n);
        double p[6] = {i * 1.0, i * 2.0, 0.5, i * 1.0 + 10, i * 2.0 - 3, 1.25};
        e_tabfca(3, 2, p, n);
        e_snom(("E" + std::to_string(i)).c_str(), n);
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

void BM_EcritBddBin(benchmark::State& state)
{
    Piece& p = piece();
    for (auto _ : state) {
        int r = ecrit_bdd_bin(p.dir.c_str(), "piece.bin", &p.entete);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)std::filesystem::file_size(p.dir / "piece.bin"));
}
BENCHMARK(BM_EcritBddBin)->Unit(benchmark::kMillisecond);

// Reads the file into a database that holds the same piece, then drops what was added.
void BM_LireBddBin(benchmark::State& state)
{
    Piece& p = piece();
    ecrit_bdd_bin(p.dir.c_str(), "piece.bin", &p.entete);
    for (auto _ : state) {
        GLOBALE h{};
        int v = 0;
        int r = lire_bdd_bin(1, p.dir.c_str(), "piece.bin", 0, &v, &h);
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        desalloue_stucture_globale(&h);
        ferme_desalloue_bdd();
        ouvre_alloue_bdd(p.dir.c_str());
        for (int i = 0; i < NB_ELEMENTS; ++i) Piece::remplit(aj_bdd_elt(), i);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)std::filesystem::file_size(p.dir / "piece.bin"));
}
BENCHMARK(BM_LireBddBin)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the same bytes written and read back in one call each.
void BM_FwriteFread(benchmark::State& state)
{
    Piece& p = piece();
    ecrit_bdd_bin(p.dir.c_str(), "piece.bin", &p.entete);
    const auto n = std::filesystem::file_size(p.dir / "piece.bin");
    std::vector<char> octets(n);
    FILE* f = std::fopen((p.dir / "piece.bin").c_str(), "rb");
    size_t lus = std::fread(octets.data(), 1, n, f);
    std::fclose(f);
    for (auto _ : state) {
        f = std::fopen((p.dir / "plain.bin").c_str(), "wb");
        benchmark::DoNotOptimize(std::fwrite(octets.data(), 1, lus, f));
        std::fclose(f);
        f = std::fopen((p.dir / "plain.bin").c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(octets.data(), 1, lus, f));
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * 2 * (int64_t)n);
}
BENCHMARK(BM_FwriteFread)->Unit(benchmark::kMillisecond);

}  // namespace
