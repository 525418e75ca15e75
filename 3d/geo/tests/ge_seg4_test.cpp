// Segment joins and stretched elements: their records, their recomputation when the sources
// move, the failures that leave the database as it was, and the undo of a join.
#include "ge_screen.h"

#include "ba_dmo.h"
#include "bd_cpy.h"
#include "ge_seg41.h"
#include "ge_seg42.h"

namespace {

using getest::coords;
using getest::record;

constexpr int NOFO = 777;

void pose(int n, std::vector<double> p) { e_tabfca(1, (int32_t)p.size(), p.data(), n); }

class Join : public getest::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        nofo_dapp = nofo_dmoins = f_dmoins = noel_dmoins = 0;
        istate[IS_ELEMENT_SUITE] = MAXELT_gen;
    }
    static bool supprime(int e) { return !valid_elt(e); }
};

TEST_F(Join, ExtremityCodesBecomeEnds)
{
    const struct {
        int code, fin;
    } cas[] = {{2, 1}, {1, 0}, {0, 0}, {3, 0}, {4999, 0}, {5000, 1}, {7000, 1}, {-1, 0}};
    for (const auto& c : cas) EXPECT_EQ(encode_modificateur_segment(c.code), c.fin) << c.code;
}

// The L join: each segment reaches the meeting; the meeting beyond an end moves that end, on the
// segment it moves the stored end; the sources stay, deleted, as the joins' references.
TEST_F(Join, LJoinMeetsAtTheIntersection)
{
    const int a = segment(0, 0, 0, 10, 0, 0), b = segment(12, -5, 0, 12, 5, 0);
    const int last = dernier_elt();
    ASSERT_EQ(appel_executable_raclseggeom(0, NOFO, a, 2, b, 1, 1), 0);
    const int A = last + 1, B = last + 2;
    EXPECT_TRUE(fin_elt(B + 1));
    EXPECT_EQ(coords(A), (std::vector<double>{0, 0, 0, 12, 0, 0}));
    EXPECT_EQ(coords(B), (std::vector<double>{12, 0, 0, 12, 5, 0}));
    EXPECT_TRUE(supprime(a));
    EXPECT_TRUE(supprime(b));
    EXPECT_FALSE(supprime(A));
    EXPECT_EQ(l_type(A), 2);
    const auto h = record(A);
    EXPECT_EQ(h.ent, (std::vector<int>{30510, 30510, 0}));
    ASSERT_EQ(h.pnt.size(), 2u);
    EXPECT_EQ(std::abs(h.pnt[0]), a);
    EXPECT_EQ(std::abs(h.pnt[1]), b);
    EXPECT_EQ(h.mod, (std::vector<int>{1, 0}));
    EXPECT_EQ(record(B).mod, (std::vector<int>{0, 1}));
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, A);
}

// The T join onto a line; the meeting on the segment moves the end the code names.
TEST_F(Join, TJoinOntoALine)
{
    const struct {
        int code;
        std::vector<double> attendu;
    } cas[] = {{1, {4, 0, 0, 10, 0, 0}}, {2, {0, 0, 0, 4, 0, 0}}, {5000, {0, 0, 0, 4, 0, 0}}};
    for (const auto& c : cas) {
        const int a = segment(0, 0, 0, 10, 0, 0);
        const int d = element(5, {4, -1, 0, 4, 1, 0});
        const int last = dernier_elt();
        ASSERT_EQ(appel_executable_ractseggeom(0, NOFO, a, c.code, d, 0, 0), 0) << c.code;
        EXPECT_TRUE(fin_elt(last + 2));
        EXPECT_EQ(coords(last + 1), c.attendu) << c.code;
        EXPECT_TRUE(supprime(a));
        EXPECT_FALSE(supprime(d)) << "the element joined to stays";
        EXPECT_EQ(nofo_dmoins, 0) << "no undo without the report flag";
    }
}

// Segments that never meet: the joins made are deleted, the sources kept; after the compaction
// the database is byte for byte as before.
TEST_F(Join, FailureLeavesTheDatabaseAsItWas)
{
    const int a = segment(0, 0, 0, 10, 0, 0), b = segment(0, 3, 0, 10, 3, 0);
    const int d = element(5, {0, 5, 0, 1, 5, 0});
    const std::string before = state();
    EXPECT_NE(appel_executable_raclseggeom(0, NOFO, a, 2, b, 1, 0), 0);
    EXPECT_FALSE(supprime(a) || supprime(b));
    EXPECT_TRUE(supprime(dernier_elt())) << "the join made is deleted";
    compact_elt();
    EXPECT_TRUE(state() == before);
    EXPECT_NE(appel_executable_ractseggeom(0, NOFO, a, 2, d, 0, 0), 0);
    EXPECT_FALSE(supprime(a) || supprime(d));
    compact_elt();
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(nofo_dmoins, 0);
}

