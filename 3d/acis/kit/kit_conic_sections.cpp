// Conic rounds of curved edges, their sections: the contacts marched on the faces' traces at
// each station, turned sections, and the round's face skinned through them.
//
// Decisions kept here:
// - A curved edge between planes and cylinders (a cylinder cut aslant, a boss on an inclined
//   plate, half of such a cut) has a section of its own at each station, in the plane square to
//   the edge: the contact on a face lies the set-back away along the face's trace in that plane,
//   marched by Newton's method, its tangent that trace's. The set-backs change linearly in arc
//   length from the edge's start to its end; round a closed edge they are constant.
// - A closed edge's round between a plane and a free-form face (the top edge of a closed spline
//   profile elevated): the kernel's skin, interpolating the sections as a chain open at its seam,
//   strays there by about as much at any count: the round's face is one rational surface periodic
//   along the edge instead, the sections' homogeneous poles interpolated through stations even in
//   arc length over the spans between the edge's knots (where the offset contact's curvature
//   jumps), with the tangents either side of each, the count raised until it keeps within the
//   true sections halfway between them.
// - A turned section whose turn changes linearly along a straight edge between planes is
//   made the same way, each station's section the turned one of its own turn (its set-backs
//   and weight its own), the turn carried on past the ends as the set-backs are. So is a
//   turned section along a straight edge between planes and cylinders along it or an open
//   curved edge between them (its turn constant or changing so, the round run past the ends
//   and cut there as an unturned one), or round a closed curved edge between them (its turn
//   the same all round), where the cylinder's trace curves: the unturned conic closed into its
//   ellipse, turned about its centre and moved until it touches both traces again (the
//   contacts where the ellipse's extreme points across the traces' tangents lie on them),
//   its weight from the angle between its contacts round the ellipse. So too along the open
//   top edge of a spline profile elevated (its turn constant or changing linearly, kept at its
//   end values on the straight runs past the ends) and round a closed edge between two
//   free-form faces (its turn the same all round), the traces there the faces' own in the
//   section's plane, marched; and round the closed top edge of a spline profile elevated (its
//   turn the same all round). One turned law over an open tangent chain (the spline top and the
//   straight sides' top lines) gives each edge its part of the turn, as of the set-backs: a
//   straight edge between planes whose turn changes is marched too and stops in the section
//   plane as the spline's round does, the plane it is split across there the one the chain
//   runs on along (the other ends in that plane), its contact on the other plane the round's
//   own edge. A changing unturned law on an edge beside a neighbour of another conic round is
//   made as two different constant sections meeting: each stops in the section plane with its
//   own section there, the step between them capped; so is a changing turned law beside a
//   neighbour's other section, turned or not (the groups' results joined by their common, or
//   where the kernel's Boolean loses its way on them, by a cut of either by what the other took).
//   Beside the spline's tangent contact its round lies within the kernel's tolerance of the
//   side; the common of that with the other group's uncut side cuts slivers off the side along
//   the contact (pieces of both faces), so a join that splits a face on its own surface gives
//   way to a cut that does not (the turned section beside an unturned ellipse: 14 new faces,
//   eight of them slivers of 1e-7 to 2e-5, become the three rounds and three caps).
//   A turned law over an open run of a closed chain of lines and arcs (the top of a rounded
//   box: lines between planes, arcs between the top and the corners' cylinders, whose traces
//   in each section plane are straight) gives each edge its part by the run's arc length, the
//   pieces meeting in the section planes and capped at the run's ends; a line between planes
//   meeting a neighbour's round made before it finds the plane the chain runs on along by its
//   capped end only, the plane being cut across by the neighbour's cap at the other. One law
//   (turned or not) over several runs of such a chain apart, or edges alone, runs over their
//   lengths one after the other from its start: each run is made as an open run is, in a group
//   of its own, its edges their part, capped at both its ends, and the groups' results joined
//   (another conic law on an edge between, beside a run, steps to it there). A section
//   reaching the edge's centre of
//   curvature is refused:
//   the neighbouring sections would cross there and the skin fold (a long section turned end
//   on can). An unturned section
//   whose set-backs change linearly along a straight edge between planes and cylinders along
//   it is made station by station as well, each station's conic its own.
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

bool march(const TopoDS_Face& f, const gp_Pnt& p, const gp_Vec& t, const gp_Vec& u, double d, gp_Pnt& q, gp_Vec& w,
           bool extended, const std::vector<TopoDS_Face>* beside) {
    BRepAdaptor_Surface s(f);
    if (s.GetType() == GeomAbs_Plane) {
        q = p.Translated(d * u);
        w = u;
        return true;
    }
    gp_Pnt2d uv;
    double off;
    if (!(extended ? on_extended(f, p, uv, off) : on_surface(f, p, uv, off)) || off > 1e-6 * (1 + d)) return false;
    Handle(Geom_Surface) g = BRep_Tool::Surface(f);
    gp_Vec n = t.Normalized();
    const int steps = 64;
    double h = d / steps, x = uv.X(), y = uv.Y();
    // A closed surface that is not periodic is walked across its seam by its period.
    Seams seams(g);
    auto wrap = [&] { seams.wrap(x, y); };
    // The face's own domain, for the faces beside it.
    double f0 = 0, f1 = 0, g0 = 0, g1 = 0;
    const bool crossing = !extended && beside && !beside->empty();
    if (crossing) BRepTools::UVBounds(f, f0, f1, g0, g1);
    auto left = [&] {
        const double e = 1e-12 * (1 + std::abs(f1 - f0) + std::abs(g1 - g0));
        return x < f0 - e || x > f1 + e || y < g0 - e || y > g1 + e;
    };
    gp_Pnt c = p;
    gp_Vec dir = u;
    bool switched = false;
    for (int i = 0; i < steps; ++i) {
        gp_Pnt X;
        gp_Vec su, sv;
        // A first guess from the tangent plane, then Newton's method on the plane and the chord.
        auto solve = [&] {
            g->D1(x, y, X, su, sv);
            double a11 = su.Dot(su), a12 = su.Dot(sv), a22 = sv.Dot(sv), det = a11 * a22 - a12 * a12;
            if (!(std::abs(det) > 1e-300)) return false;
            gp_Vec step = h * dir;
            x += (a22 * step.Dot(su) - a12 * step.Dot(sv)) / det;
            y += (a11 * step.Dot(sv) - a12 * step.Dot(su)) / det;
            wrap();
            for (int k = 0; k < 20; ++k) {
                g->D1(x, y, X, su, sv);
                gp_Vec r(c, X);
                double f1 = gp_Vec(p, X).Dot(n), f2 = r.Dot(r) - h * h;
                double j11 = su.Dot(n), j12 = sv.Dot(n), j21 = 2 * r.Dot(su), j22 = 2 * r.Dot(sv);
                double j = j11 * j22 - j12 * j21;
                if (!(std::abs(j) > 1e-300)) return false;
                double dx = (f1 * j22 - f2 * j12) / j, dy = (j11 * f2 - j21 * f1) / j;
                x -= dx;
                y -= dy;
                wrap();
                if (std::abs(dx) + std::abs(dy) < 1e-15 * (1 + std::abs(x) + std::abs(y))) break;
            }
            return true;
        };
        if (!solve()) return false;
        if (crossing && !switched && left()) {
            // Onto the face beside that holds the step's end, the step taken again there.
            g->D1(x, y, X, su, sv);
            bool found = false;
            for (const TopoDS_Face& next : *beside) {
                gp_Pnt2d at;
                double gap;
                if (!on_surface(next, X, at, gap) || gap > 1e-3 * (1 + d)) continue;
                if (!on_surface(next, c, at, gap)) continue;
                g = BRep_Tool::Surface(next);
                seams = Seams(g);
                x = at.X();
                y = at.Y();
                found = true;
                break;
            }
            if (found) {
                switched = true;
                if (!solve()) return false;
            }
        }
        g->D1(x, y, X, su, sv);
        gp_Vec normal = su.Crossed(sv), along = n.Crossed(normal);
        if (along.Magnitude() < 1e-12) return false;
        along.Normalize();
        if (along.Dot(gp_Vec(c, X)) < 0) along.Reverse();
        if (std::abs(gp_Vec(c, X).Magnitude() - h) > 1e-6 * h) return false;
        c = X;
        dir = along;
    }
    q = c;
    w = dir;
    return true;
}

