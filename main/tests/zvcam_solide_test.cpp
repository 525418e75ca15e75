// The solid commands reached from the keyboard of a running zvcam: a code typed reaches its
// entry, a command started and left with Escape lets the program go on, and it ends cleanly.
#include <gtest/gtest.h>

#include "zvcam_corps.h"
#include "zvcam_program.h"

#include "kit_api.h"
#include "kit_blend.h"
#include "kit_boolean.h"
#include "kit_check.h"
#include "kit_file.h"
#include "kit_makers.h"
#include "kit_query.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
                            {tape("!30107", ""), frappe("!30124"), touche(XK_Escape),
                             tape("!30105", ""), vue, FIN});
    ASSERT_EQ(r.status, 0) << r.sortie;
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

// The profile's frame in the single view, waited for.
struct Cadre {
    int g = -1, h = -1, dr = -1, b = -1;
};
Geste mesure_cadre(Cadre* k)
{
    return regarde([k](Display* d, int x, int y) {
        for (int i = 0; i < 100; ++i) {
            Image im(d, x + 70, y + 540, 420, 375);
            if (im.ok() && im.frame(100, 60, &k->g, &k->h, &k->dr, &k->b) && k->dr - k->g > 100 && k->b - k->h > 60)
                break;
            usleep(100000);
        }
    });
}
// Two corners of a box about the frame, in empty places.
Geste lasso_cadre(const Cadre* k)
{
    return regarde([k](Display* d, int, int) {
        zvtest::fake_click(d, k->g - 20, k->b + 20);
        usleep(500000);
        zvtest::fake_click(d, k->dr + 20, k->h - 20);
        usleep(500000);
    });
}
// The Elevation panel's flag set, for the vector the panel holds.
const Geste vecteur_tape = regarde([](Display* d, int, int) {
    const PanneauElevation p = panneau_elevation(d);
    if (p.drapeau.l > 0) clique_centre(d, p.drapeau);
    usleep(300000);
});
// A screenshot once the screen has settled.
Geste photo_posee(const std::string& nom)
{
    return regarde([nom](Display* d, int, int) {
        usleep(800000);
        capture(DisplayString(d), (nom + ".png").c_str());
    });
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
    std::printf("%s\n", r.sortie.c_str());
    for (auto& l : r.journal) std::printf("J %s\n", l.c_str());
    EXPECT_EQ(paroi, (std::vector<int>{0, 1, 0})) << "box, thin wall, box again";
}

}  // namespace

namespace {

class BaseSolidsOnScreen : public Program {};

// The right-half fields of the "Base solids" panel, top to bottom: radius, wall thickness, tube
// diameter, height, the diameter vector, the axis. Empty without the panel.
std::vector<Place> champs_solides(Display* d) { return champs_panneau(d, "Base solids"); }

// A hollow cylinder made with its code typed (!30131): radius 15, wall 3 and height 30 set in
// its panel, the base point typed; re-edited through the element modification with a wall of
// 6; then undone. The top view is read at the inner wall after each step.
TEST_F(BaseSolidsOnScreen, AHollowCylinderIsMadeReEditedAndUndone)
{
    auto photo = [&](const char* nom) {
        return regarde([&, nom](Display*, int, int) {
            usleep(800000);
            if (const char* dir = getenv("ZV_SHOT_DIR")) {
                const std::string c = "import -display " + x_->name() + " -window root " + dir + "/" + nom + ".png";
                if (system(c.c_str()) != 0) ADD_FAILURE() << c;
            }
        });
    };
    double s = 0, x0 = 0, y0 = 0;
    const Geste vue = regarde([&](Display* d, int x, int y) { mesure_vue(d, x, y, &s, &x0, &y0); });
    // The cylinder's axis in the top view, and its radius.
    const double cx = -45, cy = -12, rayon = 15;
    auto ecran = [&](double X, double Y) { return std::pair<int, int>(int(std::lround(x0 + X * s)), int(std::lround(y0 - Y * s))); };
    size_t nb_champs = 0;
    auto panneau = [&](const char* rayon_txt, const char* paroi, const char* hauteur) {
        return regarde([&, rayon_txt, paroi, hauteur](Display* d, int, int) {
            const std::vector<Place> c = champs_solides(d);
            nb_champs = c.size();
            if (c.size() < 4) return;
            if (rayon_txt) remplit_champ(d, c[0], rayon_txt);
            remplit_champ(d, c[1], paroi);
            if (hauteur) remplit_champ(d, c[3], hauteur);
        });
    };
    // Which of the radii 10, 12 and 13.5 from the axis (walls of 6 and 3, and between) are lit,
    // looking right of the axis along y = cy.
    std::vector<std::vector<int>> lus;
    const Geste lit = regarde([&](Display* d, int, int) {
        usleep(600000);
        std::vector<int> l;
        for (double r : {9.0, 10.5, 12.0, 13.5, 15.0}) {
            const auto [px, py] = ecran(cx + r, cy);
            Image im(d, px - 3, py - 3, 7, 7);
            l.push_back(im.ok() ? im.lit_near(px, py, 1) : -1);
        }
        lus.push_back(l);
    });
    const Geste choisit = regarde([&](Display* d, int, int) {
        const auto [px, py] = ecran(cx + rayon, cy);
        zvtest::fake_click(d, px, py);
        usleep(800000);
        zvtest::fake_click(d, px, py, 2);
        usleep(800000);
    });
    const Geste non = touche(XK_n);
    const Execution r =
        run("-m", "",
            {frappe("!213"), frappe("-80,-40"), frappe("70,0"), touche(XK_Escape), vue, frappe("!30131"),
             panneau("15", "3", "30"), frappe("-45,-12"), touche(XK_Escape), photo("cylinder_hollow"), lit,
             frappe("!9050"), choisit, panneau(nullptr, "6", nullptr), frappe("-45,-12"), touche(XK_Escape),
             photo("cylinder_reedited"), lit, frappe("!36"), photo("cylinder_undone"), lit, touche(XK_Escape), FIN, non});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_GT(s, 0) << "no segment measured";
    EXPECT_GE(nb_champs, 4u);
    // Radii 9, 10.5, 12, 13.5, 15: the wall's inner side at 12, then at 9, then at 12 again.
    ASSERT_EQ(lus.size(), 3u);
    EXPECT_EQ(lus[0][2], 1);
    EXPECT_EQ(lus[0][1], 0);
    EXPECT_EQ(lus[0][4], 1);
    EXPECT_EQ(lus[1][0], 1);
    EXPECT_EQ(lus[1][2], 0);
    EXPECT_EQ(lus[2][2], 1);
    EXPECT_EQ(lus[2][0], 0);
}

}  // namespace

namespace {

class RevolutionOnScreen : public Program {};

// A rectangle left of the y axis turned about the typed axis (0, 1, 0) by the panel's angle
// (!30101): the solid is drawn on the other side of the axis too. Re-edited through the element
// modification (!9050): its turn is marked, one edge highlighted and the angle written above it,
// then the profile and the axis (0, 2, 0) given again. Screenshots after each step.
TEST_F(RevolutionOnScreen, ARevolutionIsMadeAndReEdited)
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
    bool premier = false, dernier = false, premier2 = false, dernier2 = false;
    const auto [cote, cote4] = cotes_rectangle(&g, &dr, &b, &h, &premier, &dernier);
    const auto [cote_b, cote4_b] = cotes_rectangle(&g, &dr, &b, &h, &premier2, &dernier2);
    // The rectangle spans x = -90 to -40: the axis x = 0 is 90 / 50 of its width right of it.
    const auto axe = [&] { return g + (dr - g) * 90 / 50 + 1; };
    bool solide = false, tour_marque = false;
    unsigned long avant = 0, apres = 0;
    int texte = 0;
    // A pixel of the colour c within 4 of (x, y).
    const auto pres = [](const Image& im, int x, int y, unsigned long c) {
        for (int j = -4; j <= 4; ++j)
            for (int i = -4; i <= 4; ++i)
                if (im.pixel(x + i, y + j) == c) return true;
        return false;
    };
    const Geste tourne = regarde([&](Display* d, int, int) {
        for (int i = 0; i < 100 && !solide; ++i) {
            usleep(100000);
            Image im(d, g - 4, h - 4, 2 * (axe() - g) + 8, b - h + 8);
            if (!im.ok()) continue;
            // The rectangle's colour, found again where its mirror image lies.
            const unsigned long trait = im.pixel(g, (h + b) / 2);
            solide = pres(im, 2 * axe() - (g + dr) / 2, h, trait) && pres(im, 2 * axe() - g, (h + b) / 2, trait);
            avant = im.pixel(axe() - (axe() - dr) / 2, b);
        }
    });
    const Geste pique = regarde([&](Display* d, int, int) {
        zvtest::fake_click(d, 2 * axe() - (g + dr) / 2, h);
        usleep(500000);
        zvtest::fake_click(d, 2 * axe() - (g + dr) / 2, h, 2);
    });
    // The inner circle at the bottom highlighted, the label above it right of the axis.
    const Geste marque = regarde([&](Display* d, int, int) {
        for (int i = 0; i < 100 && !tour_marque; ++i) {
            usleep(100000);
            Image im(d, g - 4, h - 4, 2 * (axe() - g) + 8, b - h + 8);
            if (!im.ok()) continue;
            apres = im.pixel(axe() - (axe() - dr) / 2, b);
            const unsigned long fond = im.pixel(axe() + 100, b - 30);
            texte = 0;
            for (int y = b - 14; y < b - 2; ++y)
                for (int x = axe() + 3; x < axe() + 90; ++x) texte += im.pixel(x, y) != fond;
            tour_marque = apres != avant && texte > 30;
        }
    });
    const Geste non = touche(XK_n);
    const Execution r =
        run("-m", "",
            {clic(21, 118), frappe("-90,-70"), frappe("50,0"), frappe("30"), touche(XK_Escape), mesure,
             frappe("!30101"), cote, cote4, frappe("0,1,0"), tourne, photo("revolution_made"), touche(XK_Escape),
             frappe("!9050"), pique, marque, photo("revolution_marked"), cote_b, cote4_b, frappe("0,2,0"),
             photo("revolution_reedited"), touche(XK_Escape), FIN, non});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_GT(dr - g, 100) << "no rectangle drawn";
    EXPECT_TRUE(premier && dernier && premier2 && dernier2) << "the chain's questions";
    EXPECT_TRUE(solide) << "no solid beyond the axis";
    EXPECT_TRUE(tour_marque) << "edge " << std::hex << avant << " -> " << apres << std::dec << ", label " << texte;
    EXPECT_NE(std::find(r.journal.begin(), r.journal.end(), "ferme_acis"), r.journal.end());
}

}  // namespace

