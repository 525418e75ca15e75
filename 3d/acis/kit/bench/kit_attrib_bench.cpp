// Group attributes: Booleans of numbered bodies carried through the kernel's history, against
// the same Boolean alone.
#include "kit_plate.h"
#include "../tests/kit_marks.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <benchmark/benchmark.h>

namespace {

// Times a Boolean through the kit, which carries face and edge numbers to a new body, against the
// same Boolean on bare shapes. The operands sit in function statics, built on first use and shared
// by both sides, together with the counts a correct result must show. The kit side makes and
// numbers fresh bodies with the clock paused, then times the Boolean and the carrying together.
// Both sides check the face count off the clock; the kit side also counts the entities that still
// hold a number.
struct Operands {
    TopoDS_Shape blank, tool;
    int faces, numbered_faces, numbered_edges;
};

TopoDS_Shape compound_of(const TopoDS_Shape& s) {
    TopoDS_Compound c;
    BRep_Builder b;
    b.MakeCompound(c);
    b.Add(c, s);
    return c;
}

// Each box keeps its 6 faces and 12 edges, some trimmed, giving 12 and 24; the 6 new edges where
// the boxes cross carry no number.
const Operands& boxes() {
    static Operands o{compound_of(BRepPrimAPI_MakeBox(10, 10, 10).Shape()),
                      compound_of(BRepPrimAPI_MakeBox(gp_Pnt(5, 5, 5), 10, 10, 10).Shape()), 12, 12, 24};
    return o;
}

const Operands& plate_and_holes() {
    // Every face of the plate comes from an input face; the holes' seams are trimmed edges.
    static Operands o{compound_of(BRepPrimAPI_MakeBox(110, 110, 5).Shape()), plate_holes(), 106, 106, 112};
    return o;
}

int numbered(BODY* body, bool faces) {
    ENTITY_LIST list;
    if (faces) api_get_faces(body, list);
    else api_get_edges(body, list);
    int n = 0;
    for (int i = 0; i < list.count(); ++i) n += number_of(list[i]) != nullptr;
    return n;
}

template <class Op>
void carried(benchmark::State& state, const Operands& o) {
    api_start_modeller(0);
    for (auto _ : state) {
        state.PauseTiming();
        BODY* blank = kit::make_registered_body(o.blank);
        BODY* tool = kit::make_registered_body(o.tool);
        number_edges_and_faces(blank, 0);
        number_edges_and_faces(tool, 100000);
        state.ResumeTiming();
        Op op(kit::shape_of(blank), kit::shape_of(tool));
        // The history is read from op, so op must outlive this call. A failed Boolean gives null,
        // which the check below tests before reading the result.
        BODY* result = op.IsDone() ? kit::carry_to_new_body({blank, tool}, op.Shape(), kit::images_of(op)) : nullptr;
        state.PauseTiming();
        if (!result || map_count(kit::shape_of(result), TopAbs_FACE) != o.faces ||
            numbered(result, true) != o.numbered_faces || numbered(result, false) != o.numbered_edges)
            state.SkipWithError("wrong result");
        api_delent(blank);
        api_delent(tool);
        if (result) api_delent(result);
        state.ResumeTiming();
    }
}

template <class Op>
void alone(benchmark::State& state, const Operands& o) {
    for (auto _ : state) {
        Op op(o.blank, o.tool);
        state.PauseTiming();
        if (!op.IsDone() || map_count(op.Shape(), TopAbs_FACE) != o.faces) state.SkipWithError("wrong result");
        // The clock restarts before op goes out of scope, so its destruction is timed, as it is in
        // carried.
        state.ResumeTiming();
    }
}

void BM_FuseLayer(benchmark::State& state) { carried<BRepAlgoAPI_Fuse>(state, boxes()); }
void BM_FuseOcct(benchmark::State& state) { alone<BRepAlgoAPI_Fuse>(state, boxes()); }
void BM_CutLayer(benchmark::State& state) { carried<BRepAlgoAPI_Cut>(state, plate_and_holes()); }
void BM_CutOcct(benchmark::State& state) { alone<BRepAlgoAPI_Cut>(state, plate_and_holes()); }

}  // namespace

BENCHMARK(BM_FuseLayer)->Name("kit/attributes-fuse/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_FuseOcct)->Name("kit/attributes-fuse/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_CutLayer)->Name("kit/attributes-cut/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_CutOcct)->Name("kit/attributes-cut/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
