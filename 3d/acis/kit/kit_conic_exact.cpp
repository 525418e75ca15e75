// Conic rounds whose section is the same all along: straight edges between planes or cylinders
// along them, circles between coaxial faces; the region swept straight or revolved (see
// internal/kit_conic.h).
//
// Decisions kept here:
// - The faces of a straight edge are planes and those of a circle a plane and a coaxial
//   cylinder or cone: the tangent planes at the contacts are the faces themselves and meet on
//   the edge, so every section's apex is the edge's point and the sections are exact. A
//   circle's face may be a coaxial sphere, torus or surface of revolution too: its meridian is a
//   circle or the profile, the contact the set-back along it, and the apex where the contacts'
//   tangents meet; the section, the same all round, is revolved.
// - The weight sin(theta / 2), theta the faces' angle, makes the section with equal set-backs
//   a circle's arc; unequal set-backs give its affine image, the quarter ellipse at a right
//   angle.
// - A straight edge between a plane and a cylinder along it, or two such cylinders, has the
//   same section at every station: the contact on a cylinder lies the set-back away along
//   its circle, the apex where the tangents at the contacts meet, the weight sin(phi / 2) of
//   the angle phi there. The region is that section swept straight along the edge, its sides
//   on the faces' own surfaces.
// - The region between the faces and the sections is a solid, ruled between the sections of
//   a straight edge and revolved about a circle's axis (over its angle for an arc of a tangent
//   chain, which stops in the section planes at both its vertices). A convex edge's is cut
//   away, run past the ends (the end faces trim it there) unless the round stops at the
//   vertex; a concave edge's is added, ending in the section planes, which must be the end
//   faces there (the filling's ends stay faces of their own beside them). Two rounds that both
//   stop at a smooth vertex, their sections the same there, are made at once: their regions
//   meet in the section plane and the pieces edge to edge.
// - A concave straight edge between planes whose end face is aslant or curved is made as a
//   curved edge's, its filling run past the ends and ended in the end faces' surfaces.
#include "internal/kit_conic.h"
#include "internal/kit_conic_steps.h"
#include "internal/kit_attrib.h"
#include "internal/kit_occt.h"

#include <BRepAdaptor_Curve.hxx>
#include <TopLoc_Location.hxx>
#include <Geom_BSplineCurve.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Extrema_ExtPC.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BOPAlgo_MakerVolume.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <TopoDS_Compound.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomProjLib.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using namespace kit::conic;

namespace kit::conic {

bool corner_at(const TopoDS_Face& f1, const TopoDS_Face& f2, const gp_Pnt& p, const gp_Vec& t, double reach,
               Corner& c) {
    gp_Vec n[2] = {outward(f1, p), outward(f2, p)};
    const TopoDS_Face* f[2] = {&f1, &f2};
    gp_Vec u[2];
    for (int i = 0; i < 2; ++i) {
        gp_Vec v = t.Normalized().Crossed(n[i]);
        if (v.Magnitude() < 1e-9) return false;
        v.Normalize();
        // A step along the tangent: off a curved face by its curvature, far less than the step,
        // on its side. A face whose surface ends where it does (a plane made a B-spline) takes
        // a step off it to its bound: it is off by about the step. Where the step runs along a
        // seam (inside the face both ways), the same a little along the edge.
        bool found = false;
        for (double along : {0.0, 1e-4, -1e-4})
            for (double step = 1e-3 * reach; step < 0.2 * reach && !found; step *= 10) {
                gp_Pnt q = p.Translated(along * reach * t.Normalized());
                bool ahead = inside(*f[i], q.Translated(step * v), 0.1 * step),
                     back = inside(*f[i], q.Translated(-step * v), 0.1 * step);
                if (ahead == back) continue;
                if (back) v.Reverse();
                found = true;
            }
        if (!found) return false;
        u[i] = v;
    }
    c.u1 = u[0];
    c.u2 = u[1];
    c.theta = u[0].Angle(u[1]);
    c.convex = u[0].Dot(n[1]) < 0;
    return c.theta > 1e-6 && c.theta < M_PI - 1e-6;
}

TopoDS_Wire section(const gp_Pnt& p, const Corner& c, double d1, double d2, double weight) {
    gp_Pnt a = p.Translated(d1 * c.u1), b = p.Translated(d2 * c.u2);
    TColgp_Array1OfPnt poles(1, 3);
    poles(1) = a;
    poles(2) = p;
    poles(3) = b;
    TColStd_Array1OfReal weights(1, 3);
    weights(1) = 1;
    weights(2) = weight;
    weights(3) = 1;
    BRepBuilderAPI_MakeWire w;
    w.Add(BRepBuilderAPI_MakeEdge(p, a).Edge());
    w.Add(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(new Geom_BezierCurve(poles, weights))).Edge());
    w.Add(BRepBuilderAPI_MakeEdge(b, p).Edge());
    return w.Wire();
}

}  // namespace kit::conic

