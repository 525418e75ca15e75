// Re-execution of a piece of 20,000 elements, each built on the one before it (segments that
// start at the previous point plus an offset, points at the start of each segment), after the
// base has moved, against recomputing the same elements' geometry directly from their records,
// and against reading the records and points alone. The segments are recomputed by the segment
// command's own executor through the dispatcher, the display on as the program ships.
#include "x11_xt.h"

#include "agc.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_olg.h"
#include "bdd.h"
#include "ge_poi.h"
#include "ge_rex.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"
#include "zv_demarrage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int NB = 20000;  // chained elements past the base

// The chain is added to the program's start-up piece.
struct Chaine {
    bool ok = false;
    int base = 0, premier = 0, dernier = 0;
    double depart[2][2] = {{100, 100}, {130, 80}};  // the base's start, in its two places
    double attendu[2][2];                           // the last point for each
    long long somme_refs = 0;                       // what reading the records must find
    Chaine()
    {
        // The program as it starts: its start-up piece, switches, element buffers and display
        // cache; the chain follows the start-up piece.
        if (!zvdemarrage::programme().ok) {
            fprintf(stderr, "no start-up\n");
            return;
        }
        bstate[BS_SANS_PAUSE] = 1;
        if (MAXELT_gen - dernier_elt() < NB + 8) {
            fprintf(stderr, "no room for the chain\n");
            return;
        }
        base = aj_bdd_elt();
        e_type(2, base);
        place_base(0);
        e_exis(base);
        e_stock(base);
        int avant = base;
        double dx = 0, dy = 0;
        for (int i = 0; i < NB / 2; i++) {
            // The point at the start of the element before it.
            double z[3] = {0, 0, 0};
            int p = 0;
            if (ecrit_pointgeom(1, 1090, 0, 0, 0, 0, 0, 0, 0, avant, -1, 1, 0, z, z, &p)) return;
            e_stock(p);
            if (i == 0) premier = p;
            // A segment from that point moved by a small offset to a fixed place.
            const double off[3] = {std::cos(i * 0.7) * 0.01, std::sin(i * 1.3) * 0.01, 0};
            const double loin[3] = {900.0 - (i % 11), 900.0 - (i % 13), 0};
            const int s = aj_bdd_elt();
            if (s <= 0) return;
            cre_his(s);
            all_ent_his(3, s);
            e_ent_his(0, 1420, s);
            e_ent_his(1, 212, s);
            e_ent_his(2, 2, s);
            all_tri_his(2, s);
            TRIPLET t0, t1;
            init_triplet(&t0);
            init_triplet(&t1);
            t0.p0 = p;
            for (int c = 0; c < 3; c++) t0.pt[c] = off[c], t1.pt[c] = loin[c];
            e_tri_his(0, t0, s);
            e_tri_his(1, t1, s);
            all_mod_his(2, s);
            all_dou_his(2, s);
            e_type(2, s);
            e_stock(s);
            dx += off[0], dy += off[1];
            somme_refs += 202 + 212 + avant + p;
            avant = s;
        }
        dernier = avant;
        // The last point is the start of the segment before the last one: the base's start plus
        // every offset but the last one's.
        const double ox = std::cos((NB / 2 - 1) * 0.7) * 0.01, oy = std::sin((NB / 2 - 1) * 1.3) * 0.01;
        for (int k = 0; k < 2; k++) {
            attendu[k][0] = depart[k][0] + dx - ox;
            attendu[k][1] = depart[k][1] + dy - oy;
        }
        ok = walk() == 0 && verifie(0);
    }
    void place_base(int k)
    {
        double b[6] = {depart[k][0], depart[k][1], 0, 500, 700, 0};
        e_tabfca(3, 2, b, base);
    }
    int walk()
    {
        int cri[3] = {-1, -1, -1}, bcar = 0, err = 0, elt = 0;
        return reexecution_elts(4, dernier_elt(), 1, 0, &bcar, 0, 9002, cri, &err, &elt);
    }
    // Every element exists and the last point lies where the offsets carry the base's start.
    bool verifie(int k)
    {
        for (int e = premier; e <= dernier; e++)
            if (!l_exis(e)) return false;
        double* f = nullptr;
        int32_t nb = 0;
        if (!l_adrfca(1, &nb, &f, dernier - 1) || nb < 3) return false;
        return std::fabs(f[0] - attendu[k][0]) < 1e-6 && std::fabs(f[1] - attendu[k][1]) < 1e-6;
    }
};

