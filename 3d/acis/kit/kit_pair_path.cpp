// Entity-pair rounds, the ball's path: a ball rolling between two entities of a body that share
// no edge, faces or edges, its centre along the intersection of the faces' offsets by the radius
// and the tubes of the radius about the edges, and where it touches them (see internal/kit_pair.h;
// the material along the path is cut or filled in kit_pair_round.cpp).
//
// Decisions kept here:
// - The ball touches an edge at the foot of its centre on the edge's line, inside the edge.
// - About a straight edge the ball's centre runs on a cylinder, about a circle on a torus;
//   along an edge of any other curve its path is marched and fitted. About a closed edge on a
//   periodic curve, with a plane, a cylinder or a cone, the path is fitted periodic with few
//   knots; a closed edge on a curve not periodic is taken on a periodic curve that runs along it
//   (kit_pair_edge.cpp).
// - On a cylinder the ball's centre runs on the cylinder's offset; on a cone on the cone's
//   offset, a cone of the same axis and angle. A cone is taken on the half of it the face lies
//   on.
// - The offset of a face unbounded one way is trimmed to the face's span there and as far again
//   each side, where the kernel's meeting of the ball's ring with it is sound, and its feet are
//   looked for over the same span.
// - On a face of B-spline knots, an extrusion of a spline, a B-spline surface or the offset of
//   one, the path bends anew where its foot crosses a knot line: it is jointed there too, with
//   the edge's knots, its spans otherwise a thousand.
// - With a straight edge no ball rolls once round unless the closed edge lies within its width
//   of the line; such a pair is refused as no pair.
// - A path the kernel's intersection splits at its surfaces' seams is joined again where the
//   ball stands on across the join.
#include "internal/kit_pair.h"
#include "internal/kit_pair_steps.h"

#include "internal/kit_attrib.h"
#include "kit_frame.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepTools.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BSplCLib.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_IntCS.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <GeomProjLib.hxx>
#include <gp_Lin2d.hxx>
#include <gp_Pnt2d.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomLib.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BoundedCurve.hxx>
#include <GeomLProp_CLProps.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <ElCLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Conic.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_BoundedSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <math_Gauss.hxx>
#include <math_Matrix.hxx>
#include <math_Vector.hxx>
#include <GeomFill.hxx>
#include <Geom_BSplineSurface.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepLib.hxx>

#include <algorithm>
#include <functional>
#include <map>
#include <array>
#include <cmath>
#include <tuple>
#include <memory>
#include <optional>
#include <vector>

using namespace kit::pair_round;

namespace kit::pair_round {

Handle(Geom_Curve) basis_of(Handle(Geom_Curve) c) {
    while (auto t = Handle(Geom_TrimmedCurve)::DownCast(c)) c = t->BasisCurve();
    return c;
}

}  // namespace kit::pair_round

namespace {

// The face's offset by the radius into the material (convex) or out of it (concave).
Handle(Geom_Surface) offset_of(const TopoDS_Face& f, const Handle(Geom_Surface)& s, int convexity, double r) {
    double outward = f.Orientation() == TopAbs_REVERSED ? -1 : 1;
    double d = (convexity == 1 ? -r : r) * outward;
    Handle(Geom_OffsetSurface) o = new Geom_OffsetSurface(s, d);
    Handle(Geom_Surface) exact = o->Surface();
    auto cone = Handle(Geom_ConicalSurface)::DownCast(s);
    if (cone && Handle(Geom_ConicalSurface)::DownCast(exact).IsNull()) {
        // The kernel gives none where the offset's radius at the cone's place is below nought:
        // the same cone placed at the face's offset middle instead.
        double u0, u1, v0, v1;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        GeomLProp_SLProps at(s, 0.5 * (u0 + u1), 0.5 * (v0 + v1), 1, 1e-9);
        if (!at.IsNormalDefined()) return o;
        const gp_Pnt q = at.Value().Translated(gp_Vec(at.Normal()) * d);
        const gp_Cone k = cone->Cone();
        gp_Ax3 place = k.Position();
        const gp_Lin axis(place.Axis());
        place.SetLocation(ElCLib::Value(ElCLib::Parameter(axis, q), axis));
        return new Geom_ConicalSurface(place, k.SemiAngle(), axis.Distance(q));
    }
    Handle(Geom_Surface) locus = exact.IsNull() ? Handle(Geom_Surface)(o) : exact;
    // An offset unbounded one way, as an extrusion's is, over the face's span there and as far
    // again each side: the kernel's meeting of a curve with it misses crossings otherwise.
    double s0, s1, t0, t1;
    locus->Bounds(s0, s1, t0, t1);
    if (Handle(Geom_ElementarySurface)::DownCast(locus).IsNull() &&
        (Precision::IsInfinite(s0) || Precision::IsInfinite(s1) || Precision::IsInfinite(t0) || Precision::IsInfinite(t1))) {
        double w[4];
        BRepTools::UVBounds(f, w[0], w[1], w[2], w[3]);
        double b[4] = {s0, s1, t0, t1};
        for (int k : {0, 2}) {
            const double pad = w[k + 1] - w[k] + 10 * r;
            if (Precision::IsInfinite(b[k])) b[k] = w[k] - pad;
            if (Precision::IsInfinite(b[k + 1])) b[k + 1] = w[k + 1] + pad;
        }
        locus = new Geom_RectangularTrimmedSurface(locus, b[0], b[1], b[2], b[3]);
    }
    return locus;
}

// An open edge's curve run on smoothly past each end by a few radii and the body's reach, the
// edge keeping its place on it: a conic on its own curve, any other curve as a B-spline.
bool extend_past(const TopoDS_Shape& shape, double r, Toucher& t) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    const double run = 3 * r + 0.25 * (box.IsVoid() ? 0 : std::sqrt(box.SquareExtent()));
    gp_Pnt p0, p1;
    gp_Vec d0, d1;
    t.curve->D1(t.from, p0, d0);
    t.curve->D1(t.to, p1, d1);
    if (d0.Magnitude() < 1e-12 || d1.Magnitude() < 1e-12) return false;
    Handle(Geom_Curve) basis = basis_of(t.curve);
    if (basis->IsPeriodic()) {
        // Each way by the run, at most half of what the edge leaves of the period.
        double spare = 0.45 * (basis->Period() - (t.to - t.from));
        if (spare <= 0) return false;
        t.curve = basis;
        t.reach_from = t.from - std::min(spare, run / d0.Magnitude());
        t.reach_to = t.to + std::min(spare, run / d1.Magnitude());
        return true;
    }
    try {
        Handle(Geom_BoundedCurve) run_on =
            GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(t.curve, t.from, t.to));
        GeomLib::ExtendCurveToPoint(run_on, p1.Translated(d1.Normalized() * run), 2, Standard_True);
        GeomLib::ExtendCurveToPoint(run_on, p0.Translated(d0.Normalized() * -run), 2, Standard_False);
        if (run_on.IsNull()) return false;
        // The edge's ends on the curve run on.
        double at[2];
        for (int k = 0; k < 2; ++k) {
            GeomAPI_ProjectPointOnCurve project(k ? p1 : p0, run_on);
            if (!project.NbPoints() || project.LowerDistance() > 1e-7 * (1 + r)) return false;
            at[k] = project.LowerDistanceParameter();
        }
        if (!(at[1] > at[0])) return false;
        t.curve = run_on;
        t.from = at[0];
        t.to = at[1];
        t.reach_from = run_on->FirstParameter();
        t.reach_to = run_on->LastParameter();
    } catch (const Standard_Failure&) {
        return false;
    }
    return true;
}

}  // namespace

