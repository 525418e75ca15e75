// Stroke fonts and text: the built-in font's glyphs, both font-file formats and their checks, the
// font chain, label settings, and texts drawn on a real X server and read back as pixels.
#include "gx_test.h"

#include "zvx11.h"

#include <cmath>
#include <cstring>
#include <random>
#include <set>

namespace {

using gxtest::Graphics;

struct Pt {
    int x, y;
    auto operator<=>(const Pt&) const = default;
};
using Trace = std::vector<Pt>;  // a move to the first point, lines to the others

// The strokes of a new-format character, decoded here from the codes as the format says.
std::vector<Trace> traces(const ENR_JEU& j, int c)
{
    std::vector<Trace> t;
    for (int i = j.pointeur_tab[c]; j.tab_car[i] != 0xFFFF; i++) {
        unsigned v = j.tab_car[i];
        Pt p{int(v >> 6 & 63), int(v & 63)};
        if ((v >> 12) == 0 || t.empty())
            t.push_back({});
        t.back().push_back(p);
    }
    return t;
}

TEST(BuiltInFont, EveryPrintableCharacterWithinItsCellOnTheBaseline)
{
    static ENR_JEU j;
    ASSERT_EQ(lirefont_defaut(&j), 0);
    EXPECT_EQ(j.signature, 2345);
    EXPECT_EQ(j.h, 36);
    EXPECT_EQ(j.l, 20);
    EXPECT_EQ(j.e, 2);
    EXPECT_EQ(j.taille_adr_car, 2001);
    for (int c = 1; c <= 32; c++) {
        EXPECT_EQ(j.tab_car[j.pointeur_tab[c]], 0xFFFF) << c;
        EXPECT_TRUE(traces(j, c).empty()) << c;
    }
    const std::string descendantes = "gjpqy,;_()[]{}|";
    for (int c = 33; c <= 126; c++) {
        SCOPED_TRACE(std::string(1, char(c)));
        ASSERT_GE(j.pointeur_tab[c], 0);
        ASSERT_LT(j.pointeur_tab[c], 2001);
        EXPECT_EQ(j.tab_car[j.pointeur_tab[c]] >> 12, 0) << "a glyph starts with a move";
        auto t = traces(j, c);
        int dessins = 0, ymin = 99, ymax = -1;
        for (const Trace& s : t) {
            dessins += int(s.size()) - 1;
            for (Pt p : s) {
                EXPECT_LE(p.x, j.l);
                EXPECT_LE(p.y, j.h);
                ymin = std::min(ymin, p.y);
                ymax = std::max(ymax, p.y);
            }
        }
        EXPECT_GT(dessins, 0);
        bool lettre_ou_chiffre = isupper(c) || isdigit(c);
        if (lettre_ou_chiffre) {
            EXPECT_EQ(ymin, 7);
            EXPECT_EQ(ymax, 35);
        } else if (islower(c)) {
            if (descendantes.find(char(c)) != std::string::npos)
                EXPECT_LT(ymin, 7);
            else
                EXPECT_EQ(ymin, 7);
            EXPECT_GE(ymax, 25);
        } else if (descendantes.find(char(c)) == std::string::npos) {
            EXPECT_GE(ymin, 7);
        }
    }
    // The glyphs given as they are.
    EXPECT_EQ(traces(j, '!'), (std::vector<Trace>{{{0, 8}, {0, 10}}, {{0, 14}, {0, 35}}}));
    EXPECT_EQ(traces(j, 'A'), (std::vector<Trace>{{{0, 7}, {8, 35}, {16, 7}}, {{3, 17}, {13, 17}}}));
    EXPECT_EQ(traces(j, '1'), (std::vector<Trace>{{{8, 7}, {8, 35}, {0, 27}}}));
    // Nothing beyond 126 and no two glyphs alike.
    for (int c = 127; c < 255; c++)
        EXPECT_TRUE(traces(j, c).empty()) << c;
    std::set<std::vector<Trace>> formes;
    for (int c = 33; c <= 126; c++)
        formes.insert(traces(j, c));
    EXPECT_EQ(formes.size(), 94u);
}

// Font files written here, in either format, with one glyph: 'A'.
std::string newfont(int h, int l, int e, const std::vector<int>& pointeurs, const std::vector<unsigned>& codes,
                    int lignes_entete = 5, const char* fin = "\r\n")
{
    std::string s;
    const int entete[5] = {0, h, l, e, 0};
    for (int i = 0; i < lignes_entete; i++)
        s += (i == 0 ? std::string("NEWFONT") : std::to_string(entete[i])) + fin;
    if (lignes_entete < 5)
        return s;
    char champ[16];
    for (size_t p = 0; p < pointeurs.size(); p++) {
        snprintf(champ, sizeof champ, "%6d", pointeurs[p]);
        s += champ;
        if (p % 10 == 9 || p + 1 == pointeurs.size())
            s += fin;
    }
    for (size_t k = 0; k < codes.size(); k++) {
        // Leading zeros or spaces, as either kind of file has them.
        snprintf(champ, sizeof champ, k % 2 ? "%04X " : "%4X ", codes[k]);
        s += champ;
        if (k % 10 == 9 || k + 1 == codes.size())
            s += fin;
    }
    return s;
}

const std::vector<unsigned> codes_A = {0xFFFF, 0x0000, 0x1000 | 10 << 6 | 20, 0x1000 | 20 << 6, 0x0000 | 5 << 6 | 10,
                                       0x1000 | 15 << 6 | 10, 0xFFFF};

std::vector<int> pointeurs_A(int a = 1)
{
    std::vector<int> p(255, 0);
    p['A'] = a;
    return p;
}

// Older format: 23 pointer lines (fields of 5 from column 1, every 6), 50 lines of 30 bytes.
std::string ancienne(int h, int l, int e, int lignes_codes = 50, int pointeur_A = 2)
{
    std::string s = std::to_string(h) + "\n" + std::to_string(l) + "\n" + std::to_string(e) + "\n";
    std::vector<int> p(230, 1);
    p['A' - 33] = pointeur_A;
    char champ[16];
    for (int ligne = 0; ligne < 23; ligne++) {
        for (int k = 0; k < 10; k++) {
            snprintf(champ, sizeof champ, " %5d", p[size_t(ligne * 10 + k)]);
            s += champ;
        }
        s += "\n";
    }
    // 0: the count 200 that ends a character; 'A': two strokes.
    std::vector<int> octets(1500, 0);
    int a[] = {200, 2, 0x00, 0x95, 0x0A, 1, 0x42, 0x48, 200};
    std::copy(std::begin(a), std::end(a), octets.begin());
    for (int ligne = 0; ligne < lignes_codes; ligne++) {
        for (int k = 0; k < 30; k++) {
            snprintf(champ, sizeof champ, "%02X", octets[size_t(ligne * 30 + k)]);
            s += champ;
        }
        s += "\n";
    }
    return s;
}

class Fonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        lirefont_defaut(&engmenu);
        init_tab_font();
        // Window 0 current, one pixel a user unit from the origin.
        select_fenetre_gfx(0);
        put_xfen_g(0, 0);
        put_yfen_b(0, 0);
        put_xut_min(0, 0);
        put_yut_min(0, 0);
        put_xutsys(0, 1.0);
        put_yutsys(0, 1.0);
        ratio_crt = 1.0;
    }
    void TearDown() override
    {
        desalloue_tab_font();
        desalloue_allocC();
    }
    int lit(const std::string& contenu, ENR_JEU* j)
    {
        dir_.write("F.FNT", contenu);
        return lirefont(dir_.path().c_str(), "F.FNT", j);
    }
    zvtest::TempDir dir_;
};

