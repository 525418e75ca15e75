// DWG release 13 ("AC1012") of the kit's drawings: the bit codes, the CRCs, the file header and
// its section locators, the header variables, the object map, the control objects, tables and
// the entity kinds of the kit, read and written through one field layout per kind.
#include "dk_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace dk {

namespace {

// CRC-16 of the format (reflected polynomial 0xA001), from a seed.
uint16_t crc16(const uint8_t* p, size_t n, uint16_t crc)
{
    // The table is built once, on the first call. Entry i is what eight shift steps make of the
    // byte i, so the loop below handles a whole byte with one look-up.
    static const auto table = [] {
        std::array<uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; i++) {
            uint16_t c = uint16_t(i);
            for (int k = 0; k < 8; k++)
                c = (c & 1) ? uint16_t((c >> 1) ^ 0xA001) : uint16_t(c >> 1);
            t[i] = c;
        }
        return t;
    }();
    // The running value is also the seed, so a CRC over two pieces equals the CRC of the first
    // piece used as the seed for the second. Callers here pass 0 for the file header and 0xC0C1
    // for sections, objects and map runs.
    for (size_t i = 0; i < n; i++)
        crc = uint16_t((crc >> 8) ^ table[(crc ^ p[i]) & 0xff]);
    return crc;
}

