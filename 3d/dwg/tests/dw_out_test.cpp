// The export of the piece: every plane kind on plane 1 and on a tilted, moved plane written as
// DXF 12, DXF 13 and DWG and read back by ezdxf (audit, world geometry, tables, extended data),
// dxflib, the kit and our import; the loop's progress, skips and break key; the tables made on
// first use, their listing and the object coordinates; hatchings, groups, refused entities and
// large meshes.
#include "dw_test.h"
#include "../kit/tests/dk_oracles.h"

#include "dk_store.h"
#include "dw_aca.h"
#include "dw_inp.h"
#include "dw_monde.h"
#include "dw_out.h"
#include "zvdwg.h"

#include "ba_txt.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_fic.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "ge_hac.h"
#include "ge_pla.h"
#include "kit.h"
#include "kit_makers.h"
#include "zvacis.h"
#include "gr_fon.h"

#include <array>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <vector>

// The kit refuses the n-th entity added from now on (counted from 1; 0 never).
namespace dwtest {
int& refus_entite()
{
    static int n = 0;
    return n;
}
}  // namespace dwtest

extern "C" int __real__Z17adAddEntityToListsPvP10adenhdstruP9adenunion(AD_DB_HANDLE h, AD_VMADDR l, adenhdstru* hd,
                                                                       adenunion* en);
extern "C" int __wrap__Z17adAddEntityToListsPvP10adenhdstruP9adenunion(AD_DB_HANDLE h, AD_VMADDR l, adenhdstru* hd,
                                                                       adenunion* en)
{
    int& n = dwtest::refus_entite();
    if (n > 0 && --n == 0)
        return 0;
    return __real__Z17adAddEntityToListsPvP10adenhdstruP9adenunion(h, l, hd, en);
}

namespace {

using dwtest::Ligne;
using dwtest::lit;
namespace fs = std::filesystem;
using V = std::array<double, 3>;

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

std::string ezdxf(const char* quoi, const fs::path& f)
{
    int st = -1;
    const std::string s = execute("/usr/bin/python3 " + script + " " + quoi + " " + f.string() + " 2>&1", &st);
    EXPECT_EQ(st, 0) << s;
    return s;
}

std::vector<std::string> lignes_de(const std::string& s, const std::string& debut)
{
    std::vector<std::string> r;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);)
        if (l.compare(0, debut.size(), debut) == 0)
            r.push_back(l);
    return r;
}

// Points of plane plan into the world, by the inverse transformation (the export uses the
// direct one).
struct Monde {
    int plan;
    explicit Monde(int p) : plan(p)
    {
        int err = 0;
        if (plan != 1)
            validite_projection(plan, 1, &err);
    }
    V operator()(V p) const
    {
        if (plan != 1)
            invproj_3d(1, p.data());
        return p;
    }
    V normale() const
    {
        const V o = (*this)({0, 0, 0}), z = (*this)({0, 0, 1});
        const V n = {z[0] - o[0], z[1] - o[1], z[2] - o[2]};
        const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        return {n[0] / l, n[1] / l, n[2] / l};
    }
};

void pousse(std::vector<double>& v, const V& p) { v.insert(v.end(), p.begin(), p.end()); }

Ligne sorte(const char* s)
{
    Ligne l;
    l.sorte = s;
    return l;
}

// The texts of the piece (the modeller's code page) as ezdxf prints them.
std::vector<Ligne> en_utf8(std::vector<Ligne> l)
{
    for (Ligne& x : l) {
        std::string u;
        for (unsigned char c : x.texte)
            if (c < 0x80)
                u += char(c);
            else
                u += char(0xc0 | (c >> 6)), u += char(0x80 | (c & 0x3f));
        x.texte = u;
    }
    return l;
}

// A line of a listing of the info file.
std::string entree(std::string a, const std::string& b)
{
    a.resize(std::max<size_t>(a.size(), 20), ' ');
    return a + "  " + b + "\n";
}

class Export : public dwtest::Piece {
protected:
    void SetUp() override
    {
        Piece::SetUp();
        dwtest::arret() = dwtest::Arret{};
        dwtest::refus_entite() = 0;
        premier_ = dernier_elt() + 1;
    }
    void TearDown() override
    {
        dwtest::refus_entite() = 0;
        // Nothing of the export stays between exports.
        EXPECT_EQ(numlayers, 0);
        EXPECT_EQ(outlayer, nullptr);
        EXPECT_EQ(numltypes, 0);
        EXPECT_EQ(numucs, 0);
        EXPECT_EQ(numshapefiles, 0);
        EXPECT_EQ(numblockheaders, 0);
        EXPECT_EQ(blockentlist, nullptr);
        desalloue_tab_font();
        Piece::TearDown();
    }
    // A plane through three points off the base plane, tilted and moved.
    int plan_incline()
    {
        const double elt[9] = {10, -5, 3, 30, 5, 8, 2, 20, -4};
        int p = lit_max_pla();
        EXPECT_EQ(cree_plan3points_manuel(elt, &p), 0);
        return p;
    }
    int element(int type, int plan, std::vector<V> pts, int couche = 7, int trait = 0, int couleur = 9)
    {
        InitEntZor();
        SetEntZorType(type);
        SetEntZorPlan(plan);
        SetEntZorLayer(couche);
        SetEntZorLtype(trait);
        SetEntZorColor(couleur);
        SetEntZorNbpt(int(pts.size()));
        std::vector<double> f;
        for (const V& p : pts)
            pousse(f, p);
        SetEntZorFca(int(pts.size()), f.data());
        int n = 0;
        EXPECT_EQ(CreateEntZor(&n), 0);
        e_exis(n);
        return n;
    }
    int polygone(int plan, const std::vector<V>& pts)
    {
        const int n = element(4, plan, {pts[0], pts[1]});
        std::vector<double> f;
        for (const V& p : pts)
            pousse(f, p);
        e_tabelt(3, int32_t(pts.size()), f.data(), n);
        return n;
    }
    int texte(int plan, const V& p, const char* chaine, int justification, int verticale, double angle,
              const char* police = "SIMPLEX.ASC")
    {
        InitEntZor();
        SetEntZorType(26);
        SetEntZorPlan(plan);
        SetEntZorLayer(7);
        SetEntZorColor(255);
        SetEntZorNbpt(1);
        SetEntZorFca(1, p.data());
        SetEntZorStr(chaine);
        SetEntZorFont(police);
        int n = 0;
        EXPECT_EQ(CreateEntZor(&n), 0);
        adtdatastru td{};
        td.height = 2.5;
        td.widthfactor = 1.0;
        td.justification = int16_t(justification);
        td.vertalignment = int16_t(verticale);
        UpdateText(n, angle, &td);
        e_exis(n);
        return n;
    }
    // A tetrahedron as a polyhedron element.
    int polyedre(int plan, const V& o)
    {
        const int n = element(80, plan, {o});
        EXPECT_EQ(cre_pol(n), 1);
        auto* p = static_cast<double*>(mallocC(12 * sizeof(double)));
        const double s[12] = {0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 3};
        for (int i = 0; i < 12; i++)
            p[i] = s[i] + o[size_t(i % 3)];
        // Each face its three edges going round it (point offsets); faces of edge offsets.
        const int32_t a[24] = {0, 3, 3, 6, 6, 0, 0, 9, 9, 3, 3, 0, 3, 9, 9, 6, 6, 3, 6, 9, 9, 0, 0, 6};
        const int32_t f[12] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22};
        auto* pa = static_cast<int32_t*>(mallocC(sizeof a));
        auto* pf = static_cast<int32_t*>(mallocC(sizeof f));
        std::memcpy(pa, a, sizeof a);
        std::memcpy(pf, f, sizeof f);
        e_adrpol(0, 4, p, n);
        e_adrpol(1, 12, pa, n);
        e_adrpol(2, 4, pf, n);
        return n;
    }
    int hachure(int plan, const std::vector<V>& contour, double pas, double angle, int type = 0)
    {
        const int n = aj_bdd_elt();
        e_type(41, n);
        e_plan(plan, n);
        e_couche(7, n);
        cre_hac(n);
        e_hac_type(type, n);
        double r[3] = {contour[0][0], contour[0][1], 0};
        e_hac_point(r, n);
        e_hac_pas(pas, n);
        e_hac_angle(angle, n);
        e_hac_taille(0, n);
        e_hac_char(0, n);
        double b[6] = {1e300, 1e300, 0, -1e300, -1e300, 0};
        std::vector<double> f;
        for (const V& p : contour) {
            pousse(f, p);
            for (int k = 0; k < 2; k++)
                b[k] = std::min(b[k], p[size_t(k)]), b[3 + k] = std::max(b[3 + k], p[size_t(k)]);
        }
        e_tabfca(3, 2, b, n);
        e_tabelt(3, int32_t(contour.size()), f.data(), n);
        e_color(3, n);
        e_exis(n);
        e_stock(n);
        return n;
    }
    // The piece exported: the export's result, or 100 + the creation's.
    int exporte(const std::string& nom, bool dwg, int release)
    {
        const std::string p = (dir_ / nom).string();
        const int r = dwg ? cree_fic_dwg(p.c_str(), release) : cree_fic_dxf(p.c_str(), release);
        if (r != 0)
            return 100 + r;
        const int s = sauve_bdd_en_dxf();
        ferme_fic_dxf();
        return s;
    }
    // The drawing opened for a writer called directly; then ferme() saves it.
    void ouvre(const std::string& nom)
    {
        ASSERT_EQ(cree_fic_dxf((dir_ / nom).c_str(), 13), 0);
        outputentlist = adEntityList(dwghandle, adct[dwghandle].mspaceblkobjhandle);
        adStartLinetypeGet(dwghandle);
        adGetLinetype(dwghandle, adtb);
        memcpy(firstltypeobjhandle, adtb->ltype.objhandle, sizeof(AD_OBJHANDLE));
        adGetLinetype(dwghandle, adtb);
        memcpy(byblockltypeobjhandle, adtb->ltype.objhandle, sizeof(AD_OBJHANDLE));
    }
    void ferme(const std::string& nom)
    {
        FreeLayerZorToAcad();
        FreeLtypeZorToAcad();
        FreePlanZorToAcad();
        FreeFontZorToAcad();
        FreeObstacleZorToAcad();
        EXPECT_EQ(adSaveFile(dwghandle, (dir_ / nom).c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 1);
        ferme_fic_dxf();
    }
    int premier_ = 0;
};

