// Raster images in plot files: the RTL block byte for byte, and PCL blocks read back by a small
// decoder written here that rebuilds the planes, so that plane order, clipping to the sheet, the
// black-and-white path and the dither pattern are checked against the image itself.
#include "gx_test.h"

#include "gr_plt.h"
#include "zvx11.h"

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string ESC = "\x1b";

// One escape command of a raster block: its family and letters ("*bW"), its number, and the
// bytes that follow it when it carries data.
struct Commande {
    std::string cle;
    int valeur = 0;
    std::string donnees;
};

// The commands between "ESC %1A" and "ESC %0B"; HP-GL/2 text before them is kept in avant.
struct Bloc {
    std::string avant;
    std::vector<Commande> commandes;
    bool complet = false;
};

Bloc decode(const std::string& plot)
{
    Bloc b;
    const size_t debut = plot.find(ESC + "%1A");
    if (debut == std::string::npos)
        return b;
    b.avant = plot.substr(0, debut);
    size_t i = debut;
    while (i < plot.size()) {
        if (plot[i] != '\x1b')
            return b;  // stray byte: the block is broken
        ++i;
        Commande c;
        c.cle = plot[i++];
        if (c.cle != "%")
            c.cle += plot[i++];
        // Groups of a number and a letter; a lower-case letter goes on, an upper-case one ends.
        for (;;) {
            std::string nombre;
            while (i < plot.size() && (isdigit(static_cast<unsigned char>(plot[i])) || plot[i] == '-'))
                nombre += plot[i++];
            const char l = plot[i++];
            Commande g = c;
            g.cle += char(toupper(l));
            g.valeur = nombre.empty() ? 0 : std::stoi(nombre);
            const bool donnees = (g.cle == "*bW" || g.cle == "*bV" || g.cle == "*vW");
            if (donnees) {
                g.donnees = plot.substr(i, size_t(g.valeur));
                i += size_t(g.valeur);
            }
            b.commandes.push_back(g);
            if (isupper(static_cast<unsigned char>(l)))
                break;
        }
        if (b.commandes.back().cle == "%B" && b.commandes.back().valeur == 0) {
            b.complet = true;
            return b;
        }
    }
    return b;
}

// The raster rows of a PCL block: each row the indices rebuilt from its planes (bits 1, 2 and 4
// in colour, 1 in black and white), count entries.
std::vector<std::vector<int>> rangs(const Bloc& b, int count, bool couleur)
{
    std::vector<std::vector<int>> r;
    std::vector<std::string> plans;
    for (const Commande& c : b.commandes) {
        if (c.cle != "*bV" && c.cle != "*bW")
            continue;
        plans.push_back(c.donnees);
        if (c.cle == "*bV")
            continue;
        EXPECT_EQ(plans.size(), couleur ? 3u : 1u) << "planes of a row";
        std::vector<int> rang(size_t(count), 0);
        for (size_t p = 0; p < plans.size(); ++p)
            for (int k = 0; k < count && size_t(k / 8) < plans[p].size(); ++k)
                if (static_cast<unsigned char>(plans[p][size_t(k / 8)]) & (0x80 >> (k % 8)))
                    rang[size_t(k)] |= 1 << p;
        r.push_back(rang);
        plans.clear();
    }
    return r;
}

int valeur(const Bloc& b, const std::string& cle)
{
    for (const Commande& c : b.commandes)
        if (c.cle == cle)
            return c.valeur;
    return -1;
}

// Images whose every component is 0 or 255 dither to their own colour bits at every threshold.
std::vector<unsigned char> image_pure(int w, int h, unsigned graine)
{
    std::mt19937 g(graine);
    std::vector<unsigned char> im(size_t(3 * w * h));
    for (auto& v : im)
        v = (g() & 1) ? 255 : 0;
    return im;
}
int bits(const std::vector<unsigned char>& im, int w, int r, int c)
{
    const unsigned char* p = &im[size_t(3 * (r * w + c))];
    return (p[2] ? 1 : 0) | (p[1] ? 2 : 0) | (p[0] ? 4 : 0);
}

