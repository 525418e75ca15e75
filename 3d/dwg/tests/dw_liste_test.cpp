// The import listing: the ENTITIES section of a drawing that ezdxf writes against the listing
// that a script makes from ezdxf's reading of it (handles, angles, program values, the block
// of an INSERT, an ATTRIB with its text, an ATTDEF's prompt, an MTEXT, two SPLINEs with their
// knots, points and fit points, a LEADER, a RAY, no VIEWPORT), the DWG saved from that DXF
// listing the same line by line up to its objects (its MTEXT, SPLINEs, LEADER and RAY read by
// the independent reader too), and the tables' lines. A second drawing of multilines, a
// tolerance and a shape lists as ezdxf reads it, in DXF and in its DWG, and keeps its values and
// multiline styles through DWG and back.
#include "dw_test.h"

#include "dw_aca.h"
#include "zvdwg.h"

#include "gr_fon.h"

#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string execute(const std::string& commande, int* statut)
{
    FILE* p = popen(commande.c_str(), "r");
    std::string s;
    char b[4096];
    size_t n;
    while (p && (n = fread(b, 1, sizeof b, p)) > 0)
        s.append(b, n);
    *statut = p ? pclose(p) : -1;
    return s;
}

std::string script(const std::string& args)
{
    int st = -1;
    const std::string s = execute("/usr/bin/python3 " + std::string(DW_SCRIPTS) + "/dw_liste.py " + args + " 2>&1", &st);
    EXPECT_EQ(st, 0) << s;
    return s;
}

std::vector<std::string> lignes(const std::string& s)
{
    std::vector<std::string> r;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);)
        r.push_back(l);
    return r;
}

class Listing : public dwtest::Piece {
protected:
    // The texts' fonts, kept in the allocator, go with the piece.
    void TearDown() override
    {
        desalloue_tab_font();
        Piece::TearDown();
    }
    int importe(const std::string& nom, bool dwg)
    {
        char adr[256], n[128];
        snprintf(adr, sizeof adr, "%s", dir_.c_str());
        snprintf(n, sizeof n, "%s", nom.c_str());
        const int o = dwg ? ouvre_fic_dwg(adr, n) : ouvre_fic_dxf(adr, n);
        if (o != 0)
            return 100 + o;
        double x[4] = {0, 0, 0, 0};
        const int r = dwg ? trait_dwg(x) : trait_dxf(x);
        dwg ? ferme_fic_dwg() : ferme_fic_dxf();
        return r;
    }
    // The drawing saved again by the kit in the other format.
    void copie(const std::string& de, const std::string& vers, int type = AD_DWG)
    {
        ASSERT_EQ(adInitAd2(4, 4096, 4096, 1024, 4096, &adct), 1);
        adSetupDwgRead();
        adSetupDxfRead();
        const AD_DB_HANDLE h = adLoadFile((dir_ / de).c_str(), 1);
        ASSERT_NE(h, 0);
        EXPECT_EQ(adSaveFile(h, (dir_ / vers).c_str(), type, AD_ACAD13, 0, 6, 1, 1), 1);
        adCloseFile(h);
        adCloseAd2();
    }
};

