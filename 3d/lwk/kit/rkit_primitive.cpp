// Primitives with their properties, the circular chains of references that gather them, the
// scene list, and transforms.
#include "internal/rkit_state.h"

#include <cmath>
#include <cstring>
#include <algorithm>

using rkit::state;
using rkit::status;

namespace {

// Each value is both the number LiPropertySetCallBack accepts and the subscript into a property's
// callbacks. They are not flags to combine: 3 is refused.
enum { COPY = 1, CREATE = 2, DEFAULT = 4 };

// The property values of p are laid out slot, words, slot, words...
uint32_t* find_value(rkit::Primitive& p, uint32_t slot)
{
    // Slots stand in the order in which they were first stored, so the search steps from header to
    // header. With slot 2 of 3 words and slot 5 of 1 word the array is 2, a, b, c, 5, d: looking
    // for 5 goes from i = 0 to i = 4 and returns the address of d. This relies on a slot's word
    // count never changing while values of it are stored.
    size_t i = 0;
    const rkit::Sparse<uint32_t>& values = p.rare->properties;
    while (i < values.size()) {
        const uint32_t s = values[i];
        const size_t w = size_t(state().properties.items[s].words);
        // edit() is called only on a hit, so a search that finds nothing leaves the primitive's
        // rare data as it was.
        if (s == slot)
            return &p.rare.edit().properties[i + 1];
        i += w + 1;
    }
    return nullptr;
}

// Sets one property value, overwriting it in place if the slot is already there, else appending
// slot and words. The handle must be live, as the result of find is used unchecked, and words must
// hold as many 32-bit words as the property declares.
void store_value(LiPrimitive primitive, uint32_t slot, const uint32_t* words)
{
    rkit::Primitive* p = state().primitives.find(primitive);
    const int32_t n = state().properties.items[slot].words;
    if (uint32_t* w = find_value(*p, slot)) {
        std::memcpy(w, words, size_t(n) * 4);
        return;
    }
    rkit::Sparse<uint32_t>& values = p->rare.edit().properties;
    values.push_back(slot);
    values.insert(values.end(), words, words + n);
}

// Copies the vertex data of count vertices from the records; false for a record of another
// kind or an unknown token, or without positions.
bool take_data(rkit::Primitive& p, size_t count, int32_t tokens, const int32_t* token, const _data* records)
{
    // Nothing here can check the length of a record: each must hold 3 * count doubles. If a token
    // comes twice, the later record replaces the earlier one.
    if (tokens < 1 || !token || !records)
        return false;
    for (int32_t t = 0; t < tokens; t++) {
        if (records[t].type != LI_DATA_TRIPLES || !records[t].value.p)
            return false;
        const double* v = static_cast<const double*>(records[t].value.p);
        if (token[t] == LI_TOKEN_POSITION)
            p.positions.assign(v, v + 3 * count);
        else if (token[t] == LI_TOKEN_NORMAL)
            p.rare.edit().normals.assign(v, v + 3 * count);
        else
            return false;
    }
    // Normals alone are not enough. A false result may leave p partly filled, so the callers drop
    // it instead of storing it.
    return !p.positions.empty();
}

// Cuts one face (its loops as vertex indices) into the primitive's triangles; a vertex without
// texture coordinates takes its coordinates in the face's plane (a polygon makes them when
// asked: they are not kept).
void cut_face(rkit::Primitive& p, const std::vector<std::vector<uint32_t>>& loops, std::vector<uint8_t>& placed)
{
    // The points are addresses inside p.positions, which must not be resized until triangulate has
    // returned.
    std::vector<std::vector<const double*>> points(loops.size());
    // triangulate numbers the points through all loops in order, and flat turns those numbers back
    // into vertices of the primitive. For an outline 4, 7, 9, 8 with a hole 1, 2, 3, its number 5
    // is vertex 2.
    std::vector<uint32_t> flat;
    for (size_t j = 0; j < loops.size(); j++)
        for (uint32_t v : loops[j]) {
            points[j].push_back(&p.positions[3 * size_t(v)]);
            flat.push_back(v);
        }
    std::vector<uint32_t> triangles;
    std::vector<double> plane;
    // A face whose outline has no area adds no triangles and places no vertex; the primitive
    // itself is still made.
    if (!rkit::triangulate(points, triangles, plane))
        return;
    if (p.type == 1)
        p.triangles.reserve(triangles.size());
    for (uint32_t t : triangles)
        p.triangles.push_back(flat[t]);
    // A polygon leaves here with its uv empty, which is what makes uv_of work the coordinates out.
    // It also passes an empty placed, so the loop below must not be reached for it.
    if (p.type == 1)
        return;
    // plane holds two doubles for each entry of flat. A vertex shared by several faces keeps the
    // coordinates of the first one that placed it, so the order of the faces matters.
    for (size_t q = 0; q < flat.size(); q++)
        if (!placed[flat[q]]) {
            placed[flat[q]] = 1;
            p.rare.edit().uv[2 * size_t(flat[q])] = plane[2 * q];
            p.rare.edit().uv[2 * size_t(flat[q]) + 1] = plane[2 * q + 1];
        }
}

} // namespace

