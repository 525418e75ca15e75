// Text metrics: lengths in the graphics kernel's font, attachment points, frames, resizing by a
// drag and the padding helpers.
#include "ba_txt.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "gr_fon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

// Texts are measured with the default vector font: a character is height x ratio wide.
class TexteMetrique : public batest::WorkDir {
protected:
    // The base class prepares the directory behind dir_, so it must run first. A fatal assertion
    // there only returns from that function, hence the explicit check before going on.
    void SetUp() override
    {
        WorkDir::SetUp();
        if (HasFatalFailure())
            return;
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        snprintf(sstate[33], LONG_SSTATE, "%s", dir_.c_str());
        // Fonts cached by an earlier test may lie in an allocator since freed.
        init_tab_font();
    }
    char font_[80] = "";
};

// Corner c (0 left, 1 centre, 2 right; row 0 base, 1 middle, 2 top) of the box of the origin o.
void coin(const double* o, double h, double L, double a, int col, int row, double* p)
{
    // A column step moves half the length along the base line (cos a, sin a), a row step half the
    // height along its normal (-sin a, cos a). With h = 2, L = 10, a = 0, column 2 and row 2 give
    // the origin plus (10, 2).
    p[0] = o[0] + col * L / 2 * std::cos(a) - row * h / 2 * std::sin(a);
    p[1] = o[1] + col * L / 2 * std::sin(a) + row * h / 2 * std::cos(a);
}

// Goes round in a circle: determ_pt_attach turns the origin into the attachment point,
// calcul_cadre must find the origin again from it, and coin gives an independent value for both.
TEST_F(TexteMetrique, AttachmentPointAndFrameAgreeForEveryMode)
{
    // The fixed seed makes a failing case repeatable. Angles run past a full turn in both
    // directions.
    std::mt19937 g(47);
    std::uniform_real_distribution<double> u(-50, 50), pos(0.1, 20), ang(-7, 7);
    for (int k = 0; k < 200; k++) {
        const double o[2] = {u(g), u(g)}, h = pos(g), L = pos(g), a = ang(g), ratio = pos(g) / 10;
        for (int mode = 1; mode <= 9; mode++) {
            double x = 0, y = 0, p[2];
            ASSERT_EQ(determ_pt_attach(mode, h, L, a, o[0], o[1], &x, &y), 0);
            // Modes run row by row from the bottom left: mode 6 gives column 2, row 1, the middle
            // of the right side.
            coin(o, h, L, a, (mode - 1) % 3, (mode - 1) / 3, p);
            EXPECT_NEAR(x, p[0], 1e-9) << mode;
            EXPECT_NEAR(y, p[1], 1e-9) << mode;
            double f[9];
            ASSERT_EQ(calcul_cadre(x, y, h, ratio, a, L, mode, f), 0);
            // The frame is three triples: the corners lower left, upper right and lower right,
            // whose third values are the height, the character width and the mode.
            EXPECT_NEAR(f[0], o[0], 1e-9) << mode;
            EXPECT_NEAR(f[1], o[1], 1e-9) << mode;
            double ur[2], lr[2];
            coin(o, h, L, a, 2, 2, ur);
            coin(o, h, L, a, 2, 0, lr);
            EXPECT_NEAR(f[3], ur[0], 1e-9);
            EXPECT_NEAR(f[4], ur[1], 1e-9);
            EXPECT_NEAR(f[6], lr[0], 1e-9);
            EXPECT_NEAR(f[7], lr[1], 1e-9);
            EXPECT_EQ(f[2], h);
            EXPECT_EQ(f[5], h * ratio);
            EXPECT_EQ(f[8], mode);
        }
    }
}