// The world lines of the elements from premier on, as ezdxf's world view prints the drawing
// the export makes of them.
std::vector<Ligne> attendus(int premier, bool r12)
{
    std::map<int, Ligne> simples;
    for (const Ligne& l : dwtest::lignes_piece(premier))
        simples[l.element] = l;
    std::vector<Ligne> r;
    for (int n = premier; n <= dernier_elt(); n++) {
        if (!valid_elt(n) || !l_exis(n))
            continue;
        const int type = l_type(n);
        if (type >= 10 && type <= 14) {
            n += 4;
            continue;
        }
        const Monde m(l_plan(n));
        if (type == 9 || type == 19) {
            double f[9] = {};
            int32_t nb = 3;
            l_tabfca(3, &nb, f, n);
            const V a = {f[0], f[1], f[2]}, b = {f[6], f[7], f[8]}, c = {f[3], f[4], f[5]};
            const V d = {a[0] - b[0] + c[0], a[1] - b[1] + c[1], a[2]};
            const V w[5] = {m(a), m(b), m(c), m(d), m(a)};
            if (type == 9) {
                Ligne x = sorte("PLINE");
                x.v.push_back(5);
                for (const V& p : w)
                    pousse(x.v, p);
                r.push_back(x);
                continue;
            }
            for (int i = 0; i < 4; i++) {
                Ligne x = sorte(i % 2 ? "ARC" : "SEG");
                pousse(x.v, w[i]);
                pousse(x.v, w[i + 1]);
                if (i % 2) {
                    pousse(x.v, {(w[i][0] + w[i + 1][0]) / 2, (w[i][1] + w[i + 1][1]) / 2, (w[i][2] + w[i + 1][2]) / 2});
                    pousse(x.v, m.normale());
                }
                r.push_back(x);
            }
            continue;
        }
        auto it = simples.find(n);
        if (it == simples.end())
            continue;
        Ligne x = it->second;
        if (x.sorte == "XLINE" && r12) {
            // A LINE across the window the export gives the drawing as its extents (grown to hold
            // the point): where the line crosses the window's sides, the first and the last.
            x.sorte = "SEG";
            const double* p = x.v.data();
            const double u[3] = {x.v[3], x.v[4], x.v[5]};
            const double lo[2] = {std::min(rstate[5], p[0]), std::min(rstate[7], p[1])},
                         hi[2] = {std::max(rstate[6], p[0]), std::max(rstate[8], p[1])};
            double t0 = HUGE_VAL, t1 = -HUGE_VAL;
            for (int k = 0; k < 2; k++)
                for (double side : {lo[k], hi[k]}) {
                    if (u[k] == 0)
                        continue;
                    const double t = (side - p[k]) / u[k], o = p[1 - k] + t * u[1 - k];
                    if (o >= lo[1 - k] - 1e-9 && o <= hi[1 - k] + 1e-9)
                        t0 = std::min(t0, t), t1 = std::max(t1, t);
                }
            if (!(t1 > t0))
                t0 = 0, t1 = 1;
            const double a[3] = {p[0] + t0 * u[0], p[1] + t0 * u[1], p[2] + t0 * u[2]};
            for (int k = 0; k < 3; k++)
                x.v[3 + size_t(k)] = p[k] + t1 * u[k];
            for (int k = 0; k < 3; k++)
                x.v[size_t(k)] = a[k];
        }
        if (x.sorte == "POLY") {
            // A polyface mesh of triangles reads back as its triangles.
        }
        r.push_back(x);
    }
    return r;
}

