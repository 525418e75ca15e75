// A parallel profile drawn in the program as a user draws it: a rectangle typed into the band,
// the offset distance and side answered in the command's panel, the profile picked side by side
// with the chain's questions answered by their buttons, and the window's pixels read back.
#include "zvcam_program.h"

#include <fstream>

namespace {

// Replaces the text of a panel field and validates it with Return.
void remplit(Display* d, const Place& champ, const std::string& texte)
{
    clique_centre(d, champ);
    usleep(100000);
    zvtest::fake_key(d, XK_End);
    for (int i = 0; i < 16; ++i)
        zvtest::fake_key(d, XK_BackSpace);
    for (char c : texte)
        zvtest::fake_key(d, c == '.' ? XK_period : static_cast<unsigned long>(c));
    zvtest::fake_key(d, XK_Return);
    usleep(300000);
}

class ParallelProfileOnScreen : public Program {};

// The rectangle runs counter-clockwise from the left end of its bottom side; the right side of
// that run is outside, so the offset stands D outside every side.
// The fields of the "Parallel profile" panel, top to bottom (side, curves, distance,
// tolerance): they stand in the right half of the panel, one a row. Empty without the panel.
std::vector<Place> champs_du_profil_parallele(Display* d) { return champs_panneau(d, "Parallel profile"); }

TEST_F(ParallelProfileOnScreen, ARectanglePickedSideBySideIsOffsetOutwardByTheAnsweredDistance)
{
    const double W = 50, H = 30, D = 6;
    // The part of the graphic window where the rectangle and its offset lie, clear of the axes,
    // the grid, the panel and the questions (from the main window's corner).
    const int zx = 70, zy = 540, zl = 420, zh = 375;
    int g = -1, h = -1, dr = -1, b = -1;
    double s = 0;
    bool panneau = false, premier = false, dernier = false, vu = false;
    struct Echantillon {
        int x, y;
        bool sur;  // on the offset, or in the band between it and the rectangle or beyond it
        const char* ou;
    };
    std::vector<Echantillon> rates;
    int nb_sur = 0, nb_hors = 0;

    const Geste mesure = regarde([&](Display* d, int x, int y) {
        for (int i = 0; i < 100; ++i) {
            Image im(d, x + zx, y + zy, zl, zh);
            if (im.ok() && im.frame(100, 60, &g, &h, &dr, &b) && dr - g > 100 && b - h > 60) break;
            usleep(100000);
        }
        s = (dr - g) / W;
    });
    const Geste options = regarde([&](Display* d, int, int) {
        const std::vector<Place> champs = champs_du_profil_parallele(d);
        if (champs.size() != 4) return;
        remplit(d, champs[0], "2");
        remplit(d, champs[2], "6");
        panneau = true;
    });
    // The bottom side near its left end: the chain starts there and runs to the right.
    const Geste cote1 = regarde([&](Display* d, int, int) {
        zvtest::fake_click(d, g + (dr - g) / 4, b);
        premier = accepte(d);
    });
    // The left side near the bottom: the chain ends where it started.
    const Geste cote4 = regarde([&](Display* d, int, int) {
        zvtest::fake_click(d, g, b - (b - h) / 5);
        dernier = accepte(d);
    });
    const Geste vue = regarde([&](Display* d, int, int) {
        if (s <= 0) return;
        const double e = D * s;
        const int G = int(std::lround(g - e)), Dr = int(std::lround(dr + e));
        const int Ht = int(std::lround(h - e)), B = int(std::lround(b + e));
        for (int i = 0; i < 100 && !vu; ++i) {
            Image im(d, G - 3, Ht - 3, Dr - G + 7, B - Ht + 7);
            vu = im.ok() && im.lit_near(G, (Ht + B) / 2, 2);
            if (!vu) usleep(100000);
        }
        Image im(d, G - int(e) - 5, Ht - int(e) - 5, Dr - G + 2 * int(e) + 11, B - Ht + 2 * int(e) + 11);
        auto teste = [&](int px, int py, bool sur, const char* ou) {
            const bool allume = sur ? im.lit_near(px, py, 2) : im.lit_near(px, py, 3);
            (sur ? nb_sur : nb_hors)++;
            if (allume != sur) rates.push_back({px, py, sur, ou});
        };
        // Nine places along each side, away from the corners; the band between is sampled at
        // half the distance, the outside at half the distance beyond the offset.
        for (int k = 1; k <= 9; ++k) {
            const double t = k / 10.0;
            const int x = int(std::lround(G + t * (Dr - G))), y = int(std::lround(Ht + t * (B - Ht)));
            const int m = int(std::lround(e / 2));
            teste(x, B, true, "bottom");
            teste(x, Ht, true, "top");
            teste(G, y, true, "left");
            teste(Dr, y, true, "right");
            teste(x, B - m, false, "between, bottom");
            teste(x, Ht + m, false, "between, top");
            teste(G + m, y, false, "between, left");
            teste(Dr - m, y, false, "between, right");
            teste(x, B + m, false, "beyond, bottom");
            teste(x, Ht - m, false, "beyond, top");
            teste(G - m, y, false, "beyond, left");
            teste(Dr + m, y, false, "beyond, right");
        }
        for (auto [cx, cy] : {std::pair{G, Ht}, {Dr, Ht}, {G, B}, {Dr, B}})
            teste(cx, cy, true, "corner");
        if (const char* dir = getenv("ZV_SHOT_DIR")) {
            const std::string c = "import -display " + x_->name() + " -window root " + dir + "/parallel_profile.png";
            if (system(c.c_str()) != 0) ADD_FAILURE() << c;
        }
    });
    const Geste non = touche(XK_n);
    // The Rectangle icon is the fourth of the menu window; its corner, its first side relative
    // to the corner, and its height are typed; Escape ends the command.
    const Execution r = run("-m", "",
                            {clic(21, 118), frappe("-90,-70"), frappe("50,0"), frappe("30"), touche(XK_Escape),
                             mesure, frappe("!291"), options, cote1, cote4, vue, FIN, non});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s, 0) << "no rectangle drawn";
    EXPECT_NEAR((dr - g) / double(b - h), W / H, 0.04) << "the rectangle drawn is " << dr - g << " x " << b - h;
    EXPECT_TRUE(panneau) << "the panel of the command with its four fields";
    EXPECT_TRUE(premier) << "the question after the first side";
    EXPECT_TRUE(dernier) << "the question after the last side";
    EXPECT_TRUE(vu) << "no offset drawn";
    EXPECT_EQ(nb_sur, 40);
    EXPECT_EQ(nb_hors, 72);
    for (const auto& e : rates)
        ADD_FAILURE() << e.ou << " (" << e.x << ", " << e.y << ") " << (e.sur ? "not lit" : "lit");
}

