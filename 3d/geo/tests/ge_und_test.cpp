// Undo of creations and deletions through the real undo command: the mark recorded as a command
// records it, the undo code run by the dispatcher, the database compacted; what the database
// holds afterwards against what it held before the change.
#include "ge_screen.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_trc.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "bd_cpy.h"
#include "bd_elr.h"
#include "ge_und.h"
#include "io_fer.h"
#include "io_fic.h"

namespace {

using getest::record;

constexpr int COMMANDE = 777;

class Undo : public getest::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        nofo_dapp = nofo_dmoins = f_dmoins = noel_dmoins = 0;
        istate[IS_ELEMENT_SUITE] = MAXELT_gen;
    }
    // The change's undo as a command records it, then the undo command; its answer.
    int annule(int code, int mark)
    {
        prep_dmoins(COMMANDE, code, fen_, mark);
        return traite_dmoins(36, 0);
    }
    // A created element with a record of kind k whose first reference names a (and b).
    static int cree(int k, int a, int b = -1, int code = 0)
    {
        const int e = segment(0, 0, 0, 1, 1, 0);
        EXPECT_TRUE(cre_his(e));
        all_ent_his(3, e);
        e_ent_his(0, k, e);
        e_ent_his(1, code, e);
        e_ent_his(2, 1, e);
        all_tri_his(1, e);
        TRIPLET t;
        init_triplet(&t);
        if (a >= 0) t.p0 = a;
        if (b >= 0) t.p1 = b;
        e_tri_his(0, t, e);
        return e;
    }
    static void reference_pnt(int e, std::vector<int> refs)
    {
        all_pnt_his((int32_t)refs.size(), e);
        for (size_t i = 0; i < refs.size(); i++) e_pnt_his((int)i, refs[i], e);
    }
};

// The creation's undo: every element made since the mark is erased and removed, the database is
// as before the change, and the point the first one was built on becomes the current element.
TEST_F(Undo, CreationOfTwoElements)
{
    const int p = point(1, 2, 0);
    const std::string before = state();
    const int a = cree(1020, p), b = cree(1020, p);
    istate[IS_ELEMENT_SUITE] = b;
    EXPECT_EQ(annule(150, a), COMMANDE);
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(istate[IS_ELEMENT_SUITE], p);
    EXPECT_EQ(istate[IS_MODIF_SUITE], 1);
    EXPECT_EQ(noel_dmoins, 0);
    EXPECT_EQ(nofo_dmoins, 0);
}

// A change that created nothing: whatever the code, nothing is removed or restored (151 restores
// the element at the mark itself, and reports that there is none).
TEST_F(Undo, NothingCreatedNothingChanges)
{
    point(1, 2, 0);
    segment(0, 0, 0, 3, 3, 0);
    const std::string before = state();
    for (int code = 150; code <= 166; code++) {
        if (code == 151) continue;
        EXPECT_EQ(annule(code, dernier_elt() + 1), COMMANDE) << code;
        EXPECT_TRUE(state() == before) << code;
    }
}

