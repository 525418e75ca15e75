// The redraw of a window of 10,000 to 1,000,000 segments in the program as it starts (its
// start-up piece, planes, switches and windows), after one segment has changed, after every
// element was marked changed, after a zoom and after a pan, against a plain client that converts
// the same doubles to device segments at the window's extent and draws them with one
// XDrawSegments over the window's image without them. The two are measured in turn and must give
// the same pixels.
#include "x11_xt.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bdd.h"
#include "ge_tra.h"
#include "zvgfx.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"
#include "zv_demarrage.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

Window fenetre_x(int fen) { return XtWindow(grx_recup_objet_fen(get_nofen_systeme(fen))); }

void taille(Window w, unsigned* l, unsigned* h)
{
    Window racine;
    int x, y;
    unsigned bord, prof;
    XGetGeometry(x11_disp, w, &racine, &x, &y, l, h, &bord, &prof);
}

// n segments on a square grid in the lower left quarter of the first window's view, where the
// start-up piece draws nothing, each in colour 4 in the window's plane.
struct Segments {
    int n = 0, demande = 0, fen = -1, premier = 0;
    bool ok = false;
    std::vector<double> segs;  // element premier + i at 6 i
    double vue[3][4] = {};     // the start extent, zoomed in about its centre, moved aside
    Pixmap fonds[3] = {};      // the window without the segments at each extent
    GC gc = nullptr;

    explicit Segments(int nombre)
    {
        demande = nombre;
        zvdemarrage::Programme& z = zvdemarrage::programme();
        if (!z.ok)
            return;
        fen = z.fen;
        // The largest size fills the program's table, as the pick benchmarks do: the start-up
        // piece and a few spare elements take their place in it.
        n = std::min(nombre, MAXELT_gen - dernier_elt() - 8);
        if (n < nombre - nombre / 100) {
            fprintf(stderr, "the program's table holds %d more elements\n", n);
            return;
        }
        double c[4];
        cadre_exact_fenetre(fen, c);
        const double lx = c[2] - c[0], ly = c[3] - c[1];
        vue[0][0] = get_xut_min(fen), vue[0][1] = get_xut_max(fen);
        vue[0][2] = get_yut_min(fen), vue[0][3] = get_yut_max(fen);
        const double cx = (vue[0][0] + vue[0][1]) / 2, cy = (vue[0][2] + vue[0][3]) / 2;
        const double hx = (vue[0][1] - vue[0][0]) / 2, hy = (vue[0][3] - vue[0][2]) / 2;
        const double zoom[4] = {cx - hx / 2, cx + hx / 2, cy - hy / 2, cy + hy / 2};
        const double pan[4] = {vue[0][0] - hx / 3, vue[0][1] - hx / 3, vue[0][2] + hy / 5, vue[0][3] + hy / 5};
        std::copy(zoom, zoom + 4, vue[1]);
        std::copy(pan, pan + 4, vue[2]);
        // The square: from 5 % to 40 % of the frame each way.
        const double ox = c[0] + 0.05 * lx, oy = c[1] + 0.05 * ly, L = 0.35 * std::min(lx, ly);
        const int cote = int(std::ceil(std::sqrt(double(n))));
        const double pas = L / cote;
        premier = dernier_elt() + 1;
        segs.reserve(6 * size_t(n));
        for (int i = 0; i < n; i++) {
            const double x = ox + (i % cote + 0.2) * pas, y = oy + (i / cote + 0.2) * pas;
            const double s[6] = {x, y, 0, x + pas * (0.3 + 0.4 * ((i * 7) % 5) / 4), y + pas * 0.5, 0};
            const int e = aj_bdd_elt();
            e_type(2, e);
            e_tabfca(3, 2, s, e);
            e_color(4, e);
            e_plan(np[fen], e);
            traitebdddra(e);
            segs.insert(segs.end(), s, s + 6);
        }
        // The window's image without them at each extent.
        const Window w = fenetre_x(fen);
        gc = XCreateGC(x11_disp, w, 0, nullptr);
        unsigned l = 0, h = 0;
        taille(w, &l, &h);
        for (int e = premier; e < premier + n; e++)
            a_visu(e);
        for (int v = 0; v < 3; v++) {
            montre(v);
            fonds[v] = XCreatePixmap(x11_disp, w, l, h, unsigned(DefaultDepth(x11_disp, DefaultScreen(x11_disp))));
            XCopyArea(x11_disp, w, fonds[v], gc, 0, 0, l, h, 0, 0);
        }
        for (int e = premier; e < premier + n; e++)
            e_visu(e);
        montre(0);
        ok = true;
    }
    // The window at extent v, redrawn.
    void montre(int v)
    {
        select_fenetre(fen);
        setscale(vue[v][0], vue[v][1], vue[v][2], vue[v][3]);
        redessine_c(fen, 1);
        XSync(x11_disp, False);
    }
    // The plain client at the window's current extent: the image without the segments, then
    // the segments converted from their doubles and drawn at once.
    void ancre(int v, std::vector<XSegment>& px) const
    {
        const Window w = fenetre_x(fen);
        unsigned l = 0, h = 0;
        taille(w, &l, &h);
        XCopyArea(x11_disp, fonds[v], w, gc, 0, 0, l, h, 0, 0);
        select_fenetre(fen);
        const int H = grx_recup_hauteur_fenetre(get_nofen_systeme(fen));
        px.clear();
        for (int i = 0; i < n; i++) {
            const double* q = &segs[6 * size_t(i)];
            gxbench::ajoute_segment(px, q[0], q[1], q[3], q[4], H);
        }
        gxbench::trace_segments(w, static_cast<unsigned long>(grx_recup_couleur(4)), px);
    }
};

