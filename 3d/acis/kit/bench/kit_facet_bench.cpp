// Group facet: meshes walked with positions and normals, STL text and iso-curves, against the
// kernel's mesher, a plain fprintf loop and the kernel's hatcher.
#include "kit_plate.h"
#include "internal/kit_geom.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dHatch_Hatcher.hxx>
#include <Geom2dHatch_Intersector.hxx>
#include <Geom2d_Line.hxx>
#include <GeomLProp_SLProps.hxx>
#include <HatchGen_Domain.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Each pair of benchmarks does the same job through the kit's api calls and through direct kernel
// calls, and both must reach the same count. expected_triangles takes the reference count once per
// case from kernel_walk, and the facet and STL loops compare each iteration with it. For faceting,
// the layer side starts the modeller, registers a body, calls set_up, facets, then clears the
// vertex template and deletes the body. The iso-curve pair takes its reference from hatch_plate,
// run once before the loop. The sums of coordinates only consume the values and are not compared.
struct Walk {
    long triangles = 0;
    double sum = 0;  // of the coordinates and normals, to keep the walk honest
};

// Case 0 is a copy of the plate, case 1 a sphere of radius 50. The copy matters because plate()
// hands out one shared shape, and kernel_walk strips and rebuilds the mesh stored on the shape it
// is given.
TopoDS_Shape case_shape(int which) {
    return which == 0 ? BRepBuilderAPI_Copy(plate()).Shape() : BRepPrimAPI_MakeSphere(50).Shape();
}
// The STL benchmarks repeat the 0.1 of case 0 as a literal while comparing with
// expected_triangles(0), so the three places must change together.
double case_deflection(int which) { return which == 0 ? 0.1 : 0.01; }

// The kernel's triangles of the shape, meshed directly.
Walk kernel_walk(const TopoDS_Shape& shape, double deflection) {
    // The mesher keeps a triangulation that already meets the deflection, so without this Clean a
    // second call on the same shape would time almost nothing.
    BRepTools::Clean(shape);
    BRepMesh_IncrementalMesh(shape, deflection, false, 0.5, false);
    Walk w;
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face& f = TopoDS::Face(x.Current());
        TopLoc_Location loc, sloc;
        Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(f, loc);
        if (tri.IsNull()) continue;
        Handle(Geom_Surface) s = BRep_Tool::Surface(f, sloc);
        GeomLProp_SLProps props(s, 1, 1e-12);
        bool reversed = f.Orientation() == TopAbs_REVERSED;
        // Node numbers start at 1, so slot 0 stays unused and a node's number indexes its normal
        // directly.
        std::vector<gp_Dir> normals(std::size_t(tri->NbNodes() + 1));
        for (int i = 1; i <= tri->NbNodes(); ++i) {
            gp_Pnt2d uv = tri->UVNode(i);
            props.SetParameters(uv.X(), uv.Y());
            // Where the surface has no normal, as at a degenerate point, +Z stands in so that the
            // walk can go on.
            gp_Dir n = props.IsNormalDefined() ? props.Normal() : gp_Dir(0, 0, 1);
            n.Transform(sloc.Transformation());
            // The surface normal ignores the face's orientation, so a reversed face turns it
            // round. The corners below keep their stored order, because a sum over them doesn't
            // depend on the winding.
            normals[std::size_t(i)] = reversed ? n.Reversed() : n;
        }
        for (int i = 1; i <= tri->NbTriangles(); ++i) {
            int a[3];
            tri->Triangle(i).Get(a[0], a[1], a[2]);
            for (int k : a) {
                gp_Pnt p = tri->Node(k).Transformed(loc.Transformation());
                const gp_Dir& n = normals[std::size_t(k)];
                w.sum += p.X() + p.Y() + p.Z() + n.X() + n.Y() + n.Z();
            }
            ++w.triangles;
        }
    }
    return w;
}

// The count is meshed on the first call for a case and kept, with -1 for not yet known. The
// benchmark library calls a benchmark function many times, and this keeps the reference mesh to
// one run. which must be 0 or 1.
long expected_triangles(int which) {
    static long counts[2] = {-1, -1};
    if (counts[which] < 0) counts[which] = kernel_walk(case_shape(which), case_deflection(which)).triangles;
    return counts[which];
}

