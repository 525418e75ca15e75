// The text encodings of record names and reference dimensions.
#include "ba_cal.h"
#include "bd_glo.h"
#include "zvob.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets the global tolmC for one scope and puts the old value back on exit, so the tolerance of one
// case does not leak into the next.
struct Tolerance {
    explicit Tolerance(double t) : garde(tolmC) { tolmC = t; }
    ~Tolerance() { tolmC = garde; }
    double garde;
};

}  // namespace

// The tolerance in force sets how far the text is rounded: 1.23456 under 0.001 is written 1.2346,
// 12.6 under 2 is written 13.
TEST(ObEncodage, ReferenceDimensions)
{
    struct Cas {
        double tol, l, w, h;
        const char* attendu;
    } cas[] = {
        {0.001, 900, 200, 2150, "REFERENCE OBSTACLE:|900|200|2150|"},
        {0.001, 900.25, 0.5, 2150.0001, "REFERENCE OBSTACLE:|900.25|0.5|2150.0001|"},
        {0.001, 1.23456, 0, -3, "REFERENCE OBSTACLE:|1.2346|0|-3|"},
        {2, 12.6, 1, 1, "REFERENCE OBSTACLE:|13|1|1|"},
    };
    for (const Cas& c : cas) {
        Tolerance t(c.tol);
        char s[LONG_NOM_MAX + 1];
        EXPECT_EQ(encode_long_larg_haut_huisserie_symbole("REFERENCE OBSTACLE:", c.l, c.w, c.h, s), 1);
        EXPECT_STREQ(s, c.attendu);
        char p[LONG_NOM_MAX + 1] = "";
        double l = -1, w = -1, h = -1;
        EXPECT_EQ(decode_long_larg_haut_huisserie_symbole(s, p, &l, &w, &h), 1);
        EXPECT_STREQ(p, "REFERENCE OBSTACLE:");
        // Rounding in the text limits what comes back: 1.2346 is 0.00004 from 1.23456, and 13 is
        // 0.4 from 12.6.
        EXPECT_NEAR(l, c.l, c.tol < 1 ? 1e-4 : 0.5);
    }
    // Two bars after the prefix: the length decoded, width and height as they were.
    char p[LONG_NOM_MAX + 1] = "";
    double l = -1, w = -1, h = -1;
    // 200 has no bar after it, so it is not taken as the width and the call returns 0.
    EXPECT_EQ(decode_long_larg_haut_huisserie_symbole("REFERENCE OBSTACLE:|900|200", p, &l, &w, &h), 0);
    EXPECT_EQ(l, 900);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(decode_long_larg_haut_huisserie_symbole("NO BAR", p, &l, &w, &h), 0);
}

TEST(ObEncodage, RecordNames)
{
    char s[LONG_NOM_MAX + 1];
    EXPECT_EQ(encode_indice_huisserie_symbole(const_cast<char*>("PORTE"), 12, s), 1);
    EXPECT_STREQ(s, "PORTE|12|");
    // A long file name is cut to the name buffer.
    const std::string long_nom(400, 'A');
    // The length check below needs 400 letters plus the three characters of the suffix to reach
    // LONG_NOM_MAX.
    encode_indice_huisserie_symbole(const_cast<char*>(long_nom.c_str()), 3, s);
    EXPECT_EQ(std::string(s).size(), size_t(LONG_NOM_MAX));
    // Without its closing bar an index is refused and given as 0, though the name still stops at
    // the first bar.
    struct Cas {
        const char* texte;
        int rendu, indice;
        const char* nom;
    } cas[] = {
        {"PORTE", 0, 0, "PORTE"},
        {"PORTE|3|", 1, 3, "PORTE"},
        {"PORTE|2.6|", 1, 3, "PORTE"},
        {"PORTE|2.4|", 1, 2, "PORTE"},
        {"PORTE|3", 0, 0, "PORTE"},
        {"|7|", 1, 7, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        // No case expects -5, so an index left unwritten would show.
        int i = -5;
        char n[LONG_NOM_MAX + 1];
        EXPECT_EQ(decode_indice_huisserie_symbole(c.texte, &i, n), c.rendu);
        EXPECT_EQ(i, c.indice);
        EXPECT_STREQ(n, c.nom);
    }
}
