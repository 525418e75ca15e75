// Points, first derivatives and Bezier decomposition of a cubic B-spline and NURBS of 1,000
// poles, against Open CASCADE's D0, D1 and Bezier conversion of the same curves in the same run.
// Every run checks what it computed: points against a Cox-de Boor evaluation made here,
// derivatives and segments against the other side's.
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <GeomConvert_BSplineCurveToBezierCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"

namespace {

// 1,000 poles of degree 3 make 997 spans, the segment count the decompositions are checked
// against.
constexpr int NPOLES = 1000, DEGRE = 3, NT = 2000;

// One curve held in both forms. Kind 3 stores x, y, z per pole; kind 4 stores four doubles, the
// coordinates already multiplied by the weight, then the weight.
struct Cas {
    int kind;
    std::vector<double> poles, knots, t;
    std::vector<double> ref;  // Cox-de Boor points at t
    Handle(Geom_BSplineCurve) occ;
};

// The Cox-de Boor basis at t, degree by degree from the indicator functions.
std::vector<double> basis(const std::vector<double>& u, int p, double t)
{
    const int m = (int)u.size() - 1;
    std::vector<double> n(m, 0.0);
    // Degree 0: 1 on the half-open span holding t. At the last knot no such span exists, so the
    // span that ends there is taken instead; otherwise the whole basis would be zero at the end of
    // the curve.
    for (int i = 0; i < m; i++)
        n[i] = t == u.back() ? ((u[i] < t && u[i + 1] == t) ? 1.0 : 0.0) : ((u[i] <= t && t < u[i + 1]) ? 1.0 : 0.0);
    // Works in place: n[i] needs n[i] and n[i + 1] of the degree below, and rising i overwrites
    // n[i] before n[i + 1] is touched. At the end only the first m - p entries are of degree p:
    // 1003 - 3 = 1000, one per pole.
    for (int q = 1; q <= p; q++)
        for (int i = 0; i + q < m; i++) {
            // A term whose knots coincide counts as zero, which avoids 0/0 at the repeated end
            // knots.
            double r = 0.0;
            if (u[i + q] > u[i])
                r += (t - u[i]) / (u[i + q] - u[i]) * n[i];
            if (u[i + q + 1] > u[i + 1])
                r += (u[i + q + 1] - t) / (u[i + q + 1] - u[i + 1]) * n[i + 1];
            n[i] = r;
        }
    return n;
}

// Builds one case with a generator seeded by kind, so every run gets the same poles and
// parameters. The order of the draws matters: changing it changes the curve.
Cas fabrique(int kind)
{
    Cas c;
    c.kind = kind;
    const int d = kind == 4 ? 4 : 3;
    std::mt19937 g(kind);
    std::uniform_real_distribution<double> x(-10, 10), w(0.2, 5), t(0, 1);
    TColgp_Array1OfPnt p(1, NPOLES);
    TColStd_Array1OfReal wt(1, NPOLES);
    for (int i = 0; i < NPOLES; i++) {
        const double wi = kind == 4 ? w(g) : 1.0, q[3] = {x(g), x(g), x(g)};
        // The library's poles are weighted, while Open CASCADE takes the plain point and the
        // weight apart: x = 2 with weight 0.5 is stored here as 1.
        for (int k = 0; k < 3; k++)
            c.poles.push_back(q[k] * (d == 4 ? wi : 1.0));
        if (d == 4)
            c.poles.push_back(wi);
        p.SetValue(i + 1, gp_Pnt(q[0], q[1], q[2]));
        wt.SetValue(i + 1, wi);
    }
    c.knots.resize(determine_nombre_noeuds(NPOLES, DEGRE));
    determine_vecteur_nodal(NPOLES, DEGRE, c.knots.data());
    // Open CASCADE wants distinct knots with multiplicities, not the flat vector: 998 values, the
    // two end ones counted 4 times, give 996 + 8 = 1004, which is poles + degree + 1.
    const int nv = NPOLES - DEGRE + 1;
    TColStd_Array1OfReal k(1, nv);
    TColStd_Array1OfInteger m(1, nv);
    for (int i = 0; i < nv; i++) {
        // Uniform values i / 997, computed here and not read from c.knots; both sides describe the
        // same curve only while determine_vecteur_nodal yields these same knots.
        k.SetValue(i + 1, (double)i / (nv - 1));
        m.SetValue(i + 1, i == 0 || i == nv - 1 ? DEGRE + 1 : 1);
    }
    c.occ = kind == 4 ? new Geom_BSplineCurve(p, wt, k, m, DEGRE) : new Geom_BSplineCurve(p, k, m, DEGRE);
    for (int i = 0; i < NT; i++)
        c.t.push_back(t(g));
    // The reference sums over all poles, without looking for the active span; it is slow but runs
    // once, outside the timing.
    for (double s : c.t) {
        const std::vector<double> n = basis(c.knots, DEGRE, s);
        double h[4] = {0, 0, 0, 0};
        for (int i = 0; i < NPOLES; i++)
            for (int q = 0; q < d; q++)
                h[q] += n[i] * c.poles[(size_t)i * d + q];
        // For kind 4, h[3] is the summed weight, and dividing by it brings the point back from
        // homogeneous coordinates.
        for (int q = 0; q < 3; q++)
            c.ref.push_back(d == 4 ? h[q] / h[3] : h[q]);
    }
    return c;
}

struct Donnees {
    bool ok = false;
    Cas bsp, nurbs;
    Donnees()
    {
        // The allocator comes first; if it fails, ok stays false and the benchmarks skip with an
        // error.
        if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0) {
            std::fprintf(stderr, "no allocator\n");
            return;
        }
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        bsp = fabrique(3);
        nurbs = fabrique(4);
        ok = true;
    }
};