// Each code that restores what the change removed, from a change of its own kind: the state the
// database had before the change comes back.
TEST_F(Undo, EachCodeRestoresWhatTheChangeRemoved)
{
    using V = std::vector<int>;
    auto tri = [](int m, std::vector<std::pair<int, int>> refs) {
        all_tri_his((int32_t)refs.size(), m);
        for (size_t i = 0; i < refs.size(); i++) {
            TRIPLET t;
            init_triplet(&t);
            if (refs[i].first >= 0) t.p0 = refs[i].first;
            if (refs[i].second >= 0) t.p1 = refs[i].second;
            e_tri_his((int)i, t, m);
        }
    };
    struct Case {
        int code;
        const char* what;
        int before_count;  // elements that exist before the change
        // Makes the change on them and gives the mark.
        std::function<int(const V&)> change;
    } cases[] = {
        {151, "a deleted element", 1, [](const V& e) {
             sup_bdd_elt(e[0]);
             return e[0];
         }},
        {153, "a loop: the second piece's first reference", 1, [](const V& e) {
             sup_bdd_elt(e[0]);
             const int m = cree(30000, -1, -1, 221);
             cree(30000, e[0], -1, 221);
             return m;
         }},
        {157, "limited to unlimited", 1, [](const V& e) {
             sup_bdd_elt(e[0]);
             return cree(40000, e[0]);
         }},
        {158, "a broken polygon", 4, [](const V& e) {
             for (int x : e) sup_bdd_elt(x);
             const int m = cree(29600, e[2], e[3]);
             reference_pnt(m, {e[0], e[1]});
             return m;
         }},
        {159, "first references of every created element", 2, [](const V& e) {
             sup_bdd_elt(e[0]);
             sup_bdd_elt(e[1]);
             const int m = cree(40000, e[0]);
             cree(40000, e[1]);
             return m;
         }},
        {162, "joined curves", 2, [](const V& e) {
             sup_bdd_elt(e[0]);
             sup_bdd_elt(e[1]);
             return cree(50000, e[0], e[1]);
         }},
        {166, "a parallel profile", 1, [](const V& e) {
             const int m = cree(60000, -1);
             reference_pnt(m, {e[0]});
             return m;
         }},
        {150, "history kind 20266: every first reference", 2, [tri](const V& e) {
             sup_bdd_elt(e[0]);
             sup_bdd_elt(e[1]);
             const int m = cree(20266, e[0]);
             tri(m, {{e[0], -1}, {e[1], -1}, {-1, -1}});
             return m;
         }},
        {150, "history kind 20257: both references", 2, [](const V& e) {
             sup_bdd_elt(e[0]);
             sup_bdd_elt(e[1]);
             return cree(20257, e[0], e[1]);
         }},
    };
    for (const auto& c : cases) {
        V e;
        for (int i = 0; i < c.before_count; i++) e.push_back(segment(i, 0, 0, i + 1, 0, 0));
        const int base = dernier_elt();
        const std::string before = state();
        const int mark = c.change(e);
        EXPECT_EQ(annule(c.code, mark), COMMANDE) << c.what;
        EXPECT_EQ(dernier_elt(), base) << c.what;
        EXPECT_TRUE(state() == before) << c.what;
    }
}

// The manip flag: a deletion's undo (160) restores flagged elements from 12 on and clears the
// flag, flagged elements 4 to 11 stay deleted; 155 keeps the flag; the repetition's undo (165)
// also removes what was created and starts at element 4; a fillet's (163) removes what was
// created and restores flagged elements.
TEST_F(Undo, ManipFlaggedElements)
{
    struct Case {
        int code;
        bool created, plane_back, flag_kept;
    } cases[] = {
        {160, false, false, false},
        {155, false, false, true},
        {165, true, true, false},
        {163, true, false, false},
    };
    for (const auto& c : cases) {
        const int d = segment(0, 0, 0, 2, 0, 0);
        const int base = dernier_elt();
        e_manip(d);
        e_manip(8);
        ASSERT_EQ(sup_bdd_elt(d), 1);
        ASSERT_EQ(sup_bdd_elt(8), 1);
        const int mark = c.created ? cree(1000, -1) : dernier_elt() + 1;
        EXPECT_EQ(annule(c.code, mark), COMMANDE) << c.code;
        EXPECT_EQ(dernier_elt(), base) << c.code;
        EXPECT_TRUE(valid_elt(d)) << c.code;
        EXPECT_EQ(l_manip(d) != 0, c.flag_kept) << c.code;
        EXPECT_EQ(valid_elt(8) != 0, c.plane_back) << c.code;
        recup_bdd_elt(8);
        a_manip(8);
        a_manip(d);
    }
}

// Codes 154 and 156 restore the referenced element and flag it; 156 clears the resumed command.
TEST_F(Undo, RestoredAndFlagged)
{
    for (int code : {154, 156}) {
        const int d = segment(0, 0, 0, 2, 0, 0);
        sup_bdd_elt(d);
        const int m = cree(1000, code == 156 ? d : -1);
        if (code == 154) reference_pnt(m, {d});
        EXPECT_EQ(annule(code, m), COMMANDE) << code;
        EXPECT_TRUE(valid_elt(d)) << code;
        EXPECT_NE(l_manip(d), 0) << code;
        EXPECT_EQ(dernier_elt(), d) << code;
        EXPECT_EQ(nofo_dapp, 0);
        a_manip(d);
    }
}

// A cut piece of a profile (161): its source goes back into the chain between the neighbours.
TEST_F(Undo, CutPieceBackIntoItsChain)
{
    const int p = segment(0, 0, 0, 1, 0, 0), a = segment(1, 0, 0, 3, 0, 0), n = segment(3, 0, 0, 4, 0, 0);
    sup_bdd_elt(a);
    const int m = cree(40000, -1), m1 = cree(40000, a);
    e_prof(p, MAXELT_gen, m);
    e_prof(m, p, m1);
    e_prof(m1, m, n);
    e_prof(n, m1, MAXELT_gen);
    noel_dmoins = m;
    EXPECT_EQ(undo_creelt(161, fen_), 0);
    EXPECT_TRUE(valid_elt(a));
    EXPECT_EQ(l_propr(a), p);
    EXPECT_EQ(l_prosu(a), n);
    EXPECT_EQ(l_prosu(p), a);
    EXPECT_EQ(l_propr(n), a);
}