// Stores a new primitive and runs the create callback of every property.
LiPrimitive rkit::add_primitive(rkit::Primitive&& p)
{
    rkit::State& k = state();
    // Stored before the callbacks run, since they are given the handle and may look the primitive
    // up or set values on it.
    const LiPrimitive h = k.primitives.add(std::move(p));
    // A callback may set values on the primitive, never declare properties.
    for (size_t i = 0; i < k.properties.items.size(); i++)
        if (k.properties.live[i])
            if (const auto fn = reinterpret_cast<LiPropertyCreate>(k.properties.items[i].callbacks[CREATE]))
                fn(h);
    // Set last, so that a status left behind by a callback does not pass for the result of the
    // creation.
    status(LI_STATUS_OK);
    return h;
}

namespace {

// Shared by polygons (type 1, at least 3 points) and polylines (type 2, at least 2). Only a
// polygon is cut into triangles.
LiPrimitive create(const char* call, int32_t type, int32_t count, int32_t tokens, const int32_t* token,
                   const _data* records)
{
    if (!rkit::ready(call))
        return 0;
    const int32_t least = type == 1 ? 3 : 2;
    rkit::Primitive p;
    p.type = type;
    // The range of count is tested before take_data is reached, so a negative count is never
    // turned into a size.
    if (count < least || count > (1 << 26) || !take_data(p, size_t(count), tokens, token, records)) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    if (type == 1) {
        // The polygon is a single loop without holes that uses its vertices in order: 0, 1, 2 up
        // to count - 1.
        std::vector<std::vector<uint32_t>> face(1, std::vector<uint32_t>(size_t(count)));
        for (int32_t i = 0; i < count; i++)
            face[0][size_t(i)] = uint32_t(i);
        std::vector<uint8_t> placed;
        cut_face(p, face, placed);
    }
    return rkit::add_primitive(std::move(p));
}

} // namespace

// Finds or makes a property by name. The size of a value is fixed here, between 1 and 64 words of
// 32 bits.
LiProperty LiPrimitiveDeclareProperty(const char* name, int32_t words, int32_t mode)
{
    if (!rkit::ready("LiPrimitiveDeclareProperty"))
        return 0;
    if (!name || !*name || words < 1 || words > 64) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    rkit::State& k = state();
    // A name declared again gives the first handle back, and the words and mode of the later call
    // are ignored. Declared with 4 words and then with 8, it stays at 4, so values already stored
    // can still be walked by find_value.
    for (LiHandle h : k.properties.handles())
        if (k.properties.find(h)->name == name)
            return h;
    rkit::Property p;
    p.name = name;
    p.words = words;
    p.mode = mode;
    return k.properties.add(std::move(p));
}

