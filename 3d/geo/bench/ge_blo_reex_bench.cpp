// Re-execution of a piece of 1,000 wall blocks and 200 openings through the program's own walk
// of the history, against their corners computed directly (`calcule_bloc` on each base segment,
// `calcule_ouverture_complete` in each opening's block) into plain arrays; the two sets of
// corners are compared after each run.
#include "x11_xt.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_his.h"
#include "bdd.h"
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_rex.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Fills the element table with 1,000 walls followed by 200 openings, then compares the program's
// re-execution of them with corners computed straight from their recorded values. `walk` refreshes
// the records, `calcule` fills `direct` from the histories, and `compare` matches the two.
// Elements are addressed as `premier + i` throughout, so walls and openings must be numbered
// without gaps and in that order. The direct side still reads the table, for the histories and for
// the block each opening sits in.
constexpr int NB_BLOCS = 1000, NB_OUV = 200;

// The piece takes the element table over: the benchmarks that ran before it are done with theirs.
struct Murs {
    bool ok = false;
    int premier = 0;
    std::vector<double> direct;  // 24 corners per element, blocks then openings
    Murs()
    {
        if (!gxbench::fenetre().ok) {
            fprintf(stderr, "no window\n");
            return;
        }
        bstate[BS_SANS_PAUSE] = 1;
        ferme_bdd_dra();
        desalloue_glo_elt();
        MAXELT_gen = NB_BLOCS + NB_OUV + 64;
        if (!alloue_glo_elt()) return;
        for (int n = 0; n < 4; n++) aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        if (ouvre_bdd_dra() != 0) return;
        double z[9] = {0}, ang[4] = {0, 0, 0, 0};
        for (int i = 0; i < NB_BLOCS; i++) {
            TRIPLET t0, t1;
            init_triplet(&t0);
            init_triplet(&t1);
            // Walls start on a grid 40 wide with a step of 5000, each turned 0.37 radians further
            // than the one before: wall 41 starts at (5000, 5000).
            const double a = i * 0.37, x = (i % 40) * 5000.0, y = (i / 40) * 5000.0;
            t0.pt[0] = x, t0.pt[1] = y;
            t1.pt[0] = x + 4000 * std::cos(a), t1.pt[1] = y + 4000 * std::sin(a);
            int n = MAXELT_gen;
            if (ecrit_blocgeom(1, 1400, 200, 0, 1, 0, 0, 2, 0, 0, 0, t0, t1, z, z, 0, 0, 0, 1 + i % 3, 200, 200, 2500,
                               2500, 0, ang, &n))
                return;
            if (i == 0) premier = n;
        }
        for (int i = 0; i < NB_OUV; i++) {
            TRIPLET t0, t1;
            init_triplet(&t0);
            init_triplet(&t1);
            // Every fifth wall gets one opening: opening 0 goes in the first wall, opening 199 in
            // wall 995.
            t0.p0 = premier + i * (NB_BLOCS / NB_OUV), t0.m0 = 0;
            t1.p0 = t1.p1 = MAXELT_gen;
            int n = MAXELT_gen;
            // The code written here is 211, 212 or 213; `calcule` takes it apart again.
            if (ecrit_blocgeom(1, 706, 201, 0, 1, 0, 0, 2, 0, 0, 0, t0, t1, z, z, 0, 2100, i % 2 ? 900 : 0,
                               200 + 10 + 1 + i % 3, 10 + (i % 80), 0, 2100, 2100, 900, ang, &n))
                return;
        }
        // Eight corners of three coordinates per element, 28,800 values in all. It must be sized
        // before `calcule`, which writes in place.
        direct.resize(size_t(NB_BLOCS + NB_OUV) * 24);
        ok = walk() == 0 && calcule() && compare();
    }
    int walk()
    {
        // Only the return value is used, 0 for success; the other results are dropped.
        int cri[3] = {-1, -1, -1}, bcar = 0, err = 0, elt = 0;
        return reexecution_elts(premier, dernier_elt(), 1, 0, &bcar, 0, 9002, cri, &err, &elt);
    }
    // The corners from the records' own values, each block from its base segment, each opening
    // in its block as the record places it.
    bool calcule()
    {
        for (int i = 0; i < NB_BLOCS + NB_OUV; i++) {
            const int e = premier + i;
            int just = 0;
            l_mod_his(0, &just, e);
            TRIPLET t0, t1;
            l_tri_his(0, &t0, e);
            l_tri_his(1, &t1, e);
            double d[7] = {0};
            for (int k = 0; k < 7; k++) l_dou_his(k, &d[k], e);
            double* c = &direct[size_t(i) * 24];
            if (i < NB_BLOCS) {
                double fca[6] = {t0.pt[0], t0.pt[1], t0.pt[2], t1.pt[0], t1.pt[1], t1.pt[2]}, ang[4] = {0, 0, 0, 0};
                // `calcule_bloc` reports success with 0, while `calcule_ouverture_complete` below
                // reports failure with 0, hence the opposite tests.
                if (calcule_bloc(c, fca, just % 100, d[4], d[5], d[2], d[3], ang)) return false;
            } else {
                // For a recorded 212, `R` is 12: `R / 10 - 1` gives 0 and `2 - R % 10` gives 0.
                // Codes 211 and 213 give 1 and -1 for the latter. `d[2]` is a percentage, so 50 is
                // passed as 0.5.
                const int R = just % 100;
                if (!calcule_ouverture_complete(R / 10 - 1, 0, 0, d[1], d[0], d[6], 2 - R % 10, d[2] / 100, d[3],
                                                t0.pt, t0.p0, t0.m0, c))
                    return false;
            }
        }
        return true;
    }
    bool compare()
    {
        for (int i = 0; i < NB_BLOCS + NB_OUV; i++) {
            int nb = 0;
            double* p = nullptr;
            // Fewer than 8 points would make the loop below read past the list, so such a record
            // counts as a mismatch.
            if (!l_exis(premier + i) || !lit_adr_liste_points_matiere_bloc(&nb, &p, premier + i) || nb < 8)
                return false;
            for (int k = 0; k < 24; k++)
                if (std::fabs(p[k] - direct[size_t(i) * 24 + size_t(k)]) > 1e-6) return false;
        }
        return true;
    }
};