// Every plane kind on plane 1 and on a tilted, moved plane; in three files; each read by ezdxf
// (empty audit, the world geometry, the tables), dxflib and the kit, and imported back.
TEST_F(Export, EveryPlaneKindOnTwoPlanesReadsBackInTheWorld)
{
    const int incline = plan_incline();
    for (int plan : {1, incline}) {
        const double z = plan == 1 ? 0 : 1.5;
        element(1, plan, {{1, 2, z}});
        element(2, plan, {{0, 0, z}, {4, 3, z}}, 7, 205, 255);
        element(3, plan, {{1, 0, z}, {0, 1, z}, {0, 0, z}});
        element(3, plan, {{3, 5, z}, {7, 5, z}, {5, 5, z}}, 12, 1);
        element(6, plan, {{8, 2, z}, {6, 4, z}, {6, 2, z}}, 7, 2, 100);
        element(5, plan, {{-1, -1, z}, {2, 3, z}});
        polygone(plan, {{0, 0, z}, {5, 0, z + 1}, {5, 5, z}, {2, 7, z}});
        element(9, plan, {{0, 0, z}, {2, 1, z}, {2, 0, z}}, 7, 3);
        element(19, plan, {{10, 0, z}, {14, 2, z}, {14, 0, z}}, 7, 7, 20);
        texte(plan, {3, -4, z}, "Hello %%d", 1, 2, 0.3);
        texte(plan, {3, -8, z}, "right top", 2, 3, 1.0, "romans.asc");
        polyedre(plan, {20, 0, z});
    }
    const size_t n_attendus = 2 * 15;  // the oblong is 4 lines
    struct Cas {
        const char* nom;
        bool dwg;
        int release;
    } cas[] = {{"P12.DXF", false, 12}, {"P13.DXF", false, 13}, {"P.DWG", true, 13}, {"P12.DWG", true, 12}};
    std::map<std::string, std::string> comptes_kit;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_EQ(exporte(c.nom, c.dwg, c.release), 0);
        // The kit reads every file back: entities of model space by kind.
        ASSERT_EQ(adInitAd2(16, 4096, 4096, 1024, 4096, &adct), 1);
        adSetupDwgRead();
        adSetupDxfRead();
        const AD_DB_HANDLE h = adLoadFile((dir_ / c.nom).c_str(), 1);
        ASSERT_NE(h, 0);
        std::map<int, int> k;
        AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
        adStartEntityGet(l);
        AD_ENT_HDR hd;
        AD_ENT en;
        while (adGetEntity(l, &hd, &en))
            k[hd.enttype]++;
        std::string s;
        for (auto [t, n] : k)
            s += std::to_string(t) + ":" + std::to_string(n) + " ";
        comptes_kit[c.nom] = s;
        // For DWG, ezdxf reads the DXF the kit makes of it.
        const fs::path kit_dxf = dir_ / (c.release == 12 ? "P12_DWG.DXF" : "P_DWG.DXF");
        if (c.dwg) {
            ASSERT_EQ(adSaveFile(h, kit_dxf.c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 1);
        }
        adCloseFile(h);
        adCloseAd2();
        const fs::path lu = c.dwg ? kit_dxf : dir_ / c.nom;
        // libredwg reads the DWG file without a warning, with the kit's counts of points, lines,
        // circles, arcs and texts. Not the release 12 one: its release 12 reader guesses the kind
        // of a polyline from bytes it reads in another order than its entity reader does, and
        // misreads a polyline with both a colour and extended data, as these are (the kit's
        // tests have libredwg read release 12 entities with colour and extended data).
        if (c.dwg && c.release == 13) {
            if (!fs::exists(fs::path(DW_ORACLES) / "node_modules" / "@mlightcad" / "libredwg-web") && dktest::in_ci())
                ADD_FAILURE() << "libredwg's web build is not installed, and CI installs every oracle";
            if (fs::exists(fs::path(DW_ORACLES) / "node_modules" / "@mlightcad" / "libredwg-web")) {
                int so = -1;
                const std::string j =
                    execute("node " DW_ORACLES "/dwg-read.mjs " + (dir_ / c.nom).string() + " 2>&1", &so);
                ASSERT_EQ(so, 0) << j;
                EXPECT_EQ(j.find("warning"), std::string::npos) << j;
                EXPECT_NE(j.find("\"version\":\"AC1012\""), std::string::npos) << j;
                for (auto [t, nom] : {std::pair{AD_ENT_POINT, "POINT"}, {AD_ENT_LINE, "LINE"}, {AD_ENT_CIRCLE, "CIRCLE"},
                                      {AD_ENT_ARC, "ARC"}, {AD_ENT_TEXT, "TEXT"}}) {
                    if (k.count(t)) {
                        EXPECT_NE(j.find("\"" + std::string(nom) + "\":" + std::to_string(k[t])), std::string::npos)
                            << nom << " " << k[t] << " in " << j;
                    }
                }
            }
        }
        const std::vector<Ligne> attendu = en_utf8(attendus(premier_, c.release == 12));
        ASSERT_EQ(attendu.size(), n_attendus);
        const std::vector<Ligne> monde = dwtest::lignes_ezdxf(ezdxf("world", lu));
        EXPECT_EQ(dwtest::comptes(monde), dwtest::comptes(attendu));
        EXPECT_EQ(dwtest::compare(attendu, monde, 1e-9), "");
        const std::string t = ezdxf("tables", lu);
        EXPECT_EQ(lignes_de(t, "AUDIT"), std::vector<std::string>{"AUDIT 0 0"}) << t;
        // Layer 7 once, besides the drawing's own "0"; 12 too.
        std::vector<std::string> couches = lignes_de(t, "LAYER");
        std::erase(couches, "LAYER Defpoints Continuous");  // ezdxf's own, added on reading
        EXPECT_EQ(couches, (std::vector<std::string>{"LAYER 0 CONTINUOUS", "LAYER 7 CONTINUOUS", "LAYER 12 CONTINUOUS"}));
        // The line types used, with their patterns.
        const auto types = lignes_de(t, "LTYPE");
        const std::set<std::string> st(types.begin(), types.end());
        for (const char* lt : {"LTYPE DASHDOT 1 0.5 -0.25 0 -0.25", "LTYPE CENTER 2 1.25 -0.25 0.25 -0.25",
                               "LTYPE DASHED 0.75 0.5 -0.25", "LTYPE DOT 0.25 0 -0.25",
                               "LTYPE PHANTOM 2.5 1.25 -0.25 0.25 -0.25 0.25 -0.25"})
            EXPECT_TRUE(st.count(lt)) << lt << "\n" << t;
        // One UCS, the tilted plane's frame in the world.
        const auto ucs = lignes_de(t, "UCS");
        ASSERT_EQ(ucs.size(), 1u) << t;
        {
            const Monde m(incline);
            const V o = m({0, 0, 0}), x = m({1, 0, 0}), y = m({0, 1, 0});
            std::istringstream in(ucs[0]);
            std::string mot, nom;
            in >> mot >> nom;
            EXPECT_EQ(nom, std::to_string(incline));
            double v[9];
            for (double& d : v)
                in >> d;
            for (int i = 0; i < 3; i++) {
                EXPECT_NEAR(v[i], o[size_t(i)], 1e-9);
                EXPECT_NEAR(v[3 + i], x[size_t(i)] - o[size_t(i)], 1e-9);
                EXPECT_NEAR(v[6 + i], y[size_t(i)] - o[size_t(i)], 1e-9);
            }
        }
        const auto styles = lignes_de(t, "STYLE");
        const std::set<std::string> ss(styles.begin(), styles.end());
        EXPECT_TRUE(ss.count("STYLE SIMPLEX SIMPLEX")) << t;
        EXPECT_TRUE(ss.count("STYLE ROMANS ROMANS")) << t;
        // Colours 9 -> 1, 255 -> 247, 100 -> 92, 20 -> 12; the line type 205 is DASHDOT.
        const auto ent = lignes_de(t, "ENTITY");
        EXPECT_EQ(ent[0], "ENTITY POINT 7 BYLAYER 1");
        EXPECT_EQ(ent[1], "ENTITY LINE 7 DASHDOT 247");
        EXPECT_EQ(ent[4], "ENTITY CIRCLE 7 DASHED 92");
        EXPECT_EQ(ent[8], "ENTITY POLYLINE 7 PHANTOM 12");
        // The rectangle's extended data in order, its corners in its plane's object coordinates.
        const auto xd = lignes_de(t, "XDATA");
        ASSERT_EQ(xd.size(), 32u) << t;
        EXPECT_EQ(xd[0], "XDATA 1000 RECTANGLE");
        EXPECT_EQ(xd[1], "XDATA 1002 {");
        EXPECT_EQ(xd[2], "XDATA 1071 9");
        EXPECT_EQ(xd[3], "XDATA 1010 0 0 0");
        EXPECT_EQ(xd[4], "XDATA 1010 2 0 0");
        EXPECT_EQ(xd[5], "XDATA 1010 2 1 0");
        EXPECT_EQ(xd[6], "XDATA 1010 0 1 0");
        EXPECT_EQ(xd[7], "XDATA 1002 }");
        EXPECT_EQ(xd[8], "XDATA 1000 OBLONG");
        EXPECT_EQ(xd[10], "XDATA 1071 19");
        // dxflib counts the same entities.
        if (!c.dwg) {
            int sd = -1;
            const std::string d = execute(std::string(DXFLIB_READER) + " " + lu.string(), &sd);
            ASSERT_EQ(sd, 0) << d;
            EXPECT_NE(d.find("LAYER 7"), std::string::npos) << d;
            EXPECT_EQ(lignes_de(d, "POINT ").size(), 2u) << d;
            EXPECT_EQ(lignes_de(d, "ARC ").size(), 4u) << d;
            EXPECT_EQ(lignes_de(d, "CIRCLE ").size(), 2u) << d;
            EXPECT_EQ(lignes_de(d, "TEXT ").size(), 4u) << d;
        }
        // LibreCAD's library reads the same kinds, and the same lines, points and circles.
        if (!dktest::librecad_installed(DW_ORACLES) && dktest::in_ci())
            ADD_FAILURE() << "LibreCAD's library is not installed, and CI installs every oracle";
        if (dktest::librecad_installed(DW_ORACLES)) {
            int sr = -1;
            const std::string r = execute("cd " DW_ORACLES " && node dxfrw-read.mjs " + lu.string(), &sr);
            ASSERT_EQ(sr, 0) << r;
            EXPECT_EQ(lignes_de(r, "LAYER 7").size(), 1u) << r;
            const std::vector<std::string> comptes = lignes_de(r, "COUNT ");
            const std::set<std::string> lus(comptes.begin(), comptes.end());
            // Release 12 has no XLINE: each is a LINE through its two points.
            const bool douze = c.release == 12;
            for (const std::string& k : {std::string("COUNT POINT 2"), std::string("COUNT CIRCLE 2"),
                                         std::string("COUNT ARC 4"), std::string("COUNT TEXT 4"),
                                         std::string("COUNT POLYLINE 8"),
                                         std::string(douze ? "COUNT LINE 4" : "COUNT LINE 2"),
                                         std::string(douze ? "COUNT POLYLINE 8" : "COUNT XLINE 2")})
                EXPECT_TRUE(lus.count(k)) << k << "\n" << r;
            // Its lines, points and circles are those dxflib reads.
            int sd = -1;
            const std::string d = execute(std::string(DXFLIB_READER) + " " + lu.string(), &sd);
            ASSERT_EQ(sd, 0) << d;
            const auto nombres = [](const std::string& sortie) {
                std::vector<std::vector<double>> v;
                for (const char* k : {"LINE ", "POINT ", "CIRCLE "})
                    for (const std::string& l : lignes_de(sortie, k)) {
                        std::istringstream in(l);
                        std::string sorte, couche;
                        in >> sorte >> couche;
                        std::vector<double> x{double(sorte.size())};
                        for (double y; in >> y;)
                            x.push_back(y);
                        v.push_back(x);
                    }
                return v;
            };
            std::vector<std::vector<double>> siens = nombres(r), leurs = nombres(d);
            std::sort(siens.begin(), siens.end());
            std::sort(leurs.begin(), leurs.end());
            ASSERT_EQ(siens.size(), leurs.size()) << r;
            for (size_t i = 0; i < siens.size(); i++) {
                ASSERT_EQ(siens[i].size(), leurs[i].size()) << r;
                for (size_t k = 0; k < siens[i].size(); k++)
                    EXPECT_NEAR(siens[i][k], leurs[i][k], 1e-9) << r;
            }
        }
    }
    // The three files hold the same entities, the XLINE of release 12 a LINE.
    EXPECT_EQ(comptes_kit["P13.DXF"], comptes_kit["P.DWG"]);
    EXPECT_EQ(comptes_kit["P13.DXF"], "1:2 2:2 3:2 7:4 8:4 17:8 19:8 20:40 27:2 ");
    EXPECT_EQ(comptes_kit["P12.DXF"], "1:4 2:2 3:2 7:4 8:4 17:8 19:8 20:40 ");
    EXPECT_EQ(comptes_kit["P12.DWG"], comptes_kit["P12.DXF"]);
    // Our import gives the geometry back: its elements against ezdxf's view of the DWG.
    const std::vector<Ligne> vue = dwtest::lignes_ezdxf(ezdxf("world", dir_ / "P_DWG.DXF"));
    desalloue_tab_font();
    piece_neuve();
    const int premier = dernier_elt() + 1;
    char adr[256], nom[64] = "P.DWG";
    snprintf(adr, sizeof adr, "%s", dir_.c_str());
    ASSERT_EQ(ouvre_fic_dwg(adr, nom), 0);
    double x[4];
    EXPECT_EQ(trait_dwg(x), 0);
    ferme_fic_dwg();
    const std::vector<Ligne> importe = en_utf8(dwtest::lignes_piece(premier));
    EXPECT_EQ(dwtest::comptes(importe), dwtest::comptes(vue));
    EXPECT_EQ(dwtest::compare(vue, importe, 1e-9), "");
    // The release 12 DWG file imports too, as ezdxf sees it.
    const std::vector<Ligne> vue12 = dwtest::lignes_ezdxf(ezdxf("world", dir_ / "P12_DWG.DXF"));
    desalloue_tab_font();
    piece_neuve();
    const int premier12 = dernier_elt() + 1;
    char nom12[64] = "P12.DWG";
    ASSERT_EQ(ouvre_fic_dwg(adr, nom12), 0);
    EXPECT_EQ(trait_dwg(x), 0);
    ferme_fic_dwg();
    const std::vector<Ligne> importe12 = en_utf8(dwtest::lignes_piece(premier12));
    EXPECT_EQ(dwtest::comptes(importe12), dwtest::comptes(vue12));
    EXPECT_EQ(dwtest::compare(vue12, importe12, 1e-9), "");
}

