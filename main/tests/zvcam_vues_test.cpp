// The four views of a saved piece through an open that fails: after the error box the windows
// are the same windows, in the same places, with the same views and the same drawings as before
// the open, without a redraw asked for.
#include "zvcam_program.h"

namespace {

class VuesOnScreen : public Program {};

// Each graphic window by its number: its title and the pixels of its frame.
struct Fenetres {
    std::vector<std::string> titres;
    std::vector<Place> places;
    std::vector<std::vector<unsigned long>> pixels;
};

Fenetres fenetres(Display* d)
{
    Fenetres f;
    for (int k = 1; k <= 4; ++k) {
        const std::string nom = "Window #" + std::to_string(k);
        const Window w = fenetre(d, DefaultRootWindow(d), nom.c_str());
        f.titres.push_back(w ? nom_fenetre(d, w) : std::string());
        const Place p = place(d, w);
        f.places.push_back(p);
        std::vector<unsigned long> v;
        if (w && p.l > 0 && p.h > 0) {
            Image im(d, p.x, p.y, p.l, p.h);
            for (int j = p.y; j < p.y + p.h; ++j)
                for (int i = p.x; i < p.x + p.l; ++i) v.push_back(im.pixel(i, j));
        }
        f.pixels.push_back(std::move(v));
    }
    return f;
}

TEST_F(VuesOnScreen, AFailedOpenGivesTheFourViewsBackAsTheyWere)
{
    const fs::path bon = dir_ / "VUES.PCE", coupe = dir_ / "COUPE.PCE";
    bool choix[2] = {false, false}, boite = false;
    Fenetres avant, apres;
    const Geste sauve = regarde([&](Display*, int, int) {
        attend([&] { return fs::exists(bon) && fs::file_size(bon) > 0; });
        usleep(800000);
        std::ifstream in(bon, std::ios::binary);
        std::vector<char> o{std::istreambuf_iterator<char>(in), {}};
        o.resize(o.size() / 2);
        std::ofstream(coupe, std::ios::binary).write(o.data(), static_cast<std::streamsize>(o.size()));
    });
    const Geste regarde_avant = regarde([&](Display* d, int, int) {
        usleep(1500000);
        avant = fenetres(d);
        capture(DisplayString(d), "vues_avant.png");
    });
    const Geste erreur = regarde([&](Display* d, int, int) {
        boite = attend([&] { return fenetre(d, DefaultRootWindow(d), "Error") != 0; });
        zvtest::fake_key(d, XK_Return);
        attend([&] { return fenetre(d, DefaultRootWindow(d), "Error") == 0; });
        usleep(2000000);
        apres = fenetres(d);
        capture(DisplayString(d), "vues_apres.png");
    });
    const Execution r = run("-m", "",
                            {frappe("!213"), frappe("-80,-40"), frappe("70,30"), touche(XK_Escape), frappe("!309"),
                             frappe("!1033"), choisit_fichier(bon, &choix[0]), sauve, regarde_avant, frappe("!1030"),
                             choisit_fichier(coupe, &choix[1]), erreur, FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_TRUE(choix[0] && choix[1]) << "the file chooser came each time";
    EXPECT_TRUE(boite) << "the error box of the damaged file";
    // The upright layout: the view with x across and z up is the front one.
    const char* const vues[4] = {"View: REFERENCE", "View: Side view", "View: Front view", "View: Axonometric view"};
    for (int k = 0; k < 4; ++k)
        EXPECT_NE(avant.titres[size_t(k)].find(vues[k]), std::string::npos) << avant.titres[size_t(k)];
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        ASSERT_FALSE(avant.titres[size_t(k)].empty()) << "four windows before the open";
        EXPECT_EQ(apres.titres[size_t(k)], avant.titres[size_t(k)]) << "the same view in the same window";
        EXPECT_EQ(apres.places[size_t(k)].x, avant.places[size_t(k)].x);
        EXPECT_EQ(apres.places[size_t(k)].y, avant.places[size_t(k)].y);
        EXPECT_EQ(apres.pixels[size_t(k)] == avant.pixels[size_t(k)], true) << "the same drawing";
    }
}

}  // namespace

namespace {

class SuppressionOnScreen : public Program {};

// A segment typed on the X axis of the front view, then deleted (all picked by Return, the
// middle button to end): the front view is again what it was before the segment, its axis
// line whole where the segment lay.
TEST_F(SuppressionOnScreen, ADeletedLineLeavesTheAxisUnderItWhole)
{
    Fenetres avant, avec, apres;
    const auto lit = [](Fenetres* f) {
        return regarde([f](Display* d, int, int) {
            usleep(1500000);
            *f = fenetres(d);
        });
    };
    const Geste fin_selection = regarde([](Display* d, int, int) {
        const Place p = place(d, fenetre(d, DefaultRootWindow(d), "Window #1"));
        zvtest::fake_click(d, p.x + p.l / 2 + 40, p.y + p.h / 4, 2);
        usleep(1500000);
        capture(DisplayString(d), "vues_ligne_supprimee.png");
    });
    const Execution r = run("-m", "",
                            {frappe("!309"), lit(&avant), frappe("!213"), frappe("-80,-40"), frappe("70,0"),
                             touche(XK_Escape), lit(&avec), frappe("!201"), touche(XK_Return), fin_selection,
                             lit(&apres), touche(XK_Escape), FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_EQ(avant.pixels.size(), 4u);
    ASSERT_FALSE(avant.pixels[2].empty()) << "four windows";
    ASSERT_EQ(avec.pixels[2].size(), avant.pixels[2].size());
    ASSERT_EQ(apres.pixels[2].size(), avant.pixels[2].size());
    size_t trace = 0, reste = 0;
    for (size_t i = 0; i < avant.pixels[2].size(); ++i) {
        trace += avec.pixels[2][i] != avant.pixels[2][i];
        reste += apres.pixels[2][i] != avant.pixels[2][i];
    }
    EXPECT_GT(trace, 100u) << "the segment is drawn over the front view's axis";
    EXPECT_EQ(reste, 0u) << "once deleted, the front view is as before it";
}

}  // namespace
