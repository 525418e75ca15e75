// Canonical text arrays on a real database: stored, read back, and the creation parameters of a
// text rebuilt from them against the geometry they were made from.
#include "ba_txt.h"

#include "ba_alloc_test.h"
#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_texte_test.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bdd.h"
#include "gr_fon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The tests never free the arrays of the elements they make: once written, these belong to the
// element. What a test has to give back is the string that recup_param_texte allocates, which is
// the job of libere.
class TexteCanonique : public batest::TextePiece {
protected:
    std::string limites() const override { return ""; }

    // A text element of the given kind and name whose arrays are the given ones.
    static int texte(int type, const char* nom, const std::vector<unsigned char>& bits,
                     const std::vector<double>& reels, const std::vector<double>& pnt)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_snom(nom, n);
        e_font("ROMAN", n);
        e_plan(2, n);
        e_trait(3, n);
        e_color(4, n);
        e_groupe(5, n);
        e_couche(6, n);
        e_ngda(7, n);
        // The kind must be in the record before the allocation, because alloc_fca_texte takes the
        // array sizes from it.
        TXT t{};
        t.type_texte = type;
        EXPECT_EQ(alloc_fca_texte(&t), 0);
        // The copies are clamped to the allocated sizes, so a list that is too long is cut and a
        // short one leaves the remaining entries as the allocation left them.
        memcpy(t.tab_bit, bits.data(), std::min<size_t>(bits.size(), size_t(t.nb_bit)));
        memcpy(t.tab_reel, reels.data(), std::min<size_t>(reels.size(), 2) * sizeof(double));
        t.nb_reel = int(std::min<size_t>(reels.size(), 2));
        memcpy(t.tab_pnt, pnt.data(), std::min<size_t>(pnt.size(), size_t(3 * t.nb_pnt)) * sizeof(double));
        // These nine values are unrelated to the points in pnt, so the parameters expected by the
        // tests can only come from tab_pnt.
        double fca[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        // The element takes the three arrays over here, which is why t is dropped without
        // desalloc_fca_texte.
        ecrit_fca_texte(n, fca, t.nb_bit, t.tab_bit, t.nb_reel, t.tab_reel, t.nb_pnt, t.tab_pnt);
        return n;
    }
};

// freeC needs the allocated size, and len_texte holds it with the closing zero included. Resetting
// both fields makes a second call harmless.
void libere(TXT& t)
{
    if (t.len_texte)
        freeC(t.texte, unsigned(t.len_texte));
    t.texte = nullptr;
    t.len_texte = 0;
}

TEST_F(TexteCanonique, ArraysAreSizedByKindAndGivenBack)
{
    const batest::EtatAllocateur avant = batest::etat_allocateur();
    for (int type : {26, 27, 28}) {
        TXT t{};
        t.type_texte = type;
        ASSERT_EQ(alloc_fca_texte(&t), 0);
        // A block, kind 28, has one more flag for its justification and one more point that
        // carries the line spacing.
        EXPECT_EQ(t.nb_bit, type == 28 ? 4 : 3);
        EXPECT_EQ(t.nb_reel, 2);
        EXPECT_EQ(t.nb_pnt, type == 28 ? 4 : 3);
        EXPECT_NE(t.tab_bit, nullptr);
        EXPECT_NE(t.tab_reel, nullptr);
        EXPECT_NE(t.tab_pnt, nullptr);
        desalloc_fca_texte(&t);
        EXPECT_EQ(t.tab_pnt, nullptr);
    }
    // A record that never received arrays must go through the release unharmed.
    TXT vide{};
    desalloc_fca_texte(&vide);
    EXPECT_TRUE(avant == batest::etat_allocateur());
}

