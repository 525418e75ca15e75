// Font preview: the layout of a zone worked out by hand, every cell found back under its own
// pixels, and on the shared X server the shipped preview panel's grid read back from the server
// and clicks in it.
#include "gx_test.h"

#include "ge_txt11.h"

#include "ba_sta.h"
#include "gr_fon.h"
#include "io_fic.h"
#include "io_pan.h"
#include "x11_evt.h"
#include "x11_ini.h"
#include "x11_itm.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A label font of the given cell, for the duration of a test.
class CellFont {
public:
    CellFont(int h, int l) : avant_(englabel)
    {
        std::memset(&jeu_, 0, sizeof jeu_);
        jeu_.h = h, jeu_.l = l;
        englabel = &jeu_;
    }
    ~CellFont() { englabel = avant_; }

private:
    ENR_JEU jeu_;
    ENR_JEU* avant_;
};

INFO_APERCU disposition(int w, int h)
{
    INFO_APERCU a;
    std::memset(&a, 0xff, sizeof a);
    EXPECT_EQ(calcule_apercu_font(0, w, h, &a), 0);
    return a;
}

// Cells taller than wide fill the width; cells wider than tall fill the height.
TEST(FontPreviewLayout, ZonesLaidOutAsWorkedOutByHand)
{
    struct Case {
        int fh, fl, w, h;
        int dep_x, dep_y, dec_x, dec_y, tx, ty;
    } cases[] = {
        // 320 x 140, ratio 2: cells 10 x 20, 7 rows of 32, no gaps, no margins.
        {2, 1, 320, 140, 0, 0, 0, 0, 10, 20},
        // 330 x 150, ratio 2: cells 10 x 20, gap (150 - 140) / 7 = 1, margins 5 and 1.
        {2, 1, 330, 150, 5, 1, 0, 1, 10, 21},
        // 1400 x 140, ratio 1/2: cells 40 x 20, gap (1400 - 1280) / 32 = 3, margin 12.
        {1, 2, 1400, 140, 12, 0, 3, 0, 43, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        CellFont f(c.fh, c.fl);
        const INFO_APERCU a = disposition(c.w, c.h);
        EXPECT_EQ(a.lar_apercu, c.w);
        EXPECT_EQ(a.hau_apercu, c.h);
        EXPECT_EQ(a.nb_lig, 7);
        EXPECT_EQ(a.nb_col, 32);
        EXPECT_EQ(a.nb_car_sup, 30);
        EXPECT_EQ(a.nb_carac_affiche, 254);
        EXPECT_EQ(a.nb_carac_ligne, 32);
        EXPECT_EQ(a.premier_carac_affiche, 32);
        EXPECT_EQ(a.dep_car_x, c.dep_x);
        EXPECT_EQ(a.dep_car_y, c.dep_y);
        EXPECT_EQ(a.dec_car_x, c.dec_x);
        EXPECT_EQ(a.dec_car_y, c.dec_y);
        EXPECT_EQ(a.taille_car_x, c.tx);
        EXPECT_EQ(a.taille_car_y, c.ty);
    }
}

// Every cell from 0 to 222 is found under a pixel inside it; pixels outside the grid, and the
// cells past code 254, give none.
TEST(FontPreviewLayout, CellsFoundUnderTheirPixels)
{
    for (auto [fh, fl, w, h] : {std::array<int, 4>{2, 1, 320, 140}, {1, 2, 1400, 140}, {2, 1, 330, 150}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        CellFont f(fh, fl);
        const INFO_APERCU a = disposition(w, h);
        for (int k = 0; k <= 222; ++k) {
            int x = 0, y = 0, i = 7;
            calcule_position_carac(&a, k, &x, &y);
            EXPECT_EQ(x, a.dep_car_x + (k % 32) * a.taille_car_x);
            EXPECT_EQ(y, h - a.dep_car_y - (k / 32) * a.taille_car_y);
            calcule_index_carac(&a, x + a.taille_car_x / 2, y - a.taille_car_y / 2, &i);
            EXPECT_EQ(i, k) << k;
        }
        int i = 7;
        const int milieu_y = h / 2;
        if (a.dep_car_x > 0) {
            calcule_index_carac(&a, a.dep_car_x - 1, milieu_y, &i);
            EXPECT_EQ(i, -1) << "left of the grid";
        }
        calcule_index_carac(&a, -1, milieu_y, &i);
        EXPECT_EQ(i, -1);
        calcule_index_carac(&a, w / 2, -a.dep_car_y - 1, &i);
        EXPECT_EQ(i, -1) << "below the zone";
        int x = 0, y = 0;
        calcule_position_carac(&a, 223, &x, &y);
        calcule_index_carac(&a, x + a.taille_car_x / 2, y - a.taille_car_y / 2, &i);
        EXPECT_EQ(i, -1) << "past the last code";
    }
}

class FontPreview : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::copy_file(zvtest::data_file("PAN_COMM.DAT"), dir_.path() / "PAN_COMM.DAT");
        snprintf(sstate[15], LONG_SSTATE, "%s", dir_.path().c_str());
        istate[IS_MODE_METIER] = 0;
        snprintf(sstate[6], LONG_SSTATE, "%s", zvtest::data_file("msg").c_str());
        char t[256] = "";
        ASSERT_EQ(f_me_open(zvtest::data_file("msg").c_str(), t), 0) << t;
        // The menu font: no font file named.
        snprintf(sstate[33], LONG_SSTATE, "%s", dir_.path().c_str());
        sstate[85][0] = '\0';
        snprintf(sstate[23], LONG_SSTATE, "AB");
        // A current colour of its own for the characters.
        istate[IS_COULEUR] = 1;
        while (istate[IS_COULEUR] == grx_recup_couleur_fond() || istate[IS_COULEUR] == recup_couleur_mire()) ++istate[IS_COULEUR];
        istate[IS_FENETRE_ACTIVE] = 1;
        testing::internal::CaptureStdout();
        const int r = init_panels();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(r, 0);
        montre();
    }
    virtual void montre()
    {
        ASSERT_EQ(affiche_panel_ref(281), 0);
        ASSERT_NE(attend_fenetre("Font preview"), 0u);
        settle();
        pompe([] { return false; }, 0s);
    }
    void TearDown() override
    {
        if (Tab_pan) fin_panels();
        f_me_close();
        Graphics::TearDown();
    }
    bool pompe(const std::function<bool()>& pred, std::chrono::seconds limite = 10s)
    {
        const auto fin = std::chrono::steady_clock::now() + limite;
        do {
            XSync(x11_disp, False);
            _GRX_EVENEMENT ev;
            while (XEventsQueued(x11_disp, QueuedAfterFlush) > 0)
                if (grx_digitaliseur(&ev, 0)) {
                    if (ev.type_evenement) gere_action_panel(ev);
                    if (pred()) return true;
                }
            if (pred()) return true;
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < fin);
        return pred();
    }
    // The preview zone's window and its pixels, rows top-down, read by the second client.
    struct Zone {
        Window x = 0;
        int w = 0, h = 0;
        std::vector<unsigned long> p;
        unsigned long at(int x, int y) const { return p[size_t(y) * size_t(w) + size_t(x)]; }
    };
    Zone zone()
    {
        Zone z;
        int nb = 0, b[5], w[5], h[5];
        recupere_info_zone_graph(&nb, 10, 11, b, w, h);
        if (nb <= 0) return z;
        settle();
        z.x = XtWindow(grx_recup_objet_bout(b[0]));
        XWindowAttributes a;
        XGetWindowAttributes(peer_, z.x, &a);
        z.w = a.width, z.h = a.height;
        XImage* im = XGetImage(peer_, z.x, 0, 0, unsigned(z.w), unsigned(z.h), AllPlanes, ZPixmap);
        if (!im) return Zone{};
        for (int y = 0; y < z.h; ++y)
            for (int xx = 0; xx < z.w; ++xx) z.p.push_back(XGetPixel(im, xx, y));
        XDestroyImage(im);
        return z;
    }
    // The grid's layout for the zone's size, from the font's cell as the preview lays it out.
    static INFO_APERCU grille(const Zone& z)
    {
        INFO_APERCU a;
        calcule_apercu_font(0, z.w, z.h, &a);
        return a;
    }
    void clique(const Zone& z, int x, int y)
    {
        int rx, ry;
        Window e;
        XTranslateCoordinates(peer_, z.x, DefaultRootWindow(peer_), x, y, &rx, &ry, &e);
        zvtest::fake_click(peer_, rx, ry);
    }
    zvtest::TempDir dir_;
};