// A full table: 6, nothing written, nothing deleted.
class JoinFull : public Join {
protected:
    std::string limits() const override { return "MAXELT 16\n"; }
};

TEST_F(JoinFull, NoRoomChangesNothing)
{
    const int a = segment(0, 0, 0, 10, 0, 0), b = segment(12, -5, 0, 12, 5, 0);
    while (aj_bdd_elt() > 0) {
    }
    const std::string before = state();
    int e = 3;
    EXPECT_EQ(ecrit_raclseggeom(1, 0, a, 1, b, 0, &e), 6);
    EXPECT_EQ(e, MAXELT_gen);
    EXPECT_EQ(appel_executable_raclseggeom(0, NOFO, a, 2, b, 1, 0), 6);
    EXPECT_TRUE(state() == before);
}

// The undo of a join removes the joins and gives both joined segments back.
TEST_F(Join, UndoGivesTheSegmentsBack)
{
    const int a = segment(0, 0, 0, 10, 0, 0), b = segment(12, -5, 0, 12, 5, 0);
    const std::string before = state();
    ASSERT_EQ(appel_executable_raclseggeom(0, NOFO, a, 2, b, 1, 1), 0);
    EXPECT_TRUE(supprime(a) && supprime(b));
    EXPECT_EQ(traite_dmoins(36, 0), NOFO);
    EXPECT_FALSE(supprime(a));
    EXPECT_FALSE(supprime(b));
    EXPECT_EQ(coords(a), (std::vector<double>{0, 0, 0, 10, 0, 0}));
    EXPECT_EQ(coords(b), (std::vector<double>{12, -5, 0, 12, 5, 0}));
    EXPECT_TRUE(fin_elt(b + 1));
    EXPECT_TRUE(state() == before);
}

// Re-execution follows the sources; a source without existence fails with 158 and the join,
// marked not existing, keeps its last geometry; without a record 119.
TEST_F(Join, ReexecutionFollowsTheSources)
{
    const int a = segment(0, 0, 0, 10, 0, 0), b = segment(12, -5, 0, 12, 5, 0);
    const int last = dernier_elt();
    ASSERT_EQ(appel_executable_raclseggeom(0, NOFO, a, 2, b, 1, 0), 0);
    const int A = last + 1, B = last + 2;
    pose(b, {20, -5, 0, 20, 5, 0});
    EXPECT_EQ(exec_raclseggeom(0, A), 0);
    EXPECT_EQ(exec_raclseggeom(0, B), 0);
    EXPECT_EQ(coords(A), (std::vector<double>{0, 0, 0, 20, 0, 0}));
    EXPECT_EQ(coords(B), (std::vector<double>{20, 0, 0, 20, 5, 0}));
    pose(a, {0, 2, 0, 30, 2, 0});
    EXPECT_EQ(exec_raclseggeom(0, B), 0);
    EXPECT_EQ(coords(B), (std::vector<double>{20, 2, 0, 20, 5, 0})) << "the meeting on b moves its stored start";
    a_exis(b);
    EXPECT_EQ(exec_raclseggeom(0, A), 158);
    EXPECT_FALSE(l_exis(A));
    EXPECT_EQ(coords(A), (std::vector<double>{0, 0, 0, 20, 0, 0}));
    e_exis(b);
    EXPECT_EQ(exec_raclseggeom(0, A), 0);
    EXPECT_TRUE(l_exis(A));
    EXPECT_EQ(coords(A), (std::vector<double>{0, 2, 0, 20, 2, 0}));
    EXPECT_EQ(exec_raclseggeom(0, a), 119);
}

class Stretch : public getest::Screen {};

int etire(int source, int mode, int vecteur)
{
    TRIPLET t;
    init_triplet(&t);
    t.p0 = source, t.m0 = mode, t.p1 = vecteur;
    int e = MAXELT_gen;
    EXPECT_EQ(ecrit_stretchinggeom(1, 7, t, &e), 0);
    return e;
}

