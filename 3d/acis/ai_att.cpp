// The program's attribute classes: their levels, save order, copies, splits and merges, and the
// two helpers that put reference numbers on entities.
#include "ai_att.h"

#include <cstring>

// Defines a small family of kit attributes: a common base and two leaves that carry integers on an
// entity. At load each class registers a restore function under its name, which gives it the type
// number used by identity, the type tests and the searches. Each level handles its own data and
// passes the rest to its parent, so saving, restoring and copying run along the whole chain. The
// helpers at the end change entities inside a cadre_api, whose fin supplies the error they return.
int ATTRIB_VEK_TYPE = -1;
int ATTRIB_PTR_TYPE = -1;
int ATTRIB_OST_TYPE = -1;
restore_def* ATTRIB_VEK_subclasses = nullptr;
restore_def* ATTRIB_PTR_subclasses = nullptr;
restore_def* ATTRIB_OST_subclasses = nullptr;

namespace {

// These names are written by save_common and registered for restoring, so changing one would leave
// records saved under the old name without their reader.
const char VEK_ID[] = "VEK";
const char PTR_ID[] = "Pointer_reference";
const char OST_ID[] = "Offset_natur";

// The list is a local static so that it exists at its first use, even if an attribute is allocated
// before this file's own statics are built.
kit_free_list& liste_vek()
{
    static kit_free_list l(VEK_ID, sizeof(ATTRIB_VEK));
    return l;
}
kit_free_list& liste_ptr()
{
    static kit_free_list l(PTR_ID, sizeof(ATTRIB_PTR));
    return l;
}
kit_free_list& liste_ost()
{
    static kit_free_list l(OST_ID, sizeof(ATTRIB_OST));
    return l;
}

// The method of the table when the arguments fit it, else the parent's answer.
template <class F>
int appelle(const METHOD_TABLE& table, ATTRIB* a, const METHOD_ID& id, const METHOD_ARGS& args, F parent)
{
    // A mismatch ends the call with 0 and the parent is not asked; parent() is reached just when
    // the types agree and this table has no such method.
    if (std::strcmp(args.type_name(), id.arg_type()) != 0)
        return 0;
    if (METHOD_FUNCTION f = table.find(id))
        return f(a, args);
    return parent();
}

ATTRIB* restaure_vek()
{
    // Built without an owner and filled by restore_common. The null test matters because the
    // class's operator new is noexcept: on a null block the constructor is skipped and the
    // expression gives null.
    ATTRIB_VEK* a = new ATTRIB_VEK(nullptr);
    if (a) a->restore_common();
    return a;
}
ATTRIB* restaure_ptr()
{
    ATTRIB_PTR* a = new ATTRIB_PTR(nullptr, 0);
    if (a) a->restore_common();
    return a;
}
ATTRIB* restaure_ost()
{
    ATTRIB_OST* a = new ATTRIB_OST(nullptr);
    if (a) a->restore_common();
    return a;
}

// Registered when the library loads, parent first; the free lists are made at the same time.
restore_def vek_def(ATTRIB_subclasses, VEK_ID, &ATTRIB_VEK_TYPE, restaure_vek, ATTRIB_VEK_subclasses);
// Must stay after vek_def: statics of one file are built in order of declaration, and this one
// hangs under ATTRIB_VEK_subclasses.
restore_def ptr_def(ATTRIB_VEK_subclasses, PTR_ID, &ATTRIB_PTR_TYPE, restaure_ptr, ATTRIB_PTR_subclasses);
restore_def ost_def(ATTRIB_VEK_subclasses, OST_ID, &ATTRIB_OST_TYPE, restaure_ost, ATTRIB_OST_subclasses);
// The comma expression calls the three functions for their effect; the constant itself carries
// nothing.
const bool listes_faites = (liste_vek(), liste_ptr(), liste_ost(), true);

}  // namespace

// --- ATTRIB_VEK -------------------------------------------------------------------------------

ATTRIB_VEK::ATTRIB_VEK(ENTITY* owner) : ATTRIB(owner) {}
ATTRIB_VEK::~ATTRIB_VEK() { check_destroy(); }
// The requested size is ignored, since the list was made for sizeof(ATTRIB_VEK). A derived class
// with more data therefore needs its own pair of operators, as the two below have.
void* ATTRIB_VEK::operator new(std::size_t) noexcept { return liste_vek().allocate(); }
void ATTRIB_VEK::operator delete(void* block) { liste_vek().release(block); }
METHOD_TABLE& ATTRIB_VEK::methods()
{
    static METHOD_TABLE t;
    return t;
}