bool corner_along(const TopoDS_Face& f1, const TopoDS_Face& f2, const gp_Pnt& p, const gp_Vec& t, const double side[2],
                  Corner& c, bool extended) {
    gp_Vec n[2] = {outward(f1, p, extended), outward(f2, p, extended)};
    gp_Vec u[2];
    for (int i = 0; i < 2; ++i) {
        gp_Vec v = t.Normalized().Crossed(n[i]);
        if (v.Magnitude() < 1e-9) return false;
        u[i] = side[i] * v.Normalized();
    }
    c.u1 = u[0];
    c.u2 = u[1];
    c.theta = u[0].Angle(u[1]);
    c.convex = u[0].Dot(n[1]) < 0;
    return c.theta > 1e-6 && c.theta < M_PI - 1e-6;
}

}  // namespace kit::conic

namespace {

// A turned section where the faces' traces in the section's plane (through p, square to t)
// curve: the unturned conic of the set-backs d1, d2 (its apex where the traces' tangents at its
// contacts meet) closed into its ellipse, turned about its centre by the turn from the first
// face toward the second, and moved in that plane until it touches both traces again. Where it
// touches a trace the ellipse's extreme point across the trace's tangent is the trace's point:
// the two set-backs along the traces that put the centre at one place are found by Newton's
// method from the corner's own turned section. d1, d2 and the weight become the turned
// section's; false where it does not touch both in front of the corner.
bool turned_on_traces(const Course& k, const gp_Pnt& p, const gp_Vec& t, const Corner& corner, double turn,
                      double& d1, double& d2, double& weight) {
    gp_Pnt a, b;
    gp_Vec w1, w2;
    if (!march(k.f1, p, t, corner.u1, d1, a, w1) || !march(k.f2, p, t, corner.u2, d2, b, w2)) return false;
    double cs = w1.Dot(w2), det = cs * cs - 1;
    if (std::abs(det) < 1e-9) return false;
    gp_Vec gap(b, a);
    double s1 = (-w1.Dot(gap) + cs * w2.Dot(gap)) / det;
    gp_XYZ apex = a.XYZ() - s1 * w1.XYZ();
    double w = std::sin(w1.Angle(w2) / 2);
    if (!(w > 0) || !(w < 1)) return false;
    // The ellipse: its centre and two conjugate semi-diameters, turned about its normal.
    gp_XYZ mid = 0.5 * (a.XYZ() + b.XYZ());
    gp_XYZ centre = mid + (w * w / (1 - w * w)) * (mid - apex);
    gp_Vec e((mid - centre) / w), f((b.XYZ() - a.XYZ()) / (2 * std::sqrt(1 - w * w)));
    gp_Vec axis = corner.u1.Crossed(corner.u2);
    if (!(axis.Magnitude() > 0)) return false;
    axis.Normalize();
    gp_Ax1 about(gp::Origin(), gp_Dir(axis));
    e.Rotate(about, turn);
    f.Rotate(about, turn);
    // The centre that makes the ellipse touch the trace at the set-back s, and the angle of the
    // ellipse's point there.
    auto touching = [&](int i, double s, gp_XYZ& at, double& angle) {
        gp_Pnt q;
        gp_Vec along;
        if (!(s > 0) || !march(i ? k.f2 : k.f1, p, t, i ? corner.u2 : corner.u1, s, q, along)) return false;
        gp_Vec m = i ? along.Crossed(axis) : axis.Crossed(along);  // toward the section's inside
        double em = e.Dot(m), fm = f.Dot(m), h = std::hypot(em, fm);
        if (!(h > 0)) return false;
        at = q.XYZ() + (e.XYZ() * em + f.XYZ() * fm) / h;
        angle = std::atan2(-fm / h, -em / h);
        return true;
    };
    const gp_Vec x = corner.u1, y = axis.Crossed(corner.u1);
    double s[2] = {d1, d2}, unused = 0;
    if (!turned_section(corner.theta, turn, s[0], s[1], unused)) return false;
    const double step = 1e-6 * (1 + k.reach);
    for (int iteration = 0;; ++iteration) {
        if (iteration == 40) return false;
        gp_XYZ c[2];
        double angle[2];
        if (!touching(0, s[0], c[0], angle[0]) || !touching(1, s[1], c[1], angle[1])) return false;
        gp_Vec r(c[0] - c[1]);
        if (r.Magnitude() < 1e-12 * (1 + k.reach)) {
            d1 = s[0];
            d2 = s[1];
            weight = std::cos(std::abs(std::remainder(angle[1] - angle[0], 2 * M_PI)) / 2);
            return d1 > 0 && d2 > 0 && weight > 1e-9 && weight < 1;
        }
        // The residual's change with each set-back, by a step.
        double jac[2][2];
        for (int i = 0; i < 2; ++i) {
            gp_XYZ moved;
            double ignored;
            if (!touching(i, s[i] + step, moved, ignored)) return false;
            gp_Vec dr = (i ? -1.0 : 1.0) * gp_Vec((moved - c[i]) / step);
            jac[0][i] = dr.Dot(x);
            jac[1][i] = dr.Dot(y);
        }
        double j = jac[0][0] * jac[1][1] - jac[0][1] * jac[1][0];
        if (!(std::abs(j) > 1e-300)) return false;
        double rx = r.Dot(x), ry = r.Dot(y);
        s[0] -= (rx * jac[1][1] - ry * jac[0][1]) / j;
        s[1] -= (jac[0][0] * ry - jac[1][0] * rx) / j;
    }
}

}  // namespace

