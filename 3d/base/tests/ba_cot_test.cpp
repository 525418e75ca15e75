// The dimension record against the dimension panels, the settings file, and dimension elements:
// history and built drawing written, saved to a piece file and read back, references rebuilt,
// re-execution through the dispatcher, points for transformations, and failed allocations.
#include "agc_dia.h"
#include "ap_cmd.h"
#include "ba_alloc_test.h"
#include "gr_fon.h"
#include "ba_cal.h"
#include "ba_cot.h"
#include "ba_etf.h"
#include "ba_ini.h"
#include "ba_opt_note.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_cot_test.h"
#include "ba_travail_test.h"
#include "ba_vue.h"
#include "bd_eta.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "gr_fon.h"
#include "io_fic.h"
#include "io_fmn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Failures on request: the n-th call from now of mallocC, cre_spe, cre_eta_elt or cre_his made
// from the library's objects answers as when memory runs out.
namespace batest {
// Shared with the other tests of the library that make its allocations fail.
int echec_malloc_bibliotheque = 0;
}  // namespace batest
namespace {
int& echec_malloc = batest::echec_malloc_bibliotheque;
int echec_spe = 0, echec_eta = 0, echec_his = 0;
bool echoue(int& compte)
{
    return compte > 0 && --compte == 0;
}
}  // namespace

extern "C" void* __real__Z7mallocCj(unsigned int);
extern "C" int __real__Z7cre_speii(int, int);
extern "C" int __real__Z11cre_eta_elti(int);
extern "C" int __real__Z7cre_hisi(int);

extern "C" void* __wrap__Z7mallocCj(unsigned int taille)
{
    return echoue(echec_malloc) ? nullptr : __real__Z7mallocCj(taille);
}

extern "C" int __wrap__Z7cre_speii(int nb, int n)
{
    return echoue(echec_spe) ? 0 : __real__Z7cre_speii(nb, n);
}

extern "C" int __wrap__Z11cre_eta_elti(int n)
{
    return echoue(echec_eta) ? 0 : __real__Z11cre_eta_elti(n);
}

extern "C" int __wrap__Z7cre_hisi(int n)
{
    return echoue(echec_his) ? 0 : __real__Z7cre_hisi(n);
}

