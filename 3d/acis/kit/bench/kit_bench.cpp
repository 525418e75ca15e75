// Each case runs the kit and the same kernel calls on the same input in one run:
// kit/<group>-<case>/layer against kit/<group>-<case>/occt.
#include "kit_plate.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Times copying a plate body and walking its topology, through the kit and through direct kernel
// calls. The kit cases start the modeller, register a body from the shared plate and delete what
// they made. A copy must have 106 faces, and a walk must pass plate_counts on its faces, edges and
// vertices, so a fast but wrong run is reported as an error.
void start() { api_start_modeller(0); }

void BM_CopyLayer(benchmark::State& state) {
    start();
    // Made once before the loop, so registering the body is not part of the copy's time.
    BODY* body = kit::make_registered_body(plate());
    for (auto _ : state) {
        BODY* copy = nullptr;
        if (!api_copy_body(body, copy).ok()) state.SkipWithError("copy failed");
        state.PauseTiming();
        if (map_count(kit::shape_of(copy), TopAbs_FACE) != 106) state.SkipWithError("wrong copy");
        // Deleted in each iteration with the clock paused, so copies do not pile up and their
        // removal is not timed.
        api_delent(copy);
        state.ResumeTiming();
    }
    api_delent(body);
}

void BM_CopyOcct(benchmark::State& state) {
    TopoDS_Compound body;
    BRep_Builder b;
    b.MakeCompound(body);
    b.Add(body, plate());
    for (auto _ : state) {
        // The flags duplicate the geometry instead of sharing it, and leave any triangulation out.
        BRepBuilderAPI_Copy copy(body, Standard_True, Standard_False);
        if (!copy.IsDone()) state.SkipWithError("copy failed");
        state.PauseTiming();
        if (map_count(copy.Shape(), TopAbs_FACE) != 106) state.SkipWithError("wrong copy");
        state.ResumeTiming();
    }
}

void BM_WalkLayer(benchmark::State& state) {
    start();
    // One body serves all iterations, so only the first pass can meet it unqueried;
    // BM_WalkFirstLayer makes a new one each time.
    BODY* body = kit::make_registered_body(plate());
    for (auto _ : state) {
        Gathered g = gather(body);
        benchmark::DoNotOptimize(g.coedges.count());
        if (!plate_counts(g.faces.count(), g.edges.count(), g.vertices.count())) state.SkipWithError("wrong walk");
    }
    api_delent(body);
}

// The same walk on a body queried for the first time: the entities are made on the way.
void BM_WalkFirstLayer(benchmark::State& state) {
    start();
    for (auto _ : state) {
        state.PauseTiming();
        BODY* body = kit::make_registered_body(plate());
        state.ResumeTiming();
        Gathered g = gather(body);
        benchmark::DoNotOptimize(g.coedges.count());
        state.PauseTiming();
        if (!plate_counts(g.faces.count(), g.edges.count(), g.vertices.count())) state.SkipWithError("wrong walk");
        api_delent(body);
        state.ResumeTiming();
    }
}

void BM_WalkOcct(benchmark::State& state) {
    const TopoDS_Shape& body = plate();
    for (auto _ : state) {
        TopTools_IndexedMapOfShape faces, edges, wires, vertices;
        // The maps ignore orientation, so an edge shared by two faces is held once: a plain box
        // gives 12 edges, not 24.
        TopExp::MapShapes(body, TopAbs_FACE, faces);
        TopExp::MapShapes(body, TopAbs_EDGE, edges);
        TopExp::MapShapes(body, TopAbs_WIRE, wires);
        TopExp::MapShapes(body, TopAbs_VERTEX, vertices);
        int coedges = 0;
        // Indexed maps count from 1, so Extent() itself is a valid index.
        for (int i = 1; i <= faces.Extent(); ++i) {
            const TopoDS_Face& f = TopoDS::Face(faces(i));
            // This counts uses of edges, not distinct edges. A full cylinder wall gives 4: its two
            // circles once each and its seam twice. Passing the face lets the explorer order the
            // seam's two uses.
            for (TopoDS_Iterator w(f); w.More(); w.Next())
                for (BRepTools_WireExplorer e(TopoDS::Wire(w.Value()), f); e.More(); e.Next()) ++coedges;
        }
        benchmark::DoNotOptimize(coedges);
        if (!plate_counts(faces.Extent(), edges.Extent(), vertices.Extent())) state.SkipWithError("wrong walk");
    }
}

}  // namespace

BENCHMARK(BM_CopyLayer)->Name("kit/bodies-copy/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_CopyOcct)->Name("kit/bodies-copy/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_WalkLayer)->Name("kit/queries-walk/layer")->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_WalkFirstLayer)->Name("kit/queries-walk-first/layer")->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_WalkOcct)->Name("kit/queries-walk/occt")->Unit(benchmark::kMicrosecond)->Repetitions(5);
