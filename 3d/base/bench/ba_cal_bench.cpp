// Intersections and tangent circles per second, each beside the same formula written plainly
// without tolerances, degenerate cases or side checks, on the same cases with the same answers:
// the price of the robust versions.
#include "ba_cal.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <tuple>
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
// Each gives the answers of its routine on these cases, leaving early where the routine does
// (no intersection, parallel lines, no real root): what it lacks is the tolerances, the
// degenerate cases and the side checks.

// A found solution, as the points and radii it wrote.
// Plane length, without the overflow care of hypot.
double norme(double x, double y) { return std::sqrt(x * x + y * y); }

struct Reponse {
    bool trouvee = false;
    std::vector<double> v;
};

int plain_dintd(const double* d1, const double* d2, double* p)
{
    double ux = d1[3] - d1[0], uy = d1[4] - d1[1], vx = d2[3] - d2[0], vy = d2[4] - d2[1];
    double det = ux * vy - uy * vx;
    if (det == 0)
        return 51;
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
    double h2 = r2 - hx * hx - hy * hy;
    if (h2 < 0)
        return 54;
    double h = std::sqrt(h2);
    p1[0] = d[0] + (k + h) * ux, p1[1] = d[1] + (k + h) * uy;
    p2[0] = d[0] + (k - h) * ux, p2[1] = d[1] + (k - h) * uy;
    return 0;
}

int plain_cintc(const double* a, const double* b, double* p1, double* p2)
{
    double r1 = norme(a[0] - a[6], a[1] - a[7]), r2 = norme(b[0] - b[6], b[1] - b[7]);
    double dx = b[6] - a[6], dy = b[7] - a[7], D = std::sqrt(dx * dx + dy * dy);
    if (D > r1 + r2)
        return 57;
    if (D < std::fabs(r1 - r2))
        return 58;
    double ux = dx / D, uy = dy / D;
    double m = ((r1 * r1 - r2 * r2) / D + D) / 2, h = std::sqrt(r1 * r1 - m * m);
    p1[0] = a[6] + m * ux + h * uy, p1[1] = a[7] + m * uy - h * ux;
    p2[0] = a[6] + m * ux - h * uy, p2[1] = a[7] + m * uy + h * ux;
    return 0;
}

// Crossings of a segment and a counter-clockwise arc: those of the line and the circle that
// lie between the segment's ends and within the arc's sweep.
int plain_segment_arc(const double* s, const double* c, double* p1, double* p2)
{
    double q[2][2];
    if (plain_dintc(s, c, q[0], q[1]) != 0)
        return 0;
    double a0 = std::atan2(c[1] - c[7], c[0] - c[6]), a1 = std::atan2(c[4] - c[7], c[3] - c[6]);
    if (a1 < a0)
        a1 += 2 * M_PI;
    double dx = s[3] - s[0], dy = s[4] - s[1], l2 = dx * dx + dy * dy;
    int n = 0;
    for (auto& p : q) {
        double t = ((p[0] - s[0]) * dx + (p[1] - s[1]) * dy) / l2;
        double a = std::atan2(p[1] - c[7], p[0] - c[6]);
        if (a < a0)
            a += 2 * M_PI;
        if (t >= 0 && t <= 1 && a <= a1) {
            double* o = n == 0 ? p1 : p2;
            o[0] = p[0], o[1] = p[1];
            n++;
        }
    }
    return n;
}

// Fillet of two lines, centre on the left of both: the crossing of the two lines shifted by
// the radius, and the feet of the centre on the lines.
int plain_fillet_lines(const double* a, const double* b, double ray, double* cer)
{
    double ux = a[3] - a[0], uy = a[4] - a[1], vx = b[3] - b[0], vy = b[4] - b[1];
    if (ux * vy - uy * vx == 0)
        return 100;
    double la = norme(ux, uy), lb = norme(vx, vy);
    double n1x = -uy / la, n1y = ux / la, n2x = -vy / lb, n2y = vx / lb;
    double s1[6] = {a[0] + ray * n1x, a[1] + ray * n1y, 0, a[3] + ray * n1x, a[4] + ray * n1y, 0};
    double s2[6] = {b[0] + ray * n2x, b[1] + ray * n2y, 0, b[3] + ray * n2x, b[4] + ray * n2y, 0};
    plain_dintd(s1, s2, cer + 6);
    cer[0] = cer[6] - ray * n1x, cer[1] = cer[7] - ray * n1y;
    cer[3] = cer[6] - ray * n2x, cer[4] = cer[7] - ray * n2y;
    return 0;
}