namespace {

namespace fs = std::filesystem;

constexpr double PI = 3.14159265358979323846;

// The piece fixture with the failures on request cleared around each test.
class Dimensions : public batest::CotePiece {
protected:
    void SetUp() override
    {
        echec_malloc = echec_spe = echec_eta = echec_his = 0;
        CotePiece::SetUp();
    }
    void TearDown() override
    {
        echec_malloc = echec_spe = echec_eta = echec_his = 0;
        CotePiece::TearDown();
    }
};

using batest::champs;

// ---- record and panels ----

// Settings that go to the panels and come back unchanged, for each kind and variant.
TEST_F(Dimensions, RecordToPanelsAndBack)
{
    const struct {
        int kind, specif, format, norme, justif;
    } cases[] = {
        {20, 0, 0, 0, 0}, {20, 1, 1, 4, 3}, {20, 2, 2, 10, 7}, {20, 3, 0, 16, 1}, {20, 4, 1, 9, 2},
        {21, 0, 0, 1, 0}, {21, 1, 1, 2, 5}, {21, 1, 2, 0, 4}, {21, 0, 3, 10, 6},
        {22, 0, 0, 11, 0}, {22, 1, 1, 15, 3}, {22, 0, 1, 13, 1},
        {23, 0, 0, 0, 0}, {23, 1, 1, 3, 2}, {23, 0, 2, 10, 5}, {23, 1, 3, 16, 4},
        {24, 0, 0, 0, 4}, {24, 1, 0, 6, 0},
    };
    for (const auto& k : cases) {
        COTATION c = record(k.kind);
        c.type_cote_specif = k.specif;
        c.type_cote_format = k.format;
        c.norme = k.norme;
        c.justif = k.justif;
        c.trait = 2, c.couleur = 5, c.groupe = 3, c.couche = 7, c.niveau = 4, c.nplan = 2;
        c.altitude = 12.5;
        c.flag_trait = k.kind == 24 ? 0 : 1 | 4 | 16;
        c.offset_attache = k.kind == 24 ? 0 : 1.5;
        c.offset_ligne_cote = k.kind == 24 ? 0 : 2.5;
        c.offset_retrait = k.kind == 24 ? 0 : 0.75;
        c.tailfleche = k.kind == 24 ? 0 : 3;
        c.typfleche1 = k.kind == 24 ? 1 : 53;
        c.typfleche2 = k.kind == 24 ? 1 : 61;
        c.nb_car_ap = 3;
        // A prefix the user typed stays through the standard-prefix rule.
        snprintf(c.prfx, 80, "%s", "ABOUT");
        snprintf(c.cotnom, 80, "%s", "");
        snprintf(c.sufx, 80, "%s", "mm");
        c.tl1 = 0.1, c.tl2 = -0.2;
        c.flag_texte = k.kind == 21 && (k.format == 1 || k.format == 3) ? 2 | 8 : 4 | 16 | 32;
        c.anglet = 0;
        c.dy = -4;
        c.hautc = 2.5;
        c.ratiot = 0.8;
        c.inclint = 15 * PI / 180;
        c.couleurt = 5;
        snprintf(c.nom_font, 80, "%s", "ISO.ASC");
        c.typcadre = 2;
        transfert_state_cotation(&c);
        COTATION d = record(k.kind);
        init_state_cotation(&d);
        d.type_cote_general = c.type_cote_general;
        d.typdef = c.typdef;
        EXPECT_EQ(champs(d), champs(c)) << k.kind << " " << k.specif << " " << k.format;
    }
}

// The cases where the panels keep a different form of the same setting.
TEST_F(Dimensions, PanelFormsOfTheSettings)
{
    // Automatic linear goes back as the aligned choice.
    COTATION c = record(20);
    c.type_cote_specif = -1;
    transfert_state_cotation(&c);
    EXPECT_EQ(bstate[BS_COTE_LIN_REFERENCE], 0);
    EXPECT_EQ(istate[IS_GENRE_COTE_LINEAIRE], 2);
    // A vertical text goes back as an imposed angle of 90 degrees.
    istate[IS_MODE_ANGLE_TEXTE_COTE] = 3;
    init_state_cotation(&c);
    EXPECT_NEAR(c.anglet, PI / 2, 1e-15);
    EXPECT_EQ(c.flag_texte & 2, 2);
    transfert_state_cotation(&c);
    EXPECT_EQ(istate[IS_MODE_ANGLE_TEXTE_COTE], 4);
    EXPECT_NEAR(rstate[RS_ANGLE_TEXTE_COTE], 90, 1e-12);
    // Horizontal text: angle 0; a choice that imposes nothing clears the bit.
    istate[IS_MODE_ANGLE_TEXTE_COTE] = 2;
    init_state_cotation(&c);
    EXPECT_EQ(c.anglet, 0);
    EXPECT_EQ(c.flag_texte & 2, 2);
    istate[IS_MODE_ANGLE_TEXTE_COTE] = 1;
    init_state_cotation(&c);
    EXPECT_EQ(c.flag_texte & 2, 0);
    // The text shift: exactly 0 stays 0; below tolmC it is 0; else half the height further out.
    const struct {
        double panneau, hauteur, dy;
    } shifts[] = {{0, 2, 0}, {tolmC / 2, 2, 0}, {-tolmC / 2, 2, 0}, {3, 2, 4}, {-3, 2, -4}};
    for (const auto& s : shifts) {
        rstate[RS_DECALAGE_TEXTE_COTE] = s.panneau;
        rstate[RS_HAUTEUR_TEXTE_COTE] = s.hauteur;
        init_state_cotation(&c);
        EXPECT_EQ(c.dy, s.dy) << s.panneau;
    }
    c.dy = 0;
    c.hautc = 2;
    rstate[RS_DECALAGE_TEXTE_COTE] = 9;
    transfert_state_cotation(&c);
    EXPECT_EQ(rstate[RS_DECALAGE_TEXTE_COTE], 0);
    // Arrow codes.
    const struct {
        int code1, code2, choix1, choix2, taille, marque;
    } fleches[] = {{151, 1, 2, 2, 1, 1}, {1, 1, 2, 2, 0, 0}, {0, 11, 1, 12, 0, 0}, {62, 12, 1, 1, 1, 0},
                   {100, 50, 1, 1, 0, 1}, {-3, 150, 1, 1, 1, 1}};
    for (const auto& f : fleches) {
        c.typfleche1 = f.code1;
        c.typfleche2 = f.code2;
        transfert_state_cotation(&c);
        EXPECT_EQ(istate[IS_FLECHE1_COTE], f.choix1) << f.code1;
        EXPECT_EQ(istate[IS_FLECHE2_COTE], f.choix2) << f.code2;
        EXPECT_EQ(bstate[BS_COTE_FLECHE_PLUS50], f.taille) << f.code1 << " " << f.code2;
        EXPECT_EQ(bstate[BS_COTE_FLECHE_PLUS100], f.marque) << f.code1 << " " << f.code2;
    }
    const int choix[][2] = {{0, 0}, {1, 0}, {2, 1}, {7, 6}, {12, 11}, {13, 0}, {-2, 0}};
    for (const auto& x : choix)
        EXPECT_EQ(init_state_fleche(x[0]), x[1]) << x[0];
    istate[IS_FLECHE1_COTE] = 3, istate[IS_FLECHE2_COTE] = 12, bstate[BS_COTE_FLECHE_PLUS50] = 1, bstate[BS_COTE_FLECHE_PLUS100] = 1;
    init_state_cotation(&c);
    EXPECT_EQ(c.typfleche1, 152);
    EXPECT_EQ(c.typfleche2, 161);
    // Notations: an item 68 outside the notations gives 4.
    const int notations[][3] = {{2, 1, 1}, {2, 4, 4}, {2, 9, 9}, {2, 0, 4}, {2, 10, 4}, {3, 5, 10}, {4, 5, 16},
                                {1, 5, 0}, {5, 5, 0}};
    for (const auto& n : notations) {
        istate[IS_GENRE_NOTATION_COTE] = n[0];
        istate[IS_NOTATION_COTE] = n[1];
        init_state_cotation(&c);
        EXPECT_EQ(c.norme, n[2]) << n[0] << " " << n[1];
    }
    // A forced text sets bit 1 only when it is not blank.
    snprintf(sstate[25], LONG_SSTATE, "%s", "   ");
    init_state_cotation(&c);
    EXPECT_EQ(c.flag_texte & 1, 0);
    snprintf(sstate[25], LONG_SSTATE, "%s", " 12 ");
    init_state_cotation(&c);
    EXPECT_EQ(c.flag_texte & 1, 1);
}

// The standard prefix of a diameter or radius replaces an empty or a standard one only.
TEST_F(Dimensions, StandardPrefixes)
{
    const struct {
        int kind, choix;  // istate 92 (diameter) or 108 (axial)
        const char* saisi;
        const char* prfx;
    } cases[] = {
        {21, 2, "", "DIA"},  {21, 1, "", "R"},     {21, 1, "DIA", "R"},   {21, 2, " R ", "DIA"},
        {21, 1, "M", "M"},   {21, 2, "2x", "2x"},  {23, 2, "", "R"},      {23, 1, "", "DIA"},
        {23, 1, "R", "DIA"}, {23, 2, "AX", "AX"}, {20, 1, "", ""},       {22, 1, "", ""},
    };
    for (const auto& k : cases) {
        COTATION c = record(k.kind);
        istate[IS_DIAMETRE_OU_RAYON_COTE] = istate[IS_GENRE_COTE_AXIALE] = k.choix;
        snprintf(sstate[24], LONG_SSTATE, "%s", k.saisi);
        init_state_cotation(&c);
        EXPECT_STREQ(c.prfx, k.prfx) << k.kind << " [" << k.saisi << "]";
    }
}

// Under the element edit command the element's attributes are not taken from the panels.
TEST_F(Dimensions, TheElementEditorKeepsTheAttributes)
{
    COTATION c = record(20);
    c.trait = 3, c.couleur = 4, c.groupe = 5, c.couche = 6, c.niveau = 7;
    istate[IS_TRAIT] = 13, istate[IS_COULEUR] = 14, istate[IS_GROUPE] = 15, istate[IS_COUCHE] = 16, istate[IS_MATERIAU] = 17;
    set_nofo_courant(9051);
    init_state_cotation(&c);
    EXPECT_EQ(std::vector<int>({c.trait, c.couleur, c.groupe, c.couche, c.niveau}), std::vector<int>({3, 4, 5, 6, 7}));
    set_nofo_courant(420);
    init_state_cotation(&c);
    EXPECT_EQ(std::vector<int>({c.trait, c.couleur, c.groupe, c.couche, c.niveau}),
              std::vector<int>({13, 14, 15, 16, 17}));
}

// The settings file holds exactly the dimension items, and the state-file reader restores them.
TEST_F(Dimensions, SettingsFileWrittenAndReadBack)
{
    const std::vector<int> b = {35, 36, 51, 53, 55, 58, 60, 61, 62, 63, 64, 67, 68, 71, 77, 193, 272, 363, 480, 507, 521};
    const std::vector<int> i = {0, 2, 18, 64, 65, 66, 67, 68, 69, 72, 73, 74, 89,
                                91, 92, 93, 94, 98, 99, 100, 108, 109, 192, 314, 315};
    const std::vector<int> r = {2, 10, 11, 12, 13, 15, 20, 33, 40, 73, 74, 98, 99, 100, 119};
    const std::vector<int> s = {14, 24, 25, 26, 33};
    for (size_t k = 0; k < b.size(); k++)
        bstate[b[k]] = int(k % 2);
    for (size_t k = 0; k < i.size(); k++)
        istate[i[k]] = int(k) + 2;
    for (size_t k = 0; k < r.size(); k++)
        rstate[r[k]] = 0.125 * double(k) - 1;
    for (size_t k = 0; k < s.size(); k++)
        snprintf(sstate[s[k]], LONG_SSTATE, "TEXT %zu", k);
    bstate[BS_LMIRE] = 1, istate[IS_MODE_TRACE] = 77, rstate[RS_PAS_GRILLE_1] = 7.5;
    char rep[512], nom[] = "COTE.CFG";
    snprintf(rep, sizeof rep, "%s", dir_.c_str());
    ASSERT_EQ(ecriture_state_cotation(rep, nom), 0);
    // Every other item changes; only the dimension items come back from the file.
    for (int k : b)
        bstate[k] = 9;
    for (int k : i)
        istate[k] = -9;
    for (int k : r)
        rstate[k] = 99;
    for (int k : s)
        snprintf(sstate[k], LONG_SSTATE, "%s", "CHANGED");
    bstate[BS_LMIRE] = 0, istate[IS_MODE_TRACE] = 78, rstate[RS_PAS_GRILLE_1] = 8.5;
    ASSERT_EQ(lecture_state_general(0, dir_.c_str(), nom), 0);
    for (size_t k = 0; k < b.size(); k++)
        EXPECT_EQ(bstate[b[k]], int(k % 2)) << "bstate " << b[k];
    for (size_t k = 0; k < i.size(); k++)
        EXPECT_EQ(istate[i[k]], int(k) + 2) << "istate " << i[k];
    for (size_t k = 0; k < r.size(); k++)
        EXPECT_EQ(rstate[r[k]], 0.125 * double(k) - 1) << "rstate " << r[k];
    for (size_t k = 0; k < s.size(); k++)
        EXPECT_EQ(std::string(sstate[s[k]]), "TEXT " + std::to_string(k)) << "sstate " << s[k];
    EXPECT_EQ(bstate[BS_LMIRE], 0);
    EXPECT_EQ(istate[IS_MODE_TRACE], 78);
    EXPECT_EQ(rstate[RS_PAS_GRILLE_1], 8.5);
    // The header, and one value line an item.
    std::ifstream f(dir_ / nom);
    std::string entete;
    std::getline(f, entete);
    EXPECT_EQ(entete.rfind("#  Fichier de type config", 0), 0u);
    size_t valeurs = 0;
    for (std::string l; std::getline(f, l);)
        valeurs += !l.empty() && l[0] != '#';
    EXPECT_EQ(valeurs, b.size() + i.size() + r.size() + s.size());
    char absent[] = "/nonexistent/dir";
    EXPECT_EQ(ecriture_state_cotation(absent, nom), 1);
}

// ---- references ----

TEST_F(Dimensions, ReferencesRebuiltByKind)
{
    const int a = point(1, 2), b = point(7, 5);
    const int s = segment(0, 0, 4, 3), u = segment(0, 1, 4, 1), v = segment(2, -5, 2, 5);
    const int l = segment(1, 1, 3, 2, 5);  // an unlimited line
    struct Attendu {
        int typdef;
        std::vector<double> proj;  // the first values of fcaproj
    };
    const struct {
        const char* quoi;
        int kind, typdef, specif, nb;
        TRIPLET t[3];
        int resultat;
        Attendu e[3];
    } cases[] = {
        {"linear between two points, horizontal", 20, 7922, 1, 2, {ref(a), ref(b), ref(-1)}, 0,
         {{2, {1, 2, 0}}, {2, {7, 5, 0}}, {3, {0, 0, 0, 1, 0, 0}}}},
        {"linear aligned: no direction", 20, 7922, 0, 2, {ref(a), ref(b), ref(-1)}, 0,
         {{2, {1, 2, 0}}, {2, {7, 5, 0}}, {3, {0, 0, 0, 0, 0, 0}}}},
        {"linear parallel to a picked line", 20, 7922, 3, 3, {ref(a), ref(b), ref(s)}, 0,
         {{2, {1, 2, 0}}, {2, {7, 5, 0}}, {3, {0, 0, 0, 4, 3, 0}}}},
        {"linear from an intersection to a middle", 20, 7959, 1, 2, {ref(u, 0, v, 0), ref(a, 0, b, 0), ref(-1)}, 0,
         {{5, {2, 1, 0}}, {9, {4, 3.5, 0}}, {3, {0, 0, 0, 1, 0, 0}}}},
        {"linear with a code it does not allow", 20, 7981, 1, 2, {ref(a), ref(b), ref(-1)}, -30003, {}},
        {"angular over two lines", 22, 8033, 0, 2, {ref(s), ref(u), ref(-1)}, 0,
         {{3, {0, 0, 0, 4, 3, 0}}, {0, {0, 0, 0}}, {3, {0, 1, 0, 4, 1, 0}}}},
        {"angular over three references", 22, 8234, 0, 3, {ref(a), ref(s), ref(b)}, 0,
         {{2, {1, 2, 0}}, {3, {0, 0, 0, 4, 3, 0}}, {4, {}}}},
        {"angular over a vertex and two lines", 22, 8233, 0, 3, {ref(a), ref(s), ref(u)}, 0,
         {{2, {1, 2, 0}}, {3, {0, 0, 0, 4, 3, 0}}, {3, {0, 1, 0, 4, 1, 0}}}},
        {"axial: the axis made long", 23, 8902, 0, 2, {ref(v), ref(a), ref(-1)}, 0,
         {{3, {2, -5 - infiniC, 0, 2, -5 + infiniC, 0}}, {2, {1, 2, 0}}, {-1, {}}}},
        {"diameter: the element's own points", 21, 0, 0, 1, {ref(s), ref(-1), ref(-1)}, 0,
         {{2, {}}, {-1, {}}, {-1, {}}}},
        {"profile: no reference", 24, 0, 0, 0, {ref(-1), ref(-1), ref(-1)}, 0, {{-1, {}}, {-1, {}}, {-1, {}}}},
    };
    for (const auto& k : cases) {
        COTATION c = record(k.kind);
        c.typdef = k.typdef;
        c.type_cote_specif = k.specif;
        c.nb_triplets = k.nb;
        c.t0 = k.t[0], c.t1 = k.t[1], c.t2 = k.t[2];
        int n = 0;
        ASSERT_EQ(ecrit_cote(1, &c, &n), 0) << k.quoi;
        COTATION lu{};
        ELT_COTATION e[3];
        EXPECT_EQ(lit_histo_cote(n, &lu, &e[0], &e[1], &e[2]), k.resultat) << k.quoi;
        if (k.resultat)
            continue;
        for (int j = 0; j < 3; j++) {
            EXPECT_EQ(e[j].typdef, k.e[j].typdef) << k.quoi << " " << j;
            for (size_t m = 0; m < k.e[j].proj.size(); m++)
                EXPECT_NEAR(e[j].fcaproj[m], k.e[j].proj[m], 1e-6) << k.quoi << " " << j << " " << m;
        }
    }
    // The diameter's reference holds the characteristic points of its element.
    {
        COTATION c = record(21);
        c.nb_triplets = 1;
        c.t0 = ref(s);
        int n = 0;
        ASSERT_EQ(ecrit_cote(1, &c, &n), 0);
        COTATION lu{};
        ELT_COTATION e[3];
        ASSERT_EQ(lit_histo_cote(n, &lu, &e[0], &e[1], &e[2]), 0);
        EXPECT_EQ(e[0].fca[3], 4);
        EXPECT_EQ(e[0].fca[4], 3);
        // Its element gone, the reference cannot be computed.
        sup_bdd_elt(s);
        EXPECT_EQ(lit_histo_cote(n, &lu, &e[0], &e[1], &e[2]), 71);
    }
    // The angular kind turns an unlimited line into a long segment.
    {
        COTATION c = record(22);
        c.typdef = 8033;
        c.nb_triplets = 2;
        c.t0 = ref(l);
        c.t1 = ref(u);
        int n = 0;
        ASSERT_EQ(ecrit_cote(1, &c, &n), 0);
        COTATION lu{};
        ELT_COTATION e[3];
        ASSERT_EQ(lit_histo_cote(n, &lu, &e[0], &e[1], &e[2]), 0);
        // The long segment keeps the line's direction (1, 0.5) through (1, 1).
        EXPECT_NEAR(e[0].fcaproj[0], 1 - infiniC, 1e-3);
        EXPECT_NEAR(e[0].fcaproj[4], 1 + 0.5 * infiniC, 1e-3);
        EXPECT_NEAR(e[2].fcaproj[3], 4, 1e-12);
    }
}

// ---- storage ----

// A dimension of every stored feature, its drawing filled here as a construction fills it.
struct Exemple {
    COTATION cot;
    std::vector<unsigned char> bits{100, 75, 2, 1, 1, 0, 0};
    std::vector<double> seg{0, 0, 10, 0, 0, 5, 10, 5}, arc{1, 2, 3, 4, 5, 6}, reel{4.5, 0.25, 3};
    std::vector<double> pnt;
    double fca[6] = {-1, -2, 0, 11, 7, 0};
};

Exemple exemple(int a, int b)
{
    Exemple x;
    COTATION& c = x.cot;
    initialise_cotation(&c);
    c.type_cote_general = 20;
    c.type_cote_specif = 1;
    c.type_cote_format = 2;
    c.typdef = 7922;
    c.nofo_exec = 490;
    c.trait = 2, c.couche = 3, c.niveau = 4, c.groupe = 5, c.couleur = 6, c.couleurt = 6, c.nplan = 0;
    c.nb_triplets = 2;
    init_triplet(&c.t0);
    c.t0.p0 = a;
    c.t0.pt[0] = 1.5;
    init_triplet(&c.t1);
    c.t1.p0 = b;
    c.t1.m0 = 2;
    init_triplet(&c.t2);
    c.nb_etats = 1;
    init_trietat(&c.etat);
    c.etat.couche = 3;
    c.etat.tricot = 1;
    c.nb_modif = 2;
    c.mod0 = 5;
    c.mod1 = 7;
    c.altitude = 4.5;
    c.flag_trait = 31;
    c.offset_attache = 1.25, c.offset_ligne_cote = 2.5, c.offset_retrait = 0.5;
    c.nb_double = 4;
    c.dou[0] = 8, c.dou[1] = -3, c.dou[2] = 0.2, c.dou[3] = 0.3;
    c.tailfleche = 3;
    // Bytes keep their low 8 bits: -5 comes back as 251.
    c.typfleche1 = 151, c.typfleche2 = -5;
    c.justif = 7;
    c.dx = 1.5, c.dy = -2.25;
    c.norme = 16;
    c.nb_car_ap = 2;
    snprintf(c.prfx, 80, "%s", "R");
    snprintf(c.cotnom, 80, "%s", "12.5");
    snprintf(c.sufx, 80, "%s", "mm");
    c.tl1 = 0.1, c.tl2 = -0.05;
    c.flag_texte = 1 | 2 | 32;
    c.hautc = 2.5, c.ratiot = 0.75, c.anglet = 0.5, c.inclint = 0.1;
    snprintf(c.nom_font, 80, "%s", "ISO.ASC");
    c.typcadre = 3;
    for (int i = 0; i < 11; i++)
        x.pnt.push_back(i), x.pnt.push_back(10 - i);
    return x;
}

template <class T>
T* copie(const std::vector<T>& v)
{
    T* p = static_cast<T*>(mallocC(unsigned(v.size() * sizeof(T))));
    memcpy(p, v.data(), v.size() * sizeof(T));
    return p;
}

// The record's built drawing from the example's values, in arrays of alloc_fca_cote.
void dessin(Exemple& x)
{
    ASSERT_EQ(alloc_fca_cote(&x.cot), 0);
    COTATION& c = x.cot;
    memcpy(c.tab_bit, x.bits.data(), 7);
    memcpy(c.tab_reel, x.reel.data(), 3 * sizeof(double));
    snprintf(c.tab_ch80, 80, "%s", "R 12.5 mm");
    snprintf(c.tab_ch20, 20, "%s", "+0.1");
    snprintf(c.tab_ch20 + 20, 20, "%s", "-0.05");
    c.tab_seg = copie(x.seg), c.nb_seg = 2;
    c.tab_arc = copie(x.arc), c.nb_arc = 1;
    c.tab_pnt = copie(x.pnt), c.nb_pnt = int(x.pnt.size() / 2);
    memcpy(c.fca, x.fca, sizeof c.fca);
}

int ecrit_dessin(int n, COTATION& c)
{
    return ecrit_fca_cote(n, c.fca, reinterpret_cast<unsigned char*>(c.tab_bit), c.nb_seg, c.tab_seg, c.nb_arc,
                          c.tab_arc, c.nb_pnt, c.tab_pnt, c.tab_reel, reinterpret_cast<CH80*>(c.tab_ch80),
                          reinterpret_cast<CH20*>(c.tab_ch20));
}

// The built drawing of element n, copied.
using batest::Dessin;
using batest::lit_dessin;

TEST_F(Dimensions, ElementSavedToAPieceAndReadBack)
{
    const int a = point(1, 2), b = point(7, 5);
    Exemple x = exemple(a, b);
    int n = 0;
    ASSERT_EQ(ecrit_cote(1, &x.cot, &n), 0);
    dessin(x);
    ASSERT_EQ(ecrit_dessin(n, x.cot), 0);
    EXPECT_NE(l_exis(n), 0);
    COTATION avant{};
    ELT_COTATION e[3];
    ASSERT_EQ(lit_histo_cote(n, &avant, &e[0], &e[1], &e[2]), 0);
    // What was written is what is read, but the stored bytes and the x axis of the third reference.
    COTATION attendu = x.cot;
    attendu.typfleche2 = 251;
    EXPECT_EQ(champs(avant), champs(attendu));
    EXPECT_EQ(comp_trietat(&avant.etat, &x.cot.etat), 1);
    const Dessin d = lit_dessin(n);
    EXPECT_EQ(d.r, 0);
    EXPECT_EQ(d.seg, x.seg);
    EXPECT_EQ(d.arc, x.arc);
    EXPECT_EQ(d.pnt, x.pnt);
    EXPECT_EQ(d.reel, x.reel);
    EXPECT_EQ(d.bits, x.bits);
    EXPECT_EQ(d.fca, std::vector<double>(x.fca, x.fca + 6));
    EXPECT_EQ(d.c80, "R 12.5 mm");
    EXPECT_EQ(d.c20a, "+0.1");
    EXPECT_EQ(d.c20b, "-0.05");
    // Saved, the database closed and opened again, the piece read.
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "COTE.ZOR", "COTE.SAT", ""), 1);
    f_me_close();
    desalloue_typevue();
    ferme_desalloue_bdd();
    ouvre_piece();
    char t[256];
    ASSERT_EQ(f_me_open(dir_.c_str(), t), 0);
    char lu[256];
    ASSERT_EQ(lire_bdd_elt(dir_.c_str(), "COTE.ZOR", "COTE.SAT", lu), 1);
    COTATION apres{};
    ELT_COTATION f[3];
    ASSERT_EQ(lit_param_cote(n, &apres, &f[0], &f[1], &f[2]), 0);
    EXPECT_EQ(champs(apres), champs(avant));
    EXPECT_EQ(comp_trietat(&apres.etat, &avant.etat), 1);
    EXPECT_EQ(lit_dessin(n), d);
    for (int j = 0; j < 3; j++) {
        EXPECT_EQ(f[j].typdef, e[j].typdef) << j;
        EXPECT_EQ(std::vector<double>(f[j].fcaproj, f[j].fcaproj + 9),
                  std::vector<double>(e[j].fcaproj, e[j].fcaproj + 9))
            << j;
    }
    EXPECT_EQ(f[0].fcaproj[0], 1);
    EXPECT_EQ(f[1].fcaproj[1], 5);
    EXPECT_EQ(f[2].fcaproj[3], 1);
}

