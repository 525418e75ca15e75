// Attribute palettes in panels on a private X server with a window manager: the colour grid, the
// filter and the line sample read back pixel by pixel, clicks and toggle rows played through
// XTest, and the colour-choice window.
#include "gx_test.h"
#include "io_fme.h"
#include "io_fer.h"

#include "ba_clc.h"
#include "ba_sta.h"
#include "io_fic.h"
#include "io_fmn.h"

#include <X11/Xutil.h>
#include <Xm/Xm.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Two panels: the attributes (palette, sample, line types, thicknesses, basic colours) and the
// colour filter.
const char* const PANELS = R"(#:ZONE_PANELS
DEBUT
|TITRE||Attributes|
|NOFO|301|
|TAILLE|260,460|
|REFERENCE|20|
|ZONE_GRAPH|5|0|1||Palette|10,10,32,12|
|ZONE_GRAPH|4|0|1||Sample|140,10,32,3|
|BSTATE|114|0|1||T0|180,10|
|BSTATE|115|0|1||T1|180,60|
|BSTATE|116|0|1||T2|180,110|
|BSTATE|117|0|1||T3|180,160|
|BSTATE|118|0|1||T4|180,210|
|BSTATE|119|0|1||T5|180,260|
|BSTATE|120|0|1||T6|180,310|
|BSTATE|121|0|1||T7|180,360|
|BSTATE|402|0|1||E0|210,10|
|BSTATE|403|0|1||E1|210,60|
|BSTATE|404|0|1||E2|210,110|
|BSTATE|405|0|1||E3|210,160|
|BSTATE|406|0|1||E4|210,210|
|BSTATE|407|0|1||E5|210,260|
|BSTATE|408|0|1||E6|210,310|
|BSTATE|409|0|1||E7|210,360|
|ISTATE|2|0|1||Colour|240,10,6|
FIN
DEBUT
|TITRE||Filter|
|NOFO|302|
|TAILLE|160,400|
|REFERENCE|21|
|ZONE_GRAPH|6|0|1||Filter|10,10,36,12|
FIN
FIN_PANELS
)";

const char* const MESSAGES =
    "|0|750|Colour|\n|0|751|Red|\n|0|752|Green|\n|0|753|Blue|\n|0|754|H|\n|0|755|L|\n|0|756|S|\n"
    "|0|757|Reset|\n|0|781|Colours|\n";

const int ZONE_PALETTE = 5, ZONE_TRAIT = 4, ZONE_FILTRE = 6;

// The general state handler offers the change to the palettes' handler itself; the script
// only answers for it.
int chaine_couleur(int, int, int, int, double, const char*) { return 0; }

struct Zone {
    int bouton = -1, largeur = 0, hauteur = 0;
};

// The grid as the palette lays it out, computed here from its definition.
struct Grille {
    int col, lig, tx, ty;
    Grille(int n, int w, int h)
    {
        col = 1;
        while ((col + 1) * (col + 1) <= n)
            ++col;
        lig = (n + col - 1) / col;
        tx = w / col;
        ty = h / lig;
    }
    // Centre of cell c, y counted down from the top of the zone.
    int cx(int c) const { return (c % col) * tx + tx / 2; }
    int cy(int c) const { return (c / col) * ty + ty / 2; }
};