namespace {

// A box elevated from a rectangle, as above; one of its left edges rounded with a radius of 5
// set in the "Edge blend" panel, picked in the top view; the round undone; the box hollowed with
// a wall of 3 set in the "Local face operations" panel, its top face picked in the top view and
// left open. Screenshots of each state. After the round and after the hollow the windows are
// those a redraw (Ctrl+R) gives: nothing the commands lit stays.
TEST_F(SolidsOnScreen, AnEdgeIsRoundedUndoneAndTheBoxHollowedFromTheMenus)
{
    Cadre k;
    const auto photo = photo_posee;
    const Geste mesure = mesure_cadre(&k), lasso = lasso_cadre(&k);
    int g1 = -1, h1 = -1, d1 = -1, b1 = -1;
    const Geste mesure4 = regarde([&](Display* d, int x, int y) {
        for (int i = 0; i < 100; ++i) {
            Image im1(d, x + 70, y + 320, 250, 135);
            if (im1.ok() && im1.frame(60, 40, &g1, &h1, &d1, &b1) && d1 - g1 > 60) break;
            usleep(100000);
        }
    });
    size_t champs_blend = 0, champs_locale = 0;
    auto panneau = [&](const char* titre, size_t* nb, size_t i, const char* valeur) {
        return regarde([&, titre, nb, i, valeur](Display* d, int, int) {
            const std::vector<Place> c = champs_panneau(d, titre);
            *nb = c.size();
            if (c.size() > i) remplit_champ(d, c[i], valeur);
        });
    };
    // A pick on the box's left side in the top view.
    const Geste cote_gauche = regarde([&](Display* d, int, int) {
        zvtest::fake_click(d, g1, (h1 + b1) / 2);
        usleep(800000);
    });
    // The top face under the middle of the top view, accepted, then the selection ended.
    bool face_acceptee = false;
    const Geste face_haut = regarde([&](Display* d, int, int) {
        zvtest::fake_click(d, (g1 + d1) / 2, (h1 + b1) / 2);
        usleep(800000);
        face_acceptee = accepte(d);
        usleep(500000);
        zvtest::fake_click(d, (g1 + d1) / 2, (h1 + b1) / 2, 2);
        usleep(800000);
    });
    // In the top view, the lit rows of the column half a round's radius (2.5 of the 50 units)
    // inside the box's left side: the round's iso-curves cross it, the plain box leaves it dark,
    // and a wall of 3 is drawn along the whole of it.
    std::vector<int> colonne;
    const Geste lit = regarde([&](Display* d, int, int) {
        usleep(500000);
        const int x = g1 + (d1 - g1) * 25 / 500;
        Image im(d, x - 1, h1, 3, b1 - h1 + 1);
        int n = 0;
        for (int y = h1 + 3; y <= b1 - 3; ++y) n += im.ok() && im.lit(x, y);
        colonne.push_back(n);
    });
    const Geste paroi = regarde([&](Display* d, int, int) {
        usleep(500000);
        const int x = g1 + (d1 - g1) * 3 / 50;
        Image im(d, x - 2, h1, 5, b1 - h1 + 1);
        int n = 0;
        for (int y = h1 + 6; y <= b1 - 6; ++y) n += im.ok() && im.lit_near(x, y, 1);
        colonne.push_back(n);
    });
    const Geste non = touche(XK_n);
    // The pixels of the windows a redraw changes once the round and once the hollow are made.
    long ecarts[2] = {-1, -1};
    const Execution r =
        run("-m", "",
            {clic(21, 118), frappe("-90,-70"), frappe("50,0"), frappe("30"), touche(XK_Escape), mesure,
             frappe("!30100"), vecteur_tape, lasso, frappe("0,0,20"), touche(XK_Escape), frappe("!309"), mesure4,
             photo("blend_box"), lit, frappe("!30120"), panneau("Edge blend", &champs_blend, 0, "5"), cote_gauche,
             photo("blend_rounded"), lit, touche(XK_Escape), compare_redessin(&ecarts[0], "blend_rounded"),
             frappe("!36"), photo("blend_undone"), lit, touche(XK_Escape), frappe("!30134"),
             panneau("Local face operations", &champs_locale, 1, "3"), cote_gauche, face_haut, photo("blend_hollow"),
             paroi, touche(XK_Escape), compare_redessin(&ecarts[1], "blend_hollow"), FIN, non});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_EQ(champs_blend, 2u);
    EXPECT_EQ(champs_locale, 2u);
    EXPECT_TRUE(face_acceptee);
    ASSERT_EQ(colonne.size(), 4u);
    const int hauteur = b1 - h1 - 12;
    EXPECT_EQ(colonne[0], 0) << "the plain box";
    EXPECT_GE(colonne[1], 3) << "the round's iso-curves";
    EXPECT_EQ(colonne[2], 0) << "the round undone";
    EXPECT_GE(colonne[3], hauteur * 9 / 10) << "the wall's inner side";
    EXPECT_EQ(ecarts[0], 0) << "pixels of the windows a redraw changes after the round";
    EXPECT_EQ(ecarts[1], 0) << "pixels of the windows a redraw changes after the hollow";
}

}  // namespace

namespace {

class SubtractionOnScreen : public Program {};

// Two cylinders apart from each other, the second taken away from the first (!30112): the tool
// meets nothing, so the user is told in words and both cylinders stay as they were, the tool
// too; a tool that cuts into the body is used up and the body loses what it covered.
TEST_F(SubtractionOnScreen, AToolThatMissesTheBodyIsKeptAndSaidSo)
{
    double s = 0, x0 = 0, y0 = 0;
    const Geste vue = regarde([&](Display* d, int x, int y) { mesure_vue(d, x, y, &s, &x0, &y0); });
    auto ecran = [&](double X, double Y) {
        return std::pair<int, int>(int(std::lround(x0 + X * s)), int(std::lround(y0 - Y * s)));
    };
    auto panneau = [&](const char* rayon) {
        return regarde([rayon](Display* d, int, int) {
            const std::vector<Place> c = champs_solides(d);
            if (c.size() < 4) return;
            remplit_champ(d, c[0], rayon);
            remplit_champ(d, c[1], "0");
            remplit_champ(d, c[3], "30");
        });
    };
    // A click on an outline.
    auto pique = [&](double X, double Y) {
        return regarde([&, X, Y](Display* d, int, int) {
            const auto [px, py] = ecran(X, Y);
            zvtest::fake_click(d, px, py);
            usleep(1000000);
        });
    };
    std::string message;
    bool boite = false;
    std::vector<int> avant, apres;
    auto lit = [&](std::vector<int>* l) {
        return regarde([&, l](Display* d, int, int) {
            usleep(800000);
            for (const auto& [X, Y] : {std::pair{-30.0, -12.0}, std::pair{-60.0, -12.0}, std::pair{55.0, 30.0},
                                       std::pair{25.0, 30.0}}) {
                const auto [px, py] = ecran(X, Y);
                Image im(d, px - 3, py - 3, 7, 7);
                l->push_back(im.ok() ? im.lit_near(px, py, 1) : -1);
            }
        });
    };
    const Geste erreur = regarde([&](Display* d, int, int) {
        boite = attend([&] { return fenetre(d, DefaultRootWindow(d), "Error") != 0; });
        capture(DisplayString(d), "soustraction_a_cote.png");
        zvtest::fake_key(d, XK_Return);
        usleep(800000);
    });
    const Execution r =
        run("-m", "",
            {frappe("!213"), frappe("-80,-40"), frappe("70,0"), touche(XK_Escape), vue, frappe("!30131"),
             panneau("15"), frappe("-45,-12"), frappe("40,30"), touche(XK_Escape), lit(&avant), frappe("!30112"),
             pique(-30, -12), pique(55, 30), erreur,
             touche(XK_Escape), lit(&apres), regarde([](Display* d, int, int) {
                 capture(DisplayString(d), "soustraction_apres.png");
             }),
             FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s, 0) << "no segment measured";
    EXPECT_TRUE(boite) << "the box that says the tool misses the body";
    EXPECT_EQ(avant, (std::vector<int>{1, 1, 1, 1})) << "both cylinders drawn";
    EXPECT_EQ(apres, avant) << "both cylinders still drawn";
}

}  // namespace

namespace {

class SurfaceThenElevationOnScreen : public DessinOnScreen {};

// The pixels of a window of the screen, row after row.
std::vector<unsigned long> pixels(Display* d, const Place& p)
{
    Image im(d, p.x, p.y, p.l, p.h);
    std::vector<unsigned long> v;
    for (int y = p.y; y < p.y + p.h; ++y)
        for (int x = p.x; x < p.x + p.l; ++x) v.push_back(im.pixel(x, y));
    return v;
}

// The pixels of the four views once the drawing has settled: two reads in a row alike.
void stables(Display* d, const Place* vues, std::vector<unsigned long>* p)
{
    for (int essai = 0; essai < 50; ++essai) {
        bool pareil = essai > 0;
        for (int i = 0; i < 4; ++i) {
            std::vector<unsigned long> v = pixels(d, vues[i]);
            pareil = pareil && v == p[i];
            p[i] = std::move(v);
        }
        if (pareil) return;
        usleep(200000);
    }
}

// A piece that holds a surface between two profiles: the measuring segment at z = 0 and a
// segment beside it that climbs from 0 to 30 (typed on from its end, the joining segment
// deleted), the twisted surface between them made with the code typed (!20222), each profile
// picked at its two ends. Then a rectangle
// typed beside it, four views, and the elevation (!30100, vector from the panel) of the
// rectangle: the solid is made at the first try, with no error shown, and it is drawn in every
// open view. Each view is read before and after the elevation, outside the command's panel.
TEST_F(SurfaceThenElevationOnScreen, ARectangleIsElevatedAtOnceInAPieceWithASurface)
{
    const Geste oui = regarde([](Display* d, int, int) { accepte(d); });
    Trait iso{};
    const Geste surface = regarde([&](Display* d, int, int) {
        usleep(800000);
        photo("surface_between_profiles");
        Image im(d, 0, 0, 1280, 1024);
        // The middle iso-curve of the surface, halfway between its profiles.
        iso = trait(im, {-78, -25}, {-12, -25}, false);
    });
    Place vues[4];
    std::vector<unsigned long> avant[4];
    int g = -1, h = -1, dr = -1, b = -1;
    const Geste quatre = regarde([&](Display* d, int, int) {
        usleep(800000);
        for (int i = 0; i < 4; ++i) {
            const std::string nom = "Window #" + std::to_string(i + 1);
            attend([&] { return (vues[i] = place(d, fenetre(d, DefaultRootWindow(d), nom.c_str()))).w != 0; });
        }
        // The rectangle in the top view: right of its Y axis, below its X axis.
        const Place& v = vues[0];
        const int cx = v.x + v.l / 2, cy = v.y + v.h / 2;
        for (int i = 0; i < 100; ++i) {
            Image im(d, cx + 10, cy + 10, 190, v.y + v.h - 30 - (cy + 10));
            if (im.ok() && im.frame(80, 50, &g, &h, &dr, &b) && dr - g > 80 && b - h > 50) break;
            usleep(100000);
        }
        stables(d, vues, avant);
    });
    bool premier = false, dernier = false;
    const auto [cote, cote4] = cotes_rectangle(&g, &dr, &b, &h, &premier, &dernier);
    bool erreur = true;
    int changes[4] = {-1, -1, -1, -1}, hauts[4] = {-1, -1, -1, -1};
    int g2 = -1, h2 = -1, d2 = -1, b2 = -1;
    const Geste apres = regarde([&](Display* d, int, int) {
        usleep(2500000);
        erreur = fenetre(d, DefaultRootWindow(d), "Error") != 0;
        // The command's panel and any message box, with their window manager's frames.
        std::vector<Place> caches;
        for (const char* titre : {"Elevation", "Error"})
            if (Window w = fenetre(d, DefaultRootWindow(d), titre)) {
                Place q = place(d, w);
                q.x -= 10, q.y -= 30, q.l += 20, q.h += 40;
                caches.push_back(q);
            }
        photo("elevation_after_surface");
        std::vector<unsigned long> maintenant[4];
        stables(d, vues, maintenant);
        for (int i = 0; i < 4; ++i) {
            const Place& v = vues[i];
            if (v.w == 0 || avant[i].size() != size_t(v.l) * size_t(v.h)) continue;
            const std::vector<unsigned long>& p = maintenant[i];
            changes[i] = hauts[i] = 0;
            for (int y = 0; y < v.h; ++y)
                for (int x = 0; x < v.l; ++x) {
                    const int X = v.x + x, Y = v.y + y;
                    if (std::any_of(caches.begin(), caches.end(), [&](const Place& q) {
                            return X >= q.x && X < q.x + q.l && Y >= q.y && Y < q.y + q.h;
                        }))
                        continue;
                    if (p[size_t(y) * v.l + x] == avant[i][size_t(y) * v.l + x]) continue;
                    ++changes[i];
                    // In the side and front views more than 40 units above the rectangle's
                    // plane, in the axonometric view above its origin: only the solid is there.
                    hauts[i] += Y < v.y + v.h / 2 - (i == 3 ? 0 : 110);
                }
        }
        const Place& v = vues[0];
        const int cx = v.x + v.l / 2, cy = v.y + v.h / 2;
        Image im(d, cx + 10, cy + 10, 190, v.y + v.h - 30 - (cy + 10));
        if (im.ok()) im.frame(80, 50, &g2, &h2, &d2, &b2);
    });
    std::vector<Geste> gestes = segment();
    gestes.insert(gestes.end(),
                  {frappe("!213"), frappe("0,30,30"), frappe("-70,0,0"), touche(XK_Escape),
                   frappe("!201"), clic(-10, -25, 1, false), clic(-60, 40, 2, false), touche(XK_Escape),
                   frappe("!20222"), clic(-70, -40, 1, false), oui, clic(-20, -40, 1, false), oui,
                   clic(-70, -10, 1, false), oui, clic(-20, -10, 1, false), oui, surface, touche(XK_Escape),
                   frappe("!224"), frappe("10,-70"), frappe("50,0"), frappe("30"), touche(XK_Escape),
                   frappe("!309"), quatre, frappe("!30100"), cote, cote4, apres, touche(XK_Escape), FIN,
                   touche(XK_n)});
    const Execution r = run("-m", "", gestes);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_EQ(iso.vus, iso.testes) << "the surface between the profiles";
    EXPECT_GT(dr - g, 80) << "no rectangle in the top view";
    EXPECT_TRUE(premier && dernier) << "the chain's questions";
    EXPECT_FALSE(erreur) << "an error was shown";
    // Seen from the top the solid covers its profile: the rectangle is still drawn there.
    EXPECT_EQ(std::vector<int>({g2, h2, d2, b2}), std::vector<int>({g, h, dr, b}));
    // The other views show it rising well above the surface.
    EXPECT_GT(hauts[1], 40) << "side view, " << changes[1] << " pixels changed";
    EXPECT_GT(hauts[2], 40) << "front view, " << changes[2] << " pixels changed";
    EXPECT_GT(hauts[3], 100) << "axonometric view, " << changes[3] << " pixels changed";
}

}  // namespace

namespace {

// A box elevated from a rectangle, as above, and its left edge rounded, picked in the top view
// with the values set in the command's panel. The piece saved is read back ("-r") and
// re-executed ("-e"): the body is drawn the same. It is read in the top view in columns 1.5 to
// 7.5 units inside the box's left side (the rows lit within a pixel of each), before the blend,
// after it, and in both later runs.
class BlendsSavedOnScreen : public Program {
protected:
    struct Cas {
        const char* nom;
        const char* code;
        const char* panneau;
        size_t nb_champs;
        std::vector<std::pair<size_t, const char*>> valeurs;
        int ligne;  // the column a contact line runs along the whole edge, -1 none
    };
    void essaie(const Cas& c)
    {
        Cadre k;
        int &g = k.g, &h = k.h, &dr = k.dr, &b = k.b;
        const auto photo = photo_posee;
        const Geste mesure = mesure_cadre(&k), lasso = lasso_cadre(&k);
        size_t nb_champs = 0;
        const Geste valeurs = regarde([&](Display* d, int, int) {
            const std::vector<Place> p = champs_panneau(d, c.panneau);
            nb_champs = p.size();
            for (const auto& [i, v] : c.valeurs) {
                if (i >= p.size()) continue;
                // A narrow field runs past the panel's right side: clicked near its left end.
                Place q = champs_panneau(d, c.panneau)[i];
                if (q.l < 60) q.l = 16;
                remplit_champ(d, q, v);
            }
        });
        const Geste cote_gauche = regarde([&](Display* d, int, int) {
            zvtest::fake_click(d, g, (h + b) / 2);
            usleep(1500000);
        });
        // The 50-unit side spans dr - g pixels.
        auto lit = [&](std::vector<std::vector<int>>* lus) {
            return regarde([&, lus](Display* d, int, int) {
                usleep(800000);
                std::vector<int> l;
                for (int k = 15; k <= 75; k += 15) {
                    const int x = g + (dr - g) * k / 500;
                    Image im(d, x - 2, h, 5, b - h + 1);
                    int n = 0;
                    for (int y = h + 3; y <= b - 3; ++y) n += im.ok() && im.lit_near(x, y, 1);
                    l.push_back(n);
                }
                lus->push_back(l);
            });
        };
        std::vector<std::vector<int>> lus;
        const Geste non = touche(XK_n);
        Execution r = run("-m", "",
                          {clic(21, 118), frappe("-90,-70"), frappe("50,0"), frappe("30"), touche(XK_Escape), mesure,
                           frappe("!30100"), vecteur_tape, lasso, frappe("0,0,20"), touche(XK_Escape), lit(&lus),
                           frappe(c.code), valeurs, cote_gauche, touche(XK_Escape),
                           photo(std::string("blend_") + c.nom + "_made"), lit(&lus), SAUVE_AUTO, FIN, non});
        ASSERT_EQ(r.status, 0) << r.sortie;
        EXPECT_EQ(nb_champs, c.nb_champs);
        ASSERT_GT(dr - g, 100) << "no rectangle drawn";
        ASSERT_EQ(lus.size(), 2u);
        EXPECT_EQ(lus[0], std::vector<int>(5, 0)) << "the plain box";
        EXPECT_NE(lus[1], lus[0]) << "the blend drawn";
        // Nothing drawn 1.5 inside (the round is seen edge on there) nor 7.5 inside, past the
        // largest set-back.
        EXPECT_EQ(lus[1][0], 0);
        EXPECT_EQ(lus[1][4], 0);
        if (c.ligne >= 0) {
            EXPECT_GE(lus[1][size_t(c.ligne)], (b - h - 6) * 9 / 10) << "the contact line";
        }
        ASSERT_TRUE(fs::exists(dir_ / "SAUV_BDD"));
        for (const char* option : {"-r", "-e"}) {
            std::vector<std::vector<int>> relus;
            g = h = dr = b = -1;
            r = run(option, "",
                    {mesure, lit(&relus), photo(std::string("blend_") + c.nom + (option[1] == 'e' ? "_reexecuted" : "_read")),
                     FIN, touche(XK_n)});
            EXPECT_EQ(r.status, 0) << option << "\n" << r.sortie;
            EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "reexe_source"), option[1] == 'e' ? 1 : 0)
                << option;
            ASSERT_EQ(relus.size(), 1u) << option;
            EXPECT_EQ(relus[0], lus[1]) << option << ": the body drawn as it was made";
        }
    }
};

