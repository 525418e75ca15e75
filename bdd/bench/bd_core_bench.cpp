// Benchmarks of the tracked allocator against the system allocator, and of the element table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"

namespace {

constexpr int NB_BLOCS = 10000;
constexpr int NB_ELEMENTS = 100000;

struct Tracked {
    static void* get(unsigned n) { return mallocC(n); }
    static void put(void* p, unsigned n) { freeC(p, n); }
};

struct System {
    static void* get(unsigned n) { return std::malloc(n); }
    static void put(void* p, unsigned) { std::free(p); }
};

// Small sizes, as the records of the database are.
std::vector<unsigned> tailles()
{
    std::mt19937 rng(1);
    std::vector<unsigned> t(NB_BLOCS);
    for (unsigned& n : t) n = 8 + rng() % 249;
    return t;
}

bool tous_obtenus(const std::vector<void*>& p)
{
    for (void* b : p)
        if (!b) return false;
    return true;
}

// The allocator lives for the whole run, as it does in the modeller.
struct Allocateur {
    Allocateur() { alloue_allocC(8000000, 100); }
    ~Allocateur() { desalloue_allocC(); }
};

template <typename A>
void BM_AllocFreeInOrder(benchmark::State& state)
{
    Allocateur a;
    const std::vector<unsigned> t = tailles();
    std::vector<void*> p(NB_BLOCS);
    for (auto _ : state) {
        for (int i = 0; i < NB_BLOCS; ++i) p[i] = A::get(t[i]);
        benchmark::DoNotOptimize(p.data());
        if (!tous_obtenus(p)) {
            state.SkipWithError("a block was refused");
            break;
        }
        for (int i = 0; i < NB_BLOCS; ++i) A::put(p[i], t[i]);
    }
    state.SetItemsProcessed(state.iterations() * NB_BLOCS);
}

template <typename A>
void BM_AllocFreeRandom(benchmark::State& state)
{
    Allocateur a;
    const std::vector<unsigned> t = tailles();
    std::vector<int> ordre(NB_BLOCS);
    std::iota(ordre.begin(), ordre.end(), 0);
    std::shuffle(ordre.begin(), ordre.end(), std::mt19937(2));
    std::vector<void*> p(NB_BLOCS);
    for (auto _ : state) {
        for (int i = 0; i < NB_BLOCS; ++i) p[i] = A::get(t[i]);
        benchmark::DoNotOptimize(p.data());
        if (!tous_obtenus(p)) {
            state.SkipWithError("a block was refused");
            break;
        }
        for (int i : ordre) A::put(p[i], t[i]);
    }
    state.SetItemsProcessed(state.iterations() * NB_BLOCS);
}

// Short-lived blocks: a window of 64 live blocks, the oldest freed as each new one comes.
template <typename A>
void BM_AllocShortLived(benchmark::State& state)
{
    Allocateur a;
    const std::vector<unsigned> t = tailles();
    constexpr int FENETRE = 64;
    std::vector<void*> p(FENETRE, nullptr);
    std::vector<unsigned> n(FENETRE, 0);
    int k = 0;
    for (auto _ : state) {
        for (int i = 0; i < NB_BLOCS; ++i) {
            int s = k++ % FENETRE;
            if (p[s]) A::put(p[s], n[s]);
            n[s] = t[i];
            p[s] = A::get(n[s]);
            benchmark::DoNotOptimize(p[s]);
            if (!p[s]) {
                state.SkipWithError("a block was refused");
                return;
            }
        }
    }
    for (int s = 0; s < FENETRE; ++s)
        if (p[s]) A::put(p[s], n[s]);
    state.SetItemsProcessed(state.iterations() * NB_BLOCS);
}

BENCHMARK_TEMPLATE(BM_AllocFreeInOrder, Tracked);
BENCHMARK_TEMPLATE(BM_AllocFreeInOrder, System);
BENCHMARK_TEMPLATE(BM_AllocFreeRandom, Tracked);
BENCHMARK_TEMPLATE(BM_AllocFreeRandom, System);
BENCHMARK_TEMPLATE(BM_AllocShortLived, Tracked);
BENCHMARK_TEMPLATE(BM_AllocShortLived, System);

// A main database's element table of room for 100,000 elements more than the reserved ones.
struct Table {
    int32_t elt = MAXELT_gen_bdd[0], pla = MAXPLA_gen_bdd[0];
    Table()
    {
        indpiece_bdd = 0;
        MAXELT_gen = NB_ELEMENTS + NB_ELT_RESERVES;
        MAXPLA_gen = 10;
        alloue_allocC(64000000, 100);
        alloue_glo_elt();
    }
    ~Table()
    {
        desalloue_glo_elt();
        desalloue_allocC();
        MAXELT_gen_bdd[0] = elt;
        MAXPLA_gen_bdd[0] = pla;
    }
    void ajoute()
    {
        const double p[6] = {0, 0, 0, 1, 2, 3};
        for (int i = 0; i < NB_ELEMENTS; ++i) {
            int n = aj_bdd_elt();
            e_type(5, n);
            e_tabfca(3, 2, p, n);
        }
    }
};

void BM_ElementsAdd(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        bool complet;
        {
            Table t;
            const int avant = dernier_elt();
            state.ResumeTiming();
            t.ajoute();
            state.PauseTiming();
            complet = dernier_elt() == avant + NB_ELEMENTS;
        }
        if (!complet) {
            state.SkipWithError("elements missing");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * NB_ELEMENTS);
}

void BM_ElementsRead(benchmark::State& state)
{
    Table t;
    t.ajoute();
    double p[6];
    for (auto _ : state) {
        long somme = 0;
        for (int n = 0; !fin_elt(n); ++n) {
            int32_t nb = 2;
            l_tabfca(3, &nb, p, n);
            somme += l_type(n) + valid_elt(n) + nb;
        }
        benchmark::DoNotOptimize(somme);
        // Each added element: type 5, valid, two points.
        if (somme < 8L * NB_ELEMENTS) {
            state.SkipWithError("elements read back wrong");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB_ELEMENTS);
}

void BM_ElementsDelete(benchmark::State& state)
{
    Table t;
    t.ajoute();
    for (auto _ : state) {
        for (int n = NB_ELT_FIXES; !fin_elt(n); ++n) sup_bdd_elt(n);
        state.PauseTiming();
        if (valid_elt(NB_ELT_FIXES) || valid_elt(dernier_elt())) {
            state.SkipWithError("an element is still valid");
            break;
        }
        for (int n = NB_ELT_FIXES; !fin_elt(n); ++n) recup_bdd_elt(n);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * NB_ELEMENTS);
}

BENCHMARK(BM_ElementsAdd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementsDelete)->Unit(benchmark::kMillisecond);

}  // namespace