TEST_F(Fonts, NewFormatFileReadBack)
{
    static ENR_JEU j;
    // Line ends CR LF, and a byte 26 ends the file: what follows it is not read.
    ASSERT_EQ(lit(newfont(30, 25, 3, pointeurs_A(), codes_A) + "\x1a" + "FFFF FFFF\r\n", &j), 0);
    EXPECT_EQ(j.signature, 2345);
    EXPECT_EQ(std::vector<int>({j.h, j.l, j.e}), std::vector<int>({30, 25, 3}));
    EXPECT_EQ(j.taille_adr_car, int(codes_A.size()));
    EXPECT_EQ(j.pointeur_tab['A'], 1);
    EXPECT_EQ(j.pointeur_tab['B'], 0);
    EXPECT_EQ(std::vector<unsigned>(j.tab_car, j.tab_car + codes_A.size()), codes_A);
    EXPECT_EQ(traces(j, 'A'), (std::vector<Trace>{{{0, 0}, {10, 20}, {20, 0}}, {{5, 10}, {15, 10}}}));

    // A pointer line cut after three fields: the rest of it repeats the third.
    std::vector<int> p(255, 0);
    p[2] = 1;
    std::string s = newfont(30, 25, 3, p, codes_A, 5, "\n");
    size_t debut = 0;
    for (int k = 0; k < 5; k++)
        debut = s.find('\n', debut) + 1;
    s.replace(debut, s.find('\n', debut) - debut, "     0     0     1");
    ASSERT_EQ(lit(s, &j), 0);
    for (int c = 2; c < 10; c++)
        EXPECT_EQ(j.pointeur_tab[c], 1) << c;
    EXPECT_EQ(j.pointeur_tab[10], 0);

    // The codes end at the first line too short for the next field.
    s = newfont(30, 25, 3, pointeurs_A(), std::vector<unsigned>(30, 0xFFFF), 5, "\n");
    s += "1234 5678\n";
    s += "0001 0001 0001 0001 0001 0001 0001 0001 0001 0001\n";
    ASSERT_EQ(lit(s, &j), 0);
    EXPECT_EQ(j.taille_adr_car, 32);
    EXPECT_EQ(j.tab_car[30], 0x1234);
    EXPECT_EQ(j.tab_car[31], 0x5678);
}

