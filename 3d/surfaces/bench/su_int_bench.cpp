// Crossings of 1,000 random cubic pairs, each built to cross at a known pair of parameters, by
// halving against Open CASCADE's curve-curve extrema of the same curves; each side is checked
// to find every built crossing.
#include <benchmark/benchmark.h>

#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>
#include <random>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "su_cal_f.h"

namespace {

// Builds its pairs of cubics once, on first use, and both benchmarks read that same static list.
// For a pair it draws two random curves and a parameter on each, then moves the second curve until
// the two chosen points coincide. Our search reads the flat pole arrays and the oracle the Bezier
// curves made from them, so both see the same geometry. The known parameters are compared with the
// results after the timed loop on our side, and within it on the oracle's.
struct Paire {
    double a[12], b[12];
    double ta, tb;
    Handle(Geom_BezierCurve) oa, ob;
};

// Bernstein form on flat poles, three doubles each: at t = 0.5 the poles weigh 1/8, 3/8, 3/8 and
// 1/8.
void point(const double* p, double t, double* r)
{
    const double s = 1 - t;
    for (int c = 0; c < 3; c++)
        r[c] = s * s * s * p[c] + 3 * s * s * t * p[3 + c] + 3 * s * t * t * p[6 + c] + t * t * t * p[9 + c];
}

Handle(Geom_BezierCurve) occ(const double* p)
{
    TColgp_Array1OfPnt P(1, 4);
    for (int i = 0; i < 4; i++)
        P.SetValue(i + 1, gp_Pnt(p[3 * i], p[3 * i + 1], p[3 * i + 2]));
    return new Geom_BezierCurve(P);
}

const std::vector<Paire>& paires()
{
    static std::vector<Paire> v;
    if (!v.empty())
        return v;
    alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
    affecte_tolc(0.0001, 1e-08, 4 * std::atan(1.0), 999999999.9);
    std::mt19937 g(73);
    // Parameters stay within [0.05, 0.95], so the built crossing is kept off the ends of both
    // curves.
    std::uniform_real_distribution<double> x(-10, 10), t(0.05, 0.95);
    v.resize(1000);
    for (Paire& p : v) {
        for (int i = 0; i < 12; i++)
            p.a[i] = x(g), p.b[i] = x(g);
        p.ta = t(g), p.tb = t(g);
        double pa[3], pb[3];
        point(p.a, p.ta, pa);
        point(p.b, p.tb, pb);
        // Adding one vector to all the poles moves the whole curve by it, so b at tb lands on a at
        // ta. With pa at x = 2 and pb at x = 5, every x of b drops by 3.
        for (int i = 0; i < 12; i++)
            p.b[i] += pa[i % 3] - pb[i % 3];
        // Made after the move; made earlier, the oracle's curve b would not cross at the built
        // point.
        p.oa = occ(p.a);
        p.ob = occ(p.b);
    }
    return v;
}

void croisements_zorvan(benchmark::State& state)
{
    const auto& v = paires();
    std::vector<int> n(v.size());
    // Room for the largest number of results of each pair, two doubles per crossing, so pair i
    // starts at i * 2 * SU_INT_MAX_PAIRES.
    std::vector<double> t(v.size() * 2 * SU_INT_MAX_PAIRES);
    std::vector<double> a(12), b(12);
    int echecs = 0;
    for (auto _ : state) {
        echecs = 0;
        for (size_t i = 0; i < v.size(); i++) {
            n[i] = 0;
            // The search takes writable poles, so it works on copies and the shared list stays as
            // built. The copying is timed.
            a.assign(v[i].a, v[i].a + 12);
            b.assign(v[i].b, v[i].b + 12);
            echecs += courbe_int_courbe(4, a.data(), 1, 4, b.data(), 1, 1000 * tolmC, &n[i],
                                        &t[i * 2 * SU_INT_MAX_PAIRES]) != 0;
        }
    }
    if (echecs)
        return state.SkipWithError("a search was abandoned");
    for (size_t i = 0; i < v.size(); i++) {
        bool trouve = false;
        // Two cubics may cross more than once, so one match among the results is enough.
        for (int k = 0; k < n[i]; k++) {
            const double* q = &t[i * 2 * SU_INT_MAX_PAIRES + 2 * k];
            trouve = trouve || (std::fabs(q[0] - v[i].ta) < 1e-3 && std::fabs(q[1] - v[i].tb) < 1e-3);
        }
        if (!trouve)
            return state.SkipWithError("a built crossing was not found");
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)v.size());
}

void croisements_oracle(benchmark::State& state)
{
    const auto& v = paires();
    std::vector<char> trouve(v.size());
    for (auto _ : state)
        for (size_t i = 0; i < v.size(); i++) {
            GeomAPI_ExtremaCurveCurve ext(v[i].oa, v[i].ob);
            trouve[i] = 0;
            for (int k = 1; k <= ext.NbExtrema(); k++) {
                double u, w;
                ext.Parameters(k, u, w);
                // An extremum is a crossing only if its distance is practically zero; the other
                // extrema are passed over.
                trouve[i] |= ext.Distance(k) < 1e-9 && std::fabs(u - v[i].ta) < 1e-6 && std::fabs(w - v[i].tb) < 1e-6;
            }
        }
    for (char c : trouve)
        if (!c)
            return state.SkipWithError("the oracle missed a built crossing");
    state.SetItemsProcessed(state.iterations() * (int64_t)v.size());
}

}  // namespace

BENCHMARK(croisements_zorvan)->Unit(benchmark::kMillisecond);
BENCHMARK(croisements_oracle)->Unit(benchmark::kMillisecond);