// The history's optional parts: doubles 15 and 16, modifiers, display state, and the bytes.
TEST_F(Dimensions, HistoryHoldsWhatTheCountsSay)
{
    const struct {
        int nb_double, nb_modif, nb_etats, octet;
        int doubles, modif, etats, octet_lu;
    } cases[] = {
        {2, 0, 0, 7, 15, 0, 0, 7},      {3, 1, 1, -1, 16, 1, 1, 255}, {4, 2, 0, 300, 17, 2, 0, 44},
        {1, 3, 0, 255, 15, 2, 0, 255},  {9, -1, 1, -256, 17, 0, 1, 0},
    };
    for (const auto& k : cases) {
        COTATION c = record(24);
        c.nb_double = k.nb_double;
        c.dou[2] = 0.5, c.dou[3] = 0.25;
        c.nb_modif = k.nb_modif;
        c.mod0 = 3, c.mod1 = 4;
        c.nb_etats = k.nb_etats;
        c.typcadre = k.octet;
        int n = 0;
        ASSERT_EQ(ecrit_cote(1, &c, &n), 0);
        EXPECT_EQ(tes_dou_his(n), k.doubles);
        EXPECT_EQ(tes_mod_his(n), k.modif);
        COTATION lu{};
        ELT_COTATION e[3];
        ASSERT_EQ(lit_histo_cote(n, &lu, &e[0], &e[1], &e[2]), 0);
        EXPECT_EQ(lu.nb_double, k.doubles - 13);
        EXPECT_EQ(lu.dou[2], k.doubles > 15 ? 0.5 : 0);
        EXPECT_EQ(lu.dou[3], k.doubles > 16 ? 0.25 : 0);
        EXPECT_EQ(lu.nb_modif, k.modif);
        EXPECT_EQ(lu.mod0, k.modif > 0 ? 3 : 0);
        EXPECT_EQ(lu.mod1, k.modif > 1 ? 4 : 0);
        EXPECT_EQ(lu.nb_etats, k.etats);
        EXPECT_EQ(lu.typcadre, k.octet_lu);
    }
    // Rewriting in place replaces the history; a missing element gives 6.
    COTATION c = record(24);
    int n = 0;
    ASSERT_EQ(ecrit_cote(1, &c, &n), 0);
    c.hautc = 9;
    ASSERT_EQ(ecrit_cote(0, &c, &n), 0);
    COTATION lu{};
    ELT_COTATION e[3];
    ASSERT_EQ(lit_histo_cote(n, &lu, &e[0], &e[1], &e[2]), 0);
    EXPECT_EQ(lu.hautc, 9);
    int aucun = 0;
    EXPECT_EQ(ecrit_cote(0, &c, &aucun), 6);
    int supprime = n;
    sup_bdd_elt(supprime);
    EXPECT_EQ(ecrit_cote(0, &c, &supprime), 6);
}

