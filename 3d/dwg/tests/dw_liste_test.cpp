// The import listing: the ENTITIES section of a drawing that ezdxf writes against the listing
// that a script makes from ezdxf's reading of it (handles, angles, program values, the block
// of an INSERT, an ATTRIB with its text, an ATTDEF's prompt, an MTEXT, two SPLINEs with their
// knots, points and fit points, a LEADER, a RAY, no VIEWPORT), the DWG saved from that DXF
// listing the same line by line up to its objects (its MTEXT, SPLINEs, LEADER and RAY read by
// the independent reader too), and the tables' lines; one dimension of each kind, in DXF and
// in the DWG saved from it.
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
    void copie(const std::string& de, const std::string& vers)
    {
        ASSERT_EQ(adInitAd2(4, 4096, 4096, 1024, 4096, &adct), 1);
        adSetupDwgRead();
        adSetupDxfRead();
        const AD_DB_HANDLE h = adLoadFile((dir_ / de).c_str(), 1);
        ASSERT_NE(h, 0);
        EXPECT_EQ(adSaveFile(h, (dir_ / vers).c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1);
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

// The ENTITIES section of a listing against the script's reading of the same file.
void compare_entities(const std::string& log, const std::vector<std::string>& attendu)
{
    const size_t d = log.find("\nENTITIES:\n"), f = log.find("\nDIMSTYLES:\n");
    ASSERT_NE(d, std::string::npos);
    ASSERT_NE(f, std::string::npos);
    const auto lu = lignes(log.substr(d + 11, f - d - 11));
    for (size_t k = 0; k < std::max(lu.size(), attendu.size()); k++) {
        ASSERT_LT(k, lu.size()) << "listing ends before: " << attendu[k];
        ASSERT_LT(k, attendu.size()) << "listing goes on: " << lu[k];
        ASSERT_EQ(lu[k], attendu[k]) << "line " << k;
    }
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
