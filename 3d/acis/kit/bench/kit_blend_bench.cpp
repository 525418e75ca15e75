// The blends group: rounds set, graphed and fixed by the kit against the kernel's fillet on
// the same edges and radii; both sides check the result: kit/blends-<case>/layer, /occt.
#include "kit_plate.h"
#include "../tests/kit_marks.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

double volume(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return p.Mass();
}

// The edges of the case, by their places in the shape's edge order.
std::vector<int> edge_indices(const TopoDS_Shape& s, int which) {
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(s, TopAbs_EDGE, edges);
    std::vector<int> out;
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(e)), b = BRep_Tool::Pnt(TopExp::LastVertex(e));
        if (which == 0) out.push_back(i);                                              // every edge
        else if (which == 1 && a.Distance(gp_Pnt(0, 0, 0)) * b.Distance(gp_Pnt(0, 0, 0)) < 1e-9) out.push_back(i);
        else if (which == 2 && std::abs(a.Z() - 10) < 1e-9 && std::abs(b.Z() - 10) < 1e-9 &&
                 !BRep_Tool::Degenerated(e))
            out.push_back(i);  // the top chain
    }
    return out;
}

// A 10 box with its vertical edges rounded at 2: its top edges form one chain of 8.
TopoDS_Shape rounded_box() {
    TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    BRepFilletAPI_MakeFillet f(box);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(box, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(e)), b = BRep_Tool::Pnt(TopExp::LastVertex(e));
        if (std::abs(a.Z() - b.Z()) > 1) f.Add(2, e);
    }
    return f.Shape();
}

struct Case {
    TopoDS_Shape (*make)();
    int which;
    double r0, r1;
    int edges;
};

const Case cases[] = {
    {[] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, 0, 1, 1, 12},
    {rounded_box, 2, 0.5, 1.5, 8},
    {[] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, 1, 1.5, 1.5, 3},
};

bool valid_and_smaller(const TopoDS_Shape& s, double before) {
    return BRepCheck_Analyzer(s).IsValid() && volume(s) < before - 1e-3;
}

void BM_BlendsLayer(benchmark::State& state) {
    api_start_modeller(0);
    const Case& c = cases[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        BODY* body = kit::make_registered_body(c.make());
        double before = volume(kit::shape_of(body));
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(kit::shape_of(body), TopAbs_EDGE, edges);
        ENTITY_LIST all, list;
        api_get_edges(body, all);
        ENTITY_LIST faces;
        api_get_faces(body, faces);
        for (int i = 0; i < all.count(); ++i) new NUMBER(all[i], i + 1);
        for (int i = 0; i < faces.count(); ++i) new NUMBER(faces[i], all.count() + i + 1);
        for (int i : edge_indices(kit::shape_of(body), c.which)) list.add(all[i - 1]);
        if (list.count() != c.edges) state.SkipWithError("wrong edges");
        state.ResumeTiming();
        outcome o = c.r0 == c.r1 ? api_set_const_rounds(list, c.r0)
                                 : api_set_var_blends(list, c.r0, c.r1, 0, 0, nullptr, static_cast<EDGE*>(list[0]), nullptr);
        ENTITY_LIST graph;
        if (o.ok()) o = api_blend_graph(list[0], graph);
        if (o.ok()) o = api_fix_blends(graph);
        if (!o.ok()) state.SkipWithError("blend failed");
        state.PauseTiming();
        if (!valid_and_smaller(kit::shape_of(body), before)) state.SkipWithError("wrong blend");
        api_delent(body);
        state.ResumeTiming();
    }
}

void BM_BlendsOcct(benchmark::State& state) {
    const Case& c = cases[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        TopoDS_Shape shape = c.make();
        double before = volume(shape);
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        std::vector<int> which = edge_indices(shape, c.which);
        state.ResumeTiming();
        BRepFilletAPI_MakeFillet f(shape);
        for (int i : which) {
            const TopoDS_Edge& e = TopoDS::Edge(edges(i));
            if (f.Contour(e) != 0) continue;
            if (c.r0 == c.r1) {
                f.Add(c.r0, e);
                continue;
            }
            f.Add(e);
            // The same sampled law as the kit gives.
            const int n = 41;
            TColgp_Array1OfPnt2d ur(1, n);
            for (int k = 0; k < n; ++k) ur.SetValue(k + 1, gp_Pnt2d(double(k) / (n - 1), c.r0 + (c.r1 - c.r0) * k / (n - 1)));
            f.SetRadius(ur, f.NbContours(), 1);
        }
        f.Build();
        if (!f.IsDone() || !BRepCheck_Analyzer(f.Shape()).IsValid()) state.SkipWithError("fillet failed");
        state.PauseTiming();
        if (!valid_and_smaller(f.Shape(), before)) state.SkipWithError("wrong fillet");
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_BlendsLayer)->Name("kit/blends-box12/layer")->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-box12/occt")->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain8/layer")->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain8/occt")->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-corner/layer")->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-corner/occt")->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5);