namespace kit::conic {

int station_at(const Course& k, double u, Station& s, bool strict) {
    gp_Vec t, t2;
    k.point(u, s.p, t, t2);
    Corner corner;
    bool past = k.past(u);
    if (past) {
        if (!corner_along(k.f1, k.f2, s.p, t, k.side[u > k.b], corner, k.extended)) return KIT_BLEND_ELLIPSE;
    } else if (!corner_at(k.f1, k.f2, s.p, t, k.reach, corner) &&
               (k.closed || !corner_along(k.f1, k.f2, s.p, t, k.side[u - k.a > k.b - u], corner, k.extended)))
        return KIT_BLEND_ELLIPSE;
    double d1, d2;
    k.set_backs(u, d1, d2);
    if (!(d1 > 0) || !(d2 > 0)) return KIT_BLEND_TWO_SIDED;
    // A turned section touches the faces at set-backs of its own, its weight its own.
    double turned_weight = 0;
    if (k.turning() && !(k.planes ? turned_section(corner.theta, k.turn_at(u), d1, d2, turned_weight)
                                  : turned_on_traces(k, s.p, t, corner, k.turn_at(u), d1, d2, turned_weight)))
        return KIT_BLEND_TWO_SIDED;
    gp_Vec w1, w2;
    if (!march(k.f1, s.p, t, corner.u1, d1, s.a, w1, k.extended, &k.onward[0]) ||
        !march(k.f2, s.p, t, corner.u2, d2, s.b, w2, k.extended, &k.onward[1]))
        return KIT_BLEND_TWO_SIDED;
    const gp_Pnt* contacts[2] = {&s.a, &s.b};
    for (int i = 0; i < 2 && !past; ++i) {
        const gp_Pnt& q = *contacts[i];
        if (!k.on_face(i, q, 1e-6) && (strict || k.closed || !k.past_end(q))) return KIT_BLEND_TWO_SIDED;
        Extrema_ExtPC nearest(q, k.c);
        if (!nearest.IsDone()) return KIT_BLEND_TWO_SIDED;
        for (int j = 1; j <= nearest.NbExt(); ++j)
            if (std::sqrt(nearest.SquareDistance(j)) < q.Distance(s.p) - 1e-7 * (1 + k.reach)) return KIT_BLEND_TWO_SIDED;
    }
    double cs = w1.Dot(w2), det = cs * cs - 1;
    if (std::abs(det) < 1e-9) return KIT_BLEND_ELLIPSE;
    gp_Vec gap(s.b, s.a);
    double b1 = w1.Dot(gap), b2 = w2.Dot(gap);
    double s1 = (-b1 + cs * b2) / det, s2 = (b2 - cs * b1) / det;
    if (!(s1 > 1e-9) || !(s2 > 1e-9)) return KIT_BLEND_ELLIPSE;
    s.apex = s.a.Translated(-s1 * w1);
    if (s.apex.Distance(s.b.Translated(-s2 * w2)) > 1e-7 * (1 + s1 + s2)) return KIT_BLEND_ELLIPSE;
    s.weight = k.turning() ? turned_weight : std::sin(w1.Angle(w2) / 2);
    s.convex = corner.convex;
    // Past the centre of curvature the neighbouring sections cross and the skin folds: the
    // conic lies within its three poles.
    double speed = t.Magnitude();
    if (!(speed > 0)) return KIT_BLEND_ELLIPSE;
    gp_Vec along = t / speed, bend = (t2 - t2.Dot(along) * along) / (speed * speed);
    for (const gp_Pnt* q : {&s.a, &s.apex, &s.b})
        if (gp_Vec(s.p, *q).Dot(bend) >= 1) return KIT_BLEND_TWO_SIDED;
    return 0;
}

}  // namespace kit::conic

namespace {

Handle(Geom_BezierCurve) conic_of(const Station& s) {
    TColgp_Array1OfPnt poles(1, 3);
    poles(1) = s.a;
    poles(2) = s.apex;
    poles(3) = s.b;
    TColStd_Array1OfReal weights(1, 3);
    weights(1) = 1;
    weights(2) = s.weight;
    weights(3) = 1;
    return new Geom_BezierCurve(poles, weights);
}

}  // namespace

