// The crossing search of the contour analysis (boxes sorted by their lower u, swept) on 10^3 to
// 10^5 random short segments, against the plain all-pairs test with the same exclusions; each
// size checks once that both find the same crossings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "su_pla.h"

namespace {

using namespace sulim;
using Paires = std::vector<std::pair<int, int>>;

// n segments of length up to 3 / sqrt(n) in the unit square, each a polyline of its own, so
// that every segment crosses a few others.
void remplit(int n)
{
    // 10^5 entries take 11 MB in one block: increments of 64 MB.
    alloue_allocC(64000000, MAXBOC_DEFAUT);
    affecte_tolc(0.0001, 1e-08, 4 * std::atan(1.0), 999999999.9);
    CreerTable(10);
    std::mt19937 g(n);
    std::uniform_real_distribution<double> x(0, 1), a(0, 2 * M_PI);
    const double l = 3 / std::sqrt(double(n));
    nb_polyline = 0;
    for (int i = 0; i < n; i++) {
        ELEMENT e{};
        e.itype = 2;
        const double u = x(g), v = x(g), t = a(g);
        const double geo[6] = {u, v, 0, u + l * std::cos(t), v + l * std::sin(t), 0};
        std::copy(geo, geo + 6, e.elt);
        e.no_polyline = i % MAX_POLYLINES;
        e.position = -1;
        AjouterTable(e);
        if (i < MAX_POLYLINES) positionInitiale[i] = i, nb_polyline = i + 1;
    }
}

// Every pair, with the sweep's exclusions (successors, the two ends of one polyline) and its box
// tests, which decide near-misses within the intersection's tolerance alike.
Paires tous_les_couples()
{
    Paires p;
    const int n = nbElementTable();
    std::vector<ELEMENT> e(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) ElementTable(i, &e[size_t(i)]);
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++) {
            const ELEMENT &a = e[size_t(i)], &b = e[size_t(j)];
            if (a.position == j || b.position == i) continue;
            const double ax1 = std::min(a.elt[0], a.elt[3]), ax2 = std::max(a.elt[0], a.elt[3]);
            const double bx1 = std::min(b.elt[0], b.elt[3]), bx2 = std::max(b.elt[0], b.elt[3]);
            const double ay1 = std::min(a.elt[1], a.elt[4]), ay2 = std::max(a.elt[1], a.elt[4]);
            const double by1 = std::min(b.elt[1], b.elt[4]), by2 = std::max(b.elt[1], b.elt[4]);
            // The sweep pairs a box with those starting within it, and skips the later one when
            // the earlier ends below it.
            const bool a_avant = ax1 <= bx1;
            if ((a_avant ? ax2 < bx1 : bx2 < ax1) || (a_avant ? ay2 < by1 : by2 < ay1)) continue;
            if (a.no_polyline == b.no_polyline) {
                const int d = positionInitiale[a.no_polyline];
                if ((a.position == -1 && d == j) || (b.position == -1 && d == i)) continue;
            }
            double x[2], x2[2];
            int np = 0;
            if (intersec(2, 2, a.elt, b.elt, x, x2, &np) == 0 && np == 1) p.push_back({i, j});
        }
    return p;
}

Paires normalise(Paires p)
{
    for (auto& q : p)
        if (q.first > q.second) std::swap(q.first, q.second);
    std::sort(p.begin(), p.end());
    return p;
}

void verifie(int n)
{
    static std::vector<int> faits;
    if (std::find(faits.begin(), faits.end(), n) != faits.end()) return;
    faits.push_back(n);
    Paires balayage;
    intersectionOptim(&balayage);
    const Paires a = normalise(balayage), b = normalise(tous_les_couples());
    if (a != b) {
        std::fprintf(stderr, "%d segments: the sweep finds %zu crossings, all pairs %zu\n", n, a.size(), b.size());
        std::abort();
    }
}

void BM_Balayage(benchmark::State& s)
{
    const int n = int(s.range(0));
    remplit(n);
    verifie(n);
    size_t trouves = 0;
    for (auto _ : s) {
        Paires p;
        intersectionOptim(&p);
        trouves = p.size();
        benchmark::DoNotOptimize(p.data());
    }
    s.counters["crossings"] = double(trouves);
    DetruitTable();
    desalloue_allocC();
}

void BM_TousLesCouples(benchmark::State& s)
{
    const int n = int(s.range(0));
    remplit(n);
    size_t trouves = 0;
    for (auto _ : s) {
        const Paires p = tous_les_couples();
        trouves = p.size();
        benchmark::DoNotOptimize(p.data());
    }
    s.counters["crossings"] = double(trouves);
    DetruitTable();
    desalloue_allocC();
}

}  // namespace

BENCHMARK(BM_Balayage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TousLesCouples)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
