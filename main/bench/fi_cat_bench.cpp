// Listing and sorting a directory of 10,000 files through the catalogue panel's table (listing
// with sizes and dates, then the name sort of the panel's first column) against readdir, stat
// and std::sort doing the same work, after checking that both give the same names in order.
#include <benchmark/benchmark.h>

#include "ba_sta.h"
#include "bd_loc.h"
#include "fi_tab.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A static temporary directory of generated files feeds both ways of listing, and each way returns
// its names as a vector of strings so that one check serves both. The first call to repertoire()
// creates the files and sets up the allocator, which has to happen before the table functions run;
// par_table gets this by asking for the path first. The listing made by readdir is computed once
// and kept as the reference.
struct Repertoire {
    fs::path chemin;
    Repertoire()
    {
        char modele[] = "/tmp/zvbench-XXXXXX";
        chemin = mkdtemp(modele);
        std::mt19937 g(5);
        for (int i = 0; i < 10000; ++i) {
            char nom[32];
            // A repeated draw would reopen the same file and leave fewer than 10,000, which
            // verifie rejects; the fixed seed gives the same sequence of draws on each run.
            snprintf(nom, sizeof nom, "P%08u.PCE", unsigned(g()));
            std::ofstream(chemin / nom) << i;
        }
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
    }
    ~Repertoire()
    {
        desalloue_init();
        desalloue_allocC();
        fs::remove_all(chemin);
    }
};

Repertoire& repertoire()
{
    static Repertoire r;
    return r;
}

std::vector<std::string> par_table()
{
    char rep[256], ext[] = "PCE";
    snprintf(rep, sizeof rep, "%s", repertoire().chemin.c_str());
    liste_repertoire_catalog(rep, ext);
    tri_tableau(1);
    std::vector<std::string> v;
    v.reserve(size_t(index_tab));
    // The names are copied into strings while the table still holds them; the table is released
    // only afterwards.
    for (int i = 0; i < index_tab; ++i) v.push_back(tab[i].nom_fic.str);
    desalloue_tab_fic();
    return v;
}

struct Fichier {
    std::string nom;
    off_t taille;
    time_t date;
};

std::vector<std::string> par_readdir()
{
    const std::string base = repertoire().chemin.string();
    std::vector<Fichier> f;
    DIR* d = opendir(base.c_str());
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        // The length is tested before the suffix, because n.size() - 4 is unsigned and would wrap
        // round for a shorter name.
        if (n == "." || n == ".." || n.size() < 4 || n.compare(n.size() - 4, 4, ".PCE") != 0) continue;
        struct stat s;
        if (stat((base + "/" + n).c_str(), &s) != 0 || !S_ISREG(s.st_mode)) continue;
        f.push_back({n, s.st_size, s.st_mtime});
    }
    closedir(d);
    std::sort(f.begin(), f.end(), [](const Fichier& a, const Fichier& b) { return a.nom < b.nom; });
    std::vector<std::string> v;
    v.reserve(f.size());
    for (auto& x : f) v.push_back(x.nom);
    return v;
}

void verifie(const std::vector<std::string>& v)
{
    static const std::vector<std::string> attendu = par_readdir();
    if (v.size() != 10000 || v != attendu || !std::is_sorted(v.begin(), v.end()))
        throw std::runtime_error("the listing differs");
}

void BM_ListeTriTableCatalogue(benchmark::State& s)
{
    verifie(par_table());
    for (auto _ : s) benchmark::DoNotOptimize(par_table());
    // The second check shows that repeated listing and releasing has not changed the result.
    verifie(par_table());
}
BENCHMARK(BM_ListeTriTableCatalogue)->Unit(benchmark::kMillisecond);

void BM_ListeTriReaddirStdSort(benchmark::State& s)
{
    verifie(par_readdir());
    for (auto _ : s) benchmark::DoNotOptimize(par_readdir());
}
BENCHMARK(BM_ListeTriReaddirStdSort)->Unit(benchmark::kMillisecond);

}  // namespace