TEST_F(Export, AnEmptyPieceWritesNothingAndShowsTheFirstAndLastNumbers)
{
    ASSERT_LT(dernier_elt(), 12);
    const int n = dernier_elt();
    ASSERT_EQ(exporte("E.DXF", false, 13), 0);
    const auto& m = dwtest::arret().messages;
    const std::string a = "DWG DXF : 12 / " + std::to_string(n), b = "DWG DXF : 11 / " + std::to_string(n);
    ASSERT_GE(m.size(), 2u);
    std::vector<std::string> dwg;
    for (const std::string& s : m)
        if (s.compare(0, 7, "DWG DXF") == 0)
            dwg.push_back(s);
    EXPECT_EQ(dwg, (std::vector<std::string>{a, b}));
}

// Deleted elements, texts of type 27, elements without writer and a plane with its four
// companions give nothing; the others go on.
TEST_F(Export, SkippedElementsStopNothing)
{
    const int a = element(2, 1, {{0, 0, 0}, {1, 1, 0}});
    const int d = element(2, 1, {{5, 0, 0}, {6, 1, 0}});
    sup_bdd_elt(d);
    const int t = element(2, 1, {{0, 5, 0}, {1, 5, 0}});
    e_type(27, t);
    element(2, 1, {{7, 0, 0}, {8, 1, 0}});
    const int u = element(2, 1, {{9, 0, 0}, {9, 1, 0}});
    e_type(77, u);
    // A plane element followed by four that are not its own: skipped with it.
    const int p = element(2, 1, {{0, 9, 0}, {1, 9, 0}});
    e_type(11, p);
    for (int i = 0; i < 4; i++)
        element(1, 1, {{double(i), 20, 0}});
    element(1, 1, {{3, 30, 0}});
    ASSERT_EQ(exporte("S.DXF", false, 13), 0);
    const auto w = dwtest::lignes_ezdxf(ezdxf("world", dir_ / "S.DXF"));
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].sorte, "SEG");
    EXPECT_EQ(w[0].v[0], 0);
    EXPECT_EQ(w[1].v[0], 7);
    EXPECT_EQ(w[2].sorte, "PT");
    EXPECT_EQ(w[2].v[1], 30);
    (void)a;
}

// The break key: 2, nothing saved, the tables written so far listed.
TEST_F(Export, TheBreakKeyStopsBeforeTheNextElementAndSavesNothing)
{
    element(2, 1, {{0, 0, 0}, {1, 1, 0}}, 7);
    element(2, 1, {{0, 0, 0}, {1, 1, 0}}, 8);
    element(2, 1, {{0, 0, 0}, {1, 1, 0}}, 9);
    dwtest::arret().appel = premier_ - 12 + 2;  // asked before the third
    ASSERT_EQ(exporte("B.DXF", false, 13), 2);
    EXPECT_FALSE(fs::exists(dir_ / "B.DXF"));
    const std::string i = lit(dir_ / "info.exp");
    EXPECT_NE(i.find(entree("7", "7") + entree("8", "8") + "\n"), std::string::npos) << i;
    EXPECT_EQ(i.find(entree("9", "9")), std::string::npos) << i;
}

// "info.exp" exactly: each table in its order, entries in the order of first use.
TEST_F(Export, TheInfoFileListsEveryTableOnce)
{
    const int incline = plan_incline();
    element(2, 1, {{0, 0, 0}, {1, 1, 0}}, 7, 205);
    element(2, incline, {{0, 0, 0}, {1, 1, 0}}, 7, 1);
    element(2, 1, {{0, 0, 0}, {1, 1, 0}}, 300, 8);
    element(2, 1, {{0, 0, 0}, {1, 1, 0}}, 256, 0);
    element(2, incline, {{0, 0, 0}, {1, 1, 0}}, 265, 5);
    texte(1, {0, 0, 0}, "a", 0, 0, 0, "simplex.asc");
    texte(1, {0, 0, 0}, "b", 0, 0, 0, "SIMPLEX.ASC");
    texte(1, {0, 0, 0}, "c", 0, 0, 0, "OTHER.ASC");
    ASSERT_EQ(exporte("I.DXF", false, 13), 0);
    const std::string p = std::to_string(incline);
    const std::string attendu =
        "Export DWG/DXF : " + (dir_ / "I.DXF").string() + "\n" +
        "\nLayer In              Layer Out\n--------              ---------\n" +
        entree("7", "7") + entree("300", "300") + entree("256", "Simple_View_3D") + entree("265", "265") +
        "\nLinetype In           Linetype Out\n-----------           ------------\n" + entree("0", "CONTINUOUS") +
        entree("5", "DASHDOT") + entree("1", "CENTER") +
        "\nUcs In                Ucs Out\n------                -------\n" + entree(p, p) +
        "\nShapefile In          Shapefile Out\n------------          -------------\n" +
        entree("SIMPLEX.ASC", "SIMPLEX") +
        "\nBlock In              Block Out\n--------              ---------\n";
    EXPECT_EQ(lit(dir_ / "info.exp"), attendu);
    const std::string t = ezdxf("tables", dir_ / "I.DXF");
    EXPECT_EQ(lignes_de(t, "AUDIT"), std::vector<std::string>{"AUDIT 0 0"}) << t;
    EXPECT_EQ(lignes_de(t, "LAYER").size(), 6u) << t;  // with ezdxf's "Defpoints"
}

// The tables called directly: one entry per value, names, colours, fonts, obstacles.
TEST_F(Export, TablesMadeOnFirstUse)
{
    ouvre("T.DXF");
    AD_OBJHANDLE a, b, c;
    LayerZorToAcad(7, a);
    LayerZorToAcad(7, b);
    EXPECT_EQ(std::memcmp(a, b, 8), 0);
    EXPECT_EQ(numlayers, 1);
    const struct {
        int couche;
        const char* nom;
    } couches[] = {{0, "0"}, {255, "255"}, {257, "Simple_View_2D_Above"}, {264, "Rendering_View_3D"},
                   {265, "265"}, {1000, "1000"}};
    for (const auto& k : couches) {
        LayerZorToAcad(k.couche, c);
        EXPECT_STREQ(outlayer[numlayers - 1].nameacad, k.nom);
        // Every one entered in the drawing: a layer of that name has that handle.
        bool vu = false;
        adtbunion tb;
        adStartLayerGet(dwghandle);
        while (adGetLayer(dwghandle, &tb))
            vu = vu || (strcmp(tb.lay.name, k.nom) == 0 && std::memcmp(tb.lay.objhandle, c, 8) == 0);
        EXPECT_TRUE(vu) << k.nom;  // "0" is the drawing's own layer: taken as it is
    }
    // Line type 0 is the drawing's first; 8 leaves the handle alone.
    std::memset(c, 0xab, 8);
    LtypeZorToAcad(0, c);
    EXPECT_EQ(std::memcmp(c, firstltypeobjhandle, 8), 0);
    std::memset(c, 0xab, 8);
    LtypeZorToAcad(8, c);
    EXPECT_EQ(c[0], 0xab);
    EXPECT_EQ(numltypes, 0);
    LtypeZorToAcad(6, c);
    ASSERT_EQ(numltypes, 1);
    EXPECT_STREQ(outltype[0].nameacad, "DIVIDE");
    const struct {
        int zor;
        short acad;
    } couleurs[] = {{0, 0}, {8, 0}, {9, 1}, {100, 92}, {255, 247}, {256, 0}, {-3, 0}};
    for (const auto& k : couleurs)
        EXPECT_EQ(ColorZorToAcad(k.zor), k.acad) << k.zor;
    std::memset(c, 0xab, 8);
    FontZorToAcad("simplex.asc", c);  // upper-cased by the text writer, not here
    EXPECT_EQ(c[0], 0xab);
    FontZorToAcad("GREC.ASC", a);
    FontZorToAcad("GREC.ASC", b);
    EXPECT_EQ(std::memcmp(a, b, 8), 0);
    ASSERT_EQ(numshapefiles, 1);
    EXPECT_STREQ(outshapefile[0].nameacad, "GREEKC");
    // Obstacle names: dots and bars made underscores, cut to 32, kept unique by a counter.
    const std::string n40 = "porte.double|vitree.chene.massif.1234567";
    const std::string n40b = "porte.double|vitree.chene.massif.1234568";
    const struct {
        std::string nom;
        const char* bloc;
    } obstacles[] = {{"a.b|c", "a_b_c"},
                     {n40, "porte_double_vitree_chene_massif"},
                     {n40b, "porte_double_vitree_chene_massi1"},
                     {"A.B|C", "A_B_C1"}};
    std::set<std::string> handles;
    for (const auto& o : obstacles) {
        ObstacleZorToAcad(o.nom.c_str(), a);
        EXPECT_STREQ(outblkheader[numblockheaders - 1].nameacad, o.bloc);
        EXPECT_EQ(outblkheader[numblockheaders - 1].obszor, o.nom);
        adtbunion tb;
        ASSERT_EQ(adSeekBlockheader(dwghandle, a, &tb), 1) << o.bloc;
        EXPECT_STREQ(tb.blkh.name, o.bloc);
        handles.insert(std::string(reinterpret_cast<char*>(a), 8));
    }
    ObstacleZorToAcad(n40.c_str(), b);
    EXPECT_EQ(std::memcmp(b, outblkheader[1].blockheaderobjhandleacad, 8), 0);
    EXPECT_EQ(handles.size(), 4u);
    ferme("T.DXF");
    const std::string t = ezdxf("tables", dir_ / "T.DXF");
    EXPECT_EQ(lignes_de(t, "AUDIT"), std::vector<std::string>{"AUDIT 0 0"}) << t;
    EXPECT_EQ(lignes_de(t, "BLOCK a_b_c"), std::vector<std::string>{"BLOCK a_b_c "}) << t;
}

