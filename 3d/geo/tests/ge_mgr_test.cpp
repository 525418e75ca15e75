// Group manipulations: the frame and step computations against hand values, arrays of a seeded
// selection against a layout computed here (first axis turned, orientation kept or not, third
// point on either side), re-executions, the command through scripted picks with its undo, the
// decomposition of groups, and a group rebuilt inside a linked manipulation's re-execution.
#include "ge_dialogue.h"

#include "ba_boi.h"
#include "ba_dmo.h"
#include "ba_ord.h"
#include "ba_par.h"
#include "bd_grp.h"
#include "bd_pla.h"
#include "ge_man.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace {

using getest::clic_;
using getest::coords;
using getest::echap;
using getest::libre;
using getest::record;
using V = std::vector<double>;
using P3 = std::array<double, 3>;

TRIPLET libre_t(double x, double y, double z = 0)
{
    TRIPLET t;
    init_triplet(&t);
    t.p0 = t.p1 = MAXELT_gen;
    t.pt[0] = x, t.pt[1] = y, t.pt[2] = z;
    return t;
}

P3 tourne(P3 p, const P3& c, double a)
{
    const double x = p[0] - c[0], y = p[1] - c[1];
    return {c[0] + cos(a) * x - sin(a) * y, c[1] + sin(a) * x + cos(a) * y, p[2]};
}

// The members of group g as free coordinate arrays, in member order.
std::vector<V> membres(int g)
{
    std::vector<V> v;
    for (int i = 0; i < tes_grp(g); i++) {
        int32_t nb = 0;
        double* f = nullptr;
        l_adrfca_grp(1, &nb, &f, i, g);
        v.push_back(f ? V(f, f + nb) : V{});
    }
    return v;
}

bool proches(const V& a, const V& b, double tol = 1e-7)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::fabs(a[i] - b[i]) > tol) return false;
    return true;
}

TEST(GroupSteps, CountsAndStepsOfTheThreeModes)
{
    affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
    const double p1[3] = {0, 0, 0}, p2[3] = {10, 0, 0}, p3[3] = {100, 50, 0}, s[3] = {10, 5, 0};
    struct Cas {
        const char* nom;
        int mode;
        std::array<double, 3> d;
        std::array<int, 3> nb;
        double pas_u, pas_v;
    } cas[] = {
        // a1 = 100 - 10 = 90, a2 = 50 - 5 = 45.
        {"mode 2, counts 4 and 1", 2, {4, 1, 1}, {3, 0, 0}, 30, 1},
        {"mode 2, counts 1 and 3", 2, {1, 3, 0}, {0, 2, 0}, 1, 22.5},
        {"mode 12 as mode 2", 12, {4, 1, 1}, {3, 0, 0}, 30, 1},
        {"mode 1 fills the frame", 1, {0, 0, 0}, {9, 9, 0}, 10, 5},
        {"mode 3 steps", 3, {20, 15, 0}, {4, 3, 0}, 20, 15},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        int nb[3];
        double u[3], v[3], w[3];
        EXPECT_EQ(calcul_translations_unitaires(c.mode, p1, p2, p3, c.d.data(), s, nb, u, v, w), 1);
        EXPECT_EQ((std::array<int, 3>{nb[0], nb[1], nb[2]}), c.nb);
        EXPECT_NEAR(u[0], c.pas_u, 1e-12);
        EXPECT_NEAR(u[1], 0, 1e-12);
        EXPECT_NEAR(v[1], c.pas_v, 1e-12);
        EXPECT_NEAR(v[0], 0, 1e-12);
    }
    // A frame shorter than the selection: one copy along that axis.
    const double court[3] = {8, 3, 0};
    int nb[3];
    double u[3], v[3], w[3];
    calcul_translations_unitaires(1, p1, p2, court, cas[0].d.data(), s, nb, u, v, w);
    EXPECT_EQ(nb[0], 0);
    EXPECT_EQ(nb[1], 0);
    // The third point on the right: v points to negative y.
    const double droite[3] = {100, -50, 0};
    calcul_translations_unitaires(2, p1, p2, droite, cas[1].d.data(), s, nb, u, v, w);
    EXPECT_NEAR(v[1], -22.5, 1e-12);
    // The first two points together: no step at all.
    EXPECT_EQ(calcul_translations_unitaires(2, p1, p1, p3, cas[0].d.data(), s, nb, u, v, w), 0);
    EXPECT_EQ((std::array<int, 3>{nb[0], nb[1], nb[2]}), (std::array<int, 3>{0, 0, 0}));
    // Steps longer than the frame keep one copy, not none.
    const double pas[3] = {500, 500, 0};
    calcul_translations_unitaires(3, p1, p2, p3, pas, s, nb, u, v, w);
    EXPECT_EQ(nb[0], 0);
    calcul_translations_unitaires(3, p1, p2, court, pas, s, nb, u, v, w);
    EXPECT_EQ(nb[0], 0) << "a negative extent";
}

