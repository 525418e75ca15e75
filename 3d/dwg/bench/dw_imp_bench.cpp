// The import of a DXF drawing of 100,000 entities of six kinds (lines, circles, arcs, points,
// texts, closed polylines of four vertices) as the program's import command runs it, in the
// program as it starts, against dxflib's parse of the same file into plain records. Both check
// every entity's kind and points against the drawing's own values. The first import of a
// freshly started program, read and drawn as the command draws it, is timed in a process of
// its own against dxflib's parse and a plain Xlib drawing of the same entities, in a process of
// its own too. The import's memory is measured in a process of its own: the peak it reaches
// above the started program, against what the piece holds once the import is over, for the
// first import and a second one.
#include "x11_xt.h"

#include "ba_dem.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "fi_imp.h"

#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include "zv_demarrage.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kEntities = 100000;
constexpr double kPi = 3.14159265358979323846;

// What entity i of the drawing is; kind 0 line, 1 circle, 2 arc, 3 point, 4 text, 5 polyline.
struct Ent {
    int kind;
    double v[6];  // line: ends; circle: centre, radius; arc: centre, radius, angles in degrees;
                  // point: the point; text: insertion point; polyline: corner, width, height
    const char* layer;
};

Ent entity(int i)
{
    const double a = i * 0.001, b = (i % 977) * 1.25;
    static const char* const layers[3] = {"0", "WALLS", "DOORS"};
    const char* layer = layers[i % 3];
    switch (i % 6) {
    case 0: return {0, {a, b, 0, a + 3.5, b - 1.25, 0.5}, layer};
    case 1: return {1, {b, a, 0, 0.75 + (i % 13), 0, 0}, layer};
    case 2: return {2, {a, b, 0, 1.0 + (i % 7), 10.0 * (i % 30), 10.0 * (i % 30) + 95}, layer};
    case 3: return {3, {a, a, b, 0, 0, 0}, layer};
    case 4: return {4, {a, b, 0, 0, 0, 0}, layer};
    default: return {5, {a, b, 0, 2.0 + (i % 5), 1.0 + (i % 3), 0}, layer};
    }
}

// The polyline's corners, counter-clockwise from its corner.
std::array<double, 12> corners(const Ent& e)
{
    const double x = e.v[0], y = e.v[1], w = e.v[3], h = e.v[4];
    return {x, y, 0, x + w, y, 0, x + w, y + h, 0, x, y + h, 0};
}

const std::filesystem::path& source()
{
    static const std::filesystem::path p = [] {
        const auto d = std::filesystem::temp_directory_path() / ("zvdwimp" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        static const pid_t owner = getpid();
        std::atexit([] {
            if (getpid() == owner)
                std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("zvdwimp" + std::to_string(owner)));
        });
        const auto file = d / "MIXTE.DXF";
        std::FILE* f = std::fopen(file.c_str(), "w");
        if (!f)
            std::abort();
        std::fputs("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n"
                   "2\nLAYER\n70\n3\n0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nLAYER\n2\nWALLS\n70\n0\n62\n3\n"
                   "6\nCONTINUOUS\n0\nLAYER\n2\nDOORS\n70\n0\n62\n5\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
                   "0\nSECTION\n2\nENTITIES\n",
                   f);
        for (int i = 0; i < kEntities; i++) {
            const Ent e = entity(i);
            const double* v = e.v;
            switch (e.kind) {
            case 0:
                std::fprintf(f, "0\nLINE\n8\n%s\n10\n%.17g\n20\n%.17g\n30\n%.17g\n11\n%.17g\n21\n%.17g\n31\n%.17g\n",
                             e.layer, v[0], v[1], v[2], v[3], v[4], v[5]);
                break;
            case 1:
                std::fprintf(f, "0\nCIRCLE\n8\n%s\n10\n%.17g\n20\n%.17g\n30\n%.17g\n40\n%.17g\n", e.layer, v[0], v[1],
                             v[2], v[3]);
                break;
            case 2:
                std::fprintf(f, "0\nARC\n8\n%s\n10\n%.17g\n20\n%.17g\n30\n%.17g\n40\n%.17g\n50\n%.17g\n51\n%.17g\n",
                             e.layer, v[0], v[1], v[2], v[3], v[4], v[5]);
                break;
            case 3:
                std::fprintf(f, "0\nPOINT\n8\n%s\n10\n%.17g\n20\n%.17g\n30\n%.17g\n", e.layer, v[0], v[1], v[2]);
                break;
            case 4:
                std::fprintf(f, "0\nTEXT\n8\n%s\n10\n%.17g\n20\n%.17g\n30\n%.17g\n40\n2.5\n1\nT%d\n", e.layer, v[0],
                             v[1], v[2], i);
                break;
            default: {
                std::fprintf(f, "0\nPOLYLINE\n8\n%s\n66\n1\n10\n0\n20\n0\n30\n0\n70\n1\n", e.layer);
                const auto c = corners(e);
                for (int k = 0; k < 4; k++)
                    std::fprintf(f, "0\nVERTEX\n8\n%s\n10\n%.17g\n20\n%.17g\n30\n0\n", e.layer, c[3 * k],
                                 c[3 * k + 1]);
                std::fprintf(f, "0\nSEQEND\n8\n%s\n", e.layer);
            }
            }
        }
        std::fputs("0\nENDSEC\n0\nEOF\n", f);
        if (std::fclose(f) != 0)
            std::abort();
        return file;
    }();
    return p;
}

