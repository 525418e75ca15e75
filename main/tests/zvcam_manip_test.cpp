// The manipulations run in the program as a user runs them: a segment typed into the band, a copy
// of it moved through the Copies panel's X and Y, and the segment placed by hand with a base
// point and a destination clicked; the window's pixels are read back after each.
#include "zvcam_program.h"

#include <array>

namespace {

using P = std::array<double, 2>;

class ManipulationOnScreen : public Program {
protected:
    // The screen point of user point (u, v), root coordinates.
    P ecran(double u, double v) const { return {x0_ + s_ * u, y0_ - s_ * v}; }

    // The segment typed from (-80, -40) to (-10, -40), and the view measured on it: the lit row
    // of the lower left quarter of the window, away from the axes and the grid.
    std::vector<Geste> segment()
    {
        return {frappe("!213"), frappe("-80,-40"), frappe("70,0"), touche(XK_Escape),
                regarde([this](Display* d, int x, int y) {
                    mesure_vue(d, x, y, &s_, &x0_, &y0_);
                })};
    }

    // The prompt's part of the message line, low on the left of the main window.
    static std::vector<unsigned long> invite(Display* d, int x, int y)
    {
        Window w = fenetre(d, DefaultRootWindow(d), "Copyright");
        XWindowAttributes a;
        if (!w || !XGetWindowAttributes(d, w, &a)) return {};
        XImage* im = XGetImage(d, DefaultRootWindow(d), x + 200, y + a.height - 22, 240, 20, AllPlanes, ZPixmap);
        if (!im) return {};
        std::vector<unsigned long> p;
        for (int j = 0; j < 20; ++j)
            for (int i = 0; i < 240; ++i) p.push_back(XGetPixel(im, i, j));
        XDestroyImage(im);
        return p;
    }

    // A click of the button at user point (u, v). With `suite` the click leads to another
    // prompt, which is waited for; otherwise the program is given a moment.
    Geste clic(double u, double v, unsigned bouton, bool suite)
    {
        return regarde([this, u, v, bouton, suite](Display* d, int x, int y) {
            if (s_ <= 0) return;
            const P p = ecran(u, v);
            const std::vector<unsigned long> avant = invite(d, x, y);
            zvtest::fake_click(d, int(std::lround(p[0])), int(std::lround(p[1])), bouton);
            if (!suite) {
                usleep(400000);
                return;
            }
            bool change = false;
            for (int i = 0; i < 200 && !change; ++i) {
                usleep(50000);
                change = invite(d, x, y) != avant;
            }
            if (!change) ADD_FAILURE() << "no new prompt after the click at " << u << ", " << v;
            usleep(200000);
        });
    }

    // The selection: a click on the segment marks it, the middle button ends the selection.
    std::vector<Geste> choisit(double u, double v) { return {clic(u, v, 1, false), clic(u, v, 2, true)}; }

