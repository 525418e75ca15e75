// Removal of superposed elements over a piece of 50,000 segments and arcs, against a dedupe by
// hashing the rounded points of the same elements; both delete in the database and compact, and
// each run checks the elements left against the count and the checksum worked out beforehand.
#include "ba_boi.h"

#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "bdd.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <unordered_set>
#include <vector>

namespace {

constexpr int NB = 50000;

struct Elt {
    int type, couche, couleur;
    double p[9];
};

// Points on a grid of step 1, 4 layers and 4 colours; about a third of the elements repeat an
// earlier one, half of those segments drawn backwards.
const std::vector<Elt>& jeu()
{
    static std::vector<Elt> v = [] {
        std::mt19937 g(45);
        std::vector<Elt> out;
        out.reserve(NB);
        auto u = [&](int n) { return int(g() % unsigned(n)); };
        while (out.size() < NB) {
            if (!out.empty() && u(3) == 0) {
                Elt e = out[size_t(u(int(out.size())))];
                if (e.type == 2 && u(2)) {
                    for (int k = 0; k < 3; ++k) std::swap(e.p[k], e.p[3 + k]);
                }
                out.push_back(e);
                continue;
            }
            Elt e{};
            e.type = u(2) ? 2 : 3, e.couche = 1 + u(4), e.couleur = 8 + u(4);
            const double x = u(200), y = u(200);
            if (e.type == 2) {
                const double s[9] = {x, y, 0, x + 1 + u(20), y + u(20), 0, 0, 0, 0};
                std::copy(s, s + 9, e.p);
            } else {
                const double r = 1 + u(5);
                const double s[9] = {x + r, y, 0, x, y + r, 0, x, y, 0};
                std::copy(s, s + 9, e.p);
            }
            out.push_back(e);
        }
        return out;
    }();
    return v;
}

// A fresh database holding the piece, its first element 12.
bool charge()
{
    desalloue_glo_elt();
    MAXELT_gen = NB + 64;
    if (!alloue_glo_elt()) return false;
    for (int n = 0; n < 12; ++n) aj_bdd_elt();
    for (const Elt& e : jeu()) {
        const int n = aj_bdd_elt();
        e_type(e.type, n), e_couche(e.couche, n), e_color(e.couleur, n), e_plan(0, n);
        e_tabfca(3, e.type == 2 ? 2 : 3, e.p, n);
    }
    return true;
}

// The elements left: their count and a checksum of their points in number order.
struct Bilan {
    int nb = 0;
    double somme = 0;
    bool operator==(const Bilan&) const = default;
};

Bilan bilan()
{
    Bilan b;
    for (int n = 12; !fin_elt(n); ++n) {
        if (!valid_elt(n)) continue;
        int32_t nb = 0;
        double* t = nullptr;
        l_adrfca(1, &nb, &t, n);
        ++b.nb;
        for (int k = 0; k < nb; ++k) b.somme += t[k] * double((b.nb % 7) + 1);
    }
    return b;
}

struct Cle {
    long long v[10];
    bool operator==(const Cle& o) const { return std::equal(v, v + 10, o.v); }
};
struct Hache {
    size_t operator()(const Cle& c) const
    {
        size_t h = 1469598103934665603ull;
        for (long long x : c.v) h = (h ^ size_t(x)) * 1099511628211ull;
        return h;
    }
};

// The baseline: each element keyed by its attributes and its points rounded to the grid (a
// segment by the smaller of its two orders); the later element of a key seen is deleted.
void dedupe_hachage()
{
    std::unordered_set<Cle, Hache> vus;
    for (int n = 12; !fin_elt(n); ++n) {
        if (!valid_elt(n)) continue;
        int32_t nb = 0;
        double* t = nullptr;
        l_adrfca(1, &nb, &t, n);
        Cle c{};
        c.v[0] = l_type(n) * 1000000 + l_couche(n) * 1000 + l_color(n);
        for (int k = 0; k < nb && k < 9; ++k) c.v[1 + k] = std::llround(t[k]);
        if (l_type(n) == 2) {
            Cle r = c;
            for (int k = 0; k < 3; ++k) std::swap(r.v[1 + k], r.v[4 + k]);
            if (std::lexicographical_compare(r.v, r.v + 10, c.v, c.v + 10)) c = r;
        }
        if (!vus.insert(c).second) sup_bdd_elt(n);
    }
    annule_dmoins();
}

const Bilan& attendu()
{
    static Bilan b = [] {
        charge();
        dedupe_hachage();
        return bilan();
    }();
    return b;
}

bool prepare()
{
    static bool ok = [] {
        if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || alloue_init(nullptr) != 0) return false;
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        istate[IS_ELEMENT_SUITE] = MAXELT_gen;
        return true;
    }();
    return ok;
}

template <class F>
void boucle(benchmark::State& state, F f)
{
    if (!prepare()) {
        state.SkipWithError("no allocator");
        return;
    }
    const Bilan voulu = attendu();
    for (auto _ : state) {
        state.PauseTiming();
        if (!charge()) {
            state.SkipWithError("no database");
            return;
        }
        state.ResumeTiming();
        f();
        state.PauseTiming();
        const Bilan b = bilan();
        if (!(b == voulu)) {
            state.SkipWithError("the elements left differ");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["left"] = voulu.nb;
    state.SetItemsProcessed(state.iterations() * NB);
}

void BM_SuperposedElements(benchmark::State& state) { boucle(state, [] { suppres_superposes(); }); }
void BM_SuperposedHashDedupe(benchmark::State& state) { boucle(state, dedupe_hachage); }

BENCHMARK(BM_SuperposedElements)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SuperposedHashDedupe)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
