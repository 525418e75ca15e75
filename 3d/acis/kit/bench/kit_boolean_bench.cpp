// Group booleans: the kit's Booleans, separation and mass properties on numbered operands
// (every edge and face), against the kernel's calls on the same shapes.
#include "kit_plate.h"
#include "../tests/kit_marks.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <GProp_PrincipalProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>
#include <benchmark/benchmark.h>
#include <gp_Pln.hxx>

#include <cmath>
#include <unordered_set>

namespace {

double volume(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return p.Mass();
}

struct Case {
    std::function<TopoDS_Shape()> blank, tool;
    BOOL_TYPE type;
    double volume;
    int faces;
};

const Case& plate_case() {
    static Case c{[] { return BRepPrimAPI_MakeBox(110, 110, 5).Shape(); }, [] { return TopoDS_Shape(plate_holes()); },
                  SUBTRACTION, 60500 - 4500 * M_PI, 106};
    return c;
}
const Case& boxes_case() {
    static Case c{[] { return BRepPrimAPI_MakeBox(10, 10, 10).Shape(); },
                  [] { return BRepPrimAPI_MakeBox(gp_Pnt(5, 5, 5), 10, 10, 10).Shape(); }, UNION, 1875, 12};
    return c;
}
const Case& split_case() {
    static Case c{[] { return BRepPrimAPI_MakeBox(10, 10, 10).Shape(); },
                  [] { return BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(5, 5, 5), gp::DZ()), -20, 20, -20, 20).Shape(); },
                  SUBTRACTION, 1000, 11};
    return c;
}

// A union that leaves two lumps whose boxes meet: a ball in the hole of a ring, apart from it,
// so that the result's check looks at every pair of its solids.
const Case& lumps_case() {
    static Case c{[] { return BRepPrimAPI_MakeTorus(10, 2).Shape(); }, [] { return BRepPrimAPI_MakeSphere(3).Shape(); },
                  UNION, 2 * M_PI * M_PI * 10 * 4 + 4.0 / 3 * M_PI * 27, 2};
    return c;
}

bool right(const TopoDS_Shape& s, const Case& c) {
    return std::fabs(volume(s) - c.volume) < 1e-6 * c.volume && map_count(s, TopAbs_FACE) == c.faces;
}

void layer(benchmark::State& state, const Case& c) {
    api_start_modeller(0);
    for (auto _ : state) {
        state.PauseTiming();
        BODY* blank = kit::make_registered_body(c.blank());
        BODY* tool = kit::make_registered_body(c.tool());
        number_edges_and_faces(blank, 0);
        number_edges_and_faces(tool, 100000);
        state.ResumeTiming();
        outcome o = api_boolean(tool, blank, c.type);
        state.PauseTiming();
        if (!o.ok()) {
            state.SkipWithError("the Boolean failed");
            api_delent(tool);
        } else if (!right(kit::shape_of(blank), c)) {
            state.SkipWithError("wrong result");
        }
        api_delent(blank);
        state.ResumeTiming();
    }
}

template <class Op>
void kernel(benchmark::State& state, const Case& c) {
    for (auto _ : state) {
        state.PauseTiming();
        TopTools_ListOfShape arguments, tools;
        arguments.Append(c.blank());
        tools.Append(c.tool());
        state.ResumeTiming();
        Op op;
        op.SetArguments(arguments);
        op.SetTools(tools);
        op.Build();
        state.PauseTiming();
        if (!op.IsDone() || !right(op.Shape(), c)) state.SkipWithError("wrong result");
        state.ResumeTiming();
    }
}

// A row of 100 disjoint cubes in one body.
TopoDS_Shape row() {
    TopoDS_Compound c;
    BRep_Builder b;
    b.MakeCompound(c);
    for (int i = 0; i < 100; ++i) b.Add(c, BRepPrimAPI_MakeBox(gp_Pnt(2.0 * i, 0, 0), 1, 1, 1).Shape());
    return c;
}

void BM_SeparateLayer(benchmark::State& state) {
    api_start_modeller(0);
    for (auto _ : state) {
        state.PauseTiming();
        BODY* body = kit::make_registered_body(row());
        number_edges_and_faces(body, 0);
        state.ResumeTiming();
        int n = 0;
        BODY** parts = nullptr;
        outcome o = api_separate_body(body, n, parts);
        state.PauseTiming();
        if (!o.ok() || n != 100) state.SkipWithError("wrong separation");
        for (int k = 0; k < n; ++k) {
            if (std::fabs(volume(kit::shape_of(parts[k])) - 1) > 1e-9) state.SkipWithError("wrong lump");
            api_delent(parts[k]);
        }
        if (!o.ok()) api_delent(body);
        delete[] parts;
        state.ResumeTiming();
    }
}