TEST_F(TexteCanonique, ElementTakesTheArraysOver)
{
    const int n = aj_bdd_elt();
    e_type(26, n);
    TXT t{};
    t.type_texte = 26;
    ASSERT_EQ(alloc_fca_texte(&t), 0);
    const unsigned char bits[3] = {5, 1, 0};
    memcpy(t.tab_bit, bits, 3);
    t.tab_reel[0] = 0.25, t.tab_reel[1] = 2.5;
    for (int i = 0; i < 9; i++)
        t.tab_pnt[i] = i * 1.5;
    double fca[9] = {-1, -2, 0.5, 11, 12, 0.5, 13, -2, 0.5};
    EXPECT_EQ(ecrit_fca_texte(n, fca, t.nb_bit, t.tab_bit, t.nb_reel, t.tab_reel, t.nb_pnt, t.tab_pnt), 0);
    EXPECT_EQ(l_exis(n), 1);

    double lu[9];
    int nb = 0, nr = 0, np = 0;
    unsigned char* b = nullptr;
    double *r = nullptr, *p = nullptr;
    lit_fca_texte(n, lu, &nb, &b, &nr, &r, &np, &p);
    EXPECT_EQ(b, t.tab_bit) << "taken over, not copied";
    EXPECT_EQ(r, t.tab_reel);
    EXPECT_EQ(p, t.tab_pnt);
    EXPECT_EQ(nb, 3);
    EXPECT_EQ(nr, 2);
    EXPECT_EQ(np, 3);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(lu[i], fca[i]) << i;
    double x = 0, y = 0;
    // The position is the first point of tab_pnt, (0, 1.5, 3) here, and not the first corner in
    // fca, which is (-1, -2).
    recup_position_texte(n, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1.5);

    // A second writing frees the arrays of the first: nothing is left behind.
    const batest::EtatAllocateur avant = batest::etat_allocateur();
    TXT s{};
    s.type_texte = 26;
    ASSERT_EQ(alloc_fca_texte(&s), 0);
    ecrit_fca_texte(n, fca, s.nb_bit, s.tab_bit, s.nb_reel, s.tab_reel, s.nb_pnt, s.tab_pnt);
    TXT t3{};
    t3.type_texte = 26;
    ASSERT_EQ(alloc_fca_texte(&t3), 0);
    ecrit_fca_texte(n, fca, t3.nb_bit, t3.tab_bit, t3.nb_reel, t3.tab_reel, t3.nb_pnt, t3.tab_pnt);
    // The snapshot was taken with one set of arrays held by the element. Two more sets were handed
    // over since, so the states match only if each writing released the set before it.
    EXPECT_TRUE(avant == batest::etat_allocateur());
}

// Simple texts of every mode, made from a chosen height, ratio and angle: the parameters come back
// and the attachment point lies where the mode puts it on the box.
TEST_F(TexteCanonique, SimpleTextParametersComeBack)
{
    std::mt19937 g(4747);
    std::uniform_real_distribution<double> u(-40, 40), pos(0.5, 5), ang(0, 6.2);
    for (int k = 0; k < 90; k++) {
        // Ninety passes go through the nine attachment modes ten times each.
        const int mode = 1 + k % 9;
        const double h = pos(g), ratio = pos(g) / 5, a = ang(g), z = u(g), o[2] = {u(g), u(g)};
        char nom[] = "ABC DEF";
        char font[] = "ROMAN";
        const double L = calc_long_text(nom, h, ratio, font, 0);
        // (dx, dy) is the unit vector along the base line, (nx, ny) the one a quarter turn to its
        // left, and w the width of a character cell.
        const double dx = std::cos(a), dy = std::sin(a), nx = -dy, ny = dx, w = h * ratio;
        // The points are the start of the base line, its end, and the far top corner of the first
        // cell. With angle 0, h = 2 and ratio = 0.5 the last one is the start moved by (1, 2),
        // which gives back both height and ratio.
        const std::vector<double> pnt = {o[0], o[1], z, o[0] + L * dx, o[1] + L * dy, z,
                                         o[0] + h * nx + w * dx, o[1] + h * ny + w * dy, z};
        const int n = texte(27, nom, {(unsigned char)mode, 2, 1}, {0.125, 3.5}, pnt);
        TXT t{};
        ASSERT_EQ(recup_param_texte(n, &t), 0);
        EXPECT_EQ(t.type_texte, 27);
        EXPECT_EQ(t.typdef, 8000);
        EXPECT_EQ(t.nofo_exec, 492);
        EXPECT_EQ(t.trait, 3);
        EXPECT_EQ(t.couleur, 4);
        EXPECT_EQ(t.groupe, 5);
        EXPECT_EQ(t.couche, 6);
        EXPECT_EQ(t.niveau, 7);
        EXPECT_EQ(t.nplan, 2);
        EXPECT_STREQ(t.nom_font, "ROMAN");
        EXPECT_NEAR(t.hautc, h, 1e-9);
        EXPECT_NEAR(t.ratiot, ratio, 1e-9);
        // Angles are compared modulo a full turn, so 6 coming back as about -0.283 is accepted.
        EXPECT_NEAR(std::remainder(t.anglet - a, 2 * piC), 0, 1e-9);
        EXPECT_EQ(t.mod_attache, mode);
        EXPECT_EQ(t.typ_cadre, 2);
        EXPECT_EQ(t.text_rempli, 1);
        EXPECT_EQ(t.inclint, 0.125);
        EXPECT_EQ(t.long_cadre, 3.5);
        // Seven characters and the closing zero.
        ASSERT_EQ(t.len_texte, 8);
        EXPECT_STREQ(t.texte, "ABC DEF");
        // Modes run left to right, then bottom to top: mode 6 gives col 2 and row 1, the end of
        // the base line at half height.
        const int col = (mode - 1) % 3, row = (mode - 1) / 3;
        EXPECT_NEAR(t.t0.pt[0], o[0] + col * L / 2 * dx + row * h / 2 * nx, 1e-9) << mode;
        EXPECT_NEAR(t.t0.pt[1], o[1] + col * L / 2 * dy + row * h / 2 * ny, 1e-9) << mode;
        EXPECT_EQ(t.t0.pt[2], z);
        EXPECT_EQ(t.t0.p0, MAXELT_gen);
        EXPECT_EQ(t.altitude, z);
        EXPECT_EQ(t.alt_forcee, 1);
        // Only the lowest bit is checked; the others are left open.
        EXPECT_EQ(t.balt & 1, 1);
        libere(t);
    }
}