TEST_F(Fonts, OlderFormatFileReadBack)
{
    static ENR_JEU j;
    ASSERT_EQ(lit(ancienne(9, 12, 1), &j), 0);
    EXPECT_EQ(j.signature, 1234);
    EXPECT_EQ(std::vector<int>({j.h, j.l, j.e}), std::vector<int>({9, 12, 1}));
    EXPECT_EQ(j.taille_adr_car, 1500);
    EXPECT_EQ(j.pointeur_tab['A' - 33], 2);
    EXPECT_EQ(j.pointeur_tab[0], 1);
    EXPECT_EQ(j.pointeur_tab[222], 1);
    EXPECT_EQ(j.tab_car[3], 0x95);
    // Drawn as segments, one user unit a font unit: the two strokes of 'A'.
    englabel = &j;
    hauteurlabel = 9;
    largeurlabel = 12;
    cosinuslabel = 1;
    sinuslabel = slantlabel = 0;
    mirorlabel = 1;
    int n = -1;
    double* s = get_car_tab('A', &n);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(n, 3);
    double attendu[3][4] = {{0, 0, 5, 9}, {5, 9, 10, 0}, {2, 4, 8, 4}};
    for (int k = 0; k < 3; k++) {
        EXPECT_DOUBLE_EQ(s[6 * k], attendu[k][0]);
        EXPECT_DOUBLE_EQ(s[6 * k + 1], attendu[k][1]);
        EXPECT_DOUBLE_EQ(s[6 * k + 3], attendu[k][2]);
        EXPECT_DOUBLE_EQ(s[6 * k + 4], attendu[k][3]);
        EXPECT_EQ(s[6 * k + 2], 0);
        EXPECT_EQ(s[6 * k + 5], 0);
    }
    freeC(s, unsigned(n) * 48);
    EXPECT_EQ(get_car_tab('B', &n), nullptr);
    EXPECT_EQ(n, 0);
    englabel = &engmenu;
}

