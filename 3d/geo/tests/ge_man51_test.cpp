// The plane-plane intersection: the common line of seeded random planes against the test's own
// cross product and plane equations, followed when the planes move, kept through a compaction
// that renumbers the elements, the refusals, and the command with typed plane numbers.
#include "ge_repm.h"

#include "ap_cmd.h"
#include "ba_dmo.h"
#include "bd_cpy.h"
#include "bd_pla.h"
#include "ge_man11.h"
#include "ge_pla.h"
#include "gr_fen.h"
#include "io_fic.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using getest::coords;
using V3 = std::array<double, 3>;

V3 sub(V3 a, V3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 cross(V3 a, V3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double dot(V3 a, V3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(V3 a) { return std::sqrt(dot(a, a)); }

struct Repere {
    V3 x, y, z, o;
};

class PlanePlaneIntersection : public getest::CommandScreen {
protected:
    std::string limits() const override { return "MAXELT 1000\nMAXPLA 100\n"; }
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        maj_pla();
        istate[IS_TRAIT] = 2, istate[IS_COUCHE] = 9, istate[IS_COULEUR] = 6;
    }
    static int dernier()
    {
        int n = 12;
        while (!fin_elt(n + 1)) n++;
        return n;
    }
    // A new plane through three points; its number.
    static int plan(const V3& a, const V3& b, const V3& c)
    {
        const double elt[9] = {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]};
        int n = lit_max_pla();
        EXPECT_EQ(cree_plan3points_manuel(elt, &n), 0);
        return n;
    }
    static Repere repere(int p)
    {
        const auto f = coords(lire_pos_pla(p));
        Repere r;
        for (int c = 0; c < 3; c++) r.x[c] = f[c], r.y[c] = f[3 + c], r.z[c] = f[6 + c], r.o[c] = f[9 + c];
        return r;
    }
    // Line n against the two planes: both ends on both planes, the direction along the cross
    // product of their normals, the start at z 0 of the second.
    static void verifie(int n, int p1, int p2, const std::string& quoi)
    {
        const Repere a = repere(p1), b = repere(p2);
        const auto f = coords(n);
        ASSERT_GE(f.size(), 6u) << quoi;
        EXPECT_EQ(f[2], 0) << quoi << ": start at z 0 of the second plane";
        auto monde = [&](int k) {
            V3 w = b.o;
            for (int c = 0; c < 3; c++) w[c] += f[3 * k] * b.x[c] + f[3 * k + 1] * b.y[c] + f[3 * k + 2] * b.z[c];
            return w;
        };
        const V3 s = monde(0), e = monde(1), d = sub(e, s), nn = cross(a.z, b.z);
        for (const V3& w : {s, e}) {
            EXPECT_NEAR(dot(sub(w, a.o), a.z), 0, 1e-7) << quoi << ": on the first plane";
            EXPECT_NEAR(dot(sub(w, b.o), b.z), 0, 1e-7) << quoi << ": on the second plane";
        }
        EXPECT_GT(norm(d), 1e-6) << quoi;
        EXPECT_NEAR(norm(cross(d, nn)), 0, 1e-7 * norm(d) * norm(nn) + 1e-9) << quoi << ": along the cross product";
        EXPECT_EQ(l_plan(n), p2) << quoi;
        EXPECT_EQ(l_type(n), 5) << quoi;
        EXPECT_NE(l_exis(n), 0) << quoi;
    }
    static int inter(int p1, int p2, int* err)
    {
        int n = MAXELT_gen;
        *err = ecrit_plan_inter_plan_geom(1288, 0, p1, p2, &n);
        if (!*err) *err = exec_plan_inter_plan_geom(248, n);
        return n;
    }
};

// Seeded random planes in pairs: the line against the test's own geometry, in either order; the
// record; then the planes moved and the lines recomputed.
TEST_F(PlanePlaneIntersection, CommonLinesOfRandomPlanes)
{
    std::mt19937 rng(47125);
    std::uniform_real_distribution<double> u(-50, 50);
    auto tirage = [&] {
        std::array<V3, 3> t;
        do
            for (auto& p : t) p = {u(rng), u(rng), u(rng)};
        while (norm(cross(sub(t[1], t[0]), sub(t[2], t[0]))) < 50);
        return t;
    };
    for (int k = 0; k < 10; k++) {
        const auto a = tirage(), b = tirage();
        const int p1 = plan(a[0], a[1], a[2]), p2 = plan(b[0], b[1], b[2]);
        int err = -1;
        const int n = inter(p1, p2, &err);
        ASSERT_EQ(err, 0) << k;
        verifie(n, p1, p2, "case " + std::to_string(k));
        const int m = inter(p2, p1, &err);
        ASSERT_EQ(err, 0) << k;
        verifie(m, p2, p1, "reversed " + std::to_string(k));
        const getest::Record h = getest::record(n);
        EXPECT_EQ(h.ent, (std::vector<int>{1288, 248, 1, 0, 0, 0, 0, 0}));
        EXPECT_EQ(h.mod, (std::vector<int>{0, 0}));
        EXPECT_EQ(l_couche(n), 9);
        EXPECT_EQ(l_color(n), 6);
        EXPECT_EQ(l_trait(n), 2);

        // The first plane turned: its element rewritten and the table rebuilt, the line follows.
        const int e1 = lire_pos_pla(p1);
        std::vector<double> f = coords(e1);
        // A quarter turn about the first axis: y becomes z, z becomes -y.
        const V3 y = {f[3], f[4], f[5]}, z = {f[6], f[7], f[8]};
        for (int c = 0; c < 3; c++) f[3 + c] = z[c], f[6 + c] = -y[c];
        e_tabfca(3, int32_t(f.size() / 3), f.data(), e1);
        maj_pla();
        ASSERT_EQ(exec_plan_inter_plan_geom(248, n), 0) << k;
        verifie(n, p1, p2, "moved " + std::to_string(k));
    }
}

// Elements below the planes deleted and the table compacted: the planes' elements are renumbered,
// the references follow and the line is the same.
TEST_F(PlanePlaneIntersection, ReferencesSurviveACompaction)
{
    std::vector<int> bas;
    for (int k = 0; k < 6; k++) bas.push_back(segment(k, 0, 0, k, 10, 0));
    std::vector<int> plans;
    for (int k = 0; k < 16; k++) plans.push_back(plan({0, 0, double(k)}, {10, 0, double(k) + 3 * k}, {0, 10, double(k) - k}));
    const int p1 = plans[14], p2 = plans[15];
    ASSERT_GE(p1, 12) << "plane numbers among the renumbered element numbers";
    int err = -1;
    const int n = inter(p1, p2, &err);
    ASSERT_EQ(err, 0);
    const auto avant = coords(n);
    for (int e : bas) sup_bdd_elt(e);
    const int pos1 = lire_pos_pla(p1);
    ASSERT_EQ(utilite_compact_elt(), 1);
    compact_elt();
    maj_pla();
    ASSERT_LT(lire_pos_pla(p1), pos1) << "the compaction renumbered the planes";
    const int m = n - int(bas.size());
    ASSERT_EQ(l_type(m), 5);
    ASSERT_EQ(exec_plan_inter_plan_geom(248, m), 0);
    EXPECT_EQ(coords(m), avant);
    verifie(m, p1, p2, "after the compaction");
}

// Parallel planes (258) and a same-plane line: the element is left as it was; no history: 119.
TEST_F(PlanePlaneIntersection, RefusalsLeaveTheLine)
{
    const int p1 = plan({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    const int p2 = plan({0, 0, 5}, {10, 0, 5}, {0, 10, 5});
    const int p3 = plan({0, 0, 0}, {10, 0, 0}, {0, 0, 10});
    int err = -1;
    const int n = inter(p1, p3, &err);
    ASSERT_EQ(err, 0);
    verifie(n, p1, p3, "square planes");
    TRIPLET t;
    l_tri_his(0, &t, n);
    t.p1 = lire_pos_pla(p2);
    e_tri_his(0, t, n);
    const std::string avant = state();
    EXPECT_EQ(exec_plan_inter_plan_geom(248, n), 258);
    EXPECT_TRUE(state() == avant);
    const int sans = segment(0, 0, 0, 1, 1, 0);
    const std::string avant2 = state();
    EXPECT_EQ(exec_plan_inter_plan_geom(248, sans), 119);
    EXPECT_TRUE(state() == avant2);
}

// The command with typed plane numbers: the same plane twice (258) asks the second again,
// parallel planes (258) ask both again; the line is written with window 0 and its undo.
TEST_F(PlanePlaneIntersection, TypedPlanesThroughTheCommand)
{
    const int p1 = plan({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    const int p2 = plan({0, 0, 5}, {10, 0, 5}, {0, 10, 5});
    const int p3 = plan({0, 0, 0}, {10, 0, 0}, {0, 0, 10});
    const int avant_n = dernier();
    const std::string avant = state();
    std::vector<int> largeurs;
    const int r = joue([&] { return plan_inter_plan_geom(247, 0); }, [&] {
        auto tape = [&](int p) {
            EXPECT_TRUE(attend_invite(238));
            saisit(std::to_string(p).c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        };
        tape(p1);
        tape(p1);
        largeurs.push_back(ferme_fenetre_erreur());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tape(p2);
        largeurs.push_back(ferme_fenetre_erreur());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tape(p1);
        tape(p3);
    });
    EXPECT_EQ(r, 247);
    char texte[256] = "";
    int lg = 0;
    f_er_lire(0, 258, texte, &lg);
    const int w = int(strlen(texte) + 1) * grx_recup_lar_carac_alpha() + 50;
    EXPECT_EQ(largeurs, (std::vector<int>{w, w}));
    ASSERT_EQ(dernier(), avant_n + 1) << "one line only";
    verifie(avant_n + 1, p1, p3, "through the command");
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(f_dmoins, 0) << "typed planes give window 0";
    EXPECT_EQ(noel_dmoins, avant_n + 1);
    traite_dmoins(180, 0);
    EXPECT_TRUE(state() == avant) << "the undo takes the line back";
}

}  // namespace
