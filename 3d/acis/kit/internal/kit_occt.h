// Inside the kit: entities on the kernel's shapes, the guard of every call, fault points.
// Only the kit's sources, its tests and benchmarks include this.
#pragma once

#include "../kit.h"

#include <GeomAbs_SurfaceType.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <memory_resource>
#include <new>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace kit {

enum class Kind { body, lump, shell, face, loop, coedge, edge, vertex, point, curve, surface, pcurve };

// What the body keeps of a face or edge beside the kernel's shape.
struct Side {
    TopoDS_Shape shape;
    int sides = 0;
    int cont = 0;
};

struct Key {
    const void* tshape;
    Kind kind;
    int index;  // the coedge's (and its pcurve's) place in its loop; 0 otherwise
    bool operator==(const Key& o) const { return tshape == o.tshape && kind == o.kind && index == o.index; }
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        // Shapes sit at aligned addresses: mix every bit in.
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.tshape);
        h ^= (std::uint64_t(k.kind) << 56) ^ (std::uint64_t(k.index) * 0x9e3779b97f4a7c15ull);
        h ^= h >> 31;
        h *= 0xbf58476d1ce4e5b9ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

struct BodyData;
struct AttribTable;
struct QueryCache;
struct RayCache;
struct FacetTable;

// The parts a loose entity was made of: its point or direction, its links and its sense.
struct Built {
    position p;
    vector v;
    ENTITY* link[4] = {nullptr, nullptr, nullptr, nullptr};
    REVBIT sense = FORWARD;
};

}  // namespace kit

struct kit_node {
    kit::Kind kind;
    BODY* body = nullptr;       // owning body; null for the body itself and loose entities
    kit::BodyData* data = nullptr;  // the body's own data, for a body
    TopoDS_Shape shape;         // the sub-shape as reached from its parent (oriented)
    TopoDS_Shape wire, face;    // a coedge's loop and face
    int index = 0;
    bool dead = false;
    // Links found once: the parent, the first child and the siblings.
    ENTITY* parent = nullptr;
    ENTITY* first = nullptr;
    ENTITY* next = nullptr;
    ENTITY* previous = nullptr;
    bool children_made = false;
    ENTITY* ends[2] = {nullptr, nullptr};  // an edge's start and end vertices, once found
    ENTITY* geometry = nullptr;            // an edge's curve or a face's surface, once found
    bool loose = false;  // an entity of no body, on its own node
    bool heap = false;   // made loose, then taken by its body: freed with delete
    std::unique_ptr<kit::Built> built;  // what a loose entity was made of
};

namespace kit {

struct BodyData {
    // The entities, freed with the body; a small body's stay in the first buffer.
    alignas(std::max_align_t) std::byte first_buffer[512];
    std::pmr::monotonic_buffer_resource arena{first_buffer, sizeof first_buffer};
    TopoDS_Compound shape;
    gp_Trsf pending;
    bool two_d = false;
    bool carrier = false;  // holds one loose edge: the edge belongs to no body
    bool failed = false;   // made on loose entities that gave no valid body
    std::unordered_map<Key, ENTITY*, KeyHash> entities;  // the live ones, by their sub-shape
    std::vector<ENTITY*> dead;  // dead entities stay with the body until it goes
    std::map<const void*, Side> sides;
    std::shared_ptr<AttribTable> attribs;  // made with the first attribute
    long generation = 0;  // raised by every new shape: caches of the body check it
    std::shared_ptr<QueryCache> queries;
    std::shared_ptr<RayCache> rays;
    std::shared_ptr<FacetTable> facets;  // meshes and faceting settings; never copied
    bool has_bound = false;  // the cached box, in the model's space
    double bound[6] = {0, 0, 0, 0, 0, 0};
};

}  // namespace kit

struct kit_access {
    static kit_node* node(const ENTITY* e) { return e ? e->node_ : nullptr; }
    // A carrier body (of one loose edge) has no compound.
    static BODY* new_body(bool carrier = false);
    static void delete_body(BODY* body);
    static ENTITY* new_entity(kit::BodyData& body, kit::Kind kind);
    static void attach(ENTITY* e, kit_node* n) { e->node_ = n; }
    // Gives a loose geometry entity its own node, counted and noted in the open frame.
    static void make_loose(ENTITY* e, kit::Kind kind);
    static void delete_loose_geometry(ENTITY* e) { delete e; }
    // A body's node and data, for a body made by its constructor.
    static void init_body(BODY* body, bool carrier);
    // An entity of a body's arena: its memory goes with the arena.
    static void destroy(ENTITY* e) {
        kit_node* n = e->node_;
        if (n->heap) {
            delete e;
            return;
        }
        e->~ENTITY();
        n->~kit_node();
    }
};

