// Rounds of conic sections, built on the kernel's lower layers (see internal/kit_conic.h).
//
// Decisions kept here:
// - The faces of a straight edge are planes and those of a circle a plane and a coaxial
//   cylinder or cone: the tangent planes at the contacts are the faces themselves and meet on
//   the edge, so every section's apex is the edge's point and the sections are exact.
// - The weight sin(theta / 2), theta the faces' angle, makes the section with equal set-backs
//   a circle's arc; unequal set-backs give its affine image, the quarter ellipse at a right
//   angle.
// - A straight edge between a plane and a cylinder along it, or two such cylinders, has the
//   same section at every station: the contact on a cylinder lies the set-back away along
//   its circle, the apex where the tangents at the contacts meet, the weight sin(phi / 2) of
//   the angle phi there. The region is that section swept straight along the edge, its sides
//   on the faces' own surfaces.
// - The region between the faces and the sections is a solid, ruled between the sections of
//   a straight edge and revolved about a circle's axis. A convex edge's is cut away, run past
//   the ends (the end faces trim it there) unless the round stops at the vertex; a concave
//   edge's is added, ending in the section planes, which must be the end faces there (the
//   filling's ends stay faces of their own beside them).
#include "internal/kit_conic.h"
#include "internal/kit_attrib.h"
#include "internal/kit_occt.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BezierCurve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

namespace {

// The point's parameters on the face's surface and its distance from it.
bool on_surface(const TopoDS_Face& f, const gp_Pnt& p, gp_Pnt2d& uv, double& distance) {
    GeomAPI_ProjectPointOnSurf project(p, BRep_Tool::Surface(f));
    if (project.NbPoints() == 0) return false;
    double u, v;
    project.LowerDistanceParameters(u, v);
    uv.SetCoord(u, v);
    distance = project.LowerDistance();
    return true;
}

// Whether the point lies inside the face, off its boundary, within the distance of its surface.
bool inside(const TopoDS_Face& f, const gp_Pnt& p, double near = 1e-7) {
    gp_Pnt2d uv;
    double d;
    if (!on_surface(f, p, uv, d) || d > near) return false;
    return BRepClass_FaceClassifier(f, uv, 1e-9).State() == TopAbs_IN;
}

gp_Vec outward(const TopoDS_Face& f, const gp_Pnt& p) {
    gp_Pnt2d uv;
    double d;
    if (!on_surface(f, p, uv, d)) return gp_Vec();
    gp_Pnt q;
    gp_Vec du, dv;
    BRep_Tool::Surface(f)->D1(uv.X(), uv.Y(), q, du, dv);
    gp_Vec n = du.Crossed(dv);
    if (n.Magnitude() < 1e-300) return gp_Vec();
    if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
    return n.Normalized();
}

// The directions from the edge's point p (tangent t) into its two faces, square to it.
struct Corner {
    gp_Vec u1, u2;
    double theta = 0;  // between them
    bool convex = true;
};

bool corner_at(const TopoDS_Face& f1, const TopoDS_Face& f2, const gp_Pnt& p, const gp_Vec& t, double reach,
               Corner& c) {
    gp_Vec n[2] = {outward(f1, p), outward(f2, p)};
    const TopoDS_Face* f[2] = {&f1, &f2};
    gp_Vec u[2];
    for (int i = 0; i < 2; ++i) {
        gp_Vec v = t.Normalized().Crossed(n[i]);
        if (v.Magnitude() < 1e-9) return false;
        v.Normalize();
        // A step along the tangent: off a curved face by its curvature, on its side.
        double step = 1e-3 * reach;
        if (!inside(*f[i], p.Translated(step * v), step)) v.Reverse();
        if (!inside(*f[i], p.Translated(step * v), step)) return false;
        u[i] = v;
    }
    c.u1 = u[0];
    c.u2 = u[1];
    c.theta = u[0].Angle(u[1]);
    c.convex = u[0].Dot(n[1]) < 0;
    return c.theta > 1e-6 && c.theta < M_PI - 1e-6;
}

// The closed section at p: to the first contact, the conic, back from the second contact.
TopoDS_Wire section(const gp_Pnt& p, const Corner& c, double d1, double d2) {
    gp_Pnt a = p.Translated(d1 * c.u1), b = p.Translated(d2 * c.u2);
    TColgp_Array1OfPnt poles(1, 3);
    poles(1) = a;
    poles(2) = p;
    poles(3) = b;
    TColStd_Array1OfReal weights(1, 3);
    weights(1) = 1;
    weights(2) = std::sin(c.theta / 2);
    weights(3) = 1;
    BRepBuilderAPI_MakeWire w;
    w.Add(BRepBuilderAPI_MakeEdge(p, a).Edge());
    w.Add(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(new Geom_BezierCurve(poles, weights))).Edge());
    w.Add(BRepBuilderAPI_MakeEdge(b, p).Edge());
    return w.Wire();
}

