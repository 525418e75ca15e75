// Rolling-ball rounds between two entities of a body that share no edge, faces or straight
// edges: the ball's centre runs along the intersection of the faces' offsets by the radius and
// the tubes of the radius about the edges; the material between the ball and the body is cut
// away or filled along that path.
//
// Decisions kept here:
// - The ball touches an edge at the foot of its centre on the edge's line, inside the edge.
// - The tool is a wedge from the centre through both contacts reaching past the body, less the
//   ball's sweep; of it only the pieces out of the body (a fill) or in it (a cut) that the
//   ball's sweep bounds are taken, so that nothing else of the body is touched.
// - Straight paths sweep the wedge as a prism and the ball as a cylinder, circular paths as a
//   revolution and a torus (about a circle no wider than the ball, the wedge's section less
//   the ball's disc turned); any other path, once round, lofts the wedge through its sections
//   at stations along the path and sweeps the ball as a tube about it; about a closed edge on
//   a periodic curve, with a plane, a cylinder or a cone, the path is fitted periodic with few
//   knots, the wedge's sides are ruled through the path and the contacts exactly and the tube
//   is swept a span of the path at a time. A closed edge on a curve not periodic, such as the
//   section a Boolean makes (of high degree, many knots and bent only once continuously), is
//   taken so when it runs along a periodic iso line of one of its faces within its tolerance:
//   that line is its curve for the path and the contacts, and the tool is split by a copy of
//   the body holding the line as the edge's curve, the kernel's intersections along the
//   section being many times slower. A plane cutting a prism over a periodic B-spline aslant leaves
//   an edge along no iso line: the section is the profile moved along the prism's direction onto
//   the plane, an affine image, so the profile's poles so moved, on its knots and weights, give it
//   exactly as a periodic curve, taken as the iso line is where the edge runs within its tolerance
//   along it; its line on the prism (u, v(u)) is the B-spline of the Greville abscissae and the
//   moved poles' heights (a rational profile's by projection). Cut by a face of any other surface,
//   a drum say, the section is no such image: the height v(u) where the prism's line over
//   profile(u) meets the surface is fitted on the profile's basis, its degree raised by two at most
//   and then its spans halved until within a hundredth of the edge's tolerance, and the section is
//   the prism's surface at (u, v(u)), the profile's poles moved by the fitted heights, taken so
//   too. Else a B-spline clamped at its ends, closed and tangent across them (a closed spline drawn
//   through its poles or points), is taken as the same curve periodic, its closing knot of the
//   degree's multiplicity: the path's joint there, where the edge's bend jumps, as at any knot
//   where only the edge's tangent runs on. On a
//   cylinder the ball's centre runs on the cylinder's offset, so its contacts there lie along
//   the path scaled about the axis across it; the path is no longer flat, so the tube's
//   section keeps to its principal normal rather than turning about a plane's, and the tube's
//   ends are sewn together. On a cone the centre
//   runs on the cone's offset, a cone of the same axis and angle, whose normal from any point
//   of it meets the axis at a point linear in it: the path's poles moved a share of the way
//   toward those points, or away, rule the wedge's side along the normals through the
//   contacts. A cone is taken on the half of it the face lies on. On a free-form face the
//   contacts are the feet of the path's points on the face's surface, fitted on the path's own
//   knots (its spans cut alike until they fit), so that each ruling of the wedge's side runs
//   from the path to its contact along the face's normal; fitted apart on their own parameters
//   they would pair each point of the path with a contact slid along. A face of revolution is
//   taken so too, and an extrusion and an offset surface, and so are a sphere and a torus: for the
//   Booleans a copy of the body has that face on the surface of revolution of its meridian, of the
//   same parameters, put back on the sphere or torus after; the kernel splits a sphere's face
//   wrongly where the ball's sweep touches it along the contacts, and its join loses part of the
//   body so. With a sphere or a torus a ball rolling only part of the way round is refused. The
//   offset of a face unbounded one way is trimmed to the face's span there and as far again each
//   side, where the kernel's meeting of the ball's ring with it is sound, and its feet are looked
//   for over the same span. On a face of B-spline knots, an extrusion of a spline, a B-spline
//   surface or the offset of one, the path bends anew where its foot crosses a knot line: it is
//   jointed there too, with the edge's knots, its spans otherwise a thousand. Once round, the
//   result is asked at stations
//   for the material between the ball and the body, half-way out along rays between the
//   contacts. With a straight edge no
//   ball rolls once round unless the closed edge lies within its width of the line; such a
//   pair is refused as no pair. Such a path with ends
//   runs on past the body, which trims a cut; a fill stops at the faces its ball leaves the
//   body across, past a plane by a block, past any other face by splitting at its surface,
//   a free-form one extended past the body first; where its ball meets a third face of the body
//   first, or rolls off an edge onto one of the edge's faces, it ends in the ball's normal plane
//   there, the corner past the ball left as it was. So too where the ball's contact comes to the
//   end of the edge it touches and the body goes on along the edge's curve past it (half of a
//   circle split in two, the ball rolling on along the other half): the entities given end
//   there, and a fill of the next edge made alike meets this one in that plane. A path the
//   kernel's intersection splits at its surfaces' seams is joined again where the ball stands
//   on across the join.
//   About a straight edge the ball's centre runs on a cylinder, about a circle on a torus;
//   along an edge of any other curve its path is marched and fitted.
#include "internal/kit_pair.h"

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

namespace {

// A face or an edge the ball touches, and the locus of the ball's centre about it, a surface
// for a face and a straight or circular edge; the ball's path along an edge of any other curve
// is marched.
struct Toucher {
    TopoDS_Face f;
    TopoDS_Edge e;
    gp_Lin line;  // a straight edge's line, its parameters those of the edge
    bool circular = false;
    gp_Circ circ;  // a circular edge's circle, its parameters those of the edge
    Handle(Geom_Curve) curve;  // an edge's curve, placed, when neither straight nor circular
    double from = 0, to = 0;
    double reach_from = 0, reach_to = 0;  // an open edge's curve, run on past its ends
    bool closed_free = false;  // a closed edge neither straight nor circular nor a conic
    TopoDS_Face iso_face;  // the face whose periodic iso line or section a closed edge not periodic is taken on
    Handle(Geom2d_Curve) iso_uv;  // that curve's line in the face's parameters, on the curve's parameters
    std::vector<TopoDS_Face> beside;  // an edge's faces
    Handle(Geom_Surface) surface;
    Handle(Geom_Surface) locus;
};

Handle(Geom_Curve) basis_of(Handle(Geom_Curve) c) {
    while (auto t = Handle(Geom_TrimmedCurve)::DownCast(c)) c = t->BasisCurve();
    return c;
}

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

// The section of a surface of linear extrusion of a periodic B-spline by another face of an
// edge across it, on the profile's parameters (run back, c - s, where `back`): each pole moved
// along the direction by its height. An affine map of a B-spline, rational or not, is the
// B-spline of its mapped poles with the same knots and weights; so, by a plane, the poles'
// heights onto the plane give the section exactly as the profile's image, and by any other
// surface heights on the profile's knots (refined) fitted to the surface give it as the
// prism's surface at (u, v(u)), v on the profile's own basis. Its line in the surface's
// parameters (u, v(u)) is the B-spline of the Greville abscissae and the poles' heights, over
// one period from the surface's u0; null for a rational profile, whose u is no such sum.
struct PrismSection {
    Handle(Geom_BSplineCurve) curve;
    Handle(Geom2d_Curve) uv;
};

// The section of the heights given at the profile's poles, the direction d of unit length.
bool section_of(const Handle(Geom_BSplineCurve)& profile, const std::vector<double>& heights, const gp_Vec& d,
                bool back, double u0, PrismSection& out) {
    Handle(Geom_BSplineCurve) k = Handle(Geom_BSplineCurve)::DownCast(profile->Copy());
    Handle(Geom_BSplineCurve) moved = Handle(Geom_BSplineCurve)::DownCast(profile->Copy());
    for (int i = 1; i <= k->NbPoles(); ++i) moved->SetPole(i, k->Pole(i).Translated(d * heights[i - 1]));
    if (back) k->Reverse(), moved->Reverse();
    out.curve = moved;
    out.uv.Nullify();
    if (k->IsRational()) return true;
    // Both opened at s0 over one period, its knots moved onto s0's period; the opening is
    // linear in the poles, so the heights are those of the opened poles.
    const double c = profile->FirstParameter() + profile->LastParameter(), s0 = back ? c - u0 : u0;
    const double period = k->Period(), first = k->FirstParameter();
    const double origin = first + std::fmod(std::fmod(s0 - first, period) + period, period);
    Handle(Geom_BSplineCurve) open = Handle(Geom_BSplineCurve)::DownCast(k->Copy());
    Handle(Geom_BSplineCurve) open_moved = Handle(Geom_BSplineCurve)::DownCast(moved->Copy());
    for (const auto& o : {open, open_moved}) {
        o->SetOrigin(origin, 1e-12 * (1 + period));
        o->SetNotPeriodic();
    }
    if (std::abs(open->LastParameter() - open->FirstParameter() - period) > 1e-9 * (1 + period)) return true;
    if (open_moved->NbPoles() != open->NbPoles()) return true;
    const double shift = s0 - open->FirstParameter();
    TColStd_Array1OfReal knots = open->Knots();
    for (int i = knots.Lower(); i <= knots.Upper(); ++i) knots(i) += shift;
    TColStd_Array1OfReal flat = open->KnotSequence();
    for (int i = flat.Lower(); i <= flat.Upper(); ++i) flat(i) += shift;
    const int p = open->Degree();
    TColgp_Array1OfPnt2d poles(1, open->NbPoles());
    for (int i = 1; i <= open->NbPoles(); ++i) {
        double xi = 0;
        for (int j = i + 1; j <= i + p; ++j) xi += flat(flat.Lower() + j - 1);
        xi /= p;
        poles(i) = gp_Pnt2d(back ? c - xi : xi, gp_Vec(open->Pole(i), open_moved->Pole(i)).Dot(d));
    }
    out.uv = new Geom2d_BSplineCurve(poles, knots, open->Multiplicities(), p);
    return true;
}

// The prism's profile when it is a periodic B-spline, else null.
Handle(Geom_BSplineCurve) profile_of(const Handle(Geom_SurfaceOfLinearExtrusion)& prism) {
    auto profile = Handle(Geom_BSplineCurve)::DownCast(basis_of(prism->BasisCurve()));
    if (profile.IsNull() || !profile->IsPeriodic()) return Handle(Geom_BSplineCurve)();
    return profile;
}

bool prism_section(const Handle(Geom_SurfaceOfLinearExtrusion)& prism, const gp_Pln& plane, bool back, double u0,
                   PrismSection& out) {
    Handle(Geom_BSplineCurve) profile = profile_of(prism);
    if (profile.IsNull()) return false;
    const gp_Vec d(prism->Direction()), n(plane.Axis().Direction());
    if (std::abs(n.Dot(d)) < 1e-3) return false;
    const gp_XYZ o = plane.Location().XYZ();
    std::vector<double> heights;
    for (int i = 1; i <= profile->NbPoles(); ++i) heights.push_back(n.XYZ().Dot(o - profile->Pole(i).XYZ()) / n.Dot(d));
    return section_of(profile, heights, d, back, u0, out);
}

// The values at u of the basis functions of a periodic B-spline, rational or not, that are not
// nought there: p + 1 of them, from the pole `first` on (counted from 0, the next wrapping past
// the last pole to the first).
void basis_at(const Handle(Geom_BSplineCurve)& k, double u, int& first, std::vector<double>& value) {
    const int p = k->Degree();
    const TColStd_Array1OfReal& knots = k->Knots();
    const TColStd_Array1OfInteger& mults = k->Multiplicities();
    int index = 0;
    double at = u;
    BSplCLib::LocateParameter(p, knots, &mults, u, Standard_True, index, at);
    std::vector<double> local(2 * p);
    BSplCLib::BuildKnots(p, index, Standard_True, knots, &mults, local[0]);
    first = BSplCLib::PoleIndex(p, index, Standard_True, mults);
    // Cox and de Boor's triangle on the span's knots local[p - 1], local[p].
    std::vector<double> left(p + 1), right(p + 1);
    value.assign(p + 1, 0);
    value[0] = 1;
    for (int j = 1; j <= p; ++j) {
        left[j] = at - local[p - j];
        right[j] = local[p - 1 + j] - at;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            const double share = value[r] / (right[r + 1] + left[j - r]);
            value[r] = saved + right[r + 1] * share;
            saved = left[j - r] * share;
        }
        value[j] = saved;
    }
    if (k->IsRational()) {
        double sum = 0;
        for (int r = 0; r <= p; ++r) sum += value[r] *= k->Weight((first + r) % k->NbPoles() + 1);
        for (double& x : value) x /= sum;
    }
}