// The arbitrary axis rule against its definition, and the angles' correction by 2 pi.
TEST_F(Export, ObjectCoordinates)
{
    const auto ax = [](V n) {
        const V w = std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64 ? V{0, 1, 0} : V{0, 0, 1};
        V a = {w[1] * n[2] - w[2] * n[1], w[2] * n[0] - w[0] * n[2], w[0] * n[1] - w[1] * n[0]};
        const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        return V{a[0] / l, a[1] / l, a[2] / l};
    };
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<V> cas = {{0.01, 0.01, 1}, {0.02, 0, 1}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}};
    for (int i = 0; i < 200; i++)
        cas.push_back({u(g), u(g), u(g)});
    proj = 0;
    for (V n : cas) {
        const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (double& x : n)
            x /= l;
        MakeWcsToEcsMat(n.data());
        const V a = ax(n);
        // mat_coo of Ax gives (1, 0, 0); of N (0, 0, 1).
        double p[3] = {a[0], a[1], a[2]}, q[3] = {n[0], n[1], n[2]};
        PointFromZorToWcsToEcs(1, p);
        PointFromZorToWcsToEcs(1, q);
        EXPECT_NEAR(p[0], 1, 1e-12);
        EXPECT_NEAR(p[1], 0, 1e-12);
        EXPECT_NEAR(p[2], 0, 1e-12);
        EXPECT_NEAR(q[0], 0, 1e-12);
        EXPECT_NEAR(q[1], 0, 1e-12);
        EXPECT_NEAR(q[2], 1, 1e-12);
    }
    // (0.01, 0.01, 1) takes W = (0, 1, 0): Ax near X; (0.02, 0, 1) takes W = (0, 0, 1): Ax is Y.
    MakeWcsToEcsMat(V{0.01, 0.01, 1}.data());
    EXPECT_NEAR(wcstoecsmat[0], 1, 1e-3);
    MakeWcsToEcsMat(V{0.02, 0, 1}.data());
    EXPECT_NEAR(wcstoecsmat[0], 0, 1e-12);
    EXPECT_NEAR(wcstoecsmat[3], 1, 1e-12);
    MakeWcsToEcsMat(V{0, 0, 1}.data());
    EXPECT_EQ(AngleFromZorToWcsToEcs(-0.5 * tolmC), -0.5 * tolmC);
    EXPECT_DOUBLE_EQ(AngleFromZorToWcsToEcs(-2 * tolmC), 2 * piC - 2 * tolmC);
    EXPECT_DOUBLE_EQ(AngleFromZorToWcsToEcs(3.0), 3.0);
}

// A rectangle hatched at 45 degrees: the closed-form count and lengths of the LINEs in its
// block; a filled one gives BLOCK, ENDBLK and the INSERT only; every anonymous block its own
// name.
TEST_F(Export, HatchingsAreAnonymousBlocksOfTheirLines)
{
    const double L = 10, H = 6, pas = 0.5;
    hachure(1, {{0, 0, 0}, {L, 0, 0}, {L, H, 0}, {0, H, 0}, {0, 0, 0}}, pas, 45);
    hachure(1, {{20, 0, 0}, {24, 0, 0}, {24, 3, 0}, {20, 3, 0}, {20, 0, 0}}, 1, 0, 1);
    ASSERT_EQ(exporte("H.DXF", false, 13), 0);
    const std::string t = ezdxf("tables", dir_ / "H.DXF");
    EXPECT_EQ(lignes_de(t, "AUDIT"), std::vector<std::string>{"AUDIT 0 0"}) << t;
    const auto blocs = lignes_de(t, "BLOCK *X");
    ASSERT_EQ(blocs.size(), 2u) << t;
    EXPECT_EQ(blocs[1], "BLOCK *X2 ") << t;
    EXPECT_EQ(lignes_de(t, "ENTITY INSERT").size(), 2u) << t;
    // Lines x - y = d for d a multiple of pas times sqrt 2 inside the rectangle.
    const double e = pas * std::sqrt(2.0);
    std::vector<double> longueurs;
    for (int k = -int(std::floor(H / e)); k * e < L; k++) {
        const double d = k * e;
        const double x0 = std::max(0.0, d), x1 = std::min(L, H + d);
        if (x1 - x0 > 1e-9)
            longueurs.push_back((x1 - x0) * std::sqrt(2.0));
    }
    const auto w = dwtest::lignes_ezdxf(ezdxf("world", dir_ / "H.DXF"));
    std::vector<double> lues;
    for (const Ligne& l : w) {
        ASSERT_EQ(l.sorte, "SEG");
        EXPECT_NEAR(std::fabs(l.v[3] - l.v[0]), std::fabs(l.v[4] - l.v[1]), 1e-9);
        lues.push_back(std::hypot(l.v[3] - l.v[0], l.v[4] - l.v[1]));
    }
    std::sort(lues.begin(), lues.end());
    std::sort(longueurs.begin(), longueurs.end());
    ASSERT_EQ(lues.size(), longueurs.size());
    for (size_t i = 0; i < lues.size(); i++)
        EXPECT_NEAR(lues[i], longueurs[i], 1e-6);
}

// A writer fails when the kit refuses any of its entities, not only the last; nothing saved.
TEST_F(Export, ARefusedEntityFailsItsWriter)
{
    element(2, 1, {{0, 0, 0}, {1, 1, 0}});
    element(9, 1, {{0, 0, 0}, {2, 1, 0}, {2, 0, 0}});
    hachure(1, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}, 1, 0);
    ASSERT_EQ(exporte("R.DXF", false, 13), 0);
    const std::string avant = lit(dir_ / "R.DXF");
    // LINE; POLYLINE, 4 VERTEX, SEQEND; BLOCK, the hatch's LINEs, ENDBLK, INSERT.
    adInitAd2(1, 4096, 4096, 1024, 4096, &adct);
    adSetupDxfRead();
    const AD_DB_HANDLE h = adLoadFile((dir_ / "R.DXF").c_str(), 1);
    int lignes_hachure = 0;
    {
        adtbunion tb;
        adStartBlockheaderGet(h);
        while (adGetBlockheader(h, &tb)) {
            if (tb.blkh.name[0] != '*' || tb.blkh.name[1] != 'X')
                continue;
            AD_VMADDR l = tb.blkh.entitylist;
            adStartEntityGet(l);
            AD_ENT_HDR hd;
            AD_ENT en;
            while (adGetEntity(l, &hd, &en))
                lignes_hachure += hd.enttype == AD_ENT_LINE;
        }
    }
    adCloseFile(h);
    adCloseAd2();
    ASSERT_GT(lignes_hachure, 2);
    const int total = 1 + 6 + 3 + lignes_hachure;
    for (int k = 1; k <= total; k++) {
        SCOPED_TRACE(k);
        dwtest::refus_entite() = k;
        EXPECT_EQ(exporte("R.DXF", false, 13), 1);
        EXPECT_EQ(lit(dir_ / "R.DXF"), avant);
    }
}

// A group of the members, in order; 0 when one cannot be made.
int groupe(const std::vector<int>& membres)
{
    const int g = aj_bdd_elt();
    e_type(50, g);
    if (cre_grp(static_cast<int>(membres.size()), g) != 1)
        return 0;
    for (size_t i = 0; i < membres.size(); i++)
        if (e_eltgrp(static_cast<int>(i), membres[i], g) != 1)
            return 0;
    e_exis(g);
    return g;
}

// Groups: an anonymous block of the members; a member that is a group is left out, a text
// member is read as the member.
TEST_F(Export, GroupsAreBlocksOfTheirMembers)
{
    const int s = element(2, 1, {{0, 0, 0}, {3, 4, 0}});
    const int t = texte(1, {5, 5, 0}, "member", 0, 0, 0);
    const int vide = aj_bdd_elt();
    e_type(50, vide);
    cre_grp(0, vide);
    e_exis(vide);
    const int g = groupe({s, vide, t});
    ASSERT_GT(g, 0);
    sup_bdd_elt(s);
    sup_bdd_elt(t);
    // The piece keeps its elements: the member's copy read for its text goes again.
    const auto presents = [] {
        std::vector<int> v;
        for (int n = 1; n <= dernier_elt(); n++)
            if (valid_elt(n) && l_exis(n))
                v.push_back(n);
        return v;
    };
    const std::vector<int> avant = presents();
    ASSERT_EQ(exporte("G.DXF", false, 13), 0);
    EXPECT_EQ(presents(), avant);
    const std::string tb = ezdxf("tables", dir_ / "G.DXF");
    EXPECT_EQ(lignes_de(tb, "AUDIT"), std::vector<std::string>{"AUDIT 0 0"}) << tb;
    EXPECT_EQ(lignes_de(tb, "BLOCK *U"), (std::vector<std::string>{"BLOCK *U1 ", "BLOCK *U2 LINE 1 TEXT 1"})) << tb;
    const auto w = dwtest::lignes_ezdxf(ezdxf("world", dir_ / "G.DXF"));
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].sorte, "SEG");
    EXPECT_EQ(w[1].sorte, "TEXT");
    EXPECT_EQ(w[1].texte, "member");
}

