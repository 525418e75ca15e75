// Shared fixture of the benchmarks that draw, pick, re-execute or read pieces: the program
// started once as zvcam starts (zv_demarrage.h: its configuration, switches, start-up piece,
// buffers and windows), then one graphic window of its own of user extent 0..1000.
#pragma once

#include "x11_xt.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bdd.h"
#include "bd_loc.h"
#include "xvfb.h"
#include "zv_demarrage.h"
#include "zvgfx.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace gxbench {

struct Fenetre {
    zvtest::Xvfb* server = nullptr;  // the started program's
    int n = 0;
    bool ok = false;
    Fenetre()
    {
        zvdemarrage::Programme& p = zvdemarrage::programme();
        server = p.server.get();
        if (!p.ok)
            return;
        n = open_fenetre(10, 410, 10, 310);
        if (n < 1)
            return;
        select_fenetre(n);
        setscale(0, 1000, 0, 1000);
        ok = true;
    }
    Window window() const { return XtWindow(grx_recup_objet_fen(get_nofen_systeme(n))); }
};

inline Fenetre& fenetre()
{
    static Fenetre f;
    return f;
}

// A table for nombre elements past the first four, which are added, in place of the started
// program's (its display cache closed with it), and the modeller's tolerances; false, said on
// the error output, when the table cannot be had.
inline bool table_elements(int nombre)
{
    ferme_bdd_dra();
    desalloue_glo_elt();
    MAXELT_gen = nombre + 16;
    if (!alloue_glo_elt()) {
        fprintf(stderr, "no element table\n");
        return false;
    }
    for (int n = 0; n < 4; n++)
        aj_bdd_elt();
    affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
    return true;
}

// Every pixel of a drawable, row by row, once the server has drawn what was sent.
inline std::vector<unsigned long> image(Drawable d)
{
    XSync(x11_disp, False);
    Window racine;
    int x, y;
    unsigned l = 0, h = 0, bord, prof;
    std::vector<unsigned long> v;
    if (!XGetGeometry(x11_disp, d, &racine, &x, &y, &l, &h, &bord, &prof)) return v;
    XImage* im = XGetImage(x11_disp, d, 0, 0, l, h, AllPlanes, ZPixmap);
    if (!im) return v;
    v.reserve(size_t(l) * h);
    for (unsigned j = 0; j < h; j++)
        for (unsigned i = 0; i < l; i++) v.push_back(XGetPixel(im, int(i), int(j)));
    XDestroyImage(im);
    return v;
}

// Window w shows the plan view with every kind, colour, line, layer and plane filter open:
// the kind, colour and line filter that item 308 applies shows everything, and elements keep
// their own colours.
inline void montre_tout(int w)
{
    const double I[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    memcpy(ma[w], I, sizeof I);
    for (char* m : {cv[w], fc[w], qk[w], fn[w]})
        memset(m, '1', LONG_MASQUE_STATE);
    for (char* m : {pv[w], fp[w]})
        memset(m, '1', LONG_MASQUE_PLAN_STATE);
    bstate[BS_FILTRE_FENETRES] = 1;
    for (int d : {8, 9, 306, 10, 307, 549, 122, 34, 38, 41, 59, 65, 144, 191, 192, 332, 333})
        bstate[d] = 1;
    memset(bits_filtre_couleur, '1', LONG_MASQUE_STATE);
    bstate[BS_COULEURS_PROPRES] = 1;
}

// Window w, the only one drawn, shows plane 0 of the current database as montre_tout opens it.
inline void seule_fenetre(int w)
{
    istate[IS_NB_FENETRES] = 1;
    ordfen[1] = w;
    indfen[w] = 0;
    bd[w] = indice_passerelle_bdd();
    np[w] = bp[w] = bc[w] = bn[w] = 0;
    bf[w] = gl[w] = 1;
    montre_tout(w);
}

// A subject and its anchor timed in turn in the same run: each iteration times the subject,
// then, with the benchmark's clock paused, the anchor. The counters give the anchor's time per
// iteration and the ratio of the subject's total real time to the anchor's.
class Alternance {
public:
    explicit Alternance(benchmark::State& s) : state_(s) {}
    ~Alternance()
    {
        if (n_ > 0 && ancre_ > 0) {
            state_.counters["ratio"] = sujet_ / ancre_;
            state_.counters["anchor_ms"] = 1e3 * ancre_ / n_;
        }
    }
    template <class F> auto sujet(F&& f)
    {
        const auto t = std::chrono::steady_clock::now();
        auto r = f();
        sujet_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
        return r;
    }
    // Work of neither, such as reading the window back, with the clock paused.
    template <class F> auto hors_mesure(F&& f)
    {
        state_.PauseTiming();
        auto r = f();
        state_.ResumeTiming();
        return r;
    }
    template <class F> auto ancre(F&& f)
    {
        state_.PauseTiming();
        const auto t = std::chrono::steady_clock::now();
        auto r = f();
        ancre_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
        ++n_;
        state_.ResumeTiming();
        return r;
    }

private:
    benchmark::State& state_;
    double sujet_ = 0, ancre_ = 0;
    int n_ = 0;
};

// The device segment of a segment of user coordinates in the current window, as the pixel
// primitives send it: clipped to the window, each coordinate truncated, y turned about the
// window's height. Nothing is added when no part of it is in the window.
inline void ajoute_segment(std::vector<XSegment>& v, double x1, double y1, double x2, double y2, int H)
{
    double a, b, c, d;
    usertosys(x1, y1, &a, &b);
    usertosys(x2, y2, &c, &d);
    int visible = 0;
    clipseg(&a, &b, &c, &d, &visible);
    if (visible) v.push_back(XSegment{short(int(a)), short(H - int(b)), short(int(c)), short(H - int(d))});
}

// The plain client's drawing of the same device segments: one XDrawSegments in one colour
// through a graphic context of its own, then a round trip so that the server has drawn them.
inline void trace_segments(Drawable d, unsigned long couleur, const std::vector<XSegment>& s)
{
    static GC gc = XCreateGC(x11_disp, d, 0, nullptr);
    XSetForeground(x11_disp, gc, couleur);
    XDrawSegments(x11_disp, d, gc, const_cast<XSegment*>(s.data()), int(s.size()));
    XSync(x11_disp, False);
}

// A drawing of the window against its anchor, in turn: each iteration the subject draws, then
// the anchor, each from a cleared window and timed to the server's round trip; the two images
// must be the same pixels, and the subject's must hold a drawing. The window is cleared before
// the subject draws, so that a subject that draws nothing leaves it of one colour instead of
// showing what the anchor drew. Returns false, the benchmark stopped, when they differ.
template <class S, class A> bool alterne_images(benchmark::State& state, Window d, S&& sujet, A&& ancre)
{
    Alternance a(state);
    for (auto _ : state) {
        a.hors_mesure([&] { XClearWindow(x11_disp, d); XSync(x11_disp, False); return 0; });
        a.sujet([&] { sujet(); XSync(x11_disp, False); return 0; });
        const std::vector<unsigned long> vu = a.hors_mesure([&] { return image(d); });
        if (std::all_of(vu.begin(), vu.end(), [&](unsigned long p) { return p == vu.front(); })) {
            state.SkipWithError("the drawing left the window of one colour");
            return false;
        }
        a.ancre([&] { ancre(); return 0; });
        const bool pareil = a.hors_mesure([&] { return image(d) == vu; });
        if (!pareil) {
            state.SkipWithError("the drawing and its anchor give different pixels");
            return false;
        }
    }
    return true;
}

}  // namespace gxbench
