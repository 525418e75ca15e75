// Topology lists, outer loops, partners, boxes and edge convexity.
#include "internal/kit_geom.h"
#include "internal/kit_occt.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <vector>

namespace kit {

// What a body's queries found, valid until its shape changes.
struct QueryCache {
    // Three flags guard three parts that fill separately: the entity lists, the ancestor maps and
    // the coedge map. A flag turns true once its part is complete, and later queries then read
    // that part as it is.
    bool lists = false;
    std::vector<ENTITY*> faces, edges, vertices, loops;
    bool ancestors = false;
    // From a subshape to what holds it: an edge or a vertex to its faces, a vertex to its edges.
    // Keys match by TShape and location, so the orientation of a use does not matter.
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces, vertex_faces, vertex_edges;
    bool coedges = false;
    // The key is the edge's TShape pointer, which the coedges on an edge share whatever their
    // orientation. The vector keeps them in the order of the body's loops.
    std::unordered_map<const void*, std::vector<ENTITY*>> coedges_of_edge;
};

}  // namespace kit

namespace {

using kit::body_of;
using kit::live;

// Makes the cache on the first query. The reference points into the object that d.queries holds,
// so it is good only until that pointer is dropped or replaced.
kit::QueryCache& cache_of(BODY* body) {
    kit::BodyData& d = kit::data(body);
    if (!d.queries) d.queries = std::make_shared<kit::QueryCache>();
    return *d.queries;
}

// Edges and vertices turn up once per use, in either orientation. Turning them forward gives
// entity_of one form for all uses; the other kinds keep the orientation they were found with,
// since a face's decides its outward normal.
ENTITY* entity_for(BODY* body, kit::Kind kind, const TopoDS_Shape& s) {
    bool forward = kind == kit::Kind::edge || kind == kit::Kind::vertex;
    return kit::entity_of(body, kind, forward ? s.Oriented(TopAbs_FORWARD) : s);
}

// The body's faces, edges, vertices and loops, in its order.
kit::QueryCache& lists_of(BODY* body) {
    kit::QueryCache& q = cache_of(body);
    if (q.lists) return q;
    const TopoDS_Shape& shape = kit::data(body).shape;
    struct {
        TopAbs_ShapeEnum type;
        kit::Kind kind;
        std::vector<ENTITY*>* out;
    } kinds[] = {{TopAbs_FACE, kit::Kind::face, &q.faces},
                 {TopAbs_EDGE, kit::Kind::edge, &q.edges},
                 {TopAbs_VERTEX, kit::Kind::vertex, &q.vertices}};
    std::vector<ENTITY*> faces, edges, vertices;
    for (auto& k : kinds) {
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(shape, k.type, map);
        std::vector<ENTITY*> found;
        found.reserve(map.Extent());
        // OCCT's indexed maps count from 1 and hold a shape once, at its first occurrence. That
        // order becomes the body's order; a plain box gives 6 faces, 12 edges and 8 vertices.
        for (int i = 1; i <= map.Extent(); ++i) found.push_back(entity_for(body, k.kind, map(i)));
        *k.out = std::move(found);
    }
    // Loops through their faces, so that each knows its face.
    std::vector<ENTITY*> loops;
    // The face list must be filled before this walk. Loops come out grouped by face, in face
    // order, and a face without loops adds none.
    for (ENTITY* f : q.faces)
        for (LOOP* l = static_cast<FACE*>(f)->loop(); l; l = l->next()) loops.push_back(l);
    q.loops = std::move(loops);
    // Set last, so a failure part-way leaves the lists to be built again. They are assigned whole
    // and not appended to, so a second attempt doubles nothing.
    q.lists = true;
    return q;
}

kit::QueryCache& ancestors_of(BODY* body) {
    kit::QueryCache& q = cache_of(body);
    if (q.ancestors) return q;
    const TopoDS_Shape& shape = kit::data(body).shape;
    // The unique form lists a face once even when it uses the edge twice. The seam of a cylinder
    // therefore has one face here, and api_edge_convexity_param leaves its convexity unset.
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, q.edge_faces);
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_FACE, q.vertex_faces);
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, q.vertex_edges);
    q.ancestors = true;
    return q;
}