// A point inside the section at p, between the apex and the conic.
gp_Pnt within(const gp_Pnt& p, const Corner& c, double d1, double d2) {
    return p.Translated(0.15 * (d1 * c.u1 + d2 * c.u2));
}

// One side of a straight edge's constant section: the contact, the tangent there away from
// the edge, and the face's leg from the edge's point p to the contact.
struct Leg {
    gp_Pnt contact;
    gp_Vec away;
    TopoDS_Edge edge;
};

bool leg_on(const BRepAdaptor_Surface& s, const gp_Pnt& p, const gp_Vec& u, double d, Leg& leg) {
    if (s.GetType() == GeomAbs_Plane) {
        leg.contact = p.Translated(d * u);
        leg.away = u;
        leg.edge = BRepBuilderAPI_MakeEdge(p, leg.contact).Edge();
        return true;
    }
    if (s.GetType() != GeomAbs_Cylinder) return false;
    gp_Ax1 axis = s.Cylinder().Axis();
    double radius = s.Cylinder().Radius();
    if (!(radius > 0) || !(d < M_PI * radius)) return false;
    gp_Vec z(axis.Direction());
    gp_Pnt o = axis.Location().Translated(z * gp_Vec(axis.Location(), p).Dot(z));
    double turn = d / radius;
    if (z.Crossed(gp_Vec(o, p)).Dot(u) < 0) turn = -turn;
    leg.contact = p.Rotated(axis, turn);
    leg.away = z.Crossed(gp_Vec(o, leg.contact)).Normalized() * (turn > 0 ? 1 : -1);
    GC_MakeArcOfCircle arc(p, p.Rotated(axis, turn / 2), leg.contact);
    if (!arc.IsDone()) return false;
    leg.edge = BRepBuilderAPI_MakeEdge(arc.Value()).Edge();
    return true;
}

// The closed section from the legs: the first leg, the conic from contact to contact with its
// apex where their tangents meet, the second leg back; false where the tangents meet behind.
bool legs_section(const Leg& l1, const Leg& l2, TopoDS_Wire& wire) {
    gp_Vec w1 = l1.away, w2 = l2.away, gap(l2.contact, l1.contact);
    double c = w1.Dot(w2), det = c * c - 1;
    if (std::abs(det) < 1e-9) return false;
    double b1 = w1.Dot(gap), b2 = w2.Dot(gap);
    double s1 = (-b1 + c * b2) / det, s2 = (b2 - c * b1) / det;
    if (!(s1 > 1e-9) || !(s2 > 1e-9)) return false;
    gp_Pnt apex = l1.contact.Translated(-s1 * w1);
    if (apex.Distance(l2.contact.Translated(-s2 * w2)) > 1e-9 * (1 + s1 + s2)) return false;
    TColgp_Array1OfPnt poles(1, 3);
    poles(1) = l1.contact;
    poles(2) = apex;
    poles(3) = l2.contact;
    TColStd_Array1OfReal weights(1, 3);
    weights(1) = 1;
    weights(2) = std::sin(w1.Angle(w2) / 2);
    weights(3) = 1;
    BRepBuilderAPI_MakeWire w;
    w.Add(l1.edge);
    w.Add(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(new Geom_BezierCurve(poles, weights))).Edge());
    w.Add(TopoDS::Edge(l2.edge.Reversed()));
    if (!w.IsDone()) return false;
    wire = w.Wire();
    return true;
}

// Whether a face at the vertex other than the edge's two is a plane square to the edge.
bool planar_end(const TopoDS_Vertex& v, const gp_Vec& t, const TopTools_IndexedDataMapOfShapeListOfShape& vertex_faces,
                const TopoDS_Face& f1, const TopoDS_Face& f2) {
    for (const TopoDS_Shape& s : vertex_faces.FindFromKey(v)) {
        if (s.IsSame(f1) || s.IsSame(f2)) continue;
        BRepAdaptor_Surface a(TopoDS::Face(s));
        if (a.GetType() == GeomAbs_Plane && std::abs(a.Plane().Axis().Direction().XYZ().Dot(t.Normalized().XYZ())) > 1 - 1e-9)
            return true;
    }
    return false;
}

