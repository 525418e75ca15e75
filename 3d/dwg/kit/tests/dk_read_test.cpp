// The kit's DXF reader against ezdxf's reading of the same files: fixtures that ezdxf writes at
// test time (releases 12 with and without handles, 2000, 2018), handles, text, bad input.
#include "dk_dump.h"
#include "dk_oracles.h"
#include "dw_kit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

namespace {

namespace fs = std::filesystem;

uint64_t dk_handle(const AD_OBJHANDLE h)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; i++)
        v = (v << 8) | h[i];
    return v;
}

std::string read(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// Lines equal, a "*" handle of the oracle matching any handle of ours.
bool same_line(const std::string& ours, const std::string& theirs)
{
    if (ours == theirs)
        return true;
    const size_t a = theirs.find(' ');
    if (a == std::string::npos || theirs.compare(a, 3, " * ") != 0)
        return false;
    const size_t b = ours.find(' ', a + 1);
    return b != std::string::npos && ours.compare(0, a + 1, theirs, 0, a + 1) == 0 &&
           ours.substr(b) == theirs.substr(a + 2);
}

void expect_same(const std::vector<std::string>& ours, const std::vector<std::string>& theirs, const std::string& what)
{
    ASSERT_EQ(ours.size(), theirs.size()) << what;
    for (size_t i = 0; i < ours.size(); i++)
        EXPECT_TRUE(same_line(ours[i], theirs[i])) << what << "\n ours:   " << ours[i] << "\n theirs: " << theirs[i];
}

// Our parts against the oracle's: the same tables (ours may add BYLAYER and BYBLOCK, which
// release 12 files lack), the same blocks and the same entities in the same order.
void expect_same_parts(const dktest::Parts& ours, const dktest::Parts& theirs, const std::string& what)
{
    for (const std::string& t : theirs.tables)
        EXPECT_TRUE(ours.tables.count(t)) << what << ": table line missing: " << t;
    for (const std::string& t : ours.tables) {
        const bool known = theirs.tables.count(t) || t == "LTYPE BYLAYER 0" || t == "LTYPE BYBLOCK 0";
        EXPECT_TRUE(known) << what << ": extra table line: " << t;
    }
    EXPECT_EQ(ours.blocks.size(), theirs.blocks.size()) << what;
    for (const auto& [name, lines] : theirs.blocks) {
        auto it = ours.blocks.find(name);
        ASSERT_NE(it, ours.blocks.end()) << what << ": " << name;
        expect_same(it->second, lines, what + " " + name);
    }
    expect_same(ours.model, theirs.model, what + " model space");
    expect_same(ours.paper, theirs.paper, what + " paper space");
}

class KitRead : public dktest::FixtureSuite<KitRead> {
public:
    static constexpr const char* kPrefix = "dkread";

protected:
    void SetUp() override
    {
        unsetenv("DWGKIT_FAIL");
        adctstru* ct = nullptr;
        ASSERT_EQ(adInitAd2(16, 4096, 4096, 1024, 4096, &ct), 1);
        ASSERT_EQ(ct, adct);
    }
    void TearDown() override { adCloseAd2(); }
};


TEST_F(KitRead, EveryFixtureReadsAsEzdxfReadsIt)
{
    for (const char* f : {"r12", "r12_nohandles", "r2000", "r2018"}) {
        const fs::path p = dir_ / (std::string(f) + ".dxf");
        const AD_DB_HANDLE h = adLoadFile(p.c_str(), 1);
        ASSERT_NE(h, 0) << f << " error " << aderror;
        std::vector<std::string> ours = dktest::dump(h);
        std::vector<std::string> theirs = dktest::split_lines(read(p.string() + ".dump"));
        if (std::string(f) == "r12_nohandles") {
            // Both readers give handles of their own to a file without them.
            ours = dktest::without_handles(ours);
            theirs = dktest::without_handles(theirs);
        }
        const dktest::Parts theirs_parts = dktest::parts(theirs);
        EXPECT_GT(theirs_parts.model.size(), 30u) << f;
        EXPECT_GT(theirs_parts.tables.size(), 20u) << f;
        EXPECT_EQ(theirs_parts.paper.size(), 2u) << f;
        expect_same_parts(dktest::parts(ours), theirs_parts, f);
        EXPECT_EQ(adCloseFile(h), 1);
    }
}

TEST_F(KitRead, HeaderExtentsAndReleaseComeFromTheFile)
{
    const AD_DB_HANDLE h = adLoadFile((dir_ / "r2018.dxf").c_str(), 1);
    ASSERT_NE(h, 0);
    adhdstru hd;
    ASSERT_EQ(adReadHeaderBlock(h, &hd), 1);
    EXPECT_STREQ(hd.acadver, "AC1032");
    // The handle seed is above every handle of the drawing.
    uint64_t seed = 0;
    for (int i = 0; i < 8; i++)
        seed = (seed << 8) | hd.handseed[i];
    std::set<std::string> handles;
    for (const std::string& l : dktest::dump(h)) {
        const size_t a = l.find(' ');
        if (a == std::string::npos || l.compare(0, 6, "LAYER ") == 0 || l.compare(0, 6, "LTYPE ") == 0 ||
            l.compare(0, 6, "STYLE ") == 0 || l.compare(0, 4, "UCS ") == 0 || l.compare(0, 6, "BLOCK ") == 0)
            continue;
        const std::string hx = l.substr(a + 1, l.find(' ', a + 1) - a - 1);
        EXPECT_TRUE(handles.insert(hx).second) << "handle given twice: " << l;
        EXPECT_LT(std::stoull(hx, nullptr, 16), seed) << l;
    }
    EXPECT_GT(handles.size(), 40u);
}

TEST_F(KitRead, TextOfEveryReleaseBecomesEightBit)
{
    // "Héllo 100%": UTF-8 in 2018, the code page in 2000 and 12; the same byte in memory.
    for (const char* f : {"r12", "r2000", "r2018"}) {
        const AD_DB_HANDLE h = adLoadFile((dir_ / (std::string(f) + ".dxf")).c_str(), 1);
        ASSERT_NE(h, 0);
        AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
        adenhdstru hd;
        adenunion en;
        bool seen = false;
        adStartEntityGet(l);
        while (adGetEntity(l, &hd, &en))
            if (hd.enttype == AD_ENT_TEXT && en.text.textstr[0] == 'H') {
                EXPECT_STREQ(en.text.textstr, "H\xe9llo 100%") << f;
                seen = true;
            }
        EXPECT_TRUE(seen) << f;
        adCloseFile(h);
    }
}

// The first TEXT of a drawing's model space.
std::string first_text(const fs::path& p)
{
    const AD_DB_HANDLE h = adLoadFile(p.c_str(), 1);
    if (!h)
        return std::string("not loaded: ") + adLoadRefusal();
    AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
    adenhdstru hd;
    adenunion en;
    std::string t = "no text";
    adStartEntityGet(l);
    while (adGetEntity(l, &hd, &en))
        if (hd.enttype == AD_ENT_TEXT) {
            t = en.text.textstr;
            break;
        }
    adCloseFile(h);
    return t;
}

// Every character of the 8-bit text (Windows 1252) comes in the same from every release that
// ezdxf writes, in the code page or in UTF-8; a character beyond it, written as an escape of 8
// hex digits or in UTF-8, becomes '?'.
TEST_F(KitRead, EveryCharacterOfTheTextsComesInTheSameFromEveryRelease)
{
    const std::string script = "import ezdxf\n"
                               "for v in ['R12', 'R2000', 'R2007', 'R2013', 'R2018']:\n"
                               "    d = ezdxf.new(v)\n"
                               "    d.modelspace().add_text('\\u20ac\\u00e9\\U0001f642\\u0152\\u2122x\\u00ff')\n"
                               "    d.saveas('" + (dir_ / "text_").string() + "' + v + '.dxf')\n";
    std::ofstream(dir_ / "texts.py") << script;
    int st = -1;
    const std::string out = dktest::run("/usr/bin/python3 " + (dir_ / "texts.py").string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << out;
    for (const char* v : {"R12", "R2000", "R2007", "R2013", "R2018"})
        EXPECT_EQ(first_text(dir_ / (std::string("text_") + v + ".dxf")), "\x80\xe9?\x8c\x99x\xff") << v;
    // Escapes of 4 and 8 hex digits, read whole, in a file of each kind of text.
    const struct {
        const char* release;
        const char* text;
        const char* read;
    } cases[] = {
        {"AC1015", "\\U+20AC\\U+00e9\\U+0001F642\\U+0152", "\x80\xe9?\x8c"},
        {"AC1032", "\\U+20AC\\U+00e9\\U+0001F642\\U+0152", "\x80\xe9?\x8c"},
        {"AC1032", "a\\U+0001b\\U+0041\\U+00411234", "a?bAA1234"},  // a control never comes in
        {"AC1032", "\xe2\x82\xac\xc2\x85\xf0\x9f\x99\x82", "\x80??"},  // C1 control, beyond the plane
        {"AC1015", "\\U+12", "\\U+12"},  // too short: kept as written
    };
    for (const auto& c : cases) {
        const fs::path p = dir_ / "escapes.dxf";
        write(p, "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + std::string(c.release) +
                     "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n" +
                     c.text + "\n0\nENDSEC\n0\nEOF\n");
        EXPECT_EQ(first_text(p), c.read) << c.release << " " << c.text;
    }
}

TEST_F(KitRead, AFileWithoutHandlesGetsNewOnesAboveItsSeed)
{
    // Two entities sharing a handle, one without, a seed of 0x40.
    const std::string text =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$HANDSEED\n5\n40\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n5\n2A\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
        "0\nLINE\n5\n2A\n8\n0\n10\n1\n20\n1\n30\n0\n11\n2\n21\n2\n31\n0\n"
        "0\nPOINT\n8\nNEW\n10\n5\n20\n6\n30\n7\n"
        "0\nENDSEC\n0\nEOF\n";
    const fs::path p = dir_ / "dup.dxf";
    write(p, text);
    const AD_DB_HANDLE h = adLoadFile(p.c_str(), 1);
    ASSERT_NE(h, 0) << aderror;
    AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
    adenhdstru hd;
    adenunion en;
    std::vector<uint64_t> seen;
    adStartEntityGet(l);
    while (adGetEntity(l, &hd, &en)) {
        uint64_t v = 0;
        for (int i = 0; i < 8; i++)
            v = (v << 8) | hd.enthandle[i];
        seen.push_back(v);
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], 0x2Au);
    EXPECT_GE(seen[1], 0x40u);
    EXPECT_GE(seen[2], 0x40u);
    EXPECT_NE(seen[1], seen[2]);
    // The layer the POINT names, missing from the tables, is there now.
    adtbunion tb;
    std::set<std::string> layers;
    adStartLayerGet(h);
    while (adGetLayer(h, &tb))
        layers.insert(tb.lay.name);
    EXPECT_EQ(layers, (std::set<std::string>{"0", "NEW"}));
    adCloseFile(h);
}

TEST_F(KitRead, FilesThatAreNoDrawingFailWithTheirCode)
{
    const struct {
        const char* name;
        std::string text;
        int error;
    } cases[] = {
        {"plain.txt", "nothing known\n", AD_ERR_FILETYPE},
        {"empty.dxf", "", AD_ERR_FILETYPE},
        {"a.dwg", std::string("AC1012\0\0\0\0\0", 11), AD_ERR_READ},
        {"b.dwg", std::string("AC1015\0\0\0\0\0", 11), AD_ERR_RELEASE},
        {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), AD_ERR_READ},
        {"openblock.dxf", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n0\nENDSEC\n0\nEOF\n", AD_ERR_READ},
    };
    for (const auto& c : cases) {
        const fs::path p = dir_ / c.name;
        write(p, c.text);
        aderror = 0;
        EXPECT_EQ(adLoadFile(p.c_str(), 1), 0) << c.name;
        EXPECT_EQ(aderror, c.error) << c.name;
    }
    aderror = 0;
    EXPECT_EQ(adLoadFile((dir_ / "missing.dxf").c_str(), 1), 0);
    EXPECT_EQ(aderror, AD_ERR_OPEN);
}

std::string groups(std::initializer_list<std::pair<int, std::string>> g)
{
    std::string s;
    for (const auto& [c, v] : g)
        s += std::to_string(c) + "\n" + v + "\n";
    return s;
}

std::string line_of(double x, const std::string& more = "")
{
    return groups({{0, "LINE"}, {8, "0"}, {10, std::to_string(x)}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "1"}, {31, "0"}}) +
           more;
}

