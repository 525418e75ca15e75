// Plot files: bytes and time for 100,000 segments of connected polylines written by the plot writer,
// against a writer of the same commands that suppresses nothing; both files must draw the same
// lines. Stroke text: characters drawn with the built-in font through the text drawing, against
// one XDrawSegments of the same strokes on the same private X server, measured in turn; both must
// give the same pixels.
#include "gx_bench.h"

#include <benchmark/benchmark.h>

#include "zvtest.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

using gxbench::Fenetre;
using gxbench::fenetre;

// 1,000 polylines of 100 segments in the window layer's frame, pen and line type per polyline.
struct Polyligne {
    int pen, trait;
    std::vector<std::pair<int, int>> points;
};

const std::vector<Polyligne>& polylignes()
{
    static std::vector<Polyligne> v = [] {
        std::vector<Polyligne> p(1000);
        unsigned graine = 12345;
        auto hasard = [&] { return (graine = graine * 1103515245u + 12345u) >> 16; };
        for (int i = 0; i < 1000; i++) {
            p[size_t(i)].pen = 1 + i % 4;
            p[size_t(i)].trait = i % 3;
            int x = int(hasard() % 10000), y = int(hasard() % 7000);
            for (int k = 0; k <= 100; k++) {
                p[size_t(i)].points.push_back({x, y});
                // Every step moves, so that each of the 100,000 segments draws.
                int nx = x, ny = y;
                while (nx == x && ny == y) {
                    nx = std::clamp(x + int(hasard() % 201) - 100, 0, 10000);
                    ny = std::clamp(y + int(hasard() % 201) - 100, 0, 7000);
                }
                x = nx;
                y = ny;
            }
        }
        return p;
    }();
    return v;
}

void configure_plot()
{
    plot = PLOTTER{};
    plot.language = LANG_HPGL2;
    plot.dim[2] = 10000;
    plot.dim[3] = 7000;
    plot.pas = 25;
    plot.nbpen = 8;
    plot.typ = PLT_EPAISSEUR;
}

// The lines a plot draws, as (pen, line type, x1, y1, x2, y2), read back from its PU, PD, PA, SP
// and LT commands.
std::vector<std::tuple<int, int, int, int, int, int>> lignes(const std::string& s)
{
    std::vector<std::tuple<int, int, int, int, int, int>> out;
    int pen = 0, lt = 0, x = 0, y = 0;
    bool bas = false;
    for (size_t i = 0; i + 1 < s.size(); i++) {
        if (s[i] < 'A' || s[i] > 'Z' || s[i + 1] < 'A' || s[i + 1] > 'Z')
            continue;
        std::string m = s.substr(i, 2);
        const char* a = s.c_str() + i + 2;
        int u, v;
        if (m == "SP" && sscanf(a, "%d", &u) == 1)
            pen = u;
        else if (m == "LT")
            lt = sscanf(a, "%d", &u) == 1 ? u : 0;
        else if ((m == "PU" || m == "PD" || m == "PA") && sscanf(a, "%d,%d", &u, &v) == 2) {
            if (m == "PD" || (m == "PA" && bas))
                out.emplace_back(pen, lt, x, y, u, v);
            bas = m == "PD" || (m == "PA" && bas);
            x = u;
            y = v;
        }
    }
    return out;
}

// Writes every command of every segment, pen, line type, width, move and line, as they come.
void ecrit_sans_suppression(FILE* f, const std::vector<Polyligne>& pl)
{
    static const int type_plt[3] = {0, 5, 2};
    fputs("\x1b.(\x1b%-1BBPIN;PS10000,7000IP0,0,10000,7000SC0,10000,0,7000WU0FT", f);
    for (const Polyligne& p : pl)
        for (size_t k = 1; k < p.points.size(); k++) {
            if (type_plt[p.trait])
                fprintf(f, "SP%dLT%d,16,1PW0.13", p.pen, type_plt[p.trait]);
            else
                fprintf(f, "SP%dLTPW0.13", p.pen);
            fprintf(f, "PU%d,%dPD%d,%d", p.points[k - 1].first, 7000 - p.points[k - 1].second, p.points[k].first,
                    7000 - p.points[k].second);
        }
    fputs("PU0,0PUSP0PG;\x1b.)", f);
}

// The polylines segment by segment, as the pixel primitives hand them to the plot writer.
void trace_polylignes()
{
    for (const Polyligne& p : polylignes()) {
        GRX_SEGMENT s{};
        s.attrib.coul_trace = p.pen;
        s.attrib.type_trait = p.trait;
        for (size_t k = 1; k < p.points.size(); k++) {
            std::tie(s.x1, s.y1) = p.points[k - 1];
            std::tie(s.x2, s.y2) = p.points[k];
            plt_trace_segment(s);
        }
    }
}

void BM_plot_100000_segments(benchmark::State& state)
{
    if (!fenetre().ok) { state.SkipWithError("no X server"); return; }
    zvtest::TempDir dir;
    configure_plot();
    std::string contenu;
    for (auto _ : state) {
        plt_open(dir.path().c_str(), "bench.plt", 16);
        trace_polylignes();
        plt_close();
    }
    contenu = zvtest::read_file(dir.file("bench.plt"));
    if (!is_plt_ok() || lignes(contenu).size() != 100000) {
        state.SkipWithError("the plot does not draw the 100,000 segments");
        return;
    }
    state.counters["bytes"] = double(contenu.size());
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_plot_100000_segments)->Unit(benchmark::kMillisecond);

