// A million minimal distances of mixed pairs (point-segment, skew segments, point-arc,
// point-circle, segment-circle, skew lines, circles apart) through the measurement dispatch,
// against the bare distance of the same expected end points. Both check every distance
// against the closed form the cases were built from.
#include "ba_cal.h"
#include "bdd.h"
#include "ge_mes.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Cases are generated once from a fixed seed and kept in a static vector that both benchmarks
// walk. Each case carries two elements, two end points and a distance worked out by hand from how
// it was placed. One benchmark hands the elements to determine_points_mesure and measures between
// the points it returns; the other measures between the stored points. Both call prepare first,
// which replaces the global element table, and both count the cases that miss the closed form.
constexpr int NB = 1000000;

// Type codes follow the cases below: 1 point, 2 segment, 3 arc, 5 line, 6 circle. The nine values
// are up to three points: start, end, then centre for arcs and circles. A circle repeats its start
// as its end, and places an element does not need stay zero.
struct Cas {
    int t1, t2;
    std::array<double, 9> e1, e2;
    double p1[3], p2[3];  // expected end points
    double d;             // their distance, in closed form
};

std::vector<Cas> fabrique()
{
    std::mt19937 gen(4903);
    // The ranges keep every closed form valid: f stays inside a segment, h is never zero so no
    // pair touches, and a stays between 0 and pi so the foot falls inside the upper half arc.
    std::uniform_real_distribution<double> u(-50, 50), l(1, 10), f(0.1, 0.9), h(0.5, 5), a(0.2, 2.9);
    std::vector<Cas> v;
    v.reserve(NB);
    for (int n = 0; n < NB; n++) {
        Cas c{};
        const double x = u(gen), y = u(gen), z = u(gen), L = l(gen), t = f(gen), dz = h(gen), g = h(gen);
        auto pose = [&](int t1, int t2, std::array<double, 9> e1, std::array<double, 9> e2,
                        std::array<double, 6> p, double d) {
            // p holds the two end points one after the other. They need not follow the order of
            // the elements, since only the distance between them is compared.
            c.t1 = t1, c.t2 = t2, c.e1 = e1, c.e2 = e2, c.d = d;
            for (int i = 0; i < 3; i++) c.p1[i] = p[i], c.p2[i] = p[3 + i];
        };
        switch (n % 7) {
        case 0:  // point above a segment's interior
            // The foot lies inside the segment, so only the y and z offsets count: g = 3 and dz =
            // 4 give 5.
            pose(1, 2, {x + t * L, y + g, z + dz}, {x, y, z, x + L, y, z},
                 {x + t * L, y, z, x + t * L, y + g, z + dz}, std::hypot(g, dz));
            break;
        case 1:  // skew segments whose traces cross
            // The second segment runs from y - L to y + L and passes over the first at x + t * L,
            // so the height dz is the whole distance.
            pose(2, 2, {x, y, z, x + L, y, z}, {x + t * L, y - L, z + dz, x + t * L, y + L, z + dz},
                 {x + t * L, y, z, x + t * L, y, z + dz}, dz);
            break;
        case 2: {  // point over the upper half arc
            // rho is beyond the radius L by g, so the nearest arc point has the same angle and the
            // gap in the plane is g.
            const double th = a(gen), rho = L + g;
            pose(1, 3, {x + rho * std::cos(th), y + rho * std::sin(th), z + dz},
                 {x + L, y, z, x - L, y, z, x, y, z},
                 {x + L * std::cos(th), y + L * std::sin(th), z, x + rho * std::cos(th), y + rho * std::sin(th), z + dz},
                 std::hypot(g, dz));
            break;
        }
        case 3: {  // point inside a circle
            // Doubling the angle reaches both halves of the circle. With L = 8 and t = 0.5 the
            // point is 4 from the rim, and dz = 3 makes the distance 5.
            const double th = 2 * a(gen), rho = L * t;
            pose(1, 6, {x + rho * std::cos(th), y + rho * std::sin(th), z - dz},
                 {x + L, y, z, x + L, y, z, x, y, z},
                 {x + L * std::cos(th), y + L * std::sin(th), z, x + rho * std::cos(th), y + rho * std::sin(th), z - dz},
                 std::hypot(L - rho, dz));
            break;
        }
        case 4:  // segment beside a circle, facing its centre
            // The segment is centred on x, so its midpoint is the point nearest the circle.
            pose(2, 6, {x - 1, y + L + g, z + dz, x + 1, y + L + g, z + dz}, {x + L, y, z, x + L, y, z, x, y, z},
                 {x, y + L + g, z + dz, x, y + L, z}, std::hypot(g, dz));
            break;
        case 5:  // skew lines
            // Here t is a plain offset, not a fraction of L: the lines have no ends for the
            // crossing to stay within.
            pose(5, 5, {x, y, z, x + L, y, z}, {x + t, y, z + dz, x + t, y + 1, z + dz},
                 {x + t, y, z, x + t, y, z + dz}, dz);
            break;
        default:  // circles apart
            // The second circle has radius t and its centre t beyond the gap. With L = 5, g = 1
            // and t = 0.5 the facing points are at x + 5 and x + 6.
            pose(6, 6, {x + L, y, z, x + L, y, z, x, y, z},
                 {x + L + g + 2 * t, y, z + dz, x + L + g + 2 * t, y, z + dz, x + L + g + t, y, z + dz},
                 {x + L, y, z, x + L + g, y, z + dz}, std::hypot(g, dz));
        }
        v.push_back(c);
    }
    return v;
}