// The solid of a straight edge between planes and cylinders along it, constant set-backs: the
// section at the edge's middle swept along it; 0 or the error.
int ruled_tool(const TopoDS_Shape& body, const TopTools_IndexedDataMapOfShapeListOfShape& vertex_faces,
               const kit::ConicRound& r, const TopoDS_Face& f1, const TopoDS_Face& f2, const double d1[2],
               const double d2[2], double reach, TopoDS_Shape& tool, bool& convex) {
    BRepAdaptor_Curve c(r.edge);
    const BRepAdaptor_Surface s[2] = {BRepAdaptor_Surface(f1), BRepAdaptor_Surface(f2)};
    double a = c.FirstParameter(), b = c.LastParameter();
    gp_Vec t(c.Value(a), c.Value(b));
    double length = t.Magnitude();
    if (!(length > 0)) return KIT_BLEND_ELLIPSE;
    t /= length;
    for (const BRepAdaptor_Surface& f : s) {
        if (f.GetType() == GeomAbs_Plane) continue;
        if (f.GetType() != GeomAbs_Cylinder || !f.Cylinder().Axis().IsParallel(gp_Ax1(c.Value(a), t), 1e-9))
            return KIT_BLEND_ELLIPSE;
    }
    if (r.radius > 0 || d1[0] != d1[1] || d2[0] != d2[1]) return KIT_BLEND_ELLIPSE;
    gp_Pnt mid = c.Value(0.5 * (a + b));
    Corner k;
    if (!corner_at(f1, f2, mid, t, reach, k)) return KIT_BLEND_ELLIPSE;
    convex = k.convex;
    Leg l1, l2;
    if (!(d1[0] > 0) || !(d2[0] > 0) || !leg_on(s[0], mid, k.u1, d1[0], l1) || !leg_on(s[1], mid, k.u2, d2[0], l2))
        return KIT_BLEND_TWO_SIDED;
    for (double f : {1e-3, 0.5, 1 - 1e-3}) {
        gp_Vec shift = (f - 0.5) * length * t;
        if (!inside(f1, l1.contact.Translated(shift)) || !inside(f2, l2.contact.Translated(shift)))
            return KIT_BLEND_TWO_SIDED;
    }
    // The region swept between the sections at its two ends, each built on its own.
    gp_Vec into = 0.15 * (gp_Vec(mid, l1.contact) + gp_Vec(mid, l2.contact));
    double from = -0.5 * length, to = 0.5 * length, run = 4 * reach;
    TopoDS_Vertex ends[2] = {TopExp::FirstVertex(r.edge), TopExp::LastVertex(r.edge)};
    for (int end = 0; end < 2; ++end) {
        if (!convex && !r.stop[end] && !planar_end(ends[end], t, vertex_faces, f1, f2)) return KIT_BLEND_ELLIPSE;
        if (!convex || r.stop[end]) continue;
        double sign = end ? 1 : -1;
        for (double x : {0.5 * length + run, 0.5 * length + 0.5 * run}) {
            BRepClass3d_SolidClassifier in(body, mid.Translated(sign * x * t + into), 1e-9);
            if (in.State() != TopAbs_OUT) return KIT_BLEND_TWO_SIDED;
        }
        (end ? to : from) += sign * run;
    }
    BRepOffsetAPI_ThruSections loft(Standard_True, Standard_True);
    loft.CheckCompatibility(Standard_False);
    for (double x : {from, to}) {
        gp_Pnt q = mid.Translated(x * t);
        Leg e1, e2;
        TopoDS_Wire wire;
        if (!leg_on(s[0], q, k.u1, d1[0], e1) || !leg_on(s[1], q, k.u2, d2[0], e2)) return KIT_BLEND_TWO_SIDED;
        if (!legs_section(e1, e2, wire)) return KIT_BLEND_ELLIPSE;
        loft.AddWire(wire);
    }
    loft.Build();
    if (!loft.IsDone()) return KIT_BLEND_FAILED;
    tool = loft.Shape();
    return 0;
}

