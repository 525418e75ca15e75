// The import tables: colours, line types, layers with their "info.imp" lines, work planes of
// coordinate systems and extrusions (against cross products computed here, on random normals),
// text styles, block headers; the layer lines of a drawing that ezdxf wrote.
#include "dw_test.h"

#include "dw_aca.h"
#include "dw_inp.h"

#include "ba_cal.h"
#include "bd_pla.h"

#include <array>
#include <cmath>
#include <random>
#include <sstream>

namespace {

using dwtest::lit;
using V3 = std::array<double, 3>;

V3 cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 unit(V3 v)
{
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / n, v[1] / n, v[2] / n};
}

void handle(AD_OBJHANDLE h, uint64_t v)
{
    for (int i = 7; i >= 0; i--, v >>= 8)
        h[i] = static_cast<unsigned char>(v & 0xff);
}

class ImportTables : public dwtest::Piece {
protected:
    void TearDown() override
    {
        FreeLinetypeTable();
        FreeLayerTable();
        FreeUcsTable();
        FreeShapefileTable();
        FreeBlkheaderTable();
        if (inffile)
            fclose(inffile);
        inffile = nullptr;
        Piece::TearDown();
    }
    // The line types of the names, handles 0x100 on.
    void linetypes(const std::vector<const char*>& names)
    {
        ASSERT_EQ(AllocLinetypeTable(int(names.size())), 1);
        for (size_t i = 0; i < names.size(); i++) {
            adltpstru r{};
            snprintf(r.name, sizeof r.name, "%s", names[i]);
            handle(r.objhandle, 0x100 + i);
            FillLinetypeEntry(int(i), &r);
        }
    }
};

TEST_F(ImportTables, ColoursMapOntoThePalette)
{
    const struct {
        short in;
        int out;
    } cases[] = {{1, 9}, {7, 15}, {246, 254}, {247, 8}, {248, 9}, {255, 16}, {256, 18}, {0, 0},
                 {-1, -1}, {-7, 18}, {-255, 18}, {32767, 18}, {-32768, 18}};
    for (const auto& c : cases)
        EXPECT_EQ(FindColorZor(c.in), c.out) << c.in;
}

TEST_F(ImportTables, LineTypesByExactName)
{
    const std::vector<const char*> names = {
        "CONTINUOUS", "BYBLOCK", "BYLAYER", "BORDER", "BORDUREX2", "center", "CENTERX2", "AXES",
        "DASHDOT", "TIRETPT2", "DASHED", "DISCONTINUX2", "DIVIDE", "DIVISE2", "DOT", "POINTILLEX2",
        "HIDDEN", "CACHE2", "PHANTOM", "FANTOMEX2", "Continuous", "ZIGZAG", ""};
    const int want[] = {0, 32766, 32767, 5, 5, 0, 1, 1, 5, 5, 2, 2, 6, 6, 3, 3, 4, 4, 7, 7, 0, 0, 0};
    linetypes(names);
    for (size_t i = 0; i < names.size(); i++) {
        AD_OBJHANDLE h;
        handle(h, 0x100 + i);
        EXPECT_EQ(FindLinetypeZor(h), want[i]) << names[i];
        EXPECT_STREQ(dwltype[i].name, names[i]);
    }
    AD_OBJHANDLE unknown;
    handle(unknown, 0x999);
    EXPECT_EQ(FindLinetypeZor(unknown), 0);
}

TEST_F(ImportTables, LayersWrapAfter254AndWriteTheirLines)
{
    inffile = fopen("info.imp", "w");
    linetypes({"CONTINUOUS", "DASHED"});
    const int n = 300;
    ASSERT_EQ(AllocLayerTable(n), 1);
    std::string want;
    for (int i = 0; i < n; i++) {
        adlaystru r{};
        snprintf(r.name, sizeof r.name, "L%d", i);
        r.color = short(i == 5 ? -1 : i == 6 ? -12 : i % 256);
        handle(r.linetypeobjhandle, i % 2 ? 0x101 : 0x555);
        handle(r.objhandle, 0x1000 + i);
        FillLayerEntry(i, &r);
        char line[128];
        snprintf(line, sizeof line, "Layer In : %-32s  Layer Out : %d\n", r.name, i);
        want += line;
    }
    fclose(inffile);
    inffile = nullptr;
    EXPECT_EQ(lit("info.imp"), want);
    const struct {
        int index;  // -1: a handle no layer has
        int layer, colour, ltype;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 9, 2}, {5, 5, -1, 2}, {6, 6, 18, 0},
                 {254, 254, 15, 0}, {255, 0, 16, 2}, {299, 44, 51, 2},
                 {-1, n % 255, 18, 0}};
    for (const auto& c : cases) {
        AD_OBJHANDLE h;
        handle(h, c.index < 0 ? 0xFFFFFF : 0x1000 + uint64_t(c.index));
        EXPECT_EQ(FindLayerZor(h), c.layer) << c.index;
        EXPECT_EQ(FindLayerColorZor(h), c.colour) << c.index;
        EXPECT_EQ(FindLayerLinetypeZor(h), c.ltype) << c.index;
    }
}