// The prism's height v over profile(u) where its line meets the surface: by Newton's steps on
// (v, s, t), the line's point and the surface's alike, from the start given.
bool meet_line(const Handle(Geom_BSplineCurve)& profile, const gp_Vec& d, const Handle(Geom_Surface)& surface,
               double u, double& v, gp_Pnt2d& st) {
    const gp_Pnt p = profile->Value(u);
    for (int i = 0; i < 30; ++i) {
        gp_Pnt q;
        gp_Vec su, sv;
        surface->D1(st.X(), st.Y(), q, su, sv);
        const gp_Vec miss(p.Translated(d * v), q);  // toward the surface
        const double det = d.Dot(su.Crossed(sv));
        if (std::abs(det) < 1e-12 * (1 + su.Magnitude() * sv.Magnitude())) return false;
        // d dv - su ds - sv dt = miss
        const double dv = miss.Dot(su.Crossed(sv)) / det;
        const double ds = -d.Dot(miss.Crossed(sv)) / det, dt = -d.Dot(su.Crossed(miss)) / det;
        v += dv;
        st.SetCoord(st.X() + ds, st.Y() + dt);
        if (miss.Magnitude() < 1e-13 * (1 + p.XYZ().Modulus())) return true;
    }
    return false;
}

// The heights at the poles of the profile of the prism's section by a surface the closed edge
// runs along, by least squares over points of each span where the prism's lines meet the
// surface, until within `fit` of those at points between: the profile's degree raised by two
// at most, then the spans that stray halved; the profile is given back so raised and cut. The
// meetings start from the edge's lines on the prism's face (pu, u its first coordinate, over
// [a, b]) and on the surface's face (ps).
bool fitted_heights(Handle(Geom_BSplineCurve)& profile, const gp_Vec& d, const Handle(Geom_Surface)& surface,
                    const Handle(Geom2d_Curve)& pu, const Handle(Geom2d_Curve)& ps, double a, double b, double fit,
                    std::vector<double>& heights) {
    const double ua = pu->Value(a).X(), ub = pu->Value(b).X();
    const double period = profile->Period();
    if (std::abs(std::abs(ub - ua) - period) > 1e-9 * (1 + period)) return false;
    // The height over u, started from the edge's point there, its parameter found by halving.
    auto height = [&](double u, double& v) {
        const double w = std::min(ua, ub) + std::fmod(std::fmod(u - std::min(ua, ub), period) + period, period);
        double lo = a, hi = b;
        for (int i = 0; i < 40; ++i) {
            const double mid = 0.5 * (lo + hi);
            ((pu->Value(mid).X() < w) == (ua < ub) ? lo : hi) = mid;
        }
        const double t = 0.5 * (lo + hi);
        v = pu->Value(t).Y();
        gp_Pnt2d st = ps->Value(t);
        return meet_line(profile, d, surface, w, v, st);
    };
    Handle(Geom_BSplineCurve) k = Handle(Geom_BSplineCurve)::DownCast(profile->Copy());
    const int raised = std::min(k->Degree() + 2, int(Geom_BSplineCurve::MaxDegree()));
    for (int round = 0; round < 8; ++round) {
        const int p = k->Degree(), n = k->NbPoles(), spans = k->NbKnots() - 1, each = 2 * (p + 1);
        math_Matrix normal(1, n, 1, n, 0.0);
        math_Vector right(1, n, 0.0);
        int first = 0;
        std::vector<double> value;
        for (int i = 1; i <= spans; ++i)
            for (int j = 0; j < each; ++j) {
                const double u = k->Knot(i) + (k->Knot(i + 1) - k->Knot(i)) * (j + 0.5) / each;
                double v = 0;
                if (!height(u, v)) return false;
                basis_at(k, u, first, value);
                for (int r = 0; r <= p; ++r) {
                    const int row = (first + r) % n + 1;
                    right(row) += value[r] * v;
                    for (int c = 0; c <= p; ++c) normal(row, (first + c) % n + 1) += value[r] * value[c];
                }
            }
        math_Gauss solve(normal);
        if (!solve.IsDone()) return false;
        math_Vector poles(1, n);
        solve.Solve(right, poles);
        // At points between: the fit against the line met, and the basis against the profile.
        std::vector<double> halve;
        for (int i = 1; i <= spans; ++i) {
            double worst = 0;
            for (int j = 0; j <= each; ++j) {
                const double u = k->Knot(i) + (k->Knot(i + 1) - k->Knot(i)) * j / each;
                double v = 0;
                if (!height(u, v)) return false;
                basis_at(k, u, first, value);
                double fitted = 0;
                gp_XYZ sum(0, 0, 0);
                for (int r = 0; r <= p; ++r) {
                    fitted += value[r] * poles((first + r) % n + 1);
                    sum += k->Pole((first + r) % n + 1).XYZ() * value[r];
                }
                if (!sum.IsEqual(k->Value(u).XYZ(), 1e-9 * (1 + sum.Modulus()))) return false;
                worst = std::max(worst, std::abs(fitted - v));
            }
            if (worst > fit) halve.push_back(0.5 * (k->Knot(i) + k->Knot(i + 1)));
        }
        if (halve.empty()) {
            profile = k;
            heights.clear();
            for (int i = 1; i <= n; ++i) heights.push_back(poles(i));
            return true;
        }
        if (p < raised) k->IncreaseDegree(p + 1);
        else
            for (double u : halve) k->InsertKnot(u, 1, 1e-12 * (1 + period));
    }
    return false;
}

