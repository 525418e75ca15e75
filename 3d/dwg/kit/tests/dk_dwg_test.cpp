// Release 13 DWG files of the kit: each fixture saved as DWG is read by an independent reader
// (libredwg's web build under node) with ezdxf's counts of the source, and read back by our
// reader equal to the source, part by part; other releases, flipped bytes and random damage.
#include "dk_dump.h"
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
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}
void put(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

class KitDwg : public testing::Test {
protected:
    static fs::path dir_;
    static void SetUpTestSuite()
    {
        std::string why;
        dir_ = dktest::fixtures("dkdwg", &why);
        ASSERT_FALSE(dir_.empty()) << why;
    }
    static void TearDownTestSuite()
    {
        if (!dir_.empty())
            fs::remove_all(dir_);
    }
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
fs::path KitDwg::dir_;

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
    } cases[] = {{"AC1009", "AC1009"}, {"AC1014", "AC1014"}, {"AC1015", "AC1015"}, {"AC1032", "AC1032"}};
    for (const auto& c : cases) {
        const fs::path p = dir_ / (std::string(c.release) + ".dwg");
        put(p, std::string(c.head) + std::string(200, '\0'));
        EXPECT_EQ(adLoadFile(p.c_str(), 1), 0);
        EXPECT_EQ(aderror, AD_ERR_RELEASE);
        EXPECT_NE(std::string(adErrorStr(aderror)).find(c.release), std::string::npos) << adErrorStr(aderror);
    }
}

// A release 12 DWG save writes release 13 and says so; the file reads back.
TEST_F(KitDwg, Release12IsWrittenAs13)
{
    const AD_DB_HANDLE h = adLoadFile((dir_ / "r12.dxf").c_str(), 1);
    ASSERT_NE(h, 0);
    const fs::path out = dir_ / "as12.dwg";
    ASSERT_EQ(adSaveFile(h, out.c_str(), AD_DWG, AD_ACAD12, 0, 6, 1, 1), 1);
    const std::vector<std::string>* notes = dk::save_notes(h);
    ASSERT_NE(notes, nullptr);
    bool said = false;
    for (const std::string& n : *notes)
        said = said || n.find("release 13") != std::string::npos;
    EXPECT_TRUE(said);
    adCloseFile(h);
    EXPECT_EQ(bytes_of(out).substr(0, 6), "AC1012");
    const AD_DB_HANDLE back = adLoadFile(out.c_str(), 1);
    EXPECT_NE(back, 0);
    adCloseFile(back);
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

// An entity of a kind the kit does not hold (each LINE made an MLINE, type 47, CRCs right) is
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
        f[p.data] = char(0x40 | (47 >> 2));
        f[p.data + 1] = char((b1 & 0x3f) | ((47 & 3) << 6));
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

}  // namespace