// One piece per process: run each size in a process of its own, as tools/run-bench does.
Segments* piece(benchmark::State& state)
{
    static std::unique_ptr<Segments> p;
    if (!p)
        p = std::make_unique<Segments>(int(state.range(0)));
    if (p->demande != int(state.range(0))) {
        state.SkipWithError("one size of the program's piece per process");
        return nullptr;
    }
    if (!p->ok) {
        state.SkipWithError("no X server, no start-up or no room for the piece");
        return nullptr;
    }
    return p.get();
}

// One segment moved between two places as a command moves it, then the window redrawn.
void BM_RedrawAfterAChangeInTheStartedProgram(benchmark::State& state)
{
    Segments* p = piece(state);
    if (!p)
        return;
    p->montre(0);
    const int e = p->premier + p->n / 2;
    double* q = &p->segs[6 * size_t(e - p->premier)];
    const double place[2][2] = {{q[0], q[1]}, {q[0] + (q[3] - q[0]) / 3, q[1] + (q[4] - q[1]) / 4}};
    int k = 0;
    std::vector<XSegment> px;
    auto sujet = [&] {
        k = 1 - k;
        q[0] = place[k][0], q[1] = place[k][1];
        e_tabfca(3, 2, q, e);
        traitebdddra(e);
        redessine_c(p->fen, 1);
    };
    gxbench::alterne_images(state, fenetre_x(p->fen), sujet, [&] { p->ancre(0, px); });
    state.counters["segments"] = double(px.size());
    state.SetItemsProcessed(state.iterations() * p->n);
}

// Every element marked changed, as a command that rewrites the table does (a copy, an undo, a
// read), then the window redrawn.
void BM_RedrawAfterEveryElementChangedInTheStartedProgram(benchmark::State& state)
{
    Segments* p = piece(state);
    if (!p)
        return;
    p->montre(0);
    std::vector<XSegment> px;
    auto sujet = [&] {
        change_elts();
        redessine_c(p->fen, 1);
    };
    gxbench::alterne_images(state, fenetre_x(p->fen), sujet, [&] { p->ancre(0, px); });
    state.counters["segments"] = double(px.size());
    state.SetItemsProcessed(state.iterations() * p->n);
}

// The window's extent changed and the window redrawn: a zoom in and out about its centre, or a
// pan aside and back.
void entre_vues(benchmark::State& state, int autre)
{
    Segments* p = piece(state);
    if (!p)
        return;
    p->montre(0);
    int v = 0;
    std::vector<XSegment> px;
    gxbench::alterne_images(state, fenetre_x(p->fen), [&] {
        v = v == 0 ? autre : 0;
        p->montre(v);
    }, [&] { p->ancre(v, px); });
    state.counters["segments"] = double(px.size());
    state.SetItemsProcessed(state.iterations() * p->n);
    p->montre(0);
}

void BM_RedrawAfterAZoomInTheStartedProgram(benchmark::State& state) { entre_vues(state, 1); }
void BM_RedrawAfterAPanInTheStartedProgram(benchmark::State& state) { entre_vues(state, 2); }

BENCHMARK(BM_RedrawAfterAChangeInTheStartedProgram)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_RedrawAfterEveryElementChangedInTheStartedProgram)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_RedrawAfterAZoomInTheStartedProgram)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_RedrawAfterAPanInTheStartedProgram)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Arg(10000)->Arg(100000)->Arg(1000000);

}  // namespace
