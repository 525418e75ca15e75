// Conic rounds, points on the faces: projections onto the faces' surfaces (one kept per
// B-spline surface), whether a point lies inside a face, outward normals, pieces of a face's
// surface about a point.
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
#include <Geom2d_Curve.hxx>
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
#include <Precision.hxx>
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

// Finds the foot of a point on a face's surface and builds the other answers from it: inside or
// not, outward normal, signed height, a patch of surface around the point. Requests pass through
// on_surface, which brings the point into the surface's own frame and uses a projector from held
// for B-spline and extrusion surfaces, or a one-off kernel projection for the rest. inside then
// asks a classifier kept in outlines, while outward takes the normal at the foot. Both lists
// belong to the calling thread, hold at most 16 entries and run from least to most recently used.
thread_local std::vector<Projection> kit::conic::held;
thread_local std::vector<Outline> kit::conic::outlines;

namespace {

// The projector kept for the surface, made on first asking.
Projection& projector(const Handle(Geom_Surface)& s) {
    for (std::size_t i = 0; i < held.size(); ++i)
        if (held[i].surface == s) {
            // Moves the entry found to the back and keeps the order of the others: with A B C D
            // and i = 1 the list becomes A C D B. The front is therefore the one unused for
            // longest, and it is dropped first.
            std::rotate(held.begin() + i, held.begin() + i + 1, held.end());
            return held.back();
        }
    if (held.size() >= 16) held.erase(held.begin());
    Projection made{s, nullptr, nullptr};
    // An extrusion of a curve without bounds (a line) is left to the kernel.
    auto swept = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s);
    if (!swept.IsNull() && !Precision::IsInfinite(swept->BasisCurve()->FirstParameter()) &&
        !Precision::IsInfinite(swept->BasisCurve()->LastParameter()))
        made.along = std::make_unique<ExtrusionFoot>(swept);
    else {
        double u0, u1, v0, v1;
        s->Bounds(u0, u1, v0, v1);
        made.on = std::make_unique<GeomAPI_ProjectPointOnSurf>();
        // Building the search tree is the costly part. It is done once here, and each later point
        // needs only a Perform.
        made.on->Init(s, u0, u1, v0, v1, Extrema_ExtAlgo_Tree);
    }
    held.push_back(std::move(made));
    return held.back();
}

// The face's polygon classifier, made on first asking; the band 1e-6 of its parameters (the
// polygons' own sag where that is more).
const IntTools_FClass2d& outline(const TopoDS_Face& f) {
    for (std::size_t i = 0; i < outlines.size(); ++i)
        if (outlines[i].face.IsEqual(f)) {
            std::rotate(outlines.begin() + i, outlines.begin() + i + 1, outlines.end());
            // The classifier sits on the heap behind its own pointer, so rotating the list doesn't
            // move it; the reference holds until the entry is dropped.
            return *outlines.back().fast;
        }
    if (outlines.size() >= 16) outlines.erase(outlines.begin());
    outlines.push_back({f, std::make_unique<IntTools_FClass2d>(f, 1e-6)});
    return *outlines.back().fast;
}

}  // namespace

