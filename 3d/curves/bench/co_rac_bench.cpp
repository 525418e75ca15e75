// A fillet and a meeting point between two cubic B-splines of 100 poles that cross once, against
// Open CASCADE's curve-curve extrema of the same pair in the same run. Every run checks what it
// computed: the fillet's centre at the radius from both curves by the oracle's projection, the
// meeting point and the oracle's crossing on both curves and on each other.
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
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

constexpr int NPOLES = 100, DEGRE = 3;
constexpr double RAYON = 2;

struct Courbe {
    std::vector<double> poles, knots;
    Handle(Geom_BSplineCurve) occ;
};

// A cubic B-spline of the poles (x, y) on clamped uniform knots, here and in the oracle.
Courbe fabrique(double (*x)(int), double (*y)(int))
{
    Courbe c;
    TColgp_Array1OfPnt p(1, NPOLES);
    for (int i = 0; i < NPOLES; i++) {
        c.poles.insert(c.poles.end(), {x(i), y(i), 0});
        p.SetValue(i + 1, gp_Pnt(x(i), y(i), 0));
    }
    c.knots.resize(determine_nombre_noeuds(NPOLES, DEGRE));
    determine_vecteur_nodal(NPOLES, DEGRE, c.knots.data());
    const int nv = NPOLES - DEGRE + 1;
    TColStd_Array1OfReal k(1, nv);
    TColStd_Array1OfInteger m(1, nv);
    for (int i = 0; i < nv; i++) {
        k.SetValue(i + 1, double(i) / (nv - 1));
        m.SetValue(i + 1, i == 0 || i == nv - 1 ? DEGRE + 1 : 1);
    }
    c.occ = new Geom_BSplineCurve(p, k, m, DEGRE);
    return c;
}

struct Donnees {
    bool ok = false;
    // A gentle wave along x, and a steep spline crossing it once near x = 50.
    Courbe a = fabrique([](int i) { return double(i); }, [](int i) { return 3 * std::sin(i / 7.0); });
    Courbe b = fabrique([](int i) { return 40 + 0.2 * i; }, [](int i) { return -50.0 + i + 0.5 * std::sin(i / 3.0); });
    Donnees()
    {
        if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0) {
            std::fprintf(stderr, "no allocator\n");
            return;
        }
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        ok = true;
    }
};

Donnees& donnees()
{
    static Donnees d;
    return d;
}

struct Resultat {
    int r = -1;
    double u1 = 0, u2 = 0, pts[9] = {};
};

Resultat raccord(int mode, double u1, double u2)
{
    Donnees& d = donnees();
    Resultat o;
    o.r = phase1_raccord_courbe(mode, d.a.poles.data(), NPOLES, DEGRE, d.a.knots.data(), int(d.a.knots.size()), 3,
                                d.b.poles.data(), NPOLES, DEGRE, d.b.knots.data(), int(d.b.knots.size()), 3, u1, u2,
                                RAYON, &o.u1, &o.u2, o.pts);
    return o;
}

double distance_oracle(const Handle(Geom_BSplineCurve)& c, const double* p)
{
    GeomAPI_ProjectPointOnCurve pr(gp_Pnt(p[0], p[1], p[2]), c);
    return pr.NbPoints() > 0 ? pr.LowerDistance() : 1e30;
}

// The oracle's crossing of the pair: the extremum at no distance.
bool croisement_oracle(GeomAPI_ExtremaCurveCurve& ext, gp_Pnt* p)
{
    for (int i = 1; i <= ext.NbExtrema(); i++)
        if (ext.Distance(i) < 1e-7) {
            gp_Pnt q;
            ext.Points(i, *p, q);
            return true;
        }
    return false;
}

void BM_FilletOfTheLibrary(benchmark::State& state)
{
    if (!donnees().ok) return state.SkipWithError("no data");
    Resultat o;
    for (auto _ : state) {
        o = raccord(3, 0.55, 0.55);
        benchmark::DoNotOptimize(o.pts);
    }
    const Donnees& d = donnees();
    if (o.r != 0) return state.SkipWithError("no fillet");
    const double da = distance_oracle(d.a.occ, o.pts + 6), db = distance_oracle(d.b.occ, o.pts + 6);
    if (std::fabs(da - RAYON) > 0.02 * RAYON || std::fabs(db - RAYON) > 0.02 * RAYON)
        return state.SkipWithError("the centre is not at the radius from both curves");
    if (distance_oracle(d.a.occ, o.pts) > 1e-6 || distance_oracle(d.b.occ, o.pts + 3) > 1e-6)
        return state.SkipWithError("a tangency point is off its curve");
    state.SetItemsProcessed(state.iterations());
}

void BM_MeetingPointOfTheLibrary(benchmark::State& state)
{
    if (!donnees().ok) return state.SkipWithError("no data");
    Resultat o;
    for (auto _ : state) {
        o = raccord(1, 0.5, 0.5);
        benchmark::DoNotOptimize(o.pts);
    }
    GeomAPI_ExtremaCurveCurve ext(donnees().a.occ, donnees().b.occ);
    gp_Pnt p;
    if (o.r != 0 || !croisement_oracle(ext, &p)) return state.SkipWithError("no crossing");
    if (p.Distance(gp_Pnt(o.pts[0], o.pts[1], o.pts[2])) > 1e-3)
        return state.SkipWithError("the meeting point is not the oracle's crossing");
    state.SetItemsProcessed(state.iterations());
}

void BM_ExtremaOfTheOracle(benchmark::State& state)
{
    if (!donnees().ok) return state.SkipWithError("no data");
    gp_Pnt p;
    bool trouve = false;
    for (auto _ : state) {
        GeomAPI_ExtremaCurveCurve ext(donnees().a.occ, donnees().b.occ);
        trouve = croisement_oracle(ext, &p);
        benchmark::DoNotOptimize(p);
    }
    const double q[3] = {p.X(), p.Y(), p.Z()};
    if (!trouve || distance_oracle(donnees().a.occ, q) > 1e-6 || distance_oracle(donnees().b.occ, q) > 1e-6)
        return state.SkipWithError("the oracle's crossing is not on both curves");
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FilletOfTheLibrary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeetingPointOfTheLibrary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtremaOfTheOracle)->Unit(benchmark::kMicrosecond);

}  // namespace
