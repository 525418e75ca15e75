// Attributes: the base class, the side tables that hold them, lookup, classes and free lists.
#include "internal/kit_attrib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Keeps the attributes of entities in doubly linked lists, one per owner, and supplies the method
// tables, class registry and block allocator that attribute classes use. An owner in a body has
// its list in that body's table under a key taken from its shape; any other owner has it in a
// process-wide map under its own address. The lookup, attach and unlink steps all go through
// list_of, so they depend on the owner's key being the one its list was stored under. Losing an
// attribute unlinks it at once, but inside a frame its deletion waits for free_lost_attributes.
int ENTITY_TYPE = 1;
int ATTRIB_TYPE = 2;
restore_def* ATTRIB_subclasses = nullptr;

namespace {

// Numbers 1 and 2 are the kit's own, so the first class registered gets 3 and the next 4. A number
// is not given back when its class unregisters. The plain constant initialiser matters: it is in
// place before any static restore_def is constructed.
int next_type = 3;
// Counts constructed attributes not yet destroyed, so lost ones waiting for the end of a frame are
// still included.
long live_attribs = 0;
// Attributes lost inside a frame, freed at the end of the outermost one.
std::vector<ATTRIB*> lost_in_frame;

// The lists of owners outside any body.
std::unordered_map<const ENTITY*, kit::AttribList>& loose_lists() {
    static std::unordered_map<const ENTITY*, kit::AttribList> lists;
    return lists;
}

bool in_body(const kit_node* n) { return n && (n->kind == kit::Kind::body || n->body); }

// Finds the list of an owner; with make false a missing list gives null and nothing is created.
// The pointer stays good while other lists are added or erased, since unordered_map does not move
// its elements, but not once this list itself is erased.
kit::AttribList* list_of(const ENTITY* owner, bool make) {
    const kit_node* n = kit_access::node(owner);
    if (!in_body(n)) {
        auto& lists = loose_lists();
        if (!make) {
            auto it = lists.find(owner);
            return it == lists.end() ? nullptr : &it->second;
        }
        return &lists[owner];
    }
    kit::BodyData& d = kit::data(kit::body_of(owner));
    if (!d.attribs) {
        if (!make) return nullptr;
        d.attribs = std::make_shared<kit::AttribTable>();
    }
    auto& lists = d.attribs->lists;
    kit::Key key = kit::attrib_key(owner);
    if (!make) {
        auto it = lists.find(key);
        return it == lists.end() ? nullptr : &it->second;
    }
    auto [it, added] = lists.try_emplace(key);
    // The number is set once, when the list is made, and gives the unordered table a repeatable
    // order. An owner whose list was erased and made again gets a new number and so moves to the
    // end.
    if (added) it->second.seq = d.attribs->next_seq++;
    return &it->second;
}

void erase_list(const ENTITY* owner) {
    const kit_node* n = kit_access::node(owner);
    if (!in_body(n)) {
        loose_lists().erase(owner);
        return;
    }
    kit::BodyData& d = kit::data(kit::body_of(owner));
    if (d.attribs) d.attribs->lists.erase(kit::attrib_key(owner));
}

// Entry k is tested at level k + 2, the first level below ATTRIB. With {7, -1, -1, -1} only
// identity(2) has to equal 7; with four times -1 every attribute matches.
bool matches(const ATTRIB* a, const int types[4]) {
    for (int k = 0; k < 4; ++k)
        if (types[k] != -1 && a->identity(k + 2) != types[k]) return false;
    return true;
}

}  // namespace

