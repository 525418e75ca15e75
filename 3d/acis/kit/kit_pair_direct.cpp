// Entity-pair fills built face by face: a ball once round between a face and a closed edge whose
// other face (the wall) stands on the first, so that the fill covers the wall whole. The
// round's faces are laid between its two contacts, the face's hole and the edge's other face
// bounded by their sides, the wall dropped; no Boolean meets the ball's sweep with the body
// along its tangent contacts.
//
// Decisions kept here:
// - The round's surface is rational, quadratic across: at each station along the path its
//   section is the ball's arc between the contacts exactly; along the path the arcs' poles and
//   weights are interpolated on the stations' lengths along the path (a path closed on a knot
//   of full multiplicity changes speed there), periodic, the stations closer and closer toward
//   the closing point and doubled until the surface keeps to the ball, the face and the edge.
// - The round is laid in pieces along the path, none closed on itself, and its new edges and
//   vertices take twice the distance it keeps as their tolerance.
// - The faces on either side keep their surfaces and their other wires; the new sides' lines on
//   them are interpolated through the contacts' parameters on the same stations.
// - Where the foot lies in the face's outer wire, joined to its rim by the face's seam, the seam
//   is cut where the contact crosses it: its piece from the rim stays, the rest goes with the
//   foot, the round has a cut there and the contact's line runs on across the period.
// - Only on a face of an elementary surface, of revolution or a flat one, where the wall's edges
//   are the edge, its foot on the face and its seams, and the foot's wire (less that seam) and
//   the edge's wire touch nothing else; otherwise the caller takes the Booleans.
#include "internal/kit_pair_steps.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <gp_Vec2d.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace kit::pair_round {

