// Points with their first and second derivatives on a bicubic NURBS patch of 12 x 12 poles:
// the patch evaluator against Open CASCADE's D2 on the same surface and parameters, after
// checking that both give the same six vectors.
#include <benchmark/benchmark.h>

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_loc.h"
#include "fa_pde.h"

namespace {

// Compares the speed of two evaluators of a point and its five first and second derivatives on one
// rational surface. The surface and 4096 random parameter pairs are built once, in the layout each
// evaluator expects. nous and oracle walk the same samples and pass their vectors through cumule,
// which sums them and, for the check only, stores them. Each benchmark runs that check before its
// timed loop.
constexpr int NP = 12, DEG = 3, NS = 4096;

struct Jeu {
    std::vector<double> poles, knots, uv;
    CARREAU c;
    Handle(Geom_BSplineSurface) occ;
    Jeu()
    {
        alloue_allocC(16000000, 60);
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        std::mt19937 g(102);
        std::uniform_real_distribution<double> x(-10, 10), w(0.5, 2), t(0, 1);
        TColgp_Array2OfPnt P(1, NP, 1, NP);
        TColStd_Array2OfReal W(1, NP, 1, NP);
        for (int j = 0; j < NP; j++)
            for (int i = 0; i < NP; i++) {
                // The patch takes poles multiplied by their weight, Open CASCADE plain points with
                // separate weights: (2, -4, 6) with weight 0.5 is stored as (1, -2, 3, 0.5).
                // Weights stay positive, so the denominator cannot vanish.
                const double ww = w(g), p[3] = {x(g), x(g), x(g)};
                poles.insert(poles.end(), {p[0] * ww, p[1] * ww, p[2] * ww, ww});
                P.SetValue(i + 1, j + 1, gp_Pnt(p[0], p[1], p[2]));
                W.SetValue(i + 1, j + 1, ww);
            }
        // Clamped uniform knots: 0 four times, 1/9 .. 8/9, 1 four times.
        const int nk = NP - DEG + 1;
        // Open CASCADE wants each of the 10 distinct knots once with its multiplicity, the patch
        // the written-out list. Both amount to 4 + 8 + 4 = 16 knots, which is NP + DEG + 1.
        TColStd_Array1OfReal K(1, nk);
        TColStd_Array1OfInteger M(1, nk);
        knots.assign(DEG + 1, 0.0);
        for (int k = 0; k < nk; k++) {
            K.SetValue(k + 1, (double)k / (nk - 1));
            M.SetValue(k + 1, k == 0 || k == nk - 1 ? DEG + 1 : 1);
            // The end values are left out here because the assign before and the insert after the
            // loop write them four times each.
            if (k > 0 && k < nk - 1)
                knots.push_back((double)k / (nk - 1));
        }
        knots.insert(knots.end(), DEG + 1, 1.0);
        occ = new Geom_BSplineSurface(P, W, K, K, M, M, DEG, DEG);
        init_carreau(&c);
        c.cas = 4;
        c.rat = 1;
        c.nbpu = c.nbpv = NP;
        c.degu = c.degv = DEG;
        c.nbnu = c.nbnv = (int)knots.size();
        c.adrpts = poles.data();
        // Both directions share one knot array. The patch only points into the vectors, so they
        // must not be resized and the object must stay in place.
        c.adrnou = c.adrnov = knots.data();
        for (int k = 0; k < 2 * NS; k++)
            uv.push_back(t(g));
    }
};

Jeu& jeu()
{
    static Jeu j;
    return j;
}

// Adds the six vectors of sample k to the sum, and copies them to out when it is set.
void cumule(const double d[6][3], int k, double* out, double* s)
{
    for (int e = 0; e < 6; e++)
        for (int c = 0; c < 3; c++) {
            *s += d[e][c];
            // Each sample takes 18 doubles: component 1 of vector 3 of sample 2 goes to (2 * 6 +
            // 3) * 3 + 1 = 46.
            if (out)
                out[(k * 6 + e) * 3 + c] = d[e][c];
        }
}

// Sum of all components of the six vectors over the samples (keeps the work observable).
double nous(double* out)
{
    Jeu& j = jeu();
    double s = 0;
    for (int k = 0; k < NS; k++) {
        double d[6][3];
        point_derivees_carreau(2, j.c, j.uv[2 * k], j.uv[2 * k + 1], d[0], d[1], d[2], d[3], d[4], d[5]);
        cumule(d, k, out, &s);
    }
    return s;
}

double oracle(double* out)
{
    Jeu& j = jeu();
    double s = 0;
    for (int k = 0; k < NS; k++) {
        gp_Pnt P;
        gp_Vec v[5];
        // D2 returns the second derivatives as uu, vv, uv. Storing vv in v[4] and uv in v[3], then
        // listing v[4] first, gives the order of nous: point, u, v, uu, vv, uv. Mixing up the last
        // two would make the check fail.
        j.occ->D2(j.uv[2 * k], j.uv[2 * k + 1], P, v[0], v[1], v[2], v[4], v[3]);
        const double d[6][3] = {{P.X(), P.Y(), P.Z()},          {v[0].X(), v[0].Y(), v[0].Z()},
                                {v[1].X(), v[1].Y(), v[1].Z()}, {v[2].X(), v[2].Y(), v[2].Z()},
                                {v[4].X(), v[4].Y(), v[4].Z()}, {v[3].X(), v[3].Y(), v[3].Z()}};
        cumule(d, k, out, &s);
    }
    return s;
}

bool memes_resultats(benchmark::State& st)
{
    std::vector<double> a(NS * 18), b(NS * 18);
    nous(a.data());
    oracle(b.data());
    for (size_t k = 0; k < a.size(); k++)
        if (!(std::fabs(a[k] - b[k]) <= 1e-8 * std::max(1.0, std::fabs(b[k])))) {
            fprintf(stderr, "sample %zu: %.17g against %.17g\n", k / 18, a[k], b[k]);
            st.SkipWithError("the evaluator and the oracle disagree");
            return false;
        }
    return true;
}

void BM_PointDeriveesNurbsBicubique(benchmark::State& st)
{
    if (!memes_resultats(st))
        return;
    for (auto _ : st)
        benchmark::DoNotOptimize(nous(nullptr));
    st.SetItemsProcessed(st.iterations() * NS);
}
BENCHMARK(BM_PointDeriveesNurbsBicubique);

void BM_OracleD2NurbsBicubique(benchmark::State& st)
{
    if (!memes_resultats(st))
        return;
    for (auto _ : st)
        benchmark::DoNotOptimize(oracle(nullptr));
    // Counts points, as in the other benchmark, so the two rates compare directly.
    st.SetItemsProcessed(st.iterations() * NS);
}
BENCHMARK(BM_OracleD2NurbsBicubique);

}  // namespace
