// Message lookups through the index, in order and at random, against scanning the file line by
// line for each lookup; every answer is checked against the written text before timing.
#include "ba_msg.h"
#include "bd_loc.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

const int NB_MESSAGES = 2000;

std::string texte_de(int n)
{
    return "message text number " + std::to_string(n);
}

struct Fichier {
    std::string dir, nom = "BENCH.DAT";
    Fichier()
    {
        static const bool alloc = alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) == 0;
        (void)alloc;
        dir = (std::filesystem::temp_directory_path() / ("zvmsg_bench_" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        std::ofstream f(dir + "/" + nom);
        for (int n = 1; n <= NB_MESSAGES; n++)
            f << "|0|" << n << "|" << texte_de(n) << "|\n";
    }
    ~Fichier() { std::filesystem::remove_all(dir); }
};

Fichier& fichier()
{
    static Fichier f;
    return f;
}

std::vector<int> numeros(bool hasard)
{
    std::vector<int> v(100000);
    std::mt19937 rng(130);
    for (size_t i = 0; i < v.size(); i++)
        v[i] = hasard ? 1 + int(rng() % NB_MESSAGES) : 1 + int(i % NB_MESSAGES);
    return v;
}

// The baseline: the file read from its start until the line of that number.
bool scan(const std::string& chemin, int numero, char* texte)
{
    FILE* f = fopen(chemin.c_str(), "r");
    if (!f)
        return false;
    char* ligne = nullptr;
    size_t cap = 0;
    bool trouve = false;
    char tete[32];
    int n = snprintf(tete, sizeof tete, "|0|%d|", numero);
    while (getline(&ligne, &cap, f) > 0)
        if (strncmp(ligne, tete, n) == 0) {
            char* fin = strrchr(ligne, '|');
            *fin = 0;
            snprintf(texte, TAILLE_TEXTE_MSG, "%s", ligne + n);
            trouve = true;
            break;
        }
    free(ligne);
    fclose(f);
    return trouve;
}

void BM_fmsg_lec(benchmark::State& state)
{
    Fichier& f = fichier();
    fmsg_init();
    int h = -1;
    if (fmsg_open(f.dir.c_str(), f.nom.c_str(), (int)state.range(1), &h) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    std::vector<int> v = numeros(state.range(0) != 0);
    char t[TAILLE_TEXTE_MSG];
    int l;
    for (int n : v)
        if (fmsg_lec(h, 0, n, t, &l) != 0 || texte_de(n) != t) {
            state.SkipWithError("wrong text");
            fmsg_close(h);
            return;
        }
    for (auto _ : state)
        for (int n : v) {
            fmsg_lec(h, 0, n, t, &l);
            benchmark::DoNotOptimize(t);
        }
    state.SetItemsProcessed(state.iterations() * int64_t(v.size()));
    fmsg_close(h);
}
BENCHMARK(BM_fmsg_lec)->ArgNames({"random", "memory"})->Args({0, 1})->Args({1, 1})->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond);

void BM_getline_scan(benchmark::State& state)
{
    Fichier& f = fichier();
    std::string chemin = f.dir + "/" + f.nom;
    std::vector<int> v = numeros(state.range(0) != 0);
    char t[TAILLE_TEXTE_MSG];
    for (int n : {1, NB_MESSAGES / 2, NB_MESSAGES})
        if (!scan(chemin, n, t) || texte_de(n) != t) {
            state.SkipWithError("wrong text");
            return;
        }
    for (auto _ : state)
        for (int n : v) {
            scan(chemin, n, t);
            benchmark::DoNotOptimize(t);
        }
    state.SetItemsProcessed(state.iterations() * int64_t(v.size()));
}
BENCHMARK(BM_getline_scan)->ArgNames({"random"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
