// The shaded view of window 17 for a polyhedron of 100,000 triangles on a private X server:
// the piece window's band painting against a plain client's depth sort of the same faces, each
// filled with one XFillPolygon into a pixmap the size of the window, copied to the window at the
// end; the two are measured in turn, and each reads the window back and checks the faces' band
// colours.
#include "x11_xt.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_pie.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bdd.h"
#include "io_dev.h"
#include "x11_pal.h"
#include "zvgfx.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int COLONNES = 400, RANGEES = 250, NB = COLONNES * RANGEES;

// Triangle k of cell (i, j): (i, j), (i + 1, j), (i, j + 1) at height z[k]; the view is the
// identity, so a face's depth is its height.
struct Piece {
    bool ok = false;
    int fenetre = 0;
    std::vector<double> z;
    std::vector<int> bande;
    double matrice[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    int memo[4] = {0, 0, 0, 0};
    Piece()
    {
        gxbench::Fenetre& f = gxbench::fenetre();
        if (!f.ok) return;
        MAXELT_gen = 64;
        if (!alloue_glo_elt()) return;
        for (int n = 0; n < 4; n++) aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        std::mt19937 g(17);
        std::uniform_real_distribution<double> h(-50, 50);
        auto* v = static_cast<double*>(mallocC(unsigned(9 * NB * sizeof(double))));
        auto* a = static_cast<int32_t*>(mallocC(unsigned(6 * NB * 4)));
        auto* fa = static_cast<int32_t*>(mallocC(unsigned(3 * NB * 4)));
        if (!v || !a || !fa) return;
        for (int k = 0; k < NB; ++k) {
            const double i = k % COLONNES, j = k / COLONNES, zk = h(g);
            z.push_back(zk);
            const double s[9] = {i, j, zk, i + 1, j, zk, i, j + 1, zk};
            memcpy(v + 9 * k, s, sizeof s);
            for (int c = 0; c < 3; ++c) {
                a[6 * k + 2 * c] = 3 * (3 * k + c);
                a[6 * k + 2 * c + 1] = 3 * (3 * k + (c + 1) % 3);
                fa[3 * k + c] = 3 * k + c;
            }
        }
        const int p = aj_bdd_elt();
        e_type(80, p);
        const double o[3] = {0, 0, 0};
        e_tabfca(3, 1, o, p);
        if (cre_pol(p) != 1) return;
        e_adrpol(0, 3 * NB, v, p);
        e_adrpol(1, 3 * NB, a, p);
        e_adrpol(2, NB, fa, p);
        if (ouvre_bdd_dra() != 0) return;
        traite_bdd_dra(0, dernier_elt());
        fenetre = open_fenetre(10, 1270, 10, 1000);
        if (fenetre < 1) return;
        const int w = fenetre;
        for (int k = -7; k <= 17; k++) ordfen[k] = k;
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = w;
        istate[IS_FENETRE_ACTIVE] = w;
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        indfen[w] = 0;
        bd[w] = indice_passerelle_bdd();
        np[w] = bp[w] = bc[w] = bn[w] = bt[w] = 0;
        bf[w] = gl[w] = 1;
        tp[w] = 10;
        memcpy(ma[w], matrice, sizeof matrice);
        memset(cv[w], '1', LONG_MASQUE_STATE);
        memset(fc[w], '1', LONG_MASQUE_STATE);
        memset(qk[w], '1', LONG_MASQUE_STATE);
        memset(fn[w], '1', LONG_MASQUE_STATE);
        memset(pv[w], '1', LONG_MASQUE_PLAN_STATE);
        memset(fp[w], '1', LONG_MASQUE_PLAN_STATE);
        select_fenetre(w);
        setscale(-2, COLONNES + 2, -2, RANGEES + 2);
        NBCOUL_FAC = 43;
        if (cree_xyz(1, w, &memo[0], &memo[1], &memo[2], &memo[3], matrice) != 1) return;
        // The bands: NBCOUL_FAC equal slices of depth from the nearest to the farthest.
        const double zmin = *std::min_element(z.begin(), z.end()), zmax = *std::max_element(z.begin(), z.end());
        const double pas = (zmax - zmin) / NBCOUL_FAC + tolC;
        for (double zk : z) bande.push_back(std::min(int((zk - zmin) / pas), NBCOUL_FAC - 1));
        ok = true;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

Window fenetre17() { return XtWindow(grx_recup_objet_fen(get_nofen_systeme(17))); }

// The pixel of window 17 at user point (x, y).
void pixel_de(double x, double y, int* px, int* py)
{
    double sx = 0, sy = 0;
    select_fenetre(17);
    usertosys(x, y, &sx, &sy);
    *px = int(std::lround(sx)) - get_xfen_g(17);
    *py = get_yfen_h(17) - int(std::lround(sy));
}

// Every 97th face shows its band colour at its centroid, within a pixel (the faces are three
// pixels wide and each way of filling leaves its own edges), but for a few the axes cover.
bool verifie(benchmark::State& state)
{
    XSync(x11_disp, False);
    XWindowAttributes a;
    XGetWindowAttributes(x11_disp, fenetre17(), &a);
    XImage* im = XGetImage(x11_disp, fenetre17(), 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!im) {
        state.SkipWithError("window 17 could not be read");
        return false;
    }
    int vus = 0, bons = 0;
    for (int k = 0; k < NB; k += 97) {
        int px, py;
        pixel_de(k % COLONNES + 1.0 / 3, k / COLONNES + 1.0 / 3, &px, &py);
        if (px < 1 || py < 1 || px >= a.width - 1 || py >= a.height - 1) continue;
        ++vus;
        const auto attendu = static_cast<unsigned long>(grx_recup_couleur(16 + piece().bande[size_t(k)]));
        bool bon = false;
        for (int dy = -1; dy <= 1 && !bon; ++dy)
            for (int dx = -1; dx <= 1 && !bon; ++dx)
                bon = px + dx >= 0 && py + dy >= 0 && px + dx < a.width && py + dy < a.height &&
                      XGetPixel(im, px + dx, py + dy) == attendu;
        bons += bon;
    }
    XDestroyImage(im);
    if (vus < 1000 || bons < vus * 95 / 100) {
        state.SkipWithError(("faces in their band colour: " + std::to_string(bons) + " of " + std::to_string(vus)).c_str());
        return false;
    }
    return true;
}

// The plain client's painting: the faces' pixels (set up once), sorted by depth from the
// farthest and filled one by one in their band colour into a pixmap, copied to the window.
struct Ancre {
    std::vector<XPoint> sommets;
    std::vector<int> ordre = std::vector<int>(NB);
    GC gc = nullptr;
    Pixmap image = 0;
    unsigned l = 0, h = 0;
    Ancre()
    {
        for (int k = 0; k < NB; ++k) {
            const double i = k % COLONNES, j = k / COLONNES;
            const double s[3][2] = {{i, j}, {i + 1, j}, {i, j + 1}};
            for (const auto& q : s) {
                int px, py;
                pixel_de(q[0], q[1], &px, &py);
                sommets.push_back(XPoint{short(px), short(py)});
            }
        }
        XWindowAttributes a;
        XGetWindowAttributes(x11_disp, fenetre17(), &a);
        l = unsigned(a.width), h = unsigned(a.height);
        image = XCreatePixmap(x11_disp, fenetre17(), l, h, unsigned(a.depth));
        gc = XCreateGC(x11_disp, image, 0, nullptr);
    }
    ~Ancre()
    {
        XFreeGC(x11_disp, gc);
        XFreePixmap(x11_disp, image);
    }
    void peint()
    {
        std::iota(ordre.begin(), ordre.end(), 0);
        std::sort(ordre.begin(), ordre.end(), [](int a, int b) { return piece().z[size_t(a)] < piece().z[size_t(b)]; });
        XSetForeground(x11_disp, gc, static_cast<unsigned long>(grx_recup_couleur(grx_recup_couleur_fond())));
        XFillRectangle(x11_disp, image, gc, 0, 0, l, h);
        int courante = -1;
        for (int k : ordre) {
            const int c = 16 + piece().bande[size_t(k)];
            if (c != courante) XSetForeground(x11_disp, gc, grx_recup_couleur(c)), courante = c;
            XFillPolygon(x11_disp, image, gc, &sommets[size_t(3 * k)], 3, Convex, CoordModeOrigin);
        }
        XCopyArea(x11_disp, image, fenetre17(), gc, 0, 0, l, h, 0, 0);
        XSync(x11_disp, False);
    }
};

// Each drawing checked alone: the window cleared after the check.
bool verifie_et_efface(benchmark::State& state)
{
    if (!verifie(state)) return false;
    XClearWindow(x11_disp, fenetre17());
    return true;
}

void BM_Window17ShadedPainting(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no X server, no memory or no window 17 for the piece");
        return;
    }
    Ancre ancre;
    gxbench::Alternance a(state);
    for (auto _ : state) {
        a.sujet([] {
            plxyz(1, 0, piece().matrice);
            XSync(x11_disp, False);
            return 0;
        });
        if (!a.hors_mesure([&] { return verifie_et_efface(state); })) break;
        a.ancre([&] { ancre.peint(); return 0; });
        if (!a.hors_mesure([&] { return verifie_et_efface(state); })) break;
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

void BM_DepthSortXFillPolygon(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no X server, no memory or no window 17 for the piece");
        return;
    }
    {
        Ancre ancre;
        for (auto _ : state) {
            ancre.peint();
            state.PauseTiming();
            const bool bon = verifie_et_efface(state);
            state.ResumeTiming();
            if (!bon) break;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
    // The later benchmarks find the screen without window 17 and the piece's window.
    Piece& p = piece();
    kill_xyz(1, &p.memo[0], &p.memo[1], &p.memo[2], &p.memo[3]);
    close_fenetre(p.fenetre);
    select_fenetre(gxbench::fenetre().n);
}

// A fixed count, so that each runs once and the second can release window 17 at its end.
BENCHMARK(BM_Window17ShadedPainting)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_DepthSortXFillPolygon)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