// A history or a display state that cannot be made gives 6.
TEST_F(Dimensions, AHistoryOrAStateThatCannotBeMadeGivesSix)
{
    COTATION c = record(24);
    c.nb_etats = 1;
    echec_eta = 1;
    int n = 0;
    EXPECT_EQ(ecrit_cote(1, &c, &n), 6);
    EXPECT_EQ(tes_eta_elt(n), 0);
    echec_his = 1;
    int m = 0;
    EXPECT_EQ(ecrit_cote(1, &c, &m), 6);
    EXPECT_EQ(tes_his(m), 0);
    // Rewriting an element whose new history cannot be made leaves it without one.
    ASSERT_EQ(ecrit_cote(0, &c, &m), 0);
    echec_his = 1;
    EXPECT_EQ(ecrit_cote(0, &c, &m), 6);
    EXPECT_EQ(tes_his(m), 0);
}

// ---- re-execution ----

TEST_F(Dimensions, ReExecutionThroughTheDispatcher)
{
    const int a = point(1, 2), b = point(7, 5);
    const int s = segment(0, 0, 4, 3);
    const int o = segment(0, 0, 0, 0, 6);
    const double cercle[9] = {5, 0, 0, 5, 0, 0, 0, 0, 0};
    e_tabfca(3, 3, cercle, o);
    // Every construction is built: it journals nothing and stores its points, 12 for an angle,
    // else 11.
    struct Cas {
        int code, kind, typdef, nb;
        TRIPLET t0, t1;
    };
    const Cas cases[] = {
        {490, 20, 7922, 2, ref(a), ref(b)},
        {491, 21, 0, 1, ref(o), ref(-1)},
        {499, 22, 8032, 2, ref(s), ref(b)},
        {416, 23, 8902, 2, ref(s), ref(a)},
        {431, 24, 9000, 2, ref(s), ref(-1)},
        // Each entry rebuilds whatever kind the element is.
        {490, 24, 9000, 2, ref(s), ref(-1)},
    };
    for (const Cas& k : cases) {
        COTATION c = record(k.kind);
        c.typdef = k.typdef;
        c.nb_triplets = k.nb;
        c.t0 = k.t0;
        c.t1 = k.t1;
        int n = 0;
        ASSERT_EQ(ecrit_cote(1, &c, &n), 0);
        journal();
        EXPECT_EQ(exec_fonction(k.code, n), 0) << k.code;
        EXPECT_TRUE(journal().empty()) << k.code;
        const Dessin d = lit_dessin(n);
        EXPECT_EQ(d.r, 0);
        EXPECT_NE(l_exis(n), 0);
        EXPECT_EQ(d.pnt.size(), k.kind == 22 ? 24u : 22u) << k.code;
        if (k.kind == 20) {
            // The arrow tips under (1, 2) and (7, 5).
            ASSERT_EQ(d.pnt.size(), 22u);
            EXPECT_NEAR(d.pnt[12], 1, 1e-9);
            EXPECT_NEAR(d.pnt[14], 7, 1e-9);
            EXPECT_NEAR(d.pnt[13], d.pnt[15], 1e-9) << "a horizontal line";
        }
    }
}