class Palettes : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        main_ = charge_panels(dir_, PANELS, MESSAGES);
        ASSERT_NE(main_, FEN_NON_OUVERTE);
        grx_init_double_clic();
        script_maj_state = chaine_couleur;
        memset(bits_filtre_couleur, '1', 256);
        istate[IS_TRAIT] = 0;
        bstate[BS_TYPE_TRAIT_0] = bstate[BS_EPAISSEUR_TRAIT_0] = 1;
    }
    void TearDown() override
    {
        ferme_fenetre_choix_couleurs();
        grx_detruit_fenetre_modif_palette_couleurs();
        script_maj_state = nullptr;
        decharge_panels();
        Graphics::TearDown();
    }

    void ouvre(int reference, int n)
    {
        grx_affecte_max_couleur_trace(n);
        nres_ = grx_recup_max_couleur_reserve();
        istate[IS_COULEUR] = nres_ + 3;
        affiche_panel_ref(reference);
        settle();
        trace_palette_couleurs();
        retrace_trait_zone_graph();
        trace_palette_filtre_couleurs();
        settle();
    }
    Zone zone(int indice)
    {
        int nb = 0, b[5], l[5], h[5];
        recupere_info_zone_graph(&nb, 0, indice, b, l, h);
        Zone z;
        if (nb > 0)
            z = Zone{b[0], l[0], h[0]};
        return z;
    }
    Window xbouton(int nobou) { return XtWindow(grx_recup_objet_bout(nobou)); }
    // The zone's pixels from the second client, rows top-down.
    std::vector<unsigned long> image(const Zone& z)
    {
        settle();
        XImage* im = XGetImage(peer_, xbouton(z.bouton), 0, 0, unsigned(z.largeur), unsigned(z.hauteur), AllPlanes,
                               ZPixmap);
        std::vector<unsigned long> out;
        if (!im)
            return out;
        for (int y = 0; y < z.hauteur; y++)
            for (int x = 0; x < z.largeur; x++)
                out.push_back(XGetPixel(im, x, y));
        XDestroyImage(im);
        return out;
    }
    unsigned long lu(const std::vector<unsigned long>& im, const Zone& z, int x, int y)
    {
        return im[size_t(y) * size_t(z.largeur) + size_t(x)];
    }
    // The red, green and blue of a pixel as the server holds them, 0 to 255 each.
    std::array<int, 3> rgb_pixel(unsigned long p)
    {
        XColor c;
        c.pixel = p;
        XQueryColor(peer_, DefaultColormap(peer_, DefaultScreen(peer_)), &c);
        return {c.red >> 8, c.green >> 8, c.blue >> 8};
    }
    std::array<int, 3> rgb_couleur(int couleur)
    {
        int rgb[3];
        grx_recup_rgb(couleur, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }
    // Pumps the layer's events into the panels and the palette windows until pred holds.
    bool pompe(const std::function<bool()>& pred, std::chrono::seconds limite = 10s)
    {
        auto fin = std::chrono::steady_clock::now() + limite;
        do {
            XSync(x11_disp, False);
            _GRX_EVENEMENT ev;
            while (XEventsQueued(x11_disp, QueuedAfterFlush) > 0)
                if (grx_digitaliseur(&ev, 0) && ev.type_evenement) {
                    if (!gere_action_panel(ev) && !gere_actions_palette_couleurs(ev))
                        gere_actions_choix_couleurs(ev);
                    if (pred())
                        return true;
                }
            if (pred())
                return true;
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < fin);
        return pred();
    }
    void attend(std::chrono::milliseconds d)
    {
        pompe([] { return false; }, 0s);
        std::this_thread::sleep_for(d);
        pompe([] { return false; }, 0s);
    }
    void clic_dans(int nobou, int x, int y, int fois = 1)
    {
        Window e;
        int rx, ry;
        XTranslateCoordinates(peer_, xbouton(nobou), DefaultRootWindow(peer_), x, y, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
        for (int i = 0; i < fois; ++i) {
            zvtest::fake_button(peer_, 1, true);
            zvtest::fake_button(peer_, 1, false);
        }
    }
    void clic_bouton(int nobou)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xbouton(nobou), &a);
        clic_dans(nobou, a.width / 2, a.height / 2);
    }
    // The button of item (family 2, indice) in panel ipan.
    int bouton_bstate(int ipan, int indice)
    {
        const PANEL& p = Tab_pan[ipan];
        for (int i = 0; i < p.nb_items; ++i)
            if (p.tab_items[i].type / 10 == FAM_BSTATE && p.tab_items[i].indice == indice) {
                int b[8], n = 8;
                recup_boutons_item(ipan, i, &n, b);
                return n > 0 ? b[0] : -1;
            }
        return -1;
    }
    std::vector<int32_t> etat_b() { return std::vector<int32_t>(bstate, bstate + nbt_bstate); }
    std::vector<int32_t> etat_i() { return std::vector<int32_t>(istate, istate + nbt_istate); }

    zvtest::TempDir dir_;
    int main_ = FEN_NON_OUVERTE;
    int nres_ = 8;
};