// A null callback takes the earlier one away, since every use tests for null first. A create
// callback is not run for primitives that exist already.
LiStatus LiPropertySetCallBack(LiProperty property, int32_t number, LiFunction callback)
{
    if (!rkit::ready("LiPropertySetCallBack"))
        return state().last;
    rkit::Property* p = state().properties.find(property);
    if (!p)
        return status(LI_STATUS_BAD_HANDLE);
    // number becomes a subscript below, so anything but the three known values must stop here.
    if (number != COPY && number != CREATE && number != DEFAULT)
        return status(LI_STATUS_BAD_ARGUMENT);
    p->callbacks[number] = callback;
    return LI_STATUS_OK;
}

// Stores a value given as a record. The record carries no length: the declared number of words is
// read from it.
LiStatus LiPrimitiveSetProperty(LiPrimitive primitive, LiProperty property, const _data* value)
{
    if (!rkit::ready("LiPrimitiveSetProperty"))
        return state().last;
    rkit::State& k = state();
    const int64_t slot = k.properties.slot(property);
    if (!k.primitives.find(primitive) || slot < 0)
        return status(LI_STATUS_BAD_HANDLE);
    if (!value || value->type != LI_DATA_RECORD || !value->value.p)
        return status(LI_STATUS_BAD_ARGUMENT);
    store_value(primitive, uint32_t(slot), static_cast<const uint32_t*>(value->value.p));
    return LI_STATUS_OK;
}

// Looks for the value stored on the primitive first, then asks the property's default callback,
// and reports not found if there is neither.
LiStatus LiPrimitiveGetProperty(LiPrimitive primitive, LiProperty property, _data* value)
{
    if (!rkit::ready("LiPrimitiveGetProperty"))
        return state().last;
    rkit::State& k = state();
    const int64_t slot = k.properties.slot(property);
    rkit::Primitive* p = k.primitives.find(primitive);
    // Answered ahead of the slot test below, because the bounds come from the primitive's surface
    // and not from its stored property values.
    if (p && property == LI_PROPERTY_BOUNDS) {
        if (!value)
            return status(LI_STATUS_BAD_ARGUMENT);
        if (p->rare->surface->kind == rkit::SURFACE_NONE)
            return status(LI_STATUS_NOT_FOUND);
        value->type = LI_DATA_POINTER;
        value->value.p = p->rare.edit().surface.edit().bounds;
        return status(LI_STATUS_OK);
    }
    if (!p || slot < 0)
        return status(LI_STATUS_BAD_HANDLE);
    if (!value)
        return status(LI_STATUS_BAD_ARGUMENT);
    if (uint32_t* w = find_value(*p, uint32_t(slot))) {
        // The caller gets the address of the stored words themselves, the same ones store_value
        // writes to, so writing through it changes the property.
        value->type = LI_DATA_RECORD;
        value->value.p = w;
        return LI_STATUS_OK;
    }
    const auto fn = reinterpret_cast<LiPropertyDefault>(k.properties.items[size_t(slot)].callbacks[DEFAULT]);
    if (!fn)
        return status(LI_STATUS_NOT_FOUND);
    // What the callback puts in value goes to the caller only; it is not stored here, so the next
    // call asks the callback again.
    fn(primitive, value);
    return LI_STATUS_OK;
}

LiPrimitive LiPrimitiveCreatePolygon(int32_t count, int32_t tokens, const int32_t* token, const _data* records)
{
    return create("LiPrimitiveCreatePolygon", 1, count, tokens, token, records);
}

