// Release 11 and release 12 DWG files as other programs write them, laid out byte by byte from
// the format's description (not by the kit's writer): 2D points with no elevation on lines,
// points and faces, elevations and thicknesses, handles, texts with their options, a block with
// an attribute definition and its reference with an attribute, an entity of paper space. Each
// reads through our reader entity by entity as libredwg reads it, and as ezdxf reads the DXF
// twin of the same drawing.
#include "dk_dump.h"
#include "dk_oracles.h"
#include "dw_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The begin sentinel of each framed part in file order: the entities, the ten tables, the
// blocks, the extras, the auxiliary header. Each end sentinel is its complement.
const char* const kBegin[14] = {
    "\xC4\x6E\x68\x54\xF8\x6E\x33\x30\x63\x3E\xC1\x85\x2A\xDC\x94\x01",  // the entities
    "\xDB\xEF\xB3\xF0\xC7\x3E\x6D\xA6\xC9\xB6\x24\x5C\x4C\x6F\x32\xCB",  // table 0
    "\x0E\xC4\x64\x6F\xBB\x1D\xD3\x8B\x00\x49\xC2\xEF\x18\xEA\x6F\xFB",  // table 1
    "\xE2\x3E\xC1\x82\x43\x9F\x61\x77\x50\xAB\xC7\x66\x96\x00\x06\x18",  // table 2
    "\xAC\x90\x1A\xCA\x1C\xBD\x95\x15\x16\x16\x4C\x14\xCE\x18\x88\xAF",  // table 3
    "\xC1\x3C\xAA\x56\x68\xF4\xB4\x1E\x4B\x74\xF4\x08\x42\x4D\xBF\xA5",  // table 4
    "\x60\x4A\xFA\x3D\x84\x90\xCC\x5B\xEF\xE7\xD6\xA5\x7F\x1E\x61\xCD",  // table 5
    "\xF6\xED\x44\x61\x2A\xDC\xE4\x7B\x4E\xB9\x2B\xBB\x66\x60\x63\x8D",  // table 6
    "\xE1\x25\xC2\x50\x36\x68\x6C\x0C\x3B\xD3\x5D\x56\xC1\x79\x1C\x3A",  // table 7
    "\xB4\x18\x3E\x42\xC9\x9F\xFF\xE5\xB6\xE2\xCB\xB3\x75\xC3\xC3\xB0",  // table 8
    "\xE0\xCA\x36\x7C\xCE\xE7\x58\x6F\x2B\x7D\x74\x55\x05\xF1\x44\x7F",  // table 9
    "\x72\x2B\x7D\xEC\x3E\x8C\x88\x6C\x7A\x72\x0A\xFD\xC8\x6C\x84\x26",  // the blocks
    "\xD5\xF9\xD3\xBB\x0A\xA9\x69\xA6\xCD\x1C\x87\xC7\xEE\x80\x4B\x17",  // the extras
    "\x29\x8D\xD1\x49\xA9\x73\x1F\xEA\x99\xDE\x32\xF9\x4D\x0A\xE0\x19",  // the auxiliary header
};
std::string begin_of(int part) { return std::string(kBegin[part], 16); }
std::string end_of(int part)
{
    std::string s = begin_of(part);
    for (char& c : s)
        c = char(~static_cast<unsigned char>(c));
    return s;
}

uint16_t crc(const std::string& s, uint16_t c = 0xC0C1)
{
    for (unsigned char ch : s) {
        c ^= ch;
        for (int k = 0; k < 8; k++)
            c = (c & 1) ? uint16_t((c >> 1) ^ 0xA001) : uint16_t(c >> 1);
    }
    return c;
}
std::string rc(unsigned v) { return std::string(1, char(v & 0xFF)); }
std::string rs(unsigned v) { return rc(v) + rc(v >> 8); }
std::string rl(uint32_t v) { return rs(v & 0xFFFF) + rs(v >> 16); }
std::string rd(std::initializer_list<double> v)
{
    std::string s;
    for (double d : v) {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        for (int i = 0; i < 8; i++)
            s += char(uint8_t(u >> (8 * i)));
    }
    return s;
}
std::string tv(const std::string& s) { return rs(unsigned(s.size())) + s; }
std::string fixed(const std::string& s, size_t n) { return s + std::string(n - s.size(), '\0'); }
void set(std::string& s, size_t at, const std::string& v) { s.replace(at, v.size(), v); }