TEST_F(TexteCanonique, BlockSpacingKeepsItsSign)
{
    const double h = 2, ratio = 0.5;
    for (double il : {1.5, 0.0, -1.5, -4.0}) {
        const double P0[2] = {3, 4};
        // The side of the fourth point carries the sign and its distance, less the height, the
        // amount. From y = 4 with h = 2, a spacing of 1.5 puts it at 0.5 and -1.5 at 7.5.
        const double p3y = il >= 0 ? P0[1] - (h + il) : P0[1] + (h - il);
        const std::vector<double> pnt = {3, 4, 0, 13, 4, 0, 4, 6, 0, 3, p3y, 0};
        // The literal is split after the first \x03 because C, D, E and F are hexadecimal digits
        // and would be read as part of the escape.
        const int n = texte(28, "AB\x03" "CDEF\x03" "G", {9, 0, 0, 2}, {0, 0}, pnt);
        TXT t{};
        ASSERT_EQ(recup_param_texte(n, &t), 0);
        EXPECT_EQ(t.typdef, 8030);
        EXPECT_NEAR(t.interligne, il, 1e-12);
        EXPECT_EQ(t.justif, 2);
        // Top right of a block of three lines whose longest has four cells.
        EXPECT_NEAR(t.t0.pt[0], 3 + 4 * h * ratio, 1e-12);
        // The absolute value is used because the block's top rises with the size of the spacing
        // whatever its sign: 1.5 and -1.5 both give 4 + 6 + 3 = 13.
        EXPECT_NEAR(t.t0.pt[1], 4 + 3 * h + 2 * std::fabs(il), 1e-12);
        libere(t);
    }
}

// A degenerate text gives an error and leaves the record as it was, without dividing by zero.
TEST_F(TexteCanonique, DegenerateTextIsRefusedAndTheRecordKept)
{
    const struct {
        const char* nom;
        int type;
        std::vector<unsigned char> bits;
        std::vector<double> pnt;
    } cas[] = {
        {"base line of no length", 26, {1, 0, 0}, {1, 1, 0, 1, 1, 0, 2, 3, 0}},
        {"base line below the tolerance", 26, {1, 0, 0}, {1, 1, 0, 1 + 1e-9, 1, 0, 2, 3, 0}},
        {"cell top on the base line", 26, {1, 0, 0}, {0, 0, 0, 5, 0, 0, 1, 0, 0}},
        {"block of no length", 28, {1, 0, 0, 0}, {1, 1, 0, 1, 1, 0, 2, 3, 0, 1, -2, 0}},
    };
    // The third case has a sound base line but a third point at (1, 0), so the height is zero and
    // a ratio of width to height could not be formed.
    for (const auto& c : cas) {
        const int n = texte(c.type, "X", c.bits, {0, 0}, c.pnt);
        TXT t;
        // A filler other than zero also reveals a field that was merely cleared. The text pointer
        // and length are then reset so that the record does not seem to own a string.
        memset(&t, 0x3c, sizeof t);
        t.texte = nullptr;
        t.len_texte = 0;
        TXT avant;
        // The copy is made byte by byte, padding included, since memcmp compares the padding too.
        memcpy(&avant, &t, sizeof t);
        const batest::EtatAllocateur alloc = batest::etat_allocateur();
        EXPECT_EQ(recup_param_texte(n, &t), 1) << c.nom;
        EXPECT_EQ(memcmp(&avant, &t, sizeof t), 0) << c.nom;
        // A refusal must not leave a text string allocated, as the caller gets no pointer to free
        // it.
        EXPECT_TRUE(alloc == batest::etat_allocateur()) << c.nom;
    }
    // A text element without its arrays.
    const int nu = aj_bdd_elt();
    e_type(26, nu);
    TXT t{};
    EXPECT_EQ(recup_param_texte(nu, &t), 1);
    EXPECT_EQ(t.texte, nullptr);
}

}  // namespace
