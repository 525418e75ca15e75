// Attribute classes of the tests: a base class with no data, a number and a pair that moves on
// a merge when the other entity has none. Each records every call it receives.
#pragma once

#include "internal/kit_attrib.h"

#include <string>
#include <vector>

// Three ATTRIB subclasses plug into the kit's attribute machinery, and their overrides for
// copying, saving, losing and owner changes append a line to one shared list that tests read
// through mark_calls or count_calls. The type ids start at -1 and are passed by address to the
// restore_def objects near the end, next to the parent's subclass list and a function that makes a
// blank object. MARK is the parent; NUMBER and PAIR sit one level below it at the same depth,
// which identity and the searches by type rely on. The last functions find, print and create marks
// on entities.
inline int MARK_TYPE = -1, NUMBER_TYPE = -1, PAIR_TYPE = -1;
inline restore_def* MARK_subclasses = nullptr;
inline restore_def* NUMBER_subclasses = nullptr;
inline restore_def* PAIR_subclasses = nullptr;
inline constexpr int MARK_LEVEL = 2, NUMBER_LEVEL = 3, PAIR_LEVEL = 3;

// Every call the attributes received, as "<call> <value>".
inline std::vector<std::string>& mark_calls() {
    // The list is built on first use, so a mark that records during program start never meets an
    // unbuilt vector. Nothing here empties it: a test that counts calls has to clear it or allow
    // for earlier entries.
    static std::vector<std::string> calls;
    return calls;
}

// Matches by prefix, so "merge_owner" counts entries with either flag while "merge_owner 1" counts
// only the set one. A number at the end is a prefix too: "make_copy 5" also matches "make_copy
// 57".
inline int count_calls(const std::string& call) {
    int n = 0;
    for (const std::string& c : mark_calls())
        if (c.compare(0, call.size(), call) == 0) ++n;
    return n;
}

class MARK : public ATTRIB {
  public:
    explicit MARK(ENTITY* owner = nullptr) : ATTRIB(owner) {}
    // Being noexcept, it may return null, and the new expression then yields null without running
    // the constructor. The size argument is ignored and the list is set up for sizeof(MARK), so a
    // larger subclass must declare its own pair, as NUMBER and PAIR do.
    static void* operator new(std::size_t) noexcept { return list().allocate(); }
    static void operator delete(void* block) { list().release(block); }
    static kit_free_list& list() {
        static kit_free_list l("MARK", sizeof(MARK));
        return l;
    }
    static METHOD_TABLE& methods() {
        static METHOD_TABLE t;
        return t;
    }

    const char* type_name() const override { return "MARK"; }
    int size() const override { return static_cast<int>(sizeof(MARK)); }
    // Level 0 asks for the object's own type, a positive level for the type at that depth, and a
    // negative one climbs towards the base. On a NUMBER, identity(-1) becomes MARK::identity(0)
    // and gives MARK_TYPE; on a plain MARK, level 3 is too deep and gives -1.
    int identity(int level) const override {
        if (level == 0 || level == MARK_LEVEL) return MARK_TYPE;
        if (level < 0) return ATTRIB::identity(level + 1);
        if (level > MARK_LEVEL) return -1;
        return ATTRIB::identity(level);
    }
    // The copy has no owner and is built before the call is recorded; the recorded values are
    // those of this object, not of the copy.
    ATTRIB* make_copy() const override { return record("make_copy", new MARK()); }
    void save(ENTITY_LIST&) const override { record("save"); }
    void lose() override {
        // Recording comes first, so values() reads the members before ATTRIB::lose takes over.
        record("lose");
        ATTRIB::lose();
    }
    void trans_owner(const transf&) override { record("trans_owner"); }
    void split_owner(ENTITY*) override { record("split_owner"); }
    void merge_owner(ENTITY*, logical flag) override { record(flag ? "merge_owner 1" : "merge_owner 0"); }
    int call_method(const METHOD_ID& id, const METHOD_ARGS& args) override {
        return call_in(methods(), id, args, [&] { return ATTRIB::call_method(id, args); });
    }
    virtual std::string values() const { return ""; }

  protected:
    // Protected, so code outside these classes can neither delete a mark directly nor declare one
    // as a local variable.
    ~MARK() override { check_destroy(); }
    template <class T>
    T record(const char* call, T result) const {
        record(call);
        return result;
    }
    void record(const char* call) const { mark_calls().push_back(std::string(call) + " " + values()); }
    template <class F>
    int call_in(const METHOD_TABLE& table, const METHOD_ID& id, const METHOD_ARGS& args, F parent) {
        // A function runs only when the arguments have the type its id names; otherwise the call
        // ends with 0 and the parent is not asked. With the right type, a missing entry in a
        // NUMBER's table leads on to MARK's table and then to ATTRIB.
        if (std::string(args.type_name()) != id.arg_type()) return 0;
        if (METHOD_FUNCTION f = table.find(id)) return f(this, args);
        return parent();
    }
};

class NUMBER : public MARK {
  public:
    NUMBER(ENTITY* owner, int value) : MARK(owner), value_(value) {}
    static void* operator new(std::size_t) noexcept { return list().allocate(); }
    static void operator delete(void* block) { list().release(block); }
    static kit_free_list& list() {
        static kit_free_list l("NUMBER", sizeof(NUMBER));
        return l;
    }
    static METHOD_TABLE& methods() {
        static METHOD_TABLE t;
        return t;
    }

