// Wildcard patterns, '|'-separated words and lists of strings.
#include "ba_alloc_test.h"
#include "ba_str.h"

#include "bd_loc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Patterns and lists take their blocks from the tracked allocator; every test checks that all of
// them come back.
class PatTest : public batest::TrackedAlloc {
protected:

    // Does the pattern find the line (flag 0), with the match's start offset.
    static bool trouve(const char* motif, const std::string& ligne, int* decalage = nullptr)
    {
        std::string l = ligne;
        char* r = match(motif, l.data());
        if (r && decalage)
            *decalage = static_cast<int>(r - l.data());
        return r != nullptr;
    }

    static std::string kinds(const token* t)
    {
        std::string s;
        for (; t; t = t->next)
            s += t->tok;
        return s;
    }

};

TEST_F(PatTest, CompileShapes)
{
    const struct {
        const char* motif;
        const char* kinds;  // "" for an invalid pattern
    } cases[] = {
        {"a+", "L*L"},  {"ab*c", "L*LL"}, {"^a.$", "^L.$"}, {"[a-c]x", "[L"},  {"[^0-9]", "!"},
        {"\\*a", "LL"}, {"a\\", "LL"},    {"x", "L"},       {"+a", ""},        {"*a", ""},
        {"x$y", ""},    {"a^", ""},       {"", ""},         {"^*", ""},        {"a**", ""},
        {"a+*", ""},    {"a$*", ""},      {"\na", ""},      {"ab\ncd", "LL"}, {"a*+", ""},
    };
    for (const auto& c : cases) {
        token* t = makepat(c.motif, '\0');
        EXPECT_EQ(kinds(t), c.kinds) << c.motif;
        unmakepat(t);
    }
    // Compilation stops at the delimiter.
    token* t = makepat("ab/cd", '/');
    EXPECT_EQ(kinds(t), "LL");
    unmakepat(t);
    EXPECT_EQ(makepat("/ab", '/'), nullptr);
    // '+' copies the set, so each token frees a set of its own.
    t = makepat("[ab]+", '\0');
    ASSERT_EQ(kinds(t), "[*[");
    EXPECT_NE(t->bitmap, t->next->next->bitmap);
    unmakepat(t);
}

TEST_F(PatTest, Matching)
{
    const struct {
        const char* motif;
        const char* ligne;
        int decalage;  // -1: no match
    } cases[] = {
        {"[a-c]", "a", 0},       {"[a-c]", "b", 0},     {"[a-c]", "d", -1},  {"[c-a]", "b", 0},
        {"[-a]", "-", 0},        {"[-a]", "a", 0},      {"[a-]", "-", 0},    {"[a-]", "b", -1},
        {"[^0-9]", "12x", 2},    {"[^0-9]", "123", -1}, {"\\t", "a\tb", 1},  {"\\x41", "zA", 1},
        {"\\101", "zA", 1},      {"\\S", "a b", 1},     {"\\.", "ab.c", 2},  {".", "\n", -1},
        {"a.c", "xabc", 1},      {"^ab", "xab", -1},    {"^ab", "abx", 0},   {"b$", "ab", 1},
        {"b$", "ab\n", 1},       {"b$", "abc", -1},     {"a*b", "aaab", 0},  {"xa*b", "yxb", 1},
        {"a+b", "b", -1},        {"a+b", "caab", 1},    {"ab", "AB", -1},    {"[\\x41-C]", "B", 0},
        {"[a\\]]", "]", 0},     {"[", "x", -1},        {"^$", "a", -1},     {"$", "a", -1},
    };
    for (const auto& c : cases) {
        int decalage = -1;
        const bool ok = trouve(c.motif, c.ligne, &decalage);
        EXPECT_EQ(ok ? decalage : -1, c.decalage) << c.motif << " on " << c.ligne;
    }
}

TEST_F(PatTest, EmptyLineAndMatchEnd)
{
    char vide[] = "";
    for (const char* motif : {"^$", "^", "$"}) {
        token* t = makepat(motif, '\0');
        EXPECT_EQ(matchs(vide, t, 0), vide) << motif;
        unmakepat(t);
    }
    for (const char* motif : {"a*", ".*", "a"}) {
        token* t = makepat(motif, '\0');
        EXPECT_EQ(matchs(vide, t, 0), nullptr) << motif;
        unmakepat(t);
    }
    // With the flag, the last character of the leftmost, longest closure.
    char ligne[] = "xaaay";
    token* t = makepat("a+", '\0');
    EXPECT_EQ(matchs(ligne, t, 0), ligne + 1);
    EXPECT_EQ(matchs(ligne, t, 1), ligne + 3);
    EXPECT_EQ(amatch(ligne + 2, t, ligne), ligne + 3);
    EXPECT_EQ(amatch(ligne, t, ligne), nullptr);
    unmakepat(t);
    // An empty match gives its start position.
    t = makepat("z*", '\0');
    EXPECT_EQ(amatch(ligne + 2, t, ligne), ligne + 2);
    unmakepat(t);
    EXPECT_EQ(matchs(ligne, nullptr, 0), nullptr);
}

