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
    // The operand order fixes the sign: cross(x, y) gives z for a right-handed frame, so X (1, 0,
    // 0) and Y (0, 1, 0) give (0, 0, 1).
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 unit(V3 v)
{
    // A null vector would divide by zero and give NaN, so callers must pass a vector of non-zero
    // length.
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / n, v[1] / n, v[2] / n};
}

// Writes v into the eight bytes with the highest byte first: the loop starts at the last byte and
// shifts v down by 8 bits a turn. 0x103 gives h[6] = 1, h[7] = 3 and zeros before them.
void handle(AD_OBJHANDLE h, uint64_t v)
{
    for (int i = 7; i >= 0; i--, v >>= 8)
        h[i] = static_cast<unsigned char>(v & 0xff);
}

// The tables and the "info.imp" stream are globals shared by the import functions, so what one
// test fills must be gone before the next one starts.
class ImportTables : public dwtest::Piece {
protected:
    // Frees the five tables whether or not the test filled them, so a test that stops at a failed
    // ASSERT leaves no rows behind. Piece::TearDown comes last, once nothing here is still open.
    void TearDown() override
    {
        FreeLinetypeTable();
        FreeLayerTable();
        FreeUcsTable();
        FreeShapefileTable();
        FreeBlkheaderTable();
        if (inffile)
            fclose(inffile);
        // A null pointer is the mark of a closed stream: tests that close it themselves also reset
        // it, which keeps this function from closing it twice.
        inffile = nullptr;
        Piece::TearDown();
    }
    // The line types of the names, handles 0x100 on.
    void linetypes(const std::vector<const char*>& names)
    {
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_EQ(AllocLinetypeTable(int(names.size())), 1);
        for (size_t i = 0; i < names.size(); i++) {
            adltpstru r{};
            snprintf(r.name, sizeof r.name, "%s", names[i]);
            // Name i takes handle 0x100 + i, so a test can point at a line type by its place in
            // the list: the second name is 0x101.
            handle(r.objhandle, 0x100 + i);
            FillLinetypeEntry(int(i), &r);
        }
    }
};

TEST_F(ImportTables, ColoursMapOntoThePalette)
{
    // Colours 1 to 246 move up by 8 (7 gives 15, 246 gives 254) and 247 to 255 wrap to 8 to 16,
    // that is c - 239. 0 and -1 pass through unchanged; the other negatives and values from 256 up
    // give 18.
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
    // Same order as names. The French and English names share a code, as do the forms ending in 2
    // or X2. The match is case sensitive: "center" falls to 0 while "CENTERX2" gives 1.
    const int want[] = {0, 32766, 32767, 5, 5, 0, 1, 1, 5, 5, 2, 2, 6, 6, 3, 3, 4, 4, 7, 7, 0, 0, 0};
    linetypes(names);
    for (size_t i = 0; i < names.size(); i++) {
        AD_OBJHANDLE h;
        handle(h, 0x100 + i);
        EXPECT_EQ(FindLinetypeZor(h), want[i]) << names[i];
        EXPECT_STREQ(dwltype[i].name, names[i]);
    }
    // A handle that no row holds must give 0, the same code as CONTINUOUS, and not an error.
    AD_OBJHANDLE unknown;
    handle(unknown, 0x999);
    EXPECT_EQ(FindLinetypeZor(unknown), 0);
}