struct kit_attrib_access {
    static void attach(ATTRIB* a, ENTITY* owner) {
        kit::AttribList* list = list_of(owner, true);
        a->owner_ = owner;
        a->previous_ = list->last;
        a->next_ = nullptr;
        if (list->last) list->last->next_ = a;
        else list->first = a;
        list->last = a;
    }
    // Closes the list over the attribute and clears its owner and links, so a second call does
    // nothing. The list is found through the owner's present key, which is why the owner is
    // cleared last.
    static void unlink(ATTRIB* a) {
        if (!a->owner_) return;
        kit::AttribList* list = list_of(a->owner_, false);
        if (list) {
            if (a->previous_) a->previous_->next_ = a->next_;
            else list->first = a->next_;
            if (a->next_) a->next_->previous_ = a->previous_;
            else list->last = a->previous_;
            // An emptied list is erased from its table, so a caller holding a pointer to it has to
            // look it up again.
            if (!list->first) erase_list(a->owner_);
        }
        a->owner_ = nullptr;
        a->previous_ = a->next_ = nullptr;
    }
    static void lose(ATTRIB* a) {
        // A second loss inside one frame would queue the attribute twice, and it would then be
        // deleted twice.
        if (a->lost_) return;
        // Saved first because unlink clears the links.
        ATTRIB* next = a->next_;
        unlink(a);
        a->lost_ = true;
        // An iteration may step on from the lost attribute while its memory waits.
        a->next_ = next;
        if (kit::in_frame()) lost_in_frame.push_back(a);
        else destroy(a);
    }
    static void destroy(ATTRIB* a) { delete a; }
    // Off its list without a word to the attribute: its owner is going.
    static void forget(ATTRIB* a) {
        a->owner_ = nullptr;
        a->previous_ = a->next_ = nullptr;
    }
    static ATTRIB* next_raw(const ATTRIB* a) { return a->next_; }
    // Every attribute of one owner appended to another's, in order, as move would.
    static void move_all(ENTITY* from, ENTITY* to) {
        kit::AttribList* source = list_of(from, false);
        if (!source || !source->first || from == to) return;
        kit::AttribList* target = list_of(to, true);
        // The head and tail are copied out because erase_list destroys the record that source
        // points at.
        kit::AttribList moved = *source;
        erase_list(from);
        // The links inside the chain stay as they are; only the owners are rewritten and the two
        // chains joined. A target holding A, B and a source holding C, D give A, B, C, D. No
        // attribute is notified.
        for (ATTRIB* a = moved.first; a; a = a->next_) a->owner_ = to;
        if (target->last) {
            target->last->next_ = moved.first;
            moved.first->previous_ = target->last;
        } else {
            target->first = moved.first;
        }
        target->last = moved.last;
    }
};