// Numbers the kinds from the outside in, so that get can compare two ranks to see which way to
// search. From an edge (6), vertices (7) lie below and faces (3) above. A kind outside this order
// gets -1, which get refuses.
int rank(kit::Kind k) {
    switch (k) {
    case kit::Kind::body: return 0;
    case kit::Kind::lump: return 1;
    case kit::Kind::shell: return 2;
    case kit::Kind::face: return 3;
    case kit::Kind::loop: return 4;
    case kit::Kind::coedge: return 5;
    case kit::Kind::edge: return 6;
    case kit::Kind::vertex: return 7;
    default: return -1;
    }
}

// The default serves vertices: the api functions ask get for faces, loops, edges and vertices and
// for nothing else. A query for a further kind needs its own case here and in body_list.
TopAbs_ShapeEnum shape_type(kit::Kind k) {
    switch (k) {
    case kit::Kind::face: return TopAbs_FACE;
    case kit::Kind::loop: return TopAbs_WIRE;
    case kit::Kind::edge: return TopAbs_EDGE;
    default: return TopAbs_VERTEX;
    }
}

const std::vector<ENTITY*>& body_list(kit::QueryCache& q, kit::Kind k) {
    switch (k) {
    case kit::Kind::face: return q.faces;
    case kit::Kind::loop: return q.loops;
    case kit::Kind::edge: return q.edges;
    default: return q.vertices;
    }
}

// Entities of kind `kind` in the order of the body's list, kept when `keep` says so.
template <class Keep>
void add_from_body(BODY* body, kit::Kind kind, ENTITY_LIST& list, Keep&& keep) {
    // Walking the body's full list, and not the shapes found, is what gives the answer its order
    // and adds an entity once, at the price of one test per entity of that kind.
    for (ENTITY* e : body_list(lists_of(body), kind))
        if (keep(e)) list.add(e);
}