// The edge blend with a radius from 3 to 6 along the edge: seen from the top, its contact line
// runs slanting across the columns 3 to 6.
TEST_F(BlendsSavedOnScreen, AVariableRoundIsSavedReadBackAndReexecuted)
{
    essaie({"variable", "!30120", "Edge blend", 2, {{0, "3"}, {1, "6"}}, -1});
}

// The sequence blend's fifth kind: a two-sided round of 3 on one face and 6 on the other; seen
// from the top, the contact line 6 inside runs along the whole edge.
TEST_F(BlendsSavedOnScreen, ATwoSidedRoundIsSavedReadBackAndReexecuted)
{
    essaie({"two_sided", "!30144", "Variable-radius sequence blend", 8, {{0, "5"}, {1, "3"}, {2, "3"}, {3, "6"}, {4, "6"}}, 3});
}

// The sequence blend's fourth kind: a rotational ellipse of axes 6 and 3 at both ends, not
// turned; seen from the top, the contact line 3 inside runs along the whole edge.
TEST_F(BlendsSavedOnScreen, AnEllipticRoundIsSavedReadBackAndReexecuted)
{
    essaie({"ellipse", "!30144", "Variable-radius sequence blend", 8,
            {{0, "4"}, {1, "6"}, {2, "3"}, {3, "6"}, {4, "3"}, {5, "0"}, {6, "0"}}, 1});
}

// The same ellipse turned -0.2 at the edge's start and -0.5 at its end: its contact on the top
// moves along the edge, so no column holds it from end to end.
TEST_F(BlendsSavedOnScreen, AnEllipseTurningAlongTheEdgeIsSavedReadBackAndReexecuted)
{
    essaie({"turning", "!30144", "Variable-radius sequence blend", 8,
            {{0, "4"}, {1, "6"}, {2, "3"}, {3, "6"}, {4, "3"}, {5, "-0.2"}, {6, "-0.5"}}, -1});
}