const char* ATTRIB_VEK::type_name() const { return VEK_ID; }
int ATTRIB_VEK::size() const { return static_cast<int>(sizeof(ATTRIB_VEK)); }

// Level 0 asks for the object's own type, a positive level for the type at that depth, and a
// negative one climbs from here: on an ATTRIB_PTR, -1 gives ATTRIB_VEK_TYPE. A depth below this
// class gives -1.
int ATTRIB_VEK::identity(int level) const
{
    if (level == 0 || level == ATTRIB_VEK_LEVEL)
        return ATTRIB_VEK_TYPE;
    if (level < 0)
        return ATTRIB::identity(level + 1);
    if (level > ATTRIB_VEK_LEVEL)
        return -1;
    return ATTRIB::identity(level);
}

ATTRIB* ATTRIB_VEK::make_copy() const
{
    ATTRIB_VEK* c = new ATTRIB_VEK(nullptr);
    if (c) fixup_copy(c);
    return c;
}

void ATTRIB_VEK::save(ENTITY_LIST& list) const
{
    save_begin();
    save_common(list);
    save_end(list);
}

void ATTRIB_VEK::save_common(ENTITY_LIST& list) const
{
    // The identifier goes out before the parent's part, so a record lists its levels from the leaf
    // up, with the data following from the base down.
    write_id_level(VEK_ID, ATTRIB_VEK_LEVEL);
    ATTRIB::save_common(list);
}

void ATTRIB_VEK::restore_common() { ATTRIB::restore_common(); }
void ATTRIB_VEK::copy_scan(ENTITY_LIST& list) const { ATTRIB::copy_scan(list); }

ATTRIB* ATTRIB_VEK::copy_data(ENTITY_LIST& list) const
{
    // Starts empty and without an owner; copy_common then fills it level by level. make_copy
    // differs in going through fixup_copy.
    ATTRIB_VEK* c = new ATTRIB_VEK(nullptr);
    if (c) c->copy_common(list, this);
    return c;
}

void ATTRIB_VEK::copy_common(ENTITY_LIST& list, const ATTRIB_VEK* from) { ATTRIB::copy_common(list, from); }
// ATTRIB_PTR and ATTRIB_OST add only integers, so this version and copy_scan do for them as well;
// a leaf that held an entity pointer would need its own.
void ATTRIB_VEK::fix_pointers(ENTITY* array[]) { fix_common(array); }
void ATTRIB_VEK::fix_common(ENTITY* array[]) { ATTRIB::fix_common(array); }
void ATTRIB_VEK::fixup_copy(ATTRIB_VEK* copy) const { ATTRIB::fixup_copy(copy); }
void ATTRIB_VEK::lose() { ATTRIB::lose(); }
void ATTRIB_VEK::debug_ent(FILE* fp) const { ATTRIB::debug_ent(fp); }

int ATTRIB_VEK::call_method(const METHOD_ID& id, const METHOD_ARGS& args)
{
    // The lambda names the parent class explicitly, which keeps the search going up; a virtual
    // call would come back to the leaf and never end.
    return appelle(methods(), this, id, args, [&] { return ATTRIB::call_method(id, args); });
}
void ATTRIB_VEK::add_method(const METHOD_ID& id, METHOD_FUNCTION function) { methods().add_method(id, function); }

// --- ATTRIB_PTR -------------------------------------------------------------------------------

ATTRIB_PTR::ATTRIB_PTR(ENTITY* owner, int ref) : ATTRIB_VEK(owner), ref_value(ref) {}
ATTRIB_PTR::~ATTRIB_PTR() { check_destroy(); }
void* ATTRIB_PTR::operator new(std::size_t) noexcept { return liste_ptr().allocate(); }
void ATTRIB_PTR::operator delete(void* block) { liste_ptr().release(block); }
METHOD_TABLE& ATTRIB_PTR::methods()
{
    // Each class has its own table, so a method added to ATTRIB_VEK is found from an ATTRIB_PTR
    // only through the parent call.
    static METHOD_TABLE t;
    return t;
}

const char* ATTRIB_PTR::type_name() const { return PTR_ID; }
int ATTRIB_PTR::size() const { return static_cast<int>(sizeof(ATTRIB_PTR)); }