void BM_plot_100000_segments_nothing_suppressed(benchmark::State& state)
{
    zvtest::TempDir dir;
    for (auto _ : state) {
        FILE* f = fopen(dir.file("brut.plt").c_str(), "wb");
        ecrit_sans_suppression(f, polylignes());
        fclose(f);
    }
    std::string brut = zvtest::read_file(dir.file("brut.plt"));
    // The same lines as the plot writer draws, configured once the program has read its own
    // plotter configuration.
    if (!fenetre().ok) { state.SkipWithError("no X server"); return; }
    configure_plot();
    plt_open(dir.path().c_str(), "ref.plt", 16);
    trace_polylignes();
    plt_close();
    auto a = lignes(brut), b = lignes(zvtest::read_file(dir.file("ref.plt")));
    if (a.size() != 100000 || a != b) {
        state.SkipWithError("the two writers do not draw the same lines");
        return;
    }
    state.counters["bytes"] = double(brut.size());
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_plot_100000_segments_nothing_suppressed)->Unit(benchmark::kMillisecond);

// Six lines of 16 characters, one pixel a font unit, in pixel units of the bench window.
const std::vector<std::string>& lignes_texte()
{
    static std::vector<std::string> t = {"ZORVAN 3D CADCAM", "abcdefghijklmnop", "0123456789+-*/=%",
                                         "QRSTUVWXYZ@#&{}~", "qrstuvwxyz()[]<>", "Plot 1:50 A0 v.2"};
    return t;
}

struct Texte {
    int g = 0, b = 0;
    Texte()
    {
        Fenetre& f = fenetre();
        g = get_xfen_g(f.n);
        b = get_yfen_b(f.n);
        put_xut_min(f.n, 0);
        put_xut_max(f.n, get_xfen_d(f.n) - g);
        put_yut_min(f.n, 0);
        put_yut_max(f.n, get_yfen_h(f.n) - b);
        put_xutsys(f.n, 1.0);
        put_yutsys(f.n, 1.0);
        hauteurlabel = 36;
        largeurlabel = espacelabel = 22;
        inclinaison(0);
        slantlabel = 0;
        mirorlabel = 1;
        englabel = &engmenu;
        sysattribut_tracer(0, 9, 0, 0, 0);
    }
    ~Texte() { setscale(0, 1000, 0, 1000); }
    static int y(size_t ligne) { return 8 + 40 * int(5 - ligne); }
};

std::vector<unsigned long> image(void) { return gxbench::image(fenetre().window()); }

// The strokes of the six lines as device segments, from the font's table.
std::vector<XSegment> traits_texte(const Texte& t)
{
    Fenetre& f = fenetre();
    const int H = grx_recup_hauteur_fenetre(get_nofen_systeme(f.n));
    std::vector<XSegment> traits;
    for (size_t l = 0; l < lignes_texte().size(); l++) {
        const std::string& s = lignes_texte()[l];
        for (size_t k = 0; k < s.size(); k++) {
            int c = (unsigned char)s[k];
            int ox = t.g + 22 * int(k), oy = t.b + t.y(l);
            XPoint avant{};
            for (int i = engmenu.pointeur_tab[c]; engmenu.tab_car[i] != 0xFFFF; i++) {
                unsigned v = engmenu.tab_car[i];
                XPoint p{short(ox + int(v >> 6 & 63)), short(H - (oy + int(v & 63)))};
                if ((v >> 12) != 0) traits.push_back(XSegment{avant.x, avant.y, p.x, p.y});
                avant = p;
            }
        }
    }
    return traits;
}

void dessine_texte(const Texte& t)
{
    for (size_t l = 0; l < lignes_texte().size(); l++) texte(0, t.y(l), lignes_texte()[l].c_str());
}

void BM_stroke_text(benchmark::State& state)
{
    if (!fenetre().ok) { state.SkipWithError("no X server"); return; }
    Texte t;
    const std::vector<XSegment> traits = traits_texte(t);
    const auto couleur = (unsigned long)grx_recup_couleur(lecattribut_tracer_couleur());
    sysclearall();
    if (gxbench::alterne_images(
            state, fenetre().window(), [&] { sysclearall(); dessine_texte(t); },
            [&] { sysclearall(); gxbench::trace_segments(fenetre().window(), couleur, traits); })) {
        std::vector<unsigned long> trace = image();
        sysclearall();
        if (trace == image()) state.SkipWithError("the text did not reach the window");
    }
    state.SetItemsProcessed(state.iterations() * 96);
}
BENCHMARK(BM_stroke_text)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_stroke_text_raw_XDrawSegments(benchmark::State& state)
{
    Fenetre& f = fenetre();
    if (!f.ok) { state.SkipWithError("no X server"); return; }
    Texte t;
    const std::vector<XSegment> traits = traits_texte(t);
    const auto couleur = (unsigned long)grx_recup_couleur(lecattribut_tracer_couleur());
    sysclearall();
    dessine_texte(t);
    const std::vector<unsigned long> attendu = image();
    for (auto _ : state) {
        sysclearall();
        gxbench::trace_segments(f.window(), couleur, traits);
    }
    if (image() != attendu) {
        state.SkipWithError("raw strokes and the text drawing give different pixels");
        return;
    }
    state.SetItemsProcessed(state.iterations() * 96);
}
BENCHMARK(BM_stroke_text_raw_XDrawSegments)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