bool near(const double* p, double x, double y, double z)
{
    const double tol = 1e-9 * (1 + std::fabs(x) + std::fabs(y) + std::fabs(z));
    return std::fabs(p[0] - x) <= tol && std::fabs(p[1] - y) <= tol && std::fabs(p[2] - z) <= tol;
}

// The element the import made of entity i: its type and its points, as the element builder
// stores each kind.
bool element_conforme(int n, int i)
{
    const Ent e = entity(i);
    const double* v = e.v;
    int32_t nb = 0;
    double* p = nullptr;
    if (!valid_elt(n) || !l_exis(n) || !l_adrfca(3, &nb, &p, n) || !p)
        return false;
    switch (e.kind) {
    case 0: return l_type(n) == 2 && nb == 2 && near(p, v[0], v[1], v[2]) && near(p + 3, v[3], v[4], v[5]);
    case 1: return l_type(n) == 6 && nb == 3 && near(p, v[0] + v[3], v[1], v[2]) && near(p + 6, v[0], v[1], v[2]);
    case 2: {
        const double s = v[4] * kPi / 180, t = v[5] * kPi / 180;
        return l_type(n) == 3 && nb == 3 && near(p, v[0] + v[3] * std::cos(s), v[1] + v[3] * std::sin(s), v[2]) &&
               near(p + 3, v[0] + v[3] * std::cos(t), v[1] + v[3] * std::sin(t), v[2]) &&
               near(p + 6, v[0], v[1], v[2]);
    }
    case 3: return l_type(n) == 1 && nb == 1 && near(p, v[0], v[1], v[2]);
    case 4: {
        // The text's frame is the text kit's; its string and its height are the drawing's.
        char nom[LONG_NOM_MAX + 1] = "";
        return l_type(n) == 26 && nb == 4 && l_snom(nom, n) && nom == "T" + std::to_string(i) &&
               std::fabs(p[2] - v[2]) < 1e-9;
    }
    default:
        return l_type(n) == 4 && nb == 2 && near(p, v[0], v[1], 0) && near(p + 3, v[0] + v[3], v[1] + v[4], 0);
    }
}

// Every element from premier on, one per entity in the drawing's order.
bool import_conforme(int premier)
{
    int n = premier;
    for (int i = 0; i < kEntities; i++, n++)
        if (fin_elt(n) || !element_conforme(n, i))
            return false;
    return fin_elt(n) || n > dernier_elt();
}

// The import command's steps: the piece emptied, then the readers tried in turn.
int importe()
{
    const std::string adr = source().parent_path().string() + "/", nom = source().filename().string();
    char a[256], f[256];
    std::snprintf(a, sizeof a, "%s", adr.c_str());
    std::snprintf(f, sizeof f, "%s", nom.c_str());
    return essai_lecture(a, f);
}

void BM_ImportDxf(benchmark::State& st)
{
    if (!zvdemarrage::programme().ok) {
        st.SkipWithError("no start-up");
        return;
    }
    source();
    for (auto _ : st) {
        st.PauseTiming();
        suppression_bdd();
        const int premier = dernier_elt() + 1;
        st.ResumeTiming();
        const int r = importe();
        st.PauseTiming();
        if (r != 0 || !import_conforme(premier)) {
            st.SkipWithError("wrong import");
            return;
        }
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * kEntities);
}
BENCHMARK(BM_ImportDxf)->Unit(benchmark::kMillisecond)->Iterations(5);

