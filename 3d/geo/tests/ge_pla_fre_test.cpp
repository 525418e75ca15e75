// The Frenet plane of the curve library's frame: the plane picked on a line has the line's
// tangent as third axis at the picked end, follows the line when it moves, and is written by the
// command with its record.
#include "ge_dialogue.h"
#include "ge_pla_etat.h"

#include <cmath>

#include "ba_dmo.h"
#include "bd_pla.h"
#include "zvco.h"
#include "ge_pla.h"

namespace {

using getest::Dialogue;

class FrenetPlane : public Dialogue {
protected:
    void before_window() override
    {
        Dialogue::before_window();
        if (HasFatalFailure()) return;
        const char* invites[] = {"|0|2|Point on a line, arc or curve|"};
        zvtest::ajoute_messages(rep_.path() / "MSG_MESS.DAT", invites, 1);
        f_me_close();
        f_er_close();
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
    }
    std::string limits() const override { return "MAXELT 1000\nMAXPLA 10\n"; }
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        maj_pla();
        bstate[BS_TRACE_PLAN] = 1;
        istate[IS_COUCHE] = 3;
        istate[IS_FENETRE_ACTIVE] = fen_;
        istate[IS_PLAN_ACTIF] = 1;
        tp[fen_] = 10;
    }
    // The newest plane element, 0 when there is none.
    static int dernier_plan()
    {
        for (int k = dernier_elt(); k >= 4; --k)
            if (valid_elt(k) && l_type(k) == 10) return k;
        return 0;
    }
    // The frame expected at the start of the line from a to b, then its origin: the unit tangent
    // T as third row, the horizontal unit normal N = (-T.y, T.x, 0) / |..| as first, T x N second.
    static std::vector<double> attendu(std::array<double, 3> a, std::array<double, 3> b)
    {
        double t[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double n = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
        for (double& v : t) v /= n;
        const double h = std::hypot(t[0], t[1]);
        const double u[3] = {-t[1] / h, t[0] / h, 0};
        const double w[3] = {t[1] * u[2] - t[2] * u[1], t[2] * u[0] - t[0] * u[2], t[0] * u[1] - t[1] * u[0]};
        std::vector<double> f = {u[0], u[1], u[2], w[0], w[1], w[2], t[0], t[1], t[2]};
        f.insert(f.end(), a.begin(), a.end());
        return f;
    }
};

// Picked at the start of lines of random directions: the plane's axes are the frame there and
// its origin the start; moving the line moves the plane at the next re-execution.
TEST_F(FrenetPlane, TheCommandOnALine)
{
    const std::array<double, 3> a = {1, 2, 3}, b = {11, 7, 9};
    const std::vector<double> f0 = attendu(a, b);
    const int l = element(2, {a[0], a[1], a[2], b[0], b[1], b[2]});
    getest::Pick p = getest::sur_elt(l, 2, 1, 2);
    p.ok = 1, p.m0 = 1;
    p.pt[0] = 1, p.pt[1] = 2, p.pt[2] = 3;
    script_picks({p});
    nofo_dmoins = 0;
    ASSERT_EQ(dialogue([] { return planfrenet(319, 0); }, {getest::clic_()}), 319);
    const int e = dernier_plan();
    ASSERT_GT(e, 0);
    const auto h = getest::record(e);
    EXPECT_EQ(h.ent, (std::vector<int>{14110, 301, 2}));
    EXPECT_EQ(h.mod, (std::vector<int>{1, 0}));
    ASSERT_EQ(h.tri.size(), 2u);
    EXPECT_EQ(h.tri[0].p0, l);
    EXPECT_EQ(h.tri[1].p0, l);
    auto f = getest::coords(e);
    ASSERT_EQ(f.size(), 14u);
    for (int k = 0; k < 12; k++) EXPECT_NEAR(f[k], f0[k], 1e-9) << k;
    EXPECT_EQ(istate[IS_PLAN_ACTIF], l_plan(e));
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_EQ(noel_dmoins, e);

    const std::array<double, 3> c = {-4, 0, 1}, d = {2, -6, -5};
    const std::vector<double> f1 = attendu(c, d);
    e_tabfca(3, 2, std::vector<double>{c[0], c[1], c[2], d[0], d[1], d[2]}.data(), l);
    ASSERT_EQ(exec_plan(301, e), 0);
    f = getest::coords(e);
    for (int k = 0; k < 12; k++) EXPECT_NEAR(f[k], f1[k], 1e-9) << "moved " << k;
    // A line of no length has no frame: 101, the plane left not existing with its frame.
    e_tabfca(3, 2, std::vector<double>{1, 1, 1, 1, 1, 1}.data(), l);
    EXPECT_EQ(exec_plan(301, e), PLA_ERR_FRENET);
    EXPECT_EQ(l_exis(e), 0);
    EXPECT_EQ(getest::coords(e), f);
}

// On an arc, the plane at its start has the arc's counter-clockwise tangent there as third axis
// and the flat normal (-T.y, T.x, 0) of that tangent, towards the centre, as first.
TEST_F(FrenetPlane, TheCommandOnAnArc)
{
    const int a = element(3, {5, 0, 0, 0, 5, 0, 0, 0, 0});
    getest::Pick p = getest::sur_elt(a, 3, 1, 2);
    p.ok = 1, p.m0 = 1;
    p.pt[0] = 5, p.pt[1] = 0, p.pt[2] = 0;
    script_picks({p});
    ASSERT_EQ(dialogue([] { return planfrenet(319, 0); }, {getest::clic_()}), 319);
    const int e = dernier_plan();
    ASSERT_GT(e, 0);
    const auto f = getest::coords(e);
    ASSERT_EQ(f.size(), 14u);
    const double want[12] = {-1, 0, 0, 0, 0, 1, 0, 1, 0, 5, 0, 0};
    for (int k = 0; k < 12; k++) EXPECT_NEAR(f[k], want[k], 1e-9) << k;
}

}  // namespace