// Serves the four api_get functions. After the checks it takes one of five routes: the entity
// itself, a coedge's edge or loop, a body's whole list, a search below the entity, or a search
// above it.
outcome get(const char* where, ENTITY* entity, kit::Kind kind, ENTITY_LIST& list) {
    return kit::guarded(where, [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, where);
        const kit_node* n = live(entity, where);
        if (!n) return outcome(kit::frame_error() ? kit::frame_error() : KIT_BAD_ARGUMENT);
        int from = rank(n->kind), to = rank(kind);
        if (from < 0) return kit::fail(KIT_BAD_ARGUMENT, where);
        BODY* body = body_of(entity);
        if (!body) return kit::fail(KIT_BAD_ARGUMENT, where);
        // An entity asked for its own kind is the answer. A coedge's recursion also ends here when
        // its edge is asked for edges or its loop for loops.
        if (from == to) {
            list.add(entity);
            return outcome(0);
        }
        // A coedge answers for its edge below it and for its loop above it.
        if (n->kind == kit::Kind::coedge) {
            // Asked for vertices (7 > 5) a coedge passes the question to its edge, for faces (3 <
            // 5) to its loop. Neither of these is a coedge, so the recursion goes one step deep.
            ENTITY* other = to > from ? static_cast<ENTITY*>(static_cast<COEDGE*>(entity)->edge())
                                      : static_cast<ENTITY*>(static_cast<COEDGE*>(entity)->loop());
            if (!other) return outcome(kit::frame_error() ? kit::frame_error() : KIT_KERNEL_FAILURE);
            return get(where, other, kind, list);
        }
        if (from == 0) {
            for (ENTITY* e : body_list(lists_of(body), kind)) list.add(e);
            return outcome(0);
        }
        const TopoDS_Shape& s = n->shape;
        if (to > from) {
            // Below the entity: what its shape holds, in the body's order. A few are looked
            // up in a plain list, more in a map.
            constexpr std::size_t FEW = 16;
            std::vector<TopoDS_Shape> few;
            // The explorer counts uses, not distinct shapes: a box's square face gives 8 vertex
            // visits for 4 vertices. With exactly 16 visits the plain list still serves; a 17th
            // ends the loop, and the size of 17 sends the query to the map below.
            for (TopExp_Explorer x(s, shape_type(kind)); x.More() && few.size() <= FEW; x.Next())
                few.push_back(x.Current());
            if (few.size() <= FEW) {
                add_from_body(body, kind, list, [&](ENTITY* e) {
                    const TopoDS_Shape& t = kit::shape_of(e);
                    // IsSame ignores orientation. That is needed because the explorer returns an
                    // edge as the face uses it, while the edge's entity was made from the forward
                    // shape.
                    for (const TopoDS_Shape& i : few)
                        if (i.IsSame(t)) return true;
                    return false;
                });
                return outcome(0);
            }
            TopTools_IndexedMapOfShape inside;
            TopExp::MapShapes(s, shape_type(kind), inside);
            add_from_body(body, kind, list, [&](ENTITY* e) { return inside.Contains(kit::shape_of(e)); });
            return outcome(0);
        }
        // Above the entity: what holds its shape.
        kit::QueryCache& a = ancestors_of(body);
        const TopTools_IndexedDataMapOfShapeListOfShape* up = nullptr;
        // Three upward pairs have a ready map. Others, such as a loop's face or an edge's loops,
        // leave the pointer null and go on to the search at the end.
        if (kind == kit::Kind::face && n->kind == kit::Kind::edge) up = &a.edge_faces;
        if (kind == kit::Kind::face && n->kind == kit::Kind::vertex) up = &a.vertex_faces;
        if (kind == kit::Kind::edge && n->kind == kit::Kind::vertex) up = &a.vertex_edges;
        if (up) {
            const TopTools_ListOfShape* holders = up->Seek(s);
            // Having no holder is not a failure: the call succeeds and adds nothing.
            if (!holders) return outcome(0);
            TopTools_IndexedMapOfShape mine;
            for (const TopoDS_Shape& h : *holders) mine.Add(h);
            add_from_body(body, kind, list, [&](ENTITY* e) { return mine.Contains(kit::shape_of(e)); });
            return outcome(0);
        }
        // Collects each candidate's own subshapes of the entity's type and keeps the candidate if
        // the entity is among them. This builds one map per candidate, so it costs far more than a
        // lookup in the ancestor maps.
        add_from_body(body, kind, list, [&](ENTITY* e) {
            TopTools_IndexedMapOfShape inside;
            TopExp::MapShapes(kit::shape_of(e), s.ShapeType(), inside);
            return inside.Contains(s);
        });
        return outcome(0);
    });
}

}  // namespace

outcome api_get_faces(ENTITY* entity, ENTITY_LIST& list) { return get("api_get_faces", entity, kit::Kind::face, list); }
outcome api_get_edges(ENTITY* entity, ENTITY_LIST& list) { return get("api_get_edges", entity, kit::Kind::edge, list); }
outcome api_get_loops(ENTITY* entity, ENTITY_LIST& list) { return get("api_get_loops", entity, kit::Kind::loop, list); }
outcome api_get_vertices(ENTITY* entity, ENTITY_LIST& list) {
    return get("api_get_vertices", entity, kit::Kind::vertex, list);
}

// --- coedges --------------------------------------------------------------------------------

COEDGE* COEDGE::partner() const {
    return kit::guarded_value<COEDGE*>("COEDGE::partner", nullptr, [&]() -> COEDGE* {
        const kit_node* n = live(this, "COEDGE::partner");
        if (!n) return nullptr;
        BODY* body = n->body;
        kit::QueryCache& q = lists_of(body);
        // The first call on a body groups the coedges of all its loops by edge; later calls are a
        // lookup. The loops come from lists_of, which must therefore run first.
        if (!q.coedges) {
            for (ENTITY* l : q.loops) {
                COEDGE* first = static_cast<LOOP*>(l)->start();
                COEDGE* c = first;
                while (c) {
                    q.coedges_of_edge[kit::shape_of(c).TShape().get()].push_back(c);
                    c = c->next();
                    // The coedges of a loop form a ring, so the walk ends on coming back to the
                    // first. The null test above covers a loop without coedges or a chain that
                    // stops.
                    if (c == first) break;
                }
            }
            q.coedges = true;
        }
        auto it = q.coedges_of_edge.find(n->shape.TShape().get());
        // An edge with a single coedge, such as the border of an open sheet, has no partner.
        if (it == q.coedges_of_edge.end() || it->second.size() < 2) return nullptr;
        const std::vector<ENTITY*>& all = it->second;
        // Steps to the following coedge as in a ring. Two coedges give each other; with three, a
        // leads to b, b to c and c back to a, so repeated calls visit them all.
        for (std::size_t k = 0; k < all.size(); ++k)
            if (all[k] == this) return static_cast<COEDGE*>(all[(k + 1) % all.size()]);
        return nullptr;
    });
}