TEST_F(ImportTables, TextStylesChooseTheirFont)
{
    const struct {
        const char* style;
        const char* font;
    } cases[] = {{"ROMANC", "ROMAN.ASC"},   {"ROMAND", "ROMAND.ASC"}, {"ROMANS2", "ROMANS.ASC"},
                 {"ROMANT", "ROMANT.ASC"},  {"ROMAN", "ROMAN.ASC"},   {"SCRIPT", "SCRIPTS.ASC"},
                 {"SCRIPTC", "SCRIPTC.ASC"}, {"SIMPLEX", "SIMPLEX.ASC"}, {"ISOCPEUR", "ISO.ASC"},
                 {"ITALIC", "ITALIC.ASC"},  {"GOTHICE", "GOTHIC.ASC"}, {"GREEKC", "GREC.ASC"},
                 {"COMPLEX", "COMPLEX.ASC"}, {"CITY", "ISO.ASC"},      {"TXT", "ISO.ASC"},
                 {"romanc", "ISO.ASC"},     {"STANDARD", "ISO.ASC"},  {"RTEXT", "ISO.ASC"}};
    const int n = int(sizeof cases / sizeof cases[0]);
    ASSERT_EQ(AllocShapefileTable(n), 1);
    for (int i = 0; i < n; i++) {
        adshptbstru r{};
        snprintf(r.name, sizeof r.name, "%s", cases[i].style);
        handle(r.objhandle, 0x200 + uint64_t(i));
        FillShapefileEntry(i, &r);
    }
    for (int i = 0; i < n; i++) {
        AD_OBJHANDLE h;
        handle(h, 0x200 + uint64_t(i));
        char font[40] = "unchanged";
        FindShapefileZor(h, font);
        EXPECT_STREQ(font, cases[i].font) << cases[i].style;
    }
    AD_OBJHANDLE unknown;
    handle(unknown, 0x1);
    char font[40];
    FindShapefileZor(unknown, font);
    EXPECT_STREQ(font, "ISO.ASC");
}

TEST_F(ImportTables, BlockHeadersGiveTheirEntityLists)
{
    int lists[3];
    ASSERT_EQ(AllocBlkheaderTable(3), 1);
    for (int i = 0; i < 3; i++) {
        adblkhstru r{};
        snprintf(r.name, sizeof r.name, "B%d", i);
        handle(r.objhandle, 0x300 + uint64_t(i));
        r.entitylist = &lists[i];
        FillBlkheaderEntry(i, &r);
    }
    for (int i = 0; i < 3; i++) {
        AD_OBJHANDLE h;
        handle(h, 0x300 + uint64_t(i));
        EXPECT_EQ(FindBlkheaderZor(h), &lists[i]);
    }
    AD_OBJHANDLE unknown;
    handle(unknown, 0x303);
    EXPECT_EQ(FindBlkheaderZor(unknown), nullptr);
    // An empty table exists without rows.
    FreeBlkheaderTable();
    EXPECT_EQ(AllocBlkheaderTable(0), 1);
    EXPECT_EQ(numblockheaders, 0);
    EXPECT_EQ(FindBlkheaderZor(unknown), nullptr);
}

TEST_F(ImportTables, ACoordinateSystemBecomesAWorkPlane)
{
    ASSERT_EQ(AllocUcsTable(1), 1);
    aducsstru r{};
    snprintf(r.name, sizeof r.name, "TILTED");
    const V3 org = {10, 20, 30}, x = {0, 1, 0}, y = {0, 0, 1};
    memcpy(r.org, org.data(), sizeof r.org);
    memcpy(r.xdir, x.data(), sizeof r.xdir);
    memcpy(r.ydir, y.data(), sizeof r.ydir);
    const int avant = lit_max_pla();
    FillUcsEntry(0, &r);
    EXPECT_EQ(lit_max_pla(), avant + 1);
    EXPECT_EQ(dwucs[0].noplanzor, avant + 1);
    const V3 z = cross(x, y);
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(dwucs[0].zdir[k], z[k]);
    // An extrusion along that normal finds that plane and makes no other.
    EXPECT_EQ(FindUcsZor(z.data()), avant + 1);
    EXPECT_EQ(lit_max_pla(), avant + 1);
    EXPECT_EQ(numucs, 1);
}