// The panel shows a grid of 7 rows of 32 cells in the picker colour: its 33 vertical and 8
// horizontal lines lie where the cell size puts them, every other column and row of the grid
// is crossed only by characters; the space's cell is empty and the 'A' cell is not.
TEST_F(FontPreview, ThePanelShowsASevenByThirtyTwoGrid)
{
    const Zone z = zone();
    ASSERT_GT(z.w, 64);
    ASSERT_GT(z.h, 14);
    const INFO_APERCU a = grille(z);
    ASSERT_GT(a.taille_car_x, 1);
    ASSERT_GT(a.taille_car_y, 1);
    // Lines in the picker colour, crossed here and there by the characters drawn after them:
    // anything but the background counts.
    const unsigned long fond = z.at(a.dep_car_x + a.taille_car_x / 2, a.dep_car_y + a.taille_car_y / 2);
    auto colonne_pleine = [&](int x) {
        int n = 0;
        for (int k = 0; k < a.nb_lig * a.taille_car_y; ++k) {
            const int y = z.h - (a.dep_car_y + k);
            if (y >= 0 && y < z.h && z.at(x, y) != fond) ++n;
        }
        return n >= a.nb_lig * a.taille_car_y * 9 / 10;
    };
    auto rangee_pleine = [&](int y) {
        int n = 0;
        for (int x = a.dep_car_x; x < a.dep_car_x + 32 * a.taille_car_x && x < z.w; ++x)
            if (z.at(x, y) != fond) ++n;
        return n >= 32 * a.taille_car_x * 9 / 10 - 2;
    };
    std::vector<int> colonnes, rangees;
    for (int x = 0; x < z.w; ++x)
        if (colonne_pleine(x)) colonnes.push_back(x);
    for (int y = 0; y < z.h; ++y)
        if (rangee_pleine(y)) rangees.push_back(y);
    screenshot("font_preview");
    SCOPED_TRACE("zone " + std::to_string(z.w) + "x" + std::to_string(z.h) + " cells " + std::to_string(a.taille_car_x) + "x" + std::to_string(a.taille_car_y) + " margins " + std::to_string(a.dep_car_x) + "," + std::to_string(a.dep_car_y));
    // The last vertical or top horizontal line may fall just outside the zone.
    ASSERT_GE(colonnes.size(), 32u);
    ASSERT_LE(colonnes.size(), 33u);
    ASSERT_GE(rangees.size(), 7u);
    ASSERT_LE(rangees.size(), 8u);
    for (size_t j = 1; j < colonnes.size(); ++j) EXPECT_EQ(colonnes[j] - colonnes[j - 1], a.taille_car_x) << j;
    for (size_t j = 1; j < rangees.size(); ++j) EXPECT_EQ(rangees[j] - rangees[j - 1], a.taille_car_y) << j;
    EXPECT_EQ(colonnes[0], a.dep_car_x);
    // Inside cells: the space (cell 0, top left) is blank, 'A' (cell 33) holds strokes, and so
    // does '~' (cell 94); the cells past code 126 have none.
    auto encre = [&](int cellule) {
        const int x0 = colonnes[0] + (cellule % 32) * a.taille_car_x;
        const int y0 = rangees.front() + (cellule / 32) * a.taille_car_y;
        int n = 0;
        for (int y = y0 + 1; y < y0 + a.taille_car_y; ++y)
            for (int x = x0 + 1; x < x0 + a.taille_car_x; ++x)
                if (y < z.h && x < z.w && z.at(x, y) != fond) ++n;
        return n;
    };
    EXPECT_EQ(encre(0), 0);
    EXPECT_GT(encre('A' - 32), 0);
    EXPECT_GT(encre('~' - 32), 0);
    EXPECT_EQ(encre(200 - 32), 0);
}

