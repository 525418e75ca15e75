// Attributes: the marks the modeller and the kit hang on entities, their classes and methods.
//
// Decisions kept here:
// - Storage. A body keeps every attribute of its entities in one side table keyed by their
//   shared shapes (the body's own under the body). An entity lists its attributes in the order
//   they were attached; find_attrib walks them in that order. An attribute made with no owner
//   belongs to nobody until it is moved onto one.
// - Carrying. After an operation that rebuilds a body, the attributes go from the inputs to the
//   result through the operation's history: a sub-shape still in the result keeps them, else
//   they go to its first image and split_owner is called for each further one; inputs merged
//   into one image leave it to the first (merge_owner on the others); with no image they are
//   lost. History covers vertices, edges, faces and solids: attributes on loops, coedges and
//   shells survive only while their sub-shape stays in the result.
// - Copies give each attribute's make_copy to the copied owner; transforms call trans_owner.
// - Losing. lose() takes the attribute off its owner at once. Inside an API frame its memory
//   waits for the end of the outermost frame, so an iteration may still step on from it; outside
//   any frame it is deleted at once. Deleting a body loses its attributes, then destroys them.
// - Levels. identity(level) gives the type number of a class at a level of its chain: ENTITY
//   is level 0, ATTRIB level 1, a class derived from ATTRIB level 2 and so on; a level below the
//   class's own level answers for its ancestor, one above it -1.
#pragma once

#include "kit_entity.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

class transf;

// Type numbers of the kit's own levels; a registered class gets its own number when it loads.
extern int ENTITY_TYPE;
extern int ATTRIB_TYPE;
constexpr int ENTITY_LEVEL = 0;
constexpr int ATTRIB_LEVEL = 1;

// --- methods --------------------------------------------------------------------------------

// The arguments of a method call; type_name says which kind of arguments they are.
class METHOD_ARGS {
  public:
    virtual ~METHOD_ARGS();
    virtual const char* type_name() const = 0;
};

// A method by name and the type name of the arguments it takes.
class METHOD_ID {
  public:
    METHOD_ID(const char* name, const char* arg_type);
    const char* name() const { return name_.c_str(); }
    const char* arg_type() const { return arg_type_.c_str(); }
    logical operator==(const METHOD_ID& other) const;

  private:
    std::string name_, arg_type_;
};

class ATTRIB;
typedef int (*METHOD_FUNCTION)(ATTRIB* attrib, const METHOD_ARGS& args);

// The methods of one class.
class METHOD_TABLE {
  public:
    // A second entry for the same id replaces the first.
    void add_method(const METHOD_ID& id, METHOD_FUNCTION function);
    // Null when the class has no such method.
    METHOD_FUNCTION find(const METHOD_ID& id) const;
    int count() const { return static_cast<int>(entries_.size()); }

  private:
    std::vector<std::pair<METHOD_ID, METHOD_FUNCTION>> entries_;
};

// --- the attribute base class ---------------------------------------------------------------

class ATTRIB : public ENTITY {
  public:
    // Attaches the new attribute at the end of the owner's attributes; the owner may be null.
    explicit ATTRIB(ENTITY* owner = nullptr);

    const char* type_name() const override { return "attrib"; }
    int identity(int level = 0) const override;
    virtual int size() const { return static_cast<int>(sizeof(ATTRIB)); }

    virtual ENTITY* owner() const { return owner_; }
    // The owner's next and previous attributes, in the order they were attached.
    ATTRIB* next() const { return next_; }
    ATTRIB* previous() const { return previous_; }
    // Onto the end of another owner's attributes (null leaves it ownerless).
    void move(ENTITY* new_owner);
    logical is_lost() const { return lost_; }

    virtual void roll_notify(int type, ENTITY* other);
    // A new attribute with the same state and no owner; null when it cannot be had.
    virtual ATTRIB* make_copy() const;
    virtual void debug_ent(FILE* fp) const;
    // Every class writes itself: save_begin, its save_common chain, save_end.
    virtual void save(ENTITY_LIST& list) const = 0;
    virtual void copy_scan(ENTITY_LIST& list) const;
    virtual ATTRIB* copy_data(ENTITY_LIST& list) const;
    virtual void fix_pointers(ENTITY* array[]);
    // 0 when the arguments do not fit the method or no class of the chain has it.
    virtual int call_method(const METHOD_ID& id, const METHOD_ARGS& args);
    // Takes the attribute off its owner and frees it (see Losing above).
    virtual void lose();
    virtual logical deletable() const { return 1; }
    // The index of the attribute in the list, -1 when it is not there.
    virtual int lookup(const ENTITY_LIST& list) const;
    virtual void apply_transform(const transf& t, ENTITY_LIST& list);
    // The owner was split and new_entity is a further piece of it.
    virtual void split_owner(ENTITY* new_entity);
    // The owner and other became one entity; delete_owner is set when the owner goes.
    virtual void merge_owner(ENTITY* other, logical delete_owner);
    // The owner was transformed by t.
    virtual void trans_owner(const transf& t);

