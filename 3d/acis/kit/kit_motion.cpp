// Faces moved rigidly whatever their surfaces (see internal/kit_motion.h).
//
// Decisions kept here:
// - An edge between two moved faces, and every parameter curve on a moved face of such an
//   edge, moves with them unchanged; an edge between a moved face and a fixed one is the
//   intersection of their surfaces, the branch nearest the old edge, run the old edge's way.
// - A vertex of a moved face is where a new or kept edge through it meets a face at it that
//   does not hold that edge, nearest the old vertex; every face at it moved, it moves too.
// - Parameter curves on the other faces are the new edges projected.
#include "internal/kit_motion.h"

#include <BRepTools_Modification.hxx>
#include <ElCLib.hxx>
#include <BRepTools_Modifier.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_IntCS.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomProjLib.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

// The modifier asks these hooks about each face, edge and vertex, and false means the shape keeps
// the geometry it has. The hooks rest on three lazy helpers: a vertex's point is found from edge
// curves, and an edge's curve from the moved surfaces. Each helper caches its results, so the
// hooks may be called in any order and still agree on the same geometry.
class Motion : public BRepTools_Modification {
  public:
    // The faces must be subshapes of the shape itself, not copies: the maps match by TShape and
    // location, ignoring orientation, so a copied face would never be found and nothing would
    // move.
    Motion(const TopoDS_Shape& shape, const std::vector<TopoDS_Face>& faces, const gp_Trsf& t) : t_(t) {
        for (const TopoDS_Face& f : faces) moved_.Add(f);
        // Unique ancestors list a face once even when it holds an edge twice. A cylinder's seam
        // therefore has one face, and moves with it as a whole instead of being sought as an
        // intersection.
        TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edge_faces_);
        TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_FACE, vertex_faces_);
        TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, vertex_edges_);
    }
    // Set when some new geometry could not be found. The hooks' own false already means
    // "unchanged", so move_faces has to read this flag after the modifier has run.
    bool failed = false;

    Standard_Boolean NewSurface(const TopoDS_Face& F, Handle(Geom_Surface)& S, TopLoc_Location& L, Standard_Real& Tol,
                                Standard_Boolean& RevWires, Standard_Boolean& RevFace) override {
        if (!moved_.Contains(F)) return Standard_False;
        S = surface(F);
        // The surface already has the face's location applied, so the location handed back is the
        // identity; returning the face's own would apply it twice.
        L = TopLoc_Location();
        Tol = BRep_Tool::Tolerance(F);
        RevWires = RevFace = Standard_False;
        return Standard_True;
    }

    Standard_Boolean NewCurve(const TopoDS_Edge& E, Handle(Geom_Curve)& C, TopLoc_Location& L,
                              Standard_Real& Tol) override {
        if (!changed(E)) return Standard_False;
        C = curve(E);
        // Null here means either an edge without a curve in space, such as a degenerated one, or
        // an intersection that was not found; curve() has set the failure flag in the second case
        // only.
        if (C.IsNull()) return Standard_False;
        L = TopLoc_Location();
        Tol = BRep_Tool::Tolerance(E);
        return Standard_True;
    }

    Standard_Boolean NewPoint(const TopoDS_Vertex& V, gp_Pnt& P, Standard_Real& Tol) override {
        if (!touched(V)) return Standard_False;
        if (!point(V, P)) {
            failed = true;
            return Standard_False;
        }
        Tol = BRep_Tool::Tolerance(V);
        return Standard_True;
    }

    Standard_Boolean NewCurve2d(const TopoDS_Edge& E, const TopoDS_Face& F, const TopoDS_Edge& NewE,
                                const TopoDS_Face&, Handle(Geom2d_Curve)& C, Standard_Real& Tol) override {
        bool face_moved = moved_.Contains(F);
        if (!changed(E) && !face_moved) return Standard_False;
        Tol = BRep_Tool::Tolerance(E);
        double a, b;
        // A rigid motion keeps a surface's parametrisation: the moved surface at (u, v) is the old
        // point moved. The old parameter curve therefore still fits, and projecting it anew could
        // only lose accuracy.
        if (face_moved && both_moved(E)) {
            C = BRep_Tool::CurveOnSurface(E, F, a, b);
            return !C.IsNull();
        }
        Handle(Geom_Curve) c3 = curve(E);
        if (c3.IsNull()) c3 = BRep_Tool::Curve(E, a, b);
        if (c3.IsNull()) {
            failed = true;
            return Standard_False;
        }
        // The range between the edge's new vertices.
        TopoDS_Edge forward = TopoDS::Edge(E.Oriented(TopAbs_FORWARD));
        // Taking both ends on the forward edge puts a at the start and b at the end along the
        // curve, whichever way this face runs the edge.
        if (!changed(E)) BRep_Tool::Range(E, a, b);
        else if (!(parameter(TopExp::FirstVertex(forward), forward, a) && parameter(TopExp::LastVertex(forward), forward, b)))
            return Standard_False;
        (void)NewE;
        Handle(Geom_Surface) s = face_moved ? surface(F) : BRep_Tool::Surface(F);
        // Goes into the projection as the accuracy asked for and comes back as the accuracy
        // reached.
        double tol = Precision::Confusion();
        try {
            C = GeomProjLib::Curve2d(c3, a, b, s, tol);
        } catch (const Standard_Failure&) {
            C.Nullify();
        }
        if (C.IsNull()) {
            failed = true;
            return false;
        }
        // The projection's own tolerance where it reached no better.
        Tol = std::max(Tol, tol);
        // On a periodic surface the projection may land a period off: put it back beside the
        // old curve, the surface's parameters having moved with it or stayed.
        double a0, b0;
        Handle(Geom2d_Curve) old = BRep_Tool::CurveOnSurface(E, F, a0, b0);
        if (!old.IsNull()) {
            // The midpoints are compared and only whole periods are added. With a period of 6.283,
            // an old middle at u = 6.0 and a new one at -0.28 differ by 6.28, which rounds to one
            // period and puts the new middle at about 6.0. A smaller difference is real movement
            // and stays.
            gp_Pnt2d was = old->Value(0.5 * (a0 + b0)), now = C->Value(0.5 * (a + b));
            gp_Vec2d shift(0, 0);
            if (s->IsUPeriodic()) shift.SetX(std::round((was.X() - now.X()) / s->UPeriod()) * s->UPeriod());
            if (s->IsVPeriodic()) shift.SetY(std::round((was.Y() - now.Y()) / s->VPeriod()) * s->VPeriod());
            if (shift.Magnitude() > 0) C->Translate(shift);
        }
        return true;
    }

    Standard_Boolean NewParameter(const TopoDS_Vertex& V, const TopoDS_Edge& E, Standard_Real& P,
                                  Standard_Real& Tol) override {
        // An edge that keeps its curve still needs new ends when its vertex moves: raise a box's
        // top from 10 to 12 and the upright edges stay on their lines but run on by 2.
        if (!touched(V) && !changed(E)) return Standard_False;
        if (!parameter(V, E, P)) return Standard_False;
        Tol = BRep_Tool::Tolerance(V);
        return Standard_True;
    }

    GeomAbs_Shape Continuity(const TopoDS_Edge& E, const TopoDS_Face& F1, const TopoDS_Face& F2, const TopoDS_Edge&,
                             const TopoDS_Face&, const TopoDS_Face&) override {
        return BRep_Tool::Continuity(E, F1, F2);
    }

  private:
    // The vertex's parameter on the edge's new curve.
    bool parameter(const TopoDS_Vertex& V, const TopoDS_Edge& E, double& P) {
        gp_Pnt p = BRep_Tool::Pnt(V);
        if (touched(V) && !point(V, p)) return false;
        Handle(Geom_Curve) c = curve(E);
        double a, b;
        // A null from curve() means the edge keeps its own curve, so the point is projected on
        // that one.
        if (c.IsNull()) c = BRep_Tool::Curve(E, a, b);
        if (c.IsNull()) return false;
        GeomAPI_ProjectPointOnCurve project(p, c);
        if (project.NbPoints() == 0) {
            failed = true;
            return false;
        }
        P = project.LowerDistanceParameter();
        if (!c->IsPeriodic()) return true;
        TopoDS_Edge forward = TopoDS::Edge(E.Oriented(TopAbs_FORWARD));
        TopoDS_Vertex first = TopExp::FirstVertex(forward), last = TopExp::LastVertex(forward);
        // A closed edge ends where it starts, a period on.
        if (first.IsSame(last)) {
            // Both ends project to the same parameter, so only orientation tells them apart. On a
            // full circle from 0 the start gets 0 and the end 6.283; without the added period the
            // edge would have no length.
            P = ElCLib::InPeriod(P, c->FirstParameter(), c->FirstParameter() + c->Period());
            // The end, its orientation in the edge's own way.
            if ((V.Orientation() == TopAbs_REVERSED) != (E.Orientation() == TopAbs_REVERSED)) P += c->Period();
            return true;
        }
        // An open edge on a periodic curve ends within a period after its start, wherever the
        // curve's own origin falls.
        if (V.IsSame(last)) {
            // The start is found first, through a call that goes no deeper because the first
            // vertex is not the last. With the start at 5.5 and the end projected to 0.5, the end
            // becomes 6.783, so the range stays increasing across the curve's origin.
            double start = 0;
            if (!parameter(first, forward, start)) return false;
            P = ElCLib::InPeriod(P, start, start + c->Period());
        }
        return true;
    }

    Handle(Geom_Surface) surface(const TopoDS_Face& F) {
        // The key is the underlying TShape, so a face finds the same entry in either orientation,
        // and all hooks share one surface object.
        auto key = F.TShape().get();
        if (auto it = surfaces_.find(key); it != surfaces_.end()) return it->second;
        // Transformed makes a copy, so the input's surface is left as it is.
        Handle(Geom_Surface) s = Handle(Geom_Surface)::DownCast(BRep_Tool::Surface(F)->Transformed(t_));
        return surfaces_[key] = s;
    }
    // Also true for an edge with a single face, a seam or a free border, once that face moves. The
    // edge must be in the map, as the lookup throws otherwise; callers make sure of that first.
    bool both_moved(const TopoDS_Edge& E) {
        for (const TopoDS_Shape& f : edge_faces_.FindFromKey(E))
            if (!moved_.Contains(f)) return false;
        return true;
    }
    bool changed(const TopoDS_Edge& E) {
        if (!edge_faces_.Contains(E)) return false;
        for (const TopoDS_Shape& f : edge_faces_.FindFromKey(E))
            if (moved_.Contains(f)) return true;
        return false;
    }
    bool touched(const TopoDS_Vertex& V) {
        if (!vertex_faces_.Contains(V)) return false;
        for (const TopoDS_Shape& f : vertex_faces_.FindFromKey(V))
            if (moved_.Contains(f)) return true;
        return false;
    }
    // The edge's curve after the move, null when it keeps its own.
    Handle(Geom_Curve) curve(const TopoDS_Edge& E) {
        auto key = E.TShape().get();
        if (auto it = curves_.find(key); it != curves_.end()) return it->second;
        Handle(Geom_Curve) out;
        double a, b;
        Handle(Geom_Curve) old = BRep_Tool::Curve(E, a, b);
        // The null is cached too, so it stands for "keeps its own curve" on later calls.
        if (!changed(E) || old.IsNull()) return curves_[key] = out;
        if (both_moved(E)) return curves_[key] = Handle(Geom_Curve)::DownCast(old->Transformed(t_));
        const TopTools_ListOfShape& faces = edge_faces_.FindFromKey(E);
        const TopoDS_Face& f1 = TopoDS::Face(faces.First());
        const TopoDS_Face& f2 = TopoDS::Face(faces.Last());
        Handle(Geom_Surface) s1 = moved_.Contains(f1) ? surface(f1) : BRep_Tool::Surface(f1);
        Handle(Geom_Surface) s2 = moved_.Contains(f2) ? surface(f2) : BRep_Tool::Surface(f2);
        GeomAPI_IntSS meet(s1, s2, Precision::Confusion());
        gp_Pnt mid;
        gp_Vec along;
        // The old edge's middle picks the branch and its tangent there the direction. A plane can
        // cut a cylinder in two lines, for instance, and only the one nearer the old edge
        // continues it.
        old->D1(0.5 * (a + b), mid, along);
        double best = -1;
        if (meet.IsDone())
            for (int i = 1; i <= meet.NbLines(); ++i) {
                Handle(Geom_Curve) c = meet.Line(i);
                GeomAPI_ProjectPointOnCurve project(mid, c);
                if (project.NbPoints() == 0) continue;
                if (best >= 0 && project.LowerDistance() >= best) continue;
                best = project.LowerDistance();
                gp_Pnt p;
                gp_Vec d;
                c->D1(project.LowerDistanceParameter(), p, d);
                // Run the old edge's way.
                if (d.Dot(along) < 0) c = c->Reversed();
                // The trimming is dropped because the new vertices may lie beyond it, and because
                // a trimmed circle does not count as periodic, which parameter() relies on.
                // Reversal comes first, so the basis curve already runs the right way.
                if (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(c); !trimmed.IsNull())
                    c = trimmed->BasisCurve();
                out = c;
            }
        if (out.IsNull()) failed = true;
        return curves_[key] = out;
    }
    // Returns false, with nothing cached, when no edge at the vertex meets a suitable face. Call
    // it only for a touched vertex, since the face lookup throws for one that is not in the map.
    bool point(const TopoDS_Vertex& V, gp_Pnt& out) {
        auto key = V.TShape().get();
        if (auto it = points_.find(key); it != points_.end()) {
            out = it->second;
            return true;
        }
        gp_Pnt old = BRep_Tool::Pnt(V);
        bool all = true;
        for (const TopoDS_Shape& f : vertex_faces_.FindFromKey(V)) all = all && moved_.Contains(f);
        if (all) return out = points_[key] = old.Transformed(t_), true;
        double best = -1;
        // At a box corner (0, 0, 10) with the top raised by 2, the upright edge keeps its line x =
        // y = 0, which meets the moved top at (0, 0, 12). The curve is taken without the edge's
        // range, so a line reaches past its old end.
        for (const TopoDS_Shape& es : vertex_edges_.FindFromKey(V)) {
            const TopoDS_Edge& e = TopoDS::Edge(es);
            if (BRep_Tool::Degenerated(e) || !edge_faces_.Contains(e)) continue;
            Handle(Geom_Curve) c = changed(e) ? curve(e) : Handle(Geom_Curve)();
            double a, b;
            if (c.IsNull()) c = BRep_Tool::Curve(e, a, b);
            if (c.IsNull()) continue;
            TopTools_IndexedMapOfShape own;
            for (const TopoDS_Shape& f : edge_faces_.FindFromKey(e)) own.Add(f);
            for (const TopoDS_Shape& fs : vertex_faces_.FindFromKey(V)) {
                // A face holding the edge contains its whole curve and gives no single point. At a
                // cylinder's rim the circle lies on both the side and the cap and is no help, but
                // the seam lies on the side alone and meets the cap.
                if (own.Contains(fs)) continue;
                const TopoDS_Face& f = TopoDS::Face(fs);
                GeomAPI_IntCS meet(c, moved_.Contains(f) ? surface(f) : BRep_Tool::Surface(f));
                if (!meet.IsDone()) continue;
                for (int i = 1; i <= meet.NbPoints(); ++i)
                    if (best < 0 || meet.Point(i).Distance(old) < best) {
                        best = meet.Point(i).Distance(old);
                        out = meet.Point(i);
                    }
            }
            // The first edge that gives a point settles it; the nearest is chosen among that
            // edge's intersections only, not across all edges.
            if (best >= 0) break;
        }
        if (best < 0) return false;
        points_[key] = out;
        return true;
    }

    gp_Trsf t_;
    TopTools_IndexedMapOfShape moved_;
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces_, vertex_faces_, vertex_edges_;
    std::map<const void*, Handle(Geom_Surface)> surfaces_;
    std::map<const void*, Handle(Geom_Curve)> curves_;
    std::map<const void*, gp_Pnt> points_;
};

}  // namespace