namespace kit {

AttribList* attrib_list(const ENTITY* owner, bool make) { return list_of(owner, make); }

void move_attributes(ENTITY* from, ENTITY* to) { kit_attrib_access::move_all(from, to); }

// Entities with the same underlying TShape and kind share a key, whatever their location or
// orientation, which a TShape does not hold. Coedges and pcurves are told apart by their index
// within the wire's TShape.
Key attrib_key(const ENTITY* owner) {
    const kit_node* n = kit_access::node(owner);
    if (n->kind == Kind::body) return Key{owner, Kind::body, 0};
    // A dead owner keeps its list under itself until its attributes are lost.
    if (n->dead) return Key{owner, n->kind, -1};
    if (n->kind == Kind::coedge || n->kind == Kind::pcurve) return Key{n->wire.TShape().get(), n->kind, n->index};
    return Key{n->shape.TShape().get(), n->kind, 0};
}

AttribTable::~AttribTable() {
    for (auto& [key, list] : lists)
        for (ATTRIB* a = list.first; a;) {
            ATTRIB* next = kit_attrib_access::next_raw(a);
            // With the owner cleared, the destructor's check_destroy does not unlink, which would
            // look the list up in the table now being destroyed. The next attribute is read before
            // this, as forget clears the links.
            kit_attrib_access::forget(a);
            kit_attrib_access::destroy(a);
            a = next;
        }
}

static std::vector<AttribList*> lists_in_order(BodyData& d) {
    std::vector<AttribList*> out;
    if (!d.attribs) return out;
    out.reserve(d.attribs->lists.size());
    for (auto& [key, list] : d.attribs->lists)
        if (list.first) out.push_back(&list);
    std::sort(out.begin(), out.end(), [](const AttribList* a, const AttribList* b) { return a->seq < b->seq; });
    return out;
}

// Returns a snapshot, lists by their sequence number and attributes in attached order, so that
// callers may lose or move attributes while walking it.
std::vector<ATTRIB*> attributes_in_order(BODY* body) {
    std::vector<ATTRIB*> out;
    for (AttribList* list : lists_in_order(data(body)))
        for (ATTRIB* a = list->first; a; a = a->next()) out.push_back(a);
    return out;
}

std::vector<ENTITY*> attribute_owners_in_order(BODY* body) {
    std::vector<ENTITY*> out;
    for (AttribList* list : lists_in_order(data(body))) out.push_back(list->first->owner());
    return out;
}

void drop_attributes(BODY* body) {
    BodyData& d = data(body);
    if (!d.attribs) return;
    for (ATTRIB* a : attributes_in_order(body)) a->lose();
    // What a class kept from lose goes with the table.
    d.attribs.reset();
}

// Files each list again under the key its owner has now, and is needed once owners' shapes have
// changed, or lookups would miss the old entries. Copying a list record copies its sequence number
// too, so the order across owners is kept.
void rekey_attributes(BODY* body) {
    BodyData& d = data(body);
    if (!d.attribs) return;
    std::unordered_map<Key, AttribList, KeyHash> lists;
    std::vector<ATTRIB*> orphans;
    for (auto& [key, list] : d.attribs->lists) {
        if (!list.first) continue;
        ENTITY* owner = list.first->owner();
        lists.emplace(attrib_key(owner), list);
        if (owner->is_dead())
            for (ATTRIB* a = list.first; a; a = a->next()) orphans.push_back(a);
    }
    d.attribs->lists = std::move(lists);
    // Attributes of dead owners are lost only after the new table is in place, because lose finds
    // the list through the owner's new key.
    for (ATTRIB* a : orphans) a->lose();
}

void free_lost_attributes() {
    std::vector<ATTRIB*> lost;
    // Swapped out first, because each destructor searches lost_in_frame and may erase from it,
    // which would upset a loop running over that same vector.
    lost.swap(lost_in_frame);
    for (ATTRIB* a : lost) kit_attrib_access::destroy(a);
}

void transform_attributes(BODY* body, const transf& t) {
    for (ATTRIB* a : attributes_in_order(body)) a->trans_owner(t);
}

// Copies are attached in the order of the originals, so each copied owner lists them alike. An
// attribute is left out when its owner has no counterpart or make_copy returns null.
void copy_attributes(BODY* from, const std::function<ENTITY*(const ENTITY*)>& owner_in_copy) {
    for (ATTRIB* a : attributes_in_order(from)) {
        ENTITY* owner = owner_in_copy(a->owner());
        if (!owner) continue;
        ATTRIB* copy = a->make_copy();
        if (copy) copy->move(owner);
    }
}

}  // namespace kit

// --- methods --------------------------------------------------------------------------------

METHOD_ARGS::~METHOD_ARGS() = default;

METHOD_ID::METHOD_ID(const char* name, const char* arg_type)
    : name_(name ? name : ""), arg_type_(arg_type ? arg_type : "") {}

// Both parts count, so one name with two argument types makes two separate methods.
logical METHOD_ID::operator==(const METHOD_ID& other) const {
    return name_ == other.name_ && arg_type_ == other.arg_type_;
}

void METHOD_TABLE::add_method(const METHOD_ID& id, METHOD_FUNCTION function) {
    for (auto& entry : entries_)
        if (entry.first == id) {
            entry.second = function;
            return;
        }
    entries_.emplace_back(id, function);
}

METHOD_FUNCTION METHOD_TABLE::find(const METHOD_ID& id) const {
    for (const auto& entry : entries_)
        if (entry.first == id) return entry.second;
    return nullptr;
}

// --- ATTRIB ---------------------------------------------------------------------------------