namespace {

// A point inside the section at p, between the apex and the conic.
gp_Pnt within(const gp_Pnt& p, const Corner& c, double d1, double d2) {
    return p.Translated(0.15 * (d1 * c.u1 + d2 * c.u2));
}

}  // namespace

namespace kit::conic {

bool turned_section(double theta, double turn, double& d1, double& d2, double& weight) {
    // In the section plane: x along the first face, the second face along (cos, sin) theta.
    const double w = std::sin(theta / 2);
    const double p0[2] = {d1, 0}, p2[2] = {d2 * std::cos(theta), d2 * std::sin(theta)};
    const double mid[2] = {0.5 * (p0[0] + p2[0]), 0.5 * (p0[1] + p2[1])};
    // The conic's centre and two conjugate semi-diameters: C + cos t E + sin t F.
    const double k = w * w / (1 - w * w);
    const double centre[2] = {mid[0] * (1 + k), mid[1] * (1 + k)};
    const double s = std::sqrt(1 - w * w);
    double e[2] = {(mid[0] - centre[0]) / w, (mid[1] - centre[1]) / w};
    double f[2] = {(p2[0] - p0[0]) / (2 * s), (p2[1] - p0[1]) / (2 * s)};
    const double cr = std::cos(turn), sr = std::sin(turn);
    for (double* v : {e, f}) {
        double x = v[0], y = v[1];
        v[0] = cr * x - sr * y;
        v[1] = sr * x + cr * y;
    }
    // Inward normals of the two faces; the ellipse reaches h = |S^T m| along each.
    const double m[2][2] = {{0, 1}, {std::sin(theta), -std::cos(theta)}};
    double st[2][2], h[2];
    for (int i = 0; i < 2; ++i) {
        st[i][0] = e[0] * m[i][0] + e[1] * m[i][1];
        st[i][1] = f[0] * m[i][0] + f[1] * m[i][1];
        h[i] = std::hypot(st[i][0], st[i][1]);
        if (!(h[i] > 0)) return false;
    }
    const double c[2] = {(h[1] + std::cos(theta) * h[0]) / std::sin(theta), h[0]};
    double t[2], q[2][2];
    for (int i = 0; i < 2; ++i) {
        double a = -st[i][0] / h[i], b = -st[i][1] / h[i];
        t[i] = std::atan2(b, a);
        q[i][0] = c[0] + a * e[0] + b * f[0];
        q[i][1] = c[1] + a * e[1] + b * f[1];
    }
    double span = std::remainder(t[1] - t[0], 2 * M_PI);
    d1 = q[0][0];
    d2 = q[1][0] * std::cos(theta) + q[1][1] * std::sin(theta);
    weight = std::cos(std::abs(span) / 2);
    return d1 > 0 && d2 > 0 && weight > 1e-9 && weight < 1;
}

bool analytic(GeomAbs_SurfaceType t) { return kit::elementary(t); }

bool turned(const kit::ConicRound& r) { return r.turn[0] != 0 || r.turn[1] != 0; }

}  // namespace kit::conic