// Two typed segments and their fillet of radius 10 make an open profile of a line, an arc and a
// line; its parallel at 6 on the right, the outside of the turn, is drawn where the closed form
// puts it: the lines 6 away, the arc about the same centre with radius 16, as an arc.
class ParallelArcOnScreen : public DessinOnScreen {
  protected:
    void SetUp() override
    {
        Program::SetUp();
        std::ofstream ini(dir_ / "DEFAULT.INI");
        ini << "#  Fichier de type config      : Ne pas modifier cette Ligne\n\n"
               "# -- Bstate --\n   |BSTATE|126|0|\n   |BSTATE|2|1|\n";
    }
};

TEST_F(ParallelArcOnScreen, AFilletedProfileIsOffsetWithItsArcAsAnArc)
{
    const double D = 6, R = 10;
    bool panneau = false, premier = false, dernier = false;
    struct Rate {
        double u, v;
        bool sur;
        const char* ou;
    };
    std::vector<Rate> rates;
    int nb_sur = 0, nb_hors = 0;
    const Geste options = regarde([&](Display* d, int, int) {
        const std::vector<Place> champs = champs_du_profil_parallele(d);
        if (champs.size() != 4) return;
        remplit(d, champs[0], "2");
        remplit(d, champs[1], "2");
        remplit(d, champs[2], "6");
        panneau = true;
    });
    auto pique = [&](double u, double v, bool* vu) {
        return regarde([this, u, v, vu](Display* d, int, int) {
            if (s_ <= 0) return;
            const P e = ecran(u, v);
            zvtest::fake_click(d, int(std::lround(e[0])), int(std::lround(e[1])));
            *vu = accepte(d);
        });
    };
    const Geste vue = regarde([&](Display* d, int, int) {
        if (s_ <= 0) return;
        // The offset along the lower line, round the arc and up the right line; the band between
        // at half the distance and the outside half the distance beyond.
        struct Lieu {
            double u, v, nu, nv;  // a point of the offset and the unit normal away from the source
            const char* ou;
        };
        std::vector<Lieu> lieux;
        for (int k = 1; k <= 9; ++k) {
            lieux.push_back({-80 + 6.0 * k, -40 - D, 0, -1, "lower line"});
            lieux.push_back({-10 + D, -30 + 3.0 * k, 1, 0, "right line"});  // below the axis and the origin
            const double a = -M_PI / 2 + k * M_PI / 20;
            lieux.push_back({-20 + (R + D) * std::cos(a), -30 + (R + D) * std::sin(a), std::cos(a), std::sin(a), "arc"});
        }
        const P a = ecran(-90, 30), b = ecran(10, -60);
        Image im(d, int(a[0]), int(a[1]), int(b[0] - a[0]), int(b[1] - a[1]));
        for (int i = 0; i < 100 && !im.ok(); ++i) usleep(100000);
        auto teste = [&](double u, double v, bool sur, const char* ou) {
            const P e = ecran(u, v);
            const bool allume = im.lit_near(int(std::lround(e[0])), int(std::lround(e[1])), 2);
            (sur ? nb_sur : nb_hors)++;
            if (allume != sur) rates.push_back({u, v, sur, ou});
        };
        for (const Lieu& l : lieux) {
            teste(l.u, l.v, true, l.ou);
            teste(l.u - l.nu * D / 2, l.v - l.nv * D / 2, false, l.ou);
            teste(l.u + l.nu * D / 2, l.v + l.nv * D / 2, false, l.ou);
        }
        photo("parallel_arc");
    });
    std::vector<Geste> g = {frappe("!213"), frappe("-80,-40"), frappe("70,0"), frappe("0,60"), touche(XK_Escape),
                            regarde([this](Display* d, int x, int y) { mesure_vue(d, x, y, &s_, &x0_, &y0_); }),
                            frappe("!20016"), clic(-25, -40, 1, false), clic(-10, -32, 1, true), frappe("10"),
                            clic(-60, -40, 1, true), clic(-10, 5, 1, true), touche(XK_Escape),
                            frappe("!291"), options, pique(-60, -40, &premier), pique(-10, 5, &dernier), vue, FIN,
                            touche(XK_n)};
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 0) << "no segment drawn";
    EXPECT_TRUE(panneau) << "the panel of the command with its four fields";
    EXPECT_TRUE(premier) << "the question after the first element";
    EXPECT_TRUE(dernier) << "the question after the last element";
    EXPECT_EQ(nb_sur, 27);
    EXPECT_EQ(nb_hors, 54);
    for (const auto& e : rates)
        ADD_FAILURE() << e.ou << " (" << e.u << ", " << e.v << ") " << (e.sur ? "not lit" : "lit");
}

