// The limited and unlimited commands on the shared X server: a clicked segment or arc replaced
// by its line or circle (drawn across the window, the source erased, undone by the undo mark),
// picks that change nothing, and the selected circles, rectangles and oblongs cut into their
// pieces; a failed run leaves the elements it found as they were.
#include "ge_repm.h"

#include "ap_cmd.h"
#include "ba_ord.h"
#include "ge_rep.h"

namespace {

using getest::coords;
using getest::record;

class LimCommand : public getest::CommandScreen {
protected:
    // A rectangle or an oblong of corners A, B and C (A -> C -> B counter-clockwise).
    static int contour(int type, double ax, double ay, double bx, double by)
    {
        return element(type, {ax, ay, 0, bx, by, 0, bx, ay, 0});
    }
};

// A clicked segment becomes its unlimited line: record 3370 naming it, the same two points, the
// segment deleted and erased, the line drawn across the window beyond the segment's ends, the
// undo mark 157 on the line; the undo brings the segment back and removes the line. An arc gives
// its circle about the same centre.
TEST_F(LimCommand, SegmentAndArcBecomeUnlimited)
{
    const int s = segment(200, 300, 0, 400, 300, 0);
    pleltgeo_c(fen_, s, 0, 0);
    settle();
    const auto avant = grab(fen_);
    int r = joue([&] { return lim_2_illim(240, 0); }, [&] { clique_u(279, 300, 300); });
    EXPECT_EQ(r, 240);
    const int d = s + 1;
    ASSERT_FALSE(fin_elt(d));
    EXPECT_EQ(l_type(d), 5);
    EXPECT_EQ(record(d).ent, (std::vector<int>{3370, 243, 1}));
    EXPECT_EQ(record(d).tri[0].p0, -s) << "the source reads back deleted";
    EXPECT_EQ(coords(d), (std::vector<double>{200, 300, 0, 400, 300, 0}));
    EXPECT_FALSE(valid_elt(s));
    EXPECT_EQ(nofo_dmoins, 157);
    EXPECT_EQ(noel_dmoins, d);
    settle();
    const auto apres = grab(fen_);
    EXPECT_TRUE(change(avant, apres, 100, 300)) << "the line runs beyond the segment's start";
    EXPECT_TRUE(change(avant, apres, 480, 300)) << "and beyond its end";
    screenshot("unlimited_line");
    // The undo: the segment is back, the line deleted.
    ASSERT_EQ(traite_dmoins(36, 0), 0);
    EXPECT_TRUE(valid_elt(s));
    EXPECT_EQ(l_type(s), 2);
    for (int n = s + 1; !fin_elt(n); n++) EXPECT_FALSE(valid_elt(n) && l_type(n) == 5);

    const int a = element(3, {500, 200, 0, 400, 300, 0, 400, 200, 0});
    const int last = dernier_elt();
    r = joue([&] { return lim_2_illim(240, 0); }, [&] {
        const double c = 400 + 100 * std::cos(M_PI / 4), y = 200 + 100 * std::sin(M_PI / 4);
        clique_u(279, c, y);
    });
    EXPECT_EQ(r, 240);
    ASSERT_EQ(dernier_elt(), last + 1);
    const int c = last + 1;
    EXPECT_EQ(l_type(c), 6);
    const auto p = coords(c);
    EXPECT_EQ(std::vector<double>(p.begin() + 6, p.end()), (std::vector<double>{400, 200, 0}));
    EXPECT_NEAR(std::hypot(p[0] - 400, p[1] - 200), 100, 1e-9);
    EXPECT_FALSE(valid_elt(a));
}

// Picks on a line, a circle, a point element and on nothing ask again without a message and
// change nothing; Escape then cancels (0), the database as it was.
TEST_F(LimCommand, OtherPicksAskAgain)
{
    element(5, {100, 100, 0, 200, 100, 0});
    element(6, {350, 300, 0, 350, 300, 0, 300, 300, 0});
    point(500, 400, 0);
    const std::string before = state();
    const int r = joue([&] { return lim_2_illim(240, 0); }, [&] {
        clique_u(279, 150, 100);
        clique_u(279, 300, 350);
        clique_u(279, 500, 400);
        clique_u(279, 600, 500);
        echap(279);
    });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(nofo_dmoins, 0);
}

// A recomputation that fails (the segment's plane cannot be read): the message, the new
// element gone, the segment still there and valid, no undo mark; the command still returns its
// code.
TEST_F(LimCommand, FailedConversionKeepsTheSource)
{
    const int s = segment(200, 300, 0, 400, 300, 0);
    e_plan(-1, s);
    const auto before = empreintes(dernier_elt());
    const int r = joue([&] { return lim_2_illim(240, 0); }, [&] {
        clique_u(279, 300, 300);
        ferme_fenetre_erreur();
    });
    EXPECT_EQ(r, 240);
    EXPECT_EQ(empreintes(s), before) << "the segment as it was";
    for (int n = s + 1; !fin_elt(n); n++) EXPECT_FALSE(valid_elt(n)) << n;
    EXPECT_EQ(nofo_dmoins, 0);
}

// The selection cut into pieces: a circle gives two half arcs, a rectangle four sides and an
// oblong two sides and two half arcs, numbered in element order and then piece order; a selected
// segment and unselected contours are passed over; the converted sources are deleted (bstate
// 537) or kept; the undo mark 157 names the first piece; the altitude option puts the pieces at
// the current altitude.
TEST_F(LimCommand, SelectionCutIntoPieces)
{
    struct Case {
        int garde, alt;
    } cases[] = {{1, 0}, {0, 0}, {1, 1}};
    for (const Case& k : cases) {
        const int c = element(6, {50, 0, 2, 50, 0, 2, 40, 0, 2});
        const int seg = segment(0, 0, 0, 5, 5, 0);
        const int rect = contour(9, 100, 100, 200, 150);
        const int libre = contour(9, 300, 100, 400, 150);
        const int obl = contour(19, 500, 100, 600, 140);
        for (int e : {c, seg, rect, obl}) e_manip(e);
        (void)libre;
        bstate[BS_SUPPRIME_ELEMENT_LIMITE] = k.garde;
        bstate[BS_ALTITUDE] = k.alt;
        rstate[RS_ALTITUDE] = 8;
        const int first = dernier_elt() + 1;
        const int r = illim_2_lim(245, 0);
        EXPECT_EQ(r, 245);
        ASSERT_EQ(dernier_elt(), first + 9);
        const int kinds[] = {3278, 3279, 3270, 3271, 3272, 3273, 3274, 3275, 3276, 3277};
        const int sources[] = {c, c, rect, rect, rect, rect, obl, obl, obl, obl};
        for (int i = 0; i < 10; i++) {
            const auto h = record(first + i);
            EXPECT_EQ(h.ent[0], kinds[i]);
            EXPECT_EQ(std::abs(h.tri[0].p0), sources[i]);
            EXPECT_NE(l_exis(first + i), 0);
            const int npts = l_type(first + i) == 3 ? 3 : 2;
            for (int z = 0; z < npts; z++)
                EXPECT_EQ(coords(first + i)[3 * z + 2], k.alt ? 8 : (i < 2 ? 2 : 0)) << i;
        }
        const auto ac = coords(first + 2);
        EXPECT_EQ((std::vector<double>{ac[0], ac[1], ac[3], ac[4]}), (std::vector<double>{100, 100, 200, 100}))
            << "A to C";
        for (int e : {c, rect, obl}) EXPECT_EQ(valid_elt(e) != 0, k.garde == 0) << e;
        EXPECT_TRUE(valid_elt(seg));
        EXPECT_TRUE(valid_elt(libre));
        EXPECT_EQ(nofo_dmoins, 157);
        EXPECT_EQ(noel_dmoins, first);
        EXPECT_EQ(nofo_select, 0);
        for (int n = 12; !fin_elt(n); n++) a_manip(n);
        bstate[BS_ALTITUDE] = 0;
    }
}

// Nothing selected: 500 with the command's code kept for the selection; a selection without
// circle, rectangle or oblong: nothing made, the command's code.
TEST_F(LimCommand, NothingToCut)
{
    const int s = segment(0, 0, 0, 5, 5, 0);
    std::string before = state();
    EXPECT_EQ(illim_2_lim(245, 0), 500);
    EXPECT_EQ(nofo_select, 245);
    EXPECT_TRUE(state() == before);
    e_manip(s);
    const int last = dernier_elt();
    EXPECT_EQ(illim_2_lim(245, 0), 245);
    EXPECT_EQ(dernier_elt(), last);
    EXPECT_EQ(nofo_dmoins, 0);
}

// A run that fails: the pieces it wrote go, computed or not, and the sources it had deleted come
// back; no undo mark; the sources before the run are as they were. The failing contour cannot be
// read (no plane), first in the run or after a converted circle.
TEST_F(LimCommand, FailedRunRestoresEverything)
{
    for (bool apres_cercle : {false, true}) {
        const int last0 = dernier_elt();
        int c = -1;
        if (apres_cercle) {
            c = element(6, {50, 0, 0, 50, 0, 0, 40, 0, 0});
            e_manip(c);
        }
        const int rect = contour(9, 100, 100, 200, 150);
        e_plan(-1, rect);
        e_manip(rect);
        const auto before = empreintes(dernier_elt());
        nofo_dmoins = 0;
        const int first = dernier_elt() + 1;
        const int r = joue([&] { return illim_2_lim(245, 0); }, [&] { ferme_fenetre_erreur(); });
        EXPECT_EQ(r, 245);
        EXPECT_GT(dernier_elt(), first - 1) << "a piece was written";
        for (int n = first; !fin_elt(n); n++) EXPECT_FALSE(valid_elt(n)) << "piece " << n << " is gone";
        if (c >= 0) {
            EXPECT_TRUE(valid_elt(c)) << "the circle deleted by the run is back";
        }
        EXPECT_TRUE(valid_elt(rect));
        EXPECT_EQ(nofo_dmoins, 0);
        EXPECT_EQ(empreintes(first - 1), before) << "the elements before the run as they were";
        for (int n = last0 + 1; n < first; n++) a_manip(n);
    }
}

}  // namespace