TEST_F(ImportTables, LayersWrapAfter254AndWriteTheirLines)
{
    // Opened before the rows are filled, because FillLayerEntry writes its line to this stream as
    // it goes.
    inffile = fopen("info.imp", "w");
    linetypes({"CONTINUOUS", "DASHED"});
    const int n = 300;
    ASSERT_EQ(AllocLayerTable(n), 1);
    std::string want;
    for (int i = 0; i < n; i++) {
        adlaystru r{};
        snprintf(r.name, sizeof r.name, "L%d", i);
        // Colours follow the row number modulo 256, so row 299 has colour 43; rows 5 and 6 are set
        // apart to bring in the two kinds of negative colour.
        r.color = short(i == 5 ? -1 : i == 6 ? -12 : i % 256);
        // Odd rows point at DASHED, code 2. Even rows carry 0x555, a handle no line type has, and
        // so must come out as 0.
        handle(r.linetypeobjhandle, i % 2 ? 0x101 : 0x555);
        handle(r.objhandle, 0x1000 + i);
        FillLayerEntry(i, &r);
        char line[128];
        // The line shows the row number as it stands, 299 for L299, although FindLayerZor gives 44
        // for that layer.
        snprintf(line, sizeof line, "Layer In : %-32s  Layer Out : %d\n", r.name, i);
        want += line;
    }
    // Closing flushes the buffered lines; the comparison below would otherwise read a file that is
    // cut short.
    fclose(inffile);
    inffile = nullptr;
    EXPECT_EQ(lit("info.imp"), want);
    // Layer numbers are the row modulo 255: 254 stays, 255 becomes 0 and 299 becomes 44. Colours
    // have gone through FindColorZor: row 254 gives 254 - 239 = 15 and row 299 gives 43 + 8 = 51.
    // An unknown handle gets the number after the last row, 300 % 255 = 45, with colour 18 and
    // line type 0.
    const struct {
        int index;  // -1: a handle no layer has
        int layer, colour, ltype;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 9, 2}, {5, 5, -1, 2}, {6, 6, 18, 0},
                 {254, 254, 15, 0}, {255, 0, 16, 2}, {299, 44, 51, 2},
                 {-1, n % 255, 18, 0}};
    for (const auto& c : cases) {
        AD_OBJHANDLE h;
        // The rows use handles 0x1000 to 0x112B, so 0xFFFFFF matches none of them.
        handle(h, c.index < 0 ? 0xFFFFFF : 0x1000 + uint64_t(c.index));
        EXPECT_EQ(FindLayerZor(h), c.layer) << c.index;
        EXPECT_EQ(FindLayerColorZor(h), c.colour) << c.index;
        EXPECT_EQ(FindLayerLinetypeZor(h), c.ltype) << c.index;
    }
}

TEST_F(ImportTables, TextStylesChooseTheirFont)
{
    // Longer names must not be caught by a shorter one they begin with: ROMAND and ROMANT have
    // their own fonts, while ROMANC shares ROMAN.ASC. The test on names is case sensitive, so
    // "romanc" falls back to ISO.ASC like any style that is not recognised.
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
        // Filled beforehand so that a call that leaves the buffer alone shows up as a wrong font.
        char font[40] = "unchanged";
        FindShapefileZor(h, font);
        EXPECT_STREQ(font, cases[i].font) << cases[i].style;
    }
    AD_OBJHANDLE unknown;
    handle(unknown, 0x1);
    // Left unset on purpose of the check: for an unknown handle the function itself must write the
    // whole default name with its terminator.
    char font[40];
    FindShapefileZor(unknown, font);
    EXPECT_STREQ(font, "ISO.ASC");
}

TEST_F(ImportTables, BlockHeadersGiveTheirEntityLists)
{
    // Only the addresses of these integers matter; they stand for entity lists and their values
    // are never read.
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
    // One past the last handle filled, 0x302.
    handle(unknown, 0x303);
    EXPECT_EQ(FindBlkheaderZor(unknown), nullptr);
    // An empty table exists without rows.
    FreeBlkheaderTable();
    // Zero rows counts as success, so a drawing with no blocks is not taken for a failed
    // allocation, and a lookup in that table must give null.
    EXPECT_EQ(AllocBlkheaderTable(0), 1);
    EXPECT_EQ(numblockheaders, 0);
    EXPECT_EQ(FindBlkheaderZor(unknown), nullptr);
}

TEST_F(ImportTables, ACoordinateSystemBecomesAWorkPlane)
{
    ASSERT_EQ(AllocUcsTable(1), 1);
    aducsstru r{};
    snprintf(r.name, sizeof r.name, "TILTED");
    // These axes give the normal x cross y = (1, 0, 0), which is computed below rather than taken
    // from the record.
    const V3 org = {10, 20, 30}, x = {0, 1, 0}, y = {0, 0, 1};
    memcpy(r.org, org.data(), sizeof r.org);
    memcpy(r.xdir, x.data(), sizeof r.xdir);
    memcpy(r.ydir, y.data(), sizeof r.ydir);
    // Planes are numbered from the piece's current highest, so the count before the call is what
    // tells the new plane's number.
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
    // The lookup reused row 0; a second row would mean that the normal had not been recognised.
    EXPECT_EQ(numucs, 1);
}