// The texts of one message file of the installation, by group and number.
std::map<std::pair<int, int>, std::string> textes(const std::string& fichier)
{
    std::map<std::pair<int, int>, std::string> t;
    std::ifstream in(std::string(ZV_DATA_DIR) + "/msg/" + fichier);
    for (std::string l; std::getline(in, l);) {
        int g = 0, n = 0, k = 0;
        if (std::sscanf(l.c_str(), "|%d|%d|%n", &g, &n, &k) == 2 && k > 0)
            t[{g, n}] = l.substr(size_t(k), l.size() - size_t(k) - (l.back() == '|' ? 1 : 0));
    }
    return t;
}

// Without its text a question shows no button and waits unseen; a missing error says nothing.
TEST(ParallelProfileMessages, EveryTextTheProfileInputShowsIsShipped)
{
    const auto invites = textes("MSG_MESS.DAT"), erreurs = textes("MSG_ERRE.DAT");
    const struct {
        const std::map<std::pair<int, int>, std::string>& ou;
        int numero;
        size_t reponses;  // pieces at the separator
    } cas[] = {
        {invites, 2, 1},   // first element
        {invites, 3, 1},   // last element
        {invites, 736, 4}, // accept, forward, backward, reverse
        {erreurs, 120, 1}, // no profile chosen
        {erreurs, 121, 1}, // none in the box
        {erreurs, 122, 1}, // already in a profile
    };
    for (const auto& c : cas) {
        auto t = c.ou.find({0, c.numero});
        ASSERT_NE(t, c.ou.end()) << c.numero;
        EXPECT_EQ(size_t(std::count(t->second.begin(), t->second.end(), '-')) + 1, c.reponses)
            << c.numero << ": " << t->second;
    }
}

}  // namespace
