// Contour offsets and pockets against Clipper's offsets of the same contours flattened to the
// same tolerance: an outline of 1,000 segments and 200 arcs offset inwards, and the passes of
// a 100 x 100 pocket with three islands at a step of 0.4 D. Each side's result is checked
// against the other's region before it is timed.
#include <benchmark/benchmark.h>

#include "../tests/po_ref.h"
#include "bd_loc.h"
#include "bd_max.h"

#include <cmath>
#include <vector>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double fleche = 1e-3;
constexpr double tolerance = 1e-6;

struct Stores {
    Stores()
    {
        alloue_allocC(64000000, 8);
        MAXTRA_gen_bdd[indpiece_bdd] = 200000;
        MAXPOC = 20000;
        ok = alloue_cree_poc_() == 0 && alloue_trav_poc() == 0;
    }
    bool ok = false;
};

Stores& stores()
{
    static Stores s;
    return s;
}

// A wavy outline about a circle of radius 100: five segments then one outward arc, 200 times.
std::vector<elt_trav> contour_1200()
{
    std::vector<elt_trav> v;
    const int n = 1200;
    auto point = [&](int j) {
        const double t = 2 * pi * j / n, r = 100 + 2 * std::sin(7 * t);
        return std::array<double, 2>{r * std::cos(t), r * std::sin(t)};
    };
    for (int j = 0; j < n; j++) {
        const auto a = point(j), b = point((j + 1) % n);
        elt_trav e{};
        if (j % 6 == 5) {
            // The arc of radius the chord bulging outwards, counter-clockwise from a to b.
            const double cx = (a[0] + b[0]) / 2, cy = (a[1] + b[1]) / 2, c = std::hypot(b[0] - a[0], b[1] - a[1]);
            const double ux = (b[0] - a[0]) / c, uy = (b[1] - a[1]) / c, h = std::sqrt(c * c - c * c / 4);
            e.type = 3;
            e.g[0] = cx - h * uy, e.g[1] = cy + h * ux, e.g[2] = c;
            e.g[3] = std::atan2(a[1] - e.g[1], a[0] - e.g[0]);
            e.g[4] = std::atan2(b[1] - e.g[1], b[0] - e.g[0]);
            if (e.g[4] < e.g[3])
                e.g[4] += 2 * pi;
        } else {
            e.type = 2;
            e.g[0] = a[0], e.g[1] = a[1], e.g[3] = b[0], e.g[4] = b[1];
        }
        v.push_back(e);
    }
    return v;
}

void ecrit(int kind, const std::vector<elt_trav>& c)
{
    ecriture_poche_elt(kind, 0, 0, 0, 0, 0, 0, 0);
    for (const elt_trav& e : c)
        ecriture_poche_elt(e.type, e.g[0], e.g[1], e.g[2], e.g[3], e.g[4], 0, 0);
}

std::vector<elt_trav> rectangle(double x0, double y0, double w, double h)
{
    std::vector<elt_trav> v(4);
    const double p[5][2] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}, {x0, y0}};
    for (int i = 0; i < 4; i++) {
        v[i].type = 2;
        v[i].g[0] = p[i][0], v[i].g[1] = p[i][1], v[i].g[3] = p[i + 1][0], v[i].g[4] = p[i + 1][1];
    }
    return v;
}

std::vector<elt_trav> disque(double cx, double cy, double r)
{
    std::vector<elt_trav> v(2);
    for (int i = 0; i < 2; i++) {
        v[i].type = 3;
        v[i].g[0] = cx, v[i].g[1] = cy, v[i].g[2] = r, v[i].g[3] = i * pi, v[i].g[4] = (i + 1) * pi;
    }
    return v;
}

// The contour's offset by the program's own path: written, offset by execcont, read back.
std::vector<elt_trav> offset_ours(const std::vector<elt_trav>& c, double d)
{
    int err = 0;
    init_poche(tolerance, &err);
    ecrit(11, c);
    int res = 1;
    execcont(d, 0.0, 1, 0, 0, 0, 0, &res);
    std::vector<elt_trav> out;
    for (int i = res, k = 0; i >= 1 && k < 100000; k++) {
        elt_trav e;
        if (lect_seque(i, &e) != 0)
            break;
        out.push_back(e);
        if (e.lien < 1)
            break;
        i = e.lien;
    }
    return out;
}

ClipperLib::Paths offset_clipper(const std::vector<elt_trav>& c, double d)
{
    return potest::decale({potest::contour_clipper(c, fleche)}, -d, ClipperLib::jtRound, fleche);
}

bool meme_region(benchmark::State& st, const ClipperLib::Paths& a, const ClipperLib::Paths& b, double longueur)
{
    const double e = potest::aire_ecart(a, b);
    st.counters["area_xor"] = e;
    if (!(e < 1e-3 * longueur)) {
        st.SkipWithError("the offset and Clipper's differ");
        return false;
    }
    return true;
}

void BM_ContourOffset(benchmark::State& st)
{
    if (!stores().ok) {
        st.SkipWithError("no stores");
        return;
    }
    const std::vector<elt_trav> c = contour_1200();
    const std::vector<elt_trav> o = offset_ours(c, 1.5);
    double l = 0;
    for (const elt_trav& e : o)
        l += potest::longueur(e);
    if (o.empty() || !meme_region(st, {potest::contour_clipper(o, fleche)}, offset_clipper(c, 1.5), l))
        return;
    for (auto _ : st)
        benchmark::DoNotOptimize(offset_ours(c, 1.5).size());
    st.counters["elements"] = double(o.size());
}

