// The local group: offsets, a hollow and a taper by the kit against the same kernel classes
// called directly; both sides check the result: kit/local-<case>/layer, /occt.
#include "kit_plate.h"
#include "../tests/kit_marks.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>
#include <benchmark/benchmark.h>
#include <gp_Pln.hxx>

#include <cmath>
#include <vector>

namespace {

// Times four local operations, chosen by Op, and checks each result by its volume. Both benchmarks
// take the shape from input and the faces to work on from face_indices, so the kit and the kernel
// get the same task. right compares the result with expected, which works out each case's volume
// once and keeps it. Preparing the input and comparing volumes happen with the clock stopped.
double volume(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return p.Mass();
}

// The values index the table in expected and travel as benchmark arguments, so a new case needs a
// larger table and its own branch in each function that tests Op.
enum Op { offset_box, offset_plate, hollow_box, taper_box };

const TopoDS_Shape& input(Op op) {
    static TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
    return op == offset_plate ? plate() : box;
}

// The faces the case works on, by their places in the shape's face order: the top of the box
// for the hollow, its four sides for the taper.
std::vector<int> face_indices(const TopoDS_Shape& s, Op op) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(s, TopAbs_FACE, faces);
    std::vector<int> out;
    // The offsets work on the whole body and need no faces. Returning here also keeps the plate's
    // cylinders away from Plane() below, which holds only for planar faces.
    if (op != hollow_box && op != taper_box) return out;
    for (int i = 1; i <= faces.Extent(); ++i) {
        BRepAdaptor_Surface a(TopoDS::Face(faces(i)));
        // Near 1 for top and bottom, near 0 for the sides. The location then tells the top at z =
        // 30 from the bottom at 0.
        double nz = std::abs(a.Plane().Axis().Direction().Z());
        if ((op == hollow_box && nz > 0.5 && a.Plane().Location().Z() > 29) || (op == taper_box && nz < 0.5)) out.push_back(i);
    }
    return out;
}

// The volume each case must give, from the kernel's own answer (the box's cases have closed
// forms, checked in the tests).
double expected(Op op) {
    static double v[4] = {0, 0, 0, 0};
    // Zero marks a volume not yet computed, since every real one is positive.
    if (v[op] == 0) {
        const TopoDS_Shape& s = input(op);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(s, TopAbs_FACE, faces);
        // The hollow leaves walls of 1 and an open top: 10 * 20 * 30 - 8 * 18 * 29 = 6000 - 4176 =
        // 1824. The taper integrates (10 - 2zt)(20 - 2zt) over z from 0 to 30 with t = tan(0.1),
        // about 3653.4.
        if (op == offset_box || op == offset_plate) {
            BRepOffsetAPI_MakeOffsetShape o;
            o.PerformByJoin(s, 1, 1e-7, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Arc);
            v[op] = volume(o.Shape());
        } else if (op == hollow_box) v[op] = 1824;
        else v[op] = 6000 - 30 * 30 * std::tan(0.1) * 30 + 4 * 27000 * std::tan(0.1) * std::tan(0.1) / 3;
    }
    return v[op];
}

// The tolerance is relative: for 1824 the volume may be off by about 0.0018.
bool right(const TopoDS_Shape& s, Op op) { return std::abs(volume(s) - expected(op)) < 1e-6 * expected(op); }

void BM_LocalLayer(benchmark::State& state) {
    api_start_modeller(0);
    Op op = Op(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // The operations change the body in place, so each iteration needs a fresh one.
        BODY* body = kit::make_registered_body(input(op));
        number_edges_and_faces(body, 0);
        ENTITY_LIST faces;
        api_get_faces(body, faces);
        std::vector<FACE*> listed;
        // face_indices counts from 1 and the entity list from 0. This relies on api_get_faces
        // listing faces in the order of the shape's face map.
        for (int i : face_indices(kit::shape_of(body), op)) listed.push_back(static_cast<FACE*>(faces[i - 1]));
        state.ResumeTiming();
        outcome o = op == hollow_box ? api_hollow_body(body, int(listed.size()), listed.data(), 1)
                    : op == taper_box
                        ? api_taper_faces(int(listed.size()), listed.data(), position(), unit_vector(0, 0, 1), 0.1)
                        : api_offset_body(body, 1);
        if (!o.ok()) state.SkipWithError("local operation failed");
        state.PauseTiming();
        if (!right(kit::shape_of(body), op)) state.SkipWithError("wrong result");
        api_delent(body);
        state.ResumeTiming();
    }
}

void BM_LocalOcct(benchmark::State& state) {
    Op op = Op(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const TopoDS_Shape& s = input(op);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(s, TopAbs_FACE, faces);
        std::vector<int> which = face_indices(s, op);
        state.ResumeTiming();
        TopoDS_Shape result;
        if (op == hollow_box) {
            TopTools_ListOfShape closing;
            for (int i : which) closing.Append(faces(i));
            BRepOffsetAPI_MakeThickSolid t;
            // The offset is -1, so the walls grow inwards and the outer size stays; the faces in
            // closing are left open.
            t.MakeThickSolidByJoin(s, closing, -1, 1e-7, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Arc);
            if (t.IsDone()) result = t.Shape();
        } else if (op == taper_box) {
            BRepOffsetAPI_DraftAngle d(s);
            for (int i : which) d.Add(TopoDS::Face(faces(i)), gp::DZ(), 0.1, gp_Pln(gp::Origin(), gp::DZ()));
            d.Build();
            if (d.IsDone()) result = d.Shape();
        } else {
            BRepOffsetAPI_MakeOffsetShape o;
            o.PerformByJoin(s, 1, 1e-7, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Arc);
            if (o.IsDone()) result = o.Shape();
        }
        // A failed operation leaves result null, which is tested before the analyzer runs. The
        // validity check is inside the timing, the volume check is not.
        if (result.IsNull() || !BRepCheck_Analyzer(result).IsValid()) state.SkipWithError("kernel failed");
        state.PauseTiming();
        if (!result.IsNull() && !right(result, op)) state.SkipWithError("wrong result");
        state.ResumeTiming();
    }
}

}  // namespace

// Arg carries the Op value, which the benchmark casts back; the case in the name must agree with
// it.
BENCHMARK(BM_LocalLayer)->Name("kit/local-offset-box/layer")->Arg(offset_box)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LocalOcct)->Name("kit/local-offset-box/occt")->Arg(offset_box)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LocalLayer)->Name("kit/local-offset-plate/layer")->Arg(offset_plate)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LocalOcct)->Name("kit/local-offset-plate/occt")->Arg(offset_plate)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LocalLayer)->Name("kit/local-hollow-box/layer")->Arg(hollow_box)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LocalOcct)->Name("kit/local-hollow-box/occt")->Arg(hollow_box)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LocalLayer)->Name("kit/local-taper-box/layer")->Arg(taper_box)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LocalOcct)->Name("kit/local-taper-box/occt")->Arg(taper_box)->Unit(benchmark::kMillisecond)->Repetitions(5);