// A draft-order marker (164): the second marker is taken off, nothing is deleted.
TEST_F(Undo, DraftOrderMarker)
{
    const int e = segment(0, 0, 0, 5, 0, 0);
    ASSERT_TRUE(cre_edm_elt(e));
    EDM edm{};
    edm.mar1 = edm.mar2 = 1;
    e_struct_edm_elt(&edm, e);
    const int last = dernier_elt();
    EXPECT_EQ(annule(164, e), COMMANDE);
    EXPECT_EQ(dernier_elt(), last);
    EDM lu{};
    l_struct_edm_elt(&lu, e);
    EXPECT_EQ(lu.mar2, 0);
    EXPECT_EQ(lu.mar1, 1);
    EXPECT_TRUE(valid_elt(e));
}

// Undoing the deletion of a type 25 element restores the element before it too (151).
TEST_F(Undo, DimensionAndItsCompanion)
{
    const int a = segment(0, 0, 0, 1, 0, 0);
    const int b = element(25, {0, 0, 0, 1, 1, 0});
    const std::string before = state();
    sup_bdd_elt(a);
    sup_bdd_elt(b);
    EXPECT_EQ(annule(151, b), COMMANDE);
    EXPECT_TRUE(state() == before);
}

// An element that cannot be restored stops the main pass before the next created element, which
// stays; the undo still answers the command's code.
TEST_F(Undo, RestorationFailureStopsThePass)
{
    const int a = segment(0, 0, 0, 1, 0, 0), b = segment(1, 0, 0, 2, 0, 0);
    const int m = cree(40000, a);
    cree(40000, b);
    // The user answers the error window with a key in the graphic window.
    const int r = joue([&] { return annule(159, m); }, [&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        int x, y;
        Window e;
        XTranslateCoordinates(peer_, xwindow(fen_), DefaultRootWindow(peer_), 50, 50, &x, &y, &e);
        zvtest::fake_motion(peer_, x, y);
        touche(XK_a);
    });
    EXPECT_EQ(r, COMMANDE);
    EXPECT_TRUE(valid_elt(a));
    EXPECT_TRUE(valid_elt(b));
    EXPECT_EQ(dernier_elt(), m) << "the second created element stays, moved down by the compaction";
    EXPECT_EQ(record(m).tri[0].p0, b);
}

}  // namespace

