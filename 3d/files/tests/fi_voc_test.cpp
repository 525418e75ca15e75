// The catalogue vocabulary against its tables, disc names, the register's bounds, the lock raced
// by two forked processes, and the listing of a real directory.
#include "fi_voc.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "fi_int.h"
#include "fi_test.h"

namespace {

namespace fs = std::filesystem;

TEST(Vocabulary, DiscNames)
{
    // A disc name is "!" or, when compressed, "@", then a two-letter family, "_", at most four
    // characters of the name and a number of at least three digits. Characters other than letters
    // become "_", so "A-B" with 7 gives "!OU_A_B.007"; case is kept. Code 22 has no family of its
    // own and gets XX.
    const struct {
        const char* nom;
        int indice, type, compresse;
        const char* disc;
    } cases[] = {
        {"A-B", 7, 44, 0, "!OU_A_B.007"},     {"FRAISE", 2, 44, 1, "@OU_FRAI.002"},
        {"ab c", 12, 5, 0, "!TE_ab_c.012"},   {"X", 1000, 308, 0, "!IC_X.1000"},
        {"", 3, 402, 0, "!FO_.003"},          {"Z", 99, 22, 0, "!XX_Z.099"},
        {"M", 4, 2, 0, "!MT_M.004"},          {"N", 5, 541, 0, "!MC_N.005"},
        {"Q", 6, 142, 0, "!FI_Q.006"},        {"P", 8, 304, 0, "!QK_P.008"},
        {"E", 9, 301, 0, "!EL_E.009"},        {"T", 10, 40, 0, "!TE_T.010"},
        {"\xe9t\xe9", 11, 302, 0, "!AS__t_.011"},
    };
    for (const auto& c : cases) {
        char n[40], d[CAT_TAILLE_NOM_DISC];
        strcpy(n, c.nom);
        EXPECT_EQ(format_new(n, c.indice, c.type, c.compresse, d), 0);
        EXPECT_STREQ(d, c.disc) << c.nom;
        // The check wants exactly three digits, so "!IC_X.1000" can be built but is not
        // recognised.
        EXPECT_EQ(verif_nom_disc(d), c.indice < 1000 ? 1 : 0) << d;
    }
    // Each entry breaks one part of the pattern: a path separator, the first character, the case
    // of the family, the second separator, the length of the name (five letters), or the number
    // (two digits, four, none, or not a digit).
    const char* refuses[] = {"!OU_A/B.002", "!../A.002", "#OU_A.002", "!ou_A.002", "!OU-A.002",
                             "!OU_ABCDE.002", "!OU_A.02", "!OU_A.0021", "!OU_A", "", "@OU_A.00x"};
    for (const char* r : refuses)
        EXPECT_EQ(verif_nom_disc(r), 0) << r;
}

TEST(Vocabulary, FamiliesOfEveryCode)
{
    // Families written out independently from the table of families.
    auto famille = [](int t, bool appart) {
        if (t >= 44 && t <= 61) return 1;
        if ((t >= 3 && t <= 17) || t == 21 || (t >= 31 && t <= 35)) return 40;
        // Codes 22 and 23 are the one difference between the two functions: they belong to family
        // 40 when membership is asked, but recup_type_comm gives them 0.
        if (appart && (t == 22 || t == 23)) return 40;
        if ((t >= 103 && t <= 118) || (t >= 120 && t <= 126)) return 140;
        if ((t >= 203 && t <= 208) || (t >= 210 && t <= 212) || t == 220 || t == 221) return 300;
        if (t >= 401 && t <= 410) return 400;
        if ((t >= 153 && t <= 157) || (t >= 503 && t <= 507)) return 540;
        // These codes are families by themselves; 41, for instance, is not part of family 40.
        for (int s : {2, 41, 42, 101, 102, 141, 201, 202, 241, 301, 302, 303, 304, 305, 306, 307, 308, 501, 502})
            if (t == s) return t;
        return 0;
    };
    // The range runs past both ends of the table and through its gaps, such as 18, 119 and 209,
    // which must give 0.
    for (int t = -5; t <= 700; ++t) {
        EXPECT_EQ(recup_type_comm(t), famille(t, false)) << t;
        for (int f : {1, 2, 40, 140, 300, 301, 400, 540})
            EXPECT_EQ(appart_type_comm(f, t), famille(t, true) == f ? 1 : 0) << f << " " << t;
    }
    EXPECT_EQ(recup_type_comm(22), 0);
    EXPECT_EQ(appart_type_comm(40, 22), 1);
}

TEST(Vocabulary, CataloguesTitlesIconsAndDirectories)
{
    const struct {
        int type;
        int r;
        const char *cat, *titre;
    } cats[] = {
        {2, 0, "TECHNIC.CAT", "GRELIPON : CATALOGUE TECHNIQUE"},
        {540, 0, "TECHNIC.CAT", "GRELIPON : CATALOGUE TECHNIQUE"},
        {301, 0, "ELEM.CAT", "GRELIPON : CATALOGUE GEOMETRIE"},
        {304, 0, "PROGQK.CAT", "GRELIPON : CATALOGUE Q.K."},
        {308, 0, "ICON.CAT", "GRELIPON : CATALOGUE GEOMETRIE"},
        {405, 0, "FORME.CAT", "GRELIPON : CATALOGUE FORME"},
        {18, 1, "", ""},
        {999, 1, "", ""},
    };
    for (const auto& c : cats) {
        // Both buffers start as "x" to show that an unknown code such as 18 returns 1 and also
        // empties the text.
        char n[80] = "x", t[80] = "x";
        EXPECT_EQ(recup_nom_cat(c.type, n), c.r);
        EXPECT_EQ(recup_nom_prod(c.type, t), c.r);
        EXPECT_STREQ(n, c.cat) << c.type;
        EXPECT_STREQ(t, c.titre) << c.type;
    }
    // A code without a default icon still returns 0, with an empty name. Neighbours in a family
    // can differ: 405 has an icon and 407 has none.
    const struct {
        int type;
        const char* icone;
    } icones[] = {{405, "FORME 5"}, {407, ""}, {50, "TOOL 1"}, {2, "MAT 1"}, {22, ""}, {120, "TECH 6"},
                  {210, "TECH 2"}, {304, "CNC"}, {308, ""}, {41, ""}, {42, "FILT 1"}};
    for (const auto& c : icones) {
        char n[40] = "x";
        EXPECT_EQ(get_icone_defaut(c.type, n), 0);
        EXPECT_STREQ(n, c.icone) << c.type;
    }
    // Directory numbers do not follow the families: 125 and 126 are both in family 140, but 126
    // gets 0. Likewise 419 gets 2 although it has no family.
    const struct {
        int type, rep;
    } reps[] = {{1, 9}, {2, 9}, {44, 9}, {202, 9}, {3, 3}, {21, 3}, {42, 3}, {125, 3}, {300, 3}, {301, 1},
                {302, 6}, {303, 22}, {304, 22}, {305, 7}, {306, 20}, {307, 24}, {308, 11}, {419, 2},
                {420, 0}, {126, 0}, {0, 0}};
    for (const auto& c : reps)
        EXPECT_EQ(type_repertoire(c.type), c.rep) << c.type;
}

TEST(Vocabulary, PositionsAndCycleNumbers)
{
    // Case is ignored and the search starts at n. Leading blanks do not count: in " abcabc " the
    // first "c" is at 2, not 3. An empty pattern matches at the start position, but only inside
    // the text, so 3 in "ABC" gives -1, as does a negative start.
    const struct {
        const char *s1, *s2;
        int n, pos;
    } cases[] = {{" abcabc ", "c", 0, 2}, {"ABCABC", "c", 3, 5}, {"ABC", "", 1, 1}, {"ABC", "", 3, -1},
                 {"ABC", "D", 0, -1}, {"ABC", "A", -1, -1}, {"", "", 0, -1}};
    for (const auto& c : cases) {
        char a[40], b[40];
        strcpy(a, c.s1);
        strcpy(b, c.s2);
        EXPECT_EQ(strpos(a, b, c.n), c.pos) << c.s1 << "/" << c.s2 << "/" << c.n;
    }
    // Some cycle numbers fold onto one of their group, in place: 108, 109 and 110 become 105.
    // Others, such as 107 and 206, stay as they are, and the return is 0 either way.
    const int de[][2] = {{108, 105}, {109, 105}, {110, 105}, {204, 203}, {205, 203}, {208, 203},
                         {211, 210}, {107, 107}, {206, 206}};
    for (const auto& c : de) {
        int v = c[0];
        EXPECT_EQ(corrige_nocyc(&v), 0);
        EXPECT_EQ(v, c[1]);
    }
}

// The whole register through its record transfer.
std::string registre()
{
    // The arrays match the register's bounds: seven integers, one double and five texts of 40
    // bytes, 236 bytes in all. A change to any slot shows in the returned string.
    int32_t l[7];
    double d[1];
    char s[5][40];
    enr_dir b{l, d, s, nullptr};
    transfert_registre_buf(&b);
    return std::string(reinterpret_cast<char*>(l), sizeof l) + std::string(reinterpret_cast<char*>(d), 8) +
           std::string(&s[0][0], sizeof s);
}

TEST(Register, IndicesOutOfRangeChangeNothing)
{
    raz_registre();
    put_registre_long(3, 42);
    put_registre_double(0, 1234.9);
    put_registre_ch40(4, std::string(60, 'w').c_str());
    // Taken after the valid writes, so the comparison below shows that no refused call touched a
    // slot.
    const std::string avant = registre();
    int32_t v = 5;
    double d = 5;
    char s[40] = "keep";
    // The first index past each end is tried: 7 for integers, 1 for doubles and 5 for texts.
    EXPECT_EQ(put_registre_long(7, 1), 1);
    EXPECT_EQ(put_registre_long(-1, 1), 1);
    EXPECT_EQ(put_registre_double(1, 1), 1);
    EXPECT_EQ(put_registre_ch40(5, "x"), 1);
    EXPECT_EQ(put_registre_ch40(-1, "x"), 1);
    EXPECT_EQ(get_registre_long(7, &v), 1);
    EXPECT_EQ(get_registre_double(1, &d), 1);
    EXPECT_EQ(get_registre_ch40(5, s), 1);
    EXPECT_EQ(registre(), avant);
    // A refused read leaves the caller's variable alone, so the return code must be checked.
    EXPECT_EQ(v, 5);
    EXPECT_STREQ(s, "keep");
    EXPECT_EQ(get_registre_double(0, &d), 0);
    // Doubles are stored without their fraction: 1234.9 comes back as 1234.
    EXPECT_EQ(d, 1234.0);
    EXPECT_EQ(get_registre_ch40(4, s), 0);
    EXPECT_EQ(std::string(s), std::string(39, 'w'));
    EXPECT_EQ(get_registre_long(3, &v), 0);
    EXPECT_EQ(v, 42);
}

// The lock file acces.tmp is made in the directory named by adr_dir, so the fixture points that
// global at its private directory.
class Verrou : public fitest::Dir {
protected:
    void SetUp() override
    {
        fitest::Dir::SetUp();
        snprintf(adr_dir, sizeof adr_dir, "%s", dir_.c_str());
    }
};

TEST_F(Verrou, SecondTakerIsRefusedUntilGivenBack)
{
    // Here 1 means taken and 0 refused, the reverse of the 0 for success used by most catalogue
    // calls.
    ASSERT_EQ(prend_acces_cat(), 1);
    EXPECT_TRUE(fs::exists(dir_ / "acces.tmp"));
    // The lock does not count its holder's calls: the same process is refused too.
    EXPECT_EQ(prend_acces_cat(), 0);
    EXPECT_EQ(libere_acces_cat(), 0);
    EXPECT_FALSE(fs::exists(dir_ / "acces.tmp"));
    EXPECT_EQ(prend_acces_cat(), 1);
    libere_acces_cat();
    // A missing directory gives the same 0 as a held lock, so a loop that retries until it gets 1
    // would not end. The lock is given back first because its path depends on adr_dir.
    snprintf(adr_dir, sizeof adr_dir, "%s", (dir_ / "none").c_str());
    EXPECT_EQ(prend_acces_cat(), 0);
}

// Two processes each add 1 to a counter file 200 times under the lock, reading, pausing and
// writing back: without exclusion updates would be lost.
TEST_F(Verrou, TwoProcessesNeverHoldItTogether)
{
    const fs::path compteur = dir_ / "COUNT";
    fitest::ecrit(compteur, "0");
    const int tours = 200;
    pid_t enfants[2];
    for (pid_t& p : enfants) {
        // The children inherit adr_dir and so compete for the same lock file.
        p = fork();
        ASSERT_GE(p, 0);
        if (p == 0) {
            for (int i = 0; i < tours; ++i) {
                while (!prend_acces_cat())
                    usleep(50);
                // The read and the write back must sit under one hold of the lock; the pause
                // between them widens the gap in which another process could slip in.
                int v = std::stoi(fitest::lit(compteur));
                usleep(20);
                fitest::ecrit(compteur, std::to_string(v + 1));
                libere_acces_cat();
            }
            // Leaving with _exit keeps the child from forking again, running the rest of the test
            // or removing the directory in TearDown.
            _exit(0);
        }
    }
    for (pid_t p : enfants) {
        int status = -1;
        // Both children must have ended before the counter is read, or the total could fall short
        // of 400.
        ASSERT_EQ(waitpid(p, &status, 0), p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(fitest::lit(compteur), std::to_string(2 * tours));
    EXPECT_FALSE(fs::exists(dir_ / "acces.tmp"));
}

TEST_F(Verrou, ListingOfADirectory)
{
    for (const char* n : {"B.DAT", "A.DAT", "C.TXT"})
        fitest::ecrit(dir_ / n, "x");
    // Its name matches the DAT extension, yet it must not be listed: only files count.
    fs::create_directory(dir_ / "SUB.DAT");
    const struct {
        const char* ext;
        // An empty extension and "*" both select every file; one that matches nothing gives an
        // empty list and still returns 0.
        std::vector<std::string> noms;
    } cases[] = {{"DAT", {"A.DAT", "B.DAT"}}, {"", {"A.DAT", "B.DAT", "C.TXT"}}, {"*", {"A.DAT", "B.DAT", "C.TXT"}}, {"XYZ", {}}};
    for (const auto& c : cases) {
        LISTE_CHAINE l;
        char r[256], e[8];
        snprintf(r, sizeof r, "%s", dir_.c_str());
        strcpy(e, c.ext);
        EXPECT_EQ(fi_catalogue_fichier_general(r, e, &l), 0);
        std::vector<std::string> vus;
        for (int i = 0; i < l.nc; ++i)
            vus.emplace_back(l.lc[i]);
        // In the order the directory gives them.
        std::sort(vus.begin(), vus.end());
        EXPECT_EQ(l.taille, 80);
        EXPECT_EQ(vus, c.noms) << c.ext;
        // Each call fills a new list that the caller must release; the names were copied into vus
        // before that.
        desalloue_liste_chaine(&l);
    }
}

}  // namespace
