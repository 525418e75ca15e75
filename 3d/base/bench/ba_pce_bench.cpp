// A piece of 100,000 elements saved and read back as the modeller does it (header record, annex
// names, solids, then a compaction), against the database's own binary write and read of the same
// header and body.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "ba_dmo.h"
#include "ba_ini.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "zvtables.h"

namespace {

constexpr int NB_ELEMENTS = 100000;
constexpr int PREMIER = 12;

struct Piece {
    std::filesystem::path dir;
    Piece()
    {
        dir = std::filesystem::path("/tmp") / ("zvpb" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        FILE* f = std::fopen((dir / "INI_MBDD.MAX").c_str(), "w");
        std::fprintf(f, "MAXLOC 64000000\nMAXBOC 200\nMAXELT %d\n", 2 * NB_ELEMENTS + 100);
        std::fclose(f);
        setenv("ZZCUR", dir.c_str(), 1);
        ouvre();
        for (int i = 0; i < NB_ELEMENTS; ++i) {
            const int n = aj_bdd_elt();
            e_type(2, n);
            double p[6] = {i * 1.0, i * 2.0, 0.5, i * 1.0 + 10, i * 2.0 - 3, 1.25};
            e_tabfca(3, 2, p, n);
        }
    }
    // A fresh database and state, as start-up leaves them, without windows.
    void ouvre()
    {
        // The display benchmarks' caches went with the database this one replaces.
        zvtest::oublie_tables_allocateur();
        ouvre_alloue_bdd(dir.c_str());
        alloue_init(nullptr);
        int genre = 0;
        // The directory warnings of the start values are not the benchmark's output.
        std::fflush(stdout);
        const int garde = ::dup(1), nul = ::open("/dev/null", O_WRONLY);
        ::dup2(nul, 1);
        initialise_etats(&genre, dir.c_str());
        std::fflush(stdout);
        ::dup2(garde, 1);
        ::close(garde);
        ::close(nul);
        std::strcpy(sstate[1], dir.c_str());
        istate[5] = 0;
        init_undo();
    }
    void rouvre()
    {
        desalloue_init();
        ferme_desalloue_bdd();
        ouvre();
    }
    ~Piece()
    {
        desalloue_init();
        ferme_desalloue_bdd();
        std::filesystem::remove_all(dir);
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

bool entiere()
{
    if (dernier_elt() != PREMIER - 1 + NB_ELEMENTS)
        return false;
    for (int i = 0; i < NB_ELEMENTS; i += 97) {
        const int n = PREMIER + i;
        double p[6] = {};
        int32_t nb = 2;
        if (!valid_elt(n) || !l_tabfca(3, &nb, p, n) || nb != 2 || p[0] != i * 1.0 || p[4] != i * 2.0 - 3)
            return false;
    }
    return true;
}

void BM_PieceSaveAndRead(benchmark::State& state)
{
    Piece& p = piece();
    for (auto _ : state) {
        if (ecrit_bdd_elt(p.dir.c_str(), "PIECE.ZOR", "PIECE.SAT", "") != 1) {
            state.SkipWithError("save");
            break;
        }
        state.PauseTiming();
        p.rouvre();
        state.ResumeTiming();
        char lu[256];
        const int r = lire_bdd_elt(p.dir.c_str(), "PIECE.ZOR", "PIECE.SAT", lu);
        if (r != 1 || !entiere()) {
            state.SkipWithError("the read gave another piece");
            break;
        }
    }
}
BENCHMARK(BM_PieceSaveAndRead)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same header and body through the database's own binary write and read.
void BM_DatabaseBinaryWriteAndRead(benchmark::State& state)
{
    Piece& p = piece();
    for (auto _ : state) {
        GLOBALE entete{};
        if (ecrit_entete_fichier_binaire(0, "PIECE.ZOR", &entete) != 0 ||
            ecrit_bdd_bin(p.dir.c_str(), "BASE.BIN", &entete) != 0) {
            state.SkipWithError("write");
            break;
        }
        desalloue_stucture_globale(&entete);
        state.PauseTiming();
        p.rouvre();
        state.ResumeTiming();
        GLOBALE lue{};
        int version = 0;
        const int r = lire_bdd_bin(0, p.dir.c_str(), "BASE.BIN", 0, &version, &lue);
        desalloue_stucture_globale(&lue);
        if (r != 0 || !entiere()) {
            state.SkipWithError("the read gave another piece");
            break;
        }
    }
}
BENCHMARK(BM_DatabaseBinaryWriteAndRead)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
