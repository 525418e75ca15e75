// Entity-pair rounds, a closed edge's curve: a closed edge on a curve not periodic taken, for the
// ball's path and its contacts, on a periodic curve that runs along it.
//
// Decisions kept here:
// - A closed edge on a curve not periodic, such as the section a Boolean makes (of high degree,
//   many knots and bent only once continuously), is taken so when it runs along a periodic iso
//   line of one of its faces within its tolerance: that line is its curve for the path and the
//   contacts, and the tool is split by a copy of the body holding the line as the edge's curve,
//   the kernel's intersections along the section being many times slower.
// - A plane cutting a prism over a periodic B-spline aslant leaves an edge along no iso line:
//   the section is the profile moved along the prism's direction onto the plane, an affine
//   image, so the profile's poles so moved, on its knots and weights, give it exactly as a
//   periodic curve, taken as the iso line is where the edge runs within its tolerance along it;
//   its line on the prism (u, v(u)) is the B-spline of the Greville abscissae and the moved
//   poles' heights (a rational profile's by projection).
// - Cut by a face of any other surface, a drum say, the section is no such image: the height
//   v(u) where the prism's line over profile(u) meets the surface is fitted on the profile's
//   basis, its degree raised by two at most and then its spans halved until within a hundredth
//   of the edge's tolerance, and the section is the prism's surface at (u, v(u)), the profile's
//   poles moved by the fitted heights, taken so too.
// - Else a B-spline clamped at its ends, closed and tangent across them (a closed spline drawn
//   through its poles or points), is taken as the same curve periodic, its closing knot of the
//   degree's multiplicity: the path's joint there, where the edge's bend jumps, as at any knot
//   where only the edge's tangent runs on.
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

namespace {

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

}  // namespace

namespace kit::pair_round {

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

}  // namespace kit::pair_round