TEST_F(Fonts, FilesCutShortOrOutsideTheirCodesAreRefused)
{
    struct Cas {
        const char* quoi;
        std::string contenu;
    } cas[] = {
        {"NEWFONT ending after its fourth line", newfont(30, 25, 3, {}, {}, 4)},
        {"NEWFONT without a line", ""},
        {"older format with 49 code lines", ancienne(9, 12, 1, 49)},
        {"older format ending in its pointers", ancienne(9, 12, 1).substr(0, 60)},
        {"a pointer beyond the codes", newfont(30, 25, 3, pointeurs_A(7), codes_A)},
        {"a negative pointer", newfont(30, 25, 3, pointeurs_A(-1), codes_A)},
        {"older pointer with no room for its count", ancienne(9, 12, 1, 50, 0)},
        {"older pointer beyond the codes", ancienne(9, 12, 1, 50, 1500)},
        {"a cell of no height", newfont(0, 25, 3, pointeurs_A(), codes_A)},
        {"a cell of no width", ancienne(9, 0, 1)},
        {"a negative spacing", newfont(30, 25, -1, pointeurs_A(), codes_A)},
        {"no codes", newfont(30, 25, 3, std::vector<int>(255, 0), {})},
    };
    for (const Cas& c : cas) {
        static ENR_JEU j;
        EXPECT_EQ(lit(c.contenu, &j), 1) << c.quoi;
        EXPECT_EQ(j.signature, 0) << c.quoi;
    }
    static ENR_JEU j;
    EXPECT_EQ(lirefont(dir_.path().c_str(), "ABSENT.FNT", &j), 1);
}

TEST_F(Fonts, TheCodeWalkStopsAtTheCodesRead)
{
    static ENR_JEU j;
    // Stale draws beyond what the file holds; its last character has no end code.
    for (int i = 0; i < 64; i++)
        j.tab_car[i] = uint16_t(0x1000 | (i % 20) << 6 | (i % 30));
    std::vector<int> p(255, 0);
    p['A'] = 1;
    ASSERT_EQ(lit(newfont(20, 20, 0, p, {0xFFFF, 0x0000, 0x1000 | 10 << 6 | 10}), &j), 0);
    ASSERT_EQ(j.taille_adr_car, 3);
    englabel = &j;
    hauteurlabel = largeurlabel = 20;
    inclinaison(0);
    slantlabel = 0;
    mirorlabel = 1;
    int n = 0;
    double* s = get_car_tab('A', &n);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(n, 1);
    EXPECT_DOUBLE_EQ(s[3], 10);
    EXPECT_DOUBLE_EQ(s[4], 10);
    freeC(s, unsigned(n) * 48);
    englabel = &engmenu;
}

TEST_F(Fonts, TheChainReadsEachNameOnce)
{
    const char* d = dir_.path().c_str();
    // Blank names ask for the default name; without its file it holds the menu font.
    charge_font(d, "   ");
    EXPECT_STREQ(fontlabel, "POLICE PAR DEFAUT");
    ASSERT_NE(englabel, &engmenu);
    EXPECT_EQ(memcmp(englabel, &engmenu, sizeof engmenu), 0);
    const ENR_JEU* defaut = englabel;
    charge_font(d, "");
    EXPECT_EQ(englabel, defaut);

    dir_.write("F.FNT", newfont(30, 25, 3, pointeurs_A(), codes_A));
    charge_font(d, " F.FNT ");
    EXPECT_STREQ(fontlabel, "F.FNT");
    EXPECT_EQ(englabel->h, 30);
    const ENR_JEU* f = englabel;
    // Changed on disk after the first load: the chain keeps what it read.
    dir_.write("F.FNT", newfont(31, 25, 3, pointeurs_A(), codes_A));
    charge_font(d, "POLICE PAR DEFAUT");
    EXPECT_EQ(englabel, defaut);
    charge_font(d, "F.FNT");
    EXPECT_EQ(englabel, f);
    EXPECT_EQ(englabel->h, 30);

    // A name whose file fails its checks, or has none, holds the menu font until the chain is emptied.
    dir_.write("BAD.FNT", newfont(30, 25, 3, pointeurs_A(99), codes_A));
    charge_font(d, "BAD.FNT");
    EXPECT_STREQ(fontlabel, "BAD.FNT");
    EXPECT_EQ(memcmp(englabel, &engmenu, sizeof engmenu), 0);
    charge_font(d, "LATE.FNT");
    dir_.write("LATE.FNT", newfont(29, 25, 3, pointeurs_A(), codes_A));
    charge_font(d, "F.FNT");
    charge_font(d, "LATE.FNT");
    EXPECT_EQ(englabel->h, 36);
    desalloue_tab_font();
    EXPECT_EQ(englabel, &engmenu);
    EXPECT_STREQ(fontlabel, "");
    charge_font(d, "LATE.FNT");
    EXPECT_EQ(englabel->h, 29);
}

