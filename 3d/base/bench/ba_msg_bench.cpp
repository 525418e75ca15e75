// Message lookups through the index, in order and at random, against the same lookups in a table
// of the file's texts read once; every answer is checked against the written text before timing,
// and each run of fmsg_lec times the table's lookups right after it for its ratio.
#include "ba_msg.h"
#include "bd_loc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Both benchmarks draw on one message file, written on first use and shared until the process
// ends, and on the same repeatable lists of message numbers. The written text of a message follows
// from its number alone, so an answer can be checked without keeping a second copy. The indexed
// benchmark opens the file, checks its answers and runs the timed loop, then builds the table and
// measures the ratio in separate rounds with its own clock. The other benchmark times the table
// lookups alone.
const int NB_MESSAGES = 2000;

std::string texte_de(int n)
{
    return "message text number " + std::to_string(n);
}

struct Fichier {
    std::string dir, nom = "BENCH.DAT";
    Fichier()
    {
        // The static makes the allocation run once per process, before the file is written or
        // opened; its result is not acted on.
        static const bool alloc = alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) == 0;
        (void)alloc;
        dir = (std::filesystem::temp_directory_path() / ("zvmsg_bench_" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        // The stream is local to the constructor, so the file is flushed and closed before anyone
        // opens it for reading.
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

// Gives 100,000 numbers from 1 to NB_MESSAGES. In order, i = 1999 gives 2000 and i = 2000 starts
// again at 1, so each message comes up 50 times. The fixed seed repeats the same random sequence
// in each benchmark.
std::vector<int> numeros(bool hasard)
{
    std::vector<int> v(100000);
    std::mt19937 rng(130);
    for (size_t i = 0; i < v.size(); i++)
        v[i] = hasard ? 1 + int(rng() % NB_MESSAGES) : 1 + int(i % NB_MESSAGES);
    return v;
}

// The baseline: the file read once, line by line, into a table indexed by message number; a
// lookup then copies its text out as fmsg_lec does.
struct Textes {
    std::vector<std::string> texte;
    // Kept the same length as texte; it tells a number absent from the file from one whose text is
    // empty.
    std::vector<char> present;
    size_t size() const { return size_t(std::count(present.begin(), present.end(), 1)); }
};

bool charge(const std::string& chemin, Textes& textes)
{
    std::ifstream f(chemin);
    if (!f)
        return false;
    std::string ligne;
    while (std::getline(f, ligne)) {
        // "|group|number|text|"
        const size_t a = ligne.find('|', 1), b = ligne.find('|', a + 1), fin = ligne.rfind('|');
        if (a == std::string::npos || b == std::string::npos || fin <= b)
            return false;
        const int n = std::stoi(ligne.substr(a + 1, b - a - 1));
        if (n < 0 || n > 65535)
            return false;
        // Message 2000 needs 2001 slots; slot 0 stays marked absent.
        if (size_t(n) >= textes.texte.size()) {
            textes.texte.resize(size_t(n) + 1);
            textes.present.resize(size_t(n) + 1, 0);
        }
        // The group is not kept: a number met again replaces the earlier text.
        textes.texte[size_t(n)] = ligne.substr(b + 1, fin - b - 1);
        textes.present[size_t(n)] = 1;
    }
    return true;
}

bool cherche(const Textes& textes, int numero, char* texte, int* lg)
{
    if (numero < 0 || size_t(numero) >= textes.present.size() || !textes.present[size_t(numero)]) {
        texte[0] = 0;
        *lg = 0;
        return false;
    }
    const std::string& s = textes.texte[size_t(numero)];
    // Leaves room for the terminating zero, so a longer text is cut and *lg gives the cut length.
    const size_t n = std::min(s.size(), size_t(TAILLE_TEXTE_MSG - 1));
    memcpy(texte, s.data(), n);
    texte[n] = 0;
    *lg = int(n);
    return true;
}

// Every lookup of `v` through the table, each answer checked against the written text.
bool cherche_tout(const Textes& textes, const std::vector<int>& v)
{
    char t[TAILLE_TEXTE_MSG];
    int l;
    for (int n : v)
        if (!cherche(textes, n, t, &l) || texte_de(n) != t || l != int(texte_de(n).size()))
            return false;
    return true;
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
    // This pass also reads each listed message once before the timed loop starts.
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
    // The same lookups, by turns through the index and through the table read once.
    Textes textes;
    if (!charge(f.dir + "/" + f.nom, textes) || !cherche_tout(textes, v)) {
        state.SkipWithError("wrong text in the table");
        fmsg_close(h);
        return;
    }
    using horloge = std::chrono::steady_clock;
    double index = 0, table = 0;
    // Alternating the two within each round spreads any drift in machine speed over both sums.
    for (int tour = 0; tour < 5; tour++) {
        auto t0 = horloge::now();
        for (int n : v) {
            fmsg_lec(h, 0, n, t, &l);
            benchmark::DoNotOptimize(t);
        }
        auto t1 = horloge::now();
        for (int n : v) {
            cherche(textes, n, t, &l);
            benchmark::DoNotOptimize(t);
        }
        auto t2 = horloge::now();
        index += std::chrono::duration<double>(t1 - t0).count();
        table += std::chrono::duration<double>(t2 - t1).count();
    }
    // The sums are in seconds over five rounds, so this is the mean time in milliseconds for one
    // pass over v. A ratio above 1 means the index took longer than the table.
    state.counters["table_ms"] = 1000.0 * table / 5;
    state.counters["ratio"] = index / table;
    fmsg_close(h);
}
BENCHMARK(BM_fmsg_lec)->ArgNames({"random", "memory"})->Args({0, 1})->Args({1, 1})->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond);

void BM_read_once_table_lookup(benchmark::State& state)
{
    Fichier& f = fichier();
    std::vector<int> v = numeros(state.range(0) != 0);
    Textes textes;
    if (!charge(f.dir + "/" + f.nom, textes) || textes.size() != size_t(NB_MESSAGES) || !cherche_tout(textes, v)) {
        state.SkipWithError("wrong text");
        return;
    }
    char t[TAILLE_TEXTE_MSG];
    int l;
    for (auto _ : state)
        for (int n : v) {
            cherche(textes, n, t, &l);
            benchmark::DoNotOptimize(t);
        }
    state.SetItemsProcessed(state.iterations() * int64_t(v.size()));
}
BENCHMARK(BM_read_once_table_lookup)->ArgNames({"random"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