constexpr double kDeg = M_PI / 180;

// The table entry sizes and where each table's locator lies in the file header, in file order:
// blocks, layers, styles, line types, views, UCS, viewports, applications, dimension styles,
// viewport entities.
const unsigned kSize[10] = {45, 39, 196, 191, 151, 109, 250, 37, 326, 43};
const size_t kLocator[10] = {0x2C, 0x36, 0x40, 0x4A, 0x54, 0x3EF, 0x500, 0x512, 0x522, 0x69F};

// Optional parts of an entity's common fields, each with its bit of the entity's flags.
struct Common {
    int colour = -1;        // 1
    int ltype = -1;         // 2: the line type's index
    bool flat = false;      // 4 on a LINE, POINT or 3DFACE: 2D points, no elevation stored
    double elevation = 0;   // 4 on the other kinds
    double thickness = 0;   // 8
    int viewport = -1;      // 64 with the extra byte's 4: paper space
    bool follow = false;    // 128: attributes follow an INSERT
};

// One drawing and its DXF twin, entity by entity.
class Drawing {
public:
    explicit Drawing(bool handles) : handles_(handles) {}

    std::string entities, blocks, dxf_entities, dxf_blocks;
    // For the next entity only: its handle in this many bytes (leading zeros), more bits in its
    // extra byte.
    int handle_bytes = 0;
    unsigned extra_bits = 0;

    // The entity into the section, its handle when the drawing has handles; gives its offset.
    size_t entity(std::string& section, unsigned type, unsigned layer, unsigned opts, const Common& c,
                  const std::string& body)
    {
        unsigned flags = 0;
        std::string pre;
        const bool paper = c.viewport >= 0 || (extra_bits & 4);
        if (paper || extra_bits) {
            flags |= 64;
            pre += rc((paper ? 4 : 0) | extra_bits);
            if (paper)
                pre += rs(unsigned(c.viewport >= 0 ? c.viewport : 1));
        }
        if (c.colour >= 0) {
            flags |= 1;
            pre += rc(unsigned(c.colour));
        }
        if (c.ltype >= 0) {
            flags |= 2;
            pre += rs(unsigned(c.ltype));
        }
        if (c.flat) {
            flags |= 4;
        } else if (c.elevation != 0) {
            flags |= 4;
            pre += rd({c.elevation});
        }
        if (c.thickness != 0) {
            flags |= 8;
            pre += rd({c.thickness});
        }
        if (handles_) {
            flags |= 32;
            const uint64_t h = next_++;
            if (handle_bytes) {
                pre += rc(unsigned(handle_bytes));
                for (int k = handle_bytes - 1; k >= 0; k--)
                    pre += rc(k < 8 ? unsigned(h >> (8 * k)) : 0);
            } else {
                pre += h > 0xFF ? rc(2) + rc(unsigned(h >> 8)) + rc(unsigned(h)) : rc(1) + rc(unsigned(h));
            }
        }
        handle_bytes = 0;
        extra_bits = 0;
        if (c.follow)
            flags |= 128;
        std::string e = rc(type) + rc(flags) + rs(0) + rs(layer) + rs(opts) + pre + body;
        set(e, 2, rs(unsigned(e.size() + 2)));
        e += rs(crc(e));
        const size_t at = section.size();
        section += e;
        return at;
    }
    // The DXF twin's common groups.
    std::string dxf_head(const char* kind, const char* layer, const Common& c)
    {
        std::string s = g(0, kind);
        if (handles_) {
            char h[20];
            std::snprintf(h, sizeof h, "%X", unsigned(next_));
            s += g(5, h);
        }
        s += g(8, layer);
        if (c.ltype >= 0)
            s += g(6, c.ltype == 1 ? "DASHED" : "CONTINUOUS");
        if (c.colour >= 0)
            s += g(62, std::to_string(c.colour));
        if (c.thickness != 0)
            s += g(39, c.thickness);
        if (c.viewport >= 0)
            s += g(67, "1");
        return s;
    }
    static std::string g(int code, const std::string& v)
    {
        char c[8];
        std::snprintf(c, sizeof c, "%3d", code);
        return std::string(c) + "\n" + v + "\n";
    }
    static std::string g(int code, double v)
    {
        char b[40];
        std::snprintf(b, sizeof b, "%.17g", v);
        return g(code, std::string(b));
    }
    bool handles() const { return handles_; }
    uint64_t seed() const { return next_; }

private:
    bool handles_;
    uint64_t next_ = 0x30;
};