Donnees& donnees()
{
    // Both cases are built once, at first use, and shared by all the benchmarks below.
    static Donnees d;
    return d;
}

// The benchmark argument picks the case: 4 for the NURBS, anything else for the plain B-spline.
Cas& cas(benchmark::State& state) { return state.range(0) == 4 ? donnees().nurbs : donnees().bsp; }

// Compares a to the reference b, coordinate by coordinate, with a tolerance scaled by the length
// of b but never below rel itself, so points near the origin are not held to an impossible
// precision.
bool proche(const double* a, const double* b, double rel)
{
    const double n = std::max(1.0, std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]));
    return std::fabs(a[0] - b[0]) <= rel * n && std::fabs(a[1] - b[1]) <= rel * n && std::fabs(a[2] - b[2]) <= rel * n;
}

// Checks the output left by the last iteration; the item count is set only if every point passes.
bool verifie_points(benchmark::State& state, const Cas& c, const std::vector<double>& out)
{
    for (int i = 0; i < NT; i++)
        if (!proche(&out[3 * i], &c.ref[3 * i], 1e-10)) {
            state.SkipWithError("a point is not the curve's");
            return false;
        }
    state.SetItemsProcessed(state.iterations() * NT);
    return true;
}

// Times `f` (case, parameter index, output) on every parameter of the case of the run.
template <class F> bool mesure(benchmark::State& state, std::vector<double>& out, F&& f)
{
    if (!donnees().ok) {
        state.SkipWithError("no data");
        return false;
    }
    Cas& c = cas(state);
    // Each iteration overwrites the same 6000 doubles, so the checks can wait until the timed loop
    // is over. A false return means the run was skipped and out must not be checked.
    out.assign(3 * NT, 0.0);
    for (auto _ : state)
        for (int i = 0; i < NT; i++)
            f(c, i, &out[3 * i]);
    return true;
}

void d1_bibliotheque(Cas& c, int i, double* o)
{
    d1_courbe(c.poles.data(), NPOLES, DEGRE, c.knots.data(), (int)c.knots.size(), c.kind, c.t[i], o);
}

void d1_oracle(Cas& c, int i, double* o)
{
    // D1 also computes the point, which is dropped; only the vector is kept.
    gp_Pnt p;
    gp_Vec v;
    c.occ->D1(c.t[i], p, v);
    o[0] = v.X(), o[1] = v.Y(), o[2] = v.Z();
}

// Our first derivative is the segment's, h times the oracle's on uniform knots of step h:
// `ours` says which side `out` holds, the other side is computed again to compare.
void verifie_derivees(benchmark::State& state, const std::vector<double>& out, bool ours)
{
    Cas& c = cas(state);
    const double h = 1.0 / (NPOLES - DEGRE);
    for (int i = 0; i < NT; i++) {
        double o[3];
        (ours ? d1_oracle : d1_bibliotheque)(c, i, o);
        // Brings the recomputed side to the scale of out. With h = 1/997, an oracle component of
        // 99.7 matches 0.1 from the library, and the other way round it is multiplied by 997.
        const double f = ours ? h : 1 / h;
        const double w[3] = {o[0] * f, o[1] * f, o[2] * f};
        if (!proche(&out[3 * i], w, 1e-8))
            return state.SkipWithError("the two derivatives differ");
    }
    state.SetItemsProcessed(state.iterations() * NT);
}