namespace kit::conic {

// Prepares the ascending parameters at which perform looks for turns of the distance. They start
// at u0 and end at u1, and two minima falling between the same neighbours may be seen as one or
// missed.
ExtrusionFoot::ExtrusionFoot(const Handle(Geom_SurfaceOfLinearExtrusion)& s)
    : basis(s->BasisCurve()), way(s->Direction().XYZ()) {
    u0 = basis->FirstParameter();
    u1 = basis->LastParameter();
    periodic = basis->IsPeriodic();
    // Eight samples a span between a B-spline's knots, else 64.
    std::vector<double> joins{u0, u1};
    if (auto spline = Handle(Geom_BSplineCurve)::DownCast(basis); !spline.IsNull()) {
        joins.clear();
        for (int i = 1; i <= spline->NbKnots(); ++i)
            if (double k = spline->Knot(i); k >= u0 && k <= u1 && (joins.empty() || k > joins.back()))
                joins.push_back(k);
        // The range may start or end between knots; its ends are added so the samples cover all of
        // it.
        if (joins.empty() || joins.front() > u0) joins.insert(joins.begin(), u0);
        if (joins.back() < u1) joins.push_back(u1);
    }
    // Two joins mean a single span. Knots 0, 1, 3 give steps of 0.125 up to 1 and of 0.25 up to 3,
    // 17 samples with the closing u1.
    const int each = joins.size() == 2 ? 64 : 8;
    for (std::size_t j = 0; j + 1 < joins.size(); ++j)
        for (int i = 0; i < each; ++i) at.push_back(joins[j] + (joins[j + 1] - joins[j]) * i / each);
    at.push_back(u1);
}

// Half the derivative by u of the squared distance from p to the ruling through the curve's point
// at u; second gets the derivative of that. Dropping the part of w along way turns the surface
// problem into one on a curve. With way (0,0,1), curve (u,0,0) and p (3,4,5), w is (u-3,-4,0), the
// slope u-3 and the second value 1, so the foot is at u = 3.
double ExtrusionFoot::slope(const gp_XYZ& p, double u, double* second) const {
    gp_Pnt c;
    gp_Vec d1, d2;
    basis->D2(u, c, d1, d2);
    gp_XYZ w = c.XYZ() - p, t = d1.XYZ();
    w -= w.Dot(way) * way;
    if (second) *second = t.SquareModulus() - std::pow(t.Dot(way), 2) + w.Dot(d2.XYZ());
    return w.Dot(t);
}

// Chooses u by the distance across way alone, then reads v off along way, so v isn't held to
// bounds. Continuing the example at slope, u = 3 gives distance 4 and v = 5. Returns false, with
// the outputs untouched, only for a periodic curve on which no turn was found.
bool ExtrusionFoot::perform(const gp_Pnt& p, double& u, double& v, double& distance) const {
    const gp_XYZ x = p.XYZ();
    auto off = [&](double t) {
        gp_XYZ w = basis->Value(t).XYZ() - x;
        return (w - w.Dot(way) * way).Modulus();
    };
    const std::size_t n = at.size();
    std::vector<double> g(n);
    for (std::size_t i = 0; i < n; ++i) g[i] = slope(x, at[i]);
    bool found = false;
    auto take = [&](double t) {
        double d = off(t);
        if (!found || d < distance) {
            found = true;
            distance = d;
            u = t;
        }
    };
    // An open curve's ends: the nearest point may be one.
    if (!periodic) {
        take(u0);
        take(u1);
    }
    // Between samples where the distance turns from falling to rising (a periodic curve's
    // samples run on to u1, a period on, its seam between two): bracketed Newton steps, halving
    // where a step leaves the bracket.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Zero counts on the left side only, so a minimum exactly on a sample is taken once, by
        // the interval that starts there.
        if (!(g[i] <= 0 && g[i + 1] > 0)) continue;
        double lo = at[i], hi = at[i + 1], t = 0.5 * (lo + hi);
        for (int k = 0; k < 60; ++k) {
            double second, h = slope(x, t, &second);
            if (h == 0) break;
            (h < 0 ? lo : hi) = t;
            // Where second isn't positive, Newton would head for a maximum or divide by zero, so
            // the bracket is halved instead.
            double next = second > 0 ? t - h / second : 0.5 * (lo + hi);
            if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
            const bool settled = std::abs(next - t) <= 1e-15 * (1 + std::abs(t));
            t = next;
            if (settled || hi - lo <= 1e-15 * (1 + std::abs(t))) break;
        }
        // On a periodic curve u1 is the same point as u0; this keeps the answer below u1.
        if (periodic && t >= u1) t -= u1 - u0;
        take(t);
    }
    if (!found) return false;
    v = (x - basis->Value(u).XYZ()).Dot(way);
    return true;
}