TEST_F(Stretch, RecordAndModes)
{
    const int v = segment(0, 0, 0, 0, 5, 0);
    const struct {
        int mode;
        std::vector<double> attendu;
    } cas[] = {{1, {0, 5, 0, 10, 0, 0}}, {2, {0, 0, 0, 10, 5, 0}}, {3, {0, 5, 0, 10, 5, 0}}, {4, {0, 0, 0, 10, 0, 0}}, {0, {0, 0, 0, 10, 0, 0}}};
    for (const auto& c : cas) {
        const int s = segment(0, 0, 0, 10, 0, 0);
        e_couche(6, s);
        const int e = etire(s, c.mode, v);
        const auto h = record(e);
        EXPECT_EQ(h.ent, (std::vector<int>{7, 273}));
        EXPECT_EQ(h.pnt, (std::vector<int>{s, v}));
        EXPECT_EQ(h.mod, (std::vector<int>{c.mode}));
        EXPECT_EQ(l_couche(e), 6) << "a copy of the source";
        EXPECT_EQ(exec_stretchinggeom(0, e), 0);
        EXPECT_EQ(coords(e), c.attendu) << c.mode;
        EXPECT_TRUE(l_exis(e));
    }
}

// Points, arcs, full circles and arcs and circles through three points in space move whole,
// whatever the mode: every point they hold is translated.
TEST_F(Stretch, WholeElementsAreTranslated)
{
    const int v = segment(1, 1, 0, 3, 4, 1);
    const struct {
        int type;
        std::vector<double> fca;
    } cas[] = {
        {1, {1, 2, 3}},
        {3, {1, 0, 0, 0, 1, 0, 0, 0, 0}},
        {6, {1, 0, 0, 1, 0, 0, 0, 0, 0}},
        {63, {1, 0, 0, 0, 1, 0, -1, 0, 0}},
        {66, {1, 0, 0, 0, 1, 0, -1, 0, 0}},
    };
    for (int mode : {1, 2, 3}) {
        for (const auto& c : cas) {
            const int s = element(c.type, c.fca);
            const int e = etire(s, mode, v);
            ASSERT_EQ(exec_stretchinggeom(0, e), 0) << c.type;
            std::vector<double> attendu = c.fca;
            for (size_t i = 0; i < attendu.size(); i++) attendu[i] += (i % 3 == 0 ? 2 : i % 3 == 1 ? 3 : 1);
            EXPECT_EQ(coords(e), attendu) << "type " << c.type << " mode " << mode;
        }
    }
}

// The reference record form is read before the element references when both are there; the
// vector moving moves the stretched end again.
TEST_F(Stretch, ReferenceRecordFirstAndVectorFollows)
{
    const int v = segment(0, 0, 0, 0, 5, 0), w = segment(0, 0, 0, 2, 0, 0);
    const int s = segment(0, 0, 0, 10, 0, 0);
    const int e = etire(s, 1, v);
    all_tri_his(1, e);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = s, t.m0 = 2, t.p1 = w;
    e_tri_his(0, t, e);
    ASSERT_EQ(exec_stretchinggeom(0, e), 0);
    EXPECT_EQ(coords(e), (std::vector<double>{0, 0, 0, 12, 0, 0}));
    pose(w, {0, 0, 0, 0, 0, 3});
    ASSERT_EQ(exec_stretchinggeom(0, e), 0);
    EXPECT_EQ(coords(e), (std::vector<double>{0, 0, 0, 10, 0, 3}));
}

// A source without existence: 158, the element refreshed from the source and marked not
// existing; 119 without record; 6 on a full table.
TEST_F(Stretch, Failures)
{
    const int v = segment(0, 0, 0, 0, 5, 0);
    const int s = segment(0, 0, 0, 10, 0, 0);
    const int e = etire(s, 3, v);
    ASSERT_EQ(exec_stretchinggeom(0, e), 0);
    pose(s, {1, 1, 0, 2, 2, 0});
    a_exis(s);
    EXPECT_EQ(exec_stretchinggeom(0, e), 158);
    EXPECT_FALSE(l_exis(e));
    EXPECT_EQ(coords(e), (std::vector<double>{1, 1, 0, 2, 2, 0}));
    EXPECT_EQ(exec_stretchinggeom(0, v), 119);
    e_exis(s);
    EXPECT_EQ(exec_stretchinggeom(0, e), 0);
    EXPECT_TRUE(l_exis(e));
}

class StretchFull : public getest::Screen {
protected:
    std::string limits() const override { return "MAXELT 14\n"; }
};

TEST_F(StretchFull, NoRoom)
{
    const int s = segment(0, 0, 0, 10, 0, 0);
    while (aj_bdd_elt() > 0) {
    }
    const std::string before = state();
    TRIPLET t;
    init_triplet(&t);
    t.p0 = s, t.m0 = 1, t.p1 = s;
    int e = 3;
    EXPECT_EQ(ecrit_stretchinggeom(1, 7, t, &e), 6);
    EXPECT_EQ(e, MAXELT_gen);
    EXPECT_TRUE(state() == before);
}

}  // namespace
