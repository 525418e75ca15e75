// The build group: bodies built entity by entity, the face sweep and the spline conversion,
// each by the kit and by the same kernel work on the same input: kit/build-<case>/layer, /occt;
// the sweep also in alternating rounds of both.
#include "kit_plate.h"
#include "internal/kit_geom.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

// Entries are corner numbers, and pair e gives the start and end of edge e. Both cube builders
// read these tables, so the kit and the kernel get the same vertices, edge directions and face
// loops.
const int from[12] = {0, 0, 0, 1, 1, 2, 2, 3, 4, 4, 5, 6}, to[12] = {1, 4, 3, 2, 5, 6, 3, 7, 5, 7, 6, 7};
// Edge numbers are 1-based here so that the sign can carry the direction; an edge 0 could not be
// negated. Face 0, {-1, 2, 9, -5}, walks corners 1, 0, 4, 5 and back to 1, counterclockwise about
// its normal -x. Each edge occurs in exactly two loops, once with each sign, which keeps the shell
// closed and consistently oriented.
const int loops[6][4] = {{-1, 2, 9, -5}, {-2, 3, 8, -10}, {-8, -7, 6, 12}, {-6, -4, 5, 11}, {10, -12, -11, -9}, {-3, 1, 4, 7}};
// The corner each face's plane passes through, which must lie on that face: face 2 uses corner 3,
// (1, 0, 0), to place the plane x = 1.
const int through[6] = {0, 0, 3, 1, 4, 0};
const double normals[6][3] = {{-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};

// The unit cube moved along x by k.
position corner(int k, int i) {
    static const double c[8][3] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}};
    // Cubes are 1 wide and start 2 apart, so k = 3 spans x from 6 to 7 and no two cubes touch.
    return position(c[i][0] + 2 * k, c[i][1], c[i][2]);
}

// Builds from points up to the body, since each constructor takes the entities below it. Vertices
// and edges are made once and shared by pointer, while coedges are made anew for each face. The
// caller gets the body and has to release it, as BM_CubesLayer does with api_delent.
BODY* kit_cube(int k) {
    APOINT* pt[8];
    VERTEX* v[8];
    for (int i = 0; i < 8; ++i) v[i] = new VERTEX(pt[i] = new APOINT(corner(k, i)));
    PLANE* plane[6];
    for (int f = 0; f < 6; ++f)
        plane[f] = new PLANE(corner(k, through[f]), unit_vector(normals[f][0], normals[f][1], normals[f][2]));
    EDGE* edge[12];
    for (int e = 0; e < 12; ++e)
        edge[e] = new EDGE(v[from[e]], v[to[e]], new STRAIGHT(corner(k, from[e]), normalise(corner(k, to[e]) - corner(k, from[e]))), FORWARD);
    FACE* next = nullptr;
    for (int f = 0; f < 6; ++f) {
        COEDGE* first = nullptr;
        COEDGE* before = nullptr;
        for (int j = 0; j < 4; ++j) {
            int e = std::abs(loops[f][j]) - 1;
            // Each coedge is given the one before it, and the fourth is also given the first as
            // its successor, which closes the ring. The first one has no neighbour yet and passes
            // null for both.
            COEDGE* c = new COEDGE(edge[e], loops[f][j] < 0 ? REVERSED : FORWARD, before, j == 3 ? first : nullptr);
            if (!first) first = c;
            before = c;
        }
        // Each face points to the one made before it, so the shell receives a list with face 5 at
        // its head and face 0 at its end.
        next = new FACE(new LOOP(first, nullptr), next, plane[f], FORWARD);
    }
    return new BODY(new LUMP(new SHELL(next, nullptr, nullptr), nullptr));
}