void BM_ContourOffsetClipper(benchmark::State& st)
{
    const std::vector<elt_trav> c = contour_1200();
    const ClipperLib::Paths r = offset_clipper(c, 1.5);
    if (r.size() != 1) {
        st.SkipWithError("Clipper's offset is not one contour");
        return;
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(offset_clipper(c, 1.5).size());
}

// The pocket: its walls, and its region for Clipper.
struct Poche {
    std::vector<std::vector<elt_trav>> contours{rectangle(0, 0, 100, 100), disque(30, 30, 8), rectangle(55, 20, 25, 12),
                                                disque(40, 72, 10)};
    ClipperLib::Paths region() const
    {
        ClipperLib::Paths ps;
        for (std::size_t i = 0; i < contours.size(); i++) {
            ClipperLib::Path p = potest::contour_clipper(contours[i], fleche);
            if (ClipperLib::Orientation(p) != (i == 0))
                ClipperLib::ReversePath(p);
            ps.push_back(p);
        }
        return ps;
    }
};

constexpr double D = 4.0, pas = 0.4 * D;

// The tool paths of the pocket by the program's own path; their elements.
std::vector<std::vector<elt_trav>> pocket_ours(const Poche& p)
{
    int err = 0;
    init_poche(tolerance, &err);
    for (std::size_t i = 0; i < p.contours.size(); i++)
        ecrit(i == 0 ? 11 : 12, p.contours[i]);
    int out = 0;
    std::vector<std::vector<elt_trav>> v;
    if (execpocket(D, pas, 0.0, &out) != 0)
        return v;
    for (int rec = out, n = 0; rec >= 1 && n < 10000; n++) {
        elt_trav r;
        lect_seque(rec, &r);
        std::vector<elt_trav> c;
        for (int i = r.type, k = 0; i >= 1 && k < 1000000; k++) {
            elt_trav e;
            if (lect_seque(i, &e) != 0)
                break;
            if (e.type == 2 || e.type == 3)
                c.push_back(e);
            i = std::abs(e.lien);
        }
        v.push_back(c);
        rec = r.lien;
    }
    return v;
}

// Clipper's passes of the same pocket: the region shrunk by R + k step, each from the region
// itself, until nothing is left.
std::vector<ClipperLib::Paths> pocket_clipper(const ClipperLib::Paths& region)
{
    std::vector<ClipperLib::Paths> passes;
    for (int k = 0;; k++) {
        ClipperLib::Paths r = potest::decale(region, -(D / 2 + k * pas), ClipperLib::jtRound, fleche);
        if (r.empty())
            break;
        passes.push_back(r);
    }
    return passes;
}

// What a tool of radius D/2 running along the paths clears.
ClipperLib::Paths balaye(const std::vector<std::vector<elt_trav>>& cs)
{
    ClipperLib::Paths ouverts;
    for (const auto& c : cs) {
        potest::Points p;
        for (const elt_trav& e : c)
            potest::aplatit(e, fleche, p);
        if (!c.empty())
            p.push_back(potest::point_sur(c.back(), 1.0));
        ouverts.push_back(potest::vers_clipper(p));
    }
    ClipperLib::Paths r = potest::decale(ouverts, D / 2, ClipperLib::jtRound, fleche, ClipperLib::etOpenRound);
    ClipperLib::Clipper u;
    u.AddPaths(r, ClipperLib::ptSubject, true);
    u.Execute(ClipperLib::ctUnion, r, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return r;
}

void BM_Pocket(benchmark::State& st)
{
    if (!stores().ok) {
        st.SkipWithError("no stores");
        return;
    }
    const Poche p;
    const auto cs = pocket_ours(p);
    if (cs.empty()) {
        st.SkipWithError("no tool path");
        return;
    }
    // The region the paths clear against the most any tool of that radius can clear: the
    // pocket shrunk by R and grown back, from Clipper's first pass.
    const auto passes = pocket_clipper(p.region());
    const ClipperLib::Paths atteint = potest::decale(passes.front(), D / 2, ClipperLib::jtRound, fleche);
    const double reste = potest::aire_ecart(balaye(cs), atteint);
    st.counters["area_xor"] = reste;
    // Only the slivers the corners of the walls leave: 4 (1 - pi/4) R^2 at most here.
    if (!(reste < 4 * (1 - pi / 4) * D * D / 4 * 1.2 + 1.0)) {
        st.SkipWithError("the paths do not clear the pocket Clipper's passes clear");
        return;
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(pocket_ours(p).size());
    std::size_t n = 0;
    for (const auto& c : cs)
        n += c.size();
    st.counters["paths"] = double(cs.size());
    st.counters["elements"] = double(n);
}

void BM_PocketPassesClipper(benchmark::State& st)
{
    const Poche p;
    const ClipperLib::Paths region = p.region();
    const auto passes = pocket_clipper(region);
    if (passes.empty()) {
        st.SkipWithError("Clipper gives no pass");
        return;
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(pocket_clipper(region).size());
    st.counters["passes"] = double(passes.size());
}

}  // namespace

BENCHMARK(BM_ContourOffset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourOffsetClipper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pocket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PocketPassesClipper)->Unit(benchmark::kMillisecond);