// A B-spline clamped at its ends, closed there and tangent across them, the edge running over
// all of it and lying on it within the kernel's precision (as a closed spline drawn through its
// poles is, and not a section the kernel approximates): the same curve periodic, its closing
// knot of the degree's multiplicity, so that it passes through the closing pole as the clamped
// one does; its spans are the clamped one's. Null for any other.
Handle(Geom_BSplineCurve) periodic_of_clamped(const TopoDS_Edge& e, const Handle(Geom_Curve)& basis, double from,
                                              double to) {
    auto spline = Handle(Geom_BSplineCurve)::DownCast(basis);
    if (spline.IsNull() || spline->IsPeriodic() || spline->NbPoles() < 3) return nullptr;
    if (BRep_Tool::Tolerance(e) > 10 * Precision::Confusion()) return nullptr;
    const int p = spline->Degree(), n = spline->NbPoles(), m = spline->NbKnots();
    const double t0 = spline->FirstParameter(), t1 = spline->LastParameter(), slack = 1e-9 * (1 + t1 - t0);
    if (std::abs(from - t0) > slack || std::abs(to - t1) > slack) return nullptr;
    if (spline->Multiplicity(1) != p + 1 || spline->Multiplicity(m) != p + 1) return nullptr;
    if (spline->Pole(1).Distance(spline->Pole(n)) > Precision::Confusion()) return nullptr;
    if (spline->IsRational() && std::abs(spline->Weight(1) - spline->Weight(n)) > 1e-12 * spline->Weight(1))
        return nullptr;
    const gp_Vec d0 = spline->DN(t0, 1), d1 = spline->DN(t1, 1);
    if (d0.Magnitude() < gp::Resolution() || d1.Magnitude() < gp::Resolution() || d0.Angle(d1) > 1e-7) return nullptr;
    TColgp_Array1OfPnt poles(1, n - 1);
    TColStd_Array1OfReal weights(1, n - 1);
    for (int i = 1; i < n; ++i) poles.SetValue(i, spline->Pole(i)), weights.SetValue(i, spline->Weight(i));
    TColStd_Array1OfInteger mults = spline->Multiplicities();
    mults.SetValue(1, p);
    mults.SetValue(m, p);
    try {
        Handle(Geom_BSplineCurve) periodic =
            spline->IsRational() ? new Geom_BSplineCurve(poles, weights, spline->Knots(), mults, p, Standard_True)
                                 : new Geom_BSplineCurve(poles, spline->Knots(), mults, p, Standard_True);
        for (int k = 0; k <= 64; ++k) {
            const double u = t0 + (t1 - t0) * k / 64;
            if (periodic->Value(u).Distance(spline->Value(u)) > Precision::Confusion()) return nullptr;
        }
        return periodic;
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

// A closed edge on a curve not periodic, such as the section a Boolean makes, that runs once
// along a periodic curve of one of its faces: an iso-parametric line of the face which is
// periodic, or, on a surface of linear extrusion of a periodic B-spline, the surface's section
// by the edge's other face, a plane or a face of any other surface. That curve, the edge's within the edge's tolerance all along, its
// parameters over the edge and the edge's line on the face on them. False for any other.
bool periodic_iso(const TopoDS_Shape& shape, const TopoDS_Edge& e, Handle(Geom_Curve)& iso, double& from,
                  double& to, TopoDS_Face& on, Handle(Geom2d_Curve)& uv) {
    TopTools_IndexedDataMapOfShapeListOfShape faces;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
    const int i = faces.FindIndex(e);
    if (i <= 0) return false;
    double e0, e1;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, e0, e1);
    if (c.IsNull() || !BRep_Tool::SameParameter(e)) return false;
    const double tol = BRep_Tool::Tolerance(e);
    const int n = 128;
    for (const TopoDS_Shape& s : faces(i)) {
        const TopoDS_Face& f = TopoDS::Face(s);
        double a, b;
        Handle(Geom2d_Curve) p = BRep_Tool::CurveOnSurface(e, f, a, b);
        Handle(Geom_Surface) surface = BRep_Tool::Surface(f);
        if (p.IsNull() || surface.IsNull() || BRep_Tool::IsClosed(e, f)) continue;
        try {
            // Which of the face's parameters stays put along the edge.
            const gp_Pnt2d q0 = p->Value(a);
            bool fixed[2] = {true, true};
            for (int k = 1; k <= n; ++k) {
                const gp_Pnt2d q = p->Value(a + (b - a) * k / n);
                for (int d : {0, 1})
                    if (std::abs(q.Coord(d + 1) - q0.Coord(d + 1)) > 1e-9 * (1 + std::abs(q0.Coord(d + 1))))
                        fixed[d] = false;
            }
            Handle(Geom_Surface) base = surface;
            while (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(base)) base = t->BasisSurface();
            auto prism = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(base);
            // The edge's other face, for a section across the prism: a plane, or a face of any
            // other surface the section is fitted to.
            std::optional<gp_Pln> cut;
            TopoDS_Face across;
            if (!prism.IsNull() && !fixed[0] && !fixed[1])
                for (const TopoDS_Shape& g : faces(i))
                    if (!g.IsSame(f)) {
                        if (BRepAdaptor_Surface(TopoDS::Face(g)).GetType() == GeomAbs_Plane)
                            cut = BRepAdaptor_Surface(TopoDS::Face(g)).Plane();
                        else if (!BRep_Tool::IsClosed(e, TopoDS::Face(g)))
                            across = TopoDS::Face(g);
                    }
            if (cut) across.Nullify();
            if (fixed[0] == fixed[1] && !cut && across.IsNull()) continue;
            const int runs = fixed[0] ? 2 : 1;
            double u0 = q0.Coord(runs), u1 = p->Value(b).Coord(runs);
            const bool reversed = u1 < u0;
            Handle(Geom_Curve) line;
            Handle(Geom2d_Curve) pc;
            if (cut) {
                PrismSection section;
                if (!prism_section(prism, *cut, reversed, u0, section)) continue;
                line = section.curve;
                pc = section.uv;
            } else if (!across.IsNull()) {
                // Fitted within a hundredth of the edge's tolerance.
                double a2, b2;
                Handle(Geom2d_Curve) q = BRep_Tool::CurveOnSurface(e, across, a2, b2);
                Handle(Geom_Surface) other = BRep_Tool::Surface(across);
                Handle(Geom_BSplineCurve) profile = profile_of(prism);
                if (q.IsNull() || other.IsNull() || profile.IsNull()) continue;
                const gp_Vec d(prism->Direction());
                std::vector<double> heights;
                PrismSection section;
                if (!fitted_heights(profile, d, other, p, q, a, b, std::max(1e-2 * tol, 1e-10), heights) ||
                    !section_of(profile, heights, d, reversed, u0, section))
                    continue;
                line = section.curve;
                pc = section.uv;
            } else {
                line = fixed[0] ? surface->UIso(q0.X()) : surface->VIso(q0.Y());
                if (line.IsNull() || !basis_of(line)->IsPeriodic()) continue;
                if (reversed) line = line->Reversed();
            }
            if (reversed) {
                u0 = line->ReversedParameter(u0);
                u1 = line->ReversedParameter(u1);
            }
            if (std::abs(u1 - u0 - line->Period()) > 1e-9 * (1 + line->Period())) continue;
            // The edge's points, and those of the curve at the face's parameter there.
            bool near = true;
            for (int k = 0; k < 2 * n && near; ++k) {
                const double t = a + (b - a) * (k + 0.5) / (2 * n);
                const double u = p->Value(t).Coord(runs);
                near = c->Value(t).Distance(line->Value(reversed ? line->ReversedParameter(u) : u)) <= tol;
            }
            if (!near) continue;
            if (!cut && across.IsNull()) {
                // The line's parameter s at the face's parameters, c - s where it runs back.
                const double c0 = reversed ? line->ReversedParameter(0) : 0;
                const gp_Dir2d way = fixed[0] ? gp_Dir2d(0, reversed ? -1 : 1) : gp_Dir2d(reversed ? -1 : 1, 0);
                pc = new Geom2d_Line(fixed[0] ? gp_Pnt2d(q0.X(), c0) : gp_Pnt2d(c0, q0.Y()), way);
            } else {
                // Its line on the face on the section's parameters, the face's points on the section.
                for (int k = 0; k < 64 && !pc.IsNull(); ++k) {
                    const double s = u0 + (u1 - u0) * (k + 0.5) / 64;
                    const gp_Pnt2d q = pc->Value(s);
                    if (surface->Value(q.X(), q.Y()).Distance(line->Value(s)) > std::max(1e-3 * tol, 1e-10)) pc.Nullify();
                }
                if (pc.IsNull()) pc = GeomProjLib::Curve2d(line, u0, u1, surface);
                if (pc.IsNull()) continue;
            }
            on = f;
            iso = line;
            from = u0;
            to = u1;
            uv = pc;
            return true;
        } catch (const Standard_Failure&) {
            continue;
        }
    }
    return false;
}

// The entity as the shape holds it, a face with the orientation it has in its solid; 0, or
// the kit's error.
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

// The foot of c on an edge's line or circle and its parameter there, a circle's from the
// edge's first on; on any other curve, over the edge or the whole curve, the nearest foot of a
// perpendicular. False when c is on a circle's axis or no perpendicular falls.
bool foot(const Toucher& t, const gp_Pnt& c, double& u, gp_Pnt& at, bool bounded = false) {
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

// Where a ball centred at c touches the entity's line or surface, bounds aside.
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

// The setting the checks share: the shape's solid, its faces with their boxes.
struct Body {
    TopoDS_Shape solid;
    std::vector<std::pair<TopoDS_Face, Bnd_Box>> faces;
    double size = 1;
};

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

// A station of the ball: its centre and contacts, when the ball may stand there.
struct Station {
    gp_Pnt c, a, b;
};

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
    for (const auto& [face, box] : body.faces) {
        Bnd_Box reach = box;
        reach.Enlarge(r);
        if (reach.IsOut(c)) continue;  // too far to enter the ball
        BRepExtrema_DistShapeShape d(v, face);
        if (!d.IsDone()) return false;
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
            BRepExtrema_DistShapeShape d(v, face);
            if (!d.IsDone() || d.Value() < r - 1e-6 * (1 + r)) return false;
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
// the radius from it.
std::vector<gp_Pnt> centres_at(const Toucher& along, const Toucher& other, double r, double s) {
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
        for (int i = 1; i <= cross.NbPoints(); ++i) out.push_back(cross.Point(i));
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

// A closed free-form edge whose ball runs once round: the other entity a plane, a cylinder, a
// cone, a B-spline or Bezier face, a surface of revolution, an extrusion, an offset surface, a
// sphere or a torus (the last two once round only, see pair_spine), so that the ball's contacts
// and the wedge through them are swept exactly with its path, the free-form ones' by the feet of
// the path.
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

// The projection on the surface over its bounds, given back (u0, u1, v0, v1); one unbounded one
// way, as an extrusion is, is looked over the face's span there and as far again each side, past
// the ball of radius r.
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
// the centres half-way between them. Null when no ball stands.
Handle(Geom_Curve) marched_path(const Body& body, const Toucher& t1, const Toucher& t2, int convexity, double r,
                                const gp_Pnt& help) {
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
    for (int k = 0; k <= n; ++k) {
        at[k] = k < before ? std::max(along.reach_from, along.from - (before - k) * gap)
                : k > before + over ? std::min(along.reach_to, along.to + (k - before - over) * gap)
                                    : along.from + (along.to - along.from) * (k - before) / over;
        if (!closed || k < n) centres[k] = centres_at(along, other, r, at[k]);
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
        double best = -1;
        for (const gp_Pnt& q : centres_at(along, other, r, s))
            if (double d = q.Distance(from); d <= reach && (best < 0 || d < best)) best = d, c = q;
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

// The body with each closed edge taken on its face's iso line or section given that curve,
// placed on its faces as their curves, for splitting by: the kernel meets a tool along the line far faster
// than along the section it was made as. Null when the body so made is not valid.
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

bool once_round(const kit::PairSpine& spine);

// The entity a sphere's or a torus's face.
bool on_sphere_or_torus(const Toucher& t) {
    if (t.f.IsNull()) return false;
    const GeomAbs_SurfaceType kind = BRepAdaptor_Surface(t.f).GetType();
    return kind == GeomAbs_Sphere || kind == GeomAbs_Torus;
}

}  // namespace

namespace kit {

int pair_spine(const TopoDS_Shape& shape, const TopoDS_Shape& first, const TopoDS_Shape& second, int convexity,
               const gp_Pnt& help, double radius, PairSpine& spine) {
    Toucher t1, t2;
    if (int err = toucher_of(shape, first, convexity, radius, t1)) return err;
    if (int err = toucher_of(shape, second, convexity, radius, t2)) return err;
    if ((t1.closed_free || t2.closed_free) && !free_round(t1, t2))
        return out_of_reach(t1, t2, radius) ? KIT_BLEND_NO_PAIR : KIT_BLEND_PAIR_KIND;
    Body body = setting_of(shape, first);
    // The paths: where the loci meet, or the one marched along an edge of any curve.
    std::vector<Handle(Geom_Curve)> paths;
    if (!t1.curve.IsNull() || !t2.curve.IsNull()) {
        Handle(Geom_Curve) marched = marched_path(body, t1, t2, convexity, radius, help);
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
    for (size_t i = 0; i < paths.size(); ++i) {
        const Handle(Geom_Curve)& c = paths[i];
        double u0, u1;
        range_of(c, body, u0, u1);
        if (!(u1 > u0)) continue;
        for (int k = 0; k <= samples; ++k) {
            double t = u0 + (u1 - u0) * k / samples;
            Station s;
            if (!stands(body, t1, t2, convexity, radius, c->Value(t), s)) continue;
            double d = s.c.Distance(help);
            if (best < 0 || d < best) {
                best = d;
                at = t;
                path = c;
                chosen = i;
                lo = u0;
                hi = u1;
            }
        }
    }
    if (best < 0) return KIT_BLEND_NO_PAIR;
    used[chosen] = true;
    const gp_Pnt nearest = path->Value(at);
    Handle(Geom_Curve) basis = basis_of(path);
    // Out to where the ball stops standing, each way: the last standing sample, then halving.
    // A circle is followed across its seam, once round at most.
    double step = (hi - lo) / samples, period = 0;
    if (basis->IsPeriodic()) {
        path = basis;
        period = basis->Period();
        lo = at - period;
        hi = at + period;
    }
    Station s;
    auto ok = [&](double t) { return stands(body, t1, t2, convexity, radius, path->Value(t), s); };
    double ends[2];
    for (;;) {
        for (int way : {1, 0}) {
            double sign = way ? 1 : -1, good = at;
            double bound = way ? hi : period > 0 ? std::max(lo, ends[1] - period) : lo;
            while (std::abs(bound - good) > 1e-12 && ok(good + sign * std::min(step, std::abs(bound - good))))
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

namespace {

// The wedge's section at a station: the centre and the two rays through the contacts, out to
// the factor of the radius.
TopoDS_Face wedge_section(const Station& s, double factor) {
    gp_Pnt a = s.c.Translated(gp_Vec(s.c, s.a) * factor), b = s.c.Translated(gp_Vec(s.c, s.b) * factor);
    BRepBuilderAPI_MakePolygon polygon(s.c, a, b, Standard_True);
    return BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
}

// The wedge's section cut at the distance off the axis (through o, out the way from the axis
// to the section): the triangle's part out of it, and its far side with the cut; the section
// as it was when it stays short of the cut, null when the cut is not across one ray.
void clipped_section(const Station& s, double factor, const gp_Pnt& o, const gp_Vec& out, double off,
                     TopoDS_Face& section, TopoDS_Shape& far_side) {
    auto rho = [&](const gp_Pnt& p) { return gp_Vec(o, p).Dot(out) - off; };
    gp_Pnt corner[3] = {s.c, s.c.Translated(gp_Vec(s.c, s.a) * factor), s.c.Translated(gp_Vec(s.c, s.b) * factor)};
    // The one corner past the cut, its neighbours out of it.
    int past = -1;
    for (int k = 1; k < 3; ++k)
        if (rho(corner[k]) < 0) past = past < 0 ? k : 3;
    if (past < 0 && rho(corner[0]) > 0) return;
    section.Nullify();
    if (past < 1 || past > 2 || rho(corner[0]) <= 0 || rho(corner[3 - past]) <= 0) return;
    auto cut = [&](const gp_Pnt& in, const gp_Pnt& beyond) {
        double d0 = rho(in), d1 = rho(beyond);
        return in.Translated(gp_Vec(in, beyond) * (d0 / (d0 - d1)));
    };
    const gp_Pnt& kept = corner[3 - past];
    gp_Pnt on_far = cut(kept, corner[past]), on_ray = cut(s.c, corner[past]);
    BRepBuilderAPI_MakePolygon polygon;
    if (past == 2) {
        for (const gp_Pnt& p : {s.c, kept, on_far, on_ray}) polygon.Add(p);
    } else {
        for (const gp_Pnt& p : {s.c, on_ray, on_far, kept}) polygon.Add(p);
    }
    polygon.Close();
    if (!polygon.IsDone()) return;
    section = BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
    far_side = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(kept, on_far).Edge(),
                                       BRepBuilderAPI_MakeEdge(on_far, on_ray).Edge())
                   .Wire();
}

// The face lies on the ball's sweep: a cylinder or torus whose middle is at the radius from the
// path, or the sweep about a circle no wider than the ball.
bool on_ball(const TopoDS_Face& f, const Handle(Geom_Curve)& path, double r, double from, double to) {
    BRepAdaptor_Surface a(f);
    bool swept = path->DynamicType() != STANDARD_TYPE(Geom_Line) && path->DynamicType() != STANDARD_TYPE(Geom_Circle);
    if (swept ? a.GetType() == GeomAbs_Plane
              : a.GetType() != GeomAbs_Cylinder && a.GetType() != GeomAbs_Torus &&
                    a.GetType() != GeomAbs_SurfaceOfRevolution)
        return false;
    // Points of the face inside it, all at the radius from the path.
    int in = 0;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            double u = a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * (i + 0.5) / 5;
            double v = a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * (j + 0.5) / 5;
            if (BRepClass_FaceClassifier(f, gp_Pnt2d(u, v), 1e-9).State() != TopAbs_IN) continue;
            // Over the swept piece only: the rest of a closed path may pass nearer.
            GeomAPI_ProjectPointOnCurve near;
            if (swept) near.Init(a.Value(u, v), path, from, to);
            else near.Init(a.Value(u, v), path);
            if (!near.NbPoints() || std::abs(near.LowerDistance() - r) > 1e-6 * (1 + r)) return false;
            ++in;
        }
    return in > 0;
}

using kit::volume;

// The shape with each reversed solid made again forward of its shells reversed, the same
// faces: the Booleans take a reversed solid for its complement.
TopoDS_Shape forward_solids(const TopoDS_Shape& shape) {
    BRep_Builder builder;
    if (shape.ShapeType() == TopAbs_SOLID) {
        if (shape.Orientation() != TopAbs_REVERSED) return shape;
        TopoDS_Solid solid;
        builder.MakeSolid(solid);
        for (TopoDS_Iterator it(shape, Standard_False); it.More(); it.Next()) builder.Add(solid, it.Value().Reversed());
        return solid;
    }
    if (shape.ShapeType() != TopAbs_COMPOUND) return shape;
    TopoDS_Compound out;
    builder.MakeCompound(out);
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) builder.Add(out, forward_solids(it.Value()));
    return out;
}

// The face of the body that the ball leaves across at its station at a path's end, a face
// neither entity's, and the contact on it; null when there is no one such face.
TopoDS_Face end_face(const Body& body, const Toucher& t1, const Toucher& t2, const Station& end, double r,
                     gp_Pnt& at) {
    const double tol = 1e-6 * (1 + r);
    TopoDS_Face found;
    for (const auto& [face, box] : body.faces) {
        bool own = face.IsSame(t1.f) || face.IsSame(t2.f);
        for (const Toucher* t : {&t1, &t2})
            for (const TopoDS_Face& f : t->beside) own = own || face.IsSame(f);
        if (own) continue;
        for (const gp_Pnt& q : {end.a, end.b}) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), face);
            if (!d.IsDone() || d.Value() > tol) continue;
            if (!found.IsNull() && !found.IsSame(face)) return TopoDS_Face();
            found = face;
            at = q;
        }
    }
    return found;
}

// The block past a plane end face through the point.
TopoDS_Shape beyond_plane(const Body& body, const TopoDS_Face& face, const gp_Pnt& at, double r) {
    BRepAdaptor_Surface a(face);
    gp_Dir out = a.Plane().Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED) out.Reverse();
    const double s = 4 * body.size + r;
    // In the face's own plane, where the point found on it may stray off by its tolerance.
    const gp_Pln own = a.Plane();
    const gp_Pnt on = at.Translated(-gp_Vec(own.Axis().Direction()) *
                                    gp_Vec(own.Location(), at).Dot(gp_Vec(own.Axis().Direction())));
    TopoDS_Face square = BRepBuilderAPI_MakeFace(gp_Pln(on, out), -s, s, -s, s).Face();
    return BRepPrimAPI_MakePrism(square, gp_Vec(out) * s).Shape();
}

// An end face that is no plane: its surface, out past the body where it is unbounded or
// free-form and open, whole where it is closed, to split the tool by.
struct EndSurface {
    Handle(Geom_Surface) surface;
    bool reversed = false;
    TopoDS_Face knife;
};

bool end_surface(const Body& body, const TopoDS_Face& face, double r, EndSurface& e) {
    e.surface = BRep_Tool::Surface(face);
    if (e.surface.IsNull()) return false;
    e.reversed = face.Orientation() == TopAbs_REVERSED;
    double u0, u1, v0, v1, s0, s1, t0, t1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    e.surface->Bounds(s0, s1, t0, t1);
    const double reach = 4 * body.size + r, huge = 1e50;
    auto span = [&](double lo, double hi, double own_lo, double own_hi, double& from, double& to) {
        from = own_lo < -huge ? lo - reach : own_lo;
        to = own_hi > huge ? hi + reach : own_hi;
    };
    double a0, a1, b0, b1;
    span(u0, u1, s0, s1, a0, a1);
    span(v0, v1, t0, t1, b0, b1);
    // A free-form surface that stops short of the fill runs on past the body, smoothly, each
    // open side out by the reach.
    if (auto bounded = Handle(Geom_BoundedSurface)::DownCast(e.surface);
        !bounded.IsNull() && Handle(Geom_RectangularTrimmedSurface)::DownCast(bounded).IsNull()) {
        try {
            for (bool in_u : {true, false}) {
                if (in_u ? bounded->IsUClosed() || bounded->IsUPeriodic() : bounded->IsVClosed() || bounded->IsVPeriodic())
                    continue;
                for (bool after : {false, true}) GeomLib::ExtendSurfByLength(bounded, reach, 1, in_u, after);
            }
        } catch (const Standard_Failure&) {
            return false;
        }
        if (bounded.IsNull()) return false;
        e.surface = bounded;
        e.surface->Bounds(a0, a1, b0, b1);
    }
    BRepBuilderAPI_MakeFace make(e.surface, a0, a1, b0, b1, 1e-7);
    if (!make.IsDone()) return false;
    e.knife = make.Face();
    return true;
}

// The side of the end surface the point lies on: 1 past it, -1 on the body's side, 0 on it;
// false when it cannot be told.
bool side_of(const EndSurface& e, const gp_Pnt& p, double tol, int& side) {
    GeomAPI_ProjectPointOnSurf project(p, e.surface);
    if (!project.NbPoints()) return false;
    if (project.LowerDistance() <= tol) {
        side = 0;
        return true;
    }
    double u = 0, v = 0;
    project.LowerDistanceParameters(u, v);
    GeomLProp_SLProps at(e.surface, u, v, 1, 1e-9);
    if (!at.IsNormalDefined()) return false;
    double out = gp_Vec(project.NearestPoint(), p).Dot(gp_Vec(at.Normal())) * (e.reversed ? -1 : 1);
    // Off the surface along its normal, not past an edge of it.
    if (std::abs(std::abs(out) - project.LowerDistance()) > 1e-6 * project.LowerDistance()) return false;
    side = out > 0 ? 1 : -1;
    return true;
}

// The kernel's Boolean of two shapes, its intersections run side by side on every core, with
// the fuzz given past 0; null where it fails.
template <class Op>
std::unique_ptr<BRepAlgoAPI_BooleanOperation> boolean_of(const TopoDS_Shape& object, const TopoDS_Shape& tool,
                                                         double fuzzy = 0) {
    TopTools_ListOfShape args, tools;
    args.Append(object);
    tools.Append(tool);
    auto op = std::make_unique<Op>();
    op->SetArguments(args);
    op->SetTools(tools);
    if (fuzzy > 0) op->SetFuzzyValue(fuzzy);
    op->SetRunParallel(Standard_True);
    op->Build();
    if (!op->IsDone() || op->HasErrors()) return nullptr;
    return op;
}

// The tool split by the end surface, of it the pieces on the body's side; null when a piece
// lies on both sides.
TopoDS_Shape short_of(const TopoDS_Shape& tool, const EndSurface& e, double tol) {
    TopTools_ListOfShape args, tools;
    args.Append(tool);
    tools.Append(e.knife);
    BRepAlgoAPI_Splitter split;
    split.SetArguments(args);
    split.SetTools(tools);
    split.SetRunParallel(Standard_True);
    split.Build();
    if (!split.IsDone() || split.HasErrors()) return TopoDS_Shape();
    BRep_Builder builder;
    TopoDS_Compound kept;
    builder.MakeCompound(kept);
    for (TopExp_Explorer x(split.Shape(), TopAbs_SOLID); x.More(); x.Next()) {
        int sides[3] = {0, 0, 0};
        for (TopExp_Explorer v(x.Current(), TopAbs_VERTEX); v.More(); v.Next()) {
            int side = 0;
            if (!side_of(e, BRep_Tool::Pnt(TopoDS::Vertex(v.Current())), tol, side)) return TopoDS_Shape();
            ++sides[side + 1];
        }
        if (sides[0] && sides[2]) return TopoDS_Shape();
        if (!sides[0] && !sides[2]) return TopoDS_Shape();
        if (sides[0]) builder.Add(kept, x.Current());
    }
    return kept;
}

// The piece comes within the tolerance of the wedge's far side, or cannot be measured. Where
// the kernel cannot measure between arcs about one axis, by the piece's corners and a point
// inside each of its faces.
bool reaches(const TopoDS_Shape& piece, const TopoDS_Shape& far, double tol) {
    try {
        BRepExtrema_DistShapeShape reach(piece, far);
        return !reach.IsDone() || reach.Value() <= tol;
    } catch (const Standard_Failure&) {
    }
    auto near = [&](const gp_Pnt& p) {
        BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), far);
        return !d.IsDone() || d.Value() <= tol;
    };
    for (TopExp_Explorer v(piece, TopAbs_VERTEX); v.More(); v.Next())
        if (near(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())))) return true;
    for (TopExp_Explorer f(piece, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        BRepAdaptor_Surface a(face);
        bool inside = false;
        for (int i = 0; i < 5 && !inside; ++i)
            for (int j = 0; j < 5 && !inside; ++j) {
                double u = a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * (i + 0.5) / 5;
                double v = a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * (j + 0.5) / 5;
                if (BRepClass_FaceClassifier(face, gp_Pnt2d(u, v), 1e-9).State() != TopAbs_IN) continue;
                inside = true;
                if (near(a.Value(u, v))) return true;
            }
    }
    return false;
}

// The ball's contacts on a free-form face along a closed path, on the path's own parameters:
// the foot of each point of the path on the face's surface, at the radius from it, fitted by
// least squares on the path's knots, so that the ruling from a point of the path to its contact
// runs along the face's normal there. The path's spans, its shape kept, are cut in two alike
// until the fit passes within the tolerance of the feet half-way between those it was fitted
// to. Null when no foot is found or the fit does not come within it. A surface unbounded one
// way, as an extrusion is, is looked over the face's span there and as far again each side.
Handle(Geom_BSplineCurve) feet_on_path(Handle(Geom_BSplineCurve)& path, const TopoDS_Face& face,
                                       const Handle(Geom_Surface)& surface, double r, double tol) {
    GeomAPI_ProjectPointOnSurf project;
    project_over_face(project, surface, face, r);
    auto foot = [&](double s, gp_Pnt& at) {
        const gp_Pnt p = path->Value(s);
        project.Perform(p);
        if (!project.IsDone() || !project.NbPoints() || std::abs(project.LowerDistance() - r) > 10 * tol)
            return false;
        at = project.NearestPoint();
        return true;
    };
    const double first = path->FirstParameter(), last = path->LastParameter();
    // A closed path not periodic: its first and last poles one.
    const bool joined = !path->IsPeriodic() && path->Pole(1).Distance(path->Pole(path->NbPoles())) <= 1e-9 * (1 + r);
    for (int round = 0; round < 6; ++round) {
        const int n = path->NbPoles(), unknowns = joined ? n - 1 : n;
        auto unknown = [&](int j) { return joined && j == n ? 1 : j; };
        const int degree = path->Degree(), per = degree + 3;
        std::vector<double> fit_at, check_at;
        for (int i = 1; i < path->NbKnots(); ++i) {
            const double a = path->Knot(i), b = path->Knot(i + 1);
            if (b <= first || a >= last) continue;
            for (int k = 0; k < per; ++k) {
                fit_at.push_back(a + (b - a) * k / per);
                check_at.push_back(a + (b - a) * (k + 0.5) / per);
            }
        }
        if (!path->IsPeriodic()) fit_at.push_back(last);
        const int rows = int(fit_at.size());
        std::vector<gp_Pnt> feet(rows);
        for (int i = 0; i < rows; ++i)
            if (!foot(fit_at[i], feet[i])) return nullptr;
        Handle(Geom_BSplineCurve) contacts = Handle(Geom_BSplineCurve)::DownCast(path->Copy());
        try {
            for (int j = 1; j <= n; ++j) contacts->SetPole(j, gp::Origin());
            math_Matrix basis(1, rows, 1, unknowns, 0.0);
            for (int j = 1; j <= n; ++j) {
                contacts->SetPole(j, gp_Pnt(1, 0, 0));
                for (int i = 0; i < rows; ++i) basis(i + 1, unknown(j)) += contacts->Value(fit_at[i]).X();
                contacts->SetPole(j, gp::Origin());
            }
            math_Matrix normal(1, unknowns, 1, unknowns, 0.0);
            for (int i = 1; i <= rows; ++i)
                for (int a = 1; a <= unknowns; ++a)
                    if (double w = basis(i, a); w != 0)
                        for (int b = 1; b <= unknowns; ++b) normal(a, b) += w * basis(i, b);
            math_Gauss solve(normal);
            if (!solve.IsDone()) return nullptr;
            math_Vector xyz[3] = {math_Vector(1, unknowns, 0.0), math_Vector(1, unknowns, 0.0),
                                  math_Vector(1, unknowns, 0.0)};
            for (int c = 0; c < 3; ++c) {
                math_Vector rhs(1, unknowns, 0.0);
                for (int i = 1; i <= rows; ++i)
                    for (int a = 1; a <= unknowns; ++a) rhs(a) += basis(i, a) * feet[i - 1].Coord(c + 1);
                solve.Solve(rhs, xyz[c]);
            }
            for (int j = 1; j <= n; ++j)
                contacts->SetPole(j, gp_Pnt(xyz[0](unknown(j)), xyz[1](unknown(j)), xyz[2](unknown(j))));
        } catch (const Standard_Failure&) {
            return nullptr;
        }
        double worst = 0;
        for (double s : check_at) {
            gp_Pnt at;
            if (!foot(s, at)) return nullptr;
            worst = std::max(worst, at.Distance(contacts->Value(s)));
        }
        if (worst <= tol) return contacts;
        // Each span cut in two.
        std::vector<double> halves;
        for (int i = 1; i < path->NbKnots(); ++i) halves.push_back(0.5 * (path->Knot(i) + path->Knot(i + 1)));
        for (double k : halves) path->InsertKnot(k, 1, 0, Standard_False);
    }
    return nullptr;
}

// A face of the surface for sewing: whole, or a span between the path's joints at a time, as the
// tube is swept.
bool add_faces(const Handle(Geom_Surface)& g, bool spans, BRepBuilderAPI_Sewing& sew) {
    auto spline = Handle(Geom_BSplineSurface)::DownCast(g);
    double u0, u1, v0, v1;
    g->Bounds(u0, u1, v0, v1);
    std::vector<double> cuts{u0};
    if (spans && !spline.IsNull())
        for (int i = 2; i < spline->NbUKnots(); ++i)
            if (spline->UMultiplicity(i) >= spline->UDegree() - 1) cuts.push_back(spline->UKnot(i));
    cuts.push_back(u1);
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        Handle(Geom_Surface) piece = g;
        if (cuts.size() > 2) {
            Handle(Geom_BSplineSurface) span = Handle(Geom_BSplineSurface)::DownCast(spline->Copy());
            span->Segment(cuts[i], cuts[i + 1], v0, v1);
            piece = span;
        }
        BRepBuilderAPI_MakeFace face(piece, 1e-7);
        if (!face.IsDone()) return false;
        sew.Add(face.Face());
    }
    return true;
}

