// Height queries of the three-axis projection on a terrain of 100,000 triangles: grid against
// testing every record, on the same points, after checking that both give the same heights.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "ba_cal.h"
#include "bd_loc.h"
#include "tk.h"
#include "../tk_p3ain.h"

namespace {

// Builds one terrain of random heights as a polyhedron of vertices, edges and faces, converts it
// into the projection data d, and answers vertical height queries from it. The object is static
// and built on the first call to terrain(), before either timed loop, so construction is not
// measured. Both benchmarks first run verifie, which compares calculer_z with force_brute for
// exact equality, then draw their points from a generator with the same seed.
struct Terrain {
    DATA_PROJ_3AXE d;
    LLPH ll = PHllph0;

    Terrain()
    {
        alloue_allocC(16000000, 60);
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        const int m = 224;   // 2 m^2 = 100,352 triangles
        std::mt19937 g(1);
        std::uniform_real_distribution<double> h(0, 2);
        PH ph;
        // Each of the m^2 cells has two triangles and one diagonal, and the grid lines add 2 m (m
        // + 1) edges. For m = 224 this makes 50,625 vertices, 100,352 faces and 150,976 edges.
        int nv = (m + 1) * (m + 1), nf = 2 * m * m, ne = 3 * m * m + 2 * m;
        PHphalloc(nf, ne, nv, &ph);
        auto id = [&](int i, int j) { return i * (m + 1) + j; };
        for (int i = 0; i <= m; i++)
            for (int j = 0; j <= m; j++) ph.lvert.p[id(i, j)] = {100.0 * i / m, 100.0 * j / m, h(g)};
        // Edges: along x, along y, diagonals, numbered by kind.
        int nx = m * (m + 1), ny = (m + 1) * m;
        // The three kinds fill consecutive ranges: nx edges along x, then ny along y, then the
        // diagonals, so no two edges share an index.
        auto ex = [&](int i, int j) { return i * (m + 1) + j; };             // (i, j) -> (i + 1, j)
        auto ey = [&](int i, int j) { return nx + i * m + j; };              // (i, j) -> (i, j + 1)
        auto ed = [&](int i, int j) { return nx + ny + i * m + j; };         // (i, j) -> (i + 1, j + 1)
        for (int i = 0; i < m; i++)
            for (int j = 0; j <= m; j++) ph.ledge.e[ex(i, j)] = {id(i, j), id(i + 1, j)};
        for (int i = 0; i <= m; i++)
            for (int j = 0; j < m; j++) ph.ledge.e[ey(i, j)] = {id(i, j), id(i, j + 1)};
        for (int i = 0; i < m; i++)
            for (int j = 0; j < m; j++) ph.ledge.e[ed(i, j)] = {id(i, j), id(i + 1, j + 1)};
        int f = 0;
        auto face = [&](int a, int b, int c) {
            LI l = Tli0;
            TliappendC(a, &l);
            TliappendC(b, &l);
            TliappendC(c, &l);
            TlliappendC(&l, &ph.face[f++]);
            TlifreeC(&l);
        };
        for (int i = 0; i < m; i++)
            for (int j = 0; j < m; j++) {
                // Edge numbers are shifted by one so that a minus sign can mark an edge run
                // backwards, even edge 0. This loop goes (i, j), (i + 1, j), (i + 1, j + 1) and
                // returns along the diagonal.
                face(ex(i, j) + 1, ey(i + 1, j) + 1, -(ed(i, j) + 1));
                // The other half goes out along the diagonal and comes back along the far x edge
                // and the near y edge, turning the same way as the first.
                face(ed(i, j) + 1, -(ex(i, j + 1) + 1), -(ey(i, j) + 1));
            }
        PH_MORE mo;
        PHmoreinit(&mo);
        PHmorefcnv(ph, &mo);
        LPH l;
        PHlphinit(&l);
        PHlphappend(ph, mo, &l);
        PHllphappend(&l, &ll);
        PHlphfree(&l);
        PHmorefree(&mo);
        PHphfree(&ph);
        init_data_proj_3axe(1, 0.2, &d);
        d.xmin = d.ymin = 0;
        d.xmax = d.ymax = 100;
        transf_llph_llpg(&ll, nullptr, &d);
    }
};

Terrain& terrain()
{
    static Terrain t;
    return t;
}

// Every record tested, in the grid's frame: the height the grid must give.
double force_brute(Terrain& t, double x, double y)
{
    double best = infiniC;
    x -= t.d.xmin;
    y -= t.d.ymin;
    for (int f = 0; f < t.d.nfaces; f++) intersec_vertical_ray_face(x, y, &best, &t.d, t.d.faces[f]);
    for (int e = 0; e < t.d.nedges; e++) intersec_vertical_ray_edge(x, y, &best, &t.d, t.d.edges[e]);
    // The records measure downwards from zorigine, so the height is the difference. An untouched
    // best means nothing was met and gives -1, the value verifie also puts in z before its query.
    return best == infiniC ? -1 : t.d.zorigine - best;
}

// Both ways give the same heights on the first queries of the timed sequence.
bool verifie(benchmark::State& st, Terrain& t)
{
    // Without faces both ways could agree on -1 everywhere, so an empty conversion is refused
    // before the comparison.
    if (t.d.nfaces == 0) {
        st.SkipWithError("the grid was not built");
        return false;
    }
    std::mt19937 g(2);
    std::uniform_real_distribution<double> u(0, 100);
    for (int q = 0; q < 50; q++) {
        double x = u(g), y = u(g), z = -1;
        calculer_z(x, y, &z, &t.d);
        if (z != force_brute(t, x, y)) {
            st.SkipWithError("the grid and testing every record disagree");
            return false;
        }
    }
    return true;
}

void BM_GridQuery(benchmark::State& st)
{
    Terrain& t = terrain();
    if (!verifie(st, t)) return;
    std::mt19937 g(2);
    std::uniform_real_distribution<double> u(0, 100);
    for (auto _ : st) {
        double z = 0;
        calculer_z(u(g), u(g), &z, &t.d);
        benchmark::DoNotOptimize(z);
    }
    st.SetItemsProcessed(st.iterations());
    // Faces and edges are both counted, since force_brute tests both for each query.
    st.counters["records"] = t.d.nfaces + t.d.nedges;
}

void BM_BruteForceQuery(benchmark::State& st)
{
    Terrain& t = terrain();
    if (!verifie(st, t)) return;
    std::mt19937 g(2);
    std::uniform_real_distribution<double> u(0, 100);
    for (auto _ : st) {
        double x = u(g), y = u(g);
        benchmark::DoNotOptimize(force_brute(t, x, y));
    }
    st.SetItemsProcessed(st.iterations());
}

}  // namespace

BENCHMARK(BM_GridQuery);
BENCHMARK(BM_BruteForceQuery);