bool on_surface(const TopoDS_Face& f, const gp_Pnt& p, gp_Pnt2d& uv, double& distance) {
    TopLoc_Location at;
    // Taken without the face's location, so faces that place one surface differently share one
    // projector.
    const Handle(Geom_Surface)& base = BRep_Tool::Surface(f, at);
    std::optional<GeomAPI_ProjectPointOnSurf> own;
    GeomAPI_ProjectPointOnSurf* on = nullptr;
    double scale = 1;
    gp_Pnt q = p;
    if (!base.IsNull() && (base->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) ||
                           base->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion)))) {
        Projection& kept = projector(base);
        if (!at.IsIdentity()) {
            const gp_Trsf& placed = at.Transformation();
            // The distance is measured in the surface's frame and must be scaled back: 3 there
            // under a factor of 2 is 6 in space. A mirroring can carry a negative factor, hence
            // the absolute value.
            scale = std::abs(placed.ScaleFactor());
            q = p.Transformed(placed.Inverted());
        }
        if (kept.along) {
            double u, v;
            if (!kept.along->perform(q, u, v, distance)) return false;
            uv.SetCoord(u, v);
            distance *= scale;
            return true;
        }
        on = kept.on.get();
        on->Perform(q);
    } else
        on = &own.emplace(p, BRep_Tool::Surface(f));
    if (on->NbPoints() == 0) return false;
    double u, v;
    on->LowerDistanceParameters(u, v);
    uv.SetCoord(u, v);
    distance = scale * on->LowerDistance();
    return true;
}

// Marks directions in which the surface closes on itself without being periodic. There a parameter
// past the end has to be brought round by hand.
Seams::Seams(const Handle(Geom_Surface)& s) {
    s->Bounds(u0, u1, v0, v1);
    round_u = !s->IsUPeriodic() && s->IsUClosed();
    round_v = !s->IsVPeriodic() && s->IsVClosed();
}

// Shifts by one range at most: on 0 to 10, 10.5 becomes 0.5, but 25 becomes 15 and is still
// outside.
void Seams::wrap(double& x, double& y) const {
    if (round_u && x < u0) x += u1 - u0;
    if (round_u && x > u1) x -= u1 - u0;
    if (round_v && y < v0) y += v1 - v0;
    if (round_v && y > v1) y -= v1 - v0;
}

// Works out the seams on each call; for many points on one surface, build Seams once and use the
// other overload.
double foot_near(const Handle(Geom_Surface)& s, const gp_Pnt& p, double& x, double& y, gp_Pnt& q, gp_Vec& normal) {
    return foot_near(s, Seams(s), p, x, y, q, normal);
}

// Gauss-Newton from the guess in x and y, which must start near the foot and are overwritten. Each
// step solves the 2 by 2 system for the move in the tangent plane that best covers q to p. Nothing
// clamps x and y to the bounds, so they may run past an open border. The normal returned is
// neither unit length nor turned to a face's orientation.
double foot_near(const Handle(Geom_Surface)& s, const Seams& seams, const gp_Pnt& p, double& x, double& y, gp_Pnt& q,
                 gp_Vec& normal) {
    gp_Vec su, sv;
    for (int k = 0; k < 30; ++k) {
        s->D1(x, y, q, su, sv);
        gp_Vec r(q, p);
        double a11 = su.Dot(su), a12 = su.Dot(sv), a22 = sv.Dot(sv), det = a11 * a22 - a12 * a12;
        // Stops where the two tangents are parallel or one vanishes, as the step would divide by
        // zero; written so that a NaN stops it too.
        if (!(std::abs(det) > 1e-300)) break;
        double dx = (a22 * r.Dot(su) - a12 * r.Dot(sv)) / det, dy = (a11 * r.Dot(sv) - a12 * r.Dot(su)) / det;
        x += dx;
        y += dy;
        seams.wrap(x, y);
        if (std::abs(dx) + std::abs(dy) < 1e-15 * (1 + std::abs(x) + std::abs(y))) break;
    }
    // The last step moved x and y after q was computed, so the point and tangents are taken again
    // to match them.
    s->D1(x, y, q, su, sv);
    normal = su.Crossed(sv);
    return q.Distance(p);
}

