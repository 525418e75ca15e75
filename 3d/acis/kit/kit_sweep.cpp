/*
 * Turns wire bodies about an axis and pushes faces along paths, replacing the body's shape in
 * place. The axis entry point checks its input, calls revolve for each wire and commits once all
 * have succeeded. The two path entry points find a spine, describe the motion in a PipeLaw and
 * share sweep_face, which builds the solid with pipe_face and swaps it for the face's lump.
 * Geometry is built completely before commit, so a failed build leaves the body as it was.
 * Internal builders signal failure by a null shape, which the callers turn into an outcome.
 */
#include "kit_sweep.h"

#include "internal/kit_geom.h"
#include "internal/kit_occt.h"

#include <BRepAdaptor_CompCurve.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepFill.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Line.hxx>
#include <Law_Linear.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Kept below a right angle because the scale factors use tan(draft), which grows without bound
// there; at 89° it is about 57.3.
constexpr double DRAFT_MAX = 89 * M_PI / 180;
// Serves both as the distance at which a point counts as lying on the axis and as the distance at
// which matching vertices of two neighbouring copies count as one.
constexpr double ON_AXIS = 1e-6;

outcome bad(const char* where, const char* why) { return kit::fail(KIT_BAD_ARGUMENT, where, why); }

using kit::volume;

bool has_solid(const TopoDS_Shape& s) { return TopExp_Explorer(s, TopAbs_SOLID).More(); }

// The one solid of a shape, or the shape.
TopoDS_Shape one_solid(const TopoDS_Shape& s)
{
    TopExp_Explorer x(s, TopAbs_SOLID);
    if (!x.More()) return s;
    TopoDS_Shape first = x.Current();
    x.Next();
    // Unwraps only when there is exactly one solid. With two or more, the whole shape is returned,
    // since picking the first would drop material.
    return x.More() ? s : first;
}

// Every solid of the shape outward.
TopoDS_Shape outward(TopoDS_Shape s)
{
    if (s.ShapeType() == TopAbs_SOLID) {
        TopoDS_Solid solid = TopoDS::Solid(s);
        // Classified from outside; measured when the kernel cannot tell.
        if (!BRepLib::OrientClosedSolid(solid) && volume(solid) < 0) solid.Reverse();
        return solid;
    }
    // Sheets and compounds without a solid have no outside to orient to, so they pass through
    // unchanged.
    if (s.ShapeType() != TopAbs_COMPOUND || !has_solid(s)) return s;
    std::vector<TopoDS_Shape> parts;
    // Recursion reaches solids in nested compounds, and members that are not solids are kept in
    // the rebuilt compound.
    for (TopoDS_Iterator i(s); i.More(); i.Next()) parts.push_back(outward(i.Value()));
    return kit::compound_of(parts);
}

// The body's shape put in place of the old one: sub-shapes still there keep their entities.
void commit(BODY* body, const TopoDS_Compound& result)
{
    TopTools_IndexedMapOfShape present;
    TopExp::MapShapes(result, present);
    kit::commit_shape(body, result, [&](const TopoDS_Shape& old) {
        // The map compares shapes by underlying geometry and location, ignoring orientation, so a
        // face that was merely reversed is still found. Its indices start at 1, which leaves 0 to
        // mean absent, and the instance returned is the one in the new result.
        const int i = present.FindIndex(old);
        return i ? present(i) : TopoDS_Shape();
    });
}

// --- about an axis ----------------------------------------------------------------------------