Murs& murs()
{
    static Murs m;
    return m;
}

void BM_ReexecuteBlocksAndOpenings(benchmark::State& state)
{
    Murs& m = murs();
    if (!m.ok) {
        state.SkipWithError("the piece could not be built");
        return;
    }
    gxbench::Alternance a(state);
    for (auto _ : state) {
        if (a.sujet([&] { return m.walk(); }) != 0) {
            state.SkipWithError("the re-execution failed");
            break;
        }
        // The comparison comes after both sides, so each pass checks the records just re-executed
        // against corners just computed.
        if (!a.ancre([&] { return m.calcule(); }) || !a.hors_mesure([&] { return m.compare(); })) {
            state.SkipWithError("the corners differ");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * (NB_BLOCS + NB_OUV));
}

void BM_BlockAndOpeningCornersDirectly(benchmark::State& state)
{
    Murs& m = murs();
    if (!m.ok) {
        state.SkipWithError("the piece could not be built");
        return;
    }
    for (auto _ : state)
        if (!m.calcule()) {
            state.SkipWithError("a block or opening was refused");
            break;
        }
    // Checked once, after the timed loop, against the records left by the latest walk, which may
    // be the constructor's.
    if (!m.compare()) state.SkipWithError("the corners differ");
    state.SetItemsProcessed(state.iterations() * (NB_BLOCS + NB_OUV));
}

}  // namespace

BENCHMARK(BM_ReexecuteBlocksAndOpenings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockAndOpeningCornersDirectly)->Unit(benchmark::kMillisecond);