// dxflib's parse into plain records: one per entity, texts and vertices beside them.
class Lecteur : public DL_CreationAdapter {
public:
    struct Plat {
        int kind;
        double v[6];
        int first;  // a text's index in texts, a polyline's first vertex
    };
    std::vector<Plat> ents;
    std::vector<std::string> texts;
    std::vector<std::array<double, 3>> vertices;
    bool in_poly = false;

    void addLine(const DL_LineData& d) override { ents.push_back({0, {d.x1, d.y1, d.z1, d.x2, d.y2, d.z2}, 0}); }
    void addCircle(const DL_CircleData& d) override { ents.push_back({1, {d.cx, d.cy, d.cz, d.radius, 0, 0}, 0}); }
    void addArc(const DL_ArcData& d) override
    {
        ents.push_back({2, {d.cx, d.cy, d.cz, d.radius, d.angle1, d.angle2}, 0});
    }
    void addPoint(const DL_PointData& d) override { ents.push_back({3, {d.x, d.y, d.z, 0, 0, 0}, 0}); }
    void addText(const DL_TextData& d) override
    {
        ents.push_back({4, {d.ipx, d.ipy, d.ipz, d.height, 0, 0}, int(texts.size())});
        texts.push_back(d.text);
    }
    void addPolyline(const DL_PolylineData& d) override
    {
        ents.push_back({5, {double(d.flags), 0, 0, 0, 0, 0}, int(vertices.size())});
        in_poly = true;
    }
    void addVertex(const DL_VertexData& d) override
    {
        if (in_poly)
            vertices.push_back({d.x, d.y, d.z});
    }
    void endSequence() override { in_poly = false; }
};

bool parse_conforme(const Lecteur& l)
{
    if (l.ents.size() != size_t(kEntities))
        return false;
    for (int i = 0; i < kEntities; i++) {
        const Ent e = entity(i);
        const Lecteur::Plat& p = l.ents[i];
        if (p.kind != e.kind)
            return false;
        switch (e.kind) {
        case 0:
        case 1:
        case 2:
            for (int k = 0; k < (e.kind == 0 ? 6 : e.kind == 1 ? 4 : 6); k++)
                if (p.v[k] != e.v[k])
                    return false;
            break;
        case 3:
        case 4:
            if (!near(p.v, e.v[0], e.v[1], e.v[2]) || (e.kind == 4 && l.texts[p.first] != "T" + std::to_string(i)))
                return false;
            break;
        default: {
            const auto c = corners(e);
            const size_t end = i + 1 < kEntities && l.ents[i + 1].kind == 5 ? l.ents[i + 1].first : l.vertices.size();
            if (p.v[0] != 1 || end - p.first < 4)
                return false;
            for (int k = 0; k < 4; k++)
                if (!near(l.vertices[p.first + k].data(), c[3 * k], c[3 * k + 1], 0))
                    return false;
        }
        }
    }
    return true;
}

void BM_DxflibParse(benchmark::State& st)
{
    const std::string path = source().string();
    for (auto _ : st) {
        Lecteur l;
        DL_Dxf dxf;
        const bool lu = dxf.in(path, &l);
        st.PauseTiming();
        if (!lu || !parse_conforme(l)) {
            st.SkipWithError("wrong parse");
            return;
        }
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * kEntities);
}
BENCHMARK(BM_DxflibParse)->Unit(benchmark::kMillisecond)->Iterations(5);

// Resident and peak resident memory of this process, in bytes.
bool memoire(long long& rss, long long& hwm)
{
    std::ifstream f("/proc/self/status");
    std::string k;
    rss = hwm = -1;
    while (f >> k) {
        long long kb = 0;
        if (k == "VmRSS:" && f >> kb)
            rss = kb * 1024;
        else if (k == "VmHWM:" && f >> kb)
            hwm = kb * 1024;
    }
    return rss >= 0 && hwm >= 0;
}

long long en_usage()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}

// The peak resident size of this process counted again from now on; false when it cannot be.
bool remet_pic()
{
    std::FILE* c = std::fopen("/proc/self/clear_refs", "w");
    return c && std::fputs("5", c) >= 0 && std::fclose(c) == 0;
}

