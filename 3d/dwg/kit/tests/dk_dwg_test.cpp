// Release 13 DWG files of the kit: each fixture saved as DWG is read by an independent reader
// (libredwg's web build under node) with ezdxf's counts of the source, and read back by our
// reader equal to the source, part by part; other releases, flipped bytes and random damage.
#include "dk_dump.h"
#include "dk_dwg_bits.h"
#include "dk_store.h"
#include "dw_kit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

using dktest::bytes_of;
using dktest::put;

class KitDwg : public dktest::FixtureSuite<KitDwg> {
public:
    static constexpr const char* kPrefix = "dkdwg";

protected:
    void SetUp() override
    {
        unsetenv("DWGKIT_FAIL");
        ASSERT_FALSE(dir_.empty());
        ASSERT_EQ(adInitAd2(16, 0, 0, 0, 0, &adct), 1);
    }
    void TearDown() override { adCloseAd2(); }

    // The fixture loaded, its dump, and the DWG file the kit saves of it.
    std::vector<std::string> save_dwg(const std::string& name, const fs::path& out)
    {
        const AD_DB_HANDLE h = adLoadFile((dir_ / (name + ".dxf")).c_str(), 1);
        EXPECT_NE(h, 0) << name;
        if (!h)
            return {};
        std::vector<std::string> d = dktest::dump(h);
        EXPECT_EQ(adSaveFile(h, out.c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1) << adErrorStr(aderror);
        adCloseFile(h);
        return d;
    }
};

const char* const kFixtures[] = {"r12", "r12_nohandles", "r2000", "r2018"};

// Our reader gives back every table entry, block and entity of the source.
TEST_F(KitDwg, FixturesComeBackPartByPart)
{
    for (const char* name : kFixtures) {
        const fs::path out = dir_ / (std::string(name) + ".dwg");
        const std::vector<std::string> before = save_dwg(name, out);
        ASSERT_EQ(bytes_of(out).substr(0, 6), "AC1012") << name;
        const AD_DB_HANDLE h = adLoadFile(out.c_str(), 1);
        ASSERT_NE(h, 0) << name << ": " << adErrorStr(aderror);
        dktest::Parts a = dktest::parts(before);
        const dktest::Parts b = dktest::parts(dktest::dump(h));
        // Kinds the file does not hold are left out of it (and the save says so).
        static const std::set<std::string> held = {"LINE", "POINT", "CIRCLE", "ARC", "ELLIPSE", "TEXT", "ATTRIB",
                                                   "ATTDEF", "INSERT", "POLYLINE", "VERTEX", "SEQEND", "3DFACE",
                                                   "SOLID", "TRACE", "XLINE", "RAY", "MTEXT"};
        std::vector<std::string> left;
        for (const std::string& l : a.model)
            if (held.count(l.substr(0, l.find(' '))))
                left.push_back(l);
            else
                std::cout << name << ": left out: " << l.substr(0, 40) << "\n";
        a.model = left;
        EXPECT_EQ(b.tables, a.tables) << name;
        EXPECT_EQ(b.model.size(), a.model.size()) << name;
        for (size_t i = 0; i < std::min(a.model.size(), b.model.size()); i++)
            EXPECT_EQ(b.model[i], a.model[i]) << name;
        EXPECT_EQ(b.paper, a.paper) << name;
        EXPECT_EQ(b.blocks, a.blocks) << name;
        adhdstru hd{};
        ASSERT_EQ(adReadHeaderBlock(h, &hd), 1);
        EXPECT_STREQ(hd.acadver, "AC1012");
        adCloseFile(h);
    }
}

// A text as it stands inside a JSON string.
std::string json_text(const std::string& s)
{
    std::string o;
    for (char c : s) {
        if (c == '\\' || c == '"')
            o += '\\';
        o += c;
    }
    return o;
}

// A release 13 file as other writers make it, from the format's description: the kit's file of
// a drawing, then a block control object listing a null entry, a class of entities and a class
// of objects in the classes section, an entity of the first at the head of model space, an
// object of the second with data of its own, each object written anew at the file's end with
// its size and CRC, the object map and the classes section written again and the file header's
// locators and CRC set to them.
class OtherWriter {
public:
    explicit OtherWriter(std::string bytes) : f_(std::move(bytes)) { read_map(); }

