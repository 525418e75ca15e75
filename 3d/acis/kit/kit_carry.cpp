// Carrying attributes from the inputs of an operation to its result through its history.
#include "internal/kit_attrib.h"

#include <BRepBuilderAPI_MakeShape.hxx>
#include <BRepTools_History.hxx>
#include <TopExp.hxx>
#include <TopTools_DataMapOfShapeShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <algorithm>
#include <map>
#include <unordered_map>

namespace {

// One owner of attributes among the inputs, and where its attributes go.
struct Owner {
    // images and targets run in parallel: the entity at k is where the sub-shape at k lives. An
    // owner without images loses its attributes in apply.
    ENTITY* entity;
    std::vector<ATTRIB*> attribs;
    std::vector<TopoDS_Shape> images;  // in the result's order
    std::vector<ENTITY*> targets;       // the images' entities in the result body
};

// For these kinds the kernel can report what a sub-shape became. The others, such as loops,
// coedges and curves, are carried only when their own sub-shape is still in the result.
bool has_history(kit::Kind kind) {
    return kind == kit::Kind::vertex || kind == kit::Kind::edge || kind == kit::Kind::face ||
           kind == kit::Kind::lump;
}

// The sub-shape that stands for the owner in the result's map.
const TopoDS_Shape& presence_shape(const kit_node* n) {
    return n->kind == kit::Kind::coedge || n->kind == kit::Kind::pcurve ? n->wire : n->shape;
}

// Presence first, whatever the history says; else the images still in the result.
void find_images(Owner& o, const TopTools_IndexedMapOfShape& result, const kit::Images& images) {
    const kit_node* n = kit_access::node(o.entity);
    // Left without images, so apply ends its attributes.
    if (n->dead) return;
    const TopoDS_Shape& shape = presence_shape(n);
    // A coedge needs both its wire and its edge in the result: the edge may live on in another
    // loop, and that would be a different coedge. A sub-shape still present is its own single
    // image.
    bool present = result.Contains(shape);
    if (present && (n->kind == kit::Kind::coedge || n->kind == kit::Kind::pcurve)) present = result.Contains(n->shape);
    if (present) {
        o.images.push_back(shape);
        return;
    }
    if (!has_history(n->kind)) return;
    std::vector<std::pair<int, TopoDS_Shape>> found;
    for (const TopoDS_Shape& image : images(shape)) {
        int index = result.FindIndex(image);
        if (index > 0) found.emplace_back(index, image);
    }
    // Map order makes the choice of the first image independent of the order in the history.
    // Images at 9, 4 and 9 become 4 and 9, the repeat being dropped below.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < found.size(); ++k)
        if (k == 0 || found[k].first != found[k - 1].first) o.images.push_back(found[k].second);
}

ENTITY* target_of(BODY* body, const kit_node* n, const TopoDS_Shape& image) {
    // A coedge is found by its recorded place and not by the image, which for it is only the wire.
    // Edges are looked up forward, as they were adopted.
    switch (n->kind) {
    case kit::Kind::coedge:
    case kit::Kind::pcurve: return kit::entity_of(body, n->kind, n->shape, n->index, n->wire, n->face);
    case kit::Kind::edge:
    case kit::Kind::curve: return kit::entity_of(body, n->kind, image.Oriented(TopAbs_FORWARD));
    default: return kit::entity_of(body, n->kind, image);
    }
}

// The owners of every input, blank first, each body's owners in their order.
std::vector<Owner> gather(const std::vector<BODY*>& inputs) {
    std::vector<Owner> owners;
    for (BODY* body : inputs) {
        std::vector<ATTRIB*> all = kit::attributes_in_order(body);
        for (ATTRIB* a : all) {
            // Compares with the last owner only, so it relies on the attributes of one owner
            // coming side by side.
            if (owners.empty() || owners.back().entity != a->owner()) owners.push_back(Owner{a->owner(), {}, {}, {}});
            owners.back().attribs.push_back(a);
        }
    }
    return owners;
}

// Rule 3: the input merged into an image another input already holds.
void merge_into(Owner& o, ENTITY* image) {
    // Listed before any call, because the merges below can add to or take from the image's own
    // list.
    std::vector<ATTRIB*> survivors;
    if (const kit::AttribList* list = kit::attrib_list(image, false))
        for (ATTRIB* a = list->first; a; a = a->next()) survivors.push_back(a);
    for (ATTRIB* a : o.attribs) {
        a->merge_owner(image, 1);
        // An attribute that neither moved nor ended in its own merge is ended here, so none stays
        // on the entity that goes.
        if (!a->is_lost() && a->owner() == o.entity) a->lose();
    }
    for (ATTRIB* a : survivors)
        if (!a->is_lost() && a->owner() == image) a->merge_owner(o.entity, 0);
}

// The first owner to reach an entity claims it, so the order of the owners is their rank. If a
// blank face and a tool face both become F, the blank's attributes move to F and the tool's are
// merged into it.
void apply(std::vector<Owner>& owners, BODY* result) {
    std::unordered_map<const ENTITY*, const Owner*> claimed;
    for (Owner& o : owners) {
        if (o.images.empty()) {
            for (ATTRIB* a : o.attribs) a->lose();
            continue;
        }
        ENTITY* first = o.targets.front();
        if (claimed.count(first)) {
            merge_into(o, first);
            continue;
        }
        claimed.emplace(first, &o);
        for (ATTRIB* a : o.attribs) a->move(first);
        // Further pieces not held by another input get split copies.
        for (std::size_t k = 1; k < o.targets.size(); ++k) {
            ENTITY* piece = o.targets[k];
            // A face split into P1, P2 and P3 moves its attributes to P1 and splits them onto P2
            // and P3, passing over a piece already claimed.
            if (!claimed.emplace(piece, &o).second) continue;
            for (ATTRIB* a : o.attribs)
                if (!a->is_lost() && a->owner() == first) a->split_owner(piece);
        }
    }
    (void)result;
}

// The face records of the inputs by the same rules: presence, else every image; the first
// input to reach an image keeps it.
std::map<const void*, kit::Side> carried_sides(const std::vector<BODY*>& inputs,
                                               const TopTools_IndexedMapOfShape& result, const kit::Images& images) {
    std::map<const void*, kit::Side> out;
    for (BODY* body : inputs)
        for (const auto& [tshape, side] : kit::data(body).sides) {
            std::vector<TopoDS_Shape> now;
            if (result.Contains(side.shape)) now.push_back(side.shape);
            else
                for (const TopoDS_Shape& image : images(side.shape))
                    if (result.Contains(image)) now.push_back(image);
            for (const TopoDS_Shape& image : now) {
                kit::Side moved = side;
                moved.shape = image;
                // Keyed by the address of the underlying shape, so orientation and location play
                // no part. The record holds the shape itself, which keeps that address valid.
                out.emplace(image.TShape().get(), moved);
            }
        }
    return out;
}

// The lists of the body's attributes under their owners' keys now, none lost.
void rekey_keeping(BODY* body) {
    // Keys follow the owner's sub-shape, which changes when a new shape is committed, so the lists
    // must be filed again before they are looked up.
    kit::BodyData& d = kit::data(body);
    if (!d.attribs) return;
    std::unordered_map<kit::Key, kit::AttribList, kit::KeyHash> lists;
    for (auto& [key, list] : d.attribs->lists)
        if (list.first) lists.emplace(kit::attrib_key(list.first->owner()), list);
    d.attribs->lists = std::move(lists);
}

}  // namespace