namespace {

// Deletions undone through the undo command, and picks between them: the pick index and the
// search records of the display cache as the program keeps them.
class UndoAndPick : public Undo {
protected:
    void SetUp() override
    {
        Undo::SetUp();
        if (HasFatalFailure()) return;
        bstate[BS_OUI_3D] = 1;
        bstate[BS_FILTRE_FENETRES] = 0;
        put_rap_search(3 * get_xutsys(fen_));  // an aperture of 3 units
        ASSERT_EQ(ouvre_bdd_dra(), 0);
    }
    void TearDown() override
    {
        desalloue_bdd_dra();
        Undo::TearDown();
    }
    // The element the search takes at (x, y), -1 for none.
    int pick(double x, double y)
    {
        int type = 0, elt = -1, ext = 0;
        return search_3d_c(0, x, y, 69, 0, fen_, &type, &elt, &ext) == 1 ? elt : -1;
    }
    // The first element the exact test takes at (x, y) walking every element, -1 for none.
    int walk(double x, double y)
    {
        const double dmini = get_rap_search() / get_xutsys(fen_);
        for (bool points : {true, false})
            for (int e = 0; e <= dernier_elt(); e++) {
                const int t = l_type(e);
                int d = 0, sortie = 0;
                if ((!points || t == 1) && elt_search(69, fen_, 1, e, t, 0, x, y, dmini, &d, &sortie)) return e;
            }
        return -1;
    }
    // The valid segments within the aperture of (x, y), from their coordinates alone.
    static std::vector<int> near(double x, double y)
    {
        std::vector<int> r;
        for (int e = 12; e <= dernier_elt(); e++) {
            double* f = nullptr;
            int32_t nb = 0;
            if (!valid_elt(e) || l_type(e) != 2 || !l_adrfca(1, &nb, &f, e) || !f || nb < 6) continue;
            const double dx = f[3] - f[0], dy = f[4] - f[1];
            const double u = std::clamp(((x - f[0]) * dx + (y - f[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            if (std::hypot(f[0] + u * dx - x, f[1] + u * dy - y) < 2.5) r.push_back(e);
        }
        return r;
    }
    // A segment made and drawn as a creation command leaves it.
    int drawn_segment(double x0, double y0, double x1, double y1)
    {
        const int e = segment(x0, y0, 0, x1, y1, 0);
        traitebdddra(e);
        pleltgeo_c(fen_, e, 0, 0);
        return e;
    }
    // Element e deleted as the Delete command deletes its selection: marked, erased from the
    // window, flagged deleted, the undo recorded; then the windows redrawn.
    void delete_selected(int e)
    {
        e_manip(e);
        istate[IS_MODE_TRACE] = -4;
        pleltgeo_c(fen_, e, 0, 0);
        sup_bdd_elt(e);
        istate[IS_MODE_TRACE] = 0;
        prep_dmoins(201, 160, 0, 0);
        redessine_c(fen_, 1);
    }
};

// A segment deleted and brought back by the undo command, again and again: after each undo the
// pick at its middle takes it, as the walk of every element does and as its coordinates say; the
// database is the one before the deletion. In between, the deleted segment is not taken. With the
// search records of the display cache on and off.
TEST_F(UndoAndPick, DeletedSegmentBroughtBackIsPickedAgain)
{
    for (bool records : {false, true}) {
        if (records) cree_bdd_dra();
        else supp_bdd_dra();
        const double x0 = get_xut_min(fen_), y0 = get_yut_min(fen_);
        const double w = get_xut_max(fen_) - x0, h = get_yut_max(fen_) - y0;
        std::vector<int> others;
        for (int i = 0; i < 8; i++)
            others.push_back(drawn_segment(x0 + w * (0.1 + 0.1 * i), y0 + h * 0.2, x0 + w * (0.15 + 0.1 * i), y0 + h * 0.8));
        const int s = drawn_segment(x0 + w * 0.05, y0 + h * 0.5, x0 + w * 0.95, y0 + h * 0.55);
        // A point on it away from the others.
        const double px = x0 + w * 0.475, py = y0 + h * 0.5 + h * 0.05 * (0.425 / 0.9);
        ASSERT_EQ(near(px, py), std::vector<int>{s}) << records;
        EXPECT_EQ(pick(px, py), s) << records;
        const std::string before = state();
        for (int round = 0; round < 3; round++) {
            delete_selected(s);
            EXPECT_EQ(pick(px, py), -1) << records << ", round " << round << ": a deleted segment is not taken";
            EXPECT_EQ(walk(px, py), -1) << records << ", round " << round;
            EXPECT_EQ(traite_dmoins(36, 0), 201) << records << ", round " << round;
            EXPECT_TRUE(state() == before) << records << ", round " << round;
            EXPECT_EQ(l_manip(s), 0) << records << ", round " << round;
            EXPECT_EQ(walk(px, py), s) << records << ", round " << round << ": the walk takes it";
            EXPECT_EQ(pick(px, py), s) << records << ", round " << round << ": the pick takes it";
            const int* c = nullptr;
            int nc = 0;
            EXPECT_EQ(candidats_pick_dra(fen_, 1, px, py, get_rap_search() / get_xutsys(fen_), &c, &nc), 1);
            EXPECT_TRUE(std::binary_search(c, c + nc, s)) << records << ", round " << round << ": among the index's candidates";
            // Still after the windows are drawn again.
            redessine_c(fen_, 1);
            EXPECT_EQ(pick(px, py), s) << records << ", round " << round << " after a redraw";
        }
        // The others answer as before, a third of the way along.
        for (int e : others) {
            double* f = nullptr;
            int32_t nb = 0;
            ASSERT_TRUE(l_adrfca(1, &nb, &f, e) && f);
            const double mx = f[0] + (f[3] - f[0]) / 3, my = f[1] + (f[4] - f[1]) / 3;
            ASSERT_EQ(near(mx, my), std::vector<int>{e}) << records;
            EXPECT_EQ(pick(mx, my), walk(mx, my)) << records << ", element " << e;
            EXPECT_EQ(pick(mx, my), e) << records << ", element " << e;
        }
        for (int e = 12; e <= dernier_elt(); e++) sup_bdd_elt(e);
        annule_dmoins();
        ASSERT_EQ(dernier_elt(), 11);
    }
}

}  // namespace
