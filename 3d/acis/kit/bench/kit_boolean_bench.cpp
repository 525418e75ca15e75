// Group booleans: the kit's Booleans, separation and mass properties on numbered operands
// (every edge and face), against the kernel's calls on the same shapes.
#include "kit_plate.h"
#include "../tests/kit_marks.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepCheck_Analyzer.hxx>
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
#include <memory>
#include <random>
#include <unordered_set>

namespace {

// Integrates with the kernel's default volume rule and returns the signed mass, so a shape turned
// inside out gives a negative figure and fails right(). The families further down use
// precise_volume() instead.
double volume(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return p.Mass();
}

// Holds builders rather than shapes, so that layer() and kernel() can make fresh operands in each
// iteration. The volume and the face count are what right() expects of the result, whichever side
// produced it.
struct Case {
    std::function<TopoDS_Shape()> blank, tool;
    BOOL_TYPE type;
    double volume;
    int faces;
};

const Case& plate_case() {
    // The expected figures agree with 100 through holes of radius 3 in the 110 x 110 x 5 box: each
    // takes 9 * pi * 5 = 45 pi, so 60500 - 4500 pi is left, and the 6 sides of the box gain 100
    // hole walls, giving 106 faces.
    static Case c{[] { return BRepPrimAPI_MakeBox(110, 110, 5).Shape(); }, [] { return TopoDS_Shape(plate_holes()); },
                  SUBTRACTION, 60500 - 4500 * M_PI, 106};
    return c;
}
const Case& boxes_case() {
    // The boxes share a 5 x 5 x 5 corner, so the union holds 1000 + 1000 - 125 = 1875. Each box
    // keeps 3 whole faces and 3 notched ones, hence 12.
    static Case c{[] { return BRepPrimAPI_MakeBox(10, 10, 10).Shape(); },
                  [] { return BRepPrimAPI_MakeBox(gp_Pnt(5, 5, 5), 10, 10, 10).Shape(); }, UNION, 1875, 12};
    return c;
}
const Case& split_case() {
    // The tool is a flat face at z = 5 reaching past the box on each side, so nothing is removed
    // and the volume stays 1000. The 4 side faces become 8, and with the top, the bottom and one
    // dividing face shared by both halves that makes 11. Two separate halves would count 12.
    static Case c{[] { return BRepPrimAPI_MakeBox(10, 10, 10).Shape(); },
                  [] { return BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(5, 5, 5), gp::DZ()), -20, 20, -20, 20).Shape(); },
                  SUBTRACTION, 1000, 11};
    return c;
}

// A union that leaves two lumps whose boxes meet: a ball in the hole of a ring, apart from it,
// so that the result's check looks at every pair of its solids.
const Case& lumps_case() {
    // The hole of the ring has radius 10 - 2 = 8, so the ball of radius 3 at the same centre stays
    // clear of it. The volumes simply add, 2 pi^2 * 10 * 4 for the ring and 4/3 pi * 27 for the
    // ball, and each solid has a single face.
    static Case c{[] { return BRepPrimAPI_MakeTorus(10, 2).Shape(); }, [] { return BRepPrimAPI_MakeSphere(3).Shape(); },
                  UNION, 2 * M_PI * M_PI * 10 * 4 + 4.0 / 3 * M_PI * 27, 2};
    return c;
}

// The tolerance is relative to the expected volume and the comparison is strict, so a case
// expecting zero volume could not pass. The face count catches results whose volume is right but
// whose faces are split or merged differently.
bool right(const TopoDS_Shape& s, const Case& c) {
    return std::fabs(volume(s) - c.volume) < 1e-6 * c.volume && map_count(s, TopAbs_FACE) == c.faces;
}