namespace kit::pair_round {

int toucher_of(const TopoDS_Shape& shape, const TopoDS_Shape& s, int convexity, double r, Toucher& t) {
    if (s.IsNull() || (s.ShapeType() != TopAbs_FACE && s.ShapeType() != TopAbs_EDGE)) return KIT_BLEND_NO_PAIR;
    if (s.ShapeType() == TopAbs_EDGE) {
        for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More() && t.e.IsNull(); x.Next())
            if (x.Current().IsSame(s)) t.e = TopoDS::Edge(x.Current());
        if (t.e.IsNull() || BRep_Tool::Degenerated(t.e)) return KIT_BLEND_NO_PAIR;
        Handle(Geom_Curve) c = BRep_Tool::Curve(t.e, t.from, t.to);
        Handle(Geom_Curve) basis = c.IsNull() ? c : basis_of(c);
        if (auto line = Handle(Geom_Line)::DownCast(basis)) {
            t.line = line->Lin();  // the kernel gives the curve placed
            t.locus = new Geom_CylindricalSurface(gp_Ax3(t.line.Location(), t.line.Direction()), r);
        } else if (auto circle = Handle(Geom_Circle)::DownCast(basis)) {
            t.circular = true;
            t.circ = circle->Circ();
            // A spindle torus about a circle no wider than the ball; of its points only those
            // at the radius from their nearest point of the circle will stand.
            t.locus = new Geom_ToroidalSurface(gp_Ax3(t.circ.Position()), t.circ.Radius(), r);
        } else if (!c.IsNull()) {
            // A closed edge of a free-form curve is taken on a periodic curve only: its ball's
            // path is fitted periodic on the edge's parameters. One not periodic is taken on a
            // periodic iso-parametric line of its face, or a prism's section by its other face,
            // that it runs along, else as the same curve periodic when clamped at its closing
            // point and tangent across it.
            const bool closed = BRep_Tool::IsClosed(t.e) ||
                                c->Value(t.from).Distance(c->Value(t.to)) <= 1e-7 * (1 + r);
            if (closed && Handle(Geom_Conic)::DownCast(basis).IsNull() && !basis->IsPeriodic()) {
                Handle(Geom_Curve) iso;
                if (periodic_iso(shape, t.e, iso, t.from, t.to, t.iso_face, t.iso_uv)) c = iso, basis = basis_of(iso);
                else if (Handle(Geom_Curve) p = periodic_of_clamped(t.e, basis, t.from, t.to)) c = p, basis = p;
            }
            if (closed && Handle(Geom_Conic)::DownCast(basis).IsNull() &&
                (!basis->IsPeriodic() || std::abs(basis->Period() - (t.to - t.from)) > 1e-9 * (1 + basis->Period())))
                return KIT_BLEND_PAIR_KIND;
            t.closed_free = closed && Handle(Geom_Conic)::DownCast(basis).IsNull();
            t.curve = c;
            if (!closed && !extend_past(shape, r, t)) return KIT_BLEND_PAIR_KIND;
        } else
            return KIT_BLEND_PAIR_KIND;
        TopTools_IndexedDataMapOfShapeListOfShape faces;
        TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
        if (int i = faces.FindIndex(t.e); i > 0)
            for (const TopoDS_Shape& f : faces(i)) t.beside.push_back(TopoDS::Face(f));
        return 0;
    }
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More() && t.f.IsNull(); x.Next())
        if (x.Current().IsSame(s)) t.f = TopoDS::Face(x.Current());
    if (t.f.IsNull()) return KIT_BLEND_NO_PAIR;
    t.surface = BRep_Tool::Surface(t.f);
    if (t.surface.IsNull()) return KIT_BLEND_NO_PAIR;
    t.locus = offset_of(t.f, t.surface, convexity, r);
    return 0;
}

bool foot(const Toucher& t, const gp_Pnt& c, double& u, gp_Pnt& at, bool bounded) {
    if (!t.curve.IsNull()) {
        GeomAPI_ProjectPointOnCurve project;
        if (bounded) project.Init(c, t.curve, t.from, t.to);
        else project.Init(c, t.curve);
        if (!project.NbPoints()) return false;
        u = project.LowerDistanceParameter();
        at = project.NearestPoint();
        return true;
    }
    if (!t.circular) {
        u = gp_Vec(t.line.Location(), c).Dot(gp_Vec(t.line.Direction()));
        at = ElCLib::Value(u, t.line);
        return true;
    }
    gp_Vec out(t.circ.Location(), c);
    out -= gp_Vec(t.circ.Axis().Direction()) * out.Dot(gp_Vec(t.circ.Axis().Direction()));
    if (out.Magnitude() < 1e-9 * t.circ.Radius()) return false;
    u = ElCLib::InPeriod(ElCLib::Parameter(t.circ, t.circ.Location().Translated(out)), t.from, t.from + 2 * M_PI);
    at = ElCLib::Value(u, t.circ);
    return true;
}

}  // namespace kit::pair_round

namespace {

// The feet of c on a face's surface; on a cone only those on the face's own half of it, the
// kernel taking the cone through its apex.
void project_on(const Toucher& t, const gp_Pnt& c, GeomAPI_ProjectPointOnSurf& project) {
    BRepAdaptor_Surface a(t.f, Standard_False);
    if (a.GetType() != GeomAbs_Cone) {
        project.Init(c, t.surface);
        return;
    }
    const gp_Cone cone = a.Cone();
    const double apex = -cone.RefRadius() / std::sin(cone.SemiAngle()), far = 1e7;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(t.f, u0, u1, v0, v1);
    if (v0 + v1 >= 2 * apex) project.Init(c, t.surface, 0, 2 * M_PI, apex, apex + far);
    else project.Init(c, t.surface, 0, 2 * M_PI, apex - far, apex);
}

// Where a ball centred at c touches the entity, when it touches it at the radius.
bool touch(const Toucher& t, const gp_Pnt& c, double r, gp_Pnt& at) {
    const double tol = 1e-6 * (1 + r);
    if (!t.e.IsNull()) {
        double u = 0;
        if (!foot(t, c, u, at, true)) return false;
        double slack = 1e-9 * (1 + std::abs(t.to - t.from));
        if (u < t.from - slack || u > t.to + slack) {
            // Just short of a circle's first parameter, the same point once round.
            if (!t.circular || u - 2 * M_PI < t.from - slack) return false;
        }
        return std::abs(at.Distance(c) - r) <= tol;
    }
    GeomAPI_ProjectPointOnSurf project;
    project_on(t, c, project);
    if (!project.NbPoints() || std::abs(project.LowerDistance() - r) > tol) return false;
    double u = 0, v = 0;
    project.LowerDistanceParameters(u, v);
    BRepClass_FaceClassifier inside(t.f, gp_Pnt2d(u, v), 1e-7);
    if (inside.State() != TopAbs_IN && inside.State() != TopAbs_ON) return false;
    at = project.NearestPoint();
    return true;
}

}  // namespace

