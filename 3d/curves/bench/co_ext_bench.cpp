// Extreme coordinates of a cubic B-spline of 1,000 poles: the library's sign sampling and
// bisection, against dense sampling of the same curve by pt_courbe (100 samples a span) and
// Open CASCADE's optimal bounding box of the same curve, in the same run. Every run checks its
// box against the oracle's, computed once.
#include <BndLib_Add3dCurve.hxx>
#include <Bnd_Box.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "tk_lis.h"
#include "zvco.h"

namespace {

constexpr int NPOLES = 1000, DEGRE = 3, PAR_SPAN = 100;

struct Cas {
    bool ok = false;
    std::vector<double> poles, knots;
    Handle(Geom_BSplineCurve) occ;
    double ref[6];  // the oracle's box: minimum x, y, z, maximum x, y, z
    Cas()
    {
        if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0) return;
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        std::mt19937 g(1000);
        std::uniform_real_distribution<double> x(-10, 10);
        TColgp_Array1OfPnt p(1, NPOLES);
        for (int i = 0; i < NPOLES; i++) {
            const double q[3] = {x(g), x(g), x(g)};
            poles.insert(poles.end(), q, q + 3);
            p.SetValue(i + 1, gp_Pnt(q[0], q[1], q[2]));
        }
        knots.assign(size_t(determine_nombre_noeuds(NPOLES, DEGRE)), 0);
        determine_vecteur_nodal(NPOLES, DEGRE, knots.data());
        const int nk = NPOLES - DEGRE + 1;
        TColStd_Array1OfReal k(1, nk);
        TColStd_Array1OfInteger m(1, nk);
        for (int i = 0; i < nk; i++) {
            k.SetValue(i + 1, knots[size_t(DEGRE + i)]);
            m.SetValue(i + 1, i == 0 || i == nk - 1 ? DEGRE + 1 : 1);
        }
        occ = new Geom_BSplineCurve(p, k, m, DEGRE);
        boite_oracle(ref);
        ok = true;
    }
    void boite_oracle(double* b) const
    {
        Bnd_Box box;
        BndLib_Add3dCurve::AddOptimal(GeomAdaptor_Curve(occ), 0, 1, 0, box);
        box.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
    }
};

Cas& cas()
{
    static Cas c;
    return c;
}

// The box against the oracle's within tol.
bool verifie(benchmark::State& state, const double* b, double tol)
{
    for (int k = 0; k < 6; k++)
        if (std::fabs(b[k] - cas().ref[k]) > tol) {
            char m[128];
            std::snprintf(m, sizeof m, "coordinate %d off the oracle's box by %g", k, b[k] - cas().ref[k]);
            state.SkipWithError(m);
            return false;
        }
    return true;
}

void BM_ExtremesOfTheLibrary(benchmark::State& state)
{
    Cas& c = cas();
    if (!c.ok) return state.SkipWithError("no data");
    double b[6] = {};
    for (auto _ : state) {
        LD ld[3] = {{0, nullptr}, {0, nullptr}, {0, nullptr}};
        double tmin[3], tmax[3];
        const int r = extrima_courbe(c.poles.data(), NPOLES, DEGRE, c.knots.data(), int(c.knots.size()), 3, ld, b,
                                     b + 3, tmin, tmax);
        for (LD& l : ld) Tldfree(&l);
        if (r != 0) return state.SkipWithError("extrima_courbe failed");
        benchmark::DoNotOptimize(b);
    }
    verifie(state, b, 1e-5);
}

// The plain way: the curve at 100 samples a span, the smallest and largest of each coordinate.
void BM_DenseSampling(benchmark::State& state)
{
    Cas& c = cas();
    if (!c.ok) return state.SkipWithError("no data");
    const int n = (NPOLES - DEGRE) * PAR_SPAN;
    double b[6] = {};
    for (auto _ : state) {
        for (int k = 0; k < 3; k++) b[k] = 1e300, b[3 + k] = -1e300;
        for (int i = 0; i <= n; i++) {
            double p[3];
            pt_courbe(c.poles.data(), NPOLES, DEGRE, c.knots.data(), int(c.knots.size()), 3, double(i) / n, p);
            for (int k = 0; k < 3; k++) b[k] = std::min(b[k], p[k]), b[3 + k] = std::max(b[3 + k], p[k]);
        }
        benchmark::DoNotOptimize(b);
    }
    // The samples fall short of a turn by at most a hair at this density.
    verifie(state, b, 1e-3);
}

void BM_OracleOptimalBox(benchmark::State& state)
{
    Cas& c = cas();
    if (!c.ok) return state.SkipWithError("no data");
    double b[6] = {};
    for (auto _ : state) {
        c.boite_oracle(b);
        benchmark::DoNotOptimize(b);
    }
    verifie(state, b, 0);
}

BENCHMARK(BM_ExtremesOfTheLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseSampling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OracleOptimalBox)->Unit(benchmark::kMillisecond);

}  // namespace
