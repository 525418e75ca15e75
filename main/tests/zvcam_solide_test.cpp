// The solid commands reached from the keyboard of a running zvcam: each code typed reaches its
// entry, the program goes on and ends cleanly.
#include <gtest/gtest.h>

#include "zvcam_program.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

Geste tape(const char* code, const char* entree)
{
    Geste g = frappe(code);
    g.attendu = entree;
    return g;
}

// A suite of its own: each test file's fixture is its own class.
class SolidsOnScreen : public Program {};

// The rectangle command draws four sides: the chain is picked from its first side (the bottom,
// at y *b between x *g and *d) to its last (the left, between y *b and *h), each accepted in the
// chain's question. The frame is read when the gestures play: it is measured on the screen.
std::pair<Geste, Geste> cotes_rectangle(const int* g, const int* d, const int* b, const int* h, bool* premier,
                                        bool* dernier)
{
    const Geste cote = regarde([=](Display* x, int, int) {
        zvtest::fake_click(x, *g + (*d - *g) / 4, *b);
        *premier = accepte(x);
    });
    const Geste cote4 = regarde([=](Display* x, int, int) {
        zvtest::fake_click(x, *g, *b - (*b - *h) / 5);
        *dernier = accepte(x);
    });
    return {cote, cote4};
}

TEST_F(SolidsOnScreen, SolidCodesTypedReachTheirCommands)
{
    Geste vue = regarde([&](Display*, int, int) {
        if (const char* dir = getenv("ZV_SHOT_DIR")) {
            const std::string c = "import -display " + x_->name() + " -window root " + dir + "/solid_codes.png";
            if (system(c.c_str()) != 0) ADD_FAILURE() << c;
        }
    });
    const Execution r = run("", "",
                            {tape("!30101", "acis_objet_revolution"), tape("!30220", "exec_acis_objet_blend"),
                             tape("!30113", "acis_objet_boolean"), tape("!30105", ""), vue, FIN});
    ASSERT_EQ(r.status, 0) << r.sortie;
    const std::vector<std::string> attendus = {"acis_objet_revolution", "exec_acis_objet_blend",
                                               "acis_objet_boolean"};
    auto it = r.journal.begin();
    for (const std::string& a : attendus) {
        it = std::find(it, r.journal.end(), a);
        ASSERT_NE(it, r.journal.end()) << a;
    }
    EXPECT_EQ(r.journal.back(), "desalloue_allocC");
}

}  // namespace

namespace {

class ElevationOnScreen : public Program {};

// A rectangle and a circle inside it drawn by typed points; the elevation (!30100) takes the
// rectangle's four sides as its profile, picked on the screen with the chain's questions
// answered, and is then left with Escape. Screenshots after each step.
TEST_F(ElevationOnScreen, TheElevationTakesAProfilePickedOnTheScreen)
{
    int g = -1, h = -1, dr = -1, b = -1;
    int etape = 0;
    auto photo = [&](const char* nom) {
        return regarde([&, nom](Display*, int, int) {
            usleep(600000);
            if (const char* dir = getenv("ZV_SHOT_DIR")) {
                const std::string c = "import -display " + x_->name() + " -window root " + dir + "/" + nom + ".png";
                if (system(c.c_str()) != 0) ADD_FAILURE() << c;
            }
            ++etape;
        });
    };
    const int zx = 70, zy = 540, zl = 420, zh = 375;
    const Geste mesure = regarde([&](Display* d, int x, int y) {
        for (int i = 0; i < 100; ++i) {
            Image im(d, x + zx, y + zy, zl, zh);
            if (im.ok() && im.frame(100, 60, &g, &h, &dr, &b) && dr - g > 100 && b - h > 60) break;
            usleep(100000);
        }
    });
    bool premier = false, dernier = false;
    const auto [cote, cote4] = cotes_rectangle(&g, &dr, &b, &h, &premier, &dernier);
    const Geste non = touche(XK_n);
    const Execution r =
        run("-m", "",
            {clic(21, 118), frappe("-90,-70"), frappe("50,0"), frappe("30"), touche(XK_Escape), mesure,
             frappe("!231"), frappe("-65,-55"), frappe("8"), touche(XK_Escape), photo("elevation_profiles"),
             frappe("!30100"), cote, cote4, photo("elevation_asked"), touche(XK_Escape), FIN, non});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_GT(dr - g, 100) << "no rectangle drawn";
    EXPECT_TRUE(premier && dernier) << "the chain's questions";
    EXPECT_EQ(etape, 2);
    EXPECT_NE(std::find(r.journal.begin(), r.journal.end(), "ferme_acis"), r.journal.end());
}

}  // namespace