namespace kit::pair_round {

bool touch_unbounded(const Toucher& t, const gp_Pnt& c, double r, gp_Pnt& at) {
    const double tol = 1e-6 * (1 + r);
    if (!t.e.IsNull()) {
        double u = 0;
        return foot(t, c, u, at) && std::abs(at.Distance(c) - r) <= tol;
    }
    GeomAPI_ProjectPointOnSurf project;
    project_on(t, c, project);
    if (!project.NbPoints() || std::abs(project.LowerDistance() - r) > tol) return false;
    at = project.NearestPoint();
    return true;
}

Body setting_of(const TopoDS_Shape& shape, const TopoDS_Shape& first) {
    Body b;
    TopTools_IndexedDataMapOfShapeListOfShape owners;
    TopExp::MapShapesAndAncestors(shape, first.ShapeType(), TopAbs_SOLID, owners);
    if (int i = owners.FindIndex(first); i > 0 && !owners(i).IsEmpty()) b.solid = owners(i).First();
    else b.solid = shape;
    for (TopExp_Explorer x(b.solid, TopAbs_FACE); x.More(); x.Next()) {
        Bnd_Box box;
        BRepBndLib::Add(x.Current(), box);
        b.faces.emplace_back(TopoDS::Face(x.Current()), box);
    }
    Bnd_Box box;
    BRepBndLib::Add(b.solid, box);
    if (!box.IsVoid()) b.size = std::sqrt(box.SquareExtent());
    return b;
}

TopAbs_State state_in(const Body& b, const gp_Pnt& p) {
    BRepClass3d_SolidClassifier classify(b.solid, p, 1e-7 * (1 + b.size));
    return classify.State();
}

bool stands(const Body& body, const Toucher& t1, const Toucher& t2, int convexity, double r, const gp_Pnt& c,
            Station& s) {
    if (!touch(t1, c, r, s.a) || !touch(t2, c, r, s.b)) return false;
    if (s.a.Distance(s.b) < 1e-7 * (1 + r)) return false;
    // On the body at a path's end, where the ball leaves across an end face.
    TopAbs_State centre = state_in(body, c);
    if (centre != TopAbs_ON && centre != (convexity == 1 ? TopAbs_IN : TopAbs_OUT)) return false;
    // No face of the body enters the ball between the contacts.
    gp_Vec ta(c, s.a), tb(c, s.b);
    gp_Vec middle = ta.Normalized() + tb.Normalized();
    double half = 0.5 * ta.Angle(tb);
    TopoDS_Vertex v = BRepBuilderAPI_MakeVertex(c).Vertex();
    // How near each face comes, for the edges' own faces below: past the reach, farther than r.
    std::vector<double> nearest(body.faces.size(), 2 * r);
    for (std::size_t k = 0; k < body.faces.size(); ++k) {
        const auto& [face, box] = body.faces[k];
        Bnd_Box reach = box;
        reach.Enlarge(r);
        if (reach.IsOut(c)) continue;  // too far to enter the ball
        BRepExtrema_DistShapeShape d(v, face);
        if (!d.IsDone()) return false;
        nearest[k] = d.Value();
        for (int i = 1; i <= d.NbSolution(); ++i) {
            gp_Vec to(c, d.PointOnShape2(i));
            if (to.Magnitude() < r - 1e-6 * (1 + r) &&
                (to.Magnitude() < 1e-12 || middle.Magnitude() < 1e-12 || to.Angle(middle) < half))
                return false;
        }
    }
    // An edge's own faces stay outside the ball wherever they pass, and off it inside them: a
    // ball that touches one there has rolled off the edge onto it.
    for (const Toucher* t : {&t1, &t2})
        for (const TopoDS_Face& face : t->beside) {
            std::size_t k = 0;
            while (k < body.faces.size() && !body.faces[k].first.IsSame(face)) ++k;
            double near = k < body.faces.size() ? nearest[k] : -1;
            if (near < 0) {
                BRepExtrema_DistShapeShape d(v, face);
                if (!d.IsDone()) return false;
                near = d.Value();
            }
            if (near < r - 1e-6 * (1 + r)) return false;
            Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
            if (surface.IsNull()) continue;
            GeomAPI_ProjectPointOnSurf project(c, surface);
            for (int i = 1; i <= project.NbPoints(); ++i) {
                if (project.Distance(i) > r + 1e-9 * (1 + r)) continue;
                double u = 0, w = 0;
                project.Parameters(i, u, w);
                if (BRepClass_FaceClassifier(face, gp_Pnt2d(u, w), 1e-7).State() == TopAbs_IN) return false;
            }
        }
    s.c = c;
    return true;
}

}  // namespace kit::pair_round