// Builds a mesh from faces that may have holes: loops gives the number of loops of each face,
// counts the vertices of each loop, and indices the vertices of all loops in a row. The sizes are
// summed and checked first, then each face is cut in turn.
LiPrimitive LiPrimitiveCreateMesh(int32_t faces, const uint32_t* loops, const uint32_t* counts, const uint32_t* indices,
                                  int32_t tokens, const int32_t* token, const _data* records)
{
    if (!rkit::ready("LiPrimitiveCreateMesh"))
        return 0;
    constexpr uint64_t most = uint64_t(1) << 26;
    if (faces < 1 || uint64_t(faces) > most || !counts || !indices) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    // The loops and their vertex counts, checked before any index is read.
    uint64_t nloops = 0, nindices = 0;
    // Without loops every face has exactly one. The total is tested after each addition, so the
    // 64-bit sum cannot wrap, and counts is read only for loops that are known to exist.
    for (int32_t f = 0; f < faces; f++) {
        const uint64_t n = loops ? loops[f] : 1;
        if (n < 1 || n > most) {
            status(LI_STATUS_BAD_ARGUMENT);
            return 0;
        }
        nloops += n;
        if (nloops > most) {
            status(LI_STATUS_BAD_ARGUMENT);
            return 0;
        }
    }
    for (uint64_t q = 0; q < nloops; q++) {
        if (counts[q] < 3) {
            status(LI_STATUS_BAD_ARGUMENT);
            return 0;
        }
        nindices += counts[q];
        if (nindices > most) {
            status(LI_STATUS_BAD_ARGUMENT);
            return 0;
        }
    }
    uint32_t nv = 0;
    for (uint64_t q = 0; q < nindices; q++)
        nv = std::max(nv, indices[q] + 1);
    if (nv == 0 || nv > most) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    rkit::Primitive p;
    p.type = 3;
    if (!take_data(p, nv, tokens, token, records)) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    // Sized before any face is cut, because cut_face writes into uv by vertex number.
    p.rare.edit().uv.assign(2 * size_t(nv), 0);
    std::vector<uint8_t> placed(nv, 0);
    // c and v move along together, one loop at a time. With loops 2, 1 and counts 4, 3, 3, the
    // first face takes indices 0 to 3 as its outline and 4 to 6 as its hole, and the second face
    // takes 7 to 9.
    const uint32_t* c = counts;
    const uint32_t* v = indices;
    for (int32_t f = 0; f < faces; f++) {
        std::vector<std::vector<uint32_t>> face(loops ? loops[f] : 1);
        for (auto& loop : face) {
            loop.assign(v, v + *c);
            v += *c++;
        }
        // A lone triangle needs no cutting and keeps its indices as given. Its vertices count as
        // placed: those no earlier face has placed stay at 0, 0 even if a later polygon shares
        // them.
        if (face.size() == 1 && face[0].size() == 3) {
            p.triangles.insert(p.triangles.end(), face[0].begin(), face[0].end());
            for (uint32_t q : face[0])
                placed[q] = 1;
            continue;
        }
        cut_face(p, face, placed);
    }
    return rkit::add_primitive(std::move(p));
}

LiPrimitive LiPrimitiveCreatePolyLine(int32_t count, int32_t tokens, const int32_t* token, const _data* records)
{
    return create("LiPrimitiveCreatePolyLine", 2, count, tokens, token, records);
}

// Copies the primitive, then rebuilds its property values one by one. Create callbacks do not run
// for a copy, as it does not go through add_primitive.
LiPrimitive LiPrimitiveCopy(LiPrimitive primitive)
{
    if (!rkit::ready("LiPrimitiveCopy"))
        return 0;
    rkit::State& k = state();
    const rkit::Primitive* source = k.primitives.find(primitive);
    if (!source) {
        status(LI_STATUS_BAD_HANDLE);
        return 0;
    }
    rkit::Primitive copy = *source;
    // The values are taken out so that the loop below decides on each. A property whose copy
    // callback stores nothing is then absent from the copy.
    if (copy.rare.held())
        copy.rare.edit().properties.clear();
    // A copy of its own, taken before add: from there on the loop depends neither on source nor on
    // what the callbacks do to the original's values.
    const std::vector<uint32_t> values = source->rare->properties;
    const LiPrimitive h = k.primitives.add(std::move(copy));
    // A property with a copy callback is copied by it, any other word for word.
    for (size_t i = 0; i < values.size();) {
        const uint32_t slot = values[i];
        const rkit::Property& p = k.properties.items[slot];
        const auto fn = reinterpret_cast<LiPropertyCopy>(p.callbacks[COPY]);
        if (fn)
            fn(primitive, h);
        else
            store_value(h, slot, &values[i + 1]);
        i += size_t(p.words) + 1;
    }
    status(LI_STATUS_OK);
    return h;
}