// --- outer loops ----------------------------------------------------------------------------

namespace {

// Twice the signed area of a wire in the parameters of the forward face.
double uv_area(const TopoDS_Wire& wire, const TopoDS_Face& face) {
    // Sums the cross products of successive samples, positive for a counter-clockwise wire and
    // negative for a clockwise one. The unit square run counter-clockwise from the origin gives 0
    // + 1 + 1 + 0 = 2.
    double area = 0;
    // A closed curve can be a single edge, and one chord from its start to its end would enclose
    // nothing. With 32 chords a unit circle in the parameters sums to about 6.24, where the true
    // value is 2π, about 6.28.
    const int samples = 32;
    for (TopExp_Explorer e(wire, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        double f, l;
        Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(edge, face, f, l);
        if (c.IsNull()) continue;
        // A reversed edge is sampled from its last parameter back to its first, so that the
        // samples follow the wire. Run the other way, its terms would enter with the wrong sign.
        if (edge.Orientation() == TopAbs_REVERSED) std::swap(f, l);
        gp_Pnt2d a = c->Value(f);
        for (int k = 1; k <= samples; ++k) {
            gp_Pnt2d b = c->Value(f + (l - f) * k / samples);
            area += a.X() * b.Y() - b.X() * a.Y();
            a = b;
        }
    }
    return area;
}

}  // namespace

outcome api_loop_external(LOOP* loop, logical* external) {
    return kit::guarded("api_loop_external", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_loop_external");
        const kit_node* n = live(loop, "api_loop_external");
        if (!n || !external) return outcome(kit::fail(KIT_BAD_ARGUMENT, "api_loop_external"));
        FACE* f = loop->face();
        if (!f) return outcome(kit::frame_error() ? kit::frame_error() : KIT_BAD_ARGUMENT);
        TopoDS_Face face = TopoDS::Face(kit::shape_of(f).Oriented(TopAbs_FORWARD));
        // In the forward face an outer loop runs counter-clockwise in the parameters.
        const void* mine = n->shape.TShape().get();
        int wires = 0;
        // Starting at zero keeps clockwise wires, the holes, from winning. A square of side 4 with
        // a square hole of side 1 gives 32 and -2, and the first is the outer loop.
        double best = 0;
        const void* outer = nullptr;
        for (TopoDS_Iterator it(face); it.More(); it.Next()) {
            if (it.Value().ShapeType() != TopAbs_WIRE) continue;
            ++wires;
            double a = uv_area(TopoDS::Wire(it.Value()), face);
            if (a > best) {
                best = a;
                // The TShape identifies the wire: turning the face forward can change the
                // orientation of its wires but not their TShape, so the pointer can still be
                // compared with the loop's.
                outer = it.Value().TShape().get();
            }
        }
        if (wires == 1) outer = mine;
        // Reached with nothing chosen when there are several wires and none has a positive sum;
        // the kernel's own choice then decides. A lone wire was taken above whatever its sum.
        if (!outer) outer = BRepTools::OuterWire(face).TShape().get();
        *external = outer == mine;
        return outcome(0);
    });
}

// --- boxes ----------------------------------------------------------------------------------

void BODY::set_bound(const box* bound) {
    kit::guarded("BODY::set_bound", [&]() -> outcome {
        const kit_node* n = live(this, "BODY::set_bound");
        if (!n || n->kind != kit::Kind::body) return outcome(kit::fail(KIT_BAD_ARGUMENT, "BODY::set_bound"));
        kit::BodyData& d = *n->data;
        // A null bound forgets the stored box, and the next get_body_box without a transform
        // measures the shape again. A given bound is what that call returns, lows in bound[0..2]
        // and highs in bound[3..5].
        d.has_bound = bound != nullptr;
        if (bound)
            for (int i = 0; i < 3; ++i) {
                d.bound[i] = bound->low().coordinate(i);
                d.bound[3 + i] = bound->high().coordinate(i);
            }
        return outcome(0);
    });
}