// The refinement belongs to the one body, but the vertex template is a default for the whole
// modeller, so both callers set it back to null when they finish.
void set_up(BODY* body, double deflection, std::vector<int> tokens) {
    REFINEMENT* r = nullptr;
    api_create_refinement(r);
    r->set_surface_tol(deflection);
    api_set_body_refinement(body, r, 0);
    delete r;
    VERTEX_TEMPLATE t(int(tokens.size()), tokens.data());
    api_set_default_vertex_template(&t);
}

void BM_FacetLayer(benchmark::State& state) {
    int which = int(state.range(0));
    api_start_modeller(0);
    // Taken before the loop, so the reference mesh is not in the timings.
    long want = expected_triangles(which);
    BODY* body = kit::make_registered_body(case_shape(which));
    // The walk reads a point and a normal from each vertex, so the template must ask for both.
    set_up(body, case_deflection(which), {POSITION_TOKEN, NORMAL_TOKEN});
    ENTITY_LIST faces;
    api_get_faces(body, faces);
    for (auto _ : state) {
        if (!api_facet_body(body).ok()) state.SkipWithError("faceting failed");
        Walk w;
        for (int i = 0; i < faces.count(); ++i) {
            POLYGON_POINT_MESH* mesh = nullptr;
            // A face whose mesh can't be fetched adds no triangles, so the count check after the
            // walk catches it.
            if (!api_get_face_facets(static_cast<FACE*>(faces[i]), mesh).ok()) continue;
            for (const POLYGON* p = mesh->first(); p; p = p->next()) {
                for (const POLYGON_VERTEX* v = p->first(); v; v = v->next()) {
                    const position& q = v->point();
                    const unit_vector& n = v->normal();
                    w.sum += q.x() + q.y() + q.z() + n.x() + n.y() + n.z();
                }
                ++w.triangles;
            }
            // Each fetched mesh is the caller's to free, and this is done inside the timed part.
            delete mesh;
        }
        benchmark::DoNotOptimize(w.sum);
        if (w.triangles != want) state.SkipWithError("wrong triangle count");
    }
    state.counters["triangles"] = double(want);
    api_set_default_vertex_template(nullptr);
    api_delent(body);
}

void BM_FacetOcct(benchmark::State& state) {
    int which = int(state.range(0));
    long want = expected_triangles(which);
    TopoDS_Shape shape = case_shape(which);
    for (auto _ : state) {
        // kernel_walk cleans the shape first, so one shape serves all iterations and each still
        // meshes from nothing.
        Walk w = kernel_walk(shape, case_deflection(which));
        benchmark::DoNotOptimize(w.sum);
        if (w.triangles != want) state.SkipWithError("wrong triangle count");
    }
    state.counters["triangles"] = double(want);
}

// Facets of the STL text: each one has seven lines.
long facets_of(FILE* f) {
    // The stream was last written to, so it is flushed and rewound before it is read.
    std::fflush(f);
    long lines = 0;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) lines += c == '\n';
    // The two lines taken off are the opening and closing "solid" lines. A text of 12 facets has
    // 12 * 7 + 2 = 86 lines, and (86 - 2) / 7 gives 12 back.
    return (lines - 2) / 7;
}

void BM_StlLayer(benchmark::State& state) {
    api_start_modeller(0);
    long want = expected_triangles(0);
    BODY* body = kit::make_registered_body(case_shape(0));
    set_up(body, 0.1, {POSITION_TOKEN});
    // The mesh manager is global and stl lives on this stack frame, so the previous one is kept
    // here and put back before the function returns.
    MESH_MANAGER* previous = nullptr;
    api_get_mesh_manager(previous);
    STL_MESH_MANAGER stl;
    api_set_mesh_manager(&stl);
    for (auto _ : state) {
        FILE* f = std::tmpfile();
        // The manager outlives the file, so it is pointed at the new one before each faceting.
        stl.output_stream = f;
        if (!api_facet_body(body).ok()) state.SkipWithError("faceting failed");
        // Counting and closing are left out of the timing, here and on the kernel's side; creating
        // the file is timed on both.
        state.PauseTiming();
        if (facets_of(f) != want) state.SkipWithError("wrong facet count");
        std::fclose(f);
        state.ResumeTiming();
    }
    api_set_mesh_manager(previous);
    api_set_default_vertex_template(nullptr);
    api_delent(body);
}