// Blends along the tangent chain a round of a vertical edge makes on top of the 50 x 30 x 20
// box: the top line x = -40, the round's arc and the top line it turns into. A radius from 2
// to 4, on that line alone (flag "The picked edge alone") or along the whole chain; the body
// saved, read back and re-executed, read from the saved file each time.
class ChainBlendsSavedOnScreen : public Program {
protected:
    // The volume the round from r0 to r1 removes along lines of lengths a and then b, with an arc
    // of the radius 6 round between them: (1 - pi/4) r^2 a section, its centroid 0.2234 r in
    // from the edge, on the arc nearer the round's axis.
    static double enleve(double r0, double r1, const std::vector<double>& morceaux)
    {
        const double q = 1 - M_PI / 4, k = (10 - 3 * M_PI) / (3 * (4 - M_PI));
        double total = 0;
        for (double l : morceaux) total += l;
        double v = 0, s = 0;
        const int n = 20000;
        for (double l : morceaux) {
            const bool arc = l < 10;
            for (int i = 0; i < n; ++i) {
                const double t = s + (i + 0.5) / n * l, r = r0 + (r1 - r0) * t / total;
                v += q * r * r * (arc ? 1 - k * r / 6 : 1) * l / n;
            }
            s += l;
        }
        return v;
    }
    // An ellipse of set-backs a on the top and b down the side along the whole chain: on the
    // arc its section's centroid 0.2234 a in from the edge.
    static double ellipse_enlevee(double a, double b)
    {
        const double q = 1 - M_PI / 4, k = (10 - 3 * M_PI) / (3 * (4 - M_PI));
        return q * a * b * (24 + 44 + 3 * M_PI * (1 - k * a / 6));
    }
    // ou: where along the side view's top the chain is picked (0 at y = -70, 1 at y = -40).
    // chanfrein: the flag "Chamfer" set, the two values its distances. suite: through the
    // sequence blend instead, its fourth kind, an ellipse of axes 2 and r1 at both ends.
    // refus: the blend refused, its Error box answered, the piece left with the rounded box.
    void essaie(bool seule, double attendu, double autre, double ou = 0.4, const char* nom_cas = nullptr,
                const char* r1 = "4", bool chanfrein = false, bool suite = false,
                bool refus = false)
    {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Cadre k;
        const Geste mesure = mesure_cadre(&k), lasso = lasso_cadre(&k);
        // The four views: the front (x across, z up) and the side (y across, z up).
        int g3 = -1, h3 = -1, d3 = -1, b3 = -1, g2 = -1, h2 = -1, d2 = -1, b2 = -1;
        const Geste mesure4 = regarde([&](Display* d, int x, int y) {
            for (int i = 0; i < 100; ++i) {
                Image im3(d, x + 70, y + 540, 230, 375), im2(d, x + 685, y + 80, 230, 375);
                if (im3.ok() && im3.frame(60, 30, &g3, &h3, &d3, &b3) && d3 - g3 > 60 && b3 - h3 > 15 && im2.ok() &&
                    im2.frame(40, 30, &g2, &h2, &d2, &b2) && d2 - g2 > 40 && b2 - h2 > 15)
                    break;
                usleep(100000);
            }
        });
        size_t champs = 0;
        bool drapeau = false;
        // The radii typed; the flag "The picked edge alone", set by default, cleared or not; the
        // flag "Chamfer" set or not.
        auto panneau = [&](const char* r0, const char* r1, bool efface, bool chanfre = false, bool sequence = false) {
            return regarde([&, r0, r1, efface, chanfre, sequence](Display* d, int, int) {
                const char* titre = sequence ? "Variable-radius sequence blend" : "Edge blend";
                const std::vector<Place> c = champs_panneau(d, titre);
                champs = c.size();
                if (c.size() < 2) return;
                if (sequence) {
                    // The kind, then the axes at the start and at the end, turned 0.
                    if (c.size() < 7) return;
                    const char* v[] = {"4", r0, r1, r0, r1, "0", "0"};
                    for (size_t i = 0; i < 7; ++i) {
                        Place q = champs_panneau(d, titre)[i];
                        if (q.l < 60) q.l = 16;
                        remplit_champ(d, q, v[i]);
                    }
                } else {
                    remplit_champ(d, c[0], r0);
                    remplit_champ(d, champs_panneau(d, "Edge blend")[1], r1);
                }
                if (!efface && !chanfre) return;
                // The flags' boxes down the panel's left half: chamfer, the picked edge alone,
                // variable; the sequence blend's the picked edge alone only.
                Window w = attend_fenetre(d, titre);
                const Place p = place(d, w);
                std::vector<Window> f;
                feuilles(d, w, &f);
                std::vector<Place> gauche;
                for (Window x : f)
                    if (Place q = place(d, x); q.h > 10 && q.h < 20 && q.l < 20 && q.x < p.x + p.l / 2) gauche.push_back(q);
                std::sort(gauche.begin(), gauche.end(), [](auto& a, auto& b) { return a.y < b.y; });
                if (gauche.size() != (sequence ? 1u : 3u)) return;
                if (chanfre) clique_centre(d, gauche[0]);
                if (efface) clique_centre(d, gauche[sequence ? 0 : 1]);
                drapeau = true;
                usleep(300000);
            });
        };
        const Geste devant = regarde([&](Display* d, int, int) {
            zvtest::fake_click(d, d3, (h3 + b3) / 2);  // the vertical edges at x = -40
            usleep(1500000);
        });
        const Geste cote = regarde([&](Display* d, int, int) {
            zvtest::fake_click(d, g2 + static_cast<int>((d2 - g2) * ou), h2);  // the top of the chain, at y = -70 + 30 ou
            usleep(1500000);
        });
        bool boite = false;
        const std::string nom_refus = nom_cas ? nom_cas : "refused";
        const Geste erreur = regarde([&](Display* d, int, int) {
            boite = attend([&] { return fenetre(d, DefaultRootWindow(d), "Error") != 0; });
            usleep(500000);
            capture(DisplayString(d), ("blend_" + nom_refus + "_error.png").c_str());
            zvtest::fake_key(d, XK_Return);
            usleep(800000);
        });
        const std::string nom = nom_cas ? nom_cas : seule ? "chain_alone" : "chain_sequence";
        Execution r = run("-m", "",
                          {clic(21, 118), frappe("-90,-70"), frappe("50,0"), frappe("30"), touche(XK_Escape), mesure,
                           frappe("!30100"), vecteur_tape, lasso, frappe("0,0,20"), touche(XK_Escape), frappe("!309"),
                           mesure4, frappe("!30120"), panneau("6", "6", false), devant, touche(XK_Escape),
                           frappe(suite ? "!30144" : "!30120"), panneau(refus ? r1 : "2", r1, !seule, chanfrein, suite), photo_posee(std::string("blend_") + nom + "_panel"), cote,
                           refus ? erreur : photo_posee(std::string("blend_") + nom + "_pick"), touche(XK_Escape),
                           photo_posee(std::string("blend_") + nom + "_made"), SAUVE_AUTO, FIN, touche(XK_n)});
        ASSERT_EQ(r.status, 0) << r.sortie;
        EXPECT_EQ(champs, suite ? 8u : 2u);
        EXPECT_EQ(drapeau, !seule || chanfrein);
        EXPECT_EQ(boite, refus) << "the Error box of the refusal";
        // A refusal prints the kit's text of the blend once, on one line.
        int lignes_api = 0;
        std::istringstream lignes(r.sortie);
        for (std::string l; std::getline(lignes, l);) lignes_api += l.find("api_") != std::string::npos;
        EXPECT_EQ(lignes_api, refus ? 1 : 0) << r.sortie;
        const Corps fait = corps_sauve(dir_ / "SAUV_ACI");
        ASSERT_TRUE(fait.lu);
        EXPECT_TRUE(fait.valide);
        const double rond = 30000 - (1 - M_PI / 4) * 36 * 20;
        if (refus) {
            EXPECT_NEAR(fait.volume, rond, 1e-6 * rond) << "the rounded box as it was";
        } else {
            EXPECT_TRUE(std::fabs(rond - fait.volume - attendu) < 2e-3 * attendu ||
                        std::fabs(rond - fait.volume - autre) < 2e-3 * autre)
                << "removed " << rond - fait.volume << " for " << attendu << " (or " << autre << ")";
        }
        std::printf("%s: removed %.6f for %.6f (or %.6f), %d faces\n", nom.c_str(), rond - fait.volume, attendu, autre,
                    fait.faces);
        for (const char* option : {"-r", "-e"}) {
            const Execution e = run(option, "", {photo_posee(std::string("blend_") + nom + (option[1] == 'e' ? "_reexecuted" : "_read")),
                                                SAUVE_AUTO, FIN, touche(XK_n)});
            EXPECT_EQ(e.status, 0) << option << "\n" << e.sortie;
            EXPECT_EQ(e.sortie.find("api_"), std::string::npos) << option << "\n" << e.sortie;
            EXPECT_EQ(std::count(e.journal.begin(), e.journal.end(), "reexe_source"), option[1] == 'e' ? 1 : 0) << option;
            const Corps c = corps_sauve(dir_ / "SAUV_ACI");
            ASSERT_TRUE(c.lu) << option;
            EXPECT_TRUE(c.valide) << option;
            EXPECT_EQ(c.faces, fait.faces) << option;
            EXPECT_NEAR(c.volume, fait.volume, 1e-6 * fait.volume) << option;
        }
    }
};

// The line alone, 24 long between the round and the side y = -40 (or -70): closed by an end
// cap at the arc.
TEST_F(ChainBlendsSavedOnScreen, OneLineOfTheChainAloneTakesAChangingRadius)
{
    essaie(true, enleve(2, 4, {24}), enleve(4, 2, {24}));
}

// The arc alone, 3 pi long: closed by end caps at both lines.
TEST_F(ChainBlendsSavedOnScreen, TheArcOfTheChainAloneTakesAChangingRadius)
{
    essaie(true, enleve(2, 3, {3 * M_PI}), enleve(3, 2, {3 * M_PI}), 0.1, "chain_arc_alone", "3");
}

// The line alone chamfered 2 by 2: the chamfer stops in the section plane at the arc, closed
// there by its triangle, the arc and the other line left.
TEST_F(ChainBlendsSavedOnScreen, OneLineOfTheChainAloneTakesAChamfer)
{
    essaie(true, 2.0 * 24, 2.0 * 24, 0.4, "chain_line_chamfer", "2", true);
}

// The arc alone rounded by 7, more than its own radius of 6, is refused; its chain would take it,
// and the Error box says to untick "The picked edge alone". The rounded box stays as it was.
TEST_F(ChainBlendsSavedOnScreen, TheArcAloneRefusedARoundItsChainTakesSaysSo)
{
    essaie(true, 0, 0, 0.1, "chain_arc_alone_refused", "7", false, false, true);
}

// The chain chamfered 7 by 7 is refused at the arc, the line alone would take it: the Error box
// says to tick "The picked edge alone".
TEST_F(ChainBlendsSavedOnScreen, TheChainRefusedAChamferItsLineTakesSaysSo)
{
    essaie(false, 0, 0, 0.4, "chain_chamfer_refused", "7", true, false, true);
}

// The chain of three: the line 24 long, the arc 3 pi, the line 44 long, the radius from 2 to 4
// from either end.
TEST_F(ChainBlendsSavedOnScreen, TheWholeChainTakesAChangingRadius)
{
    essaie(false, enleve(2, 4, {24, 3 * M_PI, 44}), enleve(2, 4, {44, 3 * M_PI, 24}));
}

// The sequence blend's fourth kind along the chain of three: an ellipse of axes 2 and 3, the
// same section on the lines and the arc, the pieces meeting edge to edge at the arc's ends.
TEST_F(ChainBlendsSavedOnScreen, TheWholeChainTakesAnEllipse)
{
    essaie(false, ellipse_enlevee(2, 3), ellipse_enlevee(3, 2), 0.4, "chain_ellipse", "3", false, true);
}

}  // namespace

namespace {

// The last body of a saved solid file, read back; null when there is none. The caller deletes
// the list's entities.
BODY* corps_du_fichier(const fs::path& chemin, ENTITY_LIST* l)
{
    if (!api_start_modeller().ok()) return nullptr;
    FILE* f = std::fopen(chemin.c_str(), "r");
    if (!f) return nullptr;
    const bool lu = api_restore_entity_list(f, 1, *l).ok();
    std::fclose(f);
    return lu && l->count() > 0 ? static_cast<BODY*>((*l)[l->count() - 1]) : nullptr;
}

// The same blend made by the kit on edges of the body read back (one, or the pieces of one
// curve): the law set on them alone and fixed, the body saved to the file and read back from it
// there. The entities of the list are deleted; false when the kit refuses.
bool par_le_kit(BODY* piece, ENTITY_LIST& aretes, var_radius* loi, ENTITY_LIST& l, const fs::path& chemin, Corps& kit)
{
    EDGE* e = static_cast<EDGE*>(aretes[0]);
    const bool pose = api_set_abh_blends(aretes, loi, nullptr, nullptr, nullptr, e, e).ok();
    delete loi;
    ENTITY_LIST tout;
    tout.add(piece);
    const bool fait = pose && api_fix_blends(tout).ok();
    if (fait) {
        FILE* f = std::fopen(chemin.c_str(), "w");
        if (f) {
            api_save_entity_list(f, 1, tout);
            std::fclose(f);
        }
    }
    for (int i = 0; i < l.count(); ++i) api_del_entity(l[i]);
    if (fait) kit = corps_sauve(chemin);
    return fait && kit.lu;
}
bool par_le_kit(BODY* piece, EDGE* e, var_radius* loi, ENTITY_LIST& l, const fs::path& chemin, Corps& kit)
{
    ENTITY_LIST une;
    une.add(e);
    return par_le_kit(piece, une, loi, l, chemin, kit);
}

// Where a vertical ray through (x, y) first meets the body, coming down from above (or up from
// below); nan with no hit.
double touche_verticale(BODY* b, double x, double y, bool du_dessus)
{
    ENTITY_LIST hits;
    double* t = nullptr;
    const double z0 = du_dessus ? 100 : -100;
    const bool ok = api_ray_test_body(position(x, y, z0), unit_vector(0, 0, du_dessus ? -1 : 1), 1e-4, 1, b, hits, t).ok();
    const double z = ok && t && hits.count() > 0 ? (du_dessus ? z0 - t[0] : z0 + t[0]) : std::nan("");
    std::free(t);
    return z;
}

// The volume an elliptic round of set-backs `dessus` on the top and `cote` down the side
// takes off the right-angled top edge along the quadratic of poles p0, p1, p2 (the profile's
// inside on its left going from p0 to p2): each section the quarter ellipse's area
// (1 - pi/4) a b less the curvature toward the inside times its first moment a^2 b (5/6 - pi/4)
// about the side, along the arc length.
double ellipse_le_long(const P& p0, const P& p1, const P& p2, double dessus, double cote)
{
    const double aire = (1 - M_PI / 4) * dessus * cote, moment = dessus * dessus * cote * (5.0 / 6 - M_PI / 4);
    const double ddx = 2 * (p2[0] - 2 * p1[0] + p0[0]), ddy = 2 * (p2[1] - 2 * p1[1] + p0[1]);
    double v = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const double t = (i + 0.5) / n;
        const double dx = 2 * ((1 - t) * (p1[0] - p0[0]) + t * (p2[0] - p1[0])),
                     dy = 2 * ((1 - t) * (p1[1] - p0[1]) + t * (p2[1] - p1[1]));
        const double vitesse = std::hypot(dx, dy), k = (dx * ddy - dy * ddx) / std::pow(vitesse, 3);
        v += (aire - k * moment) * vitesse / n;
    }
    return v;
}