int ATTRIB_PTR::identity(int level) const
{
    if (level == 0 || level == ATTRIB_PTR_LEVEL)
        return ATTRIB_PTR_TYPE;
    if (level < 0)
        return ATTRIB_VEK::identity(level + 1);
    if (level > ATTRIB_PTR_LEVEL)
        return -1;
    return ATTRIB_VEK::identity(level);
}

ATTRIB* ATTRIB_PTR::make_copy() const
{
    // The number goes in through the constructor because ATTRIB_VEK::fixup_copy knows nothing of
    // it.
    ATTRIB_PTR* c = new ATTRIB_PTR(nullptr, ref_value);
    if (c) fixup_copy(c);
    return c;
}

void ATTRIB_PTR::save(ENTITY_LIST& list) const
{
    save_begin();
    save_common(list);
    save_end(list);
}

void ATTRIB_PTR::save_common(ENTITY_LIST& list) const
{
    write_id_level(PTR_ID, ATTRIB_PTR_LEVEL);
    ATTRIB_VEK::save_common(list);
    // Written after the parent's data; restore_common reads in the same order, so the two must
    // change together.
    write_int(ref_value);
}

void ATTRIB_PTR::restore_common()
{
    ATTRIB_VEK::restore_common();
    ref_value = read_int();
}

ATTRIB* ATTRIB_PTR::copy_data(ENTITY_LIST& list) const
{
    // The 0 is a placeholder that copy_common replaces with the source's number.
    ATTRIB_PTR* c = new ATTRIB_PTR(nullptr, 0);
    if (c) c->copy_common(list, this);
    return c;
}

void ATTRIB_PTR::copy_common(ENTITY_LIST& list, const ATTRIB_PTR* from)
{
    ATTRIB_VEK::copy_common(list, from);
    ref_value = from->ref_value;
}

void ATTRIB_PTR::debug_ent(FILE* fp) const
{
    ATTRIB_VEK::debug_ent(fp);
    std::fprintf(fp, "\tReference is a %d\n", ref_value);
}

int ATTRIB_PTR::call_method(const METHOD_ID& id, const METHOD_ARGS& args)
{
    return appelle(methods(), this, id, args, [&] { return ATTRIB_VEK::call_method(id, args); });
}
void ATTRIB_PTR::add_method(const METHOD_ID& id, METHOD_FUNCTION function) { methods().add_method(id, function); }

// Both pieces of a split entity keep the number.
void ATTRIB_PTR::split_owner(ENTITY* new_entity) { new ATTRIB_PTR(new_entity, ref_value); }
// A merge moves nothing, unlike ATTRIB_OST: the other entity does not receive this number.
void ATTRIB_PTR::merge_owner(ENTITY*, logical) {}

// --- ATTRIB_OST -------------------------------------------------------------------------------

ATTRIB_OST::ATTRIB_OST(ENTITY* owner, int a0, int a1, int a2, int a3, int a4)
    : ATTRIB_VEK(owner), att0(a0), att1(a1), att2(a2), att3(a3), att4(a4)
{
}
ATTRIB_OST::~ATTRIB_OST() { check_destroy(); }
void* ATTRIB_OST::operator new(std::size_t) noexcept { return liste_ost().allocate(); }
void ATTRIB_OST::operator delete(void* block) { liste_ost().release(block); }
METHOD_TABLE& ATTRIB_OST::methods()
{
    static METHOD_TABLE t;
    return t;
}

const char* ATTRIB_OST::type_name() const { return OST_ID; }
int ATTRIB_OST::size() const { return static_cast<int>(sizeof(ATTRIB_OST)); }

int ATTRIB_OST::identity(int level) const
{
    if (level == 0 || level == ATTRIB_OST_LEVEL)
        return ATTRIB_OST_TYPE;
    if (level < 0)
        return ATTRIB_VEK::identity(level + 1);
    if (level > ATTRIB_OST_LEVEL)
        return -1;
    return ATTRIB_VEK::identity(level);
}

ATTRIB* ATTRIB_OST::make_copy() const
{
    ATTRIB_OST* c = new ATTRIB_OST(nullptr, att0, att1, att2, att3, att4);
    if (c) fixup_copy(c);
    return c;
}

void ATTRIB_OST::save(ENTITY_LIST& list) const
{
    save_begin();
    save_common(list);
    save_end(list);
}