// Fillet of two circles from outside, centre on the left of c1 -> c2: the crossing of the
// circles grown by the radius, and the points where it touches them.
int plain_fillet_circles(const double* a, const double* b, double ray, double* cer)
{
    double r1 = norme(a[0] - a[6], a[1] - a[7]), r2 = norme(b[0] - b[6], b[1] - b[7]);
    double ga[9] = {a[6] + r1 + ray, a[7], 0, 0, 0, 0, a[6], a[7], 0};
    double gb[9] = {b[6] + r2 + ray, b[7], 0, 0, 0, 0, b[6], b[7], 0};
    double right[2], left[2];
    if (plain_cintc(ga, gb, right, left) != 0)
        return 100;
    cer[6] = left[0], cer[7] = left[1];
    for (auto [c, r, t] : {std::tuple{a, r1, cer}, std::tuple{b, r2, cer + 3}}) {
        double dx = cer[6] - c[6], dy = cer[7] - c[7], d = norme(dx, dy);
        t[0] = c[6] + r * dx / d, t[1] = c[7] + r * dy / d;
    }
    return 0;
}

// Three circles touched from outside: the elimination about the first circle, both roots, the
// radii that come out negative dropped.
int plain_apollonius(const double* a, const double* b, const double* c, double* p1, double* p2)
{
    auto r = [](const double* e) { return norme(e[0] - e[6], e[1] - e[7]); };
    double r1 = r(a), x2 = b[6] - a[6], y2 = b[7] - a[7], x3 = c[6] - a[6], y3 = c[7] - a[7];
    double R2 = r(b) - r1, R3 = r(c) - r1;
    double A2 = -2 * x2, A3 = -2 * x3, B2 = -2 * R2, B3 = -2 * R3, det = A2 * B3 - A3 * B2;
    if (det == 0)
        return 100;
    double D2 = R2 * R2 - x2 * x2 - y2 * y2, D3 = R3 * R3 - x3 * x3 - y3 * y3;
    double P = 2 * (B3 * y2 - B2 * y3), Q = 2 * (A2 * y3 - A3 * y2);
    double U = B3 * D2 - B2 * D3, V = A2 * D3 - A3 * D2;
    double qa = P * P - Q * Q + det * det, qb = 2 * (P * U - Q * V), qc = U * U - V * V;
    double disc = qb * qb - 4 * qa * qc;
    if (disc < 0)
        return 100;
    double e = std::sqrt(disc);
    double ys[2] = {(-qb + e) / (2 * qa), (-qb - e) / (2 * qa)};
    int n = 0;
    for (double y : ys) {
        double rho = (Q * y + V) / det - r1;
        if (rho < 0)
            continue;
        double* p = n == 0 ? p1 : p2;
        p[0] = a[6] + (P * y + U) / det, p[1] = a[7] + y, p[2] = rho;
        n++;
    }
    if (n == 0)
        return 100;
    if (n == 1)
        std::copy(p1, p1 + 3, p2);
    return 0;
}