namespace {

// Replaces the text of a panel field and validates it with Return.
void remplit_champ(Display* d, const Place& champ, const std::string& texte)
{
    clique_centre(d, champ);
    usleep(100000);
    zvtest::fake_key(d, XK_End);
    for (int i = 0; i < 16; ++i) zvtest::fake_key(d, XK_BackSpace);
    for (char c : texte)
        zvtest::fake_key(d, c == '.' ? XK_period : c == '-' ? XK_minus : static_cast<unsigned long>(c));
    zvtest::fake_key(d, XK_Return);
    usleep(300000);
}

// The items of the "Elevation" panel, top to bottom: its flag in the left half, then the fields
// of the right half (vector x, y, z, wall thickness). Empty without the panel.
struct PanneauElevation {
    Place drapeau{};
    std::vector<Place> champs;
};
PanneauElevation panneau_elevation(Display* d)
{
    PanneauElevation r;
    Window w = attend_fenetre(d, "Elevation");
    if (!w) return r;
    const Place p = place(d, w);
    std::vector<Window> f;
    feuilles(d, w, &f);
    std::vector<Place> gauche;
    for (Window c : f) {
        const Place q = place(d, c);
        if (q.h <= 10) continue;
        (q.x > p.x + p.l / 2 ? r.champs : gauche).push_back(q);
    }
    auto haut = [](auto& a, auto& b) { return a.y < b.y; };
    std::sort(r.champs.begin(), r.champs.end(), haut);
    std::sort(gauche.begin(), gauche.end(), haut);
    if (!gauche.empty()) r.drapeau = gauche.front();
    return r;
}

TEST_F(SolidsOnScreen, AnElevationIsMadeReEditedAndUndoneFromTheMenus)
{
    int g = -1, h = -1, dr = -1, b = -1;
    auto photo = [&](const char* nom) {
        return regarde([&, nom](Display*, int, int) {
            usleep(800000);
            if (const char* dir = getenv("ZV_SHOT_DIR")) {
                const std::string c = "import -display " + x_->name() + " -window root " + dir + "/" + nom + ".png";
                if (system(c.c_str()) != 0) ADD_FAILURE() << c;
            }
        });
    };
    const int zx = 70, zy = 540, zl = 420, zh = 375;
    const Geste mesure = regarde([&](Display* d, int x, int y) {
        for (int i = 0; i < 100; ++i) {
            Image im(d, x + zx, y + zy, zl, zh);
            if (im.ok() && im.frame(100, 60, &g, &h, &dr, &b) && dr - g > 100 && b - h > 60) break;
            usleep(100000);
        }
    });
    size_t nb_champs = 0;
    const Geste vecteur_tape = regarde([&](Display* d, int, int) {
        const PanneauElevation p = panneau_elevation(d);
        nb_champs = p.champs.size();
        if (p.drapeau.l > 0) clique_centre(d, p.drapeau);
        usleep(300000);
    });
    // Two corners of a box about the rectangle and its circle, in empty places.
    const Geste lasso = regarde([&](Display* d, int, int) {
        zvtest::fake_click(d, g - 20, b + 20);
        usleep(500000);
        zvtest::fake_click(d, dr + 20, h - 20);
        usleep(500000);
    });
    // With four views: the rectangle in the top view (window 1, top left) and the box in the
    // side view (window 2, top right), from the main window's corner.
    int g1 = -1, h1 = -1, d1 = -1, b1 = -1, g2 = -1, h2 = -1, d2 = -1, b2 = -1;
    const Geste mesure4 = regarde([&](Display* d, int x, int y) {
        for (int i = 0; i < 100; ++i) {
            Image im1(d, x + 70, y + 320, 250, 135), im2(d, x + 690, y + 150, 200, 125);
            if (im1.ok() && im1.frame(60, 40, &g1, &h1, &d1, &b1) && d1 - g1 > 60 && im2.ok() &&
                im2.frame(40, 30, &g2, &h2, &d2, &b2) && d2 - g2 > 30)
                break;
            usleep(100000);
        }
    });
    // The solid picked by the top edge of its side view, near its left end; the middle button
    // ends the choice.
    const Geste solide = regarde([&](Display* d, int, int) {
        zvtest::fake_click(d, g2 + 4, h2);
        usleep(800000);
        zvtest::fake_click(d, g2 + 4, h2, 2);
        usleep(800000);
    });
    size_t nb_champs2 = 0;
    const Geste epaisseur = regarde([&](Display* d, int, int) {
        const PanneauElevation p = panneau_elevation(d);
        nb_champs2 = p.champs.size();
        if (p.champs.size() == 4) remplit_champ(d, p.champs[3], "2");
    });
    bool premier = false, dernier = false;
    const auto [cote, cote4] = cotes_rectangle(&g1, &d1, &b1, &h1, &premier, &dernier);
    // The inner side of the wall, 2 units inside the rectangle's left side in the top view: lit
    // only while the thin wall is there.
    std::vector<int> paroi;
    const Geste interieur = regarde([&](Display* d, int, int) {
        usleep(500000);
        const int e = (d1 - g1) * 2 / 50, m = (h1 + b1) / 2;
        Image im(d, g1 - 10, h1 - 10, d1 - g1 + 20, b1 - h1 + 20);
        paroi.push_back(im.ok() ? im.lit_near(g1 + e, m, 1) && !im.lit(g1 + e / 2, m) : -1);
    });
    const Geste non = touche(XK_n);
    const Execution r =
        run("-m", "",
            {clic(21, 118), frappe("-90,-70"), frappe("50,0"), frappe("30"), touche(XK_Escape), mesure,
             frappe("!231"), frappe("-65,-55"), frappe("8"), touche(XK_Escape), photo("solid_profiles"),
             frappe("!30100"), vecteur_tape, lasso, photo("solid_lasso"), frappe("0,0,20"), touche(XK_Escape), frappe("!309"),
             photo("solid_box"), mesure4, interieur, frappe("!9050"), solide, epaisseur, cote, cote4, photo("solid_wall"), interieur,
             touche(XK_Escape), frappe("!36"), photo("solid_undone"), touche(XK_Escape), interieur, photo("solid_after"), frappe("!36"), photo("solid_undone2"), FIN, non});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_EQ(nb_champs, 4u);
    EXPECT_EQ(nb_champs2, 4u);
    EXPECT_TRUE(premier && dernier);
    EXPECT_EQ(paroi, (std::vector<int>{0, 1, 0})) << "box, thin wall, box again";
}

}  // namespace
