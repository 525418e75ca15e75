// The DWG release 12 codec ("AC1009"): file header with its section and table locators, header
// variables, the entity section, the ten tables, the block entity section and the auxiliary
// header, each framed by the format's sentinels and checked by its CRCs.
#include "dk_dwg_bits.h"
#include "dk_dwg_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dk {

namespace {

using dwg::Bad;
using dwg::crc16;
using dwg::fixed_field;
using dwg::fixed_size;

using Sentinel = uint8_t[16];

// Begin and end sentinel of each framed part, in file order.
const Sentinel S_ENTITIES[2] = {
    {0xC4, 0x6E, 0x68, 0x54, 0xF8, 0x6E, 0x33, 0x30, 0x63, 0x3E, 0xC1, 0x85, 0x2A, 0xDC, 0x94, 0x01},
    {0x3B, 0x91, 0x97, 0xAB, 0x07, 0x91, 0xCC, 0xCF, 0x9C, 0xC1, 0x3E, 0x7A, 0xD5, 0x23, 0x6B, 0xFE}};
// The first index is a Tab and the second picks begin or end, so the rows must stay in the order
// of that enum. The begin sentinel takes the 16 bytes before the address in the table's locator,
// the end sentinel the 16 bytes after the last entry; an empty table is the two back to back.
const Sentinel S_TABLES[10][2] = {
    {{0xDB, 0xEF, 0xB3, 0xF0, 0xC7, 0x3E, 0x6D, 0xA6, 0xC9, 0xB6, 0x24, 0x5C, 0x4C, 0x6F, 0x32, 0xCB},
     {0x24, 0x10, 0x4C, 0x0F, 0x38, 0xC1, 0x92, 0x59, 0x36, 0x49, 0xDB, 0xA3, 0xB3, 0x90, 0xCD, 0x34}},
    {{0x0E, 0xC4, 0x64, 0x6F, 0xBB, 0x1D, 0xD3, 0x8B, 0x00, 0x49, 0xC2, 0xEF, 0x18, 0xEA, 0x6F, 0xFB},
     {0xF1, 0x3B, 0x9B, 0x90, 0x44, 0xE2, 0x2C, 0x74, 0xFF, 0xB6, 0x3D, 0x10, 0xE7, 0x15, 0x90, 0x04}},
    {{0xE2, 0x3E, 0xC1, 0x82, 0x43, 0x9F, 0x61, 0x77, 0x50, 0xAB, 0xC7, 0x66, 0x96, 0x00, 0x06, 0x18},
     {0x1D, 0xC1, 0x3E, 0x7D, 0xBC, 0x60, 0x9E, 0x88, 0xAF, 0x54, 0x38, 0x99, 0x69, 0xFF, 0xF9, 0xE7}},
    {{0xAC, 0x90, 0x1A, 0xCA, 0x1C, 0xBD, 0x95, 0x15, 0x16, 0x16, 0x4C, 0x14, 0xCE, 0x18, 0x88, 0xAF},
     {0x53, 0x6F, 0xE5, 0x35, 0xE3, 0x42, 0x6A, 0xEA, 0xE9, 0xE9, 0xB3, 0xEB, 0x31, 0xE7, 0x77, 0x50}},
    {{0xC1, 0x3C, 0xAA, 0x56, 0x68, 0xF4, 0xB4, 0x1E, 0x4B, 0x74, 0xF4, 0x08, 0x42, 0x4D, 0xBF, 0xA5},
     {0x3E, 0xC3, 0x55, 0xA9, 0x97, 0x0B, 0x4B, 0xE1, 0xB4, 0x8B, 0x0B, 0xF7, 0xBD, 0xB2, 0x40, 0x5A}},
    {{0x60, 0x4A, 0xFA, 0x3D, 0x84, 0x90, 0xCC, 0x5B, 0xEF, 0xE7, 0xD6, 0xA5, 0x7F, 0x1E, 0x61, 0xCD},
     {0x9F, 0xB5, 0x05, 0xC2, 0x7B, 0x6F, 0x33, 0xA4, 0x10, 0x18, 0x29, 0x5A, 0x80, 0xE1, 0x9E, 0x32}},
    {{0xF6, 0xED, 0x44, 0x61, 0x2A, 0xDC, 0xE4, 0x7B, 0x4E, 0xB9, 0x2B, 0xBB, 0x66, 0x60, 0x63, 0x8D},
     {0x09, 0x12, 0xBB, 0x9E, 0xD5, 0x23, 0x1B, 0x84, 0xB1, 0x46, 0xD4, 0x44, 0x99, 0x9F, 0x9C, 0x72}},
    {{0xE1, 0x25, 0xC2, 0x50, 0x36, 0x68, 0x6C, 0x0C, 0x3B, 0xD3, 0x5D, 0x56, 0xC1, 0x79, 0x1C, 0x3A},
     {0x1E, 0xDA, 0x3D, 0xAF, 0xC9, 0x97, 0x93, 0xF3, 0xC4, 0x2C, 0xA2, 0xA9, 0x3E, 0x86, 0xE3, 0xC5}},
    {{0xB4, 0x18, 0x3E, 0x42, 0xC9, 0x9F, 0xFF, 0xE5, 0xB6, 0xE2, 0xCB, 0xB3, 0x75, 0xC3, 0xC3, 0xB0},
     {0x4B, 0xE7, 0xC1, 0xBD, 0x36, 0x60, 0x00, 0x1A, 0x49, 0x1D, 0x34, 0x4C, 0x8A, 0x3C, 0x3C, 0x4F}},
    {{0xE0, 0xCA, 0x36, 0x7C, 0xCE, 0xE7, 0x58, 0x6F, 0x2B, 0x7D, 0x74, 0x55, 0x05, 0xF1, 0x44, 0x7F},
     {0x1F, 0x35, 0xC9, 0x83, 0x31, 0x18, 0xA7, 0x90, 0xD4, 0x82, 0x8B, 0xAA, 0xFA, 0x0E, 0xBB, 0x80}}};
const Sentinel S_BLOCKS[2] = {
    {0x72, 0x2B, 0x7D, 0xEC, 0x3E, 0x8C, 0x88, 0x6C, 0x7A, 0x72, 0x0A, 0xFD, 0xC8, 0x6C, 0x84, 0x26},
    {0x8D, 0xD4, 0x82, 0x13, 0xC1, 0x73, 0x77, 0x93, 0x85, 0x8D, 0xF5, 0x02, 0x37, 0x93, 0x7B, 0xD9}};
const Sentinel S_EXTRAS[2] = {
    {0xD5, 0xF9, 0xD3, 0xBB, 0x0A, 0xA9, 0x69, 0xA6, 0xCD, 0x1C, 0x87, 0xC7, 0xEE, 0x80, 0x4B, 0x17},
    {0x2A, 0x06, 0x2C, 0x44, 0xF5, 0x56, 0x96, 0x59, 0x32, 0xE3, 0x78, 0x38, 0x11, 0x7F, 0xB4, 0xE8}};
const Sentinel S_AUX[2] = {
    {0x29, 0x8D, 0xD1, 0x49, 0xA9, 0x73, 0x1F, 0xEA, 0x99, 0xDE, 0x32, 0xF9, 0x4D, 0x0A, 0xE0, 0x19},
    {0xD6, 0x72, 0x2E, 0xB6, 0x56, 0x8C, 0xE0, 0x15, 0x66, 0x21, 0xCD, 0x06, 0xB2, 0xF5, 0x1F, 0xE6}};

// The tables in file order, with their ids in the auxiliary header, the size of one entry and
// where their locator lies (0 for the five after the file header).
enum Tab { B_BLOCK, B_LAYER, B_STYLE, B_LTYPE, B_VIEW, B_UCS, B_VPORT, B_APPID, B_DIMSTYLE, B_VX, B_COUNT };
// Written as the first field of each table's record in the auxiliary header. The list has no 4, so
// the id can't be computed from the Tab value.
const int kTabId[B_COUNT] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11};
// Sizes in bytes with the entry's own CRC counted in. A layer: flag 1, name 32, colour 2, line
// type 2, CRC 2, together 39. Writer12::entry fills up to this size; the reader goes by the size
// in the file's locator instead.
const unsigned kEntrySize[B_COUNT] = {45, 39, 196, 191, 151, 109, 250, 37, 326, 43};
// Offsets from the start of the file. A locator takes 10 bytes, so the first five lie back to back
// (0x2C + 10 = 0x36), while the others sit between header variables. Writer12::header refuses to
// write a locator anywhere else, which makes these numbers a check on the whole field list.
const size_t kLocatorAt[B_COUNT] = {0x2C, 0x36, 0x40, 0x4A, 0x54, 0x3EF, 0x500, 0x512, 0x522, 0x69F};
// T_COUNT marks a table the kit has no rows for. The writer skips it and so writes that table
// empty; the reader checks its frame and CRCs but must not pass it to entry(), which uses the kind
// to find the kit's table.
const TableKind kKind[B_COUNT] = {T_BLKH, T_LAYER, T_STYLE, T_LTYPE, T_VIEW, T_UCS, T_VPORT, T_APPID, T_DIMSTYLE,
                                  T_COUNT};

// As the writer lays it out, the CRC takes 0x6BD and 0x6BE, the sentinel the next 16 bytes, and
// the entities start at 0x6CF. That is why the reader finds the CRC 18 bytes before the entity
// address.
constexpr size_t kHeaderEnd = 0x6BD;  // the header variables end, the header CRC follows
// Offset of the eight bytes of the handle seed. The writer checks that it arrives here and the
// reader jumps here, so both sides depend on it.
constexpr size_t kHandseedAt = 0x4EE;
// Marks carried in the top bits of 32-bit words: the first on the block section's size and on
// block offsets, the second alone as the size word of the empty extras section. The reader masks
// them off before using a number as a size or offset.
constexpr uint32_t kBlockFlag = 0x40000000, kExtrasFlag = 0x80000000;
// A text's length is stored in 16 bits; Out::tv cuts longer texts here.
constexpr unsigned kMaxText = 0x7FFF;
// Two words of 2 bytes, four addresses, 2 + 4 + 4 bytes around the seed, a count of 2, ten table
// records of 10 bytes and the header's own address: 4 + 16 + 10 + 2 + 100 + 4 = 136.
constexpr size_t kAuxSize = 136;  // the auxiliary header's data, its CRC follows

// Entity flag bits and the options of each kind.
// On a LINE, POINT or 3DFACE, E_ELEVATION says the points are 2D, with no elevation stored.
enum : unsigned { E_COLOR = 1, E_LTYPE = 2, E_ELEVATION = 4, E_THICKNESS = 8, E_HANDLE = 32, E_EXTRA = 64,
                  // Set on an INSERT with attributes and on each POLYLINE written: the entities
                  // after it belong to it, up to a SEQEND.
                  E_FOLLOW = 128 };
enum : unsigned { X_EED = 2, X_PAPER = 4 };  // in the extra byte; X_PAPER: a viewport index follows
// Upper limit in bytes for one entity's coded extended data; above it Writer12::eed drops all of
// that entity's data rather than cut it in the middle of an item.
constexpr size_t kMaxEed = 0x4000;
// Option bit of a VERTEX that stores no x and y: the face records of a polyface mesh, which hold
// vertex numbers instead of a point.
enum : unsigned { V_NOT_XY = 16384 };

