// The chronology of a linked copy of the last of 30 interlinked fillets (each built on the two
// before it, so that every fillet is reached along many paths), against a bare walk of the same
// history references that builds the same entries. Both results are checked against the
// chronology expected of the piece: every element once, newest first.
#include "ba_sta.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_man.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int NB = 30;  // fillets, on two lines

struct Piece {
    bool ok = false;
    std::vector<int> elts;  // the two lines, then the fillets in order
    Piece()
    {
        if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || alloue_init(nullptr) != 0) {
            fprintf(stderr, "no allocator\n");
            return;
        }
        MAXELT_gen = NB + 64;
        if (!alloue_glo_elt()) {
            fprintf(stderr, "no element table\n");
            return;
        }
        for (int n = 0; n < 4; n++) aj_bdd_elt();
        for (int k = 0; k < NB + 2; k++) {
            const int n = aj_bdd_elt();
            const double f[6] = {0, 0, 0, 1.0 + k, 1, 0};
            e_type(k < 2 ? 2 : 3, n);
            e_plan(0, n);
            e_tabfca(3, 2, f, n);
            if (k >= 2) {
                // A fillet on the two elements before it.
                if (!cre_his(n) || !all_ent_his(3, n) || !all_tri_his(1, n)) return;
                e_ent_his(0, 3180, n);
                e_ent_his(1, 220, n);
                e_ent_his(2, 1, n);
                TRIPLET t;
                init_triplet(&t);
                t.p0 = elts[size_t(k - 1)];
                t.p1 = elts[size_t(k - 2)];
                e_tri_his(0, t, n);
            }
            elts.push_back(n);
        }
        e_manip(elts.back());
        ok = true;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

using Entrees = std::vector<ELT_MANIPULATION>;

// Every element of the piece once, newest first: the marked fillet copied as it is (1), the
// others transformed (0) and deleted once treated, as they are not marked.
bool verifie(const Entrees& e)
{
    const std::vector<int>& l = piece().elts;
    if (e.size() != l.size()) return false;
    for (size_t k = 0; k < e.size(); k++) {
        const int attendu = l[l.size() - 1 - k];
        if (e[k].ind != attendu || e[k].action != (k == 0 ? 1 : 0) || e[k].fils != -1 || e[k].sup != (k == 0 ? 0 : 1))
            return false;
    }
    return true;
}

void BM_ChronologyOfInterlinkedFillets(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no piece");
        return;
    }
    int marque = piece().elts.back();
    MANIPULATION m;
    init_structure_manip(&m);
    m.typdef = 4001;
    m.blien = 1;
    m.tab_mar = &marque;
    m.nb_mar = 1;
    Entrees e;
    for (auto _ : state) {
        if (trouve_chronologie_manipulation(&m) != 0) {
            state.SkipWithError("no chronology");
            return;
        }
        e.resize(size_t(nb_chronologie_manipulation()));
        for (size_t k = 0; k < e.size(); k++) lit_chronologie_manipulation(int(k), &e[k]);
        benchmark::DoNotOptimize(e.data());
    }
    if (!verifie(e)) state.SkipWithError("the chronology is not the piece's");
    // The chronology stays: the next manipulation drops it; nothing is re-executed here.
    state.SetItemsProcessed(state.iterations() * NB);
}

// The same entries from a bare walk of the triplet references, each element met once.
void BM_BareWalkOfTheSameHistories(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no piece");
        return;
    }
    const int marque = piece().elts.back();
    Entrees e;
    std::vector<char> vu(size_t(MAXELT_gen), 0);
    for (auto _ : state) {
        std::fill(vu.begin(), vu.end(), 0);
        std::vector<int> l{marque}, pile{marque};
        vu[size_t(marque)] = 1;
        while (!pile.empty()) {
            const int x = pile.back();
            pile.pop_back();
            TRIPLET t;
            if (!l_tri_his(0, &t, x)) continue;
            for (int r : {std::abs(t.p0), std::abs(t.p1)})
                if (r < MAXELT_gen && !vu[size_t(r)]) vu[size_t(r)] = 1, l.push_back(r), pile.push_back(r);
        }
        std::sort(l.begin(), l.end(), std::greater<int>());
        e.clear();
        for (size_t k = 0; k < l.size(); k++)
            e.push_back({l[k], k == 0 ? 1 : 0, -1, char(valid_elt(l[k]) && !l_manip(l[k]) ? 1 : 0)});
        benchmark::DoNotOptimize(e.data());
    }
    if (!verifie(e)) state.SkipWithError("the walk is not the piece's");
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_ChronologyOfInterlinkedFillets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWalkOfTheSameHistories)->Unit(benchmark::kMicrosecond);

}  // namespace