namespace {

// The range of parameters to look over: a line's over the body, else the curve's own.
void range_of(const Handle(Geom_Curve)& c, const Body& body, double& t0, double& t1) {
    t0 = c->FirstParameter();
    t1 = c->LastParameter();
    if (auto line = Handle(Geom_Line)::DownCast(basis_of(c))) {
        Bnd_Box box;
        BRepBndLib::Add(body.solid, box);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        const gp_Ax1& ax = line->Position();
        double lo = 1e300, hi = -1e300;
        for (int k = 0; k < 8; ++k) {
            gp_Pnt p(k & 1 ? x1 : x0, k & 2 ? y1 : y0, k & 4 ? z1 : z0);
            double t = gp_Vec(ax.Location(), p).Dot(gp_Vec(ax.Direction()));
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        double margin = 0.01 * (hi - lo) + 1e-6;
        t0 = std::max(t0, lo - margin);
        t1 = std::min(t1, hi + margin);
    }
}

// The ball's centres at an edge's parameter: where the circle of the radius about the edge in
// its normal plane meets the other entity's locus or, about another edge of any curve, lies at
// the radius from it; where the kernel's meeting with the locus found them, with their
// parameters there.
std::vector<gp_Pnt> centres_at(const Toucher& along, const Toucher& other, double r, double s,
                               std::vector<gp_Pnt2d>* on_locus = nullptr) {
    std::vector<gp_Pnt> out;
    gp_Pnt p;
    gp_Vec d;
    along.curve->D1(s, p, d);
    if (d.Magnitude() < 1e-12) return out;
    gp_Ax2 frame(p, gp_Dir(d));
    auto centre = [&](double a) {
        return p.Translated((gp_Vec(frame.XDirection()) * std::cos(a) + gp_Vec(frame.YDirection()) * std::sin(a)) * r);
    };
    // On a cone's offset, a cone, the crossings found along the ring by halving the distance,
    // signed, from its generator in the plane through the axis: closer than the kernel's meeting
    // of a circle with a cone.
    std::function<double(double)> off;
    if (auto cone = Handle(Geom_ConicalSurface)::DownCast(other.locus)) {
        const gp_Cone k = cone->Cone();
        const gp_Ax3 at = k.Position();
        const double tan_a = std::tan(k.SemiAngle()), cos_a = std::cos(k.SemiAngle());
        off = [=, &centre](double a) {
            const gp_Vec v(at.Location(), centre(a));
            const double h = v.Dot(gp_Vec(at.Direction()));
            const double rho = (v - gp_Vec(at.Direction()) * h).Magnitude();
            return (rho - (k.RefRadius() + h * tan_a)) * cos_a;
        };
    } else if (!other.locus.IsNull()) {
        Handle(Geom_Circle) ring = new Geom_Circle(frame, r);
        GeomAPI_IntCS cross(ring, other.locus);
        if (!cross.IsDone()) return out;
        for (int i = 1; i <= cross.NbPoints(); ++i) {
            out.push_back(cross.Point(i));
            if (on_locus) {
                double u = 0, v = 0, w = 0;
                cross.Parameters(i, u, v, w);
                on_locus->emplace_back(u, v);
            }
        }
        return out;
    } else
        off = [&](double a) {
            double u = 0;
            gp_Pnt at;
            return foot(other, centre(a), u, at) ? at.Distance(centre(a)) - r : 1e300;
        };
    const int n = 72;
    double a0 = 0, f0 = off(0);
    for (int k = 1; k <= n; ++k) {
        double a1 = 2 * M_PI * k / n, f1 = off(a1);
        if (f0 < 1e299 && f1 < 1e299 && (f0 <= 0) != (f1 <= 0)) {
            double lo = a0, hi = a1, flo = f0;
            for (int i = 0; i < 60 && hi - lo > 1e-15; ++i) {
                double mid = 0.5 * (lo + hi), fm = off(mid);
                if ((fm <= 0) == (flo <= 0)) lo = mid, flo = fm;
                else hi = mid;
            }
            out.push_back(centre(0.5 * (lo + hi)));
        }
        a0 = a1;
        f0 = f1;
    }
    return out;
}

// The crossing of the ring of the radius about the edge's point at s, in its normal plane, with
// the other entity's locus, by Newton's steps from a point near it on the ring and its parameters
// on the locus: the crossing and its parameters there; false where the steps do not settle or
// leave the locus's bounds.
bool crossing_near(const Toucher& along, const Handle(Geom_Surface)& locus, double r, double s, const gp_Pnt& near,
                   const gp_Pnt2d& near_uv, gp_Pnt& c, gp_Pnt2d& uv) {
    gp_Pnt p;
    gp_Vec d;
    along.curve->D1(s, p, d);
    if (d.Magnitude() < 1e-12) return false;
    const gp_Ax2 frame(p, gp_Dir(d));
    const gp_Vec x(frame.XDirection()), y(frame.YDirection());
    const gp_Vec off(p, near);
    double a = std::atan2(off.Dot(y), off.Dot(x)), u = near_uv.X(), v = near_uv.Y();
    const double a0 = a;
    double u0, u1, v0, v1;
    locus->Bounds(u0, u1, v0, v1);
    const double tol = 1e-13 * (1 + gp_Vec(p.XYZ()).Magnitude() + r);
    for (int i = 0; i < 40; ++i) {
        const gp_Pnt ring = p.Translated((x * std::cos(a) + y * std::sin(a)) * r);
        gp_Pnt l;
        gp_Vec lu, lv;
        try {
            locus->D1(u, v, l, lu, lv);
        } catch (const Standard_Failure&) {
            return false;
        }
        const gp_Vec f(l, ring);
        if (f.Magnitude() <= tol) {
            if (std::abs(a - a0) > 0.5) return false;
            const double slack = 1e-9;
            if ((!locus->IsUPeriodic() && (u < u0 - slack || u > u1 + slack)) ||
                (!locus->IsVPeriodic() && (v < v0 - slack || v > v1 + slack)))
                return false;
            c = ring;
            uv.SetCoord(u, v);
            return true;
        }
        // ring(a) - l(u, v) = 0: its Jacobian's columns, solved by Cramer's rule.
        const gp_Vec da = (x * -std::sin(a) + y * std::cos(a)) * r;
        const gp_Vec nu = -lu, nv = -lv;
        const double det = da.Dot(nu.Crossed(nv));
        if (std::abs(det) <= 1e-14 * da.Magnitude() * nu.Magnitude() * nv.Magnitude()) return false;
        const gp_Vec g = -f;
        a += g.Dot(nu.Crossed(nv)) / det;
        u += da.Dot(g.Crossed(nv)) / det;
        v += da.Dot(nu.Crossed(g)) / det;
    }
    return false;
}

}  // namespace

namespace kit::pair_round {

bool free_round(const Toucher& t1, const Toucher& t2) {
    for (const Toucher* t : {&t1, &t2}) {
        const Toucher& other = t == &t1 ? t2 : t1;
        if (!t->closed_free) continue;
        if (other.f.IsNull()) return false;
        const GeomAbs_SurfaceType kind = BRepAdaptor_Surface(other.f).GetType();
        return kind == GeomAbs_Plane || kind == GeomAbs_Cylinder || kind == GeomAbs_Cone ||
               kind == GeomAbs_BSplineSurface || kind == GeomAbs_BezierSurface || kind == GeomAbs_SurfaceOfRevolution ||
               kind == GeomAbs_SurfaceOfExtrusion || kind == GeomAbs_OffsetSurface ||
               kind == GeomAbs_Sphere || kind == GeomAbs_Torus;
    }
    return false;
}

}  // namespace kit::pair_round

namespace {

// A closed free-form edge and a straight edge no ball touches all round: some point of the
// closed edge lies further than the ball's width from the line.
bool out_of_reach(const Toucher& t1, const Toucher& t2, double r) {
    for (const Toucher* t : {&t1, &t2}) {
        const Toucher& other = t == &t1 ? t2 : t1;
        if (!t->closed_free || other.e.IsNull() || !other.curve.IsNull() || other.circular) continue;
        const int n = 256;
        for (int k = 0; k < n; ++k)
            if (other.line.Distance(t->curve->Value(t->from + (t->to - t->from) * k / n)) > 2 * r * (1 + 1e-9))
                return true;
    }
    return false;
}

// The joints in order, those within the slack of each other one, of the greatest multiplicity.
std::vector<std::pair<double, int>> merged_joints(std::vector<std::pair<double, int>> joints, double slack) {
    std::sort(joints.begin(), joints.end());
    std::vector<std::pair<double, int>> merged;
    for (const auto& [k, m] : joints)
        if (!merged.empty() && k - merged.back().first <= slack)
            merged.back().second = std::max(merged.back().second, m);
        else merged.emplace_back(k, m);
    return merged;
}

// The knots of an edge's B-spline over one period from the edge's first parameter on, where the
// ball's path bends anew, each with the multiplicity a cubic path needs there: the path is one
// degree less smooth than the edge. None for any other curve.
std::vector<std::pair<double, int>> joints_of(const Toucher& along, int degree) {
    std::vector<std::pair<double, int>> out;
    auto spline = Handle(Geom_BSplineCurve)::DownCast(basis_of(along.curve));
    if (spline.IsNull()) return out;
    const double period = along.to - along.from, slack = 1e-9 * period;
    for (int i = 1; i <= spline->NbKnots(); ++i) {
        double k = along.from + std::fmod(std::fmod(spline->Knot(i) - along.from, period) + period, period);
        if (k > along.from + period - slack) k -= period;
        out.emplace_back(k, std::clamp(degree + 1 - spline->Degree() + spline->Multiplicity(i), 1, degree));
    }
    return merged_joints(out, slack);
}

// The knot lines of a floor's surface where its bend jumps, by its own parameters, u's then v's,
// each knot with how many times the surface may be differentiated across it: those of an
// extrusion's profile, of a B-spline surface, or of the surface an offset is of (the offset's
// normals are the surface's, its feet on the same parameters). None for any other.
struct KnotLines {
    Handle(Geom_Surface) basis;  // the surface the feet's parameters are taken on
    std::vector<std::pair<double, int>> at[2];
};

KnotLines knot_lines_of(const Handle(Geom_Surface)& surface) {
    KnotLines out;
    Handle(Geom_Surface) s = surface;
    for (;;) {
        if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)) s = t->BasisSurface();
        else if (auto o = Handle(Geom_OffsetSurface)::DownCast(s)) s = o->BasisSurface();
        else break;
    }
    auto interior = [](const TColStd_Array1OfReal& knots, const TColStd_Array1OfInteger& mults, int degree,
                       std::vector<std::pair<double, int>>& into) {
        for (int i = knots.Lower() + 1; i < knots.Upper(); ++i) into.emplace_back(knots(i), degree - mults(i));
    };
    if (auto prism = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s)) {
        auto profile = Handle(Geom_BSplineCurve)::DownCast(basis_of(prism->BasisCurve()));
        if (profile.IsNull()) return out;
        interior(profile->Knots(), profile->Multiplicities(), profile->Degree(), out.at[0]);
    } else if (auto spline = Handle(Geom_BSplineSurface)::DownCast(s)) {
        interior(spline->UKnots(), spline->UMultiplicities(), spline->UDegree(), out.at[0]);
        interior(spline->VKnots(), spline->VMultiplicities(), spline->VDegree(), out.at[1]);
    } else
        return out;
    out.basis = s;
    return out;
}

}  // namespace

namespace kit::pair_round {

std::array<double, 4> project_over_face(GeomAPI_ProjectPointOnSurf& project, const Handle(Geom_Surface)& surface,
                                        const TopoDS_Face& face, double r) {
    std::array<double, 4> b;
    double f[4];
    surface->Bounds(b[0], b[1], b[2], b[3]);
    BRepTools::UVBounds(face, f[0], f[1], f[2], f[3]);
    for (int k : {0, 2}) {
        const double pad = f[k + 1] - f[k] + 10 * r;
        if (Precision::IsInfinite(b[k])) b[k] = f[k] - pad;
        if (Precision::IsInfinite(b[k + 1])) b[k + 1] = f[k + 1] + pad;
    }
    project.Init(surface, b[0], b[1], b[2], b[3]);
    return b;
}

}  // namespace kit::pair_round