// Little-endian bytes out.
struct Out {
    std::vector<uint8_t> v;
    // Keeps the low eight bits only. The wider writers below rely on that when they pass a shifted
    // value without masking it.
    void rc(unsigned x) { v.push_back(uint8_t(x)); }
    void rs(unsigned x) { rc(x); rc(x >> 8); }
    void rl(uint32_t x) { rs(x & 0xFFFF); rs(x >> 16); }
    void rd(double d)
    {
        // The double's bits go through an integer and are shifted out lowest byte first, so the
        // bytes in the file don't depend on the byte order of the machine.
        uint64_t u;
        std::memcpy(&u, &d, 8);
        for (int i = 0; i < 8; i++)
            rc(unsigned(u >> (8 * i)));
    }
    void rd2(const double* p) { rd(p[0]); rd(p[1]); }
    void rd3(const double* p) { rd(p[0]); rd(p[1]); rd(p[2]); }
    void fixed(const char* s, size_t n)  // n bytes, the text cut to fit and zero filled
    {
        // A text that fills all n bytes gets no terminating zero. A null pointer counts as an
        // empty text and gives n zeros.
        const size_t k = s ? strnlen(s, n) : 0;
        v.insert(v.end(), s, s + k);
        v.insert(v.end(), n - k, 0);
    }
    void tv(const char* s)
    {
        // The text must end in a zero, since its length is taken with strlen; callers holding a
        // field that may be full copy and terminate it first. No zero is stored in the file.
        const size_t k = std::min<size_t>(strlen(s), kMaxText);
        rs(unsigned(k));
        v.insert(v.end(), s, s + k);
    }
    void bytes(const uint8_t* p, size_t n) { v.insert(v.end(), p, p + n); }
    void zeros(size_t n) { v.insert(v.end(), n, 0); }
    void put_rl(size_t at, uint32_t x)
    {
        for (int i = 0; i < 4; i++)
            v[at + size_t(i)] = uint8_t(x >> (8 * i));
    }
    void put_rs(size_t at, unsigned x)
    {
        v[at] = uint8_t(x);
        v[at + 1] = uint8_t(x >> 8);
    }
    // Covers everything from the given offset to the present end and appends the result, low byte
    // first. Call it last for a record: bytes patched or added afterwards would no longer agree
    // with it.
    void crc(size_t from) { rs(crc16(v.data() + from, v.size() - from, 0xC0C1)); }
};

// Little-endian bytes in, every read inside [at, end).
struct In {
    const uint8_t* p;
    // The next byte to read and the first byte out of bounds. Both count from the start of p, not
    // of the window, and at must not pass end, or the subtraction in need() would wrap round.
    size_t at, end;
    void need(size_t n) const
    {
        // Written as a subtraction so that a huge n can't overflow a sum. As each read asks here
        // before it moves, at stays within end.
        if (n > end - at)
            throw Bad{AD_ERR_READ};
    }
    unsigned rc()
    {
        need(1);
        return p[at++];
    }
    unsigned rs()
    {
        need(2);
        const unsigned x = unsigned(p[at]) | unsigned(p[at + 1]) << 8;
        at += 2;
        return x;
    }
    int16_t rsd() { return int16_t(uint16_t(rs())); }
    uint32_t rl()
    {
        // Two statements, because the order in which the operands of | are evaluated is not fixed
        // and the low half must be read first.
        const uint32_t lo = rs();
        return lo | uint32_t(rs()) << 16;
    }
    double rd()
    {
        need(8);
        uint64_t u = 0;
        for (int i = 7; i >= 0; i--)
            u = u << 8 | p[at + size_t(i)];
        at += 8;
        double d;
        std::memcpy(&d, &u, 8);
        // Infinities and NaNs end the read here, so callers may calculate with the result without
        // testing it. Data copied with memcpy, as in eed(), bypasses this and needs its own test.
        if (!std::isfinite(d))
            throw Bad{AD_ERR_READ};
        return d;
    }
    void rd2(double* q) { q[0] = rd(); q[1] = rd(); }
    void rd3(double* q) { q[0] = rd(); q[1] = rd(); q[2] = rd(); }
    void fixed(char* out, size_t cap, size_t n)
    {
        need(n);
        // Keeps at most cap - 1 bytes and adds a zero, yet moves over all n bytes. A text too long
        // for the kit's field is thus cut while the fields after it are still read from their
        // right places.
        const size_t k = std::min(strnlen(reinterpret_cast<const char*>(p + at), n), cap - 1);
        std::memcpy(out, p + at, k);
        out[k] = 0;
        at += n;
    }
    void tv8(char* out, size_t cap)  // a length of one byte
    {
        const size_t n = rc();
        fixed(out, cap, n);
    }
    void tv(char* out, size_t cap)
    {
        const size_t n = rs();
        fixed(out, cap, n);
    }
    void skip(size_t n)
    {
        need(n);
        at += n;
    }
};

// An exact comparison is intended: only the plain Z axis may be left out of a record, and the
// reader takes a missing extrusion as the entity's default.
bool is_default_extrusion(const double* e) { return e[0] == 0 && e[1] == 0 && e[2] == 1; }

// ---- writing

class Writer12 {
public:
    // Keeps a reference, and later pointers to the drawing's rows, so the drawing must outlive the
    // writer and its tables must not change while run() works.
    explicit Writer12(Drawing& d) : d_(d) {}

    // What was left out or changed, each message once. The caller picks them up after run().
    std::vector<std::string> notes;

    std::vector<uint8_t> run()
    {
        // Must come first: it gives each table row its index, and the entities and blocks refer to
        // layers, styles, line types and blocks by those indexes.
        plan();
        Out ents;
        for (const Entity& e : d_.model->ents)
            entity(ents, e);
        if (!d_.paper->ents.empty())
            note("release 12 DWG files are written without paper space: its entities were left out");
        // A polyline or insert left open at the end gets its SEQEND now. The offset held in open_
        // counts inside this buffer and would mean nothing in the block buffer filled next.
        close_sequence(ents);
        Out blocks;
        // Blocks are encoded before the tables are written because each block table entry stores
        // the offset of its BLOCK entity, counted from the start of the block section and marked
        // with kBlockFlag. The index matches rows_[B_BLOCK].
        std::vector<uint32_t> block_at(rows_[B_BLOCK].size(), 0);
        for (size_t i = 0; i < rows_[B_BLOCK].size(); i++) {
            block_at[i] = uint32_t(blocks.v.size()) | kBlockFlag;
            block(blocks, *rows_[B_BLOCK][i]);
        }
        // Layout: header, its CRC and the entities, the tables, the blocks, the extras.
        Out f;
        // Holds the place of the header and its CRC with zeros. The header can only be made at the
        // end, once the addresses of all the sections are known, and is then copied over these
        // bytes.
        f.zeros(kHeaderEnd + 2);
        f.bytes(S_ENTITIES[0], 16);
        const size_t ents_start = f.v.size();
        f.bytes(ents.v.data(), ents.v.size());
        const size_t ents_end = f.v.size();
        f.bytes(S_ENTITIES[1], 16);
        size_t table_at[B_COUNT];
        for (int t = 0; t < B_COUNT; t++) {
            f.bytes(S_TABLES[t][0], 16);
            // The address is that of the first entry, after the begin sentinel; the reader steps
            // back 16 bytes to check the sentinel.
            table_at[t] = f.v.size();
            for (size_t i = 0; i < rows_[t].size(); i++)
                entry(f, Tab(t), *rows_[t][i], block_at.empty() || t != B_BLOCK ? 0 : block_at[i]);
            f.bytes(S_TABLES[t][1], 16);
        }
        f.bytes(S_BLOCKS[0], 16);
        const size_t blocks_start = f.v.size();
        f.bytes(blocks.v.data(), blocks.v.size());
        f.bytes(S_BLOCKS[1], 16);
        f.bytes(S_EXTRAS[0], 16);
        const size_t extras_start = f.v.size();
        f.bytes(S_EXTRAS[1], 16);
        // 170 is what is still to come: sentinel 16, data 136, CRC 2, sentinel 16. The block
        // section's size must fit in 24 bits, as the top byte of its word carries the flag and the
        // reader keeps only the lower three.
        if (f.v.size() + 170 > 0x7FFFFFFF || blocks.v.size() > 0xFFFFFF)
            throw Bad{AD_ERR_WRITE};
        // The auxiliary header repeats the locators.
        const size_t aux = f.v.size();
        f.bytes(S_AUX[0], 16);
        const size_t aux_data = f.v.size();
        f.rs(16);
        f.rs(138);
        for (size_t x : {ents_start, ents_end, blocks_start, extras_start})
            f.rl(uint32_t(x));
        f.rs(0);
        // The low 32 bits of the seed with the highest byte first, unlike the other numbers here.
        // Reader12 takes the seed from the header variables and not from here.
        for (int k = 3; k >= 0; k--)
            f.rc(unsigned(d_.seed >> (8 * k)));
        f.rl(0);
        f.rs(10);
        for (int t = 0; t < B_COUNT; t++) {
            f.rs(unsigned(kTabId[t]));
            f.rs(kEntrySize[t]);
            f.rs(unsigned(rows_[t].size()));
            f.rl(uint32_t(table_at[t]));
        }
        // The auxiliary header closes with its own address, that of its begin sentinel.
        f.rl(uint32_t(aux));
        if (f.v.size() - aux_data != kAuxSize)
            throw Bad{AD_ERR_WRITE};
        // The sum is over the data alone, without the sentinel before it.
        f.crc(aux_data);
        f.bytes(S_AUX[1], 16);
        // File header and header variables.
        Out h;
        header(h, ents_start, ents_end, blocks_start, uint32_t(blocks.v.size()) | kBlockFlag, extras_start,
               table_at);
        // The CRC on the next line covers these bytes, so the copy has to be done first. header()
        // has already made sure that it produced exactly kHeaderEnd bytes.
        std::memcpy(f.v.data(), h.v.data(), kHeaderEnd);
        f.put_rs(kHeaderEnd, crc16(f.v.data(), kHeaderEnd, 0xC0C1));
        return std::move(f.v);
    }

private:
    Drawing& d_;
    // The rows to write, in entry order. They point into the drawing, or to active_ below, so a
    // copy of the writer would still point at the first one's active_.
    std::vector<const adtbunion*> rows_[B_COUNT];
    // From a row's handle to its entry index, the reverse of rows_. Rows not written are absent,
    // which is how purged layers or unknown blocks are noticed.
    std::map<uint64_t, unsigned> index_[B_COUNT];
    adtbunion active_{};  // the viewport a drawing without one gets
    // Handles of the two line types that have no table entry in release 12; 0 if the drawing has
    // no line type of that name.
    uint64_t bylayer_ = 0, byblock_ = 0;
    // Offset of the opening POLYLINE or INSERT in the current buffer, SIZE_MAX when no sequence is
    // open. SEQEND stores it, and VERTEX and ATTRIB are written only while it is set.
    size_t open_ = SIZE_MAX;  // the entity a SEQEND closes, in the section being written
    // Flags of the last POLYLINE, kept for its vertices: widths, bulge and tangent are stored only
    // for a 2D polyline, which a VERTEX can't tell by itself.
    int16_t polyflag_ = 0;
    bool open_attribs_ = false;

    void note(const std::string& s)
    {
        if (std::find(notes.begin(), notes.end(), s) == notes.end())
            notes.push_back(s);
    }

    uint64_t ltype_named(const char* n) const
    {
        // Takes the first row of that name and gives 0 when there is none.
        for (const adtbunion& r : d_.tables[T_LTYPE].rows)
            if (same_name(r.any.name, n))
                return handle_value(r.any.objhandle);
        return 0;
    }