// A failed re-execution leaves the element with its history and its old drawing, not drawn, and
// gives every block back; with no history, or for an element that is no dimension, nothing changes.
TEST_F(Dimensions, FailedReExecutions)
{
    const int a = point(1, 2), b = point(7, 5);
    Exemple x = exemple(a, b);
    int n = 0;
    ASSERT_EQ(ecrit_cote(1, &x.cot, &n), 0);
    dessin(x);
    ASSERT_EQ(ecrit_dessin(n, x.cot), 0);
    const Dessin d = lit_dessin(n);
    // A failed linear construction is tested with the construction (zvgeo_tests, ConstructionCoteLin).
    // Each of the four fixed arrays that cannot be allocated gives 6, every block back.
    for (int k = 1; k <= 4; k++) {
        e_exis(n);
        const batest::EtatAllocateur memoire = batest::etat_allocateur();
        echec_malloc = k;
        EXPECT_EQ(exec_cote(490, n), 6) << k;
        echec_malloc = 0;
        EXPECT_EQ(batest::etat_allocateur(), memoire) << k;
        EXPECT_EQ(l_exis(n), 0) << k;
        EXPECT_EQ(lit_dessin(n), d) << k;
        EXPECT_TRUE(tes_his(n)) << k;
    }
    // A reference code the kind does not allow: its error at once, the element as it was.
    e_exis(n);
    e_ent_his(0, 7981, n);
    EXPECT_EQ(exec_cote(490, n), -30003);
    EXPECT_NE(l_exis(n), 0);
    EXPECT_EQ(lit_dessin(n), d);
    // No history: 119 and nothing changes.
    const int p = point(3, 3);
    std::vector<char> base = octets();
    EXPECT_EQ(exec_cote(490, p), 119);
    EXPECT_EQ(octets(), base);
    // A segment with a history is no dimension: its drawing and flags are left alone.
    const int s = segment(0, 0, 1, 1);
    cre_his(s);
    all_ent_his(3, s);
    e_ent_his(0, 1400, s);
    cre_spe(1, s);
    base = octets();
    EXPECT_EQ(exec_cote(490, s), 71);
    EXPECT_EQ(octets(), base);
    // The entry of the dispatcher shows nothing more than it returns.
    EXPECT_EQ(exec_cote_lin(490, p), 119);
}