// The solid between the faces and the sections of one round; 0 or the error.
int round_tool(const TopoDS_Shape& body, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
               const TopTools_IndexedDataMapOfShapeListOfShape& vertex_faces, const kit::ConicRound& r,
               TopoDS_Shape& tool, bool& convex) {
    const TopTools_ListOfShape& faces = edge_faces.FindFromKey(r.edge);
    if (faces.Extent() != 2) return KIT_BLEND_ELLIPSE;
    TopoDS_Face f1 = r.first, f2 = TopoDS::Face(faces.First().IsSame(r.first) ? faces.Last() : faces.First());
    if (!faces.First().IsSame(r.first) && !faces.Last().IsSame(r.first)) return KIT_BLEND_ELLIPSE;
    BRepAdaptor_Curve c(r.edge);
    BRepAdaptor_Surface s1(f1), s2(f2);
    double a = c.FirstParameter(), b = c.LastParameter();
    gp_Pnt p0, p1;
    gp_Vec t0, t1;
    c.D1(a, p0, t0);
    c.D1(b, p1, t1);
    double d1[2] = {r.d1[0], r.d1[1]}, d2[2] = {r.d2[0], r.d2[1]};
    double reach = std::max({d1[0], d1[1], d2[0], d2[1], r.radius});
    if (!(reach > 0)) return KIT_BLEND_TWO_SIDED;
    Corner k;
    if (c.GetType() == GeomAbs_Line) {
        if (s1.GetType() != GeomAbs_Plane || s2.GetType() != GeomAbs_Plane)
            return ruled_tool(body, vertex_faces, r, f1, f2, d1, d2, reach, tool, convex);
        if (!corner_at(f1, f2, c.Value(0.5 * (a + b)), t0, reach, k)) return KIT_BLEND_ELLIPSE;
    } else if (c.GetType() == GeomAbs_Circle) {
        // A whole circle between surfaces of revolution about its axis with straight meridians.
        gp_Ax1 axis = c.Circle().Axis();
        if (!TopExp::FirstVertex(r.edge).IsSame(TopExp::LastVertex(r.edge)) || r.stop[0] || r.stop[1])
            return KIT_BLEND_ELLIPSE;
        for (const BRepAdaptor_Surface* s : {&s1, &s2}) {
            gp_Ax1 own;
            if (s->GetType() == GeomAbs_Plane) own = s->Plane().Axis();
            else if (s->GetType() == GeomAbs_Cylinder) own = s->Cylinder().Axis();
            else if (s->GetType() == GeomAbs_Cone) own = s->Cone().Axis();
            else return KIT_BLEND_ELLIPSE;
            if (!own.IsParallel(axis, 1e-9)) return KIT_BLEND_ELLIPSE;
            if (s->GetType() != GeomAbs_Plane && gp_Lin(own).Distance(axis.Location()) > 1e-7) return KIT_BLEND_ELLIPSE;
        }
        if (r.radius <= 0 && (d1[0] != d1[1] || d2[0] != d2[1])) return KIT_BLEND_ELLIPSE;
        // Off the seams, which run through the circle's vertex.
        c.D1(0.5 * (a + b), p0, t0);
        if (!corner_at(f1, f2, p0, t0, reach, k)) return KIT_BLEND_ELLIPSE;
    } else
        return KIT_BLEND_ELLIPSE;
    if (r.radius > 0) d1[0] = d1[1] = d2[0] = d2[1] = r.radius / std::tan(k.theta / 2);
    convex = k.convex;
    // Every contact inside its face: none past the face's far boundary.
    for (double f : {1e-3, 0.5, 1 - 1e-3}) {
        gp_Pnt p = c.Value(a + f * (b - a));
        double e1 = d1[0] + f * (d1[1] - d1[0]), e2 = d2[0] + f * (d2[1] - d2[0]);
        Corner here = k;
        if (c.GetType() == GeomAbs_Circle && !corner_at(f1, f2, p, c.DN(a + f * (b - a), 1), reach, here))
            return KIT_BLEND_ELLIPSE;
        if (!(e1 > 0) || !(e2 > 0) || !inside(f1, p.Translated(e1 * here.u1)) || !inside(f2, p.Translated(e2 * here.u2)))
            return KIT_BLEND_TWO_SIDED;
    }
    if (c.GetType() == GeomAbs_Circle) {
        TopoDS_Face face = BRepBuilderAPI_MakeFace(section(p0, k, d1[0], d2[0]), Standard_True).Face();
        BRepPrimAPI_MakeRevol revol(face, c.Circle().Axis(), 2 * M_PI);
        if (!revol.IsDone()) return KIT_BLEND_FAILED;
        tool = revol.Shape();
        return 0;
    }
    gp_Vec t = t0.Normalized();
    TopoDS_Vertex ends[2] = {TopExp::FirstVertex(r.edge), TopExp::LastVertex(r.edge)};
    BRepOffsetAPI_ThruSections loft(Standard_True, Standard_True);
    loft.CheckCompatibility(Standard_False);
    double run = 4 * reach;  // past a free end of a convex edge
    for (int end = 0; end < 2; ++end) {
        gp_Pnt p = end ? p1 : p0;
        bool past = convex && !r.stop[end];
        if (!convex && !r.stop[end] && !planar_end(ends[end], t, vertex_faces, f1, f2)) return KIT_BLEND_ELLIPSE;
        if (past) {
            gp_Pnt q = p.Translated((end ? run : -run) * t);
            gp_Pnt m = p.Translated((end ? run : -run) * 0.5 * t);
            for (const gp_Pnt& x : {within(q, k, d1[end], d2[end]), within(m, k, d1[end], d2[end])}) {
                BRepClass3d_SolidClassifier in(body, x, 1e-9);
                if (in.State() != TopAbs_OUT) return KIT_BLEND_TWO_SIDED;
            }
            if (end == 0) loft.AddWire(section(q, k, d1[0], d2[0]));
            loft.AddWire(section(p, k, d1[end], d2[end]));
            if (end == 1) loft.AddWire(section(q, k, d1[1], d2[1]));
        } else
            loft.AddWire(section(p, k, d1[end], d2[end]));
    }
    loft.Build();
    if (!loft.IsDone()) return KIT_BLEND_FAILED;
    tool = loft.Shape();
    return 0;
}

}  // namespace

