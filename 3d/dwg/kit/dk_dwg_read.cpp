// The DWG release 13 reader: file header, header variables, classes, object map and objects into the kit's drawing.
#include "dk_dwg_layout.h"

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

using namespace dwg;

// One object of the file: its kind, handle, extended data and its two bit streams (data, then
// handles from the bit size on).
struct Obj {
    int type = 0;
    uint64_t handle = 0;
    // For each application, its handle and the raw bytes of its items. They stay undecoded until
    // blob_of, so that entity can first take out the item holding a block's base.
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> eed;
    // Both streams look at the same bytes of the file held by the Reader and own nothing, so an
    // Obj must not outlive it. refs differs from data by its starting position.
    BitIn data{nullptr, 0};
    BitIn refs{nullptr, 0};
    // mode 0 means the handles begin with an owner, and 1 means paper space. reactors is how many
    // reactor handles have to be stepped over.
    int mode = 0, reactors = 0;
    // When bylayerlt is false a line type handle is stored for the entity. When nolinks is true no
    // previous and next handles are stored, and the next entity is the one with the following
    // handle.
    bool bylayerlt = true, nolinks = false;
};

// Reads one file, once: run moves the finished drawing out. The steps hand results to each other
// through the members (loc_, ctl_, where_, classes_, blocks_), so their order in run is fixed.
// Failure is reported by throwing Bad, and the unfinished drawing then goes with the Reader.
class Reader {
public:
    // Takes over the bytes, as every BitIn made later points into f_.
    Reader(std::vector<uint8_t> bytes) : f_(std::move(bytes)) {}

