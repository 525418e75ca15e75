// Group queries on the plate: boxes, rays, transforms, points and normals.
#include "kit_plate.h"
#include "internal/kit_geom.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Bnd_Box.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

namespace {

// Times queries on the plate through the kit and through the kernel, and checks each answer
// against values known beforehand. The boxes and transforms are compared with the plate's
// dimensions. The rays and surface evaluations draw on rays and samples, each built once with a
// fixed seed and shared by both sides, so the two answer the same questions. The kernel's box, ray
// and transform runs work on the plate wrapped in a compound, made here.
TopoDS_Compound plate_compound() {
    TopoDS_Compound c;
    BRep_Builder b;
    b.MakeCompound(c);
    b.Add(c, plate());
    return c;
}

bool plate_box(double lo[3], double hi[3]) {
    const double want_lo[3] = {0, 0, 0}, want_hi[3] = {110, 110, 5};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(lo[i] - want_lo[i]) > 1e-6 || std::fabs(hi[i] - want_hi[i]) > 1e-6) return false;
    return true;
}

void BM_BoxLayer(benchmark::State& state) {
    api_start_modeller(0);
    BODY* body = kit::make_registered_body(plate());
    for (auto _ : state) {
        // Clears the body's stored bound, so that each iteration has to find the box again.
        body->set_bound(nullptr);
        box b = get_body_box(body);
        double lo[3] = {b.low().x(), b.low().y(), b.low().z()}, hi[3] = {b.high().x(), b.high().y(), b.high().z()};
        if (!plate_box(lo, hi)) state.SkipWithError("wrong box");
    }
    api_delent(body);
}

void BM_BoxOcct(benchmark::State& state) {
    TopoDS_Compound body = plate_compound();
    for (auto _ : state) {
        Bnd_Box b;
        // The two flags leave out the triangulation and the shape tolerances. A box widened by
        // tolerances could miss the 1e-6 allowed by plate_box.
        BRepBndLib::AddOptimal(body, b, Standard_False, Standard_False);
        double lo[3], hi[3];
        b.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
        if (!plate_box(lo, hi)) state.SkipWithError("wrong box");
    }
}

// 1,000 vertical rays at random over the plate, and how many faces each must cross.
struct Rays {
    std::vector<gp_Pnt> from;
    int crossings = 0;
};

const Rays& rays() {
    static Rays r = [] {
        Rays out;
        std::mt19937 random(152);
        // Staying 1 inside the 110 wide plate keeps rays off its outer sides.
        std::uniform_real_distribution<double> d(1, 109);
        while (out.from.size() < 1000) {
            double x = d(random), y = d(random);
            // The nearest hole centre: x = 37.2 rounds to 4 and gives 40. The clamp covers the
            // rim, where x = 3 would round to 0 and x = 109 to 11, and no holes stand there; they
            // become 10 and 100.
            double hx = std::clamp(std::round(x / 10), 1.0, 10.0) * 10, hy = std::clamp(std::round(y / 10), 1.0, 10.0) * 10;
            double r = std::hypot(x - hx, y - hy);
            // A ray within 0.01 of a hole's wall could count either way by rounding, so it is
            // drawn again.
            if (std::fabs(r - 3) < 0.01) continue;  // no grazing rays
            out.from.emplace_back(x, y, 50);
            // A ray inside a hole meets nothing, any other meets top and bottom. (12, 10) is 2
            // from its centre and adds 0; (15, 15) is about 7.07 away and adds 2.
            out.crossings += r < 3 ? 0 : 2;
        }
        return out;
    }();
    return r;
}

void BM_RaysLayer(benchmark::State& state) {
    api_start_modeller(0);
    BODY* body = kit::make_registered_body(plate());
    const Rays& r = rays();
    for (auto _ : state) {
        int crossings = 0;
        for (const gp_Pnt& p : r.from) {
            ENTITY_LIST hits;
            // The call hands back an array of parameters that the caller frees for each ray;
            // starting from null keeps the free valid if none is given.
            double* params = nullptr;
            if (!api_ray_test_body(position(p.X(), p.Y(), p.Z()), unit_vector(0, 0, -1), 1e-4, 0, body, hits, params)
                     .ok())
                state.SkipWithError("ray failed");
            crossings += hits.count();
            std::free(params);
        }
        if (crossings != r.crossings) state.SkipWithError("wrong hits");
    }
    api_delent(body);
}