// Removes the primitive only. References to it stay in their chains and go on returning its
// handle.
LiStatus LiPrimitiveDestroy(LiPrimitive primitive)
{
    if (!rkit::ready("LiPrimitiveDestroy"))
        return state().last;
    if (!state().primitives.remove(primitive))
        return status(LI_STATUS_BAD_HANDLE);
    state().epoch++;
    return LI_STATUS_OK;
}

LiStatus LiPrimitiveSetSidedness(LiPrimitive primitive, int32_t sides)
{
    if (!rkit::ready("LiPrimitiveSetSidedness"))
        return state().last;
    rkit::Primitive* p = state().primitives.find(primitive);
    if (!p)
        return status(LI_STATUS_BAD_HANDLE);
    if (sides != 1 && sides != 2)
        return status(LI_STATUS_BAD_ARGUMENT);
    // Changes to sides, placement or the chains count up epoch; material and texture space count
    // up assignment instead.
    p->sides = int8_t(sides);
    state().epoch++;
    return LI_STATUS_OK;
}

// Places the primitive by a transform; the handle 0 takes the placement away. A nonzero handle
// that is not found is an error and changes nothing.
LiStatus LiPrimitiveSetTransform(LiPrimitive primitive, LiTransform transform)
{
    if (!rkit::ready("LiPrimitiveSetTransform"))
        return state().last;
    rkit::Primitive* p = state().primitives.find(primitive);
    const rkit::Transform* t = state().transforms.find(transform);
    if (!p || (transform && !t))
        return status(LI_STATUS_BAD_HANDLE);
    p->transformed = t != nullptr;
    state().epoch++;
    // The held() test keeps a call that only clears the placement from calling edit() on a
    // primitive with no rare data.
    if (t)
        p->rare.edit().placement.set(t->m);
    else if (p->rare.held())
        p->rare.edit().placement.reset();
    return LI_STATUS_OK;
}

// Only the handle is kept, and 0 takes the material off.
LiStatus LiPrimitiveSetMaterial(LiPrimitive primitive, LiMaterial material)
{
    if (!rkit::ready("LiPrimitiveSetMaterial"))
        return state().last;
    rkit::Primitive* p = state().primitives.find(primitive);
    if (!p || (material && !state().materials.find(material)))
        return status(LI_STATUS_BAD_HANDLE);
    p->material = material;
    state().assignment++;
    return LI_STATUS_OK;
}

LiStatus LiPrimitiveSetTextureSpace(LiPrimitive primitive, LiShader space)
{
    if (!rkit::ready("LiPrimitiveSetTextureSpace"))
        return state().last;
    rkit::Primitive* p = state().primitives.find(primitive);
    const rkit::Shader* s = state().shaders.find(space);
    if (!p || (space && !s))
        return status(LI_STATUS_BAD_HANDLE);
    // A shader of any other class is refused, though its handle is good; 0 takes the space off.
    if (s && s->shader_class != LI_SHADER_TEXTURE_SPACE)
        return status(LI_STATUS_BAD_ARGUMENT);
    if (space || p->rare.held())
        p->rare.edit().space = space;
    state().assignment++;
    return LI_STATUS_OK;
}