namespace {

// Where the ball's path crosses the floor's knot lines, by the edge's parameters over one period
// from its first: there the path, on the floor's offset, bends anew, one derivative less smooth
// than the floor; each with the multiplicity a path of the degree needs there. `centre` gives the
// ball's centre at a parameter. Found between stations by false position on the foot's parameter.
std::vector<std::pair<double, int>> floor_crossings(const Toucher& floor, double from, double period, int degree,
                                                    double r, const auto& centre) {
    std::vector<std::pair<double, int>> out;
    if (floor.f.IsNull()) return out;
    const KnotLines lines = knot_lines_of(floor.surface);
    if (lines.basis.IsNull() || (lines.at[0].empty() && lines.at[1].empty())) return out;
    GeomAPI_ProjectPointOnSurf project;
    const std::array<double, 4> b = project_over_face(project, lines.basis, floor.f, r);
    auto foot = [&](double s, gp_Pnt2d& q) {
        gp_Pnt c;
        if (!centre(s, c)) return false;
        project.Perform(c);
        if (!project.IsDone() || !project.NbPoints()) return false;
        double u = 0, v = 0;
        project.LowerDistanceParameters(u, v);
        q.SetCoord(u, v);
        return true;
    };
    const int n = 512;
    std::vector<gp_Pnt2d> at(n + 1);
    for (int k = 0; k <= n; ++k)
        if (!foot(from + period * k / n, at[k])) return {};
    const double spread[2] = {b[1] - b[0], b[3] - b[2]};
    for (int k = 0; k < n; ++k)
        for (int d : {0, 1})
            for (const auto& [knot, smooth] : lines.at[d]) {
                const double q0 = at[k].Coord(d + 1) - knot, q1 = at[k + 1].Coord(d + 1) - knot;
                if ((q0 < 0) == (q1 < 0) || smooth > degree) continue;
                if (std::abs(q1 - q0) > 0.5 * spread[d]) continue;  // across a closed surface's seam
                // By false position, the side kept twice running halved (Illinois).
                double lo = from + period * k / n, hi = from + period * (k + 1) / n, glo = q0, ghi = q1, x = lo;
                int kept = 0;
                for (int i = 0; i < 60 && hi - lo > 1e-13 * period; ++i) {
                    x = (lo * ghi - hi * glo) / (ghi - glo);
                    gp_Pnt2d q;
                    if (!foot(x, q)) return {};
                    const double g = q.Coord(d + 1) - knot;
                    if (std::abs(g) <= 1e-13 * (1 + std::abs(knot))) break;
                    if ((g < 0) == (glo < 0)) {
                        lo = x, glo = g;
                        if (kept < 0) ghi *= 0.5;
                        kept = -1;
                    } else {
                        hi = x, ghi = g;
                        if (kept > 0) glo *= 0.5;
                        kept = 1;
                    }
                }
                out.emplace_back(x, std::clamp(degree + 1 - smooth, 1, degree - 1));
            }
    return out;
}

// A closed path as a periodic cubic on the edge's parameters, fitted by least squares to the
// ball's centres: its knots the edge's, double, where the path's bend jumps, and where it crosses
// the other face's knot lines, each span cut evenly into more pieces until the curve passes
// within the tolerance of the centres between those it was fitted to. `next` finds the centre at
// a parameter nearest a point, `reach` how far it may be between two parameters.
Handle(Geom_Curve) periodic_path(const Toucher& along, const Toucher& other,
                                 const std::vector<std::pair<double, gp_Pnt>>& marched, double r, double tol,
                                 const auto& next, const auto& reach) {
    const double from = along.from, period = along.to - along.from;
    auto local_of = [&](double s) { return from + std::fmod(std::fmod(s - from, period) + period, period); };
    // The centre at a parameter, from the marched one nearest it; kept, as the finer fits ask
    // again at the parameters the coarser ones asked at.
    std::map<double, gp_Pnt> known;
    auto centre = [&](double s, gp_Pnt& c) {
        s = local_of(s);
        const double same = 1e-12 * period;
        if (auto k = known.lower_bound(s - same); k != known.end() && k->first <= s + same) {
            c = k->second;
            return true;
        }
        const std::pair<double, gp_Pnt>* near = nullptr;
        double best = 1e300;
        for (const auto& m : marched) {
            double d = std::abs(local_of(m.first) - s);
            if (d = std::min(d, period - d); d < best) best = d, near = &m;
        }
        if (!near || !next(s, near->second, reach(s, local_of(near->first)), c)) return false;
        known.emplace(s, c);
        return true;
    };
    const int degree = 5;
    std::vector<std::pair<double, int>> joints = joints_of(along, degree);
    const bool spline = !joints.empty();
    if (!spline) joints = {{from, 1}};
    // And where it crosses the floor's knot lines, which the edge's own knots know nothing of.
    if (std::vector<std::pair<double, int>> crossings = floor_crossings(other, from, period, degree, r, centre);
        !crossings.empty()) {
        const double slack = 1e-9 * period;
        for (auto [k, m] : crossings) {
            if (k > from + period - slack) k -= period;
            joints.emplace_back(k, m);
        }
        joints = merged_joints(std::move(joints), slack);
    }
    for (int pieces = spline ? 1 : 32; pieces <= (spline ? 32 : 512); pieces *= 2) {
        std::vector<double> knots;
        std::vector<int> mults;
        for (size_t j = 0; j < joints.size(); ++j) {
            const double a = joints[j].first;
            const double b = j + 1 < joints.size() ? joints[j + 1].first : joints[0].first + period;
            for (int k = 0; k < pieces; ++k) {
                knots.push_back(a + (b - a) * k / pieces);
                mults.push_back(k ? 1 : joints[j].second);
            }
        }
        knots.push_back(joints[0].first + period);
        mults.push_back(joints[0].second);
        const int m = int(knots.size());
        int n = 0;
        for (int i = 0; i + 1 < m; ++i) n += mults[i];
        // Fitted at a few parameters more a piece than the degree, checked half-way between them.
        const int per = degree + 3;
        std::vector<double> fit_at, check_at;
        for (int i = 0; i + 1 < m; ++i)
            for (int k = 0; k < per; ++k) {
                fit_at.push_back(knots[i] + (knots[i + 1] - knots[i]) * k / per);
                check_at.push_back(knots[i] + (knots[i + 1] - knots[i]) * (k + 0.5) / per);
            }
        const int rows = int(fit_at.size());
        std::vector<gp_Pnt> exact(rows);
        for (int i = 0; i < rows; ++i)
            if (!centre(fit_at[i], exact[i])) return nullptr;
        TColgp_Array1OfPnt poles(1, n);
        poles.Init(gp::Origin());
        TColStd_Array1OfReal k(1, m);
        TColStd_Array1OfInteger mu(1, m);
        for (int i = 0; i < m; ++i) k.SetValue(i + 1, knots[i]), mu.SetValue(i + 1, mults[i]);
        Handle(Geom_BSplineCurve) curve;
        try {
            // The basis by the curve of one unit pole at a time.
            Handle(Geom_BSplineCurve) unit = new Geom_BSplineCurve(poles, k, mu, degree, Standard_True);
            math_Matrix basis(1, rows, 1, n, 0.0);
            for (int j = 1; j <= n; ++j) {
                unit->SetPole(j, gp_Pnt(1, 0, 0));
                for (int i = 0; i < rows; ++i) basis(i + 1, j) = unit->Value(fit_at[i]).X();
                unit->SetPole(j, gp::Origin());
            }
            math_Matrix normal(1, n, 1, n, 0.0);
            for (int i = 1; i <= rows; ++i)
                for (int a = 1; a <= n; ++a)
                    if (double w = basis(i, a); w != 0)
                        for (int b = 1; b <= n; ++b) normal(a, b) += w * basis(i, b);
            math_Gauss solve(normal);
            if (!solve.IsDone()) return nullptr;
            math_Vector xyz[3] = {math_Vector(1, n, 0.0), math_Vector(1, n, 0.0), math_Vector(1, n, 0.0)};
            for (int c = 0; c < 3; ++c) {
                math_Vector rhs(1, n, 0.0);
                for (int i = 1; i <= rows; ++i)
                    for (int a = 1; a <= n; ++a) rhs(a) += basis(i, a) * exact[i - 1].Coord(c + 1);
                solve.Solve(rhs, xyz[c]);
            }
            for (int j = 1; j <= n; ++j) poles.SetValue(j, gp_Pnt(xyz[0](j), xyz[1](j), xyz[2](j)));
            // Where only the path's speed jumps, at a knot the curve passes through its pole, the
            // poles either side put on the path's tangent there.
            for (int i = 0; i + 1 < m; ++i) {
                if (mults[i] < degree) continue;
                if (curve.IsNull()) curve = new Geom_BSplineCurve(poles, k, mu, degree, Standard_True);
                gp_Vec way[2];
                const double h = 1e-4 * (knots[i + 1] - knots[i]);
                gp_Pnt c0, c1, c2;
                for (int side : {0, 1}) {
                    const double d = side ? h : -h;
                    if (!centre(knots[i], c0) || !centre(knots[i] + d, c1) || !centre(knots[i] + 2 * d, c2))
                        return nullptr;
                    way[side] = (gp_Vec(c0.XYZ()) * -3 + gp_Vec(c1.XYZ()) * 4 - gp_Vec(c2.XYZ())) / (2 * d);
                }
                if (way[0].Magnitude() < 1e-12 || way[1].Magnitude() < 1e-12 || way[0].Angle(way[1]) > 1e-4)
                    return nullptr;  // the path turns there
                const gp_Vec along = way[0].Normalized() + way[1].Normalized();
                const gp_Vec t = along / along.Magnitude();
                const gp_Pnt on = curve->Value(knots[i]);
                int at = 0;
                for (int j = 1; j <= n && !at; ++j)
                    if (poles(j).Distance(on) <= 1e-9 * (1 + gp_Vec(on.XYZ()).Magnitude())) at = j;
                if (!at) return nullptr;
                for (int j : {at == 1 ? n : at - 1, at == n ? 1 : at + 1}) {
                    gp_Vec off(poles(at), poles(j));
                    poles.SetValue(j, poles(at).Translated(t * off.Dot(t)));
                }
            }
            curve = new Geom_BSplineCurve(poles, k, mu, degree, Standard_True);
        } catch (const Standard_Failure&) {
            return nullptr;
        }
        double worst = 0;
        for (double s : check_at) {
            gp_Pnt c;
            if (!centre(s, c)) return nullptr;
            worst = std::max(worst, c.Distance(curve->Value(s)));
        }
        if (worst <= tol) return curve;
    }
    return nullptr;
}

// The ball's path along an edge of any curve, parametrised as the edge: its centres followed
// from the standing one nearest the help point, station by station, each the nearest to the
// last; then stations halved until the curve through the centres passes within tolerance of
// the centres half-way between them; stepped, as pair_spine says. Null when no ball stands.
Handle(Geom_Curve) marched_path(const Body& body, const Toucher& t1, const Toucher& t2, int convexity, double r,
                                const gp_Pnt& help, bool stepped) {
    const Toucher& along = t1.curve.IsNull() ? t2 : t1;
    const Toucher& other = t1.curve.IsNull() ? t1 : t2;
    const double tol = 1e-7 * (1 + r);
    const bool closed = BRep_Tool::IsClosed(along.e) ||
                        along.curve->Value(along.from).Distance(along.curve->Value(along.to)) <= 1e-7 * (1 + r);
    // Stations over the edge and, on an open edge, on over its curve run on each way.
    const int over = 64;
    const double gap = (along.to - along.from) / over;
    const int before = closed ? 0 : int(std::ceil((along.from - along.reach_from) / gap - 1e-9));
    const int after = closed ? 0 : int(std::ceil((along.reach_to - along.to) / gap - 1e-9));
    const int n = over + before + after;
    std::vector<double> at(n + 1);
    std::vector<std::vector<gp_Pnt>> centres(n + 1);
    // Each centre found on a locus met by the kernel, by its coordinates, with its parameters
    // there: a centre near one known is found by Newton's steps from it.
    std::map<std::array<double, 3>, gp_Pnt2d> known_uv;
    auto key_of = [](const gp_Pnt& q) { return std::array<double, 3>{q.X(), q.Y(), q.Z()}; };
    for (int k = 0; k <= n; ++k) {
        at[k] = k < before ? std::max(along.reach_from, along.from - (before - k) * gap)
                : k > before + over ? std::min(along.reach_to, along.to + (k - before - over) * gap)
                                    : along.from + (along.to - along.from) * (k - before) / over;
        if (!closed || k < n) {
            std::vector<gp_Pnt2d> uv;
            centres[k] = centres_at(along, other, r, at[k], &uv);
            for (size_t i = 0; i < uv.size(); ++i) known_uv.emplace(key_of(centres[k][i]), uv[i]);
        }
    }
    // The start: standing candidates by their distance from the help point.
    std::vector<std::tuple<double, int, gp_Pnt>> starts;
    for (int k = 0; k < (closed ? n : n + 1); ++k)
        for (const gp_Pnt& c : centres[k]) starts.emplace_back(c.Distance(help), k, c);
    std::sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    int first = -1;
    gp_Pnt start;
    for (int i = 0; i < int(starts.size()) && i < 12 && first < 0; ++i) {
        Station st;
        if (stands(body, t1, t2, convexity, r, std::get<2>(starts[i]), st)) first = std::get<1>(starts[i]), start = st.c;
    }
    if (first < 0) return nullptr;
    // The centre at the parameter nearest the one given, when near enough to follow.
    auto next = [&](double s, const gp_Pnt& from, double reach, gp_Pnt& c) {
        if (auto k = known_uv.find(key_of(from)); stepped && k != known_uv.end()) {
            gp_Pnt2d uv;
            if (crossing_near(along, other.locus, r, s, from, k->second, c, uv) && c.Distance(from) <= reach) {
                known_uv.emplace(key_of(c), uv);
                return true;
            }
        }
        std::vector<gp_Pnt2d> uv;
        const std::vector<gp_Pnt> all = centres_at(along, other, r, s, &uv);
        double best = -1;
        for (size_t i = 0; i < all.size(); ++i)
            if (double d = all[i].Distance(from); d <= reach && (best < 0 || d < best)) {
                best = d, c = all[i];
                if (i < uv.size()) known_uv.emplace(key_of(c), uv[i]);
            }
        return best >= 0;
    };
    auto reach = [&](double s0, double s1) {
        return 0.5 * r + 4 * along.curve->Value(s0).Distance(along.curve->Value(s1));
    };
    // Followed each way from the start, once round on a closed edge.
    std::vector<std::pair<double, gp_Pnt>> path{{at[first], start}};
    const double period = along.to - along.from;
    for (int way : {1, -1}) {
        gp_Pnt last = start;
        for (int k = 1; k <= n; ++k) {
            int i = first + way * k;
            double s;
            if (closed) {
                if (way < 0) break;
                s = at[first] + period * k / n;
                i = (first + k) % n;
            } else {
                if (i < 0 || i > n) break;
                s = at[i];
            }
            double local = closed ? along.from + std::fmod(s - along.from, period) : s;
            gp_Pnt c;
            if (closed && k == n) {
                if (start.Distance(last) > reach(at[(first + n - 1) % n], at[first])) return nullptr;
                break;  // round again to the start
            }
            if (!next(local, last, reach(at[i], closed ? at[(i + n - 1) % n] : at[i - way]), c)) break;
            if (way > 0) path.emplace_back(s, c);
            else path.insert(path.begin(), {s, c});
            last = c;
        }
    }
    if (path.size() < 2) return nullptr;
    if (closed && Handle(Geom_Conic)::DownCast(basis_of(along.curve)).IsNull())
        return periodic_path(along, other, path, r, tol, next, reach);
    // Once round, the seam opposite the start.
    if (closed) {
        const int half = int(path.size()) / 2;
        std::rotate(path.begin(), path.begin() + half, path.end());
        for (int i = int(path.size()) - half; i < int(path.size()); ++i) path[i].first += period;
    }
    auto local_of = [&](double s) {
        return closed ? along.from + std::fmod(std::fmod(s - along.from, period) + period, period) : s;
    };
    // The path's tangent at a closed path's seam, by the centres just either side.
    gp_Vec seam;
    if (closed) {
        const double s = path[0].first, h = 1e-5 * period;
        gp_Pnt before, after;
        if (!next(local_of(s - h), path[0].second, 0.5 * r, before) ||
            !next(local_of(s + h), path[0].second, 0.5 * r, after))
            return nullptr;
        seam = gp_Vec(before, after) / (2 * h);
    }
    // The curve through the centres, stations halved where it strays half-way between them.
    for (int round = 0; round < 32; ++round) {
        // A closed path is fitted closed, not periodic, its first centre again at its end with
        // the tangent there.
        const int m = int(path.size()), all = closed ? m + 1 : m;
        Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, all);
        Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, all);
        for (int i = 0; i < m; ++i) {
            points->SetValue(i + 1, path[i].second);
            params->SetValue(i + 1, path[i].first);
        }
        if (closed) {
            points->SetValue(m + 1, path[0].second);
            params->SetValue(m + 1, path[0].first + period);
        }
        GeomAPI_Interpolate fit(points, params, Standard_False, 1e-12);
        if (closed) fit.Load(seam, seam, Standard_False);
        try {
            fit.Perform();
        } catch (const Standard_Failure&) {
            return nullptr;
        }
        if (!fit.IsDone()) return nullptr;
        Handle(Geom_BSplineCurve) curve = fit.Curve();
        std::vector<std::pair<double, gp_Pnt>> refined;
        bool agree = true;
        for (int i = 0; i < m; ++i) {
            refined.push_back(path[i]);
            if (!closed && i + 1 == m) break;
            double s0 = path[i].first, s1 = i + 1 < m ? path[i + 1].first : path[0].first + period;
            double s = 0.5 * (s0 + s1);
            gp_Pnt c;
            gp_Pnt chord = curve->Value(s);
            if (!next(local_of(s), chord, reach(local_of(s0), local_of(s1)), c)) return nullptr;
            // Short of a tenth of a millionth of the edge, where the edge's own bend jumps.
            if (c.Distance(chord) > tol && s1 - s0 > 1e-7 * (along.to - along.from)) {
                agree = false;
                refined.emplace_back(s, c);
            }
        }
        if (agree) return curve;
        if (refined.size() > 4096) return nullptr;
        path = std::move(refined);
    }
    return nullptr;
}