class GroupArray : public getest::Dialogue {
protected:
    std::string limits() const override { return "MAXELT 1000\nMAXPLA 10\n"; }
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        maj_pla();
        tp[fen_] = 10;  // the window shows the base plane
        ASSERT_EQ(alloue_ordre(), 0);
        init_ordre();
        nofo_select = 0;
        affecte_fenetre_ref(0);
        snprintf(sstate[1], LONG_SSTATE, "%s", undo_.path().c_str());
        istate[IS_PLAN_ACTIF] = 0;
        istate[IS_MODE_RESEAU] = 2;
        bstate[BS_RESEAU_GARDE_ORIENTATION] = 0;
        bstate[BS_MODHIS] = 0;
        bstate[BS_ATTRIBUTS_COURANTS_MANIP] = 0;
    }
    void TearDown() override
    {
        nofo_select = 0;
        affecte_fenetre_ref(0);
        desalloue_ordre();
        Dialogue::TearDown();
    }
    static void marque(const std::vector<int>& v)
    {
        for (int e : v) e_visu(e), e_manip(e);
    }
    ::testing::AssertionResult meme_piece(const std::string& avant)
    {
        for (int e = 4; !fin_elt(e); e++) a_manip(e);
        const std::string s = state();
        if (s == avant) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "sizes " << s.size() << " and " << avant.size();
    }
    // The layout of an array worked out here: every member of sources, in the order (layer, row,
    // column), as the frame p1, p2, p3, the mode and its values place it.
    static std::vector<V> attendus(const std::vector<V>& sources, P3 p1, P3 p2, P3 p3, int mode, P3 d, bool garde)
    {
        const double a = atan2(p2[1] - p1[1], p2[0] - p1[0]);
        const P3 q2 = tourne(p2, p1, -a), q3 = tourne(p3, p1, -a);
        const bool gauche = (q2[0] - p1[0]) * (q3[1] - p1[1]) - (q2[1] - p1[1]) * (q3[0] - p1[0]) > 1e-4;
        auto boite = [](const std::vector<V>& v) {
            std::array<double, 6> b{1e30, 1e30, 1e30, -1e30, -1e30, -1e30};
            for (const V& c : v)
                for (size_t k = 0; k + 2 < std::min<size_t>(c.size(), 6); k += 3)
                    for (int i = 0; i < 3; i++) b[i] = std::min(b[i], c[k + i]), b[3 + i] = std::max(b[3 + i], c[k + i]);
            return b;
        };
        auto applique = [](std::vector<V> v, const std::function<P3(P3)>& f) {
            for (V& c : v)
                for (size_t k = 0; k + 2 < c.size(); k += 3) {
                    const P3 q = f({c[k], c[k + 1], c[k + 2]});
                    c[k] = q[0], c[k + 1] = q[1], c[k + 2] = q[2];
                }
            return v;
        };
        const auto b1 = boite(sources);
        const P3 b{b1[0], gauche ? b1[1] : b1[4], b1[2]};
        std::vector<V> dup = sources;
        if (garde) dup = applique(dup, [&](P3 p) { return tourne(p, b, -a); });
        const auto b2 = boite(dup);
        const P3 s{b2[3] - b2[0], b2[4] - b2[1], b2[5] - b2[2]};
        const P3 t{p1[0] - b2[0], p1[1] - (gauche ? b2[1] : b2[4]), p1[2] - b[2]};
        dup = applique(dup, [&](P3 p) { return P3{p[0] + t[0], p[1] + t[1], p[2] + t[2]}; });
        const double eu = q3[0] - p1[0], ev = gauche ? q3[1] - p1[1] : p1[1] - q3[1];
        const double ax[2] = {eu - s[0], ev - s[1]};
        int nb[2];
        double pas[2];
        for (int k = 0; k < 2; k++) {
            if (mode % 10 == 2) {
                nb[k] = std::max(0, int(d[k]) - 1);
                pas[k] = nb[k] > 0 ? ax[k] / nb[k] : 1;
            } else if (mode % 10 == 1) {
                // As many copies as the selection's extent allows, spread over the frame.
                nb[k] = s[k] > 1e-4 ? std::max(0, int(ax[k] / s[k])) : 0;
                pas[k] = nb[k] > 0 ? ax[k] / nb[k] : 1;
            } else {
                nb[k] = std::max(0, int(ax[k] / d[k]));
                pas[k] = d[k];
            }
        }
        std::vector<V> r;
        for (int j = 0; j <= nb[1]; j++)
            for (int k = 0; k <= nb[0]; k++) {
                const double dx = k * pas[0], dy = (gauche ? 1 : -1) * j * pas[1];
                const auto m = applique(dup, [&](P3 p) { return tourne({p[0] + dx, p[1] + dy, p[2]}, p1, a); });
                r.insert(r.end(), m.begin(), m.end());
            }
        return r;
    }
    zvtest::TempDir undo_;
};

