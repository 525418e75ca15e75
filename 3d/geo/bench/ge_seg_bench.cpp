// Segment re-execution at 20,000 segments: half drawn between two point elements, half from a
// free point square onto a line element, recomputed through the dispatcher from their history
// records; against the same segments computed directly from the same elements.
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_his.h"
#include "bdd.h"
#include "ge_ecr.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int NB = 20000;

struct Cas {
    int seg, a, b;  // the segment; its two points, or its line (b < 0: a is the line)
    double libre[3];
};

struct Piece {
    bool ok = false;
    std::vector<Cas> cas;
    Piece()
    {
        if (!gxbench::fenetre().ok) {
            fprintf(stderr, "no window\n");
            return;
        }
        // A table of its own: the other benchmarks' piece is done with.
        desalloue_bdd_dra();
        desalloue_glo_elt();
        MAXELT_gen = 3 * NB + 16;
        if (!alloue_glo_elt()) {
            fprintf(stderr, "no element table\n");
            return;
        }
        for (int n = 0; n < 4; n++) aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        auto element = [](int type, int nb, const double* p) {
            const int n = aj_bdd_elt();
            e_type(type, n);
            e_plan(0, n);
            e_tabfca(3, nb, p, n);
            e_exis(n);
            e_stock(n);
            return n;
        };
        const double zero[3] = {0, 0, 0};
        for (int i = 0; i < NB; i++) {
            const double x = (i % 200) * 3.0, y = (i / 200) * 3.0;
            Cas c{};
            int seg = MAXELT_gen;
            if (i % 2 == 0) {
                const double p[3] = {x, y, 0.5}, q[3] = {x + 1.5, y + 2, 1};
                c.a = element(1, 1, p);
                c.b = element(1, 1, q);
                if (ecrit_segmentgeom(1, 1422, 2, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, c.a, -1, c.b, -1, 1, 0, 1,
                                      0, zero, zero, zero, zero, 0, 0, &seg))
                    return;
            } else {
                const double l[6] = {x, y, 0, x + 2, y + 1, 0};
                c.a = element(2, 2, l);
                c.b = -1;
                c.libre[0] = x + 0.5, c.libre[1] = y + 2, c.libre[2] = 0;
                if (ecrit_segmentgeom(1, 1403, 2, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, -1, -1, c.a, -1, 0, 0, 0,
                                      0, c.libre, zero, zero, zero, 0, 0, &seg))
                    return;
            }
            c.seg = seg;
            cas.push_back(c);
        }
        ok = true;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

// The segment of a case computed here: the two points, or the free point and its foot.
void direct(const Cas& c, double* L)
{
    double A[9], B[9];
    int32_t n = 3;
    l_tabfca(3, &n, A, c.a);
    if (c.b >= 0) {
        n = 3;
        l_tabfca(3, &n, B, c.b);
        std::memcpy(L, A, 3 * sizeof(double));
        std::memcpy(L + 3, B, 3 * sizeof(double));
        return;
    }
    const double dx = A[3] - A[0], dy = A[4] - A[1];
    const double t = ((c.libre[0] - A[0]) * dx + (c.libre[1] - A[1]) * dy) / (dx * dx + dy * dy);
    std::memcpy(L, c.libre, 3 * sizeof(double));
    L[3] = A[0] + t * dx, L[4] = A[1] + t * dy, L[5] = A[2] + t * (A[5] - A[2]);
}

// Every segment's stored form against the direct computation.
bool verifie(const std::vector<double>& attendu)
{
    const auto& cas = piece().cas;
    for (size_t i = 0; i < cas.size(); i++) {
        double L[6];
        int32_t n = 2;
        l_tabfca(3, &n, L, cas[i].seg);
        for (int k = 0; k < 6; k++)
            if (std::fabs(L[k] - attendu[6 * i + k]) > 1e-9) {
                fprintf(stderr, "segment %d coordinate %d: %.17g, computed %.17g\n", cas[i].seg, k, L[k],
                        attendu[6 * i + k]);
                return false;
            }
    }
    return true;
}

std::vector<double> attendus()
{
    std::vector<double> v(6 * piece().cas.size());
    for (size_t i = 0; i < piece().cas.size(); i++) direct(piece().cas[i], &v[6 * i]);
    return v;
}

void BM_SegmentsReexecutedThroughTheDispatcher(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no piece");
        return;
    }
    const auto& cas = piece().cas;
    for (auto _ : state) {
        int erreurs = 0;
        for (const Cas& c : cas) erreurs += exec_fonction(212, c.seg) != 0;
        if (erreurs) {
            state.SkipWithError("a segment was not recomputed");
            return;
        }
    }
    if (!verifie(attendus())) state.SkipWithError("a segment differs from its construction");
    state.SetItemsProcessed(state.iterations() * NB);
}

// The same segments from the same elements, computed and stored directly.
void BM_SegmentsComputedDirectly(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no piece");
        return;
    }
    const auto& cas = piece().cas;
    for (auto _ : state) {
        double L[6];
        for (const Cas& c : cas) {
            direct(c, L);
            e_tabfca(3, 2, L, c.seg);
        }
    }
    // What was stored is the segments' construction, as the re-execution leaves it.
    const std::vector<double> avant = attendus();
    if (!verifie(avant)) state.SkipWithError("a segment differs from its construction");
    for (const Cas& c : cas) exec_fonction(212, c.seg);
    if (!verifie(avant)) state.SkipWithError("the re-execution gives other segments");
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_SegmentsReexecutedThroughTheDispatcher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentsComputedDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