// The wedge along a closed path once round, swept exactly with it: each side the ruled surface
// from the path through the contacts, a plane's the path moved, an edge's through the edge,
// out by its reach; the far side ruled between the two. Sewn into a solid; false when it does
// not close.
bool exact_wedge(const kit::PairSpine& spine, const Toucher& t1, const Toucher& t2, const Station& st,
                 const double rays[2], TopoDS_Shape& wedge, Handle(Geom_Surface)& far) {
    try {
        Handle(Geom_BSplineCurve) path =
            GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(spine.curve, spine.first, spine.last));
        Handle(Geom_Curve) reach[2];
        Handle(Geom_Surface) sides[2];
        for (int i : {0, 1}) {
            const Toucher& t = i ? t2 : t1;
            if (!t.f.IsNull() && BRepAdaptor_Surface(t.f).GetType() == GeomAbs_Cylinder) {
                // The path on the cylinder's offset scaled about its axis across it: its poles
                // moved so, each point of it goes out along the cylinder's normal through it.
                const gp_Ax1 axis = BRepAdaptor_Surface(t.f).Cylinder().Axis();
                const gp_Lin line(axis);
                const double from = line.Distance(st.c), to = line.Distance(i ? st.b : st.a);
                if (from < 1e-9) return false;
                // Short of the axis: at most half-way there.
                const double k = std::max(0.5, (from + (to - from) * rays[i]) / from);
                Handle(Geom_BSplineCurve) out = Handle(Geom_BSplineCurve)::DownCast(path->Copy());
                const gp_Vec z(axis.Direction());
                for (int j = 1; j <= out->NbPoles(); ++j) {
                    gp_Vec v(axis.Location(), out->Pole(j));
                    const gp_Vec along = z * v.Dot(z);
                    out->SetPole(j, axis.Location().Translated(along + (v - along) * k));
                }
                reach[i] = out;
                sides[i] = GeomFill::Surface(path, reach[i]);
                continue;
            }
            if (!t.f.IsNull() && BRepAdaptor_Surface(t.f).GetType() == GeomAbs_Cone) {
                // The path on the cone's offset moved along the cone's normals: the normal at a
                // point of the offset meets the axis at the point's height over the offset's
                // apex over the half-angle's cosine squared, which the poles follow; each point
                // goes a share of the way there, or as far away, past the contact all round.
                auto locus = Handle(Geom_ConicalSurface)::DownCast(t.locus);
                if (locus.IsNull()) return false;
                const gp_Pnt apex = locus->Apex();
                const gp_Vec z(locus->Axis().Direction());
                const double c2 = std::pow(std::cos(locus->SemiAngle()), 2);
                auto on_axis = [&](const gp_Pnt& p) { return apex.Translated(z * (gp_Vec(apex, p).Dot(z) / c2)); };
                const gp_Vec ray(st.c, i ? st.b : st.a), to_axis(st.c, on_axis(st.c));
                const double r = ray.Magnitude();
                if (to_axis.Magnitude() < 1e-9 || ray.Crossed(to_axis).Magnitude() > 1e-6 * r * to_axis.Magnitude())
                    return false;  // the contact off the normal
                const double way = ray.Dot(to_axis) > 0 ? 1 : -1;
                double nearest = 1e300;
                const int n = 256;
                const double u0 = path->FirstParameter(), u1 = path->LastParameter();
                for (int j = 0; j < n; ++j) {
                    const gp_Pnt p = path->Value(u0 + (u1 - u0) * j / n);
                    nearest = std::min(nearest, p.Distance(on_axis(p)));
                }
                // Short of the axis: at most half-way there.
                double share = rays[i] * r / nearest;
                if (way > 0) share = std::min(share, 0.5);
                if (share * nearest <= r * (1 + 1e-3)) return false;
                Handle(Geom_BSplineCurve) out = Handle(Geom_BSplineCurve)::DownCast(path->Copy());
                for (int j = 1; j <= out->NbPoles(); ++j) {
                    const gp_Pnt p = out->Pole(j);
                    out->SetPole(j, p.Translated(gp_Vec(p, on_axis(p)) * (share * way)));
                }
                reach[i] = out;
                sides[i] = GeomFill::Surface(path, reach[i]);
                continue;
            }
            if (!t.f.IsNull() && BRepAdaptor_Surface(t.f).GetType() != GeomAbs_Plane) {
                // A free-form face or one of revolution: the path ruled to its contacts fitted on
                // its parameters, out by the reach along each ruling.
                Handle(Geom_BSplineCurve) contacts =
                    feet_on_path(path, t.f, t.surface, st.c.Distance(i ? st.b : st.a), 1e-7 * (1 + st.c.Distance(st.a)));
                if (contacts.IsNull() || contacts->NbPoles() != path->NbPoles()) return false;
                Handle(Geom_BSplineCurve) out = Handle(Geom_BSplineCurve)::DownCast(path->Copy());
                for (int j = 1; j <= out->NbPoles(); ++j)
                    out->SetPole(j, path->Pole(j).Translated(gp_Vec(path->Pole(j), contacts->Pole(j)) * rays[i]));
                reach[i] = out;
                sides[i] = GeomFill::Surface(path, reach[i]);
                continue;
            }
            if (!t.f.IsNull()) {
                reach[i] = Handle(Geom_Curve)::DownCast(path->Translated(gp_Vec(st.c, i ? st.b : st.a) * rays[i]));
                sides[i] = GeomFill::Surface(path, reach[i]);
                continue;
            }
            Handle(Geom_BSplineCurve) edge =
                GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(basis_of(t.curve), spine.first, spine.last));
            auto ruled = Handle(Geom_BSplineSurface)::DownCast(GeomFill::Surface(path, edge));
            if (ruled.IsNull() || ruled->NbVPoles() != 2) return false;
            for (int u = 1; u <= ruled->NbUPoles(); ++u) {
                gp_Pnt p0 = ruled->Pole(u, 1), p1 = ruled->Pole(u, 2);
                ruled->SetPole(u, 2, p0.Translated(gp_Vec(p0, p1) * rays[i]));
            }
            double u0, u1, v0, v1;
            ruled->Bounds(u0, u1, v0, v1);
            reach[i] = ruled->VIso(v1);
            sides[i] = ruled;
        }
        if (reach[0].IsNull() || reach[1].IsNull() || sides[0].IsNull() || sides[1].IsNull()) return false;
        far = GeomFill::Surface(reach[0], reach[1]);
        BRepBuilderAPI_Sewing sew(1e-7);
        // Over an offset face a span at a time: the kernel's join of the fill cut by the whole
        // ring leaves a face's wire open there. Elsewhere whole, which the kernel meets faster.
        bool spans = false;
        for (const Toucher* t : {&t1, &t2})
            spans = spans || (!t->f.IsNull() && BRepAdaptor_Surface(t->f).GetType() == GeomAbs_OffsetSurface);
        for (const Handle(Geom_Surface)& g : {sides[0], sides[1], far})
            if (!add_faces(g, spans, sew)) return false;
        sew.Perform();
        TopExp_Explorer shells(sew.SewedShape(), TopAbs_SHELL);
        if (!shells.More() || sew.NbFreeEdges() > 0) return false;
        BRepBuilderAPI_MakeSolid make(TopoDS::Shell(shells.Current()));
        if (!make.IsDone()) return false;
        TopoDS_Solid solid = make.Solid();
        if (!BRepLib::OrientClosedSolid(solid)) return false;
        wedge = solid;
    } catch (const Standard_Failure&) {
        return false;
    }
    return true;
}