TEST_F(ImportTables, ExtrusionsGetPlanesByTheArbitraryAxisRule)
{
    // The rule takes the Y axis when both |x| and |y| of the normal are under 1/64 = 0.015625, and
    // the Z axis otherwise. 0.01 and 0.02 sit on either side of that bound.
    const struct {
        V3 n;
        V3 w;  // the axis the rule takes
    } cases[] = {{{0, 0, -1}, {0, 1, 0}}, {{0.01, 0, 1}, {0, 1, 0}}, {{0.02, 0, 1}, {0, 0, 1}},
                 {{1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, 1}}};
    // Starts from zero rows, so the table has to grow inside FindUcsZor.
    AllocUcsTable(0);
    for (const auto& c : cases) {
        const int avant = lit_max_pla();
        const int plan = FindUcsZor(c.n.data());
        EXPECT_EQ(plan, avant + 1);
        // Bound after the call, because the call adds this row at the end. It is not used after
        // the second FindUcsZor below.
        const DW_UCS& row = dwucs[numucs - 1];
        const V3 x = unit(cross(c.w, c.n)), y = unit(cross(c.n, x));
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(row.xdir[k], x[k], 1e-15) << k;
            EXPECT_NEAR(row.ydir[k], y[k], 1e-15) << k;
            // The normal is stored as given, not brought to length 1: (0.01, 0, 1) keeps its z of
            // exactly 1.
            EXPECT_EQ(row.zdir[k], c.n[k]);
            EXPECT_EQ(row.org[k], 0);
        }
        // The same extrusion again: the same plane, none made.
        EXPECT_EQ(FindUcsZor(c.n.data()), plan);
        EXPECT_EQ(lit_max_pla(), avant + 1);
    }
    // For (0, 0, -1), Y cross n is (-1, 0, 0) and n cross that is (0, 1, 0): the X axis turns over
    // and Y stays.
    EXPECT_EQ(dwucs[0].xdir[0], -1);
    EXPECT_EQ(dwucs[0].ydir[1], 1);
    EXPECT_EQ(numucs, int(sizeof cases / sizeof cases[0]));
}

TEST_F(ImportTables, RandomExtrusionsGiveRightHandedUnitFrames)
{
    // A fixed seed makes a failing index i reproducible with the same library.
    std::mt19937 g(3811);
    std::uniform_real_distribution<double> d(-1, 1);
    AllocUcsTable(0);
    for (int i = 0; i < 40; i++) {
        V3 n = {d(g), d(g), d(g)};
        if (i % 4 == 0)
            n[0] /= 100, n[1] /= 100;  // near the Z axis
        // The result is not needed: a new normal adds its row at the end, where the next line
        // reads it. This relies on the random normals differing from one another.
        FindUcsZor(n.data());
        const DW_UCS& r = dwucs[numucs - 1];
        const V3 x = {r.xdir[0], r.xdir[1], r.xdir[2]}, y = {r.ydir[0], r.ydir[1], r.ydir[2]};
        // The row's normal need not have length 1, so the checks use the normalised one. They ask
        // only for a frame, and hold whichever helper axis the rule picked.
        const V3 nn = unit(n), z = cross(x, y);
        double xn = 0, yn = 0, lx = 0, ly = 0, zz = 0;
        for (int k = 0; k < 3; k++) {
            xn += x[k] * nn[k], yn += y[k] * nn[k], lx += x[k] * x[k], ly += y[k] * y[k], zz += z[k] * nn[k];
        }
        EXPECT_NEAR(xn, 0, 1e-12) << i;
        EXPECT_NEAR(yn, 0, 1e-12) << i;
        EXPECT_NEAR(lx, 1, 1e-12) << i;
        EXPECT_NEAR(ly, 1, 1e-12) << i;
        // x cross y along the normal gives 1; a left-handed pair would give -1 and still pass the
        // four checks above.
        EXPECT_NEAR(zz, 1, 1e-12) << i;
    }
}

