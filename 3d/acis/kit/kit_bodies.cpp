// Decisions kept here:
// - Atomicity. A failed call leaves every input as it was: a result is committed only on
//   success.
// - Memory. The kernel uses its plain malloc manager; a sanitizer build refuses any other.
#include "internal/kit_attrib.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Iterator.hxx>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

bool modeller_started = false;
bool logging_on = true;
bool check_sharing = false;
// Each registered body is in this list until it is deleted. The sharing check and
// kit_delete_all_bodies go through these pointers, so a body must leave the list before it is
// freed.
std::vector<BODY*> live_bodies;

struct Option {
    const char* name;
    std::string value;
};
Option options[] = {{"tight_sphere_box", "off"}, {"tight_torus_box", "off"}, {"trim_faces", "on"}};

outcome not_started(const char* where) { return kit::fail(KIT_NOT_STARTED, where); }

BODY* register_body(BODY* body) {
    live_bodies.push_back(body);
    return body;
}

// Erases by pointer value, so a body that is not listed changes nothing.
void forget_body(BODY* body) { std::erase(live_bodies, body); }

// Every sub-shape of the body, once each, with their shared shapes.
void add_subshapes(const TopoDS_Shape& shape, std::set<const void*>& seen, bool& shared) {
    // The map tells shapes apart by shared shape and location, not by orientation: a face's seam
    // edge, met forward and reversed, is one entry and does not count as shared.
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, map);
    std::set<const void*> mine;
    for (int i = 1; i <= map.Extent(); ++i) {
        const void* t = map(i).TShape().get();
        // The same shared shape under two locations is used twice in the body.
        if (!mine.insert(t).second || seen.count(t)) shared = true;
    }
    // The set grows from call to call, which is how sharing between bodies shows: a vertex
    // recorded for the first body sets the flag when the second is walked.
    seen.insert(mine.begin(), mine.end());
}

}  // namespace

namespace kit {

bool started() { return modeller_started; }

// Returns 0 while the check is off. When on, it walks each sub-shape of each live body, so its
// cost grows with the whole model.
int check_sharing_if_asked() {
    if (!check_sharing) return 0;
    std::set<const void*> seen;
    bool shared = false;
    for (BODY* b : live_bodies) add_subshapes(data(b).shape, seen, shared);
    return shared ? KIT_SHARED_SUBSHAPE : 0;
}

BODY* make_registered_body(const TopoDS_Shape& shape) {
    // A shape that holds one of its sub-shapes twice (a sweep's maker shares its ends) is taken
    // as a copy of its own: the body's entities are one to a sub-shape.
    std::set<const void*> seen;
    // The set starts empty here, so only repeats within this one shape lead to a copy; sharing
    // with other live bodies is not looked at.
    bool shared = false;
    if (!shape.IsNull()) add_subshapes(shape, seen, shared);
    if (shared) return register_body(make_body(BRepBuilderAPI_Copy(shape).Shape()));
    return register_body(make_body(shape));
}

// Null passes straight through, which keeps null pointers off the live list.
BODY* register_made_body(BODY* body) { return body ? register_body(body) : nullptr; }

void delete_registered_body(BODY* body) {
    forget_body(body);
    kit_access::delete_body(body);
}

}  // namespace kit

outcome api_start_modeller(int) {
    return kit::guarded("api_start_modeller", []() -> outcome {
#ifdef ZV_SANITIZE
        // Unset or "0" passes; another value, such as "1", is refused before the flag is set, so
        // calls that need a started modeller keep failing.
        const char* manager = std::getenv("MMGT_OPT");
        if (manager && std::strcmp(manager, "0") != 0)
            return kit::fail(KIT_MEMORY_MANAGER, "api_start_modeller");
#endif
        modeller_started = true;
        return outcome(0);
    });
}

outcome api_body(BODY*& body) {
    return kit::guarded("api_body", [&]() -> outcome {
        if (!kit::started()) return not_started("api_body");
        body = register_body(kit_access::new_body());
        return outcome(0);
    });
}

outcome api_note_state(DELTA_STATE*& state) {
    return kit::guarded("api_note_state", [&]() -> outcome {
        if (!kit::started()) return not_started("api_note_state");
        state = nullptr;  // nothing is logged
        return outcome(0);
    });
}

outcome api_logging(logical on) {
    return kit::guarded("api_logging", [&]() -> outcome {
        if (!kit::started()) return not_started("api_logging");
        logging_on = on != 0;
        return outcome(0);
    });
}

outcome api_set_str_option(const char* name, const char* value) {
    return kit::guarded("api_set_str_option", [&]() -> outcome {
        // No started modeller is asked for here, so options may be set before api_start_modeller.
        if (!name || !value) return kit::fail(KIT_BAD_ARGUMENT, "api_set_str_option");
        for (Option& o : options)
            if (std::strcmp(o.name, name) == 0) {
                // The value is checked only once the name has matched, so an unknown name is
                // reported as such whatever its value. The comparison is exact: "ON" is refused
                // and the old value stays.
                if (std::strcmp(value, "on") != 0 && std::strcmp(value, "off") != 0)
                    return kit::fail(KIT_BAD_OPTION_VALUE, "api_set_str_option", name);
                o.value = value;
                return outcome(0);
            }
        return kit::fail(KIT_UNKNOWN_OPTION, "api_set_str_option", name);
    });
}