class Raster : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        configure(2, 0, 10160, 7620, 4);
    }
    void TearDown() override
    {
        plot = PLOTTER{};
        Graphics::TearDown();
    }
    // A sheet of dx x dy plotter units, 300 dpi, raster language l.
    static void configure(int l, int orient, int dx, int dy, int stylos, int typ = PLT_RASTER | PLT_PALETTE)
    {
        plot = PLOTTER{};
        plot.language = LANG_HPGL2;
        plot.langrast = l;
        plot.orient = orient;
        plot.dim[2] = dx;
        plot.dim[3] = dy;
        plot.typ = typ;
        plot.pas = 25;
        plot.rastres = 300;
        plot.nbpen = stylos;
    }
    template <class F>
    std::string plot_de(F dessin)
    {
        EXPECT_EQ(plt_open(dir_.path().c_str(), "raster.plt", 16), 0);
        dessin();
        plt_close();
        return zvtest::read_file(dir_.file("raster.plt"));
    }
    zvtest::TempDir dir_;
};

TEST_F(Raster, RtlBlockOfATwoByOneImage)
{
    configure(1, 0, 10160, 7620, 4);
    // Two pixels, blue-green-red: pure red, then (64, 128, 255) as red, green, blue.
    unsigned char im[] = {0, 0, 255, 255, 128, 64};
    const std::string p = plot_de([&] { plt_stretch_image(im, nullptr, 2, 1, 1000, 2000, 508, 254); });
    const size_t debut = p.find(ESC + "%1A");
    ASSERT_NE(debut, std::string::npos) << p;
    auto g = [](int v) { return char(int(255 * std::pow(v / 255.0, 1 / 3.0) + 0.5)); };
    const std::string attendu = ESC + "%1A" + ESC + "*p0P" + ESC + "*v1N" + ESC + "&a0N" + ESC + "*r1s2T" + ESC +
                                "*t180h360V" + ESC + "*t300R" + ESC + "*v6W" + std::string("\0\3\3\10\10\10", 6) +
                                ESC + "*v0a0b0c0i255a255b255c1I" + ESC + "*r3A" + ESC + "*b0M" + ESC + "*b3W" +
                                g(255) + g(0) + g(0) + ESC + "*b3W" + g(64) + g(128) + g(255) + ESC + "*rC" + ESC +
                                "*p1P" + ESC + "%0B";
    EXPECT_EQ(p.substr(debut, attendu.size()), attendu);
    // The pen moved to the lower-left corner first: y from the bottom of the sheet.
    EXPECT_NE(p.substr(0, debut).rfind("PU1000,5366"), std::string::npos) << p.substr(0, debut);
}

TEST_F(Raster, NoRtlBlockWithoutPenColoursAndNoBlockForAnotherLanguage)
{
    unsigned char im[] = {0, 0, 255};
    configure(1, 0, 10160, 7620, 4, PLT_RASTER);
    EXPECT_EQ(plot_de([&] { plt_stretch_image(im, nullptr, 1, 1, 0, 0, 100, 100); }).find(ESC + "%1A"),
              std::string::npos);
    configure(0, 0, 10160, 7620, 4);
    EXPECT_EQ(plot_de([&] { plt_stretch_image(im, nullptr, 1, 1, 0, 0, 100, 100); }).find(ESC + "%1A"),
              std::string::npos);
    configure(1, 0, 10160, 7620, 4);
    EXPECT_EQ(plot_de([&] { plt_stretch_image(nullptr, nullptr, 1, 1, 0, 0, 100, 100); }).find(ESC + "%1A"),
              std::string::npos);
}