namespace {

// The faces about the edge: the wall it shares with the face's foot, the face across it.
struct Around {
    TopoDS_Shape solid;
    TopoDS_Face floor, wall, top;  // as the solid holds them
    TopoDS_Wire hole, rim;         // the foot's wire on the floor, the edge's on the top
    TopoDS_Edge seam;  // the floor's seam from its rim up to the foot, where the foot is no wire of its own
    std::vector<TopoDS_Shape> gone;  // the wall's edges and vertices
};

bool has(const TopoDS_Shape& s, const TopoDS_Shape& sub, TopAbs_ShapeEnum kind) {
    for (TopExp_Explorer x(s, kind); x.More(); x.Next())
        if (x.Current().IsSame(sub)) return true;
    return false;
}

// The wire of the face, taken forward, holding the edge.
TopoDS_Wire wire_with(const TopoDS_Face& f, const TopoDS_Shape& edge) {
    for (TopoDS_Iterator w(f.Oriented(TopAbs_FORWARD)); w.More(); w.Next())
        if (w.Value().ShapeType() == TopAbs_WIRE && has(w.Value(), edge, TopAbs_EDGE)) return TopoDS::Wire(w.Value());
    return TopoDS_Wire();
}

bool around_of(const TopoDS_Shape& solids, const Toucher& tf, const Toucher& te, Around& a) {
    if (te.beside.size() != 2) return false;
    for (TopExp_Explorer s(solids, TopAbs_SOLID); s.More() && a.solid.IsNull(); s.Next())
        if (has(s.Current(), tf.f, TopAbs_FACE) && has(s.Current(), te.e, TopAbs_EDGE)) a.solid = s.Current();
    if (a.solid.IsNull()) return false;
    int shells = 0;
    for (TopoDS_Iterator it(a.solid); it.More(); it.Next()) ++shells;
    if (shells != 1) return false;
    for (TopExp_Explorer x(a.solid, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face f = TopoDS::Face(x.Current());
        if (f.IsSame(tf.f)) a.floor = f;
        else if (f.IsSame(te.beside[0]) || f.IsSame(te.beside[1])) (a.wall.IsNull() ? a.wall : a.top) = f;
    }
    if (a.floor.IsNull() || a.top.IsNull()) return false;
    // The wall is the one of the edge's faces whose other edges are seams and the foot.
    TopTools_IndexedMapOfShape floor_edges;
    TopExp::MapShapes(a.floor, TopAbs_EDGE, floor_edges);
    auto walls = [&](const TopoDS_Face& w, std::vector<TopoDS_Shape>& foot) {
        foot.clear();
        for (TopExp_Explorer x(w, TopAbs_EDGE); x.More(); x.Next()) {
            const TopoDS_Edge e = TopoDS::Edge(x.Current());
            if (e.IsSame(te.e) || BRep_Tool::IsClosed(e, w)) continue;
            if (!floor_edges.Contains(e)) return false;
            foot.push_back(e);
        }
        return !foot.empty();
    };
    std::vector<TopoDS_Shape> foot;
    if (!walls(a.wall, foot)) {
        std::swap(a.wall, a.top);
        if (!walls(a.wall, foot)) return false;
    }
    // The foot is a wire of the floor of its own, the edge one of the top's, and no face but
    // these three meets the wall's edges or vertices.
    a.hole = wire_with(a.floor, foot.front());
    a.rim = wire_with(a.top, te.e);
    if (a.hole.IsNull() || a.rim.IsNull()) return false;
    int in_hole = 0, in_rim = 0;
    std::vector<TopoDS_Shape> others;  // the hole's edges not the foot's, each once
    for (TopExp_Explorer x(a.hole, TopAbs_EDGE); x.More(); x.Next()) {
        bool mine = false, seen = false;
        for (const TopoDS_Shape& e : foot) mine = mine || e.IsSame(x.Current());
        for (const TopoDS_Shape& e : others) seen = seen || e.IsSame(x.Current());
        if (mine) ++in_hole;
        else if (!seen) others.push_back(x.Current());
    }
    for (TopExp_Explorer x(a.rim, TopAbs_EDGE); x.More(); x.Next()) {
        if (!x.Current().IsSame(te.e)) return false;
        ++in_rim;
    }
    if (in_hole != int(foot.size()) || in_rim != 1) return false;
    TopTools_IndexedDataMapOfShapeListOfShape faces_of;
    TopExp::MapShapesAndAncestors(a.solid, TopAbs_VERTEX, TopAbs_FACE, faces_of);
    TopExp::MapShapesAndAncestors(a.solid, TopAbs_EDGE, TopAbs_FACE, faces_of);
    TopTools_IndexedMapOfShape own;
    TopExp::MapShapes(a.wall, TopAbs_VERTEX, own);
    TopExp::MapShapes(a.wall, TopAbs_EDGE, own);
    for (int i = 1; i <= own.Extent(); ++i) {
        for (const TopoDS_Shape& f : faces_of.FindFromKey(own(i)))
            if (!f.IsSame(a.wall) && !f.IsSame(a.floor) && !f.IsSame(a.top)) return false;
        a.gone.push_back(own(i));
    }
    // The foot in the floor's outer wire, joined to its rim by a seam: the seam meets the wall at
    // one of its vertices, the rim's edges at none.
    for (const TopoDS_Shape& e : others) {
        int met = 0;
        for (TopExp_Explorer v(e, TopAbs_VERTEX); v.More(); v.Next()) met += own.Contains(v.Current());
        if (!met) continue;
        if (met != 1 || !a.seam.IsNull() || !BRep_Tool::IsClosed(TopoDS::Edge(e), a.floor)) return false;
        a.seam = TopoDS::Edge(e);
    }
    if (!others.empty() && a.seam.IsNull()) return false;
    // Within the floor and the top the wall's vertices lie on the hole and the rim alone.
    for (const auto& [f, w] : {std::pair{a.floor, a.hole}, std::pair{a.top, a.rim}}) {
        TopTools_IndexedMapOfShape mine;
        TopExp::MapShapes(w, TopAbs_VERTEX, mine);
        for (TopoDS_Iterator o(f); o.More(); o.Next())
            if (!o.Value().IsSame(w))
                for (TopExp_Explorer v(o.Value(), TopAbs_VERTEX); v.More(); v.Next())
                    if (mine.Contains(v.Current()) || own.Contains(v.Current())) return false;
    }
    return true;
}

// The periodic curve through the points on the parameters (one more than the points, the last
// closing the period), in space or in a surface's parameters; null where the fit fails.
template <class Fit, class Points, class Point>
auto periodic_through(const std::vector<Point>& p, const Handle(TColStd_HArray1OfReal)& at) {
    Handle(Points) points = new Points(1, int(p.size()));
    for (int i = 0; i < int(p.size()); ++i) points->SetValue(i + 1, p[i]);
    Fit fit(points, at, Standard_True, 1e-12);
    fit.Perform();
    return fit.IsDone() ? fit.Curve() : std::decay_t<decltype(fit.Curve())>();
}

Handle(Geom_BSplineCurve) periodic_through(const std::vector<gp_Pnt>& p, const Handle(TColStd_HArray1OfReal)& at) {
    return periodic_through<GeomAPI_Interpolate, TColgp_HArray1OfPnt>(p, at);
}

Handle(Geom2d_BSplineCurve) periodic_through(const std::vector<gp_Pnt2d>& p, const Handle(TColStd_HArray1OfReal)& at) {
    return periodic_through<Geom2dAPI_Interpolate, TColgp_HArray1OfPnt2d>(p, at);
}

bool same_knots(const Handle(Geom_BSplineCurve)& a, const Handle(Geom_BSplineCurve)& b) {
    if (a->NbKnots() != b->NbKnots() || a->NbPoles() != b->NbPoles() || a->Degree() != b->Degree()) return false;
    for (int i = 1; i <= a->NbKnots(); ++i)
        if (a->Knot(i) != b->Knot(i) || a->Multiplicity(i) != b->Multiplicity(i)) return false;
    return true;
}

// The points' parameters on the face's surface, each near the one before; the surface, null
// where one lies off it.
Handle(Geom_Surface) uv_along(const TopoDS_Face& f, const std::vector<gp_Pnt>& p, double tol, std::vector<gp_Pnt2d>& uv) {
    TopLoc_Location where;
    const Handle(Geom_Surface) s = BRep_Tool::Surface(f, where);
    if (s.IsNull()) return s;
    const gp_Trsf back = where.Transformation().Inverted();
    Handle(ShapeAnalysis_Surface) on = new ShapeAnalysis_Surface(s);
    uv.clear();
    for (const gp_Pnt& q : p) {
        const gp_Pnt local = q.Transformed(back);
        gp_Pnt2d at = uv.empty() ? on->ValueOfUV(local, tol) : on->NextValueOfUV(uv.back(), local, tol);
        if (on->Gap() > tol) return Handle(Geom_Surface)();
        uv.push_back(at);
    }
    return s;
}

// The contacts' parameters on the face's surface, each near the one before; false where they
// do not come round to the first (a line across a seam).
bool uv_of(const TopoDS_Face& f, const std::vector<gp_Pnt>& p, double tol, std::vector<gp_Pnt2d>& uv) {
    const Handle(Geom_Surface) s = uv_along(f, p, tol, uv);
    if (s.IsNull()) return false;
    const gp_Pnt2d& a = uv.front();
    const gp_Pnt2d& b = uv.back();
    const double du = s->IsUPeriodic() ? 0.25 * s->UPeriod() : 1e300, dv = s->IsVPeriodic() ? 0.25 * s->VPeriod() : 1e300;
    for (std::size_t i = 1; i < uv.size(); ++i)
        if (std::abs(uv[i].X() - uv[i - 1].X()) > du || std::abs(uv[i].Y() - uv[i - 1].Y()) > dv) return false;
    return std::abs(a.X() - b.X()) < du && std::abs(a.Y() - b.Y()) < dv;
}

// The contacts' parameters on the face's surface periodic in u alone, u taken on past the
// period where they cross its seam, and the period times the turn they make about it (once
// round, either way); false where they do not come round so.
bool uv_round(const TopoDS_Face& f, const std::vector<gp_Pnt>& p, double tol, std::vector<gp_Pnt2d>& uv, double& turn) {
    const Handle(Geom_Surface) s = uv_along(f, p, tol, uv);
    if (s.IsNull() || !s->IsUPeriodic() || s->IsVPeriodic()) return false;
    const double period = s->UPeriod();
    for (std::size_t i = 1; i < uv.size(); ++i) {
        const double du = uv[i].X() - uv[i - 1].X();
        uv[i].SetX(uv[i].X() - period * std::round(du / period));
        if (std::abs(uv[i].X() - uv[i - 1].X()) > 0.25 * period) return false;
    }
    const double du = uv.front().X() - uv.back().X();
    if (std::abs(uv.front().Y() - uv.back().Y()) > 0.25 * period || std::abs(std::abs(du) - period) > 0.25 * period)
        return false;
    turn = du > 0 ? -period : period;
    return true;
}

// The curve through the parameters on the stations' lengths that runs on by the shift in u over
// the whole length: the periodic one through them less the shift's even share, made clamped, and
// the share added back on its poles (a clamped curve whose poles are its Greville abscissae is
// the parameter itself).
Handle(Geom2d_BSplineCurve) ramped_through(std::vector<gp_Pnt2d> uv, const Handle(TColStd_HArray1OfReal)& at,
                                           double shift) {
    const double t0 = at->Value(1), length = at->Value(at->Upper()) - t0;
    for (std::size_t k = 0; k < uv.size(); ++k) uv[k].SetX(uv[k].X() - shift * (at->Value(int(k) + 1) - t0) / length);
    Handle(Geom2d_BSplineCurve) c = periodic_through(uv, at);
    if (c.IsNull()) return c;
    c->SetNotPeriodic();
    const int degree = c->Degree();
    TColStd_Array1OfReal flat(1, c->NbPoles() + degree + 1);
    c->KnotSequence(flat);
    for (int i = 1; i <= c->NbPoles(); ++i) {
        double g = 0;
        for (int j = i + 1; j <= i + degree; ++j) g += flat(j);
        const gp_Pnt2d q = c->Pole(i);
        c->SetPole(i, gp_Pnt2d(q.X() + shift * (g / degree - t0) / length, q.Y()));
    }
    return c;
}

// Twice the signed area the wire bounds in the face's parameters, the face taken forward.
double area_in(const TopoDS_Face& f, const TopoDS_Shape& wire) {
    double sum = 0;
    for (TopExp_Explorer x(wire, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge e = TopoDS::Edge(x.Current());
        double a, b;
        const Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(e, f, a, b);
        if (c.IsNull()) return 0;
        const int n = 256;
        gp_Pnt2d last = c->Value(e.Orientation() == TopAbs_REVERSED ? b : a);
        for (int k = 1; k <= n; ++k) {
            const double t = e.Orientation() == TopAbs_REVERSED ? b - (b - a) * k / n : a + (b - a) * k / n;
            const gp_Pnt2d q = c->Value(t);
            sum += last.X() * q.Y() - q.X() * last.Y();
            last = q;
        }
    }
    return sum;
}

// The face on the same surface with the wire swapped for the edges, in their order round, their
// lines on it on the curve given, turned as the wire was; null when the turn cannot be told.
TopoDS_Face with_wire_swapped(const TopoDS_Face& in_solid, const TopoDS_Wire& old, const std::vector<TopoDS_Edge>& edges,
                              const Handle(Geom2d_Curve)& line, double tol) {
    const TopoDS_Face f = TopoDS::Face(in_solid.Oriented(TopAbs_FORWARD));
    TopLoc_Location where;
    const Handle(Geom_Surface) s = BRep_Tool::Surface(f, where);
    BRep_Builder b;
    for (const TopoDS_Edge& e : edges) {
        double t0, t1;
        BRep_Tool::Range(e, t0, t1);
        b.UpdateEdge(e, line, s, where, tol);
        b.Range(e, s, where, t0, t1);
    }
    auto made = [&](bool reversed) {
        TopoDS_Face out;
        b.MakeFace(out, s, where, BRep_Tool::Tolerance(f));
        TopoDS_Wire w;
        b.MakeWire(w);
        if (reversed)
            for (auto e = edges.rbegin(); e != edges.rend(); ++e) b.Add(w, e->Reversed());
        else
            for (const TopoDS_Edge& e : edges) b.Add(w, e);
        w.Closed(Standard_True);
        b.Add(out, w);
        return std::pair{out, w};
    };
    auto [out, w] = made(false);
    const double was = area_in(f, old), is = area_in(out, w);
    if (was == 0 || is == 0) return TopoDS_Face();
    if ((was > 0) != (is > 0)) std::tie(out, w) = made(true);
    for (TopoDS_Iterator o(f); o.More(); o.Next())
        if (!o.Value().IsSame(old)) b.Add(out, o.Value());
    out.Orientation(in_solid.Orientation());
    return out;
}

// The floor on the same surface, its outer wire holding the hole and the seam up to it, with the
// foot's edges dropped, the seam cut at the contact (its piece from the rim kept) and the
// contact's edges put in, each on its line given: the wire chained in the face's parameters from
// its first edge that stays, the seam's piece taken up and down. Null where it does not close
// or its turn changes.
TopoDS_Face with_seam_cut(const TopoDS_Face& in_solid, const TopoDS_Wire& old, const TopoDS_Edge& seam,
                          const TopoDS_Edge& piece, const std::vector<TopoDS_Edge>& edges,
                          const std::vector<Handle(Geom2d_Curve)>& lines, const std::vector<TopoDS_Shape>& foot,
                          double tol) {
    const TopoDS_Face f = TopoDS::Face(in_solid.Oriented(TopAbs_FORWARD));
    TopLoc_Location where;
    const Handle(Geom_Surface) s = BRep_Tool::Surface(f, where);
    BRep_Builder b;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        double t0, t1;
        BRep_Tool::Range(edges[i], t0, t1);
        b.UpdateEdge(edges[i], lines[i], s, where, tol);
        b.Range(edges[i], s, where, t0, t1);
    }
    TopoDS_Face out;
    b.MakeFace(out, s, where, BRep_Tool::Tolerance(f));
    // Each candidate with the orientations it may take; the kept ones and the seam's piece as given.
    struct Candidate {
        TopoDS_Edge e;
        bool either;
        bool used = false;
    };
    std::vector<Candidate> candidates;
    for (TopoDS_Iterator x(old); x.More(); x.Next()) {
        const TopoDS_Edge e = TopoDS::Edge(x.Value());
        bool gone = false;
        for (const TopoDS_Shape& g : foot) gone = gone || g.IsSame(e);
        if (gone) continue;
        if (e.IsSame(seam)) candidates.push_back({TopoDS::Edge(piece.Oriented(e.Orientation())), false});
        else candidates.push_back({e, false});
    }
    if (candidates.empty()) return TopoDS_Face();
    for (const TopoDS_Edge& e : edges) candidates.push_back({e, true});
    auto ends = [&](const TopoDS_Edge& e) {
        double a, z;
        const Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(e, out, a, z);
        if (c.IsNull()) return std::pair{gp_Pnt2d(1e300, 1e300), gp_Pnt2d(1e300, 1e300)};
        return e.Orientation() == TopAbs_REVERSED ? std::pair{c->Value(z), c->Value(a)} : std::pair{c->Value(a), c->Value(z)};
    };
    TopoDS_Wire w;
    b.MakeWire(w);
    candidates.front().used = true;
    b.Add(w, candidates.front().e);
    const gp_Pnt2d start = ends(candidates.front().e).first;
    gp_Pnt2d at = ends(candidates.front().e).second;
    for (std::size_t n = 1; n < candidates.size(); ++n) {
        double best = 1e-4;
        Candidate* next = nullptr;
        TopoDS_Edge taken;
        for (Candidate& c : candidates) {
            if (c.used) continue;
            for (const TopoDS_Edge& e : {c.e, TopoDS::Edge(c.e.Reversed())}) {
                if (!c.either && e.Orientation() != c.e.Orientation()) continue;
                if (const double d = ends(e).first.Distance(at); d < best) best = d, next = &c, taken = e;
            }
        }
        if (!next) return TopoDS_Face();
        next->used = true;
        b.Add(w, taken);
        at = ends(taken).second;
    }
    if (at.Distance(start) > 1e-4) return TopoDS_Face();
    w.Closed(Standard_True);
    b.Add(out, w);
    const double was = area_in(f, old), is = area_in(out, w);
    if (was == 0 || (was > 0) != (is > 0)) return TopoDS_Face();
    for (TopoDS_Iterator o(f); o.More(); o.Next())
        if (!o.Value().IsSame(old)) b.Add(out, o.Value());
    out.Orientation(in_solid.Orientation());
    return out;
}

}  // namespace

bool direct_fill(const TopoDS_Shape& solids, const Toucher& t1, const Toucher& t2, double r,
                 const kit::PairSpine& spine, TopoDS_Shape& made, Handle(BRepTools_History)& history) {
    try {
        const bool face_first = !t1.f.IsNull();
        const Toucher& tf = face_first ? t1 : t2;
        const Toucher& te = face_first ? t2 : t1;
        if (tf.f.IsNull() || te.e.IsNull() || !te.closed_free || te.curve.IsNull()) return false;
        // On a face of an elementary surface or a flat one: along a curved free-form face the
        // round keeps to it only by its fit, and the kernel's Booleans take the two as crossing.
        const GeomAbs_SurfaceType kind = BRepAdaptor_Surface(tf.f).GetType();
        if (kind != GeomAbs_Plane && kind != GeomAbs_Cylinder && kind != GeomAbs_Cone && kind != GeomAbs_Sphere &&
            kind != GeomAbs_Torus && kind != GeomAbs_SurfaceOfRevolution &&
            !GeomLib_IsPlanarSurface(tf.surface, 1e-9).IsPlanar())
            return false;
        Around around;
        if (!around_of(solids, tf, te, around)) return false;
        const double tol = 1e-6 * (1 + r), keep = 1e-7 * (1 + r);
        // The surface through the arcs at the stations, as many as keep it to the ball, on the
        // path's length: a path closed on a knot of full multiplicity changes speed there.
        GeomAdaptor_Curve along(spine.curve, spine.first, spine.last);
        double length = 0;
        for (int k = 0; k < 64; ++k)
            length += GCPnts_AbscissaPoint::Length(along, spine.first + (spine.last - spine.first) * k / 64,
                                                   spine.first + (spine.last - spine.first) * (k + 1) / 64, 1e-12);
        if (!(length > 0)) return false;
        Handle(Geom_BSplineSurface) surface;
        double kept = 0;  // how near the surface keeps to the ball, the face and the edge
        std::vector<gp_Pnt> on_face, on_edge, centre;
        std::vector<double> ts;
        Handle(TColStd_HArray1OfReal) at;
        GeomAPI_ProjectPointOnCurve to_curve;
        std::map<double, std::pair<gp_Pnt, gp_Pnt>> touched;  // the contacts at the stations tried, kept on doubling
        for (int n = 64; n <= 1024 && surface.IsNull(); n *= 2) {
            // Stations even on the path's parameter, closer and closer toward its closing point
            // (where the path's bend may change), each at its length along it.
            const double step = (spine.last - spine.first) / n;
            const int closer = 8;
            ts.clear();
            for (int k = 0; k < n; ++k) {
                ts.push_back(spine.first + step * k);
                if (k == 0)
                    for (int j = closer; j >= 1; --j) ts.push_back(spine.first + step * std::ldexp(1.0, -j));
                if (k == n - 1)
                    for (int j = 1; j <= closer; ++j) ts.push_back(spine.last - step * std::ldexp(1.0, -j));
            }
            ts.push_back(spine.last);
            const int count = int(ts.size()) - 1;
            at = new TColStd_HArray1OfReal(1, count + 1);
            std::vector<gp_Pnt> apex(count), weight(count);
            on_face.assign(count, gp_Pnt());
            on_edge.assign(count, gp_Pnt());
            centre.assign(count, gp_Pnt());
            double so_far = 0;
            for (int k = 0; k <= count; ++k) {
                if (k) so_far += GCPnts_AbscissaPoint::Length(along, ts[k - 1], ts[k], 1e-12);
                at->SetValue(k + 1, k == count ? length : so_far);
            }
            for (int k = 0; k < count; ++k) {
                const gp_Pnt c = centre[k] = spine.curve->Value(ts[k]);
                if (auto known = touched.find(ts[k]); known != touched.end())
                    std::tie(on_face[k], on_edge[k]) = known->second;
                else if (!touch_unbounded(tf, c, r, on_face[k]) || !touch_unbounded(te, c, r, on_edge[k]))
                    return false;
                else touched.emplace(ts[k], std::pair{on_face[k], on_edge[k]});
                const gp_Vec da(c, on_face[k]), db(c, on_edge[k]);
                const double half = 0.5 * da.Angle(db);
                if (half < 1e-3 || half > 0.5 * M_PI - 0.04) return false;
                const gp_Vec mid = (da.Normalized() + db.Normalized()).Normalized();
                const double w = std::cos(half);
                apex[k] = gp_Pnt((c.XYZ() + mid.XYZ() * (r / w)) * w);  // the apex times its weight
                weight[k] = gp_Pnt(w, at->Value(k + 1), 0);  // apart by the parameter, for the fit
            }
            const Handle(Geom_BSplineCurve) c0 = periodic_through(on_face, at), c2 = periodic_through(on_edge, at);
            const Handle(Geom_BSplineCurve) c1 = periodic_through(apex, at), cw = periodic_through(weight, at);
            if (c0.IsNull() || c1.IsNull() || c2.IsNull() || cw.IsNull()) return false;
            if (!same_knots(c0, c1) || !same_knots(c0, c2) || !same_knots(c0, cw)) return false;
            const int m = c0->NbPoles();
            TColgp_Array2OfPnt poles(1, m, 1, 3);
            TColStd_Array2OfReal weights(1, m, 1, 3);
            for (int i = 1; i <= m; ++i) {
                const double w = cw->Pole(i).X();
                if (!(w > 1e-3)) return false;
                poles(i, 1) = c0->Pole(i);
                poles(i, 2) = gp_Pnt(c1->Pole(i).XYZ() / w);
                poles(i, 3) = c2->Pole(i);
                weights(i, 1) = weights(i, 3) = 1;
                weights(i, 2) = w;
            }
            TColStd_Array1OfReal uk(1, c0->NbKnots()), vk(1, 2);
            TColStd_Array1OfInteger um(1, c0->NbKnots()), vm(1, 2);
            c0->Knots(uk);
            c0->Multiplicities(um);
            vk(1) = 0, vk(2) = 1, vm(1) = vm(2) = 3;
            Handle(Geom_BSplineSurface) s =
                new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, c0->Degree(), 2, Standard_True, Standard_False);
            // Half-way between the stations: across at the radius from the path, its sides on
            // the face and on the edge.
            double off = 0;
            Handle(ShapeAnalysis_Surface) on_surface = new ShapeAnalysis_Surface(tf.surface);
            gp_Pnt2d hint = on_surface->ValueOfUV(s->Value(0, 0), keep);
            for (int k = 0; k < count && off <= 4 * tol; ++k) {
                const double u = 0.5 * (at->Value(k + 1) + at->Value(k + 2));
                for (double v : {0.25, 0.5, 0.75}) {
                    to_curve.Init(s->Value(u, v), spine.curve, ts[k], ts[k + 1]);
                    if (!to_curve.NbPoints()) return false;
                    off = std::max(off, std::abs(to_curve.LowerDistance() - r));
                }
                hint = on_surface->NextValueOfUV(hint, s->Value(u, 0), keep);
                off = std::max(off, on_surface->Gap());
                to_curve.Init(s->Value(u, 1), te.curve);
                if (!to_curve.NbPoints()) return false;
                off = std::max(off, to_curve.LowerDistance());
            }
            if (off <= 4 * tol) surface = s, kept = off;
        }
        if (surface.IsNull()) return false;
        // Clamped, closed on itself: the kernel's intersectors take a periodic one's spans wrongly.
        surface->SetUNotPeriodic();
        // The sides' lines on the face and the edge's other face, through the contacts'
        // parameters on the same stations.
        std::vector<gp_Pnt2d> uv_face, uv_top;
        double turn = 0;  // the period the contact's u runs on by, across the floor's seam
        if (around.seam.IsNull() ? !uv_of(around.floor, on_face, tol, uv_face)
                                 : !uv_round(around.floor, on_face, tol, uv_face, turn))
            return false;
        if (!uv_of(around.top, on_edge, tol, uv_top)) return false;
        const Handle(Geom2d_BSplineCurve) l0 = turn ? ramped_through(uv_face, at, turn) : periodic_through(uv_face, at);
        const Handle(Geom2d_BSplineCurve) l1 = periodic_through(uv_top, at);
        if (l0.IsNull() || l1.IsNull()) return false;
        // The round in pieces along the path, none closed on itself (the kernel's classifier
        // strays about a face closed on its seam), each on its own span of the surface; one cut
        // where the contact crosses the floor's seam.
        const int count = at->Length() - 1;
        std::vector<double> cut;
        for (int i = 0; i <= 4; ++i) cut.push_back(at->Value(1 + count * i / 4));
        int crossing = -1;  // the cut there
        if (turn) {
            const double period = std::abs(turn), u0 = l0->Value(cut.front()).X();
            const double seam_u = period * (turn > 0 ? std::ceil(u0 / period - 1e-9) : std::floor(u0 / period + 1e-9));
            // Below zero before the crossing, above after it.
            auto past = [&](double t) { return (l0->Value(t).X() - seam_u) * (turn > 0 ? 1 : -1); };
            double t_cross = cut.front();
            if (std::abs(u0 - seam_u) > 1e-9 * period) {
                int changes = 0, where = 0;
                for (int k = 1; k <= count; ++k)
                    if ((past(at->Value(k)) > 0) != (past(at->Value(k + 1)) > 0)) ++changes, where = k;
                if (changes != 1) return false;
                double lo = at->Value(where), hi = at->Value(where + 1);
                for (int i = 0; i < 100 && hi - lo > 1e-15 * length; ++i) (past(0.5 * (lo + hi)) > 0 ? hi : lo) = 0.5 * (lo + hi);
                t_cross = 0.5 * (lo + hi);
            }
            for (std::size_t i = 0; i < cut.size() && crossing < 0; ++i)
                if (std::abs(cut[i] - t_cross) <= 1e-9 * length) crossing = int(i % (cut.size() - 1));
            if (crossing < 0) {
                auto above = std::upper_bound(cut.begin(), cut.end(), t_cross);
                crossing = int(above - cut.begin());
                cut.insert(above, t_cross);
            }
        }
        const int pieces = int(cut.size()) - 1;
        BRep_Builder b;
        std::vector<Handle(Geom_BSplineSurface)> span(pieces);
        for (int i = 0; i < pieces; ++i) {
            span[i] = Handle(Geom_BSplineSurface)::DownCast(surface->Copy());
            span[i]->Segment(cut[i], cut[i + 1], 0, 1);
        }
        auto vertex = [&](const gp_Pnt& p) {
            TopoDS_Vertex v;
            b.MakeVertex(v, p, keep);
            return v;
        };
        std::vector<TopoDS_Vertex> low(pieces), high(pieces);
        for (int i = 0; i < pieces; ++i) low[i] = vertex(surface->Value(cut[i], 0)), high[i] = vertex(surface->Value(cut[i], 1));
        auto edge = [&](const Handle(Geom_Curve)& c, const TopoDS_Vertex& from, const TopoDS_Vertex& to, double t0,
                        double t1) {
            TopoDS_Edge e;
            b.MakeEdge(e, c, keep);
            b.Add(e, from.Oriented(TopAbs_FORWARD));
            b.Add(e, to.Oriented(TopAbs_REVERSED));
            b.Range(e, t0, t1);
            return e;
        };
        auto line_on = [&](const TopoDS_Edge& e, const Handle(Geom2d_Curve)& l, const Handle(Geom_Surface)& on,
                           const TopLoc_Location& where, double t0, double t1) {
            b.UpdateEdge(e, l, on, where, keep);
            b.Range(e, on, where, t0, t1);
        };
        // Along the sides: on the face (v = 0) and on the edge's other face (v = 1); across: at
        // each cut, shared by the pieces either side.
        std::vector<TopoDS_Edge> sides[2], across(pieces);
        TopLoc_Location here;
        for (int i = 0; i < pieces; ++i)
            for (int k : {0, 1}) {
                const std::vector<TopoDS_Vertex>& at_k = k ? high : low;
                TopoDS_Edge e = edge(span[i]->VIso(k), at_k[i], at_k[(i + 1) % pieces], cut[i], cut[i + 1]);
                line_on(e, new Geom2d_Line(gp_Pnt2d(0, k), gp::DX2d()), span[i], here, cut[i], cut[i + 1]);
                sides[k].push_back(e);
            }
        for (int i = 0; i < pieces; ++i) {
            across[i] = edge(span[i]->UIso(cut[i]), low[i], high[i], 0, 1);
            line_on(across[i], new Geom2d_Line(gp_Pnt2d(cut[i], 0), gp::DY2d()), span[i], here, 0, 1);
            const int before = (i + pieces - 1) % pieces;
            line_on(across[i], new Geom2d_Line(gp_Pnt2d(cut[before + 1], 0), gp::DY2d()), span[before], here, 0, 1);
        }
        // Their normals out of the fill, toward the ball's centre.
        bool reversed = false;
        {
            const int k = count / 3;
            gp_Pnt p;
            gp_Vec du, dv;
            surface->D1(at->Value(k + 1), 0.5, p, du, dv);
            reversed = du.Crossed(dv).Dot(gp_Vec(p, centre[k])) < 0;
        }
        std::vector<TopoDS_Face> round(pieces);
        for (int i = 0; i < pieces; ++i) {
            b.MakeFace(round[i], span[i], here, keep);
            TopoDS_Wire w;
            b.MakeWire(w);
            b.Add(w, sides[0][i]);
            b.Add(w, across[(i + 1) % pieces]);
            b.Add(w, sides[1][i].Reversed());
            b.Add(w, across[i].Reversed());
            w.Closed(Standard_True);
            b.Add(round[i], w);
            if (reversed) round[i].Reverse();
        }
        TopoDS_Face floor;
        TopoDS_Edge seam_piece;
        if (turn) {
            // The seam's piece from the rim to the crossing, on the seam's curve and lines.
            const TopoDS_Edge seam = TopoDS::Edge(around.seam.Oriented(TopAbs_FORWARD));
            TopoDS_Vertex v0, v1;
            TopExp::Vertices(seam, v0, v1);
            const bool rim_first = !has(around.wall, v0, TopAbs_VERTEX);
            double s0, s1;
            const Handle(Geom_Curve) sc = BRep_Tool::Curve(seam, s0, s1);
            if (sc.IsNull()) return false;
            const TopoDS_Vertex& p = low[crossing];
            to_curve.Init(BRep_Tool::Pnt(p), sc, s0, s1);
            if (!to_curve.NbPoints() || to_curve.LowerDistance() > tol) return false;
            const double sp = to_curve.LowerDistanceParameter();
            if (rim_first ? sp - s0 <= tol : s1 - sp <= tol) return false;
            seam_piece = TopoDS::Edge(seam.EmptyCopied());
            b.Add(seam_piece, (rim_first ? v0 : v1).Oriented(rim_first ? TopAbs_FORWARD : TopAbs_REVERSED));
            b.Add(seam_piece, p.Oriented(rim_first ? TopAbs_REVERSED : TopAbs_FORWARD));
            b.Range(seam_piece, rim_first ? s0 : sp, rim_first ? sp : s1);
            // Each contact edge on the lines in the floor's own span of u, the seam's lines on its
            // sides.
            double a0, a1;
            const Handle(Geom2d_Curve) seam_line = BRep_Tool::CurveOnSurface(seam, around.floor, a0, a1);
            const Handle(Geom2d_Curve) other_line =
                BRep_Tool::CurveOnSurface(TopoDS::Edge(seam.Reversed()), around.floor, a0, a1);
            if (seam_line.IsNull() || other_line.IsNull()) return false;
            const double mid = 0.5 * (a0 + a1), period = std::abs(turn);
            const double u_low = std::min(seam_line->Value(mid).X(), other_line->Value(mid).X());
            std::vector<Handle(Geom2d_Curve)> lines;
            for (int i = 0; i < pieces; ++i) {
                const double u = l0->Value(0.5 * (cut[i] + cut[i + 1])).X();
                const double shift = -period * std::floor((u - u_low) / period);
                lines.push_back(shift == 0 ? Handle(Geom2d_Curve)(l0)
                                           : Handle(Geom2d_Curve)::DownCast(l0->Translated(gp_Vec2d(shift, 0))));
            }
            std::vector<TopoDS_Shape> foot;
            for (const TopoDS_Shape& g : around.gone)
                if (g.ShapeType() == TopAbs_EDGE) foot.push_back(g);
            floor = with_seam_cut(around.floor, around.hole, around.seam, seam_piece, sides[0], lines, foot, keep);
        } else floor = with_wire_swapped(around.floor, around.hole, sides[0], l0, keep);
        const TopoDS_Face top = with_wire_swapped(around.top, around.rim, sides[1], l1, keep);
        if (floor.IsNull() || top.IsNull()) return false;
        for (const std::vector<TopoDS_Edge>& side : sides)
            for (const TopoDS_Edge& e : side) {
                b.SameParameter(e, Standard_False);
                BRepLib::SameParameter(e, keep);
                if (!BRep_Tool::SameParameter(e) || BRep_Tool::Tolerance(e) > tol) return false;
            }
        for (const TopoDS_Edge& e : across) {
            BRepLib::SameParameter(e, keep);
            if (!BRep_Tool::SameParameter(e) || BRep_Tool::Tolerance(e) > tol) return false;
        }
        // The new edges and vertices at twice the distance the round keeps to its path, face and
        // edge: nearer than that the round and the face are one for the kernel's Booleans, which
        // otherwise take the band along the contact where they lie closer as crossing. Against a
        // face of revolution the kernel meets them approximately and takes that band wider, as
        // far as about five times the distance: ten times there.
        const double loose = std::max(tol, (kind == GeomAbs_SurfaceOfRevolution ? 10 : 2) * kept);
        for (const std::vector<TopoDS_Edge>* edges : {&sides[0], &sides[1], &across})
            for (const TopoDS_Edge& e : *edges) {
                b.UpdateEdge(e, std::max(loose, BRep_Tool::Tolerance(e)));
                for (TopExp_Explorer v(e, TopAbs_VERTEX); v.More(); v.Next()) {
                    const TopoDS_Vertex w = TopoDS::Vertex(v.Current());
                    b.UpdateVertex(w, std::max(loose, BRep_Tool::Tolerance(w)));
                }
            }
        if (!seam_piece.IsNull()) {
            // The crossing as near the seam's piece, its curve and its lines, as it lies.
            const TopoDS_Vertex& p = low[crossing];
            double a0, a1;
            const Handle(Geom_Curve) sc = BRep_Tool::Curve(seam_piece, a0, a1);
            const double at_end = p.IsSame(TopExp::FirstVertex(seam_piece)) ? a0 : a1;
            double off = sc->Value(at_end).Distance(BRep_Tool::Pnt(p));
            for (const TopoDS_Edge& e : {seam_piece, TopoDS::Edge(seam_piece.Reversed())}) {
                const Handle(Geom2d_Curve) line = BRep_Tool::CurveOnSurface(e, floor, a0, a1);
                if (line.IsNull()) return false;
                const gp_Pnt2d uv = line->Value(at_end);
                off = std::max(off, BRep_Tool::Surface(floor)->Value(uv.X(), uv.Y()).Distance(BRep_Tool::Pnt(p)));
            }
            if (off > tol) return false;
            b.UpdateVertex(p, std::max(1.5 * off, BRep_Tool::Tolerance(p)));
        }
        TopoDS_Shell shell;
        b.MakeShell(shell);
        for (TopExp_Explorer x(around.solid, TopAbs_FACE); x.More(); x.Next()) {
            const TopoDS_Shape& f = x.Current();
            if (f.IsSame(around.wall)) continue;
            b.Add(shell, f.IsSame(around.floor) ? TopoDS_Shape(floor) : f.IsSame(around.top) ? TopoDS_Shape(top) : f);
        }
        for (const TopoDS_Face& f : round) b.Add(shell, f);
        shell.Closed(Standard_True);
        TopoDS_Solid solid;
        b.MakeSolid(solid);
        b.Add(solid, shell);
        if (solids.ShapeType() == TopAbs_SOLID) made = solid;
        else {
            TopoDS_Compound out;
            b.MakeCompound(out);
            for (TopoDS_Iterator it(solids); it.More(); it.Next())
                b.Add(out, it.Value().IsSame(around.solid) ? TopoDS_Shape(solid) : it.Value());
            made = out;
        }
        history = new BRepTools_History();
        history->AddModified(around.floor, floor);
        history->AddModified(around.top, top);
        for (const TopoDS_Edge& e : sides[1]) history->AddModified(te.e, e);
        history->Remove(around.wall);
        if (!seam_piece.IsNull()) history->AddModified(around.seam, seam_piece);
        for (const TopoDS_Shape& s : around.gone)
            if (!s.IsSame(te.e)) history->Remove(s);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

}  // namespace kit::pair_round
