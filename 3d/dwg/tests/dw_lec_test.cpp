// The import of drawings into the piece: every converted kind against ezdxf's own world view of
// the drawing (exploded INSERTs, OCS), from the DXF and from the kit's DWG of it; the builder's
// texts; polylines, faces and meshes; the order of the spaces; unknown blocks; the break key;
// a full element table.
#include "dw_test.h"
#include "../kit/tests/dk_oracles.h"

#include "dw_aca.h"
#include "dw_inp.h"
#include "dw_monde.h"
#include "zvdwg.h"

#include "bd_elr.h"
#include "bd_geo.h"
#include "gr_fon.h"

#include <map>
#include <sstream>
#include <vector>

extern "C" int __real__Z6brkkbdv();
extern "C" void __real__Z14change_messagePKc(const char* texte);

namespace dwtest {

Arret& arret()
{
    static Arret a;
    return a;
}

}  // namespace dwtest

extern "C" int __wrap__Z6brkkbdv()
{
    dwtest::Arret& a = dwtest::arret();
    return a.appels++ == a.appel ? 1 : 0;
}

extern "C" void __wrap__Z14change_messagePKc(const char* texte)
{
    dwtest::arret().messages.push_back(texte ? texte : "");
    __real__Z14change_messagePKc(texte);
}

namespace {

using dwtest::lit;
namespace fs = std::filesystem;

std::string execute(const std::string& commande, int* statut)
{
    FILE* p = popen(commande.c_str(), "r");
    std::string s;
    if (!p) {
        *statut = -1;
        return s;
    }
    char b[4096];
    size_t n;
    while ((n = fread(b, 1, sizeof b, p)) > 0)
        s.append(b, n);
    *statut = pclose(p);
    return s;
}

const std::string script = std::string(DW_SCRIPTS) + "/dw_monde.py";

// DXF of release 12 from entity texts: tables of no entries, the blocks and the entities given.
std::string dxf(const std::string& blocs, const std::string& entites)
{
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + blocs +
           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entites + "0\nENDSEC\n0\nEOF\n";
}

// A number as a DXF writer gives it, exactly.
std::string dwtest_num(double v)
{
    char b[40];
    snprintf(b, sizeof b, "%.17g", v);
    return b;
}

std::string groupes(std::initializer_list<std::pair<int, std::string>> g)
{
    std::string s;
    for (const auto& [c, v] : g)
        s += std::to_string(c) + "\n" + v + "\n";
    return s;
}

std::string ligne(double x0, double y0, double x1, double y1, int paper = 0)
{
    return groupes({{0, "LINE"}, {8, "0"}, {67, std::to_string(paper)}, {10, std::to_string(x0)}, {20, std::to_string(y0)},
                    {30, "0"}, {11, std::to_string(x1)}, {21, std::to_string(y1)}, {31, "0"}});
}

std::string vertex(double x, double y, double z, int flag, double bulge = 0, std::vector<int> faces = {})
{
    std::string s = groupes({{0, "VERTEX"}, {8, "0"}, {10, std::to_string(x)}, {20, std::to_string(y)},
                             {30, std::to_string(z)}, {42, std::to_string(bulge)}, {70, std::to_string(flag)}});
    for (size_t i = 0; i < faces.size(); i++)
        s += std::to_string(71 + i) + "\n" + std::to_string(faces[i]) + "\n";
    return s;
}

std::string polyline(int flag, int m = 0, int n = 0)
{
    return groupes({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, std::to_string(flag)},
                    {71, std::to_string(m)}, {72, std::to_string(n)}});
}

const std::string seqend = "0\nSEQEND\n8\n0\n";