// alloc_fca_cote gives 1 and holds nothing when one of its arrays cannot be had.
TEST_F(Dimensions, FixedArraysAllOrNothing)
{
    for (int k = 1; k <= 4; k++) {
        COTATION c = record(20);
        const batest::EtatAllocateur memoire = batest::etat_allocateur();
        echec_malloc = k;
        EXPECT_EQ(alloc_fca_cote(&c), 1) << k;
        echec_malloc = 0;
        EXPECT_TRUE(!c.tab_bit && !c.tab_reel && !c.tab_ch80 && !c.tab_ch20) << k;
        EXPECT_EQ(batest::etat_allocateur(), memoire) << k;
    }
    COTATION c = record(20);
    const batest::EtatAllocateur memoire = batest::etat_allocateur();
    ASSERT_EQ(alloc_fca_cote(&c), 0);
    EXPECT_TRUE(!c.tab_seg && !c.tab_arc && !c.tab_pnt && c.nb_seg == 0 && c.nb_arc == 0 && c.nb_pnt == 0);
    c.tab_seg = static_cast<double*>(mallocC(3 * 32)), c.nb_seg = 3;
    c.tab_pnt = static_cast<double*>(mallocC(12 * 16)), c.nb_pnt = 12;
    desalloc_fca_cote(&c);
    EXPECT_EQ(batest::etat_allocateur(), memoire);
    EXPECT_TRUE(!c.tab_bit && !c.tab_seg && !c.tab_pnt && c.nb_seg == 0 && c.nb_pnt == 0);
}