TopoDS_Shape occt_cube(int k) {
    BRep_Builder b;
    TopoDS_Vertex v[8];
    for (int i = 0; i < 8; ++i) b.MakeVertex(v[i], kit::to_pnt(corner(k, i)), 1e-7);
    TopoDS_Edge edge[12];
    for (int e = 0; e < 12; ++e) {
        gp_Pnt p = kit::to_pnt(corner(k, from[e])), q = kit::to_pnt(corner(k, to[e]));
        // A Geom_Line is parametrised by length, so the edge runs from 0 to the distance between
        // its corners, here 1.
        edge[e] = BRepBuilderAPI_MakeEdge(new Geom_Line(p, gp_Dir(gp_Vec(p, q))), v[from[e]], v[to[e]], 0, p.Distance(q)).Edge();
    }
    TopoDS_Shell shell;
    b.MakeShell(shell);
    // Counts down to add the faces in the order of the linked list in kit_cube, 5 to 0.
    for (int f = 5; f >= 0; --f) {
        TopoDS_Wire w;
        b.MakeWire(w);
        for (int j = 0; j < 4; ++j) {
            TopoDS_Edge e = edge[std::abs(loops[f][j]) - 1];
            // Reversed gives the same underlying edge with the other orientation, so neighbouring
            // faces share one edge instead of meeting along two copies.
            b.Add(w, loops[f][j] < 0 ? TopoDS::Edge(e.Reversed()) : e);
        }
        // BRep_Builder does not work out closure by itself, so the flag is set by hand, here and
        // on the shell.
        w.Closed(true);
        TopoDS_Face face;
        b.MakeFace(face, new Geom_Plane(kit::to_pnt(corner(k, through[f])), gp_Dir(normals[f][0], normals[f][1], normals[f][2])), 1e-7);
        b.Add(face, w);
        b.Add(shell, face);
    }
    shell.Closed(true);
    TopoDS_Solid solid;
    b.MakeSolid(solid);
    b.Add(solid, shell);
    BRepLib::SameParameter(solid, 1e-7);
    return solid;
}

void BM_CubesLayer(benchmark::State& state) {
    api_start_modeller(0);
    std::vector<BODY*> bodies(1000);
    for (auto _ : state) {
        for (int k = 0; k < 1000; ++k) bodies[k] = kit_cube(k);
        state.PauseTiming();
        // Only the last cube is measured, off the clock. SkipWithError records the failure without
        // leaving the loop, so the bodies are still deleted below.
        if (std::abs(volume_of(bodies.back()) - 1) > 1e-9) state.SkipWithError("wrong cube");
        for (BODY* b : bodies) api_delent(b);
        state.ResumeTiming();
    }
}

void BM_CubesOcct(benchmark::State& state) {
    std::vector<TopoDS_Shape> cubes(1000);
    for (auto _ : state) {
        for (int k = 0; k < 1000; ++k) {
            // From the second iteration on, this assignment also drops the cube of the previous
            // round, on the clock.
            cubes[k] = occt_cube(k);
            // The validity check of each cube lies inside the timed part, so this figure is
            // building plus checking.
            if (!BRepCheck_Analyzer(cubes[k]).IsValid()) state.SkipWithError("invalid cube");
        }
        state.PauseTiming();
        GProp_GProps g;
        BRepGProp::VolumeProperties(cubes.back(), g);
        if (std::abs(g.Mass() - 1) > 1e-9) state.SkipWithError("wrong cube");
        state.ResumeTiming();
    }
}

// A 1,000-gon of radius 10.
position gon(int i) { return position(10 * std::cos(2 * M_PI * i / 1000), 10 * std::sin(2 * M_PI * i / 1000), 0); }

// The 1,000-gon's face, covered by the kit in a sheet of its own, the body's.
FACE* kit_gon(BODY*& body) {
    std::vector<EDGE*> e(1000);
    // The modulo closes the polygon: edge 999 runs from gon(999) back to gon(0).
    for (int i = 0; i < 1000; ++i) api_curve_line(gon(i), gon((i + 1) % 1000), e[i]);
    body = nullptr;
    api_make_ewire(1000, e.data(), body);
    ENTITY_LIST faces;
    api_cover_wires(body, NULL_REF, faces);
    return static_cast<FACE*>(faces[0]);
}

// The 1,000-gon's face as the kernel makes it.
TopoDS_Face occt_gon() {
    BRepBuilderAPI_MakePolygon poly;
    for (int i = 0; i < 1000; ++i) poly.Add(kit::to_pnt(gon(i)));
    poly.Close();
    // Standard_True accepts only a plane as the surface through the wire.
    return BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face();
}

void BM_SweepLayer(benchmark::State& state) {
    api_start_modeller(0);
    for (auto _ : state) {
        state.PauseTiming();
        BODY* body = nullptr;
        // The sweep changes the face's body in place, so each iteration needs a fresh one, made
        // off the clock.
        FACE* face = kit_gon(body);
        state.ResumeTiming();
        if (!api_rsw_face_vec(face, 1, vector(0, 0, 5)).ok()) state.SkipWithError("sweep failed");
        state.PauseTiming();
        // Volume over height gives the base area. A regular n-gon of radius r has area n/2 * r * r
        // * sin(2 pi / n), here about 314.157, a little under the circle's 314.159.
        if (std::abs(volume_of(body) / 5 - 500 * 100 * std::sin(2 * M_PI / 1000)) > 1e-6) state.SkipWithError("wrong sweep");
        api_delent(body);
        state.ResumeTiming();
    }
}