// The layers of a drawing that ezdxf wrote, read through the kit as the reading loop reads
// them: one "info.imp" line per layer, in the drawing's order.
TEST_F(ImportTables, TheInfoLinesOfADrawingsLayers)
{
    // The names cover a 40-letter one, which both sides cut to 32, and one with a percent sign,
    // which must come out as text and not act as a print format. The script reads the saved file
    // back to print the names, so the expected order is the file's own.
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
    // A non-zero status means that the script failed, for instance because ezdxf is absent; the
    // test stops here rather than load a missing drawing.
    ASSERT_EQ(pclose(p), 0);
    ASSERT_EQ(adInitAd2(16, 4096, 4096, 1024, 4096, &adct), 1);
    const AD_DB_HANDLE h = adLoadFile("layers.dxf", 1);
    ASSERT_NE(h, 0);
    inffile = fopen("info.imp", "w");
    adtbunion tb;
    // Puts the reading position at the first line type; the loop then stops at the count or at the
    // first entry that cannot be read.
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
    // i plays two parts: the expected number on each line and, after the loop, the count of
    // layers.
    for (std::string n; std::getline(in, n); i++) {
        char line[128];
        snprintf(line, sizeof line, "Layer In : %-32s  Layer Out : %d\n", n.c_str(), i);
        want += line;
    }
    EXPECT_EQ(i, 6);  // "0" and "Defpoints" first
    EXPECT_EQ(lit("info.imp"), want);
}


// The coordinate changes of the import: the ECS, the insert stack, inherited colour and type.
class ImportTransforms : public ImportTables {
protected:
    // Empties the insert stack before the tables go, for tests that stopped at a failed ASSERT.
    // The loop also ends when a deletion fails, so it cannot spin.
    void TearDown() override
    {
        AD_VMADDR l;
        while (numinserts > 0 && DeleteInsertTable(&l)) {
        }
        ImportTables::TearDown();
    }
    // Pushes an insert at pt with scales, rotation (radians), base and colour and line type.
    void push(V3 pt, V3 scale, double rot, V3 base, short colour = 256, uint64_t ltype = 0)
    {
        AD_ENT_HDR hd{};
        AD_ENT en{};
        // Handles differ between inserts that are on the stack together, since the depth is part
        // of the value.
        handle(hd.enthandle, 0x9000 + uint64_t(numinserts));
        hd.entcolor = colour;
        handle(hd.entltypeobjhandle, ltype);
        std::memcpy(en.insert.pt0, pt.data(), sizeof en.insert.pt0);
        en.insert.xscale = scale[0];
        en.insert.yscale = scale[1];
        en.insert.zscale = scale[2];
        en.insert.rotang = rot;
        const int n = numinserts;
        // The null list is enough here because these tests never go back to an outer entity list.
        // The base is added afterwards, as it belongs to the insert just put on top.
        ASSERT_EQ(AppendInsertTable(nullptr, &hd, &en), 1);
        ASSERT_EQ(numinserts, n + 1);
        AddInsertBase(base.data());
    }
};

void expect_near(const double* got, const V3& want, double tol, const std::string& what)
{
    // got must hold three values from the given address, which lets callers pass the second point
    // or a later matrix row. A tolerance of 0 asks for exact equality.
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(got[k], want[k], tol) << what << " [" << k << "]";
}

TEST_F(ImportTransforms, EcsRowsByTheArbitraryAxisRule)
{
    // For (1, 0, 0) the helper axis is Z: Z cross n = (0, 1, 0) becomes X, and n cross X = (0, 0,
    // 1) becomes Y.
    const struct {
        V3 n, x, y, z;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}},  // the extrusion row is kept as given
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // a null extrusion is the Z axis
    };
    for (const auto& c : cases) {
        MakeEcsMat(c.n.data());
        const std::string what = std::to_string(c.n[0]) + " " + std::to_string(c.n[1]) + " " + std::to_string(c.n[2]);
        // ecsmat holds the three axes as rows, X at 0, Y at 3 and Z at 6.
        expect_near(ecsmat, c.x, 1e-12, what);
        expect_near(ecsmat + 3, c.y, 1e-12, what);
        expect_near(ecsmat + 6, c.z, 1e-12, what);
        // The null extrusion is the case at risk: normalising it would divide by zero and spread
        // NaN through the matrix.
        for (double v : ecsmat)
            EXPECT_FALSE(std::isnan(v)) << what;
    }
    // Random extrusions: points go through the test's own axes (the rule computed here).
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < 200; i++) {
        V3 n = {u(rng), u(rng), u(rng)};
        if (i % 4 == 0)
            n[0] = n[1] = 0.01 * u(rng);  // near the Z axis: W is the Y axis
        MakeEcsMat(n.data());
        // The bound is applied to the components as given, with no normalising first.
        const V3 w = std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64 ? V3{0, 1, 0} : V3{0, 0, 1};
        const V3 x = unit(cross(w, n)), y = unit(cross(n, x));
        const V3 p = {u(rng) * 10, u(rng) * 10, u(rng) * 10};
        // TransfoPointFromEcs changes the array in place, so it gets a copy and p stays for the
        // expected value. The third coordinate multiplies n itself, not a unit normal.
        double q[3] = {p[0], p[1], p[2]};
        TransfoPointFromEcs(1, q);
        V3 want;
        for (int k = 0; k < 3; k++)
            want[k] = p[0] * x[k] + p[1] * y[k] + p[2] * n[k];
        expect_near(q, want, 1e-9, "random " + std::to_string(i));
    }
}

