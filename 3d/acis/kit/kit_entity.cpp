/*
 * Gives a body's OpenCASCADE shape a tree of entities that is built only as callers walk it. Each
 * entity has a kit_node with its sub-shape and links; navigation methods call entity_of, which
 * finds or makes the entity in the body's table, and then they set the links. When the shape is
 * replaced, commit moves surviving entities to their new keys, puts the others on the dead list
 * and clears the links, so the next walk builds them again. Loose edges and faces sit on carrier
 * bodies whose memory blocks are reused. Creation and deletion keep the shared counters in step.
 */
#include "internal/kit_occt.h"
#include "kit_geometry.h"

#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <new>
#include <vector>

namespace kit {

// Returns the node of an entity that may be queried, or records an error and returns null. Callers
// return their neutral value on null. An edge or face on a carrier is not marked loose in its
// node, so it passes.
const kit_node* live(const ENTITY* e, const char* where) {
    const kit_node* n = kit_access::node(e);
    if (!n) {
        fail(KIT_BAD_ARGUMENT, where);
        return nullptr;
    }
    // Loose topology answers nothing until a body takes it (its point and geometry do).
    if (n->loose && n->kind != Kind::curve && n->kind != Kind::surface && n->kind != Kind::pcurve &&
        n->kind != Kind::point) {
        fail(KIT_BAD_ARGUMENT, where, "loose entity");
        return nullptr;
    }
    if (n->dead) {
        fail(KIT_DEAD_ENTITY, where);
        return nullptr;
    }
    return n;
}

// A body's own node does not name an owner, so the body itself is returned in that case. The
// entity must have a node; nothing is checked here.
BODY* body_of(const ENTITY* e) {
    const kit_node* n = kit_access::node(e);
    return n->kind == Kind::body ? const_cast<BODY*>(static_cast<const BODY*>(e)) : n->body;
}

}  // namespace kit

using kit::body_of;
using kit::live;

namespace {

// Running totals that kit_live_counts copies. A path that creates, kills or destroys an object has
// to adjust the matching total, or the figures drift.
kit_counts counts = {};

using Links = kit_node;

Links& links_of(const ENTITY* e) { return *kit_access::node(e); }

void walk_all(const BODY* body);

// Whether a wire holds an edge used forwards or backwards.
bool bounds(const TopoDS_Shape& wire) {
    for (TopoDS_Iterator it(wire); it.More(); it.Next())
        if (it.Value().Orientation() == TopAbs_FORWARD || it.Value().Orientation() == TopAbs_REVERSED) return true;
    return false;
}

// Makes the children of kind `kind` of a parent entity, in the kernel's order, and links them.
ENTITY* first_child(const ENTITY* parent, kit::Kind kind, const TopoDS_Shape& of) {
    Links& l = links_of(parent);
    // The flag, not the pointer, tells that the work is done: a parent without children has a null
    // first child and would otherwise be searched again on each call.
    if (l.children_made) return l.first;
    BODY* body = body_of(parent);
    ENTITY* before = nullptr;
    // The iterator combines the parent's orientation and location with the child's, so the child's
    // node holds the sub-shape as seen in this parent.
    for (TopoDS_Iterator it(of); it.More(); it.Next()) {
        // A loop runs round the face: a wire of edges lying in it only makes none.
        if (kind == kit::Kind::loop && !bounds(it.Value())) continue;
        ENTITY* child = kit::entity_of(body, kind, it.Value());
        Links& c = links_of(child);
        c.parent = const_cast<ENTITY*>(parent);
        c.previous = before;
        if (before) links_of(before).next = child;
        else l.first = child;
        before = child;
    }
    // Set only after the whole list is linked. If an exception stops the loop, the next call
    // starts again and finds the entities already made in the table.
    l.children_made = true;
    return l.first;
}

// The edge uses of a wire as it stores them, when that order already runs round it: no edge
// twice (a seam), none degenerate, each starting where the one before ends. Otherwise the
// wire explorer orders them on the face.
bool stored_in_order(const TopoDS_Wire& wire, std::vector<TopoDS_Shape>& uses) {
    // On a false result the list may be partly filled, so a caller that wants to reuse it has to
    // clear it first, as coedge_index does.
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(it.Value());
        if (BRep_Tool::Degenerated(e)) return false;
        // The comparison is by TShape, so the two uses of a seam are recognised although their
        // orientations differ.
        for (const TopoDS_Shape& u : uses)
            if (u.TShape() == e.TShape()) return false;
        uses.push_back(e);
    }
    auto runs_round = [&]() {
        // The index wraps round, so the last edge is also checked against the first and an open
        // wire fails. A single closed edge is checked against itself.
        for (std::size_t k = 0; k < uses.size(); ++k) {
            TopoDS_Vertex last = TopExp::LastVertex(TopoDS::Edge(uses[k]), Standard_True);
            TopoDS_Vertex next = TopExp::FirstVertex(TopoDS::Edge(uses[(k + 1) % uses.size()]), Standard_True);
            if (last.IsNull() || !last.IsSame(next)) return false;
        }
        return true;
    };
    if (uses.empty()) return false;
    if (runs_round()) return true;
    // A wire of a reversed face runs its stored order backwards.
    std::reverse(uses.begin(), uses.end());
    return runs_round();
}

