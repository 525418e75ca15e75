// The import listing: the ENTITIES section of a drawing that ezdxf writes against the listing
// that a script makes from ezdxf's reading of it (handles, angles, program values, the block
// of an INSERT, an ATTRIB with its text, an ATTDEF's prompt, an MTEXT, two SPLINEs with their
// knots, points and fit points, a LEADER, a RAY, no VIEWPORT), the DWG saved from that DXF
// listing the same line by line up to its objects (its MTEXT, SPLINEs, LEADER and RAY read by
// the independent reader too), and the tables' lines; one dimension of each kind, in DXF and
// in the DWG saved from it. A drawing of multilines, a tolerance and a shape lists as ezdxf
// reads it, in DXF and in its DWG, and keeps its values and multiline styles through DWG and
// back. A long MTEXT lists its pieces, in DXF and in its DWG.
#include "dw_test.h"

#include "dw_aca.h"
#include "zvdwg.h"

#include "gr_fon.h"

#include <algorithm>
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
    // The script's fixture base.DXF saved again as base.DWG: what the independent DWG reader
    // says of it, and the listings of both up to the objects.
    void dxf_et_dwg(const std::string& fixture, const std::string& base, std::string* lecteur,
                    std::vector<std::string>* dxf, std::vector<std::string>* dwg)
    {
        script(fixture + " " + (dir_ / (base + ".DXF")).string());
        copie(base + ".DXF", base + ".DWG");
        int st = -1;
        *lecteur = execute("node " + std::string(DW_ORACLES) + "/dwg-read.mjs " + (dir_ / (base + ".DWG")).string() +
                               " 2>&1", &st);
        ASSERT_EQ(st, 0) << *lecteur;
        for (const bool en_dwg : {false, true}) {
            ASSERT_EQ(importe(base + (en_dwg ? ".DWG" : ".DXF"), en_dwg), 0);
            const std::string log = dwtest::lit(dir_ / "import.log");
            *(en_dwg ? dwg : dxf) = lignes(log.substr(0, log.find("\nOBJECTS:\n")));
        }
    }
};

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

// A listing's lines against those expected, line by line.
void memes_lignes(const std::vector<std::string>& lu, const std::vector<std::string>& attendu)
{
    for (size_t k = 0; k < std::max(lu.size(), attendu.size()); k++) {
        ASSERT_LT(k, lu.size()) << "listing ends before: " << attendu[k];
        ASSERT_LT(k, attendu.size()) << "listing goes on: " << lu[k];
        ASSERT_EQ(lu[k], attendu[k]) << "line " << k;
    }
}

// The ENTITIES section of a listing against the script's reading of the same file.
void compare_entities(const std::string& log, const std::vector<std::string>& attendu)
{
    memes_lignes(entites(log), attendu);
}

// The DWG's listing against the DXF's, line by line.
void compare_lignes(const std::vector<std::string>& dxf, const std::vector<std::string>& dwg)
{
    for (size_t k = 0; k < std::max(dxf.size(), dwg.size()); k++) {
        ASSERT_LT(k, dxf.size()) << dwg[k];
        ASSERT_LT(k, dwg.size()) << dxf[k] << "\n" << (k + 1 < dxf.size() ? dxf[k + 1] : "");
        ASSERT_EQ(dwg[k], dxf[k]) << "line " << k;
    }
}

TEST_F(Listing, TheEntitiesOfADrawingListAsItsReadingSays)
{
    script("fixture " + (dir_ / "L.DXF").string());
    ASSERT_EQ(importe("L.DXF", false), 0);
    const std::string log = dwtest::lit(dir_ / "import.log");
    compare_entities(log, lignes(script("expect " + (dir_ / "L.DXF").string())));
    if (HasFatalFailure())
        return;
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
    std::string j;
    std::vector<std::string> a, b;
    // Up to the objects: the kit's DWG writer keeps one dictionary fewer.
    dxf_et_dwg("fixture", "L", &j, &a, &b);
    if (HasFatalFailure())
        return;
    // The independent DWG reader reads the MTEXT among them.
    EXPECT_NE(j.find("\"MTEXT\":1"), std::string::npos) << j;
    EXPECT_NE(j.find("\"SPLINE\":2"), std::string::npos) << j;
    EXPECT_NE(j.find("\"LEADER\":1"), std::string::npos) << j;
    EXPECT_NE(j.find("\"RAY\":1"), std::string::npos) << j;
    EXPECT_GT(a.size(), 300u);
    compare_lignes(a, b);
}

