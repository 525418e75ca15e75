// The element workload with the tracked allocator against the same workload whose blocks go to
// the C library: build 100,000 elements, edit a third, delete half, compact.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "bd_cpy.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"

namespace {

constexpr int NB_ELEMENTS = 100000;

// The folder of the limits file, removed at the end of the run.
struct Dossier {
    std::filesystem::path p;
    Dossier()
    {
        p = std::filesystem::temp_directory_path() / ("zv_loc_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        FILE* f = std::fopen((p / "INI_MBDD.MAX").c_str(), "w");
        std::fprintf(f, "MAXLOC 64000000\nMAXBOC 400\nMAXELT %d\n", NB_ELEMENTS + 100);
        std::fclose(f);
    }
    ~Dossier() { std::filesystem::remove_all(p); }
};

const std::filesystem::path& dossier()
{
    static const Dossier d;
    return d.p;
}

// Element i (numbered NB_ELT_RESERVES + i) holds the name "E<i>" and points starting at x = i.
void construit()
{
    for (int i = 0; i < NB_ELEMENTS; ++i) {
        int n = aj_bdd_elt();
        e_type(2, n);
        double p[6] = {i * 1.0, i * 2.0, 0.5, i + 10.0, i - 3.0, 1.25};
        e_tabfca(3, 2, p, n);
        e_snom(("E" + std::to_string(i)).c_str(), n);
    }
}

// Every third element grows to four points and a longer name.
void modifie_un_tiers()
{
    for (int i = 0; i < NB_ELEMENTS; i += 3) {
        int n = NB_ELT_RESERVES + i;
        double p[12] = {i * 1.0, i * 2.0, 0.5, i + 10.0, i - 3.0, 1.25, 7, 8, 9, 10, 11, 12};
        e_tabfca(3, 4, p, n);
        e_snom(("E" + std::to_string(i) + "-modifie").c_str(), n);
    }
}

void supprime_la_moitie()
{
    for (int i = 0; i < NB_ELEMENTS; i += 2) sup_bdd_elt(NB_ELT_RESERVES + i);
}

// After the compaction the odd elements remain, in order, each with its own name and points.
bool verifie()
{
    if (pos_fin_elt_gen != NB_ELT_RESERVES - 1 + NB_ELEMENTS / 2) return false;
    char nom[LONG_NOM_MAX + 1];
    for (int k = 0; k < NB_ELEMENTS / 2; ++k) {
        int i = 2 * k + 1;
        int n = NB_ELT_RESERVES + k;
        std::string attendu = "E" + std::to_string(i) + (i % 3 == 0 ? "-modifie" : "");
        double p[12] = {};
        int32_t nb = 4;
        if (!valid_elt(n) || !l_snom(nom, n) || attendu != nom) return false;
        if (!l_tabfca(3, &nb, p, n) || nb != (i % 3 == 0 ? 4 : 2) || p[0] != i * 1.0) return false;
    }
    return true;
}

double cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

// CPU time of the four steps of the last workload.
double etapes[4];

// One whole workload with the blocks going to the tracked allocator or to the C library; the CPU
// time of the timed part, or a negative value when the database is not the one expected.
double un_travail(bool systeme)
{
    systeme_allocC(systeme);
    if (ouvre_alloue_bdd(dossier().c_str()) != 0) {
        ferme_desalloue_bdd();
        systeme_allocC(0);
        return -1;
    }
    double c0 = cpu_ms();
    construit();
    double ca = cpu_ms();
    modifie_un_tiers();
    double cb = cpu_ms();
    supprime_la_moitie();
    double cc = cpu_ms();
    compact_elt();
    double c1 = cpu_ms();
    etapes[0] = ca - c0;
    etapes[1] = cb - ca;
    etapes[2] = cc - cb;
    etapes[3] = c1 - cc;
    bool bon = verifie();
    ferme_desalloue_bdd();
    systeme_allocC(0);
    return bon ? c1 - c0 : -1;
}

void BM_TravailElements(benchmark::State& state)
{
    const bool systeme = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        systeme_allocC(systeme);
        if (ouvre_alloue_bdd(dossier().c_str()) != 0) state.SkipWithError("opening");
        state.ResumeTiming();
        construit();
        modifie_un_tiers();
        supprime_la_moitie();
        compact_elt();
        state.PauseTiming();
        if (!verifie()) state.SkipWithError("the workload gave another database");
        ferme_desalloue_bdd();
        systeme_allocC(0);
        state.ResumeTiming();
    }
    state.SetLabel(systeme ? "C library malloc" : "tracked allocator");
    state.SetItemsProcessed(state.iterations() * NB_ELEMENTS);
}
BENCHMARK(BM_TravailElements)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Both in the same iterations, alternately, so that the load of the machine weighs on both alike:
// the best CPU time of each and their ratio (tracked over malloc; at most 1 is the target).
void BM_TravailElementsCompare(benchmark::State& state)
{
    double suivi = 1e300, systeme = 1e300;
    double etapes_suivi[4] = {}, etapes_systeme[4] = {};
    int tour = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool par_systeme = (k + tour) % 2 == 1;
            double t = un_travail(par_systeme);
            if (t < 0) {
                state.SkipWithError("the workload gave another database");
                return;
            }
            double& meilleur = par_systeme ? systeme : suivi;
            if (t < meilleur) {
                meilleur = t;
                for (int e = 0; e < 4; ++e) (par_systeme ? etapes_systeme : etapes_suivi)[e] = etapes[e];
            }
        }
        ++tour;
    }
    state.counters["tracked_ms"] = suivi;
    state.counters["malloc_ms"] = systeme;
    state.counters["tracked_over_malloc"] = suivi / systeme;
    // The steps of the best run of each: build, edit, delete, compact.
    const char* noms[4] = {"build", "edit", "delete", "compact"};
    for (int e = 0; e < 4; ++e) {
        state.counters[std::string("tracked_") + noms[e] + "_ms"] = etapes_suivi[e];
        state.counters[std::string("malloc_") + noms[e] + "_ms"] = etapes_systeme[e];
    }
    state.SetLabel("best CPU time of each, run alternately");
}
BENCHMARK(BM_TravailElementsCompare)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
