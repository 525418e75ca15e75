// Decomposition of a profile of 10,000 linked segments and arcs into one point list, against
// segmenting its arcs directly with the arc segmentation and assembling the same list.
#include "ba_cal.h"
#include "bdd.h"
#include "ge_pro.h"
#include "ge_tgt.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int NB = 10000;
constexpr double TOL = 0.001;

// A meander of NB elements, segments and arcs in turn, half of the arcs run reversed; what the
// baseline needs: every element's stored values and direction, in the order of travel.
struct Profil {
    bool ok = false;
    GLOBALE* table = nullptr;  // the element table it was written into
    int premier = 0;
    std::vector<int> type, sinv;
    std::vector<double> valeurs;  // 9 per element
    std::vector<double> attendu;  // the point list, computed once by the baseline
    Profil() { construit(); }
    void construit()
    {
        ok = false;
        if (!gxbench::fenetre().server || !gxbench::fenetre().server->ok()) {
            fprintf(stderr, "no state blocks\n");
            return;
        }
        desalloue_glo_elt();
        MAXELT_gen = NB + 16;
        if (!alloue_glo_elt()) {
            fprintf(stderr, "no element table\n");
            return;
        }
        for (int n = 0; n < 4; n++)
            aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        type.clear(), sinv.clear(), valeurs.clear();
        double x = 0, y = 0;
        int prec = 0, avant_prec = 0;
        for (int i = 0; i < NB; i++) {
            double v[9] = {};
            int t = 2, inv = 0;
            if (i % 2 == 0) {
                v[0] = x, v[1] = y, v[3] = x + 3, v[4] = y;
                x += 3;
            } else {
                // A half turn up or down about (x + r, y), run counterclockwise or stored the
                // other way and run reversed; the meander goes on along x.
                const double r = 1 + (i % 7) * 0.5;
                const bool haut = (i / 2) % 2 == 0;
                t = 3;
                v[6] = x + r, v[7] = y;
                if (haut) {
                    // Clockwise over the top: stored from (x + 2r, y) to (x, y), run reversed.
                    v[0] = x + 2 * r, v[1] = y, v[3] = x, v[4] = y;
                    inv = 1;
                } else {
                    v[0] = x, v[1] = y, v[3] = x + 2 * r, v[4] = y;
                }
                x += 2 * r;
            }
            const int n = aj_bdd_elt();
            e_type(t, n);
            e_tabfca(3, 3, v, n);
            e_plan(0, n);
            e_exis(n);
            e_visu(n);
            if (i == 0)
                premier = n;
            else
                e_prof(prec, avant_prec, n);
            e_prof(n, i == 0 ? 0 : prec, 0);
            if (inv)
                e_sinv(n);
            avant_prec = prec;
            prec = n;
            type.push_back(t);
            sinv.push_back(inv);
            valeurs.insert(valeurs.end(), v, v + 9);
        }
        table = tab_glo_elt_gen;
        if (!direct(attendu)) {
            fprintf(stderr, "the arcs cannot be segmented\n");
            return;
        }
        int n = 0;
        double* p = nullptr;
        if (!decompositionprofil(1, premier, 0, TOL, &n, &p)) {
            fprintf(stderr, "no decomposition\n");
            return;
        }
        ok = size_t(n) * 3 == attendu.size() && std::memcmp(p, attendu.data(), attendu.size() * sizeof(double)) == 0;
        freeC(p, 24u * unsigned(n));
        if (!ok)
            fprintf(stderr, "the decomposition differs from the direct segmentation (%d points, %zu)\n", n,
                    attendu.size() / 3);
    }
    // The same point list from the stored values alone: the first travel start, each segment's
    // travel end, each arc's points by the arc segmentation but its first.
    bool direct(std::vector<double>& out) const
    {
        out.clear();
        const double* v0 = &valeurs[0];
        out.insert(out.end(), v0 + (sinv[0] ? 3 : 0), v0 + (sinv[0] ? 6 : 3));
        for (size_t i = 0; i < type.size(); i++) {
            const double* v = &valeurs[9 * i];
            if (type[i] == 2) {
                out.insert(out.end(), v + (sinv[i] ? 0 : 3), v + (sinv[i] ? 3 : 6));
                continue;
            }
            int c = 0;
            double* l = nullptr;
            if (!segmente_arc_cercle(1, 0, v, sinv[i], TOL, &c, &l))
                return false;
            out.insert(out.end(), l + 3, l + 3 * size_t(c));
            freeC(l, 24u * unsigned(c));
        }
        return true;
    }
};

Profil& profil()
{
    static Profil p;
    // Another benchmark of the run may have put its own element table in place.
    if (p.table != tab_glo_elt_gen)
        p.construit();
    return p;
}

bool bon(benchmark::State& state, size_t n, const double* dernier)
{
    const auto& a = profil().attendu;
    if (n * 3 != a.size() || std::memcmp(dernier, &a[a.size() - 3], 3 * sizeof(double)) != 0) {
        state.SkipWithError("wrong point list");
        return false;
    }
    return true;
}

void BM_DecompositionOfTheProfile(benchmark::State& state)
{
    if (!profil().ok) {
        state.SkipWithError("no profile");
        return;
    }
    const int premier = profil().premier;
    for (auto _ : state) {
        int n = 0;
        double* p = nullptr;
        if (!decompositionprofil(1, premier, 0, TOL, &n, &p)) {
            state.SkipWithError("the decomposition failed");
            break;
        }
        const bool ok = bon(state, size_t(n), p + 3 * (n - 1));
        freeC(p, 24u * unsigned(n));
        if (!ok)
            break;
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

void BM_DirectArcSegmentation(benchmark::State& state)
{
    if (!profil().ok) {
        state.SkipWithError("no profile");
        return;
    }
    std::vector<double> out;
    for (auto _ : state) {
        if (!profil().direct(out)) {
            state.SkipWithError("the segmentation failed");
            break;
        }
        if (!bon(state, out.size() / 3, &out[out.size() - 3]))
            break;
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_DecompositionOfTheProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectArcSegmentation)->Unit(benchmark::kMillisecond);

}  // namespace
