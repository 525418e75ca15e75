// A 1280 x 1024 colour image put through the layer against a plain conversion and raw XPutImage
// into the same window and off-screen copy; triangles per second of the scan conversion against
// a per-pixel inside test over each triangle's bounding box.
#include "../x11_bench_layer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Times one image sent to a window in two ways, then one set of triangles filled in two ways. The
// window layer, the image and the triangles are built on first use and shared by the benchmarks
// that need them. The image pair clears the window, runs its timed loop, then reads sample pixels
// back from the window and its copy. The triangle pair compares both fills before its timed loop.
// A check that fails ends in SkipWithError, so a fast result cannot come from a drawing that went
// missing.
const int W = 1280, H = 1024;

using x11bench::Layer;

Layer& layer()
{
    // The image benchmarks need the window's off-screen copy too.
    static Layer l = [] {
        Layer n(0, 0, W, H);
        // copie() is reached only if the constructor succeeded, since it looks up the window by
        // its number.
        n.ok = n.ok && n.copie() != 0;
        return n;
    }();
    return l;
}

// Blue, green, red of trace colour 8 + (x + y) % 24 at every pixel.
const std::vector<unsigned char>& image()
{
    static std::vector<unsigned char> v = [] {
        std::vector<unsigned char> b(size_t(W) * H * 3);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // For x = 20, y = 5 the colour is 8 + 25 % 24 = 9, stored at byte (5 * 1280 + 20)
                // * 3 = 19260.
                int rgb[3];
                grx_recup_rgb(8 + (x + y) % 24, rgb);
                unsigned char* p = &b[(size_t(y) * W + size_t(x)) * 3];
                p[0] = uint8_t(rgb[2]); p[1] = uint8_t(rgb[1]); p[2] = uint8_t(rgb[0]);
            }
        return b;
    }();
    return v;
}

// Samples (17, 5), (317, 255), (617, 505) and (917, 755), which expect trace colours 30, 28, 26
// and 24. XSync first makes the server finish the drawing. If XGetImage gives no image, p becomes
// all ones, which is no 24-bit pixel.
bool verifie(benchmark::State& state, Drawable d)
{
    XSync(x11_disp, False);
    for (int k = 0; k < 4; ++k) {
        int x = 17 + 300 * k, y = 5 + 250 * k;
        XImage* im = XGetImage(x11_disp, d, x, y, 1, 1, AllPlanes, ZPixmap);
        unsigned long p = im ? XGetPixel(im, 0, 0) : ~0UL;
        if (im) XDestroyImage(im);
        if (p != static_cast<unsigned long>(grx_recup_couleur(8 + (x + y) % 24))) {
            state.SkipWithError("the image did not reach the window and its copy");
            return false;
        }
    }
    return true;
}

// Wipes the window so that an image left by an earlier benchmark cannot satisfy verifie there.
// XClearWindow paints with the window's background, hence the order; XSync keeps this work out of
// the timed loop.
void efface()
{
    XSetWindowBackground(x11_disp, layer().window(), 0);
    XClearWindow(x11_disp, layer().window());
    XSync(x11_disp, False);
}

void BM_image_1280x1024_grx(benchmark::State& state)
{
    if (!layer().ok) { state.SkipWithError("no display"); return; }
    // A copy of its own, because the call below gets a writable pointer and image() is shared.
    std::vector<unsigned char> pixels = image();
    efface();
    for (auto _ : state) {
        grx_alloue_image_reel(1, layer().nofen);
        grx_trace_image_reel_xy(1, layer().nofen, pixels.data(), nullptr, W, H, 0, 0);
        // Waits for the server, so an iteration includes its drawing and not just the queuing of
        // requests.
        XSync(x11_disp, False);
    }
    state.SetItemsProcessed(state.iterations());
    if (verifie(state, layer().window())) verifie(state, layer().copie());
}

void BM_image_1280x1024_raw_XPutImage(benchmark::State& state)
{
    if (!layer().ok) { state.SkipWithError("no display"); return; }
    const std::vector<unsigned char>& pixels = image();
    efface();
    GC raw = XCreateGC(x11_disp, layer().window(), 0, nullptr);
    std::vector<char> buf(size_t(W) * H * 4);
    for (auto _ : state) {
        // The image borrows buf: 32 bits a pixel, 4 * W bytes a row, no padding.
        XImage* im = XCreateImage(x11_disp, x11_vis, 24, ZPixmap, 0, buf.data(), W, H, 32, 4 * W);
        for (int i = 0; i < W * H; ++i) {
            const unsigned char* p = &pixels[size_t(i) * 3];
            // Bytes are blue, green, red, so p[2] is shifted to the red position of the server's
            // pixel.
            uint32_t v = uint32_t(p[2]) << dec_red | uint32_t(p[1]) << dec_green | uint32_t(p[0]) << dec_blue;
            memcpy(&buf[size_t(i) * 4], &v, 4);  // the host's order, which Xlib tells the server
        }
        XPutImage(x11_disp, layer().window(), raw, im, 0, 0, 0, 0, W, H);
        XPutImage(x11_disp, layer().copie(), raw, im, 0, 0, 0, 0, W, H);
        XSync(x11_disp, False);
        // XDestroyImage would free data, which belongs to the vector; it must be detached first.
        im->data = nullptr;
        XDestroyImage(im);
    }
    state.SetItemsProcessed(state.iterations());
    if (verifie(state, layer().window())) verifie(state, layer().copie());
    XFreeGC(x11_disp, raw);
}