const char* const kLayers[2] = {"0", "WALLS"};

// A release 11 writer's drawing (no handles, a BLOCK without its name) or a release 12
// writer's (every entity with its handle, the BLOCK with its name).
struct Files {
    std::string dwg, dxf;
};
Files make(bool release12, const std::function<void(Drawing&)>& first = {})
{
    Drawing d(release12);
    if (first)
        first(d);
    using G = Drawing;
    std::string& E = d.entities;
    std::string& X = d.dxf_entities;
    auto p3 = [](int c, double x, double y, double z) { return G::g(c, x) + G::g(c + 10, y) + G::g(c + 20, z); };
    // The DXF twin's groups are taken before the entity: its handle is the next one.
    auto line = [&](std::string& sec, std::string& dxf, unsigned layer, Common c, bool flat, std::initializer_list<double> a,
                    std::initializer_list<double> b) {
        c.flat = flat;
        dxf += d.dxf_head("LINE", kLayers[layer], c);
        const double* p = a.begin();
        const double* q = b.begin();
        dxf += p3(10, p[0], p[1], flat ? 0 : p[2]) + p3(11, q[0], q[1], flat ? 0 : q[2]);
        d.entity(sec, 1, layer, 0, c, flat ? rd({p[0], p[1], q[0], q[1]}) : rd({p[0], p[1], p[2], q[0], q[1], q[2]}));
    };
    Common none;
    Common red;
    red.colour = 1;
    Common dashed;
    dashed.ltype = 1;
    dashed.thickness = 2;
    line(E, X, 1, red, true, {1, 2}, {3, 4});
    line(E, X, 0, none, false, {0, 0, 0}, {10.125, 5.5, 0.1});
    line(E, X, 1, dashed, true, {5, 5}, {6, 7});
    // Points, 2D and 3D.
    {
        Common c;
        c.flat = true;
        X += d.dxf_head("POINT", "0", c) + p3(10, 1.5, -2.25, 0);
        d.entity(E, 2, 0, 0, c, rd({1.5, -2.25}));
        X += d.dxf_head("POINT", "WALLS", none) + p3(10, 7, 8, 9);
        d.entity(E, 2, 1, 0, none, rd({7, 8, 9}));
    }
    // Faces: 2D with its invisible edges, and 3D.
    {
        Common c;
        c.flat = true;
        X += d.dxf_head("3DFACE", "0", c) + p3(10, 0, 0, 0) + p3(11, 1, 0, 0) + p3(12, 1, 1, 0) + p3(13, 0, 1, 0) +
             G::g(70, "5");
        d.entity(E, 22, 0, 1, c, rd({0, 0, 1, 0, 1, 1, 0, 1}) + rs(5));
        X += d.dxf_head("3DFACE", "0", none) + p3(10, 0, 0, 0) + p3(11, 1, 0, 1) + p3(12, 0, 1, 2) + p3(13, 1, 1, 3);
        d.entity(E, 22, 0, 0, none, rd({0, 0, 0, 1, 0, 1, 0, 1, 2, 1, 1, 3}));
    }
    // A circle and an arc at their elevations.
    {
        Common c;
        c.elevation = 2.5;
        X += d.dxf_head("CIRCLE", "WALLS", c) + p3(10, 1, 2, 2.5) + G::g(40, 3.0);
        d.entity(E, 3, 1, 0, c, rd({1, 2, 3}));
        Common a;
        a.elevation = 0.5;
        a.colour = 5;
        X += d.dxf_head("ARC", "0", a) + p3(10, 1, 1, 0.5) + G::g(40, 2.0) + G::g(50, 10.0) + G::g(51, 200.0);
        d.entity(E, 8, 0, 0, a, rd({1, 1, 2, 10 * kDeg, 200 * kDeg}));
    }
    // Texts: rotated in a style of their own at an elevation; centred on a second point.
    {
        Common c;
        c.elevation = 1.5;
        X += d.dxf_head("TEXT", "WALLS", c) + p3(10, 5, 5, 1.5) + G::g(40, 2.5) + G::g(1, "Hello 100%") +
             G::g(50, 30.0) + G::g(7, "ROMANC");
        d.entity(E, 7, 1, 1 | 8, c, rd({5, 5, 2.5}) + tv("Hello 100%") + rd({30 * kDeg}) + rc(1));
        X += d.dxf_head("TEXT", "0", none) + p3(10, 0, 0, 0) + G::g(40, 1.0) + G::g(1, "centred") + G::g(72, "1") +
             p3(11, 4, 4, 0);
        d.entity(E, 7, 0, 8 | 32 | 64, none, rd({0, 0, 1}) + tv("centred") + rc(0) + rc(1) + rd({4, 4}));
    }
    // A solid with its Z as an option.
    X += d.dxf_head("SOLID", "0", none) + p3(10, 0, 0, 0.25) + p3(11, 1, 0, 0.25) + p3(12, 0, 1, 0.25) +
         p3(13, 1, 1, 0.25);
    d.entity(E, 11, 0, 2, none, rd({0, 0, 1, 0, 0, 1, 1, 1, 0.25}));
    // The block: two lines, a text, an attribute definition.
    {
        std::string& B = d.blocks;
        std::string& XB = d.dxf_blocks;
        XB += d.dxf_head("BLOCK", "0", none) + G::g(2, "BOX") + G::g(70, "2") + p3(10, 0, 0, 0) + G::g(3, "BOX");
        d.entity(B, 12, 0, release12 ? 4 : 0, none, rd({0, 0}) + (release12 ? tv("BOX") : ""));
        line(B, XB, 0, none, true, {0, 0}, {1, 0});
        line(B, XB, 0, red, true, {1, 0}, {1, 1});
        XB += d.dxf_head("TEXT", "0", none) + p3(10, 0.1, 0.1, 0) + G::g(40, 0.2) + G::g(1, "box");
        d.entity(B, 7, 0, 0, none, rd({0.1, 0.1, 0.2}) + tv("box"));
        XB += d.dxf_head("ATTDEF", "0", none) + p3(10, 0, 1, 0) + G::g(40, 0.5) + G::g(1, "X") + G::g(3, "Reference?") +
              G::g(2, "REF") + G::g(70, "0");
        d.entity(B, 15, 0, 0, none, rd({0, 1, 0.5}) + tv("X") + tv("Reference?") + tv("REF") + rc(0));
        XB += d.dxf_head("ENDBLK", "0", none);
        d.entity(B, 13, 0, 0, none, "");
    }
    // Its reference, scaled and turned, with the attribute.
    {
        Common c;
        c.follow = true;
        X += d.dxf_head("INSERT", "WALLS", c) + G::g(66, "1") + G::g(2, "BOX") + p3(10, 20, 10, 0) + G::g(41, 2.0) +
             G::g(42, 2.0) + G::g(50, 90.0);
        const size_t at = d.entity(E, 14, 1, 1 | 2 | 4, c, rs(0) + rd({20, 10, 2, 2, 90 * kDeg}));
        X += d.dxf_head("ATTRIB", "WALLS", none) + p3(10, 20, 10, 0) + G::g(40, 0.5) + G::g(1, "A-12") +
             G::g(2, "REF") + G::g(70, "0");
        d.entity(E, 16, 1, 0, none, rd({20, 10, 0.5}) + tv("A-12") + tv("REF") + rc(0));
        X += d.dxf_head("SEQEND", "WALLS", none);
        d.entity(E, 17, 1, 0, none, rl(uint32_t(at)));
    }
    // A line of paper space.
    {
        Common c;
        c.viewport = 1;
        X += d.dxf_head("LINE", "0", c) + p3(10, 0, 0, 0) + p3(11, 2, 0, 0);
        d.entity(E, 1, 0, 0, c, rd({0, 0, 0, 2, 0, 0}));
    }

    // Tables: line types CONTINUOUS and DASHED, layers 0 and WALLS, styles STANDARD and ROMANC,
    // the block BOX.
    std::vector<std::string> rows[10];
    auto entry = [&](int t, const std::string& name, const std::string& body) {
        std::string e = rc(0) + fixed(name, 32) + body;
        e += std::string(kSize[t] - 2 - e.size(), '\0');
        rows[t].push_back(e + rs(crc(e)));
    };
    entry(3, "CONTINUOUS", rs(0) + fixed("Solid line", 48) + rc('A') + rc(0) + rd({0}));
    entry(3, "DASHED", rs(0) + fixed("__ __ __", 48) + rc('A') + rc(2) + rd({0.75, 0.5, -0.25}));
    entry(1, "0", rs(7) + rs(0));
    entry(1, "WALLS", rs(3) + rs(1));
    entry(2, "STANDARD", rd({0, 1, 0}) + rc(0) + rd({0.2}) + fixed("txt", 64) + fixed("", 64));
    entry(2, "ROMANC", rd({0, 1, 0}) + rc(0) + rd({0.2}) + fixed("romanc", 64) + fixed("", 64));
    entry(0, "BOX", rs(0) + rl(0x40000000) + rs(0) + rc(0) + rc(0));

    // The file: the header and its CRC, the entities, the tables, the blocks, the extras, the
    // auxiliary header.
    const size_t kHeaderEnd = 0x6BD;
    std::string f(kHeaderEnd + 2, '\0');
    f += begin_of(0);
    const size_t es = f.size();
    f += d.entities;
    const size_t ee = f.size();
    f += end_of(0);
    size_t table_at[10];
    for (int t = 0; t < 10; t++) {
        f += begin_of(1 + t);
        table_at[t] = f.size();
        for (const std::string& r : rows[t])
            f += r;
        f += end_of(1 + t);
    }
    f += begin_of(11);
    const size_t bs = f.size();
    f += d.blocks;
    f += end_of(11);
    f += begin_of(12);
    const size_t xs = f.size();
    f += end_of(12);
    const size_t aux = f.size();
    f += begin_of(13);
    std::string a = rs(16) + rs(138) + rl(uint32_t(es)) + rl(uint32_t(ee)) + rl(uint32_t(bs)) + rl(uint32_t(xs)) + rs(0);
    for (int k = 3; k >= 0; k--)
        a += rc(unsigned(d.seed() >> (8 * k)));
    a += rl(0) + rs(10);
    const unsigned ids[10] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11};
    for (int t = 0; t < 10; t++)
        a += rs(ids[t]) + rs(kSize[t]) + rs(unsigned(rows[t].size())) + rl(uint32_t(table_at[t]));
    a += rl(uint32_t(aux));
    f += a + rs(crc(a)) + end_of(13);
    std::string h(kHeaderEnd, '\0');
    set(h, 0, "AC1009");
    set(h, 0x0C, rc(1) + rs(3) + rs(11) + rs(205));
    set(h, 0x14, rl(uint32_t(es)) + rl(uint32_t(ee)) + rl(uint32_t(bs)) + rl(uint32_t(d.blocks.size()) | 0x40000000) +
                     rl(uint32_t(xs)) + rl(0x80000000));
    for (int t = 0; t < 10; t++)
        set(h, kLocator[t], rs(kSize[t]) + rs(unsigned(rows[t].size())) + rs(0) + rl(uint32_t(table_at[t])));
    set(h, 0x132, rd({1.0, 0.2}));  // LTSCALE, TEXTSIZE
    set(h, 0x4EC, rs(release12 ? 1 : 0));  // HANDLING
    for (int k = 0; k < 8; k++)
        h[0x4EE + size_t(k)] = char(uint8_t(d.seed() >> (8 * (7 - k))));
    set(f, 0, h);
    set(f, kHeaderEnd, rs(crc(h)));

    Files out;
    out.dwg = f;
    std::string x = G::g(0, "SECTION") + G::g(2, "HEADER") + G::g(9, "$ACADVER") + G::g(1, "AC1009") +
                    G::g(9, "$HANDLING") + G::g(70, release12 ? "1" : "0") + G::g(0, "ENDSEC");
    x += G::g(0, "SECTION") + G::g(2, "TABLES");
    x += G::g(0, "TABLE") + G::g(2, "LTYPE") + G::g(70, "2");
    x += G::g(0, "LTYPE") + G::g(2, "CONTINUOUS") + G::g(70, "0") + G::g(3, "Solid line") + G::g(72, "65") +
         G::g(73, "0") + G::g(40, 0.0);
    x += G::g(0, "LTYPE") + G::g(2, "DASHED") + G::g(70, "0") + G::g(3, "__ __ __") + G::g(72, "65") + G::g(73, "2") +
         G::g(40, 0.75) + G::g(49, 0.5) + G::g(49, -0.25);
    x += G::g(0, "ENDTAB") + G::g(0, "TABLE") + G::g(2, "LAYER") + G::g(70, "2");
    x += G::g(0, "LAYER") + G::g(2, "0") + G::g(70, "0") + G::g(62, "7") + G::g(6, "CONTINUOUS");
    x += G::g(0, "LAYER") + G::g(2, "WALLS") + G::g(70, "0") + G::g(62, "3") + G::g(6, "DASHED");
    x += G::g(0, "ENDTAB") + G::g(0, "TABLE") + G::g(2, "STYLE") + G::g(70, "2");
    for (const char* s : {"STANDARD", "ROMANC"})
        x += G::g(0, "STYLE") + G::g(2, s) + G::g(70, "0") + G::g(40, 0.0) + G::g(41, 1.0) + G::g(50, 0.0) +
             G::g(71, "0") + G::g(42, 0.2) + G::g(3, std::strcmp(s, "ROMANC") ? "txt" : "romanc") + G::g(4, "");
    x += G::g(0, "ENDTAB") + G::g(0, "ENDSEC");
    x += G::g(0, "SECTION") + G::g(2, "BLOCKS") + d.dxf_blocks + G::g(0, "ENDSEC");
    x += G::g(0, "SECTION") + G::g(2, "ENTITIES") + d.dxf_entities + G::g(0, "ENDSEC") + G::g(0, "EOF");
    out.dxf = x;
    return out;
}