namespace kit::conic {

int skin(const Course& k, int n, Stations& found, TopoDS_Face& face, double& stray, bool& convex, Station ends[2]) {
    auto station = [&](double u, Station& s) {
        auto at = found.find(u);
        if (at == found.end()) {
            Station made;
            int e = station_at(k, u, made);
            at = found.emplace(u, std::make_pair(e, made)).first;
        }
        s = at->second.second;
        return at->second.first;
    };
    BRepOffsetAPI_ThruSections loft(Standard_False, Standard_False);
    loft.CheckCompatibility(Standard_False);
    TopoDS_Wire first;
    int count = k.closed ? n : n + 1;
    for (int i = 0; i < count; ++i) {
        Station s;
        if (int e = station(k.from + (k.to - k.from) * i / n, s)) return e;
        if (i == 0) convex = s.convex;
        else if (s.convex != convex) return KIT_BLEND_ELLIPSE;
        if (i == 0) ends[0] = s;
        ends[1] = s;
        TopoDS_Wire w = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(conic_of(s))).Edge()).Wire();
        if (i == 0) first = w;
        loft.AddWire(w);
    }
    if (k.closed) loft.AddWire(first);
    loft.Build();
    if (!loft.IsDone()) return KIT_BLEND_FAILED;
    TopExp_Explorer x(loft.Shape(), TopAbs_FACE);
    if (!x.More()) return KIT_BLEND_FAILED;
    face = TopoDS::Face(x.Current());
    x.Next();
    if (x.More()) return KIT_BLEND_FAILED;
    stray = 0;
    // One projector, its search tree over the face built once (a foot it misses is farther,
    // which only asks for more sections).
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    double u0, u1, v0, v1;
    surface->Bounds(u0, u1, v0, v1);
    GeomAPI_ProjectPointOnSurf on;
    on.Init(surface, u0, u1, v0, v1, Extrema_ExtAlgo_Tree);
    for (int i = 0; i < n; ++i) {
        Station s;
        if (int e = station(k.from + (k.to - k.from) * (i + 0.5) / n, s)) return e;
        Handle(Geom_BezierCurve) conic = conic_of(s);
        for (double v : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            on.Perform(conic->Value(v));
            if (on.NbPoints() == 0) return KIT_BLEND_FAILED;
            stray = std::max(stray, on.LowerDistance());
        }
    }
    return 0;
}

bool ruled(const TopoDS_Face& f, gp_Dir* way) {
    Handle(Geom_Surface) s = BRep_Tool::Surface(f);
    if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) {
        if (way) *way = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s)->Direction();
        return true;
    }
    Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(s);
    if (b.IsNull()) return false;
    for (bool in_u : {true, false})
        if ((in_u ? b->UDegree() : b->VDegree()) == 1 && (in_u ? b->NbUPoles() : b->NbVPoles()) == 2) {
            gp_Vec v(b->Pole(1, 1), in_u ? b->Pole(2, 1) : b->Pole(1, 2));
            if (!(v.Magnitude() > 1e-7)) continue;
            if (way) *way = gp_Dir(v);
            return true;
        }
    // Of any degree across, as a loft through copies of one profile moved along a line: each
    // row of poles across on a line, the rows parallel.
    for (bool across_u : {true, false}) {
        const int rows = across_u ? b->NbVPoles() : b->NbUPoles(), along = across_u ? b->NbUPoles() : b->NbVPoles();
        auto pole = [&](int row, int i) { return across_u ? b->Pole(i, row) : b->Pole(row, i); };
        bool lines = along >= 2;
        gp_Dir d0;
        for (int row = 1; row <= rows && lines; ++row) {
            gp_Vec v(pole(row, 1), pole(row, along));
            if (!(v.Magnitude() > 1e-7)) {
                lines = false;
                break;
            }
            gp_Lin line(pole(row, 1), gp_Dir(v));
            if (row == 1) d0 = gp_Dir(v);
            lines = gp_Dir(v).IsParallel(d0, 1e-9);
            for (int i = 2; i < along && lines; ++i) lines = line.Distance(pole(row, i)) < 1e-9;
        }
        if (lines) {
            if (way) *way = d0;
            return true;
        }
    }
    return false;
}

}  // namespace kit::conic

namespace {

// The edge's parameter at arc length s from its start.
bool arc_parameter(const Course& k, double s, double& u) {
    if (s <= 0 || s >= k.length) {
        u = s <= 0 ? k.a : k.b;
        return true;
    }
    GCPnts_AbscissaPoint x(1e-12 * k.length, k.c, s, k.a);
    if (!x.IsDone()) return false;
    u = x.Parameter();
    return true;
}

// A periodic skin's spans: joined at the edge's knots and, of a bulged side, where its contact
// crosses on to a face beside it; 0 or the error.
int span_joins(const Course& k, Spans& spans) {
    std::vector<double>& joins = spans.joins;
    joins.assign(1, 0);
    if (k.c.GetType() == GeomAbs_BSplineCurve) {
        Handle(Geom_BSplineCurve) own = k.c.BSpline();
        const double period = own->IsPeriodic() ? own->Period() : 0, near = 1e-9 * (k.b - k.a);
        for (int i = 1; i <= own->NbKnots(); ++i) {
            double u = own->Knot(i);
            if (period > 0) {
                while (u < k.a + near) u += period;
                while (u > k.b - near) u -= period;
            }
            if (!(u > k.a + near && u < k.b - near)) continue;
            joins.push_back(GCPnts_AbscissaPoint::Length(k.c, k.a, u));
        }
    }
    if (k.bulged) {
        // Whether the contact on the side at arc length s lies off the side's own face.
        const bool first_side = !flat(k.f1);
        auto off_side = [&](double s, bool& off) {
            double u;
            Station st;
            if (!arc_parameter(k, s, u)) return int(KIT_BLEND_FAILED);
            if (int e = station_at(k, u, st)) return e;
            gp_Pnt2d uv;
            double d;
            off = !on_surface(first_side ? k.f1 : k.f2, first_side ? st.a : st.b, uv, d) || d > 1e-10 * (1 + k.reach);
            return 0;
        };
        for (int end = 0; end < 2; ++end) {
            double lo = end ? k.length : 0, hi = 0.5 * k.length;
            bool off = false;
            if (int e = off_side(lo, off)) return e;
            if (off != k.crosses[end]) return KIT_BLEND_FAILED;
            if (int e = off_side(hi, off)) return e;
            if (off) return KIT_BLEND_ELLIPSE;
            // Drawn in there, the contact keeps to the side all along.
            if (!k.crosses[end]) continue;
            for (int i = 0; i < 60 && std::abs(hi - lo) > 1e-13 * k.length; ++i) {
                const double mid = 0.5 * (lo + hi);
                if (int e = off_side(mid, off)) return e;
                (off ? lo : hi) = mid;
            }
            joins.push_back(0.5 * (lo + hi));
        }
    }
    std::sort(joins.begin(), joins.end());
    joins.erase(std::unique(joins.begin(), joins.end(), [&](double x, double y) { return y - x < 1e-6 * k.length; }),
                joins.end());
    while (joins.size() > 1 && k.length - joins.back() < 1e-6 * k.length) joins.pop_back();
    joins.push_back(k.length);
    return 0;
}

}  // namespace

