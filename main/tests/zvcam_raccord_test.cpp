// The curve fillet in the program: two segments typed into the band, the fillet command typed,
// the two segments clicked, the radius typed and the parts to keep clicked; the arc read back
// from the screen where the closed form puts it, then saved, read back and re-executed.
#include "zvcam_program.h"

#include <fstream>

namespace {

class FilletOnScreen : public DessinOnScreen {
protected:
    // The radius is asked (not the panel's), the arc runs from the first element to the second.
    void SetUp() override
    {
        Program::SetUp();
        std::ofstream ini(dir_ / "DEFAULT.INI");
        ini << "#  Fichier de type config      : Ne pas modifier cette Ligne\n\n"
               "# -- Bstate --\n   |BSTATE|126|0|\n   |BSTATE|2|1|\n";
    }
    static constexpr double R = 10;
    // The corner at (-10, -40) between the first segment, towards -x, and the second, towards
    // +y: the fillet of radius R has its centre at the corner plus R along both rays.
    static P arc(double k)
    {
        const double a = -M_PI / 2 + k * M_PI / 2;  // from (-20, -40) to (-10, -30)
        return {-20 + R * std::cos(a), -30 + R * std::sin(a)};
    }
    struct Vue {
        int arc = 0, coin_sombre = 0, coin = 0, gardes = 0, garde = 0;
    };
    // The nine inner samples of the arc lit, the corner cut away dark, the kept parts lit.
    Vue vue(Display* d, bool attendre) const
    {
        Vue v;
        for (int essai = 0; essai < 100; ++essai) {
            Image im(d, 0, 0, 1280, 1024);
            v = {};
            for (int k = 1; k <= 9; ++k) {
                const P p = ecran(arc(k / 10.0)[0], arc(k / 10.0)[1]);
                v.arc += im.lit_near(int(std::lround(p[0])), int(std::lround(p[1])), 2);
            }
            for (const P& u : {P{-14, -40}, P{-12, -40}, P{-10, -36}, P{-10, -34}, P{-11, -40}, P{-10, -38}}) {
                const P p = ecran(u[0], u[1]);
                ++v.coin;
                v.coin_sombre += !im.lit_near(int(std::lround(p[0])), int(std::lround(p[1])), 1);
            }
            for (const P& u : {P{-70, -40}, P{-50, -40}, P{-30, -40}, P{-10, -20}, P{-10, 0}, P{-10, 15}}) {
                const P p = ecran(u[0], u[1]);
                ++v.garde;
                v.gardes += im.lit_near(int(std::lround(p[0])), int(std::lround(p[1])), 2);
            }
            if (!attendre || (v.arc == 9 && v.coin_sombre == v.coin)) break;
            usleep(100000);
        }
        return v;
    }
    void photo(const char* nom)
    {
        if (const char* dir = getenv("ZV_SHOT_DIR")) {
            const std::string c = "import -display " + x_->name() + " -window root " + dir + "/" + nom + ".png";
            if (system(c.c_str()) != 0) ADD_FAILURE() << c;
        }
    }
    void verifie(const Vue& v, const char* quand)
    {
        EXPECT_EQ(v.arc, 9) << quand << ": the arc where the closed-form fillet puts it";
        EXPECT_EQ(v.coin_sombre, v.coin) << quand << ": the corner cut away";
        EXPECT_EQ(v.gardes, v.garde) << quand << ": the kept parts drawn";
    }
};

// "!213" and three typed points give the two segments; "!20016", a click on each near the
// corner, the radius 10 and a click on the part of each to keep give the fillet. Saved, the
// piece read back ("-r") and re-executed ("-e") shows the same fillet and trimmed segments.
TEST_F(FilletOnScreen, TypedSegmentsFilletedBySidesPicked)
{
    Vue fait;
    std::vector<Geste> g = {frappe("!213"), frappe("-80,-40"), frappe("70,0"), frappe("0,60"), touche(XK_Escape),
                            regarde([this](Display* d, int x, int y) { mesure_vue(d, x, y, &s_, &x0_, &y0_); }),
                            frappe("!20016"), clic(-25, -40, 1, false), clic(-10, -32, 1, true), frappe("10"),
                            clic(-60, -40, 1, true), clic(-10, 5, 1, true), touche(XK_Escape),
                            regarde([&](Display* d, int, int) {
                                if (s_ <= 0) return;
                                fait = vue(d, true);
                                photo("fillet_clicked");
                            }),
                            SAUVE_AUTO, FIN, touche(XK_n)};
    Execution r = run("-m", "", g);
    ASSERT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no first segment measured";
    verifie(fait, "made");
    ASSERT_TRUE(fs::exists(dir_ / "SAUV_BDD"));
    for (const char* option : {"-r", "-e"}) {
        Vue v;
        r = run(option, "",
                {regarde([&](Display* d, int, int) {
                     v = vue(d, true);
                     if (option[1] == 'e') photo("fillet_reexecuted");
                 }),
                 FIN, touche(XK_n)});
        EXPECT_EQ(r.status, 0) << option << "\n" << r.sortie;
        EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "reexe_source"), option[1] == 'e' ? 1 : 0) << option;
        verifie(v, option);
    }
}

}  // namespace
