// The curves group: curve faceting, interpolation and edges on control points, each case run
// by the kit and by the same kernel calls on the same input: kit/curves-<case>/layer and /occt.
#include "kit_plate.h"
#include "internal/kit_geom.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopoDS.hxx>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// One set of input curves, held by parallel vectors: index i is the same curve in all four.
// curves() fills a set once, and both facet benchmarks read it, the kit through edges and the
// kernel through kernel, over the same first and last parameters.
struct Curves {
    std::vector<EDGE*> edges;
    std::vector<Handle(Geom_Curve)> kernel;  // the same curves, as the kernel holds them
    std::vector<double> first, last;
};

// 10,000 arcs, or 1,000 random cubic B-splines of 12 poles.
const Curves& curves(bool arcs) {
    static Curves sets[2];
    Curves& c = sets[arcs ? 1 : 0];
    // A filled set is returned as it is, so the edges are built once per kind and live until the
    // program ends. Callers ask for it before their timed loop, which keeps the building off the
    // clock.
    if (!c.edges.empty()) return c;
    api_start_modeller(0);
    // The fixed seed makes the generator repeat the same sequence in each run of the program.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-50, 50);
    int count = arcs ? 10000 : 1000;
    for (int i = 0; i < count; ++i) {
        EDGE* e = nullptr;
        if (arcs) {
            // The radius lies between 1 and 51 and the angle between 0 and 6 radians, short of a
            // full turn of about 6.283. A draw of -25 gives radius 26, or an angle of 3.
            double r = 1 + std::abs(u(rng)), a = std::abs(u(rng)) / 50 * 6;
            position centre(u(rng), u(rng), u(rng));
            api_curve_arc_center_edge(centre, centre + vector(r, 0, 0), centre + vector(r * std::cos(a), r * std::sin(a), 0), nullptr, e);
        } else {
            std::vector<position> poles;
            for (int k = 0; k < 12; ++k) poles.push_back(position(u(rng), u(rng), u(rng)));
            // A clamped cubic needs poles + degree + 1 knots, 12 + 3 + 1 = 16: four zeros, the
            // eight inner knots 1/9 to 8/9 and four ones. The 16 passed below must agree with
            // this.
            std::vector<double> knots(4, 0.0);
            for (int k = 1; k <= 8; ++k) knots.push_back(k / 9.0);
            knots.insert(knots.end(), 4, 1.0);
            api_mk_ed_int_ctrlpts(3, 0, 0, 0, 12, poles.data(), nullptr, resabs, 16, knots.data(), resabs, e);
        }
        c.edges.push_back(e);
        double f, l;
        c.kernel.push_back(BRep_Tool::Curve(TopoDS::Edge(kit::shape_of(e)), f, l));
        // The range comes from the kit's edge and is used for both sides, so they facet the same
        // stretch of each curve.
        c.first.push_back(e->start_param());
        c.last.push_back(e->end_param());
    }
    return c;
}

// Output buffers shared by both facet benchmarks and overwritten by each curve. Their size must
// not fall below the limit of 1000 given to api_facet_curve and to std::min in BM_FacetOcct, or
// the writes would run past the end.
std::vector<position> points(1000);
std::vector<double> params(1000);

void BM_FacetLayer(benchmark::State& state) {
    const Curves& c = curves(state.range(0));
    double tol = state.range(1) == 0 ? 0.1 : 0.001;
    long total = 0;
    for (auto _ : state) {
        // Starting again in each iteration makes the counter the points of one pass over the set,
        // whatever the number of iterations.
        total = 0;
        for (std::size_t i = 0; i < c.edges.size(); ++i) {
            int n = 0;
            api_facet_curve(c.edges[i]->geometry()->equation(), c.first[i], c.last[i], tol, 1000, n, points.data(), params.data());
            if (n < 2) state.SkipWithError("no points");
            total += n;
        }
    }
    state.counters["points"] = double(total);
}

void BM_FacetOcct(benchmark::State& state) {
    const Curves& c = curves(state.range(0));
    double tol = state.range(1) == 0 ? 0.1 : 0.001;
    long total = 0;
    for (auto _ : state) {
        total = 0;
        for (std::size_t i = 0; i < c.kernel.size(); ++i) {
            GeomAdaptor_Curve adaptor(c.kernel[i], c.first[i], c.last[i]);
            // An angular limit of pi is so wide that the chord tolerance tol decides the spacing;
            // 2 is the least number of points.
            GCPnts_TangentialDeflection td(adaptor, c.first[i], c.last[i], M_PI, tol, 2);
            int n = std::min(td.NbPoints(), 1000);
            for (int k = 0; k < n; ++k) {
                // The kernel counts its points from 1. Copying them out leaves this side with the
                // same result as the kit's, positions and parameters in plain arrays, and the
                // copying is timed.
                points[k] = kit::to_position(td.Value(k + 1));
                params[k] = td.Parameter(k + 1);
            }
            if (n < 2) state.SkipWithError("no points");
            total += n;
        }
    }
    state.counters["points"] = double(total);
}

std::vector<position> wave() {
    std::vector<position> p;
    // x grows by 0.1 at each step, from 0 to 99.9, so no two points coincide, which an
    // interpolation could not take.
    for (int i = 0; i < 1000; ++i) p.push_back(position(i * 0.1, std::sin(i * 0.05) * 5, std::cos(i * 0.03) * 3));
    return p;
}