void ATTRIB_OST::save_common(ENTITY_LIST& list) const
{
    write_id_level(OST_ID, ATTRIB_OST_LEVEL);
    ATTRIB_VEK::save_common(list);
    // Five integers in a fixed order, without names in the record: restore_common relies on the
    // same count and sequence. A sixth would make older records too short for it.
    write_int(att0);
    write_int(att1);
    write_int(att2);
    write_int(att3);
    write_int(att4);
}

void ATTRIB_OST::restore_common()
{
    ATTRIB_VEK::restore_common();
    att0 = read_int();
    att1 = read_int();
    att2 = read_int();
    att3 = read_int();
    att4 = read_int();
}

ATTRIB* ATTRIB_OST::copy_data(ENTITY_LIST& list) const
{
    ATTRIB_OST* c = new ATTRIB_OST(nullptr);
    if (c) c->copy_common(list, this);
    return c;
}

void ATTRIB_OST::copy_common(ENTITY_LIST& list, const ATTRIB_OST* from)
{
    // The parent's part comes first, as in every copy_common here; the five values are then taken
    // over unchanged.
    ATTRIB_VEK::copy_common(list, from);
    att0 = from->att0;
    att1 = from->att1;
    att2 = from->att2;
    att3 = from->att3;
    att4 = from->att4;
}

void ATTRIB_OST::debug_ent(FILE* fp) const
{
    ATTRIB_VEK::debug_ent(fp);
    std::fprintf(fp, "\tReference is a %d  %d  %d\n", att0, att1, att2);
}

int ATTRIB_OST::call_method(const METHOD_ID& id, const METHOD_ARGS& args)
{
    return appelle(methods(), this, id, args, [&] { return ATTRIB_VEK::call_method(id, args); });
}
void ATTRIB_OST::add_method(const METHOD_ID& id, METHOD_FUNCTION function) { methods().add_method(id, function); }

// The constructor attaches the new attribute to its owner, so the pointer need not be kept. Both
// pieces then carry the same five values.
void ATTRIB_OST::split_owner(ENTITY* new_entity) { new ATTRIB_OST(new_entity, att0, att1, att2, att3, att4); }

// Goes to the other entity when it is kept and has no such attribute of its own.
void ATTRIB_OST::merge_owner(ENTITY* other, logical flag)
{
    // The search prevents a second ATTRIB_OST on the other entity; when it already has one, its
    // own values stand.
    if (flag && !find_attrib(other, ATTRIB_VEK_TYPE, ATTRIB_OST_TYPE, -1, -1))
        move(other);
}

// --- type tests and helpers -------------------------------------------------------------------

logical is_ATTRIB_VEK(const ENTITY* e) { return e && e->identity(ATTRIB_VEK_LEVEL) == ATTRIB_VEK_TYPE; }
// Asks for the type at this class's depth, so classes derived from it would pass too. An
// ATTRIB_OST fails, as it answers with its own type or -1.
logical is_ATTRIB_PTR(const ENTITY* e) { return e && e->identity(ATTRIB_PTR_LEVEL) == ATTRIB_PTR_TYPE; }
logical is_ATTRIB_OST(const ENTITY* e) { return e && e->identity(ATTRIB_OST_LEVEL) == ATTRIB_OST_TYPE; }

ATTRIB_PTR* attrib_ptr_de(const ENTITY* e)
{
    return static_cast<ATTRIB_PTR*>(find_attrib(e, ATTRIB_VEK_TYPE, ATTRIB_PTR_TYPE, -1, -1));
}

// Adds a new ATTRIB_PTR without looking for an existing one, so two calls on one entity put two
// numbers on it. A null entity is refused before the frame is opened.
int ajoute_attribut(ENTITY* entity, int value)
{
    if (!entity)
        return KIT_BAD_ARGUMENT;
    cadre_api cadre;
    if (!new ATTRIB_PTR(entity, value)) {
        const int e = cadre.fin();
        // An error of the frame takes precedence over the lack of memory. The destructor calls fin
        // again on return, which does nothing by then.
        return e ? e : KIT_NO_MEMORY;
    }
    return cadre.fin();
}

// Moves an existing attribute to target instead of creating one; the first argument is not used.
int affecte_attribut(ENTITY*, ENTITY* target, ATTRIB_PTR* attribute)
{
    if (!attribute || !target)
        return KIT_BAD_ARGUMENT;
    cadre_api cadre;
    attribute->move(target);
    return cadre.fin();
}
