// Objects and entities the kit keeps whole: drawings made by ezdxf, read, saved and read back
// by ezdxf (with its audit) and by our reader.
#include "dk_dump.h"
#include "dk_store.h"
#include "dw_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string zombies() { return std::string("/usr/bin/python3 ") + DK_SCRIPTS + "/dk_zombies.py"; }

// ezdxf's reading of a file: its audit line, then its lines of the given kinds.
struct Reading {
    std::string audit;
    std::vector<std::string> lines;
};

Reading ezdxf_reading(const fs::path& p, bool objects)
{
    int st = -1;
    const std::string out = dktest::run(zombies() + " dump " + p.string() + " 2>&1", &st);
    EXPECT_EQ(st, 0) << out;
    Reading r;
    for (const std::string& l : dktest::split_lines(out)) {
        if (r.audit.empty())
            r.audit = l;
        else if (l.compare(0, 7, "ENTITY ") == 0 || (objects && l.compare(0, 7, "OBJECT ") == 0))
            r.lines.push_back(l);
        else if (l.compare(0, 2, "  ") == 0)
            r.audit += "\n" + l;
    }
    return r;
}

// ezdxf's reading of every table, block and entity of a file (the oracle's dump).
dktest::Parts oracle_parts(const fs::path& p)
{
    int st = -1;
    const std::string out = dktest::run(dktest::oracle() + " check " + p.string() + " 2>&1", &st);
    EXPECT_EQ(st, 0) << out;
    std::vector<std::string> dump;
    for (const std::string& l : dktest::split_lines(out))
        if (l.compare(0, 5, "FILE ") != 0 && l.compare(0, 6, "AUDIT ") != 0 && l.compare(0, 2, "  ") != 0)
            dump.push_back(l);
    return dktest::parts(dump);
}

// Model space and every block of the source come back; a block inserts one defined after it.
void expect_same_blocks_and_model(const fs::path& source, const fs::path& copy)
{
    const dktest::Parts a = oracle_parts(source), b = oracle_parts(copy);
    EXPECT_EQ(b.model, a.model) << copy;
    for (const auto& [name, lines] : a.blocks) {
        auto it = b.blocks.find(name);
        ASSERT_NE(it, b.blocks.end()) << copy << ": " << name;
        EXPECT_EQ(it->second, lines) << copy << ": " << name;
    }
    auto d1 = std::find_if(b.blocks.begin(), b.blocks.end(),
                           [](const auto& blk) { return blk.first.compare(0, 10, "BLOCK *D1 ") == 0; });
    ASSERT_NE(d1, b.blocks.end()) << copy;
    EXPECT_TRUE(std::any_of(d1->second.begin(), d1->second.end(), [](const std::string& l) {
        return l.compare(0, 7, "INSERT ") == 0 && l.find(": _CLOSEDFILLED ") != std::string::npos;
    })) << copy;
}

std::string hex(const AD_OBJHANDLE h)
{
    char s[24];
    std::snprintf(s, sizeof s, "%llX", static_cast<unsigned long long>(dk::handle_value(h)));
    return s;
}

// The kit's objects in order: kind, DXF name and handle.
std::vector<std::string> kit_objects(AD_DB_HANDLE h)
{
    std::vector<std::string> v;
    for (const dktest::ObjectRead& o : dktest::objects(h)) {
        EXPECT_TRUE(o.read);
        v.push_back(std::to_string(o.kind) + " " + o.name + " " + o.handle);
    }
    return v;
}

// Groups kept whole by handle: of entities in every list, of objects and of classes.
std::map<std::string, std::vector<std::pair<int, std::string>>> kept(AD_DB_HANDLE h)
{
    std::map<std::string, std::vector<std::pair<int, std::string>>> m;
    const dk::Drawing* d = dk::drawing_of(h);
    for (const auto& l : d->lists)
        for (const dk::Entity& e : l->ents)
            if (!e.raw.empty())
                for (const dk::Group& g : e.raw)
                    m["E" + hex(e.hd.enthandle)].emplace_back(g.code, g.value);
    for (const dk::Object& o : d->objects)
        for (const dk::Group& g : o.groups)
            m["O" + hex(o.handle)].emplace_back(g.code, g.value);
    for (size_t i = 0; i < d->classes.size(); i++)
        for (const dk::Group& g : d->classes[i].groups)
            m["C" + std::to_string(i)].emplace_back(g.code, g.value);
    return m;
}