LiReference LiPrimitiveReferenceCreate(LiPrimitive primitive)
{
    if (!rkit::ready("LiPrimitiveReferenceCreate"))
        return 0;
    rkit::State& k = state();
    if (!k.primitives.find(primitive)) {
        status(LI_STATUS_BAD_HANDLE);
        return 0;
    }
    rkit::Reference r;
    r.primitive = primitive;
    const LiReference h = k.references.add(std::move(r));
    rkit::Reference* n = k.references.find(h);
    // A new reference is a circle of one, its own next and previous. The code that walks or
    // splices chains thus never meets an empty link.
    n->next = n->previous = h;
    n->chain = k.new_chain();
    return h;
}

// Joins the whole chain of reference behind the last element of list and returns list. With list 0
// the reference is returned unchanged, which lets a caller build a list from nothing in a loop.
LiReference LiPrimitiveReferenceAppend(LiReference list, LiReference reference)
{
    if (!rkit::ready("LiPrimitiveReferenceAppend"))
        return 0;
    rkit::State& k = state();
    rkit::Reference* r = k.references.find(reference);
    if (!r || (list && !k.references.find(list))) {
        status(LI_STATUS_BAD_HANDLE);
        return 0;
    }
    if (!list)
        return reference;
    uint64_t a = k.references.find(list)->chain, b = r->chain;
    // Splicing a circle into itself would break it in two: in A, B, C, appending C to A would
    // leave C pointing at itself and A, B as a circle of their own.
    if (a == b) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    // The smaller chain takes the other's label, so that a reference already in the list's
    // chain is found at once.
    LiReference from = reference;
    // After this a is the label that stays and b the one that goes. With 3 references in the list
    // and 5 in the other chain, the list's 3 are relabelled. Which chain is relabelled has no
    // effect on the order of the result.
    if (k.chain_size[a] < k.chain_size[b])
        std::swap(a, b), from = list;
    LiReference q = from;
    // Runs while the two circles are still apart; after the splice the same walk would go through
    // both.
    do {
        rkit::Reference* n = k.references.find(q);
        n->chain = a;
        q = n->next;
    } while (q != from);
    // The size of b has to be added before drop_chain gives the label up.
    k.chain_size[a] += k.chain_size[b];
    k.epoch++;
    k.drop_chain(b);
    // Splice: the list's last reference is followed by the reference's chain.
    rkit::Reference* l = k.references.find(list);
    // Both ends are read before any link is written. With list A1, A2 and reference B1, B2 the
    // ends are A2 and B2, and the four writes give A1, A2, B1, B2 and back to A1. If reference is
    // B2, its circle is opened there and the result is A1, A2, B2, B1.
    const LiReference list_last = l->previous, reference_last = r->previous;
    k.references.find(list_last)->next = reference;
    r->previous = list_last;
    k.references.find(reference_last)->next = list;
    l->previous = reference_last;
    return list;
}

// Destroys the whole circle that list belongs to, whichever of its references is given, and with
// primitives equal to 1 the primitives as well.
LiStatus LiPrimitiveReferenceDestroy(LiReference list, int32_t primitives)
{
    if (!rkit::ready("LiPrimitiveReferenceDestroy"))
        return state().last;
    rkit::State& k = state();
    if (!k.references.find(list))
        return status(LI_STATUS_BAD_HANDLE);
    k.drop_chain(k.references.find(list)->chain);
    LiReference q = list;
    do {
        const rkit::Reference* r = k.references.find(q);
        // Read before the reference is removed, since r must not be used afterwards. The loop ends
        // by comparing handles, so it does not need list to be alive any more.
        const LiReference next = r->next;
        if (primitives == 1)
            k.primitives.remove(r->primitive);
        k.references.remove(q);
        q = next;
    } while (q != list);
    if (k.scene == list)
        k.scene = 0;
    k.epoch++;
    return LI_STATUS_OK;
}