TEST_F(Fonts, AFailedAllocationLeavesTheCurrentFontAsItWas)
{
    const char* d = dir_.path().c_str();
    dir_.write("F.FNT", newfont(30, 25, 3, pointeurs_A(), codes_A));
    charge_font(d, "F.FNT");
    const ENR_JEU* f = englabel;
    // An allocator of one small increment cannot hold a font table.
    EXPECT_NE(f, &engmenu);
    desalloue_tab_font();
    desalloue_allocC();
    ASSERT_EQ(alloue_allocC(MAXLOC_MIN, 2), 0);
    snprintf(fontlabel, sizeof fontlabel, "%s", "ISO.ASC");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    charge_font(d, "F.FNT");
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(englabel, &engmenu);
    EXPECT_STREQ(fontlabel, "ISO.ASC");
    // Nothing was registered: with room again, the name is read.
    desalloue_allocC();
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    charge_font(d, "F.FNT");
    EXPECT_EQ(englabel->h, 30);
}

// Fixtures that release the allocator and create it anew, one after the other in one process,
// without emptying the chain: the chain of a released allocator is forgotten, not walked nor
// given back, and the next load reads the file again.
TEST_F(Fonts, AChainOfAReleasedAllocatorIsForgotten)
{
    const char* d = dir_.path().c_str();
    for (int cycle = 0; cycle < 2; cycle++) {
        SCOPED_TRACE(cycle);
        for (bool vide_d_abord : {true, false}) {
            const int h = 30 + cycle * 2 + (vide_d_abord ? 0 : 1);
            dir_.write("F.FNT", newfont(h, 25, 3, pointeurs_A(), codes_A));
            dir_.write("G.FNT", newfont(h + 4, 25, 3, pointeurs_A(), codes_A));
            charge_font(d, "G.FNT");
            charge_font(d, "F.FNT");
            ASSERT_EQ(englabel->h, h);
            ASSERT_STREQ(fontlabel, "F.FNT");
            desalloue_allocC();
            ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
            if (vide_d_abord) {
                desalloue_tab_font();
                EXPECT_EQ(englabel, &engmenu);
                EXPECT_STREQ(fontlabel, "");
            }
            // Both files changed: what is current comes from disk, not from the old chain.
            dir_.write("F.FNT", newfont(h + 10, 25, 3, pointeurs_A(), codes_A));
            charge_font(d, "F.FNT");
            EXPECT_EQ(englabel->h, h + 10);
            EXPECT_STREQ(fontlabel, "F.FNT");
            desalloue_allocC();
            ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        }
    }
    desalloue_tab_font();
    EXPECT_EQ(englabel, &engmenu);
}