// A drawing of release 2000: header, an application table, the entities and what follows them.
std::string r2000(const std::string& entities, const std::string& after = "")
{
    return groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}, {0, "SECTION"},
                   {2, "TABLES"}, {0, "TABLE"}, {2, "APPID"}, {70, "1"}, {0, "APPID"}, {2, "ACAD"}, {70, "0"},
                   {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) +
           entities + groups({{0, "ENDSEC"}}) + after;
}

// Drawings as other programs write them: what is whole is read, what is not is said; a file the
// reader refuses says why.
TEST_F(KitRead, DrawingsOfOtherWritersReadAsFarAsTheyAreWhole)
{
    const std::string eof = "0\nEOF\n";
    const std::string three = line_of(1) + line_of(2) + line_of(3);
    const std::string app(37, 'A');
    const std::string xdata = groups({{1001, "ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL"}, {1070, "1"}});
    const std::string multileader =
        groups({{0, "MULTILEADER"}, {5, "9A"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbMLeader"},
                {90, "-1073741824"}, {90, "-2"}, {10, "1"}, {20, "2"}, {30, "0"}});
    const std::string full = r2000(three, eof);
    const std::string header_cut = full.substr(0, full.find("AC1015"));
    const std::string tables_cut = full.substr(0, full.find("ENDTAB"));
    const std::string nan_line = line_of(2).replace(line_of(2).find("2.000000"), 8, "nan");
    const struct {
        const char* name;
        std::string text;
        int lines;           // the LINEs read; -1 for a refused file
        const char* said;    // in the notes of the load, or in the refusal
    } cases[] = {
        {"thumbnail", r2000(line_of(1), groups({{0, "SECTION"}, {2, "THUMBNAILIMAGE"}, {90, "4"}, {310, "00000000"},
                                                 {0, "ENDSEC"}}) + eof), 1, ""},
        {"acdsdata", r2000(line_of(1), groups({{0, "SECTION"}, {2, "ACDSDATA"}, {70, "2"}, {71, "6"}, {0, "ACDSSCHEMA"},
                                               {90, "0"}, {1, "AcDb3DSolid_ASM_Data"}, {0, "ENDSEC"}}) + eof), 1, ""},
        {"multileader", r2000(line_of(1) + multileader, eof), 1, ""},
        {"after eof", r2000(line_of(1), eof + "\x1a" + "trailing words\n"), 1, ""},
        {"long application", r2000(line_of(1, xdata) + line_of(2, xdata), eof), 2, "ACAD_DSTYLE_DIMJOGGED_JOGANG"},
        {"no eof", r2000(three), 3, "no 0 EOF"},
        {"cut in an entity", full.substr(0, full.find("3.000000")), 2, "cut at line"},
        {"cut between groups", full.substr(0, full.find("3.000000") - 3), 2, "cut at line"},
        {"damaged code", r2000(line_of(1) + line_of(2) + "x\n" + line_of(3), eof), 1, "damaged at line"},
        {"non-finite", r2000(line_of(1) + nan_line + line_of(3), eof), 2, "LINE at line 52 left out: group 10 at line 56 \"nan\" is a value that is no finite number"},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), -1, "binary DXF is not read"},
        {"empty", "", -1, "the file is empty"},
        {"blank", "\n\n  \n", -1, "the file is empty"},
        {"release 1.4", std::string("AC1.40\0\0\0\0\x01\x02", 12), -1, "release AC1.40 is not read"},
        {"cut header", header_cut, -1, "damaged section HEADER at line"},
        {"cut tables", tables_cut, -1, "damaged section TABLES at line"},
    };
    for (const auto& c : cases) {
        const fs::path p = dir_ / "other.dxf";
        write(p, c.text);
        aderror = 0;
        const AD_DB_HANDLE h = adLoadFile(p.c_str(), 1);
        if (c.lines < 0) {
            EXPECT_EQ(h, 0) << c.name;
            EXPECT_NE(std::string(adLoadRefusal()).find(c.said), std::string::npos) << c.name << ": " << adLoadRefusal();
            EXPECT_EQ(adLoadNote(h, 0), nullptr) << c.name;
            continue;
        }
        ASSERT_NE(h, 0) << c.name << ": " << adLoadRefusal();
        EXPECT_STREQ(adLoadRefusal(), "") << c.name;
        const dktest::Parts d = dktest::parts(dktest::dump(h));
        int lines = 0;
        for (const std::string& l : d.model)
            if (l.rfind("LINE ", 0) == 0)
                lines++;
        EXPECT_EQ(lines, c.lines) << c.name;
        std::string notes;
        for (int i = 0; const char* n = adLoadNote(h, i); i++)
            notes += std::string(n) + "\n";
        if (*c.said)
            EXPECT_NE(notes.find(c.said), std::string::npos) << c.name << ": " << notes;
        else
            EXPECT_EQ(notes, "") << c.name;
        EXPECT_EQ(adCloseFile(h), 1);
    }
}

