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

TEST_F(Program, SolidCodesTypedReachTheirCommands)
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
    // The rectangle command draws four sides: the chain is picked from its first side to its
    // last, each accepted in the chain's question.
    bool premier = false, dernier = false;
    const Geste cote = regarde([&](Display* d, int, int) {
        zvtest::fake_click(d, g + (dr - g) / 4, b);
        premier = accepte(d);
    });
    const Geste cote4 = regarde([&](Display* d, int, int) {
        zvtest::fake_click(d, g, b - (b - h) / 5);
        dernier = accepte(d);
    });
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