TEST_F(Fonts, LabelSettings)
{
    // Window 0 with 2 pixels a unit across and 3 up.
    select_fenetre_gfx(0);
    put_xutsys(0, 2.0);
    put_yutsys(0, 3.0);
    taillepix(36, 22);
    EXPECT_DOUBLE_EQ(hauteurlabel, 36);
    EXPECT_DOUBLE_EQ(espacelabel, 22);
    EXPECT_DOUBLE_EQ(largeurlabel, 22 - std::sqrt(22.0 * 22 + 36 * 36) / 88);
    tailletot(4, 3);
    EXPECT_DOUBLE_EQ(hauteurlabel, 12);
    EXPECT_DOUBLE_EQ(espacelabel, 6);
    EXPECT_DOUBLE_EQ(largeurlabel, 6 - 5 * 2.0 / 88);
    taillestr(4, 3);
    EXPECT_DOUBLE_EQ(hauteurlabel, 12);
    EXPECT_DOUBLE_EQ(largeurlabel, 6);
    EXPECT_DOUBLE_EQ(espacelabel, 6 + 5 * 2.0 / 88);
    char texte[] = "ab\\e2";
    taillemax(0, 4, 9, 1, 1, nullptr, texte);
    EXPECT_DOUBLE_EQ(espacelabel, 6);
    put_xutsys(0, 1.0);
    put_yutsys(0, 1.0);

    struct Italique {
        double angle, pente;
    } italiques[] = {{-M_PI / 4, -1}, {2 * M_PI / 3, std::tan(M_PI / 3)}, {M_PI / 2, 999999999.9},
                     {3 * M_PI / 2, 999999999.9}, {0.3, std::tan(0.3)}};
    for (auto [angle, pente] : italiques) {
        inclinitalic(angle);
        EXPECT_NEAR(slantlabel, pente, 1e-9) << angle;
    }
    text_mirror(1);
    EXPECT_EQ(mirorlabel, -1);
    text_mirror(0);
    EXPECT_EQ(mirorlabel, 1);
    inclinaison(M_PI / 6);
    EXPECT_DOUBLE_EQ(cosinuslabel, std::cos(M_PI / 6));
    EXPECT_DOUBLE_EQ(sinuslabel, 0.5);
    inclinaison(0);
    slantlabel = 0;

    struct Visible {
        const char* texte;
        const char* sortie;
        int e, i;
    } visibles[] = {{"10\\e3", "103", 1, 0}, {"x\\e2\\s+1", "x2+1", 1, 0}, {"a\\\\b", "a\\b", 0, 0},
                    {"a\\qb", "ab", 0, 0}, {"H\\i2O", "H2O", 0, 1}, {"ab\\", "ab", 0, 0}, {"", "", 0, 0}};
    for (const Visible& v : visibles) {
        char sortie[32];
        EXPECT_EQ(supp_caracteres_speciaux(v.texte, sortie), int(strlen(v.sortie))) << v.texte;
        EXPECT_STREQ(sortie, v.sortie);
        int e = -1, i = -1;
        EXPECT_EQ(test_caracteres_speciaux(v.texte, &e, &i), 0);
        EXPECT_EQ(e, v.e) << v.texte;
        EXPECT_EQ(i, v.i) << v.texte;
    }
    double lg = 0;
    longueurtexte("10\\e3", 2, 3, dir_.path().c_str(), "ISO.ASC", &lg);
    EXPECT_DOUBLE_EQ(lg, 18);
    EXPECT_STREQ(fontlabel, "ISO.ASC");
    int w = 0;
    largeurcar = 22;
    hauteurcar = 36;
    calc_larg_image(&w);
    EXPECT_EQ(w, 4);
    double r = 0;
    calc_lh_font(&r);
    EXPECT_DOUBLE_EQ(r, 22 / (1.8 * 36));
}

TEST_F(Fonts, CharacterSegmentsTurnWithTheText)
{
    select_fenetre_gfx(0);
    put_xut_min(0, 0);
    put_yut_min(0, 0);
    put_xutsys(0, 1.0);
    put_yutsys(0, 1.0);
    hauteurlabel = 36;
    largeurlabel = 20;  // one user unit a font unit: the width scale is l, not l + e
    slantlabel = 0;
    mirorlabel = 1;
    int n = 0;
    for (char c : {' ', '\t', char(255)}) {
        n = -7;
        EXPECT_EQ(get_car_tab(c, &n), nullptr);
        EXPECT_EQ(n, -7);
    }
    EXPECT_EQ(get_car_tab('A', nullptr), nullptr);
    inclinaison(0);
    double* droit = get_car_tab('A', &n);
    ASSERT_EQ(n, 3);
    EXPECT_DOUBLE_EQ(droit[3], 8);
    EXPECT_DOUBLE_EQ(droit[4], 35);
    EXPECT_DOUBLE_EQ(droit[9], 16);
    EXPECT_DOUBLE_EQ(droit[10], 7);
    // Turned by any angle: the same segments turned about the origin.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> angle(-M_PI, M_PI);
    for (int k = 0; k < 50; k++) {
        double a = angle(rng);
        inclinaison(a);
        int m = 0;
        double* s = get_car_tab('A', &m);
        ASSERT_EQ(m, 3);
        for (int i = 0; i < 3 * 2; i++) {
            double x = droit[3 * i], y = droit[3 * i + 1];
            EXPECT_NEAR(s[3 * i], x * std::cos(a) - y * std::sin(a), 1e-9);
            EXPECT_NEAR(s[3 * i + 1], x * std::sin(a) + y * std::cos(a), 1e-9);
        }
        freeC(s, unsigned(m) * 48);
    }
    inclinaison(0);
    freeC(droit, 3 * 48);
    // A character of many strokes grows its array beyond ten segments.
    double* b = get_car_tab('@', &n);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(n, 14);
    freeC(b, unsigned(n) * 48);
}

