/*
 * Builds edges and faces on ellipse arcs and cones, and turns sheet and wire bodies into swept or
 * stitched ones with OpenCASCADE builders. Each api function runs inside kit::guarded, checks its
 * arguments first and builds the new shape apart from the body. The functions that change a body
 * gather its new lumps in a list, wrap them in a compound and hand that to commit, then set the
 * two_d flag to suit. An error found before commit therefore leaves the body as it was. The face
 * sweep works in a local frame with the face at z = 0 and carries the solid back at the end.
 */
#include "kit_draft.h"

#include "internal/kit_geom.h"
#include "internal/kit_occt.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakeEvolved.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <cmath>
#include <vector>

surface* surface::copy_surf() const { return new surface(*this); }

surface& surface::negate()
{
    // UReversed gives a new surface with the u direction turned round, which flips the normal; the
    // old geometry object is not changed. Without a core or a surface the call does nothing.
    if (core_ && !core_->surface.IsNull()) *this = kit::make_surface(core_->surface->UReversed());
    return *this;
}

namespace {

outcome bad(const char* where, const char* why) { return kit::fail(KIT_BAD_ARGUMENT, where, why); }

bool finite(const position& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

using kit::volume;

TopoDS_Compound compound(const std::vector<TopoDS_Shape>& lumps) { return kit::compound_of(lumps); }

// The body's shape put in place of the old one: sub-shapes still there keep their entities.
void commit(BODY* body, const TopoDS_Compound& result)
{
    // The map compares shapes by IsSame, which ignores orientation. The lookup therefore returns
    // the sub-shape as the new result orients it, not as the old body did. A sub-shape that is not
    // found gives a null shape, and kit::commit_shape then marks its entity dead.
    TopTools_IndexedMapOfShape present;
    TopExp::MapShapes(result, present);
    kit::commit_shape(body, result, [&](const TopoDS_Shape& old) {
        const int i = present.FindIndex(old);
        return i ? present(i) : TopoDS_Shape();
    });
}

// The body of a face, when the face is one of a real body.
BODY* body_of_face(FACE* face, const char* where)
{
    // kit::live has already recorded an error for a dead or loose entity. A face on a carrier
    // passes that check, so it is turned away here: a carrier has no lumps that a sweep could
    // replace.
    const kit_node* n = kit::live(face, where);
    if (!n || n->kind != kit::Kind::face || !n->body || kit::is_carrier(n->body)) return nullptr;
    return n->body;
}

// The solid between a plane face's outer wire and its offset by d moved by h along +z, in the
// face's own frame (the face in z = 0): sharp corners, ruled sides.
TopoDS_Shape drafted_sharp(const TopoDS_Face& face, double h, double d)
{
    // Makes one ruled solid from a wire and its offset copy at height h. The wire gets a face of
    // its own, so it counts as an outer boundary even when it was a hole, and a positive offset
    // moves it outwards. A null shape reports failure.
    auto loft = [&](const TopoDS_Wire& w, double offset) -> TopoDS_Shape {
        TopoDS_Face alone = BRepBuilderAPI_MakeFace(w, Standard_True);
        if (alone.IsNull()) return TopoDS_Shape();
        TopoDS_Wire top;
        if (std::fabs(offset) > 1e-9) {
            BRepOffsetAPI_MakeOffset off(alone, GeomAbs_Intersection);
            off.Perform(offset);
            if (!off.IsDone()) return TopoDS_Shape();
            // Only the first wire of the offset result is used as the top section.
            TopExp_Explorer x(off.Shape(), TopAbs_WIRE);
            if (!x.More()) return TopoDS_Shape();
            top = TopoDS::Wire(x.Current());
        } else {
            // With no draft the top section is a plain copy of the wire, and the offset algorithm
            // is not asked for a distance of zero.
            top = TopoDS::Wire(BRepBuilderAPI_Copy(w).Shape());
        }
        gp_Trsf up;
        up.SetTranslation(gp_Vec(0, 0, h));
        top = TopoDS::Wire(BRepBuilderAPI_Transform(top, up, Standard_True).Shape());
        // The two flags ask for a solid with end caps and for ruled sides, so straight edges give
        // flat or ruled faces instead of a smoothed surface.
        BRepOffsetAPI_ThruSections sections(Standard_True, Standard_True);
        sections.AddWire(w);
        sections.AddWire(top);
        sections.Build();
        return sections.IsDone() ? sections.Shape() : TopoDS_Shape();
    };
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    // With d = 1 the outer wire ends 1 further out at height h while each hole ends 1 further in,
    // so material is added on both sides. A negative d does the reverse.
    TopoDS_Shape solid = loft(outer, d);
    if (solid.IsNull()) return solid;
    // A hole shrinks as the outside grows.
    for (TopoDS_Iterator w(face); w.More(); w.Next()) {
        // The outer wire is already lofted; the remaining wires are holes, and each is cut from
        // the solid as a tapered plug.
        if (w.Value().IsSame(outer)) continue;
        TopoDS_Shape hole = loft(TopoDS::Wire(w.Value()), -d);
        if (hole.IsNull()) return hole;
        BRepAlgoAPI_Cut cut(solid, hole);
        if (!cut.IsDone()) return TopoDS_Shape();
        solid = cut.Shape();
    }
    return solid;
}

// The same with corners rounded as an offset with arc joins rounds them.
TopoDS_Shape drafted_round(const TopoDS_Face& face, double h, double d)
{
    // The profile is a straight line that starts on the boundary, rises by h and moves sideways by
    // d. It is given in global axes, as the first True of the evolved builder says, which works
    // because the face lies in z = 0. The second True asks for a solid.
    TopoDS_Wire profile = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, -d, h)));
    BRepOffsetAPI_MakeEvolved evolved(face, profile, GeomAbs_Arc, Standard_True, Standard_True);
    return evolved.IsDone() ? evolved.Shape() : TopoDS_Shape();
}

// The one solid of a shape, or the shape.
TopoDS_Shape one_solid(const TopoDS_Shape& s)
{
    // A boolean cut returns a compound even around a single solid, and this unwraps it. With no
    // solid, or with two or more, the shape comes back unchanged.
    TopExp_Explorer x(s, TopAbs_SOLID);
    if (!x.More()) return s;
    TopoDS_Shape first = x.Current();
    x.Next();
    return x.More() ? s : first;
}

}  // namespace

outcome api_curve_ellipse(const position& centre, const position& major_end, double ratio, double start, double end,
                          EDGE*& edge)
{
    return kit::guarded("api_curve_ellipse", [&]() -> outcome {
        // The arc lies in the horizontal plane through the centre. The z difference between the
        // centre and the end of the major axis is dropped, so only the horizontal distance counts
        // as the major radius.
        if (!finite(centre) || !finite(major_end) || !std::isfinite(start) || !std::isfinite(end))
            return bad("api_curve_ellipse", "point");
        gp_Vec major(kit::to_pnt(centre), kit::to_pnt(major_end));
        major.SetZ(0);
        const double r = major.Magnitude();
        // Written as negated comparisons so that a NaN ratio or radius is refused as well. The
        // ratio may not exceed 1, because Geom_Ellipse needs a major radius no smaller than the
        // minor one.
        if (!(r > resabs) || !(ratio > 0) || ratio > 1 + 1e-12) return bad("api_curve_ellipse", "axes");
        while (end <= start) end += 2 * M_PI;
        // By now end lies above start: equal angles have become a full turn, and 0 to -pi/2 has
        // become 0 to 3pi/2. From a span wider than a full turn one turn is taken off, so 0 to 3pi
        // becomes 0 to pi.
        if (end - start > 2 * M_PI + 1e-12) end -= 2 * M_PI;
        const gp_Ax2 axes(kit::to_pnt(centre), gp::DZ(), gp_Dir(major));
        Handle(Geom_Curve) c;
        // A ratio of 1 gives a true circle, so later code sees a circle and not an ellipse with
        // equal radii. Both curves start on the major axis and share the same angles.
        if (std::fabs(ratio - 1) < 1e-12)
            c = new Geom_Circle(axes, r);
        else
            c = new Geom_Ellipse(axes, r, r * ratio);
        BRepBuilderAPI_MakeEdge make(c, start, end);
        if (!make.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, "api_curve_ellipse", "edge");
        if (kit::fault_point("api_curve_ellipse")) return outcome(KIT_INJECTED_FAULT);
        edge = kit::make_loose_edge(make.Edge());
        return outcome(0);
    });
}

outcome api_make_cnface(const position& centre, const unit_vector& axis, const vector& major, double ratio,
                        double sine, double cosine, double start, double end, double height, FACE*& face)
{
    return kit::guarded("api_make_cnface", [&]() -> outcome {
        // The part of the major vector along the axis is removed, so the radius is measured at
        // right angles to the axis. With the axis along z, a major vector of (3, 0, 4) gives a
        // radius of 3.
        gp_Vec z(axis.x(), axis.y(), axis.z()), x(major.x(), major.y(), major.z());
        if (!finite(centre) || z.Magnitude() < 0.5 || !(height > resabs)) return bad("api_make_cnface", "axis");
        x -= z.Normalized() * x.Dot(z.Normalized());
        const double r = x.Magnitude();
        // Only circular bases are built: a ratio that differs from 1 by more than 1e-9 is refused.
        if (!(r > resabs) || std::fabs(ratio - 1) > 1e-9) return bad("api_make_cnface", "radius");
        // Since atan2 uses only the proportion of sine to cosine, the pair need not be normalised.
        // The check below keeps the angle under a right angle, so the cosine used later as a
        // divisor is positive.
        const double half = std::atan2(sine, cosine);
        if (!(std::fabs(half) < M_PI / 2 - 1e-9)) return bad("api_make_cnface", "half angle");
        const gp_Ax3 frame(kit::to_pnt(centre), gp_Dir(z), gp_Dir(x));
        Handle(Geom_Surface) s;
        if (std::fabs(half) < 1e-12)
            s = new Geom_CylindricalSurface(frame, r);
        else
            s = new Geom_ConicalSurface(frame, half, r);
        // Along a cone's generator the parameter is a length: the height over the cosine.
        const double v1 = std::fabs(half) < 1e-12 ? height : height / std::cos(half);
        // The radius at the far end must not turn negative. With a radius of 10 and a half angle
        // of -45 degrees, a height of 10 just reaches the apex and is accepted, while a height of
        // 12 would give -2 and is refused.
        if (std::fabs(half) >= 1e-12 && r + v1 * std::sin(half) < -resabs) return bad("api_make_cnface", "past apex");
        // The end angle is raised until it lies above the start, so equal angles give the full
        // turn.
        double a = start, b = end;
        while (b <= a) b += 2 * M_PI;
        BRepBuilderAPI_MakeFace make(s, a, b, 0, v1, 1e-7);
        if (!make.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, "api_make_cnface", "face");
        if (kit::fault_point("api_make_cnface")) return outcome(KIT_INJECTED_FAULT);
        face = kit::make_loose_face(make.Face());
        return outcome(0);
    });
}

outcome api_rsw_wire_vec(BODY* wire, const vector& direction)
{
    return kit::guarded("api_rsw_wire_vec", [&]() -> outcome {
        const kit_node* n = kit::live(wire, "api_rsw_wire_vec");
        if (!n || n->kind != kit::Kind::body || kit::is_carrier(wire)) return bad("api_rsw_wire_vec", "not a body");
        if (!(direction.len() > resabs)) return bad("api_rsw_wire_vec", "no direction");
        std::vector<TopoDS_Shape> lumps;
        const gp_Vec v(direction.x(), direction.y(), direction.z());
        for (TopoDS_Iterator l(kit::data(wire).shape); l.More(); l.Next()) {
            // Lumps that are not wires are carried over as they are, so their shapes are found
            // again in the new compound and their entities live on.
            if (l.Value().ShapeType() != TopAbs_WIRE) {
                lumps.push_back(l.Value());
                continue;
            }
            BRepPrimAPI_MakePrism prism(l.Value(), v, Standard_True);
            if (!prism.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, "api_rsw_wire_vec", "prism");
            lumps.push_back(prism.Shape());
        }
        if (lumps.empty()) return bad("api_rsw_wire_vec", "no wire");
        if (kit::fault_point("api_rsw_wire_vec.commit")) return outcome(KIT_INJECTED_FAULT);
        // Nothing in the body has changed up to here, so a failed prism for one wire leaves the
        // others untouched too.
        commit(wire, compound(lumps));
        kit::data(wire).two_d = true;
        return outcome(0);
    });
}

outcome api_sw_face_norm(FACE* face, logical side, double distance, double draft, int racc)
{
    return kit::guarded("api_sw_face_norm", [&]() -> outcome {
        BODY* body = body_of_face(face, "api_sw_face_norm");
        if (!body) return bad("api_sw_face_norm", "not a face of a body");
        if (!(distance > resabs) || !std::isfinite(distance)) return bad("api_sw_face_norm", "distance");
        // The tangent grows without bound towards 90 degrees, so the angle stays under 89 on
        // either side.
        if (!(std::fabs(draft) < 89 * M_PI / 180)) return bad("api_sw_face_norm", "draft angle");
        // This copy of the face's shape is kept because the old lump is looked up by it near the
        // end; the transformed face below is a new shape that the body does not contain.
        const TopoDS_Face f = TopoDS::Face(kit_access::node(face)->shape);
        Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(f));
        if (plane.IsNull()) return bad("api_sw_face_norm", "not a plane face");
        // The face's frame: the sweep along its +z.
        gp_Dir n = plane->Position().Direction();
        if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
        if (side) n.Reverse();
        // The frame has its origin on the plane and its z axis along the sweep, so the transformed
        // face lies in z = 0 and the solid can be built upwards whatever the face's place in
        // space.
        const gp_Ax3 frame(plane->Location(), n, plane->Position().XDirection());
        gp_Trsf to_local;
        to_local.SetTransformation(frame);
        TopoDS_Face local = TopoDS::Face(BRepBuilderAPI_Transform(f, to_local, Standard_True).Shape());
        // The orientation is set afresh here. When the sweep runs against the plane's own normal,
        // that normal points to -z in the local frame and the face has to be reversed to face the
        // sweep.
        local.Orientation(TopAbs_FORWARD);
        // Facing +z, as the sweep runs.
        if (Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(local))->Position().Direction().Z() < 0)
            local.Reverse();
        // The sideways shift at the far end: a distance of 10 with a draft of 45 degrees gives 10,
        // and a negative angle gives a negative shift that narrows the solid.
        const double d = distance * std::tan(draft);
        TopoDS_Shape solid = racc ? drafted_round(local, distance, d) : drafted_sharp(local, distance, d);
        if (solid.IsNull()) return kit::fail(KIT_KERNEL_FAILURE, "api_sw_face_norm", "drafted solid");
        solid = one_solid(solid);
        // The evolved solid may grow below the face: it is the mirror image of the one above.
        Bnd_Box bounds;
        BRepBndLib::Add(solid, bounds);
        // For a distance of 10, a solid above the face reaches z = 10 while one below ends near 0,
        // so a top lower than 5 tells that it grew the wrong way. The mirror plane is z = 0, which
        // keeps the base on the face.
        if (!bounds.IsVoid() && bounds.CornerMax().Z() < distance / 2) {
            gp_Trsf mirror;
            mirror.SetMirror(gp_Ax2(gp::Origin(), gp::DZ()));
            solid = BRepBuilderAPI_Transform(solid, mirror, Standard_True).Shape();
        }
        // A negative volume means that the faces point inwards; reversing the solid turns them
        // outwards.
        if (volume(solid) < 0) solid.Reverse();
        solid = BRepBuilderAPI_Transform(solid, to_local.Inverted(), Standard_True).Shape();
        // The face's lump gives way to the solid and the rest of its faces.
        std::vector<TopoDS_Shape> lumps;
        const bool found = kit::lumps_without_face(kit::data(body).shape, f, &lumps);
        if (!found) return bad("api_sw_face_norm", "face not in its body");
        lumps.push_back(solid);
        if (kit::fault_point("api_sw_face_norm.commit")) return outcome(KIT_INJECTED_FAULT);
        commit(body, compound(lumps));
        kit::data(body).two_d = false;
        return outcome(0);
    });
}

namespace {

// An edge as its ends and middle: two edges of different faces that meet along their length.
struct Bord {
    // The third point is taken at the middle of the parameter range. It tells apart edges that
    // share both ends, such as a chord and an arc over it.
    gp_Pnt a, b, m;
    bool meme(const Bord& o, double tol) const
    {
        // The ends may match in either order, since two neighbouring faces can hold the same edge
        // in opposite directions.
        const bool bouts = (a.Distance(o.a) <= tol && b.Distance(o.b) <= tol) ||
                           (a.Distance(o.b) <= tol && b.Distance(o.a) <= tol);
        return bouts && m.Distance(o.m) <= tol;
    }
};

// Whether every edge of the faces of the shapes meets another one: the faces close.
bool ferment(const std::vector<TopoDS_Shape>& shapes, double tol)
{
    // Holds the edges still without a partner. A new edge either cancels one of them or joins the
    // list, so an empty list at the end means that the edges pair off. A cube shows 24 edge uses
    // that cancel in 12 pairs; with one face missing, 4 remain. A seam is met twice in its own
    // face and cancels itself.
    std::vector<Bord> libres;
    for (const TopoDS_Shape& s : shapes)
        for (TopExp_Explorer f(s, TopAbs_FACE); f.More(); f.Next())
            for (TopExp_Explorer x(f.Current(), TopAbs_EDGE); x.More(); x.Next()) {
                const TopoDS_Edge& e = TopoDS::Edge(x.Current());
                // A degenerated edge, as at the apex of a cone, is a single point with no
                // neighbour to meet, and would otherwise keep the faces from counting as closed.
                if (BRep_Tool::Degenerated(e)) continue;
                double t0 = 0, t1 = 0;
                const Handle(Geom_Curve) c = BRep_Tool::Curve(e, t0, t1);
                if (c.IsNull()) continue;
                const Bord b{c->Value(t0), c->Value(t1), c->Value((t0 + t1) / 2)};
                bool vu = false;
                for (std::size_t i = 0; i < libres.size() && !vu; ++i)
                    if (libres[i].meme(b, tol)) {
                        // The last entry fills the gap, as the order in the list does not matter.
                        // The loop then ends through vu, so the moved entry need not be looked at
                        // again.
                        libres[i] = libres.back();
                        libres.pop_back();
                        vu = true;
                    }
                if (!vu) libres.push_back(b);
            }
    return libres.empty();
}

}  // namespace

outcome api_stitch(BODY* blank, BODY* tool, logical)
{
    return kit::guarded("api_stitch", [&]() -> outcome {
        const kit_node* a = kit::live(blank, "api_stitch");
        const kit_node* b = kit::live(tool, "api_stitch");
        // The two bodies must differ because the tool is deleted at the end, after its faces have
        // gone into the blank.
        if (!a || !b || a->kind != kit::Kind::body || b->kind != kit::Kind::body || blank == tool ||
            kit::is_carrier(blank) || kit::is_carrier(tool))
            return bad("api_stitch", "two bodies");
        constexpr double tol = 1e-5;
        int faces = 0;
        for (BODY* body : {blank, tool})
            for (TopExp_Explorer x(kit::data(body).shape, TopAbs_FACE); x.More(); x.Next()) ++faces;
        // Without this check two bodies with no face would count as closed, since ferment finds no
        // unmatched edge in them.
        if (faces == 0) return bad("api_stitch", "no faces");
        // Until the faces close they wait side by side in the blank's sheet: sewn once, closed.
        if (!ferment({kit::data(blank).shape, kit::data(tool).shape}, tol)) {
            std::vector<TopoDS_Shape> lumps;
            for (BODY* body : {blank, tool})
                for (TopoDS_Iterator l(kit::data(body).shape); l.More(); l.Next()) lumps.push_back(l.Value());
            if (kit::fault_point("api_stitch.commit")) return outcome(KIT_INJECTED_FAULT);
            // The blank is committed before the tool is deleted, so an exception in the commit
            // leaves the tool in place. The blank's sub-shapes are all in the new compound and
            // keep their entities, and the tool's shapes live on through their counted handles.
            commit(blank, compound(lumps));
            kit::data(blank).two_d = true;
            kit::delete_registered_body(tool);
            return outcome(0);
        }
        BRepBuilderAPI_Sewing sewing(tol);
        // Faces are added one by one, out of their old shells, so the sewing can join them across
        // both bodies. A face that it replaces with a new shape is not found by commit, and its
        // old entity dies.
        for (BODY* body : {blank, tool})
            for (TopExp_Explorer x(kit::data(body).shape, TopAbs_FACE); x.More(); x.Next()) sewing.Add(x.Current());
        sewing.Perform();
        TopoDS_Shape sewn = sewing.SewedShape();
        if (sewn.IsNull()) return kit::fail(KIT_KERNEL_FAILURE, "api_stitch", "sewing");
        // Closed shells become solids, outward; the rest stay sheets.
        std::vector<TopoDS_Shape> lumps;
        bool solid_made = false;
        auto take = [&](const TopoDS_Shape& s) {
            // A closed shell whose solid cannot be made falls through and is kept as a sheet.
            if (s.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(s)) {
                BRepBuilderAPI_MakeSolid make(TopoDS::Shell(s));
                if (make.IsDone()) {
                    TopoDS_Solid solid = make.Solid();
                    // The orientation of a sewn shell is not fixed in advance, so the solid is
                    // turned to enclose a finite volume.
                    BRepLib::OrientClosedSolid(solid);
                    lumps.push_back(solid);
                    solid_made = true;
                    return;
                }
            }
            // A face left alone is wrapped in a shell, because SHELL::face finds faces only below
            // a shape of type shell.
            if (s.ShapeType() == TopAbs_FACE) {
                BRep_Builder bb;
                TopoDS_Shell shell;
                bb.MakeShell(shell);
                bb.Add(shell, s);
                lumps.push_back(shell);
                return;
            }
            lumps.push_back(s);
        };
        if (sewn.ShapeType() == TopAbs_COMPOUND)
            for (TopoDS_Iterator k(sewn); k.More(); k.Next()) take(k.Value());
        else
            take(sewn);
        if (kit::fault_point("api_stitch.commit")) return outcome(KIT_INJECTED_FAULT);
        commit(blank, compound(lumps));
        // One solid among the lumps is enough for the body to count as no longer a sheet.
        kit::data(blank).two_d = !solid_made;
        kit::delete_registered_body(tool);
        return outcome(0);
    });
}