// The section of a wire: its face when it closes (or when both its ends lie on the axis, closed
// along it), else the wire. Null when a closed wire is not plane.
TopoDS_Shape section_of(const TopoDS_Wire& w, const gp_Lin& axis, bool& solid)
{
    TopoDS_Vertex a, b;
    TopExp::Vertices(w, a, b);
    TopoDS_Wire closed = w;
    // The vertex test catches a wire that starts and ends on the same vertex although its closed
    // flag is not set.
    solid = BRep_Tool::IsClosed(w) || (!a.IsNull() && !b.IsNull() && a.IsSame(b));
    if (!solid && !a.IsNull() && !b.IsNull()) {
        const gp_Pnt pa = BRep_Tool::Pnt(a), pb = BRep_Tool::Pnt(b);
        // The last condition asks for two distinct points on the axis; ends that coincide would
        // give a closing edge of no length.
        if (axis.Distance(pa) < ON_AXIS && axis.Distance(pb) < ON_AXIS && pa.Distance(pb) > ON_AXIS) {
            BRepBuilderAPI_MakeWire make(w);
            // Runs from the last vertex back to the first and reuses both, so the wire closes on
            // shared vertices rather than on mere coincidence.
            make.Add(BRepBuilderAPI_MakeEdge(b, a).Edge());
            if (make.IsDone()) closed = make.Wire(), solid = true;
        }
    }
    if (!solid) return w;
    // The second argument allows plane faces only, so a closed wire that is not plane fails and
    // yields the null shape.
    BRepBuilderAPI_MakeFace face(closed, Standard_True);
    return face.IsDone() ? TopoDS_Shape(face.Face()) : TopoDS_Shape();
}

// The centre the draft scales a section about.
gp_Pnt draft_centre(const TopoDS_Shape& section, const gp_Lin& axis, int draft_type)
{
    GProp_GProps p;
    if (section.ShapeType() == TopAbs_FACE)
        BRepGProp::SurfaceProperties(section, p);
    else
        BRepGProp::LinearProperties(section, p);
    // This is the centre of area for a face but the centre of length for an open wire, as the
    // properties above were taken from one or the other.
    const gp_Pnt c = p.CentreOfMass();
    if (draft_type == 0) return c;
    const gp_Vec along(axis.Direction());
    // Projects the centre onto the axis. With the Z axis through the origin, a centre at (3, 0, 5)
    // gives (0, 0, 5).
    return axis.Location().Translated(along * gp_Vec(axis.Location(), c).Dot(along));
}

// The wire turned by t about the axis and scaled by its draft.
TopoDS_Wire turned(const TopoDS_Wire& w, const gp_Ax1& axis, double t, double scale, const gp_Pnt& centre)
{
    gp_Trsf r, s;
    r.SetRotation(axis, t);
    // The scaling centre is turned along with the section, and s * r applies the rotation first.
    // Scaling about the unturned centre would push the copy out of place.
    s.SetScale(centre.Transformed(r), scale);
    return TopoDS::Wire(BRepBuilderAPI_Transform(w, s * r, Standard_True).Shape());
}

