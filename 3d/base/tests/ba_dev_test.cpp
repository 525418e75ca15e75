// The device description file rebuilt from real configuration files and read back record by
// record through the keyed file reader; its programming interface on real files; the start-up
// steps around it.
#include "ba_dev.h"
#include "ba_svc.h"
#include "ba_travail_test.h"
#include "bd_uti.h"
#include "fi_abs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One record as the keyed file reader gives it back (texts without their padding).
struct Enr {
    std::vector<int32_t> ent;
    std::vector<double> ree;
    std::vector<std::string> txt;
    bool operator==(const Enr&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Enr& e)
{
    o << "ints";
    for (int32_t v : e.ent) o << ' ' << v;
    o << " doubles";
    for (double v : e.ree) o << ' ' << v;
    o << " texts";
    for (const std::string& t : e.txt) o << " [" << t << ']';
    return o;
}

const int NENT[4] = {0, 2, 9, 10}, NREE[4] = {0, 4, 64, 4}, NTXT[4] = {0, 1, 15, 1};

Enr vide(int type)
{
    return Enr{std::vector<int32_t>(size_t(NENT[type])), std::vector<double>(size_t(NREE[type])),
               std::vector<std::string>(size_t(NTXT[type]))};
}

Enr imprimante(const std::string& nom, double a, double b, double c, double d, int saut = 0)
{
    Enr e = vide(DEV_TYPE_IMP);
    e.txt[0] = nom;
    e.ree = {a, b, c, d};
    e.ent[1] = saut;
    return e;
}

struct Format {
    std::string nom;
    double v[4];
};

Enr traceur(const std::string& nom, const std::string& langage, const std::string& raster,
            const std::vector<Format>& formats)
{
    Enr e = vide(DEV_TYPE_TRAC);
    e.txt[0] = nom;
    e.txt[1] = langage;
    e.txt[2] = raster;
    for (size_t f = 0; f < formats.size(); ++f) {
        e.txt[3 + f] = formats[f].nom;
        for (int i = 0; i < 4; ++i) e.ree[4 * f + size_t(i)] = formats[f].v[i];
    }
    e.ent = {1, 1, 2, 3, 4, 5, 6, 7, 8};
    return e;
}

Enr tablette_defaut()
{
    Enr e = vide(DEV_TYPE_TAB);
    e.txt[0] = "STANDARD";
    e.ent = {500, 400, 2000, 2000, 0, 0, 1000, 0, 2730, 2700};
    e.ree = {0, 0, 100, 0};
    return e;
}

const Enr IMP_STANDARD = imprimante("STANDARD", 640, 480, 1, 96);
const Enr TRAC_STANDARD = traceur("STANDARD", "", "", {{"A4", {0, 0, 11880, 8400}}});

class DeviceFile : public batest::WorkDir {
protected:
    void SetUp() override
    {
        batest::WorkDir::SetUp();
        snprintf(rep_, sizeof rep_, "%s", dir_.c_str());
        init_nom_fic_device(rep_);
        dev_demarrage_a_refaire();
    }
    void ecrit(const std::string& nom, const std::string& texte) { std::ofstream(dir_ / nom) << texte; }
    std::string octets()
    {
        std::ifstream in(dir_ / "DEV.ZOR", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every record of the file, read back by the keyed file reader itself.
    std::vector<Enr> relit()
    {
        std::vector<Enr> t;
        if (ouvre_init(rep_, "DEV.ZOR") != 0) return t;
        for (int k = 1; k <= 11; ++k) {
            int32_t ent[30] = {};
            double ree[64] = {};
            DEV_TEXTE txt[15] = {};
            int ni = 30, nr = 64, ns = 15;
            if (lecture_init(k, ent, &ni, ree, &nr, &txt[0][0], &ns) != 0) break;
            Enr e;
            e.ent.assign(ent, ent + ni);
            e.ree.assign(ree, ree + nr);
            for (int i = 0; i < ns; ++i) e.txt.emplace_back(txt[i]);
            t.push_back(e);
        }
        ferme_init();
        return t;
    }
    static std::vector<Enr> fichier(std::vector<Enr> imp, std::vector<Enr> trac, Enr tab)
    {
        std::vector<Enr> t;
        for (size_t k = 0; k < 5; ++k) t.push_back(k < imp.size() ? imp[k] : vide(DEV_TYPE_IMP));
        for (size_t k = 0; k < 5; ++k) t.push_back(k < trac.size() ? trac[k] : vide(DEV_TYPE_TRAC));
        t.push_back(tab);
        return t;
    }
    // A device file written record by record: record 8 may be given another layout.
    void ecrit_device(const std::vector<Enr>& t, bool huit_illisible = false)
    {
        ASSERT_EQ(cree_init(rep_, "DEV.ZOR", 11, 0, 0, 0), 0);
        for (size_t k = 0; k < t.size(); ++k) {
            std::vector<int32_t> ent = t[k].ent;
            if (huit_illisible && k == 7) ent.resize(1);
            std::vector<DEV_TEXTE> txt(t[k].txt.size());
            for (size_t i = 0; i < txt.size(); ++i) snprintf(txt[i], sizeof txt[i], "%s", t[k].txt[i].c_str());
            ASSERT_EQ(premiers_init(int(k + 1), ent.data(), int(ent.size()), t[k].ree.data(), int(t[k].ree.size()),
                                    txt.empty() ? nullptr : &txt[0][0], int(txt.size())),
                      0);
        }
        ferme_init();
    }
    char rep_[256] = "";
};

const char CONFIG_COMPLET[] =
    "# a configuration of our own\n"
    "#:HARDCOPY\n"
    "LASER1\n300\n400\n1.5\n72.25\n"
    "\"INK JET\"   # quoted\n100\n200\n2\n3\n"
    "$$$\n"
    "#:PLOTTER plotters and their formats\n"
    "1.0\n2.0\nHPGL\nRTL\n"
    "P1 ,A4 ,0,0,11880,8400\n"
    "P1 ,A3 ,0,0,16800,11880\n"
    "P2 ,A0 ,10,20,30\n"
    "$$$\n";

const char VEKTAB[] = "#:DIGIT\nmodel\nport\n11\n12\n13\n14\n15\n16\n$$$\n";

TEST_F(DeviceFile, RebuiltFromTheConfigurationFilesAndReadBackRecordByRecord)
{
    const std::string sept = [] {
        std::string s = "#:HARDCOPY\n";
        for (int i = 1; i <= 7; ++i) s += "PRN" + std::to_string(i) + "\n" + std::to_string(i) + "\n2\n3.5\n4\n";
        return s + "$$$\n";
    }();
    Enr tab_lue = tablette_defaut();
    tab_lue.ent = {13, 14, 15, 16, 0, 0, 1000, 0, 11, 12};
    const struct {
        const char* nom;
        const char* config;
        const char* vektab;
        std::vector<Enr> attendu;
    } cas[] = {
        {"no file at all", nullptr, nullptr, fichier({IMP_STANDARD}, {TRAC_STANDARD}, tablette_defaut())},
        {"every section",
         CONFIG_COMPLET,
         VEKTAB,
         fichier({imprimante("LASER1", 300, 400, 1.5, 72.25), imprimante("INK JET", 100, 200, 2, 3)},
                 {traceur("P1", "HPGL", "RTL", {{"A4", {0, 0, 11880, 8400}}, {"A3", {0, 0, 16800, 11880}}}),
                  traceur("P2", "HPGL", "RTL", {{"A0", {10, 20, 30, 0}}})},
                 tab_lue)},
        {"seven printers keep five",
         sept.c_str(),
         "#:DIGIT\n$$$\n",
         fichier({imprimante("PRN1", 1, 2, 3.5, 4), imprimante("PRN2", 2, 2, 3.5, 4), imprimante("PRN3", 3, 2, 3.5, 4),
                  imprimante("PRN4", 4, 2, 3.5, 4), imprimante("PRN5", 5, 2, 3.5, 4)},
                 {TRAC_STANDARD}, tablette_defaut())},
        {"the raster line ends the section",
         "#:PLOTTER\n1\n2\nHPGL\n$$$\n",
         nullptr,
         fichier({IMP_STANDARD}, {traceur("STANDARD", "HPGL", "", {{"A4", {0, 0, 11880, 8400}}})},
                 tablette_defaut())},
        {"a format line without its commas stores no plotter",
         "#:PLOTTER\n1\n2\nHPGL\nRTL\nP1 A4 0 0 1 1\n$$$\n",
         nullptr,
         fichier({IMP_STANDARD}, {}, tablette_defaut())},
        {"a section that ends before its formats",
         "#:PLOTTER\n1\n2\nHPGL\nRTL\n$$$\n",
         nullptr,
         fichier({IMP_STANDARD}, {traceur("STANDARD", "HPGL", "RTL", {{"A4", {0, 0, 11880, 8400}}})},
                 tablette_defaut())},
    };
    for (const auto& c : cas) {
        fs::remove(dir_ / "CONFIG.DAT");
        fs::remove(dir_ / "VEKTAB.DAT");
        fs::remove(dir_ / "DEV.ZOR");
        if (c.config) ecrit("CONFIG.DAT", c.config);
        if (c.vektab) ecrit("VEKTAB.DAT", c.vektab);
        dev_demarrage_a_refaire();
        EXPECT_EQ(init_trait_fic_device(), 0) << c.nom;
        const std::vector<Enr> lu = relit();
        ASSERT_EQ(lu.size(), 11u) << c.nom;
        for (size_t k = 0; k < 11; ++k) EXPECT_EQ(lu[k], c.attendu[k]) << c.nom << ", record " << k + 1;
    }
}

// Only the kinds whose records could not be read are rebuilt; the others keep what was read.
TEST_F(DeviceFile, AnUnreadableRecordRebuildsItsKindOnly)
{
    Enr tab = tablette_defaut();
    tab.ent[0] = 77;
    const std::vector<Enr> avant =
        fichier({imprimante("MINE", 1, 2, 3, 4, 1)}, {traceur("OLD", "X", "Y", {{"F", {1, 2, 3, 4}}})}, tab);
    ecrit_device(avant, true);
    ecrit("CONFIG.DAT", CONFIG_COMPLET);
    ASSERT_EQ(init_trait_fic_device(), 0);
    const std::vector<Enr> lu = relit();
    ASSERT_EQ(lu.size(), 11u);
    const std::vector<Enr> attendu =
        fichier({imprimante("MINE", 1, 2, 3, 4, 1)},
                {traceur("P1", "HPGL", "RTL", {{"A4", {0, 0, 11880, 8400}}, {"A3", {0, 0, 16800, 11880}}}),
                 traceur("P2", "HPGL", "RTL", {{"A0", {10, 20, 30, 0}}})},
                tab);
    for (size_t k = 0; k < 11; ++k) EXPECT_EQ(lu[k], attendu[k]) << "record " << k + 1;
    // A file read whole is written again as it was; a second start-up step does nothing.
    const std::string bytes = octets();
    dev_demarrage_a_refaire();
    ASSERT_EQ(init_trait_fic_device(), 0);
    EXPECT_EQ(octets(), bytes);
    fs::remove(dir_ / "DEV.ZOR");
    EXPECT_EQ(init_trait_fic_device(), 0);
    EXPECT_FALSE(fs::exists(dir_ / "DEV.ZOR"));
}

// A rebuild that fails stops the step even when a later rebuild succeeds, and the file is not
// written; so does a file that cannot be created.
TEST_F(DeviceFile, EveryFailedRebuildStopsTheStep)
{
    const struct {
        const char* nom;
        const char* config;
        int resultat;
    } cas[] = {
        {"printer entry cut short", "#:HARDCOPY\nA\n1\n2\n3\n4\nB\n1\n$$$\n", 1},
        {"printer value not a number", "#:HARDCOPY\nA\n1\n2\n3\n4\nB\n1\nx\n3\n4\n$$$\n", 1},
    };
    for (const auto& c : cas) {
        fs::remove(dir_ / "DEV.ZOR");
        ecrit("CONFIG.DAT", c.config);
        dev_demarrage_a_refaire();
        EXPECT_EQ(init_trait_fic_device(), c.resultat) << c.nom;
        EXPECT_FALSE(fs::exists(dir_ / "DEV.ZOR")) << c.nom;
    }
    fs::remove(dir_ / "CONFIG.DAT");
    fs::create_directory(dir_ / "DEV.ZOR");
    dev_demarrage_a_refaire();
    EXPECT_EQ(init_trait_fic_device(), 1);
    EXPECT_TRUE(fs::is_directory(dir_ / "DEV.ZOR"));
}

TEST_F(DeviceFile, SlotsAddedRewrittenDeletedAndRead)
{
    ecrit("CONFIG.DAT", CONFIG_COMPLET);
    ecrit("VEKTAB.DAT", VEKTAB);
    ASSERT_EQ(init_trait_fic_device(), 0);
    int slots = 0, utilises = 0;
    int32_t premier = -1;
    ASSERT_EQ(lect_param_entete(DEV_TYPE_TRAC, &slots, &utilises, &premier), 0);
    EXPECT_EQ(slots, 5);
    EXPECT_EQ(utilises, 2);
    EXPECT_EQ(premier, 5);
    EXPECT_EQ(lect_param_entete(4, &slots, &utilises, &premier), 106);

    // A third plotter, then the second deleted: the third moves down, its slot empties.
    int32_t ent[DEV_MAX_ENT] = {1, 9, 8, 7, 6, 5, 4, 3, 2};
    double ree[DEV_MAX_REE] = {};
    DEV_TEXTE txt[DEV_MAX_TXT] = {"P3", "L", "R", "B1"};
    ree[2] = 5;
    ree[48] = 0.25;
    ree[49] = 0.5;
    ASSERT_EQ(create_maj_device(1, 0, DEV_TYPE_TRAC, ent, ree, txt), 0);
    std::vector<Enr> avant = relit();
    ASSERT_EQ(supp_device(DEV_TYPE_TRAC, 2), 0);
    std::vector<Enr> apres = relit();
    ASSERT_EQ(apres.size(), 11u);
    EXPECT_EQ(apres[6], avant[7]);
    EXPECT_EQ(apres[7], vide(DEV_TYPE_TRAC));
    EXPECT_EQ(apres[5], avant[5]);

    char nom[80], format[80], langage[80], raster[80];
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0, paires[16] = {};
    int plumes[8] = {}, i0 = 0;
    ASSERT_EQ(recup_param_format(2, 1, nom, format, langage, raster, &xmin, &ymin, &xmax, &ymax, plumes, paires, &i0), 0);
    EXPECT_STREQ(nom, "P3");
    EXPECT_STREQ(format, "B1");
    EXPECT_STREQ(langage, "L");
    EXPECT_STREQ(raster, "R");
    EXPECT_EQ(xmax, 5);
    EXPECT_EQ(plumes[0], 9);
    EXPECT_EQ(plumes[7], 2);
    EXPECT_EQ(paires[0], 0.25);
    EXPECT_EQ(paires[8], 0.5);
    EXPECT_EQ(i0, 1);

    // Refusals leave the file byte for byte and the outputs as they were.
    const std::string bytes = octets();
    strcpy(nom, "unchanged");
    const struct {
        const char* nom;
        int resultat, attendu;
    } refus[] = {
        {"delete beyond the used slots", supp_device(DEV_TYPE_TRAC, 3), 107},
        {"delete above the slots", supp_device(DEV_TYPE_TRAC, 6), 108},
        {"rewrite beyond the used slots", create_maj_device(0, 3, DEV_TYPE_TRAC, ent, ree, txt), 7},
        {"unknown kind", create_maj_device(1, 0, 7, ent, ree, txt), 106},
        {"empty slot's name", lect_nom_device(DEV_TYPE_IMP, 4, nom), 107},
        {"printer above the slots", recup_param_imp(6, nom, &xmin, &xmin, &xmin, &xmin, &i0, &i0), 108},
        {"format above twelve",
         recup_param_format(1, 13, nom, format, langage, raster, &xmin, &ymin, &xmax, &ymax, plumes, paires, &i0), 108},
        {"tablet above its slot", recup_param_tab(2, nom, plumes, paires), 108},
    };
    for (const auto& r : refus) EXPECT_EQ(r.resultat, r.attendu) << r.nom;
    EXPECT_STREQ(nom, "unchanged");
    EXPECT_EQ(xmax, 5);
    EXPECT_EQ(octets(), bytes);

    // Five printers: a sixth has no slot; a rewrite within the used slots takes.
    int32_t ei[2] = {0, 1};
    double ri[4] = {1, 2, 3, 4};
    DEV_TEXTE ti[1] = {"EXTRA"};
    for (int k = 3; k <= 5; ++k) ASSERT_EQ(create_maj_device(1, 0, DEV_TYPE_IMP, ei, ri, ti), 0) << k;
    EXPECT_EQ(create_maj_device(1, 0, DEV_TYPE_IMP, ei, ri, ti), 6);
    snprintf(ti[0], sizeof ti[0], "%s", "RENAMED");
    ASSERT_EQ(create_maj_device(0, 2, DEV_TYPE_IMP, ei, ri, ti), 0);
    double p[4];
    int a = 0, saut = 0;
    ASSERT_EQ(recup_param_imp(2, nom, &p[0], &p[1], &p[2], &p[3], &a, &saut), 0);
    EXPECT_STREQ(nom, "RENAMED");
    EXPECT_EQ(p[3], 4);
    EXPECT_EQ(saut, 1);
    int te[10];
    double tr[4];
    ASSERT_EQ(recup_param_tab(1, nom, te, tr), 0);
    EXPECT_STREQ(nom, "STANDARD");
    EXPECT_EQ(te[0], 13);
    EXPECT_EQ(te[9], 12);
    EXPECT_EQ(tr[2], 100);
    EXPECT_EQ(lect_nom_device(DEV_TYPE_IMP, 1, nom), 0);
    EXPECT_STREQ(nom, "LASER1");
    // Without a file every reader says so.
    fs::remove(dir_ / "DEV.ZOR");
    EXPECT_EQ(lect_nom_device(DEV_TYPE_IMP, 1, nom), 101);
    EXPECT_EQ(lect_param_entete(DEV_TYPE_IMP, &slots, &utilises, &premier), 101);
}

TEST_F(DeviceFile, CountsOfTheKinds)
{
    const int attendu[5][4] = {{0, 0, 0, 0}, {5, 2, 4, 1}, {5, 9, 64, 15}, {1, 10, 4, 1}, {0, 0, 0, 0}};
    for (int type = 0; type <= 4; ++type) {
        int s = -1, e = -1, r = -1, t = -1;
        EXPECT_EQ(recup_nbre_para(type, &s, &e, &r, &t), type >= 1 && type <= 3 ? 0 : 106);
        EXPECT_EQ((std::vector<int>{s, e, r, t}), std::vector<int>(attendu[type], attendu[type] + 4)) << type;
    }
    EXPECT_EQ(get_type_dev_imp(), 1);
    EXPECT_EQ(get_type_dev_trac(), 2);
    EXPECT_EQ(get_type_dev_tab(), 3);
}

TEST_F(DeviceFile, StartUpStepsAroundTheDeviceFile)
{
    // The device step names the file from the path it is given and builds it there.
    ASSERT_EQ(initialise_device(rep_), 0);
    EXPECT_TRUE(fs::exists(dir_ / "DEV.ZOR"));
    // Every window's remembered frames and the six global frames take the default frame.
    const double cadre[4] = {-12.5, 40, -3, 7.25};
    for (int k = 0; k < 4; ++k) rstate[RS_ZONE_XMIN + k] = cadre[k];
    ASSERT_EQ(initialise_zooms(), 0);
    for (int w = 0; w < NB_FENETRES_STATE; ++w)
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(memozr[w][6 * k + j], cadre[k]) << w << ' ' << j << ' ' << k;
                EXPECT_EQ(zstate[4 * j + k], cadre[k]) << j << ' ' << k;
            }
    // The application context takes its name from the settings; the texts come back empty.
    snprintf(sstate[8], LONG_SSTATE, "%s", "workshop");
    char t1[80] = "x", t2[80] = "y";
    EXPECT_EQ(alloue_vekinit(t1, t2), 0);
    EXPECT_STREQ(t1, "");
    EXPECT_STREQ(t2, "");
    EXPECT_STREQ(sapplic.nom_applic, "workshop");
    EXPECT_EQ(desalloue_vekinit(), 0);
}

}  // namespace

namespace {

// The directory is taken without its outer blanks and in its own case.
TEST_F(DeviceFile, TheDirectoryKeepsItsCase)
{
    const fs::path d = dir_ / "Devices Here";
    fs::create_directory(d);
    char nom[300];
    snprintf(nom, sizeof nom, "  %s  ", d.c_str());
    init_nom_fic_device(nom);
    ASSERT_EQ(init_trait_fic_device(), 0);
    EXPECT_TRUE(fs::exists(d / "DEV.ZOR"));
    EXPECT_FALSE(fs::exists(dir_ / "devices here"));
    char imp[80];
    EXPECT_EQ(lect_nom_device(DEV_TYPE_IMP, 1, imp), 0);
    EXPECT_STREQ(imp, "STANDARD");
}

}  // namespace