    // The handles of an object's references (code, value), from its bit size on.
    struct Refs {
        std::vector<std::pair<unsigned, uint64_t>> h;
    };
    struct Parsed {
        int type;
        size_t data_bits;  // where the references begin
        std::string body;  // the object's data, without its size and CRC
        Refs refs;
    };
    Parsed parse(uint64_t h, bool entity) const
    {
        size_t at = map_.at(h);
        const size_t n = ms(at);
        Parsed p;
        p.body = f_.substr(at, n);
        dk::dwg::BitIn b{reinterpret_cast<const uint8_t*>(p.body.data()), n};
        p.type = b.BS();
        b.H();
        for (int size = b.BS(); size > 0; size = b.BS()) {
            b.H();
            for (int i = 0; i < size; i++)
                b.RC();
        }
        if (entity && b.B())
            ADD_FAILURE() << "a preview";
        p.data_bits = b.RL();
        b.pos = p.data_bits;
        while (b.pos + 8 <= 8 * n) {
            unsigned c = 0;
            const uint64_t v = b.H(&c);
            p.refs.h.push_back({c, v});
        }
        return p;
    }
    int type_of(uint64_t h) const { return parse(h, false).type; }
    std::vector<uint64_t> handles() const
    {
        std::vector<uint64_t> v;
        for (const auto& [h, at] : map_)
            v.push_back(h);
        return v;
    }
    // An object of these data bits and references, appended, the map pointing at it.
    void put(uint64_t h, const dk::dwg::BitOut& data, const Refs& refs, size_t bits_at)
    {
        dk::dwg::BitOut b = data;
        b.patch_RL(bits_at, uint32_t(b.pos));
        for (const auto& [c, v] : refs.h)
            b.H(c, v);
        std::string obj;
        size_t n = b.b.size();
        do {
            const unsigned w = unsigned(n & 0x7fff) | (n > 0x7fff ? 0x8000 : 0);
            obj += char(w & 0xff);
            obj += char(w >> 8);
            n >>= 15;
        } while (n);
        obj.append(reinterpret_cast<const char*>(b.b.data()), b.b.size());
        const uint16_t crc = dk::dwg::crc16(reinterpret_cast<const uint8_t*>(obj.data()), obj.size(), 0xC0C1);
        obj += char(crc & 0xff);
        obj += char(crc >> 8);
        map_[h] = f_.size();
        f_ += obj;
    }
    // The same object with other references: its data bits copied as they are.
    void rewrite_refs(uint64_t h, const Refs& refs)
    {
        const Parsed p = parse(h, false);
        dk::dwg::BitIn in{reinterpret_cast<const uint8_t*>(p.body.data()), p.body.size()};
        dk::dwg::BitOut out;
        size_t bits_at = 0;
        // The data bits up to the references; the bit size is set again by put().
        in.BS();
        in.H();
        for (int size = in.BS(); size > 0; size = in.BS()) {
            in.H();
            for (int i = 0; i < size; i++)
                in.RC();
        }
        bits_at = in.pos;
        in.pos = 0;
        while (in.pos < p.data_bits)
            out.bit(in.bit());
        put(h, out, refs, bits_at);
    }
    // The classes section with these classes after those of the file.
    void add_classes(const std::vector<std::tuple<int, std::string, int>>& more)
    {
        const size_t at = locator(1).first;
        const uint32_t n = le(at + 16, 4);
        dk::dwg::BitIn in{reinterpret_cast<const uint8_t*>(f_.data()) + at + 20, n};
        dk::dwg::BitOut out;
        char app[256], cpp[256], dxf[256];
        while (in.pos + 16 <= 8 * in.size) {
            out.BS(in.BS());
            out.BS(in.BS());
            for (char* t : {app, cpp, dxf}) {
                in.TV(t, 256);
                out.TV(t);
            }
            out.bit(in.B());
            out.BS(in.BS());
        }
        for (const auto& [number, name, item] : more) {
            out.BS(number);
            out.BS(0);
            out.TV("OtherApp");
            out.TV(("AcDb" + name).c_str());
            out.TV(name.c_str());
            out.bit(0);
            out.BS(item);
        }
        std::string s(reinterpret_cast<const char*>(dk::dwg::S_CLASSES), 16);
        std::string body;
        const uint32_t size = uint32_t(out.b.size());
        for (int k = 0; k < 4; k++)
            body += char(size >> (8 * k));
        body.append(reinterpret_cast<const char*>(out.b.data()), out.b.size());
        const uint16_t crc = dk::dwg::crc16(reinterpret_cast<const uint8_t*>(body.data()), body.size(), 0xC0C1);
        s += body;
        s += char(crc & 0xff);
        s += char(crc >> 8);
        s.append(reinterpret_cast<const char*>(dk::dwg::S_CLASSES_END), 16);
        set_locator(1, f_.size(), s.size());
        f_ += s;
    }
    // The object map written again at the end, the header's locators and CRC set.
    std::string finish()
    {
        std::string m;
        std::string sec;
        uint64_t last_h = 0;
        int64_t last_at = 0;
        auto flush = [&]() {
            const size_t n = sec.size() + 2;
            std::string s;
            s += char(n >> 8);
            s += char(n & 0xff);
            s += sec;
            const uint16_t crc = dk::dwg::crc16(reinterpret_cast<const uint8_t*>(s.data()), s.size(), 0xC0C1);
            s += char(crc >> 8);
            s += char(crc & 0xff);
            m += s;
            sec.clear();
            last_h = 0;
            last_at = 0;
        };
        for (const auto& [h, at] : map_) {
            std::string e = mc(h - last_h, false) + mc(int64_t(at) - last_at, true);
            if (sec.size() + e.size() > 2030)
                flush(), e = mc(h, false) + mc(int64_t(at), true);
            sec += e;
            last_h = h;
            last_at = int64_t(at);
        }
        flush();
        flush();  // the empty section that ends the map
        set_locator(2, f_.size(), m.size());
        f_ += m;
        const uint32_t n = le(0x15, 4);
        static const uint16_t xors[] = {0xA598, 0x8101, 0x3CC4, 0x8461};
        const size_t end = 0x19 + 9 * n;
        const uint16_t crc = dk::dwg::crc16(reinterpret_cast<const uint8_t*>(f_.data()), end, 0) ^ xors[n - 3];
        f_[end] = char(crc & 0xff);
        f_[end + 1] = char(crc >> 8);
        return f_;
    }

private:
    uint32_t le(size_t at, int k) const
    {
        uint32_t v = 0;
        for (int i = k - 1; i >= 0; i--)
            v = (v << 8) | uint8_t(f_[at + size_t(i)]);
        return v;
    }
    size_t ms(size_t& at) const
    {
        size_t n = 0;
        for (int shift = 0;; shift += 15) {
            const unsigned w = le(at, 2);
            at += 2;
            n |= size_t(w & 0x7fff) << shift;
            if (!(w & 0x8000))
                return n;
        }
    }
    std::pair<size_t, size_t> locator(int rec) const
    {
        for (uint32_t i = 0; i < le(0x15, 4); i++)
            if (uint8_t(f_[0x19 + 9 * i]) == rec)
                return {le(0x19 + 9 * i + 1, 4), le(0x19 + 9 * i + 5, 4)};
        ADD_FAILURE() << "no locator " << rec;
        return {0, 0};
    }
    void set_locator(int rec, size_t at, size_t size)
    {
        for (uint32_t i = 0; i < le(0x15, 4); i++)
            if (uint8_t(f_[0x19 + 9 * i]) == rec)
                for (int k = 0; k < 4; k++) {
                    f_[0x19 + 9 * i + 1 + size_t(k)] = char(uint32_t(at) >> (8 * k));
                    f_[0x19 + 9 * i + 5 + size_t(k)] = char(uint32_t(size) >> (8 * k));
                }
    }
    static std::string mc(int64_t v, bool sign)
    {
        std::string s;
        const bool neg = sign && v < 0;
        uint64_t u = uint64_t(neg ? -v : v);
        for (;;) {
            const unsigned room = sign ? 0x3f : 0x7f;
            if (u <= room) {
                s += char(u | (neg ? 0x40 : 0));
                return s;
            }
            s += char((u & 0x7f) | 0x80);
            u >>= 7;
        }
    }
    void read_map()
    {
        size_t at = locator(2).first;
        for (;;) {
            const size_t n = (size_t(uint8_t(f_[at])) << 8) | uint8_t(f_[at + 1]);
            if (n == 2)
                return;
            size_t p = at + 2;
            uint64_t h = 0;
            int64_t o = 0;
            auto get = [&](bool sign) {
                int64_t v = 0;
                for (int shift = 0;; shift += 7) {
                    const uint8_t c = uint8_t(f_[p++]);
                    if (c & 0x80) {
                        v |= int64_t(c & 0x7f) << shift;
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
                h += uint64_t(get(false));
                o += get(true);
                map_[h] = size_t(o);
            }
            at += n + 2;
        }
    }
    std::string f_;
    std::map<uint64_t, size_t> map_;
};

// What other writers put in a release 13 file is read: a null entry of a control object is
// passed over, an entity of a class is kept as an unknown entity on its layer, an object of a
// class whose data is its own is kept as an object of its kind; the kit's own entities all come in.
TEST_F(KitDwg, AFileOfAnotherWriterReads)
{
    const fs::path src = dir_ / "other.dxf", kit = dir_ / "other_kit.dwg", other = dir_ / "other.dwg";
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 3; i++)
        dxf += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n30\n0\n11\n5\n21\n5\n31\n0\n";
    put(src, dxf + "0\nENDSEC\n0\nEOF\n");
    const AD_DB_HANDLE h0 = adLoadFile(src.c_str(), 1);
    ASSERT_NE(h0, 0);
    ASSERT_EQ(adSaveFile(h0, kit.c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h0);

    OtherWriter w(bytes_of(kit));
    uint64_t top = 0, blocks = 0, layers = 0;
    for (uint64_t h : w.handles()) {
        top = std::max(top, h);
        const int t = w.type_of(h);
        if (t == 48)
            blocks = h;
        if (t == 50)
            layers = h;
    }
    ASSERT_NE(blocks, 0u);
    ASSERT_NE(layers, 0u);
    // The block control: its entry count one more, a null handle among its entries.
    const OtherWriter::Parsed bc = w.parse(blocks, false);
    {
        dk::dwg::BitIn in{reinterpret_cast<const uint8_t*>(bc.body.data()), bc.body.size()};
        dk::dwg::BitOut out;
        out.BS(in.BS());
        out.H(0, in.H());
        out.BS(in.BS());
        const size_t bits_at = out.pos;
        out.RL(in.RL());
        const int reactors = in.BL();
        out.BL(reactors);
        const int n = in.BS();
        out.BS(n + 1);
        OtherWriter::Refs r = bc.refs;
        const size_t first = size_t(reactors) + 2;
        r.h.insert(r.h.begin() + long(first), {2, 0});
        w.put(blocks, out, r, bits_at);
    }
    // Model space: its block header, the last of the control's references.
    const uint64_t model = bc.refs.h[bc.refs.h.size() - 2].second;
    const OtherWriter::Parsed ms = w.parse(model, false);
    const uint64_t layer0 = w.parse(layers, false).refs.h[2].second;
    const uint64_t cls_entity = top + 1, cls_object = top + 2;
    w.add_classes({{500, "OTHERSHAPE", 0x1F2}, {501, "OTHERDATA", 0x1F3}});
    {
        // The entity of class 500 before the first of model space.
        OtherWriter::Refs r = ms.refs;
        // owner, reactors (none), extension dictionary, external reference, BLOCK, first, ...
        const uint64_t first = r.h[4].second;
        r.h[4] = {4, cls_entity};
        w.rewrite_refs(model, r);
        dk::dwg::BitOut e;
        e.BS(500);
        e.H(0, cls_entity);
        e.BS(0);
        e.bit(0);  // no preview
        const size_t bits_at = e.pos;
        e.RL(0);
        e.BB(0);   // owned by model space
        e.BL(0);   // reactors
        e.bit(1);  // line type by layer
        e.bit(0);  // linked to the next
        e.BS(3);   // colour
        e.BD(1.0); // line type scale
        e.BS(0);   // visible
        const double p[3] = {7, 8, 9};
        e.BD3(p);  // data of its own
        w.put(cls_entity, e, {{{4, model}, {3, 0}, {5, layer0}, {4, 0}, {4, first}}}, bits_at);
        // The object of class 501: data no record holds.
        dk::dwg::BitOut o;
        o.BS(501);
        o.H(0, cls_object);
        o.BS(0);
        const size_t obits = o.pos;
        o.RL(0);
        o.BL(0);
        o.BL(123456789);
        o.BD3(p);
        w.put(cls_object, o, {{{4, 0}, {3, 0}}}, obits);
    }
    put(other, w.finish());

    const AD_DB_HANDLE h = adLoadFile(other.c_str(), 1);
    ASSERT_NE(h, 0) << adErrorStr(aderror);
    AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
    adenhdstru hd;
    adenunion en;
    std::vector<std::string> kinds;
    adStartEntityGet(l);
    while (adGetEntity(l, &hd, &en)) {
        kinds.push_back(hd.enttype == AD_ENT_ZOMBIE ? std::string(en.zombie.dxfname) : std::to_string(hd.enttype));
        if (hd.enttype == AD_ENT_ZOMBIE) {
            EXPECT_EQ(dk::handle_value(hd.enthandle), cls_entity);
            EXPECT_EQ(dk::handle_value(hd.entlayerobjhandle), layer0);
            EXPECT_EQ(hd.entcolor, 3);
        }
    }
    const std::string line = std::to_string(AD_ENT_LINE);
    EXPECT_EQ(kinds, (std::vector<std::string>{"OTHERSHAPE", line, line, line}));
    // The class of the entity kept whole, by its kind; none for a kind of no class.
    EXPECT_STREQ(adClassName(h, "OTHERSHAPE"), "AcDbOTHERSHAPE");
    EXPECT_STREQ(adClassName(h, "othershape"), "AcDbOTHERSHAPE");
    EXPECT_STREQ(adClassName(h, "OTHERDATA"), "AcDbOTHERDATA");
    EXPECT_STREQ(adClassName(h, "LINE"), "");
    EXPECT_STREQ(adClassName(0, "OTHERSHAPE"), "");
    const dk::Drawing* d = dk::drawing_of(h);
    ASSERT_NE(d, nullptr);
    int others = 0;
    for (const dk::Object& o : d->objects)
        others += o.type == "OTHERDATA" && dk::handle_value(o.handle) == cls_object;
    EXPECT_EQ(others, 1);
    adCloseFile(h);
    // The kit's own file reads as before.
    const AD_DB_HANDLE k = adLoadFile(kit.c_str(), 1);
    ASSERT_NE(k, 0);
    adCloseFile(k);
}

// The independent reader exits non-zero on a file it cannot read: one that is no DWG, one cut
// short after its header.
TEST_F(KitDwg, TheIndependentReaderFailsOnAFileItCannotRead)
{
    const fs::path whole = dir_ / "whole_o.dwg";
    save_dwg(kFixtures[0], whole);
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const struct {
        const char* name;
        std::string text;
    } cases[] = {{"text.dwg", "this is no drawing\n"}, {"cut.dwg", bytes.substr(0, 40)}};
    for (const auto& c : cases) {
        const fs::path p = dir_ / c.name;
        std::ofstream(p, std::ios::binary) << c.text;
        int st = -1;
        const std::string out = dktest::run(std::string("node ") + DK_ORACLES + "/dwg-read.mjs " + p.string() + " 2>&1", &st);
        EXPECT_NE(st, 0) << c.name << ": " << out;
        EXPECT_NE(out.find("not read"), std::string::npos) << c.name << ": " << out;
    }
    int st = -1;
    dktest::run(std::string("node ") + DK_ORACLES + "/dwg-read.mjs " + whole.string() + " 2>&1", &st);
    EXPECT_EQ(st, 0);
}

// The independent reader reads each file without error, with ezdxf's reading of the source:
// its layers, block names, extents, model-space counts of the kinds both name alike, and the
// points, texts, faces and inserts of model space, handle by handle.
TEST_F(KitDwg, TheIndependentReaderReadsEachFile)
{
    for (const char* name : kFixtures) {
        const fs::path out = dir_ / (std::string(name) + "_o.dwg");
        const std::vector<std::string> before = save_dwg(name, out);
        int st = -1;
        const std::string json =
            dktest::run(std::string("node ") + DK_ORACLES + "/dwg-read.mjs " + out.string() + " 2>&1", &st);
        ASSERT_EQ(st, 0) << name << ": " << json;
        EXPECT_NE(json.find("\"version\":\"AC1012\""), std::string::npos) << json;
        std::string upper = json;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        const dktest::Parts src = dktest::parts(before);
        for (const std::string& t : src.tables)
            if (t.compare(0, 6, "LAYER ") == 0) {
                const std::string layer = t.substr(6, t.find(' ', 6) - 6);
                EXPECT_NE(upper.find("\"" + json_text(layer) + "\""), std::string::npos) << name << ": " << layer;
            }
        for (const auto& [head, lines] : src.blocks) {
            const std::string block = head.substr(6, head.find(' ', 6) - 6);
            EXPECT_NE(upper.find("\"" + json_text(block) + "\""), std::string::npos) << name << ": " << block;
        }
        // Extents as ezdxf reads them from the source.
        const std::string ext = dktest::run(
            std::string("/usr/bin/python3 -c \"import ezdxf,sys\nd=ezdxf.readfile(sys.argv[1]).header\n"
            "f=lambda p:' '.join('%.12g'%(float(v) if v else 0.0) for v in tuple(p)+(0,)*(3-len(tuple(p))))\n"
            "print(f(d['\\$EXTMIN'])+'|'+f(d['\\$EXTMAX']))\" ") + (dir_ / (std::string(name) + ".dxf")).string());
        const std::string lo = ext.substr(0, ext.find('|')), hi = ext.substr(ext.find('|') + 1, ext.find('\n') - ext.find('|') - 1);
        EXPECT_NE(json.find("\"extents\":{\"min\":\"" + lo + "\",\"max\":\"" + hi + "\"}"), std::string::npos)
            << name << ": " << ext << " in " << json;
        std::map<std::string, int> counts;
        for (const std::string& l : src.model) {
            const std::string kind = l.substr(0, l.find(' '));
            counts[kind]++;
            const size_t colon = l.find(" : ");
            if (colon == std::string::npos)
                continue;
            const std::string handle = l.substr(kind.size() + 1, l.find(' ', kind.size() + 1) - kind.size() - 1);
            std::string values = l.substr(colon + 3);
            values = values.substr(0, values.find(" |"));
            if (kind == "TEXT")
                values = values.substr(values.find(" [") + 1, values.rfind(']') - values.find(" [")) ;
            else if (kind != "LINE" && kind != "POINT" && kind != "CIRCLE" && kind != "3DFACE" && kind != "INSERT")
                continue;
            const std::string item = "\"" + json_text(kind + " " + handle + " : " + values) + "\"";
            EXPECT_NE(json.find(item), std::string::npos) << name << ": " << item << " in " << json;
        }
        for (const char* kind : {"LINE", "POINT", "CIRCLE", "ARC", "TEXT", "SOLID", "3DFACE", "INSERT", "ATTRIB",
                                 "ELLIPSE", "XLINE", "RAY"}) {
            if (!counts.count(kind))
                continue;
            const std::string want = "\"" + std::string(kind) + "\":" + std::to_string(counts[kind]);
            EXPECT_NE(json.find(want), std::string::npos) << name << ": " << want << " in " << json;
        }
    }
}

TEST_F(KitDwg, OtherReleasesAreRefusedByName)
{
    const struct {
        const char* head;
        const char* release;
    } cases[] = {{"AC1006", "AC1006"}, {"AC1014", "AC1014"}, {"AC1015", "AC1015"}, {"AC1032", "AC1032"}};
    for (const auto& c : cases) {
        const fs::path p = dir_ / (std::string(c.release) + ".dwg");
        put(p, std::string(c.head) + std::string(200, '\0'));
        EXPECT_EQ(adLoadFile(p.c_str(), 1), 0);
        EXPECT_EQ(aderror, AD_ERR_RELEASE);
        EXPECT_NE(std::string(adErrorStr(aderror)).find(c.release), std::string::npos) << adErrorStr(aderror);
    }
}

// Every flipped byte of a file fails to load cleanly (the CRCs cover every section and object),
// and no drawing is left open.
TEST_F(KitDwg, AFlippedByteFailsCleanly)
{
    const fs::path out = dir_ / "flip.dwg";
    save_dwg("r2000", out);
    const std::string good = bytes_of(out);
    std::mt19937 rng(3);
    const fs::path bad = dir_ / "flipped.dwg";
    int refused = 0, tries = 0;
    for (size_t i = 0; i < good.size(); i += 1 + rng() % 53, tries++) {
        std::string s = good;
        s[i] = char(s[i] ^ (1 << (rng() % 8)));
        put(bad, s);
        const AD_DB_HANDLE h = adLoadFile(bad.c_str(), 1);
        if (h == 0) {
            refused++;
            EXPECT_NE(aderror, AD_OK) << i;
        } else {
            adCloseFile(h);
            ADD_FAILURE() << "byte " << i << " flipped and loaded";
        }
    }
    EXPECT_EQ(refused, tries);
    // A truncated file too.
    for (size_t n : {size_t(0), size_t(6), size_t(40), good.size() / 2, good.size() - 1}) {
        put(bad, good.substr(0, n));
        EXPECT_EQ(adLoadFile(bad.c_str(), 1), 0) << n;
    }
}


// CRC-16 with the reflected polynomial 0xA001, bit by bit.
uint16_t crc_bits(const std::string& s, size_t at, size_t n, uint16_t crc)
{
    for (size_t i = 0; i < n; i++) {
        crc ^= uint8_t(s[at + i]);
        for (int k = 0; k < 8; k++)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}
uint32_t le(const std::string& s, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; i--)
        v = (v << 8) | uint8_t(s[at + size_t(i)]);
    return v;
}
void put_le(std::string& s, size_t at, uint32_t v, int n)
{
    for (int i = 0; i < n; i++)
        s[at + size_t(i)] = char(v >> (8 * i));
}

// Where a file's checked pieces lie: the header section's data and each object's data, each
// with the place of its CRC and where the CRC starts.
struct Piece {
    size_t crc_from, data, size;  // the CRC covers [crc_from, data + size)
};
std::vector<Piece> pieces_of(const std::string& f)
{
    std::vector<Piece> v;
    const size_t header = le(f, 0x19 + 1, 4), map = le(f, 0x19 + 9 * 2 + 1, 4);
    v.push_back({header + 16, header + 20, le(f, header + 16, 4)});
    size_t at = map;
    uint64_t h = 0;
    int64_t o = 0;
    for (;;) {
        const size_t n = (size_t(uint8_t(f[at])) << 8) | uint8_t(f[at + 1]);
        if (n <= 2)
            break;
        size_t p = at + 2;
        auto mc = [&](bool sign) {
            int64_t x = 0;
            int shift = 0;
            for (;;) {
                const uint8_t c = uint8_t(f[p++]);
                if (c & 0x80) {
                    x |= int64_t(c & 0x7f) << shift;
                    shift += 7;
                } else if (sign) {
                    x |= int64_t(c & 0x3f) << shift;
                    return (c & 0x40) ? -x : x;
                } else {
                    return x | (int64_t(c & 0x7f) << shift);
                }
            }
        };
        while (p < at + n) {
            h += uint64_t(mc(false));
            o += mc(true);
            const size_t obj = size_t(o);
            v.push_back({obj, obj + 2, le(f, obj, 2) & 0x7fff});
        }
        at += n + 2;
    }
    return v;
}


std::vector<std::string> object_records(AD_DB_HANDLE h);

// Loads, for so many seconds, the copies of good that damage spoils into bad: a drawing that
// loads is listed whole and closes, one that does not leaves an error. The loads and the
// failures; after them the first handle is free again.
std::pair<int, int> load_damaged(const std::string& good, const fs::path& bad, int seconds,
                                 const std::function<void(std::string&)>& damage)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int loads = 0, failures = 0;
    while (std::chrono::steady_clock::now() < end) {
        std::string s = good;
        damage(s);
        put(bad, s);
        const AD_DB_HANDLE h = adLoadFile(bad.c_str(), 1);
        loads++;
        if (h) {
            dktest::dump(h);
            // The objects' records and their blobs too.
            object_records(h);
            EXPECT_EQ(adCloseFile(h), 1);
        } else {
            failures++;
            EXPECT_NE(aderror, AD_OK);
        }
    }
    return {loads, failures};
}

// Nothing stays open: the first handle is free again.
void nothing_open(const fs::path& good)
{
    const AD_DB_HANDLE h = adLoadFile(good.c_str(), 1);
    EXPECT_EQ(h, 1);
    adCloseFile(h);
}

}  // namespace

// Every CRC of a file is the standard one: the file header's (seed 0, then the release 13 mark
// of three locators), the header section's and each object's (seed 0xC0C1).
TEST_F(KitDwg, TheCrcsAreTheStandardOnes)
{
    const fs::path out = dir_ / "crc.dwg";
    save_dwg("r2000", out);
    const std::string f = bytes_of(out);
    ASSERT_EQ(le(f, 0x15, 4), 3u);
    EXPECT_EQ(crc_bits(f, 0, 0x19 + 27, 0) ^ 0xA598, le(f, 0x19 + 27, 2));
    const std::vector<Piece> ps = pieces_of(f);
    ASSERT_GT(ps.size(), 50u);
    for (const Piece& p : ps)
        EXPECT_EQ(crc_bits(f, p.crc_from, p.data + p.size - p.crc_from, 0xC0C1), le(f, p.data + p.size, 2))
            << p.crc_from;
}

// Random damage inside the header and the objects, their CRCs made right again so that the
// parsers see it: for a few seconds, each load fails cleanly or gives a drawing that closes.
TEST_F(KitDwg, DamageBehindRightCrcsReachesTheParsers)
{
    const fs::path out = dir_ / "fuzz.dwg";
    save_dwg("r2018", out);
    const std::string good = bytes_of(out);
    const std::vector<Piece> ps = pieces_of(good);
    ASSERT_FALSE(ps.empty());
    std::mt19937 rng(17);
    const auto [loads, failures] = load_damaged(good, dir_ / "fuzzed.dwg", 4, [&](std::string& s) {
        const int n = 1 + int(rng() % 3);
        for (int k = 0; k < n; k++) {
            const Piece& p = ps[rng() % ps.size()];
            if (p.size == 0)
                continue;
            const size_t i = p.data + rng() % p.size;
            s[i] = rng() % 4 == 0 ? char(rng()) : char(s[i] ^ (1 << (rng() % 8)));
            put_le(s, p.data + p.size, crc_bits(s, p.crc_from, p.data + p.size - p.crc_from, 0xC0C1), 2);
        }
    });
    EXPECT_GT(loads, 50);
    EXPECT_GT(failures, 0);
    nothing_open(out);
}

namespace {

// An entity of a kind the kit does not hold (each LINE made one of type 9, CRCs right) is
// passed over: the rest of model space comes back in order.
TEST_F(KitDwg, KindsTheKitDoesNotHoldArePassedOver)
{
    const fs::path out = dir_ / "kinds.dwg";
    const std::vector<std::string> before = save_dwg("r12", out);
    std::string f = bytes_of(out);
    int changed = 0;
    for (const Piece& p : pieces_of(f)) {
        if (p.data == p.crc_from + 4 || p.size < 2)
            continue;  // the header section
        const uint8_t b0 = uint8_t(f[p.data]), b1 = uint8_t(f[p.data + 1]);
        if ((b0 >> 6) != 1 || (((b0 & 0x3f) << 2) | (b1 >> 6)) != 19)
            continue;
        f[p.data] = char(0x40 | (9 >> 2));
        f[p.data + 1] = char((b1 & 0x3f) | ((9 & 3) << 6));
        put_le(f, p.data + p.size, crc_bits(f, p.crc_from, p.data + p.size - p.crc_from, 0xC0C1), 2);
        changed++;
    }
    ASSERT_GT(changed, 2);
    const fs::path bad = dir_ / "kinds2.dwg";
    put(bad, f);
    const AD_DB_HANDLE h = adLoadFile(bad.c_str(), 1);
    ASSERT_NE(h, 0) << adErrorStr(aderror);
    std::vector<std::string> want;
    for (const std::string& l : dktest::parts(before).model)
        if (l.compare(0, 5, "LINE ") != 0)
            want.push_back(l);
    EXPECT_EQ(dktest::parts(dktest::dump(h)).model, want);
    adCloseFile(h);
}

// A SPLINE's numbers and its knots, control points with their weights and fit points, as the
// kit's readers give them.
std::vector<double> spline_of(AD_DB_HANDLE h, int* count)
{
    std::vector<double> v;
    *count = 0;
    AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
    adStartEntityGet(l);
    AD_ENT_HDR hd;
    AD_ENT en;
    while (adGetEntity(l, &hd, &en)) {
        if (hd.enttype != AD_ENT_SPLINE)
            continue;
        ++*count;
        const adenspline& s = en.spline;
        v.insert(v.end(), {double(s.degree), double(s.flag), double(s.numknots), double(s.numctlpts), double(s.numfitpts)});
        AD_VMADDR c = adStartBlobRead(s.ldblob);
        double x = 0, p[3];
        for (int i = 0; i < s.numknots && adReadSplineKnot(c, &x); i++)
            v.push_back(x);
        for (int i = 0; i < s.numctlpts && adReadSplineCtlpt(c, p); i++) {
            v.insert(v.end(), p, p + 3);
            if ((s.flag & 4) && adReadSplineWeight(c, &x))
                v.push_back(x);
        }
        for (int i = 0; i < s.numfitpts && adReadSplineFitpt(c, p); i++)
            v.insert(v.end(), p, p + 3);
        v.insert(v.end(), s.sttan, s.sttan + 3);
        v.insert(v.end(), s.endtan, s.endtan + 3);
        EXPECT_FALSE(adReadSplineKnot(c, &x));
        adEndBlobRead(c);
    }
    return v;
}

// A rational, closed spline and one by fit points with its tangents, written by ezdxf: the
// same numbers through the kit's DXF reader, its DWG (which the independent reader reads), and
// the DXF it writes of that DWG, which ezdxf reads back as it wrote them.
TEST_F(KitDwg, SplinesKeepTheirKnotsPointsWeightsAndFitPoints)
{
    const fs::path src = dir_ / "spline.dxf", dwg = dir_ / "spline.dwg", back = dir_ / "spline_back.dxf";
    const std::string make =
        "/usr/bin/python3 -c \"import ezdxf,sys\nd=ezdxf.new('R2000');m=d.modelspace()\n"
        "s=m.add_rational_spline([(0,0,0),(2,3,0),(5,-1,1),(8,2,0),(9,5,0)],[1,0.5,2,1,0.75],degree=3)\n"
        "s.dxf.flags=s.dxf.flags|1\n"
        "f=m.add_spline([(0,10,0),(3,12,0),(6,9,0)])\nf.dxf.start_tangent=(1,1,0)\nf.dxf.end_tangent=(0,-1,0)\n"
        "d.saveas(sys.argv[1])\" " + src.string();
    ASSERT_EQ(std::system(make.c_str()), 0);
    const std::string show =
        "/usr/bin/python3 -c \"import ezdxf,sys\nfor s in ezdxf.readfile(sys.argv[1]).modelspace().query('SPLINE'):\n"
        " d=s.dxf;v=[d.degree,d.flags,len(s.knots),len(s.control_points),len(s.fit_points)]+list(s.knots)\n"
        " w=list(s.weights)\n"
        " for i,p in enumerate(s.control_points): v+=list(p)+([w[i]] if d.flags&4 else [])\n"
        " for p in s.fit_points: v+=list(p)\n"
        " v+=list(d.get('start_tangent',(0,0,0)))+list(d.get('end_tangent',(0,0,0)))\n"
        " print(' '.join(repr(float(x)) for x in v))\" ";
    const auto numbers = [&](const fs::path& p) {
        std::vector<double> v;
        std::istringstream in(dktest::run(show + p.string(), nullptr));
        for (double x; in >> x;)
            v.push_back(x);
        return v;
    };
    const std::vector<double> want = numbers(src);
    ASSERT_GT(want.size(), 40u);
    int n = 0;
    AD_DB_HANDLE h = adLoadFile(src.c_str(), 1);
    ASSERT_NE(h, 0);
    EXPECT_EQ(spline_of(h, &n), want);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(adSaveFile(h, dwg.c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    h = adLoadFile(dwg.c_str(), 1);
    ASSERT_NE(h, 0) << adErrorStr(aderror);
    EXPECT_EQ(spline_of(h, &n), want);
    EXPECT_EQ(n, 2);
    int st = -1;
    const std::string json = dktest::run(std::string("node ") + DK_ORACLES + "/dwg-read.mjs " + dwg.string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << json;
    EXPECT_NE(json.find("\"SPLINE\":2"), std::string::npos) << json;
    ASSERT_EQ(adSaveFile(h, back.c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    EXPECT_EQ(numbers(back), want);
}

// A LEADER written by ezdxf: its points, box and flags through the kit's DWG and back to DXF, as
// ezdxf reads them.
TEST_F(KitDwg, ALeaderKeepsItsPointsThroughDwg)
{
    const fs::path src = dir_ / "leader.dxf", dwg = dir_ / "leader.dwg", back = dir_ / "leader_back.dxf";
    const std::string make =
        "/usr/bin/python3 -c \"import ezdxf,sys\nd=ezdxf.new('R2000');m=d.modelspace()\n"
        "m.add_leader([(20,0,0),(25,5,0),(30,5,1)],dxfattribs={'has_arrowhead':1,'path_type':1,'text_height':2.5,"
        "'text_width':10,'block_color':3,'hookline_direction':1,'horizontal_direction':(1,0,0)})\n"
        "d.saveas(sys.argv[1])\" " + src.string();
    ASSERT_EQ(std::system(make.c_str()), 0);
    const std::string show =
        "/usr/bin/python3 -c \"import ezdxf,sys\nfor l in ezdxf.readfile(sys.argv[1]).modelspace().query('LEADER'):\n"
        " d=l.dxf;print(d.dimstyle,[d.get(k,0) for k in ('has_arrowhead','path_type','annotation_type',"
        "'hookline_direction','text_height','text_width','block_color')],[tuple(v) for v in l.vertices],"
        "tuple(d.get('horizontal_direction',(0,0,0))))\" ";
    const std::string want = dktest::run(show + src.string(), nullptr);
    ASSERT_NE(want.find("(30.0, 5.0, 1.0)"), std::string::npos) << want;
    AD_DB_HANDLE h = adLoadFile(src.c_str(), 1);
    ASSERT_NE(h, 0);
    ASSERT_EQ(adSaveFile(h, dwg.c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    h = adLoadFile(dwg.c_str(), 1);
    ASSERT_NE(h, 0) << adErrorStr(aderror);
    ASSERT_EQ(adSaveFile(h, back.c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    EXPECT_EQ(dktest::run(show + back.string(), nullptr), want);
}

// Extended data that names a layer keeps the whole name through DWG of both releases, back to
// DXF as ezdxf reads it: the file holds the layer's reference, not its name's first bytes.
TEST_F(KitDwg, ALayerInExtendedDataKeepsItsNameThroughDwg)
{
    const fs::path src = dir_ / "xlayer.dxf";
    const std::string make =
        "/usr/bin/python3 -c \"import ezdxf,sys\nd=ezdxf.new('R2000');d.layers.add('A_LAYER_OF_A_LONG_NAME')\n"
        "d.appids.add('ZIZORO');e=d.modelspace().add_line((0,0),(1,1))\n"
        "e.set_xdata('ZIZORO',[(1000,'X'),(1003,'A_LAYER_OF_A_LONG_NAME'),(1003,'0')])\n"
        "d.saveas(sys.argv[1])\" " + src.string();
    ASSERT_EQ(std::system(make.c_str()), 0);
    const std::string show = "/usr/bin/python3 -c \"import ezdxf,sys\nfor e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                             " print([tuple(t) for t in e.get_xdata('ZIZORO')])\" ";
    const std::string want = dktest::run(show + src.string(), nullptr);
    ASSERT_NE(want.find("A_LAYER_OF_A_LONG_NAME"), std::string::npos) << want;
    for (int release : {AD_ACAD12, AD_ACAD13}) {
        SCOPED_TRACE(release);
        const fs::path dwg = dir_ / "xlayer.dwg", back = dir_ / "xlayer_back.dxf";
        AD_DB_HANDLE h = adLoadFile(src.c_str(), 1);
        ASSERT_NE(h, 0);
        ASSERT_EQ(adSaveFile(h, dwg.c_str(), AD_DWG, release, 0, 6, 1, 1), 1) << adErrorStr(aderror);
        adCloseFile(h);
        h = adLoadFile(dwg.c_str(), 1);
        ASSERT_NE(h, 0) << adErrorStr(aderror);
        ASSERT_EQ(adSaveFile(h, back.c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 1);
        adCloseFile(h);
        EXPECT_EQ(dktest::run(show + back.string(), nullptr), want);
    }
}

// A SHAPE keeps its number, size, rotation and point through DWG; one named by a name the
// format cannot hold comes back as shape 0, and the save says so.
TEST_F(KitDwg, AShapeKeepsItsNumberThroughDwg)
{
    struct Case {
        const char* name;
        int16_t number;
        bool noted;
    };
    for (const Case& c : {Case{"12", 12, false}, Case{"BOX", 0, true}}) {
        SCOPED_TRACE(c.name);
        const fs::path src = dir_ / "shape.dxf", dwg = dir_ / "shape.dwg";
        const std::string make = std::string("/usr/bin/python3 -c \"import ezdxf,sys\nd=ezdxf.new('R2000');") +
                                 "d.styles.new('SYMBOLES',dxfattribs={'font':'symboles.shx','flags':1});m=d.modelspace()\nm.add_shape('" + c.name +
                                 "',(4,5,1),2.5,dxfattribs={'rotation':30})\nd.saveas(sys.argv[1])\" " + src.string();
        ASSERT_EQ(std::system(make.c_str()), 0);
        AD_DB_HANDLE h = adLoadFile(src.c_str(), 1);
        ASSERT_NE(h, 0);
        ASSERT_EQ(adSaveFile(h, dwg.c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1);
        bool said = false;
        for (const std::string& n : *dk::save_notes(h))
            said = said || n.find("shapes named") != std::string::npos;
        EXPECT_EQ(said, c.noted);
        adCloseFile(h);
        h = adLoadFile(dwg.c_str(), 1);
        ASSERT_NE(h, 0) << adErrorStr(aderror);
        AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
        adStartEntityGet(l);
        AD_ENT_HDR hd;
        AD_ENT en;
        int shapes = 0;
        while (adGetEntity(l, &hd, &en))
            if (hd.enttype == AD_ENT_SHAPE) {
                shapes++;
                EXPECT_EQ(en.shape.shapeno, c.number);
                EXPECT_EQ(std::vector<double>(en.shape.pt0, en.shape.pt0 + 3), (std::vector<double>{4, 5, 1}));
                EXPECT_DOUBLE_EQ(en.shape.scale, 2.5);
                EXPECT_NEAR(en.shape.rotang, 30 * 3.14159265358979323846 / 180, 1e-12);
                // The shape file is the drawing's.
                adtbunion row{};
                adStartShapefileGet(h);
                bool found = false;
                while (adGetShapefile(h, &row))
                    found = found || (std::memcmp(row.any.objhandle, en.shape.shapefileobjhandle, 8) == 0 &&
                                      std::string(row.shape.file) == "symboles.shx");
                EXPECT_TRUE(found);
            }
        EXPECT_EQ(shapes, 1);
        adCloseFile(h);
    }
}

// An MLINE whose counts of parameters disagree with its runs is written to DWG by its runs: the
// file reads back whole, each count the length of its run.
TEST_F(KitDwg, AnMlineIsWrittenByItsRuns)
{
    const fs::path src = dir_ / "mline.dxf", dwg = dir_ / "mline.dwg";
    const std::string make =
        "/usr/bin/python3 -c \"import ezdxf,sys\nd=ezdxf.new('R2000');m=d.modelspace()\n"
        "m.add_mline([(0,0),(10,0),(10,5)])\nd.saveas(sys.argv[1])\" " + src.string();
    ASSERT_EQ(std::system(make.c_str()), 0);
    std::string f = bytes_of(src);
    const size_t at = f.find("\n 74\n2\n");
    ASSERT_NE(at, std::string::npos);
    f.replace(at, 7, "\n 74\n5\n");  // the first run has 2 values
    put(src, f);
    const auto items = [](AD_DB_HANDLE h) {
        std::vector<std::string> v;
        AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
        adStartEntityGet(l);
        AD_ENT_HDR hd;
        AD_ENT en;
        while (adGetEntity(l, &hd, &en))
            if (hd.enttype == AD_ENT_MLINE) {
                AD_VMADDR c = adStartBlobRead(en.mline.ldblob);
                adxdstru x;
                while (adReadExtendeddata(c, &x)) {
                    char b[120];
                    if (x.xddxfnumber >= 11 && x.xddxfnumber <= 13)
                        snprintf(b, sizeof b, "%d %g %g %g", x.xddxfnumber, x.xddata.xdpoint[0], x.xddata.xdpoint[1],
                                 x.xddata.xdpoint[2]);
                    else if (x.xddxfnumber == 74 || x.xddxfnumber == 75)
                        snprintf(b, sizeof b, "%d %d", x.xddxfnumber, x.xddata.xdint);
                    else
                        snprintf(b, sizeof b, "%d %.17g", x.xddxfnumber, x.xddata.xdreal);
                    v.push_back(b);
                }
                adEndBlobRead(c);
            }
        return v;
    };
    AD_DB_HANDLE h = adLoadFile(src.c_str(), 1);
    ASSERT_NE(h, 0);
    std::vector<std::string> want = items(h);
    ASSERT_EQ(want.size(), 3u * (3 + 2 * 2 + 2 * 2));
    ASSERT_EQ(want[3], "74 5");
    want[3] = "74 2";
    ASSERT_EQ(adSaveFile(h, dwg.c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    h = adLoadFile(dwg.c_str(), 1);
    ASSERT_NE(h, 0) << adErrorStr(aderror);
    EXPECT_EQ(items(h), want);
    adCloseFile(h);
}

// The drawing of one dimension of each kind (two ordinates, X and Y), each with its block.
std::string dims_fixture(const fs::path& out)
{
    return
        "/usr/bin/python3 -c \"import ezdxf,sys\nd=ezdxf.new('R2000');m=d.modelspace();s='Standard'\n"
        "m.add_linear_dim(base=(3,2),p1=(0,0),p2=(10,5),angle=30,dimstyle=s,dxfattribs={'insert':(1,2,0)}).render()\n"
        "a=m.add_aligned_dim(p1=(20,0),p2=(26,4),distance=2,text='A %1',dimstyle=s);a.dimension.dxf.dimtype=1\n"
        "a.render()\n"
        "m.add_angular_dim_2l(base=(45,5),line1=((40,0),(50,0)),line2=((40,1),(48,7)),dimstyle=s).render()\n"
        "m.add_diameter_dim(center=(60,0),radius=3,angle=45,dimstyle=s,dxfattribs={'leader_length':1.5}).render()\n"
        "m.add_radius_dim(center=(70,0),radius=2.5,angle=120,location=(68,4),dimstyle=s).render()\n"
        "m.add_angular_dim_3p(base=(82,6),center=(80,0),p1=(85,1),p2=(81,5),dimstyle=s).render()\n"
        "m.add_ordinate_x_dim(feature_location=(95,3),offset=(2,4),origin=(90,0),dimstyle=s).render()\n"
        "m.add_ordinate_y_dim(feature_location=(95,3),offset=(3,1),origin=(90,0),dimstyle=s,"
        "dxfattribs={'text_rotation':15}).render()\n"
        "d.saveas(sys.argv[1])\" " + out.string();
}

// Dimensions of every kind written by ezdxf, each with its block: the DWG the kit saves holds
// them by their kinds' types, which the independent reader reads with their blocks, points and
// texts, and the DXF the kit writes of that DWG, in release 13 and in release 12, gives ezdxf
// the values it wrote. An aligned dimension's rotation (group 50) has no place in the format
// and is not compared.
TEST_F(KitDwg, DimensionsOfEachKindKeepTheirValuesThroughDwg)
{
    const fs::path src = dir_ / "dims.dxf", dwg = dir_ / "dims.dwg", back = dir_ / "dims_back.dxf";
    ASSERT_EQ(std::system(dims_fixture(src).c_str()), 0);
    // Per dimension: flag, block, style, text, points 10 to 16, leader length, the rotation of
    // a rotated one, the text's rotation.
    const std::string show =
        "/usr/bin/python3 -c \"import ezdxf,sys\nfor e in ezdxf.readfile(sys.argv[1]).modelspace().query('DIMENSION'):\n"
        " d=e.dxf;k=d.dimtype&7;v=[d.dimtype,d.geometry,d.dimstyle,d.get('text','')]\n"
        " for a in ('defpoint','text_midpoint','insert','defpoint2','defpoint3','defpoint4','defpoint5'):\n"
        "  v+=['%.9g'%x for x in d.get(a,(0,0,0))]\n"
        " v+=['%.9g'%d.get('leader_length',0),'%.9g'%(d.get('angle',0) if k==0 else 0),'%.9g'%d.get('text_rotation',0)]\n"
        " print(' '.join(str(x) for x in v))\" ";
    // The independent reader's line of each, as its reading of the DWG writes it.
    const std::string items =
        "/usr/bin/python3 -c \"import ezdxf,sys\ng=lambda x:'0' if x==0 else '%.12g'%x\n"
        "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('DIMENSION'):\n"
        " d=e.dxf;print('DIMENSION %s : %s %s %s [%s] %s'%(d.handle,d.geometry,' '.join(g(x) for x in d.defpoint),"
        "' '.join(g(x) for x in list(d.text_midpoint)[:2]),d.get('text',''),d.dimstyle))\" ";
    int st = -1;
    const std::string want = dktest::run(show + src.string(), &st);
    ASSERT_EQ(st, 0) << want;
    std::set<int> kinds;
    {
        std::istringstream in(want);
        for (std::string l; std::getline(in, l);)
            kinds.insert(std::stoi(l) & 7);
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6})) << want;
    AD_DB_HANDLE h = adLoadFile(src.c_str(), 1);
    ASSERT_NE(h, 0);
    ASSERT_EQ(adSaveFile(h, dwg.c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    const std::string json = dktest::run(std::string("node ") + DK_ORACLES + "/dwg-read.mjs " + dwg.string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << json;
    EXPECT_NE(json.find("\"DIMENSION\":8"), std::string::npos) << json;
    std::istringstream lines(dktest::run(items + src.string(), nullptr));
    int n = 0;
    for (std::string l; std::getline(lines, l); n++)
        EXPECT_NE(json.find("\"" + json_text(l) + "\""), std::string::npos) << l << " in " << json;
    EXPECT_EQ(n, 8);
    h = adLoadFile(dwg.c_str(), 1);
    ASSERT_NE(h, 0) << adErrorStr(aderror);
    ASSERT_EQ(adSaveFile(h, back.c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 1);
    // Release 12 has dimensions too, without their subclasses.
    const fs::path back12 = dir_ / "dims_back12.dxf";
    ASSERT_EQ(adSaveFile(h, back12.c_str(), AD_DXF, AD_ACAD12, 0, 6, 1, 1), 1);
    adCloseFile(h);
    EXPECT_EQ(dktest::run(show + back.string(), nullptr), want);
    EXPECT_EQ(dktest::run(show + back12.string(), nullptr), want);
    // Both pass ezdxf's audit.
    const std::string audit = "/usr/bin/python3 -c \"import ezdxf,sys\nfor f in sys.argv[1:]:\n"
                              " a=ezdxf.readfile(f).audit();print(len(a.errors),len(a.fixes))\" ";
    EXPECT_EQ(dktest::run(audit + back.string() + " " + back12.string(), nullptr), "0 0\n0 0\n");
}

// Random damage inside the dimensions' objects of a DWG file, their CRCs made right again: each
// load fails cleanly or gives a drawing that closes.
TEST_F(KitDwg, DamagedDimensionsFailCleanly)
{
    const fs::path src = dir_ / "dims_fuzz.dxf", out = dir_ / "dims_fuzz.dwg", bad = dir_ / "dims_fuzzed.dwg";
    ASSERT_EQ(std::system(dims_fixture(src).c_str()), 0);
    AD_DB_HANDLE h = adLoadFile(src.c_str(), 1);
    ASSERT_NE(h, 0);
    ASSERT_EQ(adSaveFile(h, out.c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    const std::string good = bytes_of(out);
    std::vector<Piece> dims;
    for (const Piece& p : pieces_of(good)) {
        const uint8_t b0 = uint8_t(good[p.data]), b1 = uint8_t(good[p.data + 1]);
        const unsigned type = ((b0 & 0x3f) << 2) | (b1 >> 6);
        if ((b0 >> 6) == 1 && type >= 20 && type <= 26)
            dims.push_back(p);
    }
    ASSERT_EQ(dims.size(), 8u);
    std::mt19937 rng(23);
    const auto [loads, failures] = load_damaged(good, bad, 3, [&](std::string& s) {
        const Piece& p = dims[rng() % dims.size()];
        for (int k = 1 + int(rng() % 3); k > 0; k--) {
            const size_t i = p.data + 2 + rng() % (p.size - 2);
            s[i] = rng() % 4 == 0 ? char(rng()) : char(s[i] ^ (1 << (rng() % 8)));
        }
        put_le(s, p.data + p.size, crc_bits(s, p.crc_from, p.data + p.size - p.crc_from, 0xC0C1), 2);
    });
    EXPECT_GT(loads, 30);
    EXPECT_GT(failures, 0);
    nothing_open(out);
}

// The ACIS text of each kit entity by type, as adReadAcisString gives its lines.
std::map<int, std::vector<std::string>> acis_of(AD_DB_HANDLE h)
{
    std::map<int, std::vector<std::string>> out;
    AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
    adStartEntityGet(l);
    adenhdstru hd;
    adenunion en;
    static char line[AD_TEXTSTR];
    while (adGetEntity(l, &hd, &en) == 1) {
        if (hd.enttype != AD_ENT_REGION && hd.enttype != AD_ENT_SOLID3D && hd.enttype != AD_ENT_BODY)
            continue;
        EXPECT_EQ(en.region.version, 1);
        AD_VMADDR c = adStartBlobRead(en.region.ldblob);
        auto& v = out[hd.enttype];
        while (adReadAcisString(c, line))
            v.push_back(line);
        adEndBlobRead(c);
    }
    return out;
}

// A REGION, a SOLID3D and a BODY written by ezdxf with their ACIS text, one line longer than a
// DXF group holds: the same lines through the kit's DXF reader, its DWG, and the DXF it writes
// of that DWG, which ezdxf reads back as it wrote them.
TEST_F(KitDwg, AcisBodiesKeepTheirTextThroughDwg)
{
    const fs::path src = dir_ / "acis.dxf", dwg = dir_ / "acis.dwg", back = dir_ / "acis_back.dxf";
    const std::string make =
        "/usr/bin/python3 -c \"import ezdxf,sys\nd=ezdxf.new('R2000');m=d.modelspace()\n"
        "t=['400 0 1 0','16 ZORVAN Test 3.0 NT 24 Thu Dec 31 00:00:00 2026','1 9.9999999999999995e-07 1e-10',"
        "'body \\$-1 \\$1 \\$-1 \\$-1 #','point \\$-1 1.5 -2.25 ~ #']\n"
        "m.add_region().sat=t+['End-of-ACIS-data']\n"
        "m.add_3dsolid().sat=t+['x y'*200,'End-of-ACIS-data']\n"
        "m.add_body().sat=t[:3]+['End-of-ACIS-data']\n"
        "d.saveas(sys.argv[1])\" " + src.string();
    ASSERT_EQ(std::system(make.c_str()), 0);
    const std::string show =
        "/usr/bin/python3 -c \"import ezdxf,sys\nfor e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
        " print(e.dxftype(), e.dxf.version, '|'.join(e.sat))\" ";
    const std::string want = dktest::run(show + src.string(), nullptr);
    ASSERT_NE(want.find("3DSOLID 1 400 0 1 0|"), std::string::npos) << want;
    AD_DB_HANDLE h = adLoadFile(src.c_str(), 1);
    ASSERT_NE(h, 0);
    const auto lines = acis_of(h);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.at(AD_ENT_SOLID3D).size(), 7u);
    EXPECT_EQ(lines.at(AD_ENT_SOLID3D)[5].size(), 600u);
    EXPECT_EQ(lines.at(AD_ENT_REGION)[4], "point $-1 1.5 -2.25 ~ #");
    // An "A" is coded as a caret, which DXF writes "^ ".
    EXPECT_EQ(lines.at(AD_ENT_BODY)[1], "16 ZORVAN Test 3.0 NT 24 Thu Dec 31 00:00:00 2026");
    ASSERT_EQ(adSaveFile(h, dwg.c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    h = adLoadFile(dwg.c_str(), 1);
    ASSERT_NE(h, 0) << adErrorStr(aderror);
    EXPECT_EQ(acis_of(h), lines);
    ASSERT_EQ(adSaveFile(h, back.c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    EXPECT_EQ(dktest::run(show + back.string(), nullptr), want);
    int st = -1;
    const std::string json = dktest::run(std::string("node ") + DK_ORACLES + "/dwg-read.mjs " + dwg.string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << json;
    EXPECT_NE(json.find("\"3DSOLID\":1"), std::string::npos) << json;
}

// An MTEXT as the kit gives it: the text of its record and the pieces adReadMtextBlock reads.
struct Mtext {
    std::string record;
    std::vector<std::string> pieces;
    bool operator==(const Mtext&) const = default;
};
std::vector<Mtext> mtexts_of(AD_DB_HANDLE h)
{
    std::vector<Mtext> out;
    AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
    adStartEntityGet(l);
    adenhdstru hd;
    adenunion en;
    char piece[AD_TEXT];
    while (adGetEntity(l, &hd, &en) == 1) {
        if (hd.enttype != AD_ENT_MTEXT)
            continue;
        out.push_back({en.mtext.textstr, {}});
        if (!en.mtext.ldblob)
            continue;
        AD_VMADDR c = adStartBlobRead(en.mtext.ldblob);
        while (adReadMtextBlock(c, piece))
            out.back().pieces.push_back(piece);
        adEndBlobRead(c);
    }
    return out;
}

// The text groups (3, then 1) of each MTEXT of a DXF file, read line by line.
std::vector<std::vector<std::string>> mtext_groups(const fs::path& p)
{
    std::vector<std::vector<std::string>> out;
    std::ifstream f(p);
    std::string c, v;
    bool in = false;
    auto clean = [](std::string& s) {
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
    };
    while (std::getline(f, c) && std::getline(f, v)) {
        clean(c);
        clean(v);
        const int code = std::stoi(c);
        if (code == 0)
            in = false;
        if (code == 100 && v == "AcDbMText") {
            in = true;
            out.emplace_back();
        }
        if (in && (code == 3 || code == 1))
            out.back().push_back(v);
    }
    return out;
}

// MTEXTs that ezdxf writes of several lengths. One that fits a group has no pieces and its
// record holds it; a longer one gives its pieces as the file holds them through the kit's DXF
// reader and through its DWG (250 characters each), its record keeping the first part; the
// DXF written of that DWG gives ezdxf the whole texts.
TEST_F(KitDwg, AnMtextKeepsItsPiecesThroughDwg)
{
    const fs::path src = dir_ / "mtext.dxf", dwg = dir_ / "mtext.dwg", back = dir_ / "mtext_back.dxf",
                   texts = dir_ / "mtext.txt";
    const size_t lengths[] = {9, 250, 251, 697, 1500};
    const std::string alphabet = "Wall 12, door 3 % window; ";
    std::vector<std::string> want;
    {
        std::ofstream t(texts, std::ios::binary);
        for (const size_t n : lengths) {
            std::string s;
            for (size_t k = 0; k < n; k++)
                s += alphabet[(k * 7 + k / 5) % alphabet.size()];
            want.push_back(s);
            t << s << "\n";
        }
    }
    const std::string make =
        "/usr/bin/python3 -c \"import ezdxf,sys\nd=ezdxf.new('R2000');m=d.modelspace()\n"
        "for i,t in enumerate(open(sys.argv[2]).read().split(chr(10))[:-1]): m.add_mtext(t,dxfattribs={'insert':(0,i,0)})\n"
        "d.saveas(sys.argv[1])\" " + src.string() + " " + texts.string();
    ASSERT_EQ(std::system(make.c_str()), 0);
    const std::string show =
        "/usr/bin/python3 -c \"import ezdxf,sys\nfor e in ezdxf.readfile(sys.argv[1]).modelspace().query('MTEXT'):\n"
        " print(len(e.text), e.text)\" ";
    std::string shown;
    for (const std::string& s : want)
        shown += std::to_string(s.size()) + " " + s + "\n";
    ASSERT_EQ(dktest::run(show + src.string(), nullptr), shown);
    const auto groups = mtext_groups(src);
    ASSERT_EQ(groups.size(), std::size(lengths));

    AD_DB_HANDLE h = adLoadFile(src.c_str(), 1);
    ASSERT_NE(h, 0);
    const std::vector<Mtext> read = mtexts_of(h);
    ASSERT_EQ(read.size(), std::size(lengths));
    for (size_t i = 0; i < read.size(); i++) {
        SCOPED_TRACE(lengths[i]);
        EXPECT_EQ(read[i].record, want[i].substr(0, AD_TEXTSTR - 1));
        if (lengths[i] <= 250) {
            EXPECT_EQ(groups[i].size(), 1u);
            EXPECT_TRUE(read[i].pieces.empty());
            continue;
        }
        EXPECT_EQ(read[i].pieces, groups[i]);
        ASSERT_EQ(read[i].pieces.size(), (lengths[i] + 249) / 250);
        for (size_t k = 0; k < read[i].pieces.size(); k++)
            EXPECT_EQ(read[i].pieces[k], want[i].substr(250 * k, 250));
    }
    ASSERT_EQ(adSaveFile(h, dwg.c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    h = adLoadFile(dwg.c_str(), 1);
    ASSERT_NE(h, 0) << adErrorStr(aderror);
    EXPECT_EQ(mtexts_of(h), read);
    ASSERT_EQ(adSaveFile(h, back.c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    EXPECT_EQ(dktest::run(show + back.string(), nullptr), shown);
    EXPECT_EQ(mtext_groups(back), groups);
    int st = -1;
    const std::string json = dktest::run(std::string("node ") + DK_ORACLES + "/dwg-read.mjs " + dwg.string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << json;
    EXPECT_NE(json.find("\"MTEXT\":5"), std::string::npos) << json;
}

// Every object of a drawing as its record shows it: kind, handle, then per kind its items with
// their handles, reactors, entries, class, data size and object ids.
std::vector<std::string> object_records(AD_DB_HANDLE h)
{
    std::vector<std::string> out;
    const auto hex = [](const AD_OBJHANDLE x) {
        uint64_t v = 0;
        for (int i = 0; i < 8; i++)
            v = (v << 8) | x[i];
        char b[20];
        std::snprintf(b, sizeof b, "%llX", static_cast<unsigned long long>(v));
        return std::string(b);
    };
    const auto handles = [&](AD_VMADDR blob, int (*read)(AD_VMADDR, AD_OBJHANDLE)) {
        std::string t;
        AD_VMADDR c = adStartBlobRead(blob);
        AD_OBJHANDLE x;
        while (read(c, x))
            t += " " + hex(x);
        adEndBlobRead(c);
        return t;
    };
    adStartObjectGet(h);
    char name[AD_NAME];
    AD_OBJHANDLE oh;
    for (int k; (k = adNextObjectType(h)) != 0;) {
        std::string l;
        if (k == AD_OBJ_DICTIONARY) {
            addictstru d;
            EXPECT_EQ(adGetDictionaryObject(h, name, oh, &d), 1);
            l = "DICTIONARY " + hex(d.objhandle) + " items";
            AD_VMADDR c = adStartBlobRead(d.itemblob);
            char item[AD_TEXT];
            while (adReadDictionaryItem(c, item, oh))
                l += std::string(" ") + item + "=" + hex(oh);
            adEndBlobRead(c);
            l += " reactors" + handles(d.reactorblob, adReadDictionaryReactor);
        } else if (k == AD_OBJ_GROUP) {
            adgroupstru g;
            EXPECT_EQ(adGetGroup(h, name, oh, &g), 1);
            l = "GROUP " + hex(g.objhandle) + " " + g.description + " " + std::to_string(g.unnamed) + " " +
                std::to_string(g.selectable) + handles(g.entryblob, adReadGroupEntryHandle);
        } else if (k == AD_OBJ_ZOMBIE) {
            adzombieobjstru z;
            EXPECT_EQ(adGetZombieObject(h, name, oh, &z), 1);
            l = std::string(z.dxfname) + " " + hex(z.objhandle) + " class " + std::to_string(z.classid) + " reactors" +
                handles(z.reactorblob, adReadZombieObjectReactor) + " bits " + std::to_string(z.databits) + " ids" +
                handles(z.objidblob, adReadZombieObjectReactor);
        } else {
            EXPECT_EQ(adGetMlstyle(h, name, oh), 1);
            l = "MLSTYLE";
        }
        out.push_back(l);
    }
    return out;
}

// A drawing written by hand with a dictionary of a soft and a hard owned item, a group, a record
// with a 2D and a 3D point and a handle, and an object of a class of its own with reactors, an
// extension dictionary and 2D points: the same records through the kit's DWG, in the same order,
// and again through the DXF the kit writes of that DWG.
TEST_F(KitDwg, ObjectsKeepTheirRecordsThroughDwg)
{
    const char* g[] = {
        "0", "SECTION", "2", "CLASSES", "0", "CLASS", "1", "ZV_THING", "2", "ZvDbThing", "3", "ZvApp", "90", "0",
        "280", "0", "281", "0", "0", "ENDSEC",
        "0", "SECTION", "2", "ENTITIES", "0", "LINE", "5", "20", "330", "1F", "100", "AcDbEntity", "8", "0", "100",
        "AcDbLine", "10", "0", "20", "0", "30", "0", "11", "1", "21", "1", "31", "0", "0", "ENDSEC",
        "0", "SECTION", "2", "OBJECTS",
        "0", "DICTIONARY", "5", "30", "330", "0", "100", "AcDbDictionary", "3", "ACAD_GROUP", "350", "31", "3", "THING",
        "360", "32", "3", "DATA", "350", "33",
        "0", "DICTIONARY", "5", "31", "102", "{ACAD_REACTORS", "330", "30", "102", "}", "330", "30", "100",
        "AcDbDictionary", "3", "G", "350", "34",
        "0", "ZV_THING", "5", "32", "102", "{ACAD_REACTORS", "330", "30", "102", "}", "102", "{ACAD_XDICTIONARY", "360",
        "35", "102", "}", "330", "30", "100", "ZvDbThing", "1", "ab", "10", "1.5", "20", "-2", "40", "0.25", "90",
        "7", "340", "20", "100", "ZvDbMore", "290", "1", "330", "31",
        "0", "XRECORD", "5", "33", "330", "30", "100", "AcDbXrecord", "280", "1", "1", "first", "10", "1", "20", "2",
        "30", "3", "70", "7", "340", "20",
        "0", "GROUP", "5", "34", "102", "{ACAD_REACTORS", "330", "31", "102", "}", "330", "31", "100", "AcDbGroup",
        "300", "one line", "70", "0", "71", "1", "340", "20",
        "0", "DICTIONARY", "5", "35", "330", "32", "100", "AcDbDictionary",
        "0", "ENDSEC", "0", "EOF"};
    std::string t;
    for (const char* x : g)
        t += std::string(x) + "\n";
    const fs::path src = dir_ / "objects.dxf", dwg = dir_ / "objects.dwg", back = dir_ / "objects_back.dxf";
    put(src, t);
    AD_DB_HANDLE h = adLoadFile(src.c_str(), 1);
    ASSERT_NE(h, 0) << adErrorStr(aderror);
    const std::vector<std::string> want = object_records(h);
    ASSERT_EQ(want.size(), 6u);
    EXPECT_EQ(want[0], "DICTIONARY 30 items ACAD_GROUP=31 THING=32 DATA=33 reactors");
    // "ab" 2 + 5, three reals 3 × 10, 90 2 + 4, 290 2 + 1; markers are not data, handles are ids.
    EXPECT_EQ(want[2], "ZV_THING 32 class 500 reactors 30 bits " + std::to_string(8 * 46) + " ids 20 31");
    EXPECT_EQ(want[4], "GROUP 34 one line 0 1 20");
    ASSERT_EQ(adSaveFile(h, dwg.c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    h = adLoadFile(dwg.c_str(), 1);
    ASSERT_NE(h, 0) << adErrorStr(aderror);
    EXPECT_EQ(object_records(h), want);
    ASSERT_EQ(adSaveFile(h, back.c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    h = adLoadFile(back.c_str(), 1);
    ASSERT_NE(h, 0) << adErrorStr(aderror);
    EXPECT_EQ(object_records(h), want);
    adCloseFile(h);
    // The DXF of the DWG holds the hard owned item and the extension dictionary as they were.
    const std::string b = bytes_of(back);
    EXPECT_NE(b.find("\n3\nTHING\n360\n32\n"), std::string::npos);
    EXPECT_NE(b.find("{ACAD_XDICTIONARY\n360\n35\n102\n}\n"), std::string::npos);
    int st = -1;
    const std::string json = dktest::run(std::string("node ") + DK_ORACLES + "/dwg-read.mjs " + dwg.string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << json;
    EXPECT_NE(json.find("\"DICTIONARY\":3"), std::string::npos) << json;
    EXPECT_NE(json.find("\"XRECORD\":1"), std::string::npos) << json;
}

}  // namespace
