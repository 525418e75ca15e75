// Polylines in user coordinates, converted and clipped segment by segment to the window, against
// raw XDrawLines of the same pixel polylines on the same private X server.
#include "x11_xt.h"

#include "ba_sta.h"
#include "bd_loc.h"
#include "xvfb.h"
#include "zvgfx.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Fenetre {
    std::unique_ptr<zvtest::Xvfb> server;
    int n = 0;
    bool ok = false;
    Fenetre()
    {
        server = std::make_unique<zvtest::Xvfb>(24);
        if (!server->ok() || alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) || alloue_init(nullptr)) return;
        istate[234] = 1280;
        istate[235] = 1024;
        rstate[225] = 1.0;
        if (grx_alloue_base_fenetres() || grx_alloue_base_boutons()) return;
        grx_determine_palette_trace();
        grx_determine_palette_icone();
        if (initperif(nullptr) != 0 || opengfxkbd() != 0) return;
        firstinitgrafix();
        init_grafix(1);
        n = open_fenetre(10, 410, 10, 310);
        if (n < 1) return;
        select_fenetre(n);
        setscale(0, 1000, 0, 1000);
        ok = true;
    }
    Window window() const { return XtWindow(grx_recup_objet_fen(get_nofen_systeme(n))); }
};

Fenetre& fenetre()
{
    static Fenetre f;
    return f;
}

// 1,000 polylines of 16 points in user coordinates, half their points outside the window, every
// one through the user point (500, 500).
const std::vector<std::vector<double>>& polylines()
{
    static std::vector<std::vector<double>> p = [] {
        std::vector<std::vector<double>> v(1000);
        for (int i = 0; i < 1000; ++i)
            for (int k = 0; k < 16; ++k) {
                double x = -500 + (k * 125 + i) % 2000, y = k % 2 ? -300.0 + i % 200 : 1300.0 - i % 200;
                if (k == 8) { x = 500; y = 500; }
                v[size_t(i)].insert(v[size_t(i)].end(), {x, y, 0.0});
            }
        return v;
    }();
    return p;
}

bool verifie(benchmark::State& state)
{
    Fenetre& f = fenetre();
    XSync(x11_disp, False);
    double px, py;
    usertosys(500, 500, &px, &py);
    int H = grx_recup_hauteur_fenetre(get_nofen_systeme(f.n));
    XImage* im = XGetImage(x11_disp, f.window(), (int)px, H - (int)py, 1, 1, AllPlanes, ZPixmap);
    unsigned long p = im ? XGetPixel(im, 0, 0) : ~0UL;
    if (im) XDestroyImage(im);
    if (p != (unsigned long)grx_recup_couleur(lecattribut_tracer_couleur())) {
        state.SkipWithError("the drawing did not reach the window");
        return false;
    }
    return true;
}

void efface()
{
    sysclearall();
    XSync(x11_disp, False);
}

void BM_xpolyline_clipped(benchmark::State& state)
{
    if (!fenetre().ok) { state.SkipWithError("no X server"); return; }
    sysattribut_tracer(0, 9, 0, 0, 0);
    gere_clipping(1);
    efface();
    for (auto& p : polylines()) xpolyline(const_cast<double*>(p.data()), 16);
    if (!verifie(state)) return;
    for (auto _ : state) {
        for (auto& p : polylines()) xpolyline(const_cast<double*>(p.data()), 16);
        XSync(x11_disp, False);
    }
    gere_clipping(0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_xpolyline_clipped)->Unit(benchmark::kMillisecond);

void BM_raw_XDrawLines(benchmark::State& state)
{
    Fenetre& f = fenetre();
    if (!f.ok) { state.SkipWithError("no X server"); return; }
    sysattribut_tracer(0, 9, 0, 0, 0);
    efface();
    int H = grx_recup_hauteur_fenetre(get_nofen_systeme(f.n));
    std::vector<std::vector<XPoint>> px;
    for (auto& p : polylines()) {
        std::vector<XPoint> q;
        for (int k = 0; k < 16; k++) {
            double x, y;
            usertosys(p[3 * k], p[3 * k + 1], &x, &y);
            q.push_back(XPoint{short(x), short(H - (int)y)});
        }
        px.push_back(q);
    }
    GC gc = XCreateGC(x11_disp, f.window(), 0, nullptr);
    XSetForeground(x11_disp, gc, (unsigned long)grx_recup_couleur(lecattribut_tracer_couleur()));
    for (auto& q : px) XDrawLines(x11_disp, f.window(), gc, q.data(), 16, CoordModeOrigin);
    if (!verifie(state)) { XFreeGC(x11_disp, gc); return; }
    for (auto _ : state) {
        for (auto& q : px) XDrawLines(x11_disp, f.window(), gc, q.data(), 16, CoordModeOrigin);
        XSync(x11_disp, False);
    }
    XFreeGC(x11_disp, gc);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_raw_XDrawLines)->Unit(benchmark::kMillisecond);

}  // namespace
