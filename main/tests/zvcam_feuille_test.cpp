// The Sheet menu of the program: its entries reach the sheet module by their function codes.
#include "zvcam_program.h"


namespace {

class SheetMenuOnScreen : public DessinOnScreen {};

// Sheet, Open the sheet and Close the sheet: the sheet entry routes codes 25050 and 25051 to the
// commands that lay out the sheet's base window on its annex database and give the window back
// to the piece.
TEST_F(SheetMenuOnScreen, OpenTheSheetReachesTheSheetCommand)
{
    // The Sheet title stands after the wider Measure and Piece titles: clicks at its place,
    // then at the entry's row of its pull-down.
    auto entree = [](int rang) {
        std::vector<Geste> g(2);
        g[0].cx = 284, g[0].cy = 16;
        g[1].cx = 294, g[1].cy = 15 + 23 * rang;
        return g;
    };
    bool ouverte = false, fermee = false;
    std::vector<Geste> g = entree(1);
    g.push_back(regarde([&](Display* d, int, int) {
        ouverte = attend_fenetre(d, "Base:annex") != 0;
        photo("feuille_ouverte");
    }));
    // The pull-down as the user sees it before choosing Close the sheet.
    const std::vector<Geste> ferme = entree(3);
    g.push_back(ferme[0]);
    g.push_back(regarde([&](Display*, int, int) {
        usleep(300000);
        photo("feuille_menu_ouvert");
    }));
    g.push_back(ferme[1]);
    g.insert(g.end(), {regarde([&](Display* d, int, int) {
                           fermee = attend([&] { return fenetre(d, DefaultRootWindow(d), "Base:annex") == 0; }) &&
                                    attend_fenetre(d, "Base:piece") != 0;
                           photo("feuille_menu");
                       }),
                       FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_TRUE(ouverte) << "the sheet's base window";
    EXPECT_TRUE(fermee) << "the window back on the piece";
}

}  // namespace