// Times api_boolean alone: making, numbering, checking and deleting the bodies happen with the
// timer paused. The operands are made anew in each iteration because the Boolean turns the blank
// into the result.
void layer(benchmark::State& state, const Case& c) {
    api_start_modeller(0);
    for (auto _ : state) {
        state.PauseTiming();
        BODY* blank = kit::make_registered_body(c.blank());
        BODY* tool = kit::make_registered_body(c.tool());
        // The two operands are numbered from bases far apart, 0 and 100000, to keep the blank's
        // numbers distinct from the tool's.
        number_edges_and_faces(blank, 0);
        number_edges_and_faces(tool, 100000);
        state.ResumeTiming();
        // The tool comes first and the blank second. On success the result is read from the blank
        // and the tool is used up, so only the failure branch deletes the tool; the blank is
        // deleted either way.
        outcome o = api_boolean(tool, blank, c.type);
        state.PauseTiming();
        if (!o.ok()) {
            state.SkipWithError("the Boolean failed");
            api_delent(tool);
        } else if (!right(kit::shape_of(blank), c)) {
            state.SkipWithError("wrong result");
        }
        api_delent(blank);
        // The timer has to be running when the body of the loop ends, since the next iteration
        // begins by pausing it.
        state.ResumeTiming();
    }
}

// Op needs a default constructor, SetArguments, SetTools, Build, IsDone and Shape, which lets the
// splitter serve here beside the Booleans. The type in the case is not read, so the caller must
// choose an Op that matches it.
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
    // Unit cubes start at x = 0, 2, 4 up to 198, leaving a gap of 1 between neighbours. The
    // separation benchmarks rely on the count of 100 and on each lump having volume 1.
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
        // Starting from 0 and null makes the loop over the parts and the delete[] below harmless
        // if the call fails without setting them.
        int n = 0;
        BODY** parts = nullptr;
        outcome o = api_separate_body(body, n, parts);
        state.PauseTiming();
        if (!o.ok() || n != 100) state.SkipWithError("wrong separation");
        for (int k = 0; k < n; ++k) {
            if (std::fabs(volume(kit::shape_of(parts[k])) - 1) > 1e-9) state.SkipWithError("wrong lump");
            api_delent(parts[k]);
        }
        // After a successful separation the original body is accounted for by the parts, which are
        // deleted one by one; it is deleted by itself only when the call failed. The array that
        // held the parts is freed separately from the bodies.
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
        // Keyed by the underlying TShape, so a sub-shape used again at another location or
        // orientation still counts as shared.
        std::unordered_set<const void*> seen;
        BRep_Builder b;
        for (TopExp_Explorer e(body, TopAbs_SOLID); e.More(); e.Next()) {
            TopTools_IndexedMapOfShape subs;
            TopExp::MapShapes(e.Current(), subs);
            bool shared = false;
            // The indices of the map start at 1. The insert stands on the right of |=, which does
            // not short-circuit, so the remaining sub-shapes are still recorded after a shared one
            // has been found; stopping early would hide sharing from later solids.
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
    // One body serves all iterations, as the mass query leaves it as it was; it is made before the
    // loop and so is not timed.
    BODY* body = kit::make_registered_body(plate());
    for (auto _ : state) {
        double v = 0, accuracy = 0, moments[3];
        position centre;
        tensor inertia;
        vector axes[3];
        outcome o = api_body_mass_pr(body, position(0, 0, 0), unit_vector(0, 0, 1), 0, 0.1, v, centre, inertia,
                                     moments, axes, accuracy);
        // The expected volume is that of plate_case(), and the centre lies at x = 55, the middle
        // of the 110 side. The comparison is part of the timed body, as it is in BM_MassOcct.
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
        // The principal moments are worked out too, so that the kernel does work comparable to the
        // layer's call, which returns moments and axes. DoNotOptimize keeps the otherwise unused
        // sum from being dropped.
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
// The kernel's Cut does not take a tool of lower dimension than its argument, so a face dividing a
// solid goes through the splitter, while the layer gets the same operands as a SUBTRACTION.
void BM_SplitOcct(benchmark::State& state) { kernel<BRepAlgoAPI_Splitter>(state, split_case()); }

// Families of Booleans, each run by the kit (as a user's modelling calls it, body by body) and
// by the kernel's Boolean on the same operands; each result's volume checked against what its
// operands give.
struct Run {
    // Finished shapes, unlike the builders in Case: they are made once and serve as operands in
    // each iteration.
    TopoDS_Shape blank, tool;
    BOOL_TYPE type;
    double volume;  // the result's
};

// Integrates adaptively to a requested relative error of 1e-10, tighter than volume(), and drops
// the sign so that orientation does not matter.
double precise_volume(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p, 1e-10);
    return std::fabs(p.Mass());
}

// Pairs that touch at a point, along a line or over a face: every Boolean of each.
const std::vector<Run>& touching_family() {
    // Built once, on the first call, and then shared by both benchmarks of the family: 8 pairs
    // with 3 Booleans each give 24 runs.
    static const std::vector<Run> runs = [] {
        struct Pair {
            TopoDS_Shape a, b;
            double va, vb;
        };
        std::vector<Pair> pairs;
        // The two sizes repeat the same contacts at ten times the scale, with volumes growing by s
        // cubed. At s = 1 the ball of radius 2 centred at z = 7 rests on the box top at z = 5, and
        // the two balls have centres sqrt(9 + 16) = 5 apart, the sum of their radii 3 and 2.
        for (double s : {1.0, 10.0}) {
            pairs.push_back({BRepPrimAPI_MakeBox(10 * s, 10 * s, 5 * s).Shape(),
                             BRepPrimAPI_MakeSphere(gp_Pnt(5 * s, 5 * s, 7 * s), 2 * s).Shape(), 500 * s * s * s,
                             4 * M_PI * 8 * s * s * s / 3});
            pairs.push_back({BRepPrimAPI_MakeSphere(3 * s).Shape(), BRepPrimAPI_MakeSphere(gp_Pnt(3 * s, 4 * s, 0), 2 * s).Shape(),
                             4 * M_PI * 27 * s * s * s / 3, 4 * M_PI * 8 * s * s * s / 3});
        }
        // The axis lies at z = 6 with radius 1, so the cylinder meets the top at z = 5 along a
        // line from x = 1 to x = 9.
        pairs.push_back({BRepPrimAPI_MakeBox(10, 10, 5).Shape(),
                         BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 5, 6), gp::DX()), 1, 8).Shape(), 500, 8 * M_PI});
        // Each ring reaches 10 + 2 = 12 from its centre and the centres are 24 apart, so they
        // touch at one point, (12, 0, 0).
        pairs.push_back({BRepPrimAPI_MakeTorus(10, 2).Shape(), BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(24, 0, 0), gp::DZ()), 10, 2).Shape(),
                         80 * M_PI * M_PI, 80 * M_PI * M_PI});
        // This cone points down with its apex on the box top at z = 0, a point contact; the next
        // one stands on its base there, a contact over a disc of radius 2.
        pairs.push_back({BRepPrimAPI_MakeBox(gp_Pnt(-5, -5, -5), 10, 10, 5).Shape(),
                         BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, 4), -gp::DZ()), 2, 0, 4).Shape(), 500, 16 * M_PI / 3});
        pairs.push_back({BRepPrimAPI_MakeBox(gp_Pnt(-5, -5, -5), 10, 10, 5).Shape(),
                         BRepPrimAPI_MakeCone(gp_Ax2(gp::Origin(), gp::DZ()), 2, 0, 4).Shape(), 500, 16 * M_PI / 3});
        std::vector<Run> out;
        for (const Pair& p : pairs) {
            // Touching operands share no volume, so the union is the sum, the intersection is zero
            // and the subtraction leaves the first operand's volume.
            out.push_back({p.a, p.b, UNION, p.va + p.vb});
            out.push_back({p.a, p.b, INTERSECTION, 0});
            out.push_back({p.a, p.b, SUBTRACTION, p.va});
        }
        return out;
    }();
    return runs;
}