TopoDS_Shape revolve(const TopoDS_Wire& w, const gp_Ax1& axis, double angle, int steps, double draft, int draft_type)
{
    const gp_Lin line(axis);
    bool solid = false;
    const TopoDS_Shape section = section_of(w, line, solid);
    if (section.IsNull()) return TopoDS_Shape();
    // Without steps or draft the kernel's own revolution is exact, so the copies below are needed
    // only for one or the other.
    if (steps == 0 && std::fabs(draft) < 1e-12) {
        BRepPrimAPI_MakeRevol revol(section, axis, angle, Standard_True);
        return revol.IsDone() ? outward(one_solid(revol.Shape())) : TopoDS_Shape();
    }
    const TopoDS_Wire profile =
        section.ShapeType() == TopAbs_FACE ? BRepTools::OuterWire(TopoDS::Face(section)) : TopoDS::Wire(section);
    const gp_Pnt centre = draft_centre(section, line, draft_type);
    // A drafted full turn does not close, because its last copy has a different size from the
    // first.
    const bool closes = std::fabs(angle - 2 * M_PI) < 1e-9 && std::fabs(draft) < 1e-12;
    // With smooth faces there is one interval per π/8 of turn, and at least two. A quarter turn
    // gives 4 and a full turn 16; the small subtraction keeps rounding noise from lifting 4 to 5.
    const int n = steps > 0 ? steps : std::max(2, int(std::ceil(angle / (M_PI / 8) - 1e-9)));
    std::vector<TopoDS_Wire> copies;
    for (int k = 0; k <= n; ++k) {
        const double t = angle * k / n;
        // The last copy of a closed turn is the profile itself, so the ring ends exactly on the
        // edges it began with instead of on a rotated near match. Elsewhere the scale grows with
        // the angle in radians: a 45° draft at t = π/2 gives about 2.57.
        copies.push_back(k == 0 || (k == n && closes) ? profile
                                                      : turned(profile, axis, t, 1 + t * std::tan(draft), centre));
    }
    if (steps == 0) {
        // Smooth faces through the copies.
        BRepOffsetAPI_ThruSections sections(solid ? Standard_True : Standard_False, Standard_False);
        // The copies all come from one wire and already match edge for edge, so the kernel need
        // not rework them to fit each other.
        sections.CheckCompatibility(Standard_False);
        for (const TopoDS_Wire& w : copies) sections.AddWire(w);
        sections.Build();
        return sections.IsDone() ? outward(one_solid(sections.Shape())) : TopoDS_Shape();
    }
    // Steps: each edge of a copy joined to its next copy by a ruled face, a straight edge by the
    // plane quadrilateral (a triangle where an end is on the axis), sewn with the end sections.
    BRepBuilderAPI_Sewing sewing(1e-6);
    for (int k = 0; k < n; ++k) {
        // The two explorers advance together, which pairs each edge with its own image because
        // both copies have the same edges in the same order.
        BRepTools_WireExplorer a(copies[k]), b(copies[k + 1]);
        for (; a.More() && b.More(); a.Next(), b.Next()) {
            const TopoDS_Edge &ea = a.Current(), &eb = b.Current();
            // The flag makes the vertices follow the edge's orientation. Without it a reversed
            // edge would swap its ends and the quadrilateral would cross itself.
            const gp_Pnt a0 = BRep_Tool::Pnt(TopExp::FirstVertex(ea, Standard_True));
            const gp_Pnt a1 = BRep_Tool::Pnt(TopExp::LastVertex(ea, Standard_True));
            const gp_Pnt b0 = BRep_Tool::Pnt(TopExp::FirstVertex(eb, Standard_True));
            const gp_Pnt b1 = BRep_Tool::Pnt(TopExp::LastVertex(eb, Standard_True));
            const bool fixed0 = a0.Distance(b0) < ON_AXIS, fixed1 = a1.Distance(b1) < ON_AXIS;
            // An edge with both ends unmoved, such as one lying along the axis, sweeps no area and
            // would only give a degenerate face.
            if (fixed0 && fixed1) continue;
            TopoDS_Face f;
            if (BRepAdaptor_Curve(ea).GetType() == GeomAbs_Line) {
                BRepBuilderAPI_MakePolygon poly;
                poly.Add(a0);
                poly.Add(a1);
                // The order a0, a1, b1, b0 walks round the quadrilateral; leaving out an end that
                // did not move turns it into a triangle with no zero-length side.
                if (!fixed1) poly.Add(b1);
                if (!fixed0) poly.Add(b0);
                poly.Close();
                BRepBuilderAPI_MakeFace plane(poly.Wire(), Standard_True);
                if (plane.IsDone()) f = plane.Face();
            }
            // Reached by curved edges, and by straight ones whose corners do not lie in a plane,
            // for which the plane face above fails.
            if (f.IsNull()) f = BRepFill::Face(ea, eb);
            if (f.IsNull()) return TopoDS_Shape();
            sewing.Add(f);
        }
    }
    // The end sections cap a partial or drafted turn. A closed turn already meets itself, and caps
    // there would be walls inside the solid.
    if (solid && !closes) {
        sewing.Add(BRepBuilderAPI_MakeFace(copies.front(), Standard_True).Face());
        sewing.Add(BRepBuilderAPI_MakeFace(copies.back(), Standard_True).Face());
    }
    sewing.Perform();
    const TopoDS_Shape sewn = sewing.SewedShape();
    if (!solid) return sewn;
    // Sewing yields faces and shells but no solid, so one has to be made from the shell. Faces
    // that did not join into a shell count as failure.
    TopExp_Explorer shell(sewn, TopAbs_SHELL);
    if (!shell.More()) return TopoDS_Shape();
    BRepBuilderAPI_MakeSolid make(TopoDS::Shell(shell.Current()));
    if (!make.IsDone()) return TopoDS_Shape();
    return outward(make.Solid());
}

// --- along a path -----------------------------------------------------------------------------

// The face's body, when the face is one of a real body.
BODY* body_of_face(FACE* face, const char* where)
{
    const kit_node* n = kit::live(face, where);
    // Null covers a dead entity, one that is not a face, a face without a body, and a face whose
    // body is only a carrier, so callers need a single test.
    if (!n || n->kind != kit::Kind::face || !n->body || kit::is_carrier(n->body)) return nullptr;
    return n->body;
}