TEST_F(Listing, TheEntitiesOfADrawingListAsItsReadingSays)
{
    script("fixture " + (dir_ / "L.DXF").string());
    ASSERT_EQ(importe("L.DXF", false), 0);
    const std::string log = dwtest::lit(dir_ / "import.log");
    const auto attendu = lignes(script("expect " + (dir_ / "L.DXF").string()));
    const size_t d = log.find("\nENTITIES:\n"), f = log.find("\nDIMSTYLES:\n");
    ASSERT_NE(d, std::string::npos);
    ASSERT_NE(f, std::string::npos);
    const auto lu = lignes(log.substr(d + 11, f - d - 11));
    for (size_t k = 0; k < std::max(lu.size(), attendu.size()); k++) {
        ASSERT_LT(k, lu.size()) << "listing ends before: " << attendu[k];
        ASSERT_LT(k, attendu.size()) << "listing goes on: " << lu[k];
        ASSERT_EQ(lu[k], attendu[k]) << "line " << k;
    }
    // The cases by themselves.
    EXPECT_NE(log.find("Entity handle: 10A\n"), std::string::npos);
    // An MTEXT's style and drawing direction are its own.
    EXPECT_EQ(log.find("  7 (handle)\n0\n"), std::string::npos);
    EXPECT_NE(log.find(" 72\n3\nmtext str Two words\n"), std::string::npos);
    EXPECT_NE(log.find("Arc.endang: 180.000000\n"), std::string::npos);
    EXPECT_NE(log.find("Text.textstr: 50% done\n"), std::string::npos);
    EXPECT_EQ(log.find("\nVIEWPORT\n"), std::string::npos);
    EXPECT_EQ(log.find("weight"), std::string::npos);
    EXPECT_NE(log.find("mtext str Two words\n"), std::string::npos);
    EXPECT_NE(log.find("  1\nv%1\n"), std::string::npos);
    // The splines' own data: the knots and control points of one, the fit points of the other.
    EXPECT_NE(log.find("spline ent\nthere are 8 knots, 4 control points, 0 fit points\nknot 1: 0.000000\n"),
              std::string::npos);
    EXPECT_NE(log.find("control point 4: 8.000000,2.000000,1.000000\n"), std::string::npos);
    // The ATTDEF's prompt, the RAY's point and direction.
    EXPECT_NE(log.find("  3\nValue?\n  2\nT\n"), std::string::npos);
    EXPECT_NE(log.find("RAY\n"), std::string::npos);
    // The leader's points.
    EXPECT_NE(log.find("point 1: 20.000000,0.000000,0.000000\npoint 2: 25.000000,5.000000,0.000000\n"),
              std::string::npos);
    EXPECT_NE(log.find("there are 0 knots, 0 control points, 4 fit points\nfit point 1: 0.000000,10.000000,0.000000\n"),
              std::string::npos);
}

