// Hatch lines of a 2,000-vertex contour with 50 islands over the buffer table, against a plain
// even-odd scanline of the same contours at the same heights; each checks the other line by line.
#include "ba_cal.h"
#include "ba_tam.h"
#include "bd_gen.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int NB_SOMMETS = 2000, NB_ILES = 50, SOMMETS_ILE = 12;
constexpr double PAS = 0.5, ANGLE = 0.4;

using Poly = std::vector<std::array<double, 2>>;

// A contour does not repeat its first vertex at the end; the code that walks it closes it with (i
// + 1) % size().
struct Region {
    std::vector<Poly> contours;  // the outer one first
    Region()
    {
        // The tracked allocator of another benchmark of the run is kept as it is.
        ETAT_ALLOC e{};
        lit_etat_allocC(&e);
        if (!e.cree)
            alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        Poly p;
        for (int k = 0; k < NB_SOMMETS; k++) {
            // The radius stays between 84.63 and 115.37, since the two waves add at most 15 + 0.37
            // either way.
            const double a = 2 * M_PI * k / NB_SOMMETS, r = 100 + 15 * std::sin(9 * a) + 0.37 * std::sin(97 * a);
            p.push_back({r * std::cos(a), r * std::sin(a)});
        }
        contours.push_back(p);
        // Islands on a 10 by 5 grid inside the smallest radius, each a small twelve-gon.
        for (int i = 0; i < NB_ILES; i++) {
            // The farthest centre is about 69.7 from the origin and an island reaches at most 5.5
            // further, so all stay inside the outer contour. Neighbouring centres are at least 13
            // apart, more than twice 5.5, so islands never touch.
            const double cx = -63 + 14 * (i % 10) + 0.31 * (i % 3), cy = -28 + 14 * (i / 10) + 0.17 * (i % 4);
            Poly q;
            for (int k = 0; k < SOMMETS_ILE; k++) {
                const double a = 2 * M_PI * (k + 0.5) / SOMMETS_ILE, r = 4 + 1.5 * std::cos(3 * a);
                q.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
            }
            contours.push_back(q);
        }
    }
};

// Built on the first call; both benchmarks call it before their loop so that the construction is
// not timed.
const Region& region()
{
    static Region r;
    return r;
}

// Hatched length per line, the line numbered from the top of the turned box.
using Longueurs = std::map<long, double>;

// Turns p about the origin by a radians. Called with -ANGLE it lays the hatch lines flat, so that
// a line is known by its y alone: (1, 0) becomes about (0.921, -0.389).
std::array<double, 2> tourne(std::array<double, 2> p, double a)
{
    return {std::cos(a) * p[0] - std::sin(a) * p[1], std::sin(a) * p[0] + std::cos(a) * p[1]};
}

// The origin of the line numbers. It must equal the ymax that scanline() finds, or the keys of the
// two maps would be shifted against each other.
double haut_tourne()
{
    double ymax = -1e300;
    for (const Poly& p : region().contours)
        for (const auto& v : p)
            ymax = std::max(ymax, tourne(v, -ANGLE)[1]);
    return ymax;
}

// The contours into a fresh buffer table, hatched; the lengths per line. 0 or the error.
int hachure(Longueurs* sortie)
{
    // The contours alone take 2,650 entries, 2,600 edges and 50 separators; the rest is room for
    // the hatch lines.
    MAXTAM = 40000;
    if (allocation_tampon(nullptr) != 0)
        return -1;
    int ideb = -1, n = 0, err = 0;
    for (size_t c = 0; c < region().contours.size() && err == 0; c++) {
        if (c > 0) {
            // An entry added with 0 instead of 2 separates an island from the contour before it.
            // The first contour has none, so ideb falls on a real edge.
            raz_tam();
            err = ajoute_elt_tam(0, 1, 1, &n);
        }
        const Poly& p = region().contours[c];
        for (size_t i = 0; i < p.size() && err == 0; i++) {
            const auto a = p[i], b = p[(i + 1) % p.size()];
            const double v[9] = {a[0], a[1], 0, b[0], b[1], 0, 0, 0, 0};
            raz_tam();
            e_fcatam(v);
            err = ajoute_elt_tam(2, 1, 1, &n);
            if (ideb < 0)
                ideb = n;
        }
    }
    // posfin starts below posdeb, so the reading loop is empty unless hachure_tam() reports lines.
    int posdeb = 0, posfin = -1;
    const double pas = PAS;
    if (err == 0)
        err = hachure_tam(ANGLE, 1, &pas, ideb, n, &posdeb, &posfin);
    if (err == 0 && sortie != nullptr) {
        const double ymax = haut_tourne();
        for (int k = posdeb; k <= posfin; k++) {
            double v[9];
            lit_tam(k);
            l_fcatam(v);
            // Both ends share one y after the turn, so the x difference is the length, and a line
            // cut by islands adds up its pieces. The first line, PAS below the top, gets number 1;
            // rounding absorbs small errors in y.
            const auto a = tourne({v[0], v[1]}, -ANGLE), b = tourne({v[3], v[4]}, -ANGLE);
            (*sortie)[std::lround((ymax - a[1]) / PAS)] += b[0] - a[0];
        }
    }
    // Reached after an error too: past the allocation, errors are carried in err instead of
    // returning, so the table is released on every path.
    desallocation_tampon(nullptr);
    return err;
}