// The face's lump gives way to the solid and the rest of its faces; false when the face is not
// in its body.
bool replace_lump(BODY* body, const TopoDS_Shape& face, const TopoDS_Shape& solid)
{
    std::vector<TopoDS_Shape> lumps;
    const bool found = kit::lumps_without_face(kit::data(body).shape, face, &lumps);
    // Returns before commit, so a face that is not found leaves the body untouched.
    if (!found) return false;
    lumps.push_back(solid);
    commit(body, kit::compound_of(lumps));
    kit::data(body).two_d = false;
    return true;
}

// The largest distance from p to the wire, sampled along it.
double reach(const TopoDS_Wire& w, const gp_Pnt& p)
{
    // Sixty-five points, both ends included, are spread evenly in parameter. For a circle of
    // radius 5 measured from its centre the result is 5.
    BRepAdaptor_CompCurve c(w);
    double r = 0;
    constexpr int samples = 64;
    for (int i = 0; i <= samples; ++i) {
        const double t = c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / samples;
        r = std::max(r, c.Value(t).Distance(p));
    }
    return r;
}

// Whether the wire turns sharply where two of its edges meet.
bool has_corner(const TopoDS_Wire& w)
{
    gp_Vec before;
    bool first = true;
    for (BRepTools_WireExplorer x(w); x.More(); x.Next()) {
        BRepAdaptor_Curve c(x.Current());
        const bool reversed = x.Current().Orientation() == TopAbs_REVERSED;
        gp_Pnt p;
        gp_Vec start, end;
        // A reversed edge is travelled from its last parameter to its first, so the ends are
        // exchanged here and the tangents flipped below to point along the direction of travel.
        c.D1(reversed ? c.LastParameter() : c.FirstParameter(), p, start);
        c.D1(reversed ? c.FirstParameter() : c.LastParameter(), p, end);
        if (reversed) start.Reverse(), end.Reverse();
        // Tangents of almost no length are skipped since no angle can be taken from them. A turn
        // of more than 0.001 radians, about 0.06°, counts as a corner.
        if (!first && before.Magnitude() > 1e-12 && start.Magnitude() > 1e-12 && before.Angle(start) > 1e-3)
            return true;
        before = end;
        first = false;
    }
    return false;
}

// How a section travels along its spine. When rigid is set, draft_type is not consulted; a draft
// of zero means the section keeps its size.
struct PipeLaw {
    bool rigid = false;
    double draft = 0;
    int draft_type = 0;
};

// One closed wire swept along the spine into a solid; null on failure.
TopoDS_Shape pipe(const TopoDS_Wire& spine, const TopoDS_Wire& section, const PipeLaw& law)
{
    BRepOffsetAPI_MakePipeShell ps(spine);
    if (law.rigid) {
        // A constant frame replaces the one that follows the path, so the section is moved without
        // being turned.
        ps.SetMode(gp_Ax2(gp::Origin(), gp::DZ(), gp::DX()));
    } else {
        // Indexed directly by draft type, so the value must already lie in 0 to 2;
        // api_sw_face_wire checks this, and the rigid path never gets here.
        static const BRepBuilderAPI_TransitionMode modes[3] = {BRepBuilderAPI_RightCorner, BRepBuilderAPI_RoundCorner,
                                                               BRepBuilderAPI_Transformed};
        // A transformed copy only along a smooth path: at a corner it would leave a leg out.
        const int type = law.draft_type == 2 && has_corner(spine) ? 0 : law.draft_type;
        ps.SetTransitionMode(modes[type]);
    }
    // Sweeping a copy gives the solid edges of its own instead of the face's edges, which the
    // neighbouring faces left in the body may still use.
    const TopoDS_Wire copy = TopoDS::Wire(BRepBuilderAPI_Copy(section).Shape());
    if (std::fabs(law.draft) > 1e-12) {
        BRepAdaptor_CompCurve c(spine);
        const double length = GCPnts_AbscissaPoint::Length(c);
        const double rho = reach(copy, c.Value(c.FirstParameter()));
        // With length 10, a 45° draft and rho 5 the end scale is 1 + 10 / 5 = 3, so a radius of 5
        // ends at 15. With -45° it would be -1, a section turned inside out, which the next line
        // refuses.
        const double end = 1 + length * std::tan(law.draft) / rho;
        // Written as negated comparisons so that NaN fails too. This also covers a section shrunk
        // to a point at the path's start, where rho is practically zero.
        if (!(rho > resabs) || !(end > 1e-6)) return TopoDS_Shape();
        Handle(Law_Linear) scale = new Law_Linear();
        // The law is set over the curve's own parameter range, the one the spine is walked in, and
        // not over arc length.
        scale->Set(c.FirstParameter(), 1.0, c.LastParameter(), end);
        // The two false flags turn off contact and correction: the section is neither moved to
        // touch the spine nor turned square to it, and keeps the place it has on the face.
        ps.SetLaw(copy, scale, Standard_False, Standard_False);
    } else {
        ps.Add(copy, Standard_False, Standard_False);
    }
    ps.Build();
    // MakeSolid closes the ends of the swept shell and has to follow Build; a section that cannot
    // be closed fails here.
    if (!ps.IsDone() || !ps.MakeSolid()) return TopoDS_Shape();
    return outward(one_solid(ps.Shape()));
}