class Import : public dwtest::Piece {
protected:
    void SetUp() override
    {
        Piece::SetUp();
        dwtest::arret() = dwtest::Arret{};
        premier_ = dernier_elt() + 1;
    }
    // The drawing imported into the piece: the import's result, or 100 + the open's.
    int importe(const std::string& nom, double* x = nullptr)
    {
        char adr[256], n[128];
        snprintf(adr, sizeof adr, "%s", dir_.c_str());
        snprintf(n, sizeof n, "%s", nom.c_str());
        const int o = ouvre_fic_dxf(adr, n);
        if (o != 0)
            return 100 + o;
        double xd[4] = {0, 0, 0, 0};
        const int r = trait_dxf(x ? x : xd);
        ferme_fic_dxf();
        return r;
    }
    int importe_texte(const std::string& texte)
    {
        std::ofstream(dir_ / "T.DXF") << texte;
        return importe("T.DXF");
    }
    // A fresh piece; the texts' fonts, kept in the allocator, go with the old one.
    void nouvelle_piece()
    {
        desalloue_tab_font();
        piece_neuve();
        premier_ = dernier_elt() + 1;
    }
    // The elements made, by kind, in number order.
    std::vector<dwtest::Ligne> lus() { return dwtest::lignes_piece(premier_); }
    // The same, each as its kind, its text and its numbers written exactly.
    std::vector<std::string> faits()
    {
        std::vector<std::string> out;
        for (const dwtest::Ligne& e : lus()) {
            std::string x = e.sorte + " [" + e.texte + "]";
            for (double d : e.v)
                x += " " + dwtest_num(d);
            out.push_back(x);
        }
        return out;
    }
    void TearDown() override
    {
        // What the import keeps between entities is gone after it.
        EXPECT_EQ(numinserts, 0);
        EXPECT_EQ(dwinsert, nullptr);
        EXPECT_EQ(polyseq, 0);
        EXPECT_EQ(inppline.pts, nullptr);
        EXPECT_EQ(inppline.are, nullptr);
        EXPECT_EQ(inppline.fac, nullptr);
        EXPECT_EQ(inppline.bul, nullptr);
        EXPECT_EQ(dwltype, nullptr);
        EXPECT_EQ(dwlayer, nullptr);
        EXPECT_EQ(dwucs, nullptr);
        EXPECT_EQ(dwshpfile, nullptr);
        EXPECT_EQ(dwblkheader, nullptr);
        desalloue_tab_font();
        Piece::TearDown();
    }
    int premier_ = 0;
};

