// The Weiler core against Clipper on the same polygons: the overlay of two wavy polygons of
// 2,000 vertices and of 50 rectangles, and the nesting of 1,000 squares (100 towers ten deep).
// Each result is checked before the timing: the exterior faces' area against Clipper's union,
// the levels against the towers.
#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "po_wcor.h"
#include "po_wei.h"
#include "tk.h"

namespace {

constexpr double E = 1e9;

struct Jeu {
    std::vector<std::vector<P2>> etoiles, rectangles, carres;
    Jeu()
    {
        alloue_allocC(64000000, 60);
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        std::mt19937 g(2000);
        for (int k = 0; k < 2; k++) {
            std::vector<P2> p;
            const double cx = 0.45 + 0.1 * k, cy = 0.5;
            // Clockwise, closed, a wavy outline of 2,000 points: edges of 0.0009 against the
            // contact tolerance of 0.0001.
            for (int i = 0; i < 2000; i++) {
                const double a = -2 * M_PI * i / 2000, rr = 0.3 + 0.05 * std::sin((7 + 4 * k) * a);
                p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
            }
            p.push_back(p[0]);
            etoiles.push_back(p);
        }
        std::uniform_int_distribution<int> q(100, 900);
        for (int k = 0; k < 50; k++) {
            double x0 = q(g) / 1000.0, x1 = q(g) / 1000.0, y0 = q(g) / 1000.0, y1 = q(g) / 1000.0;
            if (x0 > x1) std::swap(x0, x1);
            if (y0 > y1) std::swap(y0, y1);
            x1 += 0.001, y1 += 0.001;
            rectangles.push_back({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}});
        }
        for (int t = 0; t < 100; t++)
            for (int d = 0; d < 10; d++) {
                const double x = (t % 10) / 10.0, y = (t / 10) / 10.0, e = 0.004 * d + 0.001;
                carres.push_back({{x + e, y + e}, {x + e, y + 0.1 - e}, {x + 0.1 - e, y + 0.1 - e}, {x + 0.1 - e, y + e}, {x + e, y + e}});
            }
    }
};
Jeu& jeu()
{
    static Jeu j;
    return j;
}

LPG2 liste(const std::vector<std::vector<P2>>& v)
{
    LPG2 l = PG2lpg0;
    for (const auto& p : v) {
        PG2 q = PG2pg0;
        for (P2 x : p)
            PG2pgappend(x, &q);
        q.close = 1;
        PG2lpgappend(&q, &l);
        PG2pgfree(&q);
    }
    return l;
}

ClipperLib::Paths chemins(const std::vector<std::vector<P2>>& v)
{
    ClipperLib::Paths r;
    for (const auto& p : v) {
        ClipperLib::Path c;
        for (size_t i = 0; i + 1 < p.size(); i++)
            c.push_back({(ClipperLib::cInt)std::llround(p[i].x * E), (ClipperLib::cInt)std::llround(p[i].y * E)});
        r.push_back(c);
    }
    return r;
}

// The outline area of the overlay (its exterior faces but those lying inside a polygon that
// does not bound them, which the nesting of the list intersections resolves), or -1 on failure.
double nous(const std::vector<std::vector<P2>>& v, const ClipperLib::Paths* p = nullptr)
{
    LPG2 l = liste(v), ext = PG2lpg0, couv = PG2lpg0;
    LLI num = Tlli0;
    std::vector<int> zeros(v.size(), 0);
    const int r = PG2W_inter2(&l, LI{(int)zeros.size(), zeros.data()}, &ext, &couv, &num);
    double a = 0;
    for (int i = 0; i < ext.n; i++) {
        const PG2& f = ext.l[i];
        if (p) {
            // A point just on the face's side of its first edge (its left, once reversed).
            const double dx = f.p[1].x - f.p[0].x, dy = f.p[1].y - f.p[0].y, n = std::hypot(dx, dy);
            const ClipperLib::IntPoint q{(ClipperLib::cInt)std::llround(((f.p[0].x + f.p[1].x) / 2 - 1e-6 * dy / n) * E),
                                         (ClipperLib::cInt)std::llround(((f.p[0].y + f.p[1].y) / 2 + 1e-6 * dx / n) * E)};
            bool dans = false;
            for (const auto& c : *p)
                dans = dans || ClipperLib::PointInPolygon(q, c) != 0;
            if (dans)
                continue;
        }
        for (int k = 0; k + 1 < f.n; k++)
            a -= (f.p[k].x * f.p[k + 1].y - f.p[k + 1].x * f.p[k].y) / 2;
    }
    PG2lpgfree(&l), PG2lpgfree(&ext), PG2lpgfree(&couv), Tllifree(&num);
    return r ? -1 : a;
}

// Clipper's union and intersection of the same polygons; the union's area.
double oracle(const ClipperLib::Paths& p)
{
    ClipperLib::Clipper u;
    u.AddPaths(p, ClipperLib::ptSubject, true);
    ClipperLib::Paths uni, inter;
    u.Execute(ClipperLib::ctUnion, uni, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipperLib::Clipper i;
    i.AddPath(p[0], ClipperLib::ptSubject, true);
    for (size_t k = 1; k < p.size(); k++)
        i.AddPath(p[k], ClipperLib::ptClip, true);
    i.Execute(ClipperLib::ctIntersection, inter, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double a = 0;
    for (const auto& c : uni)
        a += ClipperLib::Area(c) / E / E;
    return a;
}

template <int cas>
const std::vector<std::vector<P2>>& polygones()
{
    return cas == 0 ? jeu().etoiles : jeu().rectangles;
}

template <int cas>
void BM_OverlayWeiler(benchmark::State& st)
{
    const auto& v = polygones<cas>();
    const ClipperLib::Paths p = chemins(v);
    const double a = nous(v, &p), b = oracle(p);
    if (std::fabs(a - b) > 1e-6) {
        st.SkipWithError("the outline differs from Clipper's union");
        return;
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(nous(v));
    st.counters["area"] = a;
}

template <int cas>
void BM_OverlayClipper(benchmark::State& st)
{
    const auto& v = polygones<cas>();
    const ClipperLib::Paths p = chemins(v);
    for (auto _ : st)
        benchmark::DoNotOptimize(oracle(p));
    st.counters["area"] = oracle(p);
}

// The nesting of the 1,000 squares; every level checked before the timing.
void BM_Nesting1000(benchmark::State& st)
{
    LPG2 l = liste(jeu().carres);
    auto une = [&]() {
        LLI m = Tlli0;
        PG2_order_lpg_niv(&l, &m);
        bool bon = m.n == 1000;
        for (int i = 0; bon && i < 1000; i++)
            bon = m.l[i].l[i] == -(i % 10);
        Tllifree(&m);
        return bon;
    };
    if (!une()) {
        st.SkipWithError("wrong levels");
        PG2lpgfree(&l);
        return;
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(une());
    PG2lpgfree(&l);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_OverlayWeiler, 0)->Name("Overlay/2x2000/weiler")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OverlayClipper, 0)->Name("Overlay/2x2000/clipper")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OverlayWeiler, 1)->Name("Overlay/50rect/weiler")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OverlayClipper, 1)->Name("Overlay/50rect/clipper")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nesting1000)->Unit(benchmark::kMillisecond);
