// Storing and finding 1,000 catalogue entries (two catalogues of 500, each entry found by name
// after all were stored), against plain fwrite and fread of the same 236-byte records doing the
// same scans: a store reads the records until the name or the end, a find until the name.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bd_loc.h"
#include "fi_cat.h"
#include "fi_voc.h"

namespace {

// Times the same workload twice, through the catalogue functions and through bare stdio. Each
// iteration creates both catalogues, stores the entries in order, then finds each one by name and
// checks its position and its number. Searches are linear, so one catalogue costs 0 + 1 + ... +
// 499 = 124,750 record reads to fill and 1 + 2 + ... + 500 = 125,250 to search. Each benchmark
// works in its own temporary directory and removes it at the end.
constexpr int NB_ENTREES = 1000;
constexpr int PAR_CATALOGUE = 500;
constexpr int TAILLE = 236;

std::filesystem::path dossier(const char* nom)
{
    auto d = std::filesystem::temp_directory_path() / (std::string(nom) + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

std::string nom_entree(int i) { return "ENTREE NUMERO " + std::to_string(i); }

void BM_CatalogueStockeTrouve(benchmark::State& state)
{
    // The static initialiser runs once per process, although the library may call this function
    // several times.
    static bool alloue = alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) == 0;
    if (!alloue)
        state.SkipWithError("allocator");
    const auto dir = dossier("zv_cat_bench_");
    for (auto _ : state) {
        for (const char* cat : {"A.CAT", "B.CAT"}) {
            char ad[80], n[80], t[80] = "BENCH";
            snprintf(ad, sizeof ad, "%s", dir.c_str());
            snprintf(n, sizeof n, "%s", cat);
            creer_dir(ad, n, t, CAT_NO_VERSION);
        }
        for (int i = 0; i < NB_ENTREES; ++i) {
            char ad[80], c[80];
            snprintf(ad, sizeof ad, "%s", dir.c_str());
            snprintf(c, sizeof c, "%s", i < PAR_CATALOGUE ? "A.CAT" : "B.CAT");
            // Opening makes this catalogue the current one. Closing keeps its names, and
            // stockdir_new and recupdir_new reopen the file from them.
            if (i % PAR_CATALOGUE == 0) {
                ouvre_dir(ad, c);
                ferme_dir();
            }
            raz_registre();
            // The number travels in the register: stockdir_new copies it into the record and a
            // successful search brings it back for the check below.
            put_registre_long(2, i);
            char n[80], date[40] = "01/01/99 00:00", d[CAT_TAILLE_NOM_DISC];
            snprintf(n, sizeof n, "%s", nom_entree(i).c_str());
            if (stockdir_new(n, 44, 0, date, 0, 0, d) != 0)
                state.SkipWithError("store");
        }
        for (int i = 0; i < NB_ENTREES; ++i) {
            char ad[80], c[80];
            snprintf(ad, sizeof ad, "%s", dir.c_str());
            snprintf(c, sizeof c, "%s", i < PAR_CATALOGUE ? "A.CAT" : "B.CAT");
            if (i % PAR_CATALOGUE == 0) {
                ouvre_dir(ad, c);
                ferme_dir();
            }
            char n[80], d[CAT_TAILLE_NOM_DISC], attendu[CAT_TAILLE_NOM_DISC];
            snprintf(n, sizeof n, "%s", nom_entree(i).c_str());
            int j = 0;
            int32_t v = -1;
            char m[40] = "ENTR";
            // Every name starts with the same four letters, so the suffix tells the entries apart:
            // i = 507 is record 8 of B.CAT, index 9. Entry 7 of A.CAT has index 9 too, which is
            // why the stored number is compared as well.
            format_new(m, i % PAR_CATALOGUE + 2, 44, 0, attendu);
            if (recupdir_new(44, 0, n, d, &j) != 0 || strcmp(d, attendu) != 0 ||
                get_registre_long(2, &v) != 0 || v != i)
                state.SkipWithError("an entry was not found where it was stored");
        }
    }
    std::filesystem::remove_all(dir);
    state.counters["entries"] = NB_ENTREES;
}
BENCHMARK(BM_CatalogueStockeTrouve)->Unit(benchmark::kMillisecond);

// The same records, each field written little-endian, with plain stdio.
void enreg(int i, unsigned char* r)
{
    memset(r, 0, TAILLE);
    const int32_t l[7] = {44, 0, i, 0, 0, 0, 0};
    memcpy(r, l, sizeof l);
    // Offset 36 follows seven 4-byte integers and one 8-byte double: 28 + 8.
    snprintf(reinterpret_cast<char*>(r) + 36, 40, "%s", nom_entree(i).c_str());
    snprintf(reinterpret_cast<char*>(r) + 76, 40, "01/01/99 00:00");
}

// Index of the record holding `nom` (from record 1), or the count of records when none does.
long cherche(FILE* f, const std::string& nom, unsigned char* r)
{
    long k = 1;
    // Skips the header and the title record, 268 bytes in all.
    fseek(f, 32 + TAILLE, SEEK_SET);
    while (fread(r, TAILLE, 1, f) == 1) {
        if (strcmp(reinterpret_cast<char*>(r) + 36, nom.c_str()) == 0)
            return k;
        ++k;
    }
    // The sign tells a miss, and the absolute value is the next record to write: 1 when the file
    // holds just its header and title.
    return -k;
}

void BM_FreadFwriteMemesEnregistrements(benchmark::State& state)
{
    const auto dir = dossier("zv_cat_base_");
    unsigned char r[TAILLE], lu[TAILLE];
    for (auto _ : state) {
        for (const char* cat : {"A.CAT", "B.CAT"}) {
            FILE* f = fopen((dir / cat).c_str(), "wb");
            unsigned char tete[32 + TAILLE] = {};
            fwrite(tete, sizeof tete, 1, f);
            fclose(f);
        }
        for (int i = 0; i < NB_ENTREES; ++i) {
            FILE* f = fopen((dir / (i < PAR_CATALOGUE ? "A.CAT" : "B.CAT")).c_str(), "r+b");
            long k = cherche(f, nom_entree(i), lu);
            if (k < 0)
                k = -k;
            enreg(i, r);
            // C requires a repositioning between reading and writing on one update stream. For k =
            // 3 the offset is 32 + 3 * 236 = 740.
            fseek(f, 32 + k * TAILLE, SEEK_SET);
            if (fwrite(r, TAILLE, 1, f) != 1)
                state.SkipWithError("store");
            fclose(f);
        }
        for (int i = 0; i < NB_ENTREES; ++i) {
            FILE* f = fopen((dir / (i < PAR_CATALOGUE ? "A.CAT" : "B.CAT")).c_str(), "rb");
            const long k = cherche(f, nom_entree(i), lu);
            int32_t v;
            memcpy(&v, lu + 8, 4);
            if (k != i % PAR_CATALOGUE + 1 || v != i)
                state.SkipWithError("a record was not found where it was written");
            fclose(f);
        }
    }
    std::filesystem::remove_all(dir);
    state.counters["entries"] = NB_ENTREES;
}
BENCHMARK(BM_FreadFwriteMemesEnregistrements)->Unit(benchmark::kMillisecond);

}  // namespace