namespace kit::conic {

int periodic_skin(const Course& k, int n, Spans& spans, TopoDS_Face& face, double& stray, bool& convex) {
    // The four rows' points at an arc length: the contacts, the weighted apex and the weight
    // (on a circle, its points apart for the interpolation).
    auto rows_at = [&](double s, gp_Pnt (&row)[4], Station* kept = nullptr) {
        auto at = spans.found.find(s);
        if (at == spans.found.end()) {
            double u;
            Station made;
            int e = arc_parameter(k, s, u) ? station_at(k, u, made) : int(KIT_BLEND_FAILED);
            at = spans.found.emplace(s, std::make_pair(e, made)).first;
        }
        if (int e = at->second.first) return e;
        const Station& st = at->second.second;
        const double angle = (k.closed ? 2 : 1) * M_PI * s / k.length;
        row[0] = st.a;
        row[1] = gp_Pnt(st.weight * st.apex.XYZ());
        row[2] = st.b;
        row[3] = gp_Pnt(st.weight, std::cos(angle), std::sin(angle));
        if (kept) *kept = st;
        return 0;
    };
    // The spans between the edge's knots, found at the first count.
    if (spans.joins.empty())
        if (int e = span_joins(k, spans)) return e;
    const std::vector<double>& joins = spans.joins;
    const int span_count = int(joins.size()) - 1;
    const bool nested = spans.last > 0 && n % (2 * spans.last) == 0;
    std::vector<int> pieces(span_count);
    double shortest = k.length;
    for (int j = 0; j < span_count; ++j) {
        pieces[j] = nested ? spans.pieces[j] * (n / spans.last)
                           : std::max(2, int(std::ceil(n * (joins[j + 1] - joins[j]) / k.length)));
        shortest = std::min(shortest, (joins[j + 1] - joins[j]) / pieces[j]);
    }
    spans.last = n;
    spans.pieces = pieces;
    // The arc length the fraction i / m along the span.
    auto along_span = [&](int j, long i, long m) {
        return joins[j] + (joins[j + 1] - joins[j]) * (double(i) / double(m));
    };
    // The tangents at the joins, by second-order differences on either side: the edge's own
    // seam may be only tangent-continuous, its curvature jumping there, and a contact offset
    // from it then turns in speed.
    const double step = 1e-4 * shortest;
    std::vector<std::array<gp_Vec, 4>> leaving(span_count + 1), arriving(span_count + 1);
    std::vector<std::array<gp_Pnt, 4>> at_joins(span_count + 1);
    for (int j = 0; j <= span_count; ++j) {
        if (j == span_count && k.closed) break;
        // An open edge's ends have their tangent from one side.
        const int lo = !k.closed && j == 0 ? 0 : -2, hi = !k.closed && j == span_count ? 0 : 2;
        gp_Pnt f[5][4];
        for (int d = lo; d <= hi; ++d) {
            const double s = joins[j] + d * step;
            if (int e = rows_at(s < 0 ? s + k.length : s, f[d + 2])) return e;
        }
        for (int d = -2; d <= 2; ++d)
            if (d < lo || d > hi)
                for (int r = 0; r < 4; ++r) f[d + 2][r] = f[2][r];
        for (int r = 0; r < 4; ++r) {
            gp_XYZ x[5];
            for (int d = 0; d < 5; ++d) x[d] = f[d][r].XYZ();
            gp_XYZ ahead = (-3 * x[2] + 4 * x[3] - x[4]) / (2 * step), behind = (3 * x[2] - 4 * x[1] + x[0]) / (2 * step);
            leaving[j][r] = gp_Vec(ahead);
            arriving[j][r] = gp_Vec(behind);
            at_joins[j][r] = f[2][r];
        }
    }
    if (k.closed) {
        arriving[span_count] = arriving[0];
        at_joins[span_count] = at_joins[0];
        at_joins[span_count][3].SetCoord(at_joins[0][3].X(), 1, 0);
    }
    // Each span's four curves, then joined.
    std::vector<gp_Pnt> poles[4];
    std::vector<double> knots;
    std::vector<int> mults;
    for (int j = 0; j < span_count; ++j) {
        const int m = pieces[j];
        Handle(TColgp_HArray1OfPnt) points[4];
        for (auto& p : points) p = new TColgp_HArray1OfPnt(1, m + 1);
        Handle(TColStd_HArray1OfReal) at = new TColStd_HArray1OfReal(1, m + 1);
        for (int i = 0; i <= m; ++i) {
            const double s = along_span(j, i, m);
            gp_Pnt row[4];
            if (i == 0 || i == m) {
                for (int r = 0; r < 4; ++r) row[r] = at_joins[i == 0 ? j : j + 1][r];
            } else if (int e = rows_at(s, row)) {
                return e;
            }
            for (int r = 0; r < 4; ++r) points[r]->SetValue(i + 1, row[r]);
            at->SetValue(i + 1, s);
        }
        Handle(Geom_BSplineCurve) curves[4];
        try {
            for (int r = 0; r < 4; ++r) {
                GeomAPI_Interpolate fit(points[r], at, Standard_False, 1e-12);
                fit.Load(leaving[j][r], arriving[j + 1][r], Standard_False);
                fit.Perform();
                if (!fit.IsDone()) return KIT_BLEND_FAILED;
                curves[r] = fit.Curve();
            }
        } catch (const Standard_Failure&) {
            return KIT_BLEND_FAILED;
        }
        // One basis for the four.
        const Handle(Geom_BSplineCurve)& c0 = curves[0];
        for (const auto& c : curves) {
            if (c->NbPoles() != c0->NbPoles() || c->NbKnots() != c0->NbKnots() || c->Degree() != 3) return KIT_BLEND_FAILED;
            for (int i = 1; i <= c0->NbKnots(); ++i)
                if (c->Knot(i) != c0->Knot(i) || c->Multiplicity(i) != c0->Multiplicity(i)) return KIT_BLEND_FAILED;
        }
        if (c0->Multiplicity(1) != 4 || c0->Multiplicity(c0->NbKnots()) != 4) return KIT_BLEND_FAILED;
        // The join's pole is the first span's last.
        for (int r = 0; r < 4; ++r)
            for (int i = j == 0 ? 1 : 2; i <= c0->NbPoles(); ++i) poles[r].push_back(curves[r]->Pole(i));
        for (int i = j == 0 ? 1 : 2; i <= c0->NbKnots(); ++i) {
            knots.push_back(c0->Knot(i));
            mults.push_back(i == 1 || i == c0->NbKnots() ? (j == 0 && i == 1 ? 4 : 3) : c0->Multiplicity(i));
        }
    }
    mults.back() = 4;
    const int count = int(poles[0].size());
    TColgp_Array2OfPnt net(1, count, 1, 3);
    TColStd_Array2OfReal weights(1, count, 1, 3);
    for (int i = 1; i <= count; ++i) {
        const double w = poles[3][i - 1].X();
        if (!(w > 1e-9)) return KIT_BLEND_FAILED;
        net(i, 1) = poles[0][i - 1];
        net(i, 2) = gp_Pnt(poles[1][i - 1].XYZ() / w);
        net(i, 3) = poles[2][i - 1];
        weights(i, 1) = 1;
        weights(i, 2) = w;
        weights(i, 3) = 1;
    }
    TColStd_Array1OfReal uknots(1, int(knots.size())), vknots(1, 2);
    TColStd_Array1OfInteger umults(1, int(knots.size())), vmults(1, 2);
    for (std::size_t i = 0; i < knots.size(); ++i) {
        uknots(int(i) + 1) = knots[i];
        umults(int(i) + 1) = mults[i];
    }
    vknots(1) = 0;
    vknots(2) = 1;
    vmults(1) = vmults(2) = 3;
    Handle(Geom_BSplineSurface) surface;
    try {
        surface = new Geom_BSplineSurface(net, weights, uknots, vknots, umults, vmults, 3, 2);
        // Closed round the edge; at the joins whose tangents are the same either side, once
        // continuous.
        if (k.closed) surface->SetUPeriodic();
        for (int i = surface->NbUKnots(); i >= 1; --i)
            if (surface->UMultiplicity(i) > 2 && (k.closed || (i > 1 && i < surface->NbUKnots())))
                surface->RemoveUKnot(i, 2, 1e-9 * (1 + k.reach));
    } catch (const Standard_Failure&) {
        return KIT_BLEND_FAILED;
    }
    if (k.closed && !surface->IsUPeriodic()) return KIT_BLEND_FAILED;
    BRepBuilderAPI_MakeFace made(surface, Precision::Confusion());
    if (!made.IsDone()) return KIT_BLEND_FAILED;
    face = made.Face();
    // The true sections halfway between the stations, projected onto the surface, over the
    // piece about each.
    stray = 0;
    bool first = true;
    const Seams seams(surface);
    for (int j = 0; j < span_count; ++j)
        for (int i = 0; i < pieces[j]; ++i) {
            const double h = (joins[j + 1] - joins[j]) / pieces[j], s = along_span(j, 2 * i + 1, 2 * pieces[j]);
            gp_Pnt row[4];
            Station st;
            if (int e = rows_at(s, row, &st)) return e;
            if (first) convex = st.convex;
            else if (st.convex != convex) return KIT_BLEND_ELLIPSE;
            first = false;
            Handle(Geom_BezierCurve) conic = conic_of(st);
            // The surface at s is the section interpolated there, of the same parameter across:
            // each point's foot is found from there by Gauss-Newton steps, and over the piece by
            // the kernel's projection where the steps leave the piece.
            const double lo = std::max(s - h, joins.front()), hi = std::min(s + h, joins.back());
            std::optional<GeomAPI_ProjectPointOnSurf> on;
            for (double v : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                const gp_Pnt p = conic->Value(v);
                double x = s, y = v;
                gp_Pnt q;
                gp_Vec normal;
                const double off = foot_near(surface, seams, p, x, y, q, normal);
                // A contact's foot falls on the bound across, or a rounding past it.
                if (x >= lo && x <= hi && y >= -1e-12 && y <= 1 + 1e-12 && off <= 1e-3 * h) {
                    stray = std::max(stray, off);
                    continue;
                }
                if (!on) on.emplace().Init(surface, lo, hi, 0, 1);
                on->Perform(p);
                if (on->NbPoints() == 0) return KIT_BLEND_FAILED;
                stray = std::max(stray, on->LowerDistance());
            }
        }
    return 0;
}

}  // namespace kit::conic