// Circle tangent to three lines, centre on the left of each: n_i . (O - P_i) = rho, solved by
// Cramer's rule; none when rho is not positive.
int plain_incircle(const double* a, const double* b, const double* c, double* cer)
{
    double m[3][3], k[3];
    int i = 0;
    for (const double* d : {a, b, c}) {
        double ux = d[3] - d[0], uy = d[4] - d[1], l = norme(ux, uy);
        m[i][0] = -uy / l, m[i][1] = ux / l, m[i][2] = -1;
        k[i] = m[i][0] * d[0] + m[i][1] * d[1];
        i++;
    }
    auto det3 = [](double (*q)[3]) {
        return q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) -
               q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0]) +
               q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0]);
    };
    double D = det3(m);
    if (D == 0)
        return 51;
    double sol[3];
    for (int j = 0; j < 3; j++) {
        double q[3][3];
        for (int r = 0; r < 3; r++)
            for (int s = 0; s < 3; s++)
                q[r][s] = s == j ? k[r] : m[r][s];
        sol[j] = det3(q) / D;
    }
    double rho = sol[2];
    if (rho <= 0)
        return 100;  // the circle lies on the other sides
    cer[6] = sol[0], cer[7] = sol[1];
    cer[0] = cer[3] = sol[0], cer[1] = cer[4] = sol[1] + rho;
    return 0;
}

// --- the answers compared, before timing ---

// Two answers agree when both found nothing, or both found the same values (as sets of points
// or of circles of `pas` values each), within 1e-6 of their size.
bool accord(const Reponse& a, const Reponse& b, size_t pas)
{
    if (a.trouvee != b.trouvee)
        return false;
    if (!a.trouvee)
        return true;
    if (a.v.size() != b.v.size())
        return false;
    auto dedans = [&](const Reponse& x, const Reponse& y) {
        for (size_t i = 0; i < x.v.size(); i += pas) {
            bool vu = false;
            for (size_t j = 0; j < y.v.size() && !vu; j += pas) {
                bool egal = true;
                for (size_t k = 0; k < pas; k++)
                    egal = egal && std::fabs(x.v[i + k] - y.v[j + k]) <= 1e-6 * (1 + std::fabs(x.v[i + k]));
                vu = egal;
            }
            if (!vu)
                return false;
        }
        return true;
    };
    return dedans(a, b) && dedans(b, a);
}

// Runs both on every case; the benchmark is skipped when they disagree. Counts the cases that
// have a solution.
template <class F, class G>
bool verifie(benchmark::State& state, F routine, G plain, size_t pas)
{
    int trouvees = 0;
    for (const Cas& k : jeu()) {
        Reponse a = routine(k), b = plain(k);
        if (!accord(a, b, pas)) {
            state.SkipWithError("the plain formula and the routine disagree");
            return false;
        }
        trouvees += a.trouvee;
    }
    state.counters["solved"] = static_cast<double>(trouvees) / static_cast<double>(jeu().size());
    return true;
}

Reponse points(bool trouvee, std::initializer_list<const double*> ps)
{
    Reponse r{trouvee, {}};
    if (trouvee)
        for (const double* p : ps)
            r.v.insert(r.v.end(), {p[0], p[1]});
    return r;
}