void BM_InterpLayer(benchmark::State& state) {
    api_start_modeller(0);
    std::vector<position> p = wave();
    for (auto _ : state) {
        // Each iteration owns its curve and frees it below. The end point check is timed, here as
        // in BM_InterpOcct.
        bs3_curve c = bs3_curve_interp(int(p.size()), p.data(), unit_vector(), unit_vector(), 0.01);
        if (!c || distance(bs3_curve_position(bs3_curve_range(c).end_pt(), c), p.back()) > 1e-9)
            state.SkipWithError("wrong fit");
        bs3_curve_delete(c);
    }
}

void BM_InterpOcct(benchmark::State& state) {
    std::vector<position> p = wave();
    for (auto _ : state) {
        // The interpolation takes its points in a 1-based array of its own type, so filling that
        // array is part of the timed work.
        Handle(TColgp_HArray1OfPnt) a = new TColgp_HArray1OfPnt(1, int(p.size()));
        for (int i = 0; i < int(p.size()); ++i) a->SetValue(i + 1, kit::to_pnt(p[i]));
        // Standard_False asks for an open curve; resabs is the distance below which neighbouring
        // points count as the same.
        GeomAPI_Interpolate fit(a, Standard_False, resabs);
        fit.Perform();
        Handle(Geom_BSplineCurve) c = fit.Curve();
        if (c.IsNull() || c->EndPoint().Distance(kit::to_pnt(p.back())) > 1e-9) state.SkipWithError("wrong fit");
    }
}

// Input of the edge benchmarks: one list of poles for each edge, with a single set of weights and
// knots that serves them all.
struct Ctrl {
    std::vector<std::vector<position>> poles;
    std::vector<double> weights, knots;
};

const Ctrl& controls() {
    static Ctrl c;
    // Built on the first call and then shared, so both benchmarks make their edges from the same
    // poles.
    if (!c.poles.empty()) return c;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-50, 50);
    for (int i = 0; i < 10000; ++i) {
        std::vector<position> p;
        for (int k = 0; k < 8; ++k) p.push_back(position(u(rng), u(rng), u(rng)));
        c.poles.push_back(p);
    }
    c.weights.assign(8, 1.0);
    // 8 poles + degree 3 + 1 makes 12 knots, with the end values repeated four times so that the
    // curve starts and ends on its outer poles.
    c.knots = {0, 0, 0, 0, 0.2, 0.4, 0.6, 0.8, 1, 1, 1, 1};
    return c;
}

void BM_EdgesLayer(benchmark::State& state) {
    api_start_modeller(0);
    const Ctrl& c = controls();
    std::vector<EDGE*> edges(c.poles.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < c.poles.size(); ++i)
            api_mk_ed_int_ctrlpts(3, 1, 0, 0, 8, c.poles[i].data(), c.weights.data(), resabs, 12, c.knots.data(), resabs, edges[i]);
        state.PauseTiming();
        // The clamped knots put the end of the curve on the last pole, so that one distance checks
        // the edge.
        if (distance(edges.back()->end_pos(), c.poles.back().back()) > 1e-9) state.SkipWithError("wrong edge");
        // The next iteration overwrites these pointers, so the edges have to be deleted first;
        // this is done off the clock.
        for (EDGE* e : edges) api_del_entity(e);
        state.ResumeTiming();
    }
}

void BM_EdgesOcct(benchmark::State& state) {
    const Ctrl& c = controls();
    std::vector<TopoDS_Edge> edges(c.poles.size());
    TColStd_Array1OfReal knots(1, 6), weights(1, 8);
    TColStd_Array1OfInteger mults(1, 6);
    // The kernel wants distinct knots with multiplicities instead of the flat list in controls():
    // 0, 0.2 to 0.8 and 1 with 4, 1, 1, 1, 1, 4, which again adds up to 12. A change to one form
    // must be made in the other.
    for (int i = 0; i < 6; ++i) {
        knots(i + 1) = 0.2 * i;
        mults(i + 1) = i == 0 || i == 5 ? 4 : 1;
    }
    weights.Init(1.0);
    for (auto _ : state) {
        for (std::size_t i = 0; i < c.poles.size(); ++i) {
            TColgp_Array1OfPnt poles(1, 8);
            // Converting the poles to kernel points is repeated for each edge and is timed with
            // it.
            for (int k = 0; k < 8; ++k) poles(k + 1) = kit::to_pnt(c.poles[i][k]);
            Handle(Geom_BSplineCurve) curve = new Geom_BSplineCurve(poles, weights, knots, mults, 3);
            edges[i] = BRepBuilderAPI_MakeEdge(curve).Edge();
        }
        state.PauseTiming();
        gp_Pnt end = BRep_Tool::Pnt(TopExp::LastVertex(edges.back()));
        if (end.Distance(kit::to_pnt(c.poles.back().back())) > 1e-9) state.SkipWithError("wrong edge");
        state.ResumeTiming();
    }
}

}  // namespace

// Arguments: arcs (1) or splines (0); tolerance 0.1 (0) or 0.001 (1).
BENCHMARK(BM_FacetLayer)->Name("kit/curves-facet/layer")->Args({1, 0})->Args({1, 1})->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->Repetitions(5);
// The arguments must match those of the layer's line so that each run has its counterpart: the run
// ending in /0/1 facets the splines at 0.001 on both sides.
BENCHMARK(BM_FacetOcct)->Name("kit/curves-facet/occt")->Args({1, 0})->Args({1, 1})->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_InterpLayer)->Name("kit/curves-interp/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_InterpOcct)->Name("kit/curves-interp/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_EdgesLayer)->Name("kit/curves-edges/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_EdgesOcct)->Name("kit/curves-edges/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