// The whole piece: its piece file as written, and every number's record flags, kind and
// reference count.
std::string etat_piece(const fs::path& dir)
{
    GLOBALE h{};
    alloue_stucture_globale(1, &h);
    h.typ[0] = GLO_GLOBALE;
    alloue_champs_globale(1, GLO_GLOBALE, &h.chp[0]);
    h.nbe[0] = 1;
    GLOBALE* v = reinterpret_cast<GLOBALE*>(h.chp[0]);
    alloue_stucture_globale(3, v);
    v->typ[0] = GLO_INT2;
    alloue_champs_globale(1, GLO_INT2, &v->chp[0]);
    v->nbe[0] = 1;
    *reinterpret_cast<int16_t*>(v->chp[0]) = FIC_VERSION_COURANTE;
    EXPECT_EQ(ecrit_bdd_bin(dir.c_str(), "etat.bin", &h), 0);
    desalloue_stucture_globale(&h);
    std::string r = dwtest::lit(dir / "etat.bin");
    fs::remove(dir / "etat.bin");
    r += "\nlast " + std::to_string(dernier_elt()) + "\n";
    for (int n = 0; n <= dernier_elt(); n++)
        r += std::to_string(n) + " " + std::to_string(valid_elt(n)) + " " + std::to_string(l_exis(n)) + " " +
             std::to_string(l_type(n)) + " " + std::to_string(l_compt(n)) + "\n";
    return r;
}

// A text, hatching or solid member of a group is read through a copy that goes again whole:
// the piece after the export is the piece before, in every file, format and failure.
TEST_F(Export, GroupMembersAreReadWithoutLeavingATrace)
{
    const int t = texte(1, {5, 5, 0}, "member", 0, 0, 0);
    const int hc = hachure(1, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {0, 0, 0}}, 1, 0);
    BODY* b = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone(position(10, 0, 0), position(10, 0, 3), 1, 1, 1, nullptr, b).ok());
    const int v = aj_bdd_elt();
    e_type(150, v);
    e_exis(v);
    cre_aci_elt(v);
    ACISBODY a;
    init_acisbody(&a);
    a.pnt = b;
    e_struct_aci_elt(&a, v);
    const int g = groupe({t, hc, v});
    ASSERT_GT(g, 0);
    sup_bdd_elt(t);
    sup_bdd_elt(hc);
    sup_bdd_elt(v);
    const std::string avant = etat_piece(dir_);
    struct Cas {
        const char* nom;
        bool dwg;
        int release;
        int refus;  // the kit refuses the n-th entity (0 never; 1 the group's BLOCK)
    } cas[] = {{"M13.DXF", false, 13, 0}, {"M12.DXF", false, 12, 0}, {"M.DWG", true, 13, 0}, {"MR.DXF", false, 13, 1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        dwtest::refus_entite() = c.refus;
        EXPECT_EQ(exporte(c.nom, c.dwg, c.release), c.refus ? 1 : 0);
        dwtest::refus_entite() = 0;
        EXPECT_EQ(etat_piece(dir_), avant);
    }
    // The members were exported from their copies: the block holds the text, the hatch lines and
    // the solid's mesh.
    if (fs::exists(fs::path(DW_ORACLES) / "node_modules" / "@mlightcad" / "libdxfrw-web")) {
        // LibreCAD's library reads the block of each release.
        for (const char* f : {"M12.DXF", "M13.DXF"}) {
            int sr = -1;
            const std::string r = execute("cd " DW_ORACLES " && node dxfrw-read.mjs " + (dir_ / f).string(), &sr);
            ASSERT_EQ(sr, 0) << r;
            EXPECT_EQ(lignes_de(r, "COUNT "), std::vector<std::string>{"COUNT INSERT 1"}) << f << "\n" << r;
        }
    }
    const std::string tb = ezdxf("tables", dir_ / "M13.DXF");
    EXPECT_EQ(lignes_de(tb, "AUDIT"), std::vector<std::string>{"AUDIT 0 0"}) << tb;
    const auto w = dwtest::lignes_ezdxf(ezdxf("world", dir_ / "M13.DXF"));
    std::map<std::string, int> k;
    for (const Ligne& l : w)
        k[l.sorte]++;
    EXPECT_EQ(k["TEXT"], 1) << tb;
    EXPECT_EQ(k["POLY"], 1) << tb;
    EXPECT_GT(k["SEG"], 0) << tb;
    EXPECT_EQ(k.size(), 3u) << tb;
    a.pnt = nullptr;
    e_struct_aci_elt(&a, v);
    api_del_entity(b);
}

// A text longer than a string of the format holds (255 characters) goes on in further TEXTs at
// its place: their strings read back by ezdxf and dxflib, in order, are the whole text, in each
// file.
TEST_F(Export, ALongTextIsWrittenWhole)
{
    std::mt19937 alea(139);
    const std::string signes = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+=";
    const size_t longueurs[] = {0, 255, 256, 1023, 1024, 2500};
    std::vector<std::string> textes;
    for (size_t k = 0; k < std::size(longueurs); k++) {
        std::string x;
        for (size_t i = 0; i < longueurs[k]; i++)
            x += signes[alea() % signes.size()];
        const int n = texte(1, {3, -4.0 * double(k), 0}, "x", 0, 0, 0);
        ASSERT_EQ(e_snom(x.c_str(), n), 1);
        textes.push_back(x);
    }
    struct Cas {
        const char* nom;
        bool dwg;
        int release;
    } cas[] = {{"L12.DXF", false, 12}, {"L13.DXF", false, 13}, {"L.DWG", true, 13}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_EQ(exporte(c.nom, c.dwg, c.release), 0);
        fs::path lu = dir_ / c.nom;
        if (c.dwg) {
            ASSERT_EQ(adInitAd2(16, 4096, 4096, 1024, 4096, &adct), 1);
            adSetupDwgRead();
            const AD_DB_HANDLE h = adLoadFile(lu.c_str(), 1);
            ASSERT_NE(h, 0);
            lu = dir_ / "L_DWG.DXF";
            ASSERT_EQ(adSaveFile(h, lu.c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1), 1);
            adCloseFile(h);
            adCloseAd2();
        }
        const std::string t = ezdxf("tables", lu);
        EXPECT_EQ(lignes_de(t, "AUDIT"), std::vector<std::string>{"AUDIT 0 0"}) << t;
        // Texts at one point joined in order, one a point.
        std::map<double, std::string> joints;
        std::map<double, int> pieces;
        for (const Ligne& l : dwtest::lignes_ezdxf(ezdxf("world", lu))) {
            ASSERT_EQ(l.sorte, "TEXT");
            EXPECT_NEAR(l.v[0], 3, 1e-9);
            joints[l.v[1]] += l.texte;
            pieces[l.v[1]]++;
        }
        ASSERT_EQ(joints.size(), textes.size());
        for (size_t k = 0; k < textes.size(); k++) {
            const double y = -4.0 * double(k);
            EXPECT_EQ(joints[y], textes[k]) << k;
            EXPECT_EQ(pieces[y], std::max(1, int((textes[k].size() + 254) / 255))) << k;
        }
        if (!c.dwg) {
            int sd = -1;
            const std::string d = execute(std::string(DXFLIB_READER) + " " + lu.string(), &sd);
            ASSERT_EQ(sd, 0) << d;
            std::string tout, attendu;
            for (const std::string& l : lignes_de(d, "TEXTSTR "))
                tout += l.substr(8);
            for (const std::string& x : textes)
                attendu += x;
            EXPECT_EQ(tout, attendu);
        }
    }
}

// The members of a group carry their own planes: a group element on a tilted plane leaves them
// where they are in the world.
TEST_F(Export, AGroupOnATiltedPlaneLeavesItsMembersInPlace)
{
    const int incline = plan_incline();
    const int s = element(2, 1, {{0, 0, 0}, {3, 4, 0}});
    const int t = element(2, incline, {{1, 1, 1}, {2, 5, 1}});
    const std::vector<Ligne> attendu = dwtest::lignes_piece(s);
    ASSERT_EQ(attendu.size(), 2u);
    const int g = aj_bdd_elt();
    e_type(50, g);
    e_plan(incline, g);
    ASSERT_EQ(cre_grp(2, g), 1);
    ASSERT_EQ(e_eltgrp(0, s, g), 1);
    ASSERT_EQ(e_eltgrp(1, t, g), 1);
    e_exis(g);
    sup_bdd_elt(s);
    sup_bdd_elt(t);
    ASSERT_EQ(exporte("GT.DXF", false, 13), 0);
    const auto w = dwtest::lignes_ezdxf(ezdxf("world", dir_ / "GT.DXF"));
    EXPECT_EQ(dwtest::compare(attendu, w, 1e-9), "");
}

