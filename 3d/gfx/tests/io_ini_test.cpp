// Palette file written and read back, loose reading of headers, counts and colour lines, the
// shipped default palette, and the colour ramps of the rendering range.
#include "gx_test.h"

#include "zvx11.h"

#include <fstream>
#include <sstream>

namespace {

using gxtest::Graphics;

// Works on the palettes in memory and on .COL files in a temporary directory. Reading a file and
// calling applique go together: only then does couleurs show the new colours.
class Palette : public Graphics {
protected:
    // Set before the application starts; RenderingRamps later needs a range of at least 16.
    void before_application() override { grx_affecte_max_couleur_rendu(32); }
    // The layer takes the installed palettes into its colour tables.
    void applique()
    {
        grx_maj_palette_reserve();
        grx_maj_palette_trace();
    }
    // Three ints per colour, the reserved colours first and the trace colours after them. With R
    // reserved colours, trace colour j therefore starts at 3 * (R + j).
    std::vector<int> couleurs()
    {
        std::vector<int> v;
        int n = grx_recup_max_couleur_reserve() + grx_recup_max_couleur_trace();
        for (int k = 0; k < n; k++) {
            int rgb[3];
            grx_recup_rgb(k, rgb);
            v.insert(v.end(), rgb, rgb + 3);
        }
        return v;
    }
    std::string lire(const std::string& nom)
    {
        // Binary mode keeps the line ends as written, so the header can be compared to the byte. A
        // missing file gives an empty string.
        std::ifstream f((dir_.path() / nom).string(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    zvtest::TempDir dir_;
};

TEST_F(Palette, WrittenFileReadsBackUnchanged)
{
    std::vector<int> avant = couleurs();
    ASSERT_FALSE(avant.empty());
    ecrit_palette_nom(dir_.path().c_str(), "P.COL");
    std::string texte = lire("P.COL");
    EXPECT_EQ(texte.rfind("#  Fichier de type palette      : Ne pas modifier cette Ligne \n", 0), 0u);
    int R = grx_recup_max_couleur_reserve(), T = grx_recup_max_couleur_trace();
    EXPECT_NE(texte.find("nombre de couleurs reserve : " + std::to_string(R) + "\n"), std::string::npos);
    // Each colour line ends with one semicolon and the header lines have none, so the count gives
    // the number of colours.
    EXPECT_EQ(std::count(texte.begin(), texte.end(), ';'), R + T);

    // One trace colour is changed and seen to differ first; otherwise a read that did nothing
    // would pass.
    int rgb[3] = {1, 2, 3};
    grx_affecte_palette_trace(rgb, 1);
    applique();
    ASSERT_NE(couleurs(), avant);
    lit_palette_nom(dir_.path().c_str(), "P.COL");
    applique();
    EXPECT_EQ(couleurs(), avant);
}

TEST_F(Palette, LooseReadingAndBadFiles)
{
    int R = grx_recup_max_couleur_reserve();
    // The reserved colours come before the trace colours in the file, so every test file needs R
    // lines of them to reach the part under test.
    std::string reserves;
    for (int k = 0; k < R; k++)
        reserves += "000 000 000;\n";
    auto fichier = [&](const std::string& entete, const std::string& compte_t, const std::string& couleurs_t) {
        return entete + "\nnombre de couleurs reserve :" + std::to_string(R) + "\nnombre de couleurs :" + compte_t +
               "\n" + reserves + couleurs_t;
    };
    std::vector<int> base = couleurs();
    // Anything after the 26th character of the header, a count among blanks, loose fields.
    dir_.write("A.COL", fichier("#  Fichier de type paletteXYZ", "  2  ", " 010  020 030 ;\n040 050 060;\n"));
    lit_palette_nom(dir_.path().c_str(), "A.COL");
    applique();
    std::vector<int> lu = couleurs();
    EXPECT_EQ(std::vector<int>(lu.begin() + 3 * R, lu.begin() + 3 * R + 6), (std::vector<int>{10, 20, 30, 40, 50, 60}));

    // A line without its ";" ends the colours: the second colour keeps its value.
    std::vector<int> avant = couleurs();
    // The second colour expected below, 40 50 60, is the one A.COL installed, so this step depends
    // on the previous one.
    dir_.write("B.COL", fichier("#  Fichier de type palette", "2", "070 080 090;\n100 110 120\n"));
    lit_palette_nom(dir_.path().c_str(), "B.COL");
    applique();
    lu = couleurs();
    EXPECT_EQ(std::vector<int>(lu.begin() + 3 * R, lu.begin() + 3 * R + 6), (std::vector<int>{70, 80, 90, 40, 50, 60}));

    // Files refused before anything is installed.
    avant = couleurs();
    // C.COL has one blank after the # where the accepted header has two, D.COL lacks the colon
    // after the reserved count, and E.COL stops after the header. MISSING.COL is never written.
    dir_.write("C.COL", fichier("# Fichier de type palette", "2", "001 001 001;\n001 001 001;\n"));
    dir_.write("D.COL", "#  Fichier de type palette\nnombre de couleurs reserve 3\nnombre de couleurs : 2\n");
    dir_.write("E.COL", "#  Fichier de type palette\n");
    for (const char* nom : {"C.COL", "D.COL", "E.COL", "MISSING.COL"}) {
        EXPECT_EQ(lit_palette_nom(dir_.path().c_str(), nom), 0);
        applique();
        EXPECT_EQ(couleurs(), avant) << nom;
    }
}

// The shipped palette is the built-in one, and the start-up reads it.
TEST_F(Palette, ShippedDefaultPalette)
{
    std::string data = (zvtest::source_dir() / "data").string();
    // With this variable set to a directory, the test also writes the palette there. It has to
    // happen here, while the start-up colours are still in place.
    if (const char* ecrire = getenv("ZV_WRITE_DEFAULT_COL"))
        ecrit_palette_nom(ecrire, "DEFAULT.COL");
    // The colours as the file gives them, read here line by line.
    std::vector<int> avant;
    std::ifstream f((zvtest::source_dir() / "data" / "DEFAULT.COL").string());
    std::string ligne;
    for (int k = 0; std::getline(f, ligne); k++) {
        int r, g, b;
        // The first three lines are the header and the two counts. sscanf counts only converted
        // numbers, so a line without its semicolon would be taken too.
        if (k >= 3 && sscanf(ligne.c_str(), "%d %d %d;", &r, &g, &b) == 3)
            avant.insert(avant.end(), {r, g, b});
    }
    ASSERT_EQ(avant.size(), couleurs().size());
    // Spoils a trace colour, so that the final comparison passes only if alloue_palette really
    // installed the file.
    int rgb[3] = {1, 2, 3};
    grx_affecte_palette_trace(rgb, 1);
    applique();
    snprintf(sstate[1], LONG_SSTATE, "%s", data.c_str());
    EXPECT_EQ(alloue_palette(), 0);
    applique();
    EXPECT_EQ(couleurs(), avant);
}

TEST_F(Palette, RenderingRamps)
{
    int f = premier_indice_palette(), l = dernier_indice_palette();
    ASSERT_GE(l - f, 16);
    auto rgb = [](int i) {
        int c[3];
        grx_recup_rgb(i, c);
        return std::vector<int>{c[0], c[1], c[2]};
    };
    EXPECT_EQ(init_palette_rendu(0, 0, 10), 0);
    // Ten greys rise in steps of 25 or 26 and end at 230, short of white.
    int gris[] = {0, 25, 51, 76, 102, 128, 153, 179, 204, 230};
    for (int k = 0; k < 10; k++)
        EXPECT_EQ(rgb(f + k), (std::vector<int>{gris[k], gris[k], gris[k]})) << k;
    EXPECT_EQ(init_palette_rendu(4, 4, 16), 0);
    // The 16 colours split into two halves of 8. The first goes from dark red, 100 at k = 0 and
    // 236 at k = 7; the second keeps red at 255 and raises green and blue together, 19 at k = 1.
    // Fractions are cut off.
    for (int k = 0; k < 8; k++) {
        EXPECT_EQ(rgb(f + k), (std::vector<int>{int(100 + 19.5 * k), 0, 0})) << k;
        EXPECT_EQ(rgb(f + 8 + k), (std::vector<int>{255, int(19.5 * k), int(19.5 * k)})) << k;
    }
    EXPECT_EQ(init_palette_rendu(1, 4, 16), 0);
    EXPECT_EQ(rgb(f), (std::vector<int>{0, 0, 255}));
    // Colour 8 of 16 is halfway from blue: 255 * 8 / 16 is 127.5, cut to 127.
    EXPECT_EQ(rgb(f + 8), (std::vector<int>{127, 0, 127}));
    // Too few colours: -1 and nothing changed; more than the range: the reduced count.
    std::vector<int> avant = rgb(f);
    EXPECT_EQ(init_palette_rendu(0, 0, 7), -1);
    EXPECT_EQ(rgb(f), avant);
    // A request that is too large is not refused: it is reduced to l - f, and that count is
    // returned instead of 0.
    EXPECT_EQ(init_palette_rendu(0, 0, l - f + 50), l - f);
    int c[3] = {0, 0, 0};
    // Here 1 means an index outside the palette and 0 success.
    EXPECT_EQ(put_RGB_palette(-1, c), 1);
    EXPECT_EQ(get_RGB_palette(l + 1, c), 1);
    EXPECT_EQ(get_RGB_palette(f, c), 0);
}

}  // namespace
