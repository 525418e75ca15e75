// Conic rounds of curved edges, splitting and sewing: the faces split along the round's contacts,
// the strip at the edge dropped, the round's face and its caps sewn in, the solid checked.
//
// Decisions kept here:
// - A closed convex edge between a plane and a free-form face (the top edge of a closed spline
//   profile elevated) is rounded as a curved edge between planes and cylinders is, but the
//   kernel's Boolean cuts the faces into fragments along the tangent contacts: the contacts are
//   known instead, the round's edge on the plane and, on the other face, the line of its
//   parameters the contacts keep to (the edge's own line moved by the set-back). Both faces are
//   split along them, the strip at the edge dropped and the round's face sewn in.
// - The open top edge of a spline profile elevated is rounded so too: the round is skinned over
//   the edge alone (past its ends the swept face's own surface turns away), its end sections
//   swept on straight along the edge's tangents there, and the three faces cut by the surfaces of
//   the faces that end the edge (planes or curved walls); those faces lose their corners at the
//   edge's ends along the cuts. Its set-backs may change linearly along the edge; past the ends
//   they keep their end values, so each run is its end section's straight sweep (its cut by an
//   end plane a plane conic). The swept face's contact then leaves the lines of its parameters:
//   it is split along the curve of its parameters through points of the round's edge on it, the
//   piece it keeps bounded as the round is (through the exact contacts instead, the two stay
//   apart by the skin's stray and the volume by 1.5e-6 of itself).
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
#include "internal/kit_conic.h"
#include "internal/kit_conic_steps.h"
#include "internal/kit_attrib.h"
#include "internal/kit_occt.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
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

namespace {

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
           const std::vector<TopoDS_Edge>* along = nullptr, double fuzz = 0, bool touched_only = false) {
    // The faces split along the contacts; the pieces at the edge are the strip. Touched only,
    // the faces split are the edge's own, and of those its contacts run on to and those that end
    // it the ones whose box holds a point of a tool between its ends; the others are sewn back as
    // they were. A face the tools meet only at their ends (a round made before, met in the
    // section plane) is not intersected with them: for a skin of many sections that costs more
    // than the rest of the split.
    BRepAlgoAPI_Splitter split;
    TopTools_ListOfShape args;
    std::vector<TopoDS_Shape> untouched;
    if (touched_only) {
        std::vector<gp_Pnt> inner;
        for (const TopoDS_Shape& t : tools) {
            BRepAdaptor_Curve c(TopoDS::Edge(t));
            for (int j = 1; j < 8; ++j)
                inner.push_back(c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * j / 8));
        }
        TopTools_IndexedMapOfShape touched;
        touched.Add(k.f1);
        touched.Add(k.f2);
        for (int i = 0; i < 2; ++i)
            for (const std::vector<TopoDS_Face>* l : {&k.onward[i], &k.ending[i]})
                for (const TopoDS_Face& f : *l) {
                    Bnd_Box box;
                    BRepBndLib::Add(f, box, Standard_False);
                    box.Enlarge(10 * tolerance);
                    for (const gp_Pnt& p : inner)
                        if (!box.IsOut(p)) {
                            touched.Add(f);
                            break;
                        }
                }
        TopoDS_Compound some;
        BRep_Builder builder;
        builder.MakeCompound(some);
        for (TopExp_Explorer x(body, TopAbs_FACE); x.More(); x.Next())
            if (touched.Contains(x.Current())) builder.Add(some, x.Current());
            else untouched.push_back(x.Current());
        args.Append(some);
    } else
        args.Append(body);
    split.SetArguments(args);
    split.SetTools(tools);
    split.SetRunParallel(Standard_True);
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
    for (TopExp_Explorer x(split.Shape(), TopAbs_FACE); x.More(); x.Next()) faces.Add(x.Current());
    for (const TopoDS_Shape& f : untouched) faces.Add(f);
    for (int i = 1; i <= faces.Extent(); ++i) {
        bool strip = false;
        for (TopAbs_ShapeEnum type : {TopAbs_EDGE, TopAbs_VERTEX})
            for (TopExp_Explorer e(faces(i), type); e.More() && !strip; e.Next())
                strip = edge_images.Contains(e.Current());
        if (strip) {
            ++strips;
            in_strip.Add(faces(i));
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

}  // namespace

namespace kit::conic {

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
            cut.SetRunParallel(Standard_True);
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
    return sew_in(body, k, edge, pieces, tools, tolerance, result, history, {}, nullptr, 0, true);
}

int free_round(const TopoDS_Shape& body, const Course& k, const TopoDS_Edge& edge, const TopoDS_Face& round,
               double tolerance, TopoDS_Shape& result, Handle(BRepTools_History)& history,
               const std::vector<TopoDS_Edge>* along) {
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

std::optional<gp_Pln> flat(const TopoDS_Face& f) {
    BRepAdaptor_Surface a(f);
    if (a.GetType() == GeomAbs_Plane) return a.Plane();
    GeomLib_IsPlanarSurface planar(BRep_Tool::Surface(f), 1e-9);
    if (!planar.IsPlanar()) return std::nullopt;
    return planar.Plan();
}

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

}  // namespace kit::conic