// Every cell shows its drawing colour, the cells left over are background, and the current
// colour is framed in the cursor colour.
TEST_F(Palettes, TheGridShowsEveryColourWhereItsDefinitionPutsIt)
{
    for (int n : {64, 50}) {
        SCOPED_TRACE(n);
        if (Tab_pan[0].nofen != -1)
            supprime_un_panel(0);
        ouvre(20, n);
        Zone z = zone(ZONE_PALETTE);
        ASSERT_GE(z.bouton, 0);
        Grille g(n, z.largeur, z.hauteur);
        EXPECT_EQ(g.col, n == 64 ? 8 : 7);
        EXPECT_EQ(g.lig, 8);
        std::vector<unsigned long> im = image(z);
        ASSERT_EQ(im.size(), size_t(z.largeur) * size_t(z.hauteur));
        for (int c = 0; c < n; ++c)
            ASSERT_EQ(rgb_pixel(lu(im, z, g.cx(c), g.cy(c))), rgb_couleur(nres_ + c)) << "cell " << c;
        // With 50 colours the last row holds one cell; the rest of it stays as the zone was cleared.
        if (n == 50) {
            unsigned long fond = lu(im, z, g.cx(51), g.cy(51));
            EXPECT_NE(rgb_pixel(fond), rgb_couleur(nres_ + 49));
            for (int c = 50; c < 56; ++c)
                EXPECT_EQ(lu(im, z, g.cx(c), g.cy(c)), fond) << c;
        }
        // The frame of colour 3 runs along its cell's top edge.
        int x0 = (3 % g.col) * g.tx, y0 = (3 / g.col) * g.ty;
        EXPECT_EQ(rgb_pixel(lu(im, z, x0 + g.tx / 2, y0)), rgb_couleur(recup_couleur_mire()));
        EXPECT_NE(rgb_pixel(lu(im, z, x0 + g.tx + g.tx / 2, y0)), rgb_couleur(recup_couleur_mire()));
    }
    screenshot("palette");
}

// A single click makes the colour current and moves the frame; a double click also opens the
// colour editor; a click beside the cells changes nothing.
TEST_F(Palettes, ClicksPickTheColourUnderThePointer)
{
    ouvre(20, 50);
    Zone z = zone(ZONE_PALETTE);
    Grille g(50, z.largeur, z.hauteur);
    int mire = recup_couleur_mire();
    auto cadre = [&](const std::vector<unsigned long>& im, int c) {
        return rgb_pixel(lu(im, z, (c % g.col) * g.tx + g.tx / 2, (c / g.col) * g.ty)) == rgb_couleur(mire);
    };

    clic_dans(z.bouton, g.cx(17), g.cy(17));
    ASSERT_TRUE(pompe([&] { return istate[IS_COULEUR] == nres_ + 17; }));
    attend(300ms);
    std::vector<unsigned long> im = image(z);
    EXPECT_TRUE(cadre(im, 17));
    EXPECT_FALSE(cadre(im, 3)) << "the old frame is erased";
    EXPECT_EQ(grx_recup_couleur_active(), nres_ + 17);
    EXPECT_EQ(grx_is_fenetre_modif_palette_ouverte(), 0) << "a single click opens no editor";
    // The sample is drawn in the new colour.
    Zone s = zone(ZONE_TRAIT);
    std::vector<unsigned long> si = image(s);
    EXPECT_EQ(rgb_pixel(lu(si, s, s.largeur / 2, s.hauteur - s.hauteur / 4)), rgb_couleur(nres_ + 17));

    // Beside the cells: the empty end of the last row.
    std::vector<int32_t> b = etat_b(), i = etat_i();
    std::string filtre(bits_filtre_couleur, 256);
    clic_dans(z.bouton, g.cx(53), g.cy(53));
    attend(500ms);
    EXPECT_EQ(etat_b(), b);
    EXPECT_EQ(etat_i(), i);
    EXPECT_EQ(image(z), im);

    clic_dans(z.bouton, g.cx(40), g.cy(40), 2);
    ASSERT_TRUE(pompe([&] { return istate[IS_COULEUR] == nres_ + 40; }));
    attend(300ms);
    EXPECT_EQ(grx_is_fenetre_modif_palette_ouverte(), 1) << "a double click opens the editor";
    EXPECT_TRUE(cadre(image(z), 40));
}