Chaine& chaine()
{
    static Chaine c;
    return c;
}

void BM_ReexecuteChain(benchmark::State& state)
{
    Chaine& c = chaine();
    if (!c.ok) {
        state.SkipWithError("the chain could not be built");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        k = 1 - k;
        c.place_base(k);
        if (c.walk() != 0 || !c.verifie(k)) {
            state.SkipWithError("the chain did not follow its base");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// The same geometry computed directly: each point where the element before it starts, each
// segment from its point plus the offset of its record to the fixed end of its record, written
// into the elements in the same order with their display records.
void direct(Chaine& c, int k)
{
    double debut[3] = {c.depart[k][0], c.depart[k][1], 0};
    for (int p = c.premier; p < c.dernier; p += 2) {
        const int s = p + 1;
        e_tabfca(3, 1, debut, p);
        traitebdddra(p);
        TRIPLET t0, t1;
        l_tri_his(0, &t0, s);
        l_tri_his(1, &t1, s);
        double seg[6] = {debut[0] + t0.pt[0], debut[1] + t0.pt[1], debut[2] + t0.pt[2],
                         t1.pt[0], t1.pt[1], t1.pt[2]};
        e_tabfca(3, 2, seg, s);
        traitebdddra(s);
        std::copy(seg, seg + 3, debut);
    }
}

void BM_RecomputeDirectly(benchmark::State& state)
{
    Chaine& c = chaine();
    if (!c.ok) {
        state.SkipWithError("the chain could not be built");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        k = 1 - k;
        c.place_base(k);
        direct(c, k);
        if (!c.verifie(k)) {
            state.SkipWithError("the direct computation did not follow the base");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// The same elements' records read alone: kind, code and references of each record, and the
// points of each element.
void BM_ReadRecordsAlone(benchmark::State& state)
{
    Chaine& c = chaine();
    if (!c.ok) {
        state.SkipWithError("the chain could not be built");
        return;
    }
    for (auto _ : state) {
        long long somme = 0;
        double pts = 0;
        for (int e = c.base; !fin_elt(e); e++) {
            if (!tes_his(e)) continue;
            int typdef = 0, code = 0;
            l_ent_his(0, &typdef, e);
            l_ent_his(1, &code, e);
            TRIPLET t;
            l_tri_his(0, &t, e);
            somme += code + t.p0;
            double* f = nullptr;
            int32_t nb = 0;
            if (l_adrfca(1, &nb, &f, e) && nb >= 3) pts += f[0];
        }
        benchmark::DoNotOptimize(pts);
        if (somme != c.somme_refs) {
            state.SkipWithError("the records read do not add up");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// Both in turn in the same run, each checked: the counter ratio is the walk's time over the
// direct computation's.
void BM_ReexecuteChainAgainstDirect(benchmark::State& state)
{
    Chaine& c = chaine();
    if (!c.ok) {
        state.SkipWithError("the chain could not be built");
        return;
    }
    gxbench::Alternance a(state);
    int k = 0;
    for (auto _ : state) {
        k = 1 - k;
        a.hors_mesure([&] { c.place_base(k); return 0; });
        const int r = a.sujet([&] { return c.walk(); });
        if (r != 0 || !c.verifie(k)) {
            state.SkipWithError("the chain did not follow its base");
            break;
        }
        k = 1 - k;
        a.hors_mesure([&] { c.place_base(k); return 0; });
        a.ancre([&] { direct(c, k); return 0; });
        if (!c.verifie(k)) {
            state.SkipWithError("the direct computation did not follow the base");
            break;
        }
    }
}

BENCHMARK(BM_ReexecuteChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReexecuteChainAgainstDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeDirectly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecordsAlone)->Unit(benchmark::kMillisecond);

}  // namespace