// A click on the first cell of the top row appends a space to the current text; a click on
// 'A' appends an A; a full text takes no more.
TEST_F(FontPreview, AClickOnACellAppendsItsCharacter)
{
    const Zone z = zone();
    ASSERT_GT(z.w, 64);
    const INFO_APERCU a = grille(z);
    const int haut = a.dep_car_y;  // the grid's top row on the screen
    clique(z, a.dep_car_x + a.taille_car_x / 2, haut + a.taille_car_y / 2);
    ASSERT_TRUE(pompe([] { return std::strcmp(sstate[23], "AB") != 0; }));
    EXPECT_STREQ(sstate[23], "AB ");
    std::this_thread::sleep_for(600ms);  // not a double click
    // 'A' is cell 33: row 1, column 1.
    clique(z, a.dep_car_x + a.taille_car_x + a.taille_car_x / 2, haut + a.taille_car_y + a.taille_car_y / 2);
    ASSERT_TRUE(pompe([] { return std::strcmp(sstate[23], "AB ") != 0; }));
    EXPECT_STREQ(sstate[23], "AB A");
    // 79 characters: the item is full.
    const std::string plein(79, 'x');
    snprintf(sstate[23], LONG_SSTATE, "%s", plein.c_str());
    const std::string apres(sstate[24], sstate[24] + LONG_SSTATE);
    std::this_thread::sleep_for(600ms);
    clique(z, a.dep_car_x + a.taille_car_x / 2, haut + a.taille_car_y / 2);
    pompe([] { return false; }, 2s);
    EXPECT_EQ(std::string(sstate[23]), plein);
    EXPECT_EQ(std::string(sstate[24], sstate[24] + LONG_SSTATE), apres) << "the next item is untouched";
}

}  // namespace

