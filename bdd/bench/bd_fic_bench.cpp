// Benchmarks of the piece file: writing and reading a piece of 100,000 elements, against writing
// and reading the same bytes with plain fwrite and fread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_max.h"
#include "../tests/bd_header.h"

namespace {

constexpr int NB_ELEMENTS = 100000;

// A folder of its own, removed at the end.
struct Dossier {
    std::filesystem::path p;
    explicit Dossier(const std::string& nom)
    {
        p = std::filesystem::temp_directory_path() / ("zv_fic_bench_" + nom + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
    }
    ~Dossier() { std::filesystem::remove_all(p); }
};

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
        fait_entete();
    }
    // The header block lives in the tracked allocator: it is made again after each reopening.
    void rouvre()
    {
        desalloue_stucture_globale(&entete);
        ferme_desalloue_bdd();
        ouvre_alloue_bdd(dir.c_str());
        fait_entete();
    }
    void fait_entete()
    {
        entete = bdtest::current_version_header();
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

// Element i of the piece holds the name "E<i>" and points starting at x = i.
bool piece_lue_entiere()
{
    if (pos_fin_elt_gen != NB_ELT_RESERVES - 1 + NB_ELEMENTS) return false;
    char nom[LONG_NOM_MAX + 1];
    for (int i = 0; i < NB_ELEMENTS; i += 97) {
        int n = NB_ELT_RESERVES + i;
        double p[6] = {};
        int32_t nb = 2;
        if (!valid_elt(n) || !l_snom(nom, n) || ("E" + std::to_string(i)) != nom) return false;
        if (!l_tabfca(3, &nb, p, n) || nb != 2 || p[0] != i * 1.0 || p[4] != i * 2.0 - 3) return false;
    }
    return true;
}

std::string contenu(const std::filesystem::path& f)
{
    std::string s(std::filesystem::file_size(f), '\0');
    FILE* e = std::fopen(f.c_str(), "rb");
    size_t n = std::fread(s.data(), 1, s.size(), e);
    std::fclose(e);
    s.resize(n);
    return s;
}

// The bytes of the piece's file, written once by the library; no database stays open after.
const std::string& octets_piece()
{
    static const std::string octets = [] {
        Piece p;
        if (ecrit_bdd_bin(p.dir.c_str(), "piece.bin", &p.entete) != 0) return std::string();
        return contenu(p.dir / "piece.bin");
    }();
    return octets;
}

double cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

// The piece file written, then read into a fresh database.
void BM_EcritLitBddBin(benchmark::State& state)
{
    const std::string& attendu = octets_piece();
    if (attendu.empty()) {
        state.SkipWithError("first save");
        return;
    }
    // The database lives for this benchmark only.
    Piece p;
    double ecriture = 0, lecture = 0;
    for (auto _ : state) {
        double c0 = cpu_ms();
        int r = ecrit_bdd_bin(p.dir.c_str(), "piece.bin", &p.entete);
        double c1 = cpu_ms();
        state.PauseTiming();
        if (r != 0 || contenu(p.dir / "piece.bin") != attendu) {
            state.SkipWithError("the save gave another file");
            break;
        }
        p.rouvre();
        GLOBALE h{};
        int v = 0;
        state.ResumeTiming();
        double c2 = cpu_ms();
        r = lire_bdd_bin(0, p.dir.c_str(), "piece.bin", 0, &v, &h);
        double c3 = cpu_ms();
        state.PauseTiming();
        if (r != 0 || v != FIC_VERSION_COURANTE || !piece_lue_entiere()) {
            state.SkipWithError("the read gave another piece");
            break;
        }
        desalloue_stucture_globale(&h);
        // The piece itself is kept for the next save.
        state.ResumeTiming();
        ecriture += c1 - c0;
        lecture += c3 - c2;
    }
    // CPU time of each half, which a loaded machine disturbs less than the wall clock.
    state.counters["write_cpu_ms"] = ecriture / (double)state.iterations();
    state.counters["read_cpu_ms"] = lecture / (double)state.iterations();
    state.SetBytesProcessed(state.iterations() * 2 * (int64_t)attendu.size());
}
BENCHMARK(BM_EcritLitBddBin)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the same bytes written with fwrite (and, as the save does, synced to the disk and
// renamed over the file), then read back with fread and compared.
void BM_FwriteFread(benchmark::State& state)
{
    const bool synchronise = state.range(0) != 0;
    const std::string& octets = octets_piece();
    if (octets.empty()) {
        state.SkipWithError("first save");
        return;
    }
    const Dossier d("plain");
    std::string lus(octets.size(), '\0');
    for (auto _ : state) {
        const auto temp = d.p / "plain.bin.tmp";
        FILE* f = std::fopen(temp.c_str(), "wb");
        size_t ecrits = std::fwrite(octets.data(), 1, octets.size(), f);
        bool ok = std::fflush(f) == 0;
        if (synchronise) ok = ok && ::fsync(::fileno(f)) == 0;
        ok = std::fclose(f) == 0 && ok;
        if (synchronise) ok = ok && std::rename(temp.c_str(), (d.p / "plain.bin").c_str()) == 0;
        f = std::fopen((d.p / (synchronise ? "plain.bin" : "plain.bin.tmp")).c_str(), "rb");
        size_t n = std::fread(lus.data(), 1, lus.size(), f);
        std::fclose(f);
        if (!ok || ecrits != octets.size() || n != octets.size() || lus != octets) {
            state.SkipWithError("plain write or read");
            break;
        }
    }
    state.SetLabel(synchronise ? "fwrite, fsync, rename; fread" : "fwrite; fread");
    state.SetBytesProcessed(state.iterations() * 2 * (int64_t)octets.size());
}
BENCHMARK(BM_FwriteFread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

double mur_ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

// CPU and wall-clock times of one run; negative when its result was not the one expected.
struct Temps {
    double cpu = -1, mur = -1;
    double ecriture = 0, lecture = 0;  // CPU time of each half
    double mur_ecriture = 0, mur_lecture = 0;
};

// The same bytes through fwrite (flushed, synced and renamed over the file, whose folder is then
// synced, as the save does) and fread, checked.
Temps un_fwrite_fread(const Dossier& d, const std::string& octets, std::string& lus)
{
    const auto temp = d.p / "plain.bin.tmp";
    Temps t;
    double c0 = cpu_ms(), m0 = mur_ms();
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return t;
    size_t ecrits = std::fwrite(octets.data(), 1, octets.size(), f);
    bool ok = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), (d.p / "plain.bin").c_str()) == 0;
    int dossier = ::open(d.p.c_str(), O_RDONLY | O_DIRECTORY);
    ok = ok && dossier >= 0 && ::fsync(dossier) == 0;
    if (dossier >= 0) ::close(dossier);
    f = std::fopen((d.p / "plain.bin").c_str(), "rb");
    if (!f) return t;
    size_t n = std::fread(lus.data(), 1, lus.size(), f);
    std::fclose(f);
    double c1 = cpu_ms(), m1 = mur_ms();
    if (ok && ecrits == octets.size() && n == octets.size() && lus == octets) {
        t.cpu = c1 - c0;
        t.mur = m1 - m0;
    }
    return t;
}

// The piece written by the library, checked byte for byte, then read into a fresh database and
// checked.
Temps une_ecriture_lecture(Piece& p, const std::string& attendu)
{
    Temps t;
    double c0 = cpu_ms(), m0 = mur_ms();
    int r = ecrit_bdd_bin(p.dir.c_str(), "piece.bin", &p.entete);
    double c1 = cpu_ms(), m1 = mur_ms();
    if (r != 0 || contenu(p.dir / "piece.bin") != attendu) return t;
    p.rouvre();
    GLOBALE h{};
    int v = 0;
    double c2 = cpu_ms(), m2 = mur_ms();
    r = lire_bdd_bin(0, p.dir.c_str(), "piece.bin", 0, &v, &h);
    double c3 = cpu_ms(), m3 = mur_ms();
    bool bon = r == 0 && v == FIC_VERSION_COURANTE && piece_lue_entiere();
    if (h.nbt) desalloue_stucture_globale(&h);
    if (bon) {
        t.cpu = (c1 - c0) + (c3 - c2);
        t.mur = (m1 - m0) + (m3 - m2);
        t.ecriture = c1 - c0;
        t.lecture = c3 - c2;
        t.mur_ecriture = m1 - m0;
        t.mur_lecture = m3 - m2;
    }
    return t;
}

// Both in the same iterations, alternately: the best CPU and wall-clock times of each and their
// ratios (the library over fwrite and fread; at most 2 is the target).
void BM_PieceContreFwriteFread(benchmark::State& state)
{
    const std::string& attendu = octets_piece();
    if (attendu.empty()) {
        state.SkipWithError("first save");
        return;
    }
    Piece p;
    const Dossier d("plain_compare");
    std::string lus(attendu.size(), '\0');
    Temps piece{1e300, 1e300}, plain{1e300, 1e300};
    int tour = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool simple = (k + tour) % 2 == 1;
            Temps t = simple ? un_fwrite_fread(d, attendu, lus) : une_ecriture_lecture(p, attendu);
            if (t.cpu < 0) {
                state.SkipWithError(simple ? "plain write or read" : "the piece file came back changed");
                return;
            }
            Temps& meilleur = simple ? plain : piece;
            if (t.cpu < meilleur.cpu) {
                meilleur.cpu = t.cpu;
                meilleur.ecriture = t.ecriture;
                meilleur.lecture = t.lecture;
            }
            if (t.mur < meilleur.mur) {
                meilleur.mur = t.mur;
                meilleur.mur_ecriture = t.mur_ecriture;
                meilleur.mur_lecture = t.mur_lecture;
            }
        }
        ++tour;
    }
    state.counters["piece_ms"] = piece.cpu;
    state.counters["fwrite_fread_ms"] = plain.cpu;
    state.counters["piece_over_plain"] = piece.cpu / plain.cpu;
    state.counters["piece_write_ms"] = piece.ecriture;
    state.counters["piece_read_ms"] = piece.lecture;
    state.counters["piece_wall_ms"] = piece.mur;
    state.counters["piece_write_wall_ms"] = piece.mur_ecriture;
    state.counters["piece_read_wall_ms"] = piece.mur_lecture;
    state.counters["fwrite_fread_wall_ms"] = plain.mur;
    state.counters["piece_over_plain_wall"] = piece.mur / plain.mur;
    state.counters["bytes"] = (double)attendu.size();
    state.SetLabel("best CPU time of each, run alternately");
}
BENCHMARK(BM_PieceContreFwriteFread)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