// A built drawing whose sub-record cannot be made is reported, and its arrays are freed.
TEST_F(Dimensions, ADrawingThatCannotBeStoredIsReported)
{
    const int a = point(1, 2), b = point(7, 5);
    Exemple x = exemple(a, b);
    int n = 0;
    ASSERT_EQ(ecrit_cote(1, &x.cot, &n), 0);
    const batest::EtatAllocateur memoire = batest::etat_allocateur();
    dessin(x);
    echec_spe = 1;
    EXPECT_EQ(ecrit_dessin(n, x.cot), 6);
    EXPECT_EQ(batest::etat_allocateur(), memoire);
    EXPECT_EQ(lit_dessin(n).r, 1);
    // Through the re-execution: the element is not drawn.
    e_exis(n);
    echec_spe = 1;
    EXPECT_EQ(exec_cote(490, n), 6);
    EXPECT_EQ(l_exis(n), 0);
    EXPECT_EQ(lit_dessin(n).r, 1);
    EXPECT_EQ(exec_cote(490, n), 0);
    EXPECT_EQ(lit_dessin(n).r, 0);
}

// ---- points for transformations ----

TEST_F(Dimensions, PointsMovedAsTheTransformationsMoveThem)
{
    for (int nb : {11, 12}) {
        const int a = point(1, 2), b = point(7, 5);
        Exemple x = exemple(a, b);
        x.pnt.clear();
        for (int i = 0; i < nb; i++)
            x.pnt.push_back(i + 0.5), x.pnt.push_back(2.0 * i);
        int n = 0;
        ASSERT_EQ(ecrit_cote(1, &x.cot, &n), 0);
        dessin(x);
        ASSERT_EQ(ecrit_dessin(n, x.cot), 0);
        double *t1, *t2, *t3;
        int n1, n2, n3;
        ASSERT_EQ(lit_pnt_cote(n, &t1, &n1, &t2, &n2, &t3, &n3), 0);
        ASSERT_EQ(n1, 4);
        ASSERT_EQ(n2, 3);
        ASSERT_EQ(n3, nb + 1);
        EXPECT_EQ(t3[3 * nb], 0);
        EXPECT_EQ(t3[3 * nb + 1], 0);
        EXPECT_EQ(t1[3 * 1 + 1], 0);
        EXPECT_EQ(t1[3 * 1 + 2], 0);
        EXPECT_EQ(t2[3 * 2], 5);
        // A rotation by a quarter turn about (3, 1), then a shift: every point goes, and the
        // directions follow the rotation only.
        auto bouge = [](double* p) {
            const double x0 = p[0] - 3, y0 = p[1] - 1;
            p[0] = 3 - y0 + 10;
            p[1] = 1 + x0 - 20;
        };
        for (double* t : {t1, t2})
            for (int i = 0; i < (t == t1 ? n1 : n2); i++)
                bouge(t + 3 * i);
        for (int i = 0; i < n3; i++)
            bouge(t3 + 3 * i);
        ASSERT_EQ(ecrit_pnt_cote(n, &t1, &n1, &t2, &n2, &t3, &n3), 0);
        EXPECT_TRUE(!t1 && !t2 && !t3 && n1 == 0 && n2 == 0 && n3 == 0);
        const Dessin d = lit_dessin(n);
        auto image = [](double x0, double y0, bool direction) {
            const double dx = x0 - 3, dy = y0 - 1;
            if (direction)
                return std::vector<double>{-y0, x0};
            return std::vector<double>{13 - dy, -19 + dx};
        };
        ASSERT_EQ(d.seg.size(), x.seg.size());
        for (size_t i = 0; i < x.seg.size(); i += 2) {
            const auto p = image(x.seg[i], x.seg[i + 1], false);
            EXPECT_NEAR(d.seg[i], p[0], 1e-12);
            EXPECT_NEAR(d.seg[i + 1], p[1], 1e-12);
        }
        for (size_t i = 0; i < x.arc.size(); i += 2) {
            const auto p = image(x.arc[i], x.arc[i + 1], false);
            EXPECT_NEAR(d.arc[i], p[0], 1e-12);
            EXPECT_NEAR(d.arc[i + 1], p[1], 1e-12);
        }
        ASSERT_EQ(d.pnt.size(), size_t(2 * nb));
        for (int i = 0; i < nb; i++) {
            const bool direction = i == 8 || (i == 11 && nb == 12);
            const auto p = image(x.pnt[2 * i], x.pnt[2 * i + 1], direction);
            EXPECT_NEAR(d.pnt[2 * i], p[0], 1e-12) << nb << " point " << i;
            EXPECT_NEAR(d.pnt[2 * i + 1], p[1], 1e-12) << nb << " point " << i;
        }
    }
}