// A profile of three segments and a B-spline on top, drawn from typed points: the segment
// from (-80, -40) to (-10, -40), the sides from its ends up to (10, -20) and from (-100, -20)
// down to (-80, -40), and the curve of poles (10, -20), (-45, 35), (-100, -20) between them,
// the quadratic whose ends the sides meet square; picked as a chain, elevated 20 and saved.
// Then the sequence blend's fourth kind, an ellipse of set-backs 3 and 2 from end to end, on
// the curve's top edge picked in the side view: refused first with set-backs wider than the
// piece, then made.
class SplineRoundOnScreen : public DessinOnScreen {
protected:
    // The piece's frame in the side view (left, top, right, bottom), read once it is drawn.
    static Geste cadre_du_cote(int& g, int& h, int& d, int& b)
    {
        return regarde([&g, &h, &d, &b](Display* dp, int x, int y) {
            for (int i = 0; i < 100; ++i) {
                Image im(dp, x + 660, y + 70, 520, 400);
                if (im.ok() && im.frame(40, 20, &g, &h, &d, &b) && d - g > 40 && b - h > 15) break;
                usleep(100000);
            }
        });
    }
    // The gestures run (the view measured, the base solids' and the sequence blend's panels
    // filled, the rendering window seen, no kit text printed); the piece saved before the blend
    // ("avant") and after it, both read back valid, one body before.
    void joue(const std::vector<Geste>& g, const size_t& champs, const size_t& nb, const bool& ombre, Corps& avant,
              Corps& fait)
    {
        const Execution r = run("-m", "", g);
        ASSERT_EQ(r.status, 0) << r.sortie;
        ASSERT_GT(s_, 2) << "no view measured";
        EXPECT_GE(champs, 4u) << "the base solids' panel";
        EXPECT_EQ(nb, 8u) << "the sequence blend's panel";
        EXPECT_TRUE(ombre) << "no rendering window";
        EXPECT_EQ(r.sortie.find("api_"), std::string::npos) << r.sortie;
        avant = corps_sauve(dir_ / "avant");
        fait = corps_sauve(dir_ / "SAUV_ACI");
        ASSERT_TRUE(avant.lu && fait.lu) << r.sortie;
        EXPECT_TRUE(avant.valide && fait.valide);
        EXPECT_EQ(avant.corps, 1);
    }
    // A click at the single view's user point (u, v).
    Geste pique(double u, double v)
    {
        return regarde([this, u, v](Display* d, int, int) {
            const P p = ecran(u, v);
            zvtest::fake_click(d, int(std::lround(p[0])), int(std::lround(p[1])));
            usleep(1500000);
        });
    }
    // The rendering window, once it opens: shot (nom + "_shaded"), dragged by dy to tilt the
    // model and shot again (nom + "_shaded_tilted"), then closed; *vu whether it opened.
    static Geste ombree_inclinee(const std::string& nom, int dy, bool* vu)
    {
        return regarde([nom, dy, vu](Display* d, int, int) {
            Window w = 0;
            *vu = attend([&] { return (w = fenetre(d, DefaultRootWindow(d), "ZORVAN OpenGL")) != 0; });
            if (!*vu) return;
            usleep(1500000);
            capture(DisplayString(d), (nom + "_shaded.png").c_str());
            glisse_dans(d, w, 0, dy);
            usleep(1200000);
            capture(DisplayString(d), (nom + "_shaded_tilted.png").c_str());
            zvtest::send_close_request(d, w);
            attend([&] { return fenetre(d, DefaultRootWindow(d), "ZORVAN OpenGL") == 0; });
            usleep(500000);
        });
    }
    // The base solids' panel filled: the radius, 0 in its second field and the height; *champs
    // its count of fields.
    static Geste panneau_solide(size_t* champs, const char* rayon, const char* hauteur)
    {
        return regarde([champs, rayon, hauteur](Display* d, int, int) {
            const std::vector<Place> c = champs_solides(d);
            *champs = c.size();
            if (c.size() < 4) return;
            remplit_champ(d, c[0], rayon);
            remplit_champ(d, c[1], "0");
            remplit_champ(d, c[3], hauteur);
        });
    }
    // The piece reopened, then re-executed: each time quiet, the body saved as it was made.
    void rouvre(const std::string& nom, const Corps& fait)
    {
        for (const char* option : {"-r", "-e"}) {
            const Execution r = run(option, "", {photo_posee(nom + (option[1] == 'e' ? "_reexecuted" : "_read")),
                                                 SAUVE_AUTO, FIN, touche(XK_n)});
            EXPECT_EQ(r.status, 0) << option << "\n" << r.sortie;
            EXPECT_EQ(r.sortie.find("api_"), std::string::npos) << option << "\n" << r.sortie;
            EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "reexe_source"), option[1] == 'e' ? 1 : 0)
                << option;
            const Corps c = corps_sauve(dir_ / "SAUV_ACI");
            ASSERT_TRUE(c.lu) << option;
            EXPECT_TRUE(c.valide) << option;
            EXPECT_EQ(c.faces, fait.faces) << option;
            EXPECT_NEAR(c.volume, fait.volume, 1e-6 * fait.volume) << option;
        }
    }
    // The fields of the sequence blend's panel, right half, top to bottom: the main window,
    // titled with the command when the menu starts it, is passed over.
    static std::vector<Place> champs_sequence(Display* d)
    {
        return champs_panneau(d, "Variable-radius sequence blend", 700);
    }
    // The sequence blend's fields: the kind, the set-backs at the start and at the end, no turn.
    Geste panneau(const char* a, const char* b, size_t* nb)
    {
        return regarde([a, b, nb](Display* d, int, int) {
            const std::vector<Place> c = champs_sequence(d);
            *nb = c.size();
            if (c.size() < 7) return;
            const char* v[] = {"4", a, b, a, b, "0", "0"};
            for (size_t i = 0; i < 7; ++i) {
                // A narrow field runs past the panel's right side: clicked near its left end.
                Place q = champs_sequence(d)[i];
                if (q.l < 60) q.l = 16;
                remplit_champ(d, q, v[i]);
            }
        });
    }
    // An element of a profile picked at user point (u, v), the chain's question answered.
    Geste choisit(double u, double v, bool* question)
    {
        return regarde([this, u, v, question](Display* d, int, int) {
            if (s_ <= 0) return;
            const P p = ecran(u, v);
            zvtest::fake_click(d, int(std::lround(p[0])), int(std::lround(p[1])));
            usleep(1500000);
            capture(DisplayString(d), (std::string("spline_round_chain") + std::to_string(-int(u)) + ".png").c_str());
            *question = accepte(d);
        });
    }
    // The Solids icon of the menu window (the twelfth) pressed and dragged, the button held, onto
    // the entry of that rank (from 0, left to right) of its pull-down, a screenshot taken there,
    // and released; *vu when the pull-down shows that entry.
    static Geste menu_solides(int rang, bool* vu)
    {
        return regarde([rang, vu](Display* d, int cx, int cy) {
            const int px = cx + 21, py = cy + 46 + 11 * 24;
            presse_et_deroule(d, px, py);
            const std::vector<Place> boutons = entrees_deroulees(d);
            int ex = px, ey = py;
            *vu = int(boutons.size()) > rang;
            if (*vu) {
                const Place& e = boutons[size_t(rang)];
                ex = e.x + e.l / 2, ey = e.y + e.h / 2;
            }
            zvtest::fake_motion(d, ex - 2, ey);
            usleep(100000);
            zvtest::fake_motion(d, ex, ey);
            usleep(600000);
            capture(DisplayString(d), "spline_round_menu.png");
            zvtest::fake_button(d, 1, false);
            usleep(1000000);
        });
    }
    // The saved solid file copied under another name.
    Geste garde(const char* nom)
    {
        return regarde([this, nom](Display*, int, int) {
            usleep(300000);
            std::error_code e;
            fs::copy_file(dir_ / "SAUV_ACI", dir_ / nom, fs::copy_options::overwrite_existing, e);
        });
    }
    // The profile: the curve's three poles, the right side coming up from (-10, -40) to the
    // first; a point of the left side, the last of the chain, where it is picked; the shape's
    // area and the ordinate of its top at x = -45, the curve's middle. Over the curve's top
    // edge alone, a round whose sections stop square on the sides, or one capped at both ends
    // where the sides run on tangent.
    struct Cas {
        const char* nom;  // the screenshots' prefix
        P p0, p1, p2;
        P gauche;
        double aire, sommet;
        // The refusal of set-backs wider than the piece tried first, the blend started from
        // the Solids pull-down (else typed); the faces the round adds.
        bool refus;
        int ajoutees;
    };
    void essaie(const Cas& k)
    {
        const double a = 3, b = 2;
        size_t nb = 0, nb_refus = 0;
        bool premier = false, dernier = false, boite = false, menu = false;
        const std::string nom = k.nom;
        const Geste attente = regarde([](Display*, int, int) { usleep(1000000); });
        // The error box of a refused blend, seen and closed.
        const Geste refus = regarde([&boite, nom](Display* d, int, int) {
            for (int i = 0; i < 30 && !boite; ++i) boite = fenetre(d, DefaultRootWindow(d), "rror") != 0, usleep(100000);
            capture(DisplayString(d), (nom + "_refused.png").c_str());
            if (boite) zvtest::fake_key(d, XK_Return), usleep(500000);
        });
        // The side view of the four (y across, z up, top right): the piece's frame there, y
        // from -40 to the top and z from 0 to 20; the curve's top edge picked on the top line
        // past the curve's ends, where no other edge is seen.
        int g2 = -1, h2 = -1, d2 = -1, b2 = -1;
        const Geste mesure_cote = cadre_du_cote(g2, h2, d2, b2);
        // The top line's right end (the top) read along its row, up to its first gap (no edge
        // stands there); the click 6/11 of the way from the curve's ends to the top.
        const double haut = k.sommet + 40, pique = k.p0[1] + 40 + (haut - k.p0[1] - 40) * 6 / 11;
        const Geste sur_cote = regarde([&, haut, pique](Display* d, int, int) {
            int fin = g2;
            Image im(d, g2, h2 - 2, 300, 5);
            for (int x = g2; x < g2 + 298 && im.ok() && x - fin < 4; ++x)
                if (im.lit_near(x, h2, 1)) fin = x;
            std::printf("side view: the top line from %d to %d at %d\n", g2, fin, h2);
            zvtest::fake_click(d, g2 + static_cast<int>(std::lround((fin - g2) * pique / haut)), h2);
            usleep(1500000);
        });
        // A click in an empty place of the side view, left of the piece and above it: the
        // edge's prompt stays as it was.
        std::vector<unsigned long> invite_avant, invite_apres;
        const Geste manque = regarde([&](Display* d, int x, int y) {
            invite_avant = invite(d, x, y);
            zvtest::fake_click(d, g2 - 40, h2 - 40);
            usleep(1500000);
            capture(DisplayString(d), (nom + "_missed.png").c_str());
            invite_apres = invite(d, x, y);
        });
        auto point = [](P p) { return std::to_string(int(p[0])) + "," + std::to_string(int(p[1])); };
        auto pas = [](P de, P a) { return std::to_string(int(a[0] - de[0])) + "," + std::to_string(int(a[1] - de[1])); };
        const std::string c0 = point(k.p0), c1 = point(k.p1), c2 = point(k.p2), droite = pas({-10, -40}, k.p0),
                          gauche = pas(k.p2, {-80, -40});
        std::vector<Geste> g = segment();
        g.insert(g.end(),
                 {frappe("!20004"), attente, clic(40, 60, 2, false), frappe(c0.c_str()), frappe(c1.c_str()),
                  frappe(c2.c_str()), frappe("0"), touche(XK_Escape), frappe("!213"), frappe("-10,-40"),
                  frappe(droite.c_str()), touche(XK_Escape), frappe("!213"), frappe(c2.c_str()), frappe(gauche.c_str()),
                  touche(XK_Escape), photo_posee(nom + "_profile"), frappe("!30100"), vecteur_tape,
                  choisit(-70, -40, &premier), choisit(k.gauche[0], k.gauche[1], &dernier), frappe("0,0,20"),
                  touche(XK_Escape), photo_posee(nom + "_solid"), SAUVE_AUTO, garde("avant"), frappe("!309"),
                  mesure_cote, photo_posee(nom + "_views")});
        if (k.refus) {
            // Set-backs wider than the piece: refused, the piece left as it was.
            g.insert(g.end(), {frappe("!30144"), panneau("30", "30", &nb_refus), manque, sur_cote, refus,
                               touche(XK_Escape), SAUVE_AUTO, garde("refus"), menu_solides(22, &menu)});
        } else {
            g.push_back(frappe("!30144"));
        }
        g.push_back(panneau("3", "2", &nb));
        // The click on nothing raises the side view over the panel, as the refusal's did.
        if (!k.refus) g.push_back(manque);
        g.insert(g.end(), { photo_posee(nom + "_panel"), sur_cote, touche(XK_Escape),
                           photo_posee(nom + "_made"), SAUVE_AUTO, FIN, touche(XK_n)});
        Execution r = run("-m", "", g);
        ASSERT_EQ(r.status, 0) << r.sortie;
        ASSERT_GT(s_, 2) << "no view measured";
        EXPECT_TRUE(premier && dernier) << "the chain's questions";
        EXPECT_EQ(nb, 8u) << "the sequence blend's panel";
        EXPECT_FALSE(invite_avant.empty());
        EXPECT_EQ(invite_apres, invite_avant) << "a click on nothing leaves the edge's prompt";
        // The kit's text of a failing call is printed only for the refused blend.
        if (!k.refus) {
            EXPECT_EQ(r.sortie.find("api_"), std::string::npos) << r.sortie;
        }
        const Corps avant = corps_sauve(dir_ / "avant"), fait = corps_sauve(dir_ / "SAUV_ACI");
        ASSERT_TRUE(avant.lu && fait.lu) << r.sortie;
        EXPECT_TRUE(avant.valide && fait.valide);
        if (k.refus) {
            EXPECT_TRUE(menu) << "the Solids pull-down's entry";
            EXPECT_EQ(nb_refus, 8u);
            EXPECT_TRUE(boite) << "the refusal's message";
            // The refused blend left the piece as it was.
            const Corps refuse = corps_sauve(dir_ / "refus");
            ASSERT_TRUE(refuse.lu);
            EXPECT_TRUE(refuse.valide);
            EXPECT_EQ(refuse.faces, avant.faces);
            EXPECT_EQ(refuse.volume, avant.volume);
        }
        EXPECT_EQ(avant.faces, 6);
        const double piece_attendue = 20 * k.aire;
        EXPECT_NEAR(avant.volume, piece_attendue, 1e-9 * piece_attendue);
        EXPECT_EQ(fait.faces, avant.faces + k.ajoutees);

        // The same round made by the kit on the piece saved before it: the curve's top edge,
        // from its first pole to its last either way.
        ENTITY_LIST l;
        BODY* piece = corps_du_fichier(dir_ / "avant", &l);
        ASSERT_TRUE(piece);
        ENTITY_LIST aretes;
        api_get_edges(piece, aretes);
        EDGE* bord = nullptr;
        auto vers = [](const position& p, const P& q) { return std::hypot(p.x() - q[0], p.y() - q[1], p.z() - 20) < 1e-6; };
        for (int i = 0; i < aretes.count(); ++i) {
            EDGE* e = static_cast<EDGE*>(aretes[i]);
            const position p = e->start_pos(), q = e->end_pos();
            if ((vers(p, k.p0) && vers(q, k.p2)) || (vers(q, k.p0) && vers(p, k.p2))) bord = e;
        }
        ASSERT_TRUE(bord) << "the curve's top edge";
        // Before: the top and the bottom under the curve's middle, just inside.
        EXPECT_NEAR(touche_verticale(piece, -45, k.sommet - 0.4, true), 20, 1e-6);
        EXPECT_NEAR(touche_verticale(piece, -45, k.sommet - 0.4, false), 0, 1e-6);
        Corps kit;
        ASSERT_TRUE(par_le_kit(piece, bord, var_rad_rot_ellipse(a, b, a, b, 0, 0, 1), l, dir_ / "kit", kit));
        EXPECT_TRUE(kit.valide);
        EXPECT_EQ(fait.faces, kit.faces);
        EXPECT_NEAR(avant.volume - fait.volume, avant.volume - kit.volume, 1e-6 * (avant.volume - kit.volume));
        std::printf("%s: piece %.6f, removed %.6f (the kit on the same edge %.6f), %d faces\n", k.nom, avant.volume,
                    avant.volume - fait.volume, avant.volume - kit.volume, fait.faces);
        // The round stops in its end sections, square on the sides or capped: the sections
        // integrated along the curve, the set-back on the top 3 or 2.
        const double large = ellipse_le_long(k.p0, k.p1, k.p2, a, b), etroit = ellipse_le_long(k.p0, k.p1, k.p2, b, a);
        const double enleve = avant.volume - fait.volume;
        std::printf("%s: removed %.6f, the sections integrated %.6f (top %g) or %.6f (top %g)\n", k.nom, enleve, large,
                    a, etroit, b);
        // The program's round is on the top: lower there, the bottom still at 0; 2.5 in from
        // the edge the top is still whole when its set-back is 2.
        bool dessus_large = false;
        {
            ENTITY_LIST lf;
            BODY* arrondi = corps_du_fichier(dir_ / "SAUV_ACI", &lf);
            ASSERT_TRUE(arrondi);
            const double z = touche_verticale(arrondi, -45, k.sommet - 0.4, true);
            EXPECT_LT(z, 20 - 1e-3) << "the top edge rounded";
            EXPECT_GT(z, 20 - b - 1e-6);
            EXPECT_NEAR(touche_verticale(arrondi, -45, k.sommet - 0.4, false), 0, 1e-6) << "the bottom edge left";
            dessus_large = touche_verticale(arrondi, -45, k.sommet - 2.5, true) < 20 - 1e-6;
            for (int i = 0; i < lf.count(); ++i) api_del_entity(lf[i]);
        }
        EXPECT_NEAR(enleve, dessus_large ? large : etroit, 1e-5 * enleve);
        rouvre(nom, fait);
    }
};

