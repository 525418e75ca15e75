// Palettes and colormap: the computed palettes, the index tables at depth 24, and at depth 8 a
// colormap that another client has mostly taken.
#include "x11_test.h"

#include <cstdio>
#include <set>

namespace {

using x11test::Layer;

TEST(Palettes, ThicknessTable)
{
    const int attendu[] = {0, 2, 3, 4, 5, 6, 7, 8, 0, 2};
    for (int e = 0; e < 10; ++e) EXPECT_EQ(grx_recup_epaisseur(e), attendu[e]) << e;
}

using Colours24 = Layer;

// Pixels are the components shifted into place; reserved colours first, then trace colours.
TEST_F(Colours24, IndexTablesAndChanges)
{
    auto rvb = [](int r, int g, int b) { return (r << 16) | (g << 8) | b; };
    EXPECT_EQ(grx_premier_index_rendu(), 56);
    EXPECT_EQ(grx_dernier_index_rendu(), 56);
    EXPECT_EQ(grx_recup_couleur(0), rvb(134, 123, 66));
    EXPECT_EQ(grx_recup_couleur(5), rvb(255, 255, 255));
    EXPECT_EQ(grx_recup_couleur(8), rvb(0, 0, 0));      // trace colour 0
    EXPECT_EQ(grx_recup_couleur(8 + 9), rvb(0, 0, 255));
    EXPECT_EQ(grx_recup_couleur(8 + 25), rvb(0, 0, 128));
    EXPECT_EQ(grx_recup_couleur(40), 0);                  // no colour between the ranges
    int c[3];
    grx_recup_rgb(8 + 12, c);
    EXPECT_EQ(c[0], 255);
    EXPECT_EQ(c[1], 0);
    int v[3] = {200, 100, 50};
    grx_modif_rgb(12, v);
    EXPECT_EQ(grx_recup_couleur(12), rvb(200, 100, 50));
    grx_recup_rgb(12, c);
    EXPECT_EQ(c[0] * 65536 + c[1] * 256 + c[2], rvb(200, 100, 50));
    int index = -1;
    EXPECT_EQ(grx_recup_index_image(v, &index), 1);
    EXPECT_EQ(index, 12);
    int absent[3] = {1, 2, 3};
    EXPECT_EQ(grx_recup_index_image(absent, &index), 0);
    EXPECT_EQ(index, 0);
    // The palette file's tables: 40 triples for 32 trace colours copy 32; 300 is stored as 255.
    std::vector<int> table(40 * 3, 10);
    table[0] = 300;
    table[32 * 3] = 77;
    grx_affecte_palette_trace(table.data(), 40);
    grx_maj_palette_trace();
    EXPECT_EQ(grx_recup_couleur(8), rvb(255, 10, 10));
    EXPECT_EQ(grx_recup_couleur(8 + 31), rvb(10, 10, 10));
    // A window painted in a changed colour shows the new pixel.
    grx_modif_rgb(13, v);
    grx_change_couleur_8_icone(12);
    EXPECT_EQ(grx_recup_couleur_icone(8), grx_recup_couleur_icone(12));
    grx_restore_couleur_8_icone();
}

// Depth 8: a helper client takes every colour cell but 16 + 8 + 20 before the layer starts.
class Colours8 : public Layer {
protected:
    int depth() const override { return 8; }
    void before_start() override
    {
        aide_ = XOpenDisplay(server_->name().c_str());
        ASSERT_NE(aide_, nullptr);
        Colormap cm = DefaultColormap(aide_, DefaultScreen(aide_));
        std::vector<unsigned long> pris;
        unsigned long p;
        while (XAllocColorCells(aide_, cm, True, nullptr, 0, &p, 1)) pris.push_back(p);
        ASSERT_GT(pris.size(), size_t(libres_));
        XFreeColors(aide_, cm, pris.data(), libres_, 0);
        XSync(aide_, False);
    }
    void TearDown() override
    {
        if (aide_) XCloseDisplay(aide_);
        Layer::TearDown();
    }
    Display* aide_ = nullptr;
    int libres_ = 16 + 8 + 20;
};

TEST_F(Colours8, PaletteShrinksToTheCellsLeft)
{
    EXPECT_EQ(demarrage_, "couleurs trace Maxi :20\n");
    EXPECT_EQ(grx_recup_profondeur_ecran(), 8);
    EXPECT_EQ(grx_recup_max_couleur_trace(), 20);
    EXPECT_EQ(grx_premier_index_rendu(), 44);
    EXPECT_EQ(grx_dernier_index_rendu(), 44);
    // Every colour index up to R + T has a cell of its own, holding its colour.
    std::set<int> cellules;
    for (int k = 0; k < 8 + 20; ++k) cellules.insert(grx_recup_couleur(k));
    EXPECT_EQ(cellules.size(), size_t(28));
    int c[3];
    grx_recup_rgb(3, c);
    EXPECT_EQ(c[0], 228);
    EXPECT_EQ(c[1], 225);
    EXPECT_EQ(c[2], 159);
    int v[3] = {200, 100, 50};
    int pixel = grx_recup_couleur(12);
    grx_modif_rgb(12, v);
    EXPECT_EQ(grx_recup_couleur(12), pixel);
    grx_recup_rgb(12, c);
    EXPECT_EQ(c[0], 200);
    EXPECT_EQ(c[1], 100);
    EXPECT_EQ(c[2], 50);
    // The server's own colormap has it too.
    XColor x;
    x.pixel = static_cast<unsigned long>(pixel);
    XQueryColor(peer_, DefaultColormap(peer_, DefaultScreen(peer_)), &x);
    EXPECT_EQ(x.red >> 8, 200);
    // Images: colour indices to pixels and back.
    unsigned char im[4] = {0, 7, 8, 27};
    grx_image_zor_to_system(2, 2, im);
    EXPECT_EQ(im[2], grx_recup_couleur(8) & 255);
    grx_image_system_to_zor(2, 2, im);
    EXPECT_EQ(im[0], 0);
    EXPECT_EQ(im[1], 7);
    EXPECT_EQ(im[2], 8);
    EXPECT_EQ(im[3], 27);
}

class Colours8Starved : public Colours8 {
protected:
    void before_start() override
    {
        libres_ = 16 + 8 + 5;
        Colours8::before_start();
    }
};

// Fewer than 8 trace cells is the colour error; start-up goes on.
TEST_F(Colours8Starved, TooFewTraceCells)
{
    EXPECT_EQ(demarrage_.substr(0, 50), "GFX ERROR\nCode 5: Error on table color allocation\n");
    EXPECT_EQ(grx_recup_profondeur_ecran(), 8);
    EXPECT_EQ(grx_premier_index_rendu(), 29);
    EXPECT_EQ(grx_dernier_index_rendu(), 29);
}

}  // namespace