TEST_F(ImportTables, ExtrusionsGetPlanesByTheArbitraryAxisRule)
{
    const struct {
        V3 n;
        V3 w;  // the axis the rule takes
    } cases[] = {{{0, 0, -1}, {0, 1, 0}}, {{0.01, 0, 1}, {0, 1, 0}}, {{0.02, 0, 1}, {0, 0, 1}},
                 {{1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, 1}}};
    AllocUcsTable(0);
    for (const auto& c : cases) {
        const int avant = lit_max_pla();
        const int plan = FindUcsZor(c.n.data());
        EXPECT_EQ(plan, avant + 1);
        const DW_UCS& row = dwucs[numucs - 1];
        const V3 x = unit(cross(c.w, c.n)), y = unit(cross(c.n, x));
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(row.xdir[k], x[k], 1e-15) << k;
            EXPECT_NEAR(row.ydir[k], y[k], 1e-15) << k;
            EXPECT_EQ(row.zdir[k], c.n[k]);
            EXPECT_EQ(row.org[k], 0);
        }
        // The same extrusion again: the same plane, none made.
        EXPECT_EQ(FindUcsZor(c.n.data()), plan);
        EXPECT_EQ(lit_max_pla(), avant + 1);
    }
    EXPECT_EQ(dwucs[0].xdir[0], -1);
    EXPECT_EQ(dwucs[0].ydir[1], 1);
    EXPECT_EQ(numucs, int(sizeof cases / sizeof cases[0]));
}

TEST_F(ImportTables, RandomExtrusionsGiveRightHandedUnitFrames)
{
    std::mt19937 g(3811);
    std::uniform_real_distribution<double> d(-1, 1);
    AllocUcsTable(0);
    for (int i = 0; i < 40; i++) {
        V3 n = {d(g), d(g), d(g)};
        if (i % 4 == 0)
            n[0] /= 100, n[1] /= 100;  // near the Z axis
        FindUcsZor(n.data());
        const DW_UCS& r = dwucs[numucs - 1];
        const V3 x = {r.xdir[0], r.xdir[1], r.xdir[2]}, y = {r.ydir[0], r.ydir[1], r.ydir[2]};
        const V3 nn = unit(n), z = cross(x, y);
        double xn = 0, yn = 0, lx = 0, ly = 0, zz = 0;
        for (int k = 0; k < 3; k++) {
            xn += x[k] * nn[k], yn += y[k] * nn[k], lx += x[k] * x[k], ly += y[k] * y[k], zz += z[k] * nn[k];
        }
        EXPECT_NEAR(xn, 0, 1e-12) << i;
        EXPECT_NEAR(yn, 0, 1e-12) << i;
        EXPECT_NEAR(lx, 1, 1e-12) << i;
        EXPECT_NEAR(ly, 1, 1e-12) << i;
        EXPECT_NEAR(zz, 1, 1e-12) << i;
    }
}

// The layers of a drawing that ezdxf wrote, read through the kit as the reading loop reads
// them: one "info.imp" line per layer, in the drawing's order.
TEST_F(ImportTables, TheInfoLinesOfADrawingsLayers)
{
    const std::string script =
        "import ezdxf\n"
        "doc = ezdxf.new('R2000')\n"
        "for n, c in (('WALLS', 3), ('DOORS', 4), ('A' * 40, 250), ('100%', 1)):\n"
        "    doc.layers.add(n, color=c)\n"
        "doc.layers.get('DOORS').off()\n"
        "doc.saveas('layers.dxf')\n"
        "for l in ezdxf.readfile('layers.dxf').layers:\n"
        "    print(l.dxf.name[:32])\n";
    std::ofstream("layers.py") << script;
    FILE* p = popen("/usr/bin/python3 layers.py", "r");
    ASSERT_NE(p, nullptr);
    std::string names;
    char buf[256];
    while (fgets(buf, sizeof buf, p))
        names += buf;
    ASSERT_EQ(pclose(p), 0);
    ASSERT_EQ(adInitAd2(16, 4096, 4096, 1024, 4096, &adct), 1);
    const AD_DB_HANDLE h = adLoadFile("layers.dxf", 1);
    ASSERT_NE(h, 0);
    inffile = fopen("info.imp", "w");
    adtbunion tb;
    adStartLinetypeGet(h);
    ASSERT_EQ(AllocLinetypeTable(int(adNumLinetypes(h))), 1);
    for (int i = 0; i < adNumLinetypes(h) && adGetLinetype(h, &tb); i++)
        FillLinetypeEntry(i, &tb.ltype);
    adStartLayerGet(h);
    ASSERT_EQ(AllocLayerTable(int(adNumLayers(h))), 1);
    for (int i = 0; i < adNumLayers(h) && adGetLayer(h, &tb); i++)
        FillLayerEntry(i, &tb.lay);
    fclose(inffile);
    inffile = nullptr;
    adCloseFile(h);
    adCloseAd2();
    std::string want;
    std::istringstream in(names);
    int i = 0;
    for (std::string n; std::getline(in, n); i++) {
        char line[128];
        snprintf(line, sizeof line, "Layer In : %-32s  Layer Out : %d\n", n.c_str(), i);
        want += line;
    }
    EXPECT_EQ(i, 6);  // "0" and "Defpoints" first
    EXPECT_EQ(lit("info.imp"), want);
}

}  // namespace