// The pointer returned looks into the option's own string, so it must not be kept across a later
// api_set_str_option for that option. Null means a null or unknown name.
const char* kit_str_option(const char* name) {
    for (const Option& o : options)
        if (name && std::strcmp(o.name, name) == 0) return o.value.c_str();
    return nullptr;
}

// The spline packages keep no state of their own.
void bs2_curve_init() {}
void bs2_curve_term() {}
void bs3_curve_init() {}
void bs3_curve_term() {}
void bs3_surface_init() {}
void bs3_surface_term() {}

namespace {

// A body with all its entities; an entity inside a body is refused.
outcome delete_top(const char* name, ENTITY* entity) {
    return kit::guarded(name, [&]() -> outcome {
        if (!kit::started()) return not_started(name);
        kit_node* n = kit_access::node(entity);
        if (!n) return kit::fail(KIT_BAD_ARGUMENT, name);
        // Loose entities are tried first, because the kind test below would refuse those that are
        // not bodies.
        if (kit::delete_loose(entity)) return outcome(0);
        if (n->kind != kit::Kind::body) return kit::fail(KIT_NOT_TOP_LEVEL, name);
        // The cast holds only because the kind was tested just above.
        BODY* body = static_cast<BODY*>(entity);
        forget_body(body);
        kit_access::delete_body(body);
        return outcome(0);
    });
}

}  // namespace

outcome api_delent(ENTITY* entity) { return delete_top("api_delent", entity); }
outcome api_del_entity(ENTITY* entity) { return delete_top("api_del_entity", entity); }

namespace kit {

// Needs a finished `made` that was built from this body's shape, since sides and attribute owners
// are all found in the copy through its ModifiedShape. `copy` is written last, so a failure leaves
// the caller's pointer alone.
outcome copy_modified(BODY* body, BRepBuilderAPI_ModifyShape& made, const std::string& where, BODY*& copy) {
    const kit::BodyData& from = kit::data(body);
    if (kit::fault_point((where + ".shape").c_str())) return outcome(KIT_INJECTED_FAULT);
    std::map<const void*, kit::Side> sides;
    for (const auto& [tshape, side] : from.sides) {
        kit::Side moved = side;
        moved.shape = made.ModifiedShape(side.shape);
        // Sides are keyed by shared-shape address, so each needs a new key taken from its image;
        // the source's key would find nothing in the copy.
        sides[moved.shape.TShape().get()] = moved;
    }
    if (kit::fault_point((where + ".sides").c_str())) return outcome(KIT_INJECTED_FAULT);
    // Commit: nothing above touched the source or left anything behind.
    BODY* result = kit::make_body(made.Shape());
    kit::BodyData& to = kit::data(result);
    to.sides = std::move(sides);
    // The pending transform is carried over, not applied: the copied shape is still in the
    // source's own space.
    to.pending = from.pending;
    to.two_d = from.two_d;
    try {
        // Maps each attribute owner to its counterpart: the body to the new body, a dead entity to
        // null, and others by kind, index and the images of their shape, wire and face. Null
        // shapes are passed on as they are, having no image to look up.
        kit::copy_attributes(body, [&](const ENTITY* owner) -> ENTITY* {
            const kit_node* o = kit_access::node(owner);
            if (o->kind == kit::Kind::body) return result;
            if (o->dead) return nullptr;
            auto in_copy = [&](const TopoDS_Shape& s) { return s.IsNull() ? s : made.ModifiedShape(s); };
            return kit::entity_of(result, o->kind, in_copy(o->shape), o->index, in_copy(o->wire), in_copy(o->face));
        });
        // This exit returns instead of throwing, so the catch below does not run and the half-made
        // body has to be deleted here.
        if (kit::fault_point((where + ".attribs").c_str())) {
            kit_access::delete_body(result);
            return outcome(KIT_INJECTED_FAULT);
        }
    } catch (...) {
        // The body is not registered yet, so it is deleted without touching the live list.
        kit_access::delete_body(result);
        throw;
    }
    copy = register_body(result);
    return outcome(0);
}

}  // namespace kit

outcome api_copy_body(BODY* body, BODY*& copy) {
    return kit::guarded("api_copy_body", [&]() -> outcome {
        if (!kit::started()) return not_started("api_copy_body");
        kit_node* n = kit_access::node(body);
        if (!n || n->kind != kit::Kind::body) return kit::fail(KIT_BAD_ARGUMENT, "api_copy_body");
        // The flags copy the geometry but not the mesh, so curves and surfaces are duplicated too
        // and the copy carries no triangulation.
        BRepBuilderAPI_Copy deep(kit::data(body).shape, Standard_True, Standard_False);
        if (!deep.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, "api_copy_body");
        return kit::copy_modified(body, deep, "api_copy_body", copy);
    });
}

outcome api_body_to_2d(BODY* body) {
    return kit::guarded("api_body_to_2d", [&]() -> outcome {
        if (!kit::started()) return not_started("api_body_to_2d");
        kit_node* n = kit_access::node(body);
        if (!n || n->kind != kit::Kind::body) return kit::fail(KIT_BAD_ARGUMENT, "api_body_to_2d");
        // Only the flag changes, not the shape; copy_modified hands it on to copies.
        kit::data(body).two_d = true;
        return outcome(0);
    });
}

void kit_test_check_sharing(logical on) { check_sharing = on != 0; }

void kit_delete_all_bodies() {
    // A copy: each deletion takes its body off the list.
    const std::vector<BODY*> all = live_bodies;
    // Deletion goes through api_delent, so it needs a started modeller; otherwise each body is
    // refused and stays listed.
    for (BODY* b : all) api_delent(b);
}