LiPrimitive LiPrimitiveReferenceGetPrimitive(LiReference reference)
{
    if (!rkit::ready("LiPrimitiveReferenceGetPrimitive"))
        return 0;
    const rkit::Reference* r = state().references.find(reference);
    if (!r) {
        status(LI_STATUS_BAD_HANDLE);
        return 0;
    }
    return r->primitive;
}

// The chain is circular, so the last reference leads back to the first: a caller walking it must
// stop on meeting its starting handle, not on 0.
LiReference LiPrimitiveReferenceGetNext(LiReference reference)
{
    if (!rkit::ready("LiPrimitiveReferenceGetNext"))
        return 0;
    const rkit::Reference* r = state().references.find(reference);
    if (!r) {
        status(LI_STATUS_BAD_HANDLE);
        return 0;
    }
    return r->next;
}

LiReference LiPrimitiveListCreate(int32_t count, const LiPrimitive* primitives)
{
    if (!rkit::ready("LiPrimitiveListCreate"))
        return 0;
    rkit::State& k = state();
    if (count < 1 || !primitives) {
        status(LI_STATUS_BAD_ARGUMENT);
        return 0;
    }
    // All handles are checked before the first reference is made, so a bad one leaves no
    // half-built chain behind.
    for (int32_t i = 0; i < count; i++)
        if (!k.primitives.find(primitives[i])) {
            status(LI_STATUS_BAD_HANDLE);
            return 0;
        }
    // Turned off during the nested calls and then put back to its former value, not simply to
    // true, so a caller that had it off keeps it off.
    const bool journal = k.journal;
    k.journal = false;
    LiReference list = 0;
    // The first pass appends to 0 and gets the new reference back as the list. A primitive given
    // twice gets two references, each a separate element of the chain.
    for (int32_t i = 0; i < count; i++)
        list = LiPrimitiveReferenceAppend(list, LiPrimitiveReferenceCreate(primitives[i]));
    k.journal = journal;
    status(LI_STATUS_OK);
    return list;
}

// Makes list the scene; 0 leaves no scene.
LiStatus LiPrimitiveListSet(LiReference list)
{
    if (!rkit::ready("LiPrimitiveListSet"))
        return state().last;
    if (list && !state().references.find(list))
        return status(LI_STATUS_BAD_HANDLE);
    state().scene = list;
    state().epoch++;
    return LI_STATUS_OK;
}

// The handle is looked up on each call, so a scene whose reference is not found reads as 0.
LiReference rkit_scene(void) { return state().references.find(state().scene) ? state().scene : 0; }

// Returns the full number of vertices whatever room is, so a caller can pass null first to learn
// the size and then call again with a buffer of three doubles for each vertex. An unknown handle
// gives -1.
int32_t rkit_primitive_vertices(LiPrimitive primitive, double* positions, int32_t room)
{
    const rkit::Primitive* p = state().primitives.find(primitive);
    if (!p)
        return -1;
    const int32_t n = int32_t(p->positions.size() / 3);
    if (positions)
        std::memcpy(positions, p->positions.data(), size_t(std::min(n, room)) * 3 * sizeof(double));
    return n;
}

// Gives 0 for a primitive made without normals, unlike the -1 of an unknown handle.
int32_t rkit_primitive_normals(LiPrimitive primitive, double* normals, int32_t room)
{
    const rkit::Primitive* p = state().primitives.find(primitive);
    if (!p)
        return -1;
    const int32_t n = int32_t(p->rare->normals.size() / 3);
    if (normals)
        std::memcpy(normals, p->rare->normals.data(), size_t(std::min(n, room)) * 3 * sizeof(double));
    return n;
}

int32_t rkit_primitive_sidedness(LiPrimitive primitive)
{
    const rkit::Primitive* p = state().primitives.find(primitive);
    return p ? p->sides : -1;
}