void BM_PointsOfTheLibrary(benchmark::State& state)
{
    std::vector<double> out;
    if (mesure(state, out, [](Cas& c, int i, double* o) {
            pt_courbe(c.poles.data(), NPOLES, DEGRE, c.knots.data(), (int)c.knots.size(), c.kind, c.t[i], o);
        }))
        verifie_points(state, cas(state), out);
}

void BM_PointsOfTheOracle(benchmark::State& state)
{
    std::vector<double> out;
    if (mesure(state, out, [](Cas& c, int i, double* o) {
            const gp_Pnt p = c.occ->Value(c.t[i]);
            o[0] = p.X(), o[1] = p.Y(), o[2] = p.Z();
        }))
        verifie_points(state, cas(state), out);
}

void BM_DerivativesOfTheLibrary(benchmark::State& state)
{
    std::vector<double> out;
    if (mesure(state, out, d1_bibliotheque))
        verifie_derivees(state, out, true);
}

void BM_DerivativesOfTheOracle(benchmark::State& state)
{
    std::vector<double> out;
    if (mesure(state, out, d1_oracle))
        verifie_derivees(state, out, false);
}

// Each segment starts at the curve's point at its span's start.
bool verifie_segment(const Cas& c, int s, const double* p)
{
    // On uniform knots span s starts at s / 997, so segment 0 is checked at the start of the
    // curve.
    const double t = (double)s / (NPOLES - DEGRE);
    double q[3];
    pt_courbe(const_cast<double*>(c.poles.data()), NPOLES, DEGRE, const_cast<double*>(c.knots.data()),
              (int)c.knots.size(), c.kind, t, q);
    return proche(p, q, 1e-9);
}

void BM_DecompositionOfTheLibrary(benchmark::State& state)
{
    if (!donnees().ok)
        return state.SkipWithError("no data");
    Cas& c = cas(state);
    const int d = c.kind == 4 ? 4 : 3;
    int nseg = 0, nbps = 0;
    for (auto _ : state) {
        // Each iteration receives new blocks, an array of nseg pointers and one block of poles per
        // segment, which must be released here.
        double** seg = nullptr;
        if (decomp_courbe(c.poles.data(), NPOLES, DEGRE, c.knots.data(), (int)c.knots.size(), c.kind, 0, 0, &seg, &nseg,
                          &nbps) != 1)
            return state.SkipWithError("decomposition failed");
        // Checking and freeing stay out of the measured time.
        state.PauseTiming();
        bool ok = nseg == NPOLES - DEGRE;
        for (int s = 0; s < nseg; s++) {
            // A Bezier curve starts at its first pole, so that pole, divided by its weight for the
            // NURBS, is the segment's start point.
            const double w = d == 4 ? seg[s][3] : 1.0;
            const double p[3] = {seg[s][0] / w, seg[s][1] / w, seg[s][2] / w};
            // After a failure ok skips further checks, but the loop goes on so that every segment
            // is still freed.
            ok = ok && verifie_segment(c, s, p);
            freeC(seg[s], (unsigned)(nbps * d * sizeof(double)));
        }
        // Freed last, since the segment pointers are read from it.
        freeC(seg, (unsigned)(nseg * sizeof(double*)));
        state.ResumeTiming();
        if (!ok)
            return state.SkipWithError("a segment is not the curve's");
    }
    state.SetItemsProcessed(state.iterations() * nseg);
}

void BM_DecompositionOfTheOracle(benchmark::State& state)
{
    if (!donnees().ok)
        return state.SkipWithError("no data");
    Cas& c = cas(state);
    int nseg = 0;
    for (auto _ : state) {
        // The conversion is rebuilt in each iteration, as it is the work being timed; the arcs are
        // fetched for checking with the timer paused.
        GeomConvert_BSplineCurveToBezierCurve conv(c.occ);
        nseg = conv.NbArcs();
        state.PauseTiming();
        bool ok = nseg == NPOLES - DEGRE;
        for (int s = 0; s < nseg && ok; s++) {
            // Arcs are numbered from 1, the spans of verifie_segment from 0.
            const gp_Pnt g = conv.Arc(s + 1)->StartPoint();
            const double p[3] = {g.X(), g.Y(), g.Z()};
            ok = verifie_segment(c, s, p);
        }
        state.ResumeTiming();
        if (!ok)
            return state.SkipWithError("an arc is not the curve's");
    }
    state.SetItemsProcessed(state.iterations() * nseg);
}

// Each benchmark runs twice, with argument 3 for the B-spline and 4 for the NURBS, the values cas
// tests.
BENCHMARK(BM_PointsOfTheLibrary)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointsOfTheOracle)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DerivativesOfTheLibrary)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DerivativesOfTheOracle)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecompositionOfTheLibrary)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecompositionOfTheOracle)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