namespace kit {

// Holds the algorithm by reference, so it must outlive the result. The list returned may be reused
// by the next call: read it before asking again.
Images images_of(BRepBuilderAPI_MakeShape& algo) {
    return [&algo](const TopoDS_Shape& s) -> const TopTools_ListOfShape& { return algo.Modified(s); };
}

// Holds the history by handle and so keeps it alive by itself.
Images images_of(const opencascade::handle<BRepTools_History>& history) {
    return [history](const TopoDS_Shape& s) -> const TopTools_ListOfShape& { return history->Modified(s); };
}

Handle(BRepTools_History) history_of(const TopTools_ListOfShape& arguments, BRepBuilderAPI_MakeShape& algo) {
    Handle(BRepTools_History) history = new BRepTools_History();
    TopTools_IndexedMapOfShape result, inputs;
    TopExp::MapShapes(algo.Shape(), result);
    for (const TopoDS_Shape& argument : arguments)
        for (TopAbs_ShapeEnum type : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE, TopAbs_SOLID})
            TopExp::MapShapes(argument, type, inputs);
    // A sub-shape still in the result gets no record, one with images there gets each of them, and
    // one with neither is marked removed.
    for (int i = 1; i <= inputs.Extent(); ++i) {
        const TopoDS_Shape& s = inputs(i);
        if (result.Contains(s)) continue;
        bool imaged = false;
        for (const TopoDS_Shape& image : algo.Modified(s))
            if (result.Contains(image)) {
                history->AddModified(s, image);
                imaged = true;
            }
        if (!imaged) history->Remove(s);
    }
    return history;
}

// The inputs are not deleted, but their attributes are moved off them. The new body is registered
// only when all has succeeded.
BODY* carry_to_new_body(const std::vector<BODY*>& inputs, const TopoDS_Shape& result, const Images& images) {
    BODY* made = nullptr;
    outcome o = guarded("kit.carry", [&]() -> outcome {
        TopTools_IndexedMapOfShape present;
        TopExp::MapShapes(result, present);
        std::map<const void*, Side> sides = carried_sides(inputs, present, images);
        std::vector<Owner> owners = gather(inputs);
        for (Owner& o : owners)
            if (kit_access::node(o.entity)->kind != Kind::body) find_images(o, present, images);
        BODY* body = make_body(result);
        data(body).sides = std::move(sides);
        try {
            // Every entity and list the attributes go to is made before any attribute moves.
            for (Owner& o : owners) {
                const kit_node* n = kit_access::node(o.entity);
                if (n->kind == Kind::body) o.targets.push_back(body);
                for (const TopoDS_Shape& image : o.images) o.targets.push_back(target_of(body, n, image));
                // The result stands in as the body's image, or apply would take the body for gone
                // and end its attributes.
                if (n->kind == Kind::body) o.images.push_back(result);
                for (ENTITY* t : o.targets) attrib_list(t, true);
            }
            if (fault_point("kit.carry.apply")) {
                kit_access::delete_body(body);
                return outcome(KIT_INJECTED_FAULT);
            }
        } catch (...) {
            kit_access::delete_body(body);
            throw;
        }
        apply(owners, body);
        made = body;
        return outcome(0);
    });
    if (!o.ok()) return nullptr;
    return register_made_body(made);
}