TEST_F(ImportTransforms, EcsAnglesTurnIntoWorldAngles)
{
    const double pi = 4 * std::atan(1.0);
    // With the projection flag, into the plane of the world (the piece's first plane).
    const struct {
        // The expected angle is a plus the world angle of the ECS X axis, brought under one turn.
        // Under (0, 0, -1) that axis lies at pi: pi / 2 gives 3 * pi / 2, and 1.5 * pi gives 2.5 *
        // pi, hence pi / 2.
        V3 n;
        double a, want;
        int projection;
    } cases[] = {
        {{0, 0, -1}, 0, pi, 0}, {{0, 0, 1}, 0, 0, 0}, {{0, 0, 1}, 1.25, 1.25, 0}, {{0, 0, -1}, pi / 2, 3 * pi / 2, 0},
        {{0, 0, -1}, 1.5 * pi, pi / 2, 0}, {{0, 0, -1}, 0, pi, 1}, {{0, 0, 1}, 0.5, 0.5, 1},
    };
    ASSERT_EQ(calcule_repere_3d(1, 1), 0);
    for (const auto& c : cases) {
        MakeEcsMat(c.n.data());
        const double r = TransfoAngleFromEcs(c.projection, c.a);
        EXPECT_NEAR(r, c.want, 1e-12) << c.n[2] << " " << c.a;
        // Results lie in [0, 2 * pi), with tolmC of slack below zero for rounding.
        EXPECT_GE(r, -tolmC);
        EXPECT_LT(r, 2 * pi);
    }
}

// A point of a block with base (1, 1, 0) inserted at (10, 0, 0), scale 2, a quarter turn; that
// insert inside a block of base 0 inserted at (0, 5, 0).
TEST_F(ImportTransforms, TheInsertChain)
{
    const double pi = 4 * std::atan(1.0);
    // The outer insert goes on first; the last one pushed is the first applied to a point.
    push({0, 5, 0}, {1, 1, 1}, 0, {0, 0, 0});
    push({10, 0, 0}, {2, 2, 2}, pi / 2, {1, 1, 0});
    double p[3] = {1, 0, 0};
    TransfoPointFromInsert(1, p);
    // (1, 0, 0) less the base is (0, -1, 0), doubled (0, -2, 0), turned (2, 0, 0), moved (12, 0,
    // 0); the outer insert then adds 5 in y.
    expect_near(p, {12, 5, 0}, 1e-12, "two inserts");
    AD_VMADDR l;
    ASSERT_EQ(DeleteInsertTable(&l), 1);
    ASSERT_EQ(numinserts, 1);
    ASSERT_EQ(DeleteInsertTable(&l), 1);
    push({10, 0, 0}, {2, 2, 2}, pi / 2, {1, 1, 0});
    // Two points side by side, matching the count of 2. The second one is the base itself.
    double q[6] = {1, 0, 0, 1, 1, 0};
    TransfoPointFromInsert(2, q);
    expect_near(q, {12, 0, 0}, 1e-12, "one insert");
    expect_near(q + 3, {10, 0, 0}, 1e-12, "the base goes to the insertion point");
    double v[3] = {3, 0, 0};
    TransfoVectFromInsert(v);
    // A direction ignores base and insertion point and comes back with length 1: (3, 0, 0) gives
    // (0, 1, 0), not (0, 6, 0).
    expect_near(v, {0, 1, 0}, 1e-12, "direction");
    EXPECT_NEAR(TransfoAngleFromInsert(0), pi / 2, 1e-12);
    EXPECT_NEAR(TransfoAngleFromInsert(pi), 3 * pi / 2, 1e-12);
    // 1.5 * pi plus the quarter turn is a full turn, which must come back as 0 and not as 2 * pi.
    EXPECT_NEAR(TransfoAngleFromInsert(1.5 * pi), 0, 1e-9);
    EXPECT_NEAR(TransfoDoubleFromInsert(3), 6, 1e-12);
}