namespace kit {

// On false, the result and the images are left as the caller passed them.
bool move_faces(const TopoDS_Shape& shape, const std::vector<TopoDS_Face>& faces, const gp_Trsf& motion,
                TopoDS_Shape& result, std::function<const TopTools_ListOfShape&(const TopoDS_Shape&)>& images) {
    Handle(Motion) m = new Motion(shape, faces, motion);
    auto modifier = std::make_shared<BRepTools_Modifier>(shape);
    modifier->Perform(m);
    // The modifier can finish although a hook found no geometry, so both conditions are tested
    // before its shape is used.
    if (!modifier->IsDone() || m->failed) return false;
    result = modifier->ModifiedShape(shape);
    // The projected parameter curves follow their edges to within the tolerances they reach: the
    // new edges only, the input's own stay as they are.
    TopTools_IndexedMapOfShape old_edges, new_edges;
    // Unchanged edges are shared between the input and the result, so adjusting one in the result
    // would alter the caller's shape as well.
    TopExp::MapShapes(shape, TopAbs_EDGE, old_edges);
    TopExp::MapShapes(result, TopAbs_EDGE, new_edges);
    for (int i = 1; i <= new_edges.Extent(); ++i)
        if (!old_edges.Contains(new_edges(i)))
            BRepLib::SameParameter(TopoDS::Edge(new_edges(i)), Precision::Confusion(), Standard_True);
    // One list serves every call: each lookup clears it, so a caller must use or copy the answer
    // before asking again. The function holds the modifier and the list by shared pointer and
    // stays valid after this returns.
    auto list = std::make_shared<TopTools_ListOfShape>();
    images = [modifier, list](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
        list->Clear();
        try {
            // The lookup throws for a shape the modifier does not know. That gives an empty list,
            // as does a shape that came through unchanged, so empty does not mean deleted.
            const TopoDS_Shape& i = modifier->ModifiedShape(s);
            if (!i.IsNull() && !i.IsSame(s)) list->Append(i);
        } catch (...) {
        }
        return *list;
    };
    return true;
}

}  // namespace kit
