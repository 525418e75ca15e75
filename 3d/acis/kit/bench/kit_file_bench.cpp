// Group file: the plate and 100 numbered boxes written and read in memory, against the
// kernel's own text (BRepTools::Write and BRepTools::Read without a check).
#include "../tests/kit_file_cases.h"

#include <BRepTools.hxx>
#include <benchmark/benchmark.h>

#include <sstream>

namespace {

std::vector<TopoDS_Shape> shapes_of(int which) {
    if (which == 0) return {plate()};
    std::vector<TopoDS_Shape> boxes;
    for (int i = 0; i < 100; ++i) boxes.push_back(BRepPrimAPI_MakeBox(gp_Pnt(3.0 * i, 0, 0), 1 + i % 7, 2, 3).Shape());
    return boxes;
}

int faces_wanted(int which) { return which == 0 ? 106 : 600; }

TopoDS_Compound compound_of(const std::vector<TopoDS_Shape>& shapes) {
    TopoDS_Compound c;
    BRep_Builder b;
    b.MakeCompound(c);
    for (const TopoDS_Shape& s : shapes) b.Add(c, s);
    return c;
}

struct Bodies {
    std::vector<BODY*> bodies;
    explicit Bodies(int which) {
        api_start_modeller(0);
        for (const TopoDS_Shape& s : shapes_of(which)) bodies.push_back(kit::make_registered_body(s));
    }
    ~Bodies() {
        for (BODY* b : bodies) api_delent(b);
    }
};

int faces_in(const ENTITY_LIST& list) {
    int n = 0;
    for (int i = 0; i < list.count(); ++i) n += map_count(kit::shape_of(list[i]), TopAbs_FACE);
    return n;
}

void BM_WriteLayer(benchmark::State& state) {
    Bodies in(int(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = save_text(in.bodies);
        size = text.size();
        if (text.empty()) state.SkipWithError("write failed");
    }
    state.counters["bytes"] = double(size);
}

void BM_WriteOcct(benchmark::State& state) {
    TopoDS_Compound c = compound_of(shapes_of(int(state.range(0))));
    std::size_t size = 0;
    for (auto _ : state) {
        std::ostringstream out;
        BRepTools::Write(c, out);
        size = out.str().size();
        if (size == 0) state.SkipWithError("write failed");
    }
    state.counters["bytes"] = double(size);
}

void BM_ReadLayer(benchmark::State& state) {
    int which = int(state.range(0));
    std::string text;
    {
        Bodies in(which);
        text = save_text(in.bodies);
    }
    for (auto _ : state) {
        ENTITY_LIST list;
        outcome o = restore_text(text, list);
        state.PauseTiming();
        if (!o.ok() || faces_in(list) != faces_wanted(which)) state.SkipWithError("wrong read");
        for (int i = 0; i < list.count(); ++i) api_delent(list[i]);
        state.ResumeTiming();
    }
}

void BM_ReadOcct(benchmark::State& state) {
    int which = int(state.range(0));
    std::ostringstream out;
    BRepTools::Write(compound_of(shapes_of(which)), out);
    std::string text = out.str();
    for (auto _ : state) {
        std::istringstream in(text);
        TopoDS_Shape s;
        BRep_Builder b;
        BRepTools::Read(s, in, b);
        state.PauseTiming();
        if (s.IsNull() || map_count(s, TopAbs_FACE) != faces_wanted(which)) state.SkipWithError("wrong read");
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_WriteLayer)->Name("kit/file-write-plate/layer")->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_WriteOcct)->Name("kit/file-write-plate/occt")->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_WriteLayer)->Name("kit/file-write-boxes/layer")->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_WriteOcct)->Name("kit/file-write-boxes/occt")->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReadLayer)->Name("kit/file-read-plate/layer")->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReadOcct)->Name("kit/file-read-plate/occt")->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReadLayer)->Name("kit/file-read-boxes/layer")->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReadOcct)->Name("kit/file-read-boxes/occt")->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