TEST_F(ImportTransforms, SenseAndLengthsOfScales)
{
    // The sense is the sign of x scale times y scale; z has no part in it, as the last case shows.
    // Lengths follow the absolute x scale alone: with (-2, 5, 7), 3 becomes 6.
    const struct {
        V3 scale;
        int sens;
        double of3;
    } cases[] = {{{1, 1, 1}, 1, 3},     {{-1, 1, 1}, -1, 3}, {{1, -1, 1}, -1, 3},
                 {{-1, -1, 1}, 1, 3},   {{2, 5, 1}, 1, 6},   {{-2, 5, 7}, -1, 6},
                 {{0.5, -3, -1}, -1, 1.5}};
    for (const auto& c : cases) {
        push({4, -2, 1}, c.scale, 0.3, {1, 1, 1});
        EXPECT_EQ(TransfoSensArcFromInsert(), c.sens) << c.scale[0] << " " << c.scale[1];
        EXPECT_NEAR(TransfoDoubleFromInsert(3), c.of3, 1e-12) << c.scale[0] << " " << c.scale[1];
        // This mirror goes inside the first insert, so the two senses multiply and the result
        // changes sign.
        push({0, 0, 0}, {-1, 1, 1}, 0, {0, 0, 0});
        EXPECT_EQ(TransfoSensArcFromInsert(), -c.sens) << "under a mirror";
        AD_VMADDR l;
        ASSERT_EQ(DeleteInsertTable(&l), 1);
        ASSERT_EQ(DeleteInsertTable(&l), 1);
    }
    EXPECT_EQ(numinserts, 0);
    EXPECT_EQ(dwinsert, nullptr);
}

TEST_F(ImportTransforms, InheritedColoursAndLineTypes)
{
    // With no insert on the stack the lookups give fixed defaults, arcs keep their sense and
    // points pass through untouched.
    EXPECT_EQ(FindInsertColorZor(), 18);
    EXPECT_EQ(FindInsertLinetypeZor(), 0);
    EXPECT_EQ(TransfoSensArcFromInsert(), 1);
    double p[3] = {1, 2, 3};
    TransfoPointFromInsert(1, p);
    expect_near(p, {1, 2, 3}, 0, "empty stack");
    linetypes({"CONTINUOUS", "BYBLOCK", "BYLAYER", "DASHED"});  // handles 0x100 on
    // -1 and handle 0x101 pass the question to the next insert outward, separately for colour and
    // line type: in the first case the colour 0 stops at the inner insert while the line type goes
    // out to DASHED. Colours come out mapped, so 5 gives 13 and 250 gives 11.
    const struct {
        std::vector<std::pair<short, uint64_t>> rows;  // outer to inner: colour, line type
        int colour, ltype;
    } cases[] = {
        {{{5, 0x103}, {0, 0x101}}, 0, 2},        // by layer inside: the layer's
        {{{5, 0x103}, {-1, 0x101}}, 13, 2},      // by block inside: the outer insert's
        {{{-1, 0x101}, {-1, 0x101}}, 18, 0},     // by block all the way out
        {{{7, 0x102}, {-1, 0x101}, {-1, 0x101}}, 15, DW_LTYPE_BYLAYER},
        {{{-1, 0x103}, {250, 0x100}}, 11, 0},  // the innermost that gives one
    };
    for (const auto& c : cases) {
        for (const auto& [col, lt] : c.rows)
            push({0, 0, 0}, {1, 1, 1}, 0, {0, 0, 0}, col, lt);
        EXPECT_EQ(FindInsertColorZor(), c.colour) << c.rows.size();
        EXPECT_EQ(FindInsertLinetypeZor(), c.ltype) << c.rows.size();
        AD_VMADDR l;
        // The ASSERT leaves the test when a deletion fails, which keeps this loop from running for
        // ever.
        while (numinserts)
            ASSERT_EQ(DeleteInsertTable(&l), 1);
    }
}