// The normal of the plane one of the entities is, if one is.
bool plane_normal(const Toucher& t1, const Toucher& t2, gp_Dir& normal) {
    const Toucher& t = t1.f.IsNull() ? t2 : t1;
    if (BRepAdaptor_Surface(t.f).GetType() != GeomAbs_Plane) return false;
    normal = BRepAdaptor_Surface(t.f).Plane().Axis().Direction();
    return true;
}

// The path bends everywhere between the parameters, so that its principal normal turns
// smoothly along it.
bool bends_throughout(const Handle(Geom_Curve)& path, double from, double to) {
    const int n = 256;
    for (int k = 0; k < n; ++k) {
        GeomLProp_CLProps bend(path, from + (to - from) * (k + 0.5) / n, 2, 1e-12);
        if (!bend.IsTangentDefined() || bend.Curvature() < 1e-6) return false;
    }
    return true;
}

// The tube swept about a closed path, its ends sewn together into a solid: null when they do
// not meet.
TopoDS_Shape closed_tube(const TopoDS_Shape& swept, double tol) {
    BRepBuilderAPI_Sewing sew(tol);
    for (TopExp_Explorer x(swept, TopAbs_FACE); x.More(); x.Next()) sew.Add(x.Current());
    sew.Perform();
    TopExp_Explorer shells(sew.SewedShape(), TopAbs_SHELL);
    if (!shells.More() || sew.NbFreeEdges() > 0) return TopoDS_Shape();
    BRepBuilderAPI_MakeSolid make(TopoDS::Shell(shells.Current()));
    if (!make.IsDone()) return TopoDS_Shape();
    TopoDS_Solid solid = make.Solid();
    if (!BRepLib::OrientClosedSolid(solid)) return TopoDS_Shape();
    return solid;
}

