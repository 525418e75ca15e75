// Rounds of conic sections, built on the kernel's lower layers (see internal/kit_conic.h).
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
// - A curved edge between planes and cylinders (a cylinder cut aslant, a boss on an inclined
//   plate, half of such a cut) has a section of its own at each station, in the plane square
//   to the edge: the contact on a face lies the set-back away along the face's trace in that
//   plane, marched by Newton's method, its tangent that trace's. The set-backs change linearly
//   in arc length from the edge's start to its end; round a closed edge they are constant. The
//   round's face is skinned through the sections, their count chosen from a first skin of 16
//   (the stray falls about as the seventh power of the count) and doubled until the face keeps
//   within 1e-6 (times the larger set-back past 1) of the true sections halfway between them
//   (40 to 56 for a cylinder of radius 4 to 10 cut aslant, set-backs 1 to 2.5). The round of an
//   open edge runs on past its ends, three times the larger set-back, for the end faces to cut
//   it; a concave open edge's filling ends in the surfaces of the faces that end the edge
//   (planes, or curved walls such as cylinders), pieces of them off the body (faces of their
//   own beside those faces). The faces and the
//   round's face then make the volumes they bound: a convex edge keeps the body's part off the
//   edge, a concave one the body with the filling, their shared faces dropped. Several such
//   edges are rounded one after the other. Cones, spheres and tori are taken as cylinders are
//   (a cone cut aslant): the kernel finds their cuts by the round's face. A closed curve the
//   kernel leaves in pieces, split where it crosses a seam (a branch's foot on a pipe), is
//   rounded whole as one edge, the pieces' curves joined.
// - A closed convex edge between a plane and a free-form face (the top edge of a closed
//   spline profile elevated) is rounded the same way, but the kernel's Boolean cuts the faces
//   into fragments along the tangent contacts: the contacts are known instead, the round's
//   edge on the plane and, on the other face, the line of its parameters the contacts keep
//   to (the edge's own line moved by the set-back). Both faces are split along them, the
//   strip at the edge dropped and the round's face sewn in. The kernel's skin, interpolating
//   the sections as a chain open at its seam, strays there by about as much at any count: the
//   round's face is one rational surface periodic along the edge instead, the sections'
//   homogeneous poles interpolated through stations even in arc length over the spans between
//   the edge's knots (where the offset contact's curvature jumps), with the tangents either
//   side of each, the count raised until it keeps within the true sections halfway between
//   them. The open top edge of a spline
//   profile elevated is rounded so too: the round is skinned over the edge alone (past its ends
//   the swept face's own surface turns away), its end sections swept on straight along the
//   edge's tangents there, and the three faces cut by the surfaces of the faces that end the
//   edge (planes or curved walls); those faces lose their corners at the edge's ends along the
//   cuts. Its set-backs may change linearly along the edge; past the ends they keep their end
//   values, so each run is its end section's straight sweep (its cut by an end plane a plane
//   conic). The swept
//   face's contact then leaves the lines of its parameters: it is split along the curve of its
//   parameters through points of the round's edge on it, the piece it keeps bounded as the
//   round is (through the exact contacts instead, the two stay apart by the skin's stray and
//   the volume by 1.5e-6 of itself).
// - Where the profile's straight sides run on tangent from the spline, the top edge's tangent
//   chain goes on past both its vertices: the round (its set-backs constant, or changing
//   linearly along the edge) stops in the section planes there, which hold the side's line
//   down from the vertex. It is capped in each by a face of its own (the section, the top's
//   trace and that line), the top split across to the vertex; or it meets there the round of
//   the next edge, made before it, whose end face in that plane is dropped with the strip and
//   whose section is the same. One law over an open chain's edges gives each its part, by the
//   chain's arc length from the law's start, so the sections agree at the joins; the faces
//   meet tangent there only with the set-backs constant (changing, the spline's frame turns
//   under the moving section and the line's does not). Where the chain runs on past one vertex
//   only, the round is capped there with that end's section (or meets the round of the edge
//   beyond) and run on straight past the other at the other end's values. The profile's top
//   may be any curve (an ellipse, a Bezier or an offset curve) and its side any face swept
//   along a line: a surface of linear extrusion, a B-spline ruled between two profiles (a
//   loft), or a cylinder where the revolved tool does not serve (an arc whose set-backs change,
//   or whose chain runs on past one vertex only), the top a plane or a flat B-spline (the block
//   made B-splines all over). The round is the same: the side's trace in each section is the
//   line down it, its contact one line of its parameters. A run past an end the edge meets
//   aslant may lie wholly past it. Of such a block the chain's lines are straight B-splines
//   between flat faces: their rounds are made as a line's between planes (the section swept
//   straight, cut away at once), and the curved edge's meets them in the section planes. So is
//   a line between a plane and a flat B-spline (a side lofted smooth through copies of the
//   profile, of degree above one up it, its poles up it on parallel lines).
// - A side not swept along a line (a block lofted through a larger middle profile, its sides
//   bulging out) is rounded so where the round stops in the section planes at both its
//   vertices, capped there. The side's trace in a section plane curves, and near the vertices
//   the planes cut the faces beside it (their edges with the side lean past the planes below
//   the top, the side's smooth neighbours as a seam's other side is an open free-form edge's):
//   the contact is marched on over those faces, across onto the next face's surface where the
//   trace leaves the side's domain. Its curvature jumps where it crosses, so the
//   round's face is the rational surface of the closed top's, open, its spans joined at those
//   stations too. Each cap is bounded by the section, the top's line and the curve through
//   points of the side's trace; the side and the faces beside it are split along the round's
//   own edge and those curves, the slivers cut off the faces beside joining the strip as the
//   pieces of any face a contact runs on to do (across the faces' own edge, not a cut). A side
//   drawn in (a smaller middle profile) is rounded the same way: its trace in the section
//   planes keeps to the side itself, its edges with the faces beside leaning away from the
//   planes, so the contact crosses nowhere and the side is split along the cap's curves too,
//   keeping the slivers past the planes. The bulged block's lines are rounded so too, with it
//   or alone, their sections constant and unturned: each line's side is swept along the line itself (a surface bulging up it, whose
//   trace in every section plane is the same curve, not the straight line down a side swept
//   across the edge), so the line's round is marched as the spline's, stops in the section
//   plane at the spline's end and runs on straight past the other, cut by the front face's
//   surface (bulging too, so a piece of the run stays before it, its own edge on the side
//   beside the round's). The spline's round is made first, capped at both ends, its contact
//   running on over the lines' sides; each line's round then meets its cap with the same
//   section, the cap dropped with the strip (nothing across the cap's edges joins it), the
//   contact there on the side's bound where the cap cut it. Drawn in, the lines' traces at the
//   spline's ends run on to the spline's side, and the chain with its lines is refused.
// - A closed edge between two free-form faces (a cylinder cut aslant, made B-splines) is
//   rounded so too, both contacts marched on their faces (across a seam by the surface's
//   period): each face is split along the round's own edge on it, which keeps within the skin's
//   stray of the face. So is a closed edge between a free-form face and a cylinder, a cone, a
//   sphere or a torus (a B-spline branch's foot on a pipe or a ball), whole or in pieces. An
//   open one runs on past its ends over the faces' B-spline surfaces (or, beside a curved
//   analytic face, a surface swept along a line: the side of a profile elevated) carried on
//   past their bounds (the stations there marched on them, the set-backs carried on
//   by the length of the edge's curve carried on) and is cut by the surfaces of the faces that
//   end the edge (planes, or curved walls: cylinders, B-spline faces): a convex edge's end
//   faces lose their corners along the round's cuts, a concave one's filling ends in caps in
//   those planes or on copies of those surfaces, beside the end faces, each bounded by the cut
//   and the strip's edges there. Past the end a curved wall leans, so the run between the end
//   section and the wall may take the contact off its face (across the face's bound onto the
//   next face): each contact is checked on its face up to the wall, else refused as a set-back
//   past it. A face that meets the contact's own smooth across an edge (the other side of its
//   surface's seam, or a tangent neighbour) may take it on instead, where the stations marched
//   on the face's surface carried on lie on that face: the split along the contact cuts both
//   faces, the pieces between the contact and the edge they meet across join the strip, and a
//   concave edge's cap runs along the wall over both faces' edges there. A contact over a sharp
//   edge stays refused.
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
// - A concave straight edge between planes whose end face is aslant or curved is made as a
//   curved edge's, its filling run past the ends and ended in the end faces' surfaces.
#include "internal/kit_conic.h"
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

namespace {

// Projectors onto B-spline surfaces, each with its search tree built once: building it is most
// of a projection's cost, and a round projects onto the same few faces thousands of times. The
// surfaces are held, so an entry's surface is never another's; they are let go when the rounds
// are made. The last used is kept longest.
struct Projection {
    Handle(Geom_Surface) surface;
    std::unique_ptr<GeomAPI_ProjectPointOnSurf> on;
};
thread_local std::vector<Projection> held;

GeomAPI_ProjectPointOnSurf& projector(const Handle(Geom_Surface)& s) {
    for (std::size_t i = 0; i < held.size(); ++i)
        if (held[i].surface == s) {
            std::rotate(held.begin() + i, held.begin() + i + 1, held.end());
            return *held.back().on;
        }
    if (held.size() >= 16) held.erase(held.begin());
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    auto on = std::make_unique<GeomAPI_ProjectPointOnSurf>();
    on->Init(s, u0, u1, v0, v1, Extrema_ExtAlgo_Tree);
    held.push_back({s, std::move(on)});
    return *held.back().on;
}

// The point's parameters on the face's surface and its distance from it. A placed face's
// B-spline is projected on untransformed, the point brought back by the placement (a placed
// surface is a new copy at each asking, which no projector would be kept for).
bool on_surface(const TopoDS_Face& f, const gp_Pnt& p, gp_Pnt2d& uv, double& distance) {
    TopLoc_Location at;
    const Handle(Geom_Surface)& base = BRep_Tool::Surface(f, at);
    std::optional<GeomAPI_ProjectPointOnSurf> own;
    GeomAPI_ProjectPointOnSurf* on;
    double scale = 1;
    if (!base.IsNull() && base->IsKind(STANDARD_TYPE(Geom_BSplineSurface))) {
        on = &projector(base);
        if (at.IsIdentity()) on->Perform(p);
        else {
            const gp_Trsf& placed = at.Transformation();
            scale = std::abs(placed.ScaleFactor());
            on->Perform(p.Transformed(placed.Inverted()));
        }
    } else
        on = &own.emplace(p, BRep_Tool::Surface(f));
    if (on->NbPoints() == 0) return false;
    double u, v;
    on->LowerDistanceParameters(u, v);
    uv.SetCoord(u, v);
    distance = scale * on->LowerDistance();
    return true;
}

// Parameters of a closed surface that is not periodic (a cylinder as a B-spline) brought
// across its seam by its period: past its bounds its polynomial runs off the surface.
void wrap_closed(const Handle(Geom_Surface)& s, double& x, double& y) {
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    const bool round_u = !s->IsUPeriodic() && s->IsUClosed(), round_v = !s->IsVPeriodic() && s->IsVClosed();
    if (round_u && x < u0) x += u1 - u0;
    if (round_u && x > u1) x -= u1 - u0;
    if (round_v && y < v0) y += v1 - v0;
    if (round_v && y > v1) y -= v1 - v0;
}

// The foot of p on the surface near (x, y), refined there by Gauss-Newton steps, its
// parameters kept (across the seam of a closed surface that is not periodic, by its period);
// the distance.
double foot_near(const Handle(Geom_Surface)& s, const gp_Pnt& p, double& x, double& y, gp_Pnt& q, gp_Vec& normal) {
    gp_Vec su, sv;
    for (int k = 0; k < 30; ++k) {
        s->D1(x, y, q, su, sv);
        gp_Vec r(q, p);
        double a11 = su.Dot(su), a12 = su.Dot(sv), a22 = sv.Dot(sv), det = a11 * a22 - a12 * a12;
        if (!(std::abs(det) > 1e-300)) break;
        double dx = (a22 * r.Dot(su) - a12 * r.Dot(sv)) / det, dy = (a11 * r.Dot(sv) - a12 * r.Dot(su)) / det;
        x += dx;
        y += dy;
        wrap_closed(s, x, y);
        if (std::abs(dx) + std::abs(dy) < 1e-15 * (1 + std::abs(x) + std::abs(y))) break;
    }
    s->D1(x, y, q, su, sv);
    normal = su.Crossed(sv);
    return q.Distance(p);
}

// As on_surface, the face's B-spline surface or surface of linear extrusion run on past its
// bounds (its end spans carried on, a closed one's across its seam): the foot found on the
// bounded surface, then followed off it by Gauss-Newton steps.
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
    if (off < distance) {
        uv.SetCoord(x, y);
        distance = off;
    }
    return true;
}

