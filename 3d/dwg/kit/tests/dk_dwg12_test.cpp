// Release 12 DWG files of the kit: each fixture saved as release 12 reads back through our reader
// entity by entity and through an independent reader (libredwg's web build under node); one
// entity is checked against its layout written out by hand; damaged files and failed saves.
#include "dk_dump.h"
#include "dk_oracles.h"
#include "dk_store.h"
#include "dw_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using dktest::bytes_of;
using dktest::put;

uint32_t le(const std::string& s, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; i--)
        v = (v << 8) | uint8_t(s[at + size_t(i)]);
    return v;
}
void set_le(std::string& s, size_t at, int n, uint32_t v)
{
    for (int i = 0; i < n; i++)
        s[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
}

bool libredwg_installed()
{
    return fs::exists(fs::path(DK_ORACLES) / "node_modules" / "@mlightcad" / "libredwg-web");
}

// Text as dwg-read.mjs writes it inside a JSON string: its backslashes doubled.
std::string json_text(const std::string& s)
{
    std::string out;
    for (char c : s)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

// "KIND : values" of a dump line, without its handle, layer, line type and colour.
std::string kind_and_values(const std::string& l)
{
    const size_t colon = l.find(" : ");
    return l.substr(0, l.find(' ')) + (colon == std::string::npos ? "" : l.substr(colon));
}

// The kinds a release 12 DWG file holds.
const std::set<std::string> kR12Kinds = {"LINE",  "POINT",  "CIRCLE",   "ARC",    "TEXT",   "SOLID",
                                         "TRACE", "3DFACE", "SHAPE",    "INSERT", "ATTRIB", "ATTDEF",
                                         "POLYLINE", "VERTEX", "SEQEND"};

class KitDwg12 : public dktest::FixtureSuite<KitDwg12> {
public:
    static constexpr const char* kPrefix = "dkdwg12";

protected:
    void SetUp() override
    {
        unsetenv("DWGKIT_FAIL");
        ASSERT_FALSE(dir_.empty());
        ASSERT_EQ(adInitAd2(16, 0, 0, 0, 0, &adct), 1);
    }
    void TearDown() override
    {
        unsetenv("DWGKIT_FAIL");
        adCloseAd2();
    }

    // The fixture's dump, and the notes of its release 12 save into out.
    std::vector<std::string> save12(const std::string& name, const fs::path& out, std::vector<std::string>* notes)
    {
        const AD_DB_HANDLE h = adLoadFile((dir_ / (name + ".dxf")).c_str(), 1);
        EXPECT_NE(h, 0) << name;
        if (!h)
            return {};
        std::vector<std::string> d = dktest::dump(h);
        EXPECT_EQ(adSaveFile(h, out.c_str(), AD_DWG, AD_ACAD12, 0, 6, 1, 1), 1) << adErrorStr(aderror);
        if (notes)
            *notes = *dk::save_notes(h);
        adCloseFile(h);
        return d;
    }
    static std::vector<std::string> dump_of(const fs::path& p) { return dktest::dump_of(p); }
};

const char* const kFixtures[] = {"r12", "r12_nohandles", "r2000", "r2018"};

std::multiset<std::string> layers(const dktest::Parts& p)
{
    std::multiset<std::string> out;
    for (const std::string& t : p.tables)
        if (t.compare(0, 6, "LAYER ") == 0)
            out.insert(t);
    return out;
}

void same_lines(const std::vector<std::string>& got, const std::vector<std::string>& want, const std::string& what)
{
    EXPECT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < std::min(got.size(), want.size()); i++)
        EXPECT_EQ(got[i], want[i]) << what << " line " << i;
}

// The file says release 12; our reader gives back every layer, block and model-space entity
// with its layer, line type, colour, values and extended data. The release 12 fixtures come back whole; of the
// newer ones every entity of a kind release 12 holds comes back, and the notes name what was
// left out.
TEST_F(KitDwg12, FixturesComeBackEntityByEntity)
{
    for (const char* name : kFixtures) {
        const fs::path out = dir_ / (std::string(name) + "_12.dwg");
        std::vector<std::string> notes;
        const std::vector<std::string> before = save12(name, out, &notes);
        ASSERT_FALSE(before.empty()) << name;
        EXPECT_EQ(bytes_of(out).substr(0, 6), "AC1009") << name;
        for (const std::string& n : notes)
            EXPECT_EQ(n.find("release 13"), std::string::npos) << n;
        const std::vector<std::string> after = dump_of(out);
        ASSERT_FALSE(after.empty()) << name;
        const dktest::Parts src = dktest::parts(dktest::without_handles(before));
        const dktest::Parts back = dktest::parts(dktest::without_handles(after));
        EXPECT_EQ(layers(back), layers(src)) << name;
        const bool release12 = std::string(name).compare(0, 3, "r12") == 0;
        if (release12) {
            same_lines(back.model, src.model, name);
            EXPECT_EQ(back.blocks.size(), src.blocks.size()) << name;
            for (const auto& [head, lines] : src.blocks) {
                ASSERT_TRUE(back.blocks.count(head)) << name << ": " << head;
                same_lines(back.blocks.at(head), lines, name + std::string(" ") + head);
            }
            continue;
        }
        std::multiset<std::string> got(back.model.begin(), back.model.end());
        std::set<std::string> left_out;
        for (const std::string& l : src.model) {
            const std::string kind = l.substr(0, l.find(' '));
            if (!kR12Kinds.count(kind)) {
                left_out.insert(kind);
                continue;
            }
            auto it = got.find(l);
            EXPECT_NE(it, got.end()) << name << ": " << l;
            if (it != got.end())
                got.erase(it);
        }
        for (const std::string& kind : left_out) {
            const std::string shown = kind == "XLINE" || kind == "RAY" ? "XLINE or RAY" : kind;
            bool said = false;
            for (const std::string& n : notes)
                said = said || n.find(shown) != std::string::npos;
            EXPECT_TRUE(said) << name << ": " << kind << " left out without a note";
        }
    }
}

// The independent reader reads each release 12 file without error: its release, the layers,
// the model-space counts of the kinds both name alike, and the lines, points, circles, texts
// and faces with their values as our reader gives them.
TEST_F(KitDwg12, TheIndependentReaderReadsEachFile)
{
    DK_NEEDS_ORACLE(libredwg_installed(), "libredwg's web build (npm ci in " << DK_ORACLES << ")");
    for (const char* name : kFixtures) {
        const fs::path out = dir_ / (std::string(name) + "_o12.dwg");
        save12(name, out, nullptr);
        const std::vector<std::string> after = dump_of(out);
        int st = -1;
        const std::string json =
            dktest::run(std::string("node ") + DK_ORACLES + "/dwg-read.mjs " + out.string() + " 2>&1", &st);
        ASSERT_EQ(st, 0) << name << ": " << json;
        // Not even a warning (the extended data of the point 7,7,7 among others).
        EXPECT_EQ(json.find("warning"), std::string::npos) << name << ": " << json;
        EXPECT_NE(json.find("\"version\":\"AC1009\""), std::string::npos) << json;
        std::string upper = json;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        const dktest::Parts back = dktest::parts(after);
        for (const std::string& t : layers(back)) {
            const std::string layer = t.substr(6, t.find(' ', 6) - 6);
            EXPECT_NE(upper.find("\"" + layer + "\""), std::string::npos) << name << ": " << layer;
        }
        // The oracle's items without their handles.
        std::multiset<std::string> items;
        const size_t from = json.find("\"items\":[");
        ASSERT_NE(from, std::string::npos) << json;
        for (size_t at = json.find('"', from + 9); at != std::string::npos && json[at - 1] != ']';) {
            const size_t end = json.find('"', at + 1);
            const std::string item = json.substr(at + 1, end - at - 1);
            const size_t sp = item.find(' ');
            items.insert(item.substr(0, sp) + item.substr(item.find(" :")));
            at = json.find_first_of("\"]", end + 1);
            if (at != std::string::npos && json[at] == ']')
                break;
        }
        std::map<std::string, int> counts;
        for (const std::string& l : back.model) {
            const std::string kind = l.substr(0, l.find(' '));
            counts[kind]++;
            if (kind != "LINE" && kind != "POINT" && kind != "CIRCLE" && kind != "TEXT" && kind != "3DFACE")
                continue;
            std::string values = kind_and_values(l);
            values = values.substr(0, values.find(" |"));
            if (kind == "TEXT")
                values = "TEXT : " + values.substr(values.find(" ["), values.rfind(']') - values.find(" [") + 1).substr(1);
            std::string escaped;
            for (char c : values)
                escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
            auto it = items.find(escaped);
            EXPECT_NE(it, items.end()) << name << ": " << escaped << " in " << json;
            if (it != items.end())
                items.erase(it);
        }
        for (const char* kind : {"LINE", "POINT", "CIRCLE", "ARC", "TEXT", "SOLID", "3DFACE", "INSERT"}) {
            if (!counts.count(kind))
                continue;
            const std::string want = "\"" + std::string(kind) + "\":" + std::to_string(counts[kind]);
            EXPECT_NE(json.find(want), std::string::npos) << name << ": " << want << " in " << json;
        }
    }
}

// The numbers and words of a dump line, its handle and colour left out.
std::vector<std::string> words(const std::string& l)
{
    std::vector<std::string> w;
    std::istringstream in(l);
    for (std::string x; in >> x;)
        w.push_back(x);
    if (w.size() > 4) {
        w.erase(w.begin() + 4);  // the colour
        w.erase(w.begin() + 1);  // the handle
    }
    return w;
}
// The same word, or the same number, or for an angle the number in radians (libredwg's DXF of a
// release 12 drawing gives its angles as the DWG holds them).
bool same_word(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    char* ea = nullptr;
    char* eb = nullptr;
    const double x = std::strtod(a.c_str(), &ea), y = std::strtod(b.c_str(), &eb);
    if (*ea || *eb || a.empty() || b.empty())
        return false;
    return std::fabs(x - y) < 1e-9 || std::fabs(x - y * 180 / M_PI) < 1e-8;
}

// Each entity kind in a drawing of its own, saved as release 12: our reader gives it back whole,
// with its layer, line type, colour, values and extended data; libredwg reads the file without a
// warning, with its count of the kind and its values where its reader prints them; libredwg's
// DXF of the file, read by ezdxf, has the entity with its layer, line type and values. That DXF
// holds no colours and none of the vertices of a release 12 polyline (libredwg's writer leaves
// them out), so colours are compared by our reader and vertices by ours and libredwg's own.
TEST_F(KitDwg12, EachKindReadsBackThroughOursAndLibredwg)
{
    DK_NEEDS_ORACLE(libredwg_installed(), "libredwg's web build (npm ci in " << DK_ORACLES << ")");
    const fs::path kinds = dir_ / "kinds";
    fs::create_directories(kinds);
    int st = -1;
    const std::string made = dktest::run(dktest::oracle() + " kinds " + kinds.string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << made;
    const struct {
        const char* name;
        const char* json;  // libredwg's name of the kind in its counts, "" where it counts none
    } cases[] = {{"line", "LINE"},           {"point", "POINT"},       {"circle", "CIRCLE"},
                 {"arc", "ARC"},             {"text", "TEXT"},         {"solid", "SOLID"},
                 {"trace", ""},              {"3dface", "3DFACE"},     {"insert", "INSERT"},
                 {"attrib", "INSERT"},       {"polyline2d", "POLYLINE2D"}, {"bulges", "POLYLINE2D"},
                 {"polyline3d", "POLYLINE3D"}, {"mesh", ""},           {"polyface", ""},
                 {"xdata", "LINE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path src = kinds / (std::string(c.name) + ".dxf"), out = kinds / (std::string(c.name) + ".dwg");
        std::vector<std::string> notes;
        const AD_DB_HANDLE h = adLoadFile(src.c_str(), 1);
        ASSERT_NE(h, 0) << adErrorStr(aderror);
        const std::vector<std::string> before = dktest::dump(h);
        ASSERT_EQ(adSaveFile(h, out.c_str(), AD_DWG, AD_ACAD12, 0, 6, 1, 1), 1) << adErrorStr(aderror);
        EXPECT_EQ(*dk::save_notes(h), std::vector<std::string>{});
        adCloseFile(h);
        ASSERT_EQ(bytes_of(out).substr(0, 6), "AC1009");
        // Ours.
        const dktest::Parts a = dktest::parts(dktest::without_handles(before));
        const dktest::Parts b = dktest::parts(dktest::without_handles(dump_of(out)));
        EXPECT_EQ(layers(b), layers(a));
        same_lines(b.model, a.model, c.name);
        EXPECT_EQ(b.blocks, a.blocks);
        ASSERT_FALSE(a.model.empty());
        // libredwg's reader.
        const std::string json =
            dktest::run(std::string("node ") + DK_ORACLES + "/dwg-read.mjs " + out.string() + " 2>&1", &st);
        ASSERT_EQ(st, 0) << json;
        EXPECT_EQ(json.find("warning"), std::string::npos) << json;
        if (*c.json) {
            EXPECT_NE(json.find("\"entities\":{\"" + std::string(c.json) + "\":1}"), std::string::npos) << json;
        }
        const std::string& first = a.model.front();
        const std::string kind = first.substr(0, first.find(' '));
        std::string values = first.substr(first.find(" : ") + 3);
        values = values.substr(0, values.find(" |"));
        if (kind == "TEXT")
            values = values.substr(values.find('['));
        if (kind == "INSERT")
            values = values.substr(values.find(' '));  // libredwg names no block of a release 12 insert
        if (kind == "LINE" || kind == "POINT" || kind == "CIRCLE" || kind == "TEXT" || kind == "3DFACE" ||
            kind == "INSERT") {
            EXPECT_NE(json.find(" : " + json_text(values) + "\""), std::string::npos) << values << " in " << json;
        }
        // libredwg's DXF, read by ezdxf.
        const fs::path conv = kinds / (std::string(c.name) + "_libredwg.dxf");
        const std::string said =
            dktest::run(std::string("node ") + DK_ORACLES + "/dwg-dxf.mjs " + out.string() + " " + conv.string() + " 2>&1", &st);
        ASSERT_EQ(st, 0) << said;
        EXPECT_EQ(said, "");
        const std::string check = dktest::run(dktest::oracle() + " check " + src.string() + " " + conv.string() + " 2>&1", &st);
        ASSERT_EQ(st, 0) << check;
        // The entities of each file, model and paper space together (libredwg's DXF puts an
        // entity with extended data in paper space), without vertices and ends.
        std::vector<std::vector<std::string>> files;
        bool entities = false;
        for (const std::string& l : dktest::split_lines(check)) {
            if (l.compare(0, 5, "FILE ") == 0) {
                files.emplace_back();
                entities = false;
            } else if (l == "MODEL") {
                entities = true;
            } else if (entities && l != "PAPER" && l.compare(0, 7, "VERTEX ") != 0 && l.compare(0, 7, "SEQEND ") != 0) {
                files.back().push_back(l);
            }
        }
        ASSERT_EQ(files.size(), 2u) << check;
        ASSERT_EQ(files[1].size(), files[0].size()) << check;
        for (size_t i = 0; i < files[0].size(); i++) {
            // The entity's words, and of its extended data the values libredwg gives: it names
            // neither the application nor the layer of a release 12 item.
            auto cut = [](const std::string& l, std::vector<std::string>& xd) {
                const size_t bar = l.find(" |");
                if (bar != std::string::npos)
                    for (const std::string& w : words("x x x x x " + l.substr(bar + 2)))
                        if (w.compare(0, 5, "1001=") != 0 && w.compare(0, 5, "1003=") != 0 && w.find('=') != std::string::npos)
                            xd.push_back(w);
                return words(l.substr(0, bar));
            };
            std::vector<std::string> xa, xb;
            const std::vector<std::string> wa = cut(files[0][i], xa), wb = cut(files[1][i], xb);
            ASSERT_EQ(wa.size(), wb.size()) << files[0][i] << " / " << files[1][i];
            for (size_t k = 0; k < wa.size(); k++)
                EXPECT_TRUE(same_word(wa[k], wb[k])) << files[0][i] << " / " << files[1][i];
            EXPECT_EQ(xa, xb) << files[0][i] << " / " << files[1][i];
        }
    }
}

// CRC-16 with the reflected polynomial 0xA001 from 0xC0C1, bit by bit.
uint16_t crc_bits(const std::string& s, uint16_t crc = 0xC0C1)
{
    for (unsigned char ch : s) {
        crc ^= ch;
        for (int k = 0; k < 8; k++)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}
std::string rd(double d)
{
    std::string s(8, '\0');
    uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; i++)
        s[size_t(i)] = char(uint8_t(u >> (8 * i)));
    return s;
}

// The first model-space entity of the release 12 fixture, LINE 0,0,0 to 10.125,5.5,0.1 on the
// third layer (WALLS) in colour 1, laid out by hand: type, flags (colour), size, layer index,
// options, colour, the two points, the CRC; the file's header and the layer table's locator.
TEST_F(KitDwg12, ALineIsLaidOutAsTheFormatSays)
{
    const fs::path out = dir_ / "line_12.dwg";
    save12("r12", out, nullptr);
    const std::string f = bytes_of(out);
    ASSERT_GT(f.size(), 0x6BFu + 16);
    EXPECT_EQ(f.substr(0, 6), "AC1009");
    const uint32_t es = le(f, 0x14, 4);
    std::string line;
    line += '\x01';  // LINE
    line += '\x01';  // the colour follows
    line += std::string("\x3B\x00", 2);  // 59 bytes with the CRC
    line += std::string("\x02\x00", 2);  // layer 2
    line += std::string("\x00\x00", 2);  // no options
    line += '\x01';
    for (double v : {0.0, 0.0, 0.0, 10.125, 5.5, 0.1})
        line += rd(v);
    const uint16_t crc = crc_bits(line);
    line += char(crc & 0xFF);
    line += char(crc >> 8);
    ASSERT_EQ(line.size(), 59u);
    EXPECT_EQ(f.substr(es, line.size()), line);
    // The header CRC, before the entities' sentinel.
    EXPECT_EQ(le(f, es - 18, 2), crc_bits(f.substr(0, es - 18)));
    // The layer table: entries of 39 bytes, five of them, after its sentinel, each with its CRC.
    EXPECT_EQ(le(f, 0x36, 2), 39u);
    EXPECT_EQ(le(f, 0x38, 2), 5u);
    const uint32_t at = le(f, 0x3C, 4);
    for (unsigned i = 0; i < 5; i++)
        EXPECT_EQ(le(f, at + 39 * i + 37, 2), crc_bits(f.substr(at + 39 * i, 37))) << i;
    EXPECT_EQ(f.substr(at + 1, 2), std::string("0\0", 2));
    EXPECT_EQ(f.substr(at + 2 * 39 + 1, 5), "WALLS");
}

// One entity of each of several kinds laid out by hand as the format describes it: type, flags
// (1 the colour follows), size with the CRC, layer index (2 is PARTS), options (each kind's
// optional fields), the colour, the kind's fields, the CRC.
TEST_F(KitDwg12, EntitiesOfSeveralKindsAreLaidOutAsTheFormatSays)
{
    const fs::path kinds = dir_ / "laid";
    fs::create_directories(kinds);
    int st = -1;
    const std::string made = dktest::run(dktest::oracle() + " kinds " + kinds.string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << made;
    auto doubles = [](std::initializer_list<double> v) {
        std::string b;
        for (double d : v)
            b += rd(d);
        return b;
    };
    auto rs = [](unsigned v) { return std::string(1, char(v & 0xFF)) + char(v >> 8); };
    const struct {
        const char* name;
        unsigned type, flags, layer, options;
        std::string fields;  // the colour when the flags say so, then the kind's own
    } cases[] = {
        {"line", 1, 1, 2, 0, "\x03" + doubles({1, 2, 3, 4, 5, 6})},
        {"point", 2, 0, 2, 0, doubles({1.5, -2.25, 3})},
        {"circle", 3, 1, 0, 2, "\x05" + doubles({1, 2, 3, 5})},  // options 2: its Z follows
        {"solid", 11, 0, 2, 0, doubles({0, 0, 1, 0, 0, 1, 1, 1})},
        {"trace", 9, 0, 0, 0, doubles({2, 0, 3, 0, 2, 1, 3, 1})},
        {"3dface", 22, 0, 0, 1, doubles({0, 0, 0, 1, 0, 1, 0, 1, 2, 1, 1, 3}) + rs(5)},  // options 1: edges
    };
    for (const auto& c : cases) {
        const fs::path src = kinds / (std::string(c.name) + ".dxf"), out = kinds / (std::string(c.name) + ".dwg");
        const AD_DB_HANDLE h = adLoadFile(src.c_str(), 1);
        ASSERT_NE(h, 0) << c.name;
        ASSERT_EQ(adSaveFile(h, out.c_str(), AD_DWG, AD_ACAD12, 0, 6, 1, 1), 1) << c.name;
        adCloseFile(h);
        const std::string f = bytes_of(out);
        const uint32_t es = le(f, 0x14, 4), ee = le(f, 0x18, 4);
        std::string e = std::string(1, char(c.type)) + char(c.flags);
        const unsigned size = unsigned(8 + c.fields.size() + 2);
        e += rs(size) + rs(c.layer) + rs(c.options) + c.fields;
        const uint16_t crc = crc_bits(e);
        e += rs(crc);
        EXPECT_EQ(ee - es, e.size()) << c.name;
        EXPECT_EQ(f.substr(es, e.size()), e) << c.name;
    }
}

// Damaged release 12 files fail to load with an error and leave no drawing open: cut files,
// flipped bytes everywhere, counts and sizes set huge.
TEST_F(KitDwg12, DamagedFilesAreRefusedCleanly)
{
    const fs::path out = dir_ / "good_12.dwg";
    save12("r12", out, nullptr);
    const std::string good = bytes_of(out);
    ASSERT_GT(good.size(), 0x800u);
    // The handle the next load takes: a refused file must not take it.
    const AD_DB_HANDLE first = adLoadFile(out.c_str(), 1);
    ASSERT_NE(first, 0);
    adCloseFile(first);
    const uint32_t es = le(good, 0x14, 4);
    struct Case {
        std::string name, bytes;
    };
    std::vector<Case> cases;
    for (size_t n : {size_t(0), size_t(6), size_t(0x5E), size_t(0x6BD), size_t(es), good.size() / 2, good.size() - 1})
        cases.push_back({"cut at " + std::to_string(n), good.substr(0, n)});
    cases.push_back({"header only", std::string("AC1009") + std::string(200, '\0')});
    auto with = [&](const std::string& name, size_t at, int n, uint32_t v) {
        std::string s = good;
        set_le(s, at, n, v);
        cases.push_back({name, s});
    };
    with("entities end huge", 0x18, 4, 0x7FFFFFF0);
    with("entities start past the end", 0x14, 4, uint32_t(good.size() + 100));
    with("blocks size huge", 0x20, 4, 0x40FFFFFF);
    with("layer count huge", 0x38, 2, 0x7FFF);
    with("layer entry size huge", 0x36, 2, 0xFFFF);
    with("first entity's size huge", es + 2, 2, 0xFFFF);
    with("first entity's size small", es + 2, 2, 4);
    with("extras past the end", 0x24, 4, 0xFFFFFF00);
    std::mt19937 rng(12);
    for (size_t i = 0; i < good.size(); i += 1 + rng() % 37) {
        std::string s = good;
        s[i] = char(s[i] ^ (1 << (rng() % 8)));
        cases.push_back({"byte " + std::to_string(i) + " flipped", s});
    }
    const fs::path bad = dir_ / "bad_12.dwg";
    for (const Case& c : cases) {
        put(bad, c.bytes);
        const AD_DB_HANDLE h = adLoadFile(bad.c_str(), 1);
        EXPECT_EQ(h, 0) << c.name;
        if (h) {
            adCloseFile(h);
            continue;
        }
        EXPECT_NE(aderror, AD_OK) << c.name;
        EXPECT_NE(aderror, AD_ERR_RELEASE) << c.name;
    }
    const AD_DB_HANDLE again = adLoadFile(out.c_str(), 1);
    EXPECT_EQ(again, first);
    adCloseFile(again);
}

// Damage behind right CRCs reaches the parsers: a changed byte in an entity, its CRC made right
// again, and in a table entry the same. Each file loads or is refused with an error, and
// nothing is read out of bounds (the sanitizers watch).
TEST_F(KitDwg12, DamageBehindRightCrcsReachesTheParsers)
{
    const fs::path out = dir_ / "crc_12.dwg";
    save12("r12", out, nullptr);
    const std::string good = bytes_of(out);
    // Every entity of the two sections and every table entry: where it starts, its size.
    std::vector<std::pair<size_t, size_t>> parts;
    const uint32_t es = le(good, 0x14, 4), ee = le(good, 0x18, 4), bs = le(good, 0x1C, 4),
                   be = bs + (le(good, 0x20, 4) & 0xFFFFFF);
    for (auto [from, to] : {std::pair{es, ee}, std::pair{bs, be}})
        for (size_t at = from; at < to;) {
            const size_t n = le(good, at + 2, 2);
            ASSERT_GE(n, 10u);
            parts.emplace_back(at, n);
            at += n;
        }
    for (size_t loc : {0x2C, 0x36, 0x40, 0x4A, 0x54, 0x3EF, 0x500, 0x512, 0x522})
        for (uint32_t i = 0, n = le(good, loc + 2, 2), size = le(good, loc, 2), at = le(good, loc + 6, 4); i < n; i++)
            parts.emplace_back(at + i * size, size);
    ASSERT_GT(parts.size(), 100u);
    std::mt19937 rng(1212);
    const fs::path bad = dir_ / "crc_bad_12.dwg";
    int loaded = 0, refused = 0;
    for (int round = 0; round < 600; round++) {
        const auto [at, n] = parts[rng() % parts.size()];
        std::string s = good;
        // Not the type and size of an entity: a new size would move the CRC.
        const size_t k = at + 4 + rng() % (n - 6);
        s[k] = char(rng() % 4 == 0 ? 0xFF : rng());
        const uint16_t crc = crc_bits(s.substr(at, n - 2));
        s[at + n - 2] = char(crc & 0xFF);
        s[at + n - 1] = char(crc >> 8);
        put(bad, s);
        const AD_DB_HANDLE h = adLoadFile(bad.c_str(), 1);
        if (h) {
            loaded++;
            dktest::dump(h);
            adCloseFile(h);
        } else {
            refused++;
            EXPECT_NE(aderror, AD_OK);
        }
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// A failed release 12 save reports failure, and the file that was there stays byte for byte,
// with no partial file beside it.
TEST_F(KitDwg12, AFailedSaveLeavesTheFileAsItWas)
{
    const fs::path sub = dir_ / "save12";
    fs::create_directories(sub);
    const fs::path out = sub / "kept.dwg";
    put(out, "the file that was there\n");
    const AD_DB_HANDLE h = adLoadFile((dir_ / "r12.dxf").c_str(), 1);
    ASSERT_NE(h, 0);
    const std::vector<std::string> before = dktest::dump(h);
    setenv("DWGKIT_FAIL", "adSaveFile.write", 1);
    EXPECT_EQ(adSaveFile(h, out.c_str(), AD_DWG, AD_ACAD12, 0, 6, 1, 1), 0);
    EXPECT_NE(aderror, AD_OK);
    unsetenv("DWGKIT_FAIL");
    EXPECT_EQ(bytes_of(out), "the file that was there\n");
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(sub)) {
        (void)e;
        files++;
    }
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(dktest::dump(h), before);
    // A save into a folder that does not exist fails too and makes nothing.
    EXPECT_EQ(adSaveFile(h, (sub / "none" / "x.dwg").c_str(), AD_DWG, AD_ACAD12, 0, 6, 1, 1), 0);
    EXPECT_FALSE(fs::exists(sub / "none"));
    adCloseFile(h);
}

}  // namespace