// Choosing a thickness and a line type through their buttons; the row stays exclusive and the
// line code follows.
TEST_F(Palettes, ToggleRowsSetTheLineCode)
{
    istate[IS_TRAIT] = 5;
    bstate[BS_TYPE_TRAIT_0] = 0;
    bstate[BS_TYPE_TRAIT_5] = 1;
    ouvre(20, 32);
    int ipan = indice_panel_ref(20);
    struct Cas {
        const char* quoi;
        int entree;
        int code;
    } cas[] = {
        {"thickness 3", 405, 305},
        {"line type 2", 116, 302},
        {"line type 2 again", 116, 302},
        {"thickness 0", 402, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        clic_bouton(bouton_bstate(ipan, c.entree));
        ASSERT_TRUE(pompe([&] { return istate[IS_TRAIT] == c.code; })) << istate[IS_TRAIT];
        attend(200ms);
        EXPECT_EQ(istate[IS_TRAIT], c.code);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(bstate[BS_TYPE_TRAIT_0 + k], k == c.code % 100 ? 1 : 0) << "type " << k;
            EXPECT_EQ(bstate[BS_EPAISSEUR_TRAIT_0 + k], k == c.code / 100 ? 1 : 0) << "thickness " << k;
            EXPECT_EQ(grx_bouton_est_il_enfonce(bouton_bstate(ipan, 114 + k)), k == c.code % 100) << "type " << k;
            EXPECT_EQ(grx_bouton_est_il_enfonce(bouton_bstate(ipan, 402 + k)), k == c.code / 100) << "thickness " << k;
        }
    }
    // Type 2 is dashed: the sample's lower line has gaps; type 0 is whole.
    Zone s = zone(ZONE_TRAIT);
    auto couverts = [&] {
        std::vector<unsigned long> im = image(s);
        int n = 0;
        for (int x = 0; x < s.largeur; ++x)
            n += rgb_pixel(lu(im, s, x, s.hauteur - s.hauteur / 4)) == rgb_couleur(istate[IS_COULEUR]);
        return n;
    };
    int tirets = couverts();
    clic_bouton(bouton_bstate(ipan, 114));
    ASSERT_TRUE(pompe([&] { return istate[IS_TRAIT] == 0; }));
    attend(200ms);
    int plein = couverts();
    EXPECT_GE(plein, s.largeur - 2);
    EXPECT_LT(tirets, plein - s.largeur / 10);
}

// Hidden colours carry a cross, numbers are written when asked, and a click in the filter
// inverts one colour.
TEST_F(Palettes, TheFilterShowsHiddenColoursAndInvertsOnAClick)
{
    bstate[BS_NUMEROS_COULEURS] = 1;
    memset(bits_filtre_couleur, '1', 256);
    ouvre(21, 16);
    affecte_couleur_visible(nres_ + 5, 0);
    trace_palette_filtre_couleurs();
    Zone z = zone(ZONE_FILTRE);
    ASSERT_GE(z.bouton, 0);
    Grille g(16, z.largeur, z.hauteur);
    std::vector<unsigned long> im = image(z);
    std::array<int, 3> mire = rgb_couleur(recup_couleur_mire());
    ASSERT_NE(rgb_couleur(nres_ + 5), mire);
    ASSERT_NE(rgb_couleur(nres_ + 6), mire);
    // Both diagonals cross the column at a quarter of the cell, a quarter from its top and its
    // bottom.
    auto croix = [&](const std::vector<unsigned long>& m, int c) {
        int x0 = (c % g.col) * g.tx, y0 = (c / g.col) * g.ty, x = x0 + g.tx / 4;
        auto pres = [&](int yc) {
            for (int y = yc - 2; y <= yc + 2; ++y)
                if (rgb_pixel(lu(m, z, x, y)) == mire)
                    return true;
            return false;
        };
        return pres(y0 + g.ty / 4) && pres(y0 + 3 * g.ty / 4);
    };
    auto pixels_de = [&](const std::vector<unsigned long>& m, int c, int couleur) {
        int n = 0, x0 = (c % g.col) * g.tx, y0 = (c / g.col) * g.ty;
        for (int y = y0 + 3; y < y0 + g.ty - 3; ++y)
            for (int x = x0 + 3; x < x0 + g.tx - 3; ++x)
                n += rgb_pixel(lu(m, z, x, y)) == rgb_couleur(couleur);
        return n;
    };
    EXPECT_TRUE(croix(im, 5));
    EXPECT_FALSE(croix(im, 6));
    // The number, in the background colour, inside both cells.
    EXPECT_GT(pixels_de(im, 5, grx_recup_couleur_fond()), 0);
    EXPECT_GT(pixels_de(im, 6, grx_recup_couleur_fond()), 0);
    clic_dans(z.bouton, g.cx(6), g.cy(6));
    ASSERT_TRUE(pompe([&] { return recup_couleur_visible(nres_ + 6) == 0; }));
    attend(200ms);
    im = image(z);
    EXPECT_TRUE(croix(im, 6));
    EXPECT_TRUE(croix(im, 5));
    // Without the numbers a visible cell is its colour alone.
    bstate[BS_NUMEROS_COULEURS] = 0;
    trace_palette_filtre_couleurs();
    EXPECT_EQ(pixels_de(image(z), 7, grx_recup_couleur_fond()), 0);
}