template <class T>
T* next_of(const ENTITY* e, const char* where) {
    // Reads the sibling link that first_child or LOOP::start has set. The cast relies on siblings
    // being of one kind.
    return kit::guarded_value<T*>(where, nullptr, [&]() -> T* {
        if (!live(e, where)) return nullptr;
        return static_cast<T*>(links_of(e).next);
    });
}

template <class T>
T* parent_of(const ENTITY* e, const char* where) {
    return kit::guarded_value<T*>(where, nullptr, [&]() -> T* {
        const kit_node* n = live(e, where);
        if (!n) return nullptr;
        // An entity reached otherwise than from its parent finds it by one walk of the body.
        if (!n->parent && n->body) walk_all(n->body);
        return static_cast<T*>(n->parent);
    });
}

}  // namespace

// --- entities -------------------------------------------------------------------------------

ENTITY::ENTITY() = default;
// The node of a body's entity lives beside it in the body's arena; the body's own is separate.
ENTITY::~ENTITY() {
    // Three kinds of ownership meet here. A loose node was allocated alone and is deleted; an
    // adopted one has its heap flag set and is deleted too; a node in the arena is left for the
    // arena to free. A body detaches its node before this runs, so neither branch applies to it.
    if (node_ && node_->loose) {
        --counts.loose;
        delete node_;
    } else if (node_) {
        if (node_->dead) --counts.dead;
        if (node_->kind != kit::Kind::body) --counts.entities;
        if (node_->heap) delete node_;
    }
}

int ENTITY::identity(int level) const { return level == ENTITY_LEVEL ? ENTITY_TYPE : -1; }

BODY* ENTITY::owning_body() const {
    const kit_node* n = kit_access::node(this);
    // A carrier is an internal holder, so an edge or face on one reports that it has no body.
    return n && n->body && !kit::is_carrier(n->body) ? n->body : nullptr;
}

// The node is allocated alone because no body arena exists for it yet. It is freed by the ENTITY
// destructor, also after adopt has given the entity to a body.
void kit_access::make_loose(ENTITY* e, kit::Kind kind) {
    auto* n = new kit_node();
    n->kind = kind;
    n->loose = true;
    attach(e, n);
    ++counts.loose;
    kit::note_loose(e);
}

logical ENTITY::is_dead() const {
    // Read straight from the node and not through live, which would record an error for the very
    // state being asked about.
    const kit_node* n = kit_access::node(this);
    return n && n->dead;
}