outcome carry_onto_blank(BODY* blank, const std::vector<BODY*>& tools, const TopoDS_Compound& result,
                         const Images& images) {
    return guarded("kit.carry", [&]() -> outcome {
        std::vector<BODY*> inputs{blank};
        inputs.insert(inputs.end(), tools.begin(), tools.end());
        TopTools_IndexedMapOfShape present, old;
        TopExp::MapShapes(result, present);
        std::map<const void*, Side> sides = carried_sides(inputs, present, images);
        // Images are found before the commit, while the entities still hold their old sub-shapes.
        std::vector<Owner> owners = gather(inputs);
        for (Owner& o : owners)
            if (kit_access::node(o.entity)->kind != Kind::body) find_images(o, present, images);
        // Where each gone sub-shape of the blank goes: its first image, when still free.
        TopExp::MapShapes(data(blank).shape, old);
        // Map indices start at 1, hence the extra element. Sub-shapes the blank keeps are marked
        // first, so no other entity can follow onto them.
        std::vector<bool> claimed(present.Extent() + 1, false);
        for (int i = 1; i <= old.Extent(); ++i)
            if (int at = present.FindIndex(old(i))) claimed[at] = true;
        TopTools_DataMapOfShapeShape follow;
        for (int i = 1; i <= old.Extent(); ++i) {
            const TopoDS_Shape& s = old(i);
            TopAbs_ShapeEnum t = s.ShapeType();
            if (present.Contains(s) || !(t == TopAbs_VERTEX || t == TopAbs_EDGE || t == TopAbs_FACE || t == TopAbs_SOLID))
                continue;
            int best = 0;
            for (const TopoDS_Shape& image : images(s)) {
                int at = present.FindIndex(image);
                if (at > 0 && (best == 0 || at < best)) best = at;
            }
            // A face with images at 8 and 5 follows to 5. If two faces of the blank merge into
            // one, the earlier takes it and the later has nowhere to go, so its attributes are
            // merged instead.
            if (best > 0 && !claimed[best]) {
                claimed[best] = true;
                follow.Bind(s, present(best));
            }
        }
        if (fault_point("kit.carry.blank")) return outcome(KIT_INJECTED_FAULT);
        // The attributes wait outside while the entities move, so none is lost on the way.
        BodyData& d = data(blank);
        std::shared_ptr<AttribTable> table = std::move(d.attribs);
        d.attribs.reset();
        // Tells the commit where each old sub-shape goes: to itself when kept, to the image bound
        // above, or to a null shape when it is gone.
        commit_shape(blank, result, [&](const TopoDS_Shape& s) -> TopoDS_Shape {
            if (present.Contains(s)) return s;
            const TopoDS_Shape* to = follow.Seek(s);
            return to ? *to : TopoDS_Shape();
        });
        d.attribs = std::move(table);
        rekey_keeping(blank);
        d.sides = std::move(sides);
        // The blank's living owners keep what they have; its dead ones merge after them.
        std::stable_partition(owners.begin(), owners.end(), [&](const Owner& o) {
            const kit_node* n = kit_access::node(o.entity);
            return n->kind == Kind::body ? o.entity == blank : (n->body == blank && !n->dead);
        });
        for (Owner& o : owners) {
            const kit_node* n = kit_access::node(o.entity);
            if (n->kind == Kind::body) {
                o.targets.push_back(blank);
                o.images.push_back(result);
                continue;
            }
            if (n->body == blank && !n->dead) {
                // The living entity already stands on its first image, the lowest in the map and
                // the one it followed, so only the further pieces are looked up.
                o.targets.push_back(o.entity);
                for (std::size_t k = 1; k < o.images.size(); ++k) o.targets.push_back(target_of(blank, n, o.images[k]));
                continue;
            }
            for (const TopoDS_Shape& image : o.images) o.targets.push_back(target_of(blank, n, image));
        }
        for (Owner& o : owners)
            for (ENTITY* t : o.targets) attrib_list(t, true);
        apply(owners, blank);
        rekey_attributes(blank);
        // Last, because the tools' entities must exist until apply has moved, merged or ended
        // their attributes.
        for (BODY* tool : tools) delete_registered_body(tool);
        return outcome(0);
    });
}

}  // namespace kit
