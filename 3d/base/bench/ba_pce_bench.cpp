// A piece of 100,000 elements saved and read back as the modeller does it (header record, annex
// names, solids, then a compaction), against the database's own binary write and read of the same
// header and body; the save and open of 10,000 to 1,000,000 elements against a crash-safe write
// and read of the same files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "ba_dem.h"
#include "ba_dra.h"
#include "ba_dmo.h"
#include "ba_ini.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "zvacis.h"
#include "zvtables.h"

namespace {

constexpr int NB_ELEMENTS = 100000;
constexpr int PREMIER = 12;

struct Piece {
    std::filesystem::path dir;
    int nb = NB_ELEMENTS;
    bool ok = false;
    explicit Piece(int n) : nb(n)
    {
        dir = std::filesystem::path("/tmp") / ("zvpb" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        FILE* f = std::fopen((dir / "INI_MBDD.MAX").c_str(), "w");
        std::fprintf(f, "MAXLOC %lld\nMAXBOC 200\nMAXELT %d\n", std::min(128000000LL, 64000000LL + 64LL * nb), 2 * nb + 100);
        std::fclose(f);
        setenv("ZZCUR", dir.c_str(), 1);
        // The solid modeller is started as the program's start-up does: the piece's solids
        // cannot be written before.
        static const bool acis = ouvre_acis() == 0;
        ok = acis;
        ouvre();
        if (!ok)
            return;
        for (int i = 0; i < nb; ++i) {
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
        if (ouvre_alloue_bdd(dir.c_str()) != 0)
            ok = false;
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
        istate[IS_NB_FENETRES] = 0;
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

// The piece of nb elements (one at a time; 0: the current one, or NB_ELEMENTS).
Piece& piece(int nb = 0)
{
    static std::unique_ptr<Piece> p;
    if (!p || (nb && p->nb != nb)) {
        p.reset();
        p = std::make_unique<Piece>(nb ? nb : NB_ELEMENTS);
    }
    return *p;
}

// The piece's elements, read after the first element premier.
bool entiere(int premier = PREMIER)
{
    const int nb = piece().nb;
    if (dernier_elt() != premier - 1 + nb)
        return false;
    for (int i = 0; i < nb; i += 97) {
        const int n = premier + i;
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
    if (!p.ok) {
        state.SkipWithError("the solid modeller or the database did not start");
        return;
    }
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
    if (!p.ok) {
        state.SkipWithError("the solid modeller or the database did not start");
        return;
    }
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

double mur_ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::string contenu(const std::filesystem::path& f)
{
    std::string s;
    if (FILE* e = std::fopen(f.c_str(), "rb")) {
        s.resize(std::filesystem::file_size(f));
        s.resize(std::fread(s.data(), 1, s.size(), e));
        std::fclose(e);
    }
    return s;
}

// The files of the piece's set as the program's last save left them, by their suffix.
using Fichiers = std::map<std::string, std::string>;
Fichiers fichiers_du_lot(const std::filesystem::path& dir)
{
    Fichiers f;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("PIECE.", 0) == 0 && n.find('~') == std::string::npos)
            f[n.substr(5)] = contenu(e.path());
    }
    return f;
}

// The save as the save command makes it, then the open as the open command makes it: the
// database emptied and opened again (suppression_bdd), then the piece read. The wall-clock
// milliseconds, negative when the piece read is not the one saved; *octets gets the files.
// Untimed, a pick follows at once, as soon as a user could make one: the pick index of the piece
// read, made on a thread of its own meanwhile, is then whole, and *attente gets how long the
// pick took; negative too when that pick does not answer.
double sauve_ouvre(Piece& p, Fichiers* octets, double* attente)
{
    const double m0 = mur_ms();
    if (ecrit_bdd_elt(p.dir.c_str(), "PIECE.ZOR", "PIECE.SAT", "") != 1)
        return -1;
    const double m1 = mur_ms();
    *octets = fichiers_du_lot(p.dir);
    const double m2 = mur_ms();
    suppression_bdd();
    const int premier = dernier_elt() + 1;
    char lu[256];
    const int r = lire_bdd_elt(p.dir.c_str(), "PIECE.ZOR", "PIECE.SAT", lu);
    const double m3 = mur_ms();
    const int* liste = nullptr;
    int nb = 0;
    const bool pick = candidats_pick_dra(0, 0, 0, 0, 1, &liste, &nb) == 1;
    *attente = mur_ms() - m3;
    return pick && octets->count(".ZOR") && r == 1 && entiere(premier) ? (m1 - m0) + (m3 - m2) : -1;
}

// The same files written crash-safe the plain way (each under a temporary name, written, synced
// and renamed over its file, then the folder synced once) and read back whole, checked.
double ecrit_lit_sur(const std::filesystem::path& dir, const Fichiers& octets)
{
    const double m0 = mur_ms();
    bool ok = true;
    for (const auto& [suffixe, o] : octets) {
        const auto temp = dir / ("PLAIN" + suffixe + ".tmp"), fichier = dir / ("PLAIN" + suffixe);
        const int f = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ok = ok && f >= 0 && ::write(f, o.data(), o.size()) == ssize_t(o.size()) && ::fsync(f) == 0;
        ok = f >= 0 && ::close(f) == 0 && ok;
        ok = ok && std::rename(temp.c_str(), fichier.c_str()) == 0;
    }
    const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ok = ok && d >= 0 && ::fsync(d) == 0;
    if (d >= 0)
        ::close(d);
    for (const auto& [suffixe, o] : octets) {
        std::string lus(o.size(), '\0');
        const int g = ::open((dir / ("PLAIN" + suffixe)).c_str(), O_RDONLY);
        ok = ok && g >= 0 && ::read(g, lus.data(), lus.size()) == ssize_t(lus.size()) && lus == o;
        if (g >= 0)
            ::close(g);
    }
    const double m1 = mur_ms();
    return ok ? m1 - m0 : -1;
}

// Both in turn in the same run: the best wall-clock time of each and their ratio (the program's
// save and open over the crash-safe write and read of the same files), for range(0) elements.
void BM_SaveOpenAgainstCrashSafeWriteRead(benchmark::State& state)
{
    Piece& p = piece(int(state.range(0)));
    if (!p.ok) {
        state.SkipWithError("the solid modeller or the database did not start");
        return;
    }
    // Once saved and opened first, the piece holds the view planes that emptying the database
    // makes: from then on each open gives the same piece.
    Fichiers octets;
    double attente = 0, pire_attente = 0;
    if (sauve_ouvre(p, &octets, &attente) < 0) {
        state.SkipWithError("first save and open");
        return;
    }
    double programme = 1e300, simple = 1e300;
    int tour = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; k++) {
            const bool plain = (k + tour) % 2 == 1;
            // The plain run writes the files of the program's last save.
            const double t = plain ? ecrit_lit_sur(p.dir, octets) : sauve_ouvre(p, &octets, &attente);
            if (!plain)
                pire_attente = std::max(pire_attente, attente);
            if (t < 0) {
                state.SkipWithError(plain ? "plain write or read" : "the piece came back changed");
                return;
            }
            double& meilleur = plain ? simple : programme;
            meilleur = std::min(meilleur, t);
        }
        tour++;
    }
    double taille = 0;
    for (const auto& f : octets)
        taille += double(f.second.size());
    state.counters["program_ms"] = programme;
    state.counters["crash_safe_ms"] = simple;
    state.counters["ratio"] = programme / simple;
    state.counters["pick_after_open_ms"] = pire_attente;
    state.counters["bytes"] = taille;
    state.counters["files"] = double(octets.size());
    state.SetLabel("best wall-clock time of each, run alternately");
}
BENCHMARK(BM_SaveOpenAgainstCrashSafeWriteRead)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace
