// Bodies built entity by entity.
//
// Decisions kept here:
// - Points, vertices, curves, surfaces and edges are made in the kernel at once; loops, faces,
//   shells and lumps are assembled when the body is made, with the kernel's builder. Every
//   coedge's pcurve is taken from the kit's parameters to the kernel's, the edges are made
//   same-parameter and the body is checked.
// - Nothing is reoriented: corners given the other way round give a body whose faces point
//   into it (a negative volume).
// - A constructor that cannot do its work poisons the frame; the frame frees what it made.
#include "internal/kit_geom.h"
#include "internal/kit_occt.h"
#include "internal/kit_spline.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <ShapeFix_Edge.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>
#include <ElCLib.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <unordered_set>

namespace {

// Given to the vertices, faces and pcurves made here and to the final same-parameter pass. The end
// check in EDGE uses its own wider limit of 1e-6.
const double kTolerance = 1e-7;

// Constructors call this before their guarded work, so an entity whose constructor fails still has
// a kind and a record of the links it was given.
kit::Built& built_of(ENTITY* e, kit::Kind kind) {
    kit_access::make_loose(e, kind);
    kit_node* n = kit_access::node(e);
    n->built = std::make_unique<kit::Built>();
    return *n->built;
}

// The parts of a loose entity of the kind, or null (the frame poisoned).
kit::Built* parts(const ENTITY* e, kit::Kind kind, const char* where) {
    // The outcome of fail is dropped because the frame keeps the error; callers test for null and
    // return a code of their own.
    kit_node* n = kit_access::node(e);
    if (!n || !n->loose || !n->built || n->kind != kind) {
        kit::fail(KIT_BAD_ARGUMENT, where, "not a loose entity of its kind");
        return nullptr;
    }
    return n->built.get();
}

// An unchecked cast, so the caller must know the kind and that the record exists. Slots by kind:
// vertex 0 point; edge 0 start, 1 end, 2 curve; coedge 0 edge, 1 previous, 2 next, 3 pcurve; loop
// 0 first coedge, 1 next loop; face 0 first loop, 1 next face, 2 surface; shell 0 first face, 1
// next shell; lump 0 first shell, 1 next lump.
template <class T>
T* link(const ENTITY* e, int i) {
    return static_cast<T*>(kit_access::node(e)->built->link[i]);
}

// Runs a constructor's work inside the frame's guard; false when it failed.
template <class F>
bool constructed(const char* where, F&& work) {
    // Only BODY looks at the result; the other constructors and the setters leave the error in the
    // frame.
    return kit::guarded(where, [&]() -> outcome { return work(); }).ok();
}

outcome refused(const char* where, const char* why) { return kit::fail(KIT_BAD_ARGUMENT, where, why); }

}  // namespace

// --- points, curves and surfaces ------------------------------------------------------------

APOINT::APOINT(const position& p) {
    built_of(this, kit::Kind::point).p = p;
    constructed("APOINT", [&] {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
            return refused("APOINT", "undefined point");
        return outcome(0);
    });
}

VERTEX::VERTEX(APOINT* point) {
    built_of(this, kit::Kind::vertex).link[0] = point;
    constructed("VERTEX", [&] {
        if (!parts(point, kit::Kind::point, "VERTEX")) return outcome(KIT_BAD_ARGUMENT);
        TopoDS_Vertex v;
        // Edges built on the same VERTEX share this kernel vertex. make_wire compares vertices by
        // identity, so two edges meet only through one VERTEX, not through two at equal
        // coordinates.
        BRep_Builder().MakeVertex(v, kit::to_pnt(kit_access::node(point)->built->p), kTolerance);
        kit_access::node(this)->shape = v;
        return outcome(0);
    });
}

// gp_Dir raises on a zero vector and the initializer runs outside the guard of constructed, so the
// length is tested there and the failure reported in the body.
PLANE::PLANE(const position& root, const unit_vector& normal)
    : SURFACE(normal.len_sq() > 0 ? kit::make_surface(new Geom_Plane(kit::to_pnt(root), gp_Dir(normal.x(), normal.y(), normal.z())))
                                  : surface()) {
    if (normal.len_sq() == 0) kit::fail(KIT_BAD_ARGUMENT, "PLANE", "no normal");
}

// The zero test comes first for the same reason as in PLANE. gp_Dir normalises, so the line's
// parameter is the signed distance from root, whatever the length of the direction.
STRAIGHT::STRAIGHT(const position& root, const unit_vector& direction)
    : CURVE(direction.len_sq() > 0
                ? kit::make_curve(new Geom_Line(kit::to_pnt(root), gp_Dir(direction.x(), direction.y(), direction.z())), false)
                : curve()) {
    if (direction.len_sq() == 0) kit::fail(KIT_BAD_ARGUMENT, "STRAIGHT", "no direction");
}

// --- edges ------------------------------------------------------------------------------------

EDGE::EDGE(VERTEX* start, VERTEX* end, CURVE* geometry, REVBIT sense) {
    kit::Built& b = built_of(this, kit::Kind::edge);
    b.link[0] = start;
    b.link[1] = end;
    b.link[2] = geometry;
    b.sense = sense;
    constructed("EDGE", [&] {
        if (!parts(start, kit::Kind::vertex, "EDGE") || !parts(end, kit::Kind::vertex, "EDGE"))
            return outcome(KIT_BAD_ARGUMENT);
        kit_node* g = kit_access::node(geometry);
        const kit_curve_core* core = g && g->loose && g->kind == kit::Kind::curve ? geometry->equation().core() : nullptr;
        if (!core) return refused("EDGE", "no curve");
        Handle(Geom_Curve) c = core->curve;
        // Two reversals cancel: a negated curve used REVERSED runs as the stored one does, so it
        // is turned only when exactly one of the two holds. Reversed returns a new curve and
        // leaves the shared one as it was.
        if (core->negated != (sense == REVERSED)) c = c->Reversed();
        const TopoDS_Vertex& v0 = TopoDS::Vertex(kit_access::node(start)->shape);
        const TopoDS_Vertex& v1 = TopoDS::Vertex(kit_access::node(end)->shape);
        gp_Pnt p0 = BRep_Tool::Pnt(v0), p1 = BRep_Tool::Pnt(v1);
        double t0, t1;
        // A line has no ends of its own, so the vertices are projected on it. On the x axis,
        // vertices at x = 5 then x = 2 give 5 and 2, which the check below refuses; with REVERSED
        // the line runs along -x and they give -5 and -2, which pass.
        if (auto line = Handle(Geom_Line)::DownCast(c)) {
            t0 = ElCLib::Parameter(line->Lin(), p0);
            t1 = ElCLib::Parameter(line->Lin(), p1);
        } else {
            // Any other curve is used over its whole range and is not trimmed, so it must already
            // begin and end at the vertices.
            t0 = c->FirstParameter();
            t1 = c->LastParameter();
        }
        // Projection gives a parameter even for a vertex off the line, so the distances are what
        // catch it. The last test turns away edges of no length and edges running backwards.
        if (c->Value(t0).Distance(p0) > 1e-6 || c->Value(t1).Distance(p1) > 1e-6 || !(t1 > t0))
            return refused("EDGE", "the curve does not run between the vertices");
        BRepBuilderAPI_MakeEdge make(c, v0, v1, t0, t1);
        if (!make.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, "EDGE", "edge");
        // Kept running from start to end; a REVERSED coedge turns its own copy in make_wire.
        kit_access::node(this)->shape = make.Edge();
        return outcome(0);
    });
}

// --- coedges, loops, faces, shells and lumps --------------------------------------------------

COEDGE::COEDGE(EDGE* edge, REVBIT sense, COEDGE* previous, COEDGE* next) {
    kit::Built& b = built_of(this, kit::Kind::coedge);
    b.link[0] = edge;
    b.link[1] = previous;
    b.link[2] = next;
    b.sense = sense;
    constructed("COEDGE", [&] {
        if (!parts(edge, kit::Kind::edge, "COEDGE")) return outcome(KIT_BAD_ARGUMENT);
        kit::Built* p = previous ? parts(previous, kit::Kind::coedge, "COEDGE") : nullptr;
        kit::Built* q = next ? parts(next, kit::Kind::coedge, "COEDGE") : nullptr;
        if ((previous && !p) || (next && !q)) return outcome(KIT_BAD_ARGUMENT);
        // Linking both ways lets a ring be made in one pass: a alone, b with previous a, c with
        // previous b and next a leave a, b, c, a as the next chain and c as the previous of a.
        // Both neighbours are checked first, so a bad one leaves the other untouched.
        if (p) p->link[2] = this;
        if (q) q->link[1] = this;
        return outcome(0);
    });
}

// The pcurve is only recorded, because converting it needs the surface, which is known when the
// face is made. A coedge on a curved face may go without one: BODY then has the kernel project the
// edge.
void COEDGE::set_geometry(PCURVE* geometry) {
    constructed("COEDGE::set_geometry", [&] {
        kit::Built* b = parts(this, kit::Kind::coedge, "COEDGE::set_geometry");
        kit_node* g = kit_access::node(geometry);
        if (!b) return outcome(KIT_BAD_ARGUMENT);
        if (!g || !g->loose || g->kind != kit::Kind::pcurve)
            return refused("COEDGE::set_geometry", "not a loose pcurve");
        b->link[3] = geometry;
        return outcome(0);
    });
}

// Only records its links, as FACE, SHELL and LUMP do; they are checked when BODY walks them.
LOOP::LOOP(COEDGE* start, LOOP* next) {
    kit::Built& b = built_of(this, kit::Kind::loop);
    b.link[0] = start;
    b.link[1] = next;
}

FACE::FACE(LOOP* loop, FACE* next, SURFACE* geometry, REVBIT sense) {
    kit::Built& b = built_of(this, kit::Kind::face);
    b.link[0] = loop;
    b.link[1] = next;
    b.link[2] = geometry;
    b.sense = sense;
}

void FACE::set_loop(LOOP* loop) {
    constructed("FACE::set_loop", [&] {
        kit_node* n = kit_access::node(this);
        if (n && !n->loose && !loop && kit::is_carrier(n->body)) {
            // A carrier face keeps its surface alone.
            TopoDS_Face face = TopoDS::Face(n->shape);
            // Collected first, since removing a wire changes the list that the iterator walks.
            std::vector<TopoDS_Shape> wires;
            for (TopoDS_Iterator it(face); it.More(); it.Next()) wires.push_back(it.Value());
            // The builder refuses to remove from a shape that is not marked free.
            face.TShape()->Free(Standard_True);
            BRep_Builder b;
            for (const TopoDS_Shape& w : wires) b.Remove(face, w);
            // Drops the child chain too, so the node does not go on naming loops whose wires are
            // gone.
            n->first = nullptr;
            n->children_made = false;
            return outcome(0);
        }
        kit::Built* b = parts(this, kit::Kind::face, "FACE::set_loop");
        if (!b) return outcome(KIT_BAD_ARGUMENT);
        b->link[0] = loop;
        return outcome(0);
    });
}

// The subshell argument is accepted and ignored.
SHELL::SHELL(FACE* face, SUBSHELL*, SHELL* next) {
    kit::Built& b = built_of(this, kit::Kind::shell);
    b.link[0] = face;
    b.link[1] = next;
}

LUMP::LUMP(SHELL* shell, LUMP* next) {
    kit::Built& b = built_of(this, kit::Kind::lump);
    b.link[0] = shell;
    b.link[1] = next;
}

// Works only while this lump is loose, so the chain has to be complete before BODY is given its
// first lump.
void LUMP::set_next(LUMP* next) {
    constructed("LUMP::set_next", [&] {
        kit::Built* b = parts(this, kit::Kind::lump, "LUMP::set_next");
        if (!b) return outcome(KIT_BAD_ARGUMENT);
        b->link[1] = next;
        return outcome(0);
    });
}

// --- the body -----------------------------------------------------------------------------

namespace {

// An entity reached while assembling, with its sub-shape.
struct Taken {
    ENTITY* entity;
    kit::Kind kind;
    // The wire and face are filled in for coedges alone: adopt_all needs them to find the place of
    // a use within its loop.
    TopoDS_Shape shape, wire, face;
};

// A pcurve in the kit's parameters as the kernel's 2D curve on the surface.
Handle(Geom2d_Curve) kernel_pcurve(const PCURVE* p, const Handle(Geom_Surface)& surface, double& first, double& last) {
    // Null means no curve or one that is not a B-spline, and make_wire refuses both. The poles are
    // moved on a copy, so the PCURVE keeps its own parameters.
    const kit_pcurve_core* core = p->equation().core();
    if (!core) return nullptr;
    Handle(Geom2d_BSplineCurve) c = Handle(Geom2d_BSplineCurve)::DownCast(core->curve->Copy());
    if (c.IsNull()) return nullptr;
    if (core->kit_params) {
        // The map is linear in each parameter: move the poles.
        kit::ParamMap m = kit::param_map(surface);
        // Moving the poles is exact, because a spline follows its poles under such a map; knots
        // and weights stay. With ou = 1, iu = 2, ov = 0, iv = 1 the pole (3, 5) gives a = 4, b =
        // 5, stored as (4, 5), or as (5, 4) when the axes are swapped.
        for (int i = 1; i <= c->NbPoles(); ++i) {
            gp_Pnt2d k = c->Pole(i);
            double a = (k.X() - m.ou) * m.iu, b = (k.Y() - m.ov) * m.iv;
            c->SetPole(i, m.swap ? gp_Pnt2d(b, a) : gp_Pnt2d(a, b));
        }
    }
    if (core->negated) c->Reverse();
    first = c->FirstParameter();
    last = c->LastParameter();
    return c;
}

// Walks the links from the lumps down and builds the kernel shape on the way back up. A false
// return ends the whole walk, and no entity has been adopted by then, as that is left to
// adopt_all.
class Assembly {
  public:
    bool lumps(LUMP* first, TopoDS_Compound& out) {
        BRep_Builder b;
        b.MakeCompound(out);
        int guard = 0;
        for (LUMP* l = first; l; l = link<LUMP>(l, 1)) {
            // The count bounds the chain, since take also returns true for a lump it has already
            // seen.
            if (!take(l, kit::Kind::lump, "BODY") || ++guard > 100000) return false;
            TopoDS_Shape lump;
            if (!shells(link<SHELL>(l, 0), lump)) return false;
            taken_.back().shape = lump;
            b.Add(out, lump);
        }
        // A null first lump ends here without an error in the frame, which is why BODY has a code
        // to fall back on.
        return guard > 0;
    }

    // Every entity taken, with the sub-shape it stands for in the finished body.
    std::vector<Taken>& taken() { return taken_; }

  private:
    bool take(ENTITY* e, kit::Kind kind, const char* where) {
        if (!parts(e, kind, where)) return false;
        // An entity seen before is let through but adds no record; make_wire tells a repeated
        // coedge by the unchanged size.
        if (!seen_.insert(e).second) return true;
        taken_.push_back({e, kind, {}, {}, {}});
        return true;
    }

    bool shells(SHELL* first, TopoDS_Shape& lump) {
        BRep_Builder b;
        // refused puts the error in the frame, and ok turns its outcome into the false that the
        // callers pass up.
        if (!first) return refused("BODY", "a lump without a shell").ok();
        // One shell makes the lump: a solid when it closes, a sheet otherwise.
        for (SHELL* s = first; s; s = link<SHELL>(s, 1)) {
            // An index and not a reference: taking the faces below grows the vector and may move
            // its elements.
            std::size_t at = taken_.size();
            if (!take(s, kit::Kind::shell, "BODY")) return false;
            TopoDS_Shell shell;
            b.MakeShell(shell);
            int guard = 0;
            for (FACE* f = link<FACE>(s, 0); f; f = link<FACE>(f, 1)) {
                TopoDS_Face face;
                if (++guard > 1000000 || !make_face(f, face)) return false;
                b.Add(shell, face);
            }
            if (guard == 0) return refused("BODY", "a shell without faces").ok();
            // The builder does not set this flag. It is worked out from the edges: the six faces
            // of a cube pair off all twelve and give a solid, while five faces leave four edges
            // unpaired and give a sheet.
            shell.Closed(BRep_Tool::IsClosed(shell));
            taken_[at].shape = shell;
            // So a lump with an inner void cannot be built here.
            if (s != first) return refused("BODY", "more than one shell in a lump").ok();
            if (shell.Closed()) {
                TopoDS_Solid solid;
                b.MakeSolid(solid);
                b.Add(solid, shell);
                lump = solid;
            } else {
                lump = shell;
            }
        }
        return true;
    }

    bool make_face(FACE* f, TopoDS_Face& face) {
        if (!take(f, kit::Kind::face, "BODY")) return false;
        std::size_t at = taken_.size() - 1;
        SURFACE* s = link<SURFACE>(f, 2);
        kit_node* sn = kit_access::node(s);
        // Unlike edges and pcurves, the surface need not be loose; adopt_all takes over only a
        // loose one.
        const kit_surface_core* core = sn && sn->kind == kit::Kind::surface ? s->equation().core() : nullptr;
        if (!core) return refused("BODY", "a face without a surface").ok();
        Handle(Geom_Surface) surface = core->surface;
        BRep_Builder b;
        b.MakeFace(face, surface, kTolerance);
        // Turned before the wires go in, because the builder stores a child relative to its
        // parent's orientation. A loop seen through the reversed face thus still runs the way its
        // coedges do.
        if (kit_access::node(f)->built->sense == REVERSED) face.Reverse();
        for (LOOP* l = link<LOOP>(f, 0); l; l = link<LOOP>(l, 1)) {
            TopoDS_Wire wire;
            std::size_t loop_at = taken_.size();
            if (!take(l, kit::Kind::loop, "BODY") || !make_wire(l, face, surface, wire)) return false;
            b.Add(face, wire);
            taken_[loop_at].shape = wire;
        }
        taken_[at].shape = face;
        return true;
    }

    bool make_wire(LOOP* l, const TopoDS_Face& face, const Handle(Geom_Surface)& surface, TopoDS_Wire& wire) {
        BRep_Builder b;
        b.MakeWire(wire);
        COEDGE* first = link<COEDGE>(l, 0);
        if (!first) return refused("BODY", "a loop without coedges").ok();
        std::vector<TopoDS_Edge> uses;
        COEDGE* c = first;
        do {
            std::size_t at = taken_.size();
            if (!take(c, kit::Kind::coedge, "BODY") || uses.size() > 1000000) return false;
            // Catches a coedge shared with another loop and also a next chain that runs back into
            // its middle: a, b, c, b stops at the second b, where waiting for the first coedge
            // would never end.
            if (at == taken_.size()) return refused("BODY", "a coedge in two loops").ok();
            EDGE* e = link<EDGE>(c, 0);
            if (!parts(e, kit::Kind::edge, "BODY")) return false;
            kit_node* en = kit_access::node(e);
            // The edge's constructor failed, yet it is still loose and passed the check above.
            if (en->shape.IsNull()) return refused("BODY", "an edge that was not made").ok();
            TopoDS_Edge use = TopoDS::Edge(en->shape);
            // Turns this handle only. The coedges of an edge share one kernel edge beneath, which
            // is what lets the shell close.
            if (kit_access::node(c)->built->sense == REVERSED) use.Reverse();
            if (PCURVE* p = link<PCURVE>(c, 3)) {
                double f0, f1;
                Handle(Geom2d_Curve) pc = kernel_pcurve(p, surface, f0, f1);
                if (pc.IsNull()) return refused("BODY", "a pcurve that is not a spline").ok();
                const TopoDS_Edge& edge = TopoDS::Edge(en->shape);
                b.UpdateEdge(edge, pc, face, kTolerance);
                // The space curve is a fit: its parameter and tolerance are set along it below.
                b.SameParameter(edge, Standard_False);
                // The same-parameter pass in BODY skips edges already flagged, so with the flags
                // left set the new pcurve would not be brought into step.
                b.SameRange(edge, Standard_False);
            }
            uses.push_back(use);
            b.Add(wire, use);
            taken_[at].shape = use;
            taken_[at].wire = wire;
            taken_[at].face = face;
            c = link<COEDGE>(c, 2);
        } while (c && c != first);
        // A chain left open at its end closes when it ends where it starts (a loop of one
        // coedge on a closed edge has no other coedge to name as its next).
        bool meets = !uses.empty() && TopExp::LastVertex(uses.back(), Standard_True).IsSame(TopExp::FirstVertex(uses.front(), Standard_True));
        // Two endings pass: the chain came back to its first coedge, or it ran out while the first
        // has no previous and the end vertices are the same. A single coedge on a full circle
        // takes the second way.
        if (c != first && !(c == nullptr && !link<COEDGE>(first, 1) && meets))
            return refused("BODY", "the coedges of a loop do not close").ok();
        // Checks each joint, the last use against the first included: with four uses, k = 3
        // compares with use 0. Passing Standard_True swaps the ends of a reversed use, and IsSame
        // ignores the orientation of the vertices, which differs at a joint.
        for (std::size_t k = 0; k < uses.size(); ++k) {
            TopoDS_Vertex last = TopExp::LastVertex(uses[k], Standard_True);
            TopoDS_Vertex next = TopExp::FirstVertex(uses[(k + 1) % uses.size()], Standard_True);
            if (!last.IsSame(next)) return refused("BODY", "a loop that does not run round").ok();
        }
        wire.Closed(true);
        return true;
    }

    // Parents come before their children and coedges in loop order; adopt_all counts coedges by
    // this order.
    std::vector<Taken> taken_;
    std::unordered_set<const ENTITY*> seen_;
};

// The body takes every entity reached, and the vertices, points and geometry behind them.
void adopt_all(BODY* body, const std::vector<Taken>& taken) {
    // Edges, curves, vertices, points and surfaces can be reached by several ways; each is adopted
    // once, on the sub-shape that reached it first.
    std::unordered_set<const ENTITY*> done;
    auto adopt = [&](ENTITY* e, kit::Kind kind, const TopoDS_Shape& sub, int index = 0,
                     const TopoDS_Shape& wire = TopoDS_Shape(), const TopoDS_Shape& face = TopoDS_Shape()) {
        if (e && done.insert(e).second) kit::adopt(body, e, kind, sub, index, wire, face);
    };
    int ordinal = 0;
    for (const Taken& t : taken) {
        if (t.kind != kit::Kind::coedge) {
            adopt(t.entity, t.kind, t.shape);
            ENTITY* surface = t.kind == kit::Kind::face ? link<ENTITY>(t.entity, 2) : nullptr;
            // A surface that is not loose is left with its present holder.
            if (surface && kit_access::node(surface)->loose) adopt(surface, kit::Kind::surface, t.shape);
            continue;
        }
        int index = kit::coedge_index(t.wire, t.face, t.shape);
        if (index < 0) index = ordinal;
        ++ordinal;
        adopt(t.entity, kit::Kind::coedge, t.shape, index, t.wire, t.face);
        adopt(link<ENTITY>(t.entity, 3), kit::Kind::pcurve, t.shape, index, t.wire, t.face);
        EDGE* e = link<EDGE>(t.entity, 0);
        // Its other coedge came first, and the curve and vertices went with the edge then.
        if (done.count(e)) continue;
        // Edges and their curves are kept under the forward shape, whichever way the coedge runs;
        // the lookups when attributes are carried turn to forward as well.
        TopoDS_Shape edge = kit_access::node(e)->shape.Oriented(TopAbs_FORWARD);
        ENTITY* curve = link<ENTITY>(e, 2);
        VERTEX* ends[2] = {link<VERTEX>(e, 0), link<VERTEX>(e, 1)};
        adopt(e, kit::Kind::edge, edge);
        adopt(curve, kit::Kind::curve, edge);
        kit_access::node(e)->geometry = curve;
        for (VERTEX* v : ends) {
            if (done.count(v)) continue;
            ENTITY* point = link<ENTITY>(v, 0);
            TopoDS_Shape vertex = kit_access::node(v)->shape;
            adopt(v, kit::Kind::vertex, vertex);
            adopt(point, kit::Kind::point, vertex);
        }
    }
}

}  // namespace

BODY::BODY(LUMP* lump) {
    // Done before the guarded work, as the failure branch at the end writes to the body's data.
    kit_access::init_body(this, false);
    bool made = constructed("BODY", [&] {
        Assembly assembly;
        TopoDS_Compound shape;
        if (!assembly.lumps(lump, shape)) return outcome(kit::frame_error() ? kit::frame_error() : KIT_BAD_ARGUMENT);
        // Curved faces without pcurves get the kernel's projection; then one parameter along
        // every edge, and the check.
        for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
            const TopoDS_Face& face = TopoDS::Face(f.Current());
            // The kernel derives pcurves on a plane when asked, so planes need none stored. On
            // other surfaces FixAddPCurve leaves an edge that already has its pcurve alone.
            if (!Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face)).IsNull()) continue;
            for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
                ShapeFix_Edge().FixAddPCurve(TopoDS::Edge(e.Current()), face, Standard_False);
        }
        BRepLib::SameParameter(shape, kTolerance);
        // The pass above can widen an edge's tolerance, and the vertices must then be widened to
        // cover it, or the check that follows would refuse the body.
        BRepLib::UpdateTolerances(shape);
        if (!BRepCheck_Analyzer(shape).IsValid()) return refused("BODY", "the body does not check");
        // Placed after the last check and before the first change, so a failure up to here leaves
        // the entities loose.
        if (kit::fault_point("BODY.commit")) return outcome(KIT_INJECTED_FAULT);
        // Commit: the body holds the shape and takes every entity reached.
        kit::BodyData& d = kit::data(this);
        BRep_Builder b;
        for (TopoDS_Iterator it(shape); it.More(); it.Next()) b.Add(d.shape, it.Value());
        kit_access::node(this)->shape = d.shape;
        adopt_all(this, assembly.taken());
        return outcome(0);
    });
    // A constructor has no return value, so the body itself carries the failure. It is noted as
    // loose, and only a body that was made is registered.
    if (!made) {
        kit::data(this).failed = true;
        kit::note_loose(this);
    } else {
        kit::register_made_body(this);
    }
}