// Boxes, balls and cylinders at random (seeded) places, overlapping or apart, each Boolean of
// each pair; the volumes as the kernel's Boolean gives them, which its analyser takes.
const std::vector<Run>& random_family() {
    static const std::vector<Run> runs = [] {
        // The fixed seed gives the same operands on each run of a build. Adding, removing or
        // moving a draw changes the solids that follow.
        std::mt19937 random(8128);
        std::uniform_real_distribution<double> u(0, 1);
        auto solid = [&]() -> TopoDS_Shape {
            const gp_Pnt at(10 * u(random), 10 * u(random), 10 * u(random));
            // The z part lies between 0.1 and 1.1, so the vector cannot have zero length, which
            // gp_Dir refuses. The axis is drawn even when a ball, which does not use it, is
            // chosen.
            const gp_Dir axis(u(random) - 0.5, u(random) - 0.5, u(random) + 0.1);
            switch (int(3 * u(random))) {
            case 0: return BRepPrimAPI_MakeBox(gp_Ax2(at, axis), 2 + 6 * u(random), 2 + 6 * u(random), 2 + 6 * u(random)).Shape();
            case 1: return BRepPrimAPI_MakeSphere(at, 1 + 4 * u(random)).Shape();
            default: return BRepPrimAPI_MakeCylinder(gp_Ax2(at, axis), 1 + 3 * u(random), 2 + 8 * u(random)).Shape();
            }
        };
        std::vector<Run> out;
        // The size is tested only between pairs, and a pair adds at most 3 runs, so the list ends
        // with 30 to 32.
        while (out.size() < 30) {
            const TopoDS_Shape a = solid(), b = solid();
            for (BOOL_TYPE type : {UNION, INTERSECTION, SUBTRACTION}) {
                std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
                if (type == UNION) op = std::make_unique<BRepAlgoAPI_Fuse>(a, b);
                else if (type == INTERSECTION) op = std::make_unique<BRepAlgoAPI_Common>(a, b);
                else op = std::make_unique<BRepAlgoAPI_Cut>(a, b);
                // Judged per Boolean, not per pair: a pair may enter with some of its three types.
                // The recorded volume is the kernel's own answer, so the layer is measured by its
                // agreement with the kernel.
                if (op->IsDone() && BRepCheck_Analyzer(op->Shape()).IsValid())
                    out.push_back({a, b, type, precise_volume(op->Shape())});
            }
        }
        return out;
    }();
    return runs;
}