// Like on_surface, but the foot may lie past the surface's border, so uv can fall outside its
// bounds.
bool on_extended(const TopoDS_Face& f, const gp_Pnt& p, gp_Pnt2d& uv, double& distance) {
    if (!on_surface(f, p, uv, distance)) return false;
    Handle(Geom_Surface) s = BRep_Tool::Surface(f);
    if (!(s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) || s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) ||
        distance < 1e-12)
        return true;
    double x = uv.X(), y = uv.Y();
    gp_Pnt q;
    gp_Vec normal;
    const double off = foot_near(s, p, x, y, q, normal);
    // The refined foot counts only if it is nearer; an iteration that wandered off leaves the
    // projection's answer standing.
    if (off < distance) {
        uv.SetCoord(x, y);
        distance = off;
    }
    return true;
}

}  // namespace kit::conic

namespace {

// Whether the point lies on a seam of the face, which runs inside it.
bool on_seam(const TopoDS_Face& f, const gp_Pnt& p) {
    for (TopExp_Explorer x(f, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        // An edge closed on the face borders it from both sides. Degenerated edges have no length
        // in space to measure against.
        if (!BRep_Tool::IsClosed(e, f) || BRep_Tool::Degenerated(e)) continue;
        double a, b;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, a, b);
        if (c.IsNull()) continue;
        GeomAPI_ProjectPointOnCurve on(p, c, a, b);
        if (on.NbPoints() > 0 && on.LowerDistance() < 1e-7) return true;
    }
    return false;
}

// The face's outward normal at the edge's parameter, by the edge's line on the face; null where
// the edge has no line on it over that parameter or the normal vanishes.
gp_Vec outward_along(const TopoDS_Face& f, const TopoDS_Edge& e, double t) {
    double a, b;
    const Handle(Geom2d_Curve) line = BRep_Tool::CurveOnSurface(e, f, a, b);
    // Reads the line at the edge's own parameter, so it relies on curve and line running in step.
    // The small slack lets rounding at the ends through.
    if (line.IsNull() || t < a - 1e-12 * (1 + std::abs(a)) || t > b + 1e-12 * (1 + std::abs(b))) return gp_Vec();
    const gp_Pnt2d uv = line->Value(t);
    gp_Pnt q;
    gp_Vec du, dv;
    BRep_Tool::Surface(f)->D1(uv.X(), uv.Y(), q, du, dv);
    gp_Vec n = du.Crossed(dv);
    if (!(n.Magnitude() > 1e-300)) return gp_Vec();
    if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
    return n.Normalized();
}

}  // namespace

