// The Sheet menu of the program: its entries reach the sheet module by their function codes.
#include "zvcam_program.h"

#include <algorithm>

namespace {

class SheetMenuOnScreen : public DessinOnScreen {};

// Sheet, Open the sheet and Close the sheet: the sheet entry routes codes 25050 and 25051 to the
// commands that create and remove the sheet (noted in the journal while they are not written).
TEST_F(SheetMenuOnScreen, OpenTheSheetReachesTheSheetCommand)
{
    // The Sheet title stands after the wider Measure and Piece titles: clicks at its place,
    // then at the entry's row of its pull-down.
    auto entree = [](int rang, const char* attendu) {
        std::vector<Geste> g(2);
        g[0].cx = 284, g[0].cy = 16;
        g[1].cx = 294, g[1].cy = 15 + 23 * rang;
        g[1].attendu = attendu;
        return g;
    };
    const std::vector<Geste> ouvre = entree(1, "gd_cree_fenetre_base_gdao");
    const std::vector<Geste> fenetre = entree(3, "gd_detruit_fenetre_base_gdao");
    std::vector<Geste> g = ouvre;
    // The pull-down as the user sees it before choosing Close the sheet.
    g.push_back(fenetre[0]);
    g.push_back(regarde([&](Display*, int, int) {
        usleep(300000);
        photo("feuille_menu_ouvert");
    }));
    g.push_back(fenetre[1]);
    g.insert(g.end(), {regarde([&](Display*, int, int) {
                           usleep(300000);
                           photo("feuille_menu");
                       }),
                       FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "gd_cree_fenetre_base_gdao"), 1);
    std::string vu;
    for (const std::string& l : r.journal)
        vu += l + "\n";
    EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "gd_detruit_fenetre_base_gdao"), 1) << vu;
}

}  // namespace