namespace {

// The exact box of a face that is a whole torus, added to b; false for any other face. The
// kernel's optimal box searches a torus numerically, a hundred times slower than this.
bool add_whole_torus(const TopoDS_Face& f, Bnd_Box& b) {
    BRepAdaptor_Surface a(f, Standard_False);
    if (a.GetType() != GeomAbs_Torus) return false;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(f, u0, u1, v0, v1);
    // A patch of a torus can have a smaller box, so both parameters must span the full 2π. The
    // 1e-9 absorbs rounding in the bounds.
    if (u1 - u0 < 2 * M_PI - 1e-9 || v1 - v0 < 2 * M_PI - 1e-9) return false;
    const gp_Torus t = a.Torus();
    const gp_Pnt c = t.Location();
    const gp_Dir d = t.Axis().Direction();
    // Half the box's size along X, Y and Z. A torus about Z with R = 3 and r = 1 gives 4, 4 and 1:
    // across the axis the ring reaches its full 3, along it just the tube counts. The max with 0
    // keeps rounding from putting a negative number under the root.
    double e[3];
    // Along a unit direction the ring reaches R times the sine of its angle with the axis, the
    // tube r further.
    for (int i = 0; i < 3; ++i) e[i] = t.MajorRadius() * std::sqrt(std::max(0.0, 1 - d.Coord(i + 1) * d.Coord(i + 1))) + t.MinorRadius();
    b.Update(c.X() - e[0], c.Y() - e[1], c.Z() - e[2], c.X() + e[0], c.Y() + e[1], c.Z() + e[2]);
    return true;
}

// The kernel's optimal box, with whole tori boxed exactly: face by face, then the edges and
// vertices outside faces, when the shape holds one.
void optimal_box(const TopoDS_Shape& shape, Bnd_Box& b) {
    bool torus = false;
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More() && !torus; x.Next()) {
        BRepAdaptor_Surface a(TopoDS::Face(x.Current()), Standard_False);
        torus = a.GetType() == GeomAbs_Torus;
    }
    if (!torus) {
        // The two flags leave out triangulation and shape tolerances, so the box is measured on
        // the geometry itself and not widened by the tolerances of edges and vertices.
        BRepBndLib::AddOptimal(shape, b, Standard_False, Standard_False);
        return;
    }
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next())
        if (!add_whole_torus(TopoDS::Face(x.Current()), b))
            BRepBndLib::AddOptimal(x.Current(), b, Standard_False, Standard_False);
    // The third argument skips edges that lie in faces, as the face boxes cover them; the next
    // loop likewise skips vertices that lie in edges. Without these two loops, loose wires and
    // points would be missing from the box.
    for (TopExp_Explorer x(shape, TopAbs_EDGE, TopAbs_FACE); x.More(); x.Next())
        BRepBndLib::AddOptimal(x.Current(), b, Standard_False, Standard_False);
    for (TopExp_Explorer x(shape, TopAbs_VERTEX, TopAbs_EDGE); x.More(); x.Next())
        BRepBndLib::AddOptimal(x.Current(), b, Standard_False, Standard_False);
}