TEST_F(TexteMetrique, ModeOutsideTheNineWritesNoPoint)
{
    // The values just outside 1 to 9 on both sides, and a negative one.
    for (int mode : {0, 10, -1}) {
        double x = 123, y = 456;
        determ_pt_attach(mode, 2, 3, 0.5, 1, 1, &x, &y);
        EXPECT_EQ(x, 123);
        EXPECT_EQ(y, 456);
        // The filler -7 shows which reals are written: height, width (2 x 0.5 = 1) and mode still
        // are, the three corners are not.
        double f[9];
        for (double& v : f)
            v = -7;
        calcul_cadre(1, 1, 2, 0.5, 0, 3, mode, f);
        EXPECT_EQ(f[2], 2);
        EXPECT_EQ(f[5], 1);
        EXPECT_EQ(f[8], mode);
        for (int i : {0, 1, 3, 4, 6, 7})
            EXPECT_EQ(f[i], -7) << i;
    }
}

TEST_F(TexteMetrique, ExactFrameUndoesTheMargin)
{
    std::mt19937 g(4702);
    std::uniform_real_distribution<double> u(-50, 50), pos(0.1, 20), ang(-7, 7);
    for (int k = 0; k < 200; k++) {
        const double h = pos(g), a = ang(g), L = pos(g);
        double f[9];
        calcul_cadre(u(g), u(g), h, 0.8, a, L, 1 + k % 9, f);
        double avant[9];
        // prepa_cadre_texte takes the frame as a writable array and widens it in place for some
        // texts, so the comparison needs a copy taken before the call.
        memcpy(avant, f, sizeof f);
        double c[9], e[9];
        prepa_cadre_texte(f, h, a, 0, 0, 0, c);
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(f[i], avant[i]) << "no slant leaves the frame";
        // The margin lies 0.2 h outside each corner, along the base line and its normal.
        const double m = 0.2 * h, dx = std::cos(a), dy = std::sin(a);
        // Lower left corner: back along the base line, then down its normal (-dy, dx). With h = 2
        // and a = 0 the margin is 0.4 and the corner moves by (-0.4, -0.4).
        EXPECT_NEAR(c[0], f[0] - m * dx + m * dy, 1e-9);
        EXPECT_NEAR(c[1], f[1] - m * dy - m * dx, 1e-9);
        EXPECT_EQ(c[2], 0);
        EXPECT_EQ(c[8], 0);
        // Three distinct values in the non-coordinate places show that calcul_cadre_exact carries
        // them over unchanged.
        c[2] = 1, c[5] = 2, c[8] = 3;
        calcul_cadre_exact(c, h, e);
        for (int i : {0, 1, 3, 4, 6, 7})
            EXPECT_NEAR(e[i], f[i], 1e-9) << i;
        EXPECT_EQ(e[2], 1);
        EXPECT_EQ(e[5], 2);
        EXPECT_EQ(e[8], 3);
    }
}

TEST_F(TexteMetrique, RaisedLoweredAndSlantedCharactersWidenTheFrame)
{
    // Raised characters add half the height on top (2 becomes 3), lowered ones half below the base
    // line (0 becomes -1). A slant adds h tan(slant), to the right if positive, to the left if
    // negative.
    const double h = 2, t = h * std::tan(0.25);
    const struct {
        double italic;
        int expo, indice;
        double ll[2], ur[2], lr[2];
    } cas[] = {
        {0, 1, 0, {0, 0}, {10, 3}, {10, 0}},
        {0, 0, 1, {0, -1}, {10, 2}, {10, -1}},
        {0.25, 0, 0, {0, 0}, {10 + t, 2}, {10 + t, 0}},
        {-0.25, 0, 0, {-t, 0}, {10, 2}, {10, 0}},
    };
    for (const auto& c : cas) {
        double f[9];
        calcul_cadre(0, 0, h, 1, 0, 10, 1, f);
        double e[9];
        prepa_cadre_texte(f, h, 0, c.italic, c.expo, c.indice, e);
        EXPECT_NEAR(f[0], c.ll[0], 1e-12);
        EXPECT_NEAR(f[1], c.ll[1], 1e-12);
        EXPECT_NEAR(f[3], c.ur[0], 1e-12);
        EXPECT_NEAR(f[4], c.ur[1], 1e-12);
        EXPECT_NEAR(f[6], c.lr[0], 1e-12);
        EXPECT_NEAR(f[7], c.lr[1], 1e-12);
        // The margin of 0.2 x 2 = 0.4 is laid around the frame already widened, not around the one
        // first computed.
        EXPECT_NEAR(e[0], c.ll[0] - 0.4, 1e-12);
        EXPECT_NEAR(e[4], c.ur[1] + 0.4, 1e-12);
        EXPECT_NEAR(e[6], c.lr[0] + 0.4, 1e-12);
    }
}