LiStatus rkit_primitive_transform(LiPrimitive primitive, double matrix[16])
{
    const rkit::Primitive* p = state().primitives.find(primitive);
    if (!p)
        return LI_STATUS_BAD_HANDLE;
    static const rkit::Transform identity;
    // A primitive without a placement reports the identity, so the caller gets a usable matrix in
    // either case.
    std::memcpy(matrix, p->transformed ? p->matrix() : identity.m, 16 * sizeof(double));
    return LI_STATUS_OK;
}

int32_t rkit_primitive_triangles(LiPrimitive primitive, uint32_t* triples, int32_t room)
{
    const rkit::Primitive* p = state().primitives.find(primitive);
    if (!p)
        return -1;
    const int32_t n = int32_t(p->triangles.size() / 3);
    // room counts triangles, not indices: with 10 triangles and room for 4, 12 indices are written
    // and 10 is returned. A negative room writes nothing.
    if (triples)
        std::memcpy(triples, p->triangles.data(), size_t(std::max(0, std::min(n, room))) * 3 * sizeof(uint32_t));
    return n;
}

LiMaterial rkit_primitive_material(LiPrimitive primitive)
{
    const rkit::Primitive* p = state().primitives.find(primitive);
    return p ? p->material : 0;
}

LiTransform LiTransformCreate(void)
{
    if (!rkit::ready("LiTransformCreate"))
        return 0;
    return state().transforms.add(rkit::Transform{});
}

// Adds a rotation on top of what the transform already does: the new matrix is multiplied from the
// left, so points go through the earlier transform first. The axis may have any length but zero.
LiStatus LiTransformRotateAxis(LiTransform transform, const double point[3], const double axis[3], double degrees)
{
    if (!rkit::ready("LiTransformRotateAxis"))
        return state().last;
    rkit::Transform* t = state().transforms.find(transform);
    if (!t)
        return status(LI_STATUS_BAD_HANDLE);
    if (!point || !axis || !std::isfinite(degrees))
        return status(LI_STATUS_BAD_ARGUMENT);
    const double n = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // Written as a negation so that a length that is not a number is refused along with zero;
    // isfinite stops an axis so long that its square overflows.
    if (!(n > 0) || !std::isfinite(n))
        return status(LI_STATUS_BAD_ARGUMENT);
    const double x = axis[0] / n, y = axis[1] / n, z = axis[2] / n;
    const double a = degrees * std::acos(-1.0) / 180, c = std::cos(a), s = std::sin(a), d = 1 - c;
    // Rotation about the axis through point, rows of a matrix acting on column points.
    const double r[3][3] = {{c + x * x * d, x * y * d - z * s, x * z * d + y * s},
                            {y * x * d + z * s, c + y * y * d, y * z * d - x * s},
                            {z * x * d - y * s, z * y * d + x * s, c + z * z * d}};
    double m[16] = {};
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++)
            m[4 * i + j] = r[i][j];
        // The translation that keeps point where it is. For 90 degrees about z through (1, 0, 0),
        // the rotation takes the point to (0, 1, 0), so the translation is (1, -1, 0); the point
        // (2, 0, 0) then goes to (0, 2, 0) and on to (1, 1, 0).
        m[4 * i + 3] = point[i] - (r[i][0] * point[0] + r[i][1] * point[1] + r[i][2] * point[2]);
    }
    m[15] = 1;
    // The product needs its own array, because each column of t->m is read again for every row.
    double out[16];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            double v = 0;
            for (int q = 0; q < 4; q++)
                v += m[4 * i + q] * t->m[4 * q + j];
            out[4 * i + j] = v;
        }
    std::memcpy(t->m, out, sizeof out);
    return LI_STATUS_OK;
}

// Primitives are not visited here, so their transformed flag stays as it was set.
LiStatus LiTransformDestroy(LiTransform transform)
{
    if (!rkit::ready("LiTransformDestroy"))
        return state().last;
    return state().transforms.remove(transform) ? LI_STATUS_OK : status(LI_STATUS_BAD_HANDLE);
}
