// A full materials file (255 families of 32 materials, 8,160 in all, and composites) read into the
// tables and written back, against copying its lines with plain stdio; both check that the
// written file is the read one byte for byte.
#include "ba_mat.h"
#include "ba_sta.h"
#include "bd_loc.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Builds the materials text in memory and writes it as FULL.MAT in a directory of its own; texte
// stays as the reference that OUT.MAT is compared with. The process id in the directory name keeps
// simultaneous runs apart.
struct Fichier {
    std::string dir;
    std::string texte;
    Fichier()
    {
        static const bool alloc = alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) == 0 && alloue_init(nullptr) == 0;
        (void)alloc;
        dir = (std::filesystem::temp_directory_path() / ("zvmat_bench_" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        const std::string S = "   |  ";
        texte = "#  Fichier de type materiau      : Ne pas modifier cette Ligne \n# nbf =  255\n";
        for (int f = 0; f < 255; ++f) {
            texte += "Family " + std::to_string(f) + S + "1" + S + "1" + S + "1" + S + "    32\n";
            for (int m = 0; m < 32; ++m) {
                char l[256];
                // The number f * 32 + m + 1 is unique over the file: it runs from 1 to 254 * 32 +
                // 31 + 1 = 8160. The width field is 100 + m followed by .25, which tables_pleines
                // relies on.
                std::snprintf(l, sizeof l, "Material %d.%d%s1%s%6d%stex%d%s%3d%s%3d%s%d.25%s2500%s10000%sH%d%s-999999999%s999999999",
                              f, m, S.c_str(), S.c_str(), f * 32 + m + 1, S.c_str(), m, S.c_str(), (f + m) % 256,
                              S.c_str(), m % 10, S.c_str(), 100 + m, S.c_str(), S.c_str(), S.c_str(), f % 7, S.c_str(),
                              S.c_str());
                texte += std::string(l) + "\n";
            }
        }
        texte += "# nbc =  100\n# tri =  0\n";
        // Each composite names three materials written above: c + 1 is at most 100, well within
        // the 255 families. Codes from 20000 up stay clear of the materials' own.
        for (int c = 0; c < 100; ++c)
            texte += "Composite " + std::to_string(c) + S + " " + std::to_string(20000 + c) + S + "     3" + S + "Material " +
                     std::to_string(c) + ".1" + S + "Material " + std::to_string(c + 1) + ".2" + S + "Material 0.0" + S + "\n";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is read.
        std::ofstream(dir + "/FULL.MAT", std::ios::binary) << texte;
    }
    ~Fichier() { std::filesystem::remove_all(dir); }
    std::string sortie() const
    {
        // A file that cannot be opened yields an empty string, which the comparison with texte
        // then rejects.
        std::ifstream f(dir + "/OUT.MAT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

Fichier& fichier()
{
    static Fichier f;
    return f;
}

// The counts are tested first, so the entries indexed afterwards are covered by them. Composite 99
// is made of materials 99.1, 100.2 and 0.0, of widths 101.25, 102.25 and 100.25: 303.75 in total.
// Quarters are exact in binary, so == is enough.
bool tables_pleines()
{
    if (nbf_materiau != 255 || nbc_materiau != 100) return false;
    for (int f = 0; f < nbf_materiau; ++f)
        if (tab_fameriau[f].nbm != 32) return false;
    return tab_compsiau[99].largeur == 100 + 1.25 + 100 + 2.25 + 100.25;
}

void BM_lit_ecrit_materiaux(benchmark::State& state)
{
    Fichier& f = fichier();
    desalloue_materiau();
    alloue_materiau_nom(f.dir.c_str(), "FULL.MAT");
    ecrit_materiau_nom(f.dir.c_str(), "OUT.MAT");
    // One untimed round trip is checked before the loop, keeping the comparison out of the
    // measured time.
    if (!tables_pleines() || f.sortie() != f.texte) {
        state.SkipWithError("tables or written file wrong");
        return;
    }
    for (auto _ : state) {
        desalloue_materiau();
        alloue_materiau_nom(f.dir.c_str(), "FULL.MAT");
        ecrit_materiau_nom(f.dir.c_str(), "OUT.MAT");
        benchmark::DoNotOptimize(tab_fameriau);
    }
    // Each pass rewrites OUT.MAT, so this checks the result of the last one.
    if (!tables_pleines() || f.sortie() != f.texte) state.SkipWithError("tables or written file wrong");
    desalloue_materiau();
    state.SetItemsProcessed(state.iterations() * 8160);
}
BENCHMARK(BM_lit_ecrit_materiaux)->Unit(benchmark::kMillisecond);

// The baseline: every line read with fgets and written with fputs, nothing decoded.
bool copie_stdio(const std::string& dir)
{
    FILE* e = std::fopen((dir + "/FULL.MAT").c_str(), "r");
    FILE* s = std::fopen((dir + "/OUT.MAT").c_str(), "w");
    if (!e || !s) {
        if (e) std::fclose(e);
        if (s) std::fclose(s);
        return false;
    }
    char ligne[512];
    while (std::fgets(ligne, sizeof ligne, e)) std::fputs(ligne, s);
    std::fclose(e);
    // Buffered output may only reach the file here, so the result of fclose counts as part of the
    // copy.
    return std::fclose(s) == 0;
}

void BM_copie_stdio(benchmark::State& state)
{
    Fichier& f = fichier();
    if (!copie_stdio(f.dir) || f.sortie() != f.texte) {
        state.SkipWithError("copy wrong");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(copie_stdio(f.dir));
    if (f.sortie() != f.texte) state.SkipWithError("copy wrong");
    // The same 8160 materials as in the round trip, so that the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * 8160);
}
BENCHMARK(BM_copie_stdio)->Unit(benchmark::kMillisecond);

}  // namespace