namespace {

// Past an open edge's end its curve, fitted to the edge alone (as a Boolean fits it), may leave
// the faces' surfaces: there it is carried on along their intersection, marched from the end
// in steps each brought back onto both surfaces (the point where their tangent planes meet the
// step's section plane), the points joined by a curve taking on the edge's parameter at the
// rate of its speed at the end and its tangent there; 0 or the error.
int carry_on(Course& k, int end) {
    const double at = end ? k.b : k.a, last = end ? k.to : k.from;
    const double tolerance = 1e-9 * (1 + k.reach);
    const Handle(Geom_Surface) surfaces[2] = {BRep_Tool::Surface(k.f1), BRep_Tool::Surface(k.f2)};
    auto off_both = [&](const gp_Pnt& q) {
        double worst = 0;
        for (const TopoDS_Face* f : {&k.f1, &k.f2}) {
            gp_Pnt2d uv;
            double d;
            if (!on_extended(*f, q, uv, d)) return 1e300;
            worst = std::max(worst, d);
        }
        return worst;
    };
    bool strays = false;
    for (int i = 1; i <= 4 && !strays; ++i) strays = off_both(k.c.Value(at + (last - at) * i / 4)) > tolerance;
    if (!strays) return 0;
    gp_Pnt p;
    gp_Vec t;
    k.c.D1(at, p, t);
    const double speed = t.Magnitude();
    // The march runs a tenth past the stations' last, in steps of this length.
    const int steps = 64;
    const double length = 1.1 * std::abs(last - at) * speed, h = length / steps;
    double uv[2][2];
    for (int i = 0; i < 2; ++i) {
        gp_Pnt2d foot;
        double d;
        if (!on_extended(i ? k.f2 : k.f1, p, foot, d)) return KIT_BLEND_FAILED;
        uv[i][0] = foot.X();
        uv[i][1] = foot.Y();
    }
    gp_Vec way = end ? t / speed : -t / speed;
    std::vector<gp_Pnt> marched{p};
    std::vector<double> run{0};
    gp_Pnt x = p;
    for (int j = 1; j <= steps; ++j) {
        gp_Pnt guess = x.Translated(h * way), y = guess;
        bool settled = false;
        gp_Vec normals[2];
        for (int it = 0; it < 40 && !settled; ++it) {
            gp_Pnt feet[2];
            for (int i = 0; i < 2; ++i) foot_near(surfaces[i], y, uv[i][0], uv[i][1], feet[i], normals[i]);
            // The tangent planes at the feet and the section plane through the guess.
            gp_Vec rows[3] = {normals[0], normals[1], way};
            const double rhs[3] = {normals[0].Dot(gp_Vec(feet[0].XYZ())), normals[1].Dot(gp_Vec(feet[1].XYZ())),
                                   way.Dot(gp_Vec(guess.XYZ()))};
            const double det = rows[0].Dot(rows[1].Crossed(rows[2]));
            if (!(std::abs(det) > 1e-14 * rows[0].Magnitude() * rows[1].Magnitude())) return KIT_BLEND_FAILED;
            gp_XYZ next = (rhs[0] * rows[1].Crossed(rows[2]).XYZ() + rhs[1] * rows[2].Crossed(rows[0]).XYZ() +
                           rhs[2] * rows[0].Crossed(rows[1]).XYZ()) /
                          det;
            settled = (next - y.XYZ()).Modulus() < 1e-14 * (1 + k.reach);
            y = gp_Pnt(next);
        }
        if (!settled || off_both(y) > tolerance) return KIT_BLEND_FAILED;
        gp_Vec along = normals[0].Crossed(normals[1]);
        if (along.Magnitude() < 1e-300) return KIT_BLEND_FAILED;
        along.Normalize();
        if (along.Dot(way) < 0) along.Reverse();
        run.push_back(run.back() + y.Distance(x));
        marched.push_back(y);
        way = along;
        x = y;
    }
    // Parameters away from the end as the edge's speed there gives them, rising along the curve.
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, steps + 1);
    Handle(TColStd_HArray1OfReal) params = new TColStd_HArray1OfReal(1, steps + 1);
    for (int j = 0; j <= steps; ++j) {
        const int i = end ? j : steps - j;
        points->SetValue(i + 1, marched[j]);
        params->SetValue(i + 1, at + (end ? 1 : -1) * run[j] / speed);
    }
    GeomAPI_Interpolate fit(points, params, Standard_False, 1e-12);
    gp_Vec from = end ? t : -way * speed, to = end ? way * speed : t;
    fit.Load(from, to, Standard_False);
    fit.Perform();
    if (!fit.IsDone()) return KIT_BLEND_FAILED;
    k.runs[end] = fit.Curve();
    return 0;
}

}  // namespace

