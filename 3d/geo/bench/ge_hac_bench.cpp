// Line hatching of a 2,000-vertex concave contour with 50 islands at a small pitch, through the
// hatch drawing into the recording DWG output, against a plain even-odd scanline over the same
// lines of the same contour; both results are checked against each other line by line.
#include "ba_cal.h"
#include "zvdwg.h"
#include "../tests/ge_dwg.h"
#include "ge_hac.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

using getest::oublie_entites_dwg;
using getest::nb_lignes_dwg;
using getest::ligne_dwg;

namespace {

constexpr int NB_SOMMETS = 2000, NB_ILES = 50, SOMMETS_ILE = 12;
constexpr double PAS = 0.02, ANGLE = 30;

struct Contour {
    bool ok = false;
    std::vector<double> pts;
    double boite[6] = {0, 0, 0, 0, 0, 0}, ref[3] = {0.013, -0.007, 0};
    double nx = 0, ny = 0;  // unit normal of the lines
    Contour()
    {
        if (!gxbench::fenetre().ok) {
            fprintf(stderr, "no window\n");
            return;
        }
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        // A flower of seven petals: every hatch line crosses it up to 28 times.
        for (int k = 0; k <= NB_SOMMETS; k++) {
            const double a = 2 * M_PI * (k % NB_SOMMETS) / NB_SOMMETS, r = 10 + 3 * std::sin(7 * a);
            pts.insert(pts.end(), {r * std::cos(a), r * std::sin(a), 0});
        }
        // Islands on a 10 by 5 grid inside the smallest radius, each a small twelve-gon reached
        // from the contour's first point by a bridge run both ways, as the hatching's contour
        // joins them: the bridge's crossings come in pairs and hatch nothing.
        const double depart[3] = {pts[0], pts[1], 0};
        for (int i = 0; i < NB_ILES; i++) {
            const double cx = -4.5 + (i % 10) + 0.031 * (i % 3), cy = -2 + (i / 10) + 0.017 * (i % 4);
            for (int k = 0; k <= SOMMETS_ILE; k++) {
                const double a = 2 * M_PI * (k % SOMMETS_ILE + 0.5) / SOMMETS_ILE, r = 0.3 + 0.1 * std::cos(3 * a);
                pts.insert(pts.end(), {cx + r * std::cos(a), cy + r * std::sin(a), 0});
            }
            pts.insert(pts.end(), depart, depart + 3);
        }
        calcul_rectangle_englobant_hachure(pts.data(), nb_points(), boite);
        const double t = ANGLE * M_PI / 180;
        nx = -std::sin(t), ny = std::cos(t);
        ok = true;
    }
    int nb_points() const { return int(pts.size() / 3); }
};

Contour& contour()
{
    static Contour c;
    return c;
}

// Total length drawn per line, the line numbered by its offset from the reference point.
using Longueurs = std::map<long, double>;

Longueurs par_ligne_dwg()
{
    const Contour& c = contour();
    Longueurs l;
    for (int i = 0; i < nb_lignes_dwg(); i++) {
        double a[3], b[3];
        ligne_dwg(i, a, b);
        const long k = std::lround((c.nx * (a[0] - c.ref[0]) + c.ny * (a[1] - c.ref[1])) / PAS);
        l[k] += std::hypot(b[0] - a[0], b[1] - a[1]);
    }
    return l;
}

// The baseline: for each line of the pitch over the box, the crossings of every edge by their
// signed distances, sorted along the line and taken in pairs.
int scanline(Longueurs* sortie)
{
    const Contour& c = contour();
    const double* p = c.pts.data();
    const double d0 = c.nx * c.ref[0] + c.ny * c.ref[1];
    double dmin = 1e300, dmax = -1e300;
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++) {
            const double d = c.nx * c.boite[3 * i] + c.ny * c.boite[3 * j + 1];
            dmin = std::min(dmin, d), dmax = std::max(dmax, d);
        }
    std::vector<double> t;
    int lignes = 0;
    for (long k = long(std::floor((dmin - d0) / PAS)); k <= long(std::ceil((dmax - d0) / PAS)); k++) {
        const double d = d0 + k * PAS;
        t.clear();
        for (int e = 0; e + 1 < c.nb_points(); e++) {
            const double* a = p + 3 * e;
            const double* b = a + 3;
            const double s1 = c.nx * a[0] + c.ny * a[1] - d, s2 = c.nx * b[0] + c.ny * b[1] - d;
            if ((s1 > 0) == (s2 > 0)) continue;
            const double f = s1 / (s1 - s2);
            t.push_back(-c.ny * (a[0] + f * (b[0] - a[0])) + c.nx * (a[1] + f * (b[1] - a[1])));
        }
        std::sort(t.begin(), t.end());
        double l = 0;
        for (size_t i = 0; i + 1 < t.size(); i += 2) l += t[i + 1] - t[i];
        if (l > 0) {
            lignes++;
            if (sortie) (*sortie)[k] += l;
        }
    }
    return lignes;
}

// Line by line, a missing line counting as 0. The drawing takes two crossings closer than the
// point tolerance (1e-4) as one point, so a sliver of a near-tangent line may be left out.
bool memes(const Longueurs& a, const Longueurs& b)
{
    constexpr double ecart = 2e-4;
    Longueurs tout = a;
    for (const auto& [k, l] : b) tout.emplace(k, 0.0);
    for (const auto& [k, l] : tout) {
        const auto ia = a.find(k), ib = b.find(k);
        const double la = ia == a.end() ? 0.0 : ia->second, lb = ib == b.end() ? 0.0 : ib->second;
        if (std::fabs(la - lb) > ecart) {
            fprintf(stderr, "line %ld: %.12g against %.12g\n", k, la, lb);
            return false;
        }
    }
    return true;
}

int hachure()
{
    Contour& c = contour();
    oublie_entites_dwg();
    return dessin_hachure_direct(-2, 0, c.boite, c.ref, PAS, ANGLE, 0, 0, nullptr, 0, c.nb_points(), c.pts.data());
}

void BM_LineHatchingOfAConcaveContour(benchmark::State& state)
{
    if (!contour().ok) {
        state.SkipWithError("no contour");
        return;
    }
    for (auto _ : state) {
        if (hachure() != 0) {
            state.SkipWithError("the hatching failed");
            return;
        }
    }
    const Longueurs l = par_ligne_dwg();
    Longueurs w;
    scanline(&w);
    if (!memes(l, w)) state.SkipWithError("the hatch differs from the scanline");
    state.SetItemsProcessed(state.iterations() * int64_t(l.size()));
    oublie_entites_dwg();
}

void BM_PlainEvenOddScanline(benchmark::State& state)
{
    if (!contour().ok) {
        state.SkipWithError("no contour");
        return;
    }
    int lignes = 0;
    for (auto _ : state) {
        Longueurs w;
        lignes = scanline(&w);
        benchmark::DoNotOptimize(w);
    }
    if (hachure() != 0 || ![&] {
            Longueurs w;
            scanline(&w);
            return memes(par_ligne_dwg(), w);
        }())
        state.SkipWithError("the scanline differs from the hatch");
    state.SetItemsProcessed(state.iterations() * int64_t(lignes));
    oublie_entites_dwg();
}

BENCHMARK(BM_LineHatchingOfAConcaveContour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainEvenOddScanline)->Unit(benchmark::kMillisecond);

}  // namespace
