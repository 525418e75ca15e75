// Benchmarks of the older piece files and of the ASCII exchange file: reading an older piece of
// 100,000 elements against the same piece in the current format, and an ASCII file of 100,000
// elements written and read against formatting and scanning its numbers with snprintf and strtod.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "../tests/bd_old_writer.h"
#include "bd_asc.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_max.h"
#include "../tests/bd_header.h"

namespace {

// Times the reading of two binary files that hold the same elements, one per format, then an ASCII
// write and read beside a bare snprintf and strtod pass. One shared folder object makes both
// binary files at its first use and leaves the database closed. The benchmarks that need the
// database therefore open it themselves and close it again. Expected values are recomputed from
// the element index with one formula, so no reference copy is kept.
constexpr int NB_ELEMENTS = 100000;

// The results are multiples of 0.25 small enough for a double to hold exactly, which is why a
// binary read can be checked with plain equality. For example coord(777, 8) = 1165.5 + 2 - 7 =
// 1160.5, and coord(4, 4) is exactly 0.
double coord(int i, int k) { return i * 1.5 + k * 0.25 - 7.0; }

struct Dossier {
    std::filesystem::path dir;
    GLOBALE entete{};
    Dossier()
    {
        dir = std::filesystem::temp_directory_path() / ("zv_olf_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The limits file has to be in the folder before ouvre() is called on it.
        FILE* f = std::fopen((dir / "INI_MBDD.MAX").c_str(), "w");
        std::fprintf(f, "MAXLOC 64000000\nMAXBOC 200\nMAXELT %d\n", 2 * NB_ELEMENTS + 100);
        std::fclose(f);
        ouvre();
        // The current file: the same elements written by the library.
        for (int i = 0; i < NB_ELEMENTS; ++i) {
            int n = aj_bdd_elt();
            e_type(2, n);
            double p[14] = {};
            for (int k = 0; k < 9; ++k) p[k] = coord(i, k);
            e_tabfca(1, 14, p, n);
            e_snom(("E" + std::to_string(i)).c_str(), n);
        }
        entete = bdtest::current_version_header();
        ecrit_bdd_bin(dir.c_str(), "courant.bin", &entete);
        // The older file, written record by record.
        oldfile::Writer w;
        w.start(3004);
        for (int i = 0; i < NB_ELEMENTS; ++i) {
            oldfile::Element e;
            e.num = 5 + i;
            e.type = 2;
            e.blocks[0].i = {0, 0, 0, 0};
            for (int k = 0; k < 9; ++k) e.blocks[1].r.push_back(coord(i, k));
            // Pads the nine coordinates with five zeros, matching the 14 values given to e_tabfca
            // for the current file.
            e.blocks[1].r.resize(14, 0.0);
            e.blocks[2].s = {"E" + std::to_string(i), ""};
            w.record(e.record());
        }
        w.record(oldfile::first_profile());
        w.save((dir / "ancien.bin").string());
        // The header block goes with the database, before the allocator does.
        desalloue_stucture_globale(&entete);
        ferme_desalloue_bdd();
    }
    ~Dossier() { std::filesystem::remove_all(dir); }
    void ouvre() const { ouvre_alloue_bdd(dir.c_str()); }
};

Dossier& dossier()
{
    // Built on the first call only, so callers fetch it before their timed loop to keep the making
    // of the files out of the measure.
    static Dossier d;
    return d;
}

// The elements read are the piece's: count, coordinates and name of a few.
bool verifie(int base)
{
    // base is the last element position before the read, so element i of the piece sits at base +
    // 1 + i: with i = 777, at base + 778.
    if (pos_fin_elt_gen - base != NB_ELEMENTS) return false;
    for (int i : {0, 777, NB_ELEMENTS - 1}) {
        int n = base + 1 + i;
        double p[14];
        int32_t nb = 14;
        if (!l_tabfca(1, &nb, p, n)) return false;
        for (int k = 0; k < 9; ++k)
            if (p[k] != coord(i, k)) return false;
        char nom[LONG_NOM_MAX + 1];
        l_snom(nom, n);
        if (std::string(nom) != "E" + std::to_string(i)) return false;
    }
    return true;
}

void lit(benchmark::State& state, const char* nom)
{
    Dossier& d = dossier();
    for (auto _ : state) {
        state.PauseTiming();
        d.ouvre();
        // Taken after the opening, so that elements already present in a fresh database are not
        // counted as read.
        int base = pos_fin_elt_gen;
        state.ResumeTiming();
        GLOBALE h{};
        int v = 0;
        int r = lire_bdd_bin(0, d.dir.c_str(), nom, 0, &v, &h);
        state.PauseTiming();
        if (r != 0 || !verifie(base)) state.SkipWithError("the piece read back is not the one written");
        // h starts zeroed, so a zero nbt means there is no header block to free. The block goes
        // before the database closes, as in the constructor.
        if (h.nbt) desalloue_stucture_globale(&h);
        ferme_desalloue_bdd();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * NB_ELEMENTS);
}

void BM_LireAncien(benchmark::State& state) { lit(state, "ancien.bin"); }
BENCHMARK(BM_LireAncien)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LireCourant(benchmark::State& state) { lit(state, "courant.bin"); }
BENCHMARK(BM_LireCourant)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- ASCII ----

void BM_AsciiEcritLit(benchmark::State& state)
{
    Dossier& d = dossier();
    d.ouvre();
    for (auto _ : state) {
        ouvreasci(d.dir.c_str(), "piece.asc", 1);
        ecritascilogo(4002, asc_date(5, 2026), "BENCH");
        ecritasciscale(0, 1, 0, 1, 0, 1, 0);
        for (int i = 0; i < NB_ELEMENTS; ++i) {
            double f[9];
            for (int k = 0; k < 9; ++k) f[k] = coord(i, k);
            ecritascifca(2, 3, 1, f, "E");
        }
        ecritascibot();
        fermeasci();
        ouvreasci(d.dir.c_str(), "piece.asc", 2);
        int v, dt, type, c, l;
        char nom[256], txt[256];
        double s[7], f[9];
        lireascilogo(nullptr, &v, &dt, nom);
        lireasciscale(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]);
        int n = 0;
        bool bon = true;
        // Reads until a non-zero return; n is both the count and the index of the expected
        // element, so a missing or extra one shows in the final test.
        while (lireascifca(&type, &c, &l, f, txt) == 0) {
            // The tolerance is relative, so it shrinks to nothing where the expected value is 0,
            // as for element 4 with k = 4: that number must come back exactly.
            for (int k = 0; k < 9; ++k) bon = bon && std::abs(f[k] - coord(n, k)) <= 1e-15 * std::abs(coord(n, k));
            ++n;
        }
        fermeasci();
        if (n != NB_ELEMENTS || !bon) state.SkipWithError("the ASCII file read back is not the one written");
    }
    ferme_desalloue_bdd();
    state.SetItemsProcessed(state.iterations() * NB_ELEMENTS);
}
BENCHMARK(BM_AsciiEcritLit)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same 900,000 numbers formatted with snprintf("%22.15e") and scanned back with strtod.
void BM_SnprintfStrtod(benchmark::State& state)
{
    // Each number takes 22 characters and a space, and snprintf adds a terminating null: 24 bytes.
    // p advances by 23, so the next number overwrites that null and only the last one remains to
    // end the text.
    std::vector<char> texte((size_t)NB_ELEMENTS * 9 * 24);
    for (auto _ : state) {
        char* p = texte.data();
        for (int i = 0; i < NB_ELEMENTS; ++i)
            for (int k = 0; k < 9; ++k) p += std::snprintf(p, 24, "%22.15e ", coord(i, k));
        const char* q = texte.data();
        bool bon = true;
        for (int i = 0; i < NB_ELEMENTS; ++i)
            for (int k = 0; k < 9; ++k) {
                char* fin;
                double v = std::strtod(q, &fin);
                bon = bon && std::abs(v - coord(i, k)) <= 1e-15 * std::abs(coord(i, k));
                // fin stops right after the number; strtod skips the blanks before the next one.
                q = fin;
            }
        if (!bon) state.SkipWithError("strtod did not give back the numbers");
        benchmark::DoNotOptimize(texte.data());
    }
    // Counts elements, not numbers, so the rate compares directly with the ASCII file benchmark.
    state.SetItemsProcessed(state.iterations() * NB_ELEMENTS);
}
BENCHMARK(BM_SnprintfStrtod)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