// In the measuring process: the program started, the piece emptied as the import command does,
// then the import. Peak: the highest resident size during the import above the size before it;
// piece: the resident size after it (the memory the allocator keeps free given back) above the
// size before it. The bytes in use by the allocator are given beside them. Then the piece
// emptied and the drawing imported a second time, as a user imports another: its peak above
// the size before the first import.
void mesure(int fd)
{
    char out[256] = "fail\n";
    long long rss0, hwm0, rss1, hwm1, rss2, hwm2, rss3, hwm3;
    if (zvdemarrage::programme().ok) {
        suppression_bdd();
        const int premier = dernier_elt() + 1;
        malloc_trim(0);
        const long long u0 = en_usage();
        if (remet_pic() && memoire(rss0, hwm0)) {
            const int r = importe();
            memoire(rss1, hwm1);
            const bool ok = r == 0 && import_conforme(premier);
            malloc_trim(0);
            const long long u2 = en_usage();
            const bool mesure = ok && memoire(rss2, hwm2);
            suppression_bdd();
            const int second = dernier_elt() + 1;
            const bool remis = remet_pic();
            const int r2 = importe();
            memoire(rss3, hwm3);
            if (mesure && remis && r2 == 0 && import_conforme(second))
                std::snprintf(out, sizeof out, "%lld %lld %lld %lld %lld\n", hwm1 - rss0, rss2 - rss0, u2 - u0, hwm0,
                              hwm3 - rss0);
        }
    }
    if (write(fd, out, std::strlen(out)) < 0)
        std::perror("write");
}