ATTRIB::ATTRIB(ENTITY* owner) {
    if (owner) kit_attrib_access::attach(this, owner);
    ++live_attribs;
}

ATTRIB::~ATTRIB() {
    // Runs again here after a derived destructor has called it; the second run finds no owner and
    // no queue entry, so it changes nothing.
    check_destroy();
    // Attributes hung on this one go with it.
    if (!loose_lists().empty())
        while (kit::AttribList* list = list_of(this, false)) {
            if (!list->first) {
                erase_list(this);
                break;
            }
            ATTRIB* first = list->first;
            first->lose();
            // A class that kept itself from lose goes all the same.
            kit::AttribList* still = list_of(this, false);
            if (still && still->first == first) {
                kit_attrib_access::unlink(first);
                kit_attrib_access::destroy(first);
            }
        }
    --live_attribs;
}

void ATTRIB::check_destroy() {
    if (owner_) kit_attrib_access::unlink(this);
    // An attribute deleted before its frame ends leaves the queue, or free_lost_attributes would
    // delete it again.
    if (lost_) {
        auto it = std::find(lost_in_frame.begin(), lost_in_frame.end(), this);
        if (it != lost_in_frame.end()) lost_in_frame.erase(it);
    }
}

// Levels 0 and 1 both give ATTRIB_TYPE and anything above gives -1. A negative level counts on
// upwards into ENTITY, so -1 asks for ENTITY::identity(0).
int ATTRIB::identity(int level) const {
    if (level == 0 || level == ATTRIB_LEVEL) return ATTRIB_TYPE;
    if (level < 0) return ENTITY::identity(level + 1);
    if (level > ATTRIB_LEVEL) return -1;
    return ENTITY::identity(level);
}

void ATTRIB::move(ENTITY* new_owner) {
    // A lost attribute cannot be put back on an owner, and a move to the present owner keeps its
    // place in the list instead of sending it to the end.
    if (lost_ || new_owner == owner_) return;
    // The new list is made before this one is left, so a failure leaves the attribute in place.
    if (new_owner) list_of(new_owner, true);
    kit_attrib_access::unlink(this);
    if (new_owner) kit_attrib_access::attach(this, new_owner);
}

void ATTRIB::roll_notify(int, ENTITY*) {}
// With this default an attribute is not carried onto a copied body; a class that should be carried
// overrides it.
ATTRIB* ATTRIB::make_copy() const { return nullptr; }

void ATTRIB::debug_ent(FILE* fp) const {
    if (!fp) return;
    std::fprintf(fp, "%s attribute of %s\n", type_name(), owner_ ? owner_->type_name() : "no owner");
}

void ATTRIB::copy_scan(ENTITY_LIST&) const {}
ATTRIB* ATTRIB::copy_data(ENTITY_LIST&) const { return nullptr; }
void ATTRIB::fix_pointers(ENTITY* array[]) { fix_common(array); }
int ATTRIB::call_method(const METHOD_ID&, const METHOD_ARGS&) { return 0; }
void ATTRIB::lose() { kit_attrib_access::lose(this); }
int ATTRIB::lookup(const ENTITY_LIST& list) const { return list.lookup(this); }
void ATTRIB::apply_transform(const transf&, ENTITY_LIST&) {}
void ATTRIB::split_owner(ENTITY*) {}
void ATTRIB::merge_owner(ENTITY*, logical) {}
void ATTRIB::trans_owner(const transf&) {}
void ATTRIB::copy_common(ENTITY_LIST&, const ATTRIB*) {}
void ATTRIB::fix_common(ENTITY*[]) {}
void ATTRIB::fixup_copy(ATTRIB*) const {}

ATTRIB* find_attrib(const ENTITY* owner, int type, int subtype, int subsubtype, int level5) {
    if (!owner) return nullptr;
    const kit::AttribList* list = list_of(owner, false);
    const int types[4] = {type, subtype, subsubtype, level5};
    for (ATTRIB* a = list ? list->first : nullptr; a; a = a->next())
        if (matches(a, types)) return a;
    return nullptr;
}