// Random nested inserts against 4 x 4 matrices composed here, outer first.
TEST_F(ImportTransforms, RandomNestedInsertsMatchComposedMatrices)
{
    using M4 = std::array<double, 16>;
    // Matrices are stored row by row, element (i, j) at 4 * i + j, with the translation in 3, 7
    // and 11.
    auto mul = [](const M4& a, const M4& b) {
        M4 r{};
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++)
                for (int k = 0; k < 4; k++)
                    r[4 * i + j] += a[4 * i + k] * b[4 * k + j];
        return r;
    };
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int trial = 0; trial < 60; trial++) {
        M4 whole = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        int sens = 1;
        // Depths run from 1 to 5 in turn.
        const int depth = 1 + trial % 5;
        for (int d = 0; d < depth; d++) {
            const V3 pt = {10 * u(rng), 10 * u(rng), 10 * u(rng)}, base = {5 * u(rng), 5 * u(rng), 5 * u(rng)};
            // Scale sizes stay between 0.2 and 2.2, clear of zero, where a block would collapse.
            // The signs are drawn separately for x and y below.
            V3 sc = {0.2 + 2 * std::fabs(u(rng)), 0.2 + 2 * std::fabs(u(rng)), 0.2 + 2 * std::fabs(u(rng))};
            if (rng() % 3 == 0)
                sc[0] = -sc[0];
            if (rng() % 3 == 0)
                sc[1] = -sc[1];
            const double r = 3.2 * u(rng), c = std::cos(r), s = std::sin(r);
            push(pt, sc, r, base);
            const M4 t = {1, 0, 0, pt[0], 0, 1, 0, pt[1], 0, 0, 1, pt[2], 0, 0, 0, 1};
            const M4 rs = {c * sc[0], -s * sc[1], 0, 0, s * sc[0], c * sc[1], 0, 0, 0, 0, sc[2], 0, 0, 0, 0, 1};
            const M4 b = {1, 0, 0, -base[0], 0, 1, 0, -base[1], 0, 0, 1, -base[2], 0, 0, 0, 1};
            // The inner insert is multiplied in on the right, so it acts on the point first.
            // Within one insert the base is taken off, then come scale and rotation, then the move
            // to the insertion point.
            whole = mul(whole, mul(t, mul(rs, b)));
            sens *= (sc[0] < 0 ? -1 : 1) * (sc[1] < 0 ? -1 : 1);
        }
        const V3 p = {7 * u(rng), 7 * u(rng), 7 * u(rng)};
        double q[3] = {p[0], p[1], p[2]};
        TransfoPointFromInsert(1, q);
        V3 want;
        for (int i = 0; i < 3; i++)
            want[i] = whole[4 * i] * p[0] + whole[4 * i + 1] * p[1] + whole[4 * i + 2] * p[2] + whole[4 * i + 3];
        // The tolerance grows with the result, because nested scales enlarge the rounding error
        // along with the coordinates.
        expect_near(q, want, 1e-8 * (1 + std::fabs(want[0]) + std::fabs(want[1]) + std::fabs(want[2])),
                    "trial " + std::to_string(trial));
        const double len = 1 + std::fabs(u(rng));
        // The first column of the matrix is the image of the X axis, so its length is the factor
        // expected for lengths. With uneven scales and rotations between levels this is not simply
        // the product of the x scales.
        EXPECT_NEAR(TransfoDoubleFromInsert(len),
                    len * std::sqrt(whole[0] * whole[0] + whole[4] * whole[4] + whole[8] * whole[8]), 1e-9);
        EXPECT_EQ(TransfoSensArcFromInsert(), sens);
        AD_VMADDR l;
        while (numinserts)
            ASSERT_EQ(DeleteInsertTable(&l), 1);
    }
}