// A closed path once round from a parameter as a wire, an edge a span between the knots where
// it bends anew, closed on its first vertex.
TopoDS_Wire path_wire(const Handle(Geom_Curve)& path, double from, double to) {
    std::vector<double> cuts{from};
    const double period = to - from;
    if (auto spline = Handle(Geom_BSplineCurve)::DownCast(path)) {
        std::vector<double> inside;
        for (int i = 1; i <= spline->NbKnots(); ++i)
            if (spline->Multiplicity(i) >= spline->Degree() - 1) {
                double k = from + std::fmod(std::fmod(spline->Knot(i) - from, period) + period, period);
                if (k > from + 1e-9 * period && k < to - 1e-9 * period) inside.push_back(k);
            }
        // The period's first and last knots fall on one place once folded.
        std::sort(inside.begin(), inside.end());
        for (double k : inside)
            if (k - cuts.back() > 1e-9 * period) cuts.push_back(k);
    }
    cuts.push_back(to);
    BRepBuilderAPI_MakeWire wire;
    TopoDS_Vertex first = BRepBuilderAPI_MakeVertex(path->Value(from)).Vertex(), last = first;
    for (int i = 0; i + 1 < int(cuts.size()); ++i) {
        TopoDS_Vertex end =
            i + 2 == int(cuts.size()) ? first : BRepBuilderAPI_MakeVertex(path->Value(cuts[i + 1])).Vertex();
        BRepBuilderAPI_MakeEdge edge(path, last, end, cuts[i], cuts[i + 1]);
        if (!edge.IsDone()) return TopoDS_Wire();
        wire.Add(edge.Edge());
        if (!wire.IsDone()) return TopoDS_Wire();
        last = end;
    }
    return wire.Wire();
}

// The piece has a face on the surface: the surface's own, or one whose point inside lies on it.
bool face_on(const TopoDS_Shape& piece, const Handle(Geom_Surface)& surface, const Bnd_Box& box, double tol) {
    for (TopExp_Explorer f(piece, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        TopLoc_Location where;
        if (BRep_Tool::Surface(face, where) == surface) return true;
        BRepAdaptor_Surface a(face);
        bool tried = false;
        for (int i = 0; i < 3 && !tried; ++i)
            for (int j = 0; j < 3 && !tried; ++j) {
                double u = a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * (i + 0.5) / 3;
                double v = a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * (j + 0.5) / 3;
                if (BRepClass_FaceClassifier(face, gp_Pnt2d(u, v), 1e-9).State() != TopAbs_IN) continue;
                tried = true;
                gp_Pnt p = a.Value(u, v);
                if (box.IsOut(p)) continue;
                GeomAPI_ProjectPointOnSurf project(p, surface);
                if (project.NbPoints() && project.LowerDistance() <= tol) return true;
            }
    }
    return false;
}

int count(const TopoDS_Shape& s, TopAbs_ShapeEnum kind) {
    int n = 0;
    for (TopExp_Explorer x(s, kind); x.More(); x.Next()) ++n;
    return n;
}

// A closed path the ball rolls all along, whether or not periodic.
bool once_round(const kit::PairSpine& spine) {
    const double span = spine.last - spine.first;
    return spine.curve->IsPeriodic() ? std::abs(span - spine.curve->Period()) <= 1e-9 * (1 + span)
                                     : spine.curve->IsClosed() &&
                                           spine.first <= spine.curve->FirstParameter() + 1e-9 * (1 + span) &&
                                           spine.last >= spine.curve->LastParameter() - 1e-9 * (1 + span);
}

// The ball centred at c keeps out of the body, touching it at most.
bool clear_of(const Body& body, const gp_Pnt& c, double r) {
    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(c).Vertex(), body.solid);
    return d.IsDone() && d.Value() >= r - 1e-6 * (1 + r);
}

// The ball at the spine's end (way 1 its last) touches the body a third time and stops there:
// a little further on it would be in the body.
bool stops_at(const Body& body, const kit::PairSpine& spine, double r, int way) {
    const double end = way ? spine.last : spine.first;
    gp_Pnt c;
    gp_Vec d;
    spine.curve->D1(end, c, d);
    if (d.Magnitude() < 1e-12) return false;
    const double past = end + (way ? 1 : -1) * 1e-3 * r / d.Magnitude();
    if (!spine.curve->IsPeriodic() && (past < spine.curve->FirstParameter() || past > spine.curve->LastParameter()))
        return false;
    return !clear_of(body, spine.curve->Value(past), r);
}

// The ball at the station rests on a face of the body neither entity is: its centre at the
// radius from the face's surface, square over a point in or on the face.
bool rests_on(const Body& body, const Toucher& t1, const Toucher& t2, const Station& st, double r) {
    const double tol = 1e-6 * (1 + r);
    for (const auto& [face, box] : body.faces) {
        if (face.IsSame(t1.f) || face.IsSame(t2.f)) continue;
        Bnd_Box reach = box;
        reach.Enlarge(r + tol);
        if (reach.IsOut(st.c)) continue;
        Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        if (surface.IsNull()) continue;
        GeomAPI_ProjectPointOnSurf project(st.c, surface);
        for (int i = 1; i <= project.NbPoints(); ++i) {
            if (std::abs(project.Distance(i) - r) > tol) continue;
            double u = 0, v = 0;
            project.Parameters(i, u, v);
            TopAbs_State in = BRepClass_FaceClassifier(face, gp_Pnt2d(u, v), 1e-7).State();
            if (in == TopAbs_IN || in == TopAbs_ON) return true;
        }
    }
    return false;
}

// The ball at the station touches an open edge at one of its ends, and the edge's curve runs
// on from there over the body: the edge ends where the body goes on, another edge or a face
// taking the ball on past it.
bool rolls_past_end(const Body& body, const Toucher& t1, const Toucher& t2, const Station& st, double r) {
    for (const Toucher* t : {&t1, &t2}) {
        if (t->e.IsNull() || BRep_Tool::IsClosed(t->e)) continue;
        double u = 0;
        gp_Pnt at;
        if (!foot(*t, st.c, u, at)) continue;
        const double slack = 1e-7 * (1 + std::abs(t->to - t->from));
        int end = -1;
        if (std::abs(u - t->to) <= slack) end = 1;
        else if (std::abs(u - t->from) <= slack || (t->circular && std::abs(u - 2 * M_PI - t->from) <= slack))
            end = 0;
        if (end < 0) continue;
        // A thousandth of the radius on along the curve.
        const double step = 1e-3 * r, from = end ? t->to : t->from, sign = end ? 1 : -1;
        gp_Pnt past;
        if (!t->curve.IsNull()) {
            gp_Pnt p;
            gp_Vec d;
            t->curve->D1(from, p, d);
            if (d.Magnitude() < 1e-12) continue;
            const double s = from + sign * step / d.Magnitude();
            if (s < t->reach_from || s > t->reach_to) continue;
            past = t->curve->Value(s);
        } else if (t->circular) {
            past = ElCLib::Value(from + sign * step / t->circ.Radius(), t->circ);
        } else {
            past = ElCLib::Value(from + sign * step, t->line);
        }
        if (state_in(body, past) == TopAbs_ON) return true;
    }
    return false;
}

// The material between the ball and the body along a path once round, at stations: on rays
// from the centre between the contacts, half-way from the ball to where the ray meets the body,
// in the result for a fill and out of it for a cut. A tool the kernel's split cut short leaves
// some of it as it was.
bool holds_between(const Body& body, const TopoDS_Shape& made, const kit::PairSpine& spine, const Toucher& t1,
                   const Toucher& t2, int convexity, double r) {
    IntCurvesFace_ShapeIntersector hit;
    hit.Load(body.solid, 1e-7);
    BRepClass3d_SolidClassifier in(made);
    const int n = 64;
    for (int k = 0; k < n; ++k) {
        const gp_Pnt c = spine.curve->Value(spine.first + (spine.last - spine.first) * (k + 0.5) / n);
        gp_Pnt a, b;
        if (!touch_unbounded(t1, c, r, a) || !touch_unbounded(t2, c, r, b)) return false;
        const gp_Vec ta = gp_Vec(c, a).Normalized(), tb = gp_Vec(c, b).Normalized();
        for (double f : {0.25, 0.5, 0.75}) {
            const gp_Vec way = ta * (1 - f) + tb * f;
            if (way.Magnitude() < 1e-9) return false;
            // All the crossings and the nearest of them: the kernel's nearest search frees its
            // tables wrongly.
            hit.Perform(gp_Lin(c, gp_Dir(way)), 0, 1e100);
            if (!hit.IsDone()) return false;
            if (!hit.NbPnt()) continue;
            double far = hit.WParameter(1);
            for (int i = 2; i <= hit.NbPnt(); ++i) far = std::min(far, hit.WParameter(i));
            if (far <= r * (1 + 1e-4)) continue;
            in.Perform(c.Translated(gp_Vec(gp_Dir(way)) * (0.5 * (r + far))), 1e-7);
            if (in.State() != (convexity == 1 ? TopAbs_OUT : TopAbs_IN)) return false;
        }
    }
    return true;
}

}  // namespace

namespace kit {

// A sphere or a torus as the surface of revolution of its meridian circle on the same
// parameters, so that a face's lines on it hold on either; null for any other surface, or where
// the two part.
Handle(Geom_Surface) turned_form(const Handle(Geom_Surface)& s) {
    gp_Ax3 at;
    Handle(Geom_Curve) meridian;
    if (auto sphere = Handle(Geom_SphericalSurface)::DownCast(s)) {
        at = sphere->Position();
        meridian = new Geom_Circle(gp_Ax2(at.Location(), -at.YDirection(), at.XDirection()), sphere->Radius());
    } else if (auto torus = Handle(Geom_ToroidalSurface)::DownCast(s)) {
        at = torus->Position();
        meridian = new Geom_Circle(gp_Ax2(at.Location().Translated(gp_Vec(at.XDirection()) * torus->MajorRadius()),
                                          -at.YDirection(), at.XDirection()),
                                   torus->MinorRadius());
    } else
        return nullptr;
    Handle(Geom_Surface) turned = new Geom_SurfaceOfRevolution(meridian, at.Axis());
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            const double u = 2 * M_PI * i / 8, v = -1.5 + 3.0 * j / 7;
            const gp_Pnt p = s->Value(u, v);
            if (p.Distance(turned->Value(u, v)) > 1e-9 * (1 + gp_Vec(p.XYZ()).Magnitude())) return nullptr;
        }
    return turned;
}

// The face put on another surface of the same parameters, its edges' lines on it kept.
void put_on(const TopoDS_Face& face, const Handle(Geom_Surface)& to) {
    const TopoDS_Face f = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    TopLoc_Location where;
    BRep_Tool::Surface(f, where);
    struct Line {
        TopoDS_Edge e;
        Handle(Geom2d_Curve) c[2];
        double a = 0, b = 0;
    };
    std::vector<Line> lines;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(f, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        Line l;
        l.e = TopoDS::Edge(edges(i).Oriented(TopAbs_FORWARD));
        l.c[0] = BRep_Tool::CurveOnSurface(l.e, f, l.a, l.b);
        if (BRep_Tool::IsClosed(l.e, f)) l.c[1] = BRep_Tool::CurveOnSurface(TopoDS::Edge(l.e.Reversed()), f, l.a, l.b);
        lines.push_back(l);
    }
    BRep_Builder builder;
    builder.UpdateFace(f, to, where, BRep_Tool::Tolerance(f));
    for (const Line& l : lines) {
        if (l.c[0].IsNull()) continue;
        const double tol = BRep_Tool::Tolerance(l.e);
        if (l.c[1].IsNull()) builder.UpdateEdge(l.e, l.c[0], f, tol);
        else builder.UpdateEdge(l.e, l.c[0], l.c[1], f, tol);
        builder.Range(l.e, to, where, l.a, l.b);
    }
}