// Changes that do not come from a panel skip the panel steps; other entries are not the
// palettes'.
TEST_F(Palettes, ChangesFromElsewhereOnlyStoreWhatTheyMust)
{
    ouvre(20, 32);
    Zone z = zone(ZONE_PALETTE);
    std::vector<unsigned long> im = image(z);
    std::vector<int32_t> b = etat_b(), i = etat_i();
    int r = -1;
    struct Cas {
        int genre, indice, ival, prise;
    } cas[] = {{1, 116, 1, 1}, {1, 405, 1, 1}, {1, 443, 1, 1}, {1, 430, 0, 1}, {5, 5, 100, 1}, {1, 113, 1, 0},
               {1, 500, 1, 0}, {2, 2, 9, 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.indice);
        EXPECT_EQ(maj_state_couleur(c.genre, c.indice, c.ival, 0.0, nullptr, 1, &r), c.prise);
        EXPECT_EQ(etat_b(), b);
        EXPECT_EQ(etat_i(), i);
        EXPECT_EQ(image(z), im);
    }
    // The numbers switch is stored whoever changes it.
    EXPECT_EQ(maj_state_couleur(1, 491, 1, 0.0, nullptr, 1, &r), 1);
    EXPECT_EQ(bstate[BS_NUMEROS_COULEURS], 1);
}

// A point beside the grid is in no cell, even where the division would fold it into another
// row: nothing is picked or inverted.
TEST_F(Palettes, PointsBesideTheGridAreInNoCell)
{
    ouvre(20, 50);
    Zone z = zone(ZONE_PALETTE);
    // A zone of 145 x 160: cells of 20 x 20 in 7 columns and 8 rows, 5 pixels left on the right.
    struct Cas {
        const char* quoi;
        int x, y;
    } cas[] = {{"right margin", 142, 150}, {"left of the zone", -3, 150}, {"above the zone", 10, 165},
               {"end of the last row", 70, 5}, {"below the zone", 10, -1}};
    std::vector<int32_t> b = etat_b(), i = etat_i();
    std::string filtre(bits_filtre_couleur, 256);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(selectionne_couleur_xy(z.bouton, 145, 160, c.x, c.y), 0);
        EXPECT_EQ(valide_couleur_xy(z.bouton, 145, 160, c.x, c.y), 0);
        EXPECT_EQ(etat_b(), b);
        EXPECT_EQ(etat_i(), i);
        EXPECT_EQ(std::string(bits_filtre_couleur, 256), filtre);
    }
    // The last cell of the first row, and the single cell of the last row, are cells.
    EXPECT_EQ(selectionne_couleur_xy(z.bouton, 145, 160, 139, 150), 1);
    EXPECT_EQ(istate[IS_COULEUR], nres_ + 6);
    EXPECT_EQ(selectionne_couleur_xy(z.bouton, 145, 160, 5, 5), 1);
    EXPECT_EQ(istate[IS_COULEUR], nres_ + 49);
}