    // The kit's part of a saved attribute, written and read by the solid file.
    void save_common(ENTITY_LIST& list) const;
    void restore_common();
    void copy_common(ENTITY_LIST& list, const ATTRIB* from);
    void fix_common(ENTITY* array[]);
    void fixup_copy(ATTRIB* copy) const;

  protected:
    ~ATTRIB() override;
    // Member-wise assignment copies the class's own values, never the owner or the links.
    ATTRIB& operator=(const ATTRIB&) { return *this; }
    // Runs first in every destructor: an attribute still on an owner is taken off it.
    void check_destroy();

  private:
    ENTITY* owner_ = nullptr;
    ATTRIB* next_ = nullptr;
    ATTRIB* previous_ = nullptr;
    bool lost_ = false;
    friend struct kit_access;
    friend struct kit_attrib_access;
};

// The first attribute of the entity whose types at levels 2, 3, 4 and 5 are those given; -1
// matches any type. find_next_attrib goes on after an attribute, also from a lost one.
ATTRIB* find_attrib(const ENTITY* owner, int type = -1, int subtype = -1, int subsubtype = -1, int level5 = -1);
ATTRIB* find_next_attrib(const ATTRIB* after, int type = -1, int subtype = -1, int subsubtype = -1, int level5 = -1);
// The type test of a class: true when the entity's identity at the level is the type.
logical is_of_type(const ENTITY* entity, int type, int level);

// --- registration ---------------------------------------------------------------------------

// Makes an attribute with no owner and zero values, and reads its own values back.
typedef ATTRIB* (*restore_function)();

// A class registered with the kit when its library loads (one static object per class). The
// kit gives the class its type number and links it into its parent's subclass list; when the
// library unloads the definition leaves the list.
class restore_def {
  public:
    restore_def(restore_def*& parent_subclasses, const char* save_id, int* type_number, restore_function restore,
                restore_def*& own_subclasses);
    ~restore_def();
    restore_def(const restore_def&) = delete;
    restore_def& operator=(const restore_def&) = delete;

    const char* save_id() const { return save_id_; }
    int type() const { return *type_; }
    restore_function restore() const { return restore_; }
    restore_def* subclasses() const { return *subclasses_; }
    restore_def* next() const { return next_; }

  private:
    restore_def** parent_;
    const char* save_id_;
    int* type_;
    restore_function restore_;
    restore_def** subclasses_;
    restore_def* next_ = nullptr;
};

// The classes derived from ATTRIB.
extern restore_def* ATTRIB_subclasses;
// The class reached by a chain of save identifiers as written, most derived first; null when
// some identifier of the chain is not known at its place.
const restore_def* find_restore_def(const char* const* chain, int count);

// --- the solid file's hooks -----------------------------------------------------------------

// Defined with the solid file: the record of the attribute being saved or restored.
void save_begin();
void save_end(ENTITY_LIST& list);
void write_id_level(const char* save_id, int level);
void write_int(int value);
void write_real(double value);
void write_string(const char* text);
int read_int();
double read_real();
std::string read_string();

// --- free lists -----------------------------------------------------------------------------

// Blocks of one size for a class's operator new and delete, named by the class's save
// identifier. A sanitizer build gives each block its own malloc, so that every one is seen.
class kit_free_list {
  public:
    kit_free_list(const char* name, std::size_t block_size);
    // Frees the blocks kept; blocks still out are the caller's leak.
    ~kit_free_list();
    kit_free_list(const kit_free_list&) = delete;
    kit_free_list& operator=(const kit_free_list&) = delete;

    // Null when no block can be had.
    void* allocate() noexcept;
    void release(void* block) noexcept;
    const char* name() const { return name_.c_str(); }
    std::size_t block_size() const { return size_; }
    // Blocks handed out and not yet released.
    long live() const { return live_; }
    // The list of that name, null when none is made.
    static kit_free_list* find(const char* name);

  private:
    std::string name_;
    std::size_t size_;
    long live_ = 0;
    void* free_ = nullptr;  // the blocks given back, each holding the next
};

// Live attributes of every class, for the tests' counters.
long kit_live_attribs();
