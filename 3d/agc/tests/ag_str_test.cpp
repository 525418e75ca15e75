// The interface's string, expression and text-file helpers: texts from tables of cases, numbers
// formatted and read back, expressions against values computed here, and text files written
// through the interface and read back from disk.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <string>

#include "agc.h"
#include "ba_clc.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_loc.h"
#include "bd_unx.h"
#include "zvtest.h"

namespace {

// Exercises the text helpers on local buffers, the calculator through a fixture that builds its
// state, and the file helpers in a temporary directory. The expected values are literals or come
// from the C library, so the helpers aren't checked only against each other.
TEST(InterfaceTextes, SearchTrimCapitalsAndLists)
{
    struct Pos {
        const char *motif, *texte;
        int debut, attendu;
    };
    // Positions count from 0 and the start itself is included: "AB" in "ABAB" from 1 passes over
    // the match at 0 and gives 2, while "D" from 3 gives 3. A pattern longer than the text gives
    // -1.
    for (const Pos& c : {Pos{"BC", "ABCD", 0, 1}, Pos{"X", "ABCD", 0, -1}, Pos{"AB", "ABAB", 1, 2},
                         Pos{"D", "ABCD", 3, 3}, Pos{"ABCDE", "ABCD", 0, -1}})
        EXPECT_EQ(ags_str_pos(c.motif, c.texte, c.debut), c.attendu) << c.motif << " in " << c.texte;

    struct Trim {
        const char *source, *attendu;
    };
    for (const Trim& c : {Trim{"  a b  ", "a b"}, Trim{"", ""}, Trim{"   ", ""}, Trim{"x", "x"}}) {
        char t[64];
        std::snprintf(t, sizeof t, "%s", c.source);
        // Trimmed once in place and once into another buffer, since source and destination may be
        // the same. Inner blanks stay.
        ags_str_trim(t, t);
        EXPECT_STREQ(t, c.attendu);
        char u[64];
        ags_str_trim(u, c.source);
        EXPECT_STREQ(u, c.attendu);
    }
    char t[] = "abc Def 9z";
    ags_str_upr(t);
    EXPECT_STREQ(t, "ABC DEF 9Z");
    char b[16] = "ab";
    // The 6 is the final width, not the number of blanks added: two letters gain four blanks.
    ags_str_blanc(b, 6);
    EXPECT_STREQ(b, "ab    ");

    struct Liste {
        int n;
        const char* liste;
        int attendu;
    };
    for (const Liste& c : {Liste{83, "81,83,87", 1}, Liste{84, "81,83,87", 0}, Liste{81, "81", 1}, Liste{1, "", 0}})
        EXPECT_EQ(ags_int_in(c.n, c.liste), c.attendu) << c.n << " in " << c.liste;

    char a0[] = "zvcam", a1[] = "-e", a2[] = "PIECE", a3[] = "-dDEBUG";
    char* argv[] = {a0, a1, a2, a3};
    char v[TAILLE_VALEUR_ARGV];
    // An option's value may be the next argument, as with "-e", or be attached to it, as with
    // "-dDEBUG".
    EXPECT_EQ(ags_extract_argv(4, argv, "-e", v), 1);
    EXPECT_STREQ(v, "PIECE");
    EXPECT_EQ(ags_extract_argv(4, argv, "-d", v), 1);
    EXPECT_STREQ(v, "DEBUG");
    EXPECT_EQ(ags_extract_argv(4, argv, "-r", v), 0);
    // The buffer still held "DEBUG" from the call before, so an absent option must empty it.
    EXPECT_STREQ(v, "");
}

TEST(InterfaceTextes, NumbersFormattedAndReadBack)
{
    // The locale decides the decimal separator that snprintf writes in the expected text. The
    // setting is process-wide and isn't restored here.
    std::setlocale(LC_NUMERIC, "C");
    // The last value, 1000000.2500, fills the 12 characters exactly; the others are padded on the
    // left.
    for (double x : {0.0, 1.5, -12.125, 3.14159265, 1e6 + 0.25}) {
        char t[64];
        ASSERT_EQ(ags_str_ftoa(t, x, 12, 4), 1);
        EXPECT_EQ(std::strlen(t), 12u);
        char attendu[64];
        std::snprintf(attendu, sizeof attendu, "%12.4f", x);
        EXPECT_STREQ(t, attendu);
        double y = -1;
        ASSERT_EQ(ags_str_atof(t, &y), 1);
        // Four decimals round by at most half of the last one, hence 5e-5: 3.14159265 comes back
        // as 3.1416.
        EXPECT_NEAR(y, x, 5e-5);
    }
    char mauvais[] = "12a";
    double y = 7;
    // Trailing characters after a valid number make the whole text refused.
    EXPECT_EQ(ags_str_atof(mauvais, &y), 0);
}

// The calculator reads its operator names from the message directory of the state.
class Expressions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        // The directory is written between alloue_init and config_calculatrice, which needs it to
        // find the names. The path ends with a slash.
        std::snprintf(sstate[6], LONG_SSTATE, "%s/", zvtest::data_file("msg").c_str());
        ASSERT_EQ(config_calculatrice(), 0);
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp.
        desalloue_init();
        desalloue_allocC();
    }
};