// The palette buttons: a basic colour opens the editor on it; saving and reading back go through
// the file chooser, and a chooser that chooses nothing writes no file and changes no colour (the
// palette file under a chosen name is read back in the base library's data-file tests).
TEST_F(Palettes, BasicColoursAndThePaletteFile)
{
    ouvre(20, 32);
    int r = 0;
    EXPECT_EQ(maj_state_couleur(1, 396, 1, 0.0, nullptr, 0, &r), 1);
    EXPECT_EQ(grx_recup_couleur_active(), 2);
    EXPECT_EQ(grx_is_fenetre_modif_palette_ouverte(), 1);

    snprintf(sstate[1], LONG_SSTATE, "%s", dir_.path().c_str());
    snprintf(sstate[52], LONG_SSTATE, "%s", dir_.path().c_str());
    int avant[3];
    grx_recup_rgb(nres_ + 4, avant);
    const auto fichiers = [&] {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path())) v.push_back(e.path().string());
        return v;
    };
    const std::vector<std::string> vus = fichiers();
    // The user cancels the file chooser each button opens (its texts from the shipped message
    // file).
    ASSERT_TRUE(ouvre_messages((zvtest::source_dir() / "data" / "msg").string()));
    // The chooser's dialog has the keyboard: Escape cancels it.
    const auto annule = [this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        touche(XK_Escape);
    };
    EXPECT_EQ(joue([&] { return maj_state_couleur(1, 420, 1, 0.0, nullptr, 0, &r); }, annule), 1);
    EXPECT_EQ(fichiers(), vus);
    EXPECT_EQ(joue([&] { return maj_state_couleur(1, 421, 1, 0.0, nullptr, 0, &r); }, annule), 1);
    int apres[3];
    grx_recup_rgb(nres_ + 4, apres);
    EXPECT_EQ(std::vector<int>(apres, apres + 3), std::vector<int>(avant, avant + 3));
    EXPECT_EQ(fichiers(), vus);
    // Changes that are not the panel's do not touch the file.
    EXPECT_EQ(maj_state_couleur(1, 420, 1, 0.0, nullptr, 1, &r), 1);
    EXPECT_EQ(fichiers(), vus);
    f_me_close();
    f_er_close();
}

// Other modules bring the displays in line after changing the attributes themselves.
TEST_F(Palettes, RedisplayFollowsTheState)
{
    ouvre(20, 32);
    istate[IS_TRAIT] = 604;
    istate[IS_COULEUR] = nres_ + 9;
    affecte_type_trait_visible(3, 0);
    EXPECT_EQ(reaffiche_couleur_trait(), 1);
    attend(100ms);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(bstate[BS_TYPE_TRAIT_0 + k], k == 4 ? 1 : 0);
        EXPECT_EQ(bstate[BS_EPAISSEUR_TRAIT_0 + k], k == 6 ? 1 : 0);
        EXPECT_EQ(bstate[BS_FILTRE_TYPE + k], k == 3 ? 0 : 1);
    }
    Zone z = zone(ZONE_PALETTE);
    Grille g(32, z.largeur, z.hauteur);
    std::vector<unsigned long> im = image(z);
    EXPECT_EQ(rgb_pixel(lu(im, z, (9 % g.col) * g.tx + g.tx / 2, (9 / g.col) * g.ty)),
              rgb_couleur(recup_couleur_mire()));
    EXPECT_EQ(grx_recup_couleur_active(), nres_ + 9);
}

// ---- Colour-choice window.

class Choix : public Palettes {
protected:
    void SetUp() override
    {
        Palettes::SetUp();
        if (HasFatalFailure())
            return;
        grx_affecte_max_couleur_trace(32);
        nres_ = grx_recup_max_couleur_reserve();
        drapeaux_.assign(256, '0');
    }
    Window fenetre() { return gxtest::cherche(peer_, DefaultRootWindow(peer_), "Colours"); }
    bool attend_fenetre(bool presente) { return attend_presence("Colours", presente); }
    // The colour button of a drawing colour: the button of the window whose background it is.
    std::vector<int> boutons_de(int nofen)
    {
        std::vector<int> r;
        for (int b = 0; b < 4000; ++b) {
            STRUCTURE_BOUTON* s = nullptr;
            if (!grx_recup_objet_bout(b))
                continue;
            grx_recup_structure_bouton(b, &s);
            if (s->nofen == nofen)
                r.push_back(b);
        }
        return r;
    }
    std::vector<Widget> table_boutons()
    {
        std::vector<Widget> t;
        for (int b = 0; b < 4000; ++b)
            t.push_back(grx_recup_objet_bout(b));
        return t;
    }
    std::string drapeaux_;
};