void BM_SeparateOcct(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TopoDS_Shape body = row();
        state.ResumeTiming();
        // Each solid in a compound of its own, copied when it shares a sub-shape with an earlier one.
        std::vector<TopoDS_Shape> parts;
        std::unordered_set<const void*> seen;
        BRep_Builder b;
        for (TopExp_Explorer e(body, TopAbs_SOLID); e.More(); e.Next()) {
            TopTools_IndexedMapOfShape subs;
            TopExp::MapShapes(e.Current(), subs);
            bool shared = false;
            for (int i = 1; i <= subs.Extent(); ++i) shared |= !seen.insert(subs(i).TShape().get()).second;
            TopoDS_Compound part;
            b.MakeCompound(part);
            b.Add(part, shared ? BRepBuilderAPI_Copy(e.Current()).Shape() : e.Current());
            parts.push_back(part);
        }
        state.PauseTiming();
        if (parts.size() != 100) state.SkipWithError("wrong separation");
        for (const TopoDS_Shape& p : parts)
            if (std::fabs(volume(p) - 1) > 1e-9) state.SkipWithError("wrong lump");
        state.ResumeTiming();
    }
}

void BM_MassLayer(benchmark::State& state) {
    api_start_modeller(0);
    BODY* body = kit::make_registered_body(plate());
    for (auto _ : state) {
        double v = 0, accuracy = 0, moments[3];
        position centre;
        tensor inertia;
        vector axes[3];
        outcome o = api_body_mass_pr(body, position(0, 0, 0), unit_vector(0, 0, 1), 0, 0.1, v, centre, inertia,
                                     moments, axes, accuracy);
        if (!o.ok() || std::fabs(v - (60500 - 4500 * M_PI)) > 1e-6 || std::fabs(centre.x() - 55) > 1e-6)
            state.SkipWithError("wrong properties");
    }
    api_delent(body);
}

void BM_MassOcct(benchmark::State& state) {
    const TopoDS_Shape& body = plate();
    for (auto _ : state) {
        GProp_GProps p;
        BRepGProp::VolumeProperties(body, p);
        GProp_PrincipalProps principal = p.PrincipalProperties();
        double i1, i2, i3;
        principal.Moments(i1, i2, i3);
        benchmark::DoNotOptimize(i1 + i2 + i3);
        if (std::fabs(p.Mass() - (60500 - 4500 * M_PI)) > 1e-6 || std::fabs(p.CentreOfMass().X() - 55) > 1e-6)
            state.SkipWithError("wrong properties");
    }
}

void BM_PlateLayer(benchmark::State& state) { layer(state, plate_case()); }
void BM_PlateOcct(benchmark::State& state) { kernel<BRepAlgoAPI_Cut>(state, plate_case()); }
void BM_BoxesLayer(benchmark::State& state) { layer(state, boxes_case()); }
void BM_BoxesOcct(benchmark::State& state) { kernel<BRepAlgoAPI_Fuse>(state, boxes_case()); }
void BM_SplitLayer(benchmark::State& state) { layer(state, split_case()); }
void BM_LumpsLayer(benchmark::State& state) { layer(state, lumps_case()); }
void BM_LumpsOcct(benchmark::State& state) { kernel<BRepAlgoAPI_Fuse>(state, lumps_case()); }
void BM_SplitOcct(benchmark::State& state) { kernel<BRepAlgoAPI_Splitter>(state, split_case()); }

}  // namespace

BENCHMARK(BM_PlateLayer)->Name("kit/booleans-plate/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PlateOcct)->Name("kit/booleans-plate/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BoxesLayer)->Name("kit/booleans-boxes/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BoxesOcct)->Name("kit/booleans-boxes/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SplitLayer)->Name("kit/booleans-split/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SplitOcct)->Name("kit/booleans-split/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LumpsLayer)->Name("kit/booleans-lumps/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LumpsOcct)->Name("kit/booleans-lumps/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SeparateLayer)->Name("kit/booleans-separate/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SeparateOcct)->Name("kit/booleans-separate/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_MassLayer)->Name("kit/booleans-mass/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_MassOcct)->Name("kit/booleans-mass/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