// The sides from (-10, -40) up to (10, -20) and from (-100, -20) down to (-80, -40) meet the
// curve of poles (10, -20), (-45, 35), (-100, -20) square: the trapezoid under its chord and
// its cap over it; the round adds its face alone.
TEST_F(SplineRoundOnScreen, AnEllipseOnTheTopEdgeOfASplineIsSavedReadBackAndReexecuted)
{
    essaie({"spline_round", {10, -20}, {-45, 35}, {-100, -20}, {-84, -36}, (70.0 + 110) / 2 * 20 + 2.0 / 3 * 110 * 27.5,
            7.5, true, 1});
}

// The sides from (-10, -40) up to (-20, -30) and from (-70, -30) down to (-80, -40) run on
// tangent from the curve of poles (-20, -30), (-45, -5), (-70, -30): the round of the curve's
// top edge alone stops in the section planes at its ends, the step to the sides capped there.
TEST_F(SplineRoundOnScreen, AnEllipseOnTheTopEdgeOfASplineAloneInATangentChainIsCappedAtBothEnds)
{
    essaie({"spline_tangent_round", {-20, -30}, {-45, -5}, {-70, -30}, {-76, -36},
            (70.0 + 50) / 2 * 10 + 2.0 / 3 * 50 * 12.5, -17.5, false, 3});
}

// A rectangle from (-80, -40) to (-10, 0) typed as segments, each corner filleted with the
// panel's radius 6 by clicks on its two sides, the profile caught in a box and elevated 20: a
// rounded box, its top a closed tangent chain of lines between the top and the sides and arcs
// between the top and the corners' cylinders.
// Then the sequence blend's fourth kind on one line of that chain alone, picked in the side
// view: an ellipse whose set-backs or turn change from the edge's start to its end, the run
// stopped in the section planes where the arcs begin and capped there.
class RoundedBoxRunOnScreen : public SplineRoundOnScreen {
protected:
    void SetUp() override
    {
        Program::SetUp();
        std::ofstream ini(dir_ / "DEFAULT.INI");
        ini << "#  Fichier de type config      : Ne pas modifier cette Ligne\n\n"
               "# -- Bstate --\n   |BSTATE|126|1|\n\n"
               "# -- Rstate --\n   |RSTATE|69|6|\n";
    }
    // The ellipse's set-backs at the edge's start and end on its first face and its second,
    // and its turn at both ends.
    struct Cas {
        const char* nom;
        double a0, b0, a1, b1, t0, t1;
    };
    Geste panneau(const Cas& k, size_t* nb)
    {
        return regarde([k, nb](Display* d, int, int) {
            const std::vector<Place> c = champs_sequence(d);
            *nb = c.size();
            if (c.size() < 7) return;
            const std::string v[] = {"4", texte(k.a0), texte(k.b0), texte(k.a1), texte(k.b1), texte(k.t0), texte(k.t1)};
            for (size_t i = 0; i < 7; ++i) {
                Place q = champs_sequence(d)[i];
                if (q.l < 60) q.l = 16;
                remplit_champ(d, q, v[i]);
            }
        });
    }
    static std::string texte(double x)
    {
        char t[32];
        std::snprintf(t, sizeof t, "%g", x);
        return t;
    }
    // The edge of the body from p to q either way, both at z = 20; null when there is none.
    static EDGE* arete(BODY* b, P p, P q)
    {
        ENTITY_LIST l;
        api_get_edges(b, l);
        auto en = [](const position& x, const P& y) { return std::hypot(x.x() - y[0], x.y() - y[1], x.z() - 20) < 1e-6; };
        for (int i = 0; i < l.count(); ++i) {
            EDGE* e = static_cast<EDGE*>(l[i]);
            if ((en(e->start_pos(), p) && en(e->end_pos(), q)) || (en(e->start_pos(), q) && en(e->end_pos(), p))) return e;
        }
        return nullptr;
    }
    void essaie(const Cas& k)
    {
        size_t nb = 0;
        const std::string nom = k.nom;
        const Geste attente = regarde([](Display*, int, int) { usleep(1000000); });
        int g2 = -1, h2 = -1, d2 = -1, b2 = -1;
        const Geste mesure_cote = cadre_du_cote(g2, h2, d2, b2);
        // A click in an empty place of the side view raises it over the panel; then the top
        // line's middle, y = -20, where the lines along y are seen and nothing else.
        const Geste raise = regarde([&](Display* d, int, int) {
            zvtest::fake_click(d, g2 - 40, h2 - 40);
            usleep(1500000);
        });
        const Geste sur_cote = regarde([&](Display* d, int, int) {
            zvtest::fake_click(d, (g2 + d2) / 2, h2);
            usleep(1500000);
        });
        // The view measured on the first side, the chain typed on.
        std::vector<Geste> g = {frappe("!213"), frappe("-80,-40"), frappe("70,0"),
                                regarde([this](Display* d, int x, int y) { mesure_vue(d, x, y, &s_, &x0_, &y0_); }),
                                frappe("0,40"), frappe("-70,0"), frappe("0,-40"), touche(XK_Escape),
                                photo_posee(nom + "_rectangle"), frappe("!221")};
        // Each corner by its two sides, clicked halfway along them, turning round the rectangle.
        const P cotes[] = {{-45, -40}, {-10, -20}, {-45, 0}, {-80, -20}, {-45, -40}};
        for (int i = 0; i < 4; ++i)
            g.insert(g.end(), {clic(cotes[i][0], cotes[i][1], 1, true), clic(cotes[i + 1][0], cotes[i + 1][1], 1, false),
                               attente});
        g.insert(g.end(), {touche(XK_Escape),
                           photo_posee(nom + "_profile"), frappe("!30100"), vecteur_tape, clic(-95, -55, 1, false),
                           clic(5, 15, 1, false), frappe("0,0,20"), touche(XK_Escape), SAUVE_AUTO,
                           garde("avant"), frappe("!309"), mesure_cote, photo_posee(nom + "_views"), frappe("!30144"),
                           panneau(k, &nb), raise, photo_posee(nom + "_panel"), sur_cote, touche(XK_Escape),
                           photo_posee(nom + "_made"), SAUVE_AUTO, FIN, touche(XK_n)});
        Execution r = run("-m", "", g);
        ASSERT_EQ(r.status, 0) << r.sortie;
        ASSERT_GT(s_, 2) << "no view measured";
        EXPECT_EQ(nb, 8u) << "the sequence blend's panel";
        EXPECT_EQ(r.sortie.find("api_"), std::string::npos) << r.sortie;
        const Corps avant = corps_sauve(dir_ / "avant"), fait = corps_sauve(dir_ / "SAUV_ACI");
        ASSERT_TRUE(avant.lu && fait.lu) << r.sortie;
        EXPECT_TRUE(avant.valide && fait.valide);
        // The box: 4 sides, 4 corners' cylinders, the top and the bottom.
        EXPECT_EQ(avant.faces, 10);
        const double boite_attendue = 20 * (70 * 40 - (4 - M_PI) * 36);
        EXPECT_NEAR(avant.volume, boite_attendue, 1e-9 * boite_attendue);
        std::printf("%s: box %.6f for %.6f, %d faces; blended %.6f, %d faces\n", k.nom, avant.volume, boite_attendue,
                    avant.faces, fait.volume, fait.faces);
        // Which of the two lines along y the side view's click took: the one whose top went
        // down just inside it.
        ENTITY_LIST lf;
        BODY* fin = corps_du_fichier(dir_ / "SAUV_ACI", &lf);
        ASSERT_TRUE(fin);
        const double zd = touche_verticale(fin, -10.5, -20, true), zg = touche_verticale(fin, -79.5, -20, true);
        for (int i = 0; i < lf.count(); ++i) api_del_entity(lf[i]);
        ASSERT_TRUE((zd < 20 - 1e-3) != (zg < 20 - 1e-3)) << zd << " " << zg;
        const double x = zd < 20 - 1e-3 ? -10 : -80;
        // The same blend by the kit on that line of the box saved before it.
        ENTITY_LIST l;
        BODY* piece = corps_du_fichier(dir_ / "avant", &l);
        ASSERT_TRUE(piece);
        EDGE* ligne = arete(piece, {x, -34}, {x, -6});
        ASSERT_TRUE(ligne) << "the line x = " << x << " of the top";
        Corps kit;
        ASSERT_TRUE(par_le_kit(piece, ligne, var_rad_rot_ellipse(k.a0, k.b0, k.a1, k.b1, k.t0, k.t1, 1), l, dir_ / "kit",
                               kit));
        EXPECT_TRUE(kit.valide);
        EXPECT_EQ(fait.faces, kit.faces);
        // The round and a cap at each end.
        EXPECT_EQ(fait.faces, avant.faces + 3);
        const double enleve = avant.volume - fait.volume;
        EXPECT_NEAR(enleve, avant.volume - kit.volume, 1e-6 * enleve);
        // Unturned, each section the quarter ellipse's (1 - pi/4) a b along the line's 28,
        // the set-backs linear along it.
        if (k.t0 == 0 && k.t1 == 0) {
            const double da = k.a1 - k.a0, db = k.b1 - k.b0;
            const double v = (1 - M_PI / 4) * 28 * (k.a0 * k.b0 + (k.a0 * db + k.b0 * da) / 2 + da * db / 3);
            EXPECT_NEAR(enleve, v, 1e-6 * v);
            std::printf("%s: removed %.6f, the sections integrated %.6f\n", k.nom, enleve, v);
        }
        std::printf("%s: removed %.6f on the line x = %g (the kit on the same edge %.6f), %d faces\n", k.nom, enleve, x,
                    avant.volume - kit.volume, fait.faces);
        rouvre(nom, fait);
    }
};