// Seeded selections laid out by re-executing a written group element: axis at 0 and 30 degrees,
// third point left and right, orientation kept or not, counts and steps; the members against the
// layout computed here, the group's box, and a second re-execution giving the same members.
TEST_F(GroupArray, ArraysAgainstTheirLayout)
{
    std::mt19937 g(4831);
    std::uniform_real_distribution<double> d(0, 20);
    const int s1 = segment(d(g), d(g), 0, d(g), d(g), 0), s2 = segment(d(g), d(g), 0, d(g), d(g), 0);
    const int pt = point(d(g), d(g), 0);
    const std::vector<int> sel{s1, s2, pt};
    std::vector<V> sources;
    for (int e : sel) sources.push_back(coords(e));
    const double a30 = M_PI / 6;
    // The selection's extent, for frames that mode 1 fills with 3 by 2 and 2 by 3 copies.
    double sx = 0, sy = 0;
    {
        double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
        for (const V& c : sources)
            for (size_t k = 0; k + 2 < std::min<size_t>(c.size(), 6); k += 3)
                for (int i = 0; i < 2; i++) lo[i] = std::min(lo[i], c[k + i]), hi[i] = std::max(hi[i], c[k + i]);
        sx = hi[0] - lo[0], sy = hi[1] - lo[1];
    }
    ASSERT_GT(sx, 1);
    ASSERT_GT(sy, 1);
    auto sur_axe = [&](P3 p1, double a, double u, double v) {
        return P3{p1[0] + u * cos(a) - v * sin(a), p1[1] + u * sin(a) + v * cos(a), 0};
    };
    struct Cas {
        const char* nom;
        int mode;
        bool garde;
        P3 p1, p2, p3, d;
    } cas[] = {
        {"counts, axis along x", 2, false, {100, 50, 0}, {200, 50, 0}, {190, 140, 0}, {3, 2, 1}},
        {"counts, third point on the right", 2, false, {100, 50, 0}, {200, 50, 0}, {190, -40, 0}, {2, 3, 1}},
        {"steps, axis at 30 degrees", 3, false, {100, 50, 0}, sur_axe({100, 50, 0}, a30, 50, 0),
         sur_axe({100, 50, 0}, a30, 90, 70), {30, 40, 0}},
        {"mode 1 fills the frame", 1, false, {100, 50, 0}, {200, 50, 0}, {100 + 3.5 * sx, 50 + 2.5 * sy, 0}, {0, 0, 0}},
        {"mode 1 at 30 degrees, third point on the right", 1, false, {10, -20, 0}, sur_axe({10, -20, 0}, a30, 60, 0),
         sur_axe({10, -20, 0}, a30, 2.5 * sx, -3.5 * sy), {0, 0, 0}},
        {"counts at 30 degrees, orientation kept", 12, true, {-50, 20, 0}, sur_axe({-50, 20, 0}, a30, 80, 0),
         sur_axe({-50, 20, 0}, a30, 120, 90), {4, 2, 1}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        istate[IS_MODE_RESEAU] = c.mode % 10;
        bstate[BS_RESEAU_GARDE_ORIENTATION] = c.garde;
        for (int k = 0; k < 3; k++) rstate[RS_RESEAU_X + k] = c.d[k];
        int grp = 0;
        ASSERT_EQ(ecrit_manipulation_groupe(0, 3, sel.data(), libre_t(c.p1[0], c.p1[1]), libre_t(c.p2[0], c.p2[1]),
                                            libre_t(c.p3[0], c.p3[1]), &grp),
                  0);
        EXPECT_EQ(record(grp).ent, (std::vector<int>{4600 + c.mode % 10 + (c.garde ? 10 : 0), 571, 3}));
        const int dernier = dernier_elt();
        ASSERT_EQ(exec_manipulation_groupe(571, grp), 0);
        for (int e = dernier + 1; !fin_elt(e); e++) EXPECT_FALSE(valid_elt(e)) << "left behind: " << e;
        const auto m = membres(grp);
        const auto att = attendus(sources, c.p1, c.p2, c.p3, c.mode, c.d, c.garde);
        ASSERT_EQ(m.size(), att.size());
        std::vector<bool> pris(m.size(), false);
        for (const V& a : att) {
            bool trouve = false;
            for (size_t i = 0; i < m.size() && !trouve; i++)
                if (!pris[i] && proches(m[i], a, 1e-6)) pris[i] = trouve = true;
            EXPECT_TRUE(trouve) << "a member is missing";
        }
        for (int k = 0; k < 3; k++) EXPECT_EQ(coords(sel[k]), sources[k]) << "source " << sel[k];
        EXPECT_EQ(l_type(grp), 50);
        // Re-executed again: the former members give way to the same ones.
        ASSERT_EQ(exec_manipulation_groupe(571, grp), 0);
        EXPECT_EQ(membres(grp), m);
        if (c.mode == 1) {
            EXPECT_EQ(m.size(), 18u) << "six copies of the 3 selected elements";
        }
    }
    int grp = MAXELT_gen;
    const int sans = segment(0, 0, 0, 1, 1, 0);
    EXPECT_EQ(exec_manipulation_groupe(571, sans), 119);
    (void)grp;
}

// The command: without a selection the selection first; three picked frame points give a group
// element whose free points name no element (MAXELT_gen, not the group itself), undone to the
// piece; cancel leaves the piece. Breaking the group gives free copies of its members, undone.
TEST_F(GroupArray, CommandAndDecomposition)
{
    const int s = segment(0, 0, 0, 10, 5, 0), p = point(3, 8, 0);
    for (int e : {s, p}) e_visu(e);
    const std::string avant = state();
    EXPECT_EQ(manipulation_groupe(570, 0), 500);
    EXPECT_EQ(nofo_select, 570);
    EXPECT_EQ(decompose_groupe(515, 0), 500);
    EXPECT_EQ(nofo_select, 515);
    nofo_select = 0;

    marque({s, p});
    script_picks({libre(100, 100)});
    EXPECT_EQ(dialogue([] { return manipulation_groupe(570, 0); }, {clic_(), echap()}), 0);
    EXPECT_TRUE(meme_piece(avant));

    istate[IS_MODE_RESEAU] = 2;
    rstate[RS_RESEAU_X] = 3, rstate[RS_RESEAU_Y] = 2, rstate[RS_RESEAU_Z] = 1;
    marque({s, p});
    script_picks({libre(100, 100), libre(200, 100), libre(180, 160)});
    const int premier = dernier_elt() + 1;
    ASSERT_EQ(dialogue([] { return manipulation_groupe(570, 0); }, {clic_(), clic_(), clic_()}), 0);
    const int grp = premier;
    ASSERT_EQ(l_type(grp), 50);
    const auto h = record(grp);
    EXPECT_EQ(h.ent, (std::vector<int>{4602, 571, 3}));
    EXPECT_EQ(h.pnt, (std::vector<int>{s, p}));
    ASSERT_EQ(h.tri.size(), 3u);
    for (const TRIPLET& t : h.tri) {
        EXPECT_EQ(t.p0, MAXELT_gen) << "a free frame point names no element";
        EXPECT_NE(t.p0, grp);
    }
    EXPECT_EQ(h.tri[1].pt[0], 200);
    // The panel opened by the command starts its values again from 0: one copy of each.
    EXPECT_EQ(rstate[RS_RESEAU_X], 0);
    EXPECT_EQ(tes_grp(grp), 2);
    EXPECT_EQ(nofo_dmoins, 198);
    for (int e = grp + 1; !fin_elt(e); e++) EXPECT_FALSE(valid_elt(e)) << e;
    EXPECT_TRUE(proches(membres(grp)[0], V{100, 100, 0, 110, 105, 0}));
    traite_dmoins(180, 0);
    EXPECT_TRUE(meme_piece(avant));

    // Decomposition of a group written with counts 3, 2, 1.
    rstate[RS_RESEAU_X] = 3, rstate[RS_RESEAU_Y] = 2, rstate[RS_RESEAU_Z] = 1;
    int g2 = 0;
    const std::vector<int> sel{s, p};
    ASSERT_EQ(ecrit_manipulation_groupe(0, 2, sel.data(), libre_t(100, 100), libre_t(200, 100), libre_t(180, 160), &g2), 0);
    ASSERT_EQ(exec_manipulation_groupe(571, g2), 0);
    const auto m2 = membres(g2);
    EXPECT_EQ(m2.size(), 12u);
    const std::string deux = state();
    marque({g2});
    const int apres = dernier_elt() + 1;
    EXPECT_EQ(decompose_groupe(515, 0), 0);
    EXPECT_FALSE(valid_elt(g2));
    std::vector<V> libres;
    for (int e = apres; !fin_elt(e); e++)
        if (valid_elt(e)) libres.push_back(coords(e));
    EXPECT_EQ(libres, m2);
    EXPECT_EQ(nofo_dmoins, 198);
    EXPECT_EQ(nofo_select, 0);
    traite_dmoins(180, 0);
    EXPECT_TRUE(meme_piece(deux));
}

// A group of a line, and a linked copy of that line: the copy's re-execution rebuilds the group
// inside it, with a chronology of its own. The group follows the moved line, nothing is left
// behind, and a second run gives the same piece.
TEST_F(GroupArray, GroupRebuiltInsideALinkedManipulation)
{
    const int l = segment(0, 0, 0, 10, 0, 0);
    int grp = 0;
    istate[IS_MODE_RESEAU] = 2;
    rstate[RS_RESEAU_X] = 2, rstate[RS_RESEAU_Y] = 1, rstate[RS_RESEAU_Z] = 1;
    ASSERT_EQ(ecrit_manipulation_groupe(0, 1, &l, libre_t(50, 0), libre_t(100, 0), libre_t(100, 30), &grp), 0);
    ASSERT_EQ(exec_manipulation_groupe(571, grp), 0);
    ASSERT_EQ(tes_grp(grp), 2);

    // The line moves in place with links: its re-execution runs the group's again.
    e_manip(l);
    int tab[1] = {l};
    MANIPULATION m;
    init_structure_manip(&m);
    m.typdef = 4501;
    m.blien = 1;
    m.tri[0].pt[0] = 0, m.tri[0].pt[1] = 7, m.tri[0].pt[2] = 0;
    m.tab_mar = tab;
    m.nb_mar = 1;
    const int dernier = dernier_elt();
    int r = trouve_chronologie_manipulation(&m);
    if (!r) r = traite_manipulation(&m);
    if (!r) r = libere_manipulation(&m);
    a_manip(l);
    ASSERT_EQ(r, 0);
    EXPECT_EQ(coords(l), (V{0, 7, 0, 10, 7, 0}));
    for (int e = dernier + 1; !fin_elt(e); e++) EXPECT_FALSE(valid_elt(e)) << "left behind: " << e;
    ASSERT_EQ(tes_grp(grp), 2);
    const auto mm = membres(grp);
    // The line's length is the box: copies at 50 and 90 along x, whatever the line's height.
    EXPECT_TRUE(proches(mm[0], V{50, 0, 0, 60, 0, 0}) || proches(mm[1], V{50, 0, 0, 60, 0, 0}));
    std::vector<V> une;
    for (int e = 4; !fin_elt(e); e++) une.push_back(valid_elt(e) ? coords(e) : V{});
    ASSERT_EQ(reexec_elt_elt_exec(4, dernier_elt(), -1, -1, -1), 0);
    EXPECT_EQ(membres(grp), mm);
    std::vector<V> deux;
    for (int e = 4; !fin_elt(e); e++) deux.push_back(valid_elt(e) ? coords(e) : V{});
    EXPECT_EQ(deux, une) << "a second run changes nothing";
}

class GroupFull : public GroupArray {
protected:
    std::string limits() const override { return "MAXELT 60\nMAXPLA 10\n"; }
};

// Breaking two groups when the second has no room for its members: message 6, the copies made
// are deleted and the group broken first comes back; the piece is as it was.
TEST_F(GroupFull, DecompositionWithoutRoomBringsTheGroupsBack)
{
    const int s = segment(0, 0, 0, 10, 5, 0);
    int g1 = 0, g2 = 0;
    rstate[RS_RESEAU_X] = 2, rstate[RS_RESEAU_Y] = 1, rstate[RS_RESEAU_Z] = 1;
    ASSERT_EQ(ecrit_manipulation_groupe(0, 1, &s, libre_t(100, 100), libre_t(200, 100), libre_t(180, 160), &g1), 0);
    ASSERT_EQ(exec_manipulation_groupe(571, g1), 0);
    rstate[RS_RESEAU_X] = 3, rstate[RS_RESEAU_Y] = 2;
    ASSERT_EQ(ecrit_manipulation_groupe(0, 1, &s, libre_t(100, 100), libre_t(200, 100), libre_t(180, 160), &g2), 0);
    ASSERT_EQ(exec_manipulation_groupe(571, g2), 0);
    ASSERT_EQ(tes_grp(g1), 2);
    ASSERT_EQ(tes_grp(g2), 6);
    while (dernier_elt() < MAXELT_gen - 4) point(0, 0, 0);
    const int dernier = dernier_elt();
    const auto m1 = membres(g1), m2 = membres(g2);
    marque({g1, g2});
    EXPECT_EQ(dialogue([] { return decompose_groupe(515, 0); }, {getest::erreur()}), 0);
    EXPECT_EQ(largeurs_, (std::vector<int>{getest::largeur_attendue("No room is left for another element")}));
    EXPECT_TRUE(valid_elt(g1));
    EXPECT_TRUE(valid_elt(g2));
    EXPECT_EQ(membres(g1), m1);
    EXPECT_EQ(membres(g2), m2);
    for (int e = dernier + 1; !fin_elt(e); e++) EXPECT_FALSE(valid_elt(e)) << e;
    EXPECT_FALSE(l_manip(g1));
}

}  // namespace