    std::unique_ptr<Drawing> run()
    {
        d_ = new_drawing(false);
        // Emptied so that the checked inserts that follow clash only with handles of this file.
        d_->taken.clear();
        // Gives the section addresses that header, section and object_map start from.
        file_header();
        header();
        // The classes have to be known before blocks and objects, which look up type numbers of
        // 500 and above among them.
        classes(section(1, S_CLASSES, S_CLASSES_END));
        object_map();
        // Goes over every mapped object once to check its CRC before any is parsed. The later
        // calls of object leave the last argument false and do not repeat the check.
        for (const auto& [h, at] : where_)
            object(h, false, true);
        // Table entries come before the entities: blocks works from the references gathered here,
        // and mlstyle looks up line types by their row.
        tables();
        blocks();
        objects();
        copy_name(d_->hd.acadver, sizeof d_->hd.acadver, "AC1012");
        // The seed has to lie above every handle in use, whatever the header says. With 2F as the
        // highest handle taken it becomes at least 30 (hexadecimal).
        d_->seed = std::max(d_->seed, handseed_);
        for (uint64_t h : d_->taken)
            d_->seed = std::max(d_->seed, h + 1);
        return std::move(d_);
    }

private:
    void need(bool ok) const
    {
        // The one way the checks in this class fail. Because it throws, the code after a check can
        // rely on the condition.
        if (!ok)
            throw Bad{AD_ERR_READ};
    }
    // A LEADER's data into its record and the blob of its points.
    void leader_in(BitIn& b, adenleader& l, double* extrusion)
    {
        // Several values in this function are read and dropped. Each read still matters, as fields
        // have no markers and the next one begins where the last ended.
        b.B();
        l.annottype = int16_t(b.BS());
        l.pathtype = int16_t(b.BS());
        const int32_t n = b.BL();
        // numpoints is a 16-bit field, so a greater count would not survive the cast below. A
        // negative one is refused too.
        need(n >= 0 && n <= INT16_MAX);
        l.numpoints = int16_t(n);
        Blob* x = make_blob(*d_);
        l.ldblob = x;
        adxdstru it{};
        // Each point becomes an item with code 10; push_back copies it, so one item is reused for
        // all of them.
        it.xddxfnumber = 10;
        for (int32_t i = 0; i < n; i++) {
            b.BD3(it.xddata.xdpoint);
            x->items.push_back(it);
        }
        double skip[3];
        b.BD3(skip);  // origin
        // The extrusion belongs to the entity header and not to the leader record, hence the
        // separate pointer.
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
        // insert reports whether the handle was new, so a second object with the same handle ends
        // the read.
        need(d_->taken.insert(h).second);
        admlstylestru& ml = x.mlstyle;
        b.TV(ml.name, sizeof ml.name);
        // The description is read into a scratch buffer and not kept.
        char skip[AD_TEXT];
        b.TV(skip, sizeof skip);
        ml.flags = int16_t(b.BS());
        ml.fillcolor = int16_t(b.BS());
        ml.startang = b.BD();
        ml.endang = b.BD();
        // Each line adds three items to the blob, in this order: its offset (49), its colour (62)
        // and its line type (6). A style of two lines gives six items.
        const int n = int(b.RC());
        ml.linesinstyle = int16_t(n);
        Blob* seg = make_blob(*d_);
        ml.segblob = seg;
        const std::vector<adtbunion>& rows = d_->tables[T_LTYPE].rows;
        for (int i = 0; i < n; i++) {
            adxdstru it{};
            it.xddxfnumber = 49;
            it.xddata.xdreal = b.BD();
            seg->items.push_back(it);
            // A fresh item for each value, so nothing of the previous one remains in it.
            it = adxdstru{};
            it.xddxfnumber = 62;
            it.xddata.xdint = int16_t(b.BS());
            seg->items.push_back(it);
            // The file names the line type by its place in the table; 32767 and 32766 stand for
            // BYLAYER and BYBLOCK, which are looked up by name instead. If no row matches, the
            // handle stays zero.
            const int k = b.BS();
            it = adxdstru{};
            it.xddxfnumber = 6;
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
        // Kept before the vertices are read, because it says how many sets of parameters follow
        // each one.
        m.linesinstyle = int16_t(b.RC());
        const int32_t n = b.BS();
        need(n >= 0 && n <= INT16_MAX);
        m.numverts = int16_t(n);
        Blob* x = make_blob(*d_);
        m.ldblob = x;
        adxdstru it{};
        // A vertex gives three points (11, 12, 13), then for each line of the style a count 74
        // with its reals 41 and a count 75 with its reals 42. With two lines, two values under 74
        // and none under 75, that is 3 + 2 * (1 + 2 + 1) = 11 items.
        for (int32_t i = 0; i < n; i++) {
            for (int code = 11; code <= 13; code++) {
                it.xddxfnumber = int16_t(code);
                b.BD3(it.xddata.xdpoint);
                x->items.push_back(it);
            }
            for (int l = 0; l < m.linesinstyle; l++)
                for (int code : {74, 75}) {
                    const int k = b.BS();
                    // Each count is also stored as a 16-bit item, so it must fit before the loop
                    // below relies on it.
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
        // The reverse of the by_kind table in type_of: the format has a type number for each kind,
        // while the record keeps the kind in the low bits of its flag.
        static const std::pair<int, int> kinds[] = {{TY_DIM_LINEAR, 0}, {TY_DIM_ALIGNED, 1}, {TY_DIM_ANG2LN, 2},
                                                    {TY_DIM_DIAMETER, 3}, {TY_DIM_RADIUS, 4}, {TY_DIM_ANG3PT, 5},
                                                    {TY_DIM_ORDINATE, 6}};
        int kind = 0;
        for (const auto& [t, k] : kinds)
            if (t == type)
                kind = k;
        copy_name(d.dxfname, AD_NAME, "DIMENSION");
        b.BD3(extrusion);
        b.RD2(d.textmidpt);
        // The elevation is stored once and supplies the z of every point that comes with two
        // coordinates: the text midpoint, the insertion point and, for TY_DIM_ANG2LN, defpt5.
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
        // The template in the header does the reading here, which keeps the order of the points in
        // one place for both directions.
        dimension_points(b, d, type, elevation);
        // This extra byte is present for ordinate dimensions alone. The && keeps it from being
        // read for the others, where it would shift the stream.
        if (type == TY_DIM_ORDINATE && (b.RC() & 1))
            kind |= 64;
        // Bit 1 of the file's flags is inverted: when clear it sets 128. Bit 2 sets 32. A diameter
        // (kind 3) with flags 0 gives 131, and with flags 3 it gives 35.
        d.dimflag = int16_t(kind | ((f & 1) ? 0 : 128) | ((f & 2) ? 32 : 0));
    }
    // The ACIS text of a REGION, SOLID3D or BODY into the blob of its lines, each cut in pieces
    // as DXF groups hold them.
    void acis_in(BitIn& b, adenacis& a)
    {
        Blob* x = make_blob(*d_);
        a.ldblob = x;
        a.version = 1;
        // A set first bit means there is no text. The record then keeps version 1 and an empty
        // blob.
        if (b.B())
            return;
        b.B();
        a.version = int16_t(b.BS());
        need(a.version == 1);
        std::string text;
        // The text comes in counted blocks, and a length of 0 ends them. The lines are split after
        // the last block, so a line may run across two.
        for (int32_t n; (n = b.BL()) != 0;) {
            // A length beyond the whole object cannot be true, so it is refused before the loop.
            need(n > 0 && size_t(n) <= b.size);
            for (int32_t i = 0; i < n; i++) {
                const unsigned u = b.RC();
                // Printable characters other than the space are mirrored: 'A' (65) is stored as 94
                // and 94 gives 65 back. Codes up to 32 and from 127 on, including spaces and line
                // ends, stay as they are.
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
            int code = 1;
            // The first piece of a line has code 1 and the following ones code 3, each at most
            // AD_TEXT - 1 characters to leave room for the terminator. The test stands at the end
            // so that an empty line still gives one item.
            do {
                std::memset(&it, 0, sizeof it);
                it.xddxfnumber = int16_t(code);
                copy_name(it.xddata.xdstring, AD_TEXT, line.substr(0, AD_TEXT - 1));
                x->items.push_back(it);
                line.erase(0, std::min(line.size(), size_t(AD_TEXT - 1)));
                code = 3;
            } while (!line.empty());
            // Steps over the line end. After a last line without one this goes past the size,
            // which ends the loop too.
            at = e + 1;
        }
    }

    // An OLE2FRAME's flags and data into its record and the groups DXF writes of it.
    void ole_in(BitIn& b, Entity& e)
    {
        adenzombie& z = e.en->zombie;
        copy_name(z.dxfname, AD_NAME, "OLE2FRAME");
        // The value type_of looks for when it gives such an entity the type TY_OLE2FRAME.
        z.oleframeflag = 2;
        const int flags = b.BS();
        const int32_t n = b.BL();
        need(n >= 0 && size_t(n) <= b.size);
        std::string hexdata;
        char x[3];
        for (int32_t i = 0; i < n; i++) {
            // Two upper-case digits for each byte, so 10 becomes "0A"; the third character of x is
            // the terminator.
            std::snprintf(x, sizeof x, "%02X", b.RC());
            hexdata += x;
        }
        z.databytes = n;
        z.ldblob = make_blob(*d_);
        std::vector<Group>& g = e.raw;
        // Of these groups, the flags (70) and the byte count (90) come from the file; the others
        // are fixed, such as owner 0, layer 0 and corners at the origin.
        g = {{5, "0"}, {330, "0"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbOle2Frame"}, {70, std::to_string(flags)},
             {3, ""}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "0.0"}, {21, "0.0"}, {31, "0.0"}, {71, "2"},
             {72, "0"}, {90, std::to_string(n)}};
        // A group holds up to 254 digits, or 127 bytes. Data of 300 bytes makes 600 digits and so
        // groups of 254, 254 and 92.
        for (size_t k = 0; k < hexdata.size(); k += 254)
            g.push_back({310, hexdata.substr(k, 254)});
        g.push_back({1, "OLE"});
        // Measured from the groups, so it has to come after the last of them is added; the factor
        // 8 turns bytes into bits.
        z.entdatabits = int32_t(8 * parts_of(g, true).bytes);
    }

    // A SPLINE's data into its record and the blob of its knots, points and weights.
    void spline_in(BitIn& b, adenspline& s)
    {
        // Scenario 2 is a curve given by fit points, and scenario 1 one given by knots and control
        // points. The data after the degree differs entirely, so any other value cannot be read
        // on.
        const int32_t scenario = b.BL();
        need(scenario == 1 || scenario == 2);
        s.degree = int16_t(b.BL());
        Blob* x = make_blob(*d_);
        s.ldblob = x;
        adxdstru it{};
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
        // The three bits are read from left to right, as the declarators of one declaration are
        // evaluated in order. Their order in the file is not that of the flag: closed is 1,
        // periodic 2 and rational 4, so a closed rational curve gets 5.
        const bool rational = b.B(), closed = b.B(), periodic = b.B();
        s.flag = int16_t((closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0));
        s.knottol = b.BD();
        s.ctltol = b.BD();
        // The knot count comes first. Both counts go into 16-bit fields and are checked before the
        // loops use them.
        const int32_t nk = b.BL(), np = b.BL();
        need(nk >= 0 && nk <= INT16_MAX && np >= 0 && np <= INT16_MAX);
        const bool weighted = b.B();
        s.numknots = int16_t(nk);
        s.numctlpts = int16_t(np);
        for (int32_t i = 0; i < nk; i++)
            real(40, b.BD());
        // When there are weights, each follows its own point, so four weighted points give eight
        // items: 10, 41, 10, 41 and so on.
        for (int32_t i = 0; i < np; i++) {
            point(10);
            if (weighted)
                real(41, b.BD());
        }
    }
    uint32_t le(size_t at, int n) const
    {
        // Every read of a plain integer from the file passes this bounds check. n is at most 4, as
        // the result has 32 bits.
        need(at + size_t(n) <= f_.size());
        uint32_t v = 0;
        // Lowest byte first: the bytes 34 12 (hexadecimal) give 1234.
        for (int i = n - 1; i >= 0; i--)
            v = (v << 8) | f_[at + size_t(i)];
        return v;
    }

    void file_header()
    {
        need(f_.size() >= 0x19 + 4);
        const uint32_t n = le(0x15, 4);
        static const uint16_t xors[] = {0xA598, 0x8101, 0x3CC4, 0x8461};
        // Has to come before the CRC test, which uses n - 3 as an index into the four values of
        // xors.
        need(n >= 3 && n <= 6);
        // The locator records start at 0x19 and take 9 bytes each: a number, a 4-byte address and
        // a 4-byte size. Three records end at 25 + 27 = 52, where the CRC stands, followed by a
        // 16-byte sentinel.
        const size_t end = 0x19 + 9 * n;
        need(f_.size() >= end + 2 + 16);
        // Covers everything from the start of the file to the last record. The result is combined
        // with a value that depends on how many records there are.
        need((crc16(f_.data(), end, 0) ^ xors[n - 3]) == le(end, 2));
        need(std::memcmp(f_.data() + end + 2, S_FILE_END, 16) == 0);
        for (uint32_t i = 0; i < n; i++) {
            const unsigned rec = f_[0x19 + 9 * i];
            // Records 0, 1 and 2 locate the header variables, the classes and the object map. Any
            // others are ignored.
            if (rec < 3) {
                loc_[rec][0] = le(0x19 + 9 * i + 1, 4);
                loc_[rec][1] = le(0x19 + 9 * i + 5, 4);
            }
        }
    }

    // The data of a section between its sentinels, its CRC checked.
    BitIn section(int rec, const uint8_t* s, const uint8_t* e)
    {
        // A section is a 16-byte sentinel, a 4-byte size, the data, a 2-byte CRC and a closing
        // sentinel. The size is tested against the end of the file before anything beyond it is
        // read.
        const size_t at = loc_[rec][0];
        need(at + 16 + 4 <= f_.size() && std::memcmp(f_.data() + at, s, 16) == 0);
        const uint32_t n = le(at + 16, 4);
        need(size_t(n) + at + 16 + 4 + 2 + 16 <= f_.size());
        const size_t data = at + 20;
        // The CRC includes the size word, hence the start at + 16 and the length 4 + n.
        need(crc16(f_.data() + at + 16, 4 + n, 0xC0C1) == le(data + n, 2));
        need(std::memcmp(f_.data() + data + n + 2, e, 16) == 0);
        return BitIn{f_.data() + data, n};
    }

    void header()
    {
        // The variables have no names in the file; a value is known only by its place. The many
        // reads whose result is dropped lead up to those that are kept, and changing the kind or
        // number of any one would misplace all that follow.
        BitIn b = section(0, S_HEADER, S_HEADER_END);
        adhdstru& h = d_->hd;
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
        // The file's next free handle. run takes it as one of the lower limits for the drawing's
        // seed.
        handseed_ = b.H();
        for (int i = 0; i < 5; i++)
            b.H();
        // The same group of variables comes twice. The first set goes into the scratch arrays v
        // and w, and the second into the drawing's header.
        for (int s = 0; s < 2; s++) {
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
        // The control handles come in this order, which is not that of the table numbers, so the
        // array maps each to its place in ctl_.
        static const int order[] = {T_BLKH, T_LAYER, T_STYLE, T_LTYPE, T_VIEW, T_UCS, T_VPORT, T_APPID, T_DIMSTYLE};
        for (int t : order)
            ctl_[t] = b.H();
        for (int i = 0; i < 4; i++)
            b.H();
        // Paper space is stored before model space, and the two declarators are evaluated in that
        // order.
        const uint64_t ps = b.H(), ms = b.H();
        handle_set(d_->mspace, ms);
        handle_set(d_->pspace, ps);
        // Claimed here because tables gives the two spaces no row of their own and does not enter
        // their handles.
        d_->taken.insert(ms);
        d_->taken.insert(ps);
    }

    void object_map()
    {
        size_t at = loc_[2][0];
        const size_t end = at + loc_[2][1];
        need(end <= f_.size());
        for (;;) {
            // The map is a chain of blocks: a 2-byte size that counts itself, the pairs, and a
            // 2-byte CRC outside the size. Unlike the other integers of the file, size and CRC
            // have their high byte first.
            need(at + 2 <= end);
            const size_t n = (size_t(f_[at]) << 8) | f_[at + 1];
            need(n >= 2 && n <= 2040 && at + n + 2 <= end);
            need(crc16(f_.data() + at, n, 0xC0C1) == ((unsigned(f_[at + n]) << 8) | f_[at + n + 1]));
            // A block of nothing but its size word ends the map; it has passed the CRC test as
            // well.
            if (n == 2)
                break;
            size_t p = at + 2;
            // Both running values start again from 0 in each block.
            uint64_t h = 0;
            int64_t o = 0;
            // Reads a number in 7-bit groups, lowest first, with the high bit set while more
            // follow. The bytes 81 01 (hexadecimal) give 1 + 128 = 129. In a signed number the
            // last byte has 6 bits of value and 0x40 as its sign, so 45 is -5.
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
            // Each pair is a step from the one before: handles go up, while addresses may go
            // either way. The pairs (1, 100) and (2, -20) put handle 1 at 100 and handle 3 at 80.
            while (p < at + n) {
                h += uint64_t(mc(false));
                o += mc(true);
                need(o >= 0 && size_t(o) < f_.size());
                // Should a handle appear twice, the later address replaces the earlier one.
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
            const unsigned w = le(at, 2);
            at += 2;
            // Each short holds 15 bits, lowest first, and its high bit says that another follows.
            // The words 8001 0002 (hexadecimal) give 1 + 2 * 32768 = 65537.
            n |= size_t(w & 0x7fff) << shift;
            shift += 15;
            if (!(w & 0x8000))
                break;
            // Allows three shorts at most, which ends a chain of continuation bits.
            need(shift < 45);
        }
        return n;
    }

    // The object of a handle, its size and CRC checked and its common data read.
    Obj object(uint64_t h, bool entity, bool crc_only = false)
    {
        auto it = where_.find(h);
        // A handle the map does not hold, zero included, ends the read here. This covers
        // references from control objects, blocks and entity lists alike.
        need(it != where_.end());
        size_t at = it->second;
        const size_t n = object_size(at);
        need(at + n + 2 <= f_.size());
        Obj o;
        if (crc_only) {
            // The CRC starts at the size shorts, not at the data, so their length (at -
            // it->second) is added to n.
            need(crc16(f_.data() + it->second, at - it->second + n, 0xC0C1) == le(at + n, 2));
            BitIn t{f_.data() + at, n};
            o.type = t.BS();
            return o;
        }
        o.data = BitIn{f_.data() + at, n};
        BitIn& b = o.data;
        o.type = b.BS();
        o.handle = b.H();
        // The object repeats its handle; comparing it shows that the map led to the right place.
        need(o.handle == h);
        // Extended data comes in runs of a size, an application handle and that many bytes; a size
        // of 0 ends them.
        for (int size = b.BS(); size != 0; size = b.BS()) {
            need(size > 0);
            const uint64_t app = b.H();
            std::vector<uint8_t> v(static_cast<size_t>(size));
            for (uint8_t& c : v)
                c = uint8_t(b.RC());
            o.eed.push_back({app, std::move(v)});
        }
        if (entity) {
            // An entity may carry a preview image. It is passed over byte by byte, because the
            // data stream need not be at a byte boundary here.
            if (b.B()) {
                const uint32_t k = b.RL();
                need(k <= n);
                for (uint32_t i = 0; i < k; i++)
                    b.RC();
            }
        }
        // The length of the data part in bits, counted from the start of the object. The handles
        // begin right there, so the two streams can be read independently of each other.
        const uint32_t bits = b.RL();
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
        // Bounds the loops that step over the reactors, as the count comes from the file.
        need(o.reactors >= 0 && o.reactors < 100000);
        return o;
    }

    // Owner, reactors and extension dictionary of an object's handles.
    void common_refs(Obj& o, bool owner)
    {
        // The values are dropped; what counts is that refs then stands at the first handle
        // particular to the object. The object's own handle is passed because references may be
        // relative to it.
        if (owner)
            o.refs.ref(o.handle);
        for (int i = 0; i < o.reactors; i++)
            o.refs.ref(o.handle);
        o.refs.ref(o.handle);
    }

    Blob* blob_of(const Obj& o)
    {
        if (o.eed.empty())
            return nullptr;
        Blob* x = make_blob(*d_);
        for (const auto& [app, v] : o.eed) {
            adxdstru it{};
            // An application's items are preceded by one with code 1001 that holds its handle, so
            // a single blob can carry the data of several applications.
            it.xddxfnumber = 1001;
            handle_set(it.xddata.xdhandle, app);
            x->items.push_back(it);
            size_t p = 0;
            // Copies the next k bytes after checking that they are there. The callers check k
            // against the destination.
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
                    // A string has a length byte and two more bytes, which are skipped, before its
                    // characters.
                    need(p + 3 <= v.size());
                    const size_t k = v[p];
                    p += 3;
                    // Leaves at least one byte of the zeroed buffer untouched as the terminator.
                    need(k < AD_TEXT);
                    take(e.xddata.xdstring, k);
                } else if (code == 2) {
                    uint8_t c;
                    take(&c, 1);
                    // The byte is 0 for an opening brace and anything else for a closing one.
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
                    // The length of an unknown item cannot be told, so nothing after it could be
                    // found either.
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
            Obj c = object(ctl_[t], false);
            const int n = c.data.BS();
            need(n >= 0);
            // Owner, reactors and extension dictionary precede the entries' handles in the stream,
            // so they have to be stepped over first.
            common_refs(c, true);
            std::vector<uint64_t> entries;
            for (int i = 0; i < n; i++)
                entries.push_back(c.refs.H());
            for (uint64_t h : entries) {
                // Other writers leave null entries, and may list the two spaces among the blocks.
                if (h == 0 || (t == T_BLKH && (h == handle_value(d_->mspace) || h == handle_value(d_->pspace))))
                    continue;
                Obj o = object(h, false);
                // Guards against a control object that lists an entry of another kind, whose data
                // would not fit this table's layout.
                need(o.type == types[t]);
                adtbunion r;
                // get_entry sets only what the layout names; everything else keeps the value given
                // here.
                default_row(TableKind(t), r);
                handle_set(r.any.objhandle, h);
                get_entry(o.data, r, table_layout(t));
                common_refs(o, true);
                o.refs.H();  // external reference
                // Which handles follow depends on the table: one per dash for a line type, the
                // line type for a layer, and four for a block header. The dash count used here has
                // been limited to 15 by get_entry.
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
            if (t == T_BLKH)
                for (int s = 0; s < 2; s++) {
                    // After the ordinary blocks come model space and paper space, in that order,
                    // and they have to be the two the header named. They are added to blocks_ for
                    // their entities but get no row in the table.
                    const uint64_t h = c.refs.H();
                    need(h == handle_value(s ? d_->pspace : d_->mspace));
                    Obj o = object(h, false);
                    common_refs(o, true);
                    o.refs.H();
                    // The four handles are block, first, last and endblk, in the order of the
                    // struct. A braced list is evaluated from left to right, which these reads
                    // depend on.
                    blocks_.push_back({h, o.refs.H(), o.refs.H(), o.refs.H(), o.refs.H()});
                }
        }
    }

    struct BlockRefs {
        // All are handles; first is 0 for a block without entities.
        uint64_t header, block, first, last, endblk;
    };

    void blocks()
    {
        for (const BlockRefs& br : blocks_) {
            EntList* l;
            // The two spaces use the lists the drawing already has. Any other block gets a new
            // list, which is tied to its row in the block table.
            const bool space = br.header == handle_value(d_->mspace) || br.header == handle_value(d_->pspace);
            adtbunion* row = space ? nullptr : find_row(*d_, T_BLKH, handle_bytes(br.header).data());
            if (space)
                l = br.header == handle_value(d_->mspace) ? d_->model : d_->paper;
            else {
                need(row != nullptr);
                l = new_list(*d_);
                row->blkh.entitylist = l;
            }
            // entity returns a BLOCK without appending it, so that is done here, and not for the
            // spaces. Their BLOCK is still read, which checks it and claims its handle.
            Entity be = entity(br.block, 0, l, row);
            if (!space)
                append(*l, be);
            // The entities form a chain through their next handles. Remembering those visited
            // stops a chain that leads back into itself.
            std::set<uint64_t> seen;
            for (uint64_t h = br.first; h; ) {
                need(seen.insert(h).second);
                uint64_t next = 0;
                Entity e = entity(h, 0, l, nullptr, &next);
                // The list ends at last even if that entity names a next one. This matters for
                // entities without links, whose next is always given as h + 1.
                if (h == br.last)
                    next = 0;
                h = next;
            }
            // Read with no list, so that entity does not append it; it is added below, after the
            // contents of the block.
            Entity ee = entity(br.endblk, 0, nullptr, nullptr);
            if (!space)
                append(*l, ee);
        }
    }

    static std::array<unsigned char, 8> handle_bytes(uint64_t v)
    {
        std::array<unsigned char, 8> a;
        handle_set(a.data(), v);
        return a;
    }

    // The data every entity begins with: colour, line type scale, visibility; its space.
    void common_data(Obj& o, adenhdstru& hd)
    {
        const int colour = o.data.BS();
        // The file has 256 for by layer and 0 for by block, while the drawing keeps 0 and -1. A
        // colour such as 7 stays as it is.
        hd.entcolor = int16_t(colour == 256 ? 0 : colour == 0 ? -1 : colour);
        hd.entltscale = o.data.BD();
        hd.invisible = char(o.data.BS() & 1);
        hd.paperspace = char(o.mode == 1);
    }

    // The handles every entity begins with: owner, reactors, extension dictionary, layer, line
    // type; the next entity of its list.
    uint64_t common_handles(Obj& o, uint64_t h, adenhdstru& hd)
    {
        BitIn& r = o.refs;
        // The owner is stored only in mode 0; reading it in the other modes would shift every
        // handle after it.
        if (o.mode == 0)
            r.ref(h);
        for (int i = 0; i < o.reactors; i++)
            r.ref(h);
        r.ref(h);
        handle_set(hd.entlayerobjhandle, r.ref(h));
        if (!o.bylayerlt) {
            handle_set(hd.entltypeobjhandle, r.ref(h));
        } else {
            // Looked up once and then reused. 0 stands for "not looked up", so if there is no
            // BYLAYER row the search is repeated.
            if (!bylayer_)
                bylayer_ = bylayer_ltype();
            handle_set(hd.entltypeobjhandle, bylayer_);
        }
        // No links are stored in this case, so nothing more may be read from refs: the next handle
        // of the stream already belongs to the entity's kind.
        if (o.nolinks)
            return h + 1;
        // The previous entity, not needed as lists are followed forwards.
        r.ref(h);
        return r.ref(h);
    }

    // Reads the entity of h; appended to l with its sub-entities unless l is null. A BLOCK
    // sets the block header's base.
    Entity entity(uint64_t h, int polyflag, EntList* l, adtbunion* row, uint64_t* next = nullptr)
    {
        Obj o = object(h, true);
        const Layout* lay = layout_of_type(o.type);
        if (!lay) {
            // A kind the kit does not hold: passed over, the list goes on after it. An entity of
            // a class the file declares is kept as an unknown one, on its layer.
            need(next != nullptr);
            // Types from 500 on are class numbers. Such an entity is acceptable only if its class
            // is declared with item 0x1F2; a lower type without a layout is just passed over.
            const auto cl = classes_.find(o.type);
            const bool of_class = o.type >= 500 && cl != classes_.end() && cl->second.second == 0x1F2;
            need(o.type < 500 || of_class);
            Entity z{};
            z.hd.enttype = AD_ENT_ZOMBIE;
            default_entity(*d_, z.hd, *z.en);
            *next = common_handles(o, h, z.hd);
            // The next handle has been set by now, so the caller's loop can go on although nothing
            // was added to the list.
            if (!of_class || !l) {
                skipped_++;
                return Entity{};
            }
            handle_set(z.hd.enthandle, h);
            need(d_->taken.insert(h).second);
            common_data(o, z.hd);
            for (const Group& x : d_->classes[cl->second.first].groups)
                if (x.code == 1)
                    copy_name(z.en->zombie.dxfname, AD_NAME, x.value);
            // The size of the whole object in bits.
            z.en->zombie.entdatabits = int32_t(8 * o.data.size);
            append(*l, z);
            return z;
        }
        Entity e{};
        e.hd.enttype = uint16_t(lay->enttype);
        // Defaults go in first, since a layout covers only part of a record.
        default_entity(*d_, e.hd, *e.en);
        handle_set(e.hd.enthandle, h);
        // Also stops an entity that is reached from two lists.
        need(d_->taken.insert(h).second);
        BitIn& b = o.data;
        common_data(o, e.hd);
        // Carries out the layout field by field. No field can be left out, as each read moves the
        // stream on to the next.
        for (const Field& f : lay->fields) {
            switch (f.code) {
            case F_BD: field_at<double>(&*e.en, f.off) = b.BD(); break;
            case F_BD3: b.BD3(&field_at<double>(&*e.en, f.off)); break;
            case F_RD2: b.RD2(&field_at<double>(&*e.en, f.off)); break;
            case F_BS: field_at<int16_t>(&*e.en, f.off) = int16_t(b.BS()); break;
            case F_RC: field_at<int16_t>(&*e.en, f.off) = int16_t(b.RC()); break;
            case F_TV: b.TV(&field_at<char>(&*e.en, f.off), f.len); break;
            case F_B: field_at<char>(&*e.en, f.off) = char(b.B()); break;
            case F_THICK: e.hd.entthickness = b.BD(); break;
            case F_EXTR: b.BD3(e.hd.extrusion); break;
            case F_PROMPT: b.TV(e.en->attdef.prompt, sizeof e.en->attdef.prompt); break;
            case F_ZERO: b.BD(); break;
            case F_ONE: b.BS(); break;
            case F_MTEXT: {
                // Back into pieces as DXF holds them.
                const std::string t = b.TVs();
                std::vector<std::string> pieces;
                // Pieces of 250 characters: a text of 600 gives 250, 250 and 100. The test for at
                // == 0 makes an empty text give one empty piece.
                for (size_t at = 0; at == 0 || at < t.size(); at += 250)
                    pieces.push_back(t.substr(at, 250));
                mtext_keep(*d_, e.en->mtext, pieces);
                break;
            }
            // The points that need this value have not been read yet, so it is set aside together
            // with their offset and applied after the loop.
            case F_ELEV: {
                const double z = b.BD();
                elevation_ = z;
                pending_elev_ = f.off;
                break;
            }
            }
        }
        // The kinds whose layout is empty because their data has counts or branches are read by
        // functions of their own, still from the same stream b.
        if (lay->enttype == AD_ENT_SPLINE)
            spline_in(b, e.en->spline);
        if (lay->enttype == AD_ENT_LEADER)
            leader_in(b, e.en->leader, e.hd.extrusion);
        if (lay->enttype == AD_ENT_MLINE)
            mline_in(b, e.en->mline, e.hd.extrusion);
        if (lay->enttype == AD_ENT_DIMENSION)
            dimension_in(b, e.en->dimension, e.hd.extrusion, o.type);
        if (o.type == TY_OLE2FRAME)
            ole_in(b, e);
        if (lay->enttype == AD_ENT_REGION || lay->enttype == AD_ENT_SOLID3D || lay->enttype == AD_ENT_BODY) {
            // The three solid kinds all go through region, which requires their records to share
            // its layout in the union.
            acis_in(b, e.en->region);
            copy_name(e.en->region.dxfname, AD_NAME,
                      lay->enttype == AD_ENT_REGION ? "REGION" : lay->enttype == AD_ENT_BODY ? "BODY" : "3DSOLID");
        }
        // Now that x and y are in, the elevation goes into the first point. For SOLID and TRACE it
        // also goes into the other corners: k = 1, 2 and 3 address doubles 5, 8 and 11 from pt0.
        if (pending_elev_ != SIZE_MAX) {
            (&field_at<double>(&*e.en, pending_elev_))[2] = elevation_;
            if (lay->enttype == AD_ENT_SOLID || lay->enttype == AD_ENT_TRACE)
                for (int k = 1; k < 4; k++)
                    (&field_at<double>(&*e.en, offsetof(adenunion, solid.pt0)))[3 * k + 2] = elevation_;
            // Cleared so that the next entity, which may have no elevation, is left alone.
            pending_elev_ = SIZE_MAX;
        }
        // A face record has just its four indices in the file. Its flag is supplied here, and its
        // count is the number of indices before the first 0: 1, 2, 3, 0 gives 3.
        if (o.type == TY_VERTEX_PFACE_FACE) {
            e.en->vertex.vertexflag = 128;
            int16_t n = 0;
            while (n < 4 && e.en->vertex.polyfacevert[n])
                n++;
            e.en->vertex.polyfacevertcount = n;
        }
        if (lay->enttype == AD_ENT_VERTEX && (polyflag & 8))
            e.en->vertex.vertexflag = int16_t(e.en->vertex.vertexflag);
        // The file expresses this through the type number. Setting the bit lets type_of arrive at
        // the same type again.
        if (o.type == TY_POLYLINE_3D)
            e.en->polyline.polyflag = int16_t(e.en->polyline.polyflag | 8);
        if (o.type == TY_POLYLINE_PFACE)
            e.en->polyline.polyflag = 64;
        // As the DXF reader: the flag says the extrusion is not the Z axis.
        if (e.hd.extrusion[0] != 0 || e.hd.extrusion[1] != 0 || e.hd.extrusion[2] != 1)
            e.hd.entflags |= 2;
        // Handles.
        BitIn& r = o.refs;
        // Has to come before the switch, as the handles particular to a kind follow the common
        // ones.
        const uint64_t nx = common_handles(o, h, e.hd);
        if (next)
            *next = nx;
        uint64_t first = 0, last = 0, seqend = 0;
        switch (lay->enttype) {
        case AD_ENT_TEXT: handle_set(e.en->text.tdata.shapefileobjhandle, r.ref(h)); break;
        case AD_ENT_LEADER:
            // The first of a leader's two handles is passed over; the second is its dimension
            // style.
            r.ref(h);
            handle_set(e.en->leader.dimstyleobjhandle, r.ref(h));
            break;
        case AD_ENT_DIMENSION:
            handle_set(e.en->dimension.dimstyleobjhandle, r.ref(h));
            handle_set(e.en->dimension.blockheaderobjhandle, r.ref(h));
            break;
        case AD_ENT_MTEXT: handle_set(e.en->mtext.styleobjhandle, r.ref(h)); break;
        case AD_ENT_SHAPE: handle_set(e.en->shape.shapefileobjhandle, r.ref(h)); break;
        case AD_ENT_TOLERANCE: handle_set(e.en->tolerance.dimstyleobjhandle, r.ref(h)); break;
        case AD_ENT_MLINE: handle_set(e.en->mline.mlstyleobjhandle, r.ref(h)); break;
        case AD_ENT_ATTRIB:
        case AD_ENT_ATTDEF: handle_set(e.en->attrib.tdata.shapefileobjhandle, r.ref(h)); break;
        case AD_ENT_INSERT:
            handle_set(e.en->insert.blockheaderobjhandle, r.ref(h));
            // The three handles are present only when attributes follow. Without them seqend stays
            // 0 and the part that reads sub-entities is skipped.
            if (e.en->insert.attribsfollow) {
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
                    // The item is a code byte of 10 followed by three doubles, 25 bytes in all.
                    // For a named block the point goes into the table row too.
                    std::memcpy(e.en->block.base, o.eed[i].second.data() + 1, 24);
                    if (row)
                        std::memcpy(row->blkh.base, e.en->block.base, 24);
                    // Taken out so that blob_of below does not keep the same point again as
                    // extended data.
                    o.eed.erase(o.eed.begin() + long(i));
                    break;
                }
        e.hd.xdblob = blob_of(o);
        if (!l)
            return e;
        if (lay->enttype == AD_ENT_BLOCK)
            return e;
        // The entity goes in ahead of its sub-entities, so the list reads polyline, vertices,
        // SEQEND, or insert, attributes, SEQEND.
        append(*l, e);
        if (seqend) {
            const int pf = lay->enttype == AD_ENT_POLYLINE ? e.en->polyline.polyflag : 0;
            // The same kind of chain as in blocks, again with a guard against cycles. Each call
            // appends its sub-entity to the list itself.
            std::set<uint64_t> seen;
            for (uint64_t s = first; s && first; ) {
                need(seen.insert(s).second);
                uint64_t sn = 0;
                entity(s, pf, l, nullptr, &sn);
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
        // Padding can leave a few bits after the last class, so fewer than 16 remaining bits count
        // as the end.
        while (b.pos + 16 <= 8 * b.size) {
            const int number = b.BS();
            const int flags = b.BS();
            b.TV(app, sizeof app);
            b.TV(cpp, sizeof cpp);
            b.TV(dxf, sizeof dxf);
            const bool proxy = b.B();
            const int item = b.BS();
            d_->classes.push_back(Object{"CLASS", {}, {{1, dxf}, {2, cpp}, {3, app}, {90, std::to_string(flags)},
                                                       {280, proxy ? "1" : "0"}, {281, item == 0x1F2 ? "1" : "0"}}});
            // Keeps the index and not a pointer, because the vector may move its elements as more
            // classes are added.
            classes_[number] = {d_->classes.size() - 1, item};
        }
    }

    // The kind of the object of h, read from its first field.
    int type_at(uint64_t h)
    {
        // Reads no more than the type, so that objects can sorts out the kinds it does not want
        // cheaply. h has to be in the map; the one caller takes it from there.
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
        // Gives the shortest text that reads back as the same double, with a point whatever the
        // locale; 32 characters are enough for that.
        auto [p, ec] = std::to_chars(c, c + sizeof c, x);
        (void)ec;
        return std::string(c, p);
    }

    // The dictionaries, groups, records and multiline styles in the order the file holds them,
    // all but the styles as DXF groups.
    void objects()
    {
        // where_ is sorted by handle, so the pairs are turned round to sort by address.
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
            // Item 0x1F3 marks a class whose objects are not entities; those of entity classes
            // have been dealt with in blocks.
            const bool of_class = cl != classes_.end() && cl->second.second == 0x1F3;
            if (type != TY_DICTIONARY && type != TY_GROUP && type != TY_XRECORD && !of_class)
                continue;
            Obj o = object(h, false);
            std::string kind = type == TY_DICTIONARY ? "DICTIONARY" : type == TY_GROUP ? "GROUP" : "XRECORD";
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
            // A dictionary's names are in the data stream and its handles in the handle stream.
            // They are collected here and paired by position further down.
            std::vector<std::string> names;
            std::vector<Group> data;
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
            } else if (type == TY_XRECORD) {
                record_in(b, data, true);
            } else {
                // An object of a class: its data as groups when it holds them as a record
                // does (the kit's own), else kept as an object of that kind without them.
                try {
                    // The layout of a class's data is not known, so this is an attempt. If it
                    // throws, the groups gathered up to then are dropped, and the handles can
                    // still be read because refs is a separate stream.
                    record_in(b, data, false);
                } catch (const Bad&) {
                    data.clear();
                }
            }
            BitIn& r = o.refs;
            // Owner, reactors and dictionary have to be read in this order, although the owner's
            // group is written last.
            const uint64_t owner = r.ref(h);
            std::vector<uint64_t> reactors;
            for (int i = 0; i < o.reactors; i++)
                reactors.push_back(r.ref(h));
            const uint64_t xdict = r.ref(h);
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
            if (!of_class)
                g.push_back({100, type == TY_DICTIONARY ? "AcDbDictionary" : type == TY_GROUP ? "AcDbGroup" : "AcDbXrecord"});
            if (type == TY_DICTIONARY)
                for (const std::string& name : names) {
                    unsigned code = 0;
                    const uint64_t v = r.H(&code);
                    g.push_back({3, name});
                    // Reference code 3 becomes group 360; any other becomes 350.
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
        // The count is compared with the size of the object before that much memory is taken.
        need(n >= 0 && size_t(n) <= b.size);
        std::vector<uint8_t> v(static_cast<size_t>(n));
        for (uint8_t& c : v)
            c = uint8_t(b.RC());
        size_t p = 0;
        // Works on the copied bytes v from p on, unlike the member function of the same name,
        // which reads the file. Up to 8 bytes, lowest first.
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
            // Infinity and NaN have no form as a DXF number.
            need(std::isfinite(x));
            return real_text(x);
        };
        while (p < v.size()) {
            const int c = int(le(2));
            // In a record a code from 10 to 18 stands for a whole point, which DXF splits into
            // three groups: 11 becomes 11, 21 and 31. For the data of a class each code brings a
            // single real, so those fall to the next branch.
            if (record && c >= 10 && c <= 18) {
                out.push_back({c, rd()});
                out.push_back({c + 10, rd()});
                out.push_back({c + 20, rd()});
            } else if ((c >= 40 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) || (c >= 460 && c <= 469) ||
                       (c >= 10 && c <= 39)) {
                out.push_back({c, rd()});
            } else if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 279) || (c >= 400 && c <= 409)) {
                // The cast brings the sign back: FFFF (hexadecimal) gives -1.
                out.push_back({c, std::to_string(int16_t(le(2)))});
            } else if ((c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 440 && c <= 459)) {
                out.push_back({c, std::to_string(int32_t(le(4)))});
            } else if (c >= 280 && c <= 299) {
                out.push_back({c, std::to_string(int(le(1)))});
            } else if (c >= 160 && c <= 169) {
                out.push_back({c, std::to_string(int64_t(le(8)))});
            } else if (c >= 310 && c <= 319) {
                // Binary data has a length byte, so a group holds at most 255 bytes, or 510
                // digits.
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
                // Every code not matched above is taken as a string: a 2-byte length, one byte
                // that is skipped, then the characters.
                const size_t k = size_t(le(2));
                le(1);
                need(p + k <= v.size());
                out.push_back({c, std::string(reinterpret_cast<const char*>(v.data() + p), k)});
                p += k;
            }
        }
    }

    uint64_t bylayer_ltype()
    {
        for (const adtbunion& r : d_->tables[T_LTYPE].rows)
            if (same_name(r.any.name, "BYLAYER"))
                return handle_value(r.any.objhandle);
        return 0;
    }

    // Must not be changed or resized while reading, as the BitIn streams point into it.
    std::vector<uint8_t> f_;
    std::unique_ptr<Drawing> d_;
    // For each of the three records, the address in the file and the size. Only the object map
    // uses its size; section reads its own from the data.
    size_t loc_[3][2] = {};
    uint64_t ctl_[T_COUNT] = {};
    uint64_t handseed_ = 0;
    std::map<uint64_t, size_t> where_;
    std::vector<BlockRefs> blocks_;
    // Of each class number: its place among the classes, and 0x1F2 when its objects are entities.
    std::map<int, std::pair<size_t, int>> classes_;
    // The elevation being held, and the offset of the point it belongs to; SIZE_MAX means that
    // none is waiting.
    double elevation_ = 0;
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
    // Ends at the first read that returns nothing, so a file of any size is taken in whole before
    // its first bytes are looked at.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    // The first six characters name the release; this one has a reader of its own.
    if (bytes.size() >= 6 && std::memcmp(bytes.data(), "AC1009", 6) == 0)
        return read_dwg12(bytes, err);
    if (bytes.size() < 6 || std::memcmp(bytes.data(), "AC1012", 6) != 0) {
        // The caller gets the characters found, fewer than six if the file is shorter. release is
        // left alone on every other path.
        release.assign(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(6, bytes.size()));
        err = AD_ERR_RELEASE;
        return nullptr;
    }
    // Reader has no error result of its own, so it runs inside guarded_read, which is given err.
    // The bytes are moved, not copied.
    return guarded_read([&] { return Reader(std::move(bytes)).run(); }, err);
}

}  // namespace dk