    void plan()
    {
        // Needed before the loop, which leaves both line types out of the table, and later by
        // begin(), which codes them without an index.
        bylayer_ = ltype_named("BYLAYER");
        byblock_ = ltype_named("BYBLOCK");
        for (int t = 0; t < B_COUNT; t++) {
            if (kKind[t] == T_COUNT)
                continue;
            for (const adtbunion& r : d_.tables[kKind[t]].rows) {
                if (r.any.purgedflag)
                    continue;
                const uint64_t h = handle_value(r.any.objhandle);
                if (t == B_LTYPE && (h == bylayer_ || h == byblock_))
                    continue;  // release 12 has no such entries
                // The entities of model space go to the entity section, not to a block, so neither
                // space gets a block entry.
                if (t == B_BLOCK && (h == handle_value(d_.mspace) || h == handle_value(d_.pspace)))
                    continue;
                // The size is taken before the row is added, so the first row gets index 0, the
                // second 1, in step with rows_.
                index_[t][h] = unsigned(rows_[t].size());
                rows_[t].push_back(&r);
            }
        }
        // Without any viewport an "*ACTIVE" one is made that shows the drawing's limits. Limits
        // from (0, 0) to (12, 9) give the centre (6, 4.5) and the height 9; flat limits get the
        // height 1.
        if (rows_[B_VPORT].empty()) {
            default_row(T_VPORT, active_);
            copy_name(active_.any.name, AD_NAME, "*ACTIVE");
            active_.vport.center[0] = (d_.hd.limmin[0] + d_.hd.limmax[0]) / 2;
            active_.vport.center[1] = (d_.hd.limmin[1] + d_.hd.limmax[1]) / 2;
            active_.vport.height = std::max(1.0, d_.hd.limmax[1] - d_.hd.limmin[1]);
            rows_[B_VPORT].push_back(&active_);
        }
        // Entities store a style's index in one byte and a layer's or line type's in two. The line
        // type limit also keeps indexes below 0x7FFE, the code for BYBLOCK: 0x7FF0 rows end at
        // index 0x7FEF.
        if (rows_[B_LAYER].size() > 0x7FFF || rows_[B_LTYPE].size() > 0x7FF0 || rows_[B_STYLE].size() > 255 ||
            rows_[B_BLOCK].size() > 0x7FFF)
            throw Bad{AD_ERR_WRITE};
    }

    unsigned index_of(Tab t, const AD_OBJHANDLE h, unsigned fallback) const
    {
        // The fallback serves handles without an entry, such as a purged layer's, so a reference
        // written to the file doesn't point past the end of the table.
        auto it = index_[t].find(handle_value(h));
        return it == index_[t].end() ? fallback : it->second;
    }

