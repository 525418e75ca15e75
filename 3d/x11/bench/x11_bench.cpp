// Polylines per second through the layer against raw XDrawLines on the same private X server, and
// the X requests that 10,000 segments of one attribute set cost against one XChangeGC each.
#include "x11_bench_layer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Compares the layer with direct Xlib calls on one window, first by polylines drawn, then by X
// requests sent. Every benchmark draws in a trace colour of its own, 12 to 15, and ends by having
// drawn read pixel (200, 150), so what an earlier one left there does not count as its result. The
// window and the polylines are built once and shared. XSync marks the limits of the measured work.
const int W = 400, H = 300;

using x11bench::Layer;

Layer& layer()
{
    static Layer l(10, 10, W, H);
    return l;
}

// The same 1,000 polylines of 16 points for both sides, every one through pixel (200, 150).
const std::vector<std::vector<GRX_POINT_POLY>>& polylines()
{
    static std::vector<std::vector<GRX_POINT_POLY>> p = [] {
        std::vector<std::vector<GRX_POINT_POLY>> v(1000);
        for (int i = 0; i < 1000; ++i)
            for (int k = 0; k < 16; ++k) {
                // Polyline 0 starts (0, 280), (25, 20), (50, 280). Even points stay within rows
                // 181 to 280 and odd ones within 20 to 119, so the lines zigzag; x wraps at 400.
                int x = (k * 25 + i) % W, y = (k % 2 ? 20 + i % 100 : 280 - i % 100);
                // The ninth point is forced onto the pixel that drawn reads, whatever i is.
                if (k == 8) { x = 200; y = 150; }
                v[size_t(i)].push_back(GRX_POINT_POLY{int16_t(x), int16_t(y)});
            }
        return v;
    }();
    return p;
}

// Syncs first, since drawing requests may still be queued. A missing image counts as all ones and
// so fails the comparison with a 24-bit pixel.
bool drawn(benchmark::State& state, unsigned long attendu)
{
    XSync(x11_disp, False);
    XImage* im = XGetImage(x11_disp, layer().window(), 200, 150, 1, 1, AllPlanes, ZPixmap);
    unsigned long p = im ? XGetPixel(im, 0, 0) : ~0UL;
    if (im) XDestroyImage(im);
    if (p != attendu) {
        state.SkipWithError("the drawing did not reach the window");
        return false;
    }
    return true;
}

void BM_polylines_grx(benchmark::State& state)
{
    if (!layer().ok) { state.SkipWithError("no display"); return; }
    GRX_POLY p{};
    p.nofen = layer().nofen;
    p.attrib = GRX_ATTRIBUTS_TRACER{0, 12, 0, 0, 0, 0};
    for (auto _ : state) {
        for (auto& l : polylines()) {
            // p points into the shared set, which the raw benchmark also reads; nothing is copied
            // here.
            p.points = const_cast<GRX_POINT_POLY*>(l.data());
            p.npoints = int32_t(l.size());
            grx_trace_polyline(p);
        }
        XSync(x11_disp, False);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(polylines().size()));
    drawn(state, static_cast<unsigned long>(grx_recup_couleur(12)));
}

void BM_polylines_raw_XDrawLines(benchmark::State& state)
{
    if (!layer().ok) { state.SkipWithError("no display"); return; }
    GC raw = XCreateGC(x11_disp, layer().window(), 0, nullptr);
    XSetForeground(x11_disp, raw, static_cast<unsigned long>(grx_recup_couleur(13)));
    for (auto _ : state) {
        // The cast holds only while GRX_POINT_POLY has the layout of XPoint: two shorts, x first.
        for (auto& l : polylines())
            XDrawLines(x11_disp, layer().window(), raw, reinterpret_cast<XPoint*>(const_cast<GRX_POINT_POLY*>(l.data())),
                       int(l.size()), CoordModeOrigin);
        XSync(x11_disp, False);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(polylines().size()));
    drawn(state, static_cast<unsigned long>(grx_recup_couleur(13)));
    XFreeGC(x11_disp, raw);
}

// Requests for 10,000 segments of 2-pixel solid lines: the attribute memo sends the context once;
// the baseline asks for the same context change before every segment (Xlib's own cache of the
// context's values then decides what travels).
void BM_segments_requests_grx(benchmark::State& state)
{
    if (!layer().ok) { state.SkipWithError("no display"); return; }
    GRX_SEGMENT s{};
    s.nofen = layer().nofen;
    s.attrib = GRX_ATTRIBUTS_TRACER{0, 14, 0, 0, 0, 1};
    unsigned long requetes = 0;
    for (auto _ : state) {
        // Forgetting the memo makes every iteration pay for sending the context once, so the count
        // does not depend on what ran before.
        grx_init_memo_attrib();
        XSync(x11_disp, False);
        // The difference of two NextRequest values is the number of requests issued between them.
        // Both XSync calls lie outside, so their own requests are not counted.
        unsigned long avant = NextRequest(x11_disp);
        for (int i = 0; i < 10000; ++i) {
            // Segment 0 runs from (0, 0) to (399, 299), segment 399 from (399, 0) to (0, 299),
            // then the pattern repeats.
            s.x1 = i % W; s.y1 = 0; s.x2 = W - 1 - i % W; s.y2 = H - 1;
            grx_trace_segment(s);
        }
        requetes = NextRequest(x11_disp) - avant;
        XSync(x11_disp, False);
    }
    state.counters["requests"] = double(requetes);
    // A last horizontal line through row 150 sets the pixel that drawn reads, after the count is
    // taken.
    GRX_SEGMENT c = s;
    c.x1 = 0; c.y1 = 150; c.x2 = W - 1; c.y2 = 150;
    c.attrib.type_trait = 0;
    grx_trace_segment(c);
    drawn(state, static_cast<unsigned long>(grx_recup_couleur(14)));
}

void BM_segments_requests_XChangeGC_each(benchmark::State& state)
{
    if (!layer().ok) { state.SkipWithError("no display"); return; }
    GC raw = XCreateGC(x11_disp, layer().window(), 0, nullptr);
    unsigned long requetes = 0;
    // Only the four fields named in the XChangeGC mask are read, so the others may stay unset.
    XGCValues v;
    v.foreground = static_cast<unsigned long>(grx_recup_couleur(15));
    v.background = static_cast<unsigned long>(grx_recup_couleur(0));
    v.line_width = 2;
    v.line_style = LineSolid;
    for (auto _ : state) {
        XSync(x11_disp, False);
        unsigned long avant = NextRequest(x11_disp);
        for (int i = 0; i < 10000; ++i) {
            XChangeGC(x11_disp, raw, GCForeground | GCBackground | GCLineWidth | GCLineStyle, &v);
            XDrawLine(x11_disp, layer().window(), raw, i % W, 0, W - 1 - i % W, H - 1);
        }
        requetes = NextRequest(x11_disp) - avant;
        XSync(x11_disp, False);
    }
    state.counters["requests"] = double(requetes);
    XDrawLine(x11_disp, layer().window(), raw, 0, 150, W - 1, 150);
    drawn(state, static_cast<unsigned long>(grx_recup_couleur(15)));
    XFreeGC(x11_disp, raw);
}

// Wall-clock time is used because the server draws in another process, whose work the benchmark's
// own CPU time leaves out.
BENCHMARK(BM_polylines_grx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_polylines_raw_XDrawLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_segments_requests_grx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_segments_requests_XChangeGC_each)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