namespace {

// One side of a straight edge's constant section: the contact, the tangent there away from
// the edge, and the face's leg from the edge's point p to the contact.
struct Leg {
    gp_Pnt contact;
    gp_Vec away;
    TopoDS_Edge edge;
};

// The leg along the curve from its parameter u0, setting off along u, to the point d along it.
bool leg_along(const Handle(Geom_Curve)& trace, double u0, const gp_Vec& u, double d, Leg& leg) {
    gp_Pnt q;
    gp_Vec d1;
    trace->D1(u0, q, d1);
    double sign = d1.Dot(u) > 0 ? 1 : -1;
    GeomAdaptor_Curve curve(trace);
    GCPnts_AbscissaPoint step(1e-12, curve, sign * d, u0);
    if (!step.IsDone()) return false;
    double u1 = step.Parameter();
    if (u1 < trace->FirstParameter() - 1e-12 || u1 > trace->LastParameter() + 1e-12) return false;
    trace->D1(u1, leg.contact, d1);
    if (!(d1.Magnitude() > 0)) return false;
    leg.away = d1.Normalized() * sign;
    TopoDS_Edge piece = BRepBuilderAPI_MakeEdge(trace, std::min(u0, u1), std::max(u0, u1)).Edge();
    leg.edge = sign > 0 ? piece : TopoDS::Edge(piece.Reversed());
    return true;
}

// The leg round the circle of the radius about the axis (placed at its centre) from p, setting
// off along u, to the point d along it; false from half a turn on.
bool leg_round(const gp_Ax1& about, double radius, const gp_Pnt& p, const gp_Vec& u, double d, Leg& leg) {
    if (!(radius > 0) || !(d < M_PI * radius)) return false;
    const gp_Vec z(about.Direction());
    const gp_Pnt& centre = about.Location();
    double turn = d / radius;
    if (z.Crossed(gp_Vec(centre, p)).Dot(u) < 0) turn = -turn;
    leg.contact = p.Rotated(about, turn);
    leg.away = z.Crossed(gp_Vec(centre, leg.contact)).Normalized() * (turn > 0 ? 1 : -1);
    GC_MakeArcOfCircle arc(p, p.Rotated(about, turn / 2), leg.contact);
    if (!arc.IsDone()) return false;
    leg.edge = BRepBuilderAPI_MakeEdge(arc.Value()).Edge();
    return true;
}

bool leg_on(const BRepAdaptor_Surface& s, const gp_Pnt& p, const gp_Vec& u, double d, Leg& leg) {
    if (s.GetType() == GeomAbs_Plane) {
        leg.contact = p.Translated(d * u);
        leg.away = u;
        leg.edge = BRepBuilderAPI_MakeEdge(p, leg.contact).Edge();
        return true;
    }
    if (s.GetType() == GeomAbs_SurfaceOfExtrusion) {
        // The face's trace in the plane square to its direction: its profile carried there,
        // the contact the set-back along it.
        Handle(Geom_Surface) g = BRep_Tool::Surface(s.Face());
        if (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(g)) g = trimmed->BasisSurface();
        auto swept = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(g);
        if (swept.IsNull()) return false;
        gp_Dir along = swept->Direction();
        Handle(Geom_Curve) trace = GeomProjLib::ProjectOnPlane(swept->BasisCurve(), new Geom_Plane(p, along), along, Standard_True);
        if (trace.IsNull()) return false;
        GeomAPI_ProjectPointOnCurve at(p, trace);
        if (at.NbPoints() == 0 || at.LowerDistance() > 1e-7) return false;
        return leg_along(trace, at.LowerDistanceParameter(), u, d, leg);
    }
    if (s.GetType() != GeomAbs_Cylinder) return false;
    gp_Ax1 axis = s.Cylinder().Axis();
    gp_Vec z(axis.Direction());
    gp_Pnt o = axis.Location().Translated(z * gp_Vec(axis.Location(), p).Dot(z));
    return leg_round(gp_Ax1(o, axis.Direction()), s.Cylinder().Radius(), p, u, d, leg);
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

// One side of a circle's section, in the plane through the axis: the face's meridian from the
// circle's point p, setting off along u, to the contact d along it. Planes, cylinders and cones
// have straight meridians; a sphere's and a torus's are circles; a surface of revolution's is
// its profile turned to p, the contact found by its length.
bool meridian_leg(const BRepAdaptor_Surface& s, const gp_Ax1& axis, const gp_Pnt& p, const gp_Vec& u, double d,
                  Leg& leg) {
    gp_Pnt centre;
    double radius = 0;
    if (s.GetType() == GeomAbs_SurfaceOfRevolution) {
        gp_Pnt2d uv;
        double off;
        if (!on_surface(s.Face(), p, uv, off) || off > 1e-7) return false;
        Handle(Geom_Curve) meridian = BRep_Tool::Surface(s.Face())->UIso(uv.X());
        gp_Pnt q;
        gp_Vec dv;
        meridian->D1(uv.Y(), q, dv);
        if (!(dv.Magnitude() > 0)) return false;
        return leg_along(meridian, uv.Y(), u, d, leg);
    }
    if (s.GetType() == GeomAbs_Sphere) {
        centre = s.Sphere().Location();
        radius = s.Sphere().Radius();
    } else if (s.GetType() == GeomAbs_Torus) {
        gp_Vec z(axis.Direction()), out(axis.Location(), p);
        out -= z * out.Dot(z);
        if (!(out.Magnitude() > 0)) return false;
        centre = s.Torus().Location().Translated(s.Torus().MajorRadius() * out.Normalized());
        radius = s.Torus().MinorRadius();
    } else {
        leg.contact = p.Translated(d * u);
        leg.away = u;
        leg.edge = BRepBuilderAPI_MakeEdge(p, leg.contact).Edge();
        return true;
    }
    gp_Vec normal = u.Crossed(gp_Vec(centre, p));
    if (!(normal.Magnitude() > 0)) return false;
    return leg_round(gp_Ax1(centre, normal), radius, p, u, d, leg);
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
        // A surface swept along the edge: its profile's trace the same all along.
        if (f.GetType() == GeomAbs_SurfaceOfExtrusion && gp_Vec(f.Direction()).IsParallel(t, 1e-9)) continue;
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

}  // namespace

namespace kit::conic {

bool straight(const BRepAdaptor_Curve& c) {
    std::vector<gp_Pnt> poles;
    if (c.GetType() == GeomAbs_BSplineCurve)
        for (int i = 1; i <= c.BSpline()->NbPoles(); ++i) poles.push_back(c.BSpline()->Pole(i));
    else if (c.GetType() == GeomAbs_BezierCurve)
        for (int i = 1; i <= c.Bezier()->NbPoles(); ++i) poles.push_back(c.Bezier()->Pole(i));
    else
        return false;
    gp_Pnt a = c.Value(c.FirstParameter()), b = c.Value(c.LastParameter());
    if (!(a.Distance(b) > 1e-7)) return false;
    gp_Lin chord(a, gp_Dir(gp_Vec(a, b)));
    for (const gp_Pnt& p : poles)
        if (chord.Distance(p) > 1e-9) return false;
    return true;
}

}  // namespace kit::conic

namespace {

// The solid between the faces and the sections of one round; 0 or the error.
int exact_tool(const TopoDS_Shape& body, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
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
    double weight = 0;
    bool curved_meridians = false;  // a circle's section on a meridian not straight
    Leg legs[2];
    TopoDS_Wire meridian;
    // A line, or a B-spline edge that is straight, between faces flat within 1e-9 (planes, or
    // planes made B-splines) is rounded as a line between planes.
    const bool line = c.GetType() == GeomAbs_Line || (straight(c) && flat(f1) && flat(f2));
    if (line) {
        bool planes = flat(f1) && flat(f2);
        if (turned(r) && (!planes || r.turn[0] != r.turn[1] || d1[0] != d1[1] || d2[0] != d2[1]))
            return KIT_BLEND_ELLIPSE;
        if (!planes) return ruled_tool(body, vertex_faces, r, f1, f2, d1, d2, reach, tool, convex);
        if (!corner_at(f1, f2, c.Value(0.5 * (a + b)), t0, reach, k)) return KIT_BLEND_ELLIPSE;
        weight = std::sin(k.theta / 2);
        if (turned(r)) {
            if (!turned_section(k.theta, r.turn[0], d1[0], d2[0], weight)) return KIT_BLEND_TWO_SIDED;
            d1[1] = d1[0];
            d2[1] = d2[0];
            reach = std::max(d1[0], d2[0]);
        }
    } else if (turned(r))
        return KIT_BLEND_ELLIPSE;
    else if (c.GetType() == GeomAbs_Circle) {
        // A whole circle between surfaces of revolution about its axis with straight meridians,
        // or an arc of one whose set-backs are given (not a radius) and that stops in the
        // section planes at both its vertices.
        gp_Ax1 axis = c.Circle().Axis();
        bool whole = TopExp::FirstVertex(r.edge).IsSame(TopExp::LastVertex(r.edge));
        if (whole ? r.stop[0] || r.stop[1] : !r.stop[0] || !r.stop[1] || r.radius > 0) return KIT_BLEND_ELLIPSE;
        for (const BRepAdaptor_Surface* s : {&s1, &s2}) {
            gp_Ax1 own;
            if (s->GetType() == GeomAbs_Plane) own = s->Plane().Axis();
            else if (s->GetType() == GeomAbs_Cylinder) own = s->Cylinder().Axis();
            else if (s->GetType() == GeomAbs_Cone) own = s->Cone().Axis();
            else if (s->GetType() == GeomAbs_Torus) own = s->Torus().Axis();
            else if (s->GetType() == GeomAbs_Sphere) own = gp_Ax1(s->Sphere().Location(), axis.Direction());
            else if (s->GetType() == GeomAbs_SurfaceOfRevolution) own = s->AxeOfRevolution();
            else return KIT_BLEND_ELLIPSE;
            if (!own.IsParallel(axis, 1e-9)) return KIT_BLEND_ELLIPSE;
            if (s->GetType() != GeomAbs_Plane && gp_Lin(own).Distance(axis.Location()) > 1e-7) return KIT_BLEND_ELLIPSE;
            curved_meridians = curved_meridians || s->GetType() == GeomAbs_Sphere || s->GetType() == GeomAbs_Torus ||
                               s->GetType() == GeomAbs_SurfaceOfRevolution;
        }
        if (r.radius <= 0 && (d1[0] != d1[1] || d2[0] != d2[1])) return KIT_BLEND_ELLIPSE;
        // A radius asks a circle's arc, which curved meridians do not meet at set-backs of its own.
        if (curved_meridians && r.radius > 0) return KIT_BLEND_ELLIPSE;
        // Off the seams, which run through the circle's vertex.
        c.D1(0.5 * (a + b), p0, t0);
        if (!corner_at(f1, f2, p0, t0, reach, k)) return KIT_BLEND_ELLIPSE;
        if (curved_meridians) {
            for (const auto& [s, u, d, leg] : {std::tie(s1, k.u1, d1[0], legs[0]), std::tie(s2, k.u2, d2[0], legs[1])})
                if (!meridian_leg(s, axis, p0, u, d, leg)) return KIT_BLEND_TWO_SIDED;
            if (!legs_section(legs[0], legs[1], meridian)) return KIT_BLEND_TWO_SIDED;
        }
    } else
        return KIT_BLEND_ELLIPSE;
    if (r.radius > 0) d1[0] = d1[1] = d2[0] = d2[1] = r.radius / std::tan(k.theta / 2);
    if (!turned(r)) weight = std::sin(k.theta / 2);
    convex = k.convex;
    // A concave straight edge's filling ends in the section planes, which must be the end faces
    // there; else it is made otherwise, its contacts by the ends checked there.
    if (line && !convex) {
        const TopoDS_Vertex ends[2] = {TopExp::FirstVertex(r.edge), TopExp::LastVertex(r.edge)};
        for (int end = 0; end < 2; ++end)
            if (!r.stop[end] && !planar_end(ends[end], t0, vertex_faces, f1, f2)) return RUN_PAST;
    }
    // Every contact inside its face: none past the face's far boundary.
    for (double f : {1e-3, 0.5, 1 - 1e-3}) {
        gp_Pnt p = c.Value(a + f * (b - a));
        double e1 = d1[0] + f * (d1[1] - d1[0]), e2 = d2[0] + f * (d2[1] - d2[0]);
        Corner here = k;
        if (curved_meridians) {
            // The legs' contacts carried round the axis to this point.
            gp_Ax1 axis = c.Circle().Axis();
            double angle = (a + f * (b - a)) - 0.5 * (a + b);
            if (!inside(f1, legs[0].contact.Rotated(axis, angle)) || !inside(f2, legs[1].contact.Rotated(axis, angle)))
                return KIT_BLEND_TWO_SIDED;
            continue;
        }
        if (c.GetType() == GeomAbs_Circle && !corner_at(f1, f2, p, c.DN(a + f * (b - a), 1), reach, here))
            return KIT_BLEND_ELLIPSE;
        if (!(e1 > 0) || !(e2 > 0) || !inside(f1, p.Translated(e1 * here.u1)) || !inside(f2, p.Translated(e2 * here.u2)))
            return KIT_BLEND_TWO_SIDED;
    }
    if (c.GetType() == GeomAbs_Circle) {
        // An arc's section at its middle, turned back to its start and swept over its angle.
        bool whole = TopExp::FirstVertex(r.edge).IsSame(TopExp::LastVertex(r.edge));
        double angle = whole ? 2 * M_PI : b - a;
        TopoDS_Face face =
            BRepBuilderAPI_MakeFace(curved_meridians ? meridian : section(p0, k, d1[0], d2[0], weight), Standard_True).Face();
        if (!whole) {
            gp_Trsf back;
            back.SetRotation(c.Circle().Axis(), -0.5 * angle);
            face = TopoDS::Face(BRepBuilderAPI_Transform(face, back, Standard_True).Shape());
        }
        BRepPrimAPI_MakeRevol revol(face, c.Circle().Axis(), angle);
        if (!revol.IsDone()) return KIT_BLEND_FAILED;
        tool = revol.Shape();
        // An arc's end faces are one face under two placements: each its own, as the caps they
        // may become.
        if (!whole) tool = BRepBuilderAPI_Copy(tool).Shape();
        return 0;
    }
    gp_Vec t = t0.Normalized();
    BRepOffsetAPI_ThruSections loft(Standard_True, Standard_True);
    loft.CheckCompatibility(Standard_False);
    double run = 4 * reach;  // past a free end of a convex edge
    for (int end = 0; end < 2; ++end) {
        gp_Pnt p = end ? p1 : p0;
        bool past = convex && !r.stop[end];
        if (past) {
            gp_Pnt q = p.Translated((end ? run : -run) * t);
            gp_Pnt m = p.Translated((end ? run : -run) * 0.5 * t);
            for (const gp_Pnt& x : {within(q, k, d1[end], d2[end]), within(m, k, d1[end], d2[end])}) {
                BRepClass3d_SolidClassifier in(body, x, 1e-9);
                if (in.State() != TopAbs_OUT) return KIT_BLEND_TWO_SIDED;
            }
            if (end == 0) loft.AddWire(section(q, k, d1[0], d2[0], weight));
            loft.AddWire(section(p, k, d1[end], d2[end], weight));
            if (end == 1) loft.AddWire(section(q, k, d1[1], d2[1], weight));
        } else
            loft.AddWire(section(p, k, d1[end], d2[end], weight));
    }
    loft.Build();
    if (!loft.IsDone()) return KIT_BLEND_FAILED;
    tool = loft.Shape();
    return 0;
}

}  // namespace

namespace kit::conic {

int round_tool(const TopoDS_Shape& body, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
               const TopTools_IndexedDataMapOfShapeListOfShape& vertex_faces, const kit::ConicRound& r,
               TopoDS_Shape& tool, bool& convex) {
    int e = exact_tool(body, edge_faces, vertex_faces, r, tool, convex);
    if (e && BRepAdaptor_Curve(r.edge).GetType() != GeomAbs_Line && straight(BRepAdaptor_Curve(r.edge)))
        return KIT_BLEND_ELLIPSE;
    return e;
}

}  // namespace kit::conic