class KitDwg12Writers : public testing::Test {
protected:
    fs::path dir_;
    void SetUp() override
    {
        char t[] = "/tmp/dkdwg12w_XXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir_ = t;
        ASSERT_EQ(adInitAd2(16, 0, 0, 0, 0, &adct), 1);
    }
    void TearDown() override
    {
        adCloseAd2();
        fs::remove_all(dir_);
    }
    static std::vector<std::string> dump_of(const fs::path& p) { return dktest::dump_of(p); }
};

// Ours against ezdxf's reading of the DXF twin: every model-space, paper-space and block
// entity with its layer, line type, colour and values, and with its handle where the file has
// handles; against libredwg's reading of the DWG: the lines, points, circles, faces, texts and
// the insert with their values and handles.
TEST_F(KitDwg12Writers, DrawingsOfOtherWritersReadEntityByEntity)
{
    DK_NEEDS_ORACLE(fs::exists(fs::path(DK_ORACLES) / "node_modules" / "@mlightcad" / "libredwg-web"),
                    "libredwg's web build (npm ci in " << DK_ORACLES << ")");
    for (bool release12 : {false, true}) {
        SCOPED_TRACE(release12 ? "release 12 writer" : "release 11 writer");
        const Files f = make(release12);
        const fs::path dwg = dir_ / (release12 ? "r12.dwg" : "r11.dwg"), dxf = dir_ / (release12 ? "r12.dxf" : "r11.dxf");
        dktest::put(dwg, f.dwg);
        dktest::put(dxf, f.dxf);
        const std::vector<std::string> ours = dump_of(dwg);
        ASSERT_FALSE(ours.empty());
        int st = -1;
        const std::string check = dktest::run(dktest::oracle() + " check " + dxf.string() + " 2>&1", &st);
        ASSERT_EQ(st, 0) << check;
        std::vector<std::string> twin;
        bool in = false;
        for (const std::string& l : dktest::split_lines(check)) {
            in = in || l.compare(0, 6, "BLOCK ") == 0 || l == "MODEL";
            if (in)
                twin.push_back(l);
        }
        const auto keep = [&](const std::vector<std::string>& v) {
            return release12 ? v : dktest::without_handles(v);
        };
        const dktest::Parts a = dktest::parts(keep(ours)), b = dktest::parts(keep(twin));
        EXPECT_EQ(a.model, b.model);
        EXPECT_EQ(a.paper, b.paper);
        EXPECT_EQ(a.blocks, b.blocks);
        ASSERT_EQ(a.model.size(), 15u);  // the INSERT's ATTRIB and SEQEND among them
        ASSERT_EQ(a.paper.size(), 1u);
        ASSERT_EQ(a.blocks.size(), 1u);

        const std::string json =
            dktest::run(std::string("node ") + DK_ORACLES + "/dwg-read.mjs " + dwg.string() + " 2>&1", &st);
        ASSERT_EQ(st, 0) << json;
        EXPECT_EQ(json.find("warning"), std::string::npos) << json;
        std::multiset<std::string> items;
        const size_t from = json.find("\"items\":[");
        ASSERT_NE(from, std::string::npos) << json;
        for (size_t at = json.find('"', from + 9); at != std::string::npos && json[at - 1] != ']';) {
            const size_t end = json.find('"', at + 1);
            items.insert(json.substr(at + 1, end - at - 1));
            at = json.find_first_of("\"]", end + 1);
            if (at != std::string::npos && json[at] == ']')
                break;
        }
        size_t compared = 0;
        for (const std::string& l : dktest::parts(ours).model) {
            const std::string kind = l.substr(0, l.find(' '));
            const std::string handle = l.substr(kind.size() + 1, l.find(' ', kind.size() + 1) - kind.size() - 1);
            std::string values = l.substr(l.find(" : ") + 3);
            if (kind == "TEXT")
                values = values.substr(values.find('['));
            else if (kind == "INSERT")
                values = values.substr(values.find(' ') + 1);  // libredwg names no block of a release 12 insert
            else if (kind != "LINE" && kind != "POINT" && kind != "CIRCLE" && kind != "3DFACE")
                continue;
            // libredwg keeps a circle's elevation apart (its centre has Z 0 here) and takes the Z
            // scale an insert leaves out as 0 (ours and ezdxf 1): those words are not compared.
            const auto cut_word = [](std::string v, int n) {
                size_t at = 0;
                for (int k = 0; k < n; k++)
                    at = v.find(' ', at) + 1;
                return v.substr(0, at) + v.substr(v.find(' ', at) + 1);
            };
            const int uncompared = kind == "CIRCLE" ? 2 : kind == "INSERT" ? 5 : -1;
            if (uncompared >= 0)
                values = cut_word(values, uncompared);
            bool found = false;
            for (const std::string& it : items) {
                const size_t colon = it.find(" : ");
                if (it.compare(0, kind.size() + 1, kind + " ") != 0 || colon == std::string::npos)
                    continue;
                std::string theirs = it.substr(colon + 3);
                if (kind == "INSERT")
                    theirs = theirs.substr(theirs.find(' ') + 1);
                if (uncompared >= 0)
                    theirs = cut_word(theirs, uncompared);
                if (theirs == values && (!release12 || it.substr(kind.size() + 1, colon - kind.size() - 1) == handle))
                    found = true;
            }
            EXPECT_TRUE(found) << l << " in " << json;
            compared++;
        }
        EXPECT_EQ(compared, 11u);
    }
}