struct Tri { GRX_POINT_POLY a, b, c; };

// The same 10,000 triangles of up to 200 pixels a side for both sides.
const std::vector<Tri>& triangles()
{
    static std::vector<Tri> t = [] {
        std::mt19937 g(5);
        // The largest corner is 1079 + 200 = 1279 across and 823 + 200 = 1023 down, so no vertex
        // leaves the image and neither fill needs clipping.
        std::uniform_int_distribution<int> cx(1, W - 201), cy(1, H - 201), d(0, 200);
        std::vector<Tri> v;
        for (int i = 0; i < 10000; ++i) {
            int x = cx(g), y = cy(g);
            auto p = [&] { return GRX_POINT_POLY{int16_t(x + d(g)), int16_t(y + d(g))}; };
            v.push_back({p(), p(), p()});
        }
        return v;
    }();
    return t;
}

// Fill by testing every pixel of the bounding box against the three edges.
void remplit_par_pixel(std::vector<unsigned char>& b, const Tri& t, unsigned char c)
{
    int x0 = std::min({t.a.x, t.b.x, t.c.x}), x1 = std::max({t.a.x, t.b.x, t.c.x});
    int y0 = std::min({t.a.y, t.b.y, t.c.y}), y1 = std::max({t.a.y, t.b.y, t.c.y});
    // Cross product whose sign tells the side of edge p-q on which the pixel lies; zero is on the
    // edge.
    auto e = [](GRX_POINT_POLY p, GRX_POINT_POLY q, int x, int y) {
        return int64_t(q.x - p.x) * (y - p.y) - int64_t(q.y - p.y) * (x - p.x);
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // For (0,0), (10,0), (0,10), pixel (2,3) gives 30, 50, 20 and is filled; pixel (8,8)
            // gives 80, -60, 80 and is not. Accepting all signs negative too makes the vertex
            // order irrelevant.
            int64_t e0 = e(t.a, t.b, x, y), e1 = e(t.b, t.c, x, y), e2 = e(t.c, t.a, x, y);
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) b[size_t(y) * W + size_t(x)] = c;
        }
}

// Pixels where the two fills of the whole set disagree, against the pixels they cover.
bool memes_remplissages(benchmark::State& state)
{
    std::vector<unsigned char> a(size_t(W) * H), b(size_t(W) * H);
    long ecarts = 0, pleins = 0;
    for (size_t i = 0; i < 200; ++i) {
        // Both buffers are cleared for every triangle, so an overlap cannot hide a difference.
        std::fill(a.begin(), a.end(), 0);
        std::fill(b.begin(), b.end(), 0);
        const Tri& t = triangles()[i];
        remplit_tableau_triangles_reel(a.data(), t.a, t.b, t.c, 1, H, W);
        remplit_par_pixel(b, t, 1);
        for (size_t k = 0; k < a.size(); ++k) {
            ecarts += a[k] != b[k];
            pleins += b[k];
        }
    }
    // The two differ only along the edges.
    if (ecarts * 10 > pleins) {
        // With 50,000 covered pixels, 5,000 differences pass and 5,001 are refused.
        state.SkipWithError("the scan conversion does not cover what the inside test covers");
        return false;
    }
    // pleins is not zero: the inside test fills at least the vertices.
    state.counters["edge_pixels_differing_pct"] = 100.0 * double(ecarts) / double(pleins);
    return true;
}

void BM_triangles_scan_conversion(benchmark::State& state)
{
    std::vector<unsigned char> b(size_t(W) * H, 0);
    // Runs before the loop, so the comparison is not timed.
    if (!memes_remplissages(state)) return;
    for (auto _ : state) {
        // The colour changes with each triangle and wraps from 255 to 0.
        unsigned char c = 1;
        for (const Tri& t : triangles()) remplit_tableau_triangles_reel(b.data(), t.a, t.b, t.c, c++, H, W);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(triangles().size()));
}

void BM_triangles_per_pixel_inside_test(benchmark::State& state)
{
    std::vector<unsigned char> b(size_t(W) * H, 0);
    if (!memes_remplissages(state)) return;
    for (auto _ : state) {
        unsigned char c = 1;
        for (const Tri& t : triangles()) remplit_par_pixel(b, t, c++);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(triangles().size()));
}

}  // namespace

BENCHMARK(BM_image_1280x1024_grx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_image_1280x1024_raw_XPutImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_triangles_scan_conversion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_triangles_per_pixel_inside_test)->Unit(benchmark::kMillisecond);