// The face swept: its outer boundary's solid less its holes'.
TopoDS_Shape pipe_face(const TopoDS_Face& face, const TopoDS_Wire& spine, const PipeLaw& law)
{
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    TopoDS_Shape solid = pipe(spine, outer, law);
    if (solid.IsNull()) return solid;
    for (TopoDS_Iterator w(face); w.More(); w.Next()) {
        // The iterator also visits the outer wire, which must be passed over or the solid would be
        // cut by itself.
        if (w.Value().IsSame(outer)) continue;
        const TopoDS_Shape hole = pipe(spine, TopoDS::Wire(w.Value()), law);
        if (hole.IsNull()) return hole;
        BRepAlgoAPI_Cut cut(solid, hole);
        if (!cut.IsDone()) return TopoDS_Shape();
        // The cut returns a compound, which is unwrapped so that the next hole is taken from the
        // plain solid where only one remains.
        solid = one_solid(cut.Shape());
    }
    return solid;
}

outcome sweep_face(const char* where, FACE* face, const TopoDS_Wire& spine, const PipeLaw& law)
{
    BODY* body = body_of_face(face, where);
    if (!body) return bad(where, "not a face of a body");
    const TopoDS_Shape f = kit_access::node(face)->shape;
    const TopoDS_Shape solid = pipe_face(TopoDS::Face(f), spine, law);
    // A cut can succeed yet leave nothing, so the presence of a solid is checked as well as a null
    // shape.
    if (solid.IsNull() || !has_solid(solid)) return kit::fail(KIT_KERNEL_FAILURE, where, "pipe");
    const std::string commit_point = std::string(where) + ".commit";
    // Placed after the build and before the only step that changes the body, so an injected fault
    // leaves the body as it was.
    if (kit::fault_point(commit_point.c_str())) return outcome(KIT_INJECTED_FAULT);
    if (!replace_lump(body, f, solid)) return bad(where, "face not in its body");
    return outcome(0);
}

}  // namespace