// Every kind, at top level and in nested, mirrored, rotated and unevenly scaled INSERTs, with
// tilted extrusions: the piece's elements in the world against ezdxf's exploded view, from the
// DXF and from the DWG the kit saved of it.
TEST_F(Import, EveryKindMatchesEzdxfsWorldView)
{
    const fs::path source = dir_ / "KINDS.DXF";
    int st = -1;
    const std::string f = execute("/usr/bin/python3 " + script + " fixture " + source.string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << f;
    const std::string w = execute("/usr/bin/python3 " + script + " world " + source.string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << w;
    const std::vector<dwtest::Ligne> attendu = dwtest::lignes_ezdxf(w);
    ASSERT_GT(attendu.size(), 300u);
    // The DWG of the same drawing, saved by the kit.
    ASSERT_EQ(adInitAd2(16, 4096, 4096, 1024, 4096, &adct), 1);
    const AD_DB_HANDLE h = adLoadFile(source.c_str(), 1);
    ASSERT_NE(h, 0);
    ASSERT_EQ(adSaveFile(h, (dir_ / "KINDS.DWG").c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1);
    adCloseFile(h);
    adCloseAd2();
    const double tol = 1e-9 * dwtest::taille(attendu);
    EXPECT_GT(tol, 1e-7);
    for (const char* nom : {"KINDS.DXF", "KINDS.DWG"}) {
        SCOPED_TRACE(nom);
        nouvelle_piece();
        double x[4] = {0, 0, 0, 0};
        ASSERT_EQ(importe(nom, x), 0);
        const std::vector<dwtest::Ligne> l = lus();
        EXPECT_EQ(dwtest::comptes(l), dwtest::comptes(attendu));
        EXPECT_EQ(dwtest::compare(attendu, l, tol), "");
        // The ellipses and the arcs an uneven scale made elliptic are rational curves.
        for (const dwtest::Ligne& e : l) {
            if (e.sorte == "CURVE") {
                EXPECT_TRUE(l_type(e.element) == 101 || l_type(e.element) == 103) << l_type(e.element);
            }
        }
        EXPECT_NE(lit(dir_ / "import.log").find("\nENTITIES:\n"), std::string::npos);
    }
}

// Drawings that LibreCAD's DXF library wrote, of releases 12, 2000 and 2018, and the kit's DWG
// of each: the lines, circles and points it says it wrote, on their layers.
TEST_F(Import, DrawingsOfLibreCadsLibrary)
{
    const fs::path oracles = DW_ORACLES;
    DK_NEEDS_ORACLE(dktest::librecad_installed(oracles), "LibreCAD's library (npm ci in " << oracles << ")");
    for (const char* release : {"AC1009", "AC1015", "AC1032"}) {
        SCOPED_TRACE(release);
        const fs::path p = dir_ / (std::string("RW") + release + ".DXF");
        int st = -1;
        const std::string out =
            execute("cd " + oracles.string() + " && node dxfrw-write.mjs " + p.string() + " " + release, &st);
        ASSERT_EQ(st, 0) << out;
        std::vector<dwtest::Ligne> attendu;
        std::vector<std::string> couches;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) {
            std::istringstream s(l);
            std::string sorte, couche;
            s >> sorte >> couche;
            dwtest::Ligne x;
            for (double d; s >> d;)
                x.v.push_back(d);
            if (sorte == "LINE")
                x.sorte = "SEG";
            else if (sorte == "POINT")
                x.sorte = "PT";
            else if (sorte == "CIRCLE")
                x.sorte = "CIRCLE", x.v.insert(x.v.begin() + 3, {0, 0, 1});
            else
                continue;
            attendu.push_back(x);
            couches.push_back(couche);
        }
        ASSERT_EQ(attendu.size(), 15u) << out;
        ASSERT_EQ(adInitAd2(16, 4096, 4096, 1024, 4096, &adct), 1);
        const AD_DB_HANDLE h = adLoadFile(p.c_str(), 1);
        ASSERT_NE(h, 0);
        ASSERT_EQ(adSaveFile(h, (dir_ / "RW.DWG").c_str(), AD_DWG, AD_ACAD13, 0, 6, 1, 1), 1);
        adCloseFile(h);
        adCloseAd2();
        for (const std::string& nom : {p.filename().string(), std::string("RW.DWG")}) {
            SCOPED_TRACE(nom);
            nouvelle_piece();
            ASSERT_EQ(importe(nom), 0);
            const auto l = lus();
            EXPECT_EQ(dwtest::compare(attendu, l, 1e-9), "");
            // One layer number per layer name.
            std::map<std::string, int> numeros;
            for (size_t i = 0; i < l.size() && i < couches.size(); i++) {
                const int c = l_couche(l[i].element);
                EXPECT_EQ(numeros.emplace(couches[i], c).first->second, c) << i;
            }
            EXPECT_EQ(numeros.size(), 2u);
        }
    }
}

// The builder's own steps, with the tolerances of a piece.
class Builder : public dwtest::Piece {};

// The texts of the builder: the code pairs, the length, the font.
TEST_F(Builder, TextCodesAndBounds)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"%%c10", "\xd8" "10"}, {"%%p0.5", "\xb1" "0.5"}, {"45%%d", "45\xb0"}, {"%%uA%%u", "A"}, {"%%oB", "B"},
        {"100%%%", "100%"}, {"a%%", "a"}, {"50%", "50%"}, {"%%%%d", "%%d"}, {"%%x", "x"}, {"", ""},
        {std::string(300, 'w'), std::string(255, 'w')}, {std::string(254, 'w') + "%%c", std::string(254, 'w') + "\xd8"},
    };
    for (const auto& c : cases) {
        InitEntZor();
        SetEntZorStr(c.in.c_str());
        EXPECT_EQ(std::string(dwentzor.str), c.out) << c.in;
    }
    SetEntZorFont(std::string(60, 'F').c_str());
    EXPECT_EQ(std::string(dwentzor.font), std::string(39, 'F'));
    InitEntZor();
    EXPECT_EQ(dwentzor.color, 18);
    EXPECT_EQ(dwentzor.plan, 1);
    EXPECT_EQ(dwentzor.str[0], 0);
    const double p[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    SetEntZorFca(4, p);  // at most three points
    EXPECT_EQ(dwentzor.fca[8], 9);
    SetEntZorFca(1, p);
    EXPECT_EQ(dwentzor.fca[2], 3);
    EXPECT_EQ(dwentzor.fca[3], 0);
}