// The tolerance scales with the operands, not with the expected volume, because that is zero for
// touching intersections. For the box of 500 and the ball of about 33.5 it is about 0.00053.
bool near_volume(double v, double expected, const Run& r) {
    return std::fabs(v - expected) <= 1e-6 * (precise_volume(r.blank) + precise_volume(r.tool));
}

// One iteration covers the whole family, so the reported time is that of all its Booleans
// together. Bodies are made from the stored shapes for each run, since a Boolean uses up its tool
// and alters its blank; ownership follows the same rule as in layer().
void family_layer(benchmark::State& state, const std::vector<Run>& runs) {
    api_start_modeller(0);
    for (auto _ : state) {
        for (const Run& r : runs) {
            state.PauseTiming();
            BODY* blank = kit::make_registered_body(r.blank);
            BODY* tool = kit::make_registered_body(r.tool);
            state.ResumeTiming();
            const outcome o = api_boolean(tool, blank, r.type);
            state.PauseTiming();
            if (!o.ok()) {
                state.SkipWithError("a Boolean failed");
                api_delent(tool);
            } else if (!near_volume(precise_volume(kit::shape_of(blank)), r.volume, r)) {
                state.SkipWithError("wrong result");
            }
            api_delent(blank);
            state.ResumeTiming();
        }
    }
}

void family_kernel(benchmark::State& state, const std::vector<Run>& runs) {
    for (auto _ : state) {
        for (const Run& r : runs) {
            state.PauseTiming();
            TopTools_ListOfShape arguments, tools;
            arguments.Append(r.blank);
            tools.Append(r.tool);
            // The operation is chosen and created while the timer is paused; passing the operands
            // and building are timed.
            std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
            if (r.type == UNION) op = std::make_unique<BRepAlgoAPI_Fuse>();
            else if (r.type == INTERSECTION) op = std::make_unique<BRepAlgoAPI_Common>();
            else op = std::make_unique<BRepAlgoAPI_Cut>();
            state.ResumeTiming();
            op->SetArguments(arguments);
            op->SetTools(tools);
            // Keeps the kernel's Boolean on one thread whatever its global default is.
            op->SetRunParallel(false);
            op->Build();
            state.PauseTiming();
            if (!op->IsDone() || !near_volume(precise_volume(op->Shape()), r.volume, r)) state.SkipWithError("wrong result");
            state.ResumeTiming();
        }
    }
}

