// The update of every frame record of a piece of 1,000 openings of 10 sizes, fitted in mode 0 to
// one real frame file, against the same records recomputed from the file by fitting every
// opening again; both runs end with the records of the first fit.
#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_obs.h"
#include "bdd.h"
#include "ge_blo_mat.h"
#include "zvacis.h"
#include "zvob.h"
#include "../tests/ob_fichier.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// TAILLES is both the number of distinct widths given to the NB openings and the number of records
// expected from them.
constexpr int NB = 1000, TAILLES = 10;

// What is compared between runs. The doubles are compared exactly, so a run must reproduce the
// first fit bit for bit, apart from the sign of a zero.
struct Record {
    std::string nom;
    int typ;
    std::vector<double> fca, pts;
    bool operator==(const Record&) const = default;
};

// Copies the data out, because the environment is emptied and refilled between two readings.
// Records that can't be read are left out, which shows later as a different list.
std::vector<Record> records()
{
    std::vector<Record> r;
    for (int i = 0; i < tes_obs_env(); i++) {
        OBSTACLE o;
        if (!l_struct_obs_env(&o, i))
            continue;
        // The point count of slot 0 is the sum over its polylines: counts of 5 and 17 give 22
        // points, hence 66 doubles.
        long n = 0;
        for (int k = 0; k < o.nbc[0]; k++)
            n += o.nbp[0][k];
        r.push_back({o.nom, o.typ, std::vector<double>(o.fca, o.fca + 9),
                     std::vector<double>(o.pts[0], o.pts[0] + 3 * n)});
    }
    return r;
}

struct Piece {
    // Set only at the end of the constructor; after an early return it stays false and prepare()
    // skips the benchmark.
    bool ok = false;
    std::string dir;
    std::vector<int> ouvertures;
    std::vector<Record> attendu;
    Piece()
    {
        dir = "/tmp/zvob_bench_" + std::to_string(getpid());
        std::filesystem::create_directories(dir + "/frames");
        // Written before the database is opened; the limit of 1,400 elements leaves 400 beyond the
        // openings.
        std::ofstream(dir + "/INI_MBDD.MAX") << "MAXELT " << NB + 400 << "\n";
        setenv("ZZCUR", dir.c_str(), 1);
        // The piece's database as the program opens it, with its state blocks.
        if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || alloue_init(nullptr) != 0) {
            fprintf(stderr, "no allocator\n");
            return;
        }
        // The solid modeller writes the files' solid companions.
        if (ouvre_acis() != 0) {
            fprintf(stderr, "no solid modeller\n");
            return;
        }
        desalloue_init();
        if (ouvre_alloue_bdd(dir.c_str()) != 0 || alloue_init(nullptr) != 0) {
            fprintf(stderr, "no database\n");
            return;
        }
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        snprintf(sstate[1], LONG_SSTATE, "%s", dir.c_str());
        snprintf(sstate[62], LONG_SSTATE, "%s/frames", dir.c_str());
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 1;
        coef_bdd_uni_gen[0] = coef_bdd_uni_gen[1] = 1;
        if (!obtest::ecrit_fichier_obstacle(sstate[62], "DOOR.HUI", 900, 200, 2150)) {
            fprintf(stderr, "no frame file\n");
            return;
        }
        for (int i = 0; i < NB; i++) {
            // Widths run from 700 to 1150 in steps of 50, so openings 2000 apart don't overlap.
            // Opening 13 starts at x = 26000 and is 850 wide. The four corners at y = 0 come
            // first, then those at y = W in the same order.
            const double x = 2000.0 * i, L = 700 + 50.0 * (i % TAILLES), W = 200, H = 2150;
            const double c[24] = {x, 0, 0, x + L, 0, 0, x + L, 0, H, x, 0, H,
                                  x, W, 0, x + L, W, 0, x + L, W, H, x, W, H};
            const int n = aj_bdd_elt();
            e_type(201, n);
            e_exis(n);
            e_plan(0, n);
            auto* m = static_cast<double*>(mallocC(sizeof c));
            std::memcpy(m, c, sizeof c);
            ecrit_specifiques_aretes_faces(m, n);
            ouvertures.push_back(n);
        }
        if (!ajuste_tout())
            return;
        attendu = records();
        // Openings of equal size are expected to share a record, so 1,000 openings must leave
        // exactly 10.
        ok = attendu.size() == TAILLES;
        if (!ok)
            fprintf(stderr, "%zu records for %d sizes\n", attendu.size(), TAILLES);
    }
    // Every opening named after the file and fitted anew, the environment emptied first.
    bool ajuste_tout()
    {
        // Removes from the end until the count is 0, so the indexes of the remaining records don't
        // matter.
        while (tes_obs_env() > 0)
            a_struct_obs_env(tes_obs_env() - 1);
        for (int n : ouvertures) {
            e_snom("DOOR.HUI|0|", n);
            if (calcul_huisserie_symbole_ouverture(201, 0, n) != 0)
                return false;
        }
        return true;
    }
};

// Built once, on the first call, and shared by both benchmarks. That call comes from prepare(), so
// the set-up stays out of the measured loops.
Piece& piece()
{
    static Piece p;
    return p;
}

// The records' points cleared, so that only the run measured can bring them back.
bool prepare(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no piece");
        return false;
    }
    for (int i = 0; i < tes_obs_env(); i++) {
        OBSTACLE o;
        if (l_struct_obs_env(&o, i) && o.nbc[0] > 0)
            std::memset(o.pts[0], 0, size_t(o.nbp[0][0]) * 3 * sizeof(double));
    }
    return true;
}

// Called after the measured loop, so the comparison isn't timed. Both benchmarks count 10 items
// per iteration, although one of them fits 1,000 openings, which keeps their rates comparable per
// record.
void verifie(benchmark::State& state)
{
    if (records() != piece().attendu)
        state.SkipWithError("the records differ from those of the first fit");
    state.SetItemsProcessed(state.iterations() * TAILLES);
}

// Works on the records already in the environment, which prepare() has altered in place. A failure
// ends the run before verifie().
void BM_UpdateEveryRecord(benchmark::State& state)
{
    if (!prepare(state))
        return;
    for (auto _ : state)
        if (majtoutes_huisserie_symbole_ouverture() != 0) {
            state.SkipWithError("update failed");
            return;
        }
    verifie(state);
}
BENCHMARK(BM_UpdateEveryRecord)->Unit(benchmark::kMillisecond);

// The time includes emptying the environment and naming each opening again, since ajuste_tout()
// does both.
void BM_FitEveryOpeningAgain(benchmark::State& state)
{
    if (!prepare(state))
        return;
    for (auto _ : state)
        if (!piece().ajuste_tout()) {
            state.SkipWithError("fit failed");
            return;
        }
    verifie(state);
}
BENCHMARK(BM_FitEveryOpeningAgain)->Unit(benchmark::kMillisecond);

}  // namespace
