// Profile cycles: numbers reused as a cycle shrinks or grows, elements the user deleted, the head
// search, history deletion, and walks over damaged rings.
#include "ge_test.h"
#include "ge_cycles.h"

#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "ge_cyc.h"
#include "tk_lis.h"

#include <array>
#include <vector>

namespace {

using Seg = std::array<double, 6>;

// Builds cycles of unit segments through the geometry functions under test and reads them back
// from the database. The head holds the first segment itself, and its history link names the last
// element; each following link names the element stored before it, until the second names the
// head. A cycle of n segments thus uses n numbers, head included. Tests usually call tete once,
// then regenere as often as needed on the same head, comparing the numbers and coordinates that
// anneau and lu return.
class Cycle : public getest::Base {
protected:
    // A profile command's head: the command record with an empty ring.
    static int tete()
    {
        // The link must start at MAXELT_gen, the value for no element: the first regenere then
        // finds no old ring to take apart.
        const int h = aj_bdd_elt();
        cre_his(h);
        all_ent_his(2, h);
        e_ent_his(0, GE_CYCLE, h);
        e_ent_his(1, 1141, h);
        all_pnt_his(1, h);
        e_pnt_his(0, MAXELT_gen, h);
        return h;
    }
    // The dy argument shifts the whole chain, so a regeneration with another dy changes every
    // segment: seg(2, 7) runs from (2, 7) to (3, 7).
    static Seg seg(int i, double dy = 0) { return {double(i), dy, 0, double(i) + 1, dy, 0}; }
    static std::vector<Seg> segs(int n, double dy = 0)
    {
        std::vector<Seg> v;
        for (int i = 0; i < n; i++)
            v.push_back(seg(i, dy));
        return v;
    }
    // Re-executes the cycle of head h as a command does: the old ring taken apart, every segment
    // stored in order, the head linked to the last.
    static int regenere(int h, const std::vector<Seg>& s)
    {
        // The list li carries the old ring's numbers from the dismantling to the storing calls,
        // which take them up again; it must stay the same list for the whole loop and be freed
        // after it.
        LI li = Tli0;
        int fs = 0;
        EXPECT_EQ(ge_sup_liens_elts_geo(h, &li, &fs), 0);
        // Each storing call reads the previous element's number in no and leaves its own there, so
        // after the loop no is the last element, which the head must name.
        int no = h, err = 0;
        for (std::size_t i = 0; i < s.size() && err == 0; i++) {
            Seg e = s[i];
            // 1 marks the first segment, 2 the last, 0 those between. The first test wins for a
            // single segment, so it is stored as a first one and never as a last.
            const int debfin = i == 0 ? 1 : i + 1 == s.size() ? 2 : 0;
            err = ge_stock_elt_geo(debfin, &li, int(i), GE_CYCLE, 2, 3, 4, 0, 5, e.data(), &no);
        }
        // After a failure the head gets the empty link, so the ring reads as empty rather than
        // leading into a half-stored chain.
        e_pnt_his(0, err == 0 ? no : MAXELT_gen, h);
        Tlifree(&li);
        return err;
    }
    static int lien(int n) { return getest::lien_cycle(n); }
    // The ring from the head back to it: head, last, ..., second.
    static std::vector<int> anneau(int h)
    {
        // A negative link marks an element the user deleted: it is kept with its sign in the
        // result, while abs gives the number to continue from. The limit of 50 ends the walk on a
        // ring that never returns to the head.
        std::vector<int> v{h};
        for (int n = lien(h); n != MAXELT_gen && std::abs(n) != h && v.size() < 50; n = lien(std::abs(n)))
            v.push_back(n);
        return v;
    }
    static Seg lu(int n)
    {
        // Coordinates past the sixth are dropped and absent ones stay zero, so the result can be
        // compared directly with seg.
        const auto s = stored(n);
        Seg g{};
        for (std::size_t i = 0; i < 6 && i < s.size(); i++)
            g[i] = s[i];
        return g;
    }
};

// Five segments, then three, then five again on one head. The second and the last keep their
// numbers throughout; the elements between them are given up when the ring shrinks, and new ones
// are created when it grows.
TEST_F(Cycle, ShrinkingAndGrowingReuseTheNumbersInPlace)
{
    const int h = tete();
    ASSERT_EQ(regenere(h, segs(5)), 0);
    const auto r5 = anneau(h);  // head, last, 4th, 3rd, 2nd
    ASSERT_EQ(r5.size(), 5u);
    for (std::size_t i = 1; i < r5.size(); i++) {
        EXPECT_TRUE(valid_elt(r5[i]));
        EXPECT_EQ(l_type(r5[i]), 2);
        EXPECT_EQ(l_couche(r5[i]), 3);
        EXPECT_EQ(l_plan(r5[i]), 5);
        int k = 0;
        l_ent_his(0, &k, r5[i]);
        EXPECT_EQ(k, GE_CYCLE);
    }
    EXPECT_EQ(lu(h), seg(0));
    EXPECT_EQ(lu(r5[4]), seg(1));
    EXPECT_EQ(lu(r5[1]), seg(4));

    ASSERT_EQ(regenere(h, segs(3, 2)), 0);
    const auto r3 = anneau(h);
    ASSERT_EQ(r3.size(), 3u);
    EXPECT_EQ(r3[2], r5[4]) << "the second stays second";
    EXPECT_EQ(r3[1], r5[1]) << "the last stays last";
    EXPECT_FALSE(valid_elt(r5[2]));
    EXPECT_FALSE(valid_elt(r5[3]));
    EXPECT_EQ(lu(r3[1]), seg(2, 2));
    // The highest number before growing: anything above it is newly created, not one of the two
    // numbers freed by the shrinking.
    const int fin = dernier_elt();

    ASSERT_EQ(regenere(h, segs(5, 7)), 0);
    const auto g5 = anneau(h);
    ASSERT_EQ(g5.size(), 5u);
    EXPECT_EQ(g5[4], r3[2]);
    EXPECT_EQ(g5[1], r3[1]) << "the old last stays last";
    EXPECT_GT(g5[2], fin);
    EXPECT_GT(g5[3], fin);
    // The ring runs backwards after the head, so segment i sits at index 5 - i: segment 1 at index
    // 4, segment 4 at index 1.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(lu(g5[i == 0 ? 0 : 5 - i]), seg(i, 7));
}

// Regenerating must not undo the user's deletion while the geometry is the same, yet must show the
// element again, under its old number, once its coordinates differ.
TEST_F(Cycle, AnUnchangedDeletedElementStaysDeletedAChangedOneComesBack)
{
    const int h = tete();
    ASSERT_EQ(regenere(h, segs(4)), 0);
    const auto r = anneau(h);  // head, 4th, 3rd, 2nd
    sup_bdd_elt(r[3]);
    ASSERT_EQ(regenere(h, segs(4)), 0);
    EXPECT_EQ(anneau(h), (std::vector<int>{h, r[1], r[2], -r[3]}));
    EXPECT_FALSE(valid_elt(r[3]));

    auto moved = segs(4);
    // Only the start of the second segment moves, from y 0 to 0.5, which is enough to count as
    // changed.
    moved[1][1] = 0.5;
    ASSERT_EQ(regenere(h, moved), 0);
    EXPECT_EQ(anneau(h), r);
    EXPECT_TRUE(valid_elt(r[3]));
    EXPECT_EQ(lu(r[3]), moved[1]);
}

// With a single element the head is its own last, so its link names itself. Taking the ring apart
// then lists nothing and leaves the head valid.
TEST_F(Cycle, OneElementCycle)
{
    const int h = tete();
    ASSERT_EQ(regenere(h, segs(1)), 0);
    EXPECT_EQ(lien(h), h);
    int t = -1;
    EXPECT_EQ(ge_cherche_pere_cycle_geo(h, &t), 0);
    EXPECT_EQ(t, h);
    LI li = Tli0;
    // Starts at a value other than 0, so the check below proves that the call writes it.
    int fs = 7;
    EXPECT_EQ(ge_sup_liens_elts_geo(h, &li, &fs), 0);
    EXPECT_EQ(li.n, 0);
    EXPECT_EQ(fs, 0);
    EXPECT_TRUE(valid_elt(h));
    Tlifree(&li);
}

TEST_F(Cycle, HeadFoundFromEveryElementAndNotFromOthers)
{
    const int h = tete();
    ASSERT_EQ(regenere(h, segs(4)), 0);
    for (int e : anneau(h)) {
        int t = -1;
        EXPECT_EQ(ge_cherche_pere_cycle_geo(e, &t), 0) << e;
        EXPECT_EQ(t, h);
    }
    // Two ways of not belonging to a cycle: no history at all, and a history whose first entry is
    // another code. Both give 1 and set the result to MAXELT_gen.
    const int plain = element(2, {0, 0, 0, 1, 0, 0});
    const int other = element(2, {0, 0, 0, 1, 0, 0});
    cre_his(other);
    all_ent_his(3, other);
    e_ent_his(0, 2001, other);
    for (int e : {plain, other}) {
        int t = -1;
        EXPECT_EQ(ge_cherche_pere_cycle_geo(e, &t), 1);
        EXPECT_EQ(t, MAXELT_gen);
    }
}

TEST_F(Cycle, HistoryDeletionLeavesPlainGeometry)
{
    const int h = tete();
    ASSERT_EQ(regenere(h, segs(3)), 0);
    const auto r = anneau(h);
    // Called on the second element, not the head: the whole ring loses its history whichever
    // member is given, and the geometry remains.
    EXPECT_EQ(ge_sup_histo_cycle_geo(r[2]), 0);
    for (int e : r) {
        EXPECT_FALSE(tes_his(e));
        EXPECT_TRUE(valid_elt(e));
    }
    const int plain = element(2, {0, 0, 0, 1, 0, 0});
    EXPECT_EQ(ge_sup_histo_cycle_geo(plain), 1);

    const int vide = tete();
    EXPECT_EQ(ge_sup_histo_cycle_geo(vide), 0);
    EXPECT_TRUE(tes_his(vide)) << "an empty ring deletes nothing";
}

// Rings damaged in the file: the third element's link loops back to the last, names an element
// without a record, or lies past the table. Every walk ends there and leaves what lies beyond.
TEST_F(Cycle, WalksEndOnDamagedRings)
{
    for (int casse : {0, 1, 2}) {
        SCOPED_TRACE(casse);
        auto abime = [&](const std::vector<int>& r) {  // head, 4th, 3rd, 2nd
            const int cible = casse == 0 ? r[1] : casse == 1 ? element(2, {0, 0, 0, 1, 0, 0}) : MAXELT_gen + 5;
            // The third element is the one damaged, so the second still links straight to the head
            // while the last has to pass through the damage to reach it.
            e_pnt_his(0, cible, r[2]);
            return cible;
        };
        const int h = tete();
        ASSERT_EQ(regenere(h, segs(4)), 0);
        const auto r = anneau(h);
        abime(r);
        int t = -1;
        EXPECT_EQ(ge_cherche_pere_cycle_geo(r[3], &t), 0);
        EXPECT_EQ(t, h);
        EXPECT_EQ(ge_cherche_pere_cycle_geo(r[1], &t), 1) << "the last walks back into the damage";
        // Only has to return: a walk that followed the loop back to the last would never end here.
        ge_trace_geo(h, lien(h));
        EXPECT_EQ(ge_sup_histo_cycle_geo(h), 0);
        EXPECT_FALSE(tes_his(h));
        EXPECT_FALSE(tes_his(r[1]));
        EXPECT_FALSE(tes_his(r[2]));
        EXPECT_TRUE(tes_his(r[3])) << "beyond the damage nothing changes";

        // A fresh ring is needed, as the first one has just lost its history.
        const int h2 = tete();
        ASSERT_EQ(regenere(h2, segs(4)), 0);
        const auto q = anneau(h2);
        const int cible = abime(q);
        LI li = Tli0;
        int fs = 0;
        EXPECT_EQ(ge_sup_liens_elts_geo(h2, &li, &fs), 0);
        // The list holds the last and the third, in link order; the second lies behind the broken
        // link, so it is neither listed nor deleted.
        ASSERT_EQ(li.n, 2);
        EXPECT_EQ(li.l[0], q[1]);
        EXPECT_EQ(li.l[1], q[2]);
        EXPECT_TRUE(valid_elt(q[3]));
        // The element the bad link names is no part of the cycle, so taking the ring apart must
        // not delete it.
        if (casse == 1) {
            EXPECT_TRUE(valid_elt(cible));
        }
        Tlifree(&li);
    }
}

// Two elements carry the cycle code but link to each other, a to b and b to a. The search must
// notice it is going round and give 1, and the history deletion, finding no head, must change
// nothing.
TEST_F(Cycle, HeadSearchStopsOnALoopWithoutHead)
{
    const int a = aj_bdd_elt(), b = aj_bdd_elt();
    for (auto [e, l] : {std::pair{a, b}, std::pair{b, a}}) {
        cre_his(e);
        all_ent_his(3, e);
        e_ent_his(0, GE_CYCLE, e);
        all_pnt_his(1, e);
        e_pnt_his(0, l, e);
    }
    int t = -1;
    EXPECT_EQ(ge_cherche_pere_cycle_geo(a, &t), 1);
    EXPECT_EQ(t, MAXELT_gen);
    EXPECT_EQ(ge_sup_histo_cycle_geo(a), 1);
    EXPECT_TRUE(tes_his(a));
}

TEST_F(Cycle, AFullTableGivesSixAndKeepsWhatWasStored)
{
    const int h = tete();
    ASSERT_EQ(regenere(h, segs(2)), 0);
    // Uses up every free number, so that any further creation fails.
    while (aj_bdd_elt() > 0) {
    }
    const auto avant = anneau(h);
    const Seg s0 = lu(h), s1 = lu(avant[1]);
    // The head is rewritten in place, but the second of four segments needs a new number because
    // the only old one is kept for the last. Storing stops there with 6, and regenere empties the
    // head's link.
    EXPECT_EQ(regenere(h, segs(4, 3)), 6);
    EXPECT_EQ(lien(h), MAXELT_gen);
    EXPECT_EQ(lu(h), seg(0, 3));
    EXPECT_NE(lu(h), s0);
    EXPECT_EQ(lu(avant[1]), s1) << "the old last was not reached";
}

// The comparison gives 1 only for the same type, the same direction flag and coordinates within
// tolerance. A point gives 0 even against its own coordinates.
TEST_F(Cycle, GeometryTest)
{
    const int s = element(2, {0, 0, 0, 1, 0, 0});
    const int a = element(3, {1, 0, 0, 0, 1, 0, -1, 0, 0});
    e_sarc(a);
    const int p = element(1, {0, 0, 0});
    struct Cas {
        int elt, ityp, sarc;
        std::vector<double> c;
        int attendu;
    };
    // Half the tolerance still counts as equal; three times the tolerance, used in the other rows,
    // does not.
    const double t = 0.5 * tolC;
    for (const Cas& c : std::vector<Cas>{
             {s, 2, 0, {0, 0, 0, 1, 0, 0}, 1},
             {s, 2, 0, {t, 0, 0, 1, -t, 0}, 1},
             {s, 2, 0, {0, 0, 0, 1, 3 * tolC, 0}, 0},
             {s, 3, 0, {0, 0, 0, 1, 0, 0, 0, 0, 0}, 0},
             {a, 3, 1, {1, 0, 0, 0, 1, 0, -1, 0, 0}, 1},
             {a, 3, 0, {1, 0, 0, 0, 1, 0, -1, 0, 0}, 0},
             {a, 3, 1, {1, 0, 0, 0, 1, 0, -1, 0, 3 * tolC}, 0},
             {p, 1, 0, {0, 0, 0}, 0},
         }) {
        std::vector<double> e = c.c;
        // Pads each case to three points, so the buffer is as long as the arc comparison needs
        // even where a segment's six values were given.
        e.resize(9, 0);
        EXPECT_EQ(ge_test_elt_geo(c.elt, c.ityp, e.data(), c.sarc), c.attendu)
            << c.elt << " " << c.ityp;
    }
}

// One point, one line and one arc are stored in a single cycle, giving 3, 6 and 9 coordinates.
// Being read backwards, the ring has the arc at index 1 and the line at index 2.
TEST_F(Cycle, PointsLinesAndArcsKeepTheirPointCountAndDirection)
{
    const int h = tete();
    LI li = Tli0;
    int no = h;
    double p[9] = {1, 2, 3}, l[9] = {0, 0, 0, 4, 0, 0}, a[9] = {1, 0, 0, 0, 1, 0, -1, 0, 0};
    ASSERT_EQ(ge_stock_elt_geo(1, &li, 0, GE_CYCLE, 1, 0, 0, 0, 0, p, &no), 0);
    ASSERT_EQ(ge_stock_elt_geo(0, &li, 1, GE_CYCLE, 2, 0, 0, 0, 0, l, &no), 0);
    ASSERT_EQ(ge_stock_elt_geo(2, &li, 2, GE_CYCLE, 3, 0, 0, 1, 0, a, &no), 0);
    e_pnt_his(0, no, h);
    const auto r = anneau(h);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(stored(h).size(), 3u);
    EXPECT_EQ(stored(r[2]).size(), 6u);
    EXPECT_EQ(stored(r[1]).size(), 9u);
    EXPECT_TRUE(l_sarc(r[1]));
    EXPECT_FALSE(l_sarc(r[2]));
    int f = 0;
    l_ent_his(1, &f, h);
    EXPECT_EQ(f, 1141) << "the head keeps its command record";
}

}  // namespace

