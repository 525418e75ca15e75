// The 3D construction pickers on the screen: each figure where its record puts it, erased by
// the second call at the same position, nothing where it cannot be computed.
#include "mi_test.h"

#include "ba_sta.h"

namespace {

using mitest::Cas;

// Checks the 3D construction pickers by loading a record, placing the cursor and comparing the
// screen or the returned position with values worked out by hand. Figure cases are tables handed
// to verifie one by one; the grid and window tests call the picker directly, because they look at
// the coordinates written back. The tests steer the pickers through the same global state arrays
// that the pickers read, so a setting made for one call stays in force until it is changed or
// restored.
class Construction : public mitest::Pickers {};

TEST_F(Construction, FiguresOfTheRecords)
{
    // Each row gives a name, the record, an optional state setup, the cursor and the expected box
    // as xmin, ymin, xmax, ymax; an empty box means that nothing may be drawn. For 137 with the
    // cursor at (500, 200), the foot would fall at x = 500, past the segment's end, so the box
    // starts at the end point (400, 100).
    const std::vector<Cas> cas = {
        {"100 plain point: only the coordinates", {100, {}, {}, {}}, nullptr, 200, 150, {}},
        {"100 with a block of the second kind at the cursor",
         {100, {}, {}, {}},
         [] {
             istate[IS_MODE_SAISIE_BLOC] = 2, istate[IS_JUSTIFICATION_SYMBOLE] = 1, bstate[BS_SYMBOLE_AU_POINT] = 1;
             // The cursor is the block's lower left corner: 200 + 120 = 320 and 150 + 30 = 180
             // give the expected upper right corner.
             rstate[RS_BLOC_LONGUEUR] = 120, rstate[RS_BLOC_LARGEUR] = 30, rstate[RS_BLOC_HAUTEUR] = 0;
             // The name is what makes this block appear. The next row sets the same mode and sizes
             // without one and expects an empty screen, so it holds only if this name does not
             // carry over between rows.
             snprintf(sstate[64], LONG_SSTATE, "MUR");
         },
         200, 150, {200, 150, 320, 180}},
        {"100 block of the second kind without a name is not drawn",
         {100, {}, {}, {}},
         [] { istate[IS_MODE_SAISIE_BLOC] = 2, rstate[RS_BLOC_LONGUEUR] = 120, rstate[RS_BLOC_LARGEUR] = 30; },
         200, 150, {}},
        {"101 rubber band from the first point", {101, {100, 100, 0}, {}, {}}, nullptr, 300, 250, {100, 100, 300, 250}},
        {"164 rubber band", {164, {350, 300, 0}, {}, {}}, nullptr, 150, 120, {150, 120, 350, 300}},
        {"108 triangle on the cursor", {108, {100, 100, 0, 300, 120, 0}, {}, {}}, nullptr, 200, 250, {100, 100, 300, 250}},
        {"109 fixed triangle", {109, {100, 100, 0, 300, 120, 0, 220, 330, 0}, {}, {}}, nullptr, 500, 20, {100, 100, 300, 330}},
        {"223 quadrilateral",
         {223, {100, 100, 0, 400, 100, 0, 400, 300, 0}, {}, {}},
         nullptr,
         80,
         320,
         {80, 100, 400, 320}},
        {"231 rubber band and direction", {231, {100, 100, 0, 300, 100, 0}, {}, {}}, nullptr, 200, 300, {100, 100, 300, 300}, 12},
        {"142 perpendicular to the line", {142, {100, 100, 0, 400, 100, 0}, {}, {0, 0, 0, 0, 0, 0, 0, 1e10}}, nullptr, 250, 250, {250, 100, 250, 250}},
        {"142 block of the first kind along the perpendicular",
         {142, {100, 100, 0, 400, 100, 0}, {}, {0, 0, 0, 0, 0, 0, 0, 1e10}},
         [] { istate[IS_MODE_SAISIE_BLOC] = 1, istate[IS_CHOIX_224_226] = 1, rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = 40, rstate[RS_HAUTEUR_BLOC_DEPART] = rstate[RS_HAUTEUR_BLOC_ARRIVEE] = 0; },
         250, 250, {250, 100, 290, 250}},
        {"142 cursor on the line", {142, {100, 100, 0, 400, 100, 0}, {}, {}}, nullptr, 250, 100, {}},
        {"133 box seen from above: its face", {133, {100, 100, 0}, {}, {}}, nullptr, 300, 250, {100, 100, 300, 250}},
        {"191 box of P0 and P3", {191, {100, 100, 0}, {350, 220, 40}, {}}, nullptr, 10, 10, {100, 100, 350, 220}},
        {"199 rectangle in the view", {199, {120, 80, 0}, {}, {}}, nullptr, 320, 260, {120, 80, 320, 260}},
        {"130 free first point marker", {130, {}, {}, {}}, nullptr, 200, 200, {200, 200, 200, 200}, 8},
        {"102 draws nothing", {102, {100, 100, 0}, {}, {}}, nullptr, 300, 250, {}},
        {"176 draws nothing", {176, {100, 100, 0}, {}, {}}, nullptr, 300, 250, {}},
        {"137 perpendicular onto the segment", {137, {100, 100, 0, 400, 100, 0}, {}, {}}, nullptr, 250, 200, {250, 100, 250, 200}},
        {"137 foot beyond the end: joined to it", {137, {100, 100, 0, 400, 100, 0}, {}, {}}, nullptr, 500, 200, {400, 100, 500, 200}},
    };
    for (const Cas& c : cas) verifie(c);
}

// The cut mark of a line is across it at the cut point, of a circle along its radius.
TEST_F(Construction, CutMarkAcrossLinesAndAlongRadii)
{
    // The mark's size follows the window's width in user units, so the expected boxes are computed
    // from the live window rather than written as constants.
    const double s = (get_xut_max(fen_) - get_xut_min(fen_)) * cte_croix;
    // A tiny mark could not show its direction, so the test stops here instead of comparing
    // meaningless boxes.
    ASSERT_GT(s, 1);
    // Both cursors lie off the element, so the mark must sit at the projected point. The line's is
    // (250, 100). The arc has centre (300, 200) and radius 350 - 300 = 50, and the cursor straight
    // above the centre gives (300, 250). Each mark reaches 2s to both sides.
    const std::vector<Cas> cas = {
        {"line", {106, {100, 100, 0, 400, 100, 0}, {2, 0}, {}}, nullptr, 250, 130, {250, 100 - 2 * s, 250, 100 + 2 * s}},
        {"arc", {106, {350, 200, 0, 250, 200, 0, 300, 200, 0}, {3, 0}, {}}, nullptr, 300, 330,
         {300, 250 - 2 * s, 300, 250 + 2 * s}},
    };
    for (const Cas& c : cas) verifie(c);
}

// With the grid on the written-back position is the snapped point; 101 snaps the displacement.
TEST_F(Construction, GridWritesTheSnappedPointBack)
{
    bstate[BS_GRILLE] = 1;
    // With a step of 25, 212.4 is 8.496 steps and rounds to 200, while 137.9 is 5.516 steps and
    // rounds to 150.
    rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = 25;
    charge({100, {}, {}, {}});
    auto [x, y] = appel(212.4, 137.9);
    double X, Y;
    systouser(x, y, &X, &Y);
    EXPECT_NEAR(X, 200, 1e-9);
    EXPECT_NEAR(Y, 150, 1e-9);
    // The first point is deliberately off the grid. The displacement (109.4, 33.9) rounds to (100,
    // 25) and is added to (103, 104); snapping the position itself would give (200, 150) instead.
    charge({101, {103, 104, 0}, {}, {}});
    std::tie(x, y) = appel(212.4, 137.9);
    systouser(x, y, &X, &Y);
    EXPECT_NEAR(X, 103 + 100, 1e-9);
    EXPECT_NEAR(Y, 104 + 25, 1e-9);
    // The flag is global, so it must be cleared before the last call can show an unsnapped cursor.
    bstate[BS_GRILLE] = 0;
    charge({100, {}, {}, {}});
    std::tie(x, y) = appel(212.4, 137.9);
    systouser(x, y, &X, &Y);
    // The looser tolerance leaves room for the conversion to pixels and back, since no rounding to
    // a grid step hides its error.
    EXPECT_NEAR(X, 212.4, 1e-6) << "without the grid the cursor stays";
}

// A window below 1 is no window: nothing drawn, the position left alone.
TEST_F(Construction, NoWindowNoFigure)
{
    // In a valid window this record and cursor would draw a rubber band, so an unchanged screen
    // shows that the window number stopped the call.
    charge({101, {100, 100, 0}, {}, {}});
    const auto avant = grab(fen_);
    double x = 300, y = 200;
    EXPECT_EQ(mireco3d1(&x, &y, 0), 0);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    EXPECT_TRUE(grab(fen_) == avant);
}

}  // namespace