    int value() const { return value_; }
    void set_value(int v) { value_ = v; }
    const char* type_name() const override { return "NUMBER"; }
    int size() const override { return static_cast<int>(sizeof(NUMBER)); }
    int identity(int level) const override {
        if (level == 0 || level == NUMBER_LEVEL) return NUMBER_TYPE;
        if (level < 0) return MARK::identity(level + 1);
        if (level > NUMBER_LEVEL) return -1;
        return MARK::identity(level);
    }
    ATTRIB* make_copy() const override { return record("make_copy", new NUMBER(nullptr, value_)); }
    void split_owner(ENTITY* piece) override {
        record("split_owner");
        // The pointer is not kept: the new NUMBER is handed to the piece as its owner. A plain
        // MARK only records the split and gives the piece nothing.
        new NUMBER(piece, value_);
    }
    int call_method(const METHOD_ID& id, const METHOD_ARGS& args) override {
        return call_in(methods(), id, args, [&] { return MARK::call_method(id, args); });
    }
    std::string values() const override { return std::to_string(value_); }

  protected:
    ~NUMBER() override { check_destroy(); }

  private:
    int value_;
};

class PAIR : public MARK {
  public:
    PAIR(ENTITY* owner, int a, int b) : MARK(owner), a_(a), b_(b) {}
    static void* operator new(std::size_t) noexcept { return list().allocate(); }
    static void operator delete(void* block) { list().release(block); }
    static kit_free_list& list() {
        static kit_free_list l("PAIR", sizeof(PAIR));
        return l;
    }

    int first() const { return a_; }
    int second() const { return b_; }
    const char* type_name() const override { return "PAIR"; }
    int size() const override { return static_cast<int>(sizeof(PAIR)); }
    int identity(int level) const override {
        if (level == 0 || level == PAIR_LEVEL) return PAIR_TYPE;
        if (level < 0) return MARK::identity(level + 1);
        if (level > PAIR_LEVEL) return -1;
        return MARK::identity(level);
    }
    ATTRIB* make_copy() const override { return record("make_copy", new PAIR(nullptr, a_, b_)); }
    void split_owner(ENTITY* piece) override {
        record("split_owner");
        new PAIR(piece, a_, b_);
    }
    // Moves onto the other entity when it is going and has no pair of its own.
    void merge_owner(ENTITY* other, logical flag) override {
        MARK::merge_owner(other, flag);
        // The search is for PAIR_TYPE, so a NUMBER on the other entity does not stop the move.
        // With flag 0 the pair stays where it is.
        if (flag && !find_attrib(other, MARK_TYPE, PAIR_TYPE)) move(other);
    }
    std::string values() const override { return std::to_string(a_) + " " + std::to_string(b_); }

  protected:
    ~PAIR() override { check_destroy(); }

  private:
    int a_, b_;
};

// Makers for the definitions below: no owner, and zeros where a value is needed.
inline ATTRIB* restore_mark() { return new MARK(); }
inline ATTRIB* restore_number() { return new NUMBER(nullptr, 0); }
inline ATTRIB* restore_pair() { return new PAIR(nullptr, 0, 0); }

// Registered when the program loads, parent first.
inline restore_def mark_def(ATTRIB_subclasses, "MARK", &MARK_TYPE, restore_mark, MARK_subclasses);
inline restore_def number_def(MARK_subclasses, "NUMBER", &NUMBER_TYPE, restore_number, NUMBER_subclasses);
inline restore_def pair_def(MARK_subclasses, "PAIR", &PAIR_TYPE, restore_pair, PAIR_subclasses);

// A search without a match gives null, which stays null through the cast, so callers can test for
// absence.
inline NUMBER* number_of(const ENTITY* e) { return static_cast<NUMBER*>(find_attrib(e, MARK_TYPE, NUMBER_TYPE)); }
inline PAIR* pair_of(const ENTITY* e) { return static_cast<PAIR*>(find_attrib(e, MARK_TYPE, PAIR_TYPE)); }

// The values of every mark of an entity, in their order: "N<value>" or "P<a>,<b>".
inline std::string marks_of(const ENTITY* e) {
    std::string out;
    for (ATTRIB* a = find_attrib(e, MARK_TYPE); a; a = find_next_attrib(a, MARK_TYPE)) {
        // Both subclasses sit at level 3, where a plain MARK answers -1 and so ends up as "M;". A
        // NUMBER of 7 followed by a PAIR of 1 and 2 gives "N7;P1 2;".
        if (a->identity(NUMBER_LEVEL) == NUMBER_TYPE) out += "N" + static_cast<NUMBER*>(a)->values() + ";";
        else if (a->identity(PAIR_LEVEL) == PAIR_TYPE) out += "P" + static_cast<PAIR*>(a)->values() + ";";
        else out += "M;";
    }
    return out;
}

// Numbers every edge of the body, then every face, from base + 1.
inline void number_edges_and_faces(BODY* body, int base) {
    ENTITY_LIST edges, faces;
    api_get_edges(body, edges);
    api_get_faces(body, faces);
    // One counter runs through both loops, so no number repeats within a call. A box with base 100
    // gets 101 to 112 on its edges and 113 to 118 on its faces.
    int n = base;
    for (int i = 0; i < edges.count(); ++i) new NUMBER(edges[i], ++n);
    for (int i = 0; i < faces.count(); ++i) new NUMBER(faces[i], ++n);
}