    void header(Out& h, size_t es, size_t ee, size_t bs, uint32_t bsize, size_t xs, const size_t* table_at)
    {
        // Writes a fixed sequence of fields whose places are set by the format. Few come from the
        // drawing, the rest are constants. To change a field keep its width: the locators, the
        // seed and the end are checked against known offsets, and a shift ends in Bad instead of a
        // damaged file.
        const adhdstru& hd = d_.hd;
        h.bytes(reinterpret_cast<const uint8_t*>("AC1009"), 6);
        h.zeros(5);
        h.rc(0);   // maintenance
        h.rc(1);
        h.rs(3);   // entity sections
        h.rs(11);  // tables up to the last
        h.rs(205);  // header variables
        h.rc(0);
        // Six words from 0x14 to 0x2B, read back by Reader12::run in this order. The start of the
        // extras is the fifth, at 0x14 + 16 = 0x24, where trailer() looks for it.
        for (uint32_t x : {uint32_t(es), uint32_t(ee), uint32_t(bs), bsize, uint32_t(xs), kExtrasFlag})
            h.rl(x);
        // Ten bytes: entry size, number of entries, an unused word and the address. The test of
        // the offset also proves that the fields written since the last locator have the right
        // total width.
        auto locator = [&](int t) {
            if (h.v.size() != kLocatorAt[t])
                throw Bad{AD_ERR_WRITE};
            h.rs(kEntrySize[t]);
            h.rs(unsigned(rows_[t].size()));
            h.rs(0);
            h.rl(uint32_t(table_at[t]));
        };
        for (int t = B_BLOCK; t <= B_VIEW; t++)
            locator(t);
        const double zero[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, one[2] = {1, 1};
        const double centre[3] = {(hd.limmin[0] + hd.limmax[0]) / 2, (hd.limmin[1] + hd.limmax[1]) / 2, 0};
        // The five locators end at 0x5E, where Reader12::header starts to read. It depends on the
        // order of the fields from here to the limits.
        h.rd3(hd.insbase);
        h.rs(0);  // PLINEGEN
        h.rd3(hd.extmin);
        h.rd3(hd.extmax);
        h.rd2(hd.limmin);
        h.rd2(hd.limmax);
        h.rd3(centre);
        h.rd(std::max(1.0, hd.limmax[1] - hd.limmin[1]));  // VIEWSIZE
        h.rs(0);  // SNAPMODE
        h.rd2(one);
        h.rd2(zero);
        h.rd(0);
        h.rs(0);
        h.rs(0);
        h.rs(0);  // GRIDMODE
        h.rd2(one);
        for (unsigned v : {0u, 1u, 1u, 0u, 2u})  // ORTHOMODE REGENMODE FILLMODE QTEXTMODE DRAGMODE
            h.rs(v);
        // This field lies at 0x132, and Reader12::header jumps straight to it and the next one.
        // Changing the width of anything above would break that reading as well as the locator
        // checks further down.
        h.rd(hd.ltscale);
        h.rd(hd.textsize);
        h.rd(0.05);  // TRACEWID
        // The current layer is layer "0" whatever the drawing had; if there is no such layer it is
        // the first entry.
        h.rs(index_of(B_LAYER, find_layer0(), 0));
        h.rl(0);
        h.rl(0);
        h.rs(0);
        h.rs(1);     // PSLTSCALE
        h.rs(3020);  // TREEDEPTH
        h.rs(0);
        h.rd(1.0);  // aspect ratio
        h.rs(2);    // LUNITS
        h.rs(4);
        h.rs(0);  // AXISMODE
        h.rd2(zero);
        h.rd(0.1);  // SKETCHINC
        h.rd(0);
        h.rs(0);  // AUNITS
        h.rs(0);
        h.rs(0);  // TEXTSTYLE: the first style
        h.rs(0);  // OSMODE
        h.rs(1);  // ATTMODE
        h.fixed("acad", 15);
        for (double v : {1.0, 0.18, 0.0625, 0.38, 0.18, 0.0, 0.0, 0.18, 0.09, 0.0})  // DIMSCALE ... DIMTSZ
            h.rd(v);
        for (unsigned v : {0u, 0u, 1u, 1u, 0u, 0u, 0u, 0u})  // DIMTOL ... DIMTAD, LIMCHECK
            h.rc(v);
        h.zeros(46);  // menu name continued
        h.rd(0);      // ELEVATION
        h.rd(0);      // THICKNESS
        h.rd3(z);     // VIEWDIR
        for (int k = 0; k < 2; k++) {
            h.rd3(x);
            h.rd3(y);
            h.rd3(z);
        }
        h.rs(0);
        h.rs(1);  // BLIPMODE
        h.rc(0);  // DIMZIN
        h.rd(0);
        h.rd(0);
        h.zeros(33);  // DIMBLK
        h.rs(100);
        h.rs(1);    // COORDS
        h.rs(256);  // CECOLOR by layer
        h.rs(256);  // CELTYPE by layer
        for (int k = 0; k < 4; k++) {  // TDCREATE TDUPDATE TDINDWG TDUSRTIMER
            // Constants instead of the clock, so the moment of writing doesn't change the bytes of
            // the file.
            h.rl(k < 2 ? 2460000 : 0);
            h.rl(0);
        }
        h.rs(1);  // USRTIMER
        h.rs(1);  // FASTZOOM
        h.rs(0);
        h.zeros(14);
        h.rd(0);  // ANGBASE
        h.rs(0);
        h.rs(0);  // PDMODE
        h.rd(0);
        h.rd(0);
        h.zeros(10);  // USERI1-5
        h.zeros(40);  // USERR1-5
        for (unsigned v : {0u, 2u, 1u, 1u})  // DIMALT DIMALTD DIMASO DIMSHO
            h.rc(v);
        h.zeros(32);  // DIMPOST DIMAPOST
        h.rd(25.4);
        h.rd(1.0);
        h.rs(8);  // SPLINESEGS
        h.rs(0);
        h.rs(1);  // ATTREQ
        h.rs(0);
        h.rd(0);
        h.rd(0);
        h.rs(1);  // MIRRTEXT
        locator(B_UCS);
        h.rs(30);  // code page ANSI_1252
        h.rd3(zero);
        h.rd3(x);
        h.rd3(y);
        h.rd3(zero);  // TARGET
        h.rd(50);     // LENSLENGTH
        h.rd(0);
        h.rd(0);
        h.rd(0);
        h.rs(0);  // VIEWMODE
        h.rc(0);  // DIMTOFL
        h.zeros(66);
        h.rc(0);
        h.rc(0);
        h.rc(0);
        h.rd(0);  // DIMTVP
        h.zeros(33);
        h.rs(0);  // HANDLING: entities carry no handles
        // Guards the one offset the reader uses for the seed.
        if (h.v.size() != kHandseedAt)
            throw Bad{AD_ERR_WRITE};
        // Eight bytes, highest first; the reader builds the number by shifting left for each byte,
        // so both loops must keep the same direction.
        for (int k = 7; k >= 0; k--)
            h.rc(unsigned(d_.seed >> (8 * k)));
        for (int k = 0; k < 5; k++)  // SURFU SURFV SURFTYPE SURFTAB1 SURFTAB2
            h.rs(6);
        locator(B_VPORT);
        h.rs(0);  // FLATLAND
        h.rs(6);  // SPLINETYPE
        h.rs(1);  // UCSICON
        h.rs(0xFFFF);
        locator(B_APPID);
        h.rs(1);  // WORLDVIEW
        h.rs(0);
        h.rs(0);
        locator(B_DIMSTYLE);
        h.rs(0xFFFF);
        h.rs(0);
        h.rc(0);
        for (unsigned v : {0u, 0u, 0u, 3u, 70u, 0u, 0u})  // DIMCLRD DIMCLRE DIMCLRT SHADEDGE SHADEDIF . UNITMODE
            h.rs(v);
        for (int k = 0; k < 4; k++)
            h.rd(1.0);
        h.zeros(128);
        h.rd(1.0);  // DIMTFAC
        h.rd3(zero);
        h.rd3(x);
        h.rd3(y);
        h.rs(0xFFFF);
        h.rs(1);  // TILEMODE
        h.rs(0);
        h.rs(0);
        h.rd3(zero);  // PEXTMIN PEXTMAX
        h.rd3(zero);
        h.rd2(zero);
        const double plim[2] = {12, 9};
        h.rd2(plim);
        h.rd3(zero);
        locator(B_VX);
        h.rs(16);  // MAXACTVP
        h.rd(0.09);
        h.rd(0);
        h.rs(0);  // VISRETAIN
        // run() copies exactly this many bytes over the reserved place and puts the CRC right
        // after them.
        if (h.v.size() != kHeaderEnd)
            throw Bad{AD_ERR_WRITE};
    }

    // The result points into the drawing's row, or to a static handle of zeros when no live layer
    // has the name. Nobody has to free it, and index_of() turns the zeros into its fallback.
    const unsigned char* find_layer0() const
    {
        for (const adtbunion& r : d_.tables[T_LAYER].rows)
            if (!r.any.purgedflag && same_name(r.any.name, "0"))
                return r.any.objhandle;
        static const AD_OBJHANDLE none = {};
        return none;
    }

    // One table entry: flag, name, the table's fields, CRC; exactly the table's entry size.
    void entry(Out& f, Tab t, const adtbunion& r, uint32_t block_at)
    {
        const size_t start = f.v.size();
        // The CRC at the end counts from here, flag byte included.
        f.rc(unsigned(r.any.flag) & 0xFF);
        f.fixed(r.any.name, 32);
        switch (t) {
        case B_BLOCK:
            f.rs(0xFFFF);
            // Already carries kBlockFlag; Reader12::entry removes it and uses the offset to match
            // the BLOCK entity with this entry.
            f.rl(block_at);
            f.rs(0);
            f.rc(0);
            f.rc(0);
            break;
        case B_LAYER: {
            // Colour 0 is written as 7. A negative colour keeps its sign in the 16 bits: -3
            // becomes 0xFFFD, which the reader's rsd() turns back into -3.
            f.rs(unsigned(int(r.lay.color == 0 ? 7 : r.lay.color)) & 0xFFFF);
            const uint64_t lt = handle_value(r.lay.linetypeobjhandle);
            const unsigned cont = index_of(B_LTYPE, nullptr_handle(ltype_named("CONTINUOUS")), 0);
            f.rs(lt == bylayer_ || lt == byblock_ ? cont : index_of(B_LTYPE, r.lay.linetypeobjhandle, cont));
            break;
        }
        case B_STYLE:
            f.rd(r.shape.height);
            f.rd(r.shape.width);
            f.rd(r.shape.oblique);
            f.rc(unsigned(r.shape.generation) & 0xFF);
            f.rd(r.shape.lastshapeheight);
            f.fixed(r.shape.file, 64);
            f.fixed(r.shape.bigfontname, 64);
            break;
        case B_LTYPE: {
            // The entry has room for twelve dashes and all twelve places are written, the unused
            // ones as 0.0. The count says how many are in use.
            const int n = std::clamp<int>(r.ltype.numlinetypesegs, 0, 12);
            if (r.ltype.numlinetypesegs > 12)
                note("release 12 line types hold 12 dashes: longer patterns were cut");
            f.rs(0);
            f.fixed(r.ltype.text, 48);
            f.rc(r.ltype.alignment ? unsigned(r.ltype.alignment) : 'A');
            f.rc(unsigned(n));
            f.rd(r.ltype.patternlength);
            for (int i = 0; i < 12; i++)
                f.rd(i < n ? r.ltype.segdata[i].val : 0.0);
            break;
        }
        case B_VIEW: {
            // A view is written as a plan view with a target at the origin, whatever the row
            // holds; the reader takes only height, centre and width from the entry.
            const double dir[3] = {0, 0, 1}, target[3] = {0, 0, 0};
            f.rs(0);
            f.rd(r.view.height);
            f.rd2(r.view.center);
            f.rd(r.view.width);
            f.rd3(target);
            f.rd3(dir);
            f.rs(0);
            f.rd(50);
            f.rd(0);
            f.rd(0);
            f.rd(0);
            break;
        }
        case B_UCS:
            f.rs(0);
            f.rd3(r.ucs.org);
            f.rd3(r.ucs.xdir);
            f.rd3(r.ucs.ydir);
            break;
        case B_VPORT: {
            const double target[3] = {0, 0, 0}, dir[3] = {0, 0, 1}, lo[2] = {0, 0}, hi[2] = {1, 1}, unit[2] = {1, 1};
            f.rs(0);
            // A height or aspect that is zero or negative is replaced by 1.0, so the viewport has
            // a usable extent.
            f.rd(r.vport.height > 0 ? r.vport.height : 1.0);
            f.rd(r.vport.aspect > 0 ? r.vport.aspect : 1.0);
            f.rd2(r.vport.center);
            f.rd3(target);
            f.rd3(dir);
            f.rd(0);   // twist
            f.rd(50);  // lens
            f.rd(0);
            f.rd(0);
            f.rs(0);  // view mode
            f.rd2(lo);
            f.rd2(hi);
            f.rc(0);
            f.rs(100);  // circle zoom
            f.rc(1);
            f.rc(1);
            f.rc(0);
            f.rd2(unit);  // grid
            f.rs(0);
            f.rc(0);
            f.rs(0);
            f.rd(0);  // snap angle
            f.rd2(lo);
            f.rd2(unit);
            break;
        }
        case B_APPID:
            f.rs(0);
            break;
        // In practice the dimension styles: only flag and name are carried over, and the rest of
        // the 326 bytes, 289 after this word, is filled with zeros below.
        default:
            f.rs(0);
            break;
        }
        // The place of the CRC. Fields that run past it would shift all later entries, so that
        // ends the write; fields that end short of it are made up with zeros.
        const size_t want = start + kEntrySize[t] - 2;
        if (f.v.size() > want)
            throw Bad{AD_ERR_WRITE};
        f.zeros(want - f.v.size());
        f.crc(start);
    }

    // Turns a number back into the handle form that index_of() takes. The result lies in one
    // static buffer and holds only until the next call.
    static const unsigned char* nullptr_handle(uint64_t v)
    {
        static AD_OBJHANDLE h;
        handle_set(h, v);
        return h;
    }

    // Common part: type, flags, size (patched), layer, options (patched), colour, line type,
    // elevation, thickness. Gives the place of the options.
    size_t begin(Out& o, unsigned type, const adenhdstru& hd, unsigned flags, double elevation)
    {
        // 256 stands for by layer and is not stored at all, 0 for by block; other colours go out
        // as one byte.
        const unsigned color = hd.entcolor == AD_COLOR_BYLAYER ? 256u : hd.entcolor == AD_COLOR_BYBLOCK ? 0u
                                                                        : unsigned(hd.entcolor) & 0xFF;
        const uint64_t lt = handle_value(hd.entltypeobjhandle);
        // A line type is stored only if it is BYBLOCK or has an entry. One that was purged or is
        // unknown leaves the flag clear, and the entity then reads as having no line type of its
        // own.
        const bool has_lt = lt != 0 && lt != bylayer_ && (lt == byblock_ || index_[B_LTYPE].count(lt));
        if (color != 256)
            flags |= E_COLOR;
        if (has_lt)
            flags |= E_LTYPE;
        // Zero is not stored; the reader starts from zero. Kinds that keep z among their own
        // fields, and those whose flag has another meaning, pass 0 here.
        if (elevation != 0)
            flags |= E_ELEVATION;
        if (hd.entthickness != 0)
            flags |= E_THICKNESS;
        // Coded before anything is written, because the flag byte comes ahead of the data and must
        // say whether there is any left after filtering.
        const std::vector<uint8_t> xd = eed(hd.xdblob);
        if (!xd.empty())
            flags |= E_EXTRA;
        o.rc(type);
        o.rc(flags);
        // Place of the record's size, at start + 2. end() fills it in once the length is known.
        o.rs(0);
        o.rs(index_of(B_LAYER, hd.entlayerobjhandle, 0));
        const size_t opts = o.v.size();
        // Place of the option bits, known only when the kind's own fields are written. The caller
        // hands the returned offset to end().
        o.rs(0);
        // The optional parts follow in a fixed order, extra data, colour, line type, elevation,
        // thickness. Reader12::common reads them in the same order with nothing to mark them, so
        // the two must change together.
        if (flags & E_EXTRA) {
            o.rc(X_EED);
            o.rs(unsigned(xd.size()));
            o.bytes(xd.data(), xd.size());
        }
        if (flags & E_COLOR)
            o.rc(color);
        // 0x7FFE is BYBLOCK, which has no table index. The lookup with at() can't fail, since the
        // flag is set only for BYBLOCK or for a handle found in the map.
        if (flags & E_LTYPE)
            o.rs(lt == byblock_ ? 0x7FFEu : index_[B_LTYPE].at(lt));
        if (flags & E_ELEVATION)
            o.rd(elevation);
        if (flags & E_THICKNESS)
            o.rd(hd.entthickness);
        return opts;
    }
    // Extended entity data as release 12 codes it: each application by its index in the
    // application table, strings without a code page, layers by their index.
    std::vector<uint8_t> eed(const void* blob)
    {
        std::vector<uint8_t> v;
        const Blob* x = static_cast<const Blob*>(blob);
        if (!x)
            return v;
        // True while the items belong to an application that has an entry. Items before the first
        // application, or after an unknown one, are passed over until the next known application
        // comes.
        bool app = false;
        for (const adxdstru& it : x->items) {
            // The file stores the DXF group less 1000 as one byte: 1001 becomes 1, 1040 becomes
            // 40.
            const int code = it.xddxfnumber - 1000;
            if (code == 1) {
                auto a = index_[B_APPID].find(handle_value(it.xddata.xdhandle));
                app = a != index_[B_APPID].end();
                if (!app) {
                    note("extended data of an application not in the table was left out");
                    continue;
                }
                v.push_back(1);
                v.push_back(uint8_t(a->second));
                v.push_back(uint8_t(a->second >> 8));
                continue;
            }
            if (!app)
                continue;
            if (code == 0) {
                // The length is stored in one byte, so longer strings are cut to 255.
                const size_t n = std::min<size_t>(strnlen(it.xddata.xdstring, AD_TEXT - 1), 255);
                v.push_back(0);
                v.push_back(uint8_t(n));
                v.insert(v.end(), it.xddata.xdstring, it.xddata.xdstring + n);
            } else if (code == 2) {
                v.push_back(2);
                v.push_back(uint8_t(it.xddata.xdstring[0] == '}' ? 1 : 0));
            } else if (code == 3) {  // the kit holds the layer's handle
                // A layer that isn't in the table is written as index 0.
                unsigned l = 0;
                for (size_t i = 0; i < rows_[B_LAYER].size(); i++)
                    if (std::memcmp(rows_[B_LAYER][i]->any.objhandle, it.xddata.xdhandle, 8) == 0)
                        l = unsigned(i);
                v.push_back(3);
                v.push_back(uint8_t(l));
                v.push_back(uint8_t(l >> 8));
            } else if (code == 4) {
                // At most 127 bytes of binary data; Reader12::eed rejects longer ones.
                const int n = std::clamp<int>(it.xdbindatalength, 0, 127);
                v.push_back(4);
                v.push_back(uint8_t(n));
                v.insert(v.end(), it.xddata.xdbindata, it.xddata.xdbindata + n);
            } else if (const size_t k = fixed_size(code)) {
                v.push_back(uint8_t(code));
                const uint8_t* p = static_cast<const uint8_t*>(fixed_field(const_cast<adxdstru&>(it), code));
                v.insert(v.end(), p, p + k);
            }
        }
        if (v.size() > kMaxEed) {
            // With the vector emptied, begin() leaves E_EXTRA clear and the entity itself is still
            // written.
            note("extended entity data of more than 16384 bytes was left out");
            v.clear();
        }
        return v;
    }

    // Size and CRC.
    static void end(Out& o, size_t start, size_t opts, unsigned options)
    {
        // Options and size must be in place before the CRC is taken, as it covers both.
        o.put_rs(opts, options);
        // The size counts the CRC too and has to fit in 16 bits. The smallest record, an ENDBLK
        // without optional parts, has 8 bytes of common part and 2 of CRC: size 10, the least
        // Reader12::section accepts.
        if (o.v.size() + 2 - start > 0xFFFF)
            throw Bad{AD_ERR_WRITE};
        o.put_rs(start + 2, unsigned(o.v.size() + 2 - start));
        o.crc(start);
    }

    // Supplies the SEQEND when another entity, or the end of the section, comes while a sequence
    // is open, so that every sequence in the file is closed. Does nothing when none is open.
    void close_sequence(Out& o)
    {
        if (open_ == SIZE_MAX)
            return;
        adenhdstru hd{};
        hd.entcolor = AD_COLOR_BYLAYER;
        seqend(o, hd);
    }

    // Stores where the sequence began, as an offset within the section, then marks it closed.
    // Without optional parts the record has 8 + 4 + 2 = 14 bytes.
    void seqend(Out& o, const adenhdstru& hd)
    {
        const size_t start = o.v.size();
        const size_t opts = begin(o, AD_ENT_SEQEND, hd, 0, 0);
        o.rl(uint32_t(open_));
        end(o, start, opts, 0);
        open_ = SIZE_MAX;
    }

    void text_options(Out& o, unsigned& opts, const adtdatastru& t, const double* extrusion, unsigned base)
    {
        // base is the bit of the rotation: TEXT 1, ATTRIB and ATTDEF 2; the others follow it.
        if (t.rotang != 0) {
            // Values equal to what the reader assumes are left out, and each one written sets its
            // bit. The fields must follow the order of the bits, as the reader tests them from low
            // to high.
            opts |= base;
            o.rd(t.rotang);
        }
        if (t.widthfactor != 1) {
            opts |= base << 1;
            o.rd(t.widthfactor);
        }
        if (t.oblique != 0) {
            opts |= base << 2;
            o.rd(t.oblique);
        }
        // The style is written each time. For TEXT its bit is 1 << 3 = 8, for ATTRIB and ATTDEF 2
        // << 3 = 16. Its index has one byte, hence the limit of 255 styles in plan().
        opts |= base << 3;
        o.rc(index_of(B_STYLE, t.shapefileobjhandle, 0));
        if (t.generationflag) {
            opts |= base << 4;
            o.rc(unsigned(t.generationflag));
        }
        if (t.justification) {
            opts |= base << 5;
            o.rc(unsigned(t.justification));
        }
        // The second point matters as soon as the text is aligned in either direction, so either
        // value brings it in, ahead of the vertical one itself.
        if (t.justification || t.vertalignment) {
            opts |= base << 6;
            o.rd2(t.secondtextloc);
        }
        if (!is_default_extrusion(extrusion)) {
            opts |= base << 7;
            o.rd3(extrusion);
        }
        if (t.vertalignment) {
            opts |= base << 8;
            o.rc(unsigned(t.vertalignment));
        }
    }

    void entity(Out& o, const Entity& e)
    {
        const adenhdstru& hd = e.hd;
        const adenunion& en = *e.en;
        const unsigned type = hd.enttype;
        // The kinds that may only stand inside a sequence opened by a POLYLINE or INSERT.
        const bool sub = type == AD_ENT_VERTEX || type == AD_ENT_ATTRIB || type == AD_ENT_SEQEND;
        // Must come before start is taken below: a SEQEND added here goes into the same buffer,
        // and the new record begins after it.
        if (!sub)
            close_sequence(o);
        // This also catches the attributes of an INSERT that was itself left out, because open_
        // was then not set.
        if (sub && open_ == SIZE_MAX) {
            note("a VERTEX, ATTRIB or SEQEND outside a sequence was left out");
            return;
        }
        if (type == AD_ENT_SEQEND) {
            seqend(o, hd);
            return;
        }
        const size_t start = o.v.size();
        unsigned opts = 0;
        const bool extruded = !is_default_extrusion(hd.extrusion);
        switch (type) {
        case AD_ENT_LINE: {
            // The elevation given is 0 so that E_ELEVATION stays clear; on this kind it would
            // announce 2D points, and both ends are written with their z.
            const size_t at = begin(o, type, hd, 0, 0);
            o.rd3(en.line.pt0);
            o.rd3(en.line.pt1);
            if (extruded) {
                opts |= 1;
                o.rd3(hd.extrusion);
            }
            end(o, start, at, opts);
            return;
        }
        case AD_ENT_XLINE:
        case AD_ENT_RAY: {
            note("release 12 has no XLINE or RAY: each became a LINE across the drawing's extents");
            double p[3], q[3];
            // The infinite line is cut to the drawing's extents and its two ends are stored. A RAY
            // is read through the xline member as well.
            across_extents(d_, en.xline.pt0, en.xline.unitvec, type == AD_ENT_RAY, p, q);
            const size_t at = begin(o, AD_ENT_LINE, hd, 0, 0);
            o.rd3(p);
            o.rd3(q);
            end(o, start, at, 0);
            return;
        }
        case AD_ENT_POINT: {
            const size_t at = begin(o, type, hd, 0, 0);
            o.rd3(en.point.pt0);
            if (extruded) {
                opts |= 1;
                o.rd3(hd.extrusion);
            }
            if (en.point.xaxisang != 0) {
                opts |= 2;
                o.rd(en.point.xaxisang);
            }
            end(o, start, at, opts);
            return;
        }
        case AD_ENT_CIRCLE:
        case AD_ENT_ARC: {
            // The centre's z goes out as option 2 at the end instead of as elevation. The reader
            // accepts both, and the option wins.
            const double* c = type == AD_ENT_ARC ? en.arc.pt0 : en.circle.pt0;
            const size_t at = begin(o, type, hd, 0, 0);
            o.rd2(c);
            o.rd(type == AD_ENT_ARC ? en.arc.radius : en.circle.radius);
            if (type == AD_ENT_ARC) {
                o.rd(en.arc.stang);
                o.rd(en.arc.endang);
            }
            if (extruded) {
                opts |= 1;
                o.rd3(hd.extrusion);
            }
            if (c[2] != 0) {
                opts |= 2;
                o.rd(c[2]);
            }
            end(o, start, at, opts);
            return;
        }
        case AD_ENT_TEXT: {
            const size_t at = begin(o, type, hd, 0, en.text.pt0[2]);
            o.rd2(en.text.pt0);
            o.rd(en.text.tdata.height);
            char s[AD_TEXTSTR];
            // Only the used bytes are copied, as the record may be shorter than AD_TEXTSTR; the
            // added zero is what Out::tv needs.
            const size_t n = strnlen(en.text.textstr, AD_TEXTSTR - 1);  // the record keeps its text only
            std::memcpy(s, en.text.textstr, n);
            s[n] = 0;
            o.tv(s);
            text_options(o, opts, en.text.tdata, hd.extrusion, 1);
            end(o, start, at, opts);
            return;
        }
        case AD_ENT_ATTRIB:
        case AD_ENT_ATTDEF: {
            // ATTRIB and ATTDEF are both read through this member; an ATTDEF differs here by the
            // prompt between value and tag.
            const adenattrib& a = en.attrib;
            const size_t at = begin(o, type, hd, 0, a.pt0[2]);
            o.rd2(a.pt0);
            o.rd(a.tdata.height);
            char s[AD_TEXT];
            std::memcpy(s, a.attval, AD_TEXT);
            s[AD_TEXT - 1] = 0;
            o.tv(s);
            if (type == AD_ENT_ATTDEF) {
                std::memcpy(s, a.prompt, AD_TEXT);
                s[AD_TEXT - 1] = 0;
                o.tv(s);
            }
            char tag[AD_NAME];
            std::memcpy(tag, a.tag, AD_NAME);
            tag[AD_NAME - 1] = 0;
            // An empty tag is replaced, so the attribute keeps a name in the file.
            o.tv(tag[0] ? tag : "TAG");
            o.rc(unsigned(a.attflag) & 0xFF);
            text_options(o, opts, a.tdata, hd.extrusion, 2);
            end(o, start, at, opts);
            return;
        }
        case AD_ENT_SOLID:
        case AD_ENT_TRACE: {
            const adenface& q = en.solid;
            // The corners are stored in 2D with a single z, that of the first. The reader gives
            // this z to all four.
            const size_t at = begin(o, type, hd, 0, 0);
            o.rd2(q.pt0);
            o.rd2(q.pt1);
            o.rd2(q.pt2);
            o.rd2(q.pt3);
            if (extruded) {
                opts |= 1;
                o.rd3(hd.extrusion);
            }
            if (q.pt0[2] != 0) {
                opts |= 2;
                o.rd(q.pt0[2]);
            }
            end(o, start, at, opts);
            return;
        }
        case AD_ENT_FACE3D: {
            const adenface& q = en.face3d;
            // Corners carry their own z, so the elevation is 0 here as well. No extrusion is
            // stored for this kind.
            const size_t at = begin(o, type, hd, 0, 0);
            o.rd3(q.pt0);
            o.rd3(q.pt1);
            o.rd3(q.pt2);
            o.rd3(q.pt3);
            if (q.flag) {
                opts |= 1;
                o.rs(unsigned(q.flag));
            }
            end(o, start, at, opts);
            return;
        }
        case AD_ENT_SHAPE: {
            const adenshape& s = en.shape;
            // The record has one byte for the shape's number and no room for a name. The test
            // comes before begin(), so a shape left out leaves no half-written record behind.
            if (!e.raw.empty() || s.shapename[0] || s.shapeno < 0 || s.shapeno > 255) {
                note("release 12 DWG shapes are named by a number below 256: other shapes were left out");
                return;
            }
            const size_t at = begin(o, type, hd, 0, s.pt0[2]);
            o.rd2(s.pt0);
            o.rd(s.scale);
            o.rc(unsigned(s.shapeno));
            if (s.rotang != 0) {
                opts |= 1;
                o.rd(s.rotang);
            }
            opts |= 2;
            o.rc(index_of(B_STYLE, s.shapefileobjhandle, 0));
            if (s.widthfactor != 1) {
                opts |= 4;
                o.rd(s.widthfactor);
            }
            if (s.oblique != 0) {
                opts |= 8;
                o.rd(s.oblique);
            }
            end(o, start, at, opts);
            return;
        }
        case AD_ENT_INSERT: {
            const adeninsert& in = en.insert;
            // Checked before begin() for the same reason. Blocks purged from the table aren't
            // found either.
            auto it = index_[B_BLOCK].find(handle_value(in.blockheaderobjhandle));
            if (it == index_[B_BLOCK].end()) {
                note("an INSERT of an unknown block was left out");
                return;
            }
            const size_t at = begin(o, type, hd, in.attribsfollow ? unsigned(E_FOLLOW) : 0u, in.pt0[2]);
            o.rs(it->second);
            o.rd2(in.pt0);
            // The scales always: readers differ on the value of one left out.
            opts |= 1 | 2;
            o.rd(in.xscale);
            o.rd(in.yscale);
            // Option bits rise with the fields, so the rotation (4) stands between the y scale (2)
            // and the z scale (8).
            if (in.rotang != 0) { opts |= 4; o.rd(in.rotang); }
            opts |= 8;
            o.rd(in.zscale);
            // Counts of 1 or less are left out; the reader then keeps its default.
            if (in.numcols > 1) { opts |= 16; o.rs(unsigned(in.numcols)); }
            if (in.numrows > 1) { opts |= 32; o.rs(unsigned(in.numrows)); }
            if (in.coldist != 0) { opts |= 64; o.rd(in.coldist); }
            if (in.rowdist != 0) { opts |= 128; o.rd(in.rowdist); }
            if (extruded) { opts |= 256; o.rd3(hd.extrusion); }
            end(o, start, at, opts);
            // From here ATTRIB entities are accepted, until a SEQEND or some entity outside the
            // sequence closes it.
            if (in.attribsfollow)
                open_ = start;
            return;
        }
        case AD_ENT_POLYLINE: {
            const adenpolyline& p = en.polyline;
            // A polyline's elevation is its z1, and E_FOLLOW is set even if no vertex comes;
            // close_sequence() then still adds the SEQEND.
            const size_t at = begin(o, type, hd, E_FOLLOW, p.z1);
            opts |= 1;
            o.rc(unsigned(p.polyflag) & 0xFF);
            if (p.startwidth != 0) { opts |= 2; o.rd(p.startwidth); }
            if (p.endwidth != 0) { opts |= 4; o.rd(p.endwidth); }
            // A 3D polyline and a mesh lie in the world: an extrusion would mean nothing.
            if (extruded && !(p.polyflag & (8 | 16 | 64))) { opts |= 8; o.rd3(hd.extrusion); }
            // 16 is a polygon mesh and 64 a polyface mesh. Both need the two counts, while the
            // densities below belong to the polygon mesh alone.
            if (p.polyflag & (16 | 64)) {
                opts |= 16 | 32;
                o.rs(unsigned(p.meshm));
                o.rs(unsigned(p.meshn));
            }
            if (p.polyflag & 16) {
                if (p.meshmdensity) { opts |= 64; o.rs(unsigned(p.meshmdensity)); }
                if (p.meshndensity) { opts |= 128; o.rs(unsigned(p.meshndensity)); }
            }
            if (p.curvetype) { opts |= 256; o.rs(unsigned(p.curvetype)); }
            end(o, start, at, opts);
            open_ = start;
            // Kept for the VERTEX case, which has no other way to know what kind of polyline it
            // belongs to.
            polyflag_ = p.polyflag;
            return;
        }
        case AD_ENT_VERTEX: {
            const adenvertex& v = en.vertex;
            // In a polyface mesh, a vertex flag of 192 (128 + 64) is a corner with a point, 128
            // alone a face that lists corner numbers. Only the second gets V_NOT_XY.
            const bool face = (v.vertexflag & 128) && !(v.vertexflag & 64);
            // A vertex stores its z as elevation, so vertices of a 3D polyline or mesh can each
            // have their own height.
            const size_t at = begin(o, type, hd, 0, face ? 0 : v.pt0[2]);
            if (face)
                opts |= V_NOT_XY;
            else
                o.rd2(v.pt0);
            if (!face && !(polyflag_ & (8 | 16 | 64))) {
                if (v.startwidth != 0) { opts |= 1; o.rd(v.startwidth); }
                if (v.endwidth != 0) { opts |= 2; o.rd(v.endwidth); }
                if (v.bulge != 0) { opts |= 4; o.rd(v.bulge); }
            }
            opts |= 8;
            o.rc(unsigned(v.vertexflag) & 0xFF);
            // Separate from the widths above because its bit, 16, comes after the flag byte's 8.
            if (!face && !(polyflag_ & (8 | 16 | 64)) && v.tangentdir != 0) {
                opts |= 16;
                o.rd(v.tangentdir);
            }
            if (face) {
                static const unsigned bits[4] = {32, 64, 128, 256};
                // A zero number is left out together with its bit, so a triangle stores three. The
                // sign is kept in the 16 bits: -3 is written as 0xFFFD and read back as -3.
                for (int k = 0; k < 4; k++)
                    if (v.polyfacevert[k]) {
                        opts |= bits[k];
                        o.rs(unsigned(v.polyfacevert[k]) & 0xFFFF);
                    }
            }
            end(o, start, at, opts);
            return;
        }
        // block() writes both itself, as it has to frame the block even when the list lacks them.
        case AD_ENT_BLOCK:
        case AD_ENT_ENDBLK:
            return;
        case AD_ENT_VIEWPORT:
            note("release 12 DWG files are written without viewport entities: they were left out");
            return;
        default: {
            static const std::map<int, const char*> names = {
                {AD_ENT_ELLIPSE, "ELLIPSE"}, {AD_ENT_SPLINE, "SPLINE"}, {AD_ENT_REGION, "REGION"},
                {AD_ENT_LINE3D, "3DLINE"}, {AD_ENT_DIMENSION, "DIMENSION"}, {AD_ENT_SOLID3D, "3DSOLID"},
                {AD_ENT_MTEXT, "MTEXT"}, {AD_ENT_LEADER, "LEADER"}, {AD_ENT_TOLERANCE, "TOLERANCE"},
                {AD_ENT_MLINE, "MLINE"}, {AD_ENT_BODY, "BODY"}};
            // The table only supplies names for the messages; nothing is written for these kinds.
            // The sequence open before them has already been closed above.
            auto it = names.find(int(type));
            if (type == AD_ENT_DIMENSION)
                note("release 12 DWG files are written without dimensions: DIMENSION left out");
            else if (it != names.end())
                note(std::string("release 12 has no ") + it->second + ": left out");
            else
                note(std::string("entities kept whole (") + e.en->zombie.dxfname + " ...) were left out");
            return;
        }
        }
    }

    // A block: BLOCK, its entities, ENDBLK.
    void block(Out& o, const adtbunion& r)
    {
        // The list may be missing; the block then becomes a BLOCK directly followed by an ENDBLK.
        // If the list starts with a BLOCK entity, its layer, colour and base point are used,
        // otherwise by-layer colour and the table row's base.
        const auto* l = static_cast<const EntList*>(r.blkh.entitylist);
        const Entity* first = l && !l->ents.empty() && l->ents.front().hd.enttype == AD_ENT_BLOCK ? &l->ents.front()
                                                                                               : nullptr;
        adenhdstru hd{};
        hd.entcolor = AD_COLOR_BYLAYER;
        if (first)
            hd = first->hd;
        const size_t start = o.v.size();
        const size_t at = begin(o, AD_ENT_BLOCK, hd, 0, 0);
        o.rd2(first ? first->en->block.base : r.blkh.base);
        o.tv(r.any.name);
        // Option 4 says that a name follows. The path, option 2, is not written.
        end(o, start, at, 4);
        if (l)
            for (const Entity& e : l->ents)
                if (e.hd.enttype != AD_ENT_BLOCK && e.hd.enttype != AD_ENT_ENDBLK)
                    entity(o, e);
        // A sequence must not run on past its block, so it is closed before the ENDBLK is started.
        close_sequence(o);
        adenhdstru ed{};
        ed.entcolor = AD_COLOR_BYLAYER;
        if (l && !l->ents.empty() && l->ents.back().hd.enttype == AD_ENT_ENDBLK)
            ed = l->ents.back().hd;
        const size_t s2 = o.v.size();
        const size_t at2 = begin(o, AD_ENT_ENDBLK, ed, 0, 0);
        end(o, s2, at2, 0);
    }
};

// ---- reading

class Reader12 {
public:
    // Only a reference is kept; the bytes must outlive the reader.
    explicit Reader12(const std::vector<uint8_t>& f) : f_(f) {}

