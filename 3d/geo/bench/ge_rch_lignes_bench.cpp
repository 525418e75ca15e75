// Refreshing lines that cross the whole window, 2,500 to 160,000 of them, each moved to a new
// height and refreshed as a command leaves it: the time a line, which should not grow with their
// number. After each round a pick on a line, from a random start, must give what a plain walk
// over the same segments gives.
#include "x11_xt.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bdd.h"
#include "ge_rch.h"
#include "io_dev.h"
#include "zvgfx.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Lignes {
    bool ok = false;
    int n = 0, premier = 0;
    std::mt19937 hasard{4093};
    explicit Lignes(int nombre) : n(nombre)
    {
        gxbench::Fenetre& f = gxbench::fenetre();
        if (!f.ok || !gxbench::table_elements(n + 8))
            return;
        premier = dernier_elt() + 1;
        for (int i = 0; i < n; i++) {
            const int e = aj_bdd_elt();
            e_type(2, e);
            e_color(3, e);
            e_exis(e);
            double s[6];
            tire(s);
            e_tabfca(3, 2, s, e);
        }
        if (ouvre_bdd_dra() != 0)
            return;
        traite_bdd_dra(0, dernier_elt());
        const int w = f.n;
        gxbench::seule_fenetre(w);
        ax[w] = 0;
        bstate[BS_FILTRE_FENETRES] = 0;
        bstate[BS_OUI_3D] = 1;
        istate[IS_MODE_TRACE] = 0;
        put_rap_search(3);
        ok = true;
    }
    // A line from the left of the window's extent to its right, at random heights.
    void tire(double* s)
    {
        std::uniform_real_distribution<double> y(0, 1000);
        const double a[6] = {-10, y(hasard), 0, 1010, y(hasard), 0};
        memcpy(s, a, sizeof a);
    }
    // Every line moved and refreshed.
    void rafraichit()
    {
        for (int e = premier; e < premier + n; e++) {
            double* f = nullptr;
            int32_t nb = 0;
            if (!l_adrfca(3, &nb, &f, e) || nb < 2)
                continue;
            tire(f);
            traitebdddra(e);
        }
    }
    static double distance(const double* q, double x, double y)
    {
        const double dx = q[3] - q[0], dy = q[4] - q[1], l2 = dx * dx + dy * dy;
        double u = l2 > 0 ? ((x - q[0]) * dx + (y - q[1]) * dy) / l2 : 0;
        u = u < 0 ? 0 : u > 1 ? 1 : u;
        return std::hypot(q[0] + u * dx - x, q[1] + u * dy - y);
    }
    // A pick on a random line from a random start agrees with the walk over the segments.
    bool verifie()
    {
        std::uniform_int_distribution<int> k(premier, premier + n - 1);
        std::uniform_real_distribution<double> t(0.05, 0.95);
        const int w = gxbench::fenetre().n;
        const double d = get_rap_search() / get_xutsys(w);
        double* f = nullptr;
        int32_t nb = 0;
        if (!l_adrfca(3, &nb, &f, k(hasard)) || nb < 2)
            return false;
        const double u = t(hasard), x = f[0] + u * (f[3] - f[0]), y = f[1] + u * (f[4] - f[1]);
        const int debut = k(hasard);
        int attendu = -1;
        for (int i = 1; i <= n && attendu < 0; i++) {
            const int e = premier + (debut - premier + i) % n;
            if (l_adrfca(3, &nb, &f, e) && nb >= 2 && distance(f, x, y) < d)
                attendu = e;
        }
        int ty = 0, el = -1, ext = 0;
        const int r = search_3d_c(0, x, y, 69, debut, w, &ty, &el, &ext);
        return attendu >= 0 && r == 1 && el == attendu;
    }
};

void BM_RefreshLinesAcrossTheWindow(benchmark::State& state)
{
    Lignes l(int(state.range(0)));
    if (!l.ok) {
        state.SkipWithError("no X server, no start-up or no memory for the lines");
        return;
    }
    double secondes = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        l.rafraichit();
        secondes += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
        state.PauseTiming();
        const bool bon = l.verifie() && l.verifie();
        state.ResumeTiming();
        if (!bon) {
            state.SkipWithError("a pick on a line does not find what the walk finds");
            break;
        }
    }
    state.counters["us_per_line"] = 1e6 * secondes / (double(state.iterations()) * l.n);
    state.SetItemsProcessed(state.iterations() * l.n);
    ferme_bdd_dra();
}

BENCHMARK(BM_RefreshLinesAcrossTheWindow)->Unit(benchmark::kMillisecond)->Arg(2500)->Arg(10000)->Arg(40000)->Arg(160000);

}  // namespace