// The tight box of the shape moved by t: rotated by the kernel, then scaled and translated.
bool tight_box(const TopoDS_Shape& shape, const gp_Trsf& t, double out[6]) {
    gp_Trsf rotation;
    // The rotation alone, without scale or translation. Those two can be applied to a finished box
    // exactly, but turning a box and boxing it again would make it too large, so the rotation must
    // act on the shape before it is measured.
    gp_Mat r = t.HVectorialPart();
    bool turned = false;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) turned = turned || r(i, j) != (i == j ? 1.0 : 0.0);
    rotation.SetValues(r(1, 1), r(1, 2), r(1, 3), 0, r(2, 1), r(2, 2), r(2, 3), 0, r(3, 1), r(3, 2), r(3, 3), 0);
    Bnd_Box b;
    // A location that does nothing would still have the kernel copy every surface.
    if (!turned) optimal_box(shape, b);
    else optimal_box(shape.Moved(TopLoc_Location(rotation)), b);
    if (b.IsVoid()) return false;
    double lo[3], hi[3];
    b.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
    double s = t.ScaleFactor();
    gp_XYZ v = t.TranslationPart();
    for (int i = 0; i < 3; ++i) {
        // A mirror can come as a negative scale, which swaps the ends. With s = -1 and a shift of
        // 5, the range 1 to 3 becomes a = 4 and c = 2, and min and max put it back in order as 2
        // to 4.
        double a = lo[i] * s + v.Coord(i + 1), c = hi[i] * s + v.Coord(i + 1);
        out[i] = std::min(a, c);
        out[3 + i] = std::max(a, c);
    }
    return true;
}

}  // namespace

box get_body_box(BODY* body, const TRANSFORM* t) {
    return kit::guarded_value<box>("get_body_box", box(), [&]() -> box {
        const kit_node* n = live(body, "get_body_box");
        if (!n || n->kind != kit::Kind::body) {
            kit::fail(KIT_BAD_ARGUMENT, "get_body_box");
            return box();
        }
        kit::BodyData& d = *n->data;
        gp_Trsf place = d.pending;
        if (t) {
            gp_Trsf extra;
            if (!kit::to_trsf(t->transform(), extra)) {
                kit::fail(KIT_BAD_TRANSFORM, "get_body_box");
                return box();
            }
            // The right-hand transform acts first: the body goes to its place in the model, and t
            // then moves it from there.
            place = extra.Multiplied(place);
        }
        double b[6];
        // The stored bound describes the body in its place in the model, so it answers calls
        // without t. With t the shape is measured again, because a box turned by t would no longer
        // be tight.
        if (!t && d.has_bound) std::copy(d.bound, d.bound + 6, b);
        else {
            if (!tight_box(d.shape, place, b)) {
                kit::fail(KIT_EMPTY_BODY, "get_body_box");
                return box();
            }
            if (!t) {
                std::copy(b, b + 6, d.bound);
                d.has_bound = true;
            }
        }
        return box(position(b[0], b[1], b[2]), position(b[3], b[4], b[5]));
    });
}

// --- convexity ------------------------------------------------------------------------------

namespace {

// Across the edge on one face at parameter t: the outward normal and the bending of the face
// across the edge, positive where it falls away from the outside (convex).
struct Side {
    gp_Vec normal;
    gp_Vec along;  // the coedge's direction on that face
    // A curvature, in one over length: 0.5 across a ruling on the outside of a cylinder of radius
    // 2, 0 on a plane, and negative on the wall of a round hole.
    double bend = 0;
};

// Works at t on the edge's curve in the face's parameters, so both faces of an edge are compared
// at one place as long as those curves run in step. Returns false where the curve, the surface or
// a usable tangent plane is lacking.
bool side_of(const TopoDS_Edge& use, const TopoDS_Face& face, double t, Side& out) {
    double f, l;
    Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(use, face, f, l);
    Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    if (pc.IsNull() || s.IsNull()) return false;
    gp_Pnt2d uv;
    gp_Vec2d duv;
    pc->D1(t, uv, duv);
    gp_Pnt p;
    gp_Vec su, sv, suu, svv, suv;
    s->D2(uv.X(), uv.Y(), p, su, sv, suu, svv, suv);
    gp_Vec n = su.Crossed(sv);
    // Where the derivatives vanish or run parallel, as at the pole of a sphere, there is no normal
    // to work with.
    if (n.Magnitude() < gp::Resolution()) return false;
    n.Normalize();
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    gp_Vec along = su * duv.X() + sv * duv.Y();
    if (use.Orientation() == TopAbs_REVERSED) along.Reverse();
    if (along.Magnitude() < gp::Resolution()) return false;
    along.Normalize();
    // The direction across the edge in the tangent plane, and its normal curvature.
    gp_Vec w = n.Crossed(along);
    double e = su.Dot(su), g = su.Dot(sv), h = sv.Dot(sv);
    double det = e * h - g * g;
    if (std::fabs(det) < gp::Resolution()) return false;
    // Solves w = wu·su + wv·sv, since su and sv need be neither unit nor square to each other. On
    // a cylinder of radius 2 with w along su, e = 4, h = 1 and g = 0 give wu = 2 / 4 = 0.5; suu·n
    // = -2 then makes second = -2 · 0.25 = -0.5, and the bend 0.5.
    double wu = (h * w.Dot(su) - g * w.Dot(sv)) / det, wv = (e * w.Dot(sv) - g * w.Dot(su)) / det;
    double second = suu.Dot(n) * wu * wu + 2 * suv.Dot(n) * wu * wv + svv.Dot(n) * wv * wv;
    out.normal = n;
    out.along = along;
    out.bend = -second;  // with the outward normal, a convex face bends away from it
    return true;
}

const double smooth_angle = 1e-3;   // radians between the normals of a smooth edge
const double flat_bend = 1e-8;      // normal curvature taken as none

}  // namespace

