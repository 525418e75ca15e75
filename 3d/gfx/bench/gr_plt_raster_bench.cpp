// A 2000 x 2000 colour image dithered into PCL planes on an A0 sheet at 300 dpi, against a plain
// fwrite of the same bytes. The plot must hold 2000 rows of three 250-byte planes, and the
// baseline's file must equal the plot file byte for byte.
#include "gx_bench.h"

#include <benchmark/benchmark.h>

#include "gr_plt.h"
#include "zvtest.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using gxbench::fenetre;

constexpr int TAILLE = 2000;
// 2000 dots at 300 dpi in plotter units of 1/1016 inch, rounded up so that int(d * 300 / 1016) is 2000.
constexpr int COTE = 6774;

const std::vector<unsigned char>& image()
{
    static std::vector<unsigned char> im = [] {
        std::vector<unsigned char> v(size_t(3) * TAILLE * TAILLE);
        unsigned graine = 2024;
        for (auto& o : v)
            o = static_cast<unsigned char>((graine = graine * 1103515245u + 12345u) >> 24);
        return v;
    }();
    return im;
}

void configure_a0()
{
    plot = PLOTTER{};
    plot.language = LANG_HPGL2;
    plot.langrast = 2;
    plot.dim[2] = 47560;  // 1189 mm
    plot.dim[3] = 33640;  // 841 mm
    plot.pas = 25;
    plot.nbpen = 8;
    plot.rastres = 300;
    plot.typ = PLT_RASTER | PLT_PALETTE;
}

// Rows of the block: "ESC *b250V" twice and "ESC *b250W" once per row.
bool ligne_complete(const std::string& s)
{
    size_t v = 0, w = 0;
    for (size_t i = s.find("\x1b*b250V"); i != std::string::npos; i = s.find("\x1b*b250V", i + 1))
        ++v;
    for (size_t i = s.find("\x1b*b250W"); i != std::string::npos; i = s.find("\x1b*b250W", i + 1))
        ++w;
    return v == 2 * TAILLE && w == TAILLE && s.find("\x1b*rB") != std::string::npos;
}

// Plots the image on the sheet into `nom` of `dir`, as one plot is made.
void trace_a0(const zvtest::TempDir& dir, const char* nom)
{
    plt_open(dir.path().c_str(), nom, 16);
    plt_stretch_image(const_cast<unsigned char*>(image().data()), nullptr, TAILLE, TAILLE, 1000, 1000,
                      COTE, COTE);
    plt_close();
}

// The bytes of one whole plot of the image, made once in this process; empty if the plot does
// not hold the whole image.
const std::string& plot_de_reference()
{
    static const std::string s = [] {
        zvtest::TempDir dir;
        configure_a0();
        trace_a0(dir, "reference.plt");
        std::string octets = zvtest::read_file(dir.file("reference.plt"));
        return is_plt_ok() && ligne_complete(octets) ? octets : std::string();
    }();
    return s;
}

void BM_raster_2000x2000_on_A0(benchmark::State& state)
{
    if (!fenetre().ok) { state.SkipWithError("no X server"); return; }
    zvtest::TempDir dir;
    configure_a0();
    for (auto _ : state)
        trace_a0(dir, "a0.plt");
    const std::string octets = zvtest::read_file(dir.file("a0.plt"));
    if (!is_plt_ok() || !ligne_complete(octets)) {
        state.SkipWithError("the plot does not hold the whole image");
        return;
    }
    state.counters["bytes"] = double(octets.size());
}
BENCHMARK(BM_raster_2000x2000_on_A0)->Unit(benchmark::kMillisecond);

void BM_raster_same_bytes_fwrite(benchmark::State& state)
{
    if (!fenetre().ok) { state.SkipWithError("no X server"); return; }
    const std::string& octets = plot_de_reference();
    if (octets.empty()) { state.SkipWithError("the plot does not hold the whole image"); return; }
    zvtest::TempDir dir;
    const std::string nom = dir.file("copie.plt");
    for (auto _ : state) {
        FILE* f = std::fopen(nom.c_str(), "wb");
        if (!f) { state.SkipWithError("cannot write"); return; }
        std::fwrite(octets.data(), 1, octets.size(), f);
        std::fclose(f);
    }
    if (zvtest::read_file(nom) != octets)
        state.SkipWithError("the copy differs");
    state.counters["bytes"] = double(octets.size());
}
BENCHMARK(BM_raster_same_bytes_fwrite)->Unit(benchmark::kMillisecond);

}  // namespace
