// The segment and line pickers on the screen: rubber bands, unbounded and fixed-length lines,
// blocks, parallels, perpendiculars, tangents, the bisector and the two rays.
#include "mi_test.h"

#include <cmath>

#include "ba_sta.h"

namespace {

using mitest::Cas;

class Segments : public mitest::Pickers {};

// Sets up the state of a block 100 long with the same width at both ends and no height. Only the
// mode, the choice and the segment length are put back by defaut() among the numeric values set in
// this table; the block's lengths and widths in rstate stay from one case to the next, so a case
// that depends on them sets them itself. A caller wanting another mode assigns it after this call,
// as the cases of the second kind do with mode 2.
void bloc_premier(double largeur)
{
    istate[IS_MODE_SAISIE_BLOC] = 1, istate[IS_CHOIX_224_226] = 1;
    rstate[RS_LONGUEUR_BLOC] = 100, rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = largeur, rstate[RS_HAUTEUR_BLOC_DEPART] = rstate[RS_HAUTEUR_BLOC_ARRIVEE] = 0;
    for (int i = 49; i <= 52; i++) rstate[i] = 0;
}

TEST_F(Segments, FiguresOfTheRecords)
{
    // Far past the window on either side: verifie() cuts the expected box to the window, so -big
    // becomes pixel 0 and big the last column or row, while the value still fits the int that
    // attendue() rounds to.
    const double big = 1e6;
    // The boxes are worked out by hand in user units. A block 100 long centred on x = 200 runs
    // from 150 to 250, and its width of 30 lies left of the direction, from y = 100 to 130; at 10
    // % of the length the width is 10, hence 110. A slot 20 wide goes 10 beyond its segment all
    // round, so 100 to 300 becomes 90 to 310.
    const std::vector<Cas> cas = {
        {"127 bounded: the rubber band", {127, {100, 100, 0}, {}, {}}, [] { bstate[BS_SEGMENT_BORNE] = 1; }, 300, 200, {100, 100, 300, 200}},
        {"127 unbounded: the line through the first point to the window's edges",
         {127, {100, 100, 0}, {}, {}}, nullptr, 300, 100, {-big, 100, big, 100}, 1},
        {"127 line of fixed length", {127, {100, 100, 0}, {}, {}}, [] { istate[IS_MODE_SAISIE_BLOC] = 3, rstate[RS_LONGUEUR_SEGMENT] = 80; }, 400, 100,
         {100, 100, 180, 100}},
        {"127 parallels at 10 and 15 to the left",
         {127, {100, 100, 0}, {}, {}},
         [] {
             // The expected box runs to the cursor at x = 400 and not to 180, although the length
             // of 80 is set as in the case before.
             istate[IS_MODE_SAISIE_BLOC] = 3, rstate[RS_LONGUEUR_SEGMENT] = 80, bstate[BS_DROITES_MULTIPLES] = 1, istate[IS_NB_DECALAGES_SEGMENT] = 2;
             // The box spans y = 100 to 115: the farther offset gives the top, and the drawing
             // must also reach the first point's own height, not just 110 and 115.
             rstate[RS_DECALAGE_SEGMENT_1] = 10, rstate[RS_DECALAGE_SEGMENT_2] = 15;
         },
         400, 100, {100, 100, 400, 115}},
        {"121 block of fixed length centred on the first point", {121, {200, 100, 0}, {}, {}}, [] { bloc_premier(30); },
         400, 100, {150, 100, 250, 130}},
        {"121 block width at 10 % of its length",
         {121, {200, 100, 0}, {}, {}},
         [] { bloc_premier(30), bstate[BS_LARGEUR_BLOC_UNIQUE] = 1, rstate[RS_LARGEUR_BLOC_UNIQUE] = 10; },
         400, 100, {150, 100, 250, 110}},
        {"127 bounded block along the segment", {127, {100, 100, 0}, {}, {}}, [] { bloc_premier(30), bstate[BS_SEGMENT_BORNE] = 1; },
         300, 100, {100, 100, 300, 130}},
        {"127 bounded, second kind without a name: block of the first kind",
         {127, {100, 100, 0}, {}, {}},
         [] { bloc_premier(30), istate[IS_MODE_SAISIE_BLOC] = 2, bstate[BS_SEGMENT_BORNE] = 1; },
         300, 100, {100, 100, 300, 130}},
        {"121 fixed length, second kind without a name: nothing",
         {121, {100, 100, 0}, {}, {}},
         [] { istate[IS_MODE_SAISIE_BLOC] = 2, rstate[RS_BLOC_LONGUEUR] = 100, rstate[RS_BLOC_LARGEUR] = 30; },
         300, 100, {}},
        {"192 always bounded", {192, {100, 100, 0}, {}, {}}, nullptr, 300, 200, {100, 100, 300, 200}},
        {"216 bounded", {216, {100, 300, 0}, {}, {}}, [] { bstate[BS_SEGMENT_BORNE] = 1; }, 300, 200, {100, 200, 300, 300}},
        {"124 towards the plane origin whatever the cursor", {124, {200, 200, 0}, {}, {}},
         [] { istate[IS_MODE_SAISIE_BLOC] = 3, rstate[RS_LONGUEUR_SEGMENT] = 100; }, 500, 380, {200 - 100 / std::sqrt(2), 200 - 100 / std::sqrt(2), 200, 200}},
        {"159 slot from the first point", {159, {100, 200, 0}, {}, {}}, [] { bstate[BS_SEGMENT_BORNE] = 1, rstate[RS_SURFACAGE] = 20; }, 300, 200,
         {90, 190, 310, 210}},
        {"122 perpendicular, bounded", {122, {100, 100, 0, 400, 100, 0}, {}, {}}, [] { bstate[BS_SEGMENT_BORNE] = 1; }, 250, 250,
         {250, 100, 250, 250}},
        {"122 perpendicular, unbounded", {122, {100, 100, 0, 400, 100, 0}, {}, {}}, nullptr, 250, 250, {250, -big, 250, big}, 1},
        {"122 on the line: nothing", {122, {100, 100, 0, 400, 100, 0}, {}, {}}, [] { bstate[BS_SEGMENT_BORNE] = 1; }, 250, 100, {}},
        {"157 perpendicular slot", {157, {100, 100, 0, 400, 100, 0}, {}, {}}, [] { bstate[BS_SEGMENT_BORNE] = 1, rstate[RS_SURFACAGE] = 20; }, 250, 250,
         {240, 90, 260, 260}},
        {"123 parallel of fixed length through the cursor", {123, {100, 100, 0, 400, 100, 0}, {}, {}},
         [] { istate[IS_MODE_SAISIE_BLOC] = 3, rstate[RS_LONGUEUR_SEGMENT] = 80; }, 250, 200, {250, 200, 330, 200}},
        {"126 inside the circle: nothing", {126, {300, 250, 0, 300, 250, 0, 300, 200, 0}, {}, {}}, [] { bstate[BS_SEGMENT_BORNE] = 1; }, 310,
         210, {}},
        {"198 two rays", {198, {100, 100, 0}, {400, 150, 0}, {}}, nullptr, 250, 300, {100, 100, 400, 300}},
        {"198 one ray when A and B coincide", {198, {100, 100, 0}, {100, 100, 0}, {}}, nullptr, 250, 300, {100, 100, 250, 300}},
    };
    // The cases can share one screen because joue() erases what it draws and verifie() calls
    // defaut() before each case's own state.
    for (const Cas& c : cas) verifie(c);
}

// The tangent of 126 changes side when the cursor crosses the line from the picked point to
// the centre.
TEST_F(Segments, TangentSideFollowsTheCursor)
{
    bstate[BS_SEGMENT_BORNE] = 1;
    // Circle of centre (300, 200) and radius 50 picked at its top (300, 250).
    const mitest::Mire m{126, {300, 250, 0, 300, 250, 0, 300, 200, 0}, {}, {}};
    charge(m);
    const auto droite = joue(330, 320);
    // The record is loaded afresh so that nothing the first cursor's calls left in it can
    // influence the second side.
    charge(m);
    const auto gauche = joue(270, 320);
    // An empty box holds only its starting values, so the comparisons below would mean nothing.
    ASSERT_FALSE(droite.vide());
    ASSERT_FALSE(gauche.vide());
    // Mirrored cursors about that line give mirrored tangents: the side switched with the cursor.
    const int axe = attendue(300, 0, 300, 0).x0;
    // Mirroring swaps left and right, so one box's left edge is compared with the other's right
    // edge: about x = 300, a box from 290 to 330 becomes 270 to 310.
    EXPECT_NEAR(gauche.x0, 2 * axe - droite.x1, 1);
    EXPECT_NEAR(gauche.x1, 2 * axe - droite.x0, 1);
    EXPECT_NEAR(gauche.y0, droite.y0, 1);
    EXPECT_NEAR(gauche.y1, droite.y1, 1);
    // Both touch the circle: the figure reaches below the picked point's height.
    EXPECT_LT(droite.y0, attendue(0, 250, 0, 250).y0);
}

// 123 with the grid: a cursor 13.7 from the line is written back 10 from it.
TEST_F(Segments, ParallelSnapsItsDistance)
{
    bstate[BS_GRILLE] = 1;
    rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = 10;
    istate[IS_MODE_SAISIE_BLOC] = 3;
    charge({123, {100, 100, 0, 400, 100, 0}, {}, {}});
    // Only the distance to the line is snapped, 13.7 to 10; along the line the cursor keeps x =
    // 251, which a snap to the grid of 10 would have moved to 250.
    auto [X, Y] = rendu(251, 113.7);
    EXPECT_NEAR(Y, 110, 1e-6);
    EXPECT_NEAR(X, 251, 1e-6);
}

// The bisector of two picked segments lies in the quadrant of the cursor.
TEST_F(Segments, BisectorOfTheCursorsQuadrant)
{
    const int a = segment(100, 200, 0, 500, 200, 0);
    const int b = segment(300, 50, 0, 300, 350, 0);
    // The segments cross at (300, 200). The third block carries their database numbers, in its
    // first and third places, next to the coordinates in the first two blocks.
    const mitest::Mire m{131, {100, 200, 0, 500, 200, 0}, {300, 50, 0, 300, 350, 0}, {double(a), 0, double(b), 0}};
    for (auto [X, Y, haut_droite] : {std::tuple{400.0, 300.0, true}, std::tuple{200.0, 300.0, false}}) {
        SCOPED_TRACE(X);
        charge(m);
        // The grabs are taken here rather than through joue(), which returns just a box: telling
        // one diagonal from the other needs the pixels themselves.
        const auto avant = grab(fen_);
        appel(X, Y);
        const auto dessin = grab(fen_);
        appel(X, Y);
        EXPECT_TRUE(grab(fen_) == avant);
        // A pixel on the diagonal of the cursor's quadrant is lit, the other diagonal not.
        auto allume = [&](double u, double v) {
            const auto p = attendue(u, v, u, v);
            // The neighbouring pixels are accepted too, since rounding may put the line one pixel
            // off the computed point.
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    // Rows of a grab count from the top while the box's y goes up, hence the flip.
                    const size_t k = size_t(hauteur_ - 1 - (p.y0 + dy)) * size_t(largeur_) + size_t(p.x0 + dx);
                    if (avant[k] != dessin[k]) return true;
                }
            return false;
        };
        // Both points lie 50 across and 50 up from the crossing, one on each diagonal. Testing
        // both for each cursor also rejects a drawing that shows the two bisectors at once.
        EXPECT_EQ(allume(350, 250), haut_droite);
        EXPECT_EQ(allume(250, 250), !haut_droite);
    }
}

}  // namespace