    std::unique_ptr<Drawing> run()
    {
        // Room for the header, its CRC and the two sentinels of the entity section. It also makes
        // the fixed offsets used by header() and locator() safe to read.
        need(f_.size() >= kHeaderEnd + 2 + 32);
        In h{f_.data(), 0, f_.size()};
        h.skip(0x14);
        // The words are read in the order declared, from 0x14 on. The mask removes the flag from
        // the top byte of the block section's size.
        const uint32_t es = h.rl(), ee = h.rl(), bs = h.rl(), bsize = h.rl() & 0xFFFFFF;
        // The bounds come before the CRC because es - 18 must not wrap and the sum is taken over
        // that many bytes. The block size is compared with what is left after bs, which avoids an
        // overflowing sum.
        need(es >= 18 && es <= ee && ee <= f_.size() && bs <= f_.size() && bsize <= f_.size() - bs);
        // The header CRC lies before the entities' sentinel.
        need(crc16(f_.data(), es - 18, 0xC0C1) == unsigned(f_[es - 18] | f_[es - 17] << 8));
        sentinel(es - 16, S_ENTITIES[0]);
        sentinel(ee, S_ENTITIES[1]);
        d_ = new_drawing(false);
        // Only the handles of the two spaces stay reserved, so the file's own handles can be kept
        // where they don't clash.
        d_->taken.clear();
        d_->taken.insert(handle_value(d_->mspace));
        d_->taken.insert(handle_value(d_->pspace));
        // The order matters: entities name layers, styles, line types and blocks by index, and
        // those are resolved through handles_ and block_at_, which tables() fills.
        header();
        tables();
        // Block entities, each block from its BLOCK to its ENDBLK.
        if (bsize) {
            sentinel(bs - 16, S_BLOCKS[0]);
            sentinel(bs + bsize, S_BLOCKS[1]);
        }
        section(bs, bs + bsize, true);
        section(es, ee, false);
        trailer();
        copy_name(d_->hd.acadver, sizeof d_->hd.acadver, "AC1009");
        // The seed ends up above each handle in use, even if the file's own seed was too low.
        for (uint64_t x : d_->taken)
            d_->seed = std::max(d_->seed, x + 1);
        d_->seed = std::max(d_->seed, handseed_);
        for (const auto& [kind, n] : skipped_)
            d_->read_notes.push_back(std::to_string(n) + " " + kind + (n == 1 ? " entity" : " entities") +
                                     " left out: the kit reads no such entity of a release 12 DWG");
        return std::move(d_);
    }

private:
    const std::vector<uint8_t>& f_;
    std::unique_ptr<Drawing> d_;
    // Also holds an element for entries that were not added, 0 or the handle of the row they
    // repeat, so that positions agree with the indexes in the file.
    std::vector<uint64_t> handles_[B_COUNT];  // entry index to handle
    // The offset is kept without kBlockFlag. The value is the entry's index in the file's table
    // and has to go through handle_of() to find the kit's row.
    std::map<uint32_t, size_t> block_at_;      // block offset to block row
    uint64_t handseed_ = 0;
    // Becomes one read note for each kind at the end of run().
    std::map<std::string, int> skipped_;  // entities of kinds not read, by kind
    // Where entities are added: the model list during the entity section, the current block's list
    // between BLOCK and ENDBLK, null between blocks.
    EntList* list_ = nullptr;  // the block being read
    // Set by a POLYLINE or by an INSERT with attributes, cleared by SEQEND or by an entity that
    // opens no sequence. VERTEX, ATTRIB and SEQEND are accepted only while it is set.
    bool follow_ = false;      // inside a sequence

