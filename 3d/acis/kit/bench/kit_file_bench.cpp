// Group file: the plate and 100 boxes with numbered edges and faces, written and read in
// memory, against the kernel's own text (BRepTools::Write and BRepTools::Read without a
// check), which holds no numbers.
#include "../tests/kit_file_cases.h"

#include <BRepTools.hxx>
#include <benchmark/benchmark.h>

#include <sstream>

namespace {

// The number each edge and face of a box carries, as the modeller numbers them.
int NUMBER_TYPE = -1;
restore_def* NUMBER_subclasses = nullptr;

// Sits two levels below the entity root, with ATTRIB at level 1. So identity(0) and identity(2)
// give its own type, identity(1) asks ATTRIB, identity(-1) becomes ATTRIB's identity(0), and
// identity(3) gives -1.
class NUMBER : public ATTRIB {
  public:
    NUMBER(ENTITY* owner, int value) : ATTRIB(owner), value(value) {}
    const char* type_name() const override { return "Number"; }
    int identity(int level) const override {
        if (level == 0 || level == 2) return NUMBER_TYPE;
        if (level < 0) return ATTRIB::identity(level + 1);
        return level > 2 ? -1 : ATTRIB::identity(level);
    }
    // The order written here is the order restore_number reads: the common attribute data, then
    // the value. The name must match the one given to number_def.
    void save(ENTITY_LIST& list) const override {
        save_begin();
        write_id_level("Number", 2);
        ATTRIB::save_common(list);
        write_int(value);
        save_end(list);
    }
    int value;

  protected:
    // Protected, so code outside the class can neither delete a NUMBER directly nor put one on the
    // stack.
    ~NUMBER() override { check_destroy(); }
};

// Starts without an owner and with value 0; both reads then follow the order of save.
ATTRIB* restore_number() {
    auto* a = new NUMBER(nullptr, 0);
    a->restore_common();
    a->value = read_int();
    return a;
}
restore_def number_def(ATTRIB_subclasses, "Number", &NUMBER_TYPE, restore_number, NUMBER_subclasses);

// One counter runs through the edges and on through the faces: a box gets 1 to 12 on its edges and
// 13 to 18 on its faces. Those 18 per box are what BM_ReadLayer counts.
void number(BODY* body) {
    Gathered g = gather(body);
    int n = 0;
    for (int i = 0; i < g.edges.count(); ++i) new NUMBER(g.edges[i], ++n);
    for (int i = 0; i < g.faces.count(); ++i) new NUMBER(g.faces[i], ++n);
}

std::vector<TopoDS_Shape> shapes_of(int which) {
    if (which == 0) return {plate()};
    std::vector<TopoDS_Shape> boxes;
    // Boxes start 3 apart but are 1 to 7 wide, so some overlap: box 6 spans 18 to 25 and box 7
    // starts at 21. They stay separate shapes, so each keeps its six faces.
    for (int i = 0; i < 100; ++i) boxes.push_back(BRepPrimAPI_MakeBox(gp_Pnt(3.0 * i, 0, 0), 1 + i % 7, 2, 3).Shape());
    return boxes;
}

// The plate has 6 outer faces and 100 hole walls; 100 boxes have 6 faces each.
int faces_wanted(int which) { return which == 0 ? 106 : 600; }

TopoDS_Compound compound_of(const std::vector<TopoDS_Shape>& shapes) {
    TopoDS_Compound c;
    BRep_Builder b;
    b.MakeCompound(c);
    for (const TopoDS_Shape& s : shapes) b.Add(c, s);
    return c;
}

// Starts the modeller before registering anything and deletes the bodies at the end of its scope.
// Only the boxes are numbered.
struct Bodies {
    std::vector<BODY*> bodies;
    explicit Bodies(int which) {
        api_start_modeller(0);
        for (const TopoDS_Shape& s : shapes_of(which)) bodies.push_back(kit::make_registered_body(s));
        if (which == 1)
            for (BODY* b : bodies) number(b);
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
        // The size outlives the loop to be reported as a counter, beside the kernel's.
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
        // The inner scope deletes the source bodies before the live attributes are counted below,
        // so the baseline doesn't include their numbers.
        Bodies in(which);
        text = save_text(in.bodies);
    }
    long attribs = kit_live_attribs();
    for (auto _ : state) {
        ENTITY_LIST list;
        outcome o = restore_text(text, list);
        state.PauseTiming();
        if (!o.ok() || faces_in(list) != faces_wanted(which)) state.SkipWithError("wrong read");
        // 100 boxes with 12 edges and 6 faces each must bring back 1800 attributes above the
        // baseline.
        if (which == 1 && kit_live_attribs() != attribs + 100 * 18) state.SkipWithError("numbers lost");
        // Deleted while the clock is stopped; the next iteration's attribute check needs the count
        // back at the baseline.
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
        // Setting up the stream from the text is part of the timed read.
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

// Argument 0 is the plate, 1 the boxes, as in shapes_of and faces_wanted.
BENCHMARK(BM_WriteLayer)->Name("kit/file-write-plate/layer")->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_WriteOcct)->Name("kit/file-write-plate/occt")->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_WriteLayer)->Name("kit/file-write-boxes/layer")->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_WriteOcct)->Name("kit/file-write-boxes/occt")->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReadLayer)->Name("kit/file-read-plate/layer")->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReadOcct)->Name("kit/file-read-plate/occt")->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReadLayer)->Name("kit/file-read-boxes/layer")->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReadOcct)->Name("kit/file-read-boxes/occt")->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
