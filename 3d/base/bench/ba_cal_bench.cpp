// Intersections and tangent circles per second, each beside the same formula written plainly
// without tolerances, degenerate cases or side checks: the price of the robust versions.
#include "ba_cal.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct Cas {
    TR9 a, b, c;
};

// Random segments and circles in [-10, 10], radii in [0.5, 5], laid out so that most pairs
// meet.
const std::vector<Cas>& jeu()
{
    static std::vector<Cas> v = [] {
        affecte_tolc(0.0001, 1e-8, 4.0 * std::atan(1.0), 999999999.9);
        std::mt19937 g(5);
        std::uniform_real_distribution<double> pos(-10, 10), rad(0.5, 5);
        std::vector<Cas> out(1024);
        for (auto& k : out) {
            for (double* e : {k.a, k.b, k.c}) {
                double xc = pos(g) / 3, yc = pos(g) / 3, r = rad(g);
                e[0] = xc + r, e[1] = yc, e[2] = 0;  // also a segment through (xc + r, yc)
                e[3] = pos(g), e[4] = pos(g), e[5] = 0;
                e[6] = xc, e[7] = yc, e[8] = 0;
            }
        }
        return out;
    }();
    return v;
}

template <class F>
void boucle(benchmark::State& state, F f)
{
    const auto& v = jeu();
    size_t i = 0;
    for (auto _ : state) {
        const Cas& k = v[i++ & 1023];
        benchmark::DoNotOptimize(f(k));
    }
    state.SetItemsProcessed(state.iterations());
}

// --- plain formulas ---

int plain_dintd(const double* d1, const double* d2, double* p)
{
    double ux = d1[3] - d1[0], uy = d1[4] - d1[1], vx = d2[3] - d2[0], vy = d2[4] - d2[1];
    double det = ux * vy - uy * vx;
    double t = ((d2[0] - d1[0]) * vy - (d2[1] - d1[1]) * vx) / det;
    p[0] = d1[0] + t * ux;
    p[1] = d1[1] + t * uy;
    return 0;
}

int plain_dintc(const double* d, const double* c, double* p1, double* p2)
{
    double ux = d[3] - d[0], uy = d[4] - d[1], l = std::sqrt(ux * ux + uy * uy);
    ux /= l, uy /= l;
    double r2 = (c[0] - c[6]) * (c[0] - c[6]) + (c[1] - c[7]) * (c[1] - c[7]);
    double k = ux * (c[6] - d[0]) + uy * (c[7] - d[1]);
    double hx = d[0] + k * ux - c[6], hy = d[1] + k * uy - c[7];
    double h = std::sqrt(r2 - hx * hx - hy * hy);
    p1[0] = d[0] + (k + h) * ux, p1[1] = d[1] + (k + h) * uy;
    p2[0] = d[0] + (k - h) * ux, p2[1] = d[1] + (k - h) * uy;
    return 0;
}

int plain_cintc(const double* a, const double* b, double* p1, double* p2)
{
    double r1 = std::hypot(a[0] - a[6], a[1] - a[7]), r2 = std::hypot(b[0] - b[6], b[1] - b[7]);
    double dx = b[6] - a[6], dy = b[7] - a[7], D = std::sqrt(dx * dx + dy * dy);
    double ux = dx / D, uy = dy / D;
    double m = ((r1 * r1 - r2 * r2) / D + D) / 2, h = std::sqrt(r1 * r1 - m * m);
    p1[0] = a[6] + m * ux + h * uy, p1[1] = a[7] + m * uy - h * ux;
    p2[0] = a[6] + m * ux - h * uy, p2[1] = a[7] + m * uy + h * ux;
    return 0;
}

// Fillet of two lines: the crossing of the two lines shifted by the radius.
int plain_fillet_lines(const double* a, const double* b, double ray, double* O)
{
    double ux = a[3] - a[0], uy = a[4] - a[1], la = std::hypot(ux, uy);
    double vx = b[3] - b[0], vy = b[4] - b[1], lb = std::hypot(vx, vy);
    double s1[6] = {a[0] - ray * uy / la, a[1] + ray * ux / la, 0,
                    a[3] - ray * uy / la, a[4] + ray * ux / la, 0};
    double s2[6] = {b[0] - ray * vy / lb, b[1] + ray * vx / lb, 0,
                    b[3] - ray * vy / lb, b[4] + ray * vx / lb, 0};
    return plain_dintd(s1, s2, O);
}

// Fillet of two circles from outside: the crossing of the circles grown by the radius.
int plain_fillet_circles(const double* a, const double* b, double ray, double* O)
{
    double r1 = std::hypot(a[0] - a[6], a[1] - a[7]) + ray;
    double r2 = std::hypot(b[0] - b[6], b[1] - b[7]) + ray;
    double ga[9] = {a[6] + r1, a[7], 0, 0, 0, 0, a[6], a[7], 0};
    double gb[9] = {b[6] + r2, b[7], 0, 0, 0, 0, b[6], b[7], 0};
    double other[2];
    return plain_cintc(ga, gb, O, other);
}