    static void need(bool ok)
    {
        if (!ok)
            throw Bad{AD_ERR_READ};
    }
    // The bounds are tested first, and && stops there, so a bad address doesn't read outside the
    // file.
    void sentinel(size_t at, const Sentinel s) const { need(at + 16 <= f_.size() && std::memcmp(&f_[at], s, 16) == 0); }

    // The empty extras section and the auxiliary header, which ends the file.
    void trailer() const
    {
        // A window of just the four bytes that hold the extras' address.
        In h{f_.data(), 0x24, 0x28};
        const size_t xs = h.rl();
        need(xs >= 16 && xs <= f_.size());
        sentinel(xs - 16, S_EXTRAS[0]);
        // The end sentinel is expected right at the address, so an extras section with content is
        // refused.
        sentinel(xs, S_EXTRAS[1]);
        // Counted from the extras' address: auxiliary sentinel at +16, data at +32, CRC at +168,
        // end sentinel at +170, which ends at +186.
        const size_t aux = xs + 16, data = aux + 16, crc_at = data + kAuxSize;
        sentinel(aux, S_AUX[0]);
        need(crc_at + 2 + 16 <= f_.size());  // some writers pad the file
        need(crc16(&f_[data], kAuxSize, 0xC0C1) == unsigned(f_[crc_at] | f_[crc_at + 1] << 8));
        sentinel(crc_at + 2, S_AUX[1]);
    }

    void header()
    {
        // Right after the first five locators. Only the variables the kit keeps are read; the rest
        // of the header is jumped over by setting the position.
        In h{f_.data(), 0x5E, kHeaderEnd};
        adhdstru& hd = d_->hd;
        h.rd3(hd.insbase);
        h.rs();
        h.rd3(hd.extmin);
        h.rd3(hd.extmax);
        h.rd2(hd.limmin);
        h.rd2(hd.limmax);
        // Skips the view, snap, grid and mode variables to the line type scale.
        h.at = 0x132;
        hd.ltscale = h.rd();
        hd.textsize = h.rd();
        h.at = kHandseedAt;
        for (int k = 0; k < 8; k++)
            handseed_ = handseed_ << 8 | h.rc();
        // A cap that leaves plenty of room above the seed for new handles, however large the
        // number in the file is.
        handseed_ = std::min<uint64_t>(handseed_, uint64_t(1) << 40);
    }