TEST(Dither, ThresholdsAndLevels)
{
    int q[256], r[256], m[16][16];
    init_dither(255, q, r, m);
    int mini = 1000, maxi = -1;
    for (auto& ligne : m)
        for (int t : ligne) {
            mini = std::min(mini, t);
            maxi = std::max(maxi, t);
        }
    // Real division: the thresholds run from 0 to about 254, all different but for rounding.
    EXPECT_EQ(mini, 0);
    EXPECT_GE(maxi, 252);
    EXPECT_LE(maxi, 254);
    for (int v = 0; v < 255; ++v) {
        EXPECT_EQ(q[v], 0);
        EXPECT_EQ(r[v], v);
    }
    EXPECT_EQ(q[255], 1);
    EXPECT_EQ(r[255], 0);
    int encre_gris = 0;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) {
            // Colour: 255 is always level 1, 0 always level 0.
            EXPECT_EQ(dithergb(x, y, 255, 0, 255, 2, q, r, m), 1 + 4);
            EXPECT_EQ(dithergb(x, y, 0, 255, 0, 2, q, r, m), 2);
            // Black and white: white never inks, black always does.
            EXPECT_EQ(dithergb(x, y, 255, 255, 255, 0, q, r, m), 0);
            EXPECT_EQ(dithergb(x, y, 0, 0, 0, 0, q, r, m), 1);
            encre_gris += dithergb(x, y, 128, 128, 128, 0, q, r, m);
            // The pattern repeats every 16 pixels.
            EXPECT_EQ(dithergb(x + 16, y + 32, 128, 128, 128, 0, q, r, m), dithergb(x, y, 128, 128, 128, 0, q, r, m));
        }
    EXPECT_NEAR(encre_gris, 128, 8);
}

// Pure colours rebuilt from the three planes of every row, each raster position against the
// image pixel it samples, on both orientations of the sheet.
TEST_F(Raster, PclPlanesGiveBackTheImage)
{
    struct Cas {
        const char* nom;
        int orient, dx, dy;
    } cas[] = {{"landscape", 0, 10160, 7620}, {"portrait", 1, 10160, 7620}};
    const int w = 7, h = 5;
    const auto im = image_pure(w, h, 17);
    for (const Cas& cs : cas) {
        SCOPED_TRACE(cs.nom);
        configure(2, cs.orient, cs.dx, cs.dy, 8);
        // 1016 plotter units are 300 dots.
        const int dw = 508, dh = 254, x = 2000, y = 1000;
        std::string p = plot_de([&] {
            plt_stretch_image(const_cast<unsigned char*>(im.data()), nullptr, w, h, x, y, dw, dh);
        });
        const Bloc b = decode(p);
        ASSERT_TRUE(b.complet);
        const int R = int(dh * 300 / 1016.0), C = int(dw * 300 / 1016.0);
        EXPECT_NE(valeur(b, "*rU"), -1) << "colour needs the plane count";
        EXPECT_EQ(valeur(b, "*tR"), 300);
        const int n = valeur(b, "*rS");
        const auto rr = rangs(b, n, true);
        int W = std::abs(plot.dim[2] - plot.dim[0]), H = std::abs(plot.dim[3] - plot.dim[1]);
        const bool paysage = W >= H;
        const bool lignes = (plt_rotation != 0) == paysage;
        if (lignes) {
            ASSERT_EQ(n, C);
            ASSERT_EQ(int(rr.size()), R);
            for (int r = 0; r < R; ++r)
                for (int c = 0; c < C; ++c)
                    ASSERT_EQ(rr[size_t(r)][size_t(c)], bits(im, w, h * r / R, w * c / C)) << r << "," << c;
        } else {
            ASSERT_EQ(n, R);
            ASSERT_EQ(int(rr.size()), C);
            for (int k = 0; k < C; ++k)
                for (int j = 0; j < R; ++j) {
                    // Rows run over the image's columns; the order follows the sheet's turn.
                    const int c = paysage ? C - 1 - k : k;
                    const int r = paysage ? j : R - 1 - j;
                    ASSERT_EQ(rr[size_t(k)][size_t(j)], bits(im, w, h * r / R, w * c / C)) << k << "," << j;
                }
        }
    }
}

