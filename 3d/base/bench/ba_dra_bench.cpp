// The display cache at 100,000 elements on a private X server: a redraw from the cached
// polylines, and one rebuilding every record first, each against one XDrawSegments of the same
// device segments measured in turn and giving the same pixels; a pick through the search boxes and the exact test against the exact test alone and
// a plain distance loop over the same segments.
#include "x11_xt.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bdd.h"
#include "ge_boi.h"
#include "ge_rbc.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "io_dev.h"
#include "zvgfx.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int NB = 100000;

// 100,000 segments in colour 4 (no cached record: picked by their ends) and 100,000 groups of
// one such segment in colour 3 (a cached polyline of two points), every one through the user
// point (500, 500); segment 4 + 2 i, its group 5 + 2 i.
struct Piece {
    bool ok = false;
    std::vector<double> segs;
    std::vector<XSegment> pixels;
    Piece()
    {
        gxbench::Fenetre& f = gxbench::fenetre();
        if (!f.ok) {
            fprintf(stderr, "no window\n");
            return;
        }
        if (!gxbench::table_elements(2 * NB))
            return;
        for (int i = 0; i < NB; i++) {
            const double a = 2 * M_PI * i / NB, r = 100 + i % 300;
            double s[6] = {500 - r * std::cos(a), 500 - r * std::sin(a), 0, 500 + r * std::cos(a), 500 + r * std::sin(a), 0};
            segs.insert(segs.end(), s, s + 6);
            const int seg = aj_bdd_elt();
            e_type(2, seg);
            e_tabfca(3, 2, s, seg);
            e_color(3, seg);
            const int g = aj_bdd_elt();
            e_type(50, g);
            cre_grp(1, g);
            e_eltgrp(0, seg, g);
            e_color(3, g);
            e_color(4, seg);
            // A group keeps its box as its coordinates.
            double b[6] = {std::min(s[0], s[3]), std::min(s[1], s[4]), 0, std::max(s[0], s[3]), std::max(s[1], s[4]), 0};
            e_tabfca(3, 2, b, g);
        }
        if (ouvre_bdd_dra() != 0) {
            fprintf(stderr, "no display cache at element %d\n", dernier_elt());
            return;
        }
        traite_bdd_dra(0, dernier_elt());
        cree_bdd_dra();
        const int w = f.n;
        gxbench::seule_fenetre(w);
        put_rap_search(3);
        // The segments' search rectangles, as their drawing leaves them.
        for (int i = 0; i < NB; i++)
            calc_boite_bdd_dra(w, 4 + 2 * i, 0);
        const int H = grx_recup_hauteur_fenetre(get_nofen_systeme(w));
        for (int i = 0; i < NB; i++)
            gxbench::ajoute_segment(pixels, segs[6 * i], segs[6 * i + 1], segs[6 * i + 3], segs[6 * i + 4], H);
        ok = true;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

void efface()
{
    sysattribut_tracer(0, 0, 0, 0, 0);
    sysclearall();
}

// The drawing reached the window: the common point of all segments is lit.
bool verifie(benchmark::State& state)
{
    gxbench::Fenetre& f = gxbench::fenetre();
    XSync(x11_disp, False);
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

void fond(benchmark::State& state)
{
    if (!piece().ok)
        state.SkipWithError("no X server or no memory for the piece");
}

void dessine_cache()
{
    double cadre[4];
    cadre_exact_fenetre(gxbench::fenetre().n, cadre);
    plgeo_matcalculee_c(0, gxbench::fenetre().n, 1, 1, cadre, 3);
}

// The same device segments from a plain client, in the groups' colour.
void ancre()
{
    efface();
    gxbench::trace_segments(gxbench::fenetre().window(), static_cast<unsigned long>(grx_recup_couleur(3)), piece().pixels);
}

void BM_RedrawFromCache(benchmark::State& state)
{
    fond(state);
    if (gxbench::alterne_images(state, gxbench::fenetre().window(), [] { efface(); dessine_cache(); }, ancre))
        verifie(state);
    state.SetItemsProcessed(state.iterations() * NB);
}

void BM_RedrawRebuildingRecords(benchmark::State& state)
{
    fond(state);
    auto sujet = [] {
        efface();
        traite_bdd_dra(0, dernier_elt());
        dessine_cache();
    };
    if (gxbench::alterne_images(state, gxbench::fenetre().window(), sujet, ancre))
        verifie(state);
    state.SetItemsProcessed(state.iterations() * NB);
}

void BM_RedrawRawXDrawSegments(benchmark::State& state)
{
    fond(state);
    for (auto _ : state) {
        ancre();
        if (!verifie(state))
            break;
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// Cursor positions off the common point; each search counts its hits, all three must agree.
std::vector<int> cherche(int mode)
{
    std::vector<int> trouves;
    const int w = gxbench::fenetre().n;
    const double dmini = get_rap_search() / get_xutsys(w);
    const double X = 620, Y = 540;
    double px, py;
    usertosys(X, Y, &px, &py);
    const double pt[3] = {X, Y, 0};
    auto& s = piece().segs;
    for (int i = 0; i < NB; i++) {
        const int seg = 4 + 2 * i;
        bool hit;
        if (mode == 2) {
            hit = pdistd(pt, &s[6 * i], 1) < dmini;
        } else {
            int extre = 0, sortie = 0;
            hit = (mode == 1 || validite_elt_bdd_dra(w, 0, seg, int(px), int(py))) &&
                  recherche_3d(w, 0, 0, 0, 0, seg, 2, 0, 0, X, Y, dmini, &extre, &sortie);
        }
        if (hit)
            trouves.push_back(i);
    }
    return trouves;
}

std::vector<int>& reference()
{
    static std::vector<int> r = cherche(2);
    return r;
}

void BM_PickWithBoxes(benchmark::State& state)
{
    fond(state);
    // A rebuild clears the rectangles: the segments' drawing computes them again.
    for (int i = 0; i < NB && piece().ok; i++)
        calc_boite_bdd_dra(gxbench::fenetre().n, 4 + 2 * i, 0);
    for (auto _ : state) {
        auto t = cherche(0);
        if (t != reference()) {
            state.SkipWithError("the pick through the boxes found other elements");
            break;
        }
    }
}

void BM_PickWithoutBoxes(benchmark::State& state)
{
    fond(state);
    for (auto _ : state) {
        auto t = cherche(1);
        if (t != reference()) {
            state.SkipWithError("the exact test found other elements");
            break;
        }
    }
}

void BM_PickPlainDistanceLoop(benchmark::State& state)
{
    fond(state);
    for (auto _ : state) {
        auto t = cherche(2);
        if (t.empty()) {
            state.SkipWithError("nothing under the cursor");
            break;
        }
    }
}

BENCHMARK(BM_RedrawFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RedrawRebuildingRecords)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RedrawRawXDrawSegments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PickWithBoxes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickWithoutBoxes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickPlainDistanceLoop)->Unit(benchmark::kMillisecond);

}  // namespace