// Texts drawn in a window of the private X server, against strokes the test draws itself.
class Text : public Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        n_ = open_fenetre(100, 700, 100, 500);
        ASSERT_GT(n_, 0);
        select_fenetre_gfx(n_);
        sysattribut_tracer(0, 5, 0, 0, 0);
        sysclearall();
        // One user unit a pixel; one pixel a font unit.
        pixel_units(n_);
        hauteurlabel = 36;
        largeurlabel = espacelabel = 22;
        inclinaison(0);
        slantlabel = 0;
        mirorlabel = 1;
        settle();
        vide_ = grab(n_);
    }
    // Character c drawn stroke by stroke at user point (x, y), turned by the quarter turns q.
    void dessine(int c, int x, int y, int miroir = 1, int q = 0)
    {
        int g = get_xfen_g(n_), b = get_yfen_b(n_);
        for (const Trace& t : traces(engmenu, c))
            for (size_t i = 1; i < t.size(); i++) {
                auto place = [&](Pt p) {
                    int u = p.x, v = p.y * miroir;
                    for (int k = 0; k < q; k++)
                        std::tie(u, v) = std::make_pair(-v, u);
                    return Pt{g + x + u, b + y + v};
                };
                Pt a = place(t[i - 1]), z = place(t[i]);
                sysmove(a.x, a.y);
                sysdraw(z.x, z.y);
            }
    }
    int n_ = 0;
    std::vector<unsigned long> vide_;
};

