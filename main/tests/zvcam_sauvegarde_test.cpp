// The automatic save through the running program: a drawing made by steady work, one segment
// after another, is saved to "SAUV_BDD" in the work directory once the period of counted codes
// has passed, without a word from the user, also after a sheet was opened and closed.
#include "zvcam_program.h"

namespace {

using SauvegardeOnScreen = Program;

TEST_F(SauvegardeOnScreen, SteadyWorkIsSavedAutomaticallyInTheWorkDirectory)
{
    const fs::path sauve = dir_ / "SAUV_BDD";
    bool avant = true, apres = false;
    uintmax_t taille = 0;
    std::vector<Geste> g;
    // Segments: each its code, two typed points and Escape.
    auto segments = [&](int n, int premier) {
        for (int i = 0; i < n; ++i) {
            const std::string depart = "-80," + std::to_string(premier + 5 * i);
            g.push_back(frappe("!213"));
            g.push_back(frappe(depart.c_str()));
            g.push_back(frappe("70,0"));
            g.push_back(touche(XK_Escape));
        }
    };
    g.push_back(frappe("!25050"));
    g.push_back(frappe("!25051"));
    segments(3, -40);
    g.push_back(regarde([&](Display*, int, int) { avant = fs::exists(sauve); }));
    segments(21, -20);
    g.push_back(regarde([&](Display* d, int, int) {
        apres = attend([&] { return fs::exists(sauve) && fs::file_size(sauve) > 0; });
        if (apres) taille = fs::file_size(sauve);
        capture(DisplayString(d), "sauvegarde_auto.png");
    }));
    g.insert(g.end(), {FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_FALSE(avant) << "no save before the period has passed";
    EXPECT_TRUE(apres) << "SAUV_BDD in the work directory after 24 segments";
    EXPECT_GT(taille, 0u);
}

// Codes typed at "Function or command:" count as picked ones do: a segment, then a command
// typed and left again and again, is saved once the period has passed.
TEST_F(SauvegardeOnScreen, TypedCodesCountTowardsTheAutomaticSave)
{
    const fs::path sauve = dir_ / "SAUV_BDD";
    bool apres = false;
    std::vector<Geste> g = {frappe("!213"), frappe("-80,-40"), frappe("70,0"), touche(XK_Escape)};
    for (int i = 0; i < 24; ++i) g.insert(g.end(), {frappe("!403"), touche(XK_Escape)});
    g.push_back(regarde([&](Display*, int, int) {
        apres = attend([&] { return fs::exists(sauve) && fs::file_size(sauve) > 0; });
    }));
    g.insert(g.end(), {FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(apres) << "SAUV_BDD after 24 typed commands";
}

// "!99" typed at "Function or command:" ends the work through the end-of-work question: the
// question comes, "No" ends the program, nothing else is asked.
TEST_F(SauvegardeOnScreen, NinetyNineTypedEndsTheWorkThroughItsQuestion)
{
    bool question = false;
    const Execution r = run("-m", "",
                            {frappe("!213"), frappe("-80,-40"), frappe("70,0"), touche(XK_Escape), frappe("!99"),
                             regarde([&](Display* d, int, int) {
                                 question = attend([&] { return fenetre(d, DefaultRootWindow(d), "Question") != 0; });
                                 capture(DisplayString(d), "fin_99.png");
                             }),
                             touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(question) << "the end-of-work question";
    EXPECT_FALSE(r.journal.empty());
    if (!r.journal.empty()) {
        EXPECT_EQ(r.journal.back(), "desalloue_allocC") << "the program ended";
    }
}

}  // namespace