TEST_F(Builder, BulgeArcs)
{
    const double pi = 4 * std::atan(1.0);
    const struct {
        double bulge;
        double p0[3], p1[3];
        double centre[2];
        bool inverse;  // start and end exchanged: the arc stays counter-clockwise
    } cases[] = {
        {1, {0, 0, 2}, {4, 0, 5}, {2, 0}, false},   {-1, {0, 0, 2}, {4, 0, 5}, {2, 0}, true},
        {std::tan(pi / 8), {1, 0, 0}, {0, 1, 0}, {0, 0}, false},
        {-std::tan(pi / 8), {0, 1, 0}, {1, 0, 0}, {0, 0}, true},
        {std::tan(3 * pi / 8), {2, 0, 0}, {0, 2, 0}, {2, 2}, false},
    };
    for (const auto& c : cases) {
        double arc[9];
        ASSERT_EQ(VertexToArc(c.bulge, c.p0, c.p1, arc), 0) << c.bulge;
        const double* s = c.inverse ? c.p1 : c.p0;
        const double* e = c.inverse ? c.p0 : c.p1;
        EXPECT_NEAR(arc[0], s[0], 1e-12);
        EXPECT_NEAR(arc[1], s[1], 1e-12);
        EXPECT_NEAR(arc[3], e[0], 1e-12);
        EXPECT_NEAR(arc[4], e[1], 1e-12);
        EXPECT_NEAR(arc[6], c.centre[0], 1e-9) << c.bulge;
        EXPECT_NEAR(arc[7], c.centre[1], 1e-9) << c.bulge;
        for (int k : {2, 5, 8})
            EXPECT_EQ(arc[k], c.p0[2]);
    }
}

// Polyface records, meshes and their faulty forms: the triangles made, or nothing.
TEST_F(Import, FacesAndMeshes)
{
    auto face = [](std::vector<int> f) { return vertex(0, 0, 0, 128, 0, f); };
    std::string pf4 = polyline(64, 4, 1);
    const double c[4][3] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 1}, {0, 4, 0}};
    for (auto& p : c)
        pf4 += vertex(p[0], p[1], p[2], 192);
    std::string mesh34, mesh34c, mesh_bad;
    for (int closed : {0, 1}) {
        std::string& m = closed ? mesh34c : mesh34;
        m = polyline(16 | (closed ? 33 : 0), 3, 4);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 4; j++)
                m += vertex(j, i, i * j, 64);
        m += seqend;
    }
    mesh_bad = polyline(16, 3, 4);
    for (int i = 0; i < 11; i++)
        mesh_bad += vertex(i, 0, 0, 64);
    mesh_bad += seqend;
    const struct {
        const char* what;
        std::string body;
        std::vector<std::array<int, 3>> tris;  // vertex numbers from 1; empty: nothing made
        int meshes;
    } cases[] = {
        {"a face 1 -2 3 4", pf4 + face({1, -2, 3, 4}) + seqend, {{1, 2, 3}, {1, 4, 3}}, 1},
        {"a triangle", pf4 + face({2, 3, 4}) + seqend, {{2, 3, 4}}, 1},
        {"a face naming vertex 0 is dropped", pf4 + face({1, 0, 3}) + face({1, 2, 3}) + seqend, {{1, 2, 3}}, 1},
        {"a face beyond the vertices is dropped", pf4 + face({1, 2, 9}) + seqend, {}, 0},
        {"two vertex numbers make no face", pf4 + face({1, 2}) + face({3, 4, 1}) + seqend, {{3, 4, 1}}, 1},
        {"3 x 4 mesh", mesh34, {}, 1},
        {"3 x 4 mesh closed both ways", mesh34c, {}, 1},
        {"a mesh short of M x N vertices is dropped", mesh_bad, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nouvelle_piece();
        ASSERT_EQ(importe_texte(dxf("", c.body + ligne(0, 0, 1, 1))), 0);
        const auto l = lus();
        ASSERT_EQ(int(l.size()), c.meshes + 1);  // the line after it is read too
        EXPECT_EQ(l.back().sorte, "SEG");
        if (!c.meshes)
            continue;
        EXPECT_EQ(l[0].sorte, "POLY");
        int np = 0, na = 0, nf = 0;
        void *p = nullptr, *a = nullptr, *t = nullptr;
        l_adrpol(0, &np, &p, l[0].element);
        l_adrpol(1, &na, &a, l[0].element);
        l_adrpol(2, &nf, &t, l[0].element);
        EXPECT_EQ(na, 3 * nf);
        if (std::string(c.what).find("mesh") != std::string::npos) {
            EXPECT_EQ(np, 12);
            EXPECT_EQ(nf, std::string(c.what).find("closed") != std::string::npos ? 24 : 12);
            continue;
        }
        EXPECT_EQ(np, 4);
        ASSERT_EQ(nf, int(c.tris.size()));
        const int32_t* are = static_cast<int32_t*>(a);
        const int32_t* fac = static_cast<int32_t*>(t);
        for (int i = 0; i < nf; i++)
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(are[fac[3 * i + k]] / 3 + 1, c.tris[size_t(i)][size_t(k)]) << i << " " << k;
    }
}