#include "ge_scene.h"

namespace {

// Adds pixel counting to the scene, so a test can tell which horizontal segment was really drawn.
// Three rows are summed so that a line landing one pixel off still counts.
class CycleScreen : public getest::Scene {
protected:
    // Lit pixels of the rows around y (user units, bottom-up) of the window.
    int rangee(int y) { return ligne(y - 1) + ligne(y) + ligne(y + 1); }
    int ligne(int y)
    {
        XWindowAttributes a{};
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        const auto im = grab(fen_);
        if (im.empty())
            return 0;
        // The top left pixel serves as the background colour, so nothing may be drawn there.
        const unsigned long fond = im[0];
        int k = 0;
        // Image rows run from the top, user y from the bottom: in a window 200 high, y 40 is row
        // 159. A row outside the window counts 0.
        const int yd = a.height - 1 - y;
        for (int x = 0; x < a.width && yd >= 0 && yd < a.height; x++)
            k += im[std::size_t(yd) * std::size_t(a.width) + std::size_t(x)] != fond;
        return k;
    }
};

// The ring is drawn from the head's link round to the head; an element the user deleted is not.
TEST_F(CycleScreen, DrawsTheLiveElementsOfTheRing)
{
    const int h = aj_bdd_elt();
    e_exis(h);
    e_visu(h);
    cre_his(h);
    all_ent_his(2, h);
    e_ent_his(0, GE_CYCLE, h);
    e_ent_his(1, 1141, h);
    LI li = Tli0;
    int no = h;
    const int ys[4] = {40, 80, 120, 160};
    for (int i = 0; i < 4; i++) {
        double e[9] = {20, double(ys[i]), 0, 300, double(ys[i]), 0, 0, 0, 0};
        ASSERT_EQ(ge_stock_elt_geo(i == 0 ? 1 : i == 3 ? 2 : 0, &li, i, GE_CYCLE, 2, 0, 3, 0, 0, e, &no), 0);
        e_visu(no);
    }
    all_pnt_his(1, h);
    e_pnt_his(0, no, h);
    int troisieme = MAXELT_gen;
    // The last element's link names the one stored before it, here the third, at y 120.
    l_pnt_his(0, &troisieme, no);
    sup_bdd_elt(troisieme);
    settle();
    // Storing alone must draw nothing; otherwise the counts after the drawing call would prove
    // nothing about it.
    for (int y : ys)
        ASSERT_EQ(rangee(y), 0) << "nothing drawn yet at " << y;
    const int vide = allumes(fen_);
    ASSERT_EQ(ge_trace_geo(h, no), 0);
    settle();
    // Three live segments of about 280 pixels give some 840, so 600 leaves room for rounding at
    // the ends but fails if one of them is absent.
    EXPECT_GT(allumes(fen_), vide + 600);
    EXPECT_GT(rangee(40), 200);
    EXPECT_GT(rangee(80), 200);
    EXPECT_EQ(rangee(120), 0) << "the deleted third";
    EXPECT_GT(rangee(160), 200);
}

}  // namespace
