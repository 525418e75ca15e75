// Area of a closed profile of 10,000 segments by the profile measurement, against a shoelace
// loop over the same stored segments; both checked against the polygon's closed-form area.
#include "ba_cal.h"
#include "bd_max.h"
#include "bdd.h"
#include "ge_mes_pro.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A static polygon is written into the global element table as linked segments, and each benchmark
// fetches it through polygone(), which rebuilds it when another table has taken its place.
// Construction ends with a trial measurement, and ok stays false unless the area matches. The two
// timed loops then reach the same segments differently, one through the profile links and one
// through the list of element numbers. Both pass their result to bonne in every iteration.
constexpr int NB = 10000;
constexpr double R = 100;

// A regular NB-gon of radius R run counter-clockwise, one segment element per side.
struct Polygone {
    bool ok = false;
    GLOBALE* table = nullptr;
    std::vector<int> elts;
    double aire = 0;  // closed form
    Polygone() { construit(); }
    void construit()
    {
        ok = false;
        if (!gxbench::fenetre().server || !gxbench::fenetre().server->ok()) {
            fprintf(stderr, "no state blocks\n");
            return;
        }
        desalloue_glo_elt();
        MAXELT_gen = NB + 16;
        MAXTAM = NB + 16;
        if (!alloue_glo_elt()) {
            fprintf(stderr, "no element table\n");
            return;
        }
        for (int n = 0; n < 4; n++)
            aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        elts.clear();
        // The modulo brings vertex NB back to vertex 0, so the last side ends on exactly the
        // coordinates where the first begins.
        auto sommet = [](int i, double* p) {
            const double a = 2 * M_PI * (i % NB) / NB;
            p[0] = R * std::cos(a), p[1] = R * std::sin(a), p[2] = 0;
        };
        for (int i = 0; i < NB; i++) {
            double v[9] = {};
            sommet(i, v);
            sommet(i + 1, v + 3);
            const int n = aj_bdd_elt();
            e_type(2, n);
            e_tabfca(3, 3, v, n);
            e_plan(0, n);
            e_exis(n);
            e_visu(n);
            elts.push_back(n);
        }
        // The links run from first to last with 0 at both ends; the profile is closed by its
        // coordinates only.
        for (size_t i = 0; i < elts.size(); i++)
            e_prof(elts[i], i ? elts[i - 1] : 0, i + 1 < elts.size() ? elts[i + 1] : 0);
        table = tab_glo_elt_gen;
        // NB triangles of area R * R / 2 * sin(2 pi / NB) meet at the centre, about 31415.924 in
        // all.
        aire = NB / 2.0 * R * R * std::sin(2 * M_PI / NB);
        double s = 0;
        // The measurement gives a negative area for this counter-clockwise run, so the sign is
        // turned before comparing.
        ok = calcul_surf(elts[0], &s) == 0 && std::fabs(-s - aire) < 1e-6;
        if (!ok)
            fprintf(stderr, "the measured area %.9f is not %.9f\n", -s, aire);
    }
};

Polygone& polygone()
{
    static Polygone p;
    // A construction that stopped early leaves table unset or old, so a later call can try again.
    if (p.table != tab_glo_elt_gen)
        p.construit();
    return p;
}

bool bonne(benchmark::State& state, double s)
{
    // The bound is absolute, and the caller must leave its loop on false because the state already
    // carries the error.
    if (std::fabs(s - polygone().aire) > 1e-6) {
        state.SkipWithError("wrong area");
        return false;
    }
    return true;
}

void BM_ProfileMeasureArea(benchmark::State& state)
{
    if (!polygone().ok) {
        state.SkipWithError("no profile");
        return;
    }
    const int premier = polygone().elts[0];
    for (auto _ : state) {
        double s = 0;
        if (calcul_surf(premier, &s) != 0) {
            state.SkipWithError("the measure failed");
            break;
        }
        if (!bonne(state, -s))
            break;
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// The baseline reads every segment from the element table and sums the shoelace terms.
void BM_ShoelaceLoop(benchmark::State& state)
{
    if (!polygone().ok) {
        state.SkipWithError("no profile");
        return;
    }
    const auto& elts = polygone().elts;
    for (auto _ : state) {
        double s = 0;
        for (int e : elts) {
            int32_t nb = 0;
            double* f = nullptr;
            // This yields the address of the stored values instead of a copy: x and y of the start
            // are f[0] and f[1], those of the end f[3] and f[4].
            l_adrfca(1, &nb, &f, e);
            s += f[0] * f[4] - f[3] * f[1];
        }
        // The terms add up to twice the area, positive for a counter-clockwise run, so no sign
        // change is needed here.
        if (!bonne(state, s / 2))
            break;
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_ProfileMeasureArea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShoelaceLoop)->Unit(benchmark::kMillisecond);

}  // namespace