TEST_F(Text, EscapesPlaceCharactersAsTheyShould)
{
    struct Morceau {
        char c;
        int dx, dy;
    };
    struct Cas {
        const char* texte;
        std::vector<Morceau> morceaux;
    } cas[] = {
        {"x\\e2\\s+1", {{'x', 0, 0}, {'2', 22, 11}, {'+', 44, 0}, {'1', 66, 0}}},
        {"a\\\\b", {{'a', 0, 0}, {'\\', 22, 0}, {'b', 44, 0}}},
        {"a\\qb", {{'a', 0, 0}, {'b', 22, 0}}},
        {"H\\i2O", {{'H', 0, 0}, {'2', 22, -11}, {'O', 44, -11}}},
        {"a b\\", {{'a', 0, 0}, {'b', 44, 0}}},
        {"Zorvan 0.9 {x|y} ~@#$%&*?", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        sysclearall();
        texte(40, 100, c.texte);
        auto vu = grab(n_);
        EXPECT_NE(vu, vide_);
        if (c.morceaux.empty()) {
            sysclearall();
            int n = 0;
            for (const char* p = c.texte; *p; p++, n++)
                dessine((unsigned char)*p, 40 + 22 * n, 100);
        } else {
            sysclearall();
            for (const Morceau& m : c.morceaux)
                dessine((unsigned char)m.c, 40 + m.dx, 100 + m.dy);
        }
        EXPECT_TRUE(grab(n_) == vu);
    }
    if (const char* garde = getenv("ZV_KEEP_SCREEN")) {
        sysclearall();
        hauteurlabel = 72;
        largeurlabel = espacelabel = 44;
        texte(10, 300, "ABCDEFGHIJKLM");
        texte(10, 220, "NOPQRSTUVWXYZ");
        texte(10, 140, "abcdefghijklm");
        texte(10, 60, "nopqrstuvwxyz");
        hauteurlabel = 36;
        largeurlabel = espacelabel = 22;
        texte(10, 20, "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\\\]^_`{|}~ x\\e2\\s+1");
        settle();
        zvtest::run_program({"import", "-display", server_->name(), "-window", "root", garde});
    }
}

TEST_F(Text, MirrorAndQuarterTurns)
{
    struct Cas {
        int miroir, quarts;
    } cas[] = {{-1, 0}, {1, 1}, {1, 2}, {-1, 3}};
    for (auto [miroir, quarts] : cas) {
        SCOPED_TRACE(miroir * 10 + quarts);
        sysclearall();
        mirorlabel = miroir;
        inclinaison(quarts * M_PI / 2);
        // Exact quarter turns, so that the strokes fall on whole pixels.
        cosinuslabel = std::round(cosinuslabel);
        sinuslabel = std::round(sinuslabel);
        texte(200, 200, "F");
        auto vu = grab(n_);
        sysclearall();
        dessine('F', 200, 200, miroir, quarts);
        EXPECT_TRUE(grab(n_) == vu);
    }
}

TEST_F(Text, ClippingKeepsStrokesInsideTheWindow)
{
    int g = get_xfen_g(n_), d = get_xfen_d(n_);
    // The window's right bound moved in by 200 pixels; a text across it.
    int bord = d - 200;
    put_xfen_d(n_, bord);
    std::string t(20, 'W');
    XWindowAttributes a;
    XGetWindowAttributes(peer_, xwindow(n_), &a);
    auto dehors = [&](const std::vector<unsigned long>& img) {
        int changes = 0;
        for (int y = 0; y < a.height; y++)
            for (int x = bord + 2; x < a.width; x++) {
                size_t i = size_t(y) * size_t(a.width) + size_t(x);
                changes += img[i] != vide_[i];
            }
        return changes;
    };
    gere_clipping(1);
    texte(bord - g - 100, 150, t.c_str());
    auto avec = grab(n_);
    gere_clipping(0);
    EXPECT_NE(avec, vide_);
    EXPECT_EQ(dehors(avec), 0);
    sysclearall();
    texte(bord - g - 100, 150, t.c_str());
    EXPECT_GT(dehors(grab(n_)), 0);
    put_xfen_d(n_, d);
}

TEST_F(Text, OneCharacterInAButton)
{
    // Two buttons alike: the character in one, its strokes drawn by the test in the other.
    Widget w[2] = {};
    int nobou[2] = {};
    for (int k = 0; k < 2; k++) {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = 1;
        b.attrib = 17;
        b.x = 20 + 120 * k;
        b.y = 20;
        b.largeur = 80;
        b.hauteur = 80;
        b.fen_mere = get_nofen_systeme(n_);
        ASSERT_EQ(grx_cree_bouton(&b), 0);
        nobou[k] = b.nobou;
        w[k] = grx_recup_objet_bout(b.nobou);
        ASSERT_NE(w[k], nullptr);
    }
    auto pixels = [&](int k) {
        settle();
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(w[k]), &a);
        XImage* im = XGetImage(peer_, XtWindow(w[k]), 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        std::vector<unsigned long> v;
        for (int y = 0; im && y < a.height; y++)
            for (int x = 0; x < a.width; x++)
                v.push_back(XGetPixel(im, x, y));
        if (im)
            XDestroyImage(im);
        return v;
    };
    auto vide = pixels(0);
    ASSERT_EQ(pixels(1), vide);
    select_bouton(nobou[0]);
    // Settings a text left behind: the character ignores them and leaves them reset.
    inclinaison(1.0);
    slantlabel = 0.7;
    mirorlabel = -1;
    filllabel = 0;
    texte_caractere_bouton(10, 20, 44, 72, 'K');
    auto vu = pixels(0);
    EXPECT_NE(vu, vide);
    EXPECT_EQ(cosinuslabel, 1.0);
    EXPECT_EQ(sinuslabel, 0.0);
    EXPECT_EQ(slantlabel, 0.0);
    EXPECT_EQ(mirorlabel, 1);
    EXPECT_EQ(filllabel, 1);
    // The strokes of 'K' at two pixels a font unit.
    select_bouton(nobou[1]);
    for (const Trace& t : traces(engmenu, 'K'))
        for (size_t i = 1; i < t.size(); i++) {
            sysmove_bouton(10 + 2 * t[i - 1].x, 20 + 2 * t[i - 1].y);
            sysdraw_bouton(10 + 2 * t[i].x, 20 + 2 * t[i].y);
        }
    EXPECT_TRUE(pixels(1) == vu);
}

}  // namespace