outcome api_edge_convexity_param(EDGE* edge, double param, bl_ed_convexity& convexity) {
    return kit::guarded("api_edge_convexity_param", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_edge_convexity_param");
        const kit_node* n = live(edge, "api_edge_convexity_param");
        if (!n || n->kind != kit::Kind::edge) return outcome(kit::fail(KIT_BAD_ARGUMENT, "api_edge_convexity_param"));
        // The reported curve of a reversed edge runs with the parameter negated: 2.5 given by the
        // caller is -2.5 on the kernel's curve.
        double t = edge->sense() == REVERSED ? -param : param;
        kit::QueryCache& a = ancestors_of(n->body);
        const TopTools_ListOfShape* faces = a.edge_faces.Seek(n->shape);
        // Set before the tests, so that the early returns below, which report success, leave it
        // unset.
        convexity = BL_CONVEXITY_UNSET;
        if (!faces || faces->Extent() != 2) return outcome(0);
        Side sides[2];
        int k = 0;
        // Each face with the edge as it is used there, as the body reaches it.
        for (const TopoDS_Shape& holder : *faces) {
            TopoDS_Face face;
            TopTools_IndexedMapOfShape in_body;
            for (ENTITY* f : lists_of(n->body).faces)
                if (kit::shape_of(f).IsSame(holder)) face = TopoDS::Face(kit::shape_of(f));
            if (face.IsNull()) return outcome(0);
            TopoDS_Edge use;
            // The explorer combines the face's orientation with the edge's own. On a reversed face
            // the normal and the coedge's direction therefore turn together, and the normal
            // crossed with the direction still points into the face.
            for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
                if (e.Current().IsSame(n->shape)) use = TopoDS::Edge(e.Current());
            if (use.IsNull() || !side_of(use, face, t, sides[k])) return outcome(0);
            ++k;
        }
        gp_Vec cross = sides[0].normal.Crossed(sides[1].normal);
        if (cross.Magnitude() > smooth_angle) {
            // On a box, let the first face be the top with normal +Z and the second the side with
            // normal +X. The top runs their edge along +Y, and Z × X = +Y, so the dot product is
            // positive and the edge convex. Taking the faces in the other order flips both vectors
            // and gives the same answer.
            convexity = cross.Dot(sides[0].along) > 0 ? BL_CONVEX : BL_CONCAVE;
            return outcome(0);
        }
        double b0 = sides[0].bend, b1 = sides[1].bend;
        // One face must bend clearly and the other must not bend the opposite way. A rounding of
        // bend 0.5 running into a plane of bend 0 is smooth convex; bends of 0.5 and -0.5 satisfy
        // neither test and give BL_SMOOTH, as do two planes.
        bool convex = (b0 > flat_bend && b1 > -flat_bend) || (b1 > flat_bend && b0 > -flat_bend);
        bool concave = (b0 < -flat_bend && b1 < flat_bend) || (b1 < -flat_bend && b0 < flat_bend);
        convexity = convex ? BL_SMOOTH_CONVEX : concave ? BL_SMOOTH_CONCAVE : BL_SMOOTH;
        return outcome(0);
    });
}