// Three circles touched from outside: the elimination about the first circle, one root.
int plain_apollonius(const double* a, const double* b, const double* c, double* p)
{
    auto r = [](const double* e) { return std::hypot(e[0] - e[6], e[1] - e[7]); };
    double r1 = r(a), x2 = b[6] - a[6], y2 = b[7] - a[7], x3 = c[6] - a[6], y3 = c[7] - a[7];
    double R2 = r(b) - r1, R3 = r(c) - r1;
    double A2 = -2 * x2, A3 = -2 * x3, B2 = -2 * R2, B3 = -2 * R3, det = A2 * B3 - A3 * B2;
    double D2 = R2 * R2 - x2 * x2 - y2 * y2, D3 = R3 * R3 - x3 * x3 - y3 * y3;
    double P = 2 * (B3 * y2 - B2 * y3), Q = 2 * (A2 * y3 - A3 * y2);
    double U = B3 * D2 - B2 * D3, V = A2 * D3 - A3 * D2;
    double qa = P * P - Q * Q + det * det, qb = 2 * (P * U - Q * V), qc = U * U - V * V;
    double y = (-qb + std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa);
    p[0] = a[6] + (P * y + U) / det;
    p[1] = a[7] + y;
    p[2] = (Q * y + V) / det - r1;
    return 0;
}

void BM_dintd(benchmark::State& s)
{
    double p[2];
    boucle(s, [&](const Cas& k) { return dintd(k.a, k.b, p); });
}

void BM_dintd_plain(benchmark::State& s)
{
    double p[2];
    boucle(s, [&](const Cas& k) { return plain_dintd(k.a, k.b, p); });
}

void BM_dintc(benchmark::State& s)
{
    double p[2], q[2];
    boucle(s, [&](const Cas& k) { return dintc(k.a, k.b, p, q); });
}

void BM_dintc_plain(benchmark::State& s)
{
    double p[2], q[2];
    boucle(s, [&](const Cas& k) { return plain_dintc(k.a, k.b, p, q); });
}

void BM_cintc(benchmark::State& s)
{
    double p[2], q[2];
    boucle(s, [&](const Cas& k) { return cintc(k.a, k.b, p, q); });
}

void BM_cintc_plain(benchmark::State& s)
{
    double p[2], q[2];
    boucle(s, [&](const Cas& k) { return plain_cintc(k.a, k.b, p, q); });
}

// The dispatcher with its membership tests of both limits.
void BM_intersec_segment_arc(benchmark::State& s)
{
    double p[2], q[2];
    int n;
    boucle(s, [&](const Cas& k) { return intersec(2, 3, k.a, k.b, p, q, &n) + n; });
}

void BM_cracc_dr_dr(benchmark::State& s)
{
    TR9 e;
    int t;
    boucle(s, [&](const Cas& k) { return cracc_dr_dr(k.a, k.b, 1, 1, 1, 1, 1.5, e, &t); });
}

void BM_cracc_dr_dr_plain(benchmark::State& s)
{
    double O[2];
    boucle(s, [&](const Cas& k) { return plain_fillet_lines(k.a, k.b, 1.5, O); });
}

void BM_cracc_cr_cr(benchmark::State& s)
{
    TR9 e;
    int t;
    boucle(s, [&](const Cas& k) { return cracc_cr_cr(k.a, k.b, 1, 1, -1, -1, 1, 1.5, e, &t); });
}

void BM_cracc_cr_cr_plain(benchmark::State& s)
{
    double O[2];
    boucle(s, [&](const Cas& k) { return plain_fillet_circles(k.a, k.b, 1.5, O); });
}

void BM_cracc_cr_cr_cr(benchmark::State& s)
{
    double p1[3], p2[3];
    boucle(s, [&](const Cas& k) { return cracc_cr_cr_cr(k.a, k.b, k.c, p1, p2, -1, -1, -1); });
}

void BM_cracc_cr_cr_cr_plain(benchmark::State& s)
{
    double p[3];
    boucle(s, [&](const Cas& k) { return plain_apollonius(k.a, k.b, k.c, p); });
}

void BM_cracc_dr_dr_dr(benchmark::State& s)
{
    TR9 e;
    boucle(s, [&](const Cas& k) { return cracc_dr_dr_dr(k.a, k.b, k.c, e, 1, 1, 1); });
}

}  // namespace

BENCHMARK(BM_dintd);
BENCHMARK(BM_dintd_plain);
BENCHMARK(BM_dintc);
BENCHMARK(BM_dintc_plain);
BENCHMARK(BM_cintc);
BENCHMARK(BM_cintc_plain);
BENCHMARK(BM_intersec_segment_arc);
BENCHMARK(BM_cracc_dr_dr);
BENCHMARK(BM_cracc_dr_dr_plain);
BENCHMARK(BM_cracc_cr_cr);
BENCHMARK(BM_cracc_cr_cr_plain);
BENCHMARK(BM_cracc_cr_cr_cr);
BENCHMARK(BM_cracc_cr_cr_cr_plain);
BENCHMARK(BM_cracc_dr_dr_dr);

BENCHMARK_MAIN();