// The path as the circle it runs on about a circular edge's axis, when it keeps one radius and
// height there; else null. The kernel meets a spindle torus with a plane square to its axis
// numerically.
Handle(Geom_Curve) coaxial_circle(const Handle(Geom_Curve)& c, const gp_Circ& about, double tol) {
    if (!Handle(Geom_Circle)::DownCast(basis_of(c)).IsNull()) return nullptr;
    double u0 = c->FirstParameter(), u1 = c->LastParameter();
    if (Precision::IsInfinite(u0) || Precision::IsInfinite(u1) || !(u1 > u0)) return nullptr;
    const gp_Ax1 axis = about.Axis();
    const gp_Vec z(axis.Direction());
    const int n = 24;
    double rho[n + 1], h[n + 1];
    for (int k = 0; k <= n; ++k) {
        gp_Vec v(axis.Location(), c->Value(u0 + (u1 - u0) * k / n));
        h[k] = v.Dot(z);
        rho[k] = (v - z * h[k]).Magnitude();
        if (std::abs(rho[k] - rho[0]) > tol || std::abs(h[k] - h[0]) > tol) return nullptr;
    }
    if (rho[0] <= tol) return nullptr;
    gp_Ax2 frame(axis.Location().Translated(z * h[0]), axis.Direction(), about.XAxis().Direction());
    return new Geom_Circle(frame, rho[0]);
}