// A plate of 220 x 110 x 5 drilled with 200 holes of radius 3 on a 10 grid, one at a time.
constexpr int drill_columns = 20, drill_rows = 10;
// Holes fill a row of 20 before moving on: i = 25 is column 5, row 1, centred at (65, 20). The
// last, i = 199, is at (205, 100), still inside the plate. Neighbours are 10 apart with radius 3,
// so no two meet. The cylinder runs from z = -1 to z = 6, past both sides of the plate, so its
// ends never lie in the plate's faces.
TopoDS_Shape drill(int i) {
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(15.0 + 10 * (i % drill_columns), 10.0 + 10 * (i / drill_columns), -1), gp::DZ()), 3, 7)
        .Shape();
}
// 121000 - 200 * 45 pi, about 92725.7. It holds only while the holes stay apart and within the
// plate.
constexpr double drilled_volume = 220 * 110 * 5 - drill_columns * drill_rows * M_PI * 9 * 5;

// Each subtraction works on the body left by the one before, so the plate grows from 6 to 206
// faces and later holes meet a more complex blank. Tools are made with the timer paused.
void BM_DrillLayer(benchmark::State& state) {
    api_start_modeller(0);
    for (auto _ : state) {
        state.PauseTiming();
        BODY* plate = kit::make_registered_body(BRepPrimAPI_MakeBox(220, 110, 5).Shape());
        state.ResumeTiming();
        for (int i = 0; i < drill_columns * drill_rows; ++i) {
            state.PauseTiming();
            BODY* tool = kit::make_registered_body(drill(i));
            state.ResumeTiming();
            // A successful cut uses up the tool; after a failure it is still ours to delete. The
            // plate outlives the loop in both cases and is deleted after the check.
            if (!api_subtract(tool, plate).ok()) {
                state.SkipWithError("a hole failed");
                api_delent(tool);
                break;
            }
        }
        state.PauseTiming();
        if (std::fabs(precise_volume(kit::shape_of(plate)) - drilled_volume) > 1e-6 * drilled_volume ||
            map_count(kit::shape_of(plate), TopAbs_FACE) != 6 + drill_columns * drill_rows)
            state.SkipWithError("wrong result");
        api_delent(plate);
        state.ResumeTiming();
    }
}

void BM_DrillOcct(benchmark::State& state) {
    for (auto _ : state) {
        TopoDS_Shape plate = BRepPrimAPI_MakeBox(220, 110, 5).Shape();
        for (int i = 0; i < drill_columns * drill_rows; ++i) {
            state.PauseTiming();
            TopTools_ListOfShape arguments, tools;
            arguments.Append(plate);
            tools.Append(drill(i));
            state.ResumeTiming();
            BRepAlgoAPI_Cut cut;
            cut.SetArguments(arguments);
            cut.SetTools(tools);
            cut.SetRunParallel(false);
            cut.Build();
            if (!cut.IsDone() || cut.HasErrors()) {
                state.SkipWithError("a hole failed");
                break;
            }
            // The result becomes the argument of the next cut, the kernel's counterpart of the
            // layer changing one body in place.
            plate = cut.Shape();
        }
        state.PauseTiming();
        if (std::fabs(precise_volume(plate) - drilled_volume) > 1e-6 * drilled_volume ||
            map_count(plate, TopAbs_FACE) != 6 + drill_columns * drill_rows)
            state.SkipWithError("wrong result");
        state.ResumeTiming();
    }
}

// The family is built while evaluating the argument, before the benchmark's loop starts, so its
// construction does not enter the timing.
void BM_TouchingLayer(benchmark::State& state) { family_layer(state, touching_family()); }
void BM_TouchingOcct(benchmark::State& state) { family_kernel(state, touching_family()); }
void BM_RandomLayer(benchmark::State& state) { family_layer(state, random_family()); }
void BM_RandomOcct(benchmark::State& state) { family_kernel(state, random_family()); }

}  // namespace

// The layer and occt names under one prefix form a pair on the same operands; keep both endings
// when adding a case so that the two can be compared.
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
BENCHMARK(BM_TouchingLayer)->Name("kit/booleans-touching/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_TouchingOcct)->Name("kit/booleans-touching/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RandomLayer)->Name("kit/booleans-random/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RandomOcct)->Name("kit/booleans-random/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
// One iteration already makes 200 cuts, so the count is fixed at 1 instead of being left to the
// library, and 3 repetitions show the spread.
BENCHMARK(BM_DrillLayer)->Name("kit/booleans-drill/layer")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_DrillOcct)->Name("kit/booleans-drill/occt")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
