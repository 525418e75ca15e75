// 10,000 B-spline elements turned into display-cache polylines by the display decomposition,
// against the same samples taken by bare pt_courbe calls into one reused buffer. The
// decomposition's points are checked against the bare samples before timing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bdd.h"
#include "zvco.h"

namespace {

// Each element has 8 poles and is drawn as 20 segments, so 21 points with both ends counted.
constexpr int NB = 10000, POLES = 8, DEGRE = 3, SEGMENTS = 20;

// Any early return of the constructor leaves ok false, and both benchmarks test ok before they
// touch elts.
struct Piece {
    bool ok = false;
    std::vector<int> elts;
    Piece()
    {
        if (alloue_allocC(2 * MAXLOC_DEFAUT, 4 * MAXBOC_DEFAUT) != 0 || alloue_init(nullptr) != 0) return;
        // Set before alloue_glo_elt. The 16 spare places cover the four elements added ahead of
        // the curves, which stay out of elts.
        MAXELT_gen = NB + 16;
        if (!alloue_glo_elt()) return;
        for (int n = 0; n < 4; n++) aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        std::vector<double> noeuds(size_t(determine_nombre_noeuds(POLES, DEGRE)));
        determine_vecteur_nodal(POLES, DEGRE, noeuds.data());
        for (int i = 0; i < NB; i++) {
            const int n = aj_bdd_elt();
            e_type(102, n);
            e_plan(0, n);
            e_exis(n);
            if (cre_cou(n) != 1) return;
            COURBE c;
            init_courbe(&c);
            c.cas = 3, c.nbp = POLES, c.deg = DEGRE, c.nb = SEGMENTS, c.nbn = int(noeuds.size());
            if (alloue_adpts_cou(POLES, 0, &c.adrpts) != 1 || alloue_adnod_cou(c.nbn, &c.adrnod) != 1) return;
            // The curves lie on a grid of step 10, 100 to a row: i = 1234 gives x from 340 to 347
            // and y within 1 of 120, with z cycling through 0, 1, 2.
            for (int k = 0; k < POLES; k++) {
                c.adrpts[3 * k] = i % 100 * 10 + k;
                c.adrpts[3 * k + 1] = i / 100 * 10 + std::sin(k + i);
                c.adrpts[3 * k + 2] = k % 3;
            }
            std::copy(noeuds.begin(), noeuds.end(), c.adrnod);
            if (e_struct_courbe(&c, n) != 1) return;
            elts.push_back(n);
        }
        ok = true;
    }
};

Piece& piece()
{
    // Built on the first call, before any timed loop, then shared by both benchmarks.
    static Piece p;
    return p;
}

// The samples of element n by bare pt_courbe calls into buf (3 doubles each); their count.
int echantillons(int n, std::vector<double>& buf)
{
    COURBE c;
    init_courbe(&c);
    l_struct_courbe(&c, n);
    const int k = SEGMENTS + 1;
    buf.resize(size_t(k) * 3);
    // The parameters run 0, 0.05 and so on to 1; min keeps rounding from pushing the last one past
    // the end of the curve.
    for (int i = 0; i < k; i++)
        pt_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, std::min(1.0, i * (1.0 / SEGMENTS)), &buf[3 * size_t(i)]);
    return k;
}

// Decomposes element n, frees the three returned blocks and gives back the last point's x, so the
// caller holds a result that depends on the work; 0 if there is no polyline. A non-null copie
// receives the points.
double decompose(int n, std::vector<double>* copie)
{
    int nbc = 0;
    int* nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    decompose_courbe_bdd_dra(-1, n, &nbc, &nbp, &pts, &pol);
    if (!nbp) return 0;
    // Read before nbp is freed, since the sizes below need it: 21 points make a block of 504
    // bytes.
    const unsigned k = unsigned(*nbp);
    const double s = pts[3 * (k - 1)];
    if (copie) copie->assign(pts, pts + 3 * k);
    freeC(pts, k * 3u * sizeof(double));
    freeC(pol, k * unsigned(sizeof(GRX_POINT_POLY)));
    freeC(nbp, sizeof(int));
    return s;
}

void BM_DisplayDecomposition(benchmark::State& state)
{
    if (!piece().ok) return state.SkipWithError("no piece");
    std::vector<double> a, b;
    for (int n : piece().elts) {
        decompose(n, &a);
        echantillons(n, b);
        bool pareil = a.size() == b.size();
        // The tolerance is absolute near zero and relative further out: about 3.4e-7 at a
        // coordinate of 340.
        for (size_t i = 0; pareil && i < a.size(); i++) pareil = std::fabs(a[i] - b[i]) <= 1e-9 * (1 + std::fabs(b[i]));
        if (!pareil) return state.SkipWithError("the decomposition differs from the bare samples");
    }
    for (auto _ : state) {
        double s = 0;
        for (int n : piece().elts) s += decompose(n, nullptr);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

void BM_BarePtCourbeSampling(benchmark::State& state)
{
    if (!piece().ok) return state.SkipWithError("no piece");
    std::vector<double> buf;
    for (auto _ : state) {
        double s = 0;
        // The index is computed first, so buf already holds element n when it is read: buf[60],
        // the same last x that decompose returns.
        for (int n : piece().elts) s += buf[3 * size_t(echantillons(n, buf) - 1)];
        benchmark::DoNotOptimize(s);
    }
    // An item is a whole curve, not a sample, in both benchmarks.
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_DisplayDecomposition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePtCourbeSampling)->Unit(benchmark::kMillisecond);

}  // namespace
