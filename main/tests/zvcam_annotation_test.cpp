// A linear dimension and a text placed in the program as a draughtsman does: the command typed,
// the picks clicked, the cursor moved over the drawing while the live figure follows it, a
// click to place; read back from the screen at every step.
#include "zvcam_program.h"

namespace {

class AnnotationOnScreen : public DessinOnScreen {
protected:
    // Lit pixels in the user box (u0, v0) to (u1, v1) of one image.
    int allumes(const Image& im, double u0, double v0, double u1, double v1) const
    {
        const P a = ecran(u0, v1), b = ecran(u1, v0);
        int n = 0;
        for (int j = int(a[1]); j <= int(b[1]); ++j)
            for (int i = int(a[0]); i <= int(b[0]); ++i) n += im.lit(i, j);
        return n;
    }
};

// The dimension of the segment's two ends: while the position is asked its extension lines
// reach up to the cursor and follow it, nothing is left where it was; the click places it there.
TEST_F(AnnotationOnScreen, ALinearDimensionFollowsTheCursorAndStaysWhereClicked)
{
    struct Regard {
        Trait gauche, droite, au_dessus;
        int ancien = -1;
    } bas, haut, place;
    auto regard = [this](Regard* r, double v, const char* nom) {
        return regarde([this, r, v, nom](Display* d, int, int) {
            photo(nom);
            if (s_ <= 0) return;
            Image im(d, 0, 0, 1280, 1024);
            // The extension lines from the ends to below the cursor, nothing far above it.
            r->gauche = trait(im, P{-80, -32}, P{-80, v - 8}, false);
            r->droite = trait(im, P{-10, -32}, P{-10, v - 8}, false);
            r->au_dessus = trait(im, P{-80, v + 12}, P{-80, v + 30}, true);
        });
    };
    std::vector<Geste> g = segment();
    g.insert(g.end(), {frappe("!420"), clic(-80, -40, 1, true), clic(-10, -40, 1, true), vers(-45, -10),
                       regard(&bas, -10, "cote_suit_bas"), vers(-45, 25), regard(&haut, 25, "cote_suit_haut"),
                       clic(-45, 25, 1, true), vers(-10, -75), regard(&place, 25, "cote_placee"), touche(XK_Escape),
                       touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    const std::pair<Regard*, const char*> regards[] = {{&bas, "cursor low"}, {&haut, "cursor high"}, {&place, "placed"}};
    for (const auto& [vu, quoi] : regards) {
        SCOPED_TRACE(quoi);
        EXPECT_GE(vu->gauche.testes, 15);
        EXPECT_EQ(vu->gauche.vus, vu->gauche.testes) << "the left extension line";
        EXPECT_EQ(vu->droite.vus, vu->droite.testes) << "the right extension line";
        EXPECT_EQ(vu->au_dessus.vus, vu->au_dessus.testes) << "nothing above the dimension line";
    }
    // Low, the lines stop below the place they reach when high.
    EXPECT_GE(bas.au_dessus.testes, 15);
}

// The angle of three clicked points: while the second side is asked, the first side runs from
// the vertex to the first side point and a second line from the vertex follows the cursor,
// gone from where the cursor was; the dimension is then placed.
TEST_F(AnnotationOnScreen, AThreePointAngleShowsItsSidesWhileTheSecondIsAsked)
{
    const P V{-70, 10}, A{-20, 10}, C1{-45, 55}, C2{-35, -25};
    auto loin = [](P a, P b) { return P{a[0] + 0.3 * (b[0] - a[0]), a[1] + 0.3 * (b[1] - a[1])}; };
    Trait cote1, vers1, cote2, vers2, ancien;
    // The three points given as point elements: the Points icon, typed places, Escape.
    std::vector<Geste> g = segment();
    g.insert(g.end(), {::clic(21, 46), frappe("-70,10"), frappe("-20,10"), frappe("-35,-25"), touche(XK_Escape),
                       frappe("!427"), clic(V[0], V[1], 1, true), clic(A[0], A[1], 1, true), vers(C1[0], C1[1]),
                       regarde([&](Display* d, int, int) {
                           photo("angle_suit_haut");
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           cote1 = trait(im, loin(V, A), A, false);
                           vers1 = trait(im, loin(V, C1), C1, false);
                       }),
                       vers(C2[0], C2[1]), regarde([&](Display* d, int, int) {
                           photo("angle_suit_bas");
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           cote2 = trait(im, loin(V, A), A, false);
                           vers2 = trait(im, loin(V, C2), C2, false);
                           ancien = trait(im, loin(V, C1), C1, true);
                       }),
                       clic(C2[0], C2[1], 1, true), vers(-30, 0), regarde([&](Display*, int, int) {
                           photo("angle_position");
                       }),
                       clic(-30, 0, 1, false), regarde([&](Display*, int, int) { photo("angle_place"); }),
                       touche(XK_Escape), touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    for (const Trait* t : {&cote1, &vers1, &cote2, &vers2, &ancien}) EXPECT_GE(t->testes, 15);
    EXPECT_EQ(cote1.vus, cote1.testes) << "the first side, cursor high";
    EXPECT_EQ(vers1.vus, vers1.testes) << "the line to the cursor, high";
    EXPECT_EQ(cote2.vus, cote2.testes) << "the first side, cursor low";
    EXPECT_EQ(vers2.vus, vers2.testes) << "the line to the cursor, low";
    EXPECT_EQ(ancien.vus, ancien.testes) << "nothing left where the cursor was";
}

// A text typed into the text panel follows the cursor, is erased where the cursor was, and stays
// where it is clicked.
TEST_F(AnnotationOnScreen, ATextFollowsTheCursorAndStaysWhereClicked)
{
    // The text "hello" at height 5 runs about 20 units right of its attachment point.
    int a_premier = -1, a_gauche = -1, b_premier = -1, b_ancien = -1, c_place = -1, c_suit = -1;
    std::vector<Geste> g = segment();
    g.insert(g.end(), {frappe("!479"), frappe("-50,20"), regarde([](Display* d, int, int) {
                           // The command shows its panel for the empty text: the text typed there.
                           Window w = attend_fenetre(d, "Text");
                           if (!w) return;
                           usleep(500000);
                           std::vector<Window> f;
                           feuilles(d, w, &f);
                           Place champ;
                           for (Window e : f)
                               if (Place q = place(d, e); q.l > 100 && (champ.w == 0 || q.y < champ.y)) champ = q;
                           clique_centre(d, champ);
                           usleep(200000);
                           for (char c : std::string("hello")) zvtest::fake_key(d, static_cast<unsigned long>(c));
                           zvtest::fake_key(d, XK_Return);
                           usleep(500000);
                       }),
                       vers(-60, 10), regarde([&](Display* d, int, int) {
                           photo("texte_suit");
                           if (s_ <= 0) return;
                           Image im(d, 0, 0, 1280, 1024);
                           a_premier = allumes(im, -59, 10.5, -40, 15);
                           a_gauche = allumes(im, -75, 8, -62, 16);
                       }),
                       vers(-60, -70), regarde([&](Display* d, int, int) {
                           Image im(d, 0, 0, 1280, 1024);
                           b_premier = allumes(im, -59, -69.5, -40, -65);
                           b_ancien = allumes(im, -59, 10.5, -40, 15);
                       }),
                       clic(-60, -70, 1, false), vers(20, -70), regarde([&](Display* d, int, int) {
                           photo("texte_place");
                           Image im(d, 0, 0, 1280, 1024);
                           c_place = allumes(im, -59, -69.5, -40, -65);
                           c_suit = allumes(im, 21, -69.5, 40, -65);
                       }),
                       touche(XK_Escape), touche(XK_Escape), FIN, touche(XK_n)});
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s_, 2) << "no view measured";
    EXPECT_GT(a_premier, 20) << "the text at the cursor";
    EXPECT_EQ(a_gauche, 0) << "nothing left of its attachment point";
    EXPECT_GT(b_premier, 20) << "the text followed the cursor";
    EXPECT_EQ(b_ancien, 0) << "nothing left where it was";
    EXPECT_GT(c_place, 20) << "the text stays where it was clicked";
    EXPECT_GT(c_suit, 20) << "the next text follows the cursor";
}

}  // namespace
