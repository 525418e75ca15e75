// Whole-piece re-execution of a piece of 20,000 chained elements (points at the start of the
// segment before them, segments from that point plus an offset to a fixed place) after its base
// moved, against recomputing the same geometry directly and writing it into the same elements.
// Both are checked against the closed form of the last point. The segments are recomputed by the
// segment command's own executor through the dispatcher, the keyboard polled for the stop key.
// The analysis re-execution draws nothing; the source re-execution, the user's command, draws
// each element it recomputes in the window at once, and its row's anchor draws the same.
#include "x11_xt.h"

#include "agc.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_par.h"
#include "ba_sta.h"
#include "bdd.h"
#include "ge_poi.h"
#include "ge_tra.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int NB = 20000;  // chained elements past the base
// The re-executions' function numbers: the analysis draws nothing, the source draws each element.
constexpr int ANALYSE = 9035, SOURCE = 9002;

struct Piece {
    bool ok = false;
    int base = 0, premier = 0, dernier = 0;
    double depart[2][2] = {{100, 100}, {130, 80}};  // the base's start, in its two places
    double attendu[2][2];                           // the last point for each
    std::vector<std::array<double, 3>> offsets;
    Piece()
    {
        if (!gxbench::fenetre().ok) {
            fprintf(stderr, "no window\n");
            return;
        }
        ferme_bdd_dra();
        desalloue_glo_elt();
        MAXELT_gen = NB + 64;
        if (!alloue_glo_elt()) {
            fprintf(stderr, "no element table\n");
            return;
        }
        for (int n = 0; n < 4; n++) aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        if (ouvre_bdd_dra() != 0) {
            fprintf(stderr, "no display cache\n");
            return;
        }
        bstate[BS_SANS_PAUSE] = 1;
        base = aj_bdd_elt();
        e_type(2, base);
        place_base(0);
        e_exis(base);
        e_stock(base);
        int avant = base;
        double dx = 0, dy = 0;
        for (int i = 0; i < NB / 2; i++) {
            double z[3] = {0, 0, 0};
            int p = 0;
            if (ecrit_pointgeom(1, 1090, 0, 0, 0, 0, 0, 0, 0, avant, -1, 1, 0, z, z, &p)) return;
            e_stock(p);
            if (i == 0) premier = p;
            const std::array<double, 3> off = {std::cos(i * 0.7) * 0.01, std::sin(i * 1.3) * 0.01, 0};
            offsets.push_back(off);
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
            avant = s;
        }
        dernier = avant;
        const auto& o = offsets.back();
        for (int k = 0; k < 2; k++) {
            attendu[k][0] = depart[k][0] + dx - o[0];
            attendu[k][1] = depart[k][1] + dy - o[1];
        }
        ok = run(ANALYSE) == 0 && verifie(0);
    }
    void place_base(int k)
    {
        double b[6] = {depart[k][0], depart[k][1], 0, 500, 700, 0};
        e_tabfca(3, 2, b, base);
    }
    int run(int nofo)
    {
        int der = 0, elt = 0, cyc = 0;
        return reexecution_totale(nofo, &der, &elt, &cyc);
    }
    // The same geometry computed here: each point at the start of the element before it, each
    // segment from that point plus its offset to its fixed place, each with its display record,
    // and drawn in the windows as the source re-execution draws it when dessine.
    void direct(int k, bool dessine = false)
    {
        double debut[3] = {depart[k][0], depart[k][1], 0};
        for (int i = 0, e = premier; i < NB / 2; i++, e += 2) {
            e_tabfca(3, 1, debut, e);
            e_exis(e);
            traitebdddra(e);
            if (dessine) pleltgeo_c(0, e, 0, 0);
            double s[6] = {debut[0] + offsets[(size_t)i][0], debut[1] + offsets[(size_t)i][1], 0,
                           900.0 - (i % 11), 900.0 - (i % 13), 0};
            e_tabfca(3, 2, s, e + 1);
            e_exis(e + 1);
            traitebdddra(e + 1);
            if (dessine) pleltgeo_c(0, e + 1, 0, 0);
            debut[0] = s[0], debut[1] = s[1];
        }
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

Piece& piece()
{
    static Piece p;
    return p;
}

void BM_ReexecuteWholePiece(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) {
        state.SkipWithError("the piece could not be built");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        k = 1 - k;
        p.place_base(k);
        if (p.run(ANALYSE) != 0 || !p.verifie(k)) {
            state.SkipWithError("the piece did not follow its base");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

void BM_RecomputeGeometryDirectly(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) {
        state.SkipWithError("the piece could not be built");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        k = 1 - k;
        p.place_base(k);
        p.direct(k);
        if (!p.verifie(k)) {
            state.SkipWithError("the direct computation missed the last point");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// Both in turn in the same run, each checked: the counter ratio is the re-execution's time over
// the direct computation's.
void BM_ReexecuteWholePieceAgainstDirect(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) {
        state.SkipWithError("the piece could not be built");
        return;
    }
    gxbench::Alternance a(state);
    int k = 0;
    for (auto _ : state) {
        k = 1 - k;
        a.hors_mesure([&] { p.place_base(k); return 0; });
        const int r = a.sujet([&] { return p.run(ANALYSE); });
        if (r != 0 || !p.verifie(k)) {
            state.SkipWithError("the piece did not follow its base");
            break;
        }
        k = 1 - k;
        a.hors_mesure([&] { p.place_base(k); return 0; });
        a.ancre([&] { p.direct(k); return 0; });
        if (!p.verifie(k)) {
            state.SkipWithError("the direct computation missed the last point");
            break;
        }
    }
}

// The source re-execution as the user's command runs it, in the started program with its own
// window the only one drawn, against the direct computation drawing the same elements the same
// way: each in turn from a cleared window, timed to the server's round trip. Both are checked by
// the last point; the subject's window must hold a drawing and the anchor's the same pixels.
void BM_ReexecuteDrawnAgainstDirect(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) {
        state.SkipWithError("the piece could not be built");
        return;
    }
    gxbench::Fenetre& f = gxbench::fenetre();
    gxbench::seule_fenetre(f.n);
    select_fenetre(f.n);
    const Window d = f.window();
    auto efface = [&] {
        XClearWindow(x11_disp, d);
        XSync(x11_disp, False);
        return 0;
    };
    gxbench::Alternance a(state);
    int k = 0;
    for (auto _ : state) {
        k = 1 - k;
        a.hors_mesure([&] { p.place_base(k); return efface(); });
        const int r = a.sujet([&] {
            const int r = p.run(SOURCE);
            XSync(x11_disp, False);
            return r;
        });
        const std::vector<unsigned long> vu = a.hors_mesure([&] { return gxbench::image(d); });
        if (r != 0 || !p.verifie(k)) {
            state.SkipWithError("the piece did not follow its base");
            break;
        }
        if (std::all_of(vu.begin(), vu.end(), [&](unsigned long px) { return px == vu.front(); })) {
            state.SkipWithError("the re-execution left the window of one colour");
            break;
        }
        a.hors_mesure(efface);
        a.ancre([&] {
            p.direct(k, true);
            XSync(x11_disp, False);
            return 0;
        });
        if (!p.verifie(k)) {
            state.SkipWithError("the direct computation missed the last point");
            break;
        }
        if (a.hors_mesure([&] { return gxbench::image(d) != vu; })) {
            state.SkipWithError("the re-execution and its anchor draw different pixels");
            break;
        }
    }
}

BENCHMARK(BM_ReexecuteWholePiece)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ReexecuteWholePieceAgainstDirect)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_RecomputeGeometryDirectly)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ReexecuteDrawnAgainstDirect)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