// The baseline: the same contours turned, every edge crossed by each line, sorted and paired.
void scanline(Longueurs* sortie)
{
    std::vector<Poly> t;
    double ymin = 1e300, ymax = -1e300;
    for (const Poly& p : region().contours) {
        Poly q;
        for (const auto& v : p) {
            q.push_back(tourne(v, -ANGLE));
            ymin = std::min(ymin, q.back()[1]), ymax = std::max(ymax, q.back()[1]);
        }
        t.push_back(q);
    }
    std::vector<double> xs;
    long k = 1;
    for (double h = ymax - PAS; h > ymin; h -= PAS, k++) {
        xs.clear();
        for (const Poly& p : t)
            for (size_t i = 0; i < p.size(); i++) {
                const auto a = p[i], b = p[(i + 1) % p.size()];
                // Half-open test: a vertex exactly at h counts as below, so a contour passing
                // through it is crossed once, not twice. A horizontal edge never passes, which
                // also keeps the division away from zero.
                if ((a[1] > h) != (b[1] > h))
                    xs.push_back(a[0] + (h - a[1]) * (b[0] - a[0]) / (b[1] - a[1]));
            }
        std::sort(xs.begin(), xs.end());
        double l = 0;
        // Between crossings 0 and 1 the line is inside, between 1 and 2 it is in an island or
        // outside, and so on.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            l += xs[i + 1] - xs[i];
        if (l > 0)
            (*sortie)[k] += l;
    }
}

// Equal sizes plus every key of a found in b mean the same set of lines; lengths may differ by
// 1e-6.
bool memes(const Longueurs& a, const Longueurs& b)
{
    if (a.size() != b.size()) {
        fprintf(stderr, "%zu lines against %zu\n", a.size(), b.size());
        return false;
    }
    for (const auto& [k, l] : a) {
        const auto it = b.find(k);
        if (it == b.end() || std::fabs(it->second - l) > 1e-6) {
            fprintf(stderr, "line %ld: %.12g against %.12g\n", k, l, it == b.end() ? 0.0 : it->second);
            return false;
        }
    }
    return true;
}

bool verifie()
{
    Longueurs h, s;
    if (hachure(&h) != 0)
        return false;
    scanline(&s);
    return memes(h, s);
}

void BM_HatchLinesOverTheBufferTable(benchmark::State& state)
{
    region();
    for (auto _ : state) {
        // With a null output the lines are not read back, so the timing covers filling the table,
        // hatching it and releasing it.
        if (const int r = hachure(nullptr); r != 0) {
            fprintf(stderr, "hatching: %d\n", r);
            state.SkipWithError("the hatching failed");
            return;
        }
    }
    if (!verifie())
        state.SkipWithError("the hatch differs from the scanline");
}

void BM_PlainEvenOddScanlineOfTheSameRegion(benchmark::State& state)
{
    region();
    for (auto _ : state) {
        Longueurs s;
        scanline(&s);
        benchmark::DoNotOptimize(s);
    }
    if (!verifie())
        state.SkipWithError("the scanline differs from the hatch");
}

BENCHMARK(BM_HatchLinesOverTheBufferTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainEvenOddScanlineOfTheSameRegion)->Unit(benchmark::kMillisecond);

}  // namespace