// An MTEXT longer than a group lists its pieces line by line as the file holds them, in DXF
// and in the DWG saved from it; a short one lists its text on one line. The DXF written back
// from that DWG gives ezdxf the same texts.
TEST_F(Listing, AnMtextInPiecesListsThemLineByLine)
{
    std::string j;
    std::vector<std::string> a, b;
    dxf_et_dwg("fixture-mtext", "M", &j, &a, &b);
    if (HasFatalFailure())
        return;
    EXPECT_NE(j.find("\"MTEXT\":2"), std::string::npos) << j;
    std::string dxf;
    for (const std::string& l : a)
        dxf += l + "\n";
    compare_entities(dxf, lignes(script("expect " + (dir_ / "M.DXF").string())));
    compare_lignes(a, b);
    if (HasFatalFailure())
        return;
    // The pieces make the long text again; the short one has its line.
    const std::vector<std::string> textes = lignes(script("mtext " + (dir_ / "M.DXF").string()));
    ASSERT_EQ(textes.size(), 2u);
    std::string long_texte;
    int pieces = 0, courts = 0;
    for (const std::string& l : a) {
        if (l.rfind("next string is ", 0) == 0) {
            long_texte += l.substr(15);
            pieces++;
        }
        courts += l.rfind("mtext str ", 0) == 0;
    }
    EXPECT_GT(textes[0].size(), 600u);
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(long_texte, textes[0]);
    EXPECT_EQ(courts, 1);
    EXPECT_NE(dxf.find("\nmtext str Short note\n"), std::string::npos);
    copie("M.DWG", "M2.DXF", AD_DXF);
    EXPECT_EQ(script("mtext " + (dir_ / "M2.DXF").string()), script("mtext " + (dir_ / "M.DXF").string()));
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

// One dimension of each kind, each with its block: its lines as ezdxf reads it, the points
// of its kind only.
TEST_F(Listing, DimensionsOfEachKindListTheirBlockPointsAndFlags)
{
    script("fixture-dims " + (dir_ / "D.DXF").string());
    ASSERT_EQ(importe("D.DXF", false), 0);
    const std::string log = dwtest::lit(dir_ / "import.log");
    compare_entities(log, lignes(script("expect " + (dir_ / "D.DXF").string())));
    // Kinds 0, 1 and 2 list 13 and 14, kinds 2, 3 and 4 list 15, kind 2 lists 16; the others
    // go from the text to the leader length.
    size_t n = 0;
    for (size_t p = log.find("\nDIMENSION\n"); p != std::string::npos; p = log.find("\nDIMENSION\n", p + 1))
        n++;
    EXPECT_EQ(n, 7u);
    EXPECT_NE(log.find(" 70\n1\n  1\nA %1\n 13\n20.000000\n 23\n0.000000\n 14\n26.000000\n 24\n4.000000\n 40\n"),
              std::string::npos);
    EXPECT_NE(log.find(" 70\n34\n  1\n<>\n 13\n40.000000\n 23\n0.000000\n 14\n50.000000\n 24\n0.000000\n 15\n40.000000\n"
                       " 25\n1.000000\n 16\n45.000000\n 26\n5.000000\n 40\n"),
              std::string::npos);
    EXPECT_NE(log.find(" 70\n35\n  1\n<>\n 15\n"), std::string::npos);
    EXPECT_NE(log.find(" 70\n37\n  1\n<>\n 40\n0.000000\n 50\n0.000000\n"), std::string::npos);
    EXPECT_NE(log.find(" 70\n102\n  1\n<>\n 40\n0.000000\n 50\n0.000000\n"), std::string::npos);
    EXPECT_NE(log.find(" 12\n1.000000\n 22\n2.000000\n 70\n32\n"), std::string::npos);
    EXPECT_NE(log.find(" 40\n1.500000\n 50\n"), std::string::npos);
}

// The DWG saved from that DXF: the independent reader reads the seven dimensions; its listing
// is the DXF's line by line up to the objects, but for the rotation of the aligned dimension,
// which the format does not keep.
TEST_F(Listing, DimensionsOfTheDwgSavedFromTheDxfListTheSame)
{
    std::string j;
    std::vector<std::string> a, b;
    dxf_et_dwg("fixture-dims", "D", &j, &a, &b);
    if (HasFatalFailure())
        return;
    EXPECT_NE(j.find("\"DIMENSION\":7"), std::string::npos) << j;
    const auto aligned = std::find(a.begin(), a.end(), "A %1");
    ASSERT_NE(aligned, a.end());
    const auto rotation = std::find(aligned, a.end(), " 50");
    ASSERT_NE(rotation, a.end());
    ASSERT_EQ(rotation[1], "33.690068");
    rotation[1] = "0.000000";
    EXPECT_GT(a.size(), 200u);
    compare_lignes(a, b);
}

}  // namespace