namespace kit {

BodyData& data(const BODY* body);
// A node fit for a query: there and alive; null after poisoning the frame otherwise.
const kit_node* live(const ENTITY* e, const char* where);
// The body of an entity, or the body itself.
BODY* body_of(const ENTITY* e);
const TopoDS_Shape& shape_of(const ENTITY* e);
// A body on the shape (a compound of lumps, or one lump that is wrapped).
BODY* make_body(const TopoDS_Shape& shape);
// The entity of a sub-shape of the body, made on first query.
ENTITY* entity_of(BODY* body, Kind kind, const TopoDS_Shape& sub, int index = 0,
                  const TopoDS_Shape& wire = TopoDS_Shape(), const TopoDS_Shape& face = TopoDS_Shape());
// Puts a new shape in the body. image(old) gives the shape an old sub-shape became, or a null
// shape when it went: the entities follow their sub-shapes or die, and so do the side records.
void commit_shape(BODY* body, const TopoDS_Compound& shape,
                  const std::function<TopoDS_Shape(const TopoDS_Shape&)>& image);
// The same when the caller knows the images are in the new shape: nothing is looked up.
void commit_known_shape(BODY* body, const TopoDS_Compound& shape,
                        const std::function<TopoDS_Shape(const TopoDS_Shape&)>& image);

// Errors: the first error poisons the open frame; its text is kept per number.
int frame_error();
outcome fail(int error, const char* where, const std::string& message = std::string());
// A point where a test may inject a fault; true when it fires (the error is recorded).
bool fault_point(const char* name);
bool started();
// KIT_SHARED_SUBSHAPE when the test check is on and a sub-shape is shared; 0 otherwise.
int check_sharing_if_asked();

// The guard of an exported call that returns an outcome.
template <class F>
outcome guarded(const char* name, F&& body) {
    if (int e = frame_error()) return outcome(e);
    if (fault_point(name)) return outcome(KIT_INJECTED_FAULT);
    try {
        outcome result = body();
        if (result.ok())
            if (int shared = check_sharing_if_asked()) return fail(shared, name);
        return result;
    } catch (const Standard_Failure& x) {
        return fail(KIT_KERNEL_FAILURE, name, x.GetMessageString() ? x.GetMessageString() : "");
    } catch (const std::bad_alloc&) {
        return fail(KIT_NO_MEMORY, name);
    } catch (const std::exception& x) {
        return fail(KIT_KERNEL_FAILURE, name, x.what());
    } catch (...) {
        return fail(KIT_UNKNOWN_EXCEPTION, name);
    }
}

// The guard of a call that returns a value: the neutral value on any failure.
template <class T, class F>
T guarded_value(const char* name, T neutral, F&& body) {
    T value = neutral;
    outcome result = guarded(name, [&]() -> outcome {
        value = body();
        return outcome(0);
    });
    return result.ok() ? value : neutral;
}

}  // namespace kit

namespace kit {
// Attributes: a body being deleted loses them first; a new shape moves them with their owners
// and loses those whose owner died (see kit_attrib.h).
void drop_attributes(BODY* body);
void rekey_attributes(BODY* body);
// Whether a frame is open; the end of the outermost one frees the attributes lost inside it.
bool in_frame();
void free_lost_attributes();

// make_body, and the body counted among the live ones (for the sharing check).
BODY* make_registered_body(const TopoDS_Shape& shape);

// Loose entities. An edge of no body lives in a carrier body of its own; a loose geometry
// entity has a node of its own. Both are noted in the open frame, which frees them if it fails.
EDGE* make_loose_edge(const TopoDS_Shape& edge);
FACE* make_loose_face(const TopoDS_Shape& face);
}  // namespace kit

class BRepBuilderAPI_ModifyShape;

namespace kit {
// A new registered body on what the modifier made of the body (a copy, a conversion), with
// its sides, transform, flags and copies of its attributes; the body stays as it was.
outcome copy_modified(BODY* body, BRepBuilderAPI_ModifyShape& made, const std::string& where, BODY*& copy);
bool is_carrier(const BODY* body);
// Gives an entity made loose to the body, under the key of its sub-shape.
void adopt(BODY* body, ENTITY* entity, Kind kind, const TopoDS_Shape& sub, int index = 0,
           const TopoDS_Shape& wire = TopoDS_Shape(), const TopoDS_Shape& face = TopoDS_Shape());
// The place of an edge use in its loop, in the order the loop's coedges are walked.
int coedge_index(const TopoDS_Shape& wire, const TopoDS_Shape& face, const TopoDS_Shape& use);
// Frees a loose entity (an edge's carrier, or a geometry entity); false for any other.
bool delete_loose(ENTITY* entity);
void note_loose(ENTITY* entity);
void forget_loose(ENTITY* entity);
// The live counts of splines: curves and surfaces of the kit's makers.
void count_curves(int delta);
void count_surfaces(int delta);
// A body made by the kit counted among the live ones; null stays null.
BODY* register_made_body(BODY* body);
// The shape's volume, signed by its solids' orientation.
double volume(const TopoDS_Shape& s);
// The same to a relative 1e-9 by Gauss-Kronrod, where the fixed rule of volume strays by more
// than a sliver along a tangent contact or a thousandth over a rational B-spline face holds.
double close_volume(const TopoDS_Shape& s);
// Planes, cylinders, cones, spheres and tori.
inline bool elementary(GeomAbs_SurfaceType t) {
    return t == GeomAbs_Plane || t == GeomAbs_Cylinder || t == GeomAbs_Cone || t == GeomAbs_Sphere || t == GeomAbs_Torus;
}
// A compound of the lumps, in order.
TopoDS_Compound compound_of(const std::vector<TopoDS_Shape>& lumps);
// The lumps of `whole`, in order, the one holding `face` given as a shell of its other faces (none
// when it had no other); false when no lump holds the face.
bool lumps_without_face(const TopoDS_Shape& whole, const TopoDS_Shape& face, std::vector<TopoDS_Shape>* lumps);
// A registered body and everything it holds deleted, out of any fault point.
void delete_registered_body(BODY* body);
// Whether a shell of the solid passes the kernel's check of a shell in its solid: its faces
// connected and none twice, every edge but a degenerate one met by two faces that run it the
// opposite ways. Made in one pass over the edges; a shell with an edge of more than two faces,
// or a face or edge neither forward nor reversed, is checked by the kernel's own.
bool shell_sound(const TopoDS_Shape& shell, const TopoDS_Shape& solid);
}  // namespace kit

namespace kit {
// The faceter's live meshes, refinements, templates and managers, added to the counts.
void add_facet_counts(kit_counts& counts);
}  // namespace kit