void BM_StlOcct(benchmark::State& state) {
    long want = expected_triangles(0);
    TopoDS_Shape shape = case_shape(0);
    for (auto _ : state) {
        FILE* f = std::tmpfile();
        BRepTools::Clean(shape);
        BRepMesh_IncrementalMesh(shape, 0.1, false, 0.5, false);
        std::fprintf(f, "solid ascii\n");
        for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
            const TopoDS_Face& face = TopoDS::Face(x.Current());
            TopLoc_Location loc;
            Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(face, loc);
            if (tri.IsNull()) continue;
            bool reversed = face.Orientation() == TopAbs_REVERSED;
            for (int i = 1; i <= tri->NbTriangles(); ++i) {
                int a, b, c;
                tri->Triangle(i).Get(a, b, c);
                // A reversed face's triangles are wound for the surface, not the face. Swapping
                // two corners, so that 1 2 3 becomes 1 3 2, turns both the winding and the normal
                // computed from it.
                if (reversed) std::swap(b, c);
                gp_Pnt p[3] = {tri->Node(a).Transformed(loc.Transformation()), tri->Node(b).Transformed(loc.Transformation()),
                               tri->Node(c).Transformed(loc.Transformation())};
                gp_Vec n = gp_Vec(p[0], p[1]).Crossed(gp_Vec(p[1], p[2]));
                double l = n.Magnitude();
                // A triangle without area keeps a zero normal instead of dividing by zero, and is
                // still written, since the expected count includes every triangle.
                if (l > 0) n /= l;
                std::fprintf(f, "  facet normal %le %le %le\n    outer loop\n", n.X(), n.Y(), n.Z());
                for (const gp_Pnt& q : p) std::fprintf(f, "      vertex   %le %le %le\n", q.X(), q.Y(), q.Z());
                std::fprintf(f, "    endloop\n  endfacet\n");
            }
        }
        std::fprintf(f, "end solid\n");
        state.PauseTiming();
        if (facets_of(f) != want) state.SkipWithError("wrong facet count");
        std::fclose(f);
        state.ResumeTiming();
    }
}