// A mesh of more than 32767 points is written as several, each with the points its faces use:
// the triangles read back are the mesh's.
TEST_F(Export, LargeMeshesAreSplit)
{
    const int n = 20000;  // a strip of 2n points and 2n - 2 triangles
    std::vector<double> p;
    for (int i = 0; i < n; i++)
        p.insert(p.end(), {double(i), 0, 0, double(i), 1, 0.5});
    std::vector<int32_t> a, f;
    const auto arete = [&](int i, int j) {
        a.push_back(3 * i);
        a.push_back(3 * j);
        return int32_t(a.size() - 2);
    };
    std::vector<std::array<int, 3>> tri;
    for (int i = 0; i + 1 < n; i++) {
        const int b = 2 * i;
        for (auto t : {std::array<int, 3>{b, b + 2, b + 1}, std::array<int, 3>{b + 1, b + 2, b + 3}}) {
            f.push_back(arete(t[0], t[1]));
            f.push_back(arete(t[1], t[2]));
            f.push_back(arete(t[2], t[0]));
            tri.push_back(t);
        }
    }
    const int e = element(1, 1, {{0, 0, 0}});
    ouvre("M.DXF");
    EXPECT_EQ(OutputPolyfaceMesh(e, -1, 2 * n, p.data(), int(a.size() / 2), a.data(), int(tri.size()), f.data()), 0);
    ferme("M.DXF");
    const auto w = dwtest::lignes_ezdxf(ezdxf("world", dir_ / "M.DXF"));
    ASSERT_EQ(w.size(), 2u);
    size_t k = 0;
    for (const Ligne& l : w) {
        ASSERT_EQ(l.sorte, "POLY");
        for (int i = 0; i < int(l.v[0]); i++, k++) {
            ASSERT_LT(k, tri.size());
            for (int j = 0; j < 3; j++)
                for (int c = 0; c < 3; c++)
                    ASSERT_EQ(l.v[1 + 9 * size_t(i) + 3 * size_t(j) + size_t(c)], p[3 * size_t(tri[k][size_t(j)]) + size_t(c)]);
        }
    }
    EXPECT_EQ(k, tri.size());
}

// An arc (or whole circle) of radius r about o in the plane of the unit axes x, y of plane
// plan, as a curve element of that type.
int courbe(int type, int plan, const V& o, const V& x, const V& y, double r, double s, double e)
{
    InitEntZor();
    SetEntZorPlan(plan);
    const double m[12] = {r * x[0], r * x[1], r * x[2], r * y[0], r * y[1], r * y[2], 0, 0, 0, o[0], o[1], o[2]};
    int n = 0;
    EXPECT_EQ(cree_courbe_elliptique(m, 1.0, s, e, false, &n), 0);
    e_type(type, n);
    e_exis(n);
    return n;
}

V vect(const V& a, const V& b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
V unite(V a)
{
    const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return {a[0] / l, a[1] / l, a[2] / l};
}
V point(const V& o, const V& x, const V& y, double r, double a)
{
    return {o[0] + r * (std::cos(a) * x[0] + std::sin(a) * y[0]), o[1] + r * (std::cos(a) * x[1] + std::sin(a) * y[1]),
            o[2] + r * (std::cos(a) * x[2] + std::sin(a) * y[2])};
}

// Arcs and circles in space on random frames, on plane 1 and on a tilted plane: ezdxf's world
// view against the arcs' own points; a horizontal circle on plane 1 has no extrusion, turned over
// it has (0, 0, -1); points that coincide or are aligned give a 3D polyline through them.
TEST_F(Export, ArcsAndCirclesInSpace)
{
    const int incline = plan_incline();
    std::mt19937 g(11);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<Ligne> attendu;
    const auto ajoute = [&](int plan, const V& o, const V& x0, const V& y0, double r, double s, double e) {
        const V z = unite(vect(x0, y0)), x = unite(x0), y = vect(z, x);
        const Monde m(plan);
        courbe(63, plan, o, x, y, r, s, e);
        Ligne a = sorte("ARC");
        pousse(a.v, m(point(o, x, y, r, s)));
        pousse(a.v, m(point(o, x, y, r, e)));
        pousse(a.v, m(o));
        const V w0 = m({0, 0, 0}), wz = m(z);
        pousse(a.v, unite({wz[0] - w0[0], wz[1] - w0[1], wz[2] - w0[2]}));
        attendu.push_back(a);
        courbe(66, plan, o, x, y, r, 0, 2 * M_PI);
        Ligne c = sorte("CIRCLE");
        pousse(c.v, m(o));
        pousse(c.v, unite({wz[0] - w0[0], wz[1] - w0[1], wz[2] - w0[2]}));
        c.v.push_back(r);
        attendu.push_back(c);
    };
    ajoute(1, {1, 2, 3}, {1, 0, 0}, {0, 1, 0}, 2, 0.2, 2.5);
    ajoute(1, {1, 2, 3}, {1, 0, 0}, {0, -1, 0}, 2, 0.2, 2.5);
    for (int i = 0; i < 20; i++) {
        const V o = {10 * u(g), 10 * u(g), 10 * u(g)}, x = {u(g), u(g), u(g)}, y = {u(g), u(g), u(g)};
        const double s = M_PI * (u(g) + 1), e = s + 0.3 + 2.5 * (u(g) + 1);
        ajoute(i % 2 ? incline : 1, o, x, y, 1 + 4 * std::fabs(u(g)), s, e);
    }
    // A circle whose poles all coincide, an arc of aligned poles.
    const int c = courbe(66, 1, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 2 * M_PI);
    const int a = courbe(63, 1, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1);
    for (int n : {c, a}) {
        COURBE k;
        init_courbe(&k);
        ASSERT_EQ(l_struct_courbe(&k, n), 1);
        for (int i = 0; i < k.nbp; i++) {
            const double w = k.adrpts[4 * i + 3];
            const double t = n == c ? 0 : i;
            k.adrpts[4 * i] = (5 + t) * w, k.adrpts[4 * i + 1] = 6 * w, k.adrpts[4 * i + 2] = (7 + 2 * t) * w;
        }
    }
    ASSERT_EQ(exporte("A.DXF", false, 13), 0);
    const auto w = dwtest::lignes_ezdxf(ezdxf("world", dir_ / "A.DXF"));
    ASSERT_EQ(w.size(), attendu.size() + 2);
    const std::vector<Ligne> lu(w.begin(), w.begin() + long(attendu.size()));
    EXPECT_EQ(dwtest::compare(attendu, lu, 1e-9), "");
    // The two horizontal circles of plane 1: up without extrusion, down with (0, 0, -1).
    EXPECT_EQ(w[1].v[5], 1);
    EXPECT_EQ(w[3].v[5], -1);
    const std::string t = ezdxf("tables", dir_ / "A.DXF");
    EXPECT_EQ(lignes_de(t, "AUDIT"), std::vector<std::string>{"AUDIT 0 0"}) << t;
    for (size_t i = attendu.size(); i < w.size(); i++) {
        EXPECT_EQ(w[i].sorte, "PLINE");
        EXPECT_EQ(w[i].v[0], 3);
        for (size_t k = 1; k < w[i].v.size(); k++)
            EXPECT_TRUE(std::isfinite(w[i].v[k]));
    }
}

// Curves: 3D polylines whose vertices lie on the curve and whose chords stay within the
// tolerance of item 285; on plane 1 and on the tilted plane.
TEST_F(Export, CurvesAreSegmentedWithinTheTolerance)
{
    const int incline = plan_incline();
    dwtest::tolerance().change = true;
    dwtest::tolerance().valeur = 0.01;
    struct Arc {
        int plan;
        V o, x, y;
        double r, s, e;
    } arcs[] = {{1, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 5, 0, 2 * M_PI},
                {1, {3, 1, 2}, {0.6, 0.8, 0}, {0, 0, 1}, 2, 0.5, 4},
                {incline, {1, 1, 1}, {0, 1, 0}, {0.6, 0, 0.8}, 8, 1, 2}};
    for (const Arc& a : arcs)
        courbe(101, a.plan, a.o, a.x, a.y, a.r, a.s, a.e);
    ASSERT_EQ(exporte("C.DXF", false, 13), 0);
    const auto w = dwtest::lignes_ezdxf(ezdxf("world", dir_ / "C.DXF"));
    ASSERT_EQ(w.size(), 3u);
    for (size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const Arc& a = arcs[i];
        const Monde m(a.plan);
        const V o = m(a.o), x0 = m({0, 0, 0});
        const V xw = m(a.x), yw = m(a.y);
        const V x = {xw[0] - x0[0], xw[1] - x0[1], xw[2] - x0[2]}, y = {yw[0] - x0[0], yw[1] - x0[1], yw[2] - x0[2]};
        const V n = unite(vect(x, y));
        ASSERT_EQ(w[i].sorte, "PLINE");
        const int np = int(w[i].v[0]);
        ASSERT_GT(np, 8);
        std::vector<V> p;
        for (int k = 0; k < np; k++)
            p.push_back({w[i].v[1 + 3 * size_t(k)], w[i].v[2 + 3 * size_t(k)], w[i].v[3 + 3 * size_t(k)]});
        for (const V& q : p) {
            const V d = {q[0] - o[0], q[1] - o[1], q[2] - o[2]};
            EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), a.r, 1e-9);
            EXPECT_NEAR(d[0] * n[0] + d[1] * n[1] + d[2] * n[2], 0, 1e-9);
        }
        for (size_t k = 0; k + 1 < p.size(); k++) {
            const V c = {(p[k][0] + p[k + 1][0]) / 2 - o[0], (p[k][1] + p[k + 1][1]) / 2 - o[1],
                         (p[k][2] + p[k + 1][2]) / 2 - o[2]};
            EXPECT_LE(a.r - std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), 0.01 + 1e-12);
        }
        const V s = point(a.o, a.x, a.y, a.r, a.s), e = point(a.o, a.x, a.y, a.r, a.e);
        const V ws = m(s), we = m(e);
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(p.front()[size_t(k)], ws[size_t(k)], 1e-9);
            EXPECT_NEAR(p.back()[size_t(k)], we[size_t(k)], 1e-9);
        }
    }
}