void BM_RaysOcct(benchmark::State& state) {
    TopoDS_Compound body = plate_compound();
    const Rays& r = rays();
    IntCurvesFace_ShapeIntersector faces;
    // Loaded once before the loop, so only the intersections are timed.
    faces.Load(body, Precision::Confusion());
    for (auto _ : state) {
        int crossings = 0;
        for (const gp_Pnt& p : r.from) {
            // The range starts at 0, so only faces ahead of the starting point count.
            faces.Perform(gp_Lin(p, -gp::DZ()), 0, Precision::Infinite());
            if (!faces.IsDone()) state.SkipWithError("ray failed");
            std::vector<std::pair<double, TopoDS_Face>> hits;
            for (int i = 1; i <= faces.NbPnt(); ++i) hits.emplace_back(faces.WParameter(i), faces.Face(i));
            // Puts the hits in order along the ray. The count doesn't depend on it, but the sort
            // is part of the timed work.
            std::stable_sort(hits.begin(), hits.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            crossings += static_cast<int>(hits.size());
        }
        if (crossings != r.crossings) state.SkipWithError("wrong hits");
    }
}

// The turn is about z and the move lifts by 7, so the plate's top goes from 5 to 12, the height
// that both transform benchmarks check.
transf turn_and_move() { return rotate_transf(0.3, vector(0, 0, 1)) * translate_transf(vector(5, 6, 7)); }

void BM_TransformLayer(benchmark::State& state) {
    api_start_modeller(0);
    BODY* source = kit::make_registered_body(plate());
    for (auto _ : state) {
        state.PauseTiming();
        // The transform changes the body, so each iteration works on a new copy, made while the
        // clock is stopped.
        BODY* body = nullptr;
        api_copy_body(source, body);
        state.ResumeTiming();
        if (!api_apply_transf(body, turn_and_move()).ok() || !api_change_body_trans(body, nullptr).ok())
            state.SkipWithError("transform failed");
        state.PauseTiming();
        if (map_count(kit::shape_of(body), TopAbs_FACE) != 106 || std::fabs(get_body_box(body).high().z() - 12) > 1e-6)
            state.SkipWithError("wrong transform");
        api_delent(body);
        state.ResumeTiming();
    }
    api_delent(source);
}

void BM_TransformOcct(benchmark::State& state) {
    TopoDS_Compound body = plate_compound();
    gp_Trsf t;
    kit::to_trsf(turn_and_move(), t);
    for (auto _ : state) {
        // The last argument asks for a copy of the geometry, so the source compound stays as it
        // was for the next iteration.
        BRepBuilderAPI_Transform made(body, t, Standard_True);
        if (!made.IsDone()) state.SkipWithError("transform failed");
        state.PauseTiming();
        Bnd_Box b;
        BRepBndLib::AddOptimal(made.Shape(), b, Standard_False, Standard_False);
        if (map_count(made.Shape(), TopAbs_FACE) != 106 || std::fabs(b.CornerMax().Z() - 12) > 1e-6)
            state.SkipWithError("wrong transform");
        state.ResumeTiming();
    }
}

// 100,000 parameter pairs spread over the plate's faces, in the kernel's and the kit's terms.
struct Samples {
    // The three vectors run in parallel: entry k holds a face number from 1, and one point in the
    // kernel's and in the kit's parameters.
    std::vector<int> face;
    std::vector<gp_Pnt2d> occ, kit;
    double sum = 0;  // of every coordinate of the points and normals
};

const Samples& samples() {
    static Samples s = [] {
        Samples out;
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(plate(), TopAbs_FACE, faces);
        std::mt19937 random(120);
        std::uniform_real_distribution<double> d(0, 1);
        for (int k = 0; k < 100000; ++k) {
            // Takes the faces in turn: with 106 faces, k = 105 gives face 106 and k = 106 starts
            // again at 1.
            int f = k % faces.Extent() + 1;
            BRepAdaptor_Surface a(TopoDS::Face(faces(f)), Standard_False);
            double u = a.FirstUParameter() + d(random) * (a.LastUParameter() - a.FirstUParameter());
            double v = a.FirstVParameter() + d(random) * (a.LastVParameter() - a.FirstVParameter());
            out.face.push_back(f);
            out.occ.emplace_back(u, v);
            out.kit.push_back(kit::param_map(a.Surface().Surface()).to_kit(gp_Pnt2d(u, v)));
            gp_Pnt p;
            gp_Vec du, dv;
            a.D1(u, v, p, du, dv);
            // The normal is that of the surface alone; the face's orientation is not applied. Both
            // evaluations must do the same for the sums to agree.
            gp_Dir n(du.Crossed(dv));
            out.sum += p.X() + p.Y() + p.Z() + n.X() + n.Y() + n.Z();
        }
        return out;
    }();
    return s;
}

void BM_EvalLayer(benchmark::State& state) {
    api_start_modeller(0);
    BODY* body = kit::make_registered_body(plate());
    ENTITY_LIST list;
    api_get_faces(body, list);
    std::vector<const surface*> surfaces;
    // Face number f is found at f - 1, so the list must follow the order of the face map that
    // samples used. The pointers belong to the body's faces and are good only until it is deleted.
    for (int i = 0; i < list.count(); ++i) surfaces.push_back(&static_cast<FACE*>(list[i])->geometry()->equation());
    const Samples& s = samples();
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t k = 0; k < s.face.size(); ++k) {
            const surface& eq = *surfaces[s.face[k] - 1];
            par_pos uv(s.kit[k].X(), s.kit[k].Y());
            position p;
            unit_vector n;
            eq.eval_position_normal(uv, p, n);
            sum += p.x() + p.y() + p.z() + n.x() + n.y() + n.z();
        }
        // One relative comparison covers all 100,000 points and normals, as summing makes single
        // errors part of the total.
        if (std::fabs(sum - s.sum) > 1e-6 * std::fabs(s.sum)) state.SkipWithError("wrong points");
    }
    api_delent(body);
}

