// Paper formats and scales read from a real "RES_GDAO.DAT": orientation, free choices, comments,
// malformed and overlong lines, a missing file, and the lists handed to the panel.
#include "gd_test.h"

#include "gd_papier.h"

#include <fstream>
#include <string>
#include <vector>

// The choices handed to the panel, noted by the test program in place of the panel layer.
using gdtest::Choix;
using gdtest::choix_vus;

// The linker's --wrap option sends calls of change_choix_item(int, int, int, char**) to this
// function. The name is __wrap_ followed by the mangled symbol, so it needs extern "C": mangled a
// second time, it would no longer match.
extern "C" int __wrap__Z17change_choix_itemiiiPPc(int famille, int item, int n, char** textes)
{
    // The texts are copied into strings, so the record stays valid whatever the caller does with
    // its array afterwards.
    Choix c{famille, item, {}};
    for (int i = 0; i < n; i++)
        c.textes.push_back(textes[i]);
    choix_vus.push_back(c);
    return 0;
}

namespace {

// Every test starts from a unit coefficient of 2 and orientation 1, with negative dimensions and
// scale terms that none of the test files contain. A value still negative after a call was
// therefore left alone.
class PaperFormats : public gdtest::Feuille {
protected:
    void SetUp() override
    {
        Feuille::SetUp();
        choix_vus.clear();
        rstate[RS_COEF_UNITE] = 2;
        istate[IS_ORIENTATION_PAPIER] = 1;
        rstate[RS_HAUTEUR_PAPIER] = -1, rstate[RS_LARGEUR_PAPIER] = -2;
        istate[IS_ECHELLE_FEUILLE_NUM] = istate[IS_ECHELLE_FEUILLE_DEN] = -3;
    }
    void fichier(const std::string& texte) { dir_.write("RES_GDAO.DAT", texte); }
    // A snapshot of the six state values, compared exactly and member by member. The orientation
    // and the unit coefficient are not part of it.
    struct Etat {
        double h, l;
        int fmt, ech, num, den;
        bool operator==(const Etat&) const = default;
    };
    // The initialisers follow the declaration order of Etat; two int values swapped here would
    // still compile.
    static Etat etat() { return {rstate[RS_HAUTEUR_PAPIER], rstate[RS_LARGEUR_PAPIER], istate[IS_CHOIX_FORMAT_PAPIER], istate[IS_CHOIX_ECHELLE_PAPIER], istate[IS_ECHELLE_FEUILLE_NUM], istate[IS_ECHELLE_FEUILLE_DEN]}; }
};

// Formats and scales are numbered separately, in file order: A4 is 1, A3 is 2 and free is 3; 1 /
// 50 is 1, 1 / 2 is 2 and free is 3. The indented comment, the lower-case keyword and the plain
// text yield no entry, while blanks around a valid line are accepted.
const char* const normal = "# formats\n"
                           "FMT|A4|210|297\n"
                           "   # FMT|A9|1|2\n"
                           "fmt|a5|148|210\n"
                           "\n"
                           "ECH|1|50\n"
                           "  FMT|A3|297|420  \n"
                           "ECH|1|2\n"
                           "texte quelconque\n";

TEST_F(PaperFormats, OrientationAndLists)
{
    fichier(normal);
    // Orientation 1 makes the larger dimension the height, orientation 2 the smaller. For A3 at
    // coefficient 2, 297 and 420 become 594 and 840, so orientation 1 gives height 840 and width
    // 594.
    const struct {
        int choix, orientation;
        double h, l;
    } cas[] = {{2, 1, 840, 594}, {2, 2, 594, 840}, {1, 1, 594, 420}, {1, 2, 420, 594}};
    for (const auto& c : cas) {
        istate[IS_CHOIX_FORMAT_PAPIER] = c.choix;
        istate[IS_ORIENTATION_PAPIER] = c.orientation;
        choix_vus.clear();
        ASSERT_EQ(gd_maj_combo_fmt_papier(0), 0);
        EXPECT_EQ(rstate[RS_HAUTEUR_PAPIER], c.h) << c.choix << " " << c.orientation;
        EXPECT_EQ(rstate[RS_LARGEUR_PAPIER], c.l);
        EXPECT_EQ(istate[IS_CHOIX_FORMAT_PAPIER], c.choix);
        ASSERT_EQ(choix_vus.size(), 1u);
        EXPECT_EQ(choix_vus[0].famille, 3);
        EXPECT_EQ(choix_vus[0].item, 195);
        EXPECT_EQ(choix_vus[0].textes, (std::vector<std::string>{"A4", "A3", "Free"}));
    }
    istate[IS_CHOIX_ECHELLE_PAPIER] = 1;
    choix_vus.clear();
    ASSERT_EQ(gd_maj_combo_echelle(0), 0);
    EXPECT_EQ(istate[IS_ECHELLE_FEUILLE_NUM], 1);
    EXPECT_EQ(istate[IS_ECHELLE_FEUILLE_DEN], 50);
    ASSERT_EQ(choix_vus.size(), 1u);
    EXPECT_EQ(choix_vus[0].item, 270);
    EXPECT_EQ(choix_vus[0].textes, (std::vector<std::string>{"1 / 50", "1 / 2", "Free"}));
    // A change of the database unit: the chosen format follows it.
    istate[IS_CHOIX_FORMAT_PAPIER] = 2;
    istate[IS_ORIENTATION_PAPIER] = 1;
    // With A3 chosen, 420 * 0.5 = 210 and 297 * 0.5 = 148.5; both are exact in binary, so plain
    // equality will do.
    rstate[RS_COEF_UNITE] = 0.5;
    ASSERT_EQ(gd_maj_dim_fmt_papier(1), 0);
    EXPECT_EQ(rstate[RS_HAUTEUR_PAPIER], 210);
    EXPECT_EQ(rstate[RS_LARGEUR_PAPIER], 148.5);
    istate[IS_CHOIX_ECHELLE_PAPIER] = 2;
    ASSERT_EQ(gd_maj_echelle(0), 0);
    EXPECT_EQ(istate[IS_ECHELLE_FEUILLE_DEN], 2);
}

TEST_F(PaperFormats, FreeChoicesKeepTheValues)
{
    // Until a list is read every choice is free.
    istate[IS_CHOIX_FORMAT_PAPIER] = 2;
    // This failing read has to come first: it sets the count of formats to 0, so the free choice
    // is number 1 even when an earlier test has loaded a list in the same process.
    EXPECT_EQ(gd_maj_combo_fmt_papier(0), 1);
    EXPECT_EQ(gd_maj_dim_fmt_papier(0), 0);
    EXPECT_EQ(istate[IS_CHOIX_FORMAT_PAPIER], 1);
    EXPECT_EQ(rstate[RS_HAUTEUR_PAPIER], -1);
    fichier(normal);
    istate[IS_CHOIX_FORMAT_PAPIER] = 3;
    ASSERT_EQ(gd_maj_combo_fmt_papier(0), 0);
    EXPECT_EQ(istate[IS_CHOIX_FORMAT_PAPIER], 3);
    EXPECT_EQ(rstate[RS_HAUTEUR_PAPIER], -1);
    EXPECT_EQ(rstate[RS_LARGEUR_PAPIER], -2);
    // Two formats are loaded, so 7 is brought back to 2 + 1 = 3.
    istate[IS_CHOIX_FORMAT_PAPIER] = 7;
    ASSERT_EQ(gd_maj_dim_fmt_papier(0), 0);
    EXPECT_EQ(istate[IS_CHOIX_FORMAT_PAPIER], 3) << "past the last format: the free one";
    istate[IS_CHOIX_ECHELLE_PAPIER] = 9;
    ASSERT_EQ(gd_maj_combo_echelle(0), 0);
    EXPECT_EQ(istate[IS_CHOIX_ECHELLE_PAPIER], 3);
    EXPECT_EQ(istate[IS_ECHELLE_FEUILLE_NUM], -3);
}

// Malformed lines still count; chosen, they select the free choice. A non-numeric dimension is 0.
TEST_F(PaperFormats, MalformedAndOverlongLines)
{
    // The prefix is 13 characters long, so a cut at 255 keeps 242 of the 400 digits. That number
    // still fits a double, whereas all 400 digits would overflow it.
    const std::string longue = "FMT|LONG|100|" + std::string(400, '7');
    // Numbered by file line, the formats are B5 1, X 2, LONG 3, A4 4, DERNIER 5 and free 6. The
    // last line has no newline and must still be read.
    fichier("FMT|B5\n"
            "FMT|X|abc|100\n" +
            longue +
            "\nFMT|A4|297|210\n"
            "ECH|1|0\n"
            "ECH|x|2\n"
            "ECH|1|25\n"
            "ECH|3\n"
            "FMT|DERNIER|10|20");
    // Choice 2 reads abc as 0 and doubles 100 to 200, which becomes the height as the larger of
    // the two. Choice 4 lists its larger dimension first and still gets 594 as height, so the
    // order in the file does not matter. Choice 3 has its own check below.
    const struct {
        int choix;
        double h, l;
        int apres;
    } formats[] = {{1, -1, -2, 6}, {2, 200, 0, 2}, {4, 594, 420, 4}, {5, 40, 20, 5}};
    for (const auto& f : formats) {
        rstate[RS_HAUTEUR_PAPIER] = -1, rstate[RS_LARGEUR_PAPIER] = -2;
        istate[IS_CHOIX_FORMAT_PAPIER] = f.choix;
        choix_vus.clear();
        ASSERT_EQ(gd_maj_combo_fmt_papier(0), 0);
        EXPECT_EQ(rstate[RS_HAUTEUR_PAPIER], f.h) << f.choix;
        EXPECT_EQ(rstate[RS_LARGEUR_PAPIER], f.l) << f.choix;
        EXPECT_EQ(istate[IS_CHOIX_FORMAT_PAPIER], f.apres) << f.choix;
        ASSERT_EQ(choix_vus.size(), 1u);
        EXPECT_EQ(choix_vus[0].textes, (std::vector<std::string>{"X", "LONG", "A4", "DERNIER", "Free"}));
    }
    // The overlong line is cut at 255 characters: its second dimension is the digits kept.
    istate[IS_CHOIX_FORMAT_PAPIER] = 3;
    ASSERT_EQ(gd_maj_combo_fmt_papier(0), 0);
    EXPECT_EQ(rstate[RS_HAUTEUR_PAPIER], 2 * std::stod(std::string(255 - 13, '7')));
    for (int c : {1, 2, 4}) {
        istate[IS_ECHELLE_FEUILLE_NUM] = istate[IS_ECHELLE_FEUILLE_DEN] = -3;
        istate[IS_CHOIX_ECHELLE_PAPIER] = c;
        choix_vus.clear();
        ASSERT_EQ(gd_maj_combo_echelle(0), 0);
        EXPECT_EQ(istate[IS_CHOIX_ECHELLE_PAPIER], 5) << c;
        EXPECT_EQ(istate[IS_ECHELLE_FEUILLE_DEN], -3) << "a zero denominator is never taken";
        EXPECT_EQ(choix_vus[0].textes, (std::vector<std::string>{"1 / 25", "Free"}));
    }
    istate[IS_CHOIX_ECHELLE_PAPIER] = 3;
    ASSERT_EQ(gd_maj_combo_echelle(0), 0);
    EXPECT_EQ(istate[IS_ECHELLE_FEUILLE_NUM], 1);
    EXPECT_EQ(istate[IS_ECHELLE_FEUILLE_DEN], 25);
}

TEST_F(PaperFormats, MissingOrUnreadableFileChangesNothing)
{
    fichier(normal);
    istate[IS_CHOIX_FORMAT_PAPIER] = 2;
    istate[IS_CHOIX_ECHELLE_PAPIER] = 1;
    ASSERT_EQ(gd_maj_combo_fmt_papier(0), 0);
    ASSERT_EQ(gd_maj_combo_echelle(0), 0);
    std::filesystem::remove(dir_.file("RES_GDAO.DAT"));
    // A directory under the file's name makes the first pass fail although the path exists; the
    // second pass runs with nothing there at all.
    std::filesystem::create_directory(dir_.file("RES_GDAO.DAT"));
    for (int essai = 0; essai < 2; essai++) {
        const Etat avant = etat();
        choix_vus.clear();
        EXPECT_EQ(gd_maj_combo_fmt_papier(0), 1);
        EXPECT_EQ(gd_maj_combo_echelle(0), 1);
        EXPECT_EQ(gd_maj_dim_fmt_papier(0), 0) << "the count is 0 again: the free format, no reading";
        EXPECT_TRUE(choix_vus.empty());
        Etat attendu = avant;
        // The format choice is the one value allowed to move, to 0 + 1 = 1; the dimensions and the
        // whole scale state must equal the snapshot.
        attendu.fmt = 1;
        EXPECT_TRUE(etat() == attendu);
        std::filesystem::remove(dir_.file("RES_GDAO.DAT"));
        // The choice is put back to 2 so that the second pass again has a change to 1 to show.
        istate[IS_CHOIX_FORMAT_PAPIER] = 2;
    }
    // The buffers start non-empty, so an empty string afterwards proves that the call wrote it.
    char a[40] = "x", b[40] = "y", c[40] = "z";
    EXPECT_EQ(info_vocab(1, 2, 3, 4, a, b, c), 0);
    EXPECT_STREQ(a, "");
    EXPECT_STREQ(c, "");
    EXPECT_EQ(info_fenetre(1, 2, 3, 4, a), 0);
    EXPECT_STREQ(a, "");
}

// The formats and scales shipped with the program.
TEST_F(PaperFormats, BundledFile)
{
    // The reader is pointed at the data directory instead of the test's own. The list holds six
    // texts with the free one, so choice 5 is the last real format; orientation 1 from SetUp makes
    // 297 the height.
    snprintf(sstate[5], LONG_SSTATE, "%s", zvtest::data_file("").c_str());
    rstate[RS_COEF_UNITE] = 1;
    istate[IS_CHOIX_FORMAT_PAPIER] = 5;
    ASSERT_EQ(gd_maj_combo_fmt_papier(0), 0);
    EXPECT_EQ(rstate[RS_HAUTEUR_PAPIER], 297);
    EXPECT_EQ(rstate[RS_LARGEUR_PAPIER], 210);
    EXPECT_EQ(choix_vus.back().textes.front(), "A0");
    EXPECT_EQ(choix_vus.back().textes.size(), 6u);
    istate[IS_CHOIX_ECHELLE_PAPIER] = 6;
    ASSERT_EQ(gd_maj_combo_echelle(0), 0);
    EXPECT_EQ(istate[IS_ECHELLE_FEUILLE_DEN], 50);
}

}  // namespace