// A surface of patches: one polyface mesh a patch; the mesh covers the patch (its area) and lies
// in its plane. The patch comes from the import of a 3DFACE.
TEST_F(Export, APatchIsOneMeshOfItsFacets)
{
    const V c[4] = {{0, 0, 0}, {4, 0, 1}, {4, 3, 1}, {0, 3, 0}};
    std::string e = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n";
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 3; k++)
            e += std::to_string(10 * (k + 1) + i) + "\n" + std::to_string(c[i][size_t(k)]) + "\n";
    e += "0\nENDSEC\n0\nEOF\n";
    std::ofstream(dir_ / "F.DXF") << e;
    char adr[256], nom[16] = "F.DXF";
    snprintf(adr, sizeof adr, "%s", dir_.c_str());
    ASSERT_EQ(ouvre_fic_dxf(adr, nom), 0);
    double x[4];
    ASSERT_EQ(trait_dxf(x), 0);
    ferme_fic_dxf();
    int surfaces = 0;
    for (int n = premier_; n <= dernier_elt(); n++)
        surfaces += valid_elt(n) && l_type(n) >= 110 && l_type(n) <= 125;
    ASSERT_EQ(surfaces, 1);
    ASSERT_EQ(exporte("S.DXF", false, 13), 0);
    const auto w = dwtest::lignes_ezdxf(ezdxf("world", dir_ / "S.DXF"));
    ASSERT_EQ(w.size(), 1u);
    ASSERT_EQ(w[0].sorte, "POLY");
    const V n = unite(vect({4, 0, 1}, {0, 3, 0}));
    double aire = 0;
    for (int t = 0; t < int(w[0].v[0]); t++) {
        V p[3];
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++)
                p[j][size_t(k)] = w[0].v[1 + 9 * size_t(t) + 3 * size_t(j) + size_t(k)];
        for (const V& q : p)
            EXPECT_NEAR(q[0] * n[0] + q[1] * n[1] + q[2] * n[2], 0, 1e-9);
        const V a = vect({p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]},
                         {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]});
        aire += std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) / 2;
    }
    EXPECT_NEAR(aire, 3 * std::sqrt(17.0), 1e-9);
}

// A solid: one closed polyface mesh whose volume is the body's within the faceting tolerance
// (surface area times the tolerance), the body's volume from the solid kit itself.
TEST_F(Export, ASolidIsAClosedMeshOfItsVolume)
{
    const double r = 2, h = 5, tol = 0.01;
    BODY* b = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone(position(1, 2, 3), position(1, 2, 3 + h), r, r, r, nullptr, b).ok());
    double volume = 0, precision = 0;
    position centre;
    tensor inertie;
    double moments[3];
    vector axes[3];
    ASSERT_TRUE(api_body_mass_pr(b, position(0, 0, 0), unit_vector(0, 0, 1), 0, 1e-6, volume, centre, inertie, moments,
                                 axes, precision)
                    .ok());
    const int n = aj_bdd_elt();
    e_type(150, n);
    e_exis(n);
    cre_aci_elt(n);
    ACISBODY a;
    init_acisbody(&a);
    a.pnt = b;
    e_struct_aci_elt(&a, n);
    dwtest::tolerance().change = true;
    dwtest::tolerance().valeur = tol;
    ASSERT_EQ(exporte("V.DXF", false, 13), 0);
    const auto w = dwtest::lignes_ezdxf(ezdxf("world", dir_ / "V.DXF"));
    ASSERT_EQ(w.size(), 1u);
    ASSERT_EQ(w[0].sorte, "POLY");
    std::map<std::pair<std::array<double, 3>, std::array<double, 3>>, int> aretes;
    double v = 0;
    for (int t = 0; t < int(w[0].v[0]); t++) {
        std::array<double, 3> p[3];
        for (int j = 0; j < 3; j++)
            for (int k = 0; k < 3; k++)
                p[j][size_t(k)] = w[0].v[1 + 9 * size_t(t) + 3 * size_t(j) + size_t(k)];
        const V c = vect({p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]},
                         {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]});
        v += (c[0] * p[0][0] + c[1] * p[0][1] + c[2] * p[0][2]) / 6;
        for (int j = 0; j < 3; j++)
            aretes[{std::min(p[j], p[(j + 1) % 3]), std::max(p[j], p[(j + 1) % 3])}]++;
    }
    for (const auto& [e, k] : aretes)
        ASSERT_EQ(k, 2) << "an edge of " << k << " triangles";
    EXPECT_NEAR(std::fabs(v), volume, (2 * M_PI * r * h + 2 * M_PI * r * r) * tol);
    EXPECT_NEAR(volume, M_PI * r * r * h, 1e-6 * volume);
    // The piece does not own the body: the element lets it go, then the body goes.
    a.pnt = nullptr;
    e_struct_aci_elt(&a, n);
    api_del_entity(b);
}

// The import's own fixture (every kind it converts, in INSERTs, tilted) exported again: every
// element reads back in the world where it was.
TEST_F(Export, AnImportedDrawingExportsBackInPlace)
{
    const fs::path source = dir_ / "KINDS.DXF";
    int st = -1;
    const std::string f = execute("/usr/bin/python3 " + script + " fixture " + source.string() + " 2>&1", &st);
    ASSERT_EQ(st, 0) << f;
    char adr[256], nom[16] = "KINDS.DXF";
    snprintf(adr, sizeof adr, "%s", dir_.c_str());
    ASSERT_EQ(ouvre_fic_dxf(adr, nom), 0);
    double x[4];
    ASSERT_EQ(trait_dxf(x), 0);
    ferme_fic_dxf();
    for (int release : {12, 13}) {
        SCOPED_TRACE(release);
        const std::string n = "K" + std::to_string(release) + ".DXF";
        ASSERT_EQ(exporte(n, false, release), 0);
        const std::string t = ezdxf("tables", dir_ / n);
        EXPECT_EQ(lignes_de(t, "AUDIT"), std::vector<std::string>{"AUDIT 0 0"}) << t;
    }
}

// A surface of 2 x 3 patches gives six meshes in the order (v, u); one without patches nothing.
TEST_F(Export, PatchesAreWrittenInTheirOrder)
{
    const auto surface = [](int nbcv, int nbcu) {
        double boite[6] = {0, 0, 0, double(nbcu), double(nbcv), 0};
        InitEntZor();
        SetEntZorType(110);
        SetEntZorNbpt(2);
        SetEntZorFca(2, boite);
        int n = 0;
        EXPECT_EQ(CreateEntZor(&n), 0);
        e_exis(n);
        cre_sur(n);
        SURF s;
        init_surface(&s);
        s.nbcu = nbcu, s.nbcv = nbcv, s.cas = 1, s.nbu = s.nbv = 1;
        e_struct_surface(&s, n);
        for (int v = 0; v < nbcv; v++)
            for (int u = 0; u < nbcu; u++) {
                CARREAU c;
                init_carreau(&c);
                c.nplan = 1, c.nbu = c.nbv = 1, c.cas = 1, c.nbpu = c.nbpv = 2;
                auto* p = static_cast<double*>(mallocC(12 * sizeof(double)));
                const double q[12] = {double(u), double(v), 0, u + 1.0, double(v), 0,
                                      double(u), v + 1.0,   0, u + 1.0, v + 1.0,   0};
                std::memcpy(p, q, sizeof q);
                c.adrpts = p;
                for (int k = 0; k < 2; k++)
                    c.mincar[k] = q[k], c.maxcar[k] = q[9 + k];
                c.mincar[2] = c.maxcar[2] = 0;
                EXPECT_EQ(e_carreau_surface(&c, v, u, n), 1);
            }
        return n;
    };
    surface(2, 3);
    surface(0, 0);
    ASSERT_EQ(exporte("P.DXF", false, 13), 0);
    const auto w = dwtest::lignes_ezdxf(ezdxf("world", dir_ / "P.DXF"));
    ASSERT_EQ(w.size(), 6u);
    for (int v = 0, i = 0; v < 2; v++)
        for (int u = 0; u < 3; u++, i++) {
            SCOPED_TRACE(i);
            ASSERT_EQ(w[size_t(i)].sorte, "POLY");
            const size_t np = 3 * size_t(w[size_t(i)].v[0]);
            for (size_t k = 0; k < np; k++) {
                const double x = w[size_t(i)].v[1 + 3 * k], y = w[size_t(i)].v[2 + 3 * k];
                EXPECT_TRUE(x >= u - 1e-9 && x <= u + 1 + 1e-9 && y >= v - 1e-9 && y <= v + 1 + 1e-9) << x << " " << y;
            }
        }
}

}  // namespace