TEST_F(Dimensions, PointsThatCannotBeAllocated)
{
    const int a = point(1, 2), b = point(7, 5);
    Exemple x = exemple(a, b);
    int n = 0;
    ASSERT_EQ(ecrit_cote(1, &x.cot, &n), 0);
    dessin(x);
    ASSERT_EQ(ecrit_dessin(n, x.cot), 0);
    const Dessin d = lit_dessin(n);
    double *t1, *t2, *t3;
    int n1, n2, n3;
    for (int k = 1; k <= 3; k++) {
        const batest::EtatAllocateur memoire = batest::etat_allocateur();
        echec_malloc = k;
        EXPECT_EQ(lit_pnt_cote(n, &t1, &n1, &t2, &n2, &t3, &n3), 1) << k;
        echec_malloc = 0;
        EXPECT_TRUE(!t1 && !t2 && !t3 && n1 == 0 && n2 == 0 && n3 == 0) << k;
        EXPECT_EQ(batest::etat_allocateur(), memoire) << k;
    }
    for (int k = 1; k <= 3; k++) {
        ASSERT_EQ(lit_pnt_cote(n, &t1, &n1, &t2, &n2, &t3, &n3), 0);
        for (int i = 0; i < n3; i++)
            t3[3 * i] += 100;
        echec_malloc = k;
        EXPECT_EQ(ecrit_pnt_cote(n, &t1, &n1, &t2, &n2, &t3, &n3), 1) << k;
        echec_malloc = 0;
        EXPECT_TRUE(!t1 && !t2 && !t3) << k;
        EXPECT_EQ(lit_dessin(n), d) << k;
    }
}

// ---- element editor ----

TEST_F(Dimensions, EditorOperations)
{
    const int a = point(1, 2), b = point(7, 5), s = segment(0, 0, 4, 3), u = segment(0, 1, 4, 1);
    const struct {
        int kind, specif, format, typdef, nb;
        TRIPLET t0, t1;
        int nofo;
    } cases[] = {
        {20, 0, 0, 7922, 2, ref(a), ref(b), 9074}, {20, 3, 0, 7922, 2, ref(a), ref(b), 9075},
        {20, 4, 1, 7922, 2, ref(a), ref(b), 9075}, {21, 0, 0, 0, 1, ref(s), ref(-1), 9076},
        {21, 1, 2, 0, 1, ref(s), ref(-1), 9076},   {21, 1, 1, 0, 1, ref(s), ref(-1), 9077},
        {21, 0, 3, 0, 1, ref(s), ref(-1), 9077},   {22, 0, 0, 8033, 2, ref(s), ref(u), 9078},
        {23, 0, 0, 8902, 2, ref(s), ref(a), 9079}, {24, 0, 0, 0, 0, ref(-1), ref(-1), 9252},
        {25, 0, 0, 0, 0, ref(-1), ref(-1), 0},
    };
    for (const auto& k : cases) {
        COTATION c = record(k.kind);
        c.type_cote_specif = k.specif;
        c.type_cote_format = k.format;
        c.typdef = k.typdef;
        c.nb_triplets = k.nb;
        c.t0 = k.t0, c.t1 = k.t1;
        int n = 0;
        ASSERT_EQ(ecrit_cote(1, &c, &n), 0);
        EXPECT_EQ(get_nofo_edit_cotation(n), k.nofo) << k.kind << " " << k.specif << " " << k.format;
    }
    // An element without history cannot be edited, and the reading shows why.
    batest::notes().appels.clear();
    batest::notes().actif = true;
    EXPECT_EQ(get_nofo_edit_cotation(a), 0);
    batest::notes().actif = false;
    ASSERT_EQ(batest::notes().appels.size(), 1u);
    EXPECT_EQ(batest::notes().appels[0].a, 119);

    // The element into the panels, a panel changed, and the panels back into the element.
    Exemple x = exemple(a, b);
    int n = 0;
    ASSERT_EQ(ecrit_cote(1, &x.cot, &n), 0);
    rstate[RS_HAUTEUR_TEXTE_COTE] = 0;
    istate[IS_FLECHE1_COTE] = 0;
    EXPECT_EQ(affecte_state_cotation(n), 7922);
    EXPECT_EQ(rstate[RS_HAUTEUR_TEXTE_COTE], 2.5);
    EXPECT_EQ(istate[IS_FLECHE1_COTE], 2);
    EXPECT_EQ(bstate[BS_COTE_FLECHE_PLUS100], 1);
    EXPECT_EQ(istate[IS_GENRE_COTE_LINEAIRE], 3);
    EXPECT_EQ(istate[IS_COUCHE], 3);
    rstate[RS_HAUTEUR_TEXTE_COTE] = 6;
    bstate[BS_COTE_LIN_REFERENCE] = 1, istate[IS_CAS_COTE_REFERENCE] = 1;
    EXPECT_EQ(reinjecte_state_cotation(n), 7922);
    COTATION lu{};
    ELT_COTATION e[3];
    ASSERT_EQ(lit_histo_cote(n, &lu, &e[0], &e[1], &e[2]), 0);
    EXPECT_EQ(lu.hautc, 6);
    EXPECT_EQ(lu.type_cote_specif, 4);
    // Under the element edit command the variant stays the stored one and so do the attributes.
    set_nofo_courant(9051);
    bstate[BS_COTE_LIN_REFERENCE] = 0, istate[IS_GENRE_COTE_LINEAIRE] = 4;
    istate[IS_COUCHE] = 12;
    rstate[RS_HAUTEUR_TEXTE_COTE] = 8;
    EXPECT_EQ(reinjecte_state_cotation(n), 7922);
    ASSERT_EQ(lit_histo_cote(n, &lu, &e[0], &e[1], &e[2]), 0);
    EXPECT_EQ(lu.type_cote_specif, 4);
    EXPECT_EQ(lu.couche, 3);
    EXPECT_EQ(lu.hautc, 8);
    EXPECT_EQ(reinjecte_state_cotation(a), 0);
}

// One reference from an answer: a typed point is taken; a direction needs a straight element; a
// click on nothing is a free point.
TEST_F(Dimensions, OneReferenceFromAnAnswer)
{
    AGT_ENTREE r{};
    r.iclav = 2;
    r.tabvn[0] = 3, r.tabvn[1] = 4;
    ELT_COTATION e;
    initialise_elt_cotation(&e);
    EXPECT_EQ(commun_point_cote(2, 1, 12, r, &e), 1);
    EXPECT_EQ(e.typdef, 0);
    EXPECT_EQ(e.trip.pt[0], 3);
    EXPECT_EQ(e.trip.pt[1], 4);
    initialise_elt_cotation(&e);
    EXPECT_EQ(commun_point_cote(1, 1, 12, r, &e), 0);
    EXPECT_EQ(commun_point_cote(0, 1, 12, r, &e), 1);
    r.iclav = 0;
    initialise_elt_cotation(&e);
    EXPECT_EQ(commun_point_cote(0, 1, 12, r, &e), 1);
    EXPECT_EQ(e.typdef, 0);
    EXPECT_LT(e.trip.p0, 0);
}

}  // namespace