// The path run on across an end where the kernel's intersection splits it, the ball standing
// there: joined to the piece going on from that end the same way, the ball standing a little
// into it too. False when no piece does.
bool run_on(const Body& body, const Toucher& t1, const Toucher& t2, int convexity, double r,
            const std::vector<Handle(Geom_Curve)>& pieces, std::vector<bool>& used, const double ends[2],
            Handle(Geom_Curve)& path) {
    auto spline = Handle(Geom_BSplineCurve)::DownCast(path);
    if (spline.IsNull() || spline->IsClosed()) return false;
    const double tol = 1e-6 * (1 + r);
    for (int way : {1, 0}) {
        const double bound = way ? path->LastParameter() : path->FirstParameter();
        if (std::abs(ends[way] - bound) > 1e-9 * (1 + std::abs(bound))) continue;
        gp_Pnt p;
        gp_Vec d;
        path->D1(bound, p, d);
        if (d.Magnitude() < 1e-12) continue;
        const gp_Vec out = way ? d : -d;
        for (size_t i = 0; i < pieces.size(); ++i) {
            auto piece = Handle(Geom_BSplineCurve)::DownCast(pieces[i]);
            if (used[i] || piece.IsNull()) continue;
            const double u0 = piece->FirstParameter(), u1 = piece->LastParameter();
            for (int side : {0, 1}) {
                gp_Pnt q;
                gp_Vec e;
                piece->D1(side ? u1 : u0, q, e);
                if (q.Distance(p) > tol || e.Magnitude() < 1e-12 || out.Angle(side ? -e : e) > 1e-4) continue;
                Station st;
                bool on = true;
                for (double into : {1e-4, 1e-3})
                    on = on && stands(body, t1, t2, convexity, r, piece->Value(side ? u1 - into * (u1 - u0) : u0 + into * (u1 - u0)), st);
                if (!on) continue;
                // Oriented to go on from the path's end.
                Handle(Geom_BSplineCurve) next = Handle(Geom_BSplineCurve)::DownCast(piece->Copy());
                if ((way == 1) == (side == 1)) next->Reverse();
                GeomConvert_CompCurveToBSplineCurve chain(Handle(Geom_BSplineCurve)::DownCast(spline->Copy()));
                if (!chain.Add(next, tol, way == 1)) continue;
                Handle(Geom_BSplineCurve) joined = chain.BSplineCurve();
                gp_Pnt far = next->Value(way ? next->LastParameter() : next->FirstParameter());
                gp_Pnt kept = path->Value(way ? path->FirstParameter() : path->LastParameter());
                gp_Pnt j0 = joined->Value(joined->FirstParameter()), j1 = joined->Value(joined->LastParameter());
                if ((way ? j0.Distance(kept) : j1.Distance(kept)) > tol || (way ? j1 : j0).Distance(far) > tol)
                    continue;
                used[i] = true;
                path = joined;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

namespace kit::pair_round {

TopoDS_Shape on_iso_lines(const TopoDS_Shape& solids, const Toucher& t1, const Toucher& t2) {
    std::vector<const Toucher*> on;
    for (const Toucher* t : {&t1, &t2})
        if (!t->iso_face.IsNull()) on.push_back(t);
    if (on.empty()) return TopoDS_Shape();
    try {
        BRepBuilderAPI_Copy copy(solids);
        const TopoDS_Shape made = copy.Shape();
        TopTools_IndexedDataMapOfShapeListOfShape faces;
        TopExp::MapShapesAndAncestors(made, TopAbs_EDGE, TopAbs_FACE, faces);
        BRep_Builder builder;
        for (const Toucher* t : on) {
            const TopoDS_Edge e = TopoDS::Edge(copy.ModifiedShape(t->e));
            const TopoDS_Face iso_face = TopoDS::Face(copy.ModifiedShape(t->iso_face));
            const int i = faces.FindIndex(e);
            if (i <= 0) return TopoDS_Shape();
            const double tol = BRep_Tool::Tolerance(e);
            Handle(Geom_Curve) line = basis_of(t->curve);
            std::vector<std::pair<TopoDS_Face, Handle(Geom2d_Curve)>> curves;
            for (const TopoDS_Shape& s : faces(i)) {
                const TopoDS_Face& f = TopoDS::Face(s);
                if (BRep_Tool::IsClosed(e, f)) return TopoDS_Shape();
                Handle(Geom2d_Curve) pc;
                if (f.IsSame(iso_face)) pc = t->iso_uv;
                else pc = GeomProjLib::Curve2d(line, t->from, t->to, BRep_Tool::Surface(f));
                if (pc.IsNull()) return TopoDS_Shape();
                curves.emplace_back(f, pc);
            }
            builder.UpdateEdge(e, line, tol);
            for (const auto& [f, pc] : curves) builder.UpdateEdge(e, pc, f, tol);
            builder.Range(e, t->from, t->to);
            TopoDS_Vertex v0, v1;
            TopExp::Vertices(e, v0, v1);
            builder.UpdateVertex(v0, t->from, e, tol);
            builder.UpdateVertex(v1, t->to, e, tol);
            builder.SameParameter(e, Standard_True);
            builder.SameRange(e, Standard_True);
            // Within the edge's tolerance of its faces all along.
            for (const auto& [f, pc] : curves) {
                Handle(Geom_Surface) surface = BRep_Tool::Surface(f);
                for (int k = 0; k < 64; ++k) {
                    const double u = t->from + (t->to - t->from) * (k + 0.5) / 64;
                    const gp_Pnt2d q = pc->Value(u);
                    if (surface->Value(q.X(), q.Y()).Distance(line->Value(u)) > tol) return TopoDS_Shape();
                }
            }
        }
        if (!BRepCheck_Analyzer(made).IsValid()) return TopoDS_Shape();
        return made;
    } catch (const Standard_Failure&) {
        return TopoDS_Shape();
    }
}

}  // namespace kit::pair_round

namespace {

// The entity a sphere's or a torus's face.
bool on_sphere_or_torus(const Toucher& t) {
    if (t.f.IsNull()) return false;
    const GeomAbs_SurfaceType kind = BRepAdaptor_Surface(t.f).GetType();
    return kind == GeomAbs_Sphere || kind == GeomAbs_Torus;
}

}  // namespace

namespace kit {

int pair_spine(const TopoDS_Shape& shape, const TopoDS_Shape& first, const TopoDS_Shape& second, int convexity,
               const gp_Pnt& help, double radius, PairSpine& spine, bool stepped) {
    Toucher t1, t2;
    if (int err = toucher_of(shape, first, convexity, radius, t1)) return err;
    if (int err = toucher_of(shape, second, convexity, radius, t2)) return err;
    if ((t1.closed_free || t2.closed_free) && !free_round(t1, t2))
        return out_of_reach(t1, t2, radius) ? KIT_BLEND_NO_PAIR : KIT_BLEND_PAIR_KIND;
    Body body = setting_of(shape, first);
    // The paths: where the loci meet, or the one marched along an edge of any curve.
    std::vector<Handle(Geom_Curve)> paths;
    if (!t1.curve.IsNull() || !t2.curve.IsNull()) {
        Handle(Geom_Curve) marched = marched_path(body, t1, t2, convexity, radius, help, stepped);
        if (marched.IsNull()) return KIT_BLEND_NO_PAIR;
        paths.push_back(marched);
    } else {
        GeomAPI_IntSS cross(t1.locus, t2.locus, 1e-7 * (1 + radius));
        if (!cross.IsDone()) return KIT_BLEND_NO_PAIR;
        for (int i = 1; i <= cross.NbLines(); ++i) {
            Handle(Geom_Curve) line = cross.Line(i);
            for (const Toucher* t : {&t1, &t2})
                if (t->circular)
                    if (Handle(Geom_Curve) round = coaxial_circle(line, t->circ, 1e-7 * (1 + radius)); !round.IsNull())
                        line = round;
            paths.push_back(line);
        }
    }
    // The standing station nearest the help point, over every path.
    const int samples = 64;
    double best = -1, at = 0, lo = 0, hi = 0;
    Handle(Geom_Curve) path;
    std::vector<bool> used(paths.size(), false);
    size_t chosen = 0;
    std::vector<char> stood, chosen_stood;  // which samples of a path, and of the chosen one, stand
    for (size_t i = 0; i < paths.size(); ++i) {
        const Handle(Geom_Curve)& c = paths[i];
        double u0, u1;
        range_of(c, body, u0, u1);
        if (!(u1 > u0)) continue;
        stood.assign(samples + 1, 0);
        bool nearer = false;
        for (int k = 0; k <= samples; ++k) {
            double t = u0 + (u1 - u0) * k / samples;
            Station s;
            if (!stands(body, t1, t2, convexity, radius, c->Value(t), s)) continue;
            stood[k] = 1;
            double d = s.c.Distance(help);
            if (best < 0 || d < best) {
                best = d;
                at = t;
                path = c;
                chosen = i;
                lo = u0;
                hi = u1;
                nearer = true;
            }
        }
        if (nearer) chosen_stood = stood;
    }
    if (best < 0) return KIT_BLEND_NO_PAIR;
    used[chosen] = true;
    const gp_Pnt nearest = path->Value(at);
    Handle(Geom_Curve) basis = basis_of(path);
    // Out to where the ball stops standing, each way: the last standing sample, then halving.
    // A circle is followed across its seam, once round at most.
    double step = (hi - lo) / samples, period = 0;
    const double sampled_from = lo, sampled_step = step;
    if (basis->IsPeriodic()) {
        path = basis;
        period = basis->Period();
        lo = at - period;
        hi = at + period;
    }
    Station s;
    auto ok = [&](double t) { return stands(body, t1, t2, convexity, radius, path->Value(t), s); };
    // A periodic path sampled over one period is walked on its samples again, a period on or
    // back: their answers are taken as found.
    const bool resampled = period > 0 && std::abs(samples * sampled_step - period) <= 1e-12 * period;
    auto walked = [&](double t) {
        if (resampled) {
            const double j = (t - sampled_from) / sampled_step, k = std::round(j);
            if (std::abs(j - k) <= 1e-9) return chosen_stood[((long(k) % samples) + samples) % samples] != 0;
        }
        return ok(t);
    };
    double ends[2];
    for (;;) {
        for (int way : {1, 0}) {
            double sign = way ? 1 : -1, good = at;
            double bound = way ? hi : period > 0 ? std::max(lo, ends[1] - period) : lo;
            while (std::abs(bound - good) > 1e-12 && walked(good + sign * std::min(step, std::abs(bound - good))))
                good += sign * std::min(step, std::abs(bound - good));
            double bad = std::abs(bound - good) > 1e-12 ? good + sign * std::min(step, std::abs(bound - good)) : good;
            for (int k = 0; k < 48 && std::abs(bad - good) > 1e-13 * (1 + std::abs(good)); ++k) {
                double mid = 0.5 * (good + bad);
                (ok(mid) ? good : bad) = mid;
            }
            ends[way] = good;
        }
        if (period > 0 || !run_on(body, t1, t2, convexity, radius, paths, used, ends, path)) break;
        range_of(path, body, lo, hi);
        step = (hi - lo) / samples;
        GeomAPI_ProjectPointOnCurve back(nearest, path);
        if (!back.NbPoints()) return KIT_BLEND_NO_PAIR;
        at = back.LowerDistanceParameter();
    }
    if (!(ends[1] - ends[0] > 1e-9 * (1 + std::abs(ends[0])))) return KIT_BLEND_NO_PAIR;
    spine.curve = path;
    spine.first = ends[0];
    spine.last = ends[1];
    // The contacts kept find the entities again: at a station whose contacts are on no other
    // edge or face, the middle one if it will do.
    const TopoDS_Shape* entity[2] = {&first, &second};
    for (double f : {0.5, 0.4, 0.6, 0.3, 0.7}) {
        if (!ok(ends[0] + f * (ends[1] - ends[0]))) continue;
        bool found = true;
        for (int k = 0; k < 2 && found; ++k)
            found = pair_entity_at(shape, entity[k]->ShapeType() == TopAbs_FACE, k ? s.b : s.a).IsSame(*entity[k]);
        if (!found && f != 0.5) continue;
        spine.touch[0] = s.a;
        spine.touch[1] = s.b;
        if (found) break;
    }
    if (!ok(0.5 * (ends[0] + ends[1]))) return KIT_BLEND_NO_PAIR;
    // A closed free-form edge and a sphere or a torus once round only: along part of the way
    // the fill's Booleans would meet the ball's sweep with the face itself, losing the body.
    if ((t1.closed_free || t2.closed_free) && (on_sphere_or_torus(t1) || on_sphere_or_torus(t2)) && !once_round(spine))
        return KIT_BLEND_PAIR_KIND;
    return 0;
}

}  // namespace kit