namespace kit::conic {

// A point further than near from the surface is outside, and so is one on the border, except on a
// seam, which has the face on both sides.
bool inside(const TopoDS_Face& f, const gp_Pnt& p, double near) {
    gp_Pnt2d uv;
    double d;
    if (!on_surface(f, p, uv, d) || d > near) return false;
    TopAbs_State state = outline(f).Perform(uv, Standard_False);
    // The polygon test is quick but reports ON for a whole band along the border; only those
    // points pay for the exact classifier with its narrower 1e-9.
    if (state == TopAbs_ON) state = BRepClass_FaceClassifier(f, uv, 1e-9).State();
    return state == TopAbs_IN || (state == TopAbs_ON && on_seam(f, p));
}

// A unit vector, or a zero one when there is no foot or the normal vanishes there, so callers must
// test its length.
gp_Vec outward(const TopoDS_Face& f, const gp_Pnt& p, bool extended) {
    gp_Pnt2d uv;
    double d;
    if (!(extended ? on_extended(f, p, uv, d) : on_surface(f, p, uv, d))) return gp_Vec();
    gp_Pnt q;
    gp_Vec du, dv;
    BRep_Tool::Surface(f)->D1(uv.X(), uv.Y(), q, du, dv);
    gp_Vec n = du.Crossed(dv);
    if (n.Magnitude() < 1e-300) return gp_Vec();
    if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
    return n.Normalized();
}

// Signed height over the surface, positive on the outward side: for a plane z = 0 facing up,
// (1,2,-3) gives -3. Zero also comes back when there is no projection or no normal.
double beyond_surface(const TopoDS_Face& f, const gp_Pnt& p) {
    GeomAPI_ProjectPointOnSurf project(p, BRep_Tool::Surface(f));
    if (project.NbPoints() == 0) return 0;
    gp_Vec n = outward(f, p);
    return gp_Vec(project.NearestPoint(), p).Dot(n);
}

TopoDS_Face surface_piece(const TopoDS_Face& f, const gp_Pnt& p, double half) {
    BRepAdaptor_Surface a(f);
    if (a.GetType() == GeomAbs_Plane) {
        gp_Pln at = a.Plane();
        // The square is centred on p itself, so for a point off the plane the piece is parallel to
        // the face, not in it.
        at.SetLocation(p);
        TopoDS_Face piece = BRepBuilderAPI_MakeFace(at, -half, half, -half, half).Face();
        if (gp_Vec(at.Axis().Direction()).Dot(outward(f, p)) < 0) piece.Reverse();
        return piece;
    }
    gp_Pnt2d uv;
    double d;
    if (!on_surface(f, p, uv, d)) return TopoDS_Face();
    Handle(Geom_Surface) g = BRep_Tool::Surface(f);
    gp_Pnt q;
    gp_Vec su, sv;
    g->D1(uv.X(), uv.Y(), q, su, sv);
    // The speeds divide half below, so a pole or other collapsed point gives a null face, which
    // callers must expect.
    if (!(su.Magnitude() > 0) || !(sv.Magnitude() > 0)) return TopoDS_Face();
    double lo[2], hi[2], u0, u1, v0, v1;
    g->Bounds(u0, u1, v0, v1);
    const double at[2] = {uv.X(), uv.Y()}, speed[2] = {su.Magnitude(), sv.Magnitude()};
    const double bound_lo[2] = {u0, v0}, bound_hi[2] = {u1, v1};
    for (int i = 0; i < 2; ++i) {
        // Turns a length into a parameter step by the speed at the foot: half 2 at speed 4 gives
        // 0.5. On a surface of uneven speed the real size differs.
        double reach = half / speed[i];
        bool periodic = i == 0 ? g->IsUPeriodic() : g->IsVPeriodic();
        // At most 0.9 of a period in all, so the piece never meets itself.
        if (periodic) reach = std::min(reach, 0.45 * (i == 0 ? g->UPeriod() : g->VPeriod()));
        lo[i] = at[i] - reach;
        hi[i] = at[i] + reach;
        if (!periodic) {
            // Without a period the piece ends at the surface's border and may reach less than half
            // on that side.
            lo[i] = std::max(lo[i], bound_lo[i]);
            hi[i] = std::min(hi[i], bound_hi[i]);
        }
    }
    // On a surface of its own: sharing the face's, an edge the piece came to share with a face
    // split along the surface's seam took the piece's side of the period on that face too.
    BRepBuilderAPI_MakeFace make(Handle(Geom_Surface)::DownCast(g->Copy()), lo[0], hi[0], lo[1], hi[1],
                                 Precision::Confusion());
    if (!make.IsDone()) return TopoDS_Face();
    TopoDS_Face piece = make.Face();
    if (f.Orientation() == TopAbs_REVERSED) piece.Reverse();
    return piece;
}

// Compares outward normals at seven inner points, from 1/8 to 7/8 of the edge; the ends aren't
// tested. Faces that touch but fold back have opposite normals and count as not smooth.
bool smooth_across(const TopoDS_Face& f, const TopoDS_Face& g, const TopoDS_Edge& e) {
    BRepAdaptor_Curve c(e);
    const double a = c.FirstParameter(), b = c.LastParameter();
    for (int j = 1; j < 8; ++j) {
        const double t = a + (b - a) * j / 8;
        gp_Pnt q = c.Value(t);
        // Where the edge's line on the face gives the point's parameters there, by them: a
        // projection onto a surface of many poles first builds the kernel's tree of it.
        gp_Vec m = outward_along(f, e, t), n = outward_along(g, e, t);
        if (!(m.Magnitude() > 0)) m = outward(f, q);
        if (!(n.Magnitude() > 0)) n = outward(g, q);
        // The limit allows about 1.4e-5 radians between the normals, as the cosine is near 1 -
        // angle²/2. A normal that can't be found counts as not smooth.
        if (!(m.Magnitude() > 0) || !(n.Magnitude() > 0) || m.Dot(n) < 1 - 1e-10) return false;
    }
    return true;
}

}  // namespace kit::conic