// The guards of the common part beside the sound cases: a handle of 8 bytes reads, one of 9 is
// refused; the extra byte's bits of extended data and paper space read, another bit is refused.
// A refused file leaves no drawing open: the next load takes the handle a refused one would have.
TEST_F(KitDwg12Writers, TheCommonPartsGuardsRefuseOnlyWhatTheFormatHasNot)
{
    const fs::path p = dir_ / "guard.dwg";
    const struct {
        const char* name;
        int handle_bytes;
        unsigned extra;
        bool reads;
    } cases[] = {{"a handle of 1 byte", 1, 0, true},     {"a handle of 8 bytes", 8, 0, true},
                 {"a handle of 9 bytes", 9, 0, false},   {"no extra bit", 0, 0, true},
                 {"the paper space bit alone", 0, 4, true}, {"an unknown extra bit", 0, 8, false},
                 {"the top extra bit", 0, 128, false}};
    dktest::put(p, make(true).dwg);
    const AD_DB_HANDLE first = adLoadFile(p.c_str(), 1);
    ASSERT_NE(first, 0);
    const std::vector<std::string> want = dktest::dump(first);
    adCloseFile(first);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dktest::put(p, make(true, [&](Drawing& d) {
                           d.handle_bytes = c.handle_bytes;
                           d.extra_bits = c.extra;
                       }).dwg);
        const AD_DB_HANDLE h = adLoadFile(p.c_str(), 1);
        if (!c.reads) {
            EXPECT_EQ(h, 0);
            EXPECT_NE(aderror, AD_OK);
            continue;
        }
        ASSERT_NE(h, 0) << adErrorStr(aderror);
        std::vector<std::string> got = dktest::dump(h);
        adCloseFile(h);
        if (c.extra == 4) {  // the first entity is in paper space now
            EXPECT_NE(got, want);
            dktest::Parts a = dktest::parts(got), b = dktest::parts(want);
            ASSERT_FALSE(b.model.empty());
            EXPECT_EQ(a.paper.front(), b.model.front());
            continue;
        }
        EXPECT_EQ(got, want);
    }
    dktest::put(p, make(true).dwg);
    const AD_DB_HANDLE again = adLoadFile(p.c_str(), 1);
    EXPECT_EQ(again, first);
    adCloseFile(again);
}

}  // namespace