TEST_F(Raster, PclImageAboveTheSheetStartsAtItsTopEdge)
{
    const int w = 4, h = 4;
    const auto im = image_pure(w, h, 3);
    const int dw = 1016, dh = 1016;
    // A portrait sheet not turned: the image's top 508 units above the sheet.
    configure(2, 1, 7620, 10160, 8);
    const int H = 10160;
    const std::string p = plot_de([&] {
        plt_stretch_image(const_cast<unsigned char*>(im.data()), nullptr, w, h, 1000, -508, dw, dh);
    });
    const Bloc b = decode(p);
    ASSERT_TRUE(b.complet);
    const auto rr = rangs(b, valeur(b, "*rS"), true);
    const int R = 300, r0 = int(508 * 300 / 1016.0);
    ASSERT_EQ(int(rr.size()), R - r0);
    for (int r = r0; r < R; ++r)
        for (int c = 0; c < 300; ++c)
            ASSERT_EQ(rr[size_t(r - r0)][size_t(c)], bits(im, w, h * r / R, w * c / 300)) << r << "," << c;
    // The raster starts at the top edge of the sheet.
    EXPECT_NE(b.avant.rfind("PU1000," + std::to_string(H)), std::string::npos) << b.avant;
}

TEST_F(Raster, PclTwoPensWriteOneBitRows)
{
    configure(2, 0, 10160, 7620, 2);
    // Black, white and two greys, a row each.
    std::vector<unsigned char> im;
    for (int v : {0, 255, 100, 180})
        for (int c = 0; c < 4; ++c)
            im.insert(im.end(), {static_cast<unsigned char>(v), static_cast<unsigned char>(v), static_cast<unsigned char>(v)});
    const std::string p = plot_de([&] { plt_stretch_image(im.data(), nullptr, 4, 4, 1000, 1000, 1016, 1016); });
    const Bloc b = decode(p);
    ASSERT_TRUE(b.complet);
    EXPECT_EQ(valeur(b, "*rU"), -1);
    for (const Commande& c : b.commandes)
        EXPECT_NE(c.cle, "*bV");
    const int n = valeur(b, "*rS");
    const auto rr = rangs(b, n, false);
    // A landscape sheet not turned: each raster row runs down one image column.
    ASSERT_EQ(int(rr.size()), 300);
    ASSERT_EQ(n, 300);
    auto encre = [&](int r0, int r1) {
        int e = 0;
        for (const auto& rang : rr)
            for (int r = r0; r < r1; ++r)
                e += rang[size_t(r)];
        return double(e) / ((r1 - r0) * double(rr.size()));
    };
    EXPECT_EQ(encre(0, 75), 1.0);
    EXPECT_EQ(encre(75, 150), 0.0);
    // Darker greys ink more, lighter less, after the plot's gamma.
    const double g100 = 1 - std::pow(100 / 255.0, 1 / 2.5), g180 = 1 - std::pow(180 / 255.0, 1 / 2.5);
    EXPECT_NEAR(encre(150, 225), g100, 0.05);
    EXPECT_NEAR(encre(225, 300), g180, 0.05);
}

TEST_F(Raster, PclImageOffTheSheetWritesNothing)
{
    const auto im = image_pure(4, 4, 5);
    const std::string vide = plot_de([] {});
    struct Cas {
        int x, y;
    } cas[] = {{1000, 9000}, {-2000, 1000}};
    for (const Cas& c : cas)
        EXPECT_EQ(plot_de([&] {
                      plt_stretch_image(const_cast<unsigned char*>(im.data()), nullptr, 4, 4, c.x, c.y, 1016, 1016);
                  }),
                  vide)
            << c.x << "," << c.y;
}

}  // namespace