ATTRIB* find_next_attrib(const ATTRIB* after, int type, int subtype, int subsubtype, int level5) {
    if (!after) return nullptr;
    const int types[4] = {type, subtype, subsubtype, level5};
    ATTRIB* a = after->next();
    // Lost ones on the way are skipped: they only keep the place of the iteration.
    while (a && a->is_lost()) a = a->next();
    for (; a; a = a->next())
        if (matches(a, types)) return a;
    return nullptr;
}

logical is_of_type(const ENTITY* entity, int type, int level) { return entity && entity->identity(level) == type; }

long kit_live_attribs() { return live_attribs; }

// --- registration ---------------------------------------------------------------------------

restore_def::restore_def(restore_def*& parent_subclasses, const char* save_id, int* type_number,
                         restore_function restore, restore_def*& own_subclasses)
    : parent_(&parent_subclasses), save_id_(save_id), type_(type_number), restore_(restore),
      subclasses_(&own_subclasses) {
    *type_ = next_type++;
    // Kept in the order the classes load.
    restore_def** at = parent_;
    while (*at) at = &(*at)->next_;
    *at = this;
}

restore_def::~restore_def() {
    // Walks the links rather than the objects, so the head of the parent's list is removed in the
    // same way as a later entry.
    for (restore_def** at = parent_; *at; at = &(*at)->next_)
        if (*at == this) {
            *at = next_;
            break;
        }
}

// Walks the chain from its end, the class directly under ATTRIB, down to the most derived. For
// {"b", "a"} it finds "a" among ATTRIB_subclasses, then "b" among the subclasses of "a". Of two
// siblings with the same identifier the later registered wins; an empty chain gives null.
const restore_def* find_restore_def(const char* const* chain, int count) {
    const restore_def* found = nullptr;
    restore_def* list = ATTRIB_subclasses;
    for (int i = count - 1; i >= 0; --i) {
        found = nullptr;
        for (restore_def* d = list; d; d = d->next())
            if (chain[i] && std::strcmp(d->save_id(), chain[i]) == 0) found = d;
        if (!found) return nullptr;
        list = found->subclasses();
    }
    return found;
}

// --- free lists -----------------------------------------------------------------------------

namespace {

std::vector<kit_free_list*>& free_lists() {
    // Made on first use, so a static kit_free_list in another source file can register during
    // start-up. It is also destroyed after such a list, whose destructor still needs it.
    static std::vector<kit_free_list*> lists;
    return lists;
}

}  // namespace

kit_free_list::kit_free_list(const char* name, std::size_t block_size)
    : name_(name ? name : ""), size_(std::max(block_size, sizeof(void*))) {
    free_lists().push_back(this);
}

kit_free_list::~kit_free_list() {
    std::erase(free_lists(), this);
    // The link lies inside the block itself, so it is read before the block is freed.
    while (free_) {
        void* next = *static_cast<void**>(free_);
        std::free(free_);
        free_ = next;
    }
}

// Reuses the block released last before asking malloc for a new one. A failed malloc returns null
// and is not counted as live.
void* kit_free_list::allocate() noexcept {
    void* block = nullptr;
#ifndef ZV_SANITIZE
    if (free_) {
        block = free_;
        free_ = *static_cast<void**>(block);
    }
#endif
    if (!block) block = std::malloc(size_);
    if (block) ++live_;
    return block;
}

// The block's first bytes are overwritten with the link to the next free block, which is why the
// constructor makes every block at least as large as a pointer.
void kit_free_list::release(void* block) noexcept {
    if (!block) return;
    --live_;
#ifdef ZV_SANITIZE
    std::free(block);
#else
    *static_cast<void**>(block) = free_;
    free_ = block;
#endif
}

kit_free_list* kit_free_list::find(const char* name) {
    for (kit_free_list* l : free_lists())
        if (name && l->name_ == name) return l;
    return nullptr;
}
