// Polylines in user coordinates, converted and clipped segment by segment to the window, against
// raw XDrawLines of the same pixel polylines on the same private X server; the message line
// shown 100,000 times with one text, against writing that text into the field each time.
#include "x11_xt.h"

#include "ba_sta.h"
#include "bd_loc.h"
#include "xvfb.h"
#include "zvgfx.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"
#include "zvtest.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using gxbench::Fenetre;
using gxbench::fenetre;

// 1,000 polylines of 16 points in user coordinates, half their points outside the window, every
// one through the user point (500, 500).
const std::vector<std::vector<double>>& polylines()
{
    // Built on the first call and kept for the whole run, so both polyline benchmarks draw
    // identical points and neither times their generation.
    static std::vector<std::vector<double>> p = [] {
        std::vector<std::vector<double>> v(1000);
        for (int i = 0; i < 1000; ++i)
            for (int k = 0; k < 16; ++k) {
                // Odd points lie below the 0..1000 extent (y from -300 to -101) and even ones
                // above it (1101 to 1300), so a segment between them crosses the full height. For
                // i = 0, point 0 is (-500, 1300) and point 1 is (-375, -300).
                double x = -500 + (k * 125 + i) % 2000, y = k % 2 ? -300.0 + i % 200 : 1300.0 - i % 200;
                // This is the point whose pixel verifie reads back; moving it means changing the
                // coordinates there too.
                if (k == 8) { x = 500; y = 500; }
                // Three doubles per point, z being 0, hence the 3 * k stride in the raw benchmark.
                v[size_t(i)].insert(v[size_t(i)].end(), {x, y, 0.0});
            }
        return v;
    }();
    return p;
}

// Reads back the one pixel at user point (500, 500) and compares it with the current tracing
// colour. On a mismatch it has already marked the benchmark as skipped, so the caller only has to
// return.
bool verifie(benchmark::State& state)
{
    Fenetre& f = fenetre();
    XSync(x11_disp, False);
    double px, py;
    usertosys(500, 500, &px, &py);
    int H = grx_recup_hauteur_fenetre(get_nofen_systeme(f.n));
    XImage* im = XGetImage(x11_disp, f.window(), (int)px, H - (int)py, 1, 1, AllPlanes, ZPixmap);
    // A null image becomes ~0UL, so a failed read is handled as a pixel value instead of being
    // dereferenced.
    unsigned long p = im ? XGetPixel(im, 0, 0) : ~0UL;
    if (im) XDestroyImage(im);
    if (p != (unsigned long)grx_recup_couleur(lecattribut_tracer_couleur())) {
        state.SkipWithError("the drawing did not reach the window");
        return false;
    }
    return true;
}

// Waits for the server to finish clearing, so that pixels left by an earlier benchmark cannot
// satisfy verifie and the clearing is not counted in the timed loop.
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
    // Drawn once before timing, for verifie to check; the timed loop reads nothing back.
    for (auto& p : polylines()) xpolyline(const_cast<double*>(p.data()), 16);
    if (!verifie(state)) return;
    for (auto _ : state) {
        for (auto& p : polylines()) xpolyline(const_cast<double*>(p.data()), 16);
        // Inside the timed loop, so that an iteration includes the server's drawing and not just
        // the queuing of requests.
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
    // Conversion to pixels happens before timing, so the loop below measures XDrawLines alone.
    for (auto& p : polylines()) {
        std::vector<XPoint> q;
        for (int k = 0; k < 16; k++) {
            double x, y;
            usertosys(p[3 * k], p[3 * k + 1], &x, &y);
            // User y grows upwards and X's downwards, hence H - y, with the same truncation as in
            // verifie.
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

// The band's message field in the bench window, the general message file bound.
int champ_message()
{
    // The field is created once and shared by both message benchmarks. A failure is kept as -1
    // too, so later calls do not try again.
    static int nobou = [] {
        Fenetre& f = fenetre();
        if (!f.ok) return -1;
        std::string msg = (zvtest::source_dir() / "data" / "msg").string();
        char t[256];
        init_msg_std();
        if (f_me_open(msg.c_str(), t) != 0) return -1;
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = 32;
        b.attrib = 0x11;
        b.x = 10;
        b.y = 10;
        b.largeur = 300;
        b.hauteur = 24;
        b.tabi[0] = 30;
        b.fen_mere = get_nofen_systeme(f.n);
        if (grx_cree_bouton(&b) != 0) return -1;
        return b.nobou;
    }();
    return nobou;
}

// Compares the whole text exactly, trailing blank included.
bool montre(benchmark::State& state, int nobou, const char* attendu)
{
    char t[256];
    grx_recup_texte_bouton(nobou, t, sizeof t);
    if (strcmp(t, attendu) != 0) {
        state.SkipWithError("the field does not show the message");
        return false;
    }
    return true;
}

void BM_dispm_same_text(benchmark::State& state)
{
    int nobou = champ_message();
    if (nobou < 0) { state.SkipWithError("no X server or message file"); return; }
    // Directs dispm to the bench's field; set back to -1 after the loop.
    Zone_info.Bou_mess.nobou = nobou;
    memo_mess[0] = 0;
    // The first display is made and synchronised before timing, so the loop sees only repeats of a
    // text already shown.
    dispm(1279, 0);
    XSync(x11_disp, False);
    for (auto _ : state) {
        // XNextRequest is the serial number the next request will take, so one request queued by
        // the loop would raise it by one. Equal values before and after show that nothing was
        // sent.
        unsigned long avant = XNextRequest(x11_disp);
        for (int i = 0; i < 100000; i++) dispm(1279, 0);
        // Leaves by break, not return, so that the field number is still reset below.
        if (XNextRequest(x11_disp) != avant) { state.SkipWithError("an unchanged text sent X requests"); break; }
    }
    montre(state, nobou, "System error ");
    Zone_info.Bou_mess.nobou = -1;
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_dispm_same_text)->Unit(benchmark::kMillisecond);

void BM_field_written_each_time(benchmark::State& state)
{
    int nobou = champ_message();
    if (nobou < 0) { state.SkipWithError("no X server or message file"); return; }
    for (auto _ : state) {
        for (int i = 0; i < 100000; i++) {
            char t[256];
            litmess(1279, 0, t);
            // The blank gives the same "System error " that montre expects from the dispm
            // benchmark.
            strcat(t, " ");
            grx_change_texte(nobou, t);
        }
        XSync(x11_disp, False);
    }
    montre(state, nobou, "System error ");
    state.SetItemsProcessed(state.iterations() * 100000);
}
// One iteration already holds 100,000 writes, so the library is not left to choose a count.
BENCHMARK(BM_field_written_each_time)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