namespace {

// The ENTITIES lines of a listing, "OBJECTS:" and its OBJECTS lines.
std::vector<std::string> entites_et_objets(const std::string& log)
{
    const size_t d = log.find("\nENTITIES:\n"), f = log.find("\nDIMSTYLES:\n"), o = log.find("\nOBJECTS:\n");
    EXPECT_NE(d, std::string::npos);
    EXPECT_NE(f, std::string::npos);
    EXPECT_NE(o, std::string::npos);
    if (d == std::string::npos || f == std::string::npos || o == std::string::npos)
        return {};
    auto r = lignes(log.substr(d + 11, f - d - 11));
    r.push_back("OBJECTS:");
    // The objects up to what the import left out, when it says so.
    const size_t left = log.find("\nLEFT OUT:\n", o);
    for (const std::string& l : lignes(log.substr(o + 10, left == std::string::npos ? std::string::npos : left - o - 10)))
        r.push_back(l);
    return r;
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
    // The DWG holds both multiline styles as objects, and their dictionary names them.
    const std::string objets = dwg.substr(dwg.find("\nOBJECTS:\n"));
    size_t styles = 0;
    for (size_t at = objets.find("MLSTYLE OBJECT\n"); at != std::string::npos; at = objets.find("MLSTYLE OBJECT\n", at + 1))
        styles++;
    EXPECT_EQ(styles, 2u) << objets;
    EXPECT_NE(objets.find("DICTIONARY OBJECT\ncontains 2 items\nitem: Standard\nitem: TROIS\n"), std::string::npos) << objets;
    copie("M.DWG", "M2.DXF", AD_DXF);
    const std::string avant = script("mline " + (dir_ / "M.DXF").string());
    EXPECT_NE(avant.find("MLINE MURS 'TROIS' 2 1 1 3"), std::string::npos) << avant;
    EXPECT_EQ(script("mline " + (dir_ / "M2.DXF").string()), avant);
    // Saved as DXF again, the DXF keeps them as read.
    copie("M.DXF", "M3.DXF", AD_DXF);
    EXPECT_EQ(script("mline " + (dir_ / "M3.DXF").string()), avant);
}

TEST_F(Listing, ObjectsAndEntitiesKeptWholeListAsTheirReadingSays)
{
    script("objects " + (dir_ / "O.DXF").string());
    ASSERT_EQ(importe("O.DXF", false), 0);
    const std::string log = dwtest::lit(dir_ / "import.log");
    memes_lignes(entites_et_objets(log), lignes(script("expect-objects " + (dir_ / "O.DXF").string())));
    // The cases by themselves: the root dictionary's names, the group's three entries, the
    // record that refers to the circle, the solids' text with its long line whole, the frame.
    EXPECT_NE(log.find("DICTIONARY OBJECT\ncontains 13 items\nitem: ACAD_COLOR\nitem: ACAD_GROUP\n"), std::string::npos);
    EXPECT_NE(log.find("GROUP OBJECT\ngroup entry handle: 2F\ngroup entry handle: 30\ngroup entry handle: 31\n"),
              std::string::npos);
    EXPECT_NE(log.find("ZOMBIE OBJECT\nApplication object class id: 79\nzombie obj data bits: 456\nobj ID handle: 30\n"),
              std::string::npos);
    EXPECT_NE(log.find("REGION\nEntity handle: 34\n"), std::string::npos);
    EXPECT_NE(log.find("\n400 0 1 0\n16 ZORVAN Test 3.0 NT 24 Thu Dec 31 00:00:00 2026\n"), std::string::npos);
    EXPECT_NE(log.find(" 118 119 #\nEnd-of-ACIS-data\n"), std::string::npos);
    EXPECT_NE(log.find("OLE2FRAME entity:\ndatabytes: 150\n"), std::string::npos);
    EXPECT_NE(log.find("ZOMBIE entity:\nentdatabits: "), std::string::npos);
}

// The entities of a kind the import makes nothing of that the kit keeps whole are named under
// "LEFT OUT:" with their kind, count and class, the listing's own "ZOMBIE entity:" lines
// unchanged; the message line says how many. A drawing with none has no such line.
TEST_F(Listing, EntitiesKeptWholeAreNamedAsLeftOut)
{
    script("objects " + (dir_ / "O.DXF").string());
    // Two entities of a class of the drawing, beside the drawing's own.
    std::string o = dwtest::lit(dir_ / "O.DXF");
    const std::string classes = "  2\nCLASSES\n";
    ASSERT_NE(o.find(classes), std::string::npos);
    o.insert(o.find(classes) + classes.size(), "  0\nCLASS\n  1\nACAD_TABLE\n  2\nAcDbTable\n  3\nObjectDBX Classes\n"
                                                " 90\n1025\n280\n0\n281\n1\n");
    std::string table = "  0\nACAD_TABLE\n  5\nFFA0\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\n*T1\n"
                        " 10\n0.0\n 20\n0.0\n 30\n0.0\n100\nAcDbTable\n280\n0\n";
    std::string second = table;
    second.replace(second.find("FFA0"), 4, "FFA1");
    const size_t ents = o.find("  2\nENTITIES\n");
    ASSERT_NE(ents, std::string::npos);
    o.insert(o.find("  0\nENDSEC\n", ents), table + second);
    std::ofstream(dir_ / "T.DXF", std::ios::binary) << o;
    dwtest::arret().messages.clear();
    ASSERT_EQ(importe("T.DXF", false), 0);
    const std::string log = dwtest::lit(dir_ / "import.log");
    const size_t left = log.find("\nLEFT OUT:\n");
    ASSERT_NE(left, std::string::npos) << log;
    EXPECT_EQ(log.substr(left), "\nLEFT OUT:\n"
                                "2 ACAD_TABLE entities (class AcDbTable) left out: the import makes nothing of its kind\n"
                                "1 HATCH entity left out: the import makes nothing of its kind\n"
                                "1 OLE2FRAME entity left out: the import makes nothing of its kind\n");
    ASSERT_FALSE(dwtest::arret().messages.empty());
    EXPECT_EQ(dwtest::arret().messages.back(), "Import : 4 entities left out");
    // The listing as before: one "ZOMBIE entity:" block per entity kept whole.
    size_t zombies = 0;
    for (size_t at = log.find("ZOMBIE entity:\nentdatabits: "); at != std::string::npos;
         at = log.find("ZOMBIE entity:\nentdatabits: ", at + 1))
        zombies++;
    EXPECT_EQ(zombies, 3u);
    // The same drawing without them: no line for them.
    dwtest::arret().messages.clear();
    std::ofstream(dir_ / "L.DXF", std::ios::binary) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(importe("L.DXF", false), 0);
    EXPECT_EQ(dwtest::lit(dir_ / "import.log").find("LEFT OUT"), std::string::npos);
    for (const std::string& m : dwtest::arret().messages)
        EXPECT_EQ(m.find("left out"), std::string::npos) << m;
}

// The DWG saved from that drawing lists the same, but for what it does not hold (the HATCH, the
// multiline style, which is of no class); the independent reader reads it; the
// DXF the kit writes of that DWG keeps the dictionaries, the group, the record, the solids'
// text and the frame's data as ezdxf reads them.
TEST_F(Listing, TheDwgOfTheObjectsDrawingListsWhatItHolds)
{
    script("objects " + (dir_ / "O.DXF").string());
    copie("O.DXF", "O.DWG");
    int st = -1;
    const std::string j = execute("node " + std::string(DW_ORACLES) + "/dwg-read.mjs " + (dir_ / "O.DWG").string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << j;
    EXPECT_NE(j.find("\"3DSOLID\":1"), std::string::npos) << j;
    EXPECT_NE(j.find("\"OLE2FRAME\":1"), std::string::npos) << j;
    EXPECT_NE(j.find("\"ole\":[150]"), std::string::npos) << j;
    EXPECT_NE(j.find("\"XRECORD\":1"), std::string::npos) << j;
    ASSERT_EQ(importe("O.DWG", true), 0);
    const std::string log = dwtest::lit(dir_ / "import.log");
    const auto attendu = lignes(script("expect-objects-dwg " + (dir_ / "O.DXF").string()));
    memes_lignes(entites_et_objets(log), attendu);
    // The independent reader finds as many dictionaries.
    const auto dictionnaires = std::count(attendu.begin(), attendu.end(), "DICTIONARY OBJECT");
    EXPECT_GT(dictionnaires, 10);
    EXPECT_NE(j.find("\"DICTIONARY\":" + std::to_string(dictionnaires)), std::string::npos) << j;
    // Back to DXF from the DWG.
    ASSERT_EQ(adInitAd2(4, 4096, 4096, 1024, 4096, &adct), 1);
    const AD_DB_HANDLE h = adLoadFile((dir_ / "O.DWG").c_str(), 1);
    ASSERT_NE(h, 0);
    ASSERT_EQ(adSaveFile(h, (dir_ / "R.DXF").c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    adCloseAd2();
    EXPECT_EQ(script("summary " + (dir_ / "R.DXF").string()), script("summary " + (dir_ / "O.DXF").string()));
}

}  // namespace