namespace {

class FontPreviewCommand : public FontPreview {
protected:
    void montre() override {}
};

// The command shows the preview panel by its function code and ends with 0; the panel's grid
// is drawn as it appears.
TEST_F(FontPreviewCommand, ShowsThePanel)
{
    ASSERT_EQ(zone().w, 0);
    EXPECT_EQ(apercu_font(473, 0), 0);
    ASSERT_NE(attend_fenetre("Font preview"), 0u);
    settle();
    pompe([] { return false; }, 0s);
    const Zone z = zone();
    ASSERT_GT(z.w, 64);
    const INFO_APERCU a = grille(z);
    const unsigned long fond = z.at(a.dep_car_x + a.taille_car_x / 2, a.dep_car_y + a.taille_car_y / 2);
    int n = 0;
    for (unsigned long p : z.p) n += p != fond;
    EXPECT_GT(n, 32 * a.nb_lig * a.taille_car_y / 2) << "the grid is drawn";
}

}  // namespace

namespace {

// The handler takes clicks in zone item 11 only, and a panel shown only when it is the preview's;
// a click while reading takes nothing.
TEST_F(FontPreview, HandlerTakesItsOwnEventsOnly)
{
    char vide[1] = "";
    struct Case {
        int type, ind, lect, rend;
    } cases[] = {{5, 10, 0, 0}, {5, 12, 0, 0}, {4, 11, 0, 0}, {7, 11, 0, 0}, {5, 11, 1, 1}};
    for (const auto& c : cases) {
        const std::string avant = sstate[23];
        int inter = 7;
        EXPECT_EQ(maj_state_apercu_font(c.type, c.ind, 0, 0, vide, c.lect, &inter), c.rend) << c.type << " " << c.ind;
        EXPECT_EQ(std::string(sstate[23]), avant);
    }
    // Another panel shown: not the preview's.
    int inter = 7;
    EXPECT_EQ(maj_state_apercu_font(6, indice_panel_ref(196), 0, 0, vide, 0, &inter), 0);
}

}  // namespace