namespace kit::conic {

int course_of(const TopoDS_Shape& body, const TopoDS_Face& f1, const TopoDS_Face& f2, const kit::ConicRound& r,
              Course& k) {
    if (r.radius > 0) return KIT_BLEND_ELLIPSE;
    // On free-form faces the kernel's intersections along the tangent contacts stray: the faces
    // are split along the contacts themselves.
    int free_form = 0, planes = 0;
    for (const TopoDS_Face* f : {&f1, &f2}) {
        GeomAbs_SurfaceType type = BRepAdaptor_Surface(*f).GetType();
        planes += type == GeomAbs_Plane;
        free_form += !analytic(type);
    }
    bool closed = TopExp::FirstVertex(r.edge).IsSame(TopExp::LastVertex(r.edge));
    // Of two free-form faces, an open edge's stations run on past its ends on the faces'
    // B-spline surfaces carried on past their bounds; so they do between a B-spline face and a
    // curved analytic one, whose surface runs on of itself. A closed edge between a free-form
    // face and a curved analytic one has both faces split along the contacts, as two free-form
    // faces have.
    const bool beside_curved = free_form == 1 && planes == 0;
    // A round stopping in a section plane only on the top edge of an open profile elevated (a
    // plane or a flat B-spline, and a face swept along a line: a surface of linear extrusion, a
    // ruled B-spline, or a cylinder, its profile's arc not one the revolved tool takes), at one
    // or both of its vertices (run on past the other).
    bool stops = r.stop[0] || r.stop[1];
    int flats = 0;  // planes, or B-splines flat within 1e-9 (a plane made a B-spline)
    for (const TopoDS_Face* f : {&f1, &f2}) flats += flat(*f).has_value();
    // So does a straight edge between planes whose section's turn changes, either plane the top.
    const bool line = BRepAdaptor_Curve(r.edge).GetType() == GeomAbs_Line;
    if (stops && (closed || !(flats == 1 || (line && planes == 2)))) return KIT_BLEND_ELLIPSE;
    k.free_form = free_form;
    if (beside_curved && !closed && stops) return KIT_BLEND_ELLIPSE;
    if ((free_form == 2 || beside_curved) && !closed && !stops) {
        // Beside a curved analytic face the free-form one may be swept along a line too (the
        // side of a profile elevated), its surface running on past its bounds of itself.
        for (const TopoDS_Face* f : {&f1, &f2}) {
            const Handle(Geom_Surface)& s = BRep_Tool::Surface(*f);
            if (!analytic(BRepAdaptor_Surface(*f).GetType()) && !s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) &&
                !(beside_curved && s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))))
                return KIT_BLEND_ELLIPSE;
        }
        k.extended = true;
    }
    // An open one only on a face swept along a curve: the round is skinned over the edge and
    // runs on straight past its ends, the end sections carried along the edge's tangents there
    // (the set-backs kept at their end values, the runs the end sections' straight sweeps).
    // A B-spline side not swept along a line only where the round stops at both ends.
    if ((free_form == 1 || stops) && !closed && !k.extended) {
        std::optional<gp_Dir> along_line;
        BRepAdaptor_Curve edge_curve(r.edge);
        if (straight(edge_curve)) {
            gp_Vec d = edge_curve.DN(0.5 * (edge_curve.FirstParameter() + edge_curve.LastParameter()), 1);
            if (d.Magnitude() > 0) along_line = gp_Dir(d);
        }
        for (const TopoDS_Face* f : {&f1, &f2}) {
            GeomAbs_SurfaceType type = BRepAdaptor_Surface(*f).GetType();
            // A face swept along the edge's own line (a lofted side of a straight edge, bulging
            // up it) has a trace that curves: not swept along a line across the edge.
            gp_Dir way;
            const bool swept = ruled(*f, &way) && !(along_line && way.IsParallel(*along_line, 1e-6));
            if (type != GeomAbs_Plane && type != GeomAbs_Cylinder && !swept && !(stops && flat(*f))) {
                if (!(r.stop[0] || r.stop[1]) || flats != 1 || type != GeomAbs_BSplineSurface) return KIT_BLEND_ELLIPSE;
                // Run on past one end (a line of the bulged block), only of a constant section.
                if (!(r.stop[0] && r.stop[1]) &&
                    (r.d1[0] != r.d1[1] || r.d2[0] != r.d2[1] || r.turn[0] != 0 || r.turn[1] != 0))
                    return KIT_BLEND_ELLIPSE;
                k.bulged = true;
            }
        }
        k.straight_past = true;
    }
    k.f1 = f1;
    k.f2 = f2;
    k.c.Initialize(r.edge);
    k.a = k.from = k.c.FirstParameter();
    k.b = k.to = k.c.LastParameter();
    TopoDS_Vertex v0 = TopExp::FirstVertex(r.edge), v1 = TopExp::LastVertex(r.edge);
    k.closed = v0.IsSame(v1);
    k.ends[0] = BRep_Tool::Pnt(v0);
    k.ends[1] = BRep_Tool::Pnt(v1);
    // Round a closed edge the set-backs come back to where they started.
    if (k.closed && (r.d1[0] != r.d1[1] || r.d2[0] != r.d2[1])) return KIT_BLEND_ELLIPSE;
    for (int i = 0; i < 2; ++i) {
        k.d1[i] = r.d1[i];
        k.d2[i] = r.d2[i];
        if (!(k.d1[i] > 0) || !(k.d2[i] > 0)) return KIT_BLEND_TWO_SIDED;
    }
    k.reach = std::max({k.d1[0], k.d1[1], k.d2[0], k.d2[1]});
    k.turn[0] = r.turn[0];
    k.turn[1] = r.turn[1];
    // Round a closed edge the turn comes back to where it started.
    if (k.closed && k.turn[0] != k.turn[1]) return KIT_BLEND_ELLIPSE;
    k.planes = BRepAdaptor_Surface(f1).GetType() == GeomAbs_Plane && BRepAdaptor_Surface(f2).GetType() == GeomAbs_Plane;
    k.length = GCPnts_AbscissaPoint::Length(k.c);
    if (!(k.length > 0)) return KIT_BLEND_ELLIPSE;
    if (k.closed) return 0;
    TopTools_IndexedDataMapOfShapeListOfShape vertex_faces;
    TopExp::MapShapesAndUniqueAncestors(body, TopAbs_VERTEX, TopAbs_FACE, vertex_faces);
    for (int end = 0; end < 2; ++end)
        for (const TopoDS_Shape& f : vertex_faces.FindFromKey(end ? v1 : v0))
            if (!f.IsSame(f1) && !f.IsSame(f2)) {
                // Faces of one surface split along its seam end the edge as one.
                TopLoc_Location at;
                const Handle(Geom_Surface)& g = BRep_Tool::Surface(TopoDS::Face(f), at);
                bool again = false;
                for (const TopoDS_Face& e : k.ending[end]) {
                    TopLoc_Location there;
                    again = again || (BRep_Tool::Surface(e, there) == g && there.IsEqual(at));
                }
                if (again) continue;
                gp_Vec n = outward(TopoDS::Face(f), k.ends[end]);
                if (n.Magnitude() > 0) k.beyond[end].push_back(n);
                k.ending[end].push_back(TopoDS::Face(f));
            }
    // At a vertex where the round stops, a face in the section plane is a neighbour's end.
    for (int end = 0; end < 2; ++end) {
        k.stop[end] = r.stop[end];
        if (!k.stop[end]) continue;
        gp_Pnt p;
        gp_Vec t;
        k.c.D1(end ? k.b : k.a, p, t);
        if (!(t.Magnitude() > 0)) return KIT_BLEND_ELLIPSE;
        int planar = 0;
        for (const TopoDS_Face& f : k.ending[end]) {
            BRepAdaptor_Surface s(f);
            planar += s.GetType() == GeomAbs_Plane && s.Plane().Axis().Direction().IsParallel(gp_Dir(t), 1e-9);
        }
        if (planar > 1 || (planar == 1 && k.ending[end].size() != 1)) return KIT_BLEND_ELLIPSE;
        k.met[end] = planar == 1;
    }
    if (k.extended || k.bulged) k.onward_of(body);
    // The corners just inside the ends, and the runs past them.
    for (int end = 0; end < 2; ++end) {
        bool found = false;
        for (double f : {1e-3, 1e-2, 0.05, 0.1}) {
            double u = end ? k.b - f * (k.b - k.a) : k.a + f * (k.b - k.a);
            gp_Pnt p;
            gp_Vec t;
            k.c.D1(u, p, t);
            Corner near;
            if ((found = corner_at(f1, f2, p, t, k.reach, near))) {
                gp_Vec n1 = outward(f1, p), n2 = outward(f2, p);
                k.side[end][0] = near.u1.Dot(t.Crossed(n1)) < 0 ? -1 : 1;
                k.side[end][1] = near.u2.Dot(t.Crossed(n2)) < 0 ? -1 : 1;
                break;
            }
        }
        if (!found) return KIT_BLEND_ELLIPSE;
        gp_Pnt p;
        gp_Vec t;
        k.c.D1(end ? k.b : k.a, p, t);
        if (!(t.Magnitude() > 0)) return KIT_BLEND_ELLIPSE;
        double run = 3 * k.reach / t.Magnitude();
        if (!k.straight_past) (end ? k.to : k.from) += end ? run : -run;
        if (k.extended)
            if (int e = carry_on(k, end)) return e;
    }
    // A bulged side's contact at each end: off the side's surface where the trace has left it.
    for (int end = 0; end < 2 && k.bulged; ++end) {
        Station st;
        if (int e = station_at(k, end ? k.b : k.a, st)) return e;
        const bool first_side = !flat(k.f1);
        gp_Pnt2d uv;
        double d;
        k.crosses[end] = !on_surface(first_side ? k.f1 : k.f2, first_side ? st.a : st.b, uv, d) || d > 1e-10 * (1 + k.reach);
    }
    return 0;
}

}  // namespace kit::conic