class KitWhole : public testing::Test {
protected:
    static fs::path dir_;
    static void SetUpTestSuite()
    {
        char t[] = "/tmp/dkwholeXXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir_ = t;
        int st = -1;
        const std::string out = dktest::run(zombies() + " make " + dir_.string() + " 2>&1", &st);
        ASSERT_EQ(st, 0) << out;
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    void SetUp() override
    {
        unsetenv("DWGKIT_FAIL");
        ASSERT_EQ(adInitAd2(2, 4096, 4096, 1024, 4096, nullptr), 1);
    }
    void TearDown() override { adCloseAd2(); }

    // Loads in, saves it as the release; the notes of the save.
    std::vector<std::string> copy(const char* in, const fs::path& out, int release, AD_DB_HANDLE* h)
    {
        *h = adLoadFile((dir_ / in).c_str(), 1);
        EXPECT_NE(*h, 0) << in;
        EXPECT_EQ(adSaveFile(*h, out.c_str(), AD_DXF, release, 0, 6, 1, 1), 1) << in;
        return *dk::save_notes(*h);
    }
};

fs::path KitWhole::dir_;

TEST_F(KitWhole, Release13WritesThemBackAsTheyWereRead)
{
    for (const char* in : {"z2000.dxf", "z2018.dxf"}) {
        const fs::path out = dir_ / (std::string("o13-") + in);
        AD_DB_HANDLE h = 0;
        EXPECT_EQ(copy(in, out, AD_ACAD13, &h), std::vector<std::string>{}) << in;
        expect_same_blocks_and_model(dir_ / in, out);
        const Reading before = ezdxf_reading(dir_ / in, true), after = ezdxf_reading(out, true);
        EXPECT_EQ(after.audit, "AUDIT 0") << in;
        EXPECT_EQ(after.lines, before.lines) << in;
        // The drawing holds each kind the fixture made.
        for (const char* kind : {"ENTITY SPLINE in *MODEL_SPACE", "ENTITY SPLINE in *PAPER_SPACE", "ENTITY SPLINE in ZV_CURVE",
                                 "ENTITY HATCH", "ENTITY MLINE", "ENTITY DIMENSION", "OBJECT XRECORD",
                                 "OBJECT DICTIONARYVAR", "OBJECT LAYOUT"})
            EXPECT_TRUE(std::any_of(after.lines.begin(), after.lines.end(),
                                    [&](const std::string& l) { return l.compare(0, strlen(kind), kind) == 0; }))
                << in << ": " << kind;
        // Our reader gives back the same objects and the same groups.
        const AD_DB_HANDLE back = adLoadFile(out.c_str(), 1);
        ASSERT_NE(back, 0) << in;
        EXPECT_EQ(kit_objects(back), kit_objects(h)) << in;
        EXPECT_EQ(kept(back), kept(h)) << in;
        EXPECT_EQ(adCloseFile(back), 1);
        EXPECT_EQ(adCloseFile(h), 1);
    }
}

// Release 12 holds only the kinds it has, read without subclass markers; release 13 only
// those read with them. What is left out is noted.
TEST_F(KitWhole, EachReleaseHoldsWhatItCanAndNotesTheRest)
{
    const std::string left = "entities kept whole (";
    const struct {
        const char* in;
        int release;
        std::vector<std::string> whole_left_out;  // the kinds noted as left out
        bool same;  // ezdxf reads the same entities kept whole as in the source
    } cases[] = {
        {"z12.dxf", AD_ACAD12, {}, true},
        {"z12.dxf", AD_ACAD13, {"DIMENSION"}, false},
        {"z2000.dxf", AD_ACAD12, {"SPLINE", "HATCH", "MLINE", "DIMENSION"}, false},
        {"z2018.dxf", AD_ACAD12, {"SPLINE", "HATCH", "MLINE", "DIMENSION"}, false},
    };
    for (const auto& c : cases) {
        const std::string tag = std::string(c.in) + " as " + (c.release == AD_ACAD12 ? "12" : "13");
        const fs::path out = dir_ / ("r" + std::to_string(c.release) + "-" + c.in);
        AD_DB_HANDLE h = 0;
        std::vector<std::string> noted;
        for (const std::string& n : copy(c.in, out, c.release, &h))
            if (n.compare(0, left.size(), left) == 0)
                noted.push_back(n.substr(left.size(), n.find(' ', left.size()) - left.size()));
        EXPECT_EQ(noted, c.whole_left_out) << tag;
        const Reading before = ezdxf_reading(dir_ / c.in, false), after = ezdxf_reading(out, false);
        EXPECT_EQ(after.audit, "AUDIT 0") << tag;
        if (c.same) {
            EXPECT_FALSE(before.lines.empty()) << tag;
            EXPECT_EQ(after.lines, before.lines) << tag;
            expect_same_blocks_and_model(dir_ / c.in, out);
        } else {
            EXPECT_EQ(after.lines, std::vector<std::string>{}) << tag;
        }
        EXPECT_EQ(adCloseFile(h), 1);
    }
}

}  // namespace