const std::vector<Cas>& cas()
{
    static const std::vector<Cas> v = fabrique();
    return v;
}

bool prepare()
{
    if (!gxbench::fenetre().ok) return false;
    // The old table is released before MAXELT_gen changes, and the new size must be set before the
    // allocation.
    desalloue_glo_elt();
    MAXELT_gen = 64;
    if (!alloue_glo_elt()) return false;
    for (int n = 0; n < 4; n++) aj_bdd_elt();
    affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
    return true;
}

void BM_PairDistances(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no piece");
        return;
    }
    // The cases are built on the first call, ahead of the timed loop.
    const auto& v = cas();
    int faux = 0;
    for (auto _ : state) {
        faux = 0;
        for (const Cas& c : v) {
            // The dispatch takes non-const pointers, so it works on copies; the shared cases stay
            // intact for the other benchmark. The copying is part of the measured time.
            auto e1 = c.e1, e2 = c.e2;
            int t1 = c.t1, t2 = c.t2, pl1 = 0, pl2 = 0;
            double clic[9] = {c.e2[0], c.e2[1], c.e2[2]}, p1[3], p2[3];
            const int k = determine_points_mesure(e1.data(), &t1, &pl1, e2.data(), &t2, &pl2, 0, clic, p1, p2);
            const double d = distance3dmes(p1[0], p1[1], p1[2], p2[0], p2[1], p2[2]);
            // A nonzero return counts as wrong, as does an error above a mixed absolute and
            // relative bound: 6e-9 for a distance of 5.
            faux += k != 0 || std::fabs(d - c.d) > 1e-9 * (1 + c.d);
        }
        benchmark::DoNotOptimize(faux);
    }
    if (faux) {
        fprintf(stderr, "%d wrong distances\n", faux);
        state.SkipWithError("wrong distances");
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// The same expected end points, their distance taken directly.
void BM_PointToPoint(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no piece");
        return;
    }
    const auto& v = cas();
    int faux = 0;
    for (auto _ : state) {
        faux = 0;
        for (const Cas& c : v) {
            // This also confirms that the stored end points agree with the closed form.
            const double d = distance3dmes(c.p1[0], c.p1[1], c.p1[2], c.p2[0], c.p2[1], c.p2[2]);
            faux += std::fabs(d - c.d) > 1e-9 * (1 + c.d);
        }
        benchmark::DoNotOptimize(faux);
    }
    if (faux) state.SkipWithError("wrong distances");
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_PairDistances)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PointToPoint)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