TEST_F(Choix, SingleAndMultipleChoice)
{
    for (int multiple : {0, 1}) {
        SCOPED_TRACE(multiple);
        drapeaux_.assign(256, '0');
        drapeaux_[size_t(nres_ + 2)] = '1';
        EXPECT_EQ(choix_couleur(multiple, drapeaux_.data()), 0);
        ASSERT_TRUE(attend_fenetre(true));
        settle();
        int nofen = grx_recup_indice_fen(grx_recherche_shell(XtWindowToWidget(x11_disp, fenetre())));
        std::vector<int> boutons = boutons_de(nofen);
        // Two rows of eight colours and four control buttons.
        ASSERT_EQ(boutons.size(), 20u);
        int c2 = -1, c5 = -1;
        // The colour buttons are known by their background, read from the server's colour.
        for (int b : boutons) {
            std::array<int, 3> fond = rgb_pixel(static_cast<unsigned long>(grx_recup_couleur_bouton(b)));
            if (fond == rgb_couleur(nres_ + 2))
                c2 = b;
            if (fond == rgb_couleur(nres_ + 5))
                c5 = b;
        }
        ASSERT_GE(c2, 0);
        ASSERT_GE(c5, 0);
        EXPECT_EQ(grx_bouton_est_il_enfonce(c2), 1) << "pressed as the caller marked it";
        clic_bouton(c5);
        ASSERT_TRUE(pompe([&] { return drapeaux_[size_t(nres_ + 5)] == '1'; }));
        EXPECT_EQ(drapeaux_[size_t(nres_ + 2)], multiple ? '1' : '0');
        EXPECT_EQ(grx_bouton_est_il_enfonce(c2), multiple ? 1 : 0);
        EXPECT_EQ(grx_bouton_est_il_enfonce(c5), 1);
        clic_bouton(c5);
        attend(300ms);
        EXPECT_EQ(drapeaux_[size_t(nres_ + 5)], multiple ? '0' : '1') << "a second click";
        // The caller changes a flag: the window follows once.
        drapeaux_[size_t(nres_ + 7)] = '1';
        EXPECT_EQ(maj_fenetre_choix_couleur(), 1);
        EXPECT_EQ(maj_fenetre_choix_couleur(), 0);
        EXPECT_EQ(ferme_fenetre_choix_couleurs(), 1);
        ASSERT_TRUE(attend_fenetre(false));
    }
}

// Closed by the window manager, the window gives back each of its numbers, and a new one is
// built on the next call.
TEST_F(Choix, ClosedByTheWindowManager)
{
    settle();
    std::vector<Widget> avant = table_boutons();
    choix_couleur(1, drapeaux_.data());
    ASSERT_TRUE(attend_fenetre(true));
    Window w = fenetre();
    int nofen = grx_recup_indice_fen(grx_recherche_shell(XtWindowToWidget(x11_disp, w)));
    ASSERT_GT(nofen, 0);
    // Expanded: the other rows are made too.
    std::vector<int> boutons = boutons_de(nofen);
    XWindowAttributes a;
    XGetWindowAttributes(peer_, w, &a);
    int hauteur = a.height;
    int fleche = -1;
    for (int b : boutons) {
        STRUCTURE_BOUTON* s = nullptr;
        grx_recup_structure_bouton(b, &s);
        if (s->type == 8 && grx_recup_objet_bout(b) && XtIsManaged(grx_recup_objet_bout(b)) &&
            XtIsRealized(grx_recup_objet_bout(b))) {
            XWindowAttributes ab;
            XGetWindowAttributes(peer_, xbouton(b), &ab);
            if (ab.map_state == IsViewable)
                fleche = b;
        }
    }
    ASSERT_GE(fleche, 0);
    clic_bouton(fleche);
    ASSERT_TRUE(pompe([&] { return boutons_de(nofen).size() == 36u; }));
    attend(300ms);
    XGetWindowAttributes(peer_, w, &a);
    EXPECT_EQ(a.height, hauteur + 2 * (grx_recup_hau_carac_alpha() + 2));
    screenshot("colour_choice");

    zvtest::send_close_request(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(nofen))));
    ASSERT_TRUE(pompe([&] { return boutons_de(nofen).empty() && grx_recup_objet_fen(nofen) == nullptr; }));
    attend(200ms);
    EXPECT_EQ(table_boutons(), avant) << "every number given back";
    choix_couleur(0, drapeaux_.data());
    ASSERT_TRUE(attend_fenetre(true));
    EXPECT_EQ(boutons_de(grx_recup_indice_fen(grx_recherche_shell(XtWindowToWidget(x11_disp, fenetre())))).size(),
              20u);
}

}  // namespace
