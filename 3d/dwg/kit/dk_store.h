// The kit's drawings in memory, shared by its calls, its DXF reader and its DXF writer.
#pragma once

#include "dw_kit.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#define DK_HIDDEN __attribute__((visibility("hidden")))

namespace dk {

// One DXF group: code and value text.
struct Group {
    int code = 0;
    uint32_t line = 0;  // of its code in the file read; 0 for one the kit made
    std::string value;
    Group() = default;
    Group(int c, std::string v, uint32_t l = 0) : code(c), line(l), value(std::move(v)) {}
};

// Extended data of one entry or entity, in file order.
struct Blob {
    std::vector<adxdstru> items;
};

struct BlobCursor {
    Blob* blob;
    size_t next;
};

// Blocks for the records of one drawing's entities, all freed with the drawing: its records
// share pages with nothing else, so that what reading the file used and freed goes back whole.
class Pool {
public:
    void* take(size_t n);

private:
    static constexpr size_t kChunk = 1 << 20;
    std::vector<std::unique_ptr<unsigned char[]>> chunks_;
    unsigned char* cur_ = nullptr;  // the chunk small records are taken from
    size_t used_ = 0;
};

// An entity's data: a whole record on the heap while the entity is built, only the bytes of its
// kind's member once it is in a list (fit), in the list's pool when it has one. Whatever reads
// it reads the member of its kind.
class Body {
public:
    Body();
    Body(const adenunion& en);
    Body(const Body& o);
    Body(Body&& o) noexcept : p_(o.p_), size_(o.size_), pooled_(o.pooled_) { o.p_ = nullptr, o.size_ = 0; }
    Body& operator=(const Body& o);
    Body& operator=(Body&& o) noexcept;
    ~Body()
    {
        if (!pooled_)
            delete[] p_;
    }
    adenunion* operator->() { return reinterpret_cast<adenunion*>(p_); }
    const adenunion* operator->() const { return reinterpret_cast<const adenunion*>(p_); }
    adenunion& operator*() { return *operator->(); }
    const adenunion& operator*() const { return *operator->(); }
    // Keeps the bytes of that entity type's member only.
    void fit(int enttype, Pool* pool = nullptr);
    // The record as the kit hands it out: the member, the rest zero.
    void copy_to(adenunion& out) const;
    // Its address is never the record's: take &*body.
    void operator&() const = delete;

private:
    unsigned char* p_;
    uint32_t size_;
    bool pooled_ = false;  // the pool frees it
};

struct Entity {
    adenhdstru hd;
    Body en;
    std::vector<Group> raw;  // a zombie's own groups, written back unchanged
};

// Entities of model space, paper space or a block; a block's list holds BLOCK first and
// ENDBLK last.
struct EntList {
    std::vector<Entity> ents;
    size_t next = 0;
    Pool* pool = nullptr;  // its drawing's
};

enum TableKind { T_LTYPE, T_LAYER, T_STYLE, T_UCS, T_BLKH, T_APPID, T_DIMSTYLE, T_VPORT, T_VIEW, T_COUNT };

struct Table {
    std::vector<adtbunion> rows;
    size_t next = 0;
};

struct Object {
    std::string type;
    AD_OBJHANDLE handle;
    std::vector<Group> groups;
    admlstylestru mlstyle{};  // a multiline style's record
};

struct Drawing {
    Pool pool;  // declared first: freed after every list
    adhdstru hd{};
    Table tables[T_COUNT];
    std::vector<std::unique_ptr<EntList>> lists;  // every list; model and paper space first
    EntList* model = nullptr;
    EntList* paper = nullptr;
    AD_OBJHANDLE mspace{}, pspace{};
    std::vector<Object> objects;
    size_t nextobject = 0;
    uint64_t seed = 1;                  // every handle given out or read is below it
    std::unordered_set<uint64_t> taken;  // handles attached to an entry, entity or object
    int anonymous = 0;                  // the last number given to an anonymous block
    std::vector<std::string> notes;     // what a save had to change (release 12 has no XLINE)
    std::vector<std::string> read_notes;  // what the read left out of a cut or damaged file
    std::vector<std::unique_ptr<Blob>> blobs;  // the extended data read with the drawing
    std::vector<Object> classes;        // the CLASSES section read with the drawing
    int loadmode = 0;                   // as given to adLoadFile
    int saveoptions[4] = {};            // as given to the last adSaveFile
};

// What the kit was started and set up with, kept as passed.
struct Settings {
    int start[5] = {};  // adInitAd2's five values of the start that took effect
    bool dwgread = false, dxfread = false;  // adSetupDwgRead, adSetupDxfRead since the start
};

// Handles as numbers.
DK_HIDDEN uint64_t handle_value(const AD_OBJHANDLE h);
DK_HIDDEN void handle_set(AD_OBJHANDLE h, uint64_t v);
// A new handle of the drawing.
DK_HIDDEN uint64_t new_handle(Drawing& d);
// Copies text into a field of n bytes, cut to fit and terminated.
DK_HIDDEN void copy_name(char* field, size_t n, const std::string& text);
// The ends of an XLINE, or of a RAY from its point on, across the drawing's extents grown to hold
// its point (along the axes where the extents are not flat); the point and the point plus the
// direction when the extents are not set.
DK_HIDDEN void across_extents(const Drawing& d, const double* p, const double* u, bool ray, double* a, double* b);
DK_HIDDEN bool same_name(const char* a, const char* b);  // case-insensitive

// A blob the kit owns until it stops (adCreateBlob), or one a drawing owns until it is closed.
DK_HIDDEN Blob* make_blob();
DK_HIDDEN Blob* make_blob(Drawing& d);
// An MTEXT's whole text: its pieces joined, or the text of its record when it has none.
DK_HIDDEN std::string mtext_whole(const adenmtext& m);
// Keeps the pieces of an MTEXT's text: the record holds the first part; more than one piece
// goes to a blob (codes 3, the last 1).
DK_HIDDEN void mtext_keep(Drawing& d, adenmtext& m, const std::vector<std::string>& pieces);

// A new drawing with the tables a drawing always holds (line types BYLAYER, BYBLOCK,
// CONTINUOUS; layer "0"; style STANDARD; application ACAD; dimension style STANDARD).
DK_HIDDEN std::unique_ptr<Drawing> new_drawing(bool with_defaults);
DK_HIDDEN EntList* new_list(Drawing& d);
// Puts an entity at the end of a list, its data fitted to its kind.
DK_HIDDEN void append(EntList& l, Entity e);
// Enters a table row: a zero handle gets a new one; a taken handle or name is refused (0).
DK_HIDDEN int add_row(Drawing& d, TableKind t, adtbunion& row);
DK_HIDDEN adtbunion* find_row(Drawing& d, TableKind t, const char* name);
DK_HIDDEN adtbunion* find_row(Drawing& d, TableKind t, const AD_OBJHANDLE h);
// Default records.
DK_HIDDEN void default_row(TableKind t, adtbunion& row);
DK_HIDDEN void default_entity(Drawing& d, adenhdstru& hd, adenunion& en);

// The DXF reader: a drawing, or null with the kit's error in err and its cause in words in
// refusal ("" for a file that is no drawing).
DK_HIDDEN std::unique_ptr<Drawing> read_dxf(const char* path, int& err, std::string& refusal);
// The DXF writer into an open stream; release AD_ACAD12 or AD_ACAD13; false on a write error.
DK_HIDDEN bool write_dxf(Drawing& d, std::FILE* f, int release);

// The DWG release 13 writer into an open stream (what it leaves out goes to the drawing's notes),
// and the reader: a drawing, or null with the kit's error in err and the file's release in
// release when it is another release.
DK_HIDDEN bool write_dwg(Drawing& d, std::FILE* f);
DK_HIDDEN std::unique_ptr<Drawing> read_dwg(const char* path, int& err, std::string& release);
// The release 12 writer (what it leaves out goes to the drawing's notes) and reader of a whole
// file's bytes: a drawing, or null with the kit's error in err.
DK_HIDDEN bool write_dwg12(Drawing& d, std::FILE* f);
DK_HIDDEN std::unique_ptr<Drawing> read_dwg12(const std::vector<uint8_t>& bytes, int& err);

DK_HIDDEN const Settings& settings();
// The drawing of that handle, null for none.
DK_HIDDEN const Drawing* drawing_of(AD_DB_HANDLE h);

// What the last save of a drawing had to change or leave out; null for no drawing.
DK_HIDDEN const std::vector<std::string>* save_notes(AD_DB_HANDLE h);

// What the listing shows of a record kept whole, from its groups: the reactors, the object ids
// it refers to (code and handle) and the bytes of its own data as the format sizes them (code and
// value of each group), the common part left out: handle, owner, brace groups, subclass markers,
// and for an entity the groups of its entity subclass. Extended data (1000 on) is not its data.
struct Parts {
    std::vector<uint64_t> reactors;
    std::vector<std::pair<int, uint64_t>> ids;
    long bytes = 0;
};
DK_HIDDEN Parts parts_of(const std::vector<Group>& g, bool entity);
DK_HIDDEN uint64_t hex_handle(const std::string& v);  // 0 when it is not one

// The test switch: true when DWGKIT_FAIL names this call.
DK_HIDDEN bool injected(const char* call);

}  // namespace dk
