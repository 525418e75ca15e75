// The entity-pair blend of two edges in the program: a slot profile typed as a chain of
// segments and elevated, the ball of the "Entity-pair blend" panel's radius laid on the slot's
// two top edges picked in the front view, the slot filled up to it; read back in the top view.
#include <gtest/gtest.h>

#include "zvcam_program.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class PairBlendOnScreen : public Program {};

// Replaces the text of a panel field and validates it with Return.
void remplit(Display* d, const Place& champ, const std::string& texte)
{
    clique_centre(d, champ);
    usleep(100000);
    zvtest::fake_key(d, XK_End);
    for (int i = 0; i < 16; ++i) zvtest::fake_key(d, XK_BackSpace);
    for (char c : texte) zvtest::fake_key(d, c == '.' ? XK_period : static_cast<unsigned long>(c));
    zvtest::fake_key(d, XK_Return);
    usleep(300000);
}

// The profile, x from -90 to -40 and y from -70 to -40, with a slot from its top: top edges at
// x = -70 and -62, walls leaning out to a floor at y = -50 from x = -76 to -56 (apart enough
// in the front view for the picks to tell the edges); elevated by 20.
// A ball of radius 5 resting on the two top edges has its centre at (-66, -37) and dips to
// y = -42; the fill leaves the slot's floor and walls inside the solid.
TEST_F(PairBlendOnScreen, ASlotIsFilledUpToABallOnItsTopEdges)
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
    // The profile's frame in the single view, for the lasso about it.
    int g = -1, h = -1, dr = -1, b = -1;
    const Geste mesure = regarde([&](Display* d, int x, int y) {
        for (int i = 0; i < 100; ++i) {
            Image im(d, x + 70, y + 540, 420, 375);
            if (im.ok() && im.frame(100, 60, &g, &h, &dr, &b) && dr - g > 100 && b - h > 60) break;
            usleep(100000);
        }
    });
    const Geste vecteur_tape = regarde([&](Display* d, int, int) {
        Window w = attend_fenetre(d, "Elevation");
        if (!w) return;
        const Place p = place(d, w);
        std::vector<Window> f;
        feuilles(d, w, &f);
        Place drapeau{};
        for (Window c : f)
            if (Place q = place(d, c); q.h > 10 && q.x < p.x + p.l / 2 && (drapeau.w == 0 || q.y < drapeau.y))
                drapeau = q;
        if (drapeau.l > 0) clique_centre(d, drapeau);
        usleep(300000);
    });
    const Geste lasso = regarde([&](Display* d, int, int) {
        zvtest::fake_click(d, g - 20, b + 20);
        usleep(500000);
        zvtest::fake_click(d, dr + 20, h - 20);
        usleep(500000);
    });
    // With four views, the solid in the top view (window 1) and in the front view (window 3,
    // x across and z up), its z = 0 side on the horizontal axis.
    int g1 = -1, h1 = -1, d1 = -1, b1 = -1, g3 = -1, h3 = -1, d3 = -1, b3 = -1;
    const Geste mesure4 = regarde([&](Display* d, int x, int y) {
        for (int i = 0; i < 100; ++i) {
            Image im1(d, x + 70, y + 320, 250, 135), im3(d, x + 70, y + 540, 230, 375);
            if (im1.ok() && im1.frame(60, 40, &g1, &h1, &d1, &b1) && d1 - g1 > 60 && im3.ok() &&
                im3.frame(60, 30, &g3, &h3, &d3, &b3) && d3 - g3 > 60 && b3 - h3 > 15)
                break;
            usleep(100000);
        }
    });
    auto haut = [&](double u, double v) {
        return std::array<int, 2>{int(std::lround(g1 + (u + 90) / 50 * (d1 - g1))),
                                  int(std::lround(b1 - (v + 70) / 30 * (b1 - h1)))};
    };
    auto face = [&](double u, double z) {
        return std::array<int, 2>{int(std::lround(g3 + (u + 90) / 50 * (d3 - g3))),
                                  int(std::lround(b3 - z / 20 * (b3 - h3)))};
    };
    size_t champs = 0;
    const Geste rayon = regarde([&](Display* d, int, int) {
        const std::vector<Place> c = champs_panneau(d, "Entity-pair blend");
        champs = c.size();
        if (!c.empty()) remplit(d, c[0], "5");
    });
    // A click in the front view at user abscissa u, height z.
    auto pique = [&](double u, double z) {
        return regarde([&, u, z](Display* d, int, int) {
            const auto p = face(u, z);
            zvtest::fake_click(d, p[0], p[1]);
            usleep(800000);
        });
    };
    // In the top view: the slot's floor and walls drawn, the ball's lowest line not.
    struct Vue {
        int fond = -1, paroi = -1, bille = -1;
    };
    std::vector<Vue> vues;
    const Geste lit = regarde([&](Display* d, int, int) {
        usleep(500000);
        Image im(d, g1 - 10, h1 - 10, d1 - g1 + 20, b1 - h1 + 20);
        Vue v;
        if (im.ok()) {
            v.fond = v.paroi = v.bille = 0;
            for (double u : {-70.0, -68.0, -66.0, -64.0, -62.0}) {
                const auto f = haut(u, -50);
                v.fond += im.lit_near(f[0], f[1], 1);
            }
            for (double u : {-68.0, -66.0, -64.0}) {
                const auto k = haut(u, -37 - std::sqrt(25 - (u + 66) * (u + 66)));
                v.bille += im.lit_near(k[0], k[1], 1);
            }
            for (double t : {0.3, 0.5, 0.7}) {
                const auto p = haut(-76 + 6 * t, -50 + 10 * t);
                v.paroi += im.lit_near(p[0], p[1], 1);
            }
        }
        vues.push_back(v);
    });
    const Execution r = run(
        "-m", "",
        {frappe("!213"), frappe("-90,-70"), frappe("50,0"), frappe("0,30"), frappe("-22,0"), frappe("6,-10"),
         frappe("-20,0"), frappe("6,10"), frappe("-20,0"), frappe("0,-30"), touche(XK_Escape), mesure,
         photo("pair_profile"), frappe("!30100"), vecteur_tape, lasso, frappe("0,0,20"), touche(XK_Escape),
         frappe("!309"), mesure4, photo("pair_slot"), lit, frappe("!30142"), rayon, pique(-90, 10), pique(-70, 10),
         pique(-62, 10), frappe("-66,-41,10"), photo("pair_filled"), lit, touche(XK_Escape), FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_EQ(champs, 1u) << "the panel's radius";
    EXPECT_EQ(r.sortie.find("api_"), std::string::npos) << r.sortie;
    ASSERT_EQ(vues.size(), 2u);
    EXPECT_EQ(vues[0].fond, 5) << "the slot's floor";
    EXPECT_EQ(vues[0].paroi, 3) << "the slot's wall";
    EXPECT_EQ(vues[0].bille, 0) << "no ball before";
    EXPECT_EQ(vues[1].fond, 0) << "the floor filled";
    EXPECT_EQ(vues[1].paroi, 0) << "the wall filled";
    EXPECT_EQ(vues[1].bille, 3) << "the ball's arc";
}

}  // namespace