// Set-backs 3 and 2 at the line's start, 2 and 1.5 at its end.
TEST_F(RoundedBoxRunOnScreen, OneLineOfTheClosedChainTakesChangingSetBacks)
{
    essaie({"box_run_setbacks", 3, 2, 2, 1.5, 0, 0});
}

// Set-backs 3 and 2, the section turned 0.1 at the line's start and 0.4 at its end.
TEST_F(RoundedBoxRunOnScreen, OneLineOfTheClosedChainTakesATurningEllipse)
{
    essaie({"box_run_turned", 3, 2, 3, 2, 0.1, 0.4});
}



// A plate 20 thick (a cylinder of radius 40 from the base solids) and a ball of radius 10 (a
// sphere from the base solids) centred on its bottom face, united: the ball's lower half
// hangs under the plate, meeting its bottom along a circle. That circle picked in the top view
// takes an elliptic round (the sequence blend, fourth kind): the foot of the dome filled, its
// section revolved. Saved, it is the kit's round of the same circle on the piece saved before;
// read back and re-executed, the same again. The shaded window shows it.
class DomeFootOnScreen : public SplineRoundOnScreen {};

TEST_F(DomeFootOnScreen, TheCircleUnderAPlateWhereABallHangsTakesAnEllipse)
{
    const double cx = -45, cy = -12;
    // Set-backs 2 on the edge's first face and 1 on its second, all round.
    const double a = 2, b = 1;
    size_t nb = 0, champs = 0;
    auto solide = [&](const char* r, const char* hauteur) { return panneau_solide(&champs, r, hauteur); };
    bool ombre = false;
    // Dragged down, the model tilts to show the dome under the plate.
    const Geste ombree = ombree_inclinee("dome_foot", 8, &ombre);
    const std::string centre = std::to_string(int(cx)) + "," + std::to_string(int(cy));
    std::vector<Geste> g = {frappe("!213"), frappe("-80,-40"), frappe("70,0"),
                            regarde([this](Display* d, int x, int y) { mesure_vue(d, x, y, &s_, &x0_, &y0_); }),
                            touche(XK_Escape), frappe("!30131"), solide("40", "20"), frappe(centre.c_str()),
                            touche(XK_Escape), frappe("!30130"), solide("10", "20"), frappe(centre.c_str()),
                            touche(XK_Escape), photo_posee("dome_foot_solids"), frappe("!30110"), pique(cx, cy + 40),
                            pique(cx, cy - 10), touche(XK_Escape), photo_posee("dome_foot_united"), SAUVE_AUTO,
                            garde("avant"), frappe("!30144"), panneau("2", "1", &nb),
                            photo_posee("dome_foot_panel"), pique(cx, cy - 10), touche(XK_Escape),
                            photo_posee("dome_foot_made"), SAUVE_AUTO, frappe("!309"), photo_posee("dome_foot_views"), frappe("!30601"), ombree, FIN, touche(XK_n)};
    // The plate and the hanging half ball, one body.
    Corps avant, fait;
    ASSERT_NO_FATAL_FAILURE(joue(g, champs, nb, ombre, avant, fait));
    const double plaque = M_PI * 40 * 40 * 20, boule = 2 * M_PI * 1000 / 3;
    EXPECT_NEAR(avant.volume, plaque + boule, 1e-9 * (plaque + boule));
    // The same round by the kit on that circle of the piece saved before it.
    ENTITY_LIST l;
    BODY* piece = corps_du_fichier(dir_ / "avant", &l);
    ASSERT_TRUE(piece);
    ENTITY_LIST aretes;
    api_get_edges(piece, aretes);
    EDGE* pied = nullptr;
    for (int i = 0; i < aretes.count(); ++i) {
        EDGE* e = static_cast<EDGE*>(aretes[i]);
        const position p = e->start_pos();
        if (std::abs(std::hypot(p.x() - cx, p.y() - cy) - 10) < 1e-6 && std::abs(p.z()) < 1e-9 && e->start() == e->end())
            pied = e;
    }
    ASSERT_TRUE(pied) << "the dome's foot";
    Corps kit;
    ASSERT_TRUE(par_le_kit(piece, pied, var_rad_rot_ellipse(a, b, a, b, 0, 0, 1), l, dir_ / "kit", kit));
    EXPECT_TRUE(kit.valide);
    EXPECT_EQ(fait.faces, avant.faces + 1);
    EXPECT_EQ(fait.faces, kit.faces);
    const double ajoute = fait.volume - avant.volume;
    EXPECT_GT(ajoute, 0) << "the foot filled";
    EXPECT_NEAR(ajoute, kit.volume - avant.volume, 1e-6 * ajoute);
    std::printf("dome foot: piece %.6f, added %.6f (the kit on the same circle %.6f), %d faces\n", avant.volume, ajoute,
                kit.volume - avant.volume, fait.faces);
    rouvre("dome_foot", fait);
}


// A plate 20 thick (a cylinder of radius 40 from the base solids) and a ball of radius 10 (a
// sphere from the base solids) whose centre is typed 10 under the plate's bottom face, which it
// touches at one point, united (!30110): one body of two lumps sharing that point. Saved, the
// body reads back whole, its volume the plate's and the ball's; reopened and re-executed, the
// same again.
class TouchingUnionOnScreen : public SplineRoundOnScreen {};

TEST_F(TouchingUnionOnScreen, APlateAndABallTouchingAtAPointAreSavedAndOpenedWhole)
{
    const double cx = -45, cy = -12;
    size_t champs = 0;
    auto solide = [&](const char* r, const char* hauteur) { return panneau_solide(&champs, r, hauteur); };
    const std::string centre = std::to_string(int(cx)) + "," + std::to_string(int(cy));
    const std::string dessous = centre + ",-10";
    const std::vector<Geste> g = {frappe("!213"), frappe("-80,-40"), frappe("70,0"),
                                  regarde([this](Display* d, int x, int y) { mesure_vue(d, x, y, &s_, &x0_, &y0_); }),
                                  touche(XK_Escape), frappe("!30131"), solide("40", "20"), frappe(centre.c_str()),
                                  touche(XK_Escape), frappe("!30130"), solide("10", "20"), frappe(dessous.c_str()),
                                  touche(XK_Escape), photo_posee("touching_solids"), frappe("!30110"),
                                  pique(cx, cy + 40), pique(cx, cy - 10), touche(XK_Escape),
                                  photo_posee("touching_united"), SAUVE_AUTO, frappe("!309"),
                                  photo_posee("touching_views"), FIN, touche(XK_n)};
    const Execution r = run("-m", "", g);
    ASSERT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_GE(champs, 4u) << "the base solids' panel";
    EXPECT_EQ(r.sortie.find("api_"), std::string::npos) << r.sortie;
    const Corps fait = corps_sauve(dir_ / "SAUV_ACI");
    ASSERT_TRUE(fait.lu) << "the saved body does not read back\n" << r.sortie;
    EXPECT_TRUE(fait.valide);
    EXPECT_EQ(fait.corps, 1);
    const double plaque = M_PI * 40 * 40 * 20, boule = 4 * M_PI * 1000 / 3;
    EXPECT_NEAR(fait.volume, plaque + boule, 1e-9 * (plaque + boule));
    // Two lumps, the point where they touch one vertex of both.
    ENTITY_LIST l;
    BODY* piece = corps_du_fichier(dir_ / "SAUV_ACI", &l);
    ASSERT_TRUE(piece);
    int lumps = 0;
    for (LUMP* k = piece->lump(); k; k = k->next()) ++lumps;
    EXPECT_EQ(lumps, 2);
    ENTITY_LIST sommets;
    api_get_vertices(piece, sommets);
    int au_contact = 0;
    for (int i = 0; i < sommets.count(); ++i) {
        const position p = static_cast<VERTEX*>(sommets[i])->geometry()->coords();
        au_contact += std::abs(p.x() - cx) < 1e-9 && std::abs(p.y() - cy) < 1e-9 && std::abs(p.z()) < 1e-9;
    }
    EXPECT_EQ(au_contact, 1) << "the point of contact, once";
    for (int i = 0; i < l.count(); ++i) api_del_entity(l[i]);
    std::printf("touching union: %d lumps, volume %.6f (plate and ball %.6f), %d faces\n", lumps, fait.volume,
                plaque + boule, fait.faces);
    rouvre("touching", fait);
}