    // What is drawn along the segment from a to b, user coordinates, in one image: how many of
    // its samples are lit (or dark, `sombre`), and how many were looked at. Samples near the
    // Y axis, drawn itself, are left out.
    struct Trait {
        int vus = 0, testes = 0;
    };
    Trait trait(const Image& im, P a, P b, bool sombre) const
    {
        Trait t;
        for (int k = 0; k <= 20; ++k) {
            const P p = ecran(a[0] + (b[0] - a[0]) * k / 20, a[1] + (b[1] - a[1]) * k / 20);
            if (std::fabs(p[0] - x0_) < 6) continue;
            ++t.testes;
            t.vus += im.lit_near(int(std::lround(p[0])), int(std::lround(p[1])), sombre ? 1 : 2) != sombre;
        }
        return t;
    }
    // Lit pixels on the row of user ordinate v outside the abscissas u1..u2 and the Y axis.
    int hors(const Image& im, double v, double u1, double u2) const
    {
        const int j = int(std::lround(ecran(0, v)[1]));
        const double g = ecran(u1, 0)[0] - 4, dr = ecran(u2, 0)[0] + 4;
        int n = 0;
        for (int i = int(ecran(-95, 0)[0]); i < int(ecran(95, 0)[0]); ++i)
            if ((i < g || i > dr) && std::fabs(i - x0_) > 4) n += im.lit(i, j) || im.lit(i, j - 1) || im.lit(i, j + 1);
        return n;
    }
    // Waits until every sample of the segments `lus` is lit and every sample of `sombres` dark
    // (10 s at most), then keeps the last look.
    struct Vue {
        std::vector<Trait> lus, sombres;
        std::vector<int> hors;
    };
    Vue vue(Display* d, const std::vector<std::array<P, 2>>& lus, const std::vector<std::array<P, 2>>& sombres) const
    {
        Vue v;
        for (int essai = 0; essai < 100; ++essai) {
            Image im(d, 0, 0, 1280, 1024);
            v = {};
            bool fait = im.ok();
            for (const auto& s : lus) {
                v.lus.push_back(trait(im, s[0], s[1], false));
                v.hors.push_back(hors(im, s[0][1], s[0][0], s[1][0]));
                fait = fait && v.lus.back().vus == v.lus.back().testes;
            }
            for (const auto& s : sombres) {
                v.sombres.push_back(trait(im, s[0], s[1], true));
                fait = fait && v.sombres.back().vus == v.sombres.back().testes;
            }
            if (fait) break;
            usleep(100000);
        }
        return v;
    }
    static void verifie(const Vue& v, const char* quoi)
    {
        for (size_t i = 0; i < v.lus.size(); ++i) {
            EXPECT_GE(v.lus[i].testes, 18) << quoi << ", segment " << i;
            EXPECT_EQ(v.lus[i].vus, v.lus[i].testes) << quoi << ": segment " << i << " lit along its length";
            EXPECT_EQ(v.hors[i], 0) << quoi << ": nothing lit on its row beyond its ends, segment " << i;
        }
        for (size_t i = 0; i < v.sombres.size(); ++i) {
            EXPECT_GE(v.sombres[i].testes, 18) << quoi << ", place " << i;
            EXPECT_EQ(v.sombres[i].vus, v.sombres[i].testes) << quoi << ": place " << i << " left as background";
        }
    }
    void photo(const char* nom)
    {
        if (const char* dir = getenv("ZV_SHOT_DIR")) {
            const std::string c = "import -display " + x_->name() + " -window root " + dir + "/" + nom + ".png";
            if (system(c.c_str()) != 0) ADD_FAILURE() << c;
        }
    }
    double s_ = 0, x0_ = 0, y0_ = 0;
};

// Types a value into a text field of a panel: the field clicked, its text erased, the value
// typed and Return.
void tape_champ(Display* d, int x, int y, const char* valeur)
{
    zvtest::fake_click(d, x, y);
    usleep(150000);
    zvtest::fake_key(d, XK_End);
    for (int i = 0; i < 14; ++i) zvtest::fake_key(d, XK_BackSpace);
    for (const char* c = valeur; *c; ++c) zvtest::fake_key(d, static_cast<unsigned long>(*c));
    zvtest::fake_key(d, XK_Return);
    usleep(150000);
}

// Manipulations, Copies, kind Translation: X 20 and Y 30 typed into the panel and Apply give one
// copy 20 to the right and 30 above; the segment stays and the panel closes.
TEST_F(ManipulationOnScreen, TheCopiesPanelMovesACopyByItsValues)
{
    bool panneau = false, ferme = false;
    Vue v;
    std::vector<Geste> g = segment();
    g.push_back(frappe("!512"));
    for (const Geste& c : choisit(-50, -40)) g.push_back(c);
    g.push_back(regarde([&](Display* d, int, int) {
        if (s_ <= 0) return;
        Window w = 0;
        for (int i = 0; i < 200 && !w; ++i) {
            w = fenetre(d, DefaultRootWindow(d), "Copies");
            if (!w) usleep(50000);
        }
        panneau = w != 0;
        if (!w) return;
        usleep(300000);
        XWindowAttributes a;
        XGetWindowAttributes(d, w, &a);
        int px = 0, py = 0;
        Window enfant;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &px, &py, &enfant);
        // The values' fields stand on the right, X then Y below the number of copies; Apply is
        // centred at the bottom.
        tape_champ(d, px + a.width - 83, py + 145, "20");
        tape_champ(d, px + a.width - 83, py + 183, "30");
        photo("copie_panneau");
        zvtest::fake_click(d, px + a.width / 2, py + a.height - 15);
        for (int i = 0; i < 200 && !ferme; ++i) {
            usleep(50000);
            ferme = fenetre(d, DefaultRootWindow(d), "Copies") == 0;
        }
        v = vue(d, {{P{-80, -40}, P{-10, -40}}, {P{-60, -10}, P{10, -10}}}, {});
        photo("copie");
    }));
    g.insert(g.end(), {FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    ASSERT_TRUE(panneau) << "no Copies panel";
    EXPECT_TRUE(ferme) << "Apply closes the panel";
    verifie(v, "copy");
}

// Manipulations, Dynamic placement: the segment chosen, a free base point clicked at (-50, -60)
// and the destination at (20, -70) move it by (70, -10): lit at its new place, its old place
// background. The next placement is offered at once; Escape ends it.
TEST_F(ManipulationOnScreen, TheDynamicPlacementPutsTheSelectionWhereClicked)
{
    Vue v;
    std::vector<Geste> g = segment();
    g.push_back(frappe("!516"));
    for (const Geste& c : choisit(-50, -40)) g.push_back(c);
    g.push_back(clic(-50, -60, 1, true));
    g.push_back(clic(20, -70, 1, false));
    g.push_back(regarde([&](Display* d, int, int) {
        if (s_ <= 0) return;
        v = vue(d, {{P{-10, -50}, P{60, -50}}}, {{P{-80, -40}, P{-10, -40}}});
        photo("placement");
    }));
    g.insert(g.end(), {touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no segment measured";
    verifie(v, "placement");
}

}  // namespace
