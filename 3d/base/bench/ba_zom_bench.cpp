// A zoom step on a window of 100,000 elements on a private X server: a step back or forward in
// the window's zoom memory with its common redraw, against one XDrawSegments of the same device
// segments at the same extent measured in turn; each checks the extent, and the two drawings
// must give the same pixels. And the redraw of the window at one extent through the program's
// path (title, off-screen image, the kept pass of its elements, copy to the screen) against the
// same anchor.
#include "x11_xt.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_fen.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "ba_zom.h"
#include "bdd.h"
#include "io_dev.h"
#include "zvgfx.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int NB = 100000;

// 100,000 segments through the user point (500, 500), shown at the extents 0..1000 (entry 0 of
// the zoom memory) and 250..750 (entry 1).
struct Piece {
    bool ok = false;
    double ext[2][4] = {};
    std::vector<double> segs;
    std::vector<XSegment> pixels[2];
    Piece()
    {
        gxbench::Fenetre& f = gxbench::fenetre();
        if (!f.ok) {
            fprintf(stderr, "no window\n");
            return;
        }
        MAXELT_gen = NB + 16;
        if (!alloue_glo_elt()) {
            fprintf(stderr, "no element table\n");
            return;
        }
        for (int n = 0; n < 4; n++)
            aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        for (int i = 0; i < NB; i++) {
            const double a = 2 * M_PI * i / NB, r = 100 + i % 300;
            double s[6] = {500 - r * std::cos(a), 500 - r * std::sin(a), 0, 500 + r * std::cos(a), 500 + r * std::sin(a), 0};
            segs.insert(segs.end(), s, s + 6);
            const int seg = aj_bdd_elt();
            e_type(2, seg);
            e_tabfca(3, 2, s, seg);
            e_color(3, seg);
        }
        if (ouvre_bdd_dra() != 0) {
            fprintf(stderr, "no display cache\n");
            return;
        }
        traite_bdd_dra(0, dernier_elt());
        cree_bdd_dra();
        const int w = f.n;
        for (int k = -7; k <= 17; k++)
            ordfen[k] = k;
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = w;
        istate[IS_FENETRE_ACTIVE] = w;
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        istate[IS_COULEUR_FONCTION] = 2;
        istate[IS_FENETRE_FEUILLE] = -1;
        bstate[BS_REDESSIN_AUTO] = 1;
        bstate[BS_TRACE_CONTENU] = 1;
        bstate[BS_AXES_VISIBLES] = bstate[BS_POLES] = bstate[BS_AXES_ORIGINE_PLANS] = 0;
        istate[IS_GENRE_GRILLE] = 0;
        indfen[w] = 0;
        bd[w] = indice_passerelle_bdd();
        np[w] = bp[w] = bc[w] = bn[w] = bt[w] = 0;
        bf[w] = gl[w] = 1;
        gxbench::montre_tout(w);
        init_zoom();
        // The two entries of the zoom memory, as setscale leaves them.
        select_fenetre(w);
        setscale(0, 1000, 0, 1000);
        memozi[w][0] = 1, memozi[w][1] = 0;
        for (int g = 0; g < 4; g++)
            memozr[w][6 * g] = g == 0 ? get_xut_min(w) : g == 1 ? get_xut_max(w) : g == 2 ? get_yut_min(w) : get_yut_max(w);
        setscale(250, 750, 250, 750);
        memozoom(w);
        const int H = grx_recup_hauteur_fenetre(get_nofen_systeme(w));
        for (int e = 0; e < 2; e++) {
            for (int g = 0; g < 4; g++)
                ext[e][g] = memozr[w][6 * g + e];
            setscale(ext[e][0], ext[e][1], ext[e][2], ext[e][3]);
            for (int i = 0; i < NB; i++)
                gxbench::ajoute_segment(pixels[e], segs[6 * i], segs[6 * i + 1], segs[6 * i + 3], segs[6 * i + 4], H);
        }
        // At entry 1, where the steps start.
        setscale(ext[1][0], ext[1][1], ext[1][2], ext[1][3]);
        ok = true;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

void fond(benchmark::State& state)
{
    if (!piece().ok)
        state.SkipWithError("no X server or no memory for the piece");
}

// The window shows entry e: its extent, and the common point drawn in colour 3 where that extent
// puts it.
bool verifie(benchmark::State& state, int e)
{
    gxbench::Fenetre& f = gxbench::fenetre();
    const double* x = piece().ext[e];
    if (get_xut_min(f.n) != x[0] || get_xut_max(f.n) != x[1] || get_yut_min(f.n) != x[2] || get_yut_max(f.n) != x[3]) {
        state.SkipWithError("the window is not at the extent of the step");
        return false;
    }
    XSync(x11_disp, False);
    select_fenetre(f.n);
    double px, py;
    usertosys(500, 500, &px, &py);
    const int H = grx_recup_hauteur_fenetre(get_nofen_systeme(f.n));
    XImage* im = XGetImage(x11_disp, f.window(), int(px), H - int(py), 1, 1, AllPlanes, ZPixmap);
    const unsigned long p = im ? XGetPixel(im, 0, 0) : ~0UL;
    if (im)
        XDestroyImage(im);
    if (p != static_cast<unsigned long>(grx_recup_couleur(3))) {
        state.SkipWithError("the drawing did not reach the window");
        return false;
    }
    return true;
}

// The same pixels from a plain client: the window cleared, and the device segments of entry e.
void ancre(int e)
{
    sysattribut_tracer(0, 0, 0, 0, 0);
    sysclearall();
    gxbench::trace_segments(gxbench::fenetre().window(), static_cast<unsigned long>(grx_recup_couleur(3)),
                            piece().pixels[e]);
}

// One step back or forward through the memory: the extent changes and the window is redrawn.
void BM_ZoomStepRedraw(benchmark::State& state)
{
    fond(state);
    const int w = gxbench::fenetre().n;
    int e = memozi[w][1];
    auto pas = [&] {
        if (e == 1)
            zoomm(20, 0);
        else
            zoomp(21, 0);
        e = 1 - e;
    };
    if (gxbench::alterne_images(state, gxbench::fenetre().window(), pas, [&] { ancre(e); }))
        if (memozi[w][1] == e && nombinter == 0)
            verifie(state, e);
    state.SetItemsProcessed(state.iterations() * NB);
}

// The anchor alone: the extent of the other entry, then its device segments.
void BM_ZoomStepRawXDrawSegments(benchmark::State& state)
{
    fond(state);
    gxbench::Fenetre& f = gxbench::fenetre();
    int e = memozi[f.n][1];
    for (auto _ : state) {
        e = 1 - e;
        select_fenetre(f.n);
        const double* x = piece().ext[e];
        setscale(x[0], x[1], x[2], x[3]);
        ancre(e);
        if (!verifie(state, e))
            break;
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// The window redrawn at the extent it shows, as an expose or a display toggle redraws it.
void BM_RedrawWindow(benchmark::State& state)
{
    fond(state);
    const int w = gxbench::fenetre().n;
    const int e = memozi[w][1];
    redessine_c(w, 1);
    if (gxbench::alterne_images(state, gxbench::fenetre().window(), [&] { redessine_c(w, 1); }, [&] { ancre(e); }))
        verifie(state, e);
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_RedrawWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZoomStepRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZoomStepRawXDrawSegments)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