// A drawing of release 12 with a value put into one group: each group of the header, a table
// entry, a block, an entity of a block and an entity of model space, as the list gives them.
struct Put {
    const char* where;  // the record: its type, and the group the value goes into
    int code;
};
const Put kPuts[] = {{"$LTSCALE", 40}, {"$MEASUREMENT", 70}, {"LTYPE", 40},  {"LAYER", 62},
                     {"BLOCK", 10},    {"BLOCK", 70},        {"ARC", 40},    {"ARC", 62},
                     {"CIRCLE", 40},   {"CIRCLE", 62}};
struct Made {
    std::string text;
    uint32_t record = 0, value = 0;  // the lines of the record's type and of the value put
};
// The drawing with `value` in the group `put` names, or without that record (the header
// variable, the table entry, the block with its entities, the entity) when value is null.
Made r12_with(const Put& put, const char* value)
{
    Made m;
    uint32_t line = 0;
    bool skipping = false;
    const auto add = [&](std::initializer_list<std::pair<int, std::string>> g) {
        bool first = true;
        for (const auto& [c, v] : g) {
            const bool target = first && v == put.where && !m.record;
            first = false;
            // A block is left out with its entities: up to the end of its section.
            const bool block = std::string(put.where) == "BLOCK";
            if (target && !value)
                skipping = true;
            else if ((c == 0 || c == 9) && (!block || v == "ENDSEC"))
                skipping = false;
            if (target && !m.record)
                m.record = line + 2;
            if (skipping)
                continue;
            std::string out = v;
            if (value && m.record && !m.value && c == put.code) {
                out = value;
                m.value = line + 2;
            }
            m.text += std::to_string(c) + "\n" + out + "\n";
            line += 2;
        }
    };
    add({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}});
    add({{9, "$LTSCALE"}, {40, "2.5"}});
    add({{9, "$MEASUREMENT"}, {70, "1"}});
    add({{0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {70, "2"}});
    add({{0, "LTYPE"}, {2, "DASHED"}, {70, "0"}, {3, "__ __"}, {72, "65"}, {73, "2"}, {40, "0.75"}, {49, "0.5"},
         {49, "-0.25"}});
    add({{0, "LTYPE"}, {2, "CONTINUOUS"}, {70, "0"}, {3, "Solid"}, {72, "65"}, {73, "0"}, {40, "0"}});
    add({{0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"}, {70, "2"}});
    add({{0, "LAYER"}, {2, "WALLS"}, {70, "0"}, {62, "3"}, {6, "CONTINUOUS"}});
    add({{0, "LAYER"}, {2, "0"}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"}});
    add({{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}});
    add({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "1"}, {20, "2"}, {30, "0"}});
    add({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}});
    add({{0, "ARC"}, {8, "0"}, {62, "2"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {50, "0"}, {51, "90"}});
    add({{0, "ENDBLK"}, {8, "0"}});
    add({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
    add({{0, "LINE"}, {8, "WALLS"}, {10, "1"}, {20, "1"}, {30, "0"}, {11, "2"}, {21, "2"}, {31, "0"}});
    add({{0, "CIRCLE"}, {8, "WALLS"}, {62, "5"}, {10, "3"}, {20, "4"}, {30, "0"}, {40, "1.5"}});
    add({{0, "INSERT"}, {8, "0"}, {2, "B"}, {10, "5"}, {20, "5"}, {30, "0"}});
    add({{0, "POINT"}, {8, "0"}, {10, "7"}, {20, "8"}, {30, "9"}});
    add({{0, "ENDSEC"}, {0, "EOF"}});
    return m;
}

// One bad value leaves out its holder and no more: the drawing read is the drawing without
// that header variable, table entry, block (with its entities) or entity, and the note names
// the holder and the value with their lines. The same values where they are sound read whole.
TEST_F(KitRead, ABadValueLeavesOutItsHolderOnly)
{
    const fs::path p = dir_ / "bad.dxf", q = dir_ / "without.dxf", w = dir_ / "whole.dxf";
    // The dump, with the two header variables the file sets in front.
    const auto load = [](const fs::path& f, std::vector<std::string>& dump, std::string& notes) {
        const AD_DB_HANDLE h = adLoadFile(f.c_str(), 1);
        EXPECT_NE(h, 0) << f << ": " << adLoadRefusal();
        if (!h)
            return;
        adhdstru hd;
        adReadHeaderBlock(h, &hd);
        dump = dktest::dump(h);
        dump.insert(dump.begin(), "HEADER - " + std::to_string(hd.ltscale) + " " + std::to_string(hd.measurement));
        notes.clear();
        for (int i = 0; const char* n = adLoadNote(h, i); i++)
            notes += std::string(n) + "\n";
        adCloseFile(h);
    };
    std::vector<std::string> whole, dump, without;
    std::string notes, none;
    write(w, r12_with({"NONE", 0}, nullptr).text);
    load(w, whole, none);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(none, "");
    const struct {
        const char* value;
        const char* why;     // in a group of a real number
        const char* why_16;  // in a group of a 16-bit whole number; null: not put there
        bool integer;        // a value only for whole-number groups
    } values[] = {{"abc", "is no number", "is no whole number", false},
                  {"", "is no number", "is no whole number", false},
                  {"1e999", "is past the range of a number", "is no whole number", false},
                  {"-", "is no number", "is no whole number", false},
                  {"99999", "", "is past the range of its group", true},
                  {"-32769", "", "is past the range of its group", true},
                  {"1.5", "", "is no whole number", true},
                  {"nan", "is a value that is no finite number", nullptr, false}};
    int cases = 0;
    for (const Put& put : kPuts) {
        const bool integer_group = put.code >= 60 && put.code < 80;
        for (const auto& v : values) {
            if (v.integer && !integer_group)
                continue;
            if (integer_group && !v.why_16)
                continue;
            SCOPED_TRACE(std::string(put.where) + " " + std::to_string(put.code) + " \"" + v.value + "\"");
            const Made bad = r12_with(put, v.value);
            ASSERT_GT(bad.value, 0u);
            write(p, bad.text);
            write(q, r12_with(put, nullptr).text);
            load(p, dump, notes);
            load(q, without, none);
            EXPECT_EQ(dktest::without_handles(dump), dktest::without_handles(without));
            EXPECT_NE(dktest::without_handles(dump), dktest::without_handles(whole));
            std::string holder = put.where;
            if (holder[0] == '$')
                holder = "the header variable " + holder;
            else if (holder == "LTYPE" || holder == "LAYER")
                holder = "the " + holder + " table entry";
            else if (holder == "BLOCK")
                holder = "the BLOCK";
            const std::string want = holder + " at line " + std::to_string(bad.record) + " left out: group " +
                                     std::to_string(put.code) + " at line " + std::to_string(bad.value) + " \"" +
                                     v.value + "\" " + (integer_group ? v.why_16 : v.why) + "\n";
            EXPECT_EQ(notes, want);
            cases++;
        }
    }
    EXPECT_EQ(cases, 5 * 5 + 5 * 7);
    // Sound values at the edges of their groups read whole.
    for (const char* v : {"32767", "-32768", "+3", " 7 "}) {
        write(p, r12_with({"CIRCLE", 62}, v).text);
        load(p, dump, notes);
        EXPECT_EQ(notes, "") << v;
        EXPECT_EQ(dump.size(), whole.size()) << v;
    }
    for (const char* v : {"1e308", "-1e-320", "+0.5", "4.", ".5", "1E3"}) {
        write(p, r12_with({"CIRCLE", 40}, v).text);
        load(p, dump, notes);
        EXPECT_EQ(notes, "") << v;
        EXPECT_EQ(dump.size(), whole.size()) << v;
    }
}

// A drawing whose last line is a lone group 0 with no EOF, and one cut inside a section the
// reader passes over, come in whole: the same drawing as the file with its EOF, and the notes
// say what the file lacks.
TEST_F(KitRead, ALoneLastGroupAndACutUnreadSectionKeepTheDrawing)
{
    const std::string whole = r12_with({"NONE", 0}, nullptr).text;
    const std::string body = whole.substr(0, whole.size() - std::string("0\nEOF\n").size());
    const std::string image = "0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n8\n310\n0102030405060708\n0\nENDSEC\n";
    const fs::path w = dir_ / "whole.dxf", p = dir_ / "other.dxf";
    write(w, whole);
    const AD_DB_HANDLE hw = adLoadFile(w.c_str(), 1);
    ASSERT_NE(hw, 0);
    const std::vector<std::string> want = dktest::dump(hw);
    adCloseFile(hw);
    const struct {
        const char* name;
        std::string text;
        const char* said;
    } cases[] = {
        {"lone 0", body + "0\n", "no 0 EOF"},
        {"lone 0 and a blank line", body + "0\n\n", "no 0 EOF"},
        {"lone 0 of a DOS file", body + "  0\r\n", "no 0 EOF"},
        {"cut in a section passed over", body + image.substr(0, image.find("0405")), "cut at line"},
        {"cut after a section passed over", body + image, "no 0 EOF"},
    };
    for (const auto& c : cases) {
        write(p, c.text);
        const AD_DB_HANDLE h = adLoadFile(p.c_str(), 1);
        ASSERT_NE(h, 0) << c.name << ": " << adLoadRefusal();
        EXPECT_EQ(dktest::dump(h), want) << c.name;
        const char* n = adLoadNote(h, 0);
        ASSERT_NE(n, nullptr) << c.name;
        EXPECT_NE(std::string(n).find(c.said), std::string::npos) << c.name << ": " << n;
        EXPECT_EQ(adLoadNote(h, 1), nullptr) << c.name;
        adCloseFile(h);
    }
    // A lone group 0 before the end is damage between sections, and refuses the file.
    write(p, body + "0\n\n" + image + "0\nEOF\n");
    EXPECT_EQ(adLoadFile(p.c_str(), 1), 0);
}

// A drawing ezdxf wrote, cut at 90 to 99 % of its length: what comes before the cut is read and
// the cut is said.
TEST_F(KitRead, ACutDrawingKeepsWhatIsWhole)
{
    const std::string whole = read(dir_ / "r2000.dxf");
    const AD_DB_HANDLE all = adLoadFile((dir_ / "r2000.dxf").c_str(), 1);
    ASSERT_NE(all, 0);
    const size_t n = dktest::parts(dktest::dump(all)).model.size();
    adCloseFile(all);
    for (int percent = 90; percent <= 99; percent++) {
        const fs::path p = dir_ / "cut.dxf";
        write(p, whole.substr(0, whole.size() * size_t(percent) / 100));
        const AD_DB_HANDLE h = adLoadFile(p.c_str(), 1);
        ASSERT_NE(h, 0) << percent << ": " << adLoadRefusal();
        EXPECT_LE(dktest::parts(dktest::dump(h)).model.size(), n) << percent;
        ASSERT_NE(adLoadNote(h, 0), nullptr) << percent;
        EXPECT_NE(std::string(adLoadNote(h, 0)).find("cut at line"), std::string::npos) << adLoadNote(h, 0);
        adCloseFile(h);
    }
}

TEST_F(KitRead, LongNamesAreCutToTheirFields)
{
    const std::string layer(300, 'L'), text(2000, 't'), block(100, 'B');
    const std::string dxf = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n" + block + "\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n0\nENDSEC\n"
                            "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n" + layer + "\n10\n0\n20\n0\n30\n0\n40\n1\n1\n" + text +
                            "\n0\nINSERT\n2\n" + block + "\n8\n" + layer + "\n10\n0\n20\n0\n30\n0\n0\nENDSEC\n0\nEOF\n";
    const fs::path p = dir_ / "long.dxf";
    write(p, dxf);
    const AD_DB_HANDLE h = adLoadFile(p.c_str(), 1);
    ASSERT_NE(h, 0) << aderror;
    adtbunion tb;
    adStartLayerGet(h);
    std::set<std::string> layers;
    while (adGetLayer(h, &tb))
        layers.insert(tb.lay.name);
    EXPECT_EQ(layers, (std::set<std::string>{"0", std::string(AD_NAME - 1, 'L')}));
    adStartBlockheaderGet(h);
    ASSERT_EQ(adGetBlockheader(h, &tb), 1);
    EXPECT_EQ(std::string(tb.blkh.name), std::string(AD_NAME - 1, 'B'));
    AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
    adenhdstru hd;
    adenunion en;
    adStartEntityGet(l);
    ASSERT_EQ(adGetEntity(l, &hd, &en), 1);
    EXPECT_EQ(std::string(en.text.textstr), std::string(AD_TEXTSTR - 1, 't'));
    ASSERT_EQ(adGetEntity(l, &hd, &en), 1);
    EXPECT_EQ(memcmp(en.insert.blockheaderobjhandle, tb.blkh.objhandle, 8), 0);
    adCloseFile(h);
}

// Mutated and truncated copies of every fixture, for a bounded time: each loads or fails with a
// code of the kit, and nothing leaks or overflows (the sanitizer build watches).
TEST_F(KitRead, MutatedAndTruncatedFilesFailCleanly)
{
    std::vector<std::string> seeds;
    for (const char* f : {"r12", "r2000", "r2018"})
        seeds.push_back(read(dir_ / (std::string(f) + ".dxf")));
    std::mt19937 rng(1234);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    const fs::path p = dir_ / "mutant.dxf";
    int loaded = 0, failed = 0;
    const std::string junk[] = {"\n", "0\n", "-1e999\n", "999999999999\n", "\0", "SECTION\n", "ENDSEC\n", "1001\n", "BLOCK\n", "ENDBLK\n", "66\n"};
    for (int n = 0; std::chrono::steady_clock::now() < end; n++) {
        std::string s = seeds[size_t(n) % seeds.size()];
        const int kind = n % 4;
        if (kind == 0) {
            s.resize(rng() % s.size());
        } else if (kind == 1) {
            for (int k = 0; k < 1 + int(rng() % 8); k++)
                s[rng() % s.size()] = char(rng() % 256);
        } else if (kind == 2) {
            for (int k = 0; k < 1 + int(rng() % 4); k++) {
                const std::string& j = junk[rng() % (sizeof junk / sizeof junk[0])];
                s.insert(rng() % s.size(), j);
            }
        } else {
            const size_t a = rng() % s.size(), b = rng() % s.size();
            s.erase(std::min(a, b), std::max(a, b) - std::min(a, b));
        }
        write(p, s);
        aderror = 0;
        const AD_DB_HANDLE h = adLoadFile(p.c_str(), 1);
        if (h) {
            loaded++;
            dktest::dump(h);
            EXPECT_EQ(adCloseFile(h), 1);
        } else {
            failed++;
            EXPECT_TRUE(aderror == AD_ERR_READ || aderror == AD_ERR_FILETYPE || aderror == AD_ERR_VERSION)
                << aderror;
        }
    }
    EXPECT_GT(loaded + failed, 20);
    EXPECT_GT(failed, 0);
}

// Files that LibreCAD's DXF library wrote under node, of releases 12, 2000 and 2018: the same
// layers and the same entities, in the same order.
TEST_F(KitRead, FilesOfLibreCadsLibraryRead)
{
    const fs::path oracles = dktest::oracles_dir(DK_ORACLES);
    DK_NEEDS_ORACLE(dktest::librecad_installed(oracles), "LibreCAD's library (npm ci in " << oracles << ")");
    const auto z = [](double x) { return x == 0 ? 0.0 : x; };  // -0 prints as 0, as node does
    for (const char* release : {"AC1009", "AC1015", "AC1032"}) {
        const fs::path p = dir_ / (std::string("rw_") + release + ".dxf");
        int st = -1;
        const std::string out =
            dktest::run("cd " + oracles.string() + " && node dxfrw-write.mjs " + p.string() + " " + release, &st);
        ASSERT_EQ(st, 0) << out;
        std::vector<std::string> want;
        for (const std::string& l : dktest::split_lines(out))
            if (l.compare(0, 5, "LINE ") == 0 || l.compare(0, 7, "CIRCLE ") == 0 || l.compare(0, 6, "POINT ") == 0)
                want.push_back(l);
        ASSERT_EQ(want.size(), 15u) << out;
        const AD_DB_HANDLE h = adLoadFile(p.c_str(), 1);
        ASSERT_NE(h, 0) << release << " error " << aderror;
        std::map<uint64_t, std::string> layers;
        adtbunion tb;
        adStartLayerGet(h);
        while (adGetLayer(h, &tb)) {
            uint64_t v = 0;
            for (int i = 0; i < 8; i++)
                v = (v << 8) | tb.lay.objhandle[i];
            layers[v] = tb.lay.name;
        }
        std::vector<std::string> got;
        AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
        adenhdstru hd;
        adenunion en;
        adStartEntityGet(l);
        while (adGetEntity(l, &hd, &en)) {
            uint64_t v = 0;
            for (int i = 0; i < 8; i++)
                v = (v << 8) | hd.entlayerobjhandle[i];
            char b[256];
            const char* lay = layers[v].c_str();
            if (hd.enttype == AD_ENT_LINE)
                snprintf(b, sizeof b, "LINE %s %.12g %.12g %.12g %.12g %.12g %.12g", lay, z(en.line.pt0[0]), z(en.line.pt0[1]),
                         z(en.line.pt0[2]), z(en.line.pt1[0]), z(en.line.pt1[1]), z(en.line.pt1[2]));
            else if (hd.enttype == AD_ENT_CIRCLE)
                snprintf(b, sizeof b, "CIRCLE %s %.12g %.12g %.12g %.12g", lay, z(en.circle.pt0[0]), z(en.circle.pt0[1]),
                         z(en.circle.pt0[2]), z(en.circle.radius));
            else if (hd.enttype == AD_ENT_POINT)
                snprintf(b, sizeof b, "POINT %s %.12g %.12g %.12g", lay, z(en.point.pt0[0]), z(en.point.pt0[1]), z(en.point.pt0[2]));
            else
                snprintf(b, sizeof b, "OTHER %d", hd.enttype);
            got.push_back(b);
        }
        EXPECT_EQ(got, want) << release;
        std::set<std::string> names;
        for (auto& [k, n] : layers)
            names.insert(n);
        EXPECT_TRUE(names.count("WALLS") && names.count("0")) << release;
        adCloseFile(h);
    }
}

// The objects of a release 2000 file, in file order, each read by the reader of its kind; the
// names ezdxf's own reading gives.
TEST_F(KitRead, ObjectsAreReadByKind)
{
    const fs::path p = dir_ / "r2000.dxf";
    int st = -1;
    const std::string script = "import ezdxf\nfor o in ezdxf.readfile('" + p.string() +
                               "').objects:\n    print(o.dxftype())\n";
    std::ofstream(dir_ / "objects.py") << script;
    const std::vector<std::string> want =
        dktest::split_lines(dktest::run("/usr/bin/python3 " + (dir_ / "objects.py").string(), &st));
    ASSERT_EQ(st, 0);
    const AD_DB_HANDLE h = adLoadFile(p.c_str(), 1);
    ASSERT_NE(h, 0);
    std::vector<std::string> got;
    std::map<int, int> kinds;
    for (const dktest::ObjectRead& o : dktest::objects(h)) {
        ASSERT_TRUE(o.read);
        got.push_back(o.name);
        kinds[o.kind]++;
    }
    EXPECT_EQ(got, want);
    EXPECT_GT(kinds[AD_OBJ_DICTIONARY], 3);
    EXPECT_EQ(kinds[AD_OBJ_MLINESTYLE], 1);
    EXPECT_GT(kinds[AD_OBJ_ZOMBIE], 0);
    adCloseFile(h);
}

// A drawing written by hand with the cases of the object and entity readers: a dictionary with a
// soft and a hard owned item and a brace group that holds no item, an empty group, an object
// of an unknown kind with reactors, data and object ids, a REGION whose text has DXF's caret
// escapes, an empty BODY, a zombie entity and an OLEFRAME.
std::string objects_dxf()
{
    const char* g[] = {
        "0", "SECTION", "2", "ENTITIES",
        "0", "REGION", "5", "20", "330", "1F", "100", "AcDbEntity", "8", "0", "100", "AcDbModelerGeometry", "70", "1",
        "1", "koo o n o", "1", "^ ^J^ ", "3", "lm", "1", "Z1;r09r^ \\VLr;>+>",
        "0", "BODY", "5", "21", "330", "1F", "100", "AcDbEntity", "8", "0", "100", "AcDbModelerGeometry", "70", "1",
        "0", "ZV_SHAPE", "5", "22", "330", "1F", "100", "AcDbEntity", "8", "0", "62", "3", "100", "ZvShape",
        "10", "1", "20", "2", "30", "0", "1", "abc", "340", "20", "71", "4",
        "0", "OLEFRAME", "5", "23", "330", "1F", "100", "AcDbEntity", "8", "0", "100", "AcDbOleFrame", "70", "1",
        "90", "3", "310", "0A0B0C",
        "0", "ENDSEC",
        "0", "SECTION", "2", "OBJECTS",
        "0", "DICTIONARY", "5", "30", "102", "{ACAD_REACTORS", "330", "31", "330", "32", "102", "}", "330", "0",
        "100", "AcDbDictionary", "102", "{ZV_APP", "3", "NOT_AN_ITEM", "350", "33", "102", "}",
        "3", "SOFT", "350", "31", "3", "HARD", "360", "32",
        "0", "GROUP", "5", "31", "330", "30", "100", "AcDbGroup", "300", "", "70", "1", "71", "1",
        "0", "ZV_THING", "5", "32", "102", "{ACAD_REACTORS", "330", "30", "102", "}", "102", "{ACAD_XDICTIONARY", "360",
        "34", "102", "}", "330", "30", "100", "ZvThing", "1", "ab", "40", "1.5", "90", "7", "280", "1", "340", "20",
        "360", "21", "1001", "ACAD", "1000", "not data",
        "0", "ENDSEC", "0", "EOF"};
    std::string t;
    for (const char* x : g)
        t += std::string(x) + "\n";
    return t;
}

std::string hex_of(const AD_OBJHANDLE h)
{
    char b[20];
    std::snprintf(b, sizeof b, "%llX", static_cast<unsigned long long>(dk_handle(h)));
    return b;
}

std::vector<std::string> handles_of(AD_VMADDR blob, int (*read)(AD_VMADDR, AD_OBJHANDLE))
{
    std::vector<std::string> v;
    AD_VMADDR c = adStartBlobRead(blob);
    AD_OBJHANDLE h;
    while (read(c, h))
        v.push_back(hex_of(h));
    adEndBlobRead(c);
    return v;
}

TEST_F(KitRead, ObjectAndEntityRecordsFromTheirGroups)
{
    const fs::path p = dir_ / "records.dxf";
    write(p, objects_dxf());
    const AD_DB_HANDLE h = adLoadFile(p.c_str(), 1);
    ASSERT_NE(h, 0) << adErrorStr(aderror);
    adStartObjectGet(h);
    char name[AD_NAME];
    AD_OBJHANDLE oh;
    ASSERT_EQ(adNextObjectType(h), AD_OBJ_DICTIONARY);
    addictstru d;
    ASSERT_EQ(adGetDictionaryObject(h, name, oh, &d), 1);
    EXPECT_EQ(hex_of(d.objhandle), "30");
    ASSERT_EQ(d.numitems, 2);
    AD_VMADDR c = adStartBlobRead(d.itemblob);
    char item[AD_TEXT];
    ASSERT_EQ(adReadDictionaryItem(c, item, oh), 1);
    EXPECT_STREQ(item, "SOFT");
    EXPECT_EQ(hex_of(oh), "31");
    ASSERT_EQ(adReadDictionaryItem(c, item, oh), 1);
    EXPECT_STREQ(item, "HARD");
    EXPECT_EQ(hex_of(oh), "32");
    EXPECT_EQ(adReadDictionaryItem(c, item, oh), 0);
    adEndBlobRead(c);
    EXPECT_EQ(d.numreactors, 2);
    EXPECT_EQ(handles_of(d.reactorblob, adReadDictionaryReactor), (std::vector<std::string>{"31", "32"}));
    // The item reader does not take reactors.
    c = adStartBlobRead(d.reactorblob);
    EXPECT_EQ(adReadDictionaryItem(c, item, oh), 0);
    adEndBlobRead(c);
    ASSERT_EQ(adNextObjectType(h), AD_OBJ_GROUP);
    adgroupstru g;
    ASSERT_EQ(adGetGroup(h, name, oh, &g), 1);
    EXPECT_EQ(g.numentries, 0);
    EXPECT_EQ(g.unnamed, 1);
    EXPECT_TRUE(handles_of(g.entryblob, adReadGroupEntryHandle).empty());
    ASSERT_EQ(adNextObjectType(h), AD_OBJ_ZOMBIE);
    adzombieobjstru z;
    ASSERT_EQ(adGetZombieObject(h, name, oh, &z), 1);
    EXPECT_STREQ(z.dxfname, "ZV_THING");
    EXPECT_EQ(z.classid, 0);
    EXPECT_EQ(handles_of(z.reactorblob, adReadZombieObjectReactor), (std::vector<std::string>{"30"}));
    // 1 "ab": 2 + 3 + 2; 40: 2 + 8; 90: 2 + 4; 280: 2 + 1; the handles and extended data are not data.
    EXPECT_EQ(z.databits, 8 * 26);
    EXPECT_EQ(z.numobjids, 2);
    EXPECT_EQ(handles_of(z.objidblob, adReadZombieObjectReactor), (std::vector<std::string>{"20", "21"}));
    EXPECT_EQ(adNextObjectType(h), 0);
    EXPECT_EQ(adGetZombieObject(h, name, oh, &z), 0);
    // Without a record the objects are read as before.
    adStartObjectGet(h);
    EXPECT_EQ(adGetDictionaryObject(h, name, oh), 1);
    EXPECT_STREQ(name, "DICTIONARY");

    AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
    adStartEntityGet(l);
    adenhdstru hd;
    adenunion en;
    static char line[AD_TEXTSTR];
    ASSERT_EQ(adGetEntity(l, &hd, &en), 1);
    ASSERT_EQ(hd.enttype, AD_ENT_REGION);
    std::vector<std::string> text;
    c = adStartBlobRead(en.region.ldblob);
    while (adReadAcisString(c, line))
        text.push_back(line);
    adEndBlobRead(c);
    // "^ " is a caret, "^J" a line feed; a group 3 continues its line.
    EXPECT_EQ(text, (std::vector<std::string>{"400 0 1 0", "A\nA32", "End-of-ACIS-data"}));
    ASSERT_EQ(adGetEntity(l, &hd, &en), 1);
    ASSERT_EQ(hd.enttype, AD_ENT_BODY);
    c = adStartBlobRead(en.body.ldblob);
    EXPECT_EQ(adReadAcisString(c, line), 0);
    adEndBlobRead(c);
    ASSERT_EQ(adGetEntity(l, &hd, &en), 1);
    ASSERT_EQ(hd.enttype, AD_ENT_ZOMBIE);
    EXPECT_EQ(en.zombie.oleframeflag, 0);
    // The point: 3 × (2 + 8); 1 "abc": 2 + 3 + 3; 71: 2 + 2; the colour is of the entity.
    EXPECT_EQ(en.zombie.entdatabits, 8 * 42);
    EXPECT_EQ(en.zombie.numobjids, 1);
    EXPECT_EQ(handles_of(en.zombie.ldblob, adReadZombieEntityObjid), (std::vector<std::string>{"20"}));
    ASSERT_EQ(adGetEntity(l, &hd, &en), 1);
    ASSERT_EQ(hd.enttype, AD_ENT_ZOMBIE);
    EXPECT_EQ(en.zombie.oleframeflag, 1);
    EXPECT_EQ(en.zombie.databytes, 3);
    EXPECT_EQ(adGetEntity(l, &hd, &en), 0);
    // Written back to DXF unchanged: the same records read again.
    const fs::path q = dir_ / "records_back.dxf";
    ASSERT_EQ(adSaveFile(h, q.c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    const AD_DB_HANDLE k = adLoadFile(q.c_str(), 1);
    ASSERT_NE(k, 0) << adErrorStr(aderror);
    adStartObjectGet(k);
    EXPECT_EQ(adGetDictionaryObject(k, name, oh, &d), 1);
    EXPECT_EQ(d.numitems, 2);
    adGetGroup(k, name, oh, &g);
    EXPECT_EQ(adGetZombieObject(k, name, oh, &z), 1);
    EXPECT_EQ(z.databits, 8 * 26);
    EXPECT_EQ(handles_of(z.objidblob, adReadZombieObjectReactor), (std::vector<std::string>{"20", "21"}));
    l = adEntityList(k, adct[k].mspaceblkobjhandle);
    adStartEntityGet(l);
    ASSERT_EQ(adGetEntity(l, &hd, &en), 1);
    text.clear();
    c = adStartBlobRead(en.region.ldblob);
    while (adReadAcisString(c, line))
        text.push_back(line);
    adEndBlobRead(c);
    EXPECT_EQ(text, (std::vector<std::string>{"400 0 1 0", "A\nA32", "End-of-ACIS-data"}));
    adCloseFile(k);
}

TEST_F(KitRead, TheTestSwitchFailsTheCallItNames)
{
    setenv("DWGKIT_FAIL", "adLoadFile", 1);
    EXPECT_EQ(adLoadFile((dir_ / "r12.dxf").c_str(), 1), 0);
    EXPECT_EQ(aderror, AD_ERR_INJECTED);
    unsetenv("DWGKIT_FAIL");
    const AD_DB_HANDLE h = adLoadFile((dir_ / "r12.dxf").c_str(), 1);
    EXPECT_NE(h, 0);
    adCloseFile(h);
}

}  // namespace
