// The blend tests' shared measures: the fixture, volumes by independent integration, set-backs
// and sections at stations, tangency across the round's edges, caps, the bodies the kinds share.
#pragma once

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

// One fixture for every file of the blend tests (a test suite has one fixture class).
class Blends : public Kit {
  protected:
    void SetUp() override {
        Kit::SetUp();
        mark_calls().clear();
    }
};

namespace {

// Sets the laws on the edges' blends and frees them (the kit keeps its own).
inline outcome set_laws(ENTITY_LIST& edges, var_radius* r, var_radius* second = nullptr, EDGE* first = nullptr,
                 EDGE* last = nullptr) {
    outcome o = api_set_abh_blends(edges, r, second, nullptr, nullptr, first, last);
    delete r;
    delete second;
    return o;
}

// An elliptic (kind 4) or two-sided (kind 5) round of constant set-backs, d1 on the edges'
// first face and d2 on their second, set on the edges and fixed with the body.
inline outcome fix_constant_conic(BODY* body, ENTITY_LIST& edges, int kind, double d1, double d2, EDGE* first = nullptr) {
    var_radius *r = kind == 4 ? var_rad_rot_ellipse(d1, d2, d1, d2, 0, 0, 1) : var_rad_two_ends(d1, d1),
               *second = kind == 4 ? nullptr : var_rad_two_ends(d2, d2);
    outcome o = set_laws(edges, r, second, first, first);
    if (!o.ok()) return o;
    ENTITY_LIST whole;
    whole.add(body);
    return api_fix_blends(whole);
}

// A cylinder of radius 5 and height 10 cut to its half y >= 0: a plane and the cylinder meet
// along the lines x = 5 and x = -5.
inline TopoDS_Shape half_cylinder() {
    return BRepAlgoAPI_Common(BRepPrimAPI_MakeCylinder(5, 10).Shape(),
                              BRepPrimAPI_MakeBox(gp_Pnt(-6, 0, -1), 12, 6, 12).Shape()).Shape();
}

inline BODY* box(double dx, double dy, double dz) { return kit::make_registered_body(BRepPrimAPI_MakeBox(dx, dy, dz).Shape()); }

// Valid by the kernel's analyser, every loop holding coedges and every wire of a face bounding
// it: not only edges lying in the face, nor edges there and back that are no seam of it.
inline bool valid(BODY* body) {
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
inline EDGE* edge_between(BODY* body, gp_Pnt a, gp_Pnt b) {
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
inline std::pair<int, int> faces_in_order(EDGE* e, const Gathered& g) {
    ENTITY_LIST faces;
    if (!api_get_faces(e, faces).ok() || faces.count() != 2) return {0, 0};
    int i0 = g.faces.lookup(faces[0]), i1 = g.faces.lookup(faces[1]);
    return {std::min(i0, i1) + 1, std::max(i0, i1) + 1};
}

inline ENTITY_LIST list_of(std::initializer_list<ENTITY*> items) {
    ENTITY_LIST l;
    for (ENTITY* e : items) l.add(e);
    return l;
}

// Numbers 1.. on the faces, in the body's order.
inline void number_faces(BODY* body) {
    Gathered g = gather(body);
    for (int i = 0; i < g.faces.count(); ++i) new NUMBER(g.faces[i], i + 1);
}

inline int pending(BODY* body) {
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

inline State state_of(BODY* body) {
    State s{fingerprint(body), {}, pending(body), volume_of(body)};
    Gathered g = gather(body);
    for (int i = 0; i < g.faces.count(); ++i) s.marks.push_back(marks_of(g.faces[i]));
    return s;
}

// The kernel's own fillet of the same edges and radius.
inline double kernel_fillet_volume(const TopoDS_Shape& shape, const std::vector<TopoDS_Edge>& edges, double r) {
    BRepFilletAPI_MakeFillet f(shape);
    for (const TopoDS_Edge& e : edges) f.Add(r, e);
    f.Build();
    EXPECT_TRUE(f.IsDone());
    GProp_GProps p;
    BRepGProp::VolumeProperties(f.Shape(), p);
    return p.Mass();
}

// Distances from the z axis of the round's contact edges, with their heights.
inline std::vector<std::pair<double, double>> contacts(BODY* b) {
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

// A box whose four vertical edges are rounded.
inline BODY* rounded_box() {
    BODY* b = box(10, 10, 10);
    ENTITY_LIST l;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        l.add(edge_between(b, {x, y, 0}, {x, y, 10}));
    EXPECT_TRUE(Kit::done(api_set_const_rounds(l, 2)));
    EXPECT_TRUE(Kit::done(api_fix_blends(l)));
    return b;
}

// How far from p, along the direction in, the ray meets an edge of the body's face in the
// plane z = h: where a round's section through p touches that face. -1 when it meets none.
inline double to_face_boundary(BODY* b, const gp_Pnt& p, const gp_Vec& in, double h) {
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

inline gp_Pnt corner_chain_at(double s, gp_Vec& inward) {
    if (s <= 7) return inward = gp_Vec(0, 1, 0), gp_Pnt(s, 0, 10);
    if (s >= 7 + 1.5 * M_PI) return inward = gp_Vec(-1, 0, 0), gp_Pnt(10, s - 7 - 1.5 * M_PI + 3, 10);
    double a = -M_PI / 2 + (s - 7) / 3;
    inward = gp_Vec(-std::cos(a), -std::sin(a), 0);
    return gp_Pnt(7 + 3 * std::cos(a), 3 + 3 * std::sin(a), 10);
}

inline BODY* rounded_corner() {
    BODY* b = box(10, 10, 10);
    ENTITY_LIST v = list_of({edge_between(b, {10, 0, 0}, {10, 0, 10})});
    EXPECT_TRUE(Kit::done(api_set_const_rounds(v, 3)));
    EXPECT_TRUE(Kit::done(api_fix_blends(v)));
    return b;
}

// A cylinder of radius 10 cut aslant by the plane through (0, 0, 20) with normal (-0.3, -0.2, 1):
// the angle between the side and the cut varies along their edge, from about 70° to 110°.
inline TopoDS_Shape aslant_cylinder() {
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
inline std::pair<double, int> off_the_spine(BODY* b, const Spine& spine, double r, double kept = 0,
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

// A prism of height h over the polygon (x, y) at z = 0, of plane faces each made alone and
// sewn.
inline TopoDS_Shape prism_over(std::initializer_list<std::pair<double, double>> xy, double h) {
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

inline double exact_volume(BODY* b) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(kit::shape_of(b), p, 1e-12);
    return p.Mass();
}

// The volume by Gauss-Kronrod over the surfaces' spans: the plain integration strays by some
// 1e-5 of the area on a swept face.
inline double volume_gk(const TopoDS_Shape& s, double tolerance = 1e-10) {
    GProp_GProps p;
    BRepGProp::VolumePropertiesGK(s, p, tolerance, Standard_False, Standard_True);
    return p.Mass();
}

// Saved and read back, the same body.
inline void expect_read_back_whole(BODY* b, const char* name) {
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
inline double volume_left_out(const TopoDS_Shape& shape, BODY* b) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(BRepAlgoAPI_Cut(shape, kit::shape_of(b)).Shape(), p, 1e-12);
    return std::abs(p.Mass());
}

// The body against the same solid built directly (of volume v): the same volume, and neither
// holds more than the other.
inline void expect_same_solid(BODY* b, const TopoDS_Shape& direct, double v, const char* name) {
    EXPECT_NEAR(exact_volume(b), v, 1e-8 * v) << name;
    TopoDS_Shape apart[2] = {BRepAlgoAPI_Cut(kit::shape_of(b), direct).Shape(),
                             BRepAlgoAPI_Cut(direct, kit::shape_of(b)).Shape()};
    for (const TopoDS_Shape& s : apart) {
        GProp_GProps d;
        BRepGProp::VolumeProperties(s, d, 1e-12);
        EXPECT_LT(std::abs(d.Mass()), 1e-8 * v) << name;
    }
}

inline double exact_area(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::SurfaceProperties(s, p, 1e-12);
    return p.Mass();
}

// The integral over [0, 1] of (a + (b - a) t) (c + (d - c) t).
inline double product_integral(double a, double b, double c, double d) {
    return a * c + (a * (d - c) + c * (b - a)) / 2 + (b - a) * (d - c) / 3;
}

// After a conic round: its face (an unmarked face that is not a plane), the faces marked first
// and second, how many marks the body keeps and how many faces have none.
struct RoundAndSides {
    TopoDS_Shape round;
    std::array<TopoDS_Shape, 2> own;
    std::size_t marks = 0, unmarked = 0;
};

inline RoundAndSides round_and_sides(BODY* b, int first, int second) {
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

// A block elevated 10 from a profile whose top runs along a spline from (10, 6) through
// (7, 8) and (3, 7.5) to (0, 6): its spline side a surface swept along z.
inline Handle(Geom_BSplineCurve) profile_spline() {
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
inline TopoDS_Shape elevated_profile(const TopoDS_Edge& right, const Handle(Geom_Curve)& top, const TopoDS_Edge& left) {
    BRepBuilderAPI_MakeWire w;
    w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
    w.Add(right);
    w.Add(BRepBuilderAPI_MakeEdge(top).Edge());
    w.Add(left);
    return BRepBuilderAPI_Copy(
               BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face(), gp_Vec(0, 0, 10)).Shape())
        .Shape();
}

inline TopoDS_Shape spline_block(double right = 0, double left = 0) {
    auto side = [](const gp_Pnt& from, const gp_Pnt& to, double bulge, double outward) {
        if (bulge == 0) return BRepBuilderAPI_MakeEdge(from, to).Edge();
        gp_Pnt middle(from.X() + outward * bulge, 3, 0);
        return BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(from, middle, to).Value()).Edge();
    };
    return elevated_profile(side(gp_Pnt(10, 0, 0), gp_Pnt(10, 6, 0), right, 1), profile_spline(),
                            side(gp_Pnt(0, 6, 0), gp_Pnt(0, 0, 0), left, -1));
}

// The integral of f from a to b: five-point Gauss-Legendre sums over 64 equal pieces.
inline double gauss_legendre(double a, double b, const std::function<double(double)>& f) {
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
inline void side_at(const Side& s, gp_XY p, double d, gp_XY& contact, gp_XY& away, std::vector<gp_XY>& leg, int n) {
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
inline P conic_at(P a, P m, P b, double w, double t) {
    double b0 = (1 - t) * (1 - t), b1 = 2 * w * t * (1 - t), b2 = t * t;
    return (b0 * a + b1 * m + b2 * b) / (b0 + b1 + b2);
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
inline EDGE* aslant_edge(BODY* b, const Aslant& shape, bool& plane_first) {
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

struct ConeSection {
    gp_Pnt a, b, apex;  // the contacts on the first face and the second, the conic's apex
    double weight, area, centroid, curvature, speed;
};

// A surface f = 0, f's value and gradient at a point.
using Implicit = std::function<double(const gp_XYZ&, gp_Vec&)>;

// The trace of the surface f = 0 in the plane through p square to t, from p into the side
// given, for the length d: Runge-Kutta steps along its unit tangent, each brought back onto
// it; its points, and in along the tangent at its end.
inline std::vector<gp_XYZ> implicit_trace(const Implicit& f, const gp_Pnt& p, const gp_Vec& t, const gp_Vec& side, double d,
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
inline ConeSection section_between(const gp_Pnt& p, const gp_Vec& e1, const gp_Vec& e2, const std::vector<gp_XYZ>& first,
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

// The edges of the body between the aslant plane and the cylinder.
inline std::vector<EDGE*> aslant_edges(BODY* b, const Aslant& shape) {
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

// The volume of a solid whose faces are planes, faces square to z and faces whose domain is
// their surface's whole rectangle of parameters, as the flux of (0, 0, z) through its faces:
// a plane's z times its area, the others integrated over that rectangle by Gauss's rule on
// each span of the surface's knots.
inline double z_flux_volume(const TopoDS_Shape& solid) {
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
inline Handle(Geom_BSplineCurve) closed_profile_spline() {
    const gp_Pnt through[] = {{8, 0, 0}, {5, 6, 0}, {-3, 7, 0}, {-8, 1, 0}, {-5, -6, 0}, {3, -7, 0}};
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, 6);
    for (int i = 0; i < 6; ++i) points->SetValue(i + 1, through[i]);
    GeomAPI_Interpolate make(points, Standard_True, 1e-9);
    make.Perform();
    return make.Curve();
}

inline TopoDS_Shape closed_spline_block() {
    TopoDS_Edge e = BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(closed_profile_spline())).Edge();
    TopoDS_Wire w = BRepBuilderAPI_MakeWire(e).Wire();
    return BRepBuilderAPI_Copy(
               BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w, Standard_True).Face(), gp_Vec(0, 0, 10)).Shape())
        .Shape();
}

// The B-spline edge at the top of a block elevated 10.
inline EDGE* top_spline_edge(BODY* b) {
    Gathered g = gather(b);
    for (int i = 0; i < g.edges.count(); ++i) {
        TopoDS_Edge te = TopoDS::Edge(kit::shape_of(g.edges[i]));
        bool top = BRep_Tool::Pnt(TopExp::FirstVertex(te)).Z() > 5;
        if (BRepAdaptor_Curve(te).GetType() == GeomAbs_BSplineCurve && top) return static_cast<EDGE*>(g.edges[i]);
    }
    return nullptr;
}

// An elliptic (kind 4) or two-sided (kind 5) round of the edge, set-backs s1 on its first face
// and s2 on its second, from the edge's start to its end, set and fixed.
inline ::testing::AssertionResult conic_round_fixed(BODY* b, EDGE* e, int kind, const double s1[2], const double s2[2]) {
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

inline ::testing::AssertionResult conic_round_fixed(BODY* b, EDGE* e, int kind, double s1, double s2) {
    const double first[2] = {s1, s1}, second[2] = {s2, s2};
    return conic_round_fixed(b, e, kind, first, second);
}

// Whether a face is an elevated profile's top: flat (a plane, or one made a B-spline), square
// to z, 10 up.
inline bool is_elevated_top(const TopoDS_Face& f) {
    GeomLib_IsPlanarSurface planar(BRep_Tool::Surface(f), 1e-9);
    return planar.IsPlanar() && planar.Plan().Axis().Direction().IsParallel(gp::DZ(), 1e-9) &&
           planar.Plan().Distance(gp_Pnt(0, 0, 10)) < 1e-9;
}

// Simpson's weight of sample i of n.
inline double simpson_weight(int i, int n) { return i == 0 || i == n ? 1 : i % 2 ? 4 : 2; }

// The set-backs' first face (from 1, 0 if none) of a run of edges holding e: that of the
// run's first edge in the body's order.
inline int first_face_of_run(const ENTITY_LIST& l, EDGE* e, const Gathered& g) {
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

inline RoundedFaces rounded_faces(const Gathered& h, bool caps_in_round,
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
inline int faces_split_on_their_surface(const TopoDS_Shape& shape) {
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
inline void expect_marks_kept(const RoundedFaces& r, const Gathered& h, std::size_t faces_before, std::size_t added,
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

inline TopCornerSection turned_in_top_corner(double a, double b, double phi, bool top_first, int n = 2000, int m = 8000) {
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
inline std::pair<double, double> simpson(const std::function<double(double)>& f, double a, double b, int n) {
    double fine = 0, coarse = 0;
    for (int i = 0; i <= n; ++i) {
        double v = f(a + (b - a) * i / n);
        fine += v * (i == 0 || i == n ? 1 : i % 2 ? 4 : 2);
        if (i % 2 == 0) coarse += v * (i == 0 || i == n ? 1 : (i / 2) % 2 ? 4 : 2);
    }
    return {fine * (b - a) / n / 3, coarse * (b - a) / n * 2 / 3};
}

// The bounding box of the body's face that is neither a plane nor a cylinder's side about z
// and lies near the point: a blend's face.
inline Bnd_Box blend_face_near(BODY* b, const gp_Pnt& p) {
    Bnd_Box out;
    for (TopExp_Explorer f(kit::shape_of(b), TopAbs_FACE); f.More(); f.Next()) {
        if (BRepAdaptor_Surface(TopoDS::Face(f.Current())).GetType() == GeomAbs_Plane) continue;
        Bnd_Box box;
        BRepBndLib::AddOptimal(f.Current(), box, false, false);
        if (box.Distance(Bnd_Box(p.XYZ(), p.XYZ())) < 1e-6) out.Add(box);
    }
    return out;
}

// The largest angle between the normals of the two faces f across the edge e, at five points
// along it.
inline double crease_along(const TopoDS_Edge& e, const TopoDS_Face f[2]) {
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

// The rounded box's closed top chain by arc length s from (2, 0, 10), running +x: in each
// quarter a line of 6 and an arc of radius 2, the next quarter turned a right angle about
// (5, 5). Its point at s and its inward normal in the top.
constexpr double box_quarter = 6 + M_PI, box_chain_length = 4 * box_quarter;

inline gp_Pnt box_chain_at(double s, gp_Vec& inward) {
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
inline EDGE* edge_through(ENTITY_LIST& list, const gp_Pnt& p) {
    for (int i = 0; i < list.count(); ++i) {
        BRepAdaptor_Curve c(TopoDS::Edge(kit::shape_of(list[i])));
        if (c.Value(0.5 * (c.FirstParameter() + c.LastParameter())).Distance(p) < 1e-6) return static_cast<EDGE*>(list[i]);
    }
    return nullptr;
}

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
inline void chain_pieces_stop_in_the_section_planes(const char* name, bool box, const std::vector<ChainPiece>& pieces,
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

// The whole closed tangent chain of a rounded box's top, its eight edges, into seq.
inline static void rounded_box_top_chain(BODY* b, ENTITY_LIST& seq) {
    gp_Vec in;
    ENTITY_LIST edges = gather(b).edges;
    ASSERT_TRUE(Kit::done(api_smooth_edge_seq(edge_through(edges, box_chain_at(3, in)), seq)));
    ASSERT_EQ(seq.count(), 8);
}

// The body's face that passes through the point.
inline ENTITY* face_through(BODY* body, gp_Pnt p) {
    Gathered g = gather(body);
    for (int i = 0; i < g.faces.count(); ++i) {
        BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), kit::shape_of(g.faces[i]));
        if (d.IsDone() && d.Value() < 1e-9) return g.faces[i];
    }
    return nullptr;
}

// Pending blends held by the body itself.
inline int pending_on_body(BODY* body) {
    int n = 0;
    for (ATTRIB* a = find_attrib(body); a; a = find_next_attrib(a)) n += std::string(a->type_name()) == "pending_blend";
    return n;
}

// A plane profile of lines and arcs, each arc given by its middle point.
inline TopoDS_Face profile(const std::vector<std::vector<gp_Pnt>>& pieces) {
    BRepBuilderAPI_MakeWire wire;
    for (const std::vector<gp_Pnt>& p : pieces)
        if (p.size() == 2) wire.Add(BRepBuilderAPI_MakeEdge(p[0], p[1]).Edge());
        else wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(p[0], p[1], p[2]).Value()).Edge());
    return BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True).Face();
}

// A drum of the radius from the bottom, 40 high, less what lies over the plane through the
// height on its axis whose normal is up.
inline TopoDS_Shape tilted_drum(double radius, double bottom, double height, const gp_Dir& up) {
    TopoDS_Shape d = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, bottom), gp::DZ()), radius, 40).Shape();
    TopoDS_Shape above = BRepPrimAPI_MakeHalfSpace(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, height), up)).Face(),
                                                   gp_Pnt(0, 0, height).Translated(gp_Vec(up) * 5))
                             .Solid();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Cut(d, above).Shape()).Shape();
}

inline gp_Dir tilted_up(double tilt) { return gp_Dir(0, -std::sin(tilt * M_PI / 180), std::cos(tilt * M_PI / 180)); }

// Every ball of the radius inside the drum of radius 10 and height 10 tilted so: the drum
// shrunk by the radius and grown again with its edges rounded.
inline TopoDS_Shape opened_drum(double tilt, double r) {
    const double R = 10, H = 10;
    gp_Dir up = tilted_up(tilt);
    BRepOffsetAPI_MakeOffsetShape grown;
    grown.PerformByJoin(tilted_drum(R - r, -2 * H + r, H - r / up.Z(), up), r, 1e-9, BRepOffset_Skin, Standard_False,
                        Standard_False, GeomAbs_Arc);
    if (!grown.IsDone()) return TopoDS_Shape();
    return BRepBuilderAPI_MakeSolid(TopoDS::Shell(grown.Shape())).Solid();
}

// The volume of the shape's part over z = -10, away from a drum's bottom.
inline double above_bottom(const TopoDS_Shape& x) {
    GProp_GProps g;
    BRepGProp::VolumeProperties(
        BRepAlgoAPI_Common(x, BRepPrimAPI_MakeBox(gp_Pnt(-20, -20, -10), gp_Pnt(20, 20, 30)).Shape()).Shape(), g,
        1e-12);
    return g.Mass();
}

// Each point of a face of the body neither plane nor cylinder, moved by the radius into the
// material, lies at the radius from both surfaces: the worst miss, and the faces counted.
inline double round_faces_off(BODY* b, const Handle(Geom_Surface) surfaces[2], double r, int& blends) {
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

// The pair round of radius r between a drum's side (radius R) and its top (at H), fixed and
// checked valid; the two faces' surfaces as they were before the round.
inline void round_side_and_top(BODY* b, double R, double H, double r, Handle(Geom_Surface) surfaces[2]) {
    ENTITY* f[2] = {face_through(b, gp_Pnt(R, 0, H / 2)), face_through(b, gp_Pnt(R / 2, 0, H))};
    ASSERT_TRUE(f[0] && f[1]);
    for (int k = 0; k < 2; ++k) surfaces[k] = BRep_Tool::Surface(TopoDS::Face(kit::shape_of(f[k])));
    ASSERT_TRUE(Kit::done(api_set_ee_cr_blend(b, f[0], f[1], 1, position(R - 1, 0, H - 1), r)));
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(Kit::done(api_fix_blends(whole)));
    EXPECT_TRUE(valid(b));
}

// A block whose slot, 4 wide and 4 deep below y = 6 from x = 10, has its right wall lowered
// by the drop along its length of 20: the walls' top edges are skew.
inline TopoDS_Shape skew_slot(double drop) {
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

inline std::vector<std::pair<double, double>> rectangle(double x0, double z0, double x1, double z1) {
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

inline TopoDS_Face section_face(const std::vector<std::pair<double, double>>& section) {
    BRepBuilderAPI_MakePolygon poly;
    for (auto [x, z] : section) poly.Add(gp_Pnt(x, 0, z));
    poly.Close();
    return BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face();
}

// Even-odd inside the section's polygon, and the distance to its sides.
inline bool in_section(const std::vector<std::pair<double, double>>& p, double x, double z, double& margin) {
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
inline TopoDS_Shape turned_about_z(const TopoDS_Shape& section, double turn) {
    return BRepBuilderAPI_Copy(BRepPrimAPI_MakeRevol(section, gp::OZ(), turn).Shape()).Shape();
}

// A point of a section at (radius, z) placed at the angle about z.
inline gp_Pnt at_angle(const gp_Pnt& q, double angle) { return gp_Pnt(q.X() * std::cos(angle), q.X() * std::sin(angle), q.Y()); }

// The body's circular edge about z of that radius at that height, or null.
inline ENTITY* circle_at(BODY* b, double radius, double z) {
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More(); x.Next()) {
        BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
        if (k.GetType() == GeomAbs_Circle && std::abs(k.Circle().Radius() - radius) < 1e-9 &&
            std::abs(k.Circle().Location().Z() - z) < 1e-9)
            return kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
    }
    return nullptr;
}

// How far a face's points, over a grid of its parameters, are from the radius off the ball's circle.
inline double off_ball_circle(const BRepAdaptor_Surface& a, const gp_Circ& path, double r) {
    double worst = 0;
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j) {
            gp_Pnt q = a.Value(a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * i / 6,
                               a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * j / 6);
            worst = std::max(worst, std::abs(path.Distance(q) - r));
        }
    return worst;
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

inline void expect_turned_pair_blend(const TurnedPair& c, bool fill) {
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

inline double dome(double x) { return -x * x / 120; }

// The extent of the box from z = -10 up, 30 square unless given.
inline std::function<bool(const gp_Pnt&)> in_box(double x = 30, double y = 30) {
    return [=](const gp_Pnt& p) { return std::abs(p.X()) < x && std::abs(p.Y()) < y && p.Z() > -10; };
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
inline TopCornerSection turned_law_at(const double top[2], const double side[2], const double turn[2], double t, bool top_first) {
    double a = top[0] + t * (top[1] - top[0]), h = side[0] + t * (side[1] - side[0]);
    return turned_in_top_corner(top_first ? a : h, top_first ? h : a, turn[0] + t * (turn[1] - turn[0]), top_first);
}

// That law set on the edges, their first face the top or the side.
inline bool set_turned_law(ENTITY_LIST& l, const double top[2], const double side[2], const double turn[2], bool top_first) {
    const double* s1 = top_first ? top : side;
    const double* s2 = top_first ? side : top;
    return Kit::done(set_laws(l, var_rad_rot_ellipse(s1[0], s2[0], s1[1], s2[1], turn[0], turn[1], 1)));
}

inline double distance_to(const gp_Pnt& q, const TopoDS_Shape& s) {
    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), s);
    return d.IsDone() ? d.Value() : 1e9;
}

// At a station of the top edge (the corner and the inward normal across the top there), how far
// the turned section's arc lies off the round and its ends off the top and the side; the quarter
// ellipse unturned of set-backs `top` and `side` off the round where the turn is over 0.1.
inline double turned_station_off(const gp_Pnt& corner, const gp_Vec& inward, const TopCornerSection& x,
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
inline void expect_left_sharp(ENTITY_LIST& seq, ENTITY_LIST& l, const Gathered& h, const char* name) {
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
inline double section_on_two_new_faces(const gp_Pnt& corner, const gp_Vec& inward, const TopCornerSection& x,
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

// The volume removed along edges of the box's chain against their sections integrated apart,
// Simpson's rule along each edge at 32 steps settled against 16: a line's section straight along
// it, an arc's region swept about its corner's axis, the area less the moment over the radius 2.
inline void expect_removed_along_box_edges(double removed, const std::vector<double>& lengths,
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

}  // namespace
