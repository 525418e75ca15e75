// The element search and the window redraw at 100,000 elements on a private X server: a pick
// whose hit is the last element of the walk round the table, and a pick that misses, against a
// plain distance loop over the same segments; a redraw of cached polylines against one
// XDrawSegments of the same device segments, measured in turn and giving the same pixels. Then
// picks at 10,000 to 1,000,000 segments against a uniform grid built once from the same boxes,
// in the graphics fixture's window and in the program as it starts.
#include "x11_xt.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_olg.h"
#include "bdd.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "io_dev.h"
#include "io_pan.h"
#include "zvgfx.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"
#include "zv_demarrage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int NB = 100000;

// Window w shows plane 0 of the database as the program's start leaves it: every filter open, the
// 3D search on, a pick aperture of 3 pixels.
void vue_du_plan(int w)
{
    istate[IS_NB_FENETRES] = 1;
    ordfen[1] = w;
    indfen[w] = 0;
    bd[w] = indice_passerelle_bdd();
    np[w] = bp[w] = bc[w] = bn[w] = 0;
    bf[w] = gl[w] = gi[w] = di[w] = cl[w] = 1;
    ax[w] = 0;
    const double I[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    memcpy(ma[w], I, sizeof I);
    for (auto* m : {cv, fc, qk, fn})
        memset(m[w], '1', LONG_MASQUE_STATE);
    for (auto* m : {pv, fp})
        memset(m[w], '1', LONG_MASQUE_PLAN_STATE);
    for (int d : {8, 9, 306, 10, 307, 549, 122, 34, 38, 41, 59, 65, 144, 191, 192, 332, 333})
        bstate[d] = 1;
    memset(bits_filtre_couleur, '1', LONG_MASQUE_STATE);
    bstate[BS_FILTRE_FENETRES] = 0;
    bstate[BS_COULEURS_PROPRES] = 1;
    bstate[BS_OUI_3D] = 1;
    istate[IS_MODE_TRACE] = 0;
    put_rap_search(3);
}

// NB segments on a grid clear of the pick at (900, 900) but the last one, through it, each also
// the member of a group of its own (a cached two-point polyline). The search, which picks the
// segments, starts after the last one, so it walks round the whole table to reach it; the redraw
// with the colour filter 3 draws the groups only.
struct Piece {
    bool ok = false;
    int cible = 0;
    std::vector<double> segs;  // the groups' segments, in element order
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
            const double x = 20 + (i % 400) * 2.0, y = 20 + (i / 400) * 2.5;
            double s[6] = {x, y, 0, x + 1, y + 1, 0};
            if (i == NB - 1) {
                s[0] = 890, s[1] = 900, s[3] = 910, s[4] = 900;
            }
            segs.insert(segs.end(), s, s + 6);
            const int seg = aj_bdd_elt();
            e_type(2, seg);
            e_tabfca(3, 2, s, seg);
            e_color(4, seg);
            const int g = aj_bdd_elt();
            e_type(50, g);
            cre_grp(1, g);
            e_eltgrp(0, seg, g);
            e_color(3, g);
            // A group keeps its box as its coordinates.
            double b[6] = {std::min(s[0], s[3]), std::min(s[1], s[4]), 0, std::max(s[0], s[3]), std::max(s[1], s[4]), 0};
            e_tabfca(3, 2, b, g);
            cible = seg;
        }
        if (ouvre_bdd_dra() != 0) {
            fprintf(stderr, "no display cache at element %d\n", dernier_elt());
            return;
        }
        traite_bdd_dra(0, dernier_elt());
        const int w = f.n;
        vue_du_plan(w);
        const int H = grx_recup_hauteur_fenetre(get_nofen_systeme(w));
        for (int g = 5; !fin_elt(g); g += 2) {
            int n = 0, *nbp = nullptr;
            double* pts = nullptr;
            GRX_POINT_POLY* pol = nullptr;
            if (!lit_dra(g, &n, &nbp, &pts, &pol) || n < 1)
                continue;
            for (int k = 0; k + 1 < nbp[0]; k++)
                gxbench::ajoute_segment(pixels, pts[3 * k], pts[3 * k + 1], pts[3 * k + 3], pts[3 * k + 4], H);
        }
        ok = pixels.size() == size_t(NB);
        if (!ok)
            fprintf(stderr, "%zu cached polylines\n", pixels.size());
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

// The pick lands on the last plain segment; the walk starts right after it.
void BM_SearchHitAtTheEndOfTheWrap(benchmark::State& state)
{
    fond(state);
    const int w = gxbench::fenetre().n;
    for (auto _ : state) {
        int t = 0, e = -1, x = 0;
        const int r = search_3d_c(0, 900, 900, 69, piece().cible, w, &t, &e, &x);
        if (r != 1 || e != piece().cible) {
            fprintf(stderr, "found %d %d (type %d), wanted %d\n", r, e, t, piece().cible);
            state.SkipWithError("the search did not find the last segment");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// The same question as a plain loop: the first segment within the aperture, walking from the
// start round the table.
void BM_PlainDistanceLoop(benchmark::State& state)
{
    fond(state);
    const double d = 3 / get_xutsys(gxbench::fenetre().n);
    const std::vector<double>& s = piece().segs;
    auto pres = [d](const double* q) {
        const double dx = q[3] - q[0], dy = q[4] - q[1], l2 = dx * dx + dy * dy;
        double u = l2 > 0 ? ((900 - q[0]) * dx + (900 - q[1]) * dy) / l2 : 0;
        u = u < 0 ? 0 : u > 1 ? 1 : u;
        return std::hypot(q[0] + u * dx - 900, q[1] + u * dy - 900) <= d;
    };
    for (auto _ : state) {
        int trouve = -1;
        for (int i = 0; i < NB && trouve < 0; i++)
            if (pres(&s[6 * size_t(i)]))
                trouve = 4 + 2 * i;
        benchmark::DoNotOptimize(trouve);
        if (trouve != piece().cible) {
            state.SkipWithError("the loop did not find the last segment");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// The program's search from debut at (x, y) in window w and an anchor answering the same
// question, alternately, each checked against the expected element (-1 for none); the counters
// give both times per pick (the anchor's under nom) and the ratio of the search's to the
// anchor's. False, the benchmark stopped, when one answers otherwise.
template <class A>
bool pick_contre(benchmark::State& state, int w, double x, double y, int debut, int attendu, const char* nom, A&& ancre)
{
    using horloge = std::chrono::steady_clock;
    double t_search = 0, t_ancre = 0;
    bool ok = true;
    for (auto _ : state) {
        auto t0 = horloge::now();
        int t = 0, e = -1, ext = 0;
        const int r = search_3d_c(0, x, y, 69, debut, w, &t, &e, &ext);
        auto t1 = horloge::now();
        const int a = ancre();
        benchmark::DoNotOptimize(a);
        auto t2 = horloge::now();
        t_search += std::chrono::duration<double>(t1 - t0).count();
        t_ancre += std::chrono::duration<double>(t2 - t1).count();
        if ((r == 1 ? e : -1) != attendu || a != attendu) {
            fprintf(stderr, "search %d (%d), %s %d, wanted %d\n", r == 1 ? e : -1, r, nom, a, attendu);
            state.SkipWithError("the search and its anchor disagree");
            ok = false;
            break;
        }
    }
    const double n = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["search_us"] = t_search / n * 1e6;
    state.counters[std::string(nom) + "_us"] = t_ancre / n * 1e6;
    state.counters["ratio"] = t_ancre > 0 ? t_search / t_ancre : 0;
    return ok;
}

// A pick through the program's search and the plain loop at the same point, alternately, each
// checked against the expected element (-1 for none); the counter ratio is the search's time
// over the loop's.
void pick_contre_boucle(benchmark::State& state, double x, double y, int attendu)
{
    fond(state);
    const int w = gxbench::fenetre().n;
    const double d = 3 / get_xutsys(w);
    const std::vector<double>& s = piece().segs;
    pick_contre(state, w, x, y, piece().cible, attendu, "loop", [&] {
        int trouve = -1;
        for (int i = 0; i < NB && trouve < 0; i++) {
            const double* q = &s[6 * size_t(i)];
            const double dx = q[3] - q[0], dy = q[4] - q[1], l2 = dx * dx + dy * dy;
            double u = l2 > 0 ? ((x - q[0]) * dx + (y - q[1]) * dy) / l2 : 0;
            u = u < 0 ? 0 : u > 1 ? 1 : u;
            if (std::hypot(q[0] + u * dx - x, q[1] + u * dy - y) < d)
                trouve = 4 + 2 * i;
        }
        return trouve;
    });
}

void BM_PickHitAgainstPlainLoop(benchmark::State& state) { pick_contre_boucle(state, 900, 900, piece().cible); }
void BM_PickMissAgainstPlainLoop(benchmark::State& state) { pick_contre_boucle(state, 900, 800, -1); }

void efface()
{
    sysattribut_tracer(0, 0, 0, 0, 0);
    sysclearall();
}

// The drawing reached the window: the last group's segment, through the pick, is lit.
bool verifie(benchmark::State& state)
{
    gxbench::Fenetre& f = gxbench::fenetre();
    XSync(x11_disp, False);
    double px, py;
    usertosys(900, 900, &px, &py);
    const int H = grx_recup_hauteur_fenetre(get_nofen_systeme(f.n));
    XImage* im = XGetImage(x11_disp, f.window(), int(px) - 2, H - int(py) - 2, 5, 5, AllPlanes, ZPixmap);
    bool allume = false;
    for (int i = 0; im && i < 5; i++)
        for (int j = 0; j < 5; j++)
            allume = allume || XGetPixel(im, i, j) == static_cast<unsigned long>(grx_recup_couleur(3));
    if (im)
        XDestroyImage(im);
    if (!allume) {
        state.SkipWithError("the drawing did not reach the window");
        return false;
    }
    return true;
}

// The same device segments from a plain client, in the groups' colour.
void ancre()
{
    efface();
    gxbench::trace_segments(gxbench::fenetre().window(), static_cast<unsigned long>(grx_recup_couleur(3)), piece().pixels);
}

void BM_RedrawCachedElements(benchmark::State& state)
{
    fond(state);
    const int w = gxbench::fenetre().n;
    double cadre[4];
    cadre_exact_fenetre(w, cadre);
    auto sujet = [&] {
        efface();
        plgeo_matcalculee_c(0, w, 1, 1, cadre, 3);
    };
    if (gxbench::alterne_images(state, gxbench::fenetre().window(), sujet, ancre))
        verifie(state);
    state.SetItemsProcessed(state.iterations() * NB);
}

void BM_RawXDrawSegments(benchmark::State& state)
{
    fond(state);
    for (auto _ : state) {
        ancre();
        if (!verifie(state))
            break;
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_SearchHitAtTheEndOfTheWrap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDistanceLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickHitAgainstPlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickMissAgainstPlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawCachedElements)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawXDrawSegments)->Unit(benchmark::kMillisecond)->UseRealTime();


// Picks at 10,000 to 1,000,000 segments against a uniform grid built once from the same
// boxes. The segments fill the window's extent evenly, round the hit point too, which a segment
// of its own also crosses; an empty disc holds the miss point. The search starts right after
// that segment; the answer is the first segment near the hit point walking from there round the
// table, as the plain loop finds it.
struct Nuage {
    int n = 0, demande = 0, cible = -1, fen = -1;
    bool ok = false;
    double grille_ms = 0, premier_ms = 0;  // building the grid; the first pick after the piece
    std::vector<double> segs;  // element e's segment at 6 (e - premier)
    int premier = 0;
    // The square the segments fill, and the grid over it: cells of side cote, CSR.
    double ox = 0, oy = 0, L = 1000;
    double cote = 1;
    int nx = 0;
    std::vector<int> debut, cellules;
    double hx = 0, hy = 0, mx = 0, my = 0;  // the hit and miss points

    // demarre: in the program as it starts, its start-up piece kept, in its first graphic
    // window; otherwise in a table of its own in the graphics fixture's window.
    Nuage(int nombre, bool demarre)
    {
        n = demande = nombre;
        if (demarre) {
            zvdemarrage::Programme& z = zvdemarrage::programme();
            if (!z.ok)
                return;
            fen = z.fen;
            // As many as the program's table holds past its start-up piece.
            n = std::min(n, MAXELT_gen - dernier_elt() - 8);
            // The square in the middle of the window's view.
            double c[4];
            cadre_exact_fenetre(fen, c);
            L = std::min(c[2] - c[0], c[3] - c[1]) * 0.9;
            ox = (c[0] + c[2] - L) / 2, oy = (c[1] + c[3] - L) / 2;
        } else {
            gxbench::Fenetre& f = gxbench::fenetre();
            if (!f.ok)
                return;
            fen = f.n;
            ferme_bdd_dra();
            desalloue_glo_elt();
            if (!gxbench::table_elements(n + 8))
                return;
            if (!buf_elt && !alloc_buf_elt())
                return;
        }
        // Off the axes of the view, which the start-up piece draws through its middle.
        hx = ox + 0.37 * L, hy = oy + 0.61 * L, mx = ox + 0.71 * L, my = oy + 0.23 * L;
        const double trou = 0.03 * L;
        const int cote_n = int(std::ceil(std::sqrt(double(n))));
        const double pas = L / cote_n;
        premier = dernier_elt() + 1;
        auto ajoute = [&](const double s[6]) {
            const int e = aj_bdd_elt();
            e_type(2, e);
            e_tabfca(3, 2, s, e);
            e_color(4, e);
            e_plan(np[fen], e);
            segs.insert(segs.end(), s, s + 6);
            return e;
        };
        int k = 0;
        for (int i = 0; k < n - 1 && i < cote_n * cote_n * 2; i++) {
            const double x = ox + (i % cote_n + 0.25) * pas, y = oy + ((i / cote_n) % cote_n + 0.25) * pas;
            if (std::hypot(x - mx, y - my) < trou)
                continue;
            const double s[6] = {x, y, 0, x + pas / 2, y + pas / 3, 0};
            ajoute(s);
            k++;
        }
        const double t[6] = {hx - trou / 3, hy, 0, hx + trou / 3, hy, 0};
        cible = ajoute(t);
        if (!demarre) {
            if (ouvre_bdd_dra() != 0)
                return;
            traite_bdd_dra(0, dernier_elt());
            vue_du_plan(fen);
        } else {
            // Each refreshed as the commands leave their elements, then the windows drawn again,
            // which gives the elements their rectangles in each window.
            for (int e = premier; e <= cible; e++)
                traitebdddra(e);
            redessine_toutes_fenetres();
        }
        // The first pick, which finds the index to make, against building the grid.
        const auto t0 = std::chrono::steady_clock::now();
        int ty = 0, el = -1, ext = 0;
        search_3d_c(0, hx, hy, 69, cible, fen, &ty, &el, &ext);
        const auto t1 = std::chrono::steady_clock::now();
        premier_ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        // The grid over the segments' boxes.
        cote = 2 * pas;
        nx = int(L / cote) + 1;
        debut.assign(size_t(nx) * nx + 1, 0);
        auto cx_ = [&](double v) { return std::clamp(int((v - ox) / cote), 0, nx - 1); };
        auto cy_ = [&](double v) { return std::clamp(int((v - oy) / cote), 0, nx - 1); };
        for (int passe = 0; passe < 2; passe++) {
            if (passe == 1) {
                for (size_t c = 1; c < debut.size(); c++)
                    debut[c] += debut[c - 1];
                cellules.assign(size_t(debut.back()), 0);
            }
            for (size_t j = 0; j < segs.size() / 6; j++) {
                const double* q = &segs[6 * j];
                for (int cy = cy_(std::min(q[1], q[4])); cy <= cy_(std::max(q[1], q[4])); cy++)
                    for (int cx = cx_(std::min(q[0], q[3])); cx <= cx_(std::max(q[0], q[3])); cx++) {
                        const size_t c = size_t(cy) * nx + cx;
                        if (passe == 0)
                            debut[c + 1]++;
                        else
                            cellules[size_t(--debut[c + 1])] = int(j);
                    }
            }
        }
        debut.erase(debut.begin());
        debut.push_back(int(cellules.size()));
        grille_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
        ok = true;
    }
    // The grid's answer: the first segment within d walking from the one after the target.
    int grille(double x, double y, double d) const
    {
        auto cx_ = [&](double v) { return std::clamp(int((v - ox) / cote), 0, nx - 1); };
        auto cy_ = [&](double v) { return std::clamp(int((v - oy) / cote), 0, nx - 1); };
        const int total = int(segs.size() / 6), depart = cible - premier + 1;
        int meilleur = -1, rang = total;
        for (int cy = cy_(y - d); cy <= cy_(y + d); cy++)
            for (int cx = cx_(x - d); cx <= cx_(x + d); cx++) {
                const size_t c = size_t(cy) * nx + cx;
                for (int j = debut[c]; j < debut[c + 1]; j++) {
                    const int e = cellules[size_t(j)];
                    const int r = (e - depart + total) % total;
                    if (r < rang && distance(&segs[6 * size_t(e)], x, y) < d)
                        rang = r, meilleur = e + premier;
                }
            }
        return meilleur;
    }
    // The plain loop's answer, walking the same way.
    int boucle(double x, double y, double d) const
    {
        const int total = int(segs.size() / 6);
        for (int i = 0; i < total; i++) {
            const int e = (cible - premier + 1 + i) % total;
            if (distance(&segs[6 * size_t(e)], x, y) < d)
                return e + premier;
        }
        return -1;
    }
    static double distance(const double* q, double x, double y)
    {
        const double dx = q[3] - q[0], dy = q[4] - q[1], l2 = dx * dx + dy * dy;
        double u = l2 > 0 ? ((x - q[0]) * dx + (y - q[1]) * dy) / l2 : 0;
        u = u < 0 ? 0 : u > 1 ? 1 : u;
        return std::hypot(q[0] + u * dx - x, q[1] + u * dy - y);
    }
};

// The program's search and the grid at the same point, alternately; both answers, and the plain
// loop's once, must be the expected element (-1 for none).
void pick_contre_grille(benchmark::State& state, bool touche, bool demarre)
{
    // The program's piece is built once per process (run each size in a process of its own, as
    // tools/run-bench does); the graphics fixture's table is made again for each.
    static std::unique_ptr<Nuage> programme;
    std::unique_ptr<Nuage> propre;
    if (demarre && !programme)
        programme = std::make_unique<Nuage>(int(state.range(0)), true);
    if (!demarre)
        propre = std::make_unique<Nuage>(int(state.range(0)), false);
    Nuage& nuage = demarre ? *programme : *propre;
    if (nuage.demande != int(state.range(0))) {
        state.SkipWithError("one size of the program's piece per process");
        return;
    }
    if (!nuage.ok) {
        state.SkipWithError("no X server, no start-up or no memory for the piece");
        return;
    }
    const int w = nuage.fen;
    const double d = get_rap_search() / get_xutsys(w);
    const double x = touche ? nuage.hx : nuage.mx, y = touche ? nuage.hy : nuage.my;
    const int attendu = nuage.boucle(x, y, d);
    if (touche ? attendu < 0 : attendu != -1) {
        state.SkipWithError("the plain loop does not give the expected answer");
        return;
    }
    pick_contre(state, w, x, y, nuage.cible, attendu, "grid", [&] { return nuage.grille(x, y, d); });
    state.counters["elements"] = double(nuage.n);
    const int* c = nullptr;
    int nc = 0;
    if (candidats_pick_dra(w, 1, x, y, d, &c, &nc))
        state.counters["candidates"] = nc;
    state.counters["first_pick_ms"] = nuage.premier_ms;
    state.counters["grid_build_ms"] = nuage.grille_ms;
    if (!demarre)
        ferme_bdd_dra();
}

void BM_PickHitAgainstGrid(benchmark::State& state) { pick_contre_grille(state, true, false); }
void BM_PickMissAgainstGrid(benchmark::State& state) { pick_contre_grille(state, false, false); }
void BM_PickHitInTheStartedProgram(benchmark::State& state) { pick_contre_grille(state, true, true); }
void BM_PickMissInTheStartedProgram(benchmark::State& state) { pick_contre_grille(state, false, true); }

BENCHMARK(BM_PickHitAgainstGrid)->Unit(benchmark::kMicrosecond)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PickMissAgainstGrid)->Unit(benchmark::kMicrosecond)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PickHitInTheStartedProgram)->Unit(benchmark::kMicrosecond)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_PickMissInTheStartedProgram)->Unit(benchmark::kMicrosecond)->Arg(10000)->Arg(100000)->Arg(1000000);

}  // namespace