TEST_F(TexteMetrique, LengthsComeFromTheKernelFont)
{
    // With the flag set, the '!' characters take no width: 104 characters measure as 100, and
    // "A!B!C" as 3 x 2 x 0.75 = 4.5 instead of 7.5.
    std::string longue(100, 'A');
    longue += "!!!!";
    const struct {
        std::string texte;
        int flag_cote;
        int visibles;
    } cas[] = {
        {"HELLO", 0, 5},  {"A!B!C", 1, 3}, {"A!B!C", 0, 5}, {"!!!", 1, 0},
        {"", 0, 0},       {longue, 1, 100},
    };
    for (const auto& c : cas) {
        // The function takes a non-const char pointer, so it gets a copy and not the table's
        // string.
        std::string s = c.texte;
        const double attendu = c.visibles * 2.0 * 0.75;
        EXPECT_NEAR(calc_long_text(s.data(), 2.0, 0.75, font_, c.flag_cote), attendu, 1e-12) << c.texte;
    }
    char vide[] = "";
    char seul[] = "!!!!";
    EXPECT_EQ(calc_long_text(seul, 3, 1, font_, 1), calc_long_text(vide, 3, 1, font_, 0));
}

TEST_F(TexteMetrique, BlockSizeCountsItsLines)
{
    // Character 3 separates lines. The width is that of the longest line; the height is n lines
    // plus n - 1 spacings: 3 x 2 + 2 x 1 = 8, the same for a spacing of -1. A final separator
    // counts an empty line: 2 x 2 + 0.5 = 4.5. The literals are split because B and C would
    // otherwise be read as more hexadecimal digits.
    const struct {
        std::string texte;
        double interligne;
        double lmaxi, hmaxi;
    } cas[] = {
        {"ONE", 5, 3 * 2 * 0.5, 2},
        {"A\x03" "BBBB\x03" "CC", -1, 4 * 2 * 0.5, 8},
        {"A\x03" "BBBB\x03" "CC", 1, 4 * 2 * 0.5, 8},
        {"AB\x03", 0.5, 2 * 2 * 0.5, 4.5},
    };
    for (const auto& c : cas) {
        std::string s = c.texte;
        double l = -1, h = -1;
        EXPECT_EQ(calc_long_text_bloc(s.data(), 2, 0.5, font_, c.interligne, &l, &h), 0);
        EXPECT_NEAR(l, c.lmaxi, 1e-12) << c.texte;
        EXPECT_NEAR(h, c.hmaxi, 1e-12) << c.texte;
    }
    double l = -1, h = -1;
    // A null text gives zero sizes; the starting values of -1 prove that both are written.
    calc_long_text_bloc(nullptr, 2, 0.5, font_, 1, &l, &h);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(TexteMetrique, DragResizesTheText)
{
    // A frame of length 10 and height 2 on the x axis from (0, 0).
    double f[9];
    calcul_cadre(0, 0, 2, 0.5, 0, 10, 1, f);
    // Type 1 changes the height and scales the length with it, type 2 changes length and ratio at
    // constant height, type 3 turns the text. Sizes are measured from the attachment point and
    // doubled when it is central: mode 5 sits at y = 1, so a drag to y = 3 gives 2 x 2 = 4 and a
    // length of 10 x 4 / 2 = 20. Dragging past the attachment point gives zero, not a negative
    // size.
    const struct {
        int type, mode;
        double x0, y0, x1, y1;
        double h, ratio, angle, L;
    } cas[] = {
        {1, 1, 0, 0, 3, 4, 4, 0.5, 0, 20},
        {1, 1, 0, 0, 3, -4, 0, 0.5, 0, 0},
        {1, 5, 0, 0, 5, 3, 4, 0.5, 0, 20},
        {1, 9, 0, 0, 10, -1, 3, 0.5, 0, 15},
        {2, 1, 0, 0, 15, 0, 2, 0.5 * 15 / 10, 0, 15},
        {2, 3, 0, 0, 0, 0, 2, 0.5, 0, 10},
        {2, 3, 0, 0, 12, 0, 2, 0, 0, 0},
        {2, 3, 0, 0, -5, 0, 2, 0.5 * 15 / 10, 0, 15},
        {2, 2, 0, 0, 9, 0, 2, 0.5 * 8 / 10, 0, 8},
        {3, 1, 1, 0, 0, 1, 2, 0.5, piC / 2, 10},
    };
    for (const auto& c : cas) {
        double h = -1, r = 0.5, a = -1, L = -1;
        EXPECT_EQ(calcul_hra(c.type, c.mode, c.x0, c.y0, c.x1, c.y1, f, &h, &r, &a, &L), 0);
        EXPECT_NEAR(h, c.h, 1e-12) << c.type << " " << c.mode;
        EXPECT_NEAR(r, c.ratio, 1e-12) << c.type << " " << c.mode;
        EXPECT_NEAR(a, c.angle, 1e-12) << c.type << " " << c.mode;
        EXPECT_NEAR(L, c.L, 1e-12) << c.type << " " << c.mode;
    }
    // Coincident base-line corners give four zeros.
    double p[9] = {1, 1, 2, 1, 3, 1, 1, 1, 1};
    double h = 9, r = 9, a = 9, L = 9;
    calcul_hra(1, 1, 0, 0, 5, 5, p, &h, &r, &a, &L);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(L, 0);
}

TEST_F(TexteMetrique, PaddingFollowsTheAttachmentColumn)
{
    // Blanks go after the text for a left column, before it for a right one, and on both sides for
    // the centre, where the odd one goes after: 3 split as 1 and 2.
    const struct {
        const char* texte;
        int mode, n;
        const char* resultat;
    } cas[] = {
        {"AB", 1, 3, "AB   "}, {"AB", 6, 3, "   AB"}, {"AB", 2, 3, " AB  "}, {"AB", 5, 0, "AB"},
    };
    for (const auto& c : cas) {
        char t[80];
        strcpy(t, c.texte);
        ajust_long_text(t, c.mode, c.n);
        EXPECT_STREQ(t, c.resultat) << c.mode;
    }
    // Never more than 79 characters.
    char t[80];
    // 70 + 40 would make 110 characters in a buffer of 80. Mode 3 is a right column, so blanks
    // still come first.
    memset(t, 'x', 70);
    t[70] = 0;
    ajust_long_text(t, 3, 40);
    EXPECT_EQ(strlen(t), 79u);
    EXPECT_EQ(t[0], ' ');

    // A character is 0.5 x 2 = 1 wide here. Trailing blanks are dropped before counting, so "AB  "
    // in 4.5 lacks 2.5 characters, not 0.5.
    const struct {
        const char* texte;
        double lfixe;
        int mode;
        const char* resultat;
    } fixes[] = {
        {"AB  ", 4.5, 1, "AB   "},   // 2.5 blanks round up to 3
        {"AB", 4.4, 3, "  AB"},      // 2.4 rounds to 2
        {"ABCDEF   ", 2, 1, "ABCDEF"},  // too long: only the trailing blanks go
    };
    for (const auto& c : fixes) {
        char s[80];
        strcpy(s, c.texte);
        double lon = 0;
        ajust_texte_lfixe(c.lfixe, 0.5, 2, c.mode, s, &lon);
        EXPECT_STREQ(s, c.resultat) << c.texte;
        // The length returned is the one asked for, even when the text is longer.
        EXPECT_EQ(lon, c.lfixe);
    }
    // A cell of no width adds nothing rather than dividing by zero.
    char s[80] = "AB ";
    double lon = 0;
    ajust_texte_lfixe(10, 0, 2, 1, s, &lon);
    EXPECT_STREQ(s, "AB");
    // An array and not a literal, since masque replaces the characters in place.
    char m[] = "a b c";
    masque(m, ' ', '0');
    EXPECT_STREQ(m, "a0b0c");
}

}  // namespace