TEST_F(Listing, TheDwgSavedFromTheDxfListsTheSame)
{
    script("fixture " + (dir_ / "L.DXF").string());
    copie("L.DXF", "L.DWG");
    // The independent DWG reader reads the MTEXT among them.
    int st = -1;
    const std::string j = execute("node " + std::string(DW_ORACLES) + "/dwg-read.mjs " + (dir_ / "L.DWG").string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << j;
    EXPECT_NE(j.find("\"MTEXT\":1"), std::string::npos) << j;
    EXPECT_NE(j.find("\"SPLINE\":2"), std::string::npos) << j;
    EXPECT_NE(j.find("\"LEADER\":1"), std::string::npos) << j;
    EXPECT_NE(j.find("\"RAY\":1"), std::string::npos) << j;
    ASSERT_EQ(importe("L.DXF", false), 0);
    const std::string dxf = dwtest::lit(dir_ / "import.log");
    ASSERT_EQ(importe("L.DWG", true), 0);
    const std::string dwg = dwtest::lit(dir_ / "import.log");
    // Up to the objects: the kit's DWG writer keeps one dictionary fewer.
    const auto a = lignes(dxf.substr(0, dxf.find("\nOBJECTS:\n"))), b = lignes(dwg.substr(0, dwg.find("\nOBJECTS:\n")));
    EXPECT_GT(a.size(), 300u);
    for (size_t k = 0; k < std::max(a.size(), b.size()); k++) {
        ASSERT_LT(k, a.size()) << b[k];
        ASSERT_LT(k, b.size()) << a[k] << "\n" << (k + 1 < a.size() ? a[k + 1] : "");
        ASSERT_EQ(b[k], a[k]) << "line " << k;
    }
}

TEST_F(Listing, TablesListTheirEntriesWithHandles)
{
    script("fixture " + (dir_ / "L.DXF").string());
    ASSERT_EQ(importe("L.DXF", false), 0);
    const std::string log = dwtest::lit(dir_ / "import.log");
    // Sections in the reading order.
    size_t p = 0;
    for (const char* t : {"\nLINETYPES:\n", "\nLAYERS:\n", "\nUCS:\n", "\nSHAPEFILES:\n", "\nBLOCKS:\n", "\nENTITIES:\n",
                          "\nDIMSTYLES:\n", "\nVPORTS:\n", "\nVIEWS:\n", "\nREGAPPS:\n", "\nOBJECTS:\n"}) {
        const size_t q = log.find(t, p);
        ASSERT_NE(q, std::string::npos) << t;
        p = q + 1;
    }
    EXPECT_NE(log.find("INDEX: 0\nLinetype's name: BYBLOCK\nLinetype's text: \nLinetype handle: "), std::string::npos) << log.substr(0, 400);
    EXPECT_NE(log.find("Layer's color: 3\nLayer's name: MURS\nLayer's linetype handle: "), std::string::npos);
    EXPECT_NE(log.find("Blockheader's name: B\nBlockheader handle: "), std::string::npos);
    EXPECT_NE(log.find("\nREGAPPS:\n  ACAD\nApp handle: "), std::string::npos) << log.substr(log.find("\nDIMSTYLES:"));
}

// The ENTITIES section of an import listing, line by line.
std::vector<std::string> entites(const std::string& log)
{
    const size_t d = log.find("\nENTITIES:\n"), f = log.find("\nDIMSTYLES:\n");
    EXPECT_NE(d, std::string::npos);
    EXPECT_NE(f, std::string::npos);
    if (d == std::string::npos || f == std::string::npos)
        return {};
    return lignes(log.substr(d + 11, f - d - 11));
}

void memes_lignes(const std::vector<std::string>& lu, const std::vector<std::string>& attendu)
{
    for (size_t k = 0; k < std::max(lu.size(), attendu.size()); k++) {
        ASSERT_LT(k, lu.size()) << "listing ends before: " << attendu[k];
        ASSERT_LT(k, attendu.size()) << "listing goes on: " << lu[k];
        ASSERT_EQ(lu[k], attendu[k]) << "line " << k;
    }
}

// Multilines (one of four vertices in a style of three lines on a layer of its own, a closed
// one in the standard style), a TOLERANCE and a SHAPE, listed as ezdxf reads them.
TEST_F(Listing, MultilinesAndSymbolsListAsTheirReadingSays)
{
    script("fixture-mline " + (dir_ / "M.DXF").string());
    ASSERT_EQ(importe("M.DXF", false), 0);
    const std::string log = dwtest::lit(dir_ / "import.log");
    memes_lignes(entites(log), lignes(script("expect " + (dir_ / "M.DXF").string())));
    // The cases by themselves: three lines of two segment parameters per vertex, the closed
    // one's flags, the shape's number and rotation, the tolerance's text as written.
    EXPECT_NE(log.find("vertpoints are:\n10.000000, 0.000000, 0.000000\n0.000000, 1.000000, 0.000000\n"
                       "-0.707107, 0.707107, 0.000000\nsegparm: 1.414214\nsegparm: 0.000000\nsegparm: 0.000000\n"),
              std::string::npos);
    EXPECT_NE(log.find(" 71\n3\n 72\n3\n 73\n2\n"), std::string::npos);
    EXPECT_NE(log.find(" 40\n2.500000\n  2\n12\n 50\n30.000000\n"), std::string::npos);
    EXPECT_NE(log.find("  1\n{\\Fgdt;j}%%v0.1\n  3\n"), std::string::npos);
    EXPECT_EQ(log.find("areafillparm"), std::string::npos);
    // Both multiline styles are objects of the drawing; their lines are read, not listed.
    const std::string objets = log.substr(log.find("\nOBJECTS:\n"));
    size_t n = 0;
    for (size_t p = objets.find("MLSTYLE OBJECT\n"); p != std::string::npos; p = objets.find("MLSTYLE OBJECT\n", p + 1))
        n++;
    EXPECT_EQ(n, 2u) << objets;
}

// The multiline styles of a drawing as the kit's readers give them: name, count, and per line
// its offset, colour and line type by name.
std::vector<std::string> styles(const std::string& fichier)
{
    std::vector<std::string> lu;
    if (adInitAd2(4, 4096, 4096, 1024, 4096, &adct) != 1)
        return {"no start"};
    adSetupDwgRead();
    adSetupDxfRead();
    const AD_DB_HANDLE h = adLoadFile(fichier.c_str(), 1);
    if (h == 0) {
        adCloseAd2();
        return {"not read"};
    }
    adStartObjectGet(h);
    char nom[AD_NAME];
    AD_OBJHANDLE oh;
    for (int t; (t = adNextObjectType(h)) != 0;) {
        admlstylestru ml{};
        if (t != AD_OBJ_MLINESTYLE) {
            adGetZombieObject(h, nom, oh);
            continue;
        }
        if (!adGetMlstyle(h, nom, oh, &ml))
            break;
        std::string l = std::string(ml.name) + " " + std::to_string(ml.linesinstyle) + ":";
        AD_VMADDR ctl = adStartBlobRead(ml.segblob);
        double o = 0;
        int16_t c = 0;
        AD_OBJHANDLE lt;
        while (adReadMlstyleSeginfo(ctl, &o, &c, lt)) {
            adtbunion row{};
            adStartLinetypeGet(h);
            std::string nomlt = "?";
            while (adGetLinetype(h, &row))
                if (std::memcmp(row.any.objhandle, lt, 8) == 0)
                    nomlt = row.any.name;
            char b[80];
            snprintf(b, sizeof b, " %g %d %s", o, c, nomlt.c_str());
            l += b;
        }
        adEndBlobRead(ctl);
        lu.push_back(l);
    }
    adCloseFile(h);
    adCloseAd2();
    return lu;
}

// The kit's readers of a multiline style give its lines as the drawing has them, in DXF, in the
// DWG saved from it and in the DXF saved from that DWG.
TEST_F(Listing, AMultilineStyleGivesItsLines)
{
    script("fixture-mline " + (dir_ / "M.DXF").string());
    copie("M.DXF", "M.DWG");
    copie("M.DWG", "M2.DXF", AD_DXF);
    const std::vector<std::string> attendu = {"Standard 2: 0.5 256 BYLAYER -0.5 256 BYLAYER",
                                              "TROIS 3: 0.5 1 BYLAYER 0 2 Continuous -0.5 256 BYLAYER"};
    for (const char* f : {"M.DXF", "M.DWG", "M2.DXF"})
        EXPECT_EQ(styles((dir_ / f).string()), attendu) << f;
}

// The DWG the kit saves from that drawing lists the same, and the independent DWG reader reads
// its multilines, tolerance and shape; saved back as DXF, and the first DXF saved again as DXF,
// ezdxf reads the values it read first.
TEST_F(Listing, MultilinesAndSymbolsGoThroughDwgUnchanged)
{
    script("fixture-mline " + (dir_ / "M.DXF").string());
    copie("M.DXF", "M.DWG");
    int st = -1;
    const std::string j = execute("node " + std::string(DW_ORACLES) + "/dwg-read.mjs " + (dir_ / "M.DWG").string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << j;
    EXPECT_NE(j.find("\"MLINE\":2"), std::string::npos) << j;
    EXPECT_NE(j.find("\"TOLERANCE\":1"), std::string::npos) << j;
    EXPECT_NE(j.find("\"SHAPE\":1"), std::string::npos) << j;
    ASSERT_EQ(importe("M.DXF", false), 0);
    const std::string dxf = dwtest::lit(dir_ / "import.log");
    ASSERT_EQ(importe("M.DWG", true), 0);
    const std::string dwg = dwtest::lit(dir_ / "import.log");
    memes_lignes(entites(dwg), entites(dxf));
    // The DWG holds both multiline styles as objects.
    const std::string objets = dwg.substr(dwg.find("\nOBJECTS:\n"));
    EXPECT_EQ(objets, "\nOBJECTS:\nMLSTYLE OBJECT\nMLSTYLE OBJECT\n");
    copie("M.DWG", "M2.DXF", AD_DXF);
    const std::string avant = script("mline " + (dir_ / "M.DXF").string());
    EXPECT_NE(avant.find("MLINE MURS 'TROIS' 2 1 1 3"), std::string::npos) << avant;
    EXPECT_EQ(script("mline " + (dir_ / "M2.DXF").string()), avant);
    // Saved as DXF again, the DXF keeps them as read.
    copie("M.DXF", "M3.DXF", AD_DXF);
    EXPECT_EQ(script("mline " + (dir_ / "M3.DXF").string()), avant);
}

}  // namespace
