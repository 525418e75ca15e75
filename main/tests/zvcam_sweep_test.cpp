// The sweep in a running zvcam: a cylinder made from its panel, then swept with its code typed
// (!30135) along a line picked on the screen into a slot; the top view read before and after.
#include <gtest/gtest.h>

#include "zvcam_program.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class SweepOnScreen : public Program {};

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

// The segment of 70 along x measures the view and gives the vector; the cylinder of radius 10
// and height 20 stands at (-45, -12). Picked on its right side and swept along the segment, it
// becomes a slot 70 long: its far end and sides are drawn where nothing was.
TEST_F(SweepOnScreen, ACylinderSweptIntoASlot)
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
    const double cx = -45, cy = -12, rayon = 10;
    auto ecran = [&](double X, double Y) {
        return std::pair<int, int>(int(std::lround(x0 + X * s)), int(std::lround(y0 - Y * s)));
    };
    size_t nb_champs = 0;
    const Geste panneau = regarde([&](Display* d, int, int) {
        const std::vector<Place> c = champs_panneau(d, "Base solids");
        nb_champs = c.size();
        if (c.size() < 4) return;
        remplit_champ(d, c[0], "10");
        remplit_champ(d, c[1], "0");
        remplit_champ(d, c[3], "20");
    });
    // Lit or not at the slot's far end to the right and its two sides half way there, at the
    // cylinder's left, and half way to the left: inside, then on the two sides.
    std::vector<std::vector<int>> lus;
    const Geste lit = regarde([&](Display* d, int, int) {
        usleep(600000);
        std::vector<int> l;
        for (auto [X, Y] : {std::pair{cx + 70 + rayon, cy}, {cx + 35, cy + rayon}, {cx + 35, cy - rayon},
                            {cx - rayon, cy}, {cx - 35, cy}, {cx - 35, cy + rayon}, {cx - 35, cy - rayon}}) {
            const auto [px, py] = ecran(X, Y);
            Image im(d, px - 3, py - 3, 7, 7);
            l.push_back(im.ok() ? im.lit_near(px, py, 1) : -1);
        }
        lus.push_back(l);
    });
    // The line lit along its whole length, where the direction's arrow lay over it as well.
    std::vector<int> trait;
    const Geste ligne_lue = regarde([&](Display* d, int, int) {
        usleep(300000);
        for (double X : {-78.0, -74.0, -70.0, -66.0, -62.0, -50.0, -30.0, -15.0}) {
            const auto [px, py] = ecran(X, -40);
            Image im(d, px - 3, py - 3, 7, 7);
            trait.push_back(im.ok() ? im.lit_near(px, py, 1) : -1);
        }
    });
    const Geste solide = regarde([&](Display* d, int, int) {
        const auto [px, py] = ecran(cx + rayon, cy);
        zvtest::fake_click(d, px, py);
        usleep(800000);
    });
    bool direction_acceptee = false;
    const Geste ligne = regarde([&](Display* d, int, int) {
        const auto [px, py] = ecran(-10 - 15, -40);
        zvtest::fake_click(d, px, py);
        // The direction shown along the line is accepted.
        direction_acceptee = accepte(d);
        usleep(1500000);
    });
    const Geste non = touche(XK_n);
    const Execution r =
        run("-m", "",
            {frappe("!213"), frappe("-80,-40"), frappe("70,0"), touche(XK_Escape), vue, frappe("!30131"), panneau,
             frappe("-45,-12"), touche(XK_Escape), photo("sweep_cylinder"), lit, frappe("!30135"), solide, ligne,
             photo("sweep_slot"), lit, ligne_lue, touche(XK_Escape), photo("sweep_after"), FIN, non});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_GT(s, 0) << "no segment measured";
    EXPECT_GE(nb_champs, 4u);
    EXPECT_TRUE(direction_acceptee);
    EXPECT_EQ(trait, std::vector<int>(8, 1)) << "the line is drawn whole after the sweep";
    ASSERT_EQ(lus.size(), 2u);
    // Before: the cylinder alone.
    EXPECT_EQ(lus[0][0], 0);
    EXPECT_EQ(lus[0][1], 0);
    EXPECT_EQ(lus[0][3], 1);
    EXPECT_EQ(lus[0][5], 0);
    EXPECT_EQ(lus[0][6], 0);
    // After: a slot 70 long, its far end and both sides drawn to the right of the cylinder,
    // the way the accepted arrow points (the line runs from -80 to -10, picked away from its
    // ends); nothing to the left, and the cylinder's left side is still its end.
    EXPECT_EQ(lus[1][0], 1);
    EXPECT_EQ(lus[1][1], 1);
    EXPECT_EQ(lus[1][2], 1);
    EXPECT_EQ(lus[1][3], 1);
    EXPECT_EQ(lus[1][4], 0);
    EXPECT_EQ(lus[1][5], 0);
    EXPECT_EQ(lus[1][6], 0);
}

}  // namespace