Reponse r_dintd(const Cas& k)
{
    double p[2];
    return points(dintd(k.a, k.b, p) == 0, {p});
}
Reponse r_dintd_plain(const Cas& k)
{
    double p[2];
    return points(plain_dintd(k.a, k.b, p) == 0, {p});
}
Reponse r_dintc(const Cas& k)
{
    double p[2], q[2];
    return points(dintc(k.a, k.b, p, q) == 0, {p, q});
}
Reponse r_dintc_plain(const Cas& k)
{
    double p[2], q[2];
    return points(plain_dintc(k.a, k.b, p, q) == 0, {p, q});
}
Reponse r_cintc(const Cas& k)
{
    double p[2], q[2];
    return points(cintc(k.a, k.b, p, q) == 0, {p, q});
}
Reponse r_cintc_plain(const Cas& k)
{
    double p[2], q[2];
    return points(plain_cintc(k.a, k.b, p, q) == 0, {p, q});
}
Reponse r_segment_arc(const Cas& k)
{
    double p[2], q[2];
    int n = 0;
    intersec(2, 3, k.a, k.b, p, q, &n);
    if (n == 1)
        return points(true, {p});
    return points(n == 2, {p, q});
}
Reponse r_segment_arc_plain(const Cas& k)
{
    double p[2], q[2];
    int n = plain_segment_arc(k.a, k.b, p, q);
    if (n == 1)
        return points(true, {p});
    return points(n == 2, {p, q});
}
Reponse r_fillet_lines(const Cas& k)
{
    TR9 e{};
    int t;
    return points(cracc_dr_dr(k.a, k.b, 1, 1, 1, 1, 1.5, e, &t) == 0, {e, e + 3, e + 6});
}
Reponse r_fillet_lines_plain(const Cas& k)
{
    TR9 e{};
    return points(plain_fillet_lines(k.a, k.b, 1.5, e) == 0, {e, e + 3, e + 6});
}
Reponse r_fillet_circles(const Cas& k)
{
    TR9 e{};
    int t;
    return points(cracc_cr_cr(k.a, k.b, 1, 1, -1, -1, -1, 1.5, e, &t) == 0, {e, e + 3, e + 6});
}
Reponse r_fillet_circles_plain(const Cas& k)
{
    TR9 e{};
    return points(plain_fillet_circles(k.a, k.b, 1.5, e) == 0, {e, e + 3, e + 6});
}
Reponse cercles(bool trouvee, const double* p1, const double* p2)
{
    Reponse r{trouvee, {}};
    if (trouvee) {
        r.v.assign(p1, p1 + 3);
        // One solution is given twice.
        if (std::fabs(p1[0] - p2[0]) + std::fabs(p1[1] - p2[1]) + std::fabs(p1[2] - p2[2]) > 1e-9)
            r.v.insert(r.v.end(), p2, p2 + 3);
    }
    return r;
}
Reponse r_apollonius(const Cas& k)
{
    double p1[3], p2[3];
    return cercles(cracc_cr_cr_cr(k.a, k.b, k.c, p1, p2, -1, -1, -1) == 0, p1, p2);
}
Reponse r_apollonius_plain(const Cas& k)
{
    double p1[3], p2[3];
    return cercles(plain_apollonius(k.a, k.b, k.c, p1, p2) == 0, p1, p2);
}
Reponse r_incircle(const Cas& k)
{
    TR9 e{};
    return points(cracc_dr_dr_dr(k.a, k.b, k.c, e, 1, 1, 1) == 0, {e, e + 6});
}
Reponse r_incircle_plain(const Cas& k)
{
    TR9 e{};
    return points(plain_incircle(k.a, k.b, k.c, e) == 0, {e, e + 6});
}

// Each routine is timed alone, after its answers on every case were checked against the
// other's.
void BM_dintd(benchmark::State& s)
{
    double p[2];
    if (verifie(s, r_dintd, r_dintd_plain, 2))
        boucle(s, [&](const Cas& k) { return dintd(k.a, k.b, p); });
}

void BM_dintd_plain(benchmark::State& s)
{
    double p[2];
    if (verifie(s, r_dintd_plain, r_dintd, 2))
        boucle(s, [&](const Cas& k) { return plain_dintd(k.a, k.b, p); });
}

void BM_dintc(benchmark::State& s)
{
    double p[2], q[2];
    if (verifie(s, r_dintc, r_dintc_plain, 2))
        boucle(s, [&](const Cas& k) { return dintc(k.a, k.b, p, q); });
}

void BM_dintc_plain(benchmark::State& s)
{
    double p[2], q[2];
    if (verifie(s, r_dintc_plain, r_dintc, 2))
        boucle(s, [&](const Cas& k) { return plain_dintc(k.a, k.b, p, q); });
}

void BM_cintc(benchmark::State& s)
{
    double p[2], q[2];
    if (verifie(s, r_cintc, r_cintc_plain, 2))
        boucle(s, [&](const Cas& k) { return cintc(k.a, k.b, p, q); });
}

void BM_cintc_plain(benchmark::State& s)
{
    double p[2], q[2];
    if (verifie(s, r_cintc_plain, r_cintc, 2))
        boucle(s, [&](const Cas& k) { return plain_cintc(k.a, k.b, p, q); });
}