void BM_EvalOcct(benchmark::State& state) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(plate(), TopAbs_FACE, faces);
    // Built before the loop, like the surface list of the layer side, so only evaluation is timed.
    std::vector<BRepAdaptor_Surface> adaptors;
    for (int f = 1; f <= faces.Extent(); ++f) adaptors.emplace_back(TopoDS::Face(faces(f)), Standard_False);
    const Samples& s = samples();
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t k = 0; k < s.face.size(); ++k) {
            gp_Pnt p;
            gp_Vec du, dv;
            adaptors[s.face[k] - 1].D1(s.occ[k].X(), s.occ[k].Y(), p, du, dv);
            gp_Vec n = du.Crossed(dv);
            double m = n.Magnitude();
            // A vanishing cross product is left as it is rather than divided by almost nothing.
            if (m > gp::Resolution()) n /= m;
            sum += p.X() + p.Y() + p.Z() + n.X() + n.Y() + n.Z();
        }
        if (std::fabs(sum - s.sum) > 1e-6 * std::fabs(s.sum)) state.SkipWithError("wrong points");
    }
}

}  // namespace

// The box pair reports in microseconds, the other pairs in milliseconds.
BENCHMARK(BM_BoxLayer)->Name("kit/queries-box/layer")->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_BoxOcct)->Name("kit/queries-box/occt")->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_RaysLayer)->Name("kit/queries-rays/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RaysOcct)->Name("kit/queries-rays/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_TransformLayer)->Name("kit/queries-transform/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_TransformOcct)->Name("kit/queries-transform/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_EvalLayer)->Name("kit/queries-eval/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_EvalOcct)->Name("kit/queries-eval/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