// An ellipse (10 by 8) elevated 24 up from z = 0, a boss whose side is a B-spline surface, and
// a ball of radius 15 (a sphere from the base solids) about the ellipse's centre, united: the
// boss stands out of the ball, meeting it along a closed curve between the free-form side and
// the sphere. That curve, picked in the front view, takes an elliptic round (the sequence
// blend, fourth kind): the foot filled. Or the piece is first cut in half by the plane across
// the ellipse's centre, square to its short axis (the end face of a cylinder of radius 40 from
// the base solids, taken away): the foot is then an open edge ending on that wall. Saved, the
// round is the kit's round of the same curve on the piece saved before; read back and
// re-executed, the same again. The shaded window shows it.
class FreeFormFootOnScreen : public SplineRoundOnScreen {
protected:
    // The ellipse command's panel: semi-axes 10 and 8, unturned.
    void SetUp() override
    {
        SplineRoundOnScreen::SetUp();
        std::ofstream(dir_ / "DEFAULT.INI") << "#  Fichier de type config      : Ne pas modifier cette Ligne\n\n"
                                               "# -- Rstate --\n   |RSTATE|70|10|\n   |RSTATE|71|8|\n   |RSTATE|72|0|\n";
    }
    static constexpr double cx = -45, cy = 8, rayon = 15;

    // The foot's edges between the sphere and the boss's side in the piece saved as nom (at
    // heights 10 to 13 where they start, concave), with the piece and its list.
    BODY* pied(const char* nom, ENTITY_LIST& l, ENTITY_LIST& aretes)
    {
        BODY* piece = corps_du_fichier(dir_ / nom, &l);
        if (!piece) return nullptr;
        ENTITY_LIST toutes;
        api_get_edges(piece, toutes);
        for (int i = 0; i < toutes.count(); ++i) {
            EDGE* e = static_cast<EDGE*>(toutes[i]);
            const position p = e->start_pos();
            const double z = p.z(), rho = std::hypot(p.x() - cx, p.y() - cy, z);
            ENTITY_LIST deux;
            api_get_faces(e, deux);
            bl_ed_convexity c = BL_CONVEXITY_UNSET;
            // Not the line of the side's seam, which starts there, nor a cut edge on the wall.
            if (z > 10 && z < 13 && std::abs(rho - rayon) < 1e-6 && deux.count() == 2 &&
                api_edge_convexity_param(e, 0.5 * (e->start_param() + e->end_param()), c).ok() && c == BL_CONCAVE)
                aretes.add(e);
        }
        return piece;
    }

    void essaie(const std::string& nom, bool moitie)
    {
        // Set-backs 2 on the edge's first face and 1 on its second, all along.
        const double a = 2, b = 1;
        size_t nb = 0, champs = 0;
        const Geste attente = regarde([](Display*, int, int) { usleep(1000000); });
        auto solide = [&](const char* r, const char* hauteur) { return panneau_solide(&champs, r, hauteur); };
        // The front view (window 3, x across and z up): the boss's top, its highest lit row,
        // spans the ellipse's 20 across x. The whole foot is picked where the ellipse's cosine
        // is a half, 5 right of its centre, at z = sqrt(15^2 - 5^2 - 8^2 3/4); the half, on
        // the far side of the wall, over the centre, at z = sqrt(15^2 - 8^2).
        const double dx = moitie ? 0 : 5, zf = std::sqrt(rayon * rayon - dx * dx - 64 * (1 - dx * dx / 100));
        int gf = -1, df = -1, hf = -1;
        // Read until two readings 0.3 s apart agree (the view drawn whole), at most 20 s; a
        // click in an empty place of the view first makes it the one picked in.
        const Geste sur_pied = regarde([&](Display* d, int x, int y) {
            auto lit = [&](int& g, int& dr, int& h) {
                g = dr = h = -1;
                Image im(d, x + 80, y + 550, 520, 330);
                for (int j = y + 550; j < y + 880 && h < 0 && im.ok(); ++j) {
                    int k = 0, a = -1, b = -1;
                    for (int i = x + 80; i < x + 600; ++i)
                        if (im.lit(i, j)) ++k, b = i, a = a < 0 ? i : a;
                    if (k > 15) h = j, g = a, dr = b;
                }
            };
            for (int essai = 0; essai < 66; ++essai) {
                int g = -1, dr = -1, h = -1;
                lit(g, dr, h);
                const bool stable = h >= 0 && g == gf && dr == df && h == hf;
                gf = g, df = dr, hf = h;
                if (stable) break;
                usleep(300000);
            }
            if (hf < 0) return;
            zvtest::fake_click(d, gf - 100, hf);
            usleep(1500000);
            const double s = (df - gf) / 20.0;
            zvtest::fake_click(d, int(std::lround(gf + (10 + dx) * s)), int(std::lround(hf + (24 - zf) * s)));
            usleep(2000000);
        });
        bool ombre = false;
        // Dragged up, the model tilts to show the boss standing on the ball.
        const Geste ombree = ombree_inclinee(nom, -8, &ombre);
        const std::string centre = std::to_string(int(cx)) + "," + std::to_string(int(cy));
        std::vector<Geste> g = {frappe("!213"), frappe("-80,-40"), frappe("70,0"),
                                regarde([this](Display* d, int x, int y) { mesure_vue(d, x, y, &s_, &x0_, &y0_); }),
                                touche(XK_Escape), frappe("!20009"), frappe(centre.c_str()), attente, touche(XK_Escape),
                                photo_posee(nom + "_ellipse"), frappe("!30100"), vecteur_tape,
                                clic(cx - 12, cy - 11, 1, false), clic(cx + 12, cy + 11, 1, false), frappe("0,0,24"),
                                touche(XK_Escape), frappe("!30130"), solide("15", "20"), frappe(centre.c_str()),
                                touche(XK_Escape), photo_posee(nom + "_solids"), frappe("!30110"), pique(cx + 10, cy),
                                pique(cx, cy - rayon), touche(XK_Escape), photo_posee(nom + "_united"), SAUVE_AUTO,
                                garde("entier")};
        if (moitie) {
            // The cylinder along -y from the wall y = cy to y = cy - 38, its height typed as its
            // top's point; the piece picked on the ball's outline past the wall, the cylinder on
            // its far end.
            const std::string haut = std::to_string(int(cx)) + "," + std::to_string(int(cy - 38)) + ",0";
            const double c120 = -0.5, s120 = std::sqrt(3.0) / 2;
            for (const Geste& x :
                 {frappe("!30131"), solide("40", "0"), frappe(centre.c_str()), frappe(haut.c_str()), touche(XK_Escape),
                  photo_posee(nom + "_cylinder"), frappe("!30112"), pique(cx + rayon * c120, cy + rayon * s120),
                  pique(cx + 25, cy - 38), touche(XK_Escape), photo_posee(nom + "_cut"), SAUVE_AUTO, garde("avant")})
                g.push_back(x);
        } else
            g.push_back(garde("avant"));
        for (const Geste& x : {frappe("!309"), photo_posee(nom + "_views"), frappe("!30144"), panneau("2", "1", &nb),
                               photo_posee(nom + "_panel"), sur_pied, SAUVE_APRES_CALCUL, touche(XK_Escape),
                               photo_posee(nom + "_made"), SAUVE_AUTO, frappe("!30601"), ombree, FIN, touche(XK_n)})
            g.push_back(x);
        Corps avant, fait;
        ASSERT_NO_FATAL_FAILURE(joue(g, champs, nb, ombre, avant, fait));
        ASSERT_GT(df - gf, 20) << "the boss's top in the front view";
        // The ball and the boss over it: over the ellipse (x = 10 r cos t, y = 8 r sin t, its
        // element 80 r dr dt) the height from the sphere up to 24, by midpoint sums; the half
        // past the wall, of both, half of it.
        double dessus = 0;
        const int n = 2000;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double r = (i + 0.5) / n, t = 2 * M_PI * (j + 0.5) / n, x = 10 * r * std::cos(t),
                             y = 8 * r * std::sin(t);
                dessus += (24 - std::sqrt(rayon * rayon - x * x - y * y)) * 80 * r * (2 * M_PI / n) / n;
            }
        const double attendu = (4 * M_PI * rayon * rayon * rayon / 3 + dessus) / (moitie ? 2 : 1);
        EXPECT_NEAR(avant.volume, attendu, (moitie ? 1e-6 : 1e-7) * attendu);
        // The same round by the kit on that curve of the piece saved before it.
        ENTITY_LIST l, aretes;
        BODY* piece = pied("avant", l, aretes);
        ASSERT_TRUE(piece);
        ASSERT_GT(aretes.count(), 0) << "the boss's foot";
        std::printf("%s: the foot in %d edges\n", nom.c_str(), aretes.count());
        Corps kit;
        ASSERT_TRUE(par_le_kit(piece, aretes, var_rad_rot_ellipse(a, b, a, b, 0, 0, 1), l, dir_ / "kit", kit));
        EXPECT_TRUE(kit.valide);
        EXPECT_EQ(fait.faces, kit.faces);
        const double ajoute = fait.volume - avant.volume;
        EXPECT_GT(ajoute, 0) << "the foot filled";
        EXPECT_NEAR(ajoute, kit.volume - avant.volume, 1e-6 * ajoute);
        std::printf("%s: piece %.6f (%.6f worked out apart), added %.6f (the kit on the same curve %.6f), %d faces "
                    "(%d before)\n",
                    nom.c_str(), avant.volume, attendu, ajoute, kit.volume - avant.volume, fait.faces, avant.faces);
        if (moitie) {
            // The round and its two caps on the wall; the kit's round of the whole foot, on the
            // piece before the cut, cut as the piece was: the same body, but for the skins'
            // stray (they keep within 1e-6 of the set-back of the true sections, some 1e-4 of
            // the volume over the round's face; the two are made by different routes).
            EXPECT_EQ(fait.faces, avant.faces + 3);
            ENTITY_LIST le, entier;
            BODY* tout = pied("entier", le, entier);
            ASSERT_TRUE(tout);
            ASSERT_GT(entier.count(), 0) << "the whole foot";
            Corps rond;
            ASSERT_TRUE(par_le_kit(tout, entier, var_rad_rot_ellipse(a, b, a, b, 0, 0, 1), le, dir_ / "rond", rond));
            ENTITY_LIST lr;
            BODY* coupe = corps_du_fichier(dir_ / "rond", &lr);
            BODY* outil = nullptr;
            ASSERT_TRUE(coupe);
            ASSERT_TRUE(api_solid_cylinder_cone(position(cx, cy, 0), position(cx, cy - 38, 0), 40, 40, 40, nullptr, outil)
                            .ok());
            ASSERT_TRUE(api_subtract(outil, coupe).ok());
            FILE* f = std::fopen((dir_ / "rond_coupe").c_str(), "w");
            ASSERT_TRUE(f);
            api_save_entity_list(f, 1, lr);
            std::fclose(f);
            for (int i = 0; i < lr.count(); ++i) api_del_entity(lr[i]);
            const Corps c = corps_sauve(dir_ / "rond_coupe");
            // Its caps lie on the wall's plane, and the cut takes them into the wall's face.
            EXPECT_TRUE(c.valide);
            EXPECT_NEAR(fait.volume, c.volume, 2e-5 * ajoute);
            std::printf("%s: the whole foot's round cut so %.6f (%.2e)\n", nom.c_str(), c.volume, fait.volume - c.volume);
        }
        rouvre(nom, fait);
    }
};

TEST_F(FreeFormFootOnScreen, TheFootOfAnEllipseBossOnABallTakesAnEllipse)
{
    essaie("free_form_foot", false);
}

TEST_F(FreeFormFootOnScreen, TheHalfFootOfAnEllipseBossOnABallCutInHalfTakesAnEllipse)
{
    essaie("free_form_half_foot", true);
}

}  // namespace