// A drawing without handles, read through the kit and walked as the reading loop walks it: each
// INSERT is expanded once, the outer lists resume after it, and the walk ends.
TEST_F(ImportTransforms, TheWalkOfADrawingWithoutHandles)
{
    auto line = [](double x0, double y0, double x1, double y1) {
        char b[200];
        snprintf(b, sizeof b, "0\nLINE\n8\n0\n10\n%g\n20\n%g\n30\n0\n11\n%g\n21\n%g\n31\n0\n", x0, y0, x1, y1);
        return std::string(b);
    };
    // Group 50 holds degrees, so the 90 passed below is the quarter turn that push would take as
    // pi / 2.
    auto insert = [](const char* name, double x, double y, double s, double rot) {
        char b[200];
        snprintf(b, sizeof b, "0\nINSERT\n8\n0\n2\n%s\n10\n%g\n20\n%g\n30\n0\n41\n%g\n42\n%g\n43\n1\n50\n%g\n",
                 name, x, y, s, s, rot);
        return std::string(b);
    };
    auto block = [](const char* name, double bx, double by) {
        char b[200];
        snprintf(b, sizeof b, "0\nBLOCK\n8\n0\n2\n%s\n70\n0\n10\n%g\n20\n%g\n30\n0\n3\n%s\n", name, bx, by, name);
        return std::string(b);
    };
    // Block A inserts B before B is defined, so the name has to be resolved by the kit once the
    // blocks are read.
    const std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
                            "0\nSECTION\n2\nBLOCKS\n" +
                            block("A", 1, 1) + line(1, 0, 2, 0) + insert("B", 0, 5, 1, 0) + "0\nENDBLK\n8\n0\n" +
                            block("B", 0, 0) + line(0, 0, 0, 1) + "0\nENDBLK\n8\n0\n" +
                            "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + line(0, 0, 1, 1) +
                            insert("A", 10, 0, 2, 90) + line(2, 2, 3, 3) + insert("A", -10, 0, 1, 0) +
                            "0\nENDSEC\n0\nEOF\n";
    std::ofstream("nohandles.dxf") << dxf;
    ASSERT_EQ(adInitAd2(16, 4096, 4096, 1024, 4096, &adct), 1);
    const AD_DB_HANDLE h = adLoadFile("nohandles.dxf", 1);
    ASSERT_NE(h, 0) << adErrorStr(aderror);
    AD_VMADDR list = adEntityList(h, adct[h].mspaceblkobjhandle);
    ASSERT_NE(list, nullptr);
    adStartEntityGet(list);
    std::vector<std::string> got;
    int steps = 0, inserts = 0;
    AD_ENT_HDR hd;
    AD_ENT en;
    // The bound turns a walk that never ends into a failed check instead of a hung test.
    for (; steps < 1000; steps++) {
        // An ENDBLK and the end of a list are treated alike: leave the current insert, or finish
        // when none is open.
        if (adGetEntity(list, &hd, &en) != 1 || hd.enttype == AD_ENT_ENDBLK) {
            if (numinserts == 0)
                break;
            // Gives back the outer list in list. It must not be started again: reading has to go
            // on after the INSERT, or the same insert would be expanded without end.
            ASSERT_EQ(DeleteInsertTable(&list), 1);
            continue;
        }
        if (hd.enttype == AD_ENT_INSERT) {
            inserts++;
            // The current list is saved with the insert before list is replaced by the block's
            // own.
            ASSERT_EQ(AppendInsertTable(list, &hd, &en), 1);
            list = adEntityList(h, en.insert.blockheaderobjhandle);
            ASSERT_NE(list, nullptr);
            adStartEntityGet(list);
        } else if (hd.enttype == AD_ENT_BLOCK) {
            // The BLOCK entity comes after its insert was put on the stack, so the base goes to
            // the right one.
            AddInsertBase(en.block.base);
        } else if (hd.enttype == AD_ENT_LINE) {
            double p[6];
            std::memcpy(p, en.line.pt0, sizeof en.line.pt0);
            std::memcpy(p + 3, en.line.pt1, sizeof en.line.pt1);
            TransfoPointFromInsert(2, p);
            char b[128];
            // The quarter turn leaves tiny remainders in place of zeros; without this they would
            // print as such or as "-0" and spoil the text comparison.
            for (double& v : p)
                v = std::fabs(v) < 1e-9 ? 0 : v;
            snprintf(b, sizeof b, "%.6g %.6g %.6g %.6g", p[0], p[1], p[3], p[4]);
            got.push_back(b);
        }
    }
    EXPECT_LT(steps, 1000) << "the walk did not end";
    // Two inserts of A in the drawing, and B once inside each of them.
    EXPECT_EQ(inserts, 4);
    EXPECT_EQ(numinserts, 0);
    // Lines of A (base (1, 1)) go through x2 and a quarter turn to (10, 0); B sits at (0, 5) in A.
    const std::vector<std::string> want = {"0 0 1 1",      "12 0 12 2",    "2 -2 0 -2",
                                           "2 2 3 3",      "-10 -1 -9 -1", "-11 4 -11 5"};
    // For the first A, the line of B from (0, 0) to (0, 1) sits at (0, 5) to (0, 6) in A. Less the
    // base it is (-1, 4) to (-1, 5), doubled (-2, 8) to (-2, 10), turned (-8, -2) to (-10, -2),
    // and moved by 10 it becomes (2, -2) to (0, -2).
    EXPECT_EQ(got, want);
    adCloseFile(h);
    adCloseAd2();
}

}  // namespace