// The plate's 4 x 4 iso-curves, through the kernel's hatcher directly.
long hatch_plate(const TopoDS_Shape& shape, std::vector<TopoDS_Edge>& out) {
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        // The explorer combines the face's orientation with its edges'. Taken forward, the edges
        // bound the region in the surface's own parameters, and a reversed face would otherwise
        // show the hatcher the wrong side.
        TopoDS_Face f = TopoDS::Face(x.Current().Oriented(TopAbs_FORWARD));
        TopLoc_Location sloc;
        Handle(Geom_Surface) s = BRep_Tool::Surface(f, sloc);
        bool swap = kit::param_map(s).swap;
        double u0, u1, v0, v1;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        // The tolerance grows with the parameter range but never falls below 1e-9: a span of 110
        // gives 1.1e-7.
        double tol = 1e-9 * std::max({1.0, u1 - u0, v1 - v0});
        Geom2dHatch_Hatcher h(Geom2dHatch_Intersector(tol, tol), tol, tol, true, false);
        for (TopExp_Explorer e(f, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            double a, b;
            Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(edge, f, a, b);
            if (!c.IsNull()) h.AddElement(Geom2dAdaptor_Curve(c, a, b), edge.Orientation());
        }
        for (int od = 0; od < 2; ++od) {
            (void)swap;
            double lo = od == 0 ? u0 : v0, hi = od == 0 ? u1 : v1;
            // Periodic here means that the face covers the full period; part of a cylinder counts
            // as an open range.
            bool periodic = (od == 0 ? s->IsUPeriodic() : s->IsVPeriodic()) &&
                            std::fabs((hi - lo) - (od == 0 ? s->UPeriod() : s->VPeriod())) < 1e-9;
            for (int i = 0; i < 4; ++i) {
                // An open range is cut at fifths, so 0 to 110 gives 22, 44, 66 and 88 and never a
                // boundary. A full turn uses the middles of four equal parts, the first at pi/4,
                // which stays off the seam and keeps the spacing even across it.
                double w = periodic ? lo + (i + 0.5) * (hi - lo) / 4 : lo + (i + 1) * (hi - lo) / 5;
                // The line starts at zero in the running parameter and has a unit direction, so a
                // parameter on it equals v (or u) itself. That lets the domain ends below trim the
                // iso-curve without conversion.
                Handle(Geom2d_Line) line = od == 0 ? new Geom2d_Line(gp_Pnt2d(w, 0), gp_Dir2d(0, 1))
                                                   : new Geom2d_Line(gp_Pnt2d(0, w), gp_Dir2d(1, 0));
                int k = h.AddHatching(Geom2dAdaptor_Curve(line));
                h.Trim(k);
                h.ComputeDomains(k);
                if (h.IsDone(k)) {
                    Handle(Geom_Curve) iso = od == 0 ? s->UIso(w) : s->VIso(w);
                    double l2 = od == 0 ? v0 : u0, h2 = od == 0 ? v1 : u1;
                    for (int j = 1; j <= h.NbDomains(k); ++j) {
                        const HatchGen_Domain& d = h.Domain(k, j);
                        // A domain open at an end falls back to the face's own bound there.
                        double a = d.HasFirstPoint() ? d.FirstPoint().Parameter() : l2;
                        double b = d.HasSecondPoint() ? d.SecondPoint().Parameter() : h2;
                        // Pieces no longer than the tolerance are dropped, as they would make
                        // degenerate edges.
                        if (b - a > tol) out.push_back(BRepBuilderAPI_MakeEdge(iso, a, b).Edge());
                    }
                }
                // Removing each hatching leaves one at a time in the hatcher, while the boundary
                // elements stay for the next.
                h.RemHatching(k);
            }
        }
    }
    // out is not cleared on entry, so the count is right only for a vector that comes in empty, as
    // the callers' do.
    return long(out.size());
}

void BM_IsoLayer(benchmark::State& state) {
    api_start_modeller(0);
    std::vector<TopoDS_Edge> plain;
    long want = hatch_plate(plate(), plain);
    BODY* body = kit::make_registered_body(case_shape(0));
    ENTITY_LIST faces;
    api_get_faces(body, faces);
    for (auto _ : state) {
        ENTITY_LIST list;
        for (int i = 0; i < faces.count(); ++i) api_face_nu_nv_isolines(4, 4, static_cast<FACE*>(faces[i]), nullptr, list);
        if (list.count() != want) state.SkipWithError("wrong iso-curve count");
        // The curves are deleted inside the timing; on the kernel's side the edge vector also dies
        // within each iteration.
        for (int i = 0; i < list.count(); ++i) api_del_entity(list[i]);
    }
    state.counters["curves"] = double(want);
    api_delent(body);
}

void BM_IsoOcct(benchmark::State& state) {
    std::vector<TopoDS_Edge> first;
    long want = hatch_plate(plate(), first);
    TopoDS_Shape shape = case_shape(0);
    for (auto _ : state) {
        std::vector<TopoDS_Edge> edges;
        if (hatch_plate(shape, edges) != want) state.SkipWithError("wrong iso-curve count");
    }
    state.counters["curves"] = double(want);
}

}  // namespace

// The argument is the case number of case_shape and case_deflection, so one function serves plate
// and sphere; the two names of a pair differ only in their last part.
BENCHMARK(BM_FacetLayer)->Name("kit/facet-plate/layer")->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_FacetOcct)->Name("kit/facet-plate/occt")->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_FacetLayer)->Name("kit/facet-sphere/layer")->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_FacetOcct)->Name("kit/facet-sphere/occt")->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StlLayer)->Name("kit/facet-stl/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StlOcct)->Name("kit/facet-stl/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_IsoLayer)->Name("kit/facet-iso/layer")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_IsoOcct)->Name("kit/facet-iso/occt")->Unit(benchmark::kMillisecond)->Repetitions(5);