TEST_F(Expressions, AreEvaluated)
{
    struct Cas {
        const char* texte;
        double valeur;
    };
    for (const Cas& c : {Cas{"2*(3+4)", 14.0}, Cas{"10/4", 2.5}, Cas{"-3+1.5", -1.5}, Cas{"2^10", 1024.0}}) {
        char t[64];
        std::snprintf(t, sizeof t, "%s", c.texte);
        double v = 0;
        EXPECT_EQ(ags_exp_num_chaine(t, &v), 0) << c.texte;
        EXPECT_NEAR(v, c.valeur, 1e-12) << c.texte;
    }
    // An unclosed parenthesis, a division by zero and a missing operand must each give a nonzero
    // status; the value left in v isn't checked.
    for (const char* faux : {"2*(3+", "1/0", "abc+"}) {
        char t[64];
        std::snprintf(t, sizeof t, "%s", faux);
        double v = 0;
        EXPECT_NE(ags_exp_num_chaine(t, &v), 0) << faux;
    }
}

TEST(InterfaceTextes, TextFilesWrittenAndReadBack)
{
    zvtest::TempDir dir;
    const std::string d = dir.path().string();
    FILE* f = nullptr;
    ASSERT_EQ(ags_ftext_open(&f, d.c_str(), "LIGNES.TXT", MODE_FIC_W), 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ags_ftext_ecr(f, "premiere"), 1);
    EXPECT_EQ(ags_ftext_imp(f, "seconde\tcolonne"), 1);
    // Closing flushes the stream, so the file must be closed before its bytes are compared.
    EXPECT_EQ(ags_ftext_close(f), 0);
    // The two writers end their lines differently: ags_ftext_ecr with a line feed, ags_ftext_imp
    // with a carriage return and a line feed.
    EXPECT_EQ(zvtest::read_file(dir.file("LIGNES.TXT")), "premiere\nseconde\tcolonne\r\n");
    ASSERT_EQ(ags_ftext_open(&f, d.c_str(), "LIGNES.TXT", MODE_FIC_R), 0);
    char l[TAILLE_LIGNE_TEXTE];
    EXPECT_EQ(ags_ftext_lec(f, l), 1);
    EXPECT_STREQ(l, "premiere");
    EXPECT_EQ(ags_ftext_lec(f, l), 1);
    // Reading drops either line ending and turns the tab into a blank, so the text read differs
    // from the bytes on disk.
    EXPECT_STREQ(l, "seconde colonne");
    EXPECT_EQ(ags_ftext_lec(f, l), 0);
    ags_ftext_close(f);
    // The directory doesn't exist, so opening fails even for writing. f still held the closed
    // stream, and the failed call must set it to null.
    EXPECT_EQ(ags_ftext_open(&f, (d + "/absent").c_str(), "X", MODE_FIC_W), -1);
    EXPECT_EQ(f, nullptr);

    // These variants take no stream argument: open, write, read and close act on one current file,
    // which is closed before it is reopened for reading.
    ASSERT_EQ(ags_text_open(d.c_str(), "COURANT.TXT", MODE_FIC_W), 0);
    EXPECT_EQ(ags_text_ecr("un"), 1);
    EXPECT_EQ(ags_text_imp("deux"), 1);
    ags_text_close();
    EXPECT_EQ(zvtest::read_file(dir.file("COURANT.TXT")), "un\ndeux\r\n");
    ASSERT_EQ(ags_text_open(d.c_str(), "COURANT.TXT", MODE_FIC_R), 0);
    EXPECT_EQ(ags_text_lec(l), 1);
    EXPECT_STREQ(l, "un");
    EXPECT_EQ(ags_text_lec(l), 1);
    EXPECT_STREQ(l, "deux");
    ags_text_close();
}

}  // namespace
