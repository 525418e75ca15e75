// The re-pass command on the shared X server, driven by clicks: passes between extremities, at a
// crossing picked on a second element and along a chain, the direction of a re-passed circle,
// ignored picks, a new start, taking the last pass back (the element numbers the dialogue holds
// follow the compaction), and the hatching variant that deletes nothing.
#include "ge_repm.h"

#include "ap_cmd.h"
#include "ge_rep.h"

namespace {

using getest::coords;
using getest::record;

class RepCommand : public getest::CommandScreen {
protected:
    static void expect_pts(int n, std::vector<double> want, const char* what)
    {
        const auto p = coords(n);
        ASSERT_GE(p.size(), want.size()) << what;
        for (size_t k = 0; k < want.size(); k++) EXPECT_NEAR(p[k], want[k], 1e-7) << what << " value " << k;
    }
};

// A segment re-passed between its two extremities: the start picked again and a pick on nothing
// are ignored; the pass is 3366 over the same points, the segment deleted (undo 157 on the new
// one), the new segment drawn; Escape ends the dialogue with 0.
TEST_F(RepCommand, SegmentBetweenItsExtremities)
{
    const auto fond = grab(fen_);
    const int s = segment(100, 200, 0, 400, 200, 0);
    const int r = joue([&] { return repassage(241, 0); }, [&] {
        clique_u(109, 100, 200);
        clique_u(111, 100, 200);
        clique_u(111, 250, 330);
        clique_u(111, 400, 200);
        echap(111);
    });
    EXPECT_EQ(r, 0);
    ASSERT_EQ(dernier_elt(), s + 1);
    const int n = s + 1;
    const auto h = record(n);
    EXPECT_EQ(h.ent, (std::vector<int>{3366, 242, 3}));
    EXPECT_EQ(std::abs(h.tri[0].p0), s);
    EXPECT_EQ((std::vector<int>{std::abs(h.tri[1].p0), h.tri[1].m0, std::abs(h.tri[2].p0), h.tri[2].m0}),
              (std::vector<int>{s, 1, s, 2}));
    EXPECT_EQ(l_type(n), 2);
    expect_pts(n, {100, 200, 0, 400, 200, 0}, "the new segment");
    EXPECT_FALSE(valid_elt(s));
    EXPECT_TRUE(valid_elt(n));
    EXPECT_EQ(nofo_dmoins, 157);
    EXPECT_EQ(noel_dmoins, n);
    settle();
    EXPECT_TRUE(change(fond, grab(fen_), 250, 200)) << "the new segment is drawn";
    screenshot("repass_segment");
}

// A chain: from the start of s1 a plain pick on s2 ends the pass at their crossing (3365); the
// next pass runs along s2 from that crossing to s2's end (3356). Back then takes the second pass
// back: its element goes and s2 comes back; the compaction removes a deleted element below them,
// so that every element moves down by one.
TEST_F(RepCommand, ChainAndTakeBack)
{
    const int junk = segment(10, 10, 0, 20, 10, 0);
    const int s1 = segment(100, 100, 0, 300, 100, 0);
    const int s2 = segment(300, 100, 0, 300, 300, 0);
    sup_bdd_elt(junk);
    const int r = joue([&] { return repassage(241, 0); }, [&] {
        clique_u(109, 100, 100);
        clique_u(111, 300, 200);
        clique_u(111, 300, 300);
        retour();
        clique_u(111, 300, 250);
        echap(111);
    });
    EXPECT_EQ(r, 0);
    // After the take-back everything moved down by one: s1 and s2, the first pass.
    const int t1 = s1 - 1, t2 = s2 - 1;
    expect_pts(t1, {100, 100, 0, 300, 100, 0}, "s1 renumbered");
    expect_pts(t2, {300, 100, 0, 300, 300, 0}, "s2 renumbered");
    EXPECT_FALSE(valid_elt(t1)) << "s1 stays re-passed";
    EXPECT_TRUE(valid_elt(t2)) << "s2 came back with the take-back";
    const int first = t2 + 1;
    auto h = record(first);
    EXPECT_EQ(h.ent, (std::vector<int>{3365, 242, 3}));
    EXPECT_EQ(std::abs(h.tri[0].p0), t1);
    EXPECT_EQ((std::vector<int>{std::abs(h.tri[2].p0), std::abs(h.tri[2].p1)}), (std::vector<int>{t1, t2}));
    expect_pts(first, {100, 100, 0, 300, 100, 0}, "first pass");
    // The pick on s2 after the take-back only chose the direction: nothing else was made.
    for (int n = first + 1; !fin_elt(n); n++) EXPECT_FALSE(valid_elt(n)) << n;
}

// The same chain, the second pass taken back and made again to s2's end: it lies on s2 (its
// renumbered self) from the crossing; the record names s2 by its new number.
TEST_F(RepCommand, PassAfterTakeBackUsesTheRenumberedElements)
{
    const int junk = segment(10, 10, 0, 20, 10, 0);
    const int s1 = segment(100, 100, 0, 300, 100, 0);
    const int s2 = segment(300, 100, 0, 300, 300, 0);
    sup_bdd_elt(junk);
    const int r = joue([&] { return repassage(241, 0); }, [&] {
        clique_u(109, 100, 100);
        clique_u(111, 300, 200);
        clique_u(111, 300, 300);
        retour();
        clique_u(111, 300, 300);
        echap(111);
    });
    EXPECT_EQ(r, 0);
    const int t1 = s1 - 1, t2 = s2 - 1;
    expect_pts(t2, {300, 100, 0, 300, 300, 0}, "s2 renumbered");
    EXPECT_FALSE(valid_elt(t2)) << "s2 re-passed again";
    int last = -1;
    for (int n = t2 + 1; !fin_elt(n); n++)
        if (valid_elt(n)) last = n;
    ASSERT_GT(last, t2);
    const auto h = record(last);
    EXPECT_EQ(h.ent, (std::vector<int>{3356, 242, 3}));
    EXPECT_EQ(std::abs(h.tri[0].p0), t2);
    EXPECT_EQ((std::vector<int>{std::abs(h.tri[1].p0), std::abs(h.tri[1].p1)}), (std::vector<int>{t1, t2}));
    expect_pts(last, {300, 100, 0, 300, 300, 0}, "second pass");
}

// A circle from its first point: a pick on the circle above the start turns counter-clockwise
// (bstate 2 = 1), below clockwise (0); a plain pick on a line ends the pass at the crossing
// nearest the pick; the arc (3365) keeps the circle's centre, the circle stays.
TEST_F(RepCommand, CircleDirectionFromThePick)
{
    const int c = element(6, {400, 200, 0, 400, 200, 0, 300, 200, 0});
    const int l = element(5, {250, 0, 0, 250, 400, 0});
    const double yc = 200 + std::sqrt(100.0 * 100 - 50 * 50);
    struct Case {
        double py;
        int sens;
    } cases[] = {{300, 1}, {100, 0}};
    for (const Case& k : cases) {
        const int last = dernier_elt();
        const int r = joue([&] { return repassage(241, 0); }, [&] {
            clique_u(109, 400, 200);
            clique_u(111, 300, k.py);
            clique_u(111, 250, 380);
            echap(111);
        });
        EXPECT_EQ(r, 0);
        EXPECT_EQ(bstate[BS_HORAIRE], k.sens);
        ASSERT_EQ(dernier_elt(), last + 1);
        const int n = last + 1;
        EXPECT_EQ(record(n).ent[0], 3365);
        EXPECT_EQ(l_type(n), 3);
        EXPECT_EQ(l_sarc(n) != 0, k.sens == 1);
        if (k.sens)
            expect_pts(n, {400, 200, 0, 250, yc, 0, 300, 200, 0}, "counter-clockwise from the start");
        else
            expect_pts(n, {250, yc, 0, 400, 200, 0, 300, 200, 0}, "stored from the crossing");
        EXPECT_TRUE(valid_elt(c)) << "the circle stays";
        EXPECT_TRUE(valid_elt(l));
        EXPECT_EQ(nofo_dmoins, 150);
    }
}

// An extremity of an element that does not carry the start becomes the new start; the pass then
// runs on that element.
TEST_F(RepCommand, PointOffTheSupportIsTheNewStart)
{
    const int s = segment(100, 100, 0, 300, 100, 0);
    const int t = segment(100, 300, 0, 400, 300, 0);
    const int r = joue([&] { return repassage(241, 0); }, [&] {
        clique_u(109, 100, 100);
        clique_u(111, 400, 300);
        clique_u(111, 100, 300);
        echap(111);
    });
    EXPECT_EQ(r, 0);
    ASSERT_EQ(dernier_elt(), t + 1);
    const auto h = record(t + 1);
    EXPECT_EQ(h.ent[0], 3366);
    EXPECT_EQ(std::abs(h.tri[0].p0), t);
    expect_pts(t + 1, {400, 300, 0, 100, 300, 0}, "on the second segment");
    EXPECT_TRUE(valid_elt(s));
    EXPECT_FALSE(valid_elt(t));
}

// Under the hatching code 30522 the re-passed segment stays, and taking the pass back deletes
// only the new element, without compacting the table.
TEST_F(RepCommand, HatchingVariantDeletesNothing)
{
    const int junk = segment(10, 10, 0, 20, 10, 0);
    const int s = segment(100, 200, 0, 400, 200, 0);
    sup_bdd_elt(junk);
    const int r = joue([&] { return repassage(30522, 0); }, [&] {
        clique_u(109, 100, 200);
        clique_u(111, 400, 200);
        retour();
        echap(111);
    });
    EXPECT_EQ(r, 0);
    ASSERT_EQ(dernier_elt(), s + 1) << "no compaction";
    EXPECT_TRUE(valid_elt(s));
    EXPECT_FALSE(valid_elt(s + 1));
    EXPECT_FALSE(valid_elt(junk));
}

// A pass whose recomputation fails (the segment's plane cannot be read): the new element deleted, the segment kept, no undo mark; the dialogue waits for another end. Back before
// any pass returns to the start prompt: the next start is taken there.
TEST_F(RepCommand, FailedPassAndBackToTheStart)
{
    const int s = segment(100, 200, 0, 400, 200, 0);
    e_plan(-1, s);
    const int t = segment(100, 300, 0, 400, 300, 0);
    const auto before = empreintes(t);
    int r = joue([&] { return repassage(241, 0); }, [&] {
        clique_u(109, 100, 200);
        clique_u(111, 400, 200);
        echap(111);
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(empreintes(t), before) << "both segments as they were";
    for (int n = t + 1; !fin_elt(n); n++) EXPECT_FALSE(valid_elt(n)) << n;
    EXPECT_EQ(nofo_dmoins, 0);
    const int last = dernier_elt();
    r = joue([&] { return repassage(241, 0); }, [&] {
        clique_u(109, 100, 300);
        retour();
        clique_u(109, 400, 300);
        clique_u(111, 100, 300);
        echap(111);
    });
    EXPECT_EQ(r, 0);
    ASSERT_EQ(dernier_elt(), last + 1);
    EXPECT_EQ(record(last + 1).ent[0], 3366);
    expect_pts(last + 1, {400, 300, 0, 100, 300, 0}, "from the start given after back");
}

// The direction of an arc from a pick, table of cases; a pick on the line through the start and
// the centre decides nothing.
TEST_F(RepCommand, DirectionOfAnArc)
{
    double pm[3] = {10, 0, 0}, pc[3] = {0, 0, 0};
    struct Case {
        double x, y;
        int avant, apres;
    } cases[] = {{0, 10, 0, 1}, {0, -10, 1, 0}, {20, 0, 1, 1}, {-20, 0, 0, 0}, {0, 0, 1, 1}};
    for (const Case& k : cases) {
        bstate[BS_HORAIRE] = k.avant;
        EXPECT_EQ(trouve_sens_arc(pm, pc, k.x, k.y, 0, 0), 0);
        EXPECT_EQ(bstate[BS_HORAIRE], k.apres) << k.x << " " << k.y;
    }
    double e[9];
    int plan = -1, t = 100;
    const int s = segment(1, 2, 3, 4, 5, 6);
    e_plan(2, s);
    trouve_typemire_rep(s, e, &plan, &t);
    EXPECT_EQ(t, 141);
    EXPECT_EQ(plan, 2);
    EXPECT_EQ(e[4], 5);
    const int c = element(6, {1, 0, 0, 1, 0, 0, 0, 0, 0});
    trouve_typemire_rep(c, e, &plan, &t);
    EXPECT_EQ(t, 140);
    t = 7;
    trouve_typemire_rep(point(1, 1, 1), e, &plan, &t);
    EXPECT_EQ(t, 7);
}

}  // namespace
