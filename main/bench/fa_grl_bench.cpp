// Grid cutting of a polyhedron of 100,000 triangles by 10 x 10 cells against a plain clip of
// every triangle by every cell, after checking that both give each cell the same area.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "fa_grl.h"
#include "tk.h"

namespace {

// Measures how fast a large triangulated height field is cut into square cells, with a brute-force
// clip as both reference and rival. The field is built once in two forms, a polyhedron with shared
// edges for par_grille and loose triangles for naif. Both return one area per cell in the same
// order, x index outer and y index inner, so cell (3, 7) is entry 37. Each benchmark first
// compares the two lists and times nothing if they differ.
constexpr int N = 224;       // squares a side: 2 N^2 = 100,352 triangles
constexpr int CELLS = 10;    // cells a side
constexpr double SIDE = 10;  // the field and the grid cover [0, 10]^2

// Half the length of the cross product of two sides, so slopes count in full and a degenerate
// triangle gives 0.
double aire(const P3& a, const P3& b, const P3& c)
{
    const P3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    return std::hypot(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x) / 2;
}

struct Jeu {
    LLPH src = PHllph0;
    std::vector<P3> tris;  // the same triangles, three points each, for the plain clip
    Jeu()
    {
        alloue_allocC(16000000, 60);
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        // The fixed seed gives the same field on every run. The noise moves only z, so x and y
        // stay on the regular lattice.
        std::mt19937 g(121);
        std::uniform_real_distribution<double> u(-0.02, 0.02);
        const int nv = (N + 1) * (N + 1);
        auto V = [](int i, int j) { return i * (N + 1) + j; };
        PH ph;
        // Edges: along x, along y, then the rising diagonals; faces share them.
        const int ex = N * (N + 1), ey = ex, ed = N * N;
        // With N = 224 this is 100,352 faces, 50,400 + 50,400 + 50,176 edges and 50,625 vertices.
        // The three edge numberings below must fill that range without gaps or overlap.
        PHphalloc(2 * N * N, ex + ey + ed, nv, &ph);
        double z = 0;
        for (int i = 0; i <= N; i++)
            for (int j = 0; j <= N; j++) {
                z = 0.5 * std::sin(0.05 * i) * std::cos(0.07 * j) + u(g);
                ph.lvert.p[V(i, j)] = P3{SIDE * i / N, SIDE * j / N, z};
            }
        auto EX = [](int i, int j) { return i * (N + 1) + j; };           // (i, j) -> (i + 1, j)
        auto EY = [&](int i, int j) { return ex + i * N + j; };           // (i, j) -> (i, j + 1)
        auto ED = [&](int i, int j) { return ex + ey + i * N + j; };      // (i, j) -> (i + 1, j + 1)
        for (int i = 0; i < N; i++)
            for (int j = 0; j <= N; j++) ph.ledge.e[EX(i, j)] = PH_EDGE{V(i, j), V(i + 1, j)};
        for (int i = 0; i <= N; i++)
            for (int j = 0; j < N; j++) ph.ledge.e[EY(i, j)] = PH_EDGE{V(i, j), V(i, j + 1)};
        for (int i = 0; i < N; i++)
            for (int j = 0; j < N; j++) ph.ledge.e[ED(i, j)] = PH_EDGE{V(i, j), V(i + 1, j + 1)};
        int f = 0;
        for (int i = 0; i < N; i++)
            for (int j = 0; j < N; j++) {
                // References are edge number + 1, negative when run backwards. The lower triangle
                // goes p, q, r and the upper p, r, s, both counterclockwise seen from above, so an
                // edge shared by two faces is run once in each direction.
                int a[3] = {EX(i, j) + 1, EY(i + 1, j) + 1, -(ED(i, j) + 1)};
                int b[3] = {ED(i, j) + 1, -(EX(i, j + 1) + 1), -(EY(i, j) + 1)};
                LI la{3, a}, lb{3, b};
                TlliappendC(&la, &ph.face[f++]);
                TlliappendC(&lb, &ph.face[f++]);
                const P3 p = ph.lvert.p[V(i, j)], q = ph.lvert.p[V(i + 1, j)], r = ph.lvert.p[V(i + 1, j + 1)],
                         s = ph.lvert.p[V(i, j + 1)];
                tris.insert(tris.end(), {p, q, r, p, r, s});
            }
        PH_MORE m;
        PHmoreinit(&m);
        PHmorephbxfcbx(ph, &m);
        PHmoreedtv(ph, &m);
        PHllphalloc(1, &src);
        PHlphappend(ph, m, &src.l[0]);
        // The list holds a single polyhedron, so it takes that one's bounds, read before m is
        // released.
        src.l[0].pmn = m.phbxmn;
        src.l[0].pmx = m.phbxmx;
        PHphfree(&ph);
        PHmorefree(&m);
    }
};

Jeu& jeu()
{
    static Jeu j;
    return j;
}

// Start vertex of a signed edge reference: 7 gives iv1 of edge 6, -7 its iv2. A reference of 0 is
// not valid.
int debut(const PH_LEDGE& a, int e) { return e > 0 ? a.e[e - 1].iv1 : a.e[-e - 1].iv2; }

// The area of every cell's polyhedron, by the grid cutting.
std::vector<double> par_grille()
{
    LLPH dst;
    const double d = SIDE / CELLS;
    std::vector<double> r;
    // An empty result signals failure; memes_aires notices it because naif always returns 100
    // areas.
    if (decouper_llph_par_grille(jeu().src, P3{0, 0, 0}, P3{}, d, d, CELLS, CELLS, &dst)) return r;
    for (int i = 0; i < CELLS; i++)
        for (int j = 0; j < CELLS; j++) {
            const PH& ph = dst.l[i].ph[j];
            double a = 0;
            for (int f = 0; f < ph.nface; f++) {
                const LI& b = ph.face[f].l[0];
                // Takes the first three corners of each face, so the areas can agree only if the
                // cut pieces are triangles.
                a += aire(ph.lvert.p[debut(ph.ledge, b.l[0])], ph.lvert.p[debut(ph.ledge, b.l[1])],
                          ph.lvert.p[debut(ph.ledge, b.l[2])]);
            }
            r.push_back(a);
        }
    PHllphfree(&dst);
    return r;
}

// One Sutherland-Hodgman pass against x (k 0) or y (k 1) kept above (s 1) or below (s -1) c.
int coupe(const P3* in, int n, int k, double c, double s, P3* out)
{
    int m = 0;
    for (int i = 0; i < n; i++) {
        const P3 &p = in[i], &q = in[(i + 1) % n];
        const double fp = s * ((k ? p.y : p.x) - c), fq = s * ((k ? q.y : q.x) - c);
        if (fp >= 0) out[m++] = p;
        // The ends lie on different sides, so fp - fq cannot be 0. Keeping x below 1 with p.x =
        // 0.98 and q.x = 1.02 gives fp = 0.02, fq = -0.02, t = 0.5 and a new point at x = 1.
        if ((fp >= 0) != (fq >= 0)) {
            const double t = fp / (fp - fq);
            out[m++] = P3{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
        }
    }
    return m;
}

// The same areas by clipping every triangle by every cell.
std::vector<double> naif()
{
    const auto& t = jeu().tris;
    const double d = SIDE / CELLS;
    std::vector<double> r;
    for (int i = 0; i < CELLS; i++)
        for (int j = 0; j < CELLS; j++) {
            const double x0 = i * d, x1 = x0 + d, y0 = j * d, y1 = y0 + d;
            double a = 0;
            for (size_t k = 0; k < t.size(); k += 3) {
                // A pass adds at most one corner to a convex polygon, so four passes turn 3
                // corners into 7 at most, within the 12 reserved. The buffers alternate because
                // coupe cannot work in place.
                P3 w1[12] = {t[k], t[k + 1], t[k + 2]}, w2[12];
                int n = coupe(w1, 3, 0, x0, 1, w2);
                n = coupe(w2, n, 0, x1, -1, w1);
                n = coupe(w1, n, 1, y0, 1, w2);
                n = coupe(w2, n, 1, y1, -1, w1);
                // Fans the convex remainder from its first corner; fewer than three corners add
                // nothing.
                for (int q = 1; q + 1 < n; q++) a += aire(w1[0], w1[q], w1[q + 1]);
            }
            r.push_back(a);
        }
    return r;
}

bool memes_aires(benchmark::State& st)
{
    const auto a = par_grille(), b = naif();
    if (a.size() != b.size()) {
        st.SkipWithError("the grid cutting failed");
        return false;
    }
    double total = 0, ecart = 0;
    for (size_t k = 0; k < a.size(); k++) {
        total += a[k];
        // The division is sound because a height field over a 1 x 1 cell has an area of at least
        // 1.
        ecart = std::max(ecart, std::fabs(a[k] - b[k]) / b[k]);
    }
    if (ecart > 1e-9) {
        fprintf(stderr, "largest relative difference of a cell's area %.3g\n", ecart);
        st.SkipWithError("the grid cutting and the plain clip disagree");
        return false;
    }
    st.counters["area"] = total;
    st.counters["cell_deviation"] = ecart;
    return true;
}

void BM_GridCut100k(benchmark::State& st)
{
    if (!memes_aires(st)) return;
    for (auto _ : st) benchmark::DoNotOptimize(par_grille());
    // tris holds three points per triangle, so the rate is in source triangles per second.
    st.SetItemsProcessed(st.iterations() * (int64_t)jeu().tris.size() / 3);
}
BENCHMARK(BM_GridCut100k)->Unit(benchmark::kMillisecond);

void BM_PlainClip100k(benchmark::State& st)
{
    if (!memes_aires(st)) return;
    for (auto _ : st) benchmark::DoNotOptimize(naif());
    st.SetItemsProcessed(st.iterations() * (int64_t)jeu().tris.size() / 3);
}
BENCHMARK(BM_PlainClip100k)->Unit(benchmark::kMillisecond);

}  // namespace