int pair_round_shape(const TopoDS_Shape& shape, const TopoDS_Shape& first, const TopoDS_Shape& second,
                     int convexity, double radius, const PairSpine& spine, TopoDS_Shape& result,
                     Handle(BRepTools_History)& history) {
    Toucher t1, t2;
    if (int err = toucher_of(shape, first, convexity, radius, t1)) return err;
    if (int err = toucher_of(shape, second, convexity, radius, t2)) return err;
    Body body = setting_of(shape, first);
    const double r = radius, tol = 1e-6 * (1 + r);
    // A fill with ends along a path neither straight nor circular whose ball meets the body
    // before it leaves it stops there, the ball's sphere closing its sweep; the corner past the
    // ball is left as the faces make it.
    const bool round = once_round(spine);
    const double span = spine.last - spine.first;
    Station s0, s1, mid;
    if (!stands(body, t1, t2, convexity, r, spine.curve->Value(spine.first), s0) ||
        !stands(body, t1, t2, convexity, r, spine.curve->Value(spine.last), s1) ||
        !stands(body, t1, t2, convexity, r, spine.curve->Value(spine.first + 0.5 * span), mid))
        return KIT_BLEND_NO_PAIR;
    // It stops too where, leaving across no face, it comes to rest on a third face, touching
    // it as it rolls off an edge onto the edge's own face; and where its contact comes to the
    // end of the edge it touches while the body goes on past it.
    bool stopped[2] = {false, false};
    if (Handle(Geom_Curve) p = basis_of(spine.curve); convexity != 1 && Handle(Geom_Line)::DownCast(p).IsNull() &&
                                                       Handle(Geom_Circle)::DownCast(p).IsNull() && !round)
        for (int way : {0, 1}) {
            gp_Pnt at;
            const Station& end = way ? s1 : s0;
            stopped[way] = stops_at(body, spine, r, way) || rolls_past_end(body, t1, t2, end, r) ||
                           (end_face(body, t1, t2, end, r, at).IsNull() && rests_on(body, t1, t2, end, r));
        }
    double half = 0.5 * gp_Vec(mid.c, mid.a).Angle(gp_Vec(mid.c, mid.b));
    if (half < 1e-3 || half > 0.5 * M_PI - 0.04) return KIT_BLEND_FAILED;

    // The wedge's reach: past the body, short of a turn's axis.
    Handle(Geom_Curve) path = basis_of(spine.curve);
    double factor = (2 * body.size + r) / (r * std::cos(half));
    double clip = 0;  // the distance off a turn's axis where the wedge is cut, when it is
    gp_Vec outward;   // from a turn's axis to the wedge
    auto circle = Handle(Geom_Circle)::DownCast(path);
    if (circle) {
        gp_Vec out(circle->Location(), s0.c);
        out -= gp_Vec(circle->Axis().Direction()) * out.Dot(gp_Vec(circle->Axis().Direction()));
        if (out.Magnitude() < tol) return KIT_BLEND_FAILED;
        out.Normalize();
        outward = out;
        double from = gp_Vec(circle->Location(), s0.c).Dot(out);
        int inwards = 0;
        for (const gp_Pnt& q : {s0.a, s0.b}) inwards += gp_Vec(s0.c, q).Dot(out) < 0;
        // One ray toward the axis: the wedge is cut short a little off the axis, where a
        // piece of the tool reaching the cut is not closed by the body.
        // A contact nearer the axis than twice that has the cut at a quarter of its distance.
        if (inwards == 1) clip = 0.01 * r;
        for (const gp_Pnt& q : {s0.a, s0.b})
            if (double inward = -gp_Vec(s0.c, q).Dot(out); inward > 0) {
                const double off = gp_Vec(circle->Location(), q).Dot(out);
                if (clip > 0 && off <= 2 * clip) {
                    if (off <= 1e3 * tol) return KIT_BLEND_FAILED;
                    clip = 0.25 * off;
                }
                if (clip == 0) factor = std::min(factor, 0.9 * from / inward);
            }
        if (factor <= 1 + 1e-3) return KIT_BLEND_FAILED;
    }

    // The wedge, its far side and the ball's sweep along the path; what lies past a fill's
    // ends.
    TopoDS_Shape wedge, ball, far, turned_tool;
    const bool exact = round && free_round(t1, t2);
    Handle(Geom_Surface) far_surface;  // an exact wedge's far side
    Bnd_Box far_box;
    double swept_from = spine.first, swept_to = spine.last;
    BRep_Builder builder;
    TopoDS_Compound beyond;
    builder.MakeCompound(beyond);
    std::vector<EndSurface> curved_ends;
    TopoDS_Face section = wedge_section(s0, factor);
    TopoDS_Edge far_edge = BRepBuilderAPI_MakeEdge(s0.c.Translated(gp_Vec(s0.c, s0.a) * factor),
                                                   s0.c.Translated(gp_Vec(s0.c, s0.b) * factor))
                               .Edge();
    if (auto line = Handle(Geom_Line)::DownCast(path)) {
        gp_Vec along(s0.c, s1.c);
        if (gp_Vec(s0.a, s1.a).Subtracted(along).Magnitude() > tol ||
            gp_Vec(s0.b, s1.b).Subtracted(along).Magnitude() > tol)
            return KIT_BLEND_FAILED;  // the section changes along a straight path
        // The path ends where the ball stops standing, a hair past a plane end face: run on
        // past it by a thousandth of the radius, what lies past the face cut off, so that the
        // round ends in the face's plane (a hair's sliver the kernel would take for the face and
        // join moving it or its vertices).
        double on[2] = {0, 0};
        if (!round)
            for (const Station* end : {&s0, &s1}) {
                gp_Pnt at;
                const int way = end == &s1;
                TopoDS_Face face = stopped[way] ? TopoDS_Face() : end_face(body, t1, t2, *end, r, at);
                if (face.IsNull() || BRepAdaptor_Surface(face).GetType() != GeomAbs_Plane) continue;
                builder.Add(beyond, beyond_plane(body, face, at, r));
                on[way] = 1e-3 * r;
            }
        const gp_Dir way(along);
        const gp_Vec back = -gp_Vec(way) * on[0];
        along += gp_Vec(way) * (on[0] + on[1]);
        gp_Trsf shift;
        shift.SetTranslation(back);
        wedge = BRepPrimAPI_MakePrism(section.Moved(TopLoc_Location(shift)), along).Shape();
        far = BRepPrimAPI_MakePrism(far_edge.Moved(TopLoc_Location(shift)), along).Shape();
        ball = BRepPrimAPI_MakeCylinder(gp_Ax2(s0.c.Translated(back), way), r, along.Magnitude()).Shape();
    } else if (circle) {
        double turn = span;  // a trimmed circle keeps its basis's parameters
        gp_Ax1 axis = circle->Axis();
        gp_Trsf rotation;
        rotation.SetRotation(axis, turn);
        if (s0.a.Transformed(rotation).Distance(s1.a) > tol || s0.b.Transformed(rotation).Distance(s1.b) > tol)
            return KIT_BLEND_FAILED;
        TopoDS_Shape far_side = far_edge;
        if (clip > 0) clipped_section(s0, factor, circle->Location(), outward, clip, section, far_side);
        if (section.IsNull()) return KIT_BLEND_FAILED;
        wedge = BRepPrimAPI_MakeRevol(section, axis, turn).Shape();
        far = BRepPrimAPI_MakeRevol(far_side, axis, turn).Shape();
        gp_Ax2 frame(circle->Location(), axis.Direction(), gp_Dir(gp_Vec(circle->Location(), s0.c)));
        if (circle->Radius() >= r - tol) ball = BRepPrimAPI_MakeTorus(frame, circle->Radius(), r, turn).Shape();
        // About a circle no wider than the ball, the tool is the section less the ball's disc,
        // turned: the kernel cannot take the ball's sweep out of the turned wedge where the cone
        // of a ray has its apex at the sweep's pole.
        else {
            gp_Dir across = gp_Dir(axis.Direction()).Crossed(gp_Dir(outward));
            TopoDS_Face disc = BRepBuilderAPI_MakeFace(
                                   BRepBuilderAPI_MakeWire(
                                       BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(s0.c, across), r)).Edge())
                                       .Wire(),
                                   Standard_True)
                                   .Face();
            BRepAlgoAPI_Cut flat(section, disc);
            if (!flat.IsDone() || flat.HasErrors()) return KIT_BLEND_FAILED;
            // Copied, so that no face of the tool is the section itself.
            turned_tool = BRepBuilderAPI_Copy(BRepPrimAPI_MakeRevol(flat.Shape(), axis, turn).Shape()).Shape();
        }
    } else {
        // The wedge lofted through its sections, which lie in the path's normal planes, and
        // the ball's tube about the path.
        // A path once round closes the loft on its first section. The wedge reaches a few
        // radii, each of its two rays short of the path's centre of curvature.
        // A path with ends runs on each way until the wedge's section and the ball are out of
        // the body, which the cut then trims.
        const int stations = 32;
        // A fill with ends stops at the end faces its ball leaves the body across: past a plane
        // by a block, past any other face by the face's surface.
        if (!round && convexity != 1)
            for (const Station* end : {&s0, &s1}) {
                if (stopped[end == &s1]) continue;
                gp_Pnt at;
                TopoDS_Face face = end_face(body, t1, t2, *end, r, at);
                if (face.IsNull()) return KIT_BLEND_OPEN_CURVE;
                if (BRepAdaptor_Surface(face).GetType() == GeomAbs_Plane) {
                    builder.Add(beyond, beyond_plane(body, face, at, r));
                    continue;
                }
                EndSurface e;
                if (!end_surface(body, face, r, e)) return KIT_BLEND_OPEN_CURVE;
                curved_ends.push_back(e);
            }
        double reach = std::min(factor, 4 / std::cos(half));
        const double step = span / stations;
        int runs[2] = {0, 0};  // the stations added before the path's first and after its last
        auto station_at = [&](int k) {
            if (k < runs[0]) return spine.first - (runs[0] - k) * step;
            if (k > runs[0] + stations) return spine.last + (k - runs[0] - stations) * step;
            return spine.first + span * (k - runs[0]) / stations;
        };
        auto free_station = [&](double t, Station& st) {
            st.c = spine.curve->Value(t);
            return touch_unbounded(t1, st.c, r, st.a) && touch_unbounded(t2, st.c, r, st.b) &&
                   st.a.Distance(st.b) > 1e-7 * (1 + r);
        };
        auto out_of_body = [&](const Station& st) {
            if (state_in(body, st.c) != TopAbs_OUT) return false;
            gp_Pnt a = st.c.Translated(gp_Vec(st.c, st.a) * reach), b = st.c.Translated(gp_Vec(st.c, st.b) * reach);
            TopoDS_Face tri =
                BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakePolygon(st.c, a, b, Standard_True).Wire(), Standard_True)
                    .Face();
            BRepExtrema_DistShapeShape d(tri, body.solid);
            BRepExtrema_DistShapeShape e(BRepBuilderAPI_MakeVertex(st.c).Vertex(), body.solid);
            return d.IsDone() && e.IsDone() && d.Value() > tol && e.Value() > r + tol;
        };
        if (!round)
            for (int way : {0, 1}) {
                if (stopped[way]) continue;
                bool out = false;
                for (int k = 1; k <= 4 * stations && !out; ++k) {
                    double t = way ? spine.last + k * step : spine.first - k * step;
                    if (!spine.curve->IsPeriodic() &&
                        (t < spine.curve->FirstParameter() || t > spine.curve->LastParameter()))
                        return KIT_BLEND_OPEN_CURVE;
                    Station st;
                    if (!free_station(t, st)) return KIT_BLEND_OPEN_CURVE;
                    runs[way] = k;
                    out = out_of_body(st);
                }
                if (!out) return KIT_BLEND_OPEN_CURVE;
            }
        const double from = station_at(0), to = station_at(runs[0] + stations + runs[1]);
        swept_from = from;
        swept_to = to;
        double rays[2] = {reach, reach};  // the reach through the first contact and through the second
        // Where neighbouring rulings through a contact meet, as a share of the way to it: the
        // least over the stations of the path's bend there and half a step either side.
        double meet[2] = {1e300, 1e300};
        std::vector<Station> at(round ? stations : runs[0] + stations + runs[1] + 1);
        for (int k = 0; k < int(at.size()); ++k) {
            double t = station_at(k);
            bool standing = k >= runs[0] && k <= runs[0] + stations;
            if (standing ? !stands(body, t1, t2, convexity, r, spine.curve->Value(t), at[k]) : !free_station(t, at[k]))
                return standing ? KIT_BLEND_FAILED : KIT_BLEND_OPEN_CURVE;
            GeomLProp_CLProps bend(spine.curve, t, 2, 1e-12);
            if (!bend.IsTangentDefined()) return KIT_BLEND_FAILED;
            if (double k2 = bend.Curvature(); k2 > 1e-12) {
                gp_Dir normal;
                bend.Normal(normal);
                double most = k2;
                for (double d : {-0.5, -0.25, 0.25, 0.5})
                    if (GeomLProp_CLProps near(spine.curve, t + d * step, 2, 1e-12); near.IsTangentDefined())
                        most = std::max(most, near.Curvature());
                for (int i : {0, 1})
                    if (double inward = gp_Vec(at[k].c, i ? at[k].b : at[k].a).Dot(gp_Vec(normal)); inward > 0) {
                        rays[i] = std::min(rays[i], 0.5 / (k2 * inward));
                        meet[i] = std::min(meet[i], 1 / (most * inward));
                    }
            }
        }
        // A ray held to half the way there by a tight bend may end so near its contact (within
        // half the way past it) that the far side between the rays crosses the material between
        // the ball and the body: it goes on to four fifths of the way.
        for (int i : {0, 1})
            if (rays[i] < 1.5) rays[i] = std::min(reach, std::max(rays[i], 0.8 * meet[i]));
        if (std::min(rays[0], rays[1]) <= 1 + 1e-3) return KIT_BLEND_FAILED;
        if (exact) {
            if (!exact_wedge(spine, t1, t2, at[0], rays, wedge, far_surface)) return KIT_BLEND_FAILED;
            BRepBndLib::Add(BRepBuilderAPI_MakeFace(far_surface, 1e-7).Face(), far_box);
            far_box.Enlarge(tol);
        } else {
            BRepOffsetAPI_ThruSections loft(Standard_True, Standard_False, 1e-7);
            BRepOffsetAPI_ThruSections side(Standard_False, Standard_False, 1e-7);
            std::vector<TopoDS_Wire> sections, sides;
            for (const Station& st : at) {
                gp_Pnt a = st.c.Translated(gp_Vec(st.c, st.a) * rays[0]);
                gp_Pnt b = st.c.Translated(gp_Vec(st.c, st.b) * rays[1]);
                sections.push_back(BRepBuilderAPI_MakePolygon(st.c, a, b, Standard_True).Wire());
                sides.push_back(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(a, b).Edge()).Wire());
            }
            if (round) {
                sections.push_back(sections.front());
                sides.push_back(sides.front());
            }
            for (const TopoDS_Wire& w : sections) loft.AddWire(w);
            for (const TopoDS_Wire& w : sides) side.AddWire(w);
            loft.CheckCompatibility(Standard_False);
            side.CheckCompatibility(Standard_False);
            loft.Build();
            side.Build();
            if (!loft.IsDone() || !side.IsDone()) return KIT_BLEND_FAILED;
            wedge = loft.Shape();
            far = side.Shape();
        }
        Handle(Geom_Curve) piece = new Geom_TrimmedCurve(spine.curve, from, round ? spine.last : to);
        TopoDS_Wire along = exact ? path_wire(spine.curve, from, spine.last)
                                  : BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(piece).Edge()).Wire();
        if (along.IsNull()) return KIT_BLEND_FAILED;
        gp_Pnt c0;
        gp_Vec d0;
        spine.curve->D1(from, c0, d0);
        if (d0.Magnitude() < 1e-12) return KIT_BLEND_FAILED;
        Handle(Geom_Circle) rim = new Geom_Circle(gp_Ax2(c0, gp_Dir(d0)), r);
        BRepOffsetAPI_MakePipeShell tube(along);
        tube.SetMode(Standard_False);
        // Along a path in a plane's offset the section turns about the plane's normal only, and
        // comes round to itself; along any other closed path it keeps to the path's principal
        // normal, which comes round to itself too, and the tube's ends are sewn together.
        gp_Dir normal;
        const bool planar = exact && plane_normal(t1, t2, normal);
        if (planar) tube.SetMode(normal);
        else if (exact) {
            if (!bends_throughout(spine.curve, from, spine.last)) return KIT_BLEND_FAILED;
            tube.SetMode(Standard_True);
        }
        tube.SetTolerance(1e-8, 1e-8, 1e-8);
        tube.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(rim).Edge()).Wire());
        tube.Build();
        if (!tube.IsDone()) return KIT_BLEND_FAILED;
        if (exact && !planar) {
            ball = closed_tube(tube.Shape(), 1e-6 * (1 + r));
            if (ball.IsNull()) return KIT_BLEND_FAILED;
        } else {
            if (!tube.MakeSolid()) return KIT_BLEND_FAILED;
            ball = tube.Shape();
        }
        // At a stop the half of the ball's sphere past its last disc, so that no disc of the
        // sweep lies on the wedge's end.
        for (int way : {0, 1}) {
            if (!stopped[way]) continue;
            gp_Pnt c;
            gp_Vec d;
            spine.curve->D1(way ? to : from, c, d);
            if (d.Magnitude() < 1e-12) return KIT_BLEND_FAILED;
            gp_Dir out(way ? d : -d);
            TopoDS_Shape cap = BRepPrimAPI_MakeSphere(gp_Ax2(c, out), r, 0, 0.5 * M_PI).Shape();
            auto closed = boolean_of<BRepAlgoAPI_Fuse>(ball, cap);
            if (!closed) return KIT_BLEND_FAILED;
            closed->SimplifyResult();
            ball = closed->Shape();
        }
    }

    TopoDS_Shape trimmed = turned_tool;
    if (trimmed.IsNull()) {
        auto tool = boolean_of<BRepAlgoAPI_Cut>(wedge, ball);
        if (!tool) return KIT_BLEND_FAILED;
        trimmed = tool->Shape();
    }
    if (TopoDS_Iterator(beyond).More()) {
        auto ends = boolean_of<BRepAlgoAPI_Cut>(trimmed, beyond);
        if (!ends) return KIT_BLEND_FAILED;
        trimmed = ends->Shape();
    }
    for (const EndSurface& e : curved_ends) {
        trimmed = short_of(trimmed, e, tol);
        if (trimmed.IsNull()) return KIT_BLEND_OPEN_CURVE;
    }
    // The material between the ball and the body: the pieces of the tool out of the body (a
    // fill) or in it (a cut) that the ball's sweep bounds; one reaching the wedge's far side is
    // not closed by the body.
    TopoDS_Shape solids = forward_solids(shape);
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> split;
    auto split_by = [&](const TopoDS_Shape& by) {
        split = convexity == 1 ? boolean_of<BRepAlgoAPI_Common>(trimmed, by) : boolean_of<BRepAlgoAPI_Cut>(trimmed, by);
        return split != nullptr;
    };
    // Once round on a sphere or a torus, a copy of the body split and joined with that face on
    // the surface of revolution of the same parameters, put back after: the kernel splits a
    // sphere's face wrongly where the ball's sweep touches it, and the join loses the body so.
    BRepBuilderAPI_Copy copy;
    std::vector<std::pair<Handle(Geom_Surface), Handle(Geom_Surface)>> turned;  // the form taken, the surface
    TopoDS_Shape work = solids;
    for (const Toucher* t : {&t1, &t2}) {
        if (!exact || t->f.IsNull()) continue;
        TopLoc_Location where;
        Handle(Geom_Surface) own = BRep_Tool::Surface(t->f, where);
        if (turned_form(own).IsNull()) continue;
        if (turned.empty()) {
            copy.Perform(solids, Standard_False);
            work = copy.Shape();
        }
        const TopoDS_Face face = TopoDS::Face(copy.ModifiedShape(t->f));
        Handle(Geom_Surface) form = turned_form(BRep_Tool::Surface(face, where));
        put_on(face, form);
        turned.emplace_back(form, own);
    }
    // By the body holding its faces' lines where it can, else by the body itself.
    const TopoDS_Shape on_lines = turned.empty() ? on_iso_lines(solids, t1, t2) : TopoDS_Shape();
    if ((on_lines.IsNull() || !split_by(on_lines)) && !split_by(work)) return KIT_BLEND_FAILED;
    TopoDS_Compound between;
    builder.MakeCompound(between);
    int pieces = 0;
    for (TopExp_Explorer x(split->Shape(), TopAbs_SOLID); x.More(); x.Next()) {
        bool bounded = false;
        for (TopExp_Explorer f(x.Current(), TopAbs_FACE); f.More() && !bounded; f.Next())
            bounded = on_ball(TopoDS::Face(f.Current()), path, r, swept_from, swept_to);
        if (!bounded) continue;
        if (exact ? face_on(x.Current(), far_surface, far_box, tol) : reaches(x.Current(), far, tol))
            return KIT_BLEND_FAILED;
        builder.Add(between, x.Current());
        ++pieces;
    }
    if (!pieces) return KIT_BLEND_FAILED;
    const TopoDS_Shape material =
        pieces == 1 ? TopoDS_Shape(TopoDS_Iterator(between).Value()) : TopoDS_Shape(between);
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
    double fuzzy = 1e-7;
    auto join = [&] {
        op = convexity == 1 ? boolean_of<BRepAlgoAPI_Cut>(work, material, fuzzy)
                            : boolean_of<BRepAlgoAPI_Fuse>(work, material, fuzzy);
        return op != nullptr;
    };
    if (!join()) return KIT_BLEND_FAILED;
    // Where the kernel loses the body along the contacts, where the ball's sweep meets a face
    // tangentially, joined again with a looser fuzz; what comes of it is checked as any other.
    if (count(op->Shape(), TopAbs_SOLID) != count(shape, TopAbs_SOLID)) {
        fuzzy = 1e-5 * (1 + r);
        if (!join()) return KIT_BLEND_FAILED;
    }
    // Faces of one surface merged where the kernel can; where it fails, left as made.
    try {
        op->SimplifyResult(Standard_True, Standard_True);
    } catch (const Standard_Failure&) {
        if (!join()) return KIT_BLEND_FAILED;
    }
    TopoDS_Shape made = op->Shape();
    if (made.IsNull() || !BRepCheck_Analyzer(made).IsValid()) return KIT_BLEND_FAILED;
    if (count(made, TopAbs_SOLID) != count(shape, TopAbs_SOLID)) return KIT_BLEND_FAILED;
    if (exact && !holds_between(body, made, spine, t1, t2, convexity, r)) return KIT_BLEND_FAILED;
    Handle(BRepTools_History) made_history = kit::history_of(op->Arguments(), *op);
    // The faces on a form taken put back on their surface, and the body's sub-shapes followed
    // through their copies.
    if (!turned.empty()) {
        for (TopExp_Explorer f(made, TopAbs_FACE); f.More(); f.Next()) {
            TopLoc_Location where;
            const Handle(Geom_Surface) on = BRep_Tool::Surface(TopoDS::Face(f.Current()), where);
            for (const auto& [form, own] : turned)
                if (on == form) put_on(TopoDS::Face(f.Current()), own);
        }
        if (!BRepCheck_Analyzer(made).IsValid()) return KIT_BLEND_FAILED;
        Handle(BRepTools_History) through = new BRepTools_History();
        TopTools_IndexedMapOfShape inputs, in_made;
        TopExp::MapShapes(made, in_made);
        for (TopAbs_ShapeEnum type : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE, TopAbs_SOLID})
            TopExp::MapShapes(solids, type, inputs);
        for (int i = 1; i <= inputs.Extent(); ++i) {
            const TopoDS_Shape& c = copy.ModifiedShape(inputs(i));
            bool imaged = false;
            if (in_made.Contains(c)) through->AddModified(inputs(i), c), imaged = true;
            else
                for (const TopoDS_Shape& m : made_history->Modified(c))
                    if (in_made.Contains(m)) through->AddModified(inputs(i), m), imaged = true;
            if (!imaged) through->Remove(inputs(i));
        }
        made_history = through;
    }
    double before = volume(shape), after = volume(made);
    // The kernel's quick rule strays by a thousandth over a rational B-spline face, more than a
    // fill on a large body adds: where it finds nothing added or the wrong way, asked again by
    // Gauss-Kronrod.
    if ((convexity == 1) != (after < before) || std::abs(after - before) <= 1e-9 * std::abs(before)) {
        GProp_GProps was, is;
        BRepGProp::VolumePropertiesGK(shape, was, 1e-9);
        BRepGProp::VolumePropertiesGK(made, is, 1e-9);
        before = was.Mass(), after = is.Mass();
    }
    if (std::abs(after - before) <= 1e-9 * std::abs(before)) return KIT_BLEND_FAILED;  // nothing taken or added
    if ((convexity == 1) != (after < before)) return KIT_BLEND_FAILED;
    result = made;
    history = made_history;
    return 0;
}

TopoDS_Shape pair_entity_at(const TopoDS_Shape& shape, bool face, const gp_Pnt& p) {
    TopoDS_Shape best;
    double nearest = 0;
    TopoDS_Vertex v = BRepBuilderAPI_MakeVertex(p).Vertex();
    for (TopExp_Explorer x(shape, face ? TopAbs_FACE : TopAbs_EDGE); x.More(); x.Next()) {
        BRepExtrema_DistShapeShape d(v, x.Current());
        if (!d.IsDone()) continue;
        if (best.IsNull() || d.Value() < nearest) {
            best = x.Current();
            nearest = d.Value();
        }
    }
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    double size = box.IsVoid() ? 1 : std::sqrt(box.SquareExtent());
    return nearest <= 1e-6 * (1 + size) ? best : TopoDS_Shape();
}

}  // namespace kit
