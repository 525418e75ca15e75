// The sweep in a running zvcam: a cylinder made from its panel, then swept with its code typed
// (!30135) along a line picked on the screen into a slot; the top view read before and after,
// and again once the line is turned and the piece re-executed.
#include <gtest/gtest.h>

#include "zvcam_program.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The segment of 70 along x measures the view and gives the vector; the cylinder of radius 10
// and height 20 stands at (-45, -12), picked on its right side and swept along the segment.
class SweepOnScreen : public Program {
protected:
    static constexpr double cx = -45, cy = -12, rayon = 10;
    std::pair<int, int> ecran(double X, double Y) const
    {
        return {int(std::lround(x0_ + X * s_)), int(std::lround(y0_ - Y * s_))};
    }
    Geste photo(const char* nom)
    {
        return regarde([this, nom](Display*, int, int) {
            usleep(800000);
            if (const char* dir = getenv("ZV_SHOT_DIR")) {
                const std::string c = "import -display " + x_->name() + " -window root " + dir + "/" + nom + ".png";
                if (system(c.c_str()) != 0) ADD_FAILURE() << c;
            }
        });
    }
    // Lit or not at each of the user points, appended to *lus as one look.
    Geste lit(std::vector<std::pair<double, double>> points, std::vector<std::vector<int>>* lus)
    {
        return regarde([this, points, lus](Display* d, int, int) {
            usleep(600000);
            std::vector<int> l;
            for (auto [X, Y] : points) {
                const auto [px, py] = ecran(X, Y);
                Image im(d, px - 3, py - 3, 7, 7);
                l.push_back(im.ok() ? im.lit_near(px, py, 1) : -1);
            }
            lus->push_back(l);
        });
    }
    Geste clic(double X, double Y, unsigned bouton = 1)
    {
        return regarde([this, X, Y, bouton](Display* d, int, int) {
            if (s_ <= 0) return;
            const auto [px, py] = ecran(X, Y);
            zvtest::fake_click(d, px, py, bouton);
            usleep(600000);
        });
    }
    // The segment, the view measured, the cylinder from its panel; then, after `avant`, the sweep
    // along the segment with the direction shown accepted.
    std::vector<Geste> balayage(std::vector<Geste> avant)
    {
        std::vector<Geste> g = {
            frappe("!213"), frappe("-80,-40"), frappe("70,0"), touche(XK_Escape),
            regarde([this](Display* d, int x, int y) { mesure_vue(d, x, y, &s_, &x0_, &y0_); }), frappe("!30131"),
            regarde([this](Display* d, int, int) {
                const std::vector<Place> c = champs_panneau(d, "Base solids");
                nb_champs_ = c.size();
                if (c.size() < 4) return;
                remplit_champ(d, c[0], "10");
                remplit_champ(d, c[1], "0");
                remplit_champ(d, c[3], "20");
            }),
            frappe("-45,-12"), touche(XK_Escape)};
        g.insert(g.end(), avant.begin(), avant.end());
        g.push_back(frappe("!30135"));
        g.push_back(clic(cx + rayon, cy));
        g.push_back(regarde([this](Display* d, int, int) {
            const auto [px, py] = ecran(-10 - 15, -40);
            zvtest::fake_click(d, px, py);
            // The direction shown along the line is accepted.
            direction_acceptee_ = accepte(d);
            usleep(1500000);
        }));
        return g;
    }
    void verifie_balayage(const Execution& r)
    {
        EXPECT_EQ(r.status, 0) << r.sortie;
        EXPECT_GT(s_, 0) << "no segment measured";
        EXPECT_GE(nb_champs_, 4u);
        EXPECT_TRUE(direction_acceptee_);
    }
    double s_ = 0, x0_ = 0, y0_ = 0;
    size_t nb_champs_ = 0;
    bool direction_acceptee_ = false;
};

// The cylinder becomes a slot 70 long: its far end and sides are drawn where nothing was, and
// the line is drawn whole where the direction's arrow lay over it.
TEST_F(SweepOnScreen, ACylinderSweptIntoASlot)
{
    // At the slot's far end to the right and its two sides half way there, at the cylinder's
    // left, and half way to the left: inside, then on the two sides.
    const std::vector<std::pair<double, double>> fente = {
        {cx + 70 + rayon, cy}, {cx + 35, cy + rayon}, {cx + 35, cy - rayon}, {cx - rayon, cy},
        {cx - 35, cy},         {cx - 35, cy + rayon}, {cx - 35, cy - rayon}};
    std::vector<std::pair<double, double>> trait;
    for (double X : {-78.0, -74.0, -70.0, -66.0, -62.0, -50.0, -30.0, -15.0}) trait.push_back({X, -40});
    std::vector<std::vector<int>> lus, ligne;
    std::vector<Geste> g = balayage({photo("sweep_cylinder"), lit(fente, &lus)});
    g.insert(g.end(), {photo("sweep_slot"), lit(fente, &lus), lit(trait, &ligne), touche(XK_Escape),
                       photo("sweep_after"), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    verifie_balayage(r);
    ASSERT_EQ(ligne.size(), 1u);
    EXPECT_EQ(ligne[0], std::vector<int>(8, 1)) << "the line is drawn whole after the sweep";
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

// The line turned a quarter about its start by the Move command, then Edit, Re-execute the
// piece: the slot now runs 70 upwards from the cylinder, and its old far end is gone.
TEST_F(SweepOnScreen, TheSlotFollowsItsLineTurnedAndReexecuted)
{
    // The new slot's far end up and its two sides half way there; the old far end and sides.
    const std::vector<std::pair<double, double>> fentes = {
        {cx, cy + 70 + rayon}, {cx - rayon, cy + 35}, {cx + rayon, cy + 35},
        {cx + 70 + rayon, cy}, {cx + 35, cy + rayon}, {cx + 35, cy - rayon}};
    std::vector<std::vector<int>> lus;
    Geste tourne = regarde([this](Display* d, int, int) {
        Window w = attend_fenetre(d, "Move");
        if (!w) return;
        usleep(500000);
        // The kind's option menu at the panel's top, "Rotation in the plane" two rows below
        // "Translation" in its pull-down, then the angle, the first field on the right.
        const Place p = place(d, w);
        zvtest::fake_click(d, p.x + 198, p.y + 31);
        usleep(700000);
        zvtest::fake_click(d, p.x + 175, p.y + 65);
        usleep(700000);
        const std::vector<Place> champs = champs_panneau(d, "Move");
        if (!champs.empty()) remplit_champ(d, champs[0], "90");
    });
    Geste reexecution;
    reexecution.menu = 2;  // Edit; the piece's re-execution follows Undo
    reexecution.entree = 2;
    std::vector<Geste> g = balayage({});
    g.insert(g.end(), {touche(XK_Escape), lit(fentes, &lus), frappe("!513"), clic(-25, -40), clic(-25, -40, 2), tourne,
                       frappe("-80,-40"), touche(XK_Escape), touche(XK_Escape), photo("sweep_turned"), lit(fentes, &lus),
                       reexecution, photo("sweep_reexecuted"), lit(fentes, &lus), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    verifie_balayage(r);
    ASSERT_EQ(lus.size(), 3u);
    EXPECT_EQ(lus[0], (std::vector<int>{0, 0, 0, 1, 1, 1})) << "the slot along x";
    EXPECT_EQ(lus[1], lus[0]) << "turning the line alone leaves the slot";
    EXPECT_EQ(lus[2], (std::vector<int>{1, 1, 1, 0, 0, 0})) << "the re-executed slot runs up the turned line";
}

}  // namespace