// Whether the point lies on a seam of the face, which runs inside it.
bool on_seam(const TopoDS_Face& f, const gp_Pnt& p) {
    for (TopExp_Explorer x(f, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        if (!BRep_Tool::IsClosed(e, f) || BRep_Tool::Degenerated(e)) continue;
        double a, b;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, a, b);
        if (c.IsNull()) continue;
        GeomAPI_ProjectPointOnCurve on(p, c, a, b);
        if (on.NbPoints() > 0 && on.LowerDistance() < 1e-7) return true;
    }
    return false;
}

// Whether the point lies inside the face, off its boundary (a seam is inside), within the
// distance of its surface.
bool inside(const TopoDS_Face& f, const gp_Pnt& p, double near = 1e-7) {
    gp_Pnt2d uv;
    double d;
    if (!on_surface(f, p, uv, d) || d > near) return false;
    TopAbs_State state = BRepClass_FaceClassifier(f, uv, 1e-9).State();
    return state == TopAbs_IN || (state == TopAbs_ON && on_seam(f, p));
}

gp_Vec outward(const TopoDS_Face& f, const gp_Pnt& p, bool extended = false) {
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

// How far the point lies outside the face's surface, by the face's outward normal at its
// foot there (negative on the face's inner side).
double beyond_surface(const TopoDS_Face& f, const gp_Pnt& p) {
    GeomAPI_ProjectPointOnSurf project(p, BRep_Tool::Surface(f));
    if (project.NbPoints() == 0) return 0;
    gp_Vec n = outward(f, p);
    return gp_Vec(project.NearestPoint(), p).Dot(n);
}

// A piece of the face's surface about its point p, reaching about half each way along it
// (less than a turn round a closed surface, within a bounded one's domain), oriented as the
// face.
TopoDS_Face surface_piece(const TopoDS_Face& f, const gp_Pnt& p, double half) {
    BRepAdaptor_Surface a(f);
    if (a.GetType() == GeomAbs_Plane) {
        gp_Pln at = a.Plane();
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
    if (!(su.Magnitude() > 0) || !(sv.Magnitude() > 0)) return TopoDS_Face();
    double lo[2], hi[2], u0, u1, v0, v1;
    g->Bounds(u0, u1, v0, v1);
    const double at[2] = {uv.X(), uv.Y()}, speed[2] = {su.Magnitude(), sv.Magnitude()};
    const double bound_lo[2] = {u0, v0}, bound_hi[2] = {u1, v1};
    for (int i = 0; i < 2; ++i) {
        double reach = half / speed[i];
        bool periodic = i == 0 ? g->IsUPeriodic() : g->IsVPeriodic();
        if (periodic) reach = std::min(reach, 0.45 * (i == 0 ? g->UPeriod() : g->VPeriod()));
        lo[i] = at[i] - reach;
        hi[i] = at[i] + reach;
        if (!periodic) {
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

// Whether two faces meet smooth along their edge: their outward normals the same at points
// along it.
bool smooth_across(const TopoDS_Face& f, const TopoDS_Face& g, const TopoDS_Edge& e) {
    BRepAdaptor_Curve c(e);
    const double a = c.FirstParameter(), b = c.LastParameter();
    for (int j = 1; j < 8; ++j) {
        gp_Pnt q = c.Value(a + (b - a) * j / 8);
        gp_Vec m = outward(f, q), n = outward(g, q);
        if (!(m.Magnitude() > 0) || !(n.Magnitude() > 0) || m.Dot(n) < 1 - 1e-10) return false;
    }
    return true;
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

// The closed section at p: to the first contact, the conic, back from the second contact.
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

// A point inside the section at p, between the apex and the conic.
gp_Pnt within(const gp_Pnt& p, const Corner& c, double d1, double d2) {
    return p.Translated(0.15 * (d1 * c.u1 + d2 * c.u2));
}

// The section turned by an angle: the ellipse of the unturned section (set-backs d1, d2,
// apex at the corner) turned about its centre from the first face toward the second, then
// moved to touch both faces again. d1, d2 and the weight become the turned section's; false
// where it no longer touches them in front of the corner.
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

// Surfaces whose intersections with a round's face the kernel finds along its tangent contacts.
bool analytic(GeomAbs_SurfaceType t) { return kit::elementary(t); }

bool turned(const kit::ConicRound& r) { return r.turn[0] != 0 || r.turn[1] != 0; }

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

// A concave straight edge between planes whose filling cannot end in the section plane at an
// end (the face there aslant or curved): it is made as a curved edge's, run on past its ends
// and ended in the end faces' surfaces.
constexpr int RUN_PAST = -1;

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

std::optional<gp_Pln> flat(const TopoDS_Face& f);

// Whether a B-spline or Bezier edge is straight: its poles on its chord within 1e-9.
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

// The tool of a round; a straight B-spline edge's the tool takes not is made as a curved
// edge's instead.
int round_tool(const TopoDS_Shape& body, const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces,
               const TopTools_IndexedDataMapOfShapeListOfShape& vertex_faces, const kit::ConicRound& r,
               TopoDS_Shape& tool, bool& convex) {
    int e = exact_tool(body, edge_faces, vertex_faces, r, tool, convex);
    if (e && BRepAdaptor_Curve(r.edge).GetType() != GeomAbs_Line && straight(BRepAdaptor_Curve(r.edge)))
        return KIT_BLEND_ELLIPSE;
    return e;
}

// The point the set-back d away from the edge's point p along the face's trace in the plane
// through p square to t, setting off along u; q the point, w the trace's tangent there away
// from the edge. Chords of a fine step stand for the trace's length. Extended, the face's
// B-spline surface runs on past its bounds, standing for the faces its contact runs on to;
// else, given them (beside), where the trace leaves the face's domain it goes on over theirs,
// the step that crosses taken again on the next face's surface.
bool march(const TopoDS_Face& f, const gp_Pnt& p, const gp_Vec& t, const gp_Vec& u, double d, gp_Pnt& q, gp_Vec& w,
           bool extended = false, const std::vector<TopoDS_Face>* beside = nullptr) {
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
    auto wrap = [&] { wrap_closed(g, x, y); };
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

// The corner at a point past an open edge's end, off its faces: the directions square to the
// edge along the faces' surfaces, t x n or its reverse by the side (+1 or -1) found inside.
bool corner_along(const TopoDS_Face& f1, const TopoDS_Face& f2, const gp_Pnt& p, const gp_Vec& t, const double side[2],
                  Corner& c, bool extended = false) {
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

// A curved edge's round: its faces, the stations' range (past an open edge's ends, where the
// round runs on to be cut by the end faces) and the set-backs, linear in arc length from the
// edge's start to its end and carried on so past them.
struct Course {
    TopoDS_Face f1, f2;
    BRepAdaptor_Curve c;
    double a = 0, b = 0;        // the edge's range
    double from = 0, to = 0;    // the stations'
    bool closed = true;
    bool straight_past = false;  // the round skinned over the edge, carried on straight past it
    int free_form = 0;           // of its faces, none of the analytic surfaces
    bool extended = false;       // the faces' B-spline surfaces run on past their bounds
    double length = 0;
    double d1[2] = {0, 0}, d2[2] = {0, 0};
    double reach = 0;
    double turn[2] = {0, 0};  // of a turned section, changing along an open edge
    bool planes = true;       // both faces planes: their traces straight
    gp_Pnt ends[2];
    double side[2][2] = {{1, 1}, {1, 1}};  // of the faces' directions just inside an open edge's ends
    std::vector<gp_Vec> beyond[2];  // outward normals at each end of the faces that end the edge there
    std::vector<TopoDS_Face> ending[2];  // those faces
    // Of an open edge between free-form faces or a bulged side, the faces each contact may run
    // on to past its own: those meeting it smooth across an edge of it (the other side of its
    // surface's seam, or a tangent neighbour; of a bulged side, the faces beside it at the ends).
    std::vector<TopoDS_Face> onward[2];
    // The round ends in the section plane at that vertex, where the chain runs on; met there by
    // a neighbour's round already made (its end face in that plane), or capped by a face of its
    // own.
    bool stop[2] = {false, false};
    bool met[2] = {false, false};
    // A side not swept along a line (bulging between the section planes where the round stops at
    // both ends): its trace in those planes curves, and near them the trace runs on over the
    // faces beside it there (its onward faces), which the contacts may reach.
    bool bulged = false;
    // Of a bulged side, the ends where its trace in the section plane leaves it for the face
    // beside it (bulging out there; drawn in, the trace keeps to the side).
    bool crosses[2] = {false, false};

    // Whether a point lies past a face that ends the edge, outside its tangent plane there
    // or its surface, or on them (a station at the edge's end has its contacts there).
    bool past_end(const gp_Pnt& q) const {
        for (int end = 0; end < 2; ++end) {
            for (const gp_Vec& n : beyond[end])
                if (gp_Vec(ends[end], q).Dot(n) > -1e-9 * (1 + reach)) return true;
            for (const TopoDS_Face& f : ending[end])
                if (beyond_surface(f, q) > -1e-9 * (1 + reach)) return true;
        }
        return false;
    }

    double along(double u) const {
        if (u == a) return 0;
        if (u > b) return length + run_past(b, u);
        if (u < a) return -run_past(u, a);
        return GCPnts_AbscissaPoint::Length(c, a, u);
    }
    // The length of the curve carried on past an end, between x and y (x < y), by Simpson's
    // rule: a B-spline's length past its bounds is not measured.
    double run_past(double x, double y) const {
        const int n = 64;
        double sum = 0;
        for (int i = 0; i <= n; ++i) {
            gp_Pnt q;
            gp_Vec d, d2;
            point(x + (y - x) * i / n, q, d, d2);
            sum += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * d.Magnitude();
        }
        return sum * (y - x) / (3 * n);
    }
    void set_backs(double u, double& e1, double& e2) const {
        double t = closed || (d1[0] == d1[1] && d2[0] == d2[1]) ? 0 : along(u) / length;
        e1 = d1[0] + t * (d1[1] - d1[0]);
        e2 = d2[0] + t * (d2[1] - d2[0]);
    }
    bool past(double u) const { return !closed && (u < a || u > b); }
    // Where the edge's own curve leaves its faces' surfaces past an end, the curve carried on
    // along their intersection there.
    Handle(Geom_Curve) runs[2];
    void point(double u, gp_Pnt& p, gp_Vec& t, gp_Vec& t2) const {
        const int end = u > b ? 1 : 0;
        if (past(u) && !runs[end].IsNull()) runs[end]->D2(u, p, t, t2);
        else c.D2(u, p, t, t2);
    }
    bool turning() const { return turn[0] != 0 || turn[1] != 0; }
    double turn_at(double u) const { return turn[0] + along(u) / length * (turn[1] - turn[0]); }
    // The faces each contact may run on to: a neighbour of its face, neither face of the edge
    // nor one that ends it (but for a bulged side, whose trace runs on over those beside it),
    // across an edge along which their normals agree.
    void onward_of(const TopoDS_Shape& body) {
        TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
        TopExp::MapShapesAndUniqueAncestors(body, TopAbs_EDGE, TopAbs_FACE, edge_faces);
        for (int i = 0; i < 2; ++i) {
            const TopoDS_Face& own = i ? f2 : f1;
            for (TopExp_Explorer x(own, TopAbs_EDGE); x.More(); x.Next()) {
                const TopoDS_Edge& e = TopoDS::Edge(x.Current());
                if (BRep_Tool::Degenerated(e) || !edge_faces.Contains(e)) continue;
                for (const TopoDS_Shape& s : edge_faces.FindFromKey(e)) {
                    const TopoDS_Face& g = TopoDS::Face(s);
                    bool known = g.IsSame(f1) || g.IsSame(f2);
                    for (const std::vector<TopoDS_Face>* l : {&ending[0], &ending[1], &onward[i]})
                        if (l == &onward[i] || !bulged)
                            for (const TopoDS_Face& f : *l) known = known || g.IsSame(f);
                    if (!known && smooth_across(own, g, e)) onward[i].push_back(g);
                }
            }
        }
    }
    // Whether the point lies inside the i-th face, or a face its contact runs on to, within
    // the distance of its surface. A bulged side's may lie on its bound too, where it was cut
    // across by a neighbour's cap (within the tolerance of the cap's corner there).
    bool on_face(int i, const gp_Pnt& q, double near) const {
        if (inside(i ? f2 : f1, q, near)) return true;
        if (bulged && (met[0] || met[1])) {
            gp_Pnt2d uv;
            double d;
            const TopoDS_Face& f = i ? f2 : f1;
            if (on_surface(f, q, uv, d) && d <= near && BRepClass_FaceClassifier(f, uv, 1e-9).State() == TopAbs_ON)
                return true;
        }
        for (const TopoDS_Face& f : onward[i])
            if (inside(f, q, near)) return true;
        return false;
    }
};

// One station of a curved edge: the contacts, the apex and the weight of its conic.
struct Station {
    gp_Pnt p, a, apex, b;
    double weight = 1;
    bool convex = true;
};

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

// 0, KIT_BLEND_TWO_SIDED for a contact past its face or nearer another part of the edge
// than its own point (its set-back past the face's reach) or a section reaching the edge's
// centre of curvature, KIT_BLEND_ELLIPSE for a corner the conic cannot take. Near an open
// edge's ends a contact may lie past an end face, which cuts the round there.
int station_at(const Course& k, double u, Station& s, bool strict = false) {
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

// The round's face skinned through n + 1 stations (n round a closed edge), and how far it
// strays from the true sections halfway between them.
int skin(const Course& k, int n, TopoDS_Face& face, double& stray, bool& convex, Station ends[2]) {
    BRepOffsetAPI_ThruSections loft(Standard_False, Standard_False);
    loft.CheckCompatibility(Standard_False);
    TopoDS_Wire first;
    int count = k.closed ? n : n + 1;
    for (int i = 0; i < count; ++i) {
        Station s;
        if (int e = station_at(k, k.from + (k.to - k.from) * i / n, s)) return e;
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
    // One projector, its grid over the face built once.
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    double u0, u1, v0, v1;
    surface->Bounds(u0, u1, v0, v1);
    GeomAPI_ProjectPointOnSurf on;
    on.Init(surface, u0, u1, v0, v1);
    for (int i = 0; i < n; ++i) {
        Station s;
        if (int e = station_at(k, k.from + (k.to - k.from) * (i + 0.5) / n, s)) return e;
        Handle(Geom_BezierCurve) conic = conic_of(s);
        for (double v : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            on.Perform(conic->Value(v));
            if (on.NbPoints() == 0) return KIT_BLEND_FAILED;
            stray = std::max(stray, on.LowerDistance());
        }
    }
    return 0;
}

// Whether the face is swept along a line: a surface of linear extrusion, or a B-spline of
// degree one in one of its parameters (ruled, as a loft between two profiles) or whose poles
// across lie on parallel lines (lofted smooth through copies of a profile moved along a line); way
// the line's direction, if asked for.
bool ruled(const TopoDS_Face& f, gp_Dir* way = nullptr) {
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

// Round a closed edge the kernel's skin interpolates the sections as a chain open at the seam,
// its ends free there: next to the seam it strays from the sections by about as much at any
// count. The round's face is made instead as one rational surface periodic along the edge, the
// arc length its parameter: the sections' homogeneous poles (the weighted apex and its weight
// with the contacts) interpolated by cubic B-splines through stations even in arc length. Where
// the edge's own knots are, the curvature of a contact offset from it jumps (a curve through
// it strays there as the square of the count): the stations run in spans between them, each
// span's curves through its stations with the tangents at its ends (by differences on either
// side), joined there. The surface's stray from the true sections halfway between the stations
// is measured. A bulged side's open round is made so too, not periodic: where its contact
// crosses onto a face beside the side the contact's curvature jumps as well, and the spans
// join there (found by bisection, the contact on the side's own face or not).
int periodic_skin(const Course& k, int n, TopoDS_Face& face, double& stray, bool& convex) {
    auto parameter = [&](double s, double& u) {
        if (s <= 0 || s >= k.length) {
            u = s <= 0 ? k.a : k.b;
            return true;
        }
        GCPnts_AbscissaPoint x(1e-12 * k.length, k.c, s, k.a);
        if (!x.IsDone()) return false;
        u = x.Parameter();
        return true;
    };
    // The four rows' points at an arc length: the contacts, the weighted apex and the weight
    // (on a circle, its points apart for the interpolation).
    auto rows_at = [&](double s, gp_Pnt (&row)[4], Station* kept = nullptr) {
        double u;
        Station st;
        if (!parameter(s, u)) return int(KIT_BLEND_FAILED);
        if (int e = station_at(k, u, st)) return e;
        const double angle = (k.closed ? 2 : 1) * M_PI * s / k.length;
        row[0] = st.a;
        row[1] = gp_Pnt(st.weight * st.apex.XYZ());
        row[2] = st.b;
        row[3] = gp_Pnt(st.weight, std::cos(angle), std::sin(angle));
        if (kept) *kept = st;
        return 0;
    };
    // The spans between the edge's knots.
    std::vector<double> joins{0};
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
            if (!parameter(s, u)) return int(KIT_BLEND_FAILED);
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
    const int spans = int(joins.size()) - 1;
    std::vector<int> pieces(spans);
    double shortest = k.length;
    for (int j = 0; j < spans; ++j) {
        pieces[j] = std::max(2, int(std::ceil(n * (joins[j + 1] - joins[j]) / k.length)));
        shortest = std::min(shortest, (joins[j + 1] - joins[j]) / pieces[j]);
    }
    // The tangents at the joins, by second-order differences on either side: the edge's own
    // seam may be only tangent-continuous, its curvature jumping there, and a contact offset
    // from it then turns in speed.
    const double step = 1e-4 * shortest;
    std::vector<std::array<gp_Vec, 4>> leaving(spans + 1), arriving(spans + 1);
    std::vector<std::array<gp_Pnt, 4>> at_joins(spans + 1);
    for (int j = 0; j <= spans; ++j) {
        if (j == spans && k.closed) break;
        // An open edge's ends have their tangent from one side.
        const int lo = !k.closed && j == 0 ? 0 : -2, hi = !k.closed && j == spans ? 0 : 2;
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
        arriving[spans] = arriving[0];
        at_joins[spans] = at_joins[0];
        at_joins[spans][3].SetCoord(at_joins[0][3].X(), 1, 0);
    }
    // Each span's four curves, then joined.
    std::vector<gp_Pnt> poles[4];
    std::vector<double> knots;
    std::vector<int> mults;
    for (int j = 0; j < spans; ++j) {
        const int m = pieces[j];
        Handle(TColgp_HArray1OfPnt) points[4];
        for (auto& p : points) p = new TColgp_HArray1OfPnt(1, m + 1);
        Handle(TColStd_HArray1OfReal) at = new TColStd_HArray1OfReal(1, m + 1);
        for (int i = 0; i <= m; ++i) {
            const double s = joins[j] + (joins[j + 1] - joins[j]) * i / m;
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
    for (int j = 0; j < spans; ++j)
        for (int i = 0; i < pieces[j]; ++i) {
            const double h = (joins[j + 1] - joins[j]) / pieces[j], s = joins[j] + (i + 0.5) * h;
            gp_Pnt row[4];
            Station st;
            if (int e = rows_at(s, row, &st)) return e;
            if (first) convex = st.convex;
            else if (st.convex != convex) return KIT_BLEND_ELLIPSE;
            first = false;
            Handle(Geom_BezierCurve) conic = conic_of(st);
            GeomAPI_ProjectPointOnSurf on;
            on.Init(surface, std::max(s - h, joins.front()), std::min(s + h, joins.back()), 0, 1);
            for (double v : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                on.Perform(conic->Value(v));
                if (on.NbPoints() == 0) return KIT_BLEND_FAILED;
                stray = std::max(stray, on.LowerDistance());
            }
        }
    return 0;
}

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

// Sets the course of a curved edge's round; 0 or the error.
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

// The contact of an open edge's round on a face swept along the edge, its set-backs changing:
// the curve of the face's parameters through points of the round's edge there, across the
// face from bound to bound, their count doubled until the curve keeps within a hundredth of
// the tolerance of that edge halfway between them; 0 or the error.
int contact_on(const TopoDS_Edge& along, const TopoDS_Face& face, double u0, double u1, double v0, double v1,
               double tolerance, TopoDS_Edge& contact) {
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    BRepAdaptor_Curve c(along);
    const double a = c.FirstParameter(), b = c.LastParameter();
    auto uv_at = [&](double f, gp_Pnt2d& uv) {
        double off;
        if (!on_surface(face, c.Value(a + f * (b - a)), uv, off) || off > 0.1 * tolerance) return int(KIT_BLEND_FAILED);
        return 0;
    };
    // The coordinate that runs along the edge.
    gp_Pnt2d ends[2];
    for (int end = 0; end < 2; ++end)
        if (int e = uv_at(end, ends[end])) return e;
    const double lo[2] = {u0, v0}, hi[2] = {u1, v1};
    int run = std::abs(ends[1].X() - ends[0].X()) / (u1 - u0) > std::abs(ends[1].Y() - ends[0].Y()) / (v1 - v0) ? 0 : 1;
    for (int n = 32; n <= 512; n *= 2) {
        Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, n + 1);
        Handle(TColStd_HArray1OfReal) at = new TColStd_HArray1OfReal(1, n + 1);
        for (int i = 0; i <= n; ++i) {
            gp_Pnt2d uv;
            if (int e = uv_at(double(i) / n, uv)) return e;
            // The ends on the face's bounds, the contact across it.
            double x = uv.Coord(run + 1);
            if (i == 0 || i == n) {
                double bound = std::abs(x - lo[run]) < std::abs(x - hi[run]) ? lo[run] : hi[run];
                if (std::abs(x - bound) > 1e-7 * (hi[run] - lo[run])) return KIT_BLEND_ELLIPSE;
                uv.SetCoord(run + 1, bound);
            }
            points->SetValue(i + 1, uv);
            at->SetValue(i + 1, double(i) / n);
        }
        Geom2dAPI_Interpolate fit(points, at, Standard_False, 1e-12);
        fit.Perform();
        if (!fit.IsDone()) return KIT_BLEND_FAILED;
        Handle(Geom2d_BSplineCurve) curve = fit.Curve();
        double stray = 0;
        for (int i = 0; i < n; ++i) {
            gp_Pnt2d uv;
            if (int e = uv_at((i + 0.5) / n, uv)) return e;
            // The curve's nearest point, compared on the surface.
            Geom2dAPI_ProjectPointOnCurve near(uv, curve);
            if (near.NbPoints() == 0) return KIT_BLEND_FAILED;
            gp_Pnt2d q = curve->Value(near.LowerDistanceParameter());
            stray = std::max(stray, surface->Value(q.X(), q.Y()).Distance(surface->Value(uv.X(), uv.Y())));
        }
        if (stray < 0.01 * tolerance) {
            contact = BRepBuilderAPI_MakeEdge(curve, surface, 0, 1).Edge();
            return 0;
        }
    }
    return KIT_BLEND_FAILED;
}

// The body split along the contacts, the tools: the strip at the edge dropped, the round's
// pieces sewn in, the solid made and checked, and what became of the body's parts; 0 or the
// error.
// A concave open edge's filling ends in caps: each the plane of a face that ends the edge, or
// the surface of a curved one, bounded by the round's edge across it (given with its plane or
// face) and the strip's edges there, the end faces kept whole.
struct Cap {
    TopoDS_Edge across;
    gp_Pln plane;
    TopoDS_Face wall;  // a curved end face: the cap on a copy of its surface
};

int sew_in(const TopoDS_Shape& body, const Course& k, const TopoDS_Edge& edge, const std::vector<TopoDS_Face>& pieces,
           const TopTools_ListOfShape& tools, double tolerance, TopoDS_Shape& result,
           Handle(BRepTools_History)& history, const std::vector<Cap>& caps = {},
           const std::vector<TopoDS_Edge>* along = nullptr, double fuzz = 0) {
    // The faces split along the contacts; the pieces at the edge are the strip.
    BRepAlgoAPI_Splitter split;
    TopTools_ListOfShape args;
    args.Append(body);
    split.SetArguments(args);
    split.SetTools(tools);
    if (fuzz > 0) split.SetFuzzyValue(fuzz);
    split.Build();
    if (!split.IsDone() || split.HasErrors()) return KIT_BLEND_FAILED;
    // The strip: the pieces along the edge and, about an open edge's ends, the corners of the
    // end faces cut off.
    TopTools_IndexedMapOfShape edge_images;
    for (const TopoDS_Edge& e : along ? *along : std::vector<TopoDS_Edge>{edge}) {
        edge_images.Add(e);
        for (const TopoDS_Shape& i : split.Modified(e)) edge_images.Add(i);
    }
    // A round stopping in its section plane takes no corner there, but a neighbour's end face;
    // one ending in caps none.
    int expected = k.closed || !caps.empty() ? 2 : 4;
    if (!k.closed && caps.empty())
        for (int end = 0; end < 2; ++end) {
            if (k.stop[end] && !k.met[end]) {
                --expected;
                continue;
            }
            const TopoDS_Vertex v = end ? TopExp::LastVertex(edge) : TopExp::FirstVertex(edge);
            edge_images.Add(v);
            for (const TopoDS_Shape& i : split.Modified(v)) edge_images.Add(i);
        }
    BRepBuilderAPI_Sewing sew(tolerance);
    int strips = 0;
    TopTools_IndexedMapOfShape faces, in_strip;
    for (TopExp_Explorer x(split.Shape(), TopAbs_FACE); x.More(); x.Next()) {
        if (faces.Contains(x.Current())) continue;
        faces.Add(x.Current());
        bool strip = false;
        for (TopAbs_ShapeEnum type : {TopAbs_EDGE, TopAbs_VERTEX})
            for (TopExp_Explorer e(x.Current(), type); e.More() && !strip; e.Next())
                strip = edge_images.Contains(e.Current());
        if (strip) {
            ++strips;
            in_strip.Add(x.Current());
        }
    }
    // Each of the two faces in two, the strip and the rest, and each end face's corner. A
    // closed curve in pieces crosses seams, which may part a strip in two there.
    if (along ? strips < expected : strips != expected) return KIT_BLEND_FAILED;
    // Where a contact runs on to another face (across a seam or a smooth edge, or near a bulged
    // side's ends over the faces beside it), the pieces of it between the contact and its face's
    // edge join the strip: met across an edge that is no contact's nor cut's (a piece of the edge
    // between the faces).
    TopTools_IndexedMapOfShape onward_pieces, contact_edges;
    for (int i = 0; i < 2; ++i)
        for (const TopoDS_Face& f : k.onward[i]) {
            TopTools_ListOfShape made = split.Modified(f);
            if (made.IsEmpty() && !split.IsDeleted(f)) made.Append(f);
            for (const TopoDS_Shape& m : made) onward_pieces.Add(m);
        }
    for (const TopoDS_Shape& t : tools) {
        contact_edges.Add(t);
        for (const TopoDS_Shape& m : split.Modified(t)) contact_edges.Add(m);
    }
    // A neighbour's end face met where the round stops joins the strip, but nothing across its
    // edges does (its section is the neighbour's round's edge).
    TopTools_IndexedMapOfShape met_faces;
    for (int end = 0; end < 2 && !k.closed; ++end)
        for (const TopoDS_Face& f : k.met[end] ? k.ending[end] : std::vector<TopoDS_Face>{}) {
            met_faces.Add(f);
            for (const TopoDS_Shape& m : split.Modified(f)) met_faces.Add(m);
        }
    int joined = 0;
    for (bool grew = !onward_pieces.IsEmpty(); grew;) {
        grew = false;
        TopTools_IndexedMapOfShape strip_edges_now;
        for (int i = 1; i <= in_strip.Extent(); ++i)
            if (!met_faces.Contains(in_strip(i))) TopExp::MapShapes(in_strip(i), TopAbs_EDGE, strip_edges_now);
        for (int i = 1; i <= onward_pieces.Extent(); ++i) {
            const TopoDS_Shape& piece = onward_pieces(i);
            if (in_strip.Contains(piece) || !faces.Contains(piece)) continue;
            bool joins = false;
            for (TopExp_Explorer e(piece, TopAbs_EDGE); e.More() && !joins; e.Next())
                joins = strip_edges_now.Contains(e.Current()) && !contact_edges.Contains(e.Current()) &&
                        !edge_images.Contains(e.Current()) && !BRep_Tool::Degenerated(TopoDS::Edge(e.Current()));
            if (joins) {
                in_strip.Add(piece);
                grew = true;
                ++joined;
            }
        }
    }
    // A bulged side's contact crosses on to a face beside it near each end it bulges out at.
    if (k.bulged && joined != int(k.crosses[0]) + int(k.crosses[1])) return KIT_BLEND_FAILED;
    std::vector<TopoDS_Edge> strip_edges;
    for (int i = 1; i <= faces.Extent(); ++i) {
        if (!in_strip.Contains(faces(i))) {
            sew.Add(faces(i));
            continue;
        }
        for (TopExp_Explorer e(faces(i), TopAbs_EDGE); e.More(); e.Next())
            if (!edge_images.Contains(e.Current())) strip_edges.push_back(TopoDS::Edge(e.Current()));
    }
    for (const TopoDS_Face& f : pieces) sew.Add(f);
    // Each cap: the round's edge across the end and the strips' edges in its plane from the
    // edge's end to that edge's ends.
    for (const Cap& cap : caps) {
        TopoDS_Vertex v[2];
        TopExp::Vertices(cap.across, v[0], v[1]);
        BRepBuilderAPI_MakeWire wire;
        wire.Add(cap.across);
        auto near_end = [&](const gp_Pnt& p) {
            return std::min(p.Distance(k.ends[0]), p.Distance(k.ends[1])) < tolerance;
        };
        for (const TopoDS_Vertex& at : v) {
            gp_Pnt q = BRep_Tool::Pnt(at);
            TopoDS_Edge side;
            int found = 0;
            for (const TopoDS_Edge& e : strip_edges) {
                TopoDS_Vertex a, b;
                TopExp::Vertices(e, a, b);
                gp_Pnt pa = BRep_Tool::Pnt(a), pb = BRep_Tool::Pnt(b);
                bool to_end = near_end(pa) || near_end(pb);
                if (!to_end || std::min(pa.Distance(q), pb.Distance(q)) > tolerance) continue;
                if (found && e.IsSame(side)) continue;
                side = e;
                ++found;
            }
            if (found == 1) {
                wire.Add(side);
                if (!wire.IsDone()) return KIT_BLEND_FAILED;
                continue;
            }
            if (found != 0 || (k.onward[0].empty() && k.onward[1].empty())) return KIT_BLEND_FAILED;
            // A contact run on to another face reaches the end face past its own face's edge:
            // the strip's edges on the cap's surface, one after the other, from the contact to
            // the edge's end.
            auto on_cap = [&](const TopoDS_Edge& e) {
                BRepAdaptor_Curve c(e);
                for (int j = 0; j <= 8; ++j) {
                    gp_Pnt p = c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * j / 8);
                    gp_Pnt2d uv;
                    double d;
                    if (cap.wall.IsNull() ? cap.plane.Distance(p) > tolerance
                                          : !on_surface(cap.wall, p, uv, d) || d > tolerance)
                        return false;
                }
                return true;
            };
            std::vector<TopoDS_Edge> chain;
            for (gp_Pnt here = q; !near_end(here);) {
                if (chain.size() > 8) return KIT_BLEND_FAILED;
                TopoDS_Edge next;
                gp_Pnt there;
                int count = 0;
                for (const TopoDS_Edge& e : strip_edges) {
                    bool used = false;
                    for (const TopoDS_Edge& c : chain) used = used || c.IsSame(e);
                    if (used || (count && e.IsSame(next)) || BRep_Tool::Degenerated(e)) continue;
                    TopoDS_Vertex a, b;
                    TopExp::Vertices(e, a, b);
                    gp_Pnt pa = BRep_Tool::Pnt(a), pb = BRep_Tool::Pnt(b);
                    if (std::min(pa.Distance(here), pb.Distance(here)) > tolerance || !on_cap(e)) continue;
                    next = e;
                    there = pa.Distance(here) < pb.Distance(here) ? pb : pa;
                    ++count;
                }
                if (count != 1) return KIT_BLEND_FAILED;
                chain.push_back(next);
                here = there;
            }
            for (const TopoDS_Edge& e : chain) wire.Add(e);
            if (!wire.IsDone()) return KIT_BLEND_FAILED;
        }
        if (!wire.IsDone() || !wire.Wire().Closed()) return KIT_BLEND_FAILED;
        if (cap.wall.IsNull()) {
            BRepBuilderAPI_MakeFace face(cap.plane, wire.Wire(), Standard_True);
            if (!face.IsDone()) return KIT_BLEND_FAILED;
            sew.Add(face.Face());
            continue;
        }
        // On a surface of its own, the wall's beside it: the strip's edges there, which the wall
        // keeps, take their curves on it, and the wire its side by the fix.
        TopLoc_Location at;
        Handle(Geom_Surface) g = BRep_Tool::Surface(cap.wall, at);
        Handle(Geom_Surface) own = Handle(Geom_Surface)::DownCast(g->Transformed(at.Transformation()));
        BRepBuilderAPI_MakeFace face(own, wire.Wire(), Standard_True);
        if (!face.IsDone()) return KIT_BLEND_FAILED;
        ShapeFix_Face fix(face.Face());
        fix.SetPrecision(Precision::Confusion());
        fix.Perform();
        TopoDS_Face made = fix.Face();
        int wires = 0;
        for (TopExp_Explorer x(made, TopAbs_WIRE); x.More(); x.Next()) ++wires;
        if (made.IsNull() || wires != 1) return KIT_BLEND_FAILED;
        sew.Add(made);
    }
    sew.Perform();
    TopoDS_Shell shell;
    int shells = 0;
    for (TopExp_Explorer x(sew.SewedShape(), TopAbs_SHELL); x.More(); x.Next(), ++shells)
        shell = TopoDS::Shell(x.Current());
    if (shells != 1 || sew.NbFreeEdges() != 0) return KIT_BLEND_FAILED;
    BRepBuilderAPI_MakeSolid solid(shell);
    if (!solid.IsDone()) return KIT_BLEND_FAILED;
    ShapeFix_Solid fix(solid.Solid());
    fix.Perform();
    result = fix.Solid();
    if (result.IsNull()) return KIT_BLEND_FAILED;
    // The edges' curves on the faces made to agree with their own, the tolerances taking up
    // what the cuts and the sewing left between them.
    // The fix works on the edges in place, and the body shares the faces' edges the split left
    // alone: a copy is fixed and checked first, so that a refusal leaves the body as it was.
    TopoDS_Shape trial = BRepBuilderAPI_Copy(result).Shape();
    BRepLib::SameParameter(trial, Precision::Confusion(), Standard_True);
    if (!BRepCheck_Analyzer(trial).IsValid()) return KIT_BLEND_FAILED;
    BRepLib::SameParameter(result, Precision::Confusion(), Standard_True);
    // What became of the body's parts.
    TopTools_IndexedMapOfShape present, inputs;
    TopExp::MapShapes(result, present);
    for (TopAbs_ShapeEnum type : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE, TopAbs_SOLID})
        TopExp::MapShapes(body, type, inputs);
    history = new BRepTools_History();
    auto image_of = [&](const TopoDS_Shape& s) {
        TopoDS_Shape x = sew.IsModifiedSubShape(s) ? sew.ModifiedSubShape(s) : s;
        return fix.Context()->Value(x);
    };
    for (int i = 1; i <= inputs.Extent(); ++i) {
        const TopoDS_Shape& s = inputs(i);
        if (present.Contains(s)) continue;
        bool imaged = false;
        TopTools_ListOfShape made = split.Modified(s);
        if (made.IsEmpty() && !split.IsDeleted(s)) made.Append(s);
        for (const TopoDS_Shape& m : made) {
            TopoDS_Shape image = image_of(m);
            if (!image.IsNull() && present.Contains(image) && !image.IsSame(s)) {
                history->AddModified(s, image);
                imaged = true;
            }
        }
        if (!imaged) history->Remove(s);
    }
    return 0;
}

// A bulged side's trace in the section plane at the round's end: from the edge's end at to the
// contact to, the curve through points marched along it at even set-backs; 0 or the error.
int side_trace(const Course& k, int end, const TopoDS_Face& side, const gp_Pnt& contact, const TopoDS_Vertex& at,
               const TopoDS_Vertex& to, TopoDS_Edge& trace) {
    const double u = end ? k.b : k.a;
    gp_Pnt p;
    gp_Vec t;
    k.c.D1(u, p, t);
    Corner corner;
    if (!corner_at(k.f1, k.f2, p, t, k.reach, corner) && !corner_along(k.f1, k.f2, p, t, k.side[end], corner))
        return KIT_BLEND_ELLIPSE;
    double d1, d2;
    k.set_backs(u, d1, d2);
    const bool second = side.IsSame(k.f2);
    const double d = second ? d2 : d1;
    const gp_Vec& away = second ? corner.u2 : corner.u1;
    const int n = 16;
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, n + 1);
    points->SetValue(1, p);
    for (int j = 1; j <= n; ++j) {
        gp_Pnt q;
        gp_Vec w;
        if (!march(side, p, t, away, d * j / n, q, w, false, &k.onward[second])) return KIT_BLEND_TWO_SIDED;
        points->SetValue(j + 1, q);
    }
    if (points->Value(n + 1).Distance(contact) > 1e-7 * (1 + k.reach)) return KIT_BLEND_FAILED;
    points->SetValue(n + 1, contact);
    GeomAPI_Interpolate fit(points, Standard_False, 1e-12);
    fit.Perform();
    if (!fit.IsDone()) return KIT_BLEND_FAILED;
    Handle(Geom_BSplineCurve) curve = fit.Curve();
    BRepBuilderAPI_MakeEdge made(curve, at, to, curve->FirstParameter(), curve->LastParameter());
    if (!made.IsDone()) return KIT_BLEND_FAILED;
    trace = made.Edge();
    return 0;
}

// The round of a closed convex edge between a plane and a free-form face whose contact on
// it runs along one line of the face's parameters: both faces split along the contacts, the
// strip at the edge dropped, the round's face sewn in; 0 or the error.
int split_round(const TopoDS_Shape& body, const Course& k, const TopoDS_Edge& edge, const TopoDS_Face& round,
                double tolerance, TopoDS_Shape& result, Handle(BRepTools_History)& history) {
    bool first_plane = flat(k.f1).has_value();
    if (first_plane && flat(k.f2) && !k.closed) {
        // Both planes (a straight edge): the plane the one the chain runs on along, the other
        // ending in the section plane where the round stops and is capped, an edge of it there
        // square to the edge (where it meets a neighbour's round, the plane is cut across there
        // too, by that round's cap).
        auto ends_there = [&](const TopoDS_Face& f) {
            for (int end = 0; end < 2; ++end) {
                if (!k.stop[end] || k.met[end]) continue;
                gp_Vec t = k.c.DN(end ? k.b : k.a, 1);
                for (TopExp_Explorer x(f, TopAbs_EDGE); x.More(); x.Next()) {
                    const TopoDS_Edge& e = TopoDS::Edge(x.Current());
                    if (e.IsSame(edge)) continue;
                    BRepAdaptor_Curve c(e);
                    for (double u : {c.FirstParameter(), c.LastParameter()}) {
                        gp_Pnt q;
                        gp_Vec d;
                        c.D1(u, q, d);
                        if (q.Distance(k.ends[end]) < 1e-7 && d.Magnitude() > 0 &&
                            std::abs(d.Normalized().Dot(t.Normalized())) < 1e-9)
                            return true;
                    }
                }
            }
            return false;
        };
        first_plane = !ends_there(k.f1);
    }
    const TopoDS_Face &plane = first_plane ? k.f1 : k.f2, &other = first_plane ? k.f2 : k.f1;
    std::optional<gp_Pln> flat_plane = flat(plane);
    if (!flat_plane) return KIT_BLEND_ELLIPSE;
    gp_Pln pln = *flat_plane;
    // An open edge's round runs on straight past its ends, its end sections swept along the
    // edge's tangents there, and is cut where it leaves the body across the surfaces of the
    // faces that end the edge (planes or curved walls): the pieces on the body's side of both
    // are kept.
    std::vector<TopoDS_Face> pieces{round}, caps;
    TopoDS_Face ends[2];
    TopTools_ListOfShape cuts;  // across the plane at the vertices where the round is capped
    int running = 0;            // ends the round runs on past
    if (!k.closed) {
        TopoDS_Compound parts;
        BRep_Builder builder;
        builder.MakeCompound(parts);
        builder.Add(parts, round);
        TopTools_ListOfShape args, tools;
        for (int end = 0; end < 2; ++end) {
            // The round's end section there.
            gp_Pnt p;
            gp_Vec t;
            k.c.D1(end ? k.b : k.a, p, t);
            if (!(t.Magnitude() > 0)) return KIT_BLEND_ELLIPSE;
            TopoDS_Edge cap;
            for (TopExp_Explorer x(round, TopAbs_EDGE); x.More(); x.Next()) {
                BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
                gp_Pnt m = c.Value(0.5 * (c.FirstParameter() + c.LastParameter()));
                if (std::abs(gp_Vec(p, m).Dot(t.Normalized())) < 1e-7 * (1 + k.reach) &&
                    gp_Vec(p, m).Magnitude() < 2 * k.reach)
                    cap = TopoDS::Edge(x.Current());
            }
            if (cap.IsNull()) return KIT_BLEND_FAILED;
            if (k.stop[end]) {
                if (k.met[end]) continue;
                // Stopping where the chain runs on: a face of its own in the section plane,
                // between the section and the faces' traces, straight there (across the plane,
                // and down the other face's own line through the vertex, which lies in that
                // plane).
                TopoDS_Vertex va, vb;
                TopExp::Vertices(cap, va, vb);
                if (pln.Distance(BRep_Tool::Pnt(vb)) < pln.Distance(BRep_Tool::Pnt(va))) std::swap(va, vb);
                gp_Pnt on_plane = BRep_Tool::Pnt(va), on_other = BRep_Tool::Pnt(vb);
                if (pln.Distance(on_plane) > 1e-9 * (1 + k.reach)) return KIT_BLEND_FAILED;
                TopoDS_Vertex at = BRepBuilderAPI_MakeVertex(p).Vertex();
                BRepBuilderAPI_MakeWire w(cap);
                if (k.bulged) {
                    // A bulged side's trace there curves, on that side or the face beside it: the
                    // curve through points marched along it, which splits the face it runs on.
                    TopoDS_Edge trace;
                    if (int e = side_trace(k, end, other, on_other, at, vb, trace)) return e;
                    w.Add(trace);
                    cuts.Append(trace);
                } else {
                    // The other face's trace from the vertex to its contact a straight line on it.
                    for (int j = 1; j < 8; ++j) {
                        gp_Pnt2d uv;
                        double off;
                        if (!on_surface(other, p.Translated(j / 8.0 * gp_Vec(p, on_other)), uv, off) ||
                            off > 1e-3 * tolerance)
                            return KIT_BLEND_ELLIPSE;
                    }
                    w.Add(BRepBuilderAPI_MakeEdge(vb, at).Edge());
                }
                TopoDS_Edge across = BRepBuilderAPI_MakeEdge(at, va).Edge();
                w.Add(across);
                if (!w.IsDone()) return KIT_BLEND_FAILED;
                BRepBuilderAPI_MakeFace face(gp_Pln(p, gp_Dir(t)), w.Wire(), Standard_True);
                if (!face.IsDone()) return KIT_BLEND_FAILED;
                caps.push_back(face.Face());
                cuts.Append(BRepBuilderAPI_MakeEdge(p, on_plane).Edge());
                continue;
            }
            ++running;
            if (k.ending[end].size() != 1) return KIT_BLEND_ELLIPSE;
            ends[end] = k.ending[end].front();
            if (outward(ends[end], k.ends[end]).Magnitude() == 0) return KIT_BLEND_ELLIPSE;
            TopoDS_Face piece = surface_piece(ends[end], k.ends[end], 4 * k.reach);
            if (piece.IsNull()) return KIT_BLEND_ELLIPSE;
            tools.Append(piece);
            // The end section swept on along the tangent.
            gp_Vec run = (end ? 3 : -3) * k.reach * t.Normalized();
            BRepPrimAPI_MakePrism on(cap, run);
            if (!on.IsDone()) return KIT_BLEND_FAILED;
            builder.Add(parts, on.Shape());
        }
        if (running > 0) {
            // As B-splines, as the skin is, their faces' sharing kept: swept conics, saved and
            // read back, came with curves on their faces off their edges.
            BRepBuilderAPI_NurbsConvert nurbs(parts, Standard_False);
            if (!nurbs.IsDone()) return KIT_BLEND_FAILED;
            BRepAlgoAPI_Splitter cut;
            args.Append(nurbs.Shape());
            cut.SetArguments(args);
            cut.SetTools(tools);
            cut.Build();
            if (!cut.IsDone() || cut.HasErrors()) return KIT_BLEND_FAILED;
            pieces.clear();
            for (TopExp_Explorer x(cut.Shape(), TopAbs_FACE); x.More(); x.Next()) {
                GProp_GProps g;
                BRepGProp::SurfaceProperties(x.Current(), g);
                gp_Pnt centre = g.CentreOfMass();
                bool in = true;
                for (int end = 0; end < 2; ++end)
                    in = in && (k.stop[end] || beyond_surface(ends[end], centre) < 0);
                if (in) pieces.push_back(TopoDS::Face(x.Current()));
            }
            // A run past an end that the edge meets aslant may lie wholly past that end.
            if (pieces.empty() || pieces.size() > std::size_t(1 + running)) return KIT_BLEND_FAILED;
        }
    }
    // The round's boundary: its edges along the plane, along the other face and, of an open
    // edge, on the surfaces that end it.
    TopTools_IndexedDataMapOfShapeListOfShape edge_pieces;
    for (const TopoDS_Face& f : pieces) TopExp::MapShapesAndUniqueAncestors(f, TopAbs_EDGE, TopAbs_FACE, edge_pieces);
    std::vector<TopoDS_Edge> on_plane, across;
    TopoDS_Edge on_other;
    std::vector<TopoDS_Edge> onward_run;
    int others = 0;
    for (int i = 1; i <= edge_pieces.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edge_pieces.FindKey(i));
        if (edge_pieces(i).Extent() != 1 || BRep_Tool::Degenerated(e) || BRep_Tool::IsClosed(e, round)) continue;
        BRepAdaptor_Curve c(e);
        double off = 0, out[2] = {0, 0}, a = c.FirstParameter(), b = c.LastParameter();
        for (int j = 0; j <= 8; ++j) {
            gp_Pnt q = c.Value(a + (b - a) * j / 8);
            off = std::max(off, pln.Distance(q));
            // Off the surface of the face that ends the edge there, or off the section plane
            // where the round stops.
            for (int end = 0; end < 2 && !k.closed; ++end) {
                double x = k.stop[end] ? gp_Vec(k.ends[end], q).Dot(k.c.DN(end ? k.b : k.a, 1).Normalized())
                                       : beyond_surface(ends[end], q);
                out[end] = std::max(out[end], std::abs(x));
            }
        }
        // The end sections where the round stops are its edges with the caps or the neighbours.
        bool section = false;
        for (int end = 0; end < 2 && !k.closed; ++end) section = section || (k.stop[end] && out[end] < 1e-7 * (1 + k.reach));
        if (section) continue;
        if (!k.closed && std::min(out[0], out[1]) < 1e-7 * (1 + k.reach)) across.push_back(e);
        else if (off < 1e-9 * (1 + k.reach)) on_plane.push_back(e);
        else {
            if (others == 0 || !k.bulged) on_other = e;
            else onward_run.push_back(e);
            ++others;
        }
    }
    // A bulged side's run past an end that leaves part of it before the end face (a curved
    // one) has its own edge on the side beside the round's.
    if (on_plane.empty() || (k.bulged ? others < 1 : others != 1) || across.size() != std::size_t(running))
        return KIT_BLEND_FAILED;
    // The other face's contact: one line of its parameters, the edge at one end of its range
    // in the other parameter.
    double u0, u1, v0, v1;
    BRepTools::UVBounds(other, u0, u1, v0, v1);
    BRepAdaptor_Curve c(on_other);
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300}, a = c.FirstParameter(), b = c.LastParameter();
    for (int i = 0; i <= 32 && !k.bulged; ++i) {
        gp_Pnt2d uv;
        double off;
        if (!on_surface(other, c.Value(a + (b - a) * i / 32), uv, off) || off > 0.1 * tolerance)
            return KIT_BLEND_FAILED;
        for (int j = 0; j < 2; ++j) {
            lo[j] = std::min(lo[j], uv.Coord(j + 1));
            hi[j] = std::max(hi[j], uv.Coord(j + 1));
        }
    }
    const double span[2] = {u1 - u0, v1 - v0};
    int fixed = hi[1] - lo[1] < 1e-7 * span[1] ? 1 : hi[0] - lo[0] < 1e-7 * span[0] ? 0 : -1;
    TopoDS_Edge iso;
    if (BRepAdaptor_Surface(other).GetType() == GeomAbs_Plane || k.bulged) {
        // On a plane (a straight edge between planes) the round's own edge there; so on a bulged
        // side, whose contact runs on over the faces beside it near the ends.
        iso = on_other;
    } else if (fixed >= 0) {
        double at = 0.5 * (lo[fixed] + hi[fixed]);
        Handle(Geom2d_Line) line = fixed == 1 ? new Geom2d_Line(gp_Pnt2d(u0, at), gp_Dir2d(1, 0))
                                              : new Geom2d_Line(gp_Pnt2d(at, v0), gp_Dir2d(0, 1));
        double from = fixed == 1 ? u0 : v0, to = fixed == 1 ? u1 : v1;
        iso = BRepBuilderAPI_MakeEdge(line, BRep_Tool::Surface(other), 0, to - from).Edge();
    } else if (k.closed) {
        return KIT_BLEND_ELLIPSE;
    } else if (int e = contact_on(on_other, other, u0, u1, v0, v1, tolerance, iso)) {
        return e;
    }
    BRepLib::BuildCurves3d(iso);
    TopTools_ListOfShape tools;
    for (const TopoDS_Edge& e : on_plane) tools.Append(e);
    tools.Append(iso);
    for (const TopoDS_Edge& e : onward_run) tools.Append(e);
    for (const TopoDS_Edge& e : across) tools.Append(e);
    tools.Append(cuts);
    pieces.insert(pieces.end(), caps.begin(), caps.end());
    return sew_in(body, k, edge, pieces, tools, tolerance, result, history);
}

// The round of a closed edge between two free-form faces, or a free-form face and a curved
// analytic one: each face split along the round's edge on it, which keeps within the skin's
// stray of the face (the split takes that as its fuzz: exactly on the face the edge may cross
// it), the strip at the edge dropped and the round's face sewn in; 0 or the error. The edge's
// pieces, given, are the body's edges it joins.
int free_round(const TopoDS_Shape& body, const Course& k, const TopoDS_Edge& edge, const TopoDS_Face& round,
               double tolerance, TopoDS_Shape& result, Handle(BRepTools_History)& history,
               const std::vector<TopoDS_Edge>* along = nullptr) {
    // The round's edges along the faces, one on each; its seam is a section.
    TopTools_ListOfShape tools;
    int on[2] = {0, 0};
    for (TopExp_Explorer x(round, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        if (BRep_Tool::Degenerated(e) || BRep_Tool::IsClosed(e, round)) continue;
        BRepAdaptor_Curve c(e);
        double off[2] = {0, 0}, a = c.FirstParameter(), b = c.LastParameter();
        for (int j = 0; j <= 32; ++j)
            for (int i = 0; i < 2; ++i) {
                gp_Pnt2d uv;
                double d;
                if (!on_surface(i ? k.f2 : k.f1, c.Value(a + (b - a) * j / 32), uv, d)) return KIT_BLEND_FAILED;
                off[i] = std::max(off[i], d);
            }
        int i = off[0] < off[1] ? 0 : 1;
        if (off[i] > 0.1 * tolerance) return KIT_BLEND_FAILED;
        ++on[i];
        tools.Append(e);
    }
    if (on[0] != 1 || on[1] != 1) return KIT_BLEND_FAILED;
    return sew_in(body, k, edge, {round}, tools, tolerance, result, history, {}, along, 0.1 * tolerance);
}

// The plane of a face that ends the edge, where its surface is flat (a plane made a B-spline).
std::optional<gp_Pln> flat(const TopoDS_Face& f) {
    BRepAdaptor_Surface a(f);
    if (a.GetType() == GeomAbs_Plane) return a.Plane();
    GeomLib_IsPlanarSurface planar(BRep_Tool::Surface(f), 1e-9);
    if (!planar.IsPlanar()) return std::nullopt;
    return planar.Plan();
}

// The round of an open edge between two free-form faces, skinned on past the edge's ends: cut
// by the planes of the faces that end the edge, or the surfaces of curved ones, the piece
// between them kept; each face split along the round's edge on it and, of a convex edge, each
// end face along the round's edge across it (its corner at the edge's end dropped), or, of a
// concave one, the filling ended in caps in those planes or surfaces; the strip at the edge
// dropped and the round's face sewn in; 0 or the error.
int open_free_round(const TopoDS_Shape& body, const Course& k, const TopoDS_Edge& edge, const TopoDS_Face& round,
                    bool convex, double tolerance, TopoDS_Shape& result, Handle(BRepTools_History)& history) {
    TopoDS_Face ends[2];
    std::optional<gp_Pln> planes[2];
    TopTools_ListOfShape args, walls;
    for (int end = 0; end < 2; ++end) {
        if (k.ending[end].size() != 1) return KIT_BLEND_ELLIPSE;
        ends[end] = k.ending[end].front();
        planes[end] = flat(ends[end]);
        if (!planes[end] && outward(ends[end], k.ends[end]).Magnitude() == 0) return KIT_BLEND_ELLIPSE;
    }
    // One piece of a face that ends the edge at both its ends.
    const bool one = ends[0].IsSame(ends[1]);
    for (int end = 0; end < (one ? 1 : 2); ++end) {
        gp_Pnt at = one ? gp_Pnt(0.5 * (k.ends[0].XYZ() + k.ends[1].XYZ())) : k.ends[end];
        double half = 4 * k.reach + (one ? 0.5 * k.ends[0].Distance(k.ends[1]) : 0);
        if (planes[end]) {
            walls.Append(
                BRepBuilderAPI_MakeFace(gp_Pln(at, planes[end]->Axis().Direction()), -half, half, -half, half).Face());
            continue;
        }
        TopoDS_Face piece = surface_piece(ends[end], at, half);
        if (piece.IsNull()) return KIT_BLEND_ELLIPSE;
        walls.Append(piece);
    }
    // How far the point lies from the surface that ends the edge there, and on which side.
    auto off_end = [&](int end, const gp_Pnt& q) {
        if (planes[end]) return planes[end]->Distance(q);
        gp_Pnt2d uv;
        double d;
        return on_surface(ends[end], q, uv, d) ? d : 1e300;
    };
    auto beyond = [&](int end, const gp_Pnt& q) {
        return planes[end] ? gp_Vec(k.ends[end], q).Dot(outward(ends[end], k.ends[end])) : beyond_surface(ends[end], q);
    };
    BRepAlgoAPI_Splitter cut;
    args.Append(round);
    cut.SetArguments(args);
    cut.SetTools(walls);
    cut.Build();
    if (!cut.IsDone() || cut.HasErrors()) return KIT_BLEND_FAILED;
    TopoDS_Face kept;
    int count = 0;
    for (TopExp_Explorer x(cut.Shape(), TopAbs_FACE); x.More(); x.Next()) {
        GProp_GProps g;
        BRepGProp::SurfaceProperties(x.Current(), g);
        gp_Pnt centre = g.CentreOfMass();
        bool in = true;
        for (int end = 0; end < 2; ++end) in = in && beyond(end, centre) < 0;
        if (in) {
            kept = TopoDS::Face(x.Current());
            ++count;
        }
    }
    if (count != 1) return KIT_BLEND_FAILED;
    // Its edges: one along each face, one across each end.
    TopTools_ListOfShape tools;
    std::vector<Cap> caps;
    int on[2] = {0, 0};
    for (TopExp_Explorer x(kept, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        if (BRep_Tool::Degenerated(e)) continue;
        BRepAdaptor_Curve c(e);
        double off[2] = {0, 0}, out[2] = {0, 0}, a = c.FirstParameter(), b = c.LastParameter();
        for (int j = 0; j <= 16; ++j) {
            gp_Pnt q = c.Value(a + (b - a) * j / 16);
            for (int i = 0; i < 2; ++i) {
                gp_Pnt2d uv;
                double d;
                if (!on_surface(i ? k.f2 : k.f1, q, uv, d)) return KIT_BLEND_FAILED;
                off[i] = std::max(off[i], d);
                out[i] = std::max(out[i], off_end(i, q));
            }
        }
        int across = out[0] < out[1] ? 0 : 1;
        if (out[across] < 1e-7 * (1 + k.reach)) {
            if (convex) tools.Append(e);
            else if (planes[across]) caps.push_back({e, *planes[across], TopoDS_Face()});
            else caps.push_back({e, gp_Pln(), ends[across]});
            continue;
        }
        // A contact on its face all the way to the ends, or on a face it runs on to smooth; one
        // that runs on past them (on its surface carried on, or onto a face it meets sharp)
        // before it reaches the ends is a set-back past the face.
        int i = off[0] < off[1] ? 0 : 1;
        const TopoDS_Face& face = i ? k.f2 : k.f1;
        for (int j = 0; j <= 16; ++j) {
            gp_Pnt2d uv;
            double d;
            if (!on_extended(face, c.Value(a + (b - a) * j / 16), uv, d) || d > 0.1 * tolerance) return KIT_BLEND_FAILED;
        }
        if (off[i] > 0.1 * tolerance && k.onward[i].empty()) return KIT_BLEND_TWO_SIDED;
        for (int j = 1; j < 32; ++j)
            if (!k.on_face(i, c.Value(a + (b - a) * j / 32), 0.1 * tolerance)) return KIT_BLEND_TWO_SIDED;
        ++on[i];
        tools.Append(e);
    }
    if (on[0] != 1 || on[1] != 1 || tools.Extent() + int(caps.size()) != 4) return KIT_BLEND_FAILED;
    // Split within the skin's stray, as a closed edge's faces are.
    return sew_in(body, k, edge, {kept}, tools, tolerance, result, history, caps, nullptr, 0.1 * tolerance);
}

// A curved edge between planes and cylinders: the body with the round made, and its
// history; 0 or the error.
// The edge's pieces, given, are the body's edges it joins (a closed curve in pieces): the
// strip is the volume touching them.
int curved_round(const TopoDS_Shape& body, const TopoDS_Face& f1, const TopoDS_Face& f2, const kit::ConicRound& r,
                 TopoDS_Shape& result, Handle(BRepTools_History)& history,
                 const std::vector<TopoDS_Edge>* pieces = nullptr) {
    Course k;
    if (int e = course_of(body, f1, f2, r, k)) return e;
    if (pieces && (k.straight_past || !k.closed)) return KIT_BLEND_ELLIPSE;
    // Halfway along an open edge, farthest from its ends, every contact inside its face.
    Station middle;
    if (!k.closed)
        if (int e = station_at(k, 0.5 * (k.a + k.b), middle, true)) return e;
    // The volumes are made within this tolerance; the skin keeps within a tenth of it.
    const double tolerance = 1e-5 * std::max(1.0, k.reach);
    TopoDS_Face face;
    double stray = 0;
    bool convex = true;
    Station ends[2];
    // Round a closed edge between a plane and a free-form face, one periodic surface: its stray
    // falls about as the fourth power of the count, the count from a first of 64 and raised
    // until it keeps within a thousandth of the tolerance (the stray keeps its side all along,
    // so the volume takes it whole; 352 for set-backs 1.5 and 0.8 turned 0.4).
    // A closed edge between a free-form face and a curved analytic one, or in pieces, is
    // skinned as between two free-form faces, both faces split along the contacts.
    const bool by_plane = BRepAdaptor_Surface(f1).GetType() == GeomAbs_Plane ||
                          BRepAdaptor_Surface(f2).GetType() == GeomAbs_Plane;
    const bool split_both = k.free_form == 1 && k.closed && (pieces || !by_plane);
    const bool periodic = (k.closed && k.free_form == 1 && !split_both) || k.bulged;
    int n = 64;
    while (periodic) {
        if (int e = periodic_skin(k, n, face, stray, convex)) return e;
        if (stray < 1e-3 * tolerance) break;
        if (n >= 2048) return KIT_BLEND_FAILED;
        n = std::min(2048, 16 * int(std::ceil(n / 16.0 * 1.1 * std::pow(stray / (1e-3 * tolerance), 0.25))));
    }
    // Else the stray falls about as the seventh power of the count: the count from a first skin
    // of 16, then doubled until the skin keeps within.
    if (!periodic) n = 16;
    for (int tries = 0; !periodic; ++tries) {
        if (int e = skin(k, n, face, stray, convex, ends)) return e;
        if (stray < 0.1 * tolerance) break;
        if (n >= 512) return KIT_BLEND_FAILED;
        n = tries == 0 ? std::min(512, 8 * int(std::ceil(2 * std::pow(stray / (0.1 * tolerance), 1.0 / 7))))
                       : std::min(512, 2 * n);
    }
    if (k.extended && !k.closed)
        return open_free_round(body, k, r.edge, face, convex, tolerance, result, history);
    if (k.free_form == 2 && !k.straight_past) return free_round(body, k, r.edge, face, tolerance, result, history, pieces);
    if (split_both) return free_round(body, k, r.edge, face, tolerance, result, history, pieces);
    for (const TopoDS_Face* f : {&f1, &f2}) {
        GeomAbs_SurfaceType type = BRepAdaptor_Surface(*f).GetType();
        if (k.straight_past || (!analytic(type))) {
            if (!convex) return KIT_BLEND_ELLIPSE;
            return split_round(body, k, r.edge, face, tolerance, result, history);
        }
    }
    // A concave open edge's filling ends in the surfaces of the faces that end the edge: a
    // piece of each about the end, for the volumes.
    std::vector<TopoDS_Face> caps;
    if (!k.closed) {
        if (!convex)
            for (int end = 0; end < 2; ++end) {
                if (k.ending[end].size() != 1) return KIT_BLEND_ELLIPSE;
                TopoDS_Face piece = surface_piece(k.ending[end].front(), k.ends[end], 4 * k.reach);
                if (piece.IsNull()) return KIT_BLEND_ELLIPSE;
                // Off the body, not to split its face.
                BRepAlgoAPI_Cut off(piece, body);
                if (!off.IsDone() || off.HasErrors()) return KIT_BLEND_FAILED;
                for (TopExp_Explorer x(off.Shape(), TopAbs_FACE); x.More(); x.Next())
                    caps.push_back(TopoDS::Face(x.Current()));
            }
        // The run leaves the body.
        for (const Station& s : ends) {
            gp_Pnt x = s.p.Translated(0.15 * (gp_Vec(s.p, s.a) + gp_Vec(s.p, s.b)));
            BRepClass3d_SolidClassifier in(body, x, 1e-9);
            if (in.State() != TopAbs_OUT) return KIT_BLEND_TWO_SIDED;
        }
    }
    // Where an open edge's round leaves the body across an end face it meets that face beside
    // its tangent contacts, which the kernel finds only within about the square root of its
    // tolerance: the volumes are made again, the fuzz ten times as large, while the strip is
    // not closed there.
    std::unique_ptr<BOPAlgo_MakerVolume> made;
    std::vector<TopoDS_Shape> kept;
    for (double fuzz = tolerance;; fuzz *= 10) {
        if (fuzz > 200 * tolerance) return KIT_BLEND_FAILED;
        made = std::make_unique<BOPAlgo_MakerVolume>();
        BOPAlgo_MakerVolume& volumes = *made;
        TopTools_ListOfShape args;
        args.Append(body);
        args.Append(face);
        for (const TopoDS_Face& cap : caps) args.Append(cap);
        volumes.SetArguments(args);
        volumes.SetFuzzyValue(fuzz);
        volumes.SetIntersect(Standard_True);
        volumes.Perform();
        if (volumes.HasErrors()) return KIT_BLEND_FAILED;
        // The volume touching the edge is the strip a convex round takes away, the others the
        // body; of a concave one, the filling and the body.
        TopTools_IndexedMapOfShape edge_images;
        std::vector<TopoDS_Edge> along = pieces ? *pieces : std::vector<TopoDS_Edge>{r.edge};
        for (const TopoDS_Edge& e : along) {
            edge_images.Add(e);
            for (const TopoDS_Shape& i : volumes.Modified(e)) edge_images.Add(i);
        }
        kept.clear();
        int strips = 0;
        for (TopExp_Explorer x(volumes.Shape(), TopAbs_SOLID); x.More(); x.Next()) {
            bool strip = false;
            for (TopExp_Explorer e(x.Current(), TopAbs_EDGE); e.More() && !strip; e.Next())
                strip = edge_images.Contains(e.Current());
            strips += strip;
            if (!strip || !convex) kept.push_back(x.Current());
        }
        // A filling and the body both touch the edge.
        if (convex ? strips == 1 && !kept.empty() : strips == 2 && kept.size() == 2) break;
        if (k.closed) return KIT_BLEND_FAILED;
    }
    BOPAlgo_MakerVolume& volumes = *made;
    // The kept volumes' faces, those they share dropped.
    TopTools_IndexedDataMapOfShapeListOfShape face_solids;
    for (const TopoDS_Shape& s : kept) TopExp::MapShapesAndUniqueAncestors(s, TopAbs_FACE, TopAbs_SOLID, face_solids);
    TopoDS_Shell shell;
    BRep_Builder builder;
    builder.MakeShell(shell);
    for (int i = 1; i <= face_solids.Extent(); ++i)
        if (face_solids(i).Extent() == 1) {
            TopoDS_Shape f = face_solids.FindKey(i);
            for (TopExp_Explorer x(face_solids(i).First(), TopAbs_FACE); x.More(); x.Next())
                if (x.Current().IsSame(f)) f = x.Current();
            builder.Add(shell, f);
        }
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    ShapeFix_Solid fix(solid);
    fix.Perform();
    result = fix.Solid();
    if (result.IsNull()) return KIT_BLEND_FAILED;
    // What became of the body's parts.
    TopTools_IndexedMapOfShape present, inputs;
    TopExp::MapShapes(result, present);
    for (TopAbs_ShapeEnum type : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE, TopAbs_SOLID})
        TopExp::MapShapes(body, type, inputs);
    history = new BRepTools_History();
    for (int i = 1; i <= inputs.Extent(); ++i) {
        const TopoDS_Shape& s = inputs(i);
        if (present.Contains(s)) continue;
        bool imaged = false;
        for (const TopoDS_Shape& made : volumes.Modified(s)) {
            // A face the fix rebuilt with edges of its own is its value with them applied.
            TopoDS_Shape image = fix.Context()->Value(made);
            if (!present.Contains(image)) image = fix.Context()->Apply(made);
            if (present.Contains(image)) {
                history->AddModified(s, image);
                imaged = true;
            }
        }
        if (!imaged) history->Remove(s);
    }
    return 0;
}

// Whether the round is of a curved edge that the tools cannot take, or of a straight edge
// between planes with its section's turn changing along it, or between planes and cylinders
// along it with its section turned or its set-backs changing (or, run_past, between planes,
// its filling run past its ends), its first face one of the edge's two; the other face then. A curved edge's section
// is turned only between planes and cylinders (the same all round a closed edge), round a
// closed edge between two free-form faces, or round a closed or along an open edge between a
// plane and a free-form face.
bool curved(const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces, const kit::ConicRound& r, TopoDS_Face& f2,
            bool run_past = false) {
    if (!edge_faces.Contains(r.edge)) return false;
    const TopTools_ListOfShape& faces = edge_faces.FindFromKey(r.edge);
    GeomAbs_CurveType type = BRepAdaptor_Curve(r.edge).GetType();
    bool closed = TopExp::FirstVertex(r.edge).IsSame(TopExp::LastVertex(r.edge));
    if (faces.Extent() != 2 || (type == GeomAbs_Circle && closed)) return false;
    if (!faces.First().IsSame(r.first) && !faces.Last().IsSame(r.first)) return false;
    f2 = TopoDS::Face(faces.First().IsSame(r.first) ? faces.Last() : faces.First());
    if (type != GeomAbs_Line) {
        if (run_past) return false;
        if (!turned(r)) return true;
        // A turned section along a curved edge between planes and cylinders (the same all round
        // a closed one, changing linearly along an open one), round a closed edge between two
        // free-form faces, the same all round, or along the open edge between a plane and a
        // free-form face, changing or not, or round a closed one between them (the top edge of a
        // closed spline profile elevated), the same all round.
        int planes = 0, free_form = 0;
        for (const TopoDS_Face* f : {&r.first, static_cast<const TopoDS_Face*>(&f2)}) {
            GeomAbs_SurfaceType kind = BRepAdaptor_Surface(*f).GetType();
            planes += kind == GeomAbs_Plane;
            free_form += !analytic(kind);
        }
        if (closed) return r.turn[0] == r.turn[1] && (free_form == 0 || free_form == 2 || (free_form == 1 && planes == 1));
        return free_form == 0 || (free_form == 1 && planes == 1);
    }
    bool changing = r.radius <= 0 && (r.d1[0] != r.d1[1] || r.d2[0] != r.d2[1]);
    if (!run_past && !turned(r) && !changing) return false;
    // A straight edge between planes, or for a turned section or set-backs changing along it
    // planes and cylinders along it.
    bool planes = true;
    for (const TopoDS_Face* f : {&r.first, static_cast<const TopoDS_Face*>(&f2)}) {
        GeomAbs_SurfaceType kind = BRepAdaptor_Surface(*f).GetType();
        planes = planes && kind == GeomAbs_Plane;
        if (kind != GeomAbs_Plane && (run_past || kind != GeomAbs_Cylinder)) return false;
    }
    return run_past || !planes || r.turn[0] != r.turn[1];
}

// A closed curve the kernel left in pieces (split where it crosses a seam), each between the
// same two faces and taking the same constant section: the pieces joined into one closed edge
// off the body, its round made as one (a piece's stops at the joins, where the next piece's
// round would meet it in the section plane, go).
struct Joined {
    kit::ConicRound round;  // its edge the joined one
    TopoDS_Face other;
    std::vector<TopoDS_Edge> pieces;
};

bool same_section(const kit::ConicRound& a, const kit::ConicRound& b, bool swapped) {
    const double* d1 = swapped ? b.d2 : b.d1;
    const double* d2 = swapped ? b.d1 : b.d2;
    auto near = [](double x, double y) { return std::abs(x - y) <= 1e-12 * (1 + std::abs(x)); };
    return near(a.d1[0], a.d1[1]) && near(a.d2[0], a.d2[1]) && near(a.d1[0], d1[0]) && near(a.d1[0], d1[1]) &&
           near(a.d2[0], d2[0]) && near(a.d2[0], d2[1]) && near(a.radius, b.radius) && a.turn[0] == 0 &&
           a.turn[1] == 0 && b.turn[0] == 0 && b.turn[1] == 0;
}

// The rounds split into the closed curves in pieces, joined, and the others; 0 or the kit's
// error.
int join_pieces(const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces, const std::vector<kit::ConicRound>& rounds,
                std::vector<Joined>& joined, std::vector<kit::ConicRound>& single) {
    std::vector<bool> used(rounds.size(), false);
    auto faces_of = [&](const TopoDS_Edge& e, TopoDS_Face& a, TopoDS_Face& b) {
        if (!edge_faces.Contains(e) || edge_faces.FindFromKey(e).Extent() != 2) return false;
        a = TopoDS::Face(edge_faces.FindFromKey(e).First());
        b = TopoDS::Face(edge_faces.FindFromKey(e).Last());
        return !a.IsSame(b);
    };
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        const kit::ConicRound& r = rounds[i];
        TopoDS_Face fa, fb;
        if (used[i] || TopExp::FirstVertex(r.edge).IsSame(TopExp::LastVertex(r.edge)) || !same_section(r, r, false) ||
            !faces_of(r.edge, fa, fb))
            continue;
        const TopoDS_Face other = fa.IsSame(r.first) ? fb : fa;
        std::vector<std::pair<std::size_t, bool>> walk{{i, true}};  // and whether forward
        TopoDS_Vertex start = TopExp::FirstVertex(r.edge), at = TopExp::LastVertex(r.edge);
        bool closed = false;
        for (std::size_t guard = 0; guard < rounds.size() && !closed; ++guard) {
            bool found = false;
            for (std::size_t j = 0; j < rounds.size() && !found; ++j) {
                if (used[j] || std::any_of(walk.begin(), walk.end(), [&](const auto& w) { return w.first == j; })) continue;
                const kit::ConicRound& n = rounds[j];
                TopoDS_Face ga, gb;
                if (!faces_of(n.edge, ga, gb) || !((ga.IsSame(r.first) && gb.IsSame(other)) || (gb.IsSame(r.first) && ga.IsSame(other))))
                    continue;
                const bool forward = TopExp::FirstVertex(n.edge).IsSame(at);
                if (!forward && !TopExp::LastVertex(n.edge).IsSame(at)) continue;
                if (!same_section(r, n, !n.first.IsSame(r.first))) continue;
                walk.emplace_back(j, forward);
                at = forward ? TopExp::LastVertex(n.edge) : TopExp::FirstVertex(n.edge);
                found = true;
            }
            if (!found) break;
            closed = at.IsSame(start);
        }
        if (!closed || walk.size() < 2) continue;
        // The pieces' curves one after the other, joined within their tolerance.
        double tolerance = Precision::Confusion();
        for (const auto& [j, forward] : walk) tolerance = std::max(tolerance, BRep_Tool::Tolerance(rounds[j].edge));
        // From the middle of the first piece round to it: the curve's ends off the vertices,
        // where faces' seams may meet.
        GeomConvert_CompCurveToBSplineCurve join;
        for (std::size_t k = 0; k <= walk.size(); ++k) {
            const auto& [j, forward] = walk[k % walk.size()];
            double a, b;
            Handle(Geom_Curve) c = BRep_Tool::Curve(rounds[j].edge, a, b);
            if (c.IsNull()) return KIT_BLEND_ELLIPSE;
            const double m = 0.5 * (a + b);
            if (k == 0) (forward ? a : b) = m;
            if (k == walk.size()) (forward ? b : a) = m;
            Handle(Geom_BSplineCurve) piece = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, a, b));
            if (!forward) piece->Reverse();
            if (!join.Add(piece, 2 * tolerance)) return KIT_BLEND_ELLIPSE;
        }
        Handle(Geom_BSplineCurve) curve = join.BSplineCurve();
        if (curve.IsNull() || curve->StartPoint().Distance(curve->EndPoint()) > 2 * tolerance) return KIT_BLEND_ELLIPSE;
        curve->SetPole(curve->NbPoles(), curve->Pole(1));
        TopoDS_Vertex v = BRepBuilderAPI_MakeVertex(curve->StartPoint()).Vertex();
        BRepBuilderAPI_MakeEdge edge(curve, v, v, curve->FirstParameter(), curve->LastParameter());
        if (!edge.IsDone()) return KIT_BLEND_ELLIPSE;
        Joined out;
        out.round = r;
        out.round.edge = edge.Edge();
        out.round.stop[0] = out.round.stop[1] = false;
        out.other = other;
        for (const auto& [j, forward] : walk) {
            used[j] = true;
            out.pieces.push_back(rounds[j].edge);
        }
        joined.push_back(out);
    }
    for (std::size_t i = 0; i < rounds.size(); ++i)
        if (!used[i]) single.push_back(rounds[i]);
    return 0;
}

}  // namespace

namespace kit {

int conic_rounds(const TopoDS_Shape& body, const std::vector<ConicRound>& rounds, TopoDS_Shape& result,
                 opencascade::handle<BRepTools_History>& history) {
    struct LetGo {
        ~LetGo() { held.clear(); }
    } let_go;
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces, vertex_faces;
    TopExp::MapShapesAndUniqueAncestors(body, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    TopExp::MapShapesAndUniqueAncestors(body, TopAbs_VERTEX, TopAbs_FACE, vertex_faces);
    std::vector<Joined> joined;
    std::vector<ConicRound> single;
    if (int e = join_pieces(edge_faces, rounds, joined, single)) return e;
    // Each round alone at its vertices, their regions would overlap there; but two that both
    // stop in the section plane at a smooth vertex meet there.
    TopTools_IndexedDataMapOfShapeListOfShape vertex_rounds;
    for (const ConicRound& r : single) {
        TopoDS_Vertex ends[2] = {TopExp::FirstVertex(r.edge), TopExp::LastVertex(r.edge)};
        for (int k = 0; k < 2; ++k) {
            if (k == 1 && ends[1].IsSame(ends[0])) break;
            // A vertex where a round does not stop is marked by the edge reversed.
            TopoDS_Shape mark = r.stop[k] ? r.edge.Oriented(TopAbs_FORWARD) : r.edge.Oriented(TopAbs_REVERSED);
            if (!vertex_rounds.Contains(ends[k])) vertex_rounds.Add(ends[k], TopTools_ListOfShape());
            vertex_rounds.ChangeFromKey(ends[k]).Append(mark);
        }
    }
    for (int i = 1; i <= vertex_rounds.Extent(); ++i) {
        const TopTools_ListOfShape& at = vertex_rounds(i);
        if (at.Extent() == 1) continue;
        if (at.Extent() > 2) return KIT_BLEND_ELLIPSE;
        for (const TopoDS_Shape& m : at)
            if (m.Orientation() != TopAbs_FORWARD) return KIT_BLEND_ELLIPSE;
        // Their set-backs there the same, for the sections to meet.
        double there[2][3];
        int n = 0;
        for (const TopoDS_Shape& m : at)
            for (const ConicRound& r : single)
                if (r.edge.IsSame(m) && n < 2) {
                    int end = TopExp::FirstVertex(r.edge).IsSame(vertex_rounds.FindKey(i)) ? 0 : 1;
                    there[n][0] = r.d1[end];
                    there[n][1] = r.d2[end];
                    there[n++][2] = r.radius;
                }
        if (n == 2)
            for (int j = 0; j < 3; ++j)
                if (std::abs(there[0][j] - there[1][j]) > 1e-9 * (1 + std::abs(there[0][j]))) return KIT_BLEND_ELLIPSE;
    }
    // The tools' rounds cut or filled at once; a curved edge the tools cannot take is made
    // after them, of sections of its own, one at a time on what the others left.
    std::vector<std::pair<TopoDS_Shape, bool>> tools;
    std::vector<std::pair<const ConicRound*, bool>> later;  // and whether a straight edge's filling runs past
    for (const ConicRound& r : single) {
        TopoDS_Shape tool;
        bool convex = true;
        TopoDS_Face f2;
        int e = round_tool(body, edge_faces, vertex_faces, r, tool, convex);
        if ((e == KIT_BLEND_ELLIPSE && curved(edge_faces, r, f2)) || (e == RUN_PAST && curved(edge_faces, r, f2, true))) {
            later.emplace_back(&r, e == RUN_PAST);
            continue;
        }
        if (e == RUN_PAST) return KIT_BLEND_ELLIPSE;
        if (e) return e;
        tools.emplace_back(tool, convex);
    }
    // The round of a bulged side stopping at both its ends first, capped there: its contact
    // runs on over the faces beside it, which the rounds of its neighbours then meet whole.
    std::stable_partition(later.begin(), later.end(), [&](const std::pair<const ConicRound*, bool>& x) {
        const ConicRound& r = *x.first;
        TopoDS_Face f2;
        if (!r.stop[0] || !r.stop[1] || !curved(edge_faces, r, f2)) return false;
        for (const TopoDS_Face* f : {&r.first, static_cast<const TopoDS_Face*>(&f2)})
            if (BRepAdaptor_Surface(*f).GetType() == GeomAbs_BSplineSurface && !ruled(*f) && !flat(*f)) return true;
        return false;
    });
    result = body;
    history = new BRepTools_History();
    bool first = true;
    auto merge = [&](const opencascade::handle<BRepTools_History>& h) {
        if (first) history = h;
        else history->Merge(h);
        first = false;
    };
    auto step = [&](BRepBuilderAPI_MakeShape& algo) {
        TopTools_ListOfShape args;
        args.Append(result);
        merge(history_of(args, algo));
        result = algo.Shape();
    };
    // Consecutive tools of one kind at once.
    for (std::size_t i = 0; i < tools.size();) {
        const bool convex = tools[i].second;
        TopTools_ListOfShape args, with;
        args.Append(result);
        for (; i < tools.size() && tools[i].second == convex; ++i) with.Append(tools[i].first);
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
    // A shape of the body found again in what the rounds before made (present holds its
    // shapes); null when it is gone.
    TopTools_IndexedMapOfShape present;
    auto again = [&](const TopoDS_Shape& s) -> TopoDS_Shape {
        if (present.Contains(s)) return s;
        if (first) return TopoDS_Shape();
        for (const TopoDS_Shape& i : history->Modified(s))
            if (present.Contains(i)) return i;
        return TopoDS_Shape();
    };
    for (auto [r, run_past] : later) {
        // The edge and its faces found again.
        present.Clear();
        TopExp::MapShapes(result, present);
        ConicRound here = *r;
        TopoDS_Shape e = again(r->edge), f = again(r->first);
        if (e.IsNull() || f.IsNull()) return KIT_BLEND_FAILED;
        here.edge = TopoDS::Edge(e.Oriented(TopAbs_FORWARD));
        here.first = TopoDS::Face(f);
        TopTools_IndexedDataMapOfShapeListOfShape faces_now;
        TopExp::MapShapesAndUniqueAncestors(result, TopAbs_EDGE, TopAbs_FACE, faces_now);
        TopoDS_Face f2;
        if (!curved(faces_now, here, f2, run_past)) return KIT_BLEND_FAILED;
        TopoDS_Shape made;
        opencascade::handle<BRepTools_History> h;
        if (int err = curved_round(result, here.first, f2, here, made, h)) return err;
        merge(h);
        result = made;
    }
    // Closed curves in pieces, each made as one edge.
    for (const Joined& j : joined) {
        present.Clear();
        TopExp::MapShapes(result, present);
        std::vector<TopoDS_Edge> pieces;
        for (const TopoDS_Edge& e : j.pieces) {
            TopoDS_Shape now = again(e);
            if (now.IsNull()) return KIT_BLEND_FAILED;
            pieces.push_back(TopoDS::Edge(now));
        }
        TopoDS_Shape f1 = again(j.round.first), f2 = again(j.other);
        if (f1.IsNull() || f2.IsNull()) return KIT_BLEND_FAILED;
        ConicRound here = j.round;
        here.first = TopoDS::Face(f1);
        TopoDS_Shape made;
        opencascade::handle<BRepTools_History> h;
        if (int err = curved_round(result, here.first, TopoDS::Face(f2), here, made, h, &pieces)) return err;
        merge(h);
        result = made;
    }
    return 0;
}

}  // namespace kit