const uint8_t S_FILE_END[16] = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};
const uint8_t S_HEADER[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                              0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const uint8_t S_HEADER_END[16] = {0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56,
                                  0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0};
const uint8_t S_CLASSES[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                               0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
const uint8_t S_CLASSES_END[16] = {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A,
                                   0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75};

// Thrown by BitIn and Reader when the bytes do not hold what the format calls for. It carries an
// AD_ERR code, which read_dwg catches and hands to its caller in err.
struct Bad {
    int err;
};

// Bits written most significant first.
struct BitOut {
    // Grows by a zero byte whenever pos reaches its end. Writing merely sets bits, never clears
    // them, so bits past pos must be zero; patch_RL has to clear its target first for the same
    // reason.
    std::vector<uint8_t> b;
    size_t pos = 0;  // in bits

    void bit(unsigned v)
    {
        if (pos / 8 >= b.size())
            b.push_back(0);
        if (v)
            b[pos / 8] |= uint8_t(0x80 >> (pos % 8));
        pos++;
    }
    void bits(uint64_t v, int n)
    {
        // Each turn fills what is left of the current byte. Four bits 1011 at pos 6 have room for
        // two: 10 ends that byte, then 11 starts the next one, which becomes 0xC0. Bits of v above
        // n are masked off.
        while (n > 0) {
            const size_t byte = pos / 8;
            if (byte >= b.size())
                b.push_back(0);
            const int room = 8 - int(pos % 8), k = std::min(room, n);
            const unsigned chunk = unsigned(v >> (n - k)) & ((1u << k) - 1);
            b[byte] |= uint8_t(chunk << (room - k));
            pos += size_t(k);
            n -= k;
        }
    }
    void RC(unsigned v) { bits(v & 0xff, 8); }
    // Bits go in with the most significant first, but the bytes of a number go with the least
    // significant first: 0x1234 is written as 34 12. RL and RD keep the same byte order.
    void RS(unsigned v) { RC(v); RC(v >> 8); }
    void RL(uint32_t v) { RS(v & 0xffff); RS(v >> 16); }
    void RD(double d)
    {
        // The double's bit pattern is copied into an integer and shifted out byte by byte, so the
        // order written does not depend on the machine's own.
        uint64_t u;
        std::memcpy(&u, &d, 8);
        for (int i = 0; i < 8; i++)
            RC(unsigned(u >> (8 * i)));
    }
    void B(bool v) { bit(v); }
    void BB(unsigned v) { bits(v, 2); }
    void BS(int v)
    {
        // Seen as 16 unsigned bits, a negative value falls in the long form: -1 is 0xFFFF, code 0
        // and two bytes. Zero and 256 cost two bits with no value after them, and 1 to 255 cost
        // ten bits.
        const unsigned u = uint16_t(v);
        if (u == 0)
            BB(2);
        else if (u == 256)
            BB(3);
        else if (u < 256) {
            BB(1);
            RC(u);
        } else {
            BB(0);
            RS(u);
        }
    }
    void BL(int32_t v)
    {
        // Unlike BS there is no short form for 256, and code 3 is not used; BitIn::BL treats it as
        // an error. Negative values are large when unsigned and take the full 32 bits.
        const uint32_t u = uint32_t(v);
        if (u == 0)
            BB(2);
        else if (u < 256) {
            BB(1);
            RC(u);
        } else {
            BB(0);
            RL(u);
        }
    }
    void BD(double d)
    {
        // Minus zero compares equal to 0.0, so the sign is tested too: it is written whole and
        // keeps its sign, where the two-bit form would read back as plus zero.
        if (d == 0.0 && !std::signbit(d))
            BB(2);
        else if (d == 1.0)
            BB(1);
        else {
            BB(0);
            RD(d);
        }
    }
    void BD3(const double* p) { BD(p[0]); BD(p[1]); BD(p[2]); }
    void RD2(const double* p) { RD(p[0]); RD(p[1]); }
    void H(unsigned code, uint64_t v)
    {
        // Counts the bytes the value needs, none for zero, then writes code and count in one byte
        // and the value with its most significant byte first. Code 5 and value 0x1A3 give 52 01
        // A3; a null reference of code 5 is the single byte 50.
        int n = 0;
        for (uint64_t t = v; t; t >>= 8)
            n++;
        RC((code << 4) | unsigned(n));
        for (int i = n - 1; i >= 0; i--)
            RC(unsigned(v >> (8 * i)));
    }
    void TV(const char* s)
    {
        const size_t n = std::strlen(s);
        // The length goes as a BS and no terminator follows. The readers take a length with the
        // sign bit set as an error, so a string should stay within 32767 characters, which is why
        // long MTEXT is cut before it comes here.
        BS(int(n));
        for (size_t i = 0; i < n; i++)
            RC(uint8_t(s[i]));
    }
    // Overwrites 32 bits at a bit position as RL.
    void patch_RL(size_t at, uint32_t v)
    {
        // The 32 bits must have been written already, as a placeholder. They are cleared because
        // RL can set bits but not clear them, and pos is put back so that writing goes on at the
        // end.
        const size_t keep = pos;
        pos = at;
        for (int i = 0; i < 32; i++)
            b[(pos + i) / 8] &= uint8_t(~(0x80 >> ((pos + i) % 8)));
        RL(v);
        pos = keep;
    }
};

struct BitIn {
    // A view into bytes owned elsewhere, which must outlive it and not move. Copying a BitIn
    // copies the position as well, so two copies read on independently.
    const uint8_t* p;
    size_t size;  // bytes
    size_t pos = 0;

    unsigned bit()
    {
        if (pos / 8 >= size)
            throw Bad{AD_ERR_READ};
        const unsigned v = (p[pos / 8] >> (7 - pos % 8)) & 1;
        pos++;
        return v;
    }
    uint64_t bits(int n)
    {
        // The whole field is checked before a bit is taken, so a failed read leaves pos where it
        // was. All wider readers end here or in bit(), which makes this the guard against running
        // past the end.
        if (pos + size_t(n) > 8 * size)
            throw Bad{AD_ERR_READ};
        uint64_t v = 0;
        while (n > 0) {
            const int room = 8 - int(pos % 8), k = std::min(room, n);
            v = (v << k) | ((p[pos / 8] >> (room - k)) & ((1u << k) - 1));
            pos += size_t(k);
            n -= k;
        }
        return v;
    }
    unsigned RC() { return unsigned(bits(8)); }
    // The low byte is read into a variable of its own because the operands of | have no fixed
    // order of evaluation; two RC() calls in one expression could swap the bytes. RL does the same
    // with its halves.
    unsigned RS() { const unsigned lo = RC(); return lo | (RC() << 8); }
    uint32_t RL() { const uint32_t lo = RS(); return lo | (uint32_t(RS()) << 16); }
    double RD()
    {
        uint64_t u = 0;
        for (int i = 0; i < 8; i++)
            u |= uint64_t(RC()) << (8 * i);
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }
    bool B() { return bit(); }
    unsigned BB() { return unsigned(bits(2)); }
    int BS()
    {
        // The long form is cast to 16 signed bits, so FF FF comes back as -1. The one-byte form is
        // unsigned and gives 0 to 255, and code 3 stands for 256.
        switch (BB()) {
        case 0: return int16_t(RS());
        case 1: return int(RC());
        case 2: return 0;
        default: return 256;
        }
    }
    int32_t BL()
    {
        switch (BB()) {
        case 0: return int32_t(RL());
        case 1: return int32_t(RC());
        case 2: return 0;
        // Code 3 has no meaning for a BL. Guessing a value would put the rest of the object's bits
        // out of step, so reading stops.
        default: throw Bad{AD_ERR_READ};
        }
    }
    double BD()
    {
        switch (BB()) {
        case 0: return RD();
        case 1: return 1.0;
        case 2: return 0.0;
        default: throw Bad{AD_ERR_READ};
        }
    }
    void BD3(double* v) { v[0] = BD(); v[1] = BD(); v[2] = BD(); }
    void RD2(double* v) { v[0] = RD(); v[1] = RD(); }
    // A handle reference: its code and value.
    uint64_t H(unsigned* code = nullptr)
    {
        // The low four bits count the value's bytes and the high four are the code: 52 01 A3 gives
        // code 5 and value 0x1A3. Without a code pointer the caller gets the plain value, with no
        // relative code applied.
        const unsigned c = RC();
        uint64_t v = 0;
        for (unsigned i = 0; i < (c & 15); i++)
            v = (v << 8) | RC();
        if (code)
            *code = c >> 4;
        return v;
    }
    // A reference made absolute against the object's own handle.
    uint64_t ref(uint64_t self)
    {
        unsigned c;
        const uint64_t v = H(&c);
        // Codes 6 and 8 name the next and previous handle, 10 and 12 a distance up or down. For
        // self 0x50, the bytes A1 03 give 0x53. Other codes hold the handle itself, and Writer
        // uses no relative code.
        switch (c) {
        case 6: return self + 1;
        case 8: return self - 1;
        case 10: return self + v;
        case 12: return self - v;
        default: return v;
        }
    }
    std::string TVs()
    {
        const int len = BS();
        if (len < 0)
            throw Bad{AD_ERR_READ};
        std::string t;
        // Every byte of the length is consumed, and zero bytes are dropped from the text. Unlike
        // TV there is no size limit, which the text of an MTEXT needs.
        for (int i = 0; i < len; i++)
            if (const unsigned c = RC())
                t += char(c);
        return t;
    }
    void TV(char* out, size_t n)
    {
        const int len = BS();
        if (len < 0)
            throw Bad{AD_ERR_READ};
        // The full length is read even when out is already full, so the stream stands at the next
        // field whatever was cut. At most n - 1 characters are kept and the terminator always goes
        // in, so n must be at least 1.
        size_t k = 0;
        for (int i = 0; i < len; i++) {
            const unsigned c = RC();
            if (k + 1 < n && c)
                out[k++] = char(c);
        }
        out[k] = 0;
    }
};

// Object type numbers of the format.
enum Type : int {
    TY_TEXT = 1, TY_ATTRIB = 2, TY_ATTDEF = 3, TY_BLOCK = 4, TY_ENDBLK = 5, TY_SEQEND = 6,
    TY_INSERT = 7, TY_MINSERT = 8,
    TY_DIM_ORDINATE = 20, TY_DIM_LINEAR = 21, TY_DIM_ALIGNED = 22, TY_DIM_ANG3PT = 23, TY_DIM_ANG2LN = 24,
    TY_DIM_RADIUS = 25, TY_DIM_DIAMETER = 26, TY_VERTEX_2D = 10, TY_VERTEX_3D = 11, TY_VERTEX_MESH = 12,
    TY_VERTEX_PFACE = 13, TY_VERTEX_PFACE_FACE = 14, TY_POLYLINE_2D = 15, TY_POLYLINE_3D = 16,
    TY_ARC = 17, TY_CIRCLE = 18, TY_LINE = 19, TY_POINT = 27, TY_3DFACE = 28,
    TY_POLYLINE_PFACE = 29, TY_POLYLINE_MESH = 30, TY_SOLID = 31, TY_TRACE = 32,
    TY_VIEWPORT = 34, TY_ELLIPSE = 35, TY_SPLINE = 36, TY_REGION = 37, TY_3DSOLID = 38, TY_BODY = 39, TY_RAY = 40, TY_XLINE = 41, TY_DICTIONARY = 42, TY_OLE2FRAME = 74, TY_MTEXT = 44, TY_LEADER = 45,
    TY_BLOCK_CONTROL = 48, TY_BLOCK_HEADER = 49, TY_LAYER_CONTROL = 50, TY_LAYER = 51,
    TY_STYLE_CONTROL = 52, TY_STYLE = 53, TY_LTYPE_CONTROL = 56, TY_LTYPE = 57,
    TY_VIEW_CONTROL = 60, TY_VIEW = 61, TY_UCS_CONTROL = 62, TY_UCS = 63, TY_VPORT_CONTROL = 64,
    TY_VPORT = 65, TY_APPID_CONTROL = 66, TY_APPID = 67, TY_DIMSTYLE_CONTROL = 68,
    TY_DIMSTYLE = 69, TY_VPEH_CONTROL = 70, TY_GROUP = 72, TY_XRECORD = 79,
};

// Multilines and symbols.
enum : int { TY_SHAPE = 33, TY_TOLERANCE = 46, TY_MLINE = 47, TY_MLINESTYLE = 73 };

// A double and a point of two doubles at an elevation, written from or read into their place.
void bd(BitOut& b, double v) { b.BD(v); }
// Together with its twin for BitOut this lets dimension_points be written once: the compiler picks
// the writing or the reading form by the type of the stream.
void bd(BitIn& b, double& v) { v = b.BD(); }
void rd2(BitOut& b, const double* p, double) { b.RD2(p); }
void rd2(BitIn& b, double* p, double elevation)
{
    // The file holds two coordinates, so the third is supplied by the caller while reading. The
    // BitOut form has no use for the elevation and ignores it.
    b.RD2(p);
    p[2] = elevation;
}

// The points of a DIMENSION's kind, in the format's order, through a BitOut or a BitIn. A
// diameter's far point comes first.
template <class Bits, class Dim>
void dimension_points(Bits& b, Dim& d, int type, double elevation)
{
    // Writer and reader run this same switch, so a change of order here changes both directions at
    // once. A type that is not a dimension touches neither the stream nor the record.
    switch (type) {
    case TY_DIM_LINEAR:
    case TY_DIM_ALIGNED:
        b.BD3(d.defpt2);
        b.BD3(d.defpt3);
        b.BD3(d.defpt);
        bd(b, d.extlinerotang);
        // The rotation angle is in the file for a linear dimension alone; reading it for an
        // aligned one would take the bits of the next field.
        if (type == TY_DIM_LINEAR)
            bd(b, d.dimrotang);
        break;
    case TY_DIM_ANG3PT:
        b.BD3(d.defpt);
        b.BD3(d.defpt2);
        b.BD3(d.defpt3);
        b.BD3(d.defpt4);
        break;
    case TY_DIM_ANG2LN:
        // The one point of these kinds held as two raw doubles. On reading, its third coordinate
        // becomes the elevation that dimension_in took from the common part.
        rd2(b, d.defpt5, elevation);
        b.BD3(d.defpt2);
        b.BD3(d.defpt3);
        b.BD3(d.defpt4);
        b.BD3(d.defpt);
        break;
    case TY_DIM_RADIUS:
    case TY_DIM_DIAMETER:
        // A radius has defpt first and then defpt4, a diameter the reverse. The length of the
        // leader follows in both.
        b.BD3(type == TY_DIM_RADIUS ? d.defpt : d.defpt4);
        b.BD3(type == TY_DIM_RADIUS ? d.defpt4 : d.defpt);
        bd(b, d.leaderlen);
        break;
    case TY_DIM_ORDINATE:
        b.BD3(d.defpt);
        b.BD3(d.defpt2);
        b.BD3(d.defpt3);
        break;
    default:
        break;
    }
}

// The field layout of an entity kind's own data: each field a code and where it lives.
// F_PROMPT is an ATTDEF's prompt; F_ZERO and F_ONE are a BD 0 and a BS 1 written, passed over when read;
// F_MTEXT is an MTEXT's whole text.
enum Code { F_BD, F_BD3, F_RD2, F_BS, F_RC, F_TV, F_B, F_THICK, F_EXTR, F_ELEV, F_PROMPT, F_ZERO, F_ONE, F_MTEXT };
// One step of a layout. Writer::entity and Reader::entity walk the same list, so the position in
// the list is the position in the file.
struct Field {
    Code code;
    // Counted from the start of adenunion. It is 0 and unused for codes whose value sits in the
    // entity's header or has a fixed place, such as F_THICK and F_EXTR.
    size_t off;  // in the entity record
    size_t len;  // of a text field
};
// Several layouts may share one enttype, as the vertices, polylines and dimensions do, while type
// is different in each. Reading therefore searches by type, and writing goes through type_of
// first.
struct Layout {
    int type;      // the format's type
    int enttype;   // the kit's
    std::vector<Field> fields;
};

#define O(m) offsetof(adenunion, m)
#define L(m) sizeof(adenunion::m)
// TEXT, ATTRIB (kind 1) and ATTDEF (kind 2): the text data from its offsets, then the tag,
// field length, flags and (ATTDEF) the prompt.
std::vector<Field> text_fields(size_t pt0, size_t tdata, size_t str, size_t len, int kind)
{
    // Turns an offset inside the text data into one inside the whole entity record, so the same
    // list serves TEXT, ATTRIB and ATTDEF although their text data begins at different places.
    const auto t = [tdata](size_t m) { return tdata + m; };
    // F_ELEV and the first F_RD2 share one offset: the elevation is the point's third coordinate,
    // which the format puts ahead of the first two. The second text location gets just its x and y
    // from the file.
    std::vector<Field> f = {{F_ELEV, pt0, 0}, {F_RD2, pt0, 0}, {F_RD2, t(offsetof(adtdatastru, secondtextloc)), 0},
                            {F_EXTR, 0, 0}, {F_THICK, 0, 0}, {F_BD, t(offsetof(adtdatastru, oblique)), 0},
                            {F_BD, t(offsetof(adtdatastru, rotang)), 0}, {F_BD, t(offsetof(adtdatastru, height)), 0},
                            {F_BD, t(offsetof(adtdatastru, widthfactor)), 0}, {F_TV, str, len},
                            {F_BS, t(offsetof(adtdatastru, generationflag)), 0},
                            {F_BS, t(offsetof(adtdatastru, justification)), 0},
                            {F_BS, t(offsetof(adtdatastru, vertalignment)), 0}};
    // Kinds are cumulative: an ATTDEF (2) has the tag, length and flags of an ATTRIB (1) and then
    // its prompt. Plain TEXT (0) ends with the alignments.
    if (kind > 0) {
        f.push_back({F_TV, O(attrib.tag), L(attrib.tag)});
        f.push_back({F_BS, O(attrib.fieldlen), 0});
        f.push_back({F_RC, O(attrib.attflag), 0});
    }
    if (kind == 2)
        f.push_back({F_PROMPT, 0, 0});
    return f;
}
// SOLID and TRACE: thickness, elevation, four corners in the plane, extrusion.
std::vector<Field> plane_face_fields(size_t face)
{
    // The distance from the face's start to pt1 is used as the step between corners, which needs
    // the four points to lie evenly one after the other. F_ELEV takes the first corner's third
    // coordinate for all four.
    std::vector<Field> f = {{F_THICK, 0, 0}, {F_ELEV, face, 0}};
    for (size_t k = 0; k < 4; k++)
        f.push_back({F_RD2, face + k * offsetof(adenface, pt1), 0});
    f.push_back({F_EXTR, 0, 0});
    return f;
}

const std::vector<Layout>& layouts()
{
    // Built on the first call and not changed later, so the pointers that layout_of_type gives out
    // stay good. For a kind with a single type, type_of takes the first entry with its enttype. An
    // empty field list means that a pair of functions of its own handles the data.
    static const std::vector<Layout> all = {
        {TY_LINE, AD_ENT_LINE, {{F_BD3, O(line.pt0), 0}, {F_BD3, O(line.pt1), 0}, {F_THICK, 0, 0}, {F_EXTR, 0, 0}}},
        {TY_POINT, AD_ENT_POINT, {{F_BD3, O(point.pt0), 0}, {F_THICK, 0, 0}, {F_EXTR, 0, 0}, {F_BD, O(point.xaxisang), 0}}},
        {TY_CIRCLE, AD_ENT_CIRCLE, {{F_BD3, O(circle.pt0), 0}, {F_BD, O(circle.radius), 0}, {F_THICK, 0, 0}, {F_EXTR, 0, 0}}},
        {TY_ARC, AD_ENT_ARC, {{F_BD3, O(arc.pt0), 0}, {F_BD, O(arc.radius), 0}, {F_THICK, 0, 0}, {F_EXTR, 0, 0},
                              {F_BD, O(arc.stang), 0}, {F_BD, O(arc.endang), 0}}},
        {TY_ELLIPSE, AD_ENT_ELLIPSE, {{F_BD3, O(ellipse.pt0), 0}, {F_BD3, O(ellipse.pt1), 0}, {F_EXTR, 0, 0},
                                      {F_BD, O(ellipse.minortomajor), 0}, {F_BD, O(ellipse.startparam), 0},
                                      {F_BD, O(ellipse.endparam), 0}}},
        {TY_TEXT, AD_ENT_TEXT, text_fields(O(text.pt0), O(text.tdata), O(text.textstr), L(text.textstr), 0)},
        {TY_ATTRIB, AD_ENT_ATTRIB, text_fields(O(attrib.pt0), O(attrib.tdata), O(attrib.attval), L(attrib.attval), 1)},
        {TY_ATTDEF, AD_ENT_ATTDEF, text_fields(O(attdef.pt0), O(attdef.tdata), O(attdef.attval), L(attdef.attval), 2)},
        {TY_BLOCK, AD_ENT_BLOCK, {{F_TV, O(block.name2), L(block.name2)}}},
        {TY_ENDBLK, AD_ENT_ENDBLK, {}},
        {TY_SEQEND, AD_ENT_SEQEND, {}},
        {TY_INSERT, AD_ENT_INSERT, {{F_BD3, O(insert.pt0), 0}, {F_BD, O(insert.xscale), 0}, {F_BD, O(insert.yscale), 0},
                                    {F_BD, O(insert.zscale), 0}, {F_BD, O(insert.rotang), 0}, {F_EXTR, 0, 0},
                                    {F_B, O(insert.attribsfollow), 0}}},
        {TY_MINSERT, AD_ENT_INSERT, {{F_BD3, O(insert.pt0), 0}, {F_BD, O(insert.xscale), 0}, {F_BD, O(insert.yscale), 0},
                                     {F_BD, O(insert.zscale), 0}, {F_BD, O(insert.rotang), 0}, {F_EXTR, 0, 0},
                                     {F_B, O(insert.attribsfollow), 0}, {F_BS, O(insert.numcols), 0},
                                     {F_BS, O(insert.numrows), 0}, {F_BD, O(insert.coldist), 0},
                                     {F_BD, O(insert.rowdist), 0}}},
        {TY_VERTEX_2D, AD_ENT_VERTEX, {{F_RC, O(vertex.vertexflag), 0}, {F_BD3, O(vertex.pt0), 0},
                                       {F_BD, O(vertex.startwidth), 0}, {F_BD, O(vertex.endwidth), 0},
                                       {F_BD, O(vertex.bulge), 0}, {F_BD, O(vertex.tangentdir), 0}}},
        {TY_VERTEX_3D, AD_ENT_VERTEX, {{F_RC, O(vertex.vertexflag), 0}, {F_BD3, O(vertex.pt0), 0}}},
        {TY_VERTEX_MESH, AD_ENT_VERTEX, {{F_RC, O(vertex.vertexflag), 0}, {F_BD3, O(vertex.pt0), 0}}},
        {TY_VERTEX_PFACE, AD_ENT_VERTEX, {{F_RC, O(vertex.vertexflag), 0}, {F_BD3, O(vertex.pt0), 0}}},
        {TY_VERTEX_PFACE_FACE, AD_ENT_VERTEX, {{F_BS, O(vertex.polyfacevert[0]), 0}, {F_BS, O(vertex.polyfacevert[1]), 0},
                                               {F_BS, O(vertex.polyfacevert[2]), 0}, {F_BS, O(vertex.polyfacevert[3]), 0}}},
        {TY_POLYLINE_2D, AD_ENT_POLYLINE, {{F_BS, O(polyline.polyflag), 0}, {F_BS, O(polyline.curvetype), 0},
                                           {F_BD, O(polyline.startwidth), 0}, {F_BD, O(polyline.endwidth), 0},
                                           {F_THICK, 0, 0}, {F_BD, O(polyline.z1), 0}, {F_EXTR, 0, 0}}},
        {TY_POLYLINE_3D, AD_ENT_POLYLINE, {{F_RC, O(polyline.curvetype), 0}, {F_RC, O(polyline.polyflag), 0}}},
        {TY_POLYLINE_PFACE, AD_ENT_POLYLINE, {{F_BS, O(polyline.meshm), 0}, {F_BS, O(polyline.meshn), 0}}},
        {TY_POLYLINE_MESH, AD_ENT_POLYLINE, {{F_BS, O(polyline.polyflag), 0}, {F_BS, O(polyline.curvetype), 0},
                                             {F_BS, O(polyline.meshm), 0}, {F_BS, O(polyline.meshn), 0},
                                             {F_BS, O(polyline.meshmdensity), 0}, {F_BS, O(polyline.meshndensity), 0}}},
        {TY_SOLID, AD_ENT_SOLID, plane_face_fields(O(solid))},
        {TY_TRACE, AD_ENT_TRACE, plane_face_fields(O(trace))},
        {TY_3DFACE, AD_ENT_FACE3D, {{F_BD3, O(face3d.pt0), 0}, {F_BD3, O(face3d.pt1), 0}, {F_BD3, O(face3d.pt2), 0},
                                    {F_BD3, O(face3d.pt3), 0}, {F_BS, O(face3d.flag), 0}}},
        {TY_XLINE, AD_ENT_XLINE, {{F_BD3, O(xline.pt0), 0}, {F_BD3, O(xline.unitvec), 0}}},
        {TY_RAY, AD_ENT_RAY, {{F_BD3, O(ray.pt0), 0}, {F_BD3, O(ray.unitvec), 0}}},
        // SPLINE: its data has counts and runs of its own (spline_out, spline_in).
        {TY_SPLINE, AD_ENT_SPLINE, {}},
        // LEADER: its points are a run of their own (leader_out, leader_in).
        {TY_LEADER, AD_ENT_LEADER, {}},
        // SHAPE: a name that is not a number is not kept.
        {TY_SHAPE, AD_ENT_SHAPE, {{F_BD3, O(shape.pt0), 0}, {F_BD, O(shape.scale), 0}, {F_BD, O(shape.rotang), 0},
                                  {F_BD, O(shape.widthfactor), 0}, {F_BD, O(shape.oblique), 0}, {F_THICK, 0, 0},
                                  {F_BS, O(shape.shapeno), 0}, {F_EXTR, 0, 0}}},
        // TOLERANCE: the unknown short (1), height and gap (0) of release 13 are not kept.
        {TY_TOLERANCE, AD_ENT_TOLERANCE, {{F_ONE, 0, 0}, {F_ZERO, 0, 0}, {F_ZERO, 0, 0}, {F_BD3, O(tolerance.pt0), 0},
                                          {F_BD3, O(tolerance.xdir), 0}, {F_EXTR, 0, 0},
                                          {F_TV, O(tolerance.textstr), L(tolerance.textstr)}}},
        // MLINE: its vertices and their parameters are runs of their own (mline_out, mline_in).
        {TY_MLINE, AD_ENT_MLINE, {}},
        // DIMENSION: one type per kind, its data by the kind (dimension_out, dimension_in).
        {TY_DIM_LINEAR, AD_ENT_DIMENSION, {}},
        {TY_DIM_ALIGNED, AD_ENT_DIMENSION, {}},
        {TY_DIM_ANG2LN, AD_ENT_DIMENSION, {}},
        {TY_DIM_DIAMETER, AD_ENT_DIMENSION, {}},
        {TY_DIM_RADIUS, AD_ENT_DIMENSION, {}},
        {TY_DIM_ANG3PT, AD_ENT_DIMENSION, {}},
        {TY_DIM_ORDINATE, AD_ENT_DIMENSION, {}},
        // REGION, SOLID3D, BODY: their ACIS text is a run of its own (acis_out, acis_in).
        {TY_REGION, AD_ENT_REGION, {}},
        {TY_3DSOLID, AD_ENT_SOLID3D, {}},
        {TY_BODY, AD_ENT_BODY, {}},
        // OLE2FRAME: its flags and data (ole_out, ole_in).
        {TY_OLE2FRAME, AD_ENT_ZOMBIE, {}},
        // MTEXT: the extents (0) are not kept.
        {TY_MTEXT, AD_ENT_MTEXT, {{F_BD3, O(mtext.pt0), 0}, {F_EXTR, 0, 0}, {F_BD3, O(mtext.xdir), 0},
                                  {F_BD, O(mtext.boxwid), 0}, {F_BD, O(mtext.boxht), 0}, {F_BS, O(mtext.attachpt), 0},
                                  {F_BS, O(mtext.drawingdir), 0}, {F_ZERO, 0, 0}, {F_ZERO, 0, 0},
                                  {F_MTEXT, O(mtext.textstr), L(mtext.textstr)}}},
    };
    return all;
}
#undef O
#undef L

const Layout* layout_of_type(int type)
{
    // Null means the kit has no layout for the type. Writer::entity then writes nothing, while
    // Reader::entity steps over the object if it can still follow the list.
    for (const Layout& l : layouts())
        if (l.type == type)
            return &l;
    return nullptr;
}

// The field layout of a table entry, after its name and flags: each field a code and where it
// lives in the entry record (a flag bit of its flag word for the B codes).
enum TCode {
    E_TV, E_BD, E_BD3, E_RD2, E_BS, E_RC, E_CHAR, E_BIT, E_XREF, E_ON, E_COLOUR, E_SEGS, E_AREA, E_ZERO
};
struct TField {
    // One step of a table entry's layout, used by put_entry and get_entry alike. For codes that
    // work on the flag word or on a fixed member, off is 0 and not looked at.
    TCode code;
    size_t off;
    int mask;  // the flag bit of E_BIT; the size of an E_TV field
};

#define TO(m) offsetof(adtbunion, m)
#define TL(m) int(sizeof(adtbunion::m))
const std::vector<TField>& table_layout(int t)
{
    // What each table entry begins with: the name, flag bit 64, the external reference index and
    // flag bit 16. The fields of the kind follow in the same bit stream.
    static const std::vector<TField> common = {{E_TV, TO(any.name), AD_NAME}, {E_BIT, 0, 64}, {E_XREF, 0, 0},
                                               {E_BIT, 0, 16}};
    // Indexed by table number, so the rows must stay in the order of the T_ constants named beside
    // them. An empty row, as for T_DIMSTYLE, means that the common fields alone are kept.
    static const std::vector<TField> kinds[T_COUNT] = {
        // T_LTYPE: description, pattern length, alignment, the dashes, the text area
        {{E_TV, TO(ltype.text), TL(ltype.text)}, {E_BD, TO(ltype.patternlength), 0}, {E_CHAR, TO(ltype.alignment), 0},
         {E_SEGS, 0, 0}, {E_AREA, 0, 0}},
        // T_LAYER: frozen, on (the colour's sign), frozen in new viewports, locked, colour
        {{E_BIT, 0, 1}, {E_ON, 0, 0}, {E_BIT, 0, 2}, {E_BIT, 0, 4}, {E_COLOUR, 0, 0}},
        // T_STYLE: vertical, shape file, heights, width, oblique, generation, fonts
        {{E_BIT, 0, 4}, {E_BIT, 0, 1}, {E_BD, TO(shape.height), 0}, {E_BD, TO(shape.width), 0},
         {E_BD, TO(shape.oblique), 0}, {E_RC, TO(shape.generation), 0}, {E_BD, TO(shape.lastshapeheight), 0},
         {E_TV, TO(shape.file), TL(shape.file)}, {E_TV, TO(shape.bigfontname), TL(shape.bigfontname)}},
        // T_UCS
        {{E_BD3, TO(ucs.org), 0}, {E_BD3, TO(ucs.xdir), 0}, {E_BD3, TO(ucs.ydir), 0}},
        // T_BLKH: anonymous, has attributes, external reference, overlaid
        {{E_BIT, 0, 1}, {E_BIT, 0, 2}, {E_BIT, 0, 4}, {E_BIT, 0, 8}},
        // T_APPID
        {{E_ZERO, 0, 0}},
        // T_DIMSTYLE
        {},
        // T_VPORT
        {{E_RD2, TO(vport.center), 0}, {E_BD, TO(vport.height), 0}, {E_BD, TO(vport.aspect), 0}},
        // T_VIEW
        {{E_RD2, TO(view.center), 0}, {E_BD, TO(view.height), 0}, {E_BD, TO(view.width), 0}},
    };
    static std::vector<TField> all[T_COUNT];
    // Joined on first use of a table and kept. The common fields are never absent, so an empty
    // list can only mean that it has not been built yet.
    if (all[t].empty()) {
        all[t] = common;
        all[t].insert(all[t].end(), kinds[t].begin(), kinds[t].end());
    }
    return all[t];
}
#undef TO
#undef TL

// The format's type of a kit entity (polylines and vertices by their flags).
int type_of(const Entity& e, int polyflag)
{
    // The file has several types where the kit has one entity with flags, so the choice is made
    // here. 0 means that the file written by this code has no place for the entity, and build()
    // counts it as left out.
    switch (e.hd.enttype) {
    case AD_ENT_POLYLINE: {
        const int f = e.en.polyline.polyflag;
        // The bits are tested from 64 down, so a polyline with more than one of them takes the
        // first match. With none of the three set it is a 2D polyline.
        return f & 64 ? TY_POLYLINE_PFACE : f & 16 ? TY_POLYLINE_MESH : f & 8 ? TY_POLYLINE_3D : TY_POLYLINE_2D;
    }
    case AD_ENT_VERTEX:
        // A vertex cannot be typed alone; polyflag is the flag of the polyline that owns it. In a
        // polyface mesh, vertex bit 64 tells a location from a face record.
        if (polyflag & 64)
            return e.en.vertex.vertexflag & 64 ? TY_VERTEX_PFACE : TY_VERTEX_PFACE_FACE;
        return polyflag & 16 ? TY_VERTEX_MESH : polyflag & 8 ? TY_VERTEX_3D : TY_VERTEX_2D;
    case AD_ENT_INSERT:
        // One column and one row make a plain INSERT, whose layout has no counts or distances.
        // More than one of either needs the longer MINSERT layout.
        return e.en.insert.numcols > 1 || e.en.insert.numrows > 1 ? TY_MINSERT : TY_INSERT;
    case AD_ENT_DIMENSION: {
        static const int by_kind[] = {TY_DIM_LINEAR, TY_DIM_ALIGNED, TY_DIM_ANG2LN, TY_DIM_DIAMETER,
                                      TY_DIM_RADIUS, TY_DIM_ANG3PT, TY_DIM_ORDINATE, 0};
        // The low three bits give the kind and the others are options. Flag 164 is 128 + 32 + 4,
        // so the kind is 4, a radius. The unused value 7 maps to 0 and the entity is left out.
        return by_kind[e.en.dimension.dimflag & 7];
    }
    case AD_ENT_ZOMBIE:
        // Of the kinds kept whole, the file holds an OLE2FRAME.
        return e.en.zombie.oleframeflag == 2 ? TY_OLE2FRAME : 0;
    default:
        for (const Layout& l : layouts())
            if (l.enttype == e.hd.enttype)
                return l.type;
        return 0;
    }
}

template <class T>
T& field_at(void* base, size_t off)
{
    // The caller must name the type that the member really has at that offset, since nothing here
    // can check it. The layouts pair each code with a member of the matching type.
    return *reinterpret_cast<T*>(static_cast<char*>(base) + off);
}

// Extended-data items of a fixed size by their format code (the DXF code less 1000): the size,
// 0 for the others, and the field that holds them.
size_t fixed_size(int code)
{
    // The size is also the number of bytes copied to and from the member that fixed_field gives,
    // so the two must agree. For 0 the caller handles the code in another way: strings, braces and
    // binary data have branches of their own.
    return code == 3 || code == 5 ? 8 : code >= 10 && code <= 13 ? 24 : code >= 40 && code <= 42 ? 8
           : code == 70 ? 2 : code == 71 ? 4 : 0;
}
void* fixed_field(adxdstru& x, int code)
{
    // Call this only for a code whose fixed_size is not 0, because any code not listed ends at
    // xdlong.
    if (code == 3 || code == 5)
        return x.xddata.xdhandle;
    if (code >= 10 && code <= 13)
        return x.xddata.xdpoint;
    if (code >= 40 && code <= 42)
        return &x.xddata.xdreal;
    return code == 70 ? static_cast<void*>(&x.xddata.xdint) : static_cast<void*>(&x.xddata.xdlong);
}

// A table entry through its layout, one way or the other.
void put_entry(BitOut& b, const adtbunion& r, const std::vector<TField>& lay)
{
    // Bits of the flag word are written one at a time where the layout asks for them, so bits with
    // no E_BIT entry do not reach the file.
    const int16_t flag = r.any.flag;
    const adtbunion& row = r;
    const auto f = [&row](size_t off) { return reinterpret_cast<const char*>(&row) + off; };
    for (const TField& x : lay)
        switch (x.code) {
        case E_TV: b.TV(f(x.off)); break;
        case E_BD: b.BD(*reinterpret_cast<const double*>(f(x.off))); break;
        case E_BD3: b.BD3(reinterpret_cast<const double*>(f(x.off))); break;
        case E_RD2: b.RD2(reinterpret_cast<const double*>(f(x.off))); break;
        case E_BS: b.BS(*reinterpret_cast<const int16_t*>(f(x.off))); break;
        case E_RC: b.RC(unsigned(*reinterpret_cast<const int16_t*>(f(x.off)))); break;
        case E_CHAR: b.RC(uint8_t(*f(x.off))); break;
        case E_BIT: b.B(flag & x.mask); break;
        // Stored one higher, so that the common -1 becomes 0 and takes two bits. get_entry takes
        // the one off again.
        case E_XREF: b.BS(r.any.xrefindex + 1); break;
        // The sign of a layer's colour says whether the layer is on. It goes out as a bit and the
        // colour follows without its sign: -3 is written as off and 3.
        case E_ON: b.B(r.lay.color >= 0); break;
        case E_COLOUR: b.BS(std::abs(int(r.lay.color))); break;
        case E_SEGS: {
            // The same bound of 15 is used in tables() for the shape handles. The count in the
            // data and the number of handles must agree, or the reader would take the next handle
            // for a dash's.
            const int n = std::clamp<int>(r.ltype.numlinetypesegs, 0, 15);
            b.RC(unsigned(n));
            for (int i = 0; i < n; i++) {
                const adltpsegstru& s = r.ltype.segdata[i];
                b.BD(s.val);
                b.BS(s.complexshapecode);
                b.RD(s.xoffset);
                b.RD(s.yoffset);
                b.BD(s.scale);
                b.BD(s.rotang);
                b.BS(s.shapeflag);
            }
            break;
        }
        case E_AREA:
            // The line type's text area goes out as 256 zero bytes; get_entry reads and drops as
            // many.
            for (int i = 0; i < 256; i++)
                b.RC(0);
            break;
        case E_ZERO: b.RC(0); break;
        }
}

void get_entry(BitIn& b, adtbunion& r, const std::vector<TField>& lay)
{
    const auto f = [&r](size_t off) { return reinterpret_cast<char*>(&r) + off; };
    // Gathered in a local and stored after the loop, so the row's flag word holds exactly the bits
    // read, and a default put there earlier does not survive.
    int16_t flag = 0;
    // E_ON must come before E_COLOUR in the layout, as it does for layers: the colour's sign is
    // made from the value kept here. Off and 3 give -3.
    bool on = true;
    for (const TField& x : lay)
        switch (x.code) {
        case E_TV: b.TV(f(x.off), size_t(x.mask)); break;
        case E_BD: *reinterpret_cast<double*>(f(x.off)) = b.BD(); break;
        case E_BD3: b.BD3(reinterpret_cast<double*>(f(x.off))); break;
        case E_RD2: b.RD2(reinterpret_cast<double*>(f(x.off))); break;
        case E_BS: *reinterpret_cast<int16_t*>(f(x.off)) = int16_t(b.BS()); break;
        case E_RC: *reinterpret_cast<int16_t*>(f(x.off)) = int16_t(b.RC()); break;
        case E_CHAR: *f(x.off) = char(b.RC()); break;
        case E_BIT: flag = int16_t(flag | (b.B() ? x.mask : 0)); break;
        case E_XREF: r.any.xrefindex = int16_t(b.BS() - 1); break;
        case E_ON: on = b.B(); break;
        case E_COLOUR: r.lay.color = int16_t(b.BS() * (on ? 1 : -1)); break;
        case E_SEGS: {
            const int n = int(b.RC());
            // The dashes go into an array in the row and tables() later reads one handle per dash,
            // so a larger count is refused rather than cut.
            if (n > 15)
                throw Bad{AD_ERR_READ};
            r.ltype.numlinetypesegs = int16_t(n);
            for (int i = 0; i < n; i++) {
                adltpsegstru& s = r.ltype.segdata[i];
                s.val = b.BD();
                s.complexshapecode = int16_t(b.BS());
                s.xoffset = b.RD();
                s.yoffset = b.RD();
                s.scale = b.BD();
                s.rotang = b.BD();
                s.shapeflag = int16_t(b.BS());
            }
            break;
        }
        case E_AREA:
            for (int i = 0; i < 256; i++)
                b.RC();
            break;
        case E_ZERO: b.RC(); break;
        }
    r.any.flag = flag;
}

// ---------------------------------------------------------------------------------------------
// The writer.

class Writer {
public:
    // Handles for objects the drawing lacks are drawn from a copy of its seed, so writing does not
    // move the drawing's own. The drawing is held by reference and must outlive the writer.
    explicit Writer(const Drawing& d) : d_(d), seed_(d.seed) {}

    std::vector<uint8_t> run()
    {
        // All objects are encoded into body_ before the sections are laid out. The header
        // variables need this: they hold the control handles and the handle seed, and the seed is
        // final only after the last fresh().
        plan();
        // Reserves the file header, which is filled in last because it holds the places of the
        // sections. The sum is 25 fixed bytes, three records of nine, a CRC of two and a sentinel
        // of 16: 70 bytes.
        std::vector<uint8_t> out(0x19 + 3 * 9 + 2 + 16, 0);
        // Header variables.
        const size_t header_at = out.size();
        append_section(out, S_HEADER, S_HEADER_END, header());
        const size_t classes_at = out.size();
        append_section(out, S_CLASSES, S_CLASSES_END, classes());
        // Objects, each placed where the map says.
        const size_t base = out.size();
        // Places in placed_ count from the start of body_, so the object bytes can go in unchanged
        // and the map below adds base to each place.
        out.insert(out.end(), body_.begin(), body_.end());
        // In handle order, because the map stores each handle as a step from the one before and
        // the reader takes that step as unsigned. The objects themselves stay in the order they
        // were made.
        std::sort(placed_.begin(), placed_.end());
        std::vector<std::pair<uint64_t, size_t>> where;
        where.reserve(placed_.size());
        for (const auto& [h, at] : placed_)
            where.push_back({h, base + at});
        const size_t map_at = out.size();
        object_map(out, where);
        const size_t map_size = out.size() - map_at;
        // File header.
        std::memcpy(out.data(), "AC1012", 6);
        out[0x0C] = 1;
        put_le(out, 0x13, 30, 2);  // code page ANSI_1252
        put_le(out, 0x15, 3, 4);
        // Start and length of the header variables, the classes and the object map, in that order.
        // The classes' length runs up to the first object.
        const size_t loc[3][2] = {{header_at, classes_at - header_at},
                                  {classes_at, objects_start(where, map_at) - classes_at},
                                  {map_at, map_size}};
        for (int i = 0; i < 3; i++) {
            out[0x19 + 9 * i] = uint8_t(i);
            put_le(out, 0x19 + 9 * i + 1, loc[i][0], 4);
            put_le(out, 0x19 + 9 * i + 5, loc[i][1], 4);
        }
        // Taken after the three records are in place, since it covers them. The constant XORed in
        // depends on the number of records; Reader::file_header has the one for three first in its
        // list.
        const uint16_t crc = crc16(out.data(), 0x19 + 27, 0) ^ 0xA598;
        put_le(out, 0x19 + 27, crc, 2);
        std::memcpy(out.data() + 0x19 + 29, S_FILE_END, 16);
        return out;
    }

    const std::vector<std::string>& notes() const { return notes_; }

private:
    // A table's control object. The order of entries is the order of rows in the file, and a line
    // type's place in it is the number by which a multiline style refers to it.
    struct Ctl {
        uint64_t handle;
        int type;
        std::vector<uint64_t> entries;
    };

    static void put_le(std::vector<uint8_t>& out, size_t at, uint64_t v, int n)
    {
        // Overwrites bytes that must already exist; out is not made longer here.
        for (int i = 0; i < n; i++)
            out[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    static size_t objects_start(const std::vector<std::pair<uint64_t, size_t>>& where, size_t map_at)
    {
        // The list is ordered by handle, not by place, so the lowest place needs a full search.
        // With no objects the answer is the start of the map.
        size_t first = map_at;
        for (const auto& [h, at] : where)
            first = std::min(first, at);
        return first;
    }

    // Sentinel, size, data, CRC of size and data, end sentinel.
    static void append_section(std::vector<uint8_t>& out, const uint8_t* s, const uint8_t* e, const BitOut& bits)
    {
        out.insert(out.end(), s, s + 16);
        const size_t start = out.size();
        // The size counts the data alone, while the CRC covers the four size bytes and the data
        // but neither sentinel. Reader::section checks the same span with the same seed.
        const uint32_t n = uint32_t(bits.b.size());
        for (int i = 0; i < 4; i++)
            out.push_back(uint8_t(n >> (8 * i)));
        out.insert(out.end(), bits.b.begin(), bits.b.end());
        const uint16_t crc = crc16(out.data() + start, out.size() - start, 0xC0C1);
        out.push_back(uint8_t(crc));
        out.push_back(uint8_t(crc >> 8));
        out.insert(out.end(), e, e + 16);
    }

    // Runs of handle and offset steps, each run at most 2032 bytes with its size and CRC, both
    // most significant byte first; an empty run ends the map.
    static void object_map(std::vector<uint8_t>& out, const std::vector<std::pair<uint64_t, size_t>>& where)
    {
        // Seven bits per byte, low ones first, with 0x80 meaning that more follows. The last byte
        // has just six value bits, since 0x40 is the sign; hence the loop runs down to below 0x40.
        // 300 gives AC 02 and -5 gives 45.
        auto mc = [](std::vector<uint8_t>& v, int64_t x) {
            const bool neg = x < 0;
            uint64_t u = uint64_t(neg ? -x : x);
            while (u >= 0x40) {
                v.push_back(uint8_t(0x80 | (u & 0x7f)));
                u >>= 7;
            }
            v.push_back(uint8_t(u | (neg ? 0x40 : 0)));
        };
        auto flush = [&](std::vector<uint8_t>& run) {
            const size_t start = out.size();
            // The size counts its own two bytes and the run but not the CRC after them. An empty
            // run therefore has size 2, which is the mark that Reader::object_map stops on.
            const size_t n = run.size() + 2;
            out.push_back(uint8_t(n >> 8));
            out.push_back(uint8_t(n));
            out.insert(out.end(), run.begin(), run.end());
            const uint16_t crc = crc16(out.data() + start, out.size() - start, 0xC0C1);
            out.push_back(uint8_t(crc >> 8));
            out.push_back(uint8_t(crc));
            run.clear();
        };
        std::vector<uint8_t> run;
        uint64_t lasth = 0;
        int64_t lastat = 0;
        for (const auto& [h, at] : where) {
            std::vector<uint8_t> pair;
            mc(pair, int64_t(h - lasth));
            mc(pair, int64_t(at) - lastat);
            // A run starts counting from zero, so a pair that no longer fits cannot be moved as it
            // is: its steps are relative to the last object of the full run. It is coded again as
            // whole values before it opens the new run.
            if (run.size() + pair.size() + 2 > 2032) {
                flush(run);
                pair.clear();
                lasth = 0;
                lastat = 0;
                mc(pair, int64_t(h));
                mc(pair, int64_t(at));
            }
            run.insert(run.end(), pair.begin(), pair.end());
            lasth = h;
            lastat = int64_t(at);
        }
        if (!run.empty())
            flush(run);
        // Called with the run already empty, this writes the closing run of size 2. It is needed
        // even when the map has no objects.
        flush(run);
    }

    // Takes the next unused handle. The header writes seed_ as the file's next free handle, so
    // objects must take their new handles through here before header() is called.
    uint64_t fresh() { return seed_++; }

    // Handles of what the file needs beyond the drawing's own.
    void plan()
    {
        static const int tables[T_COUNT] = {TY_LTYPE_CONTROL, TY_LAYER_CONTROL, TY_STYLE_CONTROL, TY_UCS_CONTROL,
                                            TY_BLOCK_CONTROL, TY_APPID_CONTROL, TY_DIMSTYLE_CONTROL,
                                            TY_VPORT_CONTROL, TY_VIEW_CONTROL};
        // Each table gets a control object with a fresh handle and the handles of its rows. Purged
        // rows are left out here and again in tables(), and the two tests must stay alike or the
        // control would name an entry that was not written.
        for (int t = 0; t < T_COUNT; t++) {
            ctl_[t] = Ctl{fresh(), tables[t], {}};
            for (const adtbunion& r : d_.tables[t].rows)
                if (!r.any.purgedflag && !(t == T_BLKH && is_space(r)))
                    ctl_[t].entries.push_back(handle_value(r.any.objhandle));
        }
        vpeh_ = fresh();
        nod_ = fresh();
        groups_ = fresh();
        mlstyles_ = fresh();
        for (int s = 0; s < 2; s++) {
            space_[s] = handle_value(s == 0 ? d_.mspace : d_.pspace);
        }
        // Comes after the fresh handles because it may replace those of the root dictionary, the
        // groups and the multiline styles with the drawing's own, and before build(), which writes
        // objects that refer to them.
        kept_objects();
        build();
    }

    bool is_space(const adtbunion& r) const
    {
        const uint64_t h = handle_value(r.any.objhandle);
        return h == handle_value(d_.mspace) || h == handle_value(d_.pspace);
    }

    // A layer's line type: BYLAYER or BYBLOCK mean nothing for a layer, and are written as
    // CONTINUOUS, as in DXF.
    uint64_t layer_ltype(const AD_OBJHANDLE h) const
    {
        // A layer that names no line type keeps 0. If the drawing has no CONTINUOUS row, the layer
        // keeps the handle it had.
        const uint64_t v = handle_value(h);
        if (v != 0 && (v == ltype_handle("BYLAYER") || v == ltype_handle("BYBLOCK")))
            if (const uint64_t c = ltype_handle("CONTINUOUS"))
                return c;
        return v;
    }
    uint64_t ltype_handle(const char* name) const
    {
        // Gives the first row whose name matches, or 0, which H then writes as a null reference.
        // row_handle does the same for the table it is given.
        for (const adtbunion& r : d_.tables[T_LTYPE].rows)
            if (same_name(r.any.name, name))
                return handle_value(r.any.objhandle);
        return 0;
    }
    uint64_t row_handle(TableKind t, const char* name) const
    {
        for (const adtbunion& r : d_.tables[t].rows)
            if (same_name(r.any.name, name))
                return handle_value(r.any.objhandle);
        return 0;
    }

    BitOut header()
    {
        // Reader::header passes through these fields by count, so adding, dropping or moving one
        // here must be matched there. From the drawing come the line type scale, the text size,
        // the insertion base, the extents and the limits; nearly all else is a fixed value or a
        // handle.
        BitOut b;
        const adhdstru& h = d_.hd;
        b.BD(412148564080.0);
        b.BD(1);
        b.BD(1);
        b.BD(1);
        for (int i = 0; i < 4; i++)
            b.TV("");
        b.BL(24);
        b.BL(0);
        b.BS(0);
        b.H(5, 0);  // current viewport entity header
        // 26 bits, each a field of the format by its position alone; the reader skips the same
        // number.
        const bool flags[] = {false, true, false,  // DIMASO DIMSHO DIMSAV
                              false, false, true, true, false, true, false,  // PLINEGEN ... LIMCHECK
                              false, true, false, false, false, true, false,  // BLIPMODE USRTIMER SKPOLY ANGDIR SPLFRAME ATTREQ ATTDIA
                              false, true, false, true, false, true, true, false, false};
        // MIRRTEXT WORLDVIEW WIREFRAME TILEMODE PLIMCHECK VISRETAIN DELOBJ DISPSILH PELLIPSE
        for (bool f : flags)
            b.B(f);
        const int shorts[] = {1, 2, 3, 2, 4, 0, 0, 37, 1, 1, 0, 0, 0, 0, 0, 0, 0,
                              8, 6, 6, 6, 6, 6, 6, 3, 70, 0, 64, 4, 0, 50};
        // PROXYGRAPHICS DRAGMODE TREEDEPTH LUNITS LUPREC AUNITS AUPREC OSMODE ATTMODE COORDS PDMODE
        // PICKSTYLE USERI1-5 SPLINESEGS SURFU SURFV SURFTYPE SURFTAB1 SURFTAB2 SPLINETYPE SHADEDGE
        // SHADEDIF UNITMODE MAXACTVP ISOLINES CMLJUST TEXTQLTY
        b.BS(shorts[0]);
        b.BS(shorts[1]);
        // Takes the place of the third entry of shorts, and the loop goes on from the fourth, so
        // 31 values are written in all.
        b.BS(3000);  // TREEDEPTH
        for (size_t i = 3; i < sizeof shorts / sizeof shorts[0]; i++)
            b.BS(shorts[i]);
        const double reals[] = {h.ltscale, h.textsize, 0.05, 0.1, 0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0.5, 0.5, 1, 0, 0.5, 1, 1};
        // LTSCALE TEXTSIZE TRACEWID SKETCHINC FILLETRAD THICKNESS ANGBASE PDSIZE PLINEWID USERR1-5
        // CHAMFERA-D FACETRES CMLSCALE CELTSCALE
        for (double r : reals)
            b.BD(r);
        b.TV("acad");  // MENUNAME
        for (int i = 0; i < 8; i++)
            b.BL(i % 2 == 0 ? 2460000 : 0);  // TDCREATE, TDUPDATE, TDINDWG, TDUSRTIMER
        b.BS(256);  // CECOLOR
        // The first handle that nothing in the file uses. It is right only because plan() has
        // already made every object.
        b.H(0, seed_);  // HANDSEED
        b.H(5, row_handle(T_LAYER, "0"));
        b.H(5, row_handle(T_STYLE, "STANDARD"));
        b.H(5, ltype_handle("BYLAYER"));
        b.H(5, row_handle(T_DIMSTYLE, "STANDARD"));
        b.H(5, 0);  // CMLSTYLE
        for (int s = 0; s < 2; s++) {  // paper space, then model space
            const double zero[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
            // Both spaces get the same base, extents and limits, since the drawing keeps one set.
            // The reader keeps the second set, the one of model space.
            b.BD3(h.insbase);
            b.BD3(h.extmin);
            b.BD3(h.extmax);
            b.RD2(h.limmin);
            b.RD2(h.limmax);
            b.BD(0);
            b.BD3(zero);
            b.BD3(x);
            b.BD3(y);
            b.H(5, 0);
        }
        for (int i = 0; i < 11; i++)  // DIMTOL ... DIMSOXD
            b.B(false);
        b.RC(0);  // DIMALTD
        b.RC(0);  // DIMZIN
        b.B(false);
        b.B(false);
        for (int i = 0; i < 3; i++)  // DIMTOLJ DIMJUST DIMFIT
            b.RC(i == 2 ? 3 : 0);
        b.B(false);  // DIMUPT
        for (int i = 0; i < 4; i++)  // DIMTZIN DIMALTZ DIMALTTZ DIMTAD
            b.RC(0);
        const int dims[] = {2, 0, 4, 4, 2, 2};  // DIMUNIT DIMAUNIT DIMDEC DIMTDEC DIMALTU DIMALTTD
        for (int v : dims)
            b.BS(v);
        b.H(5, row_handle(T_STYLE, "STANDARD"));  // DIMTXSTY
        const double dimr[] = {1, 0.18, 0.0625, 0.38, 0.18, 0, 0, 0, 0, 0.18, 0.09, 0, 25.4, 1, 0, 1, 0.09};
        // DIMSCALE DIMASZ DIMEXO DIMDLI DIMEXE DIMRND DIMDLE DIMTP DIMTM DIMTXT DIMCEN DIMTSZ DIMALTF
        // DIMLFAC DIMTVP DIMTFAC DIMGAP
        for (double v : dimr)
            b.BD(v);
        for (int i = 0; i < 5; i++)  // DIMPOST DIMAPOST DIMBLK DIMBLK1 DIMBLK2
            b.TV("");
        for (int i = 0; i < 3; i++)  // DIMCLRD DIMCLRE DIMCLRT
            b.BS(0);
        // The format's order of the control objects, which is not that of the T_ constants.
        // Reader::header has the same list, and the two must stay equal for each handle to reach
        // its own table.
        static const int order[] = {T_BLKH, T_LAYER, T_STYLE, T_LTYPE, T_VIEW, T_UCS, T_VPORT, T_APPID, T_DIMSTYLE};
        for (int t : order)
            b.H(3, ctl_[t].handle);
        b.H(3, vpeh_);
        b.H(5, groups_);
        b.H(5, mlstyles_);
        b.H(3, nod_);
        // Paper space comes before model space here, while controls() writes model space first.
        // The reader follows each order separately and checks that both give the same handles.
        b.H(5, space_[1]);
        b.H(5, space_[0]);
        b.H(5, ltype_handle("BYLAYER"));
        b.H(5, ltype_handle("BYBLOCK"));
        b.H(5, ltype_handle("CONTINUOUS"));
        return b;
    }

    // The object's bytes: size, data, CRC.
    void finish(uint64_t h, const BitOut& b)
    {
        std::vector<uint8_t>& v = body_;
        const size_t start = v.size();
        // The place noted is that of the size, not of the data, as the map must point at the size.
        // It is relative to body_ until run() adds the base.
        placed_.push_back({h, start});
        const size_t n = b.b.size();
        // Fifteen bits fit in one short; from 0x8000 on the top bit says that a second one
        // follows. 40000 is 0x9C40 and goes as 40 9C 01 00: 0x1C40 plus one times 32768.
        if (n >= 0x8000) {
            v.push_back(uint8_t(n & 0xff));
            v.push_back(uint8_t(0x80 | ((n >> 8) & 0x7f)));
            v.push_back(uint8_t((n >> 15) & 0xff));
            v.push_back(uint8_t((n >> 23) & 0x7f));
        } else {
            v.push_back(uint8_t(n & 0xff));
            v.push_back(uint8_t(n >> 8));
        }
        v.insert(v.end(), b.b.begin(), b.b.end());
        // Covers the size bytes and the data, so it has to be taken after both are in the buffer.
        // The CRC is not part of the size.
        const uint16_t crc = crc16(v.data() + start, v.size() - start, 0xC0C1);
        v.push_back(uint8_t(crc));
        v.push_back(uint8_t(crc >> 8));
    }

    void eed(BitOut& b, const void* blob)
    {
        const Blob* x = static_cast<const Blob*>(blob);
        if (x && !x->items.empty())
            eed_items(b, *x);
        // A size of 0 ends the extended data, and an object without any still needs it: the reader
        // goes on taking groups until it meets one.
        b.BS(0);
    }

    // Extended data grouped by application, each group's items as the format codes them.
    void eed_items(BitOut& b, const Blob& x)
    {
        size_t i = 0;
        while (i < x.items.size()) {
            // Extended data belongs to an application, named by a 1001 item. Anything ahead of the
            // first such item has no owner and is passed over.
            if (x.items[i].xddxfnumber != 1001) {
                i++;
                continue;
            }
            // The application goes as a handle outside the data, so the group's size counts the
            // items alone and the data is gathered first to know it.
            const uint64_t app = handle_value(x.items[i].xddata.xdhandle);
            std::vector<uint8_t> data;
            auto raw = [&](const void* p, size_t n) {
                const uint8_t* q = static_cast<const uint8_t*>(p);
                data.insert(data.end(), q, q + n);
            };
            for (i++; i < x.items.size() && x.items[i].xddxfnumber != 1001; i++) {
                const adxdstru& it = x.items[i];
                const int code = it.xddxfnumber - 1000;
                if (code < 0 || code > 71)
                    continue;
                // The code byte goes in before the kind is looked at; the last branch takes it out
                // again for a code that has no form here, so no code is left without a value.
                data.push_back(uint8_t(code));
                if (code == 0) {
                    // Strings have a length of one byte, then two bytes for the code page, then
                    // the characters with no terminator. Text past 255 characters is cut, as one
                    // byte cannot count more.
                    const size_t n = strnlen(it.xddata.xdstring, AD_TEXT - 1);
                    data.push_back(uint8_t(std::min<size_t>(n, 255)));
                    data.push_back(30);
                    data.push_back(0);
                    raw(it.xddata.xdstring, std::min<size_t>(n, 255));
                } else if (code == 2) {
                    // A brace is one byte: 0 opens a list and 1 closes it.
                    data.push_back(uint8_t(it.xddata.xdstring[0] == '}' ? 1 : 0));
                } else if (code == 4) {
                    // Binary data is held to 127 bytes, the most that Reader::blob_of accepts.
                    const int n = std::clamp<int>(it.xdbindatalength, 0, 127);
                    data.push_back(uint8_t(n));
                    raw(it.xddata.xdbindata, size_t(n));
                } else if (const size_t k = fixed_size(code)) {
                    raw(fixed_field(const_cast<adxdstru&>(it), code), k);
                } else {
                    data.pop_back();
                }
            }
            b.BS(int(data.size()));
            b.H(5, app);
            for (uint8_t c : data)
                b.RC(c);
        }
    }

    // Common start of a non-entity object; gives the place of its bit size.
    size_t object_start(BitOut& b, int type, uint64_t h, const void* blob = nullptr)
    {
        b.BS(type);
        b.H(0, h);
        eed(b, blob);
        // The place of the 32-bit placeholder, which the caller must give back to object_handles.
        // It lies after the extended data, so its position differs from object to object.
        const size_t at = b.pos;
        b.RL(0);
        b.BL(0);  // reactors
        return at;
    }
    void object_handles(BitOut& b, size_t at, uint64_t owner)
    {
        // The value is the bit position where the handles start, so all data must be written
        // before this call and all further handles after it. The reader opens its second stream at
        // that position.
        b.patch_RL(at, uint32_t(b.pos));
        b.H(4, owner);
        b.H(3, 0);  // extension dictionary
    }

    void controls()
    {
        for (int t = 0; t < T_COUNT; t++) {
            BitOut b;
            const size_t at = object_start(b, ctl_[t].type, ctl_[t].handle);
            // Counts the table's entries without the two spaces, although their handles follow the
            // entries for the block table. The reader takes the count from here and then reads two
            // more for that table.
            b.BS(int(ctl_[t].entries.size()));
            object_handles(b, at, 0);
            for (uint64_t e : ctl_[t].entries)
                b.H(2, e);
            if (t == T_BLKH) {
                b.H(3, space_[0]);
                b.H(3, space_[1]);
            }
            finish(ctl_[t].handle, b);
        }
        // The control object of one more table, for which the kit has no rows: it is written with
        // no entries, and the header names it by this handle.
        BitOut b;
        const size_t at = object_start(b, TY_VPEH_CONTROL, vpeh_);
        b.BS(0);
        object_handles(b, at, 0);
        finish(vpeh_, b);
    }

    void dictionary(uint64_t h, uint64_t owner, const std::vector<std::pair<std::string, uint64_t>>& items)
    {
        BitOut b;
        const size_t at = object_start(b, TY_DICTIONARY, h);
        // Names go in the data and handles in the handle stream, paired by their order alone, so
        // both loops must walk items the same way.
        b.BL(int32_t(items.size()));
        for (const auto& [name, v] : items)
            b.TV(name.c_str());
        object_handles(b, at, owner);
        for (const auto& [name, v] : items)
            b.H(2, v);
        finish(h, b);
    }

    // The block headers of model and paper space, which the drawing keeps apart from its rows.
    std::vector<adtbunion> spaces() const
    {
        // Index 0 is model space and 1 paper space, as in space_. The rows are made new at each
        // call from default values, with the handles that the drawing keeps for its spaces.
        std::vector<adtbunion> v(2);
        for (int s = 0; s < 2; s++) {
            default_row(T_BLKH, v[size_t(s)]);
            handle_set(v[size_t(s)].any.objhandle, space_[s]);
            copy_name(v[size_t(s)].any.name, AD_NAME, s == 0 ? "*MODEL_SPACE" : "*PAPER_SPACE");
        }
        return v;
    }

    void tables()
    {
        // Held in a local because rows keeps pointers into it; it must live until the last table
        // is written.
        const std::vector<adtbunion> sp = spaces();
        for (int t = 0; t < T_COUNT; t++) {
            std::vector<const adtbunion*> rows;
            for (const adtbunion& r : d_.tables[t].rows)
                rows.push_back(&r);
            if (t == T_BLKH)
                for (const adtbunion& r : sp)
                    rows.push_back(&r);
            for (const adtbunion* rp : rows) {
                const adtbunion& r = *rp;
                if (r.any.purgedflag)
                    continue;
                const uint64_t h = handle_value(r.any.objhandle);
                BitOut b;
                static const int types[T_COUNT] = {TY_LTYPE, TY_LAYER, TY_STYLE, TY_UCS, TY_BLOCK_HEADER,
                                                   TY_APPID, TY_DIMSTYLE, TY_VPORT, TY_VIEW};
                const size_t at = object_start(b, types[t], h, r.any.xdblob);
                put_entry(b, r, table_layout(t));
                // The external reference comes first for every table, null here. What a kind adds
                // must follow in the order that Reader::tables takes it.
                std::vector<std::pair<unsigned, uint64_t>> refs = {{5, 0}};  // no external reference
                // One shape handle for each dash, null where a dash has no shape. The bound is the
                // one put_entry used for the count.
                if (t == T_LTYPE)
                    for (int i = 0; i < std::clamp<int>(r.ltype.numlinetypesegs, 0, 15); i++)
                        refs.push_back({5, handle_value(r.ltype.segdata[i].shapeentryobjhandle)});
                else if (t == T_LAYER)
                    refs.push_back({5, layer_ltype(r.lay.linetypeobjhandle)});
                else if (t == T_BLKH)
                    block_refs(r, refs);
                object_handles(b, at, ctl_[t].handle);
                for (const auto& [code, v] : refs)
                    b.H(code, v);
                finish(h, b);
            }
        }
    }

    void block_refs(const adtbunion& r, std::vector<std::pair<unsigned, uint64_t>>& refs)
    {
        const uint64_t h = handle_value(r.blkh.objhandle);
        // Filled by build() for each block before tables() runs. Called earlier, this would find
        // an empty chain and write a block header with null links.
        const auto& ch = chains_[h];
        refs.push_back({3, ch.block});
        // First and last entity of the block, or two null handles for an empty one. The reader
        // walks from the first to the last through the entities' own links.
        refs.push_back({4, ch.top.empty() ? 0 : ch.top.front()});
        refs.push_back({4, ch.top.empty() ? 0 : ch.top.back()});
        refs.push_back({3, ch.endblk});
    }

    struct Chain {
        // Both come from the drawing's BLOCK and ENDBLK, or are fresh when the list has none,
        // because a block header in the file refers to both.
        uint64_t block = 0, endblk = 0;
        std::vector<uint64_t> top;  // entities between them, with no sub-entities
    };

    // Every list in file terms: which entities are top-level, which belong to a POLYLINE or an
    // INSERT, then each entity written.
    void build()
    {
        const std::vector<adtbunion> sp = spaces();
        std::vector<const adtbunion*> rows;
        for (const adtbunion& r : d_.tables[T_BLKH].rows)
            rows.push_back(&r);
        for (const adtbunion& r : sp)
            rows.push_back(&r);
        for (const adtbunion* rp : rows) {
            const adtbunion& r = *rp;
            if (r.any.purgedflag)
                continue;
            const uint64_t bh = handle_value(r.any.objhandle);
            // A block's entities hang on its row. For the two spaces the list comes from the
            // drawing itself, since their rows were made up by spaces().
            const EntList* l = static_cast<const EntList*>(r.blkh.entitylist);
            const int space = bh == space_[0] ? 0 : bh == space_[1] ? 1 : -1;
            if (space >= 0)
                l = space == 0 ? d_.model : d_.paper;
            Chain& ch = chains_[bh];
            std::vector<const Entity*> top;
            // Sub-entities by the entity that owns them, in list order. They stay out of top
            // because the links of a block run over its own entities alone.
            std::map<const Entity*, std::vector<const Entity*>> subs;
            const Entity* owner = nullptr;
            const Entity* block = nullptr;
            const Entity* endblk = nullptr;
            if (l)
                for (const Entity& e : l->ents) {
                    if (e.hd.enttype == AD_ENT_BLOCK) {
                        block = &e;
                        continue;
                    }
                    if (e.hd.enttype == AD_ENT_ENDBLK) {
                        endblk = &e;
                        continue;
                    }
                    // While a POLYLINE or INSERT is open, its vertices, attributes and closing
                    // SEQEND are gathered under it. The SEQEND ends the group and is its last
                    // member, which entity() relies on.
                    if (owner && (e.hd.enttype == AD_ENT_VERTEX || e.hd.enttype == AD_ENT_ATTRIB ||
                                  e.hd.enttype == AD_ENT_SEQEND)) {
                        subs[owner].push_back(&e);
                        if (e.hd.enttype == AD_ENT_SEQEND)
                            owner = nullptr;
                        continue;
                    }
                    // Any other entity closes an open group, even if no SEQEND came.
                    owner = nullptr;
                    // Left out and counted, so that one note is given at the end however many
                    // there were. As such an entity does not enter top, the links pass over it.
                    if (e.hd.enttype == AD_ENT_VIEWPORT || !type_of(e, 0)) {
                        dropped_++;
                        continue;
                    }
                    if (e.hd.enttype == AD_ENT_SHAPE && e.en.shape.shapename[0])
                        shape_names_++;
                    top.push_back(&e);
                    // A POLYLINE owns what follows it in any case, an INSERT only when its flag
                    // says that attributes follow.
                    if (e.hd.enttype == AD_ENT_POLYLINE ||
                        (e.hd.enttype == AD_ENT_INSERT && e.en.insert.attribsfollow))
                        owner = &e;
                }
            ch.block = block ? handle_value(block->hd.enthandle) : fresh();
            ch.endblk = endblk ? handle_value(endblk->hd.enthandle) : fresh();
            // All handles of the chain are collected before any entity is written, because each
            // entity names the one after it.
            for (const Entity* e : top)
                ch.top.push_back(handle_value(e->hd.enthandle));
            // BLOCK and ENDBLK.
            Entity be{};
            // A copy is written, so a BLOCK that is missing can be made up with the row's name and
            // a fresh handle while the drawing stays as it is.
            if (block)
                be = *block;
            else {
                be.hd.enttype = AD_ENT_BLOCK;
                copy_name(be.en.block.name2, AD_NAME, r.any.name);
            }
            handle_set(be.hd.enthandle, ch.block);
            // Set around this one call: entity() writes the base point as extended data when it
            // meets a BLOCK with this pointer set. It is null again before other entities are
            // written.
            block_base_ = r.blkh.base;
            entity(be, bh, space, 0, 0, 0, {});
            block_base_ = nullptr;
            Entity ee{};
            if (endblk)
                ee = *endblk;
            else
                ee.hd.enttype = AD_ENT_ENDBLK;
            handle_set(ee.hd.enthandle, ch.endblk);
            entity(ee, bh, space, 0, 0, 0, {});
            for (size_t i = 0; i < top.size(); i++) {
                // Zero marks either end. With entities 20, 21 and 22 in top, the middle one gets
                // 20 and 22, the first 0 and 21.
                const uint64_t prev = i ? ch.top[i - 1] : 0, next = i + 1 < top.size() ? ch.top[i + 1] : 0;
                const auto s = subs.find(top[i]);
                entity(*top[i], bh, space, prev, next, 0, s == subs.end() ? std::vector<const Entity*>{} : s->second);
            }
        }
        if (dropped_)
            notes_.push_back("entities of kinds release 13 DWG files of the kit do not hold were left out");
        if (shape_names_)
            notes_.push_back("shapes named by a name, not a number, were written as shape 0");
        if (mtexts_cut_)
            notes_.push_back("MTEXT texts longer than 32767 characters were cut");
        // The tables come after the entities, since the block headers need the chains built above.
        // The place of an object in the file does not matter to the map.
        controls();
        tables();
        // With objects of its own the drawing brings its root dictionary, and all are written in
        // their order. Otherwise a small root is made, with a group dictionary that is empty and
        // one for the multiline styles.
        if (!objects_.empty()) {
            for (const Object* o : objects_)
                if (o->type == "MLINESTYLE")
                    mlstyle_out(*o);
                else
                    object_out(*o);
            return;
        }
        dictionary(nod_, 0, {{"ACAD_GROUP", groups_}, {"ACAD_MLINESTYLE", mlstyles_}});
        dictionary(groups_, nod_, {});
        mlstyles();
    }

    // The multiline styles of the drawing and their dictionary. A line's line type goes by its
    // place among the line types, BYLAYER and BYBLOCK by 32767 and 32766.
    void mlstyles()
    {
        std::vector<std::pair<std::string, uint64_t>> items;
        for (const Object& o : d_.objects)
            if (o.type == "MLINESTYLE") {
                // Name and handle go into the dictionary, and the style itself is written at once
                // with that dictionary as its owner.
                items.push_back({o.mlstyle.name, handle_value(o.handle)});
                mlstyle_out(o);
            }
        dictionary(mlstyles_, nod_, items);
    }
    // One multiline style, owned by the styles' dictionary.
    void mlstyle_out(const Object& o)
    {
        const uint64_t h = handle_value(o.handle);
        const admlstylestru& ml = o.mlstyle;
        BitOut b;
        const size_t at = object_start(b, TY_MLINESTYLE, h);
        b.TV(ml.name);
        // A second string of the style, for which the record has no field here; Reader::mlstyle
        // reads one and drops it.
        b.TV("");
        b.BS(ml.flags);
        b.BS(ml.fillcolor);
        b.BD(ml.startang);
        b.BD(ml.endang);
        std::vector<const adxdstru*> segs;
        if (const Blob* x = static_cast<const Blob*>(ml.segblob))
            for (const adxdstru& it : x->items)
                segs.push_back(&it);
        // One entry per line of the style: the item with its offset, then colour and line type,
        // null when the blob has none. An item of code 49 opens a line, and codes 62 and 6 belong
        // to the last one opened.
        std::vector<std::array<const adxdstru*, 3>> lines;
        for (const adxdstru* it : segs) {
            if (it->xddxfnumber == 49)
                lines.push_back({it, nullptr, nullptr});
            else if (!lines.empty() && it->xddxfnumber == 62)
                lines.back()[1] = it;
            else if (!lines.empty() && it->xddxfnumber == 6)
                lines.back()[2] = it;
        }
        // The count is a single byte, so at most 255 lines are written, and the loop below stops
        // at the same number.
        b.RC(unsigned(std::min<size_t>(lines.size(), 255)));
        for (size_t i = 0; i < lines.size() && i < 255; i++) {
            b.BD(lines[i][0]->xddata.xdreal);
            // A line with no colour item gets 256 and one with no line type item gets 32767, the
            // number for BYLAYER.
            b.BS(lines[i][1] ? lines[i][1]->xddata.xdint : 256);
            b.BS(lines[i][2] ? ltype_index(handle_value(lines[i][2]->xddata.xdhandle)) : 32767);
        }
        object_handles(b, at, mlstyles_);
        finish(h, b);
    }
    int ltype_index(uint64_t h) const
    {
        if (h == 0 || h == ltype_handle("BYLAYER"))
            return 32767;
        if (h == ltype_handle("BYBLOCK"))
            return 32766;
        // The number is the place among the rows written, purged ones not counted, which is the
        // order in which a reader builds its table. A handle not found there falls back to
        // BYLAYER.
        const std::vector<uint64_t>& e = ctl_[T_LTYPE].entries;
        const auto it = std::find(e.begin(), e.end(), h);
        return it == e.end() ? 32767 : int(it - e.begin());
    }

    // The drawing's classes, numbered from 500 in their order: number, proxy flags, application,
    // C++ and DXF names, whether it was a proxy, and whether its objects are entities.
    BitOut classes() const
    {
        BitOut b;
        for (size_t i = 0; i < d_.classes.size(); i++) {
            std::string dxf, cpp, app;
            int flags = 0, proxy = 0, entity = 0;
            // Each class is kept as DXF groups, picked out by code in whatever order they come. A
            // missing group leaves an empty name or a zero.
            for (const Group& g : d_.classes[i].groups)
                if (g.code == 1) dxf = g.value;
                else if (g.code == 2) cpp = g.value;
                else if (g.code == 3) app = g.value;
                else if (g.code == 90) flags = std::atoi(g.value.c_str());
                else if (g.code == 280) proxy = std::atoi(g.value.c_str());
                else if (g.code == 281) entity = std::atoi(g.value.c_str());
            // The number is the class's place plus 500. class_number counts in the same way, so an
            // object's type leads back to its class.
            b.BS(int(500 + i));
            b.BS(flags);
            b.TV(app.c_str());
            b.TV(cpp.c_str());
            b.TV(dxf.c_str());
            b.B(proxy != 0);
            // 0x1F2 marks a class whose objects are entities and 0x1F3 one of other objects.
            // Reader::objects uses it to decide which objects it takes.
            b.BS(entity ? 0x1F2 : 0x1F3);
        }
        return b;
    }

    // The class number of an object kind, 0 when the drawing has no class for it.
    int class_number(const std::string& type) const
    {
        // Compares the DXF name, group 1. A result of 0 also tells kept_objects that the object
        // cannot be written.
        for (size_t i = 0; i < d_.classes.size(); i++)
            for (const Group& g : d_.classes[i].groups)
                if (g.code == 1 && g.value == type)
                    return int(500 + i);
        return 0;
    }

    // The drawing's dictionaries, groups, records, multiline styles and objects of its classes, in
    // its order, the first dictionary its root: the other kinds are left out.
    void kept_objects()
    {
        int left = 0;
        // The kinds with a type of their own are kept, and others only when a class names them.
        // What is left out is counted for a single note.
        for (const Object& o : d_.objects)
            if (o.type == "DICTIONARY" || o.type == "GROUP" || o.type == "XRECORD" || o.type == "MLINESTYLE" ||
                class_number(o.type))
                objects_.push_back(&o);
            else
                left++;
        if (left)
            notes_.push_back("objects of the drawing other than dictionaries, groups, records, multiline styles and those of its classes were left out of the DWG file");
        // The file's objects hang from a root dictionary, and the first object kept must be it. If
        // it is not, none are kept and build() makes a small root instead.
        if (objects_.empty() || objects_.front()->type != "DICTIONARY") {
            objects_.clear();
            return;
        }
        const Object& root = *objects_.front();
        // From here on the drawing's root replaces the fresh handle of plan(), so the header names
        // an object that will really be written.
        nod_ = handle_value(root.handle);
        // Cleared because no dictionaries are made up in this case. If the root has no such entry,
        // the header gets a null handle.
        groups_ = mlstyles_ = 0;
        // An entry is a name in group 3 and its handle in the very next group, so the loop stops
        // one short of the end and looks at i + 1.
        for (size_t i = 0; i + 1 < root.groups.size(); i++)
            if (root.groups[i].code == 3 && root.groups[i].value == "ACAD_GROUP")
                groups_ = hex_handle(root.groups[i + 1].value);
            else if (root.groups[i].code == 3 && root.groups[i].value == "ACAD_MLINESTYLE")
                mlstyles_ = hex_handle(root.groups[i + 1].value);
    }

    // Bytes of a record's items as the format codes them: code, then the value by its kind.
    // A record's items follow its marker; an object of a class keeps all its groups after its
    // owner, its markers as items.
    static std::vector<uint8_t> record_data(const std::vector<Group>& g, bool record = true)
    {
        std::vector<uint8_t> v;
        // Appends the low n bytes of x, least significant first. A negative number turned to
        // unsigned keeps its two's complement form, so -2 in two bytes is FE FF.
        const auto le = [&](uint64_t x, int n) {
            for (int i = 0; i < n; i++)
                v.push_back(uint8_t(x >> (8 * i)));
        };
        const auto rd = [&](const std::string& t) {
            const double x = std::strtod(t.c_str(), nullptr);
            uint64_t u;
            std::memcpy(&u, &x, 8);
            le(u, 8);
        };
        // Nothing is written until the common part (handle, reactors, owner) has passed;
        // object_out writes that on its own. For a record the marker AcDbXrecord ends it.
        bool started = false, braces = false;
        for (size_t i = 0; i < g.size(); i++) {
            const int c = g[i].code;
            if (record && c == 100 && g[i].value == "AcDbXrecord") {
                started = true;
                continue;
            }
            if (!record && !started) {
                // A group that starts with an open brace holds reactors or the extension
                // dictionary, and a 330 in there is not the owner. The closing brace clears the
                // state.
                if (c == 102)
                    braces = !g[i].value.empty() && g[i].value[0] == '{';
                // The owner ends the common part.
                started = !braces && c == 330;
                if (!(!braces && c == 100))
                    continue;
                // An object with no owner starts at its first marker, and that marker is itself an
                // item, so control falls through to the code below.
                started = true;
            }
            // The cloning flag of later releases goes as an item: release 13 has none.
            if (!started || (record && c == 100) || c >= 1000)
                continue;
            const std::string& t = g[i].value;
            // Each item is its code in two bytes and a value whose length follows from the code
            // alone. record_in tests the same ranges in the same order; a range changed on one
            // side would put the other out of step.
            le(uint64_t(c), 2);
            if (record && c >= 10 && c <= 18) {
                // A record's point is whole; an object's coordinates go one by one.
                rd(t);
                // Takes the y and z groups along with the x: for code 10 these are 20 and 30, and
                // i moves past each one found. A missing coordinate is written as 0, so that a
                // point is 24 bytes in any case.
                for (int k = 1; k <= 2; k++)
                    if (i + 1 < g.size() && g[i + 1].code == c + 10 * k)
                        rd(g[++i].value);
                    else
                        rd("0");
            } else if ((c >= 40 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) || (c >= 460 && c <= 469) ||
                       (c >= 10 && c <= 39)) {
                rd(t);
            } else if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 279) || (c >= 400 && c <= 409)) {
                le(uint64_t(std::strtol(t.c_str(), nullptr, 10)), 2);
            } else if ((c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 440 && c <= 459)) {
                le(uint64_t(std::strtol(t.c_str(), nullptr, 10)), 4);
            } else if (c >= 280 && c <= 299) {
                le(uint64_t(std::strtol(t.c_str(), nullptr, 10)), 1);
            } else if (c >= 160 && c <= 169) {
                le(uint64_t(std::strtoll(t.c_str(), nullptr, 10)), 8);
            } else if (c >= 310 && c <= 319) {
                // Hex text becomes bytes, two digits each, with a count of one byte in front. Text
                // for more than 255 bytes is cut, and a single digit left at the end is dropped.
                const size_t n = std::min<size_t>(t.size() / 2, 255);
                v.push_back(uint8_t(n));
                for (size_t k = 0; k < n; k++)
                    v.push_back(uint8_t(std::strtoul(t.substr(2 * k, 2).c_str(), nullptr, 16)));
            } else if ((c >= 320 && c <= 369) || (c >= 390 && c <= 399) || c == 480 || c == 481) {
                le(hex_handle(t), 8);
            } else {
                // Codes in none of the ranges are text: a length of two bytes, a byte for the code
                // page and the characters.
                const size_t n = std::min<size_t>(t.size(), 0xffff);
                le(n, 2);
                v.push_back(30);  // ANSI_1252
                v.insert(v.end(), t.begin(), t.begin() + long(n));
            }
        }
        return v;
    }

    // A dictionary, group or record from its groups: its data, then owner, reactors, extension
    // dictionary and what it refers to.
    void object_out(const Object& o)
    {
        const uint64_t h = handle_value(o.handle);
        const Parts p = parts_of(o.groups, false);
        uint64_t owner = 0, xdict = 0;
        bool braces = false, xd = false;
        int markers = 0;
        // Finds the owner and the extension dictionary in the DXF groups. The owner is the first
        // 330 outside braces and before any marker; a later 330 is data of the object.
        for (const Group& g : o.groups) {
            if (g.code == 102) {
                braces = !g.value.empty() && g.value[0] == '{';
                xd = braces && g.value == "{ACAD_XDICTIONARY";
            } else if (braces && xd && g.code == 360) {
                xdict = hex_handle(g.value);
            } else if (g.code == 100) {
                markers++;
            } else if (!braces && g.code == 330 && markers == 0 && !owner) {
                owner = hex_handle(g.value);
            }
        }
        const int type = o.type == "DICTIONARY" ? TY_DICTIONARY
                         : o.type == "GROUP"    ? TY_GROUP
                         : o.type == "XRECORD"  ? TY_XRECORD
                                                : class_number(o.type);
        BitOut b;
        // Written out here rather than through object_start, which puts the count of reactors at
        // 0, while these objects may have some.
        b.BS(type);
        b.H(0, h);
        eed(b, nullptr);
        const size_t at = b.pos;
        b.RL(0);
        b.BL(int32_t(p.reactors.size()));
        // Handles that the data refers to, kept back until the data is complete because they
        // belong in the handle stream.
        std::vector<std::pair<unsigned, uint64_t>> refs;
        if (type == TY_DICTIONARY) {
            std::vector<std::pair<std::string, std::pair<unsigned, uint64_t>>> items;
            bool inside = false;
            for (size_t i = 0; i + 1 < o.groups.size(); i++) {
                const Group& g = o.groups[i];
                if (g.code == 102)
                    inside = !g.value.empty() && g.value[0] == '{';
                const int n = o.groups[i + 1].code;
                // A name counts as an entry only if the next group holds a handle. Group 360
                // becomes code 3 and group 350 code 2, from which the reader makes the same groups
                // again. Text inside braces is not part of the dictionary.
                if (!inside && g.code == 3 && (n == 350 || n == 360))
                    items.push_back({g.value, {n == 360 ? 3u : 2u, hex_handle(o.groups[i + 1].value)}});
            }
            b.BL(int32_t(items.size()));
            for (const auto& it : items)
                b.TV(it.first.c_str());
            for (const auto& it : items)
                refs.push_back(it.second);
        } else if (type == TY_GROUP) {
            std::string text;
            // Used when the groups do not say otherwise: named and selectable.
            int unnamed = 0, selectable = 1;
            for (const Group& g : o.groups)
                if (g.code == 300)
                    text = g.value;
                else if (g.code == 70)
                    unnamed = std::atoi(g.value.c_str());
                else if (g.code == 71)
                    selectable = std::atoi(g.value.c_str());
            b.TV(text.c_str());
            b.BS(unnamed);
            b.BS(selectable);
            int32_t n = 0;
            for (const Group& g : o.groups)
                if (g.code == 340) {
                    refs.push_back({5, hex_handle(g.value)});
                    n++;
                }
            // The number of members stands in the data and their handles come last in the handle
            // stream, so the count is known only after the groups have been walked.
            b.BL(n);
        } else {
            // Size in bytes and then the items. Handles inside them stay in the data as eight
            // bytes each, so refs remains empty for records and for objects of a class.
            const std::vector<uint8_t> data = record_data(o.groups, type == TY_XRECORD);
            b.BL(int32_t(data.size()));
            for (uint8_t c : data)
                b.RC(c);
        }
        // The handle stream opens here. Reader::objects takes it in the same order: owner,
        // reactors, extension dictionary and then what the data refers to.
        b.patch_RL(at, uint32_t(b.pos));
        b.H(4, owner);
        for (uint64_t r : p.reactors)
            b.H(4, r);
        b.H(3, xdict);
        for (const auto& [code, v] : refs)
            b.H(code, v);
        finish(h, b);
    }

    // A SPLINE's data: by its fit points when it has no control points (scenario 2), else by its
    // knots and control points (scenario 1), with their weights when rational.
    static void spline_out(BitOut& b, const adenspline& s)
    {
        // Sorts the blob's items by code: 40 knots, 10 control points, 41 weights and the rest fit
        // points. The order within each kind is kept.
        std::vector<const adxdstru*> knots, points, weights, fit;
        if (const Blob* x = static_cast<const Blob*>(s.ldblob))
            for (const adxdstru& it : x->items)
                (it.xddxfnumber == 40 ? knots : it.xddxfnumber == 10 ? points : it.xddxfnumber == 41 ? weights : fit)
                    .push_back(&it);
        // Control points win when both are there, and an empty spline also takes the form with
        // knots, with counts of 0.
        const bool by_fit = points.empty() && !fit.empty();
        b.BL(by_fit ? 2 : 1);
        b.BL(s.degree);
        if (by_fit) {
            b.BD(s.fittol);
            b.BD3(s.sttan);
            b.BD3(s.endtan);
            b.BL(int32_t(fit.size()));
            for (const adxdstru* p : fit)
                b.BD3(p->xddata.xdpoint);
            return;
        }
        // Called rational only if each control point has a weight. Otherwise the weights are
        // dropped, because the loop below would have none to write for some points.
        const bool rational = (s.flag & 4) && weights.size() == points.size();
        b.B(rational);
        b.B(s.flag & 1);
        b.B(s.flag & 2);
        b.BD(s.knottol);
        b.BD(s.ctltol);
        b.BL(int32_t(knots.size()));
        b.BL(int32_t(points.size()));
        // The same answer a second time, now telling that weights are in the data. The reader
        // takes this second bit to decide whether to read them.
        b.B(rational);
        for (const adxdstru* k : knots)
            b.BD(k->xddata.xdreal);
        for (size_t i = 0; i < points.size(); i++) {
            b.BD3(points[i]->xddata.xdpoint);
            if (rational)
                b.BD(weights[i]->xddata.xdreal);
        }
    }

    // The ACIS text of a REGION, SOLID3D or BODY: version 1, its lines coded as the format
    // holds them in one block, no wireframe.
    static void acis_out(BitOut& b, const adenacis& a)
    {
        std::string text;
        if (const Blob* x = static_cast<const Blob*>(a.ldblob))
            for (const adxdstru& it : x->items) {
                // An item of code 3 goes on with the line before it, and any other code starts a
                // new one. acis_in cuts long lines in just this way.
                if (it.xddxfnumber != 3 && !text.empty())
                    text += '\n';
                text += it.xddata.xdstring;
            }
        if (!text.empty())
            text += '\n';
        // A set bit means that there is no data, and then nothing more is written for the entity.
        b.B(text.empty());  // no data
        if (!text.empty()) {
            b.B(false);
            b.BS(1);
            b.BL(int32_t(text.size()));
            for (char c : text) {
                const unsigned u = static_cast<unsigned char>(c);
                // Printable characters other than the space are mirrored: A is 65 and becomes 94.
                // Doing it twice gives the character back, so acis_in has the same expression. The
                // line break and the space pass unchanged.
                b.RC(u > 32 && u < 127 ? 159 - u : u);
            }
            // The text is one block with its length in front, and a length of 0 says that no
            // further block follows.
            b.BL(0);
            b.B(false);  // no wireframe
            b.B(true);
        }
    }

    // An OLE2FRAME's flags and data, from the groups it was read with.
    static void ole_out(BitOut& b, const Entity& e)
    {
        int flags = 2;
        std::vector<uint8_t> data;
        for (const Group& g : e.raw) {
            if (g.code == 70)
                flags = std::atoi(g.value.c_str());
            if (g.code == 310)
                for (size_t k = 0; k + 1 < g.value.size(); k += 2)
                    data.push_back(uint8_t(std::strtoul(g.value.substr(k, 2).c_str(), nullptr, 16)));
        }
        b.BS(flags);
        b.BL(int32_t(data.size()));
        for (uint8_t c : data)
            b.RC(c);
    }

    // A LEADER's data (release 13): its kinds, its points, its frame, its box and flags.
    static void leader_out(BitOut& b, const adenleader& l, const double* extrusion)
    {
        std::vector<const adxdstru*> points;
        if (const Blob* x = static_cast<const Blob*>(l.ldblob))
            for (const adxdstru& it : x->items)
                points.push_back(&it);
        const double zero[3] = {0, 0, 0};
        b.B(false);
        b.BS(l.annottype);
        b.BS(l.pathtype);
        b.BL(int32_t(points.size()));
        for (const adxdstru* p : points)
            b.BD3(p->xddata.xdpoint);
        // The first point is repeated as the origin, or zero is used if there are no points.
        // leader_in reads this point and drops it, as the record has no place for it.
        b.BD3(points.empty() ? zero : points.front()->xddata.xdpoint);  // origin
        b.BD3(extrusion);
        b.BD3(l.xdir);
        b.BD3(zero);  // offset of the block's insertion point
        b.BD(0);      // gap
        b.BD(l.boxht);
        b.BD(l.boxwd);
        b.B(l.hooklineonxdir);
        b.B(l.arrowheadon);
        // This and the other constants around it fill fields that the kit's record lacks. They
        // cannot be left out: leader_in steps over each by its type.
        b.BS(0);  // arrow head kind
        b.BD(0);  // arrow size
        b.B(false);
        b.B(false);
        b.BS(0);
        b.BS(l.byblockcolor);
        b.B(false);  // hook line
        b.B(false);
    }

    // An MLINE's data: its numbers, then per vertex its three points and per line of the style
    // its segment and area-fill parameters, each run after its count.
    static void mline_out(BitOut& b, const adenmline& m, const double* extrusion)
    {
        // The blob by vertex: its points, then per line the two runs that follow their counts.
        struct Vertex {
            // Pointers into the items of the blob, null for a point that is missing; zeros are
            // written in its place.
            const double* pt[3] = {nullptr, nullptr, nullptr};
            std::vector<std::vector<double>> runs;  // segment, area fill, segment, ...
        };
        std::vector<Vertex> verts;
        if (const Blob* x = static_cast<const Blob*>(m.ldblob))
            for (const adxdstru& it : x->items) {
                const int c = it.xddxfnumber;
                // A point of code 11 opens a vertex. Items ahead of the first one have no vertex
                // to go to and are passed over.
                if (c == 11)
                    verts.emplace_back();
                if (verts.empty())
                    continue;
                Vertex& v = verts.back();
                if (c >= 11 && c <= 13)
                    v.pt[c - 11] = it.xddata.xdpoint;
                else if (c == 74 || c == 75) {
                    // Runs at even places are segment parameters (74) and at odd places area fill
                    // (75). Two of the same kind in a row mean that one is missing, so an empty
                    // run goes in between: 74 and 74 end up at places 0 and 2.
                    if ((v.runs.size() % 2 == 0) != (c == 74))
                        v.runs.emplace_back();  // a missing run
                    v.runs.emplace_back();
                } else if ((c == 41 || c == 42) && !v.runs.empty())
                    v.runs.back().push_back(it.xddata.xdreal);
            }
        const double zero[3] = {0, 0, 0};
        const int lines = std::clamp<int>(m.linesinstyle, 0, 255);
        b.BD(m.scale);
        b.RC(unsigned(m.justification));
        b.BD3(m.base);
        b.BD3(extrusion);
        b.BS(m.openclosed);
        b.RC(unsigned(lines));
        b.BS(int(verts.size()));
        for (const Vertex& v : verts) {
            for (const double* p : v.pt)
                b.BD3(p ? p : zero);
            // The reader expects exactly two runs per line of the style at every vertex. Missing
            // ones go out as a count of 0 and surplus ones are dropped.
            for (size_t r = 0; r < size_t(2 * lines); r++) {
                const std::vector<double> none;
                const std::vector<double>& run = r < v.runs.size() ? v.runs[r] : none;
                b.BS(int(run.size()));
                for (double x : run)
                    b.BD(x);
            }
        }
    }

    // A DIMENSION's data (release 13): what all kinds share, then the points of its kind. The
    // format keeps one elevation for the points 11, 12 and 16, those of the text's plane, and
    // its flag bits differ: 1 text at its default place (not 128), 2 a block of its own (32);
    // an ordinate's X type (64) is a flag of its own.
    static void dimension_out(BitOut& b, const adendimension& d, const double* extrusion, int type)
    {
        b.BD3(extrusion);
        b.RD2(d.textmidpt);
        b.BD(d.textmidpt[2]);
        // The first bit is the reverse of flag 128. A flag of 160 is 128 + 32 and gives 2; a flag
        // of 0 gives 1.
        b.RC(((d.dimflag & 128) ? 0u : 1u) | ((d.dimflag & 32) ? 2u : 0u));
        b.TV(d.dimtext);
        b.BD(d.textrotang);
        b.BD(d.horizdir);
        const double one[3] = {1, 1, 1};
        b.BD3(one);  // scale of the block's insertion
        b.BD(0);     // rotation of the block's insertion
        b.RD2(d.dimcloneinspt);
        // The elevation passed is not used when writing. The point that has only two coordinates
        // takes its height from textmidpt[2], written above, when it is read again.
        dimension_points(b, d, type, 0.0);
        if (type == TY_DIM_ORDINATE)
            b.RC((d.dimflag & 64) ? 1u : 0u);
    }

    // One entity and its sub-entities (vertices or attributes and the SEQEND).
    void entity(const Entity& e, uint64_t owner, int space, uint64_t prev, uint64_t next, int polyflag,
                const std::vector<const Entity*>& subs)
    {
        const uint64_t h = handle_value(e.hd.enthandle);
        // For a vertex the type depends on polyflag, the flag of the polyline that owns it. The
        // caller must pass it down, or the vertex would be written as one of a 2D polyline.
        const int type = type_of(e, polyflag);
        const Layout* lay = layout_of_type(type);
        if (!lay)
            return;
        BitOut b;
        b.BS(type);
        b.H(0, h);
        if (e.hd.enttype == AD_ENT_BLOCK && block_base_) {
            // The base point, as the ACAD application's point.
            b.BS(25);
            b.H(5, row_handle(T_APPID, "ACAD"));
            b.RC(10);
            for (int k = 0; k < 3; k++) {
                uint64_t u;
                std::memcpy(&u, &block_base_[k], 8);
                for (int i = 0; i < 8; i++)
                    b.RC(unsigned(u >> (8 * i)));
            }
        }
        eed(b, e.hd.xdblob);
        b.B(false);  // no picture
        // Place of the bit size, filled in once the data is complete.
        const size_t at = b.pos;
        b.RL(0);
        const bool sub = space < 0 || e.hd.enttype == AD_ENT_VERTEX || e.hd.enttype == AD_ENT_ATTRIB ||
                         (e.hd.enttype == AD_ENT_SEQEND);
        // Mode 0 says that the owner's handle is written, 1 is paper space and 2 model space,
        // where no owner is needed. Entities of ordinary blocks come with space -1 and
        // sub-entities too, so both are 0.
        const unsigned mode = (space < 0 || sub || e.hd.enttype == AD_ENT_BLOCK || e.hd.enttype == AD_ENT_ENDBLK)
                                  ? 0
                                  : space == 0 ? 2 : 1;
        b.BB(mode);
        b.BL(0);
        const uint64_t lt = handle_value(e.hd.entltypeobjhandle);
        // Looked up once and kept, as this runs for each entity.
        if (!bylayer_)
            bylayer_ = ltype_handle("BYLAYER");
        // An entity with no line type handle counts as BYLAYER too. In that case a bit stands for
        // the line type and its handle is left out of the handle stream below.
        const bool bylayer = lt == 0 || lt == bylayer_;
        b.B(bylayer);
        // Says that the previous and next handles are written out, not implied by neighbouring
        // numbers.
        b.B(false);  // links follow
        // The kit keeps 0 where the file has 256, and -1 where the file has 0. Other colours are
        // the same in both; Reader::entity turns the two back.
        b.BS(e.hd.entcolor == 0 ? 256 : e.hd.entcolor == -1 ? 0 : e.hd.entcolor);
        b.BD(e.hd.entltscale);
        b.BS(e.hd.invisible ? 1 : 0);
        // A copy, because at_ and field_at give a reference that can be written to, while the
        // entity is const.
        adenunion en = e.en;
        for (const Field& f : lay->fields) {
            switch (f.code) {
            case F_BD: b.BD(at_(en, f)); break;
            case F_BD3: b.BD3(&at_(en, f)); break;
            case F_RD2: b.RD2(&at_(en, f)); break;
            case F_BS: b.BS(field_at<int16_t>(&en, f.off)); break;
            case F_RC: b.RC(unsigned(field_at<int16_t>(&en, f.off))); break;
            case F_TV: b.TV(&field_at<char>(&en, f.off)); break;
            case F_B: b.B(field_at<char>(&en, f.off)); break;
            case F_THICK: b.BD(e.hd.entthickness); break;
            case F_EXTR: b.BD3(e.hd.extrusion); break;
            // The offset is that of a point, and index 2 its third coordinate.
            case F_ELEV: b.BD((&at_(en, f))[2]); break;
            case F_PROMPT: b.TV(en.attdef.prompt); break;
            case F_ZERO: b.BD(0); break;
            case F_ONE: b.BS(1); break;
            case F_MTEXT: {
                // One string in the file, as long as a length can say.
                std::string t = mtext_whole(en.mtext);
                // A length is read back as 16 signed bits, so 32767 is the most that a string can
                // say. The cut is counted for the note that build() gives.
                if (t.size() > 32767) {
                    t.resize(32767);
                    mtexts_cut_++;
                }
                b.TV(t.c_str());
                break;
            }
            }
        }
        // These kinds have counts or variants that a list of fields cannot express. Their layouts
        // are empty, or nearly so, and the data goes here, still ahead of the bit size.
        if (e.hd.enttype == AD_ENT_SPLINE)
            spline_out(b, e.en.spline);
        if (e.hd.enttype == AD_ENT_LEADER)
            leader_out(b, e.en.leader, e.hd.extrusion);
        if (e.hd.enttype == AD_ENT_MLINE)
            mline_out(b, e.en.mline, e.hd.extrusion);
        if (e.hd.enttype == AD_ENT_DIMENSION)
            dimension_out(b, e.en.dimension, e.hd.extrusion, type);
        if (e.hd.enttype == AD_ENT_REGION || e.hd.enttype == AD_ENT_SOLID3D || e.hd.enttype == AD_ENT_BODY)
            acis_out(b, e.en.region);
        if (type == TY_OLE2FRAME)
            ole_out(b, e);
        // From here on only handles follow, and their order is fixed: owner if mode is 0,
        // extension dictionary, layer, line type if not BYLAYER, previous, next and those of the
        // kind. Reader::entity reads them in this order.
        b.patch_RL(at, uint32_t(b.pos));
        if (mode == 0)
            b.H(4, owner);
        b.H(3, 0);
        b.H(5, handle_value(e.hd.entlayerobjhandle));
        if (!bylayer)
            b.H(5, lt);
        b.H(4, prev);
        b.H(4, next);
        std::vector<uint64_t> hs;
        for (const Entity* s : subs)
            hs.push_back(handle_value(s->hd.enthandle));
        // The last sub-entity is taken to be the SEQEND. With vertices A and B and SEQEND S, first
        // is A, last is B and seqend is S; with the SEQEND alone, first and last are null.
        const uint64_t first = hs.size() > 1 ? hs.front() : 0;
        const uint64_t last = hs.size() > 1 ? hs[hs.size() - 2] : 0;
        const uint64_t seqend = hs.empty() ? 0 : hs.back();
        switch (e.hd.enttype) {
        case AD_ENT_TEXT:
        case AD_ENT_ATTRIB:
        case AD_ENT_ATTDEF:
            b.H(5, handle_value(e.hd.enttype == AD_ENT_TEXT ? e.en.text.tdata.shapefileobjhandle
                                                             : e.en.attrib.tdata.shapefileobjhandle));
            break;
        case AD_ENT_MTEXT:
            b.H(5, handle_value(e.en.mtext.styleobjhandle));
            break;
        case AD_ENT_LEADER:
            b.H(5, 0);  // no annotation kept
            b.H(5, handle_value(e.en.leader.dimstyleobjhandle));
            break;
        case AD_ENT_SHAPE:
            b.H(5, handle_value(e.en.shape.shapefileobjhandle));
            break;
        case AD_ENT_TOLERANCE:
            b.H(5, handle_value(e.en.tolerance.dimstyleobjhandle));
            break;
        case AD_ENT_MLINE:
            b.H(5, handle_value(e.en.mline.mlstyleobjhandle));
            break;
        case AD_ENT_DIMENSION: {
            const uint64_t style = handle_value(e.en.dimension.dimstyleobjhandle);
            // A dimension with no style of its own refers to STANDARD, if the drawing has it.
            b.H(5, style ? style : row_handle(T_DIMSTYLE, "STANDARD"));
            b.H(5, handle_value(e.en.dimension.blockheaderobjhandle));
            break;
        }
        case AD_ENT_INSERT:
            b.H(5, handle_value(e.en.insert.blockheaderobjhandle));
            // The three links are there only when the flag, already written in the data, is set.
            // The reader decides by that same flag.
            if (e.en.insert.attribsfollow) {
                b.H(4, first);
                b.H(4, last);
                b.H(3, seqend);
            }
            break;
        case AD_ENT_POLYLINE:
            b.H(4, first);
            b.H(4, last);
            b.H(3, seqend);
            break;
        default:
            break;
        }
        finish(h, b);
        // Sub-entities: owned by this one, linked among themselves.
        const int pf = e.hd.enttype == AD_ENT_POLYLINE ? e.en.polyline.polyflag : 0;
        for (size_t i = 0; i < subs.size(); i++) {
            const bool last_one = i + 1 == subs.size();
            // Vertices or attributes are linked to each other, and the SEQEND stands apart with no
            // links. With A, B and S, A has next B, B has previous A and next null, and S has
            // neither. Space -1 makes them name this entity as owner.
            entity(*subs[i], h, -1, i && !last_one ? hs[i - 1] : 0, i + 2 < subs.size() ? hs[i + 1] : 0, pf, {});
        }
    }

    static double& at_(adenunion& en, const Field& f) { return field_at<double>(&en, f.off); }

    const Drawing& d_;
    uint64_t seed_;
    Ctl ctl_[T_COUNT];
    uint64_t vpeh_ = 0, nod_ = 0, groups_ = 0, mlstyles_ = 0;
    std::vector<const Object*> objects_;  // the drawing's own objects that the file holds
    uint64_t space_[2] = {};
    // By the handle of the block header; written by build() and read by block_refs().
    std::map<uint64_t, Chain> chains_;
    std::vector<uint8_t> body_;                        // every object, in the order made
    std::vector<std::pair<uint64_t, size_t>> placed_;  // handle and place in body_
    std::vector<std::string> notes_;
    int dropped_ = 0;
    int shape_names_ = 0;  // shapes whose name the format cannot hold
    int mtexts_cut_ = 0;   // MTEXTs longer than a string of the format
    // Not null only while build() writes the BLOCK of a block.
    const double* block_base_ = nullptr;
    // Stays 0 until found, so a drawing without a BYLAYER row is searched again at each entity.
    uint64_t bylayer_ = 0;
};

}  // namespace

bool write_dwg(Drawing& d, std::FILE* f)
{
    // The whole file is made in memory first, so f is not touched if memory runs out on the way.
    // False means that or a short write. The notes on what was left out go to the drawing, and f
    // stays open for the caller.
    try {
        Writer w(d);
        const std::vector<uint8_t> bytes = w.run();
        for (const std::string& n : w.notes())
            d.notes.push_back(n);
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace dk

namespace dk {

namespace {

// One object of the file: its kind, handle, extended data and its two bit streams (data, then
// handles from the bit size on).
struct Obj {
    int type = 0;
    uint64_t handle = 0;
    // One pair for each application: its handle and the raw bytes of its items, decoded later by
    // blob_of.
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> eed;
    // Both streams look at the same bytes of the reader's buffer; refs merely starts at the bit
    // size. How far data has been read makes no difference to the handles.
    BitIn data{nullptr, 0};
    BitIn refs{nullptr, 0};
    // Mode 0 means that the owner's handle is in the handle stream. The number of reactors must be
    // known to step over their handles.
    int mode = 0, reactors = 0;
    bool bylayerlt = true, nolinks = false;
};

class Reader {
public:
    // Takes the bytes over. Every BitIn made later points into f_, so it must not be changed after
    // this.
    Reader(std::vector<uint8_t> bytes) : f_(std::move(bytes)) {}

    std::unique_ptr<Drawing> run()
    {
        d_ = new_drawing(false);
        // The set is filled anew with the handles of the file. Each object read adds its own, and
        // a handle that is already there ends the reading.
        d_->taken.clear();
        file_header();
        header();
        classes(section(1, S_CLASSES, S_CLASSES_END));
        object_map();
        // Checks each object's size and CRC before any is interpreted. Later calls of object() do
        // not check the CRC again and rely on this pass.
        for (const auto& [h, at] : where_)
            object(h, false, true);
        // The order matters: tables() collects the block references that blocks() follows, and the
        // line types that entities and multiline styles look up must be in their table first.
        tables();
        blocks();
        objects();
        copy_name(d_->hd.acadver, sizeof d_->hd.acadver, "AC1012");
        // The file's own seed is not relied on alone. The result lies above every handle taken, so
        // a new object cannot be given one in use.
        d_->seed = std::max(d_->seed, handseed_);
        for (uint64_t h : d_->taken)
            d_->seed = std::max(d_->seed, h + 1);
        return std::move(d_);
    }

private:
    void need(bool ok) const
    {
        // The common way out for bytes that make no sense. It throws, so the lines after a call
        // may count on the condition.
        if (!ok)
            throw Bad{AD_ERR_READ};
    }
    // A LEADER's data into its record and the blob of its points.
    void leader_in(BitIn& b, adenleader& l, double* extrusion)
    {
        // The fields and their order are those of Writer::leader_out. Values that the record has
        // no place for are read and dropped, so that the next one starts at the right bit.
        b.B();
        l.annottype = int16_t(b.BS());
        l.pathtype = int16_t(b.BS());
        const int32_t n = b.BL();
        // The record's count has 16 bits. A larger or negative one is refused before any point is
        // read.
        need(n >= 0 && n <= INT16_MAX);
        l.numpoints = int16_t(n);
        Blob* x = make_blob(*d_);
        l.ldblob = x;
        adxdstru it{};
        it.xddxfnumber = 10;
        for (int32_t i = 0; i < n; i++) {
            b.BD3(it.xddata.xdpoint);
            x->items.push_back(it);
        }
        double skip[3];
        b.BD3(skip);  // origin
        b.BD3(extrusion);
        b.BD3(l.xdir);
        b.BD3(skip);  // offset of the block's insertion point
        b.BD();       // gap
        l.boxht = b.BD();
        l.boxwd = b.BD();
        l.hooklineonxdir = int16_t(b.B());
        l.arrowheadon = int16_t(b.B());
        b.BS();
        b.BD();
        b.B();
        b.B();
        b.BS();
        l.byblockcolor = int16_t(b.BS());
        b.B();
        b.B();
    }
    // A multiline style into the drawing's objects, its lines into its blob.
    void mlstyle(uint64_t h)
    {
        Obj o = object(h, false);
        BitIn& b = o.data;
        Object x{"MLINESTYLE", {}, {}};
        handle_set(x.handle, h);
        // A handle used twice in the file ends the reading. The entities and the other objects
        // make the same test on the same set.
        need(d_->taken.insert(h).second);
        admlstylestru& ml = x.mlstyle;
        b.TV(ml.name, sizeof ml.name);
        char skip[AD_TEXT];
        b.TV(skip, sizeof skip);
        ml.flags = int16_t(b.BS());
        ml.fillcolor = int16_t(b.BS());
        ml.startang = b.BD();
        ml.endang = b.BD();
        const int n = int(b.RC());
        ml.linesinstyle = int16_t(n);
        Blob* seg = make_blob(*d_);
        ml.segblob = seg;
        const std::vector<adtbunion>& rows = d_->tables[T_LTYPE].rows;
        // Each line becomes three items in the order 49, 62 and 6, the order in which mlstyle_out
        // puts lines together again. Each item starts from zero so that it has nothing left from
        // the one before.
        for (int i = 0; i < n; i++) {
            adxdstru it{};
            it.xddxfnumber = 49;
            it.xddata.xdreal = b.BD();
            seg->items.push_back(it);
            it = adxdstru{};
            it.xddxfnumber = 62;
            it.xddata.xdint = int16_t(b.BS());
            seg->items.push_back(it);
            const int k = b.BS();
            it = adxdstru{};
            it.xddxfnumber = 6;
            // Two numbers stand for BYLAYER and BYBLOCK and are looked up by name. Any other is a
            // place in the line type table, which tables() filled in the file's order. Without a
            // match the handle stays zero.
            const char* special = k == 32767 ? "BYLAYER" : k == 32766 ? "BYBLOCK" : nullptr;
            for (size_t r = 0; r < rows.size(); r++)
                if (special ? same_name(rows[r].any.name, special) : int(r) == k)
                    std::memcpy(it.xddata.xdhandle, rows[r].any.objhandle, 8);
            seg->items.push_back(it);
        }
        d_->objects.push_back(std::move(x));
    }
    // An MLINE's data into its record and the blob of its vertices and parameters.
    void mline_in(BitIn& b, adenmline& m, double* extrusion)
    {
        m.scale = b.BD();
        m.justification = int16_t(b.RC());
        b.BD3(m.base);
        b.BD3(extrusion);
        m.openclosed = int16_t(b.BS());
        m.linesinstyle = int16_t(b.RC());
        const int32_t n = b.BS();
        // Checked before it is narrowed to the 16 bits of the record, and before it bounds the
        // loop.
        need(n >= 0 && n <= INT16_MAX);
        m.numverts = int16_t(n);
        Blob* x = make_blob(*d_);
        m.ldblob = x;
        adxdstru it{};
        for (int32_t i = 0; i < n; i++) {
            for (int code = 11; code <= 13; code++) {
                it.xddxfnumber = int16_t(code);
                b.BD3(it.xddata.xdpoint);
                x->items.push_back(it);
            }
            // Each line of the style has two runs at each vertex: its count as an item 74 or 75,
            // then its values as items 41 or 42. An empty run still leaves the item with its
            // count.
            for (int l = 0; l < m.linesinstyle; l++)
                for (int code : {74, 75}) {
                    const int k = b.BS();
                    need(k >= 0 && k <= INT16_MAX);
                    it.xddxfnumber = int16_t(code);
                    it.xddata.xdint = int16_t(k);
                    x->items.push_back(it);
                    for (int j = 0; j < k; j++) {
                        it.xddxfnumber = int16_t(code == 74 ? 41 : 42);
                        it.xddata.xdreal = b.BD();
                        x->items.push_back(it);
                    }
                }
        }
    }
    // A DIMENSION's data into its record, its flag as DXF has it.
    static void dimension_in(BitIn& b, adendimension& d, double* extrusion, int type)
    {
        static const std::pair<int, int> kinds[] = {{TY_DIM_LINEAR, 0}, {TY_DIM_ALIGNED, 1}, {TY_DIM_ANG2LN, 2},
                                                    {TY_DIM_DIAMETER, 3}, {TY_DIM_RADIUS, 4}, {TY_DIM_ANG3PT, 5},
                                                    {TY_DIM_ORDINATE, 6}};
        int kind = 0;
        // Turns the file's type back into the kind that dimflag holds in its low three bits; the
        // reverse of by_kind in type_of.
        for (const auto& [t, k] : kinds)
            if (t == type)
                kind = k;
        copy_name(d.dxfname, AD_NAME, "DIMENSION");
        b.BD3(extrusion);
        b.RD2(d.textmidpt);
        // Stored once in the file for the points in the plane of the text. It goes to the text's
        // point, to the insertion point and, through dimension_points, to the one with two
        // coordinates.
        const double elevation = b.BD();
        d.textmidpt[2] = elevation;
        const unsigned f = b.RC();
        b.TV(d.dimtext, sizeof d.dimtext);
        d.textrotang = b.BD();
        d.horizdir = b.BD();
        double skip[3];
        b.BD3(skip);  // scale of the block's insertion
        b.BD();       // rotation of the block's insertion
        b.RD2(d.dimcloneinspt);
        d.dimcloneinspt[2] = elevation;
        dimension_points(b, d, type, elevation);
        // This byte is in the file for an ordinate alone, after its points. The type is tested
        // first, so the byte is not read for other kinds.
        if (type == TY_DIM_ORDINATE && (b.RC() & 1))
            kind |= 64;
        // Puts the options back beside the kind. A radius read with the bits 2 gives 4 | 128 | 32
        // = 164, the flag that dimension_out turns into the same bits.
        d.dimflag = int16_t(kind | ((f & 1) ? 0 : 128) | ((f & 2) ? 32 : 0));
    }
    // The ACIS text of a REGION, SOLID3D or BODY into the blob of its lines, each cut in pieces
    // as DXF groups hold them.
    void acis_in(BitIn& b, adenacis& a)
    {
        Blob* x = make_blob(*d_);
        a.ldblob = x;
        a.version = 1;
        // The set bit says that there is no data. The entity then keeps an empty blob and version
        // 1.
        if (b.B())
            return;
        b.B();
        a.version = int16_t(b.BS());
        need(a.version == 1);
        std::string text;
        // Blocks of text follow each other until a length of 0. Each is bounded by the size of the
        // object, so a false length fails before the loop begins.
        for (int32_t n; (n = b.BL()) != 0;) {
            need(n > 0 && size_t(n) <= b.size);
            for (int32_t i = 0; i < n; i++) {
                const unsigned u = b.RC();
                text += char(u > 32 && u < 127 ? 159 - u : u);
            }
        }
        adxdstru it{};
        size_t at = 0;
        while (at < text.size()) {
            size_t e = text.find('\n', at);
            if (e == std::string::npos)
                e = text.size();
            std::string line = text.substr(at, e - at);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // The first piece of a line has code 1 and the further ones code 3, so the line can be
            // put together again. The body runs once even for an empty line, which keeps its place
            // as an empty item.
            int code = 1;
            do {
                std::memset(&it, 0, sizeof it);
                it.xddxfnumber = int16_t(code);
                copy_name(it.xddata.xdstring, AD_TEXT, line.substr(0, AD_TEXT - 1));
                x->items.push_back(it);
                line.erase(0, std::min(line.size(), size_t(AD_TEXT - 1)));
                code = 3;
            } while (!line.empty());
            // Past the line break. Whatever the file holds after the text is not read, and it need
            // not be: the handles are found by the bit size.
            at = e + 1;
        }
    }

    // An OLE2FRAME's flags and data into its record and the groups DXF writes of it.
    void ole_in(BitIn& b, Entity& e)
    {
        adenzombie& z = e.en.zombie;
        copy_name(z.dxfname, AD_NAME, "OLE2FRAME");
        z.oleframeflag = 2;
        const int flags = b.BS();
        const int32_t n = b.BL();
        // Bounded by the size of the object before the bytes are turned into text.
        need(n >= 0 && size_t(n) <= b.size);
        std::string hexdata;
        char x[3];
        for (int32_t i = 0; i < n; i++) {
            std::snprintf(x, sizeof x, "%02X", b.RC());
            hexdata += x;
        }
        z.databytes = n;
        z.ldblob = make_blob(*d_);
        std::vector<Group>& g = e.raw;
        // The DXF form of the entity, made with placeholder values where the file gives none.
        // ole_out takes groups 70 and 310 from here when the drawing is written again.
        g = {{5, "0"}, {330, "0"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbOle2Frame"}, {70, std::to_string(flags)},
             {3, ""}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "0.0"}, {21, "0.0"}, {31, "0.0"}, {71, "2"},
             {72, "0"}, {90, std::to_string(n)}};
        // 254 hex digits are 127 bytes, so each group holds whole bytes.
        for (size_t k = 0; k < hexdata.size(); k += 254)
            g.push_back({310, hexdata.substr(k, 254)});
        g.push_back({1, "OLE"});
        z.entdatabits = int32_t(8 * parts_of(g, true).bytes);
    }

    // A SPLINE's data into its record and the blob of its knots, points and weights.
    void spline_in(BitIn& b, adenspline& s)
    {
        const int32_t scenario = b.BL();
        // Scenario 1 has knots and control points and 2 has fit points. The two share nothing
        // after the degree, so any other number cannot be read on.
        need(scenario == 1 || scenario == 2);
        s.degree = int16_t(b.BL());
        Blob* x = make_blob(*d_);
        s.ldblob = x;
        adxdstru it{};
        // Adds an item of one number; point does the same for three. Both use the same item over
        // again and set its code each time.
        const auto real = [&](int code, double v) {
            it.xddxfnumber = int16_t(code);
            it.xddata.xdreal = v;
            x->items.push_back(it);
        };
        const auto point = [&](int code) {
            it.xddxfnumber = int16_t(code);
            b.BD3(it.xddata.xdpoint);
            x->items.push_back(it);
        };
        if (scenario == 2) {
            s.fittol = b.BD();
            b.BD3(s.sttan);
            b.BD3(s.endtan);
            const int32_t n = b.BL();
            need(n >= 0 && n <= INT16_MAX);
            s.numfitpts = int16_t(n);
            for (int32_t i = 0; i < n; i++)
                point(11);
            return;
        }
        // The three bits are read from left to right, since the parts of a declaration are
        // evaluated in turn. Moving one would swap the flags.
        const bool rational = b.B(), closed = b.B(), periodic = b.B();
        s.flag = int16_t((closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0));
        s.knottol = b.BD();
        s.ctltol = b.BD();
        const int32_t nk = b.BL(), np = b.BL();
        need(nk >= 0 && nk <= INT16_MAX && np >= 0 && np <= INT16_MAX);
        // Separate from the rational bit: this one alone says whether a weight follows each point.
        const bool weighted = b.B();
        s.numknots = int16_t(nk);
        s.numctlpts = int16_t(np);
        for (int32_t i = 0; i < nk; i++)
            real(40, b.BD());
        for (int32_t i = 0; i < np; i++) {
            point(10);
            if (weighted)
                real(41, b.BD());
        }
    }
    uint32_t le(size_t at, int n) const
    {
        // Reads n bytes, least significant first, and checks that they lie in the file. n is at
        // most 4, as the result has 32 bits.
        need(at + size_t(n) <= f_.size());
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; i--)
            v = (v << 8) | f_[at + size_t(i)];
        return v;
    }

    void file_header()
    {
        need(f_.size() >= 0x19 + 4);
        const uint32_t n = le(0x15, 4);
        // The constant for the CRC goes by the number of records, starting with 3; the writer uses
        // the first. This is why n must lie between 3 and 6.
        static const uint16_t xors[] = {0xA598, 0x8101, 0x3CC4, 0x8461};
        need(n >= 3 && n <= 6);
        const size_t end = 0x19 + 9 * n;
        need(f_.size() >= end + 2 + 16);
        need((crc16(f_.data(), end, 0) ^ xors[n - 3]) == le(end, 2));
        need(std::memcmp(f_.data() + end + 2, S_FILE_END, 16) == 0);
        for (uint32_t i = 0; i < n; i++) {
            const unsigned rec = f_[0x19 + 9 * i];
            // Each record says which section it is, so they may come in any order. Sections above
            // 2 are not used here and pass without notice.
            if (rec < 3) {
                loc_[rec][0] = le(0x19 + 9 * i + 1, 4);
                loc_[rec][1] = le(0x19 + 9 * i + 5, 4);
            }
        }
    }

    // The data of a section between its sentinels, its CRC checked.
    BitIn section(int rec, const uint8_t* s, const uint8_t* e)
    {
        const size_t at = loc_[rec][0];
        // Nothing of a section is interpreted until its place, both sentinels, its size and its
        // CRC agree. Each access is tested against the length of the file first.
        need(at + 16 + 4 <= f_.size() && std::memcmp(f_.data() + at, s, 16) == 0);
        const uint32_t n = le(at + 16, 4);
        need(size_t(n) + at + 16 + 4 + 2 + 16 <= f_.size());
        const size_t data = at + 20;
        need(crc16(f_.data() + at + 16, 4 + n, 0xC0C1) == le(data + n, 2));
        need(std::memcmp(f_.data() + data + n + 2, e, 16) == 0);
        // Points into the file's bytes, without the size in front and the CRC behind.
        return BitIn{f_.data() + data, n};
    }

    void header()
    {
        BitIn b = section(0, S_HEADER, S_HEADER_END);
        adhdstru& h = d_->hd;
        // Steps over the variables that the kit has no place for, by the type and number that
        // Writer::header writes. One field too many or too few would shift all that follow, down
        // to the control handles.
        for (int i = 0; i < 4; i++)
            b.BD();
        char skip[AD_TEXT];
        for (int i = 0; i < 4; i++)
            b.TV(skip, sizeof skip);
        b.BL();
        b.BL();
        b.BS();
        b.H();
        for (int i = 0; i < 26; i++)
            b.B();
        for (int i = 0; i < 31; i++)
            b.BS();
        h.ltscale = b.BD();
        h.textsize = b.BD();
        for (int i = 0; i < 19; i++)
            b.BD();
        b.TV(skip, sizeof skip);
        for (int i = 0; i < 8; i++)
            b.BL();
        b.BS();
        handseed_ = b.H();
        for (int i = 0; i < 5; i++)
            b.H();
        for (int s = 0; s < 2; s++) {
            // The first pass is paper space and goes to these throwaway variables; the second is
            // model space and goes to the drawing. Both passes take the same number of bits.
            double v[3], w[2];
            b.BD3(s ? h.insbase : v);
            b.BD3(s ? h.extmin : v);
            b.BD3(s ? h.extmax : v);
            b.RD2(s ? h.limmin : w);
            b.RD2(s ? h.limmax : w);
            b.BD();
            b.BD3(v);
            b.BD3(v);
            b.BD3(v);
            b.H();
        }
        for (int i = 0; i < 11; i++)
            b.B();
        b.RC();
        b.RC();
        b.B();
        b.B();
        for (int i = 0; i < 3; i++)
            b.RC();
        b.B();
        for (int i = 0; i < 4; i++)
            b.RC();
        for (int i = 0; i < 6; i++)
            b.BS();
        b.H();
        for (int i = 0; i < 17; i++)
            b.BD();
        for (int i = 0; i < 5; i++)
            b.TV(skip, sizeof skip);
        for (int i = 0; i < 3; i++)
            b.BS();
        // The order of Writer::header, not that of the table numbers, so each handle goes to the
        // place of its own table.
        static const int order[] = {T_BLKH, T_LAYER, T_STYLE, T_LTYPE, T_VIEW, T_UCS, T_VPORT, T_APPID, T_DIMSTYLE};
        for (int t : order)
            ctl_[t] = b.H();
        for (int i = 0; i < 4; i++)
            b.H();
        // Two declarators, read from left to right: paper space comes first in the file. The
        // handles that follow are not needed and stay unread.
        const uint64_t ps = b.H(), ms = b.H();
        handle_set(d_->mspace, ms);
        handle_set(d_->pspace, ps);
        // Entered as taken, since the two block headers do not become rows and are not read as
        // objects of their own.
        d_->taken.insert(ms);
        d_->taken.insert(ps);
    }

    void object_map()
    {
        size_t at = loc_[2][0];
        const size_t end = at + loc_[2][1];
        need(end <= f_.size());
        for (;;) {
            need(at + 2 <= end);
            const size_t n = (size_t(f_[at]) << 8) | f_[at + 1];
            // The size counts its own two bytes, so 2 is an empty run and less is an error. The
            // run and its CRC must end inside the map.
            need(n >= 2 && n <= 2040 && at + n + 2 <= end);
            // In the map the CRC has its most significant byte first, unlike in sections and
            // objects.
            need(crc16(f_.data() + at, n, 0xC0C1) == ((unsigned(f_[at + n]) << 8) | f_[at + n + 1]));
            if (n == 2)
                break;
            size_t p = at + 2;
            // Handle and place start from zero in each run and grow by the steps in it, as the
            // writer starts each run afresh.
            uint64_t h = 0;
            int64_t o = 0;
            // Each byte gives seven bits, low ones first, while 0x80 is set. With sign the last
            // byte gives six and 0x40 is the sign, so AC 02 is 300 and 45 is -5. The limit on
            // shift stops a number that does not end.
            auto mc = [&](bool sign) {
                int64_t v = 0;
                int shift = 0;
                for (;;) {
                    need(p < at + n && shift < 63);
                    const uint8_t c = f_[p++];
                    if (c & 0x80) {
                        v |= int64_t(c & 0x7f) << shift;
                        shift += 7;
                        continue;
                    }
                    if (sign) {
                        v |= int64_t(c & 0x3f) << shift;
                        return (c & 0x40) ? -v : v;
                    }
                    return v | (int64_t(c & 0x7f) << shift);
                }
            };
            while (p < at + n) {
                h += uint64_t(mc(false));
                o += mc(true);
                need(o >= 0 && size_t(o) < f_.size());
                // Kept by handle, so a handle that comes twice in the map ends with its last
                // place.
                where_[h] = size_t(o);
            }
            at += n + 2;
        }
    }

    // The size of the object at `at`, in its modular shorts; `at` moved past them.
    size_t object_size(size_t& at)
    {
        size_t n = 0;
        int shift = 0;
        for (;;) {
            // Each short gives 15 bits, low part first, and its top bit says that another follows.
            // 40 9C 01 00 gives 0x1C40 + 32768 = 40000. The limit on shift stops a chain that does
            // not end.
            const unsigned w = le(at, 2);
            at += 2;
            n |= size_t(w & 0x7fff) << shift;
            shift += 15;
            if (!(w & 0x8000))
                break;
            need(shift < 45);
        }
        return n;
    }

    // The object of a handle, its size and CRC checked and its common data read.
    Obj object(uint64_t h, bool entity, bool crc_only = false)
    {
        auto it = where_.find(h);
        need(it != where_.end());
        size_t at = it->second;
        const size_t n = object_size(at);
        need(at + n + 2 <= f_.size());
        Obj o;
        // A light form for the first pass in run(): it tests the CRC over the size and the data,
        // reads the type and stops. The handle and the rest of the result stay unset.
        if (crc_only) {
            need(crc16(f_.data() + it->second, at - it->second + n, 0xC0C1) == le(at + n, 2));
            BitIn t{f_.data() + at, n};
            o.type = t.BS();
            return o;
        }
        o.data = BitIn{f_.data() + at, n};
        BitIn& b = o.data;
        o.type = b.BS();
        o.handle = b.H();
        // The object must carry the handle that the map gives for its place; otherwise map and
        // object do not belong together.
        need(o.handle == h);
        // Groups of extended data come one after another until a size of 0: the application's
        // handle and then that many bytes.
        for (int size = b.BS(); size != 0; size = b.BS()) {
            need(size > 0);
            const uint64_t app = b.H();
            std::vector<uint8_t> v(static_cast<size_t>(size));
            for (uint8_t& c : v)
                c = uint8_t(b.RC());
            o.eed.push_back({app, std::move(v)});
        }
        if (entity) {
            // An entity may hold a picture of itself, which the kit does not keep. It is stepped
            // over by its length in bytes.
            if (b.B()) {
                const uint32_t k = b.RL();
                need(k <= n);
                for (uint32_t i = 0; i < k; i++)
                    b.RC();
            }
        }
        const uint32_t bits = b.RL();
        // The handles must start inside the object. From here on refs has a position of its own,
        // and the fields below are still read from data.
        need(bits <= 8 * n);
        o.refs = BitIn{f_.data() + at, n};
        o.refs.pos = bits;
        if (entity) {
            o.mode = int(b.BB());
            o.reactors = b.BL();
            o.bylayerlt = b.B();
            o.nolinks = b.B();
        } else {
            o.reactors = b.BL();
        }
        // The number is used to step over handles, so a senseless one is stopped before the loops
        // that do so.
        need(o.reactors >= 0 && o.reactors < 100000);
        return o;
    }

    // Owner, reactors and extension dictionary of an object's handles.
    void common_refs(Obj& o, bool owner)
    {
        // The values are not used, but the handles must be read in turn, because what a table
        // entry refers to comes right after them in the same stream.
        if (owner)
            o.refs.ref(o.handle);
        for (int i = 0; i < o.reactors; i++)
            o.refs.ref(o.handle);
        o.refs.ref(o.handle);
    }

    Blob* blob_of(const Obj& o)
    {
        // An object with no extended data gets no blob at all, and Writer::eed accepts a null
        // pointer for this.
        if (o.eed.empty())
            return nullptr;
        Blob* x = make_blob(*d_);
        for (const auto& [app, v] : o.eed) {
            adxdstru it{};
            // Each application opens with an item 1001 that holds its handle, followed by its
            // items. eed_items splits the blob at these items again.
            it.xddxfnumber = 1001;
            handle_set(it.xddata.xdhandle, app);
            x->items.push_back(it);
            size_t p = 0;
            // Copies k bytes and moves on, after testing that the group has that many left.
            auto take = [&](void* out, size_t k) {
                need(p + k <= v.size());
                std::memcpy(out, v.data() + p, k);
                p += k;
            };
            while (p < v.size()) {
                adxdstru e{};
                const int code = v[p++];
                e.xddxfnumber = int16_t(1000 + code);
                if (code == 0) {
                    // One byte of length and two for the code page, which is passed over. The text
                    // must leave room for the terminator, which the zeroed item already supplies.
                    need(p + 3 <= v.size());
                    const size_t k = v[p];
                    p += 3;
                    need(k < AD_TEXT);
                    take(e.xddata.xdstring, k);
                } else if (code == 2) {
                    uint8_t c;
                    take(&c, 1);
                    e.xddata.xdstring[0] = c ? '}' : '{';
                } else if (code == 4) {
                    uint8_t k;
                    take(&k, 1);
                    need(k <= 127);
                    e.xdbindatalength = k;
                    take(e.xddata.xdbindata, k);
                } else if (const size_t k = fixed_size(code)) {
                    take(fixed_field(e, code), k);
                } else {
                    // The length of an item follows from its code, so after an unknown one the
                    // next item cannot be found.
                    throw Bad{AD_ERR_READ};
                }
                x->items.push_back(e);
            }
        }
        return x;
    }

    void tables()
    {
        static const int types[T_COUNT] = {TY_LTYPE, TY_LAYER, TY_STYLE, TY_UCS, TY_BLOCK_HEADER,
                                           TY_APPID, TY_DIMSTYLE, TY_VPORT, TY_VIEW};
        for (int t : {T_LTYPE, T_LAYER, T_STYLE, T_UCS, T_APPID, T_DIMSTYLE, T_VPORT, T_VIEW, T_BLKH}) {
            // The control object lists the table's entries. The number is in its data and the
            // handles come after the common ones.
            Obj c = object(ctl_[t], false);
            const int n = c.data.BS();
            need(n >= 0);
            common_refs(c, true);
            std::vector<uint64_t> entries;
            for (int i = 0; i < n; i++)
                entries.push_back(c.refs.H());
            for (uint64_t h : entries) {
                Obj o = object(h, false);
                // Guards against a control that lists an object of another kind, whose bits would
                // be read through the wrong layout.
                need(o.type == types[t]);
                adtbunion r;
                // The row starts from default values, so members that the layout does not fill
                // have one all the same.
                default_row(TableKind(t), r);
                handle_set(r.any.objhandle, h);
                get_entry(o.data, r, table_layout(t));
                common_refs(o, true);
                o.refs.H();  // external reference
                if (t == T_LTYPE)
                    for (int i = 0; i < r.ltype.numlinetypesegs; i++)
                        handle_set(r.ltype.segdata[i].shapeentryobjhandle, o.refs.H());
                else if (t == T_LAYER)
                    handle_set(r.lay.linetypeobjhandle, o.refs.H());
                else if (t == T_BLKH)
                    blocks_.push_back({h, o.refs.H(), o.refs.H(), o.refs.H(), o.refs.H()});
                r.any.xdblob = blob_of(o);
                if (!add_row(*d_, TableKind(t), r))
                    throw Bad{AD_ERR_READ};
            }
            // After its entries the block control names model space and then paper space. They
            // must be those of the header, and they give their references but no row in the table.
            if (t == T_BLKH)
                for (int s = 0; s < 2; s++) {
                    const uint64_t h = c.refs.H();
                    need(h == handle_value(s ? d_->pspace : d_->mspace));
                    Obj o = object(h, false);
                    common_refs(o, true);
                    o.refs.H();
                    blocks_.push_back({h, o.refs.H(), o.refs.H(), o.refs.H(), o.refs.H()});
                }
        }
    }

    struct BlockRefs {
        // first and last are 0 for a block with no entities.
        uint64_t header, block, first, last, endblk;
    };

    void blocks()
    {
        // Each block becomes a list: its BLOCK, its entities in the order of their links and its
        // ENDBLK. For model and paper space the drawing's own lists are used, without the BLOCK
        // and the ENDBLK.
        for (const BlockRefs& br : blocks_) {
            EntList* l;
            const bool space = br.header == handle_value(d_->mspace) || br.header == handle_value(d_->pspace);
            adtbunion* row = space ? nullptr : find_row(*d_, T_BLKH, handle_bytes(br.header).data());
            if (space)
                l = br.header == handle_value(d_->mspace) ? d_->model : d_->paper;
            else {
                need(row != nullptr);
                l = new_list(*d_);
                row->blkh.entitylist = l;
            }
            // entity() does not append a BLOCK itself, though l is given, so it is added here
            // once. The row is passed so that the block's base point reaches it.
            Entity be = entity(br.block, 0, l, row);
            if (!space)
                l->ents.push_back(be);
            std::set<uint64_t> seen;
            for (uint64_t h = br.first; h; ) {
                // The links come from the file and could lead back to an entity already read.
                // Meeting a handle twice ends the reading instead of going round for ever.
                need(seen.insert(h).second);
                uint64_t next = 0;
                Entity e = entity(h, 0, l, nullptr, &next);
                // The last entity ends the list whatever its own link says. This is needed for
                // entities without links, whose next handle is simply the one after their own.
                if (h == br.last)
                    next = 0;
                h = next;
            }
            // With no list given the entity is only returned, and for an ordinary block it is
            // added below.
            Entity ee = entity(br.endblk, 0, nullptr, nullptr);
            if (!space)
                l->ents.push_back(ee);
        }
    }

    static std::array<unsigned char, 8> handle_bytes(uint64_t v)
    {
        std::array<unsigned char, 8> a;
        handle_set(a.data(), v);
        return a;
    }

    // Reads the entity of h; appended to l with its sub-entities unless l is null. A BLOCK
    // sets the block header's base.
    Entity entity(uint64_t h, int polyflag, EntList* l, adtbunion* row, uint64_t* next = nullptr)
    {
        Obj o = object(h, true);
        // The layout decides both the kit's kind of entity and the order of its fields. A null one
        // leads to the branch that steps over the object.
        const Layout* lay = layout_of_type(o.type);
        if (!lay) {
            // A kind the kit does not hold: passed over, the list goes on after it.
            need(next != nullptr && o.type < 500);
            skipped_++;
            BitIn& r = o.refs;
            // Steps through the handles every entity has, to reach the link: owner if mode is 0,
            // reactors, extension dictionary, layer, line type if not BYLAYER, previous and next.
            if (o.mode == 0)
                r.ref(h);
            for (int i = 0; i < o.reactors; i++)
                r.ref(h);
            r.ref(h);
            r.ref(h);
            if (!o.bylayerlt)
                r.ref(h);
            if (o.nolinks) {
                *next = h + 1;
            } else {
                r.ref(h);
                *next = r.ref(h);
            }
            return Entity{};
        }
        Entity e{};
        e.hd.enttype = uint16_t(lay->enttype);
        // Sets the record to the defaults of its kind before the fields are read, so that members
        // the file does not hold have a value.
        default_entity(*d_, e.hd, e.en);
        handle_set(e.hd.enthandle, h);
        need(d_->taken.insert(h).second);
        BitIn& b = o.data;
        const int colour = b.BS();
        // The reverse of the writer: 256 becomes 0 and 0 becomes -1, while the others stay.
        e.hd.entcolor = int16_t(colour == 256 ? 0 : colour == 0 ? -1 : colour);
        e.hd.entltscale = b.BD();
        e.hd.invisible = char(b.BS() & 1);
        e.hd.paperspace = char(o.mode == 1);
        for (const Field& f : lay->fields) {
            switch (f.code) {
            case F_BD: field_at<double>(&e.en, f.off) = b.BD(); break;
            case F_BD3: b.BD3(&field_at<double>(&e.en, f.off)); break;
            case F_RD2: b.RD2(&field_at<double>(&e.en, f.off)); break;
            case F_BS: field_at<int16_t>(&e.en, f.off) = int16_t(b.BS()); break;
            case F_RC: field_at<int16_t>(&e.en, f.off) = int16_t(b.RC()); break;
            case F_TV: b.TV(&field_at<char>(&e.en, f.off), f.len); break;
            case F_B: field_at<char>(&e.en, f.off) = char(b.B()); break;
            case F_THICK: e.hd.entthickness = b.BD(); break;
            case F_EXTR: b.BD3(e.hd.extrusion); break;
            case F_PROMPT: b.TV(e.en.attdef.prompt, sizeof e.en.attdef.prompt); break;
            case F_ZERO: b.BD(); break;
            case F_ONE: b.BS(); break;
            case F_MTEXT: {
                // Back into pieces as DXF holds them.
                const std::string t = b.TVs();
                std::vector<std::string> pieces;
                // Pieces of 250 characters: a text of 600 gives 250, 250 and 100. The test for 0
                // makes an empty text one empty piece, not none.
                for (size_t at = 0; at == 0 || at < t.size(); at += 250)
                    pieces.push_back(t.substr(at, 250));
                mtext_keep(*d_, e.en.mtext, pieces);
                break;
            }
            case F_ELEV: {
                const double z = b.BD();
                // The elevation comes ahead of the point it belongs to. Value and place are kept
                // and stored after all fields, when the corners of a SOLID or TRACE can be given
                // it as well.
                elevation_ = z;
                pending_elev_ = f.off;
                break;
            }
            }
        }
        if (lay->enttype == AD_ENT_SPLINE)
            spline_in(b, e.en.spline);
        if (lay->enttype == AD_ENT_LEADER)
            leader_in(b, e.en.leader, e.hd.extrusion);
        if (lay->enttype == AD_ENT_MLINE)
            mline_in(b, e.en.mline, e.hd.extrusion);
        if (lay->enttype == AD_ENT_DIMENSION)
            dimension_in(b, e.en.dimension, e.hd.extrusion, o.type);
        if (o.type == TY_OLE2FRAME)
            ole_in(b, e);
        if (lay->enttype == AD_ENT_REGION || lay->enttype == AD_ENT_SOLID3D || lay->enttype == AD_ENT_BODY) {
            // The three kinds are handled through the same member of the union. The name put in
            // afterwards tells them apart.
            acis_in(b, e.en.region);
            copy_name(e.en.region.dxfname, AD_NAME,
                      lay->enttype == AD_ENT_REGION ? "REGION" : lay->enttype == AD_ENT_BODY ? "BODY" : "3DSOLID");
        }
        if (pending_elev_ != SIZE_MAX) {
            (&field_at<double>(&e.en, pending_elev_))[2] = elevation_;
            // The file has one elevation for the four corners, and the first already has it. Index
            // 3 * k + 2 is the third coordinate of corner k, so 5 for the second. The offset is
            // that of a SOLID and is used for a TRACE too.
            if (lay->enttype == AD_ENT_SOLID || lay->enttype == AD_ENT_TRACE)
                for (int k = 1; k < 4; k++)
                    (&field_at<double>(&e.en, offsetof(adenunion, solid.pt0)))[3 * k + 2] = elevation_;
            // Cleared for the next entity, which may have no elevation and must not have a member
            // overwritten.
            pending_elev_ = SIZE_MAX;
        }
        if (o.type == TY_VERTEX_PFACE_FACE) {
            // A face record has no flag byte in the file, so 128 is set here. The count takes the
            // indexes up to the first zero: 1, 2, 3, 0 gives 3.
            e.en.vertex.vertexflag = 128;
            int16_t n = 0;
            while (n < 4 && e.en.vertex.polyfacevert[n])
                n++;
            e.en.vertex.polyfacevertcount = n;
        }
        if (lay->enttype == AD_ENT_VERTEX && (polyflag & 8))
            e.en.vertex.vertexflag = int16_t(e.en.vertex.vertexflag);
        // In the file the type says that a polyline is 3D. The kit says it by bit 8, which type_of
        // and the vertices' types depend on, so it is put back; the polyface mesh below gets its
        // 64 in the same way.
        if (o.type == TY_POLYLINE_3D)
            e.en.polyline.polyflag = int16_t(e.en.polyline.polyflag | 8);
        if (o.type == TY_POLYLINE_PFACE)
            e.en.polyline.polyflag = 64;
        // As the DXF reader: the flag says the extrusion is not the Z axis.
        if (e.hd.extrusion[0] != 0 || e.hd.extrusion[1] != 0 || e.hd.extrusion[2] != 1)
            e.hd.entflags |= 2;
        // Handles.
        BitIn& r = o.refs;
        // Handles come in a fixed order and each must be read to reach the next, so those that are
        // not kept are read all the same.
        if (o.mode == 0)
            r.ref(h);
        for (int i = 0; i < o.reactors; i++)
            r.ref(h);
        r.ref(h);
        handle_set(e.hd.entlayerobjhandle, r.ref(h));
        if (!o.bylayerlt)
            handle_set(e.hd.entltypeobjhandle, r.ref(h));
        else {
            // The file has a bit for BYLAYER and no handle, while the kit keeps one. It is looked
            // up among the line types once and reused.
            if (!bylayer_)
                bylayer_ = bylayer_ltype();
            handle_set(e.hd.entltypeobjhandle, bylayer_);
        }
        uint64_t nx = 0;
        if (!o.nolinks) {
            r.ref(h);
            nx = r.ref(h);
        } else {
            // Without links the next entity is the one with the following handle. The caller ends
            // the list at the last handle, so this guess is not followed beyond it.
            nx = h + 1;
        }
        if (next)
            *next = nx;
        // Filled only for a POLYLINE and for an INSERT with attributes. A seqend of 0 then means
        // that there are no sub-entities to read.
        uint64_t first = 0, last = 0, seqend = 0;
        switch (lay->enttype) {
        case AD_ENT_TEXT: handle_set(e.en.text.tdata.shapefileobjhandle, r.ref(h)); break;
        case AD_ENT_LEADER:
            r.ref(h);
            handle_set(e.en.leader.dimstyleobjhandle, r.ref(h));
            break;
        case AD_ENT_DIMENSION:
            handle_set(e.en.dimension.dimstyleobjhandle, r.ref(h));
            handle_set(e.en.dimension.blockheaderobjhandle, r.ref(h));
            break;
        case AD_ENT_MTEXT: handle_set(e.en.mtext.styleobjhandle, r.ref(h)); break;
        case AD_ENT_SHAPE: handle_set(e.en.shape.shapefileobjhandle, r.ref(h)); break;
        case AD_ENT_TOLERANCE: handle_set(e.en.tolerance.dimstyleobjhandle, r.ref(h)); break;
        case AD_ENT_MLINE: handle_set(e.en.mline.mlstyleobjhandle, r.ref(h)); break;
        case AD_ENT_ATTRIB:
        case AD_ENT_ATTDEF: handle_set(e.en.attrib.tdata.shapefileobjhandle, r.ref(h)); break;
        case AD_ENT_INSERT:
            handle_set(e.en.insert.blockheaderobjhandle, r.ref(h));
            // The flag was read with the fields above, and only when it is set are the three
            // handles in the stream.
            if (e.en.insert.attribsfollow) {
                first = r.ref(h);
                last = r.ref(h);
                seqend = r.ref(h);
            }
            break;
        case AD_ENT_POLYLINE:
            first = r.ref(h);
            last = r.ref(h);
            seqend = r.ref(h);
            break;
        default:
            break;
        }
        // The block's base, kept as the ACAD application's point; other extended data kept.
        if (lay->enttype == AD_ENT_BLOCK)
            for (size_t i = 0; i < o.eed.size(); i++)
                if (o.eed[i].second.size() == 25 && o.eed[i].second[0] == 10) {
                    std::memcpy(e.en.block.base, o.eed[i].second.data() + 1, 24);
                    if (row)
                        std::memcpy(row->blkh.base, e.en.block.base, 24);
                    o.eed.erase(o.eed.begin() + long(i));
                    break;
                }
        // Made after the base point was taken out, so that the point does not also become extended
        // data of the BLOCK.
        e.hd.xdblob = blob_of(o);
        if (!l)
            return e;
        if (lay->enttype == AD_ENT_BLOCK)
            return e;
        l->ents.push_back(e);
        // Appended after their owner, with the SEQEND last, which is the order that Writer::build
        // needs to find them again. The polyline's flag goes along for the vertices.
        if (seqend) {
            const int pf = lay->enttype == AD_ENT_POLYLINE ? e.en.polyline.polyflag : 0;
            std::set<uint64_t> seen;
            for (uint64_t s = first; s && first; ) {
                need(seen.insert(s).second);
                uint64_t sn = 0;
                entity(s, pf, l, nullptr, &sn);
                // As in blocks(), the last handle ends the list, and the set above stops links
                // that go round.
                s = s == last ? 0 : sn;
            }
            entity(seqend, 0, l, nullptr);
        }
        return e;
    }

    // The classes, as the DXF groups of each, in their order.
    void classes(BitIn b)
    {
        char app[AD_TEXT], cpp[AD_TEXT], dxf[AD_TEXT];
        // The data has no count. Less than 16 bits left can only be the filling of the last byte,
        // as no class is that short.
        while (b.pos + 16 <= 8 * b.size) {
            const int number = b.BS();
            const int flags = b.BS();
            b.TV(app, sizeof app);
            b.TV(cpp, sizeof cpp);
            b.TV(dxf, sizeof dxf);
            const bool proxy = b.B();
            const int item = b.BS();
            // Kept as DXF groups with the codes that Writer::classes looks for. The number is not
            // kept, since writing counts again from 500.
            d_->classes.push_back(Object{"CLASS", {}, {{1, dxf}, {2, cpp}, {3, app}, {90, std::to_string(flags)},
                                                       {280, proxy ? "1" : "0"}, {281, item == 0x1F2 ? "1" : "0"}}});
            classes_[number] = {d_->classes.size() - 1, item};
        }
    }

    // The kind of the object of h, read from its first field.
    int type_at(uint64_t h)
    {
        // Looks at an object's first field without decoding the rest. The handle must be in the
        // map, which holds for objects(), as it walks the map itself.
        size_t at = where_.at(h);
        const size_t n = object_size(at);
        need(at + n <= f_.size());
        BitIn b{f_.data() + at, n};
        return b.BS();
    }

    static std::string hex(uint64_t v)
    {
        char c[24];
        std::snprintf(c, sizeof c, "%llX", static_cast<unsigned long long>(v));
        return c;
    }

    static std::string real_text(double x)
    {
        char c[32];
        // Gives the shortest text that reads back as the very same double, so going through text
        // loses nothing. The locale has no part in it.
        auto [p, ec] = std::to_chars(c, c + sizeof c, x);
        (void)ec;
        return std::string(c, p);
    }

    // The dictionaries, groups, records and multiline styles in the order the file holds them,
    // all but the styles as DXF groups.
    void objects()
    {
        // The map is sorted by handle, so place and handle are swapped into pairs and sorted by
        // place. The root dictionary must come first when the drawing is written again, and the
        // file's order is what keeps it there.
        std::vector<std::pair<size_t, uint64_t>> order;
        for (const auto& [h, at] : where_)
            order.push_back({at, h});
        std::sort(order.begin(), order.end());
        for (const auto& [at, h] : order) {
            const int type = type_at(h);
            if (type == TY_MLINESTYLE) {
                mlstyle(h);
                continue;
            }
            const auto cl = classes_.find(type);
            // An object whose type is a class number is taken if the class says that its objects
            // are not entities. Other types are passed over here.
            const bool of_class = cl != classes_.end() && cl->second.second == 0x1F3;
            if (type != TY_DICTIONARY && type != TY_GROUP && type != TY_XRECORD && !of_class)
                continue;
            Obj o = object(h, false);
            std::string kind = type == TY_DICTIONARY ? "DICTIONARY" : type == TY_GROUP ? "GROUP" : "XRECORD";
            // For an object of a class the kind is the class's DXF name, by which class_number
            // finds the class again when writing.
            if (of_class)
                for (const Group& x : d_->classes[cl->second.first].groups)
                    if (x.code == 1)
                        kind = x.value;
            Object out{kind, {}, {}};
            handle_set(out.handle, h);
            need(d_->taken.insert(h).second);
            std::vector<Group>& g = out.groups;
            g.push_back({5, hex(h)});
            BitIn& b = o.data;
            std::vector<std::string> names;
            std::vector<Group> data;
            // The number of entries or members. It stands in the data, but the handles it counts
            // come at the end of the handle stream, so it is needed until then.
            int32_t n = 0;
            if (type == TY_DICTIONARY) {
                n = b.BL();
                need(n >= 0 && n < 100000);
                char t[AD_TEXT];
                for (int32_t i = 0; i < n; i++) {
                    b.TV(t, sizeof t);
                    names.push_back(t);
                }
            } else if (type == TY_GROUP) {
                char t[AD_TEXT];
                b.TV(t, sizeof t);
                data.push_back({300, t});
                data.push_back({70, std::to_string(b.BS())});
                data.push_back({71, std::to_string(b.BS())});
                n = b.BL();
                need(n >= 0 && n < 1000000);
            } else {
                record_in(b, data, type == TY_XRECORD);
            }
            BitIn& r = o.refs;
            // From the handle stream: owner, reactors, extension dictionary. What remains after
            // them belongs to the dictionary's names or the group's members.
            const uint64_t owner = r.ref(h);
            std::vector<uint64_t> reactors;
            for (int i = 0; i < o.reactors; i++)
                reactors.push_back(r.ref(h));
            const uint64_t xdict = r.ref(h);
            // Written in braces as DXF has it, and only when there are any. object_out and
            // record_data tell these 330 groups from the owner by the braces.
            if (!reactors.empty()) {
                g.push_back({102, "{ACAD_REACTORS"});
                for (uint64_t v : reactors)
                    g.push_back({330, hex(v)});
                g.push_back({102, "}"});
            }
            if (xdict) {
                g.push_back({102, "{ACAD_XDICTIONARY"});
                g.push_back({360, hex(xdict)});
                g.push_back({102, "}"});
            }
            g.push_back({330, hex(owner)});
            // An object of a class brings its own markers among its data, so none is added for it.
            if (!of_class)
                g.push_back({100, type == TY_DICTIONARY ? "AcDbDictionary" : type == TY_GROUP ? "AcDbGroup" : "AcDbXrecord"});
            if (type == TY_DICTIONARY)
                for (const std::string& name : names) {
                    unsigned code = 0;
                    // Read with its code, not through ref, because the code says whether the entry
                    // is owned: 3 becomes group 360 and others 350. The handles come in the order
                    // of the names.
                    const uint64_t v = r.H(&code);
                    g.push_back({3, name});
                    g.push_back({code == 3 ? 360 : 350, hex(v)});
                }
            g.insert(g.end(), data.begin(), data.end());
            if (type == TY_GROUP)
                for (int32_t i = 0; i < n; i++)
                    g.push_back({340, hex(r.ref(h))});
            d_->objects.push_back(std::move(out));
        }
    }

    // A record's items from their bytes, as DXF groups.
    void record_in(BitIn& b, std::vector<Group>& out, bool record = true)
    {
        const int32_t n = b.BL();
        need(n >= 0 && size_t(n) <= b.size);
        // The bytes are copied out first, because the data need not start at a byte boundary in
        // the object's bit stream.
        std::vector<uint8_t> v(static_cast<size_t>(n));
        for (uint8_t& c : v)
            c = uint8_t(b.RC());
        size_t p = 0;
        // Takes k bytes, least significant first, and tests that they are there. All readers of
        // items below go through it, so an item that is cut short ends the reading.
        const auto le = [&](int k) {
            need(p + size_t(k) <= v.size());
            uint64_t x = 0;
            for (int i = k - 1; i >= 0; i--)
                x = (x << 8) | v[p + size_t(i)];
            p += size_t(k);
            return x;
        };
        const auto rd = [&]() {
            const uint64_t u = le(8);
            double x;
            std::memcpy(&x, &u, 8);
            // Infinity and not-a-number are refused, since the value goes into the drawing as
            // plain decimal text.
            need(std::isfinite(x));
            return real_text(x);
        };
        while (p < v.size()) {
            const int c = int(le(2));
            // A record's point is three doubles under one code and becomes three groups, 10, 20
            // and 30 for code 10. In an object of a class each coordinate is an item of its own
            // and is read by the next branch.
            if (record && c >= 10 && c <= 18) {
                out.push_back({c, rd()});
                out.push_back({c + 10, rd()});
                out.push_back({c + 20, rd()});
            } else if ((c >= 40 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) || (c >= 460 && c <= 469) ||
                       (c >= 10 && c <= 39)) {
                out.push_back({c, rd()});
            } else if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 279) || (c >= 400 && c <= 409)) {
                // The cast to 16 bits signed brings negative numbers back: FE FF gives -2, not
                // 65534.
                out.push_back({c, std::to_string(int16_t(le(2)))});
            } else if ((c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 440 && c <= 459)) {
                out.push_back({c, std::to_string(int32_t(le(4)))});
            } else if (c >= 280 && c <= 299) {
                out.push_back({c, std::to_string(int(le(1)))});
            } else if (c >= 160 && c <= 169) {
                out.push_back({c, std::to_string(int64_t(le(8)))});
            } else if (c >= 310 && c <= 319) {
                const size_t k = size_t(le(1));
                std::string t;
                char x[3];
                for (size_t i = 0; i < k; i++) {
                    std::snprintf(x, sizeof x, "%02X", unsigned(le(1)));
                    t += x;
                }
                out.push_back({c, t});
            } else if ((c >= 320 && c <= 369) || (c >= 390 && c <= 399) || c == 480 || c == 481) {
                out.push_back({c, hex(le(8))});
            } else {
                const size_t k = size_t(le(2));
                // The code page of the string, which is passed over.
                le(1);
                need(p + k <= v.size());
                out.push_back({c, std::string(reinterpret_cast<const char*>(v.data() + p), k)});
                p += k;
            }
        }
    }

    uint64_t bylayer_ltype()
    {
        // The same search as Writer::ltype_handle; 0 when the file has no such line type.
        for (const adtbunion& r : d_->tables[T_LTYPE].rows)
            if (same_name(r.any.name, "BYLAYER"))
                return handle_value(r.any.objhandle);
        return 0;
    }

    std::vector<uint8_t> f_;
    std::unique_ptr<Drawing> d_;
    // Start and length of the header variables, the classes and the object map, by record number.
    size_t loc_[3][2] = {};
    // Handles of the control objects, by table number.
    uint64_t ctl_[T_COUNT] = {};
    uint64_t handseed_ = 0;
    // Place of each object's size in the file, by handle. Filled by object_map() before any object
    // is read.
    std::map<uint64_t, size_t> where_;
    std::vector<BlockRefs> blocks_;
    // Of each class number: its place among the classes, and 0x1F2 when its objects are entities.
    std::map<int, std::pair<size_t, int>> classes_;
    double elevation_ = 0;
    // Offset of the point that waits for elevation_, or SIZE_MAX when none does. Set by the F_ELEV
    // field and cleared at the end of the same entity's fields.
    size_t pending_elev_ = SIZE_MAX;
    uint64_t bylayer_ = 0;
    int skipped_ = 0;
};

}  // namespace

std::unique_ptr<Drawing> read_dwg(const char* path, int& err, std::string& release)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        err = AD_ERR_OPEN;
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    // The whole file is read into memory and closed before it is interpreted, so an error later on
    // leaves nothing open.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    // Only this release can be read. For any other the first bytes of the file, six at most, go
    // back in release so that the caller can say what it was.
    if (bytes.size() < 6 || std::memcmp(bytes.data(), "AC1012", 6) != 0) {
        release.assign(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(6, bytes.size()));
        err = AD_ERR_RELEASE;
        return nullptr;
    }
    try {
        std::unique_ptr<Drawing> d = Reader(std::move(bytes)).run();
        err = AD_OK;
        return d;
    } catch (const Bad& b) {
        // Whatever went wrong inside, the half-read drawing is released with the reader and the
        // caller gets null and a code. An exception of these two kinds does not leave this
        // function.
        err = b.err;
    } catch (const std::bad_alloc&) {
        err = AD_ERR_MEMORY;
    }
    return nullptr;
}

}  // namespace dk
