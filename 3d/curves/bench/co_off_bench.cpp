// The offset of a 200-pole cubic B-spline computed and sampled at 2000 parameters, against
// Open CASCADE's offset curve of the same spline sampled at as many parameters. Before timing,
// every sample of the library's offset is checked against the oracle's offset curve (its
// projection onto it) and the oracle's samples against the base (their distance |d|).
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_OffsetCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"

namespace {

constexpr int NPOLES = 200, DEGRE = 3, NS = 2000;
constexpr double D = 0.5;

struct Donnees {
    bool ok = false;
    std::vector<double> poles, noeuds;
    Handle(Geom_BSplineCurve) base;
    Donnees()
    {
        if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0) return;
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        TColgp_Array1OfPnt p(1, NPOLES);
        for (int i = 0; i < NPOLES; i++) {
            const double x = 10.0 * i, y = 4 * std::sin(0.7 * i) + 2 * std::cos(0.23 * i);
            poles.insert(poles.end(), {x, y, 0});
            p.SetValue(i + 1, gp_Pnt(x, y, 0));
        }
        noeuds.resize(NPOLES + DEGRE + 1);
        determine_vecteur_nodal(NPOLES, DEGRE, noeuds.data());
        const int nk = NPOLES - DEGRE + 1;
        TColStd_Array1OfReal k(1, nk);
        TColStd_Array1OfInteger m(1, nk);
        for (int i = 0; i < nk; i++) {
            k.SetValue(i + 1, noeuds[size_t(DEGRE + i)]);
            m.SetValue(i + 1, i == 0 || i == nk - 1 ? DEGRE + 1 : 1);
        }
        base = new Geom_BSplineCurve(p, k, m, DEGRE);
        ok = true;
    }
};

Donnees& donnees()
{
    static Donnees d;
    return d;
}

// The library's offset (left of travel by D) in mode `mode`, sampled at NS parameters into out.
int offset_bibliotheque(int mode, std::vector<double>& out)
{
    Donnees& d = donnees();
    double *p = nullptr, *k = nullptr;
    int np = 0, deg = 0, nk = 0, kind = 0;
    const int r = offset_courbe_mem(d.poles.data(), NPOLES, DEGRE, d.noeuds.data(), int(d.noeuds.size()), 3, 0, 1, mode,
                                    D, 0.01, &p, &np, &deg, &k, &nk, &kind);
    if (r != 0) return r;
    for (int i = 0; i < NS; i++) pt_courbe(p, np, deg, k, nk, kind, i / (NS - 1.0), &out[3 * size_t(i)]);
    freeC(p, unsigned(np * 4 * sizeof(double)));
    freeC(k, unsigned(nk * sizeof(double)));
    return 0;
}

// The oracle's offset curve: Open CASCADE offsets along T x V, so V = -z puts it on the left.
Handle(Geom_OffsetCurve) offset_oracle() { return new Geom_OffsetCurve(donnees().base, D, gp_Dir(0, 0, -1)); }

void echantillonne_oracle(const Handle(Geom_OffsetCurve) & o, std::vector<double>& out)
{
    const double t0 = o->FirstParameter(), t1 = o->LastParameter();
    for (int i = 0; i < NS; i++) {
        const gp_Pnt q = o->Value(t0 + (t1 - t0) * i / (NS - 1.0));
        out[3 * size_t(i)] = q.X(), out[3 * size_t(i) + 1] = q.Y(), out[3 * size_t(i) + 2] = q.Z();
    }
}

// Largest distance of the samples to curve c, relative to D.
double ecart(const std::vector<double>& s, const Handle(Geom_Curve) & c, double cible)
{
    double worst = 0;
    for (int i = 0; i < NS; i++) {
        GeomAPI_ProjectPointOnCurve pr(gp_Pnt(s[3 * size_t(i)], s[3 * size_t(i) + 1], s[3 * size_t(i) + 2]), c);
        if (pr.NbPoints() == 0) return 1e30;
        worst = std::max(worst, std::fabs(pr.LowerDistance() - cible) / D);
    }
    return worst;
}

void BM_OffsetOfTheLibrary(benchmark::State& state)
{
    if (!donnees().ok) return state.SkipWithError("no data");
    const int mode = int(state.range(0));
    std::vector<double> out(3 * size_t(NS));
    if (offset_bibliotheque(mode, out) != 0) return state.SkipWithError("no offset");
    const double e = ecart(out, offset_oracle(), 0);
    state.counters["relative_gap"] = e;
    if (e > (mode == 2 ? 3e-3 : 5e-2)) return state.SkipWithError("the offset leaves the oracle's");
    for (auto _ : state) {
        offset_bibliotheque(mode, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * NS);
}

void BM_OffsetOfTheOracle(benchmark::State& state)
{
    if (!donnees().ok) return state.SkipWithError("no data");
    std::vector<double> out(3 * size_t(NS));
    echantillonne_oracle(offset_oracle(), out);
    if (ecart(out, donnees().base, D) > 1e-6) return state.SkipWithError("the oracle's offset is not at D");
    for (auto _ : state) {
        echantillonne_oracle(offset_oracle(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * NS);
}

BENCHMARK(BM_OffsetOfTheLibrary)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OffsetOfTheOracle)->Unit(benchmark::kMicrosecond);

}  // namespace
