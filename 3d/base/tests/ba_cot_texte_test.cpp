// Value texts of dimensions: unit styles, tolerance texts, the stored and the encoded text.
#include "ba_cot.h"

#include "ba_cal.h"
#include "ba_txt.h"
#include "ba_sta.h"
#include "ba_travail_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

// Texts are measured with the default vector font: a character is height x ratio wide.
class CotTexte : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested here before dir_ is used.
        if (HasFatalFailure())
            return;
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        snprintf(sstate[33], LONG_SSTATE, "%s", dir_.c_str());
        // With a coefficient of 1 a model unit is a millimetre; the test of the piece coefficient
        // overrides it.
        rstate[RS_COEF_DIMENSION] = 1;
    }
};

std::string norme(int code, double valeur, int deci, int supp = 0, int virg = 0, int expo = 0, double coef = 1)
{
    // The starting text shows whether anything was written: codes 99 and -1 must return 0 and
    // leave it as it is. Note that the order of the arguments differs between this helper and
    // compose_texte_norme.
    char t[80] = "unchanged";
    EXPECT_EQ(compose_texte_norme(code, coef, valeur, supp, virg, deci, expo, t), 0);
    return t;
}

TEST_F(CotTexte, UnitStylesGiveTheTextsOfTheirExamples)
{
    // Some rows worked out: 1000 mm is 39.37 inches, so 3 feet and 3.37 inches, and 0.37 in 64ths
    // is 24/64, reduced to 3/8. Under code 10, 1265 mm is 126.5 cm, written in metres with the
    // millimetre raised: 1.26;5. Under code 16, 36.2, 36.3 and 36.8 cm go to the nearest half: 36,
    // 36;5 and 37. Under code 15 the angle is counted from north or south, so 12.5 becomes 90 -
    // 12.5 = 77.5 towards E, and 200 becomes 270 - 200 = 70 from S towards O.
    const struct {
        int code;
        double valeur;
        int deci, supp, virg, expo;
        const char* texte;
    } cas[] = {
        {0, 12.5, 2, 0, 0, 0, "12.50"},
        {0, 12.5, 2, 1, 0, 0, "12.5"},
        {11, 12.5, 2, 1, 1, 0, "12,5"},
        {0, 12.0, 2, 1, 0, 0, "12"},
        {0, 0.0, 2, 1, 0, 0, "0"},
        {0, 123456789.12, 2, 0, 0, 0, "123456789."},
        {0, -3.26, 1, 0, 0, 0, "-3.3"},
        // Feet and inches, 1/64 (code 6) and halves (code 1).
        {6, 12.5, 2, 0, 0, 0, "31/64\""},
        {6, 304.8, 2, 0, 0, 0, "1'-0\""},
        {6, 330.2, 2, 0, 0, 0, "1'-1\""},
        {6, 1000, 2, 0, 0, 0, "3'-3 3/8\""},
        {6, 1000, 2, 0, 1, 0, "3' 3 3/8\""},
        {6, 25.4, 2, 0, 0, 0, "1\""},
        {6, -25.4, 2, 0, 0, 0, "-1\""},
        {6, 12.5, 0, 0, 0, 0, " 0"},
        {6, 0, 2, 0, 0, 0, " 0"},
        {1, 12.446, 2, 0, 0, 0, "1/2\""},
        {1, 6.35, 2, 0, 0, 0, "0\""},
        {3, 101.6, 2, 0, 0, 0, "4\""},
        // A fraction rounded up to the twelfth inch is one foot more (11.99 inch in halves).
        {1, 304.546, 2, 0, 0, 0, "1'-0\""},
        // DIN centimetres with the millimetre as superscript.
        {10, 12.5, 1, 0, 0, 0, "1;3"},
        {10, 365, 1, 0, 0, 0, "36;5"},
        {10, 1265, 1, 0, 0, 0, "1.26;5"},
        {10, 1265, 1, 0, 1, 0, "1,26;5"},
        {10, 1265, 1, 0, 1, 1, "1,26\\e5"},
        {10, 365, 0, 0, 0, 0, "37"},
        {10, 365.25, 2, 0, 0, 0, "36;53"},
        {10, 365, 7, 0, 0, 0, "36;50"},
        // Architectural centimetres with the half-centimetre mark.
        {16, 12.5, 2, 0, 0, 0, "1;5"},
        {16, 365, 2, 0, 0, 0, "36;5"},
        {16, 362, 2, 0, 0, 0, "36"},
        {16, 363, 2, 0, 0, 0, "36;5"},
        {16, 368, 2, 0, 0, 0, "37"},
        {16, 1265, 2, 0, 1, 0, "1,26;5"},
        // Angles.
        {12, 12.5, 2, 0, 0, 0, "12'30'00\""},
        {12, 12.5, 2, 1, 0, 0, "12'30'"},
        {13, 12.5, 2, 0, 0, 0, "0.218r"},
        {14, 12.5, 2, 0, 0, 0, "13.889g"},
        {14, 12.5, 2, 0, 1, 0, "13,889g"},
        {15, 12.5, 2, 0, 0, 0, "N 77'30'00\" E"},
        {15, 0, 2, 0, 0, 0, "E"},
        {15, 90, 2, 0, 0, 0, "N"},
        {15, 180, 2, 0, 0, 0, "O"},
        {15, 270, 2, 0, 0, 0, "S"},
        {15, 100, 2, 1, 0, 0, "N 10' O"},
        {15, 200, 2, 0, 0, 0, "S 70'00'00\" O"},
        {15, 300.5, 2, 0, 0, 0, "S 30'30'00\" E"},
        // Hours and their multiples.
        {17, 12.5, 2, 0, 0, 0, "12.50h"},
        {18, 12.5, 2, 0, 0, 0, "750.00mn"},
        {19, 12.5, 2, 0, 0, 0, "45000.00s"},
        {21, 12.5, 2, 0, 0, 0, "450.00ch"},
        {20, 12.5, 2, 0, 0, 0, " 12h30mn 0s"},
        {20, 12.5, 2, 1, 0, 0, " 12h30mn"},
        {20, 12.5, 2, 0, 1, 0, "012h30mn00s"},
        {20, 0, 2, 1, 0, 0, "0s"},
        {20, 1.9999999, 2, 0, 0, 0, "  2h 0mn 0s"},
        // A code outside the table leaves the text.
        {99, 12.5, 2, 0, 0, 0, "unchanged"},
        {-1, 12.5, 2, 0, 0, 0, "unchanged"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(norme(c.code, c.valeur, c.deci, c.supp, c.virg, c.expo), c.texte)
            << "code " << c.code << " value " << c.valeur << " decimals " << c.deci;
}

TEST_F(CotTexte, LengthsAreDividedByThePieceCoefficient)
{
    // Model units of centimetres: the coefficient turns 36.5 into 365 millimetres.
    rstate[RS_COEF_DIMENSION] = 0.1;
    char t[80];
    // Here zero suppression and the comma come before the number of decimals. The value is divided
    // by the coefficient: 36.5 / 0.1 = 365 mm, then 36;5; below, 2.54 / 0.1 = 25.4 mm, which is
    // one inch.
    genere_texte_norme(10, 36.5, 0, 0, 1, t);
    EXPECT_STREQ(t, "36;5");
    genere_texte_norme(6, 2.54, 0, 0, 2, t);
    EXPECT_STREQ(t, "1\"");
    // Decimal texts and angles show the value itself.
    genere_texte_norme(0, 36.5, 0, 0, 1, t);
    EXPECT_STREQ(t, "36.5");
    genere_texte_norme(12, 45, 1, 0, 0, t);
    EXPECT_STREQ(t, "45'");
    // A piece without a coefficient measures in millimetres instead of dividing by zero.
    EXPECT_EQ(norme(10, 365, 1, 0, 0, 0, 0.0), "36;5");
}

TEST_F(CotTexte, DecimalNumbersFollowTheirWidthAndDecimals)
{
    char t[80];
    EXPECT_EQ(format_valeur(12.5, 10, 2, 0, 0, t), 5);
    EXPECT_STREQ(t, "12.50");
    // A number too long for the width is cut, not refused: 1e300 keeps its first 10 characters. A
    // width or a number of decimals of 50 is refused, with length 0.
    EXPECT_EQ(format_valeur(1e300, 10, 2, 0, 0, t), 10);
    EXPECT_STREQ(t, "1000000000");
    EXPECT_EQ(format_valeur(12.5, 50, 2, 0, 0, t), 0);
    EXPECT_STREQ(t, "");
    EXPECT_EQ(format_valeur(12.5, 10, 50, 0, 0, t), 0);
    // 12.5 lies exactly halfway and gives 12 with no decimals, as printf rounds an exact half to
    // the even digit. The larrondi function below differs: it takes halves away from zero.
    EXPECT_EQ(format_valeur(12.5, 9, 0, 1, 1, t), 2);
    EXPECT_STREQ(t, "12");
    strcpy(t, "1;5;6");
    // Only the first semicolon is changed, and the text grows by one character, so the buffer
    // needs room for it. The decimal comma likewise replaces only the first point.
    gd_change_pv_exposant(t);
    EXPECT_STREQ(t, "1\\e5;6");
    strcpy(t, "1.5.6");
    change_point_virgule(t);
    EXPECT_STREQ(t, "1,5.6");
    strcpy(t, "abcdef");
    EXPECT_EQ(ajust_long_chr(t, 3), 3);
    EXPECT_STREQ(t, "abc");
    // Two superscript digits keep a leading zero: 120 hundredths of a millimetre show as 01.
    ChainePourCoteLongueurDIN(t, 36012, 2);
    EXPECT_STREQ(t, "36;01");
    // The last two digits of 36012 and 36004 are hundredths of a millimetre, of which the second
    // superscript digit keeps only tenths. 12 gives 01, while 04 rounds to 00 and the whole
    // superscript is dropped.
    ChainePourCoteLongueurDIN(t, 36004, 2);
    EXPECT_STREQ(t, "36");
    EXPECT_EQ(larrondi(2.5), 3);
    EXPECT_EQ(larrondi(-2.5), -3);
    EXPECT_EQ(larrondi(-2.4), -2);
}

// Feet-inch texts read back as inches lie within the rounding of the conversion: 1/100 inch,
// then half the fraction.
double inches_of(const std::string& t, int* div)
{
    const char* p = t.c_str();
    double signe = 1;
    // The sign belongs to the whole length, so it is taken off first and applied to the total at
    // the end: -1'-1" reads as -(12 + 1) = -13.
    if (*p == '-') {
        signe = -1;
        ++p;
    }
    double total = 0;
    long a = 0, b = 0;
    *div = 1;
    const char* pied = strchr(p, '\'');
    if (pied) {
        total += 12 * atol(p);
        // Skips the foot mark and the dash or blank after it. For 3'-3 3/8" the total is 36 so far
        // and the rest is 3 3/8".
        p = pied + 2;
    }
    // Matches a fraction standing alone, such as 31/64". In 3 3/8" the blank after the first
    // number stops the scan, so the other branch adds 3 and then 3/8.
    if (sscanf(p, "%ld/%ld\"", &a, &b) == 2 && strchr(p, '/') && !strchr(p, ' ')) {
        total += double(a) / b;
        *div = int(b);
    } else {
        total += atol(p);
        const char* f = strchr(p, ' ');
        if (f && sscanf(f + 1, "%ld/%ld", &a, &b) == 2) {
            total += double(a) / b;
            *div = int(b);
        }
    }
    return signe * total;
}

TEST_F(CotTexte, FeetInchTextsMatchTheLengthOnRandomCases)
{
    // The fixed seed repeats the same lengths on every run with a given library, so a failure can
    // be reproduced.
    std::mt19937 gen(4242);
    std::uniform_real_distribution<double> mm(-20000, 20000);
    for (int code : {1, 3, 6, 9}) {
        // The finest fraction of each code: 2 for code 1, 8 for code 3, 64 for code 6 and 512 for
        // code 9.
        const int d = 2 << (code - 1);
        for (int i = 0; i < 400; i++) {
            const double v = mm(gen);
            const std::string t = norme(code, v, 2);
            int div = 0;
            const double lu = inches_of(t, &div);
            // The two rounding steps add up. In 64ths the margin is 0.005 + 0.0078 = 0.0128 inch;
            // in halves it is 0.255. The last term only absorbs floating-point error.
            EXPECT_NEAR(lu, v / 25.4, 0.005 + 0.5 / d + 1e-9) << t << " for " << v;
            // A fraction is reduced to an odd numerator over a power of two.
            if (div > 1) {
                EXPECT_EQ(d % div, 0) << t;
                long a = 0, b = 0;
                const char* f = strrchr(t.c_str(), ' ');
                // The numerator starts after the last blank, or, when there is none, at the start
                // of the text past a minus sign. An even numerator would mean a fraction left
                // unreduced, such as 2/4.
                sscanf(f ? f + 1 : (t[0] == '-' ? t.c_str() + 1 : t.c_str()), "%ld/%ld", &a, &b);
                EXPECT_EQ(a % 2, 1) << t;
            }
            const char* pied = strchr(t.c_str(), '\'');
            const char* pouces = pied ? pied + 2 : t.c_str() + (t[0] == '-');
            // A lone fraction is left out because atol would read its numerator: 31/64" would
            // count as 31 inches. Otherwise the inches must stay below 12, as twelve are carried
            // into a foot.
            if (!strchr(pouces, '/') || strchr(pouces, ' ')) {
                EXPECT_LT(atol(pouces), 12) << t;
            }
        }
    }
}

TEST_F(CotTexte, ToleranceTextsAreSignedAndGiveAnEvenWidth)
{
    const struct {
        double t1, t2;
        int deci, supp, virg;
        const char *a, *b;
        int w;
    } cas[] = {
        {0.1, -0.05, 2, 1, 0, "+0.1", "-0.05", 6},
        {0.1, -0.05, 2, 0, 1, "+0,10", "-0,05", 6},
        {0, 0, 2, 0, 0, "", "", 0},
        {0.001, -0.001, 2, 0, 0, "+0.00", "-0.00", 6},
        {0.001, -0.001, 2, 1, 0, "", "", 0},
        {0.1, 0, 2, 0, 0, "+0.10", " 0", 6},
        {0, -2, 0, 0, 0, " 0", "-2", 2},
    };
    for (const auto& c : cas) {
        // The buffers start with other text and w at -1, so the empty texts and zero width
        // expected in some rows must really have been written.
        char a[20] = "x", b[20] = "y";
        int w = -1;
        EXPECT_EQ(encode_toler(c.t1, c.t2, c.deci, c.supp, c.virg, a, b, &w), 0);
        EXPECT_STREQ(a, c.a) << c.t1 << " " << c.t2;
        EXPECT_STREQ(b, c.b) << c.t1 << " " << c.t2;
        // The width is the longer text rounded up to an even number: -0.05 has 5 characters and
        // gives 6. With suppression on, deviations of 0.001 at two decimals both vanish and the
        // width is 0; without it they stay as +0.00 and -0.00.
        EXPECT_EQ(w, c.w) << c.t1 << " " << c.t2;
    }
    // The sample text of the automatic dimensioning: 5 characters and 3 columns of tolerance.
    char sample[] = "!100.0!";
    char font[] = "ISO.ASC";
    // A character is 2.5 x 0.8 = 2 wide. The marks are not counted, so 100.0 takes 5 x 2 = 10. The
    // tolerance width of 6 makes 3 columns, two characters to a column, and adds 3 x 2 = 6. In the
    // last call 0.001 prints as zero and adds nothing.
    EXPECT_DOUBLE_EQ(calc_long_cote(sample, 0.1, -0.05, 2.5, 0.8, 2, 0, 1, 0, font), 16.0);
    EXPECT_DOUBLE_EQ(calc_long_cote(sample, 0, 0, 2.5, 0.8, 2, 0, 1, 0, font), 10.0);
    EXPECT_DOUBLE_EQ(calc_long_cote(sample, 0.001, 0, 2.5, 0.8, 2, 0, 1, 0, font), 10.0);
}

std::string sans_blancs(const char* t)
{
    std::string s(t);
    // A text of blanks alone has no first non-blank, so it is erased whole. The next line then
    // finds none either, and npos + 1 wraps to 0, which is a valid erase on an empty string.
    s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Three writable buffers, because the composing functions take plain char pointers and can change
// the parts they are given.
struct Parts {
    char p[80], n[80], s[80];
    Parts(const char* a, const char* b, const char* c)
    {
        snprintf(p, sizeof p, "%s", a);
        snprintf(n, sizeof n, "%s", b);
        snprintf(s, sizeof s, "%s", c);
    }
};

TEST_F(CotTexte, StoredTextJoinsTrimmedPartsWithTheirBlanks)
{
    const struct {
        const char *p, *n, *s, *stocke;
    } cas[] = {
        {"R", "12.5", "", "R !12.5!"},
        {"  R  ", " 12.5 ", "  mm ", "R !12.5! mm"},
        {"", "", "mm", "!!mm"},
        {"", "5", "mm", "!5! mm"},
        {"R", "", "x", "R!! x"},
        {"", "", "", "!!"},
        {"abcdefghijklmnopqrstuvwxyz", "1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrst !1! ABCDEFGHIJKLMNOPQRST"},
    };
    for (const auto& c : cas) {
        // In these rows a blank precedes the first mark only if both prefix and name have text,
        // and precedes the suffix if the prefix or the name has text. So R without a name gives
        // R!! x, and a lone mm gives !!mm. Prefix and suffix are cut to 20 characters and the call
        // still returns 0.
        Parts x(c.p, c.n, c.s);
        char t[80];
        EXPECT_EQ(compose_text_cote(x.p, x.n, x.s, t), 0);
        EXPECT_STREQ(t, c.stocke);
        // Read back, the parts come without their blanks.
        Parts y("?", "?", "?");
        decompose_text_cote(t, y.p, y.n, y.s);
        // The comparison uses x as the call left it, not the table. In the long row this holds
        // only because composing also cuts the prefix and suffix in x to 20 characters.
        EXPECT_EQ(y.p, sans_blancs(x.p));
        EXPECT_EQ(y.n, sans_blancs(x.n));
        EXPECT_EQ(y.s, sans_blancs(x.s));
    }
    Parts y("?", "?", "?");
    // Without a mark the whole text is the prefix. With a single mark, as in the next call, what
    // follows it is the name and the suffix is empty.
    decompose_text_cote("abc", y.p, y.n, y.s);
    EXPECT_STREQ(y.p, "abc");
    EXPECT_STREQ(y.n, "");
    EXPECT_STREQ(y.s, "");
    decompose_text_cote(" R ! 7 ", y.p, y.n, y.s);
    EXPECT_STREQ(y.p, "R");
    EXPECT_STREQ(y.n, "7");
    EXPECT_STREQ(y.s, "");
    // The result is 1 for a part that may be stored and 0 for one holding the separator.
    EXPECT_EQ(analyse_str("12.5"), 1);
    EXPECT_EQ(analyse_str("R!"), 0);
}

TEST_F(CotTexte, SeparatorInAPartIsRefusedAndACutNameIsWarned)
{
    for (const auto& x : {Parts("a!b", "12", ""), Parts("", "1!2", ""), Parts("", "12", "mm!")}) {
        // Both are copies of x, so they match in every byte, even those after the terminators that
        // the constructor never sets. That is what allows memcmp over the whole structure.
        Parts avant = x, y = x;
        char t[80] = "before", e[80] = "before";
        EXPECT_EQ(compose_text_cote(y.p, y.n, y.s, t), COT_TEXTE_EXCLAMATION);
        EXPECT_STREQ(t, "before");
        EXPECT_EQ(memcmp(&y, &avant, sizeof y), 0);
        // Values the encoder would not produce: after a refusal they prove that neither the
        // visible length nor the width was written.
        int vis = -7;
        double w = -7;
        EXPECT_EQ(encode_texte_toler(y.p, y.n, y.s, 0.1, -0.1, 2, 1, 2, 0, 0, 0, const_cast<char*>("ISO.ASC"), e,
                                     &vis, &w),
                  COT_TEXTE_EXCLAMATION);
        EXPECT_STREQ(e, "before");
        EXPECT_EQ(vis, -7);
        EXPECT_EQ(w, -7);
        EXPECT_EQ(memcmp(&y, &avant, sizeof y), 0);
    }
    Parts x("", "12345678901234", "");
    char t[80];
    // A name holds 13 characters. The fourteenth is dropped and the call reports it, although the
    // text is still written; a name of exactly 13 gives 0 below. Callers must therefore not take
    // every non-zero result as a refusal.
    EXPECT_EQ(compose_text_cote(x.p, x.n, x.s, t), COT_NOM_COUPE);
    EXPECT_STREQ(t, "!1234567890123!");
    Parts z("", "1234567890123", "");
    EXPECT_EQ(compose_text_cote(z.p, z.n, z.s, t), 0);
    // The encoded text warns of it as well, and is written with the cut name.
    Parts e("", "12345678901234", "");
    int vis = 0;
    double w = 0;
    EXPECT_EQ(encode_texte_toler(e.p, e.n, e.s, 0, 0, 2, 1, 2, 0, 0, 0, const_cast<char*>("ISO.ASC"), t, &vis, &w),
              COT_NOM_COUPE);
    // Unlike the stored text above, the encoded one ends here without a closing mark, as neither
    // suffix nor deviations follow.
    EXPECT_STREQ(t, "!1234567890123");
}

TEST_F(CotTexte, EncodedTextReadsBackItsPartsAndDeviations)
{
    const struct {
        const char *p, *n, *s;
        double t1, t2;
        int deci, supp, virg;
    } cas[] = {
        {"R", "12.5", "mm", 0.1, -0.05, 2, 1, 0},  // deviation texts of 4 and 5 characters
        {"", "12.5", "", 0.25, -0.001, 3, 1, 0},
        {"", "100", "", 0.001, 0, 2, 0, 0},        // both deviations print as zero
        {"D", "40", "H7", 0.025, 0, 3, 1, 1},      // decimal comma
        {"", "7^2", "", 0.5, -0.5, 1, 0, 0},       // a mark of the user inside the name
        {"R", "12.5", "", 0, 0, 2, 0, 0},
        {"", "", "", 1, -1, 0, 0, 0},
        {"pre", "", "suf", 0.1, 0.2, 1, 0, 0},
    };
    for (const auto& c : cas) {
        Parts x(c.p, c.n, c.s);
        // Room for 80 characters and the terminator, the limit checked after the call.
        char t[81];
        int vis = 0;
        double w = 0;
        EXPECT_EQ(encode_texte_toler(x.p, x.n, x.s, c.t1, c.t2, 2, 1, c.deci, 0, c.supp, c.virg,
                                     const_cast<char*>("ISO.ASC"), t, &vis, &w),
                  0);
        EXPECT_LE(strlen(t), 80u);
        Parts y("?", "?", "?");
        double a = 9, b = 9;
        EXPECT_EQ(recup_pcst(t, vis, y.p, y.n, y.s, &a, &b), 0);
        EXPECT_STREQ(y.p, c.p) << t;
        EXPECT_STREQ(y.n, c.n) << t;
        EXPECT_STREQ(y.s, c.s) << t;
        // Deviations come back from their printed text, so they can be off by half a unit of the
        // last decimal: 0.005 at two decimals. This is why 0.001 may read back as 0 in the third
        // row.
        const double q = std::pow(10.0, -c.deci) / 2 + 1e-12;
        EXPECT_NEAR(a, c.t1, q) << t;
        EXPECT_NEAR(b, c.t2, q) << t;
    }
    // The layout: visible part with one mark per column, then the two texts of one width each.
    Parts x("R", "12.5", "mm");
    char t[81];
    int vis = 0;
    double w = 0;
    encode_texte_toler(x.p, x.n, x.s, 0.1, -0.05, 2, 1, 2, 0, 1, 0, const_cast<char*>("ISO.ASC"), t, &vis, &w);
    // The longer deviation has 5 characters, so each field is 6 wide and takes 3 marks inside the
    // name. Both deviations are right-aligned in their fields, which puts two blanks before +0.1
    // and one before -0.05.
    EXPECT_STREQ(t, "R !12.5^^^! mm  +0.1 -0.05");
    // The visible part runs up to the end of mm, separators and column marks included. recup_pcst
    // needs this length to find where the deviation fields begin.
    EXPECT_EQ(vis, 14);
    // Nine characters are drawn, R 12.5 mm with its blanks but without the separators, each 2 x 1
    // = 2 wide. The three tolerance columns add 6, for 24 in all.
    EXPECT_DOUBLE_EQ(w, 9 * 2.0 + 3 * 2.0);
    // An encoded text without deviations reads back with both at zero.
    Parts y("?", "?", "?");
    double a = 9, b = 9;
    // Here 11 is the full length of the text, so nothing is left over for deviations.
    recup_pcst("R !12.5! mm", 11, y.p, y.n, y.s, &a, &b);
    EXPECT_STREQ(y.n, "12.5");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // A visible length past the text is taken as the whole text.
    recup_pcst("R !12.5!", 40, y.p, y.n, y.s, &a, &b);
    EXPECT_STREQ(y.p, "R");
    EXPECT_STREQ(y.n, "12.5");
}

TEST_F(CotTexte, DegreesMinutesSecondsOfTheTextEntity)
{
    char t[80];
    // Mode 1 drops zero parts from the end only: 12.5 loses its seconds, but 10.0125 is 10 degrees
    // and 45 seconds and keeps its zero minutes. 359.99999 is 0.036 seconds short of a full turn,
    // so the rounding carries through to 360 and does not wrap to 0.
    const struct {
        double a;
        int mode;
        const char* texte;
    } cas[] = {{45, 1, "45'"},        {45, 0, "45'00'00\""}, {12.5, 0, "12'30'00\""},
               {12.5, 1, "12'30'"},   {0, 0, "0'00'00\""},  {359.99999, 0, "360'00'00\""},
               {10.0125, 1, "10'00'45\""}};
    for (const auto& c : cas) {
        EXPECT_EQ(conv_dms(c.a, c.mode, t), 0);
        EXPECT_STREQ(t, c.texte) << c.a;
    }
}

}  // namespace