    struct Locator {
        unsigned size, number;
        uint32_t address;
    };
    Locator locator(int t) const
    {
        // The window is exactly one locator. Nothing is judged here; tables() checks size, number
        // and address before using them.
        In h{f_.data(), kLocatorAt[t], kLocatorAt[t] + 10};
        Locator l;
        l.size = h.rs();
        l.number = h.rs();
        h.rs();
        l.address = h.rl();
        return l;
    }

    // Gives 0 for an index outside the table. Callers either keep their default then, as for
    // layers, or refuse the file, as for the block of an INSERT.
    uint64_t handle_of(Tab t, unsigned i) const { return i < handles_[t].size() ? handles_[t][i] : 0; }

    void tables()
    {
        // Line types first: layers name theirs by index.
        static const Tab order[] = {B_LTYPE, B_LAYER,    B_STYLE, B_VIEW, B_UCS,
                                    B_VPORT, B_APPID, B_DIMSTYLE, B_BLOCK, B_VX};
        // The file has no entries for these two, but the kit refers to them. They are not put in
        // handles_, so the file's first line type still has index 0.
        for (const char* n : {"BYLAYER", "BYBLOCK"}) {
            adtbunion r;
            default_row(T_LTYPE, r);
            copy_name(r.any.name, AD_NAME, n);
            need(add_row(*d_, T_LTYPE, r));
        }
        for (Tab t : order) {
            const Locator l = locator(t);
            // An empty table still has both sentinels, one directly after the other, and they are
            // checked like the rest.
            if (l.number == 0) {
                need(l.address >= 16 && l.address <= f_.size());
                sentinel(l.address - 16, S_TABLES[t][0]);
                sentinel(l.address, S_TABLES[t][1]);
                continue;
            }
            // 35 is flag 1, name 32 and CRC 2, the least an entry can be. The whole table and its
            // end sentinel must lie inside the file before any of it is read.
            need(l.size >= 35 && l.address >= 16 && l.address <= f_.size() &&
                 uint64_t(l.size) * l.number + 16 <= f_.size() - l.address);
            sentinel(l.address - 16, S_TABLES[t][0]);
            sentinel(l.address + size_t(l.size) * l.number, S_TABLES[t][1]);
            for (unsigned i = 0; i < l.number; i++) {
                const size_t at = l.address + size_t(i) * l.size, end = at + l.size - 2;
                need(crc16(&f_[at], l.size - 2, 0xC0C1) == unsigned(f_[end] | f_[end + 1] << 8));
                // The window stops before the CRC, so an entry shorter than its fields ends in Bad
                // instead of running into the next. A longer one is fine: the next start is
                // computed from the locator's size.
                In e{f_.data(), at, end};
                if (t != B_VX)  // the kit keeps no viewport entity table
                    entry(t, e, i);
            }
        }
    }

    void entry(Tab t, In& e, unsigned i)
    {
        adtbunion r;
        const TableKind k = kKind[t];
        // Sets every field the release 12 entry doesn't have; the fields read below then replace
        // what the file knows.
        default_row(k, r);
        r.any.flag = int16_t(e.rc());
        e.fixed(r.any.name, AD_NAME, 32);
        switch (t) {
        case B_BLOCK: {
            e.rs();
            // The flag is removed because the BLOCK entity is later looked up by its plain offset
            // in the section.
            const uint32_t off = e.rl() & ~kBlockFlag;
            block_at_[off] = i;
            break;
        }
        case B_LAYER: {
            r.lay.color = e.rsd();
            // Works only because the line types were read before the layers. An index out of range
            // gives the handle 0.
            handle_set(r.lay.linetypeobjhandle, handle_of(B_LTYPE, e.rs()));
            break;
        }
        case B_STYLE:
            r.shape.height = e.rd();
            r.shape.width = e.rd();
            r.shape.oblique = e.rd();
            r.shape.generation = int16_t(e.rc());
            r.shape.lastshapeheight = e.rd();
            e.fixed(r.shape.file, sizeof r.shape.file, 64);
            e.fixed(r.shape.bigfontname, sizeof r.shape.bigfontname, 64);
            break;
        case B_LTYPE: {
            e.rs();
            e.fixed(r.ltype.text, sizeof r.ltype.text, 48);
            r.ltype.alignment = char(e.rc());
            const unsigned n = e.rc();
            // The writer stores twelve places and the loop below fills segdata by this count, so a
            // larger one is refused.
            need(n <= 12);
            r.ltype.numlinetypesegs = int16_t(n);
            r.ltype.patternlength = e.rd();
            for (unsigned s = 0; s < n; s++)
                r.ltype.segdata[s].val = e.rd();
            break;
        }
        case B_VIEW:
            e.rs();
            r.view.height = e.rd();
            e.rd2(r.view.center);
            r.view.width = e.rd();
            break;
        case B_UCS:
            e.rs();
            e.rd3(r.ucs.org);
            e.rd3(r.ucs.xdir);
            e.rd3(r.ucs.ydir);
            break;
        case B_VPORT:
            e.rs();
            r.vport.height = e.rd();
            r.vport.aspect = e.rd();
            e.rd2(r.vport.center);
            break;
        default:
            break;
        }
        // A nameless or repeated entry is not added, but it must still push an element to
        // handles_, or all later indexes would be off by one. If entry 2 repeats entry 0, both
        // positions hold the same handle.
        if (!r.any.name[0] || find_row(*d_, k, r.any.name)) {
            // A release 12 table may name a default entry again: the first one holds.
            adtbunion* old = r.any.name[0] ? find_row(*d_, k, r.any.name) : nullptr;
            handles_[t].push_back(old ? handle_value(old->any.objhandle) : 0);
            return;
        }
        need(add_row(*d_, k, r));
        // Relies on add_row putting the new row last in its table.
        handles_[t].push_back(handle_value(d_->tables[k].rows.back().any.objhandle));
    }

    // The entities of one section: model space, or the blocks.
    void section(size_t from, size_t to, bool blocks)
    {
        // In the block section no list is open until a BLOCK sets one; in the entity section it is
        // model space throughout.
        list_ = blocks ? nullptr : d_->model;
        follow_ = false;
        size_t at = from;
        while (at < to) {
            need(to - at >= 10);
            const unsigned size = unsigned(f_[at + 2] | f_[at + 3] << 8);
            // At least the 8 bytes of the common part and the CRC. The lower bound also makes sure
            // that the loop moves forward.
            need(size >= 10 && size <= to - at);
            const size_t end = at + size - 2;
            need(crc16(&f_[at], size - 2, 0xC0C1) == unsigned(f_[end] | f_[end + 1] << 8));
            In e{f_.data(), at, end};
            // The offset within the section is what a block table entry refers to. Progress
            // depends on the record's size and not on what entity() read, so fields left unread at
            // the end do no harm.
            entity(e, blocks, uint32_t(at - from) | (blocks ? kBlockFlag : 0));
            at += size;
        }
        // The block section may not end while a block is still open.
        need(!blocks || !list_);
    }

    // For these kinds E_ELEVATION announces 2D points and no elevation value follows; reading one
    // would put all later fields out of step.
    static bool flat_kind(unsigned type)
    {
        return type == AD_ENT_LINE || type == AD_ENT_POINT || type == AD_ENT_FACE3D;
    }

    // The part every entity starts with; paper is set for an entity of paper space.
    void common(In& e, Entity& x, unsigned& flags, unsigned& opts, double& elevation, bool& paper)
    {
        default_entity(*d_, x.hd, *x.en);
        flags = e.rc();
        // The record's size, already used by section().
        e.rs();
        const unsigned layer = e.rs();
        opts = e.rs();
        // An unknown layer index leaves the entity on the layer default_entity gave it.
        if (const uint64_t h = handle_of(B_LAYER, layer))
            handle_set(x.hd.entlayerobjhandle, h);
        if (flags & E_EXTRA) {
            const unsigned extra = e.rc();
            // An unknown bit would mean content of unknown length before the colour, so reading on
            // is impossible.
            need(!(extra & ~unsigned(X_EED | X_PAPER)));
            if (extra & X_EED)
                x.hd.xdblob = eed(e);
            if (extra & X_PAPER) {
                // The viewport index is read to stay in step and dropped; only the fact of being
                // in paper space is kept.
                e.rs();
                paper = true;
            }
        }
        if (flags & E_COLOR) {
            const unsigned c = e.rc();
            x.hd.entcolor = int16_t(c == 0 ? int(AD_COLOR_BYBLOCK) : int(c));
        }
        if (flags & E_LTYPE) {
            const unsigned lt = e.rs();
            const adtbunion* r = find_row(*d_, T_LTYPE, lt == 0x7FFE ? "BYBLOCK" : "BYLAYER");
            // 0x7FFE is BYBLOCK and anything above it BYLAYER; lower values are table indexes. If
            // nothing is found, the default line type stays.
            const uint64_t h = lt >= 0x7FFE ? (r ? handle_value(r->any.objhandle) : 0) : handle_of(B_LTYPE, lt);
            if (h)
                handle_set(x.hd.entltypeobjhandle, h);
        }
        if ((flags & E_ELEVATION) && !flat_kind(x.hd.enttype))
            elevation = e.rd();
        if (flags & E_THICKNESS)
            x.hd.entthickness = e.rd();
        uint64_t h = 0;
        if (flags & E_HANDLE) {  // the file's own handle, most significant byte first
            const unsigned n = e.rc();
            need(n <= 8);
            for (unsigned k = 0; k < n; k++)
                h = h << 8 | e.rc();
        }
        // The file's handle is kept only if it is not zero and not yet in use; otherwise the
        // entity gets a fresh one. entity() then enters it in taken, so a second use of the same
        // handle is noticed.
        handle_set(x.hd.enthandle, h && !d_->taken.count(h) ? h : new_handle(*d_));
    }

    // Extended entity data into a blob of the drawing.
    Blob* eed(In& e)
    {
        const size_t n = e.rs();
        e.need(n);
        // A window of its own for the n bytes: items can't read beyond the data, and the entity's
        // reader moves past all of it at once.
        In g{e.p, e.at, e.at + n};
        e.at += n;
        Blob* x = make_blob(*d_);
        while (g.at < g.end) {
            adxdstru it{};
            const unsigned code = g.rc();
            it.xddxfnumber = int16_t(1000 + code);
            if (code == 1) {
                const uint64_t h = handle_of(B_APPID, g.rs());
                // Unlike an entity's own layer, an application or layer index without an entry is
                // refused, here and for code 3.
                need(h != 0);
                handle_set(it.xddata.xdhandle, h);
            } else if (code == 3) {
                const uint64_t h = handle_of(B_LAYER, g.rs());
                need(h != 0);
                handle_set(it.xddata.xdhandle, h);
            } else if (code == 0) {
                g.tv8(it.xddata.xdstring, AD_TEXT);
            } else if (code == 2) {
                it.xddata.xdstring[0] = g.rc() ? '}' : '{';
            } else if (code == 4) {
                const unsigned k = g.rc();
                // The same limit the writer keeps when it stores binary data.
                need(k <= 127);
                g.need(k);
                std::memcpy(it.xddata.xdbindata, g.p + g.at, k);
                g.at += k;
                it.xdbindatalength = int16_t(k);
            } else if (const size_t k = fixed_size(int(code))) {
                g.need(k);
                // Copied raw, so these values don't pass through In::rd(); the tests below make up
                // for its check on infinities and NaNs.
                std::memcpy(fixed_field(it, int(code)), g.p + g.at, k);
                g.at += k;
                if (code >= 10 && code <= 13)
                    for (double v : it.xddata.xdpoint)
                        need(std::isfinite(v));
                if (code >= 40 && code <= 42)
                    need(std::isfinite(it.xddata.xdreal));
            } else {
                throw Bad{AD_ERR_READ};
            }
            // The first item must be an application, as later items belong to the one before them.
            need(code == 1 || !x->items.empty());  // the data follows its application
            x->items.push_back(it);
        }
        return x;
    }