TEST_F(PatTest, OneToken)
{
    char ligne[] = "ab";
    token* t = makepat("^a", '\0');
    char* c = ligne;
    EXPECT_EQ(omatch(&c, t, ligne), 1);  // start of line: no advance
    EXPECT_EQ(c, ligne);
    EXPECT_EQ(omatch(&c, t->next, ligne), 2);
    EXPECT_EQ(c, ligne + 1);
    EXPECT_EQ(omatch(&c, t->next, ligne), 0);
    EXPECT_EQ(omatch(&c, t, ligne), 0);
    unmakepat(t);
    t = makepat("a$", '\0');
    c = ligne + 2;  // at the end only '$' matches
    EXPECT_EQ(omatch(&c, t, ligne), 0);
    EXPECT_EQ(omatch(&c, t->next, ligne), 1);
    unmakepat(t);
}

// Accented bytes (unsigned in this build) are plain characters: they match themselves, never an
// ASCII letter sharing their low seven bits.
TEST_F(PatTest, AccentedBytes)
{
    const struct {
        const char* motif;
        const char* ligne;
        bool trouve;
    } cases[] = {
        {"\xE9t\xE9", "\xE9t\xE9.DAT", true},  // "été"
        {"[\xE9]", "i", false},                // 0xE9 and 'i' share their low seven bits
        {"[\xE9]", "\xE9", true},
        {"[^\xE9]", "\xE9", false},
        {"[^\xE9]", "i", true},
        {"[\xE0-\xFC]", "\xE7", true},  // "à-ü" holds "ç"
        {"[\xE0-\xFC]", "g", false},
        {"[\xFC-\xE0]", "\xF6", true},
        {"^[^\xE0-\xFC]*$", "plain", true},
        {"^[^\xE0-\xFC]*$", "caf\xE9", false},
        {"\\xE9", "\xE9", true},
        {"\\351", "\xE9", true},
        {"\xC3\xA9", "caf\xC3\xA9", true},  // UTF-8 "é" as two literal bytes
        {".", "\xFF", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trouve(c.motif, c.ligne), c.trouve) << c.motif << " on " << c.ligne;
}

TEST_F(PatTest, Wildcards)
{
    const struct {
        const char* joker;
        const char* motif;
    } conversions[] = {
        {"*.DAT", ".*\\.DAT$"},   {"A?C*", "^A.C.*$"},      {"[!a]*", "^[^a].*$"},
        {"a!b", "^a\\!b$"},       {"x$(y)+z", "^x\\$\\(y\\)\\+z$"}, {"a^|b", "^a\\^\\|b$"},
        {"", "^$"},               {"*", ".*$"},
    };
    for (const auto& c : conversions) {
        char motif[BA_STR_TAMPON];
        EXPECT_EQ(convert_pattern4grep(c.joker, motif), 0);
        EXPECT_STREQ(motif, c.motif) << c.joker;
    }

    const struct {
        const char* joker;
        const char* nom;
        int choisi;
    } selections[] = {
        {"*.DAT", "PART.DAT", 1},      {"*.dat", "PART.DAT", 0},  {"*.DAT", "PART.DATA", 0},
        {"*.DAT", "PARTXDAT", 0},      {"A?C*", "A1C.X", 1},      {"A?C*", "XA1C", 0},
        {"[!a]*", "abc", 0},           {"[!a]*", "bcd", 1},       {"P*T.*", "PART.DAT", 1},
        {"MSG_*.DAT", "MSG_CALC.DAT", 1}, {"*\xE9*", "caf\xE9.TXT", 1}, {"*\xE9*", "cafi.TXT", 0},
        {"[\xE0-\xFC]*", "\xE9t\xE9", 1}, {"[\xE0-\xFC]*", "ete", 0}, {"a(1).x", "a(1).x", 1},
    };
    for (const auto& c : selections) {
        char motif[BA_STR_TAMPON];
        convert_pattern4grep(c.joker, motif);
        std::string nom = c.nom;
        EXPECT_EQ(select_file_jocker(nom.data(), motif), c.choisi) << c.joker << " on " << c.nom;
    }
}

// A wildcard longer than a 256-byte buffer can hold is cut, never written past it.
TEST_F(PatTest, LongWildcardStaysInBuffer)
{
    const std::string joker(400, '*');
    std::vector<char> motif(BA_STR_TAMPON + 64, '#');
    convert_pattern4grep(joker.c_str(), motif.data());
    const size_t n = strlen(motif.data());
    EXPECT_LE(n, 255u);
    EXPECT_EQ(motif[n - 1], '$');
    EXPECT_EQ(motif[BA_STR_TAMPON], '#');
    // Cut at a whole piece: the pattern still compiles.
    std::string nom = "anything";
    EXPECT_EQ(select_file_jocker(nom.data(), motif.data()), 1);

    const std::string escapes(300, '.');
    convert_pattern4grep(escapes.c_str(), motif.data());
    EXPECT_LE(strlen(motif.data()), 255u);
    token* t = makepat(motif.data(), '\0');  // no lone backslash at the end
    EXPECT_NE(t, nullptr);
    unmakepat(t);
}

// When memory runs out part-way, makepat gives null and returns every block it took.
TEST_F(PatTest, CompileOutOfMemory)
{
    desalloue_allocC();
    // One increment and no room to grow.
    ASSERT_EQ(alloue_allocC(MAXLOC_MIN, 2), 0);
    ETAT_ALLOC vide{};
    lit_etat_allocC(&vide);
    int echecs = 0;
    int reussites = 0;
    for (unsigned reste = 0; reste <= 400; reste += 8) {
        ETAT_ALLOC e{};
        lit_etat_allocC(&e);
        void* bouche = mallocC(e.reste - reste);
        ASSERT_NE(bouche, nullptr);
        ETAT_ALLOC avant{};
        lit_etat_allocC(&avant);
        token* t = makepat("ab[c-e]+f.*g", '\0');
        if (t) {
            ++reussites;
            EXPECT_EQ(kinds(t), "LL[*[L*.L");
            unmakepat(t);
        } else {
            ++echecs;
        }
        ETAT_ALLOC apres{};
        lit_etat_allocC(&apres);
        EXPECT_EQ(apres.reste, avant.reste) << reste;
        EXPECT_EQ(apres.nb_trous, avant.nb_trous) << reste;
        freeC(bouche, e.reste - reste);
    }
    EXPECT_GT(echecs, 1);
    EXPECT_GT(reussites, 0);
    desalloue_allocC();
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    lit_etat_allocC(&debut_);
}

TEST_F(PatTest, Words)
{
    char texte[] = "|ab|cd||e";
    char* curseur = texte;
    char mot[BA_STR_TAMPON];
    const struct {
        const char* mot;
        int fin;
    } attendus[] = {{"ab", 0}, {"cd", 0}, {"", 0}, {"e", 1}};
    for (const auto& a : attendus) {
        EXPECT_EQ(mot_suivant(mot, &curseur), a.fin);
        EXPECT_STREQ(mot, a.mot);
    }
    EXPECT_EQ(curseur, nullptr);
    EXPECT_EQ(mot_suivant(mot, &curseur), 1);
    EXPECT_STREQ(mot, "");

    // A word longer than the buffer is cut at 255 characters.
    std::string longue = "|" + std::string(600, 'w') + "|x";
    curseur = longue.data();
    std::vector<char> grand(BA_STR_TAMPON + 16, '#');
    EXPECT_EQ(mot_suivant(grand.data(), &curseur), 0);
    EXPECT_EQ(strlen(grand.data()), 255u);
    EXPECT_EQ(grand[BA_STR_TAMPON], '#');
    EXPECT_EQ(mot_suivant(grand.data(), &curseur), 1);
    EXPECT_STREQ(grand.data(), "x");
}

TEST_F(PatTest, StringLists)
{
    LISTE_CHAINE l;
    EXPECT_EQ(init_liste_chaine(80, &l), 0);
    EXPECT_EQ(l.nc, 0);
    EXPECT_EQ(l.lc, nullptr);

    const char* formats[] = {"A4", "A3", "", "A0 portrait"};
    for (const char* f : formats) {
        std::string t = f;
        EXPECT_EQ(ajoute_liste_chaine(t.data(), &l), 0);
    }
    ASSERT_EQ(l.nc, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(l.lc[i], formats[i]);

    // 100 characters in strings of 80 bytes: 79 kept, and the caller's text cut as well.
    std::string longue(100, 'z');
    ajoute_liste_chaine(longue.data(), &l);
    ASSERT_EQ(l.nc, 5);
    EXPECT_EQ(strlen(l.lc[4]), 79u);
    EXPECT_EQ(strlen(longue.c_str()), 79u);
    std::string juste(79, 'y');  // exactly fits
    ajoute_liste_chaine(juste.data(), &l);
    EXPECT_EQ(std::string(l.lc[5]), std::string(79, 'y'));

    EXPECT_EQ(desalloue_liste_chaine(&l), 0);
    EXPECT_EQ(l.taille, 0);
    EXPECT_EQ(l.nc, 0);
    EXPECT_EQ(l.lc, nullptr);
    // A list of size 0 takes nothing and frees nothing.
    std::string t = "x";
    ajoute_liste_chaine(t.data(), &l);
    EXPECT_EQ(l.nc, 0);
    desalloue_liste_chaine(&l);

    EXPECT_EQ(alloue_liste_chaine(16, 3, &l), 0);
    ASSERT_EQ(l.nc, 3);
    EXPECT_EQ(l.taille, 16);
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(l.lc[i], "");
    strcpy(l.lc[1], "1:50");
    t = "1:100";
    ajoute_liste_chaine(t.data(), &l);
    ASSERT_EQ(l.nc, 4);
    EXPECT_STREQ(l.lc[1], "1:50");
    EXPECT_STREQ(l.lc[3], "1:100");
    desalloue_liste_chaine(&l);

    alloue_liste_chaine(16, 0, &l);
    EXPECT_EQ(l.nc, 0);
    desalloue_liste_chaine(&l);
}

}  // namespace