// Plain polylines, a half-circle bulge, spline frame points, vertices and SEQENDs alone.
TEST_F(Import, PolylinesAndStrayVertices)
{
    const struct {
        const char* what;
        std::string body;
        std::string kinds;  // the elements made, in order
    } cases[] = {
        {"closed 2D, four vertices",
         polyline(1) + vertex(0, 0, 0, 0) + vertex(4, 0, 0, 0) + vertex(4, 3, 0, 0) + vertex(0, 3, 0, 0) + seqend, "PLINE"},
        {"a half circle after the second vertex",
         polyline(0) + vertex(0, 0, 0, 0) + vertex(4, 0, 0, 0, 1) + vertex(4, 4, 0, 0) + vertex(0, 4, 0, 0) + seqend,
         "SEG ARC SEG"},
        {"spline frame points are left out",
         polyline(8) + vertex(0, 0, 0, 32) + vertex(9, 9, 9, 16 | 32) + vertex(1, 1, 1, 32) + seqend, "PLINE"},
        {"a vertex and a SEQEND alone", vertex(1, 1, 1, 0) + seqend, ""},
        {"one vertex makes nothing", polyline(0) + vertex(1, 1, 0, 0) + seqend, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        nouvelle_piece();
        ASSERT_EQ(importe_texte(dxf("", c.body)), 0);
        std::string kinds;
        const auto l = lus();
        for (const auto& e : l)
            kinds += (kinds.empty() ? "" : " ") + e.sorte;
        EXPECT_EQ(kinds, c.kinds);
        if (std::string(c.what).find("closed") != std::string::npos && !l.empty()) {
            ASSERT_EQ(l[0].v[0], 5);
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(l[0].v[1 + k], l[0].v[13 + k]);
        }
        if (std::string(c.what).find("half") != std::string::npos && l.size() > 1) {
            const auto& a = l[1].v;  // start, end, centre
            EXPECT_NEAR(a[6], 4, 1e-12);
            EXPECT_NEAR(a[7], 2, 1e-12);
            EXPECT_NEAR(a[0], 4, 1e-12);  // counter-clockwise from (4, 0) to (4, 4)
            EXPECT_NEAR(a[1], 0, 1e-12);
            EXPECT_NEAR(a[4], 4, 1e-12);
        }
        if (std::string(c.what).find("spline") != std::string::npos && !l.empty()) {
            EXPECT_EQ(l[0].v[0], 2);
        }
    }
}

// Paper space is read before model space; an unknown block makes nothing and the import goes
// on; a degenerate ellipse makes nothing; an entity kind the table does not convert is passed.
TEST_F(Import, OrderUnknownBlocksAndDegenerateKinds)
{
    const std::string inconnu = groupes({{0, "INSERT"}, {8, "0"}, {2, "NOWHERE"}, {10, "0"}, {20, "0"}, {30, "0"}});
    const std::string ellipse0 = groupes({{0, "ELLIPSE"}, {8, "0"}, {10, "1"}, {20, "1"}, {30, "0"}, {11, "0"},
                                          {21, "0"}, {31, "0"}, {40, "0.5"}, {41, "0"}, {42, "6.283185307179586"}});
    const std::string mtext = groupes({{0, "MTEXT"}, {8, "0"}, {10, "1"}, {20, "1"}, {30, "0"}, {1, "x"}});
    ASSERT_EQ(importe_texte(dxf("", ligne(1, 1, 2, 2) + ligne(5, 5, 6, 6, 1) + inconnu + ellipse0 + mtext +
                                        ligne(3, 3, 4, 4) + ligne(7, 7, 8, 8, 1))),
              0);
    const auto l = lus();
    std::string kinds;
    for (const auto& e : l)
        kinds += e.sorte + " ";
    ASSERT_EQ(l.size(), 4u) << kinds;
    const double want[4] = {5, 7, 1, 3};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(l[size_t(i)].v[0], want[i]) << i;
    const std::string log = lit(dir_ / "import.log");
    size_t at = 0;
    for (const char* t : {"\nLINETYPES:\n", "\nLAYERS:\n", "\nUCS:\n", "\nSHAPEFILES:\n", "\nBLOCKS:\n", "\nENTITIES:\n",
                          "\nDIMSTYLES:\n", "\nVPORTS:\n", "\nVIEWS:\n", "\nREGAPPS:\n", "\nOBJECTS:\n"}) {
        const size_t p = log.find(t, at);
        EXPECT_NE(p, std::string::npos) << t;
        at = p == std::string::npos ? at : p;
    }
}

// A drawing of 250 entities, 50 of them in a block inserted once: the break key answered at
// the test of entity 0, 100 or 200 stops the import there; the elements made stay.
TEST_F(Import, TheBreakKey)
{
    std::string blocs = groupes({{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}});
    for (int i = 0; i < 48; i++)
        blocs += ligne(i, 0, i, 1);
    blocs += "0\nENDBLK\n8\n0\n";
    std::string ents;
    for (int i = 0; i < 150; i++)
        ents += ligne(i, 5, i, 6);
    ents += groupes({{0, "INSERT"}, {8, "0"}, {2, "B"}, {10, "0"}, {20, "100"}, {30, "0"}});
    for (int i = 0; i < 49; i++)
        ents += ligne(i, 9, i, 10);
    std::ofstream(dir_ / "BRK.DXF") << dxf(blocs, ents);
    // Entities counted: 150 lines, the INSERT, BLOCK, 48 lines and ENDBLK, 49 lines: 250.
    const struct {
        int appel;  // the break test that answers the key
        int result, elements;
        std::vector<std::string> messages;
    } cases[] = {
        {-1, 0, 247, {"0 entites", "100 entites", "200 entites"}},
        {0, 2, 0, {}},
        {1, 2, 100, {"0 entites"}},
        {2, 2, 150 + 48, {"0 entites", "100 entites"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appel);
        nouvelle_piece();
        dwtest::arret() = dwtest::Arret{};
        dwtest::arret().appel = c.appel;
        ETAT_ALLOC avant{};
        lit_etat_allocC(&avant);
        EXPECT_EQ(importe("BRK.DXF"), c.result);
        EXPECT_EQ(int(lus().size()), c.elements);
        std::vector<std::string> m;
        for (const std::string& s : dwtest::arret().messages)
            if (s.find("entites") != std::string::npos)
                m.push_back(s);
        EXPECT_EQ(m, c.messages);
        if (c.elements == 0) {
            // Nothing was made: the allocator is as it was.
            ETAT_ALLOC apres{};
            lit_etat_allocC(&apres);
            EXPECT_EQ(apres.nb_incr, avant.nb_incr);
            EXPECT_EQ(apres.reste, avant.reste);
            EXPECT_EQ(apres.frontiere, avant.frontiere);
            EXPECT_EQ(apres.nb_trous, avant.nb_trous);
            EXPECT_EQ(apres.plus_grand_trou, avant.plus_grand_trou);
        }
    }
}

// A drawing cut short or with a non-finite value brings in what is whole and says what it left
// out; a refused one says why, in the message line and "import.log", and the piece is as it was.
TEST_F(Import, WhatIsWholeComesInAndEveryRefusalSaysWhy)
{
    std::string nan = ligne(3, 3, 4, 4);
    nan.replace(nan.find("3.000000"), 8, "nan");
    const std::string tout = dxf("", ligne(1, 1, 2, 2) + nan + ligne(5, 5, 6, 6));
    const struct {
        const char* nom;
        std::string texte;
        int lignes;  // -1: refused
        const char* dit;
    } cas[] = {
        {"no eof", tout.substr(0, tout.size() - 6), 2, "no 0 EOF"},
        {"non-finite", tout, 2, "\"nan\" is a value that is no finite number"},
        {"cut", tout.substr(0, tout.find("5.000000") + 3), 1, "cut at line"},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), -1, "binary DXF is not read"},
        {"empty", "", -1, "the file is empty"},
        {"header", tout.substr(0, tout.find("AC1009")), -1, "damaged section HEADER at line 7"},
    };
    for (const auto& c : cas) {
        nouvelle_piece();
        importe_texte(dxf("", ligne(10, 10, 20, 20)));
        const ETAT_TABLE_ELTS avant = etat_table_elts();
        const int deja = dernier_elt();
        dwtest::arret().messages.clear();
        const int r = importe_texte(c.texte);
        const std::string log = lit(dir_ / "import.log");
        const std::string dernier = dwtest::arret().messages.empty() ? "" : dwtest::arret().messages.back();
        EXPECT_NE(dernier.find(c.dit), std::string::npos) << c.nom << ": " << dernier;
        EXPECT_NE(log.find(c.dit), std::string::npos) << c.nom << ": " << log;
        if (c.lignes < 0) {
            EXPECT_EQ(r, 100 + DW_FICHIER) << c.nom;
            EXPECT_TRUE(etat_table_elts() == avant) << c.nom;
            continue;
        }
        EXPECT_EQ(r, 0) << c.nom;
        EXPECT_EQ(dernier_elt() - deja, c.lignes) << c.nom;
    }
}

