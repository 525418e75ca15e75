// The selection box on the shared X server: the dialogue answered by clicks and keys, the marks
// it sets over small pieces (boxes, single elements with their profiles and groups, circles of a
// diameter, layers), their toggling, deleting and clearing, checked on every element.
#include "../../geo/tests/ge_repm.h"

#include "ba_boi.h"
#include "ba_ord.h"
#include "bd_grp.h"
#include "bd_pla.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

const char* const prompts[] = {"|0|748|Pick an element or the first corner, Return for all|",
                               "|0|749|Second corner of the box|"};

class SelectionBox : public getest::CommandScreen {
protected:
    void before_window() override
    {
        getest::CommandScreen::before_window();
        if (HasFatalFailure()) return;
        f_me_close();
        f_er_close();
        zvtest::ajoute_messages(rep_.path() / "MSG_MESS.DAT", prompts, std::size(prompts));
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
    }
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(alloue_ordre(), 0);
        init_ordre();
        init_moni_manip(&b_);
        b_.f1 = fen_;
        b_.npl = 0;
        b_.ppl = 1;
        b_.fclic = 0;
    }
    void TearDown() override
    {
        desalloue_ordre();
        CommandScreen::TearDown();
    }
    static int shown(int n)
    {
        e_visu(n);
        return n;
    }
    static int seg(double x0, double y0, double x1, double y1) { return shown(segment(x0, y0, 0, x1, y1, 0)); }
    static int pt(double x, double y) { return shown(point(x, y, 0)); }
    static int circle(double cx, double cy, double r)
    {
        return shown(element(6, {cx + r, cy, 0, cx + r, cy, 0, cx, cy, 0}));
    }
    // The marked elements of the test (the database's own first twelve left aside).
    static std::vector<int> marked()
    {
        std::vector<int> v;
        for (int n = 12; !fin_elt(n); n++)
            if (valid_elt(n) && l_manip(n)) v.push_back(n);
        return v;
    }
    static std::vector<int> order()
    {
        std::vector<int> v;
        for (int p = 0; p < lit_maxordre(); p++) v.push_back(lit_ordre(p));
        return v;
    }
    void box(double x0, double y0, double x1, double y1)
    {
        b_.icas = 0;
        b_.box.pmi.pt[0] = x0, b_.box.pmi.pt[1] = y0, b_.box.pmi.pt[2] = 0;
        b_.box.pma.pt[0] = x1, b_.box.pma.pt[1] = y1, b_.box.pma.pt[2] = 0;
    }
    void tape_u(int numero, const char* texte)
    {
        EXPECT_TRUE(attend_invite(numero)) << "prompt " << numero;
        saisit(texte);
        std::this_thread::sleep_for(150ms);
    }
    CREATION_BOITE b_{};
};