void BM_SweepOcct(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TopoDS_Face face = occt_gon();
        state.ResumeTiming();
        BRepPrimAPI_MakePrism prism(face, gp_Vec(0, 0, 5));
        TopoDS_Shape s = prism.Shape();
        state.PauseTiming();
        GProp_GProps g;
        BRepGProp::VolumeProperties(s, g);
        // The sign of the mass follows the orientation of the solid, so only its size is compared.
        if (std::abs(std::abs(g.Mass()) / 5 - 500 * 100 * std::sin(2 * M_PI / 1000)) > 1e-6) state.SkipWithError("wrong sweep");
        state.ResumeTiming();
    }
}

// The median of some values.
double median(std::vector<double> v) {
    // Sorts its own copy, so the caller's values keep their order. {3, 1, 2} gives 2, {4, 1, 2, 3}
    // gives 2.5 and an empty list 0.
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The kit's sweep and the kernel's prism of the same 1,000-gon in alternating rounds, so that
// both meet the same load of the machine: each iteration one of each, each checked by its
// volume. Counters: the medians of the rounds' times (layer_ms, occt_ms) and of their ratios.
void BM_SweepAlternating(benchmark::State& state) {
    api_start_modeller(0);
    using clock = std::chrono::steady_clock;
    auto ms = [](clock::time_point a, clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    const double want = 500 * 100 * std::sin(2 * M_PI / 1000);
    std::vector<double> layer_ms, occt_ms, ratio;
    for (auto _ : state) {
        BODY* body = nullptr;
        FACE* kit_face = kit_gon(body);
        const TopoDS_Face face = occt_gon();
        const clock::time_point a = clock::now();
        const bool swept = api_rsw_face_vec(kit_face, 1, vector(0, 0, 5)).ok();
        // This one reading ends the kit's time and starts the kernel's.
        const clock::time_point b = clock::now();
        TopoDS_Shape s;
        {
            // The inner block destroys the prism before the next clock reading, so its teardown
            // counts as kernel time; s outlives it for the volume check.
            BRepPrimAPI_MakePrism prism(face, gp_Vec(0, 0, 5));
            s = prism.Shape();
        }
        const clock::time_point c = clock::now();
        // The ratio is taken round by round, so its median can differ from the ratio of the
        // medians: 2, 4, 9 ms against 1, 4, 3 ms gives ratios 2, 1, 3 with median 2, while the
        // medians give 4 / 3.
        layer_ms.push_back(ms(a, b)), occt_ms.push_back(ms(b, c)), ratio.push_back(layer_ms.back() / occt_ms.back());
        GProp_GProps g;
        BRepGProp::VolumeProperties(s, g);
        if (!swept || std::abs(volume_of(body) / 5 - want) > 1e-6 || std::abs(std::abs(g.Mass()) / 5 - want) > 1e-6)
            state.SkipWithError("wrong sweep");
        api_delent(body);
    }
    state.counters["layer_ms"] = median(layer_ms);
    state.counters["occt_ms"] = median(occt_ms);
    state.counters["ratio"] = median(ratio);
}

void BM_ConvertLayer(benchmark::State& state) {
    api_start_modeller(0);
    BODY* body = kit::make_registered_body(plate());
    for (auto _ : state) {
        // The converted body is separate from the input, so one plate serves all iterations and
        // just the copy is deleted, off the clock.
        BODY* copy = nullptr;
        if (!api_convert_to_spline(body, copy).ok()) state.SkipWithError("conversion failed");
        state.PauseTiming();
        if (map_count(kit::shape_of(copy), TopAbs_FACE) != 106) state.SkipWithError("wrong conversion");
        api_delent(copy);
        state.ResumeTiming();
    }
    api_delent(body);
}

void BM_ConvertOcct(benchmark::State& state) {
    TopoDS_Shape shape = plate();
    for (auto _ : state) {
        // Standard_True asks for copied geometry, which leaves the shared input shape as it was
        // for the next iteration.
        BRepBuilderAPI_NurbsConvert convert(shape, Standard_True);
        state.PauseTiming();
        if (map_count(convert.Shape(), TopAbs_FACE) != 106) state.SkipWithError("wrong conversion");
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_CubesLayer)->Name("kit/build-cubes/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_CubesOcct)->Name("kit/build-cubes/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SweepLayer)->Name("kit/build-sweep/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SweepOcct)->Name("kit/build-sweep/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
// The benchmark's own time also covers making the faces and checking the volumes; the sweeps alone
// are in the counters. With an odd 61 rounds each median is a measured value, not a mean of two.
BENCHMARK(BM_SweepAlternating)->Name("kit/build-sweep/alternating")->Iterations(61)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertLayer)->Name("kit/build-convert/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ConvertOcct)->Name("kit/build-convert/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