// A value past the database's bound (1e9) leaves out its entity and no more, named under
// "LEFT OUT:" and counted in the message line; the same values at the bound come in.
TEST_F(Import, AValuePastTheBoundLeavesOutItsEntity)
{
    const auto face = [](double z) {
        return groupes({{0, "3DFACE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
                        {12, "1"}, {22, "1"}, {32, dwtest_num(z)}, {13, "0"}, {23, "1"}, {33, "0"}});
    };
    const auto cercle = [](double r) {
        return groupes({{0, "CIRCLE"}, {8, "0"}, {10, "1"}, {20, "1"}, {30, "0"}, {40, dwtest_num(r)}});
    };
    const auto texte = [](double x) {
        return groupes({{0, "TEXT"}, {8, "0"}, {10, dwtest_num(x)}, {20, "0"}, {30, "0"}, {40, "1"}, {1, "t"}});
    };
    const std::string sains = ligne(1, 1, 2, 2) + ligne(3, 3, 4, 4);
    for (double v : {1e9, -1e9, 2e9, -1.0000001e9, 1e300}) {
        SCOPED_TRACE(v);
        const bool hors = std::fabs(v) > 1e9;
        nouvelle_piece();
        dwtest::arret().messages.clear();
        const std::string l = groupes({{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, dwtest_num(v)},
                                       {21, "0"}, {31, "0"}});
        ASSERT_EQ(importe_texte(dxf("", ligne(0, 0, 1, 0) + l + face(v) + cercle(std::fabs(v)) + texte(v) + sains)), 0);
        const std::vector<std::string> avec = faits();
        const std::string log = dwtest::lit(dir_ / "import.log");
        const std::vector<std::string> m = dwtest::arret().messages;
        nouvelle_piece();
        ASSERT_EQ(importe_texte(dxf("", ligne(0, 0, 1, 0) + (hors ? "" : l + face(v) + cercle(std::fabs(v)) + texte(v)) + sains)), 0);
        EXPECT_EQ(avec, faits());
        EXPECT_EQ(avec.size(), hors ? 3u : 7u);
        if (!hors) {
            EXPECT_EQ(log.find("LEFT OUT"), std::string::npos) << log;
            continue;
        }
        const size_t left = log.find("\nLEFT OUT:\n");
        ASSERT_NE(left, std::string::npos) << log;
        for (const char* kind : {"LINE", "3DFACE", "CIRCLE", "TEXT"})
            EXPECT_NE(log.find(std::string(kind) + " ", left), std::string::npos) << kind << " in " << log.substr(left);
        EXPECT_NE(log.find("a value past 1e9", left), std::string::npos) << log.substr(left);
        ASSERT_FALSE(m.empty());
        EXPECT_NE(m.back().find("Import : 4 entities left out"), std::string::npos) << m.back();
    }
}

// A polyline vertex past the bound, as the polyline is placed (through its block reference),
// leaves out that polyline whole, named as the other kinds are; at the bound it comes in.
TEST_F(Import, APolylineVertexPastTheBoundLeavesOutItsPolyline)
{
    const auto sortes = [](double v) {
        const std::vector<std::string> p = {
            polyline(0) + vertex(0, 0, 0, 0) + vertex(v, 1, 0, 0) + vertex(2, 2, 0, 0) + seqend,
            polyline(0) + vertex(0, 0, 0, 0) + vertex(4, 0, 0, 0, 0.5) + vertex(4, v, 0, 0) + seqend,
            polyline(9) + vertex(0, 0, 0, 32) + vertex(1, 0, v, 32) + vertex(1, 1, 1, 32) + seqend,
            polyline(64, 3, 1) + vertex(0, 0, 0, 192) + vertex(1, 0, 0, 192) + vertex(0, v, 0, 192) +
                vertex(0, 0, 0, 128, 0, {1, 2, 3}) + seqend,
            polyline(16, 2, 2) + vertex(0, 0, 0, 64) + vertex(1, 0, 0, 64) + vertex(0, 1, 0, 64) +
                vertex(1, 1, v, 64) + seqend};
        return p;
    };
    // A block of one polyline within the bound, inserted at a scale that takes it past the bound
    // or not.
    const auto insere = [](double echelle) {
        return groupes({{0, "INSERT"}, {8, "0"}, {2, "P"}, {10, "0"}, {20, "0"}, {30, "0"}, {41, dwtest_num(echelle)},
                        {42, dwtest_num(echelle)}, {43, "1"}});
    };
    const std::string bloc = groupes({{0, "BLOCK"}, {8, "0"}, {2, "P"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
                             polyline(8) + vertex(0, 0, 0, 32) + vertex(4e8, 0, 0, 32) + seqend + "0\nENDBLK\n8\n0\n";
    const std::string sains = ligne(1, 1, 2, 2) + ligne(3, 3, 4, 4);
    for (double v : {1e9, -1e9, 2e9, -1.0000001e9, 1e300}) {
        SCOPED_TRACE(v);
        const bool hors = std::fabs(v) > 1e9;
        const double echelle = hors ? 3 : 2.5;
        std::string tout = ligne(0, 0, 1, 0);
        for (const std::string& p : sortes(v))
            tout += p;
        tout += insere(echelle) + sains;
        nouvelle_piece();
        dwtest::arret().messages.clear();
        ASSERT_EQ(importe_texte(dxf(bloc, tout)), 0);
        const std::vector<std::string> avec = faits();
        const std::string log = dwtest::lit(dir_ / "import.log");
        const std::vector<std::string> m = dwtest::arret().messages;
        // The same drawing without the polylines past the bound.
        std::string sans = ligne(0, 0, 1, 0);
        if (!hors) {
            for (const std::string& p : sortes(v))
                sans += p;
            sans += insere(echelle);
        }
        nouvelle_piece();
        ASSERT_EQ(importe_texte(dxf(bloc, sans + sains)), 0);
        EXPECT_EQ(avec, faits());
        // The bulge makes two elements (a segment and an arc).
        EXPECT_EQ(avec.size(), hors ? 3u : 10u);
        if (!hors) {
            EXPECT_EQ(log.find("LEFT OUT"), std::string::npos) << log;
            continue;
        }
        const size_t left = log.find("\nLEFT OUT:\n");
        ASSERT_NE(left, std::string::npos) << log;
        size_t n = 0;
        for (size_t at = log.find("POLYLINE ", left); at != std::string::npos; at = log.find("POLYLINE ", at + 1)) {
            const std::string dit = " left out: a value past 1e9";
            EXPECT_EQ(log.compare(log.find(' ', at + 9), dit.size(), dit), 0) << log.substr(at, 60);
            n++;
        }
        EXPECT_EQ(n, 6u) << log.substr(left);
        ASSERT_FALSE(m.empty());
        EXPECT_NE(m.back().find("Import : 6 entities left out"), std::string::npos) << m.back();
    }
}

// A full element table: the import fails with 6 and the piece is as it was.
TEST_F(Import, AFullElementTable)
{
    std::ofstream(dir_ / "L.DXF") << dxf("", ligne(0, 0, 1, 1) + ligne(2, 2, 3, 3));
    while (aj_bdd_elt() > 0) {
    }
    const ETAT_TABLE_ELTS avant = etat_table_elts();
    ETAT_ALLOC a{};
    lit_etat_allocC(&a);
    EXPECT_EQ(importe("L.DXF"), 6);
    EXPECT_TRUE(etat_table_elts() == avant);
    ETAT_ALLOC b{};
    lit_etat_allocC(&b);
    EXPECT_EQ(b.nb_incr, a.nb_incr);
    EXPECT_EQ(b.reste, a.reste);
    EXPECT_EQ(b.nb_trous, a.nb_trous);
    EXPECT_EQ(b.plus_grand_trou, a.plus_grand_trou);
}

}  // namespace