namespace kit {

int conic_rounds(const TopoDS_Shape& body, const std::vector<ConicRound>& rounds, TopoDS_Shape& result,
                 opencascade::handle<BRepTools_History>& history) {
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces, vertex_faces;
    TopExp::MapShapesAndUniqueAncestors(body, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    TopExp::MapShapesAndUniqueAncestors(body, TopAbs_VERTEX, TopAbs_FACE, vertex_faces);
    // Each round alone at its vertices: their regions would overlap there.
    TopTools_IndexedMapOfShape vertices;
    int count = 0;
    for (const ConicRound& r : rounds) {
        TopTools_IndexedMapOfShape own;
        TopExp::MapShapes(r.edge, TopAbs_VERTEX, own);
        count += own.Extent();
        for (int i = 1; i <= own.Extent(); ++i) vertices.Add(own(i));
    }
    if (vertices.Extent() != count) return KIT_BLEND_ELLIPSE;
    std::vector<std::pair<TopoDS_Shape, bool>> tools;
    for (const ConicRound& r : rounds) {
        TopoDS_Shape tool;
        bool convex = true;
        if (int e = round_tool(body, edge_faces, vertex_faces, r, tool, convex)) return e;
        tools.emplace_back(tool, convex);
    }
    result = body;
    history = new BRepTools_History();
    bool first = true;
    auto step = [&](BRepBuilderAPI_MakeShape& algo) {
        TopTools_ListOfShape args;
        args.Append(result);
        opencascade::handle<BRepTools_History> h = history_of(args, algo);
        if (first) history = h;
        else history->Merge(h);
        first = false;
        result = algo.Shape();
    };
    for (auto& [tool, convex] : tools) {
        TopTools_ListOfShape args, with;
        args.Append(result);
        with.Append(tool);
        if (convex) {
            BRepAlgoAPI_Cut cut;
            cut.SetArguments(args);
            cut.SetTools(with);
            cut.Build();
            if (!cut.IsDone() || cut.HasErrors()) return KIT_BLEND_FAILED;
            step(cut);
        } else {
            BRepAlgoAPI_Fuse fuse;
            fuse.SetArguments(args);
            fuse.SetTools(with);
            fuse.Build();
            if (!fuse.IsDone() || fuse.HasErrors()) return KIT_BLEND_FAILED;
            step(fuse);
        }
    }
    return 0;
}

}  // namespace kit
