// Blends set then fixed: closed forms, the kernel's fillet and chamfer called directly,
// tangent chains, refusals and faults leaving the body and its marks as they were.
#include "kit_fixture.h"
#include "kit_marks.h"
#include "internal/kit_pair.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <gp_Vec2d.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomLProp_CLProps.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Circle.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <gp_Elips.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom_OffsetCurve.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <BRepTools.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp_Face.hxx>
#include <Bnd_Box.hxx>
#include <functional>
#include <GProp_GProps.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <GeomConvert.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <BRepPrimAPI_MakeWedge.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <string>

namespace {

// Sets the laws on the edges' blends and frees them (the kit keeps its own).
outcome set_laws(ENTITY_LIST& edges, var_radius* r, var_radius* second = nullptr, EDGE* first = nullptr,
                 EDGE* last = nullptr) {
    outcome o = api_set_abh_blends(edges, r, second, nullptr, nullptr, first, last);
    delete r;
    delete second;
    return o;
}

// An elliptic (kind 4) or two-sided (kind 5) round of constant set-backs, d1 on the edges'
// first face and d2 on their second, set on the edges and fixed with the body.
outcome fix_constant_conic(BODY* body, ENTITY_LIST& edges, int kind, double d1, double d2, EDGE* first = nullptr) {
    var_radius *r = kind == 4 ? var_rad_rot_ellipse(d1, d2, d1, d2, 0, 0, 1) : var_rad_two_ends(d1, d1),
               *second = kind == 4 ? nullptr : var_rad_two_ends(d2, d2);
    outcome o = set_laws(edges, r, second, first, first);
    if (!o.ok()) return o;
    ENTITY_LIST whole;
    whole.add(body);
    return api_fix_blends(whole);
}

// What a round of a closed edge takes or adds: each section's area, less the curvature times
// its first moment, carried round the edge; the periodic sum over n stations of the edge's
// parameter round 2 pi.
template <class Section>
double round_volume(int n, const std::function<Section(double)>& section) {
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        Section s = section(2 * M_PI * i / n);
        sum += s.area * (1 - s.curvature * s.centroid) * s.speed * 2 * M_PI / n;
    }
    return sum;
}

class Blends : public Kit {
  protected:
    void SetUp() override {
        Kit::SetUp();
        mark_calls().clear();
    }
};

// A cylinder of radius 5 and height 10 cut to its half y >= 0: a plane and the cylinder meet
// along the lines x = 5 and x = -5.
TopoDS_Shape half_cylinder() {
    return BRepAlgoAPI_Common(BRepPrimAPI_MakeCylinder(5, 10).Shape(),
                              BRepPrimAPI_MakeBox(gp_Pnt(-6, 0, -1), 12, 6, 12).Shape()).Shape();
}

BODY* box(double dx, double dy, double dz) { return kit::make_registered_body(BRepPrimAPI_MakeBox(dx, dy, dz).Shape()); }

// Valid by the kernel's analyser, every loop holding coedges and every wire of a face bounding
// it: not only edges lying in the face, nor edges there and back that are no seam of it.
bool valid(BODY* body) {
    const TopoDS_Shape& shape = kit::shape_of(body);
    if (!BRepCheck_Analyzer(shape).IsValid() || gather(body).empty_loops) return false;
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face& f = TopoDS::Face(x.Current());
        for (TopoDS_Iterator w(f); w.More(); w.Next()) {
            std::map<const void*, int> turns;  // forward uses less backward ones, by edge
            bool seam = false;
            for (TopoDS_Iterator e(w.Value()); e.More(); e.Next()) {
                TopAbs_Orientation o = e.Value().Orientation();
                if (o != TopAbs_FORWARD && o != TopAbs_REVERSED) continue;
                turns[e.Value().TShape().get()] += o == TopAbs_FORWARD ? 1 : -1;
                seam = seam || BRep_Tool::IsClosed(TopoDS::Edge(e.Value()), f);
            }
            if (!seam && std::all_of(turns.begin(), turns.end(), [](const auto& t) { return t.second == 0; }))
                return false;
        }
    }
    return true;
}

// The body's edge whose ends are the two points.
EDGE* edge_between(BODY* body, gp_Pnt a, gp_Pnt b) {
    Gathered g = gather(body);
    for (int i = 0; i < g.edges.count(); ++i) {
        auto* e = static_cast<EDGE*>(g.edges[i]);
        gp_Pnt s = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(e))));
        gp_Pnt t = BRep_Tool::Pnt(TopExp::LastVertex(TopoDS::Edge(kit::shape_of(e))));
        if ((s.Distance(a) < 1e-9 && t.Distance(b) < 1e-9) || (s.Distance(b) < 1e-9 && t.Distance(a) < 1e-9)) return e;
    }
    return nullptr;
}

// The numbers from 1, in the body's order, of the edge's two faces; 0 and 0 when it has not two.
std::pair<int, int> faces_in_order(EDGE* e, const Gathered& g) {
    ENTITY_LIST faces;
    if (!api_get_faces(e, faces).ok() || faces.count() != 2) return {0, 0};
    int i0 = g.faces.lookup(faces[0]), i1 = g.faces.lookup(faces[1]);
    return {std::min(i0, i1) + 1, std::max(i0, i1) + 1};
}

ENTITY_LIST list_of(std::initializer_list<ENTITY*> items) {
    ENTITY_LIST l;
    for (ENTITY* e : items) l.add(e);
    return l;
}

// The edges of the smooth chain through an edge that a list does not hold.
ENTITY_LIST chain_less(ENTITY* through, const ENTITY_LIST& taken) {
    ENTITY_LIST seq, rest;
    EXPECT_TRUE(Kit::done(api_smooth_edge_seq(static_cast<EDGE*>(through), seq)));
    for (int i = 0; i < seq.count(); ++i)
        if (taken.lookup(seq[i]) < 0) rest.add(seq[i]);
    return rest;
}

// Numbers 1.. on the faces, in the body's order.
void number_faces(BODY* body) {
    Gathered g = gather(body);
    for (int i = 0; i < g.faces.count(); ++i) new NUMBER(g.faces[i], i + 1);
}

int pending(BODY* body) {
    Gathered g = gather(body);
    int n = 0;
    for (int i = 0; i < g.edges.count(); ++i) n += kit_has_pending_blend(static_cast<EDGE*>(g.edges[i]));
    return n;
}

// What a refused or failed call must leave: geometry and order, every mark, every pending blend.
struct State {
    std::vector<double> print;
    std::vector<std::string> marks;
    int pending;
    double volume;
    bool operator==(const State& o) const {
        return print == o.print && marks == o.marks && pending == o.pending && volume == o.volume;
    }
};

State state_of(BODY* body) {
    State s{fingerprint(body), {}, pending(body), volume_of(body)};
    Gathered g = gather(body);
    for (int i = 0; i < g.faces.count(); ++i) s.marks.push_back(marks_of(g.faces[i]));
    return s;
}

// The kernel's own fillet of the same edges and radius.
double kernel_fillet_volume(const TopoDS_Shape& shape, const std::vector<TopoDS_Edge>& edges, double r) {
    BRepFilletAPI_MakeFillet f(shape);
    for (const TopoDS_Edge& e : edges) f.Add(r, e);
    f.Build();
    EXPECT_TRUE(f.IsDone());
    GProp_GProps p;
    BRepGProp::VolumeProperties(f.Shape(), p);
    return p.Mass();
}

TEST_F(Blends, ConstantRoundsRemoveTheClosedFormAsTheKernelDoes) {
    struct Case {
        gp_Pnt a, b;
        double length, r;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 10, 1},
        {{0, 0, 0}, {0, 20, 0}, 20, 2.5},
        {{0, 0, 0}, {0, 0, 30}, 30, 1},
        {{10, 20, 0}, {10, 20, 30}, 30, 4},
    };
    for (const Case& c : cases) {
        BODY* b = box(10, 20, 30);
        EDGE* e = edge_between(b, c.a, c.b);
        ASSERT_TRUE(e);
        TopoDS_Shape before = kit::shape_of(b);
        TopoDS_Edge te = TopoDS::Edge(kit::shape_of(e));
        double oracle = kernel_fillet_volume(before, {te}, c.r);
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(api_set_const_rounds(l, c.r)));
        EXPECT_TRUE(kit_has_pending_blend(e));
        EXPECT_NEAR(volume_of(b), 6000, 1e-9);  // set changes no shape
        ASSERT_TRUE(done(api_fix_blends(l)));
        EXPECT_NEAR(6000 - volume_of(b), (1 - M_PI / 4) * c.r * c.r * c.length, 1e-7);
        EXPECT_NEAR(volume_of(b), oracle, 1e-9);
        EXPECT_TRUE(valid(b));
        EXPECT_EQ(pending(b), 0);
        api_delent(b);
    }
}

TEST_F(Blends, FacesBesideARoundKeepTheirNumbersAndTheNewFaceHasNone) {
    BODY* b = box(10, 20, 30);
    number_faces(b);
    ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
    ASSERT_TRUE(done(api_set_const_rounds(l, 2)));
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(done(api_fix_blends(whole)));
    Gathered g = gather(b);
    ASSERT_EQ(g.faces.count(), 7);
    std::vector<int> seen;
    int bare = 0;
    for (int i = 0; i < g.faces.count(); ++i) {
        NUMBER* n = number_of(g.faces[i]);
        if (!n) ++bare;
        else seen.push_back(n->value());
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(bare, 1);
    api_delent(b);
}

TEST_F(Blends, ChamferTakesItsFirstDistanceOnTheFirstFace) {
    BODY* b = box(10, 20, 30);
    number_faces(b);
    EDGE* e = edge_between(b, {0, 0, 0}, {0, 0, 30});
    ENTITY_LIST faces;
    ASSERT_TRUE(done(api_get_faces(e, faces)));
    // The edge's first face in the body's order.
    Gathered g = gather(b);
    int first = g.faces.count();
    for (int i = 0; i < faces.count(); ++i) first = std::min(first, g.faces.lookup(faces[i]));
    int number = first + 1;
    GProp_GProps p;
    BRepGProp::SurfaceProperties(kit::shape_of(g.faces[first]), p);
    double area = p.Mass();
    // The kernel directly, first distance on that face.
    BRepFilletAPI_MakeChamfer oracle(kit::shape_of(b));
    oracle.Add(1, 3, TopoDS::Edge(kit::shape_of(e)), TopoDS::Face(kit::shape_of(g.faces[first])));
    oracle.Build();
    ASSERT_TRUE(oracle.IsDone());
    GProp_GProps po;
    BRepGProp::VolumeProperties(oracle.Shape(), po);

    ENTITY_LIST l = list_of({e});
    ASSERT_TRUE(done(api_set_const_chamfers(l, 1, 3)));
    ASSERT_TRUE(done(api_fix_blends(l)));
    EXPECT_NEAR(6000 - volume_of(b), 45, 1e-9);
    EXPECT_NEAR(volume_of(b), po.Mass(), 1e-9);
    EXPECT_TRUE(valid(b));
    Gathered h = gather(b);
    for (int i = 0; i < h.faces.count(); ++i)
        if (NUMBER* n = number_of(h.faces[i]); n && n->value() == number) {
            GProp_GProps q;
            BRepGProp::SurfaceProperties(kit::shape_of(h.faces[i]), q);
            EXPECT_NEAR(area - q.Mass(), 1 * 30, 1e-9);  // 1 wide on the first face
        }
    api_delent(b);
}

// Distances from the z axis of the round's contact edges, with their heights.
std::vector<std::pair<double, double>> contacts(BODY* b) {
    std::vector<std::pair<double, double>> out;
    Gathered g = gather(b);
    for (int i = 0; i < g.faces.count(); ++i) {
        if (number_of(g.faces[i])) continue;  // the new face
        for (TopExp_Explorer x(kit::shape_of(g.faces[i]), TopAbs_EDGE); x.More(); x.Next()) {
            BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
            for (int k = 0; k <= 200; ++k) {
                gp_Pnt p = c.Value(c.FirstParameter() + k * (c.LastParameter() - c.FirstParameter()) / 200);
                // Contact lines lie on x = 0 or y = 0; the end arcs are skipped.
                if (std::abs(p.X()) < 1e-7 && p.Y() > 1e-7) out.emplace_back(p.Z(), p.Y());
                else if (std::abs(p.Y()) < 1e-7 && p.X() > 1e-7) out.emplace_back(p.Z(), p.X());
            }
        }
    }
    return out;
}

// The round's distance from the z axis on its contact edge in the face x = 0, at height z:
// the edge solved for that height by bisection.
double contact_at(BODY* b, double z) {
    Gathered g = gather(b);
    for (int i = 0; i < g.faces.count(); ++i) {
        if (number_of(g.faces[i])) continue;
        for (TopExp_Explorer x(kit::shape_of(g.faces[i]), TopAbs_EDGE); x.More(); x.Next()) {
            BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
            double lo = c.FirstParameter(), hi = c.LastParameter();
            gp_Pnt a = c.Value(lo), m = c.Value(0.5 * (lo + hi)), e = c.Value(hi);
            if (std::abs(m.X()) > 1e-7 || m.Y() < 1e-7) continue;
            if ((a.Z() - z) * (e.Z() - z) > 0) continue;
            bool rising = e.Z() > a.Z();
            for (int k = 0; k < 80; ++k) {
                double t = 0.5 * (lo + hi);
                ((c.Value(t).Z() < z) == rising ? lo : hi) = t;
            }
            return c.Value(0.5 * (lo + hi)).Y();
        }
    }
    return -1;
}

TEST_F(Blends, LinearRadiusLiesAtItsLawAlongTheEdge) {
    for (bool exchanged : {false, true}) {
        BODY* b = box(10, 10, 30);
        number_faces(b);
        EDGE* e = edge_between(b, {0, 0, 0}, {0, 0, 30});
        double z0 = e->start_pos().z();
        double r0 = exchanged ? 3 : 1, r1 = exchanged ? 1 : 3;
        ENTITY_LIST l = list_of({e});
        bs3_curve curve = nullptr;
        EDGE *first = nullptr, *final = nullptr;
        ASSERT_TRUE(done(api_smooth_edges_to_curve(l, curve, first, final)));
        ASSERT_TRUE(done(api_set_var_blends(l, r0, r1, 0, 0, curve, first, final)));
        bs3_curve_delete(curve);
        ASSERT_TRUE(done(api_fix_blends(l)));
        EXPECT_TRUE(valid(b));
        auto law = [&](double z) {
            double s = z0 < 15 ? z / 30 : 1 - z / 30;
            return r0 + (r1 - r0) * s;
        };
        std::vector<std::pair<double, double>> c = contacts(b);
        ASSERT_GT(c.size(), 100u);
        double worst = 0;
        for (auto [z, d] : c) worst = std::max(worst, std::abs(d - law(z)));
        EXPECT_LT(worst, 1e-3) << exchanged;
        // The end faces carry arcs of the end radii: quarter circles about (R, R).
        int ends = 0;
        Gathered g = gather(b);
        for (int i = 0; i < g.faces.count(); ++i) {
            if (number_of(g.faces[i])) continue;
            for (TopExp_Explorer x(kit::shape_of(g.faces[i]), TopAbs_EDGE); x.More(); x.Next()) {
                BRepAdaptor_Curve a(TopoDS::Edge(x.Current()));
                gp_Pnt m = a.Value(0.5 * (a.FirstParameter() + a.LastParameter()));
                if (std::abs(m.Z()) > 1e-7 && std::abs(m.Z() - 30) > 1e-7) continue;
                ++ends;
                double r = law(m.Z());
                for (int k = 0; k <= 20; ++k) {
                    gp_Pnt p = a.Value(a.FirstParameter() + k * (a.LastParameter() - a.FirstParameter()) / 20);
                    EXPECT_NEAR(std::hypot(p.X() - r, p.Y() - r), r, 1e-3) << m.Z();
                }
            }
        }
        EXPECT_EQ(ends, 2);
        api_delent(b);
    }
}

TEST_F(Blends, CornerOfThreeRoundsHasTheClosedForm) {
    double r = 1.5;
    BODY* b = box(10, 20, 30);
    ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {10, 0, 0}), edge_between(b, {0, 0, 0}, {0, 20, 0}),
                             edge_between(b, {0, 0, 0}, {0, 0, 30})});
    ASSERT_TRUE(done(api_set_const_rounds(l, r)));
    ENTITY_LIST graph;
    ASSERT_TRUE(done(api_blend_graph(l[0], graph)));
    EXPECT_EQ(graph.count(), 3);
    ASSERT_TRUE(done(api_fix_blends(graph)));
    double removed = 0;
    for (double len : {10.0, 20.0, 30.0}) removed += (1 - M_PI / 4) * r * r * (len - r);
    removed += r * r * r * (1 - M_PI / 6);
    EXPECT_NEAR((6000 - volume_of(b)) / removed, 1, 1e-9);
    EXPECT_TRUE(valid(b));
    api_delent(b);
}

TEST_F(Blends, GraphFollowsSharedVerticesOverPendingEdgesOnly) {
    BODY* b = box(10, 10, 10);
    EDGE* a = edge_between(b, {0, 0, 0}, {10, 0, 0});
    EDGE* c = edge_between(b, {10, 0, 0}, {10, 10, 0});
    EDGE* far = edge_between(b, {0, 10, 10}, {0, 0, 10});
    ENTITY_LIST l = list_of({a, c, far});
    ASSERT_TRUE(done(api_set_const_rounds(l, 1)));
    ENTITY_LIST graph;
    ASSERT_TRUE(done(api_blend_graph(a, graph)));
    EXPECT_EQ(graph.count(), 2);
    EXPECT_GE(graph.lookup(a), 0);
    EXPECT_GE(graph.lookup(c), 0);
    EXPECT_LT(graph.lookup(far), 0);
    // Fixing the graph leaves the far edge's blend pending.
    ASSERT_TRUE(done(api_fix_blends(graph)));
    EXPECT_EQ(pending(b), 1);
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(done(api_delete_blends(whole)));
    EXPECT_EQ(pending(b), 0);
    api_delent(b);
}

// A box whose four vertical edges are rounded.
BODY* rounded_box() {
    BODY* b = box(10, 10, 10);
    ENTITY_LIST l;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        l.add(edge_between(b, {x, y, 0}, {x, y, 10}));
    EXPECT_TRUE(Kit::done(api_set_const_rounds(l, 2)));
    EXPECT_TRUE(Kit::done(api_fix_blends(l)));
    return b;
}

TEST_F(Blends, TopEdgesOfARoundedBoxFormOneChainInOrder) {
    BODY* b = rounded_box();
    EDGE* top = edge_between(b, {2, 0, 10}, {8, 0, 10});
    ASSERT_TRUE(top);
    ENTITY_LIST chain;
    ASSERT_TRUE(done(api_smooth_edge_seq(top, chain)));
    ASSERT_EQ(chain.count(), 8);
    EXPECT_EQ(chain[0], top);
    // Consecutive entries share a vertex, the last closes on the first.
    for (int i = 0; i < 8; ++i) {
        auto* e = static_cast<EDGE*>(chain[i]);
        auto* n = static_cast<EDGE*>(chain[(i + 1) % 8]);
        bool shared = e->start() == n->start() || e->start() == n->end() || e->end() == n->start() ||
                      e->end() == n->end();
        EXPECT_TRUE(shared) << i;
    }
    bs3_curve curve = nullptr;
    EDGE *first = nullptr, *final = nullptr;
    ASSERT_TRUE(done(api_smooth_edges_to_curve(chain, curve, first, final)));
    EXPECT_EQ(first, chain[0]);
    EXPECT_EQ(final, chain[7]);
    interval range = bs3_curve_range(curve);
    position s = bs3_curve_position(range.start_pt(), curve);
    position m = bs3_curve_position(0.5 * (range.start_pt() + range.end_pt()), curve);
    EXPECT_NEAR(s.z(), 10, 1e-9);
    EXPECT_NEAR(m.z(), 10, 1e-9);
    EXPECT_NEAR(std::abs(s.y()), 0, 1e-9);  // starts on the first entry's line
    bs3_curve_delete(curve);
    // One of its edges alone, its variable round running over two, is made on a copy, the
    // other edge's round left pending (both measured in
    // ALawFixedOnSomeOfItsEdgesTakesItsPlaceInTheWholeSequence).
    {
        BODY* copy = nullptr;
        ASSERT_TRUE(done(api_copy_body(b, copy)));
        EDGE* own = edge_between(copy, {2, 0, 10}, {8, 0, 10});
        ASSERT_TRUE(own);
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(own, seq)));
        ENTITY_LIST two = list_of({own, seq[1]}), one = list_of({own});
        ASSERT_TRUE(done(api_set_var_blends(two, 1, 1.5, 0, 0, nullptr, own, nullptr)));
        const double v = volume_of(copy);
        ASSERT_TRUE(done(api_fix_blends(one)));
        EXPECT_TRUE(valid(copy));
        EXPECT_LT(volume_of(copy), v - 0.5);
        EXPECT_EQ(pending(copy), 1);
        EXPECT_TRUE(kit_has_pending_blend(static_cast<EDGE*>(seq[1])));
        api_delent(copy);
    }
    double v = volume_of(b);
    ASSERT_TRUE(done(api_set_const_rounds(chain, 1)));
    ASSERT_TRUE(done(api_fix_blends(chain)));
    EXPECT_TRUE(valid(b));
    EXPECT_LT(volume_of(b), v - 1);
    api_delent(b);
}

// How far from p, along the direction in, the ray meets an edge of the body's face in the
// plane z = h: where a round's section through p touches that face. -1 when it meets none.
double to_face_boundary(BODY* b, const gp_Pnt& p, const gp_Vec& in, double h) {
    TopoDS_Edge ray = BRepBuilderAPI_MakeEdge(p, p.Translated(5 * in.Normalized())).Edge();
    double best = -1;
    for (TopExp_Explorer f(kit::shape_of(b), TopAbs_FACE); f.More(); f.Next()) {
        BRepAdaptor_Surface s(TopoDS::Face(f.Current()));
        if (s.GetType() != GeomAbs_Plane || std::abs(s.Plane().Axis().Direction().Z()) < 1 - 1e-12 ||
            std::abs(s.Plane().Location().Z() - h) > 1e-9)
            continue;
        for (TopExp_Explorer x(f.Current(), TopAbs_EDGE); x.More(); x.Next()) {
            BRepExtrema_DistShapeShape d(ray, x.Current());
            if (!d.IsDone()) continue;
            for (int i = 1; i <= d.NbSolution(); ++i) {
                if (d.Value() > 1e-9) continue;
                double t = p.Distance(d.PointOnShape1(i));
                if (t > 1e-6 && (best < 0 || t < best)) best = t;
            }
        }
    }
    return best;
}

// The top chain of a 10 box whose vertical edge at (10, 0) is rounded R3: its point at arc
// length s from (0, 0, 10), and its inward normal in the top.
constexpr double corner_chain_length = 14 + 1.5 * M_PI;
gp_Pnt corner_chain_at(double s, gp_Vec& inward) {
    if (s <= 7) return inward = gp_Vec(0, 1, 0), gp_Pnt(s, 0, 10);
    if (s >= 7 + 1.5 * M_PI) return inward = gp_Vec(-1, 0, 0), gp_Pnt(10, s - 7 - 1.5 * M_PI + 3, 10);
    double a = -M_PI / 2 + (s - 7) / 3;
    inward = gp_Vec(-std::cos(a), -std::sin(a), 0);
    return gp_Pnt(7 + 3 * std::cos(a), 3 + 3 * std::sin(a), 10);
}

BODY* rounded_corner() {
    BODY* b = box(10, 10, 10);
    ENTITY_LIST v = list_of({edge_between(b, {10, 0, 0}, {10, 0, 10})});
    EXPECT_TRUE(Kit::done(api_set_const_rounds(v, 3)));
    EXPECT_TRUE(Kit::done(api_fix_blends(v)));
    return b;
}

TEST_F(Blends, FixedWidthRunsAlongTheWholeSmoothSequence) {
    // Between faces square to each other a chord of 2 is a radius of sqrt 2 all along.
    BODY* b = rounded_corner();
    ENTITY_LIST chain;
    ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(b, {0, 0, 10}, {7, 0, 10}), chain)));
    ASSERT_EQ(chain.count(), 3);
    ASSERT_TRUE(done(set_laws(chain, var_rad_fixed_width(2))));
    ASSERT_TRUE(done(api_fix_blends(chain)));
    EXPECT_TRUE(valid(b));
    double worst = 0;
    for (int k = 0; k < 12; ++k) {
        gp_Vec in;
        gp_Pnt p = corner_chain_at((k + 0.5) / 12 * corner_chain_length, in);
        double r = to_face_boundary(b, p, in, 10);
        EXPECT_NEAR(r, std::sqrt(2.0), 0.01) << "station " << k;
        worst = std::max(worst, std::abs(r - std::sqrt(2.0)));
    }
    std::printf("fixed width along a three-edge sequence: worst radius error %.2e\n", worst);
    api_delent(b);
}

TEST_F(Blends, LawRunsAlongTheWholeSmoothSequence) {
    // A box whose vertical edge at (10, 0) is rounded R3: its top edges y = 0 and x = 10
    // and the arc between them are one smooth sequence, 7 + 3 pi / 2 + 7 long.
    BODY* b = rounded_corner();
    EDGE* top = edge_between(b, {0, 0, 10}, {7, 0, 10});
    ASSERT_TRUE(top);
    ENTITY_LIST chain;
    ASSERT_TRUE(done(api_smooth_edge_seq(top, chain)));
    ASSERT_EQ(chain.count(), 3);
    double total = corner_chain_length;
    auto at = corner_chain_at;
    for (bool from_origin : {true, false}) {
        BODY* c = nullptr;
        ASSERT_TRUE(done(api_copy_body(b, c)));
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(c, {0, 0, 10}, {7, 0, 10}), seq)));
        bs3_curve curve = nullptr;
        EDGE *first = nullptr, *final = nullptr;
        ASSERT_TRUE(done(api_smooth_edges_to_curve(seq, curve, first, final)));
        bool starts_at_origin = first->start_pos().x() < 1e-9 || first->end_pos().x() < 1e-9;
        EDGE* begin = starts_at_origin == from_origin ? first : final;
        ASSERT_TRUE(done(api_set_var_blends(seq, 1, 2, 0, 0, curve, begin, begin == first ? final : first)));
        bs3_curve_delete(curve);
        ASSERT_TRUE(done(api_fix_blends(seq)));
        EXPECT_TRUE(valid(c));
        double worst = 0;
        for (int k = 0; k < 12; ++k) {
            double s = (k + 0.5) / 12 * total;
            gp_Vec in;
            gp_Pnt p = at(s, in);
            double law = 1 + (from_origin ? s : total - s) / total;
            double r = to_face_boundary(c, p, in, 10);
            EXPECT_NEAR(r, law, 0.01) << "station " << k << " from origin " << from_origin;
            worst = std::max(worst, std::abs(r - law));
        }
        std::printf("variable round along a three-edge sequence: worst radius error %.2e\n", worst);
        api_delent(c);
    }
    api_delent(b);
}

// One arc of the rounded box's closed top chain rounded alone: the round stops in the section
// planes at the arc's ends, closed there by its caps, and takes what Pappus gives: the section
// r^2 (1 - pi / 4) swept a quarter turn at its centroid's distance from the corner's axis.
TEST_F(Blends, AConstantRoundOfOneArcOfAChainTakesItsPappusVolume) {
    for (double r : {0.5, 1.0, 1.5}) {
        BODY* b = rounded_box();
        EDGE* arc = nullptr;
        Gathered g = gather(b);
        for (int i = 0; i < g.edges.count() && !arc; ++i) {
            auto* e = static_cast<EDGE*>(g.edges[i]);
            position s = e->start_pos(), t = e->end_pos();
            bool ends = (std::hypot(s.x() - 8, s.y()) < 1e-9 && std::hypot(t.x() - 10, t.y() - 2) < 1e-9) ||
                        (std::hypot(t.x() - 8, t.y()) < 1e-9 && std::hypot(s.x() - 10, s.y() - 2) < 1e-9);
            if (ends && std::abs(s.z() - 10) < 1e-9 && std::abs(t.z() - 10) < 1e-9) arc = e;
        }
        ASSERT_TRUE(arc);
        const double before = volume_of(b);
        const int faces = g.faces.count();
        ENTITY_LIST one = list_of({arc});
        ASSERT_TRUE(done(api_set_const_rounds(one, r))) << r;
        outcome o = api_fix_blends(one);
        ASSERT_TRUE(done(o)) << r << " " << o.error_number();
        EXPECT_TRUE(valid(b)) << r;
        const double pappus = r * r * (1 - M_PI / 4) * (2 - r * (10 - 3 * M_PI) / (12 - 3 * M_PI)) * M_PI / 2;
        EXPECT_NEAR(before - volume_of(b), pappus, 1e-7 * pappus) << r;
        // The round and its two caps.
        EXPECT_EQ(gather(b).faces.count(), faces + 3) << r;
        std::printf("one arc of the chain rounded %.1f: removed %.10f, Pappus %.10f\n", r, before - volume_of(b), pappus);
        api_delent(b);
    }
}

TEST_F(Blends, EdgesOfOneChainTakeTheirOwnRadii) {
    // The rounded box's top chain: its four lines at radius 1, its four arcs at 0.6.
    BODY* b = rounded_box();
    ENTITY_LIST chain;
    ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(b, {2, 0, 10}, {8, 0, 10}), chain)));
    ASSERT_EQ(chain.count(), 8);
    for (int i = 0; i < chain.count(); ++i) {
        ENTITY_LIST one = list_of({chain[i]});
        bool line = BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(chain[i]))).GetType() == GeomAbs_Line;
        ASSERT_TRUE(done(api_set_const_rounds(one, line ? 1 : 0.6)));
    }
    ASSERT_TRUE(done(api_fix_blends(chain)));
    EXPECT_TRUE(valid(b));
    // At each edge's middle, the contact on the top lies its radius in from the edge.
    double worst = 0;
    for (int k = 0; k < 4; ++k) {
        double a = M_PI / 2 * k;  // the side's outward normal
        gp_Vec out(std::cos(a - M_PI / 2), std::sin(a - M_PI / 2), 0), along(-out.Y(), out.X(), 0);
        gp_Pnt centre(5, 5, 10);
        gp_Pnt mid = centre.Translated(5 * out);
        double r = to_face_boundary(b, mid, -out, 10);
        EXPECT_NEAR(r, 1, 0.01) << "line " << k;
        worst = std::max(worst, std::abs(r - 1));
        // The arc after it, about the corner's axis 3 in from both sides.
        gp_Vec diagonal = (out + along).Normalized();
        gp_Pnt axis = centre.Translated(3 * (out + along));
        gp_Pnt on_arc = axis.Translated(2 * diagonal);
        double q = to_face_boundary(b, on_arc, -diagonal, 10);
        EXPECT_NEAR(q, 0.6, 0.01) << "arc " << k;
        worst = std::max(worst, std::abs(q - 0.6));
    }
    std::printf("radii of their own along a chain: worst error at the edges' middles %.2e\n", worst);
    api_delent(b);
}

// A cylinder of radius 10 cut aslant by the plane through (0, 0, 20) with normal (-0.3, -0.2, 1):
// the angle between the side and the cut varies along their edge, from about 70° to 110°.
TopoDS_Shape aslant_cylinder() {
    TopoDS_Shape c = BRepPrimAPI_MakeCylinder(10, 40).Shape();
    gp_Pln cut(gp_Pnt(0, 0, 20), gp_Dir(-0.3, -0.2, 1));
    TopoDS_Face f = BRepBuilderAPI_MakeFace(cut, -50, 50, -50, 50).Face();
    TopoDS_Shape above = BRepPrimAPI_MakeHalfSpace(f, gp_Pnt(0, 0, 60)).Solid();
    return BRepAlgoAPI_Cut(c, above).Shape();
}

// Over the body's faces that are not planes, nor cylinders of the radius kept if any, nor
// faces the skip takes, at points inside them: the worst difference between r and the distance
// to the ball's path, and how many such faces there are.
template <class Spine>
std::pair<double, int> off_the_spine(BODY* b, const Spine& spine, double r, double kept = 0,
                                     const std::function<bool(const TopoDS_Face&)>& skip = {}) {
    double worst = 0;
    int blends = 0;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
        BRepAdaptor_Surface a(TopoDS::Face(x.Current()));
        if (a.GetType() == GeomAbs_Plane) continue;
        if (skip && skip(TopoDS::Face(x.Current()))) continue;
        if (kept > 0 && a.GetType() == GeomAbs_Cylinder && std::abs(a.Cylinder().Radius() - kept) < 1e-9) continue;
        ++blends;
        for (int i = 1; i < 8; ++i)
            for (int j = 1; j < 8; ++j) {
                double u = a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * i / 8;
                double v = a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * j / 8;
                if (BRepClass_FaceClassifier(TopoDS::Face(x.Current()), gp_Pnt2d(u, v), 1e-9).State() != TopAbs_IN)
                    continue;
                worst = std::max(worst, std::abs(spine.distance(a.Value(u, v)) - r));
            }
    }
    return {worst, blends};
}

// The body's first edge that is neither a line, a circle nor degenerate, alone in a list.
ENTITY_LIST first_ellipse(BODY* b) {
    Gathered g = gather(b);
    ENTITY_LIST l;
    for (int i = 0; i < g.edges.count(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(kit::shape_of(g.edges[i]));
        const GeomAbs_CurveType t = BRepAdaptor_Curve(e).GetType();
        if (t != GeomAbs_Circle && t != GeomAbs_Line && !BRep_Tool::Degenerated(e)) {
            l.add(g.edges[i]);
            break;
        }
    }
    return l;
}

// The ball of a round that touches a plane at p (outward normal n) and the other face of the
// edge: a plane through q with outward normal m, or, m null, the cylinder of radius 10 about z.
// Gives the ball's other contact point, in closed form for the plane, by bisection for the
// cylinder.
gp_Pnt ball_contact(const gp_Pnt& p, const gp_Dir& n, const gp_Pnt& q, const gp_Vec& m) {
    if (m.Magnitude() > 0) {
        gp_Vec u = m.Normalized();
        double r = gp_Vec(p, q).Dot(u) / (1 - u.Dot(gp_Vec(n)));
        return p.Translated(-r * gp_Vec(n) + r * u);
    }
    auto centre = [&](double r) { return p.Translated(-r * gp_Vec(n)); };
    double lo = 0, hi = 5;
    for (int i = 0; i < 100; ++i) {
        double r = 0.5 * (lo + hi);
        gp_Pnt c = centre(r);
        (std::hypot(c.X(), c.Y()) < 10 - r ? lo : hi) = r;
    }
    double r = 0.5 * (lo + hi);
    gp_Pnt c = centre(r);
    double d = std::hypot(c.X(), c.Y());
    return gp_Pnt(c.X() * 10 / d, c.Y() * 10 / d, c.Z());
}

TEST_F(Blends, FixedWidthContactLinesLieTheWidthApart) {
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        gp_Pnt on_edge;   // a point of the edge rounded
        gp_Pnt on_plane;  // the plane face of the edge: a point and its outward normal
        gp_Dir plane;
        gp_Pnt on_other;  // the other face: a plane, or the cylinder when its normal is null
        gp_Vec other;
    } cases[] = {
        {"box", [] { return BRepPrimAPI_MakeBox(10, 10, 20).Shape(); }, {10, 0, 10}, {0, 0, 0}, {0, -1, 0},
         {10, 0, 0}, {1, 0, 0}},
        // Cross-section (0, 0), (10, 0), (0, 10 tan 60°): 60° at the edge through (10, 0).
        {"wedge", [] { return BRepPrimAPI_MakeWedge(10, 10 * std::sqrt(3.0), 20, 0, 0, 0, 20).Shape(); },
         {10, 0, 10}, {0, 0, 0}, {0, -1, 0}, {10, 0, 0}, {std::sqrt(3.0), 1, 0}},
        {"aslant cylinder", aslant_cylinder, {10, 0, 23}, {0, 0, 20}, {-0.3, -0.2, 1}, {0, 0, 0}, {0, 0, 0}},
    };
    double w = 2;
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        number_faces(b);
        EDGE* e = nullptr;
        Gathered g = gather(b);
        for (int i = 0; i < g.edges.count() && !e; ++i) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(c.on_edge).Vertex(), kit::shape_of(g.edges[i]));
            if (d.IsDone() && d.Value() < 1e-6) e = static_cast<EDGE*>(g.edges[i]);
        }
        ASSERT_TRUE(e) << c.name;
        ENTITY_LIST l;
        ASSERT_TRUE(done(api_smooth_edge_seq(e, l))) << c.name;
        ASSERT_TRUE(done(set_laws(l, var_rad_fixed_width(w), nullptr, e, e))) << c.name;
        ASSERT_TRUE(done(api_fix_blends(l))) << c.name;
        EXPECT_TRUE(valid(b));
        // The contact lines: edges of the new faces shared with the first, then the second face.
        g = gather(b);
        TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, edge_faces);
        std::map<int, std::vector<TopoDS_Edge>> lines;
        for (int i = 0; i < g.faces.count(); ++i) {
            if (number_of(g.faces[i])) continue;
            for (TopExp_Explorer x(kit::shape_of(g.faces[i]), TopAbs_EDGE); x.More(); x.Next())
                for (int j = 0; j < g.faces.count(); ++j)
                    for (const TopoDS_Shape& f : edge_faces.FindFromKey(x.Current()))
                        if (number_of(g.faces[j]) && f.IsSame(kit::shape_of(g.faces[j])))
                            lines[number_of(g.faces[j])->value()].push_back(TopoDS::Edge(x.Current()));
        }
        // Two long lines; the box's and wedge's end arcs lie on the end faces, which are left out
        // by keeping the two faces with the longest contact.
        std::vector<std::pair<double, TopoDS_Compound>> by_length;
        for (auto& [number, edges] : lines) {
            TopoDS_Compound k;
            BRep_Builder builder;
            builder.MakeCompound(k);
            double len = 0;
            for (const TopoDS_Edge& x : edges) {
                builder.Add(k, x);
                GProp_GProps p;
                BRepGProp::LinearProperties(x, p);
                len += p.Mass();
            }
            by_length.emplace_back(len, k);
        }
        std::sort(by_length.begin(), by_length.end(), [](auto& x, auto& y) { return x.first > y.first; });
        ASSERT_GE(by_length.size(), 2u) << c.name;
        // 11 stations along each line, each measured to the other line.
        double worst = 0;
        for (int side = 0; side < 2; ++side) {
            std::vector<TopoDS_Edge> edges;
            for (TopExp_Explorer x(by_length[side].second, TopAbs_EDGE); x.More(); x.Next())
                edges.push_back(TopoDS::Edge(x.Current()));
            for (int k = 0; k <= 10; ++k) {
                double at = k * double(edges.size()) / 10;
                std::size_t i = std::min<std::size_t>(std::size_t(at), edges.size() - 1);
                BRepAdaptor_Curve a(edges[i]);
                gp_Pnt p = a.Value(a.FirstParameter() + (at - i) * (a.LastParameter() - a.FirstParameter()));
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), by_length[1 - side].second);
                ASSERT_TRUE(d.IsDone());
                worst = std::max(worst, std::abs(d.Value() - w));
            }
        }
        EXPECT_LT(worst, 1e-3 * w) << c.name;
        // The chord of each ball, from its contact on the plane face, found from the faces alone.
        int on_plane = -1;
        for (int side = 0; side < 2; ++side) {
            TopExp_Explorer x(by_length[side].second, TopAbs_EDGE);
            BRepAdaptor_Curve a(TopoDS::Edge(x.Current()));
            gp_Pnt p = a.Value(0.5 * (a.FirstParameter() + a.LastParameter()));
            if (std::abs(gp_Vec(c.on_plane, p).Dot(gp_Vec(c.plane))) < 1e-7) on_plane = side;
        }
        ASSERT_GE(on_plane, 0) << c.name;
        std::vector<TopoDS_Edge> edges;
        for (TopExp_Explorer x(by_length[on_plane].second, TopAbs_EDGE); x.More(); x.Next())
            edges.push_back(TopoDS::Edge(x.Current()));
        double chord = 0, off = 0;
        for (int k = 0; k <= 10; ++k) {
            double at = k * double(edges.size()) / 10;
            std::size_t i = std::min<std::size_t>(std::size_t(at), edges.size() - 1);
            BRepAdaptor_Curve a(edges[i]);
            gp_Pnt p = a.Value(a.FirstParameter() + (at - i) * (a.LastParameter() - a.FirstParameter()));
            gp_Pnt q = ball_contact(p, c.plane, c.on_other, c.other);
            chord = std::max(chord, std::abs(p.Distance(q) - w));
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), by_length[1 - on_plane].second);
            ASSERT_TRUE(d.IsDone());
            off = std::max(off, d.Value());
        }
        EXPECT_LT(chord, 1e-3 * w) << c.name;
        EXPECT_LT(off, 1e-3 * w) << c.name;  // the ball's other contact lies on the other line
        api_delent(b);
    }
}

TEST_F(Blends, RefusedLawsGiveTheirErrorAndLeaveTheBody) {
    struct Case {
        const char* name;
        var_radius* first;
        var_radius* second;
        int error;
    } cases[] = {
        {"a turn of no number", var_rad_rot_ellipse(2, 1, 2, 1, std::nan(""), 0, 1), nullptr, KIT_BAD_ARGUMENT},
        {"two sides, one end nothing", var_rad_two_ends(1, 2), var_rad_two_ends(0, 3), KIT_BAD_ARGUMENT},
        {"no law", nullptr, nullptr, KIT_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        BODY* b = box(10, 10, 10);
        number_faces(b);
        EDGE* e = edge_between(b, {0, 0, 0}, {10, 0, 0});
        ENTITY_LIST l = list_of({e});
        State before = state_of(b);
        outcome o = api_set_abh_blends(l, c.first, c.second, nullptr, nullptr, e, e);
        EXPECT_EQ(o.error_number(), c.error) << c.name;
        EXPECT_STRNE(find_err_mess(o.error_number()), "") << c.name;
        EXPECT_TRUE(state_of(b) == before) << c.name;
        delete c.first;
        delete c.second;
        api_delent(b);
    }
    // The same two values on both sides make the linear round.
    BODY* b = box(10, 10, 30);
    ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
    ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(1, 3), var_rad_two_ends(1, 3))));
    ASSERT_TRUE(done(api_fix_blends(l)));
    EXPECT_TRUE(valid(b));
    api_delent(b);
}

// A prism of height h over the polygon (x, y) at z = 0, of plane faces each made alone and
// sewn.
TopoDS_Shape prism_over(std::initializer_list<std::pair<double, double>> xy, double h) {
    std::vector<gp_Pnt> p;
    for (auto [x, y] : xy) p.emplace_back(x, y, 0);
    BRepBuilderAPI_Sewing sew(1e-7);
    auto face = [&](std::vector<gp_Pnt> ring) {
        BRepBuilderAPI_MakePolygon poly;
        for (const gp_Pnt& q : ring) poly.Add(q);
        poly.Close();
        sew.Add(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face());
    };
    std::vector<gp_Pnt> top;
    for (const gp_Pnt& q : p) top.push_back(q.Translated(gp_Vec(0, 0, h)));
    face(p);
    face(top);
    for (std::size_t k = 0; k < p.size(); ++k) {
        std::size_t n = (k + 1) % p.size();
        face({p[k], p[n], top[n], top[k]});
    }
    sew.Perform();
    TopoDS_Solid solid = BRepBuilderAPI_MakeSolid(TopoDS::Shell(sew.SewedShape())).Solid();
    BRepClass3d_SolidClassifier outside(solid);
    outside.PerformInfinitePoint(1e-9);
    if (outside.State() == TopAbs_IN) solid.Reverse();
    return solid;
}

double exact_volume(BODY* b) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(kit::shape_of(b), p, 1e-12);
    return p.Mass();
}

// The volume by Gauss-Kronrod over the surfaces' spans: the plain integration strays by some
// 1e-5 of the area on a swept face.
double volume_gk(const TopoDS_Shape& s, double tolerance = 1e-10) {
    GProp_GProps p;
    BRepGProp::VolumePropertiesGK(s, p, tolerance, Standard_False, Standard_True);
    return p.Mass();
}

// Saved and read back, the same body.
void expect_read_back_whole(BODY* b, const char* name) {
    FILE* file = std::tmpfile();
    ASSERT_TRUE(Kit::done(api_save_entity_list(file, 1, list_of({b})))) << name;
    std::rewind(file);
    ENTITY_LIST back;
    ASSERT_TRUE(Kit::done(api_restore_entity_list(file, 1, back))) << name;
    std::fclose(file);
    ASSERT_EQ(back.count(), 1) << name;
    auto* read = static_cast<BODY*>(back[0]);
    EXPECT_TRUE(valid(read)) << name;
    EXPECT_EQ(fingerprint(read), fingerprint(b)) << name;
    EXPECT_NEAR(exact_volume(read), exact_volume(b), 1e-9 * exact_volume(b)) << name;
    api_delent(read);
}

// How much of the shape the body does not hold.
double volume_left_out(const TopoDS_Shape& shape, BODY* b) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(BRepAlgoAPI_Cut(shape, kit::shape_of(b)).Shape(), p, 1e-12);
    return std::abs(p.Mass());
}

// The same solid with each face on a sphere or a torus put on the surface of revolution of its
// meridian circle, of the same parameters.
TopoDS_Shape on_turned_forms(const TopoDS_Shape& shape) {
    BRepBuilderAPI_Copy copy(shape);
    const TopoDS_Shape out = copy.Shape();
    std::vector<std::pair<Handle(Geom_Surface), Handle(Geom_Surface)>> done;  // each surface and its form
    for (TopExp_Explorer x(out, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face f = TopoDS::Face(x.Current());
        TopLoc_Location where;
        const Handle(Geom_Surface) s = BRep_Tool::Surface(f, where);
        Handle(Geom_Surface) form;
        for (const auto& [was, is] : done)
            if (was == s) form = is;
        if (form.IsNull() && !(form = kit::turned_form(s)).IsNull()) done.emplace_back(s, form);
        if (!form.IsNull()) kit::put_on(f, form);
    }
    return out;
}

// The same, the two cut with their sphere and torus faces on those forms: the kernel's cut loses
// the body where a sweep touches a sphere along a line.
double volume_left_out_turned(const TopoDS_Shape& shape, BODY* b) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(BRepAlgoAPI_Cut(on_turned_forms(shape), on_turned_forms(kit::shape_of(b))).Shape(), p,
                                1e-12);
    return std::abs(p.Mass());
}

// The body against the same solid built directly (of volume v): the same volume, and neither
// holds more than the other.
void expect_same_solid(BODY* b, const TopoDS_Shape& direct, double v, const char* name) {
    EXPECT_NEAR(exact_volume(b), v, 1e-8 * v) << name;
    TopoDS_Shape apart[2] = {BRepAlgoAPI_Cut(kit::shape_of(b), direct).Shape(),
                             BRepAlgoAPI_Cut(direct, kit::shape_of(b)).Shape()};
    for (const TopoDS_Shape& s : apart) {
        GProp_GProps d;
        BRepGProp::VolumeProperties(s, d, 1e-12);
        EXPECT_LT(std::abs(d.Mass()), 1e-8 * v) << name;
    }
}

double exact_area(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::SurfaceProperties(s, p, 1e-12);
    return p.Mass();
}

// The area of the section between faces at angle theta and the conic with set-backs d1, d2:
// the circular case's kite less its sector, scaled by the affine map of the set-backs.
double section_area(double theta, double d1, double d2) {
    double k = std::tan(theta / 2);
    return d1 * d2 * (k - (M_PI - theta) / 2 * k * k);
}

// The integral over [0, 1] of (a + (b - a) t) (c + (d - c) t).
double product_integral(double a, double b, double c, double d) {
    return a * c + (a * (d - c) + c * (b - a)) / 2 + (b - a) * (d - c) / 3;
}

TEST_F(Blends, ConicRoundsHaveTheirClosedFormAndSetBacks) {
    const double c60 = std::cos(M_PI / 3), s60 = std::sin(M_PI / 3);
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        gp_Pnt from, to;  // the edge, from its start
        double theta;     // the faces' angle, across the round's region
        double sign;      // -1: the round removes its region, +1 adds it
        double length;
        bool ellipse;     // a rotational ellipse, else two ends on each side
        double d1[2], d2[2];  // on the first face, the second, from `from` to `to`
    } cases[] = {
        {"box, ellipse", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {0, 0, 0}, {0, 0, 30}, M_PI / 2, -1, 30,
         true, {3, 3}, {1.5, 1.5}},
        {"box, two ends", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {0, 0, 0}, {0, 0, 30}, M_PI / 2, -1,
         30, false, {1, 3}, {2, 1}},
        {"box, two ends from the far end", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {0, 0, 30},
         {0, 0, 0}, M_PI / 2, -1, 30, false, {1, 3}, {2, 1}},
        {"wedge 60, ellipse", [&] { return prism_over({{0, 0}, {10, 0}, {10 * c60, 10 * s60}}, 10); }, {0, 0, 0}, {0, 0, 10},
         M_PI / 3, -1, 10, true, {2, 2}, {1, 1}},
        {"wedge 120, two ends", [&] { return prism_over({{0, 0}, {10, 0}, {-10 * c60, 10 * s60}}, 10); }, {0, 0, 0},
         {0, 0, 10}, 2 * M_PI / 3, -1, 10, false, {1, 2}, {1.5, 0.5}},
        {"L-block, inner edge", [] { return prism_over({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, 8); },
         {4, 4, 0}, {4, 4, 8}, M_PI / 2, +1, 8, false, {2, 1}, {1, 2}},
        {"L-block, outer edge, ellipse", [] { return prism_over({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, 8); },
         {10, 0, 0}, {10, 0, 8}, M_PI / 2, -1, 8, true, {2.5, 2.5}, {1, 1}},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        number_faces(b);
        EDGE* e = edge_between(b, c.from, c.to);
        ASSERT_TRUE(e) << c.name;
        // The edge's first face in the body's order, and its other face.
        Gathered g = gather(b);
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        double area[2] = {exact_area(kit::shape_of(g.faces[first - 1])), exact_area(kit::shape_of(g.faces[second - 1]))};
        double before = exact_volume(b);
        ENTITY_LIST l = list_of({e});
        var_radius *r = nullptr, *r2 = nullptr;
        if (c.ellipse) r = var_rad_rot_ellipse(c.d1[0], c.d2[0], c.d1[1], c.d2[1], 0, 0, 1);
        else {
            r = var_rad_two_ends(c.d1[0], c.d1[1]);
            r2 = var_rad_two_ends(c.d2[0], c.d2[1]);
        }
        bs3_curve curve = nullptr;
        EDGE *head = nullptr, *tail = nullptr;
        ASSERT_TRUE(done(api_smooth_edges_to_curve(l, curve, head, tail)));
        bs3_curve_delete(curve);
        // The sequence of one edge starts where the edge's own way starts.
        bool own_way = e->start_pos().x() == c.from.X() && e->start_pos().y() == c.from.Y() &&
                       e->start_pos().z() == c.from.Z();
        if (!own_way) {
            delete r;
            delete r2;
            // A reversed sequence: the set-backs given from the edge's own start.
            if (c.ellipse) r = var_rad_rot_ellipse(c.d1[1], c.d2[1], c.d1[0], c.d2[0], 0, 0, 1);
            else {
                r = var_rad_two_ends(c.d1[1], c.d1[0]);
                r2 = var_rad_two_ends(c.d2[1], c.d2[0]);
            }
        }
        ASSERT_TRUE(done(api_set_abh_blends(l, r, r2, nullptr, nullptr, e, e))) << c.name;
        delete r;
        delete r2;
        ASSERT_TRUE(done(api_fix_blends(l))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        double expected = section_area(c.theta, 1, 1) * c.length * product_integral(c.d1[0], c.d1[1], c.d2[0], c.d2[1]);
        EXPECT_NEAR((exact_volume(b) - before) * c.sign, expected, 1e-9 * before) << c.name;
        // The set-backs on each face: the strip each loses, or for a filling the faces shrink
        // by the same strips.
        double lost[2] = {0, 0};
        Gathered h = gather(b);
        for (int i = 0; i < h.faces.count(); ++i)
            if (NUMBER* n = number_of(h.faces[i]); n && (n->value() == first || n->value() == second))
                lost[n->value() == first ? 0 : 1] += exact_area(kit::shape_of(h.faces[i]));
        EXPECT_NEAR(area[0] - lost[0], c.length * (c.d1[0] + c.d1[1]) / 2, 1e-9 * area[0]) << c.name;
        EXPECT_NEAR(area[1] - lost[1], c.length * (c.d2[0] + c.d2[1]) / 2, 1e-9 * area[1]) << c.name;
        std::printf("%s: volume error %.2e\n", c.name,
                    (exact_volume(b) - before) * c.sign - expected);
        api_delent(b);
    }
}

// The turned elliptic section worked out by sampling: the unturned conic (set-backs a on the
// first face, b on the second, apex at the corner) closed into its whole ellipse, turned by
// phi about the centroid of what it encloses, moved until it touches both faces, its contacts
// found by search along it and the area between the corner and the near arc summed by
// polygon. In the section plane the first face runs along (1, 0), the second along (cos,
// sin) theta.
struct TurnedSection {
    double d1 = 0, d2 = 0, area = 0;
    std::vector<std::pair<double, double>> arc;  // from the first contact to the second
};

TurnedSection turned_by_sampling(double theta, double a, double b, double phi) {
    const double w = std::sin(theta / 2), p2[2] = {b * std::cos(theta), b * std::sin(theta)};
    // s in [0, 1): the conic itself; [1, 2): the rest of the ellipse back to its start.
    auto unturned = [&](double s) {
        double t = s < 1 ? s : 2 - s, k = s < 1 ? w : -w;
        double u = (1 - t) * (1 - t), v = 2 * k * t * (1 - t), z = t * t, d = u + v + z;
        return std::pair<double, double>{(u * a + z * p2[0]) / d, z * p2[1] / d};
    };
    const int n = 400000;
    double area2 = 0, cx = 0, cy = 0;
    for (int i = 0; i < n; ++i) {
        auto [x0, y0] = unturned(2.0 * i / n);
        auto [x1, y1] = unturned(2.0 * (i + 1) / n);
        double c = x0 * y1 - x1 * y0;
        area2 += c;
        cx += (x0 + x1) * c;
        cy += (y0 + y1) * c;
    }
    cx /= 3 * area2;
    cy /= 3 * area2;
    double tx = 0, ty = 0;
    auto at = [&](double s) {
        auto [x, y] = unturned(s);
        x -= cx;
        y -= cy;
        return std::pair<double, double>{cx + std::cos(phi) * x - std::sin(phi) * y + tx,
                                         cy + std::sin(phi) * x + std::cos(phi) * y + ty};
    };
    const double m[2][2] = {{0, 1}, {std::sin(theta), -std::cos(theta)}};  // into the corner
    auto reach = [&](int i, double s) {
        auto [x, y] = at(std::fmod(s + 4, 2));
        return m[i][0] * x + m[i][1] * y;
    };
    double contact[2], low[2];
    for (int i = 0; i < 2; ++i) {
        int best = 0;
        for (int j = 1; j < 20000; ++j)
            if (reach(i, 2.0 * j / 20000) < reach(i, 2.0 * best / 20000)) best = j;
        double lo = 2.0 * (best - 1) / 20000, hi = 2.0 * (best + 1) / 20000;
        for (int it = 0; it < 200; ++it) {
            double l = lo + (hi - lo) / 3, r = hi - (hi - lo) / 3;
            if (reach(i, l) < reach(i, r)) hi = r;
            else lo = l;
        }
        contact[i] = std::fmod(0.5 * (lo + hi) + 4, 2);
        low[i] = reach(i, contact[i]);
    }
    // Moved so that it touches both faces: m . shift = -low for each.
    double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    tx = (-low[0] * m[1][1] + low[1] * m[0][1]) / det;
    ty = (-m[0][0] * low[1] + m[1][0] * low[0]) / det;
    // The near arc: of the two ways from contact to contact, the one nearer the corner.
    double way = std::fmod(contact[1] - contact[0] + 4, 2);
    auto [mx, my] = at(std::fmod(contact[0] + way / 2, 2));
    auto [ox, oy] = at(std::fmod(contact[0] + way / 2 + 1, 2));
    double span = mx * mx + my * my < ox * ox + oy * oy ? way : way - 2;
    TurnedSection out;
    double sum = 0;
    std::pair<double, double> last{0, 0};
    for (int i = 0; i <= n; ++i) {
        auto q = at(std::fmod(contact[0] + span * i / n + 4, 2));
        if (i % (n / 40) == 0) out.arc.push_back(q);
        sum += last.first * q.second - q.first * last.second;
        last = q;
    }
    out.area = std::abs(sum) / 2;
    out.d1 = out.arc.front().first;
    out.d2 = out.arc.back().first * std::cos(theta) + out.arc.back().second * std::sin(theta);
    return out;
}

// After a conic round: its face (an unmarked face that is not a plane), the faces marked first
// and second, how many marks the body keeps and how many faces have none.
struct RoundAndSides {
    TopoDS_Shape round;
    std::array<TopoDS_Shape, 2> own;
    std::size_t marks = 0, unmarked = 0;
};
RoundAndSides round_and_sides(BODY* b, int first, int second) {
    RoundAndSides r;
    Gathered h = gather(b);
    std::set<int> numbers;
    for (int i = 0; i < h.faces.count(); ++i) {
        NUMBER* n = number_of(h.faces[i]);
        r.unmarked += !n;
        if (!n && BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(h.faces[i]))).GetType() != GeomAbs_Plane)
            r.round = kit::shape_of(h.faces[i]);
        if (n) numbers.insert(n->value());
        if (n && (n->value() == first || n->value() == second))
            r.own[n->value() == first ? 0 : 1] = kit::shape_of(h.faces[i]);
    }
    r.marks = numbers.size();
    return r;
}

TEST_F(Blends, ConicRoundsWithATurnedSectionHaveItsAreaSetBacksAndFace) {
    const double c60 = std::cos(M_PI / 3), s60 = std::sin(M_PI / 3);
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        gp_Pnt from, to;    // the edge
        double sign;        // -1: the round removes its region, +1 adds it
        double major, minor, turn;
    } cases[] = {
        {"box", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {0, 0, 0}, {0, 0, 30}, -1, 3, 1.5, 0.4},
        {"box, turned back", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {0, 0, 0}, {0, 0, 30}, -1, 3, 1.5,
         -0.5},
        {"box, a right angle", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {10, 20, 0}, {10, 20, 30}, -1,
         2, 1, M_PI / 2},
        {"wedge 60", [&] { return prism_over({{0, 0}, {10, 0}, {10 * c60, 10 * s60}}, 10); }, {0, 0, 0}, {0, 0, 10}, -1,
         2, 1, 0.3},
        {"wedge 120", [&] { return prism_over({{0, 0}, {10, 0}, {-10 * c60, 10 * s60}}, 10); }, {0, 0, 0},
         {0, 0, 10}, -1, 2, 1.2, 0.6},
        {"L-block, inner edge", [] { return prism_over({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, 8); },
         {4, 4, 0}, {4, 4, 8}, +1, 2, 1, 0.35},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        number_faces(b);
        EDGE* e = edge_between(b, c.from, c.to);
        ASSERT_TRUE(e) << c.name;
        Gathered g = gather(b);
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        // The section plane's frame: along the first face, square to it toward the second.
        gp_Vec t(c.from, c.to);
        double length = t.Magnitude();
        t /= length;
        gp_Vec u[2];
        for (int k = 0; k < 2; ++k) {
            GProp_GProps p;
            BRepGProp::SurfaceProperties(kit::shape_of(g.faces[(k ? second : first) - 1]), p);
            gp_Vec v(c.from, p.CentreOfMass());
            u[k] = (v - t * v.Dot(t)).Normalized();
        }
        double theta = u[0].Angle(u[1]);
        gp_Vec y = (u[1] - u[0] * u[1].Dot(u[0])).Normalized();
        TurnedSection s = turned_by_sampling(theta, c.major, c.minor, c.turn);
        double before = exact_volume(b);
        std::size_t numbered = g.faces.count();
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(c.major, c.minor, c.major, c.minor, c.turn, c.turn, 1),
                                  nullptr, e, e)))
            << c.name;
        ASSERT_TRUE(done(api_fix_blends(l))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_NEAR((exact_volume(b) - before) * c.sign, s.area * length, 1e-7 * s.area * length) << c.name;
        // At 12 stations: each set-back on its own face, the sampled arc on the round's face.
        const auto [round, own, marks, unmarked] = round_and_sides(b, first, second);
        ASSERT_FALSE(round.IsNull()) << c.name;
        ASSERT_FALSE(own[0].IsNull() || own[1].IsNull()) << c.name;
        EXPECT_EQ(marks, numbered) << c.name;  // every face keeps its mark
        double off = 0, back[2] = {0, 0};
        for (int j = 0; j < 12; ++j) {
            gp_Pnt p = c.from.Translated((j + 0.5) / 12 * length * t);
            for (int k = 0; k < 2; ++k) {
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), own[k]);
                ASSERT_TRUE(d.IsDone());
                back[k] = std::max(back[k], std::abs(d.Value() - (k ? s.d2 : s.d1)));
            }
            for (const auto& [x, z] : s.arc) {
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p.Translated(x * u[0] + z * y)).Vertex(), round);
                ASSERT_TRUE(d.IsDone());
                off = std::max(off, d.Value());
            }
        }
        EXPECT_LT(back[0], 1e-7) << c.name;
        EXPECT_LT(back[1], 1e-7) << c.name;
        EXPECT_LT(off, 1e-7) << c.name;
        expect_read_back_whole(b, c.name);
        std::printf("%s: set-backs %.6f %.6f, volume %.10f, error %.2e\n", c.name, s.d1, s.d2, s.area * length,
                    (exact_volume(b) - before) * c.sign - s.area * length);
        api_delent(b);
    }
}

// A turn changing linearly along the edge: each section the sampled one of its own turn, the
// volume those sections' areas summed along the edge (Simpson's rule over 24 spans).
TEST_F(Blends, ConicRoundsWithATurnChangingAlongTheEdgeHaveItsSections) {
    const double c60 = std::cos(M_PI / 3), s60 = std::sin(M_PI / 3);
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        gp_Pnt from, to;    // the edge
        double sign;        // -1: the round removes its region, +1 adds it
        double major, minor, turn[2];
    } cases[] = {
        {"box", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {0, 0, 0}, {0, 0, 30}, -1, 2, 1, {0.2, 0.5}},
        {"box, turned back", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {0, 0, 0}, {0, 0, 30}, -1, 3,
         1.5, {-0.5, 0.3}},
        {"wedge 60", [&] { return prism_over({{0, 0}, {10, 0}, {10 * c60, 10 * s60}}, 10); }, {0, 0, 0}, {0, 0, 10}, -1,
         2, 1, {0.1, 0.4}},
        {"L-block, inner edge", [] { return prism_over({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, 8); },
         {4, 4, 0}, {4, 4, 8}, +1, 2, 1, {0.35, 0.05}},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        number_faces(b);
        EDGE* e = edge_between(b, c.from, c.to);
        ASSERT_TRUE(e) << c.name;
        // The law runs from the edge's first vertex.
        gp_Pnt start = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(e))));
        gp_Pnt from = start.Distance(c.from) < 1e-9 ? c.from : c.to, to = start.Distance(c.from) < 1e-9 ? c.to : c.from;
        Gathered g = gather(b);
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        gp_Vec t(from, to);
        double length = t.Magnitude();
        t /= length;
        gp_Vec u[2];
        for (int k = 0; k < 2; ++k) {
            GProp_GProps p;
            BRepGProp::SurfaceProperties(kit::shape_of(g.faces[(k ? second : first) - 1]), p);
            gp_Vec v(from, p.CentreOfMass());
            u[k] = (v - t * v.Dot(t)).Normalized();
        }
        double theta = u[0].Angle(u[1]);
        gp_Vec y = (u[1] - u[0] * u[1].Dot(u[0])).Normalized();
        auto turn_at = [&](double f) { return c.turn[0] + f * (c.turn[1] - c.turn[0]); };
        double expected = 0;
        const int spans = 24;
        for (int i = 0; i <= spans; ++i) {
            double weight = i == 0 || i == spans ? 1 : i % 2 ? 4 : 2;
            expected += weight * turned_by_sampling(theta, c.major, c.minor, turn_at(double(i) / spans)).area;
        }
        expected *= length / spans / 3;
        double before = exact_volume(b);
        std::size_t numbered = g.faces.count();
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(c.major, c.minor, c.major, c.minor, c.turn[0], c.turn[1], 1),
                                  nullptr, e, e)))
            << c.name;
        outcome o = api_fix_blends(l);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        double change = (exact_volume(b) - before) * c.sign;
        EXPECT_NEAR(change, expected, 1e-6 * expected) << c.name;
        // At 12 stations: each set-back on its own face, the sampled arc on the round's face.
        const auto [round, own, marks, unmarked] = round_and_sides(b, first, second);
        ASSERT_FALSE(round.IsNull()) << c.name;
        ASSERT_FALSE(own[0].IsNull() || own[1].IsNull()) << c.name;
        EXPECT_EQ(marks, numbered) << c.name;  // every face keeps its mark
        double off = 0, back[2] = {0, 0};
        for (int j = 0; j < 12; ++j) {
            double f = (j + 0.5) / 12;
            TurnedSection s = turned_by_sampling(theta, c.major, c.minor, turn_at(f));
            gp_Pnt p = from.Translated(f * length * t);
            // The contact on its face, a step short of it off the face, a step past on it.
            for (int k = 0; k < 2; ++k) {
                double d = k ? s.d2 : s.d1;
                auto away = [&](double at) {
                    BRepExtrema_DistShapeShape x(BRepBuilderAPI_MakeVertex(p.Translated(at * u[k])).Vertex(), own[k]);
                    return x.IsDone() ? x.Value() : 1e9;
                };
                back[k] = std::max({back[k], away(d), away(d + 0.01)});
                EXPECT_GT(away(d - 0.01), 0.005) << c.name << " at " << f;
            }
            for (const auto& [x, z] : s.arc) {
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p.Translated(x * u[0] + z * y)).Vertex(), round);
                ASSERT_TRUE(d.IsDone());
                off = std::max(off, d.Value());
            }
        }
        EXPECT_LT(back[0], 1e-6) << c.name;
        EXPECT_LT(back[1], 1e-6) << c.name;
        EXPECT_LT(off, 1e-6) << c.name;
        expect_read_back_whole(b, c.name);
        std::printf("%s: volume %.10f, sections %.10f, error %.2e; set-backs off %.1e %.1e, arc off %.1e\n", c.name,
                    change, expected, change - expected, back[0], back[1], off);
        api_delent(b);
    }
}

// A block elevated 10 from a profile whose top runs along a spline from (10, 6) through
// (7, 8) and (3, 7.5) to (0, 6): its spline side a surface swept along z.
Handle(Geom_BSplineCurve) profile_spline() {
    Handle(TColgp_HArray1OfPnt) through = new TColgp_HArray1OfPnt(1, 4);
    through->SetValue(1, gp_Pnt(10, 6, 0));
    through->SetValue(2, gp_Pnt(7, 8, 0));
    through->SetValue(3, gp_Pnt(3, 7.5, 0));
    through->SetValue(4, gp_Pnt(0, 6, 0));
    GeomAPI_Interpolate make(through, Standard_False, 1e-9);
    make.Perform();
    return make.Curve();
}

// The sides x = 10 and x = 0 may be arcs instead, their middles the bulges away from the
// block (negative: into it): the spline's ends then lie on cylinders.
// A block elevated 10 from the profile along y = 0 from (0, 0) to (10, 0), up its right side
// to (10, 6), along its top from there to (0, 6) and down its left side.
TopoDS_Shape elevated_profile(const TopoDS_Edge& right, const Handle(Geom_Curve)& top, const TopoDS_Edge& left) {
    BRepBuilderAPI_MakeWire w;
    w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
    w.Add(right);
    w.Add(BRepBuilderAPI_MakeEdge(top).Edge());
    w.Add(left);
    return BRepBuilderAPI_Copy(
               BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face(), gp_Vec(0, 0, 10)).Shape())
        .Shape();
}

TopoDS_Shape spline_block(double right = 0, double left = 0) {
    auto side = [](const gp_Pnt& from, const gp_Pnt& to, double bulge, double outward) {
        if (bulge == 0) return BRepBuilderAPI_MakeEdge(from, to).Edge();
        gp_Pnt middle(from.X() + outward * bulge, 3, 0);
        return BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(from, middle, to).Value()).Edge();
    };
    return elevated_profile(side(gp_Pnt(10, 0, 0), gp_Pnt(10, 6, 0), right, 1), profile_spline(),
                            side(gp_Pnt(0, 6, 0), gp_Pnt(0, 0, 0), left, -1));
}

// The round of the vertical edge at (10, 6) between the side x = 10 and the spline side, its
// section worked out from the profile by sampling: each contact its set-back along its trace
// (chords summed along the spline), the conic from contact to contact with its apex where
// their tangents meet, the area between the corner's two traces and the conic summed by
// polygon, times the height.
TEST_F(Blends, ConicRoundsOfAStraightEdgeBetweenAPlaneAndASplineSideHaveTheirSection) {
    struct Case {
        const char* name;
        double major, minor;  // on the edge's first face, its second
    } cases[] = {{"ellipse", 1.5, 0.8}, {"ellipse, the other way", 0.7, 1.6}};
    Handle(Geom_BSplineCurve) spline = profile_spline();
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(spline_block());
        number_faces(b);
        EDGE* e = edge_between(b, {10, 6, 0}, {10, 6, 10});
        ASSERT_TRUE(e) << c.name;
        Gathered g = gather(b);
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        bool plane_first =
            BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(g.faces[first - 1]))).GetType() == GeomAbs_Plane;
        double on_plane = plane_first ? c.major : c.minor, on_spline = plane_first ? c.minor : c.major;
        // The traces from the corner: down the side x = 10, along the spline from its start.
        std::vector<gp_Pnt2d> leg_plane, leg_spline;
        for (int i = 0; i <= 100; ++i) leg_plane.emplace_back(10, 6 - on_plane * i / 100);
        double u0 = spline->FirstParameter(), u1 = spline->LastParameter(), run = 0, u = u0;
        gp_Pnt last = spline->Value(u0);
        leg_spline.emplace_back(10, 6);
        const int n = 2000000;
        for (int i = 1; i <= n && run < on_spline; ++i) {
            double before_u = u;
            u = u0 + (u1 - u0) * i / n;
            gp_Pnt q = spline->Value(u);
            double step = q.Distance(last);
            if (run + step >= on_spline) {
                double f = (on_spline - run) / step;
                u = before_u + f * (u - before_u);
                q = spline->Value(u);
                step = on_spline - run;
            }
            run += step;
            last = q;
            if (i % 10 == 0 || run >= on_spline) leg_spline.emplace_back(q.X(), q.Y());
        }
        gp_Pnt2d a = leg_plane.back(), bb = leg_spline.back();
        gp_Vec tangent;
        gp_Pnt at;
        spline->D1(u, at, tangent);
        gp_Vec2d wa(0, -1), wb(tangent.X(), tangent.Y());
        wb.Normalize();
        // The apex: a - s wa = bb - r wb.
        double det = -wa.X() * wb.Y() + wa.Y() * wb.X();
        double s = (-(a.X() - bb.X()) * wb.Y() + (a.Y() - bb.Y()) * wb.X()) / det;
        gp_Pnt2d apex(a.X() - s * wa.X(), a.Y() - s * wa.Y());
        double w = std::sin(std::abs(wa.Angle(wb)) / 2);
        std::vector<gp_Pnt2d> conic;
        for (int i = 0; i <= 4000; ++i) {
            double t = double(i) / 4000, k0 = (1 - t) * (1 - t), k1 = 2 * w * t * (1 - t), k2 = t * t;
            double d = k0 + k1 + k2;
            conic.emplace_back((k0 * a.X() + k1 * apex.X() + k2 * bb.X()) / d,
                               (k0 * a.Y() + k1 * apex.Y() + k2 * bb.Y()) / d);
        }
        std::vector<gp_Pnt2d> ring(leg_plane);
        ring.insert(ring.end(), conic.begin() + 1, conic.end());
        ring.insert(ring.end(), leg_spline.rbegin() + 1, leg_spline.rend());
        double area2 = 0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const gp_Pnt2d &p = ring[i], &q = ring[(i + 1) % ring.size()];
            area2 += p.X() * q.Y() - q.X() * p.Y();
        }
        double expected = std::abs(area2) / 2 * 10;
        double before = exact_volume(b);
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(c.major, c.minor, c.major, c.minor, 0, 0, 1), nullptr, e, e)))
            << c.name;
        ASSERT_TRUE(done(api_fix_blends(l))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_NEAR(before - exact_volume(b), expected, 1e-6 * expected) << c.name;
        // At 12 stations: each contact on its own face and on the round's, the conic on the round.
        const auto [round, own, marks, unmarked] = round_and_sides(b, first, second);
        EXPECT_EQ(unmarked, 1u) << c.name;
        ASSERT_FALSE(round.IsNull() || own[0].IsNull() || own[1].IsNull()) << c.name;
        auto off = [](const gp_Pnt& p, const TopoDS_Shape& s) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), s);
            return d.IsDone() ? d.Value() : 1e9;
        };
        double worst = 0;
        for (int j = 0; j < 12; ++j) {
            double z = (j + 0.5) / 12 * 10;
            gp_Pnt pa(a.X(), a.Y(), z), pb(bb.X(), bb.Y(), z);
            worst = std::max({worst, off(pa, own[plane_first ? 0 : 1]), off(pb, own[plane_first ? 1 : 0]),
                              off(pa, round), off(pb, round)});
            for (int i = 0; i <= 4000; i += 500) worst = std::max(worst, off(gp_Pnt(conic[i].X(), conic[i].Y(), z), round));
        }
        EXPECT_LT(worst, 1e-7) << c.name;
        std::printf("%s: removed %.9f, against %.9f; worst %.2e\n", c.name, before - exact_volume(b), expected, worst);
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsOfRandomBoxEdgesHaveTheirClosedForm) {
    std::mt19937 random(20261231);
    std::uniform_real_distribution<double> size(5, 20), part(0.05, 0.45);
    std::uniform_int_distribution<int> pick(0, 11);
    for (int round = 0; round < 12; ++round) {
        double dx = size(random), dy = size(random), dz = size(random);
        BODY* b = box(dx, dy, dz);
        Gathered g = gather(b);
        auto* e = static_cast<EDGE*>(g.edges[pick(random)]);
        ENTITY_LIST faces;
        ASSERT_TRUE(done(api_get_faces(e, faces)));
        // Each set-back within its face's width across the edge: the box's other sides.
        double L = (e->end_pos() - e->start_pos()).len(), width[2];
        for (int k = 0; k < 2; ++k) {
            ENTITY_LIST fe;
            ASSERT_TRUE(done(api_get_edges(faces[k], fe)));
            double w = 1e9;
            for (int i = 0; i < fe.count(); ++i) {
                auto* x = static_cast<EDGE*>(fe[i]);
                double l = (x->end_pos() - x->start_pos()).len();
                if (std::abs(l - L) > 1e-9 || x == e) w = std::min(w, l);
            }
            width[k] = w;
        }
        int i0 = g.faces.lookup(faces[0]), i1 = g.faces.lookup(faces[1]);
        double w1 = i0 < i1 ? width[0] : width[1], w2 = i0 < i1 ? width[1] : width[0];
        double d1[2] = {part(random) * w1, part(random) * w1}, d2[2] = {part(random) * w2, part(random) * w2};
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(d1[0], d1[1]), var_rad_two_ends(d2[0], d2[1]), e, e))) << round;
        double before = exact_volume(b);
        ASSERT_TRUE(done(api_fix_blends(l))) << round;
        EXPECT_TRUE(valid(b)) << round;
        double expected = (1 - M_PI / 4) * L * product_integral(d1[0], d1[1], d2[0], d2[1]);
        EXPECT_NEAR(before - exact_volume(b), expected, 1e-9 * before) << round;
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsSavedAndReadBackKeepTheirShape) {
    // A two-sided round of a box edge, and an elliptic round of a cylinder's top circle.
    BODY* b = box(10, 20, 30);
    ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
    ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(1, 3), var_rad_two_ends(2, 1))));
    ASSERT_TRUE(done(api_fix_blends(l)));
    BODY* c = kit::make_registered_body(BRepPrimAPI_MakeCylinder(5, 10).Shape());
    Gathered g = gather(c);
    ENTITY_LIST top;
    for (int i = 0; i < g.edges.count(); ++i) {
        BRepAdaptor_Curve a(TopoDS::Edge(kit::shape_of(g.edges[i])));
        if (a.GetType() == GeomAbs_Circle && a.Circle().Location().Z() > 5) top.add(g.edges[i]);
    }
    ASSERT_EQ(top.count(), 1);
    ASSERT_TRUE(done(set_laws(top, var_rad_rot_ellipse(2, 1, 2, 1, 0, 0, 1))));
    ASSERT_TRUE(done(api_fix_blends(top)));
    for (BODY* x : {b, c}) {
        expect_read_back_whole(x, x == b ? "first body" : "second body");
        api_delent(x);
    }
}

TEST_F(Blends, OneEdgeOfATangentChainStopsAtItsSmoothVerticesWithEndCaps) {
    struct Case {
        const char* name;
        double d1, d2;  // set-backs; a constant round when the ellipse is none
        bool ellipse;
    } cases[] = {{"round", 1, 1, false}, {"ellipse", 1.5, 0.75, true}};
    for (const Case& c : cases) {
        BODY* b = rounded_box();
        EDGE* top = edge_between(b, {2, 0, 10}, {8, 0, 10});
        ASSERT_TRUE(top);
        double before = exact_volume(b);
        ENTITY_LIST one = list_of({top});
        if (c.ellipse) {
            ASSERT_TRUE(done(set_laws(one, var_rad_rot_ellipse(c.d1, c.d2, c.d1, c.d2, 0, 0, 1), nullptr, top, top)));
        } else
            ASSERT_TRUE(done(api_set_const_rounds(one, c.d1)));
        ASSERT_TRUE(done(api_fix_blends(one))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        double section = (1 - M_PI / 4) * c.d1 * c.d2;
        EXPECT_NEAR(before - exact_volume(b), section * 6, 1e-9 * before) << c.name;
        // An end cap in each section plane, the section's area.
        int caps = 0;
        for (TopExp_Explorer f(kit::shape_of(b), TopAbs_FACE); f.More(); f.Next()) {
            BRepAdaptor_Surface a(TopoDS::Face(f.Current()));
            if (a.GetType() != GeomAbs_Plane || std::abs(a.Plane().Axis().Direction().X()) < 1 - 1e-12) continue;
            double x = a.Plane().Location().X();
            if (std::abs(x - 2) > 1e-9 && std::abs(x - 8) > 1e-9) continue;
            ++caps;
            EXPECT_NEAR(exact_area(f.Current()), section, 1e-9) << c.name;
        }
        EXPECT_EQ(caps, 2) << c.name;
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsOfCircularEdgesHaveThePappusVolume) {
    // A cylinder of radius 5, its top circle; and a boss of radius 3 on a plate, the circle
    // where they meet (concave).
    auto boss = [] {
        TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-10, -10, -4), 20, 20, 4).Shape();
        return BRepAlgoAPI_Fuse(plate, BRepPrimAPI_MakeCylinder(3, 6).Shape()).Shape();
    };
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        double radius, height;  // of the circle
        double sign;            // -1 cut, +1 filled
        double dp, dc;          // set-backs on the plane and on the cylinder
    } cases[] = {
        {"cylinder top, ellipse", [] { return BRepPrimAPI_MakeCylinder(5, 10).Shape(); }, 5, 10, -1, 2, 1},
        {"cylinder top, circle", [] { return BRepPrimAPI_MakeCylinder(5, 10).Shape(); }, 5, 10, -1, 1.5, 1.5},
        {"boss foot, ellipse", boss, 3, 0, +1, 1, 2},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        EDGE* e = nullptr;
        Gathered g = gather(b);
        for (int i = 0; i < g.edges.count() && !e; ++i) {
            BRepAdaptor_Curve a(TopoDS::Edge(kit::shape_of(g.edges[i])));
            if (a.GetType() == GeomAbs_Circle && std::abs(a.Circle().Radius() - c.radius) < 1e-9 &&
                std::abs(a.Circle().Location().Z() - c.height) < 1e-9)
                e = static_cast<EDGE*>(g.edges[i]);
        }
        ASSERT_TRUE(e) << c.name;
        // Which of its faces comes first in the body's order: the plane or the cylinder.
        ENTITY_LIST faces;
        ASSERT_TRUE(done(api_get_faces(e, faces)));
        ENTITY* first = g.faces.lookup(faces[0]) < g.faces.lookup(faces[1]) ? faces[0] : faces[1];
        bool plane_first = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(first))).GetType() == GeomAbs_Plane;
        double d1 = plane_first ? c.dp : c.dc, d2 = plane_first ? c.dc : c.dp;
        double before = exact_volume(b);
        double kernel = c.dp == c.dc ? kernel_fillet_volume(kit::shape_of(b), {TopoDS::Edge(kit::shape_of(e))}, c.dp) : 0;
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(d1, d2, d1, d2, 0, 0, 1), nullptr, e, e))) << c.name;
        ASSERT_TRUE(done(api_fix_blends(l))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        // The section's area times the way round of its centroid, which lies dp (5/6 - pi/4) /
        // (1 - pi/4) from the cylinder, inside it for a cut, outside for a filling.
        double area = (1 - M_PI / 4) * c.dp * c.dc;
        double centroid = c.radius + c.sign * c.dp * (5.0 / 6 - M_PI / 4) / (1 - M_PI / 4);
        double expected = 2 * M_PI * centroid * area;
        EXPECT_NEAR((exact_volume(b) - before) * c.sign, expected, 1e-9 * before) << c.name;
        if (kernel > 0) {
            EXPECT_NEAR(exact_volume(b), kernel, 1e-6 * before) << c.name;
        }
        std::printf("%s: volume error %.2e\n", c.name, (exact_volume(b) - before) * c.sign - expected);
        api_delent(b);
    }
}

// The integral of f from a to b: five-point Gauss-Legendre sums over 64 equal pieces.
double gauss_legendre(double a, double b, const std::function<double(double)>& f) {
    static const double x5[5] = {-0.9061798459386640, -0.5384693101056831, 0, 0.5384693101056831, 0.9061798459386640},
                        w5[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                                 0.2369268850561891};
    const int pieces = 64;
    double sum = 0;
    for (int k = 0; k < pieces; ++k) {
        const double lo = a + (b - a) * k / pieces, hi = a + (b - a) * (k + 1) / pieces;
        for (int i = 0; i < 5; ++i) sum += w5[i] * 0.5 * (hi - lo) * f(0.5 * (lo + hi) + 0.5 * (hi - lo) * x5[i]);
    }
    return sum;
}

// One side of a circle's section in the plane through its axis (x from the axis, y along it):
// the face's meridian leaving the edge's point e along u, straight, or round a circle about c,
// or a cubic Bezier from e (its poles, the first e), its length by Gauss-Legendre sums.
struct Meridian {
    gp_XY u;
    bool round = false;
    gp_XY c{0, 0};
    std::vector<gp_XY> poles;

    gp_XY bezier(double t, gp_XY* d = nullptr) const {
        const double s = 1 - t;
        if (d)
            *d = 3 * (s * s * (poles[1] - poles[0]) + 2 * s * t * (poles[2] - poles[1]) + t * t * (poles[3] - poles[2]));
        return s * s * s * poles[0] + 3 * s * s * t * poles[1] + 3 * s * t * t * poles[2] + t * t * t * poles[3];
    }
    double length(double t) const {
        return gauss_legendre(0, t, [this](double x) {
            gp_XY d;
            bezier(x, &d);
            return d.Modulus();
        });
    }
    // The Bezier's parameter s along it, by Newton's method.
    double reach(double s) const {
        double t = 0.1;
        for (int i = 0; i < 40; ++i) {
            gp_XY d;
            bezier(t, &d);
            t -= (length(t) - s) / d.Modulus();
        }
        return t;
    }
    // The point s along it from e, and the tangent there away from e.
    gp_XY at(const gp_XY& e, double s, gp_XY* away = nullptr) const {
        if (!poles.empty()) {
            gp_XY d, q = bezier(reach(s), &d);
            if (away) *away = d / d.Modulus();
            return q;
        }
        if (!round) {
            if (away) *away = u;
            return e + s * u;
        }
        gp_XY r = e - c;
        double rho = r.Modulus(), turn = (r ^ u) > 0 ? s / rho : -s / rho;
        gp_XY q(r.X() * std::cos(turn) - r.Y() * std::sin(turn), r.X() * std::sin(turn) + r.Y() * std::cos(turn));
        if (away) *away = (turn > 0 ? gp_XY(-q.Y(), q.X()) : gp_XY(q.Y(), -q.X())) / rho;
        return c + q;
    }
    // n + 1 points of it from e to the point s along it.
    std::vector<gp_XY> trace(const gp_XY& e, double s, int n) const {
        std::vector<gp_XY> out;
        const double t = poles.empty() ? 0 : reach(s);
        for (int i = 0; i <= n; ++i) out.push_back(poles.empty() ? at(e, s * i / n) : bezier(t * i / n));
        return out;
    }
};

// A profile in the plane y = 0 (x from the axis, z up) turned about z: lines between the
// points, and from the Bezier's first pole to its last the Bezier.
TopoDS_Shape turned_profile(const std::vector<gp_XY>& before, const std::vector<gp_XY>& poles,
                            const std::vector<gp_XY>& after) {
    auto at = [](const gp_XY& p) { return gp_Pnt(p.X(), 0, p.Y()); };
    BRepBuilderAPI_MakeWire w;
    std::vector<gp_XY> line = before;
    line.push_back(poles.front());
    for (std::size_t i = 0; i + 1 < line.size(); ++i) w.Add(BRepBuilderAPI_MakeEdge(at(line[i]), at(line[i + 1])).Edge());
    TColgp_Array1OfPnt p(1, int(poles.size()));
    for (std::size_t i = 0; i < poles.size(); ++i) p(int(i) + 1) = at(poles[i]);
    w.Add(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(new Geom_BezierCurve(p))).Edge());
    line = {poles.back()};
    line.insert(line.end(), after.begin(), after.end());
    line.push_back(before.front());
    for (std::size_t i = 0; i + 1 < line.size(); ++i) w.Add(BRepBuilderAPI_MakeEdge(at(line[i]), at(line[i + 1])).Edge());
    return BRepPrimAPI_MakeRevol(BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face(), gp::OZ(), 2 * M_PI).Shape();
}

TEST_F(Blends, ConicRoundsOfCirclesOnSpheresToriAndTurnedProfilesHaveThePappusVolume) {
    // Bodies of revolution about z; the circle at radius r and height z between a face whose
    // meridian is straight and one whose meridian is a circle or a Bezier (a profile turned).
    const std::vector<gp_XY> vase = {{10, 0}, {12, 5}, {4, 10}, {6, 15}}, neck = {{8, 5}, {6, 8}, {3, 12}, {4, 20}};
    auto turned_vase = [vase] { return turned_profile({{0, 0}}, vase, {{0, 15}}); };
    auto plate = [] { return BRepPrimAPI_MakeBox(gp_Pnt(-20, -20, -5), 40, 40, 5).Shape(); };
    auto below = [](double z) { return BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -30), 60, 60, 30 + z).Shape(); };
    const double s75 = std::sqrt(75.0), s48 = std::sqrt(48.0), s91 = std::sqrt(91.0), s8 = std::sqrt(8.0),
                 c15 = std::sqrt(9 - 2.25);
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        gp_XY edge;               // (r, z) of the circle
        GeomAbs_SurfaceType straight;
        Meridian flat, curved;    // the straight face's meridian and the curved one's
        double sign;              // -1 cut, +1 filled
        double ds, dc;            // set-backs on the straight face and the curved one
        int kind;                 // 4 elliptic, 5 two-sided
    } cases[] = {
        {"ball cut by a plane", [&] { return BRepAlgoAPI_Common(BRepPrimAPI_MakeSphere(10).Shape(), below(5)).Shape(); },
         {s75, 5}, GeomAbs_Plane, {{-1, 0}, false, {0, 0}, {}}, {{5 / 10.0, -s75 / 10}, true, {0, 0}, {}}, -1, 1, 1.5, 4},
        {"ball cut by a plane, two-sided", [&] { return BRepAlgoAPI_Common(BRepPrimAPI_MakeSphere(10).Shape(), below(5)).Shape(); },
         {s75, 5}, GeomAbs_Plane, {{-1, 0}, false, {0, 0}, {}}, {{5 / 10.0, -s75 / 10}, true, {0, 0}, {}}, -1, 2.5, 0.8, 5},
        {"dome on a plate", [&] { return BRepAlgoAPI_Fuse(plate(), BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, -4), 8).Shape()).Shape(); },
         {s48, 0}, GeomAbs_Plane, {{1, 0}, false, {0, 0}, {}}, {{-4 / 8.0, s48 / 8}, true, {0, -4}, {}}, +1, 2, 1, 4},
        {"boss on a ball", [] {
             return BRepAlgoAPI_Fuse(BRepPrimAPI_MakeSphere(10).Shape(), BRepPrimAPI_MakeCylinder(3, 15).Shape()).Shape(); },
         {3, s91}, GeomAbs_Cylinder, {{0, 1}, false, {0, 0}, {}}, {{s91 / 10, -3 / 10.0}, true, {0, 0}, {}}, +1, 1.2, 2, 5},
        {"ring on a plate, outside", [&] {
             return BRepAlgoAPI_Fuse(plate(), BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, -1), gp::DZ()), 10, 3).Shape()).Shape(); },
         {10 + s8, 0}, GeomAbs_Plane, {{1, 0}, false, {0, 0}, {}}, {{-1 / 3.0, s8 / 3}, true, {10, -1}, {}}, +1, 1.5, 1, 4},
        {"ring on a plate, inside", [&] {
             return BRepAlgoAPI_Fuse(plate(), BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, -1), gp::DZ()), 10, 3).Shape()).Shape(); },
         {10 - s8, 0}, GeomAbs_Plane, {{-1, 0}, false, {0, 0}, {}}, {{1 / 3.0, s8 / 3}, true, {10, -1}, {}}, +1, 1, 1.8, 5},
        {"ring cut by a plane, outside", [&] {
             return BRepAlgoAPI_Common(BRepPrimAPI_MakeTorus(10, 3).Shape(), below(1.5)).Shape(); },
         {10 + c15, 1.5}, GeomAbs_Plane, {{-1, 0}, false, {0, 0}, {}}, {{1.5 / 3, -c15 / 3}, true, {10, 0}, {}}, -1, 1, 0.6, 4},
        {"a vase's foot", turned_vase, {10, 0}, GeomAbs_Plane, {{-1, 0}, false, {0, 0}, {}}, {{0, 0}, false, {0, 0}, vase}, -1, 1, 1.5, 4},
        {"a vase's rim, two-sided", turned_vase, {6, 15}, GeomAbs_Plane, {{-1, 0}, false, {0, 0}, {}},
         {{0, 0}, false, {0, 0}, {vase[3], vase[2], vase[1], vase[0]}}, -1, 0.8, 1.2, 5},
        {"a flared neck on a plate", [neck] { return turned_profile({{0, 0}, {20, 0}, {20, 5}}, neck, {{0, 20}}); },
         {8, 5}, GeomAbs_Plane, {{1, 0}, false, {0, 0}, {}}, {{0, 0}, false, {0, 0}, neck}, +1, 1.5, 1, 4},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        number_faces(b);
        EDGE* e = nullptr;
        Gathered g = gather(b);
        for (int i = 0; i < g.edges.count() && !e; ++i) {
            BRepAdaptor_Curve a(TopoDS::Edge(kit::shape_of(g.edges[i])));
            if (a.GetType() == GeomAbs_Circle && std::abs(a.Circle().Radius() - c.edge.X()) < 1e-7 &&
                std::abs(a.Circle().Location().Z() - c.edge.Y()) < 1e-7)
                e = static_cast<EDGE*>(g.edges[i]);
        }
        ASSERT_TRUE(e) << c.name;
        ENTITY_LIST faces;
        ASSERT_TRUE(done(api_get_faces(e, faces)));
        ENTITY* first = g.faces.lookup(faces[0]) < g.faces.lookup(faces[1]) ? faces[0] : faces[1];
        bool straight_first = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(first))).GetType() == c.straight;
        double d1 = straight_first ? c.ds : c.dc, d2 = straight_first ? c.dc : c.ds;
        double before = exact_volume(b);
        ENTITY_LIST l = list_of({e});
        outcome o = fix_constant_conic(b, l, c.kind, d1, d2, e);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        // The section worked out in the meridian plane: the contacts along the meridians, the
        // apex where their tangents meet, the conic between; the region it cuts off the corner
        // sampled finely, its area and centroid by the shoelace sums.
        gp_XY wa, wb;
        gp_XY a = c.flat.at(c.edge, c.ds, &wa), z = c.curved.at(c.edge, c.dc, &wb);
        double cross = wa ^ wb;
        ASSERT_GT(std::abs(cross), 1e-9) << c.name;
        double s1 = ((a - z) ^ wb) / cross;
        gp_XY apex = a - s1 * wa;
        double weight = std::sin(std::acos(std::clamp(wa * wb, -1.0, 1.0)) / 2);
        const int n = 20000;
        std::vector<gp_XY> ring;
        std::vector<gp_XY> leg = c.flat.trace(c.edge, c.ds, n);
        ring.insert(ring.end(), leg.begin(), leg.end() - 1);
        for (int i = 0; i < n; ++i) {
            double t = double(i) / n, b0 = (1 - t) * (1 - t), b1 = 2 * t * (1 - t) * weight, b2 = t * t;
            ring.push_back((b0 * a + b1 * apex + b2 * z) / (b0 + b1 + b2));
        }
        leg = c.curved.trace(c.edge, c.dc, n);
        ring.insert(ring.end(), leg.rbegin(), leg.rend() - 1);
        double area = 0, moment = 0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const gp_XY &p = ring[i], &q = ring[(i + 1) % ring.size()];
            double w = p ^ q;
            area += w / 2;
            moment += w * (p.X() + q.X()) / 6;
        }
        double expected = 2 * M_PI * std::abs(moment);
        double change = (exact_volume(b) - before) * c.sign;
        // The change is the difference of the body's volumes, each integrated within about
        // 1e-10 of itself over faces of revolution of a Bezier.
        EXPECT_NEAR(change, expected, std::max(1e-8 * expected, 2e-10 * before)) << c.name;
        std::printf("%s: volume %.9g, section %.9g (area %.6g), error %.2e\n", c.name, change, expected, std::abs(area),
                    change - expected);
        // The round's face: through the contacts' circles, each on its own face at its own
        // set-back (swapped they are not), and through the conic all round.
        Gathered after = gather(b);
        TopoDS_Face round;
        for (int i = 0; i < after.faces.count(); ++i)
            if (marks_of(after.faces[i]).empty()) {
                EXPECT_TRUE(round.IsNull()) << c.name;
                round = TopoDS::Face(kit::shape_of(after.faces[i]));
            }
        ASSERT_FALSE(round.IsNull()) << c.name;
        auto off = [&](const gp_XY& q, double angle) {
            gp_Pnt x(q.X() * std::cos(angle), q.X() * std::sin(angle), q.Y());
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(x).Vertex(), round);
            return d.IsDone() ? d.Value() : 1e9;
        };
        double worst = 0;
        for (int i = 0; i < 12; ++i) {
            double angle = 0.3 + 2 * M_PI * i / 12;
            for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                double b0 = (1 - t) * (1 - t), b1 = 2 * t * (1 - t) * weight, b2 = t * t;
                worst = std::max(worst, off((b0 * a + b1 * apex + b2 * z) / (b0 + b1 + b2), angle));
            }
            if (c.ds != c.dc) {
                EXPECT_GT(off(c.flat.at(c.edge, c.dc), angle), 1e-2) << c.name;
            }
        }
        EXPECT_LT(worst, 1e-7) << c.name;
        for (TopExp_Explorer x(round, TopAbs_EDGE); x.More(); x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            if (k.GetType() != GeomAbs_Circle) continue;
            gp_XY at(k.Circle().Radius(), k.Circle().Location().Z());
            EXPECT_LT(std::min((at - a).Modulus(), (at - z).Modulus()), 1e-7) << c.name;
        }
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// One side of a section across a straight edge along z, in the plane z = 0: a plane leaving
// the edge's point in direction (ux, uy), or a cylinder about (cx, cy) turning `turn` (+1
// anticlockwise) from the point.
struct Side {
    bool cylinder;
    double ux, uy, cx, cy;
    int turn;
};

// The contact on a side at set-back d, the tangent there away from the edge, and n + 1 points
// of the leg from the edge's point to it.
void side_at(const Side& s, gp_XY p, double d, gp_XY& contact, gp_XY& away, std::vector<gp_XY>& leg, int n) {
    leg.clear();
    if (!s.cylinder) {
        gp_XY u(s.ux, s.uy);
        contact = p + d * u;
        away = u;
        for (int i = 0; i <= n; ++i) leg.push_back(p + (d * i / n) * u);
        return;
    }
    gp_XY r = p - gp_XY(s.cx, s.cy);
    double radius = r.Modulus(), start = std::atan2(r.Y(), r.X()), sweep = s.turn * d / radius;
    for (int i = 0; i <= n; ++i) {
        double a = start + sweep * i / n;
        leg.push_back(gp_XY(s.cx + radius * std::cos(a), s.cy + radius * std::sin(a)));
    }
    contact = leg.back();
    double a = start + sweep;
    away = gp_XY(-std::sin(a), std::cos(a)) * s.turn;
}

// The quadratic from a to b, apex m, middle weight w, at t (points in the plane or in space).
template <class P>
P conic_at(P a, P m, P b, double w, double t) {
    double b0 = (1 - t) * (1 - t), b1 = 2 * w * t * (1 - t), b2 = t * t;
    return (b0 * a + b1 * m + b2 * b) / (b0 + b1 + b2);
}

TEST_F(Blends, ConicRoundsAlongCylindersHaveTheirSectionAndSetBacks) {
    auto cylinder = [] { return BRepPrimAPI_MakeCylinder(5, 10).Shape(); };
    const double x2 = std::sqrt(21.0);
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        double px, py;  // the edge, from z = 0 to 10
        Side one, two;  // the edge's faces
        double sign;    // -1 cut, +1 filled
        double dp, dc;  // set-backs on the faces one and two
        bool ellipse;   // a rotational ellipse, else two sides each constant
    } cases[] = {
        {"half cylinder, right angle",
         [&] { return half_cylinder(); },
         5, 0, {false, -1, 0, 0, 0, 0}, {true, 0, 0, 0, 0, +1}, -1, 2, 1, true},
        {"cylinder cut aslant of its axis, obtuse",
         [&] { return BRepAlgoAPI_Common(cylinder(), BRepPrimAPI_MakeBox(gp_Pnt(-6, -6, -1), 12, 8, 12).Shape()).Shape(); },
         -x2, 2, {false, 1, 0, 0, 0, 0}, {true, 0, 0, 0, 0, +1}, -1, 1, 2.5, false},
        {"boss on a plate, concave",
         [&] { return BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(gp_Pnt(-10, -10, 0), 20, 10, 10).Shape(), cylinder()).Shape(); },
         5, 0, {false, 1, 0, 0, 0, 0}, {true, 0, 0, 0, 0, +1}, +1, 1.5, 1, true},
        {"two cylinders, concave",
         [&] {
             TopoDS_Shape other = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(6, 0, 0), gp::DZ()), 5, 10).Shape();
             return BRepAlgoAPI_Fuse(cylinder(), other).Shape();
         },
         3, 4, {true, 0, 0, 0, 0, +1}, {true, 0, 0, 6, 0, -1}, +1, 1, 1.5, false},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        EDGE* e = edge_between(b, {c.px, c.py, 0}, {c.px, c.py, 10});
        ASSERT_TRUE(e) << c.name;
        Gathered g = gather(b);
        ENTITY_LIST faces;
        ASSERT_TRUE(done(api_get_faces(e, faces)));
        ENTITY* first = g.faces.lookup(faces[0]) < g.faces.lookup(faces[1]) ? faces[0] : faces[1];
        // The section worked out in the plane: contacts, the apex where their tangents meet.
        gp_XY p(c.px, c.py), ca, cb, ta, tb;
        std::vector<gp_XY> la, lb;
        const int n = 20000;
        side_at(c.one, p, c.dp, ca, ta, la, n);
        side_at(c.two, p, c.dc, cb, tb, lb, n);
        // Whether the body's first face of the edge is face one: the contact one lies on it.
        GeomAPI_ProjectPointOnSurf on(gp_Pnt(ca.X(), ca.Y(), 5), BRep_Tool::Surface(TopoDS::Face(kit::shape_of(first))));
        bool one_first = on.NbPoints() > 0 && on.LowerDistance() < 1e-9;
        double d1 = one_first ? c.dp : c.dc, d2 = one_first ? c.dc : c.dp;
        double before = exact_volume(b);
        ENTITY_LIST l = list_of({e});
        var_radius *r = nullptr, *r2 = nullptr;
        if (c.ellipse) r = var_rad_rot_ellipse(d1, d2, d1, d2, 0, 0, 1);
        else {
            r = var_rad_two_ends(d1, d1);
            r2 = var_rad_two_ends(d2, d2);
        }
        ASSERT_TRUE(done(api_set_abh_blends(l, r, r2, nullptr, nullptr, e, e))) << c.name;
        delete r;
        delete r2;
        ASSERT_TRUE(done(api_fix_blends(l))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        double det = ta.X() * (-tb.Y()) - ta.Y() * (-tb.X());
        gp_XY gap = cb - ca;
        double s = (gap.X() * (-tb.Y()) - gap.Y() * (-tb.X())) / det;
        gp_XY apex = ca + s * ta;  // the tangents meet behind the contacts
        double w = std::sin(std::acos(std::clamp(ta.Dot(tb), -1.0, 1.0)) / 2);
        std::vector<gp_XY> ring(la);
        for (int i = 1; i < n; ++i) ring.push_back(conic_at(ca, apex, cb, w, double(i) / n));
        for (auto it = lb.rbegin(); it != lb.rend(); ++it) ring.push_back(*it);
        double area = 0;
        for (std::size_t i = 0; i < ring.size(); ++i) area += ring[i].Crossed(ring[(i + 1) % ring.size()]);
        area = std::abs(area) / 2;
        EXPECT_NEAR((exact_volume(b) - before) * c.sign, 10 * area, 1e-7 * 10 * area) << c.name;
        std::printf("%s: section area %.9f, volume error %.2e\n", c.name, area,
                    (exact_volume(b) - before) * c.sign - 10 * area);
        // The set-backs: a vertex of the body at each contact on the end face; a cut leaves none
        // at the edge (a filling's ends are faces of their own beside the end faces).
        TopoDS_Shape result = kit::shape_of(b);
        auto nearest = [&](const gp_Pnt& q) {
            double best = 1e9;
            for (TopExp_Explorer x(result, TopAbs_VERTEX); x.More(); x.Next())
                best = std::min(best, BRep_Tool::Pnt(TopoDS::Vertex(x.Current())).Distance(q));
            return best;
        };
        for (double z : {0.0, 10.0}) {
            EXPECT_LT(nearest(gp_Pnt(ca.X(), ca.Y(), z)), 1e-7) << c.name << " contact one";
            EXPECT_LT(nearest(gp_Pnt(cb.X(), cb.Y(), z)), 1e-7) << c.name << " contact two";
            if (c.sign < 0) {
                EXPECT_GT(nearest(gp_Pnt(p.X(), p.Y(), z)), 0.5) << c.name << " edge";
            }
        }
        // The section at stations: points of the conic on the body's faces.
        TopoDS_Compound skin;
        BRep_Builder builder;
        builder.MakeCompound(skin);
        for (TopExp_Explorer x(result, TopAbs_FACE); x.More(); x.Next()) builder.Add(skin, x.Current());
        for (double z : {2.5, 5.0, 7.5})
            for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
                gp_XY q = conic_at(ca, apex, cb, w, t);
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(gp_Pnt(q.X(), q.Y(), z)).Vertex(), skin);
                ASSERT_TRUE(d.IsDone());
                EXPECT_LT(d.Value(), 1e-7) << c.name << " z " << z << " t " << t;
            }
        api_delent(b);
    }
}

// A solid whose top is the plane through (0, 0, h) with normal n and a cylinder of radius R
// about z: the cylinder cut aslant (convex edge), or standing as a boss on a plate cut so
// (concave edge). Their edge is the ellipse where the plane meets the cylinder.
struct Aslant {
    gp_Dir n;
    double h, radius;
    bool boss;
    bool splines = false;  // every face and edge a B-spline
    bool half = false;     // only its half y >= 0: the edge ends on the wall y = 0
    // With half: the part inside the cylinder of this radius about wall_axis instead, the edge
    // ending on that curved wall.
    double wall = 0;
    gp_Ax1 wall_axis = gp::OZ();
    // With splines and a curved wall: the wall kept exact, the whole shape made B-splines before
    // its part inside the wall is taken.
    bool exact_wall = false;
    // With a wall about an upright axis: the wall's section the ellipse of semi-axes wall along
    // x and this along y instead of the circle.
    double wall_y = 0;
    // How far inside the part kept the point lies (negative outside); within the wall's
    // ellipse, the wall times one less the point's ellipse radius.
    double inside_wall(const gp_Pnt& q) const {
        if (!(wall > 0)) return q.Y();
        if (wall_y > 0) {
            gp_Vec d(wall_axis.Location(), q);
            return wall * (1 - std::hypot(d.X() / wall, d.Y() / wall_y));
        }
        return wall - gp_Lin(wall_axis).Distance(q);
    }
    // The solid whose inside is the part kept.
    TopoDS_Shape kept(double below, double height) const {
        if (!(wall > 0)) return BRepPrimAPI_MakeBox(gp_Pnt(-60, 0, below), 120, 60, height).Shape();
        if (wall_y > 0) {
            gp_Pnt from = wall_axis.Location().Translated(gp_Vec(0, 0, -80));
            bool x_major = wall >= wall_y;
            gp_Elips e(gp_Ax2(from, gp::DZ(), x_major ? gp::DX() : gp::DY()), std::max(wall, wall_y),
                       std::min(wall, wall_y));
            TopoDS_Wire w = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(e).Edge()).Wire();
            return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w, Standard_True).Face(), gp_Vec(0, 0, 160)).Shape();
        }
        gp_Pnt from = wall_axis.Location().Translated(-80 * gp_Vec(wall_axis.Direction()));
        return BRepPrimAPI_MakeCylinder(gp_Ax2(from, wall_axis.Direction()), wall, 160).Shape();
    }
    TopoDS_Shape make() const {
        if (splines && exact_wall && half && wall > 0) {
            Aslant whole = *this;
            whole.half = false;
            TopoDS_Shape s = BRepBuilderAPI_NurbsConvert(whole.make_exact()).Shape();
            return BRepAlgoAPI_Common(s, boss ? kept(h - 40, 80) : kept(-1, h + 40)).Shape();
        }
        TopoDS_Shape exact = make_exact();
        return splines ? BRepBuilderAPI_NurbsConvert(exact).Shape() : exact;
    }
    TopoDS_Shape make_exact() const {
        TopoDS_Face f = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, h), n), -60, 60, -60, 60).Face();
        TopoDS_Shape above = BRepPrimAPI_MakeHalfSpace(f, gp_Pnt(0, 0, h + 100)).Solid();
        if (!boss) {
            TopoDS_Shape cut = BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(radius, h + 30).Shape(), above).Shape();
            if (!half) return cut;
            if (!(wall > 0))
                return BRepAlgoAPI_Common(cut, BRepPrimAPI_MakeBox(gp_Pnt(-2 * radius, 0, -1), 4 * radius, 2 * radius, h + 40).Shape()).Shape();
            return BRepAlgoAPI_Common(cut, kept(-1, h + 40)).Shape();
        }
        TopoDS_Shape plate = BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(gp_Pnt(-20, -20, h - 30), 40, 40, 50).Shape(), above).Shape();
        TopoDS_Shape post = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, h - 15), gp::DZ()), radius, 35).Shape();
        TopoDS_Shape boss = BRepAlgoAPI_Fuse(plate, post).Shape();
        if (!half) return boss;
        if (!(wall > 0)) return BRepAlgoAPI_Common(boss, BRepPrimAPI_MakeBox(gp_Pnt(-30, 0, h - 40), 60, 30, 80).Shape()).Shape();
        return BRepAlgoAPI_Common(boss, kept(h - 40, 80)).Shape();
    }
    // The angles round the axis where the edge of the part kept starts and ends, the edge
    // running from the first to the second as the angle grows.
    std::pair<double, double> end_angles() const {
        if (!(wall > 0)) return {0, M_PI};
        auto g = [&](double a) {
            gp_Vec p, d1, d2;
            edge_at(a, p, d1, d2);
            return inside_wall(gp_Pnt(p.XYZ()));
        };
        double in = -1, out = -1;
        const int n = 3600;
        for (int i = 0; i < n; ++i) {
            double a = -M_PI + 2 * M_PI * i / n, b = a + 2 * M_PI / n;
            if ((g(a) >= 0) == (g(b) >= 0)) continue;
            bool entering = g(b) >= 0;
            for (int k = 0; k < 200; ++k) {
                double m = 0.5 * (a + b);
                ((g(m) >= 0) == entering ? b : a) = m;
            }
            (entering ? in : out) = 0.5 * (a + b);
        }
        if (out < in) out += 2 * M_PI;
        return {in, out};
    }
    // The edge's point at angle a round the axis, its first and second derivatives.
    void edge_at(double a, gp_Vec& p, gp_Vec& d1, gp_Vec& d2) const {
        double x = radius * std::cos(a), y = radius * std::sin(a);
        double zx = -n.X() / n.Z(), zy = -n.Y() / n.Z();
        p = gp_Vec(x, y, h + zx * x + zy * y);
        d1 = gp_Vec(-y, x, -zx * y + zy * x);
        d2 = gp_Vec(-x, -y, -zx * x - zy * y);
    }
    // Whether the face lies on the aslant plane, on the cylinder or on the plane z = 0.
    int on(const TopoDS_Face& f) const {
        BRepAdaptor_Surface s(f);
        int where = 0;
        for (double k : {0.3, 0.5, 0.7}) {
            gp_Pnt q = s.Value(s.FirstUParameter() + k * (s.LastUParameter() - s.FirstUParameter()),
                               s.FirstVParameter() + k * (s.LastVParameter() - s.FirstVParameter()));
            int here = std::abs(gp_Vec(n).Dot(gp_Vec(gp_Pnt(0, 0, h), q))) < 1e-7             ? 1
                       : std::abs(std::hypot(q.X(), q.Y()) - radius) < 1e-7                    ? 2
                       : std::abs(q.Z()) < 1e-7                                              ? 3
                                                                                             : 0;
            if (k != 0.3 && here != where) return 0;
            where = here;
        }
        return where;
    }
};

// The aslant body's edge between its plane and its cylinder, and whether the plane is the first
// of the edge's two faces in the body's order; null if there is none.
EDGE* aslant_edge(BODY* b, const Aslant& shape, bool& plane_first) {
    Gathered g = gather(b);
    for (int i = 0; i < g.edges.count(); ++i) {
        ENTITY_LIST two;
        if (!api_get_faces(g.edges[i], two).ok() || two.count() != 2) continue;
        if (shape.on(TopoDS::Face(kit::shape_of(two[0]))) + shape.on(TopoDS::Face(kit::shape_of(two[1]))) != 3)
            continue;
        ENTITY* first = g.faces.lookup(two[0]) < g.faces.lookup(two[1]) ? two[0] : two[1];
        plane_first = shape.on(TopoDS::Face(kit::shape_of(first))) == 1;
        return static_cast<EDGE*>(g.edges[i]);
    }
    return nullptr;
}

// The section of the round at angle a in the plane square to the edge, worked out on its own:
// the contact on the plane straight across it, the one on the cylinder along its trace (the
// angle round the axis a function of the height, the length summed over fine chords), the
// apex where their tangents meet, and the quadratic between. In the section's own axes (x
// towards the edge's centre of curvature): the region between the faces and the conic, its
// area and centroid; and the points in space.
struct AslantSection {
    gp_Pnt a, b, apex;
    double weight, area, centroid, curvature, speed;
    gp_Vec p, e1, e2;         // the section's axes: its origin on the edge, x and y
    std::vector<gp_XY> ring;  // the region's boundary in them
};

AslantSection aslant_section(const Aslant& s, double angle, double on_plane, double on_cylinder) {
    gp_Vec p, d1, d2;
    s.edge_at(angle, p, d1, d2);
    AslantSection out;
    out.speed = d1.Magnitude();
    gp_Vec t = d1 / out.speed;
    gp_Vec k = (d2 - d2.Dot(t) * t) / (out.speed * out.speed);
    out.curvature = k.Magnitude();
    gp_Vec e1 = k / out.curvature, e2 = t.Crossed(e1);
    gp_Vec radial(std::cos(angle), std::sin(angle), 0);
    // The plane: across it, away from the cylinder's inside for a boss, into it for a cut.
    gp_Vec u = t.Crossed(gp_Vec(s.n)).Normalized();
    if (u.Dot(radial) * (s.boss ? 1 : -1) < 0) u.Reverse();
    gp_Vec a = p + on_plane * u;
    // The cylinder: downwards for a cut, upwards for a boss.
    double rho = std::hypot(t.X(), t.Y()), alpha = std::atan2(t.Y(), t.X());
    double sigma = std::sin(angle - alpha) < 0 ? -1 : 1;
    auto trace = [&](double z) {
        double c = std::clamp((p.X() * t.X() + p.Y() * t.Y() - (z - p.Z()) * t.Z()) / (s.radius * rho), -1.0, 1.0);
        double f = alpha + sigma * std::acos(c);
        return gp_Vec(s.radius * std::cos(f), s.radius * std::sin(f), z);
    };
    const double dz = (s.boss ? 1 : -1) * on_cylinder / 20000;
    std::vector<gp_Vec> up{p};
    double length = 0;
    for (int i = 1; length < on_cylinder; ++i) {
        gp_Vec q = trace(p.Z() + i * dz);
        double l = (q - up.back()).Magnitude();
        if (length + l >= on_cylinder) {
            double f = (on_cylinder - length) / l;
            up.push_back(up.back() + f * (q - up.back()));
            break;
        }
        length += l;
        up.push_back(q);
    }
    gp_Vec b = up.back();
    gp_Vec wb = (trace(b.Z() + 1e-6 * dz / std::abs(dz)) - trace(b.Z() - 1e-6 * dz / std::abs(dz))).Normalized();
    if (wb.Dot(b - up[up.size() - 2]) < 0) wb.Reverse();
    // The apex: a - s1 u = b - s2 wb.
    double c = u.Dot(wb), det = c * c - 1;
    gp_Vec gap = a - b;
    double b1 = u.Dot(gap), b2 = wb.Dot(gap);
    double s1 = (-b1 + c * b2) / det;
    gp_Vec m = a - s1 * u;
    out.a = gp_Pnt(a.XYZ());
    out.b = gp_Pnt(b.XYZ());
    out.apex = gp_Pnt(m.XYZ());
    out.weight = std::sin(u.Angle(wb) / 2);
    auto flat = [&](const gp_Vec& q) { return gp_XY((q - p).Dot(e1), (q - p).Dot(e2)); };
    std::vector<gp_XY> ring;
    for (int i = 0; i < 200; ++i) ring.push_back(flat(p + (on_plane * i / 200) * u));
    for (int i = 0; i < 4000; ++i) ring.push_back(conic_at(flat(a), flat(m), flat(b), out.weight, i / 4000.0));
    for (size_t i = up.size() - 1; i > 0; --i) ring.push_back(flat(up[i]));
    double area = 0, mx = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const gp_XY &q = ring[i], &r = ring[(i + 1) % ring.size()];
        double cross = q.X() * r.Y() - r.X() * q.Y();
        area += cross / 2;
        mx += (q.X() + r.X()) * cross / 6;
    }
    out.area = std::abs(area);
    out.centroid = mx / area;
    out.p = p;
    out.e1 = e1;
    out.e2 = e2;
    out.ring = std::move(ring);
    return out;
}

// The section's part inside the part of the shape kept (where y >= 0 in space, or inside its
// wall): its area, and its first moment about the section's y axis; the ring clipped there,
// each crossing found by bisection and, between a way out and the way back in, the wall's
// trace in the section's plane followed by points pulled onto it by Newton's method.
std::pair<double, double> aslant_part_above_wall(const AslantSection& s, const Aslant& shape) {
    auto g = [&](const gp_XY& q) { return shape.inside_wall(gp_Pnt((s.p + q.X() * s.e1 + q.Y() * s.e2).XYZ())); };
    // From a point inside.
    size_t start = 0;
    while (start < s.ring.size() && g(s.ring[start]) < 0) ++start;
    if (start == s.ring.size()) return {0, 0};
    std::vector<gp_XY> in;
    gp_XY left;
    for (size_t j = 0; j < s.ring.size(); ++j) {
        const gp_XY &q = s.ring[(start + j) % s.ring.size()], &r = s.ring[(start + j + 1) % s.ring.size()];
        double hq = g(q), hr = g(r);
        if (hq >= 0) in.push_back(q);
        if ((hq >= 0) == (hr >= 0)) continue;
        gp_XY a = q, b = r;
        for (int k = 0; k < 100; ++k) {
            gp_XY m = 0.5 * (a + b);
            ((g(m) >= 0) == (hq >= 0) ? a : b) = m;
        }
        gp_XY x = 0.5 * (a + b);
        if (hq < 0) {
            const int n = 2000;
            for (int i = 1; i < n; ++i) {
                gp_XY m = left + (x - left) * (double(i) / n);
                for (int k = 0; k < 20; ++k) {
                    const double h = 1e-6;
                    gp_XY grad((g(m + gp_XY(h, 0)) - g(m - gp_XY(h, 0))) / (2 * h),
                               (g(m + gp_XY(0, h)) - g(m - gp_XY(0, h))) / (2 * h));
                    m -= grad * (g(m) / grad.SquareModulus());
                }
                in.push_back(m);
            }
        } else
            left = x;
        in.push_back(x);
    }
    double area = 0, mx = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const gp_XY &q = in[i], &r = in[(i + 1) % in.size()];
        double cross = q.X() * r.Y() - r.X() * q.Y();
        area += cross / 2;
        mx += (q.X() + r.X()) * cross / 6;
    }
    return {std::abs(area), area < 0 ? -mx : mx};
}

TEST_F(Blends, ConicRoundsOfClosedCurvedEdgesHaveTheirSectionsAndVolume) {
    struct Case {
        const char* name;
        Aslant shape;
        int kind;                       // 4 elliptic, 5 two-sided
        double on_plane, on_cylinder;   // set-backs
    } cases[] = {
        {"cylinder cut aslant, elliptic", {gp_Dir(-0.3, -0.2, 1), 20, 10, false}, 4, 2, 1},
        {"cylinder cut aslant, two-sided", {gp_Dir(-0.3, -0.2, 1), 20, 10, false}, 5, 1, 2.5},
        {"cylinder cut aslant, equal", {gp_Dir(0.4, 0, 1), 20, 10, false}, 4, 1.5, 1.5},
        {"boss on an inclined plate, elliptic", {gp_Dir(0.2, -0.25, 1), 0, 4, true}, 4, 1, 2},
        {"boss on an inclined plate, two-sided", {gp_Dir(0.2, -0.25, 1), 0, 4, true}, 5, 2, 0.8},
        {"B-spline cylinder cut aslant, elliptic", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, true}, 4, 2, 1},
        {"B-spline cylinder cut aslant, two-sided", {gp_Dir(0.25, 0.3, 1), 20, 8, false, true}, 5, 1, 2.5},
        {"B-spline boss on an inclined plate, two-sided", {gp_Dir(0.2, -0.25, 1), 0, 4, true, true}, 5, 2, 0.8},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.shape.make());
        number_faces(b);
        bool plane_first = false;
        EDGE* e = aslant_edge(b, c.shape, plane_first);
        ASSERT_TRUE(e) << c.name;
        double d1 = plane_first ? c.on_plane : c.on_cylinder, d2 = plane_first ? c.on_cylinder : c.on_plane;
        double before = exact_volume(b);
        ENTITY_LIST l = list_of({e});
        outcome o = fix_constant_conic(b, l, c.kind, d1, d2, e);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        // The volume: each section's area carried round its centroid's path.
        double expected = round_volume<AslantSection>(
            720, [&](double u) { return aslant_section(c.shape, u, c.on_plane, c.on_cylinder); });
        double change = (exact_volume(b) - before) * (c.shape.boss ? 1 : -1);
        EXPECT_NEAR(change, expected, 1e-6 * expected) << c.name;
        std::printf("%s: volume %.9g, sections %.9g, error %.2e\n", c.name, change, expected, change - expected);
        // At twelve stations the contacts at their set-backs on their own faces, the conic
        // between: each on the round's face; the set-backs swapped are not.
        // Every face but the round's keeps its number.
        TopoDS_Face round;
        Gathered after = gather(b);
        for (int i = 0; i < after.faces.count(); ++i) {
            TopoDS_Face f = TopoDS::Face(kit::shape_of(after.faces[i]));
            GeomAbs_SurfaceType type = BRepAdaptor_Surface(f).GetType();
            // The plate's sides made B-splines are flat.
            bool flat = GeomLib_IsPlanarSurface(BRep_Tool::Surface(f), 1e-7).IsPlanar();
            if (type != GeomAbs_Plane && type != GeomAbs_Cylinder && !c.shape.on(f) && !flat) {
                EXPECT_TRUE(round.IsNull()) << c.name;
                round = f;
            } else
                EXPECT_NE(marks_of(after.faces[i]), "") << c.name << " face " << i;
        }
        ASSERT_FALSE(round.IsNull()) << c.name;
        auto off = [&](const gp_Pnt& q) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), round);
            return d.IsDone() ? d.Value() : 1e9;
        };
        double worst = 0;
        for (int i = 0; i < 12; ++i) {
            double angle = 0.1 + 2 * M_PI * i / 12;
            AslantSection s = aslant_section(c.shape, angle, c.on_plane, c.on_cylinder);
            for (double t : {0.0, 0.3, 0.5, 0.7, 1.0}) {
                gp_XYZ q = conic_at(s.a.XYZ(), s.apex.XYZ(), s.b.XYZ(), s.weight, t);
                worst = std::max(worst, off(gp_Pnt(q)));
            }
            if (c.on_plane != c.on_cylinder) {
                AslantSection swapped = aslant_section(c.shape, angle, c.on_cylinder, c.on_plane);
                EXPECT_GT(off(swapped.a), 1e-2) << c.name << " at " << angle;
            }
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: section off the conic by %.2e\n", c.name, worst);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// A cone about z (its apex, and its base circle of radius r at height z0) cut by a plane
// through p0 square to n: the edge where they meet and its section at the cone's angle u,
// worked out apart from the kit. The contact on the plane lies straight across the edge, the
// one on the cone along the cone's trace in the section plane: the curve where the cone's
// implicit equation vanishes in that plane, followed by Runge-Kutta steps along its unit
// tangent, each brought back onto the curve.
struct ConeCut {
    gp_Pnt apex;
    double r, z0;
    gp_Pnt p0;
    gp_Dir n;
    bool boss;  // the plane's face outside the cone and the cone's above it: a filling

    gp_Vec base(double u, int k = 0) const {
        double c = std::cos(u), s = std::sin(u);
        if (k == 0) return gp_Vec(r * c, r * s, z0 - apex.Z());
        if (k == 1) return gp_Vec(-r * s, r * c, 0);
        return gp_Vec(-r * c, -r * s, 0);
    }
    // The edge's point and its first two derivatives in u.
    void edge(double u, gp_Vec& e, gp_Vec& e1, gp_Vec& e2) const {
        gp_Vec nv(n), d = base(u), d1 = base(u, 1), d2 = base(u, 2);
        double k = nv.Dot(gp_Vec(apex, p0)), f = nv.Dot(d), f1 = nv.Dot(d1), f2 = nv.Dot(d2);
        double v = k / f, v1 = -k * f1 / (f * f), v2 = k * (2 * f1 * f1 - f * f2) / (f * f * f);
        e = gp_Vec(apex.XYZ()) + v * d;
        e1 = v1 * d + v * d1;
        e2 = v2 * d + 2 * v1 * d1 + v * d2;
    }
    // x^2 + y^2 - rho(z)^2, and its gradient.
    double implicit(const gp_XYZ& x, gp_Vec& grad) const {
        double slope = r / (apex.Z() - z0), rho = slope * (apex.Z() - x.Z());
        grad = gp_Vec(2 * x.X(), 2 * x.Y(), 2 * rho * slope);
        return x.X() * x.X() + x.Y() * x.Y() - rho * rho;
    }
    TopoDS_Shape make() const {
        gp_Pln plane(p0, n);
        gp_Pnt inside = boss ? p0.Translated(-5 * gp_Vec(n)) : gp_Pnt(0, 0, z0 + 0.5);
        TopoDS_Shape half = BRepPrimAPI_MakeHalfSpace(BRepBuilderAPI_MakeFace(plane).Face(), inside).Solid();
        gp_Ax2 axis(gp_Pnt(0, 0, z0), gp::DZ());
        double height = apex.Z() - z0 - 1e-3 * (apex.Z() - z0) - 4;
        TopoDS_Shape cone = BRepPrimAPI_MakeCone(axis, r, r * (1 - height / (apex.Z() - z0)), height).Shape();
        if (!boss) return BRepAlgoAPI_Common(cone, half).Shape();
        TopoDS_Shape plate = BRepAlgoAPI_Common(BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, z0 - 1), 60, 60, 40).Shape(), half).Shape();
        return BRepAlgoAPI_Fuse(plate, cone).Shape();
    }
};

struct ConeSection {
    gp_Pnt a, b, apex;  // the contacts on the first face and the second, the conic's apex
    double weight, area, centroid, curvature, speed;
};

// A surface f = 0, f's value and gradient at a point.
using Implicit = std::function<double(const gp_XYZ&, gp_Vec&)>;

// The trace of the surface f = 0 in the plane through p square to t, from p into the side
// given, for the length d: Runge-Kutta steps along its unit tangent, each brought back onto
// it; its points, and in along the tangent at its end.
std::vector<gp_XYZ> implicit_trace(const Implicit& f, const gp_Pnt& p, const gp_Vec& t, const gp_Vec& side, double d,
                                   gp_Vec& along) {
    auto tangent = [&](const gp_XYZ& x, const gp_Vec& before) {
        gp_Vec grad;
        f(x, grad);
        gp_Vec in = grad - t * grad.Dot(t), w = t.Crossed(in).Normalized();
        return w.Dot(before) < 0 ? -w : w;
    };
    auto onto = [&](gp_XYZ x) {
        for (int i = 0; i < 4; ++i) {
            gp_Vec grad;
            double v = f(x, grad);
            gp_Vec in = grad - t * grad.Dot(t);
            x -= (v / in.SquareMagnitude()) * in.XYZ();
        }
        return x;
    };
    const int steps = int(std::ceil(d / 1e-3));
    const double h = d / steps;
    std::vector<gp_XYZ> trace{p.XYZ()};
    along = tangent(p.XYZ(), side);
    for (int i = 0; i < steps; ++i) {
        const gp_XYZ& x = trace.back();
        gp_Vec k1 = tangent(x, along), k2 = tangent(x + 0.5 * h * k1.XYZ(), k1), k3 = tangent(x + 0.5 * h * k2.XYZ(), k2),
               k4 = tangent(x + h * k3.XYZ(), k3);
        trace.push_back(onto(x + (h / 6) * (k1 + 2 * k2 + 2 * k3 + k4).XYZ()));
        along = tangent(trace.back(), k4);
    }
    return trace;
}

// The section at the edge's point (its first two derivatives e1, e2 along it) between two
// traces from it, each ending at a contact with its tangent there: the conic's apex where the
// tangents meet, and the region between the traces and the conic, in the section's axes (x
// along the edge's normal), by the shoelace sums.
ConeSection section_between(const gp_Pnt& p, const gp_Vec& e1, const gp_Vec& e2, const std::vector<gp_XYZ>& first,
                            const gp_Vec& w1, const std::vector<gp_XYZ>& second, const gp_Vec& w2) {
    ConeSection out;
    out.speed = e1.Magnitude();
    gp_Vec t = e1 / out.speed;
    out.curvature = e1.Crossed(e2).Magnitude() / std::pow(out.speed, 3);
    gp_Vec normal = e2 - t * e2.Dot(t);
    normal.Normalize();
    out.a = gp_Pnt(first.back());
    out.b = gp_Pnt(second.back());
    gp_Vec gap(out.b, out.a);
    double c = w1.Dot(w2), det = c * c - 1;
    double s1 = (-w1.Dot(gap) + c * w2.Dot(gap)) / det;
    out.apex = out.a.Translated(-s1 * w1);
    out.weight = std::sin(w1.Angle(w2) / 2);
    gp_Vec y = t.Crossed(normal);
    auto flat = [&](const gp_XYZ& q) { return gp_XY(gp_Vec(p.XYZ(), q).Dot(normal), gp_Vec(p.XYZ(), q).Dot(y)); };
    std::vector<gp_XY> ring;
    for (std::size_t i = 0; i + 1 < first.size(); ++i) ring.push_back(flat(first[i]));
    const int m = 4000;
    for (int i = 0; i <= m; ++i) ring.push_back(flat(conic_at(out.a.XYZ(), out.apex.XYZ(), out.b.XYZ(), out.weight, double(i) / m)));
    for (std::size_t i = second.size() - 2; i > 0; --i) ring.push_back(flat(second[i]));
    double area = 0, moment = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const gp_XY &q = ring[i], &r = ring[(i + 1) % ring.size()];
        double cross = q ^ r;
        area += cross / 2;
        moment += cross * (q.X() + r.X()) / 6;
    }
    out.area = std::abs(area);
    out.centroid = moment / area;
    return out;
}

ConeSection cone_section(const ConeCut& s, double u, double on_plane, double on_cone) {
    gp_Vec e, e1, e2;
    s.edge(u, e, e1, e2);
    gp_Pnt p(e.XYZ());
    gp_Vec t = e1.Normalized(), nv(s.n), across = t.Crossed(nv).Normalized();
    // Into the plane's face: toward the axis, or away from it for the boss's plate.
    gp_Vec to_axis(p, gp_Pnt(0, 0, p.Z()));
    if ((across.Dot(to_axis) > 0) == s.boss) across.Reverse();
    // The cone's trace into its face: below the plane, or above it on a boss.
    gp_Vec along;
    std::vector<gp_XYZ> cone = implicit_trace([&s](const gp_XYZ& x, gp_Vec& g) { return s.implicit(x, g); }, p, t,
                                              s.boss ? nv : -nv, on_cone, along);
    return section_between(p, e1, e2, {p.XYZ(), p.Translated(on_plane * across).XYZ()}, across, cone, along);
}

// A branch of radius 3 along z from (x0, 0, 0) on a pipe of radius r along x, on a ball of radius
// r about the origin, on a ring about z (its major radius x0, its minor r) or on a cone along x
// (its radius r at x = 0, growing 0.05 a unit), united (or a hole of radius 3 along z through
// it): the branch's foot (the hole's upper rim), worked out apart from the kit at the branch's
// angle u (the upper curve where the main surface meets x'^2 + y^2 = 9), its contacts traced on
// both surfaces. Either solid may be made a B-spline first (free-form faces of the same shape).
struct Tee {
    enum Main { pipe, ball, ring, cone };
    // branch_swept: the branch a prism over its circle made a B-spline, its side a surface of
    // linear extrusion (as a profile elevated).
    enum Spline { none, branch_spline, main_spline, branch_swept };
    double x0, r;
    Main kind;
    Spline spline = none;
    bool hole = false;
    // Only its half y >= 0, the plane of both axes: the foot an open edge ending on that wall,
    // square to it, its round half the whole foot's.
    bool half = false;
    static constexpr double slope = 0.05;  // of the cone

    // The foot at height z = sqrt(g(x, y)) over the branch's circle: g and its first two
    // derivatives in u give z's.
    void edge(double u, gp_Vec& e, gp_Vec& e1, gp_Vec& e2) const {
        double x = x0 + 3 * std::cos(u), y = 3 * std::sin(u), x1 = -y, y1 = x - x0, x2 = -(x - x0), y2 = -y;
        double g = 0, g1 = 0, g2 = 0;
        if (kind == pipe || kind == ball) {
            const double k = kind == ball ? 1 : 0;
            g = r * r - y * y - k * x * x;
            g1 = -2 * (y * y1 + k * x * x1);
            g2 = -2 * (y1 * y1 + y * y2 + k * (x1 * x1 + x * x2));
        } else if (kind == ring) {
            const double rho = std::hypot(x, y), rho1 = (x * x1 + y * y1) / rho,
                         rho2 = (x1 * x1 + y1 * y1 + x * x2 + y * y2 - rho1 * rho1) / rho;
            g = r * r - (rho - x0) * (rho - x0);
            g1 = -2 * (rho - x0) * rho1;
            g2 = -2 * (rho1 * rho1 + (rho - x0) * rho2);
        } else {
            const double c = r + slope * x;
            g = c * c - y * y;
            g1 = 2 * c * slope * x1 - 2 * y * y1;
            g2 = 2 * (slope * slope * x1 * x1 + c * slope * x2) - 2 * (y1 * y1 + y * y2);
        }
        double z = std::sqrt(g), z1 = g1 / (2 * z), z2 = (g2 / 2 - z1 * z1) / z;
        e = gp_Vec(x, y, z);
        e1 = gp_Vec(x1, y1, z1);
        e2 = gp_Vec(x2, y2, z2);
    }
    double main(const gp_XYZ& x, gp_Vec& g) const {
        if (kind == ring) {
            const double rho = std::hypot(x.X(), x.Y()), d = rho - x0;
            g = gp_Vec(2 * d * x.X() / rho, 2 * d * x.Y() / rho, 2 * x.Z());
            return d * d + x.Z() * x.Z() - r * r;
        }
        if (kind == cone) {
            const double c = r + slope * x.X();
            g = gp_Vec(-2 * c * slope, 2 * x.Y(), 2 * x.Z());
            return x.Y() * x.Y() + x.Z() * x.Z() - c * c;
        }
        double k = kind == ball ? 1 : 0;
        g = gp_Vec(2 * k * x.X(), 2 * x.Y(), 2 * x.Z());
        return k * x.X() * x.X() + x.Y() * x.Y() + x.Z() * x.Z() - r * r;
    }
    double branch(const gp_XYZ& x, gp_Vec& g) const {
        g = gp_Vec(2 * (x.X() - x0), 2 * x.Y(), 0);
        return (x.X() - x0) * (x.X() - x0) + x.Y() * x.Y() - 9;
    }
    TopoDS_Shape make() const {
        TopoDS_Shape on =
            kind == ball   ? BRepPrimAPI_MakeSphere(r).Shape()
            : kind == ring ? BRepPrimAPI_MakeTorus(x0, r).Shape()
            : kind == cone ? BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(-20, 0, 0), gp::DX()), r - 20 * slope, r + 20 * slope, 40).Shape()
                           : BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-20, 0, 0), gp::DX()), r, 40).Shape();
        const double from = hole ? -r - 5 : 0;
        TopoDS_Shape up = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x0, 0, from), gp::DZ()), 3, r + 5 - from).Shape();
        if (spline == branch_swept) {
            Handle(Geom_Curve) c = GeomConvert::CurveToBSplineCurve(
                new Geom_TrimmedCurve(new Geom_Circle(gp_Ax2(gp_Pnt(x0, 0, from), gp::DZ()), 3), 0, 2 * M_PI));
            TopoDS_Wire w = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c).Edge()).Wire();
            up = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w, Standard_True).Face(), gp_Vec(0, 0, r + 5 - from)).Shape();
        }
        if (spline == main_spline) on = BRepBuilderAPI_NurbsConvert(on).Shape();
        if (spline == branch_spline) up = BRepBuilderAPI_NurbsConvert(up).Shape();
        TopoDS_Shape whole = hole ? BRepAlgoAPI_Cut(on, up).Shape() : BRepAlgoAPI_Fuse(on, up).Shape();
        if (!half) return whole;
        return BRepAlgoAPI_Common(whole, BRepPrimAPI_MakeBox(gp_Pnt(-50, 0, -50), 100, 50, 100).Shape()).Shape();
    }
    // Whether the face lies on the branch's cylinder, or on the main surface.
    bool on_surface(const TopoDS_Face& f, bool of_branch) const {
        BRepAdaptor_Surface s(f);
        gp_Vec g;
        for (double k : {0.3, 0.6}) {
            gp_Pnt q = s.Value(s.FirstUParameter() + k * (s.LastUParameter() - s.FirstUParameter()),
                               s.FirstVParameter() + k * (s.LastVParameter() - s.FirstVParameter()));
            if (std::abs(of_branch ? branch(q.XYZ(), g) : main(q.XYZ(), g)) > 1e-6) return false;
        }
        return true;
    }
    // The contacts on the main surface (out from the branch) and up the branch (out of the
    // main solid), or down the hole.
    ConeSection section(double u, double on_main, double on_branch) const {
        gp_Vec e, e1, e2, g1, g2, w1, w2;
        edge(u, e, e1, e2);
        gp_Pnt p(e.XYZ());
        branch(p.XYZ(), g2);
        main(p.XYZ(), g1);
        if (hole) g1.Reverse();
        std::vector<gp_XYZ> a = implicit_trace([this](const gp_XYZ& x, gp_Vec& g) { return main(x, g); }, p,
                                               e1.Normalized(), g2, on_main, w1),
                            b = implicit_trace([this](const gp_XYZ& x, gp_Vec& g) { return branch(x, g); }, p,
                                               e1.Normalized(), g1, on_branch, w2);
        return section_between(p, e1, e2, a, w1, b, w2);
    }
};

// The round's face (the one face without marks that is not a plane) through the conic of the
// section at each of twelve stations (i from 0), worked out apart; not through the contact of
// the section with its set-backs swapped, where they are apart. The body is then read back
// whole and deleted.
void expect_round_through_sections(BODY* b, const char* name,
                                   const std::function<ConeSection(int, bool swapped, bool& apart)>& section) {
    TopoDS_Face round;
    Gathered after = gather(b);
    for (int i = 0; i < after.faces.count(); ++i) {
        TopoDS_Face f = TopoDS::Face(kit::shape_of(after.faces[i]));
        if (marks_of(after.faces[i]).empty() && BRepAdaptor_Surface(f).GetType() != GeomAbs_Plane) {
            EXPECT_TRUE(round.IsNull()) << name;
            round = f;
        }
    }
    ASSERT_FALSE(round.IsNull()) << name;
    auto off = [&](const gp_Pnt& q) {
        BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), round);
        return d.IsDone() ? d.Value() : 1e9;
    };
    double worst = 0;
    for (int i = 0; i < 12; ++i) {
        bool apart = false;
        ConeSection s = section(i, false, apart);
        for (double t : {0.0, 0.3, 0.5, 0.7, 1.0})
            worst = std::max(worst, off(gp_Pnt(conic_at(s.a.XYZ(), s.apex.XYZ(), s.b.XYZ(), s.weight, t))));
        if (apart) {
            EXPECT_GT(off(section(i, true, apart).a), 1e-2) << name << " at station " << i;
        }
    }
    EXPECT_LT(worst, 2e-5) << name;
    std::printf("%s: section off the conic by %.2e\n", name, worst);
    expect_read_back_whole(b, name);
    api_delent(b);
}

TEST_F(Blends, ConicRoundsOfAConeCutAslantHaveTheirSectionsAndVolume) {
    // Halves are cut by the plane y = 0, which the edge crosses square where the cut's normal
    // has no y: the end faces are the end sections' planes, and a half's round half the whole.
    struct Case {
        const char* name;
        ConeCut shape;
        bool half;
        int kind;                     // 4 elliptic, 5 two-sided
        double on_plane, on_cone;     // set-backs, at the edge's start
        double plane_end, cone_end;   // and at its end (two-sided only)
    } cases[] = {
        {"cone cut aslant, elliptic", {gp_Pnt(0, 0, 19.2), 8, 0, gp_Pnt(0, 0, 6), gp_Dir(0.3, 0.1, 1), false}, false, 4, 1, 1.5, 1, 1.5},
        {"cone cut aslant, two-sided", {gp_Pnt(0, 0, 19.2), 8, 0, gp_Pnt(0, 0, 6), gp_Dir(-0.2, 0.25, 1), false}, false, 5, 1.8, 0.7, 1.8, 0.7},
        {"cone on an inclined plate, elliptic", {gp_Pnt(0, 0, 15), 6, -5, gp_Pnt(0, 0, 2), gp_Dir(0.2, -0.25, 1), true}, false, 4, 1.2, 0.8, 1.2, 0.8},
        {"half a cone cut aslant, elliptic", {gp_Pnt(0, 0, 19.2), 8, 0, gp_Pnt(0, 0, 6), gp_Dir(0.3, 0, 1), false}, true, 4, 1, 1.5, 1, 1.5},
        {"half a cone cut aslant, two-sided changing", {gp_Pnt(0, 0, 19.2), 8, 0, gp_Pnt(0, 0, 6), gp_Dir(0.3, 0, 1), false}, true, 5, 1, 1.5, 1.6, 0.8},
        {"half a cone on an inclined plate, two-sided changing", {gp_Pnt(0, 0, 15), 6, -5, gp_Pnt(0, 0, 2), gp_Dir(-0.25, 0, 1), true}, true, 5, 0.8, 1.2, 1.3, 0.9},
    };
    for (const Case& c : cases) {
        TopoDS_Shape shape = c.shape.make();
        if (c.half) shape = BRepAlgoAPI_Common(shape, BRepPrimAPI_MakeBox(gp_Pnt(-60, 0, -60), 120, 60, 120).Shape()).Shape();
        BODY* b = kit::make_registered_body(shape);
        number_faces(b);
        EDGE* e = nullptr;
        bool plane_first = false;
        Gathered g = gather(b);
        for (int i = 0; i < g.edges.count() && !e; ++i) {
            ENTITY_LIST two;
            if (!api_get_faces(g.edges[i], two).ok() || two.count() != 2) continue;
            GeomAbs_SurfaceType t0 = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(two[0]))).GetType(),
                                t1 = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(two[1]))).GetType();
            if (!((t0 == GeomAbs_Plane && t1 == GeomAbs_Cone) || (t0 == GeomAbs_Cone && t1 == GeomAbs_Plane))) continue;
            gp_Pln plane = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(t0 == GeomAbs_Plane ? two[0] : two[1]))).Plane();
            if (!plane.Axis().Direction().IsParallel(c.shape.n, 1e-9)) continue;
            ENTITY* first = g.faces.lookup(two[0]) < g.faces.lookup(two[1]) ? two[0] : two[1];
            plane_first = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(first))).GetType() == GeomAbs_Plane;
            e = static_cast<EDGE*>(g.edges[i]);
        }
        ASSERT_TRUE(e) << c.name;
        TopoDS_Edge te = TopoDS::Edge(kit::shape_of(e));
        ASSERT_EQ(TopExp::FirstVertex(te).IsSame(TopExp::LastVertex(te)), !c.half) << c.name;
        // A half's edge runs from u = 0 (x > 0) to pi, or back.
        const bool forward = BRep_Tool::Pnt(TopExp::FirstVertex(te)).X() > 0;
        double before = exact_volume(b);
        ENTITY_LIST l = list_of({e});
        var_radius* r;
        var_radius* second = nullptr;
        if (c.kind == 4) {
            double d1 = plane_first ? c.on_plane : c.on_cone, d2 = plane_first ? c.on_cone : c.on_plane;
            r = var_rad_rot_ellipse(d1, d2, d1, d2, 0, 0, 1);
        } else {
            r = plane_first ? var_rad_two_ends(c.on_plane, c.plane_end) : var_rad_two_ends(c.on_cone, c.cone_end);
            second = plane_first ? var_rad_two_ends(c.on_cone, c.cone_end) : var_rad_two_ends(c.on_plane, c.plane_end);
        }
        ASSERT_TRUE(done(set_laws(l, r, second, e, e))) << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        // The set-backs at the cone's angle u: linear in arc length from the edge's start.
        const double top = c.half ? M_PI : 2 * M_PI;
        auto speed = [&](double u) {
            gp_Vec p, d1, d2;
            c.shape.edge(u, p, d1, d2);
            return d1.Magnitude();
        };
        auto length = [&](double u0, double u1) { return gauss_legendre(u0, u1, speed); };
        const double whole_length = length(0, top);
        auto set_backs = [&](double u, double& dp, double& dc) {
            double f = length(0, u) / whole_length;
            if (!forward) f = 1 - f;
            dp = c.on_plane + f * (c.plane_end - c.on_plane);
            dc = c.on_cone + f * (c.cone_end - c.on_cone);
        };
        // The volume: each section's area carried along the edge by its centroid's path (a
        // closed edge's sum periodic, a half's by Simpson's rule).
        const int n = 720;
        double expected = 0;
        for (int i = 0; i <= n; ++i) {
            if (!c.half && i == n) break;
            double u = top * i / n, dp, dc;
            set_backs(u, dp, dc);
            ConeSection s = cone_section(c.shape, u, dp, dc);
            double w = c.half ? (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) / 3.0 : 1;
            expected += w * s.area * (1 - s.curvature * s.centroid) * s.speed * top / n;
        }
        double change = (exact_volume(b) - before) * (c.shape.boss ? 1 : -1);
        EXPECT_NEAR(change, expected, 1e-6 * expected) << c.name;
        std::printf("%s: volume %.9g, sections %.9g, error %.2e\n", c.name, change, expected, change - expected);
        // A half's filling has caps of its own, flat. Off the round by about the square of
        // the set-backs' gap, the sections swapped are checked where the gap is wide.
        expect_round_through_sections(b, c.name, [&](int i, bool swapped, bool& apart) {
            double u = c.half ? M_PI * (i + 0.5) / 12 : 0.1 + 2 * M_PI * i / 12, dp, dc;
            set_backs(u, dp, dc);
            apart = std::abs(dp - dc) > 0.3;
            return swapped ? cone_section(c.shape, u, dc, dp) : cone_section(c.shape, u, dp, dc);
        });
    }
}

// The kernel leaves a branch's foot in two edges, split where it crosses a seam: both taken,
// the round goes all round as one, its section constant.
// The edges of the tee's foot (the hole's upper rim) and whether the main face is the first of
// their two faces in the body's order.
ENTITY_LIST foot_edges(BODY* b, const Tee& tee, bool& main_first) {
    Gathered g = gather(b);
    ENTITY_LIST l;
    for (int i = 0; i < g.edges.count(); ++i) {
        ENTITY_LIST two;
        if (!api_get_faces(g.edges[i], two).ok() || two.count() != 2) continue;
        int main = -1, branch = -1;
        for (int k = 0; k < 2; ++k) {
            TopoDS_Face f = TopoDS::Face(kit::shape_of(two[k]));
            if (tee.on_surface(f, true)) branch = k;
            else if (tee.on_surface(f, false)) main = k;
        }
        BRepAdaptor_Curve rim(TopoDS::Edge(kit::shape_of(g.edges[i])));
        if (main < 0 || branch < 0 || rim.Value(0.5 * (rim.FirstParameter() + rim.LastParameter())).Z() < 0) continue;
        l.add(g.edges[i]);
        main_first = g.faces.lookup(two[main]) < g.faces.lookup(two[branch]);
    }
    return l;
}

// A round of the tee's foot: its set-backs on the main face and up the branch.
struct TeeRound {
    const char* name;
    Tee shape;
    int kind;                   // 4 elliptic, 5 two-sided
    double on_main, on_branch;  // set-backs
};

TEST_F(Blends, ConicRoundsOfAClosedCurveInPiecesAreMadeAsOne) {
    const TeeRound cases[] = {
        {"a branch's foot on a pipe, elliptic", {0, 5, Tee::pipe}, 4, 1.5, 1},
        {"a branch's foot on a pipe, two-sided", {0, 5, Tee::pipe}, 5, 0.8, 2},
        {"a boss's foot off a ball's axis, elliptic", {4, 10, Tee::ball}, 4, 1, 1.5},
        {"a branch's foot on a pipe, equal set-backs", {0, 5, Tee::pipe}, 4, 1.2, 1.2},
        // A free-form face and a cylinder or a sphere: both faces split along the contacts.
        {"a free-form branch's foot on a pipe, elliptic", {0, 5, Tee::pipe, Tee::branch_spline}, 4, 1.5, 1},
        {"a free-form branch's foot on a pipe, two-sided", {0, 5, Tee::pipe, Tee::branch_spline}, 5, 0.8, 2},
        // Its contact up the branch exactly on the branch's surface where the round's edge,
        // within the skin's stray of it, crosses it.
        {"a free-form branch's foot on a pipe, equal set-backs", {0, 5, Tee::pipe, Tee::branch_spline}, 4, 1.2, 1.2},
        {"a branch's foot on a free-form pipe, two-sided", {0, 5, Tee::pipe, Tee::main_spline}, 5, 1.2, 0.7},
        {"a free-form boss's foot off a ball's axis, elliptic", {4, 10, Tee::ball, Tee::branch_spline}, 4, 1, 1.5},
        {"a free-form hole's rim on a ball, two-sided", {4, 10, Tee::ball, Tee::branch_spline, true}, 5, 1.5, 0.8},
        {"a hole's rim on a free-form pipe, elliptic", {0, 5, Tee::pipe, Tee::main_spline, true}, 4, 0.6, 1.2},
        {"a free-form branch's foot on a ring, two-sided", {12, 5, Tee::ring, Tee::branch_spline}, 5, 1.2, 0.8},
        {"a free-form branch's foot on a cone, elliptic", {0, 7, Tee::cone, Tee::branch_spline}, 4, 1, 1.4},
        {"a swept branch's foot on a pipe, two-sided", {0, 5, Tee::pipe, Tee::branch_swept}, 5, 0.8, 2},
    };
    for (const TeeRound& c : cases) {
        const Tee& tee = c.shape;
        BODY* b = kit::make_registered_body(tee.make());
        number_faces(b);
        Gathered g = gather(b);
        bool main_first = false;
        ENTITY_LIST l = foot_edges(b, tee, main_first);
        ASSERT_EQ(l.count(), 2) << c.name;
        double d1 = main_first ? c.on_main : c.on_branch, d2 = main_first ? c.on_branch : c.on_main;
        double before = volume_gk(kit::shape_of(b));
        outcome o = fix_constant_conic(b, l, c.kind, d1, d2);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        // The volume: each section's area carried round the foot by its centroid's path.
        double expected =
            round_volume<ConeSection>(720, [&](double u) { return tee.section(u, c.on_main, c.on_branch); });
        double change = (volume_gk(kit::shape_of(b)) - before) * (tee.hole ? -1 : 1);
        EXPECT_NEAR(change, expected, 1e-6 * expected) << c.name;
        std::printf("%s: volume %.9g, sections %.9g, error %.2e\n", c.name, change, expected, change - expected);
        // One round face all round.
        EXPECT_EQ(gather(b).faces.count(), g.faces.count() + 1) << c.name;
        expect_round_through_sections(b, c.name, [&](int i, bool swapped, bool& apart) {
            double u = 0.1 + 2 * M_PI * i / 12;
            apart = c.on_main != c.on_branch;
            return swapped ? tee.section(u, c.on_branch, c.on_main) : tee.section(u, c.on_main, c.on_branch);
        });
    }
}

TEST_F(Blends, ConicRoundsOfHalfAFootBetweenAFreeFormFaceAndACurvedOneAreHalfTheWhole) {
    // The foot's half is one open edge between a B-spline face and a curved analytic one, its
    // curve the Boolean's fitted to it alone; the round runs on past its ends and the wall cuts
    // it. The body's own volume is measured only to its edges' tolerance (the half measured
    // against half the whole strays by up to 1.1e-5), so the half's round is checked against
    // the whole foot's, rounded and cut by the wall, and the whole foot's against its sections
    // worked out apart.
    const TeeRound cases[] = {
        {"half a free-form branch's foot on a pipe, elliptic", {0, 5, Tee::pipe, Tee::branch_spline, false, true}, 4,
         1.5, 1},
        {"half a branch's foot on a free-form pipe, two-sided", {0, 5, Tee::pipe, Tee::main_spline, false, true}, 5,
         1.2, 0.7},
        {"half a free-form boss's foot off a ball's axis, elliptic",
         {4, 10, Tee::ball, Tee::branch_spline, false, true}, 4, 1, 1.5},
        {"half a free-form hole's rim on a ball, two-sided", {4, 10, Tee::ball, Tee::branch_spline, true, true}, 5,
         1.5, 0.8},
        {"half a free-form branch's foot on a ring, two-sided", {12, 5, Tee::ring, Tee::branch_spline, false, true},
         5, 1.2, 0.8},
        {"half a free-form branch's foot on a cone, elliptic", {0, 7, Tee::cone, Tee::branch_spline, false, true}, 4,
         1, 1.4},
        // The branch's side swept along its axis, its seam on the wall.
        {"half a swept branch's foot on a pipe, elliptic", {0, 5, Tee::pipe, Tee::branch_swept, false, true}, 4, 1.5,
         1},
        {"half a swept boss's foot off a ball's axis, two-sided", {4, 10, Tee::ball, Tee::branch_swept, false, true},
         5, 1, 1.5},
        {"half a swept hole's rim on a ball, elliptic", {4, 10, Tee::ball, Tee::branch_swept, true, true}, 4, 1.5,
         0.8},

    };
    const TopoDS_Shape kept = BRepPrimAPI_MakeBox(gp_Pnt(-50, 0, -50), 100, 50, 100).Shape();
    for (const TeeRound& c : cases) {
        const Tee& tee = c.shape;
        const double sign = tee.hole ? -1 : 1;
        Tee whole_tee = tee;
        whole_tee.half = false;
        BODY* b = kit::make_registered_body(tee.make());
        BODY* whole = kit::make_registered_body(whole_tee.make());
        number_faces(b);
        const int faces = gather(b).faces.count();
        bool main_first = false, whole_main_first = false;
        ENTITY_LIST l = foot_edges(b, tee, main_first), lw = foot_edges(whole, whole_tee, whole_main_first);
        ASSERT_EQ(l.count(), 1) << c.name;
        ASSERT_EQ(lw.count(), 2) << c.name;
        const double before = volume_gk(kit::shape_of(b)), whole_before = volume_gk(kit::shape_of(whole));
        outcome o = fix_constant_conic(b, l, c.kind, main_first ? c.on_main : c.on_branch,
                                       main_first ? c.on_branch : c.on_main);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        ASSERT_TRUE(done(fix_constant_conic(whole, lw, c.kind, whole_main_first ? c.on_main : c.on_branch,
                                            whole_main_first ? c.on_branch : c.on_main)))
            << c.name;
        const double expected =
            round_volume<ConeSection>(720, [&](double u) { return tee.section(u, c.on_main, c.on_branch); });
        const double whole_change = (volume_gk(kit::shape_of(whole)) - whole_before) * sign;
        EXPECT_NEAR(whole_change, expected, 1e-6 * expected) << c.name;
        const double cut = volume_gk(BRepAlgoAPI_Common(kit::shape_of(whole), kept).Shape());
        const double change = (volume_gk(kit::shape_of(b)) - before) * sign, of_whole = (cut - before) * sign;
        EXPECT_NEAR(change, of_whole, 1e-6 * expected / 2) << c.name;
        std::printf("%s: volume %.9g, the whole's cut %.9g (%.2e), half the sections %.9g (%.2e)\n", c.name, change,
                    of_whole, change - of_whole, expected / 2, change - expected / 2);
        // The round's face, and a concave round's caps on the wall.
        EXPECT_EQ(gather(b).faces.count(), faces + (tee.hole ? 1 : 3)) << c.name;
        api_delent(whole);
        expect_round_through_sections(b, c.name, [&](int i, bool swapped, bool& apart) {
            double u = 0.1 + (M_PI - 0.2) * i / 11;
            apart = c.on_main != c.on_branch;
            return swapped ? tee.section(u, c.on_branch, c.on_main) : tee.section(u, c.on_main, c.on_branch);
        });
    }
}

// The edges of the body between the aslant plane and the cylinder.
std::vector<EDGE*> aslant_edges(BODY* b, const Aslant& shape) {
    std::vector<EDGE*> out;
    Gathered g = gather(b);
    for (int i = 0; i < g.edges.count(); ++i) {
        ENTITY_LIST two;
        EXPECT_TRUE(Kit::done(api_get_faces(g.edges[i], two)));
        if (two.count() == 2 &&
            shape.on(TopoDS::Face(kit::shape_of(two[0]))) * shape.on(TopoDS::Face(kit::shape_of(two[1]))) == 2)
            out.push_back(static_cast<EDGE*>(g.edges[i]));
    }
    return out;
}

// The body's one face that is neither a plane nor a cylinder, nor on the aslant shape's faces:
// the round's; the filling's ends, faces of their own on the wall, are counted; every other
// face keeps its number.
TopoDS_Face round_face_checking_marks(BODY* b, const Aslant& shape, const char* name, int& ends) {
    TopoDS_Face round;
    ends = 0;
    Gathered after = gather(b);
    for (int i = 0; i < after.faces.count(); ++i) {
        TopoDS_Face f = TopoDS::Face(kit::shape_of(after.faces[i]));
        BRepAdaptor_Surface s(f);
        // Every face a B-spline: the round is the face without a mark off the wall.
        if (shape.splines) {
            if (!marks_of(after.faces[i]).empty()) continue;
            bool on_wall = shape.half;
            for (double k : {0.3, 0.5, 0.7})
                on_wall = on_wall &&
                          std::abs(shape.inside_wall(s.Value(s.FirstUParameter() + k * (s.LastUParameter() - s.FirstUParameter()),
                                                             s.FirstVParameter() + k * (s.LastVParameter() - s.FirstVParameter())))) <
                              1e-9;
            if (on_wall) {
                ++ends;
                continue;
            }
            EXPECT_TRUE(round.IsNull()) << name;
            round = f;
            continue;
        }
        if (s.GetType() != GeomAbs_Plane && s.GetType() != GeomAbs_Cylinder && !shape.on(f)) {
            EXPECT_TRUE(round.IsNull()) << name;
            round = f;
        } else if (shape.half && !(shape.wall > 0) && s.GetType() == GeomAbs_Plane && marks_of(after.faces[i]).empty() &&
                   std::abs(std::abs(s.Plane().Axis().Direction().Y()) - 1) < 1e-9 &&
                   std::abs(s.Plane().Location().Y()) < 1e-9)
            ++ends;
        else if (shape.wall > 0 && s.GetType() == GeomAbs_Cylinder && marks_of(after.faces[i]).empty() &&
                 std::abs(s.Cylinder().Radius() - shape.wall) < 1e-9 &&
                 s.Cylinder().Axis().IsCoaxial(shape.wall_axis, 1e-9, 1e-9))
            ++ends;
        else
            EXPECT_NE(marks_of(after.faces[i]), "") << name << " face " << i;
    }
    return round;
}


// The aslant body's one open edge between its plane and its cylinder: whether the plane is the
// first of its two faces in the body's order, the angles round the axis where the edge ends,
// the one where it starts (its first vertex) and the one where it ends, and the arc length
// along it from its start by fine chords (negative before it).
struct OpenAslantEdge {
    EDGE* edge = nullptr;
    bool plane_first = false;
    double lo = 0, hi = 0, from = 0, to = 0, length = 0;
    Aslant shape;
    double arc(double angle) const {
        const int n = 4000;
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            gp_Vec p, d1, d2;
            shape.edge_at(from + (angle - from) * (i + 0.5) / n, p, d1, d2);
            sum += d1.Magnitude() * std::abs(angle - from) / n;
        }
        return (to > from) == (angle > from) ? sum : -sum;
    }
};

OpenAslantEdge open_aslant_edge(BODY* b, const Aslant& shape) {
    OpenAslantEdge out;
    out.shape = shape;
    std::vector<EDGE*> found = aslant_edges(b, shape);
    EXPECT_EQ(found.size(), 1u);
    if (found.size() != 1) return out;
    out.edge = found[0];
    Gathered g = gather(b);
    ENTITY_LIST faces;
    EXPECT_TRUE(Kit::done(api_get_faces(out.edge, faces)));
    ENTITY* first = g.faces.lookup(faces[0]) < g.faces.lookup(faces[1]) ? faces[0] : faces[1];
    out.plane_first = shape.on(TopoDS::Face(kit::shape_of(first))) == 1;
    gp_Pnt start = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(out.edge))));
    std::tie(out.lo, out.hi) = shape.end_angles();
    double at_start = std::atan2(start.Y(), start.X());
    bool from_lo = std::abs(std::remainder(at_start - out.lo, 2 * M_PI)) <
                   std::abs(std::remainder(at_start - out.hi, 2 * M_PI));
    out.from = from_lo ? out.lo : out.hi;
    out.to = from_lo ? out.hi : out.lo;
    out.length = out.arc(out.to);
    return out;
}

// An open aslant edge rounded: its set-backs at the edge's start and end.
struct OpenAslant {
    const char* name;
    Aslant shape;
    int kind;                                  // 4 elliptic, 5 two-sided
    double on_plane[2], on_cylinder[2];        // set-backs at the edge's start and end
    int over = 1;                              // faces of the cylinder its contact there runs over
};

// The round of the open aslant edge: valid, its volume that of its sections on the body's side of
// the wall, the round ending on the wall, its sections on its face at twelve stations, the faces
// keeping their marks, saved and read back.
void expect_open_aslant_round(const OpenAslant& c) {
    BODY* b = kit::make_registered_body(c.shape.make());
    number_faces(b);
    const OpenAslantEdge open = open_aslant_edge(b, c.shape);
    ASSERT_TRUE(open.edge) << c.name;
    EDGE* e = open.edge;
    const double lo = open.lo, hi = open.hi;
    const double *s1 = open.plane_first ? c.on_plane : c.on_cylinder, *s2 = open.plane_first ? c.on_cylinder : c.on_plane;
    double before = exact_volume(b);
    ENTITY_LIST l = list_of({e});
    var_radius *r = c.kind == 4 ? var_rad_rot_ellipse(s1[0], s2[0], s1[1], s2[1], 0, 0, 1)
                                : var_rad_two_ends(s1[0], s1[1]),
               *second = c.kind == 4 ? nullptr : var_rad_two_ends(s2[0], s2[1]);
    ASSERT_TRUE(Kit::done(api_set_abh_blends(l, r, second, nullptr, nullptr, e, e))) << c.name;
    delete r;
    delete second;
    ENTITY_LIST whole = list_of({b});
    outcome o = api_fix_blends(whole);
    ASSERT_TRUE(Kit::done(o)) << c.name << ": " << find_err_mess(o.error_number());
    EXPECT_TRUE(valid(b)) << c.name;
    // The set-backs linear in arc length along the ellipse from the start and carried on past
    // the ends.
    auto set_backs = [&](double angle, double& plane, double& cylinder) {
        double t = open.arc(angle) / open.length;
        plane = c.on_plane[0] + t * (c.on_plane[1] - c.on_plane[0]);
        cylinder = c.on_cylinder[0] + t * (c.on_cylinder[1] - c.on_cylinder[0]);
    };
    // The volume: each section's part on the body's side of the wall carried round its
    // path, over the edge and past its ends; finer by the ends, where the wall cuts.
    double expected = 0;
    auto add = [&](double lo, double hi, int n) {
        for (int i = 0; i < n; ++i) {
            double angle = lo + (hi - lo) * (i + 0.5) / n, plane, cylinder;
            set_backs(angle, plane, cylinder);
            AslantSection s = aslant_section(c.shape, angle, plane, cylinder);
            auto [area, moment] = aslant_part_above_wall(s, c.shape);
            expected += (area - s.curvature * moment) * s.speed * (hi - lo) / n;
        }
    };
    add(lo - 0.5, lo + 0.5, 1200);
    add(lo + 0.5, hi - 0.5, 300);
    add(hi - 0.5, hi + 0.5, 1200);
    double change = (exact_volume(b) - before) * (c.shape.boss ? 1 : -1);
    EXPECT_NEAR(change, expected, 1e-6 * expected) << c.name;
    std::printf("%s: volume %.9g, sections %.9g, error %.2e\n", c.name, change, expected, change - expected);
    int ends = 0;
    TopoDS_Face round = round_face_checking_marks(b, c.shape, c.name, ends);
    ASSERT_FALSE(round.IsNull()) << c.name;
    EXPECT_EQ(ends, c.shape.boss ? 2 : 0) << c.name;
    // The round ends on the wall: each of its edges lies on the wall, the aslant plane or the
    // cylinder all along, some on the wall by each end of the edge.
    int on_wall[2] = {0, 0};
    const gp_Pnt edge_ends[2] = {BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(e)))),
                                 BRep_Tool::Pnt(TopExp::LastVertex(TopoDS::Edge(kit::shape_of(e))))};
    for (TopExp_Explorer x(round, TopAbs_EDGE); x.More(); x.Next()) {
        BRepAdaptor_Curve edge(TopoDS::Edge(x.Current()));
        double off[3] = {0, 0, 0};
        for (int j = 0; j <= 8; ++j) {
            gp_Pnt q = edge.Value(edge.FirstParameter() + (edge.LastParameter() - edge.FirstParameter()) * j / 8);
            off[0] = std::max(off[0], std::abs(c.shape.inside_wall(q)));
            off[1] = std::max(off[1], std::abs(gp_Vec(c.shape.n).Dot(gp_Vec(gp_Pnt(0, 0, c.shape.h), q))));
            off[2] = std::max(off[2], std::abs(std::hypot(q.X(), q.Y()) - c.shape.radius));
        }
        EXPECT_LT(*std::min_element(off, off + 3), 1e-6) << c.name;
        if (off[0] < 1e-6) {
            gp_Pnt m = edge.Value(0.5 * (edge.FirstParameter() + edge.LastParameter()));
            ++on_wall[m.Distance(edge_ends[0]) < m.Distance(edge_ends[1]) ? 0 : 1];
        }
    }
    EXPECT_GT(on_wall[0], 0) << c.name;
    EXPECT_GT(on_wall[1], 0) << c.name;
    // The round's edges along the plane and the cylinder on the body's faces there, all along:
    // one face of the plane, and the faces of the cylinder its contact runs over.
    std::vector<TopoDS_Face> sides[2];
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face& f = TopoDS::Face(x.Current());
        int where = f.IsSame(round) ? 0 : c.shape.on(f);
        if (where == 1 || where == 2) sides[where - 1].push_back(f);
    }
    int along[2] = {0, 0};
    std::set<int> over[2];
    for (TopExp_Explorer x(round, TopAbs_EDGE); x.More(); x.Next()) {
        BRepAdaptor_Curve edge(TopoDS::Edge(x.Current()));
        gp_Pnt m = edge.Value(0.5 * (edge.FirstParameter() + edge.LastParameter()));
        int side = std::abs(gp_Vec(c.shape.n).Dot(gp_Vec(gp_Pnt(0, 0, c.shape.h), m))) < 1e-6 ? 0
                   : std::abs(std::hypot(m.X(), m.Y()) - c.shape.radius) < 1e-6 && std::abs(c.shape.inside_wall(m)) > 1e-6
                       ? 1
                       : -1;
        if (side < 0) continue;
        ++along[side];
        for (int j = 1; j < 32; ++j) {
            TopoDS_Vertex q = BRepBuilderAPI_MakeVertex(
                edge.Value(edge.FirstParameter() + (edge.LastParameter() - edge.FirstParameter()) * j / 32)).Vertex();
            bool on = false;
            for (std::size_t i = 0; i < sides[side].size(); ++i) {
                BRepExtrema_DistShapeShape d(q, sides[side][i]);
                if (d.IsDone() && d.Value() < 1e-6) {
                    over[side].insert(int(i));
                    on = true;
                }
            }
            EXPECT_TRUE(on) << c.name << " side " << side << " at " << j;
        }
    }
    for (int side = 0; side < 2; ++side) {
        EXPECT_GT(along[side], 0) << c.name << " side " << side;
        EXPECT_EQ(int(over[side].size()), side ? c.over : 1) << c.name << " side " << side;
    }
    auto off = [&](const gp_Pnt& q) {
        BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), round);
        return d.IsDone() ? d.Value() : 1e9;
    };
    // At twelve stations the contacts at their set-backs on their own faces, the conic
    // between: each on the round's face; the set-backs swapped are not.
    double worst = 0, contacts = 0;
    for (int i = 0; i < 12; ++i) {
        double angle = lo + 0.1 + (hi - lo - 0.2) * i / 11, plane, cylinder;
        set_backs(angle, plane, cylinder);
        AslantSection s = aslant_section(c.shape, angle, plane, cylinder);
        for (double t : {0.0, 0.3, 0.5, 0.7, 1.0}) {
            gp_XYZ q = conic_at(s.a.XYZ(), s.apex.XYZ(), s.b.XYZ(), s.weight, t);
            if (c.shape.inside_wall(gp_Pnt(q)) < 0) continue;  // past the wall, cut off
            worst = std::max(worst, off(gp_Pnt(q)));
            if (t == 0 || t == 1) contacts = std::max(contacts, off(gp_Pnt(q)));
        }
        if (std::abs(plane - cylinder) > 0.5) {
            AslantSection swapped = aslant_section(c.shape, angle, cylinder, plane);
            EXPECT_GT(off(swapped.a), 1e-2) << c.name << " at " << angle;
        }
    }
    EXPECT_LT(worst, 2e-5) << c.name;
    // The round's contacts on their faces at their set-backs, within the skin's stray.
    EXPECT_LT(contacts, 1e-6 * std::max({1.0, c.on_plane[0], c.on_plane[1], c.on_cylinder[0], c.on_cylinder[1]}))
        << c.name;
    std::printf("%s: section off the conic by %.2e, contacts by %.2e\n", c.name, worst, contacts);
    expect_read_back_whole(b, c.name);
    api_delent(b);
}

TEST_F(Blends, ConicRoundsOfOpenCurvedEdgesHaveTheirSectionsAndVolume) {
    // Half a cylinder cut aslant: the half ellipse between the cut and the side ends on the
    // wall y = 0, inclined to it; the round runs past its ends and the wall cuts it.
    const OpenAslant cases[] = {
        {"half cut aslant, elliptic", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true}, 4, {2, 2}, {1, 1}},
        {"half cut aslant, two-sided", {gp_Dir(0.25, 0.3, 1), 20, 8, false, false, true}, 5, {1, 1}, {2.5, 2.5}},
        {"half cut aslant, two-sided changing", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true}, 5, {1, 2},
         {2, 1.5}},
        {"half cut aslant, two-sided crossing", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true}, 5, {2, 1}, {1, 2}},
        {"half cut aslant, elliptic changing", {gp_Dir(0.1, 0.35, 1), 20, 9, false, false, true}, 4, {1.8, 1.2},
         {1, 2}},
        {"half a boss on an inclined plate, elliptic", {gp_Dir(0.2, -0.25, 1), 0, 4, true, false, true}, 4, {1, 1},
         {2, 2}},
        {"half a boss on an inclined plate, two-sided changing", {gp_Dir(0.2, -0.25, 1), 0, 4, true, false, true}, 5,
         {2, 1}, {0.8, 1.5}},
        // The part inside a cylinder: the edge ends on its curved wall.
        {"a boss on an inclined plate ending on a cylinder wall, elliptic",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, false, true, 12.5, gp_Ax1(gp_Pnt(0, 12, 0), gp::DZ())}, 4, {1, 1}, {2, 2}},
        // The boss's contact runs on across its seam to the face beyond before the wall.
        {"a boss on an inclined plate ending on an inclined cylinder wall, two-sided changing",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, false, true, 10.4, gp_Ax1(gp_Pnt(0, 10, 0), gp_Dir(0.3, -0.2, 1))}, 5,
         {2, 1}, {0.8, 1.5}, 2},
        {"a cylinder cut aslant ending on a cylinder wall, two-sided changing",
         {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true, 30, gp_Ax1(gp_Pnt(0, 29, 0), gp::DZ())}, 5, {1, 2},
         {2, 1.5}},
    };
    for (const OpenAslant& c : cases) expect_open_aslant_round(c);
}

TEST_F(Blends, ConicRoundsOfOpenCurvedEdgesBetweenBSplineFacesHaveTheirSectionsAndVolume) {
    // The half shapes with every face and edge a B-spline: the stations past the edge's ends on
    // the faces' surfaces run on past their bounds, the round cut by the wall; a convex edge's
    // wall loses its corners, a concave one's filling ends in caps on the wall.
    const OpenAslant cases[] = {
        {"B-spline half cut aslant, elliptic", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, true, true}, 4, {2, 2}, {1, 1}},
        {"B-spline half cut aslant, two-sided changing", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, true, true}, 5,
         {1, 2}, {2, 1.5}},
        {"B-spline half a boss on an inclined plate, elliptic", {gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true}, 4,
         {1, 1}, {2, 2}},
        {"B-spline half a boss on an inclined plate, two-sided changing",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true}, 5, {2, 1}, {0.8, 1.5}},
        // The part inside a cylinder: the edge ends on its curved wall, a B-spline too, which
        // the round crosses (a convex edge's wall loses its corners along those cuts, a concave
        // one's filling ends in caps on the wall's surface).
        {"B-spline half cut aslant ending on a cylinder wall, elliptic",
         {gp_Dir(-0.3, -0.2, 1), 20, 10, false, true, true, 30, gp_Ax1(gp_Pnt(0, 29, 0), gp::DZ())}, 4, {2, 2}, {1, 1}},
        {"B-spline half a boss ending on a cylinder wall, elliptic",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true, 12.5, gp_Ax1(gp_Pnt(0, 12, 0), gp::DZ())}, 4, {1, 1}, {2, 2}},
        {"B-spline half a boss ending on an inclined cylinder wall, two-sided changing",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true, 10.4, gp_Ax1(gp_Pnt(0, 10, 0), gp_Dir(0.3, 0.2, 1))}, 5,
         {2, 1}, {0.8, 1.5}},
        // The wall upright over an ellipse, a B-spline.
        {"B-spline half cut aslant ending on an elliptic wall, two-sided changing",
         {gp_Dir(-0.3, -0.2, 1), 20, 10, false, true, true, 25, gp_Ax1(gp_Pnt(0, 20, 0), gp::DZ()), false, 20.5}, 5,
         {1, 2}, {2, 1.5}},
        {"B-spline half a boss ending on an elliptic wall, elliptic",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true, 9, gp_Ax1(gp_Pnt(0, 10, 0), gp::DZ()), false, 10.3}, 4,
         {1, 1}, {2, 2}},
        // The wall an exact cylinder.
        {"B-spline half cut aslant ending on an exact cylinder wall, elliptic changing",
         {gp_Dir(-0.3, -0.2, 1), 20, 10, false, true, true, 30, gp_Ax1(gp_Pnt(0, 29, 0), gp::DZ()), true}, 4,
         {1.8, 1.2}, {1, 2}},
        {"B-spline half a boss ending on an exact cylinder wall, two-sided",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true, 12.5, gp_Ax1(gp_Pnt(0, 12, 0), gp::DZ()), true}, 5,
         {1, 1}, {2, 2}},
        // The wall leans so that the boss's face ends at its seam above the edge's end: the
        // contact on it runs on across the seam to the face beyond, smooth, before the wall.
        {"B-spline half a boss ending on a wall leaning over its seam, two-sided changing",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true, 10.4, gp_Ax1(gp_Pnt(0, 10, 0), gp_Dir(0.3, -0.2, 1))}, 5,
         {2, 1}, {0.8, 1.5}, 2},
    };
    for (const OpenAslant& c : cases) expect_open_aslant_round(c);
}

// The volume of a solid whose faces are planes, faces square to z and faces whose domain is
// their surface's whole rectangle of parameters, as the flux of (0, 0, z) through its faces:
// a plane's z times its area, the others integrated over that rectangle by Gauss's rule on
// each span of the surface's knots.
double z_flux_volume(const TopoDS_Shape& solid) {
    const double nodes[4] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563, 0.8611363115940526};
    const double weights[4] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461, 0.3478548451374538};
    double volume = 0;
    for (TopExp_Explorer x(solid, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face& f = TopoDS::Face(x.Current());
        double sign = f.Orientation() == TopAbs_REVERSED ? -1 : 1;
        BRepAdaptor_Surface a(f);
        if (a.GetType() == GeomAbs_Plane) {
            GProp_GProps area;
            BRepGProp::SurfaceProperties(f, area, 1e-12);
            gp_Ax3 frame = a.Plane().Position();
            gp_Vec n = frame.Direct() ? gp_Vec(frame.Direction()) : -gp_Vec(frame.Direction());
            volume += sign * a.Plane().Location().Z() * n.Z() * area.Mass();
            continue;
        }
        double u0, u1, v0, v1;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        std::vector<double> us{u0, u1}, vs{v0, v1};
        if (auto b = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(f))) {
            for (int i = 1; i <= b->NbUKnots(); ++i) us.push_back(b->UKnot(i));
            for (int i = 1; i <= b->NbVKnots(); ++i) vs.push_back(b->VKnot(i));
        }
        for (auto* k : {&us, &vs}) {
            std::sort(k->begin(), k->end());
            std::vector<double> fine;
            for (size_t i = 0; i + 1 < k->size(); ++i)
                for (int j = 0; j < 8; ++j) fine.push_back((*k)[i] + ((*k)[i + 1] - (*k)[i]) * j / 8);
            fine.push_back(k->back());
            *k = fine;
        }
        Handle(Geom_Surface) g = BRep_Tool::Surface(f);
        for (size_t i = 0; i + 1 < us.size(); ++i)
            for (size_t j = 0; j + 1 < vs.size(); ++j) {
                double ua = std::max(us[i], u0), ub = std::min(us[i + 1], u1), va = std::max(vs[j], v0),
                       vb = std::min(vs[j + 1], v1);
                if (!(ub > ua) || !(vb > va)) continue;
                for (int p = 0; p < 4; ++p)
                    for (int q = 0; q < 4; ++q) {
                        double u = 0.5 * (ua + ub) + 0.5 * (ub - ua) * nodes[p],
                               v = 0.5 * (va + vb) + 0.5 * (vb - va) * nodes[q];
                        gp_Pnt pt;
                        gp_Vec su, sv;
                        g->D1(u, v, pt, su, sv);
                        double w = weights[p] * weights[q] * 0.25 * (ub - ua) * (vb - va);
                        volume += sign * pt.Z() * su.Crossed(sv).Z() * w;
                    }
            }
    }
    return volume;
}

// A closed spline profile elevated 10 from z = 0; its top edge runs round the spline at z = 10.
Handle(Geom_BSplineCurve) closed_profile_spline() {
    const gp_Pnt through[] = {{8, 0, 0}, {5, 6, 0}, {-3, 7, 0}, {-8, 1, 0}, {-5, -6, 0}, {3, -7, 0}};
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, 6);
    for (int i = 0; i < 6; ++i) points->SetValue(i + 1, through[i]);
    GeomAPI_Interpolate make(points, Standard_True, 1e-9);
    make.Perform();
    return make.Curve();
}

TopoDS_Shape closed_spline_block() {
    TopoDS_Edge e = BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(closed_profile_spline())).Edge();
    TopoDS_Wire w = BRepBuilderAPI_MakeWire(e).Wire();
    return BRepBuilderAPI_Copy(
               BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w, Standard_True).Face(), gp_Vec(0, 0, 10)).Shape())
        .Shape();
}

// The B-spline edge at the top of a block elevated 10.
EDGE* top_spline_edge(BODY* b) {
    Gathered g = gather(b);
    for (int i = 0; i < g.edges.count(); ++i) {
        TopoDS_Edge te = TopoDS::Edge(kit::shape_of(g.edges[i]));
        bool top = BRep_Tool::Pnt(TopExp::FirstVertex(te)).Z() > 5;
        if (BRepAdaptor_Curve(te).GetType() == GeomAbs_BSplineCurve && top) return static_cast<EDGE*>(g.edges[i]);
    }
    return nullptr;
}

// The open spline block's top edge along the spline (the profile's spline moved up 10): its
// two faces in the body's order, whether the top is the first, and whether the edge runs from
// the spline's end (a law along it then runs from there).
struct SplineTop {
    EDGE* edge = nullptr;
    Gathered g;
    int first = 0, second = 0;
    bool top_first = false, reversed = false;
};

SplineTop spline_top_of(BODY* b, const Handle(Geom_BSplineCurve)& spline) {
    SplineTop t;
    t.g = gather(b);
    t.edge = top_spline_edge(b);
    if (!t.edge) return t;
    std::tie(t.first, t.second) = faces_in_order(t.edge, t.g);
    if (t.first <= 0) return t;
    t.top_first =
        BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(t.g.faces[t.first - 1]))).GetType() == GeomAbs_Plane;
    t.reversed = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(t.edge))))
                     .Distance(spline->Value(spline->FirstParameter()).Translated(gp_Vec(0, 0, 10))) > 1e-9;
    return t;
}

// The top edge of an elevated spline profile between the top and the spline side. In the
// plane square to the edge both traces are straight (across the top, down the side) and meet
// at a right angle, so each section is the quarter ellipse of its set-backs a (on the top) and
// b (down the side): area (1 - pi/4) a b, first moment about the side a^2 b (5/6 - pi/4). A
// section at distance x inward sweeps (1 - k x) ds, k the profile's curvature toward the
// inside, so the volume removed is the sum of area - k moment along the spline, the curvature
// taken from the spline itself.
namespace {

// An elliptic (kind 4) or two-sided (kind 5) round of the edge, set-backs s1 on its first face
// and s2 on its second, from the edge's start to its end, set and fixed.
::testing::AssertionResult conic_round_fixed(BODY* b, EDGE* e, int kind, const double s1[2], const double s2[2]) {
    ENTITY_LIST l = list_of({e});
    var_radius *r = kind == 4 ? var_rad_rot_ellipse(s1[0], s2[0], s1[1], s2[1], 0, 0, 1) : var_rad_two_ends(s1[0], s1[1]),
               *other = kind == 4 ? nullptr : var_rad_two_ends(s2[0], s2[1]);
    ::testing::AssertionResult set = Kit::done(api_set_abh_blends(l, r, other, nullptr, nullptr, e, e));
    delete r;
    delete other;
    if (!set) return set;
    ENTITY_LIST whole = list_of({b});
    return Kit::done(api_fix_blends(whole));
}

::testing::AssertionResult conic_round_fixed(BODY* b, EDGE* e, int kind, double s1, double s2) {
    const double first[2] = {s1, s1}, second[2] = {s2, s2};
    return conic_round_fixed(b, e, kind, first, second);
}

// The round of an elevated profile's top edge (at height 10) at 12 stations, station(j) giving
// the profile's point, inward normal and set-backs there (on the top, down the side): each
// contact on its own face and on the round, the quarter conic between them on the round, and,
// with set-backs well apart, the swapped contact off the round.
void expect_sections_at_stations(const std::function<void(int, gp_Pnt&, gp_Vec&, double&, double&)>& station,
                                 const TopoDS_Shape& top, const TopoDS_Shape& side, const TopoDS_Shape& round,
                                 const char* name) {
    auto off = [](const gp_Pnt& q, const TopoDS_Shape& s) {
        BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), s);
        return d.IsDone() ? d.Value() : 1e9;
    };
    double worst = 0;
    for (int j = 0; j < 12; ++j) {
        gp_Pnt p;
        gp_Vec inward;
        double top_setback, side_setback;
        station(j, p, inward, top_setback, side_setback);
        gp_Pnt corner = p.Translated(gp_Vec(0, 0, 10));
        gp_Pnt a = corner.Translated(top_setback * inward), bb = corner.Translated(gp_Vec(0, 0, -side_setback));
        worst = std::max({worst, off(a, top), off(bb, side), off(a, round), off(bb, round)});
        for (double t : {0.25, 0.5, 0.75}) {
            double w = std::sqrt(0.5), k0 = (1 - t) * (1 - t), k1 = 2 * w * t * (1 - t), k2 = t * t;
            gp_XYZ q = (k0 * a.XYZ() + k1 * corner.XYZ() + k2 * bb.XYZ()) / (k0 + k1 + k2);
            worst = std::max(worst, off(gp_Pnt(q), round));
        }
        if (std::abs(top_setback - side_setback) > 0.5) {
            EXPECT_GT(off(corner.Translated(side_setback * inward), round), 1e-2) << name;
        }
    }
    EXPECT_LT(worst, 2e-5) << name;
}

void expect_sections_at_stations(const std::function<void(int, gp_Pnt&, gp_Vec&)>& station, double top_setback,
                                 double side_setback, const TopoDS_Shape& top, const TopoDS_Shape& side,
                                 const TopoDS_Shape& round, const char* name) {
    expect_sections_at_stations(
        [&](int j, gp_Pnt& p, gp_Vec& inward, double& t, double& s) {
            station(j, p, inward);
            t = top_setback;
            s = side_setback;
        },
        top, side, round, name);
}

// The point, inward normal and curvature toward the inside at parameter u of a profile's top
// curve, the profile running counter-clockwise in z = 0.
void profile_frame(const Handle(Geom_Curve)& curve, double u, gp_Pnt& p, gp_Vec& inward, double& bend) {
    GeomLProp_CLProps props(curve, u, 2, 1e-12);
    p = props.Value();
    gp_Vec t = props.D1();
    inward = gp_Vec(0, 0, 1).Crossed(t).Normalized();
    bend = props.D2().Dot(inward) / t.SquareMagnitude();
}

// Whether a face is an elevated profile's top: flat (a plane, or one made a B-spline), square
// to z, 10 up.
bool is_elevated_top(const TopoDS_Face& f) {
    GeomLib_IsPlanarSurface planar(BRep_Tool::Surface(f), 1e-9);
    return planar.IsPlanar() && planar.Plan().Axis().Direction().IsParallel(gp::DZ(), 1e-9) &&
           planar.Plan().Distance(gp_Pnt(0, 0, 10)) < 1e-9;
}

// Simpson's weight of sample i of n.
double simpson_weight(int i, int n) { return i == 0 || i == n ? 1 : i % 2 ? 4 : 2; }

// The volume a round takes from an elevated profile along its top curve (of that length):
// the section's area less the curvature toward the inside times its first moment, both given
// at arc length s by `section`, by Simpson's rule over n spans.
double removed_along_curve(const Handle(Geom_Curve)& curve, const GeomAdaptor_Curve& along, double length, int n,
                           const std::function<std::pair<double, double>(double)>& section) {
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
        double s = length * i / n;
        double u = GCPnts_AbscissaPoint(1e-12, along, s, curve->FirstParameter()).Parameter();
        gp_Pnt p;
        gp_Vec inward;
        double bend;
        profile_frame(curve, u, p, inward, bend);
        const auto [area, moment] = section(s);
        sum += simpson_weight(i, n) * (area - bend * moment);
    }
    return sum * length / n / 3;
}

// The set-backs' first face (from 1, 0 if none) of a run of edges holding e: that of the
// run's first edge in the body's order.
int first_face_of_run(const ENTITY_LIST& l, EDGE* e, const Gathered& g) {
    EDGE* head = e;
    for (int i = 0; i < l.count(); ++i)
        if (g.edges.lookup(l[i]) < g.edges.lookup(head)) head = static_cast<EDGE*>(l[i]);
    return faces_in_order(head, g).first;
}

// An elevated profile's faces after a round: the marked ones (their marks kept) into the tops
// and the sides, the new ones into the round, the planes among those counted as caps, given
// to `cap` when it is set and left out of the round unless `caps_in_round`.
struct RoundedFaces {
    std::set<int> numbers;
    TopoDS_Compound round, sides, tops;
    int caps = 0;
};

RoundedFaces rounded_faces(const Gathered& h, bool caps_in_round,
                           const std::function<void(const TopoDS_Face&)>& cap = nullptr) {
    RoundedFaces r;
    BRep_Builder builder;
    for (TopoDS_Compound* x : {&r.round, &r.sides, &r.tops}) builder.MakeCompound(*x);
    for (int i = 0; i < h.faces.count(); ++i) {
        const TopoDS_Face& f = TopoDS::Face(kit::shape_of(h.faces[i]));
        if (NUMBER* n = number_of(h.faces[i])) {
            r.numbers.insert(n->value());
            builder.Add(is_elevated_top(f) ? r.tops : r.sides, f);
            continue;
        }
        const bool plane = BRepAdaptor_Surface(f).GetType() == GeomAbs_Plane;
        if (plane) {
            ++r.caps;
            if (cap) cap(f);
        }
        if (!plane || caps_in_round) builder.Add(r.round, f);
    }
    return r;
}

// How many edges of the shape lie between two faces on one surface (a face split for nothing).
int faces_split_on_their_surface(const TopoDS_Shape& shape) {
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    int n = 0;
    for (int i = 1; i <= edge_faces.Extent(); ++i) {
        const TopTools_ListOfShape& two = edge_faces(i);
        if (two.Extent() != 2 || two.First().IsSame(two.Last())) continue;
        TopLoc_Location l1, l2;
        n += BRep_Tool::Surface(TopoDS::Face(two.First()), l1) == BRep_Tool::Surface(TopoDS::Face(two.Last()), l2) &&
             l1.IsEqual(l2);
    }
    return n;
}

// Every face of the round body keeps its mark, `added` faces new, `caps` of them caps, and no
// two faces sharing an edge lie on one surface.
void expect_marks_kept(const RoundedFaces& r, const Gathered& h, std::size_t faces_before, std::size_t added,
                       int caps, const char* name) {
    EXPECT_EQ(r.numbers.size(), faces_before) << name;
    EXPECT_EQ(std::size_t(h.faces.count()), faces_before + added) << name;
    EXPECT_EQ(r.caps, caps) << name;
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    for (int i = 0; i < h.faces.count(); ++i) builder.Add(all, kit::shape_of(h.faces[i]));
    EXPECT_EQ(faces_split_on_their_surface(all), 0) << name;
}

}  // namespace

TEST_F(Blends, ConicRoundsOfTheTopEdgeOfAnElevatedSplineProfileHaveTheirSections) {
    struct Case {
        const char* name;
        int kind;            // 4 elliptic, 5 two-sided
        double top, side;    // set-backs on the top, down the side
    } cases[] = {
        {"closed, elliptic", 4, 1.5, 0.8},
        {"closed, elliptic the other way", 4, 0.6, 1.7},
        {"closed, two-sided", 5, 1.2, 2.0},
    };
    Handle(Geom_BSplineCurve) spline = closed_profile_spline();
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(closed_spline_block());
        number_faces(b);
        Gathered g = gather(b);
        EDGE* e = top_spline_edge(b);
        ASSERT_TRUE(e) << c.name;
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        TopoDS_Face first_face = TopoDS::Face(kit::shape_of(g.faces[first - 1]));
        bool top_first = BRepAdaptor_Surface(first_face).GetType() == GeomAbs_Plane;
        double s1 = top_first ? c.top : c.side, s2 = top_first ? c.side : c.top;
        // The inward normal of the profile at a parameter, and the curvature toward it.
        TopoDS_Shape original = kit::shape_of(b);
        auto frame = [&](double u, gp_Pnt& p, gp_Vec& inward, double& k, double& speed) {
            GeomLProp_CLProps props(spline, u, 2, 1e-12);
            p = props.Value();
            gp_Vec d1 = props.D1(), d2 = props.D2();
            speed = d1.Magnitude();
            inward = gp_Vec(0, 0, 1).Crossed(d1).Normalized();
            k = d1.Crossed(d2).Z() / std::pow(speed, 3);
            BRepClass3d_SolidClassifier in(original, p.Translated(0.01 * inward + gp_Vec(0, 0, 5)), 1e-9);
            if (in.State() != TopAbs_IN) {
                inward.Reverse();
                k = -k;
            }
        };
        const double area = (1 - M_PI / 4) * c.top * c.side, moment = c.top * c.top * c.side * (5.0 / 6 - M_PI / 4);
        double expected = 0, u0 = spline->FirstParameter(), u1 = spline->LastParameter();
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            gp_Pnt p;
            gp_Vec inward;
            double k, speed;
            frame(u0 + (u1 - u0) * (i + 0.5) / n, p, inward, k, speed);
            expected += (area - k * moment) * speed * (u1 - u0) / n;
        }
        // The volumes by the flux of z, checked on the block against the profile's own area.
        double before = z_flux_volume(kit::shape_of(b)), profile = 0;
        for (int i = 0; i < n; ++i) {
            gp_Pnt p = spline->Value(u0 + (u1 - u0) * i / n), q = spline->Value(u0 + (u1 - u0) * (i + 1) / n);
            profile += 0.5 * (p.X() * q.Y() - q.X() * p.Y());
        }
        EXPECT_NEAR(before, 10 * std::abs(profile), 1e-7 * before) << c.name;
        ASSERT_TRUE(conic_round_fixed(b, e, c.kind, s1, s2)) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        double removed = before - z_flux_volume(kit::shape_of(b));
        EXPECT_NEAR(removed, expected, 1e-6 * expected) << c.name;
        // The top, the side and the round's face; every face but the round's keeps its mark.
        const auto [round, own, marks, unmarked] = round_and_sides(b, first, second);
        EXPECT_EQ(unmarked, 1u) << c.name;
        EXPECT_EQ(gather(b).faces.count(), g.faces.count() + 1) << c.name;
        ASSERT_FALSE(round.IsNull() || own[0].IsNull() || own[1].IsNull()) << c.name;
        const TopoDS_Shape& top = own[top_first ? 0 : 1];
        const TopoDS_Shape& side = own[top_first ? 1 : 0];
        // At 12 stations each contact on its own face and the round's, the conic on the round;
        // the set-backs swapped are not on it.
        auto station = [&](int j, gp_Pnt& p, gp_Vec& inward) {
            double k, speed;
            frame(u0 + (u1 - u0) * (j + 0.3) / 12, p, inward, k, speed);
        };
        expect_sections_at_stations(station, c.top, c.side, top, side, round, c.name);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// The path of an open spline profile's top edge in the plane z = 0: the spline and, 4 on past
// each end, its tangent lines there; the inward normals (frame gives a parameter's point and
// normal) and how far along the spline from its start (chords summed) as a fraction of its
// length, 0 and 1 on the runs.
struct SplinePath {
    std::vector<gp_Pnt> along;
    std::vector<gp_Vec> inwards;
    std::vector<double> fraction;
    double length = 0;
};

SplinePath spline_path(const Handle(Geom_BSplineCurve)& spline, const std::function<void(double, gp_Pnt&, gp_Vec&)>& frame) {
    const int m = 6000, run = 1000;
    const double u0 = spline->FirstParameter(), u1 = spline->LastParameter();
    SplinePath path;
    for (int end = 0; end < 2; ++end) {
        gp_Pnt p;
        gp_Vec inward, t;
        spline->D1(end ? u1 : u0, p, t);
        frame(end ? u1 : u0, p, inward);
        t.Normalize();
        for (int i = 0; i < run; ++i) {
            double s = end ? 4.0 * (i + 1) / run : -4.0 * (run - i) / run;
            path.along.push_back(p.Translated(s * t));
            path.inwards.push_back(inward);
            path.fraction.push_back(end ? -1 : 0);
            if (end == 0 && i == run - 1)
                for (int j = 0; j <= m; ++j) {
                    gp_Pnt q;
                    gp_Vec n;
                    frame(u0 + (u1 - u0) * j / m, q, n);
                    if (j > 0) path.length += q.Distance(path.along.back());
                    path.along.push_back(q);
                    path.inwards.push_back(n);
                    path.fraction.push_back(path.length);
                }
        }
    }
    for (double& f : path.fraction) f = f < 0 ? 1 : f / path.length;
    return path;
}

// The top edge of an open spline profile elevated: it ends on the sides x = 10 and x = 0,
// which the spline meets aslant. Each section is the quarter ellipse of the closed profile's
// test, its set-backs changing linearly in arc length from the edge's start to its end (or
// not), run on straight past the ends along the spline's tangents there, the set-backs kept at
// their end values, and cut by the end planes. At the depth y below the top a section of
// set-backs a, b takes away the width a (1 - sin f), y = b (1 - cos f), none below b: the band
// between the path and its inward offset by those widths, clipped to 0 <= x <= 10 (a polygon
// of the curves' points, its area by the shoelace), and the volume removed is those areas
// summed over the depth. The kernel's volumes are exact on this block (checked against its
// closed form).
TEST_F(Blends, ConicRoundsOfTheTopEdgeOfAnOpenSplineProfileHaveTheirSections) {
    struct Case {
        const char* name;
        int kind;                // 4 elliptic, 5 two-sided
        double top[2], side[2];  // set-backs on the top, down the side, at the edge's start and end
        double bulge[2] = {0, 0};  // of the sides x = 10 and x = 0, out of the block
    } cases[] = {
        {"open, elliptic", 4, {1.5, 1.5}, {0.8, 0.8}},
        {"open, elliptic the other way", 4, {0.6, 0.6}, {1.7, 1.7}},
        {"open, two-sided", 5, {1.2, 1.2}, {2.0, 2.0}},
        {"open, elliptic, rising", 4, {0.8, 1.6}, {0.6, 1.1}},
        {"open, elliptic, falling", 4, {1.6, 0.7}, {1.2, 0.9}},
        {"open, two-sided, rising", 5, {0.7, 1.4}, {1.0, 2.2}},
        {"open, two-sided, falling", 5, {1.5, 0.9}, {2.0, 0.8}},
        {"open, two-sided, crossing", 5, {1.5, 0.8}, {0.8, 1.5}},
        // The sides arcs: the edge ends on cylinders, one bulging out, one in.
        {"open, elliptic, ending on curved sides", 4, {1.5, 1.5}, {0.8, 0.8}, {0.5, -0.6}},
        {"open, two-sided, rising, ending on curved sides", 5, {0.7, 1.4}, {1.0, 2.2}, {-0.4, 0.7}},
    };
    Handle(Geom_BSplineCurve) spline = profile_spline();
    const double u0 = spline->FirstParameter(), u1 = spline->LastParameter();
    TopoDS_Shape original = spline_block();
    // The inward normal of the profile at a parameter.
    auto frame = [&](double u, gp_Pnt& p, gp_Vec& inward) {
        gp_Vec d1;
        spline->D1(u, p, d1);
        inward = gp_Vec(0, 0, 1).Crossed(d1).Normalized();
        gp_Pnt mid;
        gp_Vec d1m;
        spline->D1(0.5 * (u0 + u1), mid, d1m);
        gp_Pnt in_side = mid.Translated(0.01 * gp_Vec(0, 0, 1).Crossed(d1m).Normalized() + gp_Vec(0, 0, 5));
        if (BRepClass3d_SolidClassifier(original, in_side, 1e-9).State() != TopAbs_IN) inward.Reverse();
    };
    const SplinePath path = spline_path(spline, frame);
    const std::vector<gp_Pnt>& along = path.along;
    const std::vector<gp_Vec>& inwards = path.inwards;
    const std::vector<double>& spline_run = path.fraction;
    const double length = path.length;
    // A side of the profile: the line x = at, or the arc through its ends (at, 0), (at, 6) and
    // its middle the bulge out of the block; how far inside the block a point lies by it.
    struct ProfileSide {
        double at, out, bulge;  // out: +1 for the side x = 10, -1 for x = 0
        gp_XY centre() const {
            double r = radius();
            return gp_XY(at + out * (bulge - (bulge > 0 ? r : -r)), 3);
        }
        double radius() const { return (9 + bulge * bulge) / (2 * std::abs(bulge)); }
        double inside(const gp_Pnt2d& q) const {
            if (bulge == 0) return out * (at - q.X());
            double d = (q.XY() - centre()).Modulus();
            return bulge > 0 ? radius() - d : d - radius();
        }
    };
    // The band at a depth, the widths given along the path, clipped by the sides: each crossing
    // found by bisection, an arc followed by fine points between the way out and the way back.
    auto band = [&](const std::vector<double>& w, const ProfileSide sides[2]) {
        std::vector<gp_Pnt2d> ring;
        for (const gp_Pnt& p : along) ring.emplace_back(p.X(), p.Y());
        for (size_t i = along.size(); i-- > 0;) {
            gp_Pnt q = along[i].Translated(w[i] * inwards[i]);
            ring.emplace_back(q.X(), q.Y());
        }
        for (int k = 0; k < 2; ++k) {
            const ProfileSide& side = sides[k];
            size_t start = 0;
            while (start < ring.size() && side.inside(ring[start]) < 0) ++start;
            if (start == ring.size()) return 0.0;
            std::vector<gp_Pnt2d> clipped;
            gp_Pnt2d left;
            for (size_t j = 0; j < ring.size(); ++j) {
                const gp_Pnt2d &p = ring[(start + j) % ring.size()], &q = ring[(start + j + 1) % ring.size()];
                bool in_p = side.inside(p) >= 0, in_q = side.inside(q) >= 0;
                if (in_p) clipped.push_back(p);
                if (in_p == in_q) continue;
                gp_XY a = p.XY(), b = q.XY();
                for (int i = 0; i < 80; ++i) {
                    gp_XY m = 0.5 * (a + b);
                    ((side.inside(gp_Pnt2d(m)) >= 0) == in_p ? a : b) = m;
                }
                gp_Pnt2d x(0.5 * (a + b));
                if (!in_p && side.bulge != 0) {
                    gp_XY c = side.centre();
                    double from = std::atan2(left.Y() - c.Y(), left.X() - c.X()),
                           turn = std::remainder(std::atan2(x.Y() - c.Y(), x.X() - c.X()) - from, 2 * M_PI);
                    const int n = 2000;
                    for (int i = 1; i < n; ++i) {
                        double f = from + turn * i / n;
                        clipped.emplace_back(c.X() + side.radius() * std::cos(f), c.Y() + side.radius() * std::sin(f));
                    }
                }
                if (in_p) left = x;
                clipped.push_back(x);
            }
            ring = clipped;
        }
        double area = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const gp_Pnt2d &p = ring[i], &q = ring[(i + 1) % ring.size()];
            area += 0.5 * (p.X() * q.Y() - q.X() * p.Y());
        }
        return std::abs(area);
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(spline_block(c.bulge[0], c.bulge[1]));
        const ProfileSide sides[2] = {{10, 1, c.bulge[0]}, {0, -1, c.bulge[1]}};
        number_faces(b);
        const SplineTop st = spline_top_of(b, spline);
        EDGE* e = st.edge;
        ASSERT_TRUE(e) << c.name;
        ASSERT_GT(st.first, 0) << c.name;
        const Gathered& g = st.g;
        const int first = st.first, second = st.second;
        const bool top_first = st.top_first, reversed = st.reversed;
        const double* s1 = top_first ? c.top : c.side;
        const double* s2 = top_first ? c.side : c.top;
        // The law runs from the edge's first vertex: the set-backs at a fraction of the spline
        // from its start.
        auto set_backs = [&](double f, double& top, double& side) {
            double t = reversed ? 1 - f : f;
            top = c.top[0] + t * (c.top[1] - c.top[0]);
            side = c.side[0] + t * (c.side[1] - c.side[0]);
        };
        // Depth deepest (1 - cos g), g over a quarter turn, the depths of the shallower sections
        // reached at their own angles.
        const int n = 3200;
        const double deepest = std::max({c.side[0], c.side[1]});
        double expected = 0;
        std::vector<double> widths(along.size());
        for (int i = 0; i < n; ++i) {
            double h = M_PI / 2 * (i + 0.5) / n, y = deepest * (1 - std::cos(h));
            for (size_t j = 0; j < along.size(); ++j) {
                double top, side;
                set_backs(spline_run[j], top, side);
                widths[j] = y < side ? top * (1 - std::sqrt(1 - (1 - y / side) * (1 - y / side))) : 0;
            }
            expected += band(widths, sides) * deepest * std::sin(h) * M_PI / 2 / n;
        }
        // The kernel's volumes, checked on the block: the rectangle and the cap above y = 6
        // under the spline.
        double before = exact_volume(b), cap = 0;
        for (int i = 0; i < 20000; ++i) {
            gp_Pnt p = spline->Value(u0 + (u1 - u0) * i / 20000), q = spline->Value(u0 + (u1 - u0) * (i + 1) / 20000);
            cap += 0.5 * (p.X() * (q.Y() - 6) - q.X() * (p.Y() - 6));
        }
        // Each arc side adds or takes away its circle's segment beyond the chord.
        double segments = 0;
        for (const ProfileSide& side : sides)
            if (side.bulge != 0) {
                double r = side.radius(), depth = std::abs(side.bulge);
                segments += std::copysign(r * r * std::acos((r - depth) / r) - (r - depth) * std::sqrt(2 * r * depth - depth * depth), side.bulge);
            }
        EXPECT_NEAR(before, 10 * (60 + std::abs(cap) + segments), 1e-7 * before) << c.name;
        ASSERT_TRUE(conic_round_fixed(b, e, c.kind, s1, s2)) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        double removed = before - exact_volume(b);
        EXPECT_NEAR(removed, expected, 1e-6 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, expected, removed - expected);
        // The top, the side and the round's three faces, skinned along the edge and straight on
        // past its ends; every other face keeps its mark.
        const auto [last, own, marks, unmarked] = round_and_sides(b, first, second);
        EXPECT_EQ(unmarked, 3u) << c.name;
        Gathered after = gather(b);
        EXPECT_EQ(after.faces.count(), g.faces.count() + 3) << c.name;
        ASSERT_FALSE(last.IsNull() || own[0].IsNull() || own[1].IsNull()) << c.name;
        TopoDS_Compound round;
        BRep_Builder builder;
        builder.MakeCompound(round);
        for (int i = 0; i < after.faces.count(); ++i)
            if (!number_of(after.faces[i])) builder.Add(round, kit::shape_of(after.faces[i]));
        // The round ends on both sides: some of its edges lie on each all along.
        int on_side[2] = {0, 0};
        for (TopExp_Explorer x(round, TopAbs_EDGE); x.More(); x.Next()) {
            BRepAdaptor_Curve edge(TopoDS::Edge(x.Current()));
            for (int k = 0; k < 2; ++k) {
                double off = 0;
                for (int j = 0; j <= 8; ++j) {
                    gp_Pnt q = edge.Value(edge.FirstParameter() + (edge.LastParameter() - edge.FirstParameter()) * j / 8);
                    off = std::max(off, std::abs(sides[k].inside(gp_Pnt2d(q.X(), q.Y()))));
                }
                on_side[k] += off < 1e-6;
            }
        }
        EXPECT_GT(on_side[0], 0) << c.name;
        EXPECT_GT(on_side[1], 0) << c.name;
        const TopoDS_Shape& top = own[top_first ? 0 : 1];
        const TopoDS_Shape& side = own[top_first ? 1 : 0];
        // At 12 stations each contact on its own face and the round's at the set-backs there, the
        // conic on the round; the set-backs swapped are not on it.
        auto station = [&](int j, gp_Pnt& p, gp_Vec& inward, double& top_setback, double& side_setback) {
            double u = u0 + (u1 - u0) * (j + 0.3) / 12;
            frame(u, p, inward);
            set_backs(GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(spline), u0, u) / length, top_setback,
                      side_setback);
        };
        expect_sections_at_stations(station, top, side, round, c.name);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// A turned section in a right-angled corner between straight traces (x along the first face,
// y along the second), worked out by sampling: the unturned quarter conic of the set-backs a
// and b (its apex at the corner, its weight sin 45 degrees) closed into its whole ellipse (the
// complementary arc of the negated weight), turned by phi from the first face toward the
// second, moved until its least heights over both traces (the least sample refined by ternary
// search) are nought, and the arc between the contacts that faces the corner. Given which face
// is the top, in the top's axes (X inward across the top, Y down the side): the arc from the
// top down to the side, and the area the corner, the traces and the arc bound with its first
// moment in X, by polygon.
struct TopCornerSection {
    double on_top = 0, on_side = 0, area = 0, moment = 0;
    std::vector<gp_XY> arc;  // (X, Y), Y rising from 0 to on_side
    // X on the arc at the depth Y, between its points.
    double across(double y) const {
        if (!(y < on_side)) return 0;
        auto i = std::lower_bound(arc.begin(), arc.end(), y, [](const gp_XY& q, double v) { return q.Y() < v; });
        if (i == arc.begin()) return arc.front().X();
        if (i == arc.end()) return 0;
        const gp_XY &p = *(i - 1), &q = *i;
        return p.X() + (q.X() - p.X()) * (y - p.Y()) / (q.Y() - p.Y());
    }
};

TopCornerSection turned_in_top_corner(double a, double b, double phi, bool top_first, int n = 2000, int m = 8000) {
    const double w = std::sqrt(0.5);
    auto raw = [&](double k) {
        k = std::fmod(std::fmod(k, 2.0 * n) + 2.0 * n, 2.0 * n);
        double t = k < n ? k / n : (2.0 * n - k) / n, s = k < n ? w : -w;
        double u = (1 - t) * (1 - t), v = 2 * s * t * (1 - t), z = t * t;
        return gp_XY(u * a, z * b) / (u + v + z);
    };
    gp_XY shift(0, 0);
    auto at = [&](double k) {
        gp_XY r = raw(k);
        return shift + gp_XY(std::cos(phi) * r.X() - std::sin(phi) * r.Y(), std::sin(phi) * r.X() + std::cos(phi) * r.Y());
    };
    // The least height over the first face (y) or the second (x), and where on the ellipse.
    auto least = [&](int face, double& where) {
        auto height = [&](double k) { return face ? at(k).X() : at(k).Y(); };
        int best = 0;
        for (int i = 1; i < 2 * n; ++i)
            if (height(i) < height(best)) best = i;
        double lo = best - 1.0, hi = best + 1.0;
        for (int i = 0; i < 200; ++i) {
            double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            (height(m1) < height(m2) ? hi : lo) = height(m1) < height(m2) ? m2 : m1;
        }
        where = 0.5 * (lo + hi);
        return height(where);
    };
    double where[2];
    double low[2] = {least(0, where[0]), least(1, where[1])};
    shift = gp_XY(-low[1], -low[0]);
    // Of the two ways from contact to contact, the one whose middle lies nearer the corner.
    double span = std::fmod(std::fmod(where[1] - where[0], 2.0 * n) + 2.0 * n, 2.0 * n);
    if (at(where[0] + span / 2).Modulus() > at(where[0] + span / 2 - n).Modulus()) span -= 2.0 * n;
    std::vector<gp_XY> xy;
    for (int i = 0; i <= m; ++i) xy.push_back(at(where[0] + span * i / m));
    TopCornerSection out;
    for (const gp_XY& q : xy) out.arc.push_back(top_first ? q : gp_XY(q.Y(), q.X()));
    if (!top_first) std::reverse(out.arc.begin(), out.arc.end());
    out.arc.front().SetY(0);
    out.arc.back().SetX(0);
    out.on_top = out.arc.front().X();
    out.on_side = out.arc.back().Y();
    double area = 0, moment = 0;
    for (size_t i = 0; i + 1 < out.arc.size(); ++i) {
        const gp_XY &p = out.arc[i], &q = out.arc[i + 1];
        double cross = p.X() * q.Y() - q.X() * p.Y();
        area += cross / 2;
        moment += (p.X() + q.X()) * cross / 6;
    }
    out.area = std::abs(area);
    out.moment = area < 0 ? -moment : moment;
    return out;
}

// Simpson's rule over n intervals (n even) of f on [a, b], and the same over n / 2.
std::pair<double, double> simpson(const std::function<double(double)>& f, double a, double b, int n) {
    double fine = 0, coarse = 0;
    for (int i = 0; i <= n; ++i) {
        double v = f(a + (b - a) * i / n);
        fine += v * (i == 0 || i == n ? 1 : i % 2 ? 4 : 2);
        if (i % 2 == 0) coarse += v * (i == 0 || i == n ? 1 : (i / 2) % 2 ? 4 : 2);
    }
    return {fine * (b - a) / n / 3, coarse * (b - a) / n * 2 / 3};
}

// The top edge of an open spline profile elevated, ending on the sides x = 0 and x = 10, its
// section turned. In the plane square to the edge both traces are straight and meet at a right
// angle, so each station's section is the turned one of the corner, worked out by sampling. The
// turn and the set-backs change linearly in arc length from the edge's start to its end (or
// not) and keep their end values on the round's straight runs past the ends: at the depth Y
// below the top the round takes away the band between the path and its inward offset by each
// station's arc there, clipped to 0 <= x <= 10 (the kernel's volumes exact on this block), the
// volume Simpson's rule over the depth (at two counts, the depth Y = deepest (1 - cos h)).
TEST_F(Blends, ConicRoundsWithATurnedSectionOnTheTopEdgeOfAnOpenSplineProfileHaveItsSections) {
    struct Case {
        const char* name;
        double top[2], side[2];  // set-backs on the top, down the side, at the edge's start and end
        double turn[2];          // from the first face toward the second
    } cases[] = {
        {"turned", {1.5, 1.5}, {0.8, 0.8}, {0.3, 0.3}},
        {"turned back", {0.9, 0.9}, {1.4, 1.4}, {-0.4, -0.4}},
        {"turn changing", {1.2, 1.2}, {1.0, 1.0}, {-0.2, 0.4}},
        {"turn changing as timed", {1.5, 1.5}, {0.8, 0.8}, {0.2, 0.5}},
        {"set-backs and turn changing", {0.8, 1.4}, {1.1, 0.7}, {0.1, 0.5}},
    };
    Handle(Geom_BSplineCurve) spline = profile_spline();
    const double u0 = spline->FirstParameter(), u1 = spline->LastParameter();
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(spline_block());
        TopoDS_Shape original = kit::shape_of(b);
        number_faces(b);
        const SplineTop st = spline_top_of(b, spline);
        EDGE* e = st.edge;
        ASSERT_TRUE(e) << c.name;
        ASSERT_GT(st.first, 0) << c.name;
        const Gathered& g = st.g;
        const int first = st.first, second = st.second;
        const bool top_first = st.top_first, reversed = st.reversed;
        const double* s1 = top_first ? c.top : c.side;
        const double* s2 = top_first ? c.side : c.top;
        // The law runs from the edge's first vertex: the section at a fraction of the spline
        // from its start.
        auto section = [&](double f) {
            double t = reversed ? 1 - f : f;
            double top = c.top[0] + t * (c.top[1] - c.top[0]), side = c.side[0] + t * (c.side[1] - c.side[0]);
            double turn = c.turn[0] + t * (c.turn[1] - c.turn[0]);
            return turned_in_top_corner(top_first ? top : side, top_first ? side : top, turn, top_first);
        };
        // The profile's point and inward normal at a parameter.
        gp_Pnt mid;
        gp_Vec d1m;
        spline->D1(0.5 * (u0 + u1), mid, d1m);
        const bool flip = BRepClass3d_SolidClassifier(original, mid.Translated(0.01 * gp_Vec(0, 0, 1).Crossed(d1m).Normalized() + gp_Vec(0, 0, 5)), 1e-9).State() != TopAbs_IN;
        auto frame = [&](double u, gp_Pnt& p, gp_Vec& inward) {
            gp_Vec d1;
            spline->D1(u, p, d1);
            inward = gp_Vec(0, 0, 1).Crossed(d1).Normalized();
            if (flip) inward.Reverse();
        };
        const double length = GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(spline), u0, u1);
        double before = exact_volume(b), expected = 0, coarse = 0;
        // The path and each of its points' section.
        const SplinePath path = spline_path(spline, frame);
        const std::vector<gp_Pnt>& along = path.along;
        const std::vector<gp_Vec>& inwards = path.inwards;
        std::vector<TopCornerSection> sections;
        sections.reserve(along.size());
        const bool same = c.top[0] == c.top[1] && c.side[0] == c.side[1] && c.turn[0] == c.turn[1];
        for (double f : path.fraction) sections.push_back(same && !sections.empty() ? sections.front() : section(f));
        double deepest = 0;
        for (const TopCornerSection& s : sections) deepest = std::max(deepest, s.on_side);
        // The band at a depth clipped to 0 <= x <= 10, its area by the shoelace.
        auto band = [&](double y) {
            std::vector<gp_XY> ring;
            for (const gp_Pnt& p : along) ring.emplace_back(p.X(), p.Y());
            for (size_t i = along.size(); i-- > 0;)
                ring.push_back(gp_XY(along[i].X(), along[i].Y()) + sections[i].across(y) * gp_XY(inwards[i].X(), inwards[i].Y()));
            for (double side : {0.0, 10.0}) {
                auto in = [&](const gp_XY& q) { return side == 0 ? q.X() >= 0 : q.X() <= 10; };
                std::vector<gp_XY> kept;
                for (size_t i = 0; i < ring.size(); ++i) {
                    const gp_XY &p = ring[i], &q = ring[(i + 1) % ring.size()];
                    if (in(p)) kept.push_back(p);
                    if (in(p) != in(q)) kept.push_back(p + (q - p) * ((side - p.X()) / (q.X() - p.X())));
                }
                ring = kept;
            }
            double area = 0;
            for (size_t i = 0; i < ring.size(); ++i) area += ring[i].Crossed(ring[(i + 1) % ring.size()]) / 2;
            return std::abs(area);
        };
        std::tie(expected, coarse) = simpson(
            [&](double h) { return band(deepest * (1 - std::cos(h))) * deepest * std::sin(h); }, 0, M_PI / 2, 1600);
        EXPECT_NEAR(coarse, expected, 2e-7 * expected) << c.name;
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(s1[0], s2[0], s1[1], s2[1], c.turn[0], c.turn[1], 1)))) << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        double removed = before - exact_volume(b);
        EXPECT_NEAR(removed, expected, 1e-6 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g (%.9g at half the count), error %.2e\n", c.name, removed, expected,
                    coarse, removed - expected);
        // The top, the side and the round's three faces, along the edge and past its ends; every
        // other face keeps its mark.
        const auto [last, own, marks, unmarked] = round_and_sides(b, first, second);
        EXPECT_EQ(unmarked, 3u) << c.name;
        Gathered after = gather(b);
        EXPECT_EQ(after.faces.count(), g.faces.count() + 3) << c.name;
        ASSERT_FALSE(last.IsNull() || own[0].IsNull() || own[1].IsNull()) << c.name;
        TopoDS_Compound round;
        BRep_Builder builder;
        builder.MakeCompound(round);
        for (int i = 0; i < after.faces.count(); ++i)
            if (!number_of(after.faces[i])) builder.Add(round, kit::shape_of(after.faces[i]));
        const TopoDS_Shape& top = own[top_first ? 0 : 1];
        const TopoDS_Shape& side = own[top_first ? 1 : 0];
        auto off = [](const gp_Pnt& q, const TopoDS_Shape& s) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), s);
            return d.IsDone() ? d.Value() : 1e9;
        };
        // At 12 stations the turned arc on the round, its contacts on their faces; the unturned
        // section off the round.
        double worst = 0;
        for (int j = 0; j < 12; ++j) {
            double u = u0 + (u1 - u0) * (j + 0.3) / 12;
            gp_Pnt p;
            gp_Vec inward;
            frame(u, p, inward);
            double f = GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(spline), u0, u) / length;
            TopCornerSection s = section(f);
            gp_Pnt corner = p.Translated(gp_Vec(0, 0, 10));
            auto space = [&](const gp_XY& q) { return corner.Translated(q.X() * inward - q.Y() * gp_Vec(0, 0, 1)); };
            worst = std::max({worst, off(space(s.arc.front()), top), off(space(s.arc.back()), side)});
            for (size_t i = 0; i < s.arc.size(); i += s.arc.size() / 16) worst = std::max(worst, off(space(s.arc[i]), round));
            worst = std::max(worst, off(space(s.arc.back()), round));
            double t = reversed ? 1 - f : f, unturned = 0;
            double a = c.top[0] + t * (c.top[1] - c.top[0]), bb = c.side[0] + t * (c.side[1] - c.side[0]);
            for (double v : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                double w = std::sqrt(0.5), k0 = (1 - v) * (1 - v), k1 = 2 * w * v * (1 - v), k2 = v * v;
                unturned = std::max(unturned, off(space(gp_XY(k0 * a, k2 * bb) / (k0 + k1 + k2)), round));
            }
            EXPECT_GT(unturned, 1e-3) << c.name << " station " << j;
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: sections off the turned arcs by %.2e\n", c.name, worst);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// The inner edge of an L-block (x = 4 and y = 4 meeting at (4, 4), the faces running on along
// +y and +x) whose top is aslant or curved: its filling, run past the top and ended in the
// top's surface, holds over each point of its section (the quarter conic of its set-backs in
// the corner) the height of the top there, the volume the integral of that height over the
// section, by Green's theorem on a fine polygon of it (the loop integral of the height's
// integral in x).
TEST_F(Blends, ConicRoundsOfAConcaveStraightEdgeEndingOnAFaceAslantHaveTheirVolume) {
    struct Case {
        const char* name;
        bool cylinder;          // the top the cylinder about the line y = 4, z = -10 of radius 18, else a plane
        int kind;               // 4 elliptic, 5 two-sided
        double along_x, along_y;  // the set-backs on the faces y = 4 and x = 4
        bool seam = false;        // the cylinder's seam along the top's line y = 4, splitting it at the edge's end
    } cases[] = {
        {"L-block under an inclined top, elliptic", false, 4, 2, 1},
        {"L-block under an inclined top, two-sided", false, 5, 1.2, 2.5},
        {"L-block under a cylindrical top, elliptic", true, 4, 1.5, 2.2},
        {"L-block under a cylindrical top, two-sided", true, 5, 2.4, 0.9},
        {"L-block under a cylindrical top split along its seam, elliptic", true, 4, 1.5, 2.2, true},
        {"L-block under a cylindrical top split along its seam, two-sided", true, 5, 0.9, 2.4, true},
    };
    auto height = [](bool cylinder, double x, double y) {
        return cylinder ? -10 + std::sqrt(18 * 18 - (y - 4) * (y - 4)) : 8 + 0.15 * (x - 4) - 0.2 * (y - 4);
    };
    // The height's integral in x from 0.
    auto height_in_x = [](bool cylinder, double x, double y) {
        return cylinder ? x * (-10 + std::sqrt(18 * 18 - (y - 4) * (y - 4)))
                        : (8 - 0.15 * 4 + 0.2 * 4) * x + 0.15 * x * x / 2 - 0.2 * x * y;
    };
    for (const Case& c : cases) {
        TopoDS_Shape block = prism_over({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, 20);
        TopoDS_Shape under;
        if (c.cylinder)
            under = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-5, 4, -10), gp::DX(), c.seam ? gp::DZ() : gp::DY()), 18, 20)
                        .Shape();
        else {
            gp_Dir n(-0.15, 0.2, 1);
            TopoDS_Face top = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(4, 4, 8), n), -60, 60, -60, 60).Face();
            under = BRepPrimAPI_MakeHalfSpace(top, gp_Pnt(4, 4, -50)).Solid();
        }
        BODY* b = kit::make_registered_body(BRepAlgoAPI_Common(block, under).Shape());
        number_faces(b);
        EDGE* e = edge_between(b, {4, 4, 0}, {4, 4, 8});
        if (!e) e = edge_between(b, {4, 4, 8}, {4, 4, 0});
        ASSERT_TRUE(e) << c.name;
        Gathered g = gather(b);
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        TopoDS_Face first_face = TopoDS::Face(kit::shape_of(g.faces[first - 1]));
        bool x_first = std::abs(BRepAdaptor_Surface(first_face).Plane().Axis().Direction().Y()) > 0.5;
        double s1 = x_first ? c.along_x : c.along_y, s2 = x_first ? c.along_y : c.along_x;
        double before = exact_volume(b);
        ASSERT_TRUE(conic_round_fixed(b, e, c.kind, s1, s2)) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        // The section's boundary, counterclockwise: the corner, along x, the conic, back down y.
        const double w = std::sqrt(0.5);
        const gp_XY corner(4, 4), a(4 + c.along_x, 4), z(4, 4 + c.along_y);
        std::vector<gp_XY> ring;
        const int n = 20000;
        for (int i = 0; i < n; ++i) ring.push_back(corner + (a - corner) * (double(i) / n));
        for (int i = 0; i <= n; ++i) {
            double t = double(i) / n, k0 = (1 - t) * (1 - t), k1 = 2 * w * t * (1 - t), k2 = t * t;
            ring.push_back((k0 * a + k1 * corner + k2 * z) / (k0 + k1 + k2));
        }
        for (int i = 1; i < n; ++i) ring.push_back(z + (corner - z) * (double(i) / n));
        double expected = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const gp_XY &p = ring[i], &q = ring[(i + 1) % ring.size()], m = 0.5 * (p + q);
            expected += (q.Y() - p.Y()) *
                        (height_in_x(c.cylinder, p.X(), p.Y()) + 4 * height_in_x(c.cylinder, m.X(), m.Y()) +
                         height_in_x(c.cylinder, q.X(), q.Y())) / 6;
        }
        double added = exact_volume(b) - before;
        EXPECT_NEAR(added, expected, 1e-7 * expected) << c.name;
        std::printf("%s: added %.9g, sections %.9g, error %.2e\n", c.name, added, expected, added - expected);
        // The filling's face, and its ends: faces of their own on the top and on z = 0; every other
        // face keeps its mark.
        TopoDS_Face round;
        int ends = 0;
        auto on_top = [&](const gp_Pnt& q) { return std::abs(q.Z() - height(c.cylinder, q.X(), q.Y())) < 1e-6; };
        Gathered after = gather(b);
        for (int i = 0; i < after.faces.count(); ++i) {
            TopoDS_Face f = TopoDS::Face(kit::shape_of(after.faces[i]));
            if (!marks_of(after.faces[i]).empty()) continue;
            BRepAdaptor_Surface s(f);
            gp_Pnt m = s.Value(0.5 * (s.FirstUParameter() + s.LastUParameter()), 0.5 * (s.FirstVParameter() + s.LastVParameter()));
            if (s.GetType() == GeomAbs_BSplineSurface) {
                EXPECT_TRUE(round.IsNull()) << c.name;
                round = f;
            } else if (on_top(m) || std::abs(m.Z()) < 1e-9)
                ++ends;
            else
                ADD_FAILURE() << c.name << ": face " << i << " lost its mark";
        }
        EXPECT_EQ(ends, 2) << c.name;
        ASSERT_FALSE(round.IsNull()) << c.name;
        // Its edges: the contacts, along z, and its ends, one on the top and one on z = 0.
        int on_ends[2] = {0, 0};
        for (TopExp_Explorer x(round, TopAbs_EDGE); x.More(); x.Next()) {
            BRepAdaptor_Curve edge(TopoDS::Edge(x.Current()));
            bool top = true, bottom = true, contact = true;
            for (int j = 0; j <= 8; ++j) {
                gp_Pnt q = edge.Value(edge.FirstParameter() + (edge.LastParameter() - edge.FirstParameter()) * j / 8);
                top = top && on_top(q);
                bottom = bottom && std::abs(q.Z()) < 1e-6;
                contact = contact && (gp_Pnt2d(q.X(), q.Y()).Distance(gp_Pnt2d(a)) < 1e-6 ||
                                      gp_Pnt2d(q.X(), q.Y()).Distance(gp_Pnt2d(z)) < 1e-6);
            }
            EXPECT_TRUE(top || bottom || contact) << c.name;
            on_ends[0] += bottom;
            on_ends[1] += top;
        }
        EXPECT_EQ(on_ends[0], 1) << c.name;
        EXPECT_EQ(on_ends[1], 1) << c.name;
        // At stations up the edge the conic lies on the filling's face; the set-backs swapped not.
        auto off = [&](const gp_Pnt& q) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), round);
            return d.IsDone() ? d.Value() : 1e9;
        };
        double worst = 0;
        for (int i = 0; i < 12; ++i) {
            double zh = 0.2 + 6.5 * i / 11;
            for (double t : {0.0, 0.3, 0.5, 0.7, 1.0}) {
                gp_XY q = conic_at(a, corner, z, w, t);
                worst = std::max(worst, off(gp_Pnt(q.X(), q.Y(), zh)));
            }
            EXPECT_GT(off(gp_Pnt(4 + c.along_y, 4, zh)), 1e-2) << c.name;
        }
        EXPECT_LT(worst, 1e-6) << c.name;
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// The half cylinder's edge x = 5 between the wall y = 0 and the cylinder, its section turned:
// worked out by sampling in the plane z = const. The unturned conic runs from the contact on
// the wall (its set-back straight along it) to the one on the circle (its set-back along the
// arc), its apex where their tangents meet, its weight the sine of half their angle; closed
// into its whole ellipse (the complementary arc of the negated weight) as a fine polygon,
// turned by the turn about its centroid from the first face toward the second, then moved up
// until it touches the wall and along x until it touches the circle from inside (by
// bisection). Its contacts are the polygon's lowest and outermost points; the section is the
// region between the corner, the wall, the arc facing the corner and the circle.
struct CylinderSection {
    std::vector<gp_XY> near;     // the arc facing the corner, from the wall to the circle
    gp_XY on_wall, on_cylinder;  // its contacts
    double area = 0;
};
CylinderSection turned_on_half_cylinder(double on_wall, double on_cylinder, double turn_to_second, bool wall_first) {
    const double phi = on_cylinder / 5;
    const gp_XY corner(5, 0), a(5 - on_wall, 0), bb(5 * std::cos(phi), 5 * std::sin(phi)), apex(5 / std::cos(phi), 0);
    const double w = std::sin((M_PI / 2 - phi) / 2);
    auto conic = [&](double weight, double t) {
        double k0 = (1 - t) * (1 - t), k1 = 2 * weight * t * (1 - t), k2 = t * t;
        return (k0 * a + k1 * apex + k2 * bb) / (k0 + k1 + k2);
    };
    const int n = 20000;
    // The unturned point at k in [0, 2n) round the whole ellipse.
    auto unturned = [&](double k) {
        k = std::fmod(std::fmod(k, 2.0 * n) + 2.0 * n, 2.0 * n);
        return k < n ? conic(w, k / n) : conic(-w, (2.0 * n - k) / n);
    };
    double area = 0, cx = 0, cy = 0;
    for (int i = 0; i < 2 * n; ++i) {
        const gp_XY p = unturned(i), q = unturned(i + 1);
        double cross = p.X() * q.Y() - q.X() * p.Y();
        area += cross / 2;
        cx += (p.X() + q.X()) * cross / 6;
        cy += (p.Y() + q.Y()) * cross / 6;
    }
    const gp_XY centroid(cx / area, cy / area);
    // From the first face toward the second: from -x toward +y is clockwise in (x, y).
    const double turn = wall_first ? -turn_to_second : turn_to_second, cs = std::cos(turn), sn = std::sin(turn);
    // The polygon's corners about the centroid, and the point at k turned and moved.
    std::vector<gp_XY> corners;
    for (int i = 0; i < 2 * n; ++i) corners.push_back(unturned(i) - centroid);
    gp_XY shift(0, 0);
    auto placed = [&](const gp_XY& r) { return centroid + shift + gp_XY(cs * r.X() - sn * r.Y(), sn * r.X() + cs * r.Y()); };
    auto at = [&](double k) { return placed(unturned(k) - centroid); };
    // The least of a function round the ellipse: the polygon's, then refined by ternary search.
    auto least = [&](auto value, double& where) {
        size_t best = 0;
        double lowest = value(placed(corners[0]));
        for (int i = 1; i < 2 * n; ++i)
            if (double v = value(placed(corners[i])); v < lowest) {
                lowest = v;
                best = i;
            }
        double lo = best - 1.0, hi = best + 1.0;
        for (int i = 0; i < 200; ++i) {
            double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            (value(at(m1)) < value(at(m2)) ? hi : lo) = (value(at(m1)) < value(at(m2)) ? m2 : m1);
        }
        where = 0.5 * (lo + hi);
        return value(at(where));
    };
    double low_at = 0, out_at = 0;
    shift = gp_XY(0, -least([](const gp_XY& p) { return p.Y(); }, low_at));
    auto outermost = [&](double dx) {
        shift.SetX(dx);
        return -least([](const gp_XY& p) { return -p.Modulus(); }, out_at);
    };
    double lo = -3, hi = 3;
    for (int i = 0; i < 60; ++i) {
        double m = 0.5 * (lo + hi);
        (outermost(m) > 5 ? hi : lo) = m;
    }
    outermost(0.5 * (lo + hi));
    least([](const gp_XY& p) { return p.Y(); }, low_at);
    CylinderSection out;
    out.on_wall = at(low_at);
    out.on_cylinder = at(out_at);
    // The arc between the contacts facing the corner, one way round or the other.
    std::vector<gp_XY> arcs[2];
    double span = std::fmod(std::fmod(out_at - low_at, 2.0 * n) + 2.0 * n, 2.0 * n);
    for (int i = 0; i <= 20000; ++i) {
        arcs[0].push_back(at(low_at + span * i / 20000));
        arcs[1].push_back(at(low_at - (2.0 * n - span) * i / 20000));
    }
    out.near = (arcs[0][arcs[0].size() / 2] - corner).Modulus() < (arcs[1][arcs[1].size() / 2] - corner).Modulus()
                   ? arcs[0]
                   : arcs[1];
    std::vector<gp_XY> ring{corner};
    for (const gp_XY& p : out.near) ring.push_back(p);
    double to = std::atan2(out.on_cylinder.Y(), out.on_cylinder.X());
    for (int i = 1; i < n; ++i) ring.push_back(5 * gp_XY(std::cos(to * (1 - double(i) / n)), std::sin(to * (1 - double(i) / n))));
    for (size_t i = 0; i < ring.size(); ++i) {
        const gp_XY &p = ring[i], &q = ring[(i + 1) % ring.size()];
        out.area += (p.X() * q.Y() - q.X() * p.Y()) / 2;
    }
    out.area = std::abs(out.area);
    return out;
}

// The turn the same all along or changing linearly from the edge's start to its end, or
// unturned with set-backs changing so: each station's section the sampled one of its own turn
// and set-backs, the volume their areas integrated along
// the edge (Simpson's rule over 24 spans, its error a fifteenth of its change from 12).
TEST_F(Blends, ConicRoundsWithATurnedSectionAlongACylinderHaveItsSection) {
    struct Case {
        const char* name;
        double on_wall[2], on_cylinder[2], turn[2];
        bool two_sided = false;  // the law of each side's own set-backs, not the turned ellipse's
    } cases[] = {
        {"turned toward the cylinder", {2, 2}, {1, 1}, {0.3, 0.3}},
        {"turned back", {1.5, 1.5}, {1.2, 1.2}, {-0.4, -0.4}},
        {"equal set-backs turned", {1.5, 1.5}, {1.5, 1.5}, {0.5, 0.5}},
        {"a turn changing toward the cylinder", {2, 2}, {1, 1}, {0.2, 0.5}},
        {"a turn changing back", {1.5, 1.5}, {1.2, 1.2}, {-0.4, -0.1}},
        {"a turn changing through nought", {1.5, 1.5}, {1.5, 1.5}, {0.45, -0.25}},
        {"elliptic set-backs rising unturned", {1, 2}, {0.8, 1.4}, {0, 0}},
        {"two-sided set-backs falling", {2, 1.2}, {1.5, 1}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(half_cylinder());
        number_faces(b);
        EDGE* e = edge_between(b, {5, 0, 0}, {5, 0, 10});
        if (!e) e = edge_between(b, {5, 0, 10}, {5, 0, 0});
        ASSERT_TRUE(e) << c.name;
        // The law runs from the edge's first vertex.
        const double z0 = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(e)))).Z();
        auto along = [&](const double (&v)[2], double z) { return v[0] + std::abs(z - z0) / 10 * (v[1] - v[0]); };
        auto turn_at = [&](double z) { return along(c.turn, z); };
        Gathered g = gather(b);
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        bool wall_first = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(g.faces[first - 1]))).GetType() == GeomAbs_Plane;
        const double(&s1)[2] = wall_first ? c.on_wall : c.on_cylinder;
        const double(&s2)[2] = wall_first ? c.on_cylinder : c.on_wall;
        // The sections at z = 10 j / 24, each of its own turn and set-backs (one when they do
        // not change).
        std::map<std::tuple<double, double, double>, CylinderSection> by_law;
        std::vector<const CylinderSection*> at;
        for (int j = 0; j <= 24; ++j) {
            const double z = 10.0 * j / 24;
            const std::tuple<double, double, double> law(turn_at(z), along(c.on_wall, z), along(c.on_cylinder, z));
            auto found = by_law.find(law);
            if (found == by_law.end())
                found = by_law
                            .emplace(law, turned_on_half_cylinder(std::get<1>(law), std::get<2>(law), std::get<0>(law),
                                                                  wall_first))
                            .first;
            at.push_back(&found->second);
        }
        double simpson[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int spans = k ? 24 : 12, stride = 24 / spans;
            for (int i = 0; i <= spans; ++i)
                simpson[k] += (i == 0 || i == spans ? 1 : i % 2 ? 4 : 2) * at[i * stride]->area;
            simpson[k] *= 10.0 / spans / 3;
        }
        const double sections = simpson[1];
        EXPECT_LT(std::abs(simpson[0] - sections) / 15, 1e-7 * sections) << c.name;
        double before = exact_volume(b);
        std::size_t numbered = g.faces.count();
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(c.two_sided ? set_laws(l, var_rad_two_ends(s1[0], s1[1]), var_rad_two_ends(s2[0], s2[1]))
                                     : set_laws(l, var_rad_rot_ellipse(s1[0], s2[0], s1[1], s2[1], c.turn[0], c.turn[1], 1))))
            << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        double removed = before - exact_volume(b);
        // Within 2e-6 of itself: the volumes are made within the kit's tolerance of 1e-5.
        EXPECT_NEAR(removed, sections, 2e-6 * removed) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, sections, removed - sections);
        // The round's face: at 12 stations up the edge the turned arc and its contacts on it,
        // the contacts on their own faces, the unturned contact on the wall off it; every other
        // face keeps its mark.
        const auto [round, own, marks, unmarked] = round_and_sides(b, first, second);
        EXPECT_EQ(unmarked, 1u) << c.name;
        EXPECT_EQ(marks, numbered) << c.name;
        ASSERT_FALSE(round.IsNull()) << c.name;
        auto off = [&](const gp_XY& q, double z, const TopoDS_Shape& on) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(gp_Pnt(q.X(), q.Y(), z)).Vertex(), on);
            return d.IsDone() ? d.Value() : 1e9;
        };
        double worst = 0;
        for (int j = 1; j < 24; j += 2) {
            const double z = 10.0 * j / 24;
            const CylinderSection& s = *at[j];
            for (size_t i = 0; i < s.near.size(); i += s.near.size() / 8) worst = std::max(worst, off(s.near[i], z, round));
            worst = std::max({worst, off(s.on_wall, z, round), off(s.on_cylinder, z, round)});
            worst = std::max(worst, off(s.on_wall, z, own[wall_first ? 0 : 1]));
            worst = std::max(worst, off(s.on_cylinder, z, own[wall_first ? 1 : 0]));
            if (std::abs(turn_at(z)) > 0.2) {
                EXPECT_GT(off(gp_XY(5 - along(c.on_wall, z), 0), z, round), 1e-3) << c.name << " at " << z;
            }
            if (turn_at(z) == 0) {
                // Unturned, the contacts lie at the law's own set-backs.
                EXPECT_NEAR(5 - s.on_wall.X(), along(c.on_wall, z), 1e-7) << c.name << " at " << z;
                EXPECT_NEAR(5 * std::atan2(s.on_cylinder.Y(), s.on_cylinder.X()), along(c.on_cylinder, z), 1e-6)
                    << c.name << " at " << z;
            }
            if (j == 11)
                std::printf("%s: at z = %.3f set-backs %.6f on the wall, %.6f on the cylinder\n", c.name, z,
                            5 - s.on_wall.X(), 5 * std::atan2(s.on_cylinder.Y(), s.on_cylinder.X()));
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: sections off the turned arcs by %.2e\n", c.name, worst);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// The turned section of an aslant body's round at an angle round the axis, worked out on its
// own in the section's axes: the unturned conic of the curved edges' tests closed into its
// whole ellipse (the complementary arc of the negated weight), turned about its centroid from
// the first face toward the second, then moved in the section's plane until its least heights
// into the round's side of the plane and of the cylinder are both nought (Newton's method on
// the move, from the one given, each least height found over the ellipse by search). The
// region between the corner, the plane's trace, the arc facing the corner and the cylinder's
// trace (points pulled onto it) is the section's ring; the contacts and points of the arc in
// space.
struct TurnedAslantSection {
    AslantSection s;  // the section's axes, the unturned conic, the turned region's ring
    gp_Pnt on_plane, on_cylinder;
    std::vector<gp_Pnt> arc;
    bool touching = false;
};

TurnedAslantSection turned_aslant_section(const Aslant& shape, double angle, double on_plane, double on_cylinder,
                                          double turn, bool plane_first, gp_XY& shift) {
    TurnedAslantSection out;
    out.s = aslant_section(shape, angle, on_plane, on_cylinder);
    const AslantSection& s = out.s;
    auto flat = [&](const gp_Pnt& q) {
        gp_Vec v(s.p.XYZ(), q.XYZ());
        return gp_XY(v.Dot(s.e1), v.Dot(s.e2));
    };
    auto space = [&](const gp_XY& q) { return gp_Pnt((s.p + q.X() * s.e1 + q.Y() * s.e2).XYZ()); };
    const gp_XY a = flat(s.a), m = flat(s.apex), bb = flat(s.b);
    gp_XY from = plane_first ? a : bb, toward = plane_first ? bb : a;
    if (from.X() * toward.Y() - from.Y() * toward.X() < 0) turn = -turn;
    const int n = 1000;
    auto raw = [&](double k) {
        k = std::fmod(std::fmod(k, 2.0 * n) + 2.0 * n, 2.0 * n);
        return k < n ? conic_at(a, m, bb, s.weight, k / n) : conic_at(a, m, bb, -s.weight, (2.0 * n - k) / n);
    };
    double area = 0, cx = 0, cy = 0;
    for (int i = 0; i < 2 * n; ++i) {
        gp_XY p = raw(i), q = raw(i + 1);
        double cross = p.X() * q.Y() - q.X() * p.Y();
        area += cross / 2;
        cx += (p.X() + q.X()) * cross / 6;
        cy += (p.Y() + q.Y()) * cross / 6;
    }
    const gp_XY centroid(cx / area, cy / area);
    const double cs = std::cos(turn), sn = std::sin(turn);
    auto at = [&](double k) {
        gp_XY r = raw(k) - centroid;
        return centroid + shift + gp_XY(cs * r.X() - sn * r.Y(), sn * r.X() + cs * r.Y());
    };
    // Heights into the round's side: below the plane and inside the cylinder for a cut, above
    // and outside for a boss.
    const double side = shape.boss ? -1 : 1;
    auto height = [&](int face, const gp_XY& q) {
        gp_Pnt x = space(q);
        return side * (face == 0 ? -gp_Vec(shape.n).Dot(gp_Vec(gp_Pnt(0, 0, shape.h), x))
                                 : shape.radius - std::hypot(x.X(), x.Y()));
    };
    auto least = [&](int face, double& where) {
        int best = 0;
        double lowest = height(face, at(0));
        for (int i = 1; i < 2 * n; ++i) {
            double here = height(face, at(i));
            if (here < lowest) lowest = here, best = i;
        }
        double lo = best - 1.0, hi = best + 1.0;
        for (int i = 0; i < 60; ++i) {
            double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (height(face, at(m1)) < height(face, at(m2))) hi = m2;
            else lo = m1;
        }
        where = 0.5 * (lo + hi);
        return height(face, at(where));
    };
    double where[2];
    for (int iteration = 0; iteration < 30 && !out.touching; ++iteration) {
        double r[2] = {least(0, where[0]), least(1, where[1])};
        if (std::abs(r[0]) + std::abs(r[1]) < 1e-13) {
            out.touching = true;
            break;
        }
        double jac[2][2];
        const double h = 1e-7;
        for (int j = 0; j < 2; ++j) {
            gp_XY kept = shift;
            shift += j ? gp_XY(0, h) : gp_XY(h, 0);
            double ignored;
            jac[0][j] = (least(0, ignored) - r[0]) / h;
            jac[1][j] = (least(1, ignored) - r[1]) / h;
            shift = kept;
        }
        double det = jac[0][0] * jac[1][1] - jac[0][1] * jac[1][0];
        shift -= gp_XY((r[0] * jac[1][1] - r[1] * jac[0][1]) / det, (jac[0][0] * r[1] - jac[1][0] * r[0]) / det);
    }
    if (!out.touching) return out;
    const gp_XY plane_contact = at(where[0]), cylinder_contact = at(where[1]);
    out.on_plane = space(plane_contact);
    out.on_cylinder = space(cylinder_contact);
    // The arc between the contacts facing the corner, one way round or the other.
    std::vector<gp_XY> arcs[2];
    double span = std::fmod(std::fmod(where[1] - where[0], 2.0 * n) + 2.0 * n, 2.0 * n);
    for (int i = 0; i <= 4000; ++i) {
        arcs[0].push_back(at(where[0] + span * i / 4000));
        arcs[1].push_back(at(where[0] - (2.0 * n - span) * i / 4000));
    }
    const std::vector<gp_XY>& near = arcs[0][2000].Modulus() < arcs[1][2000].Modulus() ? arcs[0] : arcs[1];
    for (size_t i = 0; i < near.size(); i += 250) out.arc.push_back(space(near[i]));
    std::vector<gp_XY> ring{gp_XY(0, 0)};
    for (const gp_XY& q : near) ring.push_back(q);
    // Back along the cylinder's trace: points of the chord pulled onto it.
    for (int i = 1; i < 1000; ++i) {
        gp_XY q = cylinder_contact * (1 - i / 1000.0);
        for (int k = 0; k < 20; ++k) {
            const double h = 1e-6;
            double here = height(1, q);
            gp_XY grad((height(1, q + gp_XY(h, 0)) - height(1, q - gp_XY(h, 0))) / (2 * h),
                       (height(1, q + gp_XY(0, h)) - height(1, q - gp_XY(0, h))) / (2 * h));
            q -= grad * (here / grad.SquareModulus());
            if (std::abs(here) < 1e-14) break;
        }
        ring.push_back(q);
    }
    out.s.ring = std::move(ring);
    return out;
}

// A cylinder cut aslant, its closed edge's section turned, worked out at each station in the
// plane square to the edge: the turned section's region summed by polygon, its area and first
// moment carried round the edge. So too the top edge of a closed spline profile elevated.
TEST_F(Blends, ConicRoundsWithATurnedSectionRoundAClosedCurvedEdgeHaveItsSections) {
    struct Case {
        const char* name;
        Aslant shape;
        double on_plane, on_cylinder, turn;
    } cases[] = {
        {"cylinder cut aslant, turned", {gp_Dir(-0.3, -0.2, 1), 20, 10, false}, 2, 1, 0.3},
        {"cylinder cut aslant, turned back", {gp_Dir(0.4, 0, 1), 20, 10, false}, 1.5, 0.9, -0.4},
        {"B-spline cylinder cut aslant, turned", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, true}, 2, 1, 0.3},
        {"B-spline cylinder cut aslant, turned back", {gp_Dir(0.25, 0.3, 1), 20, 8, false, true}, 1, 1.8, -0.35},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.shape.make());
        number_faces(b);
        bool plane_first = false;
        EDGE* e = aslant_edge(b, c.shape, plane_first);
        ASSERT_TRUE(e) << c.name;
        double d1 = plane_first ? c.on_plane : c.on_cylinder, d2 = plane_first ? c.on_cylinder : c.on_plane;
        // The turned section at an angle round the axis, its area and first moment in the
        // section's axes.
        struct Turned {
            TurnedAslantSection t;
            double area = 0, moment = 0;
        };
        auto turned = [&](double angle) {
            Turned out;
            gp_XY shift(0, 0);
            out.t = turned_aslant_section(c.shape, angle, c.on_plane, c.on_cylinder, c.turn, plane_first, shift);
            EXPECT_TRUE(out.t.touching) << c.name << " at " << angle;
            const std::vector<gp_XY>& ring = out.t.s.ring;
            double area = 0, mx = 0;
            for (size_t i = 0; i < ring.size(); ++i) {
                const gp_XY &p = ring[i], &q = ring[(i + 1) % ring.size()];
                double cross = p.X() * q.Y() - q.X() * p.Y();
                area += cross / 2;
                mx += (p.X() + q.X()) * cross / 6;
            }
            out.area = std::abs(area);
            out.moment = area < 0 ? -mx : mx;
            return out;
        };
        double before = exact_volume(b);
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(d1, d2, d1, d2, c.turn, c.turn, 1)))) << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        const int n = 360;
        double expected = 0;
        for (int i = 0; i < n; ++i) {
            Turned t = turned(2 * M_PI * (i + 0.5) / n);
            expected += (t.area - t.t.s.curvature * t.moment) * t.t.s.speed * 2 * M_PI / n;
        }
        double removed = before - exact_volume(b);
        EXPECT_NEAR(removed, expected, 2e-6 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, expected, removed - expected);
        // The round's face, every other face keeping its mark: at twelve stations the turned arc
        // and its contacts on it, the unturned section off it.
        int ends = 0;
        TopoDS_Face round = round_face_checking_marks(b, c.shape, c.name, ends);
        EXPECT_EQ(ends, 0) << c.name;
        ASSERT_FALSE(round.IsNull()) << c.name;
        auto off = [&](const gp_Pnt& q) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), round);
            return d.IsDone() ? d.Value() : 1e9;
        };
        double worst = 0;
        for (int i = 0; i < 12; ++i) {
            const TurnedAslantSection t = turned(0.1 + 2 * M_PI * i / 12).t;
            const AslantSection& s = t.s;
            worst = std::max({worst, off(t.on_plane), off(t.on_cylinder)});
            for (const gp_Pnt& q : t.arc) worst = std::max(worst, off(q));
            double unturned = 0;
            for (double k : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                double w0 = (1 - k) * (1 - k), w1 = 2 * s.weight * k * (1 - k), w2 = k * k;
                unturned = std::max(unturned, off(gp_Pnt((w0 * s.a.XYZ() + w1 * s.apex.XYZ() + w2 * s.b.XYZ()) / (w0 + w1 + w2))));
            }
            EXPECT_GT(unturned, 1e-3) << c.name;
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: section off the turned arc by %.2e\n", c.name, worst);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // The top edge of a closed spline profile elevated: in the plane square to the edge both
    // traces are straight and meet at a right angle, so every station's section is the turned
    // one of the corner (the test's own, by sampling), the volume its area less the profile's
    // curvature times its first moment about the side, carried round the spline.
    struct Top {
        const char* name;
        double top, side, turn;  // set-backs on the top, down the side; the turn
    } tops[] = {
        {"closed spline profile's top, turned", 1.5, 0.8, 0.3},
        {"closed spline profile's top, turned back", 0.9, 1.4, -0.4},
        {"closed spline profile's top, turned a little", 1.3, 0.7, 0.1},
        {"closed spline profile's top, turned far", 1.0, 1.6, 0.6},
        {"closed spline profile's top, turned as timed", 0.8, 1.5, 0.4},
    };
    Handle(Geom_BSplineCurve) spline = closed_profile_spline();
    const double u0 = spline->FirstParameter(), u1 = spline->LastParameter();
    for (const Top& c : tops) {
        BODY* b = kit::make_registered_body(closed_spline_block());
        number_faces(b);
        const Gathered g = gather(b);
        EDGE* e = top_spline_edge(b);
        ASSERT_TRUE(e) << c.name;
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        const bool top_first =
            BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(g.faces[first - 1]))).GetType() == GeomAbs_Plane;
        const double s1 = top_first ? c.top : c.side, s2 = top_first ? c.side : c.top;
        const TopCornerSection t = turned_in_top_corner(s1, s2, c.turn, top_first);
        EXPECT_GT(std::abs(t.on_top - c.top) + std::abs(t.on_side - c.side), 1e-2) << c.name;
        TopoDS_Shape original = kit::shape_of(b);
        // The profile's point, inward normal and curvature toward it; which side is in, found once.
        double flip = 1;
        auto frame = [&](double u, gp_Pnt& p, gp_Vec& inward, double& k, double& speed) {
            GeomLProp_CLProps props(spline, u, 2, 1e-12);
            p = props.Value();
            gp_Vec d1 = props.D1(), d2 = props.D2();
            speed = d1.Magnitude();
            inward = flip * gp_Vec(0, 0, 1).Crossed(d1).Normalized();
            k = flip * d1.Crossed(d2).Z() / std::pow(speed, 3);
        };
        {
            gp_Pnt p;
            gp_Vec inward;
            double k, speed;
            frame(u0, p, inward, k, speed);
            BRepClass3d_SolidClassifier in(original, p.Translated(0.01 * inward + gp_Vec(0, 0, 5)), 1e-9);
            if (in.State() != TopAbs_IN) flip = -1;
        }
        double expected = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            gp_Pnt p;
            gp_Vec inward;
            double k, speed;
            frame(u0 + (u1 - u0) * (i + 0.5) / n, p, inward, k, speed);
            expected += (t.area - k * t.moment) * speed * (u1 - u0) / n;
        }
        const double before = z_flux_volume(original);
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(s1, s2, s1, s2, c.turn, c.turn, 1)))) << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        const double removed = before - z_flux_volume(kit::shape_of(b));
        EXPECT_NEAR(removed, expected, 1e-7 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, expected, removed - expected);
        // The top, the side and the round's face; every face but the round's keeps its mark.
        const auto [round, own, marks, unmarked] = round_and_sides(b, first, second);
        EXPECT_EQ(unmarked, 1u) << c.name;
        EXPECT_EQ(gather(b).faces.count(), g.faces.count() + 1) << c.name;
        ASSERT_FALSE(round.IsNull() || own[0].IsNull() || own[1].IsNull()) << c.name;
        const TopoDS_Shape& top = own[top_first ? 0 : 1];
        const TopoDS_Shape& side = own[top_first ? 1 : 0];
        auto off = [](const gp_Pnt& q, const TopoDS_Shape& f) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), f);
            return d.IsDone() ? d.Value() : 1e9;
        };
        // At 12 stations the contacts on their faces and the round's, the turned arc on the
        // round, the unturned quarter conic off it.
        double worst = 0;
        for (int j = 0; j < 12; ++j) {
            gp_Pnt p;
            gp_Vec inward;
            double k, speed;
            frame(u0 + (u1 - u0) * (j + 0.3) / 12, p, inward, k, speed);
            const gp_Pnt corner = p.Translated(gp_Vec(0, 0, 10));
            auto at = [&](const gp_XY& q) { return corner.Translated(q.X() * inward - q.Y() * gp_Vec(0, 0, 1)); };
            const gp_Pnt a = at(gp_XY(t.on_top, 0)), bb = at(gp_XY(0, t.on_side));
            worst = std::max({worst, off(a, top), off(bb, side), off(a, round), off(bb, round)});
            for (std::size_t q = 0; q < t.arc.size(); q += 1000) worst = std::max(worst, off(at(t.arc[q]), round));
            double unturned = 0;
            for (double v : {0.25, 0.5, 0.75}) {
                const double w = std::sqrt(0.5), k0 = (1 - v) * (1 - v), k1 = 2 * w * v * (1 - v), k2 = v * v;
                unturned = std::max(unturned, off(at(gp_XY(k0 * c.top, k2 * c.side) / (k0 + k1 + k2)), round));
            }
            EXPECT_GT(unturned, 1e-3) << c.name;
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: section off the turned arc by %.2e\n", c.name, worst);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// Open curved edges between a plane and a cylinder with the section turned, its turn constant
// or changing linearly in arc length from the edge's start to its end (and carried on so past
// its ends): the round runs past the ends and the wall, flat or curved, cuts it; each section
// the test's own turned one of its station.
TEST_F(Blends, ConicRoundsWithATurnedSectionAlongAnOpenCurvedEdgeHaveItsSections) {
    struct Case {
        const char* name;
        Aslant shape;
        double on_plane[2], on_cylinder[2], turn[2];
    } cases[] = {
        {"half cut aslant ending on a flat wall, turned", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true},
         {2, 2}, {1, 1}, {0.3, 0.3}},
        {"half cut aslant ending on a flat wall, a turn changing", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true},
         {1.5, 1.5}, {1.2, 1.2}, {0.4, -0.2}},
        {"half cut aslant ending on a flat wall, a turn rising", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true},
         {2, 2}, {1, 1}, {0.2, 0.5}},
        {"cut aslant ending on a curved wall, a turn changing",
         {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true, 30, gp_Ax1(gp_Pnt(0, 29, 0), gp::DZ())}, {1.5, 2},
         {1, 1.2}, {-0.3, 0.2}},
        {"half a boss on an inclined plate, turned", {gp_Dir(0.2, -0.25, 1), 0, 4, true, false, true}, {1, 1},
         {2, 2}, {0.3, 0.3}},
        {"half a boss on an inclined plate, a turn changing", {gp_Dir(0.2, -0.25, 1), 0, 4, true, false, true},
         {1.5, 1.5}, {1, 1}, {-0.4, 0.1}},
        {"a boss ending on a curved wall, turned",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, false, true, 12.5, gp_Ax1(gp_Pnt(0, 12, 0), gp::DZ())}, {1, 1},
         {1.5, 1.5}, {-0.35, -0.35}},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.shape.make());
        number_faces(b);
        // The laws run from the edge's first vertex, at one of the ends' angles round the axis.
        const OpenAslantEdge open = open_aslant_edge(b, c.shape);
        ASSERT_TRUE(open.edge) << c.name;
        EDGE* e = open.edge;
        const bool plane_first = open.plane_first;
        const double lo = open.lo, hi = open.hi;
        const double *s1 = plane_first ? c.on_plane : c.on_cylinder, *s2 = plane_first ? c.on_cylinder : c.on_plane;
        auto law = [&](const double (&v)[2], double angle) {
            return v[0] + open.arc(angle) / open.length * (v[1] - v[0]);
        };
        gp_XY shift(0, 0);
        auto section = [&](double angle) {
            return turned_aslant_section(c.shape, angle, law(c.on_plane, angle), law(c.on_cylinder, angle),
                                         law(c.turn, angle), plane_first, shift);
        };
        // The volume: each section's part on the body's side of the wall carried along its
        // path, over the edge and past its ends, by Simpson's rule halving each span until its
        // two halves agree with it (the wall cuts the sections in narrow bands by the ends).
        auto measure = [&](double angle) {
            TurnedAslantSection t = section(angle);
            EXPECT_TRUE(t.touching) << c.name << " at " << angle;
            auto [area, moment] = aslant_part_above_wall(t.s, c.shape);
            return (area - t.s.curvature * moment) * t.s.speed;
        };
        double estimate = 0;
        std::function<double(double, double, double, double, double, double, double, int)> simpson =
            [&](double a0, double a1, double f0, double fm, double f1, double whole, double tolerance, int depth) {
                double m = 0.5 * (a0 + a1), l = 0.5 * (a0 + m), r = 0.5 * (m + a1);
                double fl = measure(l), fr = measure(r);
                double left = (m - a0) / 6 * (f0 + 4 * fl + fm), right = (a1 - m) / 6 * (fm + 4 * fr + f1);
                if (depth >= 14 || std::abs(left + right - whole) < 15 * tolerance) {
                    estimate += std::abs(left + right - whole) / 15;
                    return left + right + (left + right - whole) / 15;
                }
                return simpson(a0, m, f0, fl, fm, left, tolerance / 2, depth + 1) +
                       simpson(m, a1, fm, fr, f1, right, tolerance / 2, depth + 1);
            };
        double expected = 0;
        for (auto [a0, a1] : {std::pair{lo - 0.5, lo + 0.5}, {lo + 0.5, hi - 0.5}, {hi - 0.5, hi + 0.5}}) {
            // From the piece's start, each Newton's method starting from the last station's move.
            shift = gp_XY(0, 0);
            // Eight spans first, not to step over a band.
            const int spans = 8;
            double f[spans + 1];
            for (int i = 0; i <= spans; ++i) f[i] = measure(a0 + (a1 - a0) * i / spans);
            for (int i = 0; i < spans; i += 2) {
                double x0 = a0 + (a1 - a0) * i / spans, x1 = a0 + (a1 - a0) * (i + 2) / spans;
                expected += simpson(x0, x1, f[i], f[i + 1], f[i + 2], (x1 - x0) / 6 * (f[i] + 4 * f[i + 1] + f[i + 2]),
                                    1e-8, 0);
            }
        }
        EXPECT_LT(estimate, 1e-7 * expected) << c.name;
        double before = exact_volume(b);
        std::size_t numbered = gather(b).faces.count();
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(s1[0], s2[0], s1[1], s2[1], c.turn[0], c.turn[1], 1))))
            << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        double change = (exact_volume(b) - before) * (c.shape.boss ? 1 : -1);
        EXPECT_NEAR(change, expected, 2e-6 * expected) << c.name;
        std::printf("%s: volume %.9g, sections %.9g, error %.2e\n", c.name, change, expected, change - expected);
        // The round's face, every other face keeping its mark (a filling's ends faces of their
        // own on the wall); the plane's and the cylinder's faces.
        int ends = 0;
        TopoDS_Face round = round_face_checking_marks(b, c.shape, c.name, ends);
        ASSERT_FALSE(round.IsNull()) << c.name;
        EXPECT_EQ(ends, c.shape.boss ? 2 : 0) << c.name;
        EXPECT_EQ(std::size_t(gather(b).faces.count()), numbered + 1 + ends) << c.name;
        TopoDS_Compound own[2];
        BRep_Builder builder;
        for (TopoDS_Compound& x : own) builder.MakeCompound(x);
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next())
            if (int where = c.shape.on(TopoDS::Face(x.Current())); where == 1 || where == 2)
                builder.Add(own[where - 1], x.Current());
        auto off = [&](const gp_Pnt& q, const TopoDS_Shape& on) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), on);
            return d.IsDone() ? d.Value() : 1e9;
        };
        // At twelve stations along the edge the turned arc and its contacts on the round, the
        // contacts on their own faces; where the turn is large the unturned section off it.
        double worst = 0;
        for (int i = 0; i < 12; ++i) {
            double angle = lo + 0.1 + (hi - lo - 0.2) * i / 11;
            shift = gp_XY(0, 0);
            TurnedAslantSection t = section(angle);
            ASSERT_TRUE(t.touching) << c.name;
            for (const gp_Pnt& q : t.arc)
                if (c.shape.inside_wall(q) >= 0) worst = std::max(worst, off(q, round));
            // Past the wall, cut off.
            if (c.shape.inside_wall(t.on_plane) >= 0)
                worst = std::max({worst, off(t.on_plane, round), off(t.on_plane, own[0])});
            if (c.shape.inside_wall(t.on_cylinder) >= 0)
                worst = std::max({worst, off(t.on_cylinder, round), off(t.on_cylinder, own[1])});
            if (std::abs(law(c.turn, angle)) > 0.2) {
                double unturned = 0;
                for (double k : {0.25, 0.5, 0.75})
                    unturned = std::max(unturned, off(gp_Pnt(conic_at(t.s.a.XYZ(), t.s.apex.XYZ(), t.s.b.XYZ(),
                                                                      t.s.weight, k)),
                                                      round));
                EXPECT_GT(unturned, 1e-3) << c.name << " at " << angle;
            }
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: sections off the turned arcs by %.2e\n", c.name, worst);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // Refused, the body as it was: a turned section whose contact lies past its face, and one
    // turned so far along the edge that it reaches past the edge's centre of curvature (where
    // the sections would cross).
    struct Refused {
        const char* name;
        double on_plane, on_cylinder, turn[2];
    } refused[] = {
        {"a contact past the cylinder's face", 2, 40, {0.3, 0.3}},
        {"a contact past the plane's face", 25, 2, {0.3, 0.3}},
        {"a turn changing until the section folds", 1, 6, {0.2, 2.4}},
    };
    for (const Refused& c : refused) {
        Aslant half{gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true};
        BODY* b = kit::make_registered_body(half.make());
        number_faces(b);
        const OpenAslantEdge open = open_aslant_edge(b, half);
        ASSERT_TRUE(open.edge) << c.name;
        double d1 = open.plane_first ? c.on_plane : c.on_cylinder, d2 = open.plane_first ? c.on_cylinder : c.on_plane;
        ENTITY_LIST l = list_of({open.edge});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(d1, d2, d1, d2, c.turn[0], c.turn[1], 1)))) << c.name;
        State before = state_of(b);
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        EXPECT_EQ(o.error_number(), KIT_BLEND_TWO_SIDED) << c.name;
        EXPECT_STRNE(find_err_mess(o.error_number()), "") << c.name;
        EXPECT_TRUE(state_of(b) == before) << c.name;
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsOfTwoClosedCurvedEdgesInOneCallHaveTheirVolume) {
    // A drum of radius 8 cut aslant at the top (the plane through (0, 0, 35)) and at the
    // bottom (through (0, 0, 5), outward normal (0.25, 0.1, -1)). Mirrored in z = 0 the bottom
    // edge is that of the cylinder cut aslant by the plane through (0, 0, -5) with normal
    // (0.25, 0.1, 1): each round's volume is worked out as the single cut's.
    const Aslant top{gp_Dir(-0.2, 0.3, 1), 35, 8, false}, bottom{gp_Dir(0.25, 0.1, 1), -5, 8, false};
    auto drum = [&] {
        TopoDS_Shape c = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -20), gp::DZ()), 8, 80).Shape();
        TopoDS_Face up = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 35), top.n), -60, 60, -60, 60).Face();
        TopoDS_Face down = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 5), gp_Dir(0.25, 0.1, -1)), -60, 60, -60, 60).Face();
        c = BRepAlgoAPI_Cut(c, BRepPrimAPI_MakeHalfSpace(up, gp_Pnt(0, 0, 100)).Solid()).Shape();
        return BRepAlgoAPI_Cut(c, BRepPrimAPI_MakeHalfSpace(down, gp_Pnt(0, 0, -100)).Solid()).Shape();
    };
    struct Case {
        const char* name;
        bool one_list;                      // both edges in one list with one law
        double plane[2], cylinder[2];       // set-backs at the top and the bottom edge
    } cases[] = {
        {"one list, one law", true, {2, 2}, {1, 1}},
        {"a law each", false, {2, 1.2}, {1, 1.8}},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(drum());
        number_faces(b);
        Gathered g = gather(b);
        // The two ellipses, the top one first, and whether each one's first face is its plane.
        std::vector<EDGE*> edges;
        std::vector<bool> plane_first;
        for (int i = 0; i < g.edges.count(); ++i) {
            const TopoDS_Edge& te = TopoDS::Edge(kit::shape_of(g.edges[i]));
            if (BRepAdaptor_Curve(te).GetType() == GeomAbs_Line || BRep_Tool::Degenerated(te)) continue;
            edges.push_back(static_cast<EDGE*>(g.edges[i]));
        }
        ASSERT_EQ(edges.size(), 2u) << c.name;
        auto height = [](EDGE* e) { return BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(e)))).Z(); };
        if (height(edges[0]) < height(edges[1])) std::swap(edges[0], edges[1]);
        for (EDGE* e : edges) {
            ENTITY_LIST faces;
            ASSERT_TRUE(done(api_get_faces(e, faces)));
            ENTITY* first = g.faces.lookup(faces[0]) < g.faces.lookup(faces[1]) ? faces[0] : faces[1];
            plane_first.push_back(BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(first))).GetType() == GeomAbs_Plane);
        }
        // One law for both: its values on each edge's first face, as the first edge has them.
        double plane[2] = {c.plane[0], c.plane[1]}, cylinder[2] = {c.cylinder[0], c.cylinder[1]};
        if (c.one_list && plane_first[0] != plane_first[1]) {
            std::swap(plane[1], cylinder[1]);
        }
        double before = exact_volume(b);
        for (int k = 0; k < (c.one_list ? 1 : 2); ++k) {
            ENTITY_LIST l = c.one_list ? list_of({edges[0], edges[1]}) : list_of({edges[k]});
            double d1 = plane_first[k] ? plane[k] : cylinder[k], d2 = plane_first[k] ? cylinder[k] : plane[k];
            ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(d1, d2, d1, d2, 0, 0, 1)))) << c.name;
        }
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        double expected = 0;
        for (int k = 0; k < 2; ++k)
            expected += round_volume<AslantSection>(
                720, [&](double u) { return aslant_section(k ? bottom : top, u, plane[k], cylinder[k]); });
        double change = before - exact_volume(b);
        EXPECT_NEAR(change, expected, 1e-6 * expected) << c.name;
        std::printf("%s: volume %.9g, sections %.9g, error %.2e\n", c.name, change, expected, change - expected);
        // Two faces of the rounds; the other faces keep their numbers. Twelve stations of each
        // edge's sections on them, mirrored back for the bottom.
        TopoDS_Compound rounds;
        BRep_Builder builder;
        builder.MakeCompound(rounds);
        int count = 0;
        Gathered after = gather(b);
        for (int i = 0; i < after.faces.count(); ++i) {
            TopoDS_Face f = TopoDS::Face(kit::shape_of(after.faces[i]));
            GeomAbs_SurfaceType type = BRepAdaptor_Surface(f).GetType();
            if (type != GeomAbs_Plane && type != GeomAbs_Cylinder) {
                builder.Add(rounds, f);
                ++count;
            } else
                EXPECT_NE(marks_of(after.faces[i]), "") << c.name << " face " << i;
        }
        EXPECT_EQ(count, 2) << c.name;
        double worst = 0;
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 12; ++i) {
                AslantSection s = aslant_section(k ? bottom : top, 0.2 + 2 * M_PI * i / 12, plane[k], cylinder[k]);
                for (double t : {0.0, 0.5, 1.0}) {
                    gp_XYZ q = conic_at(s.a.XYZ(), s.apex.XYZ(), s.b.XYZ(), s.weight, t);
                    if (k) q.SetZ(-q.Z());
                    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(gp_Pnt(q)).Vertex(), rounds);
                    ASSERT_TRUE(d.IsDone());
                    worst = std::max(worst, d.Value());
                }
            }
        EXPECT_LT(worst, 2e-5) << c.name;
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// The body's edges between a face of the one kind and a face of the other.
ENTITY_LIST edges_between(BODY* b, GeomAbs_SurfaceType one, GeomAbs_SurfaceType other) {
    Gathered g = gather(b);
    ENTITY_LIST out;
    for (int i = 0; i < g.edges.count(); ++i) {
        ENTITY_LIST two;
        if (!api_get_faces(g.edges[i], two).ok() || two.count() != 2) continue;
        GeomAbs_SurfaceType t[2];
        for (int k = 0; k < 2; ++k) t[k] = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(two[k]))).GetType();
        if ((t[0] == one && t[1] == other) || (t[0] == other && t[1] == one)) out.add(g.edges[i]);
    }
    return out;
}

TEST_F(Blends, ConicRoundsRefusedLeaveTheBodyAsItWas) {
    struct Case {
        const char* name;
        std::function<BODY*()> make;
        std::function<void(BODY*)> set;
        int error;
    } cases[] = {
        {"a set-back past the face", [] { return box(10, 20, 30); },
         [](BODY* b) {
             ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
             ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(25, 25), var_rad_two_ends(1, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"two meeting at a vertex", [] { return box(10, 20, 30); },
         [](BODY* b) {
             ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30}), edge_between(b, {0, 0, 0}, {10, 0, 0})});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(2, 1, 2, 1, 0, 0, 1))));
         },
         KIT_BLEND_ELLIPSE},
        {"an ellipse on one edge of a chain whose next edge takes a chamfer", rounded_corner,
         [](BODY* b) {
             ENTITY_LIST l = list_of({edge_between(b, {0, 0, 10}, {7, 0, 10})});
             ENTITY_LIST k = list_of({edge_between(b, {10, 3, 10}, {10, 10, 10})});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(1, 0.5, 1, 0.5, 0, 0, 1))));
             ASSERT_TRUE(done(api_set_const_rounds(k, 1)));
             ENTITY_LIST arc = chain_less(l[0], list_of({l[0], k[0]}));
             ASSERT_TRUE(done(api_set_const_chamfers(arc, 0.5, 0.5)));
         },
         KIT_BLEND_APART},
        {"a set-back past a cylinder", [] { return kit::make_registered_body(half_cylinder()); },
         [](BODY* b) {
             ENTITY_LIST l = list_of({edge_between(b, {5, 0, 0}, {5, 0, 10})});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(16, 16, 16, 16, 0, 0, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"a turn changing along a curved edge", [] { return kit::make_registered_body(aslant_cylinder()); },
         [](BODY* b) {
             ENTITY_LIST l = first_ellipse(b);
             ASSERT_EQ(l.count(), 1);
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(2, 1, 2, 1, 0.2, 0.5, 1))));
         },
         KIT_BLEND_ELLIPSE},
        {"a turn changing past its face", [] { return box(10, 20, 30); },
         [](BODY* b) {
             ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(2, 1, 25, 2, 0.2, M_PI / 2, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"a turned section past its face", [] { return box(10, 20, 30); },
         [](BODY* b) {
             ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(25, 2, 25, 2, M_PI / 2, M_PI / 2, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"a turn changing along a cylinder until its section touches not both faces",
         [] { return kit::make_registered_body(half_cylinder()); },
         [](BODY* b) {
             ENTITY_LIST l = list_of({edge_between(b, {5, 0, 0}, {5, 0, 10})});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(1, 4, 1, 4, 0.1, 1.4, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"a set-back past a curved edge's reach", [] { return kit::make_registered_body(aslant_cylinder()); },
         [](BODY* b) {
             ENTITY_LIST l = first_ellipse(b);
             ASSERT_EQ(l.count(), 1);
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(12, 12, 12, 12, 0, 0, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"a set-back past a closed spline profile's faces",
         [] { return kit::make_registered_body(closed_spline_block()); },
         [](BODY* b) {
             EDGE* e = top_spline_edge(b);
             ASSERT_TRUE(e);
             ENTITY_LIST l = list_of({e});
             ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(11, 11), var_rad_two_ends(1, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"a turned section past a closed spline profile's faces",
         [] { return kit::make_registered_body(closed_spline_block()); },
         [](BODY* b) {
             EDGE* e = top_spline_edge(b);
             ASSERT_TRUE(e);
             ENTITY_LIST l = list_of({e});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(1, 11, 1, 11, 0.3, 0.3, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"a set-back past an open spline profile's side",
         [] { return kit::make_registered_body(spline_block()); },
         [](BODY* b) {
             EDGE* e = top_spline_edge(b);
             ASSERT_TRUE(e);
             ENTITY_LIST l = list_of({e});
             ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(1, 1), var_rad_two_ends(11, 11))));
         },
         KIT_BLEND_TWO_SIDED},
        {"set-backs changing round a closed curved edge", [] { return kit::make_registered_body(aslant_cylinder()); },
         [](BODY* b) {
             ENTITY_LIST l = first_ellipse(b);
             ASSERT_EQ(l.count(), 1);
             ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(1, 2), var_rad_two_ends(1.5, 1.5))));
         },
         KIT_BLEND_ELLIPSE},
        // The wall leans so that the boss's face ends at its seam above the edge's end, and the
        // body is cut there by the plane y = 0, square to the boss: the round's contact on it
        // runs past that sharp edge before it reaches the wall.
        {"an open curved edge between B-spline faces whose contact runs over a sharp edge before the curved wall",
         [] {
             Aslant half{gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true, 10.4, gp_Ax1(gp_Pnt(0, 10, 0), gp_Dir(0.3, -0.2, 1))};
             TopoDS_Shape beside = BRepPrimAPI_MakeBox(gp_Pnt(-60, 0, -60), 120, 60, 120).Shape();
             return kit::make_registered_body(BRepAlgoAPI_Common(half.make(), beside).Shape());
         },
         [](BODY* b) {
             Aslant half{gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true, 10.4, gp_Ax1(gp_Pnt(0, 10, 0), gp_Dir(0.3, -0.2, 1))};
             bool plane_first = false, cut = false;
             EDGE* e = aslant_edge(b, half, plane_first);
             ASSERT_TRUE(e);
             for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
                 BRepAdaptor_Surface s(TopoDS::Face(x.Current()));
                 cut = cut || (s.GetType() == GeomAbs_Plane && s.Plane().Axis().Direction().IsParallel(gp::DY(), 1e-12) &&
                               std::abs(s.Plane().Location().Y()) < 1e-12);
             }
             ASSERT_TRUE(cut);
             ENTITY_LIST l = list_of({e});
             // 2 to 1 on the plate, 0.8 to 1.5 on the boss.
             var_radius *plate = var_rad_two_ends(2, 1), *boss = var_rad_two_ends(0.8, 1.5);
             ASSERT_TRUE(done(set_laws(l, plane_first ? plate : boss, plane_first ? boss : plate, e, e)));
         },
         KIT_BLEND_TWO_SIDED},
        {"a curved edge and the line meeting it at both ends",
         [] {
             Aslant half{gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true};
             return kit::make_registered_body(half.make());
         },
         [](BODY* b) {
             Aslant half{gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true};
             std::vector<EDGE*> found = aslant_edges(b, half);
             ASSERT_EQ(found.size(), 1u);
             // The wall's top: the line between the half ellipse's ends.
             TopoDS_Edge te = TopoDS::Edge(kit::shape_of(found[0]));
             gp_Pnt p = BRep_Tool::Pnt(TopExp::FirstVertex(te)), q = BRep_Tool::Pnt(TopExp::LastVertex(te));
             ENTITY_LIST l = list_of({found[0]});
             Gathered g = gather(b);
             for (int i = 0; i < g.edges.count(); ++i) {
                 TopoDS_Edge o = TopoDS::Edge(kit::shape_of(g.edges[i]));
                 gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(o)), z = BRep_Tool::Pnt(TopExp::LastVertex(o));
                 bool joins = (a.Distance(q) < 1e-9 && z.Distance(p) < 1e-9) ||
                              (a.Distance(p) < 1e-9 && z.Distance(q) < 1e-9);
                 if (g.edges[i] != found[0] && joins) l.add(g.edges[i]);
             }
             ASSERT_EQ(l.count(), 2);
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(1, 2, 1, 2, 0, 0, 1))));
         },
         KIT_BLEND_ELLIPSE},
        // The kernel's fuse leaves the boss's foot in two edges, split where it crosses the
        // boss's seam: one of them is no closed edge and ends on no face of its own.
        {"one piece of the foot of a boss off the axis of a ball, alone",
         [] {
             return kit::make_registered_body(BRepAlgoAPI_Fuse(BRepPrimAPI_MakeSphere(10).Shape(),
                                                                BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(4, 0, 0), gp::DZ()), 3, 15).Shape())
                                                   .Shape());
         },
         [](BODY* b) {
             ENTITY_LIST pieces = edges_between(b, GeomAbs_Sphere, GeomAbs_Cylinder);
             ASSERT_GT(pieces.count(), 0);
             ENTITY_LIST l = list_of({pieces[0]});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(1, 1.5, 1, 1.5, 0, 0, 1))));
         },
         KIT_BLEND_ELLIPSE},
        // A free-form branch capped by a ball: the cap is two faces, parted at the ball's seam,
        // and the rim two open edges, each between the branch and a half of the cap.
        {"the rim of a free-form branch capped by a ball, on the cap's two halves",
         [] {
             TopoDS_Shape up = BRepBuilderAPI_NurbsConvert(
                                   BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(4, 0, 0), gp::DZ()), 3, 15).Shape())
                                   .Shape();
             return kit::make_registered_body(BRepAlgoAPI_Common(BRepPrimAPI_MakeSphere(10).Shape(), up).Shape());
         },
         [](BODY* b) {
             ENTITY_LIST l = edges_between(b, GeomAbs_Sphere, GeomAbs_BSplineSurface);
             ASSERT_EQ(l.count(), 2);
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(1, 1.5, 1, 1.5, 0, 0, 1))));
         },
         KIT_BLEND_ELLIPSE},
        // Its contact up the branch exactly on the branch's surface where the round's edge
        // crosses it: the faces split there leave a wire crossing itself.
        {"half a free-form branch's foot on a pipe, equal set-backs",
         [] { return kit::make_registered_body(Tee{0, 5, Tee::pipe, Tee::branch_spline, false, true}.make()); },
         [](BODY* b) {
             ENTITY_LIST l = edges_between(b, GeomAbs_Cylinder, GeomAbs_BSplineSurface);
             ASSERT_EQ(l.count(), 1);
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(1.2, 1.2, 1.2, 1.2, 0, 0, 1))));
         },
         KIT_BLEND_FAILED},
        {"a set-back past an open curved edge's face",
         [] {
             Aslant half{gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true};
             return kit::make_registered_body(half.make());
         },
         [](BODY* b) {
             ENTITY_LIST l = first_ellipse(b);
             ASSERT_EQ(l.count(), 1);
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(2, 12, 2, 12, 0, 0, 1))));
         },
         KIT_BLEND_TWO_SIDED},
    };
    for (const Case& c : cases) {
        BODY* b = c.make();
        number_faces(b);
        c.set(b);
        State before = state_of(b);
        TopoDS_Shape shape_before = kit::shape_of(b);
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        EXPECT_EQ(o.error_number(), c.error) << c.name;
        EXPECT_STRNE(find_err_mess(o.error_number()), "") << c.name;
        EXPECT_TRUE(state_of(b) == before) << c.name;
        EXPECT_TRUE(kit::shape_of(b).IsEqual(shape_before)) << c.name;
        api_delent(b);
    }
}

// The bounding box of the body's face that is neither a plane nor a cylinder's side about z
// and lies near the point: a blend's face.
Bnd_Box blend_face_near(BODY* b, const gp_Pnt& p) {
    Bnd_Box out;
    for (TopExp_Explorer f(kit::shape_of(b), TopAbs_FACE); f.More(); f.Next()) {
        if (BRepAdaptor_Surface(TopoDS::Face(f.Current())).GetType() == GeomAbs_Plane) continue;
        Bnd_Box box;
        BRepBndLib::AddOptimal(f.Current(), box, false, false);
        if (box.Distance(Bnd_Box(p.XYZ(), p.XYZ())) < 1e-6) out.Add(box);
    }
    return out;
}

int face_count(BODY* b) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(kit::shape_of(b), TopAbs_FACE, faces);
    return faces.Extent();
}

TEST_F(Blends, ConicRoundsFixedWithOtherBlendsHaveTheClosedForm) {
    // On a 10 x 20 x 30 box, a conic round of the vertical edge at the origin with kernel
    // rounds and chamfers of edges that share no vertex with it, fixed in one call.
    const double quarter = 1 - M_PI / 4;
    struct Case {
        const char* name;
        bool ellipse;
        double d1[2], d2[2];  // the conic's set-backs on the face x = 0 and on y = 0, from z = 0
        double round;         // the far vertical edge's radius, 0 for none
        double chamfer[2];    // the vertical edge at (10, 0): on x = 10, on y = 0; 0 for none
        double top_round;     // the top edge at y = 20, 0 for none
        int faces;
    } cases[] = {
        {"ellipse, round and chamfer", true, {2, 2}, {1, 1}, 1, {1.5, 0.5}, 0, 9},
        {"two ends and a top round", false, {1, 3}, {2, 1}, 0, {0, 0}, 1, 8},
        {"two ends, round and chamfer", false, {0.5, 2}, {1.5, 1}, 2, {1, 1}, 0, 9},
    };
    for (const Case& c : cases) {
        BODY* b = box(10, 20, 30);
        number_faces(b);
        EDGE* conic = edge_between(b, {0, 0, 0}, {0, 0, 30});
        ENTITY_LIST l = list_of({conic});
        var_radius *r = c.ellipse ? var_rad_rot_ellipse(c.d1[0], c.d2[0], c.d1[1], c.d2[1], 0, 0, 1)
                                  : var_rad_two_ends(c.d1[0], c.d1[1]),
                   *q = c.ellipse ? nullptr : var_rad_two_ends(c.d2[0], c.d2[1]);
        ASSERT_TRUE(done(api_set_abh_blends(l, r, q, nullptr, nullptr, conic, nullptr))) << c.name;
        delete r;
        delete q;
        double removed = quarter * 30 * product_integral(c.d1[0], c.d1[1], c.d2[0], c.d2[1]);
        if (c.round > 0) {
            ENTITY_LIST k = list_of({edge_between(b, {10, 20, 0}, {10, 20, 30})});
            ASSERT_TRUE(done(api_set_const_rounds(k, c.round)));
            removed += quarter * c.round * c.round * 30;
        }
        if (c.chamfer[0] > 0) {
            ENTITY_LIST k = list_of({edge_between(b, {10, 0, 0}, {10, 0, 30})});
            ASSERT_TRUE(done(api_set_const_chamfers(k, c.chamfer[0], c.chamfer[1])));
            removed += c.chamfer[0] * c.chamfer[1] / 2 * 30;
        }
        if (c.top_round > 0) {
            ENTITY_LIST k = list_of({edge_between(b, {0, 20, 30}, {10, 20, 30})});
            ASSERT_TRUE(done(api_set_const_rounds(k, c.top_round)));
            removed += quarter * c.top_round * c.top_round * 10;
        }
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        EXPECT_EQ(face_count(b), c.faces) << c.name;
        EXPECT_NEAR(exact_volume(b), 6000 - removed, 1e-6 * 6000) << c.name;
        // The conic's set-backs: d1 along y on the face x = 0, d2 along x on y = 0.
        for (int k = 0; k < 2; ++k) {
            double z = 30.0 * k;
            Bnd_Box f = blend_face_near(b, gp_Pnt(0, 0, std::max(1.0, std::min(29.0, z))));
            ASSERT_FALSE(f.IsVoid()) << c.name;
            double x0, y0, z0, x1, y1, z1;
            f.Get(x0, y0, z0, x1, y1, z1);
            EXPECT_NEAR(y1, std::max(c.d1[0], c.d1[1]), 1e-6) << c.name;
            EXPECT_NEAR(x1, std::max(c.d2[0], c.d2[1]), 1e-6) << c.name;
        }
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsBesideOtherBlendsAtAVertexKeepWhatBothKeep) {
    // On a 10 x 20 x 30 box, a conic round of the vertical edge at the origin (d1 on the face
    // x = 0, d2 on y = 0) with kernel blends of the edges along x that meet it at its ends: the
    // body loses both strips, their overlap once. The overlap by y: the conic's depth in x there
    // times the other blend's depth in z.
    const double quarter = 1 - M_PI / 4;
    struct Case {
        const char* name;
        bool ellipse;
        double d1, d2;  // constant set-backs
        int top, bottom;  // the edge along x at z = 30, at z = 0: 0 none, 1 a round, 2 a chamfer
        double size;      // its radius or chamfer distance
    } cases[] = {
        {"an ellipse and a round of the top edge", true, 2, 1, 1, 0, 1},
        {"an ellipse and a chamfer of the top edge", true, 1.5, 3, 2, 0, 1.2},
        {"a two-sided round between rounds at both ends", false, 1, 2.5, 1, 1, 0.8},
    };
    for (const Case& c : cases) {
        BODY* b = box(10, 20, 30);
        number_faces(b);
        EDGE* conic = edge_between(b, {0, 0, 0}, {0, 0, 30});
        ENTITY_LIST l = list_of({conic});
        var_radius *r = c.ellipse ? var_rad_rot_ellipse(c.d1, c.d2, c.d1, c.d2, 0, 0, 1) : var_rad_two_ends(c.d1, c.d1),
                   *q = c.ellipse ? nullptr : var_rad_two_ends(c.d2, c.d2);
        ASSERT_TRUE(done(api_set_abh_blends(l, r, q, nullptr, nullptr, conic, nullptr))) << c.name;
        delete r;
        delete q;
        // The conic's depth in x at y: inside the quarter ellipse of semi-axes d2 (x) and d1 (y).
        auto conic_depth = [&](double y) {
            if (y >= c.d1) return 0.0;
            double v = (y - c.d1) / c.d1;
            return c.d2 * (1 - std::sqrt(std::max(0.0, 1 - v * v)));
        };
        double removed = quarter * c.d1 * c.d2 * 30;
        int blends = 0;
        for (int end = 0; end < 2; ++end) {
            int kind = end == 0 ? c.top : c.bottom;
            if (kind == 0) continue;
            double z = end == 0 ? 30 : 0;
            ENTITY_LIST k = list_of({edge_between(b, {0, 0, z}, {10, 0, z})});
            if (kind == 1) ASSERT_TRUE(done(api_set_const_rounds(k, c.size)));
            else ASSERT_TRUE(done(api_set_const_chamfers(k, c.size, c.size)));
            ++blends;
            // The other blend's depth in z at y, and the overlap.
            auto depth = [&](double y) {
                if (y >= c.size) return 0.0;
                if (kind == 2) return c.size - y;
                double v = (y - c.size) / c.size;
                return c.size * (1 - std::sqrt(std::max(0.0, 1 - v * v)));
            };
            removed += (kind == 1 ? quarter * c.size * c.size : c.size * c.size / 2) * 10;
            const int n = 200000;
            double overlap = 0, h = std::min(c.d1, c.size);
            for (int i = 0; i < n; ++i) {
                double y = (i + 0.5) / n * h;
                overlap += conic_depth(y) * depth(y) * h / n;
            }
            removed -= overlap;
        }
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        double v = exact_volume(b);
        EXPECT_NEAR(v, 6000 - removed, 1e-7 * 6000) << c.name;
        // The conic's set-backs halfway up, the other blends' on the face y = 0 halfway along.
        Bnd_Box f = blend_face_near(b, gp_Pnt(0, 0, 15));
        ASSERT_FALSE(f.IsVoid()) << c.name;
        double x0, y0, z0, x1, y1, z1;
        f.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(y1, c.d1, 1e-6) << c.name;
        EXPECT_NEAR(x1, c.d2, 1e-6) << c.name;
        if (c.top == 1) {
            EXPECT_NEAR(to_face_boundary(b, gp_Pnt(5, 0, 30), gp_Vec(0, 1, 0), 30), c.size, 1e-6) << c.name;
        }
        // Every face of the box keeps its number.
        int numbered = 0;
        Gathered g = gather(b);
        for (int i = 0; i < g.faces.count(); ++i) numbered += !marks_of(g.faces[i]).empty();
        EXPECT_EQ(numbered, 6) << c.name;
        std::printf("%s: volume %.9f for %.9f, %d blends beside the conic\n", c.name, v, 6000 - removed, blends);
        api_delent(b);
    }
}

namespace {
// The largest angle between the normals of the two faces f across the edge e, at five points
// along it.
double crease_along(const TopoDS_Edge& e, const TopoDS_Face f[2]) {
    BRepAdaptor_Curve curve(e);
    double worst = 0;
    for (int k = 1; k <= 5; ++k) {
        double u = curve.FirstParameter() + (curve.LastParameter() - curve.FirstParameter()) * k / 6;
        gp_Pnt p = curve.Value(u);
        gp_Dir n[2];
        for (int j = 0; j < 2; ++j) {
            GeomAPI_ProjectPointOnSurf proj(p, BRep_Tool::Surface(f[j]));
            double su, sv;
            proj.LowerDistanceParameters(su, sv);
            BRepGProp_Face props(f[j]);
            gp_Pnt q;
            gp_Vec nv;
            props.Normal(su, sv, q, nv);
            n[j] = gp_Dir(nv);
        }
        worst = std::max(worst, n[0].Angle(n[1]));
    }
    return worst;
}

// The largest angle between the normals of two faces across each edge that two curved faces
// share, at five points along it.
double worst_crease_between_curved(BODY* b) {
    TopTools_IndexedDataMapOfShapeListOfShape ef;
    TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, ef);
    double worst = 0;
    for (int i = 1; i <= ef.Extent(); ++i) {
        const TopTools_ListOfShape& fs = ef(i);
        if (fs.Extent() != 2) continue;
        TopoDS_Face f[2] = {TopoDS::Face(fs.First()), TopoDS::Face(fs.Last())};
        if (BRepAdaptor_Surface(f[0]).GetType() == GeomAbs_Plane || BRepAdaptor_Surface(f[1]).GetType() == GeomAbs_Plane)
            continue;
        const TopoDS_Edge& e = TopoDS::Edge(ef.FindKey(i));
        if (BRep_Tool::Degenerated(e)) continue;
        worst = std::max(worst, crease_along(e, f));
    }
    return worst;
}
}  // namespace

TEST_F(Blends, OneEdgeOfAChainAloneBesideOtherBlendsAtAVertexKeepsWhatBothKeep) {
    // The rounded corner's first top line (0, 0, 10) to (7, 0, 10) rounded r1 alone, stopping in
    // the plane x = 7 at its smooth vertex, with a kernel blend meeting it at (0, 0, 10): the top
    // edge along y at x = 0, or the vertical edge at the origin, rounded r2. The body loses both
    // strips, their overlap once: worked out by integration, and against the solid built
    // directly (the corner less the prisms of the two strips' sections).
    const double quarter = 1 - M_PI / 4;
    // A round's depth into a face at distance w from the edge.
    auto depth = [](double r, double w) { return w >= r ? 0.0 : r - std::sqrt(std::max(0.0, r * r - (r - w) * (r - w))); };
    // The strip a round r of an edge takes: its section at the corner `at` of the plane (u, v)
    // carried along `along` by `length`.
    auto strip = [](gp_Pnt at, gp_Vec u, gp_Vec v, gp_Vec along, double r, double length) {
        gp_Pnt a = at.Translated(r * u), b = at.Translated(r * v);
        // The arc's middle: the centre's nearest point to the corner.
        gp_Pnt mid = at.Translated((1 - 1 / std::sqrt(2.0)) * r * (u + v));
        TopoDS_Edge arc = BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(a, mid, b).Value()).Edge();
        BRepBuilderAPI_MakeWire w(BRepBuilderAPI_MakeEdge(at, a).Edge(), arc, BRepBuilderAPI_MakeEdge(b, at).Edge());
        return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w.Wire()).Face(), length * along).Shape();
    };
    struct Case {
        const char* name;
        bool vertical;  // the vertical edge at the origin, else the top edge along y at x = 0
        double r1, r2;
    } cases[] = {
        {"the line alone and the top edge along y at x = 0", false, 1, 1.5},
        {"the line alone and the vertical edge at the origin", true, 1.2, 0.8},
        {"the line alone and the vertical edge at the origin, the same radius", true, 1, 1},
    };
    for (const Case& c : cases) {
        BODY* b = rounded_corner();
        number_faces(b);
        const TopoDS_Shape base = kit::shape_of(b);
        ENTITY_LIST l = list_of({edge_between(b, {0, 0, 10}, {7, 0, 10})});
        ENTITY_LIST k = list_of({c.vertical ? edge_between(b, {0, 0, 0}, {0, 0, 10}) : edge_between(b, {0, 0, 10}, {0, 10, 10})});
        ASSERT_TRUE(l[0] && k[0]) << c.name;
        ASSERT_TRUE(done(api_set_const_rounds(l, c.r1))) << c.name;
        ASSERT_TRUE(done(api_set_const_rounds(k, c.r2))) << c.name;
        const double v0 = exact_volume(b);
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        // The overlap: under the line's strip (depth in z by y) and the other's (depth by x in z,
        // or in x by y).
        const int n = 2000;
        double overlap = 0;
        if (c.vertical) {
            for (int i = 0; i < 200 * n; ++i) {
                double h = std::min(c.r1, c.r2), y = (i + 0.5) / (200 * n) * h;
                overlap += depth(c.r1, y) * depth(c.r2, y) * h / (200 * n);
            }
        } else {
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double x = (i + 0.5) / n * c.r2, y = (j + 0.5) / n * c.r1;
                    overlap += std::min(depth(c.r1, y), depth(c.r2, x)) * c.r2 * c.r1 / (double(n) * n);
                }
        }
        double removed = quarter * c.r1 * c.r1 * 7 + quarter * c.r2 * c.r2 * 10 - overlap;
        double v = exact_volume(b);
        EXPECT_NEAR(v0 - v, removed, 2e-5 * removed) << c.name;
        TopoDS_Shape line = strip(gp_Pnt(0, 0, 10), gp_Vec(0, 1, 0), gp_Vec(0, 0, -1), gp_Vec(1, 0, 0), c.r1, 7);
        TopoDS_Shape other = c.vertical
                                 ? strip(gp_Pnt(0, 0, 0), gp_Vec(1, 0, 0), gp_Vec(0, 1, 0), gp_Vec(0, 0, 1), c.r2, 10)
                                 : strip(gp_Pnt(0, 0, 10), gp_Vec(1, 0, 0), gp_Vec(0, 0, -1), gp_Vec(0, 1, 0), c.r2, 10);
        ASSERT_FALSE(line.IsNull() || other.IsNull()) << c.name;
        TopoDS_Shape direct = BRepAlgoAPI_Cut(BRepAlgoAPI_Cut(base, line).Shape(), other).Shape();
        GProp_GProps dp;
        BRepGProp::VolumeProperties(direct, dp, 1e-12);
        expect_same_solid(b, direct, dp.Mass(), c.name);
        // The line's round stops in the plane x = 7: one cap there, of the section's area.
        double cap = 0;
        int caps = 0;
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, ef);
        for (TopExp_Explorer f(kit::shape_of(b), TopAbs_FACE); f.More(); f.Next()) {
            BRepAdaptor_Surface sf(TopoDS::Face(f.Current()));
            if (sf.GetType() == GeomAbs_Plane && sf.Plane().Axis().Direction().IsParallel(gp::DX(), 1e-9) &&
                std::abs(sf.Plane().Location().X() - 7) < 1e-9) {
                cap += exact_area(f.Current());
                ++caps;
            }
        }
        EXPECT_EQ(caps, 1) << c.name;
        EXPECT_NEAR(cap, quarter * c.r1 * c.r1, 1e-6) << c.name;
        // Tangency: each round's face with the planes and the corner's cylinder beside it, the
        // cap and the other round's face left out (the rounds meet in a crease).
        auto round = [&](const TopoDS_Face& f) {
            BRepAdaptor_Surface sf(f);
            return sf.GetType() != GeomAbs_Plane &&
                   !(sf.GetType() == GeomAbs_Cylinder && std::abs(sf.Cylinder().Radius() - 3) < 1e-9);
        };
        auto the_cap = [&](const TopoDS_Face& f) {
            BRepAdaptor_Surface sf(f);
            return sf.GetType() == GeomAbs_Plane && sf.Plane().Axis().Direction().IsParallel(gp::DX(), 1e-9) &&
                   std::abs(sf.Plane().Location().X() - 7) < 1e-9;
        };
        double crease = 0;
        int contacts = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            TopoDS_Face f[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
            if (round(f[0]) == round(f[1]) || the_cap(f[0]) || the_cap(f[1])) continue;
            const TopoDS_Edge& e = TopoDS::Edge(ef.FindKey(i));
            if (BRep_Tool::Degenerated(e)) continue;
            // Edges where a round meets a plane across the other round's strip are no contacts.
            BRepAdaptor_Surface other_face(round(f[0]) ? f[1] : f[0]);
            if (other_face.GetType() == GeomAbs_Plane) {
                gp_Dir d = other_face.Plane().Axis().Direction();
                if (!d.IsParallel(gp::DZ(), 1e-9) && !d.IsParallel(gp::DY(), 1e-9) && !d.IsParallel(gp::DX(), 1e-9)) continue;
            }
            double a = crease_along(e, f);
            if (a > 0.1) continue;  // the rounds' own crease ends on a face: no contact line
            crease = std::max(crease, a);
            ++contacts;
        }
        EXPECT_GE(contacts, 4) << c.name;
        EXPECT_LT(crease, 1e-6) << c.name;
        // Every face of the corner keeps its number.
        int numbered = 0;
        Gathered g = gather(b);
        for (int i = 0; i < g.faces.count(); ++i) numbered += !marks_of(g.faces[i]).empty();
        EXPECT_EQ(numbered, 7) << c.name;
        std::printf("%s: removed %.9f for %.9f (overlap %.9f), cap %.3g off, worst crease %.2e rad over %d contacts\n",
                    c.name, v0 - v, removed, overlap, std::abs(cap - quarter * c.r1 * c.r1), crease, contacts);
        api_delent(b);
    }
}

TEST_F(Blends, KernelRoundsOnAChainWithAConicRoundStepAtTheSmoothVertex) {
    // The rounded corner's top chain: the line y = 0 (x from 0 to 7) takes a conic round, the
    // arc and the line x = 10 (or the arc alone) a kernel round r. Each stops in the plane x = 7
    // at their smooth vertex, where the body steps from one section to the other, closed by a
    // cap in that plane of the area the two sections do not share.
    const double quarter = 1 - M_PI / 4;
    // The centroid of a round's section from its corner, along either leg.
    const double centroid = (10 - 3 * M_PI) / (3 * (4 - M_PI));
    struct Case {
        const char* name;
        bool ellipse;
        double d1, d2;  // the conic's set-backs
        double r;
        bool both;  // the arc and the line x = 10, else the arc alone
    } cases[] = {
        {"an ellipse on the line, a round on the rest", true, 1.5, 1, 1, true},
        {"a two-sided round on the line, a round on the rest", false, 1, 2, 1.2, true},
        {"an ellipse on the line, a round on the arc alone", true, 0.7, 1.6, 0.8, false},
    };
    for (const Case& c : cases) {
        BODY* b = rounded_corner();
        number_faces(b);
        const double v0 = exact_volume(b);
        EDGE* line = edge_between(b, {0, 0, 10}, {7, 0, 10});
        ENTITY_LIST l = list_of({line});
        ASSERT_TRUE(line) << c.name;
        var_radius *first = c.ellipse ? var_rad_rot_ellipse(c.d1, c.d2, c.d1, c.d2, 0, 0, 1) : var_rad_two_ends(c.d1, c.d1),
                   *second = c.ellipse ? nullptr : var_rad_two_ends(c.d2, c.d2);
        ASSERT_TRUE(done(set_laws(l, first, second, line))) << c.name;
        ENTITY_LIST chain;
        ASSERT_TRUE(done(api_smooth_edge_seq(line, chain))) << c.name;
        ASSERT_EQ(chain.count(), 3) << c.name;
        ENTITY_LIST rest;
        for (int i = 0; i < chain.count(); ++i)
            if (chain[i] != line &&
                (c.both || BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(chain[i]))).GetType() == GeomAbs_Circle))
                rest.add(chain[i]);
        ASSERT_EQ(rest.count(), c.both ? 2 : 1) << c.name;
        ASSERT_TRUE(done(api_set_const_rounds(rest, c.r))) << c.name;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        // The conic's set-backs halfway along: on the top face (along y) and the front (along z).
        Bnd_Box f = blend_face_near(b, gp_Pnt(3.5, 0, 10));
        ASSERT_FALSE(f.IsVoid()) << c.name;
        double x0, y0, z0, x1, y1, z1;
        f.Get(x0, y0, z0, x1, y1, z1);
        const double top = y1, front = 10 - z0;
        EXPECT_NEAR(std::min(top, front), std::min(c.d1, c.d2), 1e-6) << c.name;
        EXPECT_NEAR(std::max(top, front), std::max(c.d1, c.d2), 1e-6) << c.name;
        EXPECT_NEAR(x0, 0, 1e-6) << c.name;
        EXPECT_NEAR(x1, 7, 1e-6) << c.name;
        // The volume: the conic's strip along the line, the round's along the line x = 10 and
        // about the corner's axis (Pappus: its section's centroid at 3 less its offset).
        double arc = quarter * c.r * c.r * M_PI / 2 * (3 - centroid * c.r);
        double removed = quarter * c.d1 * c.d2 * 7 + arc + (c.both ? quarter * c.r * c.r * 7 : 0);
        EXPECT_NEAR(v0 - exact_volume(b), removed, 1e-7 * removed) << c.name;
        // Set-backs on the top face at 12 stations: the conic's along the line, the round's
        // along the arc and the line x = 10.
        double worst = 0;
        const double end = c.both ? corner_chain_length : 7 + 1.5 * M_PI;
        for (int i = 0; i < 12; ++i) {
            double s = 0.25 + (end - 0.5) * i / 11;
            if (std::abs(s - 7) < 0.05 || std::abs(s - 7 - 1.5 * M_PI) < 0.05) s += 0.1;
            gp_Vec in;
            gp_Pnt p = corner_chain_at(s, in);
            double want = s < 7 ? top : c.r;
            worst = std::max(worst, std::abs(to_face_boundary(b, p, in, 10) - want));
        }
        EXPECT_LT(worst, 1e-6) << c.name;
        // The cap: the faces in the plane x = 7, of the area one section takes and the other
        // not (by the section's depth below the top, w, at y).
        auto inside_conic = [&](double y, double w) {
            if (y >= top || w >= front) return false;
            double u = (y - top) / top, v = (w - front) / front;
            return u * u + v * v > 1;
        };
        auto inside_round = [&](double y, double w) {
            if (y >= c.r || w >= c.r) return false;
            double u = y - c.r, v = w - c.r;
            return u * u + v * v > c.r * c.r;
        };
        const int n = 4000;
        const double h = std::max({top, front, c.r});
        double differ = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double y = (i + 0.5) / n * h, w = (j + 0.5) / n * h;
                differ += inside_conic(y, w) != inside_round(y, w);
            }
        differ *= h * h / (double(n) * n);
        double cap = 0;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
            BRepAdaptor_Surface sf(TopoDS::Face(x.Current()));
            if (sf.GetType() == GeomAbs_Plane && sf.Plane().Axis().Direction().IsParallel(gp::DX(), 1e-9) &&
                std::abs(sf.Plane().Location().X() - 7) < 1e-9)
                cap += exact_area(x.Current());
        }
        EXPECT_NEAR(cap, differ, 2e-3 * differ) << c.name;
        // Tangency where each round meets its faces (the conic's end at x = 0, the caps and the
        // round's end at y = 10 meet them square).
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, ef);
        double crease = 0;
        int contacts = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            TopoDS_Face two[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
            bool planes = BRepAdaptor_Surface(two[0]).GetType() == GeomAbs_Plane &&
                          BRepAdaptor_Surface(two[1]).GetType() == GeomAbs_Plane;
            const TopoDS_Edge& e = TopoDS::Edge(ef.FindKey(i));
            if (planes || BRep_Tool::Degenerated(e)) continue;
            double a = crease_along(e, two);
            if (a > 0.1) continue;
            crease = std::max(crease, a);
            ++contacts;
        }
        EXPECT_GE(contacts, c.both ? 6 : 4) << c.name;
        EXPECT_LT(crease, 1e-6) << c.name;
        // Every face of the corner keeps its number.
        int numbered = 0;
        Gathered g = gather(b);
        for (int i = 0; i < g.faces.count(); ++i) numbered += !marks_of(g.faces[i]).empty();
        EXPECT_EQ(numbered, 7) << c.name;
        std::printf("%s: removed %.9f for %.9f, cap %.6f for %.6f, set-backs %.3g off, crease %.2e over %d\n", c.name,
                    v0 - exact_volume(b), removed, cap, differ, worst, crease, contacts);
        api_delent(b);
    }
}

TEST_F(Blends, CurvedConicRoundsBesideOtherBlendsAtAVertexKeepWhatBothKeep) {
    // The half cylinder (radius 5, height 10, the wall y = 0): a conic round of its top half
    // circle, and a kernel round or chamfer of the wall's top edge, which meets the circle at
    // both its ends. The body against the solid built directly: the half
    // cylinder less the conic's section turned half round the axis and the other blend's
    // section carried along its edge.
    struct Case {
        const char* name;
        bool ellipse;
        double on_plane, on_cylinder;  // the conic's set-backs
        bool chamfer;
        double size;
    } cases[] = {
        {"an ellipse and a round of the wall's top edge", true, 1, 1.5, false, 0.8},
        {"an ellipse and a chamfer of the wall's top edge", true, 1.5, 1, true, 0.8},
        {"a two-sided round and a chamfer of the wall's top edge", false, 0.6, 1.8, true, 1.2},
        {"a two-sided round and a round of the wall's top edge", false, 1.2, 0.7, false, 1.1},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(half_cylinder());
        number_faces(b);
        const TopoDS_Shape base = kit::shape_of(b);
        Gathered g = gather(b);
        EDGE *arc = nullptr, *other = nullptr;  // the half circle, the wall's top edge
        for (int i = 0; i < g.edges.count(); ++i) {
            BRepAdaptor_Curve cv(TopoDS::Edge(kit::shape_of(g.edges[i])));
            gp_Pnt p = cv.Value(0.5 * (cv.FirstParameter() + cv.LastParameter()));
            if (cv.GetType() == GeomAbs_Circle && p.Distance({0, 5, 10}) < 1e-9) arc = static_cast<EDGE*>(g.edges[i]);
            if (cv.GetType() == GeomAbs_Line && p.Distance({0, 0, 10}) < 1e-9)
                other = static_cast<EDGE*>(g.edges[i]);
        }
        ASSERT_TRUE(arc && other) << c.name;
        ENTITY_LIST faces;
        ASSERT_TRUE(done(api_get_faces(arc, faces)));
        ENTITY* first = g.faces.lookup(faces[0]) < g.faces.lookup(faces[1]) ? faces[0] : faces[1];
        bool plane_first = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(first))).GetType() == GeomAbs_Plane;
        double s1 = plane_first ? c.on_plane : c.on_cylinder, s2 = plane_first ? c.on_cylinder : c.on_plane;
        ENTITY_LIST l = list_of({arc});
        var_radius *r = c.ellipse ? var_rad_rot_ellipse(s1, s2, s1, s2, 0, 0, 1) : var_rad_two_ends(s1, s1),
                   *second = c.ellipse ? nullptr : var_rad_two_ends(s2, s2);
        ASSERT_TRUE(done(set_laws(l, r, second, arc))) << c.name;
        ENTITY_LIST k = list_of({other});
        if (c.chamfer) ASSERT_TRUE(done(api_set_const_chamfers(k, c.size, c.size))) << c.name;
        else ASSERT_TRUE(done(api_set_const_rounds(k, c.size))) << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        // The conic's section in the half plane y = 0, x > 0: from its contact on the top to its
        // contact on the side, its apex at the corner (a quarter ellipse's weight), turned by pi.
        const double w = std::sqrt(0.5);
        gp_Pnt corner(5, 0, 10), a(5 - c.on_plane, 0, 10), bb(5, 0, 10 - c.on_cylinder);
        TColgp_Array1OfPnt poles(1, 3);
        poles(1) = a, poles(2) = corner, poles(3) = bb;
        TColStd_Array1OfReal weights(1, 3);
        weights(1) = 1, weights(2) = w, weights(3) = 1;
        TColStd_Array1OfReal knots(1, 2);
        knots(1) = 0, knots(2) = 1;
        TColStd_Array1OfInteger mults(1, 2);
        mults(1) = mults(2) = 3;
        Handle(Geom_BSplineCurve) conic = new Geom_BSplineCurve(poles, weights, knots, mults, 2);
        BRepBuilderAPI_MakeWire section(BRepBuilderAPI_MakeEdge(corner, a).Edge(), BRepBuilderAPI_MakeEdge(conic).Edge(),
                                        BRepBuilderAPI_MakeEdge(bb, corner).Edge());
        TopoDS_Shape turned = BRepPrimAPI_MakeRevol(BRepBuilderAPI_MakeFace(section.Wire()).Face(), gp::OZ(), M_PI).Shape();
        // The other blend's section at its edge's corner, carried past both ends.
        gp_Pnt at(-6, 0, 10);
        gp_Vec u(0, 0, -1), v(0, 1, 0), along(12, 0, 0);
        TopoDS_Wire tw;
        if (c.chamfer) {
            tw = BRepBuilderAPI_MakePolygon(at, at.Translated(c.size * u), at.Translated(c.size * v), Standard_True).Wire();
        } else {
            gp_Pnt p = at.Translated(c.size * u), q = at.Translated(c.size * v);
            gp_Pnt mid = at.Translated((1 - 1 / std::sqrt(2.0)) * c.size * (u + v));
            tw = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(at, p).Edge(),
                                         BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(p, mid, q).Value()).Edge(),
                                         BRepBuilderAPI_MakeEdge(q, at).Edge())
                     .Wire();
        }
        TopoDS_Shape carried = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(tw).Face(), along).Shape();
        TopoDS_Shape direct = BRepAlgoAPI_Cut(BRepAlgoAPI_Cut(base, turned).Shape(), carried).Shape();
        GProp_GProps dp;
        BRepGProp::VolumeProperties(direct, dp, 1e-12);
        expect_same_solid(b, direct, dp.Mass(), c.name);
        // The conic's set-backs half way round: on the top and down the side.
        Bnd_Box f = blend_face_near(b, gp_Pnt(0, 5, 10));
        ASSERT_FALSE(f.IsVoid()) << c.name;
        double x0, y0, z0, x1, y1, z1;
        f.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(10 - z0, c.on_cylinder, 1e-6) << c.name;
        EXPECT_NEAR(to_face_boundary(b, gp_Pnt(0, 5, 10), gp_Vec(0, -1, 0), 10), c.on_plane, 1e-6) << c.name;
        // Every face of the half cylinder keeps its number (on each piece where a blend parts it),
        // the blends' faces none.
        std::set<std::string> numbers;
        int blank = 0;
        Gathered after = gather(b);
        for (int i = 0; i < after.faces.count(); ++i) {
            std::string m = marks_of(after.faces[i]);
            if (m.empty()) ++blank;
            else numbers.insert(m);
        }
        EXPECT_EQ(numbers.size(), std::size_t(g.faces.count())) << c.name;
        EXPECT_EQ(blank, 2) << c.name;
        std::printf("%s: volume %.9f for %.9f\n", c.name, exact_volume(b), dp.Mass());
        api_delent(b);
    }
}

TEST_F(Blends, MixedBlendsAlongOneChainFollowEachLaw) {
    // The rounded corner's top chain: the line y = 0 (s from 0 to 7), the arc, the line x = 10.
    const double total = corner_chain_length, arc_end = 7 + 1.5 * M_PI;
    struct Case {
        const char* name;
        std::function<void(BODY*, ENTITY_LIST&)> set;  // given the chain in order from the origin
        std::function<double(double)> law;
        std::vector<double> steps;  // where the radius steps: stations within 1 of them are left out
    } cases[] = {
        {"a round, then a law over the arc and the last line",
         [](BODY*, ENTITY_LIST& ch) {
             ENTITY_LIST one = list_of({ch[0]}), rest = list_of({ch[1], ch[2]});
             ASSERT_TRUE(done(api_set_const_rounds(one, 1)));
             ASSERT_TRUE(done(api_set_var_blends(rest, 1, 2, 0, 0, nullptr, static_cast<EDGE*>(ch[1]),
                                                 static_cast<EDGE*>(ch[2]))));
         },
         [&](double s) { return s <= 7 ? 1 : 1 + (s - 7) / (total - 7); }, {}},
        {"a law down the first line, rounds of their own after it",
         [](BODY*, ENTITY_LIST& ch) {
             ENTITY_LIST one = list_of({ch[0]}), arc = list_of({ch[1]}), last = list_of({ch[2]});
             ASSERT_TRUE(done(api_set_var_blends(one, 2, 1, 0, 0, nullptr, static_cast<EDGE*>(ch[0]), nullptr)));
             ASSERT_TRUE(done(api_set_const_rounds(arc, 1)));
             ASSERT_TRUE(done(api_set_const_rounds(last, 1.5)));
         },
         [&](double s) { return s <= 7 ? 2 - s / 7 : s <= arc_end ? 1 : 1.5; }, {arc_end}},
        // Between faces square to each other a chord w is a radius of w / sqrt 2.
        {"a fixed width on the first line, rounds after it",
         [](BODY*, ENTITY_LIST& ch) {
             ENTITY_LIST one = list_of({ch[0]}), rest = list_of({ch[1], ch[2]});
             ASSERT_TRUE(done(set_laws(one, var_rad_fixed_width(1.5 * std::sqrt(2.0)))));
             ASSERT_TRUE(done(api_set_const_rounds(rest, 1)));
         },
         [&](double s) { return s <= 7 ? 1.5 : 1; }, {7}},
        {"a law down the first line, a fixed width over the arc and the last line",
         [](BODY*, ENTITY_LIST& ch) {
             ENTITY_LIST one = list_of({ch[0]}), rest = list_of({ch[1], ch[2]});
             ASSERT_TRUE(done(api_set_var_blends(one, 1, 1.5, 0, 0, nullptr, static_cast<EDGE*>(ch[0]), nullptr)));
             ASSERT_TRUE(done(set_laws(rest, var_rad_fixed_width(1.5 * std::sqrt(2.0)))));
         },
         [&](double s) { return s <= 7 ? 1 + s / 14 : 1.5; }, {}},
    };
    BODY* b = rounded_corner();
    for (const Case& c : cases) {
        BODY* copy = nullptr;
        ASSERT_TRUE(done(api_copy_body(b, copy)));
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(copy, {0, 0, 10}, {7, 0, 10}), seq)));
        ASSERT_EQ(seq.count(), 3);
        // In order from the origin.
        ENTITY_LIST chain = list_of({seq[0]});
        EDGE* arc = nullptr;
        EDGE* last = nullptr;
        for (int i = 1; i < 3; ++i) {
            bool line = BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(seq[i]))).GetType() == GeomAbs_Line;
            (line ? last : arc) = static_cast<EDGE*>(seq[i]);
        }
        ASSERT_TRUE(arc && last);
        chain.add(arc);
        chain.add(last);
        c.set(copy, chain);
        ASSERT_TRUE(done(api_fix_blends(chain))) << c.name;
        EXPECT_TRUE(valid(copy)) << c.name;
        EXPECT_EQ(pending(copy), 0) << c.name;
        double worst = 0;
        for (int k = 0; k < 12; ++k) {
            double s = (k + 0.5) / 12 * total;
            bool near_step = false;
            for (double at : c.steps) near_step = near_step || std::abs(s - at) < 1;
            if (near_step) continue;
            gp_Vec in;
            gp_Pnt p = corner_chain_at(s, in);
            double r = to_face_boundary(copy, p, in, 10);
            EXPECT_NEAR(r, c.law(s), 0.01) << c.name << ", station " << k;
            worst = std::max(worst, std::abs(r - c.law(s)));
        }
        double crease = worst_crease_between_curved(copy);
        EXPECT_LT(crease, 1e-2) << c.name;
        std::printf("%s: worst radius error %.2e, worst crease %.2e rad\n", c.name, worst, crease);
        api_delent(copy);
    }
    // A fixed width with a round on one chain is the round of its chord's radius: the same
    // volume as that radius given as a law, near that of it given as a constant round (whose
    // chain the kernel does not correct near the vertices), and the chord measured across the
    // first line.
    {
        double volume[3];
        for (int k = 0; k < 3; ++k) {
            BODY* copy = nullptr;
            ASSERT_TRUE(done(api_copy_body(b, copy)));
            ENTITY_LIST seq;
            ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(copy, {0, 0, 10}, {7, 0, 10}), seq)));
            ENTITY_LIST one = list_of({seq[0]}), rest = list_of({seq[1], seq[2]});
            if (k == 0) {
                ASSERT_TRUE(done(set_laws(one, var_rad_fixed_width(2))));
            } else if (k == 1) {
                ASSERT_TRUE(done(api_set_var_blends(one, std::sqrt(2.0), std::sqrt(2.0), 0, 0, nullptr,
                                                    static_cast<EDGE*>(seq[0]), nullptr)));
            } else {
                ASSERT_TRUE(done(api_set_const_rounds(one, std::sqrt(2.0))));
            }
            ASSERT_TRUE(done(api_set_const_rounds(rest, 1)));
            ASSERT_TRUE(done(api_fix_blends(seq)));
            EXPECT_TRUE(valid(copy));
            volume[k] = exact_volume(copy);
            if (k == 0) {
                gp_Vec in;
                gp_Pnt p = corner_chain_at(3, in);
                double top = to_face_boundary(copy, p, in, 10);
                // The contact on the side y = 0 lies as far below the top.
                EXPECT_NEAR(std::hypot(top, top), 2, 1e-3);
            }
            api_delent(copy);
        }
        EXPECT_NEAR(volume[0], volume[1], 1e-9 * volume[1]);
        EXPECT_NEAR(volume[0], volume[2], 2e-5 * volume[2]);
        std::printf("fixed width then rounds on one chain: volume %.9f, as a law %.9f, as rounds %.9f\n", volume[0],
                    volume[1], volume[2]);
    }
    api_delent(b);
}

TEST_F(Blends, OneEdgeOfAChainAloneTakesALinearRadiusOrAFixedWidth) {
    // The rounded corner's top line y = 0, from x = 0 to the arc at x = 7, rounded alone: the
    // round runs out through the face x = 0 and stops in the plane x = 7 with an end cap.
    const double quarter = 1 - M_PI / 4;
    struct Case {
        const char* name;
        int kind;       // 0 a linear radius from r0 at the edge's start to r1, 1 a fixed width r0
        double r0, r1;
    } cases[] = {
        {"linear 1 to 2", 0, 1, 2},
        {"linear 2 to 0.5", 0, 2, 0.5},
        {"linear, equal ends", 0, 1.25, 1.25},
        {"fixed width 2", 1, 2, 0},
    };
    BODY* b = rounded_corner();
    const double base = exact_volume(b);
    EXPECT_NEAR(base, 1000 - quarter * 9 * 10, 1e-6);
    for (const Case& c : cases) {
        BODY* copy = nullptr;
        ASSERT_TRUE(done(api_copy_body(b, copy)));
        EDGE* e = edge_between(copy, {0, 0, 10}, {7, 0, 10});
        ASSERT_TRUE(e);
        bool from_origin = e->start_pos().x() < 1e-9;
        ENTITY_LIST one = list_of({e});
        if (c.kind == 0) ASSERT_TRUE(done(api_set_var_blends(one, c.r0, c.r1, 0, 0, nullptr, e, nullptr)));
        else {
            ASSERT_TRUE(done(set_laws(one, var_rad_fixed_width(c.r0))));
        }
        // The radius at x, independently of how the edge runs.
        auto radius = [&](double x) {
            if (c.kind == 1) return c.r0 / std::sqrt(2.0);
            double t = from_origin ? x / 7 : 1 - x / 7;
            return c.r0 + t * (c.r1 - c.r0);
        };
        ASSERT_TRUE(done(api_fix_blends(one))) << c.name;
        EXPECT_TRUE(valid(copy)) << c.name;
        EXPECT_EQ(pending(copy), 0) << c.name;
        double ra = radius(0), rb = radius(7);
        EXPECT_NEAR(exact_volume(copy), base - quarter * 7 * (ra * ra + ra * rb + rb * rb) / 3, 1e-6) << c.name;
        double worst = 0;
        for (int k = 0; k < 12; ++k) {
            double x = (k + 0.5) / 12 * 7;
            double r = to_face_boundary(copy, gp_Pnt(x, 0, 10), gp_Vec(0, 1, 0), 10);
            EXPECT_NEAR(r, radius(x), 1e-6) << c.name << ", station " << k;
            worst = std::max(worst, std::abs(r - radius(x)));
        }
        // The end cap: the round's section in the plane x = 7, square to the chain there.
        double cap = 0;
        int caps = 0;
        for (TopExp_Explorer f(kit::shape_of(copy), TopAbs_FACE); f.More(); f.Next()) {
            BRepAdaptor_Surface sf(TopoDS::Face(f.Current()));
            if (sf.GetType() != GeomAbs_Plane) continue;
            gp_Pln pl = sf.Plane();
            if (pl.Axis().Direction().IsParallel(gp::DX(), 1e-9) && std::abs(pl.Location().X() - 7) < 1e-9 &&
                std::abs(pl.Distance(gp_Pnt(7, 0, 10))) < 1e-9) {
                cap += exact_area(f.Current());
                ++caps;
            }
        }
        EXPECT_EQ(caps, 1) << c.name;
        EXPECT_NEAR(cap, quarter * rb * rb, 1e-7) << c.name;
        // The round meets the top and the side y = 0 without a crease.
        double crease = 0;
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(copy), TopAbs_EDGE, TopAbs_FACE, ef);
        int contacts = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            TopoDS_Face f[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
            Bnd_Box box;
            BRepBndLib::AddOptimal(ef.FindKey(i), box, false, false);
            double x0, y0, z0, x1, y1, z1;
            box.Get(x0, y0, z0, x1, y1, z1);
            if (x1 > 7 + 1e-6 || x1 - x0 < 6.9) continue;  // along the whole edge only
            bool curved[2] = {BRepAdaptor_Surface(f[0]).GetType() != GeomAbs_Plane,
                              BRepAdaptor_Surface(f[1]).GetType() != GeomAbs_Plane};
            if (curved[0] == curved[1]) continue;
            ++contacts;
            crease = std::max(crease, crease_along(TopoDS::Edge(ef.FindKey(i)), f));
        }
        EXPECT_EQ(contacts, 2) << c.name;
        EXPECT_LT(crease, 1e-6) << c.name;
        std::printf("%s alone: worst radius error %.2e, cap %.3f, worst crease %.2e rad\n", c.name, worst, cap, crease);
        api_delent(copy);
    }
    api_delent(b);
}

TEST_F(Blends, ARunOfAChainTakesALawOrAFixedWidthAlone) {
    // The rounded corner's top chain by arc length s: the line y = 0 over [0, 7], the arc of
    // radius 3 about (7, 3) over [7, a], the line x = 10 over [a, total]. A run of it rounded
    // alone stops in the section plane at each smooth vertex it ends at, closed there by a cap.
    const double quarter = 1 - M_PI / 4, a = 7 + 1.5 * M_PI, total = corner_chain_length;
    struct Case {
        const char* name;
        int kind;         // 0 a linear radius r0 to r1 from the run's start, 1 a fixed width r0
        double r0, r1;
        double from, to;  // the run
        bool exact;       // the volume in closed form to 1e-6 (a constant radius)
    } cases[] = {
        {"a linear radius on the arc", 0, 1, 1.5, 7, a, false},
        {"a linear radius on the arc and the last line", 0, 1, 2, 7, total, false},
        {"a linear radius on the first line and the arc", 0, 2, 1, 0, a, false},
        {"a fixed width on the arc", 1, 1.5 * std::sqrt(2.0), 0, 7, a, true},
        {"a fixed width on the arc and the last line", 1, 2 * std::sqrt(2.0), 0, 7, total, true},
    };
    BODY* b = rounded_corner();
    const double base = exact_volume(b);
    for (const Case& c : cases) {
        BODY* copy = nullptr;
        ASSERT_TRUE(done(api_copy_body(b, copy)));
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(copy, {0, 0, 10}, {7, 0, 10}), seq)));
        ASSERT_EQ(seq.count(), 3);
        // The chain's edges in order from the origin, and the run's.
        EDGE* in_order[3] = {nullptr, nullptr, nullptr};
        for (int i = 0; i < 3; ++i) {
            auto* e = static_cast<EDGE*>(seq[i]);
            bool line = BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(e))).GetType() == GeomAbs_Line;
            in_order[!line ? 1 : e->start_pos().y() < 1e-9 && e->end_pos().y() < 1e-9 ? 0 : 2] = e;
        }
        ENTITY_LIST run;
        const double ends[4] = {0, 7, a, total};
        for (int i = 0; i < 3; ++i)
            if (ends[i] >= c.from - 1e-9 && ends[i + 1] <= c.to + 1e-9) run.add(in_order[i]);
        EDGE* first = in_order[c.from < 1 ? 0 : 1];
        if (c.kind == 0) {
            ASSERT_TRUE(done(api_set_var_blends(run, c.r0, c.r1, 0, 0, nullptr, first, nullptr)));
        } else {
            ASSERT_TRUE(done(set_laws(run, var_rad_fixed_width(c.r0))));
        }
        // The law runs from the run's end away from the rest of its list, one edge's from its start.
        const bool flip = run.count() == 1 && first->start_pos().y() > 1e-9;
        auto law = [&](double s) {
            if (c.kind == 1) return c.r0 / std::sqrt(2.0);
            double t = (s - c.from) / (c.to - c.from);
            if (flip) t = 1 - t;
            return c.r0 + t * (c.r1 - c.r0);
        };
        ASSERT_TRUE(done(api_fix_blends(run))) << c.name;
        EXPECT_TRUE(valid(copy)) << c.name;
        EXPECT_EQ(pending(copy), 0) << c.name;
        // The radius along the run, none beside the rest of the chain.
        double worst = 0;
        for (int k = 0; k < 12; ++k) {
            double s = c.from + (k + 0.5) / 12 * (c.to - c.from);
            gp_Vec in;
            gp_Pnt p = corner_chain_at(s, in);
            double r = to_face_boundary(copy, p, in, 10);
            EXPECT_NEAR(r, law(s), 0.01) << c.name << ", station " << k;
            worst = std::max(worst, std::abs(r - law(s)));
        }
        for (int k = 0; k < 24; ++k) {
            double s = (k + 0.5) / 24 * total;
            if (s > c.from - 2.5 && s < c.to + 2.5) continue;
            gp_Vec in;
            gp_Pnt p = corner_chain_at(s, in);
            EXPECT_LT(to_face_boundary(copy, p, in, 10), 0) << c.name << ", off the run at " << s;
        }
        // The volume: along a line the quarter's section, around the arc (Pappus) the section
        // at its centroid's distance from the axis, 3 less r (10 - 3 pi) / (12 - 3 pi).
        double removed = 0;
        const int n = 2000;
        for (int k = 0; k < n; ++k) {
            double s = c.from + (k + 0.5) / n * (c.to - c.from), r = law(s);
            double along = s > 7 && s < a ? (3 - r * (10 - 3 * M_PI) / (12 - 3 * M_PI)) / 3 : 1;
            removed += quarter * r * r * along * (c.to - c.from) / n;
        }
        double v = exact_volume(copy);
        EXPECT_NEAR(base - v, removed, c.exact ? 1e-6 * base : 0.01 * removed) << c.name;
        // The caps: the section in the plane square to the chain at each inner end.
        double cap_error = 0;
        for (double s : {c.from, c.to}) {
            if (s < 1e-9 || s > total - 1e-9) continue;
            gp_Vec way;
            gp_Pnt p = corner_chain_at(s, way);
            way = gp_Vec(way.Y(), -way.X(), 0);  // along the chain
            double area = 0;
            int caps = 0;
            for (TopExp_Explorer f(kit::shape_of(copy), TopAbs_FACE); f.More(); f.Next()) {
                BRepAdaptor_Surface sf(TopoDS::Face(f.Current()));
                if (sf.GetType() != GeomAbs_Plane || !sf.Plane().Axis().Direction().IsParallel(gp_Dir(way), 1e-9) ||
                    sf.Plane().Distance(p) > 1e-9)
                    continue;
                area += exact_area(f.Current());
                ++caps;
            }
            EXPECT_EQ(caps, 1) << c.name << ", cap at " << s;
            double r = law(s);
            EXPECT_NEAR(area, quarter * r * r, c.exact ? 1e-6 : 0.02 * quarter * r * r) << c.name << ", cap at " << s;
            cap_error = std::max(cap_error, std::abs(area - quarter * r * r));
        }
        // Tangency where the round meets the top, the side and the cylinder, out to the caps.
        double crease = 0;
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(copy), TopAbs_EDGE, TopAbs_FACE, ef);
        int contacts = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            TopoDS_Face f[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
            auto made = [](const TopoDS_Face& face) {
                BRepAdaptor_Surface sf(face);
                return sf.GetType() != GeomAbs_Plane &&
                       !(sf.GetType() == GeomAbs_Cylinder && std::abs(sf.Cylinder().Radius() - 3) < 1e-9);
            };
            if (made(f[0]) == made(f[1])) continue;
            // The faces met: the top, the cylinder, the sides y = 0 and x = 10 (not the caps, nor
            // the end face y = 10 the round runs out through).
            BRepAdaptor_Surface so(made(f[0]) ? f[1] : f[0]);
            if (so.GetType() == GeomAbs_Plane) {
                const gp_Pln pl = so.Plane();
                bool met = (pl.Axis().Direction().IsParallel(gp::DZ(), 1e-9) && pl.Distance(gp_Pnt(0, 0, 10)) < 1e-9) ||
                           (pl.Axis().Direction().IsParallel(gp::DY(), 1e-9) && pl.Distance(gp_Pnt(0, 0, 0)) < 1e-9) ||
                           (pl.Axis().Direction().IsParallel(gp::DX(), 1e-9) && pl.Distance(gp_Pnt(10, 0, 0)) < 1e-9);
                if (!met) continue;
            }
            ++contacts;
            crease = std::max(crease, crease_along(TopoDS::Edge(ef.FindKey(i)), f));
        }
        EXPECT_GE(contacts, 2) << c.name;
        EXPECT_LT(crease, 1e-2) << c.name;
        std::printf("%s alone: worst radius error %.2e, volume off its closed form %.2e, cap area off %.2e, "
                    "worst crease %.2e rad\n",
                    c.name, worst, std::abs(base - v - removed), cap_error, crease);
        api_delent(copy);
    }
    // A functional law through three points of the first line and the arc has each radius at
    // its point.
    {
        BODY* copy = nullptr;
        ASSERT_TRUE(done(api_copy_body(b, copy)));
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(copy, {0, 0, 10}, {7, 0, 10}), seq)));
        ENTITY_LIST run;
        for (int i = 0; i < seq.count(); ++i) {
            auto* e = static_cast<EDGE*>(seq[i]);
            bool line = BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(e))).GetType() == GeomAbs_Line;
            if (!line || (e->start_pos().y() < 1e-9 && e->end_pos().y() < 1e-9)) run.add(e);
        }
        ASSERT_EQ(run.count(), 2);
        bs3_curve curve = nullptr;
        EDGE *first = nullptr, *final = nullptr;
        ASSERT_TRUE(done(api_smooth_edges_to_curve(run, curve, first, final)));
        const double s[3] = {1, 5, a - 1}, radii[3] = {1, 1.6, 1.2};
        position at[3];
        for (int k = 0; k < 3; ++k) {
            gp_Vec in;
            gp_Pnt p = corner_chain_at(s[k], in);
            at[k] = position(p.X(), p.Y(), p.Z());
        }
        bs2_curve law = rad_fcn_from_positions(curve, 3, at, radii);
        ASSERT_TRUE(law);
        var_radius* radius = var_rad_functional(law);
        ASSERT_TRUE(radius);
        ASSERT_TRUE(done(api_set_abh_blends(run, radius, nullptr, nullptr, curve, first, final)));
        delete radius;
        bs3_curve_delete(curve);
        bs2_curve_delete(law);
        ASSERT_TRUE(done(api_fix_blends(run)));
        EXPECT_TRUE(valid(copy));
        EXPECT_EQ(pending(copy), 0);
        double worst = 0;
        for (int k = 0; k < 3; ++k) {
            gp_Vec in;
            gp_Pnt p = corner_chain_at(s[k], in);
            double r = to_face_boundary(copy, p, in, 10);
            EXPECT_NEAR(r, radii[k], 0.01) << "point " << k;
            worst = std::max(worst, std::abs(r - radii[k]));
        }
        gp_Vec in;
        gp_Pnt p = corner_chain_at(total - 2, in);
        EXPECT_LT(to_face_boundary(copy, p, in, 10), 0);  // the last line left
        std::printf("a functional law on the first line and the arc: worst radius error %.2e\n", worst);
        api_delent(copy);
    }
    // One law on the two lines with the arc between them left (two runs, made as one law over
    // both in RunsOfOneChainTakeTheirOwnBlendsWithTheRestLeft), fixed on one line only: that line
    // rounded, the other's round left pending, the arc untouched.
    {
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(b, {0, 0, 10}, {7, 0, 10}), seq)));
        ENTITY_LIST lines;
        for (int i = 0; i < seq.count(); ++i)
            if (BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(seq[i]))).GetType() == GeomAbs_Line) lines.add(seq[i]);
        ASSERT_EQ(lines.count(), 2);
        ASSERT_TRUE(done(api_set_var_blends(lines, 1, 2, 0, 0, nullptr, static_cast<EDGE*>(lines[0]), nullptr)));
        ENTITY_LIST one = list_of({lines[0]});
        ASSERT_TRUE(done(api_fix_blends(one)));
        EXPECT_TRUE(valid(b));
        EXPECT_LT(exact_volume(b), base - 1);
        EXPECT_EQ(pending(b), 1);
        EXPECT_TRUE(kit_has_pending_blend(static_cast<EDGE*>(lines[1])));
        gp_Vec in;
        gp_Pnt p = corner_chain_at(7 + 0.75 * M_PI, in);
        EXPECT_LT(to_face_boundary(b, p, in, 10), 0);  // the arc left
    }
    api_delent(b);
}

TEST_F(Blends, ARunOfAClosedChainStopsAtBothEnds) {
    // The rounded box's closed top chain: the arc about (8, 2) from (8, 0) to (10, 2), then the
    // line x = 10 to (10, 8), rounded 1 to 1.5 from (8, 0), the six other edges left.
    BODY* b = rounded_box();
    const double base = exact_volume(b), quarter = 1 - M_PI / 4, arc = M_PI, run_length = M_PI + 6;
    EDGE* arc_edge = nullptr;
    EDGE* line = edge_between(b, {10, 2, 10}, {10, 8, 10});
    ASSERT_TRUE(line);
    ENTITY_LIST seq;
    ASSERT_TRUE(done(api_smooth_edge_seq(line, seq)));
    ASSERT_EQ(seq.count(), 8);
    for (int i = 0; i < seq.count(); ++i) {
        auto* e = static_cast<EDGE*>(seq[i]);
        if (BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(e))).GetType() == GeomAbs_Circle &&
            std::min(e->start_pos().x(), e->end_pos().x()) > 7.9 && std::min(e->start_pos().y(), e->end_pos().y()) < 0.1)
            arc_edge = e;
    }
    ASSERT_TRUE(arc_edge);
    ENTITY_LIST run = list_of({arc_edge, line});
    ASSERT_TRUE(done(api_set_var_blends(run, 1, 1.5, 0, 0, nullptr, arc_edge, nullptr)));
    ASSERT_TRUE(done(api_fix_blends(run)));
    EXPECT_TRUE(valid(b));
    EXPECT_EQ(pending(b), 0);
    auto law = [&](double s) { return 1 + 0.5 * s / run_length; };
    double removed = 0;
    const int n = 2000;
    for (int k = 0; k < n; ++k) {
        double s = (k + 0.5) / n * run_length, r = law(s);
        double along = s < arc ? (2 - r * (10 - 3 * M_PI) / (12 - 3 * M_PI)) / 2 : 1;
        removed += quarter * r * r * along * run_length / n;
    }
    EXPECT_NEAR(base - exact_volume(b), removed, 0.01 * removed);
    // On the line, by its set-back on the top; none on the line y = 0 before the arc.
    for (double y : {3.0, 5.0, 7.0}) {
        double r = to_face_boundary(b, gp_Pnt(10, y, 10), gp_Vec(-1, 0, 0), 10);
        EXPECT_NEAR(r, law(arc + y - 2), 0.01) << y;
    }
    EXPECT_LT(to_face_boundary(b, gp_Pnt(5, 0, 10), gp_Vec(0, 1, 0), 10), 0);
    // One cap in each section plane: x = 8 at the arc's start, y = 8 at the line's end.
    int caps = 0;
    for (TopExp_Explorer f(kit::shape_of(b), TopAbs_FACE); f.More(); f.Next()) {
        BRepAdaptor_Surface sf(TopoDS::Face(f.Current()));
        if (sf.GetType() != GeomAbs_Plane) continue;
        const gp_Pln pl = sf.Plane();
        if ((pl.Axis().Direction().IsParallel(gp::DX(), 1e-9) && pl.Distance(gp_Pnt(8, 0, 10)) < 1e-9) ||
            (pl.Axis().Direction().IsParallel(gp::DY(), 1e-9) && pl.Distance(gp_Pnt(10, 8, 10)) < 1e-9))
            ++caps;
    }
    EXPECT_EQ(caps, 2);
    std::printf("a run of a closed chain: removed %.6f for %.6f\n", base - exact_volume(b), removed);
    api_delent(b);
}

namespace {
// The rounded box's closed top chain by arc length s from (2, 0, 10), running +x: in each
// quarter a line of 6 and an arc of radius 2, the next quarter turned a right angle about
// (5, 5). Its point at s and its inward normal in the top.
constexpr double box_quarter = 6 + M_PI, box_chain_length = 4 * box_quarter;
gp_Pnt box_chain_at(double s, gp_Vec& inward) {
    s = std::fmod(s + box_chain_length, box_chain_length);
    int q = std::min(3, static_cast<int>(s / box_quarter));
    double d = s - q * box_quarter, x, y, ix, iy;
    if (d <= 6) {
        x = 2 + d, y = 0, ix = 0, iy = 1;
    } else {
        double a = -M_PI / 2 + (d - 6) / 2;
        x = 8 + 2 * std::cos(a), y = 2 + 2 * std::sin(a), ix = -std::cos(a), iy = -std::sin(a);
    }
    for (int k = 0; k < q; ++k) {
        std::tie(x, y) = std::pair(10 - y, x);
        std::tie(ix, iy) = std::pair(-iy, ix);
    }
    inward = gp_Vec(ix, iy, 0);
    return gp_Pnt(x, y, 10);
}

// The edge of the list whose middle lies at p.
EDGE* edge_through(ENTITY_LIST& list, const gp_Pnt& p) {
    for (int i = 0; i < list.count(); ++i) {
        BRepAdaptor_Curve c(TopoDS::Edge(kit::shape_of(list[i])));
        if (c.Value(0.5 * (c.FirstParameter() + c.LastParameter())).Distance(p) < 1e-6) return static_cast<EDGE*>(list[i]);
    }
    return nullptr;
}
}  // namespace

TEST_F(Blends, ALawFixedOnSomeOfItsEdgesTakesItsPlaceInTheWholeSequence) {
    // One radius r0 to r1 laid over pieces of a chain taken together, in their order from the
    // first one's `from`, fixed on some pieces: they take the law's radius at their own place
    // in the whole sequence, the others stay pending and fixed later give the body one fix of
    // all makes.
    const double q = box_quarter, a = 7 + 1.5 * M_PI;
    struct Piece {
        double from, to;
        bool fixed;  // in the first fix
    };
    struct Case {
        const char* name;
        bool box;  // the rounded box's closed chain, else the rounded corner's open one
        double r0, r1;
        std::vector<Piece> pieces;
    } cases[] = {
        {"a line of a law over a line and an arc", true, 1, 1.5, {{0, 6, true}, {6, q, false}}},
        {"the arc of a law over a line and an arc", true, 1, 1.5, {{0, 6, false}, {6, q, true}}},
        {"one of two lines apart", true, 1, 1.5, {{0, 6, true}, {2 * q, 2 * q + 6, false}}},
        {"the middle one of three lines apart", true, 0.8, 1.5,
         {{0, 6, false}, {q, q + 6, true}, {2 * q, 2 * q + 6, false}}},
        {"the first line of an open chain, the arc between left", false, 1, 2,
         {{0, 7, true}, {a, corner_chain_length, false}}},
    };
    for (const Case& c : cases) {
        auto at = [&](double s, gp_Vec& in) { return c.box ? box_chain_at(s, in) : corner_chain_at(s, in); };
        std::vector<double> ends = {0, 7, a, corner_chain_length};  // the chain's vertices
        if (c.box) {
            ends.clear();
            for (int k = 0; k <= 8; ++k) ends.push_back((k / 2) * q + (k % 2) * 6);
        }
        double length = 0;
        for (const Piece& p : c.pieces) length += p.to - p.from;
        // The law at s on piece i: its place along the pieces taken together.
        auto law = [&](std::size_t i, double s) {
            double before = 0;
            for (std::size_t k = 0; k < i; ++k) before += c.pieces[k].to - c.pieces[k].from;
            return c.r0 + (before + s - c.pieces[i].from) / length * (c.r1 - c.r0);
        };
        // A body with the law laid, its edges by piece.
        auto laid = [&](std::vector<ENTITY_LIST>& by_piece) {
            BODY* b = c.box ? rounded_box() : rounded_corner();
            ENTITY_LIST seq, all;
            gp_Vec in;
            ENTITY_LIST edges = gather(b).edges;
            EXPECT_TRUE(done(api_smooth_edge_seq(edge_through(edges, at(c.box ? 3 : 3.5, in)), seq)));
            by_piece.assign(c.pieces.size(), ENTITY_LIST());
            for (std::size_t k = 0; k < c.pieces.size(); ++k)
                for (std::size_t i = 0; i + 1 < ends.size(); ++i)
                    if (ends[i] >= c.pieces[k].from - 1e-9 && ends[i + 1] <= c.pieces[k].to + 1e-9) {
                        EDGE* e = edge_through(seq, at(0.5 * (ends[i] + ends[i + 1]), in));
                        EXPECT_TRUE(e) << c.name;
                        by_piece[k].add(e);
                        all.add(e);
                    }
            EDGE* first = static_cast<EDGE*>(by_piece[0][0]);
            EXPECT_TRUE(done(api_set_var_blends(all, c.r0, c.r1, 0, 0, nullptr, first, nullptr))) << c.name;
            return b;
        };
        std::vector<ENTITY_LIST> pieces, same;
        BODY* b = laid(pieces);
        BODY* once = laid(same);
        const double base = exact_volume(b);
        ENTITY_LIST all_once = list_of({once});
        ASSERT_TRUE(done(api_fix_blends(all_once))) << c.name;
        ENTITY_LIST first, rest;
        int left = 0;
        for (std::size_t k = 0; k < c.pieces.size(); ++k)
            for (int i = 0; i < pieces[k].count(); ++i) {
                (c.pieces[k].fixed ? first : rest).add(pieces[k][i]);
                left += c.pieces[k].fixed ? 0 : 1;
            }
        ASSERT_TRUE(done(api_fix_blends(first))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), left) << c.name;
        for (int i = 0; i < rest.count(); ++i)
            EXPECT_TRUE(kit_has_pending_blend(static_cast<EDGE*>(rest[i]))) << c.name;
        // Twelve stations on each piece: its index, the arc length, the point and the inward
        // normal in the top there.
        auto stations = [&](const std::function<void(std::size_t, double, const gp_Pnt&, const gp_Vec&)>& f) {
            for (std::size_t k = 0; k < c.pieces.size(); ++k)
                for (int j = 0; j < 12; ++j) {
                    double s = c.pieces[k].from + (j + 0.5) / 12 * (c.pieces[k].to - c.pieces[k].from);
                    gp_Vec in;
                    gp_Pnt pt = at(s, in);
                    f(k, s, pt, in);
                }
        };
        // The fixed pieces' radii, and nothing taken off the pieces left.
        double worst = 0;
        stations([&](std::size_t k, double s, const gp_Pnt& pt, const gp_Vec& in) {
            double r = to_face_boundary(b, pt, in, 10);
            if (!c.pieces[k].fixed) {
                EXPECT_LT(r, 0) << c.name << " at " << s;
                return;
            }
            EXPECT_NEAR(r, law(k, s), 0.01) << c.name << " at " << s;
            worst = std::max(worst, std::abs(r - law(k, s)));
        });
        // Saved and read back, the marks left keep their part of the law.
        FILE* f = std::tmpfile();
        ASSERT_TRUE(done(api_save_entity_list(f, 1, list_of({b})))) << c.name;
        std::rewind(f);
        ENTITY_LIST back;
        ASSERT_TRUE(done(api_restore_entity_list(f, 1, back))) << c.name;
        std::fclose(f);
        ASSERT_EQ(back.count(), 1) << c.name;
        auto* read = static_cast<BODY*>(back[0]);
        EXPECT_EQ(pending(read), left) << c.name;
        // The rest fixed later: the body one fix of all made.
        ENTITY_LIST whole = list_of({b}), whole_read = list_of({read});
        bool later = done(api_fix_blends(whole));
        EXPECT_TRUE(later) << c.name;
        ASSERT_TRUE(done(api_fix_blends(whole_read))) << c.name;
        if (!later) {
            api_delent(b);
            api_delent(once);
            api_delent(read);
            continue;
        }
        EXPECT_EQ(fingerprint(read), fingerprint(b)) << c.name;
        EXPECT_NEAR(exact_volume(read), exact_volume(b), 1e-9 * base) << c.name;
        api_delent(read);
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        // What the law takes, independently: the corner section (1 - pi/4) r^2 along the lines,
        // and on the arcs the same swept about their axis at its centroid (Simpson's rule).
        const double k_centroid = (10 - 3 * M_PI) / (12 - 3 * M_PI), axis = c.box ? 2 : 3;
        auto on_arc = [&](double s) { return c.box ? std::fmod(s, q) > 6 : s > 7 && s < a; };
        double closed_form = 0;
        for (std::size_t k = 0; k < c.pieces.size(); ++k) {
            const Piece& p = c.pieces[k];
            const int m = 2000;
            for (int j = 0; j <= m; ++j) {
                double s = p.from + (p.to - p.from) * j / m, r = law(k, s);
                double along = on_arc(0.5 * (p.from + p.to)) ? (axis - r * k_centroid) / axis : 1;
                double w = j == 0 || j == m ? 1 : j % 2 ? 4 : 2;
                closed_form += w * (1 - M_PI / 4) * r * r * along * (p.to - p.from) / (3 * m);
            }
        }
        const double removed = base - exact_volume(once);
        EXPECT_NEAR(base - exact_volume(b), closed_form, 5e-4 * closed_form) << c.name;
        EXPECT_NEAR(removed, closed_form, 5e-4 * closed_form) << c.name;
        EXPECT_NEAR(base - exact_volume(b), removed, 5e-4 * removed) << c.name;
        double apart = 0;
        stations([&](std::size_t k, double s, const gp_Pnt& pt, const gp_Vec& in) {
            double r = to_face_boundary(b, pt, in, 10), r_once = to_face_boundary(once, pt, in, 10);
            EXPECT_NEAR(r, law(k, s), 0.01) << c.name << " at " << s;
            EXPECT_NEAR(r, r_once, 0.01) << c.name << " at " << s;
            worst = std::max(worst, std::abs(r - law(k, s)));
            apart = std::max(apart, std::abs(r - r_once));
        });
        std::printf("%s: worst radius error %.2e, %.2e from one fix of all; removed %.6f, by one fix %.6f, closed "
                    "form %.6f\n",
                    c.name, worst, apart, base - exact_volume(b), removed, closed_form);
        api_delent(b);
        api_delent(once);
    }
    // Another edge of the chain carrying a different pending blend: the line takes the law's
    // radius at its place as without it, the other blends stay pending as they were, and fixed
    // later they take their own radii (apart from the line, the body one fix of all makes).
    struct Other {
        const char* name;
        double from, to;  // on the chain
        bool chamfer;     // else a round
        double d;
        bool apart;  // not touching the line
    };
    for (const Other& o : {Other{"a round on the opposite line", 2 * q, 2 * q + 6, false, 1, true},
                           Other{"a chamfer on the opposite line", 2 * q, 2 * q + 6, true, 0.5, true},
                           Other{"a round on the arc before the line", 3 * q + 6, 4 * q, false, 1.2, false}}) {
        auto laid = [&](EDGE*& line, EDGE*& arc, EDGE*& other) {
            BODY* b = rounded_box();
            ENTITY_LIST seq, edges = gather(b).edges;
            gp_Vec in;
            EXPECT_TRUE(done(api_smooth_edge_seq(edge_through(edges, box_chain_at(3, in)), seq)));
            line = edge_through(seq, box_chain_at(3, in));
            arc = edge_through(seq, box_chain_at(6 + M_PI / 2, in));
            other = edge_through(seq, box_chain_at(0.5 * (o.from + o.to), in));
            EXPECT_TRUE(line && arc && other) << o.name;
            ENTITY_LIST two = list_of({line, arc}), third = list_of({other});
            EXPECT_TRUE(done(api_set_var_blends(two, 1, 1.5, 0, 0, nullptr, line, nullptr))) << o.name;
            if (o.chamfer) EXPECT_TRUE(done(api_set_const_chamfers(third, o.d, o.d))) << o.name;
            else EXPECT_TRUE(done(api_set_const_rounds(third, o.d))) << o.name;
            return b;
        };
        EDGE *line, *arc, *other, *line1, *arc1, *other1;
        BODY* b = laid(line, arc, other);
        BODY* once = laid(line1, arc1, other1);
        const double base = exact_volume(b);
        ENTITY_LIST one = list_of({line});
        ASSERT_TRUE(done(api_fix_blends(one))) << o.name;
        EXPECT_TRUE(valid(b)) << o.name;
        EXPECT_EQ(pending(b), 2) << o.name;
        EXPECT_TRUE(kit_has_pending_blend(arc) && kit_has_pending_blend(other)) << o.name;
        // The line's radius and volume as the law asks there: the corner section (1 - pi/4) r^2
        // of r rising 1 to 1.5 over the line and the arc, the line its first 6.
        auto law = [&](double s) { return 1 + 0.5 * s / q; };
        double worst = 0;
        for (int j = 0; j < 12; ++j) {
            double s = (j + 0.5) / 12 * 6;
            gp_Vec in;
            gp_Pnt pt = box_chain_at(s, in);
            double r = to_face_boundary(b, pt, in, 10);
            EXPECT_NEAR(r, law(s), 0.01) << o.name << " at " << s;
            worst = std::max(worst, std::abs(r - law(s)));
        }
        // 1 + 0.5 s / q squared over [0, 6], in closed form.
        const double line_form = (1 - M_PI / 4) * (std::pow(law(6), 3) - 1) / 3 * 2 * q;
        const double line_removed = base - exact_volume(b);
        EXPECT_NEAR(line_removed, line_form, 1e-3 * line_form) << o.name;
        // Nothing taken off the arc and the other edge yet.
        for (double s : {6 + M_PI / 2, 0.5 * (o.from + o.to)}) {
            gp_Vec in;
            gp_Pnt pt = box_chain_at(s, in);
            EXPECT_LT(to_face_boundary(b, pt, in, 10), 0) << o.name << " at " << s;
        }
        // One by one, the other blend alone and then the arc: each where the kernel makes it
        // takes its own radius, else the body stays as it was.
        {
            BODY* copy = nullptr;
            ASSERT_TRUE(done(api_copy_body(b, copy))) << o.name;
            gp_Vec in;
            ENTITY_LIST edges = gather(copy).edges;
            EDGE* other_copy = edge_through(edges, box_chain_at(0.5 * (o.from + o.to), in));
            EDGE* arc_copy = edge_through(edges, box_chain_at(6 + M_PI / 2, in));
            ASSERT_TRUE(other_copy && arc_copy) << o.name;
            ENTITY_LIST first = list_of({other_copy}), then = list_of({arc_copy});
            int errors[2] = {0, 0};
            for (int step = 0; step < 2; ++step) {
                const State kept = state_of(copy);
                outcome made = api_fix_blends(step == 0 ? first : then);
                errors[step] = made.error_number();
                if (!made.ok()) {
                    EXPECT_TRUE(state_of(copy) == kept) << o.name;
                    continue;
                }
                EXPECT_TRUE(valid(copy)) << o.name;
                for (int j = 0; j < 12; ++j) {
                    double s = step == 0 ? o.from + (j + 0.5) / 12 * (o.to - o.from) : 6 + (j + 0.5) / 12 * M_PI;
                    gp_Pnt pt = box_chain_at(s, in);
                    EXPECT_NEAR(to_face_boundary(copy, pt, in, 10), step == 0 ? o.d : law(s), 0.01)
                        << o.name << " at " << s;
                }
            }
            // The other blend on a line alone is made on each body.
            if (o.from == 2 * q) {
                EXPECT_EQ(errors[0], 0) << o.name;
            }
            std::printf("%s fixed alone: %d, then the arc: %d\n", o.name, errors[0], errors[1]);
            api_delent(copy);
        }
        // Saved and read back, the blends left keep what they were.
        FILE* f = std::tmpfile();
        ASSERT_TRUE(done(api_save_entity_list(f, 1, list_of({b})))) << o.name;
        std::rewind(f);
        ENTITY_LIST back;
        ASSERT_TRUE(done(api_restore_entity_list(f, 1, back))) << o.name;
        std::fclose(f);
        ASSERT_EQ(back.count(), 1) << o.name;
        auto* read = static_cast<BODY*>(back[0]);
        EXPECT_EQ(pending(read), 2) << o.name;
        // The rest fixed later: the other blend its own set-back, the arc the law's part over it.
        ENTITY_LIST whole = list_of({b}), whole_read = list_of({read});
        ASSERT_TRUE(done(api_fix_blends(whole))) << o.name;
        ASSERT_TRUE(done(api_fix_blends(whole_read))) << o.name;
        EXPECT_EQ(fingerprint(read), fingerprint(b)) << o.name;
        EXPECT_NEAR(exact_volume(read), exact_volume(b), 1e-9 * base) << o.name;
        api_delent(read);
        EXPECT_TRUE(valid(b)) << o.name;
        EXPECT_EQ(pending(b), 0) << o.name;
        for (int j = 0; j < 12; ++j) {
            double s = o.from + (j + 0.5) / 12 * (o.to - o.from);
            gp_Vec in;
            gp_Pnt pt = box_chain_at(s, in);
            EXPECT_NEAR(to_face_boundary(b, pt, in, 10), o.d, 0.01) << o.name << " at " << s;
        }
        for (int j = 0; j < 12; ++j) {
            double s = 6 + (j + 0.5) / 12 * M_PI;
            gp_Vec in;
            gp_Pnt pt = box_chain_at(s, in);
            double r = to_face_boundary(b, pt, in, 10);
            EXPECT_NEAR(r, law(s), 0.01) << o.name << " at " << s;
            worst = std::max(worst, std::abs(r - law(s)));
        }
        // Apart from the line, the body one fix of all makes.
        ENTITY_LIST all_once = list_of({once});
        ASSERT_TRUE(done(api_fix_blends(all_once))) << o.name;
        EXPECT_TRUE(valid(once)) << o.name;
        double apart = 0;
        if (o.apart) {
            EXPECT_NEAR(exact_volume(b), exact_volume(once), 5e-4 * (base - exact_volume(once))) << o.name;
            for (double from : {6.0, o.from})
                for (int j = 0; j < 12; ++j) {
                    double s = from + (j + 0.5) / 12 * (from == 6 ? M_PI : o.to - o.from);
                    gp_Vec in;
                    gp_Pnt pt = box_chain_at(s, in);
                    double r = to_face_boundary(b, pt, in, 10), r_once = to_face_boundary(once, pt, in, 10);
                    EXPECT_NEAR(r, r_once, 0.01) << o.name << " at " << s;
                    apart = std::max(apart, std::abs(r - r_once));
                }
        }
        std::printf("%s beside a law fixed on part of it: worst radius error %.2e, %.2e from one fix of all; the "
                    "line removed %.6f for %.6f, the whole %.9f, by one fix %.9f\n",
                    o.name, worst, apart, line_removed, line_form, base - exact_volume(b), base - exact_volume(once));
        api_delent(b);
        api_delent(once);
    }
}

TEST_F(Blends, RunsOfOneChainTakeTheirOwnBlendsWithTheRestLeft) {
    // Runs of a tangent chain, each run its own blends: constant rounds, linear radii from a
    // run's end, fixed widths; the chain's other edges left. Each piece lies on [from, to] of
    // the chain's arc length.
    const double quarter = 1 - M_PI / 4, k_centroid = (10 - 3 * M_PI) / (12 - 3 * M_PI);
    const double q = box_quarter, a = 7 + 1.5 * M_PI;
    struct Piece {
        double from, to;
        int kind;  // 0 a constant round r0, 1 a radius r0 to r1 from the end `from` (or `to` when
                   // reversed), 2 a fixed width of the chord of radius r0, 3 one radius r0 to r1
                   // laid over every piece of kind 3 taken together, in their order from the
                   // first one's `from` (beside the longest stretch of the chain without one)
        double r0, r1;
        bool reversed;
    };
    struct Case {
        const char* name;
        bool box;  // the rounded box's closed chain, else the rounded corner's open one
        std::vector<Piece> pieces;
    } cases[] = {
        {"a law on a line and an arc, a fixed width on the opposite pair", true,
         {{0, q, 1, 1, 1.5, false}, {2 * q, 3 * q, 2, 1.2, 0, false}}},
        {"two lines alone, each its own linear radius", true,
         {{0, 6, 1, 1, 1.6, false}, {2 * q, 2 * q + 6, 1, 1.4, 0.8, true}}},
        {"a law between two rounds, the rest left", true,
         {{0, 6, 0, 1, 0, false}, {6, q, 1, 1, 1.5, false}, {q, q + 6, 0, 1.5, 0, false}}},
        {"three runs: a round on an arc, a law back along an arc and a line, a fixed width", true,
         {{6, q, 0, 1.2, 0, false}, {q + 6, 2 * q + 6, 1, 0.8, 1.4, true}, {3 * q, 3 * q + 6, 2, 1, 0, false}}},
        {"a law down the first line meeting a round on the arc, the last line left", false,
         {{0, 7, 1, 2, 1, false}, {7, a, 0, 1, 0, false}}},
        {"one law over a line and an arc apart", true, {{0, 6, 3, 1, 1.6, false}, {q + 6, 2 * q, 3, 1, 1.6, false}}},
        {"one law over three lines apart", true,
         {{0, 6, 3, 0.8, 1.5, false}, {q, q + 6, 3, 0.8, 1.5, false}, {2 * q, 2 * q + 6, 3, 0.8, 1.5, false}}},
        {"one law falling over both lines of an open chain, the arc between left", false,
         {{0, 7, 3, 1.5, 1, false}, {a, corner_chain_length, 3, 1.5, 1, false}}},
    };
    BODY* boxes[2] = {rounded_box(), rounded_corner()};
    for (const Case& c : cases) {
        BODY* b = boxes[c.box ? 0 : 1];
        const double total = c.box ? box_chain_length : corner_chain_length, axis = c.box ? 2 : 3;
        auto at = [&](double s, gp_Vec& in) { return c.box ? box_chain_at(s, in) : corner_chain_at(s, in); };
        auto on_arc = [&](double s) { return c.box ? std::fmod(s, q) > 6 : s > 7 && s < a; };
        BODY* copy = nullptr;
        ASSERT_TRUE(done(api_copy_body(b, copy)));
        const double base = exact_volume(copy);
        ENTITY_LIST seq;
        gp_Vec in;
        ENTITY_LIST edges = gather(copy).edges;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_through(edges, at(c.box ? 3 : 3.5, in)), seq)));
        ASSERT_EQ(seq.count(), c.box ? 8 : 3);
        // The pieces' edges, each set as the piece asks.
        ENTITY_LIST all;
        // The chain's vertices.
        std::vector<double> ends = {0, 7, a, total};
        if (c.box) {
            ends.clear();
            for (int k = 0; k <= 8; ++k) ends.push_back((k / 2) * q + (k % 2) * 6);
        }
        const int n = static_cast<int>(ends.size()) - 1;
        ENTITY_LIST together;  // the edges of the pieces of kind 3
        EDGE* together_first = nullptr;
        for (const Piece& p : c.pieces) {
            ENTITY_LIST edges;
            EDGE* first = nullptr;
            for (int i = 0; i < n; ++i)
                if (ends[i] >= p.from - 1e-9 && ends[i + 1] <= p.to + 1e-9) {
                    EDGE* e = edge_through(seq, at(0.5 * (ends[i] + ends[i + 1]), in));
                    ASSERT_TRUE(e) << c.name;
                    edges.add(e);
                    all.add(e);
                    if (std::abs(p.reversed ? ends[i + 1] - p.to : ends[i] - p.from) < 1e-9) first = e;
                }
            ASSERT_TRUE(first) << c.name;
            // One edge's law runs from its own start: given the other way when that is the far end.
            bool flip = p.kind == 1 && edges.count() == 1 &&
                        BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(first))))
                                .Distance(at(p.reversed ? p.to : p.from, in)) > 1e-6;
            if (p.kind == 3) {
                for (int i = 0; i < edges.count(); ++i) together.add(edges[i]);
                if (!together_first) together_first = first;
            } else if (p.kind == 0) {
                ASSERT_TRUE(done(api_set_const_rounds(edges, p.r0)));
            } else if (p.kind == 1) {
                ASSERT_TRUE(done(api_set_var_blends(edges, flip ? p.r1 : p.r0, flip ? p.r0 : p.r1, 0, 0, nullptr,
                                                    first, nullptr)));
            } else {
                ASSERT_TRUE(done(set_laws(edges, var_rad_fixed_width(p.r0 * std::sqrt(2.0)))));
            }
        }
        if (together.count() > 0) {
            const Piece& p = c.pieces[0];
            ASSERT_TRUE(done(api_set_var_blends(together, p.r0, p.r1, 0, 0, nullptr, together_first, nullptr)));
        }
        // The radius a piece asks at s, held at its ends' values beyond them.
        auto piece_law = [&](const Piece& p, double s) {
            if (p.kind == 3) {
                double before = 0, length = 0;
                for (const Piece& o : c.pieces) {
                    if (o.kind != 3) continue;
                    if (&o < &p) before += o.to - o.from;
                    length += o.to - o.from;
                }
                double t = (before + std::clamp(s - p.from, 0.0, p.to - p.from)) / length;
                return p.r0 + t * (p.r1 - p.r0);
            }
            double t = std::clamp((s - p.from) / (p.to - p.from), 0.0, 1.0);
            return p.kind == 1 ? p.r0 + (p.reversed ? 1 - t : t) * (p.r1 - p.r0) : p.r0;
        };
        // The radius asked at s, 0 off the pieces.
        auto law = [&](double s) {
            for (const Piece& p : c.pieces)
                if (s >= p.from - 1e-9 && s <= p.to + 1e-9) return piece_law(p, s);
            return 0.0;
        };
        // Where two pieces meet the radius passes from one to the other over a fifth of the
        // shorter edge on either side: the two pieces there, or none.
        auto joint = [&](double s, const Piece*& x, const Piece*& y) {
            for (const Piece& p : c.pieces)
                for (const Piece& o : c.pieces) {
                    if (std::abs(p.to - o.from) > 1e-9) continue;
                    int v = 1;
                    while (v < n && std::abs(ends[v] - p.to) > 1e-9) ++v;
                    double h = 0.2 * std::min(ends[v] - ends[v - 1], ends[v + 1] - ends[v]);
                    if (std::abs(s - p.to) < h) return x = &p, y = &o, true;
                }
            return false;
        };
        ASSERT_TRUE(done(api_fix_blends(all))) << c.name;
        EXPECT_TRUE(valid(copy)) << c.name;
        EXPECT_EQ(pending(copy), 0) << c.name;
        // The radius at 12 stations over the pieces, measured as the set-back on the top: the
        // piece's law, or between the two pieces' where they meet.
        double length = 0;
        for (const Piece& p : c.pieces) length += p.to - p.from;
        double worst = 0;
        for (int k = 0; k < 12; ++k) {
            double left = (k + 0.5) / 12 * length, s = 0;
            for (const Piece& p : c.pieces) {
                if (left <= p.to - p.from) {
                    s = p.from + left;
                    break;
                }
                left -= p.to - p.from;
            }
            gp_Pnt p = at(s, in);
            double r = to_face_boundary(copy, p, in, 10);
            const Piece *x = nullptr, *y = nullptr;
            if (joint(s, x, y)) {
                double lo = std::min(piece_law(*x, s), piece_law(*y, s)), hi = std::max(piece_law(*x, s), piece_law(*y, s));
                EXPECT_GT(r, lo - 0.01) << c.name << ", station " << k << " at " << s;
                EXPECT_LT(r, hi + 0.01) << c.name << ", station " << k << " at " << s;
                continue;
            }
            EXPECT_NEAR(r, law(s), 0.01) << c.name << ", station " << k << " at " << s;
            worst = std::max(worst, std::abs(r - law(s)));
        }
        // None beside the chain's other edges.
        for (int k = 0; k < 48; ++k) {
            double s = (k + 0.5) / 48 * total;
            bool near = false;
            for (const Piece& p : c.pieces) near = near || (s > p.from - 2.5 && s < p.to + 2.5);
            if (near) continue;
            gp_Pnt p = at(s, in);
            EXPECT_LT(to_face_boundary(copy, p, in, 10), 0) << c.name << ", off the runs at " << s;
        }
        // The volume: along a line the quarter's section, around an arc (Pappus) the section at
        // its centroid's distance from the arc's axis.
        double removed = 0;
        const int steps = 4000;
        for (int k = 0; k < steps; ++k) {
            double s = (k + 0.5) / steps * total, r = law(s);
            removed += quarter * r * r * (on_arc(s) ? (axis - r * k_centroid) / axis : 1) * total / steps;
        }
        double v = exact_volume(copy);
        EXPECT_NEAR(base - v, removed, 0.01 * removed) << c.name;
        // A cap in the section plane at each end of a run inside the chain, of the section's area.
        std::vector<double> run_ends;
        for (const Piece& p : c.pieces) {
            for (double s : {p.from, p.to}) {
                bool inner = false;  // between two pieces
                for (const Piece& o : c.pieces)
                    inner = inner || (&o != &p && (std::abs(o.from - s) < 1e-9 || std::abs(o.to - s) < 1e-9));
                if (!inner && (c.box || (s > 1e-9 && s < total - 1e-9))) run_ends.push_back(s);
            }
        }
        double cap_error = 0;
        for (double s : run_ends) {
            gp_Pnt p = at(s, in);
            gp_Dir way(in.Y(), -in.X(), 0);
            double area = 0;
            int caps = 0;
            for (TopExp_Explorer f(kit::shape_of(copy), TopAbs_FACE); f.More(); f.Next()) {
                BRepAdaptor_Surface sf(TopoDS::Face(f.Current()));
                if (sf.GetType() != GeomAbs_Plane || !sf.Plane().Axis().Direction().IsParallel(way, 1e-9) ||
                    sf.Plane().Distance(p) > 1e-9)
                    continue;
                BRepExtrema_DistShapeShape touch(BRepBuilderAPI_MakeVertex(p).Vertex(), f.Current());
                if (!touch.IsDone() || touch.Value() > 1e-6) continue;  // another run's cap in that plane
                area += exact_area(f.Current());
                ++caps;
            }
            EXPECT_EQ(caps, 1) << c.name << ", cap at " << s;
            double r = law(s);
            EXPECT_NEAR(area, quarter * r * r, 0.02 * quarter * r * r) << c.name << ", cap at " << s;
            cap_error = std::max(cap_error, std::abs(area - quarter * r * r) / (quarter * r * r));
        }
        // Tangency across every edge of a made face but the caps': with the top, the sides, the
        // body's rounds and the next made face at the chain's vertices.
        auto made = [&](const TopoDS_Face& face) {
            BRepAdaptor_Surface sf(face);
            return sf.GetType() != GeomAbs_Plane &&
                   !(sf.GetType() == GeomAbs_Cylinder && std::abs(sf.Cylinder().Radius() - axis) < 1e-9);
        };
        auto cap = [&](const TopoDS_Face& face) {  // or an end face
            BRepAdaptor_Surface sf(face);
            if (sf.GetType() != GeomAbs_Plane) return false;
            const gp_Pln pl = sf.Plane();
            gp_Pnt o = pl.Location();
            gp_Dir d = pl.Axis().Direction();
            if (d.IsParallel(gp::DZ(), 1e-9)) return false;
            double w = d.IsParallel(gp::DX(), 1e-9) ? o.X() : d.IsParallel(gp::DY(), 1e-9) ? o.Y() : 5;
            // The rounded corner's end faces x = 0 and y = 10, which its chain's rounds run out through.
            bool end = !c.box && (d.IsParallel(gp::DX(), 1e-9) ? std::abs(w) < 1e-9 : std::abs(w - 10) < 1e-9);
            return end || (std::abs(w) > 1e-9 && std::abs(w - 10) > 1e-9);
        };
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(copy), TopAbs_EDGE, TopAbs_FACE, ef);
        double crease = 0, between = 0;
        int contacts = 0, joints = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            TopoDS_Face f[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
            if (!made(f[0]) && !made(f[1])) continue;
            if (cap(f[0]) || cap(f[1]) || BRep_Tool::Degenerated(TopoDS::Edge(ef.FindKey(i)))) continue;
            double angle = crease_along(TopoDS::Edge(ef.FindKey(i)), f);
            ++contacts;
            crease = std::max(crease, angle);
            if (made(f[0]) && made(f[1])) {
                ++joints;
                between = std::max(between, angle);
            }
        }
        EXPECT_GE(contacts, 2 * static_cast<int>(c.pieces.size())) << c.name;
        EXPECT_LT(crease, 1e-2) << c.name;
        std::printf("%s: worst radius error %.2e, volume off %.2e of it, caps' area off %.2e of theirs, worst "
                    "crease %.2e rad (%d edges; %.2e rad across %d between made faces)\n",
                    c.name, worst, std::abs(base - v - removed) / removed, cap_error, crease, contacts, between,
                    joints);
        api_delent(copy);
    }
    // One law on two runs apart, fixed on one of them only: that run rounded, the other's round
    // left pending (both measured in ALawFixedOnSomeOfItsEdgesTakesItsPlaceInTheWholeSequence).
    {
        BODY* b = boxes[0];
        ENTITY_LIST seq;
        gp_Vec in;
        ENTITY_LIST edges = gather(b).edges;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_through(edges, box_chain_at(3, in)), seq)));
        ENTITY_LIST two = list_of({edge_through(seq, box_chain_at(3, in)), edge_through(seq, box_chain_at(2 * q + 3, in))});
        ASSERT_TRUE(done(api_set_var_blends(two, 1, 1.5, 0, 0, nullptr, static_cast<EDGE*>(two[0]), nullptr)));
        const double v = exact_volume(b);
        ENTITY_LIST one = list_of({two[0]});
        ASSERT_TRUE(done(api_fix_blends(one)));
        EXPECT_TRUE(valid(b));
        EXPECT_LT(exact_volume(b), v - 1);
        EXPECT_EQ(pending(b), 1);
        EXPECT_TRUE(kit_has_pending_blend(static_cast<EDGE*>(two[1])));
        EXPECT_LT(to_face_boundary(b, box_chain_at(2 * q + 3, in), in, 10), 0);  // the other run left
    }
    api_delent(boxes[0]);
    api_delent(boxes[1]);
}

namespace {
// The face's outward normal at its point nearest p.
gp_Vec normal_at(const TopoDS_Face& face, const gp_Pnt& p) {
    Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    GeomAPI_ProjectPointOnSurf proj(p, s);
    double u, v;
    proj.LowerDistanceParameters(u, v);
    gp_Pnt q;
    gp_Vec du, dv;
    s->D1(u, v, q, du, dv);
    gp_Vec n = du.Crossed(dv);
    return face.Orientation() == TopAbs_REVERSED ? -n : n;
}
}  // namespace

TEST_F(Blends, AClosedChainRoundedOnAllButOneEdgeStopsAtThatEdge) {
    // The rounded box's closed top chain rounded on seven of its eight edges: the round runs
    // from the end of the edge left to its start, stopping in the section planes there, closed
    // by a cap in each; the edge left stays sharp.
    const double quarter = 1 - M_PI / 4, k_centroid = (10 - 3 * M_PI) / (12 - 3 * M_PI), q = box_quarter;
    struct Case {
        const char* name;
        double from, to;  // the edge left, by the chain's arc length
        double r0, r1;    // the radius from the run's start (the end of the edge left) to its end
    } cases[] = {
        {"a line left, a constant round", 0, 6, 1, 1},
        {"an arc left, a constant round", 6, q, 1, 1},
        {"a line left, a radius rising along the run", q, q + 6, 0.8, 1.4},
        {"an arc left, a radius falling along the run", 3 * q + 6, 4 * q, 1.5, 0.9},
    };
    for (const Case& c : cases) {
        BODY* b = rounded_box();
        const double base = exact_volume(b), length = box_chain_length - (c.to - c.from);
        ENTITY_LIST seq, run, edges = gather(b).edges;
        gp_Vec in;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_through(edges, box_chain_at(3, in)), seq)));
        ASSERT_EQ(seq.count(), 8);
        EDGE* left = edge_through(seq, box_chain_at(0.5 * (c.from + c.to), in));
        EDGE* first = edge_through(seq, box_chain_at(c.to + (std::fmod(c.to, q) < 1e-9 ? 3 : M_PI / 2), in));
        ASSERT_TRUE(left && first) << c.name;
        for (int i = 0; i < seq.count(); ++i)
            if (seq[i] != left) run.add(seq[i]);
        if (c.r0 == c.r1) ASSERT_TRUE(done(api_set_const_rounds(run, c.r0))) << c.name;
        else ASSERT_TRUE(done(api_set_var_blends(run, c.r0, c.r1, 0, 0, nullptr, first, nullptr))) << c.name;
        ASSERT_TRUE(done(api_fix_blends(run))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        // d: the arc length along the run from its start.
        auto law = [&](double d) { return c.r0 + (c.r1 - c.r0) * std::clamp(d / length, 0.0, 1.0); };
        auto on_arc = [&](double s) { return std::fmod(std::fmod(s, box_chain_length) + box_chain_length, q) > 6; };
        // The set-back on the top at 12 stations along the run.
        double worst = 0;
        for (int k = 0; k < 12; ++k) {
            double d = (k + 0.5) / 12 * length;
            gp_Pnt p = box_chain_at(c.to + d, in);
            double r = to_face_boundary(b, p, in, 10);
            EXPECT_NEAR(r, law(d), 0.01) << c.name << ", station " << k;
            worst = std::max(worst, std::abs(r - law(d)));
        }
        // None along the edge left.
        for (double t : {0.25, 0.5, 0.75}) {
            gp_Pnt p = box_chain_at(c.from + t * (c.to - c.from), in);
            EXPECT_LT(to_face_boundary(b, p, in, 10), 0) << c.name << " at " << t;
        }
        // The volume: along a line the quarter's section, around an arc (Pappus) the section at
        // its centroid's distance from the arc's axis.
        double removed = 0;
        const int steps = 4000;
        for (int k = 0; k < steps; ++k) {
            double d = (k + 0.5) / steps * length, r = law(d);
            removed += quarter * r * r * (on_arc(c.to + d) ? (2 - r * k_centroid) / 2 : 1) * length / steps;
        }
        EXPECT_NEAR(base - exact_volume(b), removed, 0.005 * removed) << c.name;
        // A cap in each section plane, of the section's area there.
        for (double s : {c.from, c.to}) {
            gp_Pnt p = box_chain_at(s, in);
            gp_Dir way(in.Y(), -in.X(), 0);
            double area = 0, r = law(s == c.to ? 0 : length);
            int caps = 0;
            for (TopExp_Explorer f(kit::shape_of(b), TopAbs_FACE); f.More(); f.Next()) {
                BRepAdaptor_Surface sf(TopoDS::Face(f.Current()));
                if (sf.GetType() != GeomAbs_Plane || !sf.Plane().Axis().Direction().IsParallel(way, 1e-9) ||
                    sf.Plane().Distance(p) > 1e-9)
                    continue;
                BRepExtrema_DistShapeShape touch(BRepBuilderAPI_MakeVertex(p).Vertex(), f.Current());
                if (!touch.IsDone() || touch.Value() > 1e-6) continue;
                area += exact_area(f.Current());
                ++caps;
            }
            EXPECT_EQ(caps, 1) << c.name << ", cap at " << s;
            EXPECT_NEAR(area, quarter * r * r, 0.01 * quarter * r * r) << c.name << ", cap at " << s;
        }
        // Tangency across every edge near the top but the caps' and the edge left's.
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, ef);
        const TopoDS_Edge& gap = TopoDS::Edge(kit::shape_of(left));
        double crease = 0;
        int joins = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            const TopoDS_Edge& e = TopoDS::Edge(ef.FindKey(i));
            BRepAdaptor_Curve ec(e);
            gp_Pnt mid = ec.Value(0.5 * (ec.FirstParameter() + ec.LastParameter()));
            if (mid.Z() < 8 || BRepExtrema_DistShapeShape(BRepBuilderAPI_MakeVertex(mid).Vertex(), gap).Value() < 1e-6)
                continue;
            bool capped = false;  // a side of a cap: a vertical plane inside the box
            for (const TopoDS_Shape& f : ef(i)) {
                BRepAdaptor_Surface sf(TopoDS::Face(f));
                if (sf.GetType() != GeomAbs_Plane) continue;
                const gp_Pln pl = sf.Plane();
                gp_Dir d = pl.Axis().Direction();
                if (std::abs(d.Z()) > 1e-9) continue;
                double w = d.IsParallel(gp::DX(), 1e-9) ? pl.Location().X() : pl.Location().Y();
                capped = capped || (std::abs(w) > 1e-9 && std::abs(w - 10) > 1e-9);
            }
            if (capped) continue;
            for (double t : {0.25, 0.5, 0.75}) {
                double u = ec.FirstParameter() + t * (ec.LastParameter() - ec.FirstParameter());
                gp_Vec n[2];
                int j = 0;
                for (const TopoDS_Shape& f : ef(i)) n[j++] = normal_at(TopoDS::Face(f), ec.Value(u));
                crease = std::max(crease, n[0].Angle(n[1]));
            }
            ++joins;
        }
        EXPECT_GT(joins, 8) << c.name;
        EXPECT_LT(crease, 2e-3) << c.name;
        std::printf("%s: removed %.6f for %.6f, worst set-back %.2e, crease %.2e\n", c.name, base - exact_volume(b),
                    removed, worst, crease);
        api_delent(b);
    }
}


namespace {

// A run of a tangent chain and its blend: a kernel round of radius d1, a chamfer of distance
// d1 on both faces, an ellipse d1 by d2 or a two-sided round of set-backs d1 and d2.
enum class Section { round, chamfer, ellipse, two_sided };
struct ChainPiece {
    double from, to;  // by the chain's arc length
    Section kind;
    double d1, d2 = 0;
};

// The pieces set on the rounded box's closed top chain (else the rounded corner's open one) and
// fixed at once: each piece stops in the section planes at its ends, where the body steps from
// one section to the other, closed by a cap of the area the two sections do not share (the whole
// section beside an edge left). Measured: validity, the volume (each edge's section carried along
// it, about an arc's axis at its centroid's distance), the set-back on the top at 12 stations and
// none beside the edges left, a conic's quarter ellipse there on the body, no step where pieces
// of one section meet, the caps against a grid integration, tangency along the rounds, the
// faces' numbers kept, a save read back.
// staged: fixed through one staging sheet of every marked edge instead.
void chain_pieces_stop_in_the_section_planes(const char* name, bool box, const std::vector<ChainPiece>& pieces,
                                             bool staged = false) {
    const double quarter = 1 - M_PI / 4, k_centroid = (10 - 3 * M_PI) / (12 - 3 * M_PI);
    const double q = box_quarter, a = 7 + 1.5 * M_PI, tc = corner_chain_length, tb = box_chain_length;
    BODY* b = box ? rounded_box() : rounded_corner();
    const double base = exact_volume(b), total = box ? tb : tc, axis = box ? 2 : 3;
    std::set<std::string> numbers_before;
    {
        Gathered g = gather(b);
        for (int i = 0; i < g.faces.count(); ++i)
            if (!marks_of(g.faces[i]).empty()) numbers_before.insert(marks_of(g.faces[i]));
    }
    auto at = [&](double s, gp_Vec& in) { return box ? box_chain_at(s, in) : corner_chain_at(s, in); };
    auto on_arc = [&](double s) { return box ? std::fmod(s, q) > 6 : s > 7 && s < a; };
    ENTITY_LIST seq, edges = gather(b).edges;
    gp_Vec in;
    ASSERT_TRUE(Kit::done(api_smooth_edge_seq(edge_through(edges, at(box ? 3 : 3.5, in)), seq)));
    ASSERT_EQ(seq.count(), box ? 8 : 3);
    std::vector<double> ends = {0, 7, a, tc};
    if (box) {
        ends.clear();
        for (int k = 0; k <= 8; ++k) ends.push_back((k / 2) * q + (k % 2) * 6);
    }
    for (const ChainPiece& p : pieces) {
        ENTITY_LIST l;
        for (std::size_t i = 0; i + 1 < ends.size(); ++i)
            if (ends[i] >= p.from - 1e-9 && ends[i + 1] <= p.to + 1e-9) l.add(edge_through(seq, at(0.5 * (ends[i] + ends[i + 1]), in)));
        ASSERT_GT(l.count(), 0) << name;
        switch (p.kind) {
        case Section::round: ASSERT_TRUE(Kit::done(api_set_const_rounds(l, p.d1))) << name; break;
        case Section::chamfer: ASSERT_TRUE(Kit::done(api_set_const_chamfers(l, p.d1, p.d1))) << name; break;
        case Section::ellipse:
            ASSERT_TRUE(Kit::done(set_laws(l, var_rad_rot_ellipse(p.d1, p.d2, p.d1, p.d2, 0, 0, 1)))) << name;
            break;
        case Section::two_sided:
            ASSERT_TRUE(Kit::done(set_laws(l, var_rad_two_ends(p.d1, p.d1), var_rad_two_ends(p.d2, p.d2)))) << name;
            break;
        }
    }
    ENTITY_LIST whole = list_of({b});
    outcome o(0);
    if (staged) {
        ENTITY_LIST marked;
        for (int i = 0; i < edges.count(); ++i)
            if (kit_has_pending_blend(static_cast<EDGE*>(edges[i]))) marked.add(edges[i]);
        ENTITY *sheet = nullptr, *wire = nullptr;
        o = api_make_blend_sheet(marked, sheet);
        if (o.ok()) o = api_make_blend_wire(sheet, b, wire);
        if (o.ok()) o = api_complete_blends(wire, sheet, b);
    } else
        o = api_fix_blends(whole);
    ASSERT_TRUE(Kit::done(o)) << name << ": " << find_err_mess(o.error_number());
    EXPECT_TRUE(valid(b)) << name;
    EXPECT_EQ(pending(b), 0) << name;
    auto piece_at = [&](double s) -> const ChainPiece* {
        s = std::fmod(s + total, total);
        for (const ChainPiece& p : pieces)
            if (s > p.from && s < p.to) return &p;
        return nullptr;
    };
    const auto conic = [](const ChainPiece& p) { return p.kind == Section::ellipse || p.kind == Section::two_sided; };
    // Each conic's set-back on the top, measured at its middle: one of its two, the other down
    // the side.
    std::map<const ChainPiece*, double> top;
    for (const ChainPiece& p : pieces) {
        if (!conic(p)) continue;
        double t = to_face_boundary(b, at(0.5 * (p.from + p.to), in), in, 10);
        EXPECT_TRUE(std::abs(t - p.d1) < 1e-6 || std::abs(t - p.d2) < 1e-6) << name << ": " << t;
        top[&p] = t;
    }
    auto setback = [&](const ChainPiece& p) { return conic(p) ? top[&p] : p.d1; };
    // The volume (a chamfer's centroid a third of its distance from the corner).
    double removed = 0;
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
        double mid = 0.5 * (ends[i] + ends[i + 1]);
        const ChainPiece* p = piece_at(mid);
        if (!p) continue;
        const bool chamfer = p->kind == Section::chamfer;
        double area = chamfer ? p->d1 * p->d1 / 2 : quarter * p->d1 * (conic(*p) ? p->d2 : p->d1);
        // Off the edge across the top: a conic's centroid by its set-back there.
        double centroid = chamfer ? p->d1 / 3 : k_centroid * setback(*p);
        removed += area * (on_arc(mid) ? (axis - centroid) / axis : 1) * (ends[i + 1] - ends[i]);
    }
    EXPECT_NEAR(base - exact_volume(b), removed, 1e-6 * removed) << name;
    // The set-back on the top at 12 stations over the pieces; none beside the edges left.
    double length = 0, worst = 0, section_error = 0;
    for (const ChainPiece& p : pieces) length += p.to - p.from;
    for (int k = 0; k < 12; ++k) {
        double left = (k + 0.5) / 12 * length, s = 0;
        for (const ChainPiece& p : pieces) {
            if (left <= p.to - p.from) {
                s = p.from + left;
                break;
            }
            left -= p.to - p.from;
        }
        for (double e : ends)
            if (std::abs(s - e) < 0.05) s += 0.1;
        const ChainPiece* p = piece_at(s);
        ASSERT_TRUE(p) << name;
        double r = to_face_boundary(b, at(s, in), in, 10);
        EXPECT_NEAR(r, setback(*p), 1e-6) << name << ", station " << k << " at " << s;
        worst = std::max(worst, std::abs(r - setback(*p)));
        // A conic's section there: the quarter ellipse from contact to contact on the body.
        if (conic(*p)) {
            const gp_Pnt c = at(s, in);
            const double ty = top[p], tw = p->d1 * p->d2 / ty;
            for (double phi : {M_PI / 8, M_PI / 4, 3 * M_PI / 8}) {
                gp_Pnt x = c.Translated(ty * (1 - std::cos(phi)) * in + gp_Vec(0, 0, -tw * (1 - std::sin(phi))));
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(x).Vertex(), kit::shape_of(b));
                ASSERT_TRUE(d.IsDone()) << name;
                EXPECT_LT(d.Value(), 1e-6) << name << ", section at " << s << ", " << phi;
                section_error = std::max(section_error, d.Value());
            }
        }
    }
    // Pieces of one section meeting at a vertex keep to one side there: no step.
    for (const ChainPiece& p : pieces)
        for (const ChainPiece& n : pieces)
            if (conic(p) && conic(n) && &p != &n && p.kind == n.kind && p.d1 == n.d1 && p.d2 == n.d2 &&
                std::abs((box ? std::fmod(p.to, total) : p.to) - n.from) < 1e-9) {
                EXPECT_NEAR(top[&p], top[&n], 1e-9) << name << ", at " << p.to;
            }
    for (int k = 0; k < 48; ++k) {
        double s = (k + 0.5) / 48 * total;
        bool near = false;
        for (const ChainPiece& p : pieces) near = near || (s > p.from - 1.5 && s < p.to + 1.5);
        if (!near) {
            EXPECT_LT(to_face_boundary(b, at(s, in), in, 10), 0) << name << ", off the pieces at " << s;
        }
    }
    // The caps: at each end of a piece inside the chain, the faces in its section plane near the
    // chain, of the area one section takes there and the other not (by the depth below the top,
    // w, at y in from the side).
    std::set<long> seen;
    double cap_error = 0;
    int caps = 0;
    for (const ChainPiece& piece : pieces)
        for (double s : {piece.from, piece.to}) {
            if (!box && (s < 1e-9 || s > total - 1e-9)) continue;
            if (!seen.insert(std::lround(std::fmod(s, total) * 1e6)).second) continue;
            const ChainPiece* sides[2] = {piece_at(s - 0.01), piece_at(s + 0.01)};
            auto inside = [&](const ChainPiece* p, double y, double w) {
                if (!p) return false;
                if (p->kind == Section::chamfer) return y + w < p->d1;
                double ty = setback(*p), tw = conic(*p) ? p->d1 * p->d2 / ty : p->d1;
                if (y >= ty || w >= tw) return false;
                double u = (y - ty) / ty, v = (w - tw) / tw;
                return u * u + v * v > 1;
            };
            // The grid covers the larger of the two sections.
            const int n = 2000;
            double h = 0;
            for (const ChainPiece* side : sides)
                if (side) h = std::max({h, side->d1, side->d2});
            h += 0.1;
            double differ = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double y = (i + 0.5) / n * h, w = (j + 0.5) / n * h;
                    differ += inside(sides[0], y, w) != inside(sides[1], y, w);
                }
            differ *= h * h / (double(n) * n);
            gp_Pnt p = at(s, in);
            gp_Dir way(in.Y(), -in.X(), 0);
            double cap = 0;
            for (TopExp_Explorer f(kit::shape_of(b), TopAbs_FACE); f.More(); f.Next()) {
                BRepAdaptor_Surface sf(TopoDS::Face(f.Current()));
                if (sf.GetType() != GeomAbs_Plane || !sf.Plane().Axis().Direction().IsParallel(way, 1e-9) ||
                    sf.Plane().Distance(p) > 1e-9)
                    continue;
                BRepExtrema_DistShapeShape near(BRepBuilderAPI_MakeVertex(p).Vertex(), f.Current());
                if (near.IsDone() && near.Value() < 2) cap += exact_area(f.Current());
            }
            EXPECT_NEAR(cap, differ, 3e-3 * differ + 1e-9) << name << ", cap at " << s;
            cap_error = std::max(cap_error, std::abs(cap - differ) / differ);
            ++caps;
        }
    // Tangency where each round meets the faces beside it.
    TopTools_IndexedDataMapOfShapeListOfShape ef;
    TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, ef);
    double crease = 0;
    int contacts = 0, rounds = 0;
    for (const ChainPiece& p : pieces) rounds += p.kind != Section::chamfer;
    for (int i = 1; i <= ef.Extent(); ++i) {
        if (ef(i).Extent() != 2) continue;
        TopoDS_Face two[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
        bool made = false;
        for (const TopoDS_Face& f : two) {
            BRepAdaptor_Surface sf(f);
            made = made || (sf.GetType() != GeomAbs_Plane && sf.GetType() != GeomAbs_Cone &&
                            !(sf.GetType() == GeomAbs_Cylinder && std::abs(sf.Cylinder().Radius() - axis) < 1e-9));
        }
        const TopoDS_Edge& e = TopoDS::Edge(ef.FindKey(i));
        if (!made || BRep_Tool::Degenerated(e)) continue;
        double angle = crease_along(e, two);
        if (angle > 0.1) continue;  // a cap's edge, or where a round meets a chamfer
        crease = std::max(crease, angle);
        ++contacts;
    }
    EXPECT_GE(contacts, 2 * rounds) << name;
    EXPECT_LT(crease, 1e-6) << name;
    // Every face of the body before keeps its number, on each piece a blend parts it into.
    std::set<std::string> numbered;
    Gathered after = gather(b);
    for (int i = 0; i < after.faces.count(); ++i)
        if (!marks_of(after.faces[i]).empty()) numbered.insert(marks_of(after.faces[i]));
    for (const std::string& m : numbers_before) EXPECT_TRUE(numbered.count(m)) << name << ": " << m;
    expect_read_back_whole(b, name);
    std::printf("%s: removed %.9f for %.9f, set-backs %.2e off, sections %.2e off, %d caps %.2e off, crease %.2e "
                "over %d\n",
                name, base - exact_volume(b), removed, worst, section_error, caps, cap_error, crease, contacts);
    api_delent(b);
}

}  // namespace

TEST_F(Blends, ChamfersOnPartOfAChainStopInTheSectionPlanes) {
    // Runs of a tangent chain, each of one chamfer (equal distances) or of kernel rounds, the
    // rest of the chain left.
    const double q = box_quarter, a = 7 + 1.5 * M_PI, tc = corner_chain_length, tb = box_chain_length;
    const auto chamfer = Section::chamfer, round = Section::round;
    const struct {
        const char* name;
        bool box;  // the rounded box's closed chain, else the rounded corner's open one
        std::vector<ChainPiece> pieces;
    } cases[] = {
        {"a chamfer on the first line alone", false, {{0, 7, chamfer, 0.8}}},
        {"a chamfer on the first line, a round on the rest", false, {{0, 7, chamfer, 1}, {7, tc, round, 1}}},
        {"a round on the first line, a chamfer on the rest", false, {{0, 7, round, 1.2}, {7, tc, chamfer, 0.9}}},
        {"a chamfer on the arc alone", false, {{7, a, chamfer, 0.8}}},
        {"a chamfer on the arc, rounds on both lines", false, {{0, 7, round, 0.7}, {7, a, chamfer, 1.1}, {a, tc, round, 0.7}}},
        {"chamfers on the lines, rounds on the arcs", true,
         {{0, 6, chamfer, 0.8}, {6, q, round, 1}, {q, q + 6, chamfer, 0.8}, {q + 6, 2 * q, round, 1},
          {2 * q, 2 * q + 6, chamfer, 0.8}, {2 * q + 6, 3 * q, round, 1}, {3 * q, 3 * q + 6, chamfer, 0.8}, {3 * q + 6, tb, round, 1}}},
        {"a chamfer on one line, a round on the seven other edges", true, {{0, 6, chamfer, 0.8}, {6, tb, round, 1}}},
        {"chamfers of two sizes on two lines, the arc between left", true, {{0, 6, chamfer, 0.6}, {q, q + 6, chamfer, 1}}},
        {"chamfers of two sizes meeting at a vertex", true, {{0, 6, chamfer, 0.6}, {6, q + 6, chamfer, 1}}},
    };
    for (const auto& c : cases) chain_pieces_stop_in_the_section_planes(c.name, c.box, c.pieces);
}

TEST_F(Blends, SheetBlendsOnPartOfTheBodysOwnChainStopInTheSectionPlanes) {
    // The chain was tangent in the body as the sheet found it: its fix takes no edge in that
    // the sheet does not hold, as a fix of the same blends at once.
    const double q = box_quarter, a = 7 + 1.5 * M_PI, tc = corner_chain_length;
    const auto chamfer = Section::chamfer, round = Section::round;
    const struct {
        const char* name;
        bool box;
        std::vector<ChainPiece> pieces;
    } cases[] = {
        {"a sheet's chamfer on the first line alone", false, {{0, 7, chamfer, 0.5}}},
        {"a sheet's chamfer on the arc alone", false, {{7, a, chamfer, 0.8}}},
        {"a sheet's chamfer on the first line, a round on the rest", false, {{0, 7, chamfer, 1}, {7, tc, round, 1}}},
        {"a sheet's round on the first line alone", false, {{0, 7, round, 0.8}}},
        {"a sheet's rounds on the lines, the arc left", false, {{0, 7, round, 0.7}, {a, tc, round, 0.9}}},
        {"a sheet's chamfers of two sizes on two lines of a closed chain", true, {{0, 6, chamfer, 0.6}, {q, q + 6, chamfer, 1}}},
    };
    for (const auto& c : cases) chain_pieces_stop_in_the_section_planes(c.name, c.box, c.pieces, true);
}

TEST_F(Blends, SheetsSharingTheBodysOwnChainAreRefusedApart) {
    // A chamfer of the corner's first line on one sheet, a round of the arc after it on another:
    // neither sheet may take in the other's edge, nor leave it beside a blend that runs on.
    BODY* b = rounded_corner();
    ENTITY_LIST seq, edges = gather(b).edges;
    gp_Vec in;
    ASSERT_TRUE(done(api_smooth_edge_seq(edge_through(edges, corner_chain_at(3.5, in)), seq)));
    ENTITY_LIST line = list_of({edge_through(seq, corner_chain_at(3.5, in))});
    ENTITY_LIST arc = list_of({edge_through(seq, corner_chain_at(7 + 0.75 * M_PI, in))});
    ASSERT_TRUE(done(api_set_const_chamfers(line, 0.5, 0.5)));
    ASSERT_TRUE(done(api_set_const_rounds(arc, 0.5)));
    ENTITY *s1 = nullptr, *s2 = nullptr, *w1 = nullptr, *w2 = nullptr;
    ASSERT_TRUE(done(api_make_blend_sheet(line, s1)));
    ASSERT_TRUE(done(api_make_blend_sheet(arc, s2)));
    ASSERT_TRUE(done(api_make_blend_wire(s1, b, w1)));
    ASSERT_TRUE(done(api_make_blend_wire(s2, b, w2)));
    State before = state_of(b);
    EXPECT_EQ(api_complete_blends(w1, s1, b).error_number(), KIT_BLEND_APART);
    EXPECT_TRUE(state_of(b) == before);
    EXPECT_EQ(api_complete_blends(w2, s2, b).error_number(), KIT_BLEND_PARTIAL_CHAIN);
    EXPECT_TRUE(state_of(b) == before);
    EXPECT_EQ(pending(b), 2);
    api_delent(b);
}

TEST_F(Blends, ConicRoundsOnOneChainEachStopInTheSectionPlanes) {
    // Elliptic and two-sided rounds of several lines of one tangent chain, with kernel rounds
    // on edges between or none: each conic round made on the body apart from the others, and the
    // body keeps what all keep.
    const double q = box_quarter, a = 7 + 1.5 * M_PI, tc = corner_chain_length;
    const auto round = Section::round, ellipse = Section::ellipse, two_sided = Section::two_sided;
    const struct {
        const char* name;
        bool box;  // the rounded box's closed chain, else the rounded corner's open one
        std::vector<ChainPiece> pieces;
    } cases[] = {
        {"ellipses on both lines, a round on the arc", false, {{0, 7, ellipse, 1, 0.5}, {7, a, round, 1}, {a, tc, ellipse, 1, 0.5}}},
        {"an ellipse and a two-sided round on the lines, the arc left", false, {{0, 7, ellipse, 1.5, 0.8}, {a, tc, two_sided, 0.6, 1.2}}},
        {"ellipses on the four lines, the arcs left", true,
         {{0, 6, ellipse, 1, 0.6}, {q, q + 6, ellipse, 1.2, 0.7}, {2 * q, 2 * q + 6, ellipse, 0.8, 0.5}, {3 * q, 3 * q + 6, ellipse, 1, 1.4}}},
        {"two-sided rounds on two lines, rounds on the arcs beside them", true,
         {{0, 6, two_sided, 1, 0.6}, {6, q, round, 0.8}, {q, q + 6, two_sided, 0.7, 1.1}, {q + 6, 2 * q, round, 0.9}}},
    };
    for (const auto& c : cases) chain_pieces_stop_in_the_section_planes(c.name, c.box, c.pieces);
}

TEST_F(Blends, ConicRoundsRunOverTheArcsOfAChain) {
    // Elliptic and two-sided rounds of a chain's arcs as well as its lines: with the set-backs
    // constant, neighbouring edges' sections agree at a smooth vertex, so the pieces meet there
    // edge to edge; beside a kernel round, or a conic of another section, the body steps.
    const double q = box_quarter, a = 7 + 1.5 * M_PI, tc = corner_chain_length, tb = box_chain_length;
    const auto round = Section::round, ellipse = Section::ellipse, two_sided = Section::two_sided;
    const struct {
        const char* name;
        bool box;
        std::vector<ChainPiece> pieces;
    } cases[] = {
        {"an ellipse along the box's whole closed chain", true, {{0, tb, ellipse, 1, 0.5}}},
        {"a two-sided round along the corner's whole chain", false, {{0, tc, two_sided, 0.6, 1.2}}},
        {"ellipses on a line and the arc after it, the last line a round", false,
         {{0, 7, ellipse, 1, 0.5}, {7, a, ellipse, 1, 0.5}, {a, tc, round, 1}}},
        {"ellipses on a line and the arc after it, the last line left", false,
         {{0, 7, ellipse, 1, 0.5}, {7, a, ellipse, 1, 0.5}}},
        {"an ellipse on the arc of a chain whose lines take a round", false,
         {{0, 7, round, 1}, {7, a, ellipse, 1, 0.5}, {a, tc, round, 1}}},
        {"a two-sided round on an arc and a line, an ellipse on the next arc", true,
         {{6, q + 6, two_sided, 0.8, 1.3}, {q + 6, 2 * q, ellipse, 1.1, 0.6}}},
    };
    for (const auto& c : cases) chain_pieces_stop_in_the_section_planes(c.name, c.box, c.pieces);
}


// A block elevated 10 from a profile whose straight sides x = 10 and x = 0 run on tangent into
// its spline top from (10, 6) over (5, 11) to (0, 6): the top edges of the sides and of the
// spline side form one tangent chain, its ends at the front corners.
Handle(Geom_BSplineCurve) tangent_profile_spline() {
    Handle(TColgp_HArray1OfPnt) through = new TColgp_HArray1OfPnt(1, 5);
    const gp_Pnt points[] = {{10, 6, 0}, {8.6, 9.6, 0}, {5, 11, 0}, {1.4, 9.6, 0}, {0, 6, 0}};
    for (int i = 0; i < 5; ++i) through->SetValue(i + 1, points[i]);
    GeomAPI_Interpolate make(through, Standard_False, 1e-9);
    make.Load(gp_Vec(0, 1, 0), gp_Vec(0, -1, 0), Standard_False);
    make.Perform();
    return make.Curve();
}

// An elliptic round whose set-backs change along the edges refused, the body as it was; the
// body deleted.
void expect_changing_ellipse_refused(BODY* b, ENTITY_LIST l) {
    var_radius* r = var_rad_rot_ellipse(1, 0.8, 1.6, 0.8, 0, 0, 1);
    ASSERT_TRUE(Kit::done(api_set_abh_blends(l, r, nullptr, nullptr, nullptr, nullptr, nullptr)));
    delete r;
    State before = state_of(b);
    ENTITY_LIST whole = list_of({b});
    EXPECT_EQ(api_fix_blends(whole).error_number(), KIT_BLEND_ELLIPSE);
    EXPECT_TRUE(state_of(b) == before);
    api_delent(b);
}

// The whole closed tangent chain of a rounded box's top, its eight edges, into seq.
static void rounded_box_top_chain(BODY* b, ENTITY_LIST& seq) {
    gp_Vec in;
    ENTITY_LIST edges = gather(b).edges;
    ASSERT_TRUE(Kit::done(api_smooth_edge_seq(edge_through(edges, box_chain_at(3, in)), seq)));
    ASSERT_EQ(seq.count(), 8);
}

TopoDS_Shape tangent_spline_block() {
    return elevated_profile(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(10, 6, 0)).Edge(), tangent_profile_spline(),
                            BRepBuilderAPI_MakeEdge(gp_Pnt(0, 6, 0), gp_Pnt(0, 0, 0)).Edge());
}

// Other tops of the tangent block's profile, from (10, 6) to (0, 6), tangent to the sides
// there: the half ellipse of semi-axes 5 and 4 about (5, 6), the half circle of radius 5 about
// it (its side a cylinder), the cubic Bezier curve over (10, 10) and (0, 10), and the curve 1
// outside the Bezier curve from (9, 6) over (9, 9.5) and (1, 9.5) to (1, 6).
enum class TangentTop { spline, ellipse, circle, bezier, offset, lofted, arc_side, nurbs, smooth, bulged, pinched };

Handle(Geom_Curve) tangent_top(TangentTop top) {
    auto bezier = [](std::initializer_list<gp_Pnt> points) {
        TColgp_Array1OfPnt poles(1, int(points.size()));
        int i = 1;
        for (const gp_Pnt& p : points) poles(i++) = p;
        return new Geom_BezierCurve(poles);
    };
    switch (top) {
    case TangentTop::ellipse:
        return new Geom_TrimmedCurve(new Geom_Ellipse(gp_Ax2(gp_Pnt(5, 6, 0), gp::DZ(), gp::DX()), 5, 4), 0, M_PI);
    case TangentTop::circle:
        return new Geom_TrimmedCurve(new Geom_Circle(gp_Ax2(gp_Pnt(5, 6, 0), gp::DZ(), gp::DX()), 5), 0, M_PI);
    case TangentTop::bezier: return bezier({{10, 6, 0}, {10, 10, 0}, {0, 10, 0}, {0, 6, 0}});
    case TangentTop::offset:
        return new Geom_OffsetCurve(bezier({{9, 6, 0}, {9, 9.5, 0}, {1, 9.5, 0}, {1, 6, 0}}), 1, gp::DZ());
    default: return tangent_profile_spline();
    }
}

// The arc side's circle, about (20, 6) with radius 10: from (12, 0) to (10, 6), tangent to the
// spline there.
const gp_Ax2 arc_side_axes(gp_Pnt(20, 6, 0), gp::DZ(), gp::DX());
const double arc_side_angle = std::atan2(6.0, 8.0);

// The tangent block with that top; lofted, the spline's side a B-spline ruled between the
// profile and its copy 10 up, the others planes; with the arc side, its side x = 10 the
// concave arc from (12, 0) to (10, 6), the profile's bottom from (0, 0) to (12, 0); as nurbs,
// the spline block with every face and edge a B-spline; smooth, lofted through the profile's
// copies 0, 5 and 10 up, not ruled (its sides B-splines of degree 2 up them); bulged, so with
// the middle copy scaled 1.05 about (5, 3, 5); pinched, scaled 0.95.
TopoDS_Shape tangent_block(TangentTop top) {
    if (top == TangentTop::nurbs) return BRepBuilderAPI_NurbsConvert(tangent_spline_block()).Shape();
    if (top == TangentTop::arc_side) {
        BRepBuilderAPI_MakeWire w;
        w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(12, 0, 0)).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(gp_Circ(arc_side_axes, 10), M_PI, M_PI + arc_side_angle).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(tangent_profile_spline())).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 6, 0), gp_Pnt(0, 0, 0)).Edge());
        return BRepBuilderAPI_Copy(
                   BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face(), gp_Vec(0, 0, 10)).Shape())
            .Shape();
    }
    const bool three = top == TangentTop::smooth || top == TangentTop::bulged || top == TangentTop::pinched;
    if (top != TangentTop::lofted && !three)
        return elevated_profile(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(10, 6, 0)).Edge(), tangent_top(top),
                                BRepBuilderAPI_MakeEdge(gp_Pnt(0, 6, 0), gp_Pnt(0, 0, 0)).Edge());
    const bool smooth = three;
    BRepOffsetAPI_ThruSections loft(Standard_True, !smooth);
    for (double z : smooth ? std::vector<double>{0, 5, 10} : std::vector<double>{0, 10}) {
        gp_Trsf up;
        up.SetTranslation(gp_Vec(0, 0, z));
        if ((top == TangentTop::bulged || top == TangentTop::pinched) && z == 5) {
            gp_Trsf scale;
            scale.SetScale(gp_Pnt(5, 3, 5), top == TangentTop::bulged ? 1.05 : 0.95);
            up = scale * up;
        }
        BRepBuilderAPI_MakeWire w;
        auto at = [&](double x, double y) { return gp_Pnt(x, y, 0).Transformed(up); };
        w.Add(BRepBuilderAPI_MakeEdge(at(0, 0), at(10, 0)).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(at(10, 0), at(10, 6)).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)::DownCast(tangent_profile_spline()->Transformed(up))).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(at(0, 6), at(0, 0)).Edge());
        loft.AddWire(w.Wire());
    }
    loft.Build();
    return BRepBuilderAPI_Copy(loft.Shape()).Shape();
}

// Elliptic and two-sided rounds of the spline edge of the chain, alone (stopping in the section
// planes at its vertices, capped there) or with the lines beside it (the pieces meeting edge to
// edge there). The top and the sides meet at a right angle all along, so each section is the
// quarter ellipse of its set-backs a (on the top) and b (down the side), worked out here from
// the profile: its contacts at the corner moved a inward and b down, its apex the corner. The
// volume removed is the integral along the chain of the section's area (1 - pi/4) a b less the
// curvature toward the inside times its first moment about the side a^2 b (5/6 - pi/4),
// by Simpson's rule over the spline's length, doubled until it settles; the lines' pieces add
// area times length, their front ends cut square by the front face. The set-backs may change
// linearly in arc length from (10, 6) to (0, 6) along the spline edge alone, each cap then the
// section of its end's set-backs, or from (10, 0) along the whole chain (or the line x = 10
// and the spline, capped at (0, 6)), each edge taking its part of the law and its neighbours'
// sections the same at the joins. So too with the block's other tops (an ellipse, an arc, a
// Bezier or an offset curve), with its spline side lofted (ruled, or smooth through three
// profiles) and with the block made B-splines all over. Round a whole closed chain, or
// beside lines of another blend, changing set-backs are refused.
TEST_F(Blends, ConicRoundsOfACurvedEdgeOfATangentChainStopInTheSectionPlanes) {
    struct Case {
        const char* name;
        int kind;             // 4 elliptic, 5 two-sided
        double top, side;     // set-backs on the top, down the side, at the spline's start
        bool whole;           // the lines too, else the spline edge alone
        double top1 = 0, side1 = 0;  // at the spline's end, if changing
        bool right_only = false;     // of the lines, only x = 10's with the spline
        TangentTop profile = TangentTop::spline;
    } cases[] = {
        {"an ellipse on the spline edge alone", 4, 1.5, 0.8, false},
        {"a two-sided round on the spline edge alone", 5, 0.7, 1.6, false},
        {"an ellipse along the whole chain", 4, 1.4, 0.9, true},
        {"a two-sided round along the whole chain", 5, 0.8, 1.7, true},
        {"an ellipse on the spline edge alone, its set-backs changing", 4, 1, 0.8, false, 1.6, 0.5},
        {"a two-sided round on the spline edge alone, its set-backs changing", 5, 0.6, 1.5, false, 1.3, 0.9},
        {"an ellipse along the whole chain, its set-backs changing", 4, 1, 0.8, true, 1.6, 0.5},
        {"a two-sided round along the whole chain, its set-backs changing", 5, 0.6, 1.5, true, 1.3, 0.9},
        {"an ellipse along the whole chain, its set-backs growing on both sides", 4, 0.7, 0.6, true, 1.5, 1.2},
        {"an ellipse along the whole chain, its set-backs crossing over", 4, 0.8, 1.4, true, 1.4, 0.8},
        {"an ellipse along the line x = 10 and the spline, its set-backs changing", 4, 1, 0.8, true, 1.6, 0.5, true},
        {"a two-sided round along the line x = 10 and the spline", 5, 0.8, 1.7, true, 0, 0, true},
        {"an ellipse on the elliptic edge alone", 4, 1.5, 0.8, false, 0, 0, false, TangentTop::ellipse},
        {"a two-sided round along the whole chain of the elliptic edge", 5, 0.8, 1.7, true, 0, 0, false, TangentTop::ellipse},
        {"a two-sided round on the elliptic edge alone, its set-backs changing", 5, 0.6, 1.5, false, 1.3, 0.9, false,
         TangentTop::ellipse},
        {"an ellipse on the arc alone, its set-backs changing", 4, 1, 0.8, false, 1.6, 0.5, false, TangentTop::circle},
        {"a two-sided round on the arc alone, its set-backs changing", 5, 0.6, 1.5, false, 1.3, 0.9, false, TangentTop::circle},
        {"an ellipse along the whole chain of the arc", 4, 1.4, 0.9, true, 0, 0, false, TangentTop::circle},
        {"an ellipse on the Bezier edge alone", 4, 1.5, 0.8, false, 0, 0, false, TangentTop::bezier},
        {"a two-sided round along the whole chain of the Bezier edge", 5, 0.8, 1.7, true, 0, 0, false, TangentTop::bezier},
        {"an ellipse on the Bezier edge alone, its set-backs changing", 4, 1, 0.8, false, 1.6, 0.5, false, TangentTop::bezier},
        {"an ellipse along the whole chain of the Bezier edge", 4, 0.9, 1.4, true, 0, 0, false, TangentTop::bezier},
        {"a two-sided round on the offset edge alone", 5, 0.7, 1.6, false, 0, 0, false, TangentTop::offset},
        {"an ellipse along the whole chain of the offset edge", 4, 1.4, 0.9, true, 0, 0, false, TangentTop::offset},
        {"an ellipse on the lofted spline edge alone", 4, 1.5, 0.8, false, 0, 0, false, TangentTop::lofted},
        {"a two-sided round along the whole chain of the lofted spline edge", 5, 0.8, 1.7, true, 0, 0, false,
         TangentTop::lofted},
        {"a two-sided round on the lofted spline edge alone, its set-backs changing", 5, 0.6, 1.5, false, 1.3, 0.9, false,
         TangentTop::lofted},
        {"an ellipse on the smooth lofted spline edge alone", 4, 1.5, 0.8, false, 0, 0, false, TangentTop::smooth},
        {"a two-sided round on the smooth lofted spline edge alone, its set-backs changing", 5, 0.6, 1.5, false, 1.3,
         0.9, false, TangentTop::smooth},
        {"an ellipse along the whole chain of the smooth lofted spline edge, its set-backs changing", 4, 1, 0.8, true,
         1.6, 0.5, false, TangentTop::smooth},
        {"an ellipse on the spline edge alone, an arc before it", 4, 1.5, 0.8, false, 0, 0, false, TangentTop::arc_side},
        {"an ellipse on the spline edge alone, every face a B-spline", 4, 1.5, 0.8, false, 0, 0, false, TangentTop::nurbs},
        {"a two-sided round on the spline edge alone, every face a B-spline, its set-backs changing", 5, 0.6, 1.5,
         false, 1.3, 0.9, false, TangentTop::nurbs},
        {"an ellipse along the whole chain, every face a B-spline", 4, 1.4, 0.9, true, 0, 0, false, TangentTop::nurbs},
        {"an ellipse along the whole chain, every face a B-spline, its set-backs changing", 4, 1, 0.8, true, 1.6, 0.5,
         false, TangentTop::nurbs},
        {"a two-sided round along the whole chain, every face a B-spline, its set-backs changing", 5, 0.6, 1.5, true,
         1.3, 0.9, false, TangentTop::nurbs},
        {"an ellipse along the line x = 10 and the spline, every face a B-spline, its set-backs changing", 4, 1, 0.8,
         true, 1.6, 0.5, true, TangentTop::nurbs},
        {"a two-sided round along the whole chain of an arc, the spline and a line", 5, 0.8, 1.7, true, 0, 0, false,
         TangentTop::arc_side},
        {"an ellipse along the whole chain of an arc, the spline and a line", 4, 0.7, 1.2, true, 0, 0, false,
         TangentTop::arc_side},
    };
    for (const Case& c : cases) {
        const Handle(Geom_Curve) curve = tangent_top(c.profile);
        const double u0 = curve->FirstParameter();
        GeomAdaptor_Curve along(curve);
        const double length = GCPnts_AbscissaPoint::Length(along, 1e-12);
        auto frame = [&](double u, gp_Pnt& p, gp_Vec& inward, double& bend) { profile_frame(curve, u, p, inward, bend); };
        const double top1 = c.top1 > 0 ? c.top1 : c.top, side1 = c.side1 > 0 ? c.side1 : c.side;
        // The set-backs at arc length s along the spline, the law over the run's arc length.
        // The chain's edges rounded with the top, before it (a line, or an arc) and after it.
        const bool lined[2] = {c.whole, c.whole && !c.right_only};
        const bool arc = c.profile == TangentTop::arc_side;
        const double before_spline = arc ? 10 * arc_side_angle : 6;  // the chain's length before it
        const double off = lined[0] ? before_spline : 0, total = length + off + (lined[1] ? 6 : 0);
        auto top_at = [&](double s) { return c.top + (top1 - c.top) * (s + off) / total; };
        auto side_at = [&](double s) { return c.side + (side1 - c.side) * (s + off) / total; };
        BODY* b = kit::make_registered_body(tangent_block(c.profile));
        number_faces(b);
        Gathered g = gather(b);
        EDGE* e = edge_between(b, {10, 6, 10}, {0, 6, 10});
        EDGE* right = edge_between(b, {arc ? 12.0 : 10.0, 0, 10}, {10, 6, 10});
        EDGE* left = edge_between(b, {0, 6, 10}, {0, 0, 10});
        ASSERT_TRUE(e && right && left) << c.name;
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(e, seq))) << c.name;
        ASSERT_EQ(seq.count(), 3) << c.name;
        ENTITY_LIST l = lined[1] ? list_of({right, e, left}) : lined[0] ? list_of({right, e}) : list_of({e});
        // The set-backs' first face: the top all along or the side all along.
        const int first = first_face_of_run(l, e, g);
        ASSERT_GT(first, 0) << c.name;
        bool top_first = is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[first - 1])));
        const double s1 = top_first ? c.top : c.side, s2 = top_first ? c.side : c.top;
        const double e1 = top_first ? top1 : side1, e2 = top_first ? side1 : top1;
        var_radius *r = c.kind == 4 ? var_rad_rot_ellipse(s1, s2, e1, e2, 0, 0, 1) : var_rad_two_ends(s1, e1),
                   *other = c.kind == 4 ? nullptr : var_rad_two_ends(s2, e2);
        ASSERT_TRUE(done(api_set_abh_blends(l, r, other, nullptr, nullptr, nullptr, nullptr))) << c.name;
        delete r;
        delete other;
        const double before = volume_gk(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        // The removed volume against the sections integrated along the chain.
        auto area_at = [](double a, double b) { return (1 - M_PI / 4) * a * b; };
        auto moment_at = [](double a, double b) { return a * a * b * (5.0 / 6 - M_PI / 4); };
        auto integral = [&](int n) {
            return removed_along_curve(curve, along, length, n, [&](double s) {
                double a = top_at(s), h = side_at(s);
                return std::pair(area_at(a, h), moment_at(a, h));
            });
        };
        double expected = integral(64);
        for (int n = 128; n <= 4096; n *= 2) {
            double finer = integral(n);
            bool settled = std::abs(finer - expected) < 1e-11 * finer;
            expected = finer;
            if (settled) break;
        }
        // The lines' areas quadratic along them: Simpson's rule exact.
        for (int end = 0; end < 2; ++end)
            if (const double s0 = end ? length : -6.0; lined[end] && (end == 1 || !arc))
                expected += (area_at(top_at(s0), side_at(s0)) + 4 * area_at(top_at(s0 + 3), side_at(s0 + 3)) +
                             area_at(top_at(s0 + 6), side_at(s0 + 6))) * 6 / 6;
        // The arc's part, its set-backs constant: the section at (10, 6) revolved about the arc's
        // axis on past (12, 0), in common with the block by the kernel's Boolean.
        if (lined[0] && arc) {
            gp_Pnt corner(10, 6, 10), on_top(10 - c.top, 6, 10), down(10, 6, 10 - c.side);
            TColgp_Array1OfPnt poles(1, 3);
            poles(1) = on_top;
            poles(2) = corner;
            poles(3) = down;
            TColStd_Array1OfReal weights(1, 3);
            weights(1) = weights(3) = 1;
            weights(2) = std::sqrt(0.5);
            BRepBuilderAPI_MakeWire w(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(new Geom_BezierCurve(poles, weights))).Edge(),
                                      BRepBuilderAPI_MakeEdge(down, corner).Edge(),
                                      BRepBuilderAPI_MakeEdge(corner, on_top).Edge());
            TopoDS_Shape swept = BRepPrimAPI_MakeRevol(BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face(),
                                                       gp_Ax1(arc_side_axes.Location(), gp::DZ()), arc_side_angle + 0.3)
                                     .Shape();
            expected += volume_gk(BRepAlgoAPI_Common(swept, tangent_block(c.profile)).Shape());
        }
        const double removed = before - volume_gk(kit::shape_of(b));
        EXPECT_NEAR(removed, expected, 1e-6 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, expected, removed - expected);
        // Every face keeps its mark; the new faces: the round's three pieces, or the spline's
        // round and its two caps in the section planes.
        Gathered h = gather(b);
        const RoundedFaces faces = rounded_faces(h, true);
        const TopoDS_Compound &round = faces.round, &sides = faces.sides, &tops = faces.tops;
        expect_marks_kept(faces, h, faces_before, 3, 2 - lined[0] - lined[1], c.name);
        // At 12 stations along the chain (the spline's alone): each contact on its own face and
        // on the round, the quarter conic on the round.
        const double span = total;
        auto station = [&](int j, gp_Pnt& p, gp_Vec& inward, double& top, double& side) {
            double s = span * (j + 0.3) / 12 - off;
            top = top_at(s);
            side = side_at(s);
            if (s < 0 && arc) {
                double angle = M_PI - s / 10;
                inward = gp_Vec(std::cos(angle), std::sin(angle), 0);
                p = arc_side_axes.Location().Translated(10 * inward);
            } else if (s < 0) {
                p = gp_Pnt(10, 6 + s, 0);
                inward = gp_Vec(-1, 0, 0);
            } else if (s > length) {
                p = gp_Pnt(0, 6 - (s - length), 0);
                inward = gp_Vec(1, 0, 0);
            } else {
                double bend;
                frame(GCPnts_AbscissaPoint(1e-12, along, s, u0).Parameter(), p, inward, bend);
            }
        };
        expect_sections_at_stations(station, tops, sides, round, c.name);
        // Across the section planes at the spline's ends the rounds' faces share the section;
        // with the set-backs constant they meet tangent there, their normals the same. Changing,
        // the section point x inward and z up moves along the chain by t + x' n + z' up on the
        // line but by (1 - k x) t + x' n + z' up on the spline (k its curvature toward the
        // inside n, its frame turning): the normals part by what that predicts. A cap lies in
        // its plane, bounded by the section.
        for (const gp_Pnt& v : {gp_Pnt(10, 6, 10), gp_Pnt(0, 6, 10)}) {
            gp_Vec inward = v.X() > 5 ? gp_Vec(-1, 0, 0) : gp_Vec(1, 0, 0);
            const gp_Vec up(0, 0, 1), ahead = inward.Crossed(up);
            const bool start = v.X() > 5, joined = lined[start ? 0 : 1];
            const double a0 = top_at(start ? 0 : length), h0 = side_at(start ? 0 : length);
            const double da = (top1 - c.top) / total, dh = (side1 - c.side) / total;
            double bend;
            {
                gp_Pnt p;
                gp_Vec in;
                frame(start ? u0 : curve->LastParameter(), p, in, bend);
            }
            auto offsets = [&](double t, double& x, double& z) {
                double w = std::sqrt(0.5), k0 = (1 - t) * (1 - t), k1 = 2 * w * t * (1 - t), k2 = t * t;
                x = k0 * a0 / (k0 + k1 + k2);
                z = -k2 * h0 / (k0 + k1 + k2);
            };
            double worst = 0;
            int found = 0;
            for (double t : {0.2, 0.5, 0.8}) {
                double w = std::sqrt(0.5), k0 = (1 - t) * (1 - t), k1 = 2 * w * t * (1 - t), k2 = t * t;
                gp_Pnt a = v.Translated(a0 * inward), z = v.Translated(gp_Vec(0, 0, -h0));
                gp_Pnt q((k0 * a.XYZ() + k1 * v.XYZ() + k2 * z.XYZ()) / (k0 + k1 + k2));
                double x0, z0, x1, z1, x, zz;
                offsets(t - 1e-6, x0, z0);
                offsets(t + 1e-6, x1, z1);
                offsets(t, x, zz);
                gp_Vec across = (x1 - x0) / 2e-6 * inward + (z1 - z0) / 2e-6 * up;
                gp_Vec moves = k0 * da / (k0 + k1 + k2) * inward - k2 * dh / (k0 + k1 + k2) * up;
                gp_Vec on_line = across.Crossed(ahead + moves).Normalized();
                gp_Vec on_spline = across.Crossed((1 - bend * x) * ahead + moves).Normalized();
                const double parted = (on_line - on_spline).Magnitude();
                std::vector<gp_Vec> normals;
                for (TopExp_Explorer x(round, TopAbs_FACE); x.More(); x.Next()) {
                    const TopoDS_Face& f = TopoDS::Face(x.Current());
                    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), f);
                    if (!d.IsDone() || d.Value() > 1e-6) continue;
                    GeomAPI_ProjectPointOnSurf on(q, BRep_Tool::Surface(f));
                    double pu, pv;
                    on.LowerDistanceParameters(pu, pv);
                    gp_Pnt at;
                    gp_Vec du, dv;
                    BRep_Tool::Surface(f)->D1(pu, pv, at, du, dv);
                    gp_Vec n = du.Crossed(dv).Normalized();
                    if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
                    normals.push_back(n);
                }
                found += normals.size();
                if (normals.size() == 2)
                    worst = std::max(worst, joined ? std::abs((normals[0] - normals[1]).Magnitude() - parted)
                                                    : std::abs(normals[1].Dot(normals[0])));
            }
            // Each point on the spline's round and on the line's round or the cap.
            EXPECT_EQ(found, 6) << c.name;
            // The skin's tangent along the edge at its end sections comes within 1e-6 on the
            // spline's stations, within some 2e-5 on the other tops' fewer.
            if (joined) {
                bool spline = c.profile == TangentTop::spline || c.profile == TangentTop::lofted;
                EXPECT_LT(worst, spline ? 1e-6 : 5e-5) << c.name;
                std::printf("%s: normals across the section plane within %.2e\n", c.name, worst);
            } else
                EXPECT_LT(worst, 1.0) << c.name;
        }
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // Set-backs changing round a whole closed chain come back to its start with another value:
    // refused, the body as it was.
    {
        BODY* b = rounded_box();
        ENTITY_LIST seq;
        ASSERT_NO_FATAL_FAILURE(rounded_box_top_chain(b, seq));
        expect_changing_ellipse_refused(b, seq);
    }
    // The spline's set-backs changing beside the lines' constant other ones: each round stops in
    // the section planes at the spline's ends with its own section there, the body stepping from
    // one to the other, as two different constant sections meeting do. The removed volume the
    // lines' sections along them and the spline's integrated along it, each region ending in
    // the planes; the set-backs at 12 stations along the spline; every face keeps its mark.
    {
        BODY* b = kit::make_registered_body(tangent_spline_block());
        number_faces(b);
        Gathered g = gather(b);
        EDGE* e = top_spline_edge(b);
        ASSERT_TRUE(e);
        ENTITY_LIST lines = list_of({edge_between(b, {10, 0, 10}, {10, 6, 10}), edge_between(b, {0, 6, 10}, {0, 0, 10})});
        ASSERT_TRUE(done(set_laws(lines, var_rad_rot_ellipse(1.2, 0.7, 1.2, 0.7, 0, 0, 1))));
        // The spline's law from its first vertex (10, 6, 10): 1 to 1.6 on its first face, 0.8
        // to 0.5 on the other.
        const int first = faces_in_order(e, g).first;
        ASSERT_GT(first, 0);
        const TopoDS_Face& f = TopoDS::Face(kit::shape_of(g.faces[first - 1]));
        const bool top_first = BRepAdaptor_Surface(f).GetType() == GeomAbs_Plane &&
                               BRepAdaptor_Surface(f).Plane().Axis().Direction().IsParallel(gp::DZ(), 1e-9);
        ENTITY_LIST one = list_of({e});
        ASSERT_TRUE(done(set_laws(one, var_rad_rot_ellipse(1, 0.8, 1.6, 0.5, 0, 0, 1))));
        const Handle(Geom_Curve) curve = tangent_top(TangentTop::spline);
        GeomAdaptor_Curve along(curve);
        const double u0 = curve->FirstParameter(), length = GCPnts_AbscissaPoint::Length(along, 1e-12);
        auto setbacks = [&](double s, double& top, double& side) {
            double t = s / length, d1 = 1 + 0.6 * t, d2 = 0.8 - 0.3 * t;
            top = top_first ? d1 : d2;
            side = top_first ? d2 : d1;
        };
        auto frame = [&](double s, gp_Pnt& p, gp_Vec& inward, double& bend) {
            GeomLProp_CLProps props(curve, GCPnts_AbscissaPoint(1e-12, along, s, u0).Parameter(), 2, 1e-12);
            p = props.Value();
            gp_Vec t = props.D1();
            inward = gp_Vec(0, 0, 1).Crossed(t).Normalized();
            bend = props.D2().Dot(inward) / t.SquareMagnitude();
        };
        auto integral = [&](int n) {
            double sum = 0;
            for (int i = 0; i <= n; ++i) {
                double s = length * i / n, a, h, bend;
                gp_Pnt p;
                gp_Vec inward;
                frame(s, p, inward, bend);
                setbacks(s, a, h);
                sum += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * ((1 - M_PI / 4) * a * h - bend * a * a * h * (5.0 / 6 - M_PI / 4));
            }
            return sum * length / n / 3;
        };
        const double spline_part = integral(512);
        EXPECT_NEAR(spline_part, integral(256), 1e-7 * spline_part);
        const double expected = 2 * (1 - M_PI / 4) * 1.2 * 0.7 * 6 + spline_part;
        const double before = volume_gk(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b));
        EXPECT_EQ(pending(b), 0);
        const double removed = before - volume_gk(kit::shape_of(b));
        EXPECT_NEAR(removed, expected, 1e-6 * expected);
        std::printf("a changing spline beside constant lines: removed %.9g, sections %.9g, error %.2e\n", removed,
                    expected, removed - expected);
        Gathered h = gather(b);
        std::set<int> numbers;
        TopoDS_Compound round, sides, tops;
        BRep_Builder builder;
        for (TopoDS_Compound* x : {&round, &sides, &tops}) builder.MakeCompound(*x);
        int caps = 0;
        for (int i = 0; i < h.faces.count(); ++i) {
            const TopoDS_Face& face = TopoDS::Face(kit::shape_of(h.faces[i]));
            BRepAdaptor_Surface sf(face);
            bool top = sf.GetType() == GeomAbs_Plane && sf.Plane().Axis().Direction().IsParallel(gp::DZ(), 1e-9) &&
                       sf.Plane().Distance(gp_Pnt(0, 0, 10)) < 1e-9;
            if (NUMBER* n = number_of(h.faces[i])) {
                numbers.insert(n->value());
                builder.Add(top ? tops : sides, face);
            } else if (sf.GetType() == GeomAbs_Plane) {
                // A cap of the step, in the section plane y = 6 at one of the spline's ends.
                ++caps;
                GProp_GProps cp;
                BRepGProp::SurfaceProperties(face, cp);
                EXPECT_NEAR(cp.CentreOfMass().Y(), 6, 1e-9);
            } else
                builder.Add(round, face);
        }
        EXPECT_EQ(numbers.size(), faces_before);
        EXPECT_GE(caps, 2);
        std::printf("a changing spline beside constant lines: %d faces new, %d caps\n",
                    int(h.faces.count() - faces_before), caps);
        expect_sections_at_stations(
            [&](int j, gp_Pnt& p, gp_Vec& inward, double& top, double& side) {
                double s = length * (j + 0.3) / 12, bend;
                frame(s, p, inward, bend);
                setbacks(s, top, side);
            },
            tops, sides, round, "a changing spline beside constant lines");
        expect_read_back_whole(b, "a changing spline beside constant lines");
        api_delent(b);
    }
    // The block lofted through three profiles, the middle one smaller: its sides are drawn in, so
    // the lines' sides are not planes and their traces in the section planes at the spline's ends
    // run on to the spline's side; rounded with the lines, refused, the body as it was. So too
    // with the middle one larger, the set-backs changing along the chain.
    for (TangentTop block : {TangentTop::pinched, TangentTop::bulged}) {
        const bool whole = true;
        const bool changing = block == TangentTop::bulged;
        BODY* b = kit::make_registered_body(tangent_block(block));
        number_faces(b);
        EDGE* e = edge_between(b, {10, 6, 10}, {0, 6, 10});
        ASSERT_TRUE(e);
        ENTITY_LIST l = whole ? list_of({edge_between(b, {10, 0, 10}, {10, 6, 10}), e, edge_between(b, {0, 6, 10}, {0, 0, 10})})
                              : list_of({e});
        var_radius* r = var_rad_rot_ellipse(1.2, 0.8, changing ? 1.6 : 1.2, changing ? 0.5 : 0.8, 0, 0, 1);
        ASSERT_TRUE(done(api_set_abh_blends(l, r, nullptr, nullptr, nullptr, nullptr, nullptr)));
        delete r;
        State before = state_of(b);
        TopoDS_Shape shape_before = kit::shape_of(b);
        ENTITY_LIST all = list_of({b});
        EXPECT_EQ(api_fix_blends(all).error_number(), KIT_BLEND_ELLIPSE) << whole;
        EXPECT_TRUE(state_of(b) == before) << whole;
        EXPECT_TRUE(kit::shape_of(b).IsEqual(shape_before)) << whole;
        api_delent(b);
    }
}

// The spline edge of the block lofted through three profiles, the middle one larger, rounded
// alone: its sides bulge, so the spline side's trace in each section plane curves, and near the
// spline's ends the section planes cut the lines' sides (their edges with the spline side lean
// past the planes below the top). Each section is worked out here from the body's own section
// by the kernel in the plane square to the spline: the contact on the top the set-back a
// inward, on the side the set-back b along the trace down from the corner, the apex where
// their tangents meet, the weight the sine of half their angle. The removed volume is the
// integral along the spline of the area between the traces and that conic less the curvature
// toward the inside times its first moment about the corner's line, by Simpson's rule; each
// cap's area is its end's section area. Drawn in (the middle profile smaller), the side's trace
// in the section planes keeps to the side itself. With the lines (the whole chain, or the line
// x = 10 and the spline), each line's side is swept along it and bulges up it: its section,
// from the kernel's section of the body square to the line, is the same all along, and its
// piece runs from the section plane at the spline's end to the front face y = g(z) (from the
// kernel's section by the plane x = 5), so adds 6 times its area less the integral over it of
// g; the same section lies on both pieces' faces at each join. The rows of one block, with the
// lines or not.
void expect_rounds_of_a_lofted_side(TangentTop block, bool lined = false) {
    struct Case {
        const char* name;
        int kind;                    // 4 elliptic, 5 two-sided
        double top, side;            // set-backs on the top, down the side, at the spline's start
        double top1 = 0, side1 = 0;  // at its end, if changing
        TangentTop profile = TangentTop::bulged;
        int lines = 0;  // rounded with it: none, the line x = 10, or both lines
    } cases[] = {
        {"an ellipse on the bulged spline edge", 4, 1.2, 0.8},
        {"a two-sided round on the bulged spline edge", 5, 0.7, 1.6},
        {"an ellipse on the bulged spline edge, its set-backs changing", 4, 1, 0.8, 1.6, 0.5},
        {"a two-sided round on the bulged spline edge, its set-backs changing", 5, 0.6, 1.5, 1.3, 0.9},
        {"an ellipse on the drawn-in spline edge", 4, 1.2, 0.8, 0, 0, TangentTop::pinched},
        {"a two-sided round on the drawn-in spline edge, its set-backs changing", 5, 0.6, 1.5, 1.3, 0.9,
         TangentTop::pinched},
        {"an ellipse along the whole bulged chain", 4, 1.2, 0.8, 0, 0, TangentTop::bulged, 2},
        {"a two-sided round along the line x = 10 and the bulged spline", 5, 0.7, 1.6, 0, 0, TangentTop::bulged, 1},
    };
    const Handle(Geom_Curve) curve = tangent_top(TangentTop::spline);
    GeomAdaptor_Curve along(curve);
    const double u0 = curve->FirstParameter(), length = GCPnts_AbscissaPoint::Length(along, 1e-12);
    TopoDS_Shape original;
    // The section at arc length s of set-backs a, h: its corner, inward normal and curvature,
    // the contacts, apex and weight, its area and first moment about the corner.
    struct Section {
        gp_Pnt p, a, apex, b;
        gp_Vec inward;
        double bend = 0, weight = 0, area = 0, moment = 0, front = 0;
    };
    // The front face's trace y = g(z) (the block's front bulges or is drawn in alike at every
    // x), from the kernel's section of the body by the plane x = 5, by height.
    std::vector<gp_Pnt> front;
    auto front_at = [&](double z) {
        auto at = std::lower_bound(front.begin(), front.end(), z, [](const gp_Pnt& q, double v) { return q.Z() < v; });
        if (at == front.begin()) return at->Y();
        if (at == front.end()) return front.back().Y();
        const gp_Pnt &q0 = *(at - 1), &q1 = *at;
        return q0.Y() + (q1.Y() - q0.Y()) * (z - q0.Z()) / (q1.Z() - q0.Z());
    };
    // The section at the corner x.p, its inward normal x.inward set (with its curvature x.bend);
    // with the integral over it of g(z) (x.front), for a line's piece run on to the front face.
    auto section_in = [&](double a, double h, Section& x) {
        const gp_Vec ahead = x.inward.Crossed(gp_Vec(0, 0, 1));
        // The body's trace down from the corner: the section's points near it, below the top,
        // by height (the sides lean little), each edge sampled densely.
        BRepAlgoAPI_Section cut(original, gp_Pln(x.p, gp_Dir(ahead)), Standard_False);
        cut.Approximation(Standard_True);
        cut.Build();
        ASSERT_TRUE(cut.IsDone());
        std::vector<gp_Pnt> down{x.p};
        std::vector<TopoDS_Edge> traces;
        for (TopExp_Explorer e(cut.Shape(), TopAbs_EDGE); e.More(); e.Next()) {
            traces.push_back(TopoDS::Edge(e.Current()));
            BRepAdaptor_Curve c(TopoDS::Edge(e.Current()));
            const int n = 4000;
            for (int i = 0; i <= n; ++i) {
                gp_Pnt q = c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / n);
                if (q.Z() < 10 - 1e-9 && q.Z() > 10 - 3 * std::max(a, h) && q.Distance(x.p) < 3 * std::max(a, h))
                    down.push_back(q);
            }
        }
        std::sort(down.begin() + 1, down.end(), [](const gp_Pnt& l, const gp_Pnt& r) { return l.Z() > r.Z(); });
        // The points at arc length h and just short of it.
        double run = 0;
        std::size_t i = 1;
        for (; i < down.size(); ++i) {
            double step = down[i - 1].Distance(down[i]);
            if (run + step >= h) {
                double f = (h - run) / step;
                x.b = gp_Pnt(down[i - 1].XYZ() + f * (down[i].XYZ() - down[i - 1].XYZ()));
                break;
            }
            run += step;
        }
        ASSERT_LT(i, down.size());
        down.resize(i);
        down.push_back(x.b);
        // The tangent there the section's own, down the trace (the sides lean little), from the
        // trace through b.
        const gp_Vec downward(0, 0, -1);
        gp_Vec w2 = downward;
        double nearest = 1e9;
        for (const TopoDS_Edge& t : traces) {
            double f, l;
            Handle(Geom_Curve) c = BRep_Tool::Curve(t, f, l);
            GeomAPI_ProjectPointOnCurve on(x.b, c, f, l);
            if (on.NbPoints() == 0 || on.LowerDistance() > nearest) continue;
            nearest = on.LowerDistance();
            gp_Pnt q;
            gp_Vec d;
            c->D1(on.LowerDistanceParameter(), q, d);
            w2 = d.Dot(downward) < 0 ? -d : d;
        }
        ASSERT_LT(nearest, 1e-7);
        w2.Normalize();
        x.a = x.p.Translated(a * x.inward);
        // The apex: a - s1 inward meets b - s2 w2.
        const gp_Vec w1 = x.inward, gap(x.b, x.a);
        const double c = w1.Dot(w2), det = c * c - 1, s1 = (-w1.Dot(gap) + c * w2.Dot(gap)) / det;
        x.apex = x.a.Translated(-s1 * w1);
        x.weight = std::sin(w1.Angle(w2) / 2);
        // Green's theorem round the region: corner to a along the top, the conic to b, the trace
        // back up; in the plane's coordinates (inward, up) from the corner.
        auto plane_xz = [&](const gp_Pnt& q) { return std::pair(gp_Vec(x.p, q).Dot(x.inward), q.Z() - 10); };
        double area = 0, moment = 0, on_front = 0;
        auto chord = [&](const gp_Pnt& q0, const gp_Pnt& q1) {
            auto [x0, z0] = plane_xz(q0);
            auto [x1, z1] = plane_xz(q1);
            area += 0.5 * (x0 * z1 - x1 * z0);
            // The integral of x^2 / 2 dz, exact on the chord.
            moment += (z1 - z0) * (x0 * x0 + x0 * x1 + x1 * x1) / 6;
            // The integral of x g(z) dz, by the chord's midpoint.
            if (!front.empty()) on_front += (z1 - z0) * 0.5 * (x0 + x1) * front_at(10 + 0.5 * (z0 + z1));
        };
        chord(x.p, x.a);
        TColgp_Array1OfPnt poles(1, 3);
        poles(1) = x.a;
        poles(2) = x.apex;
        poles(3) = x.b;
        TColStd_Array1OfReal weights(1, 3);
        weights(1) = weights(3) = 1;
        weights(2) = x.weight;
        Handle(Geom_BezierCurve) conic = new Geom_BezierCurve(poles, weights);
        const int m = 4000;
        for (int j = 0; j < m; ++j) chord(conic->Value(double(j) / m), conic->Value(double(j + 1) / m));
        for (std::size_t j = down.size() - 1; j > 0; --j) chord(down[j], down[j - 1]);
        x.area = std::abs(area);
        x.moment = area < 0 ? -moment : moment;
        x.front = area < 0 ? -on_front : on_front;
    };
    auto section_at = [&](double s, double a, double h, Section& x) {
        gp_Pnt p0;
        profile_frame(curve, GCPnts_AbscissaPoint(1e-12, along, s, u0).Parameter(), p0, x.inward, x.bend);
        x.p = p0.Translated(gp_Vec(0, 0, 10));
        section_in(a, h, x);
    };
    // Of the line x = 10 (side 0, from (10, 0) to (10, 6)) or x = 0 (side 1, from (0, 6) to
    // (0, 0)), the section at y.
    auto line_section_at = [&](int side, double y, double a, double h, Section& x) {
        x.p = gp_Pnt(side ? 0 : 10, y, 10);
        x.inward = gp_Vec(side ? 1 : -1, 0, 0);
        x.bend = 0;
        section_in(a, h, x);
    };
    for (const Case& c : cases) {
        if (c.profile != block || (c.lines > 0) != lined) continue;
        const double top1 = c.top1 > 0 ? c.top1 : c.top, side1 = c.side1 > 0 ? c.side1 : c.side;
        auto top_at = [&](double s) { return c.top + (top1 - c.top) * s / length; };
        auto side_at = [&](double s) { return c.side + (side1 - c.side) * s / length; };
        original = tangent_block(c.profile);
        BODY* b = kit::make_registered_body(tangent_block(c.profile));
        number_faces(b);
        Gathered g = gather(b);
        EDGE* e = edge_between(b, {10, 6, 10}, {0, 6, 10});
        EDGE* right = edge_between(b, {10, 0, 10}, {10, 6, 10});
        EDGE* left = edge_between(b, {0, 6, 10}, {0, 0, 10});
        ASSERT_TRUE(e && right && left) << c.name;
        ENTITY_LIST l = c.lines == 2 ? list_of({right, e, left}) : c.lines == 1 ? list_of({right, e}) : list_of({e});
        front.clear();
        if (c.lines > 0) {
            BRepAlgoAPI_Section cut(original, gp_Pln(gp_Pnt(5, 0, 0), gp::DX()), Standard_False);
            cut.Approximation(Standard_True);
            cut.Build();
            ASSERT_TRUE(cut.IsDone()) << c.name;
            for (TopExp_Explorer x(cut.Shape(), TopAbs_EDGE); x.More(); x.Next()) {
                BRepAdaptor_Curve t(TopoDS::Edge(x.Current()));
                const int n = 4000;
                for (int i = 0; i <= n; ++i) {
                    gp_Pnt q = t.Value(t.FirstParameter() + (t.LastParameter() - t.FirstParameter()) * i / n);
                    if (q.Y() < 1 && q.Z() > 5 && q.Z() < 10 - 1e-9) front.push_back(q);
                }
            }
            front.emplace_back(5, 0, 10);  // its edge with the top
            std::sort(front.begin(), front.end(), [](const gp_Pnt& x, const gp_Pnt& y) { return x.Z() < y.Z(); });
            ASSERT_GT(front.size(), 100u) << c.name;
        }
        const int first = first_face_of_run(l, e, g);
        ASSERT_GT(first, 0) << c.name;
        const bool top_first = is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[first - 1])));
        const double s1 = top_first ? c.top : c.side, s2 = top_first ? c.side : c.top;
        const double e1 = top_first ? top1 : side1, e2 = top_first ? side1 : top1;
        var_radius *r = c.kind == 4 ? var_rad_rot_ellipse(s1, s2, e1, e2, 0, 0, 1) : var_rad_two_ends(s1, e1),
                   *other = c.kind == 4 ? nullptr : var_rad_two_ends(s2, e2);
        ASSERT_TRUE(Kit::done(api_set_abh_blends(l, r, other, nullptr, nullptr, nullptr, nullptr))) << c.name;
        delete r;
        delete other;
        // By Gauss-Kronrod to 1e-13: to 1e-10 the bulged faces stray by some 6e-6.
        auto volume = [](const TopoDS_Shape& x) { return volume_gk(x, 1e-13); };
        const double before = volume(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(Kit::done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        // The removed volume against the sections integrated along the spline: in pieces between
        // the spline's knots (its curvature's slope jumps there) and a quarter from each end
        // (where the contact crosses onto the line's side and the section's area turns sharply),
        // in steps of about the length over n.
        auto integral = [&](int n) {
            std::vector<double> joins{0, 0.25, length - 0.25, length};
            const Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(curve);
            for (int i = 2; i < spline->NbKnots(); ++i)
                joins.push_back(GCPnts_AbscissaPoint::Length(along, u0, spline->Knot(i), 1e-12));
            std::sort(joins.begin(), joins.end());
            double sum = 0;
            for (std::size_t piece = 0; piece + 1 < joins.size(); ++piece) {
                const double from = joins[piece], span = joins[piece + 1] - from;
                const int m = std::max(8, 2 * int(std::ceil(n * span / length / 2)));
                double part = 0;
                for (int i = 0; i <= m; ++i) {
                    double s = from + span * i / m;
                    Section x;
                    section_at(s, top_at(s), side_at(s), x);
                    part += simpson_weight(i, m) * (x.area - x.bend * x.moment);
                }
                sum += part * span / m / 3;
            }
            return sum;
        };
        const double coarse = integral(64);
        double expected = integral(128);
        EXPECT_NEAR(expected, coarse, 1e-7 * expected) << c.name;
        std::printf("%s: sections by 64 %.9g, by 128 %.9g\n", c.name, coarse, expected);
        // Each line's piece: its section (the same all along, the side swept along the line)
        // from the section plane at the spline's end back to the front face, y = g(z) under it.
        for (int side = 0; side < c.lines; ++side) {
            Section x;
            line_section_at(side, 3, c.top, c.side, x);
            expected += 6 * x.area - x.front;
            std::printf("%s: line %d, section %.9g, front %.3e\n", c.name, side, x.area, x.front);
        }
        const double removed = before - volume(kit::shape_of(b));
        EXPECT_NEAR(removed, expected, 1e-6 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, expected, removed - expected);
        // Every face keeps its mark; the round and its two caps new, each cap its end's section.
        Gathered h = gather(b);
        std::vector<std::pair<gp_Pnt, double>> caps;
        const RoundedFaces faces = rounded_faces(h, false, [&](const TopoDS_Face& f) {
            GProp_GProps cp;
            BRepGProp::SurfaceProperties(f, cp);
            caps.emplace_back(cp.CentreOfMass(), cp.Mass());
        });
        const int capped = c.lines == 0 ? 2 : c.lines == 1 ? 1 : 0;
        std::printf("%s: %d faces new\n", c.name, int(h.faces.count() - faces_before));
        // A line's round in two: its run on to the front face beside it.
        expect_marks_kept(faces, h, faces_before, 1 + 2 * c.lines + capped, capped, c.name);
        for (double s : {0.0, length}) {
            if ((s == 0 && c.lines > 0) || (s == length && c.lines == 2)) continue;
            Section x;
            section_at(s, top_at(s), side_at(s), x);
            bool found = false;
            for (const auto& [centre, area] : caps)
                if (centre.Distance(x.p) < 2 * std::max(top_at(s), side_at(s))) {
                    found = true;
                    EXPECT_NEAR(area, x.area, 1e-6 * x.area) << c.name;
                    std::printf("%s: cap at s = %.3f, area %.9g, section %.9g, error %.2e\n", c.name, s, area, x.area,
                                area - x.area);
                }
            EXPECT_TRUE(found) << c.name;
        }
        // At 12 stations: each contact on its own face (the top, or a side) and on the round, the
        // conic on the round.
        auto off = [](const gp_Pnt& q, const TopoDS_Shape& s) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), s);
            return d.IsDone() ? d.Value() : 1e9;
        };
        auto conic_at = [](const Section& x, double t) {
            double k0 = (1 - t) * (1 - t), k1 = 2 * x.weight * t * (1 - t), k2 = t * t;
            return gp_Pnt((k0 * x.a.XYZ() + k1 * x.apex.XYZ() + k2 * x.b.XYZ()) / (k0 + k1 + k2));
        };
        double worst = 0;
        auto station = [&](const Section& x) {
            worst = std::max({worst, off(x.a, faces.tops), off(x.b, faces.sides), off(x.a, faces.round),
                              off(x.b, faces.round)});
            for (double t : {0.25, 0.5, 0.75}) worst = std::max(worst, off(conic_at(x, t), faces.round));
        };
        for (int j = 0; j < 12; ++j) {
            double s = length * (j + 0.3) / 12;
            Section x;
            section_at(s, top_at(s), side_at(s), x);
            station(x);
        }
        // And along each line, its sections square to it.
        for (int side = 0; side < c.lines; ++side)
            for (int j = 0; j < 12; ++j) {
                Section x;
                line_section_at(side, 6 * (j + 0.3) / 12, c.top, c.side, x);
                station(x);
            }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: sections at 12 stations within %.2e\n", c.name, worst);
        // At each join the same section on both pieces' faces: the line's and the spline's.
        for (int side = 0; side < c.lines; ++side) {
            Section x;
            line_section_at(side, 6, c.top, c.side, x);
            int holding = 0;
            double within = 0;
            for (TopExp_Explorer f(faces.round, TopAbs_FACE); f.More(); f.Next()) {
                double w = 0;
                for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) w = std::max(w, off(conic_at(x, t), f.Current()));
                if (w < 2e-5) {
                    ++holding;
                    within = std::max(within, w);
                }
            }
            EXPECT_EQ(holding, 2) << c.name << ", join " << side;
            std::printf("%s: join %d, the section on %d faces within %.2e\n", c.name, side, holding, within);
        }
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsOfABulgedSideStopInTheSectionPlanes) { expect_rounds_of_a_lofted_side(TangentTop::bulged); }

TEST_F(Blends, ConicRoundsOfADrawnInSideStopInTheSectionPlanes) { expect_rounds_of_a_lofted_side(TangentTop::pinched); }

TEST_F(Blends, ConicRoundsOfABulgedChainMeetInTheSectionPlanes) {
    expect_rounds_of_a_lofted_side(TangentTop::bulged, true);
}

TEST_F(Blends, ConicFillsRunRoundTheFootOfARoundedBoss) {
    // A plate 20 x 20 x 2 with a boss 10 x 10 x 5 on it at (5, 5), its vertical edges rounded 2:
    // the boss's foot is a closed concave chain of lines 6 long and quarter arcs, the rounded
    // box's top chain moved. Elliptic and two-sided fillings of a run of it, each edge's
    // filling ending in its section planes, the pieces meeting edge to edge. Measured: validity,
    // the volume (each section carried along a line, round an arc's axis at its centroid's
    // distance), the set-back on the plate at 12 stations and the quarter ellipse there, the
    // tangency along the fillings and across their smooth vertices, the faces' numbers, a save.
    const double quarter = 1 - M_PI / 4, k_centroid = (10 - 3 * M_PI) / (12 - 3 * M_PI);
    const double q = box_quarter, tb = box_chain_length;
    const struct {
        const char* name;
        Section kind;
        double d1, d2;
        double from, to;  // by the chain's arc length from (7, 5, 2) running +x
    } cases[] = {
        {"an elliptic filling round the whole foot", Section::ellipse, 1, 0.5, 0, tb},
        {"a two-sided filling round the whole foot", Section::two_sided, 0.6, 1.2, 0, tb},
        {"an elliptic filling of a line and the arcs beside it", Section::ellipse, 0.8, 1.3, -M_PI, 6 + M_PI},
    };
    auto at = [](double s, gp_Vec& out) {
        gp_Vec in;
        gp_Pnt p = box_chain_at(s, in).Translated(gp_Vec(5, 5, -8));
        out = -in;
        return p;
    };
    for (const auto& c : cases) {
        TopoDS_Shape boss = BRepPrimAPI_MakeBox(gp_Pnt(5, 5, 2), 10, 10, 5).Shape();
        BRepFilletAPI_MakeFillet round(boss);
        for (TopExp_Explorer x(boss, TopAbs_EDGE); x.More(); x.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(x.Current());
            if (std::abs(BRep_Tool::Pnt(TopExp::FirstVertex(e)).Z() - BRep_Tool::Pnt(TopExp::LastVertex(e)).Z()) > 1)
                round.Add(2, e);
        }
        BRepAlgoAPI_Fuse fuse(BRepPrimAPI_MakeBox(20, 20, 2).Shape(), round.Shape());
        fuse.SimplifyResult();
        BODY* b = kit::make_registered_body(fuse.Shape());
        const double base = exact_volume(b);
        std::set<std::string> numbers_before;
        {
            Gathered g = gather(b);
            for (int i = 0; i < g.faces.count(); ++i)
                if (!marks_of(g.faces[i]).empty()) numbers_before.insert(marks_of(g.faces[i]));
        }
        ENTITY_LIST seq, edges = gather(b).edges, l;
        gp_Vec out;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_through(edges, at(3, out)), seq))) << c.name;
        ASSERT_EQ(seq.count(), 8) << c.name;
        // The edges of the run, by their middles; each line's and arc's part of the volume.
        double added = 0, top = -1;
        std::vector<std::pair<double, double>> run;  // the run's edges by arc length
        for (int k = 0; k < 8; ++k)
            for (double shift : {-tb, 0.0}) {
                double s0 = (k / 2) * q + (k % 2) * 6 + shift, s1 = s0 + (k % 2 ? M_PI : 6);
                if (s0 >= c.from - 1e-9 && s1 <= c.to + 1e-9) run.emplace_back(s0, s1);
            }
        std::sort(run.begin(), run.end());
        for (auto [s0, s1] : run) {
            EDGE* e = edge_through(seq, at(0.5 * (s0 + s1), out));
            ASSERT_TRUE(e) << c.name << " at " << s0;
            l.add(e);
        }
        ASSERT_EQ(l.count(), static_cast<int>(run.size())) << c.name;
        if (c.kind == Section::ellipse)
            ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(c.d1, c.d2, c.d1, c.d2, 0, 0, 1)))) << c.name;
        else
            ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(c.d1, c.d1), var_rad_two_ends(c.d2, c.d2)))) << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        // The set-back on the plate, one of the two; the other up the boss.
        top = to_face_boundary(b, at(0.5 * (run[0].first + run[0].second), out), out, 2);
        EXPECT_TRUE(std::abs(top - c.d1) < 1e-6 || std::abs(top - c.d2) < 1e-6) << c.name << ": " << top;
        const double up = c.d1 * c.d2 / top, area = quarter * c.d1 * c.d2;
        for (auto [s0, s1] : run)
            added += s1 - s0 > 5 ? area * (s1 - s0) : area * M_PI / 2 * (2 + k_centroid * top);
        EXPECT_NEAR(exact_volume(b) - base, added, 1e-7 * added) << c.name;
        // Twelve stations along the run: the set-back on the plate, the quarter ellipse.
        double worst = 0, section_error = 0;
        for (int k = 0; k < 12; ++k) {
            double s = c.from + (k + 0.5) / 12 * (c.to - c.from);
            for (auto [s0, s1] : run)
                if (std::abs(s - s0) < 0.05 || std::abs(s - s1) < 0.05) s += 0.1;
            gp_Pnt p = at(s, out);
            double t = to_face_boundary(b, p, out, 2);
            EXPECT_NEAR(t, top, 1e-6) << c.name << ", station " << k;
            worst = std::max(worst, std::abs(t - top));
            for (double phi : {M_PI / 8, M_PI / 4, 3 * M_PI / 8}) {
                gp_Pnt x = p.Translated(top * (1 - std::cos(phi)) * out + gp_Vec(0, 0, up * (1 - std::sin(phi))));
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(x).Vertex(), kit::shape_of(b));
                ASSERT_TRUE(d.IsDone()) << c.name;
                EXPECT_LT(d.Value(), 1e-6) << c.name << ", section at " << s;
                section_error = std::max(section_error, d.Value());
            }
        }
        // Tangency where the fillings meet the plate, the boss and each other.
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, ef);
        double crease = 0;
        int contacts = 0, seams = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            TopoDS_Face two[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
            int made = 0;
            for (const TopoDS_Face& f : two) {
                BRepAdaptor_Surface sf(f);
                made += sf.GetType() != GeomAbs_Plane &&
                        !(sf.GetType() == GeomAbs_Cylinder && std::abs(sf.Cylinder().Radius() - 2) < 1e-9);
            }
            const TopoDS_Edge& e = TopoDS::Edge(ef.FindKey(i));
            if (!made || BRep_Tool::Degenerated(e)) continue;
            double angle = crease_along(e, two);
            if (angle > 0.1) continue;  // a filling's end in its section plane
            crease = std::max(crease, angle);
            ++contacts;
            seams += made == 2;
        }
        EXPECT_EQ(contacts, 2 * l.count() + seams) << c.name;
        EXPECT_EQ(seams, l.count() - (c.to - c.from < tb - 1e-9)) << c.name;
        EXPECT_LT(crease, 1e-6) << c.name;
        std::set<std::string> numbered;
        Gathered after = gather(b);
        for (int i = 0; i < after.faces.count(); ++i)
            if (!marks_of(after.faces[i]).empty()) numbered.insert(marks_of(after.faces[i]));
        for (const std::string& m : numbers_before) EXPECT_TRUE(numbered.count(m)) << c.name << ": " << m;
        expect_read_back_whole(b, c.name);
        std::printf("%s: added %.9f for %.9f, set-backs %.2e off, sections %.2e off, crease %.2e over %d\n", c.name,
                    exact_volume(b) - base, added, worst, section_error, crease, contacts);
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsMeetingAtASmoothVertexStepThere) {
    // Two 5 x 10 x 10 boxes side by side, fused: the top front edge is two lines meeting at
    // (5, 0, 10), one chain. An ellipse on the first, a two-sided round (or a kernel round) on
    // the second: each stops in the plane x = 5, where the body steps from one section to the
    // other, closed by a cap of the area the two do not share.
    const double quarter = 1 - M_PI / 4;
    struct Case {
        const char* name;
        double a1, a2;  // the first line's set-backs
        int kind;       // the second line's: 1 a two-sided round b1, b2; 0 a round b1
        double b1, b2;
    } cases[] = {
        {"an ellipse meeting a two-sided round", 1.5, 1, 1, 0.6, 1.2},
        {"an ellipse meeting a round", 0.8, 1.4, 0, 1.1, 1.1},
    };
    for (const Case& c : cases) {
        TopoDS_Shape two = BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(5, 10, 10).Shape(),
                                            BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 5, 10, 10).Shape()).Shape();
        BODY* b = kit::make_registered_body(two);
        const double base = exact_volume(b);
        EDGE* e1 = edge_between(b, {0, 0, 10}, {5, 0, 10});
        EDGE* e2 = edge_between(b, {5, 0, 10}, {10, 0, 10});
        ASSERT_TRUE(e1 && e2) << c.name;
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(e1, seq))) << c.name;
        ASSERT_EQ(seq.count(), 2) << c.name;
        ENTITY_LIST l1 = list_of({e1}), l2 = list_of({e2});
        ASSERT_TRUE(done(set_laws(l1, var_rad_rot_ellipse(c.a1, c.a2, c.a1, c.a2, 0, 0, 1)))) << c.name;
        if (c.kind == 1) ASSERT_TRUE(done(set_laws(l2, var_rad_two_ends(c.b1, c.b1), var_rad_two_ends(c.b2, c.b2)))) << c.name;
        else ASSERT_TRUE(done(api_set_const_rounds(l2, c.b1))) << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        const double removed = quarter * (c.a1 * c.a2 + c.b1 * c.b2) * 5;
        EXPECT_NEAR(base - exact_volume(b), removed, 1e-7 * removed) << c.name;
        // The set-backs on the top at 12 stations, each line's one of its two all along; the
        // other down the front.
        double top[2] = {to_face_boundary(b, gp_Pnt(2.5, 0, 10), gp_Vec(0, 1, 0), 10),
                         to_face_boundary(b, gp_Pnt(7.5, 0, 10), gp_Vec(0, 1, 0), 10)};
        EXPECT_TRUE(std::abs(top[0] - c.a1) < 1e-6 || std::abs(top[0] - c.a2) < 1e-6) << c.name << ": " << top[0];
        EXPECT_TRUE(std::abs(top[1] - c.b1) < 1e-6 || std::abs(top[1] - c.b2) < 1e-6) << c.name << ": " << top[1];
        double worst = 0;
        for (int k = 0; k < 12; ++k) {
            double x = (k + 0.5) / 12 * 10;
            worst = std::max(worst, std::abs(to_face_boundary(b, gp_Pnt(x, 0, 10), gp_Vec(0, 1, 0), 10) - top[x > 5]));
        }
        EXPECT_LT(worst, 1e-6) << c.name;
        // The cap in the plane x = 5: by the depth w below the top, at y in from the front.
        const double front[2] = {c.a1 * c.a2 / top[0], c.b1 * c.b2 / top[1]};
        auto inside = [&](int k, double y, double w) {
            if (y >= top[k] || w >= front[k]) return false;
            double u = (y - top[k]) / top[k], v = (w - front[k]) / front[k];
            return u * u + v * v > 1;
        };
        const int n = 3000;
        const double h = 1.6;
        double differ = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double y = (i + 0.5) / n * h, w = (j + 0.5) / n * h;
                differ += inside(0, y, w) != inside(1, y, w);
            }
        differ *= h * h / (double(n) * n);
        double cap = 0;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
            BRepAdaptor_Surface sf(TopoDS::Face(x.Current()));
            if (sf.GetType() != GeomAbs_Plane || !sf.Plane().Axis().Direction().IsParallel(gp::DX(), 1e-9) ||
                std::abs(sf.Plane().Location().X() - 5) > 1e-9)
                continue;
            Bnd_Box box;
            BRepBndLib::Add(x.Current(), box);
            double x0, y0, z0, x1, y1, z1;
            box.Get(x0, y0, z0, x1, y1, z1);
            if (y1 < 2 && z0 > 8) cap += exact_area(x.Current());  // not the boxes' shared wall
        }
        EXPECT_NEAR(cap, differ, 2e-3 * differ) << c.name;
        // Tangency where each round meets the top and the front.
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, ef);
        double crease = 0;
        int contacts = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            TopoDS_Face f[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
            if (BRepAdaptor_Surface(f[0]).GetType() == GeomAbs_Plane && BRepAdaptor_Surface(f[1]).GetType() == GeomAbs_Plane)
                continue;
            double angle = crease_along(TopoDS::Edge(ef.FindKey(i)), f);
            if (angle > 0.1) continue;  // the cap's edges and the rounds' ends
            crease = std::max(crease, angle);
            ++contacts;
        }
        EXPECT_GE(contacts, 4) << c.name;
        EXPECT_LT(crease, 1e-6) << c.name;
        std::printf("%s: removed %.9f for %.9f, set-backs %.2e off, cap %.6f for %.6f, crease %.2e over %d\n", c.name,
                    base - exact_volume(b), removed, worst, cap, differ, crease, contacts);
        api_delent(b);
    }
}

TEST_F(Blends, AChamferEndingWhereARoundEndsIsMadeApartFromIt) {
    // A chamfer of 0.8 on the top front edge x 0..len, a round R1 on the post at x = y = 0 that
    // it ends on, fixed at once: each made alone and the body keeps what both keep, the chamfer
    // running on along none of the edges the round's end makes tangent to it. Removed: the
    // chamfer's prism and the round's strip, less what both take, by an integral over the
    // round's section.
    double overlap = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        double y = (i + 0.5) / n * 0.8;
        overlap += (0.8 - y) * (1 - std::sqrt(1 - (1 - y) * (1 - y)));
    }
    overlap *= 0.8 / n;
    const struct {
        const char* name;
        bool corner;  // on the rounded corner (the edge part of its top chain), else a plain box
        double len;
    } cases[] = {{"part of the rounded corner's chain", true, 7}, {"a plain box's edge", false, 10}};
    for (const auto& c : cases) {
        BODY* b = c.corner ? rounded_corner() : box(10, 10, 10);
        EDGE* line = edge_between(b, {0, 0, 10}, {c.len, 0, 10});
        EDGE* post = edge_between(b, {0, 0, 0}, {0, 0, 10});
        ASSERT_TRUE(line && post) << c.name;
        ENTITY_LIST l = list_of({line}), k = list_of({post});
        ASSERT_TRUE(done(api_set_const_chamfers(l, 0.8, 0.8)));
        ASSERT_TRUE(done(api_set_const_rounds(k, 1)));
        const double base = exact_volume(b);
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        const double removed = 0.32 * c.len + (1 - M_PI / 4) * 10 - overlap;
        EXPECT_NEAR(base - exact_volume(b), removed, 1e-8) << c.name;
        // Nothing taken off the top edge along y that the round's end meets.
        for (double y : {3.0, 6.0, 9.0}) {
            gp_Vec in(1, 0, 0);
            EXPECT_LT(to_face_boundary(b, gp_Pnt(0, y, 10), in, 10), 0) << c.name << " at y " << y;
        }
        std::printf("%s: removed %.9f for %.9f\n", c.name, base - exact_volume(b), removed);
        api_delent(b);
    }
}

TEST_F(Blends, AChamferOnPartOfAChainWithAWholeClosedChainsBlendIsMadeBeside) {
    // The rounded box's bottom chain blended whole, a chamfer 0.8 on one line of its top chain:
    // the chamfer is the prism 0.32 by 6 stopping in the line's end planes; the bottom strip is
    // its section (area, centroid's distance from the side faces) along the four lines and, by
    // Pappus, swept about each R2 corner at its centroid.
    struct Case {
        const char* name;
        bool chamfer;
        double d, area, centroid;
    };
    const double corner = 1 - M_PI / 4;
    for (const Case& c : {Case{"round 1", false, 1, corner, (5.0 / 6 - M_PI / 4) / corner},
                          Case{"chamfer 0.5", true, 0.5, 0.125, 0.5 / 3}}) {
        BODY* b = rounded_box();
        EDGE* line = edge_between(b, {2, 0, 10}, {8, 0, 10});
        ENTITY_LIST bottom, l = list_of({line});
        ASSERT_TRUE(line) << c.name;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(b, {2, 0, 0}, {8, 0, 0}), bottom))) << c.name;
        ASSERT_EQ(bottom.count(), 8) << c.name;
        ASSERT_TRUE(done(api_set_const_chamfers(l, 0.8, 0.8))) << c.name;
        if (c.chamfer) ASSERT_TRUE(done(api_set_const_chamfers(bottom, c.d, c.d))) << c.name;
        else ASSERT_TRUE(done(api_set_const_rounds(bottom, c.d))) << c.name;
        const double base = exact_volume(b);
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        const double removed = 0.32 * 6 + c.area * (4 * 6 + 4 * (M_PI / 2) * (2 - c.centroid));
        EXPECT_NEAR(base - exact_volume(b), removed, 1e-6) << c.name;
        // The chamfer's set-back on the top, and nothing taken off the arcs beside the line.
        EXPECT_NEAR(to_face_boundary(b, gp_Pnt(5, 0, 10), gp_Vec(0, 1, 0), 10), 0.8, 1e-9) << c.name;
        for (double cx : {2.0, 8.0}) {
            double a = (cx > 5 ? -0.25 : -0.75) * M_PI;
            gp_Pnt p(cx + 2 * std::cos(a), 2 + 2 * std::sin(a), 10);
            EXPECT_LT(to_face_boundary(b, p, gp_Vec(-std::cos(a), -std::sin(a), 0), 10), 0) << c.name << " " << cx;
        }
        std::printf("a chamfer beside a whole closed chain's %s: removed %.9f for %.9f\n", c.name,
                    base - exact_volume(b), removed);
        api_delent(b);
    }
}

TEST_F(Blends, AChamferOnPartOfAChainWithAWholeClosedChainOfDifferentRoundsIsMadeBeside) {
    // The rounded box's bottom chain rounded 1 whole but on some edges with radii of their own,
    // a chamfer 0.8 on one line of its top chain: the chamfer is the prism 0.32 by 6 stopping in
    // the line's end planes; the bottom the kernel's round of the whole chain with those radii,
    // passing from one to the next over a fifth of the shorter edge on either side of their
    // vertex; a law laid over consecutive edges runs over them from its start.
    const double q = box_quarter, total = box_chain_length, h = 0.2 * M_PI;
    const double quarter = 1 - M_PI / 4, k_centroid = (10 - 3 * M_PI) / (12 - 3 * M_PI);
    struct Own {
        double from, to, r, r1;  // on the chain's arc length, as for its top; r to r1 along it
    };
    struct Case {
        const char* name;
        std::vector<Own> own;
    } cases[] = {
        {"one line 1.5", {{0, 6, 1.5, 1.5}}},
        {"an arc 1.5, the opposite arc 0.8", {{6, q, 1.5, 1.5}, {2 * q + 6, 3 * q, 0.8, 0.8}}},
        {"a line 0.7 and the arc after it 1.4", {{q, q + 6, 0.7, 0.7}, {q + 6, 2 * q, 1.4, 1.4}}},
        {"a law 1 to 1.5 over a line and an arc", {{0, q, 1, 1.5}}},
        {"a law 1.3 to 0.9 over an arc and a line, a line 1.2",
         {{q + 6, 2 * q + 6, 1.3, 0.9}, {3 * q, 3 * q + 6, 1.2, 1.2}}},
    };
    std::vector<double> ends;  // the chain's vertices
    for (int k = 0; k <= 8; ++k) ends.push_back((k / 2) * q + (k % 2) * 6);
    auto bottom_at = [](double s, gp_Vec& in) {
        gp_Pnt p = box_chain_at(s, in);
        return gp_Pnt(p.X(), p.Y(), 0);
    };
    for (const Case& c : cases) {
        // The blend of the edge at `where`, its radius at s (a law's line carried on past its
        // ends): null for the round 1.
        auto blend_at = [&](double where) -> const Own* {
            where = std::fmod(where + total, total);
            for (const Own& o : c.own)
                if (where > o.from && where < o.to) return &o;
            return nullptr;
        };
        auto radius = [&](const Own* o, double s) {
            if (!o) return 1.0;
            double d = std::remainder(s - o->from, total);
            return o->r + (o->r1 - o->r) * d / (o->to - o->from);
        };
        // The radius asked at s; lo and hi bound it where two blends meet (joint).
        auto law = [&](double s, bool& joint, double& lo, double& hi) {
            joint = false;
            for (double v : ends) {
                double d = std::remainder(s - v, total);
                const Own *before = blend_at(v - 1e-6), *after = blend_at(v + 1e-6);
                if (std::abs(d) >= h || before == after) continue;
                joint = true;
                double rb = radius(before, s), ra = radius(after, s);
                lo = std::min({rb, ra, radius(before, v), radius(after, v)});
                hi = std::max({rb, ra, radius(before, v), radius(after, v)});
                double u = (d + h) / (2 * h);
                return rb + (ra - rb) * u * u * (3 - 2 * u);
            }
            return radius(blend_at(s), s);
        };
        // A body with the blends laid: with the chamfer, or the bottom alone.
        auto laid = [&](bool chamfer) {
            BODY* b = rounded_box();
            EDGE* line = edge_between(b, {2, 0, 10}, {8, 0, 10});
            ENTITY_LIST bottom, l = list_of({line});
            EXPECT_TRUE(done(api_smooth_edge_seq(edge_between(b, {2, 0, 0}, {8, 0, 0}), bottom))) << c.name;
            EXPECT_EQ(bottom.count(), 8) << c.name;
            if (chamfer) {
                EXPECT_TRUE(done(api_set_const_chamfers(l, 0.8, 0.8))) << c.name;
            }
            EXPECT_TRUE(done(api_set_const_rounds(bottom, 1))) << c.name;
            for (const Own& o : c.own) {
                ENTITY_LIST edges;
                EDGE* first = nullptr;
                for (std::size_t k = 0; k + 1 < ends.size(); ++k)
                    if (ends[k] >= o.from - 1e-9 && ends[k + 1] <= o.to + 1e-9) {
                        gp_Vec in;
                        EDGE* e = edge_through(bottom, bottom_at(0.5 * (ends[k] + ends[k + 1]), in));
                        EXPECT_TRUE(e) << c.name;
                        edges.add(e);
                        if (!first) first = e;
                    }
                if (o.r == o.r1) {
                    EXPECT_TRUE(done(api_set_const_rounds(edges, o.r))) << c.name;
                } else {
                    EXPECT_TRUE(done(api_set_var_blends(edges, o.r, o.r1, 0, 0, nullptr, first, nullptr))) << c.name;
                }
            }
            return b;
        };
        BODY* b = laid(true);
        BODY* alone = laid(false);
        const double base = exact_volume(b);
        ENTITY_LIST whole = list_of({b}), whole_alone = list_of({alone});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        ASSERT_TRUE(done(api_fix_blends(whole_alone))) << c.name;
        EXPECT_TRUE(valid(alone)) << c.name;
        // The chamfer's set-back on the top, and nothing taken off the arcs beside the line.
        EXPECT_NEAR(to_face_boundary(b, gp_Pnt(5, 0, 10), gp_Vec(0, 1, 0), 10), 0.8, 1e-9) << c.name;
        for (double cx : {2.0, 8.0}) {
            double a = (cx > 5 ? -0.25 : -0.75) * M_PI;
            gp_Pnt p(cx + 2 * std::cos(a), 2 + 2 * std::sin(a), 10);
            EXPECT_LT(to_face_boundary(b, p, gp_Vec(-std::cos(a), -std::sin(a), 0), 10), 0) << c.name << " " << cx;
        }
        // The radius at 12 stations of each bottom edge, measured as the set-back on the bottom:
        // each edge's own, or between the two where they meet; off the joints as the bottom
        // rounded alone.
        double worst = 0, apart = 0;
        for (std::size_t k = 0; k + 1 < ends.size(); ++k)
            for (int j = 0; j < 12; ++j) {
                double s = ends[k] + (j + 0.5) / 12 * (ends[k + 1] - ends[k]), lo = 0, hi = 0;
                bool joint;
                double want = law(s, joint, lo, hi);
                gp_Vec in;
                gp_Pnt p = bottom_at(s, in);
                double r = to_face_boundary(b, p, in, 0);
                if (joint) {
                    EXPECT_GT(r, lo - 0.01) << c.name << " at " << s;
                    EXPECT_LT(r, hi + 0.01) << c.name << " at " << s;
                    continue;
                }
                EXPECT_NEAR(r, want, 0.01) << c.name << " at " << s;
                worst = std::max(worst, std::abs(r - want));
                double r_alone = to_face_boundary(alone, p, in, 0);
                EXPECT_NEAR(r, r_alone, 0.01) << c.name << " at " << s;
                apart = std::max(apart, std::abs(r - r_alone));
            }
        // The volume: the chamfer's prism, and along the bottom a line's quarter section, around
        // an arc (Pappus) the section at its centroid's distance from the arc's axis.
        double removed = 0.32 * 6;
        const int steps = 4000;
        for (int k = 0; k < steps; ++k) {
            double s = (k + 0.5) / steps * total, lo, hi;
            bool joint, arc = std::fmod(s, q) > 6;
            double r = law(s, joint, lo, hi);
            removed += quarter * r * r * (arc ? (2 - r * k_centroid) / 2 : 1) * total / steps;
        }
        const double taken = base - exact_volume(b), taken_alone = base - exact_volume(alone);
        EXPECT_NEAR(taken, removed, 2e-3 * removed) << c.name;
        EXPECT_NEAR(taken - taken_alone, 0.32 * 6, 1e-6) << c.name;
        std::printf("a chamfer beside a whole closed chain of %s: worst radius error %.2e, %.2e from the bottom "
                    "alone; removed %.6f for %.6f, the bottom alone %.6f\n",
                    c.name, worst, apart, taken, removed, taken_alone + 0.32 * 6);
        api_delent(b);
        api_delent(alone);
    }
}

TEST_F(Blends, AChamferOnPartOfAChainWithOneLawOnAWholeClosedChainIsRefused) {
    // One law on every edge of a closed chain starts and ends at one vertex: refused, the body
    // and its marks kept.
    BODY* b = rounded_box();
    EDGE* line = edge_between(b, {2, 0, 10}, {8, 0, 10});
    ENTITY_LIST bottom, l = list_of({line});
    ASSERT_TRUE(line);
    ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(b, {2, 0, 0}, {8, 0, 0}), bottom)));
    ASSERT_EQ(bottom.count(), 8);
    ASSERT_TRUE(done(api_set_const_chamfers(l, 0.8, 0.8)));
    ASSERT_TRUE(done(api_set_var_blends(bottom, 1, 1.5, 0, 0, nullptr, static_cast<EDGE*>(bottom[0]), nullptr)));
    const State before = state_of(b);
    ENTITY_LIST whole = list_of({b});
    outcome o = api_fix_blends(whole);
    EXPECT_EQ(o.error_number(), KIT_BLEND_APART);
    EXPECT_STRNE(find_err_mess(o.error_number()), "");
    EXPECT_TRUE(state_of(b) == before);
    // Without the chamfer the kernel fails on that law too, the jump where it starts and ends.
    ENTITY_LIST chamfered = list_of({line});
    ASSERT_TRUE(done(api_delete_blends(chamfered)));
    const State kept = state_of(b);
    outcome alone = api_fix_blends(whole);
    EXPECT_EQ(alone.error_number(), KIT_BLEND_FAILED);
    EXPECT_TRUE(state_of(b) == kept);
    api_delent(b);
}

TEST_F(Blends, WrongCallsAreRefused) {
    BODY* b = box(10, 10, 10);
    EDGE* e = edge_between(b, {0, 0, 0}, {10, 0, 0});
    ENTITY_LIST empty, l = list_of({e}), body = list_of({b});
    EXPECT_EQ(api_set_const_rounds(empty, 1).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_set_const_rounds(l, 0).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_set_const_rounds(l, -1).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_set_const_chamfers(l, 0, 1).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_set_const_rounds(body, 1).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_fix_blends(body).error_number(), KIT_NO_PENDING_BLEND);
    EXPECT_EQ(api_blend_graph(b, l).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_smooth_edge_seq(nullptr, l).error_number(), KIT_BAD_ARGUMENT);
    // The sequence's first edge must be one of its edges.
    EDGE* other = edge_between(b, {0, 10, 0}, {10, 10, 0});
    EXPECT_EQ(api_set_var_blends(l, 1, 2, 0, 0, nullptr, other, nullptr).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_FALSE(kit_has_pending_blend(e));
    // A round too large for the box fails in the kernel: the body and its marks stay.
    ASSERT_TRUE(done(api_set_const_rounds(l, 20)));
    State before = state_of(b);
    EXPECT_EQ(api_fix_blends(l).error_number(), KIT_BLEND_FAILED);
    EXPECT_TRUE(state_of(b) == before);
    api_delent(b);
}

TEST_F(Blends, PendingBlendsSavedAndReadBackFixTheSame) {
    auto set = [](BODY* b) {
        ENTITY_LIST r = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
        EXPECT_TRUE(done(api_set_var_blends(r, 1, 3, 0, 0, nullptr, static_cast<EDGE*>(r[0]), nullptr)));
        ENTITY_LIST c = list_of({edge_between(b, {10, 20, 0}, {10, 20, 30})});
        EXPECT_TRUE(done(api_set_const_chamfers(c, 1, 2)));
    };
    BODY* at_once = box(10, 20, 30);
    set(at_once);
    BODY* saved = box(10, 20, 30);
    set(saved);
    FILE* f = std::tmpfile();
    ASSERT_TRUE(done(api_save_entity_list(f, 1, list_of({saved}))));
    api_delent(saved);
    std::rewind(f);
    ENTITY_LIST back;
    ASSERT_TRUE(done(api_restore_entity_list(f, 1, back)));
    std::fclose(f);
    ASSERT_EQ(back.count(), 1);
    auto* read = static_cast<BODY*>(back[0]);
    EXPECT_EQ(pending(read), 2);
    ENTITY_LIST a = list_of({at_once}), r = list_of({read});
    ASSERT_TRUE(done(api_fix_blends(a)));
    ASSERT_TRUE(done(api_fix_blends(r)));
    EXPECT_EQ(fingerprint(read), fingerprint(at_once));
    EXPECT_NEAR(volume_of(read), volume_of(at_once), 1e-9);
    api_delent(at_once);
    api_delent(read);
}

// Every fault point of set, graph and fix: the body, its marks and the counts as they were.
TEST_F(Blends, TheFaultSweepLeavesTheBodyAsItWas) {
    for (long n = 1; n < 200; ++n) {
        BODY* b = box(10, 20, 30);
        number_faces(b);
        EDGE* pre = edge_between(b, {0, 0, 0}, {10, 0, 0});
        ENTITY_LIST p = list_of({pre});
        ASSERT_TRUE(done(api_set_const_chamfers(p, 1, 1)));
        State before = state_of(b);
        kit_counts counts = kit_live_counts();
        ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
        kit_test_fail_at(n);
        outcome o = api_set_const_rounds(l, 2);
        ENTITY_LIST graph;
        if (o.ok()) o = api_blend_graph(l[0], graph);
        if (o.ok()) o = api_fix_blends(graph);
        bool fired = kit_test_fault_fired();
        kit_test_fail_at(0);
        if (!fired) {
            ASSERT_TRUE(done(o));
            EXPECT_EQ(pending(b), 0);
            api_delent(b);
            break;
        }
        EXPECT_EQ(o.error_number(), KIT_INJECTED_FAULT) << n;
        State after = state_of(b);
        // A fault after the set leaves its new mark; the rest as it was.
        if (after.pending == before.pending + 1) {
            ENTITY_LIST undo = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
            ASSERT_TRUE(done(api_delete_blends(undo)));
            after = state_of(b);
        }
        EXPECT_TRUE(after == before) << n;
        EXPECT_TRUE(kit_live_counts() == counts) << n;
        api_delent(b);
    }
}

}  // namespace

namespace {

TEST_F(Blends, FunctionalRadiusThroughThreePointsHasEachRadiusAtItsStation) {
    BODY* b = box(10, 10, 30);
    number_faces(b);
    EDGE* e = edge_between(b, {0, 0, 0}, {0, 0, 30});
    ENTITY_LIST l = list_of({e});
    bs3_curve curve = nullptr;
    EDGE *first = nullptr, *final = nullptr;
    ASSERT_TRUE(done(api_smooth_edges_to_curve(l, curve, first, final)));
    position at[3] = {position(0, 0, 0), position(0, 0, 12), position(0, 0, 30)};
    double radii[3] = {1, 2.5, 1.5};
    bs2_curve law = rad_fcn_from_positions(curve, 3, at, radii);
    ASSERT_TRUE(law);
    var_radius* radius = var_rad_functional(law);
    ASSERT_TRUE(radius);
    ASSERT_TRUE(done(api_set_abh_blends(l, radius, nullptr, nullptr, curve, first, final)));
    delete radius;
    bs3_curve_delete(curve);
    ASSERT_TRUE(done(api_fix_blends(l)));
    EXPECT_TRUE(valid(b));
    bool down = e->start_pos().z() > 15;  // the law runs from the edge's start
    for (int k = 0; k < 3; ++k) {
        double z = down ? 30 - at[k].z() : at[k].z();
        EXPECT_NEAR(contact_at(b, z), radii[k], 1e-3) << k;
    }
    // Between the points, at 11 stations, the round follows the law curve itself.
    for (int k = 0; k <= 10; ++k) {
        double f = k / 10.0, lo = bs2_curve_range(law).start_pt(), hi = bs2_curve_range(law).end_pt();
        for (int i = 0; i < 80; ++i) {
            double t = 0.5 * (lo + hi);
            (bs2_curve_position(t, law).u < f ? lo : hi) = t;
        }
        double r = bs2_curve_position(0.5 * (lo + hi), law).v;
        EXPECT_NEAR(contact_at(b, down ? 30 - 30 * f : 30 * f), r, 1e-3) << f;
    }
    bs2_curve_delete(law);
    api_delent(b);
}

TEST_F(Blends, LawCurvesThatAreNoGraphAreRefused) {
    position graph[3] = {position(0, 1, 0), position(5, 2, 0), position(10, 1.5, 0)};
    position loop[3] = {position(0, 1, 0), position(10, 2, 0), position(5, 1.5, 0)};
    bs3_curve g = bs3_curve_interp(3, graph, unit_vector(1, 0, 0), unit_vector(1, 0, 0), 1e-6, nullptr);
    bs3_curve n = bs3_curve_interp(3, loop, unit_vector(1, 0, 0), unit_vector(-1, 0, 0), 1e-6, nullptr);
    ASSERT_TRUE(g && n);
    bs2_curve law = rad_fcn_from_bs3_curve(g);
    ASSERT_TRUE(law);
    par_pos start = bs2_curve_position(bs2_curve_range(law).start_pt(), law);
    EXPECT_NEAR(start.u, 0, 1e-9);
    EXPECT_NEAR(start.v, 1, 1e-9);
    EXPECT_EQ(rad_fcn_from_bs3_curve(n), nullptr);
    EXPECT_EQ(rad_fcn_from_bs3_curve(nullptr), nullptr);
    bs2_curve_delete(law);
    bs3_curve_delete(g);
    bs3_curve_delete(n);
}

// A corner's three edges rounded at three radii, through one or two staging sheets.
TEST_F(Blends, VertexBlendsThroughSheets) {
    struct Case {
        double r[3];
        bool two_sheets;
        int second_error;  // the second sheet's fix
    } cases[] = {{{1.5, 1.5, 1.5}, false, 0}, {{1, 2, 3}, false, 0}, {{1, 1, 1}, true, 0}, {{1, 2, 2}, true, 0},
                 {{1, 2, 1.5}, true, 0}};
    for (const Case& c : cases) {
        BODY* b = box(10, 20, 30);
        number_faces(b);
        EDGE* e[3] = {edge_between(b, {0, 0, 0}, {10, 0, 0}), edge_between(b, {0, 0, 0}, {0, 20, 0}),
                      edge_between(b, {0, 0, 0}, {0, 0, 30})};
        VERTEX* v = e[0]->start()->geometry()->coords().x() < 1e-9 ? e[0]->start() : e[0]->end();
        for (int k = 0; k < 3; ++k) {
            ENTITY_LIST one = list_of({e[k]});
            ASSERT_TRUE(done(api_set_const_rounds(one, c.r[k])));
        }
        ENTITY_LIST l1 = list_of({e[0]}), l2;
        if (c.two_sheets) l2 = list_of({e[1], e[2]});
        else {
            ASSERT_TRUE(done(api_set_vblend_auto(v, 1.0, 2, 0)));
            l1.add(e[1]);
            l1.add(e[2]);
            l1.add(v);
        }
        ENTITY *s1 = nullptr, *s2 = nullptr, *w1 = nullptr, *w2 = nullptr;
        ASSERT_TRUE(done(api_make_blend_sheet(l1, s1)));
        if (c.two_sheets) {
            ASSERT_TRUE(done(api_make_blend_sheet(l2, s2)));
        }
        ASSERT_TRUE(done(api_make_blend_wire(s1, b, w1)));
        ASSERT_TRUE(done(api_complete_blends(w1, s1, b)));
        if (c.two_sheets) {
            ASSERT_TRUE(done(api_make_blend_wire(s2, b, w2)));
            if (c.second_error) {
                // Refused: the first sheet's result and the second's marks stay.
                State before = state_of(b);
                EXPECT_EQ(api_complete_blends(w2, s2, b).error_number(), c.second_error);
                EXPECT_TRUE(state_of(b) == before);
                EXPECT_EQ(pending(b), 2);
                api_delent(b);
                continue;
            }
            ASSERT_TRUE(done(api_complete_blends(w2, s2, b)));
        }
        EXPECT_TRUE(valid(b));
        EXPECT_EQ(pending(b), 0);
        if (!c.two_sheets && c.r[0] == c.r[1]) {
            double r = c.r[0], removed = r * r * r * (1 - M_PI / 6);
            for (double len : {10.0, 20.0, 30.0}) removed += (1 - M_PI / 4) * r * r * (len - r);
            EXPECT_NEAR((6000 - volume_of(b)) / removed, 1, 1e-9);
        }
        // The second sheet's chain of two radii is one law: no arcs at its ends.
        if (c.two_sheets && c.r[1] != c.r[2]) {
            api_delent(b);
            continue;
        }
        // Each far end face shows its edge's radius: the round's section there is a quarter arc.
        GProp_GProps p;
        BRepGProp::VolumeProperties(kit::shape_of(b), p);
        double removed = 6000 - p.Mass();
        EXPECT_GT(removed, 0);
        for (int k = 0; k < 3; ++k) {
            double far[3] = {10, 20, 30};
            gp_Pnt probe(k == 0 ? far[0] : 0, k == 1 ? far[1] : 0, k == 2 ? far[2] : 0);
            // On the end face through probe, the arc's points lie r from the edge's line.
            double best = 1e9;
            Gathered g = gather(b);
            for (int i = 0; i < g.edges.count(); ++i) {
                BRepAdaptor_Curve a(TopoDS::Edge(kit::shape_of(g.edges[i])));
                if (a.GetType() != GeomAbs_Circle) continue;
                if (a.Circle().Location().Coord(k + 1) - probe.Coord(k + 1) != 0) continue;
                best = std::min(best, std::abs(a.Circle().Radius() - c.r[k]));
            }
            EXPECT_LT(best, 1e-9) << k;
        }
        api_delent(b);
    }
}

// Pending blends of every kind on the body's edges and vertices, by their saved name.
int pending_anywhere(BODY* body) {
    int n = 0;
    ENTITY_LIST all;
    api_get_edges(body, all);
    api_get_vertices(body, all);
    for (int i = 0; i < all.count(); ++i)
        for (ATTRIB* a = find_attrib(all[i]); a; a = find_next_attrib(a))
            n += std::string(a->type_name()) == "pending_blend";
    return n;
}

TEST_F(Blends, DeletingBlendsTakesTheirVertexBlendsToo) {
    struct Case {
        const char* name;
        int list;   // 0 the body, 1 the corner's edges, 2 the vertex, 3 an edge away from the corner
        int left;   // pending blends left on edges and vertices
    } cases[] = {{"body", 0, 0}, {"edges", 1, 0}, {"vertex", 2, 3}, {"far edge", 3, 4}};
    for (const Case& c : cases) {
        BODY* b = box(10, 20, 30);
        EDGE* e[3] = {edge_between(b, {0, 0, 0}, {10, 0, 0}), edge_between(b, {0, 0, 0}, {0, 20, 0}),
                      edge_between(b, {0, 0, 0}, {0, 0, 30})};
        EDGE* far = edge_between(b, {10, 20, 30}, {0, 20, 30});
        VERTEX* v = e[0]->start()->geometry()->coords().x() < 1e-9 ? e[0]->start() : e[0]->end();
        ENTITY_LIST corner = list_of({e[0], e[1], e[2]});
        ASSERT_TRUE(done(api_set_const_rounds(corner, 1.5)));
        ASSERT_TRUE(done(api_set_vblend_auto(v, 1.0, 2, 0)));
        ASSERT_TRUE(done(api_set_vblend_auto(v, 1.0, 2, 0)));  // once only
        EXPECT_EQ(pending_anywhere(b), 4) << c.name;
        ENTITY_LIST l = c.list == 0 ? list_of({b}) : c.list == 1 ? corner : c.list == 2 ? list_of({v}) : list_of({far});
        ASSERT_TRUE(done(api_delete_blends(l))) << c.name;
        EXPECT_EQ(pending_anywhere(b), c.left) << c.name;
        EXPECT_EQ(pending(b), c.list == 0 || c.list == 1 ? 0 : 3) << c.name;
        api_delent(b);
    }
}

TEST_F(Blends, EntityPairsRoundTheirEdgeOfTheConvexityAsked) {
    BODY* b = box(10, 20, 30);
    EDGE* e = edge_between(b, {0, 0, 0}, {0, 0, 30});
    ENTITY_LIST faces;
    ASSERT_TRUE(done(api_get_faces(e, faces)));
    ASSERT_EQ(faces.count(), 2);
    State before = state_of(b);
    struct Refused {
        int convexity;
        double radius;
    } refused[] = {{2, 1}, {0, 1}, {1, 0}};
    for (const Refused& r : refused) {
        EXPECT_EQ(api_set_ee_cr_blend(b, faces[0], faces[1], r.convexity, position(0, 0, 5), r.radius).error_number(),
                  KIT_BLEND_NO_PAIR);
        EXPECT_TRUE(state_of(b) == before);
    }
    Gathered g = gather(b);
    ENTITY* apart = nullptr;  // a face that does not touch the edge
    for (int i = 0; i < g.faces.count(); ++i)
        if (faces.lookup(g.faces[i]) < 0) {
            ENTITY_LIST edges;
            api_get_edges(g.faces[i], edges);
            if (edges.lookup(e) < 0 && !apart) {
                TopTools_IndexedMapOfShape m1, m2;
                TopExp::MapShapes(kit::shape_of(g.faces[i]), TopAbs_EDGE, m1);
                TopExp::MapShapes(kit::shape_of(faces[0]), TopAbs_EDGE, m2);
                bool touch = false;
                for (int k = 1; k <= m1.Extent(); ++k) touch = touch || m2.Contains(m1(k));
                if (!touch) apart = g.faces[i];
            }
        }
    ASSERT_TRUE(apart);
    EXPECT_EQ(api_set_ee_cr_blend(b, faces[0], apart, 1, position(0, 0, 5), 1).error_number(), KIT_BLEND_NO_PAIR);
    ASSERT_TRUE(done(api_set_ee_cr_blend(b, faces[0], faces[1], 1, position(0, 0, 5), 2)));
    EXPECT_TRUE(kit_has_pending_blend(e));
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(done(api_fix_blends(whole)));
    EXPECT_NEAR(6000 - volume_of(b), (1 - M_PI / 4) * 4 * 30, 1e-7);
    api_delent(b);
}

TEST_F(Blends, InstructionsAreRecordedSavedAndChangeNoShape) {
    BODY* b = box(10, 20, 30);
    EDGE* e = edge_between(b, {0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(api_set_inst_blend(b, e, 0).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_set_inst_blend(b, b, 1).error_number(), KIT_BAD_ARGUMENT);
    ASSERT_TRUE(done(api_set_inst_blend(b, e, 3)));
    EXPECT_EQ(kit_blend_instruction(e), 3);
    EXPECT_FALSE(kit_has_pending_blend(e));
    ENTITY_LIST whole = list_of({b});
    EXPECT_EQ(api_fix_blends(whole).error_number(), KIT_NO_PENDING_BLEND);
    // Saved and read back, and kept through a round of another edge.
    FILE* f = std::tmpfile();
    ASSERT_TRUE(done(api_save_entity_list(f, 1, whole)));
    std::rewind(f);
    ENTITY_LIST back;
    ASSERT_TRUE(done(api_restore_entity_list(f, 1, back)));
    std::fclose(f);
    auto* read = static_cast<BODY*>(back[0]);
    EDGE* again = edge_between(read, {0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(kit_blend_instruction(again), 3);
    ENTITY_LIST other = list_of({edge_between(read, {10, 20, 0}, {10, 20, 30})});
    ASSERT_TRUE(done(api_set_const_rounds(other, 1)));
    ASSERT_TRUE(done(api_fix_blends(other)));
    EXPECT_EQ(kit_blend_instruction(edge_between(read, {0, 0, 0}, {10, 0, 0})), 3);
    EXPECT_NEAR(volume_of(b), 6000, 1e-9);
    api_delent(b);
    api_delent(read);
}

}  // namespace

namespace {

// Every fault point of the sheet staging and of an entity-pair round: the body, its marks and
// the counts as they were, the staging left to the body.
TEST_F(Blends, TheFaultSweepOverSheetsAndPairs) {
    for (int path = 0; path < 2; ++path)
        for (long n = 1; n < 300; ++n) {
            kit_counts counts = kit_live_counts();
            BODY* b = box(10, 20, 30);
            number_faces(b);
            EDGE* e = edge_between(b, {0, 0, 0}, {0, 0, 30});
            ENTITY_LIST l = list_of({e}), faces;
            ASSERT_TRUE(done(api_get_faces(e, faces)));
            if (path == 0) {
                ASSERT_TRUE(done(api_set_const_rounds(l, 2)));
            }
            State before = state_of(b);
            kit_test_fail_at(n);
            outcome o(0);
            if (path == 0) {
                ENTITY *sheet = nullptr, *wire = nullptr;
                o = api_make_blend_sheet(l, sheet);
                if (o.ok()) o = api_make_blend_wire(sheet, b, wire);
                if (o.ok()) o = api_complete_blends(wire, sheet, b);
            } else {
                o = api_set_ee_cr_blend(b, faces[0], faces[1], 1, position(0, 0, 5), 2);
                ENTITY_LIST whole = list_of({b});
                if (o.ok()) o = api_fix_blends(whole);
            }
            bool fired = kit_test_fault_fired();
            kit_test_fail_at(0);
            if (!fired) {
                ASSERT_TRUE(done(o));
                EXPECT_NEAR(6000 - volume_of(b), (1 - M_PI / 4) * 4 * 30, 1e-7);
                EXPECT_EQ(pending(b), 0);
                api_delent(b);
                break;
            }
            EXPECT_EQ(o.error_number(), KIT_INJECTED_FAULT) << path << " " << n;
            State after = state_of(b);
            // The pair's round may stand set when the fault came in the fix.
            if (path == 1 && after.pending == 1) {
                ASSERT_TRUE(done(api_delete_blends(l)));
                after = state_of(b);
            }
            EXPECT_TRUE(after.print == before.print && after.marks == before.marks && after.volume == before.volume &&
                        after.pending == before.pending)
                << path << " " << n;
            // Staging made by the steps that passed goes with the body.
            api_delent(b);
            EXPECT_TRUE(kit_live_counts() == counts) << path << " " << n;
        }
}

}  // namespace

namespace {

// The body's face that passes through the point.
ENTITY* face_through(BODY* body, gp_Pnt p) {
    Gathered g = gather(body);
    for (int i = 0; i < g.faces.count(); ++i) {
        BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), kit::shape_of(g.faces[i]));
        if (d.IsDone() && d.Value() < 1e-9) return g.faces[i];
    }
    return nullptr;
}

// Pending blends held by the body itself.
int pending_on_body(BODY* body) {
    int n = 0;
    for (ATTRIB* a = find_attrib(body); a; a = find_next_attrib(a)) n += std::string(a->type_name()) == "pending_blend";
    return n;
}

// The round's section between faces at the interior angle theta: the kite less the ball's sector.
double round_section(double theta, double r) { return r * r / std::tan(theta / 2) - r * r * (M_PI - theta) / 2; }

// A plane profile of lines and arcs, each arc given by its middle point.
TopoDS_Face profile(const std::vector<std::vector<gp_Pnt>>& pieces) {
    BRepBuilderAPI_MakeWire wire;
    for (const std::vector<gp_Pnt>& p : pieces)
        if (p.size() == 2) wire.Add(BRepBuilderAPI_MakeEdge(p[0], p[1]).Edge());
        else wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(p[0], p[1], p[2]).Value()).Edge());
    return BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True).Face();
}

// The profile's prism of height h along z, or its turn about z from an angle; copied, as the
// kit takes no shape whose parts a maker still shares.
TopoDS_Shape profile_prism(const std::vector<std::vector<gp_Pnt>>& pieces, double h) {
    return BRepBuilderAPI_Copy(BRepPrimAPI_MakePrism(profile(pieces), gp_Vec(0, 0, h)).Shape()).Shape();
}
TopoDS_Shape profile_turned(const std::vector<std::vector<gp_Pnt>>& pieces, double from = 0,
                            double turn = 2 * M_PI) {
    gp_Trsf start;
    start.SetRotation(gp::OZ(), from);
    TopoDS_Shape placed = BRepBuilderAPI_Transform(profile(pieces), start, Standard_True).Shape();
    return BRepBuilderAPI_Copy(BRepPrimAPI_MakeRevol(placed, gp::OZ(), turn).Shape()).Shape();
}

// Over points of the body's faces that are cylinders of radius r: the axis lies at r from each
// of the two surfaces, on the side the convexity asks. The count of faces so checked.
int rounds_measured(BODY* b, const Handle(Geom_Surface) surfaces[2], int convexity, double r) {
    int n = 0;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
        BRepAdaptor_Surface a(TopoDS::Face(x.Current()));
        if (a.GetType() != GeomAbs_Cylinder || std::abs(a.Cylinder().Radius() - r) > 1e-9) continue;
        ++n;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) {
                double u = a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * i / 4;
                double v = a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * j / 4;
                gp_Pnt q;
                gp_Vec du, dv;
                a.D1(u, v, q, du, dv);
                gp_Vec n_out = du.Crossed(dv).Normalized();
                if (x.Current().Orientation() == TopAbs_REVERSED) n_out.Reverse();
                // The ball's centre: into the material for a cut, out of it for a fill.
                gp_Pnt c = q.Translated(n_out * (convexity == 1 ? -r : r));
                for (int k = 0; k < 2; ++k) {
                    GeomAPI_ProjectPointOnSurf to(c, surfaces[k]);
                    EXPECT_TRUE(to.NbPoints() > 0 && std::abs(to.LowerDistance() - r) < 1e-9)
                        << k << " " << (to.NbPoints() ? to.LowerDistance() : -1);
                }
            }
    }
    return n;
}

TEST_F(Blends, PairRoundsBetweenFacesAcrossAChamfer) {
    const double d = 1, k = std::sqrt(0.75), h = 10 * k;
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        gp_Pnt on[2];  // a point of each face
        int convexity;
        double r, theta, length;
        double sign;  // -1 the round takes its section away, +1 fills it
        double chamfer;  // the section of the chamfer the body has at the corner
    } cases[] = {
        {"box corner, convex", [&] { return prism_over({{0, 0}, {10, 0}, {10, 20 - d}, {10 - d, 20}, {0, 20}}, 30); },
         {{10, 5, 5}, {5, 20, 5}}, 1, 3, M_PI / 2, 30, -1, d * d / 2},
        {"L-block inner corner, concave",
         [&] { return prism_over({{0, 0}, {10, 0}, {10, 4}, {4 + d, 4}, {4, 4 + d}, {4, 10}, {0, 10}}, 8); },
         {{8, 4, 2}, {4, 8, 2}}, 2, 2.5, M_PI / 2, 8, +1, d * d / 2},
        {"L-block of thin walls, inner corner, concave",
         [&] { return prism_over({{0, 0}, {10, 0}, {10, 1}, {1 + d, 1}, {1, 1 + d}, {1, 10}, {0, 10}}, 8); },
         {{8, 1, 2}, {1, 8, 2}}, 2, 2.5, M_PI / 2, 8, +1, d * d / 2},
        {"triangle tip, convex",
         [&] { return prism_over({{0, 0}, {10, 0}, {5 + d / 2, h - d * k}, {5 - d / 2, h - d * k}}, 10); },
         {{7.5, h / 2, 5}, {2.5, h / 2, 5}}, 1, 1, M_PI / 3, 10, -1, d * d * k / 2},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        ENTITY* f[2] = {face_through(b, c.on[0]), face_through(b, c.on[1])};
        ASSERT_TRUE(f[0] && f[1]) << c.name;
        double before = exact_volume(b);
        Handle(Geom_Surface) surfaces[2] = {BRep_Tool::Surface(TopoDS::Face(kit::shape_of(f[0]))),
                                            BRep_Tool::Surface(TopoDS::Face(kit::shape_of(f[1])))};
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, f[0], f[1], c.convexity, position(0, 0, 1), c.r))) << c.name;
        EXPECT_EQ(pending_on_body(b), 1) << c.name;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        double change = (round_section(c.theta, c.r) - c.chamfer) * c.length;
        EXPECT_NEAR((exact_volume(b) - before) * c.sign, change, 1e-8 * before) << c.name;
        EXPECT_EQ(rounds_measured(b, surfaces, c.convexity, c.r), 1) << c.name;
        // The end planes stay where they were: every vertex between them, every face square to
        // the prism's axis on one of them.
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_VERTEX); x.More(); x.Next()) {
            double z = BRep_Tool::Pnt(TopoDS::Vertex(x.Current())).Z();
            EXPECT_TRUE(z >= -1e-12 && z <= c.length + 1e-12) << c.name << " vertex at z = " << z;
        }
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
            BRepAdaptor_Surface a(TopoDS::Face(x.Current()));
            if (a.GetType() != GeomAbs_Plane || !a.Plane().Axis().Direction().IsParallel(gp::DZ(), 1e-12)) continue;
            double z = a.Plane().Location().Z();
            EXPECT_LT(std::min(std::abs(z), std::abs(z - c.length)), 1e-12) << c.name << " end plane at z = " << z;
        }
        api_delent(b);
    }
}

// A half disc 10 high whose corners between its flat and its arc are chamfered, its faces by the
// round of radius 3 between the flat and the arc, and the same profile built directly with the
// ball's arc.
struct ChamferedHalfDisc {
    static constexpr double R = 10, r = 3, h = 10;
    BODY* b = nullptr;
    ENTITY* flat = nullptr;
    ENTITY* arc = nullptr;
    TopoDS_Shape rounded;

    ChamferedHalfDisc() {
        const double phi = 10 * M_PI / 180;
        const gp_Pnt centre(R, 0, 0), top(R, R, 0), start(1, 0, 0), end(19, 0, 0);
        const gp_Pnt p(R + R * std::cos(phi), R * std::sin(phi), 0), q(R - R * std::cos(phi), R * std::sin(phi), 0);
        b = kit::make_registered_body(profile_prism({{start, end}, {end, p}, {p, top, q}, {q, start}}, h));
        flat = face_through(b, {5, 0, 5});
        arc = face_through(b, {R, R, 5});
        // The ball's centre at r over the flat and R - r from the arc's axis, on the help point's side.
        const gp_Pnt c(R + std::sqrt((R - r) * (R - r) - r * r), r, 0);
        const gp_Pnt on_flat(c.X(), 0, 0), on_arc = centre.Translated(gp_Vec(centre, c).Normalized() * R);
        const gp_Pnt middle =
            c.Translated((gp_Vec(c, on_flat).Normalized() + gp_Vec(c, on_arc).Normalized()).Normalized() * r);
        rounded = profile_prism({{start, on_flat}, {on_flat, middle, on_arc}, {on_arc, top, q}, {q, start}}, h);
    }
    outcome set() const { return api_set_ee_cr_blend(b, arc, flat, 1, position(18, 1, 5), r); }
};

// The round between the plane and the cylinder against the profile built directly.
TEST_F(Blends, PairRoundsBetweenAPlaneAndACylinder) {
    const ChamferedHalfDisc d;
    ASSERT_TRUE(d.flat && d.arc);
    Handle(Geom_Surface) surfaces[2] = {BRep_Tool::Surface(TopoDS::Face(kit::shape_of(d.flat))),
                                        BRep_Tool::Surface(TopoDS::Face(kit::shape_of(d.arc)))};
    ASSERT_TRUE(done(d.set()));
    ENTITY_LIST whole = list_of({d.b});
    ASSERT_TRUE(done(api_fix_blends(whole)));
    EXPECT_TRUE(valid(d.b));
    EXPECT_EQ(rounds_measured(d.b, surfaces, 1, d.r), 1);
    GProp_GProps g;
    BRepGProp::VolumeProperties(d.rounded, g, 1e-12);
    EXPECT_NEAR(exact_volume(d.b), g.Mass(), 1e-8 * g.Mass());
    api_delent(d.b);
}

// The same round set on the body, the body then turned and moved: the pending round goes with
// it, and the fix rolls the ball on the body where it went. Against the profile built directly
// and moved alike, by what each leaves out of the other.
TEST_F(Blends, PairRoundsSetBeforeTheBodyMovesAreMadeWhereItWent) {
    const ChamferedHalfDisc d;
    ASSERT_TRUE(d.flat && d.arc);
    ASSERT_TRUE(done(d.set()));
    ASSERT_TRUE(
        done(api_apply_transf(d.b, rotate_transf(M_PI / 2, vector(0, 0, 1)) * translate_transf(vector(5, -3, 2)))));
    EXPECT_EQ(pending_on_body(d.b), 1);
    ENTITY_LIST whole = list_of({d.b});
    ASSERT_TRUE(done(api_fix_blends(whole)));
    EXPECT_EQ(pending_on_body(d.b), 0);
    EXPECT_TRUE(valid(d.b));
    gp_Trsf turn, move;
    turn.SetRotation(gp::OZ(), M_PI / 2);
    move.SetTranslation(gp_Vec(5, -3, 2));
    const TopoDS_Shape direct = BRepBuilderAPI_Transform(d.rounded, move * turn, Standard_True).Shape();
    // The body's shape placed by its transform.
    const TopoDS_Shape made = kit::shape_of(d.b).Moved(TopLoc_Location(kit::data(d.b).pending));
    GProp_GProps g, over, under;
    BRepGProp::VolumeProperties(direct, g, 1e-12);
    BRepGProp::VolumeProperties(BRepAlgoAPI_Cut(made, direct).Shape(), over, 1e-12);
    BRepGProp::VolumeProperties(BRepAlgoAPI_Cut(direct, made).Shape(), under, 1e-12);
    EXPECT_NEAR(exact_volume(d.b), g.Mass(), 1e-8 * g.Mass());
    EXPECT_LT(std::abs(over.Mass()), 1e-8 * g.Mass());
    EXPECT_LT(std::abs(under.Mass()), 1e-8 * g.Mass());
    api_delent(d.b);
}

// A cylinder whose top edge is chamfered, whole or three quarters of it: the ball runs round a
// circle between the top and the side, against the rounded profile turned directly.
TEST_F(Blends, PairRoundsAlongACircle) {
    struct Case {
        const char* name;
        double r, from, turn;
    } cases[] = {{"large ball", 3, 0, 2 * M_PI},
                 {"small ball", 2, 0, 2 * M_PI},
                 {"three quarters", 3, -M_PI / 2, 1.5 * M_PI}};
    for (const Case& c : cases) {
        const double R = 10, H = 10, d = 1;
        gp_Pnt o(0, 0, 0), a(R, 0, 0), b(R, 0, H - d), e(R - d, 0, H), t(0, 0, H);
        BODY* body =
            kit::make_registered_body(profile_turned({{o, a}, {a, b}, {b, e}, {e, t}, {t, o}}, c.from, c.turn));
        ENTITY* f[2] = {face_through(body, {0, R, 5}), face_through(body, {0, 5, H})};
        ASSERT_TRUE(f[0] && f[1]) << c.name;
        ASSERT_TRUE(done(api_set_ee_cr_blend(body, f[0], f[1], 1, position(0, R, H), c.r))) << c.name;
        ENTITY_LIST whole = list_of({body});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(body)) << c.name;
        gp_Pnt centre(R - c.r, 0, H - c.r), on_side(R, 0, H - c.r), on_top(R - c.r, 0, H);
        gp_Pnt middle = centre.Translated(gp_Vec(1, 0, 1).Normalized() * c.r);
        TopoDS_Shape direct =
            profile_turned({{o, a}, {a, on_side}, {on_side, middle, on_top}, {on_top, t}, {t, o}}, c.from, c.turn);
        GProp_GProps g;
        BRepGProp::VolumeProperties(direct, g, 1e-12);
        EXPECT_NEAR(exact_volume(body), g.Mass(), 1e-8 * g.Mass()) << c.name;
        api_delent(body);
    }
}

// What the kit cannot make is refused when asked, the body, its marks and its pending blends as
// they were: a ball too large for the faces, one meeting the chamfer, the wrong side, parallel
// faces, an edge that no ball of the side asked touches with the face.
TEST_F(Blends, PairRoundsRefusedLeaveTheBody) {
    BODY* b = kit::make_registered_body(prism_over({{0, 0}, {10, 0}, {10, 18}, {8, 20}, {0, 20}}, 30));
    number_faces(b);
    ENTITY* side = face_through(b, {10, 5, 5});
    ENTITY* back = face_through(b, {5, 20, 5});
    ENTITY* opposite = face_through(b, {0, 5, 5});
    EDGE* edge = edge_between(b, {0, 0, 0}, {0, 0, 30});
    ASSERT_TRUE(side && back && opposite && edge) << !side << !back << !opposite << !edge;
    struct Case {
        const char* name;
        ENTITY *first, *second;
        int convexity;
        double r;
        int error;
    } cases[] = {
        {"too large", side, back, 1, 40, KIT_BLEND_NO_PAIR},
        {"into the chamfer", side, back, 1, 3, KIT_BLEND_NO_PAIR},
        {"outside the body", side, back, 2, 4, KIT_BLEND_NO_PAIR},
        {"parallel faces", side, opposite, 1, 5, KIT_BLEND_NO_PAIR},
        {"an edge and a face, no ball inside", edge, back, 1, 4, KIT_BLEND_NO_PAIR},
        {"a face and an edge, no ball outside", back, edge, 2, 4, KIT_BLEND_NO_PAIR},
    };
    State before = state_of(b);
    for (const Case& c : cases) {
        EXPECT_EQ(api_set_ee_cr_blend(b, c.first, c.second, c.convexity, position(9, 19, 5), c.r).error_number(),
                  c.error)
            << c.name;
        EXPECT_TRUE(state_of(b) == before) << c.name;
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
    }
    api_delent(b);
}

// Every fault point of setting and fixing a pair round: the error, the body as it was once the
// pending round set before the fault is deleted, nothing left alive.
TEST_F(Blends, TheFaultSweepOverPairRounds) {
    for (long n = 1; n < 400; ++n) {
        kit_counts counts = kit_live_counts();
        BODY* b = kit::make_registered_body(prism_over({{0, 0}, {10, 0}, {10, 19}, {9, 20}, {0, 20}}, 30));
        number_faces(b);
        ENTITY* side = face_through(b, {10, 5, 5});
        ENTITY* back = face_through(b, {5, 20, 5});
        State before = state_of(b);
        kit_test_fail_at(n);
        outcome o = api_set_ee_cr_blend(b, side, back, 1, position(9, 19, 5), 3);
        ENTITY_LIST whole = list_of({b});
        if (o.ok()) o = api_fix_blends(whole);
        bool fired = kit_test_fault_fired();
        kit_test_fail_at(0);
        if (!fired) {
            ASSERT_TRUE(done(o));
            EXPECT_TRUE(valid(b));
            EXPECT_EQ(pending_on_body(b), 0);
            EXPECT_GT(n, 3);  // faults came in the set, the fix and the carry
            api_delent(b);
            break;
        }
        EXPECT_EQ(o.error_number(), KIT_INJECTED_FAULT) << n;
        if (pending_on_body(b)) {
            ASSERT_TRUE(done(api_delete_blends(whole)));
        }
        EXPECT_TRUE(state_of(b) == before) << n;
        EXPECT_EQ(pending_on_body(b), 0) << n;
        api_delent(b);
        EXPECT_TRUE(kit_live_counts() == counts) << n;
    }
}

// A pending pair round is saved with the body and made after reading back; deleting the body's
// blends takes it away.
TEST_F(Blends, PendingPairRoundsAreSavedAndDeleted) {
    BODY* b = kit::make_registered_body(prism_over({{0, 0}, {10, 0}, {10, 19}, {9, 20}, {0, 20}}, 30));
    ASSERT_TRUE(done(api_set_ee_cr_blend(b, face_through(b, {10, 5, 5}), face_through(b, {5, 20, 5}), 1,
                                         position(9, 19, 5), 3)));
    ENTITY_LIST whole = list_of({b});
    FILE* f = std::tmpfile();
    ASSERT_TRUE(done(api_save_entity_list(f, 1, whole)));
    std::rewind(f);
    ENTITY_LIST back;
    ASSERT_TRUE(done(api_restore_entity_list(f, 1, back)));
    std::fclose(f);
    auto* read = static_cast<BODY*>(back[0]);
    EXPECT_EQ(pending_on_body(read), 1);
    double before = exact_volume(read);
    ASSERT_TRUE(done(api_fix_blends(back)));
    EXPECT_TRUE(valid(read));
    EXPECT_NEAR(before - exact_volume(read), (round_section(M_PI / 2, 3) - 0.5) * 30, 1e-9 * before);
    ASSERT_TRUE(done(api_delete_blends(whole)));
    EXPECT_EQ(pending_on_body(b), 0);
    EXPECT_EQ(api_fix_blends(whole).error_number(), KIT_NO_PENDING_BLEND);
    EXPECT_NEAR(exact_volume(b), before, 1e-9 * before);
    api_delent(b);
    api_delent(read);
}

// The body's edge along z through the point (x, y).
EDGE* edge_along_z(BODY* body, double x, double y, double h) { return edge_between(body, {x, y, 0}, {x, y, h}); }

// Over points of the body's cylinders of radius r: their distance to the line, the largest
// departure from r; the count of faces so sampled.
int rounds_about(BODY* b, const gp_Lin& spine, double r, double& worst) {
    int n = 0;
    worst = 0;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
        BRepAdaptor_Surface a(TopoDS::Face(x.Current()));
        if (a.GetType() != GeomAbs_Cylinder || std::abs(a.Cylinder().Radius() - r) > 1e-9) continue;
        ++n;
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j) {
                double u = a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * i / 6;
                double v = a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * j / 6;
                worst = std::max(worst, std::abs(spine.Distance(a.Value(u, v)) - r));
            }
    }
    return n;
}

// The area between a floor, a wall and the ball of radius r resting on the floor and touching
// the wall's top edge at height D over the floor.
double step_fill(double r, double D) {
    double d = std::sqrt(r * r - (r - D) * (r - D));
    return r * d - 0.5 * (d * std::sqrt(r * r - d * d) + r * r * std::asin(d / r));
}

// Rounds from straight edges: the top edge of a step, of a slot's wall or of a wall leaning
// over the floor, to the floor it does not touch, and a ball resting on both top edges of a
// slot, filled up to it. The volume added against the section's closed form and against a
// prism less the ball's cylinder fused on directly; the blend's points at the radius from the
// spine.
TEST_F(Blends, PairRoundsFromStraightEdges) {
    const double L = 20;
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> profile;
        gp_Pnt edge[2];   // (x, y) of the edges along z, or of a point of the face for the second
        bool face;        // the second entity is the face through edge[1]
        double r;
        gp_Pnt centre;    // of the ball, in the section
        double area;      // the section filled
        std::vector<std::pair<double, double>> holds;  // a polygon of the section that holds the fill
    };
    auto box = [](double x0, double y0, double x1, double y1) {
        return std::vector<std::pair<double, double>>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    };
    // The prism of length L over a polygon of the section.
    auto prism = [&](const std::vector<std::pair<double, double>>& section) {
        BRepBuilderAPI_MakePolygon poly;
        for (auto [x, y] : section) poly.Add(gp_Pnt(x, y, 0));
        poly.Close();
        return BRepBuilderAPI_Copy(
                   BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face(), gp_Vec(0, 0, L))
                       .Shape())
            .Shape();
    };
    const double r1 = 5, d1 = std::sqrt(24.0), r2 = 3, h2 = std::sqrt(5.0);
    const double cap = r2 * r2 * std::acos(h2 / r2) - h2 * std::sqrt(r2 * r2 - h2 * h2);
    const double cap5 = r1 * r1 * std::acos(3 / r1) - 3 * 4;
    // The triangle from the floor's contact to the wall's foot and top, less the ball's
    // segment beyond the chord from the contact to the edge.
    const double r3 = 6, d3 = std::sqrt(35.0), theta = 2 * std::asin(std::sqrt(60.0) / (2 * r3));
    const double over = 0.5 * (8 + d3) * 5 - 0.5 * r3 * r3 * (theta - std::sin(theta));
    Case cases[] = {
        {"step top edge to the floor",
         {{0, -10}, {20, -10}, {20, 4}, {10, 4}, {10, 0}, {0, 0}},
         {{10, 4, 0}, {5, 0, 1}}, true, r1, {10 - d1, r1, 0}, step_fill(r1, 4), box(10 - d1, 0, 10, 4)},
        {"step of a thin plate",
         {{0, -1}, {20, -1}, {20, 4}, {10, 4}, {10, 0}, {0, 0}},
         {{10, 4, 0}, {5, 0, 1}}, true, r1, {10 - d1, r1, 0}, step_fill(r1, 4), box(10 - d1, 0, 10, 4)},
        {"slot wall's top edge to the slot's floor",
         {{0, -10}, {34, -10}, {34, 6}, {24, 6}, {24, 2}, {10, 2}, {10, 6}, {0, 6}},
         {{10, 6, 0}, {17, 2, 1}}, true, r1, {10 + d1, 2 + r1, 0}, step_fill(r1, 4), box(10, 2, 10 + d1, 6)},
        {"slot's two top edges",
         {{0, -10}, {24, -10}, {24, 6}, {14, 6}, {14, 2}, {10, 2}, {10, 6}, {0, 6}},
         {{10, 6, 0}, {14, 6, 0}}, false, r2, {12, 6 + h2, 0}, 4 * 4 - cap, box(10, 2, 14, 6)},
        {"top edges of a slot whose walls lean out",
         {{-90, -70}, {-40, -70}, {-40, -40}, {-62, -40}, {-56, -50}, {-76, -50}, {-70, -40}, {-90, -40}},
         {{-70, -40, 0}, {-62, -40, 0}}, false, r1, {-66, -37, 0}, 140 - cap5, box(-76, -50, -56, -40)},
        {"the edge of a wall leaning over the floor",
         {{-90, -70}, {-40, -70}, {-40, -50}, {-76, -50}, {-68, -55}, {-90, -55}},
         {{-76, -50, 0}, {-85, -55, 1}}, true, r3, {-76 - d3, -49, 0}, over, {{-76 - d3, -55}, {-68, -55}, {-76, -50}}},
    };
    for (const Case& c : cases) {
        TopoDS_Shape shape = prism(c.profile);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = edge_along_z(b, c.edge[0].X(), c.edge[0].Y(), L);
        ENTITY* second = c.face ? face_through(b, gp_Pnt(c.edge[1].X(), c.edge[1].Y(), L / 2))
                                : edge_along_z(b, c.edge[1].X(), c.edge[1].Y(), L);
        ASSERT_TRUE(first && second) << c.name;
        double before = exact_volume(b);
        // Under the ball, in the fill: over the slot nearer the path of a ball sunk between the
        // walls, which does not stand.
        gp_Pnt help(c.centre.X(), c.centre.Y() - c.r - 0.3, L / 2);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(help.X(), help.Y(), help.Z()), c.r)))
            << c.name;
        EXPECT_EQ(pending_on_body(b), 1) << c.name;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_NEAR(exact_volume(b) - before, c.area * L, 1e-8 * before) << c.name;
        // Independently: the prism holding the fill, less the ball's cylinder, fused on.
        TopoDS_Shape fill = BRepAlgoAPI_Cut(prism(c.holds),
                                            BRepPrimAPI_MakeCylinder(gp_Ax2(c.centre, gp::DZ()), c.r, L).Shape())
                                .Shape();
        TopoDS_Shape direct = BRepAlgoAPI_Fuse(shape, fill).Shape();
        GProp_GProps g;
        BRepGProp::VolumeProperties(direct, g, 1e-12);
        expect_same_solid(b, direct, g.Mass(), c.name);
        double worst = 1;
        EXPECT_EQ(rounds_about(b, gp_Lin(c.centre, gp::DZ()), c.r, worst), 1) << c.name;
        EXPECT_LT(worst, 1e-7) << c.name;
        std::printf("%s: volume added %.12g, directly %.12g, closed form %.12g, radius off by %.3g\n", c.name,
                    exact_volume(b) - before, g.Mass() - before, c.area * L, worst);
        api_delent(b);
    }
}

// A drum of the radius from the bottom, 40 high, less what lies over the plane through the
// height on its axis whose normal is up.
TopoDS_Shape tilted_drum(double radius, double bottom, double height, const gp_Dir& up) {
    TopoDS_Shape d = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, bottom), gp::DZ()), radius, 40).Shape();
    TopoDS_Shape above = BRepPrimAPI_MakeHalfSpace(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, height), up)).Face(),
                                                   gp_Pnt(0, 0, height).Translated(gp_Vec(up) * 5))
                             .Solid();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Cut(d, above).Shape()).Shape();
}

gp_Dir tilted_up(double tilt) { return gp_Dir(0, -std::sin(tilt * M_PI / 180), std::cos(tilt * M_PI / 180)); }

// Every ball of the radius inside the drum of radius 10 and height 10 tilted so: the drum
// shrunk by the radius and grown again with its edges rounded.
TopoDS_Shape opened_drum(double tilt, double r) {
    const double R = 10, H = 10;
    gp_Dir up = tilted_up(tilt);
    BRepOffsetAPI_MakeOffsetShape grown;
    grown.PerformByJoin(tilted_drum(R - r, -2 * H + r, H - r / up.Z(), up), r, 1e-9, BRepOffset_Skin, Standard_False,
                        Standard_False, GeomAbs_Arc);
    if (!grown.IsDone()) return TopoDS_Shape();
    return BRepBuilderAPI_MakeSolid(TopoDS::Shell(grown.Shape())).Solid();
}

// The volume of the shape's part over z = -10, away from a drum's bottom.
double above_bottom(const TopoDS_Shape& x) {
    GProp_GProps g;
    BRepGProp::VolumeProperties(
        BRepAlgoAPI_Common(x, BRepPrimAPI_MakeBox(gp_Pnt(-20, -20, -10), gp_Pnt(20, 20, 30)).Shape()).Shape(), g,
        1e-12);
    return g.Mass();
}

// Each point of a face of the body neither plane nor cylinder, moved by the radius into the
// material, lies at the radius from both surfaces: the worst miss, and the faces counted.
double round_faces_off(BODY* b, const Handle(Geom_Surface) surfaces[2], double r, int& blends) {
    double worst = 0;
    blends = 0;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
        BRepAdaptor_Surface a(TopoDS::Face(x.Current()));
        if (a.GetType() == GeomAbs_Plane || a.GetType() == GeomAbs_Cylinder) continue;
        ++blends;
        for (int i = 1; i < 8; ++i)
            for (int j = 1; j < 8; ++j) {
                double u = a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * i / 8;
                double v = a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * j / 8;
                gp_Pnt q;
                gp_Vec du, dv;
                a.D1(u, v, q, du, dv);
                gp_Vec out = du.Crossed(dv).Normalized();
                if (x.Current().Orientation() == TopAbs_REVERSED) out.Reverse();
                gp_Pnt centre = q.Translated(out * -r);
                for (int k = 0; k < 2; ++k) {
                    GeomAPI_ProjectPointOnSurf to(centre, surfaces[k]);
                    worst = std::max(worst, to.NbPoints() ? std::abs(to.LowerDistance() - r) : 1e300);
                }
            }
    }
    return worst;
}

// The drum tilted so, its rim chamfered, less what lies at x < 0 over cut_from.
TopoDS_Shape half_drum(double tilt, double chamfer, double cut_from) {
    const double R = 10, H = 10;
    TopoDS_Shape d = tilted_drum(R, -2 * H, H, tilted_up(tilt));
    TopoDS_Edge rim;
    for (TopExp_Explorer x(d, TopAbs_EDGE); x.More() && rim.IsNull(); x.Next())
        if (BRepAdaptor_Curve(TopoDS::Edge(x.Current())).GetType() == GeomAbs_Ellipse) rim = TopoDS::Edge(x.Current());
    if (rim.IsNull()) return TopoDS_Shape();
    BRepFilletAPI_MakeChamfer cut(d);
    cut.Add(chamfer, rim);
    cut.Build();
    if (!cut.IsDone()) return TopoDS_Shape();
    TopoDS_Shape side = BRepPrimAPI_MakeBox(gp_Pnt(-2 * R, -2 * R, cut_from), gp_Pnt(0, 2 * R, 3 * H)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Cut(cut.Shape(), side).Shape()).Shape();
}

// The pair round of radius r between a drum's side (radius R) and its top (at H), fixed and
// checked valid; the two faces' surfaces as they were before the round.
void round_side_and_top(BODY* b, double R, double H, double r, Handle(Geom_Surface) surfaces[2]) {
    ENTITY* f[2] = {face_through(b, gp_Pnt(R, 0, H / 2)), face_through(b, gp_Pnt(R / 2, 0, H))};
    ASSERT_TRUE(f[0] && f[1]);
    for (int k = 0; k < 2; ++k) surfaces[k] = BRep_Tool::Surface(TopoDS::Face(kit::shape_of(f[k])));
    ASSERT_TRUE(Kit::done(api_set_ee_cr_blend(b, f[0], f[1], 1, position(R - 1, 0, H - 1), r)));
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(Kit::done(api_fix_blends(whole)));
    EXPECT_TRUE(valid(b));
}

// A drum cut by a tilted plane, its rim chamfered: the round between the side and the top runs
// on an ellipse, once round. Against every ball of the radius inside the drum; the blend's
// faces measured against both surfaces.
TEST_F(Blends, PairRoundsBetweenACylinderAndATiltedTop) {
    const double R = 10, H = 10;
    struct Case {
        const char* name;
        double tilt, r, chamfer;
    } cases[] = {
        {"tilted by 15 degrees", 15, 2, 0.5},
        {"tilted by 25 degrees, a larger ball", 25, 3, 0.8},
    };
    for (const Case& c : cases) {
        TopoDS_Shape plain = tilted_drum(R, -2 * H, H, tilted_up(c.tilt));
        TopoDS_Edge rim;
        for (TopExp_Explorer x(plain, TopAbs_EDGE); x.More() && rim.IsNull(); x.Next())
            if (BRepAdaptor_Curve(TopoDS::Edge(x.Current())).GetType() == GeomAbs_Ellipse)
                rim = TopoDS::Edge(x.Current());
        ASSERT_FALSE(rim.IsNull()) << c.name;
        BRepFilletAPI_MakeChamfer cut(plain);
        cut.Add(c.chamfer, rim);
        ASSERT_TRUE(cut.IsDone() || (cut.Build(), cut.IsDone())) << c.name;
        // Independently: every ball of the radius inside the drum, compared above its bottom.
        TopoDS_Shape opened = opened_drum(c.tilt, c.r);
        ASSERT_FALSE(opened.IsNull()) << c.name;
        BODY* b = kit::make_registered_body(BRepBuilderAPI_Copy(cut.Shape()).Shape());
        Handle(Geom_Surface) surfaces[2];
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(round_side_and_top(b, R, H, c.r, surfaces));
        double made = above_bottom(kit::shape_of(b)), direct = above_bottom(opened);
        EXPECT_NEAR(made, direct, 1e-7 * direct) << c.name;
        int blends = 0;
        double worst = round_faces_off(b, surfaces, c.r, blends);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-8) << c.name;
        std::printf("%s: volume %.10g, directly %.10g, radius off by %.3g over %d faces\n", c.name, made, direct,
                    worst, blends);
        api_delent(b);
    }
}

// A half drum's side and tilted top across their chamfer: the ball's path, an ellipse, leaves
// the body across the cut, and the round runs on past it. Against every ball of the radius
// inside the whole drum less the half cut away, over the whole body and either way round; the
// blend's faces measured against both surfaces.
TEST_F(Blends, PairRoundsOnOpenCurvedPathsRunPastTheBody) {
    const double R = 10, H = 10;
    struct Case {
        const char* name;
        double tilt, chamfer, cut_from, r;
    } cases[] = {
        {"a half drum, its lower body whole", 15, 0.5, 0, 2},
        {"a half drum cut over its whole height", 15, 0.5, -3 * H, 2},
        {"a half drum, a larger ball", 25, 0.8, -3 * H, 3},
    };
    for (const Case& c : cases) {
        TopoDS_Shape opened = opened_drum(c.tilt, c.r);
        ASSERT_FALSE(opened.IsNull()) << c.name;
        TopoDS_Shape direct =
            BRepAlgoAPI_Cut(opened, BRepPrimAPI_MakeBox(gp_Pnt(-2 * R, -2 * R, c.cut_from), gp_Pnt(0, 2 * R, 3 * H))
                                        .Shape())
                .Shape();
        TopoDS_Shape shape = half_drum(c.tilt, c.chamfer, c.cut_from);
        ASSERT_FALSE(shape.IsNull()) << c.name;
        BODY* b = kit::make_registered_body(shape);
        Handle(Geom_Surface) surfaces[2];
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(round_side_and_top(b, R, H, c.r, surfaces));
        double made = above_bottom(kit::shape_of(b)), expected = above_bottom(direct);
        EXPECT_NEAR(made, expected, 1e-7 * expected) << c.name;
        // What lies in one and not the other, and as a check of the measure, what the round
        // took.
        auto less = [&](const TopoDS_Shape& x, const TopoDS_Shape& y) {
            BRepAlgoAPI_Cut cut(x, y);
            EXPECT_TRUE(cut.IsDone() && !cut.HasErrors()) << c.name;
            return above_bottom(cut.Shape());
        };
        double apart[2] = {less(kit::shape_of(b), direct), less(direct, kit::shape_of(b))};
        EXPECT_LT(apart[0], 1e-7 * expected) << c.name;
        EXPECT_LT(apart[1], 1e-7 * expected) << c.name;
        EXPECT_NEAR(less(shape, kit::shape_of(b)), above_bottom(shape) - made, 1e-7 * expected) << c.name;
        EXPECT_GT(above_bottom(shape) - made, 1) << c.name;
        int blends = 0;
        double worst = round_faces_off(b, surfaces, c.r, blends);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-8) << c.name;
        std::printf("%s: volume %.10g, directly %.10g, apart %.3g and %.3g, radius off by %.3g over %d faces\n",
                    c.name, made, expected, apart[0], apart[1], worst, blends);
        api_delent(b);
    }
}

// A block whose part x < 10 is cut down to a floor rising along z by the rise from y = 0 over
// its length of 20: the wall's top edge, at (10, 4), runs over the floor.
TopoDS_Shape rising_floor(double rise) {
    const double L = 20;
    TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, -10, 0), gp_Pnt(20, 4, L)).Shape();
    BRepBuilderAPI_MakePolygon poly(gp_Pnt(-1, 0, 0), gp_Pnt(-1, rise, L), gp_Pnt(-1, 10, L), gp_Pnt(-1, 10, 0),
                                    Standard_True);
    TopoDS_Shape notch =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face(), gp_Vec(11, 0, 0)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Cut(block, notch).Shape()).Shape();
}

// The ball's centres over the rising floor at the radius and at the radius from the wall's top
// edge, by the angle about the edge from x.
struct RisingSpine {
    gp_Vec n;  // the floor's normal, out of the body
    double r;
    RisingSpine(double rise, double radius) : n(gp_Vec(0, 1, -rise / 20).Normalized()), r(radius) {}
    gp_Pnt at(double phi) const {
        double y = 4 + r * std::sin(phi);
        return gp_Pnt(10 + r * std::cos(phi), y, (r - n.Y() * y) / n.Z());
    }
    // The nearest of the centres clear of the wall and the top, a quarter about the edge.
    double distance(const gp_Pnt& p) const {
        double best = 1e300, at_best = 0;
        for (int k = 0; k <= 64; ++k) {
            double phi = M_PI / 2 * (1 + k / 64.0), d = p.Distance(at(phi));
            if (d < best) best = d, at_best = phi;
        }
        double lo = std::max(M_PI / 2, at_best - M_PI / 128), hi = std::min(M_PI, at_best + M_PI / 128);
        for (int k = 0; k < 60; ++k) {
            double m1 = lo + (hi - lo) * 0.382, m2 = lo + (hi - lo) * 0.618;
            (p.Distance(at(m1)) < p.Distance(at(m2)) ? hi : lo) = p.Distance(at(m1)) < p.Distance(at(m2)) ? m2 : m1;
        }
        return std::min(best, p.Distance(at(0.5 * (lo + hi))));
    }
};

// The fill by a ball of the radius between the rising floor and the wall's top edge, worked
// out apart: a point outside the block between its ends is filled when no ball of the radius
// clear of the block (the floor and the wall running on past the ends) holds it. The ball
// nearest such a point has its centre over the floor at the radius, on the tube about the
// edge, or on both. Where the block's far end is cut by a cylinder about x, through y = -3 and
// z = L - 40 of radius 40, only points in it count.
bool rising_filled(const RisingSpine& spine, const gp_Pnt& p, bool cylinder_end = false) {
    const double r = spine.r, L = 20;
    const gp_Vec& n = spine.n;
    const double x = p.X(), y = p.Y(), z = p.Z();
    double over = gp_Vec(p.XYZ()).Dot(n);
    if (over <= 0 || x > 10 || y > 4 + r || z < 0) return false;  // in the block, or past the fill
    if (cylinder_end && std::hypot(y + 3, z - (L - 40)) > 40) return false;
    double from_edge = std::hypot(x - 10, y - 4);
    // The centre over the floor under the point, clear of the edge.
    gp_Pnt c = p.Translated(n * (r - over));
    if (over <= 2 * r && std::hypot(c.X() - 10, c.Y() - 4) >= r && c.Y() >= 4) return false;
    // The centre on the tube about the edge through the point, clear of the floor.
    gp_Pnt t(10 + (x - 10) * r / from_edge, 4 + (y - 4) * r / from_edge, z);
    if (from_edge <= 2 * r && t.X() <= 10 && t.Y() >= 4 && gp_Vec(t.XYZ()).Dot(n) >= r) return false;
    return spine.distance(p) > r;
}

// The volume of that fill, summed over cells of a grid of slices, short of a plane across z at
// the end.
double rising_fill(double rise, double r, bool cylinder_end = false, double end = 20) {
    const double L = 20;
    const int slices = cylinder_end ? 80 : 40, across = 300;
    RisingSpine spine(rise, r);
    double volume = 0;
    for (int k = 0; k < slices; ++k) {
        double z = end * (k + 0.5) / slices, floor = rise * z / L;
        const double hx = 2 * r / across, hy = (4 + r - floor) / across;
        for (int i = 0; i < across; ++i)
            for (int j = 0; j < across; ++j) {
                gp_Pnt p(10 - 2 * r + (i + 0.5) * hx, floor + (j + 0.5) * hy, z);
                if (rising_filled(spine, p, cylinder_end)) volume += hx * hy * end / slices;
            }
    }
    return volume;
}

// An edge over a floor rising along it: the ball's centre runs on an elliptic arc that leaves
// the block across its end faces, and the fill stops at them. Against the fill worked out
// apart, ends included; the body as it was under the fill; the blend's faces at the radius
// from the ball's path.
TEST_F(Blends, PairFillsOnOpenCurvedPathsStopAtTheEnds) {
    const double L = 20, top = 4, wall = 10;
    struct Case {
        const char* name;
        double rise;
        gp_Pnt floor, help;
    } cases[] = {
        {"an edge over a floor rising by 1", 1, {5, 0.5, L / 2}, {6, 1.5, L / 2}},
        {"an edge over a floor rising by 3", 3, {5, 1.5, L / 2}, {6, 2.5, L / 2}},
    };
    const double r = 5;
    for (const Case& c : cases) {
        TopoDS_Shape shape = rising_floor(c.rise);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = edge_between(b, gp_Pnt(wall, top, 0), gp_Pnt(wall, top, L));
        ENTITY* second = face_through(b, c.floor);
        ASSERT_TRUE(first && second) << c.name;
        double before = exact_volume(b);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(c.help.X(), c.help.Y(), c.help.Z()), r)))
            << c.name;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        double added = exact_volume(b) - before, apart = rising_fill(c.rise, r);
        EXPECT_NEAR(added, apart, 2e-3 * apart) << c.name;
        EXPECT_GT(apart, 1) << c.name;
        // The same shape: random points about the edge in the body exactly where the block or
        // the fill worked out apart holds them, those near a boundary aside.
        RisingSpine oracle(c.rise, r);
        std::mt19937 random(4421);
        std::uniform_real_distribution<double> ux(wall - r - 0.5, wall + 0.5), uy(-0.5, top + 1.5), uz(0, L);
        int tried = 0, filled = 0, wrong = 0;
        for (int i = 0; i < 1500; ++i) {
            gp_Pnt p(ux(random), uy(random), uz(random));
            double over = gp_Vec(p.XYZ()).Dot(oracle.n);
            const double near = 1e-3;
            if (std::abs(over) < near || p.X() < near || std::abs(p.X() - wall) < near ||
                std::abs(p.Y() - top) < near || p.Z() < near || p.Z() > L - near ||
                std::abs(oracle.distance(p) - r) < near)
                continue;
            bool block = p.X() > wall ? p.Y() < top : over < 0;
            bool fill = rising_filled(oracle, p);
            BRepClass3d_SolidClassifier in(kit::shape_of(b), p, 1e-7);
            ++tried;
            filled += fill;
            wrong += (in.State() == TopAbs_IN) != (block || fill);
        }
        EXPECT_EQ(wrong, 0) << c.name << " of " << tried;
        EXPECT_GT(filled, 5) << c.name;
        std::printf("%s: %d of %d points placed as apart, %d of them filled\n", c.name, tried - wrong, tried,
                    filled);
        // Nothing of the block lost, nothing past its box.
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << c.name;
        Bnd_Box box;
        BRepBndLib::AddOptimal(kit::shape_of(b), box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_GT(z0, -1e-5) << c.name;
        EXPECT_LT(z1, L + 1e-5) << c.name;
        EXPECT_LT(y1, top + 1e-5) << c.name;
        // Points of the new curved faces, at the radius from the ball's path.
        RisingSpine spine(c.rise, r);
        const auto [worst, blends] = off_the_spine(b, spine, r);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-7) << c.name;
        std::printf("%s: volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces\n", c.name,
                    added, apart, worst, blends);
        api_delent(b);
    }
}

// A block whose slot, 4 deep below y = 6 from x = 10, narrows from 4 wide at z = 0 to 3 at
// z = 20: its two top edges meet far past the block's end.
TopoDS_Shape narrowing_slot() {
    TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, -10, 0), gp_Pnt(24, 6, 20)).Shape();
    BRepBuilderAPI_MakePolygon poly(gp_Pnt(10, 2, 0), gp_Pnt(14, 2, 0), gp_Pnt(13, 2, 20), gp_Pnt(10, 2, 20),
                                    Standard_True);
    TopoDS_Shape notch =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face(), gp_Vec(0, 10, 0)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Cut(block, notch).Shape()).Shape();
}

// The ball's centres at the radius from both top edges of the narrowing slot, over it, by the
// angle about the edge along z.
struct SlotSpine {
    double r;
    gp_Lin other{gp_Pnt(14, 6, 0), gp_Dir(-1, 0, 20)};
    bool larger = false;  // the centre at the larger of the two heights
    // The centre at the angle, on the block's side of where the edges meet; false when none.
    bool at(double phi, gp_Pnt& c) const {
        double x = 10 + r * std::cos(phi), y = 6 + r * std::sin(phi);
        // The square distance to the other edge, a quadratic in z.
        auto d2 = [&](double z) { return other.SquareDistance(gp_Pnt(x, y, z)) - r * r; };
        double f0 = d2(0), f1 = d2(1), fm = d2(-1);
        double a = 0.5 * (f1 + fm) - f0, b = 0.5 * (f1 - fm), disc = b * b - 4 * a * f0;
        if (a <= 0 || disc < 0) return false;
        c = gp_Pnt(x, y, (-b + (larger ? 1 : -1) * std::sqrt(disc)) / (2 * a));
        return true;
    }
    double distance(const gp_Pnt& p) const {
        gp_Pnt c;
        auto of = [&](double phi) { return at(phi, c) ? p.Distance(c) : 1e300; };
        double best = 1e300, at_best = 0;
        for (int k = 0; k <= 128; ++k)
            if (double d = of(M_PI * k / 128); d < best) best = d, at_best = M_PI * k / 128;
        double lo = std::max(0.0, at_best - M_PI / 128), hi = std::min(M_PI, at_best + M_PI / 128);
        for (int k = 0; k < 50; ++k) {
            double m1 = lo + (hi - lo) * 0.382, m2 = lo + (hi - lo) * 0.618;
            if (of(m1) < of(m2)) hi = m2;
            else lo = m1;
        }
        return std::min(best, of(0.5 * (lo + hi)));
    }
};

// The fill of a slot 4 deep, 4 wide at z = 0 and narrower by the narrowing at z = 20, under a
// ball on its top edges, worked out apart: the slot's points between the block's ends out of
// every ball centred on the path, summed over cells of a grid of slices.
double slot_fill(const SlotSpine& spine, double narrowing) {
    const double r = spine.r;
    const int slices = 40, across = 160;
    double volume = 0;
    for (int k = 0; k < slices; ++k) {
        double z = 20.0 * (k + 0.5) / slices, w = 4 - narrowing * z / 20;
        const double hx = w / across, hy = 4.0 / across;
        for (int i = 0; i < across; ++i)
            for (int j = 0; j < across; ++j)
                if (spine.distance(gp_Pnt(10 + (i + 0.5) * hx, 2 + (j + 0.5) * hy, z)) > r)
                    volume += hx * hy * 20 / slices;
    }
    return volume;
}

// A ball on the two top edges of a narrowing slot, which meet past the block: its centre runs
// on an ellipse, and the fill stops at the block's ends. Against the fill worked out apart;
// the body as it was under the fill; the blend's faces at the radius from the ball's path.
TEST_F(Blends, PairRoundsBetweenEdgesThatAreNotParallel) {
    const double r = 3;
    TopoDS_Shape shape = narrowing_slot();
    BODY* b = kit::make_registered_body(shape);
    ENTITY* first = edge_between(b, gp_Pnt(10, 6, 0), gp_Pnt(10, 6, 20));
    ENTITY* second = edge_between(b, gp_Pnt(14, 6, 0), gp_Pnt(13, 6, 20));
    ASSERT_TRUE(first && second);
    double before = exact_volume(b);
    ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(12, 6, 10), r)));
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(done(api_fix_blends(whole)));
    EXPECT_TRUE(valid(b));
    double added = exact_volume(b) - before, apart = slot_fill(SlotSpine{r}, 1);
    EXPECT_NEAR(added, apart, 2e-3 * apart);
    EXPECT_LT(volume_left_out(shape, b), 1e-8 * before);
    Bnd_Box box;
    BRepBndLib::AddOptimal(kit::shape_of(b), box, false, false);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_GT(z0, -1e-5);
    EXPECT_LT(z1, 20 + 1e-5);
    EXPECT_LT(y1, 6 + 1e-5);
    SlotSpine spine{r};
    const auto [worst, blends] = off_the_spine(b, spine, r);
    EXPECT_GE(blends, 1);
    EXPECT_LT(worst, 1e-6);
    std::printf("volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces\n", added, apart,
                worst, blends);
    api_delent(b);
}

// A block whose slot, 4 wide and 4 deep below y = 6 from x = 10, has its right wall lowered
// by the drop along its length of 20: the walls' top edges are skew.
TopoDS_Shape skew_slot(double drop) {
    const double L = 20;
    TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, -10, 0), gp_Pnt(24, 6, L)).Shape();
    BRepBuilderAPI_MakePolygon poly(gp_Pnt(14, 6, 0), gp_Pnt(14, 6 - drop, L), gp_Pnt(14, 10, L), gp_Pnt(14, 10, 0),
                                    Standard_True);
    TopoDS_Shape lower =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face(), gp_Vec(11, 0, 0)).Shape();
    TopoDS_Shape cut = BRepAlgoAPI_Cut(block, lower).Shape();
    TopoDS_Shape groove = BRepPrimAPI_MakeBox(gp_Pnt(10, 2, -1), gp_Pnt(14, 10, L + 1)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Cut(cut, groove).Shape()).Shape();
}

// A ball on the two skew top edges of a slot whose right wall drops along it: its centre runs
// on the curve where the tubes about the edges cross, and the fill stops at the block's ends.
// Against the fill worked out apart; the body as it was under the fill; the blend's faces at
// the radius from the ball's path.
TEST_F(Blends, PairRoundsBetweenSkewEdges) {
    struct Case {
        const char* name;
        double drop, r;
    } cases[] = {{"a wall dropping by 1, a ball of 3", 1, 3}, {"a wall dropping by 0.5, a ball of 2.5", 0.5, 2.5}};
    for (const Case& c : cases) {
        const double L = 20;
        TopoDS_Shape shape = skew_slot(c.drop);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = edge_between(b, gp_Pnt(10, 6, 0), gp_Pnt(10, 6, L));
        ENTITY* second = edge_between(b, gp_Pnt(14, 6, 0), gp_Pnt(14, 6 - c.drop, L));
        ASSERT_TRUE(first && second) << c.name;
        double before = exact_volume(b);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(12, 6, L / 2), c.r))) << c.name;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        SlotSpine spine{c.r, gp_Lin(gp_Pnt(14, 6, 0), gp_Dir(0, -c.drop, L)), true};
        double added = exact_volume(b) - before, apart = slot_fill(spine, 0);
        EXPECT_NEAR(added, apart, 2e-3 * apart) << c.name;
        EXPECT_GT(apart, 1) << c.name;
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << c.name;
        Bnd_Box box;
        BRepBndLib::AddOptimal(kit::shape_of(b), box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_GT(z0, -1e-5) << c.name;
        EXPECT_LT(z1, L + 1e-5) << c.name;
        EXPECT_LT(y1, 6 + 1e-5) << c.name;
        const auto [worst, blends] = off_the_spine(b, spine, c.r);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-7) << c.name;
        std::printf("%s: volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces\n", c.name,
                    added, apart, worst, blends);
        api_delent(b);
    }
}

std::vector<std::pair<double, double>> rectangle(double x0, double z0, double x1, double z1) {
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

TopoDS_Face section_face(const std::vector<std::pair<double, double>>& section) {
    BRepBuilderAPI_MakePolygon poly;
    for (auto [x, z] : section) poly.Add(gp_Pnt(x, 0, z));
    poly.Close();
    return BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face();
}

// Even-odd inside the section's polygon, and the distance to its sides.
bool in_section(const std::vector<std::pair<double, double>>& p, double x, double z, double& margin) {
    bool in = false;
    margin = 1e300;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        auto [xi, zi] = p[i];
        auto [xj, zj] = p[j];
        if ((zi > z) != (zj > z) && x < xi + (z - zi) * (xj - xi) / (zj - zi)) in = !in;
        double dx = xj - xi, dz = zj - zi;
        double t = std::clamp(((x - xi) * dx + (z - zi) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
        margin = std::min(margin, std::hypot(x - xi - t * dx, z - zi - t * dz));
    }
    return in;
}

// The shape turned about z.
TopoDS_Shape turned_about_z(const TopoDS_Shape& section, double turn) {
    return BRepBuilderAPI_Copy(BRepPrimAPI_MakeRevol(section, gp::OZ(), turn).Shape()).Shape();
}

// A point of a section at (radius, z) placed at the angle about z.
gp_Pnt at_angle(const gp_Pnt& q, double angle) { return gp_Pnt(q.X() * std::cos(angle), q.X() * std::sin(angle), q.Y()); }

// The body's circular edge about z of that radius at that height, or null.
ENTITY* circle_at(BODY* b, double radius, double z) {
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More(); x.Next()) {
        BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
        if (k.GetType() == GeomAbs_Circle && std::abs(k.Circle().Radius() - radius) < 1e-9 &&
            std::abs(k.Circle().Location().Z() - z) < 1e-9)
            return kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
    }
    return nullptr;
}

// How far a face's points, over a grid of its parameters, are from the radius off the ball's circle.
double off_ball_circle(const BRepAdaptor_Surface& a, const gp_Circ& path, double r) {
    double worst = 0;
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j) {
            gp_Pnt q = a.Value(a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * i / 6,
                               a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * j / 6);
            worst = std::max(worst, std::abs(path.Distance(q) - r));
        }
    return worst;
}

// Rounds from circular edges, about z: a boss's top edge to the plate's floor, the same on a
// quarter of the plate, where the ball leaves across the ends, a bore's top edge to its step,
// and a ball on both top edges of a ring groove, filled up to it. The volume
// against the turned section less the ball's torus fused on directly, and against a closed
// form by the centroid of the section; the blend's points at the radius from the ball's
// circle.
TEST_F(Blends, PairRoundsFromCircularEdges) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> profile;  // (radius, z), turned about z
        gp_Pnt edge[2];  // (radius, z) of the circular edges, or of a point of the face for the second
        bool face;
        double r;
        gp_Pnt centre;  // of the ball, (radius, z)
        std::vector<std::pair<double, double>> holds;  // a rectangle of the section that holds the fill
        double turn = 2 * M_PI;  // of the body and the fill about z, from x
    };
    const double d1 = std::sqrt(24.0), h2 = std::sqrt(5.0);
    Case cases[] = {
        {"a boss's top edge to the plate", {{0, -10}, {30, -10}, {30, 0}, {10, 0}, {10, 4}, {0, 4}},
         {{10, 4, 0}, {20, 0, 0}}, true, 5, {10 + d1, 5, 0}, {{10, 0}, {10 + d1, 4}}},
        {"a quarter boss's top edge to the plate", {{0, -10}, {30, -10}, {30, 0}, {10, 0}, {10, 4}, {0, 4}},
         {{10, 4, 0}, {20, 0, 0}}, true, 5, {10 + d1, 5, 0}, {{10, 0}, {10 + d1, 4}}, M_PI / 2},
        {"a bore's top edge to its step", {{4, -10}, {30, -10}, {30, 4}, {10, 4}, {10, 0}, {4, 0}},
         {{10, 4, 0}, {7, 0, 0}}, true, 5, {10 - d1, 5, 0}, {{10 - d1, 0}, {10, 4}}},
        {"a ring groove's two top edges", {{0, -10}, {30, -10}, {30, 6}, {14, 6}, {14, 2}, {10, 2}, {10, 6}, {0, 6}},
         {{10, 6, 0}, {14, 6, 0}}, false, 3, {12, 6 + h2, 0}, {{10, 2}, {14, 6}}},
    };
    for (const Case& c : cases) {
        TopoDS_Shape shape = turned_about_z(section_face(c.profile), c.turn);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = circle_at(b, c.edge[0].X(), c.edge[0].Y());
        ENTITY* second =
            c.face ? face_through(b, at_angle(c.edge[1], c.turn / 3)) : circle_at(b, c.edge[1].X(), c.edge[1].Y());
        ASSERT_TRUE(first && second) << c.name;
        double before = exact_volume(b);
        gp_Pnt help = at_angle(gp_Pnt(c.centre.X(), c.centre.Y() - c.r - 0.3, 0), c.turn / 3);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(help.X(), help.Y(), help.Z()), c.r)))
            << c.name;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        // Directly: the rectangle turned, less the ball's torus, fused on.
        auto [x0, z0] = c.holds[0];
        auto [x1, z1] = c.holds[1];
        gp_Ax2 frame(gp_Pnt(0, 0, c.centre.Y()), gp::DZ());
        TopoDS_Shape fill = BRepAlgoAPI_Cut(turned_about_z(section_face(rectangle(x0, z0, x1, z1)), c.turn),
                                            BRepPrimAPI_MakeTorus(frame, c.centre.X(), c.r).Shape())
                                .Shape();
        TopoDS_Shape direct = BRepAlgoAPI_Fuse(shape, fill).Shape();
        GProp_GProps g;
        BRepGProp::VolumeProperties(direct, g, 1e-12);
        expect_same_solid(b, direct, g.Mass(), c.name);
        // By the centroid: the rectangle less the ball's disc, summed over a fine grid of the
        // section, each cell turned at its radius.
        double closed = 0;
        const int n = 800;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double x = x0 + (x1 - x0) * (i + 0.5) / n, z = z0 + (z1 - z0) * (j + 0.5) / n;
                if (std::hypot(x - c.centre.X(), z - c.centre.Y()) > c.r)
                    closed += c.turn * x * (x1 - x0) * (z1 - z0) / (double(n) * n);
            }
        EXPECT_NEAR(exact_volume(b) - before, closed, 1e-3 * closed) << c.name;
        // The torus faces made, at the radius from the ball's circle.
        gp_Circ path(frame, c.centre.X());
        double worst = 0;
        int blends = 0;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
            BRepAdaptor_Surface a(TopoDS::Face(x.Current()));
            if (a.GetType() != GeomAbs_Torus) continue;
            ++blends;
            worst = std::max(worst, off_ball_circle(a, path, c.r));
        }
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-7) << c.name;
        std::printf("%s: volume added %.12g, directly %.12g, by the centroid %.12g, radius off by %.3g\n", c.name,
                    exact_volume(b) - before, g.Mass() - before, closed, worst);
        api_delent(b);
    }
}

// A rolling-ball blend about a circular edge of a turned body whose ball runs round a circle no
// wider than itself: the sweep of the ball is the disc (rho - rc)^2 + (z - zc)^2 <= r^2 of the
// section with rho >= 0, turned. A fill adds, and a round cuts away, a region of the section
// less that disc, turned. Against that built apart from its section, a grid of the section,
// random points classified against the section worked out here; the blend's faces at the radius
// from the ball's circle; every other face keeps its number.
struct TurnedPair {
    const char* name;
    std::vector<std::pair<double, double>> profile;  // (radius, z), turned about z
    double edge[2];                                   // (radius, z) of the circular edge
    gp_Pnt face;                                      // (radius, z) of a point of the face
    double r;
    double centre[2];                               // of the ball, (radius, z)
    std::vector<std::pair<double, double>> region;  // filled or cut, before the disc is taken out
    double turn = 2 * M_PI;
};

void expect_turned_pair_blend(const TurnedPair& c, bool fill) {
    TopoDS_Shape shape = turned_about_z(section_face(c.profile), c.turn);
    BODY* b = kit::make_registered_body(shape);
    number_faces(b);
    ENTITY* first = circle_at(b, c.edge[0], c.edge[1]);
    ENTITY* second = face_through(b, at_angle(c.face, c.turn / 3));
    ASSERT_TRUE(first && second) << c.name;
    double before = exact_volume(b);
    const double rc = c.centre[0], zc = c.centre[1];
    // A fill's help point under the ball, a round's at its centre.
    gp_Pnt help = at_angle(gp_Pnt(rc, fill ? zc - c.r - 0.3 : zc, 0), c.turn / 3);
    ASSERT_TRUE(Kit::done(api_set_ee_cr_blend(b, first, second, fill ? 2 : 1, position(help.X(), help.Y(), help.Z()), c.r)))
        << c.name;
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(Kit::done(api_fix_blends(whole))) << c.name;
    EXPECT_EQ(pending_on_body(b), 0) << c.name;
    EXPECT_TRUE(valid(b)) << c.name;
    // Directly: the region less the ball's disc, a plane face, turned and fused on or cut away.
    TopoDS_Face disc = BRepBuilderAPI_MakeFace(
                           BRepBuilderAPI_MakeWire(
                               BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(rc, 0, zc), gp::DY()), c.r)).Edge())
                               .Wire(),
                           Standard_True)
                           .Face();
    TopoDS_Shape section = turned_about_z(BRepAlgoAPI_Cut(section_face(c.region), disc).Shape(), c.turn);
    TopoDS_Shape direct =
        fill ? BRepAlgoAPI_Fuse(shape, section).Shape() : BRepAlgoAPI_Cut(shape, section).Shape();
    GProp_GProps g;
    BRepGProp::VolumeProperties(direct, g, 1e-12);
    expect_same_solid(b, direct, g.Mass(), c.name);
    // By the centroid: the region less the disc over a fine grid, each cell turned at its radius.
    double x0 = 1e300, z0 = 1e300, x1 = -1e300, z1 = -1e300;
    for (auto [x, z] : c.region) x0 = std::min(x0, x), z0 = std::min(z0, z), x1 = std::max(x1, x), z1 = std::max(z1, z);
    double closed = 0, unused = 0;
    const int n = 800;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double x = x0 + (x1 - x0) * (i + 0.5) / n, z = z0 + (z1 - z0) * (j + 0.5) / n;
            if (in_section(c.region, x, z, unused) && std::hypot(x - rc, z - zc) > c.r)
                closed += c.turn * x * (x1 - x0) * (z1 - z0) / (double(n) * n);
        }
    EXPECT_GT(closed, 0) << c.name;
    const double changed = fill ? exact_volume(b) - before : before - exact_volume(b);
    EXPECT_NEAR(changed, closed, (fill ? 1e-3 : 2e-3) * closed) << c.name;
    // Random points against the section, half of them close to the region: in the body's
    // profile, or in the region out of the disc for a fill and not for a round; at the angle of
    // the turn.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> span(-31, 31), height(-11, 11), near_x(x0 - 1, x1 + 1),
        near_z(z0 - 1, z1 + 1), turning(0, c.turn);
    int wrong = 0, tried = 0;
    for (int k = 0; k < 3000; ++k) {
        gp_Pnt p = k % 2 ? gp_Pnt(span(random), span(random), height(random))
                         : at_angle(gp_Pnt(std::max(0.0, near_x(random)), near_z(random), 0), turning(random));
        double rho = std::hypot(p.X(), p.Y()), angle = std::atan2(p.Y(), p.X());
        if (angle < 0) angle += 2 * M_PI;
        double margin = 0, edge = 0;
        bool in = in_section(c.profile, rho, p.Z(), margin);
        double off = std::hypot(rho - rc, p.Z() - zc) - c.r;
        bool blended = in_section(c.region, rho, p.Z(), edge) && off > 0;
        margin = std::min({margin, edge, std::abs(off), rho * std::min(angle, std::abs(c.turn - angle))});
        if (c.turn < 2 * M_PI && angle > c.turn) in = blended = false;
        if (margin < 1e-3) continue;
        ++tried;
        BRepClass3d_SolidClassifier classify(kit::shape_of(b), p, 1e-7);
        wrong += (classify.State() == TopAbs_IN) != (fill ? in || blended : in && !blended);
    }
    EXPECT_GT(tried, 2000) << c.name;
    EXPECT_EQ(wrong, 0) << c.name;
    // The blend's faces at the radius from the ball's circle; every other face keeps its number
    // but, short of a whole turn, the blend's own ends in the turn's end planes within the region.
    gp_Circ path(gp_Ax2(gp_Pnt(0, 0, zc), gp::DZ()), rc);
    double worst = 0;
    int blends = 0;
    Gathered after = gather(b);
    for (int i = 0; i < after.faces.count(); ++i) {
        TopoDS_Face f = TopoDS::Face(kit::shape_of(after.faces[i]));
        BRepAdaptor_Surface a(f);
        if (a.GetType() != GeomAbs_Torus && a.GetType() != GeomAbs_SurfaceOfRevolution) {
            GProp_GProps m;
            BRepGProp::SurfaceProperties(f, m);
            gp_Pnt q = m.CentreOfMass();
            double rho = std::hypot(q.X(), q.Y()), angle = std::atan2(q.Y(), q.X());
            const bool end = c.turn < 2 * M_PI && a.GetType() == GeomAbs_Plane &&
                             (std::abs(angle) < 1e-6 || std::abs(angle - c.turn) < 1e-6) &&
                             in_section(c.region, rho, q.Z(), unused);
            if (!end) {
                EXPECT_NE(marks_of(after.faces[i]), "") << c.name << " face " << i;
            }
            continue;
        }
        ++blends;
        worst = std::max(worst, off_ball_circle(a, path, c.r));
    }
    EXPECT_GE(blends, 1) << c.name;
    EXPECT_LT(worst, 1e-7) << c.name;
    std::printf("%s: volume %s %.12g, directly %.12g, by the centroid %.12g, radius off by %.3g, %d points\n", c.name,
                fill ? "added" : "taken", changed, std::abs(g.Mass() - before), closed, worst, tried);
    api_delent(b);
}

// Fills: the ball on the far side of a boss's top edge or of a bore's top edge from the material,
// the region the section's rectangle from the ball's centre to the wall.
TEST_F(Blends, PairFillsAboutCirclesNoWiderThanTheBall) {
    const double d1 = std::sqrt(24.0);
    const std::vector<std::pair<double, double>> thin = {{0, -10}, {30, -10}, {30, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::vector<std::pair<double, double>> pin = {{0, -10}, {30, -10}, {30, 0}, {5, 0}, {5, 2}, {0, 2}};
    auto bore = [](double a) {
        return std::vector<std::pair<double, double>>{{0, -10}, {30, -10}, {30, 2}, {a, 2}, {a, 0}, {0, 0}};
    };
    TurnedPair cases[] = {
        {"a boss narrower than the ball, its top edge to the plate", thin, {4, 4}, {20, 0, 0}, 5, {4 + d1, 5},
         rectangle(4, 0, 4 + d1, 4)},
        {"a boss as wide as the ball, its top edge to the plate", pin, {5, 2}, {20, 0, 0}, 5, {9, 5}, rectangle(5, 0, 9, 2)},
        {"a quarter boss narrower than the ball", thin, {4, 4}, {20, 0, 0}, 5, {4 + d1, 5}, rectangle(4, 0, 4 + d1, 4),
         M_PI / 2},
        {"a bore's top edge to its floor, the ball's circle narrower", bore(7.5), {7.5, 2}, {2, 0, 0}, 5, {3.5, 5},
         rectangle(3.5, 0, 7.5, 2)},
        {"a bore's top edge to its floor, the ball's circle as wide", bore(9), {9, 2}, {2, 0, 0}, 5, {5, 5},
         rectangle(5, 0, 9, 2)},
        {"a bore's top edge to its floor, the ball's circle a little wider", bore(9.2), {9.2, 2}, {2, 0, 0}, 5,
         {5.2, 5}, rectangle(5.2, 0, 9.2, 2)},
        {"a quarter bore, the ball's circle narrower", bore(7.5), {7.5, 2}, {2, 0, 0}, 5, {3.5, 5},
         rectangle(3.5, 0, 7.5, 2), M_PI / 2},
    };
    for (const TurnedPair& c : cases) expect_turned_pair_blend(c, true);
}

// Convex: the ball inside the body rolls on a concave circular edge and a face across from it,
// its centre on a circle no wider than it; it cuts what lies between its contacts out of it (the
// region: the ball's centre, its contacts and the corners between).
TEST_F(Blends, PairRoundsAboutCirclesNoWiderThanTheBall) {
    const double d1 = std::sqrt(24.0);
    // A boss 6 wide and 4 high on a plate: its foot to its top.
    const std::vector<std::pair<double, double>> boss = {{0, -10}, {30, -10}, {30, 0}, {6, 0}, {6, 4}, {0, 4}};
    // A bore 1 deep in the plate: its floor's edge to the plate's top.
    auto bore = [](double a) {
        return std::vector<std::pair<double, double>>{{0, -10}, {30, -10}, {30, 1}, {a, 1}, {a, 0}, {0, 0}};
    };
    TurnedPair cases[] = {
        {"a boss's foot to its top, the ball's circle narrower", boss, {6, 0}, {1, 4, 0}, 5, {6 - d1, -1},
         {{6 - d1, -1}, {6, 0}, {6, 4}, {6 - d1, 4}}},
        {"a bore's floor edge to the plate, the ball's circle narrower", bore(1.5), {1.5, 0}, {20, 1, 0}, 5,
         {4.5, -4}, {{4.5, -4}, {4.5, 1}, {1.5, 1}, {1.5, 0}}},
        {"a bore's floor edge to the plate, the ball's circle as wide", bore(2), {2, 0}, {20, 1, 0}, 5, {5, -4},
         {{5, -4}, {5, 1}, {2, 1}, {2, 0}}},
        {"a quarter boss's foot to its top", boss, {6, 0}, {1, 4, 0}, 5, {6 - d1, -1},
         {{6 - d1, -1}, {6, 0}, {6, 4}, {6 - d1, 4}}, M_PI / 2},
    };
    for (const TurnedPair& c : cases) expect_turned_pair_blend(c, false);
}

// A boss over the closed profile, counter-clockwise in z = 0, from z = -5 up to its top edge at
// z = 4, on the plate 60 square under z = 0.
TopoDS_Shape boss_over(const Handle(Geom_Curve)& profile, bool free_form = false) {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 0)).Shape();
    if (free_form) plate = BRepBuilderAPI_NurbsConvert(plate).Shape();
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(profile).Edge()).Wire();
    TopoDS_Face base = BRepBuilderAPI_MakeFace(wire, Standard_True).Face();
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0, 0, -5));
    TopoDS_Shape boss = BRepPrimAPI_MakePrism(BRepBuilderAPI_Transform(base, down).Shape(), gp_Vec(0, 0, 9)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(plate, boss).Shape()).Shape();
}

// The same boss taller, cut down by a block over it whose bottom is the plane through (0, 0, 4)
// with the normal given, or by a drum of radius 200 about the line y = 0, z = 204 instead, its
// faces B-spline surfaces where free_form: the kernel gives its top edge as the wall's section,
// a closed B-spline that is not periodic.
TopoDS_Shape boss_cut_over(const Handle(Geom_Curve)& profile, const gp_Dir& top = gp::DZ(), bool drum = false,
                           bool free_form = false) {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 0)).Shape();
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(profile).Edge()).Wire();
    TopoDS_Face base = BRepBuilderAPI_MakeFace(wire, Standard_True).Face();
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0, 0, -5));
    TopoDS_Shape boss = BRepPrimAPI_MakePrism(BRepBuilderAPI_Transform(base, down).Shape(), gp_Vec(0, 0, 14)).Shape();
    TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, 4), gp_Pnt(30, 30, 20)).Shape();
    if (drum) {
        block = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-30, 0, 204), gp::DX()), 200, 60).Shape();
        if (free_form) block = BRepBuilderAPI_NurbsConvert(block).Shape();
    } else if (!top.IsParallel(gp::DZ(), 1e-12)) {
        gp_Trsf turn;
        turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 4), gp::DZ().Crossed(top)), gp::DZ().Angle(top));
        block = BRepBuilderAPI_Transform(block, turn).Shape();
    }
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(plate, BRepAlgoAPI_Cut(boss, block).Shape()).Shape()).Shape();
}

// The ball's centres over the plate at the radius and at the radius from the boss's top edge:
// the profile's offset out by the reach, at z = r.
struct OffsetSpine {
    Handle(Geom_Curve) path;
    OffsetSpine(const Handle(Geom_Curve)& profile, double reach, double r) {
        gp_Trsf up;
        up.SetTranslation(gp_Vec(0, 0, r));
        path = new Geom_OffsetCurve(profile, reach, gp::DZ());
        path->Transform(up);
    }
    double distance(const gp_Pnt& p) const {
        GeomAPI_ProjectPointOnCurve near(p, path);
        return near.NbPoints() ? near.LowerDistance() : 1e300;
    }
};

// A periodic B-spline through 36 points of the lobed curve of radius a + b cos(n theta) about z.
Handle(Geom_Curve) lobed_spline(double a, double b, int n) {
    const int m = 36;
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, m);
    for (int i = 0; i < m; ++i) {
        double theta = 2 * M_PI * i / m, rho = a + b * std::cos(n * theta);
        points->SetValue(i + 1, gp_Pnt(rho * std::cos(theta), rho * std::sin(theta), 0));
    }
    GeomAPI_Interpolate fit(points, Standard_True, 1e-9);
    fit.Perform();
    return Handle(Geom_Curve)(fit.Curve());
}

// A boss over the closed profile standing on a drum of the radius about y, 60 long, its top
// edge at the height over the drum's top at z = radius: or, side -1, standing in a cup, on the
// bottom of the bore of the radius through a wall 15 thick, its top edge at the height over the
// bore's bottom.
TopoDS_Shape boss_on_drum(const Handle(Geom_Curve)& profile, double radius, int side, double height,
                          bool free_form = false) {
    const gp_Ax2 axis(gp_Pnt(0, -30, 0), gp::DY(), gp_Dir(0, 0, -side));  // the seam away from the boss
    TopoDS_Shape drum = BRepPrimAPI_MakeCylinder(axis, side > 0 ? radius : radius + 15, 60).Shape();
    if (side < 0) drum = BRepAlgoAPI_Cut(drum, BRepPrimAPI_MakeCylinder(axis, radius, 60).Shape()).Shape();
    if (free_form) drum = BRepBuilderAPI_NurbsConvert(drum).Shape();
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(profile).Edge()).Wire();
    TopoDS_Face base = BRepBuilderAPI_MakeFace(wire, Standard_True).Face();
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0, 0, side > 0 ? radius - 15 : -radius - 10));
    TopoDS_Shape boss =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_Transform(base, down).Shape(), gp_Vec(0, 0, (side > 0 ? 15 : 10) + height))
            .Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(drum, boss).Shape()).Shape();
}

// A boss over the closed profile on a conical floor about z, z = base + slope rho out to
// rho = 30 over z = -10: a hill (slope below 0) a frustum whose top at rho = 10 the boss
// covers, a funnel (slope over 0) a drum cut by a cone whose apex the boss covers. The boss from
// z = -9 up to its top edge at the height over the floor at rho = 13.
double cone_floor_base(double slope) { return slope < 0 ? -10 - 30 * slope : -8; }

TopoDS_Shape boss_on_cone(const Handle(Geom_Curve)& profile, double slope, double over) {
    const double base = cone_floor_base(slope);
    TopoDS_Shape floor;
    if (slope < 0)
        floor = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, -10), gp::DZ()), 30, 10, -20 * slope).Shape();
    else
        floor = BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -10), gp::DZ()), 30, 12).Shape(),
                                BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, base), gp::DZ()), 0, 50, 50 * slope).Shape())
                    .Shape();
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(profile).Edge()).Wire();
    TopoDS_Face base_face = BRepBuilderAPI_MakeFace(wire, Standard_True).Face();
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0, 0, -9));
    const double top = base + 13 * slope + over;
    TopoDS_Shape boss =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_Transform(base_face, down).Shape(), gp_Vec(0, 0, top + 9)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(floor, boss).Shape()).Shape();
}

// The ball on a boss's top edge and a drum, a cup's bore or a conical floor, or the plate under a
// boss cut aslant, worked out apart from the body: its centre in the edge's normal plane at the
// radius from the edge and at the radius from the drum or the floor; points by the edge's
// parameter, the angle from the drum's contact toward the edge's and the distance from the
// centre, each in the path's normal plane; the body as it was.
struct DrumBall {
    Handle(Geom_Curve) profile;
    double drum, height, r;
    int side;
    bool cone = false;  // the floor the cone z = base + slope rho about z instead
    double slope = 0, base = 0;
    bool plate = false;  // the floor the plate z = 0, the top edge on the plane through (0, 0, height)
    gp_Dir cut = gp::DZ();  // that plane's normal
    double cut_drum = 0;  // or on the drum of this radius about the line y = 0, z = height + cut_drum
    // A floor of any other surface instead: the distance out of its material, signed, with its
    // foot on the surface, and the floor's solid as the points of its extent under the surface.
    std::function<double(const gp_Pnt&, gp_Pnt*)> floor;
    std::function<bool(const gp_Pnt&)> extent;
    DrumBall(const Handle(Geom_Curve)& p, double radius, int s, double over, double ball)
        : profile(p), drum(radius), height(s > 0 ? radius + over : -radius + over), r(ball), side(s) {}
    static DrumBall on_cone(const Handle(Geom_Curve)& p, double slope, double over, double ball) {
        DrumBall d(p, 0, 1, 0, ball);
        d.cone = true;
        d.slope = slope;
        d.base = cone_floor_base(slope);
        d.height = d.base + 13 * slope + over;
        return d;
    }
    static DrumBall on_plate(const Handle(Geom_Curve)& p, const gp_Dir& cut, double ball, double cut_drum = 0) {
        DrumBall d(p, 0, 1, 0, ball);
        d.plate = true;
        d.cut = cut;
        d.cut_drum = cut_drum;
        d.height = 4;
        return d;
    }
    // The top edge's height over a point, and its rise along x and along y there.
    double top(const gp_Pnt& p) const {
        if (cut_drum > 0) return height + cut_drum - std::sqrt(cut_drum * cut_drum - p.Y() * p.Y());
        return plate ? height - (cut.X() * p.X() + cut.Y() * p.Y()) / cut.Z() : height;
    }
    gp_Vec2d rise(const gp_Pnt& p) const {
        if (cut_drum > 0) return gp_Vec2d(0, p.Y() / std::sqrt(cut_drum * cut_drum - p.Y() * p.Y()));
        return gp_Vec2d(-cut.X() / cut.Z(), -cut.Y() / cut.Z());
    }
    // On a floor of any surface, the top edge at the height over the floor's highest point under
    // the edge.
    static DrumBall on_floor(const Handle(Geom_Curve)& p, const std::function<double(const gp_Pnt&, gp_Pnt*)>& floor,
                             const std::function<bool(const gp_Pnt&)>& extent, double over, double ball) {
        DrumBall d(p, 0, 1, 0, ball);
        d.floor = floor;
        d.extent = extent;
        d.height = -1e300;
        for (int k = 0; k < 360; ++k) d.height = std::max(d.height, d.floor_at(p->Value(p->FirstParameter() + (p->LastParameter() - p->FirstParameter()) * k / 360)));
        d.height += over;
        return d;
    }
    // The floor's height over the point, by halving.
    double floor_at(const gp_Pnt& q) const {
        double lo = -10, hi = 10;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (floor(gp_Pnt(q.X(), q.Y(), mid), nullptr) < 0 ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    }
    static double across(const gp_Pnt& p) { return std::hypot(p.X(), p.Z()); }
    // The distance out of the drum's or the floor's material, signed.
    double off_floor(const gp_Pnt& p) const {
        if (plate) return p.Z();
        if (floor) return floor(p, nullptr);
        if (cone) return (p.Z() - base - slope * std::hypot(p.X(), p.Y())) / std::hypot(1.0, slope);
        return side * (across(p) - drum);
    }
    gp_Pnt edge(double t, gp_Vec* out = nullptr) const {
        gp_Pnt p;
        gp_Vec d;
        profile->D1(t, p, d);
        if (out) *out = gp_Vec(d.Y(), -d.X(), 0).Normalized();
        return p.Translated(gp_Vec(0, 0, top(p)));
    }
    gp_Pnt centre(double t) const {
        gp_Vec out;
        const gp_Pnt e = edge(t, &out);
        // Square to the edge and to the way out of the wall, upward.
        gp_Vec up(0, 0, 1);
        if (plate) {
            const gp_Vec d = profile->DN(t, 1);
            const gp_Vec2d slope = rise(e);
            up = out.Crossed(gp_Vec(d.X(), d.Y(), slope.X() * d.X() + slope.Y() * d.Y())).Normalized();
        }
        auto at = [&](double a) { return e.Translated((out * std::cos(a) + up * std::sin(a)) * r); };
        double lo = -0.5 * M_PI, hi = 0.5 * M_PI;
        const bool rising = off_floor(at(hi)) > off_floor(at(lo));
        for (int i = 0; i < 80; ++i) {
            double mid = 0.5 * (lo + hi);
            ((off_floor(at(mid)) < r) == rising ? lo : hi) = mid;
        }
        return at(0.5 * (lo + hi));
    }
    gp_Pnt drum_contact(const gp_Pnt& c) const {
        if (plate) return gp_Pnt(c.X(), c.Y(), 0);
        if (floor) {
            gp_Pnt at;
            floor(c, &at);
            return at;
        }
        if (cone) {
            const double rho = std::hypot(c.X(), c.Y());
            const gp_Vec n = gp_Vec(-slope * c.X() / rho, -slope * c.Y() / rho, 1) / std::hypot(1.0, slope);
            return c.Translated(n * -off_floor(c));
        }
        const double k = drum / across(c);
        return gp_Pnt(c.X() * k, c.Y(), c.Z() * k);
    }
    // Out of the profile (positive) or in it, in the plane.
    double off_wall(const gp_Pnt& p) const {
        GeomAPI_ProjectPointOnCurve near(gp_Pnt(p.X(), p.Y(), 0), profile);
        gp_Vec out;
        edge(near.LowerDistanceParameter(), &out);
        return gp_Vec(near.NearestPoint(), gp_Pnt(p.X(), p.Y(), 0)).Dot(out);
    }
    double bottom() const { return plate ? -5 : cone || floor ? -9 : side > 0 ? drum - 15 : -drum - 10; }
    bool in_body(const gp_Pnt& p) const {
        const bool drums =
            plate ? std::abs(p.X()) < 30 && std::abs(p.Y()) < 30 && p.Z() > -10 && p.Z() < 0
            : floor ? extent(p) && off_floor(p) < 0
            : cone ? std::hypot(p.X(), p.Y()) < 30 && p.Z() > -10 && p.Z() < 2 && off_floor(p) < 0
                 : std::abs(p.Y()) < 30 && (side > 0 ? across(p) < drum : across(p) > drum && across(p) < drum + 15);
        return drums || (p.Z() < top(p) && p.Z() > bottom() && off_wall(p) < 0);
    }
    // The frame at a parameter: the centre, its speed, the unit toward the drum's contact, the
    // unit square to it toward the edge's contact in the path's normal plane, and the angle
    // between the contacts.
    struct Frame {
        gp_Pnt c;
        gp_Vec speed, down, over;
        double angle;
    };
    Frame frame(double t) const {
        Frame f;
        f.c = centre(t);
        const double h = 1e-5;
        f.speed = gp_Vec(centre(t - h), centre(t + h)) / (2 * h);
        f.down = gp_Vec(f.c, drum_contact(f.c)).Normalized();
        gp_Vec b(f.c, edge(t));
        f.over = (b - f.down * b.Dot(f.down)).Normalized();
        f.angle = f.down.Angle(b);
        return f;
    }
    static gp_Vec ray(const Frame& f, double a) { return f.down * std::cos(a) + f.over * std::sin(a); }
    // How far the ray goes from the centre before it meets the drum's surface, and whether it
    // meets it out of the profile.
    double to_drum(const Frame& f, double a, bool& outside) const {
        const gp_Vec w = ray(f, a);
        if (plate) {
            const double hit = w.Z() < 0 ? -f.c.Z() / w.Z() : 1e300;
            outside = hit < 1e299 && off_wall(f.c.Translated(w * hit)) > 0;
            return hit;
        }
        if (cone || floor) {
            // The first crossing of the floor out to a few radii, then halving.
            double hit = 1e300;
            const double step = 0.01 * r;
            for (int i = 0; i < 600 && hit > 1e299; ++i)
                if (off_floor(f.c.Translated(w * (step * (i + 1)))) <= 0) {
                    double lo = step * i, hi = step * (i + 1);
                    for (int k = 0; k < 60; ++k) {
                        const double mid = 0.5 * (lo + hi);
                        (off_floor(f.c.Translated(w * mid)) > 0 ? lo : hi) = mid;
                    }
                    hit = 0.5 * (lo + hi);
                }
            outside = hit < 1e299 && off_wall(f.c.Translated(w * hit)) > 0;
            return hit;
        }
        const double qa = w.X() * w.X() + w.Z() * w.Z(), qb = 2 * (f.c.X() * w.X() + f.c.Z() * w.Z()),
                     qc = f.c.X() * f.c.X() + f.c.Z() * f.c.Z() - drum * drum, disc = qb * qb - 4 * qa * qc;
        double hit = 1e300;
        if (disc >= 0)
            for (double root : {(-qb - std::sqrt(disc)) / (2 * qa), (-qb + std::sqrt(disc)) / (2 * qa)})
                if (root > 0) hit = std::min(hit, root);
        outside = hit < 1e299 && off_wall(f.c.Translated(w * hit)) > 0;
        return hit;
    }
    // How far the ray goes from the centre before it meets the body: the drum, or the wall
    // found by false position. Over the plate a ray may pass the wall under the top edge before
    // it meets the plate out of the wall: the wall's first crossing is found by steps first.
    double to_body(const Frame& f, double a) const {
        bool outside = false;
        const double hit = to_drum(f, a, outside);
        const gp_Vec w = ray(f, a);
        double first = hit;
        if (plate)
            for (int i = 1; i <= 40 && first == hit && 0.1 * r * i < std::min(hit, 4 * r); ++i)
                if (off_wall(f.c.Translated(w * (0.1 * r * i))) < 0) first = 0.1 * r * i;
        if (outside && first == hit) return hit;
        double lo = 0, hi = std::min(first, 4 * r), glo = off_wall(f.c), ghi = off_wall(f.c.Translated(w * hi));
        int kept = 0;
        for (int i = 0; i < 100 && hi - lo > 1e-13; ++i) {
            const double x = (lo * ghi - hi * glo) / (ghi - glo), g = off_wall(f.c.Translated(w * x));
            if (std::abs(g) < 1e-13) return x;
            if ((g > 0) == (glo > 0)) {
                lo = x, glo = g;
                if (kept == -1) ghi *= 0.5;
                kept = -1;
            } else {
                hi = x, ghi = g;
                if (kept == 1) glo *= 0.5;
                kept = 1;
            }
        }
        return 0.5 * (lo + hi);
    }
    // The distance to the path: the nearest of the centres sampled, then by golden sections.
    std::vector<std::pair<double, gp_Pnt>> samples;
    double distance(const gp_Pnt& p) const {
        size_t best = 0;
        for (size_t i = 0; i < samples.size(); ++i)
            if (p.Distance(samples[i].second) < p.Distance(samples[best].second)) best = i;
        const double gap = samples[1].first - samples[0].first;
        double lo = samples[best].first - gap, hi = samples[best].first + gap;
        const double g = 0.5 * (std::sqrt(5.0) - 1);
        for (int i = 0; i < 60; ++i) {
            const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
            if (p.Distance(centre(x1)) < p.Distance(centre(x2))) hi = x2;
            else lo = x1;
        }
        return p.Distance(centre(0.5 * (lo + hi)));
    }
};

// The round on the drum, in the cup or on the conical floor, checked against the ball worked
// out apart: the fill's volume summed over the path's normal planes (each ray from the centre
// out of the ball's disc to the body, weighed by how the planes' frames stretch), points
// classified, the blend's faces at the radius from the path, the body as it was under the fill.
void expect_round_on_a_floor(const char* name, DrumBall& ball, const TopoDS_Shape& shape, const gp_Pnt& on_floor) {
    auto start = std::chrono::steady_clock::now();
    const Handle(Geom_Curve)& profile = ball.profile;
    const double r = ball.r;
    const double t0 = profile->FirstParameter(), t1 = profile->LastParameter();
    BODY* b = kit::make_registered_body(shape);
    ENTITY* first = nullptr;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
        BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
        gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
        if (k.GetType() != GeomAbs_Line && std::abs(m.Z() - ball.top(m)) < (ball.plate ? 1e-6 : 1e-9)) {
            first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
            // On the plate the top edge the Boolean's section: a closed B-spline, not periodic.
            if (ball.plate) {
                ASSERT_EQ(k.GetType(), GeomAbs_BSplineCurve) << name;
                EXPECT_FALSE(k.BSpline()->IsPeriodic()) << name;
                std::printf("%s: the top edge of degree %d, %d knots, tolerance %.3g\n", name, k.BSpline()->Degree(),
                            k.BSpline()->NbKnots(), BRep_Tool::Tolerance(TopoDS::Edge(x.Current())));
            }
        }
    }
    ENTITY* second = face_through(b, on_floor);
    ASSERT_TRUE(first && second) << name;
    const int floor_kind = int(BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(second))).GetType());
    double before = exact_volume(b);
    gp_Pnt help = ball.centre(t0);
    ASSERT_TRUE(Kit::done(api_set_ee_cr_blend(b, first, second, 2, position(help.X(), help.Y(), help.Z()), r))) << name;
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(Kit::done(api_fix_blends(whole))) << name;
    const double made = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(pending_on_body(b), 0) << name;
    EXPECT_TRUE(valid(b)) << name;
    // The fill by Gauss-Legendre nodes over each span of the profile and each side of the angle
    // where the rays pass from the drum to the wall.
    const double node[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
    const double weight[4] = {0.3626837833783620, 0.3137066638691861, 0.2223810344533745, 0.1012285362903763};
    auto gauss = [&](double a, double c, const auto& f) {
        double sum = 0;
        for (int i = 0; i < 8; ++i) {
            const double x = i < 4 ? -node[i] : node[i - 4];
            sum += weight[i % 4] * f(0.5 * (a + c) + 0.5 * (c - a) * x);
        }
        return 0.5 * (c - a) * sum;
    };
    auto spline = Handle(Geom_BSplineCurve)::DownCast(profile);
    ASSERT_FALSE(spline.IsNull()) << name;
    double apart = 0;
    for (int i = 1; i < spline->NbKnots(); ++i)
        apart += gauss(spline->Knot(i), spline->Knot(i + 1), [&](double t) {
            const DrumBall::Frame f = ball.frame(t);
            const double h = 1e-5;
            const DrumBall::Frame f0 = ball.frame(t - h), f1 = ball.frame(t + h);
            const gp_Vec square = f.down.Crossed(f.over);
            double lo = 0, hi = f.angle;
            for (int k = 0; k < 50; ++k) {
                bool on_drum = false;
                ball.to_drum(f, 0.5 * (lo + hi), on_drum);
                (on_drum ? lo : hi) = 0.5 * (lo + hi);
            }
            const double corner = 0.5 * (lo + hi);
            auto section = [&](double a) {
                const double far = ball.to_body(f, a);
                const gp_Vec turn = (DrumBall::ray(f1, a) - DrumBall::ray(f0, a)) / (2 * h);
                const double A = f.speed.Dot(square), B = turn.Dot(square);
                return A * (far * far - r * r) / 2 + B * (far * far * far - r * r * r) / 3;
            };
            return gauss(0, corner, section) + gauss(corner, f.angle, section);
        });
    apart = std::abs(apart);
    GProp_GProps was, is;
    BRepGProp::VolumePropertiesGK(shape, was, 1e-9);
    BRepGProp::VolumePropertiesGK(kit::shape_of(b), is, 1e-9);
    const double added = is.Mass() - was.Mass();
    EXPECT_NEAR(added, apart, 1e-4 * apart) << name;
    // Points in the normal planes: between the contacts material out of the ball's disc, else
    // the body as it was.
    BRepClass3d_SolidClassifier classify(kit::shape_of(b));
    std::mt19937 random(23);
    std::uniform_real_distribution<double> unit(0, 1);
    int points = 0, wrong = 0;
    for (int i = 0; i < 1000; ++i) {
        const double t = t0 + (t1 - t0) * unit(random);
        const DrumBall::Frame f = ball.frame(t);
        const double a = -0.4 + (f.angle + 0.8) * unit(random), d = r * (0.3 + 1.9 * unit(random));
        const gp_Pnt p = f.c.Translated(DrumBall::ray(f, a) * d);
        const bool between = a > 0 && a < f.angle;
        if (std::min({std::abs(d - r), std::abs(a), std::abs(a - f.angle), std::abs(ball.off_floor(p)),
                      std::abs(ball.off_wall(p)), std::abs(p.Z() - ball.top(p))}) < 1e-4)
            continue;
        ++points;
        classify.Perform(p, 1e-7);
        // Between the contacts filled out of the disc up to the body, then the body.
        wrong += (classify.State() == TopAbs_IN) != (between ? d > r && (d < ball.to_body(f, a) || ball.in_body(p))
                                                             : ball.in_body(p));
    }
    EXPECT_EQ(wrong, 0) << name << " of " << points;
    // And closely about the ball, where the fill lies: of points between the contacts out to
    // 1.8 radii, those the ball worked out apart leaves out of the body, filled.
    int near = 0, unfilled = 0;
    for (int i = 0; i < 4000; ++i) {
        const double t = t0 + (t1 - t0) * unit(random);
        const DrumBall::Frame f = ball.frame(t);
        const double a = f.angle * unit(random), d = r * (1 + 0.8 * unit(random)), far = ball.to_body(f, a);
        const gp_Pnt p = f.c.Translated(DrumBall::ray(f, a) * d);
        if (d > far - 1e-4 || d < r + 1e-4 || ball.in_body(p)) continue;
        ++near;
        classify.Perform(p, 1e-7);
        unfilled += classify.State() != TopAbs_IN;
    }
    EXPECT_EQ(unfilled, 0) << name << " of " << near;
    EXPECT_LT(volume_left_out_turned(shape, b), 1e-8 * before) << name;
    for (int i = 0; i < 720; ++i) {
        const double t = t0 + (t1 - t0) * i / 720;
        ball.samples.emplace_back(t, ball.centre(t));
    }
    // The body's own faces, the drum's among them where it is a B-spline surface.
    auto kept = [&](const TopoDS_Face& f) {
        BRepAdaptor_Surface a(f);
        const GeomAbs_SurfaceType t = a.GetType();
        if (ball.floor) return t != GeomAbs_BSplineSurface && t != GeomAbs_BezierSurface;  // the blend's own
        if (t == GeomAbs_BSplineSurface && GeomLib_IsPlanarSurface(BRep_Tool::Surface(f), 1e-9).IsPlanar()) return true;
        if (t == GeomAbs_BSplineSurface && !ball.cone && !ball.plate) {
            const gp_Pnt m = a.Value(0.5 * (a.FirstUParameter() + a.LastUParameter()),
                                     0.5 * (a.FirstVParameter() + a.LastVParameter()));
            if (std::abs(DrumBall::across(m) - ball.drum) < 1e-7 || std::abs(DrumBall::across(m) - ball.drum - 15) < 1e-7)
                return true;
        }
        if (t == GeomAbs_BSplineSurface && ball.cut_drum > 0) {
            const gp_Pnt m = a.Value(0.5 * (a.FirstUParameter() + a.LastUParameter()),
                                     0.5 * (a.FirstVParameter() + a.LastVParameter()));
            if (std::abs(std::hypot(m.Y(), m.Z() - ball.height - ball.cut_drum) - ball.cut_drum) < 1e-7) return true;
        }
        return t == GeomAbs_SurfaceOfExtrusion || t == GeomAbs_Cylinder || t == GeomAbs_Cone;
    };
    // On a floor of another surface the body's faces keep their kinds, the floor's among them:
    // the blend's faces are B-spline surfaces, any other of a kind the body had.
    if (ball.floor) {
        std::set<int> had, has;
        for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next())
            had.insert(int(BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType()));
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next())
            has.insert(int(BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType()));
        for (GeomAbs_SurfaceType t : {GeomAbs_BSplineSurface, GeomAbs_BezierSurface}) has.erase(int(t));
        EXPECT_TRUE(has.count(floor_kind)) << name;
        for (int kind : has) EXPECT_TRUE(had.count(kind)) << name << ": a face of kind " << kind;
    }
    const auto [worst, blends] = off_the_spine(b, ball, r, 0, kept);
    EXPECT_GE(blends, 1) << name;
    EXPECT_LT(worst, 1e-5) << name;
    std::printf("%s: %d points classified, %d wrong, %d of %d near the ball unfilled; volume added %.10g, worked out "
                "apart %.10g, radius off by %.3g over %d faces, in %.1f s (made in %.1f s)\n",
                name, points, wrong, unfilled, near, added, apart, worst, blends,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), made);
    api_delent(b);
}

// Rounds from the top edge of a boss over a profile neither straight nor circular to the
// plate: the ball's path marched along the edge. The fill's section in each normal plane of
// the edge is the rectangle from the wall out to the reach and up to the top, less the ball's
// disc; over a convex profile its volume is the profile's length times the section's area plus
// a whole turn times the section's first moment about the wall. Against that, summed over a
// grid of the section; the body as it was under the fill; the blend's faces at the radius from
// the profile's offset.
struct BossEdge {
    const char* name;
    Handle(Geom_Curve) profile;
    bool cut = false;  // the boss cut down to its top by a block: its top edge the Boolean's section
    bool free_form = false;  // the plate's faces B-spline surfaces
};

void expect_boss_edge_rounds(const std::vector<BossEdge>& cases) {
    const double r = 5, reach = std::sqrt(24.0);
    // The section's area and first moment about the wall.
    double area = 0, moment = 0;
    const int n = 1000;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double w = reach * (i + 0.5) / n, z = 4.0 * (j + 0.5) / n, cell = reach * 4.0 / (double(n) * n);
            if (std::hypot(w - reach, z - r) > r) area += cell, moment += w * cell;
        }
    for (const BossEdge& c : cases) {
        auto start = std::chrono::steady_clock::now();
        // Convex, and everywhere bent well less than the reach.
        double least = 1e300;
        for (int k = 0; k < 400; ++k) {
            double t = c.profile->FirstParameter() + (c.profile->LastParameter() - c.profile->FirstParameter()) * k / 400;
            GeomLProp_CLProps bend(c.profile, t, 2, 1e-9);
            ASSERT_GT(bend.Curvature(), 0) << c.name;
            least = std::min(least, 1 / bend.Curvature());
        }
        ASSERT_GT(least, reach + 2) << c.name;
        TopoDS_Shape shape = c.cut ? boss_cut_over(c.profile) : boss_over(c.profile, c.free_form);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (k.GetType() != GeomAbs_Line && std::abs(m.Z() - 4) < 1e-9) {
                first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
                // The cut boss's top edge: a closed B-spline, its ends at one point, not periodic.
                if (c.cut) {
                    ASSERT_EQ(k.GetType(), GeomAbs_BSplineCurve) << c.name;
                    EXPECT_FALSE(k.BSpline()->IsPeriodic()) << c.name;
                    EXPECT_LT(k.Value(k.FirstParameter()).Distance(k.Value(k.LastParameter())), 1e-9) << c.name;
                    std::printf("%s: the top edge of degree %d, %d knots, tolerance %.3g\n", c.name,
                                k.BSpline()->Degree(), k.BSpline()->NbKnots(),
                                BRep_Tool::Tolerance(TopoDS::Edge(x.Current())));
                }
            }
        }
        ENTITY* second = face_through(b, gp_Pnt(25, 25, 0));
        ASSERT_TRUE(first && second) << c.name;
        double before = exact_volume(b);
        gp_Pnt edge = c.profile->Value(c.profile->FirstParameter());
        ASSERT_TRUE(Kit::done(api_set_ee_cr_blend(b, first, second, 2, position(edge.X() + reach, edge.Y(), -0.3), r)))
            << c.name;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(Kit::done(api_fix_blends(whole))) << c.name;
        const double made = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        GeomAdaptor_Curve along(c.profile);
        double length = GCPnts_AbscissaPoint::Length(along, 1e-12);
        // Measured by Gauss-Kronrod: the kernel's other rules stray by a percent on the
        // lobed body, one way on it and the other on the ellipse's.
        GProp_GProps was, is;
        BRepGProp::VolumePropertiesGK(shape, was, 1e-9);
        BRepGProp::VolumePropertiesGK(kit::shape_of(b), is, 1e-9);
        double added = is.Mass() - was.Mass(), apart = length * area + 2 * M_PI * moment;
        EXPECT_NEAR(added, apart, 1e-4 * apart) << c.name;
        // Points about the top edge, by the edge's parameter, the distance out of the wall and the
        // height, classified against the body: at random, in the plate and the boss, and out of
        // them filled in the section's rectangle outside the ball's disc; then over a grid of
        // parameters and distances out, the fill's height found by halving between points in and
        // out, and the volume summed, each column weighed by how the wall's offsets stretch there.
        BRepClass3d_SolidClassifier classify(kit::shape_of(b));
        auto inside = [&](double t, double w, double z, gp_Vec* d = nullptr, double* bend = nullptr) {
            GeomLProp_CLProps at(c.profile, t, 2, 1e-12);
            const gp_Vec out = gp_Vec(at.D1().Y(), -at.D1().X(), 0).Normalized();
            if (d) *d = at.D1();
            if (bend) *bend = at.Curvature();
            classify.Perform(at.Value().Translated(out * w + gp_Vec(0, 0, z)), 1e-7);
            return classify.State() == TopAbs_IN;
        };
        std::mt19937 random(17);
        std::uniform_real_distribution<double> unit(0, 1);
        const double t0 = c.profile->FirstParameter(), t1 = c.profile->LastParameter();
        int points = 0, wrong = 0;
        for (int i = 0; i < 1000; ++i) {
            const double t = t0 + (t1 - t0) * unit(random), w = -1 + (reach + 2) * unit(random), z = -1 + 6 * unit(random);
            const double disc = std::hypot(w - reach, z - r) - r;
            if (std::min({std::abs(w), std::abs(z), std::abs(z - 4), std::abs(disc)}) < 1e-4) continue;
            ++points;
            wrong += inside(t, w, z) != (z < 0 || (z < 4 && (w < 0 || (w < reach && disc > 0))));
        }
        EXPECT_EQ(wrong, 0) << c.name << " of " << points;
        const int stations = 24, columns = 6;  // the columns at Gauss-Legendre nodes over the reach
        const double node[3] = {0.2386191860831969, 0.6612093864662645, 0.9324695142031521};
        const double weight[3] = {0.4679139345726910, 0.3607615730481386, 0.1713244923791704};
        // The stations evenly off the curve's seam; along a B-spline clamped at its ends, whose
        // bend jumps at its closing point, at the two Gauss-Legendre nodes of each span, at six
        // over few spans.
        std::vector<std::pair<double, double>> stations_at;
        auto clamped = Handle(Geom_BSplineCurve)::DownCast(c.profile);
        if (!clamped.IsNull() && !clamped->IsPeriodic())
            for (int i = 1; i < clamped->NbKnots(); ++i) {
                const double a = clamped->Knot(i), h = clamped->Knot(i + 1) - a;
                if (clamped->NbKnots() > 6)
                    for (double x : {-1 / std::sqrt(3.0), 1 / std::sqrt(3.0)}) stations_at.emplace_back(a + 0.5 * h * (1 + x), 0.5 * h);
                else
                    for (int j = 0; j < 6; ++j)
                        stations_at.emplace_back(a + 0.5 * h * (1 + (j < 3 ? -node[2 - j] : node[j - 3])),
                                                 0.5 * h * weight[j < 3 ? 2 - j : j - 3]);
            }
        else
            for (int i = 0; i < stations; ++i) stations_at.emplace_back(t0 + (t1 - t0) * (i + 0.5) / stations, (t1 - t0) / stations);
        double halved = 0;
        for (const auto& [t, dt] : stations_at) {
            for (int j = 0; j < columns; ++j) {
                const double x = j < 3 ? -node[2 - j] : node[j - 3], w = 0.5 * reach * (1 + x);
                double lo = 1e-6, hi = 4 - 1e-6;
                gp_Vec d;
                double bend = 0;
                EXPECT_TRUE(inside(t, w, lo, &d, &bend)) << c.name << " at " << t << ", " << w;
                for (int k = 0; k < 16; ++k) (inside(t, w, 0.5 * (lo + hi)) ? lo : hi) = 0.5 * (lo + hi);
                halved += weight[j < 3 ? 2 - j : j - 3] * 0.5 * reach * 0.5 * (lo + hi) * d.Magnitude() * (1 + w * bend) * dt;
            }
        }
        EXPECT_NEAR(halved, added, 1e-3 * added) << c.name;
        std::printf("%s: %d points classified, %d wrong; the fill by halving %.10g\n", c.name, points, wrong, halved);
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << c.name;
        // The boss's wall, and the plate's faces where they are flat B-spline surfaces.
        auto wall = [](const TopoDS_Face& f) {
            return BRepAdaptor_Surface(f).GetType() == GeomAbs_SurfaceOfExtrusion ||
                   (BRepAdaptor_Surface(f).GetType() == GeomAbs_BSplineSurface &&
                    GeomLib_IsPlanarSurface(BRep_Tool::Surface(f), 1e-9).IsPlanar());
        };
        const auto [worst, blends] = off_the_spine(b, OffsetSpine(c.profile, reach, r), r, 0, wall);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-5) << c.name;
        std::printf("%s: volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces, in %.1f s "
                    "(made in %.1f s)\n",
                    c.name, added, apart, worst, blends,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), made);
        api_delent(b);
    }
}

TEST_F(Blends, PairRoundsFromEdgesOfAnyCurve) {
    expect_boss_edge_rounds({
        {"an ellipse", new Geom_Ellipse(gp_Ax2(gp::Origin(), gp::DZ()), 14, 11)},
        {"a lobed periodic B-spline", lobed_spline(13, 0.8, 3)},
    });
}

// A cubic B-spline clamped at its ends on twelve poles of the lobed curve a + b cos(n theta)
// about z, begun and ended at one more pole half-way between the last and the first: closed
// and tangent across its ends, its bend jumping there.
Handle(Geom_BSplineCurve) clamped_lobed_spline(double a, double b, int n) {
    TColgp_Array1OfPnt poles(1, 14);
    for (int i = 0; i < 12; ++i) {
        const double theta = M_PI * i / 6, rho = a + b * std::cos(n * theta);
        poles.SetValue(i + 2, gp_Pnt(rho * std::cos(theta), rho * std::sin(theta), 0));
    }
    poles.SetValue(1, gp_Pnt(0.5 * (poles(2).XYZ() + poles(13).XYZ())));
    poles.SetValue(14, poles(1));
    TColStd_Array1OfReal knots(1, 12);
    TColStd_Array1OfInteger mults(1, 12);
    for (int i = 1; i <= 12; ++i) knots.SetValue(i, i - 1), mults.SetValue(i, i == 1 || i == 12 ? 4 : 1);
    return new Geom_BSplineCurve(poles, knots, mults, 3);
}

// Cubic pieces through thirteen points of the lobed curve, one piece from a point to the next,
// its inner poles a third of the chord out along the curve's tangents there, the last point
// the first: closed, tangent across every point, its speed and its bend jumping there.
Handle(Geom_BSplineCurve) pieced_lobed_spline(double a, double b, int n) {
    std::vector<gp_Pnt> p(14);
    std::vector<gp_Vec> tangents(14);
    for (int i = 0; i < 14; ++i) {
        const double theta = 2 * M_PI * (i % 13) / 13 - M_PI / 12, rho = a + b * std::cos(n * theta),
                     slope = -n * b * std::sin(n * theta);
        p[i] = gp_Pnt(rho * std::cos(theta), rho * std::sin(theta), 0);
        tangents[i] = gp_Vec(slope * std::cos(theta) - rho * std::sin(theta), slope * std::sin(theta) + rho * std::cos(theta), 0)
                          .Normalized();
    }
    TColgp_Array1OfPnt poles(1, 3 * 13 + 1);
    TColStd_Array1OfReal knots(1, 14);
    TColStd_Array1OfInteger mults(1, 14);
    for (int i = 0; i < 13; ++i) {
        const double l = p[i].Distance(p[i + 1]);
        poles.SetValue(3 * i + 1, p[i]);
        poles.SetValue(3 * i + 2, p[i].Translated(tangents[i] * (l / 3)));
        poles.SetValue(3 * i + 3, p[i + 1].Translated(tangents[i + 1] * (-l / 3)));
    }
    poles.SetValue(3 * 13 + 1, p[13]);
    for (int i = 1; i <= 14; ++i) knots.SetValue(i, i - 1), mults.SetValue(i, i == 1 || i == 14 ? 4 : 3);
    return new Geom_BSplineCurve(poles, knots, mults, 3);
}

// The same from a curve clamped at its closing point and only tangent across it, as a closed
// spline drawn through its poles is: the ball's path bends anew there.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveClampedAtTheirClosingPoint) {
    Handle(Geom_BSplineCurve) spline = clamped_lobed_spline(13, 0.8, 3);
    ASSERT_FALSE(spline->IsPeriodic());
    const double t0 = spline->FirstParameter(), t1 = spline->LastParameter();
    ASSERT_LT(spline->Value(t0).Distance(spline->Value(t1)), 1e-12);
    EXPECT_LT(spline->DN(t0, 1).Angle(spline->DN(t1, 1)), 1e-12);
    GeomLProp_CLProps start(spline, t0, 2, 1e-12), end(spline, t1, 2, 1e-12);
    EXPECT_GT(std::abs(1 / start.Curvature() - 1 / end.Curvature()), 0.1) << "the bend's jump";
    expect_boss_edge_rounds({{"a lobed cubic clamped at its closing point", spline}});
}

// The same from cubic pieces through the points, as the program's spline drawn through its
// points is: tangent across each point, its speed and its bend jumping at each.
TEST_F(Blends, PairRoundsFromEdgesOfCubicPiecesClampedAtTheirClosingPoint) {
    Handle(Geom_BSplineCurve) spline = pieced_lobed_spline(13, 0.8, 3);
    ASSERT_FALSE(spline->IsPeriodic());
    // At each point the poles either side on a line through it, the closing point's the last
    // but one and the second.
    const int n = spline->NbPoles();
    ASSERT_LT(spline->Pole(1).Distance(spline->Pole(n)), 1e-12);
    for (int at = 1; at < n; at += 3) {
        const gp_Vec in(spline->Pole(at == 1 ? n - 1 : at - 1), spline->Pole(at)), out(spline->Pole(at), spline->Pole(at + 1));
        EXPECT_LT(in.Angle(out), 1e-12) << "tangent across pole " << at;
    }
    expect_boss_edge_rounds({{"lobed cubic pieces clamped at their closing point", spline}});
}

// The same from an ellipse made a rational quadratic spline of nine poles, four quarters clamped
// at the closing point, as the program's ellipses become in the solid.
TEST_F(Blends, PairRoundsFromAnEllipseMadeASplineClampedAtItsClosingPoint) {
    const double a = 14, b = 11, w = std::sqrt(0.5);
    const double corner[9][3] = {{a, 0, 1}, {a, b, w},   {0, b, 1},   {-a, b, w}, {-a, 0, 1},
                                 {-a, -b, w}, {0, -b, 1}, {a, -b, w}, {a, 0, 1}};
    TColgp_Array1OfPnt poles(1, 9);
    TColStd_Array1OfReal weights(1, 9);
    for (int i = 0; i < 9; ++i) poles.SetValue(i + 1, gp_Pnt(corner[i][0], corner[i][1], 0)), weights.SetValue(i + 1, corner[i][2]);
    TColStd_Array1OfReal knots(1, 5);
    TColStd_Array1OfInteger mults(1, 5);
    for (int i = 1; i <= 5; ++i) knots.SetValue(i, (i - 1) / 4.0), mults.SetValue(i, i == 1 || i == 5 ? 3 : 2);
    Handle(Geom_BSplineCurve) spline = new Geom_BSplineCurve(poles, weights, knots, mults, 2);
    ASSERT_FALSE(spline->IsPeriodic());
    for (int k = 0; k < 64; ++k) {
        const gp_Pnt p = spline->Value(k / 64.0);
        EXPECT_NEAR(std::pow(p.X() / a, 2) + std::pow(p.Y() / b, 2), 1, 1e-12) << "on the ellipse";
    }
    expect_boss_edge_rounds({{"an ellipse made a rational spline clamped at its closing point", spline}});
}

// A spline of degree 4 on evenly spaced knots over fourteen poles, twelve of the lobed curve
// 8 + 0.15 cos 3t and one half-way between the last and the first at both ends: clamped there,
// tangent across, and bent there nearly as tightly as the fill reaches out (so that the wedge's
// ray through the edge, held to half the way to where its rulings meet, would end short of
// the wall and its far side cross the fill). The fill's volume against its section's area and
// first moment, the body as it was under it, the blend at the radius from the ball's path.
TEST_F(Blends, PairRoundsFromASplineOfPolesClampedAtItsClosingPointAndTightlyBent) {
    auto start = std::chrono::steady_clock::now();
    TColgp_Array1OfPnt poles(1, 14);
    for (int i = 0; i < 12; ++i) {
        const double theta = M_PI * i / 6, rho = 8 + 0.15 * std::cos(3 * theta);
        poles.SetValue(i + 2, gp_Pnt(rho * std::cos(theta), rho * std::sin(theta), 0));
    }
    poles.SetValue(1, gp_Pnt(0.5 * (poles(2).XYZ() + poles(13).XYZ())));
    poles.SetValue(14, poles(1));
    TColStd_Array1OfReal knots(1, 11);
    TColStd_Array1OfInteger mults(1, 11);
    for (int i = 1; i <= 11; ++i) knots.SetValue(i, (i - 1) / 10.0), mults.SetValue(i, i == 1 || i == 11 ? 5 : 1);
    Handle(Geom_BSplineCurve) profile = new Geom_BSplineCurve(poles, knots, mults, 4);
    const double r = 5, reach = std::sqrt(24.0);
    double least = 1e300;
    for (int k = 0; k < 400; ++k) {
        GeomLProp_CLProps bend(profile, k / 400.0, 2, 1e-12);
        ASSERT_GT(bend.Curvature(), 0);
        least = std::min(least, 1 / bend.Curvature());
    }
    EXPECT_GT(least, reach);
    EXPECT_LT(least, reach + 0.2) << "bent nearly as tightly as the reach";
    TopoDS_Shape shape = boss_over(profile);
    BODY* b = kit::make_registered_body(shape);
    ENTITY* first = nullptr;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
        BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
        if (k.GetType() != GeomAbs_Line && std::abs(k.Value(k.FirstParameter()).Z() - 4) < 1e-9)
            first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
    }
    ENTITY* second = face_through(b, gp_Pnt(25, 25, 0));
    ASSERT_TRUE(first && second);
    const double before = exact_volume(b);
    const gp_Pnt edge = profile->Value(0);
    ASSERT_TRUE(Kit::done(api_set_ee_cr_blend(b, first, second, 2, position(edge.X() + reach, edge.Y(), -0.3), r)));
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(Kit::done(api_fix_blends(whole)));
    const double made = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(valid(b));
    double area = 0, moment = 0;
    const int n = 1000;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double w = reach * (i + 0.5) / n, z = 4.0 * (j + 0.5) / n, cell = reach * 4.0 / (double(n) * n);
            if (std::hypot(w - reach, z - r) > r) area += cell, moment += w * cell;
        }
    GeomAdaptor_Curve along(profile);
    const double apart = GCPnts_AbscissaPoint::Length(along, 1e-12) * area + 2 * M_PI * moment;
    GProp_GProps was, is;
    BRepGProp::VolumePropertiesGK(shape, was, 1e-9);
    BRepGProp::VolumePropertiesGK(kit::shape_of(b), is, 1e-9);
    const double added = is.Mass() - was.Mass();
    EXPECT_NEAR(added, apart, 1e-4 * apart);
    EXPECT_LT(volume_left_out(shape, b), 1e-8 * before);
    auto wall = [](const TopoDS_Face& f) { return BRepAdaptor_Surface(f).GetType() == GeomAbs_SurfaceOfExtrusion; };
    const auto [worst, blends] = off_the_spine(b, OffsetSpine(profile, reach, r), r, 0, wall);
    EXPECT_GE(blends, 1);
    EXPECT_LT(worst, 1e-5);
    std::printf("the spline of poles bent down to a radius of %.4f: volume added %.10g, worked out apart %.10g, radius "
                "off by %.3g over %d faces, in %.1f s (made in %.1f s)\n",
                least, added, apart, worst, blends,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), made);
    api_delent(b);
}

// The same on the plate made B-splines all over: the ball rolls on a free-form face, its
// contacts the feet of its path there, the fill as on the flat plate.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnFreeFormFaces) {
    expect_boss_edge_rounds({
        {"a lobed periodic B-spline on a plate of B-spline faces", lobed_spline(13, 0.8, 3), false, true},
    });
}

// The same from the top edge of the lobed boss cut down by a block: the Boolean's section there,
// a closed B-spline of high degree that is not periodic.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveABooleanMade) {
    expect_boss_edge_rounds({
        {"a lobed boss cut down by a block, its top edge a closed B-spline not periodic", lobed_spline(13, 0.8, 3),
         true},
    });
}

// The same from the top edge of the lobed boss cut down by a plane aslant to it: the Boolean's
// section, a closed B-spline not periodic along no iso line of the wall, the ball on the plate
// worked out as on the drums.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveABooleanMadeAslant) {
    struct Case {
        const char* name;
        gp_Dir cut;  // the cutting plane's normal
    } cases[] = {
        {"a lobed boss cut by a plane aslant, its top edge a closed B-spline not periodic", gp_Dir(0.04, -0.03, 1)},
    };
    for (const Case& c : cases) {
        DrumBall ball = DrumBall::on_plate(lobed_spline(13, 0.8, 3), c.cut, 5);
        expect_round_on_a_floor(c.name, ball, boss_cut_over(ball.profile, c.cut), gp_Pnt(25, 25, 0));
    }
}

// The same from the top edge of the lobed boss cut down by a drum across it, a cylinder or a
// B-spline surface: the Boolean's section, a closed B-spline not periodic along no iso line of
// the wall and on no plane. Its points against the wall's section by the drum worked out
// apart: over each point's foot on the profile, the drum's height there.
void expect_round_under_a_drum(const char* name, bool free_form) {
    DrumBall ball = DrumBall::on_plate(lobed_spline(13, 0.8, 3), gp::DZ(), 5, 200);
    const TopoDS_Shape shape = boss_cut_over(ball.profile, gp::DZ(), true, free_form);
    double off = 0;
    for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next()) {
        BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
        if (k.GetType() != GeomAbs_BSplineCurve || k.Value(k.FirstParameter()).Z() < 3) continue;
        for (int i = 0; i < 1000; ++i) {
            const gp_Pnt p = k.Value(k.FirstParameter() + (k.LastParameter() - k.FirstParameter()) * (i + 0.5) / 1000);
            GeomAPI_ProjectPointOnCurve foot(gp_Pnt(p.X(), p.Y(), 0), ball.profile);
            const gp_Pnt q = foot.NearestPoint();
            off = std::max(off, p.Distance(gp_Pnt(q.X(), q.Y(), ball.top(q))));
        }
    }
    EXPECT_GT(off, 0) << name;
    EXPECT_LT(off, 1e-4) << name;
    std::printf("%s: the top edge off the drum's section by %.3g\n", name, off);
    expect_round_on_a_floor(name, ball, shape, gp_Pnt(25, 25, 0));
}

TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveABooleanMadeByADrum) {
    expect_round_under_a_drum("a lobed boss cut by a drum, its top edge a closed B-spline not periodic", false);
}

TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveABooleanMadeByAFreeFormDrum) {
    expect_round_under_a_drum("a lobed boss cut by a drum of B-spline faces, its top edge a closed B-spline not periodic",
                              true);
}

// The same rounds from the top edge of a boss over a closed B-spline profile, the boss standing
// on a drum or in a cup and the ball rolling once round on the drum's or the bore's cylinder:
// the top edge low enough that the ball stays clear of the boss's wall all round.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnCylinders) {
    struct Case {
        const char* name;
        double radius;  // the drum's or the bore's
        int side;       // on the drum, or in the cup
        double over;    // the top edge's height over the drum's top or the bore's bottom
    } cases[] = {
        {"a lobed periodic B-spline on a drum", 80, 1, 2},
        {"a lobed periodic B-spline in a cup", 60, -1, 3},
    };
    for (const Case& c : cases) {
        DrumBall ball(lobed_spline(13, 0.8, 3), c.radius, c.side, c.over, 5);
        expect_round_on_a_floor(c.name, ball, boss_on_drum(ball.profile, c.radius, c.side, c.over),
                                gp_Pnt(0, 25, c.side * c.radius));
    }
}

// The same on the drum made B-splines all over: the ball rolls on a free-form face, its contacts
// the feet of its path there fitted on the path's own knots.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnFreeFormDrums) {
    DrumBall ball(lobed_spline(13, 0.8, 3), 80, 1, 2, 5);
    expect_round_on_a_floor("a lobed periodic B-spline on a drum of B-spline faces", ball,
                            boss_on_drum(ball.profile, 80, 1, 2, true), gp_Pnt(0, 25, 80));
}

// The same about a boss on a conical floor, a hill or a funnel: the ball rolls once round on
// the cone, its path on the cone's offset.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnCones) {
    struct Case {
        const char* name;
        double slope;  // the floor's rise outward
        double over;   // the top edge's height over the floor at rho = 13
    } cases[] = {
        {"a lobed periodic B-spline on a hill", -0.2, 2},
        {"a lobed periodic B-spline in a funnel", 0.25, 2.5},
    };
    for (const Case& c : cases) {
        DrumBall ball = DrumBall::on_cone(lobed_spline(13, 0.8, 3), c.slope, c.over, 5);
        expect_round_on_a_floor(c.name, ball, boss_on_cone(ball.profile, c.slope, c.over),
                                gp_Pnt(0, 25, ball.base + 25 * c.slope));
    }
}

// A spline in the plane y = 0 through points of z = f(x) for x over [-45, 45], and the
// distance, signed, from a point to it in that plane, its foot given: the curve the floors of
// extrusion, of revolution and the offset one are made of.
Handle(Geom_Curve) spline_in_xz(const std::function<double(double)>& f) {
    const int m = 37;
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, m);
    for (int i = 0; i < m; ++i) {
        const double x = -45 + 2.5 * i;
        points->SetValue(i + 1, gp_Pnt(x, 0, f(x)));
    }
    GeomAPI_Interpolate fit(points, Standard_False, 1e-9);
    fit.Perform();
    return Handle(Geom_Curve)(fit.Curve());
}

// The foot by Newton's steps on the distance's slope from the last foot, or from the point
// over x where that is far (the curve's x rises along it); by the kernel's projection where
// they do not settle on a least distance.
double off_curve_in_xz(const Handle(Geom_Curve)& c, double x, double z, gp_Pnt* foot) {
    static thread_local const Geom_Curve* last_curve = nullptr;
    static thread_local double last = 0;
    const gp_Pnt p(x, 0, z);
    const double t0 = c->FirstParameter(), t1 = c->LastParameter();
    double t = last;
    if (last_curve != c.get() || std::abs(c->Value(t).X() - x) > 5) {
        double lo = t0, hi = t1;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (c->Value(mid).X() < x ? lo : hi) = mid;
        }
        t = 0.5 * (lo + hi);
    }
    bool settled = false;
    for (int i = 0; i < 12 && !settled; ++i) {
        gp_Pnt q;
        gp_Vec d1, d2;
        c->D2(t, q, d1, d2);
        const gp_Vec w(p, q);
        const double slope = w.Dot(d1), bend = d1.Dot(d1) + w.Dot(d2);
        if (bend <= 0) break;
        const double step = slope / bend;
        t -= step;
        if (t < t0 || t > t1) break;
        settled = std::abs(step) < 1e-13 * (1 + std::abs(t));
    }
    if (!settled) {
        GeomAPI_ProjectPointOnCurve near(p, c);
        t = near.LowerDistanceParameter();
    }
    last_curve = c.get();
    last = t;
    const gp_Pnt q = c->Value(t);
    if (foot) *foot = q;
    return z > q.Z() ? p.Distance(q) : -p.Distance(q);
}

double wave(double x) { return 0.8 * std::cos(2 * M_PI * x / 40 + 0.5); }
double dome(double x) { return -x * x / 120; }

// The edge of the curve between its points over x = a and x = b, its x rising along it.
TopoDS_Edge edge_over(const Handle(Geom_Curve)& c, double a, double b) {
    auto at = [&](double x) {
        double lo = c->FirstParameter(), hi = c->LastParameter();
        for (int i = 0; i < 80; ++i) {
            const double mid = 0.5 * (lo + hi);
            (c->Value(mid).X() < x ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    };
    return BRepBuilderAPI_MakeEdge(c, at(a), at(b)).Edge();
}

// Floors of other surfaces under a boss, each with its distance and extent: the wavy spline's
// extrusion along y, the dome's revolution about z, the wavy floor made a B-spline surface and
// offset 2 up, a sphere of 100 and a torus about z, 120 round and 100 thick, the boss on the top
// of its tube; all from z = -10 up. (On a tube 50 thick the floor falls away under the lobes so
// steeply that the ball touching the top edge there would pass into the boss's side.)
struct OtherFloor {
    const char* name;
    std::function<TopoDS_Shape()> make;
    std::function<double(const gp_Pnt&, gp_Pnt*)> off;
    std::function<bool(const gp_Pnt&)> extent;
    GeomAbs_SurfaceType kind;
};

TopoDS_Shape floor_box(double x, double y) { return BRepPrimAPI_MakeBox(gp_Pnt(-x, -y, -10), gp_Pnt(x, y, 10)).Shape(); }

// The extent of the box from z = -10 up, 30 square unless given.
std::function<bool(const gp_Pnt&)> in_box(double x = 30, double y = 30) {
    return [=](const gp_Pnt& p) { return std::abs(p.X()) < x && std::abs(p.Y()) < y && p.Z() > -10; };
}

// The outside of a torus about z through (-major, 0, -minor), its top at the origin, in the box
// 50 by 60 from z = -10 up.
OtherFloor torus_floor(const char* name, double major, double minor) {
    const gp_Pnt centre(-major, 0, -minor);
    return {name,
            [=] {
                TopoDS_Shape ring = BRepPrimAPI_MakeTorus(gp_Ax2(centre, gp::DZ(), -gp::DX()), major, minor).Shape();
                return BRepAlgoAPI_Common(floor_box(25, 30), ring).Shape();
            },
            [=](const gp_Pnt& p, gp_Pnt* foot) {
                const gp_Vec out(p.X() + major, p.Y(), 0);
                const gp_Pnt q = centre.Translated(out * (major / out.Magnitude()));
                const gp_Vec v(q, p);
                if (foot) *foot = q.Translated(v * (minor / v.Magnitude()));
                return v.Magnitude() - minor;
            },
            in_box(25, 30), GeomAbs_Torus};
}

std::vector<OtherFloor> other_floors() {
    static const Handle(Geom_Curve) waves = spline_in_xz(wave), domed = spline_in_xz(dome);
    auto on_wave = [](double lift) {
        return [lift](const gp_Pnt& p, gp_Pnt* foot) {
            gp_Pnt q;
            const double d = off_curve_in_xz(waves, p.X(), p.Z(), &q);
            const gp_Vec n = gp_Vec(q, gp_Pnt(p.X(), 0, p.Z())) / d;
            if (foot) *foot = gp_Pnt(q.X(), p.Y(), q.Z()).Translated(n * lift);
            return d - lift;
        };
    };
    auto section = [](const Handle(Geom_Curve)& c, double a, double b) {
        TopoDS_Edge top = edge_over(c, a, b);
        BRepAdaptor_Curve k(top);
        const gp_Pnt e0 = k.Value(k.FirstParameter()), e1 = k.Value(k.LastParameter());
        BRepBuilderAPI_MakeWire wire(top);
        wire.Add(BRepBuilderAPI_MakeEdge(e1, gp_Pnt(e1.X(), 0, -10)).Edge());
        wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(e1.X(), 0, -10), gp_Pnt(e0.X(), 0, -10)).Edge());
        wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(e0.X(), 0, -10), e0).Edge());
        return BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True).Face();
    };
    return {
        {"a lobed periodic B-spline on a wavy floor of extrusion",
         [=] {
             gp_Trsf back;
             back.SetTranslation(gp_Vec(0, -30, 0));
             return BRepPrimAPI_MakePrism(BRepBuilderAPI_Transform(section(waves, -30, 30), back).Shape(), gp_Vec(0, 60, 0))
                 .Shape();
         },
         on_wave(0), in_box(), GeomAbs_SurfaceOfExtrusion},
        {"a lobed periodic B-spline on a dome of revolution",
         [=] { return BRepPrimAPI_MakeRevol(section(domed, 0, 30), gp_Ax1(gp::Origin(), gp::DZ()), 2 * M_PI).Shape(); },
         [](const gp_Pnt& p, gp_Pnt* foot) {
             const double rho = std::hypot(p.X(), p.Y());
             gp_Pnt q;
             const double d = off_curve_in_xz(domed, rho, p.Z(), &q);
             if (foot) *foot = gp_Pnt(q.X() * p.X() / rho, q.X() * p.Y() / rho, q.Z());
             return d;
         },
         [](const gp_Pnt& p) { return std::hypot(p.X(), p.Y()) < 30 && p.Z() > -10; }, GeomAbs_SurfaceOfRevolution},
        {"a lobed periodic B-spline on a B-spline floor offset",
         [] {
             Handle(Geom_Surface) extruded = new Geom_RectangularTrimmedSurface(
                 new Geom_SurfaceOfLinearExtrusion(waves, gp::DY()), waves->FirstParameter(), waves->LastParameter(), -45.0, 45.0);
             Handle(Geom_Surface) offset = new Geom_OffsetSurface(GeomConvert::SurfaceToBSplineSurface(extruded), 2);
             double u0, u1, v0, v1;
             offset->Bounds(u0, u1, v0, v1);
             TopoDS_Face face = BRepBuilderAPI_MakeFace(offset, u0, u1, v0, v1, 1e-7).Face();
             TopoDS_Shape below = BRepPrimAPI_MakeHalfSpace(face, gp_Pnt(0, 0, -20)).Solid();
             return BRepAlgoAPI_Common(floor_box(30, 30), below).Shape();
         },
         on_wave(2), in_box(), GeomAbs_OffsetSurface},
        {"a lobed periodic B-spline on a sphere",
         [] {
             TopoDS_Shape ball = BRepPrimAPI_MakeSphere(gp_Ax2(gp_Pnt(0, 0, -100), gp::DY(), -gp::DZ()), 100).Shape();
             return BRepAlgoAPI_Common(floor_box(30, 30), ball).Shape();
         },
         [](const gp_Pnt& p, gp_Pnt* foot) {
             const gp_Pnt c(0, 0, -100);
             const gp_Vec v(c, p);
             if (foot) *foot = c.Translated(v * (100 / v.Magnitude()));
             return v.Magnitude() - 100;
         },
         in_box(), GeomAbs_Sphere},
        torus_floor("a lobed periodic B-spline on the outside of a torus", 120, 100),
    };
}

// The boss over the closed profile on the floor, from z = -9 up to its top edge at the height.
TopoDS_Shape boss_on_other_floor(const Handle(Geom_Curve)& profile, const TopoDS_Shape& floor, double height) {
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(profile).Edge()).Wire();
    TopoDS_Face base = BRepBuilderAPI_MakeFace(wire, Standard_True).Face();
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0, 0, -9));
    TopoDS_Shape boss =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_Transform(base, down).Shape(), gp_Vec(0, 0, height + 9)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(floor, boss).Shape()).Shape();
}

// The lobed boss on the floor, its top edge 2 over the floor's highest point under it, with the
// ball of 5 worked out apart, a point of the floor's face and the help point by the ball.
struct OtherBoss {
    DrumBall ball;
    TopoDS_Shape shape;
    gp_Pnt on, help;
};

OtherBoss other_boss(const OtherFloor& c) {
    OtherBoss o{DrumBall::on_floor(lobed_spline(13, 0.8, 3), c.off, c.extent, 2, 5), {}, {}, {}};
    o.shape = boss_on_other_floor(o.ball.profile, c.make(), o.ball.height);
    o.on = gp_Pnt(0, 25, o.ball.floor_at(gp_Pnt(0, 25, 0)));
    o.help = o.ball.centre(o.ball.profile->FirstParameter());
    return o;
}

// The same rounds on floors of the other kinds of surface the kit takes: the ball rolls once
// round on the floor, its contacts the feet of its path there. The floors of the kinds given
// apart, or of every other kind.
void expect_rounds_on_other_floors(const std::vector<GeomAbs_SurfaceType>& kinds, bool apart) {
    for (const OtherFloor& c : other_floors()) {
        if ((std::find(kinds.begin(), kinds.end(), c.kind) != kinds.end()) != apart) continue;
        OtherBoss o = other_boss(c);
        bool kind = false;
        for (TopExp_Explorer x(o.shape, TopAbs_FACE); x.More(); x.Next())
            kind = kind || BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType() == c.kind;
        ASSERT_TRUE(kind) << c.name;
        ASSERT_TRUE(BRepCheck_Analyzer(o.shape).IsValid()) << c.name;
        expect_round_on_a_floor(c.name, o.ball, o.shape, o.on);
    }
}

TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnOtherSurfaces) {
    expect_rounds_on_other_floors(
        {GeomAbs_SurfaceOfExtrusion, GeomAbs_OffsetSurface, GeomAbs_Sphere, GeomAbs_Torus}, false);
}

// On a sphere and a torus the Booleans work on a copy of the body whose face lies on the surface
// of revolution of its meridian; the result's faces are back on the sphere and the torus.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnSpheresAndTori) {
    expect_rounds_on_other_floors({GeomAbs_Sphere, GeomAbs_Torus}, true);
}

// The path over the wavy floor crosses the spline's knot lines, where it bends anew.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnExtrusions) {
    expect_rounds_on_other_floors({GeomAbs_SurfaceOfExtrusion}, true);
}

TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnOffsetSurfaces) {
    expect_rounds_on_other_floors({GeomAbs_OffsetSurface}, true);
}

// On a torus 80 round and 50 thick the floor falls away under the lobes so steeply that the
// ball touching the top edge there would pass into the boss's side: it rolls only part of the
// way round, and with a sphere or a torus the pair is taken once round only, so it is refused,
// the body as it was.
TEST_F(Blends, PairRoundsOnATorusPartOfTheWayRoundAreRefused) {
    const OtherFloor thin = torus_floor("a lobed periodic B-spline on a torus 50 thick", 80, 50);
    const OtherBoss o = other_boss(thin);
    BODY* b = kit::make_registered_body(o.shape);
    ENTITY* first = nullptr;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
        BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
        const gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
        if (k.GetType() != GeomAbs_Line && std::abs(m.Z() - o.ball.top(m)) < 1e-9)
            first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
    }
    ENTITY* second = face_through(b, o.on);
    ASSERT_TRUE(first && second);
    const State before = state_of(b);
    const TopoDS_Shape whole = kit::shape_of(b);
    EXPECT_EQ(api_set_ee_cr_blend(b, first, second, 2, position(o.help.X(), o.help.Y(), o.help.Z()), 5).error_number(),
              KIT_BLEND_PAIR_KIND);
    EXPECT_TRUE(state_of(b) == before);
    EXPECT_TRUE(kit::shape_of(b).IsEqual(whole));
    EXPECT_EQ(pending_on_body(b), 0);
    api_delent(b);
}

// A boss of radius 10 about z, its top edge at z = 4, on a floor through the origin tilted
// about y by the slope (z = slope x), the plate 60 square under it.
TopoDS_Shape boss_on_tilted_floor(double slope) {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 10)).Shape();
    TopoDS_Shape above = BRepPrimAPI_MakeHalfSpace(
                             BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp_Dir(-slope, 0, 1))).Face(), gp_Pnt(0, 0, 5))
                             .Solid();
    TopoDS_Shape boss = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -5), gp::DZ()), 10, 9).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(BRepAlgoAPI_Cut(plate, above).Shape(), boss).Shape()).Shape();
}

// The same with the boss made of two halves, either side of y = 0: its top edge two arcs.
TopoDS_Shape halved_boss_on_tilted_floor(double slope) {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 10)).Shape();
    TopoDS_Shape above = BRepPrimAPI_MakeHalfSpace(
                             BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp_Dir(-slope, 0, 1))).Face(), gp_Pnt(0, 0, 5))
                             .Solid();
    TopoDS_Shape base = BRepAlgoAPI_Cut(plate, above).Shape();
    for (double turn : {0.0, M_PI}) {
        gp_Ax2 frame(gp_Pnt(0, 0, -5), gp::DZ());
        frame.Rotate(gp::OZ(), turn);
        base = BRepAlgoAPI_Fuse(base, BRepPrimAPI_MakeCylinder(frame, 10, 9, M_PI).Shape()).Shape();
    }
    return BRepBuilderAPI_Copy(base).Shape();
}

// The boss's half at y < 0 on the tilted floor and, over y > 0, a prism as tall on the triangle
// its flat side spans with the point (0, 10): at each end of the half's top edge the outline
// turns in more sharply than the circle.
TopoDS_Shape half_boss_and_prism_on_tilted_floor(double slope) {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 10)).Shape();
    TopoDS_Shape above = BRepPrimAPI_MakeHalfSpace(
                             BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp_Dir(-slope, 0, 1))).Face(), gp_Pnt(0, 0, 5))
                             .Solid();
    gp_Ax2 frame(gp_Pnt(0, 0, -5), gp::DZ());
    frame.Rotate(gp::OZ(), M_PI);
    TopoDS_Shape base = BRepAlgoAPI_Fuse(BRepAlgoAPI_Cut(plate, above).Shape(),
                                         BRepPrimAPI_MakeCylinder(frame, 10, 9, M_PI).Shape())
                            .Shape();
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0, 0, -5));
    TopoDS_Shape prism = prism_over({{10, 0}, {0, 10}, {-10, 0}}, 9).Moved(TopLoc_Location(down));
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(base, prism).Shape()).Shape();
}

// The ball's centres at the radius over the tilted floor and from the boss's top edge, out of
// the boss, by the angle about z.
struct BossSpine {
    double slope, r;
    double over(const gp_Pnt& p) const { return (p.Z() - slope * p.X()) / std::hypot(1.0, slope); }
    gp_Pnt at(double phi) const {
        // z = r s + slope rho cos(phi), and (rho - 10)^2 + (z - 4)^2 = r^2 for rho over 10.
        const double m = slope * std::cos(phi), k = r * std::hypot(1.0, slope) - 4;
        const double a = 1 + m * m, b = 2 * (k * m - 10), c = 100 + k * k - r * r;
        const double rho = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
        return gp_Pnt(rho * std::cos(phi), rho * std::sin(phi), k + 4 + m * rho);
    }
    double distance(const gp_Pnt& p) const { return nearest(p).first; }
    // The distance to the path and the angle of the path's point nearest p.
    std::pair<double, double> nearest(const gp_Pnt& p) const {
        const double theta = std::atan2(p.Y(), p.X());
        double best = 1e300, at_best = theta;
        for (int k = -8; k <= 8; ++k)
            if (double d = p.Distance(at(theta + 0.4 * k / 8)); d < best) best = d, at_best = theta + 0.4 * k / 8;
        double lo = at_best - 0.4 / 8, hi = at_best + 0.4 / 8;
        for (int k = 0; k < 40; ++k) {
            double m1 = lo + (hi - lo) * 0.382, m2 = lo + (hi - lo) * 0.618;
            (p.Distance(at(m1)) < p.Distance(at(m2)) ? hi : lo) = p.Distance(at(m1)) < p.Distance(at(m2)) ? m2 : m1;
        }
        const double mid = 0.5 * (lo + hi);
        if (p.Distance(at(mid)) < best) return {p.Distance(at(mid)), std::remainder(mid, 2 * M_PI)};
        return {best, std::remainder(at_best, 2 * M_PI)};
    }
};

// The fill about the boss, worked out apart: a point out of the body near the boss is filled
// when no ball of the radius clear of the body holds it: one over the floor under the point,
// one on the tube about the top edge nearest the point, or one on the path; and, where the
// ball stops at two angles of its path, when its nearest point of the path lies between them.
bool boss_filled(const BossSpine& spine, const gp_Pnt& p, double from = -M_PI, double to = M_PI) {
    const double r = spine.r, slope = spine.slope, s = std::hypot(1.0, slope);
    const gp_Vec n = gp_Vec(-slope, 0, 1) / s;
    const double over = spine.over(p), rho = std::hypot(p.X(), p.Y());
    // Over the floor: the ball under which the point lies, clear of the boss.
    const gp_Pnt c = p.Translated(n * (r - over));
    const double rc = std::hypot(c.X(), c.Y());
    const double clear = c.Z() <= 4 ? rc - 10 : rc <= 10 ? c.Z() - 4 : std::hypot(rc - 10, c.Z() - 4);
    if (over <= 2 * r && clear >= r) return false;
    // On the tube about the edge, out of the boss and over its top, clear of the floor.
    const double from_edge = std::hypot(rho - 10, p.Z() - 4);
    const gp_Pnt t(p.X() / rho * (10 + (rho - 10) * r / from_edge), p.Y() / rho * (10 + (rho - 10) * r / from_edge),
                   4 + (p.Z() - 4) * r / from_edge);
    if (from_edge <= 2 * r && t.Z() >= 4 && spine.over(t) >= r) return false;
    const auto [distance, angle] = spine.nearest(p);
    return distance > r && angle > from && angle < to;
}

// The fill about the boss summed over cells in the boss's cylindrical coordinates, those
// turns near a stop cut finer.
double boss_fill(const BossSpine& spine, double from = -M_PI, double to = M_PI) {
    const double r = spine.r, slope = spine.slope;
    const int turns = 72, across = 120, up = 120;
    std::vector<std::pair<double, double>> angles;  // each cell's middle and width
    for (int i = 0; i < turns; ++i) {
        const double theta = 2 * M_PI * (i + 0.5) / turns, dt = 2 * M_PI / turns;
        const bool ends = to - from < 2 * M_PI;
        const int cut = ends && std::min(std::abs(std::remainder(theta - from, 2 * M_PI)),
                                         std::abs(std::remainder(theta - to, 2 * M_PI))) < dt / 2 + 0.1
                            ? 8
                            : 1;
        for (int k = 0; k < cut; ++k) angles.emplace_back(theta - dt / 2 + dt * (k + 0.5) / cut, dt / cut);
    }
    double volume = 0;
    for (const auto& [theta, dt] : angles) {
        for (int j = 0; j < across; ++j) {
            const double rho = 10 + r * (j + 0.5) / across, dr = r / across;
            const double floor = slope * rho * std::cos(theta), dz = (4 - floor) / up;
            for (int k = 0; k < up; ++k) {
                const gp_Pnt p(rho * std::cos(theta), rho * std::sin(theta), floor + (k + 0.5) * dz);
                if (boss_filled(spine, p, from, to)) volume += rho * dr * dt * dz;
            }
        }
    }
    return volume;
}

// A boss's top edge to a tilted floor: the ball's centre runs once round on a closed curve that
// is no circle. Against the fill worked out apart; the body as it was under the fill; the
// blend's faces at the radius from the ball's path.
TEST_F(Blends, PairRoundsFromACircularEdgeOnAClosedCurvedPath) {
    const double r = 5;
    for (double slope : {0.04, 0.06}) {
        TopoDS_Shape shape = boss_on_tilted_floor(slope);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            if (k.GetType() == GeomAbs_Circle && std::abs(k.Circle().Location().Z() - 4) < 1e-9)
                first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
        }
        ENTITY* second = face_through(b, gp_Pnt(20, 5, 20 * slope));
        ASSERT_TRUE(first && second) << slope;
        double before = exact_volume(b);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(15, 0, 0.5), r))) << slope;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << slope;
        EXPECT_EQ(pending_on_body(b), 0) << slope;
        EXPECT_TRUE(valid(b)) << slope;
        BossSpine spine{slope, r};
        double added = exact_volume(b) - before, apart = boss_fill(spine);
        EXPECT_NEAR(added, apart, 2e-3 * apart) << slope;
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << slope;
        const auto [worst, blends] = off_the_spine(b, spine, r, 10);
        EXPECT_GE(blends, 1) << slope;
        EXPECT_LT(worst, 1e-5) << slope;
        std::printf("slope %g: volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces\n", slope,
                    added, apart, worst, blends);
        api_delent(b);
    }
}

// A fill whose ball runs on an open curved path and leaves the body across an end face that is
// no plane stops at that face: the rising floor's block ended by a cylinder about x. Against
// the fill worked out apart; nothing of the block lost, nothing out of the cylinder; the
// blend's faces at the radius from the ball's path.
TEST_F(Blends, PairFillsOnOpenCurvedPathsStopAtCurvedEnds) {
    const double L = 20, top = 4, wall = 10, r = 5;
    for (double rise : {1.0, 3.0}) {
        TopoDS_Shape end = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-5, -3, L - 40), gp::DX()), 40, 30).Shape();
        TopoDS_Shape shape = BRepBuilderAPI_Copy(BRepAlgoAPI_Common(rising_floor(rise), end).Shape()).Shape();
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (k.GetType() == GeomAbs_Line && std::abs(m.X() - wall) < 1e-9 && std::abs(m.Y() - top) < 1e-9)
                first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
        }
        ENTITY* second = face_through(b, gp_Pnt(5, rise / 2, L / 2));
        ASSERT_TRUE(first && second) << rise << " " << !first << !second;
        double before = exact_volume(b);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(6, rise / 2 + 1, L / 2), r))) << rise;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << rise;
        EXPECT_EQ(pending_on_body(b), 0) << rise;
        EXPECT_TRUE(valid(b)) << rise;
        double added = exact_volume(b) - before, apart = rising_fill(rise, r, true);
        EXPECT_NEAR(added, apart, 2e-3 * apart) << rise;
        EXPECT_GT(apart, 1) << rise;
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << rise;
        GProp_GProps out;
        BRepGProp::VolumeProperties(BRepAlgoAPI_Cut(kit::shape_of(b), end).Shape(), out, 1e-12);
        EXPECT_LT(std::abs(out.Mass()), 1e-8 * before) << rise;
        Bnd_Box box;
        BRepBndLib::AddOptimal(kit::shape_of(b), box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_GT(z0, -1e-5) << rise;
        EXPECT_LT(y1, top + 1e-5) << rise;
        // The new curved faces, the cylinder end aside.
        const auto [worst, blends] = off_the_spine(b, RisingSpine(rise, r), r, 40);
        EXPECT_GE(blends, 1) << rise;
        EXPECT_LT(worst, 1e-6) << rise;
        std::printf("rise %g: volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces\n", rise,
                    added, apart, worst, blends);
        api_delent(b);
    }
}

// The rising floor's block cut short at z = 19 by a box made free-form, whose end face, a
// spline plane no wider than the block, stops short of the fill.
TopoDS_Shape rising_floor_to_spline_end(double rise) {
    TopoDS_Shape end =
        BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeBox(gp_Pnt(-1, -11, -1), gp_Pnt(21, 5, 19)).Shape()).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Common(rising_floor(rise), end).Shape()).Shape();
}

// A fill whose ball leaves the body across a free-form end face that stops short of it: the
// face's surface is run on past the body and the fill stops at it. Against the fill worked out
// apart up to the end's plane; nothing of the block lost, nothing past the end; the blend's
// faces at the radius from the ball's path.
TEST_F(Blends, PairFillsStopAtFreeFormEndsShortOfThem) {
    const double top = 4, wall = 10, r = 5, end = 19;
    for (double rise : {1.0, 3.0}) {
        TopoDS_Shape shape = rising_floor_to_spline_end(rise);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (k.GetType() == GeomAbs_Line && std::abs(m.X() - wall) < 1e-9 && std::abs(m.Y() - top) < 1e-9)
                first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
        }
        ENTITY* second = face_through(b, gp_Pnt(5, rise / 2, 10));
        ASSERT_TRUE(first && second) << rise << " " << !first << !second;
        double before = exact_volume(b);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(6, rise / 2 + 1, 10), r))) << rise;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << rise;
        EXPECT_EQ(pending_on_body(b), 0) << rise;
        EXPECT_TRUE(valid(b)) << rise;
        double added = exact_volume(b) - before, apart = rising_fill(rise, r, false, end);
        EXPECT_NEAR(added, apart, 2e-3 * apart) << rise;
        EXPECT_GT(apart, 1) << rise;
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << rise;
        Bnd_Box box;
        BRepBndLib::AddOptimal(kit::shape_of(b), box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_GT(z0, -1e-5) << rise;
        EXPECT_LT(z1, end + 1e-5) << rise;
        EXPECT_LT(y1, top + 1e-5) << rise;
        // The new curved faces, the free-form end faces aside.
        auto on_end = [&](const TopoDS_Face& f) {
            Bnd_Box fb;
            BRepBndLib::AddOptimal(f, fb, false, false);
            double a0, b0, c0, a1, b1, c1;
            fb.Get(a0, b0, c0, a1, b1, c1);
            return std::abs(c0 - end) < 1e-5 && std::abs(c1 - end) < 1e-5;
        };
        const auto [worst, blends] = off_the_spine(b, RisingSpine(rise, r), r, 0, on_end);
        EXPECT_GE(blends, 1) << rise;
        EXPECT_LT(worst, 1e-6) << rise;
        std::printf("rise %g: volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces\n", rise,
                    added, apart, worst, blends);
        api_delent(b);
    }
}

// The wall's profile over z in [0, 20] at y = 0: a B-spline through x = 10 + 0.6 sin(pi z / 10).
Handle(Geom_Curve) wavy_wall() {
    const double L = 20;
    const int m = 9;
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, m);
    for (int i = 0; i < m; ++i) {
        double z = L * i / (m - 1);
        points->SetValue(i + 1, gp_Pnt(10 + 0.6 * std::sin(M_PI * z / 10), 0, z));
    }
    GeomAPI_Interpolate fit(points, Standard_False, 1e-9);
    fit.Perform();
    return Handle(Geom_Curve)(fit.Curve());
}

// An arc of the ellipse x = 10.6 sin t, z = 10 + 40 cos t over z in [0, 20], from z = 20 down.
Handle(Geom_Curve) elliptic_wall() {
    Handle(Geom_Ellipse) e = new Geom_Ellipse(gp_Ax2(gp_Pnt(0, 0, 10), gp::DY(), gp::DZ()), 40, 10.6);
    return new Geom_TrimmedCurve(e, std::acos(0.25), std::acos(-0.25));
}

// A floor slab 20 square under y = 0 with a wall 4 high on it over x from the profile, which
// runs from z = 0 to z = 20, out to x = 20: the wall's top edge at y = 4 is the profile raised.
TopoDS_Shape step_with_wall(const Handle(Geom_Curve)& profile) {
    const double L = 20;
    TopoDS_Edge wave = BRepBuilderAPI_MakeEdge(profile).Edge();
    gp_Pnt a = profile->Value(profile->FirstParameter()), b = profile->Value(profile->LastParameter());
    if (a.Z() > b.Z()) std::swap(a, b);
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(wave, BRepBuilderAPI_MakeEdge(b, gp_Pnt(20, 0, L)).Edge(),
                                               BRepBuilderAPI_MakeEdge(gp_Pnt(20, 0, L), gp_Pnt(20, 0, 0)).Edge(),
                                               BRepBuilderAPI_MakeEdge(gp_Pnt(20, 0, 0), a).Edge())
                           .Wire();
    TopoDS_Shape wall =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire, Standard_True).Face(), gp_Vec(0, 4, 0)).Shape();
    TopoDS_Shape slab = BRepPrimAPI_MakeBox(gp_Pnt(0, -10, 0), gp_Pnt(20, 0, L)).Shape();
    BRepAlgoAPI_Fuse fuse(slab, wall);
    fuse.SimplifyResult();
    return BRepBuilderAPI_Copy(fuse.Shape()).Shape();
}

// The step closed at its start, and at its end unless told, by blocks as high as the wall, 10
// long: the notch a pocket.
TopoDS_Shape pocket_with_wall(const Handle(Geom_Curve)& profile, bool closed_at_end = true) {
    const double L = 20;
    TopoDS_Shape ends = BRepPrimAPI_MakeBox(gp_Pnt(0, -10, -10), gp_Pnt(20, 4, 0)).Shape();
    if (closed_at_end)
        ends = BRepAlgoAPI_Fuse(ends, BRepPrimAPI_MakeBox(gp_Pnt(0, -10, L), gp_Pnt(20, 4, L + 10)).Shape()).Shape();
    BRepAlgoAPI_Fuse fuse(step_with_wall(profile), ends);
    fuse.SimplifyResult();
    return BRepBuilderAPI_Copy(fuse.Shape()).Shape();
}

// A ball of radius r on the floor y = 0 against the wall's top edge at y = top, the wall's
// profile run on along its end tangents: by the foot of a point's (x, z) on the profile, the
// point's distance into the notch from the wall and the ball's path.
struct WallSpine {
    Handle(Geom_Curve) profile;
    double r, top, reach;
    WallSpine(const Handle(Geom_Curve)& p, double r, double top)
        : profile(p), r(r), top(top), reach(std::sqrt(r * r - (r - top) * (r - top))) {}
    // The profile and its first two derivatives at s, straight on past its ends.
    void at(double s, gp_Pnt& e, gp_Vec& d1, gp_Vec& d2) const {
        const double f = profile->FirstParameter(), l = profile->LastParameter();
        const double end = std::clamp(s, f, l);
        profile->D2(end, e, d1, d2);
        if (end != s) {
            e.Translate(d1 * (s - end));
            d2 = gp_Vec(0, 0, 0);
        }
    }
    // The foot's parameter from a start, by Newton's steps.
    double foot(double x, double z, double s) const {
        for (int i = 0; i < 50; ++i) {
            gp_Pnt e;
            gp_Vec d1, d2;
            at(s, e, d1, d2);
            gp_Vec to(e, gp_Pnt(x, 0, z));
            double f = to.Dot(d1), df = -d1.SquareMagnitude() + to.Dot(d2), next = s - f / df;
            if (std::abs(next - s) < 1e-13 * (1 + std::abs(s))) return next;
            s = next;
        }
        return s;
    }
    // How far into the notch (x, z) lies off the wall, the foot at s.
    double into(double x, double z, double s) const {
        gp_Pnt e;
        gp_Vec d1, d2;
        at(s, e, d1, d2);
        gp_Vec n(d1.Z(), 0, -d1.X());
        if (n.X() > 0) n.Reverse();
        return gp_Vec(e, gp_Pnt(x, 0, z)).Dot(n.Normalized());
    }
    double middle() const { return 0.5 * (profile->FirstParameter() + profile->LastParameter()); }
    double distance(const gp_Pnt& p) const {
        double u = into(p.X(), p.Z(), foot(p.X(), p.Z(), middle()));
        return std::hypot(u - reach, p.Y() - r);
    }
    // The fill: over rows of z, from the wall out into the notch, the height under the ball.
    double fill(double length) const {
        const int rows = 400, across = 1000;
        double volume = 0, s = middle();
        for (int i = 0; i < rows; ++i) {
            const double z = length * (i + 0.5) / rows;
            // The wall's x on the row, where the profile crosses it.
            double w = s;
            for (int k = 0; k < 60; ++k) {
                gp_Pnt e;
                gp_Vec d1, d2;
                at(w, e, d1, d2);
                w -= (e.Z() - z) / d1.Z();
            }
            gp_Pnt e;
            gp_Vec d1, d2;
            at(w, e, d1, d2);
            const double wall = e.X(), width = reach + 1, dx = width / across;
            s = w;
            double row = 0, t = w;
            for (int j = 0; j < across; ++j) {
                const double x = wall - dx * (j + 0.5);
                t = foot(x, z, t);
                const double u = into(x, z, t);
                if (u > 0 && u < reach) row += (r - std::sqrt(r * r - (reach - u) * (reach - u))) * dx;
            }
            volume += row * length / rows;
        }
        return volume;
    }
};

// A fill from a wall's top edge of a curve neither straight nor circular, open, to the floor:
// the ball's path marched along the edge and run on past the ends. Against the fill worked out
// apart over a grid of the notch; the body as it was under the fill; nothing past the ends; the
// blend's faces at the radius from the ball's path.
TEST_F(Blends, PairFillsFromOpenEdgesOfAnyCurve) {
    const double top = 4, r = 5, L = 20;
    struct Case {
        const char* name;
        Handle(Geom_Curve) profile;
        GeomAbs_CurveType kind;
    } cases[] = {
        {"a B-spline wall", wavy_wall(), GeomAbs_BSplineCurve},
        {"an elliptic wall", elliptic_wall(), GeomAbs_Ellipse},
    };
    for (const Case& c : cases) {
        TopoDS_Shape shape = step_with_wall(c.profile);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (k.GetType() == c.kind && std::abs(m.Y() - top) < 1e-9)
                first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
        }
        ENTITY* second = face_through(b, gp_Pnt(3, 0, L / 2));
        ASSERT_TRUE(first && second) << c.name << " " << !first << !second;
        double before = exact_volume(b);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(6, 1.5, L / 2), r))) << c.name;
        ENTITY_LIST whole = list_of({b});
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        WallSpine spine(c.profile, r, top);
        double added = exact_volume(b) - before, apart = spine.fill(L);
        EXPECT_NEAR(added, apart, 1e-4 * apart) << c.name;
        EXPECT_GT(apart, 10) << c.name;
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << c.name;
        Bnd_Box box;
        BRepBndLib::AddOptimal(kit::shape_of(b), box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_GT(z0, -1e-5) << c.name;
        EXPECT_LT(z1, L + 1e-5) << c.name;
        EXPECT_LT(y1, top + 1e-5) << c.name;
        auto wall = [](const TopoDS_Face& f) { return BRepAdaptor_Surface(f).GetType() == GeomAbs_SurfaceOfExtrusion; };
        const auto [worst, blends] = off_the_spine(b, spine, r, 0, wall);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-5) << c.name;
        std::printf("%s: volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces, in %.3f s\n",
                    c.name, added, apart, worst, blends, seconds);
        api_delent(b);
    }
}

// The fill under a ball on the floor against the wall's top edge whose centre stays between
// two heights of z, worked out apart over rows of z: a point belongs to the station of its foot
// on the wall's profile, whose centre lies on the same normal.
struct PocketFill {
    WallSpine spine;
    double lo, hi, length;
    // The parameter of the point's foot on the profile, from the nearest of a few starts.
    double foot(double x, double z) const {
        const double f = spine.profile->FirstParameter(), l = spine.profile->LastParameter();
        double best = 1e300, at = f;
        for (int k = 0; k <= 16; ++k) {
            double s = spine.foot(x, z, f + (l - f) * k / 16);
            gp_Pnt e;
            gp_Vec d1, d2;
            spine.at(s, e, d1, d2);
            if (double d = std::hypot(e.X() - x, e.Z() - z); d < best) best = d, at = s;
        }
        return at;
    }
    // The centre's z at the station.
    double centre_z(double s) const {
        gp_Pnt e;
        gp_Vec d1, d2;
        spine.at(s, e, d1, d2);
        gp_Vec n(d1.Z(), 0, -d1.X());
        if (n.X() > 0) n.Reverse();
        return e.Z() + spine.reach * n.Normalized().Z();
    }
    // How deep under the ball the point lies, through the fill's boundary: below 0 out of it.
    // Its station's centre height and its distance into the notch.
    double depth(const gp_Pnt& p, double& cz, double& u) const {
        const double s = foot(p.X(), p.Z());
        cz = centre_z(s);
        u = spine.into(p.X(), p.Z(), s);
        const double r = spine.r, off = spine.reach - u;
        if (u <= 0 || u >= spine.reach || p.Y() <= 0 || p.Z() < 0 || p.Z() > length) return -1;
        return r - std::sqrt(r * r - off * off) - p.Y();
    }
    bool filled(const gp_Pnt& p) const {
        double cz, u;
        return depth(p, cz, u) > 0 && cz >= lo && cz <= hi;
    }
    // Over rows of z, finer where the ends cut across them.
    double volume() const {
        const int across = 1000;
        std::vector<double> cuts{0, length};
        for (double end : {lo, hi})
            for (double z : {end - 0.5, end + 0.5})
                if (z > 0 && z < length) cuts.push_back(z);
        std::sort(cuts.begin(), cuts.end());
        std::vector<std::pair<double, double>> rows;  // the middle and the width of each row
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            const double z0 = cuts[k], z1 = cuts[k + 1];
            const bool at_end = std::abs(z0 - lo + 0.5) < 1e-9 || std::abs(z0 - hi + 0.5) < 1e-9;
            const int n = int(std::ceil((z1 - z0) / (at_end ? 0.002 : 0.05)));
            for (int i = 0; i < n; ++i) rows.emplace_back(z0 + (z1 - z0) * (i + 0.5) / n, (z1 - z0) / n);
        }
        double total = 0, s = spine.middle();
        for (const auto& [z, width] : rows) {
            double w = s;
            for (int k = 0; k < 60; ++k) {
                gp_Pnt e;
                gp_Vec d1, d2;
                spine.at(w, e, d1, d2);
                w -= (e.Z() - z) / d1.Z();
            }
            gp_Pnt e;
            gp_Vec d1, d2;
            spine.at(w, e, d1, d2);
            const double wall = e.X(), dx = (spine.reach + 1) / across, r = spine.r;
            s = w;
            double row = 0, t = w;
            for (int j = 0; j < across; ++j) {
                const double x = wall - dx * (j + 0.5);
                t = spine.foot(x, z, t);
                const double u = spine.into(x, z, t), cz = centre_z(t);
                if (u > 0 && u < spine.reach && cz >= lo && cz <= hi)
                    row += (r - std::sqrt(r * r - (spine.reach - u) * (spine.reach - u))) * dx;
            }
            total += row * width;
        }
        return total;
    }
};

// A fill from a wall's top edge of a curve neither straight nor circular to the floor of a
// pocket: the ball stops where it meets an end block's top edge, its centre a ball's reach from
// the end wall, and the fill ends there in the ball's normal plane; the corner past it is left
// as the wall, the floor and the end wall make it. An open end the ball leaves across is filled
// up to it. Against the fill worked out apart; random points placed as apart; nothing of the
// body lost, nothing added between the stop and the end wall; the blend's faces at the radius
// from the ball's path.
TEST_F(Blends, PairFillsStopWhereTheBallMeetsTheBody) {
    const double top = 4, r = 5, L = 20;
    const double reach = std::sqrt(r * r - (r - top) * (r - top));
    struct Case {
        const char* name;
        Handle(Geom_Curve) profile;
        GeomAbs_CurveType kind;
        bool closed_at_end;
    } cases[] = {
        {"a B-spline wall in a pocket", wavy_wall(), GeomAbs_BSplineCurve, true},
        {"an elliptic wall in a pocket", elliptic_wall(), GeomAbs_Ellipse, true},
        {"a B-spline wall in a pocket open at its end", wavy_wall(), GeomAbs_BSplineCurve, false},
    };
    for (const Case& c : cases) {
        TopoDS_Shape shape = pocket_with_wall(c.profile, c.closed_at_end);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (k.GetType() == c.kind && std::abs(m.Y() - top) < 1e-9)
                first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
        }
        ENTITY* second = face_through(b, gp_Pnt(3, 0, L / 2));
        ASSERT_TRUE(first && second) << c.name << " " << !first << !second;
        GProp_GProps whole_before;
        BRepGProp::VolumeProperties(shape, whole_before);
        const double before = whole_before.Mass();
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(6, 1.5, L / 2), r))) << c.name;
        ENTITY_LIST whole = list_of({b});
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        const PocketFill apart{WallSpine(c.profile, r, top), reach, c.closed_at_end ? L - reach : 1e300, L};
        // The material added measured by itself: the body's whole volume is summed over its
        // wavy wall to a few millionths only.
        const TopoDS_Shape extra = BRepAlgoAPI_Cut(kit::shape_of(b), shape).Shape();
        GProp_GProps fill;
        BRepGProp::VolumeProperties(extra, fill, 1e-12);
        double added = fill.Mass(), expected = apart.volume();
        EXPECT_NEAR(added, expected, 1e-4 * expected) << c.name;
        EXPECT_GT(expected, 10) << c.name;
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << c.name;
        // Random points about the wall's foot between the end walls in the body exactly where
        // the slab, the wall or the fill worked out apart holds them, those near a boundary
        // aside.
        std::mt19937 random(6121);
        std::uniform_real_distribution<double> ux(3, 11), uy(-0.5, top + 0.5), uz(0, L);
        int tried = 0, filled = 0, wrong = 0;
        BRepClass3d_SolidClassifier is(kit::shape_of(b));
        for (int i = 0; i < 1000; ++i) {
            gp_Pnt p(ux(random), uy(random), uz(random));
            double cz, u;
            const double depth = apart.depth(p, cz, u), near = 1e-3;
            if (std::abs(p.Y()) < near || std::abs(p.Y() - top) < near || std::abs(p.Z()) < near ||
                std::abs(p.Z() - L) < near || std::abs(u) < near || std::abs(depth) < near ||
                std::abs(cz - apart.lo) < near || std::abs(cz - apart.hi) < near)
                continue;
            is.Perform(p, 1e-7);
            bool was = p.Y() < 0 || (p.Y() < top && u < 0), fill = apart.filled(p);
            ++tried;
            filled += fill;
            wrong += (is.State() == TopAbs_IN) != (was || fill);
        }
        EXPECT_EQ(wrong, 0) << c.name << " of " << tried;
        EXPECT_GT(filled, 5) << c.name;
        // Between the end wall and a little short of the stop the body is as it was.
        auto between = [&](const TopoDS_Shape& s, double z0, double z1) {
            TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, -1, z0), gp_Pnt(20, top + 1, z1)).Shape();
            GProp_GProps g;
            BRepGProp::VolumeProperties(BRepAlgoAPI_Common(s, box).Shape(), g, 1e-12);
            return g.Mass();
        };
        const double gap = reach - 0.5;
        EXPECT_NEAR(between(kit::shape_of(b), 0, gap), between(shape, 0, gap), 1e-8 * before) << c.name;
        if (c.closed_at_end) {
            EXPECT_NEAR(between(kit::shape_of(b), L - gap, L), between(shape, L - gap, L), 1e-8 * before) << c.name;
        }
        Bnd_Box box;
        BRepBndLib::AddOptimal(extra, box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_GT(z0, reach - 1) << c.name;
        EXPECT_LT(z1, c.closed_at_end ? L - reach + 1 : L + 1e-5) << c.name;
        EXPECT_LT(y1, top + 1e-5) << c.name;
        auto wall = [](const TopoDS_Face& f) { return BRepAdaptor_Surface(f).GetType() == GeomAbs_SurfaceOfExtrusion; };
        const auto [worst, blends] = off_the_spine(b, apart.spine, r, 0, wall);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-5) << c.name;
        std::printf("%s: volume added %.10g, worked out apart %.10g, %d of %d points placed as apart, %d of them "
                    "filled, radius off by %.3g over %d faces, in %.3f s\n",
                    c.name, added, expected, tried - wrong, tried, filled, worst, blends, seconds);
        api_delent(b);
    }
}

// A fill from the top edge of a boss to a floor tilted so far that, past an angle either side,
// the ball touching both would enter the boss: its centre comes level with the edge and the
// ball rests on the boss's side there. The fill runs from one stop round the low side to the
// other, across the seam where the kernel's intersection of the ball's loci splits its path,
// and ends at each stop in the ball's normal plane; the corner past the stops is left as the
// boss and the floor make it. So too from half the top edge of a boss made of two halves, the
// ball rolling on along the other half past each end of its own: the fill ends where the halves
// meet. Against the fill worked out apart; random points placed as apart; nothing of the body
// lost, the corner past the stops as it was; each end of the fill a plane face through the
// ball's centre there square to its path; the blend's faces at the radius from the ball's path.
TEST_F(Blends, PairFillsStopWhereTheBallRestsOnTheBody) {
    const double r = 5;
    struct Case {
        const char* name;
        double slope;
        bool halved;  // the boss in halves, the fill along the top edge's half at y < 0
    } cases[] = {
        {"a boss on a floor tilted by 0.08", 0.08, false},
        {"a boss on a floor tilted by 0.1", 0.1, false},
        {"half the top edge of a halved boss on a floor tilted by 0.04", 0.04, true},
    };
    for (const Case& c : cases) {
        const double slope = c.slope;
        TopoDS_Shape shape = c.halved ? halved_boss_on_tilted_floor(slope) : boss_on_tilted_floor(slope);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            const gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (k.GetType() == GeomAbs_Circle && std::abs(k.Circle().Location().Z() - 4) < 1e-9 &&
                (!c.halved || m.Y() < -1))
                first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
        }
        ENTITY* second = face_through(b, gp_Pnt(20, 5, 20 * slope));
        ASSERT_TRUE(first && second) << c.name;
        const double before = exact_volume(b);
        const gp_Pnt help = c.halved ? gp_Pnt(0, -15, 0.5) : gp_Pnt(15, 0, 0.5);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(help.X(), help.Y(), help.Z()), r)))
            << c.name;
        ENTITY_LIST whole = list_of({b});
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        // The angles of the fill's ends: where the ball's centre comes level with the edge, 15
        // off the axis, or where the halves meet.
        const BossSpine spine{slope, r};
        double from = -M_PI, to = 0;
        if (!c.halved) {
            to = std::acos((4 - r * std::hypot(1.0, slope)) / (slope * 15));
            from = -to;
            ASSERT_NEAR(spine.at(to).Z(), 4, 1e-9) << c.name;
        }
        const double added = exact_volume(b) - before, apart = boss_fill(spine, from, to);
        EXPECT_NEAR(added, apart, 2e-3 * apart) << c.name;
        EXPECT_GT(apart, 100) << c.name;
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << c.name;
        // Past the stops, about -x, or over the other half, the body as it was.
        const double reach = 15 * std::cos(to) + 1;
        auto past = [&](const TopoDS_Shape& s) {
            TopoDS_Shape box = c.halved ? BRepPrimAPI_MakeBox(gp_Pnt(-31, 0, -11), gp_Pnt(31, 31, 11)).Shape()
                                        : BRepPrimAPI_MakeBox(gp_Pnt(-31, -3, -11), gp_Pnt(reach - 2, 3, 11)).Shape();
            GProp_GProps g;
            BRepGProp::VolumeProperties(BRepAlgoAPI_Common(s, box).Shape(), g, 1e-12);
            return g.Mass();
        };
        EXPECT_NEAR(past(kit::shape_of(b)), past(shape), 1e-8 * before) << c.name;
        // Each end of the material added a plane face through the ball's centre there, square to
        // the path's tangent, the material's corners near it on the fill's side.
        const TopoDS_Shape extra = BRepAlgoAPI_Cut(kit::shape_of(b), shape).Shape();
        for (double end : {from, to}) {
            const double h = 1e-5;
            const gp_Pnt centre = spine.at(end);
            gp_Dir along(gp_Vec(spine.at(end - h), spine.at(end + h)));
            if (end == from) along.Reverse();  // out of the fill
            int found = 0;
            for (TopExp_Explorer f(extra, TopAbs_FACE); f.More(); f.Next()) {
                BRepAdaptor_Surface a(TopoDS::Face(f.Current()));
                if (a.GetType() != GeomAbs_Plane) continue;
                const gp_Pln plane = a.Plane();
                if (!plane.Axis().Direction().IsParallel(along, 1e-6) || plane.Distance(centre) > 1e-6) continue;
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(centre).Vertex(), f.Current());
                if (d.IsDone() && d.Value() < r + 1e-5) ++found;
            }
            EXPECT_GE(found, 1) << c.name << " at " << end;
            double beyond = -1e300;
            for (TopExp_Explorer v(extra, TopAbs_VERTEX); v.More(); v.Next()) {
                const gp_Pnt q = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
                if (q.Distance(centre) < 2 * r) beyond = std::max(beyond, gp_Vec(centre, q).Dot(gp_Vec(along)));
            }
            EXPECT_LT(beyond, 1e-6) << c.name << " at " << end;
            std::printf("%s: %d end faces at %.4f rad, the fill's corners %.3g past\n", c.name, found, end, beyond);
        }
        // Random points about the boss's foot in the body exactly where the plate, the boss or
        // the fill worked out apart holds them, those near a boundary aside.
        std::mt19937 random(6577);
        std::uniform_real_distribution<double> turn(-M_PI, M_PI), out(9.5, 10.5 + r), up(-1.5, 4.5);
        int tried = 0, filled = 0, wrong = 0;
        BRepClass3d_SolidClassifier is(kit::shape_of(b));
        for (int i = 0; i < 1500; ++i) {
            const double theta = turn(random), rho = out(random);
            const gp_Pnt p(rho * std::cos(theta), rho * std::sin(theta), up(random));
            const double near = 1e-3, over = spine.over(p);
            const auto [distance, angle] = spine.nearest(p);
            if (std::abs(over) < near || std::abs(rho - 10) < near || std::abs(p.Z() - 4) < near ||
                std::abs(distance - r) < near || std::abs(std::remainder(angle - from, 2 * M_PI)) < near ||
                std::abs(std::remainder(angle - to, 2 * M_PI)) < near)
                continue;
            const bool was = over < 0 || (rho < 10 && p.Z() < 4);
            const bool fill = !was && rho > 10 && p.Z() < 4 && boss_filled(spine, p, from, to);
            is.Perform(p, 1e-7);
            ++tried;
            filled += fill;
            wrong += (is.State() == TopAbs_IN) != (was || fill);
        }
        EXPECT_EQ(wrong, 0) << c.name << " of " << tried;
        EXPECT_GE(tried, 999) << c.name;
        EXPECT_GT(filled, 10) << c.name;
        const auto [worst, blends] = off_the_spine(b, spine, r, 10);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-5) << c.name;
        std::printf("%s: stops at %.4f and %.4f rad, volume added %.10g, worked out apart %.10g, %d of %d points "
                    "placed as apart, %d of them filled, radius off by %.3g over %d faces, in %.3f s\n",
                    c.name, from, to, added, apart, tried - wrong, tried, filled, worst, blends, seconds);
        if (c.halved) {
            // The other half filled alike after: its fill the first one mirrored across y = 0,
            // the two meeting there in a ring as the whole edge's fill, nothing of the first
            // changed.
            const TopoDS_Shape once = kit::shape_of(b);
            ENTITY* other = nullptr;
            for (TopExp_Explorer x(once, TopAbs_EDGE); x.More() && !other; x.Next()) {
                BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
                const gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
                if (k.GetType() == GeomAbs_Circle && std::abs(m.Z() - 4) < 1e-9 && m.Y() > 1)
                    other = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
            }
            ENTITY* floor = face_through(b, gp_Pnt(20, 5, 20 * slope));
            ASSERT_TRUE(other && floor) << c.name;
            ASSERT_TRUE(done(api_set_ee_cr_blend(b, other, floor, 2, position(0, 15, 0.5), r))) << c.name;
            ENTITY_LIST again = list_of({b});
            ASSERT_TRUE(done(api_fix_blends(again))) << c.name;
            EXPECT_TRUE(valid(b)) << c.name;
            const double second = exact_volume(b) - before - added;
            EXPECT_NEAR(second, added, 1e-6 * added) << c.name;
            EXPECT_LT(volume_left_out(once, b), 1e-8 * before) << c.name;
            auto low = [&](const TopoDS_Shape& s) {
                TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-31, -31, -11), gp_Pnt(31, 0, 11)).Shape();
                GProp_GProps g;
                BRepGProp::VolumeProperties(BRepAlgoAPI_Common(s, box).Shape(), g, 1e-12);
                return g.Mass();
            };
            EXPECT_NEAR(low(kit::shape_of(b)), low(once), 1e-8 * before) << c.name;
            // Points on y = 0 across the ring's section either side, in the body exactly where
            // the fill worked out apart holds them, at any angle of the path.
            BRepClass3d_SolidClassifier ring(kit::shape_of(b));
            int across = 0, amiss = 0;
            for (double x : {-1.0, 1.0})
                for (int i = 0; i < 20; ++i)
                    for (int k = 0; k < 20; ++k) {
                        const gp_Pnt p(x * (10.05 + 0.25 * i), 0, x * slope * 10 + 0.05 + 0.2 * k);
                        if (std::abs(spine.distance(p) - r) < 1e-3 || spine.over(p) < 1e-3 || p.Z() > 4 - 1e-3)
                            continue;
                        ring.Perform(p, 1e-7);
                        ++across;
                        amiss += (ring.State() == TopAbs_IN) != boss_filled(spine, p, -2 * M_PI, 2 * M_PI);
                    }
            EXPECT_EQ(amiss, 0) << c.name << " of " << across;
            std::printf("%s: the other half filled after, %.10g added, %d of %d points across the join as apart\n",
                        c.name, second, across - amiss, across);
        }
        api_delent(b);
    }
}

// Fills about circles no wider than the ball that the kernel's Booleans cannot take from the
// turned wedge and the ball's sweep: the line through the ball's centre and its contact with a
// bore's top edge meeting the axis at the pole of the ball's sweep; a pin's top edge a little
// off the axis, the fill reaching within a hundredth of the ball's radius of it. Against the
// fill built directly and its section turned by its centroid; random points placed as apart;
// the blend's faces at the radius from the ball's path.
TEST_F(Blends, PairFillsAboutCirclesNoWiderThanTheBallNearItsAxis) {
    const double r = 5;
    auto bore = [](double a) {
        return std::vector<std::pair<double, double>>{{0, -10}, {30, -10}, {30, 2}, {a, 2}, {a, 0}, {0, 0}};
    };
    auto pin = [](double a) {
        return std::vector<std::pair<double, double>>{{0, -10}, {30, -10}, {30, 0}, {a, 0}, {a, 4}, {0, 4}};
    };
    const double d1 = std::sqrt(24.0);
    TurnedPair cases[] = {
        {"a bore's top edge to its floor, the ray through the edge at the sweep's pole", bore(8), {8, 2}, {2, 0, 0}, r,
         {4, 5}, rectangle(4, 0, 8, 2)},
        {"a quarter bore, the ray through the edge at the sweep's pole", bore(8), {8, 2}, {2, 0, 0}, r, {4, 5},
         rectangle(4, 0, 8, 2), M_PI / 2},
        {"a pin 0.06 wide, its top edge to the plate", pin(0.06), {0.06, 4}, {20, 0, 0}, r, {0.06 + d1, 5},
         rectangle(0.06, 0, 0.06 + d1, 4)},
        {"a pin 0.02 wide, its top edge to the plate", pin(0.02), {0.02, 4}, {20, 0, 0}, r, {0.02 + d1, 5},
         rectangle(0.02, 0, 0.02 + d1, 4)},
    };
    for (const TurnedPair& c : cases) expect_turned_pair_blend(c, true);
}

// Fills along curved paths that the kit does not make are refused when made, the body whole as
// it was with its blend still pending: a ball that comes to the end of the arc it rolls on where
// the body's outline turns in more sharply than the arc, so that it would roll on over the
// vertex there.
TEST_F(Blends, PairRoundsOnOpenCurvedPathsAreRefused) {
    const double top = 4, wall = 10, r = 5;
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        bool circle;  // the first entity is the boss's top edge, else the wall's top edge
        gp_Pnt floor, help;
        bool free_form = false;  // the wall's top edge a B-spline
    };
    const Case cases[] = {
        {"half a boss's top edge on a floor tilted by 0.04, a prism turning in from its ends",
         [] { return half_boss_and_prism_on_tilted_floor(0.04); }, true, {20, 5, 0.8}, {0, -15, 0.5}},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        number_faces(b);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            bool wanted = c.circle      ? k.GetType() == GeomAbs_Circle && std::abs(k.Circle().Location().Z() - 4) < 1e-9
                          : c.free_form ? k.GetType() == GeomAbs_BSplineCurve && std::abs(m.Y() - top) < 1e-9
                                        : k.GetType() == GeomAbs_Line && std::abs(m.X() - wall) < 1e-9 &&
                                              std::abs(m.Y() - top) < 1e-9;
            if (wanted) first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
        }
        ENTITY* second = face_through(b, c.floor);
        ASSERT_TRUE(first && second) << c.name << " " << !first << !second;
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(c.help.X(), c.help.Y(), c.help.Z()), r)))
            << c.name;
        State before = state_of(b);
        TopoDS_Shape whole_before = kit::shape_of(b);
        ENTITY_LIST whole = list_of({b});
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(api_fix_blends(whole).error_number(), KIT_BLEND_OPEN_CURVE) << c.name;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 20) << c.name;
        std::printf("%s: refused in %.3f s\n", c.name, seconds);
        EXPECT_TRUE(state_of(b) == before) << c.name;
        EXPECT_TRUE(kit::shape_of(b).IsEqual(whole_before)) << c.name;
        EXPECT_EQ(pending_on_body(b), 1) << c.name;
        api_delent(b);
    }
}

// Edge rounds the kit does not make are refused at once, the body whole as it was: an elliptic
// edge no ball reaches from the bottom, a circle narrower than the ball, a closed B-spline edge
// and a straight edge or a cone no ball rolls once round with, a clamped closed edge with a corner
// at its closing point, balls too small to reach, a ball inside the material, an edge of the face
// itself. The ball on a straight edge has its centre within the radius of the line, so it
// reaches no point of a closed edge further than its width from the line; the boss's top edge
// lies 16.7 and more from the plate's far edge, over 10.
TEST_F(Blends, PairRoundsFromEdgesRefusedLeaveTheBody) {
    const double L = 20;
    auto step = [&] {
        return prism_over({{0, -10}, {20, -10}, {20, 4}, {10, 4}, {10, 0}, {0, 0}}, L);
    };
    auto slot = [&] {
        return prism_over({{0, -10}, {24, -10}, {24, 6}, {14, 6}, {14, 2}, {10, 2}, {10, 6}, {0, 6}}, L);
    };
    auto skew = [] { return skew_slot(1); };
    auto drum = [&] { return BRepBuilderAPI_Copy(BRepPrimAPI_MakeCylinder(5, 10).Shape()).Shape(); };
    auto aslant = [&] { return BRepBuilderAPI_Copy(tilted_drum(5, 0, 10, gp_Dir(0.3, 0, 1))).Shape(); };
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        gp_Pnt edge[2];  // ends of the first entity, an edge
        gp_Pnt second;   // a point of the face, or the first end of the second edge
        gp_Pnt second_end;
        bool face;
        int convexity;
        double r;
        gp_Pnt help;
        int error;
    } cases[] = {
        {"two skew edges, a ball narrower than the slot", skew, {{10, 6, 0}, {10, 6, L}}, {14, 6, 0}, {14, 5, L},
         false, 2, 1.5, {12, 6, L / 2}, KIT_BLEND_NO_PAIR},
        {"an elliptic edge, no ball on it and the bottom", aslant, {{5, 0, 10}, {5, 0, 10}}, {1, 1, 0}, {}, true, 2,
         2, {5, 0, 5}, KIT_BLEND_NO_PAIR},
        {"a circular edge narrower than the ball, no ball on it and the bottom", drum, {{5, 0, 10}, {5, 0, 10}},
         {1, 1, 0}, {}, true, 2, 6, {5, 0, 5}, KIT_BLEND_NO_PAIR},
        {"a closed B-spline edge and a straight edge", [] { return boss_over(lobed_spline(13, 0.8, 3)); },
         {{0, 0, 8.5}, {0, 0, 8.5}}, {30, -30, 0}, {30, 30, 0}, false, 2, 5, {13.8 + std::sqrt(24.0), 0, -0.3},
         KIT_BLEND_NO_PAIR},
        {"a closed B-spline edge and a cone no ball rolls round with",
         [] {
             TopoDS_Shape cone = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(22, 22, 0), gp::DZ()), 5, 0, 3).Shape();
             return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(boss_over(lobed_spline(13, 0.8, 3)), cone).Shape()).Shape();
         },
         {{0, 0, 8.5}, {0, 0, 8.5}}, {24.5, 22, 1.5}, {}, true, 2, 5, {13.8 + std::sqrt(24.0), 0, -0.3},
         KIT_BLEND_NO_PAIR},
        {"a closed B-spline edge clamped at its closing point with a corner there, and the plate",
         [] {
             Handle(Geom_BSplineCurve) spline = clamped_lobed_spline(13, 0.8, 3);
             gp_Pnt p = spline->Pole(1);
             p.Translate(gp_Vec(p.X(), p.Y(), 0).Normalized());
             spline->SetPole(1, p);
             spline->SetPole(spline->NbPoles(), p);
             return boss_over(spline);
         },
         {{0, 0, 8.5}, {0, 0, 8.5}}, {25, 25, 0}, {}, true, 2, 5, {13.8 + std::sqrt(24.0), 0, -0.3}, KIT_BLEND_PAIR_KIND},
        {"a circular edge, no ball on it and the bottom", drum, {{5, 0, 10}, {5, 0, 10}}, {1, 1, 0}, {}, true, 2, 2,
         {5, 0, 5}, KIT_BLEND_NO_PAIR},
        {"a ball lower than the step", step, {{10, 4, 0}, {10, 4, L}}, {5, 0, L / 2}, {}, true, 2, 3, {8, 2, L / 2},
         KIT_BLEND_NO_PAIR},
        {"a ball inside the step", step, {{10, 4, 0}, {10, 4, L}}, {5, 0, L / 2}, {}, true, 1, 5, {8, -2, L / 2},
         KIT_BLEND_NO_PAIR},
        {"the edge of the face", step, {{10, 4, 0}, {10, 4, L}}, {15, 4, L / 2}, {}, true, 2, 2, {12, 6, L / 2},
         KIT_BLEND_NO_PAIR},
        {"a ball narrower than the slot", slot, {{10, 6, 0}, {10, 6, L}}, {14, 6, 0}, {14, 6, L}, false, 2, 1.5,
         {12, 6, L / 2}, KIT_BLEND_NO_PAIR},
        {"a ball inside the slot's walls", slot, {{10, 6, 0}, {10, 6, L}}, {14, 6, 0}, {14, 6, L}, false, 1, 3,
         {12, 4, L / 2}, KIT_BLEND_NO_PAIR},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        number_faces(b);
        ENTITY* first = nullptr;
        if (c.edge[0].Distance(c.edge[1]) > 0) first = edge_between(b, c.edge[0], c.edge[1]);
        else
            for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
                BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
                if (k.GetType() != GeomAbs_Line && k.Value(k.FirstParameter()).Z() > c.edge[0].Z() - 5)
                    first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
            }
        ENTITY* second = c.face ? face_through(b, c.second) : edge_between(b, c.second, c.second_end);
        ASSERT_TRUE(first && second) << c.name << " " << !first << !second;
        State before = state_of(b);
        TopoDS_Shape whole_before = kit::shape_of(b);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(api_set_ee_cr_blend(b, first, second, c.convexity, position(c.help.X(), c.help.Y(), c.help.Z()),
                                      c.r)
                      .error_number(),
                  c.error)
            << c.name;
        // Refused at once, not after a search that cannot succeed.
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 5) << c.name;
        std::printf("%s: refused in %.3f s\n", c.name, seconds);
        EXPECT_TRUE(state_of(b) == before) << c.name;
        EXPECT_TRUE(kit::shape_of(b).IsEqual(whole_before)) << c.name;
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        api_delent(b);
    }
}

}  // namespace

// The spline of the block's profile tangent to the side x = 10 at (10, 6) but meeting x = 0 at
// 45 degrees at (0, 6): the top edge's chain runs on past its start only. The round of the
// spline edge alone stops in the section plane there, capped, and runs on straight past its
// end, cut by the side x = 0: the run adds the end section's first moment about the side
// (each point carried along the tangent as far as it lies inward). So too where the top is an
// arc meeting its left side aslant, its side a cylinder. Its set-backs may change linearly in
// arc length from (10, 6) to its end: the cap the start's section, the run the end's swept on.
// Rounded with the side x = 10's top line, one law from (10, 0) over both, it meets the line's
// round there instead of a cap.
TEST_F(Blends, ConicRoundOfASplineEdgeStopsAtTheEndWhereItsChainRunsOn) {
    Handle(TColgp_HArray1OfPnt) through = new TColgp_HArray1OfPnt(1, 5);
    const gp_Pnt points[] = {{10, 6, 0}, {8.6, 9.6, 0}, {5, 11, 0}, {1.4, 9.6, 0}, {0, 6, 0}};
    for (int i = 0; i < 5; ++i) through->SetValue(i + 1, points[i]);
    GeomAPI_Interpolate make(through, Standard_False, 1e-9);
    make.Load(gp_Vec(0, 1, 0), gp_Vec(-1, -1, 0), Standard_False);
    make.Perform();
    Handle(Geom_BSplineCurve) spline = make.Curve();
    // Or the top the arc of radius 5 about (5, 6) from (10, 6) over 135 degrees, its side a
    // cylinder, the left side from its end down to (0, 0) aslant to it.
    Handle(Geom_Curve) arc = new Geom_TrimmedCurve(new Geom_Circle(gp_Ax2(gp_Pnt(5, 6, 0), gp::DZ(), gp::DX()), 5), 0,
                                                   0.75 * M_PI);
    auto block = [&](const Handle(Geom_Curve)& top) {
        gp_Pnt end = top->Value(top->LastParameter());
        BRepBuilderAPI_MakeWire w;
        w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(10, 6, 0)).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(top).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(end, gp_Pnt(0, 0, 0)).Edge());
        return BRepBuilderAPI_Copy(
                   BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face(), gp_Vec(0, 0, 10)).Shape())
            .Shape();
    };
    const struct {
        const char* name;
        int kind;
        double top, side;            // at (10, 6)
        double top1 = 0, side1 = 0;  // at the top's end, if changing
        bool with_line = false;      // the side x = 10's top line rounded with it
        bool on_arc = false;
    } cases[] = {
        {"an ellipse", 4, 0.8, 1},
        {"a two-sided round", 5, 1.2, 0.7},
        {"an ellipse, its set-backs changing", 4, 0.8, 1, 1.4, 0.6},
        {"a two-sided round, its set-backs changing", 5, 1.2, 0.7, 0.6, 1.3},
        {"an ellipse with the line x = 10, its set-backs changing", 4, 0.8, 1, 1.4, 0.6, true},
        {"a two-sided round with the line x = 10", 5, 1.2, 0.7, 0, 0, true},
        {"an ellipse on the arc", 4, 0.8, 1, 0, 0, false, true},
        {"a two-sided round on the arc", 5, 1.2, 0.7, 0, 0, false, true},
        {"an ellipse on the arc, its set-backs changing", 4, 0.8, 1, 1.4, 0.6, false, true},
        {"a two-sided round on the arc, its set-backs changing", 5, 1.2, 0.7, 0.6, 1.3, false, true},
    };
    for (const auto& c : cases) {
        const Handle(Geom_Curve) top = c.on_arc ? arc : Handle(Geom_Curve)(spline);
        GeomAdaptor_Curve along(top);
        const double length = GCPnts_AbscissaPoint::Length(along, 1e-12);
        const double top1 = c.top1 > 0 ? c.top1 : c.top, side1 = c.side1 > 0 ? c.side1 : c.side;
        // By arc length s along the top; with the line the law from (10, 0) over both.
        const double off = c.with_line ? 6 : 0, total = length + off;
        auto top_at = [&](double s) { return c.top + (top1 - c.top) * (s + off) / total; };
        auto side_at = [&](double s) { return c.side + (side1 - c.side) * (s + off) / total; };
        BODY* b = kit::make_registered_body(block(top));
        number_faces(b);
        Gathered g = gather(b);
        EDGE* e = edge_between(b, {10, 6, 10}, top->Value(top->LastParameter()).Translated(gp_Vec(0, 0, 10)));
        ASSERT_TRUE(e) << c.name;
        // The law runs from the edge's start.
        ASSERT_LT(BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(e)))).Distance(gp_Pnt(10, 6, 10)), 1e-9)
            << c.name;
        EDGE* right = edge_between(b, {10, 0, 10}, {10, 6, 10});
        ASSERT_TRUE(right) << c.name;
        ENTITY_LIST l = c.with_line ? list_of({right, e}) : list_of({e});
        // The set-backs' first face: the run's first edge's in the body's order.
        EDGE* head = e;
        for (int i = 0; i < l.count(); ++i)
            if (g.edges.lookup(l[i]) < g.edges.lookup(head)) head = static_cast<EDGE*>(l[i]);
        const int first = faces_in_order(head, g).first;
        ASSERT_GT(first, 0) << c.name;
        BRepAdaptor_Surface fs(TopoDS::Face(kit::shape_of(g.faces[first - 1])));
        bool top_first = fs.GetType() == GeomAbs_Plane && fs.Plane().Axis().Direction().IsParallel(gp::DZ(), 1e-12);
        const double s1 = top_first ? c.top : c.side, s2 = top_first ? c.side : c.top;
        const double e1 = top_first ? top1 : side1, e2 = top_first ? side1 : top1;
        var_radius *r = c.kind == 4 ? var_rad_rot_ellipse(s1, s2, e1, e2, 0, 0, 1) : var_rad_two_ends(s1, e1),
                   *other = c.kind == 4 ? nullptr : var_rad_two_ends(s2, e2);
        ASSERT_TRUE(done(api_set_abh_blends(l, r, other, nullptr, nullptr, nullptr, nullptr))) << c.name;
        delete r;
        delete other;
        const double before = volume_gk(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        auto area = [](double a, double h) { return (1 - M_PI / 4) * a * h; };
        auto moment = [](double a, double h) { return a * a * h * (5.0 / 6 - M_PI / 4); };
        const int n = 2048;
        double expected = 0;
        for (int i = 0; i <= n; ++i) {
            double s = length * i / n;
            double u = GCPnts_AbscissaPoint(1e-12, along, s, top->FirstParameter()).Parameter();
            GeomLProp_CLProps props(top, u, 2, 1e-12);
            gp_Vec inward = gp_Vec(0, 0, 1).Crossed(props.D1()).Normalized();
            double bend = props.D2().Dot(inward) / props.D1().SquareMagnitude();
            double a = top_at(s), h = side_at(s);
            expected += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * (area(a, h) - bend * moment(a, h));
        }
        // Past the end each point x inward of the edge is carried along the tangent t to the
        // left side (outward normal m), -x (inward . m) / (t . m): the moment times that ratio.
        gp_Pnt q;
        gp_Vec t;
        top->D1(top->LastParameter(), q, t);
        t.Normalize();
        gp_Vec inward = gp_Vec(0, 0, 1).Crossed(t), m = gp_Vec(0, 0, 1).Crossed(gp_Vec(gp_Pnt(0, 0, 0), q)).Normalized();
        expected = expected * length / n / 3 - moment(top1, side1) * inward.Dot(m) / t.Dot(m);
        // The line's area quadratic along it: Simpson's rule exact.
        if (c.with_line)
            expected += (area(top_at(-6), side_at(-6)) + 4 * area(top_at(-3), side_at(-3)) + area(top_at(0), side_at(0)));
        const double removed = before - volume_gk(kit::shape_of(b));
        EXPECT_NEAR(removed, expected, 1e-6 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, expected, removed - expected);
        // Every face keeps its mark; new: the round, its straight run past the end and its one
        // cap, in the section plane at (10, 6, 10) square to y, or the line's round there.
        Gathered h = gather(b);
        std::set<int> numbers;
        int caps = 0, unmarked = 0;
        TopoDS_Compound round, sides, tops;
        BRep_Builder builder;
        for (TopoDS_Compound* x : {&round, &sides, &tops}) builder.MakeCompound(*x);
        TopoDS_Face cap;
        for (int i = 0; i < h.faces.count(); ++i) {
            const TopoDS_Face& f = TopoDS::Face(kit::shape_of(h.faces[i]));
            BRepAdaptor_Surface s(f);
            if (NUMBER* m = number_of(h.faces[i])) {
                numbers.insert(m->value());
                bool top = s.GetType() == GeomAbs_Plane && s.Plane().Axis().Direction().IsParallel(gp::DZ(), 1e-12) &&
                           s.Plane().Location().Z() > 5;
                builder.Add(top ? tops : sides, f);
                continue;
            }
            ++unmarked;
            builder.Add(round, f);
            if (s.GetType() == GeomAbs_Plane && s.Plane().Axis().Direction().IsParallel(gp::DY(), 1e-9) &&
                std::abs(s.Plane().Location().Y() - 6) < 1e-9) {
                ++caps;
                cap = f;
            }
        }
        EXPECT_EQ(numbers.size(), faces_before) << c.name;
        EXPECT_EQ(unmarked, 3) << c.name;
        ASSERT_EQ(caps, c.with_line ? 0 : 1) << c.name;
        // At 12 stations along the top each section its own quarter ellipse.
        auto station = [&](int j, gp_Pnt& p, gp_Vec& inward, double& a, double& h) {
            double s = total * (j + 0.3) / 12 - off;
            a = top_at(s);
            h = side_at(s);
            if (s < 0) {
                p = gp_Pnt(10, 6 + s, 0);
                inward = gp_Vec(-1, 0, 0);
                return;
            }
            GeomLProp_CLProps props(top, GCPnts_AbscissaPoint(1e-12, along, s, top->FirstParameter()).Parameter(), 2,
                                    1e-12);
            p = props.Value();
            inward = gp_Vec(0, 0, 1).Crossed(props.D1()).Normalized();
        };
        expect_sections_at_stations(station, tops, sides, round, c.name);
        // The cap: the start's section closed by the top's trace and the side's line, its area
        // the section's.
        // With the line, the section at (10, 6, 10) on both its round and the spline's.
        if (c.with_line)
            for (double t : {0.2, 0.5, 0.8}) {
                double w = std::sqrt(0.5), k0 = (1 - t) * (1 - t), k1 = 2 * w * t * (1 - t), k2 = t * t;
                const gp_Pnt v(10, 6, 10), a = v.Translated(gp_Vec(-top_at(0), 0, 0)), z(10, 6, 10 - side_at(0));
                gp_Pnt q((k0 * a.XYZ() + k1 * v.XYZ() + k2 * z.XYZ()) / (k0 + k1 + k2));
                int on = 0;
                for (TopExp_Explorer x(round, TopAbs_FACE); x.More(); x.Next()) {
                    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), x.Current());
                    on += d.IsDone() && d.Value() < 1e-6;
                }
                EXPECT_EQ(on, 2) << c.name;
            }
        if (!cap.IsNull()) {
            GProp_GProps cp;
            BRepGProp::SurfaceProperties(cap, cp);
            EXPECT_NEAR(cp.Mass(), area(c.top, c.side), 1e-7) << c.name;
        }
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}


// A turned elliptic section along the tangent block's top chain (the line x = 10, the spline,
// the line x = 0), its turn and set-backs changing linearly by the chain's arc length from
// (10, 0, 10). Each edge takes its part of the law; the pieces meet in the section planes at the
// spline's ends, where an edge the chain runs on past unrounded caps the round. Every section
// lies in a right-angled corner of straight traces, so each is the turned one of the corner,
// worked out by sampling; the volume is each section's area less the spline's curvature times
// its first moment across the top, integrated along the chain.
// A turned law's section at the share t of its run, its set-backs (on the top, down the side)
// and turn linear from their first values to their second.
TopCornerSection turned_law_at(const double top[2], const double side[2], const double turn[2], double t, bool top_first) {
    double a = top[0] + t * (top[1] - top[0]), h = side[0] + t * (side[1] - side[0]);
    return turned_in_top_corner(top_first ? a : h, top_first ? h : a, turn[0] + t * (turn[1] - turn[0]), top_first);
}

// That law set on the edges, their first face the top or the side.
bool set_turned_law(ENTITY_LIST& l, const double top[2], const double side[2], const double turn[2], bool top_first) {
    const double* s1 = top_first ? top : side;
    const double* s2 = top_first ? side : top;
    return Kit::done(set_laws(l, var_rad_rot_ellipse(s1[0], s2[0], s1[1], s2[1], turn[0], turn[1], 1)));
}

double distance_to(const gp_Pnt& q, const TopoDS_Shape& s) {
    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), s);
    return d.IsDone() ? d.Value() : 1e9;
}

// At a station of the top edge (the corner and the inward normal across the top there), how far
// the turned section's arc lies off the round and its ends off the top and the side; the quarter
// ellipse unturned of set-backs `top` and `side` off the round where the turn is over 0.1.
double turned_station_off(const gp_Pnt& corner, const gp_Vec& inward, const TopCornerSection& x,
                          const RoundedFaces& faces, double top, double side, double turn, const std::string& where) {
    auto space = [&](const gp_XY& q) { return corner.Translated(q.X() * inward - q.Y() * gp_Vec(0, 0, 1)); };
    double worst = std::max(distance_to(space(x.arc.front()), faces.tops), distance_to(space(x.arc.back()), faces.sides));
    for (size_t i = 0; i < x.arc.size(); i += x.arc.size() / 16) worst = std::max(worst, distance_to(space(x.arc[i]), faces.round));
    worst = std::max(worst, distance_to(space(x.arc.back()), faces.round));
    double unturned = 0;
    for (double v : {0.25, 0.5, 0.75}) {
        double w = std::sqrt(0.5), k0 = (1 - v) * (1 - v), k1 = 2 * w * v * (1 - v), k2 = v * v;
        unturned = std::max(unturned, distance_to(space(gp_XY(k0 * top, k2 * side) / (k0 + k1 + k2)), faces.round));
    }
    if (std::abs(turn) > 0.1) {
        EXPECT_GT(unturned, 1e-3) << where;
    }
    return worst;
}

// The edges of the chain not in the list left sharp: each still an edge of the body.
void expect_left_sharp(ENTITY_LIST& seq, ENTITY_LIST& l, const Gathered& h, const char* name) {
    for (int i = 0; i < seq.count(); ++i) {
        if (l.lookup(seq[i]) >= 0) continue;
        BRepAdaptor_Curve ec(TopoDS::Edge(kit::shape_of(seq[i])));
        gp_Pnt mid = ec.Value(0.5 * (ec.FirstParameter() + ec.LastParameter()));
        int there = 0;
        for (int k = 0; k < h.edges.count(); ++k)
            there += distance_to(mid, kit::shape_of(h.edges[k])) < 1e-9;
        EXPECT_GE(there, 1) << name << ", edge " << i << " left";
    }
}

// At a join, points of the turned section there each on two of the new faces (the rounds
// meeting there, or a round and its cap): the worst distance of those.
double section_on_two_new_faces(const gp_Pnt& corner, const gp_Vec& inward, const TopCornerSection& x,
                                const Gathered& h, const std::string& where) {
    double joined = 0;
    for (size_t i = x.arc.size() / 8; i < x.arc.size(); i += x.arc.size() / 4) {
        gp_Pnt q = corner.Translated(x.arc[i].X() * inward - x.arc[i].Y() * gp_Vec(0, 0, 1));
        int on = 0;
        for (int k = 0; k < h.faces.count(); ++k)
            if (!number_of(h.faces[k])) {
                double d = distance_to(q, kit::shape_of(h.faces[k]));
                if (d < 1e-5) {
                    ++on;
                    joined = std::max(joined, d);
                }
            }
        EXPECT_EQ(on, 2) << where;
    }
    return joined;
}

// How far from p along `way` the nearest edge of the faces lies that the ray meets (-1 if none
// within 5).
double to_edge_along(const TopoDS_Shape& faces, const gp_Pnt& p, const gp_Vec& way) {
    TopoDS_Edge ray = BRepBuilderAPI_MakeEdge(p, p.Translated(5 * way.Normalized())).Edge();
    double best = -1;
    for (TopExp_Explorer x(faces, TopAbs_EDGE); x.More(); x.Next()) {
        BRepExtrema_DistShapeShape d(ray, x.Current());
        if (!d.IsDone() || d.Value() > 1e-5) continue;
        for (int i = 1; i <= d.NbSolution(); ++i) {
            double t = p.Distance(d.PointOnShape1(i));
            if (t > 1e-6 && (best < 0 || t < best)) best = t;
        }
    }
    return best;
}

// The radius of the greatest curvature of the face of `faces` through q (0 if none passes).
double radius_across(const TopoDS_Shape& faces, const gp_Pnt& q) {
    for (TopExp_Explorer x(faces, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face& f = TopoDS::Face(x.Current());
        if (distance_to(q, f) > 1e-6) continue;
        GeomAPI_ProjectPointOnSurf proj(q, BRep_Tool::Surface(f));
        if (!proj.IsDone() || proj.NbPoints() == 0) continue;
        double u, v;
        proj.LowerDistanceParameters(u, v);
        GeomLProp_SLProps props(BRep_Tool::Surface(f), u, v, 2, 1e-9);
        if (!props.IsCurvatureDefined()) continue;
        return 1 / std::max(std::abs(props.MaxCurvature()), std::abs(props.MinCurvature()));
    }
    return 0;
}

// The volume removed along edges of the box's chain against their sections integrated apart,
// Simpson's rule along each edge at 32 steps settled against 16: a line's section straight along
// it, an arc's region swept about its corner's axis, the area less the moment over the radius 2.
void expect_removed_along_box_edges(double removed, const std::vector<double>& lengths,
                                    const std::function<TopCornerSection(std::size_t, double)>& section,
                                    const char* name) {
    auto along = [&](int m) {
        double sum = 0;
        for (std::size_t k = 0; k < lengths.size(); ++k) {
            const bool arc = lengths[k] < 6 - 1e-9;
            double part = 0;
            for (int i = 0; i <= m; ++i) {
                TopCornerSection x = section(k, lengths[k] * i / m);
                part += simpson_weight(i, m) * (x.area - (arc ? x.moment / 2 : 0));
            }
            sum += part * lengths[k] / m / 3;
        }
        return sum;
    };
    const double fine = along(32), coarse = along(16);
    EXPECT_NEAR(fine, coarse, 5e-7 * fine) << name;
    EXPECT_NEAR(removed, fine, 1e-6 * fine) << name;
    std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", name, removed, fine, removed - fine);
}

TEST_F(Blends, ConicRoundsWithATurnChangingAlongATangentChainTakeEachEdgeItsPart) {
    struct Case {
        const char* name;
        double top[2], side[2], turn[2];  // at the chain's start and end
        bool left;                        // the line x = 0 too
    } cases[] = {
        {"turn changing along the whole chain", {1.2, 1.2}, {0.9, 0.9}, {0.1, 0.4}, true},
        {"turn changing back along the whole chain", {1.0, 1.0}, {1.3, 1.3}, {0.3, -0.2}, true},
        {"set-backs and turn changing along the whole chain", {0.8, 1.4}, {1.1, 0.7}, {-0.1, 0.35}, true},
        {"turn changing along the line x = 10 and the spline", {1.2, 1.2}, {0.9, 0.9}, {0.1, 0.4}, false},
    };
    const Handle(Geom_Curve) curve = tangent_top(TangentTop::spline);
    const double u0 = curve->FirstParameter();
    GeomAdaptor_Curve along(curve);
    const double length = GCPnts_AbscissaPoint::Length(along, 1e-12);
    auto frame = [&](double u, gp_Pnt& p, gp_Vec& inward, double& bend) { profile_frame(curve, u, p, inward, bend); };
    for (const Case& c : cases) {
        const double total = 6 + length + (c.left ? 6 : 0);
        BODY* b = kit::make_registered_body(tangent_spline_block());
        number_faces(b);
        Gathered g = gather(b);
        EDGE* e = edge_between(b, {10, 6, 10}, {0, 6, 10});
        EDGE* right = edge_between(b, {10, 0, 10}, {10, 6, 10});
        EDGE* left = edge_between(b, {0, 6, 10}, {0, 0, 10});
        ASSERT_TRUE(e && right && left) << c.name;
        ENTITY_LIST l = c.left ? list_of({right, e, left}) : list_of({right, e});
        const int first = first_face_of_run(l, e, g);
        ASSERT_GT(first, 0) << c.name;
        const bool top_first = is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[first - 1])));
        // The section at arc length s along the chain from (10, 0, 10).
        auto section = [&](double s) { return turned_law_at(c.top, c.side, c.turn, s / total, top_first); };
        ASSERT_TRUE(set_turned_law(l, c.top, c.side, c.turn, top_first)) << c.name;
        const double before = volume_gk(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        // The volume: Simpson's rule along each edge, the lines' sections straight along them.
        auto along_spline = [&](int n) {
            return removed_along_curve(curve, along, length, n, [&](double s) {
                TopCornerSection x = section(6 + s);
                return std::pair(x.area, x.moment);
            });
        };
        auto along_line = [&](double from, int n) {
            double sum = 0;
            for (int i = 0; i <= n; ++i) sum += simpson_weight(i, n) * section(from + 6.0 * i / n).area;
            return sum * 6 / n / 3;
        };
        const double fine = along_spline(128) + along_line(0, 16) + (c.left ? along_line(6 + length, 16) : 0);
        const double coarse = along_spline(64) + along_line(0, 8) + (c.left ? along_line(6 + length, 8) : 0);
        // The sampled sections settle the sum within some 3e-7 of itself.
        EXPECT_NEAR(fine, coarse, 5e-7 * fine) << c.name;
        const double removed = before - volume_gk(kit::shape_of(b));
        EXPECT_NEAR(removed, fine, 1e-6 * fine) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, fine, removed - fine);
        // Every face keeps its mark; the new faces the three rounds, or two and a cap.
        Gathered h = gather(b);
        const RoundedFaces faces = rounded_faces(h, false, [&](const TopoDS_Face& f) {
            // The cap in the section plane y = 6 at (0, 6, 10), bounded by the section there.
            GProp_GProps cp;
            BRepGProp::SurfaceProperties(f, cp);
            TopCornerSection x = section(6 + length);
            EXPECT_NEAR(cp.Mass(), x.area, 1e-5 * x.area) << c.name;
            EXPECT_NEAR(cp.CentreOfMass().Y(), 6, 1e-9) << c.name;
        });
        expect_marks_kept(faces, h, faces_before, 3, c.left ? 0 : 1, c.name);
        // The chain's point and inward normal at arc length s.
        auto point = [&](double s, gp_Pnt& p, gp_Vec& inward) {
            if (s <= 6) {
                p = gp_Pnt(10, s, 0);
                inward = gp_Vec(-1, 0, 0);
            } else if (s >= 6 + length) {
                p = gp_Pnt(0, 6 - (s - 6 - length), 0);
                inward = gp_Vec(1, 0, 0);
            } else {
                double bend;
                frame(GCPnts_AbscissaPoint(1e-12, along, s - 6, u0).Parameter(), p, inward, bend);
            }
        };
        // At 12 stations along the rounded edges the turned arc on the round, its contacts on the
        // top and the side; the unturned section off the round.
        double worst = 0;
        const double rounded = 6 + length + (c.left ? 6 : 0);
        for (int j = 0; j < 12; ++j) {
            double s = rounded * (j + 0.3) / 12;
            gp_Pnt p;
            gp_Vec inward;
            point(s, p, inward);
            const double t = s / total;
            worst = std::max(worst, turned_station_off(p.Translated(gp_Vec(0, 0, 10)), inward, section(s), faces,
                                                       c.top[0] + t * (c.top[1] - c.top[0]),
                                                       c.side[0] + t * (c.side[1] - c.side[0]),
                                                       c.turn[0] + t * (c.turn[1] - c.turn[0]),
                                                       std::string(c.name) + " station " + std::to_string(j)));
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        // At the joins the same turned section on both rounds' faces (or the round and its cap).
        double joined = 0;
        for (double s : {6.0, 6 + length}) {
            gp_Pnt p;
            gp_Vec inward;
            point(s, p, inward);
            joined = std::max(joined, section_on_two_new_faces(p.Translated(gp_Vec(0, 0, 10)), inward, section(s), h,
                                                               std::string(c.name) + " at " + std::to_string(s)));
        }
        std::printf("%s: sections off the turned arcs by %.2e, at the joins by %.2e\n", c.name, worst, joined);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // Open runs of the rounded box's closed top chain, from the chain's arc length `from` (a
    // vertex) on over `edges` edges, the law by the run's arc length from there: lines between
    // the top and the sides, arcs between the top and the corners' cylinders. In every section
    // plane both traces are straight and meet at a right angle (on an arc the cylinder's a line
    // down it), so each section is again the turned one of the corner; an arc's region sweeps
    // about the corner's axis, its volume the area less the moment over the radius 2. The run
    // stops in the section planes at its ends, capped in each, the edges beyond left.
    const struct {
        const char* name;
        double from;
        int edges;
        double top[2], side[2], turn[2];
    } box_cases[] = {
        {"a line, an arc and a line of the box's chain", 0, 3, {1.2, 1.2}, {0.9, 0.9}, {0.1, 0.4}},
        {"an arc, a line and an arc of the box's chain", 6, 3, {0.8, 1.3}, {1.1, 0.7}, {0.3, -0.2}},
        {"seven edges of the box's chain", box_quarter + 6, 7, {1.0, 1.0}, {1.3, 1.3}, {-0.1, 0.35}},
    };
    for (const auto& c : box_cases) {
        BODY* b = rounded_box();
        number_faces(b);
        Gathered g = gather(b);
        ENTITY_LIST seq, l;
        ASSERT_NO_FATAL_FAILURE(rounded_box_top_chain(b, seq));
        // The run's edges in order from its start, and its length.
        std::vector<double> joins{c.from};
        for (int i = 0; i < c.edges; ++i) {
            double at = joins.back(), q = std::fmod(at, box_quarter);
            double to = at + (q < 1e-9 || q > box_quarter - 1e-9 ? 6 : M_PI);
            gp_Vec in;
            EDGE* e = edge_through(seq, box_chain_at(0.5 * (at + to), in));
            ASSERT_TRUE(e) << c.name << ", edge " << i;
            l.add(e);
            joins.push_back(to);
        }
        const double total = joins.back() - c.from;
        const int first = first_face_of_run(l, static_cast<EDGE*>(l[0]), g);
        ASSERT_GT(first, 0) << c.name;
        const bool top_first = is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[first - 1])));
        // The section at arc length s along the run.
        auto section = [&](double s) { return turned_law_at(c.top, c.side, c.turn, s / total, top_first); };
        ASSERT_TRUE(set_turned_law(l, c.top, c.side, c.turn, top_first)) << c.name;
        const double before = volume_gk(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        std::vector<double> lengths;
        for (std::size_t i = 0; i + 1 < joins.size(); ++i) lengths.push_back(joins[i + 1] - joins[i]);
        expect_removed_along_box_edges(before - volume_gk(kit::shape_of(b)), lengths,
                                       [&](std::size_t k, double s) { return section(joins[k] - c.from + s); }, c.name);
        // Every face keeps its mark; new: a round on each edge and the two caps, each in the
        // section plane at an end of the run, bounded by the section there.
        Gathered h = gather(b);
        double worst_cap = 0;
        const RoundedFaces faces = rounded_faces(h, false, [&](const TopoDS_Face& f) {
            GProp_GProps cp;
            BRepGProp::SurfaceProperties(f, cp);
            int end = -1;
            for (int k = 0; k < 2; ++k) {
                gp_Vec in;
                gp_Pnt p = box_chain_at(k ? joins.back() : c.from, in);
                gp_Dir way(in.Y(), -in.X(), 0);
                const gp_Pnt centre = cp.CentreOfMass();
                if (std::abs(gp_Vec(p, centre).Dot(way)) < 1e-9 && centre.Distance(p) < 3) end = k;
            }
            ASSERT_GE(end, 0) << c.name;
            TopCornerSection x = section(end ? total : 0);
            EXPECT_NEAR(cp.Mass(), x.area, 1e-5 * x.area) << c.name << ", cap " << end;
            worst_cap = std::max(worst_cap, std::abs(cp.Mass() - x.area));
        });
        expect_marks_kept(faces, h, faces_before, c.edges + 2, 2, c.name);
        // At 12 stations along the run the turned arc on the round, its contacts on the top and
        // the side; the unturned section off the round.
        double worst = 0;
        for (int j = 0; j < 12; ++j) {
            double s = total * (j + 0.3) / 12;
            gp_Vec inward;
            gp_Pnt corner = box_chain_at(c.from + s, inward);
            const double t = s / total;
            worst = std::max(worst, turned_station_off(corner, inward, section(s), faces, c.top[0] + t * (c.top[1] - c.top[0]),
                                                       c.side[0] + t * (c.side[1] - c.side[0]),
                                                       c.turn[0] + t * (c.turn[1] - c.turn[0]),
                                                       std::string(c.name) + " station " + std::to_string(j)));
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        // At every vertex of the run the same turned section on two new faces: the rounds
        // meeting there, or the round and its cap.
        double joined = 0;
        for (double at : joins) {
            gp_Vec inward;
            gp_Pnt corner = box_chain_at(at, inward);
            joined = std::max(joined, section_on_two_new_faces(corner, inward, section(at - c.from), h,
                                                               std::string(c.name) + " at " + std::to_string(at)));
        }
        expect_left_sharp(seq, l, h, c.name);
        std::printf("%s: sections off the turned arcs by %.2e, at the joins by %.2e, caps by %.2e\n", c.name, worst,
                    joined, worst_cap);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // The spline's turned section changing beside the lines' other constant section (turned or
    // not): each round stops in the section planes at the spline's ends with its own section
    // there, the body stepping from one to the other, the step capped by a face of the area the
    // two sections do not share (in two pieces where the sections' arcs cross). The volume the
    // lines' sections along them and the spline's integrated along it, each region ending in
    // the planes. The new faces the three rounds and the caps, no face split on its surface.
    const struct {
        const char* name;
        double top[2], side[2], turn[2];  // the spline's, from (10, 6, 10)
        double line_top, line_side, line_turn;
        int caps;
    } beside_cases[] = {
        {"the spline's turn changing beside the lines' constant turn", {1, 1}, {0.8, 0.8}, {0.2, 0.4}, 1, 0.8, 0.2, 1},
        {"the spline's set-backs and turn changing beside the lines' other turn", {1.0, 1.4}, {0.8, 0.6}, {-0.1, 0.3},
         1.2, 0.7, 0.25, 2},
        {"the spline's turn changing beside the lines' unturned ellipse", {0.9, 1.2}, {1.4, 1.4}, {0.3, -0.15}, 1.2,
         0.7, 0, 3},
    };
    for (const auto& c : beside_cases) {
        BODY* b = kit::make_registered_body(tangent_spline_block());
        number_faces(b);
        Gathered g = gather(b);
        EDGE* e = top_spline_edge(b);
        ASSERT_TRUE(e) << c.name;
        ENTITY_LIST lines = list_of({edge_between(b, {10, 0, 10}, {10, 6, 10}), edge_between(b, {0, 6, 10}, {0, 0, 10})});
        ENTITY_LIST one = list_of({e});
        const bool top_first = is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[first_face_of_run(one, e, g) - 1])));
        const bool lines_top_first = is_elevated_top(
            TopoDS::Face(kit::shape_of(g.faces[first_face_of_run(lines, static_cast<EDGE*>(lines[0]), g) - 1])));
        // The law runs from the spline's first vertex (10, 6, 10).
        ASSERT_LT(BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(e)))).Distance(gp_Pnt(10, 6, 10)), 1e-9)
            << c.name;
        const double l1 = lines_top_first ? c.line_top : c.line_side, l2 = lines_top_first ? c.line_side : c.line_top;
        ASSERT_TRUE(done(set_laws(lines, var_rad_rot_ellipse(l1, l2, l1, l2, c.line_turn, c.line_turn, 1)))) << c.name;
        ASSERT_TRUE(set_turned_law(one, c.top, c.side, c.turn, top_first)) << c.name;
        auto section = [&](double s) { return turned_law_at(c.top, c.side, c.turn, s / length, top_first); };
        const TopCornerSection line = turned_in_top_corner(l1, l2, c.line_turn, lines_top_first);
        const double before = volume_gk(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        auto along_spline = [&](int n) {
            return removed_along_curve(curve, along, length, n, [&](double s) {
                TopCornerSection x = section(s);
                return std::pair(x.area, x.moment);
            });
        };
        const double fine = along_spline(128), coarse = along_spline(64);
        EXPECT_NEAR(fine, coarse, 5e-7 * fine) << c.name;
        const double expected = fine + 2 * 6 * line.area;
        const double removed = before - volume_gk(kit::shape_of(b));
        EXPECT_NEAR(removed, expected, 1e-6 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, expected, removed - expected);
        // The caps in the plane y = 6 at each end of the spline: together the area between the
        // two sections there, by their depths across the top.
        Gathered h = gather(b);
        double caps[2] = {0, 0};
        const RoundedFaces faces = rounded_faces(h, false, [&](const TopoDS_Face& f) {
            GProp_GProps cp;
            BRepGProp::SurfaceProperties(f, cp);
            EXPECT_NEAR(cp.CentreOfMass().Y(), 6, 1e-9) << c.name;
            caps[cp.CentreOfMass().X() < 5] += cp.Mass();
        });
        EXPECT_EQ(faces.numbers.size(), faces_before) << c.name;
        // A cap at each end where the sections differ (where they are the same, none).
        double worst_cap = 0;
        int stepped = 0;
        for (int end = 0; end < 2; ++end) {
            // In the top's axes the two sections' regions share the corner: the area between is
            // the integral of the difference of their widths across the top, by depth.
            const TopCornerSection x = section(end ? length : 0);
            const double deepest = std::max(x.on_side, line.on_side);
            const int n = 20000;
            double between = 0;
            for (int i = 0; i < n; ++i) {
                double y = (i + 0.5) / n * deepest;
                between += std::abs(x.across(y) - line.across(y));
            }
            between *= deepest / n;
            EXPECT_NEAR(caps[end], between, 1e-4 * between + 1e-9) << c.name << ", cap " << end;
            if (between > 1e-9) {
                ++stepped;
                worst_cap = std::max(worst_cap, std::abs(caps[end] - between) / between);
            }
            std::printf("%s: cap %d %.9g for %.9g\n", c.name, end, caps[end], between);
        }
        EXPECT_GE(faces.caps, stepped) << c.name;
        expect_marks_kept(faces, h, faces_before, 3 + c.caps, c.caps, c.name);
        EXPECT_EQ(faces_split_on_their_surface(kit::shape_of(b)), 0) << c.name;
        std::printf("%s: %d faces new, %d caps\n", c.name, int(h.faces.count() - faces_before), faces.caps);
        // At 12 stations along the spline its own turned section, and at 4 along each line the
        // line's: the arc on the round, its contacts on the top and the side.
        double worst = 0;
        auto expect_on = [&](const gp_Pnt& p, const gp_Vec& inward, const TopCornerSection& x) {
            gp_Pnt corner = p.Translated(gp_Vec(0, 0, 10));
            auto space = [&](const gp_XY& q) { return corner.Translated(q.X() * inward - q.Y() * gp_Vec(0, 0, 1)); };
            worst = std::max({worst, distance_to(space(x.arc.front()), faces.tops), distance_to(space(x.arc.back()), faces.sides)});
            for (size_t i = 0; i < x.arc.size(); i += x.arc.size() / 16) worst = std::max(worst, distance_to(space(x.arc[i]), faces.round));
        };
        for (int j = 0; j < 12; ++j) {
            double s = length * (j + 0.3) / 12, bend;
            gp_Pnt p;
            gp_Vec inward;
            frame(GCPnts_AbscissaPoint(1e-12, along, s, u0).Parameter(), p, inward, bend);
            expect_on(p, inward, section(s));
        }
        for (int j = 0; j < 4; ++j) {
            double y = 6 * (j + 0.4) / 4;
            expect_on(gp_Pnt(10, y, 0), gp_Vec(-1, 0, 0), line);
            expect_on(gp_Pnt(0, y, 0), gp_Vec(1, 0, 0), line);
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: sections off their arcs by %.2e, caps off by %.2e of theirs\n", c.name, worst, worst_cap);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // Refused, the body as it was: the turn changing round the whole closed chain of a rounded
    // box's top (it comes back to its start with another value).
    auto refused = [&](BODY* b, int error) {
        State before = state_of(b);
        TopoDS_Shape shape_before = kit::shape_of(b);
        ENTITY_LIST whole = list_of({b});
        EXPECT_EQ(api_fix_blends(whole).error_number(), error);
        EXPECT_TRUE(state_of(b) == before);
        EXPECT_TRUE(kit::shape_of(b).IsEqual(shape_before));
        api_delent(b);
    };
    {
        BODY* b = rounded_box();
        ENTITY_LIST seq;
        ASSERT_NO_FATAL_FAILURE(rounded_box_top_chain(b, seq));
        ASSERT_TRUE(done(set_laws(seq, var_rad_rot_ellipse(1, 0.8, 1, 0.8, 0.1, 0.4, 1))));
        refused(b, KIT_BLEND_ELLIPSE);
    }
}

TEST_F(Blends, ConicRoundsOfOneLawOnEdgesAndRunsApartOfAClosedChainTakeTheirParts) {
    // One law on edges of the box's chain apart from each other, alone between sharp neighbours
    // or in runs of several meeting: it runs over their lengths one after the other from its
    // start (`start` on the chain, running `way` along it), as a radius law does on edges apart,
    // each edge of a run its part by the run's arc length. Each run (or edge alone) stops in the
    // section planes at its ends, capped in both; its edges meet in the section planes between.
    // The law's first set-back lies on each run's first face.
    const struct {
        const char* name;
        std::vector<double> edges;  // each edge's start on the chain, the first the law's
        double start;
        int way;
        double top[2], side[2], turn[2];
    } cases[] = {
        {"two opposite lines of the box's chain", {0, 2 * box_quarter}, 0, 1, {1.2, 1.2}, {0.9, 0.9}, {0.1, 0.4}},
        {"two opposite lines, set-backs and turn changing", {0, 2 * box_quarter}, 0, 1, {0.8, 1.3}, {1.1, 0.7},
         {0.3, -0.2}},
        {"two opposite lines, set-backs changing", {0, 2 * box_quarter}, 0, 1, {0.8, 1.3}, {1.1, 0.7}, {0, 0}},
        {"two opposite arcs of the box's chain", {6, 2 * box_quarter + 6}, 6 + M_PI, -1, {1.2, 1.2}, {0.9, 0.9},
         {0.1, 0.4}},
        {"a line and an arc apart", {0, box_quarter + 6}, 0, 1, {1.2, 1.2}, {0.9, 0.9}, {0.1, 0.4}},
        {"two runs of a line and an arc, turn changing", {0, 6, 2 * box_quarter, 2 * box_quarter + 6}, 0, 1,
         {0.8, 1.2}, {1.3, 1.5}, {0.1, 0.4}},
        {"two runs of a line and an arc, the turn changing from 0.1 to 0.4", {0, 6, 2 * box_quarter, 2 * box_quarter + 6},
         0, 1, {1.2, 1.2}, {0.9, 0.9}, {0.1, 0.4}},
        {"two runs of a line and an arc, set-backs changing", {0, 6, 2 * box_quarter, 2 * box_quarter + 6}, 0, 1,
         {0.8, 1.3}, {1.1, 0.7}, {0, 0}},
        {"two runs of a line and an arc, from the second's end back", {2 * box_quarter + 6, 2 * box_quarter, 6, 0},
         3 * box_quarter, -1, {1.2, 0.8}, {0.9, 1.3}, {0.35, -0.1}},
        {"two runs of an arc and a line", {6, box_quarter, 2 * box_quarter + 6, 3 * box_quarter}, 6, 1, {0.8, 1.2},
         {1.3, 1.5}, {0.1, 0.4}},
        {"two runs of the other quarters", {box_quarter, box_quarter + 6, 3 * box_quarter, 3 * box_quarter + 6},
         box_quarter, 1, {0.8, 1.2}, {1.3, 1.5}, {0.1, 0.4}},
        {"two runs of an arc and a line, the other quarters", {box_quarter + 6, 2 * box_quarter, 3 * box_quarter + 6, 0},
         box_quarter + 6, 1, {0.8, 1.2}, {1.3, 1.5}, {0.1, 0.4}},
        {"a run of three edges and an arc apart", {0, 6, box_quarter, 2 * box_quarter + 6}, 0, 1, {1.0, 1.3},
         {1.2, 0.8}, {-0.1, 0.3}},
    };
    for (const auto& c : cases) {
        BODY* b = rounded_box();
        number_faces(b);
        Gathered g = gather(b);
        ENTITY_LIST seq, l;
        ASSERT_NO_FATAL_FAILURE(rounded_box_top_chain(b, seq));
        const std::size_t n = c.edges.size();
        std::vector<double> lengths, before(n, 0);
        for (double at : c.edges) {
            const double h = std::fmod(at, box_quarter) < 1e-9 ? 6 : M_PI;
            gp_Vec in;
            EDGE* e = edge_through(seq, box_chain_at(at + 0.5 * h, in));
            ASSERT_TRUE(e) << c.name;
            l.add(e);
            lengths.push_back(h);
        }
        // The runs: edges meeting end to start along the chain share one.
        auto meets = [&](std::size_t i, std::size_t k) {
            double d = std::fmod(c.edges[k] - c.edges[i] - lengths[i] + 2 * box_chain_length, box_chain_length);
            return d < 1e-9 || d > box_chain_length - 1e-9;
        };
        std::vector<std::size_t> run(n);
        for (std::size_t k = 0; k < n; ++k) run[k] = k;
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t k = 0; k < n; ++k)
                    if (meets(i, k) && run[i] != run[k]) {
                        run[i] = run[k] = std::min(run[i], run[k]);
                        merged = true;
                    }
        }
        const std::size_t runs = std::set<std::size_t>(run.begin(), run.end()).size();
        std::vector<bool> top_first;
        for (std::size_t k = 0; k < n; ++k) {
            ENTITY_LIST own;
            for (std::size_t i = 0; i < n; ++i)
                if (run[i] == run[k]) own.add(l[i]);
            const int first = first_face_of_run(own, static_cast<EDGE*>(l[k]), g);
            ASSERT_GT(first, 0) << c.name;
            top_first.push_back(is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[first - 1]))));
        }
        // The edges' lengths before each, in the order met from the law's start.
        auto from_start = [&](std::size_t k) {
            double d = c.way > 0 ? c.edges[k] - c.start : c.start - c.edges[k] - lengths[k];
            return std::fmod(d + 2 * box_chain_length + 1e-9, box_chain_length);
        };
        double total = 0;
        for (std::size_t k = 0; k < n; ++k) {
            total += lengths[k];
            for (std::size_t i = 0; i < n; ++i)
                if (from_start(i) < from_start(k)) before[k] += lengths[i];
        }
        // The law's place at the distance s along edge k in the chain's order, its set-backs on
        // the top and down the side there (the first on the run's first face), and the section.
        auto place = [&](std::size_t k, double s) { return (before[k] + (c.way > 0 ? s : lengths[k] - s)) / total; };
        auto swapped = [&](std::size_t k) { return top_first[k] != top_first[0]; };
        auto section = [&](std::size_t k, double s) {
            return swapped(k) ? turned_law_at(c.side, c.top, c.turn, place(k, s), top_first[k])
                              : turned_law_at(c.top, c.side, c.turn, place(k, s), top_first[k]);
        };
        ASSERT_TRUE(set_turned_law(l, c.top, c.side, c.turn, top_first[0])) << c.name;
        const double volume = volume_gk(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        expect_removed_along_box_edges(volume - volume_gk(kit::shape_of(b)), lengths, section, c.name);
        // New: a round on each edge and a cap at each end of a run, bounded by the section there.
        Gathered h = gather(b);
        double worst_cap = 0;
        const RoundedFaces faces = rounded_faces(h, false, [&](const TopoDS_Face& f) {
            GProp_GProps cp;
            BRepGProp::SurfaceProperties(f, cp);
            const gp_Pnt centre = cp.CentreOfMass();
            int found = 0;
            for (std::size_t k = 0; k < n; ++k)
                for (int end = 0; end < 2; ++end) {
                    gp_Vec in;
                    gp_Pnt p = box_chain_at(c.edges[k] + end * lengths[k], in);
                    gp_Dir way(in.Y(), -in.X(), 0);
                    if (std::abs(gp_Vec(p, centre).Dot(way)) > 1e-9 || centre.Distance(p) > 3) continue;
                    ++found;
                    TopCornerSection x = section(k, end * lengths[k]);
                    EXPECT_NEAR(cp.Mass(), x.area, 1e-5 * x.area) << c.name << ", cap " << k << ", " << end;
                    worst_cap = std::max(worst_cap, std::abs(cp.Mass() - x.area));
                }
            EXPECT_EQ(found, 1) << c.name;
        });
        expect_marks_kept(faces, h, faces_before, n + 2 * runs, int(2 * runs), c.name);
        // At 12 stations along each edge the turned arc on the round, its contacts on the top
        // and the side; the unturned section off the round.
        double worst = 0;
        for (std::size_t k = 0; k < n; ++k)
            for (int j = 0; j < 12; ++j) {
                const double s = lengths[k] * (j + 0.3) / 12, t = place(k, s);
                const double* top = swapped(k) ? c.side : c.top;
                const double* side = swapped(k) ? c.top : c.side;
                gp_Vec inward;
                gp_Pnt corner = box_chain_at(c.edges[k] + s, inward);
                worst = std::max(worst, turned_station_off(corner, inward, section(k, s), faces,
                                                           top[0] + t * (top[1] - top[0]),
                                                           side[0] + t * (side[1] - side[0]),
                                                           c.turn[0] + t * (c.turn[1] - c.turn[0]),
                                                           std::string(c.name) + ", edge " + std::to_string(k) +
                                                               " station " + std::to_string(j)));
            }
        EXPECT_LT(worst, 2e-5) << c.name;
        // At both ends of every edge its section on two new faces: the rounds meeting there, or
        // the round and its cap.
        double joined = 0;
        for (std::size_t k = 0; k < n; ++k)
            for (int end = 0; end < 2; ++end) {
                gp_Vec inward;
                gp_Pnt corner = box_chain_at(c.edges[k] + end * lengths[k], inward);
                joined = std::max(joined, section_on_two_new_faces(corner, inward, section(k, end * lengths[k]), h,
                                                                   std::string(c.name) + ", edge " +
                                                                       std::to_string(k) + " end " + std::to_string(end)));
            }
        expect_left_sharp(seq, l, h, c.name);
        std::printf("%s: sections off the turned arcs by %.2e, at the joins by %.2e, caps by %.2e\n", c.name, worst,
                    joined, worst_cap);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // Another conic law, constant, or a kernel round on an edge between the runs (or edges
    // alone) beside one of them: each round stops in the section plane there with its own
    // section, the step between them capped. The volume the law's sections and the edge's own
    // integrated apart, each region ending in the planes; with a kernel round, also the law made
    // alone on the box less the part between the edge's section planes of the kernel's own round
    // of the whole chain.
    const struct {
        const char* name;
        std::vector<double> edges;  // the law's edges' starts on the chain, rising from 0
        double at;                  // the edge's start on the chain
        double top, side, turn;     // its constant law
        double radius;              // else a kernel round of this radius
        int caps;                   // the step's cap in two where the sections cross
    } beside_cases[] = {
        {"two runs, a constant turned law on the line after the first", {0, 6, 2 * box_quarter, 2 * box_quarter + 6},
         box_quarter, 1.0, 0.8, 0.2, 0, 5},
        {"two runs, a constant unturned law on the line after the first", {0, 6, 2 * box_quarter, 2 * box_quarter + 6},
         box_quarter, 1.0, 0.8, 0, 0, 5},
        {"two runs, a constant turned law on the arc before the second", {0, 6, 2 * box_quarter, 2 * box_quarter + 6},
         box_quarter + 6, 1.0, 0.8, 0.2, 0, 5},
        {"two opposite lines, a constant turned law on the arc after the first", {0, 2 * box_quarter}, 6, 1.0, 0.8,
         0.2, 0, 5},
        {"two runs, a kernel round on the line between", {0, 6, 2 * box_quarter, 2 * box_quarter + 6}, box_quarter, 0,
         0, 0, 0.5, 5},
        {"two runs, a kernel round on the arc before the second", {0, 6, 2 * box_quarter, 2 * box_quarter + 6},
         box_quarter + 6, 0, 0, 0, 0.5, 5},
        {"two opposite lines, a kernel round on the arc after the first", {0, 2 * box_quarter}, 6, 0, 0, 0, 0.5, 5},
        {"two runs, a kernel round crossing the law's section on the line between",
         {0, 6, 2 * box_quarter, 2 * box_quarter + 6}, box_quarter, 0, 0, 0, 1.4, 6},
    };
    for (const auto& c : beside_cases) {
        const bool kernel = c.radius > 0;
        BODY* b = rounded_box();
        number_faces(b);
        Gathered g = gather(b);
        ENTITY_LIST seq, l, between;
        ASSERT_NO_FATAL_FAILURE(rounded_box_top_chain(b, seq));
        std::vector<double> starts = c.edges, lengths, before;
        starts.push_back(c.at);
        const std::size_t n = c.edges.size();  // the edge between is edge n
        double total = 0;
        for (double at : starts) {
            const double h = std::fmod(at, box_quarter) < 1e-9 ? 6 : M_PI;
            gp_Vec in;
            EDGE* e = edge_through(seq, box_chain_at(at + 0.5 * h, in));
            ASSERT_TRUE(e) << c.name;
            (lengths.size() == n ? between : l).add(e);
            lengths.push_back(h);
            if (before.size() < n) before.push_back(total);
            if (before.size() <= n && lengths.size() <= n) total += h;
        }
        // Each edge's first face that of its run's first edge: the same for all.
        auto top_first_of = [&](std::size_t k) {
            ENTITY_LIST run;
            std::size_t i = k;
            while (i > 0 && std::abs(starts[i - 1] + lengths[i - 1] - starts[i]) < 1e-9) --i;
            for (; i < n && (run.count() == 0 || std::abs(starts[i - 1] + lengths[i - 1] - starts[i]) < 1e-9); ++i)
                run.add(l[i]);
            const int first = first_face_of_run(run, static_cast<EDGE*>(l[k]), g);
            return first > 0 && is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[first - 1])));
        };
        const bool top_first = top_first_of(0);
        for (std::size_t k = 1; k < n; ++k) ASSERT_EQ(top_first_of(k), top_first) << c.name;
        ENTITY_LIST own_run = list_of({between[0]});
        const int own = first_face_of_run(own_run, static_cast<EDGE*>(between[0]), g);
        ASSERT_GT(own, 0) << c.name;
        const bool own_top_first = is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[own - 1])));
        const double top[2] = {0.8, 1.2}, side[2] = {1.3, 1.5}, turn[2] = {0.1, 0.4};
        // A kernel round's section: the quarter circle, the conic of equal set-backs unturned.
        const double own_top[2] = {kernel ? c.radius : c.top, kernel ? c.radius : c.top},
                     own_side[2] = {kernel ? c.radius : c.side, kernel ? c.radius : c.side},
                     own_turn[2] = {kernel ? 0 : c.turn, kernel ? 0 : c.turn};
        const TopCornerSection own_section = turned_law_at(own_top, own_side, own_turn, 0, own_top_first);
        // The law's place and section at the distance s along edge k; the edge between its own.
        auto place = [&](std::size_t k, double s) { return (before[k] + s) / total; };
        auto section = [&](std::size_t k, double s) {
            return k == n ? own_section : turned_law_at(top, side, turn, place(k, s), top_first);
        };
        ASSERT_TRUE(set_turned_law(l, top, side, turn, top_first)) << c.name;
        if (kernel) {
            ASSERT_TRUE(done(api_set_const_rounds(between, c.radius))) << c.name;
        } else {
            ASSERT_TRUE(set_turned_law(between, own_top, own_side, own_turn, own_top_first)) << c.name;
        }
        const TopoDS_Shape shape_before = kit::shape_of(b);
        const double volume = volume_gk(shape_before);
        ENTITY_LIST whole = list_of({b});
        const auto started = std::chrono::steady_clock::now();
        outcome o = api_fix_blends(whole);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        const double removed = volume - volume_gk(kit::shape_of(b));
        expect_removed_along_box_edges(removed, lengths, section, c.name);
        double apart = 0;
        if (kernel) {
            // The law alone fixed on a box of its own, less the kernel's round of the whole chain
            // (called directly) between the edge's section planes: the region about the corner's
            // axis for an arc, across the line's ends for a line.
            BODY* a = rounded_box();
            ENTITY_LIST s, on;
            ASSERT_NO_FATAL_FAILURE(rounded_box_top_chain(a, s));
            for (std::size_t k = 0; k < n; ++k) {
                gp_Vec in;
                if (EDGE* e = edge_through(s, box_chain_at(starts[k] + 0.5 * lengths[k], in))) on.add(e);
            }
            ASSERT_EQ(std::size_t(on.count()), n) << c.name;
            ASSERT_TRUE(set_turned_law(on, top, side, turn, top_first)) << c.name;
            ENTITY_LIST w = list_of({a});
            ASSERT_TRUE(done(api_fix_blends(w))) << c.name;
            const TopoDS_Shape law_alone = kit::shape_of(a);
            api_delent(a);
            BRepFilletAPI_MakeFillet fillet(shape_before);
            fillet.Add(c.radius, TopoDS::Edge(kit::shape_of(between[0])));
            fillet.Build();
            ASSERT_TRUE(fillet.IsDone()) << c.name;
            ASSERT_EQ(fillet.NbEdges(1), seq.count()) << c.name;
            gp_Vec in0, in1;
            const gp_Pnt p0 = box_chain_at(starts[n], in0), p1 = box_chain_at(starts[n] + lengths[n], in1);
            BRepBuilderAPI_MakePolygon quad;
            if (lengths[n] < 6) {
                const gp_Pnt axis = p0.Translated(2 * in0);
                for (const gp_Vec& v : {gp_Vec(0, 0, 0), gp_Vec(axis, p0), gp_Vec(axis, p0) + gp_Vec(axis, p1), gp_Vec(axis, p1)})
                    quad.Add(axis.Translated(2 * v).Translated(gp_Vec(0, 0, -3)));
            } else
                for (const gp_Pnt& q : {p0.Translated(-in0), p1.Translated(-in1), p1.Translated(3 * in1), p0.Translated(3 * in0)})
                    quad.Add(q.Translated(gp_Vec(0, 0, -3)));
            quad.Close();
            const TopoDS_Shape region = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(quad.Wire()).Face(), gp_Vec(0, 0, 5)).Shape();
            const TopoDS_Shape piece = BRepAlgoAPI_Common(BRepAlgoAPI_Cut(shape_before, fillet.Shape()).Shape(), region).Shape();
            apart = volume - volume_gk(law_alone) + volume_gk(piece);
            EXPECT_NEAR(removed, apart, 1e-7 * apart) << c.name;
            BRepAlgoAPI_Cut both(law_alone, piece);
            ASSERT_TRUE(both.IsDone() && !both.HasErrors()) << c.name;
            const TopoDS_Shape& result = kit::shape_of(b);
            const double off = volume_gk(BRepAlgoAPI_Cut(result, both.Shape()).Shape()) +
                               volume_gk(BRepAlgoAPI_Cut(both.Shape(), result).Shape());
            EXPECT_LT(off, 1e-7 * volume) << c.name;
        }
        // Capped at the runs' ends, the edge's far end and the step: the step's cap the area
        // one section takes and the other not (by depth, the difference of their widths), the
        // far end's the edge's own section.
        Gathered h = gather(b);
        const RoundedFaces faces = rounded_faces(h, false);
        EXPECT_EQ(faces.caps, c.caps) << c.name;
        double worst_cap = 0;
        for (int end = 0; end < 2; ++end) {
            const double at = starts[n] + end * lengths[n];
            gp_Vec in;
            const gp_Pnt p = box_chain_at(at, in);
            const gp_Dir way(in.Y(), -in.X(), 0);
            std::size_t met = n;
            double met_at = 0;
            for (std::size_t k = 0; k < n; ++k)
                for (int e = 0; e < 2; ++e)
                    if (box_chain_at(starts[k] + e * lengths[k], in).Distance(p) < 1e-9) met = k, met_at = e * lengths[k];
            const TopCornerSection own_end = section(n, end * lengths[n]);
            double want = own_end.area;
            if (met < n) {
                const TopCornerSection x = section(met, met_at);
                const double deep = std::max(x.on_side, own_end.on_side);
                const int m = 20000;
                want = 0;
                for (int i = 0; i < m; ++i) {
                    const double y = (i + 0.5) / m * deep;
                    want += std::abs(x.across(y) - own_end.across(y)) * deep / m;
                }
            }
            double area = 0;
            for (int i = 0; i < h.faces.count(); ++i) {
                const TopoDS_Face& f = TopoDS::Face(kit::shape_of(h.faces[i]));
                if (number_of(h.faces[i]) || BRepAdaptor_Surface(f).GetType() != GeomAbs_Plane) continue;
                GProp_GProps cp;
                BRepGProp::SurfaceProperties(f, cp);
                if (std::abs(gp_Vec(p, cp.CentreOfMass()).Dot(way)) < 1e-9 && cp.CentreOfMass().Distance(p) < 3)
                    area += cp.Mass();
            }
            EXPECT_NEAR(area, want, 2e-4 * want) << c.name << ", end " << end;
            worst_cap = std::max(worst_cap, std::abs(area - want) / want);
        }
        // At 12 stations along each edge its section on the round, its contacts on the top and
        // the side, and the set-backs there: across the top to its edge, down the side to its.
        // On a kernel round, its curvature across the section the radius's.
        double worst = 0, worst_back = 0, worst_radius = 0;
        for (std::size_t k = 0; k < starts.size(); ++k)
            for (int j = 0; j < 12; ++j) {
                const double s = lengths[k] * (j + 0.3) / 12, t = k == n ? s / lengths[n] : place(k, s);
                const double* a = k == n ? own_top : top;
                const double* d = k == n ? own_side : side;
                const double* q = k == n ? own_turn : turn;
                gp_Vec inward;
                gp_Pnt corner = box_chain_at(starts[k] + s, inward);
                const TopCornerSection x = section(k, s);
                const std::string where = std::string(c.name) + ", edge " + std::to_string(k) + " station " + std::to_string(j);
                worst = std::max(worst, turned_station_off(corner, inward, x, faces, a[0] + t * (a[1] - a[0]),
                                                           d[0] + t * (d[1] - d[0]), q[0] + t * (q[1] - q[0]), where));
                const double on_top = to_edge_along(faces.tops, corner, inward),
                             on_side = to_edge_along(faces.sides, corner, gp_Vec(0, 0, -1));
                EXPECT_NEAR(on_top, x.on_top, 2e-5) << where;
                EXPECT_NEAR(on_side, x.on_side, 2e-5) << where;
                worst_back = std::max({worst_back, std::abs(on_top - x.on_top), std::abs(on_side - x.on_side)});
                if (k == n && kernel) {
                    const gp_XY mid = x.arc[x.arc.size() / 2];
                    const double r = radius_across(faces.round, corner.Translated(mid.X() * inward - mid.Y() * gp_Vec(0, 0, 1)));
                    EXPECT_NEAR(r, c.radius, 1e-4 * c.radius) << where;
                    worst_radius = std::max(worst_radius, std::abs(r - c.radius));
                }
            }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: fixed in %.2f s, sections off their arcs by %.2e, set-backs by %.2e, %d caps off by %.2e "
                    "of their areas\n",
                    c.name, seconds, worst, worst_back, faces.caps, worst_cap);
        if (kernel)
            std::printf("%s: the round's radius off by %.2e, the law alone less the kernel's piece removing %.9g\n",
                        c.name, worst_radius, apart);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // But refused, the body as it was: one run fixed without the other (its part of the law
    // left pending on the other), or a kernel round on the line between whose radius changes.
    const struct {
        const char* name;
        bool alone;  // the first run fixed alone, else a radius 0.4 to 0.7 on the line between
    } refused_cases[] = {
        {"two runs, the first fixed alone", true},
        {"two runs, a kernel radius changing on the line between", false},
    };
    for (const auto& c : refused_cases) {
        BODY* b = rounded_box();
        ENTITY_LIST seq, l, between, first;
        ASSERT_NO_FATAL_FAILURE(rounded_box_top_chain(b, seq));
        for (double at : {3.0, 6 + M_PI / 2, 2 * box_quarter + 3, 2 * box_quarter + 6 + M_PI / 2, box_quarter + 3}) {
            gp_Vec in;
            EDGE* e = edge_through(seq, box_chain_at(at, in));
            ASSERT_TRUE(e) << c.name;
            (l.count() == 4 ? between : l).add(e);
            if (first.count() < 2) first.add(e);
        }
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(0.8, 1.1, 1.3, 0.7, 0.1, 0.4, 1)))) << c.name;
        if (!c.alone) {
            ASSERT_TRUE(done(api_set_var_blends(between, 0.4, 0.7, 0, 0, nullptr, static_cast<EDGE*>(between[0]), nullptr)))
                << c.name;
        }
        State before = state_of(b);
        const TopoDS_Shape shape = kit::shape_of(b);
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(c.alone ? first : whole);
        EXPECT_EQ(o.error_number(), KIT_BLEND_ELLIPSE) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_STRNE(find_err_mess(o.error_number()), "") << c.name;
        EXPECT_TRUE(state_of(b) == before) << c.name;
        EXPECT_TRUE(kit::shape_of(b).IsEqual(shape)) << c.name;
        EXPECT_EQ(pending(b), c.alone ? 4 : 5) << c.name;
        api_delent(b);
    }
}