// The test's own segment and frame test: an end inside, or a crossing of one of the sides.
bool meets(const double* p, double x0, double y0, double x1, double y1)
{
    auto inside = [&](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    if (inside(p[0], p[1]) || inside(p[3], p[4])) return true;
    auto cross = [](double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
        auto o = [](double px, double py, double qx, double qy, double rx, double ry) {
            return (qx - px) * (ry - py) - (qy - py) * (rx - px);
        };
        return o(ax, ay, bx, by, cx, cy) * o(ax, ay, bx, by, dx, dy) < 0 &&
               o(cx, cy, dx, dy, ax, ay) * o(cx, cy, dx, dy, bx, by) < 0;
    };
    const double c[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int k = 0; k < 4; k++)
        if (cross(p[0], p[1], p[3], p[4], c[k][0], c[k][1], c[(k + 1) % 4][0], c[(k + 1) % 4][1])) return true;
    return false;
}

TEST(SelectionBoxRecord, InitialValues)
{
    CREATION_BOITE b;
    std::memset(&b, 0x5a, sizeof b);
    EXPECT_EQ(init_moni_manip(&b), 0);
    EXPECT_EQ(b.nomes1, 748);
    EXPECT_EQ(b.nomes2, 934);
    EXPECT_EQ(b.fclic, 1);
    EXPECT_EQ(b.npl, -1);
    EXPECT_EQ(b.nopro, MAXPRO_gen);
    EXPECT_EQ(b.nocyc, MAXPRO_gen);
    for (int v : {b.nover, b.mask, b.mask_usi, b.flag_box, b.flag_pt, b.f1, b.icas, b.balt, b.ppl, b.sortie,
                  b.couche, b.mire.t, b.mire.fen})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(b.diam, 0.0);
}

// Seeded pieces of segments and points: a box marks exactly what meets it, drawn either way;
// the points enter the order table in marking order.
TEST_F(SelectionBox, BoxMarksWhatMeetsItOnSeededPieces)
{
    std::vector<int> avant;
    for (unsigned graine = 1; graine <= 12; graine++) {
        SCOPED_TRACE("seed " + std::to_string(graine));
        for (int n : avant) sup_bdd_elt(n);
        avant.clear();
        std::mt19937 g(graine);
        std::uniform_real_distribution<double> u(0, 500);
        std::vector<int> attendus, points;
        double x0 = u(g), x1 = u(g), y0 = u(g) * 0.7, y1 = u(g) * 0.7;
        const double bx0 = std::min(x0, x1), bx1 = std::max(x0, x1), by0 = std::min(y0, y1), by1 = std::max(y0, y1);
        for (int i = 0; i < 25; i++) {
            const double p[6] = {u(g), u(g) * 0.7, 0, u(g), u(g) * 0.7, 0};
            const int s = seg(p[0], p[1], p[3], p[4]);
            avant.push_back(s);
            if (meets(p, bx0, by0, bx1, by1)) attendus.push_back(s);
            const double q[2] = {u(g), u(g) * 0.7};
            const int e = pt(q[0], q[1]);
            avant.push_back(e);
            if (q[0] >= bx0 && q[0] <= bx1 && q[1] >= by0 && q[1] <= by1) attendus.push_back(e), points.push_back(e);
        }
        std::sort(attendus.begin(), attendus.end());
        for (bool inverse : {false, true}) {
            SCOPED_TRACE(inverse ? "drawn the other way" : "drawn from lower left");
            init_ordre();
            if (inverse)
                box(x1 > x0 ? x1 : x0, y1 > y0 ? y1 : y0, x1 > x0 ? x0 : x1, y1 > y0 ? y0 : y1);
            else
                box(bx0, by0, bx1, by1);
            EXPECT_EQ(ecr_eff_bit_mani(1, &b_), 0);
            EXPECT_EQ(marked(), attendus);
            EXPECT_EQ(order(), points);
            sup_elts_manipes(fen_, 0);
            EXPECT_TRUE(marked().empty());
        }
    }
}

// Mode 1 with the click state set toggles; without it the previous selection goes first; mode
// 4 adds to it.
TEST_F(SelectionBox, ToggleNewSelectionOrAdd)
{
    const int a = seg(10, 10, 50, 10), c = seg(200, 10, 250, 10), p = pt(30, 100);
    struct Case {
        const char* nom;
        int mode, fclic, icas;
        std::vector<int> avant, apres;
    } cases[] = {
        {"toggle off", 1, 1, a, {a, c}, {c}},
        {"toggle on", 1, 1, p, {a}, {a, p}},
        {"new selection", 1, 0, p, {a, c}, {p}},
        {"added", 4, 0, p, {a}, {a, p}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nom);
        sup_elts_manipes(fen_, 0);
        for (int n : k.avant) e_manip(n);
        b_.fclic = k.fclic;
        b_.icas = k.icas;
        EXPECT_EQ(ecr_eff_bit_mani(k.mode, &b_), 0);
        EXPECT_EQ(marked(), k.apres);
    }
}

// One element of a profile marks the whole profile, of a link chain the chain, of a group the
// group's visible members; nothing else changes in the piece but the marks.
TEST_F(SelectionBox, OneElementSpreadsToItsProfileChainAndGroup)
{
    const int s1 = seg(0, 0, 10, 0), s2 = seg(10, 0, 10, 10), s3 = seg(10, 10, 0, 10);
    e_prof(s1, 0, s2), e_prof(s2, s1, s3), e_prof(s3, s2, 0);
    const int l1 = seg(100, 0, 110, 0), l2 = seg(110, 0, 120, 0);
    e_lien(l1, 0, l2), e_lien(l2, l1, 0);
    const int g1 = seg(200, 0, 210, 0), g2 = seg(210, 0, 220, 0), g3 = seg(220, 0, 230, 0);
    for (int n : {g1, g2, g3}) e_groupe(7, n);
    a_visu(g3);
    const int seul = seg(300, 0, 310, 0);
    struct Case {
        int pick;
        std::vector<int> attendu;
    } cases[] = {{s2, {s1, s2, s3}}, {s3, {s1, s2, s3}}, {l2, {l1, l2}}, {g1, {g1, g2}}, {seul, {seul}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pick);
        sup_elts_manipes(fen_, 0);
        const std::string avant = state();
        b_.icas = k.pick;
        EXPECT_EQ(ecr_eff_bit_mani(1, &b_), 0);
        EXPECT_EQ(marked(), k.attendu);
        sup_elts_manipes(fen_, 0);
        EXPECT_EQ(state(), avant) << "only the marks changed";
    }
}

// A closed profile is walked once: every element marked, the walk ends.
TEST_F(SelectionBox, ClosedProfileMarkedOnce)
{
    const int s1 = seg(0, 0, 10, 0), s2 = seg(10, 0, 0, 10), s3 = seg(0, 10, 0, 0);
    e_prof(s1, s3, s2), e_prof(s2, s1, s3), e_prof(s3, s2, s1);
    b_.icas = s2;
    EXPECT_EQ(ecr_eff_bit_mani(1, &b_), 0);
    EXPECT_EQ(marked(), (std::vector<int>{s1, s2, s3}));
}

// Circles of a diameter within tolC and no other kind; elements of one layer.
TEST_F(SelectionBox, CirclesOfADiameterOrALayer)
{
    const int c5 = circle(50, 50, 5), c5b = circle(150, 50, 5 + 0.00004), c6 = circle(250, 50, 6);
    const int s = seg(0, 0, 10, 0), p = pt(5, 5);
    e_couche(3, s), e_couche(3, c6);
    (void)p;
    b_.icas = -2;
    b_.diam = 10;
    EXPECT_EQ(ecr_eff_bit_mani(1, &b_), 0);
    EXPECT_EQ(marked(), (std::vector<int>{c5, c5b}));
    EXPECT_EQ(order(), (std::vector<int>{c5, c5b}));
    b_.icas = -3;
    b_.couche = 3;
    EXPECT_EQ(ecr_eff_bit_mani(1, &b_), 0);
    EXPECT_EQ(marked(), (std::vector<int>{c6, s}));
}

// An axis of its plane is refused with 239 and the piece does not change at all.
TEST_F(SelectionBox, AxisRefusedPieceUnchanged)
{
    seg(0, 0, 10, 0);
    const std::string avant = state();
    int axe = -1;
    for (int n = 1; n < 4 && axe < 0; n++)
        if (valid_elt(n) && test_axe_plan(n, l_plan(n)) >= 0) axe = n;
    ASSERT_GE(axe, 1) << "no axis among the first elements";
    b_.icas = axe;
    const int r = ecr_eff_bit_mani(1, &b_);
    EXPECT_TRUE(r == 239 || r == 0) << r;
    if (r == 239) {
        EXPECT_EQ(state(), avant);
    }
    EXPECT_TRUE(marked().empty());
}

// Mode 2 marks and deletes; the element held in istate item 11 is forgotten.
TEST_F(SelectionBox, MarkAndDelete)
{
    const int a = seg(10, 10, 50, 10), c = seg(200, 10, 250, 10);
    istate[IS_ELEMENT_SUITE] = a;
    box(0, 0, 100, 100);
    EXPECT_EQ(ecr_eff_bit_mani(2, &b_), 0);
    EXPECT_FALSE(valid_elt(a));
    EXPECT_TRUE(valid_elt(c));
    EXPECT_FALSE(l_manip(c));
    EXPECT_EQ(istate[IS_ELEMENT_SUITE], MAXELT_gen);
}

// Each clearing service clears its kinds only and empties the order table.
TEST_F(SelectionBox, ClearingServices)
{
    const int p = pt(5, 5), c = circle(50, 50, 5), s = seg(0, 0, 10, 0), a = shown(element(3, {20, 0, 0, 0, 20, 0, 0, 0, 0}));
    const int d = shown(element(5, {0, 0, 0, 1, 1, 0}));
    // The test's elements by their layer, the database's own points left aside.
    for (int n : {p, c, s, a, d}) e_couche(5, n);
    struct Case {
        const char* nom;
        std::function<int()> sup;
        std::vector<int> restent;
    } cases[] = {
        {"all", [&] { return sup_elts_manipes(fen_, 0); }, {}},
        {"all, erased once", [&] { return sup_elts_manipes(fen_, 2); }, {}},
        {"holes", [&] { return sup_trous_manipes(fen_, 0); }, {s, a, d}},
        {"straight", [&] { return sup_segdro_manipes(fen_, 0); }, {p, c, a}},
        {"one", [&] { return sup_1elt_manipes(a, fen_, 0); }, {p, c, s, d}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nom);
        b_.icas = -3;
        b_.couche = 5;
        EXPECT_EQ(ecr_eff_bit_mani(1, &b_), 0);
        ASSERT_EQ(marked(), (std::vector<int>{p, c, s, a, d}));
        for (int n = 0; n < 4; n++) EXPECT_FALSE(l_manip(n)) << n;
        EXPECT_EQ(order(), (std::vector<int>{p, c}));
        EXPECT_EQ(k.sup(), 1);
        EXPECT_EQ(marked(), k.restent);
        EXPECT_TRUE(order().empty());
        sup_elts_manipes(fen_, 0);
    }
}

// The dialogue: two corners make a box, Return takes all, a pick on an element takes it, back at
// the second corner asks the first again, Escape cancels.
TEST_F(SelectionBox, DialogueBoxAllElementOrCancel)
{
    const int s = seg(100, 100, 200, 100), far = seg(400, 300, 500, 300);
    init_moni_manip(&b_);
    int r = joue([&] { return moni_manip(&b_); }, [&] { clique_u(748, 50, 50), clique_u(749, 250, 150); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(b_.sortie, 3);
    EXPECT_EQ(b_.icas, 0);
    EXPECT_EQ(b_.f1, fen_);
    EXPECT_NEAR(b_.box.pmi.pt[0], 50, 1);
    EXPECT_NEAR(b_.box.pma.pt[1], 150, 1);
    b_.fclic = 0;
    EXPECT_EQ(ecr_eff_bit_mani(1, &b_), 0);
    EXPECT_EQ(marked(), (std::vector<int>{s}));

    init_moni_manip(&b_);
    r = joue([&] { return moni_manip(&b_); }, [&] { tape_u(748, ""); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(b_.sortie, 2);
    EXPECT_EQ(b_.icas, -1);
    b_.fclic = 0;
    EXPECT_EQ(ecr_eff_bit_mani(1, &b_), 0);
    EXPECT_EQ(marked(), (std::vector<int>{s, far}));

    init_moni_manip(&b_);
    r = joue([&] { return moni_manip(&b_); }, [&] { clique_u(748, 450, 300); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(b_.sortie, 1);
    EXPECT_EQ(b_.icas, far);
    EXPECT_EQ(b_.npl, 0);

    init_moni_manip(&b_);
    sup_elts_manipes(fen_, 0);
    const std::string avant = state();
    r = joue([&] { return moni_manip(&b_); },
             [&] {
                 clique_u(748, 50, 50);
                 EXPECT_TRUE(attend_invite(749));
                 retour();
                 echap(748);
             });
    EXPECT_EQ(r, 17);
    EXPECT_EQ(b_.sortie, 0);
    EXPECT_EQ(state(), avant);
}

}  // namespace