outcome api_sw_wire_axis_sol(BODY* wire, const position& root, const unit_vector& axis, double angle, int steps,
                             double draft, int draft_type)
{
    return kit::guarded("api_sw_wire_axis_sol", [&]() -> outcome {
        const kit_node* n = kit::live(wire, "api_sw_wire_axis_sol");
        if (!n || n->kind != kit::Kind::body || kit::is_carrier(wire))
            return bad("api_sw_wire_axis_sol", "not a body");
        // One sum checks all three coordinates, since an infinite or NaN value in any of them
        // makes it non-finite. The length test refuses a zero axis, from which no direction could
        // be made.
        if (!(axis.len() > 0.5) || !std::isfinite(root.x() + root.y() + root.z()))
            return bad("api_sw_wire_axis_sol", "axis");
        // The small excess over a full turn admits values such as 2π with rounding error; the
        // clamp below then brings them back to 2π.
        if (!std::isfinite(angle) || !(std::fabs(angle) > 1e-9) || std::fabs(angle) > 2 * M_PI + 1e-9)
            return bad("api_sw_wire_axis_sol", "angle");
        if (steps < 0) return bad("api_sw_wire_axis_sol", "steps");
        if (!(std::fabs(draft) < DRAFT_MAX) || draft_type < 0 || draft_type > 1)
            return bad("api_sw_wire_axis_sol", "draft");
        gp_Dir d(axis.x(), axis.y(), axis.z());
        // A negative angle turns about the reversed axis.
        if (angle < 0) d.Reverse(), angle = -angle;
        angle = std::min(angle, 2 * M_PI);
        const gp_Ax1 ax(kit::to_pnt(root), d);
        std::vector<TopoDS_Shape> lumps;
        for (TopoDS_Iterator l(kit::data(wire).shape); l.More(); l.Next()) {
            if (l.Value().ShapeType() != TopAbs_WIRE) return bad("api_sw_wire_axis_sol", "not a wire body");
            const TopoDS_Shape s = revolve(TopoDS::Wire(l.Value()), ax, angle, steps, draft, draft_type);
            // Results gather in lumps, so one wire that fails abandons the whole call before the
            // body is changed.
            if (s.IsNull()) return kit::fail(KIT_KERNEL_FAILURE, "api_sw_wire_axis_sol", "revolution");
            lumps.push_back(s);
        }
        if (lumps.empty()) return bad("api_sw_wire_axis_sol", "no wire");
        if (kit::fault_point("api_sw_wire_axis_sol.commit")) return outcome(KIT_INJECTED_FAULT);
        bool solid = false;
        for (const TopoDS_Shape& s : lumps) solid = solid || has_solid(s);
        commit(wire, kit::compound_of(lumps));
        // One solid among the lumps is enough to mark the body as not two-dimensional; only a body
        // made wholly of sheets keeps the flag.
        kit::data(wire).two_d = !solid;
        return outcome(0);
    });
}

outcome api_sw_face_wire(FACE* face, logical, BODY* path, double draft, int draft_type)
{
    return kit::guarded("api_sw_face_wire", [&]() -> outcome {
        const kit_node* p = kit::live(path, "api_sw_face_wire");
        if (!p || p->kind != kit::Kind::body || kit::is_carrier(path)) return bad("api_sw_face_wire", "no path");
        if (!(std::fabs(draft) < DRAFT_MAX) || draft_type < 0 || draft_type > 2)
            return bad("api_sw_face_wire", "draft");
        // Only the first wire found is used as the spine; further wires in the path body have no
        // effect.
        TopExp_Explorer w(kit::data(path).shape, TopAbs_WIRE);
        if (!w.More()) return bad("api_sw_face_wire", "no path");
        PipeLaw law;
        law.draft = draft, law.draft_type = draft_type;
        return sweep_face("api_sw_face_wire", face, TopoDS::Wire(w.Current()), law);
    });
}

outcome api_rsw_face_path(FACE* face, logical, EDGE* path_edge)
{
    return kit::guarded("api_rsw_face_path", [&]() -> outcome {
        const kit_node* e = kit::live(path_edge, "api_rsw_face_path");
        if (!e || e->kind != kit::Kind::edge || !e->body) return bad("api_rsw_face_path", "no path");
        TopoDS_Wire spine;
        for (TopExp_Explorer w(kit::data(e->body).shape, TopAbs_WIRE); w.More() && spine.IsNull(); w.Next()) {
            TopTools_IndexedMapOfShape edges;
            // Membership ignores orientation, so the edge is found even if the wire holds it
            // reversed. The loop stops at the first wire that contains it.
            TopExp::MapShapes(w.Current(), TopAbs_EDGE, edges);
            if (edges.Contains(e->shape)) spine = TopoDS::Wire(w.Current());
        }
        if (spine.IsNull()) {
            // A loose edge is a path of its own.
            BRepBuilderAPI_MakeWire make(TopoDS::Edge(e->shape));
            if (!make.IsDone()) return bad("api_rsw_face_path", "no path");
            spine = make.Wire();
        }
        PipeLaw law;
        // Draft stays at its default of zero, so pipe takes the plain branch without a scaling
        // law.
        law.rigid = true;
        return sweep_face("api_rsw_face_path", face, spine, law);
    });
}