    static void extrusion(In& e, Entity& x) { e.rd3(x.hd.extrusion); }

    void text_options(In& e, unsigned opts, adtdatastru& t, Entity& x, unsigned base)
    {
        // Mirror of the writer's function of this name: same bits, same order. Fields whose bit is
        // clear keep the defaults.
        if (opts & base) t.rotang = e.rd();
        if (opts & base << 1) t.widthfactor = e.rd();
        if (opts & base << 2) t.oblique = e.rd();
        if (opts & base << 3)
            if (const uint64_t h = handle_of(B_STYLE, e.rc()))
                handle_set(t.shapefileobjhandle, h);
        if (opts & base << 4) t.generationflag = int16_t(e.rc());
        if (opts & base << 5) t.justification = int16_t(e.rc());
        if (opts & base << 6) e.rd2(t.secondtextloc);
        if (opts & base << 7) extrusion(e, x);
        if (opts & base << 8) t.vertalignment = int16_t(e.rc());
    }

    void entity(In& e, bool blocks, uint32_t offset)
    {
        const unsigned type = e.rc();
        // Skipped before anything is parsed, so it changes neither the open block nor the open
        // sequence.
        if (type > 127)  // deleted
            return;
        Entity x{};
        // Set before common() is called, which needs the kind to know what E_ELEVATION means.
        x.hd.enttype = uint16_t(type);
        unsigned flags = 0, opts = 0;
        // Elevation from the common part, 0 when not stored. Most 2D kinds take it as the z of
        // their point.
        double z = 0;
        bool paper = false;
        adenunion& en = *x.en;
        common(e, x, flags, opts, z, paper);
        // The points of a LINE, POINT or 3DFACE: 2D at no elevation, or 3D.
        const auto flat_or_3d = [&](double* p) {
            if (flags & E_ELEVATION) {
                e.rd2(p);
                p[2] = 0;
            } else {
                e.rd3(p);
            }
        };
        switch (type) {
        case AD_ENT_LINE:
            flat_or_3d(en.line.pt0);
            flat_or_3d(en.line.pt1);
            if (opts & 1) extrusion(e, x);
            break;
        case AD_ENT_POINT:
            flat_or_3d(en.point.pt0);
            if (opts & 1) extrusion(e, x);
            if (opts & 2) en.point.xaxisang = e.rd();
            break;
        case AD_ENT_CIRCLE:
        case AD_ENT_ARC: {
            double* c = type == AD_ENT_ARC ? en.arc.pt0 : en.circle.pt0;
            e.rd2(c);
            // First the elevation, then option 2 below may replace it, so both ways of storing the
            // height are read.
            c[2] = z;
            if (type == AD_ENT_ARC) {
                en.arc.radius = e.rd();
                en.arc.stang = e.rd();
                en.arc.endang = e.rd();
            } else {
                en.circle.radius = e.rd();
            }
            if (opts & 1) extrusion(e, x);
            if (opts & 2) c[2] = e.rd();
            break;
        }
        case AD_ENT_TEXT:
            e.rd2(en.text.pt0);
            en.text.pt0[2] = z;
            en.text.tdata.height = e.rd();
            e.tv(en.text.textstr, AD_TEXTSTR);
            text_options(e, opts, en.text.tdata, x, 1);
            break;
        case AD_ENT_ATTRIB:
        case AD_ENT_ATTDEF:
            e.rd2(en.attrib.pt0);
            en.attrib.pt0[2] = z;
            en.attrib.tdata.height = e.rd();
            e.tv(en.attrib.attval, AD_TEXT);
            if (type == AD_ENT_ATTDEF)
                e.tv(en.attdef.prompt, AD_TEXT);
            e.tv(en.attrib.tag, AD_NAME);
            en.attrib.attflag = int16_t(e.rc());
            text_options(e, opts, en.attrib.tdata, x, 2);
            break;
        case AD_ENT_SOLID:
        case AD_ENT_TRACE:
            for (double* p : {en.solid.pt0, en.solid.pt1, en.solid.pt2, en.solid.pt3})
                e.rd2(p);
            if (opts & 1) extrusion(e, x);
            // The single z stands after the corners in the record, which is why the heights are
            // filled in by a second loop.
            if (opts & 2) z = e.rd();
            for (double* p : {en.solid.pt0, en.solid.pt1, en.solid.pt2, en.solid.pt3})
                p[2] = z;
            break;
        case AD_ENT_FACE3D:
            for (double* p : {en.face3d.pt0, en.face3d.pt1, en.face3d.pt2, en.face3d.pt3})
                flat_or_3d(p);
            if (opts & 1) en.face3d.flag = int16_t(e.rs());
            break;
        case AD_ENT_SHAPE:
            e.rd2(en.shape.pt0);
            en.shape.pt0[2] = z;
            en.shape.scale = e.rd();
            en.shape.shapeno = int16_t(e.rc());
            // Set here because the record leaves a width of 1 out.
            en.shape.widthfactor = 1;
            if (opts & 1) en.shape.rotang = e.rd();
            if (opts & 2)
                if (const uint64_t h = handle_of(B_STYLE, e.rc()))
                    handle_set(en.shape.shapefileobjhandle, h);
            if (opts & 4) en.shape.widthfactor = e.rd();
            if (opts & 8) en.shape.oblique = e.rd();
            break;
        case AD_ENT_INSERT: {
            const unsigned b = e.rs();
            const uint64_t h = handle_of(B_BLOCK, b);
            // An insert without its block can't be kept, so a bad index refuses the file.
            need(h != 0);
            handle_set(en.insert.blockheaderobjhandle, h);
            e.rd2(en.insert.pt0);
            en.insert.pt0[2] = z;
            if (opts & 1) en.insert.xscale = e.rd();
            if (opts & 2) en.insert.yscale = e.rd();
            if (opts & 4) en.insert.rotang = e.rd();
            if (opts & 8) en.insert.zscale = e.rd();
            if (opts & 16) en.insert.numcols = e.rsd();
            if (opts & 32) en.insert.numrows = e.rsd();
            if (opts & 64) en.insert.coldist = e.rd();
            if (opts & 128) en.insert.rowdist = e.rd();
            if (opts & 256) extrusion(e, x);
            // Comes from the entity flags, not the options, and decides below whether ATTRIB
            // entities may follow.
            en.insert.attribsfollow = (flags & E_FOLLOW) ? 1 : 0;
            break;
        }
        case AD_ENT_POLYLINE: {
            adenpolyline& p = en.polyline;
            p.z1 = z;
            if (opts & 1) p.polyflag = int16_t(e.rc());
            if (opts & 2) p.startwidth = e.rd();
            if (opts & 4) p.endwidth = e.rd();
            if (opts & 8) extrusion(e, x);
            if (opts & 16) p.meshm = e.rsd();
            if (opts & 32) p.meshn = e.rsd();
            if (opts & 64) p.meshmdensity = e.rsd();
            if (opts & 128) p.meshndensity = e.rsd();
            if (opts & 256) p.curvetype = e.rsd();
            break;
        }
        case AD_ENT_VERTEX: {
            adenvertex& v = en.vertex;
            // Without x and y this is a face record, and the point keeps its default.
            if (!(opts & V_NOT_XY)) {
                e.rd2(v.pt0);
                v.pt0[2] = z;
            }
            if (opts & 1) v.startwidth = e.rd();
            if (opts & 2) v.endwidth = e.rd();
            if (opts & 4) v.bulge = e.rd();
            if (opts & 8) v.vertexflag = int16_t(e.rc());
            if (opts & 16) v.tangentdir = e.rd();
            static const unsigned bits[4] = {32, 64, 128, 256};
            for (int k = 0; k < 4; k++)
                if (opts & bits[k]) {
                    v.polyfacevert[k] = e.rsd();
                    // The count is the highest place stored plus one: bits 32, 64 and 128 give 3.
                    v.polyfacevertcount = int16_t(k + 1);
                }
            break;
        }
        case AD_ENT_SEQEND:
            break;
        case AD_ENT_BLOCK: {
            // Blocks can't be nested, and a BLOCK has no place in the entity section.
            need(blocks && !list_);
            e.rd2(en.block.base);
            if (opts & 2) {
                char path[AD_PATH];
                // The path is read only to reach the name after it.
                e.tv(path, sizeof path);
            }
            if (opts & 4)
                e.tv(en.block.name2, AD_NAME);
            auto it = block_at_.find(offset & ~kBlockFlag);
            // The BLOCK must begin exactly at an offset named by an entry of the block table.
            need(it != block_at_.end());
            const uint64_t h = handle_of(B_BLOCK, unsigned(it->second));
            adtbunion* row = nullptr;
            for (adtbunion& r : d_->tables[T_BLKH].rows)
                if (handle_value(r.any.objhandle) == h)
                    row = &r;
            need(row != nullptr);
            std::memcpy(row->blkh.base, en.block.base, sizeof en.block.base);
            // Name and flag come from the table row and replace what the entity itself said, so
            // both agree.
            copy_name(en.block.name2, AD_NAME, row->any.name);
            en.block.flag = row->any.flag;
            list_ = static_cast<EntList*>(row->blkh.entitylist);
            // A list that already has entities means that two BLOCK records lead to the same row.
            need(list_ && list_->ents.empty());
            break;
        }
        case AD_ENT_ENDBLK:
            need(blocks && list_);
            break;
        default: {
            static const std::map<unsigned, const char*> names = {{21, "3DLINE"}, {23, "DIMENSION"}, {24, "VIEWPORT"}};
            auto it = names.find(type);
            // Counted for the read notes and left out. The return skips the bookkeeping below, so
            // an open sequence stays open.
            skipped_[it != names.end() ? it->second : "type " + std::to_string(type)]++;
            return;
        }
        }
        // In the block section this refuses entities that stand outside BLOCK and ENDBLK.
        need(list_ != nullptr);
        const bool sub = type == AD_ENT_VERTEX || type == AD_ENT_ATTRIB || type == AD_ENT_SEQEND;
        need(!sub || follow_);
        // As the other readers: the flag says the extrusion is not the Z axis.
        if (!is_default_extrusion(x.hd.extrusion))
            x.hd.entflags |= 2;
        // An INSERT sets or clears it according to its own flag. VERTEX and ATTRIB leave it as it
        // is, so a sequence goes on until its SEQEND.
        if (type == AD_ENT_POLYLINE || type == AD_ENT_INSERT)
            follow_ = type == AD_ENT_POLYLINE || en.insert.attribsfollow;
        else if (!sub || type == AD_ENT_SEQEND)
            follow_ = false;
        d_->taken.insert(handle_value(x.hd.enthandle));
        // Paper space is used only for the entity section; inside a block the mark is ignored and
        // the entity stays with its block.
        append(paper && !blocks ? *d_->paper : *list_, x);
        // Cleared only after the append, so that the ENDBLK itself is the last entity of its
        // block.
        if (type == AD_ENT_ENDBLK)
            list_ = nullptr;
    }
};

}  // namespace

// The file is built in memory first, so a drawing that can't be coded gives false without a byte
// written to f. The notes reach the drawing only if the coding succeeded. A short write also gives
// false.
bool write_dwg12(Drawing& d, std::FILE* f)
{
    try {
        Writer12 w(d);
        const std::vector<uint8_t> bytes = w.run();
        for (const std::string& n : w.notes)
            d.notes.push_back(n);
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    } catch (const Bad&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Reader12 reports malformed input by throwing Bad, so it runs inside guarded_read, which is given
// err. The bytes need to live only for the length of this call.
std::unique_ptr<Drawing> read_dwg12(const std::vector<uint8_t>& bytes, int& err)
{
    return dwg::guarded_read([&] { return Reader12(bytes).run(); }, err);
}

}  // namespace dk