// The dispatcher with its membership tests of both limits.
void BM_intersec_segment_arc(benchmark::State& s)
{
    double p[2], q[2];
    int n;
    if (verifie(s, r_segment_arc, r_segment_arc_plain, 2))
        boucle(s, [&](const Cas& k) { return intersec(2, 3, k.a, k.b, p, q, &n) + n; });
}

void BM_intersec_segment_arc_plain(benchmark::State& s)
{
    double p[2], q[2];
    if (verifie(s, r_segment_arc_plain, r_segment_arc, 2))
        boucle(s, [&](const Cas& k) { return plain_segment_arc(k.a, k.b, p, q); });
}

void BM_cracc_dr_dr(benchmark::State& s)
{
    TR9 e;
    int t;
    if (verifie(s, r_fillet_lines, r_fillet_lines_plain, 2))
        boucle(s, [&](const Cas& k) { return cracc_dr_dr(k.a, k.b, 1, 1, 1, 1, 1.5, e, &t); });
}

void BM_cracc_dr_dr_plain(benchmark::State& s)
{
    TR9 e;
    if (verifie(s, r_fillet_lines_plain, r_fillet_lines, 2))
        boucle(s, [&](const Cas& k) { return plain_fillet_lines(k.a, k.b, 1.5, e); });
}

void BM_cracc_cr_cr(benchmark::State& s)
{
    TR9 e;
    int t;
    if (verifie(s, r_fillet_circles, r_fillet_circles_plain, 2))
        boucle(s, [&](const Cas& k) { return cracc_cr_cr(k.a, k.b, 1, 1, -1, -1, -1, 1.5, e, &t); });
}

void BM_cracc_cr_cr_plain(benchmark::State& s)
{
    TR9 e;
    if (verifie(s, r_fillet_circles_plain, r_fillet_circles, 2))
        boucle(s, [&](const Cas& k) { return plain_fillet_circles(k.a, k.b, 1.5, e); });
}

void BM_cracc_cr_cr_cr(benchmark::State& s)
{
    double p1[3], p2[3];
    if (verifie(s, r_apollonius, r_apollonius_plain, 3))
        boucle(s, [&](const Cas& k) { return cracc_cr_cr_cr(k.a, k.b, k.c, p1, p2, -1, -1, -1); });
}

void BM_cracc_cr_cr_cr_plain(benchmark::State& s)
{
    double p1[3], p2[3];
    if (verifie(s, r_apollonius_plain, r_apollonius, 3))
        boucle(s, [&](const Cas& k) { return plain_apollonius(k.a, k.b, k.c, p1, p2); });
}

void BM_cracc_dr_dr_dr(benchmark::State& s)
{
    TR9 e;
    if (verifie(s, r_incircle, r_incircle_plain, 2))
        boucle(s, [&](const Cas& k) { return cracc_dr_dr_dr(k.a, k.b, k.c, e, 1, 1, 1); });
}

void BM_cracc_dr_dr_dr_plain(benchmark::State& s)
{
    TR9 e;
    if (verifie(s, r_incircle_plain, r_incircle, 2))
        boucle(s, [&](const Cas& k) { return plain_incircle(k.a, k.b, k.c, e); });
}

}  // namespace

BENCHMARK(BM_dintd);
BENCHMARK(BM_dintd_plain);
BENCHMARK(BM_dintc);
BENCHMARK(BM_dintc_plain);
BENCHMARK(BM_cintc);
BENCHMARK(BM_cintc_plain);
BENCHMARK(BM_intersec_segment_arc);
BENCHMARK(BM_intersec_segment_arc_plain);
BENCHMARK(BM_cracc_dr_dr);
BENCHMARK(BM_cracc_dr_dr_plain);
BENCHMARK(BM_cracc_cr_cr);
BENCHMARK(BM_cracc_cr_cr_plain);
BENCHMARK(BM_cracc_cr_cr_cr);
BENCHMARK(BM_cracc_cr_cr_cr_plain);
BENCHMARK(BM_cracc_dr_dr_dr);
BENCHMARK(BM_cracc_dr_dr_dr_plain);

BENCHMARK_MAIN();