// This program again in a process of its own, its benchmark of that name doing one run of what
// the variable names; what it wrote, or "" when it failed.
std::string dans_un_processus(const char* benchmark, const char* variable)
{
    int p[2];
    if (pipe(p) != 0)
        return "";
    const pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        setenv(variable, std::to_string(p[1]).c_str(), 1);
        const std::string filtre = std::string("--benchmark_filter=^") + benchmark + "/";
        execl("/proc/self/exe", "dw_imp_bench", filtre.c_str(), nullptr);
        _exit(127);
    }
    close(p[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(p[0], buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    close(p[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}

void BM_ImportDxfMemory(benchmark::State& st)
{
    if (const char* fd = std::getenv("DWIMP_MEASURE_FD")) {
        for (auto _ : st)
            mesure(std::atoi(fd));
        return;
    }
    source();
    for (auto _ : st) {
        const std::string text = dans_un_processus("BM_ImportDxfMemory", "DWIMP_MEASURE_FD");
        long long peak = 0, piece = 0, inuse = 0, before = 0, second = 0;
        if (std::sscanf(text.c_str(), "%lld %lld %lld %lld %lld", &peak, &piece, &inuse, &before, &second) != 5 ||
            piece <= 0) {
            st.SkipWithError("the measuring process failed");
            return;
        }
        constexpr double mb = 1024.0 * 1024.0;
        st.counters["peak_MB"] = peak / mb;
        st.counters["piece_MB"] = piece / mb;
        st.counters["piece_inuse_MB"] = inuse / mb;
        st.counters["startup_MB"] = before / mb;
        st.counters["peak_per_piece"] = double(peak) / double(piece);
        st.counters["second_peak_MB"] = second / mb;
        st.counters["second_peak_per_piece"] = double(second) / double(piece);
    }
}
BENCHMARK(BM_ImportDxfMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

double secondes_depuis(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// In a fresh process: the program started, then its first import as the command runs it (the
// piece emptied, the readers tried, the elements drawn, the windows drawn again) up to the
// server's having drawn it all. Writes the seconds, or "fail".
void premier_import(int fd)
{
    char out[64] = "fail\n";
    if (zvdemarrage::programme().ok) {
        // The drawing is written before the clock starts: the import only reads it.
        source();
        XSync(x11_disp, False);
        const auto t0 = std::chrono::steady_clock::now();
        suppression_bdd();
        const int premier = dernier_elt() + 1;
        const int r = importe();
        traite_bdd_dra(0, dernier_elt());
        redessine_toutes_fenetres();
        XSync(x11_disp, False);
        const double t = secondes_depuis(t0);
        if (r == 0 && import_conforme(premier))
            std::snprintf(out, sizeof out, "%.6f\n", t);
    }
    if (write(fd, out, std::strlen(out)) < 0)
        std::perror("write");
}

// In a fresh process: the same X server and program started, then dxflib's parse of the file
// and a plain drawing of its entities with Xlib into a window of the screen's size, up to the
// server's having drawn it all. Writes the seconds, or "fail".
void parse_et_trace(int fd)
{
    char out[64] = "fail\n";
    if (zvdemarrage::programme().ok) {
        Display* d = x11_disp;
        const int ecran = DefaultScreen(d);
        const int l = DisplayWidth(d, ecran), h = DisplayHeight(d, ecran);
        const Window w = XCreateSimpleWindow(d, RootWindow(d, ecran), 0, 0, unsigned(l), unsigned(h), 0,
                                             BlackPixel(d, ecran), BlackPixel(d, ecran));
        XMapWindow(d, w);
        const GC gc = XCreateGC(d, w, 0, nullptr);
        XSetForeground(d, gc, WhitePixel(d, ecran));
        const std::string fichier = source().string();
        XSync(d, False);
        const auto t0 = std::chrono::steady_clock::now();
        Lecteur lu;
        DL_Dxf dxf;
        const bool ok = dxf.in(fichier, &lu);
        // The drawing's extent onto the window.
        const double e = std::min(l / 1300.0, h / 1300.0);
        const auto px = [&](double x) { return int(x * e); };
        const auto py = [&](double y) { return h - int(y * e); };
        for (const Lecteur::Plat& p : lu.ents) {
            const double* v = p.v;
            switch (p.kind) {
            case 0: XDrawLine(d, w, gc, px(v[0]), py(v[1]), px(v[3]), py(v[4])); break;
            case 1:
            case 2: {
                const int r = std::max(1, int(v[3] * e));
                const int a0 = p.kind == 1 ? 0 : int(v[4] * 64), a1 = p.kind == 1 ? 360 * 64 : int((v[5] - v[4]) * 64);
                XDrawArc(d, w, gc, px(v[0]) - r, py(v[1]) - r, unsigned(2 * r), unsigned(2 * r), a0, a1);
                break;
            }
            case 3: XDrawPoint(d, w, gc, px(v[0]), py(v[1])); break;
            case 4: {
                const std::string& t = lu.texts[size_t(p.first)];
                XDrawString(d, w, gc, px(v[0]), py(v[1]), t.c_str(), int(t.size()));
                break;
            }
            default: {
                XPoint q[5];
                for (int k = 0; k < 5; k++) {
                    const auto& c = lu.vertices[size_t(p.first + k % 4)];
                    q[k] = {short(px(c[0])), short(py(c[1]))};
                }
                XDrawLines(d, w, gc, q, 5, CoordModeOrigin);
            }
            }
        }
        XSync(d, False);
        const double t = secondes_depuis(t0);
        if (ok && parse_conforme(lu))
            std::snprintf(out, sizeof out, "%.6f\n", t);
        XFreeGC(d, gc);
        XDestroyWindow(d, w);
    }
    if (write(fd, out, std::strlen(out)) < 0)
        std::perror("write");
}

// The first import of a started program, read and drawn, against dxflib's parse and a plain
// drawing of the same entities; each run in a fresh process, five of each, the best of each.
void BM_FirstImportDrawn(benchmark::State& st)
{
    if (const char* fd = std::getenv("DWIMP_FIRST_FD")) {
        for (auto _ : st)
            premier_import(std::atoi(fd));
        return;
    }
    if (const char* fd = std::getenv("DWIMP_BASE_FD")) {
        for (auto _ : st)
            parse_et_trace(std::atoi(fd));
        return;
    }
    source();
    double import = 1e30, base = 1e30;
    for (auto _ : st) {
        for (int k = 0; k < 5; k++) {
            double a = 0, b = 0;
            if (std::sscanf(dans_un_processus("BM_FirstImportDrawn", "DWIMP_FIRST_FD").c_str(), "%lf", &a) != 1 ||
                std::sscanf(dans_un_processus("BM_FirstImportDrawn", "DWIMP_BASE_FD").c_str(), "%lf", &b) != 1) {
                st.SkipWithError("a measuring process failed, or its result was wrong");
                return;
            }
            import = std::min(import, a);
            base = std::min(base, b);
        }
    }
    st.counters["first_import_drawn_ms"] = import * 1000;
    st.counters["dxflib_parse_and_xlib_draw_ms"] = base * 1000;
    st.counters["ratio"] = import / base;
}
BENCHMARK(BM_FirstImportDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