namespace {

// A carrier's body, node and data live in one block. Loose edges come and go by the
// thousand, so freed blocks are kept for the next carriers, up to a bound, with their data
// still made and emptied (its entity table keeps its buckets).
struct CarrierBlock {
    // Raw storage for three objects with different lifetimes: the body and the node are
    // constructed for each use, while the data stays constructed between uses. The body has to
    // come first, because delete_body passes its address as that of the block.
    alignas(BODY) std::byte body[sizeof(BODY)];
    alignas(kit_node) std::byte node[sizeof(kit_node)];
    alignas(kit::BodyData) std::byte data[sizeof(kit::BodyData)];
    kit::BodyData* made() { return std::launder(reinterpret_cast<kit::BodyData*>(data)); }
};

#ifdef ZV_SANITIZE
constexpr std::size_t kept_blocks = 0;  // every block its own allocation, for the checker
#else
constexpr std::size_t kept_blocks = 16384;
#endif

std::vector<CarrierBlock*>& free_blocks() {
    // Never destroyed: the kept blocks stay reachable to the end.
    static auto* blocks = new std::vector<CarrierBlock*>();
    return *blocks;
}

// A block whose data is made and empty.
CarrierBlock* take_block() {
    std::vector<CarrierBlock*>& blocks = free_blocks();
    if (blocks.empty()) {
        auto* b = new CarrierBlock;
        new (b->data) kit::BodyData();
        return b;
    }
    // A kept block comes back with the data that empty_carrier_data reset; its body and node are
    // raw storage until new_body constructs them.
    CarrierBlock* b = blocks.back();
    blocks.pop_back();
    return b;
}

// Expects the body and node to be destroyed already and the data to be emptied. The list may need
// memory to grow; since this runs during a deletion, that failure is caught and the block is freed
// instead of kept.
void give_block(void* block) {
    auto* b = static_cast<CarrierBlock*>(block);
    std::vector<CarrierBlock*>& blocks = free_blocks();
    if (blocks.size() < kept_blocks) {
        try {
            blocks.push_back(b);
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    b->made()->~BodyData();
    delete b;
}

// A carrier's data as a new one, its entities already destroyed.
void empty_carrier_data(kit::BodyData& d) {
    // The arena frees memory without running destructors, so the entities must be destroyed before
    // this is called. A field added to BodyData needs a reset here as well, or the next carrier in
    // the block would start with the old value.
    d.entities.clear();
    d.dead.clear();
    d.arena.release();
    d.shape.Nullify();
    d.pending = gp_Trsf();
    d.two_d = false;
    d.failed = false;
    d.sides.clear();
    d.attribs.reset();
    d.generation = 0;
    d.queries.reset();
    d.rays.reset();
    d.facets.reset();
    d.has_bound = false;
    std::fill(std::begin(d.bound), std::end(d.bound), 0.0);
}

}  // namespace

BODY::BODY() = default;
BODY::~BODY() {
    kit_node* n = kit_access::node(this);
    // make_carried moved this body from the body count to the loose count. The move is undone here
    // so that the decrement at the end of the destructor fits both kinds of body.
    if (n && n->data->carrier) {
        --counts.loose;
        ++counts.bodies;
    }
    if (n) {
        // Attributes are dropped while the entities and the node still exist.
        kit::drop_attributes(this);
        for (auto& [key, e] : n->data->entities) kit_access::destroy(e);
        for (ENTITY* e : n->data->dead) kit_access::destroy(e);
        // The base destructor runs after this one and looks at the node. Detaching it here keeps
        // that code from reading a node that is already gone; the local pointer is used for the
        // rest.
        kit_access::attach(this, nullptr);
        if (n->data->carrier) {
            // The block goes back with the body (kit_access::delete_body).
            empty_carrier_data(*n->data);
            // Only the destructor is called, because the node's memory is part of the carrier
            // block.
            n->~kit_node();
        } else {
            delete n->data;
            delete n;
        }
    }
    --counts.bodies;
}

BODY* kit_access::new_body(bool carrier) {
    if (carrier) {
        // Once the block is had nothing here throws.
        CarrierBlock* block = take_block();
        // The body and its node are constructed in place inside the block, while the data object
        // found there is used again.
        BODY* b = new (block->body) BODY();
        kit_node* n = new (block->node) kit_node();
        n->kind = kit::Kind::body;
        n->data = block->made();
        static_assert(offsetof(CarrierBlock, body) == 0);
        n->data->carrier = true;
        attach(b, n);
        ++counts.bodies;
        return b;
    }
    BODY* b = new BODY();
    init_body(b, carrier);
    return b;
}

void kit_access::init_body(BODY* b, bool carrier) {
    auto* n = new kit_node();
    n->kind = kit::Kind::body;
    n->data = new kit::BodyData();
    n->data->carrier = carrier;
    // A normal body starts with an empty compound, to which make_body adds lumps. A carrier gets
    // none, since its single shape is kept in the node.
    if (!carrier) BRep_Builder().MakeCompound(n->data->shape);
    n->shape = n->data->shape;
    attach(b, n);
    ++counts.bodies;
}

void kit_access::delete_body(BODY* body) {
    // The kind is read first, because the destructor takes the node away. A carrier cannot be
    // released with delete: its memory belongs to the block, which goes back to the pool or is
    // freed there.
    if (kit::is_carrier(body)) {
        body->~BODY();
        give_block(body);
        return;
    }
    delete body;
}

namespace {

// An entity and its node in one block of the body's arena.
template <class T>
ENTITY* make_in(std::pmr::memory_resource& arena) {
    // One allocation serves both objects, so the node needs no release of its own. Neither its
    // loose nor its heap flag is set, which is how the ENTITY destructor knows to leave it alone.
    struct Holder {
        T entity;
        kit_node node;
    };
    auto* h = new (arena.allocate(sizeof(Holder), alignof(Holder))) Holder();
    kit_access::attach(&h->entity, &h->node);
    return &h->entity;
}

}  // namespace

ENTITY* kit_access::new_entity(kit::BodyData& body, kit::Kind kind) {
    ENTITY* e = nullptr;
    // A body is not made in an arena, so that kind gives null and is not counted. For the other
    // kinds the node receives its kind here; entity_of fills in the body and the shapes.
    switch (kind) {
    case kit::Kind::lump: e = make_in<LUMP>(body.arena); break;
    case kit::Kind::shell: e = make_in<SHELL>(body.arena); break;
    case kit::Kind::face: e = make_in<FACE>(body.arena); break;
    case kit::Kind::loop: e = make_in<LOOP>(body.arena); break;
    case kit::Kind::coedge: e = make_in<COEDGE>(body.arena); break;
    case kit::Kind::edge: e = make_in<EDGE>(body.arena); break;
    case kit::Kind::vertex: e = make_in<VERTEX>(body.arena); break;
    case kit::Kind::point: e = make_in<APOINT>(body.arena); break;
    case kit::Kind::curve: e = make_in<CURVE>(body.arena); break;
    case kit::Kind::surface: e = make_in<SURFACE>(body.arena); break;
    case kit::Kind::pcurve: e = make_in<PCURVE>(body.arena); break;
    case kit::Kind::body: return nullptr;
    }
    node(e)->kind = kind;
    ++counts.entities;
    return e;
}

LUMP* BODY::lump() const {
    return kit::guarded_value<LUMP*>("BODY::lump", nullptr, [&]() -> LUMP* {
        if (!live(this, "BODY::lump")) return nullptr;
        // The lumps are the direct children of the body's compound, whatever their type: solids,
        // shells or wires.
        return static_cast<LUMP*>(first_child(this, kit::Kind::lump, kit::data(this).shape));
    });
}

logical BODY::is_2d() const {
    const kit_node* n = kit_access::node(this);
    return n && n->data && n->data->two_d;
}

LUMP* LUMP::next() const { return next_of<LUMP>(this, "LUMP::next"); }
BODY* LUMP::body() const { return owning_body(); }

SHELL* LUMP::shell() const {
    return kit::guarded_value<SHELL*>("LUMP::shell", nullptr, [&]() -> SHELL* {
        const kit_node* n = live(this, "LUMP::shell");
        if (!n) return nullptr;
        Links& l = links_of(this);
        if (l.children_made) return static_cast<SHELL*>(l.first);
        // A solid holds shells; a sheet or wire lump is its own one shell.
        if (n->shape.ShapeType() == TopAbs_SOLID)
            return static_cast<SHELL*>(first_child(this, kit::Kind::shell, n->shape));
        // This shell entity has the same shape as its lump. The kind is part of the table key, so
        // the two do not collide.
        ENTITY* s = kit::entity_of(n->body, kit::Kind::shell, n->shape);
        links_of(s).parent = const_cast<LUMP*>(this);
        l.first = s;
        l.children_made = true;
        return static_cast<SHELL*>(s);
    });
}

SHELL* SHELL::next() const { return next_of<SHELL>(this, "SHELL::next"); }
LUMP* SHELL::lump() const { return parent_of<LUMP>(this, "SHELL::lump"); }

FACE* SHELL::face() const {
    return kit::guarded_value<FACE*>("SHELL::face", nullptr, [&]() -> FACE* {
        const kit_node* n = live(this, "SHELL::face");
        if (!n) return nullptr;
        if (n->shape.ShapeType() != TopAbs_SHELL) return nullptr;  // a wire lump has no face
        return static_cast<FACE*>(first_child(this, kit::Kind::face, n->shape));
    });
}

FACE* FACE::next() const { return next_of<FACE>(this, "FACE::next"); }
SHELL* FACE::shell() const { return parent_of<SHELL>(this, "FACE::shell"); }

LOOP* FACE::loop() const {
    return kit::guarded_value<LOOP*>("FACE::loop", nullptr, [&]() -> LOOP* {
        const kit_node* n = live(this, "FACE::loop");
        return n ? static_cast<LOOP*>(first_child(this, kit::Kind::loop, n->shape)) : nullptr;
    });
}

REVBIT FACE::sense() const {
    return kit::guarded_value<REVBIT>("FACE::sense", FORWARD, [&]() -> REVBIT {
        const kit_node* n = live(this, "FACE::sense");
        // The orientation is the one stored when the face was last reached from its parent or
        // updated by a commit.
        return n && n->shape.Orientation() == TopAbs_REVERSED ? REVERSED : FORWARD;
    });
}

int FACE::sides() const {
    return kit::guarded_value<int>("FACE::sides", 0, [&]() -> int {
        const kit_node* n = live(this, "FACE::sides");
        if (!n) return 0;
        // Sidedness is kept in the body's table under the face's TShape and not in the entity. A
        // face without an entry answers 0, and reading adds no entry.
        auto& table = kit::data(n->body).sides;
        auto it = table.find(n->shape.TShape().get());
        return it == table.end() ? 0 : it->second.sides;
    });
}

int FACE::cont() const {
    return kit::guarded_value<int>("FACE::cont", 0, [&]() -> int {
        const kit_node* n = live(this, "FACE::cont");
        if (!n) return 0;
        auto& table = kit::data(n->body).sides;
        auto it = table.find(n->shape.TShape().get());
        return it == table.end() ? 0 : it->second.cont;
    });
}

void FACE::set_sides(int sides) {
    kit::guarded("FACE::set_sides", [&]() -> outcome {
        const kit_node* n = live(this, "FACE::set_sides");
        if (!n) return outcome(KIT_DEAD_ENTITY);
        // The entry is made on first use and shared with set_cont, so each setter changes only its
        // own field. Storing the shape keeps the TShape behind the pointer key alive, and gives
        // commit something to map to the new body.
        kit::Side& side = kit::data(n->body).sides[n->shape.TShape().get()];
        side.shape = n->shape;
        // Any value other than zero is stored as 1.
        side.sides = sides ? 1 : 0;
        return outcome(0);
    });
}

void FACE::set_cont(int cont) {
    kit::guarded("FACE::set_cont", [&]() -> outcome {
        const kit_node* n = live(this, "FACE::set_cont");
        if (!n) return outcome(KIT_DEAD_ENTITY);
        kit::Side& side = kit::data(n->body).sides[n->shape.TShape().get()];
        side.shape = n->shape;
        side.cont = cont ? 1 : 0;
        return outcome(0);
    });
}

LOOP* LOOP::next() const { return next_of<LOOP>(this, "LOOP::next"); }
FACE* LOOP::face() const { return parent_of<FACE>(this, "LOOP::face"); }

COEDGE* LOOP::start() const {
    return kit::guarded_value<COEDGE*>("LOOP::start", nullptr, [&]() -> COEDGE* {
        const kit_node* n = live(this, "LOOP::start");
        if (!n) return nullptr;
        Links& l = links_of(this);
        if (l.children_made) return static_cast<COEDGE*>(l.first);
        // A loop not reached from its face has no parent yet, and the wire is then ordered without
        // a face.
        const TopoDS_Shape& face = links_of(this).parent ? kit_access::node(l.parent)->shape : TopoDS_Shape();
        std::vector<ENTITY*> coedges;
        auto add = [&](const TopoDS_Shape& use) {
            // The position in the loop is part of the key, because an edge can occur twice in one
            // wire, as a seam does. coedge_index has to count in the same order.
            ENTITY* c = kit::entity_of(n->body, kit::Kind::coedge, use, static_cast<int>(coedges.size()), n->shape, face);
            links_of(c).parent = const_cast<LOOP*>(this);
            coedges.push_back(c);
        };
        std::vector<TopoDS_Shape> uses;
        if (stored_in_order(TopoDS::Wire(n->shape), uses)) {
            for (const TopoDS_Shape& use : uses) add(use);
        } else {
            BRepTools_WireExplorer walk;
            if (face.IsNull()) walk.Init(TopoDS::Wire(n->shape));
            else walk.Init(TopoDS::Wire(n->shape), TopoDS::Face(face));
            // Current() carries the edge's orientation in the oriented face.
            for (; walk.More(); walk.Next()) add(walk.Current());
        }
        // Coedges of a loop form a closed cycle.
        for (std::size_t k = 0; k < coedges.size(); ++k) {
            // The remainders close the ring. With 4 coedges, the next of number 3 is 0 and the
            // previous of number 0 is 3; a single coedge is its own neighbour both ways. A walk
            // must therefore stop when it returns to the start, since it does not meet a null.
            Links& c = links_of(coedges[k]);
            c.next = coedges[(k + 1) % coedges.size()];
            c.previous = coedges[(k + coedges.size() - 1) % coedges.size()];
        }
        l.first = coedges.empty() ? nullptr : coedges.front();
        l.children_made = true;
        return static_cast<COEDGE*>(l.first);
    });
}

COEDGE* COEDGE::next() const { return next_of<COEDGE>(this, "COEDGE::next"); }
LOOP* COEDGE::loop() const { return parent_of<LOOP>(this, "COEDGE::loop"); }

COEDGE* COEDGE::previous() const {
    return kit::guarded_value<COEDGE*>("COEDGE::previous", nullptr, [&]() -> COEDGE* {
        return live(this, "COEDGE::previous") ? static_cast<COEDGE*>(links_of(this).previous) : nullptr;
    });
}

REVBIT COEDGE::sense() const {
    return kit::guarded_value<REVBIT>("COEDGE::sense", FORWARD, [&]() -> REVBIT {
        const kit_node* n = live(this, "COEDGE::sense");
        return n && n->shape.Orientation() == TopAbs_REVERSED ? REVERSED : FORWARD;
    });
}

EDGE* COEDGE::edge() const {
    return kit::guarded_value<EDGE*>("COEDGE::edge", nullptr, [&]() -> EDGE* {
        const kit_node* n = live(this, "COEDGE::edge");
        if (!n) return nullptr;
        Links& l = links_of(this);
        // The edge is taken in forward orientation, so the coedges on both sides get the same
        // entity with the same start and end. Their own direction is told by COEDGE::sense.
        if (!l.first) l.first = kit::entity_of(n->body, kit::Kind::edge, n->shape.Oriented(TopAbs_FORWARD));
        return static_cast<EDGE*>(l.first);
    });
}

namespace {

// Both ends are found on the first call and kept in the node. A closed edge whose ends are one
// vertex gets the same entity twice, and an end without a vertex stays null.
VERTEX* edge_end(const EDGE* e, bool last, const char* where) {
    return kit::guarded_value<VERTEX*>(where, nullptr, [&]() -> VERTEX* {
        kit_node* n = const_cast<kit_node*>(live(e, where));
        if (!n) return nullptr;
        if (!n->children_made) {
            TopoDS_Vertex first, second;
            TopExp::Vertices(TopoDS::Edge(n->shape), first, second);
            if (!first.IsNull()) n->ends[0] = kit::entity_of(n->body, kit::Kind::vertex, first);
            if (!second.IsNull()) n->ends[1] = kit::entity_of(n->body, kit::Kind::vertex, second);
            n->children_made = true;
        }
        return static_cast<VERTEX*>(n->ends[last ? 1 : 0]);
    });
}

}  // namespace

namespace {

// Visiting the tree is what sets the parent links, down to the coedges; edges and vertices get no
// parent from it. Parts already built cost only the walk along their links.
void walk_all(const BODY* body) {
    for (LUMP* l = body->lump(); l; l = l->next())
        for (SHELL* s = l->shell(); s; s = s->next())
            for (FACE* f = s->face(); f; f = f->next())
                for (LOOP* p = f->loop(); p; p = p->next()) p->start();
}

}  // namespace

VERTEX* EDGE::start() const { return edge_end(this, false, "EDGE::start"); }
VERTEX* EDGE::end() const { return edge_end(this, true, "EDGE::end"); }

logical EDGE::has_curve() const {
    return kit::guarded_value<logical>("EDGE::has_curve", 0, [&]() -> logical {
        const kit_node* n = live(this, "EDGE::has_curve");
        // A degenerated edge, such as one at the pole of a sphere, has no curve in space.
        return n && !BRep_Tool::Degenerated(TopoDS::Edge(n->shape));
    });
}

APOINT* VERTEX::geometry() const {
    return kit::guarded_value<APOINT*>("VERTEX::geometry", nullptr, [&]() -> APOINT* {
        const kit_node* n = live(this, "VERTEX::geometry");
        // The point entity uses the vertex's own shape, and its kind alone makes its key different
        // from the vertex's.
        return n ? static_cast<APOINT*>(kit::entity_of(n->body, kit::Kind::point, n->shape)) : nullptr;
    });
}

position APOINT::coords() const {
    return kit::guarded_value<position>("APOINT::coords", position(), [&]() -> position {
        const kit_node* n = live(this, "APOINT::coords");
        if (!n) return position();
        // A loose point has no vertex behind it, so its coordinates come from the data it was
        // built with. Otherwise they are read from the vertex with its location applied.
        if (n->loose) return n->built->p;
        gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(n->shape));
        return position(p.X(), p.Y(), p.Z());
    });
}

// --- lists ----------------------------------------------------------------------------------

int ENTITY_LIST::add(ENTITY* entity) {
    if (!entity) return -1;
    // The count before insertion is the index of the new item. Adding A, B and A again returns 0,
    // 1 and 0, and the list keeps two items.
    auto [it, added] = index_.emplace(entity, count());
    if (added) items_.push_back(entity);
    return it->second;
}

int ENTITY_LIST::lookup(const ENTITY* entity) const {
    auto it = index_.find(entity);
    return it == index_.end() ? -1 : it->second;
}

ENTITY* ENTITY_LIST::operator[](int i) const {
    return i >= 0 && i < count() ? items_[static_cast<std::size_t>(i)] : nullptr;
}

// Past the last item it returns null and the cursor stays where it is, so items added later are
// still delivered.
ENTITY* ENTITY_LIST::next() { return cursor_ < items_.size() ? items_[cursor_++] : nullptr; }

void ENTITY_LIST::clear() {
    items_.clear();
    index_.clear();
    cursor_ = 0;
}

kit_counts kit_live_counts() {
    // Attribute and facet figures are kept elsewhere and filled into the copy, not into the shared
    // totals.
    kit_counts c = counts;
    c.attribs = kit_live_attribs();
    kit::add_facet_counts(c);
    return c;
}

logical operator==(const kit_counts& a, const kit_counts& b) {
    return a.bodies == b.bodies && a.entities == b.entities && a.dead == b.dead && a.loose == b.loose &&
           a.curves == b.curves && a.surfaces == b.surfaces && a.meshes == b.meshes &&
           a.refinements == b.refinements && a.templates == b.templates && a.managers == b.managers &&
           a.attribs == b.attribs;
}

// --- bodies on shapes -----------------------------------------------------------------------

namespace kit {

// The entity must be a body with a node; callers check that before they come here.
BodyData& data(const BODY* body) { return *kit_access::node(body)->data; }

const TopoDS_Shape& shape_of(const ENTITY* e) { return kit_access::node(e)->shape; }

BODY* make_body(const TopoDS_Shape& shape) {
    BODY* body = kit_access::new_body();
    // A null shape gives an empty body. The children of a compound each become a lump, while any
    // other shape becomes the only one.
    if (shape.IsNull()) return body;
    BodyData& d = data(body);
    BRep_Builder builder;
    if (shape.ShapeType() == TopAbs_COMPOUND) {
        for (TopoDS_Iterator it(shape); it.More(); it.Next()) builder.Add(d.shape, it.Value());
    } else {
        builder.Add(d.shape, shape);
    }
    kit_access::node(body)->shape = d.shape;
    return body;
}

ENTITY* entity_of(BODY* body, Kind kind, const TopoDS_Shape& sub, int index, const TopoDS_Shape& wire,
                  const TopoDS_Shape& face) {
    BodyData& d = data(body);
    // A coedge or pcurve is a use of an edge in a wire, so it is found by the wire and its
    // position there. Other kinds are found by their own TShape. Location and orientation are not
    // in the key, so one sub-shape reached through two parents is a single entity.
    bool on_wire = kind == Kind::coedge || kind == Kind::pcurve;
    const void* tshape = on_wire ? wire.TShape().get() : sub.TShape().get();
    Key key{tshape, kind, index};
    // The slot is taken before the entity is made, so one lookup serves both cases. If making it
    // throws, the empty slot must go, because later code follows the pointer in each slot without
    // a check.
    auto [it, added] = d.entities.try_emplace(key, nullptr);
    if (!added) {
        // The sub-shape as reached now: its orientation follows its parent's.
        kit_node* n = kit_access::node(it->second);
        // Copies only what changed: a shape's handles are counted.
        if (!n->shape.IsEqual(sub)) n->shape = sub;
        if (on_wire) {
            if (!n->wire.IsEqual(wire)) n->wire = wire;
            if (!n->face.IsEqual(face)) n->face = face;
        }
        return it->second;
    }
    ENTITY* e = nullptr;
    try {
        e = kit_access::new_entity(d, kind);
    } catch (...) {
        d.entities.erase(it);
        throw;
    }
    kit_node* n = kit_access::node(e);
    n->body = body;
    n->shape = sub;
    n->wire = wire;
    n->face = face;
    n->index = index;
    it->second = e;
    return e;
}

namespace {

// The carrier holds its edge or face alone, in no compound: nothing walks a carrier's lumps.
ENTITY* make_carried(const TopoDS_Shape& shape, Kind kind) {
    BODY* carrier = kit_access::new_body(true);
    kit_access::node(carrier)->shape = shape;
    // new_body counted the carrier as a body, but to the outside it is one loose entity. BODY's
    // destructor makes the opposite change.
    --counts.bodies;
    ++counts.loose;
    ENTITY* e = entity_of(carrier, kind, kind == Kind::edge ? shape.Oriented(TopAbs_FORWARD) : shape);
    note_loose(e);
    return e;
}

}  // namespace

EDGE* make_loose_edge(const TopoDS_Shape& edge) { return static_cast<EDGE*>(make_carried(edge, Kind::edge)); }
FACE* make_loose_face(const TopoDS_Shape& face) { return static_cast<FACE*>(make_carried(face, Kind::face)); }

bool is_carrier(const BODY* body) { return body && data(body).carrier; }

void adopt(BODY* body, ENTITY* e, Kind kind, const TopoDS_Shape& sub, int index, const TopoDS_Shape& wire,
           const TopoDS_Shape& face) {
    kit_node* n = kit_access::node(e);
    forget_loose(e);
    bool on_wire = kind == Kind::coedge || kind == Kind::pcurve;
    // The key has to be built just as entity_of builds it; otherwise a later walk would not find
    // the adopted entity and would make a second one for the same sub-shape.
    data(body).entities[Key{on_wire ? wire.TShape().get() : sub.TShape().get(), kind, index}] = e;
    n->loose = false;
    // The node was allocated by make_loose, not in this body's arena. With the loose mark gone,
    // this flag is what makes the ENTITY destructor delete it.
    n->heap = true;
    n->body = body;
    n->shape = sub;
    n->wire = wire;
    n->face = face;
    n->index = index;
    --counts.loose;
    ++counts.entities;
}

// Gives the position that LOOP::start would give this use, so the result can serve as the index of
// a coedge key. It is -1 when the wire does not hold the use.
int coedge_index(const TopoDS_Shape& wire, const TopoDS_Shape& face, const TopoDS_Shape& use) {
    std::vector<TopoDS_Shape> uses;
    if (!stored_in_order(TopoDS::Wire(wire), uses)) {
        uses.clear();
        BRepTools_WireExplorer walk;
        if (face.IsNull()) walk.Init(TopoDS::Wire(wire));
        else walk.Init(TopoDS::Wire(wire), TopoDS::Face(face));
        for (; walk.More(); walk.Next()) uses.push_back(walk.Current());
    }
    for (std::size_t k = 0; k < uses.size(); ++k)
        if (uses[k].IsEqual(use)) return int(k);
    return -1;
}

// Deletes only what no body owns, and returns false for the rest. The entity leaves the loose
// register before its memory is released.
bool delete_loose(ENTITY* entity) {
    kit_node* n = kit_access::node(entity);
    if (!n) return false;
    if (n->loose) {
        forget_loose(entity);
        kit_access::delete_loose_geometry(entity);
        return true;
    }
    if (n->kind == Kind::body && data(static_cast<BODY*>(entity)).failed) {
        forget_loose(entity);
        kit_access::delete_body(static_cast<BODY*>(entity));
        return true;
    }
    // The edge or face lives in its carrier's arena, so deleting the carrier destroys it too and
    // the pointer is gone afterwards.
    if ((n->kind == Kind::edge || n->kind == Kind::face) && is_carrier(n->body)) {
        forget_loose(entity);
        kit_access::delete_body(n->body);
        return true;
    }
    return false;
}

void count_curves(int delta) { counts.curves += delta; }
void count_surfaces(int delta) { counts.surfaces += delta; }

namespace {

// Puts a new shape in a body and carries its entities over. The image function says what an old
// sub-shape has become, with null for gone. With known set, its answer is taken as it stands;
// otherwise it must also occur in the new shape.
void commit(BODY* body, const TopoDS_Compound& shape, const std::function<TopoDS_Shape(const TopoDS_Shape&)>& image,
            bool known) {
    BodyData& d = data(body);
    TopTools_IndexedMapOfShape present;
    // What an old sub-shape is now, when it is still in the body.
    auto now_of = [&](const TopoDS_Shape& old) {
        TopoDS_Shape s = image(old);
        if (known || s.IsNull()) return s;
        // The map of the new shape is filled at the first need, so a commit with known images does
        // not pay for it.
        if (present.IsEmpty()) TopExp::MapShapes(shape, present);
        return present.Contains(s) ? s : TopoDS_Shape();
    };
    // The table is changed in place: dead entities leave it, moved ones are put back under
    // their new keys once every old key has been seen.
    std::vector<decltype(d.entities)::node_type> moved;
    moved.reserve(d.entities.size());
    // Room made first, so that no entity is lost when an image fails half way.
    d.dead.reserve(d.dead.size() + d.entities.size());
    auto die = [&](kit_node* n, ENTITY* e) {
        // The total goes up only when the mark is new, so an entity that was already dead is not
        // counted twice.
        if (!n->dead) ++counts.dead;
        n->dead = true;
        d.dead.push_back(e);
    };
    auto put_back = [&]() {
        for (auto& node : moved) {
            auto put = d.entities.insert(std::move(node));
            // Two entities on one sub-shape: the later one is dead.
            if (!put.inserted) die(kit_access::node(put.node.mapped()), put.node.mapped());
        }
        moved.clear();
    };
    try {
        for (auto it = d.entities.begin(); it != d.entities.end();) {
            ENTITY* e = it->second;
            kit_node* n = kit_access::node(e);
            bool on_wire = n->kind == Kind::coedge || n->kind == Kind::pcurve;
            TopoDS_Shape now = n->dead ? TopoDS_Shape() : now_of(on_wire ? n->wire : n->shape);
            TopoDS_Shape edge;
            // A coedge lives on only if both its wire and its edge do.
            if (!now.IsNull() && on_wire) edge = now_of(n->shape);
            if (now.IsNull() || (on_wire && edge.IsNull())) {
                die(n, e);
                it = d.entities.erase(it);
                continue;
            }
            if (on_wire) {
                n->wire = now;
                n->shape = edge;
                if (!n->face.IsNull()) n->face = now_of(n->face);
            } else {
                // Edges and curves stay in forward orientation, as COEDGE::edge stores them, so
                // their start and end do not swap when the new shape uses them reversed.
                bool forward = n->kind == Kind::edge || n->kind == Kind::curve;
                n->shape = now.Oriented(forward ? TopAbs_FORWARD : now.Orientation());
            }
            Key key{now.TShape().get(), it->first.kind, it->first.index};
            if (key == it->first) {
                ++it;
                continue;
            }
            // The following position is taken first, because extracting the entry makes its own
            // iterator invalid.
            auto next = std::next(it);
            moved.push_back(d.entities.extract(it));
            moved.back().key() = key;
            it = next;
        }
    } catch (...) {
        // The entries taken out so far go back before the exception leaves, so the table or the
        // dead list still owns each entity and the body's destructor can reach it.
        put_back();
        throw;
    }
    put_back();
    // The new table is filled apart and swapped in later, so an exception from an image call
    // leaves the old one whole. Faces no longer in the body lose their entry.
    std::map<const void*, Side> sides;
    for (auto& [tshape, side] : d.sides) {
        TopoDS_Shape now = now_of(side.shape);
        if (now.IsNull()) continue;
        Side moved = side;
        moved.shape = now;
        sides[now.TShape().get()] = moved;
    }
    // Old links may join entities that are no longer neighbours, so they are cleared for living
    // and dead alike. The navigation methods set them again on the next walk, when children_made
    // is false.
    auto unlink = [](ENTITY* e) {
        kit_node* n = kit_access::node(e);
        n->parent = n->first = n->next = n->previous = nullptr;
        n->ends[0] = n->ends[1] = nullptr;
        n->geometry = nullptr;
        n->children_made = false;
    };
    for (auto& [key, e] : d.entities) unlink(e);
    for (ENTITY* e : d.dead) unlink(e);
    d.sides = std::move(sides);
    // Runs after the entities have received their new shapes and keys, and before the body takes
    // its new shape.
    rekey_attributes(body);
    d.shape = shape;
    // The generation number tells that the shape has changed. The stored queries, rays and bound
    // were worked out from the old shape and are dropped with it.
    ++d.generation;
    d.queries.reset();
    d.rays.reset();
    d.has_bound = false;
    // The body's own node is not in the entity table, so the loop above did not reach it and its
    // shape and links are reset by hand.
    kit_node* b = kit_access::node(body);
    b->shape = shape;
    b->first = nullptr;
    b->children_made = false;
}

}  // namespace

void commit_shape(BODY* body, const TopoDS_Compound& shape,
                  const std::function<TopoDS_Shape(const TopoDS_Shape&)>& image) {
    // An image that does not occur in the new shape counts as gone, which costs one map of that
    // shape.
    commit(body, shape, image, false);
}

void commit_known_shape(BODY* body, const TopoDS_Compound& shape,
                        const std::function<TopoDS_Shape(const TopoDS_Shape&)>& image) {
    // The caller must return only sub-shapes of the new shape or null. Any other answer would keep
    // an entity alive on a shape outside the body.
    commit(body, shape, image, true);
}

}  // namespace kit
